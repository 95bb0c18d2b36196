/*
 * Keeps a window system in memory behind the Windows calls: a table of windows by handle, a queue
 * of posted messages, focus, capture, timers, and grid, toolbar and status bar contents. One State
 * object, reached through S(), holds nearly all of it. SendMessage calls a window's procedure at
 * once; PostMessage queues for Drain, which the main and modal loops run until they are told to
 * stop. Changes go to observers, which may act on them. Handlers and observers can destroy
 * windows, so code here looks a window up again by handle after calling out.
 */
#include "platform/win/window.h"

#include "platform/win/codepage.h"
#include "platform/win/msgbox.h"
#include "platform/win/resources.h"
#include "platform/win/services.h"
#include "platform/win/winuser.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <set>
#include <unordered_map>

namespace win {

// Window procedures of the control classes (controls.cpp).
LRESULT EditProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ButtonProc(HWND, UINT, WPARAM, LPARAM);
LRESULT StaticProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ComboProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ListBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT SpinProc(HWND, UINT, WPARAM, LPARAM);
LRESULT TreeProc(HWND, UINT, WPARAM, LPARAM);
LRESULT TabProc(HWND, UINT, WPARAM, LPARAM);
LRESULT DialogProc(HWND, UINT, WPARAM, LPARAM);
LRESULT GenericProc(HWND, UINT, WPARAM, LPARAM);
LRESULT GridProc(HWND, UINT, WPARAM, LPARAM);

namespace {

// What a window class supplies to its new windows. The table's key is the lowercased name; `name`
// keeps the spelling given at registration, which windows then report.
struct ClassInfo {
    std::string name;
    WNDPROC proc = nullptr;
    Kind kind = Kind::Generic;
};

// Lowercases byte by byte for class lookups, so "EDIT" and "Edit" meet in one entry. The cast to
// unsigned char matters: tolower is undefined for the negative values a plain char may hold above
// 0x7F.
std::string Lower(const std::string& s)
{
    std::string r = s;
    for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

// Everything the window calls share. It is reached without locks, so all calls belong on one
// thread.
struct State {
    // Shared pointers, so that DestroyWindow and SendMessage can hold a window's object while the
    // table drops it.
    std::unordered_map<std::uintptr_t, std::shared_ptr<Window>> windows;
    // Grows by 4 with each window and is never wound back, so the handle of a destroyed window
    // finds nothing instead of a newer window.
    std::uintptr_t nextHandle = 0x1000;
    // Windows without a parent. The front counts as the top of the z-order: GetTopWindow answers
    // it and HWND_TOP inserts there.
    std::vector<HWND> topLevel;
    std::vector<WindowObserver*> observers;
    std::map<std::string, ClassInfo> classes;
    // Posted messages alone; sent ones go straight to the procedure.
    std::deque<MSG> queue;
    HWND focus = nullptr;
    HWND active = nullptr;
    HWND capture = nullptr;
    // When set, it sees each message Drain takes, and Drain's own handling of dialog keys is left
    // out.
    PreTranslateFilter filter;
    std::function<void()> idle;
    // Borrowed, not owned. Without a source the loops end once the queue runs dry.
    InputSource* source = nullptr;
    ModalHandler modal;
    int modalDepth = 0;
    // Set when Drain takes a WM_QUIT from the queue. It stays set while nested modal loops unwind,
    // until RunMessageLoop or GetMessage hands the code on.
    bool quitPosted = false;
    int quitCode = 0;
    std::set<UINT> keysDown;
    // The period in milliseconds by window and timer id; setting the same pair again replaces the
    // period.
    std::map<std::pair<HWND, UINT_PTR>, UINT> timers;
    std::string clipboard;
    std::string clipboardLacking;

    // Fills the class table through `this`. Calling RegisterWindowClass here would enter S() while
    // its static object is still being built.
    State()
    {
        auto add = [this](const char* name, WNDPROC proc, Kind kind) { classes[Lower(name)] = ClassInfo{name, proc, kind}; };
        add(WC_EDIT, &EditProc, Kind::Edit);
        // Check boxes, radio buttons and group boxes share this class; KindOfClass tells them
        // apart by style.
        add(WC_BUTTON, &ButtonProc, Kind::PushButton);
        add(WC_STATIC, &StaticProc, Kind::Static);
        add(WC_COMBOBOX, &ComboProc, Kind::ComboBox);
        add(WC_LISTBOX, &ListBoxProc, Kind::ListBox);
        add(WC_SCROLLBAR, &GenericProc, Kind::ScrollBar);
        add(UPDOWN_CLASS, &SpinProc, Kind::Spin);
        add(WC_TREEVIEW, &TreeProc, Kind::Tree);
        add(WC_TABCONTROL, &TabProc, Kind::Tab);
        add(TOOLBARCLASSNAME, &GenericProc, Kind::ToolBar);
        add(STATUSCLASSNAME, &GenericProc, Kind::StatusBar);
        add(WC_DIALOG, &DialogProc, Kind::Dialog);
        add(WC_MDICLIENT, &GenericProc, Kind::MdiClient);
        add(WC_GRID, &GridProc, Kind::Grid);
        add(WC_FRAME, &GenericProc, Kind::Frame);
        add(WC_GENERIC, &GenericProc, Kind::Generic);
    }
};

// The object is made on the first call, so code that runs during static initialization elsewhere
// can already use it.
State& S()
{
    static State state;
    return state;
}

// Answers the owning pointer, or null for a null or unknown handle. Callers that send messages
// keep this pointer, so the object outlives its own destruction for as long as they need it.
std::shared_ptr<Window> Lookup(HWND hwnd)
{
    if (!hwnd) return nullptr;
    auto& windows = S().windows;
    auto it = windows.find(reinterpret_cast<std::uintptr_t>(hwnd));
    if (it == windows.end()) return nullptr;
    return it->second;
}

// Goes through a copy of the list but checks each entry against the live list just before the
// call. An observer removed by an earlier one is therefore not called, and one added meanwhile is
// first told of the next event.
void ForEachObserver(const std::function<void(WindowObserver*)>& f)
{
    // Observers may add or remove observers while they are told.
    std::vector<WindowObserver*> copy = S().observers;
    for (WindowObserver* o : copy) {
        auto& now = S().observers;
        if (std::find(now.begin(), now.end(), o) != now.end()) f(o);
    }
}

// Runs queued messages until the queue is empty or `stop` answers true.
int Drain(const std::function<bool()>& stop)
{
    // Counts the messages taken, whether a filter consumed them or they were dispatched; WM_QUIT
    // is not counted.
    int count = 0;
    auto& st = S();
    while (!st.queue.empty()) {
        // Asked before each message, so once a dialog has ended, the messages still queued stay
        // there for the loop outside it.
        if (stop && stop()) break;
        MSG msg = st.queue.front();
        st.queue.pop_front();
        // The quit is noted, not dispatched, and messages behind it stay in the queue.
        if (msg.message == WM_QUIT) {
            st.quitPosted = true;
            st.quitCode = static_cast<int>(msg.wParam);
            break;
        }
        ++count;
        bool consumed = false;
        if (st.filter) {
            // A copy, because the filter may install another filter while it runs and would
            // otherwise destroy itself.
            PreTranslateFilter filter = st.filter;
            consumed = filter(msg);
        } else if (msg.message >= WM_KEYDOWN && msg.message <= WM_SYSCHAR && msg.hwnd) {
            // Without a class library, dialogs still get their keys.
            HWND top = msg.hwnd;
            // Climbs by parent, not by owner: a key in an owned pop-up belongs to that pop-up, not
            // to the window that owns it.
            while (Window* w = WindowFromHandle(top)) {
                if (!w->parent) break;
                top = w->parent;
            }
            Window* topWindow = WindowFromHandle(top);
            // IsDialogMessage dispatches what it does not handle itself, so a TRUE answer must
            // keep the message from being dispatched a second time below.
            if (topWindow && topWindow->kind == Kind::Dialog) consumed = IsDialogMessage(top, &msg) != FALSE;
        }
        if (!consumed) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    // Once for each drain that took at least one message, not after each message. The handler is
    // copied since it may replace itself.
    if (count && st.idle) {
        auto idle = st.idle;
        idle();
    }
    return count;
}

} // namespace

// The switch has no default, so a compiler can warn when a new kind is not listed; the last return
// serves values outside the enumeration.
const char* KindName(Kind kind)
{
    switch (kind) {
    case Kind::Generic: return "Window";
    case Kind::Frame: return "Frame";
    case Kind::MdiClient: return "MDIClient";
    case Kind::Dialog: return "Dialog";
    case Kind::Edit: return "Edit";
    case Kind::PushButton: return "PushButton";
    case Kind::CheckBox: return "CheckBox";
    case Kind::RadioButton: return "RadioButton";
    case Kind::GroupBox: return "GroupBox";
    case Kind::Static: return "Static";
    case Kind::ComboBox: return "ComboBox";
    case Kind::ListBox: return "ListBox";
    case Kind::Spin: return "Spin";
    case Kind::Tree: return "Tree";
    case Kind::Tab: return "Tab";
    case Kind::Grid: return "Grid";
    case Kind::ToolBar: return "ToolBar";
    case Kind::StatusBar: return "StatusBar";
    case Kind::ScrollBar: return "ScrollBar";
    }
    return "Window";
}

// Looks the class up without regard to case; an unknown class counts as Generic. For buttons the
// type bits of the style decide: BS_AUTOCHECKBOX gives CheckBox, while BS_DEFPUSHBUTTON falls to
// the default and stays PushButton. SetWindowLongPtr asks again when the style changes.
Kind KindOfClass(const std::string& className, DWORD style)
{
    auto it = S().classes.find(Lower(className));
    if (it == S().classes.end()) return Kind::Generic;
    Kind kind = it->second.kind;
    if (kind == Kind::PushButton) {
        switch (style & BS_TYPEMASK) {
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE: return Kind::CheckBox;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: return Kind::RadioButton;
        case BS_GROUPBOX: return Kind::GroupBox;
        default: return Kind::PushButton;
        }
    }
    return kind;
}

// The pointer is borrowed and lasts until the window is destroyed. Any message or notification may
// do that, so look the window up again afterwards. A window still answers here during its
// WM_DESTROY and WM_NCDESTROY.
Window* WindowFromHandle(HWND hwnd)
{
    auto sp = Lookup(hwnd);
    return (sp && !sp->destroyed) ? sp.get() : nullptr;
}

// A copy, so the caller may create or destroy windows while walking it.
std::vector<HWND> TopLevelWindows()
{
    return S().topLevel;
}

// Null is ignored, but the same observer added twice is told twice; RemoveObserver takes out all
// its entries at once.
void AddObserver(WindowObserver* observer)
{
    if (observer) S().observers.push_back(observer);
}

void RemoveObserver(WindowObserver* observer)
{
    auto& v = S().observers;
    v.erase(std::remove(v.begin(), v.end(), observer), v.end());
}

// Quiet for a window that is gone, which lets callers report on a parent without checking that it
// survived. With no observers it returns before copying the list.
void NotifyChanged(HWND hwnd, unsigned changes)
{
    if (!WindowFromHandle(hwnd) || S().observers.empty()) return;
    ForEachObserver([&](WindowObserver* o) { o->WindowChanged(hwnd, changes); });
}

void NotifyMenuChanged(HMENU menu)
{
    ForEachObserver([&](WindowObserver* o) { o->MenuChanged(menu); });
}

// A control takes input when it and every ancestor is enabled and visible: an enabled button on a
// disabled dialog gets none. Owners are not asked, only parents.
bool CanTakeInput(HWND hwnd)
{
    Window* w = WindowFromHandle(hwnd);
    if (!w) return false;
    for (Window* p = w; p; p = WindowFromHandle(p->parent)) {
        if (!p->Enabled() || !p->Visible()) return false;
        if (!p->parent) break;
    }
    return true;
}

// The stored text itself: callers read and replace it through the reference.
std::string& ClipboardText()
{
    return S().clipboard;
}

std::string& ClipboardLacking()
{
    return S().clipboardLacking;
}

// A name already known, in any case, is replaced. Windows made earlier keep the procedure and kind
// they were given at creation. A null procedure means GenericProc.
void RegisterWindowClass(const std::string& name, WNDPROC proc, Kind kind)
{
    S().classes[Lower(name)] = ClassInfo{name, proc ? proc : &GenericProc, kind};
}

// Creates a window in a fixed order: the table entry, its place among siblings, `attach`, the
// observers, then WM_NCCREATE and WM_CREATE. Answers null when the class is unknown, the parent is
// missing or gone, a handler refuses, or the window was destroyed on the way. Observers may thus
// see a window created and then destroyed although the caller gets null.
HWND CreateWindowWithHook(const CreateParams& params, const std::function<void(HWND)>& attach)
{
    auto& st = S();
    auto cls = st.classes.find(Lower(params.className));
    if (cls == st.classes.end()) {
        Log("window class \"" + params.className + "\" is not registered");
        return nullptr;
    }
    bool child = (params.style & WS_CHILD) != 0;
    Window* parentWindow = WindowFromHandle(params.parent);
    // A handle that names no live window fails here even for a top-level window, whose `parent`
    // would become its owner.
    if (params.parent && !parentWindow) return nullptr;
    if (child && !parentWindow) {
        Log("child window of class \"" + params.className + "\" without a parent");
        return nullptr;
    }

    auto w = std::make_shared<Window>();
    HWND hwnd = reinterpret_cast<HWND>(st.nextHandle);
    // Handles run 0x1000, 0x1004, 0x1008 and so on.
    st.nextHandle += 4;
    w->handle = hwnd;
    w->className = cls->second.name;
    // Taken from the style as well as the class, so a "Button" with BS_GROUPBOX starts as a
    // GroupBox.
    w->kind = KindOfClass(params.className, params.style);
    // The style decides how the parameters are read. A child gets an id and a parent; any other
    // window gets a menu, and the window passed as parent becomes its owner.
    w->id = child ? params.id : 0;
    w->text = params.text;
    w->style = params.style;
    w->exStyle = params.exStyle;
    w->rect = params.rect;
    w->parent = child ? params.parent : nullptr;
    w->owner = child ? nullptr : params.parent;
    w->menu = child ? nullptr : params.menu;
    // `proc` may be replaced later through GWLP_WNDPROC; `classProc` keeps what the class
    // supplied.
    w->proc = w->classProc = cls->second.proc;
    // Owned windows also start with the font of their owner, since parentWindow is either
    // relation.
    if (parentWindow) {
        w->fontName = parentWindow->fontName;
        w->fontSize = parentWindow->fontSize;
    }
    if (w->kind == Kind::Edit) w->edit.readOnly = (params.style & ES_READONLY) != 0;
    if (w->kind == Kind::Edit && (params.style & ES_PASSWORD)) w->edit.passwordChar = '*';

    // Must precede the first message: SendMessage finds the procedure through this table.
    st.windows[reinterpret_cast<std::uintptr_t>(hwnd)] = w;
    if (child)
        parentWindow->children.push_back(hwnd);
    else
        st.topLevel.push_back(hwnd);
    // Before observers and messages, so whatever the caller ties to the handle is in place for
    // WM_NCCREATE.
    if (attach) attach(hwnd);
    ForEachObserver([&](WindowObserver* o) { o->WindowCreated(hwnd); });
    if (child) NotifyChanged(w->parent, ChangeChildren);

    CREATESTRUCT cs;
    cs.lpCreateParams = params.createParams;
    cs.hMenu = params.menu;
    cs.hwndParent = params.parent;
    cs.x = params.rect.left;
    cs.y = params.rect.top;
    cs.cx = params.rect.right - params.rect.left;
    cs.cy = params.rect.bottom - params.rect.top;
    cs.style = static_cast<LONG>(params.style);
    cs.lpszName = w->text.c_str();
    cs.lpszClass = w->className.c_str();
    cs.dwExStyle = params.exStyle;
    // Zero refuses the window. DefWindowProc answers TRUE, so a procedure that handles this
    // message itself must answer nonzero too.
    if (!SendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    // The handler may have answered yes and still destroyed the window.
    if (!IsWindow(hwnd)) return nullptr;
    // Here -1 refuses; 0, which DefWindowProc answers, means go on.
    if (SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    if (!IsWindow(hwnd)) return nullptr;
    return hwnd;
}

// Builds a dialog and its controls from a template, sends WM_INITDIALOG, sets the first focus and
// shows the dialog last. Answers null if the dialog is destroyed at any step. It runs no modal
// loop; that is left to the caller.
HWND CreateDialogWindow(const DialogTemplate& t, HWND parent, DWORD addStyle, DWORD removeStyle,
                        const std::function<void(HWND)>& attach, LPARAM initParam)
{
    CreateParams p;
    p.className = WC_DIALOG;
    p.text = t.caption;
    DWORD style = (t.style | addStyle) & ~removeStyle;
    // The dialog is built hidden, so observers hear WindowShown when its controls and first values
    // are ready. ShowWindow reports changes alone and would stay silent if the bit were already
    // set.
    bool visible = (style & WS_VISIBLE) != 0;
    p.style = style & ~WS_VISIBLE;
    p.exStyle = t.exStyle;
    // The template's numbers are taken without conversion: x 10 and cx 50 give left 10 and right
    // 60. MapDialogRect leaves rectangles alone to match.
    p.rect = RECT{t.x, t.y, t.x + t.cx, t.y + t.cy};
    p.parent = parent;
    HWND dialog = CreateWindowWithHook(p, attach);
    Window* d = WindowFromHandle(dialog);
    if (!d) return nullptr;
    // Before the controls are made, because each copies its parent's font when it is created.
    d->fontName = t.fontName;
    d->fontSize = t.fontSize;
    d->helpId = t.helpId;
    d->dialog.templateId = t.id;

    // Template order becomes child order, which is also the Tab order.
    for (const DialogItem& item : t.items) {
        CreateParams c;
        c.className = item.className;
        c.text = item.text;
        c.style = item.style | WS_CHILD | (item.hidden ? 0 : WS_VISIBLE);
        c.exStyle = item.exStyle;
        c.rect = RECT{item.x, item.y, item.x + item.cx, item.y + item.cy};
        c.parent = dialog;
        // IDC_STATIC is stored as 0xFFFF, the value ToolTipText and ControlHelpId take to mean
        // that a control has no id of its own.
        c.id = item.id == IDC_STATIC ? 0xFFFFu : static_cast<UINT>(item.id);
        HWND control = CreateWindowWithHook(c, nullptr);
        // A control that cannot be made is logged and left out; the rest of the dialog still
        // opens.
        if (Window* cw = WindowFromHandle(control)) {
            cw->helpId = item.helpId;
        } else {
            Log("dialog " + std::to_string(t.id) + ": control " + std::to_string(item.id) + " of class \"" +
                item.className + "\" could not be made");
        }
        // Controls may notify the dialog while they are created, and its handler may close it.
        if (!IsWindow(dialog)) return nullptr;
    }

    HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
    // The handler gets the control that would take the focus and answers nonzero to let it be set
    // here, or zero when it has set the focus itself.
    LRESULT setFocus = SendMessage(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), initParam);
    if (!IsWindow(dialog)) return nullptr;
    // The first control is sought again, since WM_INITDIALOG may have hidden or disabled the
    // earlier one. Child dialogs, such as tab pages, do not pull the focus to themselves.
    if (setFocus && !(style & WS_CHILD)) {
        first = GetNextDlgTabItem(dialog, nullptr, FALSE);
        FocusControl(first);
    }
    if (visible && IsWindow(dialog)) ShowWindow(dialog, SW_SHOW);
    return IsWindow(dialog) ? dialog : nullptr;
}

// Packs the id into the low word and the code into the high one: id 1001 with EN_CHANGE (0x0300)
// gives 0x030003E9. A window with an owner but no parent notifies nobody and gets 0.
LRESULT NotifyParentCommand(HWND control, UINT code)
{
    Window* w = WindowFromHandle(control);
    if (!w || !w->parent) return 0;
    return SendMessage(w->parent, WM_COMMAND, MAKEWPARAM(w->id, code), reinterpret_cast<LPARAM>(control));
}

// Fills the header inside the caller's structure and sends its address. The structure need last
// only for the call, so a handler copies what it wants to keep. Without a parent the answer is 0,
// which grid notifications read as consent.
LRESULT NotifyParent(HWND control, NMHDR& header, UINT code)
{
    Window* w = WindowFromHandle(control);
    if (!w || !w->parent) return 0;
    header.hwndFrom = control;
    header.idFrom = w->id;
    header.code = code;
    return SendMessage(w->parent, WM_NOTIFY, w->id, reinterpret_cast<LPARAM>(&header));
}

// Handles what is queued now without waiting for input, and answers how many messages that was. A
// WM_QUIT among them is remembered for the main loop.
int PumpMessages()
{
    return Drain(nullptr);
}

void SetInputSource(InputSource* source)
{
    S().source = source;
}

void SetPreTranslateFilter(PreTranslateFilter filter)
{
    S().filter = std::move(filter);
}

void SetIdleHandler(std::function<void()> handler)
{
    S().idle = std::move(handler);
}

// Empties the queue, then waits for input, in turn. Ends with the quit code, or with 0 when there
// is no source or the source has no more to give.
int RunMessageLoop()
{
    auto& st = S();
    for (;;) {
        Drain(nullptr);
        if (st.quitPosted) {
            // Cleared so that a later loop does not end at once on this quit.
            st.quitPosted = false;
            return st.quitCode;
        }
        if (!st.source || !st.source->WaitForInput()) return 0;
    }
}

// Runs messages until `ended` answers true or the window is gone, and answers true for both. False
// means the loop broke off early, by a quit or by the end of input, with the dialog still open.
// The quit flag is left set, so modal loops further out break off as well.
bool RunModalLoop(HWND hwnd, const std::function<bool()>& ended)
{
    auto& st = S();
    ++st.modalDepth;
    ForEachObserver([&](WindowObserver* o) { o->ModalLoopEntered(hwnd); });
    // The handler acts on the window once, before any message is pumped. It is skipped when the
    // dialog ended during its own creation. The copy keeps it alive if it installs another
    // handler.
    if (st.modal && IsWindow(hwnd) && !ended()) {
        ModalHandler handler = st.modal;
        handler(hwnd);
    }
    bool done = false;
    for (;;) {
        // Tested between messages, so nothing more is delivered from here after the dialog has
        // ended.
        Drain([&] { return ended() || !IsWindow(hwnd); });
        if (ended() || !IsWindow(hwnd)) {
            done = true;
            break;
        }
        if (st.quitPosted) break; // WM_QUIT stays for the outer loop
        if (!st.source || !st.source->WaitForInput()) break;
    }
    ForEachObserver([&](WindowObserver* o) { o->ModalLoopLeft(hwnd); });
    // Lowered after the observers were told, so ModalDepth() counts this loop in both
    // notifications.
    --st.modalDepth;
    return done;
}

int ModalDepth()
{
    return S().modalDepth;
}

// Hands back the former handler, so a caller can put it back when done.
ModalHandler SetModalHandler(ModalHandler handler)
{
    ModalHandler old = std::move(S().modal);
    S().modal = std::move(handler);
    return old;
}

// Answers modal windows from a list, one action for each loop that opens. The installed handler
// holds `this`, so the object must stay where it is until its destructor has put the former
// handler back.
ScopedModalScript::ScopedModalScript()
{
    previous_ = SetModalHandler([this](HWND hwnd) {
        seen.push_back(GetText(hwnd));
        if (next_ < actions_.size()) {
            // The index moves on before the action runs: an action that opens a second modal
            // window gives that one the next entry. The copy holds even if the list grows
            // meanwhile.
            auto action = actions_[next_++];
            action(hwnd);
            return;
        }
        // With the script used up, the window is cancelled as by its Cancel button, and counted,
        // so that a test does not hang on it.
        ++unexpected;
        Log("modal window \"" + GetText(hwnd) + "\" was not expected; it is cancelled");
        HWND cancel = GetDlgItem(hwnd, IDCANCEL);
        SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
    });
}

// Puts back the handler found at construction; nested scripts must therefore end in reverse order.
ScopedModalScript::~ScopedModalScript()
{
    SetModalHandler(std::move(previous_));
}

// A set, so repeated downs of a held key count once and a single release clears them.
void SetKeyDown(UINT vk, bool down)
{
    if (down)
        S().keysDown.insert(vk);
    else
        S().keysDown.erase(vk);
}

bool IsKeyDown(UINT vk)
{
    return S().keysDown.count(vk) != 0;
}

// Marks the dialog and stores the result; it neither hides nor destroys it. A modal loop whose
// `ended` reads the flag stops before its next message.
void SetDialogEnded(HWND dialog, INT_PTR result)
{
    if (Window* w = WindowFromHandle(dialog)) {
        w->dialog.ended = true;
        w->dialog.result = result;
    }
}

// ---- Grid, toolbar, status bar -------------------------------------------------

namespace {
// Null for a dead handle or a window of another kind, which turns the grid calls below into no-ops
// for them.
Window* GridOf(HWND grid)
{
    Window* w = WindowFromHandle(grid);
    return (w && w->kind == Kind::Grid) ? w : nullptr;
}
// Keeps the rule that each row has exactly as many cells as there are columns. CellOk compares
// with the column count alone and relies on it, so run this after any change of rows or columns.
// Added cells are empty; surplus ones lose their text.
void FitCells(GridState& g, GridRow& row)
{
    row.cells.resize(g.columns.size());
}
// Also false for -1, the value that stands for no cell.
bool CellOk(const GridState& g, int row, int column)
{
    return row >= 0 && column >= 0 && row < static_cast<int>(g.rows.size()) && column < static_cast<int>(g.columns.size());
}
// An editor whose cell went away (rows or columns replaced) is dropped.
void DropEditIfGone(HWND grid, GridState& g, bool always = false)
{
    // Without `always`, an editor on a cell that still exists stays open. When it is dropped, the
    // pending text is discarded and the owner is not asked.
    if (!g.editing || (!always && CellOk(g, g.editRow, g.editCol))) return;
    g.editing = false;
    g.editRow = g.editCol = -1;
    g.editText.clear();
    NotifyChanged(grid, ChangeSelection);
}
// Answers what the owner answered, where 0 means consent. A grid without a parent therefore has
// everything accepted. The text pointers hold for the duration of the call.
LRESULT NotifyGridOwner(HWND grid, UINT code, int row, int column, const char* text = nullptr,
                        const char* old = nullptr, UINT ch = 0)
{
    NMGRID nm;
    nm.row = row;
    nm.column = column;
    nm.pszText = text;
    nm.pszOldText = old;
    nm.ch = ch;
    return NotifyParent(grid, nm.hdr, code);
}
} // namespace

// Cells keep their texts by position, not by heading. Going from 3 columns to 2 drops each row's
// third cell, and a current column of 2 becomes -1.
void GridSetColumns(HWND grid, const std::vector<GridColumn>& columns)
{
    Window* w = GridOf(grid);
    if (!w) return;
    w->grid.columns = columns;
    for (auto& row : w->grid.rows) FitCells(w->grid, row);
    if (w->grid.curCol >= static_cast<int>(columns.size())) w->grid.curCol = -1;
    DropEditIfGone(grid, w->grid);
    NotifyChanged(grid, ChangeItems);
}

// Replaces a column's description in place; cells, current cell and an open editor are left as
// they are.
void GridSetColumn(HWND grid, int column, const GridColumn& value)
{
    Window* w = GridOf(grid);
    if (!w || column < 0 || column >= static_cast<int>(w->grid.columns.size())) return;
    w->grid.columns[static_cast<size_t>(column)] = value;
    NotifyChanged(grid, ChangeItems);
}

// Keeps the first rows and adds or cuts at the end. The current row is held to the last one left:
// row 7 becomes 3 when 10 rows shrink to 4, and -1 when none remain. An editor survives if its row
// does.
void GridSetRowCount(HWND grid, int rows)
{
    Window* w = GridOf(grid);
    if (!w || rows < 0) return;
    w->grid.rows.resize(static_cast<size_t>(rows));
    for (auto& row : w->grid.rows) FitCells(w->grid, row);
    if (w->grid.curRow >= rows) w->grid.curRow = rows - 1;
    DropEditIfGone(grid, w->grid);
    NotifyChanged(grid, ChangeItems);
}

// A `before` that is negative or past the end appends the row.
void GridInsertRow(HWND grid, int before)
{
    Window* w = GridOf(grid);
    if (!w) return;
    int count = static_cast<int>(w->grid.rows.size());
    if (before < 0 || before > count) before = count;
    GridRow row;
    FitCells(w->grid, row);
    w->grid.rows.insert(w->grid.rows.begin() + before, row);
    // The current cell stays on the same data: with row 2 current, an insertion before row 1 makes
    // it row 3.
    if (w->grid.curRow >= before) ++w->grid.curRow;
    // Dropped even if the indices still fit, since after the shift they may name a different row.
    DropEditIfGone(grid, w->grid, true);
    NotifyChanged(grid, ChangeItems);
}

void GridDeleteRow(HWND grid, int row)
{
    Window* w = GridOf(grid);
    if (!w || row < 0 || row >= static_cast<int>(w->grid.rows.size())) return;
    w->grid.rows.erase(w->grid.rows.begin() + row);
    DropEditIfGone(grid, w->grid, true);
    // Deleting row 2 while row 4 is current makes it row 3, the same data. Deleting the current
    // row leaves the index on the row that followed; if it was the last, the index steps back,
    // reaching -1 when the grid becomes empty.
    if (w->grid.curRow > row || w->grid.curRow >= static_cast<int>(w->grid.rows.size())) --w->grid.curRow;
    NotifyChanged(grid, ChangeItems);
}

void GridSetRowHeader(HWND grid, int row, const std::string& text)
{
    Window* w = GridOf(grid);
    if (!w || row < 0 || row >= static_cast<int>(w->grid.rows.size())) return;
    w->grid.rows[static_cast<size_t>(row)].header = text;
    NotifyChanged(grid, ChangeItems);
}

// A hidden row keeps its index and cells, so row numbers used elsewhere stay valid.
void GridSetRowHidden(HWND grid, int row, bool hidden)
{
    Window* w = GridOf(grid);
    if (!w || row < 0 || row >= static_cast<int>(w->grid.rows.size())) return;
    w->grid.rows[static_cast<size_t>(row)].hidden = hidden;
    NotifyChanged(grid, ChangeItems);
}

// Writes the cell's stored text and tells the observers, not the owner: GRN_CELLCHANGED comes from
// GridCommitEdit. Pending text in an open editor is not touched. An equal text causes no
// notification.
void GridSetCellText(HWND grid, int row, int column, const std::string& text)
{
    Window* w = GridOf(grid);
    if (!w || !CellOk(w->grid, row, column)) return;
    auto& cell = w->grid.rows[static_cast<size_t>(row)].cells[static_cast<size_t>(column)];
    if (cell.text == text) return;
    cell.text = text;
    NotifyChanged(grid, ChangeItems);
}

// The stored text, not what is being typed. A cell outside the grid reads as empty, just as a
// blank one does.
std::string GridGetCellText(HWND grid, int row, int column)
{
    Window* w = GridOf(grid);
    if (!w || !CellOk(w->grid, row, column)) return {};
    return w->grid.rows[static_cast<size_t>(row)].cells[static_cast<size_t>(column)].text;
}

// Prevents the next edit from beginning; an editor already open in the cell stays. GridBeginEdit
// refuses when either the cell or its column is read-only.
void GridSetCellReadOnly(HWND grid, int row, int column, bool readOnly)
{
    Window* w = GridOf(grid);
    if (!w || !CellOk(w->grid, row, column)) return;
    w->grid.rows[static_cast<size_t>(row)].cells[static_cast<size_t>(column)].readOnly = readOnly;
    NotifyChanged(grid, ChangeStyle);
}

// A mark for display, found by HoldsInvalidMark; it does not keep the text from being read or
// edited.
void GridSetCellInvalid(HWND grid, int row, int column, bool invalid)
{
    Window* w = GridOf(grid);
    if (!w || !CellOk(w->grid, row, column)) return;
    GridCell& cell = w->grid.rows[static_cast<size_t>(row)].cells[static_cast<size_t>(column)];
    if (cell.invalid == invalid) return;
    cell.invalid = invalid;
    NotifyChanged(grid, ChangeStyle);
}

// Name of the window property that marks a control. Its presence with a non-null value is what
// counts.
const char* const kInvalidMarkProp = "Tavik.Invalid";

bool IsMarkedInvalid(HWND hwnd)
{
    return GetProp(hwnd, kInvalidMarkProp) != nullptr;
}

// Whether the window, a cell of its grid, or any descendant is marked, for example to mark the tab
// of a page. Stops at the first mark found; hidden cells and windows count as well.
bool HoldsInvalidMark(HWND hwnd)
{
    const Window* w = WindowFromHandle(hwnd);
    if (!w) return false;
    if (IsMarkedInvalid(hwnd)) return true;
    if (w->kind == Kind::Grid)
        for (const GridRow& row : w->grid.rows)
            for (const GridCell& cell : row.cells)
                if (cell.invalid) return true;
    for (HWND child : w->children)
        if (HoldsInvalidMark(child)) return true;
    return false;
}

// Sets the whole row of tabs at once: tabs beyond the end of `marked` lose their mark, so {true}
// on three tabs marks the first and clears the others. Observers get one notification, and none if
// nothing changed.
void TabSetMarks(HWND tab, const std::vector<bool>& marked)
{
    Window* w = WindowFromHandle(tab);
    if (!w || w->kind != Kind::Tab) return;
    bool changed = false;
    for (size_t i = 0; i < w->tab.items.size(); ++i) {
        const bool on = i < marked.size() && marked[i];
        if (w->tab.items[i].marked == on) continue;
        w->tab.items[i].marked = on;
        changed = true;
    }
    if (changed) NotifyChanged(tab, ChangeItems);
}

// The list is the complete set: items not in it are cleared. Each item looks through the list, so
// the cost is items times marks.
void TreeSetMarks(HWND tree, const std::vector<HTREEITEM>& marked)
{
    Window* w = WindowFromHandle(tree);
    if (!w || w->kind != Kind::Tree) return;
    bool changed = false;
    for (auto& [h, item] : w->tree.items) {
        const bool on = std::find(marked.begin(), marked.end(), h) != marked.end();
        if (item.marked == on) continue;
        item.marked = on;
        // The tree's counter gives each changed item a new, higher number, so items changed since
        // a remembered count can be told from the rest.
        item.changed = ++w->tree.changes;
        changed = true;
    }
    if (changed) NotifyChanged(tree, ChangeItems);
}

namespace {
const char* const kChildToolTipsProp = "Tavik.ChildToolTips";
} // namespace

// Switches tips for the direct children by a property on the parent; ToolTipText looks for it
// there.
void ShowChildToolTips(HWND parent, bool show)
{
    const Window* w = WindowFromHandle(parent);
    if (!w || (GetProp(parent, kChildToolTipsProp) != nullptr) == show) return;
    if (show)
        SetProp(parent, kChildToolTipsProp, reinterpret_cast<HANDLE>(1));
    else
        RemoveProp(parent, kChildToolTipsProp);
    // Through a copy of the list, because observers may create or destroy children while they are
    // told.
    for (HWND child : std::vector<HWND>(w->children)) NotifyChanged(child, ChangeToolTip);
}

// The tip is the part after the line break of the string resource with the control's id: "Opens a
// file\nOpen" gives "Open". A string without a break has no tip, and ids 0 and 0xFFFF count as
// having no string.
std::string ToolTipText(HWND hwnd)
{
    const Window* w = WindowFromHandle(hwnd);
    if (!w || w->id == 0 || w->id == 0xFFFFu || !w->parent ||
        !GetProp(w->parent, kChildToolTipsProp))
        return {};
    const std::string text = LoadString(w->id);
    const std::size_t newline = text.find('\n');
    return newline == std::string::npos ? std::string() : text.substr(newline + 1);
}

// A hidden column keeps its index and texts, and GridBeginEdit refuses its cells.
void GridSetColumnHidden(HWND grid, int column, bool hidden)
{
    Window* w = GridOf(grid);
    if (!w || column < 0 || column >= static_cast<int>(w->grid.columns.size())) return;
    w->grid.columns[static_cast<size_t>(column)].hidden = hidden;
    NotifyChanged(grid, ChangeItems);
}

void GridSetColumnReadOnly(HWND grid, int column, bool readOnly)
{
    Window* w = GridOf(grid);
    if (!w || column < 0 || column >= static_cast<int>(w->grid.columns.size())) return;
    w->grid.columns[static_cast<size_t>(column)].readOnly = readOnly;
    NotifyChanged(grid, ChangeStyle);
}

// A position outside the grid clears the current cell to (-1, -1), so row and column are set or
// unset together.
void GridSetCurrentCell(HWND grid, int row, int column)
{
    Window* w = GridOf(grid);
    if (!w) return;
    if (!CellOk(w->grid, row, column)) {
        row = -1;
        column = -1;
    }
    w->grid.curRow = row;
    w->grid.curCol = column;
    // Moving off the edited cell throws its pending text away. A caller that wants the text kept
    // calls GridCommitEdit first.
    if (row != w->grid.editRow || column != w->grid.editCol) DropEditIfGone(grid, w->grid, true);
    NotifyChanged(grid, ChangeSelection);
}

// Opens an editor on a cell with the cell's text. With one already open it answers whether that is
// the same cell and changes nothing, so another edit must be committed or cancelled first.
bool GridBeginEdit(HWND grid, int row, int column)
{
    Window* w = GridOf(grid);
    if (!w || !CellOk(w->grid, row, column)) return false;
    if (w->grid.editing) return w->grid.editRow == row && w->grid.editCol == column;
    const GridColumn& col = w->grid.columns[static_cast<size_t>(column)];
    const GridCell& cell = w->grid.rows[static_cast<size_t>(row)].cells[static_cast<size_t>(column)];
    if (col.readOnly || cell.readOnly || col.hidden) return false;
    // Cleared before the owner is asked, so rules it sets from its GRN_BEGINEDIT handler through
    // GridSetEditRules hold for this edit and do not leak into the next.
    w->grid.editLimit = 0;
    w->grid.editRules = 0;
    if (NotifyGridOwner(grid, GRN_BEGINEDIT, row, column) != 0) return false;
    // The owner's handler may have changed or destroyed the grid. `col` and `cell` may no longer
    // be valid references, so the window is fetched and the cell indexed anew.
    w = GridOf(grid);
    if (!w || !CellOk(w->grid, row, column)) return false;
    w->grid.editing = true;
    w->grid.editRow = row;
    w->grid.editCol = column;
    w->grid.editText = w->grid.rows[static_cast<size_t>(row)].cells[static_cast<size_t>(column)].text;
    NotifyChanged(grid, ChangeSelection);
    return true;
}

bool GridIsEditing(HWND grid)
{
    Window* w = GridOf(grid);
    return w && w->grid.editing;
}

// Replaces the pending text as given; the owner judges its characters when the edit is committed.
void GridSetEditText(HWND grid, const std::string& text)
{
    Window* w = GridOf(grid);
    if (!w || !w->grid.editing || w->grid.editText == text) return;
    w->grid.editText = text;
    NotifyChanged(grid, ChangeText);
}

// A negative limit becomes 0, and style bits other than the three listed are dropped. Meant to be
// called once the edit begins, since GridBeginEdit resets both values.
void GridSetEditRules(HWND grid, int limit, DWORD rules)
{
    Window* w = GridOf(grid);
    if (!w) return;
    w->grid.editLimit = std::max(limit, 0);
    w->grid.editRules = rules & (ES_NUMBER | ES_UPPERCASE | ES_LOWERCASE);
}

// Offers the pending text to the owner and closes the editor if it is taken. True also when no
// edit was open. False means the editor is still open, or was when the owner refused, and the
// caller should not go on to leave the cell.
bool GridCommitEdit(HWND grid)
{
    Window* w = GridOf(grid);
    if (!w || !w->grid.editing) return true;
    const bool quiet = CommitIsQuiet();
    // Copied first: each notification below can change the grid, its editor or its cells.
    const int row = w->grid.editRow, column = w->grid.editCol;
    const std::string pending = w->grid.editText;
    const std::string old = GridGetCellText(grid, row, column);
    const GridColumnKind kind = w->grid.columns[static_cast<size_t>(column)].kind;
    std::string typed;
    bool dropped = false; // a character the owner does not take
    if (kind == GridColumnKind::DropDownList || kind == GridColumnKind::CheckBox) {
        typed = pending; // a choice is taken whole
    } else {
        // Each character goes to the owner with the text accepted so far; a nonzero answer drops
        // it. If "1a2" is pending and letters are refused, `typed` ends as "12" after one beep.
        for (char c : pending) {
            if (!IsWindow(grid)) break;
            if (NotifyGridOwner(grid, GRN_CHAR, row, column, typed.c_str(), old.c_str(), static_cast<unsigned char>(c)) == 0) {
                typed += c;
            } else {
                dropped = true;
                if (!quiet) MessageBeep(MB_OK);
            }
        }
    }
    bool taken = false;
    if (IsWindow(grid)) {
        // In a quiet commit "12" must not be handed over for a typed "1a2": the user, who is away,
        // would not notice the lost character.
        if (quiet && dropped) {
            taken = false; // not as typed: it waits for the user
        } else if (typed == old) {
            taken = true; // nothing changed: nothing to hand over
        } else {
            // The owner sees new and old text and consents with 0. The cell still holds the old
            // text at this point.
            taken = NotifyGridOwner(grid, GRN_ENDEDIT, row, column, typed.c_str(), old.c_str()) == 0;
        }
    }
    // The owner may have destroyed the grid from its handler; then there is nothing left to
    // update.
    w = GridOf(grid);
    if (!w) return taken;
    if (!taken) {
        // Kept for the user to correct, where the user typed it: the focus
        // comes back to it unless it went out of the program. While the
        // user is away it waits as it was typed.
        if (quiet) return false;
        // The owner may have cancelled the edit while refusing it; then there is no text to put
        // back.
        if (w->grid.editing) {
            w->grid.editText = typed;
            // A focus of null means that the program has lost it, and taking it back would be
            // wrong. SetFocus makes the control that loses the focus commit as well, which
            // CommitThroughGate cuts short while this commit came through it.
            if (GetFocus() && GetFocus() != grid && IsWindowVisible(grid)) SetFocus(grid);
            NotifyChanged(grid, ChangeText | ChangeSelection);
        }
        return false;
    }
    // The editor closes before the cell is written, so handlers of the notifications below find no
    // edit in progress.
    w->grid.editing = false;
    w->grid.editRow = w->grid.editCol = -1;
    w->grid.editText.clear();
    NotifyChanged(grid, ChangeSelection);
    // The cell is checked once more because the owner or an observer may have removed its row. An
    // unchanged text is not reported.
    if (typed != old && CellOk(w->grid, row, column)) {
        GridSetCellText(grid, row, column, typed);
        // After the cell is written, so an owner that reads the grid gets the new value.
        NotifyGridOwner(grid, GRN_CELLCHANGED, row, column, typed.c_str(), old.c_str());
    }
    return true;
}

// Takes the open editor, with its pending text, to another row of the same column, for instance
// after rows were reordered. A row that does not exist drops the edit.
void GridMoveEdit(HWND grid, int row)
{
    Window* w = GridOf(grid);
    if (!w || !w->grid.editing || row == w->grid.editRow) return;
    if (!CellOk(w->grid, row, w->grid.editCol)) {
        DropEditIfGone(grid, w->grid, true);
        return;
    }
    w->grid.editRow = row;
    // The current cell follows when it was in the edited column, so that it and the editor stay
    // together.
    if (w->grid.curCol == w->grid.editCol) w->grid.curRow = row;
    NotifyChanged(grid, ChangeSelection);
}

// Losing the focus commits the edit by way of CommitValue, which sends WM_TAVIK_COMMITVALUE back
// to this procedure. The detour passes the gate that keeps one commit from starting inside
// another.
LRESULT GridProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_KILLFOCUS:
        // Left by any road (another control, another window, a dialog): the
        // cell being edited gives its value as Enter gives it.
        CommitValue(hwnd);
        return 0;
    case WM_TAVIK_COMMITVALUE: return GridCommitEdit(hwnd) ? 0 : VALUE_REFUSED;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// Discards the pending text without asking the owner; the cell keeps its former value.
void GridCancelEdit(HWND grid)
{
    Window* w = GridOf(grid);
    if (w) DropEditIfGone(grid, w->grid, true);
}

// 0 for a handle that is no grid, so loops over the rows simply do not run.
int GridRowCount(HWND grid)
{
    Window* w = GridOf(grid);
    return w ? static_cast<int>(w->grid.rows.size()) : 0;
}

int GridColumnCount(HWND grid)
{
    Window* w = GridOf(grid);
    return w ? static_cast<int>(w->grid.columns.size()) : 0;
}

void ToolBarSetButtons(HWND toolbar, const std::vector<ToolButton>& buttons)
{
    Window* w = WindowFromHandle(toolbar);
    if (!w || w->kind != Kind::ToolBar) return;
    w->toolbar.buttons = buttons;
    NotifyChanged(toolbar, ChangeItems);
}

// Changes the first button with this id. Id 0 is refused since separators carry it. Setting a
// state already in force tells nobody, which keeps frequent updates cheap.
void ToolBarSetButtonState(HWND toolbar, UINT id, bool enabled, bool checked)
{
    Window* w = WindowFromHandle(toolbar);
    if (!w || w->kind != Kind::ToolBar || id == 0) return;
    for (auto& b : w->toolbar.buttons) {
        if (b.id != id) continue;
        if (b.enabled == enabled && b.checked == checked) return;
        b.enabled = enabled;
        b.checked = checked;
        NotifyChanged(toolbar, ChangeValue);
        return;
    }
}

// Points into the toolbar's own list: do not keep it past a call of ToolBarSetButtons, which
// replaces the list.
const ToolButton* ToolBarButton(HWND toolbar, UINT id)
{
    Window* w = WindowFromHandle(toolbar);
    if (!w || w->kind != Kind::ToolBar || id == 0) return nullptr;
    for (auto& b : w->toolbar.buttons)
        if (b.id == id) return &b;
    return nullptr;
}

// Finds a button's place by laying the bar out from its start, in the toolbar's own coordinates.
// With 16 by 15 images, a button, a separator and a second button take 2..25, 25..33 and 33..56,
// so the second one gets {33, 2, 56, 24}. False leaves `rect` untouched.
bool ToolBarButtonRect(HWND toolbar, UINT id, RECT* rect)
{
    const Window* w = WindowFromHandle(toolbar);
    if (!w || w->kind != Kind::ToolBar || id == 0 || !rect) return false;
    // A bar taller than it is wide runs downwards; the same steps then count along y.
    const bool vertical = (w->rect.bottom - w->rect.top) > (w->rect.right - w->rect.left);
    const int button = w->toolbar.imageWidth + 7;
    int along = 2;
    for (const ToolButton& b : w->toolbar.buttons) {
        // Separators, with id 0, take 8 units; every button takes the image width and 7 more.
        const int size = b.id == 0 ? 8 : button;
        if (b.id == id) {
            const int across = w->toolbar.imageHeight + 7;
            *rect = vertical ? RECT{2, along, 2 + across, along + size} : RECT{along, 2, along + size, 2 + across};
            return true;
        }
        along += size;
    }
    return false;
}

// Texts stay with their positions: panes that remain keep them, and new ones start empty.
void StatusBarSetPanes(HWND statusbar, const std::vector<UINT>& ids)
{
    Window* w = WindowFromHandle(statusbar);
    if (!w || w->kind != Kind::StatusBar) return;
    w->status.ids = ids;
    w->status.panes.resize(ids.size());
    NotifyChanged(statusbar, ChangeItems);
}

void StatusBarSetText(HWND statusbar, int pane, const std::string& text)
{
    Window* w = WindowFromHandle(statusbar);
    if (!w || w->kind != Kind::StatusBar || pane < 0) return;
    // A pane beyond the last is added on demand, with empty ones in between.
    if (pane >= static_cast<int>(w->status.panes.size())) w->status.panes.resize(static_cast<size_t>(pane) + 1);
    if (w->status.panes[static_cast<size_t>(pane)] == text) return;
    w->status.panes[static_cast<size_t>(pane)] = text;
    NotifyChanged(statusbar, ChangeText);
}

} // namespace win

// ---- The Windows calls ------------------------------------------------------------

using win::Window;
using win::WindowFromHandle;

// Translates the Windows arguments for CreateWindowWithHook. Null class and text become the
// generic class and an empty text; the instance handle is not used.
HWND CreateWindowEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menuOrId, HINSTANCE, LPVOID param)
{
    win::CreateParams p;
    p.exStyle = exStyle;
    p.className = className ? className : WC_GENERIC;
    p.text = windowName ? windowName : "";
    p.style = style;
    // Replaced before the rectangle is worked out, since CW_USEDEFAULT is an extreme value that
    // would spoil the sums.
    if (x == CW_USEDEFAULT) x = 0;
    if (y == CW_USEDEFAULT) y = 0;
    if (width == CW_USEDEFAULT) width = 0;
    if (height == CW_USEDEFAULT) height = 0;
    p.rect = RECT{x, y, x + width, y + height};
    p.parent = parent;
    // As in Windows, one argument serves two purposes: the control id for a child, the menu handle
    // for any other window.
    if (style & WS_CHILD)
        p.id = static_cast<UINT>(reinterpret_cast<std::uintptr_t>(menuOrId));
    else
        p.menu = menuOrId;
    p.createParams = param;
    return win::CreateWindowWithHook(p, nullptr);
}

// Takes a window down in this order: owned windows, WM_DESTROY, children, WM_NCDESTROY, then every
// trace of it in the shared state. FALSE for a dead handle and for a second call while the first
// is running. The shared pointer held here keeps the object until the end.
BOOL DestroyWindow(HWND hwnd)
{
    auto& st = win::S();
    auto sp = win::Lookup(hwnd);
    if (!sp || sp->destroying || sp->destroyed) return FALSE;
    // Set before any handler runs, so a WM_DESTROY handler that calls DestroyWindow again is
    // turned away instead of recursing.
    sp->destroying = true;

    // Owned pop-ups go first, as Windows does.
    std::vector<HWND> owned;
    // Collected first, because each destruction changes the list being walked.
    for (HWND top : st.topLevel)
        if (Window* w = WindowFromHandle(top); w && w->owner == hwnd) owned.push_back(top);
    for (HWND o : owned) DestroyWindow(o);

    if (sp->Visible()) win::ForEachObserver([&](win::WindowObserver* o) { o->WindowShown(hwnd, false); });
    // Sent while the children still exist, so the handler can read their values for the last time.
    SendMessage(hwnd, WM_DESTROY, 0, 0);
    // A copy, since each child removes itself from the parent's list.
    std::vector<HWND> children = sp->children;
    for (HWND c : children) DestroyWindow(c);
    SendMessage(hwnd, WM_NCDESTROY, 0, 0);
    // What a password field held goes with it.
    if (sp->kind == win::Kind::Edit && sp->edit.passwordChar) win::WipeText(sp->text);

    // Focus inside the window is simply lost (no kill-focus notification).
    if (st.focus == hwnd) st.focus = nullptr;
    if (st.active == hwnd) st.active = nullptr;
    if (st.capture == hwnd) st.capture = nullptr;
    // From here WindowFromHandle answers null and SendMessage delivers nothing, while `sp` can
    // still be read.
    sp->destroyed = true;
    if (Window* parent = WindowFromHandle(sp->parent)) {
        auto& v = parent->children;
        v.erase(std::remove(v.begin(), v.end(), hwnd), v.end());
    } else {
        auto& v = st.topLevel;
        v.erase(std::remove(v.begin(), v.end(), hwnd), v.end());
    }
    // Neither a timer nor a queued message may outlive the window.
    for (auto it = st.timers.begin(); it != st.timers.end();) {
        if (it->first.first == hwnd)
            it = st.timers.erase(it);
        else
            ++it;
    }
    st.queue.erase(std::remove_if(st.queue.begin(), st.queue.end(), [&](const MSG& m) { return m.hwnd == hwnd; }),
                   st.queue.end());
    HWND parentHandle = sp->parent;
    // Removed before the observers are told: in WindowDestroyed the handle serves as a key and no
    // longer as a window.
    st.windows.erase(reinterpret_cast<std::uintptr_t>(hwnd));
    win::ForEachObserver([&](win::WindowObserver* o) { o->WindowDestroyed(hwnd); });
    // Says nothing if the parent is gone by now.
    if (parentHandle) win::NotifyChanged(parentHandle, win::ChangeChildren);
    return TRUE;
}

// Still TRUE while WM_DESTROY is being handled; FALSE once the window has been marked destroyed.
BOOL IsWindow(HWND hwnd)
{
    return WindowFromHandle(hwnd) != nullptr;
}

// Calls the window's procedure directly and answers its result, past the queue and any filter. A
// window that is gone answers 0.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Held for the length of the call, so a procedure that destroys its own window does not free
    // the object under itself.
    auto sp = win::Lookup(hwnd);
    if (!sp || sp->destroyed || !sp->proc) return 0;
    WNDPROC proc = sp->proc;
    return proc(hwnd, message, wParam, lParam);
}

// Appends to the queue and returns at once. A pointer in lParam must therefore stay valid until
// the message is handled. A null window is allowed, as for WM_QUIT; a dead one is refused.
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (hwnd && !IsWindow(hwnd)) return FALSE;
    MSG msg;
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = GetTickCount();
    win::S().queue.push_back(msg);
    return TRUE;
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND item = GetDlgItem(dialog, id);
    return item ? SendMessage(item, message, wParam, lParam) : 0;
}

// Queued like any other message, so what was posted before it is handled first.
void PostQuitMessage(int exitCode)
{
    PostMessage(nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0);
}

// Takes the next message, waiting for input if there is none; window and range arguments are
// ignored. FALSE means quit.
BOOL GetMessage(MSG* msg, HWND, UINT, UINT)
{
    auto& st = win::S();
    for (;;) {
        if (!st.queue.empty()) {
            *msg = st.queue.front();
            st.queue.pop_front();
            return msg->message == WM_QUIT ? FALSE : TRUE;
        }
        // A quit that a modal loop already took from the queue is delivered here.
        if (st.quitPosted) {
            st.quitPosted = false;
            msg->message = WM_QUIT;
            msg->wParam = static_cast<WPARAM>(st.quitCode);
            return FALSE;
        }
        // The end of input counts as a quit with code 0, so loops built on this call come to an
        // end.
        if (!st.source || !st.source->WaitForInput()) {
            msg->message = WM_QUIT;
            msg->wParam = 0;
            return FALSE;
        }
    }
}

// Takes the first queued message that fits, without waiting. A null window fits all messages, and
// the range counts unless both ends are 0. Without PM_REMOVE the message stays queued and the next
// call finds it again.
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags)
{
    auto& st = win::S();
    for (auto it = st.queue.begin(); it != st.queue.end(); ++it) {
        if (hwnd && it->hwnd != hwnd) continue;
        if ((filterMin || filterMax) && (it->message < filterMin || it->message > filterMax)) continue;
        *msg = *it;
        if (removeFlags & PM_REMOVE) st.queue.erase(it);
        return TRUE;
    }
    return FALSE;
}

// Makes no character messages from keys, so WM_CHAR and WM_SYSCHAR have to be posted in their own
// right.
BOOL TranslateMessage(const MSG*)
{
    return FALSE;
}

// Messages without a window end here. A WM_TIMER that carries a callback in lParam calls it
// instead of the window's procedure.
LRESULT DispatchMessage(const MSG* msg)
{
    if (!msg || !msg->hwnd) return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        auto proc = reinterpret_cast<void (*)(HWND, UINT, UINT_PTR, DWORD)>(msg->lParam);
        proc(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
        return 0;
    }
    return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

// Calls the given procedure instead of the window's current one, so a replacement procedure can
// pass on what it does not handle without calling itself.
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!proc || !IsWindow(hwnd)) return 0;
    return proc(hwnd, message, wParam, lParam);
}

// Stores the result and marks the dialog as ended. A modal dialog is left as it is for the loop
// that waits on it; a modeless one is hidden. Neither is destroyed here.
BOOL EndDialog(HWND dialog, INT_PTR result)
{
    Window* w = WindowFromHandle(dialog);
    if (!w) return FALSE;
    win::SetDialogEnded(dialog, result);
    if (!w->dialog.modal) ShowWindow(dialog, SW_HIDE);
    return TRUE;
}

// Answers the owner for a window that has no parent. Code that needs true nesting uses IsChild,
// which follows parents alone.
HWND GetParent(HWND hwnd)
{
    Window* w = WindowFromHandle(hwnd);
    if (!w) return nullptr;
    return w->parent ? w->parent : w->owner;
}

// Moves a window to the end of another parent's children, or among the top-level windows for null.
// The rectangle keeps its numbers, which now count from the new parent. Null is the answer on
// failure and also when there was no parent before.
HWND SetParent(HWND child, HWND newParent)
{
    Window* w = WindowFromHandle(child);
    Window* np = WindowFromHandle(newParent);
    if (!w || (newParent && !np)) return nullptr;
    auto& st = win::S();
    HWND old = w->parent;
    if (Window* op = WindowFromHandle(old)) {
        auto& v = op->children;
        v.erase(std::remove(v.begin(), v.end(), child), v.end());
        win::NotifyChanged(old, win::ChangeChildren);
    } else {
        auto& v = st.topLevel;
        v.erase(std::remove(v.begin(), v.end(), child), v.end());
    }
    if (np) {
        w->parent = newParent;
        np->children.push_back(child);
        win::NotifyChanged(newParent, win::ChangeChildren);
    } else {
        w->parent = nullptr;
        st.topLevel.push_back(child);
    }
    win::NotifyChanged(child, win::ChangeRect);
    return old;
}

// Steps through the list the window stands in: its parent's children or the top-level windows.
// Null at either end; the search does not wrap round.
HWND GetWindow(HWND hwnd, UINT relation)
{
    Window* w = WindowFromHandle(hwnd);
    if (!w) return nullptr;
    if (relation == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
    if (relation == GW_OWNER) return w->owner;
    const std::vector<HWND>* siblings = nullptr;
    if (Window* p = WindowFromHandle(w->parent))
        siblings = &p->children;
    else
        siblings = &win::S().topLevel;
    auto it = std::find(siblings->begin(), siblings->end(), hwnd);
    if (it == siblings->end()) return nullptr;
    switch (relation) {
    case GW_HWNDFIRST: return siblings->front();
    case GW_HWNDLAST: return siblings->back();
    case GW_HWNDNEXT: return (it + 1) == siblings->end() ? nullptr : *(it + 1);
    case GW_HWNDPREV: return it == siblings->begin() ? nullptr : *(it - 1);
    default: return nullptr;
    }
}

// Looks among direct children and answers the first with the id. Controls on nested pages are
// found with FindWindowById.
HWND GetDlgItem(HWND dialog, int id)
{
    Window* w = WindowFromHandle(dialog);
    if (!w) return nullptr;
    for (HWND c : w->children)
        if (Window* cw = WindowFromHandle(c); cw && cw->id == static_cast<UINT>(id)) return c;
    return nullptr;
}

// Tries all direct children before it goes into any of them, so a near control wins over one with
// the same id inside an earlier sibling.
HWND FindWindowById(HWND parent, int id)
{
    Window* w = WindowFromHandle(parent);
    if (!w) return nullptr;
    for (HWND c : w->children)
        if (Window* cw = WindowFromHandle(c); cw && cw->id == static_cast<UINT>(id)) return c;
    for (HWND c : w->children)
        if (HWND found = FindWindowById(c, id)) return found;
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd)
{
    Window* w = WindowFromHandle(hwnd);
    return w ? static_cast<int>(w->id) : 0;
}

// True at any depth below `parent`, but not for the window itself.
BOOL IsChild(HWND parent, HWND hwnd)
{
    Window* w = WindowFromHandle(hwnd);
    while (w && w->parent) {
        if (w->parent == parent) return TRUE;
        w = WindowFromHandle(w->parent);
    }
    return FALSE;
}

HWND GetTopWindow(HWND hwnd)
{
    if (!hwnd) return win::S().topLevel.empty() ? nullptr : win::S().topLevel.front();
    return GetWindow(hwnd, GW_CHILD);
}

namespace {

// Looks at the control's own flags. Pages hidden as a whole are already left out by TabOrder.
bool TakesTab(HWND hwnd)
{
    Window* w = WindowFromHandle(hwnd);
    return w && (w->style & WS_TABSTOP) && w->Visible() && w->Enabled();
}

// The controls of a dialog in tab order, through nested child dialogs
// (DS_CONTROL pages) and control parents.
void TabOrder(HWND dialog, std::vector<HWND>& out)
{
    Window* w = WindowFromHandle(dialog);
    if (!w) return;
    for (HWND c : w->children) {
        Window* cw = WindowFromHandle(c);
        if (!cw) continue;
        // A nested page is replaced by its controls and is itself no stop. If it is hidden,
        // everything on it is passed over.
        if ((cw->kind == win::Kind::Dialog || (cw->exStyle & WS_EX_CONTROLPARENT)) && (cw->style & WS_CHILD)) {
            if (cw->Visible()) TabOrder(c, out);
            continue;
        }
        // Labels and disabled controls go in too: DialogMnemonic needs the labels, and
        // GetNextDlgTabItem sorts out the rest.
        out.push_back(c);
    }
}

} // namespace

// Goes once round the Tab order and answers the first control that takes Tab. The starting control
// comes last in the round, so it is its own successor when no other qualifies; null if none does.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous)
{
    std::vector<HWND> order;
    TabOrder(dialog, order);
    if (order.empty()) return nullptr;
    int n = static_cast<int>(order.size());
    // Stays -1 for null or a control outside the order; the search then begins at the first
    // control, or at the last when going back.
    int start = -1;
    for (int i = 0; i < n; ++i)
        if (order[static_cast<size_t>(i)] == control) start = i;
    for (int k = 1; k <= n; ++k) {
        // With 4 controls and a start at 1, going back visits 0, 3, 2, 1. Adding n keeps the
        // remainder from going negative.
        int i = previous ? (start < 0 ? n - k : (start - k + n) % n) : (start < 0 ? k - 1 : (start + k) % n);
        if (TakesTab(order[static_cast<size_t>(i)])) return order[static_cast<size_t>(i)];
    }
    return nullptr;
}

// Moves within a group of controls, as arrow keys do among radio buttons, and wraps at its ends.
// WS_TABSTOP plays no part. Null if the control is not a direct child of the dialog.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous)
{
    Window* d = WindowFromHandle(dialog);
    if (!d) return nullptr;
    const auto& kids = d->children;
    auto it = std::find(kids.begin(), kids.end(), control);
    if (it == kids.end()) return nullptr;
    // The group: from the nearest WS_GROUP at or before the control up to the next WS_GROUP.
    auto first = it;
    // With no WS_GROUP before the control, the group starts at the first child.
    while (first != kids.begin()) {
        Window* fw = WindowFromHandle(*first);
        if (fw && (fw->style & WS_GROUP)) break;
        --first;
    }
    auto last = it + 1;
    while (last != kids.end()) {
        Window* lw = WindowFromHandle(*last);
        if (lw && (lw->style & WS_GROUP)) break;
        ++last;
    }
    std::vector<HWND> group(first, last);
    size_t n = group.size();
    size_t pos = static_cast<size_t>(std::find(group.begin(), group.end(), control) - group.begin());
    for (size_t k = 1; k <= n; ++k) {
        // In a group of 3, forward from 2 gives (2 + 1) % 3 = 0 and back from 0 gives (0 + 3 - 1)
        // % 3 = 2. Adding n before subtracting matters because size_t has no negative values.
        size_t i = previous ? (pos + n - k) % n : (pos + k) % n;
        Window* gw = WindowFromHandle(group[i]);
        if (gw && gw->Visible() && gw->Enabled()) return group[i];
    }
    // Reached when no member, not even the control itself, is visible and enabled.
    return control;
}

// Cuts the name to the buffer and ends it with a zero: "Edit" into 3 bytes gives "Ed" and the
// answer 2.
int GetClassName(HWND hwnd, LPTSTR buffer, int size)
{
    Window* w = WindowFromHandle(hwnd);
    if (!w || !buffer || size <= 0) return 0;
    int n = std::min(static_cast<int>(w->className.size()), size - 1);
    std::copy_n(w->className.data(), n, buffer);
    buffer[n] = 0;
    return n;
}

// Goes by WM_SETTEXT, so a control whose procedure handles the text itself stays in step.
BOOL SetWindowText(HWND hwnd, LPCTSTR text)
{
    if (!IsWindow(hwnd)) return FALSE;
    return static_cast<BOOL>(SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")));
}

int GetWindowText(HWND hwnd, LPTSTR buffer, int size)
{
    if (!buffer || size <= 0) return 0;
    // Emptied first, so the caller finds a terminated text even if the procedure writes nothing.
    buffer[0] = 0;
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd)
{
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

namespace win {
// Reads a text of any length by asking for the length first. The buffer has one more place for the
// closing zero, and the result is cut to the count really copied, since a procedure may answer the
// two messages differently.
std::string GetText(HWND hwnd)
{
    if (!IsWindow(hwnd)) return {};
    int length = GetWindowTextLength(hwnd);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    int got = GetWindowText(hwnd, text.data(), length + 1);
    text.resize(static_cast<size_t>(std::max(0, got)));
    return text;
}
} // namespace win

BOOL SetDlgItemText(HWND dialog, int id, LPCTSTR text)
{
    HWND item = GetDlgItem(dialog, id);
    return item ? SetWindowText(item, text) : FALSE;
}

// For a missing control the buffer is emptied, so old contents are not taken for its text.
UINT GetDlgItemText(HWND dialog, int id, LPTSTR buffer, int size)
{
    HWND item = GetDlgItem(dialog, id);
    if (!item) {
        if (buffer && size > 0) buffer[0] = 0;
        return 0;
    }
    return static_cast<UINT>(GetWindowText(item, buffer, size));
}

// The sign flag decides how the bits are written: 0xFFFFFFFF becomes "-1" or "4294967295".
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned)
{
    std::string text = isSigned ? std::to_string(static_cast<int>(value)) : std::to_string(value);
    return SetDlgItemText(dialog, id, text.c_str());
}

// The whole text must be a number, with blanks or tabs allowed around it: " 12 " gives 12, while
// "12a", "" and "-" fail. Failure answers 0, the same as a real 0, so `translated` is what tells
// them apart.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned)
{
    if (translated) *translated = FALSE;
    HWND item = GetDlgItem(dialog, id);
    if (!item) return 0;
    std::string text = win::GetText(item);
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    // A minus counts only for signed reading; otherwise it fails the digit test below.
    if (isSigned && i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return 0;
    unsigned long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + static_cast<unsigned>(text[i] - '0');
        // Checked after each digit, so the 64-bit sum cannot overflow however long the text is.
        if (value > 0xFFFFFFFFull) return 0;
    }
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i != text.size()) return 0;
    // The negative side reaches one further: -2147483648 is taken, 2147483648 is not.
    if (isSigned && value > (negative ? 0x80000000ull : 0x7FFFFFFFull)) return 0;
    if (translated) *translated = TRUE;
    // A negative result comes back as its bit pattern: "-12" gives 0xFFFFFFF4, to be cast to int
    // by the caller.
    return negative ? static_cast<UINT>(-static_cast<long long>(value)) : static_cast<UINT>(value);
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check)
{
    HWND item = GetDlgItem(dialog, id);
    if (!item) return FALSE;
    SendMessage(item, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id)
{
    HWND item = GetDlgItem(dialog, id);
    return item ? static_cast<UINT>(SendMessage(item, BM_GETCHECK, 0, 0)) : 0;
}

// Sends every button in the id range its state, one checked and the others cleared. Missing ids
// are skipped, and a `checkId` outside the range leaves none checked.
BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId)
{
    Window* d = WindowFromHandle(dialog);
    if (!d) return FALSE;
    for (int id = firstId; id <= lastId; ++id) {
        HWND item = GetDlgItem(dialog, id);
        if (item) SendMessage(item, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    return TRUE;
}

// The answer is whether the window was disabled before, not whether the call worked. The style
// changes before WM_ENABLE goes out, so the handler sees the new state.
BOOL EnableWindow(HWND hwnd, BOOL enable)
{
    Window* w = WindowFromHandle(hwnd);
    if (!w) return FALSE;
    BOOL wasDisabled = w->Enabled() ? FALSE : TRUE;
    bool want = enable != FALSE;
    if (w->Enabled() != want) {
        if (want)
            w->style &= ~WS_DISABLED;
        else
            w->style |= WS_DISABLED;
        SendMessage(hwnd, WM_ENABLE, static_cast<WPARAM>(want), 0);
        win::NotifyChanged(hwnd, win::ChangeStyle);
    }
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd)
{
    Window* w = WindowFromHandle(hwnd);
    return (w && w->Enabled()) ? TRUE : FALSE;
}

// Answers whether the window was visible before. Any command but SW_HIDE makes it visible, the
// minimizing ones included, since a minimized window still counts as shown.
BOOL ShowWindow(HWND hwnd, int command)
{
    Window* w = WindowFromHandle(hwnd);
    if (!w) return FALSE;
    BOOL wasVisible = w->Visible() ? TRUE : FALSE;
    bool show = command != SW_HIDE;
    if (command == SW_SHOWMAXIMIZED)
        w->style |= WS_MAXIMIZE;
    else if (command == SW_RESTORE || command == SW_SHOWNORMAL)
        w->style &= ~(WS_MAXIMIZE | WS_MINIMIZE);
    else if (command == SW_MINIMIZE || command == SW_SHOWMINIMIZED || command == SW_SHOWMINNOACTIVE)
        w->style |= WS_MINIMIZE;
    // WM_SHOWWINDOW and the observers' call come when visibility changes, not on a repeated show.
    if (w->Visible() != show) {
        if (show)
            w->style |= WS_VISIBLE;
        else
            w->style &= ~WS_VISIBLE;
        SendMessage(hwnd, WM_SHOWWINDOW, static_cast<WPARAM>(show), 0);
        win::ForEachObserver([&](win::WindowObserver* o) { o->WindowShown(hwnd, show); });
    }
    return wasVisible;
}

// TRUE when the window and all its ancestors have the visible style, unlike Window::Visible(),
// which is asked here for each of them separately.
BOOL IsWindowVisible(HWND hwnd)
{
    Window* w = WindowFromHandle(hwnd);
    if (!w) return FALSE;
    for (; w; w = WindowFromHandle(w->parent))
        if (!w->Visible()) return FALSE;
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL)
{
    // The null passed as insertAfter is the same value as HWND_TOP; SWP_NOZORDER keeps it from
    // raising the window.
    return SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER);
}

// Applies position, size, z-order and visibility as the flags allow, then reports. The rectangle
// is stored before any message is sent, so handlers read the new one.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    Window* w = WindowFromHandle(hwnd);
    if (!w) return FALSE;
    RECT r = w->rect;
    if (!(flags & SWP_NOMOVE)) {
        // A move keeps the size: {10, 10, 60, 30} moved to (0, 0) becomes {0, 0, 50, 20}.
        int width = r.right - r.left, height = r.bottom - r.top;
        r.left = x;
        r.top = y;
        r.right = x + width;
        r.bottom = y + height;
    }
    if (!(flags & SWP_NOSIZE)) {
        // Counted from the corner just set, so moving and sizing work together in one call.
        r.right = r.left + cx;
        r.bottom = r.top + cy;
    }
    if (!(flags & SWP_NOZORDER)) {
        std::vector<HWND>* siblings = nullptr;
        if (Window* p = WindowFromHandle(w->parent))
            siblings = &p->children;
        else
            siblings = &win::S().topLevel;
        auto it = std::find(siblings->begin(), siblings->end(), hwnd);
        if (it != siblings->end()) {
            siblings->erase(it);
            if (insertAfter == HWND_TOP) {
                siblings->insert(siblings->begin(), hwnd);
            } else if (insertAfter == HWND_BOTTOM) {
                siblings->push_back(hwnd);
            } else {
                auto after = std::find(siblings->begin(), siblings->end(), insertAfter);
                // Directly behind the named sibling, or last if that window is not among the
                // siblings.
                siblings->insert(after == siblings->end() ? siblings->end() : after + 1, hwnd);
            }
        }
    }
    // A call that repeats the present rectangle sends no messages, which also stops handlers that
    // set the same layout from looping.
    bool moved = r != w->rect;
    w->rect = r;
    if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, SW_SHOW);
    if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
    if (moved) {
        WINDOWPOS pos;
        pos.hwnd = hwnd;
        pos.hwndInsertAfter = insertAfter;
        pos.x = r.left;
        pos.y = r.top;
        pos.cx = r.right - r.left;
        pos.cy = r.bottom - r.top;
        pos.flags = flags;
        SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
        if (!(flags & SWP_NOSIZE))
            SendMessage(hwnd, WM_SIZE, 0, MAKELPARAM(static_cast<unsigned>(pos.cx), static_cast<unsigned>(pos.cy)));
        win::NotifyChanged(hwnd, win::ChangeRect);
    }
    return TRUE;
}

namespace win {

// The rectangle a window really covers, in its parent's coordinates. It differs from the stored
// one for combo boxes with a drop-down list.
RECT OwnRect(HWND hwnd)
{
    const Window* w = WindowFromHandle(hwnd);
    if (!w) return RECT{};
    RECT r = w->rect;
    // The low two bits hold the combo box type; the simple type shows its list all the time and
    // keeps its full height.
    const DWORD type = w->style & 0x3;
    if (w->kind == Kind::ComboBox && (type == CBS_DROPDOWN || type == CBS_DROPDOWNLIST)) {
        // The field a closed combo box shows; its template's height is that
        // of the dropped list, a window of its own.
        const Window* parent = WindowFromHandle(w->parent);
        // Controls in a dialog are measured in dialog units, others in pixels, so the closed
        // height comes from the matching constant.
        const LONG closed = parent && parent->kind == Kind::Dialog ? kClosedComboHeightDlu : kClosedComboHeightPixels;
        // The smaller of the two, so a box made lower than the closed height is not stretched.
        r.bottom = std::min(r.bottom, r.top + closed);
    }
    return r;
}

} // namespace win

namespace {
// Adds the offsets of the window and all its ancestors: a control at (10, 20) in a dialog at (100,
// 50) starts at (110, 70). No caption or border is allowed for, so client and window areas share a
// corner.
POINT Origin(HWND hwnd)
{
    POINT p;
    for (Window* w = WindowFromHandle(hwnd); w; w = WindowFromHandle(w->parent)) {
        p.x += w->rect.left;
        p.y += w->rect.top;
    }
    return p;
}
} // namespace

// Uses OwnRect for the size, so a closed combo box answers its field alone; GetClientRect keeps
// the full stored height.
BOOL GetWindowRect(HWND hwnd, LPRECT rect)
{
    Window* w = WindowFromHandle(hwnd);
    if (!w || !rect) return FALSE;
    POINT o = Origin(hwnd);
    const RECT own = win::OwnRect(hwnd);
    rect->left = o.x;
    rect->top = o.y;
    rect->right = o.x + (own.right - own.left);
    rect->bottom = o.y + (own.bottom - own.top);
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect)
{
    Window* w = WindowFromHandle(hwnd);
    if (!w || !rect) return FALSE;
    *rect = RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point)
{
    if (!IsWindow(hwnd) || !point) return FALSE;
    POINT o = Origin(hwnd);
    point->x += o.x;
    point->y += o.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point)
{
    if (!IsWindow(hwnd) || !point) return FALSE;
    POINT o = Origin(hwnd);
    point->x -= o.x;
    point->y -= o.y;
    return TRUE;
}

// Leaves the rectangle as it is, since dialogs are kept in their template's units.
BOOL MapDialogRect(HWND dialog, LPRECT rect)
{
    return IsWindow(dialog) && rect ? TRUE : FALSE;
}

// Finds the direct child at a point given in the parent's own coordinates. The first match in
// z-order wins; right and bottom edges lie outside. Null for a point outside the parent, the
// parent itself where no child lies.
HWND ChildWindowFromPointEx(HWND parent, POINT point, UINT flags)
{
    Window* p = WindowFromHandle(parent);
    if (!p) return nullptr;
    RECT client{0, 0, p->rect.right - p->rect.left, p->rect.bottom - p->rect.top};
    if (point.x < client.left || point.y < client.top || point.x >= client.right || point.y >= client.bottom)
        return nullptr;
    // A group box only answers where no other control does: it lies around them.
    HWND groupBox = nullptr;
    for (HWND c : p->children) {
        Window* cw = WindowFromHandle(c);
        if (!cw) continue;
        if ((flags & CWP_SKIPINVISIBLE) && !cw->Visible()) continue;
        if ((flags & CWP_SKIPDISABLED) && !cw->Enabled()) continue;
        if ((flags & CWP_SKIPTRANSPARENT) && (cw->exStyle & WS_EX_TRANSPARENT)) continue;
        const RECT r = win::OwnRect(c);
        if (point.x < r.left || point.y < r.top || point.x >= r.right || point.y >= r.bottom) continue;
        if (cw->kind == win::Kind::GroupBox) {
            // The first group box hit is kept back while the search goes on for a control inside
            // it.
            if (!groupBox) groupBox = c;
            continue;
        }
        return c;
    }
    return groupBox ? groupBox : parent;
}

HWND ChildWindowFromPoint(HWND parent, POINT point)
{
    return ChildWindowFromPointEx(parent, point, CWP_ALL);
}

// Nothing is painted from here: observers learn of changes through NotifyChanged. The call just
// answers whether the window exists.
BOOL InvalidateRect(HWND hwnd, const RECT*, BOOL)
{
    return IsWindow(hwnd);
}

BOOL UpdateWindow(HWND hwnd)
{
    return IsWindow(hwnd);
}

LONG_PTR GetWindowLongPtr(HWND hwnd, int index)
{
    Window* w = WindowFromHandle(hwnd);
    if (!w) return 0;
    switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_HWNDPARENT: return reinterpret_cast<LONG_PTR>(w->parent ? w->parent : w->owner);
    case GWLP_ID: return static_cast<LONG_PTR>(w->id);
    // The cast through LONG carries the sign as Windows does: a style with WS_POPUP reads as
    // negative, and casting back to DWORD restores it.
    case GWL_STYLE: return static_cast<LONG_PTR>(static_cast<LONG>(w->style));
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(static_cast<LONG>(w->exStyle));
    case GWLP_USERDATA: return w->userData;
    case DWLP_MSGRESULT: return w->msgResult;
    default: return 0;
    }
}

// Answers the former value. An index not handled here changes nothing and gives 0, which can also
// be a genuine former value.
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value)
{
    Window* w = WindowFromHandle(hwnd);
    if (!w) return 0;
    LONG_PTR old = GetWindowLongPtr(hwnd, index);
    switch (index) {
    // The new procedure gets the next message; a call already running finishes in the old one.
    case GWLP_WNDPROC: w->proc = reinterpret_cast<WNDPROC>(value); break;
    case GWLP_ID: w->id = static_cast<UINT>(value); break;
    case GWL_STYLE:
        w->style = static_cast<DWORD>(value);
        // A style can change what a button is, for example from push button to check box, and
        // whether an edit field is read-only, so both are worked out again.
        w->kind = win::KindOfClass(w->className, w->style);
        if (w->kind == win::Kind::Edit) w->edit.readOnly = (w->style & ES_READONLY) != 0;
        win::NotifyChanged(hwnd, win::ChangeStyle);
        break;
    case GWL_EXSTYLE:
        w->exStyle = static_cast<DWORD>(value);
        win::NotifyChanged(hwnd, win::ChangeStyle);
        break;
    case GWLP_USERDATA: w->userData = value; break;
    case DWLP_MSGRESULT: w->msgResult = value; break;
    default: return 0;
    }
    return old;
}

// Replaces a value of the same name. A null value is stored, yet GetProp then answers the same as
// for a missing one.
BOOL SetProp(HWND hwnd, LPCTSTR name, HANDLE value)
{
    Window* w = WindowFromHandle(hwnd);
    if (!w || !name) return FALSE;
    w->props[name] = value;
    return TRUE;
}

HANDLE GetProp(HWND hwnd, LPCTSTR name)
{
    Window* w = WindowFromHandle(hwnd);
    if (!w || !name) return nullptr;
    auto it = w->props.find(name);
    return it == w->props.end() ? nullptr : it->second;
}

// Hands back the value, so the caller can free what it may have pointed at.
HANDLE RemoveProp(HWND hwnd, LPCTSTR name)
{
    Window* w = WindowFromHandle(hwnd);
    if (!w || !name) return nullptr;
    auto it = w->props.find(name);
    if (it == w->props.end()) return nullptr;
    HANDLE h = it->second;
    w->props.erase(it);
    return h;
}

BOOL SetWindowContextHelpId(HWND hwnd, DWORD id)
{
    Window* w = WindowFromHandle(hwnd);
    if (!w) return FALSE;
    w->helpId = id;
    return TRUE;
}

// The window's own topic comes first. Without one, a control placed directly on a dialog gets a
// number worked out from the dialog's template and its own id.
DWORD GetWindowContextHelpId(HWND hwnd)
{
    Window* w = WindowFromHandle(hwnd);
    if (!w) return 0;
    if (w->helpId) return w->helpId;
    // A control of a dialog template that names no topic has its own.
    const Window* parent = WindowFromHandle(w->parent);
    return parent && parent->kind == win::Kind::Dialog ? win::ControlHelpId(parent->dialog.templateId, w->id) : 0;
}

// Changes the focus, then tells the old window, the new one and the observers in that order. A
// handler may move the focus again, so each later step checks that `hwnd` still has it. Answers
// the previous window, or null if there was none left or `hwnd` is dead.
HWND SetFocus(HWND hwnd)
{
    auto& st = win::S();
    HWND old = st.focus;
    if (hwnd == old) return old;
    if (hwnd && !IsWindow(hwnd)) return nullptr;
    // Set before WM_KILLFOCUS, so the handler can see where the focus is going. A grid that
    // refuses its value uses this to take the focus back.
    st.focus = hwnd;
    if (IsWindow(old)) SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    if (st.focus == hwnd && IsWindow(hwnd)) SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    if (st.focus == hwnd) {
        win::ForEachObserver([&](win::WindowObserver* o) { o->FocusChanged(old, hwnd); });
    }
    return IsWindow(old) ? old : nullptr;
}

HWND GetFocus()
{
    auto& st = win::S();
    // Forgets a handle whose window is gone, so callers get a live window or null.
    if (st.focus && !IsWindow(st.focus)) st.focus = nullptr;
    return st.focus;
}

// Follows the pattern of SetFocus: the new window is recorded first, then the old one is told it
// is inactive and the new one that it is active.
HWND SetActiveWindow(HWND hwnd)
{
    auto& st = win::S();
    HWND old = st.active;
    if (hwnd && !IsWindow(hwnd)) return nullptr;
    if (old == hwnd) return old;
    st.active = hwnd;
    if (IsWindow(old)) SendMessage(old, WM_ACTIVATE, 0 /* WA_INACTIVE */, reinterpret_cast<LPARAM>(hwnd));
    if (IsWindow(hwnd)) SendMessage(hwnd, WM_ACTIVATE, 1 /* WA_ACTIVE */, reinterpret_cast<LPARAM>(old));
    return IsWindow(old) ? old : nullptr;
}

HWND GetActiveWindow()
{
    auto& st = win::S();
    if (st.active && !IsWindow(st.active)) st.active = nullptr;
    return st.active;
}

// Only the bit for a held key is reported, which makes the result negative; the toggle state of
// keys such as Caps Lock is not.
SHORT GetKeyState(int virtualKey)
{
    return win::IsKeyDown(static_cast<UINT>(virtualKey)) ? static_cast<SHORT>(0x8000) : 0;
}

HWND SetCapture(HWND hwnd)
{
    HWND old = win::S().capture;
    // A dead or null handle ends the capture.
    win::S().capture = IsWindow(hwnd) ? hwnd : nullptr;
    return old;
}

BOOL ReleaseCapture()
{
    win::S().capture = nullptr;
    return TRUE;
}

HWND GetCapture()
{
    return IsWindow(win::S().capture) ? win::S().capture : nullptr;
}

// Records the period for the window and id. The callback argument is not used, and a dead window
// gets 0.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, void*)
{
    if (!IsWindow(hwnd)) return 0;
    win::S().timers[{hwnd, id}] = elapse;
    return id ? id : 1;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id)
{
    return win::S().timers.erase({hwnd, id}) ? TRUE : FALSE;
}

namespace win {
bool HasTimer(HWND hwnd, UINT_PTR id)
{
    return S().timers.count({hwnd, id}) != 0;
}
} // namespace win

namespace win {

// Puts both ids into one number: dialog 102 and control 1001 give 0x806603E9. The top bit keeps
// such numbers apart from topics below 0x80000000 and makes them nonzero. A control without an id
// of its own, or a dialog without one, gets 0.
DWORD ControlHelpId(UINT dialogId, UINT controlId)
{
    if (controlId == 0 || controlId == 0xFFFFu || dialogId == 0) return 0;
    return 0x80000000u | ((dialogId & 0x7FFFu) << 16) | (controlId & 0xFFFFu);
}

// The letter after the first single '&', in capitals; "&&" stands for a plain ampersand and is
// skipped whole. "Save && &Close" gives 'C'. A text without a marked letter gives 0, as does one
// with nothing but a trailing '&'.
char MnemonicOf(const std::string& text)
{
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] != '&') return ToUpper1251(text[i + 1]);
        ++i;
    }
    return 0;
}

// Acts on the first visible control whose text marks the letter. True means the key is used up,
// even if nothing could be done with it.
bool DialogMnemonic(HWND dialog, char ch)
{
    const char key = ToUpper1251(ch);
    // MnemonicOf answers 0 for texts without a mark, so a key of 0 would match all of those.
    if (!key) return false;
    std::vector<HWND> order;
    TabOrder(dialog, order);
    for (size_t i = 0; i < order.size(); ++i) {
        Window* w = WindowFromHandle(order[i]);
        // Static texts with SS_NOPREFIX show '&' as it is, so theirs marks no letter.
        if (!w || !w->Visible() || (w->style & SS_NOPREFIX && w->kind == Kind::Static) || MnemonicOf(w->text) != key)
            continue;
        if (w->kind == Kind::Static || w->kind == Kind::GroupBox) {
            // A label leads to the control after it.
            for (size_t j = i + 1; j < order.size(); ++j)
                if (TakesTab(order[j])) {
                    FocusControl(order[j]);
                    return true;
                }
            return true;
        }
        // The letter belongs to this control although it is disabled; looking further would set
        // off another one.
        if (!w->Enabled()) return true;
        // The focus moves before the click, so the field that had it commits its value before the
        // button acts on it.
        SetFocus(order[i]);
        if (w->kind == Kind::PushButton || w->kind == Kind::CheckBox || w->kind == Kind::RadioButton)
            SendMessage(order[i], BM_CLICK, 0, 0);
        return true;
    }
    return false;
}

namespace {
bool g_committing = false;   // a commit is under way
bool g_quietCommit = false;  // ... and it is the program losing activation

// Raises a flag for a scope and puts it back after.
class Raised {
public:
    // Remembers the former value, so a nested scope that ends leaves the flag raised for the outer
    // one.
    explicit Raised(bool& flag) : flag_(flag), before_(flag) { flag_ = true; }
    ~Raised() { flag_ = before_; }
    Raised(const Raised&) = delete;
    Raised& operator=(const Raised&) = delete;

private:
    bool& flag_;
    bool before_;
};
} // namespace

// Runs a commit unless one is under way, in which case it answers true at once. Without this, a
// message box shown by a commit would take the focus from the field, and the WM_KILLFOCUS would
// start the same commit again.
bool CommitThroughGate(const std::function<bool()>& commit)
{
    if (g_committing) return true;
    const Raised under(g_committing);
    return commit();
}

// Asks a control to hand over its value. Controls that do not know the message answer 0 through
// DefWindowProc, which counts as taken. A missing control has nothing to refuse.
bool CommitValue(HWND control)
{
    if (!IsWindow(control)) return true;
    return CommitThroughGate([control] { return SendMessage(control, WM_TAVIK_COMMITVALUE, 0, 0) != VALUE_REFUSED; });
}

bool CommitFocusedValue()
{
    return CommitValue(GetFocus());
}

// True when the focus lies outside `window`, so closing one window does not depend on a field in
// another.
bool CommitFocusedValueIn(HWND window)
{
    const HWND focus = GetFocus();
    if (!focus || !IsWindow(window) || (focus != window && !IsChild(window, focus))) return true;
    return CommitValue(focus);
}

// Commits the focused field while the program is losing activation, without beeps, message boxes
// or a pull on the focus. A refused value waits in its field.
bool OfferFocusedValue()
{
    if (g_committing) return true;
    bool taken = true;
    std::vector<MessageBoxRequest> notices;
    {
        const Raised quiet(g_quietCommit);
        ScopedGatheredNotices told;
        taken = CommitFocusedValue();
        // Gathering stops before the notices are read, so the message box shown later is not
        // gathered in turn.
        told.Release();
        notices = told.Notices();
    }
    // Shown after the block, when the quiet flag is down again. If the value was refused, the
    // notices are left out; the next ordinary commit will bring them up.
    if (taken && !notices.empty()) MessageBoxes().Show(JoinNotices(notices));
    return taken;
}

// Needs both flags: the quiet one is raised before the commit begins and says nothing without it.
bool CommitIsQuiet()
{
    return g_committing && g_quietCommit;
}

// Gives a control the focus and selects its text, so that typing replaces it, as Windows does on
// Tab.
void FocusControl(HWND control)
{
    if (!control || !IsWindow(control)) return;
    SetFocus(control);
    // The field left behind may have refused its value and taken the focus back; the selection
    // must then stay as it is.
    if (!IsWindow(control) || GetFocus() != control) return;
    // Buttons and the like do not report a selection and are not sent one.
    if (!(static_cast<UINT>(SendMessage(control, WM_GETDLGCODE, 0, 0)) & DLGC_HASSETSEL)) return;
    const Window* w = WindowFromHandle(control);
    if (w && w->kind == Kind::ComboBox)
        SendMessage(control, CB_SETEDITSEL, 0, MAKELPARAM(0, 0xFFFF));
    else
        SendMessage(control, EM_SETSEL, 0, -1);
}

// The outermost dialog or control parent around a control, within which Tab moves. For an edit
// field on a tab page that is the dialog holding the page, not the page. The climb ends at the
// first window of another sort, or at one that is no child, since GetParent would go on to its
// owner.
HWND TabGroupOf(HWND control)
{
    HWND group = nullptr;
    for (HWND h = GetParent(control); h; h = GetParent(h)) {
        const Window* w = WindowFromHandle(h);
        if (!w || (w->kind != Kind::Dialog && !(w->exStyle & WS_EX_CONTROLPARENT))) break;
        group = h;
        if (!(w->style & WS_CHILD)) break;
    }
    return group;
}

// True when there is any stop, even the control itself, so the key counts as used where one
// control stands alone.
bool TabToNextControl(HWND group, HWND control, bool previous)
{
    const HWND next = group ? GetNextDlgTabItem(group, control, previous ? TRUE : FALSE) : nullptr;
    if (!next) return false;
    if (next != control) FocusControl(next);
    return true;
}

BYTE ModifiersHeld()
{
    return static_cast<BYTE>((IsKeyDown(VK_SHIFT) ? FSHIFT : 0) | (IsKeyDown(VK_CONTROL) ? FCONTROL : 0) |
                             (IsKeyDown(VK_MENU) ? FALT : 0));
}

// Keys with Ctrl that change pages or windows; Shift may be held as well, Alt may not. A dialog
// leaves them to the window around it.
bool IsWindowKey(UINT virtualKey, BYTE modifiers)
{
    if (!(modifiers & FCONTROL) || (modifiers & FALT)) return false;
    return virtualKey == VK_TAB || virtualKey == VK_PRIOR || virtualKey == VK_NEXT || virtualKey == VK_F4 ||
           virtualKey == VK_F6;
}

} // namespace win

// Handles the keys of a dialog and dispatches everything else itself. TRUE therefore means that
// the message is done with and must not be dispatched again; FALSE means it is not for this
// dialog.
BOOL IsDialogMessage(HWND dialog, MSG* msg)
{
    if (!msg || !IsWindow(dialog)) return FALSE;
    if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
    // Alt and a letter: the control whose text marks that letter.
    if (msg->message == WM_SYSCHAR && win::DialogMnemonic(dialog, static_cast<char>(msg->wParam))) return TRUE;
    if (msg->message == WM_KEYDOWN) {
        HWND focus = GetFocus();
        // The focused control is asked with the message itself, so it can claim a key at one
        // moment and leave it at another, as for Enter in an open list.
        UINT code = focus ? static_cast<UINT>(SendMessage(focus, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg))) : 0;
        switch (msg->wParam) {
        case VK_TAB:
            // Leaving the switch sends the key on to the control by the DispatchMessage below.
            if (code & (DLGC_WANTTAB | DLGC_WANTALLKEYS)) break;
            // Ctrl+Tab is no Tab: it changes pages or windows, where the
            // window around the dialog does that.
            if (win::IsWindowKey(VK_TAB, win::ModifiersHeld())) break;
            win::TabToNextControl(dialog, focus, win::IsKeyDown(VK_SHIFT));
            return TRUE;
        case VK_RETURN: {
            if (code & DLGC_WANTALLKEYS) break;
            Window* fw = WindowFromHandle(focus);
            UINT id;
            // Enter presses the focused push button; from any other control it presses the
            // dialog's default, whose id is the low word of the DM_GETDEFID answer.
            if (fw && fw->kind == win::Kind::PushButton)
                id = fw->id;
            else
                id = LOWORD(static_cast<std::uintptr_t>(SendMessage(dialog, DM_GETDEFID, 0, 0)));
            // Searched through nested pages, since the focused button may stand on one.
            HWND button = FindWindowById(dialog, static_cast<int>(id));
            // A disabled button takes the key without acting, so Enter cannot get round it. Where
            // no such button exists, the command is still sent, with a null control.
            if (button && !IsWindowEnabled(button)) return TRUE;
            SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
            return TRUE;
        }
        case VK_ESCAPE: {
            if (code & DLGC_WANTALLKEYS) break;
            // Escape looks for the button on the dialog itself, not on its pages, and also sends
            // the command without one.
            HWND button = GetDlgItem(dialog, IDCANCEL);
            if (button && !IsWindowEnabled(button)) return TRUE;
            SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(button));
            return TRUE;
        }
        default: break;
        }
    }
    DispatchMessage(msg);
    return TRUE;
}

// The behaviour of a window whose procedure leaves a message alone; 0 for whatever is not listed.
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* w = WindowFromHandle(hwnd);
    if (!w) return 0;
    switch (message) {
    case WM_NCCREATE: return TRUE;
    case WM_SETTEXT: {
        // Copied before the window's text is touched, as the pointer may lead into that very text.
        std::string text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        // Setting an equal text tells nobody, so handlers that write the text back do not go round
        // in circles.
        if (w->text != text) {
            w->text = text;
            win::NotifyChanged(hwnd, win::ChangeText);
        }
        return TRUE;
    }
    case WM_GETTEXT: {
        char* buffer = reinterpret_cast<char*>(lParam);
        int size = static_cast<int>(wParam);
        if (!buffer || size <= 0) return 0;
        // Cut to leave room for the closing zero; the answer does not count it.
        int n = std::min(static_cast<int>(w->text.size()), size - 1);
        std::copy_n(w->text.data(), n, buffer);
        buffer[n] = 0;
        return n;
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of the command itself, so they are masked out before the
        // comparison: 0xF063 is still SC_CLOSE, 0xF060.
        if ((wParam & 0xFFF0) == SC_CLOSE) SendMessage(hwnd, WM_CLOSE, 0, 0);
        return 0;
    case WM_HELP:
    case WM_CONTEXTMENU:
        // Children pass help requests up to their parent; top-level windows to their owner.
        if (w->parent) return SendMessage(w->parent, message, wParam, lParam);
        // Help goes on from a dialog to its owner, while a context menu request stops at the
        // top-level window.
        if (message == WM_HELP && w->owner) return SendMessage(w->owner, message, wParam, lParam);
        return 0;
    case WM_SETFONT:
        win::NotifyChanged(hwnd, win::ChangeFont);
        return 0;
    default: return 0;
    }
}

// Read from the clock service, so a test with a fixed clock also sets the time stamps of posted
// messages.
DWORD GetTickCount()
{
    return win::Clock().TickCount();
}
