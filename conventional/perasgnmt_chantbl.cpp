// The channel page of the zone sheet: a grid of the channels of the zone
// shown (alias, personality and, on JX models, talk group).
#include "conventional/perasgnmt_db.h"
#include "conventional/perasgnmt_windows.h"
#include "conventional/scan_windows.h"

#include "identity/model_caps.h"
#include "platform/mfc/mfc_app.h"
#include "platform/ui/ui_winrep.h"

// Shows one zone's channels as a grid, one row per channel, inside a page of the zone sheet. The
// page makes the grid when its dialog starts, gives it the sheet's page representation and then
// creates its window. The grid finds the zone's channel set from the record numbers of its parents
// and connects each row's fields to that channel. Help requests on the page and on the grid end in
// the same topic.
IMPLEMENT_DYNAMIC(CPerAsgnmtChanTblPage, CudTblPage)
IMPLEMENT_DYNAMIC(CPerAsgnmtChanTblPgDlg, CudTblControlDlg)

namespace {

void ShowHelpTopic(UINT topic)
{
    // Without an application object the Win32 call is used, with no owner window and an empty help
    // file name.
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(topic, HELP_CONTEXT);
    else
        ::WinHelp(nullptr, "", HELP_CONTEXT, topic);
}

} // namespace

// ---- Grid ------------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CPerAsgnmtChanTblPgDlg, CudTblControlDlg)
    ON_MESSAGE(WM_HELPHITTEST, OnChanHelpHitTest)
END_MESSAGE_MAP()

CPerAsgnmtChanTblPgDlg::CPerAsgnmtChanTblPgDlg(UINT windowId, UINT dialogId, Am_Slot_Key partKey, CWnd* parent)
    : CudTblControlDlg(windowId, dialogId, partKey, parent)
{
}

void CPerAsgnmtChanTblPgDlg::DoDataExchange(CDataExchange* dx) { CudTblControlDlg::DoDataExchange(dx); }

BOOL CPerAsgnmtChanTblPgDlg::OnInitDialog()
{
    CudTblControlDlg::OnInitDialog();
    SetScanColumnWidths(this, {130, 140, 100});
    return TRUE;
}

// recNum is the zone; added to the numbers of its parents it gives the chain that leads to its
// channels. With no parents and zone 3 the chain is {3}. A channel set without a registered path
// leaves an empty table and still returns TRUE.
BOOL CPerAsgnmtChanTblPgDlg::ConnectDbColumns(int recNum, const CDbParentArray& parents)
{
    m_nTblPartKey = PERASGNMT_CHAN_RECSET;
    CDbParentArray chain = copyArray(parents);
    chain.push_back(recNum);
    const CDbPath* path = dbGetPathMap().Find(PERASGNMT_CHAN_RECSET);
    if (!path) {
        ResetTable(0, 0, 0, 0);
        return TRUE;
    }
    m_nNumRecParents = path->numRecordParents;
    m_pObjAccess = std::make_shared<CDbObjAccess>(path, chain);
    const CDbRecSet channels = m_pObjAccess->GetRecSet();
    ResetTable(channels.GetMaxRecords(), channels.GetNumberOfRecords(), channels.GetMinRecords(), 0);
    RegisterWithDbRecSet(1);
    static const Am_Slot_Key kColumns[] = {PERASGNMT_CHAN_ALIAS, PERASGNMT_CHAN_PER, PERASGNMT_CHAN_GROUP};
    for (int row = 1; row <= channels.GetNumberOfRecords(); ++row) {
        PrepareColumnTable();
        // An access already held under this key is pointed at this zone and row; otherwise one is
        // made and added. The cast needs whatever is stored under the key to be a CDbRecordAccess,
        // the kind added below.
        CDbObjAccessPtr channel = GetObjAccess(PERASGNMT_CHAN_RECSET);
        if (channel) {
            channel->SetParentArray(chain);
            static_cast<CDbRecordAccess*>(channel.get())->SetRecNum(row);
        } else {
            channel = std::make_shared<CDbRecordAccess>(path, row, chain);
            AddObjAccess(PERASGNMT_CHAN_RECSET, channel);
        }
        for (int column = 1; column <= 3; ++column)
            ConnectDbField(column, row, OprtnType(), ColumnFieldAccess(column, kColumns[column - 1], channel));
        // The group column is connected on every model and only hidden without LTR, so the column
        // numbers stay the same.
        SetHidden(3, CurrentModelCaps().ltrCapable == 0);
    }
    return TRUE;
}

LRESULT CPerAsgnmtChanTblPgDlg::OnChanHelpHitTest(WPARAM, LPARAM)
{
    ShowHelpTopic(kPerAsgnmtChanHelpTopic);
    return -2;
}

// ---- Page ------------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CPerAsgnmtChanTblPage, CudTblPage)
    ON_MESSAGE(WM_TAVIK_HELPREQUEST, OnShowChanHelp)
END_MESSAGE_MAP()

CPerAsgnmtChanTblPage::CPerAsgnmtChanTblPage(UINT dialogId) : CudTblPage(dialogId) {}

void CPerAsgnmtChanTblPage::DoDataExchange(CDataExchange* dx) { CudTblPage::DoDataExchange(dx); }

BOOL CPerAsgnmtChanTblPage::OnInitDialog()
{
    CudTblPage::OnInitDialog();
    // The representation is set before Create, so the grid already has it when its window comes
    // up. If the sheet is not in the window map, the grid is created without one.
    m_pGrid = new CPerAsgnmtChanTblPgDlg(ID_FUNC_PER_ASGNMT, IDD_PER_ASGNMT_CHANNELS, PERASGNMT_ZONE_RECSET, this);
    if (CUiWinRep* sheet = QelGetWinIDMap().GetWinRep(ID_FUNC_PER_ASGNMT))
        m_pGrid->SetWinRep(sheet->FindPageRep(IDD_PER_ASGNMT_CHANNELS));
    m_pGrid->Create(UI_TBL_TEMPLATE_ID, this);
    return TRUE;
}

LRESULT CPerAsgnmtChanTblPage::OnShowChanHelp(WPARAM, LPARAM)
{
    ShowHelpTopic(kPerAsgnmtChanHelpTopic);
    return 1;
}
