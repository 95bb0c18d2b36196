// The menu window's representation: the sheet and its six pages, one
// check-box representation per entry. The tree lists the voice page second
// (the sheet shows it last), and on the radio-call page "Стек вызовов"
// before "Дистанционный мониторинг".
#include "buttons/buttons.h"
#include "buttons/menu_windows.h"

#include "platform/ui/ui_winrep.h"

#include <algorithm>

namespace {

void AddPage(CUiPsRep* sheet, UINT dialogId, UINT nameId, std::vector<MenuPageControl> controls)
{
    auto* page = new CUiPageRep(ID_FUNC_MENU, dialogId, nameId, sheet);
    for (const MenuPageControl& c : controls)
        page->AddCtrlRep(new CUiSCtrlRep(CUiCtrlRep::CT_CHECK, c.ctrlId, c.nameId, page, nullptr, 0));
}

} // namespace

void RegisterMenuWinReps(CUiDoc&)
{
    RegisterMenuWindowResources();
    auto* sheet = new CUiPsRep(ID_FUNC_MENU, ID_FUNC_MENU, IDS_MENU, nullptr);
    AddPage(sheet, IDD_MENU_TOP, 9231, GetMenuPageControls(IDD_MENU_TOP));
    AddPage(sheet, IDD_MENU_VOICE, 9237, GetMenuPageControls(IDD_MENU_VOICE));
    AddPage(sheet, IDD_MENU_AUDIO, 9232, GetMenuPageControls(IDD_MENU_AUDIO));
    AddPage(sheet, IDD_MENU_PGM_LISTS, 9233, GetMenuPageControls(IDD_MENU_PGM_LISTS));
    std::vector<MenuPageControl> radioCall = GetMenuPageControls(IDD_MENU_RADIO_CALL);
    std::swap(radioCall[3], radioCall[4]);   // 4407 before 4406
    AddPage(sheet, IDD_MENU_RADIO_CALL, 9235, radioCall);
    AddPage(sheet, IDD_MENU_UTILITY, 9236, GetMenuPageControls(IDD_MENU_UTILITY));
    QelAddWinRep(sheet);
}
