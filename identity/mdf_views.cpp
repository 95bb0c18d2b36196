// The model-properties view: the MDI view that holds the sheet.
#include "identity/mdf_db.h"
#include "identity/mdf_windows.h"

IMPLEMENT_DYNCREATE(CMdfNRecView, CudNonRecVw)

void CMdfNRecView::OnInitialUpdate()
{
    m_pChildWnd = new CMdfPSheet(ID_FUNC_MDF, IDS_MDF_BLOCK, this, 0);
    CudNonRecVw::OnInitialUpdate();
}
