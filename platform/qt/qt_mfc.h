// What the driver reads from the class library where the window model has
// no word for it: the MDI frame's active child, and a control bar's own
// style (its side and whether it floats).
#pragma once

#include "platform/win/wintypes.h"

namespace qtd {

// The active MDI child frame of a main frame, or nullptr.
HWND ActiveMdiChild(HWND mainFrame);
// Makes an MDI child frame the active one of its main frame.
void ActivateMdiChild(HWND child);
// The bar style (CBRS_*) of a control bar; 0 for a window that is none.
DWORD ControlBarStyle(HWND bar);

} // namespace qtd
