#include "app/password_dlg.h"

#include "app/app_ids.h"
#include "common/doc_state.h"
#include "platform/mfc/mfc_app.h"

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

CPasswordDlg::~CPasswordDlg() { WipeSecret(m_strExpected.str()); }

INT_PTR CPasswordDlg::DoModal()
{
    const INT_PTR result = CDialog::DoModal();
    WipeSecret(m_strExpected.str());
    return result;
}

BOOL CPasswordDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(static_cast<int>(IDC_PASSWORD_EDIT), "");
    return TRUE;
}

void CPasswordDlg::OnOK()
{
    CString typed;
    GetDlgItemText(static_cast<int>(IDC_PASSWORD_EDIT), typed);
    if (typed.GetLength() > kPasswordMaxChars) typed.str().resize(kPasswordMaxChars);
    if (!m_bUseExpected) {
        WipeSecret(m_strExpected.str());
        m_strExpected = CodeplugPassword();
    }
    const bool right = typed.str() == m_strExpected.str();
    WipeSecret(typed.str());
    if (right) {
        EndDialog(IDOK);
        return;
    }
    SetDlgItemText(static_cast<int>(IDC_PASSWORD_EDIT), "");
    AfxMessageBox(kWrongPasswordText, MB_OK);
}

bool CPasswordPrompt::Verify(const std::string& expectedPassword)
{
    CPasswordDlg dialog(AfxGetMainWnd());
    dialog.SetExpectedPassword(expectedPassword.c_str());
    dialog.SetUseExpectedPassword(TRUE);
    return dialog.DoModal() == IDOK;
}
