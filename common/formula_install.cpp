// Formula installers and list helpers.
#include "common/formula_install.h"

#include "platform/win/msgbox.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

constexpr Am_Slot_Key kSingleConstraintFields[] = {
    4223, 4226, 4228, 4230, 4240, 4275, 4277,   // conventional personality
    5105, 5115, 5119, 5121, 5158, 5160,         // JX personality
    5404, 5405, 5412,                           // zones and their channels
    5827,                                       // scan-list members
    6104, 6105, 6106,                           // Zuv call
    6204, 6211,                                 // Pilvan call
    6704, 6705,                                 // DTMF call
    7318, 7319, 7328,                           // Zuv message
};

} // namespace

bool IsSingleConstraintField(Am_Slot_Key fieldKey)
{
    return std::find(std::begin(kSingleConstraintFields), std::end(kSingleConstraintFields), fieldKey) !=
           std::end(kSingleConstraintFields);
}

void InstallFormulaOnField(const Am_Object& field, Am_Slot_Key fieldKey, Am_Slot_Key slot, const Am_Formula& formula)
{
    if (field.IsNull() || !formula.Valid())
        return;
    if (slot == SLOT_APPLICABLE && IsSingleConstraintField(fieldKey))
        field.Set_Single_Constraint_Mode(slot, true);
    field.Set(slot, formula);
    field.Set_Single_Constraint_Mode(slot, false);
}

void InstallFormula(const Am_Object& field, Am_Slot_Key slot, const Am_Formula& formula, bool replace)
{
    if (!field.Valid() || !formula.Valid())
        return;
    if (replace)
        field.Set_Single_Constraint_Mode(slot, true);
    field.Set(slot, formula);
    field.Set_Single_Constraint_Mode(slot, false);
}

void SetFormulaOnRecSetField(const CDbRecSet& recSet, const Am_Object& prototype, Am_Slot_Key fieldKey,
                             Am_Slot_Key slot, const Am_Formula& formula)
{
    Am_Value v;
    prototype.Get(fieldKey, v);
    if (!v.IsObject() || v.AsObject().IsNull())
        return;
    InstallFormulaOnField(v.AsObject(), fieldKey, slot, formula);
    const int n = recSet.GetNumberOfRecords();
    for (int r = 1; r <= n; ++r)
        InstallFormulaOnField(recSet.GetRecord(r).Get_Object(fieldKey), fieldKey, slot, formula);
}

void SetFormulaOnChildRecSetField(const CDbRecSet& parentSet, const Am_Object& parentObject, Am_Slot_Key childSetKey,
                                  Am_Slot_Key fieldKey, Am_Slot_Key slot, const Am_Formula& formula)
{
    const CDbRecSet children(parentObject.Get_Object(childSetKey));
    if (children.Valid()) {
        InstallFormulaOnField(children.GetPrototype().Get_Object(fieldKey), fieldKey, slot, formula);
        const int m = children.GetNumberOfRecords();
        for (int c = 1; c <= m; ++c)
            InstallFormulaOnField(children.GetRecord(c).Get_Object(fieldKey), fieldKey, slot, formula);
    }
    const int n = parentSet.GetNumberOfRecords();
    for (int r = 1; r <= n; ++r) {
        const CDbRecSet own(parentSet.GetRecord(r).Get_Object(childSetKey));
        const int m = own.GetNumberOfRecords();
        for (int c = 1; c <= m; ++c)
            InstallFormulaOnField(own.GetRecord(c).Get_Object(fieldKey), fieldKey, slot, formula);
    }
}

Am_Value_List AppendListWithoutFirst(Am_Value_List& destination, const Am_Value_List& source)
{
    if (source.Length() > 1) {
        // Held apart so that appending a list to itself walks stable items.
        const Am_Value_List items = source;
        for (auto it = items.Items().begin() + 1; it != items.Items().end(); ++it)
            destination.Add(*it);
    }
    // Copies share their items until one changes: no need to duplicate them.
    Am_Value_List result = destination;
    result.Start();
    return result;
}

namespace {

// One list JoinListsWithoutFirst built, with what it was built from. The
// sources are held, so their items stay alive and an equal pointer means the
// same unchanged items.
struct JoinedFrom {
    std::vector<std::string> heads;
    std::vector<Am_Value_List> sources;
};

bool SameHeads(const std::vector<std::string>& kept, std::initializer_list<const char*> heads)
{
    if (kept.size() != heads.size())
        return false;
    auto k = kept.begin();
    for (const char* head : heads) {
        if (*k != (head ? head : ""))
            return false;
        ++k;
    }
    return true;
}

bool SameSources(const std::vector<Am_Value_List>& kept, std::initializer_list<const Am_Value_List*> sources)
{
    if (kept.size() != sources.size())
        return false;
    auto k = kept.begin();
    for (const Am_Value_List* source : sources) {
        if (!k->Same_Items(source ? *source : Am_Value_List()))
            return false;
        ++k;
    }
    return true;
}

bool AllTexts(const Am_Value_List& list)
{
    return std::all_of(list.Items().begin(), list.Items().end(), [](const Am_Value& v) { return v.IsString(); });
}

} // namespace

Am_Value_List JoinListsWithoutFirst(std::initializer_list<const char*> heads,
                                    std::initializer_list<const Am_Value_List*> sources)
{
    thread_local RecentLists<JoinedFrom, 8> kept;
    Am_Value_List result;
    if (kept.Find([&](const JoinedFrom& from) { return SameHeads(from.heads, heads) && SameSources(from.sources, sources); },
                  result))
        return result;

    for (const char* head : heads)
        result.Add(Am_Value(head));
    for (const Am_Value_List* source : sources)
        if (source)
            AppendListWithoutFirst(result, *source);
    JoinedFrom from;
    for (const char* head : heads)
        from.heads.emplace_back(head ? head : "");
    for (const Am_Value_List* source : sources) {
        if (source && !AllTexts(*source))
            return result;
        from.sources.push_back(source ? *source : Am_Value_List());
    }
    kept.Keep(std::move(from), result);
    result.Start();
    return result;
}

Am_Value_List FixedTextList(std::initializer_list<const char*> texts)
{
    struct Made {
        std::vector<std::string> texts;
        Am_Value_List list;
    };
    thread_local std::vector<Made> made;
    for (const Made& m : made)
        if (SameHeads(m.texts, texts)) {
            Am_Value_List list = m.list;
            list.Start();
            return list;
        }
    Made m;
    for (const char* text : texts) {
        m.texts.emplace_back(text ? text : "");
        m.list.Add(Am_Value(text));
    }
    made.push_back(m);
    m.list.Start();
    return m.list;
}

// ---- Record references

namespace {

// Texts of the none entries, as the lists show them.
const char* const kNoBase = "Без базового";
const char* const kUnassigned = "Не назначено";
const char* const kNo = "Нет";
const char* const kOff = "Выкл.";
const char* const kAllGroups = "Все группы";

const std::vector<RecordReference>& Declarations()
{
    using R = RefNames;
    static const std::vector<RecordReference> references = {
        // Personalities. holder, child set, shown, names, hidden, none, codes
        {5800, 0, 5810, R::Records, {5811, 5812}, nullptr, {5813, 5814}},          // scan list: transmit personality
        {5800, 5820, 5822, R::Records, {5823, 5824}, kUnassigned, {5825, 5826}},   // scan-list member
        {5400, 5401, 5407, R::Records, {5408, 5409}, nullptr, {5410, 5411}},       // zone channel
        {6101, 0, 6105, R::Records, {6120, 6107, 6118}, kNoBase, {6109, 6119}},    // Zuv call
        {7315, 0, 7319, R::Records, {7323}, kNoBase, {7326, 7329}},                // Zuv message
        {7330, 0, 7334, R::Records, {7337}, kNoBase, {7340, 7343}},                // Zuv status
        {6401, 0, 6433, R::Records, {6438}, kNoBase, {6460, 6463}},                // emergency revert
        {5700, 0, 5730, R::Records, {5731}, kNoBase, {5732, 5733}},                // phone system
        {6201, 0, 6204, R::Records, {6212}, kNoBase, {6216}},                      // Pilvan call
        {6700, 0, 6705, R::Records, {6708}, kNoBase, {6718}},                      // DTMF call
        // Talk groups of the personality the record chose.
        {5800, 0, 5815, R::Groups, {}, nullptr, {5816}},                           // scan list: transmit group
        {5800, 5820, 5827, R::Groups, {}, kAllGroups, {5828}},                     // scan-list member group
        {5400, 5401, 5412, R::Groups, {}, nullptr, {5413}},                        // zone channel group
        {6101, 0, 6106, R::Groups, {}, nullptr, {6108}},                           // Zuv call base group
        {7315, 0, 7328, R::Groups, {}, nullptr, {7327}},                           // Zuv message base group
        {7330, 0, 7342, R::Groups, {}, nullptr, {7341}},                           // Zuv status base group
        {6401, 0, 6462, R::Groups, {}, nullptr, {6461}},                           // emergency revert group
        {5700, 0, 5728, R::Groups, {}, nullptr, {5735}},                           // phone system base group
        // Signalling systems of a personality's receive and transmit sides.
        {4200, 0, 4228, R::Systems, {4232, 4233, 4234}, kNo, {4227}},
        {4200, 0, 4230, R::Systems, {4235, 4236, 4237}, kNo, {4229}},
        // A JX personality's lists are synchronised with the Zuv systems
        // themselves.
        {5100, 0, 5119, R::Systems, {}, kNo, {5118}},
        {5100, 0, 5121, R::Systems, {}, kNo, {5120}},
        // Lists of a set's records and references that are themselves the
        // field the window shows.
        {4100, 0, 4146, R::Records, {}, kNoBase, {}},   // home zone, and its channel
        {4100, 0, 4148, R::Records, {}, nullptr, {}},
        {4100, 0, 4196, R::Records, {}, kNoBase, {}},   // the second home zone, and its channel
        {4100, 0, 4198, R::Records, {}, nullptr, {}},
        {4200, 0, 4239, R::Records, {}, kOff, {}},   // a personality's scan list
        {4200, 0, 4240, R::Systems, {}, kOff, {}},   // its phone system
        {4200, 0, 4275, R::Records, {}, nullptr, {}},   // its data-revert zone, and channel
        {4200, 0, 4277, R::Records, {}, nullptr, {}},
        {5100, 0, 5101, R::Records, {}, nullptr, {}},   // a JX personality's site
        {5100, 0, 5111, R::Records, {}, kNo, {}},   // its universal-ID list
        {5100, 0, 5112, R::Records, {}, kOff, {}},   // its scan list
        {5100, 0, 5115, R::Systems, {}, kOff, {}},   // its phone system
        {5100, 0, 5158, R::Records, {}, nullptr, {}},   // its data-revert zone, and channel
        {5100, 0, 5160, R::Records, {}, nullptr, {}},
        {5400, 0, 5405, R::Records, {}, nullptr, {}},   // a JX zone's personality
        {6101, 0, 6103, R::Systems, {}, nullptr, {}},   // the system of a Zuv call,
        {7315, 0, 7317, R::Systems, {}, nullptr, {}},   // a Zuv message,
        {7330, 0, 7332, R::Systems, {}, nullptr, {}},   // a Zuv status,
        {6201, 0, 6203, R::Systems, {}, nullptr, {}},   // a Pilvan call,
        {6700, 0, 6703, R::Systems, {}, nullptr, {}},   // a DTMF call
        {7501, 0, 7503, R::Records, {}, nullptr, {}},   // a one-touch call's entry
    };
    return references;
}

} // namespace

const std::vector<RecordReference>& RecordReferences() { return Declarations(); }

const RecordReference* FindRecordReference(Am_Slot_Key shown)
{
    for (const RecordReference& r : Declarations())
        if (r.shown == shown)
            return &r;
    return nullptr;
}

const RecordReference* FindReferenceOfCode(Am_Slot_Key code)
{
    for (const RecordReference& r : Declarations())
        if (std::find(r.codes.begin(), r.codes.end(), code) != r.codes.end())
            return &r;
    return nullptr;
}

CDbRecRefIndex RecRefOf(const Am_Object& field)
{
    if (!field.Valid())
        return CDbRecRefIndex();
    if (CDbRecRefIndex::Is(field))
        return CDbRecRefIndex(field);
    return CDbListInfo::Is(field) ? CDbListInfo(field).GetRecRef() : CDbRecRefIndex();
}

namespace {

// Whether a delete took the record the reference last named: a reference
// object's, or the one a list that follows a record itself names in its own
// slot 935.
bool TargetDeleted(const Am_Object& reference)
{
    Am_Object target;
    if (const CDbRecRefIndex ref = RecRefOf(reference); ref.Valid())
        target = ref.Get_Object(SLOT_REC_REF_TARGET);
    else if (reference.Valid() && reference.Has_Slot(SLOT_REC_REF_TARGET) &&
             reference.Get(SLOT_REC_REF_TARGET).IsObject())
        target = reference.Get(SLOT_REC_REF_TARGET).AsObject();
    return target.Valid() && target.Get(SLOT_RECORD_DELETED).AsBool();
}

int SiblingRecordListIndex(Am_Constraint_Context& cc, const Am_Object& field, Am_Slot_Key siblingKey,
                           const Am_Value_List& list, int deletedEntry)
{
    const Am_Object sibling = field.Get_Sibling(siblingKey);
    if (sibling.IsNull())
        return 0;
    const int index = sibling.Get(cc, SLOT_LIST_INDEX).AsInt();
    if (!sibling.Get(SLOT_VALID).AsBool())
        return 0;
    auto position = [&](const Am_Value& item) {
        const long at = list.Index_Of(item);
        return at >= 0 ? static_cast<int>(at) + 1 : 0;
    };
    const CDbRecRefIndex ref = CDbListInfo(sibling).GetRecRef();
    if (!ref.Valid())
        return position(sibling.Get(SLOT_VALUE));
    const Am_Object target = ref.Get_Object(cc, SLOT_REC_REF_TARGET);
    const int fixed = static_cast<int>(sibling.Get(SLOT_REC_REF_FIXED_ITEMS).List_Items().size());
    if (index >= 1 && index <= fixed)
        return -1;
    if (target.Valid()) {
        if (target.Get(cc, SLOT_RECORD_DELETED).AsBool())
            return deletedEntry;
        // The record under its number now. A synchronised list's choice
        // for record n is its format with n, one text per record, and the
        // shown list offers a record by that same text: the text found is
        // the record's and no other's.
        const int number = target.Get(cc, SLOT_RECORD_NUMBER).AsInt();
        const Am_Value held = sibling.Get(cc, SLOT_CHOICE_LIST);
        const std::vector<Am_Value>& choices = held.List_Items();
        const std::size_t at = static_cast<std::size_t>(fixed + number);
        return number >= 1 && at <= choices.size() ? position(choices[at - 1]) : 0;
    }
    return 0;
}

} // namespace

ShownReference::ShownReference(Am_Constraint_Context& cc, const Am_Object& shown)
    : cc_(cc), shown_(shown), declared_(shown.Valid() ? FindRecordReference(shown.Get_Key()) : nullptr)
{
    if (!declared_)
        win::Log("record references: field " + std::to_string(shown.Valid() ? shown.Get_Key() : 0) +
                 " is declared nowhere");
    else
        for (Am_Slot_Key key : declared_->hidden)
            if (const Am_Object sibling = shown.Get_Sibling(key); sibling.Valid())
                sibling.Get(cc, SLOT_LIST_INDEX);
}

int DeclaredNoneEntry(const Am_Object& shown, const Am_Value_List& list)
{
    const RecordReference* declared = shown.Valid() ? FindRecordReference(shown.Get_Key()) : nullptr;
    if (!declared || !declared->none)
        return 0;
    const long at = list.Index_Of(Am_Value(declared->none));
    return at >= 0 ? static_cast<int>(at) + 1 : 0;
}

int ShownReference::Entry(Am_Slot_Key hiddenKey, const Am_Value_List& list) const
{
    return SiblingRecordListIndex(cc_, shown_, hiddenKey, list, declared_ ? DeclaredNoneEntry(shown_, list) : 0);
}

bool SiblingRecordDeleted(const Am_Object& hidden)
{
    // A choice made since (a fixed item, another record) names no deleted record.
    if (!CDbListInfo::Is(hidden) || hidden.Get(SLOT_LIST_INDEX).AsInt() != 0)
        return false;
    return TargetDeleted(CDbListInfo(hidden).GetRecRef());
}

Am_Object ReferencedRecord(const Am_Object& shown)
{
    const RecordReference* declared = shown.Valid() ? FindRecordReference(shown.Get_Key()) : nullptr;
    if (!declared || shown.Get(SLOT_LIST_INDEX).AsInt() <= 0)
        return Am_Object();
    auto live = [](const Am_Object& record) {
        return record.Valid() && !record.Get(SLOT_RECORD_DELETED).AsBool() ? record : Am_Object();
    };
    auto fixedCount = [](const Am_Object& list) {
        return static_cast<int>(list.Get(SLOT_REC_REF_FIXED_ITEMS).List_Items().size());
    };
    if (!declared->hidden.empty()) {
        const Am_Value text = shown.Get(SLOT_VALUE);
        for (Am_Slot_Key key : declared->hidden) {
            const Am_Object hidden = shown.Get_Sibling(key);
            const CDbRecRefIndex ref = RecRefOf(hidden);
            if (ref.Valid() && hidden.Get(SLOT_LIST_INDEX).AsInt() > fixedCount(hidden) &&
                hidden.Get(SLOT_VALUE) == text)
                return live(ref.Get_Object(SLOT_REC_REF_TARGET));
        }
    } else if (const CDbRecRefIndex ref = RecRefOf(shown); ref.Valid()) {
        const bool list = !CDbRecRefIndex::Is(shown);
        return list && shown.Get(SLOT_LIST_INDEX).AsInt() <= fixedCount(shown)
                   ? Am_Object()
                   : live(ref.Get_Object(SLOT_REC_REF_TARGET));
    }
    // A list that follows a record itself.
    const Am_Value own = shown.Has_Slot(SLOT_REC_REF_TARGET) ? shown.Get(SLOT_REC_REF_TARGET) : Am_Value();
    return own.IsObject() ? live(own.AsObject()) : Am_Object();
}

bool ReferenceLostItsRecord(const Am_Object& shown)
{
    const RecordReference* declared = shown.Valid() ? FindRecordReference(shown.Get_Key()) : nullptr;
    if (!declared || shown.Get(SLOT_LIST_INDEX).AsInt() != 0)
        return false;
    const Am_Value applies = shown.Get(SLOT_APPLICABLE);
    if (applies.Valid() && !applies.AsBool())
        return false;
    for (Am_Slot_Key key : declared->hidden)
        if (SiblingRecordDeleted(shown.Get_Sibling(key)))
            return true;
    return TargetDeleted(shown);
}

bool SelectNoneForLostRecord(const Am_Object& shown)
{
    const RecordReference* declared = shown.Valid() ? FindRecordReference(shown.Get_Key()) : nullptr;
    if (!declared || !declared->none)
        return false;
    bool lost = false;
    for (Am_Slot_Key key : declared->hidden)
        lost = lost || SiblingRecordDeleted(shown.Get_Sibling(key));
    if (!lost)
        return false;
    const CDbListInfo list(shown);
    const int none = list.Valid() ? list.GetIndexForValue(Am_Value(declared->none), false, true) : 0;
    if (none == 0)
        return false;
    if (list.GetIndex() != none)
        shown.Set(SLOT_LIST_INDEX, none);
    return true;
}

namespace {

// Selects the declaration's none in a list of a set's records whose record
// a delete took.
Am_Value SelectNoneOnDeleteFn(Am_Constraint_Context& cc, Am_Object& self)
{
    const CDbRecRefIndex ref = RecRefOf(self);
    const RecordReference* declared = FindRecordReference(self.Get_Key());
    if (!ref.Valid() || !declared || !declared->none)
        return Am_Value(false);
    const Am_Object target = ref.Get_Object(cc, SLOT_REC_REF_TARGET);
    if (!target.Valid() || !target.Get(cc, SLOT_RECORD_DELETED).AsBool() ||
        self.Get(cc, SLOT_LIST_INDEX).AsInt() != 0)
        return Am_Value(false);
    const int none = CDbListInfo(self).GetIndexForValue(Am_Value(declared->none), false, true);
    if (none > 0)
        self.Set(SLOT_LIST_INDEX, none);
    return Am_Value(none > 0);
}

} // namespace

void InstallRecordReferences(const Am_Object& root)
{
    static const Am_Formula selectNoneOnDelete(SelectNoneOnDeleteFn, "selectNoneOnDelete");
    for (const RecordReference& r : Declarations()) {
        if (!r.none || !r.hidden.empty())
            continue;
        const Am_Object holder = root.Get_Part(r.holder);
        if (!holder.Valid())
            continue;
        if (!CDbRecSet::Is(holder)) {
            if (CDbListInfo::Is(holder.Get_Object(r.shown)))
                InstallFormula(holder.Get_Object(r.shown), SLOT_NONE_ON_DELETE, selectNoneOnDelete);
            continue;
        }
        const CDbRecSet set(holder);
        if (r.childSet != 0)
            SetFormulaOnChildRecSetField(set, set.GetPrototype(), r.childSet, r.shown, SLOT_NONE_ON_DELETE,
                                         selectNoneOnDelete);
        else if (CDbListInfo::Is(set.GetPrototype().Get_Object(r.shown)))
            SetFormulaOnRecSetField(set, set.GetPrototype(), r.shown, SLOT_NONE_ON_DELETE, selectNoneOnDelete);
    }
}

bool FollowGroupReference(const Am_Object& self, const CDbRecSet& groups, int wanted)
{
    const CDbRecRefIndex ref = RecRefOf(self);
    if (!ref.Valid() || !groups.Valid())
        return false;
    // Already among these groups, on a group or on one a delete took: the
    // reference keeps it (its number follows the group by itself).
    if (ref.Get(SLOT_REC_REF_RECSET).AsObject() == groups && ref.Get_Object(SLOT_REC_REF_TARGET).Valid())
        return true;
    const int count = groups.GetNumberOfRecords();
    ref.ChangeRecSet(groups, count > 0 ? 1 : 0);
    if (wanted >= 1 && wanted <= count)
        ref.SetIndex(wanted);
    return true;
}
