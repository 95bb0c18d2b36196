#include "platform/ui/ui_frames.h"

#include "platform/ui/ui_winrep.h"
#include "platform/win/resources.h"

IMPLEMENT_DYNAMIC(CUiNonRecMultiDocTemplate, CMultiDocTemplate)
IMPLEMENT_DYNAMIC(CUiRecMultiDocTemplate, CMultiDocTemplate)
IMPLEMENT_DYNCREATE(CUiMChWnd, CMDIChildWnd)
IMPLEMENT_DYNCREATE(CUiNonEditableMChWnd, CUiMChWnd)
IMPLEMENT_DYNCREATE(CUiEditableMChWnd, CUiMChWnd)
IMPLEMENT_DYNCREATE(CUiSRecMChWnd, CUiEditableMChWnd)
IMPLEMENT_DYNCREATE(CUiMRecMChWnd, CUiEditableMChWnd)
IMPLEMENT_DYNAMIC(CUiHostVw, CView)
IMPLEMENT_DYNAMIC(CUiSRecVw, CUiHostVw)
IMPLEMENT_DYNAMIC(CUiTblVw, CUiHostVw)

CUiNonRecMultiDocTemplate::CUiNonRecMultiDocTemplate(UINT resourceId, CRuntimeClass* docClass,
                                                     CRuntimeClass* frameClass, CRuntimeClass* viewClass)
    : CMultiDocTemplate(resourceId, docClass, frameClass, viewClass)
{
}

CUiRecMultiDocTemplate::CUiRecMultiDocTemplate(UINT resourceId, CRuntimeClass* docClass, CRuntimeClass* frameClass,
                                               CRuntimeClass* viewClass)
    : CMultiDocTemplate(resourceId, docClass, frameClass, viewClass)
{
}

// ---- CUiMChWnd ---------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CUiMChWnd, CMDIChildWnd)
    ON_WM_CLOSE()
    ON_MESSAGE(WM_UI_DESTROY_OLD_VIEW, OnDestroyOldView)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

CUiMChWnd::CUiMChWnd() = default;

void CUiMChWnd::OnClose()
{
    // The close box commits first, as File > Close does: a value typed into
    // a field or a table cell is kept (or, refused, keeps the window open).
    if (!win::CommitFocusedValue()) return;
    CMDIChildWnd::OnClose();
}

namespace {

// The name a window shows: its representation's name, else the short text
// of its command string ("prompt\nshort"), else the whole string.
CString WindowNameOf(UINT windowId)
{
    if (windowId == 0) return CString();
    if (CUiWinRep* rep = QelGetWinIDMap().GetWinRep(windowId)) {
        std::string name = rep->GetName();
        if (!name.empty()) return CString(name);
    }
    std::string text = win::LoadString(windowId);
    std::size_t nl = text.find('\n');
    if (nl != std::string::npos && nl + 1 < text.size()) return CString(text.substr(nl + 1));
    return CString(text.substr(0, nl));
}

} // namespace

void CUiMChWnd::SetWindowId(UINT windowId)
{
    m_nWindowId = windowId;
    m_strWindowName = WindowNameOf(windowId);
    if (m_hWnd) OnUpdateFrameTitle(TRUE);
}

void CUiMChWnd::SetWindowName(const char* name)
{
    m_strWindowName = name ? name : "";
    if (m_hWnd) OnUpdateFrameTitle(TRUE);
}

BOOL CUiMChWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context)
{
    if (context && context->m_pNewDocTemplate && !m_pFrameTemplate) m_pFrameTemplate = context->m_pNewDocTemplate;
    return CMDIChildWnd::LoadFrame(resourceId, style, parent, context);
}

void CUiMChWnd::OnUpdateFrameTitle(BOOL addToTitle)
{
    if (m_strWindowName.IsEmpty()) {
        CMDIChildWnd::OnUpdateFrameTitle(addToTitle);
        return;
    }
    CString title;
    if (CDocument* doc = GetActiveDocument()) title = doc->GetTitle();
    if (!title.IsEmpty()) title += " - ";
    title += m_strWindowName;
    SetWindowText(title);
}

BOOL CUiMChWnd::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    if (code == CN_COMMAND && !handlerInfo && !win::CommitFocusedValue()) return TRUE;
    return CMDIChildWnd::OnCmdMsg(id, code, extra, handlerInfo);
}

LRESULT CUiMChWnd::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam)
{
    // The window the view hosts (a sheet, say) brings itself up to date;
    // another view (a tree) does so itself.
    CView* active = GetActiveView();
    // The control the user works in is where the keyboard comes back to
    // when the window is active again.
    if (active && active->m_hWnd) active->SaveFocusControl();
    if (auto* view = DYNAMIC_DOWNCAST(CUiHostVw, active)) {
        if (CWnd* child = view->GetChildWnd(); child && child->m_hWnd)
            child->SendMessage(WM_IDLEUPDATECMDUI, wParam, lParam);
    } else if (active && active->m_hWnd) {
        active->SendMessage(WM_IDLEUPDATECMDUI, wParam, lParam);
    }
    return 0;
}

BOOL CUiMChWnd::CreateViewBar()
{
    if (m_wndViewBar.m_hWnd) return TRUE;
    if (!m_wndViewBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR)) return FALSE;
    const UINT buttons[] = {ID_UI_VIEW_SINGLE_RECORD, ID_UI_VIEW_TABLE};
    m_wndViewBar.SetButtons(buttons, 2);
    // No pictures: the buttons show their short names.
    for (int i = 0; i < 2; ++i) m_wndViewBar.SetButtonStyle(i, TBBS_BUTTON | TBBS_DISABLED);
    RecalcLayout();
    return TRUE;
}

BEGIN_MESSAGE_MAP(CUiSRecMChWnd, CUiEditableMChWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

int CUiSRecMChWnd::OnCreate(LPCREATESTRUCT cs)
{
    if (CUiEditableMChWnd::OnCreate(cs) == -1) return -1;
    CreateViewBar();
    return 0;
}

BEGIN_MESSAGE_MAP(CUiMRecMChWnd, CUiEditableMChWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

int CUiMRecMChWnd::OnCreate(LPCREATESTRUCT cs)
{
    if (CUiEditableMChWnd::OnCreate(cs) == -1) return -1;
    CreateViewBar();
    return 0;
}

LRESULT CUiMChWnd::OnDestroyOldView(WPARAM, LPARAM lParam)
{
    HWND old = reinterpret_cast<HWND>(lParam);
    if (::IsWindow(old) && ::GetParent(old) == m_hWnd) ::DestroyWindow(old);
    return 0;
}

// ---- Showing a window ----------------------------------------------------------------------------

namespace {

CMDIFrameWnd* MainMdiFrame() { return DYNAMIC_DOWNCAST(CMDIFrameWnd, AfxGetMainWnd()); }

CDocument* ResolveDocument(CDocument* document)
{
    if (document) return document;
    if (CMDIFrameWnd* main = MainMdiFrame()) {
        if (CMDIChildWnd* child = main->MDIGetActive())
            if (CDocument* doc = child->GetActiveDocument()) return doc;
    }
    return CDocument::GetCurrentContext();
}

void ShowRecord(CFrameWnd* frame, int recNum)
{
    if (recNum <= 0 || !frame) return;
    if (CUiHostVw* view = DYNAMIC_DOWNCAST(CUiHostVw, frame->GetActiveView())) view->GoToRecord(recNum);
}

} // namespace

CUiMChWnd* QelFindMDIChildWnd(UINT windowId, CDocument* document)
{
    CMDIFrameWnd* main = MainMdiFrame();
    if (!main || windowId == 0) return nullptr;
    for (CMDIChildWnd* child : main->GetMDIChildren()) {
        CUiMChWnd* frame = DYNAMIC_DOWNCAST(CUiMChWnd, child);
        if (frame && frame->m_hWnd && frame->GetWindowId() == windowId && frame->GetActiveDocument() == document)
            return frame;
    }
    return nullptr;
}

CFrameWnd* QelShowMDIChildWnd(CDocTemplate* docTemplate, UINT windowId, CDocument* document, int recNum)
{
    CDocument* doc = ResolveDocument(document);
    if (!doc) return nullptr;
    AfxMakeDocumentCurrent(doc);
    if (CUiMChWnd* open = QelFindMDIChildWnd(windowId, doc)) {
        if (CMDIFrameWnd* main = open->GetMDIFrame()) main->MDIActivate(open);
        ShowRecord(open, recNum);
        return open;
    }
    if (!docTemplate) return nullptr;
    CFrameWnd* frame = docTemplate->CreateNewFrame(doc, nullptr);
    if (!frame) return nullptr;
    if (CUiMChWnd* uiFrame = DYNAMIC_DOWNCAST(CUiMChWnd, frame)) {
        uiFrame->SetFrameTemplate(docTemplate);
        uiFrame->SetWindowId(windowId);
    }
    docTemplate->InitialUpdateFrame(frame, doc, TRUE);
    if (CUiMChWnd* uiFrame = DYNAMIC_DOWNCAST(CUiMChWnd, frame)) uiFrame->OnUpdateFrameTitle(TRUE);
    ShowRecord(frame, recNum);
    return frame;
}

// ---- CUiHostVw ------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CUiHostVw, CView)
    ON_WM_SIZE()
    ON_MESSAGE(WM_TAVIK_HELPREQUEST, OnShowHelpTopic)
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

LRESULT CUiHostVw::OnShowHelpTopic(WPARAM wParam, LPARAM lParam)
{
    // The window the view hosts (a sheet, which asks its active page, a
    // record dialog, a table) has the topic.
    if (!m_pChildWnd || !m_pChildWnd->m_hWnd) return 0;
    return ::SendMessage(m_pChildWnd->m_hWnd, WM_TAVIK_HELPREQUEST, wParam, lParam);
}

UINT CUiHostVw::GetWindowId() const
{
    CUiMChWnd* frame = DYNAMIC_DOWNCAST(CUiMChWnd, GetParentFrame());
    return frame ? frame->GetWindowId() : 0;
}

void CUiHostVw::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    LayoutChild();
    // Made active before its child was there (another view of the window
    // it replaces, say): the focus goes into the child now.
    if (m_hWnd && ::GetFocus() == m_hWnd) GiveFocusToControl(GetFirstControl());
}

HWND CUiHostVw::GetFirstControl()
{
    if (!m_pChildWnd || !::IsWindow(m_pChildWnd->m_hWnd)) return nullptr;
    if (auto* sheet = DYNAMIC_DOWNCAST(CPropertySheet, m_pChildWnd))
        if (CPropertyPage* page = sheet->GetActivePage(); page && page->m_hWnd)
            if (HWND first = ::GetNextDlgTabItem(page->m_hWnd, nullptr, FALSE)) return first;
    return ::GetNextDlgTabItem(m_pChildWnd->m_hWnd, nullptr, FALSE);
}

void CUiHostVw::OnActivateView(BOOL activate, CView* activateView, CView* deactiveView)
{
    if (!activate) SaveFocusControl();
    CView::OnActivateView(activate, activateView, deactiveView);
    // The view itself may hold the focus already (taken while it had no
    // child): it goes on as when the view gets it.
    if (activate && m_hWnd && ::GetFocus() == m_hWnd) GiveFocusToControl(GetFirstControl());
}

void CUiHostVw::OnSetFocus(CWnd* oldWnd)
{
    if (!GiveFocusToControl(GetFirstControl())) CView::OnSetFocus(oldWnd);
}

void CUiHostVw::LayoutChild()
{
    if (!m_pChildWnd || !::IsWindow(m_pChildWnd->m_hWnd)) return;
    CRect client;
    GetClientRect(&client);
    CRect child;
    ::GetClientRect(m_pChildWnd->m_hWnd, &child);
    int width = child.Width(), height = child.Height();
    if (client.Width() > 0 && client.Height() > m_nBarHeight) {
        width = client.Width();
        height = client.Height() - m_nBarHeight;
    }
    m_pChildWnd->MoveWindow(0, m_nBarHeight, width, height, TRUE);
    if (!(m_pChildWnd->GetStyle() & WS_VISIBLE)) m_pChildWnd->ShowWindow(SW_SHOW);
}

BOOL CUiHostVw::PreCreateWindow(CREATESTRUCT& cs)
{
    // The page, record dialog or table the view holds and the view's own
    // controls are one form for Tab.
    cs.dwExStyle |= WS_EX_CONTROLPARENT;
    return CView::PreCreateWindow(cs);
}

BOOL CUiHostVw::PreTranslateMessage(MSG* msg)
{
    if (!msg || msg->message != WM_KEYDOWN || win::IsKeyDown(VK_MENU)) return CView::PreTranslateMessage(msg);
    const HWND focus = ::GetFocus();
    if (!focus || !::IsChild(m_hWnd, focus)) return FALSE;
    const BYTE modifiers = win::ModifiersHeld();
    const auto key = static_cast<UINT>(msg->wParam);
    if (modifiers & FCONTROL) {
        auto* sheet = DYNAMIC_DOWNCAST(CPropertySheet, m_pChildWnd);
        const int step = CPropertySheet::PageStepOfKey(key, modifiers);
        if (!sheet || step == 0) return FALSE;
        // The edit left keeps what was typed in it; a refused value keeps the page.
        if (win::CommitFocusedValue()) sheet->StepPage(step);
        return TRUE;
    }
    const HWND group = win::TabGroupOf(focus);
    // A button of the view's own bar (the record navigator).
    const bool onBar = ::GetParent(focus) == m_hWnd;
    if (!group || (key != VK_TAB && key != VK_RETURN && key != VK_ESCAPE)) return FALSE;
    const auto code = static_cast<UINT>(::SendMessage(focus, WM_GETDLGCODE, key, reinterpret_cast<LPARAM>(msg)));
    if (code & DLGC_WANTALLKEYS) return FALSE;
    switch (key) {
    case VK_TAB:
        if (code & DLGC_WANTTAB) return FALSE;
        win::TabToNextControl(group, focus, (modifiers & FSHIFT) != 0);
        return TRUE;
    case VK_RETURN:
        // Enter presses the bar's button, as Space does.
        if (onBar) {
            if (code & DLGC_BUTTON) ::SendMessage(focus, BM_CLICK, 0, 0);
            return TRUE;
        }
        // The edit's text goes to its field, as when the edit is left (a
        // refusal keeps it there, and Enter does nothing more).
        win::CommitFocusedValue();
        return TRUE;
    default:
        // A window that edits in place has nothing to cancel or close.
        return TRUE;
    }
}

void CUiHostVw::OnSize(UINT type, int cx, int cy)
{
    CView::OnSize(type, cx, cy);
    LayoutChild();
}

CDocTemplate* UiFindViewTemplate(CRuntimeClass* viewClass)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return nullptr;
    for (POSITION pos = app->GetFirstDocTemplatePosition(); pos;) {
        CDocTemplate* docTemplate = app->GetNextDocTemplate(pos);
        if (docTemplate && docTemplate->m_pViewClass == viewClass)
            return docTemplate;
    }
    return nullptr;
}

BOOL CUiHostVw::SwitchToView(CDocTemplate* docTemplate, CRuntimeClass* viewClass)
{
    CFrameWnd* frame = GetParentFrame();
    if (!frame || !viewClass || !viewClass->IsDerivedFrom(RUNTIME_CLASS(CView))) return FALSE;
    if (GetRuntimeClass() == viewClass) return TRUE;
    int recNum = GetCurRecord();
    CCreateContext context;
    context.m_pNewViewClass = viewClass;
    context.m_pCurrentDoc = GetDocument();
    context.m_pNewDocTemplate = docTemplate;
    context.m_pLastView = this;
    context.m_pCurrentFrame = frame;
    // The new view takes a spare pane id until this one is gone.
    CView* view = DYNAMIC_DOWNCAST(CView, frame->CreateView(&context, AFX_IDW_PANE_FIRST + 1));
    if (!view) return FALSE;
    HWND old = m_hWnd;
    CUiMChWnd* uiFrame = DYNAMIC_DOWNCAST(CUiMChWnd, frame);
    ShowWindow(SW_HIDE);
    SetDlgCtrlID(AFX_IDW_PANE_FIRST + 2);
    view->SetDlgCtrlID(AFX_IDW_PANE_FIRST);
    frame->SetActiveView(view);
    if (uiFrame) uiFrame->SetFrameTemplate(docTemplate);
    view->OnInitialUpdate();
    frame->RecalcLayout();
    if (CUiHostVw* host = DYNAMIC_DOWNCAST(CUiHostVw, view); host && recNum > 0) host->GoToRecord(recNum);
    // This view may be in the middle of its own message: it goes once that is
    // done (the frame destroys it), or at once outside our frames.
    if (uiFrame)
        uiFrame->PostMessage(WM_UI_DESTROY_OLD_VIEW, 0, reinterpret_cast<LPARAM>(old));
    else
        ::DestroyWindow(old);
    return TRUE;
}

// ---- CUiSRecVw -------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CUiSRecVw, CUiHostVw)
    ON_COMMAND(ID_UI_REC_FIRST, OnRecFirst)
    ON_COMMAND(ID_UI_REC_PREV, OnRecPrev)
    ON_COMMAND(ID_UI_REC_NEXT, OnRecNext)
    ON_COMMAND(ID_UI_REC_LAST, OnRecLast)
    ON_COMMAND(ID_UI_REC_APPEND, OnRecAppend)
    ON_COMMAND(ID_UI_REC_INSERT, OnRecInsert)
    ON_COMMAND(ID_UI_REC_DELETE, OnRecDelete)
    ON_UPDATE_COMMAND_UI_RANGE(ID_UI_REC_FIRST, ID_UI_REC_LAST, OnUpdateRecNav)
    ON_UPDATE_COMMAND_UI_RANGE(ID_UI_REC_APPEND, ID_UI_REC_DELETE, OnUpdateRecEdit)
END_MESSAGE_MAP()

namespace {
struct NavButton {
    UINT id;
    const char* text;
    int width;
};
const NavButton kNavButtons[] = {
    {ID_UI_REC_FIRST, "|<", 24}, {ID_UI_REC_PREV, "<", 24},           {ID_UI_REC_NEXT, ">", 24},
    {ID_UI_REC_LAST, ">|", 24},  {ID_UI_REC_APPEND, "Добавить", 72}, {ID_UI_REC_INSERT, "Вставить", 72},
    {ID_UI_REC_DELETE, "Удалить", 72},
};
constexpr int kBarHeight = 24;

} // namespace

void CUiSRecVw::OnInitialUpdate()
{
    CreateNavigator();
    CUiHostVw::OnInitialUpdate();
    UpdateNavigator();
}

void CUiSRecVw::CreateNavigator()
{
    if (m_bNavigatorMade || !m_hWnd) return;
    m_bNavigatorMade = true;
    m_nBarHeight = kBarHeight;
    // The buttons are in the tab order, as a form's buttons are: made after
    // the child, Tab reaches them after the child's last control.
    int x = 2;
    const auto button = [&](const NavButton& b) {
        ::CreateWindowEx(0, WC_BUTTON, b.text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, x, 2, b.width,
                         kBarHeight - 4, m_hWnd, reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(b.id)), nullptr,
                         nullptr);
        x += b.width + 2;
    };
    for (int i = 0; i < 4; ++i) button(kNavButtons[i]);
    ::CreateWindowEx(0, WC_STATIC, "", WS_CHILD | WS_VISIBLE | SS_LEFT, x + 4, 6, 120, kBarHeight - 8, m_hWnd,
                     reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(ID_UI_REC_STATUS)), nullptr, nullptr);
    x += 128;
    for (int i = 4; i < 7; ++i) button(kNavButtons[i]);
}

void CUiSRecVw::UpdateNavigator()
{
    if (!m_bNavigatorMade || !m_hWnd) return;
    int count = GetRecordCount();
    int cur = GetCurRecord();
    CString status;
    if (count > 0 && cur > 0)
        status.Format("Запись %d из %d", cur, count);
    else
        status = "Нет записей";
    ::SetDlgItemText(m_hWnd, static_cast<int>(ID_UI_REC_STATUS), status);
    auto enable = [this](UINT id, bool on) { ::EnableWindow(::GetDlgItem(m_hWnd, static_cast<int>(id)), on ? TRUE : FALSE); };
    enable(ID_UI_REC_FIRST, cur > 1);
    enable(ID_UI_REC_PREV, cur > 1);
    enable(ID_UI_REC_NEXT, cur > 0 && cur < count);
    enable(ID_UI_REC_LAST, cur > 0 && cur < count);
    enable(ID_UI_REC_APPEND, CanAppendRecord() != FALSE);
    enable(ID_UI_REC_INSERT, CanAppendRecord() != FALSE && cur > 0);
    enable(ID_UI_REC_DELETE, CanDeleteRecord() != FALSE && cur > 0);
    // A button that has nothing more to do (">" on the last record, "<" on
    // the first) keeps the focus, disabled, as a form's button does: the
    // keys pressed on it do nothing (a held Space or Enter goes no further,
    // into the record's text or back through another button), and Tab and
    // Shift+Tab go on from its place.
}

void CUiSRecVw::MoveToRecord(int recNum)
{
    if (!GoToRecord(recNum)) return;
    const HWND focus = ::GetFocus();
    if (m_pChildWnd && focus && ::IsChild(m_pChildWnd->m_hWnd, focus)) win::FocusControl(focus);
}

void CUiSRecVw::OnRecFirst() { MoveToRecord(1); }
void CUiSRecVw::OnRecPrev() { if (GetCurRecord() > 1) MoveToRecord(GetCurRecord() - 1); }
void CUiSRecVw::OnRecNext() { if (GetCurRecord() < GetRecordCount()) MoveToRecord(GetCurRecord() + 1); }
void CUiSRecVw::OnRecLast() { MoveToRecord(GetRecordCount()); }
void CUiSRecVw::OnRecAppend() { AppendRecord(); }
void CUiSRecVw::OnRecInsert() { InsertRecord(); }
void CUiSRecVw::OnRecDelete() { DeleteRecord(); }

void CUiSRecVw::OnUpdateRecNav(CCmdUI* cmdUI)
{
    int cur = GetCurRecord(), count = GetRecordCount();
    bool back = cmdUI->m_nID == ID_UI_REC_FIRST || cmdUI->m_nID == ID_UI_REC_PREV;
    cmdUI->Enable(back ? cur > 1 : (cur > 0 && cur < count));
}

void CUiSRecVw::OnUpdateRecEdit(CCmdUI* cmdUI)
{
    switch (cmdUI->m_nID) {
    case ID_UI_REC_APPEND: cmdUI->Enable(CanAppendRecord()); break;
    case ID_UI_REC_INSERT: cmdUI->Enable(CanAppendRecord() && GetCurRecord() > 0); break;
    default: cmdUI->Enable(CanDeleteRecord() && GetCurRecord() > 0); break;
    }
}
