// The signalling-configuration view: the MDI view that holds the sheet.
#include "signalling/sigcfg_db.h"
#include "signalling/sigcfg_windows.h"

IMPLEMENT_DYNCREATE(CSigCfgNRecView, CudNonRecVw)

void CSigCfgNRecView::OnInitialUpdate()
{
    m_pChildWnd = new CSigCfgPSheet(ID_FUNC_SIGCFG, IDS_SIGCFG, this, 0);
    CudNonRecVw::OnInitialUpdate();
}
