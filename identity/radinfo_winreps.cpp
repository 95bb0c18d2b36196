// The radio-information window's representation and the table of its
// controls and fields.
#include "identity/radinfo_db.h"
#include "identity/radinfo_windows.h"
#include "identity/model_caps.h"
#include "platform/ui/ui_winrep.h"

#include <map>

namespace {

// Describes the radio-information window to the user-interface layer and holds the table that ties
// each control to its field and name text. The table serves two readers: the pages bind their
// edits from it through GetRadInfoPageControls, and AddEditReps takes the name ids for the
// representations from it. RegisterRadInfoWinReps builds the sheet representation first, then its
// pages and their edits, and hands the sheet over at the end.
constexpr UINT IDS_RADINFO_TAB_GEN = 9125;     // "Общ."
constexpr UINT IDS_RADINFO_TAB_TRACK = 9126;   // "Учетная информация"
constexpr UINT IDS_RADINFO_TAB_BAND = 9248;    // "Инф. о радиост. - Диапазон частот"
constexpr UINT IDS_RADINFO_TAB_TXPOWER = 2711; // "Мощность передачи"

const std::map<UINT, std::vector<RadInfoControl>>& Controls()
{
    // Built on the first call and kept until the program ends, so references into it stay valid
    // for callers.
    static const std::map<UINT, std::vector<RadInfoControl>> controls = {
        {IDD_RADINFO_GEN, {{2287, RADINFO_MODEL, 9115}, {2291, RADINFO_SERIAL, 9114}, {2412, RADINFO_FIRMWARE, 2766}}},
        {IDD_RADINFO_TRACK,
         {{2288, RADINFO_ORIG_VER, 9116},
          {2294, RADINFO_LATEST_VER, 9118},
          {9813, RADINFO_ORIG_SOURCE, 9117},
          {9812, RADINFO_LATEST_SOURCE, 9119},
          {2289, RADINFO_ORIG_DATE, 9120},
          {9810, RADINFO_ORIG_TIME, 9131},
          {2292, RADINFO_LATEST_DATE, 9121},
          {9811, RADINFO_LATEST_TIME, 9132}}},
        {IDD_RADINFO_BAND, {{9814, RADINFO_LOWER_LIMIT, 9123}, {9815, RADINFO_UPPER_LIMIT, 9124}}},
        {IDD_RADINFO_TXPOWER, {{4046, RADINFO_MIN_TX_POWER, 2709}, {4047, RADINFO_MAX_TX_POWER, 2710}}},
    };
    return controls;
}

// One edit representation per control, in the given order.
void AddEditReps(CUiPageRep* page, UINT dialogId, std::initializer_list<UINT> order)
{
    const std::vector<RadInfoControl>& controls = GetRadInfoPageControls(dialogId);
    // The outer loop follows the caller's order, not that of the table: the general page is bound
    // as 2287, 2291, 2412 but represented as 2412, 2291, 2287. An id that the table lacks for this
    // page is skipped silently.
    for (UINT ctrlId : order)
        for (const RadInfoControl& c : controls)
            if (c.ctrlId == ctrlId)
                page->AddCtrlRep(new CUiSCtrlRep(CUiCtrlRep::CT_EDIT, c.ctrlId, c.nameId, page, nullptr, 0));
}

} // namespace

const std::vector<RadInfoControl>& GetRadInfoPageControls(UINT dialogId)
{
    // A static empty list lets the function return a reference for an unknown page as well.
    static const std::vector<RadInfoControl> none;
    auto it = Controls().find(dialogId);
    return it == Controls().end() ? none : it->second;
}

void RegisterRadInfoWinReps(CUiDoc&)
{
    auto* sheet = new CUiPsRep(ID_FUNC_RADINFO, ID_FUNC_RADINFO, IDS_RADINFO_BLOCK, nullptr);

    auto* general = new CUiPageRep(ID_FUNC_RADINFO, IDD_RADINFO_GEN, IDS_RADINFO_TAB_GEN, sheet);
    AddEditReps(general, IDD_RADINFO_GEN, {2412, 2291, 2287});

    auto* track = new CUiPageRep(ID_FUNC_RADINFO, IDD_RADINFO_TRACK, IDS_RADINFO_TAB_TRACK, sheet);
    AddEditReps(track, IDD_RADINFO_TRACK, {2288, 2294, 9813, 9812, 2289, 9810, 2292, 9811});

    auto* band = new CUiPageRep(ID_FUNC_RADINFO, IDD_RADINFO_BAND, IDS_RADINFO_TAB_BAND, sheet);
    AddEditReps(band, IDD_RADINFO_BAND, {9814, 9815});

    // Must agree with the test in the CRadInfoPSheet constructor, so that the representation lists
    // the same pages as the sheet.
    if (CurrentModelCaps().portable == 0) {
        auto* power = new CUiPageRep(ID_FUNC_RADINFO, IDD_RADINFO_TXPOWER, IDS_RADINFO_TAB_TXPOWER, sheet);
        AddEditReps(power, IDD_RADINFO_TXPOWER, {4046, 4047});
    }
    // Comes after the pages and edits are in place, so the sheet is handed over complete.
    QelAddWinRep(sheet);
}
