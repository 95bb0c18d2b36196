// Values a codeplug file keeps but a radio cannot take: an ID a radio would
// read back as another kind of ID, say. The file saves them as they are; a
// write to a radio is refused before anything is sent, with one message that
// names every record and field concerned, so that the technician can mend
// them in their windows (the fields read invalid there).
#pragma once

#include "platform/udc/udc_qel_doc.h"

#include <string>
#include <vector>

// Whether the pack under way is for a write to a radio (not a file save).
bool IsRadioWrite(const CudcQelDoc& doc);

// "<where>: <field>: недопустимое значение <value> (<allowed>)".
std::string UnwritableValueLine(const std::string& where, const std::string& field, const std::string& value,
                                const std::string& allowed);

// The value as the radio stores a 16-bit ID: four upper-case hex digits.
std::string HexId(long value);

// With no lines, true. Otherwise shows the lines and that the programming is
// cancelled, and answers false.
bool RadioWriteAllowed(const std::vector<std::string>& lines);
