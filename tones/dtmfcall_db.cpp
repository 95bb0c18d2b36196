// DTMF calls: the slot-key names, the record set 6700, its formulas and
// their installation, and the conversion of the base-personality text
// before a pack.
#include "signalling/signalling.h"
#include "tones/callfamily.h"
#include "tones/dtmf.h"
#include "tones/dtmf_windows.h"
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

// Defines the record set of DTMF calls and the rules that make its fields applicable or valid.
// DefineDtmfCallDb builds the prototype and returns the set; SetupDtmfCallConstraints later finds
// that set through DbPart and adds the formulas that depend on the systems and other parts, so it
// needs the set to be in the database already. The base-personality work is shared code, steered
// by kDtmfCallFamily.
CDbRecSet SystemsOf(const Am_Object& self) { return CallSystemsOf(self, DTMFSYS_RECSET); }

// PTT ID decode, radio-check encode, or call decode or encode.
bool DialsIds(Am_Constraint_Context& cc, Am_Object& self)
{
    // All three capabilities are evaluated before they are combined, so short-circuiting cannot
    // leave one of them unread through cc.
    const bool pttId = bPttIdDecCapApplicable(cc, self).AsBool();
    const bool check = bRadCheckEncCapApplicable(cc, self).AsBool();
    const bool calls = bCallCapApplicable(cc, self).AsBool();
    return pttId || check || calls;
}

// Wraps a body in a captureless lambda and names the formula after its variable. The variadic
// parameter lets a body hold commas outside parentheses, which would otherwise split the macro
// argument.
#define DTMF_CALL_FORMULA(name, ...)                                                                              \
    Am_Formula name([]([[maybe_unused]] Am_Constraint_Context& cc, Am_Object& self) -> Am_Value __VA_ARGS__, #name)

} // namespace

DTMF_CALL_FORMULA(bDtmfCallIdApplicable, { return DialsIds(cc, self); });

// A call name needs a display as well as one of the functions that use IDs.
DTMF_CALL_FORMULA(bDtmfCallAliasApplicable, {
    const bool display = bDispApplicable(cc, self).AsBool();
    const bool ids = DialsIds(cc, self);
    return display && ids;
});

// A call can point to a system only if there is at least one and the radio can encode calls. With
// DTMF, a display, encoding and one system the result is true; with no systems, or an invalid set
// counted as 0, it is false whatever the capabilities.
DTMF_CALL_FORMULA(bDtmfSysApplicable, {
    const bool dtmf = bDtmfCapApplicable(cc, self).AsBool();
    const bool display = bDispApplicable(cc, self).AsBool();
    const bool pttId = bPttIdDecCapApplicable(cc, self).AsBool();
    const bool radCall = bRadCallCapApplicable(cc, self).AsBool();
    const CDbRecSet systems = SystemsOf(self);
    const int count = systems.Valid() ? systems.GetNumberOfRecords(cc) : 0;
    const bool encode = bRadCallEncCapApplicable(cc, self).AsBool();
    return dtmf && (display || pttId || radCall) && count >= 1 && encode;
});

void RegisterDtmfCallSlotKeys(int, int)
{
    RegisterDtmfStrings();
    Am_Register_Slot_Key(DTMFCALL_RECSET, MakeSlotKeyName(IDS_DTMFCALL, 0));
    Am_Register_Slot_Key(DTMFCALL_NAME, MakeSlotKeyName(IDS_DTMFCALL, 9103));
    Am_Register_Slot_Key(DTMFCALL_CALL_ID, MakeSlotKeyName(9099, 0));
    // These names combine the call title with the field's own text number; the call ID above uses
    // its text alone.
    const std::pair<Am_Slot_Key, int> names[] = {
        {DTMFCALL_SYS_PTR, 9098},      {DTMFCALL_BASE_PER_ALIAS, 9182}, {DTMFCALL_BASE_PER, 9089},
        {DTMFCALL_STRIP_EKTO_NEMRA, 9112}, {DTMFCALL_WAIT_ACK, 9111}, {DTMFCALL_BASE_PER_ALL, 9686},
        {DTMFCALL_CUR_RVT_PER_SLOT, 9625}, {DTMFCALL_CUR_PER_SLOT, 9628},
    };
    for (const auto& [key, id] : names)
        Am_Register_Slot_Key(key, MakeSlotKeyName(IDS_DTMFCALL, id));
    Am_Register_Slot_Key(DTMFCALL_BASE_PER_INDEX, "Вызов DTMF-Указатель перс. только БП");
}

Am_Object DefineDtmfCallDb()
{
    RegisterDtmfStrings();
    Am_Object call = qelValueHolder.Create("Прототип вызова DTMF");
    // The limit of 14 equals the characters that the block entry reserves for field 9103, so a
    // longer limit would need a new layout too.
    call.Add_Part(DTMFCALL_NAME,
                  qelStringObj.Create().Set(SLOT_VALUE, Am_Value("--------------")).Set(SLOT_MAX_LENGTH, 14));
    Am_Object id = qelStringObj.Create().Set(SLOT_VALUE, Am_Value("12345678"));
    // The formula sits on the ID field itself and reads that field's own value, so it is installed
    // on the part and not on the call.
    InstallFormula(id, SLOT_VALID, bIdValid, true);
    id.Set(SLOT_MAX_LENGTH, 8);
    call.Add_Part(DTMFCALL_CALL_ID, id);
    AddCallBasePerFields(call, kDtmfCallFamily);
    call.Add_Part(DTMFCALL_WAIT_ACK, qelBoolObj.Create().Set(SLOT_VALUE, false));
    call.Add_Part(DTMFCALL_STRIP_EKTO_NEMRA, qelBoolObj.Create().Set(SLOT_VALUE, false));
    call.Add_Part(DTMFCALL_BASE_PER_INDEX, qelIntObj.Create().Set(SLOT_VALUE, 0));
    // The code the codeplug stores for the base personality shown.
    dbNoteDerivedFrom(call.Get_Object(DTMFCALL_BASE_PER_INDEX), {DTMFCALL_BASE_PER});

    const CDbRecSet calls = CDbRecSet::Make(1, 30, call);
    // Only the first element has to spell std::pair; the others take their type from it. The ids
    // are those of the record dialog in DtmfPageControls. The system pointer is not in this list
    // and gets its control in SetupDtmfCallConstraints.
    for (const auto& [field, control] : {std::pair{DTMFCALL_NAME, 5000u}, {DTMFCALL_CALL_ID, 5146u},
                                         {DTMFCALL_BASE_PER_ALIAS, 5139u}, {DTMFCALL_BASE_PER, 5140u}})
        udSetCtrlRepSlot(call, field, ID_FUNC_DTMFCALL, control, IDD_DTMFCALL_REC);
    return calls;
}

void SetupDtmfCallConstraints()
{
    const CDbRecSet calls(DbPart(DTMFCALL_RECSET));
    if (!calls.Valid())
        return;
    // The edit scope lasts until the function returns, so it spans every installation below.
    Am_Edit_Scope scope;
    const Am_Object proto = calls.GetPrototype();
    SetupCallBasePerConstraints(calls, kDtmfCallFamily,
                                {makeDtmfRvtPerIndexList, getDtmfCurPerIndex, getDtmfCurRvtPerIndex,
                                 bRadCallEncCapApplicable, bRadCallEncCapApplicable});
    // Links calls to the system records before the pointer field receives its formula and its
    // control id further down.
    AddRecordToRecordRefByKey(calls, DTMFSYS_RECSET, DTMFCALL_SYS_PTR, 1);
    InstallFormula(proto.Get_Part(DTMFCALL_CALL_ID), SLOT_APPLICABLE, bDtmfCallIdApplicable);
    InstallFormula(proto.Get_Part(DTMFCALL_NAME), SLOT_APPLICABLE, bDtmfCallAliasApplicable);
    InstallFormula(proto.Get_Part(DTMFCALL_SYS_PTR), SLOT_APPLICABLE, bDtmfSysApplicable, true);
    InstallFormula(proto.Get_Part(DTMFCALL_STRIP_EKTO_NEMRA), SLOT_APPLICABLE, bRadCallEncCapApplicable);
    udSetCtrlRepSlot(proto, DTMFCALL_SYS_PTR, ID_FUNC_DTMFCALL, 2374, IDD_DTMFCALL_REC);
    SetFormulaOnRecSetField(calls, proto, DTMFCALL_NAME, SLOT_VALUE, getDTMFCallAliasRecName);
    SetFormulaOnRecSetField(calls, proto, DTMFCALL_NAME, SLOT_VALID, bPersAliasValid);
}

// TransferDtmfCallBlock calls this when packing, before it reads any record.
void PrepareDtmfCallForPack() { PrepareCallBasePerForPack(kDtmfCallFamily); }

void FixupDtmfCallsAfterLoad() { FixupCallBasePerAfterLoad(kDtmfCallFamily, DtmfString(IDS_DTMFCALL)); }
