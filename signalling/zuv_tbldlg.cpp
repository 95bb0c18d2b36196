// The table the Zuv call and Zuv system windows share.
#include "signalling/zuv_tbldlg.h"

#include "platform/ui/ui_psheet.h"

IMPLEMENT_DYNAMIC(CZuvTblDlg, CudRecTblDlg)

BOOL CZuvTblDlg::OnInitDialog()
{
    CudRecTblDlg::OnInitDialog();
    return TRUE;
}

// The table answers the framework's help request with the topic of its
// window's name.
BEGIN_MESSAGE_MAP(CZuvTblDlg, CudRecTblDlg)
    ON_MESSAGE(WM_TAVIK_HELPREQUEST, OnShowHelpTopic)
END_MESSAGE_MAP()

LRESULT CZuvTblDlg::OnShowHelpTopic(WPARAM, LPARAM) { return uihelp::OnShowHelpTopic(GetNameId()); }

void CZuvTblDlg::PostNcDestroy()
{
    CudTblDlg::PostNcDestroy();
    delete this;
}
