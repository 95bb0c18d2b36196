// The Pilvan windows: record pages, sheets, table dialogs and views of the
// systems (34005) and the calls (33889).
#include "tones/pilvan.h"
#include "tones/pilvan_windows.h"


// Builds the windows for the two record sets, systems first and calls second. The page and table
// dialog constructors only hand ids, a record set key and a column table to their bases, while the
// sheets collect the pages and create their own window. Each view pair ties a record view to a new
// sheet and a table view to a new table dialog, with the view as parent. A sheet deletes itself
// when its window goes, so it must be made with new.
IMPLEMENT_DYNAMIC(CPILVANSysBasicPage, CTonesRecPage)
IMPLEMENT_DYNAMIC(CPILVANSysCallPage, CTonesRecPage)
IMPLEMENT_DYNAMIC(CPILVANSysTonesPage, CTonesRecPage)
IMPLEMENT_DYNAMIC(CPILVANSysPSheet, CudRecPSheet)
IMPLEMENT_DYNAMIC(CPILVANSysTblDlg, CTonesTblDlg)
IMPLEMENT_DYNAMIC(CPilvanCallBasicPage, CTonesRecPage)
IMPLEMENT_DYNAMIC(CPilvanCallFormatPage, CTonesRecPage)
IMPLEMENT_DYNAMIC(CPilvanCallPSheet, CudRecPSheet)
IMPLEMENT_DYNAMIC(CPilvanCallTblDlg, CTonesTblDlg)

// ---- Systems

CPILVANSysBasicPage::CPILVANSysBasicPage() : CTonesRecPage(IDD_PILVANSYS_BASIC, PILVANSYS_RECSET) {}
CPILVANSysCallPage::CPILVANSysCallPage() : CTonesRecPage(IDD_PILVANSYS_CALL, PILVANSYS_RECSET) {}
CPILVANSysTonesPage::CPILVANSysTonesPage() : CTonesRecPage(IDD_PILVANSYS_TONES, PILVANSYS_RECSET) {}

CPILVANSysPSheet::CPILVANSysPSheet(UINT windowId, UINT captionId, Am_Slot_Key partKey, CWnd* parent, int flag1,
                                   int flag2)
    : CudRecPSheet(windowId, captionId, partKey, parent, flag1, flag2)
{
    // The order of these calls is the tab order. All pages have to be added before Create, which
    // builds the window from the pages it already has.
    AddPage(new CPILVANSysBasicPage);
    AddPage(new CPILVANSysCallPage);
    AddPage(new CPILVANSysTonesPage);
    // WS_CHILD puts the sheet inside the parent view rather than in a popup of its own.
    Create(parent, WS_CHILD | WS_VISIBLE | WS_THICKFRAME, 0);
}

void CPILVANSysPSheet::PostNcDestroy()
{
    // The base handler runs while the object is still whole. The pages came from new in the
    // constructor and go next; delete this must stay last, as nothing may touch a member after it.
    CUiPSheet::PostNcDestroy();
    DeletePages();
    delete this;
}

CPILVANSysTblDlg::CPILVANSysTblDlg(CWnd* parent)
    : CTonesTblDlg(ID_FUNC_PILVANSYS, IDS_PILVANSYS, PILVANSYS_RECSET, GetPilvanSysColumns(), parent,
                   HID_BASE_RESOURCE + IDS_PILVANSYS)
{
}

IMPLEMENT_UD_VIEW_PAIR(CPILVANSysSRecVw, CPILVANSysTblView, ID_FUNC_PILVANSYS,
                       new CPILVANSysPSheet(ID_FUNC_PILVANSYS, IDS_PILVANSYS, PILVANSYS_RECSET, this, 1, 0),
                       new CPILVANSysTblDlg(this))

// ---- Calls

CPilvanCallBasicPage::CPilvanCallBasicPage() : CTonesRecPage(IDD_PILVANCALL_BASIC, PILVANCALL_RECSET) {}
CPilvanCallFormatPage::CPilvanCallFormatPage() : CTonesRecPage(IDD_PILVANCALL_FORMAT, PILVANCALL_RECSET) {}

CPilvanCallPSheet::CPilvanCallPSheet(UINT windowId, UINT captionId, Am_Slot_Key partKey, CWnd* parent, int flag1,
                                     int flag2)
    : CudRecPSheet(windowId, captionId, partKey, parent, flag1, flag2)
{
    // Same rule as for the systems sheet: pages first, Create last.
    AddPage(new CPilvanCallBasicPage);
    AddPage(new CPilvanCallFormatPage);
    Create(parent, WS_CHILD | WS_VISIBLE | WS_THICKFRAME, 0);
}

void CPilvanCallPSheet::PostNcDestroy()
{
    CUiPSheet::PostNcDestroy();
    DeletePages();
    delete this;
}

CPilvanCallTblDlg::CPilvanCallTblDlg(CWnd* parent)
    : CTonesTblDlg(ID_FUNC_PILVANCALL, IDS_PILVANCALL, PILVANCALL_RECSET, GetPilvanCallColumns(), parent,
                   HID_BASE_RESOURCE + IDS_PILVANCALL)
{
}

IMPLEMENT_UD_VIEW_PAIR(CPilvanCallRecView, CPilvanCallTblView, ID_FUNC_PILVANCALL,
                       new CPilvanCallPSheet(ID_FUNC_PILVANCALL, IDS_PILVANCALL, PILVANCALL_RECSET, this, 1, 0),
                       new CPilvanCallTblDlg(this))
