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

constexpr unsigned char kSelectedByte = 0xC2;     // "В"
constexpr unsigned char kCnvByte = 0xCA;          // "К"
constexpr unsigned char kUnassignedByte = 0xCD;   // "Н"
constexpr unsigned char kLastActiveByte = 0xCF;   // "П"
constexpr unsigned char kJxByte = 0xD2;           // "Т"

const char* const kCnvPrefix = "Конвенциональн-";
const char* const kJxPrefix = "Транкинг JX-";
const char* const kJxLetters = "Тр";

unsigned char FirstByte(const std::string& text) { return text.empty() ? 0 : static_cast<unsigned char>(text[0]); }

// The personality number after the whole prefix (decimal digits, 1..255);
// 0 when the text does not have that form.
int NumberAfter(const std::string& text, const char* prefix)
{
    const std::size_t length = std::strlen(prefix);
    if (text.compare(0, length, prefix) != 0 || text.size() == length || text.size() > length + 3)
        return 0;
    int n = 0;
    for (std::size_t i = length; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return 0;
        n = n * 10 + (text[i] - '0');
    }
    return n <= 255 ? n : 0;
}

// The part of the database the field belongs to (found without a
// dependency); a record prototype hangs from no root, and then the
// database in use answers.
Am_Object RootPart(const Am_Object& self, Am_Slot_Key key)
{
    Am_Object top = self;
    for (Am_Object o = self.Get_Owner(); o.Valid(); o = o.Get_Owner())
        top = o;
    const Am_Object part = top.Valid() ? top.Get_Part(key) : Am_Object();
    return part.Valid() ? part : DbPart(key);
}

bool IsListLevel(const Am_Object& self) { return self.Get(SLOT_RECSET_LEVEL).AsInt() == 1; }
Am_Object PersonalityField(const Am_Object& self)
{
    return self.Get_Sibling(IsListLevel(self) ? SCAN_TX_PER : SCAN_MEM_PER);
}
Am_Object GroupField(const Am_Object& self) { return self.Get_Sibling(IsListLevel(self) ? SCAN_TX_GROUP : SCAN_MEM_GROUP); }

std::string Text(const Am_Value& value) { return value.IsString() ? value.AsString() : std::string(); }

int PriorityCapability(Am_Constraint_Context& cc, const Am_Object& self)
{
    const Am_Object cap = RootPart(self, kScanMdfPart).Get_Object(kScanMdfPriorityCap);
    return cap.Valid() ? cap.Get(cc, SLOT_LIST_INDEX).AsInt() : 0;
}

bool LtrCapable(Am_Constraint_Context& cc, const Am_Object& self)
{
    const Am_Object flag = RootPart(self, kScanMdfPart).Get_Object(kScanMdfLtrCapable);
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

Am_Value scanGrpApplicableFn(Am_Constraint_Context& cc, Am_Object& self)
{
    const Am_Object per = PersonalityField(self);
    if (per.Valid() && per.Get(cc, SLOT_VALID).AsBool()) {
        const std::string text = Text(per.Get(cc, SLOT_VALUE));
        if (!text.empty())
            return Am_Value(text.compare(0, std::strlen(kJxLetters), kJxLetters) == 0);
    }
    return Am_Value(self.Get(SLOT_APPLICABLE).AsBool());
}

// The choices of a personality display list: its fixed texts, then the
// companions' choices without their "Нет", and the index of the present text
// among them (0: none).
void MakePersonalityList(Am_Constraint_Context& cc, Am_Object& self, bool member)
{
    const Am_Slot_Key cnvKey = member ? SCAN_MEM_CNV_PER : SCAN_TX_CNV_PER;
    const Am_Slot_Key ltrKey = member ? SCAN_MEM_LTR_PER : SCAN_TX_LTR_PER;
    const Am_Object cnv = self.Get_Sibling(cnvKey);
    const Am_Value_List cnvChoices = cnv.Valid() ? cnv.Get(cc, SLOT_CHOICE_LIST).AsList() : Am_Value_List();
    const Am_Object ltr = self.Get_Sibling(ltrKey);
    const Am_Value_List ltrChoices =
        LtrCapable(cc, self) && ltr.Valid() ? ltr.Get(cc, SLOT_CHOICE_LIST).AsList() : Am_Value_List();
    const Am_Value_List list = JoinListsWithoutFirst(
        {member ? kScanUnassignedText : kScanSelectedText, member ? kScanSelectedText : kScanLastActiveText},
        {&cnvChoices, &ltrChoices});

    // A member whose personality is deleted shows its none ("Не
    // назначено"); the transmit personality has none to show.
    const ShownReference reference(cc, self);
    int d = 0;
    const Am_Value value = self.Get(SLOT_VALUE);
    if (self.Get(SLOT_VALID).AsBool() && value.IsString()) {
        const std::string text = value.AsString();
        switch (FirstByte(text)) {
        case kUnassignedByte:
            d = member ? 1 : 0;
            break;
        case kSelectedByte:
            d = member ? 2 : 1;
            break;
        case kLastActiveByte:
            d = member ? 0 : 2;
            break;
        case kCnvByte:
            d = reference.Entry(cnvKey, list);
            break;
        case kJxByte:
            d = reference.Entry(ltrKey, list);
            break;
        default:
            break;
        }
    }
    const CDbListInfo info(self);
    if (d < 0) {
        self.Set(SLOT_CHOICE_LIST, Am_Value(list));
    } else if (d != 0) {
        if (!member)
            self.Set(SLOT_LIST_INDEX, 1);
        self.Set(SLOT_CHOICE_LIST, Am_Value(list));
        self.Set(SLOT_LIST_INDEX, d);
    } else {
        info.RemoveSelection();
        self.Set(SLOT_CHOICE_LIST, Am_Value(list));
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

// A companion list stands on the personality the display text names when it
// is of its kind, on "Нет" otherwise.
Am_Value CompanionIndex(Am_Constraint_Context& cc, Am_Object& self, const char* prefix)
{
    int v = self.Get(SLOT_VALID).AsBool() ? self.Get(SLOT_LIST_INDEX).AsInt() : 0;
    const Am_Object display = PersonalityField(self);
    if (display.Valid() && display.Get(cc, SLOT_APPLICABLE).AsBool() && display.Get(cc, SLOT_VALID).AsBool()) {
        display.Get(cc, SLOT_LIST_INDEX);
        const std::string text = Text(display.Get(SLOT_VALUE));
        if (!text.empty()) {
            const int n = NumberAfter(text, prefix);
            v = n > 0 ? n + 1 : 1;
        }
    }
    CDbListInfo(self).SetIndex(v);
    return Am_Value(v);
}

Am_Value getCnvPerRecRefIndexFromScanPerListObjFn(Am_Constraint_Context& cc, Am_Object& self)
{
    return CompanionIndex(cc, self, kCnvPrefix);
}

Am_Value getLtrPerRecRefIndexFromScanPerListObjFn(Am_Constraint_Context& cc, Am_Object& self)
{
    return CompanionIndex(cc, self, kJxPrefix);
}

std::string FormatNumber(const char* format, int n)
{
    char text[64];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

Am_Value getScanPerAliasFn(Am_Constraint_Context& cc, Am_Object& self)
{
    if (!radioHasDisplay(cc, self).AsBool())
        return Am_Value(true);
    const bool list = IsListLevel(self);
    const Am_Object per = PersonalityField(self);
    const Am_Object group = GroupField(self);
    if (!per.Valid() || !per.Get(cc, SLOT_VALID).AsBool())
        return Am_Value(true);
    const std::string text = Text(per.Get(cc, SLOT_VALUE));
    if (text.empty())
        return Am_Value(true);

    Am_Value alias;
    switch (FirstByte(text)) {
    case kSelectedByte:
        alias = Am_Value("<Выбранная>");
        break;
    case kUnassignedByte:
        alias = Am_Value(" ");
        break;
    case kLastActiveByte:
        alias = Am_Value("<Последняя активная>");
        break;
    case kCnvByte: {
        const int n = NumberAfter(text, kCnvPrefix);
        const CDbRecSet personalities(RootPart(self, kScanCnvPerPart));
        if (n > 0 && personalities.Valid() && n <= personalities.GetNumberOfRecords(cc))
            alias = personalities.GetRecord(cc, n).Get_Object(kScanCnvPerAlias).Get(cc, SLOT_VALUE);
        break;
    }
    case kJxByte: {
        const int n = NumberAfter(text, kJxPrefix);
        int r = group.Valid() ? group.Get(cc, SLOT_LIST_INDEX).AsInt() : 0;
        if (!list && r == 1) {
            alias = Am_Value(FormatNumber("<Транкинг JX-%d, AG>", n));
            break;
        }
        const CDbRecSet personalities(RootPart(self, kScanLtrPerPart));
        if (n < 1 || !personalities.Valid() || n > personalities.GetNumberOfRecords(cc))
            break;
        const CDbRecSet groups(personalities.GetRecord(cc, n).Get_Part(kScanLtrGroupSet));
        if (!list)
            --r;
        if (groups.Valid() && r >= 1 && r <= groups.GetNumberOfRecords(cc))
            alias = groups.GetRecord(cc, r).Get_Object(kScanLtrGroupAlias).Get(cc, SLOT_VALUE);
        break;
    }
    default:
        break;
    }
    if (alias.Valid())
        self.Set(SLOT_VALUE, alias);
    return Am_Value(true);
}

// What a display text names for the group formulas: no JX personality, a
// JX personality (its group set), or one that is not there (yet).
enum class JxTarget { None, Groups, Missing };

// The group set of the JX personality a display text names. The
// personalities are read without a dependency: when they are inserted,
// deleted or moved, the display text is renumbered first, and the formula
// runs again for the new text; reacting to the edit itself would judge the
// old text against the new numbering.
JxTarget JxGroups(Am_Constraint_Context& cc, const Am_Object& self, const Am_Object& per, CDbRecSet& groups)
{
    if (!per.Valid() || !per.Get(cc, SLOT_VALID).AsBool())
        return JxTarget::None;
    const int n = NumberAfter(Text(per.Get(cc, SLOT_VALUE)), kJxPrefix);
    if (n < 1)
        return JxTarget::None;
    const CDbRecSet personalities(RootPart(self, kScanLtrPerPart));
    if (!personalities.Valid() || n > personalities.GetNumberOfRecords())
        return JxTarget::Missing;
    groups = CDbRecSet(personalities.GetRecord(n).Get_Part(kScanLtrGroupSet));
    return groups.Valid() ? JxTarget::Groups : JxTarget::Missing;
}

Am_Value maintainScanRecSetInRvtGrpRecRefFn(Am_Constraint_Context& cc, Am_Object& self)
{
    const CDbRecRefIndex ref(self);
    CDbRecSet groups;
    const JxTarget target = JxGroups(cc, self, self.Get_Sibling(SCAN_TX_PER), groups);
    if (target == JxTarget::Missing)
        return Am_Value(true);
    if (target == JxTarget::None || !ref.Valid()) {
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
    CDbRecSet groups;
    const JxTarget target = JxGroups(cc, self, self.Get_Sibling(SCAN_MEM_PER), groups);
    if (target == JxTarget::Missing)
        return Am_Value(true);
    const int previous = self.Get(SLOT_LIST_INDEX).AsInt();
    const CDbRecRefIndex ref = list.Valid() ? list.GetRecRef() : CDbRecRefIndex();
    if (target == JxTarget::None || !ref.Valid()) {
        if (list.Valid())
            self.Set(SLOT_LIST_INDEX, 0);
        self.Set(SLOT_APPLICABLE, false);
        return Am_Value(true);
    }
    groups.GetNumberOfRecords(cc);
    const bool allGroups = self.Get_Sibling(SCAN_MEM_ALL_GROUPS).Get(SLOT_VALUE).AsBool();
    // Among these groups already, on a group or on one a delete took: the
    // member keeps it. Pointed into another personality's groups, it takes
    // the group of the number chosen before, or all groups.
    const bool among = ref.Get(SLOT_REC_REF_RECSET).AsObject() == groups;
    if (among && (previous == 1 || ref.Get_Object(SLOT_REC_REF_TARGET).Valid())) {
        self.Set(SLOT_APPLICABLE, true);
        return Am_Value(true);
    }
    self.Set(SLOT_LIST_INDEX, 0);
    FollowGroupReference(ref, groups, allGroups ? 0 : previous - 1);
    if (allGroups || previous - 1 < 1 || previous - 1 > groups.GetNumberOfRecords())
        list.SetIndex(1);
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
