// The keys of combo boxes and the selection of text fields on the screen,
// as a Windows form has them: PgUp and PgDn move a page of the list, the
// open list closes by Alt+Up as by Alt+Down and F4, and only the field
// with the focus draws its selected text.
#include "qt_fixture.h"

#include "platform/qt/qt_widgets.h"
#include "platform/win/input.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include <string>

namespace qtd::test {
namespace { namespace TAVIK_TEST_FILE {

constexpr int kList = 4001;  // a drop-down list
constexpr int kCode = 4002;  // an editable combo
constexpr int kAlias = 4003; // an edit
constexpr int kItems = 30;

class ComboKeysTest : public DisplayTest {
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        win::DialogTemplate t;
        t.id = 2911;
        t.caption = "Комбо";
        t.cx = 200;
        t.cy = 60;
        t.style |= WS_VISIBLE;
        t.items = {win::dlg::Combo(kList, 10, 10, 60, 120),
                   win::dlg::Combo(kCode, 80, 10, 60, 120, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP),
                   win::dlg::Edit(kAlias, 150, 10, 40, 14)};
        win::RegisterDialog(t);
        dialog_ = win::CreateDialogWindow(*win::FindDialog(t.id), nullptr, 0, 0, nullptr);
        ASSERT_NE(dialog_, nullptr);
        for (int id : {kList, kCode})
            for (int i = 0; i < kItems; ++i) {
                const std::string item = std::to_string(100 + i);
                SendMessage(GetDlgItem(dialog_, id), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
            }
        D().Flush();
        auto* any = WidgetOf<QWidget>(GetDlgItem(dialog_, kList));
        ASSERT_NE(any, nullptr);
        any->window()->show();
        any->window()->activateWindow();
        QApplication::setActiveWindow(any->window());
        QCoreApplication::processEvents();
    }
    // A key pressed on the widget that has the focus, as the keyboard sends it.
    void Key(QWidget* to, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QKeyEvent override(QEvent::ShortcutOverride, key, mods);
        QApplication::sendEvent(to, &override);
        QKeyEvent press(QEvent::KeyPress, key, mods);
        QApplication::sendEvent(to, &press);
        QKeyEvent release(QEvent::KeyRelease, key, mods);
        QApplication::sendEvent(to, &release);
        D().Flush();
        QCoreApplication::processEvents();
    }
    HWND dialog_ = nullptr;
};

// A page is the rows the open list shows less one: the row last in sight
// comes first. The list closed, in a drop-down list and an editable combo.
TEST_F(ComboKeysTest, PgUpAndPgDnMoveAPageOfTheList)
{
    const int page = win::kComboListRows - 1;
    const struct {
        int key;
        int selected;
    } steps[] = {{Qt::Key_PageDown, page},         {Qt::Key_PageDown, 2 * page}, {Qt::Key_PageDown, kItems - 1},
                 {Qt::Key_PageUp, kItems - 1 - page}, {Qt::Key_Down, kItems - page},  {Qt::Key_PageUp, kItems - 2 * page},
                 {Qt::Key_PageUp, 0},               {Qt::Key_PageUp, 0}};
    for (int id : {kList, kCode}) {
        SCOPED_TRACE(id);
        const HWND combo = GetDlgItem(dialog_, id);
        SendMessage(combo, CB_SETCURSEL, 0, 0);
        ASSERT_TRUE(win::input::Focus(combo));
        auto* widget = WidgetOf<QComboBox>(combo);
        ASSERT_NE(widget, nullptr);
        for (const auto& step : steps) {
            Key(widget, step.key);
            EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), step.selected) << step.key;
            EXPECT_EQ(widget->currentIndex(), step.selected) << step.key;
            EXPECT_EQ(widget->currentText(), QString::number(100 + step.selected)) << step.key;
            EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
        }
    }
}

// Alt+Down opens the list; Alt+Up, Alt+Down and F4 each close it again,
// in the model as on the screen.
TEST_F(ComboKeysTest, AltUpClosesTheOpenListAsAltDownAndF4Do)
{
    const struct {
        int key;
        Qt::KeyboardModifiers mods;
    } closers[] = {{Qt::Key_Up, Qt::AltModifier}, {Qt::Key_Down, Qt::AltModifier}, {Qt::Key_F4, Qt::NoModifier}};
    for (int id : {kList, kCode})
        for (const auto& closer : closers) {
            SCOPED_TRACE(std::to_string(id) + " " + std::to_string(closer.key));
            const HWND combo = GetDlgItem(dialog_, id);
            ASSERT_TRUE(win::input::Focus(combo));
            auto* widget = WidgetOf<QComboBox>(combo);
            ASSERT_NE(widget, nullptr);
            Key(widget, Qt::Key_Down, Qt::AltModifier);
            ASSERT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
            ASSERT_TRUE(widget->view()->isVisible());
            const int before = widget->currentIndex();
            Key(widget->view(), closer.key, closer.mods);
            EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
            EXPECT_FALSE(widget->view()->isVisible());
            // Closing chose nothing else.
            EXPECT_EQ(widget->currentIndex(), before);
        }
}

// The model selects a field's whole text when its value is set (a combo's
// choice, a record shown): only the field with the focus draws it.
TEST_F(ComboKeysTest, OnlyTheFocusedFieldDrawsItsSelection)
{
    const HWND list = GetDlgItem(dialog_, kList);
    const HWND code = GetDlgItem(dialog_, kCode);
    const HWND alias = GetDlgItem(dialog_, kAlias);
    SendMessage(code, CB_SETCURSEL, 3, 0);
    SetWindowText(alias, "ПОСТ");
    SendMessage(alias, EM_SETSEL, 0, -1);
    ASSERT_TRUE(win::input::Focus(list));
    auto* codeLine = WidgetOf<QComboBox>(code)->lineEdit();
    auto* aliasLine = WidgetOf<QLineEdit>(alias);
    ASSERT_NE(codeLine, nullptr);
    ASSERT_NE(aliasLine, nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(codeLine->text(), QStringLiteral("103"));
    EXPECT_FALSE(codeLine->hasSelectedText());
    EXPECT_EQ(aliasLine->text(), QString::fromUtf8(u8"ПОСТ"));
    EXPECT_FALSE(aliasLine->hasSelectedText());

    // Tab to each: its text selected, the one left draws none.
    const struct {
        HWND to;
        QLineEdit* line;
        QLineEdit* other;
        const char* text;
    } steps[] = {{code, codeLine, aliasLine, "103"}, {alias, aliasLine, codeLine, u8"ПОСТ"}};
    for (const auto& step : steps) {
        Key(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(GetFocus(), step.to);
        EXPECT_TRUE(step.line->hasFocus());
        EXPECT_EQ(step.line->selectedText(), QString::fromUtf8(step.text));
        EXPECT_FALSE(step.other->hasSelectedText());
    }
    // The model selects the combo's text while the edit has the focus.
    SendMessage(code, CB_SETCURSEL, 5, 0);
    D().Flush();
    EXPECT_EQ(codeLine->text(), QStringLiteral("105"));
    EXPECT_FALSE(codeLine->hasSelectedText());
    EXPECT_EQ(aliasLine->selectedText(), QString::fromUtf8(u8"ПОСТ"));
}

}} // namespace
} // namespace qtd::test
