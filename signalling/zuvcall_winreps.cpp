// The representations of the Zuv call window (33882): the sheet with its
// pages, and the table hung on the sheet; the columns of the table.
#include "identity/model_caps.h"
#include "platform/ui/ui_winrep.h"
#include "platform/win/resources.h"
#include "signalling/signalling.h"
#include "signalling/zuvcall_db.h"
#include "signalling/zuvcall_windows.h"

namespace {

void AddCtrl(CUiWinRep* page, int type, UINT ctrl, UINT nameId, UINT label = 0)
{
    page->AddCtrlRep(new CUiSCtrlRep(type, ctrl, nameId, page, nullptr, label));
}

} // namespace

std::vector<ZuvCallColumn> GetZuvCallColumns()
{
    using M = ZuvCallMask;
    constexpr int G = UI_COL_GENERAL;
    constexpr int C = UI_COL_CHECKBOX;
    constexpr int H = UI_COL_HEXID;
    constexpr int P = UI_COLFLAG_PLAIN;
    constexpr int L = UI_COLFLAG_LIST;
    struct Col {
        UINT nameId;
        int type;
        int flag;
        Am_Slot_Key field;
        ZuvCallMask mask;
    };
    static const Col always[] = {
        {9103, G, P, ZUVCALL_NAME, M::Alias},
        {9086, G, L, ZUVCALL_SYS, M::None},
        {9182, G, L, ZUVCALL_BASE_PER_ALIAS, M::None},
        {9089, G, L, ZUVCALL_BASE_PER, M::None},
        {2712, G, L, ZUVCALL_BASE_GRP, M::None},
        {9112, C, P, ZUVCALL_STRIP_EKTO_NEMRA, M::None},
        {9111, C, P, ZUVCALL_ACK, M::None},
        {9088, G, L, ZUVCALL_TONE, M::None},
        {9110, G, L, ZUVCALL_ID_TYPE, M::None},
        {9173, H, P, ZUVCALL_INDIV_ID, M::Hex},
        {9174, H, P, ZUVCALL_FLEET_ID, M::Hex},
        {9175, H, P, ZUVCALL_GROUP_ID, M::Hex},
    };
    static const Col remMon[] = {
        {2781, G, L, ZUVCALL_REM_MON_TYPE, M::None},
        {2782, G, L, ZUVCALL_REM_MON_RX_MULT, M::None},
        {2783, G, L, ZUVCALL_REM_MON_TX_MULT, M::None},
        {2784, C, P, ZUVCALL_REM_MON_GLOBAL, M::None},
    };
    std::vector<ZuvCallColumn> columns;
    auto add = [&columns](const auto& group) {
        for (const Col& c : group)
            columns.push_back({static_cast<int>(columns.size()) + 1, c.nameId, c.type, c.flag, c.field, c.mask});
    };
    add(always);
    if (ModelIsRemoteMonitorEncCapable())
        add(remMon);
    return columns;
}

void RegisterZuvCallWinReps(CUiDoc&)
{
    RegisterZuvCallStrings();
    RegisterZuvCallWindowResources();
    using R = CUiCtrlRep;
    auto* sheet = new CUiPsRep(ID_FUNC_ZUVCALL, ID_FUNC_ZUVCALL, IDS_ZUVCALL, nullptr);

    auto* basic = new CUiPageRep(ID_FUNC_ZUVCALL, IDD_ZUVCALL_BASIC, 9178, sheet);
    AddCtrl(basic, R::CT_EDIT, 9782, 9103, 2296);
    AddCtrl(basic, R::CT_COMBO, 2375, 9086, 2297);
    AddCtrl(basic, R::CT_COMBO, 9817, 9182, 2298);
    AddCtrl(basic, R::CT_COMBO, 9816, 9089, 2299);
    AddCtrl(basic, R::CT_COMBO, 9819, 2712, 2408);
    AddCtrl(basic, R::CT_CHECK, 9808, 9112);
    AddCtrl(basic, R::CT_CHECK, 9807, 9111);
    AddCtrl(basic, R::CT_COMBO, 9723, 9088, 2305);

    auto* id = new CUiPageRep(ID_FUNC_ZUVCALL, IDD_ZUVCALL_ID, 9179, sheet);
    AddCtrl(id, R::CT_COMBO, 9825, 9110, 2295);
    AddCtrl(id, R::CT_EDIT, 9828, 9173, 2304);
    AddCtrl(id, R::CT_EDIT, 9826, 9174, 2306);
    AddCtrl(id, R::CT_EDIT, 9837, 9175, 2307);

    if (ModelIsRemoteMonitorEncCapable()) {
        auto* rem = new CUiPageRep(ID_FUNC_ZUVCALL, IDD_ZUVCALL_REM_MON, 2795, sheet);
        AddCtrl(rem, R::CT_COMBO, 9663, 2781, 9658);
        AddCtrl(rem, R::CT_COMBO, 9665, 2782, 9660);
        AddCtrl(rem, R::CT_COMBO, 9669, 2783, 9667);
        AddCtrl(rem, R::CT_CHECK, 9671, 2784);
    }
    QelAddWinRep(sheet);
}

// The table hangs on the sheet's representation; without it the table gets
// none.
void RegisterZuvCallTblWinReps(CUiDoc&)
{
    CUiWinRep* main = QelGetWinIDMap().GetWinRep(ID_FUNC_ZUVCALL);
    if (!main) {
        AfxMessageBox(UI_MSG_MAIN_DIALOG_FIRST, MB_OK);
        return;
    }
    auto* table = new CUiDlgRep(ID_FUNC_ZUVCALL, UI_TBL_TEMPLATE_ID, IDS_ZUVCALL, main);
    for (const ZuvCallColumn& c : GetZuvCallColumns())
        table->AddCtrlRep(new CUiTblColumnCtrlRep(c.column, c.nameId, c.type, table, c.flag));
}
