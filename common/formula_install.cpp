// Formula installers and list helpers.
#include "common/formula_install.h"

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

bool SiblingRecordDeleted(const Am_Object& hidden)
{
    // A choice made since (a fixed item, another record) names no deleted record.
    if (!CDbListInfo::Is(hidden) || hidden.Get(SLOT_LIST_INDEX).AsInt() != 0)
        return false;
    const CDbRecRefIndex ref = CDbListInfo(hidden).GetRecRef();
    const Am_Object target = ref.Valid() ? ref.Get_Object(SLOT_REC_REF_TARGET) : Am_Object();
    return target.Valid() && target.Get(SLOT_RECORD_DELETED).AsBool();
}

void TrackSiblingRecords(Am_Constraint_Context& cc, const Am_Object& field,
                         std::initializer_list<Am_Slot_Key> siblingKeys)
{
    for (Am_Slot_Key key : siblingKeys)
        if (const Am_Object sibling = field.Get_Sibling(key); sibling.Valid())
            sibling.Get(cc, SLOT_LIST_INDEX);
}

int GetSiblingRecordListIndex(Am_Constraint_Context& cc, const Am_Object& field, Am_Slot_Key siblingKey,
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
        const int number = target.Get(cc, SLOT_RECORD_NUMBER).AsInt();
        const Am_Value held = sibling.Get(cc, SLOT_CHOICE_LIST);
        const std::vector<Am_Value>& choices = held.List_Items();
        const std::size_t at = static_cast<std::size_t>(fixed + number);
        return number >= 1 && at <= choices.size() ? position(choices[at - 1]) : 0;
    }
    return 0;
}
