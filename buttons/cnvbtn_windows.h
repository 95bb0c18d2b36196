// The conventional button window (window and command 34002): a sheet of
// drop-down lists inside an MDI view, one list per key press. A portable
// radio shows its knob and top button, its side buttons and its front
// buttons (fields 4401-4415 of part 4400); a mobile radio shows its MK keys
// (without a display), its P keys, its microphone keys and, on the Main
// ergotype, its F keys (the mobile fields of part 4400). The JX pages of a
// mobile radio (dialogs 9014, 9019, 9023, part 4500) are built here for the
// JX button window.
//
// Dialog templates and texts: RegisterCnvBtnWindowResources; window
// representations: RegisterCnvBtnWinReps.
#pragma once

#include "platform/ud/ud_pages.h"
#include "platform/ud/ud_views.h"

#include <initializer_list>
#include <vector>

class CUiDoc;

constexpr UINT ID_FUNC_CNVBTN = 34002;      // window and command id
constexpr UINT IDS_CNVBTN_CAPTION = 9238;   // "Конвенциональные кнопки"
// Portable pages.
constexpr UINT IDD_CNVBTN_TOP = 4523;       // "Поворотн./верхняя кнопка"
constexpr UINT IDD_CNVBTN_SIDE = 4521;      // "Боковые кнопки"
constexpr UINT IDD_CNVBTN_FRONT = 4522;     // "Передние кнопки"
// Mobile pages.
constexpr UINT IDD_MOBCNVBTN_MK = 9012;     // "Кнопки моб. радиостанции"
constexpr UINT IDD_MOBCNVBTN_P = 9013;      // "Программируемые кнопки"
constexpr UINT IDD_MOBCNVBTN_MIC = 9010;    // "Кнопки микрофона"
constexpr UINT IDD_MOBCNVBTN_IR = 9011;     // infrared keys: representations only
constexpr UINT IDD_MOBCNVBTN_F = 9022;      // "Функциональные кнопки"
constexpr UINT IDD_MOBLTRBTN_P = 9014;      // "Программируемые кнопки" (JX)
constexpr UINT IDD_MOBLTRBTN_MIC = 9019;    // "Кнопки микрофона" (JX)
constexpr UINT IDD_MOBLTRBTN_F = 9023;      // "Функциональные кнопки" (JX)

// One combo box of a page and the field it shows, in binding order.
struct BtnPageControl {
    UINT ctrlId;
    Am_Slot_Key fieldKey;
};
// The controls of a page's dialog (empty for an unknown dialog).
const std::vector<BtnPageControl>& GetBtnPageControls(UINT dialogId);
// The controls of a mobile page's dialog, or null.
const std::vector<BtnPageControl>* FindMobBtnPageControls(UINT dialogId);

// One combo-box representation of a button page: control, name string,
// label.
struct BtnComboRep {
    UINT ctrlId;
    UINT nameId;
    UINT labelId;
};
class CUiPsRep;
// Adds to `sheet` of window `windowId` the page representation of a dialog
// with one combo-box representation per press, in the given order.
void AddBtnComboPageRep(CUiPsRep* sheet, UINT windowId, UINT dialogId, UINT nameId,
                        std::initializer_list<BtnComboRep> combos);

void RegisterCnvBtnWindowResources();
void RegisterCnvBtnWinReps(CUiDoc& doc);

// A page of button presses: binds its combo boxes to the fields of its
// part; a control that refuses its binding stays unbound.
class CBtnPressPage : public CudNonRecPage {
    DECLARE_DYNAMIC(CBtnPressPage)
public:
    CBtnPressPage(UINT dialogId, Am_Slot_Key partKey);
    BOOL ConnectDB(const CDbParentArray& parents) override;
    void DoDataExchange(CDataExchange* dx) override;
};

#define TAVIK_BTN_PAGE(name)                                                          \
    class name : public CBtnPressPage {                                               \
        DECLARE_DYNAMIC(name)                                                         \
    public:                                                                           \
        name(UINT dialogId, Am_Slot_Key partKey) : CBtnPressPage(dialogId, partKey) {} \
    };
TAVIK_BTN_PAGE(CCnvBtnTopPage)
TAVIK_BTN_PAGE(CCnvBtnSidePage)
TAVIK_BTN_PAGE(CCnvBtnFrontPage)
TAVIK_BTN_PAGE(CMobileCnvBtnMKPage)
TAVIK_BTN_PAGE(CMobileCnvBtnPPage)
TAVIK_BTN_PAGE(CMobileCnvBtnMICPage)
TAVIK_BTN_PAGE(CMobileCnvBtnFcnPage)
TAVIK_BTN_PAGE(CMobileLtrBtnPPage)
TAVIK_BTN_PAGE(CMobileLtrBtnMicPage)
TAVIK_BTN_PAGE(CMobileLtrBtnFcnPage)
#undef TAVIK_BTN_PAGE

// The sheet, a child of its view: (window id, caption string, view, flag).
class CCnvBtnPSheet : public CudNonRecPSheet {
    DECLARE_DYNAMIC(CCnvBtnPSheet)
public:
    CCnvBtnPSheet(UINT windowId, UINT captionId, CWnd* parent, int flag);
    void PostNcDestroy() override;
};

class CCnvBtnNRecView : public CudNonRecVw {
    DECLARE_DYNCREATE(CCnvBtnNRecView)
public:
    void OnInitialUpdate() override;
    void OnDraw(CDC*) override {}
    CCnvBtnPSheet* GetSheet() const { return static_cast<CCnvBtnPSheet*>(m_pChildWnd); }
};
