/*
 * Runs dialogs, property sheets with tabs or wizard buttons, and the file chooser on top of the
 * win:: window layer. A dialog finds its template by id, attaches its object to the window made
 * from it, and in DoModal stays in a nested message loop until EndDialog clears the continue flag.
 * A sheet builds its own template from the sizes of its pages, creates a page's window when that
 * page is first activated, and asks pages for consent through WM_NOTIFY with PSN_ codes.
 * CPropertyPage::OnNotify turns those codes into method calls and their answers into replies. The
 * sheet's m_active, m_history and modal fields tie these steps together, so page changes go
 * through ActivatePage.
 */
#include "platform/mfc/mfc_dialog.h"

#include "platform/mfc/mfc_app.h"
#include "platform/win/resources.h"
#include "platform/win/services.h"

#include <algorithm>

// ---- CDialog ----------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
    ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
END_MESSAGE_MAP()

CDialog::CDialog() = default;

// Only records the ids and the parent; the window comes with DoModal or Create. The template id
// also serves as the help id.
CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDTemplate(templateId), m_pParentWnd(parent)
{
    m_nIDHelp = templateId;
}

CDialog::~CDialog() = default;

const win::DialogTemplate* CDialog::GetTemplate() const
{
    return win::FindDialog(m_nIDTemplate);
}

BOOL CDialog::CreateDlgWindow(HWND parent, DWORD addStyle, DWORD removeStyle)
{
    const win::DialogTemplate* t = GetTemplate();
    if (!t) {
        win::Log("dialog template " + std::to_string(m_nIDTemplate) + " is not registered");
        return FALSE;
    }
    // Copied to a local so that the callback captures the value and does not depend on the member
    // later.
    bool modal = m_bModal != FALSE;
    HWND h = win::CreateDialogWindow(*t, parent, addStyle, removeStyle, [this, modal](HWND hwnd) {
        // Messages reach this object's message map only once the window is attached to it.
        SubclassWindow(hwnd);
        if (win::Window* w = win::WindowFromHandle(hwnd)) w->dialog.modal = modal;
    });
    return h ? TRUE : FALSE;
}

// Picks the window to block: the top-level window above the given parent, else the main window if
// it still exists, else the active window.
HWND CDialog::PreModal()
{
    HWND parent = nullptr;
    if (m_pParentWnd && m_pParentWnd->m_hWnd) {
        CWnd* top = m_pParentWnd->GetTopLevelParent();
        // The top-level window is taken because DoModal disables it; disabling only a child would
        // leave the rest of its frame usable.
        parent = top ? top->m_hWnd : m_pParentWnd->m_hWnd;
    } else if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd && IsWindow(app->m_pMainWnd->m_hWnd)) {
        parent = app->m_pMainWnd->m_hWnd;
    } else {
        parent = ::GetActiveWindow();
    }
    return parent;
}

INT_PTR CDialog::DoModal()
{
    // An object can have one window at a time. The answer -1 is also given when the window cannot
    // be created.
    if (m_hWnd) return -1;
    HWND parent = PreModal();
    // Noted before anything changes: a parent already disabled, for instance by an outer modal
    // dialog, must still be disabled when this one ends.
    bool disableParent = parent && ::IsWindowEnabled(parent);
    m_bModal = TRUE;
    // The flags are set before the window exists because EndDialog may be called while it is being
    // created, as OnInitDialog does when the data cannot be shown.
    m_bContinueModal = TRUE;
    m_nModalResult = -1;
    // WS_CHILD is taken off so that a template meant for a page can still run as a window of its
    // own.
    if (!CreateDlgWindow(parent, 0, WS_CHILD)) {
        m_bModal = FALSE;
        return -1;
    }
    // Kept in a local because m_hWnd may no longer name the window after the loop.
    HWND h = m_hWnd;
    // If EndDialog was already called during creation, the loop is skipped and the window is never
    // shown.
    if (m_bContinueModal && IsWindow(h)) {
        if (disableParent) ::EnableWindow(parent, FALSE);
        ::ShowWindow(h, SW_SHOW);
        HWND previousActive = ::SetActiveWindow(h);
        bool ended = win::RunModalLoop(h, [this] { return !m_bContinueModal; });
        // The loop can stop without the dialog having been ended; that counts as Cancel. If
        // EndDialog did run, its result is kept.
        if (!ended && m_bContinueModal) {
            win::Log("modal dialog " + std::to_string(m_nIDTemplate) + " could not end by input; it is cancelled");
            m_nModalResult = IDCANCEL;
            m_bContinueModal = FALSE;
        }
        // The parent is enabled before the dialog is destroyed; otherwise the system would find
        // the owner disabled and activate some other window.
        if (disableParent && IsWindow(parent)) ::EnableWindow(parent, TRUE);
        if (IsWindow(previousActive)) ::SetActiveWindow(previousActive);
    }
    INT_PTR result = m_nModalResult;
    m_bModal = FALSE;
    if (IsWindow(h)) ::DestroyWindow(h);
    return result;
}

// Makes a modeless dialog and returns at once; the template's own styles apply unchanged.
BOOL CDialog::Create(UINT templateId, CWnd* parent)
{
    m_nIDTemplate = templateId;
    // A help id that is already set is kept.
    if (!m_nIDHelp) m_nIDHelp = templateId;
    m_pParentWnd = parent;
    m_bModal = FALSE;
    HWND owner = parent ? parent->m_hWnd : nullptr;
    if (!owner)
        if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd) owner = app->m_pMainWnd->m_hWnd;
    return CreateDlgWindow(owner, 0, 0);
}

// For a modal dialog the result and the flag are stored first, so DoModal's loop finds both when
// it next tests its condition. A modeless dialog has no result to keep.
void CDialog::EndDialog(int result)
{
    if (m_bModal) {
        m_nModalResult = result;
        m_bContinueModal = FALSE;
    }
    if (m_hWnd) ::EndDialog(m_hWnd, result);
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM)
{
    return OnInitDialog();
}

BOOL CDialog::OnInitDialog()
{
    // UpdateData(FALSE) copies the members into the controls. On failure the dialog ends with -1,
    // which DoModal then returns.
    if (!UpdateData(FALSE)) {
        win::Log("dialog " + std::to_string(m_nIDTemplate) + ": data could not be shown");
        EndDialog(-1);
        return FALSE;
    }
    return TRUE;
}

void CDialog::OnOK()
{
    // UpdateData(TRUE) reads and checks the controls; when it fails the dialog stays open for
    // correction.
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    // The controls are not read back, so the members keep the values from before the edits.
    EndDialog(IDCANCEL);
}

void CDialog::NextDlgCtrl() const
{
    HWND next = ::GetNextDlgTabItem(m_hWnd, ::GetFocus(), FALSE);
    if (next) ::SetFocus(next);
}

void CDialog::PrevDlgCtrl() const
{
    HWND prev = ::GetNextDlgTabItem(m_hWnd, ::GetFocus(), TRUE);
    if (prev) ::SetFocus(prev);
}

void CDialog::GotoDlgCtrl(CWnd* control)
{
    if (!control) return;
    win::FocusControl(control->m_hWnd);
}

void CDialog::SetDefID(UINT id)
{
    SendMessage(DM_SETDEFID, id);
}

DWORD CDialog::GetDefID() const
{
    // The reply carries more than the id, which is in the low word;
    // CPropertySheet::FocusActivePage takes LOWORD of the same message's answer.
    return static_cast<DWORD>(SendMessage(DM_GETDEFID));
}

BOOL CDialog::PreTranslateMessage(MSG* msg)
{
    // A child dialog (a page) leaves the dialog keys to the window it sits in.
    if (!msg || (GetStyle() & WS_CHILD)) return FALSE;
    // Only keyboard messages go on to IsDialogMessage, which handles Tab, arrows, Enter and
    // Escape; TRUE means the message has been dealt with.
    if (msg->message < WM_KEYDOWN || msg->message > WM_SYSCHAR) return FALSE;
    return ::IsDialogMessage(m_hWnd, msg);
}

// Tries help for the focused control first, then the dialog's own topic, and opens the help finder
// when there is no help id.
void CDialog::OnHelp()
{
    if (HelpFromFocus()) return;
    if (m_nIDHelp)
        WinHelp(HID_BASE_RESOURCE + m_nIDHelp, HELP_CONTEXT);
    else
        WinHelp(0, HELP_FINDER);
}

BOOL CDialog::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    // The dialog's own handlers come first. Only commands and their update requests go on to the
    // application; other codes stop here.
    if (CWnd::OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
    if (code != CN_COMMAND && code != CN_UPDATE_COMMAND_UI) return FALSE;
    CWinApp* app = AfxGetApp();
    return app ? app->OnCmdMsg(id, code, extra, handlerInfo) : FALSE;
}

// ---- CPropertyPage ------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)

BEGIN_MESSAGE_MAP(CPropertyPage, CDialog)
END_MESSAGE_MAP()

CPropertyPage::CPropertyPage() = default;

// With a caption id of 0 the caption stays empty, and the sheet then labels the tab with the
// template's caption.
CPropertyPage::CPropertyPage(UINT templateId, UINT captionId) : CDialog(templateId, nullptr)
{
    if (captionId) {
        m_strCaption.LoadString(captionId);
        m_psp.dwFlags |= PSP_USETITLE;
    }
}

CPropertyPage::~CPropertyPage()
{
    // Leaves the sheet so that its page list holds no dead pointer. The sheet's destructor clears
    // m_pSheet in turn, so either of the two may be destroyed first.
    if (m_pSheet) m_pSheet->RemovePage(this);
}

BOOL CPropertyPage::OnSetActive()
{
    // The first activation found the data shown by OnInitDialog.
    if (m_bFirstSetActive) {
        m_bFirstSetActive = FALSE;
        return TRUE;
    }
    // On a later visit the members are shown again, as they may have changed meanwhile. A failure
    // makes the sheet refuse the activation.
    return UpdateData(FALSE);
}

// Leaving a page stores its fields in the members; FALSE keeps the page in front.
BOOL CPropertyPage::OnKillActive()
{
    return UpdateData(TRUE);
}

// The fields are not read here: the sheet sends PSN_KILLACTIVE to the active page before it sends
// PSN_APPLY to the pages.
BOOL CPropertyPage::OnApply()
{
    OnOK();
    m_bModified = FALSE;
    return TRUE;
}

void CPropertyPage::OnReset()
{
    OnCancel();
}

// Empty on purpose of the call chain: the base version would end the page's own window, while
// closing belongs to the sheet. OnCancel is empty for the same reason.
void CPropertyPage::OnOK() {}

void CPropertyPage::OnCancel() {}

void CPropertyPage::SetModified(BOOL changed)
{
    // The flag is stored before the message goes out because the sheet's OnChanged reads it
    // through IsModified.
    m_bModified = changed;
    if (m_pSheet && m_pSheet->m_hWnd)
        m_pSheet->SendMessage(changed ? PSM_CHANGED : PSM_UNCHANGED, reinterpret_cast<WPARAM>(m_hWnd));
}

void CPropertyPage::CancelToClose()
{
    // Works only on a sheet with a window: the OK button is relabelled to mean "Close" and Cancel
    // is disabled.
    if (!m_pSheet || !m_pSheet->m_hWnd) return;
    ::SetDlgItemText(m_pSheet->m_hWnd, IDOK, "Закрыть");
    ::EnableWindow(::GetDlgItem(m_pSheet->m_hWnd, IDCANCEL), FALSE);
}

BOOL CPropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    // Only notifications from the page's own sheet are handled here; those from controls go to
    // CDialog.
    if (header && m_pSheet && header->hwndFrom == m_pSheet->m_hWnd) {
        switch (header->code) {
        // The replies differ in sense: -1 refuses an activation, while TRUE refuses
        // PSN_KILLACTIVE, PSN_QUERYCANCEL and PSN_WIZFINISH. The methods return TRUE for consent,
        // so their answers are inverted.
        case PSN_SETACTIVE: *result = OnSetActive() ? 0 : -1; return TRUE;
        case PSN_KILLACTIVE: *result = OnKillActive() ? FALSE : TRUE; return TRUE;
        case PSN_APPLY: *result = OnApply() ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE; return TRUE;
        case PSN_RESET: OnReset(); *result = 0; return TRUE;
        case PSN_QUERYCANCEL: *result = OnQueryCancel() ? FALSE : TRUE; return TRUE;
        // Passed on unchanged for DoWizardStep to read: 0 is the usual neighbour, -1 stays, and
        // another value is the template id of the page to go to.
        case PSN_WIZNEXT: *result = OnWizardNext(); return TRUE;
        case PSN_WIZBACK: *result = OnWizardBack(); return TRUE;
        case PSN_WIZFINISH: *result = OnWizardFinish() ? FALSE : TRUE; return TRUE;
        case PSN_HELP:
            // The page's own help command, else the page's topic.
            if (!OnCmdMsg(ID_HELP, CN_COMMAND, nullptr, nullptr)) OnHelp();
            *result = 0;
            return TRUE;
        default: break;
        }
    }
    return CDialog::OnNotify(wParam, lParam, result);
}

// ---- CPropertySheet -------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

BEGIN_MESSAGE_MAP(CPropertySheet, CWnd)
    ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
    ON_MESSAGE(PSM_SETWIZBUTTONS, OnSetWizButtons)
    ON_MESSAGE(PSM_PRESSBUTTON, OnPressButton)
    ON_MESSAGE(PSM_GETCURRENTPAGEHWND, OnGetCurrentPageHwnd)
    ON_MESSAGE(PSM_SETCURSEL, OnSetCurSel)
    ON_MESSAGE(PSM_GETTABCONTROL, OnGetTabControl)
    ON_MESSAGE(PSM_INDEXTOHWND, OnIndexToHwnd)
    ON_MESSAGE(PSM_CHANGED, OnChanged)
    ON_MESSAGE(PSM_UNCHANGED, OnChanged)
END_MESSAGE_MAP()

namespace {
// Layout sizes in dialog units, used by BuildSheetWindow for the template.
constexpr int kMargin = 4;
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;
} // namespace

CPropertySheet::CPropertySheet()
{
    // Sheets ask for a Help button by default; it is made only if this flag is still set when the
    // window is built.
    m_psh.dwFlags = PSH_HASHELP;
}

CPropertySheet::CPropertySheet(UINT captionId, CWnd* parent, UINT selectPage) : m_pParentWnd(parent)
{
    m_psh.dwFlags = PSH_HASHELP;
    m_psh.nStartPage = selectPage;
    m_strCaption.LoadString(captionId);
}

CPropertySheet::CPropertySheet(const char* caption, CWnd* parent, UINT selectPage)
    : m_strCaption(caption), m_pParentWnd(parent)
{
    m_psh.dwFlags = PSH_HASHELP;
    m_psh.nStartPage = selectPage;
}

CPropertySheet::~CPropertySheet()
{
    // Pages are not owned by the sheet. Their back pointers are cleared so that a page destroyed
    // later does not call RemovePage on a sheet that is gone.
    for (CPropertyPage* page : m_pages)
        if (page) page->m_pSheet = nullptr;
    if (m_hWnd) DestroyWindow();
}

// Stores the pointer without taking ownership. While the sheet is open the page also gets a tab at
// once, but its window waits for the first activation.
void CPropertySheet::AddPage(CPropertyPage* page)
{
    if (!page) return;
    page->m_pSheet = this;
    m_pages.push_back(page);
    if (m_hWnd) {
        const win::DialogTemplate* t = win::FindDialog(page->m_nIDTemplate);
        // The tab label is the page's caption, else the template's, else empty.
        std::string title = !page->m_strCaption.IsEmpty() ? page->m_strCaption.str() : (t ? t->caption : std::string());
        if (CTabCtrl* tab = GetTabControl()) tab->InsertItem(GetPageCount() - 1, title.c_str());
        if (m_active < 0) ActivatePage(0, false);
    }
}

void CPropertySheet::RemovePage(CPropertyPage* page)
{
    int index = GetPageIndex(page);
    if (index >= 0) RemovePage(index);
}

void CPropertySheet::RemovePage(int index)
{
    if (index < 0 || index >= GetPageCount()) return;
    CPropertyPage* page = m_pages[static_cast<size_t>(index)];
    if (m_hWnd) {
        if (index == m_active) {
            // The right neighbour takes over, or the left one when the last page goes: of three
            // pages, removing index 2 activates 1. A lone page gives -1, so there is none to
            // activate.
            int other = index + 1 < GetPageCount() ? index + 1 : index - 1;
            if (other >= 0) ActivatePage(other, false);
            // No other page took over, so the index must not keep naming the page being removed.
            if (m_active == index) m_active = -1;
        }
        if (CTabCtrl* tab = GetTabControl()) tab->DeleteItem(index);
        if (page && page->m_hWnd) page->DestroyWindow();
    }
    if (page) page->m_pSheet = nullptr;
    m_pages.erase(m_pages.begin() + index);
    // Pages behind the removed one move down: with page 2 active, removing page 1 makes the same
    // page number 1.
    if (m_active > index) --m_active;
    if (m_active >= 0 && GetTabControl()) GetTabControl()->SetCurSel(m_active);
}

CPropertyPage* CPropertySheet::GetPage(int index) const
{
    if (index < 0 || index >= GetPageCount()) return nullptr;
    return m_pages[static_cast<size_t>(index)];
}

int CPropertySheet::GetPageIndex(CPropertyPage* page) const
{
    auto it = std::find(m_pages.begin(), m_pages.end(), page);
    return it == m_pages.end() ? -1 : static_cast<int>(it - m_pages.begin());
}

CPropertyPage* CPropertySheet::GetActivePage() const
{
    return GetPage(GetActiveIndex());
}

int CPropertySheet::GetActiveIndex() const
{
    // Before the window exists the start page counts as active; SetActivePage writes to the same
    // field.
    return m_hWnd ? m_active : static_cast<int>(m_psh.nStartPage);
}

BOOL CPropertySheet::SetActivePage(int index)
{
    if (!m_hWnd) {
        if (index < 0 || index >= GetPageCount()) return FALSE;
        m_psh.nStartPage = static_cast<UINT>(index);
        return TRUE;
    }
    // With a window open, the current page is asked first and may refuse to be left.
    return ActivatePage(index, true);
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* page)
{
    return SetActivePage(GetPageIndex(page));
}

CTabCtrl* CPropertySheet::GetTabControl() const
{
    // A wizard has no tab control, so callers must be ready for null.
    HWND tab = ::GetDlgItem(m_hWnd, AFX_IDC_TAB_CONTROL);
    return tab ? static_cast<CTabCtrl*>(CWnd::FromHandle(tab)) : nullptr;
}

void CPropertySheet::SetTitle(const char* title, UINT)
{
    m_strCaption = title;
    if (m_hWnd) SetWindowText(title);
}

void CPropertySheet::UpdateWizardButtons()
{
    if (!m_hWnd || !IsWizard()) return;
    DWORD f = m_dwWizButtons;
    ::EnableWindow(::GetDlgItem(m_hWnd, ID_WIZBACK), (f & PSWIZB_BACK) != 0);
    // Either finish flag puts Finish in place of Next, but only PSWIZB_FINISH enables it.
    bool finish = (f & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH)) != 0;
    ::ShowWindow(::GetDlgItem(m_hWnd, ID_WIZNEXT), finish ? SW_HIDE : SW_SHOW);
    ::EnableWindow(::GetDlgItem(m_hWnd, ID_WIZNEXT), (f & PSWIZB_NEXT) != 0);
    ::ShowWindow(::GetDlgItem(m_hWnd, ID_WIZFINISH), finish ? SW_SHOW : SW_HIDE);
    ::EnableWindow(::GetDlgItem(m_hWnd, ID_WIZFINISH), (f & PSWIZB_FINISH) != 0);
    // The default button follows the visible one, so Enter presses Next or Finish as fits.
    SendMessage(DM_SETDEFID, finish ? ID_WIZFINISH : ID_WIZNEXT);
}

void CPropertySheet::SetWizardButtons(DWORD flags)
{
    // The flags are kept even without a window; HandleInitDialog applies them when the wizard
    // opens.
    m_dwWizButtons = flags;
    UpdateWizardButtons();
}

void CPropertySheet::SetFinishText(const char* text)
{
    // Has effect only while the window exists. Finish is left as the only step button, with Next
    // and Back hidden.
    if (!m_hWnd) return;
    ::SetDlgItemText(m_hWnd, ID_WIZFINISH, text);
    ::ShowWindow(::GetDlgItem(m_hWnd, ID_WIZFINISH), SW_SHOW);
    ::ShowWindow(::GetDlgItem(m_hWnd, ID_WIZNEXT), SW_HIDE);
    ::ShowWindow(::GetDlgItem(m_hWnd, ID_WIZBACK), SW_HIDE);
}

BOOL CPropertySheet::PressButton(int button)
{
    if (!m_hWnd) return FALSE;
    SendMessage(PSM_PRESSBUTTON, static_cast<WPARAM>(button));
    // TRUE says only that the message was sent; a page may still have refused the action.
    return TRUE;
}

// A modal sheet is only told to stop, and DoModal destroys its window afterwards. A modeless sheet
// loses its window right here, so code after this call must not rely on m_hWnd.
void CPropertySheet::EndDialog(int result)
{
    m_result = result;
    if (m_modal) {
        m_continueModal = false;
        if (m_hWnd) ::EndDialog(m_hWnd, result);
    } else if (m_hWnd) {
        DestroyWindow();
    }
}

BOOL CPropertySheet::BuildSheetWindow(HWND parent, DWORD style, DWORD exStyle, bool modal)
{
    if (m_pages.empty()) {
        win::Log("property sheet \"" + m_strCaption.str() + "\" has no pages");
        return FALSE;
    }
    // The smallest page area; larger page templates widen it so that the biggest page fits. Pages
    // without a registered template do not count.
    int maxW = 212, maxH = 114;
    for (CPropertyPage* page : m_pages) {
        if (const win::DialogTemplate* t = win::FindDialog(page->m_nIDTemplate)) {
            maxW = std::max(maxW, t->cx);
            maxH = std::max(maxH, t->cy);
        }
    }
    bool wizard = IsWizard();
    bool child = (style & WS_CHILD) != 0;
    win::DialogTemplate t;
    t.caption = m_strCaption.str();
    t.style = style | DS_SETFONT;
    t.exStyle = exStyle;
    // The tabs take 14 units above the page. For a 212 by 114 page in a tabbed sheet with buttons,
    // pageTop is 18, the body 220 by 136 and the sheet 228 by 158.
    int pageTop = wizard ? kMargin : kMargin + 14;
    int bodyW = maxW + 2 * kMargin;
    int bodyH = maxH + pageTop + kMargin;
    t.cx = bodyW + 2 * kMargin;
    t.cy = bodyH + kMargin + (child ? 0 : kButtonHeight + kMargin);
    if (!wizard) t.items.push_back(win::dlg::Tab(static_cast<int>(AFX_IDC_TAB_CONTROL), kMargin, kMargin, bodyW, bodyH));
    // A sheet embedded as a child window gets no buttons, and its height leaves out their row.
    if (!child) {
        std::vector<std::pair<int, std::string>> buttons;
        if (wizard) {
            buttons = {{static_cast<int>(ID_WIZBACK), "< &Назад"}, {static_cast<int>(ID_WIZNEXT), "&Далее >"},
                       {static_cast<int>(ID_WIZFINISH), "Готово"}, {IDCANCEL, "Отмена"}};
        } else {
            buttons = {{IDOK, "OK"}, {IDCANCEL, "Отмена"}};
            if (!(m_psh.dwFlags & PSH_NOAPPLYNOW)) buttons.emplace_back(static_cast<int>(ID_APPLY_NOW), "Применить");
        }
        if (m_psh.dwFlags & PSH_HASHELP) buttons.emplace_back(IDHELP, "Справка");
        // Lines the row up with the right margin. With width 228 and four buttons, x starts at 228
        // - 4 - 216 + 4 = 12, and the last button runs from 174 to 224.
        int x = t.cx - kMargin - static_cast<int>(buttons.size()) * (kButtonWidth + kMargin) + kMargin;
        int y = t.cy - kMargin - kButtonHeight;
        for (auto& [id, text] : buttons) {
            win::DialogItem item = (id == IDOK || id == static_cast<int>(ID_WIZNEXT))
                                       ? win::dlg::DefPushButton(text, id, x, y, kButtonWidth, kButtonHeight)
                                       : win::dlg::PushButton(text, id, x, y, kButtonWidth, kButtonHeight);
            // Finish stays hidden until UpdateWizardButtons shows it, and Apply stays disabled
            // until a page reports a change.
            if (id == static_cast<int>(ID_WIZFINISH)) item.hidden = true;
            if (id == static_cast<int>(ID_APPLY_NOW)) item.style |= WS_DISABLED;
            t.items.push_back(item);
            x += kButtonWidth + kMargin;
        }
    }
    // Set before the window is made, because an EndDialog call during creation chooses its branch
    // by this flag.
    m_modal = modal;
    HWND h = win::CreateDialogWindow(t, parent, 0, 0, [this, modal](HWND hwnd) {
        SubclassWindow(hwnd);
        if (win::Window* w = win::WindowFromHandle(hwnd)) {
            w->dialog.modal = modal;
            if (IsWizard()) w->dialog.defId = static_cast<WORD>(ID_WIZNEXT);
        }
    });
    return h ? TRUE : FALSE;
}

LRESULT CPropertySheet::HandleInitDialog(WPARAM, LPARAM)
{
    if (CTabCtrl* tab = GetTabControl()) {
        // The tabs are added in page order, so a tab's index is also the page's index in m_pages.
        for (int i = 0; i < GetPageCount(); ++i) {
            CPropertyPage* page = m_pages[static_cast<size_t>(i)];
            const win::DialogTemplate* t = win::FindDialog(page->m_nIDTemplate);
            std::string title = !page->m_strCaption.IsEmpty() ? page->m_strCaption.str() : (t ? t->caption : std::string());
            tab->InsertItem(i, title.c_str());
        }
    }
    int start = static_cast<int>(m_psh.nStartPage);
    // A start page out of range falls back to the first.
    if (start < 0 || start >= GetPageCount()) start = 0;
    if (!ActivatePage(start, false)) {
        // The start page may refuse to be shown or fail to be created; the others are then tried
        // in order until one becomes active.
        for (int i = 0; i < GetPageCount() && m_active < 0; ++i)
            if (i != start) ActivatePage(i, false);
    }
    if (IsWizard()) UpdateWizardButtons();
    return OnInitDialog();
}

BOOL CPropertySheet::OnInitDialog()
{
    return TRUE;
}

BOOL CPropertySheet::CreatePageWindow(CPropertyPage* page)
{
    page->m_pParentWnd = this;
    page->m_bModal = FALSE;
    // A new window is filled by OnInitDialog, so OnSetActive must skip its refresh once more.
    page->m_bFirstSetActive = TRUE;
    // Turns the page's template into a child without frame or caption. WS_VISIBLE is removed so
    // that the page stays hidden until ActivatePage shows it, and DS_CONTROL lets Tab move between
    // the page's fields and the sheet's.
    if (!page->CreateDlgWindow(m_hWnd, WS_CHILD | DS_CONTROL,
                               WS_POPUP | WS_CAPTION | WS_VISIBLE | WS_SYSMENU | WS_DISABLED | WS_THICKFRAME)) {
        return FALSE;
    }
    int top = IsWizard() ? kMargin : kMargin + 14;
    // In the tab order the page comes right after the tabs (first in a
    // wizard), before the sheet's buttons.
    const HWND tab = ::GetDlgItem(m_hWnd, AFX_IDC_TAB_CONTROL);
    ::SetWindowPos(page->m_hWnd, tab ? tab : HWND_TOP, 2 * kMargin, top + kMargin, 0, 0, SWP_NOSIZE);
    return page->m_hWnd ? TRUE : FALSE;
}

void CPropertySheet::FocusActivePage()
{
    CPropertyPage* page = GetActivePage();
    if (!m_hWnd || !page || !page->m_hWnd) return;
    HWND target = ::GetNextDlgTabItem(page->m_hWnd, nullptr, FALSE);
    // The search may find nothing or a window outside the page; neither counts as a field of the
    // page.
    if (!target || !::IsChild(page->m_hWnd, target)) {
        // A page without a field: the tabs, or a wizard's default button.
        target = ::GetDlgItem(m_hWnd, AFX_IDC_TAB_CONTROL);
        if (!target) target = ::GetDlgItem(m_hWnd, LOWORD(static_cast<DWORD>(SendMessage(DM_GETDEFID))));
        // A hidden or disabled control cannot take the focus, so the sheet's first tab stop is
        // used.
        if (target && (!::IsWindowVisible(target) || !::IsWindowEnabled(target))) target = ::GetNextDlgTabItem(m_hWnd, nullptr, FALSE);
    }
    win::FocusControl(target);
}

// Gives 1 for the next page, -1 for the one before and 0 for other keys. Shift reverses Tab, but
// together with Page Up or Page Down it gives 0.
int CPropertySheet::PageStepOfKey(UINT virtualKey, BYTE modifiers)
{
    if (!win::IsWindowKey(virtualKey, modifiers)) return 0;
    const bool shift = (modifiers & FSHIFT) != 0;
    if (virtualKey == VK_TAB) return shift ? -1 : 1;
    if (virtualKey == VK_NEXT && !shift) return 1;
    if (virtualKey == VK_PRIOR && !shift) return -1;
    return 0;
}

BOOL CPropertySheet::StepPage(int step)
{
    const int count = GetPageCount();
    if (count < 2 || m_active < 0) return FALSE;
    // The remainder of a negative number is negative in C++, hence the added count: from page 0 of
    // 3 with step -1, -1 % 3 is -1, and (-1 + 3) % 3 is 2.
    const int target = ((m_active + step) % count + count) % count;
    if (!ActivatePage(target, true)) return FALSE;
    FocusActivePage();
    return TRUE;
}

LRESULT CPropertySheet::SendPageNotify(CPropertyPage* page, UINT code)
{
    // A page never shown has no window to ask, and the 0 returned reads as consent.
    if (!page || !page->m_hWnd) return 0;
    NMHDR header;
    header.hwndFrom = m_hWnd;
    header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    header.code = code;
    // SendMessage returns only after the page has answered, so the header can live on the stack.
    return ::SendMessage(page->m_hWnd, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

// Asks the current page if required, creates the new one if needed and asks it too, and only then
// swaps them. Until that point a refusal leaves the old page visible and m_active unchanged.
BOOL CPropertySheet::ActivatePage(int index, bool validateCurrent)
{
    if (index < 0 || index >= GetPageCount()) return FALSE;
    if (index == m_active) return TRUE;
    CPropertyPage* current = GetPage(m_active);
    if (validateCurrent && current && SendPageNotify(current, PSN_KILLACTIVE)) return FALSE;
    CPropertyPage* page = m_pages[static_cast<size_t>(index)];
    if (!page->m_hWnd && !CreatePageWindow(page)) return FALSE;
    if (SendPageNotify(page, PSN_SETACTIVE) == -1) return FALSE;
    // The page's handler may have closed the sheet or the page, so both windows are checked again.
    if (!m_hWnd || !page->m_hWnd) return FALSE;
    if (current && current->m_hWnd && current != page) ::ShowWindow(current->m_hWnd, SW_HIDE);
    ::ShowWindow(page->m_hWnd, SW_SHOW);
    m_active = index;
    // Keeps the tabs in step when the change came from a key, a message or code instead of a
    // click.
    if (CTabCtrl* tab = GetTabControl()) tab->SetCurSel(index);
    if (HWND help = ::GetDlgItem(m_hWnd, IDHELP)) ::EnableWindow(help, (page->m_psp.dwFlags & PSP_HASHELP) != 0);
    return TRUE;
}

void CPropertySheet::DoOK()
{
    CPropertyPage* current = GetActivePage();
    // The active page must store its fields before any page is asked to apply them.
    if (current && SendPageNotify(current, PSN_KILLACTIVE)) return;
    for (int i = 0; i < GetPageCount(); ++i) {
        CPropertyPage* page = m_pages[static_cast<size_t>(i)];
        // A page that was never opened has no window and no edits to apply.
        if (!page->m_hWnd) continue;
        LRESULT r = SendPageNotify(page, PSN_APPLY);
        if (r != PSNRET_NOERROR) {
            // The page that refused comes to the front without asking the current one again, and
            // the sheet stays open. Pages before it have already been applied.
            ActivatePage(i, false);
            return;
        }
        // A page may close the sheet while applying; the loop then has no window to go on with.
        if (!m_hWnd) return;
    }
    if (HWND apply = ::GetDlgItem(m_hWnd, ID_APPLY_NOW)) ::EnableWindow(apply, FALSE);
    EndDialog(IDOK);
}

void CPropertySheet::DoCancel()
{
    CPropertyPage* current = GetActivePage();
    if (current && SendPageNotify(current, PSN_QUERYCANCEL)) return;
    // Walks a copy, so a page that leaves the sheet while handling PSN_RESET does not upset the
    // loop.
    for (CPropertyPage* page : std::vector<CPropertyPage*>(m_pages))
        if (page->m_hWnd) SendPageNotify(page, PSN_RESET);
    EndDialog(IDCANCEL);
}

void CPropertySheet::DoWizardStep(UINT code)
{
    CPropertyPage* current = GetActivePage();
    if (!current) return;
    if (code == PSN_WIZFINISH) {
        if (SendPageNotify(current, PSN_KILLACTIVE)) return;
        if (SendPageNotify(current, PSN_WIZFINISH)) return;
        // A finished wizard ends with ID_WIZFINISH, so callers of DoModal must compare with that
        // and not with IDOK.
        EndDialog(static_cast<int>(ID_WIZFINISH));
        return;
    }
    LRESULT r = SendPageNotify(current, code);
    if (r == -1) return;
    int target;
    // A reply other than 0 and -1 is the template id of the page to go to; an id that no page has
    // cancels the step.
    if (r != 0) {
        target = -1;
        for (int i = 0; i < GetPageCount(); ++i)
            if (m_pages[static_cast<size_t>(i)]->m_nIDTemplate == static_cast<UINT>(r)) target = i;
        if (target < 0) return;
    } else if (code == PSN_WIZNEXT) {
        target = m_active + 1;
    } else {
        // Back returns to the page the user came from: after a jump from 0 to 3 it goes to 0, not
        // 2. Without a history it takes the page before.
        target = m_history.empty() ? m_active - 1 : m_history.back();
    }
    if (target < 0 || target >= GetPageCount()) return;
    // Only Next makes the page store and check its fields; Back leaves them unread, so incomplete
    // input does not hold the user there.
    if (code == PSN_WIZNEXT && SendPageNotify(current, PSN_KILLACTIVE)) return;
    // ActivatePage changes m_active, so the page being left is noted first for the history.
    int from = m_active;
    if (ActivatePage(target, false)) {
        if (code == PSN_WIZNEXT)
            m_history.push_back(from);
        else if (!m_history.empty())
            m_history.pop_back();
        // The button pressed may be gone from the new page: the focus goes
        // to the new page's first field.
        FocusActivePage();
    }
}

BOOL CPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT id = LOWORD(wParam);
    UINT code = HIWORD(wParam);
    HWND from = reinterpret_cast<HWND>(lParam);
    // Menus and accelerators have no sender. Otherwise the control must sit directly on the sheet,
    // so a button inside a page with the same id is not mistaken for the sheet's own.
    bool ours = !from || ::GetParent(from) == m_hWnd;
    // The value 1 in the high word marks an accelerator key; BN_CLICKED is 0, which menus send as
    // well.
    if (ours && (code == BN_CLICKED || code == 1)) {
        switch (id) {
        case IDOK: DoOK(); return TRUE;
        case IDCANCEL: DoCancel(); return TRUE;
        case ID_APPLY_NOW: {
            CPropertyPage* current = GetActivePage();
            // Apply follows the same order as DoOK, with the active page storing its fields first,
            // but leaves the sheet open.
            if (current && SendPageNotify(current, PSN_KILLACTIVE)) return TRUE;
            for (int i = 0; i < GetPageCount(); ++i) {
                CPropertyPage* page = m_pages[static_cast<size_t>(i)];
                if (page->m_hWnd && SendPageNotify(page, PSN_APPLY) != PSNRET_NOERROR) {
                    ActivatePage(i, false);
                    return TRUE;
                }
            }
            if (HWND apply = ::GetDlgItem(m_hWnd, ID_APPLY_NOW)) ::EnableWindow(apply, FALSE);
            return TRUE;
        }
        case ID_WIZBACK: DoWizardStep(PSN_WIZBACK); return TRUE;
        case ID_WIZNEXT: DoWizardStep(PSN_WIZNEXT); return TRUE;
        case ID_WIZFINISH: DoWizardStep(PSN_WIZFINISH); return TRUE;
        case IDHELP: SendPageNotify(GetActivePage(), PSN_HELP); return TRUE;
        default: break;
        }
    }
    return CWnd::OnCommand(wParam, lParam);
}

BOOL CPropertySheet::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header && header->idFrom == AFX_IDC_TAB_CONTROL && ::GetParent(header->hwndFrom) == m_hWnd) {
        // Sent before the tab changes; answering TRUE keeps the present tab when its page refuses
        // to be left.
        if (header->code == TCN_SELCHANGING) {
            CPropertyPage* current = GetActivePage();
            *result = (current && SendPageNotify(current, PSN_KILLACTIVE)) ? TRUE : FALSE;
            return TRUE;
        }
        if (header->code == TCN_SELCHANGE) {
            int index = GetTabControl() ? GetTabControl()->GetCurSel() : -1;
            // The old page already agreed during TCN_SELCHANGING, so it is not asked twice. The
            // tab has moved by now and must be set back if the new page cannot be shown.
            if (!ActivatePage(index, false) && GetTabControl()) GetTabControl()->SetCurSel(m_active);
            *result = 0;
            return TRUE;
        }
    }
    return CWnd::OnNotify(wParam, lParam, result);
}

LRESULT CPropertySheet::OnSetWizButtons(WPARAM, LPARAM lParam)
{
    SetWizardButtons(static_cast<DWORD>(lParam));
    return 0;
}

LRESULT CPropertySheet::OnPressButton(WPARAM wParam, LPARAM)
{
    switch (static_cast<int>(wParam)) {
    case PSBTN_BACK: DoWizardStep(PSN_WIZBACK); break;
    case PSBTN_NEXT: DoWizardStep(PSN_WIZNEXT); break;
    case PSBTN_FINISH: DoWizardStep(PSN_WIZFINISH); break;
    case PSBTN_OK: DoOK(); break;
    // Sent as a command because the work of Apply is done in OnCommand.
    case PSBTN_APPLYNOW: SendMessage(WM_COMMAND, MAKEWPARAM(ID_APPLY_NOW, BN_CLICKED)); break;
    case PSBTN_CANCEL: DoCancel(); break;
    case PSBTN_HELP: SendPageNotify(GetActivePage(), PSN_HELP); break;
    default: break;
    }
    return 0;
}

LRESULT CPropertySheet::OnGetCurrentPageHwnd(WPARAM, LPARAM)
{
    CPropertyPage* page = GetActivePage();
    return reinterpret_cast<LRESULT>(page ? page->m_hWnd : nullptr);
}

LRESULT CPropertySheet::OnSetCurSel(WPARAM wParam, LPARAM)
{
    return ActivatePage(static_cast<int>(wParam), true);
}

LRESULT CPropertySheet::OnIndexToHwnd(WPARAM index, LPARAM)
{
    // The page's window, or none while the page has not been shown yet.
    CPropertyPage* page = GetPage(static_cast<int>(index));
    return page ? reinterpret_cast<LRESULT>(page->m_hWnd) : 0;
}

LRESULT CPropertySheet::OnGetTabControl(WPARAM, LPARAM)
{
    return reinterpret_cast<LRESULT>(::GetDlgItem(m_hWnd, AFX_IDC_TAB_CONTROL));
}

LRESULT CPropertySheet::OnChanged(WPARAM, LPARAM)
{
    const MSG* m = GetCurrentMessage();
    // One handler serves both messages, so the current message tells which of them arrived.
    bool changed = m->message == PSM_CHANGED;
    // One page without changes does not settle it: Apply stays enabled while any other page is
    // still modified.
    if (!changed)
        for (CPropertyPage* page : m_pages) changed = changed || page->IsModified();
    if (HWND apply = ::GetDlgItem(m_hWnd, ID_APPLY_NOW)) ::EnableWindow(apply, changed);
    return 0;
}

INT_PTR CPropertySheet::DoModal()
{
    if (m_hWnd) return -1;
    HWND parent = nullptr;
    if (m_pParentWnd && m_pParentWnd->m_hWnd) {
        CWnd* top = m_pParentWnd->GetTopLevelParent();
        parent = top ? top->m_hWnd : m_pParentWnd->m_hWnd;
    } else if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd && IsWindow(app->m_pMainWnd->m_hWnd)) {
        parent = app->m_pMainWnd->m_hWnd;
    }
    bool disableParent = parent && ::IsWindowEnabled(parent);
    m_continueModal = true;
    // A sheet closed without an explicit result counts as cancelled; -1 is left for a window that
    // could not be made.
    m_result = IDCANCEL;
    // Steps from an earlier run must not lead Back to pages the user has not visited this time.
    m_history.clear();
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CONTEXTHELP;
    if (!BuildSheetWindow(parent, style, 0, true)) {
        m_modal = false;
        return -1;
    }
    HWND h = m_hWnd;
    // The same order as in CDialog::DoModal: skip the loop if already ended, block the parent,
    // run, then enable the parent before the sheet's window is destroyed.
    if (m_continueModal && IsWindow(h)) {
        if (disableParent) ::EnableWindow(parent, FALSE);
        ::ShowWindow(h, SW_SHOW);
        HWND previousActive = ::SetActiveWindow(h);
        bool ended = win::RunModalLoop(h, [this] { return !m_continueModal; });
        if (!ended && m_continueModal) {
            win::Log("property sheet \"" + m_strCaption.str() + "\" could not end by input; it is cancelled");
            m_result = IDCANCEL;
            m_continueModal = false;
        }
        if (disableParent && IsWindow(parent)) ::EnableWindow(parent, TRUE);
        if (IsWindow(previousActive)) ::SetActiveWindow(previousActive);
    }
    INT_PTR result = m_result;
    m_modal = false;
    // Reset so that the next run starts with no active page; otherwise ActivatePage would take an
    // equal index as already shown and create nothing.
    m_active = -1;
    if (IsWindow(h)) ::DestroyWindow(h);
    return result;
}

BOOL CPropertySheet::Create(CWnd* parent, DWORD style, DWORD exStyle)
{
    if (m_hWnd) return FALSE;
    // A style of -1 asks for the usual visible popup. With WS_CHILD the sheet is embedded and has
    // no buttons.
    if (style == static_cast<DWORD>(-1)) style = WS_SYSMENU | WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_CONTEXTHELP | WS_VISIBLE;
    m_pParentWnd = parent;
    m_active = -1;
    HWND owner = parent ? parent->m_hWnd : nullptr;
    // The main window steps in as owner only for a popup; a child sheet needs the parent it was
    // given.
    if (!owner && !(style & WS_CHILD))
        if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd) owner = app->m_pMainWnd->m_hWnd;
    return BuildSheetWindow(owner, style, exStyle, false);
}

BOOL CPropertySheet::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    if (CWnd::OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
    if (code != CN_COMMAND && code != CN_UPDATE_COMMAND_UI) return FALSE;
    CWinApp* app = AfxGetApp();
    // Only a modal sheet passes commands on to the application; a modeless one reports them as not
    // handled.
    return (app && m_modal) ? app->OnCmdMsg(id, code, extra, handlerInfo) : FALSE;
}

void CPropertySheet::OnHelp()
{
    if (HelpFromFocus()) return;
    if (CPropertyPage* page = GetActivePage(); page && page->m_hWnd)
        SendPageNotify(page, PSN_HELP);
    else
        WinHelp(0, HELP_FINDER);
}

BOOL CPropertySheet::PreTranslateMessage(MSG* msg)
{
    // A sheet inside a view leaves its keys to the view that holds it.
    if (!msg || (GetStyle() & WS_CHILD)) return FALSE;
    if (msg->message < WM_KEYDOWN || msg->message > WM_SYSCHAR) return FALSE;
    // Ctrl+Tab and Ctrl+PgDn go to the next page, Ctrl+Shift+Tab and
    // Ctrl+PgUp to the one before, round from the last to the first; the
    // focus goes to the new page's first field. A wizard's pages go by its
    // buttons only.
    if (msg->message == WM_KEYDOWN && !IsWizard() && (msg->hwnd == m_hWnd || ::IsChild(m_hWnd, msg->hwnd)))
        if (const int step = PageStepOfKey(static_cast<UINT>(msg->wParam), win::ModifiersHeld())) {
            StepPage(step);
            // The key is used up even when the page refuses to be left, so that IsDialogMessage
            // does not treat it as an ordinary Tab.
            return TRUE;
        }
    return ::IsDialogMessage(m_hWnd, msg);
}

// ---- CFileDialog ---------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CFileDialog, CDialog)

CFileDialog::CFileDialog(BOOL openFileDialog, const char* defaultExt, const char* fileName, DWORD flags,
                         const char* filter, CWnd* parent)
    : CDialog(0, parent), m_bOpenFileDialog(openFileDialog), m_strDefExt(defaultExt), m_strFilter(filter),
      m_strFileName(fileName)
{
    // Title and starting folder also live in m_ofn and are read only in DoModal, so they can be
    // set after construction.
    m_ofn.Flags = flags;
}

INT_PTR CFileDialog::DoModal()
{
    win::FileDialogRequest request;
    request.open = m_bOpenFileDialog != FALSE;
    request.title = m_ofn.strTitle.str();
    request.filter = m_strFilter.str();
    request.defaultExtension = m_strDefExt.str();
    request.flags = m_ofn.Flags;
    if (!m_strFileName.IsEmpty())
        request.initialPath = win::TextToPath(m_strFileName.str());
    if (!m_ofn.strInitialDir.IsEmpty()) {
        auto dir = win::TextToPath(m_ofn.strInitialDir.str());
        // The starting folder replaces any folder in the file name: "docs" with "old/a.txt" gives
        // "docs/a.txt". Without a name the folder alone is passed.
        request.initialPath = request.initialPath.empty() ? dir : dir / request.initialPath.filename();
    }
    auto result = win::ShowFileDialog(request);
    // On cancel the earlier path and filter index stay as they were.
    if (!result) return IDCANCEL;
    m_path = result->path;
    // Now holds the full path, so a second DoModal starts from the last choice unless a starting
    // folder is set.
    m_strFileName = win::PathToText(m_path);
    m_ofn.nFilterIndex = static_cast<DWORD>(result->filterIndex);
    return IDOK;
}

CString CFileDialog::GetPathName() const
{
    return CString(win::PathToText(m_path));
}

CString CFileDialog::GetFileName() const
{
    return CString(win::PathToText(m_path.filename()));
}

CString CFileDialog::GetFileExt() const
{
    std::string ext = win::PathToText(m_path.extension());
    // The extension comes with its dot, which is dropped: "b.tar.gz" gives "gz", while
    // GetFileTitle gives "b.tar".
    if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
    return CString(ext);
}

CString CFileDialog::GetFileTitle() const
{
    return CString(win::PathToText(m_path.stem()));
}
