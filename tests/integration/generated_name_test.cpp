// A name the program generates for a record ("Conv Pers 3", "Per Asgnmt 2",
// "Zuv Call 5"...) follows its record's number through every edit, whether
// the program made it in this session or read it from the file; a name the
// user typed stays with its record; a name of the generated form that the
// file holds on another record's number is kept as read (a codeplug opened
// and saved with no edit keeps its bytes) and names its own record from the
// next edit on. The sets are found in the tree (a set whose records the tree
// names by a field); a set is one of generated names when the record the
// table appends is named with its number. The edits are the windows' own:
// the table's append, the navigator's insert and delete, the tree's drops.
#include "tests/integration/preset_shell.h"

#include "common/generated_name.h"
#include "platform/db/db_user_set.h"
#include "platform/ud/ud_tree.h"
#include "platform/ud/ud_views.h"
#include "platform/ud/ud_xchg.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <set>

namespace { namespace TAVIK_TEST_FILE {

using namespace integ;

// A set whose records the tree names by a field.
struct NamedSet {
    Am_Slot_Key part;
    Am_Slot_Key nameKey;
    std::string format;   // learnt from an appended record
};

const char kTyped[] = "Свой канал";

// The sanitizer build (several times slower) saves and reopens after the
// last edit of each set only.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kFileAfterEveryEdit = false;
#else
constexpr bool kFileAfterEveryEdit = true;
#endif

Bytes FileBytes(const std::string& path)
{
    std::ifstream in(std::filesystem::u8path(win::Cp1251ToUtf8(path)), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

class GeneratedNames : public PresetShell, public ::testing::WithParamInterface<Preset> {
protected:
    void SetUp() override
    {
        PresetShell::SetUp();
        StartOnPreset(GetParam());
    }

    // The sets the tree names by a field, everywhere in the tree.
    std::vector<NamedSet> TreeNamedSets()
    {
        std::vector<NamedSet> out;
        const CTreeCtrl& tree = TreeView()->GetTreeCtrl();
        std::function<void(HTREEITEM)> walk = [&](HTREEITEM item) {
            for (; item; item = tree.GetNextSiblingItem(item)) {
                if (TreeView()->IsRecSetNode(item)) {
                    const CudTreeRecSetNodeInfo* info = TreeView()->GetNodeRecSetInfo(item);
                    if (info && info->GetNameFieldKey())
                        out.push_back({info->GetPartKey(), info->GetNameFieldKey(), {}});
                } else {
                    walk(tree.GetChildItem(item));
                }
            }
        };
        walk(tree.GetRootItem());
        return out;
    }

    CDbRecSet Set(Am_Slot_Key part) const { return CDbRecSet(doc->GetDatabase().Get_Part(part)); }

    // The set's window, in its table or its record view.
    CView* View(Am_Slot_Key part, bool table)
    {
        const HTREEITEM node = TreeView()->FindRecSetNode(part);
        const CudTreeRecSetNodeInfo* info = node ? TreeView()->GetNodeRecSetInfo(node) : nullptr;
        if (!info)
            return nullptr;
        if (!Window(info->GetWindowId()))
            Command(info->GetWindowId());
        CUiMChWnd* window = Window(info->GetWindowId());
        if (!window || !window->GetActiveView())
            return nullptr;
        ::SendMessage(window->GetActiveView()->m_hWnd, WM_COMMAND,
                      MAKEWPARAM(table ? ID_UI_VIEW_TABLE : ID_UI_VIEW_SINGLE_RECORD, 0), 0);
        win::PumpMessages();
        doc->MakeContextCurrent();
        return Window(info->GetWindowId())->GetActiveView();
    }
    CudTblDlg* Table(Am_Slot_Key part)
    {
        auto* view = DYNAMIC_DOWNCAST(CudTblVw, View(part, true));
        return view ? view->GetTblDlg() : nullptr;
    }
    CudSingleRecVw* Navigator(Am_Slot_Key part) { return DYNAMIC_DOWNCAST(CudSingleRecVw, View(part, false)); }

    bool Done(bool ok)
    {
        win::PumpMessages();
        doc->MakeContextCurrent();
        return ok;
    }

public:
    // The edits, as the windows make them.
    // The table's append, or the navigator's where the set has no table.
    bool Append(Am_Slot_Key part)
    {
        if (CudTblDlg* table = Table(part))
            return Done(table->AppendRows(1));
        CudSingleRecVw* navigator = Navigator(part);
        return Done(navigator && navigator->AppendRecord());
    }
    bool InsertFirst(Am_Slot_Key part)
    {
        CudSingleRecVw* navigator = Navigator(part);
        return Done(navigator && navigator->GoToRecord(1) && navigator->InsertRecord());
    }
    bool Delete(Am_Slot_Key part, int number)
    {
        CudSingleRecVw* navigator = Navigator(part);
        return Done(navigator && navigator->GoToRecord(number) && navigator->DeleteRecord());
    }
    // Deletes the records past the first `count`: the table's delete of
    // them, or the navigator's one by one.
    bool KeepFirst(Am_Slot_Key part, int count)
    {
        const CDbRecSet set = Set(part);
        if (set.GetNumberOfRecords() <= count)
            return true;
        if (CudTblDlg* table = Table(part)) {
            std::vector<int> rows;
            for (int n = count + 1; n <= set.GetNumberOfRecords(); ++n)
                rows.push_back(n);
            return Done(table->DeleteRows(rows));
        }
        while (set.GetNumberOfRecords() > count)
            if (!Delete(part, set.GetNumberOfRecords()))
                return false;
        return true;
    }
    // The tree's drop of record `from` onto record `onto` (0: the last).
    bool Drop(Am_Slot_Key part, int from, int onto)
    {
        CTavikView* view = TreeView();
        CTreeCtrl& tree = view->GetTreeCtrl();
        const HTREEITEM set = view->FindRecSetNode(part);
        tree.Expand(set, TVE_EXPAND);
        std::vector<HTREEITEM> items;
        for (HTREEITEM item = tree.GetChildItem(set); item; item = tree.GetNextSiblingItem(item))
            items.push_back(item);
        const auto at = [&](int n) { return items[static_cast<std::size_t>(n == 0 ? items.size() : n) - 1]; };
        view->SelectItems({at(from)});
        return Done(view->BeginDrag(at(from)) && view->DropOnItem(at(onto), DROPEFFECT_MOVE));
    }

protected:
    // Types a name into a record's name field, as its window does.
    void Type(const NamedSet& s, int number, const std::string& text)
    {
        CDbUserAction action;
        ASSERT_TRUE(udWriteFieldText(Set(s.part).GetRecord(number).Get_Object(s.nameKey), text).IsStored());
    }

    // What each record should be named: its typed name, else the generated
    // name of its number.
    std::vector<std::string> Expected(const NamedSet& s) const
    {
        std::vector<std::string> names;
        const CDbRecSet set = Set(s.part);
        for (int n = 1; n <= set.GetNumberOfRecords(); ++n)
            names.push_back(set.GetRecord(n) == typed ? kTyped : GeneratedName(s.format.c_str(), n));
        return names;
    }
    static std::vector<std::string> Names(const CDbRecSet& set, Am_Slot_Key nameKey)
    {
        std::vector<std::string> names;
        for (int n = 1; n <= set.GetNumberOfRecords(); ++n)
            names.push_back(set.GetRecord(n).Get_Object(nameKey).Get(SLOT_VALUE).AsString());
        return names;
    }
    std::vector<std::string> TreeNames(Am_Slot_Key part)
    {
        const CTreeCtrl& tree = TreeView()->GetTreeCtrl();
        std::vector<std::string> names;
        for (HTREEITEM item = tree.GetChildItem(TreeView()->FindRecSetNode(part)); item; item = tree.GetNextSiblingItem(item))
            names.push_back(tree.GetItemText(item).str());
        return names;
    }
    std::vector<std::string> TableNames(const CudTblDlg& table, const NamedSet& s) const
    {
        const CDbRecSet set = Set(s.part);
        std::vector<std::string> names;
        for (int row = 1; row <= set.GetNumberOfRecords(); ++row) {
            const Am_Object field = set.GetRecord(row).Get_Object(s.nameKey);
            for (int column = 1; column <= table.GetNoOfColumns(); ++column)
                if (table.GetCellField(row, column) == field)
                    names.push_back(table.GetCellText(row, column));
        }
        return names;
    }

    // The window's names, the tree's, the table's, and the file's after a
    // save and a reopen are the expected ones.
    void ExpectNamesEverywhere(const NamedSet& s, bool inTheFile)
    {
        const std::vector<std::string> expected = Expected(s);
        EXPECT_EQ(Names(Set(s.part), s.nameKey), expected) << "the database";
        EXPECT_EQ(TreeNames(s.part), expected) << "the tree";
        if (const CudTblDlg* table = Table(s.part)) {
            EXPECT_EQ(TableNames(*table, s), expected) << "the table";
        }
        if (!inTheFile)
            return;
        const std::string out = files.File("edited.cpg");
        std::filesystem::remove(out);
        boxes->shown.clear();
        const bool saved = doc->OnSaveDocument(out.c_str());
        for (const win::MessageBoxRequest& r : boxes->shown)
            ADD_FAILURE() << win::Cp1251ToUtf8(r.text);
        ASSERT_TRUE(saved);
        CTavikDoc reopened;
        ASSERT_TRUE(reopened.OnOpenDocument(out.c_str()));
        EXPECT_EQ(Names(CDbRecSet(reopened.GetDatabase().Get_Part(s.part)), s.nameKey), expected) << "reopened";
        doc->MakeContextCurrent();
    }

    FixedDate date;
    RightPassword password;
    Am_Object typed;   // the record whose name the user typed
};

struct Edit {
    const char* name;
    std::function<bool(GeneratedNames&, Am_Slot_Key)> apply;
};

TEST_P(GeneratedNames, FollowTheirRecordThroughEveryEditInTheTreeTheTableAndTheFile)
{
    Open(presetFile);
    std::vector<NamedSet> sets = TreeNamedSets();
    ASSERT_FALSE(sets.empty());
    int generated = 0;
    for (NamedSet& s : sets) {
        SCOPED_TRACE("set " + std::to_string(s.part));
        // The preset's names as read from its file; room for an append and
        // an insert, and eight records at least.
        Open(presetFile);
        const CDbRecSet set = Set(s.part);
        // Room in the codeplug too: the named sets cut to their first ten.
        for (const NamedSet& each : sets)
            ASSERT_TRUE(KeepFirst(each.part, std::min(10, Set(each.part).GetMaxRecords() - 2)));
        ASSERT_TRUE(Append(s.part)) << "the window appends";
        const int last = set.GetNumberOfRecords();
        const std::string name = set.GetRecord(last).Get_Object(s.nameKey).Get(SLOT_VALUE).AsString();
        const std::size_t at = name.rfind(std::to_string(last));
        if (at == std::string::npos)
            continue;   // not a set of generated names
        ++generated;
        s.format = name.substr(0, at) + "%d" + name.substr(at + std::to_string(last).size());
        while (set.GetNumberOfRecords() < 8 && Append(s.part)) {
        }
        ASSERT_GE(set.GetNumberOfRecords(), 8) << "a drop onto the eighth record";
        ASSERT_LT(set.GetNumberOfRecords(), set.GetMaxRecords()) << "room for an insert";

        // A name typed on record 2; on record 3 a name of the generated form
        // that names the last record, saved and read back: kept as read, and
        // saved again with no edit, the same bytes.
        Type(s, 2, kTyped);
        typed = set.GetRecord(2);
        const std::string other = GeneratedName(s.format.c_str(), set.GetNumberOfRecords());
        Type(s, 3, other);
        std::vector<std::string> asTyped = Expected(s);
        asTyped[2] = other;
        const std::string made = files.File("named.cpg");
        ASSERT_TRUE(doc->OnSaveDocument(made.c_str()));
        {
            CTavikDoc reopened;
            ASSERT_TRUE(reopened.OnOpenDocument(made.c_str()));
            EXPECT_EQ(Names(CDbRecSet(reopened.GetDatabase().Get_Part(s.part)), s.nameKey), asTyped) << "as read";
            const std::string again = files.File("again.cpg");
            ASSERT_TRUE(reopened.OnSaveDocument(again.c_str()));
            EXPECT_EQ(FirstDifference(FileBytes(again), FileBytes(made)), "same") << "saved with no edit";
        }
        doc->MakeContextCurrent();

        const Edit edits[] = {
            {"append", [](GeneratedNames& t, Am_Slot_Key p) { return t.Append(p); }},
            {"insert at 1", [](GeneratedNames& t, Am_Slot_Key p) { return t.InsertFirst(p); }},
            {"move the last to the first", [](GeneratedNames& t, Am_Slot_Key p) { return t.Drop(p, 0, 1); }},
            {"drop the first onto the eighth", [](GeneratedNames& t, Am_Slot_Key p) { return t.Drop(p, 1, 8); }},
            {"delete the first", [](GeneratedNames& t, Am_Slot_Key p) { return t.Delete(p, 1); }},
        };
        for (const Edit& edit : edits) {
            SCOPED_TRACE(edit.name);
            ASSERT_TRUE(edit.apply(*this, s.part));
            ExpectNamesEverywhere(s, kFileAfterEveryEdit || &edit == &edits[std::size(edits) - 1]);
        }
    }
    EXPECT_GE(generated, 2) << "personalities and zones at least";
}

INSTANTIATE_TEST_SUITE_P(Presets, GeneratedNames, ::testing::Values(FindPreset(1, 6)),
                         [](const ::testing::TestParamInfo<Preset>& info) { return PresetName(info.param); });

}} // namespace
