// The record navigator's buttons by keys at the ends of the record set: a
// button that has nothing more to do disables itself and keeps the focus, as
// a form's button does; the keys pressed on it then do nothing (Space held
// or pressed again, Enter), never reaching the record's text, another
// button or the other end, and Tab and Shift+Tab go on from its place.
#include "tests/app/app_fixture.h"

#include "conventional/cnvper_db.h"
#include "conventional/cnvper_windows.h"
#include "platform/db/db.h"
#include "platform/win/input.h"
#include "platform/win/window.h"

namespace { namespace TAVIK_TEST_FILE {

using namespace apptest;

class NavigatorKeysTest : public RichCodeplugShellTest {
protected:
    CUiSRecVw* Personalities() { return RecordView(ID_FUNC_CNVPER); }
    // Every personality's name as the codeplug holds it.
    std::vector<std::string> Names()
    {
        rich->MakeContextCurrent();
        const CDbRecSet personalities(DbPart(CNVPER_RECSET));
        std::vector<std::string> names;
        for (int n = 1; n <= personalities.GetNumberOfRecords(); ++n)
            names.push_back(personalities.GetRecord(n).Get_Object(CNVPER_ALIAS).Get(SLOT_VALUE).AsString());
        return names;
    }
};

// From the record next to an end, the button towards it pressed by a held
// Space, by Space going down and coming up as two acts, or by a click: one
// move, to the end; the button disabled keeps the focus. Then Space held,
// Space and Enter pressed on it: nothing moves, nothing is added, no text
// changes. Tab and Shift+Tab go on from its place.
TEST_F(NavigatorKeysTest, KeysOnAButtonThatDisabledItselfDoNothing)
{
    CUiSRecVw* view = Personalities();
    ASSERT_NE(view, nullptr);
    const int count = view->GetRecordCount();
    ASSERT_GE(count, 3);
    const auto button = [&](UINT id) { return ::GetDlgItem(view->m_hWnd, static_cast<int>(id)); };
    const auto firstEnabled = [&](std::initializer_list<UINT> ids) -> HWND {
        for (UINT id : ids)
            if (::IsWindowEnabled(button(id))) return button(id);
        return nullptr;
    };
    enum class By { HeldSpace, SpaceDownUp, Click };
    const struct Case {
        const char* what;
        int from;     // the record shown first
        UINT pressed; // the button pressed, to the end
        By by;
        int end;      // the record it ends on
        UINT tab;     // where Tab goes from it (0: the first button of the bar's others that can be pressed)
        UINT backTab; // where Shift+Tab goes from it (0: into the record's form)
    } cases[] = {
        {"Space held on >", count - 1, ID_UI_REC_NEXT, By::HeldSpace, count, 0, ID_UI_REC_PREV},
        {"Space down and up on >", count - 1, ID_UI_REC_NEXT, By::SpaceDownUp, count, 0, ID_UI_REC_PREV},
        {"> clicked", count - 1, ID_UI_REC_NEXT, By::Click, count, 0, ID_UI_REC_PREV},
        {"Space held on >|", 2, ID_UI_REC_LAST, By::HeldSpace, count, 0, ID_UI_REC_PREV},
        {"Space held on <", 2, ID_UI_REC_PREV, By::HeldSpace, 1, ID_UI_REC_NEXT, 0},
        {"< clicked", 2, ID_UI_REC_PREV, By::Click, 1, ID_UI_REC_NEXT, 0},
        {"|< clicked", count, ID_UI_REC_FIRST, By::Click, 1, ID_UI_REC_NEXT, 0},
    };
    const std::vector<std::string> names = Names();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(view->GoToRecord(c.from));
        win::PumpMessages();
        const HWND first = view->GetFirstControl();
        ASSERT_NE(first, nullptr);
        const HWND pressed = button(c.pressed);
        ASSERT_TRUE(::IsWindowEnabled(pressed));
        switch (c.by) {
        case By::Click: ASSERT_TRUE(win::input::Click(pressed)); break;
        case By::HeldSpace:
            ASSERT_TRUE(win::input::Focus(pressed));
            ASSERT_TRUE(win::input::HoldKey(VK_SPACE, 12, ' '));
            break;
        case By::SpaceDownUp:
            ASSERT_TRUE(win::input::Focus(pressed));
            ASSERT_TRUE(win::input::KeyGoesDown(VK_SPACE));
            // Down, the button has not clicked yet.
            EXPECT_EQ(view->GetCurRecord(), c.from);
            ASSERT_TRUE(win::input::KeyComesUp(VK_SPACE));
            break;
        }
        // One move however long the key was held, to the end; the button
        // that has nothing more to do keeps the focus.
        EXPECT_EQ(view->GetCurRecord(), c.end);
        EXPECT_FALSE(::IsWindowEnabled(pressed));
        EXPECT_EQ(::GetFocus(), pressed);
        const std::string shown = win::GetText(first);
        // The keys on it do nothing.
        ASSERT_TRUE(win::input::HoldKey(VK_SPACE, 12, ' '));
        for (int i = 0; i < 5; ++i) ASSERT_TRUE(win::input::PressKey(VK_SPACE));
        ASSERT_TRUE(win::input::HoldKey(VK_RETURN, 5));
        ASSERT_TRUE(win::input::PressKey(VK_RETURN));
        EXPECT_EQ(view->GetCurRecord(), c.end);
        EXPECT_EQ(::GetFocus(), pressed);
        EXPECT_EQ(view->GetRecordCount(), count);
        EXPECT_EQ(Names(), names);
        EXPECT_EQ(win::GetText(first), shown);
        // Tab and Shift+Tab go on from its place, to the next button that
        // can be pressed either way (back from the first, into the form).
        ASSERT_TRUE(win::input::PressKey(VK_TAB));
        EXPECT_EQ(::GetFocus(), c.tab ? button(c.tab) : firstEnabled({ID_UI_REC_APPEND, ID_UI_REC_INSERT, ID_UI_REC_DELETE}));
        ::SetFocus(pressed);
        ASSERT_TRUE(win::input::PressKey(VK_TAB, FSHIFT));
        if (c.backTab)
            EXPECT_EQ(::GetFocus(), button(c.backTab));
        else
            EXPECT_TRUE(::IsChild(view->GetChildWnd()->m_hWnd, ::GetFocus()));
        EXPECT_EQ(view->GetCurRecord(), c.end);
    }
    EXPECT_FALSE(rich->IsModified());
}

// Enter held on ">" walks the records while the focus stays on it; at the
// last record ">" is disabled and the rest of the key, and Enter pressed
// anew, do nothing; Shift+Tab goes to "<", where Enter moves back.
TEST_F(NavigatorKeysTest, EnterHeldStopsAtTheEnd)
{
    CUiSRecVw* view = Personalities();
    ASSERT_NE(view, nullptr);
    const int count = view->GetRecordCount();
    ASSERT_GE(count, 4);
    ASSERT_TRUE(view->GoToRecord(count - 3));
    win::PumpMessages();
    const HWND next = ::GetDlgItem(view->m_hWnd, static_cast<int>(ID_UI_REC_NEXT));
    ASSERT_TRUE(win::input::Focus(next));
    ASSERT_TRUE(win::input::HoldKey(VK_RETURN, 10));
    EXPECT_EQ(view->GetCurRecord(), count);
    EXPECT_EQ(view->GetRecordCount(), count);
    EXPECT_EQ(::GetFocus(), next);
    ASSERT_TRUE(win::input::PressKey(VK_RETURN));
    EXPECT_EQ(view->GetCurRecord(), count);
    ASSERT_TRUE(win::input::PressKey(VK_TAB, FSHIFT));
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(view->m_hWnd, static_cast<int>(ID_UI_REC_PREV)));
    ASSERT_TRUE(win::input::PressKey(VK_RETURN));
    EXPECT_EQ(view->GetCurRecord(), count - 1);
}

} } // namespace
