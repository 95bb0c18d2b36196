// The JX personality sheet: the pages of one personality.
#include "ltr/ltrper_windows.h"

#include "identity/model_caps.h"

// Assembles the personality sheet: the constructor adds the pages in display order and creates the
// window only after the last one is in place.
IMPLEMENT_DYNAMIC(CLTRPerPSheet, CudRecPSheet)

CLTRPerPSheet::CLTRPerPSheet(UINT windowId, UINT captionId, Am_Slot_Key partKey, CWnd* parent, int flag1, int flag2)
    : CudRecPSheet(windowId, captionId, partKey, parent, flag1, flag2)
{
    AddPage(new CLTRPerSiteAccessPage);
    AddPage(new CLTRPerGrpTblPage(IDD_LTRPER_GRP_ID));
    AddPage(new CLTRPerGrpTblPage(IDD_LTRPER_GRP_OPT));
    AddPage(new CLTRPerRecPage(IDD_LTRPER_UNIVID));
    AddPage(new CLTRPerRecPage(IDD_LTRPER_SIGNAL));
    AddPage(new CLTRPerRecPage(IDD_LTRPER_SCAN));
    AddPage(new CLTRPerRecPage(IDD_LTRPER_PHONE));
    // Must stay the same test as in RegisterLTRPerWinReps, so that the page and its representation
    // exist together.
    if (CurrentModelCaps().portable == 0)
        AddPage(new CLTRPerRecPage(IDD_LTRPER_DATA));
    Create(parent, 0x50040000, 0);
}
