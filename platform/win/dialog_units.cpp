/*
 * Converts pixel sizes to dialog units through a replaceable source of font metrics, and decides
 * from a window's kind and parent whether its client area uses those units.
 */
#include "platform/win/dialog_units.h"

#include "platform/win/window.h"

#include <algorithm>
#include <utility>

namespace win {

namespace {

DialogBaseUnitsSource& Source()
{
    static DialogBaseUnitsSource source;
    return source;
}

} // namespace

void SetDialogBaseUnitsSource(DialogBaseUnitsSource source)
{
    Source() = std::move(source);
}

SIZE DialogBaseUnits(int pointSize)
{
    if (pointSize <= 0) pointSize = 8;
    SIZE units{6, 13};
    if (Source()) units = Source()(pointSize);
    // PixelsToDialogUnits divides by both values, so neither may be zero, whatever the source
    // returned.
    units.cx = std::max<LONG>(1, units.cx);
    units.cy = std::max<LONG>(1, units.cy);
    return units;
}

bool ClientInDialogUnits(HWND hwnd)
{
    const Window* w = WindowFromHandle(hwnd);
    if (!w || w->kind != Kind::Dialog) return false;
    const Window* parent = WindowFromHandle(w->parent);
    return !parent || parent->kind == Kind::Dialog;
}

SIZE PixelsToDialogUnits(HWND dialog, SIZE pixels)
{
    const Window* w = WindowFromHandle(dialog);
    const SIZE units = DialogBaseUnits(w ? w->fontSize : 0);
    // With units of 6 by 13, 100 by 100 pixels give 400/6 = 66 and 800/13 = 61.
    return SIZE{pixels.cx * 4 / units.cx, pixels.cy * 8 / units.cy};
}

} // namespace win
