// The Tavik program: starts the application object and runs it. With the
// display driver (the usual build) every window is drawn with Qt; see
// platform/qt/qt_program.h for the command line.
#include "platform/win/file_read.h"

#if defined(TAVIK_WITH_QT)
#include "platform/qt/qt_program.h"

int main(int argc, char** argv)
{
    win::IgnoreFileSizeSignal();
    return qtd::RunProgram(argc, argv);
}
#else
#include "platform/mfc/mfc_app.h"

// Without a display the program runs headless: the application's windows
// exist only in the window model, and the loop ends when nothing is queued.
int main(int argc, char** argv)
{
    win::IgnoreFileSizeSignal();
    return AfxGetApp() ? AfxWinMain(argc, argv) : 0;
}
#endif
