// The scan-list views: the record view with its sheet, the table view with
// the table of every scan list, and the table itself.
#include "conventional/scan_db.h"
#include "conventional/scan_windows.h"

#include "platform/mfc/mfc_app.h"
#include "platform/ui/ui_frames.h"

IMPLEMENT_DYNCREATE(CScanRecVw, CudSingleRecVw)
IMPLEMENT_DYNCREATE(CScanTblVw, CudTblVw)
IMPLEMENT_DYNAMIC(CScanTblDlg, CudRecTblDlg)

// ---- Record view -----------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CScanRecVw, CudSingleRecVw)
    ON_COMMAND(ID_UI_VIEW_TABLE, OnTable)
END_MESSAGE_MAP()

void CScanRecVw::OnInitialUpdate()
{
    m_pChildWnd = new CScanPSheet(ID_FUNC_SCAN, IDS_SCAN_CAPTION, SCAN_RECSET, this, 1, 0);
    CudSingleRecVw::OnInitialUpdate();
}

void CScanRecVw::OnTable()
{
    if (CDocTemplate* docTemplate = UiFindViewTemplate(RUNTIME_CLASS(CScanTblVw)))
        SwitchToView(docTemplate, RUNTIME_CLASS(CScanTblVw));
}

// ---- Table view ------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CScanTblVw, CudTblVw)
    ON_COMMAND(ID_UI_VIEW_SINGLE_RECORD, OnSingleRecord)
    ON_COMMAND(ID_FUNC_SCAN, OnSingleRecord)
END_MESSAGE_MAP()

void CScanTblVw::OnInitialUpdate()
{
    m_pChildWnd = new CScanTblDlg(ID_FUNC_SCAN, IDS_SCAN_CAPTION, SCAN_RECSET, this, 1);
    CudTblVw::OnInitialUpdate();
}

BOOL CScanTblVw::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    if (code == CN_COMMAND && (id == ID_UI_VIEW_SINGLE_RECORD || id == ID_FUNC_SCAN)) {
        if (!handlerInfo)
            OnSingleRecord();
        return TRUE;
    }
    return CudTblVw::OnCmdMsg(id, code, extra, handlerInfo);
}

void CScanTblVw::OnSingleRecord()
{
    if (CDocTemplate* docTemplate = UiFindViewTemplate(RUNTIME_CLASS(CScanRecVw)))
        SwitchToView(docTemplate, RUNTIME_CLASS(CScanRecVw));
}

// ---- Table -----------------------------------------------------------------------------------------

CScanTblDlg::CScanTblDlg(UINT windowId, UINT captionId, Am_Slot_Key partKey, CWnd* parent, int flag)
    : CudRecTblDlg(windowId, captionId, partKey, parent, flag)
{
    Create(UI_TBL_TEMPLATE_ID, parent);
}

void CScanTblDlg::DoDataExchange(CDataExchange* dx) { CudRecTblDlg::DoDataExchange(dx); }

BOOL CScanTblDlg::OnInitDialog()
{
    CudRecTblDlg::OnInitDialog();
    // The lists of scan and signalling types hold the longest texts.
    SetScanColumnWidths(this, {0, 0, 0, 280, 0, 0, 0, 130, 0, 0, 0, 0, 280, 0});
    return 1;
}

BOOL CScanTblDlg::ConnectDB(int row, const CDbParentArray& parents)
{
    const CDbObjAccessPtr access = GetRowAccess(SCAN_RECSET, row, parents);
    for (const ScanColumn& c : GetScanTableColumns())
        ConnectColumn(c.column, row, c.fieldKey, access);
    return 1;
}

void CScanTblDlg::PostNcDestroy()
{
    CudTblDlg::PostNcDestroy();
    delete this;
}
