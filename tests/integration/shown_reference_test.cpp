// What a reference's window shows names the record the radio gets. Every
// shown list of a reference (a scan list's personality and its members', a
// Zuv call's base personality, a phone system's, a personality's signalling
// systems, a zone channel's personality, the emergency revert) is put on a
// record of its own, its last or its second choice; then the records of each
// set they point into are appended, inserted, deleted and moved by the
// windows' own operations (the table, the navigator, the tree's drop), and
// every shown list names the same record after the edit, after the save and
// after a reopen. A list whose record is deleted shows its own none entry,
// or nothing, and then the save refuses it by name; no saved value reopens
// as invalid, and no refusal speaks of a number that does not fit.
#include "tests/integration/preset_shell.h"

#include "conventional/cnvper_db.h"
#include "conventional/cnvper_windows.h"
#include "conventional/scan_db.h"
#include "platform/db/db_user_set.h"
#include "platform/ud/ud_tree.h"
#include "platform/ud/ud_views.h"
#include "platform/ud/ud_xchg.h"
#include "signalling/zuvcall_db.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <regex>

namespace { namespace TAVIK_TEST_FILE {

using namespace integ;

// ---- Shown lists and the records they name

// A shown list: a list that lists no set itself, whose choices hold the
// record choices of hidden synchronised lists of the same record.
struct Shown {
    Am_Object field;
    std::string path;
    std::vector<Am_Object> hidden;
};

bool IsSynced(const Am_Object& part)
{
    const CDbListInfo list(part);
    return list.Valid() && list.GetRecRef().Valid() && list.GetRecRef().GetRecSet().Valid();
}

int FixedCount(const Am_Object& hidden)
{
    return static_cast<int>(hidden.Get(SLOT_REC_REF_FIXED_ITEMS).List_Items().size());
}

// The record a text of the shown list names, with the set it is in (null:
// none of its hidden lists has the text among its records).
Am_Object RecordOfText(const Shown& s, const std::string& text, CDbRecSet* set = nullptr)
{
    for (const Am_Object& hidden : s.hidden) {
        const long at = CDbListInfo(hidden).GetChoices().Index_Of(Am_Value(text));
        const int number = static_cast<int>(at) + 1 - FixedCount(hidden);
        if (at >= 0 && number >= 1) {
            const CDbRecSet records = CDbListInfo(hidden).GetRecRef().GetRecSet();
            if (set)
                *set = records;
            return records.GetRecord(number);
        }
    }
    return Am_Object();
}

std::vector<Shown> ShownLists(CTavikDoc& doc)
{
    std::vector<Shown> out;
    VisitAllFields(doc, [&](const Am_Object& field, const std::string& path) {
        if (!CDbListInfo::Is(field) || IsSynced(field) || !udIsApplicable(field))
            return;
        const Am_Object owner = field.Get_Owner();
        Shown s{field, path, {}};
        const Am_Value_List choices = CDbListInfo(field).GetChoices();
        for (Am_Slot_Key key : owner.Get_Part_Keys()) {
            const Am_Object part = owner.Get_Part(key);
            if (!IsSynced(part))
                continue;
            const Am_Value_List records = CDbListInfo(part).GetChoices();
            const std::size_t fixed = static_cast<std::size_t>(FixedCount(part));
            if (records.Length() > fixed && choices.Contains(records.Get_Nth(fixed)))
                s.hidden.push_back(part);
        }
        if (!s.hidden.empty())
            out.push_back(s);
    });
    return out;
}

// The path with the record numbers taken out: one kind of list.
std::string Shape(const std::string& path) { return std::regex_replace(path, std::regex("#[0-9]+"), "#"); }

// Puts the first few lists of every kind on a record each, alternately the
// last and the second choice that names a record, as the window's list
// would; answers how many were put.
int SpreadOverRecords(CTavikDoc& doc)
{
    std::map<std::string, int> perShape;
    int spread = 0;
    for (const Shown& s : ShownLists(doc)) {
        if (!udIsEditable(s.field) || perShape[Shape(s.path)] >= 3)
            continue;
        const std::vector<std::string> choices = udFieldChoices(s.field);
        std::vector<int> records;
        for (std::size_t i = 0; i < choices.size(); ++i)
            if (RecordOfText(s, choices[i]).Valid())
                records.push_back(static_cast<int>(i));
        if (records.size() < 2)
            continue;
        const int n = perShape[Shape(s.path)]++;
        const int choice = n % 2 == 0 ? records.back() : records[1];
        CDbUserAction action;
        if (udWriteFieldChoice(s.field, choice).IsStored())
            ++spread;
    }
    return spread;
}

// What every shown list shows, by its path.
std::map<std::string, std::string> ShownTexts(CTavikDoc& doc)
{
    std::map<std::string, std::string> texts;
    for (const Shown& s : ShownLists(doc))
        texts[s.path] = udFieldText(s.field);
    return texts;
}

// The record every shown list names, by the list (its object).
struct Named {
    Shown shown;
    Am_Object record;
};
std::map<const void*, Named> NamedRecords(CTavikDoc& doc)
{
    std::map<const void*, Named> named;
    for (const Shown& s : ShownLists(doc))
        named[s.field.Am_Data()] = {s, RecordOfText(s, udFieldText(s.field))};
    return named;
}

// Whether a reference (a list of a set's records, or a reference) that
// applies lost its record to a delete and has nothing chosen since.
bool ReferenceLostItsRecord(CTavikDoc& doc)
{
    bool lost = false;
    VisitAllFields(doc, [&](const Am_Object& field, const std::string&) {
        if (lost || !udIsApplicable(field) || field.Get(SLOT_LIST_INDEX).AsInt() != 0)
            return;
        CDbRecRefIndex ref(field);
        if (!ref.Valid())
            ref = CDbListInfo(field).Valid() ? CDbListInfo(field).GetRecRef() : CDbRecRefIndex();
        const Am_Object target = ref.Valid() ? ref.Get_Object(SLOT_REC_REF_TARGET) : Am_Object();
        lost = target.Valid() && target.Get(SLOT_RECORD_DELETED).AsBool();
    });
    return lost;
}

// The messages of the document's load or save that name a value kept
// invalid or a number that does not fit.
const char kInvalidAtLoad[] = "не входят в допустимые";
const char kDoesNotFit[] = "не помещается";

// ---- The fixture: the program, the preset's codeplug spread over records

class ShownReferenceBase : public PresetShell {
protected:
    // The window of the set, open in its table or its record view.
    CView* View(Am_Slot_Key part, bool table)
    {
        CTavikView* tree = TreeView();
        const HTREEITEM node = tree ? tree->FindRecSetNode(part) : nullptr;
        CudTreeRecSetNodeInfo* info = node ? tree->GetNodeRecSetInfo(node) : nullptr;
        if (!info)
            return nullptr;
        const UINT id = info->GetWindowId();
        if (!Window(id))
            Command(id);
        CUiMChWnd* window = Window(id);
        if (!window || !window->GetActiveView())
            return nullptr;
        ::SendMessage(window->GetActiveView()->m_hWnd, WM_COMMAND,
                      MAKEWPARAM(table ? ID_UI_VIEW_TABLE : ID_UI_VIEW_SINGLE_RECORD, 0), 0);
        win::PumpMessages();
        doc->MakeContextCurrent();
        return Window(id) ? Window(id)->GetActiveView() : nullptr;
    }
    CudTblDlg* Table(Am_Slot_Key part)
    {
        auto* view = DYNAMIC_DOWNCAST(CudTblVw, View(part, true));
        return view ? view->GetTblDlg() : nullptr;
    }
    CudSingleRecVw* Navigator(Am_Slot_Key part) { return DYNAMIC_DOWNCAST(CudSingleRecVw, View(part, false)); }

public:
    // The tree's drop of the set's last record onto its first.
    bool DropLastOnFirst(Am_Slot_Key part)
    {
        CTavikView* view = TreeView();
        CTreeCtrl& tree = view->GetTreeCtrl();
        const HTREEITEM set = view->FindRecSetNode(part);
        if (!set)
            return false;
        tree.Expand(set, TVE_EXPAND);
        const HTREEITEM first = tree.GetChildItem(set);
        HTREEITEM last = first;
        for (HTREEITEM item = first; item; item = tree.GetNextSiblingItem(item))
            last = item;
        view->SelectItems({last});
        const bool dropped = view->BeginDrag(last) && view->DropOnItem(first, DROPEFFECT_MOVE);
        win::PumpMessages();
        doc->MakeContextCurrent();
        return dropped;
    }

public:
    // The table's append, the navigator's insert and delete.
    bool Append(Am_Slot_Key part)
    {
        CudTblDlg* table = Table(part);
        return table && table->AppendRows(1);
    }
    bool InsertFirst(Am_Slot_Key part)
    {
        CudSingleRecVw* navigator = Navigator(part);
        return navigator && navigator->GoToRecord(1) && navigator->InsertRecord();
    }
    bool Delete(Am_Slot_Key part, int number)
    {
        CudSingleRecVw* navigator = Navigator(part);
        return navigator && navigator->GoToRecord(number) && navigator->DeleteRecord();
    }

protected:
    // Saves to out; false when the save was refused (out is then not written).
    bool Save(const std::string& out)
    {
        std::filesystem::remove(out);
        boxes->shown.clear();
        doc->MakeContextCurrent();
        const bool saved = doc->OnSaveDocument(out.c_str());
        for (const win::MessageBoxRequest& r : boxes->shown)
            EXPECT_EQ(r.text.find(kDoesNotFit), std::string::npos) << r.text;
        EXPECT_EQ(saved, std::filesystem::exists(out));
        return saved;
    }

    // Every shown list of the reopened file shows what `texts` says.
    void ExpectReopenedShows(const std::string& file, const std::map<std::string, std::string>& texts)
    {
        boxes->shown.clear();
        CTavikDoc reopened;
        ASSERT_TRUE(reopened.OnOpenDocument(file.c_str()));
        for (const win::MessageBoxRequest& r : boxes->shown)
            EXPECT_EQ(r.text.find(kInvalidAtLoad), std::string::npos) << r.text;
        const std::map<std::string, std::string> back = ShownTexts(reopened);
        for (const auto& [where, text] : texts) {
            const auto it = back.find(where);
            if (it != back.end()) {
                EXPECT_EQ(it->second, text) << where;
            }
        }
        doc->MakeContextCurrent();
    }

    FixedDate date;
    RightPassword password;
};

// ---- Every shown list, every set it points into, every edit

struct WindowEdit {
    const char* name;
    std::function<bool(ShownReferenceBase&, Am_Slot_Key, const CDbRecSet&)> apply;
};

class ShownReferences : public ShownReferenceBase, public ::testing::WithParamInterface<Preset> {};

TEST_P(ShownReferences, EveryShownListNamesItsRecordThroughEveryEdit)
{
    StartOnPreset(GetParam());
    Open(presetFile);
    const int spread = SpreadOverRecords(*doc);
    ASSERT_GT(spread, 0);
    const std::string spreadFile = files.File("spread.cpg");
    ASSERT_TRUE(Save(spreadFile));
    ExpectReopenedShows(spreadFile, ShownTexts(*doc));

    // The sets the lists point into, by their part keys (a set with no
    // window of its own, a personality's groups, is edited with its
    // personality).
    std::map<Am_Slot_Key, int> sets;
    for (const auto& [key, n] : NamedRecords(*doc)) {
        CDbRecSet set;
        if (n.record.Valid() && (set = CDbRecSet(n.record.Get(SLOT_OWNER_RECSET).AsObject())).Valid() &&
            set.Get_Owner() == doc->GetDatabase())
            ++sets[set.Get_Key()];
    }
    ASSERT_GE(sets.size(), 2u) << "lists point into several sets";

    for (const auto& [part, count] : sets) {
        SCOPED_TRACE("set " + std::to_string(part) + " named by " + std::to_string(count) + " lists");
        Open(spreadFile);
        const CDbRecSet set(doc->GetDatabase().Get_Part(part));
        bool emptied = false;   // a list left with nothing, by this edit or one before
        const WindowEdit edits[] = {
            {"append", [](ShownReferenceBase& t, Am_Slot_Key p, const CDbRecSet&) {
                 return t.Append(p);
             }},
            {"insert first", [](ShownReferenceBase& t, Am_Slot_Key p, const CDbRecSet&) {
                 return t.InsertFirst(p);
             }},
            {"move last to first", [](ShownReferenceBase& t, Am_Slot_Key p, const CDbRecSet&) {
                 return t.DropLastOnFirst(p);
             }},
            {"delete first", [](ShownReferenceBase& t, Am_Slot_Key p, const CDbRecSet&) {
                 return t.Delete(p, 1);
             }},
            {"delete last", [](ShownReferenceBase& t, Am_Slot_Key p, const CDbRecSet& s) {
                 return t.Delete(p, s.GetNumberOfRecords());
             }},
        };
        for (const WindowEdit& edit : edits) {
            SCOPED_TRACE(edit.name);
            doc->MakeContextCurrent();
            const std::map<const void*, Named> before = NamedRecords(*doc);
            if (!edit.apply(*this, part, set)) {
                // Only a set at its limit refuses; the edits go on.
                EXPECT_TRUE(set.GetNumberOfRecords() == set.GetMaxRecords() ||
                            set.GetNumberOfRecords() == set.GetMinRecords())
                    << "the window refused the edit";
                continue;
            }
            doc->MakeContextCurrent();
            // The window: every list on the record it named, or on none.
            for (const auto& [key, was] : before) {
                const Am_Object holder = was.shown.field.Get_Owner();
                if (!was.record.Valid() || holder.Get(SLOT_RECORD_DELETED).AsBool() ||
                    !udIsApplicable(was.shown.field))
                    continue;
                const std::string text = udFieldText(was.shown.field);
                const Am_Object now = RecordOfText(was.shown, text);
                if (!was.record.Get(SLOT_RECORD_DELETED).AsBool()) {
                    EXPECT_EQ(now, was.record) << was.shown.path << " shows " << text;
                    continue;
                }
                EXPECT_FALSE(now.Valid()) << was.shown.path << " names another record: " << text;
                // Its own none entry, the first, where it has one; else nothing.
                const std::vector<std::string> choices = udFieldChoices(was.shown.field);
                EXPECT_TRUE(text.empty() || (!choices.empty() && text == choices.front()))
                    << was.shown.path << " shows " << text;
                emptied |= text.empty();
            }
            emptied |= ReferenceLostItsRecord(*doc);
            // Saved and reopened: the same texts; a list left with nothing
            // stops the save, which names it.
            const std::map<std::string, std::string> texts = ShownTexts(*doc);
            const std::string out = files.File("edited.cpg");
            if (!Save(out)) {
                EXPECT_TRUE(emptied) << "only a list left with nothing stops the save";
                // By the record set and record as the window names them:
                // "Зона 2, канал 4", "(Вызов Zuv 1 «…»)", never "(запись 1)" alone.
                static const std::regex record("Зона [0-9]+|\\([^()]+ [0-9]+( «[^»]*»)?\\)");
                bool named = false;
                for (const win::MessageBoxRequest& r : boxes->shown) {
                    named |= std::regex_search(r.text, record);
                    EXPECT_EQ(r.text.find("(запись "), std::string::npos) << r.text;
                }
                EXPECT_TRUE(named) << "the refusal names the record";
                continue;
            }
            ExpectReopenedShows(out, texts);
        }
    }
}

// ---- A scan member and a Zuv call on personality 5

class PersonalityFive : public ShownReferenceBase {
protected:
    void SetUp() override
    {
        ShownReferenceBase::SetUp();
        StartOnPreset(FindPreset(1, 6));
        Open(presetFile);
        for (const Am_Object& field : Lists()) {
            CDbUserAction action;
            const std::vector<std::string> choices = udFieldChoices(field);
            const auto five = std::find(choices.begin(), choices.end(), kFive);
            ASSERT_NE(five, choices.end());
            ASSERT_TRUE(udWriteFieldChoice(field, static_cast<int>(five - choices.begin())).IsStored());
        }
        personalities = CDbRecSet(DbPart(CNVPER_RECSET));
        five = personalities.GetRecord(5);
    }

    // Member 1 of scan list 1 and the base personality of Zuv call 1.
    std::vector<Am_Object> Lists() const
    {
        doc->MakeContextCurrent();
        const CDbRecSet members(CDbRecSet(DbPart(SCAN_RECSET)).GetRecord(1).Get_Object(SCAN_MEM_RECSET));
        return {members.GetRecord(1).Get_Object(SCAN_MEM_PER),
                CDbRecSet(DbPart(ZUVCALL_RECSET)).GetRecord(1).Get_Object(ZUVCALL_BASE_PER)};
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const Am_Object& field : Lists())
            texts.push_back(udFieldText(field));
        return texts;
    }

    // Both show `text` in the window, in the saved file and after a reopen.
    void ExpectBothShow(const std::string& text)
    {
        EXPECT_EQ(Texts(), std::vector<std::string>(2, text)) << "the window";
        const std::string out = files.File("saved.cpg");
        ASSERT_TRUE(Save(out));
        std::map<std::string, std::string> texts;
        const std::vector<Am_Object> lists = Lists();
        for (const Shown& s : ShownLists(*doc))
            if (s.field == lists[0] || s.field == lists[1])
                texts[s.path] = text;
        ASSERT_EQ(texts.size(), 2u);
        ExpectReopenedShows(out, texts);
    }

    static constexpr const char* kFive = "Конвенциональн-5";
    CDbRecSet personalities;
    Am_Object five;
};

TEST_F(PersonalityFive, BothFollowItWhenTheTreeDropsTheLastPersonalityFirst)
{
    ASSERT_TRUE(DropLastOnFirst(CNVPER_RECSET));
    ASSERT_EQ(personalities.GetRecordNumber(five), 6);
    ExpectBothShow("Конвенциональн-6");
}

TEST_F(PersonalityFive, BothFollowItWhenTheTableMovesTheLastPersonalityFirst)
{
    CudTblDlg* table = Table(CNVPER_RECSET);
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(table->MoveRows(personalities.GetNumberOfRecords(), 1, 1));
    ASSERT_EQ(personalities.GetRecordNumber(five), 6);
    ExpectBothShow("Конвенциональн-6");
}

TEST_F(PersonalityFive, DeletedBothShowAndSaveTheirNone)
{
    ASSERT_TRUE(Delete(CNVPER_RECSET, 5));
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Не назначено", "Без базового"})) << "the window";
    const std::string out = files.File("saved.cpg");
    ASSERT_TRUE(Save(out));
    std::map<std::string, std::string> texts;
    const std::vector<Am_Object> lists = Lists();
    for (const Shown& s : ShownLists(*doc))
        if (s.field == lists[0] || s.field == lists[1])
            texts[s.path] = udFieldText(s.field);
    ASSERT_EQ(texts.size(), 2u);
    ExpectReopenedShows(out, texts);
}

INSTANTIATE_TEST_SUITE_P(RichestPresets, ShownReferences, ::testing::Values(FindPreset(1, 6), FindPreset(3, 11)),
                         [](const ::testing::TestParamInfo<Preset>& info) { return PresetName(info.param); });

}} // namespace
