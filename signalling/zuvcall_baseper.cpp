// The base personality of the Zuv calls: the formulas that keep the
// displayed choice (6105), the alias beside it (6104), the JX group (6106) and
// the lists that mirror the personality record sets (6118, 6120, 6107) in
// step, and the two set-ups, chosen once by the model: with Zuv on LTR
// conventional and JX personalities and a group; otherwise the conventional
// personalities that transmit, and never a group.
#include "signalling/signalling.h"
#include "signalling/zuvcall_db.h"

#include "common/cap_formulas.h"
#include "common/db_assembly.h"
#include "common/doc_state.h"
#include "common/formula_install.h"
#include "common/per_ref.h"
#include "identity/model_caps.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr Am_Slot_Key kCnvPerSet = 4200;
constexpr Am_Slot_Key kCnvPerRxOnly = 4201;
constexpr Am_Slot_Key kCnvPerAlias = 4207;
constexpr Am_Slot_Key kJxPerSet = 5100;
constexpr Am_Slot_Key kJxGroupSet = 5133;
constexpr Am_Slot_Key kJxGroupAlias = 5134;
constexpr Am_Slot_Key kMdfPart = 4300;
constexpr Am_Slot_Key kMdfJx = 4303;

const char* const kNoneItem = "Нет";

bool SlotTrue(const Am_Value& v) { return !v.Valid() || v.AsBool(); }
bool IsValid(Am_Constraint_Context& cc, const Am_Object& field)
{
    return field.Valid() && SlotTrue(field.Get(cc, SLOT_VALID));
}
bool Settled(Am_Constraint_Context& cc, const Am_Object& field)
{
    return IsValid(cc, field) && SlotTrue(field.Get(cc, SLOT_APPLICABLE));
}

CDbRecSet CnvPersonalities() { return CDbRecSet(DbPart(kCnvPerSet)); }
CDbRecSet ZuvCalls() { return CDbRecSet(DbPart(ZUVCALL_RECSET)); }
bool JxCapable(Am_Constraint_Context& cc)
{
    const Am_Object mdf = DbPart(kMdfPart);
    return mdf.Valid() && mdf.Get_Object(kMdfJx).Get(cc, SLOT_VALUE).AsBool();
}

// A call that names a conventional personality now receive only loses its
// base personality and alias. Every call has the formula that calls this on
// its own base personality (self), so each call looks after itself only; the
// prototype's field, in no call, changes nothing.
void DropReceiveOnlyChoice(Am_Constraint_Context& cc, const Am_Object& self, bool tracked)
{
    const CDbRecSet personalities = CnvPersonalities();
    if (personalities.Valid())
        personalities.GetNumberOfRecords(cc);
    const CDbRecSet calls = ZuvCalls();
    if (!calls.Valid())
        return;
    if (tracked)
        calls.GetNumberOfRecords(cc);
    const Am_Object call = self.Get_Owner();
    if (calls.GetRecordNumber(call) == 0)
        return;
    const Am_Object display = call.Get_Object(ZUVCALL_BASE_PER);
    const Am_Object personality = ShownRecord(display);
    if (!personality.Valid() || personalities.GetRecordNumber(personality) == 0)
        return;
    const Am_Object rxOnly = personality.Get_Object(kCnvPerRxOnly);
    if (!rxOnly.Get(cc, SLOT_VALUE).AsBool())
        return;
    display.Set(SLOT_LIST_INDEX, 0);
    if (const Am_Object alias = call.Get_Object(ZUVCALL_BASE_PER_ALIAS); alias.Valid())
        alias.Set(SLOT_LIST_INDEX, 0);
}

// Selects index i of a list when it is one of its choices, else its first.
void SelectOrFirst(const CDbListInfo& list, int i)
{
    if (!list.SetIndex(i))
        list.SetIndex(1);
}

// A mirror selects the personality the choice names when it is of its set,
// "Нет" when the choice names anything else.
Am_Value PerRecRefIndex(Am_Constraint_Context& cc, Am_Object& self)
{
    const int v = HiddenEntry(cc, self);
    const CDbListInfo list(self);
    if (list.Valid() && v > 0)
        SelectOrFirst(list, v);
    return v;
}

Am_Value_List OneItem(const char* item)
{
    Am_Value_List list;
    list.Add(Am_Value(item), Am_TAIL, false);
    return list;
}

} // namespace

// ---- Models without Zuv on LTR

// The base-personality choices: "Без базового", then the personalities that
// transmit, as the unfiltered list names them; the entry the unfiltered list
// selects is selected.
Am_Formula makeZuvRvtPerIndexList([](Am_Constraint_Context& cc, Am_Object& self) -> Am_Value {
    DropReceiveOnlyChoice(cc, self, false);
    const CDbRecSet personalities = CnvPersonalities();
    const Am_Object all = self.Get_Sibling(ZUVCALL_BASE_PER_ALL);
    const int s = all.Valid() ? all.Get(cc, SLOT_LIST_INDEX).AsInt() : 0;
    const ShownChoices choices = ShownChoicesBuilder(cc, self)
                                     .None()
                                     .Some(ZUVCALL_BASE_PER_ALL,
                                           [&](int i) {
                                               const Am_Object rxOnly =
                                                   personalities.GetRecord(cc, i).Get_Object(kCnvPerRxOnly);
                                               const bool value = rxOnly.Get(cc, SLOT_VALUE).AsBool();
                                               return Settled(cc, rxOnly) && !value;
                                           })
                                     .Done();
    NoteShownRecords(self, choices);
    // The unfiltered list's personality (the record its reference follows),
    // where the choices offer it.
    const int position = s > 1 ? EntryOfRecord(choices, ShownRecord(cc, all)) : 0;
    if (position > 0)
        self.Set(SLOT_LIST_INDEX, position);
    return Am_Value(choices.texts);
}, "makeZuvRvtPerIndexList");

// The k-th base-personality choice selects the k-th alias and its
// personality in the unfiltered list.
Am_Formula getZuvCurRvtPerIndex([](Am_Constraint_Context& cc, Am_Object& self) -> Am_Value {
    const Am_Object display = self.Get_Sibling(ZUVCALL_BASE_PER);
    const int r = display.Valid() ? display.Get(cc, SLOT_LIST_INDEX).AsInt() : 0;
    if (r <= 0)
        return r;
    if (const CDbListInfo alias(self.Get_Sibling(ZUVCALL_BASE_PER_ALIAS)); alias.Valid())
        alias.SetIndex(r);
    const CDbListInfo all(self);
    if (r == 1) {
        all.SetIndex(1);
        return r;
    }
    const Am_Object personality = ShownRecord(cc, display);
    const CDbRecSet set = RecRefOf(self).GetRecSet();
    const int number = personality.Valid() && set.Valid() ? set.GetRecordNumber(personality) : 0;
    if (number > 0)
        all.SetIndex(static_cast<int>(self.Get(SLOT_REC_REF_FIXED_ITEMS).List_Items().size()) + number);
    return r;
}, "getZuvCurRvtPerIndex");

// A call whose personality is deleted shows and saves what its declaration
// leaves, "Без базового". Any other cleared unfiltered list clears the
// choice and the alias; "Без базового" names no personality and stays.
Am_Formula getZuvCurPerIndex([](Am_Constraint_Context& cc, Am_Object& self) -> Am_Value {
    const Am_Object all = self.Get_Sibling(ZUVCALL_BASE_PER_ALL);
    const int b = all.Valid() ? all.Get(cc, SLOT_LIST_INDEX).AsInt() : 0;
    if (b == 0 && CDbListInfo(self).GetIndex() != 1) {
        if (SelectNoneForLostRecord(self))
            return b;
        CDbListInfo(self).RemoveSelection();
        if (const CDbListInfo alias(self.Get_Sibling(ZUVCALL_BASE_PER_ALIAS)); alias.Valid())
            alias.RemoveSelection();
    }
    return b;
}, "getZuvCurPerIndex");

// ---- Models with Zuv on LTR

// The mirrors select the personality the choice names ("Нет" for another kind).
Am_Formula getCnvPerRecRefIndexFromPerListObj([](Am_Constraint_Context& cc, Am_Object& self) -> Am_Value {
    return PerRecRefIndex(cc, self);
}, "getCnvPerRecRefIndexFromPerListObj");

Am_Formula getLtrPerRecRefIndexFromPerListObj([](Am_Constraint_Context& cc, Am_Object& self) -> Am_Value {
    if (!JxCapable(cc))
        return IsValid(cc, self) ? self.Get(SLOT_LIST_INDEX).AsInt() : 0;
    return PerRecRefIndex(cc, self);
}, "getLtrPerRecRefIndexFromPerListObj");

// The choices: "Без базового", the conventional and then the JX
// personalities, the present choice kept on its personality.
Am_Formula makeRevPerList([](Am_Constraint_Context& cc, Am_Object& self) -> Am_Value {
    ShownChoicesBuilder builder(cc, self);
    builder.None();
    if (CurrentModelCaps().zuvCnvCapable)
        builder.All(ZUVCALL_CNV_PER_MIRROR);
    if (JxCapable(cc))
        builder.All(ZUVCALL_LTR_PER_MIRROR);
    const ShownChoices choices = builder.Done();
    const int d = ShownReference(cc, self).Entry(choices);
    NoteShownRecords(self, choices);
    const Am_Value list(choices.texts);
    if (d > 0) {
        self.Set(SLOT_LIST_INDEX, 1);
        self.Set(SLOT_CHOICE_LIST, list);
        self.Set(SLOT_LIST_INDEX, d);
    } else if (d < 0) {
        self.Set(SLOT_CHOICE_LIST, list);
    } else {
        CDbListInfo(self).RemoveSelection();
        self.Set(SLOT_CHOICE_LIST, list);
    }
    return true;
}, "makeRevPerList");

// The alias of the base personality (or of the JX group), shown on radios
// with a display; otherwise one empty text.
Am_Formula getCallPerAlias([](Am_Constraint_Context& cc, Am_Object& self) -> Am_Value {
    const bool shown = radioHasDisplay(cc, self).AsBool();
    Am_Value_List list = OneItem("");
    self.Set(SLOT_CHOICE_LIST, Am_Value(list));
    self.Set(SLOT_LIST_INDEX, 1);
    const Am_Object display = self.Get_Sibling(ZUVCALL_BASE_PER);
    if (!shown || !IsValid(cc, display))
        return true;
    const Am_Object personality = ShownRecord(cc, display);
    const CDbRecSet cnv = CnvPersonalities();
    Am_Value alias;
    if (personality.Valid() && cnv.Valid() && cnv.GetRecordNumber(personality) > 0) {
        alias = personality.Get_Object(kCnvPerAlias).Get(cc, SLOT_VALUE);
    } else if (const Am_Object group = self.Get_Sibling(ZUVCALL_BASE_GRP); group.Valid()) {
        const int g = group.Get(cc, SLOT_LIST_INDEX).AsInt();
        const CDbRecSet groups = NamedGroups(cc, group);
        if (groups.Valid() && g >= 1 && g <= groups.GetNumberOfRecords(cc))
            alias = groups.GetRecord(cc, g).Get_Object(kJxGroupAlias).Get(cc, SLOT_VALUE);
    }
    if (!alias.Valid())
        return true;
    list.Add(alias, Am_TAIL, false);
    self.Set(SLOT_CHOICE_LIST, Am_Value(list));
    self.Set(SLOT_LIST_INDEX, CDbListInfo(self).GetIndexForValue(alias, false, true));
    return true;
}, "getCallPerAlias");

// The group applies to a JX base personality (one with groups).
Am_Formula rvtGrpApplicable([](Am_Constraint_Context& cc, Am_Object& self) -> Am_Value {
    const Am_Object display = self.Get_Sibling(ZUVCALL_BASE_PER);
    if (IsValid(cc, display) && display.Get(cc, SLOT_LIST_INDEX).AsInt() > 0)
        return NamedGroups(cc, self).Valid();
    const Am_Value present = self.Get(SLOT_APPLICABLE);
    return present.Valid() ? present.AsBool() : false;
}, "rvtGrpApplicable");

// Points the group reference into the groups of the chosen JX personality;
// a group chosen before stays when it is the second or a later one and the
// personality still has it. Anything else the base personality names (a
// conventional one, none, a personality deleted) leaves the group not
// applicable and unselected.
Am_Formula maintainRecSetInRvtGrpRecRef([](Am_Constraint_Context& cc, Am_Object& self) -> Am_Value {
    const int old = self.Get(SLOT_LIST_INDEX).AsInt();
    const CDbRecRefIndex ref(self);
    const CDbRecSet groups = NamedGroups(cc, self);
    if (!groups.Valid()) {
        if (ref.Valid())
            ref.SetIndex(0);
        self.Set(SLOT_APPLICABLE, false);
        return true;
    }
    // The group set's edits run this again; the group chosen follows its
    // identity through them.
    groups.GetNumberOfRecords(cc);
    FollowGroupReference(self, groups, old);
    self.Set(SLOT_APPLICABLE, true);
    return true;
}, "maintainRecSetInRvtGrpRecRef");

// A conventional personality that becomes receive only is taken from every
// call that named it.
Am_Formula bCheckForRxOnlyCnvPersCall([](Am_Constraint_Context& cc, Am_Object& self) -> Am_Value {
    self.Get(cc, SLOT_LIST_INDEX);
    const CDbRecSet calls = ZuvCalls();
    if (calls.Valid())
        calls.Get(cc, SLOT_RECORD_PROTOTYPE);
    DropReceiveOnlyChoice(cc, self, true);
    return true;
}, "bCheckForRxOnlyCnvPersCall");

// ---- Set-ups

void SetupZuvCallLtrRecRefs()
{
    const CDbRecSet calls = ZuvCalls();
    if (CurrentModelCaps().zuvCnvCapable) {
        AddListRecRefSyncInRecords(calls, "Конвенциональн-%d", kNoneItem, kCnvPerSet, ZUVCALL_CNV_PER_MIRROR, true,
                                   1, 1, false, 0);
        SetSlotInProtoAndRecords(calls, ZUVCALL_CNV_PER_MIRROR, SLOT_RECSET_LEVEL, Am_Value(1));
    }
    AddListRecRefSyncInRecords(calls, "Транкинг JX-%d", kNoneItem, kJxPerSet, ZUVCALL_LTR_PER_MIRROR, true, 1, 1,
                               false, 0);
    SetSlotInProtoAndRecords(calls, ZUVCALL_LTR_PER_MIRROR, SLOT_RECSET_LEVEL, Am_Value(1));
    AddRecordToRecordRef(calls, kJxGroupSet, ZUVCALL_BASE_GRP, 1, true, kJxPerSet);
    SetSlotInProtoAndRecords(calls, ZUVCALL_BASE_GRP, SLOT_RECSET_LEVEL, Am_Value(1));
}

void SetupZuvCallLtrFormulas()
{
    const CDbRecSet calls = ZuvCalls();
    const Am_Object proto = calls.GetPrototype();
    SetFormulaOnRecSetField(calls, proto, ZUVCALL_BASE_PER_ALIAS, SLOT_MAINTAIN, getCallPerAlias);
    SetFormulaOnRecSetField(calls, proto, ZUVCALL_BASE_PER, SLOT_MAINTAIN, makeRevPerList);
    SetFormulaOnRecSetField(calls, proto, ZUVCALL_LTR_PER_MIRROR, SLOT_REC_REF_SOURCE,
                            getLtrPerRecRefIndexFromPerListObj);
    SetFormulaOnRecSetField(calls, proto, ZUVCALL_CNV_PER_MIRROR, SLOT_REC_REF_SOURCE,
                            getCnvPerRecRefIndexFromPerListObj);
    SetFormulaOnRecSetField(calls, proto, ZUVCALL_BASE_GRP, SLOT_APPLICABLE, rvtGrpApplicable);
    SetFormulaOnRecSetField(calls, proto, ZUVCALL_BASE_GRP, SLOT_MAINTAIN_REC_REF_RECSET,
                            maintainRecSetInRvtGrpRecRef);
    SetFormulaOnRecSetField(calls, proto, ZUVCALL_BASE_PER_ALIAS, SLOT_APPLICABLE, bRadCallEncCapOrDisplayApplicable);
    SetFormulaOnRecSetField(calls, proto, ZUVCALL_BASE_PER, SLOT_APPLICABLE, bRadCallEncCapApplicable);
    SetFormulaOnRecSetField(calls, proto, ZUVCALL_BASE_PER, SLOT_MAINTAIN_RANGE_VALUE, bCheckForRxOnlyCnvPersCall);
}

void SetupZuvCallBasePersConstraints()
{
    const CDbRecSet calls = ZuvCalls();
    if (!calls.Valid())
        return;
    if (CurrentModelCaps().zuvLtrCapable) {
        SetupZuvCallLtrRecRefs();
        SetupZuvCallLtrFormulas();
        return;
    }
    const Am_Object proto = calls.GetPrototype();
    SetFormulaOnRecSetField(calls, proto, ZUVCALL_BASE_GRP, SLOT_APPLICABLE, bAlwaysFalse);
    SetFormulaOnRecSetField(calls, proto, ZUVCALL_BASE_PER_ALIAS, SLOT_APPLICABLE, bRadCallEncCapApplicable);
    InstallSharedCnvPerAliasLists();
    InstallFormula(proto.Get_Object(ZUVCALL_BASE_PER_ALIAS), SLOT_CHOICE_LIST, makeRvtPerAlsList);
    InstallFormula(proto.Get_Object(ZUVCALL_BASE_PER_ALL), ZUVCALL_CUR_RVT_PER_SLOT, getZuvCurRvtPerIndex);
    InstallFormula(proto.Get_Object(ZUVCALL_BASE_PER), SLOT_APPLICABLE, bRadCallEncCapApplicable, true);
    // The choices are computed on every model: one that cannot encode calls
    // at set-up time may be given the capability in its model properties.
    InstallFormula(proto.Get_Object(ZUVCALL_BASE_PER), SLOT_CHOICE_LIST, makeZuvRvtPerIndexList);
    InstallFormula(proto.Get_Object(ZUVCALL_BASE_PER), ZUVCALL_CUR_PER_SLOT, getZuvCurPerIndex);
    const int n = calls.GetNumberOfRecords();
    for (int r = 1; r <= n; ++r) {
        const Am_Object call = calls.GetRecord(r);
        InstallFormula(call.Get_Object(ZUVCALL_BASE_PER), ZUVCALL_CUR_PER_SLOT, getZuvCurPerIndex);
        InstallFormula(call.Get_Object(ZUVCALL_BASE_PER_ALL), ZUVCALL_CUR_RVT_PER_SLOT, getZuvCurRvtPerIndex);
    }
}
