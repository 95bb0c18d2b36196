// The record navigator's buttons by keys at the ends of the record set: a
// button that has nothing more to do gives the focus to the move button
// that still moves, so that Space, held or pressed again, never reaches the
// record's text (selected whole, it would be replaced) nor adds a record.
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
// Space or by a click, then Space held: one move, to the end, and the focus
// on the move button back; no record, no name, no text of the form changed.
TEST_F(NavigatorKeysTest, SpaceAtTheEndOfTheRecordsChangesNoText)
{
    CUiSRecVw* view = Personalities();
    ASSERT_NE(view, nullptr);
    const int count = view->GetRecordCount();
    ASSERT_GE(count, 3);
    const auto button = [&](UINT id) { return ::GetDlgItem(view->m_hWnd, static_cast<int>(id)); };
    const struct Case {
        const char* what;
        int from;      // the record shown first
        UINT pressed;  // the button pressed, to the end
        bool click;    // by the mouse (else by Space held on it)
        int end;       // the record it ends on
        UINT focusTo;  // the button the focus goes to
    } cases[] = {
        {"Space held on >", count - 1, ID_UI_REC_NEXT, false, count, ID_UI_REC_PREV},
        {"> clicked, then Space held", count - 1, ID_UI_REC_NEXT, true, count, ID_UI_REC_PREV},
        {"Space held on >|", 2, ID_UI_REC_LAST, false, count, ID_UI_REC_PREV},
        {"Space held on <", 2, ID_UI_REC_PREV, false, 1, ID_UI_REC_NEXT},
        {"< clicked, then Space held", 2, ID_UI_REC_PREV, true, 1, ID_UI_REC_NEXT},
        {"|< clicked, then Space held", count, ID_UI_REC_FIRST, true, 1, ID_UI_REC_NEXT},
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
        if (c.click) {
            ASSERT_TRUE(win::input::Click(pressed));
        } else {
            ASSERT_TRUE(win::input::Focus(pressed));
            ASSERT_TRUE(win::input::HoldKey(VK_SPACE, 12, ' '));
        }
        // One move however long the key was held, to the end.
        EXPECT_EQ(view->GetCurRecord(), c.end);
        EXPECT_FALSE(::IsWindowEnabled(pressed));
        EXPECT_EQ(::GetFocus(), button(c.focusTo));
        const std::string shown = win::GetText(first);
        // Space held where the focus went: that button's one move, nothing typed.
        ASSERT_TRUE(win::input::HoldKey(VK_SPACE, 12, ' '));
        EXPECT_EQ(view->GetCurRecord(), c.end == 1 ? 2 : count - 1);
        EXPECT_EQ(view->GetRecordCount(), count);
        EXPECT_EQ(Names(), names);
        EXPECT_TRUE(::IsWindowEnabled(::GetFocus()));
        EXPECT_EQ(::GetFocus(), button(c.focusTo));
        ASSERT_TRUE(view->GoToRecord(c.end));
        win::PumpMessages();
        EXPECT_EQ(win::GetText(first), shown);
    }
    EXPECT_FALSE(rich->IsModified());
}

// Enter held on ">" walks the records while the focus stays on it; at the
// last record the focus goes to "<", and the rest of the key goes nowhere:
// it does not walk back on "<".
TEST_F(NavigatorKeysTest, EnterHeldStopsAtTheEnd)
{
    CUiSRecVw* view = Personalities();
    ASSERT_NE(view, nullptr);
    const int count = view->GetRecordCount();
    ASSERT_GE(count, 4);
    ASSERT_TRUE(view->GoToRecord(count - 3));
    win::PumpMessages();
    ASSERT_TRUE(win::input::Focus(::GetDlgItem(view->m_hWnd, static_cast<int>(ID_UI_REC_NEXT))));
    ASSERT_TRUE(win::input::HoldKey(VK_RETURN, 10));
    EXPECT_EQ(view->GetCurRecord(), count);
    EXPECT_EQ(view->GetRecordCount(), count);
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(view->m_hWnd, static_cast<int>(ID_UI_REC_PREV)));
    // Pressed anew, Enter acts where the focus is.
    ASSERT_TRUE(win::input::PressKey(VK_RETURN));
    EXPECT_EQ(view->GetCurRecord(), count - 1);
}

} } // namespace
