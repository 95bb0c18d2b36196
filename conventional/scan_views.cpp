// The scan-list views: the record view with its sheet, the table view with
// the table of every scan list, and the table itself.
#include "conventional/scan_db.h"
#include "conventional/scan_windows.h"

#include "platform/mfc/mfc_app.h"
#include "platform/ui/ui_frames.h"

IMPLEMENT_DYNAMIC(CScanTblDlg, CudRecTblDlg)

// ---- Record and table views -------------------------------------------------------------------

IMPLEMENT_UD_VIEW_PAIR(CScanRecVw, CScanTblVw, ID_FUNC_SCAN,
                       new CScanPSheet(ID_FUNC_SCAN, IDS_SCAN_CAPTION, SCAN_RECSET, this, 1, 0),
                       new CScanTblDlg(ID_FUNC_SCAN, IDS_SCAN_CAPTION, SCAN_RECSET, this, 1))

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
    for (const UiFieldColumn& c : GetScanTableColumns())
        ConnectColumn(c.column, row, c.fieldKey, access);
    return 1;
}
