// The program's edit masks: character filters that pages, record dialogs and
// table columns attach to their edits (CUiEdit::SetMask, or a table column's
// mask). Each answers for one typed character, given as its cp1251 code
// (backspace is 8), whether the edit may take it.
//
// Cyrillic is allowed only where the model supports Russian text
// (ModelCaps::russianSupport) and then only as capitals: a small letter, Ё or
// ё is refused with the capitals message. Alias-length limits follow the
// model (GetModelMaxAliasLen). Both are read from the capabilities of the
// document in use at the moment of typing.
#pragma once

#include "platform/ui/ui_mask.h"

// Shown (OK button) when a small Cyrillic letter or Ё is typed where only
// capitals are allowed.
extern const char* const kMaskCapitalsMessage;

// DTMF digits: 0-9, # and *. Counts.
class CMaskDtmfDigits : public CUiEditMask {
    DECLARE_DYNAMIC(CMaskDtmfDigits)
public:
    int AddChar(UINT ch, const CString& text, CWnd* wnd) override;
    CString GetFormatStr() const override { return "%s"; }
    CString GetMessage() const override;
};

// An alias: printable Latin and punctuation, Cyrillic capitals where the
// model has Russian (all of 192-255 where it has not), up to the model's
// alias length. Other control characters than backspace beep.
class CMaskAlias : public CUiEditMask {
    DECLARE_DYNAMIC(CMaskAlias)
public:
    int AddChar(UINT ch, const CString& text, CWnd* wnd) override;
    CString GetFormatStr() const override { return "%s"; }
    CString GetMessage() const override;
};

// A digit or the text "Выкл.": 0-9 and the letters В ы к л and the full
// stop. Counts.
class CMaskDigitOrDisabled : public CUiEditMask {
    DECLARE_DYNAMIC(CMaskDigitOrDisabled)
public:
    int AddChar(UINT ch, const CString& text, CWnd* wnd) override;
    CString GetFormatStr() const override { return "%x"; }
    CString GetMessage() const override;
};

// Decimal digits. Counts.
class CMaskDigits : public CUiEditMask {
    DECLARE_DYNAMIC(CMaskDigits)
public:
    int AddChar(UINT ch, const CString& text, CWnd* wnd) override;
    CString GetFormatStr() const override { return "%x"; }
    CString GetMessage() const override;
};

// A hexadecimal digit other than F: what the hexadecimal mask takes except F
// and f; every refusal beeps.
class CMaskHexNoF : public CUiMaskHex {
    DECLARE_DYNAMIC(CMaskHexNoF)
public:
    int AddChar(UINT ch, const CString& text, CWnd* wnd) override;
    CString GetFormatStr() const override { return "%x"; }
    CString GetMessage() const override;
};

// Text of 32-255 without the grave accent and 127-191, Cyrillic capitals
// only where the model has Russian; nothing more once the text has exactly
// `limit` characters. Other control characters pass (the edit handles them).
class CMaskAsciiLimited : public CUiEditMask {
    DECLARE_DYNAMIC(CMaskAsciiLimited)
public:
    int AddChar(UINT ch, const CString& text, CWnd* wnd) override;
    CString GetFormatStr() const override { return "%x"; }
    CString GetMessage() const override;

protected:
    // The number of characters at which typing stops.
    virtual int GetLimit() const = 0;
};

// As above, up to the model's alias length.
class CMaskAscii16 : public CMaskAsciiLimited {
    DECLARE_DYNAMIC(CMaskAscii16)
protected:
    int GetLimit() const override;
};

// As above, up to 14 characters.
class CMaskAscii14 : public CMaskAsciiLimited {
    DECLARE_DYNAMIC(CMaskAscii14)
protected:
    int GetLimit() const override { return 14; }
};

// A dial string: 0-9, #, *, - and a capital P. Counts.
class CMaskDialString : public CUiEditMask {
    DECLARE_DYNAMIC(CMaskDialString)
public:
    int AddChar(UINT ch, const CString& text, CWnd* wnd) override;
    CString GetFormatStr() const override { return "%x"; }
    CString GetMessage() const override;
};

// A phone-list name: space, letters and most punctuation, Cyrillic capitals
// where the model has Russian. Counts.
class CMaskText : public CUiEditMask {
    DECLARE_DYNAMIC(CMaskText)
public:
    int AddChar(UINT ch, const CString& text, CWnd* wnd) override;
    CString GetFormatStr() const override { return "%x"; }
    CString GetMessage() const override;
};
