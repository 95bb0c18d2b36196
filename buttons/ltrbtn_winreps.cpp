// The JX button window's representation: the sheet, its portable pages or
// all three mobile JX pages (whatever keys the model has), one combo-box
// representation per press.
#include "buttons/buttons.h"
#include "buttons/ltrbtn_windows.h"

#include "buttons/btn_lists.h"
#include "buttons/mobbtn.h"
#include "identity/model_caps.h"
#include "platform/ui/ui_winrep.h"

namespace {

// Describes the JX button window to the representation tree as one sheet with one page per dialog
// and one entry per press list. RegisterLtrBtnWinReps registers the texts, fills the sheet
// according to whether the model is portable, and hands it over at the end. AddPage ties each page
// to the JX window id.
void AddPage(CUiPsRep* sheet, UINT dialogId, UINT nameId, std::initializer_list<BtnComboRep> combos)
{
    AddBtnComboPageRep(sheet, ID_FUNC_LTRBTN, dialogId, nameId, combos);
}

} // namespace

void RegisterLtrBtnWinReps(CUiDoc&)
{
    // The page names below are string ids, and 9435 to 9437, 2687, 2740 and 2826 get their texts
    // here.
    RegisterLtrBtnWindowResources();
    RegisterBtnStrings();
    RegisterMobBtnStrings();
    auto* sheet = new CUiPsRep(ID_FUNC_LTRBTN, ID_FUNC_LTRBTN, IDS_LTRBTN_CAPTION, nullptr);
    if (CurrentModelCaps().portable) {
        // Each triple opens with the list control: 4338 is the one FindLtrBtnPageControls binds to
        // field 4501.
        AddPage(sheet, IDD_LTRBTN_TOP, 9435, {{4338, 9284, 4337}, {4340, 9282, 4339}, {4342, 9283, 4341}});
        AddPage(sheet, IDD_LTRBTN_SIDE, 9436,
                {{4356, 9186, 4355}, {4358, 9187, 4357}, {4360, 9188, 4359}, {4362, 9189, 4361}, {4364, 9190, 4363},
                 {4366, 9191, 4365}});
        AddPage(sheet, IDD_LTRBTN_FRONT, 9437,
                {{4344, 9280, 4343}, {4346, 9091, 4345}, {4348, 9281, 4347}, {4350, 9101, 4349}, {4352, 9184, 4351},
                 {4354, 9102, 4353}});
    } else {
        AddPage(sheet, IDD_MOBLTRBTN_P, 2687,
                {{2411, 2630, 2407}, {2413, 2631, 2409}, {2417, 2632, 2415}, {2420, 2633, 2416}, {2424, 2634, 2422},
                 {2425, 2635, 2423}, {2429, 2636, 2427}, {2430, 2637, 2428}});
        AddPage(sheet, IDD_MOBLTRBTN_MIC, 2740,
                {{2437, 2638, 2433}, {2439, 2639, 2435}, {2465, 2640, 2441}, {2443, 2641, 2442}, {2444, 2642, 2446},
                 {2448, 2643, 2447}});
        // Control ids repeat between pages: 2437 opens a triple here and on the microphone page,
        // so an id has meaning only with its dialog.
        AddPage(sheet, IDD_MOBLTRBTN_F, 2826,
                {{2433, 2819, 2442}, {2434, 2820, 2443}, {2435, 2821, 2444}, {2436, 2822, 2445}, {2437, 2823, 2446},
                 {2438, 2824, 2447}});
    }
    QelAddWinRep(sheet);
}
