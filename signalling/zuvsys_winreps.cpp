// The representations of the Zuv system window (33888): the sheet with its
// pages, and the table hung on the sheet; the columns of the table.
#include "identity/model_caps.h"
#include "platform/ui/ui_winrep.h"
#include "platform/win/resources.h"
#include "signalling/signalling.h"
#include "signalling/zuvsys_db.h"
#include "signalling/zuvsys_windows.h"

namespace {

// Builds the description of the Zuv system window: a sheet of pages with their controls, and a
// table with its columns. RegisterZuvSysWinReps must run first, because RegisterZuvSysTblWinReps
// hangs the table on the sheet it adds and then fills it from GetZuvSysColumns. The same three
// capability checks pick the optional pages and the optional columns, so a change to one set has
// to be matched in the other. Captions are shared by number: 9042 heads a column and also labels
// an edit on the basic page.
const win::StringEntry kTabStrings[] = {
    {9028, "Базов."},
    {9059, "Оповещ. о вызове / Rindo"},
    {9069, "DOS"},
    {9058, "Дополнит."},
    {9846, "Сообщение / Статус"},
    {2265, "Запрос на разговор - ЗР"},
    {2794, "Дистанционный мониторинг"},
};

} // namespace

// Joins a fixed block with up to three optional ones into a new vector on each call. The table
// dialog's constructor and RegisterZuvSysTblWinReps both call it, so their columns agree only
// while the model's capabilities stay the same between the calls.
std::vector<ZuvSysColumn> GetZuvSysColumns()
{
    using M = ZuvSysMask;
    constexpr int G = UI_COL_GENERAL;
    constexpr int C = UI_COL_CHECKBOX;
    constexpr int P = UI_COLFLAG_PLAIN;
    constexpr int L = UI_COLFLAG_LIST;
    // The leading 0 stands in for the column number, which depends on the blocks that come before
    // and is settled on appending. The kind mirrors the control on the sheet: a check box there is
    // C here, a combo is G with L, and an edit with a spin is G with P and a numeric mask.
    static const ZuvSysColumn always[] = {
        {0, 9042, UI_COL_HEXID, P, ZUVSYS_PRIMARY_ID, M::HexNoF},
        {0, 9043, UI_COL_HEXID, P, ZUVSYS_GROUP_ID, M::HexNoF},
        {0, 9044, G, L, ZUVSYS_PTT_ID_TYPE, M::None},
        {0, 9045, C, P, ZUVSYS_SIDE_TONE, M::None},
        {0, 9105, C, P, ZUVSYS_SHORT_SIDE_TONE, M::None},
        {0, 9046, C, P, ZUVSYS_EKTO_TX, M::None},
        {0, 9047, C, P, ZUVSYS_RAD_CHECK_DEC, M::None},
        {0, 9106, C, P, ZUVSYS_DISP_DEC_ID, M::None},
        {0, 2776, C, P, ZUVSYS_EMER_DEC, M::None},
        {0, 9063, G, L, ZUVSYS_CA_TYPE, M::None},
        {0, 9064, C, P, ZUVSYS_CA_LED, M::None},
        {0, 9107, C, P, ZUVSYS_CA_AUTO_RST_TONE, M::None},
        {0, 9065, C, P, ZUVSYS_SC_DEC, M::None},
        {0, 9066, C, P, ZUVSYS_SC_LED, M::None},
        {0, 9108, G, L, ZUVSYS_AUTO_RST_TMR_TYPE, M::None},
        {0, 9057, G, P, ZUVSYS_DOS_AUTO_MUTE, M::Num},
        {0, 9056, G, P, ZUVSYS_DOS_CARRIER_LOSS, M::Num},
        {0, 9055, G, L, ZUVSYS_DOS_CRITERIA, M::None},
        {0, 9049, G, P, ZUVSYS_DELAY, M::Num},
        {0, 9050, G, P, ZUVSYS_PREAMBLE_SYNC, M::Num},
        {0, 9052, G, P, ZUVSYS_ACK_PRE_DELAY, M::Num},
        {0, 9070, G, L, ZUVSYS_RPTR_ACCESS, M::None},
        {0, 9072, G, P, ZUVSYS_RPTR_DELAY, M::Num},
        {0, 9053, G, P, ZUVSYS_SEQ_DELAY, M::Num},
        {0, 9160, G, P, ZUVSYS_RETRY_WAIT, M::Decimal1},
    };
    static const ZuvSysColumn msgStatus[] = {
        {0, 9847, C, P, ZUVSYS_MSG_DEC, M::None},
        {0, 9848, C, P, ZUVSYS_MSG_AUTO_RST_TONE, M::None},
        {0, 9850, C, P, ZUVSYS_MSG_LED, M::None},
        {0, 9851, C, P, ZUVSYS_STATUS_AUTO_RST, M::None},
        {0, 9852, C, P, ZUVSYS_STATUS_POLL, M::None},
    };
    // 2264 is a caption number here; the dialog template of the DOS page has the same number in a
    // separate use.
    static const ZuvSysColumn rtt[] = {
        {0, 2264, C, P, ZUVSYS_RTT_ENABLE, M::None},
        {0, 2266, G, P, ZUVSYS_RTT_WAIT_TMR, M::Num},
        {0, 2267, G, P, ZUVSYS_RTT_RST_TMR, M::Num},
    };
    static const ZuvSysColumn remMon[] = {
        {0, 2777, G, L, ZUVSYS_REM_MON_TYPE, M::None},
        {0, 2778, G, P, ZUVSYS_REM_MON_TMR, M::Num},
        {0, 2779, C, P, ZUVSYS_EMER_REM_MON, M::None},
        {0, 2780, G, P, ZUVSYS_EMER_REM_MON_TMR, M::Num},
    };
    // Numbering runs on across the blocks, so a column's position varies with the model. After the
    // 25 fixed columns, request-to-talk takes places 26 to 28 without message/status, but 31 to 33
    // with it.
    std::vector<ZuvSysColumn> columns;
    UiAppendNumberedColumns(columns, always);
    if (CurrentModelCaps().zuvMsgStatusCapable)
        UiAppendNumberedColumns(columns, msgStatus);
    if (CurrentModelCaps().zuvRttCapable)
        UiAppendNumberedColumns(columns, rtt);
    if (IsZuvSysRemMonAvailable())
        UiAppendNumberedColumns(columns, remMon);
    return columns;
}

void RegisterZuvSysWinReps(CUiDoc&)
{
    RegisterZuvSysStrings();
    // The captions of the optional tabs are registered on every model, even where the page itself
    // is not made below.
    win::RegisterStrings(kTabStrings, std::size(kTabStrings));
    RegisterZuvSysWindowResources();
    using R = CUiCtrlRep;
    auto* sheet = new CUiPsRep(ID_FUNC_ZUVSYS, ID_FUNC_ZUVSYS, IDS_ZUVSYS, nullptr);

    auto* basic = new CUiPageRep(ID_FUNC_ZUVSYS, IDD_ZUVSYS_BASIC, 9028, sheet);
    // The control id comes before the caption. The last number is given for edits and combos and
    // left out for check boxes.
    UiAddCtrl(basic, R::CT_EDIT, 9784, 9042, 2320);
    UiAddCtrl(basic, R::CT_EDIT, 9786, 9043, 2321);
    UiAddCtrl(basic, R::CT_COMBO, 9788, 9044, 2322);
    UiAddCtrl(basic, R::CT_CHECK, 9789, 9045);
    UiAddCtrl(basic, R::CT_CHECK, 9773, 9105);
    UiAddCtrl(basic, R::CT_CHECK, 9790, 9046);
    UiAddCtrl(basic, R::CT_CHECK, 9791, 9047);
    UiAddCtrl(basic, R::CT_CHECK, 9774, 9106);
    UiAddCtrl(basic, R::CT_CHECK, 9793, 2776);

    auto* call = new CUiPageRep(ID_FUNC_ZUVSYS, IDD_ZUVSYS_CALL, 9059, sheet);
    UiAddCtrl(call, R::CT_COMBO, 9765, 9063, 2329);
    UiAddCtrl(call, R::CT_CHECK, 9766, 9064);
    UiAddCtrl(call, R::CT_CHECK, 9775, 9107);
    UiAddCtrl(call, R::CT_CHECK, 9767, 9065);
    UiAddCtrl(call, R::CT_CHECK, 9768, 9066);
    UiAddCtrl(call, R::CT_COMBO, 9776, 9108, 2332);

    auto* dos = new CUiPageRep(ID_FUNC_ZUVSYS, IDD_ZUVSYS_DOS, 9069, sheet);
    // Unlike UiAddCtrl, this takes the caption first (9057) and the control ids after it.
    UiAddEditSpin(dos, 9057, 9761, 9762, 2326);
    UiAddEditSpin(dos, 9056, 9759, 9760, 2327);
    UiAddCtrl(dos, R::CT_COMBO, 9758, 9055, 2328);

    auto* adv = new CUiPageRep(ID_FUNC_ZUVSYS, IDD_ZUVSYS_ADV, 9058, sheet);
    UiAddEditSpin(adv, 9049, 9763, 9764, 2313);
    UiAddEditSpin(adv, 9050, 9769, 9770, 2314);
    UiAddEditSpin(adv, 9052, 9771, 9772, 2315);
    UiAddEditSpin(adv, 9053, 9750, 9752, 2317);
    UiAddCtrl(adv, R::CT_COMBO, 9777, 9070, 2318);
    UiAddEditSpin(adv, 9072, 9780, 9781, 2319);
    UiAddEditSpin(adv, 9160, 2366, 2367, 2365);
    // 9855 is both control id and caption. No table column has this caption, so it appears on the
    // sheet alone.
    UiAddCtrl(adv, R::CT_CHECK, 9855, 9855);

    // The representation lists message/status before request-to-talk,
    // while the sheet shows request-to-talk first.
    if (CurrentModelCaps().zuvMsgStatusCapable) {
        auto* msg = new CUiPageRep(ID_FUNC_ZUVSYS, IDD_ZUVSYS_MSG_STATUS, 9846, sheet);
        UiAddCtrl(msg, R::CT_CHECK, 2395, 9847);
        UiAddCtrl(msg, R::CT_CHECK, 2396, 9848);
        UiAddCtrl(msg, R::CT_CHECK, 2397, 9850);
        UiAddCtrl(msg, R::CT_CHECK, 2400, 9851);
        UiAddCtrl(msg, R::CT_CHECK, 2401, 9852);
    }
    if (CurrentModelCaps().zuvRttCapable) {
        auto* rtt = new CUiPageRep(ID_FUNC_ZUVSYS, IDD_ZUVSYS_RTT, 2265, sheet);
        UiAddCtrl(rtt, R::CT_CHECK, 2398, 2264);
        // 2395 to 2397 also number check boxes on the message/status page, so these ids identify a
        // control only together with its page.
        UiAddEditSpin(rtt, 2266, 2395, 2393, 2397);
        UiAddEditSpin(rtt, 2267, 2394, 2392, 2396);
    }
    if (IsZuvSysRemMonAvailable()) {
        auto* rem = new CUiPageRep(ID_FUNC_ZUVSYS, IDD_ZUVSYS_REM_MON, 2794, sheet);
        UiAddCtrl(rem, R::CT_COMBO, 2412, 2777, 9644);
        UiAddEditSpin(rem, 2778, 9651, 9649, 9647);
        UiAddCtrl(rem, R::CT_CHECK, 9652, 2779);
        UiAddEditSpin(rem, 2780, 9656, 9661, 9654);
    }
    // The sheet is handed over last, once its pages and their controls are in place for this
    // model.
    QelAddWinRep(sheet);
}

// The table hangs on the sheet's representation; without it the table gets
// none.
void RegisterZuvSysTblWinReps(CUiDoc&)
{
    if (CUiDlgRep* table = UiHangTableRep(ID_FUNC_ZUVSYS, IDS_ZUVSYS))
        UiAddColumns(table, GetZuvSysColumns());
}
