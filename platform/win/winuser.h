// The window system's calls under their Windows names, for code written
// against Windows (global, like the real ones). They act on the model of
// platform/win/window.h. Every call on a null or destroyed window answers
// 0, FALSE, nullptr or an empty text.
#pragma once

#include "platform/win/msgbox.h"
#include "platform/win/window.h"

#include <string>

// ---- Creating and destroying -------------------------------------------------
HWND CreateWindowEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param);
inline HWND CreateWindow(LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y, int width,
                         int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param)
{
    return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menuOrId, instance, param);
}
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);

// ---- Messages ------------------------------------------------------------------
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
void PostQuitMessage(int exitCode);
// Takes the next queued message; with an empty queue it waits for the
// display's input, and answers FALSE at WM_QUIT or when no input can come.
BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax);
constexpr UINT PM_NOREMOVE = 0;
constexpr UINT PM_REMOVE = 1;
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
// Dialog keys: Enter presses the default button, Escape cancel, Tab moves focus.
BOOL IsDialogMessage(HWND dialog, MSG* msg);
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL EndDialog(HWND dialog, INT_PTR result);

// ---- Relations -------------------------------------------------------------------
HWND GetParent(HWND hwnd);
HWND SetParent(HWND child, HWND newParent);
HWND GetWindow(HWND hwnd, UINT relation);
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND hwnd);
BOOL IsChild(HWND parent, HWND hwnd);
HWND GetTopWindow(HWND hwnd);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
int GetClassName(HWND hwnd, LPTSTR buffer, int size);
HWND FindWindowById(HWND parent, int id); // first descendant with that id

// ---- Text --------------------------------------------------------------------------
BOOL SetWindowText(HWND hwnd, LPCTSTR text);
int GetWindowText(HWND hwnd, LPTSTR buffer, int size);
int GetWindowTextLength(HWND hwnd);
BOOL SetDlgItemText(HWND dialog, int id, LPCTSTR text);
UINT GetDlgItemText(HWND dialog, int id, LPTSTR buffer, int size);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId);
namespace win {
// The whole text of a window, whatever its length.
std::string GetText(HWND hwnd);
} // namespace win

// ---- State and placement --------------------------------------------------------
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);
BOOL ShowWindow(HWND hwnd, int command);
BOOL IsWindowVisible(HWND hwnd); // visible itself and every parent
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL GetWindowRect(HWND hwnd, LPRECT rect);   // in screen units
BOOL GetClientRect(HWND hwnd, LPRECT rect);
BOOL ClientToScreen(HWND hwnd, LPPOINT point);
BOOL ScreenToClient(HWND hwnd, LPPOINT point);
BOOL MapDialogRect(HWND dialog, LPRECT rect);  // dialog units stay dialog units
HWND ChildWindowFromPoint(HWND parent, POINT point);
HWND ChildWindowFromPointEx(HWND parent, POINT point, UINT flags);
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL UpdateWindow(HWND hwnd);
LONG_PTR GetWindowLongPtr(HWND hwnd, int index);
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value);
inline LONG GetWindowLong(HWND hwnd, int index) { return static_cast<LONG>(GetWindowLongPtr(hwnd, index)); }
inline LONG SetWindowLong(HWND hwnd, int index, LONG value) { return static_cast<LONG>(SetWindowLongPtr(hwnd, index, value)); }
BOOL SetProp(HWND hwnd, LPCTSTR name, HANDLE value);
HANDLE GetProp(HWND hwnd, LPCTSTR name);
HANDLE RemoveProp(HWND hwnd, LPCTSTR name);
BOOL SetWindowContextHelpId(HWND hwnd, DWORD id);
DWORD GetWindowContextHelpId(HWND hwnd);

// ---- Focus and activation ---------------------------------------------------------
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
SHORT GetKeyState(int virtualKey);
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();

// ---- Timers (kept, fired only by input::FireTimer) -------------------------------
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, void* unused);
BOOL KillTimer(HWND hwnd, UINT_PTR id);

// ---- Menus -----------------------------------------------------------------------
HMENU CreateMenu();
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCTSTR text);
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCTSTR text);
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCTSTR text);
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
UINT EnableMenuItem(HMENU menu, UINT item, UINT flags);  // previous state or 0xFFFFFFFF
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);  // previous state or 0xFFFFFFFF
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
int GetMenuItemCount(HMENU menu);                        // -1 for a bad menu
UINT GetMenuItemID(HMENU menu, int position);            // 0xFFFFFFFF for a popup or bad position
HMENU GetSubMenu(HMENU menu, int position);
int GetMenuString(HMENU menu, UINT item, LPTSTR buffer, int size, UINT flags);
BOOL SetMenu(HWND hwnd, HMENU menu);
HMENU GetMenu(HWND hwnd);
BOOL DrawMenuBar(HWND hwnd);
// Shows a pop-up menu through the display (see win::SetPopupMenuHandler);
// with TPM_RETURNCMD answers the chosen command, otherwise sends it as
// WM_COMMAND to `owner` and answers TRUE when one was chosen.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);

HACCEL CreateAcceleratorTable(const ACCEL* accel, int count);
BOOL DestroyAcceleratorTable(HACCEL accel);
HACCEL LoadAccelerators(HINSTANCE instance, LPCTSTR name);
// A key-down message that matches the table becomes WM_COMMAND (code 1) to `hwnd`.
int TranslateAccelerator(HWND hwnd, HACCEL accel, MSG* msg);

namespace win {
struct MenuItem {
    UINT id = 0;
    std::string text;
    UINT flags = 0;          // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_SEPARATOR, MF_POPUP
    HMENU popup = nullptr;
};
// The items of a menu (empty for a bad handle).
const std::vector<MenuItem>* MenuItems(HMENU menu);
const std::vector<ACCEL>* AcceleratorEntries(HACCEL accel);
// Finds the item with a command id anywhere in the menu tree.
const MenuItem* FindMenuCommand(HMENU menu, UINT id);
// Copies a menu tree (the copy is a new menu).
HMENU CopyMenu(HMENU menu);
// The display's pop-up menus: answers the chosen command or 0.
using PopupMenuHandler = std::function<UINT(HMENU menu, HWND owner, POINT at)>;
PopupMenuHandler SetPopupMenuHandler(PopupMenuHandler handler);
} // namespace win

// ---- Resources and small services under their Windows names -------------------
int LoadString(HINSTANCE instance, UINT id, LPTSTR buffer, int size);
HMENU LoadMenu(HINSTANCE instance, LPCTSTR name);
BOOL MessageBeep(UINT type);
int MessageBox(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type);
BOOL WinHelp(HWND hwnd, LPCTSTR helpFile, UINT command, ULONG_PTR data);
void GetLocalTime(SYSTEMTIME* time);
DWORD GetTickCount();
// The program's own path as a cp1251 text (win::ProgramPath() gives the exact path).
DWORD GetModuleFileName(HMODULE module, LPTSTR buffer, DWORD size);
