// What the summary's builders share: the keys of the parts and fields they
// read, the safe readers of the database (a part, a record or a field that
// is not there reads as nothing) and the text conventions.
#pragma once

#include "platform/db/db.h"

#include <cstddef>
#include <string>

namespace summary {

// Parts of the database root.
constexpr Am_Slot_Key kRadInfo = 6301;
constexpr Am_Slot_Key kCnvPers = 4200;
constexpr Am_Slot_Key kLtrPers = 5100;
constexpr Am_Slot_Key kLtrSites = 5300;
constexpr Am_Slot_Key kZones = 5400;
constexpr Am_Slot_Key kCnvButtons = 4400;
constexpr Am_Slot_Key kLtrButtons = 4500;
constexpr Am_Slot_Key kZuvSystems = 6501;
constexpr Am_Slot_Key kPhoneList = 5719;

extern const char kCrLf[];
// 108 underscores, 108 asterisks.
const std::string& ReportRule();
const std::string& StarRule();
std::string Hyphens(std::size_t n);
// text, then blanks up to width; never cut.
std::string Pad(const std::string& text, std::size_t width);

// The part under key of the database root in use (null when absent).
Am_Object RootPart(Am_Slot_Key key);
// Record n (from 1) of the record set held under key by owner; null when
// the set or the record is not there.
Am_Object RecordOf(const Am_Object& owner, Am_Slot_Key setKey, int n);
Am_Object RootRecord(Am_Slot_Key setKey, int n);
int RecordCount(const Am_Object& owner, Am_Slot_Key setKey);
int RootRecordCount(Am_Slot_Key setKey);

// Field readers: an absent field reads as empty text, index 0, number 0 and
// not applicable.
Am_Object FieldOf(const Am_Object& object, Am_Slot_Key key);
std::string Text(const Am_Object& field);
int Index(const Am_Object& field);
long Number(const Am_Object& field);
bool Applies(const Am_Object& field);
bool IsValid(const Am_Object& field);
// "Да" when the value is 1 (nonZero: when it is not 0), else "Нет".
std::string YesNo(const Am_Object& field, bool nonZero = false);
// "Нет" for the list's first item (none), else "Да".
std::string Assigned(const Am_Object& field);

} // namespace summary
