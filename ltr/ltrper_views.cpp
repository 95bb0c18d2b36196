// The JX personality views: the record view with its sheet, the table view
// with the read-only table of every personality, and the table itself.
#include "ltr/ltrper_db.h"
#include "ltr/ltrper_windows.h"

#include "common/doc_state.h"
#include "conventional/scan_windows.h"
#include "platform/mfc/mfc_app.h"
#include "platform/ui/ui_frames.h"

IMPLEMENT_DYNCREATE(CLTRPerSRecVw, CudSingleRecVw)
IMPLEMENT_DYNCREATE(CLTRPerTblVw, CudTblVw)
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

// ---- Record view -----------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CLTRPerSRecVw, CudSingleRecVw)
    ON_COMMAND(ID_UI_VIEW_TABLE, OnTable)
END_MESSAGE_MAP()

void CLTRPerSRecVw::OnInitialUpdate()
{
    m_pChildWnd = new CLTRPerPSheet(ID_FUNC_LTRPER, IDS_LTRPER_CAPTION, LTRPER_RECSET, this, 1, 0);
    CudSingleRecVw::OnInitialUpdate();
}

void CLTRPerSRecVw::OnTable()
{
    if (CDocTemplate* docTemplate = UiFindViewTemplate(RUNTIME_CLASS(CLTRPerTblVw)))
        SwitchToView(docTemplate, RUNTIME_CLASS(CLTRPerTblVw));
}

// ---- Table view ------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CLTRPerTblVw, CudTblVw)
    ON_COMMAND(ID_UI_VIEW_SINGLE_RECORD, OnSingleRecord)
    ON_COMMAND(ID_FUNC_LTRPER, OnSingleRecord)
END_MESSAGE_MAP()

void CLTRPerTblVw::OnInitialUpdate()
{
    m_pChildWnd = new CLTRPerTblDlg(ID_FUNC_LTRPER, IDS_LTRPER_CAPTION, LTRPER_RECSET, this);
    CudTblVw::OnInitialUpdate();
}

BOOL CLTRPerTblVw::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    if (code == CN_COMMAND && (id == ID_UI_VIEW_SINGLE_RECORD || id == ID_FUNC_LTRPER)) {
        if (!handlerInfo)
            OnSingleRecord();
        return TRUE;
    }
    return CudTblVw::OnCmdMsg(id, code, extra, handlerInfo);
}

void CLTRPerTblVw::OnSingleRecord()
{
    if (CDocTemplate* docTemplate = UiFindViewTemplate(RUNTIME_CLASS(CLTRPerSRecVw)))
        SwitchToView(docTemplate, RUNTIME_CLASS(CLTRPerSRecVw));
}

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
    for (const LtrPerColumn& c : GetLTRPerTableColumns()) {
        // A field the radio does not have stays an empty cell.
        if (PersonalitiesHave(c.fieldKey))
            ConnectColumn(c.column, row, c.fieldKey, access);
        SetReadOnly(row, c.column, 1);
    }
    return TRUE;
}

void CLTRPerTblDlg::PostNcDestroy()
{
    CudTblDlg::PostNcDestroy();
    delete this;
}
