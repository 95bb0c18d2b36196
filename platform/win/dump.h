// A window tree as text, one line per window, indented by depth: class, id,
// text and the state of each control. For tests and for finding faults.
#pragma once

#include "platform/win/wintypes.h"

#include <string>

namespace win {

struct DumpOptions {
    bool includeHidden = true;   // windows without WS_VISIBLE (marked "hidden")
    bool includeRects = false;   // "@x,y wxh"
    bool includeStyles = false;  // "style=0x...."
};

// The tree under (and including) `root`; empty for a destroyed window.
std::string DumpWindowTree(HWND root, const DumpOptions& options = {});
// One window's line, without indentation or the line end.
std::string DescribeWindow(HWND hwnd, const DumpOptions& options = {});

} // namespace win
