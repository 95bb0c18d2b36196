// The JX button window (window and command 34003): a sheet of drop-down
// lists inside an MDI view, one list per key press of the JX button object
// (part 4500). A portable radio shows its knob and top button, its side
// buttons and its front buttons (fields 4501-4515); a mobile radio shows its
// JX P keys, its microphone keys and, on the Main ergotype, its F keys (the
// mobile pages of the button windows).
//
// Dialog templates and texts: RegisterLtrBtnWindowResources; window
// representations: RegisterLtrBtnWinReps.
#pragma once

#include "buttons/cnvbtn_windows.h"

constexpr UINT ID_FUNC_LTRBTN = 34003;      // window and command id
constexpr UINT IDS_LTRBTN_CAPTION = 9239;   // "Кнопки транкинга JX"
constexpr UINT IDD_LTRBTN_TOP = 4526;       // "Поворотн./верхняя кнопка"
constexpr UINT IDD_LTRBTN_SIDE = 4525;      // "Боковые кнопки"
constexpr UINT IDD_LTRBTN_FRONT = 4524;     // "Передние кнопки"

// The controls of a portable JX page's dialog, or null.
const std::vector<BtnPageControl>* FindLtrBtnPageControls(UINT dialogId);

void RegisterLtrBtnWindowResources();

class CLtrBtnTopPage : public CBtnPressPage {
    DECLARE_DYNAMIC(CLtrBtnTopPage)
public:
    CLtrBtnTopPage(UINT dialogId, Am_Slot_Key partKey) : CBtnPressPage(dialogId, partKey) {}
};
class CLtrBtnSidePage : public CBtnPressPage {
    DECLARE_DYNAMIC(CLtrBtnSidePage)
public:
    CLtrBtnSidePage(UINT dialogId, Am_Slot_Key partKey) : CBtnPressPage(dialogId, partKey) {}
};
class CLtrBtnFrontPage : public CBtnPressPage {
    DECLARE_DYNAMIC(CLtrBtnFrontPage)
public:
    CLtrBtnFrontPage(UINT dialogId, Am_Slot_Key partKey) : CBtnPressPage(dialogId, partKey) {}
};

// The sheet, a child of its view: (window id, caption string, view, flag).
class CLtrBtnPSheet : public CudNonRecPSheet {
    DECLARE_DYNAMIC(CLtrBtnPSheet)
public:
    CLtrBtnPSheet(UINT windowId, UINT captionId, CWnd* parent, int flag);
    void PostNcDestroy() override;
};

class CLtrBtnNRecView : public CudNonRecVw {
    DECLARE_DYNCREATE(CLtrBtnNRecView)
public:
    void OnInitialUpdate() override;
    void OnDraw(CDC*) override {}
    CLtrBtnPSheet* GetSheet() const { return static_cast<CLtrBtnPSheet*>(m_pChildWnd); }
};
