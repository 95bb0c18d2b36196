// What a technician meets on the desktop in the first hour: context help
// (Shift+F1 then a click, Escape, F1), the Window menu's arrangements, the
// print set-up, the port chosen from the list of serial devices, and a read
// of the radio cancelled from its progress dialog.
#include "tests/app/app_fixture.h"

#include "app/dr_mainfrm.h"
#include "conventional/cnvper_windows.h"
#include "identity/mdf_windows.h"
#include "identity/radinfo_windows.h"
#include "platform/dev/port_list.h"
#include "platform/dev/radio_sim.h"
#include "platform/win/window.h"
#include "report/report.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <set>

using namespace apptest;

namespace { namespace TAVIK_TEST_FILE {

class DesktopTest : public ShellTest {
protected:
    // The radio-information window of a new codeplug, and its first edit.
    HWND OpenRadioInformation()
    {
        if (!NewCodeplug()) return nullptr;
        Command(33885);
        CUiMChWnd* frame = Window(33885);
        auto* view = frame ? DYNAMIC_DOWNCAST(CRadInfoNRecView, frame->GetActiveView()) : nullptr;
        if (!view || !view->GetSheet()) return nullptr;
        return FirstOfKind(view->GetSheet()->GetActivePage()->m_hWnd, win::Kind::Edit);
    }
    static HWND FirstOfKind(HWND parent, win::Kind kind)
    {
        const win::Window* w = win::WindowFromHandle(parent);
        for (HWND child : w ? w->children : std::vector<HWND>()) {
            const win::Window* c = win::WindowFromHandle(child);
            if (c && c->kind == kind && (c->style & WS_VISIBLE)) return child;
        }
        return nullptr;
    }
    static RECT RectOf(HWND hwnd) { return win::WindowFromHandle(hwnd)->rect; }
    static long Area(const RECT& r) { return (r.right - r.left) * (r.bottom - r.top); }
    RECT ClientArea() const
    {
        RECT client{};
        ::GetClientRect(Frame()->m_hWndMDIClient, &client);
        return client;
    }
    // Three document windows: the tree, the radio information and the model properties.
    std::vector<HWND> ThreeWindows()
    {
        NewCodeplug();
        Command(33885);
        Command(ID_FUNC_MDF);
        std::vector<HWND> out;
        for (CMDIChildWnd* child : Frame()->GetMDIChildren()) out.push_back(child->m_hWnd);
        return out;
    }
};

// ---- Context help

TEST_F(DesktopTest, HelpModeThenAClickAsksTheControlsPageForItsTopic)
{
    ASSERT_TRUE(Start());
    const HWND edit = OpenRadioInformation();
    ASSERT_NE(edit, nullptr);
    const std::string text = win::GetText(edit);
    Command(ID_CONTEXT_HELP);
    EXPECT_TRUE(win::InHelpMode());
    help->requests.clear();
    EXPECT_TRUE(win::input::Click(edit));
    EXPECT_FALSE(win::InHelpMode());
    ASSERT_EQ(help->requests.size(), 1u);
    EXPECT_EQ(help->requests[0].command, static_cast<UINT>(HELP_WM_HELP));
    EXPECT_EQ(help->requests[0].controlId, ::GetDlgCtrlID(edit));
    EXPECT_EQ(help->requests[0].window, edit);
    // The help window names the control by its label, and has no text for it yet.
    const win::HelpTopic topic = win::DescribeHelpTopic(help->requests[0]);
    EXPECT_FALSE(topic.title.empty());
    EXPECT_EQ(topic.text, win::kNoHelpText);
    // The click asked; it did not act on the control.
    EXPECT_EQ(win::GetText(edit), text);
}

// Every control a technician acts on, on every page of every window a new
// codeplug offers: Shift+F1 and a click show that control's own topic, not
// that of a neighbour (a combo box's list, closed, covers nothing).
TEST_F(DesktopTest, HelpModeThenAClickOnAnyControlShowsThatControlsTopic)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(NewCodeplug(), nullptr);
    const UINT windows[] = {33885, 34001, 34002, 34003, 34004, 33900, 34000, 35007, 35010, 35008, 33887, 33888,
                            34005, 36007, 33871, 33882, 33889, 33884, 33901, 33902, 36003, 36002, 36006, 35009};
    const auto sheetIn = [](HWND hwnd) {
        CPropertySheet* sheet = nullptr;
        std::function<void(HWND)> walk = [&](HWND h) {
            if (!sheet) sheet = DYNAMIC_DOWNCAST(CPropertySheet, CWnd::FromHandlePermanent(h));
            if (const win::Window* w = win::WindowFromHandle(h))
                for (HWND child : w->children) walk(child);
        };
        walk(hwnd);
        return sheet;
    };
    std::set<int> asked;
    for (UINT id : windows) {
        Command(id);
        CUiMChWnd* frame = Window(id);
        CPropertySheet* sheet = frame ? sheetIn(frame->m_hWnd) : nullptr;
        if (!sheet) continue;
        for (int page = 0; page < sheet->GetPageCount(); ++page) {
            sheet->SetActivePage(page);
            win::PumpMessages();
            CPropertyPage* active = sheet->GetActivePage();
            ASSERT_NE(active, nullptr);
            for (HWND control : std::vector<HWND>(win::WindowFromHandle(active->m_hWnd)->children)) {
                const win::Window* c = win::WindowFromHandle(control);
                const bool acted = c->kind == win::Kind::Edit || c->kind == win::Kind::ComboBox ||
                                   c->kind == win::Kind::CheckBox || c->kind == win::Kind::RadioButton ||
                                   c->kind == win::Kind::PushButton || c->kind == win::Kind::ListBox;
                if (!acted || !win::CanTakeInput(control)) continue;
                Command(ID_CONTEXT_HELP);
                help->requests.clear();
                EXPECT_TRUE(win::input::Click(control));
                EXPECT_FALSE(win::InHelpMode());
                const std::string where = "window " + std::to_string(id) + ", page " + std::to_string(page) +
                                          ", control " + std::to_string(c->id);
                ASSERT_EQ(help->requests.size(), 1u) << where;
                EXPECT_EQ(help->requests[0].command, static_cast<UINT>(HELP_WM_HELP)) << where;
                EXPECT_EQ(help->requests[0].window, control) << where << " showed " << help->requests[0].controlId;
                asked.insert(static_cast<int>(c->id));
            }
        }
    }
    // The radio configuration's keypad combo box and, below it, the
    // long-press edit among them.
    EXPECT_EQ(asked.count(4044), 1u);
    EXPECT_EQ(asked.count(4043), 1u);
}

// A help-mode click where the pointer passes through to the page (a label,
// the page beside its controls) reaches the page with the point clicked:
// the label's topic, or the page's own.
TEST_F(DesktopTest, HelpModeThenAClickOnALabelOrBesideTheControlsShowsItsTopic)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(NewCodeplug(), nullptr);
    Command(34001);
    CUiMChWnd* frame = Window(34001);
    ASSERT_NE(frame, nullptr);
    HWND page = nullptr;
    std::function<void(HWND)> find = [&](HWND h) {
        if (::GetDlgItem(h, 4044)) page = h;
        if (const win::Window* w = win::WindowFromHandle(h))
            for (HWND child : w->children)
                if (!page) find(child);
    };
    find(frame->m_hWnd);
    ASSERT_NE(page, nullptr);
    const HWND label = ::GetDlgItem(page, 4247); // "Конфигурация клавиатуры/микрофона:"
    ASSERT_NE(label, nullptr);
    RECT l{}, p{};
    ::GetWindowRect(label, &l);
    ::GetWindowRect(page, &p);
    const struct {
        const char* what;
        POINT at;
        UINT command;
        HWND window;      // HELP_WM_HELP: the control asked about
        DWORD_PTR context; // HELP_CONTEXT: the topic
    } cases[] = {
        {"a label", POINT{(l.left + l.right) / 2, (l.top + l.bottom) / 2}, HELP_WM_HELP, label, 0},
        {"beside the controls", POINT{p.right - 2, p.bottom - 2}, HELP_CONTEXT, nullptr, 0x20000 + 4507},
    };
    for (const auto& c : cases) {
        Command(ID_CONTEXT_HELP);
        help->requests.clear();
        EXPECT_TRUE(win::HelpModeClick(page, c.at)) << c.what;
        win::PumpMessages();
        EXPECT_FALSE(win::InHelpMode());
        ASSERT_EQ(help->requests.size(), 1u) << c.what;
        EXPECT_EQ(help->requests[0].command, c.command) << c.what;
        if (c.window) {
            EXPECT_EQ(help->requests[0].window, c.window) << c.what;
        } else {
            EXPECT_EQ(help->requests[0].context, c.context) << c.what;
        }
    }
}

TEST_F(DesktopTest, EscapeLeavesHelpModeWithoutATopic)
{
    ASSERT_TRUE(Start());
    const HWND edit = OpenRadioInformation();
    ASSERT_NE(edit, nullptr);
    Command(ID_CONTEXT_HELP);
    help->requests.clear();
    EXPECT_TRUE(win::input::PressKey(VK_ESCAPE));
    EXPECT_FALSE(win::InHelpMode());
    EXPECT_TRUE(win::input::Focus(edit));
    EXPECT_EQ(::GetFocus(), edit);
    EXPECT_TRUE(help->requests.empty());
}

// ---- The help keys
// F1 shows the topic of where the focus is: the page it is on (the
// framework's help request, which a sheet passes to its active page), the
// table, the tree, the dialog; with the focus on nothing that has a topic,
// the help's contents. In help mode (Shift+F1) a toolbar button, a menu
// item or a key's command shows the command's topic (0x10000 + its id)
// instead of running; Escape leaves help mode.

namespace {
constexpr DWORD_PTR PageTopic(UINT dialog) { return 0x20000 + dialog; }
constexpr DWORD_PTR CommandTopic(UINT command) { return 0x10000 + command; }
} // namespace

// Where the focus is in a document window, and the topic F1 shows there.
TEST_F(DesktopTest, F1ShowsTheTopicOfThePageTableOrTreeTheFocusIsIn)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(NewCodeplug(), nullptr);
    const auto childOfKind = [](HWND parent, win::Kind kind) {
        HWND found = nullptr;
        std::function<void(HWND)> walk = [&](HWND h) {
            const win::Window* w = win::WindowFromHandle(h);
            if (!w || found) return;
            if (h != parent && w->kind == kind && (w->style & WS_VISIBLE)) {
                found = h;
                return;
            }
            for (HWND child : w->children) walk(child);
        };
        walk(parent);
        return found;
    };
    const auto viewOf = [this](UINT window) -> CView* {
        Command(window);
        CUiMChWnd* frame = Window(window);
        return frame ? frame->GetActiveView() : nullptr;
    };
    const auto pageControl = [&](UINT window, int control) -> HWND {
        CView* view = viewOf(window);
        if (!view) return nullptr;
        HWND found = nullptr;
        std::function<void(HWND)> walk = [&](HWND h) {
            if (HWND c = ::GetDlgItem(h, control); c && !found) found = c;
            if (const win::Window* w = win::WindowFromHandle(h))
                for (HWND child : w->children)
                    if (!found) walk(child);
        };
        walk(view->m_hWnd);
        return found;
    };
    const struct Case {
        const char* what;
        std::function<HWND()> focus;
        DWORD_PTR topic;
    } cases[] = {
        // The radio configuration's first page: its combo box and edit.
        {"a page's combo box", [&] { return pageControl(34001, 4044); }, PageTopic(4507)},
        {"a page's edit", [&] { return pageControl(34001, 4043); }, PageTopic(4507)},
        // The sheet's tab row: the sheet asks its active page.
        {"a sheet's tabs", [&] { CView* v = viewOf(33885); return v ? childOfKind(v->m_hWnd, win::Kind::Tab) : nullptr; },
         PageTopic(IDD_RADINFO_GEN)},
        // The window's view itself: the focus it gets goes on into the
        // sheet's page, whose topic F1 gives.
        {"the view of a sheet", [&] { CView* v = viewOf(33885); return v ? v->m_hWnd : nullptr; }, PageTopic(IDD_RADINFO_GEN)},
        // The personalities' table and its grid.
        {"a table's grid",
         [&] {
             CView* v = viewOf(ID_FUNC_CNVPER);
             if (!v) return HWND{};
             ::SendMessage(v->m_hWnd, WM_COMMAND, MAKEWPARAM(ID_UI_VIEW_TABLE, 0), 0);
             win::PumpMessages();
             v = Window(ID_FUNC_CNVPER)->GetActiveView();
             return DYNAMIC_DOWNCAST(CCnvPerTblVw, v) ? childOfKind(v->m_hWnd, win::Kind::Grid) : nullptr;
         },
         PageTopic(2523)},
        {"the tree", [&] { CView* v = viewOf(ID_SHOW_TREE); return v ? childOfKind(v->m_hWnd, win::Kind::Tree) : nullptr; },
         0x209D4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HWND focus = c.focus();
        ASSERT_NE(focus, nullptr);
        ::SetFocus(focus);
        win::PumpMessages();
        const HWND held = ::GetFocus();
        ASSERT_TRUE(held == focus || ::IsChild(focus, held));
        const int documents = DocumentCount();
        help->requests.clear();
        EXPECT_TRUE(win::input::PressKey(VK_F1));
        ASSERT_EQ(help->requests.size(), 1u);
        EXPECT_EQ(help->requests[0].command, static_cast<UINT>(HELP_CONTEXT));
        EXPECT_EQ(help->requests[0].context, c.topic);
        // It asked; nothing else happened.
        EXPECT_EQ(::GetFocus(), held);
        EXPECT_EQ(DocumentCount(), documents);
    }
}

// With no codeplug open, or the focus on the frame with no window active,
// F1 shows the help's contents.
TEST_F(DesktopTest, F1WithNothingThatHasATopicShowsTheContents)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(win::input::Focus(FrameWnd()));
    help->requests.clear();
    EXPECT_TRUE(win::input::PressKey(VK_F1));
    ASSERT_EQ(help->requests.size(), 1u);
    EXPECT_EQ(help->requests[0].command, static_cast<UINT>(HELP_FINDER));
}

// F1 in a modal window: the options sheet (its page's topic, wherever in
// the sheet the focus is), the wizard (its own topic, also when its key
// opened it: the Ctrl and Alt of that key are not F1's) and a plain dialog
// (the summary, its template's topic).
TEST_F(DesktopTest, F1InAModalWindowShowsItsPagesOrItsOwnTopic)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(NewCodeplug(), nullptr);
    const auto sheetOf = [](HWND h) { return DYNAMIC_DOWNCAST(CPropertySheet, CWnd::FromHandlePermanent(h)); };
    const auto firstOfPage = [&](HWND h) -> HWND {
        CPropertyPage* page = sheetOf(h)->GetActivePage();
        return page ? ::GetNextDlgTabItem(page->m_hWnd, nullptr, FALSE) : nullptr;
    };
    const struct Case {
        const char* what;
        std::function<void()> open;
        std::function<HWND(HWND window)> focus; // in the modal window
        DWORD_PTR topic;
    } cases[] = {
        {"the options' first page", [&] { Command(ID_UI_OPTIONS); },
         [&](HWND h) { return ::GetDlgItem(sheetOf(h)->GetPage(0)->m_hWnd, static_cast<int>(IDC_PREF_TX_BO_RX)); },
         PageTopic(IDD_PREFERENCES)},
        {"the options' port page", [&] { Command(ID_UI_OPTIONS); },
         [&](HWND h) {
             CPropertySheet* sheet = sheetOf(h);
             sheet->SetActivePage(sheet->GetPageCount() - 1);
             win::PumpMessages();
             return ::GetDlgItem(sheet->GetActivePage()->m_hWnd, static_cast<int>(IDC_DEVICE_PORT));
         },
         PageTopic(IDD_DEVICE_PORT)},
        {"the options' OK button", [&] { Command(ID_UI_OPTIONS); }, [](HWND h) { return ::GetDlgItem(h, IDOK); }, PageTopic(IDD_PREFERENCES)},
        {"the wizard", [&] { Command(33911); }, firstOfPage, 135610},
        {"the wizard opened by Ctrl+Alt+W", [] { win::input::PressKey('W', FCONTROL | FALT); }, firstOfPage, 135610},
        {"the summary", [&] { Command(33912); }, [](HWND h) { return ::GetNextDlgTabItem(h, nullptr, FALSE); }, PageTopic(IDD_PRINT_SUMMARY)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<win::HelpRequest> seen;
        HWND focused = nullptr;
        win::ScopedModalScript script;
        script.Add([&](HWND window) {
            const HWND focus = c.focus(window);
            ASSERT_NE(focus, nullptr);
            ASSERT_TRUE(win::input::Focus(focus));
            help->requests.clear();
            EXPECT_TRUE(win::input::PressKey(VK_F1));
            seen = help->requests;
            focused = ::GetFocus() == focus ? focus : nullptr;
            // The window stays open after the help key.
            EXPECT_TRUE(::IsWindow(window));
            ::SendMessage(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            win::PumpMessages();
        });
        c.open();
        EXPECT_TRUE(script.Done());
        EXPECT_EQ(script.unexpected, 0);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].command, static_cast<UINT>(HELP_CONTEXT));
        EXPECT_EQ(seen[0].context, c.topic);
        EXPECT_NE(focused, nullptr);
    }
}

// Help mode: what the user points at or chooses shows the topic of its
// command, and does not run it; Escape leaves the mode.
TEST_F(DesktopTest, HelpModeShowsTheTopicOfAToolbarButtonMenuItemOrKeyInsteadOfRunningIt)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(NewCodeplug(), nullptr);
    CToolBar* bar = Frame()->GetFirstToolBar();
    ASSERT_NE(bar, nullptr);
    // The document toolbar: the bar with the summary's button.
    HWND docBar = nullptr;
    for (CControlBar* b : Frame()->m_listControlBars)
        if (auto* t = DYNAMIC_DOWNCAST(CToolBar, b); t && t->CommandToIndex(33912) >= 0) docBar = t->m_hWnd;
    ASSERT_NE(docBar, nullptr);
    const struct Case {
        const char* what;
        std::function<bool()> act;
        UINT command;
    } cases[] = {
        {"the toolbar's New", [&] { return win::input::ClickToolButton(bar->m_hWnd, ID_FILE_NEW); }, ID_FILE_NEW},
        {"the toolbar's Open", [&] { return win::input::ClickToolButton(bar->m_hWnd, ID_FILE_OPEN); }, ID_FILE_OPEN},
        {"the document toolbar's summary", [&] { return win::input::ClickToolButton(docBar, 33912); }, 33912},
        {"the document toolbar's wizard", [&] { return win::input::ClickToolButton(docBar, 33911); }, 33911},
        {"the File menu's New", [&] { return win::input::ChooseMenuCommand(FrameWnd(), ID_FILE_NEW); }, ID_FILE_NEW},
        {"the Function menu's radio configuration", [&] { return win::input::ChooseMenuCommand(FrameWnd(), 34001); }, 34001},
        {"Ctrl+N", [] { return win::input::PressKey('N', FCONTROL); }, ID_FILE_NEW},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int documents = DocumentCount();
        const std::size_t windows = Frame()->GetMDIChildren().size();
        Command(ID_CONTEXT_HELP);
        ASSERT_TRUE(win::InHelpMode());
        help->requests.clear();
        EXPECT_TRUE(c.act());
        EXPECT_FALSE(win::InHelpMode());
        ASSERT_EQ(help->requests.size(), 1u);
        EXPECT_EQ(help->requests[0].command, static_cast<UINT>(HELP_CONTEXT));
        EXPECT_EQ(help->requests[0].context, CommandTopic(c.command));
        // The command's own name heads the topic, not the main window's.
        EXPECT_NE(win::DescribeHelpTopic(help->requests[0]).title, "Раздел справки");
        // Nothing ran: no codeplug, no window, no dialog more.
        EXPECT_EQ(DocumentCount(), documents);
        EXPECT_EQ(Frame()->GetMDIChildren().size(), windows);
    }

    // Escape leaves help mode: no topic, and the same key then runs its command.
    Command(ID_CONTEXT_HELP);
    help->requests.clear();
    EXPECT_TRUE(win::input::PressKey(VK_ESCAPE));
    EXPECT_FALSE(win::InHelpMode());
    const int documents = DocumentCount();
    EXPECT_TRUE(win::input::PressKey('N', FCONTROL));
    EXPECT_TRUE(help->requests.empty());
    EXPECT_EQ(DocumentCount(), documents + 1);
    // And the toolbar's button its own.
    EXPECT_TRUE(win::input::ClickToolButton(bar->m_hWnd, ID_FILE_NEW));
    EXPECT_TRUE(help->requests.empty());
    EXPECT_EQ(DocumentCount(), documents + 2);
}

// F1 in help mode ends it and shows where the focus is, as ever.
TEST_F(DesktopTest, F1InHelpModeEndsItAndShowsTheTopicOfTheFocus)
{
    ASSERT_TRUE(Start());
    const HWND edit = OpenRadioInformation();
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(win::input::Focus(edit));
    Command(ID_CONTEXT_HELP);
    help->requests.clear();
    EXPECT_TRUE(win::input::PressKey(VK_F1));
    EXPECT_FALSE(win::InHelpMode());
    ASSERT_EQ(help->requests.size(), 1u);
    EXPECT_EQ(help->requests[0].context, PageTopic(IDD_RADINFO_GEN));
}

TEST_F(DesktopTest, HelpTopicsNameWhatTheyAreAbout)
{
    ASSERT_TRUE(Start());
    struct Case {
        const char* what;
        UINT command;
        DWORD_PTR context;
        std::string title;
        bool contents;
    } cases[] = {
        {"the contents", HELP_FINDER, 0, "Разделы справки Gim", true},
        {"the options page", HELP_CONTEXT, 0x20000 + 2529, win::FindDialog(2529)->caption, false},
        {"a command", HELP_CONTEXT, 0x10000 + ID_FILE_PRINT_SETUP, "Настройка печати", false},
        {"an unknown topic", HELP_CONTEXT, 0x2FFFF, "Раздел справки", false},
    };
    for (const Case& c : cases) {
        win::HelpRequest request;
        request.command = c.command;
        request.context = c.context;
        const win::HelpTopic topic = win::DescribeHelpTopic(request);
        EXPECT_EQ(topic.title, c.title) << c.what;
        EXPECT_EQ(topic.number, c.context) << c.what;
        EXPECT_EQ(topic.contents, c.contents) << c.what;
        EXPECT_EQ(topic.text, "Справка по этому разделу отсутствует.") << c.what;
    }
}

// ---- The Window menu

TEST_F(DesktopTest, TiledWindowsFillTheClientAreaWithoutOverlapping)
{
    ASSERT_TRUE(Start());
    const std::vector<HWND> windows = ThreeWindows();
    ASSERT_EQ(windows.size(), 3u);
    Command(ID_WINDOW_TILE_HORZ);
    const RECT client = ClientArea();
    ASSERT_GT(Area(client), 0);
    long covered = 0;
    for (std::size_t i = 0; i < windows.size(); ++i) {
        const RECT a = RectOf(windows[i]);
        EXPECT_GT(Area(a), 0);
        EXPECT_TRUE(a.left >= client.left && a.top >= client.top && a.right <= client.right && a.bottom <= client.bottom)
            << "window " << i << " leaves the client area";
        covered += Area(a);
        for (std::size_t j = i + 1; j < windows.size(); ++j) {
            const RECT b = RectOf(windows[j]);
            const bool apart = a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
            EXPECT_TRUE(apart) << "windows " << i << " and " << j << " overlap";
        }
    }
    // Inside, apart, and as large as the area together: they fill it.
    EXPECT_EQ(covered, Area(client));
    // The active window has the first place.
    const RECT first = RectOf(Frame()->MDIGetActive()->m_hWnd);
    EXPECT_EQ(first.left, client.left);
    EXPECT_EQ(first.top, client.top);
}

TEST_F(DesktopTest, CascadedWindowsStepDownWithTheActiveOneOnTop)
{
    ASSERT_TRUE(Start());
    const std::vector<HWND> windows = ThreeWindows();
    ASSERT_EQ(windows.size(), 3u);
    const HWND active = Frame()->MDIGetActive()->m_hWnd;
    Command(ID_WINDOW_CASCADE);
    const RECT client = ClientArea();
    std::vector<RECT> rects;
    for (HWND w : windows) rects.push_back(RectOf(w));
    std::sort(rects.begin(), rects.end(), [](const RECT& a, const RECT& b) { return a.top < b.top; });
    for (std::size_t i = 0; i < rects.size(); ++i) {
        EXPECT_EQ(rects[i].left - client.left, rects[i].top - client.top) << i;
        EXPECT_LE(rects[i].right, client.right);
        EXPECT_LE(rects[i].bottom, client.bottom);
        if (i > 0) {
            EXPECT_GT(rects[i].top, rects[i - 1].top);
            EXPECT_EQ(Area(rects[i]), Area(rects[0]));
        }
    }
    // The active window is the lowest step, in front of the others.
    EXPECT_EQ(RectOf(active).top, rects.back().top);
    EXPECT_EQ(Frame()->MDIGetActive()->m_hWnd, active);
}

TEST_F(DesktopTest, NoTwoWindowsLieExactlyOnEachOtherOpenedOrCascaded)
{
    ASSERT_TRUE(Start());
    std::vector<HWND> windows = ThreeWindows();
    ASSERT_EQ(windows.size(), 3u);
    const auto corners = [&] {
        std::vector<std::pair<LONG, LONG>> out;
        for (CMDIChildWnd* child : Frame()->GetMDIChildren())
            out.emplace_back(RectOf(child->m_hWnd).left, RectOf(child->m_hWnd).top);
        return out;
    };
    const auto expectApart = [&](const char* when) {
        const std::vector<std::pair<LONG, LONG>> at = corners();
        for (std::size_t i = 0; i < at.size(); ++i)
            for (std::size_t j = i + 1; j < at.size(); ++j)
                EXPECT_NE(at[i], at[j]) << when << ": windows " << i << " and " << j << " at " << at[i].first << ","
                                        << at[i].second;
    };
    // A window opened after one in the middle was closed.
    ::SendMessage(windows[1], WM_CLOSE, 0, 0);
    win::PumpMessages();
    ASSERT_EQ(Frame()->GetMDIChildren().size(), 2u);
    Command(33885);
    ASSERT_EQ(Frame()->GetMDIChildren().size(), 3u);
    expectApart("after a close");
    // More windows than one run of the cascade holds.
    for (int i = 0; i < 14; ++i) Command(ID_WINDOW_NEW);
    ASSERT_EQ(Frame()->GetMDIChildren().size(), 17u);
    expectApart("opened");
    Command(ID_WINDOW_CASCADE);
    expectApart("cascaded");
    const RECT client = ClientArea();
    for (CMDIChildWnd* child : Frame()->GetMDIChildren()) {
        const RECT r = RectOf(child->m_hWnd);
        EXPECT_TRUE(r.left >= client.left && r.top >= client.top && r.right <= client.right && r.bottom <= client.bottom);
    }
}

TEST_F(DesktopTest, TheWindowMenuListsTheOpenWindowsAndBringsOneToTheFront)
{
    ASSERT_TRUE(Start());
    const std::vector<HWND> windows = ThreeWindows();
    ASSERT_EQ(windows.size(), 3u);
    HMENU bar = ::GetMenu(FrameWnd());
    int position = -1;
    for (int i = 0; i < ::GetMenuItemCount(bar) && position < 0; ++i)
        if (HMENU sub = ::GetSubMenu(bar, i); sub && win::FindMenuCommand(sub, ID_WINDOW_CASCADE)) position = i;
    ASSERT_GE(position, 0);
    // The listed windows: their texts, and which one is checked.
    const auto listed = [&](std::vector<std::string>& texts) {
        texts.clear();
        int checked = -1;
        HMENU menu = ::GetSubMenu(::GetMenu(FrameWnd()), position);
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
            const UINT id = ::GetMenuItemID(menu, i);
            if (id < AFX_IDM_FIRST_MDICHILD || id >= AFX_IDM_FIRST_MDICHILD + AFX_MDI_LISTED_CHILDREN) continue;
            char text[256] = {};
            ::GetMenuString(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            texts.emplace_back(text);
            if (::GetMenuState(menu, id, MF_BYCOMMAND) & MF_CHECKED) checked = static_cast<int>(id - AFX_IDM_FIRST_MDICHILD);
        }
        return checked;
    };
    // Each window once, numbered, by its title; the active one checked.
    const auto windowTitled = [&](const std::string& item) -> HWND {
        for (HWND w : windows)
            if (item.substr(item.find(' ') + 1) == win::GetText(w)) return w;
        return nullptr;
    };
    std::vector<std::string> texts;
    ASSERT_TRUE(win::input::OpenMenu(FrameWnd(), position));
    const int active = listed(texts);
    ASSERT_EQ(texts.size(), 3u);
    std::set<HWND> seen;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i].rfind("&" + std::to_string(i + 1) + " ", 0), 0u) << texts[i];
        seen.insert(windowTitled(texts[i]));
    }
    EXPECT_EQ(seen, std::set<HWND>(windows.begin(), windows.end()));
    ASSERT_GE(active, 0);
    EXPECT_EQ(windowTitled(texts[static_cast<std::size_t>(active)]), Frame()->MDIGetActive()->m_hWnd);
    // Choosing another brings it to the front; the list, opened again,
    // keeps its numbers, is not doubled and checks it.
    const int other = (active + 1) % 3;
    ASSERT_TRUE(win::input::ChooseMenuCommand(FrameWnd(), AFX_IDM_FIRST_MDICHILD + static_cast<UINT>(other)));
    win::PumpMessages();
    EXPECT_EQ(Frame()->MDIGetActive()->m_hWnd, windowTitled(texts[static_cast<std::size_t>(other)]));
    const std::vector<std::string> before = texts;
    ASSERT_TRUE(win::input::OpenMenu(FrameWnd(), position));
    EXPECT_EQ(listed(texts), other);
    EXPECT_EQ(texts, before);
}

// Twelve windows: the menu lists nine, the active one always among them,
// and "Другие окна…", whose list holds all twelve; the eleventh picked
// there (Enter) comes to the front, Escape leaves the active one as it is.
TEST_F(DesktopTest, WithMoreThanNineWindowsEveryOneIsReachedFromTheWindowMenu)
{
    ASSERT_TRUE(Start());
    // The windows in the order they were opened (each new one is the active one).
    std::vector<HWND> opened;
    ASSERT_TRUE(NewCodeplug());
    opened.push_back(Frame()->MDIGetActive()->m_hWnd);
    for (UINT command : {33885u, ID_FUNC_MDF, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u}) {
        Command(command ? command : ID_WINDOW_NEW);
        opened.push_back(Frame()->MDIGetActive()->m_hWnd);
    }
    ASSERT_EQ(Frame()->GetMDIChildren().size(), 12u);
    ASSERT_EQ(std::set<HWND>(opened.begin(), opened.end()).size(), 12u);
    HMENU bar = ::GetMenu(FrameWnd());
    int position = -1;
    for (int i = 0; i < ::GetMenuItemCount(bar) && position < 0; ++i)
        if (HMENU sub = ::GetSubMenu(bar, i); sub && win::FindMenuCommand(sub, ID_WINDOW_CASCADE)) position = i;
    ASSERT_GE(position, 0);
    // The menu's window entries: their ids and texts, and the checked one.
    struct Entry {
        UINT id;
        std::string text;
        bool checked;
    };
    const auto entries = [&] {
        std::vector<Entry> out;
        EXPECT_TRUE(win::input::OpenMenu(FrameWnd(), position));
        HMENU menu = ::GetSubMenu(::GetMenu(FrameWnd()), position);
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
            const UINT id = ::GetMenuItemID(menu, i);
            if (id < AFX_IDM_FIRST_MDICHILD || id > AFX_IDM_MORE_WINDOWS) continue;
            char text[256] = {};
            ::GetMenuString(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            out.push_back({id, text, (::GetMenuState(menu, id, MF_BYCOMMAND) & MF_CHECKED) != 0});
        }
        return out;
    };
    const auto titleOf = [](const Entry& e) { return e.text.substr(e.text.find(' ') + 1); };
    const HWND active = Frame()->MDIGetActive()->m_hWnd;
    ASSERT_EQ(active, opened.back());
    std::vector<Entry> listed = entries();
    ASSERT_EQ(listed.size(), 10u);
    EXPECT_EQ(listed.back().id, AFX_IDM_MORE_WINDOWS);
    EXPECT_EQ(listed.back().text, "&Другие окна…");
    // The last one made is active: it takes the ninth place, checked.
    EXPECT_TRUE(listed[8].checked);
    EXPECT_EQ(titleOf(listed[8]), win::GetText(active));
    for (std::size_t i = 0; i < 8; ++i) EXPECT_FALSE(listed[i].checked) << i;

    // The list of all of them, the active one selected; the eleventh picked with Enter.
    std::vector<std::string> shown;
    int selected = -1;
    HWND picked = nullptr;
    {
        win::ScopedModalScript script;
        script.Add([&](HWND dialog) {
            const HWND list = ::GetDlgItem(dialog, AFX_IDC_MDI_WINDOW_LIST);
            const win::Window* w = win::WindowFromHandle(list);
            ASSERT_NE(w, nullptr);
            for (const win::ListItem& item : w->list.items) shown.push_back(item.text);
            selected = w->list.curSel;
            ASSERT_TRUE(win::input::ChooseItem(list, 10));
            ASSERT_TRUE(win::input::PressKey(VK_RETURN));
        });
        ASSERT_TRUE(win::input::ChooseMenuCommand(FrameWnd(), AFX_IDM_MORE_WINDOWS));
        win::PumpMessages();
        EXPECT_TRUE(script.Done());
        ASSERT_EQ(script.seen.size(), 1u);
        EXPECT_EQ(script.seen[0], "Выбор окна");
    }
    ASSERT_EQ(shown.size(), 12u);
    // In the order they were opened, by their titles.
    for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i], win::GetText(opened[i])) << i;
    EXPECT_EQ(selected, 11);
    picked = opened[10];
    EXPECT_EQ(Frame()->MDIGetActive()->m_hWnd, picked);
    // Now it is the one in the ninth place, checked.
    listed = entries();
    ASSERT_EQ(listed.size(), 10u);
    EXPECT_TRUE(listed[8].checked);
    EXPECT_EQ(titleOf(listed[8]), shown[10]);

    // Escape closes the list and changes nothing.
    {
        win::ScopedModalScript script;
        script.Add([&](HWND dialog) {
            ASSERT_TRUE(win::input::ChooseItem(::GetDlgItem(dialog, AFX_IDC_MDI_WINDOW_LIST), 0));
            ASSERT_TRUE(win::input::PressKey(VK_ESCAPE));
        });
        ASSERT_TRUE(win::input::ChooseMenuCommand(FrameWnd(), AFX_IDM_MORE_WINDOWS));
        win::PumpMessages();
        EXPECT_TRUE(script.Done());
    }
    EXPECT_EQ(Frame()->MDIGetActive()->m_hWnd, picked);

    // With nine windows the entry is gone.
    while (Frame()->GetMDIChildren().size() > 9) {
        ::SendMessage(Frame()->GetMDIChildren().back()->m_hWnd, WM_CLOSE, 0, 0);
        win::PumpMessages();
    }
    listed = entries();
    ASSERT_EQ(listed.size(), 9u);
    EXPECT_NE(listed.back().id, AFX_IDM_MORE_WINDOWS);
}

TEST_F(DesktopTest, ArrangeIconsLinesTheMinimizedWindowsAlongTheBottom)
{
    ASSERT_TRUE(Start());
    const std::vector<HWND> windows = ThreeWindows();
    ASSERT_EQ(windows.size(), 3u);
    ::ShowWindow(windows[0], SW_MINIMIZE);
    ::ShowWindow(windows[1], SW_MINIMIZE);
    const RECT third = RectOf(windows[2]);
    Command(ID_WINDOW_ARRANGE);
    const RECT client = ClientArea();
    const RECT a = RectOf(windows[0]), b = RectOf(windows[1]);
    EXPECT_EQ(a.bottom, client.bottom);
    EXPECT_EQ(b.bottom, client.bottom);
    EXPECT_TRUE(a.right <= b.left || b.right <= a.left);
    // A window that is not minimized stays where it was.
    const RECT after = RectOf(windows[2]);
    EXPECT_EQ(after.left, third.left);
    EXPECT_EQ(after.top, third.top);
}

// ---- Printing

TEST_F(DesktopTest, PrintSetUpOpensThePrinterDialog)
{
    ASSERT_TRUE(Start());
    win::ScopedRecordingPrinter printer;
    printer.answers = {false};
    Command(ID_FILE_PRINT_SETUP);
    EXPECT_EQ(printer.setups, 1);
    Command(ID_FILE_PRINT_SETUP);
    EXPECT_EQ(printer.setups, 2);
    EXPECT_TRUE(boxes->shown.empty());
}

// ---- The port

class PortChoiceTest : public DesktopTest {
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master, 0);
        ASSERT_EQ(::grantpt(master), 0);
        ASSERT_EQ(::unlockpt(master), 0);
        std::filesystem::create_directories(folder.Path() / "dev");
        std::filesystem::create_symlink(::ptsname(master), folder.Path() / "dev" / "ttyUSB0");
        std::ofstream(folder.Path() / "dev" / "ttyUSB1") << "a file";
        dev::SetPortListFolders(folder.Path() / "dev", folder.Path() / "class");
    }
    void TearDown() override
    {
        dev::SetPortListFolders({}, {});
        if (master >= 0) ::close(master);
        DesktopTest::TearDown();
    }
    // Opens the options on the port page, lets `act` work on its combo, then OK.
    void WithPortPage(const std::function<void(HWND combo)>& act)
    {
        win::ScopedModalScript script;
        script.Add([&](HWND sheetWnd) {
            auto* sheet = DYNAMIC_DOWNCAST(CPropertySheet, CWnd::FromHandlePermanent(sheetWnd));
            ASSERT_NE(sheet, nullptr);
            for (int i = 0; i < sheet->GetPageCount(); ++i)
                if (DYNAMIC_DOWNCAST(CDevicePortPage, sheet->GetPage(i))) sheet->SetActivePage(i);
            CPropertyPage* page = sheet->GetActivePage();
            ASSERT_NE(DYNAMIC_DOWNCAST(CDevicePortPage, page), nullptr);
            act(::GetDlgItem(page->m_hWnd, static_cast<int>(IDC_DEVICE_PORT)));
            if (::IsWindow(sheetWnd)) sheet->PressButton(PSBTN_OK);
        });
        Command(ID_UI_OPTIONS);
        EXPECT_TRUE(script.Done());
    }
    static std::vector<std::string> Items(HWND combo)
    {
        std::vector<std::string> out;
        const int count = static_cast<int>(::SendMessage(combo, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            char text[512] = {};
            ::SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            out.emplace_back(text);
        }
        return out;
    }

    TempFolder folder;
    int master = -1;
};

TEST_F(PortChoiceTest, ThePortIsChosenFromTheDevicesPresent)
{
    ASSERT_TRUE(Start());
    const std::string device = win::PathToText(folder.Path() / "dev" / "ttyUSB0");
    WithPortPage([&](HWND combo) {
        EXPECT_EQ(Items(combo), std::vector<std::string>{device});  // the regular file is left out
        EXPECT_TRUE(win::input::ChooseItem(combo, 0));
    });
    EXPECT_EQ(CudcDrMainFrm::GetPortName().str(), device);
}

// A port typed or chosen is a change: the sheet offers "Применить" at
// once; opened and not touched, it offers nothing to apply.
TEST_F(PortChoiceTest, ChangingThePortOffersApply)
{
    ASSERT_TRUE(Start());
    const auto applyEnabled = [](HWND combo) {
        const HWND sheet = ::GetParent(::GetParent(combo));
        const HWND apply = ::GetDlgItem(sheet, static_cast<int>(ID_APPLY_NOW));
        return apply && ::IsWindowEnabled(apply);
    };
    bool before = true, typed = false, chosen = false;
    WithPortPage([&](HWND combo) {
        before = applyEnabled(combo);
        EXPECT_TRUE(win::input::ReplaceText(combo, "/dev/ttyS7"));
        typed = applyEnabled(combo);
    });
    EXPECT_FALSE(before);
    EXPECT_TRUE(typed);
    EXPECT_EQ(CudcDrMainFrm::GetPortName().str(), "/dev/ttyS7");
    WithPortPage([&](HWND combo) {
        EXPECT_TRUE(win::input::ChooseItem(combo, 0));
        chosen = applyEnabled(combo);
    });
    EXPECT_TRUE(chosen);
}

TEST_F(PortChoiceTest, ATypedPathOrComNameIsTakenAsItIs)
{
    ASSERT_TRUE(Start());
    for (const std::string typed : {"/dev/ttyUSB7", "COM2"}) {
        WithPortPage([&](HWND combo) { EXPECT_TRUE(win::input::ReplaceText(combo, "  " + typed + " ")); });
        EXPECT_EQ(CudcDrMainFrm::GetPortName().str(), typed);
    }
}

// ---- A read cancelled from its progress dialog

TEST_F(DesktopTest, ACancelledReadOpensNoDocumentAndSaysSoOnce)
{
    ASSERT_TRUE(Start());
    dev::RadioSim sim(dev::BuildSimImage({}));
    std::string error;
    ASSERT_TRUE(sim.Start(&error)) << error;
    CudcDrMainFrm::SetPortName(sim.DevicePath().c_str());
    win::ScopedRecordingProgress dialog;
    dialog.cancelAfterSteps = 2;
    Command(ID_READ_DEVICE);
    EXPECT_EQ(DocumentCount(), 0);
    EXPECT_TRUE(Frame()->GetMDIChildren().empty());
    ASSERT_EQ(boxes->shown.size(), 1u);
    EXPECT_NE(boxes->shown[0].text.find("прерван пользователем"), std::string::npos);
    EXPECT_EQ(dialog.begun, 1);
    EXPECT_EQ(dialog.ended, 1);
    sim.Stop();
}

}} // namespace
