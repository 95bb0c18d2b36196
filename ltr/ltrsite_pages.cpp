// The site page of the JX site window: the site-wide settings.
#include "ltr/ltrsite.h"
#include "ltr/ltrsite_windows.h"

#include "platform/ui/ui_mask.h"

// Binds the controls of the site page to the fields of one site record, following the table from
// GetLtrSiteSystemControls, so a new bound control needs an entry there as well as in the dialog
// template.
IMPLEMENT_DYNAMIC(CLTRSiteSystemPage, CudRecPage)

CLTRSiteSystemPage::CLTRSiteSystemPage() : CudRecPage(IDD_LTRSITE_SYSTEM) {}

void CLTRSiteSystemPage::DoDataExchange(CDataExchange* dx) { CudRecPage::DoDataExchange(dx); }

BOOL CLTRSiteSystemPage::OnInitDialog()
{
    const BOOL result = CudRecPage::OnInitDialog();
    // The intermediate channel is not offered.
    if (CWnd* intermediate = GetDlgItem(IDC_LTRSITE_INTERMEDIATE))
        intermediate->ShowWindow(SW_HIDE);
    return result;
}

BOOL CLTRSiteSystemPage::ConnectDB(int recNum, const CDbParentArray& parents)
{
    // One access to the record serves all the controls; the field key tells them apart.
    const CDbObjAccessPtr access = GetRecordAccess(LTRSITE_RECSET, recNum, parents);
    for (const UdFieldControl& c : GetLtrSiteSystemControls()) {
        ConnectCtrl(static_cast<int>(c.ctrlId), c.fieldKey, access, nullptr,
                    c.rangeEdit ? WM_XCHG_CONNECT_RANGE : WM_XCHG_CONNECT);
        // Only a range edit gets the digit mask, and only if the control is found as a CUiEdit.
        if (c.rangeEdit)
            if (CUiEdit* edit = CUiEdit::FromDlgItem(this, static_cast<int>(c.ctrlId)))
                edit->SetMask(new CUiMaskNum);
    }
    return TRUE;
}
