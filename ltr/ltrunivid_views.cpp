// The universal-ID list view: one list at a time in its sheet.
#include "ltr/ltrsite_windows.h"
#include "ltr/ltrunivid.h"

IMPLEMENT_DYNCREATE(CLTRUnivIDSRecVw, CudSingleRecVw)

void CLTRUnivIDSRecVw::OnInitialUpdate()
{
    m_pChildWnd = new CLTRUnivIDPSheet(ID_FUNC_LTRUNIVID, IDS_LTRUNIVID_CAPTION, LTRUNIVID_RECSET, this, 1, 0);
    CudSingleRecVw::OnInitialUpdate();
}
