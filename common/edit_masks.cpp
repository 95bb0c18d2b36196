/*
 * Decides, one keystroke at a time, whether an edit accepts a character: AddChar returns zero to
 * refuse it and nonzero to let it in. The masks sort the code with shared range tests for digits
 * and cp1251 Cyrillic, and some also ask the current model's capabilities about Russian text or
 * alias length. Refusals that tell the user something go through helpers that return 0, so a mask
 * can return their result directly. Some masks report accepted characters to the base class
 * through CountChar, while the alias and ASCII masks measure the text they are given.
 */
#include "common/edit_masks.h"

#include "identity/model_caps.h"
#include "platform/mfc/mfc_app.h"
#include "platform/win/winuser.h"

IMPLEMENT_DYNAMIC(CMaskDtmfDigits, CUiEditMask)
IMPLEMENT_DYNAMIC(CMaskAlias, CUiEditMask)
IMPLEMENT_DYNAMIC(CMaskDigitOrDisabled, CUiEditMask)
IMPLEMENT_DYNAMIC(CMaskDigits, CUiEditMask)
IMPLEMENT_DYNAMIC(CMaskHexNoF, CUiMaskHex)
IMPLEMENT_DYNAMIC(CMaskAsciiLimited, CUiEditMask)
IMPLEMENT_DYNAMIC(CMaskAscii16, CMaskAsciiLimited)
IMPLEMENT_DYNAMIC(CMaskAscii14, CMaskAsciiLimited)
IMPLEMENT_DYNAMIC(CMaskDialString, CUiEditMask)
IMPLEMENT_DYNAMIC(CMaskText, CUiEditMask)

const char* const kMaskCapitalsMessage =
    "Ввод строчных букв и буквы Ё не допускается.\n"
    "Вводите только прописные буквы, используя вместо буквы Ё букву Е.";

namespace {

constexpr UINT kBackspace = UI_CHAR_BACKSPACE;
// In cp1251 these two letters lie outside the contiguous block 0xC0-0xFF, so the range tests below
// miss them and they need a test of their own.
constexpr UINT kYoCapital = 0xA8; // Ё
constexpr UINT kYoSmall = 0xB8;   // ё

bool IsDigit(UINT ch) { return ch >= '0' && ch <= '9'; }
bool IsCyrillicCapital(UINT ch) { return ch >= 0xC0 && ch <= 0xDF; }
bool IsCyrillicSmall(UINT ch) { return ch >= 0xE0 && ch <= 0xFF; }
bool IsYo(UINT ch) { return ch == kYoCapital || ch == kYoSmall; }
bool RussianSupported() { return CurrentModelCaps().russianSupport != 0; }

// Refuses a small Cyrillic letter or Ё, telling the user why.
int RefuseWithCapitalsMessage()
{
    AfxMessageBox(kMaskCapitalsMessage, MB_OK);
    return 0;
}

int Beep()
{
    ::MessageBeep(MB_OK);
    return 0;
}

// The length of the text in characters (one byte each in cp1251).
int Length(const CString& text) { return text.GetLength(); }

} // namespace

// ---- CMaskDtmfDigits ----------------------------------------------------------------

int CMaskDtmfDigits::AddChar(UINT ch, const CString&, CWnd*)
{
    // Refused characters leave before CountChar, so the count covers accepted input only.
    // Backspace is passed to it as well.
    if (!(IsDigit(ch) || ch == '#' || ch == '*' || ch == kBackspace)) return 0;
    CountChar(ch);
    return 1;
}

CString CMaskDtmfDigits::GetMessage() const { return "Введите число от 0 до 9"; }

// ---- CMaskAlias -------------------------------------------------------------------------

int CMaskAlias::AddChar(UINT ch, const CString& text, CWnd*)
{
    // Backspace is exempt so that a full alias can still be shortened. The test is >=, so an alias
    // already over the limit takes no more typing either.
    if (ch != kBackspace && Length(text) >= GetModelMaxAliasLen()) return 0;
    // Must come before the control-character test: backspace is 8 and would otherwise beep.
    if (ch == kBackspace) return 1;
    if (ch >= 32 && ch <= 126) return 1;
    if (ch < 32) return Beep();
    // Without Russian support the codes 192-255 pass in both cases and no capitals message
    // appears. Code 184 (ё) is below 192 and is refused silently.
    if (!RussianSupported()) return ch >= 192 ? 1 : 0;
    if (IsCyrillicCapital(ch)) return 1;
    if (IsYo(ch) || IsCyrillicSmall(ch)) return RefuseWithCapitalsMessage();
    return 0; // the rest of 127-191
}

CString CMaskAlias::GetMessage() const
{
    return "Введите символ ASCII (т.е. код ASCII от 32 до 255...кроме 127 - 191, 224 - 255)";
}

// ---- CMaskDigitOrDisabled ---------------------------------------------------------------

int CMaskDigitOrDisabled::AddChar(UINT ch, const CString&, CWnd*)
{
    // The characters of "Выкл." as written: В ы к л and the full stop.
    static const std::string kOff = "Выкл.";
    // Compares single bytes, so the literal must be stored in cp1251, one byte per letter. Only
    // membership is tested, not position: digits and these letters may be mixed in any order.
    const bool offChar = ch != 0 && kOff.find(static_cast<char>(ch)) != std::string::npos;
    if (!(IsDigit(ch) || offChar || ch == kBackspace)) return 0;
    CountChar(ch);
    return 1;
}

CString CMaskDigitOrDisabled::GetMessage() const { return "Введите число от 0 до 9 или Выкл."; }

// ---- CMaskDigits ---------------------------------------------------------------------------

int CMaskDigits::AddChar(UINT ch, const CString&, CWnd*)
{
    if (!(IsDigit(ch) || ch == kBackspace)) return 0;
    CountChar(ch);
    return 1;
}

CString CMaskDigits::GetMessage() const { return "Введите число от 0 до 9"; }

// ---- CMaskHexNoF ---------------------------------------------------------------------------

int CMaskHexNoF::AddChar(UINT ch, const CString& text, CWnd* wnd)
{
    const int countBefore = GetCharCount();
    // The base decides first, even for F, and may change the count while doing so. That is why the
    // count is saved beforehand and why both kinds of refusal share the path below.
    if (CUiMaskHex::AddChar(ch, text, wnd) != 0 && ch != 'F' && ch != 'f') return 1;
    // The base may have counted a character that is refused here after all.
    SetCharCount(countBefore);
    return Beep();
}

CString CMaskHexNoF::GetMessage() const
{
    return "Введите 16-ричную цифру кроме F (т.е. 0 - 9, A - Е или a - е)";
}

// ---- CMaskAscii16 and CMaskAscii14 -------------------------------------------------------

int CMaskAsciiLimited::AddChar(UINT ch, const CString& text, CWnd*)
{
    // Exactly the limit: a text made longer otherwise (pasted) still takes
    // typed characters.
    if (ch != kBackspace && Length(text) == GetLimit()) return 0;
    if (ch == kBackspace) return 1;
    // The grave accent is code 96, inside the range accepted next, so it has to be refused first.
    if (ch == '`') return 0;
    if (ch >= 32 && ch <= 126) return 1;
    // The result is the code itself, not 1: Ctrl+C arrives as 3 and returns 3. Callers must
    // therefore test for nonzero. Code 0 is left out and ends up refused.
    if (ch >= 1 && ch <= 31) return static_cast<int>(ch); // control keys go to the edit
    if (!RussianSupported()) return ch >= 192 ? 1 : 0;
    if (IsCyrillicCapital(ch)) return 1;
    if (IsYo(ch) || IsCyrillicSmall(ch)) return RefuseWithCapitalsMessage();
    return 0; // the rest of 127-191 (and 0)
}

CString CMaskAsciiLimited::GetMessage() const { return "Введите значение ASCII от 32 до 255 кроме 127 - 191, 224 - 255"; }

int CMaskAscii16::GetLimit() const { return GetModelMaxAliasLen(); }

// ---- CMaskDialString -----------------------------------------------------------------------

int CMaskDialString::AddChar(UINT ch, const CString&, CWnd*)
{
    // Case matters here: a small p is refused, without a beep or a message.
    if (!(IsDigit(ch) || ch == '#' || ch == '*' || ch == '-' || ch == 'P' || ch == kBackspace)) return 0;
    CountChar(ch);
    return 1;
}

CString CMaskDialString::GetMessage() const { return "Введите число от 0 до 9"; }

// ---- CMaskText -------------------------------------------------------------------------------

int CMaskText::AddChar(UINT ch, const CString&, CWnd*)
{
    // This mask sets no length limit of its own, so text is not measured anywhere in it.
    if (ch == kBackspace) {
        CountChar(ch);
        return 1;
    }
    // The range ends at z (122), which leaves out the braces, the bar and the tilde. Codes 91-96
    // are the punctuation between Z and a, so [ and _ are refused although they lie inside the
    // range.
    if (ch >= 32 && ch <= 122) {
        if (ch == '$' || ch == '@' || (ch >= 91 && ch <= 96)) return 0;
        CountChar(ch);
        return 1;
    }
    // Stricter than the alias masks: without Russian support nothing above 122 is accepted, not
    // even 192-255.
    if (!RussianSupported()) return 0;
    if (IsCyrillicCapital(ch)) {
        CountChar(ch);
        return 1;
    }
    if (IsCyrillicSmall(ch) || IsYo(ch)) return RefuseWithCapitalsMessage();
    return 0;
}

CString CMaskText::GetMessage() const { return "Введите корректное значение ASCII от 32 до 255"; }
