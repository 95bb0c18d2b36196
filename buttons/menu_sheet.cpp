// The menu view and its sheet: always the same six pages.
#include "buttons/menu_windows.h"

// The view creates the sheet on its initial update; the sheet adds its pages, creates its own
// window as a child of the view, and deletes itself once that window is gone.
IMPLEMENT_DYNCREATE(CMenuNRecView, CudNonRecVw)
IMPLEMENT_DYNAMIC(CMenuPSheet, CudNonRecPSheet)

void CMenuNRecView::OnInitialUpdate()
{
    m_pChildWnd = new CMenuPSheet(ID_FUNC_MENU, IDS_MENU, this, 0);
    CudNonRecVw::OnInitialUpdate();
}

CMenuPSheet::CMenuPSheet(UINT windowId, UINT captionId, CWnd* parent, int flag)
    : CudNonRecPSheet(windowId, captionId, parent, flag)
{
    AddPage(new CMenuTlmoPage(IDD_MENU_TOP, MENU_OBJ));
    AddPage(new CMenuAudioPage(IDD_MENU_AUDIO, MENU_OBJ));
    AddPage(new CMenuPgmLstsPage(IDD_MENU_PGM_LISTS, MENU_OBJ));
    AddPage(new CMenuRadCallPage(IDD_MENU_RADIO_CALL, MENU_OBJ));
    AddPage(new CMenuUtilityPage(IDD_MENU_UTILITY, MENU_OBJ));
    AddPage(new CMenuVoicePage(IDD_MENU_VOICE, MENU_OBJ));
    // Comes after the AddPage calls, so the window is created with all pages present.
    Create(parent, WS_CHILD | WS_VISIBLE | WS_THICKFRAME, 0);
}

void CMenuPSheet::PostNcDestroy()
{
    CUiPSheet::PostNcDestroy();
    DeletePages();
    // Requires a sheet allocated with new, and must stay last because no member may be touched
    // afterwards.
    delete this;
}
