// Radio information: the object RadInfoPart, its slot-key names, and the
// date-code decoding of serial numbers.
#include "identity/radinfo_db.h"

#include "common/db_assembly.h"
#include "identity/radinfo_formulas.h"
#include "platform/db/db.h"
#include "platform/win/resources.h"

#include <cstdio>
#include <iterator>

namespace {

// Builds the radio information database object from one table of fields, which also supplies the
// slot-key names and the display strings, so a field added there reaches all three. Each row's
// kind selects the prototype and the initial value, and computed fields receive their formulas
// only after the whole object is assembled. The list positions set here are one-based and are what
// the block transfers convert to and from stored codes, so the order of the list items is part of
// the codeplug format. Separate helpers turn month numbers and the date letters of serial numbers
// into text.
enum class Kind { Text, Real, Long, Int, Sources, Bands, Regions };

// Rows are plain constant data; which of text, number and formula counts depends on the kind, and
// the others stay null or 0.
struct RadInfoField {
    Am_Slot_Key key;
    unsigned nameId;
    const char* name;
    Kind kind;
    const char* text;          // Text: initial text
    // One double serves the numeric kinds and the list kinds; MakeField casts it, which loses
    // nothing for the whole numbers used here.
    double number;             // Real, Long, Int: initial value; lists: initial index
    // Held as a pointer to a formula defined elsewhere, and followed only when DefineRadInfoDb
    // runs, not while the table is initialised.
    const Am_Formula* formula; // value formula (Text)
    bool readOnly;             // slot 802 = 0
    int maxLength;             // slot 922 (0: not set)
};

const Am_Formula* const kNoFormula = nullptr;

// The initial values fit together: band item 3 is the item "УВЧ", and with the base at 375 MHz the
// limits 403 and 470 pack to 5600 and 19000.
const RadInfoField kFields[] = {
    {6302, 9114, "Серийный номер", Kind::Text, "000AAA0000", 0, kNoFormula, true, 10},
    {6303, 9115, "Номер модели", Kind::Text, "A00AAA1AA1AA0000", 0, kNoFormula, true, 16},
    {6304, 9116, "Исходный версия блока параметров", Kind::Text, nullptr, 0, &getOrigPgmVer, true, 5},
    {6305, 9117, "Исходный источник программирования", Kind::Text, nullptr, 0, &getOrigPgmSrcListVal, true, 0},
    {6306, 9120, "Дата исходный программирования", Kind::Text, nullptr, 0, &getOrigPgmDate, true, 11},
    {6308, 9138, "Базовая частота QORM", Kind::Real, nullptr, 375.0, kNoFormula, true, 0},
    {6309, 9123, "Нижняя граница", Kind::Real, nullptr, 403.0, kNoFormula, true, 0},
    {6310, 9124, "Верхняя граница", Kind::Real, nullptr, 470.0, kNoFormula, true, 0},
    {6311, 9140, "Кат. номер блока параметров", Kind::Text, "0000000000", 0, kNoFormula, false, 0},
    {6313, 9254, "Список исходный источников прогр.", Kind::Sources, nullptr, 1, kNoFormula, false, 0},
    {6314, 9256, "Список выбора диапазона", Kind::Bands, nullptr, 3, kNoFormula, false, 0},
    {6315, 9590, "Размер программируемого блока параметров", Kind::Long, nullptr, 16384, kNoFormula, false, 0},
    {6316, 9591, "Номер шасси", Kind::Text, "0000000000", 0, kNoFormula, false, 0},
    {6317, 9592, "Идентификатор региона", Kind::Regions, nullptr, 1, kNoFormula, false, 0},
    {6325, 9118, "Посл. версия блока параметров", Kind::Text, nullptr, 0, &getLatestPgmVer, true, 5},
    {6326, 9119, "Посл. источник программирования", Kind::Text, nullptr, 0, &getLatestPgmSrcListVal, true, 0},
    {6327, 9121, "Дата посл. программирования", Kind::Text, nullptr, 0, &getLatestPgmDate, true, 11},
    {6328, 9255, "Список посл. источников программирования", Kind::Sources, nullptr, 3, kNoFormula, false, 0},
    {6329, 9141, "Исходный осн. версия блока параметров", Kind::Text, "01", 0, kNoFormula, true, 0},
    {6330, 9144, "Исходный доп. версия блока параметров", Kind::Text, "00", 0, kNoFormula, true, 0},
    {6331, 9128, "ДПЕРВ - год", Kind::Text, "1997", 0, kNoFormula, true, 0},
    {6332, 9129, "ДПЕРВ - месяц", Kind::Text, "11", 0, kNoFormula, true, 0},
    {6333, 9130, "ДПЕРВ - день", Kind::Text, "21", 0, kNoFormula, true, 0},
    {6334, 9137, "ВПЕРВ - часы", Kind::Text, "00", 0, kNoFormula, true, 0},
    {6335, 9142, "ВПЕРВ - минуты", Kind::Text, "00", 0, kNoFormula, true, 0},
    {6336, 9145, "Посл. осн. версия блока параметров", Kind::Text, "01", 0, kNoFormula, false, 0},
    {6337, 9146, "Посл. доп. версия блока параметров", Kind::Text, "00", 0, kNoFormula, false, 0},
    {6338, 9133, "ДПОСЛ - год", Kind::Text, "1998", 0, kNoFormula, false, 0},
    {6339, 9134, "ДПОСЛ - месяц", Kind::Text, "12", 0, kNoFormula, false, 0},
    {6340, 9135, "ДПОСЛ - день", Kind::Text, "23", 0, kNoFormula, false, 0},
    {6341, 9136, "ВПОСЛ - часы", Kind::Text, "00", 0, kNoFormula, false, 0},
    {6342, 9143, "ВПОСЛ - минуты", Kind::Text, "00", 0, kNoFormula, false, 0},
    {6343, 9131, "Время исходный программирования", Kind::Text, nullptr, 0, &getOrigPgmTime, true, 5},
    {6344, 9132, "Время посл. программирования", Kind::Text, nullptr, 0, &getLatestPgmTime, true, 5},
    {6350, 2709, "Мин. мощность передачи", Kind::Int, nullptr, 1, kNoFormula, true, 0},
    {6351, 2710, "Макс. мощность передачи", Kind::Int, nullptr, 104, kNoFormula, true, 0},
    {6352, 2766, "Версия микро-ПО", Kind::Text, nullptr, 0, kNoFormula, true, 9},
};

// Names of the codeplug fields that are no slot of the object.
const win::StringEntry kBlockStrings[] = {
    {IDS_RADINFO_BLOCK, "Информация о радиостанции"},
    {IDS_RADINFO_TRACK_BLOCK, "Учетная информация"},
    {9122, "Выбор диапазона"},
    {IDS_UNKNOWN_FIRMWARE, "Неизвестно"},
};

// Gives 256 items, as many as the one-byte source field has values. The five named ones come
// first, so the number in a generated name equals its position in the list.
Am_Value_List SourceItems()
{
    static const char* const kNamed[] = {"Заводск.", "Karvel", "Прграммир. радиостанции", "Ostrin", "Wendle"};
    Am_Value_List items;
    for (const char* name : kNamed)
        items.Add(Am_Value(name));
    for (int n = 6; n <= 256; ++n)
        items.Add(Am_Value("Источник " + std::to_string(n)));
    return items;
}

// The position is what counts, not the shown value: UnpackBandFreq treats item 1 as the low band.
// The last four items are numbers, not texts.
Am_Value_List BandItems()
{
    Am_Value_List items;
    items.Add(Am_Value("Низк.")).Add(Am_Value("ОВЧ")).Add(Am_Value("УВЧ"));
    items.Add(Am_Value(800)).Add(Am_Value(900)).Add(Am_Value(220)).Add(Am_Value(700));
    return items;
}

// Item 1 stands for stored code 255 and items 2 to 9 for codes 0 to 7, as UnpackRegionalId and
// PackRegionalId compute them; reordering the names would relabel existing codeplugs.
Am_Value_List RegionItems()
{
    static const char* const kRegions[] = {
        "Непрограммируемый Pym", "Супершасси", "Северная Америка", "Латинская Америка", "EMEA", "Азия",
        "Федеральн.",            "Министерство путей сообщ. Китая", "Япония",
    };
    Am_Value_List items;
    for (const char* region : kRegions)
        items.Add(Am_Value(region));
    return items;
}

Am_Object MakeField(const RadInfoField& f)
{
    Am_Object field;
    switch (f.kind) {
    case Kind::Text:
        // A formula field gets its formula once every sibling it reads is there.
        field = qelStringObj.Create();
        // The table row for the firmware has no text, so its initial value is set here. The
        // literal repeats the string registered under IDS_UNKNOWN_FIRMWARE, and the two have to be
        // changed together.
        if (f.key == RADINFO_FIRMWARE)
            field.Set(SLOT_VALUE, Am_Value("Неизвестно"));
        else if (f.text)
            field.Set(SLOT_VALUE, Am_Value(f.text));
        break;
    case Kind::Real:
        // Real and Long share a prototype; they differ in the type of the stored value, a double
        // here and a long below. The frequency pack functions read these fields as doubles.
        field = qelLongObj.Create().Set(SLOT_VALUE, f.number);
        break;
    case Kind::Long:
        field = qelLongObj.Create().Set(SLOT_VALUE, static_cast<long>(f.number));
        break;
    case Kind::Int:
        field = qelIntObj.Create().Set(SLOT_VALUE, static_cast<int>(f.number));
        break;
    case Kind::Sources:
        field = CDbListInfo::Make(SourceItems(), static_cast<int>(f.number), nullptr);
        break;
    case Kind::Bands:
        field = CDbListInfo::Make(BandItems(), static_cast<int>(f.number), nullptr);
        break;
    case Kind::Regions:
        field = CDbListInfo::Make(RegionItems(), static_cast<int>(f.number), nullptr);
        break;
    }
    // Only read-only rows set the slot; the others keep what their prototype provides. The flag
    // does not hinder the transfers, which unpack into read-only fields such as the serial number.
    if (f.readOnly)
        field.Set(SLOT_EDITABLE, false);
    if (f.maxLength > 0)
        field.Set(SLOT_MAX_LENGTH, f.maxLength);
    return field;
}

} // namespace

void RegisterRadInfoSlotKeys(int, int)
{
    // The part itself is registered with field number 0, and its fields with the same block id and
    // their own string ids. Both parameters are ignored.
    Am_Register_Slot_Key(RADINFO_PART, MakeSlotKeyName(IDS_RADINFO_BLOCK, 0));
    for (const RadInfoField& f : kFields)
        Am_Register_Slot_Key(f.key, MakeSlotKeyName(IDS_RADINFO_BLOCK, static_cast<int>(f.nameId)));
}

// Returns the assembled holder; attaching it to the database under RADINFO_PART is left to the
// caller.
Am_Object DefineRadInfoDb()
{
    Am_Object holder = qelValueHolder.Create("Информация о радиостанции");
    for (const RadInfoField& f : kFields)
        holder.Add_Part(f.key, MakeField(f));
    // A second pass is needed because formula rows stand among the others: the version text 6304,
    // for one, comes before the version parts 6329 and 6330. A single pass would install formulas
    // while later siblings are still absent.
    for (const RadInfoField& f : kFields)
        if (f.formula)
            holder.Get_Part(f.key).Set(SLOT_VALUE, *f.formula);
    return holder;
}

// Compares text, not numbers, so the leading zero matters: "02" gives "Фев", while "2", "13" or an
// empty text comes back unchanged.
std::string MonthNumberToName(const std::string& month)
{
    static const char* const kNames[] = {"Янв", "Фев", "Мар", "Апр", "Май", "Июн",
                                         "Июл", "Авг", "Сен", "Окт", "Ноя", "Дек"};
    for (int m = 1; m <= 12; ++m) {
        // Two digits and the terminator fit exactly, as m stays within 1 to 12.
        char number[3];
        std::snprintf(number, sizeof number, "%02d", m);
        if (month == number)
            return kNames[m - 1];
    }
    return month;
}

std::string SerialYearCodeToYear(char letter)
{
    static const char kLetters[] = "STUVWXYZABCDEFGHJKLMNPQR";   // 1992 .. 2015
    for (int i = 0; kLetters[i] != '\0'; ++i)
        if (kLetters[i] == letter)
            return std::to_string(1992 + i);
    return {};
}

std::string SerialMonthCodeToMonth(char letter)
{
    static const char kLetters[] = "ABCDEFGHJKLMNPQRSTUVWXYZ";   // two a month
    static const char* const kNames[] = {"Янв", "Фев", "Мар", "Апр", "Май", "Июн",
                                         "Июл", "Авг", "Сен", "Окт", "Ноя", "Дек"};
    for (int i = 0; kLetters[i] != '\0'; ++i)
        if (kLetters[i] == letter)
            return kNames[i / 2];
    return {};
}

// The layouts load their field names by these same numbers, so this has to run before
// BuildRadInfoBlockLayout or BuildRadInfoTrackBlockLayout.
void RegisterRadInfoStrings()
{
    // Covers the ids with no row in kFields, among them 9122, which the layout of (0,0) loads as a
    // field name.
    win::RegisterStrings(kBlockStrings, std::size(kBlockStrings));
    for (const RadInfoField& f : kFields)
        win::RegisterString(f.nameId, f.name);
}
