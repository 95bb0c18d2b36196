// The conventional-personality views: the record view with its sheet and the
// table view with the table of every personality.
#include "conventional/cnvper_db.h"
#include "conventional/cnvper_windows.h"

#include "platform/mfc/mfc_app.h"
#include "platform/ui/ui_frames.h"

// Switches the window between one personality in a sheet and all of them in a table. Each view
// creates its own child window, and a command in either one looks up the other's document template
// and swaps views; if no template is found, the current view stays.
IMPLEMENT_DYNCREATE(CCnvPerSRecVw, CudSingleRecVw)
IMPLEMENT_DYNCREATE(CCnvPerTblVw, CudTblVw)

// ---- Record view -----------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CCnvPerSRecVw, CudSingleRecVw)
    ON_COMMAND(ID_UI_VIEW_TABLE, OnTable)
END_MESSAGE_MAP()

void CCnvPerSRecVw::OnInitialUpdate()
{
    // Set before the base call so that the child is in place when the base class initialises the
    // view. GetSheet casts this pointer, so it must stay a CCnvPerPSheet.
    m_pChildWnd = new CCnvPerPSheet(ID_FUNC_CNVPER, IDS_CNVPER_CAPTION, CNVPER_RECSET, this, 1, 0);
    CudSingleRecVw::OnInitialUpdate();
}

void CCnvPerSRecVw::OnTable()
{
    if (CDocTemplate* docTemplate = UiFindViewTemplate(RUNTIME_CLASS(CCnvPerTblVw)))
        SwitchToView(docTemplate, RUNTIME_CLASS(CCnvPerTblVw));
}

// ---- Table view ------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CCnvPerTblVw, CudTblVw)
    ON_COMMAND(ID_UI_VIEW_SINGLE_RECORD, OnSingleRecord)
    ON_COMMAND(ID_FUNC_CNVPER, OnSingleRecord)
    ON_WM_WINDOWPOSCHANGED()
END_MESSAGE_MAP()

void CCnvPerTblVw::OnInitialUpdate()
{
    m_pChildWnd = new CCnvPerTblDlg(ID_FUNC_CNVPER, IDS_CNVPER_TBL_NAME, CNVPER_RECSET, this);
    CudTblVw::OnInitialUpdate();
}

BOOL CCnvPerTblVw::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    if (code == CN_COMMAND && (id == ID_UI_VIEW_SINGLE_RECORD || id == ID_FUNC_CNVPER)) {
        // With handlerInfo set, MFC is only asking whether a handler exists, so the answer is TRUE
        // without switching views.
        if (!handlerInfo)
            OnSingleRecord();
        return TRUE;
    }
    return CudTblVw::OnCmdMsg(id, code, extra, handlerInfo);
}

void CCnvPerTblVw::OnSingleRecord()
{
    if (CDocTemplate* docTemplate = UiFindViewTemplate(RUNTIME_CLASS(CCnvPerSRecVw)))
        SwitchToView(docTemplate, RUNTIME_CLASS(CCnvPerSRecVw));
}

void CCnvPerTblVw::OnWindowPosChanged(WINDOWPOS* pos)
{
    CudTblVw::OnWindowPosChanged(pos);
    // Marks the whole view for repainting with its background erased; UpdateWindow then paints at
    // once.
    Invalidate(TRUE);
    UpdateWindow();
}
