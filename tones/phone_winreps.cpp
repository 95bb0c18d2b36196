// The representations of the phone-system (36002), phone-list (36003) and
// call-list (33871) windows, and the tables of their controls and columns.
#include "identity/model_caps.h"
#include "tones/calllist.h"
#include "tones/phone.h"
#include "tones/phone_windows.h"
#include "tones/tones.h"

// Describes the phone-system, phone-list and call-list windows as data: function-local tables tie
// control ids and column numbers to slot keys, and the registration functions build the
// representation objects. A phone-system page is described twice, by its binding table and by the
// UiAddCtrl and UiAddEditSpin calls, and the two must name the same control ids. The sheet and the
// simple tables are built parent first, filled, and then handed to QelAddWinRep. The phone-list
// and call-list tables share one helper, while the phone-system table goes through
// RegisterTonesTable.
const std::map<UINT, std::vector<TonesControl>>& PhonePageControls()
{
    using M = TonesMask;
    // The de-access delay has no tie of its own; the page binds it all the same.
    static const std::map<UINT, std::vector<TonesControl>> controls = {
        {IDD_PHNSYS_CONNECT,
         {{6004, PHNSYS_ACC_DEACC_TYPE, false, nullptr, M::None},
          {6006, PHNSYS_DEACC_DELAY, false, nullptr, M::None},
          {6019, PHNSYS_DIAL_TYPE, false, nullptr, M::None},
          {6001, PHNSYS_EKTO_REQD, false, nullptr, M::None},
          {6002, PHNSYS_EKTO_REMOVE, false, nullptr, M::None},
          {6003, PHNSYS_IGNORE_BUSY_LOCKOUT, false, nullptr, M::None},
          {6028, PHNSYS_ACCESS_CODE, false, nullptr, M::DtmfDigits},
          {6029, PHNSYS_DEACCESS_CODE, false, nullptr, M::DtmfDigits}}},
        {IDD_PHNSYS_TONE,
         {{6020, PHNSYS_TONE_RANGE, false, nullptr, M::None},
          {6006, PHNSYS_PTT_SIDETONE, false, nullptr, M::None},
          {6007, PHNSYS_SHORT_PTT_SIDETONE, false, nullptr, M::None},
          {6008, PHNSYS_CANCEL_ACC_DEACC_TONE, false, nullptr, M::None},
          {6027, PHNSYS_TX_PAUSE, true, nullptr, M::Num},
          {6009, PHNSYS_PAUSE_DUR, true, nullptr, M::Num},
          {6017, PHNSYS_DELAY, true, nullptr, M::Num},
          {6025, PHNSYS_TONE_DUR, true, nullptr, M::Num},
          {6026, PHNSYS_TONE_INTERVAL, true, nullptr, M::Num}}},
        {IDD_PHNSYS_BASE,
         {{9633, PHNSYS_BASE_GRP_ALIAS, false, nullptr, M::None},
          {9640, PHNSYS_BASE_PER, false, nullptr, M::None},
          {9646, PHNSYS_BASE_GRP, false, nullptr, M::None}}},
    };
    // The map is static, so callers may keep the reference. It has to be keyed by dialog because
    // control ids repeat between pages: 6006 is PHNSYS_DEACC_DELAY on the first page and
    // PHNSYS_PTT_SIDETONE on the second.
    return controls;
}

// The grid counterpart of the page bindings, built on the first call. Name ids match those given
// to the page controls: column 6 and control 6006 of the connect page both carry 2747, so a new
// name id for a field has to go in both places.
const std::vector<TonesColumn>& GetPhnSysColumns()
{
    using M = TonesMask;
    constexpr int G = UI_COL_GENERAL, C = UI_COL_CHECKBOX, P = UI_COLFLAG_PLAIN, L = UI_COLFLAG_LIST;
    static const std::vector<TonesColumn> columns = {
        {1, 9500, G, P, PHNSYS_ACCESS_CODE, M::DtmfDigits},
        {2, 9501, G, P, PHNSYS_DEACCESS_CODE, M::DtmfDigits},
        {3, 9340, G, L, PHNSYS_DIAL_TYPE, M::None},
        {4, 9502, C, P, PHNSYS_IGNORE_BUSY_LOCKOUT, M::None},
        {5, 9503, G, L, PHNSYS_ACC_DEACC_TYPE, M::None},
        {6, 2747, G, L, PHNSYS_DEACC_DELAY, M::None},
        {7, 9504, C, P, PHNSYS_EKTO_REQD, M::None},
        {8, 9505, C, P, PHNSYS_EKTO_REMOVE, M::None},
        {9, 9506, C, P, PHNSYS_TBL_5705, M::None},
        {10, 9510, G, L, PHNSYS_TBL_5709, M::None},
        {11, 9511, G, L, PHNSYS_TONE_RANGE, M::None},
        {12, 9045, C, P, PHNSYS_PTT_SIDETONE, M::None},
        {13, 9105, C, P, PHNSYS_SHORT_PTT_SIDETONE, M::None},
        {14, 9512, C, P, PHNSYS_CANCEL_ACC_DEACC_TONE, M::None},
        {15, 9513, G, P, PHNSYS_TX_PAUSE, M::None},
        {16, 9514, G, P, PHNSYS_PAUSE_DUR, M::None},
        {17, 9515, G, P, PHNSYS_DELAY, M::None},
        {18, 9516, G, P, PHNSYS_TONE_DUR, M::None},
        {19, 9517, G, P, PHNSYS_TONE_INTERVAL, M::None},
    };
    return columns;
}

const std::vector<TonesColumn>& GetPhoneListColumns()
{
    // DefinePhoneListDb passes the same column numbers, 1 and 2, to udSetCtrlRepSlot; renumbering
    // here alone would leave the two fields tied to the wrong columns.
    static const std::vector<TonesColumn> columns = {
        {1, 9573, UI_COL_GENERAL, UI_COLFLAG_PLAIN, PHONELIST_NUMBER, TonesMask::DialString},
        {2, 9574, UI_COL_GENERAL, UI_COLFLAG_PLAIN, PHONELIST_ALIAS, TonesMask::Text},
    };
    return columns;
}

const std::vector<TonesColumn>& GetCallListColumns()
{
    static const std::vector<TonesColumn> columns = {
        {1, 9103, UI_COL_GENERAL, UI_COLFLAG_PLAIN, CALLLIST_NAME, TonesMask::None},
        {2, 9183, UI_COL_GENERAL, UI_COLFLAG_PLAIN, CALLLIST_TYPE, TonesMask::None},
    };
    return columns;
}

void RegisterPhnSysWinReps(CUiDoc&)
{
    RegisterPhoneWindowResources();
    auto* sheet = new CUiPsRep(ID_FUNC_PHNSYS, ID_FUNC_PHNSYS, IDS_PHNSYS_WINDOW, nullptr);

    auto* connect = new CUiPageRep(ID_FUNC_PHNSYS, IDD_PHNSYS_CONNECT, 9508, sheet);
    UiAddCtrl(connect, CUiCtrlRep::CT_EDIT, 6028, 9500, 6005);
    UiAddCtrl(connect, CUiCtrlRep::CT_EDIT, 6029, 9501, 6034);
    UiAddCtrl(connect, CUiCtrlRep::CT_COMBO, 6019, 9340, 6032);
    UiAddCtrl(connect, CUiCtrlRep::CT_CHECK, 6003, 9502);
    UiAddCtrl(connect, CUiCtrlRep::CT_COMBO, 6004, 9503, 6033);
    UiAddCtrl(connect, CUiCtrlRep::CT_CHECK, 6001, 9504);
    UiAddCtrl(connect, CUiCtrlRep::CT_CHECK, 6002, 9505);
    UiAddCtrl(connect, CUiCtrlRep::CT_COMBO, 6006, 2747, 6035);

    auto* tone = new CUiPageRep(ID_FUNC_PHNSYS, IDD_PHNSYS_TONE, 9509, sheet);
    UiAddCtrl(tone, CUiCtrlRep::CT_COMBO, 6020, 9511, 6011);
    UiAddCtrl(tone, CUiCtrlRep::CT_CHECK, 6006, 9045);
    UiAddCtrl(tone, CUiCtrlRep::CT_CHECK, 6007, 9105);
    UiAddCtrl(tone, CUiCtrlRep::CT_CHECK, 6008, 9512);
    // UiAddEditSpin takes the name id ahead of the edit's control id, the reverse of UiAddCtrl:
    // here 9513 is the name and 6027 the control bound to PHNSYS_TX_PAUSE.
    UiAddEditSpin(tone, 9513, 6027, 6021, 6012);
    UiAddEditSpin(tone, 9514, 6009, 6024, 6013);
    UiAddEditSpin(tone, 9515, 6017, 6018, 6014);
    UiAddEditSpin(tone, 9516, 6025, 6022, 6015);
    UiAddEditSpin(tone, 9517, 6026, 6023, 6016);

    // The model is consulted when the window is registered, and the answer must agree with the
    // pages the sheet itself creates. The binding table lists this page's controls whatever the
    // model.
    if (CurrentModelCaps().ltrCapable) {
        auto* base = new CUiPageRep(ID_FUNC_PHNSYS, IDD_PHNSYS_BASE, 2736, sheet);
        UiAddCtrl(base, CUiCtrlRep::CT_EDIT, 9633, 2737, 9630);
        UiAddCtrl(base, CUiCtrlRep::CT_COMBO, 9640, 2729, 9637);
        UiAddCtrl(base, CUiCtrlRep::CT_COMBO, 9646, 2727, 9643);
    }
    QelAddWinRep(sheet);
}

void RegisterPhnSysTblWinReps(CUiDoc&)
{
    // Window id and name are the sheet's own, so both views belong to 36002.
    RegisterTonesTable(ID_FUNC_PHNSYS, IDS_PHNSYS_WINDOW, GetPhnSysColumns());
}

namespace {

void RegisterTableWindow(UINT windowId, UINT nameId, const std::vector<TonesColumn>& columns)
{
    RegisterPhoneWindowResources();
    auto* table = new CUiTblDlgRep(windowId, UI_TBL_TEMPLATE_ID, nameId, nullptr);
    // Only the column number, name, kind and flag go into the representation. Slot key and mask
    // are not passed on, so changing those alone does not alter what is registered.
    for (const TonesColumn& c : columns)
        table->AddCtrlRep(new CUiTblColumnCtrlRep(c.column, c.nameId, c.type, table, c.flag));
    QelAddWinRep(table);
}

} // namespace

void RegisterPhoneListWinReps(CUiDoc&)
{
    RegisterTableWindow(ID_FUNC_PHONELIST, IDS_PHONELIST, GetPhoneListColumns());
}

void RegisterCallListWinReps(CUiDoc&)
{
    RegisterTableWindow(ID_FUNC_CALLLIST, IDS_CALLLIST_WINDOW, GetCallListColumns());
}
