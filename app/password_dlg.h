// The codeplug password prompt (dialog 2528 "Пароль"): asks for the
// password until it is right or the user cancels. Without an expected
// password given, it compares with the codeplug's own password (field 4164
// of the radio configuration 4100) as it is at the moment of OK. What is
// typed is read into one buffer of the dialog and compared there; that
// buffer and the edit are wiped on OK, after a wrong password and on Cancel,
// and the expected password when the dialog ends.
#pragma once

#include "document/write_checks.h"
#include "platform/mfc/mfc_dialog.h"

#include <array>
#include <string>

extern const char* const kWrongPasswordText; // "Неправильный пароль"
constexpr int kPasswordMaxChars = 78;

class CPasswordDlg : public CDialog {
    DECLARE_DYNAMIC(CPasswordDlg)
public:
    explicit CPasswordDlg(CWnd* parent = nullptr);
    ~CPasswordDlg() override;

    void SetExpectedPassword(const char* text) { m_strExpected = text ? text : ""; }
    void SetUseExpectedPassword(BOOL use) { m_bUseExpected = use; }
    // The password the dialog compares with (empty once it has ended).
    const CString& GetExpectedPassword() const { return m_strExpected; }

    // Runs the dialog, then wipes the expected password.
    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    // Empties the edit and wipes the typed password's buffer.
    void ClearTyped();

    CString m_strExpected;
    BOOL m_bUseExpected = FALSE;
    // The typed password, at most kPasswordMaxChars characters and the end.
    std::array<char, kPasswordMaxChars + 1> m_typed{};
};

// The prompt the document's checks ask through: the dialog, comparing with
// the password the caller gives.
class CPasswordPrompt : public IRadioPasswordPrompt {
public:
    bool Verify(const std::string& expectedPassword) override;
};
