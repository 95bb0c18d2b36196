// A reference names the record the user sees: when the records of a set
// move, are inserted or deleted, every zone channel and every other
// reference into the set names the same record as before, in the window,
// in the saved file and after a reopen; a reference whose record was
// deleted never becomes another record.
#include "tests/integration/mobile_shell.h"

#include "conventional/cnvper_db.h"
#include "conventional/cnvper_windows.h"
#include "conventional/perasgnmt_db.h"
#include "platform/db/db_user_set.h"

#include <gtest/gtest.h>

#include <map>

namespace { namespace TAVIK_TEST_FILE {

using namespace integ;

const char kCnvPrefix[] = "Конвенциональн-";

// Every zone channel that names a conventional personality, as "zone/channel"
// and the personality number its list shows.
std::map<std::string, int> ChannelNumbers()
{
    std::map<std::string, int> numbers;
    const CDbRecSet zones = PerAsgnmtZones();
    for (int z = 1; zones.Valid() && z <= zones.GetNumberOfRecords(); ++z) {
        const CDbRecSet channels = PerAsgnmtChannels(zones.GetRecord(z));
        for (int c = 1; channels.Valid() && c <= channels.GetNumberOfRecords(); ++c) {
            const std::string text =
                channels.GetRecord(c).Get_Object(PERASGNMT_CHAN_PER).Get(SLOT_VALUE).AsString();
            const int n = PerAsgnmtNumberAfter(text, kCnvPrefix);
            if (n > 0)
                numbers[std::to_string(z) + "/" + std::to_string(c)] = n;
        }
    }
    return numbers;
}

// The personality records the channels name, by the same keys.
std::map<std::string, Am_Object> ChannelRecords(const std::map<std::string, int>& numbers)
{
    std::map<std::string, Am_Object> records;
    const CDbRecSet personalities(DbPart(CNVPER_RECSET));
    for (const auto& [key, n] : numbers)
        records[key] = personalities.GetRecord(n);
    return records;
}

class RecordReference : public MobileSixShell {
protected:
    void SetUp() override
    {
        MobileSixShell::SetUp();
        if (HasFatalFailure()) return;
        personalities = CDbRecSet(DbPart(CNVPER_RECSET));
        ASSERT_GE(personalities.GetNumberOfRecords(), 3);
        before = ChannelNumbers();
        ASSERT_FALSE(before.empty()) << "the preset's zones name conventional personalities";
        named = ChannelRecords(before);
    }

    CTavikView* TreeView() const
    {
        for (POSITION pos = doc->GetFirstViewPosition(); pos;)
            if (auto* view = DYNAMIC_DOWNCAST(CTavikView, doc->GetNextView(pos)))
                return view;
        return nullptr;
    }

    // After the last personality moved to the first place: every channel
    // shows the new number of the record it named, the same record; saved
    // and reopened, it names that number again.
    void ExpectChannelsFollowTheMove()
    {
        doc->MakeContextCurrent();
        const int last = personalities.GetNumberOfRecords();
        auto moved = [&](int n) { return n == last ? 1 : n + 1; };
        std::map<std::string, int> expected;
        for (const auto& [key, n] : before)
            expected[key] = moved(n);
        EXPECT_EQ(ChannelNumbers(), expected) << "the window";
        EXPECT_EQ(ChannelRecords(ChannelNumbers()), named) << "the same records";

        const std::string out = files.File("moved.cpg");
        ASSERT_TRUE(doc->OnSaveDocument(out.c_str()));
        CTavikDoc reopened;
        ASSERT_TRUE(reopened.OnOpenDocument(out.c_str()));
        reopened.MakeContextCurrent();
        EXPECT_EQ(ChannelNumbers(), expected) << "after a reopen";
    }

    CDbRecSet personalities;
    std::map<std::string, int> before;
    std::map<std::string, Am_Object> named;
};

TEST_F(RecordReference, ZoneChannelsFollowAPersonalityTheTreeDrops)
{
    CTavikView* view = TreeView();
    ASSERT_NE(view, nullptr);
    CTreeCtrl& tree = view->GetTreeCtrl();
    const HTREEITEM set = view->FindRecSetNode(CNVPER_RECSET);
    ASSERT_NE(set, nullptr);
    tree.Expand(set, TVE_EXPAND);
    HTREEITEM first = tree.GetChildItem(set);
    HTREEITEM last = first;
    for (HTREEITEM item = first; item; item = tree.GetNextSiblingItem(item))
        last = item;
    ASSERT_EQ(view->GetNodeRecNum(last), personalities.GetNumberOfRecords());
    view->SelectItems({last});
    ASSERT_TRUE(view->BeginDrag(last));
    ASSERT_TRUE(view->DropOnItem(first, DROPEFFECT_MOVE));
    ExpectChannelsFollowTheMove();
}

TEST_F(RecordReference, ZoneChannelsFollowAPersonalityTheTableMoves)
{
    CCnvPerTblDlg* table = PersonalityTable();
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(table->MoveRows(personalities.GetNumberOfRecords(), 1, 1));
    ExpectChannelsFollowTheMove();
}

TEST_F(RecordReference, AChannelWhosePersonalityIsDeletedIsRefusedByName)
{
    std::vector<std::string> onFirst;
    for (const auto& [key, n] : before)
        if (n == 1)
            onFirst.push_back(key);
    ASSERT_FALSE(onFirst.empty()) << "a channel names personality 1";
    CCnvPerTblDlg* table = PersonalityTable();
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(table->DeleteRows({1}));
    doc->MakeContextCurrent();

    // The window: no personality for them, the others one number down.
    std::map<std::string, int> expected;
    for (const auto& [key, n] : before)
        if (n > 1)
            expected[key] = n - 1;
    EXPECT_EQ(ChannelNumbers(), expected);
    const CDbRecSet zones = PerAsgnmtZones();
    for (const std::string& key : onFirst) {
        const int z = std::stoi(key.substr(0, key.find('/')));
        const int c = std::stoi(key.substr(key.find('/') + 1));
        EXPECT_EQ(PerAsgnmtChannels(zones.GetRecord(z)).GetRecord(c).Get_Object(PERASGNMT_CHAN_PER).Get(SLOT_VALUE),
                  Am_Value(""))
            << key;
    }

    // The save stops and names the first of them; nothing is written.
    const std::string out = files.File("deleted.cpg");
    boxes->shown.clear();
    EXPECT_FALSE(doc->OnSaveDocument(out.c_str()));
    EXPECT_FALSE(std::filesystem::exists(out));
    const std::string& firstKey = onFirst.front();
    const int zone = std::stoi(firstKey.substr(0, firstKey.find('/')));
    const std::string name = "поле «Персональность канала» (Зона " + std::to_string(zone) + " «" +
                             zones.GetRecord(zone).Get_Object(PERASGNMT_ZONE_ALIAS).Get(SLOT_VALUE).AsString() +
                             "», канал " + firstKey.substr(firstKey.find('/') + 1) + ")";
    bool told = false;
    for (const win::MessageBoxRequest& r : boxes->shown)
        told |= r.text.find(name) != std::string::npos;
    EXPECT_TRUE(told) << name;
}

// ---- Every reference into every record set

// Every field that references a record (a synchronised list or a record
// reference), by its path, with the referenced set and the record it names
// (null: none).
struct Reference {
    CDbRecSet set;
    Am_Object record;
    int fixed;   // fixed items before the records (a list)
};

// Whether a field applies (a field without the slot always does): one
// that does not is not saved, and its reference is not the radio's.
bool Applies(const Am_Object& field)
{
    const Am_Value applicable = field.Get(SLOT_APPLICABLE);
    return !applicable.Valid() || applicable.AsBool();
}

std::map<std::string, Reference> References(CTavikDoc& doc)
{
    std::map<std::string, Reference> refs;
    VisitAllFields(doc, [&](const Am_Object& field, const std::string& path) {
        if (!Applies(field))
            return;
        CDbRecRefIndex ref(field);
        int fixed = 0;
        if (CDbListInfo list(field); list.Valid() && list.GetRecRef().Valid()) {
            ref = list.GetRecRef();
            fixed = static_cast<int>(field.Get(SLOT_REC_REF_FIXED_ITEMS).List_Items().size());
        }
        if (!ref.Valid() || !ref.GetRecSet().Valid())
            return;
        refs[path] = Reference{ref.GetRecSet(), ref.GetRecord(), fixed};
    });
    return refs;
}

// The index a field selects: a list's own, or a reference's.
int SelectedIndex(const Am_Object& field) { return field.Get(SLOT_LIST_INDEX).AsInt(); }

struct Edit {
    const char* name;
    std::function<bool(const CDbRecSet&)> apply;
};

TEST(RecordReferences, EveryReferenceNamesTheSameRecordAfterEveryEdit)
{
    doctest::RegisterStringsOnce();
    PresetSession session;
    session.boxes.responder = [](const win::MessageBoxRequest&) { return IDOK; };
    const std::string path = session.folder.File("preset.cpg");
    std::string why;
    ASSERT_GT(MakePresetFile(FindPreset(1, 6), path, session.folder.File("scratch.cpg"), why), 0) << why;

    // The sets references point into, once each.
    std::vector<std::string> setPaths;
    {
        CTavikDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
        doc.MakeContextCurrent();
        std::map<const void*, std::string> seen;
        for (const auto& [p, r] : References(doc))
            if (r.record.Valid() && seen.emplace(r.set.Am_Data(), p).second)
                setPaths.push_back(p);
    }
    ASSERT_FALSE(setPaths.empty());

    const Edit edits[] = {
        {"append", [](const CDbRecSet& s) { return s.AddRecordsAtEnd(1); }},
        {"insert", [](const CDbRecSet& s) { return s.InsertRecords(1, 1); }},
        {"delete", [](const CDbRecSet& s) { return s.DeleteRecords(1, 1); }},
        {"move", [](const CDbRecSet& s) { return s.MoveRecords(s.GetNumberOfRecords(), 1, 1); }},
    };
    for (const std::string& setPath : setPaths) {
        for (const Edit& edit : edits) {
            SCOPED_TRACE(setPath + " " + edit.name);
            CTavikDoc doc;
            ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
            doc.MakeContextCurrent();
            const std::map<std::string, Reference> before = References(doc);
            const CDbRecSet set = before.at(setPath).set;
            bool applied = false;
            {
                CDbUserAction action;   // as the window's edit of the set
                applied = set.GetNumberOfRecords() >= 2 && edit.apply(set);
            }
            if (!applied)
                continue;   // the set is at a limit
            // In the window: every reference names its record, or none.
            const std::map<std::string, Reference> after = References(doc);
            std::map<std::string, int> indexes;
            std::vector<std::string> orphans;   // the records whose reference lost its record
            VisitAllFields(doc, [&](const Am_Object& field, const std::string& p) {
                const auto was = before.find(p);
                if (was == before.end() || was->second.set != set)
                    return;
                const Am_Object record = after.count(p) ? after.at(p).record : Am_Object();
                if (was->second.record.Valid() && !was->second.record.Get(SLOT_RECORD_DELETED).AsBool()) {
                    EXPECT_EQ(record, was->second.record) << p;
                } else if (was->second.record.Valid()) {
                    EXPECT_FALSE(record.Valid()) << p << " names another record";
                    if (const std::string name = TavikRecordName(field.Get_Owner()); !name.empty())
                        orphans.push_back(name);
                }
                indexes[p] = SelectedIndex(field);
            });
            // Saved and reopened: the same indexes; a reference that named
            // a deleted record names none, or the save refused it by name.
            const std::string out = session.folder.File("edited.cpg");
            std::filesystem::remove(out);
            session.boxes.shown.clear();
            if (!doc.OnSaveDocument(out.c_str())) {
                EXPECT_STREQ(edit.name, "delete") << "only a deleted record may stop the save";
                // One message names the records whose choice is gone, as the
                // tree names them: a zone channel, or a record of the set
                // that referenced it.
                EXPECT_EQ(session.boxes.shown.size(), 1u);
                const std::string said = session.boxes.shown.empty() ? std::string() : session.boxes.shown.front().text;
                bool named = said.find("Зона ") != std::string::npos;
                for (const std::string& name : orphans)
                    named |= said.find(name) != std::string::npos;
                EXPECT_NE(said.find("Упаковка отменена"), std::string::npos) << said;
                EXPECT_TRUE(named) << "the refusal names the record: " << said;
                continue;
            }
            CTavikDoc reopened;
            ASSERT_TRUE(reopened.OnOpenDocument(out.c_str()));
            reopened.MakeContextCurrent();
            const std::map<std::string, Reference> back = References(reopened);
            VisitAllFields(reopened, [&](const Am_Object& field, const std::string& p) {
                const auto want = indexes.find(p);
                if (want == indexes.end() || !back.count(p))
                    return;
                const int fixed = back.at(p).fixed;
                if (want->second > fixed)
                    EXPECT_EQ(SelectedIndex(field), want->second) << p;
                else
                    EXPECT_LE(SelectedIndex(field), fixed) << p << " names a record";
            });
        }
    }
}

}} // namespace
