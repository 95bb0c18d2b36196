/*
 * Binds property pages and dialogs to database records and keeps them in step as the user moves
 * between records. Controls are subclassed first, then ConnectDB runs inside a lock-out scope; for
 * records, BindRecord also sets the navigation flag and operation type that RecordAccessFor and
 * ConnectCtrl read. Leaving a page or moving to another record first commits the value being
 * typed, and a refusal stops the move. A sheet rebinds only pages that have windows. At idle time
 * the sheets mark the tabs of pages with invalid fields.
 */
#include "platform/ud/ud_pages.h"

#include "platform/mfc/mfc_app.h"
#include "platform/ud/ud_table.h"
#include "platform/ui/ui_doc.h"
#include "platform/ui/ui_winrep.h"
#include "platform/win/window.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CudNonRecPage, CPropertyPage)
IMPLEMENT_DYNAMIC(CudRecPage, CPropertyPage)
IMPLEMENT_DYNAMIC(CudTblPage, CudRecPage)
IMPLEMENT_DYNAMIC(CudNonRecPSheet, CUiPSheet)
IMPLEMENT_DYNAMIC(CudRecPSheet, CUiPSheet)
IMPLEMENT_DYNAMIC(CXchgDlg, CDialog)
IMPLEMENT_DYNAMIC(CXchgRecDlg, CXchgDlg)

namespace {

// A window being destroyed gives the value typed in it (the focus is in
// it), whatever the answer: the roads that close it asked first, and a value
// it refuses now has nowhere to wait, so nothing is said of it.
void GiveWhatIsTypedAsItGoes(CWnd* window)
{
    // IsChild does not count the window itself, so that case is compared separately. Focus
    // elsewhere means the pending value belongs to another window and is left alone.
    const HWND focus = ::GetFocus();
    if (window->m_hWnd && focus && (focus == window->m_hWnd || ::IsChild(window->m_hWnd, focus))) win::OfferFocusedValue();
}

// The help id a page or dialog answers help-mode clicks with.
UINT HelpIdOf(const CDialog* dialog) { return dialog->m_nIDHelp ? dialog->m_nIDHelp : dialog->m_nIDTemplate; }

// The record access of a record window (see CudRecPage::GetRecordAccess).
CDbObjAccessPtr RecordAccessFor(CudXchgInfo& info, CudXchgRecInfo& rec, CWnd* window, Am_Slot_Key partKey,
                                int recNum, const CDbParentArray& parents)
{
    const CDbPath* path = dbGetPathMap().Find(partKey);
    if (!path) return nullptr;
    // When navigating, the stored access is taken out and a new one is made below, so whoever
    // still holds the old one keeps seeing the old record. UD_OP_KEEP_OLD skips the registration
    // call for the old access.
    if (rec.IsNavigating()) {
        CDbObjAccessPtr old = info.RemoveObjAccess(partKey);
        if (old && rec.OprtnType() != UD_OP_KEEP_OLD) info.RegisterWithDbRecSet(old, 0, window);
        // The old access goes once nothing uses it any more (shared ownership).
    } else if (CDbObjAccessPtr stored = info.GetObjAccess(partKey)) {
        // Outside navigation the same object is pointed at the given record, so every holder of it
        // sees the change. An access of another class is returned as it is.
        if (auto* record = dynamic_cast<CDbRecordAccess*>(stored.get())) {
            record->SetParentArray(parents);
            record->SetRecNum(recNum);
        }
        return stored;
    }
    auto access = std::make_shared<CDbRecordAccess>(path, recNum, parents);
    info.AddObjAccess(partKey, access);
    info.RegisterWithDbRecSet(access, 1, window);
    return access;
}

} // namespace

// ---- CudNonRecPage -------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CudNonRecPage, CPropertyPage)
    ON_WM_HELPINFO()
    ON_WM_CONTEXTMENU()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
    ON_MESSAGE(WM_TAVIK_HELPREQUEST, OnShowHelpTopic)
END_MESSAGE_MAP()

CudNonRecPage::CudNonRecPage(UINT dialogId, Am_Slot_Key partKey) : CPropertyPage(dialogId), m_nPartKey(partKey) {}
CudNonRecPage::~CudNonRecPage() = default;

// The base connects nothing and answers TRUE, so BindNow succeeds on a page that has nothing to
// bind.
BOOL CudNonRecPage::ConnectDB(const CDbParentArray&) { return TRUE; }

BOOL CudNonRecPage::BindNow()
{
    // Binding sends messages to the controls, so it needs the window; before that the answer is
    // FALSE.
    if (!m_hWnd) return FALSE;
    CudLockoutScope lockout(this);
    return ConnectDB(CDbParentArray());
}

CDbObjAccessPtr CudNonRecPage::GetOrMakeObjAccess(Am_Slot_Key partKey, const CDbParentArray& parents)
{
    const CDbPath* path = dbGetPathMap().Find(partKey);
    if (!path) return nullptr;
    // A stored access is returned whatever `parents` says: they count only when the access for
    // this key is first made.
    if (CDbObjAccessPtr stored = GetObjAccess(partKey)) return stored;
    auto access = std::make_shared<CDbObjAccess>(path, parents);
    AddObjAccess(partKey, access);
    return access;
}

BOOL CudNonRecPage::ConnectCtrl(int ctrlId, Am_Slot_Key fieldKey, const CDbObjAccessPtr& access, const char* format,
                                UINT message)
{
    return udConnectCtrl(this, ctrlId, fieldKey, access, UD_OP_NONREC, format, message);
}

BOOL CudNonRecPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // Must come before BindNow: it is the subclassed controls that answer the connect messages.
    // The result of BindNow is not looked at, so the page opens even when binding fails.
    udSubclassControls(this);
    BindNow();
    return TRUE;
}

BOOL CudNonRecPage::OnKillActive()
{
    // A value refused on the page keeps the page.
    if (!udCommitControls(this)) return FALSE;
    return CPropertyPage::OnKillActive();
}

void CudNonRecPage::DoDataExchange(CDataExchange* dx) { CPropertyPage::DoDataExchange(dx); }

BOOL CudNonRecPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The base handling goes in as a callback because the control must be marked as already served
    // while the base reflects the same notification to it.
    return udRouteCommand(this, wParam, lParam, [&] { return CPropertyPage::OnCommand(wParam, lParam); });
}

BOOL CudNonRecPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    return udRouteNotify(this, wParam, lParam, result, [&] { return CPropertyPage::OnNotify(wParam, lParam, result); });
}

BOOL CudNonRecPage::OnHelpInfo(HELPINFO* info) { return uihelp::OnHelpInfo(this, info); }
void CudNonRecPage::OnContextMenu(CWnd* wnd, CPoint point) { uihelp::OnContextMenu(this, wnd, point); }
LRESULT CudNonRecPage::OnHelpHitTest(WPARAM, LPARAM lParam) { return uihelp::OnHelpHitTest(this, lParam, HelpIdOf(this)); }
LRESULT CudNonRecPage::OnShowHelpTopic(WPARAM, LPARAM) { return uihelp::OnShowHelpTopic(m_nIDTemplate); }

void CudNonRecPage::OnDestroy()
{
    // WM_DESTROY reaches a window before its children are destroyed, so the focused control can
    // still give its text here.
    GiveWhatIsTypedAsItGoes(this);
    CPropertyPage::OnDestroy();
}

// ---- CudRecPage --------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CudRecPage, CPropertyPage)
    ON_WM_HELPINFO()
    ON_WM_CONTEXTMENU()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
    ON_MESSAGE(WM_TAVIK_HELPREQUEST, OnShowHelpTopic)
END_MESSAGE_MAP()

CudRecPage::CudRecPage(UINT dialogId) : CPropertyPage(dialogId) {}
CudRecPage::~CudRecPage() = default;

BOOL CudRecPage::ConnectDB(int, const CDbParentArray&) { return TRUE; }

int CudRecPage::GetSheetRecNum() const
{
    // A page outside a record window works with record 1 and, in GetSheetParents, with no parents.
    auto* sheet = dynamic_cast<CudRecWindow*>(GetSheet());
    return sheet ? sheet->GetCurRecNum() : 1;
}

CDbParentArray CudRecPage::GetSheetParents() const
{
    auto* sheet = dynamic_cast<CudRecWindow*>(GetSheet());
    return sheet ? sheet->GetRecParents() : CDbParentArray();
}

BOOL CudRecPage::BindRecord(int recNum, const CDbParentArray& parents, int opType, BOOL navigating)
{
    if (!m_hWnd) return FALSE;
    CudLockoutScope lockout(this);
    // Both settings must stand before ConnectDB: GetRecordAccess decides by them whether to reuse
    // or replace the access, and ConnectCtrl passes the operation type on.
    SetNavigating(navigating);
    SetConnectedToDB(opType);
    // Noted before the outcome is known, so after a failed ConnectDB OnSetActive does not try the
    // same record again.
    m_nBoundRec = recNum;
    m_bBound = true;
    BOOL result = ConnectDB(recNum, parents);
    // Cleared at once, so that later GetRecordAccess calls reuse the stored access instead of
    // replacing it.
    SetNavigating(FALSE);
    return result;
}

CDbObjAccessPtr CudRecPage::GetRecordAccess(Am_Slot_Key partKey, int recNum, const CDbParentArray& parents)
{
    // While navigating, every call replaces the access of its key. ConnectDB should therefore
    // fetch it once per key and hand that one to all the ConnectCtrl calls that share it.
    return RecordAccessFor(*this, *this, this, partKey, recNum, parents);
}

BOOL CudRecPage::ConnectCtrl(int ctrlId, Am_Slot_Key fieldKey, const CDbObjAccessPtr& access, const char* format,
                             UINT message)
{
    return udConnectCtrl(this, ctrlId, fieldKey, access, OprtnType(), format, message);
}

BOOL CudRecPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    udSubclassControls(this);
    // A page that declines to bind here stays unbound, and OnSetActive leaves it so, until
    // BindRecord is called from elsewhere.
    if (BindsOnInitDialog()) BindRecord(GetSheetRecNum(), GetSheetParents(), UD_OP_CONNECT, FALSE);
    return TRUE;
}

BOOL CudRecPage::OnSetActive()
{
    BOOL result = CPropertyPage::OnSetActive();
    // A page made before the window moved binds to the present record.
    int rec = GetSheetRecNum();
    // A page bound to record 2 in a window now at record 5 is bound to 5. Only the number is
    // compared: a change of parents alone does not rebind here.
    if (m_bBound && rec != m_nBoundRec) BindRecord(rec, GetSheetParents(), UD_OP_NAVIGATE, TRUE);
    return result;
}

BOOL CudRecPage::OnKillActive()
{
    // A value refused on the page keeps the page.
    if (!udCommitControls(this)) return FALSE;
    return CPropertyPage::OnKillActive();
}

void CudRecPage::DoDataExchange(CDataExchange* dx) { CPropertyPage::DoDataExchange(dx); }

BOOL CudRecPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    return udRouteCommand(this, wParam, lParam, [&] { return CPropertyPage::OnCommand(wParam, lParam); });
}

BOOL CudRecPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    return udRouteNotify(this, wParam, lParam, result, [&] { return CPropertyPage::OnNotify(wParam, lParam, result); });
}

BOOL CudRecPage::OnHelpInfo(HELPINFO* info) { return uihelp::OnHelpInfo(this, info); }
void CudRecPage::OnContextMenu(CWnd* wnd, CPoint point) { uihelp::OnContextMenu(this, wnd, point); }
LRESULT CudRecPage::OnHelpHitTest(WPARAM, LPARAM lParam) { return uihelp::OnHelpHitTest(this, lParam, HelpIdOf(this)); }
LRESULT CudRecPage::OnShowHelpTopic(WPARAM, LPARAM) { return uihelp::OnShowHelpTopic(m_nIDTemplate); }

void CudRecPage::OnDestroy()
{
    // Runs before the base for the same reason as in CudNonRecPage: the children still exist.
    GiveWhatIsTypedAsItGoes(this);
    CPropertyPage::OnDestroy();
}

// ---- CudTblPage ------------------------------------------------------------------------------------------

CudTblPage::CudTblPage(UINT dialogId) : CudRecPage(dialogId) {}

CudTblPage::~CudTblPage()
{
    // The dialog points back at its page, and may outlive it, so its pointer is cleared.
    if (m_pTblControlDlg) m_pTblControlDlg->m_pPage = nullptr;
}

BOOL CudTblPage::OnInitDialog()
{
    CudRecPage::OnInitDialog();
    return TRUE;
}

BOOL CudTblPage::ConnectDB(int recNum, const CDbParentArray& parents)
{
    // Without a dialog the page still counts as bound; AttachTblControlDlg binds again once there
    // is one.
    if (m_pTblControlDlg) return m_pTblControlDlg->ConnectDbColumnsFromPage(recNum, parents);
    return TRUE;
}

void CudTblPage::AttachTblControlDlg(CudTblControlDlg* dialog)
{
    m_pTblControlDlg = dialog;
    // The pointer is kept even when a window is lacking; the columns are then connected by a later
    // BindRecord, through ConnectDB.
    if (!dialog || !dialog->m_hWnd || !m_hWnd) return;
    CRect client;
    GetClientRect(&client);
    // An empty client area, as before the first layout, leaves the dialog's size alone.
    if (client.Width() > 0 && client.Height() > 0) dialog->MoveWindow(0, 0, client.Width(), client.Height(), TRUE);
    BindRecord(GetSheetRecNum(), GetSheetParents(), UD_OP_CONNECT, FALSE);
}

void CudTblPage::DetachTblControlDlg(CudTblControlDlg* dialog)
{
    // A dialog that is no longer the attached one loses its own pointer but does not displace the
    // present one.
    if (m_pTblControlDlg == dialog) m_pTblControlDlg = nullptr;
    if (dialog) dialog->m_pPage = nullptr;
}

// ---- Sheets -------------------------------------------------------------------------------------------------

namespace {

// Whether a tie is made on the record set or the record prototype of a record.
bool TiedToRecords(const Am_Object& tieObject, const Am_Object& record)
{
    if (!record.Valid()) return false;
    if (record.Get_Owner() == tieObject) return true;
    // Climbs the whole prototype chain, so a tie on a prototype's prototype counts too.
    for (Am_Object o = record.Get_Prototype(); o.Valid(); o = o.Get_Prototype())
        if (o == tieObject) return true;
    return false;
}

} // namespace

void udMarkInvalidPages(CPropertySheet& sheet, UINT windowId, const Am_Object& record)
{
    const HWND tab = reinterpret_cast<HWND>(sheet.SendMessage(PSM_GETTABCONTROL, 0, 0));
    if (!tab) return;
    // The pages whose fields are invalid, by their dialog ids.
    std::vector<UINT> invalidPages;
    for (const CUiWinIDMap::Tie& tie : QelGetWinIDMap().GetTies(windowId)) {
        // One invalid field is enough to mark a page, so further ties of a dialog already listed
        // are skipped.
        if (!tie.object.Valid() || std::find(invalidPages.begin(), invalidPages.end(), tie.slot.dialogId) != invalidPages.end())
            continue;
        // A tie on the record's set or on a prototype names no single record, so the field is read
        // from the record shown. A tie on any other record set is skipped, and any other object
        // gives its own field. Without a valid record only that last case can apply.
        Am_Object field;
        if (TiedToRecords(tie.object, record))
            field = record.Get_Part(tie.key);
        else if (!CDbRecSet::Is(tie.object) && !(record.Valid() && record.Is_Instance_Of(tie.object)))
            field = tie.object.Get_Part(tie.key);
        if (field.Valid() && uiIsFieldInvalid(field)) invalidPages.push_back(tie.slot.dialogId);
    }
    std::vector<bool> marks;
    // One mark per page, in page order: with only the second of three pages invalid the marks are
    // false, true, false. The window's own mark needs a live page; the ties also cover pages whose
    // windows are not made yet.
    for (int i = 0; i < sheet.GetPageCount(); ++i) {
        const CPropertyPage* page = sheet.GetPage(i);
        marks.push_back(page && ((page->m_hWnd && win::HoldsInvalidMark(page->m_hWnd)) ||
                                 std::find(invalidPages.begin(), invalidPages.end(), page->m_nIDTemplate) !=
                                     invalidPages.end()));
    }
    // The full list is sent each time, so a tab loses its mark once its fields are valid again.
    win::TabSetMarks(tab, marks);
}

BEGIN_MESSAGE_MAP(CudNonRecPSheet, CUiPSheet)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

LRESULT CudNonRecPSheet::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    // There is no record here, so ties on record sets are passed over.
    udMarkInvalidPages(*this, m_nWindowId, Am_Object());
    return 0;
}

BEGIN_MESSAGE_MAP(CudRecPSheet, CUiPSheet)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

LRESULT CudRecPSheet::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    // The record is looked up anew at each idle pass, so the marks follow m_nCurRec after
    // navigation.
    udMarkInvalidPages(*this, m_nWindowId, dbIsRecThere(m_nPartKey, m_nCurRec, m_parents));
    return 0;
}

CudNonRecPSheet::CudNonRecPSheet(UINT windowId, UINT titleId, CWnd* parent, int)
    : CUiPSheet(titleId, parent), m_nWindowId(windowId)
{
}

BOOL CudNonRecPSheet::CommitControls()
{
    return udCommitControls(this) ? TRUE : FALSE;
}

CudRecPSheet::CudRecPSheet(UINT windowId, UINT captionId, Am_Slot_Key partKey, CWnd* parent, int, int)
    : CUiPSheet(captionId, parent), m_nWindowId(windowId), m_nPartKey(partKey)
{
}

BOOL CudRecPSheet::CommitControls()
{
    return udCommitControls(this) ? TRUE : FALSE;
}

BOOL CudRecPSheet::NavigateToRecord(int recNum, int opType)
{
    // A value refused on the record shown keeps the record.
    if (!CommitControls()) return FALSE;
    m_nCurRec = recNum;
    for (int i = 0; i < GetPageCount(); ++i) {
        // Pages of other classes and pages without a window are passed over. The results of
        // BindRecord are not collected: once the typed value is accepted, the answer is TRUE.
        auto* page = dynamic_cast<CudRecPage*>(GetPage(i));
        if (page && page->m_hWnd) page->BindRecord(recNum, m_parents, opType, TRUE);
    }
    return TRUE;
}

// ---- Record dialogs ---------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CXchgDlg, CDialog)
    ON_WM_HELPINFO()
    ON_WM_CONTEXTMENU()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
    ON_MESSAGE(WM_TAVIK_HELPREQUEST, OnShowHelpTopic)
END_MESSAGE_MAP()

CXchgDlg::CXchgDlg(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}
CXchgDlg::~CXchgDlg() = default;

BOOL CXchgDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Only prepares the controls; CXchgRecDlg binds them after this has run.
    udSubclassControls(this);
    return TRUE;
}

void CXchgDlg::DoDataExchange(CDataExchange* dx) { CDialog::DoDataExchange(dx); }

BOOL CXchgDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    return udRouteCommand(this, wParam, lParam, [&] { return CDialog::OnCommand(wParam, lParam); });
}

BOOL CXchgDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    return udRouteNotify(this, wParam, lParam, result, [&] { return CDialog::OnNotify(wParam, lParam, result); });
}

// Enter gives the value of the control it was pressed in; nothing else
// follows it, taken or refused.
void CXchgDlg::OnOK() { win::CommitFocusedValue(); }
// The base would end the dialog; left empty, Escape closes nothing.
void CXchgDlg::OnCancel() {}

BOOL CXchgDlg::OnHelpInfo(HELPINFO* info) { return uihelp::OnHelpInfo(this, info); }
void CXchgDlg::OnContextMenu(CWnd* wnd, CPoint point) { uihelp::OnContextMenu(this, wnd, point); }
LRESULT CXchgDlg::OnHelpHitTest(WPARAM, LPARAM lParam) { return uihelp::OnHelpHitTest(this, lParam, HelpIdOf(this)); }
LRESULT CXchgDlg::OnShowHelpTopic(WPARAM, LPARAM) { return uihelp::OnShowHelpTopic(m_nIDTemplate); }

void CXchgDlg::OnDestroy()
{
    // Must run before the base handling, while the focused child window is still there.
    GiveWhatIsTypedAsItGoes(this);
    CDialog::OnDestroy();
}

CXchgRecDlg::CXchgRecDlg(UINT windowId, UINT templateId, UINT captionId, Am_Slot_Key partKey, int, CWnd* parent)
    : CXchgDlg(templateId, parent), m_nWindowId(windowId), m_nCaptionId(captionId), m_nPartKey(partKey)
{
}

BOOL CXchgRecDlg::ConnectDB(int, const CDbParentArray&) { return TRUE; }

CDbObjAccessPtr CXchgRecDlg::GetRecordAccess(Am_Slot_Key partKey, int recNum, const CDbParentArray& parents)
{
    return RecordAccessFor(*this, *this, this, partKey, recNum, parents);
}

BOOL CXchgRecDlg::ConnectCtrl(int ctrlId, Am_Slot_Key fieldKey, const CDbObjAccessPtr& access, const char* format,
                              UINT message)
{
    return udConnectCtrl(this, ctrlId, fieldKey, access, OprtnType(), format, message);
}

BOOL CXchgRecDlg::BindRecord(int recNum, int opType, BOOL navigating)
{
    if (!m_hWnd) return FALSE;
    CudLockoutScope lockout(this);
    // The same order as in CudRecPage::BindRecord: the flag and the operation type first, then
    // ConnectDB, then the flag cleared. The parents come from the member, not from the caller.
    SetNavigating(navigating);
    SetConnectedToDB(opType);
    BOOL result = ConnectDB(recNum, m_parents);
    SetNavigating(FALSE);
    return result;
}

BOOL CXchgRecDlg::OnInitDialog()
{
    // The base call subclasses the controls, so it has to precede the binding. m_nCurRec and
    // m_parents must be set before the window is created to choose the first record shown.
    CXchgDlg::OnInitDialog();
    BindRecord(m_nCurRec, UD_OP_CONNECT, FALSE);
    return TRUE;
}

BOOL CXchgRecDlg::NavigateToRecord(int recNum, int opType)
{
    // A value refused on the record shown keeps the record.
    if (!CommitControls()) return FALSE;
    // Stored even if the binding then answers FALSE. A dialog without a window thus keeps the
    // number, and OnInitDialog binds to it later.
    m_nCurRec = recNum;
    return BindRecord(recNum, opType, TRUE);
}
