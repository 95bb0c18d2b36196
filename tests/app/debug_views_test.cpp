// The debug menu "Только отладка": offered only where the program runs with
// "--debug"; each database view opens the object browser on the database
// root or on its part, read-only, as a window of the codeplug.
#include "tests/app/app_fixture.h"

#include "app/app_resources.h"
#include "common/doc_state.h"
#include "document/debug_views.h"
#include "document/obd_import.h"
#include "platform/db/db_recset.h"
#include "platform/ui/ui_objbrow.h"

using namespace apptest;

namespace { namespace TAVIK_TEST_FILE {

class DebugViews : public ShellTest {
protected:
    // The menu bar's popup titled `title`, or null.
    HMENU Popup(const std::string& title) const
    {
        HMENU bar = ::GetMenu(FrameWnd());
        for (int i = 0; i < ::GetMenuItemCount(bar); ++i) {
            char text[256] = {};
            ::GetMenuString(bar, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            if (title == text) return ::GetSubMenu(bar, i);
        }
        return nullptr;
    }
    // The browser of the active window, or null.
    CObjBrowVw* ActiveBrowser() const
    {
        CMDIChildWnd* child = Frame() ? Frame()->MDIGetActive() : nullptr;
        return child ? DYNAMIC_DOWNCAST(CObjBrowVw, child->GetActiveView()) : nullptr;
    }
};

TEST_F(DebugViews, TheDebugMenuIsOfferedOnlyWithTheDebugOption)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(NewCodeplug(), nullptr);
    EXPECT_EQ(Popup("Только отладка"), nullptr);
    EXPECT_EQ(win::FindMenuCommand(::GetMenu(FrameWnd()), 33869), nullptr);
    Stop();

    // "--debug" alone opens no codeplug, as an empty command line does.
    ASSERT_TRUE(Start({"--debug"}));
    EXPECT_EQ(DocumentCount(), 0);
    ASSERT_NE(NewCodeplug(), nullptr);
    HMENU debug = Popup("Только отладка");
    ASSERT_NE(debug, nullptr);
    std::vector<std::pair<UINT, std::string>> items;
    for (int i = 0; i < ::GetMenuItemCount(debug); ++i) {
        char text[256] = {};
        ::GetMenuString(debug, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        if (::GetMenuItemID(debug, i) != 0) items.emplace_back(::GetMenuItemID(debug, i), text);
    }
    std::vector<std::pair<UINT, std::string>> expected;
    for (const DebugDbView& view : kDebugDbViews) expected.emplace_back(view.command, view.text);
    expected.emplace_back(ID_DEBUG_BLAST_TO_RADIO, "Blast To Radio");
    EXPECT_EQ(items, expected);
    // The menu resource of its own number holds the same.
    EXPECT_NE(win::LoadMenuResource(IDR_DEBUG_MENU), nullptr);
}

TEST_F(DebugViews, AFileNamedBesideTheDebugOptionIsOpened)
{
    ASSERT_TRUE(Start());
    CTavikDoc* doc = NewCodeplug();
    ASSERT_NE(doc, nullptr);
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "tavik-debug-views.cpg";
    ASSERT_TRUE(doc->DoSave(win::PathToText(file).c_str(), TRUE));
    Stop();
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--debug", file.string()}, std::vector<std::string>{file.string(), "--debug"}}) {
        ASSERT_TRUE(Start(args));
        EXPECT_EQ(DocumentCount(), 1) << args[0];
        EXPECT_NE(Popup("Только отладка"), nullptr) << args[0];
        Stop();
    }
    std::filesystem::remove(file);
}

TEST_F(DebugViews, EachViewOpensTheBrowserOnItsPartOfTheDatabase)
{
    ASSERT_TRUE(Start({"--debug"}));
    CTavikDoc* doc = NewCodeplug();
    ASSERT_NE(doc, nullptr);
    for (const DebugDbView& view : kDebugDbViews) {
        SCOPED_TRACE(view.text);
        ::SendMessage(FrameWnd(), WM_COMMAND, view.command, 0);
        win::PumpMessages();
        CObjBrowVw* browser = ActiveBrowser();
        ASSERT_NE(browser, nullptr);
        EXPECT_EQ(browser->GetDocument(), doc);
        doc->MakeContextCurrent();
        const Am_Object expected = view.part ? DbPart(view.part) : doc->GetDatabase();
        ASSERT_TRUE(expected.Valid());
        EXPECT_TRUE(browser->GetObject() == expected);
        // The tree opens on the object, its first line named after it.
        const CTreeCtrl& tree = browser->GetTreeCtrl();
        HTREEITEM root = tree.GetRootItem();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(tree.GetItemText(root).str(), CObjBrowVw::ObjectLabel(expected));
        EXPECT_EQ(tree.GetNextSiblingItem(root), nullptr);
        EXPECT_NE(tree.GetItemState(root, TVIS_EXPANDED) & TVIS_EXPANDED, 0u);
        // The window is the codeplug's, and says what it shows.
        EXPECT_NE(win::GetText(browser->GetParentFrame()->m_hWnd).find(doc->GetTitle().str()), std::string::npos);
        if (view.part != 0) {
            EXPECT_EQ(tree.GetItemText(root).str().rfind(std::to_string(view.part), 0), 0u);
        }
    }
}

// A record set shows its records, a record its fields, a field its slots
// with their values; nothing is changed by looking.
TEST_F(DebugViews, TheBrowserShowsRecordsFieldsAndTheirSlots)
{
    ASSERT_TRUE(Start({"--debug"}));
    CTavikDoc* doc = NewCodeplug();
    ASSERT_NE(doc, nullptr);
    doc->MakeContextCurrent();
    const CDbRecSet personalities(DbPart(4200));
    ASSERT_TRUE(personalities.Valid());
    const int records = personalities.GetNumberOfRecords();
    ASSERT_GT(records, 0);
    const Am_Object first = personalities.GetRecord(1);
    const Am_Object alias = first.Get_Part(4207);
    ASSERT_TRUE(alias.Valid());
    alias.Set(SLOT_VALUE, std::string("ПОСТ 1"));
    ::SendMessage(FrameWnd(), WM_COMMAND, 34010, 0);
    win::PumpMessages();
    CObjBrowVw* browser = ActiveBrowser();
    ASSERT_NE(browser, nullptr);
    CTreeCtrl& tree = browser->GetTreeCtrl();
    const auto children = [&](HTREEITEM item) {
        std::vector<std::pair<HTREEITEM, std::string>> out;
        for (HTREEITEM c = tree.GetChildItem(item); c; c = tree.GetNextSiblingItem(c)) out.emplace_back(c, tree.GetItemText(c).str());
        return out;
    };
    const auto find = [&](HTREEITEM item, const std::string& start) -> HTREEITEM {
        for (const auto& [c, text] : children(item))
            if (text.rfind(start, 0) == 0) return c;
        return nullptr;
    };
    HTREEITEM set = tree.GetRootItem();
    // One node per record, and the set's own slots.
    int recordNodes = 0;
    for (const auto& [c, text] : children(set)) recordNodes += text.rfind("Запись ", 0) == 0;
    EXPECT_EQ(recordNodes, records);
    EXPECT_NE(find(set, "900 макс. записей = " + std::to_string(personalities.GetMaxRecords())), nullptr);
    EXPECT_NE(find(set, "903 записи = " + std::to_string(records)), nullptr);
    // A record is filled when it is opened, by the user's click on its sign.
    HTREEITEM record = find(set, "Запись 1");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(tree.GetChildItem(record), nullptr);
    ASSERT_TRUE(win::input::ExpandTreeItem(tree.m_hWnd, record, true));
    HTREEITEM field = find(record, "4207");
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(win::input::ExpandTreeItem(tree.m_hWnd, field, true));
    EXPECT_NE(find(field, "908 значение = \"ПОСТ 1\""), nullptr);
    EXPECT_NE(find(field, "801 применимо = "), nullptr);
    // Opening a field twice lists its slots once.
    const size_t slots = children(field).size();
    ASSERT_TRUE(win::input::ExpandTreeItem(tree.m_hWnd, field, false));
    ASSERT_TRUE(win::input::ExpandTreeItem(tree.m_hWnd, field, true));
    EXPECT_EQ(children(field).size(), slots);
    EXPECT_EQ(alias.Get(SLOT_VALUE).Text(), "ПОСТ 1");
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(DebugViews, TheBrowserClosesWithItsCodeplug)
{
    ASSERT_TRUE(Start({"--debug"}));
    CTavikDoc* doc = NewCodeplug();
    ASSERT_NE(doc, nullptr);
    ::SendMessage(FrameWnd(), WM_COMMAND, 33869, 0);
    win::PumpMessages();
    CObjBrowVw* browser = ActiveBrowser();
    ASSERT_NE(browser, nullptr);
    const HWND window = browser->GetParentFrame()->m_hWnd;
    // Closing the browser leaves the codeplug open.
    ::SendMessage(window, WM_CLOSE, 0, 0);
    win::PumpMessages();
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_EQ(DocumentCount(), 1);
    ::SendMessage(FrameWnd(), WM_COMMAND, 34014, 0);
    win::PumpMessages();
    browser = ActiveBrowser();
    ASSERT_NE(browser, nullptr);
    const HWND second = browser->GetParentFrame()->m_hWnd;
    doc->OnCloseDocument();
    win::PumpMessages();
    EXPECT_FALSE(::IsWindow(second));
}

}} // namespace
