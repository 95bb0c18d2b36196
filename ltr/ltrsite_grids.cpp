// The grid pages of the JX windows: a grid over the child records of the
// record the sheet shows (the twenty repeaters of a site, the four IDs of a
// universal-ID list), rebuilt whenever the window binds or moves to another
// record, and the site window's two repeater pages.
#include "ltr/ltrsite.h"
#include "ltr/ltrsite_windows.h"

#include "platform/mfc/mfc_app.h"
#include "platform/ui/ui_winrep.h"

#include <algorithm>

// Puts a grid of child records on a sheet page. The page's OnInitDialog has MakeGrid build the
// grid, and the grid's ConnectDbColumns then does the main work on each bind: it resolves the
// child set under the shown record, sizes the table, binds every listed column in each row and
// widens the columns. The derived grids and pages supply only ids, a column list and a help topic.
// Help from the grid's hit test and from the page's request both end in ShowLtrHelpTopic.
IMPLEMENT_DYNAMIC(CLtrChildGridDlg, CudTblControlDlg)
IMPLEMENT_DYNAMIC(CLtrChildGridPage, CudTblPage)
IMPLEMENT_DYNAMIC(CLTRSiteRptrTblPgDlg, CLtrChildGridDlg)
IMPLEMENT_DYNAMIC(CLTRSiteAdvTblPgDlg, CLtrChildGridDlg)
IMPLEMENT_DYNAMIC(CLTRSiteRptrTblPage, CLtrChildGridPage)
IMPLEMENT_DYNAMIC(CLTRSiteAdvTblPage, CLtrChildGridPage)

namespace {

void ShowLtrHelpTopic(UINT topic)
{
    // The application object routes the topic when there is one; without it the Win32 call is made
    // directly, with no owner window.
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(topic, HELP_CONTEXT);
    else
        ::WinHelp(nullptr, "", HELP_CONTEXT, topic);
}

} // namespace

// ---- Grid ------------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CLtrChildGridDlg, CudTblControlDlg)
    ON_MESSAGE(WM_HELPHITTEST, OnGridHelpHitTest)
END_MESSAGE_MAP()

CLtrChildGridDlg::CLtrChildGridDlg(UINT windowId, UINT, Am_Slot_Key partKey, CWnd* parent, Am_Slot_Key childKey,
                                   const std::vector<UiFieldColumn>& columns, UINT helpTopic)
    : CudTblControlDlg(windowId, 0, partKey, parent), m_nChildKey(childKey), m_columns(columns),
      m_nHelpTopic(helpTopic)
{
}

void CLtrChildGridDlg::DoDataExchange(CDataExchange* dx) { CudTblControlDlg::DoDataExchange(dx); }

BOOL CLtrChildGridDlg::OnInitDialog()
{
    // The base goes first: WidenColumns finds the grid by its handle and does nothing while there
    // is no such window.
    const BOOL result = CudTblControlDlg::OnInitDialog();
    // Headers whole: the grid's default width is narrower than most of them.
    WidenColumns({});
    return result;
}

// Takes the longer of header and given text for each column. textLengths is indexed by column
// number minus one and may be shorter than the column list; columns past its end are judged by
// their header alone.
void CLtrChildGridDlg::WidenColumns(const std::vector<std::size_t>& textLengths)
{
    // About the advance of a character of the dialog font, and the room of
    // the cell's margins.
    constexpr int kCharWidthTimesTwo = 13, kMargin = 16;
    const win::Window* w = win::WindowFromHandle(GetGridHwnd());
    if (!w)
        return;
    // A copy, so that the loop does not depend on what GridSetColumn does to the grid's own list.
    const std::vector<win::GridColumn> columns = w->grid.columns;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        win::GridColumn column = columns[i];
        std::size_t chars = column.header.size();
        if (i < textLengths.size())
            chars = std::max(chars, textLengths[i]);
        // Multiplying before halving keeps the half unit per character: 7 characters give 91 / 2 =
        // 45, plus 16 is 61, where halving first would give only 58.
        const int width = static_cast<int>(chars) * kCharWidthTimesTwo / 2 + kMargin;
        if (column.width >= width)
            continue;
        column.width = width;
        win::GridSetColumn(GetGridHwnd(), static_cast<int>(i), column);
    }
}

// The grid is constructed with the parent's record set key and carries the child's from here on. A
// bind to another record runs all of this again, so nothing may be left pointing at the previous
// parent.
BOOL CLtrChildGridDlg::ConnectDbColumns(int recNum, const CDbParentArray& parents)
{
    // The child records of record recNum: its parents, then itself.
    m_nTblPartKey = m_nChildKey;
    // The caller's array is copied before it is extended. For site 3 with no parents above it the
    // chain is {3}, which selects the children of site 3.
    CDbParentArray chain = copyArray(parents);
    chain.push_back(recNum);
    const CDbPath* path = dbGetPathMap().Find(m_nChildKey);
    m_nNumRecParents = path ? path->numRecordParents : 0;
    m_pObjAccess = std::make_shared<CDbObjAccess>(path, chain);
    const CDbRecSet children = m_pObjAccess->GetRecSet();
    // The table takes its row limits and row count from the child set before the loop below binds
    // anything into it.
    ResetTable(children.GetMaxRecords(), children.GetNumberOfRecords(), children.GetMinRecords(), 0);
    RegisterWithDbRecSet(1);
    PrepareColumnTable();
    for (int row = 1; row <= children.GetNumberOfRecords(); ++row) {
        // An access already registered under the child key is reused, so both its parents and its
        // record number must be set again before the fields are bound. The cast relies on what is
        // registered under that key being a CDbRecordAccess, as the other branch makes it.
        CDbObjAccessPtr child = GetObjAccess(m_nChildKey);
        if (child) {
            child->SetParentArray(chain);
            static_cast<CDbRecordAccess*>(child.get())->SetRecNum(row);
        } else {
            child = std::make_shared<CDbRecordAccess>(path, row, chain);
            AddObjAccess(m_nChildKey, child);
        }
        for (const UiFieldColumn& c : m_columns)
            ConnectDbField(c.column, row, OprtnType(), ColumnFieldAccess(c.column, c.fieldKey, child));
    }
    // List columns wide enough for their longest choice.
    std::vector<std::size_t> lengths;
    // Record 1 stands for all rows when the choices are measured. Without children lengths stays
    // empty and the headers alone decide the widths.
    if (children.GetNumberOfRecords() > 0)
        for (const UiFieldColumn& c : m_columns) {
            // Column numbers start at 1: column 3 needs three entries and uses index 2. The list
            // must be in ascending column order, since a resize to a smaller number would drop
            // lengths already found.
            lengths.resize(static_cast<std::size_t>(c.column), 0);
            const CDbListInfo list(children.GetRecord(1).Get_Object(c.fieldKey));
            if (list.Valid())
                for (const Am_Value& choice : list.GetChoices().Items())
                    lengths[static_cast<std::size_t>(c.column) - 1] =
                        std::max(lengths[static_cast<std::size_t>(c.column) - 1], choice.AsString().size());
        }
    WidenColumns(lengths);
    return TRUE;
}

LRESULT CLtrChildGridDlg::OnGridHelpHitTest(WPARAM, LPARAM)
{
    ShowLtrHelpTopic(m_nHelpTopic);
    return -2;
}

// Both site grids walk the same repeater set and differ in columns and help topic, here 131072 +
// 4534 = 135606. The base keeps the column list by reference, so the list must outlive the grid.
CLTRSiteRptrTblPgDlg::CLTRSiteRptrTblPgDlg(UINT windowId, UINT nameId, Am_Slot_Key partKey, CWnd* parent)
    : CLtrChildGridDlg(windowId, nameId, partKey, parent, LTRSITE_RPTR_RECSET, GetLtrSiteRptrColumns(),
                       kLtrSiteHelpBase + IDD_LTRSITE_RPTR)
{
}

CLTRSiteAdvTblPgDlg::CLTRSiteAdvTblPgDlg(UINT windowId, UINT nameId, Am_Slot_Key partKey, CWnd* parent)
    : CLtrChildGridDlg(windowId, nameId, partKey, parent, LTRSITE_RPTR_RECSET, GetLtrSiteAdvColumns(),
                       kLtrSiteHelpBase + IDD_LTRSITE_ADV)
{
}

// ---- Page ------------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CLtrChildGridPage, CudTblPage)
    ON_MESSAGE(WM_TAVIK_HELPREQUEST, OnShowGridHelpTopic)
END_MESSAGE_MAP()

CLtrChildGridPage::CLtrChildGridPage(UINT dialogId, UINT windowId, UINT helpTopic)
    : CudTblPage(dialogId), m_nWindowId(windowId), m_nHelpTopic(helpTopic)
{
}

void CLtrChildGridPage::DoDataExchange(CDataExchange* dx) { CudTblPage::DoDataExchange(dx); }

BOOL CLtrChildGridPage::OnInitDialog()
{
    CudTblPage::OnInitDialog();
    m_pGrid = MakeGrid();
    // The representation is looked up by the page's dialog template and handed over before Create,
    // so that it is in place when the grid initialises. A window with no registered representation
    // gets a grid without one.
    if (CUiWinRep* sheet = QelGetWinIDMap().GetWinRep(m_nWindowId))
        m_pGrid->SetWinRep(sheet->FindPageRep(m_nIDTemplate));
    m_pGrid->Create(UI_TBL_TEMPLATE_ID, this);
    return TRUE;
}

LRESULT CLtrChildGridPage::OnShowGridHelpTopic(WPARAM, LPARAM)
{
    ShowLtrHelpTopic(m_nHelpTopic);
    return 1;
}

CLTRSiteRptrTblPage::CLTRSiteRptrTblPage()
    : CLtrChildGridPage(IDD_LTRSITE_RPTR, ID_FUNC_LTRSITE, kLtrSiteHelpBase + IDD_LTRSITE_RPTR)
{
}

CLtrChildGridDlg* CLTRSiteRptrTblPage::MakeGrid()
{
    // LTRSITE_RECSET is the set the sheet shows; the repeater set comes from the grid's own
    // constructor.
    return new CLTRSiteRptrTblPgDlg(ID_FUNC_LTRSITE, IDS_LTRSITE_RPTR_GRID, LTRSITE_RECSET, this);
}

CLTRSiteAdvTblPage::CLTRSiteAdvTblPage()
    : CLtrChildGridPage(IDD_LTRSITE_ADV, ID_FUNC_LTRSITE, kLtrSiteHelpBase + IDD_LTRSITE_ADV)
{
}

CLtrChildGridDlg* CLTRSiteAdvTblPage::MakeGrid()
{
    return new CLTRSiteAdvTblPgDlg(ID_FUNC_LTRSITE, IDS_LTRSITE_ADV_GRID, LTRSITE_RECSET, this);
}
