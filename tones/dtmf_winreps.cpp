// The representations of the DTMF windows (36007 systems, 33884 calls) and
// the tables of their controls and columns.
#include "tones/dtmf.h"
#include "tones/dtmf_windows.h"
#include "tones/tones.h"

// Describes the DTMF windows as data: which record field each dialog control edits, which columns
// the two tables show, and the representation objects the window code looks up. The record windows
// are built by calling RegisterDtmfWindowResources first, creating the sheet or dialog, adding its
// controls and handing it to QelAddWinRep last. The table windows just pass a column list to
// RegisterTonesTable. The control ids are written twice, in the map and in the UiAddCtrl or
// UiAddEditSpin calls, so a control that is added, dropped or renumbered has to be changed in both
// places.
const std::map<UINT, std::vector<TonesControl>>& DtmfPageControls()
{
    using M = TonesMask;
    // Built once on the first call and shared by reference afterwards. Control ids are unique only
    // within a dialog, which is why the outer key is needed: 5000 is the primary ID on the basic
    // page, the delay on the advanced page and the name in the call dialog. The flag is true for
    // exactly the five fields that are registered through UiAddEditSpin below.
    static const std::map<UINT, std::vector<TonesControl>> controls = {
        {IDD_DTMFSYS_BASIC,
         {{5000, DTMFSYS_PRIMARY_ID, false, nullptr, M::DtmfDigits},
          {5001, DTMFSYS_GROUP_ID, false, nullptr, M::DtmfDigits},
          {5105, DTMFSYS_PTT_ID_TYPE, false, nullptr, M::None},
          {5107, DTMFSYS_PTT_SIDETONE, false, nullptr, M::None},
          {5108, DTMFSYS_SHORT_PTT_SIDETONE, false, nullptr, M::None},
          {5109, DTMFSYS_DISPLAY_DEC_ID, false, nullptr, M::None}}},
        {IDD_DTMFSYS_CALL,
         {{5117, DTMFSYS_CA_TYPE, false, nullptr, M::None},
          {5118, DTMFSYS_CA_LED, false, nullptr, M::None},
          {5119, DTMFSYS_CA_TONE_AUTO_RESET, false, nullptr, M::None},
          {5120, DTMFSYS_RINDO_DEC, false, nullptr, M::None},
          {5121, DTMFSYS_RINDO_LED, false, nullptr, M::None},
          {5123, DTMFSYS_AUTO_RESET_TMR_TYPE, false, nullptr, M::None}}},
        {IDD_DTMFSYS_ADV,
         {{5000, DTMFSYS_DELAY, true, nullptr, M::None},
          {5138, DTMFSYS_RESET_TIME, true, "%6.3f", M::Decimal1},
          {5129, DTMFSYS_ACK_TYPE, false, nullptr, M::None},
          {5001, DTMFSYS_ACK_PRETIME, true, nullptr, M::Num},
          {5130, DTMFSYS_ACK_DIGIT, false, nullptr, M::DtmfDigits},
          {5132, DTMFSYS_TONE_DURATION, true, nullptr, M::None},
          {5135, DTMFSYS_TONE_INTERVAL, true, nullptr, M::None}}},
        {IDD_DTMFCALL_REC,
         {{5000, DTMFCALL_NAME, false, nullptr, M::Alias},
          {2374, DTMFCALL_SYS_PTR, false, nullptr, M::None},
          {5146, DTMFCALL_CALL_ID, false, nullptr, M::DtmfDigits},
          {5139, DTMFCALL_BASE_PER_ALIAS, false, nullptr, M::None},
          {5140, DTMFCALL_BASE_PER, false, nullptr, M::None},
          {5142, DTMFCALL_STRIP_EKTO_NEMRA, false, nullptr, M::None}}},
    };
    return controls;
}

// The table shows a subset of the record: the group ID, the call alert and the acknowledgement
// fields have no column and are edited on the sheet's pages.
const std::vector<TonesColumn>& GetDtmfSysColumns()
{
    using M = TonesMask;
    // The second number is the one the field's page control carries as well, for example 9049 for
    // DTMFSYS_DELAY, so the two registrations must stay in step.
    static const std::vector<TonesColumn> columns = {
        {1, 9042, UI_COL_GENERAL, UI_COLFLAG_PLAIN, DTMFSYS_PRIMARY_ID, M::None},
        {2, 9044, UI_COL_GENERAL, UI_COLFLAG_LIST, DTMFSYS_PTT_ID_TYPE, M::None},
        {3, 9045, UI_COL_CHECKBOX, UI_COLFLAG_PLAIN, DTMFSYS_PTT_SIDETONE, M::None},
        {4, 9105, UI_COL_CHECKBOX, UI_COLFLAG_PLAIN, DTMFSYS_SHORT_PTT_SIDETONE, M::None},
        {5, 9106, UI_COL_CHECKBOX, UI_COLFLAG_PLAIN, DTMFSYS_DISPLAY_DEC_ID, M::None},
        {6, 9049, UI_COL_GENERAL, UI_COLFLAG_PLAIN, DTMFSYS_DELAY, M::None},
        {7, 9555, UI_COL_GENERAL, UI_COLFLAG_PLAIN, DTMFSYS_RESET_TIME, M::None},
        {8, 9556, UI_COL_GENERAL, UI_COLFLAG_PLAIN, DTMFSYS_TONE_DURATION, M::None},
        {9, 9517, UI_COL_GENERAL, UI_COLFLAG_PLAIN, DTMFSYS_TONE_INTERVAL, M::None},
    };
    return columns;
}

const std::vector<TonesColumn>& GetDtmfCallColumns()
{
    // The call ID column has no mask: a cell that holds other characters
    // shows the field invalid.
    static const std::vector<TonesColumn> columns = {
        {1, 9285, UI_COL_GENERAL, UI_COLFLAG_PLAIN, DTMFCALL_NAME, TonesMask::None},
        {2, 9099, UI_COL_GENERAL, UI_COLFLAG_PLAIN, DTMFCALL_CALL_ID, TonesMask::None},
    };
    return columns;
}

void RegisterDtmfSysWinReps(CUiDoc&)
{
    RegisterDtmfWindowResources();
    // The sheet has to exist before the pages, because each page is constructed with a pointer to
    // it.
    auto* sheet = new CUiPsRep(ID_FUNC_DTMFSYS, ID_FUNC_DTMFSYS, IDS_DTMFSYS_2, nullptr);

    auto* basic = new CUiPageRep(ID_FUNC_DTMFSYS, IDD_DTMFSYS_BASIC, 9552, sheet);
    UiAddCtrl(basic, CUiCtrlRep::CT_EDIT, 5000, 9042, 5102);
    UiAddCtrl(basic, CUiCtrlRep::CT_EDIT, 5001, 9043, 5103);
    UiAddCtrl(basic, CUiCtrlRep::CT_COMBO, 5105, 9044);
    UiAddCtrl(basic, CUiCtrlRep::CT_CHECK, 5107, 9045);
    UiAddCtrl(basic, CUiCtrlRep::CT_CHECK, 5108, 9105);
    UiAddCtrl(basic, CUiCtrlRep::CT_CHECK, 5109, 9106);

    auto* call = new CUiPageRep(ID_FUNC_DTMFSYS, IDD_DTMFSYS_CALL, 9636, sheet);
    UiAddCtrl(call, CUiCtrlRep::CT_COMBO, 5117, 9063, 5116);
    UiAddCtrl(call, CUiCtrlRep::CT_CHECK, 5118, 9064);
    UiAddCtrl(call, CUiCtrlRep::CT_CHECK, 5119, 9107);
    UiAddCtrl(call, CUiCtrlRep::CT_CHECK, 5120, 9065);
    UiAddCtrl(call, CUiCtrlRep::CT_CHECK, 5121, 9066);
    UiAddCtrl(call, CUiCtrlRep::CT_COMBO, 5123, 9108, 5122);

    auto* adv = new CUiPageRep(ID_FUNC_DTMFSYS, IDD_DTMFSYS_ADV, 9554, sheet);
    // UiAddEditSpin takes its numbers in another order than UiAddCtrl: the text number 9049 comes
    // first and the edit's id 5000 second. Swapping them would still compile, since both are plain
    // integers.
    UiAddEditSpin(adv, 9049, 5000, 5008, 5126);
    UiAddEditSpin(adv, 9555, 5138, 5139, 5137);
    UiAddCtrl(adv, CUiCtrlRep::CT_COMBO, 5129, 9371, 5128);
    UiAddEditSpin(adv, 9052, 5001, 5009, 5125);
    UiAddCtrl(adv, CUiCtrlRep::CT_EDIT, 5130, 9639, 2377);
    UiAddEditSpin(adv, 9556, 5132, 5133, 5131);
    UiAddEditSpin(adv, 9517, 5135, 5136, 5134);
    // Only the sheet is handed over, after its three pages have been filled; the pages are reached
    // through it.
    QelAddWinRep(sheet);
}

void RegisterDtmfSysTblWinReps(CUiDoc&)
{
    RegisterTonesTable(ID_FUNC_DTMFSYS, IDS_DTMFSYS_2, GetDtmfSysColumns());
}

void RegisterDtmfCallWinReps(CUiDoc&)
{
    RegisterDtmfWindowResources();
    // One dialog takes the place of a sheet with pages, so the controls are added straight to it.
    auto* dialog = new CUiDlgRep(ID_FUNC_DTMFCALL, IDD_DTMFCALL_REC, IDS_DTMFCALL, nullptr);
    UiAddCtrl(dialog, CUiCtrlRep::CT_EDIT, 5000, 9285, 5134);
    UiAddCtrl(dialog, CUiCtrlRep::CT_COMBO, 2374, 9098, 5135);
    UiAddCtrl(dialog, CUiCtrlRep::CT_EDIT, 5146, 9099, 2373);
    UiAddCtrl(dialog, CUiCtrlRep::CT_COMBO, 5139, 9182, 5138);
    UiAddCtrl(dialog, CUiCtrlRep::CT_COMBO, 5140, 9089, 5141);
    UiAddCtrl(dialog, CUiCtrlRep::CT_CHECK, 5142, 9112);
    QelAddWinRep(dialog);
}

// Uses the same function id and title as the record dialog, so both views belong to one window
// command.
void RegisterDtmfCallTblWinReps(CUiDoc&)
{
    RegisterTonesTable(ID_FUNC_DTMFCALL, IDS_DTMFCALL, GetDtmfCallColumns());
}
