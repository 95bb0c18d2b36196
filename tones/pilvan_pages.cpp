// The Pilvan windows: record pages, sheets, table dialogs and views of the
// systems (34005) and the calls (33889).
#include "tones/pilvan.h"
#include "tones/pilvan_windows.h"


IMPLEMENT_DYNAMIC(CPILVANSysBasicPage, CTonesRecPage)
IMPLEMENT_DYNAMIC(CPILVANSysCallPage, CTonesRecPage)
IMPLEMENT_DYNAMIC(CPILVANSysTonesPage, CTonesRecPage)
IMPLEMENT_DYNAMIC(CPILVANSysPSheet, CudRecPSheet)
IMPLEMENT_DYNAMIC(CPILVANSysTblDlg, CTonesTblDlg)
IMPLEMENT_DYNCREATE(CPILVANSysSRecVw, CudSingleRecVw)
IMPLEMENT_DYNCREATE(CPILVANSysTblView, CudTblVw)
IMPLEMENT_DYNAMIC(CPilvanCallBasicPage, CTonesRecPage)
IMPLEMENT_DYNAMIC(CPilvanCallFormatPage, CTonesRecPage)
IMPLEMENT_DYNAMIC(CPilvanCallPSheet, CudRecPSheet)
IMPLEMENT_DYNAMIC(CPilvanCallTblDlg, CTonesTblDlg)
IMPLEMENT_DYNCREATE(CPilvanCallRecView, CudSingleRecVw)
IMPLEMENT_DYNCREATE(CPilvanCallTblView, CudTblVw)

// ---- Systems

CPILVANSysBasicPage::CPILVANSysBasicPage() : CTonesRecPage(IDD_PILVANSYS_BASIC, PILVANSYS_RECSET) {}
CPILVANSysCallPage::CPILVANSysCallPage() : CTonesRecPage(IDD_PILVANSYS_CALL, PILVANSYS_RECSET) {}
CPILVANSysTonesPage::CPILVANSysTonesPage() : CTonesRecPage(IDD_PILVANSYS_TONES, PILVANSYS_RECSET) {}

CPILVANSysPSheet::CPILVANSysPSheet(UINT windowId, UINT captionId, Am_Slot_Key partKey, CWnd* parent, int flag1,
                                   int flag2)
    : CudRecPSheet(windowId, captionId, partKey, parent, flag1, flag2)
{
    AddPage(new CPILVANSysBasicPage);
    AddPage(new CPILVANSysCallPage);
    AddPage(new CPILVANSysTonesPage);
    Create(parent, WS_CHILD | WS_VISIBLE | WS_THICKFRAME, 0);
}

void CPILVANSysPSheet::PostNcDestroy()
{
    CUiPSheet::PostNcDestroy();
    DeletePages();
    delete this;
}

CPILVANSysTblDlg::CPILVANSysTblDlg(CWnd* parent)
    : CTonesTblDlg(ID_FUNC_PILVANSYS, IDS_PILVANSYS, PILVANSYS_RECSET, GetPilvanSysColumns(), parent,
                   HID_BASE_RESOURCE + IDS_PILVANSYS)
{
}

BEGIN_MESSAGE_MAP(CPILVANSysSRecVw, CudSingleRecVw)
    ON_COMMAND(ID_UI_VIEW_TABLE, OnTable)
END_MESSAGE_MAP()

void CPILVANSysSRecVw::OnInitialUpdate()
{
    m_pChildWnd = new CPILVANSysPSheet(ID_FUNC_PILVANSYS, IDS_PILVANSYS, PILVANSYS_RECSET, this, 1, 0);
    CudSingleRecVw::OnInitialUpdate();
}

void CPILVANSysSRecVw::OnTable()
{
    SwitchToView(UiFindViewTemplate(RUNTIME_CLASS(CPILVANSysTblView)), RUNTIME_CLASS(CPILVANSysTblView));
}

BEGIN_MESSAGE_MAP(CPILVANSysTblView, CudTblVw)
    ON_COMMAND(ID_UI_VIEW_SINGLE_RECORD, OnSingleRecord)
    ON_COMMAND(ID_FUNC_PILVANSYS, OnSingleRecord)
END_MESSAGE_MAP()

void CPILVANSysTblView::OnInitialUpdate()
{
    m_pChildWnd = new CPILVANSysTblDlg(this);
    CudTblVw::OnInitialUpdate();
}

void CPILVANSysTblView::OnSingleRecord()
{
    SwitchToView(UiFindViewTemplate(RUNTIME_CLASS(CPILVANSysSRecVw)), RUNTIME_CLASS(CPILVANSysSRecVw));
}

// ---- Calls

CPilvanCallBasicPage::CPilvanCallBasicPage() : CTonesRecPage(IDD_PILVANCALL_BASIC, PILVANCALL_RECSET) {}
CPilvanCallFormatPage::CPilvanCallFormatPage() : CTonesRecPage(IDD_PILVANCALL_FORMAT, PILVANCALL_RECSET) {}

CPilvanCallPSheet::CPilvanCallPSheet(UINT windowId, UINT captionId, Am_Slot_Key partKey, CWnd* parent, int flag1,
                                     int flag2)
    : CudRecPSheet(windowId, captionId, partKey, parent, flag1, flag2)
{
    AddPage(new CPilvanCallBasicPage);
    AddPage(new CPilvanCallFormatPage);
    Create(parent, WS_CHILD | WS_VISIBLE | WS_THICKFRAME, 0);
}

void CPilvanCallPSheet::PostNcDestroy()
{
    CUiPSheet::PostNcDestroy();
    DeletePages();
    delete this;
}

CPilvanCallTblDlg::CPilvanCallTblDlg(CWnd* parent)
    : CTonesTblDlg(ID_FUNC_PILVANCALL, IDS_PILVANCALL, PILVANCALL_RECSET, GetPilvanCallColumns(), parent,
                   HID_BASE_RESOURCE + IDS_PILVANCALL)
{
}

BEGIN_MESSAGE_MAP(CPilvanCallRecView, CudSingleRecVw)
    ON_COMMAND(ID_UI_VIEW_TABLE, OnTable)
END_MESSAGE_MAP()

void CPilvanCallRecView::OnInitialUpdate()
{
    m_pChildWnd = new CPilvanCallPSheet(ID_FUNC_PILVANCALL, IDS_PILVANCALL, PILVANCALL_RECSET, this, 1, 0);
    CudSingleRecVw::OnInitialUpdate();
}

void CPilvanCallRecView::OnTable()
{
    SwitchToView(UiFindViewTemplate(RUNTIME_CLASS(CPilvanCallTblView)), RUNTIME_CLASS(CPilvanCallTblView));
}

BEGIN_MESSAGE_MAP(CPilvanCallTblView, CudTblVw)
    ON_COMMAND(ID_UI_VIEW_SINGLE_RECORD, OnSingleRecord)
    ON_COMMAND(ID_FUNC_PILVANCALL, OnSingleRecord)
END_MESSAGE_MAP()

void CPilvanCallTblView::OnInitialUpdate()
{
    m_pChildWnd = new CPilvanCallTblDlg(this);
    CudTblVw::OnInitialUpdate();
}

void CPilvanCallTblView::OnSingleRecord()
{
    SwitchToView(UiFindViewTemplate(RUNTIME_CLASS(CPilvanCallRecView)), RUNTIME_CLASS(CPilvanCallRecView));
}
