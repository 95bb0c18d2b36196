// The sheets of the JX site and universal-ID windows.
#include "ltr/ltrsite_windows.h"

// Assembles the two sheets from their pages and ties their lifetime to their windows: each is made
// with new and deletes itself once its window is gone.
IMPLEMENT_DYNAMIC(CLTRSitePSheet, CudRecPSheet)
IMPLEMENT_DYNAMIC(CLTRUnivIDPSheet, CudRecPSheet)

namespace {
constexpr DWORD kSheetStyle = WS_CHILD | WS_VISIBLE | WS_THICKFRAME;
}

CLTRSitePSheet::CLTRSitePSheet(UINT windowId, UINT captionId, Am_Slot_Key partKey, CWnd* parent, int flag1,
                               int flag2)
    : CudRecPSheet(windowId, captionId, partKey, parent, flag1, flag2)
{
    // The pages are added before Create, and their order here is the order of the tabs.
    AddPage(new CLTRSiteSystemPage);
    AddPage(new CLTRSiteRptrTblPage);
    AddPage(new CLTRSiteAdvTblPage);
    Create(parent, kSheetStyle, 0);
}

void CLTRSitePSheet::PostNcDestroy()
{
    // The base finishes first, then the pages go; delete this must stay last, as no member may be
    // touched after it.
    CUiPSheet::PostNcDestroy();
    DeletePages();
    delete this;
}

CLTRUnivIDPSheet::CLTRUnivIDPSheet(UINT windowId, UINT captionId, Am_Slot_Key partKey, CWnd* parent, int flag1,
                                   int flag2)
    : CudRecPSheet(windowId, captionId, partKey, parent, flag1, flag2)
{
    AddPage(new CLTRUnivIDListTblPage);
    AddPage(new CLTRUnivIDListOptTblPage);
    Create(parent, kSheetStyle, 0);
}

void CLTRUnivIDPSheet::PostNcDestroy()
{
    CUiPSheet::PostNcDestroy();
    DeletePages();
    delete this;
}
