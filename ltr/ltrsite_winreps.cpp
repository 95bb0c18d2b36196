// The JX site window's representations: the sheet with its repeater grids
// and site page, and the site table hung under it.
#include "ltr/ltr.h"
#include "ltr/ltr_resources.h"
#include "ltr/ltrsite.h"
#include "ltr/ltrsite_windows.h"

#include "platform/ui/ui_winrep.h"
#include "platform/win/msgbox.h"

namespace {

using Ctrl = CUiCtrlRep::CTRLTYPE;

} // namespace

// Describes the site window to the UI layer: the fields its grids, system page and table show, and
// the tree of representations that holds them. The field tables are function statics, built on the
// first call and returned by reference, so callers share one copy. RegisterLTRSiteWinReps builds
// the sheet and its pages; RegisterLTRSiteTblWinReps looks that sheet up to hang the table under
// it, so it has to run second. The control ids listed here are the ones the system page is given,
// and only the edit-spin field, 4487, carries true.
const std::vector<UdFieldControl>& GetLtrSiteSystemControls()
{
    static const std::vector<UdFieldControl> controls = {
        {2406, LTRSITE_AREA, false},
        {4493, LTRSITE_UNASSIGNED_RPTR_DISPLAY, false},
        {4491, LTRSITE_RX_DATA_INVERT, false},
        {4489, LTRSITE_TX_DATA_INVERT, false},
        {4487, LTRSITE_DATA_DELAY, true},
        {2404, LTRSITE_DISCONNECT_WORDS, false},
        {2408, LTRSITE_DATA_DEV_NARROW, false},
        {2405, LTRSITE_DATA_DEV_WIDE, false},
    };
    return controls;
}

const std::vector<UiFieldColumn>& GetLtrSiteRptrColumns()
{
    static const std::vector<UiFieldColumn> columns = {
        {1, 9579, UI_COL_CHECKBOX, 0, LTRSITE_RPTR_ASSIGNED},
        {2, 9292, UI_COL_GENERAL, 0, LTRSITE_RPTR_RX_FREQ},
        {3, 9293, UI_COL_GENERAL, 0, LTRSITE_RPTR_TX_FREQ},
        {4, 9465, UI_COL_CHECKBOX, 0, LTRSITE_RPTR_INTERCONNECT},
        {5, 9310, UI_COL_GENERAL, 1, LTRSITE_RPTR_CHAN_BW},
    };
    return columns;
}

// Column numbers start again at 1 in each grid: column 1 is LTRSITE_RPTR_RX_REF_FREQ here but
// LTRSITE_RPTR_ASSIGNED in the repeater grid, so a number identifies a field only together with
// its grid.
const std::vector<UiFieldColumn>& GetLtrSiteAdvColumns()
{
    static const std::vector<UiFieldColumn> columns = {
        {1, 9308, UI_COL_GENERAL, 1, LTRSITE_RPTR_RX_REF_FREQ},
        {2, 9309, UI_COL_GENERAL, 1, LTRSITE_RPTR_TX_REF_FREQ},
        {3, 9259, UI_COL_GENERAL, 1, LTRSITE_RPTR_COMPRESSION},
        {4, 9260, UI_COL_GENERAL, 1, LTRSITE_RPTR_EXPANSION},
        {5, 9311, UI_COL_GENERAL, 1, LTRSITE_RPTR_CORRECTION},
    };
    return columns;
}

// Holds the same eight fields as the system page under the same text ids, for example 9466 for
// LTRSITE_AREA in both.
const std::vector<UiFieldColumn>& GetLtrSiteTableColumns()
{
    static const std::vector<UiFieldColumn> columns = {
        {1, 9466, UI_COL_GENERAL, 1, LTRSITE_AREA},
        {2, 9468, UI_COL_GENERAL, 0, LTRSITE_DATA_DELAY},
        {3, 9691, UI_COL_GENERAL, 1, LTRSITE_DISCONNECT_WORDS},
        {4, 9693, UI_COL_GENERAL, 1, LTRSITE_DATA_DEV_NARROW},
        {5, 9692, UI_COL_GENERAL, 1, LTRSITE_DATA_DEV_WIDE},
        {6, 9470, UI_COL_CHECKBOX, 0, LTRSITE_RX_DATA_INVERT},
        {7, 9471, UI_COL_CHECKBOX, 0, LTRSITE_TX_DATA_INVERT},
        {8, 2812, UI_COL_CHECKBOX, 0, LTRSITE_UNASSIGNED_RPTR_DISPLAY},
    };
    return columns;
}

void RegisterLTRSiteWinReps(CUiDoc&)
{
    RegisterLtrSiteWindowResources();
    auto* sheet = new CUiPsRep(ID_FUNC_LTRSITE, ID_FUNC_LTRSITE, IDS_LTRSITE_CAPTION, nullptr);

    auto* repeaters = new CUiPageWithTblRep(ID_FUNC_LTRSITE, IDD_LTRSITE_RPTR, IDS_LTRSITE_RPTR_BLOCK, sheet);
    UiAddColumns(repeaters, GetLtrSiteRptrColumns());
    auto* advanced = new CUiPageWithTblRep(ID_FUNC_LTRSITE, IDD_LTRSITE_ADV, IDS_LTRSITE_ADV_GRID, sheet);
    UiAddColumns(advanced, GetLtrSiteAdvColumns());

    auto* system = new CUiPageRep(ID_FUNC_LTRSITE, IDD_LTRSITE_SYSTEM, IDS_LTRSITE_SYSTEM_BLOCK, sheet);
    UiAddCtrl(system, Ctrl::CT_CHECK, 4493, 2812, 0);
    // Here the text id comes first and the control id second, the reverse of UiAddCtrl: 9468 is
    // the text, 4487 the control.
    UiAddEditSpin(system, 9468, 4487, 4484, 4485);
    UiAddCtrl(system, Ctrl::CT_COMBO, 2406, 9466, 2407);
    UiAddCtrl(system, Ctrl::CT_COMBO, 2404, 9691, 2402);
    UiAddCtrl(system, Ctrl::CT_COMBO, 2408, 9693, 2409);
    UiAddCtrl(system, Ctrl::CT_COMBO, 2405, 9692, 2403);
    UiAddCtrl(system, Ctrl::CT_CHECK, 4491, 9470, 0);
    UiAddCtrl(system, Ctrl::CT_CHECK, 4489, 9471, 0);

    QelAddWinRep(sheet);
}

void RegisterLTRSiteTblWinReps(CUiDoc&)
{
    CUiWinRep* main = QelGetWinIDMap().GetWinRep(ID_FUNC_LTRSITE);
    // Without the sheet the table has no parent, so the user gets a message and no table is
    // registered.
    if (!main) {
        win::MessageBox(UI_MSG_MAIN_DIALOG_FIRST, {}, MB_OK);
        return;
    }
    auto* table = new CUiDlgRep(ID_FUNC_LTRSITE, UI_TBL_TEMPLATE_ID, IDS_LTRSITE_TABLE, main);
    UiAddColumns(table, GetLtrSiteTableColumns());
}
