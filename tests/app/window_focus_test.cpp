// The keyboard in the document windows, with no click to give the focus: a
// window opened by its key, brought forward by Ctrl+F6, Ctrl+Shift+F6, the
// Окно menu or its window list, or left active when another one closes, has
// the focus on a control of its own (the one used last there, else its
// first in tab order; a table's grid with a current cell; the tree), so Tab,
// the arrows and typing act at once. Closing a window brings up the one used
// before it, whichever codeplug that one shows. Enter on a tree item opens
// its window as a double click does.
#include "tests/app/app_fixture.h"
#include "tests/app/declared_tab_order.h"

#include "conventional/cnvper_windows.h"
#include "platform/ui/ui_table.h"
#include "platform/ui/ui_tree.h"
#include "platform/win/dump.h"
#include "platform/win/window.h"
#include "radiocfg/radcfg_windows.h"

#include <filesystem>

using namespace apptest;

namespace { namespace TAVIK_TEST_FILE {

namespace fs = std::filesystem;

constexpr BYTE kCtrlAlt = FCONTROL | FALT;
constexpr BYTE kCtrlShift = FCONTROL | FSHIFT;

class WindowFocusTest : public RichCodeplugShellTest {
protected:
    CMDIChildWnd* Active() const { return Frame()->MDIGetActive(); }
    CView* ActiveView() const { return Active() ? Active()->GetActiveView() : nullptr; }
    static std::string Describe(HWND h) { return h ? win::DescribeWindow(h) : std::string("nowhere"); }
    // The focus is on a control inside the active window's view (not on the
    // view itself, nor outside it).
    ::testing::AssertionResult FocusInActiveView() const
    {
        const HWND focus = ::GetFocus();
        CView* view = ActiveView();
        if (!view) return ::testing::AssertionFailure() << "no active view";
        if (focus == view->m_hWnd || !::IsChild(view->m_hWnd, focus))
            return ::testing::AssertionFailure() << "the focus is on " << Describe(focus);
        return ::testing::AssertionSuccess();
    }
    // The tree control of a codeplug's tree window.
    static HWND TreeOf(CDocument* doc)
    {
        for (POSITION pos = doc->GetFirstViewPosition(); pos;)
            if (auto* tree = DYNAMIC_DOWNCAST(CUiTreeViewEx, doc->GetNextView(pos))) return tree->GetTreeCtrl().m_hWnd;
        return nullptr;
    }
    static std::string SelectedText(HWND tree)
    {
        const win::Window* w = win::WindowFromHandle(tree);
        const auto it = w ? w->tree.items.find(w->tree.selected) : decltype(w->tree.items.end()){};
        return w && it != w->tree.items.end() ? it->second.text : std::string();
    }
};

// Every feature window by its key: the focus is on its first control (a
// table's grid), Tab and Shift+Tab go from it and back within the window;
// Ctrl+F4 closes it and the tree, used before it, has the focus on its tree.
TEST_F(WindowFocusTest, AWindowOpenedByItsKeyTakesTheKeyboard)
{
    const HWND tree = TreeOf(rich);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(::GetFocus(), tree) << Describe(::GetFocus());
    const struct {
        UINT window;
        char key;
        BYTE modifiers;
    } windows[] = {{33885, 'I', kCtrlAlt},   {34001, 'R', kCtrlAlt},   {34002, 'B', kCtrlAlt},   {34003, 'O', kCtrlAlt},
                   {34004, 'N', kCtrlAlt},   {33900, 'O', kCtrlShift}, {34000, 'V', kCtrlAlt},   {35007, 'T', kCtrlAlt},
                   {35010, 'P', kCtrlAlt},   {35008, 'U', kCtrlAlt},   {33887, 'F', kCtrlAlt},   {33888, 'M', kCtrlAlt},
                   {34005, 'Q', kCtrlAlt},   {36007, 'D', kCtrlAlt},   {33871, 'C', kCtrlAlt},   {33882, 'M', kCtrlShift},
                   {33889, 'Q', kCtrlShift}, {33884, 'D', kCtrlShift}, {33901, 'E', kCtrlAlt},   {33902, 'S', kCtrlShift},
                   {36003, 'L', kCtrlAlt},   {36002, 'Y', kCtrlAlt},   {36006, 'S', kCtrlAlt},   {35009, 'A', kCtrlAlt}};
    int opened = 0, tables = 0;
    for (const auto& w : windows) {
        SCOPED_TRACE(w.window);
        if (!AfxIsCommandEnabled(Frame(), w.window, TRUE)) continue;
        ASSERT_TRUE(win::input::PressKey(static_cast<UINT>(w.key), w.modifiers));
        CUiMChWnd* frame = Window(w.window);
        ASSERT_NE(frame, nullptr);
        ASSERT_EQ(Active(), frame);
        ++opened;
        ASSERT_TRUE(FocusInActiveView());
        const HWND first = ::GetFocus();
        auto* host = DYNAMIC_DOWNCAST(CUiHostVw, ActiveView());
        ASSERT_NE(host, nullptr);
        std::string missing;
        EXPECT_EQ(first, DeclaredFirstControl(host, missing)) << Describe(first) << missing;
        const win::Window* focused = win::WindowFromHandle(first);
        EXPECT_NE(focused->kind, win::Kind::Static);
        if (focused->kind == win::Kind::Grid) {
            ++tables;
            EXPECT_GE(focused->grid.curRow, 0);
            EXPECT_GE(focused->grid.curCol, 0);
        }
        ASSERT_TRUE(win::input::PressKey(VK_TAB));
        EXPECT_TRUE(FocusInActiveView());
        ASSERT_TRUE(win::input::PressKey(VK_TAB, FSHIFT));
        EXPECT_EQ(::GetFocus(), first) << Describe(::GetFocus());

        ASSERT_TRUE(win::input::PressKey(VK_F4, FCONTROL));
        EXPECT_EQ(Window(w.window), nullptr);
        EXPECT_EQ(::GetFocus(), tree) << Describe(::GetFocus());
    }
    EXPECT_GE(opened, 20);
    EXPECT_GE(tables, 2);
}

// Brought forward by Ctrl+F6, Ctrl+Shift+F6, the Окно menu or its window
// list, a window gives the focus to the control used last in it.
TEST_F(WindowFocusTest, AWindowBroughtForwardGivesTheFocusToTheControlUsedLast)
{
    ASSERT_TRUE(win::input::PressKey('V', kCtrlAlt));
    CUiMChWnd* personalities = Window(ID_FUNC_CNVPER);
    ASSERT_NE(personalities, nullptr);
    ASSERT_TRUE(win::input::PressKey(VK_TAB));
    ASSERT_TRUE(win::input::PressKey(VK_TAB));
    ASSERT_TRUE(FocusInActiveView());
    const HWND used = ::GetFocus();
    std::string missing;
    ASSERT_NE(used, DeclaredFirstControl(DYNAMIC_DOWNCAST(CUiHostVw, ActiveView()), missing)) << missing;

    // The Окно menu: its position, and its entry for a window.
    HMENU bar = ::GetMenu(FrameWnd());
    int position = -1;
    for (int i = 0; i < ::GetMenuItemCount(bar) && position < 0; ++i)
        if (HMENU sub = ::GetSubMenu(bar, i); sub && win::FindMenuCommand(sub, ID_WINDOW_CASCADE)) position = i;
    ASSERT_GE(position, 0);
    const auto menuEntry = [&](HWND window) -> UINT {
        EXPECT_TRUE(win::input::OpenMenu(FrameWnd(), position));
        HMENU menu = ::GetSubMenu(::GetMenu(FrameWnd()), position);
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
            const UINT id = ::GetMenuItemID(menu, i);
            char text[256] = {};
            ::GetMenuString(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            const std::string item = text;
            if (id >= AFX_IDM_FIRST_MDICHILD && id < AFX_IDM_FIRST_MDICHILD + AFX_MDI_LISTED_CHILDREN &&
                item.substr(item.find(' ') + 1) == win::GetText(window))
                return id;
        }
        return 0;
    };

    const char* const ways[] = {"Ctrl+F6", "Ctrl+Shift+F6", "Окно", "Выбор окна"};
    for (const char* way : ways) {
        SCOPED_TRACE(way);
        // The list of all windows is offered once there are more than nine:
        // more windows of the tree.
        if (std::string(way) == "Выбор окна") {
            Command(32840);
            while (Frame()->GetMDIChildren().size() < 10) Command(ID_WINDOW_NEW);
        }
        // Another window in front, with the focus in it.
        ASSERT_TRUE(win::input::PressKey('R', kCtrlAlt));
        ASSERT_EQ(Active(), Window(ID_FUNC_RADCFG));
        ASSERT_TRUE(FocusInActiveView());
        const std::string w = way;
        if (w == "Ctrl+F6") {
            ASSERT_TRUE(win::input::PressKey(VK_F6, FCONTROL));
        } else if (w == "Ctrl+Shift+F6") {
            // The one before is the bottom one: the tree first, then the personalities.
            ASSERT_TRUE(win::input::PressKey(VK_F6, kCtrlShift));
            EXPECT_EQ(::GetFocus(), TreeOf(rich)) << Describe(::GetFocus());
            ASSERT_TRUE(win::input::PressKey(VK_F6, kCtrlShift));
        } else if (w == "Окно") {
            const UINT entry = menuEntry(personalities->m_hWnd);
            ASSERT_NE(entry, 0u);
            ASSERT_TRUE(win::input::ChooseMenuCommand(FrameWnd(), entry));
        } else {
            win::ScopedModalScript script;
            script.Add([&](HWND dialog) {
                const HWND list = ::GetDlgItem(dialog, AFX_IDC_MDI_WINDOW_LIST);
                const win::Window* lw = win::WindowFromHandle(list);
                ASSERT_NE(lw, nullptr);
                for (size_t i = 0; i < lw->list.items.size(); ++i) {
                    if (lw->list.items[i].text == win::GetText(personalities->m_hWnd)) {
                        ASSERT_TRUE(win::input::ChooseItem(list, static_cast<int>(i)));
                    }
                }
                ASSERT_TRUE(win::input::PressKey(VK_RETURN));
            });
            // The entry is there once the menu has been opened with ten windows.
            ASSERT_TRUE(win::input::OpenMenu(FrameWnd(), position));
            ASSERT_TRUE(win::input::ChooseMenuCommand(FrameWnd(), AFX_IDM_MORE_WINDOWS));
            EXPECT_TRUE(script.Done());
        }
        ASSERT_EQ(Active(), personalities);
        EXPECT_EQ(::GetFocus(), used) << Describe(::GetFocus());
    }
}

// The table view gives the focus to its grid, with a current cell; Enter and
// Escape close nothing there. Back in the record view the focus is on the
// first control of the page shown.
TEST_F(WindowFocusTest, TheTableViewGivesTheFocusToItsGrid)
{
    ASSERT_TRUE(win::input::PressKey('V', kCtrlAlt));
    CUiMChWnd* frame = Window(ID_FUNC_CNVPER);
    ASSERT_NE(frame, nullptr);
    Command(ID_UI_VIEW_TABLE);
    auto* table = DYNAMIC_DOWNCAST(CUiTblVw, frame->GetActiveView());
    ASSERT_NE(table, nullptr);
    auto* dialog = dynamic_cast<CUiTblControlDlg*>(table->GetChildWnd());
    ASSERT_NE(dialog, nullptr);
    const HWND grid = dialog->GetGridHwnd();
    EXPECT_EQ(::GetFocus(), grid) << Describe(::GetFocus());
    EXPECT_EQ(dialog->GetCurRow(), 1);
    for (UINT key : {VK_RETURN, VK_ESCAPE}) {
        ASSERT_TRUE(win::input::PressKey(key));
        EXPECT_EQ(Window(ID_FUNC_CNVPER), frame);
        EXPECT_EQ(::GetFocus(), grid) << Describe(::GetFocus());
    }

    Command(ID_UI_VIEW_SINGLE_RECORD);
    auto* record = DYNAMIC_DOWNCAST(CUiHostVw, frame->GetActiveView());
    ASSERT_NE(record, nullptr);
    ASSERT_FALSE(record->IsKindOf(RUNTIME_CLASS(CUiTblVw)));
    EXPECT_TRUE(FocusInActiveView());
    std::string missing;
    EXPECT_EQ(::GetFocus(), DeclaredFirstControl(record, missing)) << Describe(::GetFocus()) << missing;
}

// Two codeplugs: closing a window brings up the window used before it,
// whichever codeplug it shows, by Ctrl+F4 and by its close box; the
// commands then act on that codeplug (Save As saves it).
TEST_F(WindowFocusTest, ClosingAWindowBringsUpTheOneUsedBeforeIt)
{
    CMDIChildWnd* treeA = Active();
    CTavikDoc* b = NewCodeplug();
    ASSERT_NE(b, nullptr);
    ASSERT_NE(b, rich);
    CMDIChildWnd* treeB = Active();
    // b's personalities, opened by its key.
    ASSERT_TRUE(win::input::PressKey('V', kCtrlAlt));
    CMDIChildWnd* personalitiesB = Active();
    ASSERT_EQ(personalitiesB->GetActiveDocument(), b);

    // Closed at once: b's tree, used before it, comes up.
    ASSERT_TRUE(win::input::PressKey(VK_F4, FCONTROL));
    EXPECT_EQ(Active(), treeB);
    EXPECT_EQ(::GetFocus(), TreeOf(b)) << Describe(::GetFocus());

    // a's tree used between: closing b's personalities brings it up, by the
    // key and by the close box alike.
    for (bool key : {true, false}) {
        SCOPED_TRACE(key ? "Ctrl+F4" : "close box");
        treeB->MDIActivate();
        ASSERT_TRUE(win::input::PressKey('V', kCtrlAlt));
        personalitiesB = Active();
        ASSERT_EQ(personalitiesB->GetActiveDocument(), b);
        treeA->MDIActivate();
        personalitiesB->MDIActivate();
        ASSERT_TRUE(FocusInActiveView());
        if (key)
            ASSERT_TRUE(win::input::PressKey(VK_F4, FCONTROL));
        else
            ASSERT_TRUE(win::input::Close(personalitiesB->m_hWnd));
        EXPECT_EQ(Active(), treeA);
        EXPECT_EQ(ActiveDoc(), rich);
        EXPECT_EQ(::GetFocus(), TreeOf(rich)) << Describe(::GetFocus());
    }

    // Save As saves a.
    const std::string bPath = b->GetPathName().str();
    win::ScopedScriptedFileDialogs dialogs;
    dialogs.Answer(folder.Path() / "saved.cpg");
    Command(ID_FILE_SAVE_AS);
    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_EQ(rich->GetPathName().str(), folder.Text("saved.cpg"));
    EXPECT_EQ(b->GetPathName().str(), bPath);
    EXPECT_TRUE(fs::exists(folder.Path() / "saved.cpg"));
}

// The tree by keys: the arrows go from item to item and open a heading,
// Enter on a window's item opens it and on a record's item opens its
// window at that record; Ctrl+F4 brings the keyboard back to the tree.
TEST_F(WindowFocusTest, EnterOnATreeItemOpensItsWindow)
{
    const HWND tree = TreeOf(rich);
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(::GetFocus(), tree);
    ASSERT_TRUE(win::input::PressKey(VK_HOME));
    EXPECT_EQ(SelectedText(tree), win::LoadString(9113));
    ASSERT_TRUE(win::input::PressKey(VK_DOWN));
    ASSERT_EQ(SelectedText(tree), win::LoadString(9420)); // "Конфигурация радиостанции"
    ASSERT_TRUE(win::input::PressKey(VK_RETURN));
    ASSERT_EQ(Active(), Window(ID_FUNC_RADCFG));
    EXPECT_TRUE(FocusInActiveView());
    ASSERT_TRUE(win::input::PressKey(VK_F4, FCONTROL));
    EXPECT_EQ(::GetFocus(), tree);
    EXPECT_EQ(SelectedText(tree), win::LoadString(9420));

    // Down to the personalities, opened with Right; Right again to the first
    // record, Down to the second, Enter.
    const std::string personalities = win::LoadString(9413);
    for (int i = 0; i < 10 && SelectedText(tree) != personalities; ++i) ASSERT_TRUE(win::input::PressKey(VK_DOWN));
    ASSERT_EQ(SelectedText(tree), personalities);
    ASSERT_TRUE(win::input::PressKey(VK_RIGHT));
    ASSERT_TRUE(win::input::PressKey(VK_RIGHT));
    ASSERT_TRUE(win::input::PressKey(VK_DOWN));
    const std::string second = SelectedText(tree);
    EXPECT_NE(second, personalities);
    ASSERT_TRUE(win::input::PressKey(VK_RETURN));
    CUiMChWnd* frame = Window(ID_FUNC_CNVPER);
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(Active(), frame);
    auto* view = DYNAMIC_DOWNCAST(CUiHostVw, frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetCurRecord(), 2);
    EXPECT_TRUE(FocusInActiveView());
    // Left goes back up to the set, and closes it.
    ASSERT_TRUE(win::input::PressKey(VK_F4, FCONTROL));
    ASSERT_EQ(::GetFocus(), tree);
    ASSERT_TRUE(win::input::PressKey(VK_LEFT));
    EXPECT_EQ(SelectedText(tree), personalities);
    ASSERT_TRUE(win::input::PressKey(VK_LEFT));
    EXPECT_EQ(SelectedText(tree), personalities);
    ASSERT_TRUE(win::input::PressKey(VK_DOWN));
    EXPECT_NE(SelectedText(tree), second); // the records are folded away

}

}} // namespace
