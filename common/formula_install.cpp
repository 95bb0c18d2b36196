// Formula installers and list helpers.
#include "common/formula_install.h"

#include "buttons/onetouch.h"
#include "common/doc_state.h"
#include "conventional/cnvper_db.h"
#include "conventional/perasgnmt_db.h"
#include "conventional/scan_db.h"
#include "ltr/ltrper_db.h"
#include "ltr/ltrsite.h"
#include "ltr/ltrunivid.h"
#include "platform/win/msgbox.h"
#include "radiocfg/radiocfg.h"
#include "signalling/sigcfg_db.h"
#include "signalling/zuvcall_db.h"
#include "signalling/zuvmsg.h"
#include "signalling/zuvsys_db.h"
#include "tones/dtmf.h"
#include "tones/phone.h"
#include "tones/pilvan.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <unordered_map>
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

// Texts of the none entries, as the lists show them: written here only.
const char* const kNoBase = "Без базового";
const char* const kUnassigned = "Не назначено";
const char* const kNo = "Нет";
const char* const kOff = "Выкл.";
const char* const kAllGroups = "Все группы";
// How a shown list of several sets names the records it makes itself.
const char* const kJxFormat = "Транкинг JX-%d";

// The rows. A reference of a model the feature does not exist on is not
// found in its database, and nothing reads its row there.
std::vector<RecordReference>& Declarations()
{
    using R = RefNames;
    using T = RefTarget;
    // Not const: the tests rename a none to show that every list takes it
    // from here. Read through RecordReferences only.
    static std::vector<RecordReference> references = {
        // Personalities: holder, child set, shown, names, targets {set, hidden list}, none, codes.
        {SCAN_RECSET, 0, SCAN_TX_PER, R::Records, {T(CNVPER_RECSET, SCAN_TX_CNV_PER), T(LTRPER_RECSET, SCAN_TX_LTR_PER)},
         nullptr, {SCAN_TX_PER_TYPE_CP, SCAN_TX_PER_INDEX_CP}},
        {SCAN_RECSET, SCAN_MEM_RECSET, SCAN_MEM_PER, R::Records,
         {T(CNVPER_RECSET, SCAN_MEM_CNV_PER), T(LTRPER_RECSET, SCAN_MEM_LTR_PER)}, kUnassigned,
         {SCAN_MEM_PER_TYPE_CP, SCAN_MEM_PER_INDEX_CP}},
        {PERASGNMT_ZONE_RECSET, PERASGNMT_CHAN_RECSET, PERASGNMT_CHAN_PER, R::Records,
         {T(CNVPER_RECSET, PERASGNMT_CHAN_CNV_PER), T(LTRPER_RECSET, PERASGNMT_CHAN_LTR_PER)}, nullptr,
         {PERASGNMT_CHAN_TYPE, PERASGNMT_CHAN_POINTER}},
        // Zuv calls follow their conventional personality through a mirror
        // with Zuv on LTR, else through the unfiltered list.
        {ZUVCALL_RECSET, 0, ZUVCALL_BASE_PER, R::Records,
         {T(CNVPER_RECSET, ZUVCALL_CNV_PER_MIRROR), T(CNVPER_RECSET, ZUVCALL_BASE_PER_ALL),
          T(LTRPER_RECSET, ZUVCALL_LTR_PER_MIRROR)},
         kNoBase, {ZUVCALL_PER_TYPE, ZUVCALL_PER_INDEX}},
        // Messages, statuses and the emergency revert offer the JX
        // personalities themselves: no hidden list follows them.
        {ZUVMSG_RECSET, 0, ZUVMSG_BASE_PER, R::Records,
         {T(CNVPER_RECSET, ZUVMSG_BASE_PER_ALL), T(LTRPER_RECSET, 0, kJxFormat)}, kNoBase,
         {ZUVMSG_PER_TYPE, ZUVMSG_PER_INDEX}},
        {ZUVSTATUS_RECSET, 0, ZUVSTATUS_BASE_PER, R::Records,
         {T(CNVPER_RECSET, ZUVSTATUS_BASE_PER_ALL), T(LTRPER_RECSET, 0, kJxFormat)}, kNoBase,
         {ZUVSTATUS_PER_TYPE, ZUVSTATUS_PER_INDEX}},
        {SIGCFG_OBJ, 0, SIGCFG_EMER_RVT_PER, R::Records,
         {T(CNVPER_RECSET, SIGCFG_EMER_RVT_PER_ALL), T(LTRPER_RECSET, 0, kJxFormat)}, kNoBase,
         {SIGCFG_EMER_RVT_PER_TYPE, SIGCFG_EMER_RVT_PER_INDEX}},
        {PHNSYS_RECSET, 0, PHNSYS_BASE_PER, R::Records, {T(LTRPER_RECSET, PHNSYS_LTR_PER)}, kNoBase,
         {PHNSYS_BASE_PER_TYPE, PHNSYS_BASE_PER_INDEX}},
        {PILVANCALL_RECSET, 0, PILVANCALL_BASE_PER, R::Records, {T(CNVPER_RECSET, PILVANCALL_BASE_PER_ALL)}, kNoBase,
         {PILVANCALL_BASE_PER_INDEX}},
        {DTMFCALL_RECSET, 0, DTMFCALL_BASE_PER, R::Records, {T(CNVPER_RECSET, DTMFCALL_BASE_PER_ALL)}, kNoBase,
         {DTMFCALL_BASE_PER_INDEX}},
        // Talk groups of the personality the shown field `within` names.
        {SCAN_RECSET, 0, SCAN_TX_GROUP, R::Groups, {T(LTRPER_GROUP_RECSET)}, nullptr, {SCAN_TX_GROUP_CP},
         SCAN_TX_PER},
        {SCAN_RECSET, SCAN_MEM_RECSET, SCAN_MEM_GROUP, R::Groups, {T(LTRPER_GROUP_RECSET)}, kAllGroups,
         {SCAN_MEM_GROUP_CP}, SCAN_MEM_PER},
        {PERASGNMT_ZONE_RECSET, PERASGNMT_CHAN_RECSET, PERASGNMT_CHAN_GROUP, R::Groups, {T(LTRPER_GROUP_RECSET)},
         nullptr, {PERASGNMT_CHAN_GROUP_CP}, PERASGNMT_CHAN_PER},
        {ZUVCALL_RECSET, 0, ZUVCALL_BASE_GRP, R::Groups, {T(LTRPER_GROUP_RECSET)}, nullptr, {ZUVCALL_GRP_INDEX},
         ZUVCALL_BASE_PER},
        {ZUVMSG_RECSET, 0, ZUVMSG_BASE_GRP, R::Groups, {T(LTRPER_GROUP_RECSET)}, nullptr, {ZUVMSG_GRP_INDEX},
         ZUVMSG_BASE_PER},
        {ZUVSTATUS_RECSET, 0, ZUVSTATUS_BASE_GRP, R::Groups, {T(LTRPER_GROUP_RECSET)}, nullptr,
         {ZUVSTATUS_GRP_INDEX}, ZUVSTATUS_BASE_PER},
        {SIGCFG_OBJ, 0, SIGCFG_EMER_RVT_GRP, R::Groups, {T(LTRPER_GROUP_RECSET)}, nullptr,
         {SIGCFG_EMER_RVT_GRP_INDEX}, SIGCFG_EMER_RVT_PER},
        {PHNSYS_RECSET, 0, PHNSYS_BASE_GRP, R::Groups, {T(LTRPER_GROUP_RECSET)}, nullptr, {PHNSYS_BASE_GRP_INDEX},
         PHNSYS_BASE_PER},
        // Signalling systems of a conventional personality's receive and
        // transmit sides, each kind followed by a hidden list.
        {CNVPER_RECSET, 0, CNVPER_RX_HSS, R::Systems,
         {T(ZUVSYS_RECSET, CNVPER_RX_ZUV_REF), T(DTMFSYS_RECSET, CNVPER_RX_DTMF_REF),
          T(PILVANSYS_RECSET, CNVPER_RX_PILVAN_REF)},
         kNo, {CNVPER_RX_HSS_TEXT}},
        {CNVPER_RECSET, 0, CNVPER_TX_HSS, R::Systems,
         {T(ZUVSYS_RECSET, CNVPER_TX_ZUV_REF), T(DTMFSYS_RECSET, CNVPER_TX_DTMF_REF),
          T(PILVANSYS_RECSET, CNVPER_TX_PILVAN_REF)},
         kNo, {CNVPER_TX_HSS_TEXT}},
        // A JX personality's lists are synchronised with the Zuv systems
        // themselves.
        {LTRPER_RECSET, 0, LTRPER_RX_SIG_SYS, R::Systems, {T(ZUVSYS_RECSET)}, kNo, {LTRPER_RX_HSS_SYS_CP}},
        {LTRPER_RECSET, 0, LTRPER_TX_SIG_SYS, R::Systems, {T(ZUVSYS_RECSET)}, kNo, {LTRPER_TX_HSS_SYS_CP}},
        // Lists of a set's records and references that are themselves the
        // field the window shows.
        {RADCFG_OBJ, 0, RADCFG_HOME_ZONE, R::Records, {T(PERASGNMT_ZONE_RECSET)}, kNoBase, {}},
        {RADCFG_OBJ, 0, RADCFG_HOME_CHANNEL, R::Records, {T(PERASGNMT_CHAN_RECSET)}, nullptr, {}, RADCFG_HOME_ZONE},
        {RADCFG_OBJ, 0, RADCFG_HOME_ZONE_2, R::Records, {T(PERASGNMT_ZONE_RECSET)}, kNoBase, {}},
        {RADCFG_OBJ, 0, RADCFG_HOME_CHANNEL_2, R::Records, {T(PERASGNMT_CHAN_RECSET)}, nullptr, {},
         RADCFG_HOME_ZONE_2},
        {CNVPER_RECSET, 0, CNVPER_SCAN_LIST, R::Records, {T(SCAN_RECSET)}, kOff, {}},
        {CNVPER_RECSET, 0, CNVPER_PHONE_SYS, R::Systems, {T(PHNSYS_RECSET)}, kOff, {}},
        {CNVPER_RECSET, 0, CNVPER_DR_ZONE, R::Records, {T(PERASGNMT_ZONE_RECSET)}, nullptr, {}},
        {CNVPER_RECSET, 0, CNVPER_DR_CHAN, R::Records, {T(PERASGNMT_CHAN_RECSET)}, nullptr, {}, CNVPER_DR_ZONE},
        {LTRPER_RECSET, 0, LTRPER_SITE, R::Records, {T(LTRSITE_RECSET)}, nullptr, {}},
        {LTRPER_RECSET, 0, LTRPER_UNIVID_LIST, R::Records, {T(LTRUNIVID_RECSET)}, kNo, {}},
        {LTRPER_RECSET, 0, LTRPER_SCAN_LIST, R::Records, {T(SCAN_RECSET)}, kOff, {}},
        {LTRPER_RECSET, 0, LTRPER_PHONE_SYS, R::Systems, {T(PHNSYS_RECSET)}, kOff, {}},
        {LTRPER_RECSET, 0, LTRPER_DATA_ZONE, R::Records, {T(PERASGNMT_ZONE_RECSET)}, nullptr, {}},
        {LTRPER_RECSET, 0, LTRPER_DATA_CHAN, R::Records, {T(PERASGNMT_CHAN_RECSET)}, nullptr, {}, LTRPER_DATA_ZONE},
        {PERASGNMT_ZONE_RECSET, 0, PERASGNMT_ZONE_LTR_PER, R::Records, {T(LTRPER_RECSET)}, nullptr, {}},
        {ZUVCALL_RECSET, 0, ZUVCALL_SYS, R::Systems, {T(ZUVSYS_RECSET)}, nullptr, {}},
        {ZUVMSG_RECSET, 0, ZUVMSG_SYS, R::Systems, {T(ZUVSYS_RECSET)}, nullptr, {}},
        {ZUVSTATUS_RECSET, 0, ZUVSTATUS_SYS, R::Systems, {T(ZUVSYS_RECSET)}, nullptr, {}},
        {PILVANCALL_RECSET, 0, PILVANCALL_SYS_PTR, R::Systems, {T(PILVANSYS_RECSET)}, nullptr, {}},
        {DTMFCALL_RECSET, 0, DTMFCALL_SYS_PTR, R::Systems, {T(DTMFSYS_RECSET)}, nullptr, {}},
        // A one-touch call's entry: a message or a status.
        {ONETOUCH_RECSET, 0, ONETOUCH_NUMBER, R::Records, {T(ZUVMSG_RECSET), T(ZUVSTATUS_RECSET)}, nullptr, {}},
    };
    return references;
}

// The rows by the keys the roads look them up by: shown field, hidden list,
// code. Formulas ask on every run, so the rows are indexed once.
struct RowIndex {
    std::unordered_map<Am_Slot_Key, const RecordReference*> shown, hidden, code;
    RowIndex()
    {
        for (const RecordReference& r : Declarations()) {
            shown.emplace(r.shown, &r);
            for (Am_Slot_Key key : r.hidden)
                hidden.emplace(key, &r);
            for (Am_Slot_Key key : r.codes)
                code.emplace(key, &r);
        }
    }
};

const RecordReference* Lookup(std::unordered_map<Am_Slot_Key, const RecordReference*> RowIndex::*by, Am_Slot_Key key)
{
    static const RowIndex index;
    const auto& map = index.*by;
    const auto it = map.find(key);
    return it != map.end() ? it->second : nullptr;
}

} // namespace

RecordReference::RecordReference(Am_Slot_Key holder_, Am_Slot_Key childSet_, Am_Slot_Key shown_, RefNames names_,
                                 std::vector<RefTarget> targets_, const char* none_, std::vector<Am_Slot_Key> codes_,
                                 Am_Slot_Key within_)
    : holder(holder_), childSet(childSet_), shown(shown_), names(names_), targets(std::move(targets_)), none(none_),
      codes(std::move(codes_)), within(within_)
{
    for (const RefTarget& t : targets)
        if (t.hidden != 0)
            hidden.push_back(t.hidden);
}

const RefTarget* RecordReference::TargetOfHidden(Am_Slot_Key key) const
{
    for (const RefTarget& t : targets)
        if (t.hidden == key)
            return &t;
    return nullptr;
}

const std::vector<RecordReference>& RecordReferences() { return Declarations(); }

const RecordReference* FindRecordReference(Am_Slot_Key shown) { return Lookup(&RowIndex::shown, shown); }
const RecordReference* FindReferenceOfCode(Am_Slot_Key code) { return Lookup(&RowIndex::code, code); }
const RecordReference* FindReferenceOfHidden(Am_Slot_Key hidden) { return Lookup(&RowIndex::hidden, hidden); }

const char* DeclaredNone(Am_Slot_Key shown)
{
    const RecordReference* declared = FindRecordReference(shown);
    return declared ? declared->none : nullptr;
}

CDbRecRefIndex RecRefOf(const Am_Object& field)
{
    if (!field.Valid())
        return CDbRecRefIndex();
    if (CDbRecRefIndex::Is(field))
        return CDbRecRefIndex(field);
    return CDbListInfo::Is(field) ? CDbListInfo(field).GetRecRef() : CDbRecRefIndex();
}

Am_Object RootPartOf(const Am_Object& field, Am_Slot_Key key)
{
    Am_Object top = field;
    for (Am_Object o = field.Get_Owner(); o.Valid(); o = o.Get_Owner())
        top = o;
    const Am_Object part = top.Valid() ? top.Get_Part(key) : Am_Object();
    return part.Valid() ? part : DbPart(key);
}

namespace {

int FixedItems(const Am_Object& list)
{
    return static_cast<int>(list.Get(SLOT_REC_REF_FIXED_ITEMS).List_Items().size());
}

// What entry `index` (from 1) of a shown list names, by the records kept
// beside it: a run of fixed entries is an int (their number), a run of a
// set's records that set's own record list, a single record the record.
enum class Names { Unknown, Fixed, Record };
Names EntryOf(const Am_Value& kept, int index, Am_Object& record)
{
    if (!kept.IsList() || index < 1)
        return Names::Unknown;
    std::size_t left = static_cast<std::size_t>(index - 1);
    for (const Am_Value& run : kept.List_Items()) {
        if (run.IsInt()) {
            const std::size_t n = static_cast<std::size_t>(run.AsInt());
            if (left < n)
                return Names::Fixed;
            left -= n;
        } else if (run.IsList()) {
            const std::vector<Am_Value>& records = run.List_Items();
            if (left < records.size()) {
                record = records[left].AsObject();
                return Names::Record;
            }
            left -= records.size();
        } else {
            if (left == 0) {
                record = run.AsObject();
                return Names::Record;
            }
            --left;
        }
    }
    return Names::Unknown;
}

// The position (from 1) of the entry that names record, 0 when none does.
int PositionOf(const Am_Value& kept, const Am_Object& record)
{
    int before = 0;
    const Am_Value wanted(record);
    for (const Am_Value& run : kept.List_Items()) {
        if (run.IsInt()) {
            before += run.AsInt();
        } else if (run.IsList()) {
            const long at = run.AsList().Index_Of(wanted);
            if (at >= 0)
                return before + static_cast<int>(at) + 1;
            before += static_cast<int>(run.List_Items().size());
        } else {
            ++before;
            if (run == wanted)
                return before;
        }
    }
    return 0;
}

// The number of fixed entries the records kept begin with.
int LeadingFixed(const Am_Value& kept)
{
    const std::vector<Am_Value>& runs = kept.List_Items();
    return !runs.empty() && runs.front().IsInt() ? runs.front().AsInt() : 0;
}

bool Deleted(Am_Constraint_Context& cc, const Am_Object& record)
{
    return !record.Valid() || record.Get(cc, SLOT_RECORD_DELETED).AsBool();
}

} // namespace

// ---- Shown lists of several sets

ShownChoicesBuilder::ShownChoicesBuilder(Am_Constraint_Context& cc, const Am_Object& shown)
    : cc_(cc), shown_(shown), declared_(shown.Valid() ? FindRecordReference(shown.Get_Key()) : nullptr)
{
    // A field gone with its record (a formula that runs once more while a
    // record is deleted) needs no declaration.
    if (!declared_ && shown.Valid())
        win::Log("record references: field " + std::to_string(shown.Get_Key()) + " is declared nowhere");
}

ShownChoicesBuilder& ShownChoicesBuilder::Head(const char* text)
{
    pieces_.push_back({Piece::Head, text ? text : "", Source(), 0});
    return *this;
}

ShownChoicesBuilder& ShownChoicesBuilder::None()
{
    if (declared_ && declared_->none)
        Head(declared_->none);
    return *this;
}

ShownChoicesBuilder::Source ShownChoicesBuilder::SourceOf(Am_Slot_Key key) const
{
    Source source;
    if (!declared_)
        return source;
    const RefTarget* target = nullptr;
    for (const RefTarget& t : declared_->targets)
        if (t.hidden == key || (t.hidden == 0 && t.set == key))
            target = &t;
    if (!target)
        return source;
    CDbRecSet set;
    if (target->hidden != 0) {
        const Am_Object hidden = shown_.Get_Sibling(target->hidden);
        const CDbRecRefIndex ref = RecRefOf(hidden);
        if (!ref.Valid())
            return source;
        source.choices = hidden.Get(cc_, SLOT_CHOICE_LIST);
        source.first = static_cast<std::size_t>(FixedItems(hidden));
        set = ref.GetRecSet(cc_);
    } else {
        set = CDbRecSet(RootPartOf(shown_, target->set));
        source.format = target->format ? target->format : "%d";
    }
    if (set.Valid())
        source.records = set.Get(cc_, SLOT_RECORD_LIST);
    const std::size_t records = source.records.List_Items().size();
    if (source.format) {
        source.count = records;
    } else {
        // A hidden list's choices follow its set: one text per record.
        const std::size_t texts = source.choices.List_Items().size();
        source.count = std::min(records, texts > source.first ? texts - source.first : 0);
    }
    return source;
}

ShownChoicesBuilder& ShownChoicesBuilder::All(Am_Slot_Key target)
{
    const Source source = SourceOf(target);
    if (source.count > 0)
        pieces_.push_back({Piece::All, nullptr, source, 0});
    return *this;
}

namespace {

bool SameSource(const ShownChoicesBuilder::Source& a, const ShownChoicesBuilder::Source& b)
{
    return a.first == b.first && a.count == b.count && a.format == b.format &&
           a.choices.AsList().Same_Items(b.choices.AsList()) && a.records.AsList().Same_Items(b.records.AsList());
}

bool SamePieces(const std::vector<ShownChoicesBuilder::Piece>& a, const std::vector<ShownChoicesBuilder::Piece>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const ShownChoicesBuilder::Piece& x = a[i];
        const ShownChoicesBuilder::Piece& y = b[i];
        if (x.kind != y.kind || x.at != y.at)
            return false;
        if (x.kind == ShownChoicesBuilder::Piece::Head ? std::strcmp(x.text, y.text) != 0 : !SameSource(x.source, y.source))
            return false;
    }
    return true;
}

// The text of entry i of a source.
Am_Value SourceText(const ShownChoicesBuilder::Source& source, std::size_t i)
{
    if (!source.format)
        return source.choices.List_Items()[source.first + i];
    char text[64];
    std::snprintf(text, sizeof text, source.format, static_cast<int>(i) + 1);
    return Am_Value(text);
}

// A list made of pieces, with the heads' texts held (the pieces point at
// texts that live as long as the program, or at a row's).
struct MadeChoices {
    std::vector<ShownChoicesBuilder::Piece> pieces;
    std::vector<std::string> heads;
    ShownChoices choices;
};

} // namespace

ShownChoices ShownChoicesBuilder::Done()
{
    // Every record of a set makes the same list of the same shared lists:
    // the last few made are shared, not made again. They hold the sources'
    // lists (of texts and of records) only while they are among the last.
    constexpr std::size_t kKept = 8;
    thread_local std::vector<MadeChoices> made;
    thread_local std::size_t next = 0;
    for (const MadeChoices& m : made)
        if (SamePieces(m.pieces, pieces_)) {
            ShownChoices shared = m.choices;
            shared.texts.Start();
            return shared;
        }
    ShownChoices choices;
    for (const Piece& piece : pieces_) {
        switch (piece.kind) {
        case Piece::Head: {
            choices.texts.Add(Am_Value(piece.text), Am_TAIL, false);
            const std::vector<Am_Value>& runs = choices.records.Items();
            if (!runs.empty() && runs.back().IsInt())
                choices.records.Set_Nth(runs.size() - 1, Am_Value(runs.back().AsInt() + 1));
            else
                choices.records.Add(Am_Value(1), Am_TAIL, false);
            break;
        }
        case Piece::All:
            for (std::size_t i = 0; i < piece.source.count; ++i)
                choices.texts.Add(SourceText(piece.source, i), Am_TAIL, false);
            // The set's own list: shared, not copied.
            if (piece.source.count == piece.source.records.List_Items().size())
                choices.records.Add(piece.source.records, Am_TAIL, false);
            else
                for (std::size_t i = 0; i < piece.source.count; ++i)
                    choices.records.Add(piece.source.records.List_Items()[i], Am_TAIL, false);
            break;
        case Piece::One:
            choices.texts.Add(SourceText(piece.source, piece.at), Am_TAIL, false);
            choices.records.Add(piece.source.records.List_Items()[piece.at], Am_TAIL, false);
            break;
        }
    }
    MadeChoices keep;
    keep.pieces = pieces_;
    // The heads point at texts of their own from now on.
    keep.heads.reserve(pieces_.size());
    for (Piece& piece : keep.pieces)
        if (piece.kind == Piece::Head) {
            keep.heads.emplace_back(piece.text);
            piece.text = keep.heads.back().c_str();
        }
    keep.choices = choices;
    if (made.size() < kKept) {
        made.push_back(std::move(keep));
    } else {
        made[next] = std::move(keep);
        next = (next + 1) % kKept;
    }
    choices.texts.Start();
    return choices;
}

int EntryOfRecord(const ShownChoices& choices, const Am_Object& record)
{
    return record.Valid() ? PositionOf(Am_Value(choices.records), record) : 0;
}

int EntryOfRecord(const Am_Object& shown, const Am_Object& record)
{
    return shown.Valid() && record.Valid() ? PositionOf(shown.Get(SLOT_REF_RECORDS), record) : 0;
}

void NoteShownRecords(const Am_Object& shown, const ShownChoices& choices)
{
    const Am_Value records(choices.records);
    if (shown.Get(SLOT_REF_RECORDS) != records)
        shown.Set(SLOT_REF_RECORDS, records);
}

namespace {

// The record a declared reference names, read plainly or through a context.
// A shown list of several sets answers by the records kept beside its texts;
// a list of a set's records and a reference by their reference's record.
template <class Read>
Am_Object NamedRecord(const Am_Object& shown, Read read)
{
    if (!shown.Valid())
        return Am_Object();
    const int index = read(shown, SLOT_LIST_INDEX).AsInt();
    const Am_Value kept = read(shown, SLOT_REF_RECORDS);
    Am_Object record;
    if (kept.IsList()) {
        if (EntryOf(kept, index, record) != Names::Record)
            return Am_Object();
    } else if (const CDbRecRefIndex ref = RecRefOf(shown); ref.Valid()) {
        // A list of a set's records names none on one of its fixed items.
        if (!CDbRecRefIndex::Is(shown) && index <= FixedItems(shown))
            return Am_Object();
        record = read(ref, SLOT_REC_REF_TARGET).AsObject();
    } else if (index > 0) {
        // A list that follows a record itself keeps it in its slot 935.
        record = read(shown, SLOT_REC_REF_TARGET).AsObject();
    }
    return record.Valid() && !read(record, SLOT_RECORD_DELETED).AsBool() ? record : Am_Object();
}

} // namespace

Am_Object ShownRecord(const Am_Object& shown)
{
    return NamedRecord(shown, [](const Am_Object& o, Am_Slot_Key key) { return o.Get(key); });
}

Am_Object ShownRecord(Am_Constraint_Context& cc, const Am_Object& shown)
{
    return NamedRecord(shown, [&](const Am_Object& o, Am_Slot_Key key) { return o.Get(cc, key); });
}

int ChosenFixedEntry(Am_Constraint_Context& cc, const Am_Object& shown)
{
    if (!shown.Valid())
        return 0;
    const int index = shown.Get(cc, SLOT_LIST_INDEX).AsInt();
    Am_Object record;
    return EntryOf(shown.Get(cc, SLOT_REF_RECORDS), index, record) == Names::Fixed ? index : 0;
}

ShownReference::ShownReference(Am_Constraint_Context& cc, const Am_Object& shown)
    : cc_(cc), shown_(shown), declared_(shown.Valid() ? FindRecordReference(shown.Get_Key()) : nullptr)
{
    // A field gone with its record (a formula that runs once more while a
    // record is deleted) needs no declaration.
    if (!declared_ && shown.Valid())
        win::Log("record references: field " + std::to_string(shown.Get_Key()) + " is declared nowhere");
    else
        for (Am_Slot_Key key : declared_->hidden)
            if (const Am_Object sibling = shown.Get_Sibling(key); sibling.Valid())
                sibling.Get(cc, SLOT_LIST_INDEX);
}

int ShownReference::Entry(const ShownChoices& now) const
{
    const int index = shown_.Get(SLOT_LIST_INDEX).AsInt();
    if (index <= 0 || !shown_.Get(SLOT_VALID).AsBool())
        return 0;
    const Am_Value kept = shown_.Get(SLOT_REF_RECORDS);
    const Am_Value nowKept(now.records);
    Am_Object record;
    switch (EntryOf(kept, index, record)) {
    case Names::Fixed:
        return -1;
    case Names::Record:
        if (Deleted(cc_, record))
            return declared_ ? DeclaredNoneEntry(shown_, now.texts) : 0;
        return PositionOf(nowKept, record);
    case Names::Unknown:
        break;
    }
    // A list no builder made, or an index past what it made: its fixed
    // entries are the builder's, anything else stands for no record.
    if (kept.IsList())
        return 0;
    return index <= LeadingFixed(nowKept) ? -1 : (now.texts.Length() > 0 ? 1 : 0);
}

int HiddenEntry(Am_Constraint_Context& cc, const Am_Object& hidden)
{
    const int own = hidden.Get(SLOT_VALID).AsBool() ? hidden.Get(SLOT_LIST_INDEX).AsInt() : 0;
    const RecordReference* declared = hidden.Valid() ? FindReferenceOfHidden(hidden.Get_Key()) : nullptr;
    const Am_Object shown = declared ? hidden.Get_Sibling(declared->shown) : Am_Object();
    if (!shown.Valid() || !shown.Get(cc, SLOT_APPLICABLE).AsBool() || !shown.Get(cc, SLOT_VALID).AsBool())
        return own;
    const int index = shown.Get(cc, SLOT_LIST_INDEX).AsInt();
    const Am_Value kept = shown.Get(cc, SLOT_REF_RECORDS);
    if (index <= 0)
        return own;
    Am_Object record;
    if (EntryOf(kept, index, record) != Names::Record)
        return 1;   // a fixed entry of the shown list, or its first list: the hidden list's own "Нет"
    if (Deleted(cc, record))
        return own;
    const CDbRecSet set = RecRefOf(hidden).GetRecSet();
    const int number = set.Valid() ? set.GetRecordNumber(record) : 0;
    return number > 0 ? FixedItems(hidden) + number : 1;
}

CDbRecSet NamedGroups(Am_Constraint_Context& cc, const Am_Object& group)
{
    const RecordReference* declared = group.Valid() ? FindRecordReference(group.Get_Key()) : nullptr;
    if (!declared || declared->names != RefNames::Groups || declared->within == 0 || declared->targets.empty())
        return CDbRecSet();
    const Am_Object personality = ShownRecord(cc, group.Get_Sibling(declared->within));
    return personality.Valid() ? CDbRecSet(personality.Get_Object(declared->targets.front().set)) : CDbRecSet();
}

int DeclaredNoneEntry(const Am_Object& shown, const Am_Value_List& list)
{
    const RecordReference* declared = shown.Valid() ? FindRecordReference(shown.Get_Key()) : nullptr;
    return declared && declared->none && list.Length() > 0 ? 1 : 0;
}

namespace {

// Whether a delete took the record the reference last named: a reference
// object's, or the one a list that follows a record itself (a list of a
// group's numbers) names in its own slot 935.
bool TargetDeleted(const Am_Object& reference)
{
    Am_Object target;
    if (const CDbRecRefIndex ref = RecRefOf(reference); ref.Valid())
        target = ref.Get_Object(SLOT_REC_REF_TARGET);
    else if (reference.Valid() && reference.Get(SLOT_REC_REF_TARGET).IsObject())
        target = reference.Get(SLOT_REC_REF_TARGET).AsObject();
    return target.Valid() && target.Get(SLOT_RECORD_DELETED).AsBool();
}

} // namespace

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
    return declared && shown.Get(SLOT_LIST_INDEX).AsInt() > 0 ? ShownRecord(shown) : Am_Object();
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
    const CDbListInfo list(shown);
    const int none = lost && list.Valid() ? DeclaredNoneEntry(shown, list.GetChoices()) : 0;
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
    if (!target.Valid() || !Deleted(cc, target) || self.Get(cc, SLOT_LIST_INDEX).AsInt() != 0)
        return Am_Value(false);
    const int none = DeclaredNoneEntry(self, CDbListInfo(self).GetChoices());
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
