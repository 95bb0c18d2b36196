// The conventional button window's representation: the sheet, its portable
// or mobile pages and one combo-box representation per press.
#include "buttons/cnvbtn_windows.h"

#include "buttons/btn_lists.h"
#include "buttons/mobbtn.h"
#include "identity/model_caps.h"
#include "platform/ui/ui_winrep.h"

namespace {

// Builds a tree that describes the window: a sheet, its pages, and the combo boxes on each page.
// RegisterCnvBtnWinReps registers the resources, creates the sheet, lets the portable or mobile
// function fill it, and only then hands it over. Both functions go through AddPage, which fixes
// the window id to this window's; AddBtnComboPageRep takes the id as a parameter, so another
// window can use it.
void AddPage(CUiPsRep* sheet, UINT dialogId, UINT nameId, std::initializer_list<BtnComboRep> combos)
{
    AddBtnComboPageRep(sheet, ID_FUNC_CNVBTN, dialogId, nameId, combos);
}

void AddPortablePages(CUiPsRep* sheet)
{
    AddPage(sheet, IDD_CNVBTN_TOP, 9434, {{4301, 9284, 4300}, {4303, 9282, 4302}, {4305, 9283, 4304}});
    AddPage(sheet, IDD_CNVBTN_SIDE, 9433,
            {{4319, 9186, 4318}, {4321, 9187, 4320}, {4323, 9188, 4322}, {4325, 9189, 4324}, {4327, 9190, 4326},
             {4329, 9191, 4328}});
    // Each entry is combo, name string, label. 4308 before 4309 is therefore right for P1's long
    // press, whose label has the higher id.
    AddPage(sheet, IDD_CNVBTN_FRONT, 9185,
            {{4307, 9280, 4306}, {4308, 9091, 4309}, {4311, 9281, 4310}, {4313, 9101, 4312}, {4315, 9184, 4314},
             {4317, 9102, 4316}});
}

void AddMobilePages(CUiPsRep* sheet)
{
    // The same display test as in CCnvBtnPSheet, so the MK page is described exactly when the
    // sheet adds it.
    if (!ModelHasDisplay())
        AddPage(sheet, IDD_MOBCNVBTN_MK, 2682,
                {{2392, 2674, 2421}, {4318, 2676, 2422}, {4323, 2678, 2423}, {4324, 2679, 2425}, {4325, 2680, 2424},
                 {4326, 2685, 2426}});
    AddPage(sheet, IDD_MOBCNVBTN_P, 2681,
            {{2397, 2652, 2414}, {2400, 2653, 2415}, {2403, 2654, 2416}, {2405, 2655, 2417}, {2408, 2656, 2418},
             {2406, 2657, 2419}, {4327, 2658, 4315}, {4328, 2659, 4317}});
    AddPage(sheet, IDD_MOBCNVBTN_MIC, 2683,
            {{2396, 2660, 2427}, {4319, 2661, 2428}, {4327, 2662, 2430}, {4328, 2663, 2432}, {4329, 2664, 2434},
             {4330, 2665, 2436}});
    AddPage(sheet, IDD_MOBCNVBTN_IR, 2684,
            {{2392, 2666, 2393}, {2394, 2667, 2395}, {2396, 2668, 2397}, {2398, 2669, 2399}, {2400, 2670, 2401},
             {2402, 2671, 2403}, {2404, 2672, 2405}, {2406, 2673, 2407}});
    // Described for every mobile radio, as the infrared page is, although the sheet adds the F
    // page only on the Main ergotype.
    AddPage(sheet, IDD_MOBCNVBTN_F, 2825,
            {{2412, 2813, 2427}, {2417, 2814, 2429}, {2416, 2815, 2430}, {2418, 2816, 2428}, {2419, 2817, 2431},
             {2420, 2818, 2432}});
}

} // namespace

void AddBtnComboPageRep(CUiPsRep* sheet, UINT windowId, UINT dialogId, UINT nameId,
                        std::initializer_list<BtnComboRep> combos)
{
    // The page receives its sheet through the constructor, while each combo is also added to the
    // page by an explicit call.
    auto* page = new CUiPageRep(windowId, dialogId, nameId, sheet);
    for (const BtnComboRep& c : combos)
        page->AddCtrlRep(new CUiSCtrlRep(CUiCtrlRep::CT_COMBO, c.ctrlId, c.nameId, page, nullptr, c.labelId));
}

void RegisterCnvBtnWinReps(CUiDoc&)
{
    RegisterCnvBtnWindowResources();
    RegisterMobBtnStrings();
    auto* sheet = new CUiPsRep(ID_FUNC_CNVBTN, ID_FUNC_CNVBTN, IDS_CNVBTN_CAPTION, nullptr);
    // The model is read once, at registration, so the tree reflects the model current at that
    // moment.
    if (CurrentModelCaps().portable)
        AddPortablePages(sheet);
    else
        AddMobilePages(sheet);
    QelAddWinRep(sheet);
}
