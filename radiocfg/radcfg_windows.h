// The radio-configuration window (window and command 34001): a sheet of up
// to eighteen pages inside an MDI view, chosen by the model: the radio-wide
// settings (part 4100, with the dynamic radio state 4700 on four pages and
// the edit mode 7600 on one), the accessory connector (7000) and the
// auxiliary control (7100) of mobile radios. Every control is bound to one
// field; a control-head page (9009) of the same family is shown by no sheet.
//
// Dialog templates and texts: RegisterRadCfgPageResources (start-up); the
// window representation: RegisterRadCfgWinReps (the document's windows).
#pragma once

#include "platform/ud/ud_pages.h"
#include "platform/ud/ud_views.h"

#include <vector>

constexpr UINT ID_FUNC_RADCFG = 34001;
constexpr UINT IDS_RADCFG_TITLE = 9420;     // "Конфигурация радиостанции"

constexpr UINT IDD_RADCFG_BASIC = 4507;     // "Базов."
constexpr UINT IDD_RADCFG_LIGHTS = 4508;    // "Подсветка/СД"
constexpr UINT IDD_RADCFG_TONES = 4509;     // "Звук. сигнализация"
constexpr UINT IDD_RADCFG_SCAN = 4510;      // "Сканирование"
constexpr UINT IDD_RADCFG_OPTNBOARD = 4511; // "Функц. плата"
constexpr UINT IDD_RADCFG_TEST = 4512;      // "Тест"
constexpr UINT IDD_RADCFG_MONITOR = 4513;   // "Мониторинг"
constexpr UINT IDD_RADCFG_MENU = 4514;      // "Меню"
constexpr UINT IDD_RADCFG_VOICESTOR = 4515; // "Голосовая память"
constexpr UINT IDD_RADCFG_MIC = 2517;       // "Микрофон"
constexpr UINT IDD_RADCFG_DEFDISP = 3006;   // "Дисплей по умолчанию"
constexpr UINT IDD_RADCFG_GIMPWD = 2520;    // "Пароль"
constexpr UINT IDD_RADCFG_HOMERVT = 9016;   // "Базовый канал"
constexpr UINT IDD_ACCCONN_CFG = 3004;      // "Конфигурация аксесс. разъема"
constexpr UINT IDD_ACCCONN_PINS = 3005;     // "Контакты аксесс. разъема"
constexpr UINT IDD_RADCFG_AUXCTRL = 9003;   // "Вспом. управление"
constexpr UINT IDD_RADCFG_TXPOWER = 9017;   // "Мощность передачи"
constexpr UINT IDD_RADCFG_EDITMODE = 9021;  // "Редакт."
constexpr UINT IDD_CTRLHEAD = 9009;         // "Панель управления"

// One bound control of a page: the field it shows, the message it is bound
// with (0x80CD, or 0x80D3 for an edit with a spin over a range), its format
// ("" none), its input mask and the part of the field.
struct RadCfgPageControl {
    enum class Mask { None, Hex, Ascii14, Digits, Decimal };
    UINT ctrlId;
    Am_Slot_Key fieldKey;
    UINT message;
    const char* format;
    Mask mask;
    Am_Slot_Key part;
};
// The controls a page binds, in binding order (empty for an unknown page);
// the text mask of the auxiliary messages is listed only where the model has
// Russian support.
std::vector<RadCfgPageControl> GetRadCfgPageControls(UINT dialogId);

// The pages the sheet shows for the capability state in force, in order.
std::vector<UINT> GetRadCfgSheetPages();

void RegisterRadCfgPageResources();

// A page bound by its control table, part by part.
class CRadCfgTablePage : public CudNonRecPage {
    DECLARE_DYNAMIC(CRadCfgTablePage)
public:
    CRadCfgTablePage(UINT dialogId, Am_Slot_Key partKey);
    BOOL ConnectDB(const CDbParentArray& parents) override;
    void DoDataExchange(CDataExchange* dx) override;
};

#define TAVIK_RADCFG_PAGE(Class)                                                                                   \
    class Class : public CRadCfgTablePage {                                                                        \
        DECLARE_DYNAMIC(Class)                                                                                     \
    public:                                                                                                        \
        Class(UINT dialogId, Am_Slot_Key partKey) : CRadCfgTablePage(dialogId, partKey) {}                         \
    };
TAVIK_RADCFG_PAGE(CRadCfgBasicPage)
TAVIK_RADCFG_PAGE(CRadCfgLightsPage)
TAVIK_RADCFG_PAGE(CRadCfgTonesPage)
TAVIK_RADCFG_PAGE(CRadCfgScanPage)
TAVIK_RADCFG_PAGE(CRadCfgMenuPage)
TAVIK_RADCFG_PAGE(CRadCfgTestPage)
TAVIK_RADCFG_PAGE(CRadCfgMonitorPage)
TAVIK_RADCFG_PAGE(CRadCfgOptnBoardPage)
TAVIK_RADCFG_PAGE(CRadCfgVoiceStorPage)
TAVIK_RADCFG_PAGE(CRadCfgMicPage)
TAVIK_RADCFG_PAGE(CRadCfgDefDispPage)
TAVIK_RADCFG_PAGE(CRadCfgGimPwdPage)
TAVIK_RADCFG_PAGE(CRadCfgHomeRvtPage)
TAVIK_RADCFG_PAGE(CRadCfgAccConnCfgPage)
TAVIK_RADCFG_PAGE(CRadCfgAccConnPinsPage)
TAVIK_RADCFG_PAGE(CRadCfgTxPowerPage)
TAVIK_RADCFG_PAGE(CRadCfgEditModePage)
#undef TAVIK_RADCFG_PAGE

class CCtrlHeadPage : public CRadCfgTablePage {
    DECLARE_DYNAMIC(CCtrlHeadPage)
public:
    CCtrlHeadPage();
};

class CRadCfgAccConnAuxCntrlPage : public CRadCfgTablePage {
    DECLARE_DYNAMIC(CRadCfgAccConnAuxCntrlPage)
public:
    CRadCfgAccConnAuxCntrlPage();
    CRadCfgAccConnAuxCntrlPage(UINT dialogId, Am_Slot_Key partKey) : CRadCfgTablePage(dialogId, partKey) {}
};

// The sheet, a child of its view: (window id, title string, view, flag).
class CRadCfgPSheet : public CudNonRecPSheet {
    DECLARE_DYNAMIC(CRadCfgPSheet)
public:
    CRadCfgPSheet(UINT windowId, UINT titleId, CWnd* parent, int flag);
    void PostNcDestroy() override;
};

class CRadCfgNRecView : public CudNonRecVw {
    DECLARE_DYNCREATE(CRadCfgNRecView)
public:
    void OnInitialUpdate() override;
    void OnDraw(CDC*) override {}
    CRadCfgPSheet* GetSheet() const { return static_cast<CRadCfgPSheet*>(m_pChildWnd); }
};
