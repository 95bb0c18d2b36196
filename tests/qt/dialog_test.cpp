// Dialogs drawn from their templates: placement by dialog units, model
// changes shown at once (a list's choices once the model is done with
// them), and the user's acts reaching the model as the same messages the
// headless model gets.
#include "qt_fixture.h"

#include "platform/qt/qt_text.h"
#include "platform/ui/ui_mask.h"
#include "platform/win/input.h"
#include "platform/win/msgbox.h"
#include "platform/win/services.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cctype>
#include <map>
#include <string>
#include <vector>

// The test program only: Qt's own one-time allocations (fonts, styles,
// platform plugin) are not ours to chase.
extern "C" const char* __lsan_default_suppressions()
{
    // LeakSanitizer calls this hook for its suppressions and reads one pattern a line, so an entry
    // added here needs its own newline. Adjacent literals join into one string.
    return "leak:libQt6Core\nleak:libQt6Gui\nleak:libQt6Widgets\nleak:libfontconfig\nleak:libfreetype\n"
           "leak:libglib\nleak:libdbus\n";
}

namespace qtd::test {
namespace { namespace TAVIK_TEST_FILE {

// The ids tie the template to the tests: Item() finds a control by the number its template entry
// carries, so each must stay unique within the dialog.
constexpr int kDialog = 4519;
constexpr int kMasked = 101;
constexpr int kPlain = 102;
constexpr int kCheck = 4157;
constexpr int kManualCheck = 4158;
constexpr int kCombo = 4162;
constexpr int kLabel = 4184;

// Positions and sizes are in dialog units, and tests repeat some of them as literals. Move an item
// here and its expected numbers must move too.
win::DialogTemplate SampleTemplate()
{
    win::DialogTemplate t;
    t.id = kDialog;
    t.caption = "Базов.";
    t.cx = 342;
    t.cy = 254;
    t.style |= WS_VISIBLE;
    // Two entries are set apart on purpose. "LTR" asks for BS_CHECKBOX while "Zuv-LTR" keeps the
    // helper's default style, and the click test relies on the difference. The combo box's 129 is
    // the height of its dropped list, not of the closed box.
    t.items = {
        win::dlg::GroupBox("", win::IDC_STATIC, 10, 28, 130, 147),
        win::dlg::Label("Макс. число зон / каналов:", kLabel, 151, 36, 100, 8),
        win::dlg::Edit(kMasked, 252, 34, 58, 14),
        win::dlg::Edit(kPlain, 252, 52, 58, 14),
        win::dlg::CheckBox("Zuv-LTR", kCheck, 75, 49, 48, 10),
        win::dlg::CheckBox("LTR", kManualCheck, 15, 49, 30, 10, BS_CHECKBOX | WS_TABSTOP),
        win::dlg::Combo(kCombo, 252, 121, 63, 129),
        win::dlg::PushButton("ПЕРЕЗАГР. НАСТРОЙКИ MDF ПО УМОЛЧ.", 4192, 64, 7, 176, 14),
        win::dlg::DefPushButton("OK", IDOK, 230, 230, 50, 14),
        win::dlg::PushButton("Отмена", IDCANCEL, 285, 230, 50, 14),
    };
    return t;
}

// An edit mask in miniature: refuses digits, and records every WM_CHAR it
// is given, per window.
std::map<HWND, std::vector<WPARAM>> g_chars;
// One slot serves both edits that DigitsRefused is put on, which holds as long as both had the
// same procedure before. It must be set before a message reaches DigitsRefused.
WNDPROC g_editProc = nullptr;

// A character is recorded before it is judged, so g_chars also holds the refused digits: typing
// "b1" records both and lets "b" through.
LRESULT DigitsRefused(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CHAR) {
        g_chars[hwnd].push_back(wParam);
        // Returning here keeps the digit from the edit's own procedure, so the text stays as it
        // was. std::isdigit takes values of an unsigned char or EOF, so wParam has to be a
        // one-byte character code.
        if (std::isdigit(static_cast<int>(wParam))) return 0;
    }
    return CallWindowProc(g_editProc, hwnd, message, wParam, lParam);
}

// What a dialog class does with its OK and Cancel buttons: ends the dialog.
WNDPROC g_dialogProc = nullptr;

// The button's id becomes the dialog's result, which is why the tests look for IDOK in
// dialog.result. Other commands go on to the procedure saved in SetUp().
LRESULT EndsOnOkAndCancel(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(hwnd, LOWORD(wParam));
        return 0;
    }
    return CallWindowProc(g_dialogProc, hwnd, message, wParam, lParam);
}

// sendEvent() delivers at once and to the given widget, focused or not, so a test can read the
// model on the next line. It does not take ownership, so the events may live on the stack. Keys
// that type nothing leave the text empty.
void Key(QWidget* widget, int key, const QString& text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(widget, &release);
}

// The text carries the character, the key code just says letter or not: "в" goes as Key_A with the
// text "в". Each QChar is one UTF-16 unit, so a character beyond U+FFFF would arrive as two
// halves.
void TypeKeys(QWidget* widget, const QString& text)
{
    for (QChar c : text) Key(widget, c.isLetter() ? Qt::Key_A : Qt::Key_1, QString(c));
}

// Each test gets a newly created dialog, already subclassed so that OK and Cancel end it.
class DialogTest : public DisplayTest {
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        // Registration comes first because the result of FindDialog() is dereferenced unchecked on
        // the next line.
        win::RegisterDialog(SampleTemplate());
        dialog_ = win::CreateDialogWindow(*win::FindDialog(kDialog), nullptr, 0, 0, nullptr);
        // A fatal failure in SetUp() makes GoogleTest skip the test body, so the tests use dialog_
        // without checking it again.
        ASSERT_NE(dialog_, nullptr);
        g_dialogProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtr(dialog_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&EndsOnOkAndCancel)));
        // The map outlives a test; without this, characters from an earlier one would be counted
        // again if a handle value came back.
        g_chars.clear();
    }
    HWND Item(int id) { return GetDlgItem(dialog_, id); }
    HWND dialog_ = nullptr;
};

TEST_F(DialogTest, ControlsStandWhereTheTemplatePutsThemInDialogUnits)
{
    const DialogUnits u = Display::UnitsFor(8);
    auto* edit = WidgetOf<QLineEdit>(Item(kMasked));
    ASSERT_NE(edit, nullptr);
    // Both edges are converted and then subtracted, 252 + 58 = 310 across and 34 + 14 = 48 down.
    // Converting the width 58 by itself could differ by a pixel through rounding.
    EXPECT_EQ(edit->geometry(), QRect(u.X(252), u.Y(34), u.X(310) - u.X(252), u.Y(48) - u.Y(34)));
    QWidget* window = D().WidgetFor(dialog_);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->size(), QSize(u.X(342), u.Y(254)));
    // The units come from the stand-in font, which is wider than the one the
    // templates were drawn for: never smaller than its 6 x 13.
    EXPECT_GE(u.baseX, 6);
    EXPECT_GE(u.baseY, 13);
}

TEST_F(DialogTest, TextsAreShownReadableAndWhole)
{
    auto* label = WidgetOf<QLabel>(Item(kLabel));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QString::fromUtf8(u8"Макс. число зон / каналов:"));
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width());
    auto* button = WidgetOf<QPushButton>(Item(4192));
    ASSERT_NE(button, nullptr);
    EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), button->width());
    auto* check = WidgetOf<QCheckBox>(Item(kCheck));
    ASSERT_NE(check, nullptr);
    // The size hint covers the box and its spacing as well as the text; two pixels over are
    // tolerated.
    EXPECT_LE(check->sizeHint().width(), check->width() + 2);
}

TEST_F(DialogTest, ScreenshotOfTheDialogIsNotBlank)
{
    ShowWindow(dialog_, SW_SHOW);
    const QImage image = D().Grab(dialog_);
    ASSERT_FALSE(image.isNull());
    // A loose lower bound: by the usual rule of a quarter base unit, 342 units at the smallest
    // base of 6 make 342 * 6 / 4 = 513 pixels.
    EXPECT_GT(image.width(), 300);
    EXPECT_GT(ColourCount(image), 8);
    // The picture is kept when the variable is set. QImage::save() does not create the directory,
    // and its result is not looked at, so a failed save does not fail the test.
    if (const char* dir = std::getenv("TAVIK_SCREENSHOT_DIR"))
        image.save(QString::fromLocal8Bit(dir) + QStringLiteral("/dialog.png"));
}

TEST_F(DialogTest, ModelChangesShowAtOnce)
{
    // The model gets the plain literal and the widget is compared with the u8 one, so the
    // conversion between the two encodings is tested as well.
    SetWindowText(Item(kPlain), "Привет");
    EXPECT_EQ(WidgetOf<QLineEdit>(Item(kPlain))->text(), QString::fromUtf8(u8"Привет"));

    CheckDlgButton(dialog_, kCheck, BST_CHECKED);
    EXPECT_TRUE(WidgetOf<QCheckBox>(Item(kCheck))->isChecked());

    SendMessage(Item(kCombo), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("ОВЧ"));
    SendMessage(Item(kCombo), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("УВЧ"));
    SendMessage(Item(kCombo), CB_SETCURSEL, 1, 0);
    // Looked up after the messages, and both choices are expected without a pass of the event
    // loop. AListFilledChoiceByChoiceIsDrawnOnceAtTheNextPass looks its widget up first and
    // expects the old choices until the pass, so the order matters.
    auto* combo = WidgetOf<QComboBox>(Item(kCombo));
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->currentText(), QString::fromUtf8(u8"УВЧ"));
    // Closed, the combo box is an edit's height, not the template's list height.
    EXPECT_LT(combo->height(), Display::UnitsFor(8).Y(40));

    EnableWindow(Item(kPlain), FALSE);
    EXPECT_FALSE(WidgetOf<QLineEdit>(Item(kPlain))->isEnabled());
    ShowWindow(Item(kCheck), SW_HIDE);
    // isHidden() tells of the widget's own hiding; isVisible() would also be false if just the
    // dialog were hidden.
    EXPECT_TRUE(WidgetOf<QCheckBox>(Item(kCheck))->isHidden());
    SendMessage(Item(kPlain), EM_SETREADONLY, TRUE, 0);
    EXPECT_TRUE(WidgetOf<QLineEdit>(Item(kPlain))->isReadOnly());
}

TEST_F(DialogTest, TypingIntoTheWidgetIsTheSameMessagesAsTypingIntoTheModel)
{
    const HWND masked = Item(kMasked);
    const HWND twin = Item(kPlain);
    // The previous procedure is saved from this call alone; the twin's is dropped because
    // DigitsRefused forwards both edits through g_editProc.
    g_editProc = reinterpret_cast<WNDPROC>(SetWindowLongPtr(masked, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DigitsRefused)));
    SetWindowLongPtr(twin, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DigitsRefused));

    auto* edit = WidgetOf<QLineEdit>(masked);
    ASSERT_NE(edit, nullptr);
    // "a", "b" and "в" go in and both digits are refused, leaving "abв"; Backspace then takes the
    // "в", so "ab" remains.
    TypeKeys(edit, QString::fromUtf8(u8"ab1в2"));
    Key(edit, Qt::Key_Backspace);
    win::input::Type(twin, "ab1в2\b");

    EXPECT_EQ(win::GetText(masked), "ab");
    EXPECT_EQ(edit->text(), QStringLiteral("ab"));
    // The whole sequence is compared, refused digits and Backspace included, which the equal final
    // texts would not show.
    EXPECT_EQ(g_chars[masked], g_chars[twin]);
    EXPECT_EQ(win::GetText(twin), win::GetText(masked));
}

TEST_F(DialogTest, TheFrameworksEditMasksFilterWhatIsTypedOnTheScreen)
{
    CWnd dialog;
    ASSERT_TRUE(dialog.Attach(dialog_));
    CUiEdit edit;
    ASSERT_TRUE(edit.SubclassDlgItem(kPlain, &dialog));
    edit.SetMask(new CUiMaskNum);
    auto* widget = WidgetOf<QLineEdit>(Item(kPlain));
    // The mask drops the "a", leaving "123". Left puts the caret between 2 and 3, Backspace
    // removes the 2, and "13" remains with the caret at 1.
    TypeKeys(widget, QStringLiteral("12a3"));
    Key(widget, Qt::Key_Left);
    Key(widget, Qt::Key_Backspace);
    EXPECT_EQ(win::GetText(Item(kPlain)), "13");
    EXPECT_EQ(widget->text(), QStringLiteral("13"));
    EXPECT_EQ(widget->cursorPosition(), 1);
    // Both wrappers are locals while the window lives on, so they let go of their handles before
    // going out of scope.
    edit.UnsubclassWindow();
    dialog.Detach();
}

TEST_F(DialogTest, CharactersTheProgramCannotHoldAreNotTyped)
{
    // Must be in place before the keys are sent, so that the message is recorded in boxes.shown.
    win::ScopedRecordingMessageBoxes boxes;
    auto* edit = WidgetOf<QLineEdit>(Item(kPlain));
    Key(edit, Qt::Key_A, QStringLiteral("a"));
    Key(edit, Qt::Key_unknown, QString::fromUtf8(u8"漢"));
    Key(edit, Qt::Key_A, QString::fromUtf8(u8"ё"));
    EXPECT_EQ(win::GetText(Item(kPlain)), "aё");
    EXPECT_EQ(edit->text(), QString::fromUtf8(u8"aё"));
    // Not lost unseen: a message names the character refused.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find("U+6F22"), std::string::npos) << boxes.shown[0].text;
}

TEST_F(DialogTest, PasteGoesThroughTheEditsFilter)
{
    const HWND masked = Item(kMasked);
    g_editProc = reinterpret_cast<WNDPROC>(SetWindowLongPtr(masked, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DigitsRefused)));
    auto* edit = WidgetOf<QLineEdit>(masked);
    QApplication::clipboard()->setText(QStringLiteral("x9y"));
    Key(edit, Qt::Key_V, QString(), Qt::ControlModifier);
    // The paste reached the model as the edit's own paste character.
    ASSERT_FALSE(g_chars[masked].empty());
    // 0x16 is the control character of Ctrl+V, V being the 22nd letter. It is no digit, so
    // DigitsRefused passes it on to the edit.
    EXPECT_EQ(g_chars[masked].back(), 0x16u);
    EXPECT_EQ(edit->text(), FromCp(win::GetText(masked)));
}

TEST_F(DialogTest, ClicksAreTheModelsToDecide)
{
    auto* automatic = WidgetOf<QCheckBox>(Item(kCheck));
    automatic->click();
    EXPECT_EQ(IsDlgButtonChecked(dialog_, kCheck), BST_CHECKED);
    EXPECT_TRUE(automatic->isChecked());

    // A plain check box is checked by its parent's code, not by the click.
    auto* manual = WidgetOf<QCheckBox>(Item(kManualCheck));
    // A QCheckBox by default toggles itself when clicked, so the widget is checked as well as the
    // model: it has to end up showing the model's unchanged state.
    manual->click();
    EXPECT_EQ(IsDlgButtonChecked(dialog_, kManualCheck), BST_UNCHECKED);
    EXPECT_FALSE(manual->isChecked());
}

TEST_F(DialogTest, ChoosingInTheComboBoxChoosesInTheModel)
{
    SendMessage(Item(kCombo), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Низк."));
    SendMessage(Item(kCombo), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("ОВЧ"));
    auto* combo = WidgetOf<QComboBox>(Item(kCombo));
    ASSERT_EQ(combo->count(), 2);
    // Emitting the signal does not itself move the widget's index, so the index read below has to
    // come back from the model.
    Q_EMIT combo->activated(1);
    EXPECT_EQ(SendMessage(Item(kCombo), CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(combo->currentIndex(), 1);
}

// A combo box emptied and filled again choice by choice (as a field's
// choices are shown again, one message a choice) is drawn once, with its
// selection, at the next pass of the event loop: not once a message.
TEST_F(DialogTest, AListFilledChoiceByChoiceIsDrawnOnceAtTheNextPass)
{
    auto* combo = WidgetOf<QComboBox>(Item(kCombo));
    ASSERT_NE(combo, nullptr);
    int inserted = 0;
    // The model signals rowsInserted once for each batch, however many rows it holds, so the count
    // tells how often the list was filled.
    QObject::connect(combo->model(), &QAbstractItemModel::rowsInserted, combo, [&] { ++inserted; });
    const HWND box = Item(kCombo);
    // The second round replaces a list already drawn. Its texts are shifted by one, the first
    // ending in 3 instead of 2, so leftovers of round one would be noticed.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        SendMessage(box, CB_RESETCONTENT, 0, 0);
        for (int i = 1; i <= 200; ++i)
            SendMessage(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(("Конвенциональн-" + std::to_string(i + round)).c_str()));
        SendMessage(box, CB_SETCURSEL, 150, 0);
        // Until the pass the widget still shows what it had: nothing in round one, the previous
        // 200 choices in round two.
        EXPECT_EQ(combo->count(), round == 1 ? 0 : 200) << "drawn before the pass";
        inserted = 0;
        QCoreApplication::processEvents();
        ASSERT_EQ(combo->count(), 200);
        EXPECT_EQ(combo->itemText(0), FromCp("Конвенциональн-" + std::to_string(1 + round)));
        EXPECT_EQ(combo->currentIndex(), 150);
        EXPECT_EQ(inserted, 1);
    }
}

TEST_F(DialogTest, AModalLoopEndsWhenTheUserPressesOk)
{
    ShowWindow(dialog_, SW_SHOW);
    auto* ok = WidgetOf<QPushButton>(Item(IDOK));
    ASSERT_NE(ok, nullptr);
    // Queued before the loop starts because RunModalLoop() does not return until the dialog ends;
    // the click then runs inside it.
    QTimer::singleShot(0, ok, [ok] { ok->click(); });
    const HWND dialog = dialog_;
    // The condition looks the window up afresh each time and also counts a vanished window as
    // ended, so no stale pointer is followed.
    const bool ended = win::RunModalLoop(dialog, [dialog] {
        const win::Window* w = win::WindowFromHandle(dialog);
        return !w || w->dialog.ended;
    });
    EXPECT_TRUE(ended);
    const win::Window* w = win::WindowFromHandle(dialog);
    // Ending is not destroying: the window must still be there after the loop for its result to be
    // read.
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->dialog.result, IDOK);
}

TEST_F(DialogTest, EnterInTheDialogPressesTheDefaultButton)
{
    ShowWindow(dialog_, SW_SHOW);
    auto* edit = WidgetOf<QLineEdit>(Item(kPlain));
    // The model and Qt each keep a focus of their own, so both are set. Enter goes to the edit,
    // not to the button, and must still come out as IDOK.
    ASSERT_TRUE(win::input::Focus(Item(kPlain)));
    edit->setFocus();
    Key(edit, Qt::Key_Return);
    const win::Window* w = win::WindowFromHandle(dialog_);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->dialog.ended);
    EXPECT_EQ(w->dialog.result, IDOK);
}

// An edit keeps its selection while another control has the focus. Tab
// back into it selects its text, the widget shows it selected, and what is
// typed replaces it.
TEST_F(DialogTest, AnEditTabbedBackIntoShowsItsTextSelectedAndTypingReplacesIt)
{
    ShowWindow(dialog_, SW_SHOW);
    const HWND plain = Item(kPlain);
    SetWindowText(plain, "403.000000");
    auto* edit = WidgetOf<QLineEdit>(plain);
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(win::input::Focus(plain));
    edit->setFocus();
    Key(edit, Qt::Key_End); // the caret at the end, nothing selected
    ASSERT_EQ(edit->selectedText(), QString());

    // The widget is looked up from the model's focus each time, since the Tab moves it. Qt reports
    // Shift+Tab as Key_Backtab with the Shift modifier.
    Key(D().WidgetFor(GetFocus()), Qt::Key_Tab);
    ASSERT_NE(GetFocus(), plain);
    Key(D().WidgetFor(GetFocus()), Qt::Key_Backtab, {}, Qt::ShiftModifier);
    ASSERT_EQ(GetFocus(), plain);
    int start = 0, end = 0;
    SendMessage(plain, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // The end is exclusive: "403.000000" has 10 characters, so 0 to 10 is the whole text.
    EXPECT_EQ(std::pair(start, end), std::pair(0, 10));
    EXPECT_EQ(WidgetOf<QLineEdit>(plain)->selectedText(), QStringLiteral("403.000000"));
    TypeKeys(edit, QStringLiteral("5"));
    EXPECT_EQ(win::GetText(plain), "5");
    EXPECT_EQ(edit->text(), QStringLiteral("5"));
}

TEST_F(DialogTest, WhatsThisOnAControlAsksForItsHelp)
{
    win::ScopedRecordingHelp help;
    // A lambda turned into a WNDPROC cannot capture, so what it uses is static. The list is
    // cleared because statics outlast a repeated run of the test.
    static std::vector<int> asked;
    asked.clear();
    static WNDPROC previous = nullptr;
    previous = reinterpret_cast<WNDPROC>(SetWindowLongPtr(
        dialog_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
            if (m == WM_HELP) {
                asked.push_back(reinterpret_cast<HELPINFO*>(lp)->iCtrlId);
                return TRUE;
            }
            return CallWindowProc(previous, h, m, wp, lp);
        })));
    QWidget* edit = D().WidgetFor(Item(kPlain));
    QHelpEvent whatsThis(QEvent::WhatsThis, QPoint(2, 2), edit->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(edit, &whatsThis);
    EXPECT_EQ(asked, std::vector<int>{kPlain});
}

TEST_F(DialogTest, ADestroyedWindowTakesItsWidgetAlong)
{
    QPointer<QWidget> edit = D().WidgetFor(Item(kPlain));
    ASSERT_FALSE(edit.isNull());
    DestroyWindow(dialog_);
    EXPECT_EQ(D().WidgetFor(Item(kPlain)), nullptr);
    // The widget's deletion may be deferred, and such events wait for control to return to an
    // event loop unless asked for by type, as here. A null receiver means every object.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // QPointer turns null when its object is deleted, so this shows the widget is really gone and
    // not just forgotten by the display.
    EXPECT_TRUE(edit.isNull());
}

}} // namespace
} // namespace qtd::test
