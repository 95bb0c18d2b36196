// Every record reference is one row of RecordReferences, and the row alone
// says how it is followed. In the richest presets every field a row
// declares is chosen entry by entry as the window would: an entry that
// names a record names one of a set the row declares, the hidden list the
// row gives that set stands on the record and the row's other hidden lists
// on their "Нет"; a talk group lists the groups of the personality its
// record names. And a none is written once: the lists show the row's text
// as their first entry, and with every none renamed in its row the lists
// show, save and reopen the new text while the codeplug gets the same bytes.
#include "tests/integration/presets.h"

#include "buttons/onetouch.h"
#include "common/formula_install.h"
#include "conventional/cnvper_db.h"
#include "conventional/perasgnmt_db.h"
#include "ltr/ltrper_db.h"
#include "platform/db/db_user_set.h"
#include "signalling/sigcfg_db.h"
#include "platform/ud/ud_xchg.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>

namespace { namespace TAVIK_TEST_FILE {

using namespace integ;

// The mobile and the new mobile that hold every feature, and a new mobile
// without a display, whose single zone mixes conventional and JX channels.
std::vector<Preset> RichPresets() { return {FindPreset(1, 6), FindPreset(3, 11), FindPreset(3, 6)}; }

std::string Shape(const std::string& path) { return std::regex_replace(path, std::regex("#[0-9]+"), "#"); }

Bytes FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

struct Field {
    std::string path;
    Am_Object field;
    const RecordReference* row;
};

// The fields of the rows, the first two of every shape.
std::vector<Field> RowFields(CTavikDoc& doc)
{
    std::vector<Field> out;
    std::map<std::string, int> perShape;
    doc.MakeContextCurrent();
    VisitAllFields(doc, [&](const Am_Object& field, const std::string& path) {
        const RecordReference* row = FindRecordReference(field.Get_Key());
        if (row && perShape[Shape(path)]++ < 2)
            out.push_back({path, field, row});
    });
    return out;
}

// What makes a reference apply that names a record by itself: the field of
// its record the user sets first, and the entry.
struct Enabler {
    Am_Slot_Key reference;
    Am_Slot_Key field;
    int entry;
};
const Enabler kEnablers[] = {
    {SIGCFG_EMER_RVT_PER, SIGCFG_EMER_TYPE, 1},      // an emergency type
    {PERASGNMT_ZONE_LTR_PER, PERASGNMT_ZONE_TYPE, 1},  // a JX zone
    {ONETOUCH_NUMBER, ONETOUCH_TYPE, 1},             // a message
};

// The first personalities of each kind transmit on a Zuv system: the
// emergency revert offers them.
void TransmitOnZuv(CTavikDoc& doc)
{
    doc.MakeContextCurrent();
    const std::pair<Am_Slot_Key, Am_Slot_Key> systems[] = {{CNVPER_RECSET, CNVPER_TX_HSS},
                                                            {LTRPER_RECSET, LTRPER_TX_SIG_SYS}};
    for (const auto& [setKey, system] : systems) {
        const CDbRecSet set(doc.GetDatabase().Get_Part(setKey));
        for (int r = 1; set.Valid() && r <= std::min(2, set.GetNumberOfRecords()); ++r) {
            const Am_Object field = set.GetRecord(r).Get_Object(system);
            const std::vector<std::string> choices = udFieldChoices(field);
            for (std::size_t i = 0; i < choices.size(); ++i)
                if (choices[i].rfind("ZUV-", 0) == 0) {
                    CDbUserAction action;
                    udWriteFieldChoice(field, static_cast<int>(i));
                    break;
                }
        }
    }
}

// Makes the field apply as the user would: a group (or a channel) by a
// personality (a zone) that has them chosen in the field it is within, the
// others by their enabler. False when it does not apply then.
bool MakeApply(CTavikDoc& doc, const Field& f)
{
    doc.MakeContextCurrent();
    const auto applies = [&] { return udIsApplicable(f.field) && udIsEditable(f.field); };
    for (const Enabler& e : kEnablers)
        if (!applies() && e.reference == f.row->shown) {
            CDbUserAction action;
            udWriteFieldChoice(f.field.Get_Sibling(e.field), e.entry);
        }
    const Am_Object within = f.row->within ? f.field.Get_Sibling(f.row->within) : Am_Object();
    const int count = within.Valid() ? static_cast<int>(udFieldChoices(within).size()) : 0;
    for (int i = count - 1; i >= 0 && !applies(); --i) {
        CDbUserAction action;
        udWriteFieldChoice(within, i);
    }
    return applies();
}
// The set a target of the row stands for, seen from the field: its hidden
// list's set, the groups of the personality the row's `within` names, or
// the part of the root.
CDbRecSet TargetSet(CTavikDoc& doc, const Am_Object& field, const RecordReference& row, const RefTarget& target)
{
    if (target.hidden != 0)
        return RecRefOf(field.Get_Sibling(target.hidden)).GetRecSet();
    if (row.names == RefNames::Groups) {
        const Am_Object personality = ReferencedRecord(field.Get_Sibling(row.within));
        return personality.Valid() ? CDbRecSet(personality.Get_Object(target.set)) : CDbRecSet();
    }
    if (row.within != 0) {
        const Am_Object owner = ReferencedRecord(field.Get_Sibling(row.within));
        return owner.Valid() ? CDbRecSet(owner.Get_Object(target.set)) : CDbRecSet();
    }
    return CDbRecSet(doc.GetDatabase().Get_Part(target.set));
}

// The entries of a list control to try: its first and last few.
std::vector<int> EntriesToTry(const Am_Object& field)
{
    const int count = static_cast<int>(udFieldChoices(field).size());
    std::vector<int> entries;
    for (int i = 0; i < count; ++i)
        if (i < 5 || i >= count - 5)
            entries.push_back(i);
    return entries;
}

TEST(ReferenceRows, EveryEntryNamesARecordOfItsRowAndTheRowsHiddenListFollowsIt)
{
    doctest::RegisterStringsOnce();
    PresetSession session;
    std::set<const RecordReference*> named;   // rows an entry named a record of
    std::set<const RecordReference*> found;
    for (const Preset& p : RichPresets()) {
        SCOPED_TRACE(PresetName(p));
        const std::string path = session.folder.File(PresetName(p) + ".cpg");
        std::string why;
        ASSERT_GT(MakePresetFile(p, path, session.folder.File("model.cpg"), why), 0) << why;
        CTavikDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
        TransmitOnZuv(doc);
        for (const Field& f : RowFields(doc)) {
            if (!MakeApply(doc, f))
                continue;
            found.insert(f.row);
            // A shown list of several sets, or a talk group: what this
            // issue's roads follow. Plain references are the database's.
            const bool followed = !f.row->hidden.empty() || f.row->names == RefNames::Groups;
            for (int entry : EntriesToTry(f.field)) {
                doc.MakeContextCurrent();
                {
                    CDbUserAction action;
                    if (!udWriteFieldChoice(f.field, entry).IsStored())
                        continue;
                }
                const std::string said = f.path + " entry " + std::to_string(entry) + " \"" + udFieldText(f.field) + "\"";
                const Am_Object record = ReferencedRecord(f.field);
                if (f.row->none && udFieldChoiceIndex(f.field) == 0) {
                    EXPECT_EQ(udFieldText(f.field), f.row->none) << said;
                }
                // The record is in a set of the row, and for a set the row
                // follows through hidden lists, one of them stands on the
                // record. (A Zuv call's conventional personalities have two
                // such lists, one for each kind of model.)
                bool ofRow = false;
                std::map<Am_Slot_Key, int> onRecord;   // by set: the hidden lists on the record
                for (const RefTarget& t : f.row->targets) {
                    const CDbRecSet set = TargetSet(doc, f.field, *f.row, t);
                    if (!record.Valid() || !set.Valid() || set.GetRecordNumber(record) == 0)
                        continue;
                    ofRow = true;
                    const CDbListInfo hidden(f.field.Get_Sibling(t.hidden));
                    if (t.hidden != 0 && hidden.Valid())
                        onRecord[t.set] += hidden.GetRecRef().GetRecord() == record ? 1 : 0;
                }
                if (record.Valid() && followed) {
                    EXPECT_TRUE(ofRow) << said << " names a record of no set of its row";
                    named.insert(f.row);
                }
                for (const auto& [set, lists] : onRecord)
                    EXPECT_GT(lists, 0) << said << ": no hidden list of set " << set << " stands on the record";
                // A talk group lists the groups of the personality it is within.
                if (f.row->names != RefNames::Groups || !udIsApplicable(f.field))
                    continue;
                const Am_Object personality = ReferencedRecord(f.field.Get_Sibling(f.row->within));
                const CDbRecSet groups =
                    personality.Valid() ? CDbRecSet(personality.Get_Object(f.row->targets.front().set)) : CDbRecSet();
                ASSERT_TRUE(groups.Valid()) << said << ": a group applies only to a personality with groups";
                if (const CDbRecRefIndex ref = RecRefOf(f.field); ref.Valid())
                    EXPECT_EQ(ref.GetRecSet(), groups) << said;
                else
                    EXPECT_EQ(static_cast<int>(udFieldChoices(f.field).size()), groups.GetNumberOfRecords()) << said;
            }
        }
    }
    // Every row is in these models and applies; the rows followed named a record.
    for (const RecordReference& r : RecordReferences()) {
        EXPECT_TRUE(found.count(&r)) << "field " << r.shown << " applies in no preset";
        if (!r.hidden.empty() || r.names == RefNames::Groups) {
            EXPECT_TRUE(named.count(&r)) << "field " << r.shown << " named no record";
        }
    }
}

// Renames every none of the rows for its life, and back.
class RenamedNones {
public:
    RenamedNones()
    {
        for (const RecordReference& r : RecordReferences())
            if (r.none) {
                texts_[&r] = r.none;
                renamed_[&r] = std::string("«") + r.none + "»";
                Row(r).none = renamed_[&r].c_str();
            }
    }
    ~RenamedNones()
    {
        for (const auto& [row, text] : texts_)
            Row(*row).none = text;
    }
    RenamedNones(const RenamedNones&) = delete;
    RenamedNones& operator=(const RenamedNones&) = delete;

private:
    // The rows are the program's own data: a test may write them.
    static RecordReference& Row(const RecordReference& r) { return const_cast<RecordReference&>(r); }
    std::map<const RecordReference*, const char*> texts_;
    std::map<const RecordReference*, std::string> renamed_;
};

// Every field of a row with a none that offers it: its first entry is the
// row's text; the user chooses it; the codeplug is saved.
void ChooseEveryNone(CTavikDoc& doc, const std::string& out, std::map<std::string, std::string>& shown)
{
    for (const Field& f : RowFields(doc)) {
        if (!f.row->none || !udIsApplicable(f.field) || !udIsEditable(f.field))
            continue;
        const std::vector<std::string> choices = udFieldChoices(f.field);
        ASSERT_FALSE(choices.empty()) << f.path;
        EXPECT_EQ(choices.front(), f.row->none) << f.path << ": the list's first entry is its row's none";
        doc.MakeContextCurrent();
        CDbUserAction action;
        udWriteFieldChoice(f.field, 0);
        shown[f.path] = udFieldText(f.field);
    }
    std::remove(out.c_str());
    doc.MakeContextCurrent();
    ASSERT_TRUE(doc.OnSaveDocument(out.c_str()));
}

TEST(ReferenceRows, ANoneIsWrittenInItsRowAloneAndEveryListShowsItFromThere)
{
    doctest::RegisterStringsOnce();
    PresetSession session;
    const Preset p = RichPresets().front();
    const std::string path = session.folder.File("preset.cpg");
    std::string why;
    ASSERT_GT(MakePresetFile(p, path, session.folder.File("model.cpg"), why), 0) << why;

    std::map<std::string, std::string> before;
    const std::string asDeclared = session.folder.File("declared.cpg");
    {
        CTavikDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
        ChooseEveryNone(doc, asDeclared, before);
    }
    ASSERT_FALSE(before.empty());

    RenamedNones renamed;
    std::map<std::string, std::string> after;
    const std::string asRenamed = session.folder.File("renamed.cpg");
    {
        CTavikDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
        ChooseEveryNone(doc, asRenamed, after);
    }
    // Every list showed the renamed text, and the radio gets the same none.
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [where, text] : after)
        EXPECT_EQ(text, "«" + before[where] + "»") << where;
    EXPECT_EQ(FirstDifference(FileBytes(asRenamed), FileBytes(asDeclared)), "same");
    // Reopened, the nones read back as the rows write them.
    CTavikDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(asRenamed.c_str()));
    reopened.MakeContextCurrent();
    for (const auto& [where, text] : after)
        EXPECT_EQ(udFieldText(ObjectAtPath(reopened, where)), text) << where;
}

}} // namespace
