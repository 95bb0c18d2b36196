/*
 * Exercises a window layer that offers the Win32 calls together with a win namespace of its own:
 * dialogs from templates, the standard controls, keys, menus, modal loops and observers. A test
 * builds a window, drives it through SendMessage or the win::input helpers, then compares the
 * state it answers with and the notifications its parent got. Those notifications reach
 * RecordingDialogProc, which turns them into strings in g_events and may answer one chosen code
 * with a refusal. Both are globals, so the WindowTest fixture resets them before a test and
 * destroys the windows listed in created_ after it. Expected event lists are compared whole and in
 * order, so tests clear g_events just before the action they examine.
 */
#include "platform/win/dump.h"
#include "platform/win/input.h"
#include "platform/win/resources.h"
#include "platform/win/services.h"
#include "platform/win/winuser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <string>
#include <vector>

namespace { namespace TAVIK_TEST_FILE {

// Records what a dialog's procedure is told: "command id code", "notify id code".
std::vector<std::string> g_events;
LRESULT g_refuseNotify = 0; // answer to WM_NOTIFY codes the test wants refused
// The notification code that RecordingDialogProc answers with g_refuseNotify; other codes are
// answered 0. Tests end a refusal by setting this back to 0 and may leave the answer as it was.
UINT g_refuseCode = 0;

// Put in place of a window's own procedure with SetWindowLongPtr. Commands, notifications and
// vertical scrolls end here, so the class never handles them on a recorded window; the other
// messages go on to the class procedure, which keeps the window working as a dialog.
LRESULT RecordingDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND) {
        // The low word is the control or command id, the high word the notification code. A
        // clicked OK button gives "command 1 0"; a command from an accelerator has 1 in the high
        // word, one from a menu 0.
        g_events.push_back("command " + std::to_string(LOWORD(wParam)) + " " + std::to_string(HIWORD(wParam)));
        return 0;
    }
    if (message == WM_NOTIFY) {
        auto* h = reinterpret_cast<NMHDR*>(lParam);
        // NMHDR holds the code unsigned, while the common controls use codes below zero. The cast
        // to int prints them as negative numbers, so an expected string has to be built with the
        // same cast to match.
        g_events.push_back("notify " + std::to_string(h->idFrom) + " " + std::to_string(static_cast<int>(h->code)));
        // The answer is chosen after the event is recorded, so a refused notification still shows
        // in g_events. The tab row test relies on that to see TCN_SELCHANGING without
        // TCN_SELCHANGE.
        return h->code == g_refuseCode ? g_refuseNotify : 0;
    }
    if (message == WM_VSCROLL) {
        // The position travels in 16 bits. Without the cast to SHORT a position of -2 would be
        // recorded as 65534, and the wrapping spin test expects "vscroll 4 -2".
        g_events.push_back("vscroll " + std::to_string(LOWORD(wParam)) + " " + std::to_string(static_cast<SHORT>(HIWORD(wParam))));
        return 0;
    }
    // classProc is the procedure kept in the window's model, apart from the one that
    // SetWindowLongPtr replaced. Calling the current procedure instead would come straight back
    // here.
    return CallWindowProc(win::WindowFromHandle(hwnd)->classProc, hwnd, message, wParam, lParam);
}

// The small dialog that many tests share. Its ids, its caption and the order of its items are all
// relied on elsewhere: the modal loop test expects the caption, and the help topic test changes
// items by index.
win::DialogTemplate PasswordTemplate()
{
    using namespace win::dlg;
    win::DialogTemplate t;
    t.id = 2528;
    t.caption = "Пароль";
    t.cx = 180;
    t.cy = 70;
    // Item 0 is the label and item 3 the cancel button for the test that indexes them. The edit is
    // the first control with a tab stop and takes the focus when the dialog is made, which several
    // tests assume without setting it.
    t.items = {
        Label(" Пароль:", 2414, 7, 10, 40, 8),
        Edit(2415, 50, 8, 120, 12, ES_AUTOHSCROLL | ES_PASSWORD | WS_BORDER | WS_TABSTOP),
        DefPushButton("OK", IDOK, 30, 40, 50, 14),
        PushButton("Отмена", IDCANCEL, 95, 40, 50, 14),
    };
    return t;
}

// Fixture for the tests below. It starts them with an empty event list and no refusal, and cleans
// up the windows they hand over through created_.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The globals outlive a test, and some tests end with a refusal still set. Without this
        // reset the next one would find its notifications refused and old events in its list.
        g_events.clear();
        g_refuseCode = 0;
        g_refuseNotify = 0;
    }
    void TearDown() override
    {
        // A test may already have destroyed a window listed here, as DestroyedWindowsAnswerNothing
        // does. Handles are not reused, so the second call cannot hit a newer window.
        for (HWND h : created_) DestroyWindow(h);
        // Runs out what is still in the message queue, so that a message posted in one test is not
        // counted by PumpMessages in the next.
        win::PumpMessages();
    }
    // A visible dialog whose messages are recorded.
    HWND MakeDialog(const win::DialogTemplate& t)
    {
        // The procedure is swapped in the creation hook, so the dialog is already recording when
        // this call returns. What it is told while being set up may therefore be in g_events, and
        // tests that compare the whole list after MakeDialog clear it first.
        HWND d = win::CreateDialogWindow(t, nullptr, WS_VISIBLE, 0, [](HWND h) {
            SetWindowLongPtr(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordingDialogProc));
        });
        created_.push_back(d);
        return d;
    }
    // Top-level windows for TearDown to destroy. A test that makes one without MakeDialog adds it
    // by hand; children need no entry, since they go with their parent.
    std::vector<HWND> created_;
};

TEST_F(WindowTest, DialogFromTemplateShowsItsControls)
{
    HWND d = MakeDialog(PasswordTemplate());
    ASSERT_NE(d, nullptr);
    // The dump lists the controls in template order, indented below the dialog. The focus is on
    // the edit and not on the label before it, because the label is no tab stop.
    EXPECT_EQ(win::DumpWindowTree(d),
              "Dialog \"Пароль\" template=2528\n"
              "  Static id=2414 \" Пароль:\"\n"
              "  Edit id=2415 \"\" focus\n"
              "  PushButton id=1 \"OK\"\n"
              "  PushButton id=2 \"Отмена\"\n");
    HWND edit = GetDlgItem(d, 2415);
    // The template names no password character; ES_PASSWORD alone brings the '*'.
    EXPECT_EQ(win::WindowFromHandle(edit)->edit.passwordChar, '*');
    RECT r;
    // GetWindowRect gives screen coordinates, yet the left edge is 50, the x of the template. So
    // the dialog lies at the left of the screen and a template unit counts as one pixel here, as
    // the width of 120 shows too.
    GetWindowRect(edit, &r);
    EXPECT_EQ(r.left, 50);
    EXPECT_EQ(r.right - r.left, 120);
    EXPECT_EQ(win::WindowFromHandle(d)->fontName, "MS Sans Serif");
}

// Counts the notifications of single keystrokes, with a limit reached on the way, and looks at the
// modified flag that typing leaves set.
TEST_F(WindowTest, TypingIntoAnEditNotifiesTheParentPerCharacter)
{
    HWND d = MakeDialog(PasswordTemplate());
    HWND edit = GetDlgItem(d, 2415);
    SendMessage(edit, EM_LIMITTEXT, 3, 0);
    // Six keystrokes: "a", "ab", back to "a", "ac", "acd", and then 'e', which the limit of 3
    // refuses. The five that alter the text give one EN_CHANGE apiece, the backspace included, and
    // the refused one gives EN_MAXTEXT.
    ASSERT_TRUE(win::input::Type(edit, "ab\bcde"));
    EXPECT_EQ(win::GetText(edit), "acd"); // 'e' is over the limit
    int changes = 0, maxText = 0;
    for (const auto& e : g_events) {
        if (e == "command 2415 " + std::to_string(EN_CHANGE)) ++changes;
        if (e == "command 2415 " + std::to_string(EN_MAXTEXT)) ++maxText;
    }
    EXPECT_EQ(changes, 5);
    EXPECT_EQ(maxText, 1);
    EXPECT_EQ(SendMessage(edit, EM_GETMODIFY, 0, 0), TRUE);
}

// Tries a number-only, a read-only and an upper-case edit. The first two drop what they may not
// take and beep; the third accepts the keys and converts them.
TEST_F(WindowTest, EditRefusesWhatItsStyleForbids)
{
    using namespace win::dlg;
    win::DialogTemplate t;
    t.id = 1;
    t.cx = t.cy = 100;
    t.items = {Edit(10, 0, 0, 50, 12, ES_NUMBER | WS_TABSTOP), Edit(11, 0, 20, 50, 12, ES_READONLY | WS_TABSTOP),
               Edit(12, 0, 40, 50, 12, ES_UPPERCASE | WS_TABSTOP)};
    HWND d = MakeDialog(t);
    // Has to exist before the typing starts, since it is what collects the beeps counted at the
    // end.
    win::ScopedRecordingBeeps beeps;
    win::input::Type(GetDlgItem(d, 10), "1a2");
    win::input::Type(GetDlgItem(d, 11), "x");
    // Mixes Cyrillic and Latin so that the conversion to upper case is checked for both alphabets.
    win::input::Type(GetDlgItem(d, 12), "абв abc");
    EXPECT_EQ(win::GetText(GetDlgItem(d, 10)), "12");
    EXPECT_EQ(win::GetText(GetDlgItem(d, 11)), "");
    EXPECT_EQ(win::GetText(GetDlgItem(d, 12)), "АБВ ABC");
    // One keystroke is refused in each of two edits, the 'a' among the digits and the 'x' in the
    // read-only one. The upper-case edit adds no beep.
    EXPECT_EQ(beeps.beeps.size(), 2u);
}

// Checks the order in which the parent hears of a click: the edit loses the focus before the
// button reports its press, so a handler for the lost focus runs ahead of the one for OK.
TEST_F(WindowTest, ClickingAButtonTakesTheFocusFirst)
{
    HWND d = MakeDialog(PasswordTemplate());
    HWND edit = GetDlgItem(d, 2415);
    // Puts the edit into use; the notifications of this typing are dropped by the clear that
    // follows, which leaves those of the click alone.
    win::input::Type(edit, "x");
    g_events.clear();
    ASSERT_TRUE(win::input::Click(GetDlgItem(d, IDOK)));
    // The count is exact, so a further notification, such as one for the button gaining the focus,
    // would fail the test. It is an assertion because the next lines index the list.
    ASSERT_EQ(g_events.size(), 2u);
    EXPECT_EQ(g_events[0], "command 2415 " + std::to_string(EN_KILLFOCUS));
    EXPECT_EQ(g_events[1], "command 1 0");
}

// A click toggles a check box, and in a radio group it clears the other buttons of that group
// alone. A disabled button takes no click.
TEST_F(WindowTest, CheckBoxesAndRadioGroups)
{
    using namespace win::dlg;
    win::DialogTemplate t;
    t.id = 2;
    t.cx = t.cy = 100;
    // WS_GROUP marks where a group begins, and the group runs on in template order until the next
    // one. So 21, 22 and 23 belong together and 24 starts a group of its own; moving an item would
    // change the groups.
    t.items = {CheckBox("c", 20, 0, 0, 40, 10), Radio("r1", 21, 0, 10, 40, 10, BS_AUTORADIOBUTTON | WS_GROUP),
               Radio("r2", 22, 0, 20, 40, 10), Radio("r3", 23, 0, 30, 40, 10),
               Radio("other", 24, 0, 40, 40, 10, BS_AUTORADIOBUTTON | WS_GROUP), PushButton("off", 25, 0, 50, 40, 10)};
    HWND d = MakeDialog(t);
    // Checked by message, not by a click, before the first group is used, so that the last check
    // can show it was left alone.
    CheckDlgButton(d, 24, BST_CHECKED);
    win::input::Click(GetDlgItem(d, 20));
    EXPECT_EQ(IsDlgButtonChecked(d, 20), BST_CHECKED);
    win::input::Click(GetDlgItem(d, 20));
    EXPECT_EQ(IsDlgButtonChecked(d, 20), BST_UNCHECKED);
    win::input::Click(GetDlgItem(d, 21));
    win::input::Click(GetDlgItem(d, 23));
    EXPECT_EQ(IsDlgButtonChecked(d, 21), BST_UNCHECKED);
    EXPECT_EQ(IsDlgButtonChecked(d, 23), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(d, 24), BST_CHECKED); // another group
    EnableWindow(GetDlgItem(d, 25), FALSE);
    g_events.clear();
    // The click is turned down as a whole: Click reports false, and the parent hears neither a
    // command nor a change of focus.
    EXPECT_FALSE(win::input::Click(GetDlgItem(d, 25)));
    EXPECT_TRUE(g_events.empty());
}

// Picks an item of a sorted drop-down list through the input helper and expects the same run of
// notifications that a user's choice with the mouse gives: opened, changed, accepted, closed.
TEST_F(WindowTest, ChoosingInAComboNotifiesAsAMouseChoice)
{
    using namespace win::dlg;
    win::DialogTemplate t;
    t.id = 3;
    t.cx = t.cy = 100;
    t.items = {Combo(30, 0, 0, 60, 80, CBS_DROPDOWNLIST | CBS_SORT | WS_TABSTOP)};
    HWND d = MakeDialog(t);
    HWND combo = GetDlgItem(d, 30);
    // The strings go in unsorted, so CBS_SORT has work to do: digits come first, then the Cyrillic
    // words by alphabet.
    for (const char* s : {"УВЧ", "ОВЧ", "800", "Низк."}) SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    EXPECT_EQ(win::DescribeWindow(combo), "ComboBox id=30 \"\" items=[800|Низк.|ОВЧ|УВЧ] focus");
    g_events.clear();
    ASSERT_TRUE(win::input::ChooseItemText(combo, "ОВЧ"));
    // The combo has the focus already (the first control of the dialog).
    std::vector<std::string> expected = {"command 30 " + std::to_string(CBN_DROPDOWN),
                                         "command 30 " + std::to_string(CBN_SELCHANGE), "command 30 " + std::to_string(CBN_SELENDOK),
                                         "command 30 " + std::to_string(CBN_CLOSEUP)};
    EXPECT_EQ(g_events, expected);
    // The index is that of the sorted list. The chosen text was added second, which would have
    // been index 1, but it sorts to index 2.
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(win::GetText(combo), "ОВЧ");
}

// Runs combo box messages against a table of answers, failures included: searches, indexes out of
// range, and a deletion that shifts the selection.
TEST_F(WindowTest, ComboMessagesAnswerAsWindowsDoes)
{
    // Made without CBS_SORT, so the three strings keep the order of adding and the indexes 0, 1
    // and 2 that the table uses.
    HWND combo = CreateWindowEx(0, WC_COMBOBOX, "", CBS_DROPDOWN | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    created_.push_back(combo);
    auto add = [&](const char* s) { return SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s)); };
    EXPECT_EQ(add("Конвенциональн-1"), 0);
    EXPECT_EQ(add("Транкинг JX-2"), 1);
    EXPECT_EQ(add("Нет"), 2);
    struct Case {
        UINT message;
        WPARAM w;
        const char* text;
        LRESULT answer;
    };
    // The cases share one combo and must stay in this order. CB_SELECTSTRING selects item 1, and
    // deleting item 0 then answers 2, the number of items left, and moves the selection to 0. A
    // search begins after the index given, so -1 starts at the first item, while 1 looks at item 2
    // and then goes round to item 0.
    const Case cases[] = {
        {CB_FINDSTRING, static_cast<WPARAM>(-1), "транк", 1},        // prefix, any case
        {CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), "нет", 2},
        {CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), "Не", CB_ERR},
        {CB_FINDSTRING, 1, "К", 0},                                   // wraps round
        {CB_SETCURSEL, 7, nullptr, CB_ERR},
        {CB_GETLBTEXTLEN, 5, nullptr, CB_ERR},
        {CB_DELETESTRING, 3, nullptr, CB_ERR},
        {CB_SELECTSTRING, static_cast<WPARAM>(-1), "Т", 1},
        {CB_GETCURSEL, 0, nullptr, 1},
        {CB_DELETESTRING, 0, nullptr, 2},
        {CB_GETCURSEL, 0, nullptr, 0}, // the selection followed its item
    };
    // A failing case prints its message number, the only way to tell which row it was.
    for (const auto& c : cases)
        EXPECT_EQ(SendMessage(combo, c.message, c.w, reinterpret_cast<LPARAM>(c.text)), c.answer) << c.message;
    // A drop-down combo keeps typed text that no item has.
    SetWindowText(combo, "Своё");
    EXPECT_EQ(win::GetText(combo), "Своё");
}

// Steps an up-down control past the end of its range and then lets the parent refuse a step. Each
// step asks the parent with UDN_DELTAPOS before the position moves.
TEST_F(WindowTest, SpinStepsNotifyAndMayBeRefused)
{
    using namespace win::dlg;
    win::DialogTemplate t;
    t.id = 4;
    t.cx = t.cy = 100;
    // UDS_AUTOBUDDY ties the control to the one before it in the template, so the edit has to come
    // first. UDS_SETBUDDYINT then writes the position into that edit.
    t.items = {Edit(40, 0, 0, 40, 12), Spin(41, 40, 0, 10, 12, UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_WRAP)};
    HWND d = MakeDialog(t);
    HWND spin = GetDlgItem(d, 41);
    SendMessage(spin, UDM_SETRANGE32, static_cast<WPARAM>(-2), 2);
    SendMessage(spin, UDM_SETPOS32, 0, 1);
    EXPECT_EQ(win::GetText(GetDlgItem(d, 40)), "1");
    g_events.clear();
    win::input::Spin(spin, 2); // 1 -> 2 -> wraps to -2
    EXPECT_EQ(SendMessage(spin, UDM_GETPOS32, 0, 0), -2);
    EXPECT_EQ(win::GetText(GetDlgItem(d, 40)), "-2");
    // Writing the number into the buddy makes the edit send commands too. They are filtered out
    // here, which leaves the up-down control's own notifications and scrolls.
    std::vector<std::string> spinEvents;
    for (const auto& e : g_events)
        if (e.rfind("notify", 0) == 0 || e.rfind("vscroll", 0) == 0) spinEvents.push_back(e);
    // Both steps give a notification and a scroll with code 4 (SB_THUMBPOSITION) carrying the new
    // position, 2 and then -2. Code 8 (SB_ENDSCROLL) comes once, after the second step, because
    // the two count as one run of clicks.
    std::vector<std::string> expected = {"notify 41 " + std::to_string(static_cast<int>(UDN_DELTAPOS)), "vscroll 4 2",
                                         "notify 41 " + std::to_string(static_cast<int>(UDN_DELTAPOS)), "vscroll 4 -2",
                                         "vscroll 8 -2"};
    EXPECT_EQ(spinEvents, expected);
    // The buddy's text is read back before a step; the parent may refuse it.
    SetWindowText(GetDlgItem(d, 40), "0");
    g_refuseCode = UDN_DELTAPOS;
    g_refuseNotify = 1;
    win::input::Spin(spin, 1);
    // The position was -2 before the text became "0". An answer of 0 shows both things at once:
    // the text was read back as the starting point, and the refused step did not take it on to 1.
    EXPECT_EQ(SendMessage(spin, UDM_GETPOS32, 0, 0), 0);
}

// Up and Down in an edit step the up-down control whose buddy it is, as a
// click on its arrows does, when the control has the arrow-keys style;
// without it, or in a read-only edit, they step nothing.
TEST_F(WindowTest, UpAndDownInItsBuddyStepAnArrowKeysUpDown)
{
    using namespace win::dlg;
    win::DialogTemplate t;
    t.id = 4;
    t.cx = t.cy = 100;
    // Two pairs, each an up-down control straight after its edit so that the automatic buddy is
    // the right one. They differ in UDS_ARROWKEYS, which the second lacks.
    t.items = {Edit(40, 0, 0, 40, 12), Spin(41, 40, 0, 10, 12, UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_WRAP),
               Edit(42, 0, 20, 40, 12), Spin(43, 40, 20, 10, 12, UDS_AUTOBUDDY | UDS_SETBUDDYINT)};
    HWND d = MakeDialog(t);
    const HWND edit = GetDlgItem(d, 40), spin = GetDlgItem(d, 41);
    SendMessage(spin, UDM_SETRANGE32, 0, 16);
    SendMessage(spin, UDM_SETPOS32, 0, 1);
    // PressKey names no window: the key goes to whatever has the focus, so the edit must have it
    // first.
    ASSERT_TRUE(win::input::Focus(edit));
    const std::string delta = "notify 41 " + std::to_string(static_cast<int>(UDN_DELTAPOS));
    const auto spinEvents = [] {
        std::vector<std::string> out;
        for (const auto& e : g_events)
            if (e.rfind("notify", 0) == 0 || e.rfind("vscroll", 0) == 0) out.push_back(e);
        return out;
    };
    // The rows follow one another from position 1: up to 2 and 3, down to 0, and once more down,
    // which wraps to 16. A key press is a complete click, so every row ends with code 8, unlike
    // the two joined steps of the test above.
    const struct {
        UINT key;
        int pos;
        std::vector<std::string> events;
    } steps[] = {
        {VK_UP, 2, {delta, "vscroll 4 2", "vscroll 8 2"}},
        {VK_UP, 3, {delta, "vscroll 4 3", "vscroll 8 3"}},
        {VK_DOWN, 2, {delta, "vscroll 4 2", "vscroll 8 2"}},
        {VK_DOWN, 1, {delta, "vscroll 4 1", "vscroll 8 1"}},
        {VK_DOWN, 0, {delta, "vscroll 4 0", "vscroll 8 0"}},
        {VK_DOWN, 16, {delta, "vscroll 4 16", "vscroll 8 16"}}, // wraps round
    };
    for (const auto& s : steps) {
        g_events.clear();
        EXPECT_TRUE(win::input::PressKey(s.key));
        EXPECT_EQ(SendMessage(spin, UDM_GETPOS32, 0, 0), s.pos);
        EXPECT_EQ(win::GetText(edit), std::to_string(s.pos));
        EXPECT_EQ(spinEvents(), s.events);
        // The up-down control acts, but the focus stays in the edit, so the next key press reaches
        // the same place.
        EXPECT_EQ(GetFocus(), edit);
    }
    // What was typed is where the next step starts from.
    ASSERT_TRUE(win::input::ReplaceText(edit, "7"));
    // The control still held 16 from the last wrap. The 8 shows that the step began at the typed
    // 7.
    EXPECT_TRUE(win::input::PressKey(VK_UP));
    EXPECT_EQ(win::GetText(edit), "8");
    // Read-only, the number stays.
    SendMessage(edit, EM_SETREADONLY, TRUE, 0);
    // PressKey reports true even though nothing is stepped, so its result proves nothing here; the
    // unchanged text does.
    EXPECT_TRUE(win::input::PressKey(VK_UP));
    EXPECT_EQ(win::GetText(edit), "8");

    // An up-down control without the arrow-keys style leaves the arrows alone.
    const HWND other = GetDlgItem(d, 42), plain = GetDlgItem(d, 43);
    SendMessage(plain, UDM_SETRANGE32, 0, 16);
    SendMessage(plain, UDM_SETPOS32, 0, 5);
    ASSERT_TRUE(win::input::Focus(other));
    g_events.clear();
    EXPECT_TRUE(win::input::PressKey(VK_UP));
    // The 5 was written into the edit by UDM_SETPOS32 above, through UDS_SETBUDDYINT. The key
    // press left it as it was.
    EXPECT_EQ(win::GetText(other), "5");
    EXPECT_TRUE(spinEvents().empty());
}

// The arrows on a focused tab row choose the tab before (Left, Up) or after
// (Right, Down), with the notifications a click makes, not round from the
// last to the first; a refused change keeps the tab; Ctrl with an arrow is
// no tab change.
TEST_F(WindowTest, TheArrowsOnATabRowChooseTheTabBeforeOrAfter)
{
    using namespace win::dlg;
    win::DialogTemplate t;
    t.id = 5;
    t.cx = t.cy = 100;
    t.items = {Tab(50, 0, 0, 100, 80)};
    HWND d = MakeDialog(t);
    const HWND tab = GetDlgItem(d, 50);
    for (const char* title : {"Один", "Два", "Три"}) {
        TCITEM item;
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<char*>(title);
        // The current item count serves as the index, so each tab is appended and the titles keep
        // the order of the list.
        SendMessage(tab, TCM_INSERTITEM, static_cast<WPARAM>(SendMessage(tab, TCM_GETITEMCOUNT, 0, 0)),
                    reinterpret_cast<LPARAM>(&item));
    }
    ASSERT_TRUE(win::input::Focus(tab));
    // A change that goes through is told in two parts: TCN_SELCHANGING first, which the parent may
    // refuse, then TCN_SELCHANGE when it is done.
    const std::vector<std::string> changed = {"notify 50 " + std::to_string(static_cast<int>(TCN_SELCHANGING)),
                                              "notify 50 " + std::to_string(static_cast<int>(TCN_SELCHANGE))};
    // The rows build on each other from tab 0. The right and down keys reach tab 2 and stay there
    // without a notification, the left and up keys come back to 0 and stay likewise, and
    // Ctrl+Right and Home change nothing.
    const struct {
        UINT key;
        BYTE modifiers;
        int selected;
        bool notified;
    } steps[] = {
        {VK_RIGHT, 0, 1, true}, {VK_DOWN, 0, 2, true},        {VK_RIGHT, 0, 2, false}, {VK_DOWN, 0, 2, false},
        {VK_LEFT, 0, 1, true},  {VK_UP, 0, 0, true},          {VK_LEFT, 0, 0, false},  {VK_UP, 0, 0, false},
        {VK_RIGHT, FCONTROL, 0, false}, {VK_HOME, 0, 0, false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(std::to_string(s.key) + " " + std::to_string(s.modifiers));
        g_events.clear();
        EXPECT_TRUE(win::input::PressKey(s.key, s.modifiers));
        EXPECT_EQ(SendMessage(tab, TCM_GETCURSEL, 0, 0), s.selected);
        EXPECT_EQ(g_events, s.notified ? changed : std::vector<std::string>{});
        EXPECT_EQ(GetFocus(), tab);
    }
    // A nonzero answer to TCN_SELCHANGING forbids the change. The tab stays at 0, and the event
    // list holds the question without the TCN_SELCHANGE that would have followed.
    g_refuseCode = TCN_SELCHANGING;
    g_refuseNotify = TRUE;
    g_events.clear();
    EXPECT_TRUE(win::input::PressKey(VK_RIGHT));
    EXPECT_EQ(SendMessage(tab, TCM_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(g_events, std::vector<std::string>{changed[0]});
}

// A refused selection leaves the tree without one, an allowed selection opens the parent item, and
// deleting the whole tree is told item by item.
TEST_F(WindowTest, TreeSelectionCanBeRefusedAndDeletionIsTold)
{
    // The parent is a recording dialog, so the tree's notifications reach g_events and can be
    // refused. For a child window the menu argument carries the control id, here 50.
    HWND tree = CreateWindowEx(0, WC_TREEVIEW, "", WS_VISIBLE | WS_CHILD, 0, 0, 100, 100,
                               MakeDialog(PasswordTemplate()), reinterpret_cast<HMENU>(50), nullptr, nullptr);
    // One structure serves both insertions. Mask and lParam are not set again for the second,
    // which is why the dump shows data=7 on both items.
    TVINSERTSTRUCT ins;
    ins.hParent = TVI_ROOT;
    ins.hInsertAfter = TVI_LAST;
    ins.item.mask = TVIF_TEXT | TVIF_PARAM;
    ins.item.pszText = const_cast<char*>("Радиостанция");
    ins.item.lParam = 7;
    auto root = reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&ins)));
    ins.hParent = root;
    ins.item.pszText = const_cast<char*>("Конфигурация");
    auto child = reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&ins)));
    ASSERT_TRUE(root && child);
    EXPECT_EQ(win::input::FindTreeItem(tree, root, "Конфигурация"), child);

    g_refuseCode = TVN_SELCHANGING;
    g_refuseNotify = 1;
    // With TVN_SELCHANGING refused the helper reports false, and the caret query answers 0 because
    // nothing had been selected before.
    EXPECT_FALSE(win::input::SelectTreeItem(tree, child));
    EXPECT_EQ(SendMessage(tree, TVM_GETNEXTITEM, TVGN_CARET, 0), 0);
    g_refuseCode = 0;
    EXPECT_TRUE(win::input::SelectTreeItem(tree, child));
    EXPECT_EQ(reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_CARET, 0)), child);
    // Selecting makes the item visible: its parent expands.
    EXPECT_NE(win::WindowFromHandle(tree)->tree.items[root].state & TVIS_EXPANDED, 0u);
    EXPECT_EQ(win::DumpWindowTree(tree), "Tree id=50 focus\n  - \"Радиостанция\" expanded data=7\n    - \"Конфигурация\" selected data=7\n");

    g_events.clear();
    // Given TVI_ROOT, the deletion empties the tree. The parent gets one TVN_DELETEITEM for the
    // top item and one for its child, not a single one for the branch.
    SendMessage(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    int deleted = 0;
    for (const auto& e : g_events)
        if (e == "notify 50 " + std::to_string(static_cast<int>(TVN_DELETEITEM))) ++deleted;
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(SendMessage(tree, TVM_GETCOUNT, 0, 0), 0);
}

// A tree marks what each message changed with its change count, for a
// display that draws again only that: the item a message changed, or the
// item whose children it changed (none: the top level), and nothing else.
TEST_F(WindowTest, ATreeMarksWhatEachMessageChanged)
{
    HWND tree = CreateWindowEx(0, WC_TREEVIEW, "", WS_VISIBLE | WS_CHILD, 0, 0, 100, 100,
                               MakeDialog(PasswordTemplate()), reinterpret_cast<HMENU>(50), nullptr, nullptr);
    // Takes the place to insert as well as the parent, since one of the steps below puts an item
    // in front of the others.
    const auto insert = [&](HTREEITEM parent, HTREEITEM after, const char* text) {
        TVINSERTSTRUCT ins;
        ins.hParent = parent;
        ins.hInsertAfter = after;
        ins.item.mask = TVIF_TEXT;
        ins.item.pszText = const_cast<char*>(text);
        return reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&ins)));
    };
    // The variable names do not follow the texts: a holds "Б" and b holds "А". The children are
    // out of alphabetical order on purpose, so that the sorting step has something to move.
    const HTREEITEM heading = insert(TVI_ROOT, TVI_LAST, "Заголовок");
    const HTREEITEM a = insert(heading, TVI_LAST, "Б");
    const HTREEITEM b = insert(heading, TVI_LAST, "А");
    const HTREEITEM last = insert(TVI_ROOT, TVI_LAST, "Последний");
    ASSERT_TRUE(heading && a && b && last);
    // A reference into the tree's own model, so the lambdas below see the marks as they stand
    // after each message. It holds while the tree window exists.
    win::TreeState& state = win::WindowFromHandle(tree)->tree;

    // What changed since `from`: the items (with "+kids" where their
    // children did, and "top" for the top level), by their texts.
    const auto changedSince = [&](unsigned long from) {
        std::vector<std::string> out;
        // A mark is the value the change count had when the item was last touched. Anything above
        // the count taken before a step was therefore touched by that step.
        if (state.rootsChanged > from) out.push_back("top");
        for (const auto& [h, item] : state.items) {
            if (item.changed > from) out.push_back(item.text);
            if (item.kidsChanged > from) out.push_back(item.text + "+kids");
        }
        // The items come out in the order of their handles, which says nothing about their texts.
        // Sorting makes the list comparable with the expected one, which is sorted as well.
        std::sort(out.begin(), out.end());
        return out;
    };
    // Filled in by the first step and read again by the deletion step, so the lambdas capture it
    // by reference and the first step has to run before the other.
    HTREEITEM inserted = nullptr;
    // The steps run in order on one tree and rely on what earlier ones left. An expected list
    // names both sides of a move, for example the item that loses the selection and the one that
    // gains it.
    const struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> changed;
    } steps[] = {
        {"an item inserted first", [&] { inserted = insert(heading, TVI_FIRST, "Первый"); }, {"Первый", "Заголовок+kids"}},
        {"a text set",
         [&] {
             TVITEM item;
             item.mask = TVIF_TEXT;
             item.hItem = a;
             item.pszText = const_cast<char*>("Б2");
             SendMessage(tree, TVM_SETITEM, 0, reinterpret_cast<LPARAM>(&item));
         },
         {"Б2"}},
        {"an item expanded", [&] { SendMessage(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(heading)); }, {"Заголовок"}},
        {"an item selected", [&] { SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(b)); }, {"А"}},
        {"the selection moved", [&] { SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(last)); },
         {"Последний", "А"}},
        {"a collapsed parent opened for the item selected",
         [&] {
             // The selection is on the top-level last item at this point, so the collapse does not
             // move it. Selecting a child of the closed heading then opens it again, which gives
             // three marks: the heading, the item left and the item reached.
             SendMessage(tree, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(heading));
             SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(a));
         },
         {"Заголовок", "Последний", "Б2"}},
        {"a drop target marked", [&] { SendMessage(tree, TVM_SELECTITEM, TVGN_DROPHILITE, reinterpret_cast<LPARAM>(a)); }, {"Б2"}},
        {"the drop target moved", [&] { SendMessage(tree, TVM_SELECTITEM, TVGN_DROPHILITE, reinterpret_cast<LPARAM>(b)); }, {"Б2", "А"}},
        {"the children sorted", [&] { SendMessage(tree, TVM_SORTCHILDREN, 0, reinterpret_cast<LPARAM>(heading)); }, {"Заголовок+kids"}},
        {"an item deleted", [&] { SendMessage(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(inserted)); }, {"Заголовок+kids"}},
        {"a top item deleted", [&] { SendMessage(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(last)); }, {"top"}},
        {"marks", [&] { win::TreeSetMarks(tree, {b}); }, {"А"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Has to be read before the step acts, since it is the line between old and new marks.
        const unsigned long from = state.changes;
        step.act();
        std::vector<std::string> expected = step.changed;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(changedSince(from), expected);
        // The count itself has to rise with every step, because a display compares its own last
        // value with it to see that there is something to draw.
        EXPECT_GT(state.changes, from);
    }
}

// The keys of a tree, on a tree of two headings with children and a last
// item: "А" (А1, А2), "Б" (Б1), "В". Taking the focus with nothing selected
// selects the first item; every key is told to the parent first
// (TVN_KEYDOWN); Enter is told as NM_RETURN and moves nothing.
TEST_F(WindowTest, TreeKeysMoveTheSelectionExpandAndTellEnter)
{
    // In a plain window (a dialog would take Enter for its default button).
    HWND parent = CreateWindowEx(0, WC_GENERIC, "", WS_VISIBLE, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
    created_.push_back(parent);
    // This window has a generic class, so recording is set by hand after its creation, before the
    // tree exists to notify it.
    SetWindowLongPtr(parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordingDialogProc));
    HWND tree = CreateWindowEx(0, WC_TREEVIEW, "", WS_VISIBLE | WS_CHILD | WS_TABSTOP, 0, 0, 100, 64, parent,
                               reinterpret_cast<HMENU>(50), nullptr, nullptr);
    const auto add = [&](HTREEITEM parent, const char* text) {
        TVINSERTSTRUCT ins;
        ins.hParent = parent;
        ins.hInsertAfter = TVI_LAST;
        ins.item.mask = TVIF_TEXT;
        ins.item.pszText = const_cast<char*>(text);
        return reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&ins)));
    };
    const HTREEITEM a = add(TVI_ROOT, "А");
    add(a, "А1");
    add(a, "А2");
    const HTREEITEM b = add(TVI_ROOT, "Б");
    add(b, "Б1");
    add(TVI_ROOT, "В");
    // Gives the text of the selected item, so that a failure is readable. With nothing selected
    // the lookup finds no item and the answer is "(none)".
    const auto selected = [&] {
        const win::Window* w = win::WindowFromHandle(tree);
        const auto it = w->tree.items.find(w->tree.selected);
        return it == w->tree.items.end() ? std::string("(none)") : it->second.text;
    };
    const auto expanded = [&](HTREEITEM item) {
        return (win::WindowFromHandle(tree)->tree.items[item].state & TVIS_EXPANDED) != 0;
    };
    ASSERT_EQ(selected(), "(none)");
    ASSERT_TRUE(win::input::Focus(tree));
    EXPECT_EQ(selected(), "А");

    // The tree is 64 pixels high: a page is three rows.
    const struct {
        // The rows continue from one another, starting on "А" with both headings closed. Right on
        // a closed heading opens it, and a second Right goes to its first child; Left goes from
        // the child to its heading, and a second Left closes that.
        UINT key;
        const char* selected;
        bool aOpen, bOpen;
    } steps[] = {
        {VK_DOWN, "Б", false, false},     {VK_RIGHT, "Б", false, true},   {VK_RIGHT, "Б1", false, true},
        {VK_DOWN, "В", false, true},      {VK_DOWN, "В", false, true},    {VK_UP, "Б1", false, true},
        {VK_LEFT, "Б", false, true},      {VK_LEFT, "Б", false, false},   {VK_HOME, "А", false, false},
        {VK_ADD, "А", true, false},       {VK_NEXT, "Б", true, false},    {VK_PRIOR, "А", true, false},
        {VK_END, "В", true, false},       {VK_UP, "Б", true, false},      {VK_MULTIPLY, "Б", true, true},
        {VK_UP, "А2", true, true},        {VK_BACK, "А", true, true},     {VK_SUBTRACT, "А", false, true},
        {VK_UP, "А", false, true},        {VK_RETURN, "А", false, true},
    };
    // An example of paging: with "А" open the rows are А, А1, А2, Б, В. A page of three takes Page
    // Down from "А" to "Б", and Page Up comes back. Backspace goes to the parent, and Up on the
    // first row stays there.
    for (const auto& step : steps) {
        SCOPED_TRACE(std::to_string(step.key) + " to " + step.selected);
        g_events.clear();
        ASSERT_TRUE(win::input::PressKey(step.key));
        EXPECT_EQ(selected(), step.selected);
        EXPECT_EQ(expanded(a), step.aOpen);
        EXPECT_EQ(expanded(b), step.bOpen);
        // An assertion, because front() on an empty list would be undefined.
        ASSERT_FALSE(g_events.empty());
        EXPECT_EQ(g_events.front(), "notify 50 " + std::to_string(static_cast<int>(TVN_KEYDOWN)));
        const bool returned = std::find(g_events.begin(), g_events.end(),
                                        "notify 50 " + std::to_string(static_cast<int>(NM_RETURN))) != g_events.end();
        EXPECT_EQ(returned, step.key == VK_RETURN);
    }
    // A parent that refuses to let an item open keeps it closed.
    g_refuseCode = TVN_ITEMEXPANDING;
    g_refuseNotify = 1;
    // The table ends on "А", closed. Right would open it, but the parent refuses
    // TVN_ITEMEXPANDING, so it stays closed and the selection stays with it.
    ASSERT_TRUE(win::input::PressKey(VK_RIGHT));
    EXPECT_FALSE(expanded(a));
    EXPECT_EQ(selected(), "А");
}

// A grid asks its parent about each typed character and about the end of the edit. Refusing the
// one or the other has different results, which this test sets side by side.
TEST_F(WindowTest, GridEditRunsEveryCharacterPastTheParent)
{
    HWND d = MakeDialog(PasswordTemplate());
    HWND grid = CreateWindowEx(0, WC_GRID, "", WS_VISIBLE | WS_CHILD, 0, 0, 100, 100, d, reinterpret_cast<HMENU>(1000),
                               nullptr, nullptr);
    // Column 0 can be edited and column 1 is read-only; the calls below name the row first and the
    // column second.
    win::GridColumn name;
    name.header = "Имя";
    win::GridColumn id;
    id.header = "ID";
    id.readOnly = true;
    win::GridSetColumns(grid, {name, id});
    win::GridSetRowCount(grid, 2);
    g_refuseCode = GRN_CHAR; // the parent refuses every character ...
    g_refuseNotify = 1;
    // True although no character got in: the edit was opened and closed as usual, and it is the
    // cell text that shows the refusal.
    EXPECT_TRUE(win::input::EditGridCell(grid, 1, 0, "ab"));
    EXPECT_EQ(win::GridGetCellText(grid, 1, 0), ""); // ... so nothing gets in
    g_refuseCode = 0;
    EXPECT_TRUE(win::input::EditGridCell(grid, 1, 0, "ab"));
    EXPECT_EQ(win::GridGetCellText(grid, 1, 0), "ab");
    EXPECT_FALSE(win::input::EditGridCell(grid, 1, 1, "x")); // read-only column
    g_refuseCode = GRN_ENDEDIT;
    g_refuseNotify = 1;
    // Here the characters are accepted but GRN_ENDEDIT is refused. The edit therefore does not
    // succeed, and "zz" never reaches the cell.
    EXPECT_FALSE(win::input::EditGridCell(grid, 0, 0, "zz"));
    EXPECT_EQ(win::GridGetCellText(grid, 0, 0), "");
}

// A handle that outlives its window must be harmless: calls made with it answer 0, null, false or
// an empty text.
TEST_F(WindowTest, DestroyedWindowsAnswerNothing)
{
    HWND d = MakeDialog(PasswordTemplate());
    HWND edit = GetDlgItem(d, 2415);
    // Takes the controls down with the dialog, as the next line checks on the edit. The dialog's
    // handle stays in created_ and TearDown passes it to DestroyWindow again.
    DestroyWindow(d);
    EXPECT_FALSE(IsWindow(edit));
    EXPECT_EQ(SendMessage(edit, WM_GETTEXTLENGTH, 0, 0), 0);
    EXPECT_EQ(GetDlgItem(d, 2415), nullptr);
    EXPECT_EQ(win::GetText(d), "");
    EXPECT_FALSE(PostMessage(d, WM_USER, 0, 0));
    EXPECT_FALSE(win::input::Type(edit, "x"));
    EXPECT_EQ(win::DumpWindowTree(d), "");
    HWND again = MakeDialog(PasswordTemplate());
    EXPECT_NE(again, d); // handles are not reused
    // The same holds for an id no control has: the lookup gives null, and a message sent to it
    // answers 0.
    EXPECT_EQ(GetDlgItem(again, 9999), nullptr);
    EXPECT_EQ(SendDlgItemMessage(again, 9999, WM_GETTEXTLENGTH, 0, 0), 0);
}

TEST_F(WindowTest, PostedMessagesWaitForTheLoop)
{
    HWND d = MakeDialog(PasswordTemplate());
    g_events.clear();
    // The id is above 0x7FFF on purpose. It must come back as 33091 and not turn negative on its
    // way through the low word.
    PostMessage(d, WM_COMMAND, MAKEWPARAM(0x8143, 0), 0);
    EXPECT_TRUE(g_events.empty());
    // PumpMessages answers how many messages it handled. Until it runs, the posted command has not
    // reached the dialog's procedure.
    EXPECT_EQ(win::PumpMessages(), 1);
    ASSERT_EQ(g_events.size(), 1u);
    EXPECT_EQ(g_events[0], "command " + std::to_string(0x8143) + " 0");
}

// Enter and Escape act on the dialog while the focus stays in the edit: Enter presses the default
// button, Escape sends the cancel id.
TEST_F(WindowTest, DialogKeysPressTheDefaultButtonAndCancel)
{
    HWND d = MakeDialog(PasswordTemplate());
    win::input::Focus(GetDlgItem(d, 2415));
    g_events.clear();
    win::input::PressKey(VK_RETURN);
    win::input::PressKey(VK_ESCAPE);
    std::vector<std::string> expected = {"command 1 0", "command 2 0"};
    // Compared before the Tab below, whose change of focus would add notifications. Being exact,
    // the list also shows that neither key moved the focus out of the edit.
    EXPECT_EQ(g_events, expected);
    win::input::PressKey(VK_TAB);
    EXPECT_EQ(GetFocus(), GetDlgItem(d, IDOK));
}

// Ctrl+Tab is not Tab: in a dialog it moves the focus nowhere (a sheet
// changes its page by it, the main window its document window).
TEST_F(WindowTest, CtrlTabIsNoTabInADialog)
{
    HWND d = MakeDialog(PasswordTemplate());
    const HWND edit = GetDlgItem(d, 2415);
    ASSERT_TRUE(win::input::Focus(edit));
    // True says that the key was dealt with, not that the focus moved, so the focus is compared
    // separately.
    EXPECT_TRUE(win::input::PressKey(VK_TAB, FCONTROL));
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_TRUE(win::input::PressKey(VK_TAB, FCONTROL | FSHIFT));
    EXPECT_EQ(GetFocus(), edit);
    // The plain Tab is the counter-check: the same dialog does move the focus when Ctrl is not
    // held.
    EXPECT_TRUE(win::input::PressKey(VK_TAB));
    EXPECT_EQ(GetFocus(), GetDlgItem(d, IDOK));
}

// A multi-line edit that keeps Enter (and so every key) still lets Tab and
// Shift+Tab go on to the other controls and Escape close its dialog; Enter
// stays its own.
TEST_F(WindowTest, AMultiLineEditThatKeepsEnterLetsTabAndEscapeGoToItsDialog)
{
    using namespace win::dlg;
    win::DialogTemplate t;
    t.id = 2900;
    t.caption = "Печать сводки";
    t.cx = 200;
    t.cy = 120;
    // A default button is present, so an Enter that got past the edit would show up as a command
    // from 2412.
    t.items = {
        Edit(2413, 5, 5, 190, 80, ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_BORDER | WS_VSCROLL | WS_TABSTOP),
        DefPushButton("Печать", 2412, 5, 95, 50, 14),
        PushButton("Закрыть", IDCANCEL, 140, 95, 50, 14),
    };
    HWND d = MakeDialog(t);
    const HWND text = GetDlgItem(d, 2413);
    ASSERT_EQ(GetFocus(), text);
    g_events.clear();
    EXPECT_TRUE(win::input::PressKey(VK_RETURN));
    // No command at all: the edit kept Enter, and the default button was not pressed.
    EXPECT_TRUE(g_events.empty());
    EXPECT_TRUE(win::input::PressKey(VK_TAB));
    EXPECT_EQ(GetFocus(), GetDlgItem(d, 2412));
    EXPECT_TRUE(win::input::PressKey(VK_TAB, FSHIFT));
    EXPECT_EQ(GetFocus(), text);
    // Shift+Tab on the first control goes round to the last one, which is the cancel button.
    EXPECT_TRUE(win::input::PressKey(VK_TAB, FSHIFT));
    EXPECT_EQ(GetFocus(), GetDlgItem(d, IDCANCEL));
    // The focus is put back so that Escape starts from the edit that wants every key, the case in
    // question, and not from the button.
    ASSERT_TRUE(win::input::Focus(text));
    g_events.clear();
    EXPECT_TRUE(win::input::PressKey(VK_ESCAPE));
    EXPECT_EQ(g_events, std::vector<std::string>{"command 2 0"});
    // With "Закрыть" disabled, Escape closes nothing.
    EnableWindow(GetDlgItem(d, IDCANCEL), FALSE);
    g_events.clear();
    EXPECT_TRUE(win::input::PressKey(VK_ESCAPE));
    EXPECT_TRUE(g_events.empty());
}

// A key that opens a modal dialog (Ctrl+Shift+P, say) is still being
// handled while the user works in that dialog: the keys pressed there hold
// their own modifiers, not that key's (Tab goes forward, not back as
// Shift+Tab), and once the dialog is done the first key's are back.
bool g_modalDone = false;
// On the P key it opens the password dialog and runs a modal loop inside the handler, so the first
// key is still unfinished while the dialog is used. The loop ends once g_modalDone is set, which
// the test's script does.
LRESULT OpenerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_KEYDOWN && wParam == 'P') {
        // No hook is passed, so this dialog does not record its messages and g_events ends up
        // holding just the line pushed below.
        HWND d = win::CreateDialogWindow(PasswordTemplate(), hwnd, WS_VISIBLE, 0, nullptr);
        // Cleared before the loop starts, since a value left from an earlier run would end it at
        // once.
        g_modalDone = false;
        win::RunModalLoop(d, [] { return g_modalDone; });
        // Read after the inner loop and before PressKey returns to the test, which is the moment
        // when the modifiers of the outer key have to be in force again.
        g_events.push_back(std::string("after the dialog: ") +
                           (win::IsKeyDown(VK_CONTROL) && win::IsKeyDown(VK_SHIFT) ? "ctrl+shift" : "none"));
        DestroyWindow(d);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(WindowTest, KeysInADialogOpenedByAKeyHoldTheirOwnModifiers)
{
    win::CreateParams p;
    p.style = WS_VISIBLE;
    p.rect = RECT{0, 0, 100, 100};
    // Uses the creation hook as MakeDialog does, but installs OpenerProc, so the window already
    // answers the P key when it is returned.
    HWND opener = win::CreateWindowWithHook(p, [](HWND h) {
        SetWindowLongPtr(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&OpenerProc));
    });
    created_.push_back(opener);
    ASSERT_TRUE(win::input::Focus(opener));
    // Has to be set up before the key press. PressKey does not return until the dialog is done, so
    // the steps for the dialog must already be waiting.
    win::ScopedModalScript script;
    HWND edit = nullptr, next = nullptr;
    script.Add([&](HWND dialog) {
        // Runs inside the modal loop. The dialog starts with the focus on its edit, and a forward
        // Tab leads to OK; with the outer Shift still in force it would go backward instead.
        edit = GetFocus();
        win::input::PressKey(VK_TAB);
        next = GetFocus();
        EXPECT_EQ(next, GetDlgItem(dialog, IDOK));
        g_modalDone = true;
    });
    g_events.clear();
    EXPECT_TRUE(win::input::PressKey('P', FCONTROL | FSHIFT));
    EXPECT_TRUE(script.Done());
    EXPECT_NE(edit, nullptr);
    EXPECT_NE(next, edit);
    EXPECT_EQ(g_events, std::vector<std::string>{"after the dialog: ctrl+shift"});
    // Once PressKey has returned, its modifiers are released too.
    EXPECT_FALSE(win::IsKeyDown(VK_CONTROL));
    EXPECT_FALSE(win::IsKeyDown(VK_SHIFT));
}

// Alt and a letter: a label gives the focus to the control after it, a
// button or check box is pressed; the letter's case does not matter.
TEST_F(WindowTest, AltAndALabelsLetterGoToItsControl)
{
    using namespace win::dlg;
    win::DialogTemplate t = PasswordTemplate();
    // The items are replaced while the id and caption of the shared template stay. "&" stands
    // before the letter that counts: the first one in "&Имя", the second in "О&тмена", and none in
    // "Без буквы:".
    t.items = {
        Label("&Имя:", 2414, 7, 10, 40, 8),
        Edit(2415, 50, 8, 120, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        CheckBox("&Вкл.", 2416, 7, 24, 60, 10),
        Label("Без буквы:", 2417, 7, 38, 40, 8),
        DefPushButton("OK", IDOK, 30, 50, 50, 14),
        PushButton("О&тмена", IDCANCEL, 95, 50, 50, 14),
    };
    HWND d = MakeDialog(t);
    win::input::Focus(GetDlgItem(d, IDOK));
    g_events.clear();
    // A small letter finds the capital one. The label cannot take the focus itself, so it goes to
    // 2415, the next item in the template.
    EXPECT_TRUE(win::input::PressMnemonic('и'));
    EXPECT_EQ(GetFocus(), GetDlgItem(d, 2415));
    // The check box gets the focus and is pressed as well, as its check state shows.
    EXPECT_TRUE(win::input::PressMnemonic('В'));
    EXPECT_EQ(GetFocus(), GetDlgItem(d, 2416));
    EXPECT_EQ(win::WindowFromHandle(GetDlgItem(d, 2416))->button.check, static_cast<UINT>(BST_CHECKED));
    // The label begins with this letter but marks none, so nothing answers to it. The focus stays
    // where it was.
    EXPECT_FALSE(win::input::PressMnemonic('Б'));
    EXPECT_FALSE(win::input::PressMnemonic('q'));
    EXPECT_EQ(GetFocus(), GetDlgItem(d, 2416));
    EXPECT_TRUE(win::input::PressMnemonic('т'));
    EXPECT_NE(std::find(g_events.begin(), g_events.end(), "command 2 0"), g_events.end());
    // A doubled "&" stands for the character itself and marks no letter. So 'E' is found behind
    // the single one, and "A && B" has no letter and gives 0.
    EXPECT_EQ(win::MnemonicOf("Save && &Exit"), 'E');
    EXPECT_EQ(win::MnemonicOf("A && B"), 0);
}

// A control of a template gets a help topic of its own (its dialog's and
// its own id) unless the template names one; a label without an id has none.
TEST_F(WindowTest, ControlsOfATemplateHaveTopicsOfTheirOwn)
{
    // Works on a copy of the template: item 3, the cancel button, names a topic of its own, and
    // item 0, the label, loses its id.
    win::DialogTemplate t = PasswordTemplate();
    t.items[3].helpId = 0x1234;
    t.items[0].id = win::IDC_STATIC;
    HWND d = MakeDialog(t);
    // The topic is made of the top bit, the dialog id in the high word and the control id in the
    // low word: 2528 is 0x9E0 and 2415 is 0x96F, which gives 0x89E0096F.
    EXPECT_EQ(GetWindowContextHelpId(GetDlgItem(d, 2415)), 0x80000000u | (2528u << 16) | 2415u);
    EXPECT_EQ(GetWindowContextHelpId(GetDlgItem(d, IDCANCEL)), 0x1234u);
    // 0xFFFF is -1 in 16 bits, the id Windows gives to static controls that need none. It has no
    // topic, because many labels may share it.
    EXPECT_EQ(win::ControlHelpId(2528, 0xFFFF), 0u);
}

// A script plays the user inside a modal loop. The loop answers true when its condition ended it
// and false when nobody was left to do so.
TEST_F(WindowTest, ModalLoopRunsUntilTheScriptEndsIt)
{
    HWND d = MakeDialog(PasswordTemplate());
    bool ended = false;
    win::ScopedModalScript script;
    // Called with the dialog's handle once the loop runs. Setting the flag makes the loop's
    // condition true, so it ends after this step.
    script.Add([&](HWND h) {
        win::input::Type(GetDlgItem(h, 2415), "1234");
        ended = true;
    });
    EXPECT_TRUE(win::RunModalLoop(d, [&] { return ended; }));
    EXPECT_EQ(script.seen, std::vector<std::string>{"Пароль"});
    // A modal loop nobody answers ends without being ended.
    EXPECT_FALSE(win::RunModalLoop(d, [] { return false; }));
    // The script had one step, used up by the first loop. The second loop found none waiting,
    // which is counted as unexpected rather than hanging the test.
    EXPECT_EQ(script.unexpected, 1);
}

// Writes what an observer is told as plain strings, in the order it is told, for one comparison at
// the end.
struct Recorder : win::WindowObserver {
    std::vector<std::string> events;
    // Looks the window up from within the callback, so the model must already know the window and
    // its kind when creation is announced.
    void WindowCreated(HWND h) override { events.push_back(std::string("created ") + win::KindName(win::WindowFromHandle(h)->kind)); }
    void WindowDestroyed(HWND) override { events.push_back("destroyed"); }
    void WindowChanged(HWND, unsigned c) override
    {
        // The changes come as bits, and several may be set at once. Other bits are ignored so that
        // they do not disturb the exact list.
        if (c & win::ChangeText) events.push_back("text");
    }
    void WindowShown(HWND, bool v) override { events.push_back(v ? "shown" : "hidden"); }
    void ModalLoopEntered(HWND) override { events.push_back("modal"); }
    void ModalLoopLeft(HWND) override { events.push_back("modal left"); }
};

// Follows one edit window from creation to destruction and expects the observer to hear of each
// stage once and in order.
TEST_F(WindowTest, ObserversFollowTheModel)
{
    Recorder r;
    // The list of observers keeps this pointer, so the recorder has to be removed again before it
    // goes out of scope.
    win::AddObserver(&r);
    HWND w = CreateWindowEx(0, WC_EDIT, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    SetWindowText(w, "a");
    ShowWindow(w, SW_SHOW);
    // The condition is true from the start, so the loop is entered and left without any message,
    // which is enough for both notices.
    win::RunModalLoop(w, [] { return true; });
    // Destroying a visible window hides it first, which is why "hidden" comes before "destroyed".
    DestroyWindow(w);
    win::RemoveObserver(&r);
    std::vector<std::string> expected = {"created Edit", "text", "shown", "modal", "modal left", "hidden", "destroyed"};
    EXPECT_EQ(r.events, expected);
}

// The same command can come from a key or from a menu, and a grayed menu item stops it by either
// way.
TEST_F(WindowTest, AcceleratorsAndMenusSendCommandsOnlyWhenEnabled)
{
    // Accelerators and menu are registered under one number, 9844, and share the command ids. That
    // is how the state of a menu item can hold back a key.
    win::RegisterAccelerators({9844, {{FVIRTKEY | FCONTROL | FALT, 'R', 34001}, {FVIRTKEY | FCONTROL | FSHIFT, 'P', 33912}}});
    win::RegisterMenu({9844, {win::menu::Popup("Ф&ункция", {win::menu::Item("Конфигурация &радиостанции\tCtrl+Alt+R", 34001),
                                                              win::menu::Separator(),
                                                              win::menu::Item("&Печать сводки", 33912, MF_GRAYED)})}});
    HWND frame = CreateWindowEx(0, WC_DIALOG, "frame", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                                win::LoadMenuResource(9844), nullptr, nullptr);
    created_.push_back(frame);
    SetWindowLongPtr(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordingDialogProc));
    HACCEL accel = LoadAccelerators(nullptr, MAKEINTRESOURCE(9844));
    ASSERT_NE(accel, nullptr);
    MSG key;
    key.hwnd = frame;
    key.message = WM_KEYDOWN;
    key.wParam = 'R';
    // The key message says nothing of Ctrl, Alt or Shift. TranslateAccelerator takes them from the
    // key state, so they are set by hand here and released again, or later tests would find them
    // held.
    win::SetKeyDown(VK_CONTROL, true);
    win::SetKeyDown(VK_MENU, true);
    EXPECT_EQ(TranslateAccelerator(frame, accel, &key), 1);
    win::SetKeyDown(VK_MENU, false);
    key.wParam = 'P';
    win::SetKeyDown(VK_SHIFT, true);
    EXPECT_EQ(TranslateAccelerator(frame, accel, &key), 1); // taken, but the grayed command is not sent
    win::SetKeyDown(VK_SHIFT, false);
    win::SetKeyDown(VK_CONTROL, false);
    // Chosen from the menu, the command arrives with 0 in the high word, where the accelerator
    // gave 1. The two expected strings differ in just that.
    EXPECT_TRUE(win::input::ChooseMenuCommand(frame, 34001));
    EXPECT_FALSE(win::input::ChooseMenuCommand(frame, 33912));
    std::vector<std::string> expected = {"command 34001 1", "command 34001 0"};
    EXPECT_EQ(g_events, expected);
    // The test loaded the table and the menu and so releases both. The menu is fetched through the
    // frame, so this has to happen while the frame still exists.
    DestroyAcceleratorTable(accel);
    DestroyMenu(GetMenu(frame));
}

// F1 on a control is handled by its dialog: the message goes up to the parent, while the
// information in it still names the control that was asked about.
TEST_F(WindowTest, HelpRequestsClimbToTheParent)
{
    HWND d = MakeDialog(PasswordTemplate());
    SetWindowContextHelpId(GetDlgItem(d, 2415), 0x1234);
    // Stored in a plain function pointer first, because a lambda object cannot be cast to
    // LONG_PTR. Everything but WM_HELP goes on to the recording procedure.
    LRESULT (*proc)(HWND, UINT, WPARAM, LPARAM) = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_HELP) {
            auto* info = reinterpret_cast<HELPINFO*>(l);
            g_events.push_back("help " + std::to_string(info->iCtrlId) + " " + std::to_string(info->dwContextId));
            return TRUE;
        }
        return RecordingDialogProc(h, m, w, l);
    };
    SetWindowLongPtr(d, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
    win::input::HelpKey(GetDlgItem(d, 2415));
    ASSERT_FALSE(g_events.empty());
    // The dialog's procedure got this, with the id and topic of the edit and not its own. The last
    // event is taken since others may come before it.
    EXPECT_EQ(g_events.back(), "help 2415 " + std::to_string(0x1234));
    // The child under a point, a group box only where no other control is.
    POINT p{60, 12};
    // The edit spans 50 to 170 across and 8 to 20 down, so the point (60, 12) lies in it. A point
    // outside the dialog gives null, not the dialog.
    EXPECT_EQ(ChildWindowFromPoint(d, p), GetDlgItem(d, 2415));
    POINT outside{500, 500};
    EXPECT_EQ(ChildWindowFromPoint(d, outside), nullptr);
}

// A drop-down combo box is its closed field: its template's height is the
// dropped list's, which covers the controls below it only while it is open.
TEST_F(WindowTest, ADropDownComboBoxCoversOnlyItsClosedField)
{
    using namespace win::dlg;
    win::DialogTemplate t;
    t.id = 7301;
    t.caption = "Поля";
    t.cx = 200;
    t.cy = 120;
    // The template heights overlap on purpose. Combo 4044 would reach from 10 down to 90 and cover
    // the edit at 30 to 42, and 4045 would cover the point (150, 40) that is tried at the end.
    t.items = {
        Combo(4044, 10, 10, 100, 80),
        Edit(4043, 10, 30, 100, 12),
        Combo(4045, 120, 10, 70, 80, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP),
        Combo(4046, 120, 60, 70, 50, CBS_SIMPLE | WS_TABSTOP),
    };
    HWND d = MakeDialog(t);
    struct Case {
        int id;
        LONG height; // what GetWindowRect gives
    } cases[] = {
        {4044, win::kClosedComboHeightDlu},
        {4043, 12},
        {4045, win::kClosedComboHeightDlu},
        {4046, 50}, // a simple combo box shows its list all the time
    };
    for (const Case& c : cases) {
        RECT r{};
        ASSERT_TRUE(GetWindowRect(GetDlgItem(d, c.id), &r)) << c.id;
        EXPECT_EQ(r.bottom - r.top, c.height) << c.id;
        // Its middle finds it, in the dialog and from the window itself.
        POINT middle{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        // GetWindowRect answers in screen coordinates, while ChildWindowFromPoint expects those of
        // the dialog's client area.
        ScreenToClient(d, &middle);
        // For the edit the middle is (60, 36), inside the template rectangle of combo 4044.
        // Finding the edit there shows that the closed combo does not reach so far.
        EXPECT_EQ(ChildWindowFromPoint(d, middle), GetDlgItem(d, c.id)) << c.id;
    }
    // Below a closed combo box's field there is nothing of it.
    EXPECT_EQ(ChildWindowFromPoint(d, POINT{150, 40}), d);
}

// The controls of a window that shows its children's tool tips take the
// text after the '\n' of the string of their id; made later, too.
TEST_F(WindowTest, AWindowThatShowsToolTipsGivesEachControlTheTipOfItsString)
{
    using namespace win::dlg;
    // The first string has both parts, the status line text and the tip behind the '\n'; the
    // second has no '\n' and so no tip.
    win::RegisterStrings({{7411, "Подсказка в строке состояния\nПодсказка флажка"}, {7412, "Только строка состояния"}});
    win::DialogTemplate t;
    t.id = 7302;
    t.cx = 150;
    t.cy = 40;
    t.items = {
        CheckBox("Флажок", 7411, 4, 3, 100, 10),
        Edit(7412, 4, 15, 100, 12),
        Label("Надпись", win::IDC_STATIC, 4, 28, 100, 8),
    };
    HWND d = MakeDialog(t);
    // Keeps which windows were told of a tool tip change, in order. It is added after the dialog
    // was made, so the creation leaves no entries.
    struct Recorder : win::WindowObserver {
        std::vector<HWND> told;
        void WindowChanged(HWND hwnd, unsigned changes) override
        {
            if (changes & win::ChangeToolTip) told.push_back(hwnd);
        }
    } recorder;
    win::AddObserver(&recorder);
    const HWND box = GetDlgItem(d, 7411), edit = GetDlgItem(d, 7412);
    // The label has no id to look it up by, so it is taken as the last child. This must be done
    // before another control is added below.
    const HWND label = win::WindowFromHandle(d)->children.back();
    EXPECT_EQ(win::ToolTipText(box), "");

    win::ShowChildToolTips(d, true);
    EXPECT_EQ(win::ToolTipText(box), "Подсказка флажка");
    EXPECT_EQ(win::ToolTipText(edit), "");  // its string has no tip
    EXPECT_EQ(win::ToolTipText(label), ""); // no id, no string
    EXPECT_EQ(win::ToolTipText(d), "");     // its parent shows none
    // Every child is reported, in template order, even the two whose tip stays empty.
    EXPECT_EQ(recorder.told, (std::vector<HWND>{box, edit, label}));
    HWND later = CreateWindowEx(0, "Button", "Ещё", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 4, 40, 50, 10, d,
                                reinterpret_cast<HMENU>(static_cast<UINT_PTR>(7411)), nullptr, nullptr);
    ASSERT_NE(later, nullptr);
    // The new check box has the same id as the first and so the same string. It got its tip on
    // creation, without a second call to ShowChildToolTips.
    EXPECT_EQ(win::ToolTipText(later), "Подсказка флажка");

    recorder.told.clear();
    win::ShowChildToolTips(d, false);
    EXPECT_EQ(win::ToolTipText(box), "");
    // Four now: the three controls of the template and the one made later.
    EXPECT_EQ(recorder.told.size(), 4u);
    win::RemoveObserver(&recorder);
}

// ---- The text of an edit and of a combo's edit part -------------------------------

// A form with an edit and the two kinds of combo that take typed text: each
// control of it is edited by the same keys, with the same result.
win::DialogTemplate TextFieldsTemplate()
{
    using namespace win::dlg;
    win::DialogTemplate t;
    t.id = 7302;
    t.caption = "Поля";
    t.cx = 200;
    t.cy = 120;
    // The order is also the tab order that the Tab test walks. The last combo keeps the default
    // style and serves the test of F4.
    t.items = {
        Edit(4043, 10, 10, 100, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        Combo(4008, 10, 30, 100, 80, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP),
        Combo(4016, 10, 50, 100, 40, CBS_SIMPLE | WS_TABSTOP),
        Combo(4044, 10, 100, 100, 80),
    };
    return t;
}

// The selection as the control answers it: start and end.
std::pair<int, int> SelectionOf(HWND control)
{
    DWORD start = 0, end = 0;
    const win::Window* w = win::WindowFromHandle(control);
    // Both messages write the two ends through pointers to DWORD, so one call serves for either;
    // the only difference is the message number, chosen by the kind of control.
    SendMessage(control, w->kind == win::Kind::ComboBox ? CB_GETEDITSEL : EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                reinterpret_cast<LPARAM>(&end));
    return {static_cast<int>(start), static_cast<int>(end)};
}

// Runs each case of keystrokes on an edit, a drop-down combo and a simple combo in turn, and
// compares text, selection and clipboard. One table for all three keeps their behaviour the same.
TEST_F(WindowTest, AnEditAndAnEditableComboTakeTheSameKeysOnTheirText)
{
    // A step: a key (with its modifiers) or characters typed.
    struct Step {
        UINT key;
        BYTE modifiers;
        // Decides what kind of step it is: when set, these characters are typed and the key is
        // ignored; when null, the key is pressed.
        const char* typed;
    };
    const auto key = [](UINT k, BYTE m = 0) { return Step{k, m, nullptr}; };
    const auto type = [](const char* text) { return Step{0, 0, text}; };
    struct Case {
        const char* name;
        const char* text;      // the text set, the caret at its start
        std::vector<Step> steps;
        const char* expected;
        std::pair<int, int> selection;
        const char* clipboard; // what the clipboard then holds (null: as it was)
    };
    // Positions count characters. With "/dev/pts/0", End puts the caret at 10 and two Shift+Left
    // give 8 to 10. With "0235", "235" is copied and pasted at the start, which gives "2350235"
    // and the caret at 3. Ctrl+A, C, V and X are typed as the control characters 1, 3, 0x16 and
    // 0x18.
    const Case cases[] = {
        {"End, BackSpace", "023", {key(VK_END), type("\b")}, "02", {2, 2}, nullptr},
        {"End, BackSpace, a digit", "023", {key(VK_END), type("\b5")}, "025", {3, 3}, nullptr},
        {"Ctrl+A, typing replaces", "023", {type("\x01"), type("131")}, "131", {3, 3}, nullptr},
        {"Delete at the caret", "023", {key(VK_RIGHT), key(VK_DELETE)}, "03", {1, 1}, nullptr},
        {"Delete of the selection", "023", {key(VK_END, FSHIFT), key(VK_DELETE)}, "", {0, 0}, nullptr},
        {"Shift+Left stretches from where it began", "/dev/pts/0", {key(VK_END), key(VK_LEFT, FSHIFT), key(VK_LEFT, FSHIFT)},
         "/dev/pts/0", {8, 10}, nullptr},
        {"Shift+Right after Shift+Left shrinks", "0235", {key(VK_END), key(VK_LEFT, FSHIFT), key(VK_LEFT, FSHIFT),
                                                        key(VK_RIGHT, FSHIFT)}, "0235", {3, 4}, nullptr},
        {"Shift+Home, typing replaces", "/dev/pts/0", {key(VK_END), key(VK_HOME, FSHIFT), type("/dev/pts/2")},
         "/dev/pts/2", {10, 10}, nullptr},
        {"Left with a selection goes to its start", "0235", {type("\x01"), key(VK_LEFT)}, "0235", {0, 0}, nullptr},
        {"Ctrl+Right goes by words", "один два три", {key(VK_RIGHT, FCONTROL), key(VK_RIGHT, FCONTROL | FSHIFT)},
         "один два три", {5, 9}, nullptr},
        {"Ctrl+Left goes by words", "один два три", {key(VK_END), key(VK_LEFT, FCONTROL), key(VK_LEFT, FCONTROL)},
         "один два три", {5, 5}, nullptr},
        {"Ctrl+C copies the selection", "0235", {key(VK_RIGHT), key(VK_END, FSHIFT), type("\x03")}, "0235", {1, 4}, "235"},
        {"Ctrl+X cuts the selection", "0235", {key(VK_RIGHT), key(VK_END, FSHIFT), type("\x18")}, "0", {1, 1}, "235"},
        {"Ctrl+V pastes over the selection", "0235", {key(VK_RIGHT), key(VK_END, FSHIFT), type("\x03"), key(VK_HOME),
                                                     type("\x16")}, "2350235", {3, 3}, "235"},
        {"BackSpace at the start does nothing", "02", {type("\b")}, "02", {0, 0}, nullptr},
    };
    for (const Case& c : cases) {
        HWND d = MakeDialog(TextFieldsTemplate());
        for (int id : {4043, 4008, 4016}) {
            const HWND control = GetDlgItem(d, id);
            // A known text is set first, so that a case with no clipboard of its own can show that
            // nothing was written there.
            win::ClipboardText() = "before";
            SetWindowText(control, c.text);
            ASSERT_TRUE(win::input::Focus(control));
            // Comes after the focus is set, because Focus acts as a click and leaves the caret at
            // the end. The combo takes both ends packed into lParam, the edit takes them as two
            // arguments.
            if (win::WindowFromHandle(control)->kind == win::Kind::ComboBox)
                SendMessage(control, CB_SETEDITSEL, 0, MAKELPARAM(0, 0));
            else
                SendMessage(control, EM_SETSEL, 0, 0);
            for (const Step& step : c.steps) {
                if (step.typed)
                    win::input::Type(control, step.typed);
                else
                    win::input::PressKey(step.key, step.modifiers);
            }
            EXPECT_EQ(win::GetText(control), c.expected) << c.name << ", control " << id;
            EXPECT_EQ(SelectionOf(control), c.selection) << c.name << ", control " << id;
            EXPECT_EQ(win::ClipboardText(), c.clipboard ? c.clipboard : "before") << c.name << ", control " << id;
        }
        // The dialog is destroyed within the loop, so the next case starts on a fresh one.
        // MakeDialog added it last, so pop_back takes exactly that entry off the list.
        DestroyWindow(d);
        created_.pop_back();
    }
}

// Reached by Tab (or Alt and its label's letter), a control that edits text
// shows it all selected, so what is typed replaces it: an edit and a combo's
// edit part alike. A click leaves the caret at the end.
TEST_F(WindowTest, TabSelectsTheTextOfAnEditAndOfAnEditableCombo)
{
    HWND d = MakeDialog(TextFieldsTemplate());
    const HWND edit = GetDlgItem(d, 4043), dropDown = GetDlgItem(d, 4008), simple = GetDlgItem(d, 4016);
    SetWindowText(dropDown, "023");
    SetWindowText(simple, "/dev/pts/0");
    ASSERT_TRUE(win::input::Focus(edit));
    win::input::PressKey(VK_TAB);
    ASSERT_EQ(GetFocus(), dropDown);
    // The whole of "023" is selected, from 0 to 3, so the typing that follows replaces it and does
    // not add to it.
    EXPECT_EQ(SelectionOf(dropDown), std::make_pair(0, 3));
    win::input::Type(dropDown, "131");
    EXPECT_EQ(win::GetText(dropDown), "131");
    win::input::PressKey(VK_TAB);
    ASSERT_EQ(GetFocus(), simple);
    EXPECT_EQ(SelectionOf(simple), std::make_pair(0, 10));
    win::input::Type(simple, "/dev/pts/2");
    EXPECT_EQ(win::GetText(simple), "/dev/pts/2");
    win::input::PressKey(VK_TAB, FSHIFT);
    // Going back with Shift+Tab selects everything as well; the text is "131" by now, again three
    // characters.
    EXPECT_EQ(SelectionOf(dropDown), std::make_pair(0, 3));
    // A click: the caret at the end.
    ASSERT_TRUE(win::input::Focus(simple));
    EXPECT_EQ(SelectionOf(simple), std::make_pair(10, 10));
}

// F4 opens a combo's list and closes it again, as Alt+Down and Alt+Up do,
// in every kind of combo; the owner is told as of a click on the arrow.
TEST_F(WindowTest, F4AndAltDownOpenEveryCombosList)
{
    HWND d = MakeDialog(TextFieldsTemplate());
    // The simple combo 4016 is left out, since its list is shown all the time and there is nothing
    // to open.
    for (int id : {4008, 4044}) {
        const HWND combo = GetDlgItem(d, id);
        SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Нет"));
        SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("NEMRA"));
        ASSERT_TRUE(win::input::Focus(combo));
        g_events.clear();
        win::input::PressKey(VK_F4);
        EXPECT_EQ(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0), TRUE) << id;
        win::input::PressKey(VK_F4);
        EXPECT_EQ(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0), FALSE) << id;
        win::input::PressKey(VK_DOWN, FALT);
        EXPECT_EQ(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0), TRUE) << id;
        win::input::PressKey(VK_UP, FALT);
        EXPECT_EQ(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0), FALSE) << id;
        const std::string prefix = "command " + std::to_string(id) + " ";
        // Two rounds of opening and closing, once by F4 and once by Alt with an arrow. There is no
        // CBN_SELCHANGE among them, so the Alt keys did not move the selection.
        const std::vector<std::string> told = {prefix + std::to_string(CBN_DROPDOWN), prefix + std::to_string(CBN_CLOSEUP),
                                               prefix + std::to_string(CBN_DROPDOWN), prefix + std::to_string(CBN_CLOSEUP)};
        EXPECT_EQ(g_events, told) << id;
        // Down alone still chooses from the list.
        win::input::PressKey(VK_DOWN);
        // Nothing was selected before, so the first Down lands on item 0.
        EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 0) << id;
    }
}

// Tab goes round the outermost of the dialogs and control parents around
// the focus: a page inside a sheet inside a view that is a control parent
// is one form with the sheet's tab row and the view's own buttons.
TEST_F(WindowTest, TabGoesRoundTheControlParentAroundThePage)
{
    using namespace win::dlg;
    // The view is a plain window, not a dialog; WS_EX_CONTROLPARENT is what lets it count as part
    // of the form around the focus.
    HWND view = CreateWindowEx(WS_EX_CONTROLPARENT, WC_GENERIC, "", WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr,
                               nullptr, nullptr);
    created_.push_back(view);
    win::DialogTemplate sheet;
    sheet.id = 7303;
    sheet.style = WS_CHILD | DS_CONTROL;
    sheet.cx = 250;
    sheet.cy = 150;
    sheet.items = {Tab(12320, 2, 2, 240, 140)};
    HWND sheetWnd = win::CreateDialogWindow(sheet, view, WS_VISIBLE, 0, nullptr);
    ASSERT_NE(sheetWnd, nullptr);
    // Makes the tab row a stop for Tab, which the walk below expects. The bit is added to the
    // present style, so the rest of the style stays.
    SetWindowLongPtr(GetDlgItem(sheetWnd, 12320), GWL_STYLE,
                     static_cast<LONG_PTR>(GetWindowLongPtr(GetDlgItem(sheetWnd, 12320), GWL_STYLE) | WS_TABSTOP));
    win::DialogTemplate page;
    page.id = 7304;
    page.style = WS_CHILD | DS_CONTROL;
    page.cx = 200;
    page.cy = 100;
    page.items = {Edit(4043, 10, 10, 100, 12, WS_BORDER | WS_TABSTOP), Edit(4044, 10, 30, 100, 12, WS_BORDER | WS_TABSTOP)};
    HWND pageWnd = win::CreateDialogWindow(page, sheetWnd, WS_VISIBLE, 0, nullptr);
    ASSERT_NE(pageWnd, nullptr);
    // Created after the sheet, so it follows the sheet's contents in the tab order.
    HWND button = CreateWindowEx(0, WC_BUTTON, ">", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 170, 30, 20,
                                 view, nullptr, nullptr, nullptr);
    const HWND first = GetDlgItem(pageWnd, 4043), second = GetDlgItem(pageWnd, 4044), tabs = GetDlgItem(sheetWnd, 12320);
    EXPECT_EQ(win::TabGroupOf(first), view);
    // Gives the second edit three characters, so that the selection made on reaching it by Tab can
    // be told from an empty one.
    SetWindowText(second, "500");
    SetFocus(first);
    struct Case {
        bool previous;
        HWND expected;
    } steps[] = {{false, second}, {false, button}, {false, tabs}, {false, first}, {true, tabs}, {true, button}};
    for (const Case& step : steps) {
        // The group is worked out anew from the current focus each time, which also checks that
        // the page, the sheet and the view's button lead to the same one. Forward the way is
        // second edit, button, tab row, first edit; backward it returns to the tab row and then
        // the button.
        ASSERT_TRUE(win::TabToNextControl(win::TabGroupOf(GetFocus()), GetFocus(), step.previous));
        EXPECT_EQ(GetFocus(), step.expected);
        if (GetFocus() == second) {
            EXPECT_EQ(SelectionOf(second), std::make_pair(0, 3));
        }
    }
    // Without the control parent the page's sheet is as far as it goes.
    SetWindowLongPtr(view, GWL_EXSTYLE, 0);
    // The outermost is now the sheet, not the page that holds the edit, because the sheet is
    // itself a dialog around the page.
    EXPECT_EQ(win::TabGroupOf(first), sheetWnd);
}

}} // namespace
