#include "app/password_dlg.h"

#include "app/app_ids.h"
#include "common/doc_state.h"
#include "platform/mfc/mfc_app.h"
#include "platform/win/codepage.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CPasswordDlg, CDialog)

const char* const kWrongPasswordText = "Неправильный пароль";

namespace {

constexpr Am_Slot_Key kRadCfgPart = 4100;
constexpr Am_Slot_Key kCodeplugPassword = 4164;

// The codeplug's own password, or empty when the codeplug has none.
CString CodeplugPassword()
{
    Am_Object part = DbPart(kRadCfgPart);
    if (!part.Valid()) return CString();
    Am_Object field = part.Get_Object(kCodeplugPassword);
    return field.Valid() ? CString(field.Get(SLOT_VALUE).AsString()) : CString();
}

} // namespace

CPasswordDlg::CPasswordDlg(CWnd* parent) : CDialog(IDD_PASSWORD, parent) {}

CPasswordDlg::~CPasswordDlg() { win::WipeText(m_strExpected.str()); }

INT_PTR CPasswordDlg::DoModal()
{
    const INT_PTR result = CDialog::DoModal();
    win::WipeText(m_strExpected.str());
    return result;
}

BOOL CPasswordDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(static_cast<int>(IDC_PASSWORD_EDIT), "");
    return TRUE;
}

void CPasswordDlg::ClearTyped()
{
    // The edit wipes what it held; so does the one buffer the typed password
    // was read into.
    SetDlgItemText(static_cast<int>(IDC_PASSWORD_EDIT), "");
    win::WipeBytes(m_typed.data(), m_typed.size());
}

void CPasswordDlg::OnOK()
{
    // The typed text goes straight into the dialog's one buffer: at most the
    // first 78 characters, compared where they lie.
    GetDlgItemText(static_cast<int>(IDC_PASSWORD_EDIT), m_typed.data(), static_cast<int>(m_typed.size()));
    if (!m_bUseExpected) {
        win::WipeText(m_strExpected.str());
        m_strExpected = CodeplugPassword();
    }
    const std::string& expected = m_strExpected.str();
    const std::size_t typedLength = std::strlen(m_typed.data());
    const bool right = typedLength == expected.size() && std::memcmp(m_typed.data(), expected.data(), typedLength) == 0;
    ClearTyped();
    if (right) {
        EndDialog(IDOK);
        return;
    }
    AfxMessageBox(kWrongPasswordText, MB_OK);
}

void CPasswordDlg::OnCancel()
{
    ClearTyped();
    CDialog::OnCancel();
}

bool CPasswordPrompt::Verify(const std::string& expectedPassword)
{
    CPasswordDlg dialog(AfxGetMainWnd());
    dialog.SetExpectedPassword(expectedPassword.c_str());
    dialog.SetUseExpectedPassword(TRUE);
    return dialog.DoModal() == IDOK;
}
