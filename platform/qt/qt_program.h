// The program as a technician starts it, with the display driver:
//
//   tavik [--screenshot FILE] [the usual command line]
//
// Installs the driver, starts the application object (the one CWinApp the
// program links; without one, the framework's bare MDI main frame titled
// "Telvyn"), shows the main frame and runs the message loop.
//
// With --screenshot the start is the usual one (a file on the command line
// opens, a port reads the radio); once every posted message has been
// handled, a PNG of the main window is saved to FILE and the program ends:
// status 0, or 1 when the start-up command failed (the application did not
// start, or a command line that names a file or a port left no document
// open when the run was over).
// Message boxes cannot wait for a user there: they are answered as with
// TAVIK_AUTO_ANSWER=1.
//
// With TAVIK_WINDOW_DUMP=FILE the program keeps FILE up to date with its
// window tree and where on the screen its menus, tabs, tree items, buttons
// and controls are (qt_window_dump.h), for tests that drive it on a real
// X display.
//
// Qt-free on purpose: app/main.cpp includes it.
#pragma once

namespace qtd {

int RunProgram(int argc, char** argv);

} // namespace qtd
