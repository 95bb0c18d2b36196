// The radio-information window (window and command 33885): a sheet of three
// pages, four on mobile models, inside an MDI view; every control is an edit
// bound to one field of the radio-information part 6301.
//
// Its dialog templates and texts are registered by
// RegisterRadInfoWindowResources (start-up); its window representation by
// RegisterRadInfoWinReps, the first registration of the document's windows.
#pragma once

#include "platform/ud/ud_pages.h"
#include "platform/ud/ud_views.h"

class CUiDoc;

constexpr UINT ID_FUNC_RADINFO = 33885;    // window and command id
constexpr UINT IDD_RADINFO_GEN = 2260;     // "Общ."
constexpr UINT IDD_RADINFO_TRACK = 2284;   // "Учетная информация"
constexpr UINT IDD_RADINFO_BAND = 2262;    // "Диапазон частот"
constexpr UINT IDD_RADINFO_TXPOWER = 9018; // "Мощность передачи" (mobile models)

// One control of a page and the field of 6301 it shows.
struct RadInfoControl {
    UINT ctrlId;
    Am_Slot_Key fieldKey;
    UINT nameId; // the field's name string
};
// The controls of a page in binding order (empty for an unknown page).
const std::vector<RadInfoControl>& GetRadInfoPageControls(UINT dialogId);

void RegisterRadInfoWindowResources();
void RegisterRadInfoWinReps(CUiDoc& doc);

// A page of the sheet: binds its edits to part 6301.
class CRadInfoPage : public CudNonRecPage {
    DECLARE_DYNAMIC(CRadInfoPage)
public:
    explicit CRadInfoPage(UINT dialogId);
    BOOL ConnectDB(const CDbParentArray& parents) override;
    void DoDataExchange(CDataExchange* dx) override;
};

class CRadInfoGenPage : public CRadInfoPage {
    DECLARE_DYNAMIC(CRadInfoGenPage)
public:
    CRadInfoGenPage() : CRadInfoPage(IDD_RADINFO_GEN) {}
};

class CRadInfoTrackPage : public CRadInfoPage {
    DECLARE_DYNAMIC(CRadInfoTrackPage)
public:
    CRadInfoTrackPage() : CRadInfoPage(IDD_RADINFO_TRACK) {}
};

class CRadInfoBandPage : public CRadInfoPage {
    DECLARE_DYNAMIC(CRadInfoBandPage)
public:
    CRadInfoBandPage() : CRadInfoPage(IDD_RADINFO_BAND) {}
};

class CRadInfoTxPowerPage : public CRadInfoPage {
    DECLARE_DYNAMIC(CRadInfoTxPowerPage)
public:
    CRadInfoTxPowerPage() : CRadInfoPage(IDD_RADINFO_TXPOWER) {}
};

// The sheet, a child of its view: (window id, caption string, view, flag).
class CRadInfoPSheet : public CudNonRecPSheet {
    DECLARE_DYNAMIC(CRadInfoPSheet)
public:
    CRadInfoPSheet(UINT windowId, UINT captionId, CWnd* parent, int flag);
    void PostNcDestroy() override;
};

class CRadInfoNRecView : public CudNonRecVw {
    DECLARE_DYNCREATE(CRadInfoNRecView)
public:
    void OnInitialUpdate() override;
    void OnDraw(CDC*) override {}
    CRadInfoPSheet* GetSheet() const { return static_cast<CRadInfoPSheet*>(m_pChildWnd); }
};
