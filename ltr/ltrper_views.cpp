// The JX personality views: the record view with its sheet, the table view
// with the read-only table of every personality, and the table itself.
#include "ltr/ltrper_db.h"
#include "ltr/ltrper_windows.h"

#include "common/doc_state.h"
#include "conventional/scan_windows.h"
#include "platform/mfc/mfc_app.h"
#include "platform/ui/ui_frames.h"

IMPLEMENT_DYNAMIC(CLTRPerTblDlg, CudRecTblDlg)

namespace {

// Whether the personalities have the field (the home data channel
// references exist on mobile radios only).
bool PersonalitiesHave(Am_Slot_Key key)
{
    const CDbRecSet set(DbPart(LTRPER_RECSET));
    return set.Valid() && set.GetPrototype().Get_Object(key).Valid();
}

} // namespace

// ---- Record and table views -------------------------------------------------------------------

IMPLEMENT_UD_VIEW_PAIR(CLTRPerSRecVw, CLTRPerTblVw, ID_FUNC_LTRPER,
                       new CLTRPerPSheet(ID_FUNC_LTRPER, IDS_LTRPER_CAPTION, LTRPER_RECSET, this, 1, 0),
                       new CLTRPerTblDlg(ID_FUNC_LTRPER, IDS_LTRPER_CAPTION, LTRPER_RECSET, this))

// ---- Table -----------------------------------------------------------------------------------------

CLTRPerTblDlg::CLTRPerTblDlg(UINT windowId, UINT captionId, Am_Slot_Key partKey, CWnd* parent)
    : CudRecTblDlg(windowId, captionId, partKey, parent, 1)
{
    Create(UI_TBL_TEMPLATE_ID, parent);
}

void CLTRPerTblDlg::DoDataExchange(CDataExchange* dx) { CudRecTblDlg::DoDataExchange(dx); }

BOOL CLTRPerTblDlg::OnInitDialog()
{
    CudRecTblDlg::OnInitDialog();
    // Headers whole; the unmute rules and the signalling systems are the
    // longest texts.
    SetScanColumnWidths(this, {0, 0, 0, 0, 190, 0, 0, 0, 0, 0, 0, 0, 0, 110});
    return TRUE;
}

BOOL CLTRPerTblDlg::ConnectDB(int row, const CDbParentArray& parents)
{
    const CDbObjAccessPtr access = GetRowAccess(LTRPER_RECSET, row, parents);
    for (const UiFieldColumn& c : GetLTRPerTableColumns()) {
        // A field the radio does not have stays an empty cell.
        if (PersonalitiesHave(c.fieldKey))
            ConnectColumn(c.column, row, c.fieldKey, access);
        SetReadOnly(row, c.column, 1);
    }
    return TRUE;
}
