/*
 * Plays a user's actions on the program's windows: typing, keys, clicks, and choices in lists,
 * trees, grids and menus become the messages and notifications that the controls and their parents
 * expect. An action usually checks that the window can take input, moves the focus there, sends
 * its messages and then pumps the queue so that their effects are done on return. Moving the focus
 * may fail when the field being left refuses its value, and the action then stops with false.
 * Handlers run along the way may destroy windows, so handles are checked or looked up again
 * between steps. Key actions share a record of where each key went down and hold the modifiers
 * only for the length of a call.
 */
#include "platform/win/input.h"

#include "platform/win/codepage.h"
#include "platform/win/services.h"
#include "platform/win/window.h"
#include "platform/win/winuser.h"

#include <algorithm>
#include <map>

namespace win {

// From controls.cpp.
bool TreeSelect(HWND hwnd, HTREEITEM item, UINT action);
bool TreeExpandByUser(HWND hwnd, HTREEITEM item, bool expand);
bool SpinStep(HWND spin, int direction);
void SpinEndScroll(HWND spin);
bool TabSelect(HWND tab, int index);

namespace input {
namespace {

// The gate for the actions below: a window that cannot take input gives null, and the caller then
// answers false before sending anything.
Window* Target(HWND hwnd)
{
    return CanTakeInput(hwnd) ? WindowFromHandle(hwnd) : nullptr;
}

// The window that takes keys for `hwnd`: itself.
bool FocusFor(HWND hwnd)
{
    // A window that already has the focus keeps its caret and selection; the caret goes to the end
    // only when the focus really moves here.
    if (GetFocus() == hwnd) return true;
    Window* w = WindowFromHandle(hwnd);
    if (!w) return false;
    SetFocus(hwnd);
    // A click into an edit (or a combo's edit part) leaves the caret at the
    // end of its text.
    if (Window* now = WindowFromHandle(hwnd); now && now->kind == Kind::Edit) {
        now->edit.selStart = now->edit.selEnd = static_cast<int>(now->text.size());
        now->edit.caretAtStart = false;
    } else if (now && now->kind == Kind::ComboBox) {
        SendMessage(hwnd, CB_SETEDITSEL, 0, MAKELPARAM(0xFFFF, 0xFFFF));
    }
    // Handlers run by the focus change may send the focus back or destroy the window, so success
    // is judged by who holds the focus now.
    return IsWindow(hwnd) && GetFocus() == hwnd;
}

// The window each key last went down on: its repeats act there only.
std::map<UINT, HWND>& PressedOn()
{
    // PressKey, HoldKey and KeyGoesDown write here and KeyRepeat reads. An entry outlives the
    // key's release and is overwritten by the next press of the same key.
    static std::map<UINT, HWND> pressed;
    return pressed;
}

HWND KeyTarget()
{
    // The focus comes first, then the active window, then the first top-level window that can take
    // input. Callers ask again after pumping, since a handler may have changed the answer.
    if (HWND f = GetFocus()) return f;
    if (HWND a = GetActiveWindow()) return a;
    for (HWND top : TopLevelWindows())
        if (CanTakeInput(top)) return top;
    return nullptr;
}

// The modifiers held while a key goes in: exactly those given, whatever an
// earlier key left held (a key that opened a modal window, Ctrl+Shift+P
// the summary, is still being handled while the user types in that
// window), and as they were again afterwards.
class HeldModifiers {
public:
    // The state before is read in the initializer, ahead of Hold in the body; the other order
    // would save the new modifiers and restore those.
    explicit HeldModifiers(BYTE modifiers) : before_(Held()) { Hold(modifiers); }
    ~HeldModifiers() { Hold(before_); }
    HeldModifiers(const HeldModifiers&) = delete;
    HeldModifiers& operator=(const HeldModifiers&) = delete;

private:
    static BYTE Held() { return ModifiersHeld(); }
    static void Hold(BYTE modifiers)
    {
        // Keys not named are set up as well as those named set down: FSHIFT | FCONTROL holds Shift
        // and Ctrl and releases Alt.
        SetKeyDown(VK_SHIFT, (modifiers & FSHIFT) != 0);
        SetKeyDown(VK_CONTROL, (modifiers & FCONTROL) != 0);
        SetKeyDown(VK_MENU, (modifiers & FALT) != 0);
    }
    BYTE before_;
};

bool SendHelp(HWND hwnd)
{
    Window* w = WindowFromHandle(hwnd);
    if (!w) return false;
    HELPINFO info;
    info.iContextType = HELPINFO_WINDOW;
    info.iCtrlId = static_cast<int>(w->id);
    info.hItemHandle = hwnd;
    info.dwContextId = GetWindowContextHelpId(hwnd);
    RECT r;
    GetWindowRect(hwnd, &r);
    info.MousePos = POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    // Sent rather than posted: `info` lives on this stack frame, and a posted message would be
    // handled after the pointer to it had gone stale.
    SendMessage(hwnd, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
    PumpMessages();
    return true;
}

} // namespace

bool Focus(HWND hwnd)
{
    if (!Target(hwnd)) return false;
    // In context-help mode the action is spent on picking the window: it answers true, and this
    // function does not move the focus.
    if (HelpModeClick(hwnd)) {
        PumpMessages();
        return true;
    }
    bool ok = FocusFor(hwnd);
    PumpMessages();
    return ok;
}

bool Type(HWND hwnd, const std::string& chars)
{
    if (!Target(hwnd) || !FocusFor(hwnd)) return false;
    for (char c : chars) {
        // An earlier character's handler may have closed the window. The rest of the text is then
        // dropped, while what was already sent stays typed.
        if (!IsWindow(hwnd)) return false;
        // The cast keeps the high half of cp1251 positive: where char is signed, byte 0xC0 would
        // otherwise go in as -64 and not as 192.
        SendMessage(hwnd, WM_CHAR, static_cast<unsigned char>(c), 1);
        PumpMessages();
    }
    return true;
}

bool TypeLacking(HWND hwnd, const std::string& utf8)
{
    Window* w = Target(hwnd);
    if (!w || !FocusFor(hwnd)) return false;
    // The fields that take text: an edit, a combo's edit part, the editor
    // open in a grid's cell that is typed into.
    bool cellEditor = false;
    if (w->kind == Kind::Grid && GridIsEditing(hwnd)) {
        const int column = w->grid.editCol;
        // An edit column outside the grid's columns counts as a check box, so it is not taken for
        // a text field.
        const GridColumnKind kind = column >= 0 && column < static_cast<int>(w->grid.columns.size())
                                        ? w->grid.columns[static_cast<size_t>(column)].kind
                                        : GridColumnKind::CheckBox;
        cellEditor = kind != GridColumnKind::DropDownList && kind != GridColumnKind::CheckBox;
    }
    // The low two bits of a combo's style hold its type; a drop-down list has no edit part to type
    // into.
    const bool field = (w->kind == Kind::Edit && !w->edit.readOnly) ||
                       (w->kind == Kind::ComboBox && (w->style & 0x3) != CBS_DROPDOWNLIST) || cellEditor;
    // A text field explains the refusal with a message, and other windows only beep. No character
    // is sent in either case, and the answer is true once the window has the focus.
    if (field)
        RefuseInput(hwnd, LackingCharacterMessage(utf8, false));
    else
        MessageBeep(MB_OK);
    PumpMessages();
    return true;
}

bool ReplaceText(HWND hwnd, const std::string& text)
{
    Window* w = Target(hwnd);
    if (!w || !FocusFor(hwnd)) return false;
    if (w->kind == Kind::Edit) {
        // Everything is selected first, so that the first character typed replaces the old text.
        SendMessage(hwnd, EM_SETSEL, 0, -1);
        // An empty text over a non-empty edit has no character to replace the selection with, so a
        // Backspace deletes it. If both are empty, Type sends nothing and succeeds.
        if (!text.empty() || w->text.empty()) return Type(hwnd, text);
        SendMessage(hwnd, WM_CHAR, VK_BACK, 1);
        PumpMessages();
        return true;
    }
    if (w->kind == Kind::ComboBox) {
        SendMessage(hwnd, CB_SETEDITSEL, 0, MAKELPARAM(0, 0xFFFF));
        if (text.empty()) {
            if (!w->text.empty()) SendMessage(hwnd, WM_CHAR, VK_BACK, 1);
            PumpMessages();
            return true;
        }
        return Type(hwnd, text);
    }
    return Type(hwnd, text);
}

bool PressKey(UINT virtualKey, BYTE modifiers)
{
    // Escape only ends the context-help mode here; no window sees the key.
    if (virtualKey == VK_ESCAPE && InHelpMode()) {
        LeaveHelpMode();
        return true;
    }
    HWND target = KeyTarget();
    if (!target) return false;
    PressedOn()[virtualKey] = target;
    // Declared before the key goes down and alive until the function returns, so handlers of both
    // the press and the release see these modifiers.
    const HeldModifiers held(modifiers);
    UINT down = (modifiers & FALT) ? WM_SYSKEYDOWN : WM_KEYDOWN;
    PostMessage(target, down, virtualKey, 1);
    PumpMessages();
    // Pumping the press may move the focus or close the window, so the release goes to whoever
    // takes keys now. When Enter closes a dialog, the window that gets the focus next receives the
    // key-up.
    HWND after = KeyTarget();
    if (after) PostMessage(after, down == WM_SYSKEYDOWN ? WM_SYSKEYUP : WM_KEYUP, virtualKey, 1);
    PumpMessages();
    return true;
}

namespace {

// A key going down (again, when `repeat`) with the character it types.
void KeyDown(HWND target, UINT virtualKey, BYTE modifiers, char typed, bool repeat)
{
    const HeldModifiers held(modifiers);
    const LPARAM flags = 1 | (repeat ? kKeyWasDown : 0);
    PostMessage(target, (modifiers & FALT) ? WM_SYSKEYDOWN : WM_KEYDOWN, virtualKey, flags);
    // The character is queued for the same target before pumping, so a key press that moves the
    // focus does not redirect it. A `typed` of 0 queues none.
    if (typed) PostMessage(target, (modifiers & FALT) ? WM_SYSCHAR : WM_CHAR, static_cast<unsigned char>(typed), flags);
    PumpMessages();
}

// A repeat of a held key, where the key went down, or nowhere.
void KeyRepeat(UINT virtualKey, BYTE modifiers, char typed)
{
    const HWND target = KeyTarget();
    const auto it = PressedOn().find(virtualKey);
    // If the press opened another window, the repeats find a different target and are dropped, so
    // a held key does not act on the new window.
    if (target && it != PressedOn().end() && it->second == target) KeyDown(target, virtualKey, modifiers, typed, true);
}

} // namespace

bool HoldKey(UINT virtualKey, int repeats, char typed)
{
    const HWND target = KeyTarget();
    if (!target) return false;
    PressedOn()[virtualKey] = target;
    KeyDown(target, virtualKey, 0, typed, false);
    // The target is looked for again at each repeat: with `repeats` 3 there is one press and up to
    // three repeats, fewer if the focus leaves the window where the key went down.
    for (int i = 0; i < repeats; ++i) KeyRepeat(virtualKey, 0, typed);
    if (HWND after = KeyTarget()) PostMessage(after, WM_KEYUP, virtualKey, 1 | kKeyWasDown);
    PumpMessages();
    return true;
}

bool RepeatKey(UINT virtualKey, BYTE modifiers)
{
    if (!KeyTarget()) return false;
    // The answer is true even when KeyRepeat drops the repeat; false means only that no window
    // takes keys.
    KeyRepeat(virtualKey, modifiers, 0);
    return true;
}

bool KeyGoesDown(UINT virtualKey, BYTE modifiers)
{
    const HWND target = KeyTarget();
    if (!target) return false;
    PressedOn()[virtualKey] = target;
    // No release follows: KeyComesUp sends it. The modifiers are put back when this call ends, so
    // RepeatKey and KeyComesUp must be given them again.
    KeyDown(target, virtualKey, modifiers, 0, false);
    return true;
}

bool KeyComesUp(UINT virtualKey, BYTE modifiers)
{
    const HWND target = KeyTarget();
    if (!target) return false;
    const HeldModifiers held(modifiers);
    PostMessage(target, (modifiers & FALT) ? WM_SYSKEYUP : WM_KEYUP, virtualKey, 1 | kKeyWasDown);
    PumpMessages();
    return true;
}

bool PressMnemonic(char ch)
{
    HWND target = KeyTarget();
    bool taken = false;
    const HeldModifiers held(FALT);
    // Walks from the key target up through its parents and asks each dialog that can take input,
    // until one takes the character.
    for (HWND h = target; h && !taken; h = GetParent(h)) {
        Window* w = WindowFromHandle(h);
        if (!w) break;
        if (w->kind == Kind::Dialog && CanTakeInput(h)) taken = DialogMnemonic(h, ch);
        // A window that is not a child ends the walk, so the mnemonic does not reach the windows
        // behind a dialog.
        if (!(w->style & WS_CHILD)) break;
    }
    PumpMessages();
    return taken;
}

bool Click(HWND button)
{
    Window* w = Target(button);
    if (!w) return false;
    // In context-help mode a click asks for the window's topic instead.
    if (HelpModeClick(button)) {
        PumpMessages();
        return true;
    }
    // Checked after the help mode, so any window that takes input can be asked about, but only
    // these three kinds can be clicked.
    if (w->kind != Kind::PushButton && w->kind != Kind::CheckBox && w->kind != Kind::RadioButton) return false;
    SendMessage(button, BM_CLICK, 0, 0);
    PumpMessages();
    return true;
}

bool ChooseItem(HWND control, int index)
{
    Window* w = Target(control);
    if (!w) return false;
    if (w->kind == Kind::ComboBox) {
        if (index < 0 || index >= static_cast<int>(w->combo.items.size())) return false;
        if (!FocusFor(control)) return false;
        // Open the list, pick, close: the notifications of a mouse choice.
        SendMessage(control, CB_SHOWDROPDOWN, TRUE, 0);
        NotifyParentCommand(control, CBN_DROPDOWN);
        if (!IsWindow(control)) return false;
        // Compared before the selection is set, since afterwards the two would be equal. Choosing
        // the current item again still opens and closes the list and sends CBN_SELENDOK, but not
        // CBN_SELCHANGE.
        bool changed = static_cast<int>(SendMessage(control, CB_GETCURSEL, 0, 0)) != index;
        SendMessage(control, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        if (changed) NotifyParentCommand(control, CBN_SELCHANGE);
        // Each notification may lead the parent to destroy the control, so the window is checked
        // again before each further step.
        if (IsWindow(control)) NotifyParentCommand(control, CBN_SELENDOK);
        if (IsWindow(control)) SendMessage(control, CB_SHOWDROPDOWN, FALSE, 0);
        if (IsWindow(control)) NotifyParentCommand(control, CBN_CLOSEUP);
        PumpMessages();
        return true;
    }
    if (w->kind == Kind::ListBox) {
        if (index < 0 || index >= static_cast<int>(w->list.items.size())) return false;
        if (!FocusFor(control)) return false;
        bool multi = (w->style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
        if (multi) {
            BOOL selected = static_cast<BOOL>(SendMessage(control, LB_GETSEL, static_cast<WPARAM>(index), 0));
            // In a multiple-selection list a choice toggles the item: choosing item 2 twice
            // selects it and then clears it.
            SendMessage(control, LB_SETSEL, !selected, index);
        } else {
            SendMessage(control, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
        }
        if (w->style & LBS_NOTIFY) NotifyParentCommand(control, LBN_SELCHANGE);
        PumpMessages();
        return true;
    }
    return false;
}

bool ChooseItemText(HWND control, const std::string& text)
{
    Window* w = WindowFromHandle(control);
    if (!w) return false;
    const std::vector<ListItem>& items = w->kind == Kind::ComboBox ? w->combo.items : w->list.items;
    // The text must match exactly, and of equal items the first is chosen. ChooseItem does the
    // checks on the window's kind and state.
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].text == text) return ChooseItem(control, static_cast<int>(i));
    return false;
}

bool DoubleClickItem(HWND list, int index)
{
    // The choice comes first, as the first click of a double one would make it; in a
    // multiple-selection list it toggles the item.
    if (!ChooseItem(list, index)) return false;
    Window* w = WindowFromHandle(list);
    if (!w) return false;
    NotifyParentCommand(list, w->kind == Kind::ComboBox ? CBN_DBLCLK : LBN_DBLCLK);
    PumpMessages();
    return true;
}

bool Spin(HWND spin, int steps)
{
    Window* w = Target(spin);
    if (!w || w->kind != Kind::Spin) return false;
    // The sign gives the direction and the size the count: -3 makes three steps of -1. A refused
    // step ends the loop with false.
    for (int i = 0; i < std::abs(steps); ++i) {
        if (!SpinStep(spin, steps >= 0 ? 1 : -1)) return false;
        PumpMessages();
    }
    SpinEndScroll(spin);
    PumpMessages();
    return true;
}

bool SelectTreeItem(HWND tree, HTREEITEM item)
{
    Window* w = Target(tree);
    if (!w || w->kind != Kind::Tree || !w->tree.items.count(item)) return false;
    // A value refused where the focus was keeps it there: the click goes no further.
    if (!FocusFor(tree)) {
        PumpMessages();
        return false;
    }
    bool ok = TreeSelect(tree, item, TVC_BYMOUSE);
    PumpMessages();
    return ok;
}

bool ExpandTreeItem(HWND tree, HTREEITEM item, bool expand)
{
    Window* w = Target(tree);
    if (!w || w->kind != Kind::Tree) return false;
    if (!w->tree.items.count(item)) return false;
    if (!TreeExpandByUser(tree, item, expand)) return false;
    PumpMessages();
    return true;
}

bool DoubleClickTreeItem(HWND tree, HTREEITEM item)
{
    if (!SelectTreeItem(tree, item)) return false;
    NMHDR hdr;
    // A double-click the parent does not take expands or collapses the item.
    if (!NotifyParent(tree, hdr, NM_DBLCLK) && IsWindow(tree)) {
        Window* w = WindowFromHandle(tree);
        // The item is looked up afresh, because the parent's handler may have deleted it. The
        // expanded state is then flipped.
        auto it = w->tree.items.find(item);
        if (it != w->tree.items.end() && !it->second.kids.empty())
            ExpandTreeItem(tree, item, (it->second.state & TVIS_EXPANDED) == 0);
    }
    PumpMessages();
    return true;
}

bool RightClickTreeItem(HWND tree, HTREEITEM item)
{
    Window* w = Target(tree);
    if (!w || w->kind != Kind::Tree || !w->tree.items.count(item)) return false;
    // The highlight marks the clicked item while the parent is told, because NMHDR has no room for
    // an item. It is cleared afterwards, and the selection is not set here.
    SendMessage(tree, TVM_SELECTITEM, TVGN_DROPHILITE, reinterpret_cast<LPARAM>(item));
    NMHDR hdr;
    NotifyParent(tree, hdr, NM_RCLICK);
    if (IsWindow(tree)) SendMessage(tree, TVM_SELECTITEM, TVGN_DROPHILITE, 0);
    PumpMessages();
    return true;
}

bool BeginTreeDrag(HWND tree, HTREEITEM item)
{
    Window* w = Target(tree);
    if (!w || w->kind != Kind::Tree || (w->style & TVS_DISABLEDRAGDROP)) return false;
    auto it = w->tree.items.find(item);
    if (it == w->tree.items.end()) return false;
    NMTREEVIEW nm;
    nm.action = TVC_BYMOUSE;
    nm.itemNew.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE;
    nm.itemNew.hItem = item;
    nm.itemNew.lParam = it->second.data;
    // Only the start of the drag is announced, with the item's handle and data; the drop is not
    // played here.
    NotifyParent(tree, nm.hdr, TVN_BEGINDRAG);
    PumpMessages();
    return true;
}

HTREEITEM FindTreeItem(HWND tree, HTREEITEM parent, const std::string& text)
{
    Window* w = WindowFromHandle(tree);
    if (!w) return nullptr;
    // A null parent means the root items. Only direct children are searched, and the first with
    // exactly this text is returned.
    const std::vector<HTREEITEM>* kids = &w->tree.roots;
    if (parent) {
        auto it = w->tree.items.find(parent);
        if (it == w->tree.items.end()) return nullptr;
        kids = &it->second.kids;
    }
    for (HTREEITEM k : *kids)
        if (w->tree.items[k].text == text) return k;
    return nullptr;
}

bool SelectTab(HWND tab, int index)
{
    Window* w = Target(tab);
    if (!w || w->kind != Kind::Tab || index < 0 || index >= static_cast<int>(w->tab.items.size())) return false;
    // The tab already shown counts as selected at once, without taking the focus or calling
    // TabSelect.
    if (w->tab.curSel == index) return true;
    if (!FocusFor(tab)) {
        PumpMessages();
        return false;
    }
    const bool selected = TabSelect(tab, index);
    PumpMessages();
    return selected;
}

// ---- Grid ------------------------------------------------------------------------------

namespace {

Window* GridTarget(HWND grid, int row, int column)
{
    Window* w = Target(grid);
    if (!w || w->kind != Kind::Grid) return nullptr;
    // Callers index rows and columns with these numbers cast to size_t, so negative and too large
    // ones must stop here: with 5 rows, 4 is the last accepted.
    if (row < 0 || column < 0 || row >= static_cast<int>(w->grid.rows.size()) ||
        column >= static_cast<int>(w->grid.columns.size()))
        return nullptr;
    return w;
}

LRESULT GridNotify(HWND grid, UINT code, int row, int column, const char* text = nullptr, const char* old = nullptr,
                   UINT ch = 0, UINT button = 0)
{
    NMGRID nm;
    nm.row = row;
    nm.column = column;
    nm.pszText = text;
    nm.pszOldText = old;
    nm.ch = ch;
    nm.button = button;
    return NotifyParent(grid, nm.hdr, code);
}

bool MoveTo(HWND grid, Window* w, int row, int column)
{
    // A value refused where the focus was keeps it there: the click goes no further.
    if (!FocusFor(grid)) return false;
    // Taking the focus may have run handlers, so the pointer passed in is replaced by a fresh one
    // before it is used.
    w = WindowFromHandle(grid);
    if (!w) return false;
    // The cell is current already: nothing is committed and no change is announced.
    if (w->grid.curRow == row && w->grid.curCol == column) return true;
    // The cell left gives its typed value first; refused, the cursor stays.
    if (!CommitValue(grid) || !IsWindow(grid)) return false;
    GridSetCurrentCell(grid, row, column);
    GridNotify(grid, GRN_SELCHANGED, row, column);
    // The parent's handler for the move may destroy the grid; callers go on only when it still
    // exists.
    return IsWindow(grid);
}

} // namespace

bool ClickGridCell(HWND grid, int row, int column)
{
    Window* w = GridTarget(grid, row, column);
    if (!w) return false;
    bool ok = MoveTo(grid, w, row, column);
    PumpMessages();
    return ok;
}

bool EditGridCell(HWND grid, int row, int column, const std::string& text)
{
    // Type into the cell and press Enter.
    if (!BeginGridEdit(grid, row, column)) return false;
    // Refused text leaves the editor as it was, and Enter then commits what it holds. The result
    // therefore tells whether the commit was taken, not whether this text went in.
    TypeInGridEditor(grid, text);
    return EnterGridEdit(grid);
}

bool BeginGridEdit(HWND grid, int row, int column)
{
    Window* w = GridTarget(grid, row, column);
    if (!w) return false;
    const GridColumn& col = w->grid.columns[static_cast<size_t>(column)];
    const GridCell& cell = w->grid.rows[static_cast<size_t>(row)].cells[static_cast<size_t>(column)];
    // Checked before MoveTo, so a cell that cannot be edited leaves the focus and the cursor where
    // they were, and the references are not used after handlers have run.
    if (col.readOnly || cell.readOnly || col.hidden) return false;
    if (!MoveTo(grid, w, row, column)) {
        PumpMessages();
        return false;
    }
    const bool open = GridBeginEdit(grid, row, column);
    PumpMessages();
    return open;
}

bool TypeInGridEditor(HWND grid, const std::string& text, std::string* refusal)
{
    Window* w = Target(grid);
    if (!w || !GridIsEditing(grid)) return false;
    const int column = w->grid.editCol;
    // An unknown column counts as text here, so the field's rules are applied to what is typed.
    const GridColumnKind kind = column >= 0 && column < static_cast<int>(w->grid.columns.size())
                                    ? w->grid.columns[static_cast<size_t>(column)].kind
                                    : GridColumnKind::Text;
    std::string kept = text, why;
    // A choice from a list is taken whole; typed text keeps the field's rules.
    const bool typed = kind != GridColumnKind::DropDownList && kind != GridColumnKind::CheckBox;
    if (typed && !TextChangeFits(w->grid.editText, kept, w->grid.editLimit, w->grid.editRules, why)) {
        NotifyChanged(grid, ChangeText); // shown as it was
        // A caller that passes `refusal` gets the reason and no message is shown; otherwise the
        // message appears, unless the reason is empty.
        if (refusal)
            *refusal = why;
        else if (!why.empty())
            RefuseInput(grid, why);
        PumpMessages();
        return false;
    }
    GridSetEditText(grid, kept);
    return true;
}

bool EnterGridEdit(HWND grid)
{
    if (!Target(grid) || !GridIsEditing(grid)) return false;
    const bool taken = CommitValue(grid);
    PumpMessages();
    return taken;
}

bool EscapeGridEdit(HWND grid)
{
    if (!Target(grid) || !GridIsEditing(grid)) return false;
    // The editor is cancelled without CommitValue, so the typed value is not offered to the
    // parent.
    GridCancelEdit(grid);
    PumpMessages();
    return true;
}

bool DoubleClickGridCell(HWND grid, int row, int column)
{
    Window* w = GridTarget(grid, row, column);
    if (!w || !MoveTo(grid, w, row, column)) return false;
    // MoveTo has made the cell current first, so the parent hears of the move before the
    // double-click. The last argument is the button: 1 here, 2 for a right click.
    GridNotify(grid, GRN_DBLCLK, row, column, nullptr, nullptr, 0, 1);
    PumpMessages();
    return true;
}

bool RightClickGridCell(HWND grid, int row, int column)
{
    Window* w = GridTarget(grid, row, column);
    if (!w || !MoveTo(grid, w, row, column)) return false;
    GridNotify(grid, GRN_RCLICK, row, column, nullptr, nullptr, 0, 2);
    PumpMessages();
    return true;
}

bool SelectGridRows(HWND grid, int first, int last)
{
    Window* w = Target(grid);
    if (!w || w->kind != Kind::Grid) return false;
    int count = static_cast<int>(w->grid.rows.size());
    if (first < 0 || last < first || last >= count) return false;
    if (!FocusFor(grid)) return false;
    w = WindowFromHandle(grid);
    if (!w) return false;
    // The range replaces the old selection, both ends included: with 4 rows, 1 to 2 gives off, on,
    // on, off.
    for (int i = 0; i < count; ++i) w->grid.rows[static_cast<size_t>(i)].selected = i >= first && i <= last;
    NotifyChanged(grid, ChangeSelection);
    GridNotify(grid, GRN_ROWSELCHANGED, first, -1);
    PumpMessages();
    return true;
}

bool MouseMoveGrid(HWND grid, int row, int column, UINT button, UINT shift)
{
    Window* w = GridTarget(grid, row, column);
    if (!w) return false;
    NMGRID nm;
    nm.row = row;
    nm.column = column;
    nm.button = button;
    nm.shift = shift;
    // A move only notifies the parent: it takes no focus and leaves the current cell alone.
    NotifyParent(grid, nm.hdr, GRN_MOUSEMOVE);
    PumpMessages();
    return true;
}

// ---- Menus, toolbars, help, closing ---------------------------------------------------

bool OpenMenu(HWND frame, int position)
{
    if (!Target(frame)) return false;
    HMENU bar = GetMenu(frame);
    HMENU popup = GetSubMenu(bar, position);
    if (!popup) return false;
    SendMessage(frame, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
    // The low word is the popup's position in the bar; the zero high word says that it is not the
    // window menu.
    SendMessage(frame, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(static_cast<unsigned>(position), 0));
    PumpMessages();
    return true;
}

namespace {
// The popup of the menu bar (and its path) that holds a command.
bool FindPopupPath(HMENU menu, UINT id, std::vector<std::pair<HMENU, int>>& path)
{
    int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        HMENU sub = GetSubMenu(menu, i);
        if (sub) {
            // The path grows on the way down and shrinks when a branch lacks the command, so on
            // success it lists the popups from the outermost in, such as (File, 0), (Export, 3). A
            // command directly on the bar leaves it empty.
            path.emplace_back(sub, i);
            if (FindPopupPath(sub, id, path)) return true;
            path.pop_back();
        } else if (GetMenuItemID(menu, i) == id) {
            return true;
        }
    }
    return false;
}
} // namespace

bool ChooseMenuCommand(HWND frame, UINT id)
{
    if (!Target(frame)) return false;
    HMENU bar = GetMenu(frame);
    std::vector<std::pair<HMENU, int>> path;
    if (!FindPopupPath(bar, id, path)) return false;
    // The opening messages go out before the state is read, because their handlers may enable,
    // grey or rebuild items.
    SendMessage(frame, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
    for (auto& [popup, index] : path)
        SendMessage(frame, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(static_cast<unsigned>(index), 0));
    // The bar is fetched again in case a handler put another in its place. A state of all ones
    // means that it no longer has the command.
    bar = GetMenu(frame);
    UINT state = GetMenuState(bar, id, MF_BYCOMMAND);
    if (state == 0xFFFFFFFFu || (state & (MF_GRAYED | MF_DISABLED))) {
        PumpMessages();
        return false;
    }
    SendMessage(frame, WM_COMMAND, MAKEWPARAM(id, 0), 0);
    PumpMessages();
    return true;
}

bool ClickToolButton(HWND toolbar, UINT id)
{
    Window* w = Target(toolbar);
    if (!w || w->kind != Kind::ToolBar) return false;
    const ToolButton* b = ToolBarButton(toolbar, id);
    // In context-help mode a click on a button, enabled or not, asks for
    // the topic of the button's command instead.
    if (HelpModeClickToolButton(toolbar, id)) {
        PumpMessages();
        return true;
    }
    if (!b || !b->enabled) return false;
    // Without a live owner window the command goes to the toolbar's parent.
    HWND owner = IsWindow(w->toolbar.owner) ? w->toolbar.owner : w->parent;
    // The toolbar's handle in the last argument tells this from a menu command, where it is zero.
    SendMessage(owner, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(toolbar));
    PumpMessages();
    return true;
}

bool HelpKey(HWND hwnd)
{
    if (!Target(hwnd)) return false;
    return SendHelp(hwnd);
}

bool ContextMenu(HWND hwnd)
{
    Window* w = Target(hwnd);
    if (!w) return false;
    // A right-click takes a field's focus first, as a left one does: a value
    // refused where the focus was keeps it there, and no menu opens.
    if ((w->kind == Kind::Edit || w->kind == Kind::ComboBox) && !FocusFor(hwnd)) {
        PumpMessages();
        return false;
    }
    RECT r;
    GetWindowRect(hwnd, &r);
    LPARAM at = MAKELPARAM(static_cast<unsigned>((r.left + r.right) / 2), static_cast<unsigned>((r.top + r.bottom) / 2));
    SendMessage(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), at);
    PumpMessages();
    return true;
}

bool Close(HWND hwnd)
{
    // Only the window's existence is checked, not whether it takes input. True means that the
    // request was delivered; the window may still have stayed open.
    if (!IsWindow(hwnd)) return false;
    SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    PumpMessages();
    return true;
}

bool Deactivate()
{
    // Only the focused field's value is offered, as when the user turns to another program; the
    // focus is not moved here. False means the value was refused.
    const bool taken = OfferFocusedValue();
    PumpMessages();
    return taken;
}

bool FireTimer(HWND hwnd, UINT_PTR id)
{
    // Only a timer that is set can fire; its message is sent at once, without waiting for its
    // interval.
    if (!HasTimer(hwnd, id)) return false;
    SendMessage(hwnd, WM_TIMER, id, 0);
    PumpMessages();
    return true;
}

} // namespace input
} // namespace win
