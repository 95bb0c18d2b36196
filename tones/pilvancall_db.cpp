// Pilvan calls: the slot-key names, the record set 6201, the formulas
// installed when it is defined and in the constraint phase, and the
// conversion of the base-personality text before a pack.
#include "signalling/signalling.h"
#include "tones/callfamily.h"
#include "tones/pilvan.h"
#include "tones/pilvan_windows.h"
#include "tones/tones.h"

#include "common/cap_formulas.h"
#include "common/db_assembly.h"
#include "common/db_utils.h"
#include "common/doc_state.h"
#include "common/formula_install.h"
#include "common/per_ref.h"
#include "platform/db/db_user_set.h"
#include "platform/ud/ud_xchg.h"

namespace {

// Builds the call record set in stages. Slot keys get their names, then the prototype record is
// defined with its defaults and the formulas between tone code and frequency, and the constraint
// phase later adds what depends on other parts, such as the systems and the shared call list.
// Defining must come before the constraint phase, which quietly does nothing when the record set
// is not there. The last two functions convert the base personality before a pack and after a
// load.
constexpr Am_Slot_Key kCallListPart = 6001;
constexpr int kCallListFull = 255;
const char* const kNewCallName = "--------------";

// Pairs each slot key with the string id its name is made from. PILVANCALL_BASE_PER_INDEX is left
// out because it is registered below with a literal name.
const std::pair<Am_Slot_Key, int> kKeyNames[] = {
    {PILVANCALL_NAME, 9103},          {PILVANCALL_SYS_PTR, 9090},      {PILVANCALL_BASE_PER_ALIAS, 9182},
    {PILVANCALL_BASE_PER, 9089},      {PILVANCALL_STRIP_EKTO_NEMRA, 9112}, {PILVANCALL_CALL_FORMAT, 9092},
    {PILVANCALL_TONE_A_FREQ, 9094},   {PILVANCALL_TONE_B_FREQ, 9095},  {PILVANCALL_TONE_A_CODE, 9096},
    {PILVANCALL_TONE_B_CODE, 9097},   {PILVANCALL_BASE_PER_ALL, 9686}, {PILVANCALL_CUR_RVT_PER_SLOT, 9625},
    {PILVANCALL_CUR_PER_SLOT, 9628},
};

} // namespace

void RegisterPilvanCallSlotKeys(int, int)
{
    RegisterPilvanStrings();
    // The record set itself has no field string, so it passes 0.
    Am_Register_Slot_Key(PILVANCALL_RECSET, MakeSlotKeyName(IDS_PILVANCALL, 0));
    for (const auto& [key, id] : kKeyNames)
        Am_Register_Slot_Key(key, MakeSlotKeyName(IDS_PILVANCALL, id));
    Am_Register_Slot_Key(PILVANCALL_BASE_PER_INDEX, "Вызов Pilvan-Указатель перс. только БП");
}

Am_Object DefinePilvanCallDb()
{
    RegisterPilvanStrings();
    // This object becomes the model for the records, so its parts and their defaults must be in
    // place before the record set is made from it.
    Am_Object call = qelValueHolder.Create("Вызов Pilvan");
    // The limit of 14 equals the room for the name in a block entry.
    call.Add_Part(PILVANCALL_NAME,
                  qelStringObj.Create().Set(SLOT_VALUE, Am_Value(kNewCallName)).Set(SLOT_MAX_LENGTH, 14));
    AddCallBasePerFields(call, kPilvanCallFamily);
    call.Add_Part(PILVANCALL_STRIP_EKTO_NEMRA, qelBoolObj.Create().Set(SLOT_VALUE, false));
    // The order matters: two-tone is index 1 and long tone is index 2, and the check after a load
    // accepts just these two.
    Am_Value_List formats;
    formats.Add(Am_Value("Двухтональн."), Am_TAIL, false);
    formats.Add(Am_Value("Длит. тон"), Am_TAIL, false);
    call.Add_Part(PILVANCALL_CALL_FORMAT, CDbListInfo::Make(formats, 1, nullptr));
    // Neither default is a table tone. 1357.5 Hz is 13575 tenths while the nearest row, 197, holds
    // 13576, and 746.5 Hz misses row 125 by 0.3 Hz, so the lookup finds no code for them.
    call.Add_Part(PILVANCALL_TONE_A_FREQ, MakePilvanToneFreqField(1357.5));
    call.Add_Part(PILVANCALL_TONE_B_FREQ, MakePilvanToneFreqField(746.5));
    call.Add_Part(PILVANCALL_TONE_A_CODE, CDbListInfo::Make(MakePilvanToneCodeList(), 1, nullptr));
    call.Add_Part(PILVANCALL_TONE_B_CODE, CDbListInfo::Make(MakePilvanToneCodeList(), 1, nullptr));
    // Holds the number that goes into the block, while PILVANCALL_BASE_PER holds what the user
    // sees.
    call.Add_Part(PILVANCALL_BASE_PER_INDEX, qelIntObj.Create().Set(SLOT_VALUE, 0));
    // The code the codeplug stores for the base personality shown.
    dbNoteDerivedFrom(call.Get_Object(PILVANCALL_BASE_PER_INDEX), {PILVANCALL_BASE_PER});

    // Each tone gets a formula in both directions, so a change to the code or to the frequency
    // reaches the other field.
    InstallFormula(call.Get_Part(PILVANCALL_TONE_A_CODE), SLOT_LIST_INDEX, getToneACodeIndexFromFreq);
    InstallFormula(call.Get_Part(PILVANCALL_TONE_B_CODE), SLOT_LIST_INDEX, getToneBCodeIndexFromFreq);
    InstallFormula(call.Get_Part(PILVANCALL_TONE_A_FREQ), SLOT_VALUE, getToneAFreqFromCode);
    InstallFormula(call.Get_Part(PILVANCALL_TONE_B_FREQ), SLOT_VALUE, getToneBFreqFromCode);

    const CDbRecSet calls = CDbRecSet::Make(1, 30, call);
    // Ties a field to its control and page, with the ids used in PilvanPageControls. The system
    // pointer is missing here because its reference is set up in the constraint phase, which ties
    // it to control 2376 afterwards.
    const std::pair<Am_Slot_Key, std::pair<UINT, UINT>> controls[] = {
        {PILVANCALL_NAME, {9783, IDD_PILVANCALL_BASIC}},        {PILVANCALL_BASE_PER_ALIAS, {9827, IDD_PILVANCALL_BASIC}},
        {PILVANCALL_BASE_PER, {9818, IDD_PILVANCALL_BASIC}},    {PILVANCALL_CALL_FORMAT, {9829, IDD_PILVANCALL_FORMAT}},
        {PILVANCALL_TONE_A_FREQ, {9830, IDD_PILVANCALL_FORMAT}}, {PILVANCALL_TONE_B_FREQ, {9832, IDD_PILVANCALL_FORMAT}},
        {PILVANCALL_TONE_A_CODE, {9838, IDD_PILVANCALL_FORMAT}}, {PILVANCALL_TONE_B_CODE, {9823, IDD_PILVANCALL_FORMAT}},
    };
    for (const auto& [field, at] : controls)
        udSetCtrlRepSlot(call, field, ID_FUNC_PILVANCALL, at.first, at.second);
    return calls;
}

void SetupPilvanCallConstraints()
{
    const CDbRecSet calls(DbPart(PILVANCALL_RECSET));
    if (!calls.Valid())
        return;
    // Lives until the function returns, so all changes below fall within it.
    Am_Edit_Scope scope;
    // Formulas go on the prototype, from which the records inherit them, so there is no need to
    // visit each record.
    const Am_Object proto = calls.GetPrototype();
    SetupCallBasePerConstraints(calls, kPilvanCallFamily,
                                {makePilvanRvtPerIndexList, getPilvanCurPerIndex, getPilvanCurRvtPerIndex,
                                 bCallEncCapApplicable, bPilvanCallAlsApplicable});
    // Must come before the lines that use PILVANCALL_SYS_PTR, since DefinePilvanCallDb adds no
    // such part itself.
    AddRecordToRecordRefByKey(calls, PILVANSYS_RECSET, PILVANCALL_SYS_PTR, 1);
    InstallFormula(proto.Get_Part(PILVANCALL_SYS_PTR), SLOT_APPLICABLE, bPilvanSysApplicable, true);
    InstallFormula(proto.Get_Part(PILVANCALL_STRIP_EKTO_NEMRA), SLOT_APPLICABLE, bCallEncCapApplicable);
    InstallFormula(proto.Get_Part(PILVANCALL_CALL_FORMAT), SLOT_APPLICABLE, bCallEncCapApplicable, true);
    InstallFormula(proto.Get_Part(PILVANCALL_TONE_A_FREQ), SLOT_APPLICABLE, bCallEncCapApplicable);
    // The frequency and code of tone B share one rule, so they switch on and off together. Tone
    // A's pair does the same with its own rule.
    InstallFormula(proto.Get_Part(PILVANCALL_TONE_B_FREQ), SLOT_APPLICABLE, bFreqBApplicable);
    InstallFormula(proto.Get_Part(PILVANCALL_NAME), SLOT_APPLICABLE, bPilvanCallAlsApplicable);
    InstallFormula(proto.Get_Part(PILVANCALL_TONE_A_CODE), SLOT_APPLICABLE, bCallEncCapApplicable, true);
    InstallFormula(proto.Get_Part(PILVANCALL_TONE_B_CODE), SLOT_APPLICABLE, bFreqBApplicable, true);
    InstallFormula(proto.Get_Part(PILVANCALL_TONE_B_CODE), SLOT_LIST_INDEX, getToneBCodeIndexFromFreq);
    udSetCtrlRepSlot(proto, PILVANCALL_SYS_PTR, ID_FUNC_PILVANCALL, 2376, IDD_PILVANCALL_BASIC);
    SetFormulaOnRecSetField(calls, proto, PILVANCALL_NAME, SLOT_VALUE, getPilvanCallAliasRecName);
    SetFormulaOnRecSetField(calls, proto, PILVANCALL_NAME, SLOT_VALID, bPersAliasValid);

    const CDbRecSet callList(DbPart(kCallListPart));
    // With the shared call list full, the maximum is set to the present count: 12 calls then allow
    // no thirteenth, while the existing ones stay.
    if (callList.Valid() && callList.GetNumberOfRecords() >= kCallListFull) {
        calls.SetMaxRecords(calls.GetNumberOfRecords());
        calls.Set_Single_Constraint_Mode(SLOT_MAX_RECORDS, false);
    }
}

// Called by TransferPilvanCallBlock at the start of a pack, before the index field is read.
void PreparePilvanCallForPack() { PrepareCallBasePerForPack(kPilvanCallFamily); }

// The counterpart for loading; it also passes the title of the calls window as text.
void FixupPilvanCallsAfterLoad() { FixupCallBasePerAfterLoad(kPilvanCallFamily, PilvanString(IDS_PILVANCALL)); }
