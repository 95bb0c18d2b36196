// Generated record names: the name field of a record (a personality's alias,
// a zone's name, a call's name...) starts as the prototype's placeholder
// ("--------------") and the program names it from a format holding the
// record number ("Conv Pers %d"). Such a name follows its record: when the
// record is renumbered by an insert, a delete or a move, it takes the new
// number. Any other name stays with its record, whatever its text.
//
// A text is the record's generated name when it is the placeholder, the
// name the program last gave the field (kept in SLOT_LAST_REC_NAME), or the
// name for the record's own number (made now, typed, or read from a file).
// A text of the format with another record's number, typed or read, is a
// name of the record's own: it stays as it is, shown and saved, so that
// what the window shows is what the radio gets; no generated name is ever
// another record's, since each is its own record's number.
#pragma once

#include "platform/am/am.h"

#include <string>

// The format with the number.
std::string GeneratedName(const char* format, int number);

// The value of a generated-name formula installed on the value slot of a
// record's name field (self); the prototype's own field keeps its value.
// Runs again when the record's number changes.
Am_Value FollowGeneratedName(Am_Constraint_Context& cc, const Am_Object& self, const char* format);
