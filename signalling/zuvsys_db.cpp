// The Zuv systems: the record set ZUVSYS_RECSET (6501), its fields, slot-key
// names and texts, the DOS auto-mute range and the ties of fields to the
// controls of window 33888.
#include "signalling/zuvsys_db.h"

#include "common/custom_range.h"
#include "common/db_assembly.h"
#include "identity/model_caps.h"
#include "platform/ud/ud_xchg.h"
#include "platform/win/resources.h"
#include "signalling/signalling.h"
#include "signalling/zuvsys_formulas.h"

#include <iterator>
#include <string>
#include <vector>

namespace {

// Defines the record set of the Zuv systems: a prototype record with one part per field, its
// validity and applicability rules, and its links to window controls. The Fields table drives both
// RegisterZuvSysSlotKeys, which names the slots, and DefineZuvSysDb, which lets MakeField build
// each part. DefineZuvSysDb then sets formulas on the finished parts, ties them to controls and
// makes the record set from the prototype last. Model capabilities are read along the way and
// decide several defaults and which fields apply. The DOS auto-mute range has its own index and
// value functions, as it mixes a text entry with numbers.
constexpr UINT ID_FUNC_ZUVSYS = 33888;

// The field texts, also the codeplug field keys of block (6,3).
const win::StringEntry kStrings[] = {
    {IDS_ZUVSYS, "Система Zuv"},
    {9042, "Первичный ID"},
    {9043, "ID группы"},
    {9044, "Тип PTT ID"},
    {9045, "Вспомогательный тон PTT"},
    {9105, "Короткий вспом. тон PTT"},
    {9046, "Передача Ekto"},
    {9047, "Декодирование проверки радиост."},
    {9106, "Отображ. ID декодирования"},
    {2776, "Экстренное декодирование"},
    {9063, "Тип оповещения о вызове"},
    {9065, "Декодирование Rindo"},
    {9064, "СД-индикация оповещ. о вызове"},
    {9107, "Автосброс оповещ. тона"},
    {9066, "СД-индикация Rindo"},
    {9108, "Тип таймера автосброса"},
    {9057, "Длит. автозакрытия динамика DOS (мс)"},
    {9056, "Таймер потери нес. DOS (мс)"},
    {9055, "Тип критерия DOS"},
    {9049, "Задержка"},
    {9050, "Синхр. битов преамбулы"},
    {9052, "Предварит. задержка подтв. (мс)"},
    {9053, "Задержка последовательности (мс)"},
    {9070, "Режим работы доступа к ретрансл."},
    {9072, "Задержка доступа к ретрансл. (мс)"},
    {9160, "Фикс. время до повторной попытки"},
    {9855, "PTT ID блокирует ШП для сигналинга"},
    {9161, "Порог DOS синхр. PLL 1200 Гц"},
    {9162, "Порог DOS синхр. PLL 1800 Гц"},
    {9163, "Окно обнаруж. DOS синхр. PLL 1200 Гц"},
    {9164, "Окно обнаруж. DOS синхр. PLL 1800 Гц"},
    {9054, "Синхр. битов преамбулы послед."},
    {9073, "Синхр. битов преамбулы RA"},
    {9172, "Пост. вр. до повторной попытки (M)"},
    {9165, "VID"},
    {2264, "Вкл. ЗР"},
    {2266, "Таймер ожидания запроса доступа ЗР"},
    {2267, "Таймер автосброса ЗР"},
    {9847, "Декодирование сообщений Zuv"},
    {9848, "Автосброс тона оповещ. о сообщ. Zuv"},
    {9850, "СД-индикация исх. сообщений Zuv"},
    {9851, "Автосброс без подтв. для статуса Zuv"},
    {9852, "Опрос статуса Zuv"},
    {2777, "Тип дист. мониторинга"},
    {2778, "Таймер дист. мониторинга"},
    {2779, "Экстр. дистанционный мониторинг"},
    {2780, "Таймер экстр. дист. мониторинга"},
};

// Selects the branch of MakeField, and with it which columns of FieldDef are read. Std and Plain
// are both numeric ranges, but only Std can hold a real number or a default that depends on the
// model.
enum class Kind { Bool, Long, List, Std, Plain, Dos, Rtt };

// One row of the field table. Dos reads none of the numbers, since its range is built by
// MakeDosAutoMuteDurCustomRange, and Rtt reads only max; changing the other columns in those rows
// has no effect.
struct FieldDef {
    Am_Slot_Key key;
    UINT textId;
    Kind kind;
    // Lower end of a Std or Plain range. For a Long it is the maximum input length instead: 4 for
    // the primary ID, 3 for the group ID.
    double min;
    double max;
    // List indexes count from 1: the default 2 of the DOS criteria is the second of two entries.
    // In a Std row a negative value means that the default depends on the model.
    double def;    // a bool's value, a list's index, a range's default
    double step;
    std::vector<const char*> items;
};

// The fields in the order the prototype holds them.
const std::vector<FieldDef>& Fields()
{
    // Built on the first call and kept, so the returned reference stays good for the rest of the
    // program.
    static const std::vector<FieldDef> fields = {
        {ZUVSYS_PRIMARY_ID, 9042, Kind::Long, 4, 0, 4369, 0, {}},
        {ZUVSYS_GROUP_ID, 9043, Kind::Long, 3, 0, 273, 0, {}},
        {ZUVSYS_PTT_ID_TYPE, 9044, Kind::List, 0, 0, 2, 0, {"Нет", "Только до", "Только после", "До и после"}},
        {ZUVSYS_SIDE_TONE, 9045, Kind::Bool, 0, 0, 1, 0, {}},
        {ZUVSYS_SHORT_SIDE_TONE, 9105, Kind::Bool, 0, 0, 0, 0, {}},
        {ZUVSYS_EKTO_TX, 9046, Kind::Bool, 0, 0, 1, 0, {}},
        {ZUVSYS_RAD_CHECK_DEC, 9047, Kind::Bool, 0, 0, 1, 0, {}},
        {ZUVSYS_DISP_DEC_ID, 9106, Kind::Bool, 0, 0, 1, 0, {}},
        {ZUVSYS_EMER_DEC, 2776, Kind::Bool, 0, 0, 0, 0, {}},
        {ZUVSYS_CA_TYPE, 9063, Kind::List, 0, 0, 2, 0,
         {"Нет", "Оповещение о вызове", "Оповещ. о вызове с голос. передачей"}},
        {ZUVSYS_SC_DEC, 9065, Kind::Bool, 0, 0, 1, 0, {}},
        {ZUVSYS_CA_LED, 9064, Kind::Bool, 0, 0, 1, 0, {}},
        {ZUVSYS_CA_AUTO_RST_TONE, 9107, Kind::Bool, 0, 0, 0, 0, {}},
        {ZUVSYS_SC_LED, 9066, Kind::Bool, 0, 0, 1, 0, {}},
        {ZUVSYS_AUTO_RST_TMR_TYPE, 9108, Kind::List, 0, 0, 4, 0,
         {"Нет", "Ручн.", "Без сброса по несущей", "Со сбросом по несущей"}},
        {ZUVSYS_DOS_AUTO_MUTE, 9057, Kind::Dos, 0, 0, 0, 0, {}},
        {ZUVSYS_DOS_CARRIER_LOSS, 9056, Kind::Std, 0, 500, 50, 25, {}},
        {ZUVSYS_DOS_CRITERIA, 9055, Kind::List, 0, 0, 2, 0, {"1200 или 1800 Гц", "1200 и 1800 Гц"}},
        {ZUVSYS_DELAY, 9049, Kind::Std, 0, 4500, -1, 25, {}},
        {ZUVSYS_PREAMBLE_SYNC, 9050, Kind::Plain, 0, 96, 0, 1, {}},
        {ZUVSYS_ACK_PRE_DELAY, 9052, Kind::Std, 0, 4500, 500, 25, {}},
        {ZUVSYS_SEQ_DELAY, 9053, Kind::Std, 0, 4500, 50, 25, {}},
        {ZUVSYS_RPTR_ACCESS, 9070, Kind::List, 0, 0, 1, 0, {"Нет", "Авто"}},
        {ZUVSYS_RPTR_DELAY, 9072, Kind::Std, 0, 4500, 500, 25, {}},
        {ZUVSYS_RETRY_WAIT, 9160, Kind::Std, 0.0, 17.0, 0.0, 0.1, {}},
        {ZUVSYS_PTT_ID_MUTE, 9855, Kind::Bool, 0, 0, 0, 0, {}},
        {6536, 9161, Kind::Plain, 0, 255, 64, 1, {}},
        {6537, 9162, Kind::Plain, 0, 255, 64, 1, {}},
        {6538, 9163, Kind::Plain, 0, 255, 10, 1, {}},
        {6539, 9164, Kind::Plain, 0, 255, 5, 1, {}},
        {6540, 9054, Kind::Plain, 0, 96, 0, 1, {}},
        {6541, 9073, Kind::Plain, 0, 96, 0, 1, {}},
        {6542, 9172, Kind::Plain, 2, 17, 2, 1, {}},
        {6543, 9165, Kind::Bool, 0, 0, 1, 0, {}},
        {ZUVSYS_RTT_ENABLE, 2264, Kind::Bool, 0, 0, 0, 0, {}},
        {ZUVSYS_RTT_WAIT_TMR, 2266, Kind::Rtt, 0, 180, 30, 0, {}},
        {ZUVSYS_RTT_RST_TMR, 2267, Kind::Rtt, 0, 255, 30, 0, {}},
        {ZUVSYS_MSG_DEC, 9847, Kind::Bool, 0, 0, 1, 0, {}},
        {ZUVSYS_MSG_AUTO_RST_TONE, 9848, Kind::Bool, 0, 0, 0, 0, {}},
        {ZUVSYS_MSG_LED, 9850, Kind::Bool, 0, 0, 1, 0, {}},
        {ZUVSYS_STATUS_AUTO_RST, 9851, Kind::Bool, 0, 0, 1, 0, {}},
        {ZUVSYS_STATUS_POLL, 9852, Kind::Bool, 0, 0, 1, 0, {}},
        {ZUVSYS_REM_MON_TYPE, 2777, Kind::List, 0, 0, 1, 0, {"Выкл.", "На команду", "Скрытый", "Нескрытый"}},
        {ZUVSYS_REM_MON_TMR, 2778, Kind::Std, 10, 120, 10, 10, {}},
        {ZUVSYS_EMER_REM_MON, 2779, Kind::Bool, 0, 0, 0, 0, {}},
        {ZUVSYS_EMER_REM_MON_TMR, 2780, Kind::Std, 10, 120, 10, 10, {}},
    };
    return fields;
}

// The type of the stored value matters as well as its size: whole-number ranges get ints, with any
// fraction cut off, and only the retry wait gets doubles.
Am_Value Number(double v, bool real) { return real ? Am_Value(v) : Am_Value(static_cast<int>(v)); }

Am_Object MakeField(const FieldDef& f, bool ltr)
{
    switch (f.kind) {
    case Kind::Bool:
        return qelBoolObj.Create(f.key == ZUVSYS_SIDE_TONE ? "ВСПОМ. ТОН PTT" : nullptr).Set(SLOT_VALUE, f.def != 0);
    case Kind::Long:
        // The min column supplies the maximum length here, not a lower bound.
        return qelLongObj.Create().Set(SLOT_VALUE, static_cast<long>(f.def)).Set(SLOT_MAX_LENGTH,
                                                                                   static_cast<int>(f.min));
    case Kind::List: {
        Am_Value_List items;
        for (const char* t : f.items)
            items.Add(Am_Value(Am_String(t)), Am_TAIL, false);
        return CDbListInfo::Make(items, static_cast<int>(f.def));
    }
    case Kind::Std: {
        const bool real = f.key == ZUVSYS_RETRY_WAIT;
        // Only ZUVSYS_DELAY has a negative default, -1; it becomes 250 on LTR models and 500 on
        // the others.
        const double def = f.def < 0 ? (ltr ? 250 : 500) : f.def;
        return MakeStdRangeObj(Number(f.min, real), Number(f.max, real), Number(def, real), Number(f.step, real),
                               real ? 1 : 0, 1);
    }
    case Kind::Plain:
        return CDbRange::Make(Am_Value(static_cast<int>(f.min)), Am_Value(static_cast<int>(f.max)),
                              Am_Value(static_cast<int>(f.def)), Am_Value(static_cast<int>(f.step)), 0, 1, nullptr,
                              0);
    case Kind::Dos:
        return MakeDosAutoMuteDurCustomRange();
    case Kind::Rtt:
        // The default is the fixed 30, not the table's def. The "unlimited" text takes the place
        // of zero at the low end, so only the upper limit comes from the table: 180 for the wait
        // timer, 255 for the reset timer.
        return MakeInfiniteForZeroCustomRange(Am_Value(Am_String(kRangeUnlimitedText)),
                                              Am_Value(static_cast<int>(f.max)), Am_Value(30),
                                              f.key == ZUVSYS_RTT_WAIT_TMR
                                                  ? "Польз. диапазон таймера ожидания запроса доступа ЗР"
                                                  : "Польз. диапазон таймера автосброса ЗР",
                                              0, 0);
    }
    // Reached only by a value outside Kind. A new kind without its own case would end up here and
    // add an empty part to the prototype.
    return Am_Object();
}

// Links a field to the control that shows it, by control id and dialog id inside window 33888.
struct CtrlTie {
    Am_Slot_Key field;
    UINT control;
    UINT dialog;
};

const CtrlTie kTies[] = {
    {6507, 9784, 9849}, {6508, 9786, 9849}, {6502, 9788, 9849}, {6518, 9765, 2256}, {6513, 9776, 2256},
    {6520, 9761, 2264}, {6521, 9759, 2264}, {6522, 9758, 2264}, {6525, 9763, 2254}, {6528, 9769, 2254},
    {6526, 9771, 2254}, {6529, 9750, 2254}, {6530, 9780, 2254}, {6532, 2366, 2254}, {6531, 9777, 2254},
};
// Kept apart from kTies because these three controls are tied only when IsZuvSysRemMonAvailable
// holds.
const CtrlTie kRemMonTies[] = {{6560, 2412, 2273}, {6561, 9651, 2273}, {6563, 9656, 2273}};

// Puts a formula on a slot so that it survives later plain assignments: with single-constraint
// mode off, setting a value does not remove the formula.
void SetFormula(const Am_Object& field, Am_Slot_Key slot, const Am_Formula& formula, bool replace = false)
{
    // With the mode on, the new formula takes the place of one already in the slot; without this
    // step the old one could stay active beside it. The two IDs and two of the lists ask for it.
    if (replace)
        field.Set_Single_Constraint_Mode(slot, true);
    field.Set(slot, formula);
    field.Set_Single_Constraint_Mode(slot, false);
}
// For conditions that depend on the model alone: the value is worked out once, when the database
// is defined, and does not follow a later change of model by itself.
void SetFixed(const Am_Object& field, bool value)
{
    field.Set(SLOT_APPLICABLE, value);
    field.Set_Single_Constraint_Mode(SLOT_APPLICABLE, false);
}

// DOS auto-mute: entry 1 "Выкл.", entry i the number 25 (i - 1) ms.
Am_Value DosMaxIndexFn(Am_Constraint_Context& cc, Am_Object& self)
{
    // One entry for each 25 ms step plus the "off" entry: 4500 / 25 + 1 = 181. Reading the maximum
    // through cc makes the formula depend on it, so the count follows when the maximum changes.
    return self.Get(cc, SLOT_RANGE_MAX).AsInt() / 25 + 1;
}
void DosIndexToValProc(CDbRange&, int index, Am_Value& out, int)
{
    // Indexes of 0 and below also give the "off" text, so no number under 25 can come out.
    if (index <= 1)
        out = Am_Value(Am_String(kRangeOffText));
    else
        out = Am_Value(index * 25 - 25);
}
// Returns the index of the value, or 0 when it is outside, so the result serves as both test and
// lookup. It reverses DosIndexToValProc: 500 gives 500 / 25 + 1 = 21, and index 21 gives 21 * 25 -
// 25 = 500.
int DosIsValInRangeProc(const Am_Value&, const Am_Value& max, const Am_Value&, const Am_Value& value, int, int,
                        const Am_Value&, const Am_Value&)
{
    // The "off" text is entry 1; any other text is outside the range.
    if (value.IsString())
        return value.AsString() == kRangeOffText ? 1 : 0;
    // Real numbers are refused even when they have no fraction.
    if (!value.IsIntegral())
        return 0;
    const long v = value.AsLong();
    // Zero is outside as a number: "off" is expressed by the text alone, which is also what
    // unpacking code 0 delivers.
    if (v > max.AsLong() || v < 25)
        return 0;
    // A value between two steps is accepted and gets the index of the step below: 510 also gives
    // 21.
    return static_cast<int>(v / 25 + 1);
}

// These three are globals with constructors, so the range must not be built from the constructor
// of a global in another source file, which might run before them.
Am_Formula getMaxIndexForDosAutoMuteDurCutstomRange(DosMaxIndexFn, "getMaxIndexForDosAutoMuteDurCutstomRange");
qelIndexToValue DosAutoMuteDurCustomRangeIndexToVal(DosIndexToValProc, "DosAutoMuteDurCustomRangeIndexToVal");
qelIsValueInRange DosAutoMuteDurCustomRangeIsValInRange(DosIsValInRangeProc, "DosAutoMuteDurCustomRangeIsValInRange");

} // namespace

CDbRange MakeDosAutoMuteDurCustomRange()
{
    // Both defaults lie on the 25 ms grid: 350 is entry 15, 500 is entry 21.
    const int def = ModelIsLtrCapable() ? 350 : 500;
    CDbRange range = CDbRange::Make(Am_Value(Am_String(kRangeOffText)), Am_Value(4500), Am_Value(def),
                                    getMaxIndexForDosAutoMuteDurCutstomRange, DosAutoMuteDurCustomRangeIndexToVal,
                                    DosAutoMuteDurCustomRangeIsValInRange, 0, getDataTypeForDisabledHybridRange, 1,
                                    "Польз. диапазон длит. автозакрытия динамика DOS", Am_Value(25), 0, Am_Value(0),
                                    0);
    range.Set(SLOT_RANGE_STEP, 25);
    // The lowest number, as opposed to the lowest entry, which is the "off" text given to Make as
    // the minimum.
    range.Set(SLOT_RANGE_NUM_MIN, 25);
    range.Set(SLOT_RANGE_NUM_MAX, 4500);
    range.Set(SLOT_MAINTAIN_RANGE_VALUE, maintainHybridRangeVal);
    range.Set(SLOT_RANGE_MAX_INDEX, getMaxIndexForDosAutoMuteDurCutstomRange);
    // Lets the index formula stay in place when something later assigns the slot a plain value.
    range.Set_Single_Constraint_Mode(SLOT_RANGE_MAX_INDEX, false);
    return range;
}

void RegisterZuvSysStrings() { win::RegisterStrings(kStrings, std::size(kStrings)); }

// Either capability is enough, but a portable never qualifies, even with both. The same test
// decides whether the remote-monitor fields are transferred and tied to controls, so the screen
// and the stored block stay in step.
bool IsZuvSysRemMonAvailable()
{
    return (ModelIsRemoteMonitorDecCapable() || ModelHasEmerMode()) && CurrentModelCaps().portable == 0;
}
bool ModelIsLtrCapable() { return CurrentModelCaps().ltrCapable != 0; }
bool ModelIsZuvCnvCapable() { return CurrentModelCaps().zuvCnvCapable != 0; }

void RegisterZuvSysSlotKeys(int, int)
{
    // Slot names are made from text ids, so the texts have to be registered before the first name
    // is built.
    RegisterZuvSysStrings();
    Am_Register_Slot_Key(ZUVSYS_RECSET, MakeSlotKeyName(IDS_ZUVSYS, 0));
    for (const FieldDef& f : Fields())
        Am_Register_Slot_Key(f.key, MakeSlotKeyName(IDS_ZUVSYS, static_cast<int>(f.textId)));
}

Am_Object DefineZuvSysDb()
{
    RegisterZuvSysStrings();
    // Read once and passed to MakeField for every field, so all rows of one definition see the
    // same model.
    const bool ltr = ModelIsLtrCapable();
    Am_Object prototype = qelValueHolder.Create(win::LoadString(IDS_ZUVSYS));
    for (const FieldDef& f : Fields()) {
        prototype.Add_Part(f.key, MakeField(f, ltr));
    }
    // Returns a handle to the part inside the prototype, not a copy, so the formulas set through
    // it land in the prototype itself. The parts must therefore have been added by the loop above.
    auto f = [&](Am_Slot_Key key) { return prototype.Get_Object(key); };
    SetFormula(f(ZUVSYS_PRIMARY_ID), SLOT_VALID, bPrimaryIdValid, true);
    SetFormula(f(ZUVSYS_GROUP_ID), SLOT_VALID, bGrpIdValid, true);
    // The call-alert LED and its auto-reset tone share one formula, so they become applicable
    // together; the two RTT timers below are coupled in the same way.
    SetFormula(f(ZUVSYS_CA_LED), SLOT_APPLICABLE, bZuvSysCaDecEnApplicable);
    SetFormula(f(ZUVSYS_CA_AUTO_RST_TONE), SLOT_APPLICABLE, bZuvSysCaDecEnApplicable);
    SetFormula(f(ZUVSYS_SC_LED), SLOT_APPLICABLE, bZuvSysScDecEnApplicable);
    SetFormula(f(ZUVSYS_AUTO_RST_TMR_TYPE), SLOT_APPLICABLE, bAutoRstTmrTypeApplicable, true);
    SetFormula(f(ZUVSYS_DOS_CARRIER_LOSS), SLOT_APPLICABLE, bDosApplicable);
    SetFormula(f(ZUVSYS_DOS_CRITERIA), SLOT_APPLICABLE, bDosApplicable, true);
    SetFormula(f(ZUVSYS_RTT_ENABLE), SLOT_APPLICABLE, bRTTCapable);
    SetFormula(f(ZUVSYS_RTT_WAIT_TMR), SLOT_APPLICABLE, bRTTEnabled);
    SetFormula(f(ZUVSYS_RTT_RST_TMR), SLOT_APPLICABLE, bRTTEnabled);
    // Model-dependent but constant, hence a fixed value and not a formula.
    SetFixed(f(ZUVSYS_EKTO_TX), ModelIsZuvCnvCapable());
    SetFixed(f(ZUVSYS_PTT_ID_MUTE), ModelIsLtrCapable());

    for (const CtrlTie& t : kTies)
        udSetCtrlRepSlot(prototype, t.field, ID_FUNC_ZUVSYS, t.control, t.dialog);
    // On other models the three fields still exist in the prototype; they only have no control.
    if (IsZuvSysRemMonAvailable())
        for (const CtrlTie& t : kRemMonTies)
            udSetCtrlRepSlot(prototype, t.field, ID_FUNC_ZUVSYS, t.control, t.dialog);
    // Comes last so that the record set starts from a prototype with its formulas and ties
    // complete.
    return CDbRecSet::Make(1, 4, prototype);
}
