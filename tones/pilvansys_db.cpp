// Pilvan systems: the slot-key names, the record set 4900 and the formulas
// installed when it is defined and after every new or open.
#include "tones/pilvan.h"
#include "tones/pilvan_windows.h"
#include "tones/tones.h"

#include "common/cap_formulas.h"
#include "common/custom_range.h"
#include "common/db_assembly.h"
#include "common/db_utils.h"
#include "common/doc_state.h"
#include "common/formula_install.h"
#include "platform/ud/ud_xchg.h"


namespace {

// Defines the record of a Pilvan system: its fields and defaults, the names of its slots, the
// formulas that tie the fields together and the dialog controls that belong to them.
// DefinePilvanSysDb builds the prototype with a first set of formulas; SetupPilvanSysAfterOpen
// adds the rest once a document is open and then runs the fix-up of the calls. kTonePairs drives
// both steps, so a tone's code and frequency get matching formulas. A text's position in the
// arrays is its list index, counted from 1, and the formulas test those numbers, so reordering the
// texts changes their meaning.
const char* const kCallFormats[] = {"A-B",           "A-B/A-C",         "A-B/C-B",
                                    "A-B/Длит. B",   "A-B/Длит. C",     "A-B/A-C/Длит. C",
                                    "A-B/Длит. B/Длит. C", "A-B/A-C/Длит. B/Длит. C", "A-B/A-D/C-D",
                                    "A-B/C-D"};
// CallAlertDecOn takes an index above 1 as call-alert decoding switched on, so the entry for none
// has to stay first. makeCaTypeList repeats these texts and must be changed along with them.
const char* const kCallAlertTypes[] = {"Нет", "Оповещение о вызове", "Оповещ. о вызове с голос. передачей"};
// The load check accepts the indexes 1 to 4 and the stored field has two bits, so a fifth entry
// would need changes in both places.
const char* const kAutoResetTypes[] = {"Нет", "Ручн.", "Без сброса по несущей", "Со сбросом по несущей"};

// Slot keys and the string ids of their names, in registration order.
const std::pair<Am_Slot_Key, int> kKeyNames[] = {
    {PILVANSYS_PTT_SIDETONE, 9045},   {PILVANSYS_SHORT_PTT_SIDETONE, 9373}, {PILVANSYS_CALL_FORMAT, 9370},
    {PILVANSYS_ACK_TYPE, 9371},       {PILVANSYS_DELAY, 9049},              {PILVANSYS_ACK_PRETIME, 9052},
    {PILVANSYS_LONG_TONE_DUR, 9372},  {PILVANSYS_CA_TYPE, 9063},            {PILVANSYS_CA_LED, 9064},
    {PILVANSYS_CA_TONE_AUTO_RESET, 9366}, {PILVANSYS_RINDO_DEC, 9065},      {PILVANSYS_RINDO_LED, 9066},
    {PILVANSYS_AUTO_RESET_TMR_TYPE, 9108}, {PILVANSYS_TONE_A_FREQ, 9378},   {PILVANSYS_TONE_B_FREQ, 9379},
    {PILVANSYS_TONE_C_FREQ, 9380},    {PILVANSYS_TONE_D_FREQ, 9381},        {PILVANSYS_TONE_A_CODE, 9374},
    {PILVANSYS_TONE_B_CODE, 9375},    {PILVANSYS_TONE_C_CODE, 9376},        {PILVANSYS_TONE_D_CODE, 9377},
};

// Makes a new object on each call, since each flag becomes a part of its own in the record.
Am_Object Bool(bool value) { return qelBoolObj.Create().Set(SLOT_VALUE, value); }

// Puts the formula on the slot; with `single` the formula replaces what the
// slot held. Later edits of the value leave the formula in place.
struct TonePair {
    Am_Slot_Key code;
    Am_Slot_Key freq;
    // The formulas are objects of another source file. Holding their addresses keeps this table
    // independent of the order in which the files' globals are initialised.
    const Am_Formula* codeFormula;
    const Am_Formula* freqFormula;
    // Shared by the code and the frequency of the tone, so the two apply or not together.
    const Am_Formula* applicable;
};
// Tones A and B need only call decoding, whereas C and D also depend on the call format and so
// have conditions of their own.
const TonePair kTonePairs[] = {
    {PILVANSYS_TONE_A_CODE, PILVANSYS_TONE_A_FREQ, &getCodeAIndexFromFreqA, &getFreqAFromCodeA,
     &bPilvanSysCallDecEnApplicable},
    {PILVANSYS_TONE_B_CODE, PILVANSYS_TONE_B_FREQ, &getCodeBIndexFromFreqB, &getFreqBFromCodeB,
     &bPilvanSysCallDecEnApplicable},
    {PILVANSYS_TONE_C_CODE, PILVANSYS_TONE_C_FREQ, &getCodeCIndexFromFreqC, &getFreqCFromCodeC, &bToneCApplicable},
    {PILVANSYS_TONE_D_CODE, PILVANSYS_TONE_D_FREQ, &getCodeDIndexFromFreqD, &getFreqDFromCodeD, &bToneDApplicable},
};

} // namespace

void RegisterPilvanSysSlotKeys(int, int)
{
    // Comes first because the slot-key names below are made from registered strings.
    RegisterPilvanStrings();
    Am_Register_Slot_Key(PILVANSYS_RECSET, MakeSlotKeyName(IDS_PILVANSYS, 0));
    for (const auto& [key, id] : kKeyNames)
        Am_Register_Slot_Key(key, MakeSlotKeyName(IDS_PILVANSYS, id));
    // The threshold is not in kKeyNames: its name is given here as plain text instead of a string
    // id.
    Am_Register_Slot_Key(PILVANSYS_THRESHOLD, "Порог");
}

// Builds the prototype in a fixed order: the parts first, then the formulas that look those parts
// up, then the record set and the control links.
Am_Object DefinePilvanSysDb()
{
    RegisterPilvanStrings();
    Am_Object sys = qelValueHolder.Create("Система Pilvan");
    sys.Add_Part(PILVANSYS_PTT_SIDETONE, Bool(true));
    sys.Add_Part(PILVANSYS_SHORT_PTT_SIDETONE, Bool(false));
    sys.Add_Part(PILVANSYS_CALL_FORMAT, MakeTextListInfo(kCallFormats, 1));
    sys.Add_Part(PILVANSYS_ACK_TYPE, MakeTextListInfo({"Нет"}, 1));
    // The numbers are minimum, maximum, default and step. The step of 25 has to match the factor
    // the block transfer uses, or a chosen value would not survive a save.
    sys.Add_Part(PILVANSYS_DELAY, MakeStdRangeObj(Am_Value(0), Am_Value(4500), Am_Value(500), Am_Value(25), 0, 1));
    sys.Add_Part(PILVANSYS_ACK_PRETIME,
                 MakeStdRangeObj(Am_Value(0), Am_Value(4500), Am_Value(500), Am_Value(25), 0, 1));
    // NotePilvanSysLoadFaults repeats the limits 3 and 33 and the step 3, so they change together.
    sys.Add_Part(PILVANSYS_LONG_TONE_DUR, MakeStdRangeObj(Am_Value(3), Am_Value(33), Am_Value(9), Am_Value(3), 0, 1));
    sys.Add_Part(PILVANSYS_CA_TYPE, MakeTextListInfo(kCallAlertTypes, 1));
    sys.Add_Part(PILVANSYS_CA_LED, Bool(true));
    sys.Add_Part(PILVANSYS_CA_TONE_AUTO_RESET, Bool(false));
    sys.Add_Part(PILVANSYS_RINDO_DEC, Bool(false));
    sys.Add_Part(PILVANSYS_RINDO_LED, Bool(true));
    sys.Add_Part(PILVANSYS_AUTO_RESET_TMR_TYPE, MakeTextListInfo(kAutoResetTypes, 4));
    sys.Add_Part(PILVANSYS_TONE_A_FREQ, MakePilvanToneFreqField(358.6));
    sys.Add_Part(PILVANSYS_TONE_B_FREQ, MakePilvanToneFreqField(903.2));
    sys.Add_Part(PILVANSYS_TONE_C_FREQ, MakePilvanToneFreqField(288.5));
    sys.Add_Part(PILVANSYS_TONE_D_FREQ, MakePilvanToneFreqField(288.5));
    // The index 1 is just a starting value; the code formula installed below derives it from the
    // tone's frequency.
    for (const TonePair& t : kTonePairs)
        sys.Add_Part(t.code, CDbListInfo::Make(MakePilvanToneCodeList(), 1, nullptr));
    // 32768 fills the top bit of the 16-bit field 9382, so it fits only as an unsigned number; a
    // signed 16-bit value ends at 32767.
    sys.Add_Part(PILVANSYS_THRESHOLD, qelLongObj.Create().Set(SLOT_VALUE, Am_Value(32768L)));

    InstallFormula(sys.Get_Part(PILVANSYS_CALL_FORMAT), SLOT_APPLICABLE, bPilvanSysCallDecEnApplicable, true);
    InstallFormula(sys.Get_Part(PILVANSYS_ACK_TYPE), SLOT_APPLICABLE, bPilvanSysCaDecEnApplicable, true);
    InstallFormula(sys.Get_Part(PILVANSYS_ACK_PRETIME), SLOT_APPLICABLE, bAckPretmApplicable);
    InstallFormula(sys.Get_Part(PILVANSYS_CA_TYPE), SLOT_LIST_INDEX, getDefaultCallAlertTypeIndex);
    InstallFormula(sys.Get_Part(PILVANSYS_CA_LED), SLOT_APPLICABLE, bPilvanSysCaDecEnApplicable);
    InstallFormula(sys.Get_Part(PILVANSYS_CA_TONE_AUTO_RESET), SLOT_APPLICABLE, bPilvanSysCaDecEnApplicable);
    InstallFormula(sys.Get_Part(PILVANSYS_RINDO_LED), SLOT_APPLICABLE, bPilvanSysScDecEnApplicable);
    for (const TonePair& t : kTonePairs) {
        // From the start only the code follows the frequency. The opposite formula waits for
        // SetupPilvanSysAfterOpen, so during a load the frequencies are the source and the codes
        // are derived from them.
        InstallFormula(sys.Get_Part(t.code), SLOT_LIST_INDEX, *t.codeFormula);
        InstallFormula(sys.Get_Part(t.code), SLOT_APPLICABLE, *t.applicable, true);
    }

    const CDbRecSet systems = CDbRecSet::Make(1, 4, sys);
    // Each entry pairs a field with its control id and the page that holds the control: the
    // frequency of tone A is control 4144 on the tones page.
    const std::pair<Am_Slot_Key, std::pair<UINT, UINT>> controls[] = {
        {PILVANSYS_DELAY, {4130, IDD_PILVANSYS_BASIC}},         {PILVANSYS_LONG_TONE_DUR, {4136, IDD_PILVANSYS_BASIC}},
        {PILVANSYS_TONE_A_FREQ, {4144, IDD_PILVANSYS_TONES}},   {PILVANSYS_TONE_B_FREQ, {4147, IDD_PILVANSYS_TONES}},
        {PILVANSYS_TONE_C_FREQ, {4150, IDD_PILVANSYS_TONES}},   {PILVANSYS_TONE_D_FREQ, {4153, IDD_PILVANSYS_TONES}},
        {PILVANSYS_CALL_FORMAT, {4125, IDD_PILVANSYS_BASIC}},   {PILVANSYS_CA_TYPE, {4137, IDD_PILVANSYS_CALL}},
        {PILVANSYS_AUTO_RESET_TMR_TYPE, {4142, IDD_PILVANSYS_CALL}}, {PILVANSYS_TONE_A_CODE, {4145, IDD_PILVANSYS_TONES}},
        {PILVANSYS_TONE_B_CODE, {4148, IDD_PILVANSYS_TONES}},   {PILVANSYS_TONE_C_CODE, {4151, IDD_PILVANSYS_TONES}},
        {PILVANSYS_TONE_D_CODE, {4154, IDD_PILVANSYS_TONES}},
    };
    for (const auto& [field, at] : controls)
        udSetCtrlRepSlot(sys, field, ID_FUNC_PILVANSYS, at.first, at.second);
    return systems;
}

void SetupPilvanSysAfterOpen()
{
    const CDbRecSet systems(DbPart(PILVANSYS_RECSET));
    // Without the record set the fix-up of the calls at the end is skipped as well.
    if (!systems.Valid())
        return;
    Am_Edit_Scope scope;
    // Formulas put on the prototype serve the records made from it, so most fields need no visit
    // to the single records.
    const Am_Object sys = systems.GetPrototype();
    InstallFormula(sys.Get_Part(PILVANSYS_PTT_SIDETONE), SLOT_APPLICABLE, bSigCfgScEncEnApplicable);
    InstallFormula(sys.Get_Part(PILVANSYS_SHORT_PTT_SIDETONE), SLOT_APPLICABLE, bSigCfgScEncEnApplicable);
    InstallFormula(sys.Get_Part(PILVANSYS_DELAY), SLOT_APPLICABLE, bCallEncCapApplicable);
    InstallFormula(sys.Get_Part(PILVANSYS_LONG_TONE_DUR), SLOT_APPLICABLE, bLongToneDurApplicable);
    InstallFormula(sys.Get_Part(PILVANSYS_CA_TYPE), SLOT_APPLICABLE, bCallAlertOrCallAlertwVoiceDecCapApplicable, true);
    // Replaces the fixed choices with a list that follows the capabilities and the Rindo decoding
    // of the record.
    InstallFormula(sys.Get_Part(PILVANSYS_CA_TYPE), SLOT_CHOICE_LIST, makeCaTypeList);
    InstallFormula(sys.Get_Part(PILVANSYS_RINDO_DEC), SLOT_APPLICABLE, bScDecApplicable);
    InstallFormula(sys.Get_Part(PILVANSYS_AUTO_RESET_TMR_TYPE), SLOT_APPLICABLE, bAutoResetTimerTypeApplicable, true);
    for (const TonePair& t : kTonePairs) {
        // Closes the loop between the two fields: choosing a code now sets the frequency, and
        // entering a frequency still selects the code.
        InstallFormula(sys.Get_Part(t.freq), SLOT_VALUE, *t.freqFormula);
        InstallFormula(sys.Get_Part(t.freq), SLOT_APPLICABLE, *t.applicable);
    }
    const int n = systems.GetNumberOfRecords();
    // Loaded records hold frequencies of their own, so the value formula goes on each of them and
    // not just on the prototype. Records are numbered from 1, hence the bound n is included.
    for (int r = 1; r <= n; ++r)
        for (const TonePair& t : kTonePairs)
            InstallFormula(systems.GetRecord(r).Get_Part(t.freq), SLOT_VALUE, *t.freqFormula);
    // Comes last, when the system records already carry their formulas.
    FixupPilvanCallsAfterLoad();
}
