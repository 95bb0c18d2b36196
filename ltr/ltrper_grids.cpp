// The JX personality's group grids: the group IDs (page 5501) and the group
// options (page 5502), one row per group of the personality shown.
#include "ltr/ltrper_db.h"
#include "ltr/ltrper_windows.h"

#include "common/edit_masks.h"
#include "conventional/scan_windows.h"
#include "platform/mfc/mfc_app.h"
#include "platform/ui/ui_winrep.h"
#include "platform/win/winuser.h"

#include <memory>

// Shows the groups of one personality as a table, one row per group, with one of two column sets.
// The page creates the grid in its OnInitDialog and passes on its own dialog template ID; from
// that ID the grid picks its columns, input masks, first column width and help topic.
// ConnectDbColumns sizes the table first and then binds each cell to a field of a group record,
// which it reaches through the chain of parent record numbers.
IMPLEMENT_DYNAMIC(CLTRPerGrpTblPage, CudTblPage)
IMPLEMENT_DYNAMIC(CLTRPerGrpTblPgDlg, CudTblControlDlg)

namespace {

void ShowHelpTopic(UINT topic)
{
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(topic, HELP_CONTEXT);
    else
        ::WinHelp(nullptr, "", HELP_CONTEXT, topic);
}

// The input mask of a group-ID column (null: none).
CUiEditMask* NewIdMask(int column)
{
    switch (column) {
    case 2:
    case 3:
    case 6: return new CMaskDigits;
    case 4:
    case 5: return new CMaskDigitOrDisabled;
    default: return nullptr;
    }
}

} // namespace

// ---- Grid ------------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CLTRPerGrpTblPgDlg, CudTblControlDlg)
    ON_MESSAGE(WM_HELPHITTEST, OnGridHelpHitTest)
END_MESSAGE_MAP()

CLTRPerGrpTblPgDlg::CLTRPerGrpTblPgDlg(UINT windowId, UINT, Am_Slot_Key partKey, CWnd* parent, UINT pageId)
    : CudTblControlDlg(windowId, 0, partKey, parent), m_nPageId(pageId)
{
}

void CLTRPerGrpTblPgDlg::DoDataExchange(CDataExchange* dx) { CudTblControlDlg::DoDataExchange(dx); }

BOOL CLTRPerGrpTblPgDlg::OnInitDialog()
{
    CudTblControlDlg::OnInitDialog();
    // Headers whole; the alias column as wide as a long alias.
    SetScanColumnWidths(this, {m_nPageId == IDD_LTRPER_GRP_ID ? 130 : 0});
    return TRUE;
}

BOOL CLTRPerGrpTblPgDlg::ConnectDbColumns(int recNum, const CDbParentArray& parents)
{
    const bool ids = m_nPageId == IDD_LTRPER_GRP_ID;
    const std::vector<UiFieldColumn>& columns = ids ? GetLTRPerGroupIdColumns() : GetLTRPerGroupOptionColumns();
    m_nTblPartKey = LTRPER_GROUP_RECSET;
    // A group is addressed by the caller's parents plus the personality's own record number, so
    // recNum goes last in the chain.
    CDbParentArray chain = copyArray(parents);
    chain.push_back(recNum);
    const CDbPath* path = dbGetPathMap().Find(LTRPER_GROUP_RECSET);
    m_nNumRecParents = path ? path->numRecordParents : 0;
    m_pObjAccess = std::make_shared<CDbObjAccess>(path, chain);
    const CDbRecSet groups = m_pObjAccess->GetRecSet();
    ResetTable(groups.GetMaxRecords(), groups.GetNumberOfRecords(), groups.GetMinRecords(), 0);
    RegisterWithDbRecSet(1);
    PrepareColumnTable();
    for (int row = 1; row <= groups.GetNumberOfRecords(); ++row) {
        // An access already registered under the group key is pointed at this row; otherwise one
        // is created and registered. Either way its parent chain and record number are set before
        // ColumnFieldAccess takes it for the cells, or the cells would bind to another group. Rows
        // and record numbers both count from 1.
        CDbObjAccessPtr group = GetObjAccess(LTRPER_GROUP_RECSET);
        if (group) {
            group->SetParentArray(chain);
            static_cast<CDbRecordAccess*>(group.get())->SetRecNum(row);
        } else {
            group = std::make_shared<CDbRecordAccess>(path, row, chain);
            AddObjAccess(LTRPER_GROUP_RECSET, group);
        }
        for (const UiFieldColumn& c : columns) {
            ConnectDbField(c.column, row, OprtnType(), ColumnFieldAccess(c.column, c.fieldKey, group));
            if (ids)
                if (CUiEditMask* mask = NewIdMask(c.column))
                    SetMask(c.column, mask);
        }
    }
    // Set outside the row loop, so the alias column has its mask even when the personality has no
    // groups.
    if (ids)
        SetMask(1, new CMaskAscii16);
    return TRUE;
}

void CLTRPerGrpTblPgDlg::OnMouseMoveDatatblctrl1(short button, short shift, long x, long y)
{
    CudTblControlDlg::OnMouseMoveDatatblctrl1(button, shift, x, y);
    // On the ID page a mouse capture held by this thread is dropped after the base class has
    // handled the move, so a drag does not go on holding the mouse.
    if (m_nPageId == IDD_LTRPER_GRP_ID && ::GetCapture())
        ::ReleaseCapture();
}

LRESULT CLTRPerGrpTblPgDlg::OnGridHelpHitTest(WPARAM, LPARAM)
{
    // The handler opens the topic itself. The topic is 0x20000 plus the template ID: page 5501
    // (0x157D) gives 0x2157D.
    ShowHelpTopic(0x20000 + m_nPageId);
    return -2;
}

// ---- Pages -----------------------------------------------------------------------------------------

CLTRPerGrpTblPage::CLTRPerGrpTblPage(UINT dialogId) : CudTblPage(dialogId) {}

void CLTRPerGrpTblPage::DoDataExchange(CDataExchange* dx) { CudTblPage::DoDataExchange(dx); }

BOOL CLTRPerGrpTblPage::OnInitDialog()
{
    CudTblPage::OnInitDialog();
    const UINT nameId = m_nIDTemplate == IDD_LTRPER_GRP_ID ? 9488 : 9489;
    m_pGrid = new CLTRPerGrpTblPgDlg(ID_FUNC_LTRPER, nameId, LTRPER_RECSET, this, m_nIDTemplate);
    // The window rep is attached before Create, because creating the dialog already runs the
    // grid's OnInitDialog.
    if (CUiWinRep* sheet = QelGetWinIDMap().GetWinRep(ID_FUNC_LTRPER))
        m_pGrid->SetWinRep(sheet->FindPageRep(m_nIDTemplate));
    m_pGrid->Create(UI_TBL_TEMPLATE_ID, this);
    return TRUE;
}
