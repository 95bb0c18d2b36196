// Values of a loaded codeplug that a window cannot offer (a code past its
// list, a frequency outside its range, a reference past the records) are
// kept and shown invalid. The block transfers note them here; the notes of
// one load are told in one message.
#pragma once

#include "platform/db/db.h"

#include <string>
#include <vector>

// Adds field `key` of record r of the set to a block's faults ("name (r)"),
// unless the document's own report after the open names it already (a value
// read outside its range or choices).
void NoteTonesFault(std::vector<std::string>& faults, const CDbRecSet& set, int r, Am_Slot_Key key);

// Notes fields of a block ("name (record)") for the database in use.
void NoteTonesKeptValues(const std::string& blockName, const std::vector<std::string>& fields);
// Tells the notes of the database in use in one message and forgets them
// (nothing when there are none).
void ReportTonesKeptValues();
