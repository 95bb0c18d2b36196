// The JX personality window's representations: the sheet with its pages,
// controls and group columns, and the table hung under it.
#include "ltr/ltr.h"
#include "ltr/ltrper_db.h"
#include "ltr/ltrper_windows.h"

#include "identity/model_caps.h"
#include "platform/ui/ui_winrep.h"
#include "platform/win/msgbox.h"

namespace {

using Ctrl = CUiCtrlRep::CTRLTYPE;

} // namespace

// Describes the personality window to the UI layer: the texts that belong to its controls, and the
// texts and fields that belong to its columns. The column lists feed the representations here, and
// the table's list also drives the code that connects its cells, so both sides use the same
// numbers. The sheet is built as a tree, with pages hung on the sheet and controls or columns on
// the pages, and is then registered. The table hangs under that sheet, so the sheet has to be
// registered first.
const std::vector<UiFieldColumn>& GetLTRPerGroupIdColumns()
{
    // Built once on the first call and then shared, so the returned reference stays valid
    // afterwards.
    static const std::vector<UiFieldColumn> columns = {
        {1, 9285, UI_COL_GENERAL, 0, LTRGRP_ALIAS},         {2, 9452, UI_COL_GENERAL, 2, LTRGRP_RX_ID_LOW},
        {3, 9453, UI_COL_GENERAL, 2, LTRGRP_RX_ID_HIGH},    {4, 9454, UI_COL_GENERAL, 2, LTRGRP_TX_INH_ID_LOW},
        {5, 9455, UI_COL_GENERAL, 2, LTRGRP_TX_INH_ID_HIGH}, {6, 9456, UI_COL_GENERAL, 2, LTRGRP_TX_ID},
    };
    return columns;
}

const std::vector<UiFieldColumn>& GetLTRPerGroupOptionColumns()
{
    // Header ids do not follow the column order: column 2 takes 9459 and column 3 takes 9458.
    static const std::vector<UiFieldColumn> columns = {
        {1, 9457, UI_COL_CHECKBOX, 0, LTRGRP_CALL_LIGHT},  {2, 9459, UI_COL_CHECKBOX, 0, LTRGRP_INTERCONNECT},
        {3, 9458, UI_COL_CHECKBOX, 0, LTRGRP_TRANSPONDER}, {4, 9460, UI_COL_CHECKBOX, 0, LTRGRP_AUTOSCAN},
        {5, 9461, UI_COL_CHECKBOX, 0, LTRGRP_SCAN_TALKBACK}, {6, 9462, UI_COL_CHECKBOX, 0, LTRGRP_DATA_ONLY},
        {7, 2713, UI_COL_CHECKBOX, 0, LTRGRP_SIG_ENABLE},  {8, 2714, UI_COL_CHECKBOX, 0, LTRGRP_SIG_SQUELCH},
    };
    return columns;
}

// CLTRPerTblDlg::ConnectDB walks this list and leaves a cell empty when the radio lacks the field,
// so the 19 column numbers are the same on every model. The header ids are those of the page
// controls; 9027, 9853 and 2721 appear on pages but have no column here.
const std::vector<UiFieldColumn>& GetLTRPerTableColumns()
{
    static const std::vector<UiFieldColumn> columns = {
        {1, 9444, UI_COL_GENERAL, 2, LTRPER_SITE},
        {2, 9445, UI_COL_GENERAL, 2, LTRPER_HOME_RPTR},
        {3, 9286, UI_COL_GENERAL, 1, LTRPER_TX_POWER},
        {4, 9287, UI_COL_GENERAL, 1, LTRPER_TOT},
        {5, 9288, UI_COL_GENERAL, 1, LTRPER_UNMUTE_RULE},
        {6, 9446, UI_COL_CHECKBOX, 0, LTRPER_TX_READY_TONE},
        {7, 9447, UI_COL_CHECKBOX, 0, LTRPER_SCAN_ALL_GROUPS},
        {8, 9448, UI_COL_CHECKBOX, 0, LTRPER_PRIORITY_GROUP_SCAN},
        {9, 9334, UI_COL_CHECKBOX, 0, LTRPER_OPTNBOARD_ENABLE},
        {10, 57376, UI_COL_CHECKBOX, 0, LTRPER_BORVIK_DATA},
        {11, 9449, UI_COL_GENERAL, 2, LTRPER_UNIVID_LIST},
        {12, 9300, UI_COL_GENERAL, 1, LTRPER_RX_SIG_SYS},
        {13, 9301, UI_COL_GENERAL, 1, LTRPER_TX_SIG_SYS},
        {14, 9314, UI_COL_GENERAL, 1, LTRPER_SCAN_LIST},
        {15, 9315, UI_COL_GENERAL, 1, LTRPER_PHONE_SYS},
        {16, 9859, UI_COL_GENERAL, 0, LTRPER_DATA_ZONE_ALIAS},
        {17, 9860, UI_COL_GENERAL, 1, LTRPER_DATA_ZONE},
        {18, 9861, UI_COL_GENERAL, 0, LTRPER_DATA_CHAN_ALIAS},
        {19, 9862, UI_COL_GENERAL, 1, LTRPER_DATA_CHAN},
    };
    return columns;
}

void RegisterLTRPerWinReps(CUiDoc&)
{
    RegisterLTRPerWindowResources();
    auto* sheet = new CUiPsRep(ID_FUNC_LTRPER, ID_FUNC_LTRPER, IDS_LTRPER_CAPTION, nullptr);

    auto* site = new CUiPageRep(ID_FUNC_LTRPER, IDD_LTRPER_SITE, 9487, sheet);
    // The numbers are the control, its name text and its label control: combo box 4463 is named by
    // 9444 and labelled by 4462. Check boxes carry their own caption and pass 0 as the label.
    UiAddCtrl(site, Ctrl::CT_COMBO, 4463, 9444, 4462);
    UiAddCtrl(site, Ctrl::CT_COMBO, 4500, 9445, 4464);
    UiAddCtrl(site, Ctrl::CT_COMBO, 4493, 9286, 4494);
    UiAddCtrl(site, Ctrl::CT_COMBO, 4470, 9287, 4469);
    UiAddCtrl(site, Ctrl::CT_COMBO, 4467, 9288, 4466);
    // The order differs here: name text 9027 comes first, then edit 2400, spin 2401 and label
    // 2399.
    UiAddEditSpin(site, 9027, 2400, 2401, 2399);
    UiAddCtrl(site, Ctrl::CT_CHECK, 4465, 9446, 0);
    UiAddCtrl(site, Ctrl::CT_CHECK, 4471, 9447, 0);
    UiAddCtrl(site, Ctrl::CT_CHECK, 4040, 9448, 0);
    UiAddCtrl(site, Ctrl::CT_CHECK, 4039, 9334, 0);
    UiAddCtrl(site, Ctrl::CT_COMBO, IDC_LTRPER_ACCESS_RATE, 9853, IDC_LTRPER_ACCESS_RATE_LABEL);
    UiAddCtrl(site, Ctrl::CT_CHECK, 9898, 57376, 0);

    auto* ids = new CUiPageWithTblRep(ID_FUNC_LTRPER, IDD_LTRPER_GRP_ID, 9488, sheet);
    UiAddColumns(ids, GetLTRPerGroupIdColumns());
    auto* options = new CUiPageWithTblRep(ID_FUNC_LTRPER, IDD_LTRPER_GRP_OPT, 9489, sheet);
    UiAddColumns(options, GetLTRPerGroupOptionColumns());

    auto* univId = new CUiPageRep(ID_FUNC_LTRPER, IDD_LTRPER_UNIVID, 9490, sheet);
    UiAddCtrl(univId, Ctrl::CT_COMBO, 4495, 9449, 4472);
    auto* signal = new CUiPageRep(ID_FUNC_LTRPER, IDD_LTRPER_SIGNAL, 9491, sheet);
    UiAddCtrl(signal, Ctrl::CT_COMBO, 4475, 9300, 4473);
    UiAddCtrl(signal, Ctrl::CT_COMBO, 4476, 9301, 4474);
    auto* scan = new CUiPageRep(ID_FUNC_LTRPER, IDD_LTRPER_SCAN, 9492, sheet);
    UiAddCtrl(scan, Ctrl::CT_COMBO, 4038, 9314, 4497);
    UiAddCtrl(scan, Ctrl::CT_CHECK, 2406, 2721, 0);
    auto* phone = new CUiPageRep(ID_FUNC_LTRPER, IDD_LTRPER_PHONE, 9493, sheet);
    UiAddCtrl(phone, Ctrl::CT_COMBO, 4499, 9315, 4498);
    // Same test as in the CLTRPerPSheet constructor; if the two differed, a page could lack its
    // representation or the reverse.
    if (CurrentModelCaps().portable == 0) {
        auto* data = new CUiPageRep(ID_FUNC_LTRPER, IDD_LTRPER_DATA, 9865, sheet);
        UiAddCtrl(data, Ctrl::CT_EDIT, 9876, 9859, 9875);
        UiAddCtrl(data, Ctrl::CT_COMBO, 9878, 9860, 9877);
        UiAddCtrl(data, Ctrl::CT_EDIT, 9881, 9861, 9880);
        UiAddCtrl(data, Ctrl::CT_COMBO, 9883, 9862, 9882);
    }
    QelAddWinRep(sheet);
}

void RegisterLTRPerTblWinReps(CUiDoc&)
{
    // Sheet and table share one window id, so this lookup yields the table's parent. When it finds
    // nothing, the user gets a message and no table representation is made.
    CUiWinRep* main = QelGetWinIDMap().GetWinRep(ID_FUNC_LTRPER);
    if (!main) {
        win::MessageBox(UI_MSG_MAIN_DIALOG_FIRST, {}, MB_OK);
        return;
    }
    auto* table = new CUiDlgRep(ID_FUNC_LTRPER, UI_TBL_TEMPLATE_ID, IDS_LTRPER_CAPTION, main);
    UiAddColumns(table, GetLTRPerTableColumns());
}
