// What the driver reads from the class library and the framework where the
// window model has no word for it: the MDI frame's active child, a control
// bar's own style (its side and whether it floats), and the framework tree
// view's several selected items and its drag and drop.
#pragma once

#include "platform/win/wintypes.h"

#include <vector>

namespace qtd {

// Whether a command is one of the Window menu's arrangements of the MDI
// children (cascade, tile), which place every child anew.
bool IsWindowArrangement(UINT command);
// The active MDI child frame of a main frame, or nullptr.
HWND ActiveMdiChild(HWND mainFrame);
// Makes an MDI child frame the active one of its main frame.
void ActivateMdiChild(HWND child);
// Where an MDI child of `window` size (its frame included) goes in an area
// of `area` size: the next free place of its main frame's cascade, the
// child's own place not counted.
POINT CascadePlaceFor(HWND child, SIZE window, SIZE area);
// Lays a frame's bars and view out for its present size (a frame of the
// class library does not do it on WM_SIZE by itself).
void RecalcFrameLayout(HWND frame);
// The bar style (CBRS_*) of a control bar; 0 for a window that is none.
DWORD ControlBarStyle(HWND bar);
// Whether the application's main frame makes a command of this key now (a
// virtual key with FSHIFT, FCONTROL and FALT): an entry of the accelerators
// in force (the active document window's and the frame's own), or a key of
// the window around a form (win::IsWindowKey: Ctrl+F4, Ctrl+F6, Ctrl+Tab,
// which a sheet that holds the focus takes for its pages before the document
// windows do, and a sheet's Ctrl+PgUp and Ctrl+PgDn). No key is while a
// modal window is up.
bool MainFrameTakesKey(UINT virtualKey, BYTE modifiers);

// A tree control that is the body of a framework tree view (several items
// may be selected, and items dragged onto others).
bool TreeOfFrameworkView(HWND tree);
// Selects these items, the first one current (the view keeps the order).
void TreeSelectItems(HWND tree, const std::vector<HTREEITEM>& items);
// Whether a drag that the tree's view started is under way.
bool TreeDragging(HWND tree);
// What dropping the dragged items on `target` would do (DROPEFFECT_*; 0:
// nothing); the view marks the target when the drop would be taken.
DWORD TreeDragOver(HWND tree, HTREEITEM target, DWORD keyState);
// The drag left the tree: no target is marked.
void TreeDragLeave(HWND tree);
// Drops the dragged items on `target`; true when the view took them.
bool TreeDrop(HWND tree, HTREEITEM target, DWORD effect);
void TreeCancelDrag(HWND tree);

} // namespace qtd
