// Dialog units and pixels. A template places its controls in dialog units,
// and the window model keeps them so: the controls of a dialog stand in the
// units of the dialog's font. A dialog inside a view (a form, a sheet, a
// table) is itself placed by the view in pixels, so what it learns of its
// own size (its client area, WM_SIZE) comes in pixels. How many pixels make
// a unit is the screen's business: the display says it; without one, the
// templates' font at 96 dots per inch stands in (6 by 13 pixels).
#pragma once

#include "platform/win/wintypes.h"

#include <functional>

namespace win {

// The base units of a font of `pointSize` points: its average character
// width and its height in pixels (four horizontal, eight vertical dialog
// units). An empty source puts the default back.
using DialogBaseUnitsSource = std::function<SIZE(int pointSize)>;
void SetDialogBaseUnitsSource(DialogBaseUnitsSource source);
SIZE DialogBaseUnits(int pointSize);

// Whether a window's client area is measured in dialog units: a dialog on
// its own, or one inside another dialog (a page). A dialog inside any other
// window is laid out in pixels.
bool ClientInDialogUnits(HWND hwnd);

// A size in pixels in the dialog units of the controls of `dialog`, rounded
// down: shown again in pixels, it never reaches past what was given.
SIZE PixelsToDialogUnits(HWND dialog, SIZE pixels);

} // namespace win
