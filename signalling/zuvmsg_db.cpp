// Zuv messages and statuses: the two record sets 7315 and 7330, their
// slot-key names and texts, and the formulas, references and list
// synchronisations installed in the constraint phase.
#include "signalling/zuvmsg.h"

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

#include <iterator>
#include <string>

namespace {

// Builds two parallel record sets from one body of code, with a key table passed by reference
// choosing the twin. Work falls into three phases: slot keys get their names, a prototype with its
// fields and starting values becomes a record set, and then formulas and references are installed
// on that set. The last phase looks the set up again through its key, so it does nothing until the
// set exists. Which twin is meant is decided by the address of the key table, and two model
// capabilities decide which names, control ties and group fields are set up.
constexpr Am_Slot_Key kZuvSysSet = 6501;
constexpr Am_Slot_Key kLtrPerSet = 5100;
constexpr Am_Slot_Key kLtrGroupSet = 5133;
const char* const kNewRecordText = "--------------";   // 14 hyphens

// 9103 and 9285 carry the same text under two ids: 9103 goes into the slot-key name of the text
// field, while the dialog's control table refers to 9285.
const win::StringEntry kStrings[] = {
    {IDS_ZUVMSG, "Сообщение Zuv"},
    {IDS_ZUVSTATUS, "Статус Zuv"},
    {9103, "Имя (Псевдоним)"},
    {9285, "Имя (Псевдоним)"},
    {9086, "Указатель системы Zuv"},
    {9182, "Псевдоним баз. персональности"},
    {9089, "Базовая персональность"},
    {9112, "Убрать Ekto / Nemra"},
    {9111, "Ожидание подтверждения"},
    {9088, "Тон идентификации имени"},
    {9686, "Указатель баз. перс. без фильтрации "},
    {9625, "Указатель текущ. баз. персональности"},
    {9628, "Указатель текущ. конв. персональности"},
    {2735, "Тип базовой группы"},
    {2712, "Базовая группа"},
};

// The field texts of the slot-key names. Keys of the message set; the status
// keys are taken through the twin's key table.
struct NamedKey {
    // A pointer to member lets one table serve both twins: keys.*k.key reads the actual key from
    // whichever key table is passed in.
    Am_Slot_Key ZuvMsgKeys::*key;
    UINT textId;   // 0: the whole name of the twin (hidden indexes)
};

// In the order of the registration: text, system, alias, base personality,
// group, type, the two hidden indexes, then the rest.
const NamedKey kNamedKeys[] = {
    {&ZuvMsgKeys::text, 9103},       {&ZuvMsgKeys::sysPtr, 9086},     {&ZuvMsgKeys::alias, 9182},
    {&ZuvMsgKeys::basePer, 9089},    {&ZuvMsgKeys::group, 2712},      {&ZuvMsgKeys::type, 2735},
    {&ZuvMsgKeys::perIndex, 0},      {&ZuvMsgKeys::grpIndex, 0},      {&ZuvMsgKeys::ekto, 9112},
    {&ZuvMsgKeys::ack, 9111},        {&ZuvMsgKeys::tone, 9088},       {&ZuvMsgKeys::all, 9686},
    {&ZuvMsgKeys::curRvtSlot, 9625}, {&ZuvMsgKeys::curPerSlot, 9628},
};

// The controls of the record dialog that show the fields (kept in the
// control-representation slots of the fields).
struct CtrlTie {
    Am_Slot_Key ZuvMsgKeys::*key;
    UINT msgControl;
    UINT statusControl;   // 0: the status has no such field
};
// Only fields that DefineDb itself adds belong here, because these ties are made as soon as the
// prototype has been filled.
const CtrlTie kDefineTies[] = {
    {&ZuvMsgKeys::text, 2392, 2400},
    {&ZuvMsgKeys::alias, 2394, 2402},
    {&ZuvMsgKeys::basePer, 2395, 2403},
    {&ZuvMsgKeys::tone, 2399, 0},
};
// Kept out of kDefineTies because DefineDb adds no part for the system or the group; their ties
// wait until the constraint phase has set up the references.
const CtrlTie kSysTie = {&ZuvMsgKeys::sysPtr, 2393, 2401};
const CtrlTie kGroupTie = {&ZuvMsgKeys::group, 9857, 9859};

// One formula per role, so that the constraint code can be written once for both twins.
struct TwinFormulas {
    const Am_Formula* curRvt;
    const Am_Formula* list;
    const Am_Formula* curPer;
    const Am_Formula* groupRef;
    const Am_Formula* aliasList;
    const Am_Formula* recName;
    const Am_Formula* rxOnly;
};

// The twin is recognised by address, not by content: a copy of kZuvStatusKeys would get the
// message formulas. The tables hold only the addresses of the formulas, so filling them does not
// depend on the formulas having been constructed.
const TwinFormulas& FormulasOf(const ZuvMsgKeys& keys)
{
    static const TwinFormulas msg = {&getZuvMsgCurRvtPerIndex,          &createZuvMsgRvtPerIndexList,
                                     &getZuvMsgCurPerIndex,             &maintainMsgRecSetInRvtGrpRecRef,
                                     &maintainMsgAliasList,             &getZUVMessageAliasRecName,
                                     &bCheckForRxOnlyCnvPersMsg};
    static const TwinFormulas status = {&getZuvStatusCurRvtPerIndex,      &createZuvStatusRvtPerIndexList,
                                        &getZuvStatusCurPerIndex,         &maintainStsRecSetInRvtGrpRecRef,
                                        &maintainStsAliasList,            &getZUVStatusAliasRecName,
                                        &bCheckForRxOnlyCnvPersStatus};
    return &keys == &kZuvStatusKeys ? status : msg;
}

bool MsgStatusCapable() { return CurrentModelCaps().zuvMsgStatusCapable != 0; }
bool ZuvLtrCapable() { return CurrentModelCaps().zuvLtrCapable != 0; }

// Must be given one of the two global key tables, since the control is chosen by address. A
// control of 0 is skipped: the tone ties to 2399 for messages and to nothing for statuses.
void Tie(const Am_Object& prototype, const ZuvMsgKeys& keys, const CtrlTie& tie)
{
    const UINT control = &keys == &kZuvStatusKeys ? tie.statusControl : tie.msgControl;
    if (control != 0)
        udSetCtrlRepSlot(prototype, keys.*tie.key, keys.window, control, keys.dialog);
}

CDbListInfo OneItemList(const std::string& item)
{
    Am_Value_List list;
    list.Add(Am_Value(item), Am_TAIL, false);
    return CDbListInfo::Make(list, 1);
}

// The texts are registered on every model, before the capability check, since other code uses them
// too; the slot-key names follow only on capable models.
void RegisterSlotKeys(const ZuvMsgKeys& keys)
{
    RegisterZuvMsgStrings();
    if (!MsgStatusCapable())
        return;
    Am_Register_Slot_Key(keys.set, MakeSlotKeyName(static_cast<int>(keys.nameId), 0));
    for (const NamedKey& k : kNamedKeys) {
        const Am_Slot_Key key = keys.*k.key;
        // A key of 0 means this twin lacks the field, as with the tone of the statuses, and must
        // not be registered.
        if (key == 0)
            continue;
        if (k.textId != 0)
            Am_Register_Slot_Key(key, MakeSlotKeyName(static_cast<int>(keys.nameId), static_cast<int>(k.textId)));
        else
            Am_Register_Slot_Key(key, key == keys.perIndex ? keys.perIndexName : keys.grpIndexName);
    }
}

// Leaves out the system, group and unfiltered-list fields, which are set up in the constraint
// phase. The values given here are starting values; the text and the base-personality list are
// later driven by formulas.
Am_Object DefineDb(const ZuvMsgKeys& keys)
{
    RegisterZuvMsgStrings();
    Am_Object prototype = qelValueHolder.Create(keys.prototypeName);
    prototype.Add_Part(keys.text, qelStringObj.Create()
                                      .Set(SLOT_VALUE, Am_Value(std::string(kNewRecordText)))
                                      .Set(SLOT_MAX_LENGTH, 14));
    CDbListInfo alias = OneItemList(std::string(13, ' '));
    alias.Set(SLOT_EDITABLE, false);
    prototype.Add_Part(keys.alias, alias);
    prototype.Add_Part(keys.basePer, OneItemList(DeclaredNone(keys.basePer)));
    prototype.Add_Part(keys.type, qelIntObj.Create().Set(SLOT_VALUE, 0));
    prototype.Add_Part(keys.perIndex, qelIntObj.Create().Set(SLOT_VALUE, 1));
    prototype.Add_Part(keys.grpIndex, qelIntObj.Create().Set(SLOT_VALUE, 1));
    // The codes the codeplug stores for the base personality and group shown.
    for (Am_Slot_Key key : {keys.type, keys.perIndex, keys.grpIndex})
        dbNoteDerivedFrom(prototype.Get_Object(key), {keys.basePer, keys.group});
    prototype.Add_Part(keys.ack, qelBoolObj.Create().Set(SLOT_VALUE, true));
    prototype.Add_Part(keys.ekto, qelBoolObj.Create().Set(SLOT_VALUE, false));
    // Adding the part unconditionally would create a field under key 0 for the statuses.
    if (keys.tone != 0)
        prototype.Add_Part(keys.tone, MakeAlertToneListInfo(1));
    const CDbRecSet set = CDbRecSet::Make(1, kZuvMsgMaxRecords, prototype);
    if (MsgStatusCapable())
        for (const CtrlTie& tie : kDefineTies)
            Tie(prototype, keys, tie);
    return set;
}

// Called only on models with Zuv on LTR. The alias formula tolerates a missing group by using
// index 0. Once a group is chosen, the alias list starts with a blank entry, so group 3 selects
// alias entry 4.
void SetupGroupConstraints(const ZuvMsgKeys& keys, const CDbRecSet& set)
{
    const TwinFormulas& f = FormulasOf(keys);
    const Am_Object prototype = set.GetPrototype();
    SetFormulaOnRecSetField(set, prototype, keys.alias, SLOT_MAINTAIN, *f.aliasList);
    AddRecordToRecordRef(set, kLtrGroupSet, keys.group, 1, true, kLtrPerSet);
    SetSlotInProtoAndRecords(set, keys.group, SLOT_RECSET_LEVEL, Am_Value(2));
    if (MsgStatusCapable())
        Tie(prototype, keys, kGroupTie);
    SetFormulaOnRecSetField(set, prototype, keys.group, SLOT_MAINTAIN_REC_REF_RECSET, *f.groupRef);
}

void SetupConstraints(const ZuvMsgKeys& keys)
{
    // The set is missing when it was never defined for this model, and then there is nothing to
    // constrain.
    const CDbRecSet set = ZuvMsgRecSet(keys);
    if (!set.Valid())
        return;
    // Stays open until the function returns, so all the installations below happen inside one edit
    // scope.
    Am_Edit_Scope scope;
    const TwinFormulas& f = FormulasOf(keys);
    // Has to come before the formulas on keys.all, because DefineDb adds no part under that key.
    AddRvtPerListSyncInRecords(set, keys.all);
    AddRecordToRecordRefByKey(set, kZuvSysSet, keys.sysPtr, 1);
    const Am_Object prototype = set.GetPrototype();
    auto field = [&](Am_Slot_Key key) { return prototype.Get_Object(key); };
    InstallFormula(field(keys.sysPtr), SLOT_APPLICABLE, bZuvSysApplicable, true);
    if (MsgStatusCapable())
        Tie(prototype, keys, kSysTie);
    InstallFormula(field(keys.all), keys.curRvtSlot, *f.curRvt);
    if (MsgStatusCapable()) {
        InstallFormula(field(keys.basePer), SLOT_CHOICE_LIST, *f.list);
        InstallFormula(field(keys.basePer), keys.curPerSlot, *f.curPer);
    }
    InstallSharedCnvPerAliasLists();
    InstallFormula(field(keys.alias), SLOT_CHOICE_LIST, makeRvtPerAlsListAlt);
    // Records that already exist get the two index formulas on their own fields as well. Record
    // numbers start at 1, so the count itself is included.
    for (int r = 1; r <= set.GetNumberOfRecords(); ++r) {
        const Am_Object record = set.GetRecord(r);
        InstallFormula(record.Get_Object(keys.basePer), keys.curPerSlot, *f.curPer);
        InstallFormula(record.Get_Object(keys.all), keys.curRvtSlot, *f.curRvt);
    }
    if (ZuvLtrCapable())
        SetupGroupConstraints(keys, set);
    // The formula walks all records of the set, whichever field it runs for, and clears the base
    // personality and alias of those on a receive-only conventional personality.
    SetFormulaOnRecSetField(set, prototype, keys.basePer, SLOT_MAINTAIN, *f.rxOnly);
    // Replaces the hyphens from DefineDb with a text generated from the record number, which holds
    // until the user types another.
    SetFormulaOnRecSetField(set, prototype, keys.text, SLOT_VALUE, *f.recName);
    SetFormulaOnRecSetField(set, prototype, keys.text, SLOT_VALID, bPersAliasValid);
}

} // namespace

// Filled by position, so the order must match the members of ZuvMsgKeys; swapping two numbers
// still compiles but binds fields to the wrong keys.
const ZuvMsgKeys kZuvMsgKeys = {
    7315, 7316, ZUVMSG_SYS, 7318, ZUVMSG_BASE_PER, 7320, 7321, 7322, ZUVMSG_BASE_PER_ALL, 7324, 7325,
    ZUVMSG_PER_TYPE, ZUVMSG_GRP_INDEX, ZUVMSG_BASE_GRP, ZUVMSG_PER_INDEX, IDS_ZUVMSG,
    "Прототип сообщ. Zuv", "Сообщ. Zuv-Указатель перс. только БП", "Сообщ. Zuv-Указатель группы только БП",
    "Zuv Msg %d ", "Ошибка преобразования упаковки сообщения Zuv: нераспознаваемый тип персональности", 33901, 3002,
    19, 5,
};

// The 0 in eighth place, where the messages have 7322, is the tone key. It makes RegisterSlotKeys
// skip the name and DefineDb skip the part.
const ZuvMsgKeys kZuvStatusKeys = {
    7330, 7331, ZUVSTATUS_SYS, 7333, ZUVSTATUS_BASE_PER, 7335, 7336, 0, ZUVSTATUS_BASE_PER_ALL, 7338, 7339,
    ZUVSTATUS_PER_TYPE, ZUVSTATUS_GRP_INDEX, ZUVSTATUS_BASE_GRP, ZUVSTATUS_PER_INDEX, IDS_ZUVSTATUS,
    "Прототип статуса Zuv", "Статус Zuv-Указатель перс. только БП", "Статус Zuv-Указатель группы только БП",
    "Zuv Status %d", "Ошибка преобразования упаковки статуса Zuv: нераспознаваемый тип персональности", 33902, 3003,
    18, 4,
};

// Reached from both the naming and the defining phase for either twin, so neither phase relies on
// the other having run first.
void RegisterZuvMsgStrings() { win::RegisterStrings(kStrings, std::size(kStrings)); }

// Looks the set up afresh on each call; the result can be invalid, so callers test Valid() before
// using it.
CDbRecSet ZuvMsgRecSet(const ZuvMsgKeys& keys) { return CDbRecSet(DbPart(keys.set)); }

void RegisterZuvMsgSlotKeys(int, int) { RegisterSlotKeys(kZuvMsgKeys); }
void RegisterZuvStatusSlotKeys(int, int) { RegisterSlotKeys(kZuvStatusKeys); }
Am_Object DefineZuvMsgDb() { return DefineDb(kZuvMsgKeys); }
Am_Object DefineZuvStatusDb() { return DefineDb(kZuvStatusKeys); }
void SetupZuvMsgConstraints() { SetupConstraints(kZuvMsgKeys); }
void SetupZuvStatusConstraints() { SetupConstraints(kZuvStatusKeys); }
