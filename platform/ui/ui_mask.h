// Edit masks: per-keystroke filters on cp1251 character codes, and the edit
// control that asks its mask for every typed character.
//
// AddChar(code, text, window) answers non-zero to let the character through
// (the text is the control's text before it, the character going at its
// end); backspace is code 8. An edit asks AddCharAt instead, with its
// selection: the character replaces the selected text, so the mask judges
// the text that would result, not the whole text before. A
// counting mask keeps the number of characters it let through (one more per
// accepted character, one less per backspace, never below 0); the count is
// never used to refuse. GetFormatStr() and GetMessage() give the mask's
// format text and the prompt for the field (shown as a hint by tables).
#pragma once

#include "platform/mfc/mfc_wnd.h"

#include <memory>

constexpr UINT UI_CHAR_BACKSPACE = 8;

class CUiEditMask : public CObject {
    DECLARE_DYNAMIC(CUiEditMask)
public:
    CUiEditMask() = default;
    ~CUiEditMask() override = default;

    // The base lets every character through.
    virtual int AddChar(UINT ch, const CString& text, CWnd* wnd);
    // A character typed over the selection [selStart, selEnd) of `text`
    // (an empty selection is the caret). The base asks AddChar with the text
    // that is left once the selection is gone (for a backspace on the caret,
    // without the character before it): what a mask that limits the length
    // needs. A mask that judges where the character goes overrides it.
    virtual int AddCharAt(UINT ch, const CString& text, int selStart, int selEnd, CWnd* wnd);
    virtual CString GetFormatStr() const { return "%s"; }
    virtual CString GetMessage() const { return CString(); }

    int GetCharCount() const { return m_nCharCount; }
    void SetCharCount(int count) { m_nCharCount = count < 0 ? 0 : count; }

protected:
    // Counts an accepted character (backspace counts down, never below 0).
    void CountChar(UINT ch);
    int m_nCharCount = 0;
};

// Decimal digits 0-9 and backspace; counts.
class CUiMaskNum : public CUiEditMask {
    DECLARE_DYNAMIC(CUiMaskNum)
public:
    int AddChar(UINT ch, const CString& text, CWnd* wnd) override;
    CString GetFormatStr() const override { return "%d"; }
    CString GetMessage() const override;
};

// A decimal number: digits, one decimal point '.' with
// at most `decimals` digits after it, and a leading minus sign when
// `allowNegative`; backspace. Counts.
class CUiMaskDecimal : public CUiEditMask {
    DECLARE_DYNAMIC(CUiMaskDecimal)
public:
    explicit CUiMaskDecimal(int decimals = 1, bool allowNegative = true)
        : m_nDecimals(decimals < 0 ? 0 : decimals), m_bNegative(allowNegative) {}
    int AddChar(UINT ch, const CString& text, CWnd* wnd) override;
    int AddCharAt(UINT ch, const CString& text, int selStart, int selEnd, CWnd* wnd) override;
    CString GetFormatStr() const override;
    CString GetMessage() const override;
    int GetDecimals() const { return m_nDecimals; }

private:
    // Whether `result`, made by putting `ch` at `at`, keeps to the mask.
    bool Fits(UINT ch, const std::string& result, std::size_t at) const;
    int m_nDecimals;
    bool m_bNegative;
};

// Hexadecimal digits 0-9, A-F, a-f and backspace; with a maximum length,
// every character but backspace is refused while the text has that many
// characters or more. Counts.
class CUiMaskHex : public CUiEditMask {
    DECLARE_DYNAMIC(CUiMaskHex)
public:
    explicit CUiMaskHex(int maxChars = 0) : m_nMaxChars(maxChars) {}
    int AddChar(UINT ch, const CString& text, CWnd* wnd) override;
    CString GetFormatStr() const override { return "%x"; }
    CString GetMessage() const override;
    int GetMaxChars() const { return m_nMaxChars; }

private:
    int m_nMaxChars;
};

// An edit control that filters typed characters through its mask, judged
// over the selection they replace. Pasted text goes through the mask as if
// typed at the selection, one character after another, and is refused whole
// (with a beep) when the mask refuses any of it. Select all, copy and cut
// (Ctrl+A, Ctrl+C, Ctrl+X) add nothing and are not asked about. The edit
// owns its mask; a new one replaces (and deletes) the old.
class CUiEdit : public CEdit {
    DECLARE_DYNAMIC(CUiEdit)
public:
    CUiEdit();
    ~CUiEdit() override;

    void SetMask(CUiEditMask* mask);
    CUiEditMask* GetMask() const { return m_pMask.get(); }

    // The CUiEdit that has subclassed control `id` of `dialog`, or null.
    static CUiEdit* FromDlgItem(CWnd* dialog, int id);
    // Gives that edit the mask, which it owns from then on; without such an
    // edit the mask is deleted. A null mask does nothing.
    static void SetDlgItemMask(CWnd* dialog, int id, CUiEditMask* mask);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    // Whether the mask lets a typed character through (no mask: yes).
    BOOL FilterChar(UINT ch);
    // Whether the mask takes `text` pasted over the selection (no mask: yes).
    BOOL FilterPaste(const std::string& text);

private:
    std::unique_ptr<CUiEditMask> m_pMask;
};
