// The keys of an edit's own habits as the screen hands them to the model:
// Ctrl+BackSpace deletes a word, Ctrl+Z undoes, and a paste of a text with a
// character the program cannot hold is refused with a message naming it,
// in an edit and in an editable combo alike.
#include "qt_fixture.h"

#include "platform/qt/qt_text.h"
#include "platform/win/input.h"
#include "platform/win/msgbox.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace qtd::test {
namespace { namespace TAVIK_TEST_FILE {

constexpr int kDialog = 4520, kEdit = 101, kCombo = 102;

win::DialogTemplate FieldsTemplate()
{
    win::DialogTemplate t;
    t.id = kDialog;
    t.caption = "Поля";
    t.cx = 200;
    t.cy = 80;
    t.style |= WS_VISIBLE;
    t.items = {
        win::dlg::Edit(kEdit, 10, 10, 100, 14),
        win::dlg::Combo(kCombo, 10, 30, 100, 80, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP),
    };
    return t;
}

void Key(QWidget* widget, int key, Qt::KeyboardModifiers mods, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(widget, &release);
}

class EditKeysTest : public DisplayTest {
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        win::RegisterDialog(FieldsTemplate());
        dialog_ = win::CreateDialogWindow(*win::FindDialog(kDialog), nullptr, 0, 0, nullptr);
        ASSERT_NE(dialog_, nullptr);
    }
    HWND Item(int id) { return GetDlgItem(dialog_, id); }
    // The line edit that shows the control, its text set and the caret at its end.
    QLineEdit* Start(int id, const char* text)
    {
        SetWindowText(Item(id), text);
        QLineEdit* line = id == kCombo ? WidgetOf<QComboBox>(Item(id))->lineEdit() : WidgetOf<QLineEdit>(Item(id));
        if (!line) return nullptr;
        line->setFocus();
        win::input::Focus(Item(id));
        line = id == kCombo ? WidgetOf<QComboBox>(Item(id))->lineEdit() : WidgetOf<QLineEdit>(Item(id));
        line->end(false);
        return line;
    }
    HWND dialog_ = nullptr;
};

TEST_F(EditKeysTest, CtrlBackSpaceAndCtrlZReachTheModelAsTheEditsOwnKeys)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, QString>> keys; // with Ctrl held unless the text is to be typed
        const char* expected;
    };
    const Case cases[] = {
        {"Ctrl+BackSpace: the last word", {{Qt::Key_Backspace, {}}}, "один два "},
        {"Ctrl+BackSpace twice: two words", {{Qt::Key_Backspace, {}}, {Qt::Key_Backspace, {}}}, "один "},
        {"Ctrl+Z after typing", {{Qt::Key_1, QStringLiteral("1")}, {Qt::Key_Z, {}}}, "один два три"},
        {"Ctrl+Z after Ctrl+BackSpace", {{Qt::Key_Backspace, {}}, {Qt::Key_Z, {}}}, "один два три"},
    };
    for (const Case& c : cases) {
        for (int id : {kEdit, kCombo}) {
            QLineEdit* line = Start(id, "один два три");
            ASSERT_NE(line, nullptr);
            for (const auto& [key, text] : c.keys)
                Key(line, key, text.isEmpty() ? Qt::ControlModifier : Qt::NoModifier, text);
            EXPECT_EQ(win::GetText(Item(id)), c.expected) << c.name << ", control " << id;
            WidgetOf<QWidget>(Item(id)); // the model's text drawn
            EXPECT_EQ(line->text(), FromCp(c.expected)) << c.name << ", control " << id;
        }
    }
}

TEST_F(EditKeysTest, APasteWithACharacterTheProgramCannotHoldIsRefusedByName)
{
    for (int id : {kEdit, kCombo}) {
        win::ScopedRecordingMessageBoxes boxes;
        QLineEdit* line = Start(id, "1");
        ASSERT_NE(line, nullptr);
        line->selectAll();
        QApplication::clipboard()->setText(QString::fromUtf8(u8"\u22125"));
        Key(line, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(win::GetText(Item(id)), "1") << id;
        ASSERT_EQ(boxes.shown.size(), 1u) << id;
        EXPECT_NE(boxes.shown[0].text.find("U+2212"), std::string::npos) << boxes.shown[0].text;
        // A line copied with its end goes in without it.
        QApplication::clipboard()->setText(QStringLiteral("460.0125\r\n"));
        line->selectAll();
        Key(line, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(win::GetText(Item(id)), "460.0125") << id;
        EXPECT_EQ(boxes.shown.size(), 1u) << id;
    }
}

}} // namespace ::TAVIK_TEST_FILE
} // namespace qtd::test
