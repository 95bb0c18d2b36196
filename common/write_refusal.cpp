/*
 * Builds the texts that explain a refused radio write and, when there are lines to show, joins
 * them into one warning and answers false.
 */
#include "common/write_refusal.h"

#include "platform/udc/udc_xchg.h"
#include "platform/win/msgbox.h"

#include <cstdio>

bool IsRadioWrite(const CudcQelDoc& doc) { return doc.GetQelCallingAppInfo().direction == UDC_PACK; }

std::string UnwritableValueLine(const std::string& where, const std::string& field, const std::string& value,
                                const std::string& allowed)
{
    return where + ": " + field + ": недопустимое значение " + value + " (" + allowed + ")";
}

std::string HexId(long value)
{
    char text[24];
    // Pads with zeros, so 26 gives 001A; 24 bytes hold even the sixteen digits of a 64-bit long.
    std::snprintf(text, sizeof text, "%04lX", value);
    return text;
}

bool RadioWriteAllowed(const std::vector<std::string>& lines)
{
    if (lines.empty())
        return true;
    std::string text;
    for (const std::string& line : lines)
        text += line + ".\n";
    win::MessageBox(text + "Программирование радиостанции отменено.", {}, MB_OK | MB_ICONWARNING);
    return false;
}
