// The menu window (window and command 34004): a sheet of six pages of check
// boxes, one per entry of the radio's menu (the switches of part 4600). All
// six pages are always there; which entries apply is the formulas' business.
//
// Dialog templates and texts: RegisterMenuWindowResources; window
// representations: RegisterMenuWinReps.
#pragma once

#include "buttons/menu.h"
#include "platform/ud/ud_pages.h"
#include "platform/ud/ud_views.h"

#include <vector>

constexpr UINT IDD_MENU_AUDIO = 4528;       // "Подменю Аудио/Звук"
constexpr UINT IDD_MENU_PGM_LISTS = 4530;   // "Подменю Программируемые списки"
constexpr UINT IDD_MENU_RADIO_CALL = 4532;  // "Подменю Радиовызов"
constexpr UINT IDD_MENU_UTILITY = 4529;     // "Подменю Доп. функции"
constexpr UINT IDD_MENU_VOICE = 4533;       // "Голосовая память"

// One check box of a menu page: control, its text, the switch it shows and
// the string naming that switch. In the order the page binds them.
struct MenuPageControl {
    UINT ctrlId;
    const char* text;
    Am_Slot_Key fieldKey;
    UINT nameId;
};
// The check boxes of a menu page's dialog (empty for another dialog).
const std::vector<MenuPageControl>& GetMenuPageControls(UINT dialogId);

void RegisterMenuWindowResources();

// A page of menu switches: binds its check boxes to the menu object; a
// control that refuses its binding stays unbound.
class CMenuPage : public CudNonRecPage {
    DECLARE_DYNAMIC(CMenuPage)
public:
    CMenuPage(UINT dialogId, Am_Slot_Key partKey);
    BOOL ConnectDB(const CDbParentArray& parents) override;
    void DoDataExchange(CDataExchange* dx) override;
};

#define TAVIK_MENU_PAGE(name)                                                      \
    class name : public CMenuPage {                                                \
        DECLARE_DYNAMIC(name)                                                      \
    public:                                                                        \
        name(UINT dialogId, Am_Slot_Key partKey) : CMenuPage(dialogId, partKey) {} \
    };
TAVIK_MENU_PAGE(CMenuTlmoPage)
TAVIK_MENU_PAGE(CMenuAudioPage)
TAVIK_MENU_PAGE(CMenuPgmLstsPage)
TAVIK_MENU_PAGE(CMenuRadCallPage)
TAVIK_MENU_PAGE(CMenuUtilityPage)
TAVIK_MENU_PAGE(CMenuVoicePage)
#undef TAVIK_MENU_PAGE

// The sheet, a child of its view: (window id, caption string, view, flag).
class CMenuPSheet : public CudNonRecPSheet {
    DECLARE_DYNAMIC(CMenuPSheet)
public:
    CMenuPSheet(UINT windowId, UINT captionId, CWnd* parent, int flag);
    void PostNcDestroy() override;
};

class CMenuNRecView : public CudNonRecVw {
    DECLARE_DYNCREATE(CMenuNRecView)
public:
    void OnInitialUpdate() override;
    void OnDraw(CDC*) override {}
    CMenuPSheet* GetSheet() const { return static_cast<CMenuPSheet*>(m_pChildWnd); }
};
