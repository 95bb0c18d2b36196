/*
 * Runs the modal about sheet from stack objects that live until DoModal returns, while each page
 * fills its own labels when its dialog is created.
 */
#include "app/about.h"

#include "app/app_ids.h"
#include "app/reg_key_helper.h"

IMPLEMENT_DYNAMIC(CAboutBasicPage, CPropertyPage)
IMPLEMENT_DYNAMIC(CAboutInfoPage, CPropertyPage)
IMPLEMENT_DYNAMIC(CAboutPSheet, CPropertySheet)

const char* const kAboutCaption = "О программе Gim для Telvyn";
const char* const kProductVersionText = "R06.11.07";

// Without PSP_HASHELP the page does not ask the sheet for an active Help button.
CAboutBasicPage::CAboutBasicPage() : CPropertyPage(IDD_ABOUT_BASIC) { m_psp.dwFlags &= ~PSP_HASHELP; }

BOOL CAboutBasicPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    CRegKeyHelper registry;
    registry.ReadUserInfo();
    // An empty name leaves the template's own label text showing; the company below is treated
    // alike.
    if (!registry.GetUser().IsEmpty()) SetDlgItemText(static_cast<int>(IDC_ABOUT_USER), registry.GetUser());
    if (!registry.GetCompany().IsEmpty()) SetDlgItemText(static_cast<int>(IDC_ABOUT_COMPANY), registry.GetCompany());
    return TRUE;
}

CAboutInfoPage::CAboutInfoPage() : CPropertyPage(IDD_ABOUT_INFO) { m_psp.dwFlags &= ~PSP_HASHELP; }

BOOL CAboutInfoPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    SetDlgItemText(static_cast<int>(IDC_ABOUT_VERSION), kProductVersionText);
    return TRUE;
}

CAboutPSheet::CAboutPSheet(CWnd* parent) : CPropertySheet(kAboutCaption, parent) {}

BOOL CAboutPSheet::OnInitDialog()
{
    // The base class goes first: the sheet's buttons must exist before they can be looked up and
    // disabled.
    BOOL result = CPropertySheet::OnInitDialog();
    for (int id : {IDCANCEL, IDHELP})
        if (CWnd* button = GetDlgItem(id)) button->EnableWindow(FALSE);
    return result;
}

void ShowAboutBox(CWnd* parent)
{
    CAboutPSheet sheet(parent);
    CAboutBasicPage basic;
    CAboutInfoPage info;
    sheet.AddPage(&basic);
    sheet.AddPage(&info);
    sheet.DoModal();
}
