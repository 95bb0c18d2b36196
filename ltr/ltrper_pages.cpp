// The JX personality record pages: their bindings, the hidden access rate
// of page 5500 and its focus on the site.
#include "ltr/ltrper_db.h"
#include "ltr/ltrper_windows.h"

#include "identity/model_caps.h"
#include "platform/win/winuser.h"

#include <map>

// Binds the controls of the personality record pages to database fields from one table keyed by
// dialog template, so the pages can share a single ConnectDB. The site page adds two behaviours of
// its own. An accelerator key, translated into a command, reveals the access rate controls, and
// each activation posts a message whose handler moves the focus to the site control.
IMPLEMENT_DYNAMIC(CLTRPerRecPage, CudRecPage)
IMPLEMENT_DYNAMIC(CLTRPerSiteAccessPage, CLTRPerRecPage)

const std::vector<UdFieldControl>& GetLTRPerPageControls(UINT dialogId)
{
    // Built on the first call and kept for the life of the program, so the returned references
    // stay valid. Each entry holds the control ID, the field key and whether the control is
    // connected as a range edit.
    static const std::map<UINT, std::vector<UdFieldControl>> controls = {
        {IDD_LTRPER_SITE,
         {{IDC_LTRPER_SITE, LTRPER_SITE, false},
          {4500, LTRPER_HOME_RPTR, false},
          {4493, LTRPER_TX_POWER, false},
          {4470, LTRPER_TOT, false},
          {4467, LTRPER_UNMUTE_RULE, false},
          {IDC_LTRPER_ACCESS_RATE, LTRPER_ACCESS_RATE, false},
          {2400, LTRPER_OPTNBOARD_CFG, true},
          {4465, LTRPER_TX_READY_TONE, false},
          {4471, LTRPER_SCAN_ALL_GROUPS, false},
          {4039, LTRPER_OPTNBOARD_ENABLE, false},
          {4040, LTRPER_PRIORITY_GROUP_SCAN, false},
          {9898, LTRPER_BORVIK_DATA, false}}},
        {IDD_LTRPER_UNIVID, {{4495, LTRPER_UNIVID_LIST, false}}},
        {IDD_LTRPER_SIGNAL, {{4475, LTRPER_RX_SIG_SYS, false}, {4476, LTRPER_TX_SIG_SYS, false}}},
        {IDD_LTRPER_SCAN, {{4038, LTRPER_SCAN_LIST, false}, {2406, LTRPER_NONPRIORITY_AUTOSCAN, false}}},
        {IDD_LTRPER_PHONE, {{4499, LTRPER_PHONE_SYS, false}}},
        {IDD_LTRPER_DATA,
         {{9876, LTRPER_DATA_ZONE_ALIAS, false},
          {9878, LTRPER_DATA_ZONE, false},
          {9881, LTRPER_DATA_CHAN_ALIAS, false},
          {9883, LTRPER_DATA_CHAN, false}}},
    };
    static const std::vector<UdFieldControl> none;
    auto it = controls.find(dialogId);
    // An unlisted template gets the shared empty list, so ConnectDB binds nothing for it and still
    // succeeds.
    return it == controls.end() ? none : it->second;
}

// ---- Record pages ----------------------------------------------------------------------------------

CLTRPerRecPage::CLTRPerRecPage(UINT dialogId) : CudRecPage(dialogId) {}

void CLTRPerRecPage::DoDataExchange(CDataExchange* dx) { CudRecPage::DoDataExchange(dx); }

BOOL CLTRPerRecPage::ConnectDB(int recNum, const CDbParentArray& parents)
{
    // The home data channel page binds nothing on a portable radio.
    if (m_nIDTemplate == IDD_LTRPER_DATA && CurrentModelCaps().portable != 0)
        return TRUE;
    // One record access serves all controls of the page, so they all show the same personality.
    const CDbObjAccessPtr access = GetRecordAccess(LTRPER_RECSET, recNum, parents);
    for (const UdFieldControl& c : GetLTRPerPageControls(m_nIDTemplate))
        ConnectCtrl(static_cast<int>(c.ctrlId), c.fieldKey, access, nullptr,
                    c.rangeEdit ? WM_XCHG_CONNECT_RANGE : WM_XCHG_CONNECT);
    return TRUE;
}

// ---- Site access page ------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CLTRPerSiteAccessPage, CLTRPerRecPage)
    ON_MESSAGE(WM_LTRPER_FOCUS_SITE, OnFocusSite)
END_MESSAGE_MAP()

CLTRPerSiteAccessPage::CLTRPerSiteAccessPage() : CLTRPerRecPage(IDD_LTRPER_SITE)
{
    m_hAccel = LoadAccelerators(nullptr, MAKEINTRESOURCE(IDR_LTRPER_ACCEL));
}

CLTRPerSiteAccessPage::~CLTRPerSiteAccessPage()
{
    if (m_hAccel)
        DestroyAcceleratorTable(m_hAccel);
}

BOOL CLTRPerSiteAccessPage::PreTranslateMessage(MSG* msg)
{
    // The accelerators see the message before the dialog's own keyboard handling. A matching key
    // is sent to this window as WM_COMMAND and arrives in OnCommand, and TRUE stops further
    // processing of the keystroke. Without a table or a window the message goes straight on.
    if (m_hAccel && m_hWnd && TranslateAccelerator(m_hWnd, m_hAccel, msg))
        return TRUE;
    return CDialog::PreTranslateMessage(msg);
}

BOOL CLTRPerSiteAccessPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == ID_LTRPER_SHOW_ACCESS_RATE) {
        // Shown for good: nothing hides it again while the sheet exists.
        for (int id : {static_cast<int>(IDC_LTRPER_ACCESS_RATE), static_cast<int>(IDC_LTRPER_ACCESS_RATE_LABEL)})
            if (CWnd* control = GetDlgItem(id))
                control->ShowWindow(SW_SHOW);
    }
    return CWnd::OnCommand(wParam, lParam);
}

BOOL CLTRPerSiteAccessPage::OnSetActive()
{
    const BOOL result = CudRecPage::OnSetActive();
    // Posted rather than done at once: the property sheet sets the focus itself while it activates
    // a page, and would override a focus set here. The posted message is handled after the
    // activation has finished.
    PostMessage(WM_LTRPER_FOCUS_SITE);
    return result;
}

LRESULT CLTRPerSiteAccessPage::OnFocusSite(WPARAM, LPARAM)
{
    if (CWnd* site = GetDlgItem(static_cast<int>(IDC_LTRPER_SITE)))
        site->SetFocus();
    return 0;
}
