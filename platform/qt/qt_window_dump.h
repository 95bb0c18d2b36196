// What the program shows, written to a file for tests that drive the real
// program with real input on an X display. With TAVIK_WINDOW_DUMP=FILE the
// program keeps FILE (UTF-8, replaced whole) up to date, looking every tenth
// of a second, with:
//
//   [windows]   the window tree of each shown top-level window, as
//               win::DumpWindowTree writes it (visible windows only)
//   [screen]    one line per thing a user points at, with its place on the
//               screen in pixels (left top width height):
//                 top "<title>" ...           a shown top-level window
//                 menu-title "<text>" ...     an item of a menu bar
//                 menu-item "<text>" ...      an item of an open menu
//                 tab "<text>" ...            a tab of a tab bar
//                 tree-item "<text>" ...      a tree item in view
//                 cell id=R C "<text>" ...    a grid's cell in view (row, column)
//                 scroll-bar id=N down|across "V/M" ...
//                                             a scroll bar of the window N (a grid,
//                                             a form, the window area) at V of 0..M
//                 button "<text>" ...         a push button
//                 control id=N <kind> ...     a window of the model
//                 x-window id=N native "<title>" ...
//                                             the window system's window N of a
//                                             shown top-level window
//                 active "<title>" ...        the top-level window that takes the keys
//                 input id=N handled "" 0 0 0 0
//                                             N keys and mouse buttons pressed or
//                                             let go had reached the program one
//                                             look (a tenth of a second) before
//                 sync id=N answered "" 0 0 0 0
//                                             N is the number last written to
//                                             "FILE.ask", read one look before:
//                                             what the program had to do when it
//                                             was asked has run
//
// A tree item, a cell and a scroll bar are given by the part of them in sight:
// inside the viewport of their tree or grid, and every widget around that, up to
// the window (a grid larger than its window shows only what the window does).
// Texts are quoted with \" and \\ escaped; menu texts lose their '&' marks
// and their shortcut.
#pragma once

#include <memory>

class QString;

namespace qtd {

class Display;

class WindowDumpWriter;
struct WindowDumpWriterDeleter {
    void operator()(WindowDumpWriter* writer) const;
};
using WindowDump = std::unique_ptr<WindowDumpWriter, WindowDumpWriterDeleter>;

// Starts writing to `path`; stops when the result goes.
WindowDump StartWindowDump(Display& display, const QString& path);
// Starts when TAVIK_WINDOW_DUMP names a file; otherwise nothing.
WindowDump StartWindowDumpFromEnvironment(Display& display);
// Writes what is shown now, without waiting for the next look (nothing
// when no dump is kept).
void WriteWindowDumpNow(const WindowDump& dump);
// What would be written now.
QString DescribeScreen(Display& display);

} // namespace qtd
