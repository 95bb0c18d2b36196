// Every field that names a record, found by what the database says of the
// field: a record reference (the field's type), a list synchronised with a
// set's records (its record set and item format), a list whose choices are
// made of the items of such lists ("Конвенциональн-3", "Транкинг JX-2"), or
// a list numbering the records of the child set of the record its sibling
// names (a JX personality's groups), in the windows the model offers (those
// whose commands the document enables). The references are spread over
// records of the sets they name, a record of each set where a list offers
// several, and every such record is given an identity of its own (a name,
// or a value of one of its fields, typed in its window, that no other
// record of its kind holds). The first save must keep all of it. Then, set
// by set (the sets of the windows the model offers), a record is appended
// and one inserted at 1, a named record is deleted and another one, the last
// record moved to the first place, a named record moved and every named
// record deleted. After every edit each reference shows, as its window
// shows it, the text that names its record under its new number, or, where
// its record was deleted, the none entry its list has (the system's own
// text) or nothing, which the save refuses naming the reference's record;
// the save writes what the window shows, and in the reopened file the
// reference names the record found there by its identity.
// Generated names follow their records through the same edits; a name the
// user typed in each set stays, as typed, through them and the reopens.
#include "tests/integration/presets.h"

#include "common/formula_install.h"
#include "document/cmd_enable.h"
#include "document/tavik_view.h"
#include "platform/db/db_user_set.h"
#include "platform/ud/ud_xchg.h"
#include "platform/ui/ui_winrep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <regex>
#include <set>

namespace { namespace TAVIK_TEST_FILE {

using namespace integ;

// ---- Paths: where an object is, the same in every document of the shape

std::string PathOf(const Am_Object& object)
{
    std::vector<std::string> steps;
    Am_Object o = object;
    while (o.Valid()) {
        const Am_Object owner = o.Get_Owner();
        if (!owner.Valid())
            break;   // the root
        if (CDbRecSet::Is(owner)) {
            steps.push_back(std::to_string(owner.Get_Key()) + "#" +
                            std::to_string(CDbRecSet(owner).GetRecordNumber(o)));
            o = owner.Get_Owner();
        } else {
            steps.push_back(std::to_string(o.Get_Key()));
            o = owner;
        }
    }
    std::string path;
    for (auto it = steps.rbegin(); it != steps.rend(); ++it)
        path += (path.empty() ? "" : "/") + *it;
    return path;
}

std::string Shape(const std::string& path) { return std::regex_replace(path, std::regex("#[0-9]+"), "#"); }

// The set a record is one of.
CDbRecSet SetOf(const Am_Object& record) { return CDbRecSet(record.Get(SLOT_OWNER_RECSET).AsObject()); }

int NumberOf(const Am_Object& record)
{
    const CDbRecSet set = SetOf(record);
    return set.Valid() && !record.Get(SLOT_RECORD_DELETED).AsBool() ? set.GetRecordNumber(record) : 0;
}

// Every record set of the shape ("4200", "5100#/5133"), in the document.
std::vector<CDbRecSet> SetsOfShape(CTavikDoc& doc, const std::string& shape)
{
    std::vector<Am_Object> at{doc.GetDatabase()};
    std::size_t from = 0;
    while (from <= shape.size()) {
        const std::size_t end = std::min(shape.find('/', from), shape.size());
        const std::string step = shape.substr(from, end - from);
        const Am_Slot_Key key = static_cast<Am_Slot_Key>(std::stoul(step));
        const bool records = step.find('#') != std::string::npos;
        std::vector<Am_Object> next;
        for (const Am_Object& o : at) {
            const Am_Object part = o.Get_Part(key);
            if (!part.Valid())
                continue;
            if (!records) {
                next.push_back(part);
                continue;
            }
            const CDbRecSet set(part);
            for (int r = 1; r <= set.GetNumberOfRecords(); ++r)
                next.push_back(set.GetRecord(r));
        }
        at = std::move(next);
        from = end + 1;
    }
    std::vector<CDbRecSet> sets;
    for (const Am_Object& o : at)
        if (CDbRecSet::Is(o))
            sets.push_back(CDbRecSet(o));
    return sets;
}

// ---- What the database says of a field that names a record

bool IsSynced(const Am_Object& field)
{
    const CDbListInfo list(field);
    return list.Valid() && list.GetRecRef().Valid() && list.GetRecRef().GetRecSet().Valid();
}
int FixedCount(const Am_Object& synced)
{
    return static_cast<int>(synced.Get(SLOT_REC_REF_FIXED_ITEMS).List_Items().size());
}
std::string FormatOf(const Am_Object& synced) { return synced.Get(SLOT_REC_REF_FORMAT).AsString(); }
// A format that names its records by more than their number.
bool NamedFormat(const std::string& format) { return !format.empty() && format != "%d"; }

bool Tied(const Am_Object& field)
{
    CUiCtrlRepSlot tie;
    return QelGetWinIDMap().FindCtrlRepSlot(field, tie);
}

// Whether the technician can open the window: the document enables its
// command (the tree, the function menu and the toolbar offer it), or has no
// say in it. Every feature window's id is also its command's.
bool Offered(CTavikDoc& doc, UINT windowId)
{
    bool handled = false;
    const bool enabled = IsFeatureCommandUpdateEnabled(doc.GetDocFlags(), doc.GetModelCaps(), windowId, handled);
    return !handled || enabled;
}

// Whether a window the model offers shows the record's fields: one of them
// is tied to a control of a window the document registered and offers (a
// feature the model lacks keeps its records in the database, but no window
// the technician can open and no codeplug block holds them).
bool Windowed(CTavikDoc& doc, const Am_Object& record)
{
    for (Am_Slot_Key key : record.Get_Part_Keys()) {
        CUiCtrlRepSlot tie;
        if (QelGetWinIDMap().FindCtrlRepSlot(record, key, tie) && QelGetWinIDMap().Lookup(tie.windowId) &&
            Offered(doc, tie.windowId))
            return true;
    }
    return false;
}

enum class How {
    Reference,   // a record reference: the window lists the record numbers
    Synced,      // a list of a set's records, shown
    Composed,    // a list made of the record items of synchronised lists
    Numbered,    // "1".."n": the records of the child set of the record a sibling names
};

struct Found {
    std::string path;   // of the field
    Am_Object field;
    How how;
};

// The record items of every list synchronised with a set, under a named
// format: a text names one record (ambiguous texts name none).
struct RecordTexts {
    std::map<std::string, Am_Object> records;   // text -> record
    std::map<const void*, std::string> formats;  // set -> its item format
    std::set<std::string> all;                   // every record item, ambiguous ones too
};

RecordTexts CollectRecordTexts(CTavikDoc& doc)
{
    RecordTexts t;
    std::set<std::string> ambiguous;
    VisitAllFields(doc, [&](const Am_Object& field, const std::string&) {
        if (!IsSynced(field) || !NamedFormat(FormatOf(field)))
            return;
        const CDbRecSet set = CDbListInfo(field).GetRecRef().GetRecSet();
        if (t.formats.count(set.Am_Data()))
            return;
        t.formats[set.Am_Data()] = FormatOf(field);
        const std::vector<std::string> choices = udFieldChoices(field);
        for (std::size_t i = static_cast<std::size_t>(FixedCount(field)); i < choices.size(); ++i) {
            const Am_Object record = set.GetRecord(static_cast<int>(i) + 1 - FixedCount(field));
            t.all.insert(choices[i]);
            const auto [it, added] = t.records.emplace(choices[i], record);
            if (!added && it->second != record)
                ambiguous.insert(choices[i]);
        }
    });
    for (const std::string& text : ambiguous)
        t.records.erase(text);
    return t;
}

// The record a composed list's text names: through the synchronised lists of
// its own record first, then through every set's items.
Am_Object ComposedRecord(const Am_Object& field, const std::string& text, const RecordTexts& texts)
{
    if (text.empty())
        return Am_Object();
    const Am_Object owner = field.Get_Owner();
    for (Am_Slot_Key key : owner.Get_Part_Keys()) {
        const Am_Object part = owner.Get_Part(key);
        if (part == field || !IsSynced(part) || !NamedFormat(FormatOf(part)))
            continue;
        const std::vector<std::string> choices = udFieldChoices(part);
        for (std::size_t i = static_cast<std::size_t>(FixedCount(part)); i < choices.size(); ++i)
            if (choices[i] == text)
                return CDbListInfo(part).GetRecRef().GetRecSet().GetRecord(static_cast<int>(i) + 1 - FixedCount(part));
    }
    const auto it = texts.records.find(text);
    return it == texts.records.end() ? Am_Object() : it->second;
}

bool NumberedChoices(const std::vector<std::string>& choices)
{
    for (std::size_t i = 0; i < choices.size(); ++i)
        if (choices[i] != std::to_string(i + 1))
            return false;
    return !choices.empty();
}

// The record a field names by the text it shows (null: none, a fixed
// entry, nothing chosen).
Am_Object RecordShown(const Found& f, const RecordTexts& texts, const std::vector<Found>& all);

// The child set of `record` with exactly n records, or null.
CDbRecSet ChildSetOf(const Am_Object& record, int n)
{
    if (!record.Valid())
        return CDbRecSet();
    for (Am_Slot_Key key : record.Get_Part_Keys())
        if (const Am_Object part = record.Get_Part(key); CDbRecSet::Is(part) && CDbRecSet(part).GetNumberOfRecords() == n)
            return CDbRecSet(part);
    return CDbRecSet();
}

// The set a numbered list counts: the child set, as long as the list, of the
// record a composed or synchronised sibling names.
CDbRecSet NumberedSet(const Found& f, const RecordTexts& texts, const std::vector<Found>& all)
{
    const int n = static_cast<int>(udFieldChoices(f.field).size());
    for (const Found& sibling : all)
        if (sibling.field.Get_Owner() == f.field.Get_Owner() &&
            (sibling.how == How::Composed || sibling.how == How::Synced))
            if (const CDbRecSet set = ChildSetOf(RecordShown(sibling, texts, all), n); set.Valid())
                return set;
    return CDbRecSet();
}

Am_Object RecordShown(const Found& f, const RecordTexts& texts, const std::vector<Found>& all)
{
    const std::string text = udFieldText(f.field);
    switch (f.how) {
    case How::Reference: {
        const int n = text.empty() ? 0 : std::atoi(text.c_str());
        return n > 0 ? CDbRecRefIndex(f.field).GetRecSet().GetRecord(n) : Am_Object();
    }
    case How::Synced: {
        const std::vector<std::string> choices = udFieldChoices(f.field);
        const int at = udFieldChoiceIndex(f.field);
        if (at < FixedCount(f.field) || choices[static_cast<std::size_t>(at)] != text)
            return Am_Object();
        return CDbListInfo(f.field).GetRecRef().GetRecSet().GetRecord(at + 1 - FixedCount(f.field));
    }
    case How::Composed: return ComposedRecord(f.field, text, texts);
    case How::Numbered: {
        const int n = text.empty() ? 0 : std::atoi(text.c_str());
        const CDbRecSet set = NumberedSet(f, texts, all);
        return set.Valid() && n > 0 ? set.GetRecord(n) : Am_Object();
    }
    }
    return Am_Object();
}

// The text a field's window shows for the record (as the field's choices
// spell it): its number, or the item of its set's format.
std::string TextNaming(const Found& f, const Am_Object& record, const RecordTexts& texts)
{
    const int n = NumberOf(record);
    if (n == 0)
        return "(deleted)";
    std::string format = "%d";
    if (f.how == How::Synced)
        format = FormatOf(f.field);
    else if (f.how == How::Composed)
        if (const auto it = texts.formats.find(SetOf(record).Am_Data()); it != texts.formats.end())
            format = it->second;
    char text[96];
    std::snprintf(text, sizeof text, format.c_str(), n);
    return text;
}

// Every field of the document that names a record and that the user chooses
// in (it applies and is editable); a synchronised list no window shows is
// the road behind a composed list, not a reference of its own.
std::vector<Found> FieldsNamingRecords(CTavikDoc& doc, const RecordTexts& texts)
{
    std::vector<Found> out;
    std::vector<Found> numbered;
    std::map<const void*, bool> windowed;
    VisitAllFields(doc, [&](const Am_Object& field, const std::string& path) {
        if (!udIsApplicable(field) || !udIsEditable(field))
            return;
        const Am_Object owner = field.Get_Owner();
        const auto known = windowed.find(owner.Am_Data());
        if (known == windowed.end() ? !(windowed[owner.Am_Data()] = Windowed(doc, owner)) : !known->second)
            return;
        if (CDbRecRefIndex::Is(field)) {
            out.push_back({path, field, How::Reference});
        } else if (IsSynced(field)) {
            if (Tied(field))
                out.push_back({path, field, How::Synced});
        } else if (CDbListInfo::Is(field)) {
            const std::vector<std::string> choices = udFieldChoices(field);
            if (std::any_of(choices.begin(), choices.end(), [&](const std::string& c) { return texts.all.count(c); }))
                out.push_back({path, field, How::Composed});
            else if (Tied(field) && NumberedChoices(choices))
                numbered.push_back({path, field, How::Numbered});
        }
    });
    for (const Found& f : numbered)
        if (NumberedSet(f, texts, out).Valid())
            out.push_back(f);
    return out;
}

// ---- The none entries of the shown lists, as the system words them

const char kNoBase[] = "Без базового";
const char kUnassigned[] = "Не назначено";
const char kNo[] = "Нет";
const char kOff[] = "Выкл.";
const char kAllGroups[] = "Все группы";

// What a list shows once the record it named is deleted; a field not here
// shows nothing, and the save refuses it naming its record.
const std::map<Am_Slot_Key, const char*> kNoneOf = {
    {5822, kUnassigned},                                    // scan-list member
    {5827, kAllGroups},                                     // its group
    {6105, kNoBase}, {7319, kNoBase}, {7334, kNoBase},      // Zuv call, message, status
    {6433, kNoBase},                                        // emergency revert
    {5730, kNoBase},                                        // phone system
    {6204, kNoBase}, {6705, kNoBase},                       // Pilvan and DTMF calls
    {4146, kNoBase}, {4196, kNoBase},                       // home zones
    {4228, kNo}, {4230, kNo}, {5119, kNo}, {5121, kNo},     // signalling systems
    {5111, kNo},                                            // a JX personality's universal-ID list
    {4239, kOff}, {4240, kOff}, {5112, kOff}, {5115, kOff}, // scan lists, phone systems
};

// ---- Generated names: the seven kinds, by their set, field and format

struct NameKind {
    Am_Slot_Key set;
    Am_Slot_Key field;
    const char* format;
};
const NameKind kNameKinds[] = {
    {4200, 4207, "Conv Pers %d"},  {5400, 5403, "Per Asgnmt %d"}, {6101, 6102, "Zuv Call %d"},
    {7315, 7316, "Zuv Msg %d "},   {7330, 7331, "Zuv Status %d"}, {6201, 6202, "Pilvan Call %d"},
    {6700, 6701, "DTMF Call %d"},
};
std::string Generated(const char* format, int n)
{
    char text[64];
    std::snprintf(text, sizeof text, format, n);
    return text;
}
const NameKind* NameKindOf(const std::string& setPath)
{
    for (const NameKind& k : kNameKinds)
        if (setPath == std::to_string(k.set))
            return &k;
    return nullptr;
}

// ---- Identities: a text of the record (or of the first record of one of
// its child sets: a JX personality's first group's name) that no other
// record of its kind holds. A record with no text to give one (a Zuv
// system, a personality of a model with no display) is known by its place:
// where the edited document has it, the reopened file has it too.

struct Identity {
    std::string shape;   // of the record's set
    Am_Slot_Key via;     // 0, or the child set whose first record holds the field
    Am_Slot_Key key;     // the field; 0: none, the record is known by its place
    std::string value;   // as its window shows it
};

Am_Object IdentityField(const Am_Object& record, Am_Slot_Key via, Am_Slot_Key key)
{
    if (!via)
        return record.Get_Object(key);
    const CDbRecSet child(record.Get_Object(via));
    return child.Valid() ? child.GetRecord(1).Get_Object(key) : Am_Object();
}

Am_Object FindByIdentity(CTavikDoc& doc, const Identity& id, int* count = nullptr)
{
    Am_Object found;
    int n = 0;
    for (const CDbRecSet& set : SetsOfShape(doc, id.shape))
        for (int r = 1; r <= set.GetNumberOfRecords(); ++r) {
            const Am_Object field = IdentityField(set.GetRecord(r), id.via, id.key);
            if (field.Valid() && udFieldText(field) == id.value) {
                found = set.GetRecord(r);
                ++n;
            }
        }
    if (count)
        *count = n;
    return n == 1 ? found : Am_Object();
}

// The record in `other` that is `record` of `doc`: found by its identity,
// or at its place.
Am_Object Locate(CTavikDoc& doc, const Am_Object& record, const Identity& id, CTavikDoc& other)
{
    if (id.key)
        if (const Am_Object found = FindByIdentity(other, id); found.Valid())
            return found;
    doc.MakeContextCurrent();
    const std::string path = NumberOf(record) > 0 ? PathOf(record) : std::string();
    other.MakeContextCurrent();
    return path.empty() ? Am_Object() : ObjectAtPath(other, path);
}

// Gives the record an identity, as the technician would: a text of its own
// typed into its first text field that takes it (its name, mostly), or into
// one of the first record of a child set (none of them a reference under
// test); false when it has none.
bool GiveIdentity(CTavikDoc& doc, const Am_Object& record, int serial, const std::set<std::string>& spread,
                  Identity& out)
{
    const std::string shape = Shape(PathOf(SetOf(record)));
    std::vector<std::pair<Am_Slot_Key, Am_Object>> holders{{0, record}};
    for (Am_Slot_Key key : record.Get_Part_Keys())
        if (CDbRecSet::Is(record.Get_Part(key)) && CDbRecSet(record.Get_Part(key)).GetNumberOfRecords() > 0)
            holders.push_back({key, CDbRecSet(record.Get_Part(key)).GetRecord(1)});
    const std::string value = "9" + std::to_string(100 + serial);
    for (const auto& [via, holder] : holders)
        for (Am_Slot_Key key : holder.Get_Part_Keys()) {
            const Am_Object field = holder.Get_Part(key);
            if (!field.Valid() || udGetFieldKind(field) != UdFieldKind::Text || udFieldMaxLength(field) < 4 ||
                spread.count(PathOf(field)) || !udIsApplicable(field) || !udIsEditable(field) || !udIsValid(field))
                continue;
            {
                CDbUserAction action;
                if (!udWriteFieldText(field, value).IsStored())
                    continue;
            }
            out = {shape, via, key, value};
            int n = 0;
            FindByIdentity(doc, out, &n);
            if (udFieldText(field) == value && udIsValid(field) && n == 1)
                return true;
        }
    return false;
}

// ---- What each reference names

struct Expected {
    std::string field;    // path of the field
    How how;
    Am_Object record;     // in the document being edited
    Identity identity;    // the record's, found again in a reopened file
    std::string recordPath;   // where the record was when the file was saved
    Am_Object object;     // the field, in the document being edited (its record may move)
    bool followed = true; // false once it names nothing the test knows
};

std::string Said(const std::vector<std::string>& texts)
{
    std::string said;
    for (const std::string& t : texts)
        said += t + "\n";
    return said;
}

Found FoundAt(CTavikDoc& doc, const std::string& path, How how) { return {path, ObjectAtPath(doc, path), how}; }

// The field of a reference where it is now; null once its record is deleted.
Found Live(const Expected& e)
{
    const Am_Object owner = e.object.Get_Owner();
    if (owner.Get(SLOT_RECORD_DELETED).AsBool())
        return {std::string(), Am_Object(), e.how};
    return {PathOf(e.object), e.object, e.how};
}

// What the window shows of a field: its text, which a list's control shows
// as its chosen entry.
std::string Shown(const Am_Object& field)
{
    const std::string text = udFieldText(field);
    if (udGetFieldKind(field) == UdFieldKind::List) {
        const std::vector<std::string> choices = udFieldChoices(field);
        const int at = udFieldChoiceIndex(field);
        const std::string entry = at >= 0 ? choices[static_cast<std::size_t>(at)] : std::string();
        if (entry != text)
            return text + " (the list shows " + entry + ")";
    }
    return text;
}

// ---- The fixture

class EveryReference : public ::testing::TestWithParam<Preset>, protected PresetSession {
protected:
    void SetUp() override { doctest::RegisterStringsOnce(); }

    // Saves; false when refused.
    bool Save(CTavikDoc& doc, const std::string& out, std::vector<std::string>& texts)
    {
        std::remove(out.c_str());
        boxes.shown.clear();
        doc.MakeContextCurrent();
        const bool saved = doc.OnSaveDocument(out.c_str());
        for (const auto& shown : boxes.shown)
            if (!saved || !always.count(shown.text))
                texts.push_back(shown.text);
        return saved;
    }

    // Points the references at distinct records of their sets, a few of
    // every kind, from the last record back (the records inserts and
    // deletes before them renumber), the records of every set a list offers
    // among them; references that apply only once a record is chosen (a JX
    // personality's groups) are found in the next round. Answers what each
    // names.
    std::vector<Expected> Spread(CTavikDoc& doc)
    {
        std::vector<Expected> spread;
        std::map<std::string, int> perShape, triedShape;
        std::map<std::string, std::set<const void*>> setsNamed;   // by the shape of the fields naming them
        std::set<const void*> taken;
        std::set<std::string> tried;
        std::map<std::string, int> before;
        for (int round = 0; round < 3; ++round) {
            const RecordTexts texts = CollectRecordTexts(doc);
            const std::vector<Found> found = FieldsNamingRecords(doc, texts);
            for (const Found& f : found) {
                const std::string shape = Shape(f.path);
                if (tried.count(f.path) || perShape[shape] >= 2 || triedShape[shape] >= 4)
                    continue;
                tried.insert(f.path);
                ++triedShape[shape];
                const std::vector<std::string> choices = udFieldChoices(f.field);
                const int was = udFieldChoiceIndex(f.field);
                // The choices from the last back; a list offering the records
                // of several sets offers first those of a set no reference of
                // its kind names yet (each set has its own road).
                std::vector<int> order;
                for (int i = static_cast<int>(choices.size()) - 1; i >= 0; --i)
                    order.push_back(i);
                if (f.how == How::Composed) {
                    auto fresh = [&](int i) {
                        const Am_Object r = ComposedRecord(f.field, choices[static_cast<std::size_t>(i)], texts);
                        return r.Valid() && !setsNamed[shape].count(SetOf(r).Am_Data());
                    };
                    std::stable_partition(order.begin(), order.end(), fresh);
                }
                // A record no other reference names where there is one.
                Am_Object named;
                int at = -1, tries = 0;
                for (std::size_t k = 0; k < order.size() && tries < 8; ++k) {
                    const int i = order[k];
                    doc.MakeContextCurrent();
                    {
                        CDbUserAction action;
                        if (!udWriteFieldChoice(f.field, i).IsStored() && udFieldChoiceIndex(f.field) != i)
                            continue;
                    }
                    ++tries;
                    const Am_Object record = RecordShown(f, texts, found);
                    if (!record.Valid() || (named.Valid() && taken.count(record.Am_Data())))
                        continue;
                    named = record;
                    at = i;
                    if (!taken.count(record.Am_Data()))
                        break;
                }
                if (named.Valid() && udFieldChoiceIndex(f.field) != at) {
                    CDbUserAction action;
                    udWriteFieldChoice(f.field, at);
                }
                if (named.Valid() && RecordShown(f, texts, found) != named)
                    named = Am_Object();
                if (named.Valid())
                    taken.insert(named.Am_Data());
                if (!named.Valid()) {
                    CDbUserAction action;
                    udWriteFieldChoice(f.field, was);
                    continue;
                }
                ++perShape[shape];
                setsNamed[shape].insert(SetOf(named).Am_Data());
                spread.push_back({f.path, f.how, named, Identity{}, std::string(), Am_Object()});
                before[f.path] = was;
            }
        }
        // A choice the save refuses for another field of its record (a site
        // the personality's home repeater is not one of) is one a technician
        // would not keep: it goes back.
        std::vector<std::string> texts;
        for (int round = 0; round < 3 && !Save(doc, folder.File("trial.cpg"), texts); ++round) {
            const std::string said = Said(texts);
            texts.clear();
            for (auto it = spread.begin(); it != spread.end();) {
                const Am_Object field = ObjectAtPath(doc, it->field);
                const std::string name = TavikRecordName(field.Get_Owner());
                if (name.empty() || said.find(name) == std::string::npos) {
                    ++it;
                    continue;
                }
                CDbUserAction action;
                udWriteFieldChoice(field, before[it->field]);
                it = spread.erase(it);
            }
        }
        return spread;
    }

    // Gives every record the references name an identity, then reads again
    // what each names (choices move one another: a group list follows its
    // personality).
    std::vector<Expected> Identify(CTavikDoc& doc, std::vector<Expected> spread)
    {
        std::map<const void*, Identity> given;
        std::set<std::string> paths;
        for (const Expected& e : spread)
            paths.insert(e.field);
        int serial = 0;
        for (const Expected& e : spread) {
            if (given.count(e.record.Am_Data()))
                continue;
            // Only a window the technician can open takes the text.
            Identity id{};
            if (Windowed(doc, e.record))
                GiveIdentity(doc, e.record, ++serial, paths, id);
            given[e.record.Am_Data()] = id;
        }
        const RecordTexts texts = CollectRecordTexts(doc);
        const std::vector<Found> all = FieldsNamingRecords(doc, texts);
        std::vector<Expected> settled;
        for (const Expected& e : spread) {
            const Am_Object now = RecordShown(FoundAt(doc, e.field, e.how), texts, all);
            if (const auto it = given.find(now.Am_Data()); now.Valid() && it != given.end())
                settled.push_back({e.field, e.how, now, it->second, std::string(), Am_Object()});
        }
        return settled;
    }

    std::set<std::string> always;   // what a save with no edit says
};

// The edits of one target set, by the records the references name there.
struct Edit {
    const char* name;
    std::function<bool(const CDbRecSet&, const std::vector<Am_Object>&)> apply;
};

// A named record of the set still there, the i-th.
Am_Object Named(const CDbRecSet& set, const std::vector<Am_Object>& named, std::size_t i)
{
    std::vector<Am_Object> alive;
    for (const Am_Object& r : named)
        if (set.GetRecordNumber(r) > 0 && !r.Get(SLOT_RECORD_DELETED).AsBool())
            alive.push_back(r);
    return alive.empty() ? Am_Object() : alive[std::min(i, alive.size() - 1)];
}

const Edit kEdits[] = {
    {"append", [](const CDbRecSet& s, const std::vector<Am_Object>&) { return s.AddRecordsAtEnd(1); }},
    {"insert at 1", [](const CDbRecSet& s, const std::vector<Am_Object>&) { return s.InsertRecords(1); }},
    {"delete a named record",
     [](const CDbRecSet& s, const std::vector<Am_Object>& n) {
         const Am_Object r = Named(s, n, 0);
         return r.Valid() && s.DeleteRecords(s.GetRecordNumber(r));
     }},
    {"delete another",
     [](const CDbRecSet& s, const std::vector<Am_Object>& n) {
         // One no reference names, where there is one.
         for (int k = 1; k <= s.GetNumberOfRecords(); ++k)
             if (std::none_of(n.begin(), n.end(), [&](const Am_Object& r) { return s.GetRecordNumber(r) == k; }))
                 return s.DeleteRecords(k);
         return s.GetNumberOfRecords() > 0 && s.DeleteRecords(1);
     }},
    {"move the last to the first",
     [](const CDbRecSet& s, const std::vector<Am_Object>&) {
         return s.GetNumberOfRecords() > 1 && s.MoveRecords(s.GetNumberOfRecords(), 1, 1);
     }},
    {"move a named record",
     [](const CDbRecSet& s, const std::vector<Am_Object>& n) {
         const Am_Object r = Named(s, n, 1);
         const int at = r.Valid() ? s.GetRecordNumber(r) : 0;
         const int to = at == s.GetNumberOfRecords() ? 1 : s.GetNumberOfRecords();
         return at > 0 && s.GetNumberOfRecords() > 1 && s.MoveRecords(at, 1, to);
     }},
    {"delete every named record",
     [](const CDbRecSet& s, const std::vector<Am_Object>& n) {
         // Every reference then shows its none or nothing, as far as the
         // set's minimum allows.
         std::vector<int> numbers;
         for (const Am_Object& r : n)
             if (const int k = s.GetRecordNumber(r); k > 0 && !r.Get(SLOT_RECORD_DELETED).AsBool())
                 numbers.push_back(k);
         std::sort(numbers.rbegin(), numbers.rend());
         numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
         bool any = false;
         for (const int k : numbers)
             any = (s.CanDelete(1) && s.DeleteRecords(k)) || any;
         return any;
     }},
};

// The names of a set's records, as the window shows them, and whether each
// is the one the program gave it (the name of its own number).
struct Names {
    std::vector<Am_Object> records;
    std::vector<std::string> names;
    std::vector<bool> generated;
};
Names NamesOf(const CDbRecSet& set, const NameKind& kind)
{
    Names n;
    for (int r = 1; r <= set.GetNumberOfRecords(); ++r) {
        const Am_Object field = set.GetRecord(r).Get_Object(kind.field);
        if (!field.Valid() || !udIsApplicable(field))
            return Names();
        n.records.push_back(set.GetRecord(r));
        n.names.push_back(udFieldText(field));
        n.generated.push_back(n.names.back() == Generated(kind.format, r));
    }
    return n;
}

// After an edit: a generated name is the name of its record's new number, a
// typed one stays, a new record is named by the program, and no two
// records show one generated name (a typed name may be another record's:
// the user chose it).
void ExpectNamesFollow(const CDbRecSet& set, const NameKind& kind, const Names& before)
{
    std::map<const void*, std::size_t> was;
    for (std::size_t i = 0; i < before.records.size(); ++i)
        was[before.records[i].Am_Data()] = i;
    std::set<std::string> shown;
    for (int r = 1; r <= set.GetNumberOfRecords(); ++r) {
        const Am_Object record = set.GetRecord(r);
        const Am_Object field = record.Get_Object(kind.field);
        if (!field.Valid() || !udIsApplicable(field))
            return;
        const std::string name = udFieldText(field);
        const auto it = was.find(record.Am_Data());
        if (it != was.end() && !before.generated[it->second]) {
            EXPECT_EQ(name, before.names[it->second]) << "record " << r << " of " << kind.set << " (a typed name)";
            continue;
        }
        EXPECT_EQ(name, Generated(kind.format, r)) << "record " << r << " of " << kind.set << " (a generated name)";
        EXPECT_TRUE(shown.insert(name).second) << "two records of " << kind.set << " show " << name;
    }
}

struct TypedName {
    Am_Slot_Key set;
    int record;
    std::string name;
};

// Types a name into a record of the set that still has its generated name,
// the third one or the first after it, else the one before it, where the
// window the model offers shows the names: a name of the user's own
// ("8103" on record 3), or the generated name of the number four past it
// ("Conv Pers 7" on personality 3).
bool TypeName(CTavikDoc& doc, const NameKind& kind, bool generatedForm, TypedName& typed)
{
    const CDbRecSet set(doc.GetDatabase().Get_Part(kind.set));
    if (!set.Valid() || set.GetNumberOfRecords() == 0 || !Windowed(doc, set.GetRecord(1)))
        return false;
    const Names names = NamesOf(set, kind);
    std::vector<std::size_t> order;
    for (std::size_t i = 2; i < names.records.size(); ++i)
        order.push_back(i);
    for (std::size_t i = std::min<std::size_t>(2, names.records.size()); i-- > 0;)
        order.push_back(i);
    for (const std::size_t i : order) {
        if (!names.generated[i])
            continue;   // a name typed already (an identity)
        const int r = static_cast<int>(i) + 1;
        const Am_Object field = names.records[i].Get_Object(kind.field);
        typed = {kind.set, r, generatedForm ? Generated(kind.format, r + 4) : "8" + std::to_string(100 + r)};
        CDbUserAction action;
        udWriteFieldText(field, typed.name);
        EXPECT_EQ(udFieldText(field), typed.name) << "record " << r << " of " << kind.set << " takes a typed name";
        return true;
    }
    return false;
}

TEST_P(EveryReference, NamesItsRecordItsNoneOrIsRefusedThroughEveryEdit)
{
    const Preset& p = GetParam();
    const std::string path = folder.File("preset.cpg");
    std::string why;
    ASSERT_GT(MakePresetFile(p, path, folder.File("model.cpg"), why), 0) << why;

    const std::string spreadFile = folder.File("spread.cpg");
    std::map<std::string, std::vector<Expected>> bySet;   // by the path of the named set
    {
        CTavikDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
        boxes.shown.clear();
        std::vector<std::string> texts;
        ASSERT_TRUE(Save(doc, folder.File("plain.cpg"), texts));
        for (const auto& shown : boxes.shown)
            always.insert(shown.text);
        const std::vector<Expected> spread = Identify(doc, Spread(doc));
        // Every field that names a record is a reference the program keeps
        // following: one that no declaration names follows nothing.
        {
            const RecordTexts rt = CollectRecordTexts(doc);
            std::set<Am_Slot_Key> reported;
            for (const Found& f : FieldsNamingRecords(doc, rt))
                if (!FindRecordReference(f.field.Get_Key()) && reported.insert(f.field.Get_Key()).second)
                    ADD_FAILURE() << "field " << f.field.Get_Key() << " (" << f.path << ", showing \""
                                  << udFieldText(f.field) << "\") names records and nothing follows them";
        }
        // Each set of generated names has a name typed by the user, and
        // one typed in the generated form of another record's number: the
        // user's, as any typed name, it stays through inserts, appends,
        // moves and deletes, and the file keeps it.
        std::vector<TypedName> typedNames;
        for (const NameKind& kind : kNameKinds)
            for (const bool generatedForm : {false, true})
                if (TypedName typed; TypeName(doc, kind, generatedForm, typed))
                    typedNames.push_back(typed);
        texts.clear();
        ASSERT_TRUE(Save(doc, spreadFile, texts)) << Said(texts);
        // The file holds what each names: in the reopened file the field
        // names the record found there by its identity.
        CTavikDoc reopened;
        ASSERT_TRUE(reopened.OnOpenDocument(spreadFile.c_str()));
        const RecordTexts rt = CollectRecordTexts(reopened);
        reopened.MakeContextCurrent();
        for (const TypedName& typed : typedNames) {
            const CDbRecSet set(reopened.GetDatabase().Get_Part(typed.set));
            EXPECT_EQ(udFieldText(set.GetRecord(typed.record).Get_Object(NameKindOf(std::to_string(typed.set))->field)),
                      typed.name)
                << "record " << typed.record << " of " << typed.set << " reopens with its typed name";
        }
        for (Expected e : spread) {
            reopened.MakeContextCurrent();
            const Found back = FoundAt(reopened, e.field, e.how);
            ASSERT_TRUE(back.field.Valid()) << e.field;
            // The text typed into a window the model offers is kept.
            if (e.identity.key && !FindByIdentity(reopened, e.identity).Valid()) {
                ADD_FAILURE() << "\"" << e.identity.value << "\" typed into field " << e.identity.key << " of "
                              << TavikRecordName(e.record) << " (" << e.identity.shape
                              << ") is not in the reopened file";
                e.identity = Identity{};
            }
            const Am_Object record = Locate(doc, e.record, e.identity, reopened);
            ASSERT_TRUE(record.Valid()) << e.field;
            if (Shown(back.field) != TextNaming(back, record, rt)) {
                ADD_FAILURE() << e.field << " named " << TavikRecordName(e.record) << " (" << PathOf(e.record)
                              << "), and reopens showing \"" << Shown(back.field) << "\"";
                continue;
            }
            // The technician edits the sets of the windows the model offers.
            doc.MakeContextCurrent();
            e.recordPath = PathOf(e.record);
            if (Windowed(doc, e.record))
                bySet[PathOf(SetOf(e.record))].push_back(e);
        }
        // The sets of generated names are edited too.
        for (const NameKind& kind : kNameKinds)
            if (const CDbRecSet set(doc.GetDatabase().Get_Part(kind.set));
                set.Valid() && Windowed(doc, set.GetRecord(1)))
                bySet[std::to_string(kind.set)];
    }

    for (auto& [setPath, named] : bySet) {
        SCOPED_TRACE("records of " + setPath);
        CTavikDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(spreadFile.c_str()));
        const CDbRecSet set(ObjectAtPath(doc, setPath));
        ASSERT_TRUE(set.Valid());
        std::vector<Expected> expected;
        std::vector<Am_Object> records;
        for (const Expected& e : named) {
            const Am_Object record = e.identity.key ? FindByIdentity(doc, e.identity) : ObjectAtPath(doc, e.recordPath);
            ASSERT_TRUE(record.Valid()) << e.identity.value << " " << e.recordPath;
            expected.push_back({e.field, e.how, record, e.identity, e.recordPath, ObjectAtPath(doc, e.field)});
            records.push_back(record);
        }
        const NameKind* kind = NameKindOf(setPath);
        for (const Edit& edit : kEdits) {
            SCOPED_TRACE(edit.name);
            doc.MakeContextCurrent();
            RecordTexts texts = CollectRecordTexts(doc);
            // The references of the records there before the edit that name a record.
            std::set<const void*> choosing;
            for (const Found& f : FieldsNamingRecords(doc, texts))
                if (!udFieldText(f.field).empty())
                    choosing.insert(f.field.Am_Data());
            const Names names = kind ? NamesOf(set, *kind) : Names();
            std::set<const void*> there;
            for (int r = 1; r <= set.GetNumberOfRecords(); ++r)
                there.insert(set.GetRecord(r).Am_Data());
            {
                CDbUserAction action;
                if (!edit.apply(set, records))
                    continue;   // a set at its limit
            }
            if (kind)
                ExpectNamesFollow(set, *kind, names);
            // The window: its record under its new number, or its none, or nothing.
            texts = CollectRecordTexts(doc);
            for (const Expected& e : expected) {
                const Found f = Live(e);
                if (!e.followed || !f.field.Valid() || !udIsApplicable(f.field))
                    continue;
                const auto none = kNoneOf.find(f.field.Get_Key());
                if (NumberOf(e.record) > 0)
                    EXPECT_EQ(Shown(f.field), TextNaming(f, e.record, texts))
                        << e.field << " named " << TavikRecordName(e.record);
                else
                    EXPECT_EQ(Shown(f.field), none == kNoneOf.end() ? "" : none->second)
                        << e.field << " named a record now deleted";
            }
            // The save: refused naming every reference left with nothing, or
            // written as the window shows it.
            std::vector<std::string> said;
            const std::string out = folder.File("edited.cpg");
            const bool saved = Save(doc, out, said);
            std::vector<Found> nothing;
            const std::vector<Found> found = FieldsNamingRecords(doc, texts);
            // A record the technician added shows in each of its references
            // what the save writes: a record, the list's none, or nothing,
            // which the save refuses naming the record.
            for (const Found& f : found) {
                const Am_Object owner = f.field.Get_Owner();
                const bool added = SetOf(owner) == set && !there.count(owner.Am_Data());
                if (udFieldText(f.field).empty() && (choosing.count(f.field.Am_Data()) || added))
                    nothing.push_back(f);
            }
            if (!nothing.empty()) {
                EXPECT_FALSE(saved) << "nothing chosen was saved";
                // One message names them, its first lines in full (a long
                // list ends with how many more there are).
                const std::string all = Said(said);
                std::size_t namedIn = 0;
                std::string unnamed;
                for (const Found& f : nothing) {
                    const std::string name = TavikRecordName(f.field.Get_Owner());
                    if (name.empty() || all.find(name) != std::string::npos)
                        ++namedIn;
                    else
                        unnamed += " " + f.path;
                }
                EXPECT_GE(namedIn, std::min<std::size_t>(nothing.size(), 10)) << "not named:" << unnamed << "\n" << all;
                // The technician chooses again: the first record each offers.
                for (const Found& f : nothing) {
                    const std::vector<std::string> choices = udFieldChoices(f.field);
                    Expected* mine = nullptr;
                    for (Expected& e : expected)
                        if (e.object == f.field)
                            mine = &e;
                    Am_Object chosen;
                    for (std::size_t i = 0; i < choices.size() && !chosen.Valid(); ++i) {
                        {
                            CDbUserAction action;
                            if (!udWriteFieldChoice(f.field, static_cast<int>(i)).IsStored())
                                continue;
                        }
                        const Am_Object r = RecordShown(f, texts, found);
                        if (r.Valid())
                            chosen = r;
                    }
                    if (mine) {
                        mine->record = chosen;
                        mine->identity = {};
                        for (const Expected& e : expected)
                            if (e.record == chosen)
                                mine->identity = e.identity;
                        mine->followed = chosen.Valid();
                    }
                }
                said.clear();
                if (!Save(doc, out, said)) {
                    // A record chosen again can ask for more of its record
                    // (a site, for a home repeater of its own): only those
                    // records may be refused now, and the edits go on with
                    // nothing saved to reopen.
                    const std::string again = Said(said);
                    EXPECT_TRUE(std::any_of(nothing.begin(), nothing.end(), [&](const Found& f) {
                        const std::string name = TavikRecordName(f.field.Get_Owner());
                        return !name.empty() && again.find(name) != std::string::npos;
                    })) << again;
                    continue;
                }
            } else {
                ASSERT_TRUE(saved) << Said(said);
            }
            // The reopen shows what was saved: each reference names the
            // record found by its identity, or shows what the window showed.
            CTavikDoc reopened;
            ASSERT_TRUE(reopened.OnOpenDocument(out.c_str()));
            const RecordTexts reopenedTexts = CollectRecordTexts(reopened);
            for (const Expected& e : expected) {
                doc.MakeContextCurrent();
                const Found live = Live(e);
                if (!e.followed || !live.field.Valid() || !udIsApplicable(live.field))
                    continue;
                const std::string shown = Shown(live.field);
                const bool gone = NumberOf(e.record) == 0;
                reopened.MakeContextCurrent();
                const Found back = FoundAt(reopened, live.path, e.how);
                ASSERT_TRUE(back.field.Valid()) << e.field;
                if (gone) {
                    EXPECT_EQ(Shown(back.field), shown) << e.field;
                    continue;
                }
                // A set the model's codeplug does not hold (the conventional
                // personalities of a JX-only radio) reopens without the record.
                const Am_Object record = Locate(doc, e.record, e.identity, reopened);
                if (!record.Valid())
                    continue;
                EXPECT_EQ(Shown(back.field), TextNaming(back, record, reopenedTexts)) << e.field << " reopens";
            }
            // The names as the window showed them.
            if (kind) {
                doc.MakeContextCurrent();
                const Names shown = NamesOf(set, *kind);
                reopened.MakeContextCurrent();
                const Names back = NamesOf(CDbRecSet(ObjectAtPath(reopened, setPath)), *kind);
                EXPECT_EQ(back.names, shown.names) << "the names of " << setPath << " reopen";
            }
            doc.MakeContextCurrent();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Presets, EveryReference, ::testing::ValuesIn(PresetsToCheck()),
                         [](const ::testing::TestParamInfo<Preset>& info) { return PresetName(info.param); });

}} // namespace
