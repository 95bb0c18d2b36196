// The record view of the zones: it holds the zone sheet.
#include "conventional/perasgnmt_db.h"
#include "conventional/perasgnmt_windows.h"

IMPLEMENT_DYNCREATE(CPerAsgnmtSRecVw, CudSingleRecVw)

void CPerAsgnmtSRecVw::OnInitialUpdate()
{
    m_pChildWnd = new CPerAsgnmtPSheet(ID_FUNC_PER_ASGNMT, IDS_PER_ASGNMT_CAPTION, PERASGNMT_ZONE_RECSET, this);
    CudSingleRecVw::OnInitialUpdate();
}
