// The headless window system: window objects with their class, id, text,
// style, rectangle (in dialog units for dialogs and their controls), parent,
// children, enabled and visible state and the state of each control class.
//
// Windows are named by handles (HWND). A handle is never reused, and every
// call on a handle of a destroyed window is answered with 0, null or an empty
// text. Messages are sent (dispatched at once) or posted (queued; the message
// loop drains the queue). Controls notify their parent as Windows does.
//
// The display driver reads the model through WindowFromHandle() and the
// observer interface, and feeds the user's input back through the entry
// points of platform/win/input.h. Nothing here draws.
#pragma once

#include "platform/win/winmsg.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace win {

// What a window is, derived from its class name and, for buttons, its style.
enum class Kind {
    Generic,
    Frame,
    MdiClient,
    Dialog,
    Edit,
    PushButton,
    CheckBox,
    RadioButton,
    GroupBox,
    Static,
    ComboBox,
    ListBox,
    Spin,
    Tree,
    Tab,
    Grid,
    ToolBar,
    StatusBar,
    ScrollBar,
};
const char* KindName(Kind kind);

struct ListItem {
    std::string text;
    LPARAM data = 0;
    bool selected = false; // multiple-selection list boxes
};

// The one level of undo of a text (Ctrl+Z, EM_UNDO): the text and selection
// a change took away. Undoing swaps them with the text shown, so a second
// undo puts the change back. Characters typed one after the other are one
// change; a move of the caret ends it.
struct TextUndo {
    bool can = false;
    std::string text;
    int selStart = 0;
    int selEnd = 0;
    int typingAt = -1; // the caret after the characters typed so far (-1: no typing open)
};

struct EditState {
    UINT limit = 32767;      // characters
    bool readOnly = false;
    int selStart = 0;        // selection, in characters
    int selEnd = 0;
    bool caretAtStart = false; // the caret is at selStart (selected leftwards)
    bool modified = false;
    char passwordChar = 0;
    TextUndo undo;
};

struct ButtonState {
    UINT check = BST_UNCHECKED;
    bool pushed = false;
};

// The rows a combo box's dropped list shows; PgUp and PgDn move the
// selection by a page of them (the row that was last in sight comes
// first), the list dropped or not.
constexpr int kComboListRows = 12;

struct ComboState {
    std::vector<ListItem> items;
    int curSel = -1;
    int limit = 0;           // edit part of a drop-down combo; 0 = none
    bool dropped = false;
    int editSelStart = 0;
    int editSelEnd = 0;
    bool editCaretAtStart = false;
    TextUndo undo;           // of the edit part
};

struct ListBoxState {
    std::vector<ListItem> items;
    int curSel = -1;
    int topIndex = 0;
};

struct SpinState {
    int lower = 0;
    int upper = 100;
    int pos = 0;
    HWND buddy = nullptr;
    std::vector<UDACCEL> accel;
    int base = 10;
};

struct TreeItem {
    std::string text;
    LPARAM data = 0;
    int image = 0;
    int selectedImage = 0;
    UINT state = 0;           // TVIS_*
    int children = -1;        // cChildren as set; -1 = count the real children
    HTREEITEM parent = nullptr;
    std::vector<HTREEITEM> kids;
    bool marked = false;      // what it opens holds an invalid field
    // The tree's change count when the item last changed (its text, state,
    // mark, selection or drop mark), and when its children last did (one
    // added, removed or put in another order).
    unsigned long changed = 0;
    unsigned long kidsChanged = 0;
};

// A tree counts its changes, and marks each item with the count of its last
// change: a display draws again only the items changed since it last looked.
struct TreeState {
    std::map<HTREEITEM, TreeItem> items;
    std::vector<HTREEITEM> roots;
    HTREEITEM selected = nullptr;
    HTREEITEM dropHilite = nullptr;
    std::uintptr_t nextItem = 1;
    unsigned long changes = 0;     // counts every change
    unsigned long rootsChanged = 0; // the count when the top level last changed
    // An item changed (no item: nothing), and the children of an item (no
    // item: the top level).
    void Touch(HTREEITEM item);
    void TouchKids(HTREEITEM parent);
};

struct TabItem {
    std::string text;
    LPARAM data = 0;
    int image = -1;
    bool marked = false;      // its page holds an invalid field
};

struct TabState {
    std::vector<TabItem> items;
    int curSel = -1;
};

// Grid columns: the kind decides how the display edits a cell.
enum class GridColumnKind { Text, CheckBox, DropDownList, EditableCombo };

struct GridColumn {
    std::string header;
    int width = 60;           // pixels
    bool hidden = false;
    bool readOnly = false;
    GridColumnKind kind = GridColumnKind::Text;
    std::vector<std::string> choices; // drop-down and combo columns
};

struct GridCell {
    std::string text;
    bool readOnly = false;
    bool invalid = false;     // the cell's value is marked invalid
};

struct GridRow {
    std::string header;
    bool hidden = false;
    bool selected = false;
    std::vector<GridCell> cells;
};

struct GridState {
    std::vector<GridColumn> columns;
    std::vector<GridRow> rows;
    int curRow = -1;
    int curCol = -1;
    // The cell editor open on the current cell, and the text typed in it
    // that has not gone to the cell yet (a value the owner refused stays
    // there to be corrected).
    bool editing = false;
    int editRow = -1;
    int editCol = -1;
    std::string editText;
    // The rules of the text typed in the editor, as an edit of the same
    // field keeps them (GridSetEditRules): the characters it holds (0: no
    // limit) and ES_NUMBER, ES_UPPERCASE, ES_LOWERCASE.
    int editLimit = 0;
    DWORD editRules = 0;
};

struct ToolButton {
    UINT id = 0;              // 0: separator
    bool enabled = true;
    bool checked = false;
    bool checkStyle = false;  // a button that stays down
    int image = -1;
};

struct ToolBarState {
    std::vector<ToolButton> buttons;
    HWND owner = nullptr;        // gets the buttons' commands; the parent when null
    UINT bitmapId = 0;
    int imageWidth = 16;
    int imageHeight = 15;
};

struct StatusBarState {
    std::vector<UINT> ids;
    std::vector<std::string> panes;
};

// State of a dialog window (modal or modeless).
struct DialogState {
    UINT templateId = 0;      // 0 when not made from a registered template
    bool modal = false;
    bool ended = false;
    INT_PTR result = 0;
    WORD defId = 1;            // the default push button (IDOK)
};

class Window {
public:
    HWND handle = nullptr;
    std::string className;
    Kind kind = Kind::Generic;
    UINT id = 0;
    std::string text;
    DWORD style = 0;
    DWORD exStyle = 0;
    RECT rect;                // relative to the parent's client area
    HWND parent = nullptr;
    HWND owner = nullptr;
    std::vector<HWND> children; // in z-order (creation order)
    HMENU menu = nullptr;
    std::string fontName;
    int fontSize = 0;
    DWORD helpId = 0;          // context help id
    LONG_PTR userData = 0;
    LRESULT msgResult = 0;     // DWLP_MSGRESULT of dialogs
    WNDPROC proc = nullptr;    // the window procedure in use
    WNDPROC classProc = nullptr; // the procedure of the window's class
    std::map<std::string, HANDLE> props;
    bool destroying = false;
    bool destroyed = false;

    EditState edit;
    ButtonState button;
    ComboState combo;
    ListBoxState list;
    SpinState spin;
    TreeState tree;
    TabState tab;
    GridState grid;
    ToolBarState toolbar;
    StatusBarState status;
    DialogState dialog;

    bool Visible() const { return (style & WS_VISIBLE) != 0; }
    bool Enabled() const { return (style & WS_DISABLED) == 0; }
};

// The window of a handle, or nullptr for a null, unknown or destroyed one.
Window* WindowFromHandle(HWND hwnd);

// Every live top-level window (no parent), in creation order.
std::vector<HWND> TopLevelWindows();

// Kind of a class name and style ("Button" with BS_AUTOCHECKBOX is a check box).
Kind KindOfClass(const std::string& className, DWORD style);

// ---- Observers ---------------------------------------------------------------
enum Change : unsigned {
    ChangeText = 0x0001,
    ChangeStyle = 0x0002,     // style bits, enabled state, read-only state
    ChangeRect = 0x0004,
    ChangeItems = 0x0008,     // list, combo, tree, tab, grid, toolbar contents
    ChangeSelection = 0x0010, // current item, edit selection, current cell
    ChangeValue = 0x0020,     // check state, spin position, expanded state
    ChangeChildren = 0x0040,
    ChangeMenu = 0x0080,
    ChangeFocus = 0x0100,
    ChangeFont = 0x0200,
    ChangeToolTip = 0x0400,   // the tip shown when the pointer rests on it
};

class WindowObserver {
public:
    virtual ~WindowObserver() = default;
    virtual void WindowCreated(HWND /*hwnd*/) {}
    virtual void WindowDestroyed(HWND /*hwnd*/) {}
    virtual void WindowChanged(HWND /*hwnd*/, unsigned /*changes*/) {}
    virtual void WindowShown(HWND /*hwnd*/, bool /*visible*/) {}
    virtual void FocusChanged(HWND /*oldFocus*/, HWND /*newFocus*/) {}
    virtual void ModalLoopEntered(HWND /*hwnd*/) {}
    virtual void ModalLoopLeft(HWND /*hwnd*/) {}
    virtual void MenuChanged(HMENU /*menu*/) {}
};
void AddObserver(WindowObserver* observer);
void RemoveObserver(WindowObserver* observer);
// Tells the observers that a window's state changed (used by the control
// procedures and by code that changes Window state directly).
void NotifyChanged(HWND hwnd, unsigned changes);
void NotifyMenuChanged(HMENU menu);

// Whether the user can act on a window now: it and every parent exist and
// are enabled and visible.
bool CanTakeInput(HWND hwnd);

// The internal clipboard of cut, copy and paste (cp1251 text).
std::string& ClipboardText();
// The characters of the screen's clipboard that cp1251 lacks (UTF-8), which
// ClipboardText leaves out: a paste of such a text is refused, never made
// without them. Empty when the whole text is in ClipboardText; a copy or a
// cut in the program empties it.
std::string& ClipboardLacking();
// A text field (an edit or a combo's edit part) refusing what the user typed
// or pasted: a beep and the message, which says what was refused and why.
void RefuseInput(HWND field, const std::string& message);
// The message naming the character (UTF-8) that cp1251 lacks, pasted or typed.
std::string LackingCharacterMessage(const std::string& utf8, bool pasted);

// ---- Creation ----------------------------------------------------------------
struct CreateParams {
    DWORD exStyle = 0;
    std::string className = WC_GENERIC;
    std::string text;
    DWORD style = 0;
    RECT rect;
    HWND parent = nullptr;
    UINT id = 0;               // child id (or menu of a top-level window)
    HMENU menu = nullptr;
    LPVOID createParams = nullptr;
};

// Creates a window. `attach` runs right after the window exists and before
// it gets WM_NCCREATE and WM_CREATE, so a class library can take over the
// window procedure and see WM_CREATE. Returns nullptr when WM_CREATE answers
// -1 or WM_NCCREATE answers 0 (the window is then destroyed).
HWND CreateWindowWithHook(const CreateParams& params, const std::function<void(HWND)>& attach);

// Creates a dialog window from a registered template: the dialog (style
// changed by `addStyle`/`removeStyle`), then its controls in template order
// with their help ids, then WM_INITDIALOG (lParam `initParam`); a non-zero
// answer puts the focus on the first control that takes it. Answers nullptr
// when the dialog's creation was refused.
struct DialogTemplate;
HWND CreateDialogWindow(const DialogTemplate& dialogTemplate, HWND parent, DWORD addStyle, DWORD removeStyle,
                        const std::function<void(HWND)>& attach, LPARAM initParam = 0);

// Window classes: a name and a procedure. The control classes above are
// registered from the start; a library may register its own.
void RegisterWindowClass(const std::string& name, WNDPROC proc, Kind kind = Kind::Generic);

// ---- Messages ------------------------------------------------------------------
// Sends WM_COMMAND (code, id) from a control to its parent.
LRESULT NotifyParentCommand(HWND control, UINT code);
// Sends WM_NOTIFY with the header filled in from the control.
LRESULT NotifyParent(HWND control, NMHDR& header, UINT code);

// Runs every posted message (including those posted meanwhile) and then
// the idle handler once. Returns the number of messages dispatched.
int PumpMessages();

// The display's part in waiting: blocks until the user did something (and
// the display fed it in) or returns false when no more input can come.
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual bool WaitForInput() = 0;
};
void SetInputSource(InputSource* source); // not owned; nullptr: headless

// Filter that a class library puts before dispatch (accelerators, dialog
// keys); answers true when it consumed the message.
using PreTranslateFilter = std::function<bool(MSG&)>;
void SetPreTranslateFilter(PreTranslateFilter filter);
// Called when the queue has become empty (idle-time command-UI updates).
void SetIdleHandler(std::function<void()> handler);

// The main loop: until WM_QUIT (returns its exit code) or, without an input
// source, until the queue is empty (returns 0).
int RunMessageLoop();

// Modal loops. A modal loop runs until ended() answers true. When it starts,
// the observers hear of it and the modal handler (tests) acts on the window;
// then messages run, and the input source (display) is waited on. Answers
// false when the loop could not end because no input can come any more.
bool RunModalLoop(HWND hwnd, const std::function<bool()>& ended);
int ModalDepth();

// Acts on a window that enters a modal loop (a dialog, a property sheet).
using ModalHandler = std::function<void(HWND)>;
// Installs a handler; returns the previous one.
ModalHandler SetModalHandler(ModalHandler handler);

// Test helper: a queue of actions, one per modal loop, in order. A modal
// loop with no action left is answered by closing it (as Escape would) and
// counted in `unexpected`. Records the caption of every modal window seen.
class ScopedModalScript {
public:
    ScopedModalScript();
    ~ScopedModalScript();
    ScopedModalScript(const ScopedModalScript&) = delete;
    ScopedModalScript& operator=(const ScopedModalScript&) = delete;

    void Add(std::function<void(HWND)> action) { actions_.push_back(std::move(action)); }
    std::vector<std::string> seen;   // window texts of the modal windows, in order
    int unexpected = 0;
    bool Done() const { return next_ >= actions_.size(); }

private:
    std::vector<std::function<void(HWND)>> actions_;
    size_t next_ = 0;
    ModalHandler previous_;
};

// The window property (value 1) that marks a control whose value is
// invalid; the display shows such a control, and the tab of the page that
// holds one, distinctly.
extern const char* const kInvalidMarkProp;
bool IsMarkedInvalid(HWND hwnd);
// Whether a window or one of its descendants is marked invalid (a grid by
// one of its cells).
bool HoldsInvalidMark(HWND hwnd);
// Marks the tabs of a tab control whose pages hold an invalid field (the
// others are cleared); the display shows them distinctly.
void TabSetMarks(HWND tab, const std::vector<bool>& marked);
// Marks the items `marked` of a tree (what they open holds an invalid field)
// and clears the marks of the others.
void TreeSetMarks(HWND tree, const std::vector<HTREEITEM>& marked);

// Tool tips of controls. A window that shows its children's tips (a control
// bar with tool tips, a window that enabled them) gives each child the tip
// of the string of the child's id: the text after its '\n', as a command's
// string gives a toolbar button its tip. Children made later get theirs too.
void ShowChildToolTips(HWND parent, bool show);
// The tip a window shows when the pointer rests on it; empty for none.
std::string ToolTipText(HWND hwnd);

// The rectangle a window covers itself, relative to its parent's client
// area: its own, but for a drop-down combo box only the closed field (its
// template's height is that of the dropped list, a window of its own), in
// the units of its parent (dialog units in a dialog, pixels elsewhere).
// GetWindowRect and ChildWindowFromPoint go by it.
constexpr LONG kClosedComboHeightDlu = 14;
constexpr LONG kClosedComboHeightPixels = 24;
RECT OwnRect(HWND hwnd);

// The help topic of a control of a dialog template that names none
// (GetWindowContextHelpId answers it): the
// dialog's id in the high word (with the top bit set) and the control's in
// the low word, so each control of each dialog has a topic of its own. A
// control without an id (IDC_STATIC) has none.
DWORD ControlHelpId(UINT dialogId, UINT controlId);

// The letter a text marks with '&' for Alt (upper case), or 0.
char MnemonicOf(const std::string& text);
// Alt and `ch` in a dialog: a control whose text marks the letter is
// clicked (a button) or focused; a label gives the focus to the control
// after it. False when no control of the dialog marks it.
bool DialogMnemonic(HWND dialog, char ch);

// ---- The keyboard's walk through a form --------------------------------------
// Gives a control the focus as the keyboard reaches it: a control that edits
// text (an edit, a combo with an edit part: DLGC_HASSETSEL) shows its whole
// text selected, so typing replaces it. Every window that moves the focus
// for the user goes through here. Null does nothing.
void FocusControl(HWND control);

// ---- Values typed and not yet given -------------------------------------------
// The one road by which a typed value reaches its owner before the program
// acts on what the owners hold (a command, a window switch, the program
// losing activation): the control that has the focus gets
// WM_TAVIK_COMMITVALUE, as it commits when the focus leaves it. False: the
// value was refused, and the control keeps it in sight with the focus, after
// one message.
//
// Every commit of a typed value passes one gate, whatever asked for it (a
// command, the focus leaving the control, Enter, a page or record left, a
// window going): a commit asked for while one runs (its message is up, or
// its write moved the focus) does nothing and answers true; the commit under
// way gives the answer to its own caller.
bool CommitFocusedValue();
// The same for one control.
bool CommitValue(HWND control);
// The same when the focus is in `window` (or is it); true when it is not.
bool CommitFocusedValueIn(HWND window);
// The program losing activation: an accepted value is given as
// CommitFocusedValue gives it; a refused one waits in its control, as typed,
// with no message and no beep, until the user comes back and acts. What the
// owner would have said of an accepted value is told after it.
bool OfferFocusedValue();
// Runs `commit` under the gate, as CommitValue does; for a control that
// commits a value of its own accord (a choice made in its list).
bool CommitThroughGate(const std::function<bool()>& commit);
// Whether the commit under way is OfferFocusedValue's: its owner keeps a
// refused value as typed and says nothing.
bool CommitIsQuiet();
// The window that Tab goes round for a control: the outermost of the
// dialogs and control parents (WS_EX_CONTROLPARENT) around it, up to a
// window of its own. A sheet's pages go with their sheet, so Shift+Tab from
// a page's first control reaches the tab row; a view that holds a form is a
// control parent, and its own buttons are in the walk. Null when the
// control is in no dialog.
HWND TabGroupOf(HWND control);
// Tab (Shift+Tab: `previous`) from `control` in `group`: the next control
// that takes the keyboard gets the focus as FocusControl gives it. False
// when no control takes it.
bool TabToNextControl(HWND group, HWND control, bool previous);
// Whether a key held with Ctrl belongs to the window around a form rather
// than to the control with the focus: Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PgUp
// and Ctrl+PgDn change a sheet's pages, Ctrl+F4 and Ctrl+F6 close and change
// the document windows. Alt with it makes it no such key.
bool IsWindowKey(UINT virtualKey, BYTE modifiers);

// The thread's keyboard state as input left it (for GetKeyState).
void SetKeyDown(UINT vk, bool down);
bool IsKeyDown(UINT vk);
// Shift, Ctrl and Alt as held now (FSHIFT, FCONTROL, FALT).
BYTE ModifiersHeld();

// ---- Grid, toolbar and status bar ------------------------------------------
// Changes made by the program; the user's acts come through input.h.
void GridSetColumns(HWND grid, const std::vector<GridColumn>& columns);
void GridSetColumn(HWND grid, int column, const GridColumn& value);
void GridSetRowCount(HWND grid, int rows);
void GridInsertRow(HWND grid, int before);   // before == count appends
void GridDeleteRow(HWND grid, int row);
void GridSetRowHeader(HWND grid, int row, const std::string& text);
void GridSetRowHidden(HWND grid, int row, bool hidden);
void GridSetCellText(HWND grid, int row, int column, const std::string& text);
std::string GridGetCellText(HWND grid, int row, int column);
void GridSetCellReadOnly(HWND grid, int row, int column, bool readOnly);
void GridSetCellInvalid(HWND grid, int row, int column, bool invalid);
void GridSetColumnHidden(HWND grid, int column, bool hidden);
void GridSetColumnReadOnly(HWND grid, int column, bool readOnly);
void GridSetCurrentCell(HWND grid, int row, int column); // no notification
int GridRowCount(HWND grid);
int GridColumnCount(HWND grid);
// The cell editor. Opening asks the owner (GRN_BEGINEDIT) and starts from
// the cell's text; the text typed is kept in the model as it is typed.
// Committing hands it to the owner as Enter does: each character
// (GRN_CHAR, a refused one is dropped with a beep), then the whole
// (GRN_ENDEDIT); taken, the cell shows it and the editor closes
// (GRN_CELLCHANGED); refused, the editor stays open on the typed text and
// the grid keeps the focus. Commit answers true when nothing is pending.
// The editor is committed too when the grid loses the focus, whatever takes
// it; refused, the grid takes the focus back. Both go through CommitValue's
// gate; GridCommitEdit itself is what the gate runs. Under OfferFocusedValue
// a value the owner would not take as typed (a character dropped, or the
// whole refused) stays in the editor as typed, with no beep.
bool GridBeginEdit(HWND grid, int row, int column);
bool GridIsEditing(HWND grid);
// The records under an open editor moved: the editor goes with its record to
// `row`, its text kept, the cursor with it; -1 (the record is gone) drops it.
void GridMoveEdit(HWND grid, int row);
void GridSetEditText(HWND grid, const std::string& text);
// The owner, asked whether the editor may open (GRN_BEGINEDIT), gives the
// rules of the text typed in it (GridState::editLimit, editRules); an editor
// opens without any unless it does.
void GridSetEditRules(HWND grid, int limit, DWORD rules);
bool GridCommitEdit(HWND grid);
void GridCancelEdit(HWND grid);

void ToolBarSetButtons(HWND toolbar, const std::vector<ToolButton>& buttons);
void ToolBarSetButtonState(HWND toolbar, UINT id, bool enabled, bool checked);
const ToolButton* ToolBarButton(HWND toolbar, UINT id);
// Where button `id` sits in its bar (client coordinates): the buttons follow
// one another along the bar's longer side from 2 in, each the image's width
// and 7 across, a separator 8; across the bar from 2 in, the image's height
// and 7. False for no such button.
bool ToolBarButtonRect(HWND toolbar, UINT id, RECT* rect);

void StatusBarSetPanes(HWND statusbar, const std::vector<UINT>& ids);
void StatusBarSetText(HWND statusbar, int pane, const std::string& text);

// Whether a window has set a timer with this id.
bool HasTimer(HWND hwnd, UINT_PTR id);

// Dialogs: the modal result of a dialog window.
void SetDialogEnded(HWND dialog, INT_PTR result);

} // namespace win
