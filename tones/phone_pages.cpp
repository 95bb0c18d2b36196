// The phone and call-list windows: the phone-system pages, sheet, table
// dialog and views (36002), the phone-list table (36003) and the call-list
// table (33871).
#include "identity/model_caps.h"
#include "tones/calllist.h"
#include "tones/phone.h"
#include "tones/phone_windows.h"

// Ties the phone-system, phone-list and call-list windows to their record sets by passing dialog
// ids, set keys and columns to shared base classes. For phone systems a sheet of pages shows one
// record and a table shows the set; the two lists have a table alone. Each view creates its child
// window with new, and the property sheet deletes its pages and itself when its window is gone.
IMPLEMENT_DYNAMIC(CPhnConnectPage, CTonesRecPage)
IMPLEMENT_DYNAMIC(CPhnToneCfgPage, CTonesRecPage)
IMPLEMENT_DYNAMIC(CPhoneRevertPage, CTonesRecPage)
IMPLEMENT_DYNAMIC(CPhnSysPSheet, CudRecPSheet)
IMPLEMENT_DYNAMIC(CPhnSysTblDlg, CTonesTblDlg)
IMPLEMENT_DYNAMIC(CPhoneListTblDlg, CTonesTblDlg)
IMPLEMENT_DYNCREATE(CPhoneListTblView, CudNonRecVw)
IMPLEMENT_DYNAMIC(CCallListTblDlg, CTonesTblDlg)
IMPLEMENT_DYNCREATE(CCallListTblView, CudNonRecVw)

// ---- Phone systems

CPhnConnectPage::CPhnConnectPage() : CTonesRecPage(IDD_PHNSYS_CONNECT, PHNSYS_RECSET) {}
CPhnToneCfgPage::CPhnToneCfgPage() : CTonesRecPage(IDD_PHNSYS_TONE, PHNSYS_RECSET) {}
CPhoneRevertPage::CPhoneRevertPage() : CTonesRecPage(IDD_PHNSYS_BASE, PHNSYS_RECSET) {}

CPhnSysPSheet::CPhnSysPSheet(UINT windowId, UINT captionId, Am_Slot_Key partKey, CWnd* parent, int flag1, int flag2)
    : CudRecPSheet(windowId, captionId, partKey, parent, flag1, flag2)
{
    AddPage(new CPhnConnectPage);
    AddPage(new CPhnToneCfgPage);
    // The base-channel controls are bound in the database under the same condition, so a page
    // added without it would have fields tied to nothing.
    if (CurrentModelCaps().ltrCapable)
        AddPage(new CPhoneRevertPage);
    // Comes after the pages have been added, so the sheet window is created with its full set of
    // tabs.
    Create(parent, WS_CHILD | WS_VISIBLE | WS_THICKFRAME, 0);
}

void CPhnSysPSheet::PostNcDestroy()
{
    // The base class runs first because nothing may touch the object after the deletion below.
    // This also means that the sheet must live on the heap.
    CUiPSheet::PostNcDestroy();
    DeletePages();
    delete this;
}

CPhnSysTblDlg::CPhnSysTblDlg(CWnd* parent)
    : CTonesTblDlg(ID_FUNC_PHNSYS, IDS_PHNSYS_WINDOW, PHNSYS_RECSET, GetPhnSysColumns(), parent)
{
}

IMPLEMENT_UD_VIEW_PAIR(CPhnSysRecVw, CPhnSysTblVw, ID_FUNC_PHNSYS,
                       new CPhnSysPSheet(ID_FUNC_PHNSYS, IDS_PHNSYS_WINDOW, PHNSYS_RECSET, this, 1, 0),
                       new CPhnSysTblDlg(this))

// ---- Phone list and call list

CPhoneListTblDlg::CPhoneListTblDlg(CWnd* parent)
    : CTonesTblDlg(ID_FUNC_PHONELIST, IDS_PHONELIST, PHONELIST_RECSET, GetPhoneListColumns(), parent,
                   HELP_TOPIC_PHONELIST)
{
}

void CPhoneListTblView::OnInitialUpdate()
{
    // Set before the base class's initial update, so that the child exists when that step runs.
    m_pChildWnd = new CPhoneListTblDlg(this);
    CudNonRecVw::OnInitialUpdate();
}

CCallListTblDlg::CCallListTblDlg(CWnd* parent)
    : CTonesTblDlg(ID_FUNC_CALLLIST, IDS_CALLLIST, CALLLIST_RECSET, GetCallListColumns(), parent,
                   HELP_TOPIC_CALLLIST)
{
}

void CCallListTblView::OnInitialUpdate()
{
    m_pChildWnd = new CCallListTblDlg(this);
    CudNonRecVw::OnInitialUpdate();
}
