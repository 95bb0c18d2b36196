// The one-touch view and its table: type, number and text of each call.
#include "buttons/onetouch_windows.h"

#include "platform/ui/ui_winrep.h"

// Shows the one-touch calls as a table inside a view. The view creates the table dialog as its
// child before the base class initialises, and the dialog then binds its columns to the fields of
// a call row by row.
IMPLEMENT_DYNCREATE(COneTouchTblView, CudNonRecVw)
IMPLEMENT_DYNAMIC(COneTouchTblDlg, CudNonRecTblDlg)

void COneTouchTblView::OnInitialUpdate()
{
    m_pChildWnd = new COneTouchTblDlg(ID_FUNC_ONETOUCH, IDS_ONETOUCH, ONETOUCH_RECSET, this);
    CudNonRecVw::OnInitialUpdate();
}

BEGIN_MESSAGE_MAP(COneTouchTblDlg, CudNonRecTblDlg)
    ON_MESSAGE(WM_TAVIK_HELPREQUEST, OnShowTableHelp)
END_MESSAGE_MAP()

COneTouchTblDlg::COneTouchTblDlg(UINT windowId, UINT titleId, Am_Slot_Key setKey, CWnd* parent)
    : CudNonRecTblDlg(windowId, titleId, setKey, parent)
{
    // The window is created during construction, so the view needs no separate Create call.
    Create(UI_TBL_TEMPLATE_ID, parent);
}

void COneTouchTblDlg::DoDataExchange(CDataExchange* dx) { CudNonRecTblDlg::DoDataExchange(dx); }

BOOL COneTouchTblDlg::OnInitDialog()
{
    CudNonRecTblDlg::OnInitDialog();
    return 1;
}

BOOL COneTouchTblDlg::ConnectDB(int row, const CDbParentArray& parents)
{
    PrepareColumnTable();
    const CDbObjAccessPtr access = GetRowAccess(ONETOUCH_RECSET, row, parents);
    ConnectColumn(1, row, ONETOUCH_TYPE, access);
    ConnectColumn(2, row, ONETOUCH_NUMBER, access);
    ConnectColumn(3, row, ONETOUCH_TEXT, access);
    return TRUE;
}

// The dialog deletes itself once its window is gone; it must therefore be allocated with new, and
// no member may be used after the delete.
void COneTouchTblDlg::PostNcDestroy()
{
    CudTblDlg::PostNcDestroy();
    delete this;
}

LRESULT COneTouchTblDlg::OnShowTableHelp(WPARAM, LPARAM)
{
    WinHelp(kOneTouchHelpContext, HELP_CONTEXT);
    return 1;
}
