// The conventional-personality window's representations: the sheet with its
// pages and controls, and the table hung under it.
#include "conventional/cnvper_db.h"
#include "conventional/cnvper_windows.h"
#include "conventional/conventional.h"

#include "platform/ui/ui_winrep.h"
#include "platform/win/msgbox.h"

namespace {

using Ctrl = CUiCtrlRep::CTRLTYPE;

// Describes the window to the UI layer: a sheet representation with seven pages and their
// controls, and a table representation with 47 columns hung under it. Page ties a new page to its
// sheet through the last constructor argument, which is the only link made here.
// RegisterCnvPerWinReps has to run first, because RegisterCnvPerTblWinReps finds the sheet by its
// window id and gives up if it is absent. The column list also drives CCnvPerTblDlg::ConnectDB, so
// headings and cell bindings come from the same rows.
CUiPageRep* Page(CUiPsRep* sheet, UINT dialogId, UINT titleId)
{
    return new CUiPageRep(ID_FUNC_CNVPER, dialogId, titleId, sheet);
}

} // namespace

const std::vector<CnvPerColumn>& GetCnvPerTableColumns()
{
    // Short names for the three column styles, to keep the rows below readable.
    constexpr int G = UI_COL_GENERAL, C = UI_COL_CHECKBOX, H = UI_COL_HEXID2;
    // Built on the first call and shared by reference from then on. Rows read column, name text,
    // style, list kind, field: {6, 9318, G, 2, CNVPER_RX_EKTO} is column 6, a general cell with a
    // squelch-code list. Numbers must stay unique and run to kCnvPerTableColumns, and the
    // data-revert fields must stay at 44 and up, since the table dialog hides and binds columns by
    // number.
    static const std::vector<CnvPerColumn> columns = {
        {1, 9285, G, 0, CNVPER_ALIAS},
        {2, 9292, G, 0, CNVPER_RX_FREQ},
        {3, 9293, G, 0, CNVPER_TX_FREQ},
        {4, 9294, G, 1, CNVPER_RX_SQ_TYPE},
        {5, 9296, G, 0, CNVPER_RX_TONE},
        {6, 9318, G, 2, CNVPER_RX_EKTO},
        {7, 9319, G, 2, CNVPER_RX_NEMRA},
        {8, 9295, G, 1, CNVPER_TX_SQ_TYPE},
        {9, 9297, G, 0, CNVPER_TX_TONE},
        {10, 9320, G, 2, CNVPER_TX_EKTO},
        {11, 9321, G, 2, CNVPER_TX_NEMRA},
        {12, 9310, G, 1, CNVPER_CHAN_BW},
        {13, 9286, G, 1, CNVPER_POWER},
        {14, 9259, G, 1, CNVPER_COMPRESSION},
        {15, 9260, G, 1, CNVPER_EXPANSION},
        {16, 9302, C, 0, CNVPER_RX_ONLY},
        {17, 9289, G, 1, CNVPER_SQ_SETTING},
        {18, 9331, G, 1, CNVPER_SIGNALLING_SQ},
        {19, 9300, G, 1, CNVPER_RX_HSS},
        {20, 9301, G, 1, CNVPER_TX_HSS},
        {21, 9333, H, 0, CNVPER_RPTR_ACCESS_ID},
        {22, 9314, G, 1, CNVPER_SCAN_LIST},
        {23, 9313, C, 0, CNVPER_AUTO_SCAN},
        {24, 9315, G, 1, CNVPER_PHONE_SYS},
        {25, 9290, C, 0, CNVPER_TALKAROUND},
        {26, 9560, C, 0, CNVPER_VOX},
        {27, 2774, C, 0, CNVPER_EDIT_ENABLE},
        {28, 9287, G, 1, CNVPER_TOT},
        {29, 9288, G, 1, CNVPER_UNMUTE_MUTE},
        {30, 9291, G, 1, CNVPER_BUSY_LOCKOUT},
        {31, 9272, C, 0, CNVPER_OPTNBOARD_FN},
        {32, 9027, G, 0, CNVPER_OPTNBOARD_CFG},
        {33, 9332, C, 0, CNVPER_DATA_SQ},
        {34, 9303, C, 0, CNVPER_RX_NEMRA_INVERT},
        {35, 9316, C, 0, CNVPER_TX_RUVIO_REV_BURST},
        {36, 9304, C, 0, CNVPER_TX_NEMRA_INVERT},
        {37, 9317, C, 0, CNVPER_TX_NEMRA_TURN_OFF},
        {38, 2693, C, 0, CNVPER_NOISE_BLANKER},
        {39, 9311, G, 1, CNVPER_EMPHASIS},
        {40, 9308, G, 1, CNVPER_RX_REF_FREQ},
        {41, 9309, G, 1, CNVPER_TX_REF_FREQ},
        {42, 2829, C, 0, CNVPER_TX_ONLY},
        {43, 57347, C, 0, CNVPER_NONSTD_REV_BURST},
        {44, 9859, G, 0, CNVPER_DR_ZONE_ALIAS},
        {45, 9860, G, 1, CNVPER_DR_ZONE},
        {46, 9861, G, 0, CNVPER_DR_CHAN_ALIAS},
        {47, 9862, G, 1, CNVPER_DR_CHAN},
    };
    return columns;
}

void RegisterCnvPerWinReps(CUiDoc&)
{
    // The dialogs and most texts named by id below are registered here first.
    RegisterCnvPerWindowResources();
    // The sheet has no parent; the table later takes it as its own.
    auto* sheet = new CUiPsRep(ID_FUNC_CNVPER, ID_FUNC_CNVPER, IDS_CNVPER_CAPTION, nullptr);

    CUiPageRep* basic = Page(sheet, IDD_CNVPER_BASIC, 9414);
    // Arguments are page, control type, control id, name text and label id. The name is usually
    // the one the table column of the same field uses: 9285 is also the heading of column 1.
    UiAddCtrl(basic, Ctrl::CT_EDIT, 4001, 9285, 4215);
    UiAddCtrl(basic, Ctrl::CT_COMBO, 4029, 9310, 4236);
    // A check box carries its own text, so its label id is 0.
    UiAddCtrl(basic, Ctrl::CT_CHECK, 4002, 9302, 0);
    // The argument order differs from UiAddCtrl: the name text comes first, then edit, spin and
    // label. Here 9292 names the field, 4003 is the edit, 4004 its spin and 4216 the label.
    UiAddEditSpin(basic, 9292, 4003, 4004, 4216);
    UiAddCtrl(basic, Ctrl::CT_COMBO, 4005, 9294, 4220);
    UiAddEditSpin(basic, 9296, 4019, 4020, 4218);
    UiAddCtrl(basic, Ctrl::CT_COMBO, 4007, 9318, 4221);
    UiAddCtrl(basic, Ctrl::CT_COMBO, 4008, 9319, 4219);
    UiAddCtrl(basic, Ctrl::CT_CHECK, 4009, 9303, 0);
    UiAddEditSpin(basic, 9293, 4011, 4012, 4222);
    UiAddCtrl(basic, Ctrl::CT_COMBO, 4010, 9295, 4225);
    UiAddEditSpin(basic, 9297, 4021, 4022, 4223);
    UiAddCtrl(basic, Ctrl::CT_COMBO, 4014, 9320, 4226);
    UiAddCtrl(basic, Ctrl::CT_CHECK, 4015, 9316, 0);
    UiAddCtrl(basic, Ctrl::CT_COMBO, 4016, 9321, 4224);
    UiAddCtrl(basic, Ctrl::CT_CHECK, 4017, 9304, 0);
    UiAddCtrl(basic, Ctrl::CT_CHECK, 4018, 9317, 0);

    CUiPageRep* options = Page(sheet, IDD_CNVPER_OPTIONS, 9415);
    // Ids 4019 to 4022 were already used for the tone edits and spins on the basic page; the page
    // argument keeps them apart.
    UiAddCtrl(options, Ctrl::CT_CHECK, 4019, 9290, 0);
    UiAddCtrl(options, Ctrl::CT_CHECK, 4452, 9560, 0);
    // The page names this field with text 2768, while its table column 27 uses 2774.
    UiAddCtrl(options, Ctrl::CT_CHECK, 4025, 2768, 0);
    UiAddCtrl(options, Ctrl::CT_COMBO, 4021, 9286, 4232);
    UiAddCtrl(options, Ctrl::CT_COMBO, 4020, 9287, 4227);
    UiAddCtrl(options, Ctrl::CT_COMBO, 4022, 9289, 4228);
    UiAddCtrl(options, Ctrl::CT_COMBO, 4023, 9288, 4229);
    UiAddCtrl(options, Ctrl::CT_COMBO, 4024, 9291, 4230);

    CUiPageRep* signal = Page(sheet, IDD_CNVPER_SIGNAL, 9431);
    UiAddCtrl(signal, Ctrl::CT_COMBO, 4025, 9300, 4205);
    UiAddCtrl(signal, Ctrl::CT_CHECK, 4033, 9332, 0);
    UiAddCtrl(signal, Ctrl::CT_COMBO, 4034, 9331, 4233);
    UiAddCtrl(signal, Ctrl::CT_COMBO, 4026, 9301, 4204);
    // A plain edit without a spin; the same field is column 21, the only one with the hexadecimal
    // style.
    UiAddCtrl(signal, Ctrl::CT_EDIT, 4035, 9333, 4231);

    CUiPageRep* scan = Page(sheet, IDD_CNVPER_SCAN, 9416);
    UiAddCtrl(scan, Ctrl::CT_COMBO, 4414, 9314, 4234);
    UiAddCtrl(scan, Ctrl::CT_CHECK, 4027, 9313, 0);

    CUiPageRep* phone = Page(sheet, IDD_CNVPER_PHONE, 9417);
    UiAddCtrl(phone, Ctrl::CT_COMBO, 4028, 9315, 4235);

    CUiPageRep* advanced = Page(sheet, IDD_CNVPER_ADV, 9418);
    UiAddEditSpin(advanced, 9027, 2397, 2398, 2396);
    UiAddCtrl(advanced, Ctrl::CT_CHECK, 2403, 2693, 0);
    // Named by text 2742 here and by 9272 in table column 31.
    UiAddCtrl(advanced, Ctrl::CT_CHECK, 4036, 2742, 0);
    UiAddCtrl(advanced, Ctrl::CT_COMBO, 4456, 9259, 4455);
    UiAddCtrl(advanced, Ctrl::CT_COMBO, 4458, 9260, 4457);
    UiAddCtrl(advanced, Ctrl::CT_COMBO, 4030, 9311, 4237);
    UiAddCtrl(advanced, Ctrl::CT_COMBO, 4031, 9308, 4238);
    UiAddCtrl(advanced, Ctrl::CT_COMBO, 4032, 9309, 4239);
    UiAddCtrl(advanced, Ctrl::CT_CHECK, 2412, 2829, 0);
    UiAddCtrl(advanced, Ctrl::CT_CHECK, 9864, 57347, 0);

    // Registered on every model; the sheet shows the page on mobiles only.
    CUiPageRep* dataRevert = Page(sheet, IDD_CNVPER_DATARVT, 9864);
    UiAddCtrl(dataRevert, Ctrl::CT_EDIT, 9864, 9859, 9866);
    UiAddCtrl(dataRevert, Ctrl::CT_COMBO, 9867, 9860, 9870);
    UiAddCtrl(dataRevert, Ctrl::CT_EDIT, 9868, 9861, 9872);
    UiAddCtrl(dataRevert, Ctrl::CT_COMBO, 9869, 9862, 9873);

    // Handed over last, once all pages and controls hang from it.
    QelAddWinRep(sheet);
}

void RegisterCnvPerTblWinReps(CUiDoc&)
{
    CUiWinRep* main = QelGetWinIDMap().GetWinRep(ID_FUNC_CNVPER);
    // Without the sheet there is no parent to hang the table on, so the user gets a message and no
    // table is registered.
    if (!main) {
        win::MessageBox(UI_MSG_MAIN_DIALOG_FIRST, {}, MB_OK);
        return;
    }
    auto* table = new CUiDlgRep(ID_FUNC_CNVPER, UI_TBL_TEMPLATE_ID, IDS_CNVPER_TBL_CAPTION, main);
    // One representation per row of the shared list, including columns 44 to 47 on every model;
    // CCnvPerTblDlg deals with their visibility when it opens.
    for (const CnvPerColumn& c : GetCnvPerTableColumns())
        table->AddCtrlRep(new CUiTblColumnCtrlRep(c.column, c.nameId, c.style, table, c.kind));
}
