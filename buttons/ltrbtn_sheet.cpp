// The JX button view and its sheet: the portable pages, or the JX pages of a
// mobile radio (the F keys only on the Main ergotype).
#include "buttons/ltrbtn_windows.h"

#include "buttons/btn_lists.h"
#include "identity/model_caps.h"

IMPLEMENT_DYNCREATE(CLtrBtnNRecView, CudNonRecVw)
IMPLEMENT_DYNAMIC(CLtrBtnPSheet, CudNonRecPSheet)

void CLtrBtnNRecView::OnInitialUpdate()
{
    m_pChildWnd = new CLtrBtnPSheet(ID_FUNC_LTRBTN, IDS_LTRBTN_CAPTION, this, 0);
    CudNonRecVw::OnInitialUpdate();
}

CLtrBtnPSheet::CLtrBtnPSheet(UINT windowId, UINT captionId, CWnd* parent, int flag)
    : CudNonRecPSheet(windowId, captionId, parent, flag)
{
    constexpr Am_Slot_Key kPart = LTRBTN_OBJ;
    if (CurrentModelCaps().portable) {
        AddPage(new CLtrBtnTopPage(IDD_LTRBTN_TOP, kPart));
        AddPage(new CLtrBtnSidePage(IDD_LTRBTN_SIDE, kPart));
        AddPage(new CLtrBtnFrontPage(IDD_LTRBTN_FRONT, kPart));
    } else {
        AddPage(new CMobileLtrBtnPPage(IDD_MOBLTRBTN_P, kPart));
        AddPage(new CMobileLtrBtnMicPage(IDD_MOBLTRBTN_MIC, kPart));
        if (ModelIsMainErgo())
            AddPage(new CMobileLtrBtnFcnPage(IDD_MOBLTRBTN_F, kPart));
    }
    Create(parent, WS_CHILD | WS_VISIBLE | WS_THICKFRAME, 0);
}

void CLtrBtnPSheet::PostNcDestroy()
{
    CUiPSheet::PostNcDestroy();
    DeletePages();
    delete this;
}
