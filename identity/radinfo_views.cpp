// The radio-information view: the MDI view that holds the sheet.
#include "identity/radinfo_db.h"
#include "identity/radinfo_windows.h"

IMPLEMENT_DYNCREATE(CRadInfoNRecView, CudNonRecVw)

void CRadInfoNRecView::OnInitialUpdate()
{
    m_pChildWnd = new CRadInfoPSheet(ID_FUNC_RADINFO, IDS_RADINFO_BLOCK, this, 0);
    CudNonRecVw::OnInitialUpdate();
}
