// What a field cannot hold is refused with a message that says why, never
// dropped without a word: a character cp1251 lacks typed into a table
// cell's editor, and every paste a form's field refuses.
#include "tests/app/app_fixture.h"

#include "conventional/cnvper_db.h"
#include "conventional/cnvper_windows.h"
#include "platform/win/input.h"
#include "platform/win/window.h"

namespace { namespace TAVIK_TEST_FILE {

using namespace apptest;

constexpr int kNameColumn = 0;  // 0-based: the personality's name
constexpr UINT kNameEdit = 4001;
constexpr UINT kFrequencyEdit = 4003;

using RefusedInputTest = RichCodeplugShellTest;

// «A−5→B» typed into record 5's name in the table: each character cp1251
// lacks is refused with the message an edit shows for it, the editor open
// with what was typed around it; Enter keeps «A5B», said, not silently.
TEST_F(RefusedInputTest, ACharacterCp1251LacksTypedIntoACellIsRefusedWithAMessage)
{
    ASSERT_NE(RecordView(ID_FUNC_CNVPER), nullptr);
    CUiMChWnd* frame = Window(ID_FUNC_CNVPER);
    app->OnIdle(0);
    ASSERT_TRUE(win::input::ClickToolButton(frame->GetViewBar()->m_hWnd, ID_UI_VIEW_TABLE));
    const HWND grid = FindDescendant(frame->m_hWnd, win::Kind::Grid);
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(win::input::BeginGridEdit(grid, 4, kNameColumn));
    ASSERT_TRUE(win::input::TypeInGridEditor(grid, "")); // the name's text selected and typed over
    const struct {
        const char* typed; // UTF-8: what the keyboard gives
        const char* held;  // the editor's text then
    } keys[] = {{"A", "A"}, {u8"\u2212", "A"}, {"5", "A5"}, {u8"\u2192", "A5"}, {"B", "A5B"}};
    std::size_t shown = boxes->shown.size();
    for (const auto& k : keys) {
        SCOPED_TRACE(k.typed);
        const std::string typed = k.typed;
        const bool lacking = static_cast<unsigned char>(typed[0]) >= 0x80;
        if (lacking)
            ASSERT_TRUE(win::input::TypeLacking(grid, typed));
        else
            ASSERT_TRUE(win::input::TypeInGridEditor(grid, win::WindowFromHandle(grid)->grid.editText + typed));
        EXPECT_TRUE(win::GridIsEditing(grid));
        EXPECT_EQ(win::WindowFromHandle(grid)->grid.editText, k.held);
        EXPECT_EQ(::GetFocus(), grid);
        if (lacking) {
            ASSERT_EQ(boxes->shown.size(), ++shown);
            EXPECT_EQ(boxes->shown.back().text, win::LackingCharacterMessage(typed, false));
            EXPECT_EQ(boxes->shown.back().type & MB_ICONEXCLAMATION, static_cast<unsigned>(MB_ICONEXCLAMATION));
        }
        EXPECT_EQ(boxes->shown.size(), shown);
    }
    ASSERT_TRUE(win::input::EnterGridEdit(grid));
    EXPECT_EQ(win::GridGetCellText(grid, 4, kNameColumn), "A5B");
    EXPECT_EQ(boxes->shown.size(), shown);
}

// Each paste a field of the personality form refuses leaves its text as it
// was and shows one message that says why.
TEST_F(RefusedInputTest, EveryRefusedPasteSaysWhy)
{
    CUiSRecVw* view = RecordView(ID_FUNC_CNVPER);
    ASSERT_NE(view, nullptr);
    const HWND name = FindDescendant(view->m_hWnd, win::Kind::Edit, kNameEdit);
    const HWND frequency = FindDescendant(view->m_hWnd, win::Kind::Edit, kFrequencyEdit);
    ASSERT_NE(name, nullptr);
    ASSERT_NE(frequency, nullptr);
    const struct Case {
        const char* what;
        HWND field;
        const char* clipboard;
        const char* lacking; // UTF-8 characters of the screen's clipboard cp1251 lacks
        const char* why;     // in the message
    } cases[] = {
        {"20 characters into the name", name, "ABCDEFGHIJKLMNOPQRST", "", "помещается не более"},
        {"a control character in the name", name, "ab\x7f" "cd", "", "управляющий символ (код 127)"},
        {"two lines into the name", name, "AB\r\nCD", "", "одна строка"},
        {"a character cp1251 lacks in the name", name, "A5", u8"\u2212", "U+2212"},
        {"letters into the frequency", frequency, "12abc", "", "«a». Введите десятичное число"},
        {"a second point in the frequency", frequency, "1.2.3", "", "«.». Введите десятичное число"},
        {"a sign into the frequency", frequency, "-5", "", "«-»"},
        {"too many decimals in the frequency", frequency, "1.12345678", "", "«7»"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string before = win::GetText(c.field);
        ASSERT_TRUE(win::input::Focus(c.field));
        ::SendMessage(c.field, EM_SETSEL, 0, -1);
        win::ClipboardText() = c.clipboard;
        win::ClipboardLacking() = c.lacking;
        const std::size_t shown = boxes->shown.size();
        ASSERT_TRUE(win::input::Type(c.field, "\x16")); // Ctrl+V
        EXPECT_EQ(win::GetText(c.field), before);
        ASSERT_EQ(boxes->shown.size(), shown + 1);
        const std::string& said = boxes->shown.back().text;
        EXPECT_NE(said.find(c.why), std::string::npos) << said;
        EXPECT_NE(said.find("Текст не вставлен"), std::string::npos) << said;
    }
    // What fits goes in, and says nothing.
    win::ClipboardText() = "ABC";
    win::ClipboardLacking().clear();
    const std::size_t shown = boxes->shown.size();
    ASSERT_TRUE(win::input::Focus(name));
    ::SendMessage(name, EM_SETSEL, 0, -1);
    ASSERT_TRUE(win::input::Type(name, "\x16"));
    EXPECT_EQ(win::GetText(name), "ABC");
    EXPECT_EQ(boxes->shown.size(), shown);
}

} } // namespace
