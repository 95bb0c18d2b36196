// DTMF systems: the slot-key names, the record set 5600 and the formulas
// installed when it is defined and in the constraint phase.
#include "tones/dtmf.h"
#include "tones/dtmf_windows.h"
#include "tones/tones.h"

#include "common/cap_formulas.h"
#include "common/custom_range.h"
#include "common/db_assembly.h"
#include "common/db_utils.h"
#include "common/doc_state.h"
#include "common/formula_install.h"
#include "platform/ud/ud_xchg.h"


namespace {

// Defines the record set of DTMF systems with its defaults, ranges and formulas, and restricts the
// number of DTMF calls when the call list is full. DefineDtmfSysDb installs the formulas for ID
// validity, the default alert type and the fields that hang on call decoding.
// SetupDtmfSysConstraints adds the remaining applicability rules later and finds the set through
// DbPart, so the set must be in the database by then. List choices are tested by position in the
// formulas and stored by position in the codeplug, so their order is part of the data format.
constexpr Am_Slot_Key kCallListPart = 6001;
constexpr int kCallListFull = 255;

Am_Object Bool(bool value) { return qelBoolObj.Create().Set(SLOT_VALUE, value); }

// The limit of 8 equals the number of characters the block layout gives to fields 9042 and 9043.
Am_Object Id(const char* value)
{
    return qelStringObj.Create().Set(SLOT_VALUE, Am_Value(value)).Set(SLOT_MAX_LENGTH, 8);
}

} // namespace

void RegisterDtmfSysSlotKeys(int, int)
{
    RegisterDtmfStrings();
    Am_Register_Slot_Key(DTMFSYS_RECSET, MakeSlotKeyName(IDS_DTMFSYS, 0));
    // Each key is paired with the two arguments of MakeSlotKeyName. DTMFSYS_DISPLAY_DEC_ID differs
    // from the rest: it uses its own text first and 0 second, so its name does not carry the
    // system title.
    const std::pair<Am_Slot_Key, std::pair<int, int>> names[] = {
        {DTMFSYS_PRIMARY_ID, {IDS_DTMFSYS, 9042}},         {DTMFSYS_PTT_ID_TYPE, {IDS_DTMFSYS, 9044}},
        {DTMFSYS_PTT_SIDETONE, {IDS_DTMFSYS, 9045}},       {DTMFSYS_SHORT_PTT_SIDETONE, {IDS_DTMFSYS, 9105}},
        {DTMFSYS_DISPLAY_DEC_ID, {9106, 0}},               {DTMFSYS_GROUP_ID, {IDS_DTMFSYS, 9043}},
        {DTMFSYS_CA_TYPE, {IDS_DTMFSYS_2, 9063}},          {DTMFSYS_CA_LED, {IDS_DTMFSYS_2, 9064}},
        {DTMFSYS_CA_TONE_AUTO_RESET, {IDS_DTMFSYS_2, 9107}}, {DTMFSYS_RINDO_DEC, {IDS_DTMFSYS_2, 9065}},
        {DTMFSYS_RINDO_LED, {IDS_DTMFSYS_2, 9066}},        {DTMFSYS_AUTO_RESET_TMR_TYPE, {IDS_DTMFSYS_2, 9108}},
        {DTMFSYS_DELAY, {IDS_DTMFSYS, 9049}},              {DTMFSYS_RESET_TIME, {IDS_DTMFSYS, 9555}},
        {DTMFSYS_TONE_DURATION, {IDS_DTMFSYS, 9556}},      {DTMFSYS_TONE_INTERVAL, {IDS_DTMFSYS, 9517}},
        {DTMFSYS_ACK_TYPE, {IDS_DTMFSYS, 9371}},           {DTMFSYS_ACK_PRETIME, {IDS_DTMFSYS, 9052}},
        {DTMFSYS_ACK_DIGIT, {IDS_DTMFSYS, 9639}},
    };
    for (const auto& [key, ids] : names)
        Am_Register_Slot_Key(key, MakeSlotKeyName(ids.first, ids.second));
}

Am_Object DefineDtmfSysDb()
{
    RegisterDtmfStrings();
    Am_Object sys = qelValueHolder.Create("Прототип системы DTMF");
    sys.Add_Part(DTMFSYS_PRIMARY_ID, Id("12345678"));
    sys.Add_Part(DTMFSYS_GROUP_ID, Id("11111111"));
    // The sidetone formula tests this list by index: 2 and 4 are the choices that send the ID
    // before the call. Reordering the texts would change which choices enable the sidetone fields.
    sys.Add_Part(DTMFSYS_PTT_ID_TYPE, MakeTextListInfo({"Нет", "Только до", "Только после", "До и после"}, 1));
    sys.Add_Part(DTMFSYS_PTT_SIDETONE, Bool(true));
    sys.Add_Part(DTMFSYS_SHORT_PTT_SIDETONE, Bool(false));
    sys.Add_Part(DTMFSYS_DISPLAY_DEC_ID, Bool(true));
    // Index 1 means no alert, and index 3, the alert with voice, is what makes the auto-reset
    // timer type applicable.
    sys.Add_Part(DTMFSYS_CA_TYPE,
                 MakeTextListInfo({"Нет", "Оповещение о вызове", "Оповещ. о вызове с голос. передачей"}, 1));
    sys.Add_Part(DTMFSYS_RINDO_DEC, Bool(false));
    sys.Add_Part(DTMFSYS_CA_LED, Bool(true));
    sys.Add_Part(DTMFSYS_CA_TONE_AUTO_RESET, Bool(false));
    sys.Add_Part(DTMFSYS_RINDO_LED, Bool(true));
    sys.Add_Part(DTMFSYS_AUTO_RESET_TMR_TYPE,
                 MakeTextListInfo({"Нет", "Ручн.", "Без сброса по несущей", "Со сбросом по несущей"}, 4));
    sys.Add_Part(DTMFSYS_DELAY, MakeStdRangeObj(Am_Value(0), Am_Value(4500), Am_Value(500), Am_Value(25), 0, 1));
    // NoteLoadFaults in the block code repeats the limits 0.2 and 33.0.
    sys.Add_Part(DTMFSYS_RESET_TIME, CDbRange::Make(Am_Value(0.2), Am_Value(33.0), Am_Value(2.5), Am_Value(0.1), 3, 1,
                                                    nullptr, 0));
    // Steps of 25 from 25 to 6400 give exactly 256 values, as many as the 8-bit field can tell
    // apart, so a wider range would not fit the entry.
    sys.Add_Part(DTMFSYS_TONE_DURATION,
                 MakeStdRangeObj(Am_Value(25), Am_Value(6400), Am_Value(100), Am_Value(25), 0, 1));
    sys.Add_Part(DTMFSYS_TONE_INTERVAL,
                 MakeStdRangeObj(Am_Value(25), Am_Value(6400), Am_Value(50), Am_Value(25), 0, 1));
    sys.Add_Part(DTMFSYS_ACK_PRETIME,
                 MakeStdRangeObj(Am_Value(0), Am_Value(4500), Am_Value(500), Am_Value(25), 0, 1));
    // Index 1 turns the acknowledgement off, and index 2 is the one choice that makes the digit
    // field applicable.
    sys.Add_Part(DTMFSYS_ACK_TYPE, MakeTextListInfo({"Нет", "Цифра", "ID"}, 1));
    sys.Add_Part(DTMFSYS_ACK_DIGIT, qelCharObj.Create().Set(SLOT_VALUE, Am_Value("0")).Set(SLOT_MAX_LENGTH, 1));
    // Has no control on the pages; the block transfer reads and writes it as field 9160.
    sys.Add_Part(DTMFSYS_FIXED_RETRY_TIME,
                 CDbRange::Make(Am_Value(0.0), Am_Value(17.0), Am_Value(0.0), Am_Value(0.1), 1, 1, nullptr, 0));

    InstallFormula(sys.Get_Part(DTMFSYS_PRIMARY_ID), SLOT_VALID, bIdValid, true);
    InstallFormula(sys.Get_Part(DTMFSYS_GROUP_ID), SLOT_VALID, bIdValid, true);
    // The index comes from a formula, so the starting choice follows the radio's alert capability
    // and the DTMFSYS_RINDO_DEC value.
    InstallFormula(sys.Get_Part(DTMFSYS_CA_TYPE), SLOT_LIST_INDEX, getDefaultDtmfCaTypeIndex);
    InstallFormula(sys.Get_Part(DTMFSYS_CA_TONE_AUTO_RESET), SLOT_APPLICABLE, bDtmfSysCaDecEnApplicable);
    InstallFormula(sys.Get_Part(DTMFSYS_CA_LED), SLOT_APPLICABLE, bDtmfSysCaDecEnApplicable);
    InstallFormula(sys.Get_Part(DTMFSYS_RINDO_LED), SLOT_APPLICABLE, bDtmfSysScDecEnApplicable);

    const CDbRecSet systems = CDbRecSet::Make(1, 4, sys);
    // The dialog id has to go with each control id, because 5000 and 5001 occur on both the basic
    // and the advanced page.
    const std::pair<Am_Slot_Key, std::pair<UINT, UINT>> controls[] = {
        {DTMFSYS_PRIMARY_ID, {5000, IDD_DTMFSYS_BASIC}},  {DTMFSYS_GROUP_ID, {5001, IDD_DTMFSYS_BASIC}},
        {DTMFSYS_PTT_ID_TYPE, {5105, IDD_DTMFSYS_BASIC}}, {DTMFSYS_CA_TYPE, {5117, IDD_DTMFSYS_CALL}},
        {DTMFSYS_AUTO_RESET_TMR_TYPE, {5123, IDD_DTMFSYS_CALL}}, {DTMFSYS_DELAY, {5000, IDD_DTMFSYS_ADV}},
        {DTMFSYS_RESET_TIME, {5138, IDD_DTMFSYS_ADV}},    {DTMFSYS_ACK_TYPE, {5129, IDD_DTMFSYS_ADV}},
        {DTMFSYS_ACK_PRETIME, {5001, IDD_DTMFSYS_ADV}},   {DTMFSYS_ACK_DIGIT, {5130, IDD_DTMFSYS_ADV}},
        {DTMFSYS_TONE_DURATION, {5132, IDD_DTMFSYS_ADV}}, {DTMFSYS_TONE_INTERVAL, {5135, IDD_DTMFSYS_ADV}},
    };
    for (const auto& [field, at] : controls)
        udSetCtrlRepSlot(sys, field, ID_FUNC_DTMFSYS, at.first, at.second);
    return systems;
}

void SetupDtmfSysConstraints()
{
    const CDbRecSet systems(DbPart(DTMFSYS_RECSET));
    // The check wraps the block and does not return early, so that the call-list limit below is
    // applied even without a valid set of systems.
    if (systems.Valid()) {
        Am_Edit_Scope scope;
        const Am_Object sys = systems.GetPrototype();
        // One row for each field that gets its applicability here. The flag is passed on to
        // InstallFormula and is true for exactly the four list fields. The formulas are held by
        // address, so they must outlive the loop; they are global objects.
        const struct {
            Am_Slot_Key key;
            const Am_Formula* formula;
            bool single;
        } installs[] = {
            {DTMFSYS_PTT_SIDETONE, &bDtmfSysSideToneApplicable, false},
            {DTMFSYS_SHORT_PTT_SIDETONE, &bDtmfSysSideToneApplicable, false},
            {DTMFSYS_DISPLAY_DEC_ID, &bDtmfSysDisplayDecodeIdApplicable, false},
            {DTMFSYS_PTT_ID_TYPE, &bPttIdEncCapApplicable, true},
            {DTMFSYS_CA_TYPE, &bCallAlertOrCallAlertwVoiceDecCapApplicable, true},
            {DTMFSYS_RINDO_DEC, &bDtmfSysScDecApplicable, false},
            {DTMFSYS_AUTO_RESET_TMR_TYPE, &bDtmfSysAutoResetTimerTypeApplicable, true},
            {DTMFSYS_GROUP_ID, &bDtmfSysGrpIdApplicable, false},
            {DTMFSYS_DELAY, &bDtmfEncCapApplicable, false},
            {DTMFSYS_TONE_DURATION, &bDtmfEncCapApplicable, false},
            {DTMFSYS_TONE_INTERVAL, &bDtmfEncCapApplicable, false},
            {DTMFSYS_RESET_TIME, &bDtmfDecCapApplicable, false},
            {DTMFSYS_ACK_TYPE, &bDtmfSysAckTypeApplicable, true},
            {DTMFSYS_ACK_PRETIME, &bDtmfSysAckPretmApplicable, false},
            {DTMFSYS_ACK_DIGIT, &bDtmfSysAckDigitApplicable, false},
        };
        for (const auto& i : installs) {
            InstallFormula(sys.Get_Part(i.key), SLOT_APPLICABLE, *i.formula, i.single);
            // The alert type also gets a computed choice list, which takes the place of the fixed
            // texts from the definition and leaves out what the radio cannot decode.
            if (i.key == DTMFSYS_CA_TYPE)
                InstallFormula(sys.Get_Part(i.key), SLOT_CHOICE_LIST, makeDtmfSysCaTypeList);
        }
    }
    // A full call list takes no more DTMF calls.
    const CDbRecSet callList(DbPart(kCallListPart));
    const CDbRecSet calls(DbPart(DTMFCALL_RECSET));
    if (callList.Valid() && calls.Valid() && callList.GetNumberOfRecords() >= kCallListFull) {
        // The maximum becomes the present count: with 255 entries in the call list and 12 DTMF
        // calls, the limit is 12, so existing calls stay and no thirteenth can be added. With 254
        // entries nothing changes.
        calls.SetMaxRecords(calls.GetNumberOfRecords());
        calls.Set_Single_Constraint_Mode(SLOT_MAX_RECORDS, false);
    }
}
