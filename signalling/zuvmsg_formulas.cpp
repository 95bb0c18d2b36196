// The formulas of the Zuv messages and statuses: the base-personality list
// and its re-selection when personalities are inserted or deleted, the
// receive-only clearing, the alias list and base group beside the base
// personality, and the generated record text. One function per formula,
// run with the keys of either twin.
//
// Re-selection: the base personality is declared as every record reference
// is (common/formula_install.h): its list notes the record each entry names,
// conventional or JX, and a list made again stays on that record under its
// new number; a personality that is gone leaves the record on its none
// ("Без базового").
#include "signalling/zuvmsg.h"

#include "common/doc_state.h"
#include "common/formula_install.h"
#include "common/generated_name.h"
#include "common/per_ref.h"
#include "identity/model_caps.h"
#include "platform/win/msgbox.h"
#include "platform/win/resources.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr Am_Slot_Key kCnvPerSet = 4200;
constexpr Am_Slot_Key kCnvPerRxOnly = 4201;
constexpr Am_Slot_Key kCnvPerAlias = 4207;
constexpr Am_Slot_Key kLtrPerSet = 5100;
constexpr Am_Slot_Key kLtrGroupAlias = 5134;

bool ZuvLtr() { return CurrentModelCaps().zuvLtrCapable != 0; }

CDbRecSet CnvSet() { return CDbRecSet(DbPart(kCnvPerSet)); }

int Count(Am_Constraint_Context& cc, const CDbRecSet& set) { return set.Valid() ? set.GetNumberOfRecords(cc) : 0; }

bool Flag(Am_Constraint_Context& cc, const Am_Object& field, Am_Slot_Key slot)
{
    const Am_Value v = field.Get(cc, slot);
    return v.Valid() && v.AsBool();
}

// A list slot that may hold no value reads as set (valid, applicable).
bool FlagOrTrue(Am_Constraint_Context& cc, const Am_Object& field, Am_Slot_Key slot)
{
    const Am_Value v = field.Get(cc, slot);
    return !v.Valid() || v.AsBool();
}

// A conventional personality is offered when its receive-only field applies
// and is valid.
bool Offered(Am_Constraint_Context& cc, const Am_Object& personality)
{
    const Am_Object rxOnly = personality.Get_Object(kCnvPerRxOnly);
    return rxOnly.Valid() && Flag(cc, rxOnly, SLOT_APPLICABLE) && Flag(cc, rxOnly, SLOT_VALID);
}

// The number of record in set, 0 when it is not one of its records.
int NumberOf(const CDbRecSet& set, const Am_Object& record)
{
    return set.Valid() && record.Valid() ? set.GetRecordNumber(record) : 0;
}

bool IsPrototypeField(const Am_Object& self)
{
    const Am_Object owner = self.Get_Owner();
    return !owner.Valid() || !owner.Get(SLOT_RECORD_NUMBER).Valid();
}

// ---- getZuvMsgCurRvtPerIndex (self: the unfiltered list)
Am_Value CurRvtPerIndex(const ZuvMsgKeys& keys, Am_Constraint_Context& cc, Am_Object& self)
{
    const Am_Object per = self.Get_Sibling(keys.basePer);
    if (!per.Valid())
        return 0;
    const int i = per.Get(cc, SLOT_LIST_INDEX).AsInt();
    if (i > 0) {
        // On models with Zuv on LTR the alias list follows its own formula.
        if (!ZuvLtr())
            if (const CDbListInfo alias(self.Get_Sibling(keys.alias)); alias.Valid())
                alias.SetIndex(i);
        // The conventional personality the base personality names; a JX
        // personality is not in the unfiltered list: it shows none.
        const Am_Object personality = ShownRecord(cc, per);
        const int number = NumberOf(RecRefOf(self).GetRecSet(), personality);
        const int fixed = static_cast<int>(self.Get(SLOT_REC_REF_FIXED_ITEMS).List_Items().size());
        CDbListInfo(self).SetIndex(number > 0 ? fixed + number : 1);
    }
    // A load that could not show the stored personality marked the field
    // invalid: a personality chosen since makes it valid again.
    if (i > 1 && per.Get(SLOT_VALID).Valid() && !per.Get(SLOT_VALID).AsBool())
        per.Set(SLOT_VALID, true);
    return i;
}

// ---- getZuvMsgCurPerIndex (self: the base personality)
// The unfiltered list's index. The selection itself follows its personality
// through the base-personality list (below), which also handles a deleted one.
Am_Value CurPerIndex(const ZuvMsgKeys& keys, Am_Constraint_Context& cc, Am_Object& self)
{
    const Am_Object all = self.Get_Sibling(keys.all);
    return all.Valid() ? all.Get(cc, SLOT_LIST_INDEX).AsInt() : 0;
}

// ---- createZuvMsgRvtPerIndexList (self: the base personality)
// "Без базового", the conventional personalities offered, as the unfiltered
// list names them, and the JX personalities. The record stays on the
// personality it named, under its number now; "Без базового" once that
// personality is deleted.
Am_Value RvtPerIndexList(const ZuvMsgKeys& keys, Am_Constraint_Context& cc, Am_Object& self)
{
    const CDbRecSet cnv = CnvSet();
    ShownChoicesBuilder builder(cc, self);
    builder.None().Some(keys.all, [&](int k) { return Offered(cc, cnv.GetRecord(cc, k)); });
    if (ZuvLtr())
        builder.All(kLtrPerSet);
    const ShownChoices choices = builder.Done();
    const int position = IsPrototypeField(self) ? 1 : ShownReference(cc, self).Entry(choices);
    NoteShownRecords(self, choices);
    if (position >= 0 && self.Get(SLOT_LIST_INDEX).AsInt() != position)
        self.Set(SLOT_LIST_INDEX, position);
    return Am_Value(choices.texts);
}

// ---- bCheckForRxOnlyCnvPersMsg (self: the base personality)
// A record on a receive-only conventional personality loses its base
// personality and alias selections.
Am_Value CheckForRxOnly(const ZuvMsgKeys& keys, Am_Constraint_Context& cc, Am_Object& self)
{
    self.Get(cc, SLOT_LIST_INDEX);
    const CDbRecSet cnv = CnvSet();
    Count(cc, cnv);
    const CDbRecSet set = ZuvMsgRecSet(keys);
    const int n = set.Valid() ? set.GetNumberOfRecords(cc) : 0;
    for (int r = 1; r <= n; ++r) {
        const Am_Object record = set.GetRecord(r);
        const Am_Object per = record.Get_Object(keys.basePer);
        if (!per.Valid() || per.Get(cc, SLOT_LIST_INDEX).AsInt() <= 1)
            continue;
        const Am_Object personality = ShownRecord(per);
        if (NumberOf(cnv, personality) == 0)
            continue;
        const Am_Object rxOnly = personality.Get_Object(kCnvPerRxOnly);
        if (!rxOnly.Valid() || !Flag(cc, rxOnly, SLOT_VALUE))
            continue;
        CDbListInfo(per).RemoveSelection();
        if (const CDbListInfo alias(record.Get_Object(keys.alias)); alias.Valid())
            alias.RemoveSelection();
    }
    return true;
}

// ---- maintainMsgRecSetInRvtGrpRecRef (self: the base group)
// A JX base personality offers its groups; anything else makes the group
// not apply.
Am_Value GroupRecRef(const ZuvMsgKeys& keys, Am_Constraint_Context& cc, Am_Object& self)
{
    const Am_Object per = self.Get_Sibling(keys.basePer);
    const CDbRecSet groups = per.Valid() && FlagOrTrue(cc, per, SLOT_VALID) ? NamedGroups(cc, self) : CDbRecSet();
    if (groups.Valid()) {
        // The same personality under a new number keeps its group.
        FollowGroupReference(self, groups, 1);
        self.Set(SLOT_APPLICABLE, true);
    } else {
        self.Set(SLOT_APPLICABLE, false);
    }
    return true;
}

// ---- maintainMsgAliasList (self: the alias list; models with Zuv on LTR)
Am_Value AliasList(const ZuvMsgKeys& keys, Am_Constraint_Context& cc, Am_Object& self)
{
    if (g_bAliasConversionActive != 0)
        return true;
    const Am_Object per = self.Get_Sibling(keys.basePer);
    const Am_Object group = self.Get_Sibling(keys.group);
    const int groupIndex = group.Valid() ? group.Get(cc, SLOT_LIST_INDEX).AsInt() : 0;
    if (!per.Valid() || !FlagOrTrue(cc, per, SLOT_VALID))
        return true;
    const int index = per.Get(cc, SLOT_LIST_INDEX).AsInt();
    if (index <= 0)
        return true;
    Am_Value_List list;
    list.Add(Am_Value(std::string(" ")), Am_TAIL, false);
    const Am_Object personality = ShownRecord(cc, per);
    const CDbRecSet cnv = CnvSet();
    if (index == DeclaredNoneEntry(per, CDbListInfo(per).GetChoices())) {
        CDbListInfo(self).SetIndex(1);
    } else if (const int n = NumberOf(cnv, personality); n > 0) {
        const int nConv = Count(cc, cnv);
        int chosen = 0;
        for (int k = 1; k <= nConv; ++k) {
            const Am_Object offered = cnv.GetRecord(cc, k);
            if (!Offered(cc, offered))
                continue;
            list.Add(offered.Get_Object(kCnvPerAlias).Get(cc, SLOT_VALUE), Am_TAIL, false);
            if (k == n)
                chosen = static_cast<int>(list.Length());
        }
        self.Set(SLOT_LIST_INDEX, chosen);
        self.Set(SLOT_CHOICE_LIST, list);
    } else if (const CDbRecSet groups = NamedGroups(cc, group); groups.Valid()) {
        const int nGroups = Count(cc, groups);
        for (int g = 1; g <= nGroups; ++g)
            list.Add(groups.GetRecord(cc, g).Get_Object(kLtrGroupAlias).Get(cc, SLOT_VALUE), Am_TAIL, false);
        self.Set(SLOT_CHOICE_LIST, list);
        self.Set(SLOT_LIST_INDEX, groupIndex > 0 ? groupIndex + 1 : 0);
    }
    return true;
}

// ---- getZUVMessageAliasRecName (self: the text)
// A record's text is generated from its record number until the user types
// another one.
Am_Value AliasRecName(const ZuvMsgKeys& keys, Am_Constraint_Context& cc, Am_Object& self)
{
    return FollowGeneratedName(cc, self, keys.recordFormat);
}

#define TWIN_FORMULA(name, fn, keys)                                                                              \
    Am_Formula name([](Am_Constraint_Context& cc, Am_Object& self) -> Am_Value { return fn(keys, cc, self); },    \
                    #name)

} // namespace

TWIN_FORMULA(getZuvMsgCurRvtPerIndex, CurRvtPerIndex, kZuvMsgKeys);
TWIN_FORMULA(createZuvMsgRvtPerIndexList, RvtPerIndexList, kZuvMsgKeys);
TWIN_FORMULA(getZuvMsgCurPerIndex, CurPerIndex, kZuvMsgKeys);
TWIN_FORMULA(maintainMsgRecSetInRvtGrpRecRef, GroupRecRef, kZuvMsgKeys);
TWIN_FORMULA(maintainMsgAliasList, AliasList, kZuvMsgKeys);
TWIN_FORMULA(getZUVMessageAliasRecName, AliasRecName, kZuvMsgKeys);
TWIN_FORMULA(bCheckForRxOnlyCnvPersMsg, CheckForRxOnly, kZuvMsgKeys);
TWIN_FORMULA(getZuvStatusCurRvtPerIndex, CurRvtPerIndex, kZuvStatusKeys);
TWIN_FORMULA(createZuvStatusRvtPerIndexList, RvtPerIndexList, kZuvStatusKeys);
TWIN_FORMULA(getZuvStatusCurPerIndex, CurPerIndex, kZuvStatusKeys);
TWIN_FORMULA(maintainStsRecSetInRvtGrpRecRef, GroupRecRef, kZuvStatusKeys);
TWIN_FORMULA(maintainStsAliasList, AliasList, kZuvStatusKeys);
TWIN_FORMULA(getZUVStatusAliasRecName, AliasRecName, kZuvStatusKeys);
TWIN_FORMULA(bCheckForRxOnlyCnvPersStatus, CheckForRxOnly, kZuvStatusKeys);
