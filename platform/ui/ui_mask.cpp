/*
 * Decides which characters an edit accepts, typed or pasted. CUiEdit::WindowProc catches WM_CHAR
 * and WM_PASTE and asks AddCharAt of the mask the edit owns, giving it the character, the text and
 * the selection; an answer of 0 refuses. A paste is played through the mask character by character
 * on a copy of the text and reaches the edit only when the whole of it is taken. The masks for
 * digits, decimals and hex also count what they accept, so asking them changes their state.
 */
#include "platform/ui/ui_mask.h"

#include "platform/win/input.h"
#include "platform/win/msgbox.h"
#include "platform/win/window.h"
#include "platform/win/winuser.h"

#include <algorithm>
#include <string>

IMPLEMENT_DYNAMIC(CUiEditMask, CObject)
IMPLEMENT_DYNAMIC(CUiMaskNum, CUiEditMask)
IMPLEMENT_DYNAMIC(CUiMaskDecimal, CUiEditMask)
IMPLEMENT_DYNAMIC(CUiMaskHex, CUiEditMask)
IMPLEMENT_DYNAMIC(CUiEdit, CEdit)

namespace {
bool IsDigit(UINT ch) { return ch >= '0' && ch <= '9'; }
bool IsHexDigit(UINT ch) { return IsDigit(ch) || (ch >= 'A' && ch <= 'F') || (ch >= 'a' && ch <= 'f'); }

// The selection [selStart, selEnd) of `text` in order and within it.
void Selection(const std::string& text, int selStart, int selEnd, std::size_t& start, std::size_t& end)
{
    // Negative positions become 0 and those past the end the text's length: for "abc" a selection
    // from 5 to 1 gives start 1 and end 3.
    auto clamp = [&](int at) { return at < 0 ? std::size_t{0} : std::min(static_cast<std::size_t>(at), text.size()); };
    start = clamp(std::min(selStart, selEnd));
    end = clamp(std::max(selStart, selEnd));
}
} // namespace

int CUiEditMask::AddChar(UINT ch, const CString&, CWnd*)
{
    return ch ? static_cast<int>(ch) : 1;
}

// Gives AddChar the text that stays once the selection, or for BackSpace without one the character
// before the caret, is gone. A length limit thus counts only what remains: with a limit of 4,
// "FFFF" with two characters selected leaves "FF" and takes another digit.
int CUiEditMask::AddCharAt(UINT ch, const CString& text, int selStart, int selEnd, CWnd* wnd)
{
    std::string left = text.str();
    std::size_t start, end;
    Selection(left, selStart, selEnd, start, end);
    if (ch == UI_CHAR_BACKSPACE && start == end && start > 0) --start;
    left.erase(start, end - start);
    return AddChar(ch, CString(left), wnd);
}

void CUiEditMask::CountChar(UINT ch)
{
    if (ch == UI_CHAR_BACKSPACE) {
        if (m_nCharCount > 0) --m_nCharCount;
    } else {
        ++m_nCharCount;
    }
}

int CUiMaskNum::AddChar(UINT ch, const CString&, CWnd*)
{
    if (ch != UI_CHAR_BACKSPACE && !IsDigit(ch)) return 0;
    CountChar(ch);
    return 1;
}

CString CUiMaskNum::GetMessage() const { return "Введите число от 0 до 9"; }

int CUiMaskDecimal::AddChar(UINT ch, const CString& text, CWnd* wnd)
{
    const int end = text.GetLength();
    return AddCharAt(ch, text, end, end, wnd);
}

int CUiMaskDecimal::AddCharAt(UINT ch, const CString& text, int selStart, int selEnd, CWnd*)
{
    if (ch == UI_CHAR_BACKSPACE) {
        CountChar(ch);
        return 1;
    }
    std::string result = text.str();
    std::size_t start, end;
    Selection(result, selStart, selEnd, start, end);
    result.replace(start, end - start, 1, static_cast<char>(ch));
    if (!Fits(ch, result, start)) return 0;
    CountChar(ch);
    return 1;
}

bool CUiMaskDecimal::Fits(UINT ch, const std::string& result, std::size_t at) const
{
    const std::size_t point = result.find('.');
    // Holds only when a point was found; both uses below make sure of that first.
    auto decimalsFit = [&] { return static_cast<int>(result.size() - point - 1) <= m_nDecimals; };
    // A minus sign only leads.
    if (result.find('-', 1) != std::string::npos) return false;
    // Digits before the point are not limited, those behind it are. With 2 decimals, 5 typed into
    // "12.34" at index 1 gives "152.34" and passes; at the end it gives "12.345" and is refused.
    if (IsDigit(ch)) return point == std::string::npos || at < point || decimalsFit();
    // A point may split digits already there: with 2 decimals, a point at index 2 of "1234" gives
    // "12.34" and passes, at index 1 it gives "1.234" and is refused.
    if (ch == '.') return m_nDecimals > 0 && point == at && result.find('.', at + 1) == std::string::npos && decimalsFit();
    if (ch == '-') return m_bNegative && at == 0;
    return false;
}

CString CUiMaskDecimal::GetFormatStr() const
{
    CString f;
    f.Format("%%.%df", m_nDecimals);
    return f;
}

CString CUiMaskDecimal::GetMessage() const { return "Введите десятичное число"; }

// BackSpace is let through before the limit is looked at, so a full field can still be corrected.
// A limit of 0 means none.
int CUiMaskHex::AddChar(UINT ch, const CString& text, CWnd*)
{
    if (ch == UI_CHAR_BACKSPACE) {
        CountChar(ch);
        return 1;
    }
    if (m_nMaxChars > 0 && text.GetLength() >= m_nMaxChars) return 0;
    if (!IsHexDigit(ch)) return 0;
    CountChar(ch);
    return 1;
}

CString CUiMaskHex::GetMessage() const { return "Введите 16-ричную цифру (т.е. 0 - 9, A - F или a - f)"; }

// ---- CUiEdit -------------------------------------------------------------------------------

CUiEdit::CUiEdit() = default;
CUiEdit::~CUiEdit() = default;

// The edit owns its mask: the earlier one is freed, and null ends the filtering.
void CUiEdit::SetMask(CUiEditMask* mask) { m_pMask.reset(mask); }

CUiEdit* CUiEdit::FromDlgItem(CWnd* dialog, int id)
{
    if (!dialog) return nullptr;
    HWND item = ::GetDlgItem(dialog->m_hWnd, id);
    return DYNAMIC_DOWNCAST(CUiEdit, CWnd::FromHandlePermanent(item));
}

// Takes over the mask even when the dialog has no such CUiEdit, in which case it is deleted, so
// the caller must not delete it. A null mask changes nothing and does not remove one already set.
void CUiEdit::SetDlgItemMask(CWnd* dialog, int id, CUiEditMask* mask)
{
    if (!mask) return;
    if (CUiEdit* edit = FromDlgItem(dialog, id))
        edit->SetMask(mask);
    else
        delete mask;
}

BOOL CUiEdit::FilterChar(UINT ch)
{
    if (!m_pMask) return TRUE;
    int start = 0, end = 0;
    GetSel(start, end);
    return m_pMask->AddCharAt(ch, GetWindowText(), start, end, this) != 0 ? TRUE : FALSE;
}

namespace {
// Whether `mask` takes `pasted` over the selection [start, end) of `text`,
// typed one by one; refused, `why` (when given) says why.
bool MaskTakesPaste(CUiEditMask& mask, CWnd* wnd, std::string text, int start, int end, const std::string& pasted,
                    std::string* why)
{
    std::size_t from, to;
    Selection(text, start, end, from, to);
    // Typed one by one where the selection was; nothing is taken unless all
    // is. What the mask says of a character is gathered, to be said once.
    const int countBefore = mask.GetCharCount();
    win::ScopedGatheredNotices told;
    for (char c : pasted) {
        const auto at = static_cast<int>(from);
        const auto ch = static_cast<unsigned char>(c);
        if (mask.AddCharAt(ch, CString(text), at, static_cast<int>(to), wnd) != 0) {
            // The first character replaces the selection, which from then on is empty and sits
            // behind the last character taken. Pasting "56" over the "23" of "1234" gives "154",
            // then "1564".
            text.replace(from, to - from, 1, c);
            to = ++from;
            continue;
        }
        // Taken with one character fewer before it: there was no room left
        // for it after what went before.
        bool noRoom = false;
        // Tells a full field from a wrong character. In an empty field with a hex mask limited to
        // 4, "12345" fails at 5, which would pass after "123", so room is lacking; a G fails both
        // times and gets the mask's prompt.
        if (from > 0) {
            std::string shorter = text;
            shorter.erase(from, to - from);
            shorter.erase(from - 1, 1);
            const auto at = static_cast<int>(from - 1);
            noRoom = mask.AddCharAt(ch, CString(shorter), at, at, wnd) != 0;
        }
        // The characters taken before the refusal, and the trial above, may have moved the count
        // although nothing is inserted.
        mask.SetCharCount(countBefore);
        told.Release();
        if (why && !told.Notices().empty()) {
            *why = told.Notices().front().text + "\nТекст не вставлен.";
        } else if (why && noRoom) {
            *why = "Вставляемый текст не уместится в этом поле: после «" + text.substr(0, from) +
                   "» в нём нет места для «" + c + "». Текст не вставлен.";
        } else if (why) {
            const std::string prompt = mask.GetMessage().str();
            *why = std::string("В это поле нельзя ввести «") + c + "»." + (prompt.empty() ? "" : " " + prompt + ".") +
                   " Текст не вставлен.";
        }
        return false;
    }
    return true;
}
} // namespace

// Inserts nothing and gives no reason for a refusal, but an accepted text stays counted in the
// mask.
BOOL CUiEdit::FilterPaste(const std::string& pasted)
{
    if (!m_pMask) return TRUE;
    int start = 0, end = 0;
    GetSel(start, end);
    return MaskTakesPaste(*m_pMask, this, GetWindowText().str(), start, end, pasted, nullptr) ? TRUE : FALSE;
}

LRESULT CUiEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The edit's own keys that type no character (Ctrl+A, Ctrl+C, Ctrl+X,
    // Ctrl+Z, Ctrl+BackSpace) are not the mask's to judge.
    constexpr UINT kSelectAll = 0x01, kCopy = 0x03, kPaste = 0x16, kCut = 0x18, kUndo = 0x1A, kDeleteWord = 0x7F;
    if (message == WM_CHAR && m_pMask) {
        const UINT ch = static_cast<UINT>(wParam & 0xFF);
        const bool ownKey = ch == kSelectAll || ch == kCopy || ch == kCut || ch == kUndo || ch == kDeleteWord;
        if (ch == kPaste) message = WM_PASTE; // judged below, as any paste
        else if (!ownKey && !FilterChar(ch)) return 0;
    }
    if (message == WM_PASTE && m_pMask && (GetStyle() & ES_READONLY) == 0) {
        // What the edit refuses by its own rules it refuses with its own
        // message; then the mask has its say.
        if (!win::input::PasteRefusal(m_hWnd).empty()) return CEdit::WindowProc(WM_PASTE, 0, 0);
        int start = 0, end = 0;
        GetSel(start, end);
        std::string why;
        if (!MaskTakesPaste(*m_pMask, this, GetWindowText().str(), start, end, win::ClipboardText(), &why)) {
            win::RefuseInput(m_hWnd, why);
            return 0;
        }
    }
    // After Ctrl+V wParam still holds the character code, while WM_PASTE takes no parameters, so
    // zeros are passed.
    if (message == WM_PASTE) return CEdit::WindowProc(WM_PASTE, 0, 0);
    return CEdit::WindowProc(message, wParam, lParam);
}
