// The user's acts, as the display driver (or a test) feeds them in. Each
// entry point acts as the user would and produces the messages and
// notifications Windows would: focus moves first (so the control left gets
// its kill-focus notification), then the control changes and tells its
// parent. An act on a control that is destroyed, disabled or hidden does
// nothing and answers false. Posted messages are run before returning.
#pragma once

#include "platform/win/winmsg.h"

#include <string>

namespace win::input {

// Moves the keyboard focus as a click into the window would.
bool Focus(HWND hwnd);

// Types characters into the focused window after focusing `hwnd`: one
// WM_CHAR each ('\b' deletes backwards), so edit masks can refuse them.
bool Type(HWND hwnd, const std::string& chars);
// Selects all of an edit's (or editable combo's) text and types `text` over it.
bool ReplaceText(HWND hwnd, const std::string& text);
// Characters typed that cp1251 lacks (UTF-8): a text field (an edit, a
// combo's edit part, the open editor of a grid's text cell) refuses them
// with a message naming the first; any other window beeps.
bool TypeLacking(HWND hwnd, const std::string& utf8);
// A key message's lParam bit: the key was already down (a held key's repeat).
constexpr LPARAM kKeyWasDown = 0x40000000;

// Why an edit would refuse the user's paste of the clipboard over its
// selection by its own rules (its limit, line ends, control characters,
// characters cp1251 lacks): the message it shows then; empty when it takes it.
std::string PasteRefusal(HWND edit);
// Whether a single-line field with `limit` characters (0: none) and `rules`
// (ES_NUMBER, ES_UPPERCASE, ES_LOWERCASE) takes the change of its text from
// `before` to `after` (one stretch replaced, as the user types or pastes), by
// the rules an edit keeps: one character typed is taken or refused with a
// beep; more (a paste) are taken whole or refused with the edit's message in
// `refusal`. Taken, `after` is the text the field keeps (its case).
bool TextChangeFits(const std::string& before, std::string& after, int limit, DWORD rules, std::string& refusal);

// Presses a key on the focused window (WM_KEYDOWN/WM_KEYUP through the
// message loop, so accelerators and dialog keys act). Modifiers: FSHIFT,
// FCONTROL, FALT. F1 is a key like the others: the window it reaches (a
// frame's accelerator, a dialog) asks for the topic of the focus.
bool PressKey(UINT virtualKey, BYTE modifiers = 0);
// A key held down: its press, `repeats` repeats and its release, each press
// typing `typed` (when not 0) into the window it goes to, as the keyboard
// translates it. A repeat acts only on the window that took the press: once
// the focus has moved on (the key pressed a button that then gave it away),
// the rest of the key goes nowhere, never into the next control.
bool HoldKey(UINT virtualKey, int repeats, char typed = 0);
// One repeat of a held key as the display reports it: acts as PressKey on
// the window that took the key's press, and nowhere once the focus is
// elsewhere.
bool RepeatKey(UINT virtualKey, BYTE modifiers = 0);

// A key's press and its release as two acts, as the display reports them
// (a push button clicks on Space coming up, not going down): KeyGoesDown
// posts WM_KEYDOWN to the focused window, KeyComesUp WM_KEYUP to the window
// that has the focus then.
bool KeyGoesDown(UINT virtualKey, BYTE modifiers = 0);
bool KeyComesUp(UINT virtualKey, BYTE modifiers = 0);

// Alt and a character (cp1251) as the user types them: the dialog that holds
// the focus (or the one around it) acts on the control whose text marks the
// character with '&'. False when no dialog there marks it.
bool PressMnemonic(char ch);

// Clicks a push button, check box or radio button.
bool Click(HWND button);
// Chooses an item of a combo box or list box (as the user picks it).
bool ChooseItem(HWND comboOrList, int index);
// Chooses the item with exactly this text.
bool ChooseItemText(HWND comboOrList, const std::string& text);
// Double-clicks a list box item.
bool DoubleClickItem(HWND list, int index);

// Steps an up-down control by `steps` (positive: up), one notification each.
bool Spin(HWND spin, int steps);

// Tree control: select, expand or collapse, double-click, right-click, drag.
bool SelectTreeItem(HWND tree, HTREEITEM item);
bool ExpandTreeItem(HWND tree, HTREEITEM item, bool expand);
bool DoubleClickTreeItem(HWND tree, HTREEITEM item);
bool RightClickTreeItem(HWND tree, HTREEITEM item);
bool BeginTreeDrag(HWND tree, HTREEITEM item);
// The item with this text under `parent` (nullptr: top level), or nullptr.
HTREEITEM FindTreeItem(HWND tree, HTREEITEM parent, const std::string& text);

// Tab control: selects a tab as a click would (TCN_SELCHANGING, then TCN_SELCHANGE).
bool SelectTab(HWND tab, int index);

// Grid: move to a cell; edit a cell's text (begin, one GRN_CHAR per
// character, end, changed); toggle a check-box cell; double- and right-click.
bool ClickGridCell(HWND grid, int row, int column);
bool EditGridCell(HWND grid, int row, int column, const std::string& text);
// The same by steps: open the cell's editor (F2, a typed key, a double
// click), the editor's whole text as typed so far, Enter (true when the
// value was taken), Escape (the typed text is dropped).
bool BeginGridEdit(HWND grid, int row, int column);
// What is typed into the editor is judged by the rules its owner gave
// (TextChangeFits): refused, the editor keeps its text and the user hears a
// beep or reads the edit's message (given in `refusal` instead, when it is
// not null, for the caller to show once the screen is put right).
bool TypeInGridEditor(HWND grid, const std::string& text, std::string* refusal = nullptr);
bool EnterGridEdit(HWND grid);
bool EscapeGridEdit(HWND grid);
bool DoubleClickGridCell(HWND grid, int row, int column);
bool RightClickGridCell(HWND grid, int row, int column);
bool SelectGridRows(HWND grid, int first, int last);
// The mouse moving over a cell (button: 1 left, 2 right; shift: 1 shift, 2 control, 4 alt).
bool MouseMoveGrid(HWND grid, int row, int column, UINT button = 0, UINT shift = 0);

// Menus and toolbars of a frame. OpenMenu sends WM_INITMENUPOPUP for the
// popup at `position` of the frame's menu bar (the class library then
// updates its items). ChooseMenuCommand opens the popup that holds the
// command, and sends the command when its item is enabled.
bool OpenMenu(HWND frame, int position);
bool ChooseMenuCommand(HWND frame, UINT id);
// In context-help mode: asks for the button's command topic instead.
bool ClickToolButton(HWND toolbar, UINT id);

// Asks for help on a window: F1 (WM_HELP) and the context menu (WM_CONTEXTMENU).
bool HelpKey(HWND hwnd);
bool ContextMenu(HWND hwnd);

// Closes a window as its close box would (WM_CLOSE).
bool Close(HWND hwnd);

// The program loses the activation (the user went to another program): the
// focused control gives what is typed in it when its owner takes it, as it
// does when the focus leaves it. A value the owner refuses waits in the
// control as typed, with the focus, and nothing is said while the user is
// away: the user's next act on return (a command, a click, the focus moving)
// refuses it as any other road does. False when it waits.
bool Deactivate();
// Fires a timer that the window set.
bool FireTimer(HWND hwnd, UINT_PTR id);

} // namespace win::input
