// Values of a loaded codeplug that a window cannot offer (a code past its
// list, a frequency outside its range, a reference past the records) are
// kept and shown invalid. The block transfers note them here; the notes of
// one load are told in one message.
#pragma once

#include <string>
#include <vector>

// Notes fields of a block ("name (record)") for the database in use.
void NoteTonesKeptValues(const std::string& blockName, const std::vector<std::string>& fields);
// Tells the notes of the database in use in one message and forgets them
// (nothing when there are none).
void ReportTonesKeptValues();
