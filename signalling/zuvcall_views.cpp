// The Zuv call views: the single-record view with its sheet, the table
// view with its table dialog.
#include "signalling/zuvcall_db.h"
#include "signalling/zuvcall_windows.h"

#include "platform/ui/ui_frames.h"
#include "platform/ui/ui_psheet.h"
#include "platform/ui/ui_winrep.h"

IMPLEMENT_DYNAMIC(CZuvCallTblDlg, CudRecTblDlg)
IMPLEMENT_DYNCREATE(CZuvCallRecView, CudSingleRecVw)
IMPLEMENT_DYNCREATE(CZuvCallTblView, CudTblVw)

CZuvCallTblDlg::CZuvCallTblDlg(UINT windowId, UINT nameId, Am_Slot_Key partKey, CWnd* parent)
    : CudRecTblDlg(windowId, nameId, partKey, parent), m_columns(GetZuvCallColumns())
{
    Create(UI_TBL_TEMPLATE_ID, parent);
}

BOOL CZuvCallTblDlg::OnInitDialog()
{
    CudRecTblDlg::OnInitDialog();
    return TRUE;
}

// The table answers the framework's help request with the topic of its
// window's name.
BEGIN_MESSAGE_MAP(CZuvCallTblDlg, CudRecTblDlg)
    ON_MESSAGE(WM_TAVIK_HELPREQUEST, OnShowHelpTopic)
END_MESSAGE_MAP()

LRESULT CZuvCallTblDlg::OnShowHelpTopic(WPARAM, LPARAM) { return uihelp::OnShowHelpTopic(GetNameId()); }

void CZuvCallTblDlg::PostNcDestroy()
{
    CudTblDlg::PostNcDestroy();
    delete this;
}

BOOL CZuvCallTblDlg::ConnectDB(int row, const CDbParentArray& parents)
{
    PrepareColumnTable();
    const CDbObjAccessPtr access = GetRowAccess(GetSetKey(), row, parents);
    for (const ZuvCallColumn& c : m_columns) {
        ConnectColumn(c.column, row, c.fieldKey, access);
        if (CUiEditMask* mask = MakeZuvCallMask(c.mask))
            SetMask(c.column, mask);
    }
    return TRUE;
}

BEGIN_MESSAGE_MAP(CZuvCallRecView, CudSingleRecVw)
    ON_COMMAND(ID_UI_VIEW_TABLE, OnTable)
END_MESSAGE_MAP()

void CZuvCallRecView::OnTable()
{
    SwitchToView(UiFindViewTemplate(RUNTIME_CLASS(CZuvCallTblView)), RUNTIME_CLASS(CZuvCallTblView));
}

void CZuvCallRecView::OnInitialUpdate()
{
    m_pChildWnd = new CZuvCallPSheet(ID_FUNC_ZUVCALL, IDS_ZUVCALL, ZUVCALL_RECSET, this, 1, 0);
    CudSingleRecVw::OnInitialUpdate();
}

BEGIN_MESSAGE_MAP(CZuvCallTblView, CudTblVw)
    ON_COMMAND(ID_UI_VIEW_SINGLE_RECORD, OnSingleRecord)
    ON_COMMAND(ID_FUNC_ZUVCALL, OnSingleRecord)
END_MESSAGE_MAP()

void CZuvCallTblView::OnInitialUpdate()
{
    m_pChildWnd = new CZuvCallTblDlg(ID_FUNC_ZUVCALL, IDS_ZUVCALL, ZUVCALL_RECSET, this);
    CudTblVw::OnInitialUpdate();
}

BOOL CZuvCallTblView::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    if (code == CN_COMMAND && (id == ID_UI_VIEW_SINGLE_RECORD || id == ID_FUNC_ZUVCALL)) {
        if (!handlerInfo)
            OnSingleRecord();
        return TRUE;
    }
    return CudTblVw::OnCmdMsg(id, code, extra, handlerInfo);
}

void CZuvCallTblView::OnSingleRecord()
{
    SwitchToView(UiFindViewTemplate(RUNTIME_CLASS(CZuvCallRecView)), RUNTIME_CLASS(CZuvCallRecView));
}
