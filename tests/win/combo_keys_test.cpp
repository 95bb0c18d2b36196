// A combo box's keys in the window model, as in a Windows form: PgUp and
// PgDn move the selection a page of the list at a time, and Alt+Up, as
// Alt+Down and F4, opens and closes the list.
#include "platform/win/input.h"
#include "platform/win/resources.h"
#include "platform/win/winuser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace { namespace TAVIK_TEST_FILE {

// Global because the window procedure is a plain function and cannot carry a fixture pointer;
// tests clear it before the keys they watch.
std::vector<WORD> g_codes; // the combo's notifications, in order

// The high word of a WM_COMMAND's wParam is the notification code. Messages go on to the class
// procedure, so the dialog behaves as usual while it is recorded.
LRESULT Recording(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND) g_codes.push_back(HIWORD(wParam));
    return CallWindowProc(win::WindowFromHandle(hwnd)->classProc, hwnd, message, wParam, lParam);
}

// The parameter is the combo style, so the tests run for both a plain drop-down list and an
// editable combo.
class ComboKeysTest : public ::testing::TestWithParam<DWORD> {
protected:
    void SetUp() override
    {
        win::DialogTemplate t;
        t.id = 2912;
        t.cx = t.cy = 120;
        t.items = {win::dlg::Combo(30, 5, 5, 60, 100, GetParam() | WS_VSCROLL | WS_TABSTOP)};
        dialog_ = win::CreateDialogWindow(t, nullptr, WS_VISIBLE, 0, [](HWND h) {
            SetWindowLongPtr(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Recording));
        });
        ASSERT_NE(dialog_, nullptr);
        combo_ = GetDlgItem(dialog_, 30);
        // Item i reads "Канал " and 10 + i, so the thirty items end with 39 at index 29 and the
        // text shows which one is selected.
        for (int i = 0; i < 30; ++i) {
            const std::string item = "Канал " + std::to_string(10 + i);
            SendMessage(combo_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
        }
        // Keys go to the focused window, so the combo needs the focus; notifications from the
        // set-up are then dropped.
        ASSERT_TRUE(win::input::Focus(combo_));
        g_codes.clear();
    }
    void TearDown() override
    {
        DestroyWindow(dialog_);
        win::PumpMessages();
    }
    LRESULT Selected() const { return SendMessage(combo_, CB_GETCURSEL, 0, 0); }
    HWND dialog_ = nullptr;
    HWND combo_ = nullptr;
};

TEST_P(ComboKeysTest, PgUpAndPgDnMoveAPageOfTheList)
{
    // A page is one row less than the list shows.
    const int page = win::kComboListRows - 1;
    // Moves stop at the ends: PgDn from 25 gives 29 and PgUp from 5 gives 0. With nothing selected
    // (-1), PgDn lands on the same item as from the first one.
    const struct {
        int from;
        UINT key;
        int to;
    } cases[] = {
        {0, VK_NEXT, page},       {5, VK_NEXT, 5 + page}, {25, VK_NEXT, 29},   {29, VK_NEXT, 29},
        {29, VK_PRIOR, 29 - page}, {5, VK_PRIOR, 0},       {0, VK_PRIOR, 0},     {-1, VK_NEXT, page},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " " + std::to_string(c.key));
        SendMessage(combo_, CB_SETCURSEL, static_cast<WPARAM>(c.from), 0);
        g_codes.clear();
        EXPECT_TRUE(win::input::PressKey(c.key));
        EXPECT_EQ(Selected(), c.to);
        EXPECT_EQ(win::GetText(combo_), "Канал " + std::to_string(10 + c.to));
        // A move tells the dialog, as a choice does; no move tells nothing.
        EXPECT_EQ(g_codes, c.from == c.to ? std::vector<WORD>{} : std::vector<WORD>{CBN_SELCHANGE});
        EXPECT_FALSE(SendMessage(combo_, CB_GETDROPPEDSTATE, 0, 0));
    }
}

TEST_P(ComboKeysTest, AltUpAltDownAndF4OpenAndCloseTheList)
{
    const struct {
        UINT key;
        BYTE modifiers;
    } keys[] = {{VK_UP, FALT}, {VK_DOWN, FALT}, {VK_F4, 0}};
    // Nine pairs, so a list opened with one key can be closed with another. Each pair leaves the
    // list closed for the next.
    for (const auto& opener : keys)
        for (const auto& closer : keys) {
            SCOPED_TRACE(std::to_string(opener.key) + " " + std::to_string(closer.key));
            g_codes.clear();
            EXPECT_TRUE(win::input::PressKey(opener.key, opener.modifiers));
            EXPECT_TRUE(SendMessage(combo_, CB_GETDROPPEDSTATE, 0, 0));
            EXPECT_TRUE(win::input::PressKey(closer.key, closer.modifiers));
            EXPECT_FALSE(SendMessage(combo_, CB_GETDROPPEDSTATE, 0, 0));
            // Exactly one opening and one closing: Alt+Up and Alt+Down must not move the selection
            // as the bare arrows would.
            EXPECT_EQ(g_codes, (std::vector<WORD>{CBN_DROPDOWN, CBN_CLOSEUP}));
        }
}

INSTANTIATE_TEST_SUITE_P(DropDownListAndEditable, ComboKeysTest, ::testing::Values(DWORD{CBS_DROPDOWNLIST}, DWORD{CBS_DROPDOWN}));

}} // namespace
