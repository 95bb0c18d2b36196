// The conventional button view and its sheet: the portable pages or the
// mobile pages the radio has.
#include "buttons/cnvbtn_windows.h"

#include "buttons/btn_lists.h"
#include "identity/model_caps.h"

// Creates the button sheet as the child of its view and fills it with pages chosen from the
// current model. All pages share part CNVBTN_OBJ. The sheet lives on the heap and deletes itself
// when its window is destroyed.
IMPLEMENT_DYNCREATE(CCnvBtnNRecView, CudNonRecVw)
IMPLEMENT_DYNAMIC(CCnvBtnPSheet, CudNonRecPSheet)

namespace {
constexpr Am_Slot_Key kPart = CNVBTN_OBJ;
} // namespace

void CCnvBtnNRecView::OnInitialUpdate()
{
    m_pChildWnd = new CCnvBtnPSheet(ID_FUNC_CNVBTN, IDS_CNVBTN_CAPTION, this, 0);
    CudNonRecVw::OnInitialUpdate();
}

CCnvBtnPSheet::CCnvBtnPSheet(UINT windowId, UINT captionId, CWnd* parent, int flag)
    : CudNonRecPSheet(windowId, captionId, parent, flag)
{
    if (CurrentModelCaps().portable) {
        AddPage(new CCnvBtnTopPage(IDD_CNVBTN_TOP, kPart));
        AddPage(new CCnvBtnSidePage(IDD_CNVBTN_SIDE, kPart));
        AddPage(new CCnvBtnFrontPage(IDD_CNVBTN_FRONT, kPart));
    } else {
        // A mobile radio gets two to four pages: P and microphone always, MK only without a
        // display, F only on the Main ergotype.
        if (!ModelHasDisplay())
            AddPage(new CMobileCnvBtnMKPage(IDD_MOBCNVBTN_MK, kPart));
        AddPage(new CMobileCnvBtnPPage(IDD_MOBCNVBTN_P, kPart));
        AddPage(new CMobileCnvBtnMICPage(IDD_MOBCNVBTN_MIC, kPart));
        if (ModelIsMainErgo())
            AddPage(new CMobileCnvBtnFcnPage(IDD_MOBCNVBTN_F, kPart));
    }
    // Comes after the AddPage calls, so the window is created with its full set of pages.
    Create(parent, WS_CHILD | WS_VISIBLE | WS_THICKFRAME, 0);
}

void CCnvBtnPSheet::PostNcDestroy()
{
    CUiPSheet::PostNcDestroy();
    DeletePages();
    // Must stay last, as no member may be touched afterwards. It also requires the sheet to be
    // allocated with new, as OnInitialUpdate does.
    delete this;
}
