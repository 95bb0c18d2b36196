#include "platform/ui/ui_mask.h"

IMPLEMENT_DYNAMIC(CUiEditMask, CObject)
IMPLEMENT_DYNAMIC(CUiMaskNum, CUiEditMask)
IMPLEMENT_DYNAMIC(CUiMaskDecimal, CUiEditMask)
IMPLEMENT_DYNAMIC(CUiMaskHex, CUiEditMask)
IMPLEMENT_DYNAMIC(CUiEdit, CEdit)

namespace {
bool IsDigit(UINT ch) { return ch >= '0' && ch <= '9'; }
bool IsHexDigit(UINT ch) { return IsDigit(ch) || (ch >= 'A' && ch <= 'F') || (ch >= 'a' && ch <= 'f'); }
} // namespace

int CUiEditMask::AddChar(UINT ch, const CString&, CWnd*)
{
    return ch ? static_cast<int>(ch) : 1;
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

int CUiMaskDecimal::AddChar(UINT ch, const CString& text, CWnd*)
{
    if (ch == UI_CHAR_BACKSPACE) {
        CountChar(ch);
        return 1;
    }
    const std::string& t = text.str();
    std::size_t point = t.find('.');
    if (IsDigit(ch)) {
        if (point != std::string::npos && static_cast<int>(t.size() - point - 1) >= m_nDecimals) return 0;
        CountChar(ch);
        return 1;
    }
    if (ch == '.' && m_nDecimals > 0 && point == std::string::npos) {
        CountChar(ch);
        return 1;
    }
    if (ch == '-' && m_bNegative && t.empty()) {
        CountChar(ch);
        return 1;
    }
    return 0;
}

CString CUiMaskDecimal::GetFormatStr() const
{
    CString f;
    f.Format("%%.%df", m_nDecimals);
    return f;
}

CString CUiMaskDecimal::GetMessage() const { return "Введите десятичное число"; }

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

void CUiEdit::SetMask(CUiEditMask* mask) { m_pMask.reset(mask); }

CUiEdit* CUiEdit::FromDlgItem(CWnd* dialog, int id)
{
    if (!dialog) return nullptr;
    HWND item = ::GetDlgItem(dialog->m_hWnd, id);
    return DYNAMIC_DOWNCAST(CUiEdit, CWnd::FromHandlePermanent(item));
}

BOOL CUiEdit::FilterChar(UINT ch)
{
    if (!m_pMask) return TRUE;
    CString text = GetWindowText();
    return m_pMask->AddChar(ch, text, this) != 0 ? TRUE : FALSE;
}

LRESULT CUiEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CHAR && m_pMask && !FilterChar(static_cast<UINT>(wParam & 0xFF))) return 0;
    return CEdit::WindowProc(message, wParam, lParam);
}
