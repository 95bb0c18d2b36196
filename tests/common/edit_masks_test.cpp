// The nine edit masks: which typed characters each lets through, with and
// without Russian support, at and past the length limits, and what the user
// hears or reads when a character is refused.
#include "common/edit_masks.h"

#include "identity/model_caps.h"
#include "platform/mfc/mfc.h"
#include "platform/win/input.h"
#include "platform/win/msgbox.h"
#include "platform/win/services.h"
#include "platform/win/window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace { namespace TAVIK_TEST_FILE {

// cp1251 codes the tables use.
constexpr UINT kBs = 8;
// Ctrl+V reaches an edit as a character: V is the 22nd letter of the alphabet, which gives control
// code 22.
constexpr UINT kCtrlV = 22;
constexpr UINT kGrave = '`';
constexpr UINT kZhCapital = 0xC6; // Ж
constexpr UINT kZhSmall = 0xE6;   // ж
// Ё is 168 and ё is 184. Both lie inside 127-191, apart from the other Russian letters, which fill
// 192-255, so a mask has to tell them from the rest of that range.
constexpr UINT kYoCapital = 0xA8; // Ё
constexpr UINT kYoSmall = 0xB8;   // ё
constexpr UINT kDel = 127;
constexpr UINT kSection = 0xA7;   // 167, in 127-191
constexpr UINT kYaSmall = 0xFF;   // я

// What a refused character does besides being refused.
enum class Reaction { None, Beep, CapitalsMessage };

// The reaction defaults to None, so a row that names none also asserts that the refusal, or the
// acceptance, is silent.
struct Case {
    const char* name;
    UINT ch;
    const char* text; // the edit's text before the character
    bool passes;
    Reaction reaction = Reaction::None;
};

class MaskTest : public ::testing::Test {
protected:
    // The starting point of each test: no Russian support, and an ergotype for which the alias
    // length is 14. MainErgo raises that length to 16.
    void SetUp() override { caps_.russianSupport = 0; caps_.ergoType = 1; }

    void Russian(bool on) { caps_.russianSupport = on ? 1 : 0; }
    void MainErgo() { caps_.ergoType = 3; }

    // One mask object goes through all the rows, so whatever state it keeps carries over from row
    // to row. The edit's text does not: each row supplies its own.
    void Check(CUiEditMask& mask, std::initializer_list<Case> cases)
    {
        for (const Case& c : cases) {
            // New recorders for each row, so that a message or beep is credited to the character
            // that caused it.
            win::ScopedRecordingMessageBoxes boxes;
            win::ScopedRecordingBeeps beeps;
            // A nonzero answer lets the character through. No edit is passed, so the mask has only
            // the given text to judge by.
            const int answer = mask.AddChar(c.ch, c.text, nullptr);
            EXPECT_EQ(answer != 0, c.passes) << mask.GetRuntimeClass()->m_lpszClassName << ": " << c.name;
            // If both a message box and a beep were recorded, the message box decides the
            // reaction.
            const Reaction seen = !boxes.shown.empty() ? Reaction::CapitalsMessage
                                  : !beeps.beeps.empty() ? Reaction::Beep
                                                         : Reaction::None;
            EXPECT_EQ(seen, c.reaction) << mask.GetRuntimeClass()->m_lpszClassName << ": " << c.name;
            if (!boxes.shown.empty()) {
                EXPECT_EQ(boxes.shown[0].text, kMaskCapitalsMessage);
                // MB_TYPEMASK keeps only the bits that choose the buttons, so an icon flag in the
                // type does not affect the comparison.
                EXPECT_EQ(boxes.shown[0].type & MB_TYPEMASK, static_cast<unsigned>(MB_OK));
            }
        }
    }

    // Must stay declared before scope_, which is built from it and destroyed first. The masks see
    // later changes to this object, which is why Russian() and MainErgo() work in the middle of a
    // test.
    ModelCaps caps_;
    ScopedCurrentModelCaps scope_{caps_};
};

TEST_F(MaskTest, DtmfDigitsAndDialString)
{
    CMaskDtmfDigits dtmf;
    // Backspace must pass in every mask, or the user could not correct what was typed. The
    // refusals here are silent.
    Check(dtmf, {{"digit", '5', "", true},
                 {"hash", '#', "", true},
                 {"star", '*', "", true},
                 {"backspace", kBs, "1", true},
                 {"P belongs to dial strings", 'P', "", false},
                 {"dash belongs to dial strings", '-', "", false},
                 {"letter", 'A', "", false},
                 {"Cyrillic", kZhCapital, "", false}});
    CMaskDialString dial;
    // Letter case matters: capital P is accepted and small p is not.
    Check(dial, {{"digit", '0', "", true},
                 {"hash", '#', "", true},
                 {"star", '*', "", true},
                 {"dash", '-', "", true},
                 {"capital P", 'P', "", true},
                 {"small p", 'p', "", false},
                 {"comma", ',', "", false},
                 {"backspace", kBs, "", true}});
}

TEST_F(MaskTest, DigitsAndDigitOrDisabled)
{
    CMaskDigits digits;
    Check(digits, {{"digit", '9', "", true}, {"minus", '-', "", false}, {"hex", 'A', "", false}, {"backspace", kBs, "", true}});
    CMaskDigitOrDisabled off;
    // The rows type "Выкл." letter by letter, each with the text typed so far. The cast through
    // unsigned char matters where char is signed: "В" is 0xC2 and must arrive as 194, not as a
    // sign-extended value.
    Check(off, {{"digit", '3', "", true},
                {"В", static_cast<UINT>(static_cast<unsigned char>("В"[0])), "", true},
                {"ы", static_cast<UINT>(static_cast<unsigned char>("ы"[0])), "В", true},
                {"к", static_cast<UINT>(static_cast<unsigned char>("к"[0])), "Вы", true},
                {"л", static_cast<UINT>(static_cast<unsigned char>("л"[0])), "Вык", true},
                {"full stop", '.', "Выкл", true},
                {"another Cyrillic letter", static_cast<UINT>(static_cast<unsigned char>("а"[0])), "", false},
                {"Latin B", 'B', "", false},
                {"comma", ',', "", false},
                {"backspace", kBs, "1", true}});
}

TEST_F(MaskTest, HexWithoutFBeepsOnEveryRefusal)
{
    CMaskHexNoF hex;
    // Unlike the digit masks, this one beeps at a refusal, whether the character is F or not a hex
    // digit at all.
    Check(hex, {{"digit", '7', "", true},
                {"capital E", 'E', "", true},
                {"small a", 'a', "", true},
                {"capital F", 'F', "", false, Reaction::Beep},
                {"small f", 'f', "", false, Reaction::Beep},
                {"G", 'G', "", false, Reaction::Beep},
                {"backspace", kBs, "A", true}});
    // A refused F leaves the count as it was.
    CMaskHexNoF counted;
    win::ScopedRecordingBeeps beeps;
    // The 1 is counted and the F is not, which leaves 1.
    counted.AddChar('1', "", nullptr);
    counted.AddChar('F', "1", nullptr);
    EXPECT_EQ(counted.GetCharCount(), 1);
}

TEST_F(MaskTest, AliasWithoutRussian)
{
    Russian(false);
    CMaskAlias alias;
    // Without Russian support Cyrillic letters from 192 up pass in either case, but Ё, at 168, is
    // refused silently along with the rest of 127-191. Ctrl+V is refused with a beep here, where
    // there is no edit; the last test pastes into a real one.
    Check(alias, {{"letter", 'A', "", true},
                  {"grave accent", kGrave, "", true},
                  {"tilde", '~', "", true},
                  {"space", ' ', "", true},
                  {"delete code", kDel, "", false},
                  {"code in 127-191", kSection, "", false},
                  {"Ё", kYoCapital, "", false},
                  {"Cyrillic capital", kZhCapital, "", true},
                  {"Cyrillic small", kZhSmall, "", true},
                  {"Ctrl+V", kCtrlV, "", false, Reaction::Beep},
                  {"backspace", kBs, "", true}});
}

TEST_F(MaskTest, AliasWithRussianTakesCapitalsOnly)
{
    Russian(true);
    CMaskAlias alias;
    // Ё and ё draw the capitals message, while 167 from the same range is refused silently. The
    // test for these two letters therefore has to take precedence over the one for 127-191.
    Check(alias, {{"Ж", kZhCapital, "", true},
                  {"ж", kZhSmall, "", false, Reaction::CapitalsMessage},
                  {"я", kYaSmall, "", false, Reaction::CapitalsMessage},
                  {"Ё", kYoCapital, "", false, Reaction::CapitalsMessage},
                  {"ё", kYoSmall, "", false, Reaction::CapitalsMessage},
                  {"code in 127-191", kSection, "", false},
                  {"Latin", 'z', "", true},
                  {"Ctrl+V", kCtrlV, "", false, Reaction::Beep}});
}

TEST_F(MaskTest, AliasLengthFollowsTheErgotype)
{
    CMaskAlias alias;
    const std::string fourteen(14, 'A');
    const std::string fifteen(15, 'A');
    const std::string sixteen(16, 'A');
    // With the limit at 14, a text of 13 takes one more character, while texts of 14 and 15 take
    // none. Backspace is exempt, or a full alias could not be shortened.
    Check(alias, {{"at 14 of 14", 'B', fourteen.c_str(), false},
                  {"over the limit", 'B', fifteen.c_str(), false},
                  {"backspace at the limit", kBs, fourteen.c_str(), true},
                  {"13 of 14", 'B', "AAAAAAAAAAAAA", true}});
    // The mask object is the same as before, so the limit has to be looked up for each character,
    // not fixed when the mask is made.
    MainErgo();
    Check(alias, {{"at 14 of 16", 'B', fourteen.c_str(), true},
                  {"at 16 of 16", 'B', sixteen.c_str(), false},
                  {"backspace at 16", kBs, sixteen.c_str(), true}});
}

TEST_F(MaskTest, AsciiSixteenAndFourteen)
{
    Russian(false);
    CMaskAscii16 a16;
    // Differs from the alias mask in two ways shown here: the grave accent is refused, and Ctrl+V
    // passes without a beep.
    Check(a16, {{"letter", 'Q', "", true},
                {"grave accent", kGrave, "", false},
                {"underscore", '_', "", true},
                {"delete code", kDel, "", false},
                {"code in 127-191", kSection, "", false},
                {"Cyrillic small without Russian", kZhSmall, "", true},
                {"Ctrl+V", kCtrlV, "", true},
                {"backspace", kBs, "", true}});
    // Ctrl+V goes through with its own code.
    EXPECT_EQ(a16.AddChar(kCtrlV, "", nullptr), static_cast<int>(kCtrlV));
    // Small ж passed through this same object a moment ago. The setting is read for each
    // character, so now it is refused with the message.
    Russian(true);
    Check(a16, {{"Ж", kZhCapital, "", true},
                {"ж", kZhSmall, "", false, Reaction::CapitalsMessage},
                {"ё", kYoSmall, "", false, Reaction::CapitalsMessage},
                {"code in 127-191", kSection, "", false}});

    const std::string fourteen(14, 'A');
    const std::string fifteen(15, 'A');
    CMaskAscii14 a14;
    // This mask stops only when the text is exactly 14 long: at 15 it takes another character,
    // where CMaskAlias refuses. Ctrl+V at 13 passes like an ordinary character.
    Check(a14, {{"exactly 14", 'B', fourteen.c_str(), false},
                {"pasted past 14", 'B', fifteen.c_str(), true},
                {"backspace at 14", kBs, fourteen.c_str(), true},
                {"Ctrl+V at 13", kCtrlV, "AAAAAAAAAAAAA", true}});
    // CMaskAscii16 stops at the alias length: 14 unless the ergotype is Main.
    Check(a16, {{"exactly 14", 'B', fourteen.c_str(), false}, {"pasted past 14", 'B', fifteen.c_str(), true}});
    MainErgo();
    // The temporary string lives until the end of the whole expression, so its c_str() stays valid
    // throughout the Check call.
    Check(a16, {{"14 of 16", 'B', fourteen.c_str(), true}, {"exactly 16", 'B', std::string(16, 'A').c_str(), false}});
}

TEST_F(MaskTest, TextOfThePhoneList)
{
    Russian(false);
    CMaskText text;
    // Punctuation is chosen sign by sign: "#" and "%" pass while "$" between them does not. Ctrl+V
    // is refused silently, and Cyrillic is refused without Russian support, though the alias and
    // ASCII masks let it through.
    Check(text, {{"space", ' ', "", true},
                 {"exclamation", '!', "", true},
                 {"hash", '#', "", true},
                 {"dollar", '$', "", false},
                 {"percent", '%', "", true},
                 {"question mark", '?', "", true},
                 {"at sign", '@', "", false},
                 {"bracket", '[', "", false},
                 {"backslash", '\\', "", false},
                 {"underscore", '_', "", false},
                 {"grave accent", kGrave, "", false},
                 {"small z", 'z', "", true},
                 {"brace", '{', "", false},
                 {"Ctrl+V", kCtrlV, "", false},
                 {"Cyrillic without Russian", kZhCapital, "", false}});
    // Turning support on admits the capital refused just above. Small letters and Ё now get the
    // message instead of a silent refusal.
    Russian(true);
    Check(text, {{"Ж", kZhCapital, "", true},
                 {"ж", kZhSmall, "", false, Reaction::CapitalsMessage},
                 {"Ё", kYoCapital, "", false, Reaction::CapitalsMessage},
                 {"code in 127-191", kSection, "", false}});
}

TEST_F(MaskTest, CountingMasksCountAndBackspaceStopsAtZero)
{
    // The masks whose count is followed through the same steps. CMaskHexNoF also counts, but its
    // count is checked in its own test, where the refusal beeps.
    std::unique_ptr<CUiEditMask> masks[] = {std::make_unique<CMaskDtmfDigits>(), std::make_unique<CMaskDigitOrDisabled>(),
                                            std::make_unique<CMaskDigits>(), std::make_unique<CMaskDialString>(),
                                            std::make_unique<CMaskText>()};
    for (auto& mask : masks) {
        const char* name = mask->GetRuntimeClass()->m_lpszClassName;
        // Backspace is let through with nothing typed, yet the count must not fall below 0.
        EXPECT_NE(mask->AddChar(kBs, "", nullptr), 0) << name;
        EXPECT_EQ(mask->GetCharCount(), 0) << name;
        // The count goes 1, 2, stays at 2 for the refused "$", then drops to 1 on backspace.
        mask->AddChar('1', "", nullptr);
        mask->AddChar('2', "1", nullptr);
        mask->AddChar('$', "12", nullptr); // refused by all of them
        EXPECT_EQ(mask->GetCharCount(), 2) << name;
        mask->AddChar(kBs, "12", nullptr);
        EXPECT_EQ(mask->GetCharCount(), 1) << name;
    }
    // The alias masks do not count.
    CMaskAlias alias;
    // An accepted character leaves the count at 0; these masks judge the length from the text
    // handed to AddChar.
    alias.AddChar('A', "", nullptr);
    EXPECT_EQ(alias.GetCharCount(), 0);
}

TEST_F(MaskTest, FormatsAndPrompts)
{
    struct Row {
        std::unique_ptr<CUiEditMask> mask;
        const char* format;
        const char* prompt;
    };
    // A plain array, because the unique_ptr makes a Row impossible to copy and a container filled
    // from a braced list would need to copy it. Only the first two rows have "%s"; the others give
    // "%x", even those that take text.
    Row rows[] = {
        {std::make_unique<CMaskDtmfDigits>(), "%s", "Введите число от 0 до 9"},
        {std::make_unique<CMaskAlias>(), "%s",
         "Введите символ ASCII (т.е. код ASCII от 32 до 255...кроме 127 - 191, 224 - 255)"},
        {std::make_unique<CMaskDigitOrDisabled>(), "%x", "Введите число от 0 до 9 или Выкл."},
        {std::make_unique<CMaskDigits>(), "%x", "Введите число от 0 до 9"},
        {std::make_unique<CMaskHexNoF>(), "%x", "Введите 16-ричную цифру кроме F (т.е. 0 - 9, A - Е или a - е)"},
        {std::make_unique<CMaskAscii16>(), "%x", "Введите значение ASCII от 32 до 255 кроме 127 - 191, 224 - 255"},
        {std::make_unique<CMaskAscii14>(), "%x", "Введите значение ASCII от 32 до 255 кроме 127 - 191, 224 - 255"},
        {std::make_unique<CMaskDialString>(), "%x", "Введите число от 0 до 9"},
        {std::make_unique<CMaskText>(), "%x", "Введите корректное значение ASCII от 32 до 255"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(r.mask->GetFormatStr(), r.format) << r.mask->GetRuntimeClass()->m_lpszClassName;
        EXPECT_EQ(r.mask->GetMessage(), r.prompt) << r.mask->GetRuntimeClass()->m_lpszClassName;
        EXPECT_TRUE(r.mask->IsKindOf(RUNTIME_CLASS(CUiEditMask)));
    }
    // Code that looks for hex masks by the class CUiMaskHex must recognise this one too.
    EXPECT_TRUE(CMaskHexNoF().IsKindOf(RUNTIME_CLASS(CUiMaskHex)));
}

// Typed into an edit: ж is refused with the message and the text stays.
TEST_F(MaskTest, AMaskedEditKeepsItsTextWhenACharacterIsRefused)
{
    Russian(true);
    HWND parent = CreateWindowEx(0, WC_DIALOG, "", WS_POPUP, 0, 0, 100, 50, nullptr, nullptr, nullptr, nullptr);
    // For a child window the menu argument carries the control id, here 100. It goes through
    // uintptr_t to reach pointer size before the cast to HMENU.
    HWND editWnd = CreateWindowEx(0, WC_EDIT, "", WS_CHILD | WS_VISIBLE, 0, 0, 80, 12, parent,
                                  reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(100)), nullptr, nullptr);
    auto* edit = new CUiEdit;
    // An ASSERT, since the rest of the test depends on characters sent to the window reaching this
    // object and its mask.
    ASSERT_TRUE(edit->SubclassWindow(editWnd));
    edit->SetMask(new CMaskAlias);
    // In place before any character is sent, so that the message caused by ж is recorded here.
    win::ScopedRecordingMessageBoxes boxes;
    // A is taken, ж is refused, and Ж lands directly after the A. One refusal means exactly one
    // message box.
    SendMessage(editWnd, WM_CHAR, 'A', 0);
    SendMessage(editWnd, WM_CHAR, kZhSmall, 0);
    SendMessage(editWnd, WM_CHAR, kZhCapital, 0);
    EXPECT_EQ(win::GetText(editWnd), "AЖ");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, kMaskCapitalsMessage);
    // The object lets go of the window before it is deleted, so no later message reaches a dead
    // object. Destroying the parent then destroys the edit window with it.
    edit->UnsubclassWindow();
    delete edit;
    DestroyWindow(parent);
}

// A full alias takes a character typed or pasted over its selection; at the
// caret it still refuses.
TEST_F(MaskTest, AFullAliasTakesWhatReplacesItsSelection)
{
    HWND parent = CreateWindowEx(0, WC_DIALOG, "", WS_POPUP, 0, 0, 100, 50, nullptr, nullptr, nullptr, nullptr);
    // Fourteen characters fill the alias, since SetUp leaves the shorter limit in force.
    const std::string full(14, 'A');
    HWND editWnd = CreateWindowEx(0, WC_EDIT, full.c_str(), WS_CHILD | WS_VISIBLE, 0, 0, 80, 12, parent,
                                  reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(100)), nullptr, nullptr);
    auto* edit = new CUiEdit;
    ASSERT_TRUE(edit->SubclassWindow(editWnd));
    edit->SetMask(new CMaskAlias);
    // Equal start and end mean a bare caret with nothing selected, so B would be the 15th
    // character and is refused.
    SendMessage(editWnd, EM_SETSEL, 14, 14);
    SendMessage(editWnd, WM_CHAR, 'B', 0);
    EXPECT_EQ(win::GetText(editWnd), full);
    // One character is selected, so 13 remain after the replacement and B fits as the 14th. The
    // limit has to be applied to the text without its selection.
    SendMessage(editWnd, EM_SETSEL, 13, 14);
    SendMessage(editWnd, WM_CHAR, 'B', 0);
    EXPECT_EQ(win::GetText(editWnd), std::string(13, 'A') + "B");
    win::ClipboardText() = "BASE 7";
    // 0 and -1 select the whole text, so the six pasted characters replace all fourteen.
    SendMessage(editWnd, EM_SETSEL, 0, -1);
    SendMessage(editWnd, WM_CHAR, kCtrlV, 0);
    EXPECT_EQ(win::GetText(editWnd), "BASE 7");
    // Even with everything selected, 15 characters exceed 14. The paste is refused as a whole, not
    // cut to fit, and the selected text must survive it.
    win::ClipboardText() = std::string(15, 'C'); // longer than the alias
    SendMessage(editWnd, EM_SETSEL, 0, -1);
    SendMessage(editWnd, WM_CHAR, kCtrlV, 0);
    EXPECT_EQ(win::GetText(editWnd), "BASE 7");
    edit->UnsubclassWindow();
    delete edit;
    DestroyWindow(parent);
}

}} // namespace
