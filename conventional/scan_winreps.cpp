// The scan-list window's representations: the sheet with its pages,
// controls and member columns, and the table hung under it.
#include "conventional/conventional.h"
#include "conventional/scan_db.h"
#include "conventional/scan_windows.h"

#include "platform/ui/ui_winrep.h"
#include "platform/win/msgbox.h"

namespace {

// Tab titles of the pages.
constexpr UINT IDS_SCAN_TAB_GEN = 9536;     // "Сканирование - общ."
constexpr UINT IDS_SCAN_TAB_TXCFG = 9537;   // "Конф. передачи при сканировании"
constexpr UINT IDS_SCAN_TAB_ADV = 9539;     // "Сканирование - дополнит."
constexpr UINT IDS_SCAN_TAB_LIST = 9678;    // "Список сканирования"

using Ctrl = CUiCtrlRep::CTRLTYPE;

} // namespace

// Shared by RegisterScanTblWinReps, which describes the columns, and CScanTblDlg::ConnectDB, which
// binds them, so headers and data cannot drift apart. The list is built on the first call and the
// reference stays usable afterwards.
const std::vector<UiFieldColumn>& GetScanTableColumns()
{
    // Column numbers start at 1 and also index the width list in CScanTblDlg::OnInitDialog, where
    // columns 4, 8 and 13 get wide minimums. Inserting a column here means shifting those widths
    // too. The second number is the text id the record pages use for the same field.
    static const std::vector<UiFieldColumn> columns = {
        {1, 9525, UI_COL_CHECKBOX, 0, SCAN_PRIORITY1},
        {2, 9526, UI_COL_CHECKBOX, 0, SCAN_PRIORITY2},
        {3, 9528, UI_COL_GENERAL, 0, SCAN_PRIORITY_INTERVAL},
        {4, 9527, UI_COL_GENERAL, 1, SCAN_EKTO_TYPE},
        {5, 9529, UI_COL_CHECKBOX, 0, SCAN_EKTO_LOCKOUT},
        {6, 9530, UI_COL_CHECKBOX, 0, SCAN_NUISANCE_DELETE},
        {7, 9531, UI_COL_CHECKBOX, 0, SCAN_USER_PROG},
        {8, 9674, UI_COL_GENERAL, 1, SCAN_TX_ALIAS},
        {9, 9677, UI_COL_GENERAL, 1, SCAN_TX_PER},
        {10, 9535, UI_COL_GENERAL, 1, SCAN_TX_GROUP},
        {11, 9666, UI_COL_CHECKBOX, 0, SCAN_TALKBACK},
        {12, 9522, UI_COL_GENERAL, 0, SCAN_ACTIVITY_SEARCH},
        {13, 9523, UI_COL_GENERAL, 1, SCAN_SIG_TYPE},
        {14, 9524, UI_COL_GENERAL, 0, SCAN_SIG_WAIT},
    };
    return columns;
}

void RegisterScanWinReps(CUiDoc&)
{
    // Comes first so that the dialog and text ids named below are registered before anything uses
    // them.
    RegisterScanWindowResources();
    auto* sheet = new CUiPsRep(ID_FUNC_SCAN, ID_FUNC_SCAN, IDS_SCAN_CAPTION, nullptr);

    auto* general = new CUiPageRep(ID_FUNC_SCAN, IDD_SCAN_GEN, IDS_SCAN_TAB_GEN, sheet);
    UiAddCtrl(general, Ctrl::CT_CHECK, 6065, 9525, 0);
    UiAddCtrl(general, Ctrl::CT_CHECK, 6067, 9526, 0);
    // The argument order differs from UiAddCtrl: the text id comes first, then edit, spin and
    // label. UiAddCtrl takes the control, the text and the label, with 0 for a check box, which
    // carries its own text.
    UiAddEditSpin(general, 9528, 6041, 6069, 6068);
    UiAddCtrl(general, Ctrl::CT_COMBO, 6044, 9527, 6070);
    UiAddCtrl(general, Ctrl::CT_CHECK, 6071, 9530, 0);
    UiAddCtrl(general, Ctrl::CT_CHECK, 6048, 9531, 0);
    UiAddCtrl(general, Ctrl::CT_CHECK, 6045, 9529, 0);

    auto* transmit = new CUiPageRep(ID_FUNC_SCAN, IDD_SCAN_TXCFG, IDS_SCAN_TAB_TXCFG, sheet);
    UiAddCtrl(transmit, Ctrl::CT_EDIT, 2378, 9674, 6081);
    UiAddCtrl(transmit, Ctrl::CT_COMBO, 6059, 9677, 6082);
    UiAddCtrl(transmit, Ctrl::CT_COMBO, 6057, 9535, 6083);
    UiAddCtrl(transmit, Ctrl::CT_CHECK, 6036, 9666, 0);

    auto* advanced = new CUiPageRep(ID_FUNC_SCAN, IDD_SCAN_ADV, IDS_SCAN_TAB_ADV, sheet);
    UiAddEditSpin(advanced, 9522, 6054, 6040, 6072);
    UiAddCtrl(advanced, Ctrl::CT_COMBO, 6035, 9523, 6073);
    UiAddEditSpin(advanced, 9524, 6052, 6038, 6074);

    auto* members = new CUiPageWithTblRep(ID_FUNC_SCAN, IDD_SCAN_MEMBERS, IDS_SCAN_TAB_LIST, sheet);
    // These columns belong to the member grid inside the page, not to the table of scan lists, and
    // have their own numbering from 1.
    members->AddCtrlRep(new CUiTblColumnCtrlRep(1, 9285, UI_COL_GENERAL, members, 0));
    members->AddCtrlRep(new CUiTblColumnCtrlRep(2, 9583, UI_COL_GENERAL, members, 1));
    members->AddCtrlRep(new CUiTblColumnCtrlRep(3, 9484, UI_COL_GENERAL, members, 1));

    // The sheet is handed over once its pages and controls are attached. The lookup in
    // RegisterScanTblWinReps depends on this call.
    QelAddWinRep(sheet);
}

void RegisterScanTblWinReps(CUiDoc&)
{
    // The table hangs under the sheet's representation, so without that parent the function shows
    // a message and adds nothing.
    CUiWinRep* main = QelGetWinIDMap().GetWinRep(ID_FUNC_SCAN);
    if (!main) {
        win::MessageBox(UI_MSG_MAIN_DIALOG_FIRST, {}, MB_OK);
        return;
    }
    // Uses the same window id as the sheet; the template id tells the two apart.
    auto* table = new CUiDlgRep(ID_FUNC_SCAN, UI_TBL_TEMPLATE_ID, IDS_SCAN_CAPTION, main);
    UiAddColumns(table, GetScanTableColumns());
}
