// Values of a loaded codeplug that a window cannot offer (a code past its
// list, a frequency outside its range, a reference past the records) are
// kept and shown invalid. The block transfers note them (common/load_notes.h);
// the document tells the notes of one load in one message.
#pragma once

#include "common/load_notes.h"
#include "platform/db/db.h"

#include <string>
#include <vector>

// Adds field `key` of record r of the set to a block's faults ("name (r)");
// the document's report after the open leaves out those it names itself.
void NoteTonesFault(std::vector<std::string>& faults, const CDbRecSet& set, int r, Am_Slot_Key key);
