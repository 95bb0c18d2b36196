// The main frame as a QMainWindow: its menu, toolbar and status bar from the
// frame's resources, commands enabled by the update handlers, accelerators,
// and an MDI child holding a property sheet with tabs.
#include "qt_fixture.h"

#include "platform/mfc/mfc_app.h"

#include <QKeyEvent>
#include <functional>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabBar>
#include <QPushButton>
#include <QLineEdit>
#include <QTimer>
#include <QToolBar>

namespace qtd::test {
namespace { namespace TAVIK_TEST_FILE {

// Builds a small MDI frame from resources registered in code, then works it from both sides: Qt
// actions, keys and tabs are driven to see what reaches the handlers, and the model is changed to
// see what the widgets show. One id, kFrame, ties the title, menu, accelerators and toolbar
// together, so they are registered before the frame loads. The handlers leave their mark in the
// public counters of TestFrame, which the tests read back. After a change to the model the tests
// flush the display, and often let Qt process its events, before they look at widgets. A second
// fixture adds two document windows, for questions of focus and activation.
constexpr UINT kFrame = 164;
constexpr UINT kOpen = ID_FILE_OPEN;
constexpr UINT kAbout = 32788;
constexpr UINT kWrite = 32790;
constexpr UINT kPage1 = 4519;
constexpr UINT kPage2 = 4520;
// The separator comes first, as in MFC, where it stands for the message pane. OnCreate passes the
// length 2 by hand, so an added pane needs that number changed too.
const UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS};

class TestFrame : public CMDIFrameWnd {
public:
    int opened = 0;
    int written = 0;
    // Read only by OnUpdateAbout: a change shows on the menu or the toolbar after the next update
    // pass, not at once.
    bool aboutEnabled = false;

protected:
    DECLARE_MESSAGE_MAP()
    int OnCreate(LPCREATESTRUCT cs)
    {
        // A result of -1 from OnCreate makes the creation of the window fail, so a missing toolbar
        // or status bar shows up in SetUp as a failed LoadFrame.
        if (CMDIFrameWnd::OnCreate(cs) == -1) return -1;
        if (!toolBar_.Create(this) || !toolBar_.LoadToolBar(kFrame)) return -1;
        if (!status_.Create(this) || !status_.SetIndicators(kIndicators, 2)) return -1;
        // Frame and bar both have to allow docking before DockControlBar is called. No side is
        // named there; the toolbar test expects the top.
        EnableDocking(CBRS_ALIGN_ANY);
        toolBar_.EnableDocking(CBRS_ALIGN_ANY);
        DockControlBar(&toolBar_);
        return 0;
    }
    void OnOpen() { ++opened; }
    void OnWrite() { ++written; }
    void OnAbout() {}
    void OnUpdateAbout(CCmdUI* ui) { ui->Enable(aboutEnabled); }

private:
    CToolBar toolBar_;
    CStatusBar status_;
};

BEGIN_MESSAGE_MAP(TestFrame, CMDIFrameWnd)
    ON_WM_CREATE()
    ON_COMMAND(kOpen, OnOpen)
    ON_COMMAND(kWrite, OnWrite)
    ON_COMMAND(kAbout, OnAbout)
    ON_UPDATE_COMMAND_UI(kAbout, OnUpdateAbout)
END_MESSAGE_MAP()

void RegisterFrameResources()
{
    using namespace win::menu;
    win::RegisterString(kFrame, "Telvyn");
    // By the MFC convention the text before the newline is the status bar prompt and the text
    // after it is the tooltip.
    win::RegisterString(kOpen, "Открыть файл\nОткрыть");
    win::RegisterString(kAbout, "О программе\nО программе");
    win::RegisterMenu({kFrame,
                       {Popup("&Файл", {Item("&Открыть\tCtrl+O", kOpen), Separator(), Item("В&ыход", ID_APP_EXIT)}),
                        Popup("&Справка", {Item("&О программе Gim...", kAbout)})}});
    // The command kWrite has neither a menu item nor a button, so Ctrl+W is its only way in. The
    // test of the frame's keys against Qt's shortcuts counts on that.
    win::RegisterAccelerators({kFrame,
                               {ACCEL{FVIRTKEY | FCONTROL, 'O', static_cast<WORD>(kOpen)},
                                ACCEL{FVIRTKEY | FCONTROL, 'W', static_cast<WORD>(kWrite)}}});
    // The 0 between the two commands is a separator, as ID_SEPARATOR is in MFC.
    win::RegisterToolBar({kFrame, 16, 15, {kOpen, 0, kAbout}});
    win::DialogTemplate page;
    page.id = kPage1;
    page.caption = "Базов.";
    page.style = WS_CHILD | DS_SETFONT;
    page.cx = 342;
    page.cy = 254;
    // DocumentWindowsTest finds its edit by the id 4164; change it here and in that fixture
    // together.
    page.items = {win::dlg::CheckBox("КОНВ", 4159, 15, 38, 36, 10), win::dlg::Edit(4164, 252, 34, 58, 14)};
    win::RegisterDialog(page);
    // The same template is changed and registered again: the second page keeps the style of the
    // first and replaces the id, caption, size and items.
    page.id = kPage2;
    page.caption = "Режимы работы HSS";
    page.cx = 302;
    page.cy = 177;
    page.items = {win::dlg::Label("Rindo:", 4168, 17, 15, 70, 8), win::dlg::Combo(4174, 93, 15, 51, 113)};
    win::RegisterDialog(page);
}

// Gives each test a loaded and shown frame. The frame is made with new and not deleted here, after
// the MFC rule that a frame object goes with its window.
class FrameTest : public DisplayTest {
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        // Has to come before LoadFrame, because OnCreate, which runs inside it, already loads the
        // toolbar by its id.
        RegisterFrameResources();
        frame_ = new TestFrame;
        ASSERT_TRUE(frame_->LoadFrame(kFrame));
        app_.m_pMainWnd = frame_;
        frame_->ShowWindow(SW_SHOW);
        main_ = WidgetOf<QMainWindow>(frame_->m_hWnd);
        ASSERT_NE(main_, nullptr);
        D().Flush();
    }
    void TearDown() override
    {
        // The member app_ outlives this call, so its pointer to the frame is dropped before the
        // base fixture cleans up.
        app_.m_pMainWnd = nullptr;
        DisplayTest::TearDown();
    }

    // Compares the whole title, mnemonic mark included, and gives nullptr when no title matches.
    QMenu* Menu(const char* utf8Title)
    {
        for (QAction* a : main_->menuBar()->actions())
            if (a->text() == QString::fromUtf8(utf8Title)) return a->menu();
        return nullptr;
    }
    // Compares only the beginning, so a caller can leave out the shortcut or the rest of a name:
    // "&Открыть" finds "&Открыть\tCtrl+O". The first match wins.
    static QAction* Action(QWidget* owner, const char* utf8Prefix)
    {
        for (QAction* a : owner->actions())
            if (a->text().startsWith(QString::fromUtf8(utf8Prefix))) return a;
        return nullptr;
    }
    // The buttons carry their command id as the action's data. An action without data reads as 0,
    // so this is no way to look up a command 0.
    static QAction* ToolAction(QToolBar* bar, UINT id)
    {
        for (QAction* a : bar->actions())
            if (a->data().toUInt() == id) return a;
        return nullptr;
    }
    // Does by hand what the MFC message loop does when idle, so a test decides when the toolbar is
    // brought up to date. The first TRUE asks for commands without a handler to be disabled.
    void Idle() { frame_->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE); }

    CWinApp app_;
    TestFrame* frame_ = nullptr;
    QMainWindow* main_ = nullptr;
};

TEST_F(FrameTest, TheMenuBarIsTheFramesMenu)
{
    QStringList titles;
    for (QAction* a : main_->menuBar()->actions()) titles << a->text();
    EXPECT_EQ(titles, (QStringList{QString::fromUtf8(u8"&Файл"), QString::fromUtf8(u8"&Справка")}));
    QMenu* file = Menu(u8"&Файл");
    ASSERT_NE(file, nullptr);
    ASSERT_NE(Action(file, u8"&Открыть"), nullptr);
    EXPECT_EQ(Action(file, u8"&Открыть")->text(), QString::fromUtf8(u8"&Открыть\tCtrl+O"));
}

TEST_F(FrameTest, OpeningAMenuAsksTheUpdateHandlers)
{
    QMenu* help = Menu(u8"&Справка");
    ASSERT_NE(help, nullptr);
    // Emitting the signal runs what hangs on the opening of the menu without a popup appearing on
    // the screen.
    Q_EMIT help->aboutToShow();
    ASSERT_NE(Action(help, u8"&О программе"), nullptr);
    EXPECT_FALSE(Action(help, u8"&О программе")->isEnabled());
    frame_->aboutEnabled = true;
    // The new flag has to be asked for again; the item keeps its old state until the menu is next
    // about to show.
    Q_EMIT help->aboutToShow();
    EXPECT_TRUE(Action(help, u8"&О программе")->isEnabled());
}

TEST_F(FrameTest, ChoosingAMenuItemSendsItsCommand)
{
    QMenu* file = Menu(u8"&Файл");
    ASSERT_NE(file, nullptr);
    // Calling trigger() on a disabled action does nothing, so the items are brought up to date
    // first, as they are for a user who opens the menu.
    Q_EMIT file->aboutToShow();
    Action(file, u8"&Открыть")->trigger();
    EXPECT_EQ(frame_->opened, 1);
}

TEST_F(FrameTest, ToolbarButtonsFollowTheUpdateHandlers)
{
    QList<QToolBar*> bars = main_->findChildren<QToolBar*>();
    // The search goes through all descendants, so this also says that the frame makes no second
    // toolbar.
    ASSERT_EQ(bars.size(), 1);
    EXPECT_EQ(main_->toolBarArea(bars.front()), Qt::TopToolBarArea);
    QAction* about = ToolAction(bars.front(), kAbout);
    QAction* open = ToolAction(bars.front(), kOpen);
    ASSERT_NE(about, nullptr);
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(about->toolTip(), QString::fromUtf8(u8"О программе"));
    Idle();
    EXPECT_FALSE(about->isEnabled());
    // Open has no update handler; its entry in the message map is enough to keep it enabled.
    EXPECT_TRUE(open->isEnabled());
    frame_->aboutEnabled = true;
    Idle();
    EXPECT_TRUE(about->isEnabled());
    open->trigger();
    EXPECT_EQ(frame_->opened, 1);
}

TEST_F(FrameTest, TheStatusBarShowsItsPanes)
{
    QStatusBar* status = main_->statusBar();
    ASSERT_NE(status, nullptr);
    frame_->SetMessageText("Готово");
    bool found = false;
    // The panes are looked up as labels by their text, so the test does not depend on which of
    // them holds the message.
    for (QLabel* label : status->findChildren<QLabel*>())
        if (label->text() == QString::fromUtf8(u8"Готово")) found = true;
    EXPECT_TRUE(found);
}

TEST_F(FrameTest, AcceleratorsReachTheFrame)
{
    // The text is the control character that Ctrl+O types: O is the 15th letter, hence 0x0f. Sent
    // straight to the window, the key passes by Qt's shortcut map, so the count comes from the
    // frame's own accelerators.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_O, Qt::ControlModifier, QStringLiteral("\x0f"));
    QApplication::sendEvent(main_, &press);
    EXPECT_EQ(frame_->opened, 1);
}

// F10, and Alt pressed and let go alone, put the menu bar in its keyboard
// mode: the first title highlighted, no menu open; Right goes to the next
// title, Down opens its menu (asking the update handlers first); Escape
// closes the menu and Escape again leaves the menu bar.
TEST_F(FrameTest, F10AndAltAlonePutTheMenuBarInItsKeyboardMode)
{
    QMenuBar* bar = main_->menuBar();
    ASSERT_NE(bar, nullptr);
    const QList<QAction*> titles = bar->actions();
    ASSERT_EQ(titles.size(), 2);
    const auto key = [](QObject* to, QEvent::Type type, int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QKeyEvent e(type, k, mods);
        QApplication::sendEvent(to, &e);
    };
    // Two ways into the same mode. Alt counts only when it is let go with nothing pressed in
    // between, so its entry sends the release too, without the modifier since the key is then up.
    const std::function<void()> entries[] = {
        [&] { key(main_, QEvent::KeyPress, Qt::Key_F10); },
        [&] {
            key(main_, QEvent::ShortcutOverride, Qt::Key_Alt, Qt::AltModifier);
            key(main_, QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
            key(main_, QEvent::KeyRelease, Qt::Key_Alt);
        },
    };
    for (const auto& enter : entries) {
        // In the second round this also checks that the first one left the menu bar completely.
        EXPECT_EQ(bar->activeAction(), nullptr);
        enter();
        EXPECT_EQ(bar->activeAction(), titles[0]);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        key(bar, QEvent::KeyPress, Qt::Key_Right);
        EXPECT_EQ(bar->activeAction(), titles[1]);
        // Set before Down, since the update handlers are asked while the menu opens.
        frame_->aboutEnabled = true;
        key(bar, QEvent::KeyPress, Qt::Key_Down);
        QMenu* help = titles[1]->menu();
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(help->isVisible());
        ASSERT_NE(Action(help, u8"&О программе"), nullptr);
        EXPECT_TRUE(Action(help, u8"&О программе")->isEnabled());
        frame_->aboutEnabled = false;
        // Each Escape goes to whatever has the keyboard at that point: first the open menu, then
        // the bar.
        key(help, QEvent::KeyPress, Qt::Key_Escape);
        EXPECT_FALSE(help->isVisible());
        key(bar, QEvent::KeyPress, Qt::Key_Escape);
        EXPECT_EQ(bar->activeAction(), nullptr);
    }
}

TEST_F(FrameTest, AnMdiChildHoldsAPropertySheetWithTabs)
{
    auto* child = new CMDIChildWnd;
    // The empty rectangle gives no size, so the width checked below has to come from the sheet.
    ASSERT_TRUE(child->Create(nullptr, "Свойства модели", WS_CHILD | WS_OVERLAPPEDWINDOW, RECT{}, frame_));
    CPropertyPage basic(kPage1), modes(kPage2);
    CPropertySheet sheet("Свойства модели");
    sheet.AddPage(&basic);
    sheet.AddPage(&modes);
    ASSERT_TRUE(sheet.Create(child, WS_CHILD | WS_VISIBLE));
    child->ShowWindow(SW_SHOW);
    D().Flush();

    QMdiArea* area = main_->findChild<QMdiArea*>();
    ASSERT_NE(area, nullptr);
    ASSERT_EQ(area->subWindowList().size(), 1);
    QMdiSubWindow* sub = area->subWindowList().front();
    EXPECT_TRUE(sub->isVisible());
    EXPECT_EQ(sub->windowTitle(), QString::fromUtf8(u8"Свойства модели"));
    // The window is large enough for the sheet drawn by dialog units.
    const QRect sheetRect = D().PixelRect(sheet.m_hWnd);
    // A sheet wider than the area cannot be shown whole, so the smaller bound counts: with a right
    // edge of 600 and an area 500 wide, 480 is enough.
    EXPECT_GE(sub->widget()->width(), std::min(sheetRect.right(), area->viewport()->width() - 20));

    QTabBar* tabs = sub->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(1), QString::fromUtf8(u8"Режимы работы HSS"));
    tabs->setCurrentIndex(1); // as a click on the tab does
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    // Both pages keep their windows; changing the tab shows one and hides the other.
    EXPECT_TRUE(D().WidgetFor(modes.m_hWnd)->isVisible());
    EXPECT_FALSE(D().WidgetFor(basic.m_hWnd)->isVisible());

    const QImage shot = D().Grab(frame_->m_hWnd, true);
    // A window left blank would have very few colours; more than eight means that its contents
    // were drawn.
    EXPECT_GT(ColourCount(shot), 8);
    if (const char* dir = std::getenv("TAVIK_SCREENSHOT_DIR"))
        shot.save(QString::fromLocal8Bit(dir) + QStringLiteral("/frame.png"));
    // The window is destroyed while the sheet and the pages, which are locals, still exist.
    child->MDIDestroy();
}

// Twenty-five windows opened one after another, each as large as its
// sheet: each opens inside the area, whole; the Window menu's cascade of
// them keeps them inside, its runs spread so that no run lies on the one
// before.
TEST_F(FrameTest, ALongCascadeStaysInsideTheWindowArea)
{
    QMdiArea* area = main_->findChild<QMdiArea*>();
    ASSERT_NE(area, nullptr);
    // Declared before the sheets and so destroyed after them, because each sheet is given a plain
    // pointer to its page.
    std::vector<std::unique_ptr<CPropertyPage>> pages;
    std::vector<std::unique_ptr<CPropertySheet>> sheets;
    std::vector<CMDIChildWnd*> children;
    const auto inside = [&](QMdiSubWindow* sub) {
        // The geometry of a subwindow is relative to the viewport, so the two rectangles can be
        // compared directly.
        const QRect room = area->viewport()->rect();
        return room.contains(sub->geometry());
    };
    for (int i = 0; i < 25; ++i) {
        SCOPED_TRACE(i);
        auto* child = new CMDIChildWnd;
        const std::string title = "Окно " + std::to_string(i + 1);
        ASSERT_TRUE(child->Create(nullptr, title.c_str(), WS_CHILD | WS_OVERLAPPEDWINDOW, RECT{}, frame_));
        pages.push_back(std::make_unique<CPropertyPage>(kPage2));
        sheets.push_back(std::make_unique<CPropertySheet>(title.c_str()));
        sheets.back()->AddPage(pages.back().get());
        ASSERT_TRUE(sheets.back()->Create(child, WS_CHILD | WS_VISIBLE));
        child->ShowWindow(SW_SHOW);
        frame_->MDIActivate(child);
        D().Flush();
        QCoreApplication::processEvents();
        children.push_back(child);
        ASSERT_EQ(area->subWindowList().size(), i + 1);
        // The list is in order of creation by default, so the last one is the window just opened.
        QMdiSubWindow* sub = area->subWindowList().back();
        EXPECT_TRUE(inside(sub)) << sub->geometry().x() << "," << sub->geometry().y() << " " << sub->width() << "x"
                                 << sub->height() << " in " << area->viewport()->width() << "x"
                                 << area->viewport()->height();
    }
    // Taken now because the cascade moves the windows; it is saved further down with the second
    // picture.
    const QImage opened = D().Grab(frame_->m_hWnd, true);
    frame_->MDICascade();
    D().Flush();
    QCoreApplication::processEvents();
    // Windows with the same top stand at the same step of different runs, so the distance between
    // their lefts is the distance between the runs.
    std::map<int, std::vector<int>> leftsAt; // top: the lefts of the windows there
    for (QMdiSubWindow* sub : area->subWindowList()) {
        EXPECT_TRUE(inside(sub)) << sub->windowTitle().toStdString();
        leftsAt[sub->geometry().top()].push_back(sub->geometry().left());
    }
    // A single top would mean that the windows were never stepped down at all.
    EXPECT_GT(leftsAt.size(), 1u);
    for (auto& [top, lefts] : leftsAt) {
        // Sorted so that neighbours can be compared: lefts of 130, 0 and 60 become 0, 60, 130,
        // with gaps of 60 and 70, and both pass.
        std::sort(lefts.begin(), lefts.end());
        for (std::size_t i = 1; i < lefts.size(); ++i) EXPECT_GE(lefts[i] - lefts[i - 1], 52) << "at " << top;
    }
    const QImage cascaded = D().Grab(frame_->m_hWnd, true);
    if (const char* dir = std::getenv("TAVIK_SCREENSHOT_DIR")) {
        opened.save(QString::fromLocal8Bit(dir) + QStringLiteral("/frame_25_opened.png"));
        cascaded.save(QString::fromLocal8Bit(dir) + QStringLiteral("/frame_25_cascaded.png"));
    }
    for (CMDIChildWnd* child : children) child->MDIDestroy();
}

// Two document windows, each with a page that holds an edit.
class DocumentWindowsTest : public FrameTest {
protected:
    struct Document {
        CMDIChildWnd* child = nullptr; // gone with its window
        // Kept beside the pointer because it can still be given to IsWindow after the child object
        // is gone.
        HWND hwnd = nullptr;
        // Stands before the sheet so that it is destroyed after it; the sheet is given a plain
        // pointer to it.
        std::unique_ptr<CPropertyPage> page;
        std::unique_ptr<CPropertySheet> sheet;
    };
    void SetUp() override
    {
        FrameTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, and the frame might
        // then not be there to use.
        if (HasFatalFailure()) return;
        for (Document& d : docs_) {
            d.child = new CMDIChildWnd;
            ASSERT_TRUE(d.child->Create(nullptr, &d == &docs_[0] ? "Первый" : "Второй", WS_CHILD | WS_OVERLAPPEDWINDOW, RECT{},
                                        frame_));
            d.page = std::make_unique<CPropertyPage>(kPage1);
            d.sheet = std::make_unique<CPropertySheet>("Свойства");
            d.sheet->AddPage(d.page.get());
            ASSERT_TRUE(d.sheet->Create(d.child, WS_CHILD | WS_VISIBLE));
            d.hwnd = d.child->m_hWnd;
            d.child->ShowWindow(SW_SHOW);
            // Each window is activated as it is made, so every test here starts with the second
            // one, docs_[1], active.
            frame_->MDIActivate(d.child);
            D().Flush();
            QCoreApplication::processEvents();
        }
        area_ = main_->findChild<QMdiArea*>();
        ASSERT_NE(area_, nullptr);
        ASSERT_EQ(area_->subWindowList().size(), 2);
    }
    void TearDown() override
    {
        // A test may have closed one of the windows already. The rest go here, before the pages
        // and sheets that the fixture owns.
        for (Document& d : docs_)
            if (::IsWindow(d.hwnd)) ::DestroyWindow(d.hwnd);
        FrameTest::TearDown();
    }
    // The handle belongs to the widget inside; the subwindow with the title bar is its parent.
    QMdiSubWindow* Sub(int i) { return qobject_cast<QMdiSubWindow*>(D().WidgetFor(docs_[i].hwnd)->parentWidget()); }
    QLineEdit* Edit(int i) { return qobject_cast<QLineEdit*>(D().WidgetFor(::GetDlgItem(docs_[i].page->m_hWnd, 4164))); }
    HWND ActiveChild() { return frame_->MDIGetActive() ? frame_->MDIGetActive()->m_hWnd : nullptr; }

    Document docs_[2];
    QMdiArea* area_ = nullptr;
};

// The key of a command of the frame is the frame's wherever the focus is in
// its window: a shortcut of Qt's (the document window's Close on Ctrl+W) does
// not take it. The document windows' Close keeps Ctrl+F4.
TEST_F(DocumentWindowsTest, TheFramesKeysWinOverQtsShortcuts)
{
    for (int i = 0; i < 2; ++i)
        for (QAction* action : Sub(i)->actions()) {
            EXPECT_FALSE(action->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_W))) << action->text().toStdString();
        }
    // Where Qt sends a key: the focused widget (the widget itself while
    // its window is not the active one).
    const auto target = [](QWidget* widget) {
        QWidget* focus = QApplication::focusWidget();
        return focus && (focus == widget || widget->isAncestorOf(focus)) ? focus : widget;
    };
    // Pumps the messages after the key, so that what it set off has been dealt with before the
    // caller looks.
    const auto press = [&](QWidget* widget, Qt::Key key) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::ControlModifier);
        QApplication::sendEvent(target(widget), &down);
        win::PumpMessages();
    };
    struct Place {
        const char* name;
        // A function and not a pointer, so the widget is looked up when its turn comes.
        std::function<QWidget*()> widget;
    };
    const Place places[] = {
        {"an edit of the active window", [&]() -> QWidget* { return Edit(1); }},
        {"the active window itself", [&]() -> QWidget* { return Sub(1); }},
        {"the window area", [&]() -> QWidget* { return area_; }},
    };
    // The expected total over all places: 1 after the edit, 2 after the window and 3 after the
    // area, so a key lost or handled twice fails at its own place.
    int written = 0;
    for (const Place& place : places) {
        SCOPED_TRACE(place.name);
        QWidget* widget = place.widget();
        ASSERT_NE(widget, nullptr);
        widget->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        // Qt asks the focused widget first whether the key is its own.
        QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_W, Qt::ControlModifier, QStringLiteral("\x17"));
        // A new event starts out accepted. Ignored first, it is accepted afterwards only if a
        // receiver took the key.
        override.ignore();
        QApplication::sendEvent(target(widget), &override);
        EXPECT_TRUE(override.isAccepted());
        // So Qt gives it to the widget as a key press: it writes, and no window closes.
        press(widget, Qt::Key_W);
        EXPECT_EQ(frame_->written, ++written);
        // Ctrl+W taken as Close would leave one window here.
        EXPECT_EQ(frame_->GetMDIChildren().size(), 2u);
    }
    // A key no table holds is left to Qt.
    QKeyEvent other(QEvent::ShortcutOverride, Qt::Key_K, Qt::ControlModifier | Qt::AltModifier);
    other.ignore();
    QApplication::sendEvent(Edit(1), &other);
    EXPECT_FALSE(other.isAccepted());

    // Ctrl+F4 closes the active window, the first one stays.
    QKeyEvent close(QEvent::ShortcutOverride, Qt::Key_F4, Qt::ControlModifier);
    close.ignore();
    QApplication::sendEvent(Edit(1), &close);
    EXPECT_TRUE(close.isAccepted());
    // The edit goes with its window, so from here on the second document is asked about by its
    // handle alone.
    press(Edit(1), Qt::Key_F4);
    D().Flush();
    EXPECT_FALSE(::IsWindow(docs_[1].hwnd));
    EXPECT_TRUE(::IsWindow(docs_[0].hwnd));
}

// Qt activating the other document window of its own accord (as when its
// window comes back after a message box), or its focus moving into it, does
// not change the model's active window: the model's is shown again. A press
// of the mouse inside the other window chooses it.
TEST_F(DocumentWindowsTest, OnlyTheUsersPressActivatesAnotherDocumentWindow)
{
    const HWND second = docs_[1].hwnd;
    // The starting point of the whole test: without it the checks that nothing changed would say
    // nothing.
    ASSERT_EQ(ActiveChild(), second);
    // No press has been reported, so this stands for Qt acting by itself. The model keeps its
    // window at once, and the Flush below puts Qt's choice back in line.
    area_->setActiveSubWindow(Sub(0));
    EXPECT_EQ(ActiveChild(), second);
    Edit(0)->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(ActiveChild(), second);
    EXPECT_NE(::GetFocus(), ::GetDlgItem(docs_[0].page->m_hWnd, 4164));
    D().Flush();
    EXPECT_EQ(area_->activeSubWindow(), Sub(1));

    // The user presses inside the first window: it becomes the active one.
    D().UserPointer(true, Sub(0)->mapToGlobal(Sub(0)->rect().center()));
    // The same call as before, but made between the report of the press and that of the release,
    // which is what makes it the user's choice.
    area_->setActiveSubWindow(Sub(0));
    D().UserPointer(false, Sub(0)->mapToGlobal(Sub(0)->rect().center()));
    win::PumpMessages();
    EXPECT_EQ(ActiveChild(), docs_[0].hwnd);
    D().Flush();
    EXPECT_EQ(area_->activeSubWindow(), Sub(0));
}

TEST_F(FrameTest, AModalSheetEndsWithTheButtonTheUserPresses)
{
    CPropertyPage basic(kPage1), modes(kPage2);
    CPropertySheet sheet("Свойства модели", frame_);
    sheet.AddPage(&basic);
    sheet.AddPage(&modes);
    bool sawDialog = false;
    // DoModal does not return until the sheet is closed, so the user's part is queued beforehand
    // and runs inside its event loop.
    QTimer::singleShot(0, [&] {
        QWidget* window = QApplication::activeModalWidget();
        // Noted here and checked after DoModal, so a sheet that ended without ever being the modal
        // window is told apart from one closed by its button.
        sawDialog = window && window->windowTitle() == QString::fromUtf8(u8"Свойства модели");
        if (!window) return;
        // The second tab first, then OK.
        if (auto* tabs = window->findChild<QTabBar*>()) tabs->setCurrentIndex(1);
        // The button is found by its text and clicked while the second tab is in front, so OK has
        // to work from a page other than the first.
        for (QPushButton* b : window->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("OK")) b->click();
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_TRUE(sawDialog);
}

}} // namespace
} // namespace qtd::test
