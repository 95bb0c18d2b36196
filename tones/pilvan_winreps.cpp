// The representations of the Pilvan windows (34005 systems, 33889 calls)
// and the tables of their controls and columns.
#include "tones/pilvan.h"
#include "tones/pilvan_windows.h"
#include "tones/tones.h"

#include "platform/mfc/mfc_app.h"
#include "platform/ui/ui_winrep.h"

#include <map>

namespace {

// Describes the windows as data and registers them. Two tables bind page controls and table
// columns to record fields; the registration functions then build a sheet representation with its
// pages and controls, or pass the column table on for the table window. Control ids must agree
// with the dialog templates, and field keys with the record sets. For the sheets the order is
// fixed: resources first, then the sheet, its pages and their controls, and the finished sheet is
// added last.
constexpr const char* kFreqFormat = "%6.1f";

} // namespace

const std::map<UINT, std::vector<TonesControl>>& PilvanPageControls()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays good. The bool is true on just the rows that carry a number format. kFreqFormat prints
    // one decimal, which matches the 0.1 Hz grid of the tone table: 288.5 becomes a space and then
    // 288.5. Spins and labels are not listed, since they hold no field of their own.
    static const std::map<UINT, std::vector<TonesControl>> controls = {
        {IDD_PILVANSYS_BASIC,
         {{4125, PILVANSYS_CALL_FORMAT, false, nullptr, TonesMask::None},
          {4130, PILVANSYS_DELAY, true, "%4d", TonesMask::Num},
          {4136, PILVANSYS_LONG_TONE_DUR, true, "%2d", TonesMask::Num},
          {4127, PILVANSYS_PTT_SIDETONE, false, nullptr, TonesMask::None},
          {4128, PILVANSYS_SHORT_PTT_SIDETONE, false, nullptr, TonesMask::None}}},
        {IDD_PILVANSYS_CALL,
         {{4137, PILVANSYS_CA_TYPE, false, nullptr, TonesMask::None},
          {4138, PILVANSYS_CA_LED, false, nullptr, TonesMask::None},
          {4139, PILVANSYS_CA_TONE_AUTO_RESET, false, nullptr, TonesMask::None},
          {4140, PILVANSYS_RINDO_DEC, false, nullptr, TonesMask::None},
          {4141, PILVANSYS_RINDO_LED, false, nullptr, TonesMask::None},
          {4142, PILVANSYS_AUTO_RESET_TMR_TYPE, false, nullptr, TonesMask::None}}},
        {IDD_PILVANSYS_TONES,
         {{4144, PILVANSYS_TONE_A_FREQ, true, kFreqFormat, TonesMask::Decimal1},
          {4145, PILVANSYS_TONE_A_CODE, false, nullptr, TonesMask::None},
          {4147, PILVANSYS_TONE_B_FREQ, true, kFreqFormat, TonesMask::Decimal1},
          {4148, PILVANSYS_TONE_B_CODE, false, nullptr, TonesMask::None},
          {4150, PILVANSYS_TONE_C_FREQ, true, kFreqFormat, TonesMask::Decimal1},
          {4151, PILVANSYS_TONE_C_CODE, false, nullptr, TonesMask::None},
          {4153, PILVANSYS_TONE_D_FREQ, true, kFreqFormat, TonesMask::Decimal1},
          {4154, PILVANSYS_TONE_D_CODE, false, nullptr, TonesMask::None}}},
        {IDD_PILVANCALL_BASIC,
         {{9783, PILVANCALL_NAME, false, nullptr, TonesMask::Alias},
          {2376, PILVANCALL_SYS_PTR, false, nullptr, TonesMask::None},
          {9827, PILVANCALL_BASE_PER_ALIAS, false, nullptr, TonesMask::None},
          {9818, PILVANCALL_BASE_PER, false, nullptr, TonesMask::None},
          {9824, PILVANCALL_STRIP_EKTO_NEMRA, false, nullptr, TonesMask::None}}},
        {IDD_PILVANCALL_FORMAT,
         {{9829, PILVANCALL_CALL_FORMAT, false, nullptr, TonesMask::None},
          {9830, PILVANCALL_TONE_A_FREQ, true, kFreqFormat, TonesMask::Decimal1},
          {9838, PILVANCALL_TONE_A_CODE, false, nullptr, TonesMask::None},
          {9832, PILVANCALL_TONE_B_FREQ, true, kFreqFormat, TonesMask::Decimal1},
          {9823, PILVANCALL_TONE_B_CODE, false, nullptr, TonesMask::None}}},
    };
    return controls;
}



const std::vector<TonesColumn>& GetPilvanSysColumns()
{
    using M = TonesMask;
    // Each row gives the column's position, its title id, its kind and flag, the field key and the
    // input mask. Fields chosen from a list carry the LIST flag and yes/no fields are check boxes.
    // The tone frequencies have columns here but the tone codes do not. The positions are written
    // by hand, so a column put in the middle means renumbering those after it.
    static const std::vector<TonesColumn> columns = {
        {1, 9370, UI_COL_GENERAL, UI_COLFLAG_LIST, PILVANSYS_CALL_FORMAT, M::None},
        {2, 9049, UI_COL_GENERAL, UI_COLFLAG_PLAIN, PILVANSYS_DELAY, M::Num},
        {3, 9372, UI_COL_GENERAL, UI_COLFLAG_PLAIN, PILVANSYS_LONG_TONE_DUR, M::Num},
        {4, 9045, UI_COL_CHECKBOX, UI_COLFLAG_PLAIN, PILVANSYS_PTT_SIDETONE, M::None},
        {5, 9373, UI_COL_CHECKBOX, UI_COLFLAG_PLAIN, PILVANSYS_SHORT_PTT_SIDETONE, M::None},
        {6, 9371, UI_COL_GENERAL, UI_COLFLAG_LIST, PILVANSYS_ACK_TYPE, M::None},
        {7, 9052, UI_COL_GENERAL, UI_COLFLAG_PLAIN, PILVANSYS_ACK_PRETIME, M::Num},
        {8, 9063, UI_COL_GENERAL, UI_COLFLAG_LIST, PILVANSYS_CA_TYPE, M::None},
        {9, 9064, UI_COL_CHECKBOX, UI_COLFLAG_PLAIN, PILVANSYS_CA_LED, M::None},
        {10, 9107, UI_COL_CHECKBOX, UI_COLFLAG_PLAIN, PILVANSYS_CA_TONE_AUTO_RESET, M::None},
        {11, 9065, UI_COL_CHECKBOX, UI_COLFLAG_PLAIN, PILVANSYS_RINDO_DEC, M::None},
        {12, 9066, UI_COL_CHECKBOX, UI_COLFLAG_PLAIN, PILVANSYS_RINDO_LED, M::None},
        {13, 9108, UI_COL_GENERAL, UI_COLFLAG_LIST, PILVANSYS_AUTO_RESET_TMR_TYPE, M::None},
        {14, 9378, UI_COL_GENERAL, UI_COLFLAG_PLAIN, PILVANSYS_TONE_A_FREQ, M::Decimal1},
        {15, 9379, UI_COL_GENERAL, UI_COLFLAG_PLAIN, PILVANSYS_TONE_B_FREQ, M::Decimal1},
        {16, 9380, UI_COL_GENERAL, UI_COLFLAG_PLAIN, PILVANSYS_TONE_C_FREQ, M::Decimal1},
        {17, 9381, UI_COL_GENERAL, UI_COLFLAG_PLAIN, PILVANSYS_TONE_D_FREQ, M::Decimal1},
    };
    return columns;
}

const std::vector<TonesColumn>& GetPilvanCallColumns()
{
    using M = TonesMask;
    // A frequency changed through columns 7 and 8 still moves the tone code, because the formulas
    // that tie the two belong to the record and not to the page.
    static const std::vector<TonesColumn> columns = {
        {1, 9103, UI_COL_GENERAL, UI_COLFLAG_PLAIN, PILVANCALL_NAME, M::None},
        {2, 9090, UI_COL_GENERAL, UI_COLFLAG_LIST, PILVANCALL_SYS_PTR, M::None},
        {3, 9182, UI_COL_GENERAL, UI_COLFLAG_LIST, PILVANCALL_BASE_PER_ALIAS, M::None},
        {4, 9089, UI_COL_GENERAL, UI_COLFLAG_LIST, PILVANCALL_BASE_PER, M::None},
        {5, 9112, UI_COL_CHECKBOX, UI_COLFLAG_PLAIN, PILVANCALL_STRIP_EKTO_NEMRA, M::None},
        {6, 9092, UI_COL_GENERAL, UI_COLFLAG_LIST, PILVANCALL_CALL_FORMAT, M::None},
        {7, 9094, UI_COL_GENERAL, UI_COLFLAG_PLAIN, PILVANCALL_TONE_A_FREQ, M::Decimal1},
        {8, 9095, UI_COL_GENERAL, UI_COLFLAG_PLAIN, PILVANCALL_TONE_B_FREQ, M::Decimal1},
        // The tone codes have titles only: the table binds no field to them.
        {9, 9096, UI_COL_GENERAL, UI_COLFLAG_COMBO, 0, M::None},
        {10, 9097, UI_COL_GENERAL, UI_COLFLAG_COMBO, 0, M::None},
    };
    return columns;
}

void RegisterPilvanSysWinReps(CUiDoc&)
{
    // Makes sure the templates and strings exist before anything refers to their ids. The calls
    // registration does the same, so it does not matter which of them runs first.
    RegisterPilvanWindowResources();
    auto* sheet = new CUiPsRep(ID_FUNC_PILVANSYS, ID_FUNC_PILVANSYS, IDS_PILVANSYS, nullptr);

    // Passing the sheet to the constructor attaches the page to it. The pages are made in the same
    // order as the AddPage calls of CPILVANSysPSheet.
    auto* basic = new CUiPageRep(ID_FUNC_PILVANSYS, IDD_PILVANSYS_BASIC, 9426, sheet);
    // The arguments run control id, title id, label id. Check boxes pass no label, because their
    // caption is part of the control.
    UiAddCtrl(basic, CUiCtrlRep::CT_COMBO, 4125, 9370, 4212);
    // The order differs from UiAddCtrl: here the title id comes before the control ids, then edit,
    // spin and label. Mixing the two up would compile, as they are all numbers.
    UiAddEditSpin(basic, 9049, 4130, 4129, 4207);
    UiAddEditSpin(basic, 9372, 4136, 4135, 4211);
    UiAddCtrl(basic, CUiCtrlRep::CT_CHECK, 4127, 9045);
    UiAddCtrl(basic, CUiCtrlRep::CT_CHECK, 4128, 9373);

    auto* call = new CUiPageRep(ID_FUNC_PILVANSYS, IDD_PILVANSYS_CALL, 9427, sheet);
    UiAddCtrl(call, CUiCtrlRep::CT_COMBO, 4137, 9063, 4278);
    UiAddCtrl(call, CUiCtrlRep::CT_CHECK, 4138, 9064);
    UiAddCtrl(call, CUiCtrlRep::CT_CHECK, 4139, 9366);
    UiAddCtrl(call, CUiCtrlRep::CT_CHECK, 4140, 9065);
    UiAddCtrl(call, CUiCtrlRep::CT_CHECK, 4141, 9066);
    UiAddCtrl(call, CUiCtrlRep::CT_COMBO, 4142, 9108, 4279);

    auto* tones = new CUiPageRep(ID_FUNC_PILVANSYS, IDD_PILVANSYS_TONES, 9428, sheet);
    // The ids are listed and not computed because they follow no single step: the code labels go
    // 4283, 4287, 4288, 4289. Within a row the edit comes before the spin although its id is the
    // higher one.
    const struct {
        UINT freqName, edit, spin, freqLabel, codeName, combo, codeLabel;
    } rows[] = {{9378, 4144, 4143, 4282, 9374, 4145, 4283},
                {9379, 4147, 4146, 4284, 9375, 4148, 4287},
                {9380, 4150, 4149, 4285, 9376, 4151, 4288},
                {9381, 4153, 4152, 4286, 9377, 4154, 4289}};
    for (const auto& r : rows) {
        // Each tone gives an edit with spin and then its code combo. The second row, for instance,
        // adds edit 4147 with spin 4146 and label 4284, then combo 4148 with label 4287.
        UiAddEditSpin(tones, r.freqName, r.edit, r.spin, r.freqLabel);
        UiAddCtrl(tones, CUiCtrlRep::CT_COMBO, r.combo, r.codeName, r.codeLabel);
    }
    // Comes last, so that the sheet is handed over with all its pages and controls in place.
    QelAddWinRep(sheet);
}

void RegisterPilvanSysTblWinReps(CUiDoc&)
{
    // Takes the same column table that CPILVANSysTblDlg gives to its base, so the representation
    // and the dialog cannot drift apart.
    RegisterTonesTable(ID_FUNC_PILVANSYS, IDS_PILVANSYS, GetPilvanSysColumns());
}

void RegisterPilvanCallWinReps(CUiDoc&)
{
    // Returns early inside if the systems window has already registered the templates.
    RegisterPilvanWindowResources();
    auto* sheet = new CUiPsRep(ID_FUNC_PILVANCALL, ID_FUNC_PILVANCALL, IDS_PILVANCALL, nullptr);

    auto* basic = new CUiPageRep(ID_FUNC_PILVANCALL, IDD_PILVANCALL_BASIC, 9178, sheet);
    UiAddCtrl(basic, CUiCtrlRep::CT_EDIT, 9783, 9103, 2308);
    UiAddCtrl(basic, CUiCtrlRep::CT_COMBO, 2376, 9090, 2309);
    UiAddCtrl(basic, CUiCtrlRep::CT_COMBO, 9827, 9182, 2302);
    UiAddCtrl(basic, CUiCtrlRep::CT_COMBO, 9818, 9089, 2312);
    UiAddCtrl(basic, CUiCtrlRep::CT_CHECK, 9824, 9112);

    auto* format = new CUiPageRep(ID_FUNC_PILVANCALL, IDD_PILVANCALL_FORMAT, 9093, sheet);
    UiAddCtrl(format, CUiCtrlRep::CT_COMBO, 9829, 9092, 2303);
    // On this page the edit's id is one below its spin's, 9830 and 9831. Both frequencies are
    // added before the two code combos, unlike the row by row order of the systems page.
    UiAddEditSpin(format, 9094, 9830, 9831, 2310);
    UiAddEditSpin(format, 9095, 9832, 9833, 2311);
    UiAddCtrl(format, CUiCtrlRep::CT_COMBO, 9838, 9096, 4437);
    UiAddCtrl(format, CUiCtrlRep::CT_COMBO, 9823, 9097, 4438);
    QelAddWinRep(sheet);
}

void RegisterPilvanCallTblWinReps(CUiDoc&)
{
    // The code columns 9 and 10 reach the table this way with their titles, though no field stands
    // behind them.
    RegisterTonesTable(ID_FUNC_PILVANCALL, IDS_PILVANCALL, GetPilvanCallColumns());
}
