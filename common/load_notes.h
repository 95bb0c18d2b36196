// Notes a load leaves for the technician: values of a loaded codeplug that a
// window cannot offer (a code past its list, a reference past the records)
// and that are kept as read. The block transfers note them while the
// codeplug is unpacked; the document tells them, with the values it finds
// outside their ranges itself, in one message after the open.
#pragma once

#include "platform/am/am.h"

#include <string>
#include <vector>

// Notes the fields of a block ("name (record)") for the database in use.
void NoteLoadFields(const std::string& blockName, const std::vector<std::string>& fields);

// A field of record r as the load report names it: "<slot key name> (r)",
// the name the document gives the fields it finds invalid itself, so that
// one field is never named twice.
std::string LoadNoteName(Am_Slot_Key key, int record);

// The lines noted for the database in use ("block: field"), which are then
// forgotten.
std::vector<std::string> TakeLoadNotes();
