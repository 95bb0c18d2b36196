/*
 * Binds C++ window objects to window handles and routes messages, commands and dialog data through
 * them. AfxWndProc looks the handle up in the permanent map, records the message in the shared
 * state and calls WindowProc, which tries the message maps before the procedure the window had
 * earlier. Commands and notifications pass through OnCommand or OnNotify to OnCmdMsg, and menu and
 * button states use that same route. Objects are attached during window creation and let go at
 * WM_NCDESTROY, while handles without an object get temporary wrappers. UpdateData runs the DDX
 * and DDV functions, which report refused input by throwing.
 */
#include "platform/mfc/mfc_wnd.h"

#include "platform/mfc/mfc_app.h"
#include "platform/mfc/mfc_dialog.h"
#include "platform/mfc/mfc_frame.h"
#include "platform/win/clocale.h"
#include "platform/win/resources.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_map>

// ---- Command targets ----------------------------------------------------------------

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    // This table holds just the end marker and its map names no base, so a search that climbs this
    // far stops without a match.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSig_end, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

// Searches the most derived map first and then its bases, and takes the first match, so a derived
// class's entry hides a base entry for the same message, code and id.
const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(const AFX_MSGMAP* map, UINT message, UINT code, UINT id)
{
    for (; map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e && e->nSig != AfxSig_end; ++e) {
            if (e->nMessage != message) continue;
            // Plain window messages are looked up with code 0 and id 0, as OnWndMsg does. A search
            // that carries a code or an id passes over these entries.
            if (e->nSig == AfxSig_msg) {
                if (code == 0 && id == 0) return e;
                continue;
            }
            // Comparing low words lets a code stored as a negative or wider number match the
            // 16-bit value that OnCmdMsg passes, such as 0xFFFF for a UI update.
            if ((e->nCode & 0xFFFF) != (code & 0xFFFF)) continue;
            // The range includes both ends, so one entry can serve a run of ids; a single id has
            // the same first and last value.
            if (id < e->nID || id > e->nLastID) continue;
            return e;
        }
    }
    return nullptr;
}

// The return value says whether routing ends here. The "Ex" handlers decide that themselves by
// returning zero to let the search go on elsewhere, and an unknown signature counts as not
// handled.
BOOL AfxDispatchCmdEntry(CCmdTarget* target, const AFX_MSGMAP_ENTRY* entry, AFX_MSGCALL& call)
{
    switch (entry->nSig) {
    case AfxSig_cmd: entry->pfn(target, call); return TRUE;
    case AfxSig_cmdEx: return entry->pfn(target, call) != 0;
    case AfxSig_update: {
        // Cleared before the call because the handler sets it to ask that another target be tried;
        // a value left from an earlier handler would mislead the test below.
        call.cmdUI->m_bContinueRouting = FALSE;
        entry->pfn(target, call);
        return call.cmdUI->m_bContinueRouting ? FALSE : TRUE;
    }
    case AfxSig_notify: entry->pfn(target, call); return TRUE;
    case AfxSig_notifyEx: return entry->pfn(target, call) != 0;
    default: return FALSE;
    }
}

// `code` may carry a message in its high word and a notification code in its low word. A WM_NOTIFY
// with code -2 arrives as WM_NOTIFY above 0xFFFE and is split back into those two. A high word of
// zero means a plain WM_COMMAND.
BOOL CCmdTarget::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    UINT message;
    UINT ncode;
    // Tested before the split, since this code stands for the whole value and its high word is not
    // a message number.
    if (code == CN_UPDATE_COMMAND_UI) {
        message = WM_COMMAND;
        ncode = 0xFFFF;
    } else {
        message = HIWORD(static_cast<UINT>(code));
        ncode = LOWORD(static_cast<UINT>(code));
        if (message == 0) message = WM_COMMAND;
    }
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(GetMessageMap(), message, ncode, id);
    if (!entry) return FALSE;
    // With handlerInfo the call is only a question: the entry is reported and the handler does not
    // run. CCmdUI::DoUpdate depends on this to learn whether a command has a handler.
    if (handlerInfo) {
        handlerInfo->pTarget = this;
        handlerInfo->pEntry = entry;
        return TRUE;
    }
    AFX_MSGCALL call;
    call.message = message;
    call.id = id;
    call.code = ncode;
    if (entry->nSig == AfxSig_update) {
        call.cmdUI = static_cast<CCmdUI*>(extra);
        // An update handler works on the CCmdUI object, so without one there is nothing to call it
        // with.
        if (!call.cmdUI) return FALSE;
    } else if (entry->nSig == AfxSig_notify || entry->nSig == AfxSig_notifyEx) {
        auto* notify = static_cast<AFX_NOTIFY*>(extra);
        // Gives call.result a valid address when the caller supplied none; what lands here is not
        // read.
        static LRESULT ignored;
        call.nmhdr = notify ? notify->pNMHDR : nullptr;
        call.result = (notify && notify->pResult) ? notify->pResult : &ignored;
    }
    return AfxDispatchCmdEntry(this, entry, call);
}

// ---- Command UI -----------------------------------------------------------------------

void CCmdUI::Enable(BOOL on)
{
    // Set even when nothing is changed below, because DoUpdate reads it to see whether a handler
    // has already decided the state.
    m_bEnableChanged = TRUE;
    if (m_pMenu) {
        if (m_pSubMenu) return; // a popup's own item is not changed
        ::EnableMenuItem(m_pMenu->m_hMenu, m_nIndex, MF_BYPOSITION | (on ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
    } else if (m_pOther) {
        // The focus moves to the parent before the control is disabled; otherwise the keyboard
        // would stay with a window that takes no input.
        if (!on && ::GetFocus() == m_pOther->m_hWnd) ::SetFocus(::GetParent(m_pOther->m_hWnd));
        m_pOther->EnableWindow(on);
    }
}

void CCmdUI::SetCheck(int check)
{
    if (m_pMenu) {
        // As in Enable, an item that opens a popup is left alone.
        if (m_pSubMenu) return;
        ::CheckMenuItem(m_pMenu->m_hMenu, m_nIndex, MF_BYPOSITION | (check ? MF_CHECKED : MF_UNCHECKED));
    } else if (m_pOther) {
        win::Window* w = win::WindowFromHandle(m_pOther->m_hWnd);
        // Other kinds of control, push buttons included, have no check mark here, so the request
        // is passed over for them.
        if (w && (w->kind == win::Kind::CheckBox || w->kind == win::Kind::RadioButton))
            m_pOther->SendMessage(BM_SETCHECK, static_cast<WPARAM>(check));
    }
}

void CCmdUI::SetRadio(BOOL on)
{
    // A radio mark is shown in the same way as a check mark.
    SetCheck(on ? 1 : 0);
}

void CCmdUI::SetText(const char* text)
{
    if (m_pMenu) {
        if (m_pSubMenu) return;
        // ModifyMenu sets the item's flags anew, so the grey and check states are read first and
        // passed back with the new text.
        UINT state = ::GetMenuState(m_pMenu->m_hMenu, m_nIndex, MF_BYPOSITION);
        ::ModifyMenu(m_pMenu->m_hMenu, m_nIndex, MF_BYPOSITION | MF_STRING | (state & (MF_GRAYED | MF_DISABLED | MF_CHECKED)),
                     m_nID, text);
    } else if (m_pOther) {
        m_pOther->SetWindowText(text);
    }
}

// Asks the target to update this item and returns whether a handler took the request. The same
// object may be used for several items, as m_bEnableChanged is reset on entry.
BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler)
{
    if (!target) return FALSE;
    m_bEnableChanged = FALSE;
    BOOL handled = target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
    // Without an update handler the item follows its command: enabled if a CN_COMMAND handler
    // exists, disabled if not. If a handler called Enable and then let routing continue, its
    // choice stands.
    if (!handled && disableIfNoHandler && !m_bEnableChanged) {
        AFX_CMDHANDLERINFO info;
        // Passing `info` makes this a query, so the command itself is not carried out.
        BOOL hasHandler = target->OnCmdMsg(m_nID, CN_COMMAND, this, &info);
        Enable(hasHandler);
    }
    return handled;
}

BOOL AfxIsCommandEnabled(CCmdTarget* target, UINT id, BOOL disableIfNoHandler)
{
    // The test object takes the place of a menu item or control, so the answer is found without
    // altering anything on screen.
    CTestCmdUI ui;
    ui.m_nID = id;
    ui.DoUpdate(target, disableIfNoHandler);
    return ui.m_bEnabled;
}

_AFX_THREAD_STATE* AfxGetThreadState()
{
    // One object serves the whole program, so the last message and the notification lockout are
    // seen by all windows alike.
    static _AFX_THREAD_STATE state;
    return &state;
}

// ---- Handle maps ------------------------------------------------------------------------

namespace {

// Maps handles to the objects attached to them. The pointers are not owned; an object removes its
// own entry on Detach, on WM_NCDESTROY or in its destructor.
std::unordered_map<HWND, CWnd*>& Permanent()
{
    static std::unordered_map<HWND, CWnd*> map;
    return map;
}

// Remembers the procedure a window had before AfxWndProc took over. It is kept apart from the
// object, so the window still works after its object has been detached.
std::unordered_map<HWND, WNDPROC>& SuperProcs()
{
    static std::unordered_map<HWND, WNDPROC> map;
    return map;
}

// Owns the wrappers handed out for windows that have no object of their own. A wrapper leaves
// `live` when its window is destroyed or gets a permanent object, and then waits in `dead` without
// a handle.
struct Temporaries : win::WindowObserver {
    std::unordered_map<HWND, std::unique_ptr<CWnd>> live;
    std::vector<std::unique_ptr<CWnd>> dead; // kept until idle: callers may still hold them
    bool observing = false;

    void WindowDestroyed(HWND hwnd) override
    {
        // Done for each destroyed window, with or without a wrapper, so a later window that
        // receives the same handle value does not inherit an old procedure.
        SuperProcs().erase(hwnd);
        auto it = live.find(hwnd);
        if (it == live.end()) return;
        // Cleared first, so code that still holds the wrapper sees an object without a window.
        it->second->m_hWnd = nullptr;
        dead.push_back(std::move(it->second));
        live.erase(it);
    }
    ~Temporaries() override
    {
        // With a null handle the CWnd destructor skips its map lookup, which matters at program
        // end, when the other static maps may already be gone.
        for (auto& [h, w] : live) w->m_hWnd = nullptr;
        if (observing) win::RemoveObserver(this);
    }
};

Temporaries& Temps()
{
    static Temporaries temps;
    // Registration waits for the first use and happens once; the flag also tells the destructor
    // whether there is something to remove.
    if (!temps.observing) {
        temps.observing = true;
        win::AddObserver(&temps);
    }
    return temps;
}

// Chooses the wrapper class from the window's kind, so a caller can cast the result of GetDlgItem
// to the control class it expects, for example CEdit for an edit field. Unknown kinds get a plain
// CWnd.
CWnd* MakeTemporary(HWND hwnd)
{
    win::Window* w = win::WindowFromHandle(hwnd);
    std::unique_ptr<CWnd> temp;
    switch (w ? w->kind : win::Kind::Generic) {
    case win::Kind::Edit: temp = std::make_unique<CEdit>(); break;
    case win::Kind::PushButton:
    case win::Kind::CheckBox:
    case win::Kind::RadioButton:
    case win::Kind::GroupBox: temp = std::make_unique<CButton>(); break;
    case win::Kind::Static: temp = std::make_unique<CStatic>(); break;
    case win::Kind::ComboBox: temp = std::make_unique<CComboBox>(); break;
    case win::Kind::ListBox: temp = std::make_unique<CListBox>(); break;
    case win::Kind::Spin: temp = std::make_unique<CSpinButtonCtrl>(); break;
    case win::Kind::Tree: temp = std::make_unique<CTreeCtrl>(); break;
    case win::Kind::Tab: temp = std::make_unique<CTabCtrl>(); break;
    case win::Kind::Grid: temp = std::make_unique<CGridCtrl>(); break;
    default: temp = std::make_unique<CWnd>(); break;
    }
    // The handle is stored without Attach: the wrapper can send messages to the window but is not
    // in the permanent map, so it does not receive the window's own.
    temp->m_hWnd = hwnd;
    CWnd* raw = temp.get();
    Temps().live[hwnd] = std::move(temp);
    return raw;
}

bool g_filterInstalled = false;

void InstallFilter()
{
    // Attach calls this each time, and the flag keeps the message filter from being set more than
    // once.
    if (g_filterInstalled) return;
    g_filterInstalled = true;
    win::SetPreTranslateFilter([](MSG& msg) { return AfxPreTranslateMessage(msg); });
}

} // namespace

void AfxDeleteTemporaryWindows()
{
    // Frees the retired wrappers, so it must run when no caller still holds a pointer from
    // FromHandle. Wrappers in `live` stay.
    Temps().dead.clear();
}

namespace {

// F1 alone in a dialog or a sheet that is a window of its own (Options, the
// wizard, a prompt): that window's help command (ID_HELP) when its class has
// one, else its help; in a frame's windows the frame's accelerator gives
// the help command.
bool HelpKeyInDialog(const MSG& msg)
{
    if (msg.message != WM_KEYDOWN || msg.wParam != VK_F1) return false;
    // F1 together with Shift, Ctrl or Alt is left for others to interpret.
    if (win::IsKeyDown(VK_SHIFT) || win::IsKeyDown(VK_CONTROL) || win::IsKeyDown(VK_MENU)) return false;
    // Climbs from the window with the key to the first one that is not a child, which is the
    // dialog itself even when the focus is in a nested page.
    HWND top = msg.hwnd;
    while (top && (static_cast<DWORD>(GetWindowLong(top, GWL_STYLE)) & WS_CHILD) && ::GetParent(top)) top = ::GetParent(top);
    CWnd* window = top ? CWnd::FromHandlePermanent(top) : nullptr;
    auto* dialog = DYNAMIC_DOWNCAST(CDialog, window);
    auto* sheet = DYNAMIC_DOWNCAST(CPropertySheet, window);
    // Any other top window, such as a frame, goes on to the ordinary key handling.
    if (!dialog && !sheet) return false;
    // A handler for ID_HELP takes precedence; OnHelp below is the fallback when the class has
    // none.
    if (window->OnCmdMsg(ID_HELP, CN_COMMAND, nullptr, nullptr)) return true;
    if (sheet)
        sheet->OnHelp();
    else
        dialog->OnHelp();
    return true;
}

} // namespace

// Offers a message to the objects before it is dispatched; true means it is used up and must not
// be dispatched. The order is dialog help, then the target and its parents, then the main window,
// and last the keys of dialogs without an object.
bool AfxPreTranslateMessage(MSG& msg)
{
    if (HelpKeyInDialog(msg)) return true;
    HWND top = nullptr;
    // The handle is checked on each round, because a PreTranslateMessage that returned FALSE may
    // still have destroyed windows.
    for (HWND h = msg.hwnd; h && IsWindow(h); h = ::GetParent(h)) {
        if (CWnd* p = CWnd::FromHandlePermanent(h)) {
            if (p->PreTranslateMessage(&msg)) return true;
        }
        // Ends up as the outermost window reached, which the tests below compare with the main
        // window.
        top = h;
        if (!(static_cast<DWORD>(GetWindowLong(h, GWL_STYLE)) & WS_CHILD)) break;
    }
    CWinApp* app = AfxGetApp();
    CWnd* main = app ? app->m_pMainWnd : nullptr;
    // The main frame's accelerators act while no modal window is up.
    if (main && main->m_hWnd && top != main->m_hWnd && win::ModalDepth() == 0 && IsWindow(main->m_hWnd))
        if (main->PreTranslateMessage(&msg)) return true;
    // Dialogs without a class-library object still get their keys.
    win::Window* tw = win::WindowFromHandle(top);
    // Limited to the keyboard range from WM_KEYDOWN to WM_SYSCHAR; a dialog with an object had its
    // chance in the loop above.
    if (tw && tw->kind == win::Kind::Dialog && !CWnd::FromHandlePermanent(top) && msg.message >= WM_KEYDOWN &&
        msg.message <= WM_SYSCHAR)
        return IsDialogMessage(top, &msg) != FALSE;
    return false;
}

// The procedure installed in subclassed windows. If the object has been detached meanwhile,
// messages go to the remembered earlier procedure, or to the default one when none is known.
LRESULT AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
    if (!wnd) {
        auto it = SuperProcs().find(hwnd);
        WNDPROC super = it == SuperProcs().end() ? nullptr : it->second;
        return ::CallWindowProc(super ? super : &::DefWindowProc, hwnd, message, wParam, lParam);
    }
    return AfxCallWndProc(wnd, hwnd, message, wParam, lParam);
}

LRESULT AfxCallWndProc(CWnd* wnd, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    _AFX_THREAD_STATE* state = AfxGetThreadState();
    // Handlers often send further messages, which pass through here again. Saving and restoring
    // the record lets Default and GetCurrentMessage see the right message once the inner call has
    // returned.
    MSG saved = state->m_lastSentMsg;
    state->m_lastSentMsg.hwnd = hwnd;
    state->m_lastSentMsg.message = message;
    state->m_lastSentMsg.wParam = wParam;
    state->m_lastSentMsg.lParam = lParam;
    AfxMakeContextCurrentFor(hwnd);
    LRESULT result = wnd->WindowProc(message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // A class that did not pass WM_NCDESTROY on still lets go of the window.
        auto it = Permanent().find(hwnd);
        // `wnd` may already have been deleted by its PostNcDestroy, so it is only compared as a
        // pointer and used if the map still lists it. After a normal OnNcDestroy the entry is gone
        // and nothing happens here.
        if (it != Permanent().end() && it->second == wnd) {
            Permanent().erase(it);
            wnd->m_hWnd = nullptr;
            wnd->PostNcDestroy();
        }
        SuperProcs().erase(hwnd);
    }
    state->m_lastSentMsg = saved;
    return result;
}

// ---- CWnd ------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
    ON_WM_NCDESTROY()
END_MESSAGE_MAP()

CWnd::CWnd() = default;

// Destroys the window if this object is still attached to it. Derived parts are gone by now, so
// messages sent during the destruction reach only CWnd's own handlers; a class that needs them
// must destroy its window earlier.
CWnd::~CWnd()
{
    // Temporary wrappers are not in the permanent map, so deleting one leaves its window alone.
    if (m_hWnd && Permanent().count(m_hWnd) && Permanent()[m_hWnd] == this) {
        // Copied because OnNcDestroy clears m_hWnd while DestroyWindow is running.
        HWND h = m_hWnd;
        if (IsWindow(h)) {
            ::DestroyWindow(h);
        }
        // Looked up again, since the destruction has normally removed the entry already.
        auto it = Permanent().find(h);
        if (it != Permanent().end() && it->second == this) Permanent().erase(it);
        m_hWnd = nullptr;
    }
}

// Finds the attached object, then an existing wrapper, and makes a new wrapper as a last resort.
// The result may therefore be temporary and should not be stored; code that needs a lasting object
// uses FromHandlePermanent.
CWnd* CWnd::FromHandle(HWND hwnd)
{
    if (!IsWindow(hwnd)) return nullptr;
    if (CWnd* p = FromHandlePermanent(hwnd)) return p;
    auto& temps = Temps();
    auto it = temps.live.find(hwnd);
    if (it != temps.live.end()) return it->second.get();
    return MakeTemporary(hwnd);
}

// Makes no wrapper, so nullptr means that no object is attached to the window.
CWnd* CWnd::FromHandlePermanent(HWND hwnd)
{
    if (!hwnd) return nullptr;
    auto it = Permanent().find(hwnd);
    return it == Permanent().end() ? nullptr : it->second;
}

BOOL CWnd::Attach(HWND hwnd)
{
    // Keeps the pairing one to one: neither an object with a window nor a window with an object
    // can be attached again.
    if (!IsWindow(hwnd) || m_hWnd || FromHandlePermanent(hwnd)) return FALSE;
    auto& temps = Temps();
    auto it = temps.live.find(hwnd);
    // A wrapper made earlier for this handle is retired, so that later lookups lead to the
    // permanent object alone.
    if (it != temps.live.end()) {
        it->second->m_hWnd = nullptr;
        temps.dead.push_back(std::move(it->second));
        temps.live.erase(it);
    }
    Permanent()[hwnd] = this;
    m_hWnd = hwnd;
    InstallFilter();
    return TRUE;
}

// Gives up the window without destroying it. AfxWndProc may stay installed and then forwards to
// the remembered procedure; UnsubclassWindow is the call that puts the old one back.
HWND CWnd::Detach()
{
    HWND h = m_hWnd;
    if (h) {
        auto it = Permanent().find(h);
        if (it != Permanent().end() && it->second == this) Permanent().erase(it);
    }
    m_hWnd = nullptr;
    return h;
}

BOOL CWnd::SubclassWindow(HWND hwnd)
{
    // Attached before the procedure is swapped, so AfxWndProc finds the object from its first
    // message on.
    if (!Attach(hwnd)) return FALSE;
    WNDPROC current = reinterpret_cast<WNDPROC>(GetWindowLongPtr(hwnd, GWLP_WNDPROC));
    // A window whose object was detached may still run AfxWndProc. Saving that as the earlier
    // procedure would make DefWindowProc call itself without end, so the remembered one is taken
    // instead.
    if (current != &AfxWndProc) {
        m_pfnSuper = current;
        SuperProcs()[hwnd] = current;
        SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc));
    } else {
        auto it = SuperProcs().find(hwnd);
        m_pfnSuper = it == SuperProcs().end() ? nullptr : it->second;
    }
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    if (!parent) return FALSE;
    HWND item = ::GetDlgItem(parent->m_hWnd, static_cast<int>(id));
    return item ? SubclassWindow(item) : FALSE;
}

HWND CWnd::UnsubclassWindow()
{
    // Must come before Detach, which clears m_hWnd. Without a saved procedure the current one is
    // left in place.
    if (m_hWnd && m_pfnSuper) SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    if (m_hWnd) SuperProcs().erase(m_hWnd);
    m_pfnSuper = nullptr;
    return Detach();
}

// Runs before the window exists; an override may change the fields of `cs`, and returning FALSE
// cancels the creation.
BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!cs.lpszClass) cs.lpszClass = WC_GENERIC;
    return TRUE;
}

BOOL CWnd::Create(const char* className, const char* windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  void* context)
{
    // WS_CHILD is added here, so `id` is taken as a control id and not as a menu further down.
    return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id, context);
}

BOOL CWnd::CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id, void* param)
{
    // Turns corners into position and size: a rectangle 10, 20, 110, 70 becomes x 10, y 20, width
    // 100, height 50.
    return CreateEx(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), param);
}

BOOL CWnd::CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menuOrId, void* param)
{
    CREATESTRUCT cs;
    cs.dwExStyle = exStyle;
    cs.lpszClass = className;
    cs.lpszName = windowName;
    cs.style = static_cast<LONG>(style);
    cs.x = x;
    cs.y = y;
    cs.cx = width;
    cs.cy = height;
    cs.hwndParent = parent;
    cs.hMenu = menuOrId;
    cs.lpCreateParams = param;
    if (!PreCreateWindow(cs)) {
        // No window means no WM_NCDESTROY, so the final call is made here to let a class that
        // deletes itself there do so. The object may be gone after this.
        PostNcDestroy();
        return FALSE;
    }
    win::CreateParams p;
    p.exStyle = cs.dwExStyle;
    // PreCreateWindow may have cleared the class or the name, so both are given a value again.
    p.className = cs.lpszClass ? cs.lpszClass : WC_GENERIC;
    p.text = cs.lpszName ? cs.lpszName : "";
    p.style = static_cast<DWORD>(cs.style);
    p.rect = RECT{cs.x, cs.y, cs.x + cs.cx, cs.y + cs.cy};
    p.parent = cs.hwndParent;
    // One parameter serves two purposes: for a child window it is the control id, for others the
    // menu handle.
    if (p.style & WS_CHILD)
        p.id = static_cast<UINT>(reinterpret_cast<std::uintptr_t>(cs.hMenu));
    else
        p.menu = cs.hMenu;
    p.createParams = cs.lpCreateParams;
    // The object is bound from inside the creation call, so messages sent later in the creation
    // already reach its handlers.
    HWND hwnd = win::CreateWindowWithHook(p, [this](HWND h) { SubclassWindow(h); });
    return hwnd ? TRUE : FALSE;
}

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd) return FALSE;
    // An object whose PostNcDestroy deletes it no longer exists when this returns.
    return ::DestroyWindow(m_hWnd);
}

BOOL CWnd::CreateFromTemplate(UINT templateId, CWnd* parent, DWORD addStyle, DWORD removeStyle)
{
    const win::DialogTemplate* t = win::FindDialog(templateId);
    // An unregistered template is logged and gives FALSE; no window is made and PostNcDestroy is
    // not called.
    if (!t) {
        win::Log("dialog template " + std::to_string(templateId) + " is not registered");
        return FALSE;
    }
    HWND h = win::CreateDialogWindow(*t, parent ? parent->m_hWnd : nullptr, addStyle, removeStyle,
                                     [this](HWND hwnd) { SubclassWindow(hwnd); });
    return h ? TRUE : FALSE;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::SendDlgItemMessage(int id, UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::SendDlgItemMessage(m_hWnd, id, message, wParam, lParam);
}

namespace {
// Visits each child before that child's own children.
void SendToDescendants(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, BOOL deep)
{
    win::Window* w = win::WindowFromHandle(hwnd);
    if (!w) return;
    // A copy is walked because a handler may create or destroy children and so change the list.
    std::vector<HWND> kids = w->children;
    for (HWND c : kids) {
        ::SendMessage(c, message, wParam, lParam);
        if (deep) SendToDescendants(c, message, wParam, lParam, deep);
    }
}
} // namespace

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL deep) const
{
    SendToDescendants(m_hWnd, message, wParam, lParam, deep);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // A message counts as unhandled only when OnWndMsg says so; a handler's result of 0 is still a
    // result.
    if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
    return result;
}

// Passes the message to the procedure the window had before subclassing, which for a standard
// control holds its normal behaviour. Once the window is gone the answer is 0.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!m_hWnd) return 0;
    WNDPROC super = m_pfnSuper ? m_pfnSuper : &::DefWindowProc;
    return ::CallWindowProc(super, m_hWnd, message, wParam, lParam);
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    LRESULT ignored = 0;
    if (!result) result = &ignored;
    // Commands and notifications take routes of their own, as their map entries are matched by id
    // and code and not by message alone.
    if (message == WM_COMMAND) {
        if (OnCommand(wParam, lParam)) {
            *result = 1;
            return TRUE;
        }
        return FALSE;
    }
    if (message == WM_NOTIFY) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header && OnNotify(wParam, lParam, result)) return TRUE;
        return FALSE;
    }
    // Code 0 and id 0 select the entries for plain window messages in FindMessageEntry.
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(GetMessageMap(), message, 0, 0);
    if (!entry) return FALSE;
    AFX_MSGCALL call;
    call.message = message;
    call.wParam = wParam;
    call.lParam = lParam;
    *result = entry->pfn(this, call);
    return TRUE;
}

// Handles commands from menus and accelerators, which have no control handle, and notifications
// from controls, which have one. TRUE means that default processing is skipped.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT id = LOWORD(wParam);
    HWND control = reinterpret_cast<HWND>(lParam);
    int code = HIWORD(wParam);
    if (!control) {
        if (id == 0) return FALSE;
        // A command from a menu or an accelerator that has become disabled is dropped.
        CTestCmdUI state;
        state.m_nID = id;
        OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &state, nullptr);
        // Returning TRUE uses the command up, so neither a handler nor the default procedure sees
        // it.
        if (!state.m_bEnabled) return TRUE;
        // Menus and accelerators differ in the high word; setting CN_COMMAND lets both reach the
        // same map entry.
        code = CN_COMMAND;
    } else {
        // While UpdateData fills this window, its controls report changes the user did not make;
        // these are dropped here.
        if (AfxGetThreadState()->m_hLockoutNotifyWindow == m_hWnd) return TRUE;
        if (CWnd* child = FromHandlePermanent(control)) {
            LRESULT r = 0;
            // The control's own object is asked first, and the parent's map is searched only if it
            // declines.
            if (child != this && child->OnChildNotify(WM_COMMAND, wParam, lParam, &r)) return TRUE;
        }
        // The control's handler may have destroyed this window, in which case routing must not go
        // on.
        if (!IsWindow(m_hWnd)) return TRUE;
    }
    return OnCmdMsg(id, code, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (!header) return FALSE;
    // The same lockout as in OnCommand, for notifications sent by controls during UpdateData.
    if (AfxGetThreadState()->m_hLockoutNotifyWindow == m_hWnd) return TRUE;
    if (CWnd* child = FromHandlePermanent(header->hwndFrom)) {
        if (child != this && child->OnChildNotify(WM_NOTIFY, header->idFrom, lParam, result)) return TRUE;
    }
    AFX_NOTIFY notify;
    notify.pResult = result;
    notify.pNMHDR = header;
    UINT id = static_cast<UINT>(header->idFrom);
    // Packs the low word of the code under WM_NOTIFY, the form that CCmdTarget::OnCmdMsg takes
    // apart again.
    return OnCmdMsg(id, static_cast<int>(MAKELONG(LOWORD(header->code), WM_NOTIFY)), &notify, nullptr);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    return ReflectChildNotify(message, wParam, lParam, result);
}

// Offers a control its own notification through its message map. The message number is raised by
// WM_REFLECT_BASE, so these entries cannot be mistaken for those a parent uses for its children,
// and the id is 0 because the sender is the object itself.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_COMMAND) {
        int code = HIWORD(wParam);
        if (code == CN_COMMAND) return FALSE; // button clicks go to the parent
        return OnCmdMsg(0, static_cast<int>(MAKELONG(static_cast<unsigned>(code), WM_REFLECT_BASE + WM_COMMAND)), nullptr, nullptr);
    }
    if (message == WM_NOTIFY) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        AFX_NOTIFY notify;
        notify.pResult = result;
        notify.pNMHDR = header;
        return OnCmdMsg(0, static_cast<int>(MAKELONG(LOWORD(header->code), WM_REFLECT_BASE + WM_NOTIFY)), &notify, nullptr);
    }
    return FALSE;
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

// Runs default processing with the message as it arrived. Changes a handler made to its own copies
// of the parameters have no effect; to pass changed values, call DefWindowProc.
LRESULT CWnd::Default()
{
    const MSG& m = AfxGetThreadState()->m_lastSentMsg;
    return DefWindowProc(m.message, m.wParam, m.lParam);
}

const MSG* CWnd::GetCurrentMessage() const
{
    return &AfxGetThreadState()->m_lastSentMsg;
}

void CWnd::WinHelp(DWORD_PTR data, UINT command)
{
    // Goes through the application object when there is one, so an override there covers all
    // windows.
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(data, command);
    else
        ::WinHelp(m_hWnd, "", command, data);
}

// Sends a help request to the focused window and then to its parents until one returns nonzero.
// FALSE means that nobody answered and the caller must offer some other help.
BOOL CWnd::HelpFromFocus()
{
    if (!m_hWnd) return FALSE;
    CWnd* topWnd = GetTopLevelParent();
    const HWND top = topWnd ? topWnd->m_hWnd : m_hWnd;
    HWND start = ::GetFocus();
    // A focus outside this top-level window says nothing about it, so the search then begins at
    // this window.
    if (!start || (start != top && !::IsChild(top, start))) start = m_hWnd;
    for (HWND h = start; h && ::IsWindow(h); h = ::GetParent(h)) {
        if (::SendMessage(h, WM_TAVIK_HELPREQUEST, 0, 0)) return TRUE;
        // The top window has been asked by now; going further would cross into its owner.
        if (h == top) break;
    }
    return FALSE;
}

BOOL CWnd::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    return CCmdTarget::OnCmdMsg(id, code, extra, handlerInfo);
}

int CWnd::OnCreate(LPCREATESTRUCT)
{
    return static_cast<int>(Default());
}

void CWnd::OnDestroy()
{
    Default();
}

void CWnd::OnNcDestroy()
{
    // Must run while m_hWnd is still set, because DefWindowProc does nothing without a handle.
    Default();
    HWND h = m_hWnd;
    if (h) {
        auto it = Permanent().find(h);
        if (it != Permanent().end() && it->second == this) Permanent().erase(it);
        SuperProcs().erase(h);
    }
    m_hWnd = nullptr;
    // Comes last, since an override may delete the object; no member may be touched after it.
    PostNcDestroy();
}

void CWnd::OnClose()
{
    Default();
}

int CWnd::GetDlgCtrlID() const
{
    return ::GetDlgCtrlID(m_hWnd);
}

int CWnd::SetDlgCtrlID(int id)
{
    return static_cast<int>(SetWindowLongPtr(m_hWnd, GWLP_ID, id));
}

// A control without an attached object yields a temporary wrapper of the matching class.
CWnd* CWnd::GetDlgItem(int id) const
{
    return FromHandle(::GetDlgItem(m_hWnd, id));
}

CWnd* CWnd::GetParent() const
{
    return FromHandle(::GetParent(m_hWnd));
}

CWnd* CWnd::SetParent(CWnd* newParent)
{
    return FromHandle(::SetParent(m_hWnd, newParent ? newParent->m_hWnd : nullptr));
}

CWnd* CWnd::GetOwner() const
{
    // The owner is kept as a handle and not as a pointer, so an owner whose window is gone gives
    // nullptr instead of a dangling object.
    return m_hWndOwner ? FromHandle(m_hWndOwner) : GetParent();
}

void CWnd::SetOwner(CWnd* owner)
{
    m_hWndOwner = owner ? owner->m_hWnd : nullptr;
}

// Climbs while the window is a child and has a parent. The style test matters because GetParent of
// a popup returns its owner, which is a different top-level window.
CWnd* CWnd::GetTopLevelParent() const
{
    HWND h = m_hWnd;
    while (HWND p = ::GetParent(h)) {
        if (!(static_cast<DWORD>(GetWindowLong(h, GWL_STYLE)) & WS_CHILD)) break;
        h = p;
    }
    return FromHandle(h);
}

CFrameWnd* CWnd::GetParentFrame() const
{
    // Starts with the parent, so a frame does not find itself. Each window is tested for being a
    // frame before the child test ends the climb.
    for (HWND h = ::GetParent(m_hWnd); h; h = ::GetParent(h)) {
        if (CWnd* p = FromHandlePermanent(h); p && p->IsFrameWnd()) return static_cast<CFrameWnd*>(p);
        if (!(static_cast<DWORD>(GetWindowLong(h, GWL_STYLE)) & WS_CHILD)) break;
    }
    return nullptr;
}

CFrameWnd* CWnd::GetTopLevelFrame() const
{
    // If this window is a frame it counts as the starting point, and nested frames are then
    // climbed to the outermost.
    CFrameWnd* frame = IsFrameWnd() ? static_cast<CFrameWnd*>(const_cast<CWnd*>(this)) : GetParentFrame();
    while (frame) {
        CFrameWnd* up = frame->GetParentFrame();
        if (!up) break;
        frame = up;
    }
    return frame;
}

CWnd* CWnd::GetWindow(UINT relation) const
{
    return FromHandle(::GetWindow(m_hWnd, relation));
}

CWnd* CWnd::GetNextWindow(UINT relation) const
{
    return FromHandle(::GetWindow(m_hWnd, relation));
}

CWnd* CWnd::GetDescendantWindow(int id, BOOL onlyPermanent) const
{
    HWND h = FindWindowById(m_hWnd, id);
    if (!h) return nullptr;
    // With onlyPermanent, a window that exists but has no object gives nullptr, and no wrapper is
    // made for it.
    return onlyPermanent ? FromHandlePermanent(h) : FromHandle(h);
}

CWnd* CWnd::ChildWindowFromPoint(POINT point) const
{
    return FromHandle(::ChildWindowFromPoint(m_hWnd, point));
}

CWnd* CWnd::ChildWindowFromPoint(POINT point, UINT flags) const
{
    return FromHandle(::ChildWindowFromPointEx(m_hWnd, point, flags));
}

BOOL CWnd::IsChild(const CWnd* wnd) const
{
    return wnd ? ::IsChild(m_hWnd, wnd->m_hWnd) : FALSE;
}

CWnd* CWnd::GetFocus()
{
    return FromHandle(::GetFocus());
}

CWnd* CWnd::GetActiveWindow()
{
    return FromHandle(::GetActiveWindow());
}

CWnd* CWnd::SetFocus()
{
    return FromHandle(::SetFocus(m_hWnd));
}

CWnd* CWnd::SetActiveWindow()
{
    return FromHandle(::SetActiveWindow(m_hWnd));
}

CMenu* CWnd::GetMenu() const
{
    return CMenu::FromHandle(::GetMenu(m_hWnd));
}

BOOL CWnd::SetMenu(CMenu* menu)
{
    return ::SetMenu(m_hWnd, menu ? menu->m_hMenu : nullptr);
}

void CWnd::DrawMenuBar()
{
    ::DrawMenuBar(m_hWnd);
}

void CWnd::SetWindowText(const char* text)
{
    ::SetWindowText(m_hWnd, text);
}

int CWnd::GetWindowText(char* buffer, int size) const
{
    return ::GetWindowText(m_hWnd, buffer, size);
}

void CWnd::GetWindowText(CString& text) const
{
    text = win::GetText(m_hWnd);
}

CString CWnd::GetWindowText() const
{
    return CString(win::GetText(m_hWnd));
}

int CWnd::GetWindowTextLength() const
{
    return ::GetWindowTextLength(m_hWnd);
}

void CWnd::SetDlgItemText(int id, const char* text)
{
    ::SetDlgItemText(m_hWnd, id, text);
}

int CWnd::GetDlgItemText(int id, CString& text) const
{
    text = win::GetText(::GetDlgItem(m_hWnd, id));
    return text.GetLength();
}

int CWnd::GetDlgItemText(int id, char* buffer, int size) const
{
    return static_cast<int>(::GetDlgItemText(m_hWnd, id, buffer, size));
}

void CWnd::SetDlgItemInt(int id, UINT value, BOOL isSigned)
{
    ::SetDlgItemInt(m_hWnd, id, value, isSigned);
}

UINT CWnd::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const
{
    return ::GetDlgItemInt(m_hWnd, id, translated, isSigned);
}

void CWnd::CheckDlgButton(int id, UINT check)
{
    ::CheckDlgButton(m_hWnd, id, check);
}

UINT CWnd::IsDlgButtonChecked(int id) const
{
    return ::IsDlgButtonChecked(m_hWnd, id);
}

void CWnd::CheckRadioButton(int firstId, int lastId, int checkId)
{
    ::CheckRadioButton(m_hWnd, firstId, lastId, checkId);
}

int CWnd::GetCheckedRadioButton(int firstId, int lastId) const
{
    // Both ends are included, and ids without a control are passed over. Zero stands for no
    // checked button.
    for (int id = firstId; id <= lastId; ++id)
        if (::GetDlgItem(m_hWnd, id) && ::IsDlgButtonChecked(m_hWnd, id)) return id;
    return 0;
}

BOOL CWnd::EnableWindow(BOOL enable)
{
    return ::EnableWindow(m_hWnd, enable);
}

BOOL CWnd::IsWindowEnabled() const
{
    return ::IsWindowEnabled(m_hWnd);
}

BOOL CWnd::ShowWindow(int command)
{
    return ::ShowWindow(m_hWnd, command);
}

BOOL CWnd::IsWindowVisible() const
{
    return ::IsWindowVisible(m_hWnd);
}

DWORD CWnd::GetStyle() const
{
    return static_cast<DWORD>(GetWindowLong(m_hWnd, GWL_STYLE));
}

DWORD CWnd::GetExStyle() const
{
    return static_cast<DWORD>(GetWindowLong(m_hWnd, GWL_EXSTYLE));
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags)
{
    DWORD old = GetStyle();
    // Bits are removed before others are added, so a bit in both masks ends up set: 6 without 2
    // and with 1 becomes 5.
    DWORD now = (old & ~remove) | add;
    if (old == now) return FALSE;
    SetWindowLong(m_hWnd, GWL_STYLE, static_cast<LONG>(now));
    // Nonzero flags ask for a SetWindowPos that keeps position, size and order, for example to
    // have the frame recalculated.
    if (flags) ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | flags);
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags)
{
    DWORD old = GetExStyle();
    DWORD now = (old & ~remove) | add;
    // FALSE means that nothing had to change, and no repositioning is requested then.
    if (old == now) return FALSE;
    SetWindowLong(m_hWnd, GWL_EXSTYLE, static_cast<LONG>(now));
    if (flags) ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | flags);
    return TRUE;
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint)
{
    ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}

void CWnd::MoveWindow(LPCRECT rect, BOOL repaint)
{
    if (rect) ::MoveWindow(m_hWnd, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    return ::SetWindowPos(m_hWnd, insertAfter ? insertAfter->m_hWnd : nullptr, x, y, cx, cy, flags);
}

void CWnd::GetWindowRect(LPRECT rect) const
{
    // On failure the rectangle is zeroed, so the caller does not go on with leftover values.
    if (rect && !::GetWindowRect(m_hWnd, rect)) *rect = RECT{};
}

void CWnd::GetClientRect(LPRECT rect) const
{
    if (rect && !::GetClientRect(m_hWnd, rect)) *rect = RECT{};
}

void CWnd::ClientToScreen(LPPOINT point) const
{
    ::ClientToScreen(m_hWnd, point);
}

void CWnd::ClientToScreen(LPRECT rect) const
{
    if (!rect) return;
    // The two corners are converted separately and then put back together, so width and height
    // stay the same.
    POINT a{rect->left, rect->top}, b{rect->right, rect->bottom};
    ::ClientToScreen(m_hWnd, &a);
    ::ClientToScreen(m_hWnd, &b);
    *rect = RECT{a.x, a.y, b.x, b.y};
}

void CWnd::ScreenToClient(LPPOINT point) const
{
    ::ScreenToClient(m_hWnd, point);
}

void CWnd::ScreenToClient(LPRECT rect) const
{
    if (!rect) return;
    POINT a{rect->left, rect->top}, b{rect->right, rect->bottom};
    ::ScreenToClient(m_hWnd, &a);
    ::ScreenToClient(m_hWnd, &b);
    *rect = RECT{a.x, a.y, b.x, b.y};
}

void CWnd::SetFont(CFont* font, BOOL redraw)
{
    // Just the pointer is kept, so the CFont must outlive its use here; GetFont hands the same
    // pointer back.
    m_pFont = font;
    if (font) {
        if (win::Window* w = win::WindowFromHandle(m_hWnd)) {
            w->fontName = font->m_face.str();
            // m_size is in tenths of the unit fontSize uses, so 80 becomes 8.
            w->fontSize = font->m_size / 10;
        }
    }
    // Sent for a null font as well; in that case the window keeps its face and size.
    SendMessage(WM_SETFONT, 0, redraw);
}

CFont* CWnd::GetFont() const
{
    return m_pFont;
}

DWORD CWnd::GetWindowContextHelpId() const
{
    return ::GetWindowContextHelpId(m_hWnd);
}

BOOL CWnd::SetWindowContextHelpId(DWORD id)
{
    return ::SetWindowContextHelpId(m_hWnd, id);
}

BOOL CWnd::EnableToolTips(BOOL enable)
{
    if (!m_hWnd) return FALSE;
    win::ShowChildToolTips(m_hWnd, enable != FALSE);
    return TRUE;
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, void* unused)
{
    return ::SetTimer(m_hWnd, id, elapse, unused);
}

BOOL CWnd::KillTimer(UINT_PTR id)
{
    return ::KillTimer(m_hWnd, id);
}

int CWnd::MessageBox(const char* text, const char* caption, UINT type)
{
    CWinApp* app = AfxGetApp();
    // Without a caption the application's name is the title, and without that the title is empty.
    std::string title = caption ? caption : (app && app->m_pszAppName ? app->m_pszAppName : "");
    return win::MessageBox(text ? text : "", title, type, 0);
}

// Runs the class's DoDataExchange to load the controls (FALSE) or to read and check them (TRUE).
// The result is FALSE once an exception ends it; values read before the refused control have by
// then been stored in their members.
BOOL CWnd::UpdateData(BOOL saveAndValidate)
{
    _AFX_THREAD_STATE* state = AfxGetThreadState();
    HWND oldLockout = state->m_hLockoutNotifyWindow;
    // Makes OnCommand and OnNotify ignore this window's controls, whose contents are about to
    // change by program.
    state->m_hLockoutNotifyWindow = m_hWnd;
    CDataExchange dx(this, saveAndValidate);
    BOOL ok = FALSE;
    try {
        DoDataExchange(&dx);
        ok = TRUE;
    } catch (CUserException* e) {
        // Whoever threw this has already shown the message, so it is only released.
        e->Delete();
    } catch (CException* e) {
        // Other exceptions have not been shown yet, so the user is told here.
        e->ReportError();
        e->Delete();
    }
    // The former value is put back, not null, so an exchange inside another leaves the outer
    // lockout in force.
    state->m_hLockoutNotifyWindow = oldLockout;
    return ok;
}

void CWnd::DoDataExchange(CDataExchange*) {}

// Sends an update request for each direct child that has a usable id; children of children are not
// visited.
void CWnd::UpdateDialogControls(CCmdTarget* target, BOOL disableIfNoHandler)
{
    win::Window* w = win::WindowFromHandle(m_hWnd);
    if (!w || !target) return;
    // Copied because update handlers may change the set of children.
    std::vector<HWND> kids = w->children;
    for (HWND c : kids) {
        CWnd* child = FromHandle(c);
        if (!child) continue;
        int id = child->GetDlgCtrlID();
        // These two ids are given to controls that carry no command, such as labels, so there is
        // nothing to ask about them.
        if (id == 0 || id == 0xFFFF) continue;
        win::Window* cw = win::WindowFromHandle(c);
        CCmdUI ui;
        ui.m_nID = static_cast<UINT>(id);
        ui.m_pOther = child;
        // Only push buttons are disabled for want of a handler.
        BOOL disable = disableIfNoHandler && cw && cw->kind == win::Kind::PushButton;
        ui.DoUpdate(target, disable);
    }
}

// ---- Menus --------------------------------------------------------------------------------

namespace {
// Owns the wrappers made by CMenu::FromHandle and keeps one for each handle, so repeated calls
// return the same pointer.
std::unordered_map<HMENU, std::unique_ptr<CMenu>>& TempMenus()
{
    static std::unordered_map<HMENU, std::unique_ptr<CMenu>> map;
    return map;
}
} // namespace

CMenu::~CMenu()
{
    // A wrapper from FromHandle does not own its menu, so only other objects destroy theirs.
    if (m_hMenu && !temporary_) ::DestroyMenu(m_hMenu);
}

BOOL CMenu::CreateMenu()
{
    // Refusing a second menu keeps the first handle from being lost undestroyed; the other loading
    // calls do the same.
    if (m_hMenu) return FALSE;
    m_hMenu = ::CreateMenu();
    return m_hMenu ? TRUE : FALSE;
}

BOOL CMenu::CreatePopupMenu()
{
    if (m_hMenu) return FALSE;
    m_hMenu = ::CreatePopupMenu();
    return m_hMenu ? TRUE : FALSE;
}

BOOL CMenu::LoadMenu(UINT id)
{
    if (m_hMenu) return FALSE;
    m_hMenu = win::LoadMenuResource(id);
    return m_hMenu ? TRUE : FALSE;
}

// From here on the object owns the menu and its destructor destroys it, unless Detach is called
// first.
BOOL CMenu::Attach(HMENU menu)
{
    if (m_hMenu || !IsMenu(menu)) return FALSE;
    m_hMenu = menu;
    return TRUE;
}

HMENU CMenu::Detach()
{
    // The caller now has the handle and the duty to destroy it.
    HMENU h = m_hMenu;
    m_hMenu = nullptr;
    return h;
}

BOOL CMenu::DestroyMenu()
{
    if (!m_hMenu) return FALSE;
    BOOL ok = ::DestroyMenu(m_hMenu);
    // Cleared so that the destructor does not destroy the menu a second time.
    m_hMenu = nullptr;
    return ok;
}

CMenu* CMenu::FromHandle(HMENU menu)
{
    if (!IsMenu(menu)) return nullptr;
    auto& temps = TempMenus();
    auto it = temps.find(menu);
    if (it != temps.end()) return it->second.get();
    auto temp = std::make_unique<CMenu>();
    temp->m_hMenu = menu;
    // Marks the wrapper as not owning; without it, deleting the wrapper would destroy a menu that
    // belongs to someone else.
    temp->temporary_ = true;
    CMenu* raw = temp.get();
    temps[menu] = std::move(temp);
    return raw;
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR idOrPopup, const char* text)
{
    return ::AppendMenu(m_hMenu, flags, idOrPopup, text);
}

BOOL CMenu::InsertMenu(UINT position, UINT flags, UINT_PTR idOrPopup, const char* text)
{
    return ::InsertMenu(m_hMenu, position, flags, idOrPopup, text);
}

BOOL CMenu::ModifyMenu(UINT position, UINT flags, UINT_PTR idOrPopup, const char* text)
{
    return ::ModifyMenu(m_hMenu, position, flags, idOrPopup, text);
}

BOOL CMenu::DeleteMenu(UINT position, UINT flags)
{
    return ::DeleteMenu(m_hMenu, position, flags);
}

BOOL CMenu::RemoveMenu(UINT position, UINT flags)
{
    return ::RemoveMenu(m_hMenu, position, flags);
}

UINT CMenu::EnableMenuItem(UINT item, UINT flags)
{
    return ::EnableMenuItem(m_hMenu, item, flags);
}

UINT CMenu::CheckMenuItem(UINT item, UINT flags)
{
    return ::CheckMenuItem(m_hMenu, item, flags);
}

UINT CMenu::GetMenuState(UINT item, UINT flags) const
{
    return ::GetMenuState(m_hMenu, item, flags);
}

int CMenu::GetMenuItemCount() const
{
    return ::GetMenuItemCount(m_hMenu);
}

UINT CMenu::GetMenuItemID(int position) const
{
    return ::GetMenuItemID(m_hMenu, position);
}

CMenu* CMenu::GetSubMenu(int position) const
{
    // The popup still belongs to its parent menu, so the returned wrapper is temporary and must
    // not be used to destroy it.
    return FromHandle(::GetSubMenu(m_hMenu, position));
}

int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const
{
    // The first call passes no buffer and only measures; the second copies. For "Open" n is 4, the
    // buffer has 5 bytes for the terminator, and the resize drops that byte again.
    int n = ::GetMenuString(m_hMenu, item, nullptr, 0, flags);
    std::string buffer(static_cast<size_t>(n) + 1, '\0');
    n = ::GetMenuString(m_hMenu, item, buffer.data(), n + 1, flags);
    buffer.resize(static_cast<size_t>(n));
    text = buffer;
    return n;
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect)
{
    return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner ? owner->m_hWnd : nullptr, rect);
}

// ---- GDI stand-ins -----------------------------------------------------------------------

BOOL CBitmap::LoadBitmap(UINT id)
{
    // The id is stored even when the bitmap is not found, since CImageList::Add does its own
    // lookup.
    m_id = id;
    return win::FindBitmap(id) ? TRUE : FALSE;
}

BOOL CImageList::Create(int cx, int cy, UINT, int, int)
{
    m_cx = cx;
    m_cy = cy;
    m_count = 0;
    return TRUE;
}

BOOL CImageList::Create(UINT bitmapId, int cx, int, COLORREF)
{
    m_bitmapId = bitmapId;
    m_cx = cx;
    const win::ImageResource* image = win::FindBitmap(bitmapId);
    // The bitmap is a strip of equal images: 64 pixels at 16 each give 4. The test on cx avoids a
    // division by zero.
    m_count = (image && cx > 0) ? image->width / cx : 0;
    return image ? TRUE : FALSE;
}

int CImageList::Add(CBitmap* bitmap, COLORREF)
{
    if (!bitmap) return -1;
    const win::ImageResource* image = win::FindBitmap(bitmap->m_id);
    int first = m_count;
    // A bitmap that is missing or narrower than one image still counts as one, so later indexes
    // stay in step. With 4 images present, adding a strip of two returns 4 and leaves 6.
    m_count += (image && m_cx > 0) ? std::max(1, image->width / m_cx) : 1;
    return first;
}

// ---- Dialog data exchange -------------------------------------------------------------------

namespace {

const char* DefaultPrompt(UINT id)
{
    // Fallback texts for when the string table has none; %1 and %2 are filled in by Prompt.
    switch (id) {
    case AFX_IDP_PARSE_INT: return "Введите целое число.";
    case AFX_IDP_PARSE_REAL: return "Введите число.";
    case AFX_IDP_PARSE_INT_RANGE: return "Введите целое число от %1 до %2.";
    case AFX_IDP_PARSE_REAL_RANGE: return "Введите число от %1 до %2.";
    case AFX_IDP_PARSE_STRING_SIZE: return "Введите не более %1 символов.";
    case AFX_IDP_PARSE_RADIO_BUTTON: return "Выберите один из вариантов.";
    case AFX_IDP_PARSE_BYTE: return "Введите целое число от 0 до 255.";
    case AFX_IDP_PARSE_UINT: return "Введите целое неотрицательное число.";
    default: return "";
    }
}

// Shows an exchange message: the string-table text if there is one, else ours.
void Prompt(UINT id, const char* arg1 = nullptr, const char* arg2 = nullptr)
{
    std::string format = win::HasString(id) ? win::LoadString(id) : DefaultPrompt(id);
    const char* args[] = {arg1, arg2};
    CString text = AfxFormatStrings(format.c_str(), args, 2);
    // The prompt's id also gives the help topic, counted from HID_BASE_PROMPT.
    AfxMessageBox(text, MB_ICONEXCLAMATION | MB_OK, static_cast<UINT>(HID_BASE_PROMPT + id));
}

std::string Trimmed(const std::string& s)
{
    // Spaces and tabs at the ends are forgiven; a text of nothing else becomes empty, which the
    // number parsers refuse.
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

bool ParseLong(const std::string& text, long long& value)
{
    std::string t = Trimmed(text);
    if (t.empty()) return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old value would spoil
    // the test below.
    errno = 0;
    value = std::strtoll(t.c_str(), &end, 10);
    // The whole text must be used up: "12" passes, while "12a" stops at the 'a' and is refused.
    // `value` may have been written even when the result is false.
    return errno == 0 && end && *end == 0;
}

bool ParseDouble(const std::string& text, double& value)
{
    std::string t = Trimmed(text);
    if (t.empty()) return false;
    char* end = nullptr;
    value = win::StrToD(t.c_str(), &end);
    // Besides leftover characters, this refuses infinities and NaN, so range checks later deal
    // with ordinary numbers.
    return end && *end == 0 && std::isfinite(value);
}

// Shared exchange for the integer types. Parsing into a long long lets the limits be tested before
// narrowing: 70000 for a short is refused instead of turning into 4464. `value` changes only after
// the checks pass, because Fail throws.
template <class T>
void TextNumber(CDataExchange* dx, int id, T& value, long long lo, long long hi, UINT promptId)
{
    HWND h = dx->PrepareEditCtrl(id);
    if (!h) return;
    if (dx->m_bSaveAndValidate) {
        long long v;
        if (!ParseLong(win::GetText(h), v) || v < lo || v > hi) {
            Prompt(promptId);
            dx->Fail();
        }
        value = static_cast<T>(v);
    } else {
        // Going through long long makes a BYTE of 65 appear as "65" and not as a letter.
        SetWindowText(h, std::to_string(static_cast<long long>(value)).c_str());
    }
}

std::string FormatG(double v, int digits)
{
    // The digit count limits what is shown to what the type can hold: a float 0.1 printed with
    // FLT_DIG gives "0.1", without the noise of its binary form.
    return win::FormatC("%.*g", digits, v);
}

} // namespace

// Finds the control and remembers it as the one to blame if a later check fails. A missing control
// is logged and gives nullptr, on which the DDX functions return and leave the value as it was.
HWND CDataExchange::PrepareCtrl(int id)
{
    HWND h = m_pDlgWnd ? ::GetDlgItem(m_pDlgWnd->m_hWnd, id) : nullptr;
    if (!h) {
        win::Log("data exchange: control " + std::to_string(id) + " is missing");
        return nullptr;
    }
    m_hWndLastControl = h;
    m_bEditLastControl = FALSE;
    return h;
}

HWND CDataExchange::PrepareEditCtrl(int id)
{
    HWND h = PrepareCtrl(id);
    // Fail uses this mark to choose how it gives the focus back.
    if (h) m_bEditLastControl = TRUE;
    return h;
}

// Puts the user back at the control prepared last and throws, so it does not return. Code after a
// call to Fail can rely on the value being valid. CWnd::UpdateData catches the exception.
void CDataExchange::Fail()
{
    if (m_bSaveAndValidate && IsWindow(m_hWndLastControl)) {
        if (m_bEditLastControl)
            win::FocusControl(m_hWndLastControl);
        else
            ::SetFocus(m_hWndLastControl);
    }
    AfxThrowUserException();
}

// Takes the text as it stands; limits such as a maximum length come from a DDV call placed after
// this one.
void DDX_Text(CDataExchange* dx, int id, CString& value)
{
    HWND h = dx->PrepareEditCtrl(id);
    if (!h) return;
    if (dx->m_bSaveAndValidate)
        value = win::GetText(h);
    else
        SetWindowText(h, value);
}

void DDX_Text(CDataExchange* dx, int id, int& value)
{
    TextNumber(dx, id, value, INT32_MIN, INT32_MAX, AFX_IDP_PARSE_INT);
}

void DDX_Text(CDataExchange* dx, int id, UINT& value)
{
    // UINT32_MAX fits in a long long, so the upper limit is compared without wrapping and a minus
    // sign leads to the prompt.
    TextNumber(dx, id, value, 0, UINT32_MAX, AFX_IDP_PARSE_UINT);
}

void DDX_Text(CDataExchange* dx, int id, long& value)
{
    // Limited to 32 bits even where long is wider, so a larger number typed in is refused.
    TextNumber(dx, id, value, INT32_MIN, INT32_MAX, AFX_IDP_PARSE_INT);
}

void DDX_Text(CDataExchange* dx, int id, short& value)
{
    TextNumber(dx, id, value, INT16_MIN, INT16_MAX, AFX_IDP_PARSE_INT);
}

void DDX_Text(CDataExchange* dx, int id, BYTE& value)
{
    TextNumber(dx, id, value, 0, 255, AFX_IDP_PARSE_BYTE);
}

void DDX_Text(CDataExchange* dx, int id, double& value)
{
    HWND h = dx->PrepareEditCtrl(id);
    if (!h) return;
    if (dx->m_bSaveAndValidate) {
        double v;
        if (!ParseDouble(win::GetText(h), v)) {
            Prompt(AFX_IDP_PARSE_REAL);
            dx->Fail();
        }
        value = v;
    } else {
        // Shown with 15 significant digits, so loading and saving without an edit can round a
        // value that needs more.
        SetWindowText(h, FormatG(value, DBL_DIG).c_str());
    }
}

void DDX_Text(CDataExchange* dx, int id, float& value)
{
    HWND h = dx->PrepareEditCtrl(id);
    if (!h) return;
    if (dx->m_bSaveAndValidate) {
        double v;
        // The number is checked as a double first, because a value beyond FLT_MAX cannot be held
        // in a float.
        if (!ParseDouble(win::GetText(h), v) || std::fabs(v) > FLT_MAX) {
            Prompt(AFX_IDP_PARSE_REAL);
            dx->Fail();
        }
        value = static_cast<float>(v);
    } else {
        SetWindowText(h, FormatG(value, FLT_DIG).c_str());
    }
}

// The value is 0 for unchecked, 1 for checked and 2 for the third state. Other numbers are shown
// as unchecked when loading.
void DDX_Check(CDataExchange* dx, int id, int& value)
{
    HWND h = dx->PrepareCtrl(id);
    if (!h) return;
    if (dx->m_bSaveAndValidate)
        value = static_cast<int>(::SendMessage(h, BM_GETCHECK, 0, 0));
    else
        ::SendMessage(h, BM_SETCHECK, static_cast<WPARAM>(value < 0 || value > 2 ? 0 : value), 0);
}

void DDX_Check(CDataExchange* dx, int id, bool& value)
{
    int v = value ? 1 : 0;
    DDX_Check(dx, id, v);
    // The third state, 2, becomes true here.
    value = v != 0;
}

// `id` names the first button of a group and the value is a position in it. With three buttons and
// the second one checked, the value saved is 1; with none checked it is -1.
void DDX_Radio(CDataExchange* dx, int id, int& value)
{
    HWND first = dx->PrepareCtrl(id);
    if (!first) return;
    win::Window* parent = win::WindowFromHandle(::GetParent(first));
    if (!parent) return;
    const auto& kids = parent->children;
    auto it = std::find(kids.begin(), kids.end(), first);
    // Set after the lookups have succeeded, so a missing control does not wipe the value.
    if (dx->m_bSaveAndValidate) value = -1;
    int index = 0;
    for (; it != kids.end(); ++it) {
        win::Window* w = win::WindowFromHandle(*it);
        if (!w) continue;
        // WS_GROUP marks the start of the next group. The first button normally has it too and is
        // therefore left out of the test.
        if (*it != first && (w->style & WS_GROUP)) break;
        // Labels and other controls between the buttons do not use up an index.
        if (w->kind != win::Kind::RadioButton) continue;
        if (dx->m_bSaveAndValidate) {
            if (w->button.check == BST_CHECKED) value = index;
        } else {
            ::SendMessage(*it, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
        ++index;
    }
}

// An index of -1 means no selection, both when read and when set.
void DDX_CBIndex(CDataExchange* dx, int id, int& index)
{
    HWND h = dx->PrepareCtrl(id);
    if (!h) return;
    if (dx->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessage(h, CB_GETCURSEL, 0, 0));
    else
        ::SendMessage(h, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

namespace {
bool ComboEditable(HWND h)
{
    win::Window* w = win::WindowFromHandle(h);
    // The low two style bits hold the type of combo box; only the plain drop-down list has no edit
    // field to write into.
    return w && (w->style & 0x3) != CBS_DROPDOWNLIST;
}
} // namespace

// Loading selects the first entry that begins with the value, so "12" can select "125";
// DDX_CBStringExact avoids that. If no entry fits, the text goes into the edit field where there
// is one, and a drop-down list is left as it was.
void DDX_CBString(CDataExchange* dx, int id, CString& value)
{
    HWND h = dx->PrepareCtrl(id);
    if (!h) return;
    if (dx->m_bSaveAndValidate) {
        value = win::GetText(h);
        return;
    }
    if (::SendMessage(h, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString())) == CB_ERR &&
        ComboEditable(h))
        SetWindowText(h, value);
}

void DDX_CBStringExact(CDataExchange* dx, int id, CString& value)
{
    HWND h = dx->PrepareCtrl(id);
    if (!h) return;
    if (dx->m_bSaveAndValidate) {
        value = win::GetText(h);
        return;
    }
    // Compares whole entries, and the -1 starts the search at the top of the list.
    LRESULT i = ::SendMessage(h, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString()));
    if (i != CB_ERR)
        ::SendMessage(h, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
    else if (ComboEditable(h))
        SetWindowText(h, value);
}

// As with combo boxes, -1 stands for no selection.
void DDX_LBIndex(CDataExchange* dx, int id, int& index)
{
    HWND h = dx->PrepareCtrl(id);
    if (!h) return;
    if (dx->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessage(h, LB_GETCURSEL, 0, 0));
    else
        ::SendMessage(h, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_LBString(CDataExchange* dx, int id, CString& value)
{
    HWND h = dx->PrepareCtrl(id);
    if (!h) return;
    if (dx->m_bSaveAndValidate) {
        int i = static_cast<int>(::SendMessage(h, LB_GETCURSEL, 0, 0));
        win::Window* w = win::WindowFromHandle(h);
        // With no selection i is negative and the value becomes empty; the upper test guards the
        // access to the item list.
        value = (w && i >= 0 && i < static_cast<int>(w->list.items.size())) ? w->list.items[static_cast<size_t>(i)].text : std::string();
    } else {
        ::SendMessage(h, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString()));
    }
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control)
{
    // The exchange runs many times in a dialog's life, but the object is attached once; later
    // rounds stop here.
    if (control.m_hWnd) return;
    HWND h = dx->PrepareCtrl(id);
    if (h) control.SubclassWindow(h);
}

// Must directly follow the DDX call for the same control. When loading, it sets the typing limit
// of the control prepared last; when saving, it checks the length, since text put there by program
// may exceed the limit.
void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars)
{
    if (!dx->m_bSaveAndValidate) {
        if (dx->m_hWndLastControl) ::SendMessage(dx->m_hWndLastControl, EM_LIMITTEXT, static_cast<WPARAM>(maxChars), 0);
        return;
    }
    if (value.GetLength() > maxChars) {
        Prompt(AFX_IDP_PARSE_STRING_SIZE, std::to_string(maxChars).c_str());
        dx->Fail();
    }
}

namespace {
// Both limits are allowed values. Nothing is checked when loading, so a stored value out of range
// is still shown.
template <class T>
void MinMaxInteger(CDataExchange* dx, T value, T lo, T hi)
{
    if (!dx->m_bSaveAndValidate) return;
    if (value < lo || value > hi) {
        // The temporary strings live until Prompt returns, so passing their c_str pointers is
        // valid.
        Prompt(AFX_IDP_PARSE_INT_RANGE, std::to_string(lo).c_str(), std::to_string(hi).c_str());
        dx->Fail();
    }
}
} // namespace

void DDV_MinMaxInt(CDataExchange* dx, int value, int minVal, int maxVal)
{
    MinMaxInteger(dx, value, minVal, maxVal);
}

void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT minVal, UINT maxVal)
{
    MinMaxInteger(dx, value, minVal, maxVal);
}

void DDV_MinMaxLong(CDataExchange* dx, long value, long minVal, long maxVal)
{
    MinMaxInteger(dx, value, minVal, maxVal);
}

void DDV_MinMaxDWord(CDataExchange* dx, DWORD value, DWORD minVal, DWORD maxVal)
{
    MinMaxInteger(dx, value, minVal, maxVal);
}

void DDV_MinMaxByte(CDataExchange* dx, BYTE value, BYTE minVal, BYTE maxVal)
{
    // Widened to int, so the byte check uses the same template instance as DDV_MinMaxInt.
    MinMaxInteger(dx, static_cast<int>(value), static_cast<int>(minVal), static_cast<int>(maxVal));
}

void DDV_MinMaxDouble(CDataExchange* dx, double value, double minVal, double maxVal)
{
    if (!dx->m_bSaveAndValidate) return;
    if (value < minVal || value > maxVal) {
        // The limits are printed with the same digits DDX_Text uses, so the prompt matches what
        // the field would show.
        Prompt(AFX_IDP_PARSE_REAL_RANGE, FormatG(minVal, DBL_DIG).c_str(), FormatG(maxVal, DBL_DIG).c_str());
        dx->Fail();
    }
}

void DDV_MinMaxFloat(CDataExchange* dx, float value, float minVal, float maxVal)
{
    if (!dx->m_bSaveAndValidate) return;
    if (value < minVal || value > maxVal) {
        // FLT_DIG keeps a limit such as 0.1f from appearing with the extra digits of its double
        // form.
        Prompt(AFX_IDP_PARSE_REAL_RANGE, FormatG(minVal, FLT_DIG).c_str(), FormatG(maxVal, FLT_DIG).c_str());
        dx->Fail();
    }
}

// ---- Controls ---------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)
IMPLEMENT_DYNAMIC(CGridCtrl, CWnd)

BOOL CStatic::Create(const char* text, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(WC_STATIC, text, style, rect, parent, id);
}

BOOL CButton::Create(const char* text, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(WC_BUTTON, text, style, rect, parent, id);
}

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(WC_EDIT, "", style, rect, parent, id);
}

void CEdit::GetSel(int& start, int& end) const
{
    // The message writes through two DWORD pointers, so locals of that type are used and then
    // converted to int.
    DWORD s = 0, e = 0;
    SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
    start = static_cast<int>(s);
    end = static_cast<int>(e);
}

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(WC_COMBOBOX, "", style, rect, parent, id);
}

void CComboBox::GetLBText(int index, CString& text) const
{
    int n = GetLBTextLen(index);
    // A negative length means that there is no such entry, and the text becomes empty.
    if (n < 0) {
        text.Empty();
        return;
    }
    // One extra byte takes the terminator that is copied along; the resize below removes it from
    // the text.
    std::string buffer(static_cast<size_t>(n) + 1, '\0');
    GetLBText(index, buffer.data());
    buffer.resize(static_cast<size_t>(n));
    text = buffer;
}

BOOL CListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(WC_LISTBOX, "", style, rect, parent, id);
}

void CListBox::GetText(int index, CString& text) const
{
    int n = GetTextLen(index);
    // An index outside the list gives a negative length, answered with an empty text.
    if (n < 0) {
        text.Empty();
        return;
    }
    std::string buffer(static_cast<size_t>(n) + 1, '\0');
    GetText(index, buffer.data());
    buffer.resize(static_cast<size_t>(n));
    text = buffer;
}

BOOL CSpinButtonCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(UPDOWN_CLASS, "", style, rect, parent, id);
}

void CSpinButtonCtrl::GetRange(int& lower, int& upper) const
{
    DWORD r = GetRange();
    // The packed value has the upper limit in the low word and the lower in the high word, both
    // signed: 0xFFF60064 means from -10 to 100. Without the SHORT casts, -10 would read as 65526.
    upper = static_cast<SHORT>(LOWORD(r));
    lower = static_cast<SHORT>(HIWORD(r));
}

void CSpinButtonCtrl::GetRange32(int& lower, int& upper) const
{
    // Carries full 32-bit limits, which the packed form of GetRange cannot.
    SendMessage(UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
}

BOOL CTreeCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(WC_TREEVIEW, "", style, rect, parent, id);
}

HTREEITEM CTreeCtrl::InsertItem(const char* text, HTREEITEM parent, HTREEITEM after)
{
    TVINSERTSTRUCT ins;
    ins.hParent = parent;
    ins.hInsertAfter = after;
    // The mask says which fields are filled in; the image fields are not set here and must not be
    // read.
    ins.item.mask = TVIF_TEXT;
    ins.item.pszText = const_cast<char*>(text ? text : "");
    return InsertItem(&ins);
}

HTREEITEM CTreeCtrl::InsertItem(const char* text, int image, int selectedImage, HTREEITEM parent, HTREEITEM after)
{
    TVINSERTSTRUCT ins;
    ins.hParent = parent;
    ins.hInsertAfter = after;
    // The image bits have to be in the mask, or the two numbers set below would be ignored.
    ins.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    ins.item.pszText = const_cast<char*>(text ? text : "");
    ins.item.iImage = image;
    ins.item.iSelectedImage = selectedImage;
    return InsertItem(&ins);
}

CString CTreeCtrl::GetItemText(HTREEITEM item) const
{
    win::Window* w = win::WindowFromHandle(m_hWnd);
    if (!w) return CString();
    // Reads the tree's own item table, so the text is not cut to a buffer size. An unknown item
    // gives an empty text.
    auto it = w->tree.items.find(item);
    return it == w->tree.items.end() ? CString() : CString(it->second.text);
}

BOOL CTreeCtrl::SetItemText(HTREEITEM item, const char* text)
{
    TVITEM tv;
    tv.mask = TVIF_TEXT;
    tv.hItem = item;
    tv.pszText = const_cast<char*>(text ? text : "");
    return SetItem(&tv);
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM item) const
{
    TVITEM tv;
    tv.mask = TVIF_PARAM;
    tv.hItem = item;
    // Zero is returned for an unknown item too, so it cannot be told apart from stored data of 0.
    return GetItem(&tv) ? static_cast<DWORD_PTR>(tv.lParam) : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM item, DWORD_PTR data)
{
    TVITEM tv;
    tv.mask = TVIF_PARAM;
    tv.hItem = item;
    tv.lParam = static_cast<LPARAM>(data);
    return SetItem(&tv);
}

UINT CTreeCtrl::GetItemState(HTREEITEM item, UINT mask) const
{
    TVITEM tv;
    tv.mask = TVIF_STATE;
    tv.hItem = item;
    tv.stateMask = mask;
    // The result is cut down to the bits asked for, so it can be used directly as a condition.
    return GetItem(&tv) ? (tv.state & mask) : 0;
}

BOOL CTreeCtrl::SetItemState(HTREEITEM item, UINT state, UINT mask)
{
    TVITEM tv;
    tv.mask = TVIF_STATE;
    tv.hItem = item;
    tv.state = state;
    // The mask limits the change: bits outside it keep their state, and a bit in the mask but not
    // in `state` is cleared.
    tv.stateMask = mask;
    return SetItem(&tv);
}

BOOL CTabCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(WC_TABCONTROL, "", style, rect, parent, id);
}

LONG CTabCtrl::InsertItem(int index, const char* text)
{
    TCITEM item;
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<char*>(text ? text : "");
    // The result of the message is passed on, normally the position of the new tab or -1 on
    // failure.
    return static_cast<LONG>(SendMessage(TCM_INSERTITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
}

BOOL CGridCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    // The grid has no caption, so it is created with an empty text like the other list-type
    // controls.
    return CWnd::Create(WC_GRID, "", style, rect, parent, id);
}
