// A held key on a program too busy to read its repeats as they come: the
// keys wait in the queue, the release behind the repeats. The repeats the
// program has not read fold into one, which acts only if the key is still
// down when the program gets to it; so nothing acts once the key is up, and
// held on, the key acts once each time the program comes back for more. No
// repeat reaches a window under a message box.
//
// The keys go to the top-level window as the window system hands them in
// (posted, all of them before the program reads any), in the forms X gives
// a held key: presses marked as repeats, a release and a press at the same
// moment marked as a repeat, or the same pair unmarked (Qt had not seen the
// press behind the release yet).
#include "qt_fixture.h"

#include "platform/win/input.h"
#include "platform/win/services.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <utility>
#include <vector>

namespace qtd::test {
namespace { namespace TAVIK_TEST_FILE {

constexpr int kDialog = 2532;
constexpr int kAppend = 1001; // adds a record
constexpr int kDelete = 1002; // asks "Удалить запись?" and deletes on ОК
constexpr int kEdit = 1003;
constexpr int kCombo = 1004;
constexpr int kList = 1005;
constexpr int kCheck = 1006;

int g_records = 0;
int g_questions = 0;
WNDPROC g_proc = nullptr;

LRESULT Parent(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        if (LOWORD(wParam) == kAppend) ++g_records;
        if (LOWORD(wParam) == kDelete) {
            ++g_questions;
            if (win::MessageBox("Удалить запись?", "Telvyn", MB_OKCANCEL | MB_ICONQUESTION) == IDOK) --g_records;
        }
    }
    return CallWindowProc(g_proc, hwnd, message, wParam, lParam);
}

// How X reports the repeats of a held key.
enum class Repeats { MarkedPresses, MarkedPairs, UnmarkedPairs };

const char* Name(Repeats r)
{
    switch (r) {
    case Repeats::MarkedPresses: return "presses marked as repeats";
    case Repeats::MarkedPairs: return "a release and a press, marked";
    case Repeats::UnmarkedPairs: return "a release and a press, unmarked";
    }
    return "";
}

// Tells of each message box as it shows, while it lives.
class BoxWatch : public QObject {
public:
    explicit BoxWatch(std::function<void(QMessageBox*)> shown) : shown_(std::move(shown)) { qApp->installEventFilter(this); }
    ~BoxWatch() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (auto* box = qobject_cast<QMessageBox*>(watched); box && event->type() == QEvent::Show) shown_(box);
        return false;
    }

private:
    std::function<void(QMessageBox*)> shown_;
};

class HeldKeysTest : public DisplayTest {
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        win::DialogTemplate t;
        t.id = kDialog;
        t.caption = "Записи";
        t.cx = 200;
        t.cy = 90;
        t.style |= WS_VISIBLE;
        t.items = {
            win::dlg::PushButton("Добавить", kAppend, 5, 5, 50, 14),
            win::dlg::PushButton("Удалить", kDelete, 60, 5, 50, 14),
            win::dlg::Edit(kEdit, 5, 25, 100, 14),
            win::dlg::Combo(kCombo, 110, 25, 60, 120),
            win::dlg::ListBox(kList, 5, 45, 60, 40),
            win::dlg::CheckBox("Флажок", kCheck, 110, 45, 60, 12),
        };
        win::RegisterDialog(t);
        dialog_ = win::CreateDialogWindow(*win::FindDialog(kDialog), nullptr, 0, 0, nullptr);
        ASSERT_NE(dialog_, nullptr);
        for (int id : {kCombo, kList})
            for (const char* item : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"})
                SendMessage(GetDlgItem(dialog_, id), id == kCombo ? CB_ADDSTRING : LB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(item));
        g_proc = reinterpret_cast<WNDPROC>(SetWindowLongPtr(dialog_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Parent)));
        g_records = 0;
        g_questions = 0;
        WidgetOf<QWidget>(dialog_)->window()->show();
        Settle();
    }
    HWND Item(int id) const { return GetDlgItem(dialog_, id); }
    QWindow* DialogWindow() { return WidgetOf<QWidget>(dialog_)->window()->windowHandle(); }
    void Focus(int id)
    {
        ASSERT_TRUE(win::input::Focus(Item(id)));
        Settle();
        ASSERT_EQ(D().HandleFor(QApplication::focusWidget()), Item(id));
    }

    // A key as the window system hands it to a top-level window, waiting
    // behind the keys before it.
    void Post(QWindow* window, QEvent::Type type, int key, bool repeat, quint64 at)
    {
        const QString text = key == Qt::Key_Return ? QStringLiteral("\r")
                             : key == Qt::Key_Tab  ? QStringLiteral("\t")
                             : key < 0x10000       ? QString(QChar(key)).toLower()
                                                   : QString();
        auto* event = new QKeyEvent(type, key, Qt::NoModifier, text, repeat);
        event->setTimestamp(at);
        QCoreApplication::postEvent(window, event);
    }
    // `count` repeats of a key held down since a moment before `at_`, in
    // the form `form`, one every 33 ms.
    void PostRepeats(QWindow* window, int key, Repeats form, int count)
    {
        for (int i = 0; i < count; ++i, at_ += 33) {
            if (form != Repeats::MarkedPresses) Post(window, QEvent::KeyRelease, key, form == Repeats::MarkedPairs, at_);
            Post(window, QEvent::KeyPress, key, form != Repeats::UnmarkedPairs, at_);
        }
    }
    // The key going down (and the first repeat coming 660 ms later).
    void PostPress(QWindow* window, int key)
    {
        Post(window, QEvent::KeyPress, key, false, at_ += 1000);
        at_ += 660;
    }
    void PostRelease(QWindow* window, int key) { Post(window, QEvent::KeyRelease, key, false, at_ += 20); }

    // Runs what waits, and what that posts, until nothing is left to do.
    void Settle()
    {
        D().Flush();
        int passes = 0;
        while (QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents)) {
            D().Flush();
            ASSERT_LT(++passes, 10000) << "the program never came to rest";
        }
    }

    HWND dialog_ = nullptr;
    quint64 at_ = 100000;
};

// A held Enter on «Добавить» whose repeats the program reads all at once
// (it was busy): one record when the key came up before the program read
// any of it; held on, one more for all the repeats read together, and one
// more each time the program comes back for the repeats that came since;
// none for those read with the release. Two presses are two records.
TEST_F(HeldKeysTest, AHeldKeyActsOnlyWhileItIsHeld)
{
    const struct Case {
        Repeats form;
        std::vector<int> batches; // the repeats read at each look of the program
        bool released;            // the release read with the last of them
        int records;
    } cases[] = {
        {Repeats::MarkedPresses, {30}, true, 1},     {Repeats::MarkedPairs, {30}, true, 1},
        {Repeats::UnmarkedPairs, {30}, true, 1},     {Repeats::MarkedPresses, {30}, false, 2},
        {Repeats::MarkedPairs, {30, 5, 5}, true, 3}, {Repeats::UnmarkedPairs, {30, 5, 5}, false, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.form));
        SCOPED_TRACE(c.released ? "released" : "held on");
        Focus(kAppend);
        g_records = 0;
        QWindow* window = DialogWindow();
        PostPress(window, Qt::Key_Return);
        for (size_t i = 0; i < c.batches.size(); ++i) {
            PostRepeats(window, Qt::Key_Return, c.form, c.batches[i]);
            if (c.released && i + 1 == c.batches.size()) PostRelease(window, Qt::Key_Return);
            Settle();
        }
        EXPECT_EQ(g_records, c.records);
        if (!c.released) {
            PostRelease(window, Qt::Key_Return);
            Settle();
            EXPECT_EQ(g_records, c.records);
        }
        EXPECT_EQ(GetFocus(), Item(kAppend));
    }
    // Enter pressed twice before the program reads either: two records.
    g_records = 0;
    QWindow* window = DialogWindow();
    for (int i = 0; i < 2; ++i) {
        PostPress(window, Qt::Key_Return);
        PostRelease(window, Qt::Key_Return);
    }
    Settle();
    EXPECT_EQ(g_records, 2);
}

// Whatever the key and the control it goes to (a letter typed into an edit,
// Down in a drop-down list or a list box, Space on a check box, Enter on a
// button), held with its release read along with its repeats, it acts as
// one press. Then Tab pressed behind a held Enter's repeats: the repeat
// read before it acts first, on «Добавить», and Tab moves the focus on.
TEST_F(HeldKeysTest, RepeatsFoldWhateverTheKeyAndKeepTheirPlaceBeforeTheNextKey)
{
    const auto selected = [this](int id) {
        return static_cast<int>(SendMessage(Item(id), id == kCombo ? CB_GETCURSEL : LB_GETCURSEL, 0, 0));
    };
    const struct Case {
        const char* what;
        int control;
        int key;
        std::function<bool()> once; // what one press does, and no more
    } cases[] = {
        {"a letter in an edit", kEdit, Qt::Key_X, [this] { return win::GetText(Item(kEdit)) == "x"; }},
        {"Down in a drop-down list", kCombo, Qt::Key_Down, [&] { return selected(kCombo) == 1; }},
        {"Down in a list box", kList, Qt::Key_Down, [&] { return selected(kList) == 1; }},
        {"Space on a check box", kCheck, Qt::Key_Space,
         [this] { return SendMessage(Item(kCheck), BM_GETCHECK, 0, 0) == BST_CHECKED; }},
        {"Enter on a button", kAppend, Qt::Key_Return, [] { return g_records == 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SendMessage(Item(kCombo), CB_SETCURSEL, 0, 0);
        SendMessage(Item(kList), LB_SETCURSEL, 0, 0);
        Focus(c.control);
        QWindow* window = DialogWindow();
        PostPress(window, c.key);
        PostRepeats(window, c.key, Repeats::MarkedPairs, 20);
        PostRelease(window, c.key);
        Settle();
        EXPECT_TRUE(c.once()) << "edit \"" << win::GetText(Item(kEdit)) << "\", list " << selected(kCombo) << " "
                              << selected(kList) << ", records " << g_records;
        EXPECT_EQ(GetFocus(), Item(c.control));
    }

    Focus(kAppend);
    g_records = 0;
    QWindow* window = DialogWindow();
    PostPress(window, Qt::Key_Return);
    PostRepeats(window, Qt::Key_Return, Repeats::MarkedPresses, 20);
    Post(window, QEvent::KeyPress, Qt::Key_Tab, false, at_ += 5);
    Post(window, QEvent::KeyRelease, Qt::Key_Tab, false, at_ += 5);
    PostRelease(window, Qt::Key_Return);
    Settle();
    EXPECT_EQ(g_records, 2);
    EXPECT_EQ(GetFocus(), Item(kDelete));
}

// Enter held on «Удалить»: its press asks the question. The repeats the
// program reads while the box is up go to the box (the window system gives
// the box the keys) or, read before the box took them, to the window under
// it; those read once the box is gone go to that window again. None ever
// reaches «Удалить» under the box, and none acts once the key is up: the
// box takes a repeat only while the key is held in front of it (Enter on
// its default button «ОК»: one delete), and the repeats read with the
// release, after it, ask nothing more. One question, at most one delete.
TEST_F(HeldKeysTest, RepeatsNeverReachAWindowUnderABox)
{
    const struct Case {
        const char* what;
        int toTheBox;   // repeats read while the box is up, given to the box
        int underIt;    // repeats read while the box is up, given to the window under it
        bool releasedWithThem;
        int afterIt;    // repeats read once the box is gone, with the release
        int answer;     // the test's answer when the box is still up after them
        int records;
    } cases[] = {
        {"to the box, released", 20, 0, true, 0, IDCANCEL, 5},
        {"to the box, held on, released once it is gone", 20, 0, false, 20, IDCANCEL, 4},
        {"to the window under the box, released", 0, 20, true, 0, IDCANCEL, 5},
        {"to the window under the box, held on", 0, 20, false, 20, IDOK, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Focus(kDelete);
        g_records = 5;
        g_questions = 0;
        QWindow* under = DialogWindow();
        // The box, once it is up: the repeats read while it is, and once the
        // program is at rest inside it (they have all been dealt with), the
        // test's answer if it is still up. Once it is gone, the rest of the
        // key, read with its release.
        int boxes = 0, answered = 0;
        bool released = false;
        BoxWatch watch([&](QMessageBox* box) {
            ++boxes;
            QWindow* front = box->windowHandle();
            ASSERT_NE(front, nullptr);
            PostRepeats(front, Qt::Key_Return, Repeats::MarkedPairs, c.toTheBox);
            PostRepeats(under, Qt::Key_Return, Repeats::MarkedPairs, c.underIt);
            if (c.releasedWithThem && !released) {
                PostRelease(c.toTheBox ? front : under, Qt::Key_Return);
                released = true;
            }
            QObject::connect(box, &QDialog::finished, [&] {
                if (released) return;
                PostRepeats(under, Qt::Key_Return, Repeats::MarkedPairs, c.afterIt);
                PostRelease(under, Qt::Key_Return);
                released = true;
            });
            // (Posted behind the repeats, and run once they have been.)
            QTimer::singleShot(0, box, [&, box] {
                Settle();
                if (QApplication::activeModalWidget() != box) return;
                ++answered;
                for (QAbstractButton* b : box->buttons())
                    if (box->buttonRole(b) == (c.answer == IDOK ? QMessageBox::AcceptRole : QMessageBox::RejectRole))
                        b->click();
            });
        });
        PostPress(under, Qt::Key_Return);
        Settle();
        EXPECT_TRUE(released);
        EXPECT_EQ(boxes, 1);
        EXPECT_EQ(g_questions, 1);
        EXPECT_EQ(g_records, c.records);
        // The box answered by a repeat only where the key was held on in front of it.
        EXPECT_EQ(answered, c.toTheBox && !c.releasedWithThem ? 0 : 1);
        EXPECT_EQ(GetFocus(), Item(kDelete));
    }
}

}} // namespace
} // namespace qtd::test
