// The window representation of the radio-configuration window: the sheet,
// its pages and, for every control, the field name it shows (groups for the
// edits with a spin).
#include "radiocfg/radcfg_windows.h"
#include "radiocfg/radiocfg.h"

#include "identity/model_caps.h"
#include "platform/ui/ui_winrep.h"

#include <cstddef>
#include <iterator>

namespace {

// Describes the radio-configuration window as a tree of one sheet, its pages and their controls,
// each control with the id of its field name. Pages holds the full tree as a static table that
// does not depend on the model. RegisterRadCfgWinReps filters that table through Holds, has
// AddItem turn the items of each remaining page into registration calls, and hands over the
// finished sheet. The model's capabilities must therefore be in force before registration.
// Control, label and spin ids must match those of the dialog templates.
struct RepItem {
    enum Kind { Check, Combo, Edit, Group };
    Kind kind;
    UINT ctrlId;
    UINT nameId;
    UINT labelId;
    UINT spinId;
};
// The arguments follow the field order of RepItem: control, name, label, spin. A check box carries
// its own text, so its label is 0, and only a group has a spin.
#define CHK(id, name) {RepItem::Check, id, name, 0, 0}
#define CMB(id, name, label) {RepItem::Combo, id, name, label, 0}
#define EDT(id, name, label) {RepItem::Edit, id, name, label, 0}
#define GRP(id, name, label, spin) {RepItem::Group, id, name, label, spin}

// Kept as a value in the table and tested at registration, because the table is built once and a
// condition evaluated inside it would stay fixed to the model of the first call.
enum class When { Always, MainErgo, Mobile, HomeChan, EditMode };

struct RepPage {
    UINT dialogId;
    UINT titleId;
    When when;
    // Controls are registered in this order.
    std::vector<RepItem> items;
};

// In registration order; the scan, menu and voice-storage pages are
// represented on every model, although the sheet shows them only with a
// control head, and the home-revert page comes after the mobile pages.
const std::vector<RepPage>& Pages()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Control ids are unique only within a page: 4423 is a check box on the basic page and
    // a list on the tones page. In a group the label comes before the spin: GRP(4043, 9361, 4246,
    // 4042) is edit 4043 with name 9361, label 4246 and spin 4042.
    static const std::vector<RepPage> pages = {
        {IDD_RADCFG_BASIC, 9421, When::Always,
         {CHK(4201, 9549), CHK(4041, 9550), CHK(4037, 9338), CHK(4421, 9365), CHK(4420, 9364), CHK(9885, 9335),
          CHK(9886, 57360), CHK(4423, 2705), CHK(9890, 57361), GRP(4043, 9361, 4246, 4042), CMB(4454, 9561, 4453),
          CMB(4431, 9390, 4432), CMB(4044, 9360, 4247)}},
        {IDD_RADCFG_LIGHTS, 9438, When::Always,
         {CHK(4088, 9344), CHK(4045, 9346), CHK(4087, 9348), CHK(4047, 9347), CMB(2413, 2730, 2414)}},
        {IDD_RADCFG_TONES, 9422, When::Always,
         {CMB(4093, 9343, 4241), CHK(2386, 9367), CHK(2385, 9354), CHK(4090, 9355), CHK(2404, 2694),
          GRP(4092, 9356, 4240, 4091), CHK(4422, 9368), CMB(4423, 9369, 4424)}},
        {IDD_RADCFG_SCAN, 9559, When::Always,
         {CHK(4435, 9405), CHK(4436, 9406), CHK(9863, 9858), CHK(9899, 57383), CHK(9900, 57385),
          GRP(4046, 9363, 4245, 4048), CMB(2403, 2706, 4246)}},
        {IDD_RADCFG_MENU, 9440, When::Always, {CHK(4427, 9251), GRP(4429, 9252, 4428, 4430)}},
        {IDD_RADCFG_TEST, 9424, When::Always, {CHK(4099, 9351), CHK(4098, 9350)}},
        {IDD_RADCFG_MONITOR, 9439, When::Always, {CHK(4102, 9362), CMB(4096, 9352, 4248)}},
        {IDD_RADCFG_OPTNBOARD, 9423, When::Always, {CMB(4095, 9349, 4250), CHK(4094, 9353), CHK(9884, 57348)}},
        {IDD_RADCFG_VOICESTOR, 9544, When::Always,
         {GRP(4441, 9545, 4202, 4442), GRP(4444, 9546, 4443, 4445), GRP(4447, 9265, 4446, 4448),
          GRP(4450, 9264, 4449, 4451)}},
        {IDD_RADCFG_MIC, 2734, When::Always,
         {GRP(4009, 2722, 2406, 2410), GRP(4005, 2723, 4218, 4007), GRP(4006, 2724, 4217, 4008),
          CMB(2409, 2725, 2407)}},
        {IDD_RADCFG_DEFDISP, 2762, When::MainErgo,
         {CMB(9620, 2755, 9611), CMB(9622, 2756, 9614), CMB(9624, 2757, 9616), CMB(9627, 2758, 9618),
          CHK(9631, 2759), CHK(9635, 2760), CHK(9638, 2761)}},
        {IDD_RADCFG_GIMPWD, 2750, When::Always,
         {CHK(2416, 2749), EDT(2425, 2748, 2424), CHK(4427, 2751), EDT(4429, 2752, 4428)}},
        {IDD_ACCCONN_CFG, 2613, When::Mobile,
         {GRP(2406, 2521, 2430, 2397), GRP(2412, 2596, 2431, 2411), GRP(2414, 2522, 2432, 2413),
          GRP(2417, 2523, 2433, 2416), CMB(2409, 2489, 2435), CMB(2410, 2527, 2436), CMB(2420, 2524, 2437),
          CMB(2422, 2827, 2439), CHK(2421, 2528), CHK(2404, 2597), CMB(2415, 2529, 2438)}},
        {IDD_ACCCONN_PINS, 2614, When::Mobile,
         {CMB(2426, 2598, 2441), CMB(2427, 2530, 2442), CMB(2390, 2531, 2443), CMB(2402, 2532, 2444),
          CMB(2415, 2533, 2445), CMB(2422, 2534, 2446), CMB(2429, 2535, 2447), CMB(2434, 2536, 2448),
          CMB(2394, 2544, 2474), CMB(2399, 2545, 2475), CMB(2407, 2546, 2476), CMB(2418, 2547, 2477),
          CMB(2425, 2548, 2478), CMB(2439, 2549, 2479), CMB(2440, 2550, 2480), CHK(2395, 2606), CHK(2400, 2607),
          CHK(2408, 2608), CHK(2419, 2609), CHK(2424, 2610), CHK(2428, 2611), CHK(2438, 2612)}},
        {IDD_RADCFG_AUXCTRL, 2615, When::Mobile,
         {GRP(2449, 2560, 2453, 2451), EDT(2391, 2491, 2454), EDT(2398, 2492, 2455), EDT(2392, 2561, 2460),
          EDT(2401, 2562, 2459), GRP(2450, 2571, 2456, 2452), EDT(2393, 2494, 2457), EDT(2403, 2493, 2458),
          EDT(2396, 2572, 2461), EDT(2405, 2573, 2462)}},
        {IDD_RADCFG_TXPOWER, 2711, When::Mobile, {GRP(2403, 2707, 2407, 2406), GRP(2405, 2708, 2410, 2408)}},
        {IDD_RADCFG_HOMERVT, 9703, When::HomeChan,
         {EDT(2378, 9704, 6081), CMB(6059, 9705, 6082), EDT(2379, 9706, 6083), CMB(6060, 9707, 6084),
          EDT(9888, 9709, 6085), CMB(6061, 9710, 6086), EDT(9889, 9711, 6087), CMB(6062, 9712, 6088)}},
        {IDD_RADCFG_EDITMODE, 2774, When::EditMode,
         {EDT(4013, 2770, 4224), GRP(4011, 2771, 4222, 4005), GRP(4003, 2772, 9607, 4004),
          GRP(4012, 2769, 4223, 4006)}},
    };
    return pages;
}
#undef CHK
#undef CMB
#undef EDT
#undef GRP

// Asks for the model's properties on each call and stores nothing, so the answer follows the model
// in force.
bool Holds(When when)
{
    switch (when) {
    case When::Always: return true;
    case When::MainErgo: return ModelIsMainErgo();
    // Mobile means not portable. Eleven of the eighteen pages are unconditional and this condition
    // adds four, so a mobile radio meeting none of the other conditions gets fifteen.
    case When::Mobile: return CurrentModelCaps().portable == 0;
    case When::HomeChan: return ModelHasHomeChan();
    case When::EditMode: return CurrentModelCaps().editModeCapable != 0;
    }
    // Reached only with a value that has no case above; such a page is left out. A new condition
    // needs its own case here.
    return false;
}

// The page is passed along with every item because the control id alone does not identify a
// control across pages.
void AddItem(CUiPageRep* page, const RepItem& item)
{
    switch (item.kind) {
    case RepItem::Check:
        // No label is passed, and the labelId of 0 is not read for this kind.
        UiAddCtrl(page, CUiCtrlRep::CT_CHECK, item.ctrlId, item.nameId);
        break;
    case RepItem::Combo:
        UiAddCtrl(page, CUiCtrlRep::CT_COMBO, item.ctrlId, item.nameId, item.labelId);
        break;
    case RepItem::Edit:
        UiAddCtrl(page, CUiCtrlRep::CT_EDIT, item.ctrlId, item.nameId, item.labelId);
        break;
    case RepItem::Group:
        // The argument order differs from RepItem: name before control and spin before label. All
        // four are UINTs, so a mix-up would compile. GRP(4043, 9361, 4246, 4042) arrives as 9361,
        // 4043, 4042, 4246.
        UiAddEditSpin(page, item.nameId, item.ctrlId, item.spinId, item.labelId);
        break;
    }
}

} // namespace

// The document is not used; what gets registered depends only on the table and the current model.
void RegisterRadCfgWinReps(CUiDoc&)
{
    // The sheet is the root of the tree, hence the null parent. 34001 is both the window and the
    // command, so it is given twice.
    auto* sheet = new CUiPsRep(ID_FUNC_RADCFG, ID_FUNC_RADCFG, IDS_RADCFG_TITLE, nullptr);
    for (const RepPage& p : Pages()) {
        // Skipping a page drops its controls too and leaves the order of the others unchanged.
        if (!Holds(p.when))
            continue;
        // The sheet is passed as the parent, so it has to exist before its pages; the pointer is
        // kept here only to add the controls.
        auto* page = new CUiPageRep(ID_FUNC_RADCFG, p.dialogId, p.titleId, sheet);
        for (const RepItem& item : p.items)
            AddItem(page, item);
    }
    // Comes last, so the sheet is handed over with its pages and controls already in place.
    QelAddWinRep(sheet);
}
