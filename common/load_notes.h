// Notes a load leaves for the technician: values of a loaded codeplug that a
// window cannot offer (a code past its list, a reference past the records)
// and that are kept as read. The block transfers note them while the
// codeplug is unpacked; the document tells them, with the values it finds
// outside their ranges itself, in one message after the open.
#pragma once

#include <string>
#include <vector>

// Notes the fields of a block ("name (record)") for the database in use.
void NoteLoadFields(const std::string& blockName, const std::vector<std::string>& fields);

// The lines noted for the database in use ("block: field"), which are then
// forgotten.
std::vector<std::string> TakeLoadNotes();
