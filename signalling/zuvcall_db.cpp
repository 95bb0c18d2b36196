// The Zuv calls: the record set ZUVCALL_RECSET (6101), its slot-key names and
// texts, the references and formulas of the constraint phase and the ties of
// fields to the controls of window 33882.
#include "signalling/zuvcall_db.h"

#include "common/cap_formulas.h"
#include "common/db_assembly.h"
#include "common/doc_state.h"
#include "common/formula_install.h"
#include "common/per_ref.h"
#include "identity/model_caps.h"
#include "platform/db/db_user_set.h"
#include "platform/ud/ud_xchg.h"
#include "platform/win/resources.h"
#include "signalling/signalling.h"
#include "signalling/zuvcall_windows.h"
#include "signalling/zuvsys_db.h"

#include <iterator>
#include <utility>

namespace {

// Record set read only at the end of SetupZuvCallConstraints, where its size decides whether more
// calls may be added.
constexpr Am_Slot_Key kCallListPart = 6001;
// Fourteen characters, the full length of the name field here and in the codeplug entry.
const char* const kNewCallName = "--------------";

// The field texts, also the codeplug field keys of block (4,1), and the
// page names of the window.
const win::StringEntry kStrings[] = {
    {IDS_ZUVCALL, "Вызов Zuv"},
    {9103, "Имя (Псевдоним)"},
    {9086, "Указатель системы Zuv"},
    {9182, "Псевдоним баз. персональности"},
    {9089, "Базовая персональность"},
    {2712, "Базовая группа"},
    {9112, "Убрать Ekto / Nemra"},
    {9111, "Ожидание подтверждения"},
    {9088, "Тон идентификации имени"},
    {9110, "Тип ID"},
    {9173, "Индивидуальный ID"},
    {9174, "ID парка"},
    {9175, "ID группы"},
    {9686, "Указатель баз. перс. без фильтрации "},
    {9625, "Указатель текущ. баз. персональности"},
    {9628, "Указатель текущ. конв. персональности"},
    {2781, "Тип дист. мониторинга"},
    {2782, "Множитель приема дист. мониторинга"},
    {2783, "Множитель передачи дист. мониторинга"},
    {2784, "Глоб. умножитель дист. мониторинга"},
    {2735, "Тип базовой группы"},
    {9176, "ID вызова Zuv"},
    {9178, "Базов."},
    {9179, "ID"},
    {2795, "Дистанционный мониторинг"},
};

// Slot-key names in registration order: a field text, or a whole name.
struct KeyName {
    Am_Slot_Key key;
    // Used only when literal is null; rows with a whole name leave it 0.
    int textId;
    const char* literal;
};
const KeyName kKeyNames[] = {
    {ZUVCALL_NAME, 9103, nullptr},
    {ZUVCALL_SYS, 9086, nullptr},
    {ZUVCALL_BASE_PER_ALIAS, 9182, nullptr},
    {ZUVCALL_BASE_PER, 9089, nullptr},
    {ZUVCALL_BASE_GRP, 2712, nullptr},
    {ZUVCALL_GRP_INDEX, 0, "Вызов Zuv-Указатель группы только БП"},
    {ZUVCALL_PER_INDEX, 0, "Вызов Zuv-Указатель перс. только БП"},
    {ZUVCALL_PER_TYPE, 0, "Вызов Zuv-Баз.тип только БП"},
    {ZUVCALL_LTR_PER_MIRROR, 0, "Вызов Zuv-Только перс. LTR"},
    {ZUVCALL_STRIP_EKTO_NEMRA, 9112, nullptr},
    {ZUVCALL_ACK, 9111, nullptr},
    {ZUVCALL_TONE, 9088, nullptr},
    {ZUVCALL_CNV_PER_MIRROR, 0, "Вызов Zuv-Только конв. перс."},
    {ZUVCALL_ID_TYPE, 9110, nullptr},
    {ZUVCALL_INDIV_ID, 9173, nullptr},
    {ZUVCALL_FLEET_ID, 9174, nullptr},
    {ZUVCALL_GROUP_ID, 9175, nullptr},
    {ZUVCALL_BASE_PER_ALL, 9686, nullptr},
    {ZUVCALL_CUR_RVT_PER_SLOT, 9625, nullptr},
    {ZUVCALL_CUR_PER_SLOT, 9628, nullptr},
    {ZUVCALL_REM_MON_TYPE, 2781, nullptr},
    {ZUVCALL_REM_MON_RX_MULT, 2782, nullptr},
    {ZUVCALL_REM_MON_TX_MULT, 2783, nullptr},
    {ZUVCALL_REM_MON_GLOBAL, 2784, nullptr},
};

// The index counts from 1, so 0 would mean nothing chosen. Items keep the order given, and the
// codeplug conversions work from the position, not the text: reordering a list changes what stored
// codes mean.
CDbListInfo List(std::initializer_list<const char*> items, int index)
{
    Am_Value_List list;
    for (const char* item : items)
        list.Add(Am_Value(item), Am_TAIL, false);
    return CDbListInfo::Make(list, index, nullptr);
}
// Sets a length limit but no numeric bounds; the validity formulas installed in DefineZuvCallDb
// judge the value.
Am_Object Long(long value, int maxLength)
{
    return qelLongObj.Create().Set(SLOT_VALUE, value).Set(SLOT_MAX_LENGTH, maxLength);
}

// The individual IDs an individual call holds: from E000 the codeplug
// holds a group or fleet call (and FFFF a call to all), so a typed ID past
// DFFF is refused with the range. An ID of 0 is held, and reads invalid
// (bIndivIdValid).
Am_Object IndividualIdRange()
{
    // The upper bound matches what UnpackZuvCallId leaves as an individual ID. A stored E234 loads
    // as the default 1111 with fleet 2 and group 34, and FFFF loads all three defaults. F000 to
    // FFFE come through as read, past this range, and a radio write refuses them while the
    // individual ID applies.
    CDbRange range = CDbRange::Make(Am_Value(0L), Am_Value(kZuvCallIndivIdMax), Am_Value(kZuvCallDefaultIndivId),
                                    Am_Value(1L), 0, 0, nullptr);
    // Four hexadecimal digits, enough for DFFF.
    range.Set(SLOT_MAX_LENGTH, 4);
    return range;
}

struct CtrlTie {
    Am_Slot_Key field;
    UINT control;
    UINT dialog;
};
// Tied on every model. The base group is not listed because its control depends on the model;
// SetZuvCallCtrlRepSlots adds it.
const CtrlTie kTies[] = {
    {ZUVCALL_NAME, 9782, IDD_ZUVCALL_BASIC},      {ZUVCALL_BASE_PER_ALIAS, 9817, IDD_ZUVCALL_BASIC},
    {ZUVCALL_BASE_PER, 9816, IDD_ZUVCALL_BASIC},  {ZUVCALL_TONE, 9723, IDD_ZUVCALL_BASIC},
    {ZUVCALL_SYS, 2375, IDD_ZUVCALL_BASIC},
};
const CtrlTie kIdTies[] = {
    {ZUVCALL_ID_TYPE, 9825, IDD_ZUVCALL_ID},
    {ZUVCALL_INDIV_ID, 9828, IDD_ZUVCALL_ID},
    {ZUVCALL_FLEET_ID, 9826, IDD_ZUVCALL_ID},
    {ZUVCALL_GROUP_ID, 9837, IDD_ZUVCALL_ID},
};
// ZUVCALL_REM_MON_GLOBAL has no row here, though the block transfer still carries it.
const CtrlTie kRemMonTies[] = {
    {ZUVCALL_REM_MON_TYPE, 9663, IDD_ZUVCALL_REM_MON},
    {ZUVCALL_REM_MON_RX_MULT, 9665, IDD_ZUVCALL_REM_MON},
    {ZUVCALL_REM_MON_TX_MULT, 9669, IDD_ZUVCALL_REM_MON},
};

} // namespace

// Called by each step that loads these texts (slot keys, record set, block layout), so none of
// them relies on another having run first.
void RegisterZuvCallStrings() { win::RegisterStrings(kStrings, std::size(kStrings)); }

// The record number counts from 1, as in the record set. The text is looked up at each call, so
// the strings must be registered before.
std::string ZuvCallName(int record) { return win::LoadString(IDS_ZUVCALL) + "-" + std::to_string(record); }

void RegisterZuvCallSlotKeys(int, int)
{
    // Has to come first: the names below are built from these string IDs.
    RegisterZuvCallStrings();
    Am_Register_Slot_Key(ZUVCALL_RECSET, MakeSlotKeyName(IDS_ZUVCALL, 0));
    for (const KeyName& k : kKeyNames)
        Am_Register_Slot_Key(k.key, k.literal ? std::string(k.literal) : MakeSlotKeyName(IDS_ZUVCALL, k.textId));
}

// Builds the prototype call with its defaults and validity formulas. References and applicability
// wait for SetupZuvCallConstraints; until then a model with Zuv on LTR has no ZUVCALL_BASE_GRP
// part at all.
Am_Object DefineZuvCallDb()
{
    RegisterZuvCallStrings();
    Am_Object call = qelValueHolder.Create("Вызов Zuv");
    call.Add_Part(ZUVCALL_NAME, qelStringObj.Create().Set(SLOT_VALUE, Am_Value(kNewCallName)).Set(SLOT_MAX_LENGTH, 14));
    Am_Object alias = List({"             "}, 1);
    alias.Set(SLOT_EDITABLE, false);
    call.Add_Part(ZUVCALL_BASE_PER_ALIAS, alias);
    // The same text TextFromCodes returns for type 0 with index 255, so a call stored without a
    // base personality finds its item by comparison.
    call.Add_Part(ZUVCALL_BASE_PER, List({DeclaredNone(ZUVCALL_BASE_PER)}, 1));
    call.Add_Part(ZUVCALL_PER_TYPE, qelIntObj.Create().Set(SLOT_VALUE, 0));
    // A 0-based group, one less than the list index shown. The pack also writes 0 where the group
    // does not apply.
    call.Add_Part(ZUVCALL_GRP_INDEX, qelIntObj.Create().Set(SLOT_VALUE, 0));
    // "None" until a load or a pack sets it: a codeplug opened without block
    // (4,1) must not give its calls the first conventional personality.
    call.Add_Part(ZUVCALL_PER_INDEX, qelIntObj.Create().Set(SLOT_VALUE, kPerRefNoneIndex));
    // The codes the codeplug stores for the base personality and group shown.
    for (Am_Slot_Key key : {ZUVCALL_PER_TYPE, ZUVCALL_PER_INDEX, ZUVCALL_GRP_INDEX})
        dbNoteDerivedFrom(call.Get_Object(key), {ZUVCALL_BASE_PER, ZUVCALL_BASE_GRP});
    call.Add_Part(ZUVCALL_ACK, qelBoolObj.Create().Set(SLOT_VALUE, true));
    call.Add_Part(ZUVCALL_STRIP_EKTO_NEMRA, qelBoolObj.Create().Set(SLOT_VALUE, false));
    call.Add_Part(ZUVCALL_TONE, MakeAlertToneListInfo(1));
    // The order must match ZuvCallIdType: "Парк" is third, as ZUVCALL_FLEET is 3.
    call.Add_Part(ZUVCALL_ID_TYPE, List({"Индивид.", "Группа", "Парк", "Общий вызов"}, 1));
    call.Add_Part(ZUVCALL_INDIV_ID, IndividualIdRange());
    // One hexadecimal digit, since the codec keeps four bits for the fleet. With the defaults a
    // group call packs as E111 and a fleet call as E1FF.
    call.Add_Part(ZUVCALL_FLEET_ID, Long(kZuvCallDefaultFleetId, 1));
    call.Add_Part(ZUVCALL_GROUP_ID, Long(kZuvCallDefaultGroupId, 2));
    call.Add_Part(ZUVCALL_REM_MON_TYPE, List({"Скрытый", "Нескрытый"}, 1));
    // Index 2 selects "1", not "2". The codeplug field has two bits, so four items fill it.
    call.Add_Part(ZUVCALL_REM_MON_RX_MULT, List({"0", "1", "2", "3"}, 2));
    call.Add_Part(ZUVCALL_REM_MON_TX_MULT, List({"0", "1", "2", "3"}, 2));
    call.Add_Part(ZUVCALL_REM_MON_GLOBAL, qelBoolObj.Create().Set(SLOT_VALUE, false));
    // With Zuv on LTR the group is a reference, made by the constraint set-up.
    if (!CurrentModelCaps().zuvLtrCapable)
        call.Add_Part(ZUVCALL_BASE_GRP, List({"Нет"}, 1));

    InstallFormula(call.Get_Object(ZUVCALL_INDIV_ID), SLOT_VALID, bIndivIdValid, true);
    InstallFormula(call.Get_Object(ZUVCALL_FLEET_ID), SLOT_VALID, bFleetIdValid, true);
    InstallFormula(call.Get_Object(ZUVCALL_GROUP_ID), SLOT_VALID, bGroupIdValid, true);
    return CDbRecSet::Make(1, kZuvCallMax, call);
}

// Must run after the base personality set-up, because with Zuv on LTR the group field does not
// exist before it.
void SetZuvCallCtrlRepSlots(const Am_Object& prototype)
{
    for (const CtrlTie& t : kTies)
        udSetCtrlRepSlot(prototype, t.field, ID_FUNC_ZUVCALL, t.control, t.dialog);
    // On other models the group stays the one-item list "Нет" and gets no control here.
    if (CurrentModelCaps().zuvLtrCapable)
        udSetCtrlRepSlot(prototype, ZUVCALL_BASE_GRP, ID_FUNC_ZUVCALL, 9819, IDD_ZUVCALL_BASIC);
    for (const CtrlTie& t : kIdTies)
        udSetCtrlRepSlot(prototype, t.field, ID_FUNC_ZUVCALL, t.control, t.dialog);
    // The same test selects the 22-byte entry and the transfer of these fields.
    if (ModelIsRemoteMonitorEncCapable())
        for (const CtrlTie& t : kRemMonTies)
            udSetCtrlRepSlot(prototype, t.field, ID_FUNC_ZUVCALL, t.control, t.dialog);
}

// Completes the set made by DefineZuvCallDb: references first, then applicability, control ties
// and the name formulas. Without a valid record set it does nothing.
void SetupZuvCallConstraints()
{
    const CDbRecSet calls(DbPart(ZUVCALL_RECSET));
    if (!calls.Valid())
        return;
    Am_Edit_Scope scope;
    AddRvtPerListSyncInRecords(calls, ZUVCALL_BASE_PER_ALL);
    // The system reference is made once, on every model: a second set-up
    // would move the pointer twice on each insert or delete of a system.
    AddRecordToRecordRefByKey(calls, ZUVSYS_RECSET, ZUVCALL_SYS, 1);
    SetupZuvCallBasePersConstraints();
    const Am_Object proto = calls.GetPrototype();
    SetFormulaOnRecSetField(calls, proto, ZUVCALL_SYS, SLOT_APPLICABLE, bZuvSysApplicable);
    auto f = [&](Am_Slot_Key key) { return proto.Get_Object(key); };
    InstallFormula(f(ZUVCALL_ID_TYPE), SLOT_APPLICABLE, bCallFormatApplicable, true);
    InstallFormula(f(ZUVCALL_STRIP_EKTO_NEMRA), SLOT_APPLICABLE, bStripEktoNemraApplicable);
    InstallFormula(f(ZUVCALL_ACK), SLOT_APPLICABLE, bAckExpectedApplicable);
    // The applicability of the three IDs also decides what is packed: PackZuvCallId takes the
    // individual ID if it applies, then the group, then the fleet, and writes FFFF when none does.
    InstallFormula(f(ZUVCALL_INDIV_ID), SLOT_APPLICABLE, bIndivIdApplicable);
    InstallFormula(f(ZUVCALL_GROUP_ID), SLOT_APPLICABLE, bGrpIdApplicable);
    // A group ID is packed together with the fleet value, which is why the pack tests the group
    // before the fleet.
    InstallFormula(f(ZUVCALL_FLEET_ID), SLOT_APPLICABLE, bFleetIdApplicable);
    InstallFormula(f(ZUVCALL_TONE), SLOT_APPLICABLE, bCallDecCapApplicable, true);
    InstallFormula(f(ZUVCALL_NAME), SLOT_APPLICABLE, bCallAlsApplicable);
    InstallFormula(f(ZUVCALL_REM_MON_TYPE), SLOT_APPLICABLE, isRemMonEncEnabled, true);
    InstallFormula(f(ZUVCALL_REM_MON_RX_MULT), SLOT_APPLICABLE, isRemMonEncEnabled, true);
    InstallFormula(f(ZUVCALL_REM_MON_TX_MULT), SLOT_APPLICABLE, isRemMonEncEnabled, true);
    InstallFormula(f(ZUVCALL_REM_MON_GLOBAL), SLOT_APPLICABLE, isRemMonEncEnabled);
    SetZuvCallCtrlRepSlots(proto);
    SetFormulaOnRecSetField(calls, proto, ZUVCALL_NAME, SLOT_VALUE, getZUVCallAliasRecName);
    SetFormulaOnRecSetField(calls, proto, ZUVCALL_NAME, SLOT_VALID, bPersAliasValid);

    const CDbRecSet callList(DbPart(kCallListPart));
    // When part 6001 holds 255 records or more, the limit drops to the calls already present: with
    // 40 calls the maximum becomes 40 and none can be added. Otherwise, or if that part is not
    // valid, the limit is left as it was.
    if (callList.Valid() && callList.GetNumberOfRecords() >= kZuvCallMax) {
        calls.SetMaxRecords(calls.GetNumberOfRecords());
        calls.Set_Single_Constraint_Mode(SLOT_MAX_RECORDS, false);
    }
}
