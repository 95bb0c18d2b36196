// Edit masks and the masked edit.
#include "platform/mfc/mfc.h"
#include "platform/ui/ui_mask.h"
#include "platform/win/input.h"
#include "platform/win/services.h"
#include "platform/win/window.h"

#include <gtest/gtest.h>

namespace { namespace TAVIK_TEST_FILE {

TEST(Masks, CharactersLetThrough)
{
    // text is what the edit holds before the key, ch is the key, and passes says whether AddChar
    // should return nonzero.
    struct Case {
        const char* name;
        CUiEditMask* mask;
        const char* text;
        UINT ch;
        bool passes;
    };
    CUiMaskNum num;
    // The first argument is the number of decimals. The second allows a minus and is on when left
    // out: dec takes '-' into an empty field, unsignedDec refuses it.
    CUiMaskDecimal dec(1);
    CUiMaskDecimal unsignedDec(2, false);
    CUiMaskHex hex;
    CUiMaskHex hex2(2);
    const Case cases[] = {
        {"num digit", &num, "", '7', true},
        {"num letter", &num, "", 'a', false},
        {"num backspace", &num, "1", 8, true},
        {"num minus", &num, "", '-', false},
        {"dec point", &dec, "12", '.', true},
        {"dec second point", &dec, "1.2", '.', false},
        {"dec comma", &dec, "12", ',', false},
        {"dec one decimal only", &dec, "1.2", '3', false},
        {"dec minus first", &dec, "", '-', true},
        {"dec minus later", &dec, "1", '-', false},
        {"unsigned minus", &unsignedDec, "", '-', false},
        {"unsigned two decimals", &unsignedDec, "1.2", '5', true},
        {"hex lower", &hex, "", 'c', true},
        {"hex upper F", &hex, "", 'F', true},
        {"hex G", &hex, "", 'G', false},
        {"hex2 full", &hex2, "AB", '1', false},
        {"hex2 full backspace", &hex2, "AB", 8, true},
    };
    // With no window passed, the answer has to come from the mask and the text: after "1.2" the
    // mask with one decimal refuses '3', the one with two takes '5'. Backspace (8) must pass even
    // when hex2 is full, or its text could not be shortened.
    for (const Case& c : cases) EXPECT_EQ(c.mask->AddChar(c.ch, c.text, nullptr) != 0, c.passes) << c.name;
}

// Accepted characters raise the count and refused ones do not: '1' and '2' make 2, and the 'x'
// leaves it at 2.
TEST(Masks, CountingNeverGoesBelowZero)
{
    CUiMaskNum num;
    num.AddChar('1', "", nullptr);
    num.AddChar('2', "1", nullptr);
    num.AddChar('x', "12", nullptr);
    EXPECT_EQ(num.GetCharCount(), 2);
    // Four backspaces meet a count of two, so a plain subtraction would end at -2 instead of
    // stopping at 0.
    for (int i = 0; i < 4; ++i) num.AddChar(8, "", nullptr);
    EXPECT_EQ(num.GetCharCount(), 0);
    EXPECT_EQ(CUiEditMask().GetFormatStr(), "%s");
    EXPECT_EQ(CUiMaskHex().GetFormatStr(), "%x");
    // The number of decimals becomes the precision of the format, so 3 gives "%.3f".
    EXPECT_EQ(CUiMaskDecimal(3).GetFormatStr(), "%.3f");
}

// A character typed over a selection is judged by the text it leaves: the
// mask keeps refusing every result it would refuse when typed at the end.
TEST(Masks, CharactersTypedOverASelection)
{
    // selStart and selEnd are character positions in text. Equal values are a bare caret, a
    // reversed pair means the same selection, and an end past the text counts as its end: '7' over
    // 2 to 99 of "1.5" makes "1.7".
    struct Case {
        const char* name;
        CUiEditMask* mask;
        const char* text;
        int selStart, selEnd;
        UINT ch;
        bool passes;
    };
    CUiMaskDecimal freq(6, false);
    CUiMaskDecimal dec(1);
    CUiMaskHex hex2(2);
    CUiMaskNum num;
    // The verdict follows the resulting text. '1' at 5 in "403.000000" would make "403.0100000",
    // seven decimals, and is refused; '5' over 9 to 10 makes "403.000005" and passes. A point at 1
    // in "403000000" would leave eight decimals, while one over 3 to 10 leaves just "403.".
    const Case cases[] = {
        {"frequency selected whole", &freq, "403.000000", 0, 10, '4', true},
        {"frequency selected backwards", &freq, "403.000000", 10, 0, '4', true},
        {"whole megahertz replaced", &freq, "403.000000", 0, 3, '1', true},
        {"digit before the point", &freq, "403.000000", 0, 0, '1', true},
        {"seventh decimal at the end", &freq, "403.000000", 10, 10, '1', false},
        {"seventh decimal inside", &freq, "403.000000", 5, 5, '1', false},
        {"decimal over a decimal", &freq, "403.000000", 9, 10, '5', true},
        {"point over the point", &freq, "403.000000", 3, 4, '.', true},
        {"second point", &freq, "403.000000", 1, 1, '.', false},
        {"point leaving too many decimals", &freq, "403000000", 1, 1, '.', false},
        {"point over the decimals", &freq, "403.000000", 3, 10, '.', true},
        {"unsigned minus over all", &freq, "403.000000", 0, 10, '-', false},
        {"minus before the number", &dec, "12", 0, 0, '-', true},
        {"minus inside", &dec, "12", 1, 1, '-', false},
        {"second minus", &dec, "-12", 0, 0, '-', false},
        {"minus over the minus", &dec, "-12", 0, 1, '-', true},
        {"digit before the minus", &dec, "-5", 0, 0, '3', false},
        {"letter over all", &dec, "1.5", 0, 3, 'a', false},
        {"selection past the end", &dec, "1.5", 2, 99, '7', true},
        {"hex full, selected", &hex2, "AB", 0, 2, '1', true},
        {"hex full, one selected", &hex2, "AB", 1, 2, 'C', true},
        {"hex full, caret", &hex2, "AB", 2, 2, '1', false},
        {"num over a selection", &num, "42", 0, 2, '7', true},
        {"num letter over a selection", &num, "42", 0, 2, 'x', false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.mask->AddCharAt(c.ch, c.text, c.selStart, c.selEnd, nullptr) != 0, c.passes) << c.name;
}

// A mask that records what it was asked.
class Recorder : public CUiEditMask {
public:
    // Refuses only 'x', so a test can mix taken and refused characters in one typed string.
    int AddChar(UINT ch, const CString& text, CWnd* wnd) override
    {
        texts.push_back(text.str());
        window = wnd;
        return ch == 'x' ? 0 : 1;
    }
    std::vector<std::string> texts;
    // The window handed over with the latest character; the test expects the edit itself here.
    CWnd* window = nullptr;
};

// Follows typed keys from the window through the subclassed CUiEdit to its mask, first with no
// mask, then with the recorder, then with a real number mask.
TEST(MaskedEdit, TypedCharactersGoThroughTheMask)
{
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, WC_GENERIC, "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
    // For a child window the menu argument carries the control id, here 11, by which FromDlgItem
    // finds the edit below.
    HWND editWnd = ::CreateWindowEx(0, WC_EDIT, "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0, 100, 20, host.m_hWnd,
                                    reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(11)), nullptr, nullptr);
    auto* edit = new CUiEdit;
    ASSERT_TRUE(edit->SubclassWindow(editWnd));
    EXPECT_EQ(CUiEdit::FromDlgItem(&host, 11), edit);

    win::input::Type(editWnd, "a1");
    EXPECT_EQ(win::GetText(editWnd), "a1"); // no mask: everything

    auto* mask = new Recorder;
    edit->SetMask(mask);
    win::input::Type(editWnd, "bxc");
    EXPECT_EQ(win::GetText(editWnd), "a1bc");
    // The mask sees the text as it stands before each key. The refused 'x' never enters it, so 'c'
    // is asked about with the same "a1b" as 'x' was.
    EXPECT_EQ(mask->texts, (std::vector<std::string>{"a1", "a1b", "a1b"}));
    EXPECT_EQ(mask->window, edit);

    // Positions 1 to 3 of "a1bc" are "1b". Without them "ac" is left, and the typed 'd' lands
    // between: "adc".
    SendMessage(editWnd, EM_SETSEL, 1, 3);
    win::input::Type(editWnd, "d");
    EXPECT_EQ(mask->texts.back(), "ac"); // the text the selection leaves
    SendMessage(editWnd, EM_SETSEL, 3, 3);
    win::input::Type(editWnd, "\b");
    EXPECT_EQ(mask->texts.back(), "ad"); // and a backspace on the caret
    EXPECT_EQ(win::GetText(editWnd), "ad");

    // From here on the recorder pointer must not be used, which is why its texts are checked
    // before this call.
    edit->SetMask(new CUiMaskNum); // the old mask is deleted (the sanitizer would tell)
    win::input::ReplaceText(editWnd, "4q2");
    EXPECT_EQ(win::GetText(editWnd), "42");
    // The C++ object is detached before it is deleted, since the window itself lives on until the
    // host is destroyed.
    edit->UnsubclassWindow();
    delete edit;
    host.DestroyWindow();
}

// A frequency field: typing over the selected value replaces it; a paste is
// judged as the text it would make and refused whole; select all, copy and
// cut are not the mask's business.
TEST(MaskedEdit, TypingAndPastingOverTheSelection)
{
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, WC_GENERIC, "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
    HWND editWnd = ::CreateWindowEx(0, WC_EDIT, "403.000000", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0, 100, 20,
                                    host.m_hWnd, reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(12)), nullptr,
                                    nullptr);
    auto* edit = new CUiEdit;
    ASSERT_TRUE(edit->SubclassWindow(editWnd));
    edit->SetMask(new CUiMaskDecimal(6, false));
    win::ScopedRecordingBeeps beeps;

    // The old value already has its six decimals, so this works only if the first digit is judged
    // as replacing the selection and not as added at the end.
    win::input::ReplaceText(editWnd, "451.125");
    EXPECT_EQ(win::GetText(editWnd), "451.125");
    // Three zeros fill "451.125" up to six decimals; the fourth zero and the 'x' are then refused.
    win::input::Type(editWnd, "0000x"); // the caret is at the end: six decimals, then refusals
    EXPECT_EQ(win::GetText(editWnd), "451.125000");

    // after is the whole text expected once the paste is done or refused. A selEnd of -1 selects
    // to the end of the text.
    struct Paste {
        const char* name;
        const char* clipboard;
        int selStart, selEnd;
        const char* after;
    };
    // The rows build on each other, so their order matters: "403.5" becomes "146.5" by the second
    // row, three refusals leave it alone, and the last row makes "146.525". "14a" is refused as a
    // whole although "14" alone would fit.
    const Paste pastes[] = {
        {"a frequency over all", "403.5", 0, -1, "403.5"},
        {"megahertz over megahertz", "146", 0, 3, "146.5"},
        {"a second point", "1.2", 5, 5, "146.5"},
        {"too many decimals", "1234567", 5, 5, "146.5"},
        {"a letter", "14a", 0, -1, "146.5"},
        {"decimals at the end", "25", 5, 5, "146.525"},
    };
    for (const Paste& p : pastes) {
        win::ClipboardText() = p.clipboard;
        SendMessage(editWnd, EM_SETSEL, static_cast<WPARAM>(p.selStart), p.selEnd);
        // Character 0x16 is what Ctrl+V sends to an edit.
        win::input::Type(editWnd, "\x16");
        EXPECT_EQ(win::GetText(editWnd), p.after) << p.name;
    }
    // Ten typed characters are the 7 of "451.125" and 3 zeros; the pastes taken add 5, 3 and 2.
    // Replaced characters are not subtracted, so the count is 20 while the text has 7 characters.
    EXPECT_EQ(edit->GetMask()->GetCharCount(), 10 + 5 + 3 + 2); // typed and pasted characters taken, none refused

    // Taken as a baseline, so that only beeps from the control keys below can make a difference.
    const std::size_t beepsBefore = beeps.beeps.size();
    win::input::Type(editWnd, "\x01\x03"); // select all, copy
    EXPECT_EQ(win::ClipboardText(), "146.525");
    win::input::Type(editWnd, "\x18"); // cut
    EXPECT_EQ(win::GetText(editWnd), "");
    EXPECT_EQ(beeps.beeps.size(), beepsBefore);

    // The clipboard holds a value that the mask would take, so it is the read-only state that
    // keeps the paste out.
    SendMessage(editWnd, EM_SETREADONLY, TRUE, 0);
    win::input::Type(editWnd, "\x16");
    EXPECT_EQ(win::GetText(editWnd), "");
    edit->UnsubclassWindow();
    delete edit;
    host.DestroyWindow();
}

}} // namespace
