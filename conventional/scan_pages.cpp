// The scan-list pages: the three record pages, the members page and its
// grid, and their help.
#include "conventional/scan_db.h"
#include "conventional/scan_windows.h"

#include "identity/model_caps.h"
#include "platform/mfc/mfc_app.h"
#include "platform/ui/ui_mask.h"
#include "platform/ui/ui_winrep.h"
#include "platform/win/window.h"

#include <algorithm>
#include <map>
#include <memory>

// Builds the pages on which a scan list is edited: record pages for its options and a page with a
// grid of its members. The record pages share one connect routine, which looks up the page's
// dialog id in a static table and ties each control found there to a field of the chosen list. The
// members page creates the grid when its dialog opens, and the grid then connects one row per
// member under the list's record number. Help requests from the pages and the grid end in one
// helper that opens a topic by number.
IMPLEMENT_DYNAMIC(CScanRecPage, CudRecPage)
IMPLEMENT_DYNAMIC(CScanGenPage, CScanRecPage)
IMPLEMENT_DYNAMIC(CScanTxCfgPage, CScanRecPage)
IMPLEMENT_DYNAMIC(CScanAdvPage, CScanRecPage)
IMPLEMENT_DYNAMIC(CScanMemTblPage, CudTblPage)
IMPLEMENT_DYNAMIC(CScanMemTblPgDlg, CudTblControlDlg)

namespace {

// Goes through the application object when there is one and calls the Windows API directly
// otherwise. The two calls take their arguments in different orders: the application wants the
// topic first, the API wants the command before it.
void ShowHelpTopic(UINT topic)
{
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(topic, HELP_CONTEXT);
    else
        ::WinHelp(nullptr, "", HELP_CONTEXT, topic);
}

} // namespace

// Widens only the columns that still have the default width, so a width set to something else is
// kept. Each gets the larger of its header's estimated width and its minimum: a header of size 10
// needs 10 * 13 / 2 + 16 = 81, so a minimum of 130 wins, while one of size 20 needs 146 and
// exceeds it.
void SetScanColumnWidths(CUiTblControlDlg* grid, const std::vector<int>& minimumWidths)
{
    // About the advance of a character of the dialog font, and the room of
    // the header's margins.
    constexpr int kCharWidthTimesTwo = 13, kMargin = 16;
    const win::Window* w = win::WindowFromHandle(grid->GetGridHwnd());
    if (!w)
        return;
    const int defaultWidth = win::GridColumn().width;
    for (std::size_t i = 0; i < w->grid.columns.size(); ++i) {
        win::GridColumn column = w->grid.columns[i];
        if (column.width != defaultWidth)
            continue;
        // Multiplying before halving keeps the half unit per character: size 5 gives 65 / 2 = 32,
        // where halving 13 first would give 30.
        const int header = static_cast<int>(column.header.size()) * kCharWidthTimesTwo / 2 + kMargin;
        column.width = std::max(header, i < minimumWidths.size() ? minimumWidths[i] : 0);
        win::GridSetColumn(w->handle, static_cast<int>(i), column);
        // The window is looked up again after the change, so the loop does not go on with a
        // pointer obtained before it.
        w = win::WindowFromHandle(grid->GetGridHwnd());
        if (!w)
            return;
    }
}

// The reference stays good for later calls because both the table and the empty result are static.
// An unknown dialog id yields the empty list, and the page then connects nothing.
const std::vector<UdFieldControl>& GetScanPageControls(UINT dialogId)
{
    // Each entry holds a control id, a field key and whether the control is a range edit, which is
    // so for the three times in milliseconds.
    static const std::map<UINT, std::vector<UdFieldControl>> controls = {
        {IDD_SCAN_GEN,
         {{6044, SCAN_EKTO_TYPE, false},
          {6065, SCAN_PRIORITY1, false},
          {6067, SCAN_PRIORITY2, false},
          {6071, SCAN_NUISANCE_DELETE, false},
          {6048, SCAN_USER_PROG, false},
          {6045, SCAN_EKTO_LOCKOUT, false},
          {6041, SCAN_PRIORITY_INTERVAL, true}}},
        {IDD_SCAN_TXCFG,
         {{2378, SCAN_TX_ALIAS, false},
          {6059, SCAN_TX_PER, false},
          {6057, SCAN_TX_GROUP, false},
          {6036, SCAN_TALKBACK, false}}},
        {IDD_SCAN_ADV,
         {{6035, SCAN_SIG_TYPE, false}, {6052, SCAN_SIG_WAIT, true}, {6054, SCAN_ACTIVITY_SEARCH, true}}},
    };
    static const std::vector<UdFieldControl> none;
    auto it = controls.find(dialogId);
    return it == controls.end() ? none : it->second;
}

// ---- Record pages ----------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CScanRecPage, CudRecPage)
    ON_MESSAGE(WM_TAVIK_HELPREQUEST, OnShowScanHelpTopic)
END_MESSAGE_MAP()

CScanRecPage::CScanRecPage(UINT dialogId, UINT helpTopic) : CudRecPage(dialogId), m_nHelpTopic(helpTopic) {}

void CScanRecPage::DoDataExchange(CDataExchange* dx) { CudRecPage::DoDataExchange(dx); }

// All the controls of the page share one access to the record, so they show the same list.
BOOL CScanRecPage::ConnectDB(int recNum, const CDbParentArray& parents)
{
    const CDbObjAccessPtr access = GetRecordAccess(SCAN_RECSET, recNum, parents);
    for (const UdFieldControl& c : GetScanPageControls(m_nIDTemplate)) {
        ConnectCtrl(static_cast<int>(c.ctrlId), c.fieldKey, access, nullptr,
                    c.rangeEdit ? WM_XCHG_CONNECT_RANGE : WM_XCHG_CONNECT);
        if (c.rangeEdit)
            if (CUiEdit* edit = CUiEdit::FromDlgItem(this, static_cast<int>(c.ctrlId)))
                edit->SetMask(new CUiMaskNum);
    }
    return TRUE;
}

LRESULT CScanRecPage::OnShowScanHelpTopic(WPARAM, LPARAM)
{
    ShowHelpTopic(m_nHelpTopic);
    return 1;
}

// ---- Member grid -----------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CScanMemTblPgDlg, CudTblControlDlg)
    ON_MESSAGE(WM_HELPHITTEST, OnScanHelpHitTest)
END_MESSAGE_MAP()

CScanMemTblPgDlg::CScanMemTblPgDlg(UINT windowId, UINT, Am_Slot_Key partKey, CWnd* parent, int)
    : CudTblControlDlg(windowId, 0, partKey, parent)
{
}

void CScanMemTblPgDlg::DoDataExchange(CDataExchange* dx) { CudTblControlDlg::DoDataExchange(dx); }

BOOL CScanMemTblPgDlg::OnInitDialog()
{
    const BOOL result = CudTblControlDlg::OnInitDialog();
    // The minimums follow the column order alias, personality, group. The base class runs first
    // because the widths can be set only once the grid window exists.
    SetScanColumnWidths(this, {130, 140, 100});
    return result;
}

// The list's record number is appended to the parents, so with no other parents list 3 gives the
// chain {3} and the rows show that list's members.
BOOL CScanMemTblPgDlg::ConnectDbColumns(int recNum, const CDbParentArray& parents)
{
    // The page constructs the grid with the key of the lists; from here on it works on the
    // members.
    m_nTblPartKey = SCAN_MEM_RECSET;
    CDbParentArray chain = copyArray(parents);
    chain.push_back(recNum);
    const CDbPath* path = dbGetPathMap().Find(SCAN_MEM_RECSET);
    m_nNumRecParents = path ? path->numRecordParents : 0;
    m_pObjAccess = std::make_shared<CDbObjAccess>(path, chain);
    const CDbRecSet members = m_pObjAccess->GetRecSet();
    ResetTable(members.GetMaxRecords(), members.GetNumberOfRecords(), members.GetMinRecords(), 0);
    RegisterWithDbRecSet(1);
    PrepareColumnTable();
    static const Am_Slot_Key kColumns[] = {SCAN_MEM_ALIAS, SCAN_MEM_PER, SCAN_MEM_GROUP};
    for (int row = 1; row <= members.GetNumberOfRecords(); ++row) {
        // An access already held is pointed at this list and row, otherwise a new one is made and
        // kept. The cast relies on what is held under this key being a CDbRecordAccess, as those
        // added below are.
        CDbObjAccessPtr member = GetObjAccess(SCAN_MEM_RECSET);
        if (member) {
            member->SetParentArray(chain);
            static_cast<CDbRecordAccess*>(member.get())->SetRecNum(row);
        } else {
            member = std::make_shared<CDbRecordAccess>(path, row, chain);
            AddObjAccess(SCAN_MEM_RECSET, member);
        }
        // Columns and rows count from 1 but the key array from 0, so column 2 takes kColumns[1],
        // the personality.
        for (int column = 1; column <= 3; ++column)
            ConnectDbField(column, row, OprtnType(), ColumnFieldAccess(column, kColumns[column - 1], member));
    }
    // The group column is connected even when hidden, so the column numbers stay the same on every
    // model.
    SetHidden(3, CurrentModelCaps().ltrCapable == 0);
    return TRUE;
}

LRESULT CScanMemTblPgDlg::OnScanHelpHitTest(WPARAM, LPARAM)
{
    ShowHelpTopic(kScanMembersHelpTopic);
    return -2;
}

// ---- Members page ----------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CScanMemTblPage, CudTblPage)
    ON_MESSAGE(WM_TAVIK_HELPREQUEST, OnShowScanHelpTopic)
END_MESSAGE_MAP()

CScanMemTblPage::CScanMemTblPage() : CudTblPage(IDD_SCAN_MEMBERS) {}

void CScanMemTblPage::DoDataExchange(CDataExchange* dx) { CudTblPage::DoDataExchange(dx); }

BOOL CScanMemTblPage::OnInitDialog()
{
    CudTblPage::OnInitDialog();
    m_pGrid = new CScanMemTblPgDlg(ID_FUNC_SCAN, IDD_SCAN_MEMBERS, SCAN_RECSET, this, 1);
    // The grid gets its page description before its window is created; if none is registered for
    // the function, it is created without one.
    if (CUiWinRep* sheet = QelGetWinIDMap().GetWinRep(ID_FUNC_SCAN))
        m_pGrid->SetWinRep(sheet->FindPageRep(IDD_SCAN_MEMBERS));
    m_pGrid->Create(UI_TBL_TEMPLATE_ID, this);
    return TRUE;
}

LRESULT CScanMemTblPage::OnShowScanHelpTopic(WPARAM, LPARAM)
{
    ShowHelpTopic(kScanMembersHelpTopic);
    return 1;
}
