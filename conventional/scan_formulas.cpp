// Scan lists: the formulas that keep a list's or a member's personality
// choices, companion lists, alias and group reference in step, the
// applicability of the priority settings, and the all-groups flag.
#include "conventional/scan_db.h"

#include "common/cap_formulas.h"
#include "common/doc_state.h"
#include "common/formula_install.h"
#include "conventional/conventional.h"

#include <cstdio>
#include <cstring>

namespace {


bool IsListLevel(const Am_Object& self) { return self.Get(SLOT_RECSET_LEVEL).AsInt() == 1; }
Am_Object PersonalityField(const Am_Object& self)
{
    return self.Get_Sibling(IsListLevel(self) ? SCAN_TX_PER : SCAN_MEM_PER);
}
Am_Object GroupField(const Am_Object& self) { return self.Get_Sibling(IsListLevel(self) ? SCAN_TX_GROUP : SCAN_MEM_GROUP); }

int PriorityCapability(Am_Constraint_Context& cc, const Am_Object& self)
{
    const Am_Object cap = RootPartOf(self, kScanMdfPart).Get_Object(kScanMdfPriorityCap);
    return cap.Valid() ? cap.Get(cc, SLOT_LIST_INDEX).AsInt() : 0;
}

bool LtrCapable(Am_Constraint_Context& cc, const Am_Object& self)
{
    const Am_Object flag = RootPartOf(self, kScanMdfPart).Get_Object(kScanMdfLtrCapable);
    return flag.Valid() && flag.Get(cc, SLOT_VALUE).AsBool();
}

// Whether member n (from 1) of the field's scan list names something.
bool MemberAssigned(Am_Constraint_Context& cc, const Am_Object& self, int n)
{
    const CDbRecSet members(self.Get_Owner().Get_Part(SCAN_MEM_RECSET));
    if (!members.Valid() || members.GetNumberOfRecords(cc) < n)
        return false;
    return members.GetRecord(cc, n).Get_Object(SCAN_MEM_PER).Get(cc, SLOT_LIST_INDEX).AsInt() >= 2;
}

Am_Value scanPriorityOneApplicableFn(Am_Constraint_Context& cc, Am_Object& self)
{
    return Am_Value(PriorityCapability(cc, self) >= 2 && MemberAssigned(cc, self, 1));
}

Am_Value scanPriorityTwoApplicableFn(Am_Constraint_Context& cc, Am_Object& self)
{
    const Am_Object one = self.Get_Sibling(SCAN_PRIORITY1);
    const bool oneSet = one.Get(cc, SLOT_APPLICABLE).AsBool() && one.Get(cc, SLOT_VALUE).AsBool();
    return Am_Value(oneSet && PriorityCapability(cc, self) >= 3 && MemberAssigned(cc, self, 2));
}

Am_Value priorSampleTimeApplicableFn(Am_Constraint_Context& cc, Am_Object& self)
{
    const Am_Object one = self.Get_Sibling(SCAN_PRIORITY1);
    return Am_Value(one.Get(cc, SLOT_APPLICABLE).AsBool() && one.Get(cc, SLOT_VALUE).AsBool());
}

// The group applies while the personality names a JX personality (one
// with groups); with nothing chosen it stays as it was.
Am_Value scanGrpApplicableFn(Am_Constraint_Context& cc, Am_Object& self)
{
    const Am_Object per = PersonalityField(self);
    if (per.Valid() && per.Get(cc, SLOT_VALID).AsBool() && per.Get(cc, SLOT_LIST_INDEX).AsInt() > 0)
        return Am_Value(NamedGroups(cc, self).Valid());
    return Am_Value(self.Get(SLOT_APPLICABLE).AsBool());
}

// The choices of a personality display list: its fixed texts, then the
// companions' records, and the entry of the record it named among them
// (0: none). A member whose personality is deleted shows its none ("Не
// назначено"); the transmit personality has none to show.
void MakePersonalityList(Am_Constraint_Context& cc, Am_Object& self, bool member)
{
    ShownChoicesBuilder builder(cc, self);
    if (member)
        builder.None().Head(kScanSelectedText).All(SCAN_MEM_CNV_PER);
    else
        builder.Head(kScanSelectedText).Head(kScanLastActiveText).All(SCAN_TX_CNV_PER);
    if (LtrCapable(cc, self))
        builder.All(member ? SCAN_MEM_LTR_PER : SCAN_TX_LTR_PER);
    const ShownChoices choices = builder.Done();
    const int d = ShownReference(cc, self).Entry(choices);
    NoteShownRecords(self, choices);
    const Am_Value list(choices.texts);
    if (d < 0) {
        self.Set(SLOT_CHOICE_LIST, list);
    } else if (d != 0) {
        if (!member)
            self.Set(SLOT_LIST_INDEX, 1);
        self.Set(SLOT_CHOICE_LIST, list);
        self.Set(SLOT_LIST_INDEX, d);
    } else {
        CDbListInfo(self).RemoveSelection();
        self.Set(SLOT_CHOICE_LIST, list);
    }
}

Am_Value makeScanPerListFn(Am_Constraint_Context& cc, Am_Object& self)
{
    MakePersonalityList(cc, self, false);
    return Am_Value(true);
}

Am_Value makeScanPerListTblFn(Am_Constraint_Context& cc, Am_Object& self)
{
    MakePersonalityList(cc, self, true);
    return Am_Value(true);
}

// A companion list stands on the personality the display list names when it
// is of its set, on "Нет" otherwise.
Am_Value CompanionIndex(Am_Constraint_Context& cc, Am_Object& self)
{
    const int v = HiddenEntry(cc, self);
    CDbListInfo(self).SetIndex(v);
    return Am_Value(v);
}

Am_Value getCnvPerRecRefIndexFromScanPerListObjFn(Am_Constraint_Context& cc, Am_Object& self)
{
    return CompanionIndex(cc, self);
}

Am_Value getLtrPerRecRefIndexFromScanPerListObjFn(Am_Constraint_Context& cc, Am_Object& self)
{
    return CompanionIndex(cc, self);
}

std::string FormatNumber(const char* format, int n)
{
    char text[64];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

// The alias of what the personality list names: the personality's alias,
// the JX group's (or all its groups on a member), or a text for each of the
// list's fixed entries.
Am_Value getScanPerAliasFn(Am_Constraint_Context& cc, Am_Object& self)
{
    if (!radioHasDisplay(cc, self).AsBool())
        return Am_Value(true);
    const bool list = IsListLevel(self);
    const Am_Object per = PersonalityField(self);
    const Am_Object group = GroupField(self);
    if (!per.Valid() || !per.Get(cc, SLOT_VALID).AsBool())
        return Am_Value(true);

    Am_Value alias;
    const Am_Object personality = ShownRecord(cc, per);
    const CDbRecSet cnv(RootPartOf(self, kScanCnvPerPart));
    const CDbRecSet jx(RootPartOf(self, kScanLtrPerPart));
    if (personality.Valid() && cnv.Valid() && cnv.GetRecordNumber(personality) > 0) {
        alias = personality.Get_Object(kScanCnvPerAlias).Get(cc, SLOT_VALUE);
    } else if (personality.Valid() && jx.Valid() && jx.GetRecordNumber(personality) > 0) {
        const int r = group.Valid() ? group.Get(cc, SLOT_LIST_INDEX).AsInt() : 0;
        const CDbRecSet groups = NamedGroups(cc, group);
        if (!list && r >= 1 && r == DeclaredNoneEntry(group, CDbListInfo(group).GetChoices())) {
            alias = Am_Value(FormatNumber("<Транкинг JX-%d, AG>", personality.Get(cc, SLOT_RECORD_NUMBER).AsInt()));
        } else {
            // A member's group list begins with its none: group g is entry g + 1.
            const int g = list ? r : r - 1;
            if (groups.Valid() && g >= 1 && g <= groups.GetNumberOfRecords(cc))
                alias = groups.GetRecord(cc, g).Get_Object(kScanLtrGroupAlias).Get(cc, SLOT_VALUE);
        }
    } else {
        // The fixed entries: a member's none and "Выбранная", the list's
        // "Выбранная" and "Последняя активная".
        static const char* const kMemberAliases[] = {" ", "<Выбранная>"};
        static const char* const kListAliases[] = {"<Выбранная>", "<Последняя активная>"};
        const int fixed = ChosenFixedEntry(cc, per);
        if (fixed >= 1 && fixed <= 2)
            alias = Am_Value((list ? kListAliases : kMemberAliases)[fixed - 1]);
    }
    if (alias.Valid())
        self.Set(SLOT_VALUE, alias);
    return Am_Value(true);
}

Am_Value maintainScanRecSetInRvtGrpRecRefFn(Am_Constraint_Context& cc, Am_Object& self)
{
    const CDbRecRefIndex ref(self);
    const CDbRecSet groups = NamedGroups(cc, self);
    if (!groups.Valid() || !ref.Valid()) {
        if (ref.Valid())
            ref.SetIndex(0);
        self.Set(SLOT_APPLICABLE, false);
        return Am_Value(true);
    }
    // The group set's edits run this again; the group chosen follows its
    // identity through them.
    groups.GetNumberOfRecords(cc);
    FollowGroupReference(self, groups, self.Get(SLOT_LIST_INDEX).AsInt());
    self.Set(SLOT_APPLICABLE, true);
    return Am_Value(true);
}

Am_Value maintainScanRecSetInRvtGrpRecRefTblFn(Am_Constraint_Context& cc, Am_Object& self)
{
    const CDbListInfo list(self);
    const CDbRecSet groups = NamedGroups(cc, self);
    const int previous = self.Get(SLOT_LIST_INDEX).AsInt();
    const CDbRecRefIndex ref = list.Valid() ? list.GetRecRef() : CDbRecRefIndex();
    if (!groups.Valid() || !ref.Valid()) {
        if (list.Valid())
            self.Set(SLOT_LIST_INDEX, 0);
        self.Set(SLOT_APPLICABLE, false);
        return Am_Value(true);
    }
    groups.GetNumberOfRecords(cc);
    const bool allGroups = self.Get_Sibling(SCAN_MEM_ALL_GROUPS).Get(SLOT_VALUE).AsBool();
    // The list's none, "Все группы", stands before the groups.
    const int none = DeclaredNoneEntry(self, list.GetChoices());
    // Among these groups already, on a group, on one a delete took or on
    // all of them: the member keeps it. Pointed into another personality's
    // groups, it takes the group of the number chosen before, or all groups.
    const bool among = ref.Get(SLOT_REC_REF_RECSET).AsObject() == groups;
    if (among && ((previous >= 1 && previous == none) || ref.Get_Object(SLOT_REC_REF_TARGET).Valid())) {
        self.Set(SLOT_APPLICABLE, true);
        return Am_Value(true);
    }
    self.Set(SLOT_LIST_INDEX, 0);
    FollowGroupReference(ref, groups, allGroups ? 0 : previous - none);
    if (allGroups || previous - none < 1 || previous - none > groups.GetNumberOfRecords())
        list.SetIndex(none);
    self.Set(SLOT_APPLICABLE, true);
    return Am_Value(true);
}

Am_Value updateSysAllGrpScanFn(Am_Constraint_Context& cc, Am_Object& self)
{
    const Am_Object group = self.Get_Sibling(SCAN_MEM_GROUP);
    if (!group.Valid())
        return Am_Value(false);
    const bool applicable = group.Get(cc, SLOT_APPLICABLE).AsBool();
    const bool valid = group.Get(cc, SLOT_VALID).AsBool();
    const int index = group.Get(cc, SLOT_LIST_INDEX).AsInt();
    return Am_Value(applicable && valid && index == 1);
}

} // namespace

Am_Formula scanPriorityOneApplicable(scanPriorityOneApplicableFn, "scanPriorityOneApplicable");
Am_Formula scanPriorityTwoApplicable(scanPriorityTwoApplicableFn, "scanPriorityTwoApplicable");
Am_Formula priorSampleTimeApplicable(priorSampleTimeApplicableFn, "priorSampleTimeApplicable");
Am_Formula scanGrpApplicable(scanGrpApplicableFn, "scanGrpApplicable");
Am_Formula makeScanPerList(makeScanPerListFn, "makeScanPerList");
Am_Formula makeScanPerListTbl(makeScanPerListTblFn, "makeScanPerListTbl");
Am_Formula getCnvPerRecRefIndexFromScanPerListObj(getCnvPerRecRefIndexFromScanPerListObjFn,
                                                  "getCnvPerRecRefIndexFromScanPerListObj");
Am_Formula getLtrPerRecRefIndexFromScanPerListObj(getLtrPerRecRefIndexFromScanPerListObjFn,
                                                  "getLtrPerRecRefIndexFromScanPerListObj");
Am_Formula getScanPerAlias(getScanPerAliasFn, "getScanPerAlias");
Am_Formula maintainScanRecSetInRvtGrpRecRef(maintainScanRecSetInRvtGrpRecRefFn, "maintainScanRecSetInRvtGrpRecRef");
Am_Formula maintainScanRecSetInRvtGrpRecRefTbl(maintainScanRecSetInRvtGrpRecRefTblFn,
                                               "maintainScanRecSetInRvtGrpRecRefTbl");
Am_Formula updateSysAllGrpScan(updateSysAllGrpScanFn, "updateSysAllGrpScan");
