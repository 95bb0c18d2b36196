// The formulas of the Zuv messages and statuses: the base-personality list
// and its re-selection when personalities are inserted or deleted, the
// receive-only clearing, the alias list and base group beside the base
// personality, and the generated record text. One function per formula,
// run with the keys of either twin.
//
// Re-selection: the base personality is a record reference that follows its
// record itself, conventional or JX: the shown list keeps the personality
// record it names in its slot SLOT_REC_REF_TARGET, where the references'
// common helpers read it. When the personalities change, each record finds
// that personality's new number on its own; a personality that is gone
// leaves the record on the none its declaration gives ("Без базового"), and
// the technician is told which record changed.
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
constexpr Am_Slot_Key kLtrGroupSet = 5133;
constexpr Am_Slot_Key kLtrGroupAlias = 5134;
const char* const kCnvPrefix = "Конвенциональн-";
const char* const kJxPrefix = "Транкинг JX-";

std::string Format(const char* format, int n)
{
    char text[64];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

bool ZuvLtr() { return CurrentModelCaps().zuvLtrCapable != 0; }

CDbRecSet CnvSet() { return CDbRecSet(DbPart(kCnvPerSet)); }
CDbRecSet LtrSet() { return ZuvLtr() ? CDbRecSet(DbPart(kLtrPerSet)) : CDbRecSet(); }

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

int NumberOf(const CDbRecSet& set, const Am_Object& record)
{
    return set.Valid() && record.Valid() ? set.GetRecordNumber(record) : 0;
}

// The personality record a display text names now, or null.
Am_Object PersonalityOfText(const std::string& text)
{
    int n = 0;
    if (PerRefNumberAfterPrefix(text, kCnvPrefix, n)) {
        const CDbRecSet cnv = CnvSet();
        return cnv.Valid() && n <= cnv.GetNumberOfRecords() ? cnv.GetRecord(n) : Am_Object();
    }
    if (PerRefNumberAfterPrefix(text, kJxPrefix, n)) {
        const CDbRecSet jx = LtrSet();
        return jx.Valid() && n <= jx.GetNumberOfRecords() ? jx.GetRecord(n) : Am_Object();
    }
    return Am_Object();
}

Am_Value NoIdentity() { return Am_Value(0); }
// The personality was deleted and the record told so: it goes to none.
Am_Value Released() { return Am_Value(-1); }

std::string ChoiceText(const Am_Object& list, int index)
{
    const Am_Value_List choices = list.Get(SLOT_CHOICE_LIST).AsList();
    if (index < 1 || static_cast<std::size_t>(index) > choices.Length())
        return std::string();
    return choices.Get_Nth(static_cast<std::size_t>(index - 1)).AsString();
}

int PositionIn(const Am_Value_List& list, const std::string& text)
{
    const long pos = list.Index_Of(Am_Value(text));
    return pos >= 0 ? static_cast<int>(pos + 1) : 0;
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
    const std::string text = ChoiceText(per, i);
    if (i > 0) {
        // On models with Zuv on LTR the alias list follows its own formula.
        if (!ZuvLtr())
            if (const CDbListInfo alias(self.Get_Sibling(keys.alias)); alias.Valid())
                alias.SetIndex(i);
        const CDbListInfo all(self);
        const int position = i > 1 ? all.GetIndexForValue(Am_Value(text)) : 1;
        // A JX personality is not in the unfiltered list: it shows none.
        all.SetIndex(position > 0 ? position : 1);
    }
    // A load that could not show the stored personality marked the field
    // invalid: a personality chosen since makes it valid again.
    if (i > 1 && per.Get(SLOT_VALID).Valid() && !per.Get(SLOT_VALID).AsBool())
        per.Set(SLOT_VALID, true);
    const Am_Object personality = i > 1 ? PersonalityOfText(text) : Am_Object();
    const Am_Value identity = personality.Valid() ? Am_Value(personality) : NoIdentity();
    if (per.Get(SLOT_REC_REF_TARGET) != identity)
        per.Set(SLOT_REC_REF_TARGET, identity);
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

// True while the personality record still belongs to one of the sets.
bool Exists(const Am_Object& personality)
{
    return NumberOf(CnvSet(), personality) > 0 || NumberOf(LtrSet(), personality) > 0;
}

// Every record whose personality was deleted goes to "Без базового"; one
// message names them all.
void ReleaseDeletedPersonalities(const ZuvMsgKeys& keys)
{
    const CDbRecSet set = ZuvMsgRecSet(keys);
    std::string names;
    for (int r = 1; set.Valid() && r <= set.GetNumberOfRecords(); ++r) {
        const Am_Object per = set.GetRecord(r).Get_Object(keys.basePer);
        const Am_Value identity = per.Get(SLOT_REC_REF_TARGET);
        if (!identity.IsObject() || Exists(identity.AsObject()))
            continue;
        // Each record moves itself when its list is computed.
        per.Set(SLOT_REC_REF_TARGET, Released());
        names += "\n" + win::LoadString(keys.nameId) + "-" + std::to_string(r);
    }
    if (!names.empty())
        win::MessageBox(win::LoadString(9089) + " удалена, выбрано \"" + kPerRefNoBaseText + "\":" + names, {},
                        MB_OK | MB_ICONWARNING);
}

// The position that the record's base personality takes in the new list.
int Reselect(const ZuvMsgKeys& keys, const Am_Object& self, const Am_Value_List& list)
{
    const Am_Value identity = self.Get(SLOT_REC_REF_TARGET);
    if (identity.IsObject()) {
        const Am_Object personality = identity.AsObject();
        if (const int k = NumberOf(CnvSet(), personality); k > 0)
            return PositionIn(list, Format(kPerRefCnvFormat, k));
        if (const int j = NumberOf(LtrSet(), personality); j > 0)
            return PositionIn(list, Format(kPerRefJxFormat, j));
        ReleaseDeletedPersonalities(keys);
    }
    if (self.Get(SLOT_REC_REF_TARGET) == Released()) {
        self.Set(SLOT_REC_REF_TARGET, NoIdentity());
        return DeclaredNoneEntry(self, list);
    }
    const int index = self.Get(SLOT_LIST_INDEX).AsInt();
    if (index <= 0)
        return 0;
    return PositionIn(list, self.Get(SLOT_VALUE).AsString());
}

// "Без базового", the conventional personalities offered (by number) and
// nJx JX personalities. Every record of the messages and statuses offers the
// same personalities: the last few lists made are shared, not made again.
Am_Value_List PersonalityChoices(const std::vector<bool>& offered, int nJx)
{
    struct MadeFrom {
        std::vector<bool> offered;
        int nJx;
    };
    thread_local RecentLists<MadeFrom, 4> made;
    Am_Value_List list;
    if (made.Find([&](const MadeFrom& from) { return from.nJx == nJx && from.offered == offered; }, list))
        return list;
    list.Add(Am_Value(std::string(kPerRefNoBaseText)), Am_TAIL, false);
    for (std::size_t k = 0; k < offered.size(); ++k)
        if (offered[k])
            list.Add(Am_Value(Format(kPerRefCnvFormat, static_cast<int>(k) + 1)), Am_TAIL, false);
    for (int j = 1; j <= nJx; ++j)
        list.Add(Am_Value(Format(kPerRefJxFormat, j)), Am_TAIL, false);
    made.Keep({offered, nJx}, list);
    list.Start();
    return list;
}

// ---- createZuvMsgRvtPerIndexList (self: the base personality)
Am_Value RvtPerIndexList(const ZuvMsgKeys& keys, Am_Constraint_Context& cc, Am_Object& self)
{
    const CDbRecSet jx = LtrSet();
    const int nJx = Count(cc, jx);
    const CDbRecSet cnv = CnvSet();
    const int nConv = Count(cc, cnv);
    std::vector<bool> offered(static_cast<std::size_t>(nConv > 0 ? nConv : 0));
    for (int k = 1; k <= nConv; ++k)
        offered[static_cast<std::size_t>(k - 1)] = Offered(cc, cnv.GetRecord(cc, k));
    const Am_Value_List list = PersonalityChoices(offered, nJx);
    const int position = IsPrototypeField(self) ? 1 : Reselect(keys, self, list);
    if (self.Get(SLOT_LIST_INDEX).AsInt() != position)
        self.Set(SLOT_LIST_INDEX, position);
    return Am_Value(list);
}

// ---- bCheckForRxOnlyCnvPersMsg (self: the base personality)
// A record on a receive-only conventional personality loses its base
// personality and alias selections.
Am_Value CheckForRxOnly(const ZuvMsgKeys& keys, Am_Constraint_Context& cc, Am_Object& self)
{
    self.Get(cc, SLOT_LIST_INDEX);
    const CDbRecSet cnv = CnvSet();
    const int nConv = Count(cc, cnv);
    const CDbRecSet set = ZuvMsgRecSet(keys);
    const int n = set.Valid() ? set.GetNumberOfRecords(cc) : 0;
    for (int r = 1; r <= n; ++r) {
        const Am_Object record = set.GetRecord(r);
        const Am_Object per = record.Get_Object(keys.basePer);
        if (!per.Valid() || per.Get(cc, SLOT_LIST_INDEX).AsInt() <= 1)
            continue;
        int p = 0;
        if (!PerRefNumberAfterPrefix(per.Get(SLOT_VALUE).AsString(), kCnvPrefix, p) || p > nConv)
            continue;
        const Am_Object rxOnly = cnv.GetRecord(p).Get_Object(kCnvPerRxOnly);
        if (!rxOnly.Valid() || !Flag(cc, rxOnly, SLOT_VALUE))
            continue;
        CDbListInfo(per).RemoveSelection();
        if (const CDbListInfo alias(record.Get_Object(keys.alias)); alias.Valid())
            alias.RemoveSelection();
    }
    return true;
}

// ---- maintainMsgRecSetInRvtGrpRecRef (self: the base group)
// A JX base personality that exists offers its groups; anything else makes
// the group not apply.
Am_Value GroupRecRef(const ZuvMsgKeys& keys, Am_Constraint_Context& cc, Am_Object& self)
{
    const Am_Object per = self.Get_Sibling(keys.basePer);
    int j = 0;
    const CDbRecSet jx = LtrSet();
    if (per.Valid() && FlagOrTrue(cc, per, SLOT_VALID) &&
        PerRefNumberAfterPrefix(per.Get(cc, SLOT_VALUE).AsString(), kJxPrefix, j) && j <= Count(cc, jx)) {
        // While personalities are renumbered the text may still carry the
        // old number: the personality the record names decides.
        const Am_Value identity = per.Get(cc, SLOT_REC_REF_TARGET);
        const Am_Object named = identity.IsObject() ? identity.AsObject() : Am_Object();
        const Am_Object personality = NumberOf(jx, named) > 0 ? named : jx.GetRecord(j);
        const CDbRecSet groups(personality.Get_Object(kLtrGroupSet));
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
    const std::string text = per.Get(cc, SLOT_VALUE).AsString();
    if (text.empty())
        return true;
    Am_Value_List list;
    list.Add(Am_Value(std::string(" ")), Am_TAIL, false);
    int n = 0;
    if (text == kPerRefNoBaseText) {
        CDbListInfo(self).SetIndex(1);
    } else if (PerRefNumberAfterPrefix(text, kCnvPrefix, n)) {
        const CDbRecSet cnv = CnvSet();
        const int nConv = Count(cc, cnv);
        int index = 0;
        for (int k = 1; k <= nConv; ++k) {
            const Am_Object personality = cnv.GetRecord(cc, k);
            if (!Offered(cc, personality))
                continue;
            list.Add(personality.Get_Object(kCnvPerAlias).Get(cc, SLOT_VALUE), Am_TAIL, false);
            if (k == n)
                index = static_cast<int>(list.Length());
        }
        self.Set(SLOT_LIST_INDEX, index);
        self.Set(SLOT_CHOICE_LIST, list);
    } else if (PerRefNumberAfterPrefix(text, kJxPrefix, n)) {
        const CDbRecSet jx = LtrSet();
        if (n > Count(cc, jx))
            return true;
        const CDbRecSet groups(jx.GetRecord(cc, n).Get_Object(kLtrGroupSet));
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
