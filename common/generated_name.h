// Generated record names: the name field of a record (a personality's alias,
// a zone's name, a call's name...) starts as the prototype's placeholder
// ("--------------") and the program names it from a format holding the
// record number ("Conv Pers %d"). Such a name follows its record: when the
// record is renumbered by an insert, a delete or a move, it takes the new
// number. A name the user typed stays.
//
// A text is the record's generated name when it is the placeholder, or the
// name for the record's own number (made now or read from a file), or, once
// the field has been named once, any text of the format with a number in it
// (a name of the generated form that another record's number left behind,
// or one typed in that form): the format is the program's, so such a text
// always names the record's own number. Only the first naming keeps a text
// of the form with another number, so that a codeplug read and saved with no
// edit keeps its bytes; the next edit of the set renames it.
#pragma once

#include "platform/am/am.h"

#include <string>

// The number a text of the format names (format: one "%d" between a fixed
// head and tail; the number written as "%d" writes it, 1 or more); 0 when
// the text is not of the format.
int GeneratedNameNumber(const std::string& text, const char* format);

// The format with the number.
std::string GeneratedName(const char* format, int number);

// The value of a generated-name formula installed on the value slot of a
// record's name field (self); the prototype's own field keeps its value.
// Runs again on every structural edit of the record's set.
Am_Value FollowGeneratedName(Am_Constraint_Context& cc, const Am_Object& self, const char* format);
