// The application shell as the screen shows it: the main frame with a new
// codeplug open (its tree and the radio information), and the
// radio-information window. Both pictures are saved under the build
// folder's "screenshots" (or TAVIK_SCREENSHOT_DIR) for people to look at.
#include "app_window_fixture.h"

#include "app/about.h"
#include "app/app_ids.h"
#include "app/dr_mainfrm.h"
#include "app/main_frame.h"
#include "app/tavik_app.h"
#include "document/doc_versions.h"
#include "document/tavik_doc.h"
#include "document/tavik_view.h"
#include "identity/mdf_db.h"
#include "identity/mdf_windows.h"
#include "identity/radinfo_windows.h"
#include "platform/win/codepage.h"
#include "radiocfg/radcfg_windows.h"
#include "platform/ui/ui_frames.h"
#include "platform/ui/ui_mainfrm.h"
#include "platform/ui/ui_psheet.h"
#include "platform/win/registry.h"

#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTreeWidget>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <stdlib.h>
#include <unistd.h>
#include <memory>

namespace qtd::test {
namespace { namespace TAVIK_TEST_FILE {

// Drives the running application through its menu commands and child windows, checks the Qt
// widgets behind them and saves pictures of the result. A typical test sends a command, finds the
// child window by id, narrows its active view to the expected class and reads the widgets that the
// display object returns for the window handles. Pages are activated and the display flushed
// before a picture is taken, so the picture shows the new page. BeforeStart writes registry values
// that the tests here share, while the codeplug, property sheets and device links are made inside
// the test that needs them.
class ShellScreenshotTest : public AppWindowTest {
protected:
    // One option-board programmer registered: the external-application bar shows.
    void BeforeStart() override
    {
        // Both values go under one key and form one entry, a name and the program to run. /bin/sh
        // is used because POSIX systems normally have it, so no extra program has to be installed.
        const std::string key = "HKLM\\SOFTWARE\\Orvanta\\Telvyn\\ExternalApps\\Programmer";
        ASSERT_TRUE(win::registry::SetString(key, "ExternalAppName", "sh"));
        ASSERT_TRUE(win::registry::SetString(key, "ExternalAppPath", "/bin/sh"));
    }
    // Opens the radio information from the Function menu.
    void OpenRadioInformation() { Command(ID_FUNC_RADINFO); }
};

TEST_F(ShellScreenshotTest, TheMainFrameWithACodeplugOpen)
{
    // qobject_cast gives null both for a missing widget and for one that is not a QMainWindow, so
    // the assertion below covers both cases.
    auto* main = qobject_cast<QMainWindow*>(display_->WindowWidgetFor(frame_->m_hWnd));
    ASSERT_NE(main, nullptr);
    // The codeplug windows' menu, with the Function menu holding what is built.
    QStringList menus;
    // Stays null when no menu has the title, or when that entry has no drop-down. The assertion
    // after the loop stops the test before it is dereferenced.
    QMenu* function = nullptr;
    for (QAction* action : main->menuBar()->actions()) {
        // Qt marks the mnemonic letter with an ampersand, so "&Файл" is compared as "Файл". text()
        // returns a copy, and the action itself keeps its mnemonic.
        menus << action->text().remove(QLatin1Char('&'));
        if (action->text().remove(QLatin1Char('&')) == Utf8(u8"Функция")) function = action->menu();
    }
    // Compares the whole list, so an extra menu or a changed order fails as well as a missing one.
    EXPECT_EQ(menus, (QStringList{Utf8(u8"Файл"), Utf8(u8"Вид"), Utf8(u8"Функция"), Utf8(u8"Окно"), Utf8(u8"Справка")}));
    ASSERT_NE(function, nullptr);
    ASSERT_FALSE(function->actions().isEmpty());
    // Only the start is compared, which leaves room for a shortcut after the name.
    EXPECT_TRUE(function->actions().front()->text().remove(QLatin1Char('&')).startsWith(Utf8(u8"Информация о радиостанции")));

    // The tree shows the radio information.
    CUiMChWnd* tree = Child(32840);
    ASSERT_NE(tree, nullptr);
    auto* treeWidget = display_->WidgetFor(tree->m_hWnd)->findChild<QTreeWidget*>();
    ASSERT_NE(treeWidget, nullptr);
    // topLevelItem(0) returns null for an empty tree, so the count has to be asserted before the
    // text is read.
    ASSERT_GE(treeWidget->topLevelItemCount(), 1);
    EXPECT_EQ(treeWidget->topLevelItem(0)->text(0), Utf8(u8"Информация о радиостанции"));

    const QImage image = display_->Grab(frame_->m_hWnd, true);
    ASSERT_FALSE(image.isNull());
    EXPECT_GE(image.width(), 640);
    // A blank picture has a single colour, so the threshold shows that something was really drawn.
    EXPECT_GT(ColourCount(image), 16);
    Save(image, QStringLiteral("shell_main_frame.png"));
}

TEST_F(ShellScreenshotTest, TheRadioInformationWindow)
{
    OpenRadioInformation();
    // The command id also identifies the child window it opens, so the same constant is used for
    // sending and for finding.
    CUiMChWnd* child = Child(ID_FUNC_RADINFO);
    ASSERT_NE(child, nullptr);
    // DYNAMIC_DOWNCAST gives null when the active view is of another class, so this also checks
    // that the window opened in its record view.
    auto* view = DYNAMIC_DOWNCAST(CRadInfoNRecView, child->GetActiveView());
    ASSERT_NE(view, nullptr);
    QTabBar* tabs = TabRow(view->GetSheet());
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0).remove(QLatin1Char('&')), Utf8(u8"Общ."));
    EXPECT_EQ(tabs->tabText(1).remove(QLatin1Char('&')), Utf8(u8"Учетная информация"));
    EXPECT_EQ(tabs->tabText(2).remove(QLatin1Char('&')), Utf8(u8"Диапазон частот"));
    // The first page: what a new codeplug holds, in read-only edits.
    QWidget* page = display_->WidgetFor(view->GetSheet()->GetPage(0)->m_hWnd);
    ASSERT_NE(page, nullptr);
    QStringList shown;
    // The search goes through the nested widgets too. The checks below use contains, so the order
    // in which the edits are found does not matter.
    for (QLineEdit* edit : page->findChildren<QLineEdit*>()) {
        shown << edit->text();
        EXPECT_TRUE(edit->isReadOnly());
    }
    EXPECT_TRUE(shown.contains(Utf8(u8"Неизвестно")));
    EXPECT_TRUE(shown.contains(QStringLiteral("A00AAA1AA1AA0000")));
    ExpectLabelsWhole(page);

    const QImage image = display_->Grab(child->m_hWnd);
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(ColourCount(image), 8);
    Save(image, QStringLiteral("shell_radio_information.png"));

    // The tracking page as well, for the record.
    view->GetSheet()->SetActivePage(1);
    // The page is activated and the display flushed before its handle is used, since an MFC
    // property page normally gets its window only when first shown.
    display_->Flush();
    ExpectLabelsWhole(display_->WidgetFor(view->GetSheet()->GetPage(1)->m_hWnd));
    Save(display_->Grab(child->m_hWnd), QStringLiteral("shell_radio_information_tracking.png"));
}

TEST_F(ShellScreenshotTest, TheModelPropertiesWindow)
{
    ::SendMessage(frame_->m_hWnd, WM_COMMAND, MAKEWPARAM(ID_FUNC_MDF, 0), 0);
    // SendMessage returns after the command is handled, but messages posted meanwhile still wait
    // in the queue. They are run here before the child window is looked up.
    win::PumpMessages();
    display_->Flush();
    CUiMChWnd* child = Child(ID_FUNC_MDF);
    ASSERT_NE(child, nullptr);
    auto* view = DYNAMIC_DOWNCAST(CMdfNRecView, child->GetActiveView());
    ASSERT_NE(view, nullptr);
    for (int i = 0; i < view->GetSheet()->GetPageCount(); ++i) {
        view->GetSheet()->SetActivePage(i);
        display_->Flush();
        ExpectLabelsWhole(display_->WidgetFor(view->GetSheet()->GetPage(i)->m_hWnd));
        // Pages count from 0 and picture names from 1, so page 0 is saved as
        // shell_model_properties_1.png.
        Save(display_->Grab(child->m_hWnd), QStringLiteral("shell_model_properties_%1.png").arg(i + 1));
    }
}

TEST_F(ShellScreenshotTest, TheRadioConfigurationWindow)
{
    // A mobile Main codeplug with edit mode, made as the document tests make
    // theirs and opened through the application: all eighteen pages.
    QTemporaryDir folder;
    // The folder and the codeplug in it are removed when this object goes out of scope, so it has
    // to outlive both the saving and the opening below.
    ASSERT_TRUE(folder.isValid());
    const std::string path = win::Utf8ToCp1251(folder.filePath(QStringLiteral("mobile.cpg")).toStdString());
    {
        // The inner block ends the life of this document before the application opens the same
        // file.
        CTavikDoc made;
        // An MFC document with this flag set deletes itself when it is closed, which must not
        // happen to an object on the stack.
        made.m_bAutoDelete = FALSE;
        ModelCaps& caps = made.GetModelCaps();
        // The capabilities and the model id are set before OnNewDocument, so they are in place
        // while the new codeplug is built.
        caps.portable = 0;
        caps.ergoType = 3;
        caps.displayType = 2;
        caps.editModeCapable = 1;
        made.SetCurUUID(GetRadioModels()[1].guid);
        ASSERT_TRUE(made.OnNewDocument());
        made.MakeContextCurrent();
        // Its own database got its set-up, although another codeplug is open
        // (the main frame's notices while it was built did not switch to it).
        EXPECT_TRUE(made.GetDatabase().Get_Part(7600).Get_Object(7602).Valid());
        const Am_Object mdf = made.GetDatabase().Get_Part(MDF_PART);
        // The list indexes written here are one above the capability values set earlier: portable
        // 0 goes with index 1, ergoType 3 with index 4 and displayType 2 with index 3. Change both
        // places together. These writes must also come before OnSaveDocument, or the file would
        // not hold them.
        mdf.Get_Object(MDF_RADIO_FORM).Set(SLOT_LIST_INDEX, 1);
        mdf.Get_Object(MDF_ERGOTYPE).Set(SLOT_LIST_INDEX, 4);
        mdf.Get_Object(MDF_DISPLAY).Set(SLOT_LIST_INDEX, 3);
        mdf.Get_Object(MDF_EDIT_MODE).Set(SLOT_VALUE, true);
        ASSERT_TRUE(made.OnSaveDocument(path.c_str()));
    }
    ASSERT_NE(app_->OpenDocumentFile(path.c_str()), nullptr);
    win::PumpMessages();
    ::SendMessage(frame_->m_hWnd, WM_COMMAND, MAKEWPARAM(ID_FUNC_RADCFG, 0), 0);
    win::PumpMessages();
    display_->Flush();
    CUiMChWnd* child = Child(ID_FUNC_RADCFG);
    ASSERT_NE(child, nullptr);
    auto* view = DYNAMIC_DOWNCAST(CRadCfgNRecView, child->GetActiveView());
    ASSERT_NE(view, nullptr);
    // Asserted before the tabs are read, because index 17 below is the last of the eighteen.
    ASSERT_EQ(view->GetSheet()->GetPageCount(), 18);
    auto* tabs = display_->WidgetFor(view->GetSheet()->m_hWnd)->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->tabText(0).remove(QLatin1Char('&')), Utf8(u8"Базов."));
    EXPECT_EQ(tabs->tabText(17).remove(QLatin1Char('&')), Utf8(u8"Редакт."));
    for (int i = 0; i < view->GetSheet()->GetPageCount(); ++i) {
        view->GetSheet()->SetActivePage(i);
        win::PumpMessages();
        display_->Flush();
        ExpectLabelsWhole(display_->WidgetFor(view->GetSheet()->GetPage(i)->m_hWnd));
        const QImage image = display_->Grab(child->m_hWnd);
        ASSERT_FALSE(image.isNull());
        Save(image, QStringLiteral("shell_radio_configuration_%1.png").arg(i + 1));
    }
}

TEST_F(ShellScreenshotTest, ThePreferencesAndTheAboutBox)
{
    // Shown modeless here, so that they can be drawn.
    CUiPSheet options("Опции", frame_);
    // This page is on the heap and is released by DeletePages after the window is destroyed. The
    // About pages below are locals, so DeletePages is not called for them.
    options.AddPage(new CPreferencesDlg);
    ASSERT_TRUE(options.Create(frame_));
    display_->Flush();
    HWND page = options.GetPage(0)->m_hWnd;
    ExpectLabelsWhole(display_->WidgetFor(page));
    Save(display_->Grab(options.m_hWnd, true), QStringLiteral("shell_preferences.png"));
    options.DestroyWindow();
    options.DeletePages();

    CAboutPSheet about(frame_);
    CAboutBasicPage basic;
    CAboutInfoPage info;
    about.AddPage(&basic);
    about.AddPage(&info);
    ASSERT_TRUE(about.Create(frame_));
    display_->Flush();
    ExpectLabelsWhole(display_->WidgetFor(basic.m_hWnd));
    Save(display_->Grab(about.m_hWnd, true), QStringLiteral("shell_about.png"));
    // The window is destroyed while both page objects still exist. Being declared after the sheet,
    // they are destructed before it.
    about.DestroyWindow();
}

TEST_F(ShellScreenshotTest, ThePortPageListsTheSerialDevices)
{
    // Two devices: a USB adapter under its stable name and as itself.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    const std::filesystem::path dev = std::filesystem::temp_directory_path() / ("tavik-port-page-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dev / "serial" / "by-id");
    // Both links lead to the same terminal, which is what lets the page pair the stable name with
    // ttyUSB0.
    std::filesystem::create_symlink(::ptsname(master), dev / "serial" / "by-id" / "usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0");
    std::filesystem::create_symlink(::ptsname(master), dev / "ttyUSB0");
    // The second folder is never created, so the two links are the only devices to list.
    dev::SetPortListFolders(dev, dev / "none");
    // Set before the page is created, because the page is expected to open with this port chosen.
    CudcDrMainFrm::SetPortName((dev / "ttyUSB0").c_str());

    CUiPSheet options("Опции", frame_);
    options.AddPage(new CDevicePortPage);
    ASSERT_TRUE(options.Create(frame_));
    display_->Flush();
    HWND page = options.GetPage(0)->m_hWnd;
    ExpectLabelsWhole(display_->WidgetFor(page));
    auto* combo = qobject_cast<QComboBox*>(display_->WidgetFor(::GetDlgItem(page, static_cast<int>(IDC_DEVICE_PORT))));
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(combo->isEditable());
    ASSERT_EQ(combo->count(), 2);
    // Each says what it is: the stable name which tty, the tty its stable name.
    EXPECT_TRUE(combo->itemText(0).contains(QStringLiteral("serial/by-id/usb-FTDI")));
    EXPECT_TRUE(combo->itemText(0).endsWith(QStringLiteral("(ttyUSB0)"))) << combo->itemText(0).toStdString();
    EXPECT_TRUE(combo->itemText(1).startsWith(QString::fromStdString((dev / "ttyUSB0").string()) + QStringLiteral(" (")));
    EXPECT_TRUE(combo->itemText(1).endsWith(QStringLiteral("(usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0)")))
        << combo->itemText(1).toStdString();
    // The edit field holds the bare path, without the note in parentheses that the list entry
    // carries.
    EXPECT_EQ(combo->currentText(), QString::fromStdString((dev / "ttyUSB0").string()));
    Save(display_->Grab(options.m_hWnd, true), QStringLiteral("shell_port_page.png"));
    options.DestroyWindow();
    options.DeletePages();

    // The folders are kept outside the fixture and would outlast this test, so they are cleared
    // before the directory they name is deleted.
    dev::SetPortListFolders({}, {});
    ::close(master);
    // remove_all deletes the links themselves and does not follow them to the device.
    std::filesystem::remove_all(dev);
}

TEST_F(ShellScreenshotTest, TiledWindowsShareTheWorkAreaOnTheScreen)
{
    OpenRadioInformation();
    auto* main = qobject_cast<QMainWindow*>(display_->WindowWidgetFor(frame_->m_hWnd));
    ASSERT_NE(main, nullptr);
    QMdiArea* area = main->findChild<QMdiArea*>();
    ASSERT_NE(area, nullptr);
    // One window maximized by the user takes its share like the other.
    ASSERT_FALSE(area->subWindowList().isEmpty());
    area->subWindowList().front()->showMaximized();
    // Lets Qt finish the maximizing first, so that the tile command really meets a maximized
    // window.
    QCoreApplication::processEvents();
    display_->UserMenuCommand(frame_->m_hWnd, ID_WINDOW_TILE_HORZ);
    display_->Flush();
    // Event handling goes on for 100 ms, so that layout changes which arrive late are done before
    // the geometry is read.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 100) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QList<QRect> shown;
    for (QMdiSubWindow* sub : area->subWindowList())
        if (sub->isVisible()) shown << sub->geometry();
    // The two are the codeplug's tree and the radio information opened above.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_FALSE(shown[0].intersects(shown[1]));
    const QRect room = area->viewport()->rect();
    // Sub-window geometry is relative to the viewport, so it compares directly with the viewport's
    // rectangle. In a room of 800 by 600, two strips 300 high at y 0 and y 300 do not overlap and
    // unite to the full 800 by 600.
    EXPECT_EQ(shown[0].united(shown[1]), room);
    Save(display_->Grab(frame_->m_hWnd, true), QStringLiteral("windows_tiled.png"));
}

}} // namespace
} // namespace qtd::test
