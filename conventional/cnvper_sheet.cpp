// The conventional-personality sheet: the pages of one personality, the
// data-revert page on mobiles only.
#include "conventional/cnvper_windows.h"

#include "identity/model_caps.h"

// Chooses the pages for the current model, creates them and opens the sheet as a child window of
// its view. The constructor feeds each id from GetCnvPerSheetPages through MakePage, so the two
// must know the same ids.
IMPLEMENT_DYNAMIC(CCnvPerPSheet, CudRecPSheet)

std::vector<UINT> GetCnvPerSheetPages()
{
    std::vector<UINT> pages = {IDD_CNVPER_BASIC, IDD_CNVPER_OPTIONS, IDD_CNVPER_SIGNAL,
                               IDD_CNVPER_SCAN,  IDD_CNVPER_PHONE,   IDD_CNVPER_ADV};
    if (CurrentModelCaps().portable == 0)
        pages.push_back(IDD_CNVPER_DATARVT);
    return pages;
}

namespace {

CPropertyPage* MakePage(UINT dialogId)
{
    switch (dialogId) {
    case IDD_CNVPER_BASIC: return new CCnvPerBasicPage;
    case IDD_CNVPER_OPTIONS: return new CCnvPerOptionsPage;
    case IDD_CNVPER_SIGNAL: return new CCnvPerSignalPage;
    case IDD_CNVPER_SCAN: return new CCnvPerScanPage;
    case IDD_CNVPER_PHONE: return new CCnvPerPhonePage;
    case IDD_CNVPER_ADV: return new CCnvPerAdvPage;
    case IDD_CNVPER_DATARVT: return new CCnvPerDataRvtPage;
    // A new id in GetCnvPerSheetPages needs its own case, or AddPage is handed a null page.
    default: return nullptr;
    }
}

} // namespace

CCnvPerPSheet::CCnvPerPSheet(UINT windowId, UINT captionId, Am_Slot_Key partKey, CWnd* parent, int flag1, int flag2)
    : CudRecPSheet(windowId, captionId, partKey, parent, flag1, flag2)
{
    // The pages go in before Create, which builds the tabs from them.
    for (UINT dialogId : GetCnvPerSheetPages())
        AddPage(MakePage(dialogId));
    Create(parent, WS_CHILD | WS_VISIBLE | WS_THICKFRAME, 0);
}

void CCnvPerPSheet::PostNcDestroy()
{
    CUiPSheet::PostNcDestroy();
    DeletePages();
    // The sheet frees itself, so it must come from new, and nothing may touch it after this line.
    delete this;
}
