// The zone sheet and its zone page: alias, zone type and JX personality.
#include "conventional/perasgnmt_db.h"
#include "conventional/perasgnmt_windows.h"

#include "common/edit_masks.h"
#include "platform/mfc/mfc_app.h"
#include "platform/ui/ui_mask.h"

// Shows one zone in a child sheet of two pages and ties the controls of the zone page to the
// fields of that zone's record. One table drives the binding: ConnectDB walks it and either
// connects each control to its field or disables it. The sheet's constructor makes both pages and
// then its own window, and PostNcDestroy ends the life of pages and sheet together.
IMPLEMENT_DYNAMIC(CPerAsgnmtZonePage, CudRecPage)
IMPLEMENT_DYNAMIC(CPerAsgnmtPSheet, CudRecPSheet)

const std::vector<PerAsgnmtControl>& GetPerAsgnmtZoneControls()
{
    // Row 5004 stands for the whole radio group; its second button, 5003, has no row, so ConnectDB
    // has to treat it separately.
    static const std::vector<PerAsgnmtControl> controls = {
        {5000, PERASGNMT_ZONE_ALIAS, false, true},
        {5004, PERASGNMT_ZONE_TYPE, true, false},
        {5151, PERASGNMT_ZONE_LTR_PER, false, false},
    };
    return controls;
}

// ---- Zone page -------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CPerAsgnmtZonePage, CudRecPage)
    ON_MESSAGE(WM_TAVIK_HELPREQUEST, OnShowZoneHelp)
END_MESSAGE_MAP()

CPerAsgnmtZonePage::CPerAsgnmtZonePage() : CudRecPage(IDD_PER_ASGNMT_ZONE) {}

void CPerAsgnmtZonePage::DoDataExchange(CDataExchange* dx) { CudRecPage::DoDataExchange(dx); }

BOOL CPerAsgnmtZonePage::ConnectDB(int recNum, const CDbParentArray& parents)
{
    const CDbObjAccessPtr access = GetRecordAccess(PERASGNMT_ZONE_RECSET, recNum, parents);
    for (const PerAsgnmtControl& c : GetPerAsgnmtZoneControls()) {
        if (!access) {
            // Without a path the controls would reach no zone.
            if (CWnd* control = GetDlgItem(static_cast<int>(c.ctrlId)))
                control->EnableWindow(FALSE);
            continue;
        }
        // The radio group goes with the range message, as the binding of a
        // group of buttons over one list.
        ConnectCtrl(static_cast<int>(c.ctrlId), c.fieldKey, access, nullptr,
                    c.radioGroup ? WM_XCHG_CONNECT_RANGE : WM_XCHG_CONNECT);
        if (c.aliasMask)
            if (CUiEdit* edit = CUiEdit::FromDlgItem(this, static_cast<int>(c.ctrlId)))
                edit->SetMask(new CMaskAscii16);
    }
    // The loop never reaches 5003, so without this step the second radio button would stay
    // clickable with no field behind it.
    if (!access)
        if (CWnd* other = GetDlgItem(5003))
            other->EnableWindow(FALSE);
    return TRUE;
}

LRESULT CPerAsgnmtZonePage::OnShowZoneHelp(WPARAM, LPARAM)
{
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(kPerAsgnmtZoneHelpTopic, HELP_CONTEXT);
    else
        ::WinHelp(nullptr, "", HELP_CONTEXT, kPerAsgnmtZoneHelpTopic);
    return 1;
}

// ---- Sheet -----------------------------------------------------------------------------------------

CPerAsgnmtPSheet::CPerAsgnmtPSheet(UINT windowId, UINT captionId, Am_Slot_Key partKey, CWnd* parent)
    : CudRecPSheet(windowId, captionId, partKey, parent)
{
    // Both pages are heap objects and are added before Create, so that they are in place when the
    // window is made.
    AddPage(new CPerAsgnmtZonePage);
    AddPage(new CPerAsgnmtChanTblPage(IDD_PER_ASGNMT_CHANNELS));
    Create(parent, WS_CHILD | WS_VISIBLE | WS_THICKFRAME, 0);
}

void CPerAsgnmtPSheet::PostNcDestroy()
{
    // MFC calls this last in a window's destruction. The sheet must therefore come from new, and
    // nothing may touch a member after the final delete.
    CUiPSheet::PostNcDestroy();
    DeletePages();
    delete this;
}
