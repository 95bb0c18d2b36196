// The display's side of daily use: the progress dialog of a radio transfer
// (the windows keep drawing, "Отмена" stops it), printing through Qt Print
// Support into a PDF file, and the help window and help mode.
#include "qt_fixture.h"

#include "platform/dev/device_transfer.h"
#include "platform/dev/radio_sim.h"
#include "platform/qt/qt_help.h"
#include "platform/qt/qt_print.h"
#include "platform/qt/qt_progress.h"
#include "platform/qt/qt_services.h"
#include "platform/win/codepage.h"
#include "platform/win/msgbox.h"
#include "platform/win/resources.h"
#include "platform/win/services.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QPointer>
#include <QFile>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QToolTip>
#include <QWindow>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>

namespace qtd::test {
namespace { namespace TAVIK_TEST_FILE {

namespace fs = std::filesystem;

// Only the name is made: nothing is created on disk, so a test that writes to the path removes the
// file itself. The random number keeps two runs on one machine from sharing a file.
fs::path TempPath(const std::string& name)
{
    std::random_device rd;
    return fs::temp_directory_path() / ("tavik-qt-" + std::to_string(rd()) + "-" + name);
}

// A radio on a line paced at 9600 baud, small enough to be read in about a second.
class TransferDisplayTest : public DisplayTest {
protected:
    // The simulator must be running before a test asks it for its device path. If Start fails, the
    // ASSERT ends the set-up and the test's body is skipped, with the simulator's own error as the
    // message.
    void SetUp() override
    {
        DisplayTest::SetUp();
        dev::SimImageShape shape;
        shape.totalSize = 2048;
        sim_ = std::make_unique<dev::RadioSim>(dev::BuildSimImage(shape));
        sim_->SetBaud(9600);
        std::string error;
        ASSERT_TRUE(sim_->Start(&error)) << error;
        // The link has to run at the rate the simulator is paced at, so this value and the one
        // given to SetBaud change together.
        options_.baud = 9600;
        options_.replyTimeoutMs = 400;
    }
    // Undoes SetUp in reverse: the line is stopped while the display still exists, and the display
    // goes last.
    void TearDown() override
    {
        sim_->Stop();
        DisplayTest::TearDown();
    }
    // Asked of the current display on each call, so no test keeps a reference to a window whose
    // display is gone.
    ProgressWindow& Progress() { return D().ScreenServices().Progress(); }

    std::unique_ptr<dev::RadioSim> sim_;
    dev::LinkOptions options_;
};

// The read blocks this thread until it is finished, so the dialog can only be looked at from
// inside the progress callback. What must hold afterwards (image, closed dialog, timer ticks) is
// checked once the call returns.
TEST_F(TransferDisplayTest, TheProgressDialogShowsTheReadAndTheWindowsKeepDrawing)
{
    // A timer of the interface stands for the main window's painting: it
    // runs only while Qt gets to handle its events.
    int ticks = 0;
    QTimer timer;
    // The lambda holds a reference to ticks, which is declared before the timer and so outlives
    // it.
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(20);
    bool seen = false;
    dev::Bytes image;
    ASSERT_TRUE(dev::ReadRadioImage(
        sim_->DevicePath(), image,
        [&](int percent) {
            // The checks run once, at the first report of 40 or more: of 38, 41 and 44 only 41
            // gets past this line. The flag is set before the checks, so a failing one is not
            // repeated at each later report.
            if (seen || percent < 40) return;
            seen = true;
            QDialog* dialog = Progress().Dialog();
            // An ASSERT here leaves only the lambda, not the test; the read goes on, and the
            // failure is still recorded.
            ASSERT_NE(dialog, nullptr);
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_TRUE(dialog->isModal());
            EXPECT_EQ(dialog->findChild<QLabel*>()->text(), QString::fromUtf8(u8"Считывание из радиостанции…"));
            // The bar must already stand at the reported value when the callback is called, so the
            // dialog is updated before the caller hears of the step.
            EXPECT_EQ(dialog->findChild<QProgressBar*>()->value(), percent);
            auto* cancel = dialog->findChild<QPushButton*>();
            ASSERT_NE(cancel, nullptr);
            EXPECT_EQ(cancel->text(), QString::fromUtf8(u8"Отмена"));
            EXPECT_TRUE(cancel->isEnabled());
            // Lets pending layout and paint events finish before the picture is taken.
            QCoreApplication::processEvents();
            const QString folder = ScreenshotFolder();
            // Saving a picture does not create missing folders, so the folder is made first.
            QDir().mkpath(folder);
            EXPECT_TRUE(dialog->grab().save(folder + QStringLiteral("/transfer_progress.png")));
        },
        options_));
    // Without this the test would pass with no dialog checked at all, had no report reached 40.
    EXPECT_TRUE(seen);
    EXPECT_EQ(image, sim_->Image());
    EXPECT_EQ(Progress().Dialog(), nullptr);  // closed at the end
    // Ten ticks of a 20 ms timer take about 200 ms, and they are delivered only if the read lets
    // Qt handle events while it waits for the line.
    EXPECT_GE(ticks, 10);
}

// The button is clicked from within the progress callback, so the cancel is already noted when the
// callback returns. The read must then fail, hand out no partial image and report the cancel in
// exactly one message box.
TEST_F(TransferDisplayTest, CancelInTheDialogStopsTheReadAtTheNextFrame)
{
    // Has to exist before the read: the box about the cancelled read is then recorded in shown,
    // where the test can look at it, and waits for no answer.
    win::ScopedRecordingMessageBoxes boxes;
    dev::Bytes image;
    bool pressed = false;
    EXPECT_FALSE(dev::ReadRadioImage(
        sim_->DevicePath(), image,
        [&](int percent) {
            // At 20 percent a good part of the image is still to come, so the read cannot simply
            // end before the cancel takes effect. The flag keeps the button from being clicked
            // twice.
            if (pressed || percent < 20) return;
            pressed = true;
            Progress().Dialog()->findChild<QPushButton*>()->click();
        },
        options_));
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(image.empty());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find("прерван пользователем"), std::string::npos);
}

// QDialog turns Escape into reject(), so the test calls that directly. No radio is read: the scope
// alone brings up the dialog, and the fixture's simulator stays idle.
TEST_F(TransferDisplayTest, EscapeIsCancelOnlyWhileCancelIsAllowed)
{
    win::ProgressScope scope("Проверка…");
    ASSERT_NE(Progress().Dialog(), nullptr);
    scope.AllowCancel(false);
    Progress().Dialog()->reject();
    EXPECT_FALSE(scope.Cancelled());
    EXPECT_TRUE(Progress().Dialog()->isVisible());  // the dialog stays up
    EXPECT_FALSE(Progress().Dialog()->findChild<QPushButton*>()->isEnabled());
    // The refused Escape is not kept for later: the scope is cancelled only by a second reject,
    // made once cancelling is allowed.
    scope.AllowCancel(true);
    Progress().Dialog()->reject();
    EXPECT_TRUE(scope.Cancelled());
}

TEST_F(DisplayTest, ScriptedRunsPressCancelAfterTheStepsTheyAreTold)
{
    ::setenv("TAVIK_CANCEL_AFTER", "3", 1);
    ::setenv("TAVIK_PRINT_ANSWER", "/tmp/answer.pdf", 1);
    // The environment is read here and the values are kept in options. The variables are removed
    // straight after, so that later tests in the same process do not inherit them.
    const DisplayOptions options = DisplayOptions::FromEnvironment();
    ::unsetenv("TAVIK_CANCEL_AFTER");
    ::unsetenv("TAVIK_PRINT_ANSWER");
    EXPECT_EQ(options.cancelAfterSteps, 3);
    EXPECT_EQ(options.printAnswer, std::optional<std::string>("/tmp/answer.pdf"));
    // Emptied first on purpose: assigning alone would build the new display while the old one
    // still exists. The same order is needed wherever a test replaces the fixture's display.
    display_.reset();
    display_ = std::make_unique<Display>(options);
    win::ProgressScope scope("Считывание из радиостанции…");  // the first step: 0%
    // With a limit of 3, the scope's own start counts as step one, this call as step two, and
    // Step(20) as step three, after which the scope is cancelled.
    scope.Step(10);
    EXPECT_FALSE(scope.Cancelled());
    scope.Step(20);
    EXPECT_TRUE(scope.Cancelled());
}

// ---- Printing into a PDF file


TEST(PrintPdfTest, AKnownTextGivesThePagesTheFakesPaginationGives)
{
    // These tests have no DisplayTest fixture to set Qt up for them, so they ask for the
    // application themselves before using any of it.
    App();
    const fs::path pdf = TempPath("known.pdf");
    std::unique_ptr<win::PrintDevice> printer = OpenPdfPrinter(pdf);
    win::PrintFont font;
    font.face = "DejaVu Sans Mono";
    font.height = 100;
    printer->SelectFont(font);
    // The checks on both sizes come before the layout because the margins are fixed numbers: on a
    // page less than 200 units wide the rectangle below would be turned inside out.
    const int width = printer->GetDeviceCaps(win::HORZRES), height = printer->GetDeviceCaps(win::VERTRES);
    ASSERT_GT(width, 1000);
    ASSERT_GT(height, 1000);
    // One line, and the step from one line to the next, as the printer measures them.
    const RECT rect{100, 100, width - 100, height};
    // Two copies, because measuring with DT_CALCRECT writes the measured size back into the
    // rectangle it is given.
    RECT one = rect, two = rect;
    // DT_CALCRECT measures without drawing, so no print job needs to be started yet.
    const int first = printer->DrawText("Строка", one, win::DT_CALCRECT | win::DT_WORDBREAK);
    // The step is the height of two lines less the height of one, which includes any gap between
    // lines that a single line's height may leave out. With heights of 90 and 210 the step would
    // be 120.
    const int spacing = printer->DrawText("Строка\r\nСтрока", two, win::DT_CALCRECT | win::DT_WORDBREAK) - first;
    ASSERT_GT(spacing, 0);
    // A limit half a line away from a whole number of lines: both measures agree on what fits.
    const int limit = 40 * spacing + spacing / 2;
    std::string text;
    // 130 lines at 40 to a page fill three pages and leave 10 lines for the fourth. An empty line
    // after the last break would not change that count.
    for (int i = 1; i <= 130; ++i) text += "Строка " + std::to_string(i) + " сводки\r\n";

    // The fake is given the real printer's page size and line step, so both devices go through the
    // same pagination with the same numbers and any difference lies in the real device.
    win::FakePrintDevice fake;
    fake.horzRes = width;
    fake.vertRes = height;
    fake.charWidth = 1;  // the short lines are never broken
    fake.lineHeight = spacing;
    const win::PrintOutcome expected = win::PrintTextPages(fake, "Telvyn", text, rect, limit);
    ASSERT_TRUE(expected.done);
    EXPECT_EQ(expected.pages, 4);  // 130 lines, 40 to a page

    // The page number and the rule are drawn for the real printer only. They must not change how
    // the text is divided, so the page count is still compared with the run that had no such
    // callback.
    const win::PrintOutcome printed = win::PrintTextPages(*printer, "Telvyn", text, rect, limit, [&](int page) {
        printer->TextOut(width - 300, height - 150, std::to_string(page));
        printer->Line(100, height - 200, width - 100, height - 200);
    });
    EXPECT_TRUE(printed.done) << printed.error;
    EXPECT_EQ(printed.pages, expected.pages);
    // The device is released before its file is read back, so that the document is finished by
    // then. The count below comes from the file itself, not from the outcome the printing code
    // reports.
    printer.reset();
    EXPECT_EQ(PdfPages(pdf), expected.pages);
    fs::remove(pdf);
}

// The folder in the path is not created, so the file cannot be opened. The printer object is still
// handed out, and the failure shows up in the outcome of the print: not done, no pages, and an
// error text.
TEST(PrintPdfTest, AFailedStartOfTheJobIsReportedNotTakenForDone)
{
    App();
    const fs::path pdf = TempPath("no-such-folder") / "out.pdf";
    std::unique_ptr<win::PrintDevice> printer = OpenPdfPrinter(pdf);
    const win::PrintOutcome outcome = win::PrintTextPages(*printer, "Telvyn", "Строка\r\n", {100, 100, 2000, 3000}, 2000);
    EXPECT_FALSE(outcome.done);
    EXPECT_EQ(outcome.pages, 0);
    EXPECT_NE(outcome.error.find("Не удалось начать печать"), std::string::npos) << outcome.error;
    EXPECT_FALSE(fs::exists(pdf));
}

TEST_F(DisplayTest, ScriptedRunsPrintToTheAnsweredPdfFile)
{
    DisplayOptions options;
    options.autoAnswer = true;
    const fs::path pdf = TempPath("answer.pdf");
    // The answer the print dialog would have asked the user for: the path of the PDF file.
    options.printAnswer = pdf.string();
    display_.reset();
    display_ = std::make_unique<Display>(options);
    // Stderr is captured only around the two calls, and the capture ends before the ASSERT below;
    // a failure there would otherwise leave the output of later tests swallowed.
    testing::internal::CaptureStderr();
    std::unique_ptr<win::PrintDevice> printer = win::Printing().PrintDialog({});
    // Print set-up has no scripted answer and reports false, as if the user had cancelled it.
    EXPECT_FALSE(win::Printing().PrintSetup(nullptr));
    testing::internal::GetCapturedStderr();
    ASSERT_NE(printer, nullptr);
    const win::PrintOutcome outcome = win::PrintTextPages(*printer, "Telvyn", "Строка\r\n", {100, 100, 2000, 3000}, 2000);
    EXPECT_TRUE(outcome.done) << outcome.error;
    printer.reset();
    EXPECT_EQ(PdfPages(pdf), 1);
    fs::remove(pdf);
}

// ---- Help

TEST_F(DisplayTest, TheHelpWindowShowsTitleNumberAndThatThereIsNoTextYet)
{
    // This object stays the same through the test; the dialog it shows comes and goes, and
    // Window() is null while there is none.
    HelpWindow& help = D().ScreenServices().Help();
    win::HelpRequest request;
    request.command = HELP_CONTEXT;
    request.context = 0x10000 + 0xE106;  // the print set-up command
    win::Help().Show(request);
    ASSERT_NE(help.Window(), nullptr);
    EXPECT_TRUE(help.Window()->isVisible());
    EXPECT_EQ(help.Title(), QString::fromUtf8(u8"Раздел справки"));
    // 0x10000 is 65536 and 0xE106 is 57606, together 123142. The topic number is shown in decimal
    // and in hexadecimal.
    EXPECT_EQ(help.Number(), QString::fromUtf8(u8"Номер раздела: 123142 (0x1E106)"));
    EXPECT_EQ(help.Text(), QString::fromUtf8(u8"Справка по этому разделу отсутствует."));
    // The next topic shows in the same window; closing help closes it.
    QDialog* window = help.Window();
    // The request still carries the context number from before; the title expected below shows
    // that this command does not use it.
    request.command = HELP_FINDER;
    win::Help().Show(request);
    EXPECT_EQ(help.Window(), window);
    EXPECT_EQ(help.Title(), QString::fromUtf8(u8"Разделы справки Gim"));
    QCoreApplication::processEvents();
    const QString folder = ScreenshotFolder();
    QDir().mkpath(folder);
    // The context is unchanged, so the first topic comes back for the picture.
    request.command = HELP_CONTEXT;
    win::Help().Show(request);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->grab().save(folder + QStringLiteral("/help_window.png")));
    request.command = HELP_QUIT;
    win::Help().Show(request);
    // The window is gone from here on, so the local pointer to it must not be used any more.
    EXPECT_EQ(help.Window(), nullptr);
}

// An open help window asked for again from a modal window comes up anew,
// modal over it: the one beside the main window goes rather than being
// taken off the screen and put back at once (a window manager may lose a
// window so withdrawn and mapped again).
TEST_F(DisplayTest, HelpAskedForFromAModalWindowWhileOpenComesUpAnewOverIt)
{
    HelpWindow& help = D().ScreenServices().Help();
    win::HelpRequest request;
    request.command = HELP_CONTEXT;
    request.context = 0x10000 + 0xE106;
    win::Help().Show(request);
    // A QPointer turns null when its dialog is destroyed, which is how the test tells a destroyed
    // window from a hidden one.
    const QPointer<QDialog> beside = help.Window();
    ASSERT_NE(beside, nullptr);
    EXPECT_EQ(beside->windowModality(), Qt::NonModal);

    QDialog options;
    options.setWindowModality(Qt::ApplicationModal);
    // Shown rather than executed: exec() would not return until the dialog closed, and the test
    // has to go on while it is open.
    options.show();
    win::Help().Show(request);
    // No events are handled between the request and this check, so the old window must be deleted
    // during Show itself and not put off to the event loop.
    EXPECT_TRUE(beside.isNull());
    ASSERT_NE(help.Window(), nullptr);
    EXPECT_EQ(help.Window()->windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(help.Window()->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), help.Window());

    // The windows are closed in the reverse of the order they opened: help, which lies on top,
    // before the modal dialog under it.
    request.command = HELP_QUIT;
    win::Help().Show(request);
    EXPECT_EQ(help.Window(), nullptr);
    options.hide();
}

TEST_F(DisplayTest, HelpModeShowsTheWhatsThisCursorUntilItEnds)
{
    HWND clicked = nullptr;
    // The mode is entered and left without a click, so the callback must not run and the handle
    // stays null.
    win::EnterHelpMode([&](HWND hwnd) { clicked = hwnd; });
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WhatsThisCursor);
    win::LeaveHelpMode();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(clicked, nullptr);
}

TEST_F(DisplayTest, InHelpModeAClickOnTheScreenAsksForTheControlInsteadOfPressingIt)
{
    win::DialogTemplate t;
    t.id = 2900;
    t.caption = "Диалог";
    t.cx = 200;
    t.cy = 80;
    t.style |= WS_VISIBLE;
    t.items = {win::dlg::PushButton("Кнопка", 1001, 10, 10, 60, 14), win::dlg::Edit(1002, 10, 40, 60, 12)};
    win::RegisterDialog(t);
    const HWND dialog = win::CreateDialogWindow(*win::FindDialog(2900), nullptr, 0, 0, nullptr);
    ASSERT_NE(dialog, nullptr);
    D().Flush();
    QCoreApplication::processEvents();
    auto* button = qobject_cast<QPushButton*>(D().WidgetFor(GetDlgItem(dialog, 1001)));
    ASSERT_NE(button, nullptr);
    int pressed = 0;
    // Counts the button's own clicked signal, which would follow the release if the press and the
    // release got through to it.
    QObject::connect(button, &QPushButton::clicked, [&] { ++pressed; });
    HWND asked = nullptr;
    win::EnterHelpMode([&](HWND hwnd) { asked = hwnd; });
    const QPoint centre = button->rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, centre, button->mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, button->mapToGlobal(centre), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(button, &press);
    QApplication::sendEvent(button, &release);
    EXPECT_EQ(asked, GetDlgItem(dialog, 1001));
    EXPECT_EQ(pressed, 0);
    // The callback does not end the mode here: one answered click is enough to end it.
    EXPECT_FALSE(win::InHelpMode());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Escape ends the mode without asking anything.
    asked = nullptr;
    // The handle was cleared before the mode is entered again; otherwise the button found by the
    // first click would look like an answer to Escape.
    win::EnterHelpMode([&](HWND hwnd) { asked = hwnd; });
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(button, &escape);
    EXPECT_FALSE(win::InHelpMode());
    EXPECT_EQ(asked, nullptr);
}

// A click in help mode as the screen delivers it (to the window, which
// hands it to the widget under the pointer) on a combo box: the help is
// asked for the combo, and the click goes no further: its list stays
// closed, the focus stays where it was, and the mode is over.
TEST_F(DisplayTest, InHelpModeAClickOnAComboAsksForItsHelpAndLeavesItsListClosed)
{
    win::DialogTemplate t;
    t.id = 2901;
    t.caption = "Диалог";
    t.cx = 200;
    t.cy = 90;
    t.style |= WS_VISIBLE;
    // The edit is there to hold the focus, so that a click reaching a combo would show by taking
    // it away. The two combos cover both kinds: the helper's default style and CBS_DROPDOWN with
    // its text field.
    t.items = {win::dlg::Edit(1002, 10, 10, 60, 12), win::dlg::Combo(1003, 10, 40, 80, 60),
               win::dlg::Combo(1004, 100, 40, 80, 60, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP)};
    win::RegisterDialog(t);
    const HWND dialog = win::CreateDialogWindow(*win::FindDialog(2901), nullptr, 0, 0, nullptr);
    ASSERT_NE(dialog, nullptr);
    for (int id : {1003, 1004})
        for (const char* item : {"Один", "Два", "Три"})
            ::SendMessage(GetDlgItem(dialog, id), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    ::SetFocus(GetDlgItem(dialog, 1002));
    D().Flush();
    QCoreApplication::processEvents();
    for (int id : {1003, 1004}) {
        SCOPED_TRACE(id);
        const HWND comboHwnd = GetDlgItem(dialog, id);
        auto* combo = qobject_cast<QComboBox*>(D().WidgetFor(comboHwnd));
        ASSERT_NE(combo, nullptr);
        QWidget* top = combo->window();
        top->show();
        QCoreApplication::processEvents();
        // A widget has no native window handle until it has been created on the screen, hence the
        // show() before.
        QWindow* window = top->windowHandle();
        ASSERT_NE(window, nullptr);
        HWND asked = nullptr;
        // This callback ends the mode itself, while the click is still being handled. The rest of
        // that click must be swallowed all the same, which the checks on list and focus below
        // establish.
        win::EnterHelpMode([&](HWND hwnd) {
            asked = hwnd;
            win::LeaveHelpMode();
        });
        // The events go to the window and not to the combo, so the point is given in the window's
        // coordinates and Qt finds the widget under it.
        const QPoint at = combo->mapTo(top, combo->rect().center());
        QMouseEvent press(QEvent::MouseButtonPress, at, top->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, top->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(window, &press);
        QCoreApplication::processEvents();
        QApplication::sendEvent(window, &release);
        QCoreApplication::processEvents();
        EXPECT_EQ(asked, comboHwnd);
        EXPECT_FALSE(win::InHelpMode());
        // Both sides are looked at: the list on the screen and the dropped state in the model.
        EXPECT_FALSE(combo->view()->isVisible());
        EXPECT_FALSE(win::WindowFromHandle(comboHwnd)->combo.dropped);
        EXPECT_EQ(::GetFocus(), GetDlgItem(dialog, 1002));
        // Out of help mode, the next click is the user's own again: it drops the list.
        QMouseEvent again(QEvent::MouseButtonPress, at, top->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(window, &again);
        QApplication::sendEvent(window, &release);
        QCoreApplication::processEvents();
        // Only the first combo is checked: the middle of a CBS_DROPDOWN combo is its text field,
        // where a click need not open the list. The open list is closed again so that the next
        // pass starts without it.
        if (id == 1003) {
            EXPECT_TRUE(win::WindowFromHandle(comboHwnd)->combo.dropped);
            combo->hidePopup();
        }
        ::SetFocus(GetDlgItem(dialog, 1002));
        D().Flush();
        QCoreApplication::processEvents();
    }
    ::DestroyWindow(dialog);
}

// In help mode a click where the pointer passes through to the dialog (on
// a label, a group box, beside the controls) goes to the dialog with the
// point clicked, in the model's coordinates: the dialog finds there the
// label, or nothing.
TEST_F(DisplayTest, InHelpModeAClickOnALabelOrBesideTheControlsNamesThePointClicked)
{
    win::DialogTemplate t;
    t.id = 2902;
    t.caption = "Диалог";
    t.cx = 200;
    t.cy = 90;
    t.style |= WS_VISIBLE;
    t.items = {win::dlg::Label("Надпись:", 1010, 10, 12, 60, 8), win::dlg::Edit(1011, 80, 10, 60, 12),
               win::dlg::GroupBox("Группа", 1012, 5, 40, 190, 40), win::dlg::CheckBox("Флажок", 1013, 15, 55, 80, 10)};
    win::RegisterDialog(t);
    const HWND dialog = win::CreateDialogWindow(*win::FindDialog(2902), nullptr, 0, 0, nullptr);
    ASSERT_NE(dialog, nullptr);
    D().Flush();
    QCoreApplication::processEvents();
    QWidget* page = D().WidgetFor(dialog);
    ASSERT_NE(page, nullptr);
    QWidget* top = page->window();
    top->show();
    QCoreApplication::processEvents();
    QWindow* window = top->windowHandle();
    ASSERT_NE(window, nullptr);
    // Gives the centre of a control in the coordinates of the top window, which is what events
    // sent to that window need.
    const auto middleOf = [&](int id) {
        QWidget* w = D().WidgetFor(GetDlgItem(dialog, id));
        return w->mapTo(top, w->rect().center());
    };
    // The frame's point lies 8 pixels in from the group box's right edge: at a width of 380 the
    // centre is 189, plus 182 gives 371 of 0 to 379. That keeps clear of the check box. The last
    // point is in the page's corner, beyond the group box, which ends at 195 of 200 units across
    // and 80 of 90 down.
    const struct {
        const char* what;
        QPoint at; // in the window
        HWND found;
    } cases[] = {
        {"a label", middleOf(1010), GetDlgItem(dialog, 1010)},
        {"a group box's frame", middleOf(1012) + QPoint(D().WidgetFor(GetDlgItem(dialog, 1012))->width() / 2 - 8, 0),
         GetDlgItem(dialog, 1012)},
        {"beside the controls", page->mapTo(top, QPoint(page->width() - 4, page->height() - 4)), dialog},
    };
    for (const auto& c : cases) {
        HWND asked = nullptr;
        POINT where{};
        // A callback with a second parameter also gets the point clicked, in screen coordinates;
        // it is turned into the dialog's own before the lookup.
        win::EnterHelpMode([&](HWND hwnd, POINT at) {
            asked = hwnd;
            where = at;
        });
        QMouseEvent press(QEvent::MouseButtonPress, c.at, top->mapToGlobal(c.at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, c.at, top->mapToGlobal(c.at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(window, &press);
        QApplication::sendEvent(window, &release);
        QCoreApplication::processEvents();
        // In all three cases the dialog is the one asked; the label and the group box are told
        // apart only by the point.
        EXPECT_EQ(asked, dialog) << c.what;
        ::ScreenToClient(dialog, &where);
        // ChildWindowFromPoint gives the parent itself where no child lies, so the dialog is the
        // expected find for the last case.
        EXPECT_EQ(::ChildWindowFromPoint(dialog, where), c.found) << c.what << " at " << where.x << "," << where.y;
        EXPECT_FALSE(win::InHelpMode());
    }
    // A control the pointer stops at is asked itself.
    HWND asked = nullptr;
    win::EnterHelpMode([&](HWND hwnd) { asked = hwnd; });
    const QPoint box = middleOf(1013);
    QMouseEvent press(QEvent::MouseButtonPress, box, top->mapToGlobal(box), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, box, top->mapToGlobal(box), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(window, &press);
    QApplication::sendEvent(window, &release);
    QCoreApplication::processEvents();
    EXPECT_EQ(asked, GetDlgItem(dialog, 1013));
    // The check box is still unchecked, so the click asked for help and did not toggle it.
    EXPECT_EQ(::IsDlgButtonChecked(dialog, 1013), static_cast<UINT>(BST_UNCHECKED));
    ::DestroyWindow(dialog);
}

// A control whose window shows its children's tips shows its own when the
// pointer rests on it; the others none.
TEST_F(DisplayTest, AControlShowsTheToolTipItsWindowGivesIt)
{
    // The string has the check box's id, which ties the two together. The tip is the part after
    // the line break, as the text expected below shows. The edit, 1022, has no string here and so
    // gets no tip.
    win::RegisterStrings({{1021, "\nЕсли этот флажок снят, измените файл"}});
    win::DialogTemplate t;
    t.id = 2903;
    t.caption = "Диалог";
    t.cx = 200;
    t.cy = 40;
    t.style |= WS_VISIBLE;
    t.items = {win::dlg::CheckBox("Флажок", 1021, 10, 10, 80, 10), win::dlg::Edit(1022, 100, 10, 60, 12)};
    win::RegisterDialog(t);
    const HWND dialog = win::CreateDialogWindow(*win::FindDialog(2903), nullptr, 0, 0, nullptr);
    ASSERT_NE(dialog, nullptr);
    D().Flush();
    // The program's strings are in code page 1251 while fromStdString expects UTF-8, so the
    // expected text is converted first.
    const QString tip = QString::fromStdString(win::Cp1251ToUtf8("Если этот флажок снят, измените файл"));
    QWidget* box = D().WidgetFor(GetDlgItem(dialog, 1021));
    QWidget* edit = D().WidgetFor(GetDlgItem(dialog, 1022));
    ASSERT_TRUE(box && edit);
    // Having a string is not enough: until the window is told to show its children's tips the
    // widget has none.
    EXPECT_TRUE(box->toolTip().isEmpty());
    win::ShowChildToolTips(dialog, true);
    D().Flush();
    EXPECT_EQ(box->toolTip(), tip);
    EXPECT_TRUE(edit->toolTip().isEmpty());
    box->window()->show();
    QCoreApplication::processEvents();
    const QPoint at = box->rect().center();
    // Stands for the pointer resting on the control: Qt sends this event after a delay, and
    // sending it directly spares the wait.
    QHelpEvent rest(QEvent::ToolTip, at, box->mapToGlobal(at));
    QApplication::sendEvent(box, &rest);
    QCoreApplication::processEvents();
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), tip);
    // The tip is a window of its own, so it is hidden here rather than left on the screen for the
    // tests that follow.
    QToolTip::hideText();
    win::ShowChildToolTips(dialog, false);
    D().Flush();
    EXPECT_TRUE(box->toolTip().isEmpty());
    ::DestroyWindow(dialog);
}

}} // namespace
} // namespace qtd::test
