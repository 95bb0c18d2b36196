// The DTMF windows: pages, sheet, record dialog, table dialogs and views of
// the systems (36007) and the calls (33884).
#include "tones/dtmf.h"
#include "tones/dtmf_windows.h"

#include "platform/ui/ui_mask.h"

// Builds the windows for editing DTMF systems and calls. A system is shown on a sheet of three
// pages, a call in a single record dialog, and both also have a table dialog. The view pairs at
// the end of each section create these windows with the view as parent. The sheet and the record
// dialog create their window in the constructor and delete themselves once it is gone.
IMPLEMENT_DYNAMIC(CDtmfSysBasicPage, CTonesRecPage)
IMPLEMENT_DYNAMIC(CDtmfSysCallPage, CTonesRecPage)
IMPLEMENT_DYNAMIC(CDtmfSysAdvPage, CTonesRecPage)
IMPLEMENT_DYNAMIC(CDtmfSysPSheet, CudRecPSheet)
IMPLEMENT_DYNAMIC(CDtmfSysTblDlg, CTonesTblDlg)
IMPLEMENT_DYNAMIC(CDtmfCallRecDlg, CXchgRecDlg)
IMPLEMENT_DYNAMIC(CDtmfCallTblDlg, CTonesTblDlg)

// ---- Systems

CDtmfSysBasicPage::CDtmfSysBasicPage() : CTonesRecPage(IDD_DTMFSYS_BASIC, DTMFSYS_RECSET) {}
CDtmfSysCallPage::CDtmfSysCallPage() : CTonesRecPage(IDD_DTMFSYS_CALL, DTMFSYS_RECSET) {}
CDtmfSysAdvPage::CDtmfSysAdvPage() : CTonesRecPage(IDD_DTMFSYS_ADV, DTMFSYS_RECSET) {}

CDtmfSysPSheet::CDtmfSysPSheet(UINT windowId, UINT captionId, Am_Slot_Key partKey, CWnd* parent, int flag1, int flag2)
    : CudRecPSheet(windowId, captionId, partKey, parent, flag1, flag2)
{
    // The order of these calls is the order of the tabs; the pages are in place before the sheet's
    // window is created.
    AddPage(new CDtmfSysBasicPage);
    AddPage(new CDtmfSysCallPage);
    AddPage(new CDtmfSysAdvPage);
    Create(parent, WS_CHILD | WS_VISIBLE | WS_THICKFRAME, 0);
}

// The sheet frees itself here, so it must come from new, as in the view pair below, and no member
// may be touched after the last line.
void CDtmfSysPSheet::PostNcDestroy()
{
    CUiPSheet::PostNcDestroy();
    DeletePages();
    delete this;
}

CDtmfSysTblDlg::CDtmfSysTblDlg(CWnd* parent)
    : CTonesTblDlg(ID_FUNC_DTMFSYS, IDS_DTMFSYS_2, DTMFSYS_RECSET, GetDtmfSysColumns(), parent)
{
}

IMPLEMENT_UD_VIEW_PAIR(CDtmfSysSRecVw, CDtmfSysTblVw, ID_FUNC_DTMFSYS,
                       new CDtmfSysPSheet(ID_FUNC_DTMFSYS, IDS_DTMFSYS_2, DTMFSYS_RECSET, this, 1, 0),
                       new CDtmfSysTblDlg(this))

// ---- Calls

CDtmfCallRecDlg::CDtmfCallRecDlg(CWnd* parent)
    : CXchgRecDlg(ID_FUNC_DTMFCALL, IDD_DTMFCALL_REC, IDS_DTMFCALL, DTMFCALL_RECSET, 1, parent)
{
    Create(IDD_DTMFCALL_REC, parent);
}

void CDtmfCallRecDlg::DoDataExchange(CDataExchange* dx) { CXchgRecDlg::DoDataExchange(dx); }

BOOL CDtmfCallRecDlg::OnInitDialog()
{
    CXchgRecDlg::OnInitDialog();
    return TRUE;
}

// As with the system sheet, the object ends with its window: allocate it with new and do not
// delete it elsewhere.
void CDtmfCallRecDlg::PostNcDestroy()
{
    CXchgDlg::PostNcDestroy();
    delete this;
}

// Ties each control in the dialog's table to its field in the record. A control that cannot be
// connected is passed over and gets no input mask, yet the result is still TRUE.
BOOL CDtmfCallRecDlg::ConnectDB(int recNum, const CDbParentArray& parents)
{
    const CDbObjAccessPtr access = GetRecordAccess(DTMFCALL_RECSET, recNum, parents);
    for (const TonesControl& c : GetTonesPageControls(IDD_DTMFCALL_REC)) {
        if (!ConnectCtrl(static_cast<int>(c.ctrlId), c.fieldKey, access, c.format))
            continue;
        CUiEdit::SetDlgItemMask(this, static_cast<int>(c.ctrlId), MakeTonesMask(c.mask));
    }
    return TRUE;
}

CDtmfCallTblDlg::CDtmfCallTblDlg(CWnd* parent)
    : CTonesTblDlg(ID_FUNC_DTMFCALL, IDS_DTMFCALL, DTMFCALL_RECSET, GetDtmfCallColumns(), parent,
                   HID_BASE_RESOURCE + IDS_DTMFCALL)
{
}

IMPLEMENT_UD_VIEW_PAIR(CDtmfCallRecVw, CDtmfCallTblVw, ID_FUNC_DTMFCALL, new CDtmfCallRecDlg(this),
                       new CDtmfCallTblDlg(this))
