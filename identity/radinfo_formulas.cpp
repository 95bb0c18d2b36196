// Radio information: the display formulas.
#include "identity/radinfo_formulas.h"

#include "identity/radinfo_db.h"

#include <string>

namespace {

// Computes the texts shown for the versions, times, dates and sources of programming. Each formula
// gets as self the field it sits on and reaches its inputs through Get_Sibling, so it works only
// on a field that lies beside them. Reading an input through cc is what makes the formula depend
// on it. Versions and times join two stored texts, dates also turn the month number into a name,
// and sources take the value of a list field.
std::string Text(Am_Constraint_Context& cc, const Am_Object& self, Am_Slot_Key key)
{
    return self.Get_Sibling(key).Get(cc, SLOT_VALUE).AsString();
}

// Joins the parts as stored, without padding: "5" and "07" with "." give "5.07", so a leading zero
// must already be in the field.
Am_Value Joined(Am_Constraint_Context& cc, const Am_Object& self, Am_Slot_Key a, const char* separator,
                Am_Slot_Key b)
{
    return Am_Value(Text(cc, self, a) + separator + Text(cc, self, b));
}

// The alphabetic test of serial-number characters: Latin and Cyrillic
// letters of the code page.
bool IsLetter(unsigned char c)
{
    // In Windows-1251, Ё and ё (0xA8, 0xB8) lie outside the run of letters from 0xC0. The
    // parameter is unsigned because these codes would be negative in a signed char and fail the
    // comparisons.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0xC0 || c == 0xA8 || c == 0xB8;
}

Am_Value OrigPgmDate(Am_Constraint_Context& cc, Am_Object& self)
{
    const std::string serial = self.Get_Sibling(RADINFO_SERIAL).Get(SLOT_VALUE).AsString();
    std::string day = Text(cc, self, RADINFO_ORIG_DAY) + "-";
    std::string month = MonthNumberToName(Text(cc, self, RADINFO_ORIG_MONTH));
    std::string year = Text(cc, self, RADINFO_ORIG_YEAR);
    // The size test comes first so that characters 4 and 5 exist. Serial "1234SA" gives
    // "Янв-1992": the letters carry no day, so the day is cleared together with its hyphen.
    if (serial.size() >= 6 && IsLetter(static_cast<unsigned char>(serial[4])) &&
        IsLetter(static_cast<unsigned char>(serial[5]))) {
        year = SerialYearCodeToYear(serial[4]);
        month = SerialMonthCodeToMonth(serial[5]);
        day.clear();
    }
    return Am_Value(day + month + "-" + year);
}

Am_Value LatestPgmDate(Am_Constraint_Context& cc, Am_Object& self)
{
    return Am_Value(Text(cc, self, RADINFO_LATEST_DAY) + "-" + MonthNumberToName(Text(cc, self, RADINFO_LATEST_MONTH)) +
                    "-" + Text(cc, self, RADINFO_LATEST_YEAR));
}

} // namespace

Am_Formula getOrigPgmVer(
    [](Am_Constraint_Context& cc, Am_Object& self) {
        return Joined(cc, self, RADINFO_ORIG_MAIN_VER, ".", RADINFO_ORIG_ADD_VER);
    },
    "getOrigPgmVer");

Am_Formula getLatestPgmVer(
    [](Am_Constraint_Context& cc, Am_Object& self) {
        return Joined(cc, self, RADINFO_LATEST_MAIN_VER, ".", RADINFO_LATEST_ADD_VER);
    },
    "getLatestPgmVer");

Am_Formula getOrigPgmTime(
    [](Am_Constraint_Context& cc, Am_Object& self) {
        return Joined(cc, self, RADINFO_ORIG_HOUR, ":", RADINFO_ORIG_MINUTE);
    },
    "getOrigPgmTime");

Am_Formula getLatestPgmTime(
    [](Am_Constraint_Context& cc, Am_Object& self) {
        return Joined(cc, self, RADINFO_LATEST_HOUR, ":", RADINFO_LATEST_MINUTE);
    },
    "getLatestPgmTime");

Am_Formula getLatestPgmDate(LatestPgmDate, "getLatestPgmDate");

Am_Formula getOrigPgmDate(OrigPgmDate, "getOrigPgmDate");

Am_Formula getOrigPgmSrcListVal(
    [](Am_Constraint_Context& cc, Am_Object& self) {
        return self.Get_Sibling(RADINFO_ORIG_SOURCE_LIST).Get(cc, SLOT_VALUE);
    },
    "getOrigPgmSrcListVal");

Am_Formula getLatestPgmSrcListVal(
    [](Am_Constraint_Context& cc, Am_Object& self) {
        return self.Get_Sibling(RADINFO_LATEST_SOURCE_LIST).Get(cc, SLOT_VALUE);
    },
    "getLatestPgmSrcListVal");
