// What the JX block transfers check after an unpack: a stored code past the
// choices of its list field loads as the field's default, and the user is
// told once which fields of the block were concerned.
#pragma once

#include "platform/db/db.h"

#include <initializer_list>
#include <string>
#include <vector>

// Every list field fieldKeys of the records of `set` (or, when childKey is
// not 0, of the records of their child sets under childKey) whose index lies
// outside 1 .. its number of choices gets the index of its prototype (the
// default of a new record). Returns the display names of the fields
// concerned, once each, in the order of fieldKeys.
std::vector<std::string> FitLoadedListIndexes(const CDbRecSet& set, Am_Slot_Key childKey,
                                              std::initializer_list<Am_Slot_Key> fieldKeys);
// One message naming the block and the fields loaded with their defaults;
// nothing when there are none.
void ReportDefaultedFields(const std::string& blockName, const std::vector<std::string>& fieldNames);
