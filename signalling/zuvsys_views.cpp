// The Zuv system views: the single-record view with its sheet, the table
// view with its table dialog.
#include "signalling/zuvsys_db.h"
#include "signalling/zuvsys_windows.h"

#include "platform/ui/ui_frames.h"
#include "platform/ui/ui_psheet.h"
#include "platform/ui/ui_winrep.h"

IMPLEMENT_DYNAMIC(CZuvSysTblDlg, CZuvTblDlg)

CZuvSysTblDlg::CZuvSysTblDlg(UINT windowId, UINT nameId, Am_Slot_Key partKey, CWnd* parent)
    : CZuvColumnsTblDlg(windowId, nameId, partKey, parent, GetZuvSysColumns())
{
    Create(UI_TBL_TEMPLATE_ID, parent);
}

IMPLEMENT_UD_VIEW_PAIR(CZuvSysRecView, CZuvSysTblView, ID_FUNC_ZUVSYS,
                       new CZuvSysPSheet(ID_FUNC_ZUVSYS, IDS_ZUVSYS, ZUVSYS_RECSET, this, 1, 0),
                       new CZuvSysTblDlg(ID_FUNC_ZUVSYS, IDS_ZUVSYS, ZUVSYS_RECSET, this))
