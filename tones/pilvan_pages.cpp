// The Pilvan windows: record pages, sheets, table dialogs and views of the
// systems (34005) and the calls (33889).
#include "tones/pilvan.h"
#include "tones/pilvan_windows.h"

#include "platform/ui/ui_mask.h"

namespace {

CUiEditMask* MakeMask(PilvanMask mask)
{
    switch (mask) {
    case PilvanMask::None: return nullptr;
    case PilvanMask::Num: return new CUiMaskNum;
    case PilvanMask::Decimal1: return new CUiMaskDecimal(1);
    }
    return nullptr;
}

} // namespace

IMPLEMENT_DYNAMIC(CPilvanRecPage, CudRecPage)
IMPLEMENT_DYNAMIC(CPilvanTblDlg, CudRecTblDlg)
IMPLEMENT_DYNAMIC(CPILVANSysBasicPage, CPilvanRecPage)
IMPLEMENT_DYNAMIC(CPILVANSysCallPage, CPilvanRecPage)
IMPLEMENT_DYNAMIC(CPILVANSysTonesPage, CPilvanRecPage)
IMPLEMENT_DYNAMIC(CPILVANSysPSheet, CudRecPSheet)
IMPLEMENT_DYNAMIC(CPILVANSysTblDlg, CPilvanTblDlg)
IMPLEMENT_DYNCREATE(CPILVANSysSRecVw, CudSingleRecVw)
IMPLEMENT_DYNCREATE(CPILVANSysTblView, CudTblVw)
IMPLEMENT_DYNAMIC(CPilvanCallBasicPage, CPilvanRecPage)
IMPLEMENT_DYNAMIC(CPilvanCallFormatPage, CPilvanRecPage)
IMPLEMENT_DYNAMIC(CPilvanCallPSheet, CudRecPSheet)
IMPLEMENT_DYNAMIC(CPilvanCallTblDlg, CPilvanTblDlg)
IMPLEMENT_DYNCREATE(CPilvanCallRecView, CudSingleRecVw)
IMPLEMENT_DYNCREATE(CPilvanCallTblView, CudTblVw)

// ---- Pages and tables of both windows

CPilvanRecPage::CPilvanRecPage(UINT dialogId, Am_Slot_Key partKey) : CudRecPage(dialogId), m_nPart(partKey) {}

void CPilvanRecPage::DoDataExchange(CDataExchange* dx) { CudRecPage::DoDataExchange(dx); }

BOOL CPilvanRecPage::ConnectDB(int recNum, const CDbParentArray& parents)
{
    const CDbObjAccessPtr access = GetRecordAccess(m_nPart, recNum, parents);
    for (const PilvanControl& c : GetPilvanPageControls(m_nIDTemplate)) {
        const UINT message = c.range ? WM_XCHG_CONNECT_RANGE : WM_XCHG_CONNECT;
        if (!ConnectCtrl(static_cast<int>(c.ctrlId), c.fieldKey, access, c.format, message))
            continue;
        if (CUiEditMask* mask = MakeMask(c.mask)) {
            if (CUiEdit* edit = CUiEdit::FromDlgItem(this, static_cast<int>(c.ctrlId)))
                edit->SetMask(mask);
            else
                delete mask;
        }
    }
    return TRUE;
}

CPilvanTblDlg::CPilvanTblDlg(UINT windowId, UINT nameId, Am_Slot_Key partKey, const std::vector<PilvanColumn>& columns,
                             CWnd* parent)
    : CudRecTblDlg(windowId, nameId, partKey, parent), m_columns(columns)
{
    Create(UI_TBL_TEMPLATE_ID, parent);
}

BOOL CPilvanTblDlg::OnInitDialog()
{
    CudRecTblDlg::OnInitDialog();
    return TRUE;
}

void CPilvanTblDlg::PostNcDestroy()
{
    CudTblDlg::PostNcDestroy();
    delete this;
}

BOOL CPilvanTblDlg::ConnectDB(int row, const CDbParentArray& parents)
{
    PrepareColumnTable();
    const CDbObjAccessPtr access = GetRowAccess(GetSetKey(), row, parents);
    for (const PilvanColumn& c : m_columns) {
        if (c.fieldKey == 0)
            continue;   // registered for its title only
        ConnectColumn(c.column, row, c.fieldKey, access);
        if (CUiEditMask* mask = MakeMask(c.mask))
            SetMask(c.column, mask);
    }
    return TRUE;
}

CDocTemplate* FindPilvanTemplate(CRuntimeClass* viewClass)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return nullptr;
    for (POSITION pos = app->GetFirstDocTemplatePosition(); pos;) {
        CDocTemplate* t = app->GetNextDocTemplate(pos);
        if (t && t->m_pViewClass == viewClass)
            return t;
    }
    return nullptr;
}

// ---- Systems

CPILVANSysBasicPage::CPILVANSysBasicPage() : CPilvanRecPage(IDD_PILVANSYS_BASIC, PILVANSYS_RECSET) {}
CPILVANSysCallPage::CPILVANSysCallPage() : CPilvanRecPage(IDD_PILVANSYS_CALL, PILVANSYS_RECSET) {}
CPILVANSysTonesPage::CPILVANSysTonesPage() : CPilvanRecPage(IDD_PILVANSYS_TONES, PILVANSYS_RECSET) {}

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
    : CPilvanTblDlg(ID_FUNC_PILVANSYS, IDS_PILVANSYS, PILVANSYS_RECSET, GetPilvanSysColumns(), parent)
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
    SwitchToView(FindPilvanTemplate(RUNTIME_CLASS(CPILVANSysTblView)), RUNTIME_CLASS(CPILVANSysTblView));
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
    SwitchToView(FindPilvanTemplate(RUNTIME_CLASS(CPILVANSysSRecVw)), RUNTIME_CLASS(CPILVANSysSRecVw));
}

// ---- Calls

CPilvanCallBasicPage::CPilvanCallBasicPage() : CPilvanRecPage(IDD_PILVANCALL_BASIC, PILVANCALL_RECSET) {}
CPilvanCallFormatPage::CPilvanCallFormatPage() : CPilvanRecPage(IDD_PILVANCALL_FORMAT, PILVANCALL_RECSET) {}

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
    : CPilvanTblDlg(ID_FUNC_PILVANCALL, IDS_PILVANCALL, PILVANCALL_RECSET, GetPilvanCallColumns(), parent)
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
    SwitchToView(FindPilvanTemplate(RUNTIME_CLASS(CPilvanCallTblView)), RUNTIME_CLASS(CPilvanCallTblView));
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
    SwitchToView(FindPilvanTemplate(RUNTIME_CLASS(CPilvanCallRecView)), RUNTIME_CLASS(CPilvanCallRecView));
}
