// The representations of the Zuv call window (33882): the sheet with its
// pages, and the table hung on the sheet; the columns of the table.
#include "identity/model_caps.h"
#include "platform/ui/ui_winrep.h"
#include "platform/win/resources.h"
#include "signalling/signalling.h"
#include "signalling/zuvcall_db.h"
#include "signalling/zuvcall_windows.h"

// Lists the table's columns for the present model and describes the sheet, its pages and the table
// to the representation layer. A field has the same text number as a column and as a control, for
// instance 9103 for the name, so a change to one list has to be made in the other. The sheet must
// be registered before the table, which hangs on it. The model must be known by then, because its
// remote-monitor capability decides both the pages and the columns.
std::vector<ZuvCallColumn> GetZuvCallColumns()
{
    using M = ZuvCallMask;
    constexpr int G = UI_COL_GENERAL;
    constexpr int C = UI_COL_CHECKBOX;
    constexpr int H = UI_COL_HEXID;
    constexpr int P = UI_COLFLAG_PLAIN;
    constexpr int L = UI_COLFLAG_LIST;
    // The kinds mirror the pages: a list column is a combo there, a checkbox column a check box,
    // and a hex column one of the three ID edits.
    static const ZuvCallColumn always[] = {
        {0, 9103, G, P, ZUVCALL_NAME, M::Alias},
        {0, 9086, G, L, ZUVCALL_SYS, M::None},
        {0, 9182, G, L, ZUVCALL_BASE_PER_ALIAS, M::None},
        {0, 9089, G, L, ZUVCALL_BASE_PER, M::None},
        {0, 2712, G, L, ZUVCALL_BASE_GRP, M::None},
        {0, 9112, C, P, ZUVCALL_STRIP_EKTO_NEMRA, M::None},
        {0, 9111, C, P, ZUVCALL_ACK, M::None},
        {0, 9088, G, L, ZUVCALL_TONE, M::None},
        {0, 9110, G, L, ZUVCALL_ID_TYPE, M::None},
        {0, 9173, H, P, ZUVCALL_INDIV_ID, M::Hex},
        {0, 9174, H, P, ZUVCALL_FLEET_ID, M::Hex},
        {0, 9175, H, P, ZUVCALL_GROUP_ID, M::Hex},
    };
    static const ZuvCallColumn remMon[] = {
        {0, 2781, G, L, ZUVCALL_REM_MON_TYPE, M::None},
        {0, 2782, G, L, ZUVCALL_REM_MON_RX_MULT, M::None},
        {0, 2783, G, L, ZUVCALL_REM_MON_TX_MULT, M::None},
        {0, 2784, C, P, ZUVCALL_REM_MON_GLOBAL, M::None},
    };
    std::vector<ZuvCallColumn> columns;
    // The common columns go in first, so they keep places 1 to 12 on every model and the
    // remote-monitor ones take 13 to 16.
    UiAppendNumberedColumns(columns, always);
    if (ModelIsRemoteMonitorEncCapable())
        UiAppendNumberedColumns(columns, remMon);
    return columns;
}

void RegisterZuvCallWinReps(CUiDoc&)
{
    // Strings and templates come first, as the representations below refer to them by number.
    RegisterZuvCallStrings();
    RegisterZuvCallWindowResources();
    using R = CUiCtrlRep;
    auto* sheet = new CUiPsRep(ID_FUNC_ZUVCALL, ID_FUNC_ZUVCALL, IDS_ZUVCALL, nullptr);

    auto* basic = new CUiPageRep(ID_FUNC_ZUVCALL, IDD_ZUVCALL_BASIC, 9178, sheet);
    // After the control come the field's text number and the label beside it: combo 2375 goes with
    // text 9086 and label 2297.
    UiAddCtrl(basic, R::CT_EDIT, 9782, 9103, 2296);
    UiAddCtrl(basic, R::CT_COMBO, 2375, 9086, 2297);
    UiAddCtrl(basic, R::CT_COMBO, 9817, 9182, 2298);
    UiAddCtrl(basic, R::CT_COMBO, 9816, 9089, 2299);
    UiAddCtrl(basic, R::CT_COMBO, 9819, 2712, 2408);
    // Check boxes carry their caption themselves, so no label is given.
    UiAddCtrl(basic, R::CT_CHECK, 9808, 9112);
    UiAddCtrl(basic, R::CT_CHECK, 9807, 9111);
    UiAddCtrl(basic, R::CT_COMBO, 9723, 9088, 2305);

    auto* id = new CUiPageRep(ID_FUNC_ZUVCALL, IDD_ZUVCALL_ID, 9179, sheet);
    UiAddCtrl(id, R::CT_COMBO, 9825, 9110, 2295);
    UiAddCtrl(id, R::CT_EDIT, 9828, 9173, 2304);
    UiAddCtrl(id, R::CT_EDIT, 9826, 9174, 2306);
    UiAddCtrl(id, R::CT_EDIT, 9837, 9175, 2307);

    // The same test as in the sheet's constructor, so that a page is described only where the
    // sheet adds it.
    if (ModelIsRemoteMonitorEncCapable()) {
        auto* rem = new CUiPageRep(ID_FUNC_ZUVCALL, IDD_ZUVCALL_REM_MON, 2795, sheet);
        UiAddCtrl(rem, R::CT_COMBO, 9663, 2781, 9658);
        UiAddCtrl(rem, R::CT_COMBO, 9665, 2782, 9660);
        UiAddCtrl(rem, R::CT_COMBO, 9669, 2783, 9667);
        UiAddCtrl(rem, R::CT_CHECK, 9671, 2784);
    }
    // Handed over last, when all its pages are attached.
    QelAddWinRep(sheet);
}

// The table hangs on the sheet's representation; without it the table gets
// none.
void RegisterZuvCallTblWinReps(CUiDoc&)
{
    // The columns are worked out afresh here, so the table follows the model just as the sheet
    // does.
    if (CUiDlgRep* table = UiHangTableRep(ID_FUNC_ZUVCALL, IDS_ZUVCALL))
        UiAddColumns(table, GetZuvCallColumns());
}
