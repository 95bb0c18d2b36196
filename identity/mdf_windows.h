// The model-properties window (window and command 34006): two pages over the
// model-properties part 4300 inside an MDI view. It has no window
// representation; the application opens it on command 34006.
//
// Its dialog templates and texts are registered by RegisterMdfWindowResources
// (start-up).
#pragma once

#include "platform/ud/ud_pages.h"
#include "platform/ud/ud_views.h"

constexpr UINT ID_FUNC_MDF = 34006;      // window and command id
constexpr UINT IDD_MDF_BASIC = 4519;     // "Базов."
constexpr UINT IDD_MDF_HSS = 4520;       // "Режимы работы HSS"
constexpr UINT IDC_MDF_RESET = 4192;     // "ПЕРЕЗАГР. НАСТРОЙКИ MDF ПО УМОЛЧ."

// Shown by the reset button, which changes nothing.
extern const char* const kMdfResetDebugOnlyText;

// One control of a page and the field of 4300 it shows.
struct MdfControl {
    UINT ctrlId;
    Am_Slot_Key fieldKey;
};
// The controls of a page in binding order (empty for an unknown page).
const std::vector<MdfControl>& GetMdfPageControls(UINT dialogId);

void RegisterMdfWindowResources();

// A page of the sheet: binds its controls to part 4300.
class CMdfPage : public CudNonRecPage {
    DECLARE_DYNAMIC(CMdfPage)
public:
    explicit CMdfPage(UINT dialogId);
    BOOL ConnectDB(const CDbParentArray& parents) override;
    void DoDataExchange(CDataExchange* dx) override;
};

class CMdfBasicPage : public CMdfPage {
    DECLARE_DYNAMIC(CMdfBasicPage)
public:
    CMdfBasicPage() : CMdfPage(IDD_MDF_BASIC) {}

protected:
    DECLARE_MESSAGE_MAP()
    void OnResetDefaults();
};

class CMdfHssOperTypePage : public CMdfPage {
    DECLARE_DYNAMIC(CMdfHssOperTypePage)
public:
    CMdfHssOperTypePage() : CMdfPage(IDD_MDF_HSS) {}
};

// The sheet, a child of its view: (window id, title string, view, flag).
class CMdfPSheet : public CudNonRecPSheet {
    DECLARE_DYNAMIC(CMdfPSheet)
public:
    CMdfPSheet(UINT windowId, UINT titleId, CWnd* parent, int flag);
    void PostNcDestroy() override;
};

class CMdfNRecView : public CudNonRecVw {
    DECLARE_DYNCREATE(CMdfNRecView)
public:
    void OnInitialUpdate() override;
    void OnDraw(CDC*) override {}
    CMdfPSheet* GetSheet() const { return static_cast<CMdfPSheet*>(m_pChildWnd); }
};
