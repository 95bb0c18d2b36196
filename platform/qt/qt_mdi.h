// The MDI frame's active child, as the class library keeps it (the window
// model has no message for it).
#pragma once

#include "platform/win/wintypes.h"

namespace qtd {

// The active MDI child frame of a main frame, or nullptr.
HWND ActiveMdiChild(HWND mainFrame);
// Makes an MDI child frame the active one of its main frame.
void ActivateMdiChild(HWND child);

} // namespace qtd
