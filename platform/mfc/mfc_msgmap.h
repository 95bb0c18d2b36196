// Command targets and message maps.
//
// A class that handles messages declares DECLARE_MESSAGE_MAP() and lists its
// handlers in its .cpp between BEGIN_MESSAGE_MAP(Class, Base) and
// END_MESSAGE_MAP() with the usual entry macros. Each entry holds the message,
// the notification code, the control id range and a small type-checked thunk
// that calls the member function with the arguments taken from the message.
// Lookups walk the class's map, then its base's, and so on.
#pragma once

#include "platform/mfc/mfc_object.h"
#include "platform/win/winmsg.h"

// Builds per-class static tables that turn commands, update requests, notifications and window
// messages into typed member calls. The ON_ macros expand to table rows, which the BEGIN and END
// macros wrap in a static function. The virtual GetMessageMap finds the map of the object's real
// class, and each map links to its base's through a function pointer. FindMessageEntry picks a
// row, the caller fills an AFX_MSGCALL, and the row's thunk casts the target and calls the
// handler. The row's nSig tells how to read the thunk's result, so nSig and thunk have to be
// chosen together.
class CCmdTarget;
class CCmdUI;
class CWnd;
class CMenu;
class CDC;
struct CPoint;
using CScrollBar = CWnd;

// What a thunk gets: the message and what the dispatcher found in it.
struct AFX_MSGCALL {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    // Read by the range and Ex thunks, whose handlers may serve several ids; a plain ON_COMMAND
    // handler doesn't receive it.
    UINT id = 0;               // command or control id
    UINT code = 0;             // notification code
    // The update thunks pass this pointer on without a check, so it has to be set before one of
    // them is called.
    CCmdUI* cmdUI = nullptr;   // update handlers
    NMHDR* nmhdr = nullptr;    // WM_NOTIFY
    // Where the handler writes its answer to the notification. It is separate from the thunk's own
    // return value, which for notifications only says whether the message was handled.
    LRESULT* result = nullptr; // WM_NOTIFY
};

using AFX_THUNK = LRESULT (*)(CCmdTarget* target, AFX_MSGCALL& call);

// Tells the dispatcher what a thunk's LRESULT means. Thunks for void command-type handlers return
// TRUE, those for BOOL handlers pass the handler's answer on, and for window messages the number
// is the result itself.
enum AfxSig : UINT {
    // Marks the closing row of each table; the tables carry no length.
    AfxSig_end = 0,
    AfxSig_cmd,        // void ()            handled
    AfxSig_cmdEx,      // BOOL (UINT)        handled when TRUE
    AfxSig_update,     // void (CCmdUI*)
    AfxSig_notify,     // void (NMHDR*, LRESULT*)
    AfxSig_notifyEx,   // BOOL (...)         handled when TRUE
    AfxSig_msg,        // window message: the thunk's result is the message result
};

// The entry macros fill this by position, so reordering or inserting a field means changing each
// macro that writes a row.
struct AFX_MSGMAP_ENTRY {
    UINT nMessage; // WM_COMMAND, WM_NOTIFY, a reflected one, or a window message
    UINT nCode;    // notification code, CN_UPDATE_COMMAND_UI, or 0
    // Single-id macros store the same id here and in nLastID; range macros store the two bounds as
    // given, so 100 and 109 describe ten ids. Reflected rows leave both 0.
    UINT nID;      // first control id (0 for window messages)
    UINT nLastID;  // last control id
    UINT nSig;     // AfxSig
    // Null in the closing row, so the end has to be recognised before this is called.
    AFX_THUNK pfn;
};

struct AFX_MSGMAP {
    // A function and not a map pointer: the base's table is a local static built on the first
    // call, so no map depends on the initialization order of another source file.
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// Rows made by the macros are static data, so pEntry is not owned and must not be freed.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget = nullptr;
    const AFX_MSGMAP_ENTRY* pEntry = nullptr;
};

// WM_NOTIFY data handed to OnCmdMsg.
struct AFX_NOTIFY {
    LRESULT* pResult = nullptr;
    NMHDR* pNMHDR = nullptr;
};

// Codes of OnCmdMsg: a command, an update, a notification (in the high word
// the message, in the low word the code, as MAKELONG(code, WM_NOTIFY)).
constexpr int CN_COMMAND = 0;
// Rows store this cast to UINT, 0xFFFFFFFF. Control notification codes in WM_COMMAND have only 16
// bits, so none of them can be mistaken for an update request.
constexpr int CN_UPDATE_COMMAND_UI = -1;
constexpr int CN_EVENT = -2;
// WM_NOTIFY is 0x004E, so code -2 packed with MAKELONG gives 0x004EFFFE. ON_NOTIFY rows hold the
// full 32-bit code, here 0xFFFFFFFE, so the two forms must be brought to one width before they are
// compared.
constexpr int CN_NOTIFY = static_cast<int>(WM_NOTIFY);
// Added to the message in reflected rows: WM_COMMAND (0x0111) becomes 0xBD11 and WM_NOTIFY
// (0x004E) becomes 0xBC4E. This keeps a control's handlers for its own notifications apart from
// those it has as a parent of other controls.
constexpr UINT WM_REFLECT_BASE = 0xBC00;

// Root of the map chain and the type each thunk receives. Thunks cast down from it with
// static_cast, so handler classes can't inherit it virtually.
class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;

    // Routes a command, update or notification to this object's handlers.
    // With `handlerInfo` it only answers whether there is a handler.
    virtual BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo);

    void BeginWaitCursor() {}
    void EndWaitCursor() {}
    void RestoreWaitCursor() {}

    // Static, so that a derived map can name exactly this class's table as its base. Going through
    // the virtual function there would lead back to the most derived map.
    static const AFX_MSGMAP* GetThisMessageMap();
    // Gives the map of the object's real class, where a lookup starts; this lets a derived class's
    // row win over its base's.
    virtual const AFX_MSGMAP* GetMessageMap() const;

    // The entry of a map chain for a message, code and id (nullptr: none).
    static const AFX_MSGMAP_ENTRY* FindMessageEntry(const AFX_MSGMAP* map, UINT message, UINT code, UINT id);
};

// Calls a handler entry for a command-type message (command, update, notify).
BOOL AfxDispatchCmdEntry(CCmdTarget* target, const AFX_MSGMAP_ENTRY* entry, AFX_MSGCALL& call);

// Leaves the access level at protected, so members declared after it need their own access
// specifier if they are to be public.
#define DECLARE_MESSAGE_MAP() \
protected: \
    static const AFX_MSGMAP* GetThisMessageMap(); \
    const AFX_MSGMAP* GetMessageMap() const override;

// Opens a function body and an array initializer that END_MESSAGE_MAP closes, so only entry macros
// can stand between them; each ends in its own comma. Being inside a member function, the rows may
// name protected and private handlers. If baseClass declares no map, its inherited
// GetThisMessageMap is used and the chain simply skips it. ThisClass is marked maybe_unused
// because an empty map doesn't mention it.
#define BEGIN_MESSAGE_MAP(theClass, baseClass) \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap() \
    { \
        using ThisClass [[maybe_unused]] = theClass; \
        using TheBaseClass = baseClass; \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

// Adds the closing row, so even a map without handlers has one row for a lookup to stop at.
#define END_MESSAGE_MAP() \
            {0, 0, 0, 0, AfxSig_end, nullptr}}; \
        static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
        return &messageMap; \
    }

// ---- Thunks ------------------------------------------------------------------------
// Each turns the message into the handler's arguments; F is a pointer to a
// member of T or of one of its bases.
namespace afx_thunk {
// The cast is unchecked: the target must really be a T, which holds when the row came from the
// target's own map chain. F is a template argument, so each handler gets its own plain function
// and the row needs no stored member pointer. The handler's name must not be overloaded, or F
// can't be deduced.
template <class T, auto F> LRESULT Cmd(CCmdTarget* t, AFX_MSGCALL&) { (static_cast<T*>(t)->*F)(); return TRUE; }
template <class T, auto F> LRESULT CmdId(CCmdTarget* t, AFX_MSGCALL& c) { (static_cast<T*>(t)->*F)(c.id); return TRUE; }
// Returns the handler's BOOL, so a handler can look at a command and answer FALSE to count as not
// having handled it.
template <class T, auto F> LRESULT CmdEx(CCmdTarget* t, AFX_MSGCALL& c) { return (static_cast<T*>(t)->*F)(c.id); }
// Passes no id, as the control handling the reflected message is itself the sender.
template <class T, auto F> LRESULT CmdReflectEx(CCmdTarget* t, AFX_MSGCALL&) { return (static_cast<T*>(t)->*F)(); }
template <class T, auto F> LRESULT Update(CCmdTarget* t, AFX_MSGCALL& c) { (static_cast<T*>(t)->*F)(c.cmdUI); return TRUE; }
// Same call as Update: a range handler gets no separate id and has to learn from the CCmdUI which
// command is being updated.
template <class T, auto F> LRESULT UpdateRange(CCmdTarget* t, AFX_MSGCALL& c) { (static_cast<T*>(t)->*F)(c.cmdUI); return TRUE; }
template <class T, auto F> LRESULT Notify(CCmdTarget* t, AFX_MSGCALL& c) { (static_cast<T*>(t)->*F)(c.nmhdr, c.result); return TRUE; }
template <class T, auto F> LRESULT NotifyRange(CCmdTarget* t, AFX_MSGCALL& c) { (static_cast<T*>(t)->*F)(c.id, c.nmhdr, c.result); return TRUE; }
// FALSE from the handler means not handled, whatever it wrote to the result.
template <class T, auto F> LRESULT NotifyEx(CCmdTarget* t, AFX_MSGCALL& c) { return (static_cast<T*>(t)->*F)(c.id, c.nmhdr, c.result); }
template <class T, auto F> LRESULT NotifyReflectEx(CCmdTarget* t, AFX_MSGCALL& c) { return (static_cast<T*>(t)->*F)(c.nmhdr, c.result); }
// Hands over both parameters undecoded and returns the handler's value as the message result, so
// the handler must return an LRESULT even when it has nothing to report.
template <class T, auto F> LRESULT Message(CCmdTarget* t, AFX_MSGCALL& c) { return (static_cast<T*>(t)->*F)(c.wParam, c.lParam); }
} // namespace afx_thunk

// ---- Command entries ----------------------------------------------------------------
#define ON_COMMAND(id, memberFxn) \
    {WM_COMMAND, static_cast<UINT>(CN_COMMAND), static_cast<UINT>(id), static_cast<UINT>(id), AfxSig_cmd, \
     &afx_thunk::Cmd<ThisClass, &ThisClass::memberFxn>},
#define ON_COMMAND_EX(id, memberFxn) \
    {WM_COMMAND, static_cast<UINT>(CN_COMMAND), static_cast<UINT>(id), static_cast<UINT>(id), AfxSig_cmdEx, \
     &afx_thunk::CmdEx<ThisClass, &ThisClass::memberFxn>},
// Unlike ON_COMMAND, the handler takes the id as a UINT, since one function serves the whole
// range.
#define ON_COMMAND_RANGE(id, idLast, memberFxn) \
    {WM_COMMAND, static_cast<UINT>(CN_COMMAND), static_cast<UINT>(id), static_cast<UINT>(idLast), AfxSig_cmd, \
     &afx_thunk::CmdId<ThisClass, &ThisClass::memberFxn>},
#define ON_COMMAND_EX_RANGE(id, idLast, memberFxn) \
    {WM_COMMAND, static_cast<UINT>(CN_COMMAND), static_cast<UINT>(id), static_cast<UINT>(idLast), AfxSig_cmdEx, \
     &afx_thunk::CmdEx<ThisClass, &ThisClass::memberFxn>},
#define ON_UPDATE_COMMAND_UI(id, memberFxn) \
    {WM_COMMAND, static_cast<UINT>(CN_UPDATE_COMMAND_UI), static_cast<UINT>(id), static_cast<UINT>(id), \
     AfxSig_update, &afx_thunk::Update<ThisClass, &ThisClass::memberFxn>},
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn) \
    {WM_COMMAND, static_cast<UINT>(CN_UPDATE_COMMAND_UI), static_cast<UINT>(id), static_cast<UINT>(idLast), \
     AfxSig_update, &afx_thunk::UpdateRange<ThisClass, &ThisClass::memberFxn>},
// Differs from a command row only in the code. The handler takes no arguments, so one shared by
// several controls can't tell which sent it; ON_CONTROL_RANGE passes the id.
#define ON_CONTROL(code, id, memberFxn) \
    {WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), AfxSig_cmd, \
     &afx_thunk::Cmd<ThisClass, &ThisClass::memberFxn>},
#define ON_CONTROL_RANGE(code, id, idLast, memberFxn) \
    {WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(idLast), AfxSig_cmd, \
     &afx_thunk::CmdId<ThisClass, &ThisClass::memberFxn>},
// Goes in the control's own map, not the parent's. Ids are 0 because there is no other control to
// tell apart.
#define ON_CONTROL_REFLECT(code, memberFxn) \
    {WM_COMMAND + WM_REFLECT_BASE, static_cast<UINT>(code), 0, 0, AfxSig_cmd, \
     &afx_thunk::Cmd<ThisClass, &ThisClass::memberFxn>},
#define ON_CONTROL_REFLECT_EX(code, memberFxn) \
    {WM_COMMAND + WM_REFLECT_BASE, static_cast<UINT>(code), 0, 0, AfxSig_cmdEx, \
     &afx_thunk::CmdReflectEx<ThisClass, &ThisClass::memberFxn>},
#define ON_NOTIFY(code, id, memberFxn) \
    {WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), AfxSig_notify, \
     &afx_thunk::Notify<ThisClass, &ThisClass::memberFxn>},
#define ON_NOTIFY_RANGE(code, id, idLast, memberFxn) \
    {WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(idLast), AfxSig_notify, \
     &afx_thunk::NotifyRange<ThisClass, &ThisClass::memberFxn>},
#define ON_NOTIFY_EX(code, id, memberFxn) \
    {WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), AfxSig_notifyEx, \
     &afx_thunk::NotifyEx<ThisClass, &ThisClass::memberFxn>},
#define ON_NOTIFY_REFLECT(code, memberFxn) \
    {WM_NOTIFY + WM_REFLECT_BASE, static_cast<UINT>(code), 0, 0, AfxSig_notify, \
     &afx_thunk::Notify<ThisClass, &ThisClass::memberFxn>},
#define ON_NOTIFY_REFLECT_EX(code, memberFxn) \
    {WM_NOTIFY + WM_REFLECT_BASE, static_cast<UINT>(code), 0, 0, AfxSig_notifyEx, \
     &afx_thunk::NotifyReflectEx<ThisClass, &ThisClass::memberFxn>},
// The message is matched by number alone, with code and ids 0. The handler must have the form
// LRESULT (WPARAM, LPARAM).
#define ON_MESSAGE(message, memberFxn) \
    {static_cast<UINT>(message), 0, 0, 0, AfxSig_msg, &afx_thunk::Message<ThisClass, &ThisClass::memberFxn>},

// BN_CLICKED is 0, the same as CN_COMMAND, so this produces the same row as ON_COMMAND for that
// id.
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_BN_SETFOCUS(id, memberFxn) ON_CONTROL(BN_SETFOCUS, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn) ON_CONTROL(BN_KILLFOCUS, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_MAXTEXT(id, memberFxn) ON_CONTROL(EN_MAXTEXT, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_DBLCLK(id, memberFxn) ON_CONTROL(CBN_DBLCLK, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn) ON_CONTROL(CBN_SETFOCUS, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_EDITUPDATE(id, memberFxn) ON_CONTROL(CBN_EDITUPDATE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_CBN_SELENDCANCEL(id, memberFxn) ON_CONTROL(CBN_SELENDCANCEL, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_LBN_SETFOCUS(id, memberFxn) ON_CONTROL(LBN_SETFOCUS, id, memberFxn)
#define ON_LBN_KILLFOCUS(id, memberFxn) ON_CONTROL(LBN_KILLFOCUS, id, memberFxn)
// The literal 0 is the value of STN_CLICKED. Static controls send it only when they have the
// SS_NOTIFY style.
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(0, id, memberFxn)

// ---- Window-message entries (fixed handler names and signatures) -------------------
namespace afx_thunk {
// Goes through an unsigned type so that a negative LPARAM splits by its bits. For a key message
// with lParam 0x00500001, Lo gives the repeat count 1 and Hi the flags 0x50.
inline UINT Lo(LPARAM v) { return LOWORD(static_cast<std::uintptr_t>(v)); }
inline UINT Hi(LPARAM v) { return HIWORD(static_cast<std::uintptr_t>(v)); }
// The handler's int must be passed on: -1 from OnCreate makes Windows abandon the window's
// creation.
template <class T, auto F> LRESULT WmCreate(CCmdTarget* t, AFX_MSGCALL& c) { return (static_cast<T*>(t)->*F)(reinterpret_cast<LPCREATESTRUCT>(c.lParam)); }
// Returns 0, which tells Windows the message was processed.
template <class T, auto F> LRESULT WmVoid(CCmdTarget* t, AFX_MSGCALL&) { (static_cast<T*>(t)->*F)(); return 0; }
// The macros sign-extend each 16-bit half, so width and height arrive as ints. wParam is the kind
// of resize, such as SIZE_MINIMIZED.
template <class T, auto F> LRESULT WmSize(CCmdTarget* t, AFX_MSGCALL& c) { (static_cast<T*>(t)->*F)(static_cast<UINT>(c.wParam), GET_X_LPARAM(c.lParam), GET_Y_LPARAM(c.lParam)); return 0; }
template <class T, auto F> LRESULT WmShowWindow(CCmdTarget* t, AFX_MSGCALL& c) { (static_cast<T*>(t)->*F)(static_cast<BOOL>(c.wParam), static_cast<UINT>(c.lParam)); return 0; }
template <class T, auto F> LRESULT WmBool(CCmdTarget* t, AFX_MSGCALL& c) { (static_cast<T*>(t)->*F)(static_cast<BOOL>(c.wParam)); return 0; }
template <class T, auto F> LRESULT WmHelpInfo(CCmdTarget* t, AFX_MSGCALL& c) { return (static_cast<T*>(t)->*F)(reinterpret_cast<HELPINFO*>(c.lParam)); }
template <class T, auto F> LRESULT WmKey(CCmdTarget* t, AFX_MSGCALL& c) { (static_cast<T*>(t)->*F)(static_cast<UINT>(c.wParam), Lo(c.lParam), Hi(c.lParam)); return 0; }
// Keeps the id at pointer width, since a timer id may be a pointer value that a UINT would cut
// short on 64-bit systems.
template <class T, auto F> LRESULT WmTimer(CCmdTarget* t, AFX_MSGCALL& c) { (static_cast<T*>(t)->*F)(static_cast<UINT_PTR>(c.wParam)); return 0; }
// The structure belongs to the sender and is valid only while the message is handled; a handler
// that needs it later must copy it.
template <class T, auto F> LRESULT WmWindowPos(CCmdTarget* t, AFX_MSGCALL& c) { (static_cast<T*>(t)->*F)(reinterpret_cast<WINDOWPOS*>(c.lParam)); return 0; }
template <class T, auto F> LRESULT WmUint(CCmdTarget* t, AFX_MSGCALL&) { return static_cast<LRESULT>((static_cast<T*>(t)->*F)()); }
// wParam is passed whole. Windows uses its low four bits internally, so a handler should compare
// the id masked with 0xFFF0 to SC_ values.
template <class T, auto F> LRESULT WmSysCommand(CCmdTarget* t, AFX_MSGCALL& c) { (static_cast<T*>(t)->*F)(static_cast<UINT>(c.wParam), c.lParam); return 0; }
// Those that take window objects are defined with CWnd (mfc_wnd.h).
template <class T, auto F> LRESULT WmFocus(CCmdTarget* t, AFX_MSGCALL& c);
// Only declared here, since window objects are still incomplete types at this point. A source file
// that uses the matching ON_WM_ macros needs mfc_wnd.h as well, or the thunks have no definition
// to instantiate.
template <class T, auto F> LRESULT WmContextMenu(CCmdTarget* t, AFX_MSGCALL& c);
template <class T, auto F> LRESULT WmScroll(CCmdTarget* t, AFX_MSGCALL& c);
template <class T, auto F> LRESULT WmMouse(CCmdTarget* t, AFX_MSGCALL& c);
template <class T, auto F> LRESULT WmInitMenuPopup(CCmdTarget* t, AFX_MSGCALL& c);
template <class T, auto F> LRESULT WmMdiActivate(CCmdTarget* t, AFX_MSGCALL& c);
template <class T, auto F> LRESULT WmActivate(CCmdTarget* t, AFX_MSGCALL& c);
template <class T, auto F> LRESULT WmEraseBkgnd(CCmdTarget* t, AFX_MSGCALL& c);
} // namespace afx_thunk

// The name is looked up in ThisClass, so a class that redeclares a non-virtual handler has to list
// the entry in its own map too; the base's row keeps calling the base's function.
#define AFX_WM_ENTRY(message, kind, name) {message, 0, 0, 0, AfxSig_msg, &afx_thunk::kind<ThisClass, &ThisClass::name>},
#define ON_WM_CREATE() AFX_WM_ENTRY(WM_CREATE, WmCreate, OnCreate)
#define ON_WM_DESTROY() AFX_WM_ENTRY(WM_DESTROY, WmVoid, OnDestroy)
#define ON_WM_NCDESTROY() AFX_WM_ENTRY(WM_NCDESTROY, WmVoid, OnNcDestroy)
#define ON_WM_CLOSE() AFX_WM_ENTRY(WM_CLOSE, WmVoid, OnClose)
// The handler takes no device context and has to validate the window itself, normally with
// CPaintDC or BeginPaint; otherwise Windows keeps sending WM_PAINT.
#define ON_WM_PAINT() AFX_WM_ENTRY(WM_PAINT, WmVoid, OnPaint)
#define ON_WM_SIZE() AFX_WM_ENTRY(WM_SIZE, WmSize, OnSize)
#define ON_WM_SHOWWINDOW() AFX_WM_ENTRY(WM_SHOWWINDOW, WmShowWindow, OnShowWindow)
#define ON_WM_ENABLE() AFX_WM_ENTRY(WM_ENABLE, WmBool, OnEnable)
#define ON_WM_HELPINFO() AFX_WM_ENTRY(WM_HELP, WmHelpInfo, OnHelpInfo)
// Shares its thunk with the key-down and key-up entries, but the first argument here is a
// character code, while there it is a virtual-key code.
#define ON_WM_CHAR() AFX_WM_ENTRY(WM_CHAR, WmKey, OnChar)
#define ON_WM_KEYDOWN() AFX_WM_ENTRY(WM_KEYDOWN, WmKey, OnKeyDown)
#define ON_WM_KEYUP() AFX_WM_ENTRY(WM_KEYUP, WmKey, OnKeyUp)
#define ON_WM_TIMER() AFX_WM_ENTRY(WM_TIMER, WmTimer, OnTimer)
#define ON_WM_WINDOWPOSCHANGED() AFX_WM_ENTRY(WM_WINDOWPOSCHANGED, WmWindowPos, OnWindowPosChanged)
// Uses the value-returning thunk because the answer, a set of DLGC_ flags, is the message result.
#define ON_WM_GETDLGCODE() AFX_WM_ENTRY(WM_GETDLGCODE, WmUint, OnGetDlgCode)
#define ON_WM_SYSCOMMAND() AFX_WM_ENTRY(WM_SYSCOMMAND, WmSysCommand, OnSysCommand)
#define ON_WM_SETFOCUS() AFX_WM_ENTRY(WM_SETFOCUS, WmFocus, OnSetFocus)
#define ON_WM_KILLFOCUS() AFX_WM_ENTRY(WM_KILLFOCUS, WmFocus, OnKillFocus)
#define ON_WM_CONTEXTMENU() AFX_WM_ENTRY(WM_CONTEXTMENU, WmContextMenu, OnContextMenu)
#define ON_WM_VSCROLL() AFX_WM_ENTRY(WM_VSCROLL, WmScroll, OnVScroll)
#define ON_WM_HSCROLL() AFX_WM_ENTRY(WM_HSCROLL, WmScroll, OnHScroll)
#define ON_WM_LBUTTONDOWN() AFX_WM_ENTRY(WM_LBUTTONDOWN, WmMouse, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_WM_ENTRY(WM_LBUTTONUP, WmMouse, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFX_WM_ENTRY(WM_LBUTTONDBLCLK, WmMouse, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_WM_ENTRY(WM_RBUTTONDOWN, WmMouse, OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_WM_ENTRY(WM_RBUTTONUP, WmMouse, OnRButtonUp)
#define ON_WM_MOUSEMOVE() AFX_WM_ENTRY(WM_MOUSEMOVE, WmMouse, OnMouseMove)
#define ON_WM_INITMENUPOPUP() AFX_WM_ENTRY(WM_INITMENUPOPUP, WmInitMenuPopup, OnInitMenuPopup)
#define ON_WM_MDIACTIVATE() AFX_WM_ENTRY(WM_MDIACTIVATE, WmMdiActivate, OnMDIActivate)
#define ON_WM_ACTIVATE() AFX_WM_ENTRY(WM_ACTIVATE, WmActivate, OnActivate)
#define ON_WM_ERASEBKGND() AFX_WM_ENTRY(WM_ERASEBKGND, WmEraseBkgnd, OnEraseBkgnd)
