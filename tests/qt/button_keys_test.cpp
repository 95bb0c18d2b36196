// Space on a button drawn on the screen: the button goes down with the key
// and clicks once, as the key comes up, however long it is held and however
// the screen reports the held key's repeats; the repeats reach nothing the
// click put the focus on. A button that disabled itself keeps the model's
// focus: the keys pressed then do nothing, and Tab goes on from its place.
#include "qt_fixture.h"

#include "platform/qt/qt_widgets.h"
#include "platform/win/input.h"
#include "platform/win/services.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <map>
#include <vector>

namespace qtd::test {
namespace { namespace TAVIK_TEST_FILE {

constexpr int kDialog = 2531;
constexpr int kFirst = 1001;  // clicking it may move the focus (g_focusAfterFirst)
constexpr int kSecond = 1002; // clicking it disables it
constexpr int kEdit = 1003;
constexpr int kCheck = 1004;

std::map<int, int> g_clicks; // BN_CLICKED per control
int g_focusAfterFirst = 0;   // where a click on the first button puts the focus (0: nowhere else)
WNDPROC g_proc = nullptr;

LRESULT Parent(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        const int id = LOWORD(wParam);
        ++g_clicks[id];
        if (id == kFirst && g_focusAfterFirst) ::SetFocus(GetDlgItem(hwnd, g_focusAfterFirst));
        if (id == kSecond) ::EnableWindow(GetDlgItem(hwnd, kSecond), FALSE);
    }
    return CallWindowProc(g_proc, hwnd, message, wParam, lParam);
}

class ButtonKeysTest : public DisplayTest {
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        win::DialogTemplate t;
        t.id = kDialog;
        t.caption = "Кнопки";
        t.cx = 200;
        t.cy = 100;
        t.style |= WS_VISIBLE;
        t.items = {
            win::dlg::PushButton("Первая", kFirst, 5, 5, 50, 14),
            win::dlg::PushButton("Вторая", kSecond, 60, 5, 50, 14),
            win::dlg::Edit(kEdit, 5, 25, 100, 14),
            win::dlg::CheckBox("Флажок", kCheck, 5, 45, 100, 12),
        };
        win::RegisterDialog(t);
        dialog_ = win::CreateDialogWindow(*win::FindDialog(kDialog), nullptr, 0, 0, nullptr);
        ASSERT_NE(dialog_, nullptr);
        g_proc = reinterpret_cast<WNDPROC>(SetWindowLongPtr(dialog_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Parent)));
        g_clicks.clear();
        g_focusAfterFirst = 0;
        WidgetOf<QWidget>(dialog_)->window()->show();
        QCoreApplication::processEvents();
    }
    HWND Item(int id) const { return GetDlgItem(dialog_, id); }
    void Focus(int id)
    {
        ASSERT_TRUE(win::input::Focus(Item(id)));
        D().Flush();
        QCoreApplication::processEvents();
    }
    // Space going down or coming up, as the screen reports it: to the
    // widget with Qt's focus (or `to`), at the server's time `at`, marked as
    // a repeat or not.
    void Space(QEvent::Type type, quint64 at, bool repeat = false, QWidget* to = nullptr)
    {
        QWidget* focus = to ? to : QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QKeyEvent key(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), repeat);
        key.setTimestamp(at);
        QApplication::sendEvent(focus, &key);
        D().Flush();
        QCoreApplication::processEvents();
    }
    HWND dialog_ = nullptr;
};

// A held Space as X reports it: the press, then at each repeat a release
// and a press at the same moment, marked as a repeat where Qt saw the pair
// together, unmarked where it did not; the release at the end. One click,
// as the key comes up (or at the first release Qt did not see the repeat in).
TEST_F(ButtonKeysTest, AHeldSpaceClicksAButtonOnce)
{
    const struct Case {
        const char* what;
        bool marked; // Qt marked the repeats
        int check;   // on the check box rather than the push button
    } cases[] = {
        {"repeats marked", true, 0},
        {"repeats unmarked", false, 0},
        {"repeats unmarked, a check box", false, kCheck},
    };
    quint64 at = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_clicks.clear();
        const int id = c.check ? c.check : kFirst;
        Focus(id);
        const UINT checked = static_cast<UINT>(SendMessage(Item(kCheck), BM_GETCHECK, 0, 0));
        Space(QEvent::KeyPress, at += 1000);
        // Down, and not clicked yet.
        EXPECT_EQ(g_clicks[id], 0);
        EXPECT_TRUE(SendMessage(Item(id), BM_GETSTATE, 0, 0) & BST_PUSHED);
        at += 500;
        for (int i = 0; i < 9; ++i, at += 33) {
            Space(QEvent::KeyRelease, at, c.marked);
            Space(QEvent::KeyPress, at, c.marked);
        }
        Space(QEvent::KeyRelease, at += 100);
        EXPECT_EQ(g_clicks[id], 1);
        EXPECT_FALSE(SendMessage(Item(id), BM_GETSTATE, 0, 0) & BST_PUSHED);
        if (c.check) {
            EXPECT_NE(static_cast<UINT>(SendMessage(Item(kCheck), BM_GETCHECK, 0, 0)), checked);
        }
        // A press anew clicks again.
        Space(QEvent::KeyPress, at += 300);
        Space(QEvent::KeyRelease, at += 80);
        EXPECT_EQ(g_clicks[id], 2);
    }
}

// A click (at the first release not seen as a repeat) that puts the focus
// on another button or into an edit: the rest of the held key goes nowhere
// there. No click on the other button, no space in the edit.
TEST_F(ButtonKeysTest, TheRestOfAHeldSpaceGoesNowhereAfterTheClick)
{
    quint64 at = 50000;
    for (int to : {kSecond, kEdit}) {
        SCOPED_TRACE(to);
        g_clicks.clear();
        g_focusAfterFirst = to;
        SetWindowText(Item(kEdit), "abc");
        Focus(kFirst);
        Space(QEvent::KeyPress, at += 1000);
        Space(QEvent::KeyRelease, at += 660);
        ASSERT_EQ(g_clicks[kFirst], 1);
        ASSERT_EQ(GetFocus(), Item(to));
        for (int i = 0; i < 5; ++i) {
            Space(QEvent::KeyPress, at);
            Space(QEvent::KeyRelease, at += 33);
        }
        Space(QEvent::KeyPress, at);
        Space(QEvent::KeyRelease, at += 33);
        EXPECT_EQ(g_clicks[kSecond], 0);
        EXPECT_EQ(win::GetText(Item(kEdit)), "abc");
        EXPECT_EQ(GetFocus(), Item(to));
    }
}

// The second button disables itself when clicked: the model's focus stays
// on it, Qt's goes to the dialog around it; Space and Enter do nothing, Tab
// goes on to the edit after it, where the keys are the edit's again.
TEST_F(ButtonKeysTest, KeysOnAButtonThatDisabledItselfDoNothing)
{
    Focus(kSecond);
    Space(QEvent::KeyPress, 100);
    Space(QEvent::KeyRelease, 200);
    ASSERT_EQ(g_clicks[kSecond], 1);
    ASSERT_FALSE(IsWindowEnabled(Item(kSecond)));
    EXPECT_EQ(GetFocus(), Item(kSecond));
    QWidget* holder = QApplication::focusWidget();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(D().HandleFor(holder), dialog_);
    for (quint64 at = 1000; at < 1500; at += 100) {
        Space(QEvent::KeyPress, at);
        Space(QEvent::KeyRelease, at + 50);
    }
    for (int k : {Qt::Key_Return, Qt::Key_Return, Qt::Key_Tab}) {
        QKeyEvent key(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(QApplication::focusWidget(), &key);
        D().Flush();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(g_clicks[kSecond], 1);
    EXPECT_EQ(g_clicks[kFirst], 0);
    EXPECT_EQ(GetFocus(), Item(kEdit));
    EXPECT_EQ(D().HandleFor(QApplication::focusWidget()), Item(kEdit));
    // Enabled again with the focus on it, it has the keys back.
    ::SetFocus(Item(kSecond));
    D().Flush();
    EXPECT_EQ(QApplication::focusWidget(), holder);
    ::EnableWindow(Item(kSecond), TRUE);
    D().Flush();
    QCoreApplication::processEvents();
    EXPECT_EQ(D().HandleFor(QApplication::focusWidget()), Item(kSecond));
}

// Space held on a button of a message box the program shows (Qt's own
// button, not the model's): down with the key, one click as the key comes
// up (or at the first release Qt did not see the repeat in), whatever the
// repeats; the box answers that button and nothing under it is clicked.
TEST_F(ButtonKeysTest, AHeldSpaceClicksAMessageBoxsButtonOnce)
{
    const struct Case {
        const char* what;
        unsigned type;
        int answer; // its default button's
        bool pairs; // the repeats as a release and a press (else presses alone)
        bool marked;
    } cases[] = {
        {"«ОК», repeats as marked presses", MB_OK, IDOK, false, true},
        {"«Да», repeats as marked pairs", MB_YESNO | MB_ICONQUESTION, IDYES, true, true},
        {"«Да», repeats as unmarked pairs", MB_YESNO | MB_ICONQUESTION, IDYES, true, false},
    };
    quint64 at = 90000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_clicks.clear();
        Focus(kFirst);
        bool shown = false, downAtPress = false;
        int clicks = 0, clicksBeforeUp = -1;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            shown = true;
            QAbstractButton* button = box->defaultButton();
            QObject::connect(button, &QAbstractButton::clicked, [&] { ++clicks; });
            Space(QEvent::KeyPress, at += 1000, false, button);
            downAtPress = button->isDown() && clicks == 0;
            at += 500;
            for (int i = 0; i < 9; ++i, at += 33) {
                if (c.pairs) Space(QEvent::KeyRelease, at, c.marked, button);
                Space(QEvent::KeyPress, at, c.marked, button);
            }
            clicksBeforeUp = clicks;
            Space(QEvent::KeyRelease, at += 100, false, button);
            if (box->isVisible()) box->reject(); // (not answered: the checks below say so)
        });
        const int answer = win::MessageBox("Продолжить?", "Telvyn", c.type);
        ASSERT_TRUE(shown);
        EXPECT_TRUE(downAtPress);
        EXPECT_EQ(clicksBeforeUp, c.marked ? 0 : 1);
        EXPECT_EQ(clicks, 1);
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(g_clicks[kFirst], 0);
        EXPECT_EQ(GetFocus(), Item(kFirst));
    }
}

}} // namespace
} // namespace qtd::test
