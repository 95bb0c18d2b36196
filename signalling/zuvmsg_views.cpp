// The Zuv message and status views: the record view with its record dialog,
// the table view with its table dialog.
#include "signalling/zuvmsg_windows.h"

#include "platform/ui/ui_frames.h"
#include "platform/ui/ui_psheet.h"
#include "platform/ui/ui_winrep.h"

// Hosts one dialog in each view and switches between the record view and the table view of the
// same record set. A view creates its dialog in OnInitialUpdate, and the table dialog connects a
// row's cells to their fields in ConnectDB. Commands end in OnTable or OnSingleRecord, which look
// up the other view by its runtime class and switch to it. The message and status classes run in
// parallel and differ in keys, window ids and target view.
IMPLEMENT_DYNAMIC(CZuvTwinTblDlg, CudRecTblDlg)
IMPLEMENT_DYNAMIC(CZuvMsgTblDlg, CZuvTwinTblDlg)
IMPLEMENT_DYNAMIC(CZuvStatusTblDlg, CZuvTwinTblDlg)
IMPLEMENT_DYNCREATE(CZuvMsgRecView, CudSingleRecVw)
IMPLEMENT_DYNCREATE(CZuvStatusRecView, CudSingleRecVw)
IMPLEMENT_DYNCREATE(CZuvMsgTblView, CudTblVw)
IMPLEMENT_DYNCREATE(CZuvStatusTblView, CudTblVw)

// ---- Table dialog

CZuvTwinTblDlg::CZuvTwinTblDlg(const ZuvMsgKeys& keys, UINT windowId, UINT nameId, Am_Slot_Key partKey,
                               CWnd* parent)
    : CudRecTblDlg(windowId, nameId, partKey, parent), m_keys(keys)
{
    // The window is created while the constructor still runs, so virtual calls made during Create
    // reach this class and not the message or status class. m_keys is already bound by then.
    Create(UI_TBL_TEMPLATE_ID, parent);
}

BOOL CZuvTwinTblDlg::OnInitDialog()
{
    CudRecTblDlg::OnInitDialog();
    return TRUE;
}

void CZuvTwinTblDlg::PostNcDestroy()
{
    CudTblDlg::PostNcDestroy();
    // The dialog owns itself: it must come from new, as the table views do it, and nobody else may
    // delete it.
    delete this;
}

BOOL CZuvTwinTblDlg::ConnectDB(int row, const CDbParentArray& parents)
{
    PrepareColumnTable();
    const CDbObjAccessPtr access = GetRowAccess(m_keys.set, row, parents);
    // GetZuvMsgColumns compares the address of the keys, so m_keys has to stay a reference: a copy
    // of kZuvStatusKeys would get the message columns.
    for (const ZuvMsgColumn& c : GetZuvMsgColumns(m_keys))
        ConnectColumn(c.column, row, c.fieldKey, access);
    return TRUE;
}

BEGIN_MESSAGE_MAP(CZuvTwinTblDlg, CudRecTblDlg)
    ON_MESSAGE(WM_TAVIK_HELPREQUEST, OnShowHelpTopic)
END_MESSAGE_MAP()

LRESULT CZuvTwinTblDlg::OnShowHelpTopic(WPARAM, LPARAM) { return uihelp::OnShowHelpTopic(m_keys.dialog); }

// ---- Record views
// The table is named after the window (the record dialog's template names no
// string).

BEGIN_MESSAGE_MAP(CZuvMsgRecView, CudSingleRecVw)
    ON_COMMAND(ID_UI_VIEW_TABLE, OnTable)
END_MESSAGE_MAP()

void CZuvMsgRecView::OnTable()
{
    SwitchToView(UiFindViewTemplate(RUNTIME_CLASS(CZuvMsgTblView)), RUNTIME_CLASS(CZuvMsgTblView));
}

void CZuvMsgRecView::OnInitialUpdate()
{
    // GetDialog casts m_pChildWnd to CZuvMsgRecDlg unchecked, so no other class may be stored
    // here. It is set before the base call so that the base already finds it.
    m_pChildWnd = new CZuvMsgRecDlg(ID_FUNC_ZUVMSG, IDS_ZUVMSG, kZuvMsgKeys.set, 1, this);
    CudSingleRecVw::OnInitialUpdate();
}

BEGIN_MESSAGE_MAP(CZuvStatusRecView, CudSingleRecVw)
    ON_COMMAND(ID_UI_VIEW_TABLE, OnTable)
END_MESSAGE_MAP()

void CZuvStatusRecView::OnTable()
{
    SwitchToView(UiFindViewTemplate(RUNTIME_CLASS(CZuvStatusTblView)), RUNTIME_CLASS(CZuvStatusTblView));
}

void CZuvStatusRecView::OnInitialUpdate()
{
    m_pChildWnd = new CZuvStatusRecDlg(ID_FUNC_ZUVSTATUS, IDS_ZUVSTATUS, kZuvStatusKeys.set, 1, this);
    CudSingleRecVw::OnInitialUpdate();
}

// ---- Table views

namespace {

// Both commands of the table view that go back to the record view.
bool IsSingleRecordCommand(UINT id, int code, UINT window)
{
    // Other codes, such as the menu-state updates, go on to the base class.
    return code == CN_COMMAND && (id == ID_UI_VIEW_SINGLE_RECORD || id == window);
}

} // namespace

BEGIN_MESSAGE_MAP(CZuvMsgTblView, CudTblVw)
    ON_COMMAND(ID_UI_VIEW_SINGLE_RECORD, OnSingleRecord)
    ON_COMMAND(ID_FUNC_ZUVMSG, OnSingleRecord)
END_MESSAGE_MAP()

void CZuvMsgTblView::OnInitialUpdate()
{
    m_pChildWnd = new CZuvMsgTblDlg(ID_FUNC_ZUVMSG, IDS_ZUVMSG, kZuvMsgKeys.set, this);
    CudTblVw::OnInitialUpdate();
}

BOOL CZuvMsgTblView::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    if (IsSingleRecordCommand(id, code, ID_FUNC_ZUVMSG)) {
        // MFC passes handlerInfo when it only asks whether a handler exists, for instance to
        // enable a menu item. The answer is then TRUE, but the view must not switch.
        if (!handlerInfo)
            OnSingleRecord();
        return TRUE;
    }
    return CudTblVw::OnCmdMsg(id, code, extra, handlerInfo);
}

void CZuvMsgTblView::OnSingleRecord()
{
    SwitchToView(UiFindViewTemplate(RUNTIME_CLASS(CZuvMsgRecView)), RUNTIME_CLASS(CZuvMsgRecView));
}

BEGIN_MESSAGE_MAP(CZuvStatusTblView, CudTblVw)
    ON_COMMAND(ID_UI_VIEW_SINGLE_RECORD, OnSingleRecord)
    ON_COMMAND(ID_FUNC_ZUVSTATUS, OnSingleRecord)
END_MESSAGE_MAP()

void CZuvStatusTblView::OnInitialUpdate()
{
    m_pChildWnd = new CZuvStatusTblDlg(ID_FUNC_ZUVSTATUS, IDS_ZUVSTATUS, kZuvStatusKeys.set, this);
    CudTblVw::OnInitialUpdate();
}

BOOL CZuvStatusTblView::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    // The status table returns on 33902; the message window's 33901 goes on to the base class
    // here.
    if (IsSingleRecordCommand(id, code, ID_FUNC_ZUVSTATUS)) {
        if (!handlerInfo)
            OnSingleRecord();
        return TRUE;
    }
    return CudTblVw::OnCmdMsg(id, code, extra, handlerInfo);
}

void CZuvStatusTblView::OnSingleRecord()
{
    SwitchToView(UiFindViewTemplate(RUNTIME_CLASS(CZuvStatusRecView)), RUNTIME_CLASS(CZuvStatusRecView));
}
