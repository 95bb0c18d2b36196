// Pages of the radio-configuration window (34001) built so far: the control
// head (dialog 9009, which no sheet shows yet) and the auxiliary control of
// mobile radios (dialog 9003, two outputs with their IDs, pulse time and
// messages). Each binds its controls to its part when it is made.
#pragma once

#include "platform/ud/ud_pages.h"

constexpr UINT IDD_RADCFG_AUXCTRL = 9003;   // "Вспом. управление"
constexpr UINT IDD_CTRLHEAD = 9009;         // "Панель управления"

// One bound control of a page: the field it shows, the message it is bound
// with (0x80CD, or 0x80D3 for an edit with a spin over a range), its format
// ("" none) and its input mask.
struct RadCfgPageControl {
    enum class Mask { None, Hex, Ascii14 };
    UINT ctrlId;
    Am_Slot_Key fieldKey;
    UINT message;
    const char* format;
    Mask mask;
};
// The controls of a page in binding order (empty for an unknown page); the
// text mask is listed only where the model has Russian support.
std::vector<RadCfgPageControl> GetRadCfgPageControls(UINT dialogId);

// Dialog templates and texts of these pages.
void RegisterRadCfgPageResources();

// A page bound to one part of the radio configuration by its control table.
class CRadCfgTablePage : public CudNonRecPage {
    DECLARE_DYNAMIC(CRadCfgTablePage)
public:
    CRadCfgTablePage(UINT dialogId, Am_Slot_Key partKey);
    BOOL ConnectDB(const CDbParentArray& parents) override;
    void DoDataExchange(CDataExchange* dx) override;
};

class CCtrlHeadPage : public CRadCfgTablePage {
    DECLARE_DYNAMIC(CCtrlHeadPage)
public:
    CCtrlHeadPage();
};

class CRadCfgAccConnAuxCntrlPage : public CRadCfgTablePage {
    DECLARE_DYNAMIC(CRadCfgAccConnAuxCntrlPage)
public:
    CRadCfgAccConnAuxCntrlPage();
};
