#include "platform/qt/qt_program.h"

#include "platform/dev/port_args.h"
#include "platform/mfc/mfc_app.h"
#include "platform/qt/qt_display.h"
#include "platform/qt/qt_program_setup.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_window_dump.h"
#include "platform/win/codepage.h"
#include "platform/win/winuser.h"

#include <QApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QStyle>
#include <QStyleFactory>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qtd {
namespace {

const char* const kBareTitle = "Telvyn";

// The application when the program links none of its own: the framework's
// bare MDI main frame, so that the program starts and ends cleanly.
class BareApp : public CWinApp {
public:
    BareApp() : CWinApp(kBareTitle) {}

    BOOL InitInstance() override
    {
        // The usual command line: a file named on it is opened (with no
        // document templates of its own, that fails and says so).
        CCommandLineInfo info;
        ParseCommandLine(info);
        const bool command = info.m_nShellCommand != CCommandLineInfo::FileNew &&
                             info.m_nShellCommand != CCommandLineInfo::FileNothing;
        auto* frame = new CMDIFrameWnd;
        frame->SetTitle(kBareTitle);
        // A frame that fails to be made has destroyed (and deleted) itself.
        if (!frame->Create(nullptr, kBareTitle, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) return FALSE;
        m_pMainWnd = frame;
        if (command && !ProcessShellCommand(info)) return FALSE;
        frame->ShowWindow(m_nCmdShow);
        frame->UpdateWindow();
        return TRUE;
    }
};

int OpenDocuments(CWinApp& app)
{
    int count = 0;
    POSITION pos = app.GetFirstDocTemplatePosition();
    while (pos) {
        CDocTemplate* t = app.GetNextDocTemplate(pos);
        if (!t) continue;
        POSITION docPos = t->GetFirstDocPosition();
        while (docPos)
            if (t->GetNextDoc(docPos)) ++count;
    }
    return count;
}

HWND MainWindowOf(CWinApp& app)
{
    if (app.m_pMainWnd && IsWindow(app.m_pMainWnd->m_hWnd)) return app.m_pMainWnd->m_hWnd;
    for (HWND top : win::TopLevelWindows())
        if (const win::Window* w = win::WindowFromHandle(top); w && w->kind == win::Kind::Frame) return top;
    return nullptr;
}

// Stands between the message loop and the display to see the moment the
// run is over: the main loop's wait that answers no more input comes.
class EndOfRunWatch : public win::InputSource {
public:
    EndOfRunWatch(win::InputSource& display, std::function<void()> atEnd)
        : display_(display), atEnd_(std::move(atEnd))
    {
        win::SetInputSource(this);
    }
    ~EndOfRunWatch() override { win::SetInputSource(&display_); }
    EndOfRunWatch(const EndOfRunWatch&) = delete;
    EndOfRunWatch& operator=(const EndOfRunWatch&) = delete;

    bool WaitForInput() override
    {
        const bool more = display_.WaitForInput();
        if (!more && win::ModalDepth() == 0 && atEnd_) {
            atEnd_();
            atEnd_ = nullptr;
        }
        return more;
    }

private:
    win::InputSource& display_;
    std::function<void()> atEnd_;
};

void Complain(const std::string& utf8)
{
    std::fprintf(stderr, "tavik: %s\n", utf8.c_str());
}

} // namespace

bool LoadQtTranslations()
{
    // Qt's own texts (the file, print and colour dialogs, an edit field's
    // context menu) in Russian, as every other text of the program; without
    // the translation installed they stay as Qt has them. Once per
    // application object (tests make more than one in a run).
    const QString name = QStringLiteral("tavikQtTexts");
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return false;
    if (app->findChild<QTranslator*>(name))
        return true;
    auto* translator = new QTranslator(app);
    translator->setObjectName(name);
    if (!translator->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

void PrepareApplication()
{
    LoadQtTranslations();
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(fusion);
    QApplication::setFont(Display::DialogFont(8));
    QApplication::setWindowIcon(QApplication::style()->standardIcon(QStyle::SP_ComputerIcon));
    QApplication::setApplicationName(QString::fromLatin1(kBareTitle));
}

int RunProgram(int argc, char** argv)
{
    // Our own option first: what remains is the usual command line.
    std::vector<std::string> args;
    std::string screenshot;
    bool wantShot = false;
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i] ? argv[i] : "";
        if (i > 0 && a == "--screenshot") {
            if (i + 1 >= argc) {
                Complain("--screenshot needs a file name");
                return 2;
            }
            screenshot = argv[++i];
            wantShot = true;
            continue;
        }
        args.push_back(a);
    }
    if (args.empty()) args.emplace_back("tavik");

    // A scripted run needs no screen.
    if (wantShot && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    std::unique_ptr<QApplication> ownApp;
    static int qtArgc = 1;
    static char qtName[] = "tavik";
    static char* qtArgv[] = {qtName, nullptr};
    if (!QApplication::instance()) ownApp = std::make_unique<QApplication>(qtArgc, qtArgv);
    PrepareApplication();

    DisplayOptions options = DisplayOptions::FromEnvironment();
    if (wantShot) options.autoAnswer = true;
    auto display = std::make_unique<Display>(options);
    WindowDump windowDump = StartWindowDumpFromEnvironment(*display);

    std::unique_ptr<CWinApp> bare;
    CWinApp* app = AfxGetApp();
    if (!app) {
        bare = std::make_unique<BareApp>();
        app = bare.get();
    }
    std::vector<char*> cargv;
    for (std::string& a : args) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    app->SetCommandLine(static_cast<int>(args.size()), cargv.data());
    // A file to open, or a port to read from (an empty name included).
    bool namedSomething = dev::ArgumentsNamePort(args);
    for (size_t i = 1; i < args.size(); ++i)
        if (!args[i].empty() && args[i][0] != '-') namedSomething = true;

    bool shotTaken = false;
    bool shotSaved = false;
    // The picture of the main frame, and the window dump of the same moment.
    auto takeShot = [&]() {
        shotTaken = true;
        if (HWND main = MainWindowOf(*app)) {
            const QString path = QFile::decodeName(QByteArray::fromStdString(screenshot));
            shotSaved = display->SaveScreenshot(main, path);
            if (!shotSaved) Complain("could not save the screenshot to " + screenshot);
        } else {
            Complain("no main window to take a screenshot of");
        }
        WriteWindowDumpNow(windowDump);
    };
    if (wantShot) {
        // The picture is taken at the main loop's first wait for input: the
        // loop has run every message before it, the command line's open or
        // the read of the radio that the start-up posted among them, so the
        // work is over and the main frame shows what it left. A wait inside
        // a dialog comes while that work is still under way and asks what no
        // one answers in a scripted run: the dialog is declined (the run
        // stops there) and the picture is taken when the main loop ends.
        display->SetWaitHook([&]() {
            if (!shotTaken && win::ModalDepth() == 0) takeShot();
            return false;
        });
    }

    // The documents left open when the run is over, before the application
    // closes them on its way out: a read or an open may still be dropped
    // after the picture, inside a dialog that was waiting for input.
    int documentsAtEnd = -1;
    std::unique_ptr<EndOfRunWatch> endWatch;
    if (wantShot)
        endWatch = std::make_unique<EndOfRunWatch>(*display, [&] {
            documentsAtEnd = OpenDocuments(*app);
            if (!shotTaken) takeShot();
        });

    int status = 0;
    const BOOL started = app->InitInstance();
    if (!started) {
        if (wantShot && !shotTaken) {
            // What the user was left with, when there is a window at all.
            if (HWND main = MainWindowOf(*app)) {
                // The bars as an idle loop would have left them.
                PostMessage(main, WM_NULL, 0, 0);
                win::PumpMessages();
                shotSaved = display->SaveScreenshot(main, QFile::decodeName(QByteArray::fromStdString(screenshot)));
            }
            WriteWindowDumpNow(windowDump);
            shotTaken = true;
        }
        if (HWND main = MainWindowOf(*app)) DestroyWindow(main);
        app->ExitInstance();
        status = 1;
    } else {
        status = app->Run();
        if (wantShot) {
            const int documents = documentsAtEnd >= 0 ? documentsAtEnd : OpenDocuments(*app);
            status = (namedSomething && documents == 0) || !shotSaved ? 1 : 0;
        }
    }

    // Whatever is still open goes now, documents first, so that the run ends cleanly.
    app->CloseAllDocuments(TRUE);
    if (HWND main = MainWindowOf(*app)) DestroyWindow(main);
    for (HWND top : win::TopLevelWindows()) DestroyWindow(top);
    win::PumpMessages();
    bare.reset();
    endWatch.reset();
    windowDump.reset();
    display.reset();
    ownApp.reset();
    return status;
}

} // namespace qtd
