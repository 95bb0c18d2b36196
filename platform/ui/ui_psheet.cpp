/*
 * Routes help requests for a property sheet and its option pages, and tracks changes on those
 * pages. The sheet passes the help message to its active page, and the page's handlers give each
 * help event to the functions in uihelp, which open help for a single control or the topic of the
 * whole dialog. CUiOptionPage also watches WM_COMMAND once OnSetActive is over and marks itself
 * modified at the user's first change.
 */
#include "platform/ui/ui_psheet.h"

#include "platform/mfc/mfc_app.h"
#include "platform/win/window.h"

IMPLEMENT_DYNAMIC(CUiPSheet, CPropertySheet)
IMPLEMENT_DYNAMIC(CUiOptionPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CUiPSheet, CPropertySheet)
    ON_MESSAGE(WM_TAVIK_HELPREQUEST, OnShowHelpTopic)
END_MESSAGE_MAP()

CUiPSheet::CUiPSheet(UINT captionId, CWnd* parent, UINT selectPage) : CPropertySheet(captionId, parent, selectPage) {}

CUiPSheet::CUiPSheet(const char* caption, CWnd* parent, UINT selectPage) : CPropertySheet(caption, parent, selectPage)
{
}

void CUiPSheet::AddPage(CPropertyPage* page)
{
    if (page) CPropertySheet::AddPage(page);
}

void CUiPSheet::PostNcDestroy() { CPropertySheet::PostNcDestroy(); }

// The pointers are gathered first, because GetPage cannot reach a page once it is removed, and the
// pages are deleted only after the sheet has let go of them. They must have been made with new.
void CUiPSheet::DeletePages()
{
    std::vector<CPropertyPage*> pages;
    for (int i = 0; i < GetPageCount(); ++i)
        if (CPropertyPage* p = GetPage(i)) pages.push_back(p);
    while (GetPageCount() > 0) RemovePage(GetPageCount() - 1);
    for (CPropertyPage* p : pages) delete p;
}

LRESULT CUiPSheet::OnShowHelpTopic(WPARAM wParam, LPARAM lParam)
{
    // The answer is 1 even if there is no active page or its window does not exist yet.
    if (CPropertyPage* page = GetActivePage())
        if (page->m_hWnd) ::SendMessage(page->m_hWnd, WM_TAVIK_HELPREQUEST, wParam, lParam);
    return 1;
}

// ---- Page help ------------------------------------------------------------------------------------

namespace uihelp {

namespace {
void HelpForControl(CWnd* control, UINT command)
{
    if (!control || !control->m_hWnd) return;
    // WinHelp reads pairs of control id and help id up to a pair of zeros, hence the last two
    // entries.
    DWORD pairs[4] = {static_cast<DWORD>(control->GetDlgCtrlID()), control->GetWindowContextHelpId(), 0, 0};
    const char* file = AfxGetApp() && AfxGetApp()->m_pszHelpFilePath ? AfxGetApp()->m_pszHelpFilePath : "";
    ::WinHelp(control->m_hWnd, file, command, reinterpret_cast<ULONG_PTR>(pairs));
}
} // namespace

BOOL OnHelpInfo(CWnd*, HELPINFO* info)
{
    // For a menu item the handle is a menu's, so only the window case may be turned into a CWnd.
    if (info && info->iContextType == HELPINFO_WINDOW)
        HelpForControl(CWnd::FromHandle(static_cast<HWND>(info->hItemHandle)), HELP_WM_HELP);
    return TRUE;
}

void OnContextMenu(CWnd* page, CWnd* wnd, CPoint point)
{
    if (!page) return;
    // The page itself is named when the control under the pointer did not take the click, as with
    // a disabled one. CWP_ALL keeps such controls in the search, which needs client coordinates.
    if (!wnd || wnd->m_hWnd == page->m_hWnd) {
        CPoint client = point;
        page->ScreenToClient(&client);
        wnd = page->ChildWindowFromPoint(client, CWP_ALL);
    }
    if (wnd && wnd->m_hWnd != page->m_hWnd) HelpForControl(wnd, HELP_CONTEXTMENU);
}

LRESULT OnHelpHitTest(CWnd* page, LPARAM lParam, UINT helpId)
{
    if (!page || helpId == 0) return 0;
    CPoint point(lParam);
    CWnd* child = page->ChildWindowFromPoint(point, CWP_ALL);
    if (child && child->m_hWnd != page->m_hWnd)
        HelpForControl(child, HELP_WM_HELP);
    else
        ::SendMessage(page->m_hWnd, WM_TAVIK_HELPREQUEST, 0, 0); // no control there: the page's own topic
    return -2;
}

LRESULT OnShowHelpTopic(UINT dialogId)
{
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(HID_BASE_RESOURCE + dialogId, HELP_CONTEXT);
    else
        ::WinHelp(nullptr, "", HELP_CONTEXT, HID_BASE_RESOURCE + dialogId);
    return 1;
}

} // namespace uihelp

BEGIN_MESSAGE_MAP(CUiOptionPage, CPropertyPage)
    ON_WM_HELPINFO()
    ON_WM_CONTEXTMENU()
    ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
    ON_MESSAGE(WM_TAVIK_HELPREQUEST, OnShowHelpTopic)
END_MESSAGE_MAP()

BOOL CUiOptionPage::OnSetActive()
{
    // What the page shows of its data is not a change of the user's.
    m_bTrackChanges = FALSE;
    const BOOL shown = CPropertyPage::OnSetActive();
    m_bTrackChanges = TRUE;
    return shown;
}

BOOL CUiOptionPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const auto control = reinterpret_cast<HWND>(lParam);
    // Menu and accelerator commands have no control handle. A page already marked needs no second
    // mark.
    if (m_bTrackChanges && control && !IsModified()) {
        const UINT code = HIWORD(wParam);
        const win::Window* w = win::WindowFromHandle(control);
        // Push buttons send BN_CLICKED too but hold no data, so that code counts only for these
        // two kinds.
        const bool choice = w && (w->kind == win::Kind::CheckBox || w->kind == win::Kind::RadioButton);
        if (code == EN_CHANGE || code == CBN_EDITCHANGE || code == CBN_SELCHANGE || (code == BN_CLICKED && choice))
            SetModified(TRUE);
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}

BOOL CUiOptionPage::OnHelpInfo(HELPINFO* info) { return uihelp::OnHelpInfo(this, info); }
void CUiOptionPage::OnContextMenu(CWnd* wnd, CPoint point) { uihelp::OnContextMenu(this, wnd, point); }
// The id passed on is only tested against 0; the topic opened for the page itself comes from
// m_nIDTemplate.
LRESULT CUiOptionPage::OnHelpHitTest(WPARAM, LPARAM lParam) { return uihelp::OnHelpHitTest(this, lParam, m_nIDHelp ? m_nIDHelp : m_nIDTemplate); }
LRESULT CUiOptionPage::OnShowHelpTopic(WPARAM, LPARAM) { return uihelp::OnShowHelpTopic(m_nIDTemplate); }
