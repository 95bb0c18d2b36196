// The signalling-configuration window (window and command 33887): a sheet of
// the general and tone pages, then the emergency page on models with the
// emergency mode and the message/status page on models with Zuv messages and
// statuses, inside an MDI view. The pages bind the fields of part 6401; the
// general and emergency pages also seven fields of the advanced Zuv part 7700.
//
// Its dialog templates and texts are registered by
// RegisterSigCfgWindowResources; its window representation by
// RegisterSigCfgWinReps.
#pragma once

#include "platform/ud/ud_pages.h"
#include "platform/ud/ud_views.h"

#include <vector>

constexpr UINT IDD_SIGCFG_GEN = 2270;          // "Общ."
constexpr UINT IDD_SIGCFG_TONE = 2280;         // "Тон идентификации вызова"
constexpr UINT IDD_SIGCFG_EMER = 2271;         // "Экстренный режим"
constexpr UINT IDD_SIGCFG_MSG_STATUS = 2515;   // "Сообщение/Статус"

// How a page hands a field to its control.
enum class SigCfgCtrlKind { Check, Combo, RangeEdit, Edit };
enum class SigCfgMask { None, Digits, DigitOrDisabled, HexNoF };

// One bound control of a page.
struct SigCfgControl {
    UINT ctrlId;
    Am_Slot_Key part;      // 6401 or 7700
    Am_Slot_Key fieldKey;
    SigCfgCtrlKind kind;
    UINT nameId;           // the field's name string
    UINT labelId;          // 0: none
    UINT spinId;           // the spin buddy of a range edit
    SigCfgMask mask;
    const char* format;    // display format, or null
};
// The controls of a page in binding order (empty for an unknown page).
const std::vector<SigCfgControl>& GetSigCfgPageControls(UINT dialogId);

void RegisterSigCfgWindowResources();

class CSigCfgPage : public CudNonRecPage {
    DECLARE_DYNAMIC(CSigCfgPage)
public:
    explicit CSigCfgPage(UINT dialogId);
    BOOL ConnectDB(const CDbParentArray& parents) override;
    void DoDataExchange(CDataExchange* dx) override;
};

class CSigCfgGenPage : public CSigCfgPage {
    DECLARE_DYNAMIC(CSigCfgGenPage)
public:
    CSigCfgGenPage() : CSigCfgPage(IDD_SIGCFG_GEN) {}
};

class CSigCfgTonePage : public CSigCfgPage {
    DECLARE_DYNAMIC(CSigCfgTonePage)
public:
    CSigCfgTonePage() : CSigCfgPage(IDD_SIGCFG_TONE) {}
};

class CSigCfgEmerPage : public CSigCfgPage {
    DECLARE_DYNAMIC(CSigCfgEmerPage)
public:
    CSigCfgEmerPage() : CSigCfgPage(IDD_SIGCFG_EMER) {}
};

class CSigCfgMsgStatusPage : public CSigCfgPage {
    DECLARE_DYNAMIC(CSigCfgMsgStatusPage)
public:
    CSigCfgMsgStatusPage() : CSigCfgPage(IDD_SIGCFG_MSG_STATUS) {}
    BOOL ConnectDB(const CDbParentArray& parents) override;
};

// The sheet, a child of its view: (window id, caption string, view, flag).
class CSigCfgPSheet : public CudNonRecPSheet {
    DECLARE_DYNAMIC(CSigCfgPSheet)
public:
    CSigCfgPSheet(UINT windowId, UINT captionId, CWnd* parent, int flag);
    void PostNcDestroy() override;
};

class CSigCfgNRecView : public CudNonRecVw {
    DECLARE_DYNCREATE(CSigCfgNRecView)
public:
    void OnInitialUpdate() override;
    void OnDraw(CDC*) override {}
    CSigCfgPSheet* GetSheet() const { return static_cast<CSigCfgPSheet*>(m_pChildWnd); }
};
