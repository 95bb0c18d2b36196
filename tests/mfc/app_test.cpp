#include "platform/mfc/mfc.h"
#include "platform/win/dump.h"
#include "platform/win/input.h"
#include "platform/win/registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace fs = std::filesystem;

namespace { namespace TAVIK_TEST_FILE {

constexpr UINT IDR_MAINFRAME = 164;
constexpr UINT IDR_DOC = 9844;
constexpr UINT ID_WIZARD = 33911;
constexpr UINT ID_SUMMARY = 33912;
constexpr UINT ID_DEBUG_WRITE = 36009;
constexpr UINT WM_READ_RADIO = 0x8143;
constexpr UINT IDD_FORM = 9850;

std::vector<std::string> g_contexts; // documents made current, in order
std::vector<std::string> g_handled;  // commands handled: "<command> <document>"
bool g_summaryEnabled = true;

void RegisterResources()
{
    using namespace win::menu;
    win::RegisterStrings({{AFX_IDS_APP_TITLE, "Tavik"},
                          {IDR_MAINFRAME, "Tavik"},
                          {IDR_DOC, "\nTelvyn\nTelvyn\n\n\nTelvyn.Document\nДокумент Telvyn"},
                          {AFX_IDS_OPENFILE, "Открыть"},
                          {ID_SUMMARY, "Печать сводки\nСводка"}});
    auto file = Popup("&Файл", {Item("&Создать\tCtrl+N", ID_FILE_NEW), Item("&Открыть\tCtrl+O", ID_FILE_OPEN), Separator(),
                                Item("Последний файл", ID_FILE_MRU_FILE1, MF_GRAYED), Separator(), Item("В&ыход", ID_APP_EXIT)});
    win::RegisterMenu({IDR_MAINFRAME, {file}});
    win::RegisterMenu({IDR_DOC, {file, Popup("Ф&ункция", {Item("Мастер назначения персональностей\tCtrl+Alt+W", ID_WIZARD),
                                                            Item("&Печать сводки\tCtrl+Shift+P", ID_SUMMARY),
                                                            Item("Отладочная запись", ID_DEBUG_WRITE)})}});
    win::RegisterAccelerators({IDR_DOC, {{FVIRTKEY | FCONTROL | FSHIFT, 'P', static_cast<WORD>(ID_SUMMARY)},
                                         {FVIRTKEY | FCONTROL | FALT, 'W', static_cast<WORD>(ID_WIZARD)}}});
    win::RegisterToolBar({IDR_MAINFRAME, 16, 15, {ID_FILE_NEW, ID_FILE_OPEN, 0, ID_SUMMARY}});
    win::DialogTemplate form;
    form.id = IDD_FORM;
    form.style = WS_CHILD | DS_CONTROL;
    form.cx = 200;
    form.cy = 60;
    form.items = {win::dlg::Label("&Имя:", win::IDC_STATIC, 5, 7, 30, 8), win::dlg::Edit(1001, 40, 5, 100, 12),
                  win::dlg::Edit(1002, 40, 25, 100, 12)};
    win::RegisterDialog(form);
}

class CTestDoc : public CDocument {
    DECLARE_DYNCREATE(CTestDoc)
public:
    static int alive;
    CTestDoc() { ++alive; }
    ~CTestDoc() override { --alive; }
    void MakeContextCurrent() override { g_contexts.push_back(GetTitle().str()); }

protected:
    void OnWizard() { g_handled.push_back("wizard " + GetTitle().str()); }
    void OnSummary() { g_handled.push_back("summary " + GetTitle().str()); }
    void OnUpdateSummary(CCmdUI* ui) { ui->Enable(g_summaryEnabled); }
    DECLARE_MESSAGE_MAP()
};
int CTestDoc::alive = 0;
IMPLEMENT_DYNCREATE(CTestDoc, CDocument)
BEGIN_MESSAGE_MAP(CTestDoc, CDocument)
    ON_COMMAND(ID_WIZARD, OnWizard)
    ON_COMMAND(ID_SUMMARY, OnSummary)
    ON_UPDATE_COMMAND_UI(ID_SUMMARY, OnUpdateSummary)
END_MESSAGE_MAP()

// A view with an edit on it, to type into.
class CTestView : public CView {
    DECLARE_DYNCREATE(CTestView)
public:
    void OnDraw(CDC*) override {}
    void OnInitialUpdate() override
    {
        m_edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 100, 20), this, 100);
        CView::OnInitialUpdate();
    }
    CEdit m_edit;
};
IMPLEMENT_DYNCREATE(CTestView, CView)

// A form of two edits, the first holding a text.
class CTestFormView : public CFormView {
    DECLARE_DYNCREATE(CTestFormView)
public:
    CTestFormView() : CFormView(IDD_FORM) {}
    void OnInitialUpdate() override
    {
        SetDlgItemText(1001, "Канал");
        CFormView::OnInitialUpdate();
    }
};
IMPLEMENT_DYNCREATE(CTestFormView, CFormView)

class CTestMainFrame : public CMDIFrameWnd {
    DECLARE_DYNCREATE(CTestMainFrame)
public:
    CToolBar first, second;
    CStatusBar status;
    LPARAM readRadio = 0;

protected:
    int OnCreate(LPCREATESTRUCT cs)
    {
        if (CMDIFrameWnd::OnCreate(cs) == -1) return -1;
        if (!first.Create(this) || !first.LoadToolBar(IDR_MAINFRAME)) return -1;
        if (!second.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR + 1)) return -1;
        const UINT buttons[] = {ID_WIZARD};
        second.SetButtons(buttons, 1);
        const UINT indicators[] = {ID_SEPARATOR};
        if (!status.Create(this) || !status.SetIndicators(indicators, 1)) return -1;
        first.EnableDocking(CBRS_ALIGN_ANY);
        second.EnableDocking(CBRS_ALIGN_ANY);
        EnableDocking(CBRS_ALIGN_ANY);
        DockControlBar(&first);
        return 0;
    }
    LRESULT OnReadRadio(WPARAM, LPARAM lParam)
    {
        readRadio = lParam;
        return 0;
    }
    void OnExternalApp(UINT id) { g_handled.push_back("external " + std::to_string(id)); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CTestMainFrame, CMDIFrameWnd)
BEGIN_MESSAGE_MAP(CTestMainFrame, CMDIFrameWnd)
    ON_WM_CREATE()
    ON_MESSAGE(WM_READ_RADIO, OnReadRadio)
    ON_COMMAND_RANGE(33906, 33907, OnExternalApp)
END_MESSAGE_MAP()

class CTestApp : public CWinApp {
public:
    CTestApp() : CWinApp(nullptr) {}
    CTestMainFrame* frame = nullptr;
    BOOL InitInstance() override
    {
        SetRegistryKey("Orvanta\\QEL\\PYM\\{3B7D2A90-41C6-4E85-A1F2-6C09D5E84B17}");
        LoadStdProfileSettings(4);
        AddDocTemplate(new CMultiDocTemplate(IDR_DOC, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(CTestView)));
        frame = new CTestMainFrame;
        if (!frame->LoadFrame(IDR_MAINFRAME, 0x00FF8000)) return FALSE;
        m_pMainWnd = frame;
        frame->ShowWindow(SW_SHOW);
        return TRUE;
    }

protected:
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
    ON_COMMAND(ID_FILE_NEW, OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
END_MESSAGE_MAP()

class AppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterResources();
        g_contexts.clear();
        g_handled.clear();
        g_summaryEnabled = true;
        dir = fs::temp_directory_path() / ("tavik-app-" + std::to_string(getpid()));
        fs::create_directories(dir);
        for (const char* name : {"a.cpg", "b.cpg", "c.cpg", "d.cpg", "e.cpg"}) std::ofstream(dir / name) << "x";
    }
    void TearDown() override
    {
        fs::remove_all(dir);
        EXPECT_EQ(CTestDoc::alive, 0);
    }
    std::unique_ptr<CTestApp> Start()
    {
        auto app = std::make_unique<CTestApp>();
        char arg0[] = "tavik";
        char* argv[] = {arg0};
        app->SetCommandLine(1, argv);
        EXPECT_TRUE(app->InitInstance());
        return app;
    }
    static void Stop(std::unique_ptr<CTestApp>& app)
    {
        app->CloseAllDocuments(FALSE);
        if (app->m_pMainWnd) app->m_pMainWnd->DestroyWindow();
        app->ExitInstance();
        win::RunMessageLoop(); // takes the quit message of the main window
        app.reset();
    }
    std::string File(const char* name) const { return win::PathToText(dir / name); }
    fs::path dir;
    win::ScopedTemporaryRegistry registry;
};

TEST_F(AppTest, RecentFilesAndProfileStringsSurviveARestart)
{
    auto app = Start();
    for (const char* name : {"a.cpg", "b.cpg", "c.cpg", "d.cpg", "e.cpg"}) ASSERT_NE(app->OpenDocumentFile(File(name).c_str()), nullptr);
    EXPECT_TRUE(app->WriteProfileString("Options", "TX_BO_RX", "TRUE"));
    EXPECT_TRUE(app->WriteProfileInt("Settings", "Окна", 5));
    Stop(app);

    win::ReloadRegistry(); // a new run of the program
    app = Start();
    ASSERT_NE(app->m_pRecentFileList, nullptr);
    std::vector<std::string> files;
    for (int i = 0; i < app->m_pRecentFileList->GetCount(); ++i) files.push_back((*app->m_pRecentFileList)[i].str());
    EXPECT_EQ(files, (std::vector<std::string>{File("e.cpg"), File("d.cpg"), File("c.cpg"), File("b.cpg")}));
    EXPECT_EQ(app->GetProfileString("Options", "TX_BO_RX"), CString("TRUE"));
    EXPECT_EQ(app->GetProfileString("Options", "TX_FREQ_OFF", "0.0"), CString("0.0"));
    EXPECT_EQ(app->GetProfileInt("Settings", "Окна", 0), 5u);
    EXPECT_EQ(win::registry::GetString("HKCU\\Software\\Orvanta\\QEL\\PYM\\{3B7D2A90-41C6-4E85-A1F2-6C09D5E84B17}\\Tavik\\Recent File List", "File1"),
              File("e.cpg"));

    // The File menu lists them; choosing one opens it.
    ASSERT_TRUE(win::input::OpenMenu(app->frame->m_hWnd, 0));
    CMenu* fileMenu = CMenu::FromHandle(::GetMenu(app->frame->m_hWnd))->GetSubMenu(0);
    CString item;
    fileMenu->GetMenuString(ID_FILE_MRU_FILE1 + 1, item, MF_BYCOMMAND);
    EXPECT_EQ(item, CString("&2 " + File("d.cpg")));
    ASSERT_TRUE(win::input::ChooseMenuCommand(app->frame->m_hWnd, ID_FILE_MRU_FILE1 + 2));
    CMDIChildWnd* active = app->frame->MDIGetActive();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->GetActiveDocument()->GetPathName(), CString(File("c.cpg")));
    EXPECT_EQ((*app->m_pRecentFileList)[0], CString(File("c.cpg")));
    Stop(app);
}

TEST_F(AppTest, CommandsGoToTheActiveDocumentInItsOwnContext)
{
    auto app = Start();
    CDocument* a = app->OpenDocumentFile(File("a.cpg").c_str());
    CDocument* b = app->OpenDocumentFile(File("b.cpg").c_str());
    ASSERT_TRUE(a && b);
    HWND main = app->frame->m_hWnd;
    EXPECT_EQ(win::GetText(main), "Tavik - b.cpg");
    g_contexts.clear();
    ASSERT_TRUE(win::input::ChooseMenuCommand(main, ID_WIZARD));
    EXPECT_EQ(g_handled, std::vector<std::string>{"wizard b.cpg"});
    EXPECT_EQ(g_contexts.back(), "b.cpg");

    // Activating the other window makes its document current.
    POSITION pos = a->GetFirstViewPosition();
    CTestView* viewA = static_cast<CTestView*>(a->GetNextView(pos));
    static_cast<CMDIChildWnd*>(viewA->GetParentFrame())->MDIActivate();
    EXPECT_EQ(g_contexts.back(), "a.cpg");
    win::input::PressKey('W', FCONTROL | FALT);
    EXPECT_EQ(g_handled.back(), "wizard a.cpg");

    // A message to a window inside b's frame runs in b's context.
    pos = b->GetFirstViewPosition();
    CTestView* viewB = static_cast<CTestView*>(b->GetNextView(pos));
    g_contexts.clear();
    viewB->m_edit.SetWindowText("x");
    ASSERT_FALSE(g_contexts.empty());
    EXPECT_EQ(g_contexts.back(), "b.cpg");
    Stop(app);
}

// Closing the active window brings up the one under it in the stacking
// order: the one used before it, not the one opened first or last.
TEST_F(AppTest, ClosingTheActiveWindowBringsUpTheOneUsedBeforeIt)
{
    auto app = Start();
    std::map<std::string, HWND> window;
    for (const char* name : {"a.cpg", "b.cpg", "c.cpg", "d.cpg"}) {
        ASSERT_NE(app->OpenDocumentFile(File(name).c_str()), nullptr);
        window[name] = app->frame->MDIGetActive()->m_hWnd;
    }
    const auto activate = [&](const char* name) {
        static_cast<CMDIChildWnd*>(CWnd::FromHandle(window[name]))->MDIActivate();
    };
    const auto activeName = [&] {
        for (const auto& [name, h] : window)
            if (app->frame->MDIGetActive() && app->frame->MDIGetActive()->m_hWnd == h) return name;
        return std::string("(none)");
    };
    // Used in this order: d (opened last), b, a, c; then closed one by one,
    // by Ctrl+F4 or by the close box.
    activate("b.cpg");
    activate("a.cpg");
    activate("c.cpg");
    const struct {
        bool key;
        const char* next;
    } closings[] = {{true, "a.cpg"}, {false, "b.cpg"}, {true, "d.cpg"}, {false, "(none)"}};
    for (const auto& closing : closings) {
        SCOPED_TRACE(activeName());
        const HWND gone = app->frame->MDIGetActive()->m_hWnd;
        if (closing.key)
            ASSERT_TRUE(win::input::PressKey(VK_F4, FCONTROL));
        else
            ASSERT_TRUE(win::input::Close(gone));
        EXPECT_FALSE(IsWindow(gone));
        EXPECT_EQ(activeName(), closing.next);
        if (std::string(closing.next) != "(none)") {
            EXPECT_EQ(win::GetText(app->frame->m_hWnd), std::string("Tavik - ") + closing.next);
            g_handled.clear();
            win::input::PressKey('W', FCONTROL | FALT);
            EXPECT_EQ(g_handled, std::vector<std::string>{std::string("wizard ") + closing.next});
        }
    }
    Stop(app);
}

// Ctrl+F6 goes through every window in turn (the one left goes to the
// bottom), Ctrl+Shift+F6 back through them.
TEST_F(AppTest, CtrlF6GoesThroughEveryWindowAndCtrlShiftF6Back)
{
    auto app = Start();
    for (const char* name : {"a.cpg", "b.cpg", "c.cpg"}) ASSERT_NE(app->OpenDocumentFile(File(name).c_str()), nullptr);
    const auto active = [&] { return app->frame->MDIGetActive()->GetActiveDocument()->GetTitle().str(); };
    ASSERT_EQ(active(), "c.cpg");
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(win::input::PressKey(VK_F6, FCONTROL));
        seen.push_back(active());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"b.cpg", "a.cpg", "c.cpg", "b.cpg"}));
    seen.clear();
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(win::input::PressKey(VK_F6, FCONTROL | FSHIFT));
        seen.push_back(active());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"c.cpg", "a.cpg", "b.cpg", "c.cpg"}));
    Stop(app);
}

// A form gives the focus it gets to its first control, its text chosen;
// brought forward again it gives it to the control used last in it, or to
// the first when that one cannot take it any more. A plain view keeps it.
TEST_F(AppTest, AFormGivesTheFocusToTheControlUsedLastInIt)
{
    auto app = Start();
    CMultiDocTemplate forms(IDR_DOC, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(CTestFormView));
    CDocument* a = app->OpenDocumentFile(File("a.cpg").c_str());
    ASSERT_NE(a, nullptr);
    CFrameWnd* formFrame = forms.CreateNewFrame(a, nullptr);
    ASSERT_NE(formFrame, nullptr);
    forms.InitialUpdateFrame(formFrame, a, TRUE);
    CView* form = formFrame->GetActiveView();
    ASSERT_NE(form, nullptr);
    const HWND first = ::GetDlgItem(form->m_hWnd, 1001), second = ::GetDlgItem(form->m_hWnd, 1002);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(::GetFocus(), first);
    EXPECT_EQ(win::WindowFromHandle(first)->edit.selStart, 0);
    EXPECT_EQ(win::WindowFromHandle(first)->edit.selEnd, 5);
    ASSERT_TRUE(win::input::Focus(second));

    // Another window, a plain view: the focus is on that view.
    ASSERT_NE(app->OpenDocumentFile(File("b.cpg").c_str()), nullptr);
    CMDIChildWnd* other = app->frame->MDIGetActive();
    ASSERT_NE(other, formFrame);
    EXPECT_EQ(::GetFocus(), other->GetActiveView()->m_hWnd);
    // Back by Ctrl+F6: the control used last.
    ASSERT_TRUE(win::input::PressKey(VK_F6, FCONTROL));
    ASSERT_EQ(app->frame->MDIGetActive(), formFrame);
    EXPECT_EQ(::GetFocus(), second);
    // That control disabled meanwhile: the first one.
    other->MDIActivate();
    ::EnableWindow(second, FALSE);
    ASSERT_TRUE(win::input::PressKey(VK_F6, FCONTROL));
    ASSERT_EQ(app->frame->MDIGetActive(), formFrame);
    EXPECT_EQ(::GetFocus(), first);
    formFrame->DestroyWindow();
    Stop(app);
}

TEST_F(AppTest, MenusShowWhatTheUpdateHandlersDecide)
{
    auto app = Start();
    app->OpenDocumentFile(File("a.cpg").c_str());
    HWND main = app->frame->m_hWnd;
    g_summaryEnabled = false;
    ASSERT_TRUE(win::input::OpenMenu(main, 1));
    HMENU function = GetSubMenu(GetMenu(main), 1);
    EXPECT_EQ(GetMenuState(function, ID_WIZARD, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_NE(GetMenuState(function, ID_SUMMARY, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_NE(GetMenuState(function, ID_DEBUG_WRITE, MF_BYCOMMAND) & MF_GRAYED, 0u); // nobody handles it
    win::input::PressKey('P', FCONTROL | FSHIFT);
    EXPECT_FALSE(win::input::ChooseMenuCommand(main, ID_SUMMARY));
    EXPECT_TRUE(g_handled.empty());
    g_summaryEnabled = true;
    win::input::PressKey('P', FCONTROL | FSHIFT);
    EXPECT_EQ(g_handled, std::vector<std::string>{"summary a.cpg"});

    // Toolbars follow at idle time; their buttons route like menu commands.
    win::PumpMessages();
    app->OnIdle(0);
    EXPECT_TRUE(win::ToolBarButton(app->frame->first.m_hWnd, ID_SUMMARY)->enabled);
    g_summaryEnabled = false;
    app->OnIdle(0);
    EXPECT_FALSE(win::ToolBarButton(app->frame->first.m_hWnd, ID_SUMMARY)->enabled);
    EXPECT_FALSE(win::input::ClickToolButton(app->frame->first.m_hWnd, ID_SUMMARY));
    EXPECT_TRUE(win::input::ClickToolButton(app->frame->second.m_hWnd, ID_WIZARD));
    EXPECT_EQ(g_handled.back(), "wizard a.cpg");
    Stop(app);
}

TEST_F(AppTest, ABarDocksBesideAnotherOrFloats)
{
    auto app = Start();
    CTestMainFrame* frame = app->frame;
    // Dock the second bar beside the first: its rectangle moved one pixel right.
    frame->RecalcLayout();
    CRect rect;
    frame->first.GetWindowRect(&rect);
    rect.OffsetRect(1, 0);
    frame->DockControlBar(&frame->second, AFX_IDW_DOCKBAR_TOP, &rect);
    CDockBar* top = frame->GetDockBar(AFX_IDW_DOCKBAR_TOP);
    ASSERT_NE(top, nullptr);
    ASSERT_EQ(top->m_bars.size(), 2u);
    EXPECT_EQ(top->m_bars[0].bar, &frame->first);
    EXPECT_EQ(top->m_bars[1].bar, &frame->second);
    EXPECT_EQ(top->m_bars[0].row, top->m_bars[1].row);
    CRect firstRect, secondRect;
    frame->first.GetWindowRect(&firstRect);
    frame->second.GetWindowRect(&secondRect);
    EXPECT_EQ(secondRect.left, firstRect.right);
    EXPECT_EQ(secondRect.top, firstRect.top);
    EXPECT_FALSE(frame->second.IsFloating());
    frame->FloatControlBar(&frame->second, CPoint(300, 300));
    EXPECT_TRUE(frame->second.IsFloating());
    EXPECT_EQ(top->m_bars.size(), 1u);
    frame->DockControlBar(&frame->second);
    EXPECT_FALSE(frame->second.IsFloating());
    Stop(app);
}

TEST_F(AppTest, ADialogBarSendsItsButtonsToTheFrame)
{
    using namespace win::dlg;
    win::DialogTemplate t;
    t.id = 3013;
    t.cx = 120;
    t.cy = 16;
    t.style = WS_CHILD;
    t.items = {PushButton("Halvorn", 33906, 0, 0, 40, 14), PushButton("?", 33908, 40, 0, 40, 14)};
    win::RegisterDialog(t);
    auto app = Start();
    CDialogBar bar;
    ASSERT_TRUE(bar.Create(app->frame, 3013, CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY, AFX_IDW_DIALOGBAR));
    bar.EnableDocking(CBRS_ALIGN_ANY);
    app->frame->DockControlBar(&bar);
    app->OnIdle(0);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(bar.m_hWnd, 33906)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(bar.m_hWnd, 33908))); // nobody handles it
    EXPECT_TRUE(win::input::Click(GetDlgItem(bar.m_hWnd, 33906)));
    EXPECT_EQ(g_handled, std::vector<std::string>{"external 33906"});
    Stop(app);
}

TEST_F(AppTest, ThePrivateReadMessageWaitsForTheLoop)
{
    auto app = Start();
    PostMessage(app->frame->m_hWnd, WM_READ_RADIO, 0, 42);
    EXPECT_EQ(app->frame->readRadio, 0);
    win::PumpMessages();
    EXPECT_EQ(app->frame->readRadio, 42);
    Stop(app);
}

TEST_F(AppTest, ClosingTheLastWindowClosesTheDocumentAfterAsking)
{
    auto app = Start();
    CDocument* doc = app->OpenDocumentFile(File("a.cpg").c_str());
    ASSERT_NE(doc, nullptr);
    doc->SetModifiedFlag(TRUE);
    HWND child = app->frame->MDIGetActive()->m_hWnd;
    win::ScopedRecordingMessageBoxes boxes;
    boxes.answers = {IDCANCEL, IDNO};
    win::input::Close(child);
    EXPECT_TRUE(IsWindow(child)); // cancelled
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Сохранить изменения в \"" + File("a.cpg") + "\"?"});
    win::input::Close(child);
    EXPECT_FALSE(IsWindow(child));
    EXPECT_EQ(CTestDoc::alive, 0);
    EXPECT_EQ(app->frame->MDIGetActive(), nullptr);
    EXPECT_EQ(win::GetText(app->frame->m_hWnd), "Tavik");
    Stop(app);
}

TEST_F(AppTest, TheCommandLineOpensAFileOrNothing)
{
    auto app = Start();
    {
        CCommandLineInfo info;
        char arg0[] = "tavik", nologo[] = "-nologo";
        std::string path = (dir / "a.cpg").string();
        char* argv[] = {arg0, nologo, path.data()};
        app->SetCommandLine(3, argv);
        app->ParseCommandLine(info);
        EXPECT_EQ(info.m_nShellCommand, CCommandLineInfo::FileOpen);
        EXPECT_FALSE(info.m_bShowSplash);
        EXPECT_TRUE(app->ProcessShellCommand(info));
        EXPECT_EQ(app->frame->MDIGetActive()->GetActiveDocument()->GetPathName(), CString(File("a.cpg")));
    }
    {
        win::ScopedRecordingMessageBoxes boxes;
        CCommandLineInfo info;
        info.m_nShellCommand = CCommandLineInfo::FileOpen;
        info.m_strFileName = File("missing.cpg");
        EXPECT_FALSE(app->ProcessShellCommand(info));
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Не удалось открыть документ."});
        EXPECT_EQ(CTestDoc::alive, 1); // the failed one is gone
    }
    Stop(app);
}

TEST_F(AppTest, FileOpenAsksTheFileDialog)
{
    auto app = Start();
    win::ScopedScriptedFileDialogs dialogs;
    dialogs.Answer(dir / "d.cpg");
    ASSERT_TRUE(win::input::ChooseMenuCommand(app->frame->m_hWnd, ID_FILE_OPEN));
    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_TRUE(dialogs.requests[0].open);
    EXPECT_EQ(dialogs.requests[0].title, "Открыть");
    EXPECT_EQ(dialogs.requests[0].filter, "Все файлы (*.*)|*.*||");
    EXPECT_EQ(app->frame->MDIGetActive()->GetActiveDocument()->GetTitle(), CString("d.cpg"));
    Stop(app);
}

}} // namespace
