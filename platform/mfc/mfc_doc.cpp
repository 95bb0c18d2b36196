/*
 * Ties documents, the views that show them and the templates that create them into one cycle of
 * opening, saving and closing. A template makes the document, then a frame; a creation context
 * carries the document down to the view, which adds itself to the document's list, and after the
 * data is loaded the views get their first update. Commands run from view to document to template,
 * and along the way the document becomes the current one, a global shared by all of them. Closing
 * goes the other way: destroying frames destroys views, views leave the list, and an auto-delete
 * document goes with the last of them. Several calls can therefore end in the document deleting
 * itself, so callers must not touch it afterwards.
 */
#include "platform/mfc/mfc_doc.h"

#include "platform/mfc/mfc_app.h"
#include "platform/mfc/mfc_frame.h"
#include "platform/win/codepage.h"
#include "platform/win/resources.h"
#include "platform/win/services.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

// ---- Document context -----------------------------------------------------------------

namespace {
// Borrowed, not owned; the document's destructor clears it, so it does not outlive the object it
// points to.
CDocument* g_currentDocument = nullptr;
} // namespace

CDocument* CDocument::GetCurrentContext()
{
    return g_currentDocument;
}

void CDocument::MakeContextCurrent()
{
    // Whoever makes a document's context current, the framework's dispatch
    // or the document itself, this is the document it belongs to now.
    g_currentDocument = this;
}

// A null document leaves the current one in place. The global is set before MakeContextCurrent
// runs, so code called from there already sees the new document.
void AfxMakeDocumentCurrent(CDocument* document)
{
    if (!document) return;
    g_currentDocument = document;
    document->MakeContextCurrent();
}

// Climbs from the window through its parents until a view or a frame tells which document it
// belongs to. If neither is met, the current document stays as it was.
void AfxMakeContextCurrentFor(HWND hwnd)
{
    for (HWND h = hwnd; h && IsWindow(h); h = ::GetParent(h)) {
        if (CWnd* w = CWnd::FromHandlePermanent(h)) {
            if (w->IsKindOf(RUNTIME_CLASS(CView))) {
                AfxMakeDocumentCurrent(static_cast<CView*>(w)->GetDocument());
                return;
            }
            // This test must come before IsFrameWnd, or the main frame would be taken for a
            // document's frame and its active document made current.
            if (w->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd))) return; // the main frame belongs to no document
            if (w->IsFrameWnd()) {
                AfxMakeDocumentCurrent(static_cast<CFrameWnd*>(w)->GetActiveDocument());
                return;
            }
        }
        // The climb stops at a window that is not a child: for a pop-up GetParent gives the owner,
        // which would lend the pop-up a document that is not its own.
        if (!(static_cast<DWORD>(GetWindowLong(h, GWL_STYLE)) & WS_CHILD)) return;
    }
}

// ---- CDocument -------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
    ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
    ON_COMMAND(ID_FILE_SAVE, OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
END_MESSAGE_MAP()

CDocument::CDocument() = default;

// Cuts the links held by others before the object goes. The views' pointers are cleared directly
// instead of through RemoveView, which would call OnChangedViewList and could start closing a
// document already being destroyed.
CDocument::~CDocument()
{
    if (g_currentDocument == this) g_currentDocument = nullptr;
    for (POSITION pos = m_viewList.GetHeadPosition(); pos;) {
        auto* view = static_cast<CView*>(m_viewList.GetNext(pos));
        view->m_pDocument = nullptr;
    }
    if (m_pDocTemplate) m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(const char* title)
{
    m_strTitle = title;
    for (POSITION pos = m_viewList.GetHeadPosition(); pos;) {
        auto* view = static_cast<CView*>(m_viewList.GetNext(pos));
        if (CFrameWnd* frame = view->GetParentFrame()) frame->OnUpdateFrameTitle(TRUE);
    }
    // The main window names the active document too; a document window
    // with a title of its own does not pass the change on.
    if (auto* main = dynamic_cast<CFrameWnd*>(AfxGetMainWnd()); main && main->m_hWnd) main->OnUpdateFrameTitle(TRUE);
}

// The title becomes the part after the last slash of either kind: in "C:\docs\a.txt" it is found
// at index 7, so the title is "a.txt". A path without a slash is used whole, and null empties both
// path and title.
void CDocument::SetPathName(const char* path, BOOL addToMRU)
{
    m_strPathName = path ? path : "";
    std::string p = m_strPathName.str();
    size_t slash = p.find_last_of("/\\");
    SetTitle((slash == std::string::npos ? p : p.substr(slash + 1)).c_str());
    if (addToMRU)
        if (CWinApp* app = AfxGetApp()) app->AddToRecentFileList(m_strPathName);
}

// Null and a view already listed are ignored, so adding twice does no harm: the view is listed
// once and no second notice goes out.
void CDocument::AddView(CView* view)
{
    if (!view || m_viewList.Find(view)) return;
    m_viewList.AddTail(view);
    view->m_pDocument = this;
    OnChangedViewList();
}

// The view's pointer is cleared before the notice, because OnChangedViewList may delete this
// document when the last view has gone. Nothing may use the document after that call.
void CDocument::RemoveView(CView* view)
{
    POSITION pos = m_viewList.Find(view);
    if (!pos) return;
    m_viewList.RemoveAt(pos);
    view->m_pDocument = nullptr;
    OnChangedViewList();
}

POSITION CDocument::GetFirstViewPosition() const
{
    return m_viewList.GetHeadPosition();
}

CView* CDocument::GetNextView(POSITION& pos) const
{
    return static_cast<CView*>(m_viewList.GetNext(pos));
}

// The sender is skipped, as it is taken to show its own change already; pass null to reach every
// view.
void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hintObject)
{
    AfxMakeDocumentCurrent(this);
    for (POSITION pos = m_viewList.GetHeadPosition(); pos;) {
        auto* view = static_cast<CView*>(m_viewList.GetNext(pos));
        if (view != sender) view->OnUpdate(sender, hint, hintObject);
    }
}

void CDocument::OnChangedViewList()
{
    // OnCloseDocument deletes an auto-delete document, so the return is needed: the loop below
    // would read members of a dead object.
    if (m_viewList.IsEmpty() && m_bAutoDelete) {
        OnCloseDocument();
        return;
    }
    for (POSITION pos = m_viewList.GetHeadPosition(); pos;) {
        auto* view = static_cast<CView*>(m_viewList.GetNext(pos));
        if (CFrameWnd* frame = view->GetParentFrame(); frame && frame->m_hWnd) frame->OnUpdateFrameTitle(TRUE);
    }
}

// Resets the document to empty, unnamed and unmodified. Templates call it after the frame and its
// views exist, so DeleteContents can run with views attached.
BOOL CDocument::OnNewDocument()
{
    AfxMakeDocumentCurrent(this);
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

// Checks that the file can be opened before dropping the old contents, so a failed open leaves
// them as they were. No data is read here; a document class reads its own in an override.
BOOL CDocument::OnOpenDocument(const char* pathName)
{
    AfxMakeDocumentCurrent(this);
    std::ifstream in(win::TextToPath(pathName ? pathName : ""), std::ios::binary);
    if (!in) {
        ReportSaveLoadException(pathName, nullptr, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    DeleteContents();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(const char* pathName)
{
    // A document that keeps data writes it in its own OnSaveDocument.
    win::Log(std::string("document class ") + GetRuntimeClass()->m_lpszClassName + " does not save \"" +
             (pathName ? pathName : "") + "\"");
    ReportSaveLoadException(pathName, nullptr, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
    return FALSE;
}

// Destroys the windows showing the document, then its contents, then the object itself if it is
// auto-delete. It does not ask about unsaved changes; callers such as OnFileClose call
// SaveModified first.
void CDocument::OnCloseDocument()
{
    AfxMakeDocumentCurrent(this);
    BOOL autoDelete = m_bAutoDelete;
    m_bAutoDelete = FALSE; // the views going must not close the document again
    // The list is read afresh from its head on each pass, because destroying one frame can remove
    // several views at once and a kept position would go stale.
    while (!m_viewList.IsEmpty()) {
        auto* view = static_cast<CView*>(m_viewList.GetHead());
        CFrameWnd* frame = view->GetParentFrame();
        if (frame) {
            PreCloseFrame(frame);
            frame->DestroyWindow();
        } else {
            view->DestroyWindow();
        }
        // The view may already be deleted, so its pointer is just compared, not followed. Taking
        // it off by hand makes sure that the loop ends.
        if (!m_viewList.IsEmpty() && m_viewList.GetHead() == view) m_viewList.RemoveHead(); // a view that did not go
    }
    m_bAutoDelete = autoDelete;
    DeleteContents();
    if (m_bAutoDelete) delete this;
}

// TRUE means the caller may go on: nothing was modified, the user chose No, or the save worked.
// FALSE means Cancel or a save that failed or was itself cancelled, so the data is still unsaved.
BOOL CDocument::SaveModified()
{
    if (!IsModified()) return TRUE;
    AfxMakeDocumentCurrent(this);
    CString name = m_strPathName.IsEmpty() ? m_strTitle : m_strPathName;
    CString prompt;
    AfxFormatString1(prompt, AFX_IDP_ASK_TO_SAVE, name);
    if (prompt.IsEmpty()) prompt = "Сохранить изменения в \"" + name + "\"?";
    switch (AfxMessageBox(prompt, MB_YESNOCANCEL | MB_ICONEXCLAMATION, AFX_IDP_ASK_TO_SAVE)) {
    case IDCANCEL: return FALSE;
    case IDYES: return DoFileSave();
    default: return TRUE;
    }
}

// Asks about saving just when the frame is the last one showing the document. With two windows on
// one document, closing the first returns TRUE at once and closing the second reaches
// SaveModified.
BOOL CDocument::CanCloseFrame(CFrameWnd* frame)
{
    for (POSITION pos = m_viewList.GetHeadPosition(); pos;) {
        auto* view = static_cast<CView*>(m_viewList.GetNext(pos));
        if (view->GetParentFrame() != frame) return TRUE; // another window still shows the document
    }
    return SaveModified();
}

BOOL CDocument::DoFileSave()
{
    return DoSave(m_strPathName.IsEmpty() ? nullptr : m_strPathName.GetString());
}

// With a path it saves there unasked; without one it asks for a name, offering the current path.
// `replace` tells a save from saving a copy: a copy leaves the document's own path and title
// alone.
BOOL CDocument::DoSave(const char* pathName, BOOL replace)
{
    CString newName = pathName ? pathName : "";
    if (newName.IsEmpty()) {
        newName = m_strPathName;
        // A document never saved is offered its title plus the template's extension: title "Doc"
        // and extension ".txt" give "Doc.txt".
        if (replace && newName.IsEmpty()) {
            newName = m_strTitle;
            CString ext;
            if (m_pDocTemplate && m_pDocTemplate->GetDocString(ext, CDocTemplate::filterExt) && !ext.IsEmpty())
                newName += ext;
        }
        CWinApp* app = AfxGetApp();
        if (!app ||
            !app->DoPromptFileName(newName, replace ? AFX_IDS_SAVEFILE : AFX_IDS_SAVEFILECOPY,
                                   OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT, FALSE, m_pDocTemplate))
            return FALSE;
    }
    AfxMakeDocumentCurrent(this);
    // The new path is taken over after the write has worked, so a failed save keeps the old name.
    if (!OnSaveDocument(newName)) return FALSE;
    if (replace) SetPathName(newName);
    return TRUE;
}

// Picks the message in order: none for a CUserException, the exception's own text, the string
// resource, and last a built-in sentence if that resource is empty. The exception is not deleted
// here.
void CDocument::ReportSaveLoadException(const char*, CException* e, BOOL saving, UINT defaultPromptId)
{
    if (e && e->IsKindOf(RUNTIME_CLASS(CUserException))) return; // already told
    char text[512];
    if (e && e->GetErrorMessage(text, sizeof text)) {
        AfxMessageBox(text, MB_ICONEXCLAMATION);
        return;
    }
    UINT id = defaultPromptId ? defaultPromptId : (saving ? AFX_IDP_FAILED_TO_SAVE_DOC : AFX_IDP_FAILED_TO_OPEN_DOC);
    std::string message = win::LoadString(id);
    if (message.empty()) message = saving ? "Не удалось сохранить документ." : "Не удалось открыть документ.";
    AfxMessageBox(message.c_str(), MB_ICONEXCLAMATION, id);
}

BOOL CDocument::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    // With handlerInfo given the call just looks for a handler and runs nothing, so the current
    // document must not change.
    if (!handlerInfo) AfxMakeDocumentCurrent(this);
    if (CCmdTarget::OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
    return m_pDocTemplate ? m_pDocTemplate->OnCmdMsg(id, code, extra, handlerInfo) : FALSE;
}

void CDocument::OnFileClose()
{
    if (!SaveModified()) return;
    // This may delete the document, so it has to stay the last step.
    OnCloseDocument();
}

void CDocument::OnFileSave()
{
    DoFileSave();
}

void CDocument::OnFileSaveAs()
{
    DoSave(nullptr);
}

// ---- CView --------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CView, CWnd)

namespace {
// The cast holds because the entry using this function sits in CView's own map, so the target is a
// CView or derived from it.
LRESULT InitialUpdateThunk(CCmdTarget* target, AFX_MSGCALL&)
{
    static_cast<CView*>(target)->OnInitialUpdate();
    return 0;
}
} // namespace

// WM_INITIALUPDATE reaches OnInitialUpdate through an entry of its own.
const AFX_MSGMAP* CView::GetThisMessageMap()
{
    using ThisClass = CView;
    static const AFX_MSGMAP_ENTRY entries[] = {
        ON_WM_CREATE()
        ON_WM_DESTROY()
        {WM_INITIALUPDATE, 0, 0, 0, AfxSig_msg, &InitialUpdateThunk},
        {0, 0, 0, 0, AfxSig_end, nullptr}};
    // The base map is linked by function, so messages without an entry here go on to CWnd's.
    static const AFX_MSGMAP map = {&CWnd::GetThisMessageMap, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CView::GetMessageMap() const
{
    return GetThisMessageMap();
}

// Leaves the document's list, which may close and delete an auto-delete document if this was its
// last view. A document that died first has already cleared the pointer.
CView::~CView()
{
    if (m_pDocument) m_pDocument->RemoveView(this);
}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!cs.lpszClass) cs.lpszClass = WC_GENERIC;
    return TRUE;
}

// Attaches the view to the document named in the creation context, once the base has accepted the
// window. Returning -1 stops the creation; without a context the view simply has no document yet.
int CView::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1) return -1;
    auto* context = cs ? static_cast<CCreateContext*>(cs->lpCreateParams) : nullptr;
    if (context && context->m_pCurrentDoc) context->m_pCurrentDoc->AddView(this);
    return 0;
}

void CView::OnDestroy()
{
    // The frame must forget this view while it still exists, or it would keep a pointer to an
    // object that PostNcDestroy deletes.
    if (CFrameWnd* frame = GetParentFrame(); frame && frame->GetActiveView() == this) frame->SetActiveView(nullptr, FALSE);
    CWnd::OnDestroy();
}

// A view owns itself and dies with its window, so it must be made with new and not deleted by its
// creator as well.
void CView::PostNcDestroy()
{
    delete this;
}

// Null sender and no hint stand for "everything may have changed"; the base OnUpdate then repaints
// the whole view.
void CView::OnInitialUpdate()
{
    OnUpdate(nullptr, 0, nullptr);
}

void CView::OnUpdate(CView*, LPARAM, CObject*)
{
    Invalidate();
}

void CView::OnActivateView(BOOL activate, CView*, CView*)
{
    if (activate && m_hWnd) {
        AfxMakeDocumentCurrent(m_pDocument);
        HWND focus = ::GetFocus();
        // Focus already on a control inside the view is left there; taking it would pull the user
        // out of the field just clicked.
        if (focus != m_hWnd && !::IsChild(m_hWnd, focus)) ::SetFocus(m_hWnd);
    }
}

namespace {

// Whether a control inside `view` can take the focus: it and the windows
// between it and the view are there, shown and enabled.
bool CanFocusWithin(HWND view, HWND control)
{
    if (!control || control == view || !::IsChild(view, control)) return false;
    // One hidden or disabled window on the way up is enough to refuse, for instance an enabled
    // edit field on a hidden panel.
    for (HWND h = control; h && h != view; h = ::GetParent(h)) {
        const win::Window* w = win::WindowFromHandle(h);
        if (!w || !w->Visible() || !w->Enabled()) return false;
    }
    return true;
}

} // namespace

// Remembers the focused control for GiveFocusToControl. If the focus is on the view itself or
// outside it, the earlier memory is kept.
void CView::SaveFocusControl()
{
    const HWND focus = ::GetFocus();
    if (m_hWnd && focus && focus != m_hWnd && ::IsChild(m_hWnd, focus)) m_hWndFocus = focus;
}

// Tries the control remembered by SaveFocusControl, then `first`. A remembered control that can no
// longer take the focus is forgotten. FALSE tells the caller to handle the focus itself.
BOOL CView::GiveFocusToControl(HWND first)
{
    if (!m_hWnd) return FALSE;
    HWND target = m_hWndFocus;
    bool remembered = CanFocusWithin(m_hWnd, target);
    if (!remembered) {
        m_hWndFocus = nullptr;
        target = CanFocusWithin(m_hWnd, first) ? first : nullptr;
    }
    if (!target) return FALSE;
    // A control reached afresh shows its whole text chosen, as in a dialog;
    // the one the user left keeps its caret where it was.
    if (remembered)
        ::SetFocus(target);
    else
        win::FocusControl(target);
    // Asked again because a handler run by the focus change may have moved the focus elsewhere.
    return ::GetFocus() == target;
}

// The view's own handlers come first, then the document's, which passes the command on to its
// template. As in the document, a mere handler lookup leaves the current document alone.
BOOL CView::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    if (m_pDocument && !handlerInfo) AfxMakeDocumentCurrent(m_pDocument);
    if (CWnd::OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
    return m_pDocument ? m_pDocument->OnCmdMsg(id, code, extra, handlerInfo) : FALSE;
}

IMPLEMENT_DYNAMIC(CFormView, CView)

BOOL CFormView::Create(const char*, const char*, DWORD style, const RECT& rect, CWnd* parent, UINT id, void* context)
{
    // Styles a template may carry for use as a dialog but that do not fit a child inside a frame:
    // pop-up, caption, borders, and disabled, which would block input.
    DWORD remove = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_DISABLED | DS_MODALFRAME;
    // Of the caller's style just WS_VISIBLE is used; the rest comes from the template.
    if (!CreateFromTemplate(m_nIDTemplate, parent, WS_CHILD | (style & WS_VISIBLE), remove)) return FALSE;
    SetDlgCtrlID(static_cast<int>(id));
    // A rectangle without width, such as an all-zero one, keeps the size the template gave.
    if (rect.right > rect.left) MoveWindow(&rect);
    auto* ctx = static_cast<CCreateContext*>(context);
    // CreateFromTemplate is not handed the context, so the document is attached here and not in
    // OnCreate.
    if (ctx && ctx->m_pCurrentDoc) ctx->m_pCurrentDoc->AddView(this);
    return TRUE;
}

void CFormView::OnInitialUpdate()
{
    // Moves the members' values into the controls before the base calls OnUpdate, so an override
    // of OnUpdate finds the fields filled.
    UpdateData(FALSE);
    CView::OnInitialUpdate();
}

BEGIN_MESSAGE_MAP(CFormView, CView)
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

void CFormView::OnActivateView(BOOL activate, CView* activateView, CView* deactiveView)
{
    // Saved on the way out, while the focus may still be on one of the form's controls.
    if (!activate) SaveFocusControl();
    CView::OnActivateView(activate, activateView, deactiveView);
}

// Reached when the form window itself gets the focus, as from CView::OnActivateView. It hands the
// focus on to the control last used or, failing that, to the first tab stop.
void CFormView::OnSetFocus(CWnd* oldWnd)
{
    if (!GiveFocusToControl(::GetNextDlgTabItem(m_hWnd, nullptr, FALSE))) CView::OnSetFocus(oldWnd);
}

IMPLEMENT_DYNAMIC(CTreeView, CView)

CTreeView::~CTreeView()
{
    // The handle is just lent by the view, so it is taken back before the member's own destructor
    // runs.
    m_tree.m_hWnd = nullptr;
}

// The view's window is itself the tree control, and m_tree is a second wrapper on the same handle.
// It is refreshed on each call, as the window may not have existed before; the view stays the
// window's owner.
CTreeCtrl& CTreeView::GetTreeCtrl() const
{
    m_tree.m_hWnd = m_hWnd;
    return m_tree;
}

BOOL CTreeView::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.lpszClass = WC_TREEVIEW;
    cs.style |= TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS;
    return TRUE;
}

// ---- Document templates ----------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)
IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT resourceId, CRuntimeClass* docClass, CRuntimeClass* frameClass, CRuntimeClass* viewClass)
    : m_nIDResource(resourceId), m_pDocClass(docClass), m_pFrameClass(frameClass), m_pViewClass(viewClass)
{
    // One resource id names the strings, the menu and the accelerators, and CreateNewFrame loads
    // the frame with it too. The menu and the table belong to the template, which frees them.
    m_strDocStrings = win::LoadString(resourceId);
    m_hMenuShared = win::LoadMenuResource(resourceId);
    m_hAccelTable = LoadAccelerators(nullptr, MAKEINTRESOURCE(resourceId));
}

CDocTemplate::~CDocTemplate()
{
    if (m_hMenuShared) ::DestroyMenu(m_hMenuShared);
    if (m_hAccelTable) DestroyAcceleratorTable(m_hAccelTable);
}

// Returns one of the fields separated by line feeds, counted from 0. In "A\nB\nC" index 1 starts
// at 2 and ends at 3, giving "B"; index 3 gives FALSE and an empty text. A field that is there but
// empty gives TRUE, so callers also test for empty text.
BOOL CDocTemplate::GetDocString(CString& text, DocStringIndex index) const
{
    std::string all = m_strDocStrings.str();
    size_t start = 0;
    for (int i = 0; i < static_cast<int>(index); ++i) {
        size_t nl = all.find('\n', start);
        if (nl == std::string::npos) {
            text.Empty();
            return FALSE;
        }
        start = nl + 1;
    }
    size_t end = all.find('\n', start);
    text = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
    return TRUE;
}

void CDocTemplate::AddDocument(CDocument* doc)
{
    if (doc) doc->m_pDocTemplate = this;
}

// A document that has since moved to another template keeps its link to that one.
void CDocTemplate::RemoveDocument(CDocument* doc)
{
    if (doc && doc->m_pDocTemplate == this) doc->m_pDocTemplate = nullptr;
}

// Makes the document from its runtime class and ties it to this template. Null means no class, a
// failed creation, or an object that is not a CDocument, which is deleted again.
CDocument* CDocTemplate::CreateNewDocument()
{
    if (!m_pDocClass) return nullptr;
    CObject* object = m_pDocClass->CreateObject();
    if (!object) return nullptr;
    if (!object->IsKindOf(RUNTIME_CLASS(CDocument))) {
        delete object;
        return nullptr;
    }
    auto* doc = static_cast<CDocument*>(object);
    AddDocument(doc);
    return doc;
}

// Builds the frame with its view for `doc`. The context travels through LoadFrame to the view,
// which attaches itself in its creation. It lives on this function's stack, so nothing may keep a
// pointer to it.
CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* doc, CFrameWnd* other)
{
    if (!m_pFrameClass) return nullptr;
    CCreateContext context;
    context.m_pCurrentFrame = other;
    context.m_pCurrentDoc = doc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    CObject* object = m_pFrameClass->CreateObject();
    if (!object) return nullptr;
    if (!object->IsKindOf(RUNTIME_CLASS(CFrameWnd))) {
        delete object;
        return nullptr;
    }
    auto* frame = static_cast<CFrameWnd*>(object);
    if (doc) AfxMakeDocumentCurrent(doc);
    // A frame that cannot be made deletes itself.
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) return nullptr;
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, BOOL makeVisible)
{
    if (frame) frame->InitialUpdateFrame(doc, makeVisible);
}

// Stops at the first document that refuses; those saved before it stay saved.
BOOL CDocTemplate::SaveAllModified()
{
    for (POSITION pos = GetFirstDocPosition(); pos;)
        if (!GetNextDoc(pos)->SaveModified()) return FALSE;
    return TRUE;
}

// Works on a copy of the list, because closing can delete a document, whose destructor takes it
// off the template's list. Nothing is asked here, so SaveAllModified belongs before it.
void CDocTemplate::CloseAllDocuments(BOOL)
{
    std::vector<CDocument*> docs;
    for (POSITION pos = GetFirstDocPosition(); pos;) docs.push_back(GetNextDoc(pos));
    for (CDocument* doc : docs) doc->OnCloseDocument();
}

// An open document with exactly this path wins and is returned in `match`. Otherwise the end of
// the path is compared with the template's extension without regard to case: for ".txt" the last 4
// characters of "A.TXT" match, giving yesAttemptNative.
CDocTemplate::Confidence CDocTemplate::MatchDocType(const char* pathName, CDocument*& match)
{
    match = nullptr;
    std::string path = pathName ? pathName : "";
    for (POSITION pos = GetFirstDocPosition(); pos;) {
        CDocument* doc = GetNextDoc(pos);
        if (!doc->GetPathName().IsEmpty() && doc->GetPathName().str() == path) {
            match = doc;
            return yesAlreadyOpen;
        }
    }
    CString ext;
    if (GetDocString(ext, filterExt) && !ext.IsEmpty()) {
        std::string e = ext.str();
        if (path.size() >= e.size() && win::CompareNoCase1251(path.substr(path.size() - e.size()), e) == 0)
            return yesAttemptNative;
    }
    return yesAttemptForeign;
}

namespace {
// Takes the template's document name, else the string resource, else a built-in word. Number 0
// adds nothing: "Doc" with 2 gives "Doc2", with 0 just "Doc".
CString UntitledName(const CDocTemplate* t, UINT number)
{
    CString name;
    if (!t->GetDocString(name, CDocTemplate::docName) || name.IsEmpty()) {
        name = win::LoadString(AFX_IDS_UNTITLED);
        if (name.IsEmpty()) name = "Без имени";
    }
    if (number) name.AppendFormat("%u", number);
    return name;
}
} // namespace

CMultiDocTemplate::CMultiDocTemplate(UINT resourceId, CRuntimeClass* docClass, CRuntimeClass* frameClass,
                                     CRuntimeClass* viewClass)
    : CDocTemplate(resourceId, docClass, frameClass, viewClass)
{
}

// Documents are not owned and may live on; their links are cut so that their destructors do not
// call into a dead template.
CMultiDocTemplate::~CMultiDocTemplate()
{
    std::vector<CDocument*> docs;
    for (POSITION pos = m_docList.GetHeadPosition(); pos;) docs.push_back(static_cast<CDocument*>(m_docList.GetNext(pos)));
    for (CDocument* doc : docs) doc->m_pDocTemplate = nullptr;
}

POSITION CMultiDocTemplate::GetFirstDocPosition() const
{
    return m_docList.GetHeadPosition();
}

CDocument* CMultiDocTemplate::GetNextDoc(POSITION& pos) const
{
    return static_cast<CDocument*>(const_cast<CPtrList&>(m_docList).GetNext(pos));
}

void CMultiDocTemplate::AddDocument(CDocument* doc)
{
    CDocTemplate::AddDocument(doc);
    if (doc && !m_docList.Find(doc)) m_docList.AddTail(doc);
}

void CMultiDocTemplate::RemoveDocument(CDocument* doc)
{
    CDocTemplate::RemoveDocument(doc);
    if (POSITION pos = m_docList.Find(doc)) m_docList.RemoveAt(pos);
}

void CMultiDocTemplate::SetDefaultTitle(CDocument* doc)
{
    // The count goes up only after a new document succeeds, hence the + 1: the first is numbered
    // 1, and if OnNewDocument refuses, the next attempt gets 1 again.
    if (doc) doc->SetTitle(UntitledName(this, m_nUntitledCount + 1));
}

// Opens a new document in a frame of its own. The frame and views come first and the data after,
// so a failed load is undone by destroying the frame.
CDocument* CMultiDocTemplate::OpenDocumentFile(const char* pathName, BOOL makeVisible)
{
    CDocument* doc = CreateNewDocument();
    if (!doc) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        return nullptr;
    }
    AfxMakeDocumentCurrent(doc);
    BOOL autoDelete = doc->m_bAutoDelete;
    doc->m_bAutoDelete = FALSE; // a failing frame must not delete the document under us
    CFrameWnd* frame = CreateNewFrame(doc, nullptr);
    doc->m_bAutoDelete = autoDelete;
    if (!frame) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        // With auto-delete held off the document outlived its failed frame, so it has to be
        // deleted here.
        delete doc;
        return nullptr;
    }
    if (!pathName) {
        SetDefaultTitle(doc);
        if (!doc->OnNewDocument()) {
            frame->DestroyWindow(); // the document goes with its last view
            return nullptr;
        }
        ++m_nUntitledCount;
    } else {
        if (!doc->OnOpenDocument(pathName)) {
            frame->DestroyWindow();
            return nullptr;
        }
        // Named after loading, since the base OnOpenDocument does not set the path.
        doc->SetPathName(pathName);
    }
    // Comes last, so the views' first update finds the loaded data and the title.
    InitialUpdateFrame(frame, doc, makeVisible);
    return doc;
}

CSingleDocTemplate::CSingleDocTemplate(UINT resourceId, CRuntimeClass* docClass, CRuntimeClass* frameClass,
                                       CRuntimeClass* viewClass)
    : CDocTemplate(resourceId, docClass, frameClass, viewClass)
{
}

CSingleDocTemplate::~CSingleDocTemplate()
{
    if (m_pOnlyDoc) m_pOnlyDoc->m_pDocTemplate = nullptr;
}

// The marker stands for the single document; GetNextDoc turns it into the pointer and sets the
// position to null, so the usual loop runs once, or not at all without a document.
POSITION CSingleDocTemplate::GetFirstDocPosition() const
{
    return m_pOnlyDoc ? BEFORE_START_POSITION : nullptr;
}

CDocument* CSingleDocTemplate::GetNextDoc(POSITION& pos) const
{
    CDocument* doc = pos == BEFORE_START_POSITION ? m_pOnlyDoc : nullptr;
    pos = nullptr;
    return doc;
}

void CSingleDocTemplate::AddDocument(CDocument* doc)
{
    CDocTemplate::AddDocument(doc);
    m_pOnlyDoc = doc;
}

void CSingleDocTemplate::RemoveDocument(CDocument* doc)
{
    CDocTemplate::RemoveDocument(doc);
    if (m_pOnlyDoc == doc) m_pOnlyDoc = nullptr;
}

void CSingleDocTemplate::SetDefaultTitle(CDocument* doc)
{
    if (doc) doc->SetTitle(UntitledName(this, 0));
}

// Reuses the one document and its window if there is one; otherwise makes both, as the
// multi-document template does.
CDocument* CSingleDocTemplate::OpenDocumentFile(const char* pathName, BOOL makeVisible)
{
    if (m_pOnlyDoc) {
        CDocument* doc = m_pOnlyDoc;
        // The old contents are about to be replaced in the same object, so the user can still save
        // them or cancel, which leaves all as it was.
        if (!doc->SaveModified()) return nullptr;
        AfxMakeDocumentCurrent(doc);
        if (!pathName) {
            SetDefaultTitle(doc);
            if (!doc->OnNewDocument()) return nullptr;
        } else {
            if (!doc->OnOpenDocument(pathName)) return nullptr;
            doc->SetPathName(pathName);
        }
        // The views already exist and get no initial update, so they are told here to show the new
        // contents.
        doc->UpdateAllViews(nullptr);
        return doc;
    }
    CDocument* doc = CreateNewDocument();
    if (!doc) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        return nullptr;
    }
    BOOL autoDelete = doc->m_bAutoDelete;
    doc->m_bAutoDelete = FALSE;
    CFrameWnd* frame = CreateNewFrame(doc, nullptr);
    doc->m_bAutoDelete = autoDelete;
    if (!frame) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        delete doc;
        return nullptr;
    }
    AfxMakeDocumentCurrent(doc);
    // The comma expression sets the title before OnNewDocument runs, so an override there can
    // already read or change it.
    bool ok = pathName ? doc->OnOpenDocument(pathName) : (SetDefaultTitle(doc), doc->OnNewDocument());
    if (!ok) {
        frame->DestroyWindow();
        return nullptr;
    }
    if (pathName) doc->SetPathName(pathName);
    // The first frame becomes the application's main window, before it is shown; a main window
    // already set is kept.
    if (CWinApp* app = AfxGetApp(); app && !app->m_pMainWnd) app->m_pMainWnd = frame;
    InitialUpdateFrame(frame, doc, makeVisible);
    return doc;
}
