// The Zuv system views: the single-record view with its sheet, the table
// view with its table dialog.
#include "signalling/zuvsys_db.h"
#include "signalling/zuvsys_windows.h"

#include "platform/ui/ui_frames.h"
#include "platform/ui/ui_psheet.h"
#include "platform/ui/ui_winrep.h"

IMPLEMENT_DYNAMIC(CZuvSysTblDlg, CudRecTblDlg)
IMPLEMENT_DYNCREATE(CZuvSysRecView, CudSingleRecVw)
IMPLEMENT_DYNCREATE(CZuvSysTblView, CudTblVw)

CZuvSysTblDlg::CZuvSysTblDlg(UINT windowId, UINT nameId, Am_Slot_Key partKey, CWnd* parent)
    : CudRecTblDlg(windowId, nameId, partKey, parent), m_columns(GetZuvSysColumns())
{
    Create(UI_TBL_TEMPLATE_ID, parent);
}

BOOL CZuvSysTblDlg::OnInitDialog()
{
    CudRecTblDlg::OnInitDialog();
    return TRUE;
}

// The table answers the framework's help request with the topic of its
// window's name.
BEGIN_MESSAGE_MAP(CZuvSysTblDlg, CudRecTblDlg)
    ON_MESSAGE(WM_TAVIK_HELPREQUEST, OnShowHelpTopic)
END_MESSAGE_MAP()

LRESULT CZuvSysTblDlg::OnShowHelpTopic(WPARAM, LPARAM) { return uihelp::OnShowHelpTopic(GetNameId()); }

void CZuvSysTblDlg::PostNcDestroy()
{
    CudTblDlg::PostNcDestroy();
    delete this;
}

BOOL CZuvSysTblDlg::ConnectDB(int row, const CDbParentArray& parents)
{
    PrepareColumnTable();
    const CDbObjAccessPtr access = GetRowAccess(GetSetKey(), row, parents);
    for (const ZuvSysColumn& c : m_columns) {
        ConnectColumn(c.column, row, c.fieldKey, access);
        if (CUiEditMask* mask = MakeZuvSysMask(c.mask))
            SetMask(c.column, mask);
    }
    return TRUE;
}

BEGIN_MESSAGE_MAP(CZuvSysRecView, CudSingleRecVw)
    ON_COMMAND(ID_UI_VIEW_TABLE, OnTable)
END_MESSAGE_MAP()

void CZuvSysRecView::OnTable()
{
    SwitchToView(UiFindViewTemplate(RUNTIME_CLASS(CZuvSysTblView)), RUNTIME_CLASS(CZuvSysTblView));
}

void CZuvSysRecView::OnInitialUpdate()
{
    m_pChildWnd = new CZuvSysPSheet(ID_FUNC_ZUVSYS, IDS_ZUVSYS, ZUVSYS_RECSET, this, 1, 0);
    CudSingleRecVw::OnInitialUpdate();
}

BEGIN_MESSAGE_MAP(CZuvSysTblView, CudTblVw)
    ON_COMMAND(ID_UI_VIEW_SINGLE_RECORD, OnSingleRecord)
    ON_COMMAND(ID_FUNC_ZUVSYS, OnSingleRecord)
END_MESSAGE_MAP()

void CZuvSysTblView::OnInitialUpdate()
{
    m_pChildWnd = new CZuvSysTblDlg(ID_FUNC_ZUVSYS, IDS_ZUVSYS, ZUVSYS_RECSET, this);
    CudTblVw::OnInitialUpdate();
}

BOOL CZuvSysTblView::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    if (code == CN_COMMAND && (id == ID_UI_VIEW_SINGLE_RECORD || id == ID_FUNC_ZUVSYS)) {
        if (!handlerInfo)
            OnSingleRecord();
        return TRUE;
    }
    return CudTblVw::OnCmdMsg(id, code, extra, handlerInfo);
}

void CZuvSysTblView::OnSingleRecord()
{
    SwitchToView(UiFindViewTemplate(RUNTIME_CLASS(CZuvSysRecView)), RUNTIME_CLASS(CZuvSysRecView));
}
