// The JX site views: the record view with its sheet, the table view with
// the table of every site, and the table itself.
#include "ltr/ltrsite.h"
#include "ltr/ltrsite_windows.h"

#include "platform/mfc/mfc_app.h"
#include "platform/ui/ui_frames.h"

// Shows all sites as rows of a table that cannot be edited, and pairs that table's view with the
// record view. Read-only is kept at three levels: the grid column, each bound cell, and the edit
// handlers that refuse.
IMPLEMENT_DYNAMIC(CLTRSiteTblDlg, CudRecTblDlg)

// ---- Record and table views -------------------------------------------------------------------

IMPLEMENT_UD_VIEW_PAIR(CLTRSiteSRecVw, CLTRSiteTblVw, ID_FUNC_LTRSITE,
                       new CLTRSitePSheet(ID_FUNC_LTRSITE, IDS_LTRSITE_CAPTION, LTRSITE_RECSET, this, 1, 0),
                       new CLTRSiteTblDlg(ID_FUNC_LTRSITE, IDS_LTRSITE_TABLE, LTRSITE_RECSET, this, 1))

// ---- Table -----------------------------------------------------------------------------------------

CLTRSiteTblDlg::CLTRSiteTblDlg(UINT windowId, UINT captionId, Am_Slot_Key partKey, CWnd* parent, int flag)
    : CudRecTblDlg(windowId, captionId, partKey, parent, flag)
{
    // Create runs inside the constructor, so OnInitDialog may run before construction has
    // finished. A class derived from this one would not have its own overrides called at that
    // point.
    Create(UI_TBL_TEMPLATE_ID, parent);
}

void CLTRSiteTblDlg::DoDataExchange(CDataExchange* dx) { CudRecTblDlg::DoDataExchange(dx); }

BOOL CLTRSiteTblDlg::OnInitDialog()
{
    CudRecTblDlg::OnInitDialog();
    // Every column read-only, and wide enough for its header.
    constexpr int kCharWidthTimesTwo = 13, kMargin = 16;
    // Without a grid window there is nothing to adjust. A header of 8 characters needs 8 * 13 / 2
    // + 16 = 68, and a column already wider keeps its width.
    if (const win::Window* w = win::WindowFromHandle(GetGridHwnd())) {
        const std::vector<win::GridColumn> columns = w->grid.columns;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            win::GridColumn column = columns[i];
            column.readOnly = true;
            column.width = std::max(column.width,
                                    static_cast<int>(column.header.size()) * kCharWidthTimesTwo / 2 + kMargin);
            win::GridSetColumn(GetGridHwnd(), static_cast<int>(i), column);
        }
    }
    return 1;
}

BOOL CLTRSiteTblDlg::ConnectDB(int row, const CDbParentArray& parents)
{
    // The table row number serves as the site's record number.
    const CDbObjAccessPtr access = GetRowAccess(LTRSITE_RECSET, row, parents);
    for (const UiFieldColumn& c : GetLtrSiteTableColumns()) {
        ConnectColumn(c.column, row, c.fieldKey, access);
        // Set for each cell as it is bound, in addition to the column flag from OnInitDialog.
        SetReadOnly(row, c.column, 1);
    }
    return 1;
}

// Refusing the start of an edit keeps the cell editor from opening; OnCellEndEdit likewise turns
// down any text that still arrives.
BOOL CLTRSiteTblDlg::OnCellBeginEdit(int, int) { return FALSE; }

BOOL CLTRSiteTblDlg::OnCellEndEdit(int, int, const std::string&) { return FALSE; }

void CLTRSiteTblDlg::PostNcDestroy()
{
    CudTblDlg::PostNcDestroy();
    // The view creates the table with new, so it frees itself here, after the base has finished
    // with it.
    delete this;
}
