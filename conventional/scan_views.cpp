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

void CScanRecVw::OnInitialUpdate()
{
    m_pChildWnd = new CScanPSheet(ID_FUNC_SCAN, IDS_SCAN_CAPTION, SCAN_RECSET, this, 1, 0);
    CudSingleRecVw::OnInitialUpdate();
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

void CScanTblVw::OnSingleRecord()
{
    // The document's record-view template of the window.
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    POSITION pos = app->GetFirstDocTemplatePosition();
    while (pos) {
        CDocTemplate* docTemplate = app->GetNextDocTemplate(pos);
        if (docTemplate && docTemplate->m_pViewClass == RUNTIME_CLASS(CScanRecVw)) {
            SwitchToView(docTemplate, RUNTIME_CLASS(CScanRecVw));
            return;
        }
    }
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
