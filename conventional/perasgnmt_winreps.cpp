// The zone window's representations: the sheet, the zone page with its
// alias, type buttons and JX personality, and the channel page's columns.
#include "conventional/conventional.h"
#include "conventional/perasgnmt_windows.h"

#include "platform/ui/ui_winrep.h"

// Describes the zone window as a tree, with the sheet at the root, its two pages below it and the
// controls or grid columns below those, and hands the root to QelAddWinRep once the tree is
// complete. The dialog templates and texts are registered first, because the tree refers to them
// by id.
void RegisterPerAsgnmtWinReps(CUiDoc&)
{
    using Ctrl = CUiCtrlRep::CTRLTYPE;
    RegisterPerAsgnmtWindowResources();
    auto* sheet = new CUiPsRep(ID_FUNC_PER_ASGNMT, ID_FUNC_PER_ASGNMT, IDS_PER_ASGNMT_CAPTION, nullptr);

    auto* zone = new CUiPageRep(ID_FUNC_PER_ASGNMT, IDD_PER_ASGNMT_ZONE, 9497, sheet);
    zone->AddCtrlRep(new CUiSCtrlRep(Ctrl::CT_EDIT, 5000, 9285, zone, nullptr, 7005));
    // The group goes by the id of its first button, 5004, and by its frame, 5025. The buttons are
    // added to the group, and only the group is added to the page.
    auto* type = new CUiGrpCtrlRep(9477, CUiGrpCtrlRep::GT_RADIO, 5004, zone, nullptr, 5025);
    type->AddCtrlRep(new CUiSCtrlRep(Ctrl::CT_RADIO, 5004, 9478, zone, type, 0));
    type->AddCtrlRep(new CUiSCtrlRep(Ctrl::CT_RADIO, 5003, 9479, zone, type, 0));
    zone->AddCtrlRep(type);
    zone->AddCtrlRep(new CUiSCtrlRep(Ctrl::CT_COMBO, 5151, 9480, zone, nullptr, 5005));

    auto* channels = new CUiPageWithTblRep(ID_FUNC_PER_ASGNMT, IDD_PER_ASGNMT_CHANNELS, 9498, sheet);
    channels->AddCtrlRep(new CUiTblColumnCtrlRep(1, 9285, UI_COL_GENERAL, channels, 0));
    channels->AddCtrlRep(new CUiTblColumnCtrlRep(2, 9583, UI_COL_GENERAL, channels, 1));
    channels->AddCtrlRep(new CUiTblColumnCtrlRep(3, 9484, UI_COL_GENERAL, channels, 1));

    QelAddWinRep(sheet);
}
