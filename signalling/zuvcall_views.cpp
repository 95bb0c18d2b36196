// The Zuv call views: the single-record view with its sheet, the table
// view with its table dialog.
#include "signalling/zuvcall_db.h"
#include "signalling/zuvcall_windows.h"

#include "platform/ui/ui_frames.h"
#include "platform/ui/ui_psheet.h"
#include "platform/ui/ui_winrep.h"

IMPLEMENT_DYNAMIC(CZuvCallTblDlg, CZuvTblDlg)

CZuvCallTblDlg::CZuvCallTblDlg(UINT windowId, UINT nameId, Am_Slot_Key partKey, CWnd* parent)
    : CZuvColumnsTblDlg(windowId, nameId, partKey, parent, GetZuvCallColumns())
{
    Create(UI_TBL_TEMPLATE_ID, parent);
}

IMPLEMENT_UD_VIEW_PAIR(CZuvCallRecView, CZuvCallTblView, ID_FUNC_ZUVCALL,
                       new CZuvCallPSheet(ID_FUNC_ZUVCALL, IDS_ZUVCALL, ZUVCALL_RECSET, this, 1, 0),
                       new CZuvCallTblDlg(ID_FUNC_ZUVCALL, IDS_ZUVCALL, ZUVCALL_RECSET, this))
