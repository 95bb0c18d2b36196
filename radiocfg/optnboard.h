// Option-board data: the configuration an option board carries, imported
// from an option-board file, one hexadecimal text per record (record set
// 5900, block (2,5) of one four-bit digit per entry and one row per record).
#pragma once

#include "radiocfg/radiocfg.h"

constexpr Am_Slot_Key OPTNBOARD_RECORDS = 5900;
constexpr Am_Slot_Key OPTNBOARD_TEXT = 5901;   // digits as 0x30 + value, at most 126

void RegisterOptnBoardStrings();
