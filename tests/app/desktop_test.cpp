// What a technician meets on the desktop in the first hour: context help
// (Shift+F1 then a click, Escape, F1), the Window menu's arrangements, the
// print set-up, the port chosen from the list of serial devices, and a read
// of the radio cancelled from its progress dialog.
#include "tests/app/app_fixture.h"

#include "app/dr_mainfrm.h"
#include "identity/mdf_windows.h"
#include "identity/radinfo_windows.h"
#include "platform/dev/port_list.h"
#include "platform/dev/radio_sim.h"
#include "platform/win/window.h"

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

TEST_F(DesktopTest, F1OnAPageShowsTheFocusedControlsTopic)
{
    ASSERT_TRUE(Start());
    const HWND edit = OpenRadioInformation();
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(win::input::Focus(edit));
    help->requests.clear();
    EXPECT_TRUE(win::input::PressKey(VK_F1));
    ASSERT_FALSE(help->requests.empty());
    EXPECT_EQ(help->requests.back().command, static_cast<UINT>(HELP_WM_HELP));
    EXPECT_EQ(help->requests.back().controlId, ::GetDlgCtrlID(edit));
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
