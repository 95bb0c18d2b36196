// Every record reference the field database declares, found by walking each
// preset's database (common/formula_install.h, RecordReferences): the
// references are spread over distinct records of the sets they name (a set
// of personalities, a personality's talk groups, the systems of a kind);
// then, set by set, a record is appended and one inserted at 1, the chosen
// record is deleted and another one, the last record moved to the first
// place and a chosen record moved. After every edit each reference names the
// same record, or its list's none where the record was deleted; the save
// writes that, and a reopen shows it, or the save is refused and names the
// reference's record. A reference declared later is walked with no line of
// this test changed; a reference of the database that no declaration names
// fails the test.
#include "tests/integration/presets.h"

#include "common/formula_install.h"
#include "document/tavik_view.h"
#include "platform/db/db_user_set.h"
#include "platform/ud/ud_xchg.h"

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

Am_Object ObjectAt(CTavikDoc& doc, const std::string& path) { return ObjectAtPath(doc, path); }

std::string Shape(const std::string& path) { return std::regex_replace(path, std::regex("#[0-9]+"), "#"); }

// ---- The references of a database

struct Found {
    std::string path;   // of the shown field
    Am_Object field;
    const RecordReference* declared;
};

bool SyncedOrReference(const Am_Object& field)
{
    if (CDbRecRefIndex::Is(field))
        return true;
    const CDbListInfo list(field);
    return list.Valid() && list.GetRecRef().Valid();
}

// Every field a declaration names as shown, where it applies and the user
// may choose in it; `undeclared` gets the keys of every reference or list of
// a set's records that is neither shown nor hidden in a declaration.
std::vector<Found> DeclaredReferences(CTavikDoc& doc, std::set<Am_Slot_Key>* undeclared = nullptr)
{
    std::set<Am_Slot_Key> hidden;
    for (const RecordReference& r : RecordReferences())
        hidden.insert(r.hidden.begin(), r.hidden.end());
    std::vector<Found> out;
    VisitAllFields(doc, [&](const Am_Object& field, const std::string& path) {
        const RecordReference* declared = FindRecordReference(field.Get_Key());
        if (!declared) {
            if (undeclared && SyncedOrReference(field) && !hidden.count(field.Get_Key()))
                undeclared->insert(field.Get_Key());
            return;
        }
        if (udIsApplicable(field) && udIsEditable(field))
            out.push_back({path, field, declared});
    });
    return out;
}

// The set a record is one of.
CDbRecSet SetOf(const Am_Object& record) { return CDbRecSet(record.Get(SLOT_OWNER_RECSET).AsObject()); }

// What a reference is expected to name: its record, or its none.
struct Expected {
    std::string field;    // path of the shown field
    Am_Object record;     // in the document being edited; deleted: lost
    const RecordReference* declared;
    std::string recordPath;   // where the record was when the references were spread
};

std::string Said(const std::vector<std::string>& texts)
{
    std::string said;
    for (const std::string& t : texts)
        said += t + "\n";
    return said;
}

// ---- The fixture

class EveryReference : public ::testing::TestWithParam<Preset>, protected PresetSession {
protected:
    void SetUp() override { doctest::RegisterStringsOnce(); }

    // Puts references on distinct records of their sets, at most a few of
    // every shape; answers what each names.
    std::vector<Expected> Spread(CTavikDoc& doc)
    {
        std::vector<Expected> spread;
        std::map<std::string, int> perShape;
        std::set<const void*> taken;
        std::map<std::string, int> chosenBefore;
        for (const Found& f : DeclaredReferences(doc)) {
            if (perShape[Shape(f.path)] >= 2)
                continue;
            const std::vector<std::string> choices = udFieldChoices(f.field);
            const int was = udFieldChoiceIndex(f.field);
            Am_Object named;
            // From the last choice back: the later records of a set are the
            // ones inserts and deletes before them renumber.
            int tries = 0;
            for (int i = static_cast<int>(choices.size()) - 1; i >= 0 && tries < 8; --i) {
                doc.MakeContextCurrent();
                {
                    CDbUserAction action;
                    if (!udWriteFieldChoice(f.field, i).IsStored())
                        continue;
                }
                ++tries;
                const Am_Object record = ReferencedRecord(f.field);
                if (record.Valid() && taken.insert(record.Am_Data()).second) {
                    named = record;
                    break;
                }
            }
            if (!named.Valid()) {
                if (was >= 0) {
                    CDbUserAction action;
                    udWriteFieldChoice(f.field, was);
                }
                continue;
            }
            ++perShape[Shape(f.path)];
            spread.push_back({f.path, named, f.declared, {}});
            chosenBefore[f.path] = was;
        }
        // A choice the save refuses for another field of its record (a site
        // the personality's home repeater is not one of) is one a technician
        // would not keep: it goes back.
        std::vector<std::string> texts;
        for (int round = 0; round < 3 && !Save(doc, folder.File("trial.cpg"), texts); ++round) {
            const std::string said = Said(texts);
            texts.clear();
            for (auto it = spread.begin(); it != spread.end();) {
                const Am_Object field = ObjectAt(doc, it->field);
                const std::string name = TavikRecordName(field.Get_Owner());
                if (name.empty() || said.find(name) == std::string::npos) {
                    ++it;
                    continue;
                }
                CDbUserAction action;
                udWriteFieldChoice(field, chosenBefore[it->field]);
                it = spread.erase(it);
            }
        }
        // Choices can move one another (a group list follows its
        // personality): what each names once all are made.
        std::vector<Expected> settled;
        for (Expected& e : spread) {
            const Am_Object now = ReferencedRecord(ObjectAt(doc, e.field));
            if (now.Valid())
                settled.push_back({e.field, now, e.declared, PathOf(now)});
        }
        return settled;
    }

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

    std::set<std::string> always;   // what a save with no edit says
};

// The edits of one target set, by the records the references name there.
struct Edit {
    const char* name;
    std::function<bool(const CDbRecSet&, const std::vector<Am_Object>&)> apply;
};

int NumberOf(const CDbRecSet& set, const Am_Object& record) { return set.GetRecordNumber(record); }

// A named record of the set still there, the i-th.
Am_Object Named(const CDbRecSet& set, const std::vector<Am_Object>& named, std::size_t i)
{
    std::vector<Am_Object> alive;
    for (const Am_Object& r : named)
        if (NumberOf(set, r) > 0)
            alive.push_back(r);
    return alive.empty() ? Am_Object() : alive[std::min(i, alive.size() - 1)];
}

const Edit kEdits[] = {
    {"append", [](const CDbRecSet& s, const std::vector<Am_Object>&) { return s.AddRecordsAtEnd(1); }},
    {"insert at 1", [](const CDbRecSet& s, const std::vector<Am_Object>&) { return s.InsertRecords(1); }},
    {"delete the chosen record",
     [](const CDbRecSet& s, const std::vector<Am_Object>& n) {
         const Am_Object r = Named(s, n, 0);
         return r.Valid() && s.DeleteRecords(NumberOf(s, r));
     }},
    {"delete another",
     [](const CDbRecSet& s, const std::vector<Am_Object>& n) {
         // One no reference names, where there is one.
         for (int k = 1; k <= s.GetNumberOfRecords(); ++k)
             if (std::none_of(n.begin(), n.end(), [&](const Am_Object& r) { return NumberOf(s, r) == k; }))
                 return s.DeleteRecords(k);
         return s.GetNumberOfRecords() > 0 && s.DeleteRecords(1);
     }},
    {"move the last to the first",
     [](const CDbRecSet& s, const std::vector<Am_Object>&) {
         return s.GetNumberOfRecords() > 1 && s.MoveRecords(s.GetNumberOfRecords(), 1, 1);
     }},
    {"move a chosen record",
     [](const CDbRecSet& s, const std::vector<Am_Object>& n) {
         const Am_Object r = Named(s, n, 1);
         const int at = r.Valid() ? NumberOf(s, r) : 0;
         const int to = at == s.GetNumberOfRecords() ? 1 : s.GetNumberOfRecords();
         return at > 0 && s.GetNumberOfRecords() > 1 && s.MoveRecords(at, 1, to);
     }},
};

TEST_P(EveryReference, NamesItsRecordItsNoneOrIsRefusedThroughEveryEdit)
{
    const Preset& p = GetParam();
    const std::string path = folder.File("preset.cpg");
    std::string why;
    ASSERT_GT(MakePresetFile(p, path, folder.File("model.cpg"), why), 0) << why;

    std::string spreadFile = folder.File("spread.cpg");
    std::map<std::string, std::vector<Expected>> bySet;   // by the path of the target set
    {
        CTavikDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
        std::set<Am_Slot_Key> undeclared;
        const std::vector<Found> found = DeclaredReferences(doc, &undeclared);
        for (Am_Slot_Key key : undeclared)
            ADD_FAILURE() << "field " << key << " names records and no declaration names it";
        boxes.shown.clear();
        std::vector<std::string> texts;
        ASSERT_TRUE(Save(doc, folder.File("plain.cpg"), texts));
        for (const auto& shown : boxes.shown)
            always.insert(shown.text);
        const std::vector<Expected> spread = Spread(doc);
        // Nothing to follow only where the model has no feature that names a record.
        if (found.empty())
            return;
        texts.clear();
        ASSERT_TRUE(Save(doc, spreadFile, texts)) << Said(texts);
        // The sets a window edits: those the database holds (a one-touch
        // call may name the entries of a list made for it alone).
        // A feature the model lacks keeps its records in the database, but
        // the codeplug holds none of them: what they name is not followed.
        CTavikDoc reopened;
        ASSERT_TRUE(reopened.OnOpenDocument(spreadFile.c_str()));
        std::set<std::string> held;
        for (const Expected& e : spread)
            if (PathOf(ReferencedRecord(ObjectAt(reopened, e.field))) == e.recordPath)
                held.insert(e.field);
        doc.MakeContextCurrent();
        for (const Expected& e : spread)
            if (const std::string where = PathOf(SetOf(e.record));
                held.count(e.field) && ObjectAt(doc, where) == SetOf(e.record))
                bySet[where].push_back(e);
    }

    for (const auto& [setPath, named] : bySet) {
        SCOPED_TRACE("records of " + setPath);
        CTavikDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(spreadFile.c_str()));
        const CDbRecSet set(ObjectAt(doc, setPath));
        ASSERT_TRUE(set.Valid());
        std::vector<Expected> expected;
        std::vector<Am_Object> records;
        for (const Expected& e : named) {
            const Am_Object field = ObjectAt(doc, e.field);
            const Am_Object record = ReferencedRecord(field);
            ASSERT_EQ(PathOf(record), e.recordPath) << e.field << " after the reopen";
            expected.push_back({e.field, record, e.declared, e.recordPath});
            records.push_back(record);
        }
        for (const Edit& edit : kEdits) {
            SCOPED_TRACE(edit.name);
            doc.MakeContextCurrent();
            {
                CDbUserAction action;
                if (!edit.apply(set, records))
                    continue;   // a set at its limit
            }
            // The window: its record, or its none, or nothing chosen.
            std::vector<const Expected*> lost;
            for (const Expected& e : expected) {
                const Am_Object field = ObjectAt(doc, e.field);
                if (!field.Valid() || !udIsApplicable(field))
                    continue;
                if (!e.record.Get(SLOT_RECORD_DELETED).AsBool()) {
                    EXPECT_EQ(ReferencedRecord(field), e.record) << e.field << " shows " << udFieldText(field);
                } else if (e.declared->none) {
                    EXPECT_EQ(udFieldText(field), e.declared->none) << e.field;
                } else {
                    EXPECT_TRUE(ReferenceLostItsRecord(field)) << e.field << " shows " << udFieldText(field);
                    lost.push_back(&e);
                }
            }
            // The save: refused naming every reference left with nothing, or
            // written as the window shows it.
            std::vector<std::string> texts;
            const std::string out = folder.File("edited.cpg");
            const bool saved = Save(doc, out, texts);
            std::string said;
            for (const std::string& t : texts)
                said += t + "\n";
            // Every reference of the database left with nothing chosen, the
            // spread ones and the others.
            std::vector<Found> nothing;
            for (const Found& f : DeclaredReferences(doc))
                if (ReferenceLostItsRecord(f.field))
                    nothing.push_back(f);
            EXPECT_GE(nothing.size(), lost.size());
            if (!nothing.empty()) {
                EXPECT_FALSE(saved) << "nothing chosen was saved";
                // One message names them, its first lines in full (a long
                // list ends with how many more there are).
                std::size_t named = 0;
                std::string unnamed;
                for (const Found& f : nothing) {
                    const std::string name = TavikRecordName(f.field.Get_Owner());
                    if (name.empty() || said.find(name) != std::string::npos)
                        ++named;
                    else
                        unnamed += " " + f.path;
                }
                EXPECT_GE(named, std::min<std::size_t>(nothing.size(), 10)) << "not named:" << unnamed << "\n" << said;
                // The technician chooses again: each takes the first record it offers.
                for (const Found& f : nothing) {
                    const std::size_t count = udFieldChoices(f.field).size();
                    for (std::size_t i = 0; i < count; ++i) {
                        {
                            CDbUserAction action;
                            if (!udWriteFieldChoice(f.field, static_cast<int>(i)).IsStored())
                                continue;
                        }
                        if (ReferencedRecord(f.field).Valid())
                            break;
                    }
                }
                for (const Expected* e : lost)
                    const_cast<Expected*>(e)->record = ReferencedRecord(ObjectAt(doc, e->field));
                texts.clear();
                if (!Save(doc, out, texts)) {
                    // A record chosen again can ask for more of its record
                    // (a site, for a home repeater of its own): only those
                    // records may be refused now, and the edits go on with
                    // nothing saved to reopen.
                    const std::string again = Said(texts);
                    EXPECT_TRUE(std::any_of(nothing.begin(), nothing.end(), [&](const Found& f) {
                        const std::string name = TavikRecordName(f.field.Get_Owner());
                        return !name.empty() && again.find(name) != std::string::npos;
                    })) << again;
                    continue;
                }
            } else {
                ASSERT_TRUE(saved) << said;
            }
            // The reopen shows what was saved.
            CTavikDoc reopened;
            ASSERT_TRUE(reopened.OnOpenDocument(out.c_str()));
            for (const Expected& e : expected) {
                doc.MakeContextCurrent();
                const Am_Object field = ObjectAt(doc, e.field);
                if (!field.Valid() || !udIsApplicable(field))
                    continue;
                const bool gone = !e.record.Valid() || e.record.Get(SLOT_RECORD_DELETED).AsBool();
                const std::string want = gone ? std::string() : PathOf(e.record);
                const std::string text = udFieldText(field);
                reopened.MakeContextCurrent();
                const Am_Object back = ObjectAt(reopened, e.field);
                ASSERT_TRUE(back.Valid()) << e.field;
                if (!gone) {
                    EXPECT_EQ(PathOf(ReferencedRecord(back)), want) << e.field << " reopens as " << udFieldText(back);
                } else {
                    EXPECT_EQ(udFieldText(back), text) << e.field;
                }
            }
            doc.MakeContextCurrent();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Presets, EveryReference, ::testing::ValuesIn(PresetsToCheck()),
                         [](const ::testing::TestParamInfo<Preset>& info) { return PresetName(info.param); });

}} // namespace
