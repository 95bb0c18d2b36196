// The scan-list sheet: the four pages of one scan list.
#include "conventional/scan_windows.h"

IMPLEMENT_DYNAMIC(CScanPSheet, CudRecPSheet)

CScanPSheet::CScanPSheet(UINT windowId, UINT captionId, Am_Slot_Key partKey, CWnd* parent, int flag1, int flag2)
    : CudRecPSheet(windowId, captionId, partKey, parent, flag1, flag2)
{
    AddPage(new CScanGenPage);
    AddPage(new CScanTxCfgPage);
    AddPage(new CScanAdvPage);
    AddPage(new CScanMemTblPage);
    Create(parent, WS_CHILD | WS_VISIBLE | WS_THICKFRAME, 0);
}
