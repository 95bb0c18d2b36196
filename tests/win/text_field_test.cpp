// The habits an edit and a combo's edit part share beyond moving in their
// text: the undo of the last change, deleting by words, and a paste that
// obeys the field's rules or is refused with a message that says why.
#include "platform/win/input.h"
#include "platform/win/msgbox.h"
#include "platform/win/resources.h"
#include "platform/win/services.h"
#include "platform/win/winuser.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace { namespace TAVIK_TEST_FILE {

// The three controls most tests loop over: a plain edit and the edit parts of two combo styles,
// which must all behave alike.
constexpr int kEdit = 4043, kDropDown = 4008, kSimple = 4016;
// Each of these adds one rule of its own to a field, such as digits only, upper case, a length
// limit or several lines.
constexpr int kNumber = 4050, kUpper = 4051, kLimited = 4052, kMultiLine = 4053, kLimitedCombo = 4054,
              kReadOnly = 4055;

// Builds the dialog every test here runs in. Styles carry most of the rules, but the length limits
// have no style and are set by message in SetUp.
win::DialogTemplate FieldsTemplate()
{
    using namespace win::dlg;
    win::DialogTemplate t;
    t.id = 7310;
    t.caption = "Поля";
    t.cx = 240;
    t.cy = 200;
    t.items = {
        Edit(kEdit, 10, 10, 100, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        Combo(kDropDown, 10, 30, 100, 80, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP),
        Combo(kSimple, 10, 50, 100, 40, CBS_SIMPLE | WS_TABSTOP),
        Edit(kNumber, 120, 10, 100, 12, ES_NUMBER | WS_TABSTOP),
        Edit(kUpper, 120, 30, 100, 12, ES_UPPERCASE | WS_TABSTOP),
        Edit(kLimited, 120, 50, 100, 12, ES_AUTOHSCROLL | WS_TABSTOP),
        Edit(kMultiLine, 120, 70, 100, 40, ES_MULTILINE | ES_WANTRETURN | WS_TABSTOP),
        Combo(kLimitedCombo, 120, 120, 100, 80, CBS_DROPDOWN | WS_TABSTOP),
        Edit(kReadOnly, 120, 140, 100, 12, ES_READONLY | WS_TABSTOP),
    };
    return t;
}

// Reads the selection as start and end, equal when there is only a caret. Both messages write
// through the two pointers, so only the message number depends on the kind of control. The handle
// must belong to a live window, since its record is read without a check.
std::pair<int, int> SelectionOf(HWND control)
{
    DWORD start = 0, end = 0;
    const win::Window* w = win::WindowFromHandle(control);
    SendMessage(control, w->kind == win::Kind::ComboBox ? CB_GETEDITSEL : EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                reinterpret_cast<LPARAM>(&end));
    return {static_cast<int>(start), static_cast<int>(end)};
}

class TextFieldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // controls without checking the dialog.
        dialog = win::CreateDialogWindow(FieldsTemplate(), nullptr, WS_VISIBLE, 0, nullptr);
        ASSERT_TRUE(dialog);
        SendMessage(Item(kLimited), EM_LIMITTEXT, 5, 0);
        SendMessage(Item(kLimitedCombo), CB_LIMITTEXT, 5, 0);
    }
    void TearDown() override
    {
        DestroyWindow(dialog);
        win::PumpMessages();
        // The clipboard is shared by all tests, so its text and its list of characters the code
        // page lacks are both emptied for the next one.
        win::ClipboardText().clear();
        win::ClipboardLacking().clear();
    }
    HWND Item(int id) const { return GetDlgItem(dialog, id); }
    // The control's text set, the focus in it, the caret at the start.
    HWND Start(int id, const char* text)
    {
        const HWND control = Item(id);
        // Setting the text also empties the undo, so each case starts with no history from the one
        // before.
        SetWindowText(control, text);
        EXPECT_TRUE(win::input::Focus(control));
        // The caret is put at 0 explicitly, because the expected positions in the tests are
        // counted from there.
        if (win::WindowFromHandle(control)->kind == win::Kind::ComboBox)
            SendMessage(control, CB_SETEDITSEL, 0, MAKELPARAM(0, 0));
        else
            SendMessage(control, EM_SETSEL, 0, 0);
        return control;
    }
    HWND dialog = nullptr;
};

// A step: a key (with its modifiers) or characters typed (Ctrl+Z is 0x1A,
// Ctrl+BackSpace 0x7F, as the keyboard types them).
struct Step {
    // Used only when `typed` is null; otherwise the key and its modifiers are ignored.
    UINT key;
    BYTE modifiers;
    const char* typed;
};
Step Key(UINT k, BYTE m = 0) { return Step{k, m, nullptr}; }
Step Typed(const char* text) { return Step{0, 0, text}; }

// Plays the steps in order. A step with text goes through typing and one without goes through a
// key press, which is why Ctrl+BackSpace is written as a character but Ctrl+Delete as a key with a
// modifier.
void RunSteps(HWND control, const std::vector<Step>& steps)
{
    for (const Step& step : steps) {
        if (step.typed)
            win::input::Type(control, step.typed);
        else
            win::input::PressKey(step.key, step.modifiers);
    }
}

TEST_F(TextFieldTest, CtrlZUndoesTheLastChangeAndASecondPutsItBack)
{
    struct Case {
        const char* name;
        const char* text;
        std::vector<Step> steps;
        const char* expected;
        std::pair<int, int> selection;
    };
    // Positions count characters: "один " takes 5, so the word undone in "один два" is selected as
    // 5 to 8. Undo selects what it puts back, while undoing an insertion leaves just a caret. In
    // the case with a move, "02" becomes "023", then Home and "1" make "1023"; one undo takes back
    // only the "1" and leaves the caret at 0. In the paste case "0235" grows to "02350235", and
    // undo returns to "0235" with the caret at 4.
    const Case cases[] = {
        {"Ctrl+A, typing, Ctrl+Z: the old text, selected", "403.000000", {Typed("\x01"), Typed("123"), Typed("\x1A")},
         "403.000000", {0, 10}},
        {"Ctrl+Z twice: the change again", "403.000000", {Typed("\x01"), Typed("123"), Typed("\x1A\x1A")}, "123", {3, 3}},
        {"characters typed one after another are one change", "02", {Key(VK_END), Typed("345"), Typed("\x1A")}, "02",
         {2, 2}},
        {"typing after a move of the caret is a change of its own", "02", {Key(VK_END), Typed("3"), Key(VK_HOME),
                                                                            Typed("1"), Typed("\x1A")},
         "023", {0, 0}},
        {"a BackSpace is undone, what it took selected", "023", {Key(VK_END), Typed("\b"), Typed("\x1A")}, "023",
         {2, 3}},
        {"a word deleted is undone", "один два", {Key(VK_END), Typed("\x7F"), Typed("\x1A")}, "один два", {5, 8}},
        {"a cut is undone", "0235", {Key(VK_END, FSHIFT), Typed("\x18"), Typed("\x1A")}, "0235", {0, 4}},
        {"a paste is undone", "0235", {Key(VK_END, FSHIFT), Typed("\x03"), Key(VK_END), Typed("\x16"), Typed("\x1A")},
         "0235", {4, 4}},
        {"a text just set has nothing to undo", "023", {Typed("\x1A")}, "023", {0, 0}},
    };
    for (const Case& c : cases) {
        // The same steps must give the same text and selection in all three controls, so the
        // expected values are written once.
        for (int id : {kEdit, kDropDown, kSimple}) {
            const HWND control = Start(id, c.text);
            RunSteps(control, c.steps);
            EXPECT_EQ(win::GetText(control), c.expected) << c.name << ", control " << id;
            EXPECT_EQ(SelectionOf(control), c.selection) << c.name << ", control " << id;
        }
    }
}

TEST_F(TextFieldTest, AnEditAnswersTheUndoMessages)
{
    const HWND edit = Start(kEdit, "403.000000");
    // EM_UNDO also answers FALSE when there is nothing to undo, so a caller can tell a refusal
    // from a change.
    EXPECT_EQ(SendMessage(edit, EM_CANUNDO, 0, 0), FALSE);
    EXPECT_EQ(SendMessage(edit, EM_UNDO, 0, 0), FALSE);
    // The literal is split because a hex escape takes every hex digit that follows; joined, the
    // digits of "123" would become part of the escape.
    win::input::Type(edit, "\x01" "123");
    EXPECT_EQ(SendMessage(edit, EM_CANUNDO, 0, 0), TRUE);
    EXPECT_EQ(SendMessage(edit, EM_UNDO, 0, 0), TRUE);
    EXPECT_EQ(win::GetText(edit), "403.000000");
    // Undo restores the text but not the unmodified state: the field still counts as changed.
    EXPECT_EQ(SendMessage(edit, EM_GETMODIFY, 0, 0), TRUE);
    // Undo is itself a change that can be undone, so the second one brings "123" back.
    EXPECT_EQ(SendMessage(edit, EM_UNDO, 0, 0), TRUE);
    EXPECT_EQ(win::GetText(edit), "123");
    SendMessage(edit, EM_EMPTYUNDOBUFFER, 0, 0);
    EXPECT_EQ(SendMessage(edit, EM_CANUNDO, 0, 0), FALSE);
    // Gives the field something to undo again, so that the FALSE after the next line comes from
    // setting the text and not from the emptied buffer.
    win::input::Type(edit, "4");
    SetWindowText(edit, "5");
    EXPECT_EQ(SendMessage(edit, EM_CANUNDO, 0, 0), FALSE); // a text set empties the undo
    // A password keeps no copy of what it was.
    SendMessage(edit, EM_SETPASSWORDCHAR, '*', 0);
    win::input::Type(edit, "6");
    EXPECT_EQ(SendMessage(edit, EM_CANUNDO, 0, 0), FALSE);
    // With no undo kept, Ctrl+Z changes nothing and must not enter a character either.
    win::input::Type(edit, "\x1A");
    EXPECT_EQ(win::GetText(edit), "65"); // typed at the caret, which the text set put at its start
}

TEST_F(TextFieldTest, CtrlBackSpaceAndCtrlDeleteDeleteByTheWordsCtrlArrowsMoveBy)
{
    struct Case {
        const char* name;
        std::vector<Step> steps;
        const char* expected;
        std::pair<int, int> selection;
    };
    // Words in "один два три" start at 0, 5 and 9. Ctrl+Right and two Rights put the caret at 7,
    // so Ctrl+BackSpace removes 5 to 7 and leaves "один а три". Ctrl+Delete at 1 removes up to the
    // next word start, 1 to 5, joining the first letter to the second word as "одва три". A
    // selection takes the place of the word: with only 11 to 12 selected, one character goes.
    const Case cases[] = {
        {"Ctrl+BackSpace at the end: the last word", {Key(VK_END), Typed("\x7F")}, "один два ", {9, 9}},
        {"Ctrl+BackSpace in a word: its start", {Key(VK_RIGHT, FCONTROL), Key(VK_RIGHT), Key(VK_RIGHT), Typed("\x7F")},
         "один а три", {5, 5}},
        {"Ctrl+BackSpace after spaces: them and the word", {Key(VK_RIGHT, FCONTROL), Typed("\x7F")}, "два три", {0, 0}},
        {"Ctrl+BackSpace with a selection: only it", {Key(VK_END), Key(VK_LEFT, FSHIFT), Typed("\x7F")}, "один два тр",
         {11, 11}},
        {"Ctrl+BackSpace at the start: nothing", {Typed("\x7F")}, "один два три", {0, 0}},
        {"Ctrl+Delete: up to the next word", {Key(VK_RIGHT, FCONTROL), Key(VK_DELETE, FCONTROL)}, "один три", {5, 5}},
        {"Ctrl+Delete in a word: its rest and the spaces", {Key(VK_RIGHT), Key(VK_DELETE, FCONTROL)}, "одва три", {1, 1}},
        {"Ctrl+Delete at the end: nothing", {Key(VK_END), Key(VK_DELETE, FCONTROL)}, "один два три", {12, 12}},
    };
    for (const Case& c : cases) {
        for (int id : {kEdit, kDropDown, kSimple}) {
            // The text is set afresh for every case and control, since the steps before it may
            // have changed it.
            const HWND control = Start(id, "один два три");
            RunSteps(control, c.steps);
            EXPECT_EQ(win::GetText(control), c.expected) << c.name << ", control " << id;
            EXPECT_EQ(SelectionOf(control), c.selection) << c.name << ", control " << id;
        }
    }
}

TEST_F(TextFieldTest, ASingleLineFieldTypesNoControlCharacter)
{
    for (int id : {kEdit, kDropDown, kSimple}) {
        const HWND control = Start(id, "ab");
        // Tab, return, line feed and Escape are all dropped, leaving the text as it was.
        win::input::Type(control, "\t\r\n\x1b");
        EXPECT_EQ(win::GetText(control), "ab") << id;
    }
    const HWND multi = Start(kMultiLine, "ab");
    // The multi-line edit takes both: the tab stays a tab, the return is stored as a single "\n",
    // and they land before "ab" because the caret starts at 0.
    win::input::Type(multi, "\t\r");
    EXPECT_EQ(win::GetText(multi), "\t\nab");
}

// What a paste puts in each kind of field, or the message that refuses it;
// a refused paste leaves the text as it was.
TEST_F(TextFieldTest, APasteObeysTheFieldsRulesOrIsRefusedWithAMessage)
{
    struct Case {
        const char* name;
        int control;
        const char* text;      // the text before, all of it selected unless `atEnd`
        bool atEnd;
        const char* clipboard; // cp1251
        const char* lacking;   // the clipboard's characters cp1251 lacks (UTF-8)
        const char* expected;
        const char* message;   // part of the message shown (null: none)
    };
    // A paste is taken whole or not at all: "123" plus "456" would make 6 characters against a
    // limit of 5, so nothing is added, not even the part that fits. The limit is measured on the
    // result, so five characters over five selected ones pass. A lacking character refuses the
    // paste even though the "5" beside it is acceptable. One line end after the text is dropped in
    // a single-line edit, but a second line is refused. The read-only edit ignores the paste
    // without a message.
    const Case cases[] = {
        {"a Unicode minus in an edit", kEdit, "1", false, "5", "\xE2\x88\x92", "1", "U+2212"},
        {"a Unicode minus in a drop-down combo", kDropDown, "1", false, "5", "\xE2\x88\x92", "1", "U+2212"},
        {"a Unicode minus in a simple combo", kSimple, "1", false, "5", "\xE2\x88\x92", "1", "U+2212"},
        {"a Unicode minus in a number field", kNumber, "1", false, "5", "\xE2\x88\x92", "1", "U+2212"},
        {"digits in a number field", kNumber, "12", true, "34", "", "1234", nullptr},
        {"a letter in a number field", kNumber, "12", true, "3a", "", "12", "только цифры"},
        {"a minus in a number field", kNumber, "12", false, "-5", "", "12", "только цифры"},
        {"small letters in an upper-case field", kUpper, "", false, "abв ё", "", "ABВ Ё", nullptr},
        {"what fits the limit", kLimited, "123", true, "45", "", "12345", nullptr},
        {"more than the limit", kLimited, "123", true, "456", "", "123", "не более 5"},
        {"over a selection, within the limit", kLimited, "12345", false, "67890", "", "67890", nullptr},
        {"more than a combo's limit", kLimitedCombo, "123", true, "456", "", "123", "не более 5"},
        {"a line with its end", kEdit, "", false, "460.0125\r\n", "", "460.0125", nullptr},
        {"two lines in a single-line edit", kEdit, "1", false, "460\r\n403", "", "1", "одна строка"},
        {"two lines in a combo", kDropDown, "1", false, "460\n403", "", "1", "одна строка"},
        {"two lines in a multi-line edit", kMultiLine, "", false, "460\r\n403", "", "460\n403", nullptr},
        {"DEL in a single-line edit", kEdit, "1", false, "4\x7F", "", "1", "код 127"},
        {"a tab in a single-line combo", kSimple, "1", false, "4\t5", "", "1", "код 9"},
        {"a read-only edit", kReadOnly, "1", false, "5", "", "1", nullptr},
    };
    for (const Case& c : cases) {
        // Created anew for each case, so the count below covers only this paste.
        win::ScopedRecordingMessageBoxes boxes;
        const HWND control = Start(c.control, c.text);
        // Ctrl+A selects the old text so that the paste replaces it; with `atEnd` nothing is
        // typed, and End then puts the caret behind the text.
        win::input::Type(control, c.atEnd ? "" : "\x01");
        if (c.atEnd) win::input::PressKey(VK_END);
        // Both halves are set for every case; a lacking character left from an earlier one would
        // refuse the next paste.
        win::ClipboardText() = c.clipboard;
        win::ClipboardLacking() = c.lacking;
        win::input::Type(control, "\x16");
        EXPECT_EQ(win::GetText(control), c.expected) << c.name;
        if (c.message) {
            // Exactly one message, and the check must stop the test here because the next line
            // reads the first entry.
            ASSERT_EQ(boxes.shown.size(), 1u) << c.name;
            EXPECT_NE(boxes.shown[0].text.find(c.message), std::string::npos) << c.name << ": " << boxes.shown[0].text;
        } else {
            EXPECT_TRUE(boxes.shown.empty()) << c.name;
        }
    }
}

// A character typed that cp1251 lacks is refused where it is typed, named.
TEST_F(TextFieldTest, ATypedCharacterTheCodePageLacksIsRefusedByName)
{
    for (int id : {kEdit, kDropDown}) {
        win::ScopedRecordingMessageBoxes boxes;
        const HWND control = Start(id, "5");
        // The call answers true although the text stays "5": the result does not mean that the
        // character was entered.
        EXPECT_TRUE(win::input::TypeLacking(control, "\xE2\x88\x92"));
        EXPECT_EQ(win::GetText(control), "5");
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_NE(boxes.shown[0].text.find("U+2212"), std::string::npos) << boxes.shown[0].text;
    }
    // These recorders outlive the loop's own, which are gone by now, so they see only the
    // read-only field. There the character is turned down with a single beep and no message,
    // because no other character could be typed in its place.
    win::ScopedRecordingMessageBoxes boxes;
    win::ScopedRecordingBeeps beeps;
    Start(kReadOnly, "5");
    win::input::TypeLacking(Item(kReadOnly), "\xF0\x9F\x98\x80");
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(beeps.beeps.size(), 1u);
}

}} // namespace ::TAVIK_TEST_FILE
