// The table of every conventional personality: one row per personality, 47
// columns, the data-revert columns shown on mobiles only.
#include "conventional/cnvper_db.h"
#include "conventional/cnvper_windows.h"
#include "conventional/scan_windows.h"

#include "common/edit_masks.h"
#include "identity/model_caps.h"
#include "platform/mfc/mfc_app.h"
#include "platform/ui/ui_winrep.h"

IMPLEMENT_DYNAMIC(CCnvPerTblDlg, CudRecTblDlg)

namespace {

constexpr int kFirstDataRevertColumn = 44;

void ShowHelpTopic(UINT topic)
{
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(topic, HELP_CONTEXT);
    else
        ::WinHelp(nullptr, "", HELP_CONTEXT, topic);
}

} // namespace

BEGIN_MESSAGE_MAP(CCnvPerTblDlg, CudRecTblDlg)
    ON_MESSAGE(WM_TAVIK_HELPREQUEST, OnShowTableHelp)
    ON_MESSAGE(WM_HELPHITTEST, OnTableHelpHitTest)
END_MESSAGE_MAP()

CCnvPerTblDlg::CCnvPerTblDlg(UINT windowId, UINT nameId, Am_Slot_Key partKey, CWnd* parent)
    : CudRecTblDlg(windowId, nameId, partKey, parent)
{
    Create(UI_TBL_TEMPLATE_ID, parent);
}

void CCnvPerTblDlg::DoDataExchange(CDataExchange* dx) { CudRecTblDlg::DoDataExchange(dx); }

BOOL CCnvPerTblDlg::OnInitDialog()
{
    CudRecTblDlg::OnInitDialog();
    // Headers whole; the lists of the HSS systems and scan lists are long.
    SetScanColumnWidths(this, {110, 90, 90});
    const BOOL portable = CurrentModelCaps().portable != 0 ? TRUE : FALSE;
    for (int column = kFirstDataRevertColumn; column <= kCnvPerTableColumns; ++column)
        SetHidden(column, portable);
    return TRUE;
}

BOOL CCnvPerTblDlg::IsHiddenByApplication(int column)
{
    return column >= kFirstDataRevertColumn && column <= kCnvPerTableColumns && CurrentModelCaps().portable == 0;
}

BOOL CCnvPerTblDlg::ConnectDB(int row, const CDbParentArray& parents)
{
    PrepareColumnTable();
    const CDbObjAccessPtr access = GetRowAccess(CNVPER_RECSET, row, parents);
    // Without a path the cells would reach no record: they stay unbound.
    if (!access)
        return TRUE;
    // The records of a portable have no data-revert fields: those columns
    // (hidden there) stay unbound.
    const Am_Object record = access->GetTarget();
    for (const CnvPerColumn& c : GetCnvPerTableColumns())
        if (c.column < kFirstDataRevertColumn || (record.Valid() && record.Get_Part(c.fieldKey).Valid()))
            ConnectColumn(c.column, row, c.fieldKey, access);
    SetMask(1, new CMaskAscii16);
    return TRUE;
}

void CCnvPerTblDlg::PostNcDestroy()
{
    CudTblDlg::PostNcDestroy();
    delete this;
}

LRESULT CCnvPerTblDlg::OnShowTableHelp(WPARAM, LPARAM)
{
    ShowHelpTopic(kCnvPerTblHelpTopic);
    return 1;
}

LRESULT CCnvPerTblDlg::OnTableHelpHitTest(WPARAM, LPARAM)
{
    ShowHelpTopic(kCnvPerTblHelpTopic);
    return -2;
}
