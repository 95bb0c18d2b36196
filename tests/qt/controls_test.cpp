// The richer controls: tree, grid, up-down with its buddy, list box, and a
// message box answered by a click.
#include "qt_fixture.h"

#include "platform/qt/qt_text.h"
#include "platform/qt/qt_widgets.h"
#include "platform/win/input.h"
#include "platform/win/msgbox.h"

#include <QAbstractItemDelegate>
#include <QFontMetrics>
#include <QComboBox>
#include <QHeaderView>
#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

namespace qtd::test {
namespace { namespace TAVIK_TEST_FILE {

constexpr int kDialog = 2529;
constexpr int kTree = 100;
constexpr int kGrid = 101;
constexpr int kBuddy = 2414;
constexpr int kSpin = 2438;
constexpr int kList = 102;

std::vector<UINT> g_notes;      // WM_NOTIFY codes the dialog got
std::vector<WORD> g_commands;   // WM_COMMAND notification codes
WNDPROC g_proc = nullptr;
std::function<void()> g_afterCellChange; // what the dialog does once a cell is changed

// The dialog's own code: records notifications; the grid takes no digits.
LRESULT Parent(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NOTIFY) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        g_notes.push_back(header->code);
        if (header->code == GRN_CHAR) return std::isdigit(static_cast<int>(reinterpret_cast<NMGRID*>(lParam)->ch)) ? 1 : 0;
        if (header->code == GRN_CELLCHANGED && g_afterCellChange) g_afterCellChange();
    }
    if (message == WM_COMMAND) g_commands.push_back(HIWORD(wParam));
    return CallWindowProc(g_proc, hwnd, message, wParam, lParam);
}

bool Seen(UINT code)
{
    for (UINT c : g_notes)
        if (c == code) return true;
    return false;
}

HTREEITEM Insert(HWND tree, HTREEITEM parent, const char* text)
{
    TVINSERTSTRUCT insert;
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = const_cast<char*>(text);
    return reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&insert)));
}

class ControlsTest : public DisplayTest {
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        win::DialogTemplate t;
        t.id = kDialog;
        t.caption = "Пользовательск.";
        t.cx = 300;
        t.cy = 200;
        t.style |= WS_VISIBLE;
        t.items = {
            win::dlg::Tree(kTree, 5, 5, 120, 90),
            win::dlg::Grid(kGrid, 130, 5, 160, 90),
            win::dlg::Edit(kBuddy, 5, 100, 40, 14),
            win::dlg::Spin(kSpin, 0, 0, 11, 14),
            win::dlg::ListBox(kList, 60, 100, 80, 60),
        };
        win::RegisterDialog(t);
        dialog_ = win::CreateDialogWindow(*win::FindDialog(kDialog), nullptr, 0, 0, nullptr);
        ASSERT_NE(dialog_, nullptr);
        g_proc = reinterpret_cast<WNDPROC>(SetWindowLongPtr(dialog_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Parent)));
        g_notes.clear();
        g_commands.clear();
    }
    HWND Item(int id) { return GetDlgItem(dialog_, id); }
    // Opens the table's own editor on a text cell, as the user does.
    static QLineEdit* OpenEditor(QTableWidget& table, int row, int column)
    {
        const QModelIndex cell = table.model()->index(row, column);
        table.setCurrentIndex(cell);
        table.edit(cell);
        return table.viewport()->findChild<QLineEdit*>();
    }
    HWND dialog_ = nullptr;
};

TEST_F(ControlsTest, TheTreeShowsTheModelsItemsAndTakesTheUsersChoices)
{
    const HWND tree = Item(kTree);
    HTREEITEM info = Insert(tree, TVI_ROOT, "Информация о радиостанции");
    HTREEITEM heading = Insert(tree, TVI_ROOT, "Транкинг JX");
    HTREEITEM site = Insert(tree, heading, "Сайт");
    SendMessage(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(heading));

    auto* widget = WidgetOf<QTreeWidget>(tree);
    ASSERT_NE(widget, nullptr);
    ASSERT_EQ(widget->topLevelItemCount(), 2);
    EXPECT_EQ(widget->topLevelItem(0)->text(0), QString::fromUtf8(u8"Информация о радиостанции"));
    QTreeWidgetItem* headingItem = widget->topLevelItem(1);
    ASSERT_EQ(headingItem->childCount(), 1);
    EXPECT_TRUE(headingItem->isExpanded());

    widget->setCurrentItem(headingItem->child(0)); // as a click selects it
    EXPECT_EQ(reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_CARET, 0)), site);
    EXPECT_TRUE(Seen(TVN_SELCHANGED));

    Q_EMIT widget->itemDoubleClicked(widget->topLevelItem(0), 0);
    EXPECT_TRUE(Seen(NM_DBLCLK));
    EXPECT_EQ(reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_CARET, 0)), info);

    headingItem->setExpanded(false); // the user closes the heading
    EXPECT_TRUE(Seen(TVN_ITEMEXPANDING));
    TVITEM item;
    item.mask = TVIF_STATE | TVIF_HANDLE;
    item.hItem = heading;
    item.stateMask = TVIS_EXPANDED;
    SendMessage(tree, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(item.state & TVIS_EXPANDED, 0u);
}

TEST_F(ControlsTest, TheGridIsAnEditableTableWhoseEditsTheModelFilters)
{
    const HWND grid = Item(kGrid);
    win::GridColumn name;
    name.header = "Имя";
    name.width = 90;
    win::GridColumn fixed;
    fixed.header = "Номер";
    fixed.readOnly = true;
    win::GridColumn longHeader; // the default width, narrower than its header
    longHeader.header = "Интервал повторения вызова";
    win::GridSetColumns(grid, {name, fixed, longHeader});
    win::GridSetRowCount(grid, 2);
    win::GridSetCellText(grid, 0, 0, "Сайт 1");
    win::GridSetCellText(grid, 0, 1, "1");

    auto* table = WidgetOf<QTableWidget>(grid);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rowCount(), 2);
    ASSERT_EQ(table->columnCount(), 3);
    EXPECT_EQ(table->item(0, 0)->text(), QString::fromUtf8(u8"Сайт 1"));
    EXPECT_EQ(table->horizontalHeaderItem(0)->text(), QString::fromUtf8(u8"Имя"));
    EXPECT_EQ(table->columnWidth(0), 90);
    // A header wider than its column widens the column on the screen.
    const QFontMetrics headerFont = table->horizontalHeader()->fontMetrics();
    EXPECT_GT(table->columnWidth(2), headerFont.horizontalAdvance(table->horizontalHeaderItem(2)->text()));
    EXPECT_GT(table->columnWidth(2), win::GridColumn().width);
    EXPECT_GE(table->columnWidth(1), headerFont.horizontalAdvance(QString::fromUtf8(u8"Номер")));
    EXPECT_FALSE(table->item(0, 1)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(table->item(0, 0)->flags() & Qt::ItemIsEditable);

    // The user edits a cell in the table's own editor and leaves it.
    QLineEdit* editor = OpenEditor(*table, 1, 0);
    ASSERT_NE(editor, nullptr);
    editor->setText(QString::fromUtf8(u8"Ре1пи2тер"));
    Q_EMIT table->itemDelegate()->commitData(editor);
    EXPECT_EQ(win::GridGetCellText(grid, 1, 0), "Репитер");
    EXPECT_EQ(table->item(1, 0)->text(), QString::fromUtf8(u8"Репитер"));
    EXPECT_TRUE(Seen(GRN_CELLCHANGED));

    // The user widens a column: the model keeps the width, the owner hears of it.
    table->horizontalHeader()->resizeSection(0, 140);
    EXPECT_EQ(win::WindowFromHandle(grid)->grid.columns[0].width, 140);
    EXPECT_TRUE(Seen(GRN_COLUMNRESIZED));
}

TEST_F(ControlsTest, HeadersAndChoicesThatWouldBeCutOffGetTheWidthOfTheirText)
{
    const HWND grid = Item(kGrid);
    win::GridColumn header;
    header.header = "Интервал повторения вызова";
    win::GridColumn choice;
    choice.header = "Тон";
    choice.kind = win::GridColumnKind::DropDownList;
    choice.choices = {"Нет", "Сигнализация по первому каналу приоритета"};
    win::GridSetColumns(grid, {header, choice});
    win::GridSetRowCount(grid, 1);
    win::GridSetCellText(grid, 0, 1, choice.choices[1]);
    auto* table = WidgetOf<QTableWidget>(grid);
    ASSERT_NE(table, nullptr);
    // The current column's header is drawn in bold: it fits even so.
    QFont bold = table->horizontalHeader()->font();
    bold.setBold(true);
    for (int c = 0; c < 2; ++c)
        EXPECT_GT(table->columnWidth(c), QFontMetrics(bold).horizontalAdvance(table->horizontalHeaderItem(c)->text()))
            << c;
    EXPECT_GT(table->columnWidth(1), table->fontMetrics().horizontalAdvance(table->item(0, 1)->text()));

    // A narrow drop-down box opens a list as wide as its longest choice.
    const HWND combo = CreateWindowEx(0, WC_COMBOBOX, "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 150, 100, 40, 60,
                                      dialog_, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(103)), nullptr, nullptr);
    ASSERT_NE(combo, nullptr);
    for (const std::string& text : choice.choices)
        SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    auto* box = WidgetOf<QComboBox>(combo);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->count(), 2);
    EXPECT_LT(box->width(), box->fontMetrics().horizontalAdvance(box->itemText(1)));
    EXPECT_GT(box->view()->minimumWidth(), box->view()->fontMetrics().horizontalAdvance(box->itemText(1)));
}

// Enter in a cell's editor keeps the edit at once, before any other key
// reaches the grid's owner; Escape throws the edit away.
TEST_F(ControlsTest, EnterKeepsAGridEditAndEscapeThrowsItAway)
{
    const HWND grid = Item(kGrid);
    win::GridColumn name;
    name.header = "Имя";
    win::GridColumn list;
    list.header = "Тип";
    list.kind = win::GridColumnKind::DropDownList;
    list.choices = {"Нет", "Ruvio", "Nemra"};
    win::GridSetColumns(grid, {name, list});
    win::GridSetRowCount(grid, 2);
    win::GridSetCellText(grid, 0, 0, "Канал");
    win::GridSetCellText(grid, 0, 1, "Нет");
    auto* table = WidgetOf<QTableWidget>(grid);
    ASSERT_NE(table, nullptr);

    const struct {
        const char* what;
        int column;
        Qt::Key key;
        const char* kept;
    } cases[] = {
        {"Enter in a text cell", 0, Qt::Key_Return, "Репитер"},
        {"Enter on the keypad", 0, Qt::Key_Enter, "Репитер"},
        {"Escape in a text cell", 0, Qt::Key_Escape, "Канал"},
        {"Enter in a list cell", 1, Qt::Key_Return, "Nemra"},
        {"Escape in a list cell", 1, Qt::Key_Escape, "Нет"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        win::GridSetCellText(grid, 0, 0, "Канал");
        win::GridSetCellText(grid, 0, 1, "Нет");
        g_notes.clear();
        const QModelIndex cell = table->model()->index(0, c.column);
        table->setCurrentIndex(cell);
        table->edit(cell);
        QWidget* editor = table->indexWidget(cell);
        if (!editor) editor = table->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            combo->setCurrentIndex(2);
        else
            qobject_cast<QLineEdit*>(editor)->setText(QString::fromUtf8(u8"Репитер"));
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
        QApplication::sendEvent(editor, &press);
        // The model holds the cell's value as soon as the key is handled.
        EXPECT_EQ(win::GridGetCellText(grid, 0, c.column), c.kept);
        QApplication::processEvents();
        EXPECT_EQ(win::GridGetCellText(grid, 0, c.column), c.kept);
        EXPECT_EQ(table->item(0, c.column)->text(), FromCp(c.kept));
        EXPECT_EQ(table->indexWidget(cell), nullptr); // the editor is closed
        EXPECT_EQ(Seen(GRN_CELLCHANGED), c.key != Qt::Key_Escape);
    }
}

// A character the program cannot hold, typed into a cell's editor, is
// refused there as an edit refuses it: a message naming it, and the editor
// without it; what can be held goes on being typed and is kept.
TEST_F(ControlsTest, ACharacterTheProgramCannotHoldTypedIntoACellIsRefusedWithAMessage)
{
    const HWND grid = Item(kGrid);
    win::GridColumn name;
    name.header = "Имя";
    win::GridSetColumns(grid, {name});
    win::GridSetRowCount(grid, 1);
    win::GridSetCellText(grid, 0, 0, "Канал");
    auto* table = WidgetOf<QTableWidget>(grid);
    ASSERT_NE(table, nullptr);
    win::ScopedRecordingMessageBoxes boxes;
    const QModelIndex cell = table->model()->index(0, 0);
    table->setCurrentIndex(cell);
    table->edit(cell);
    auto* line = qobject_cast<QLineEdit*>(table->indexWidget(cell));
    ASSERT_NE(line, nullptr);
    line->selectAll();
    const struct {
        const char* typed; // UTF-8
        const char* held;  // what the model's editor holds then
        const char* named; // the refused character, as the message names it
    } keys[] = {
        {"A", "A", nullptr}, {u8"\u2212", "A", "U+2212"}, {"x", "Ax", nullptr},
        {u8"\u2192", "Ax", "U+2192"}, {"B", "AxB", nullptr},
    };
    std::size_t messages = 0;
    for (const auto& k : keys) {
        SCOPED_TRACE(k.typed);
        const QString text = QString::fromUtf8(k.typed);
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QApplication::sendEvent(line, &press);
        EXPECT_TRUE(win::GridIsEditing(grid));
        EXPECT_EQ(win::WindowFromHandle(grid)->grid.editText, k.held);
        EXPECT_EQ(line->text(), QString::fromUtf8(k.held)); // the editor shows no more than the model holds
        if (k.named) {
            ++messages;
            ASSERT_EQ(boxes.shown.size(), messages);
            EXPECT_NE(boxes.shown.back().text.find(k.named), std::string::npos) << boxes.shown.back().text;
            EXPECT_EQ(boxes.shown.back().text, win::LackingCharacterMessage(k.typed, false));
        }
    }
    EXPECT_EQ(boxes.shown.size(), 2u);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(line, &enter);
    EXPECT_EQ(win::GridGetCellText(grid, 0, 0), "AxB");
    EXPECT_EQ(boxes.shown.size(), 2u);
}

// A cell of the widget that counts how often it is read.
class CountedCell : public QTableWidgetItem {
public:
    explicit CountedCell(int& reads) : reads_(reads) {}
    QVariant data(int role) const override
    {
        ++reads_;
        return QTableWidgetItem::data(role);
    }

private:
    int& reads_;
};

// An edit after which the owner writes every cell of the table anew (a
// recompute) is drawn once the input is handled, not once per cell written:
// each cell of the widget is gone over a few times, not once per cell.
TEST_F(ControlsTest, ATableTheOwnerRewritesAfterAnEditIsDrawnOnce)
{
    constexpr int kRows = 20, kColumns = 8;
    const HWND grid = Item(kGrid);
    std::vector<win::GridColumn> columns(kColumns);
    for (win::GridColumn& c : columns) c.header = "Поле";
    win::GridSetColumns(grid, columns);
    win::GridSetRowCount(grid, kRows);
    auto* table = WidgetOf<QTableWidget>(grid);
    ASSERT_NE(table, nullptr);
    int reads = 0;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) table->setItem(r, c, new CountedCell(reads));
    g_afterCellChange = [grid] {
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c) win::GridSetCellText(grid, r, c, "Зона " + std::to_string(r * kColumns + c));
    };

    QLineEdit* editor = OpenEditor(*table, 0, 0);
    ASSERT_NE(editor, nullptr);
    editor->setText(QString::fromUtf8(u8"Репитер"));
    reads = 0;
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor, &enter);
    g_afterCellChange = nullptr;

    EXPECT_TRUE(Seen(GRN_CELLCHANGED));
    EXPECT_EQ(table->item(0, 0)->text(), QString::fromUtf8(u8"Зона 0"));
    EXPECT_EQ(table->item(kRows - 1, kColumns - 1)->text(), QString::fromUtf8(u8"Зона 159"));
    EXPECT_LE(reads, 20 * kRows * kColumns);
}

TEST_F(ControlsTest, TheUpDownControlStepsItsBuddy)
{
    const HWND spin = Item(kSpin);
    SendMessage(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(Item(kBuddy)), 0);
    SendMessage(spin, UDM_SETRANGE32, static_cast<WPARAM>(-1000), 1000);
    SendMessage(spin, UDM_SETPOS32, 0, 5);
    auto* widget = WidgetOf<QWidget>(spin);
    ASSERT_NE(widget, nullptr);
    QList<QToolButton*> arrows = widget->findChildren<QToolButton*>();
    ASSERT_EQ(arrows.size(), 2);
    QToolButton* up = arrows.front()->arrowType() == Qt::UpArrow ? arrows.front() : arrows.back();
    up->click();
    EXPECT_EQ(SendMessage(spin, UDM_GETPOS32, 0, 0), 6);
    EXPECT_EQ(WidgetOf<QLineEdit>(Item(kBuddy))->text(), QStringLiteral("6"));
    // The arrows sit on the buddy's right edge.
    const QRect buddy = D().WidgetFor(Item(kBuddy))->geometry();
    EXPECT_EQ(widget->geometry().right(), buddy.right());
    EXPECT_EQ(widget->geometry().top(), buddy.top());
}

// A password field's text never enters the widget: it shows as many
// hidden stand-ins, and the window keeps the only copy.
TEST_F(ControlsTest, APasswordFieldsTextStaysOutOfTheWidget)
{
    const HWND edit = Item(kBuddy);
    SendMessage(edit, EM_SETPASSWORDCHAR, '*', 0);
    SetWindowText(edit, "Qz7#Kp2!");
    auto* widget = WidgetOf<QLineEdit>(edit);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->echoMode(), QLineEdit::Password);
    EXPECT_EQ(widget->text().size(), 8);
    EXPECT_FALSE(widget->text().contains(QStringLiteral("Qz7")));
    EXPECT_EQ(win::GetText(edit), "Qz7#Kp2!");
}

TEST_F(ControlsTest, AListBoxChoiceNotifiesTheDialog)
{
    const HWND list = Item(kList);
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Низк."));
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("УВЧ"));
    auto* widget = WidgetOf<QListWidget>(list);
    ASSERT_NE(widget, nullptr);
    ASSERT_EQ(widget->count(), 2);
    Q_EMIT widget->itemClicked(widget->item(1));
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
    EXPECT_TRUE(widget->item(1)->isSelected());
    EXPECT_NE(std::find(g_commands.begin(), g_commands.end(), LBN_SELCHANGE), g_commands.end());
}

// A dialog `id` with a Nemra code's drop-down combo (4008) that shows "023"
// of its codes.
HWND NemraDialog(UINT id)
{
    win::DialogTemplate t;
    t.id = id;
    t.caption = "Nemra";
    t.cx = 150;
    t.cy = 40;
    t.style |= WS_VISIBLE;
    t.items = {win::dlg::Combo(4008, 10, 10, 62, 90, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP)};
    win::RegisterDialog(t);
    const HWND dialog = win::CreateDialogWindow(*win::FindDialog(id), nullptr, 0, 0, nullptr);
    if (!dialog) return nullptr;
    const HWND combo = GetDlgItem(dialog, 4008);
    for (const char* code : {"Нет", "023", "025"}) SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(code));
    SendMessage(combo, CB_SETCURSEL, 1, 0);
    return dialog;
}

// A disabled drop-down combo (a Nemra code that does not apply) shows its
// text greyed, not highlighted as if selected, whatever part of it the
// model has selected.
TEST_F(ControlsTest, ADisabledComboShowsItsTextWithoutTheSelectionsHighlight)
{
    const HWND dialog = NemraDialog(2903);
    ASSERT_NE(dialog, nullptr);
    const HWND combo = GetDlgItem(dialog, 4008);
    SendMessage(combo, CB_SETEDITSEL, 0, MAKELPARAM(0, 0xFFFF));
    EnableWindow(combo, FALSE);
    D().Flush();
    auto* widget = WidgetOf<QComboBox>(combo);
    ASSERT_NE(widget, nullptr);
    ASSERT_FALSE(widget->isEnabled());
    ASSERT_EQ(widget->currentText(), QStringLiteral("023"));
    widget->window()->show();
    QCoreApplication::processEvents();
    const QImage shot = widget->grab().toImage();
    const QPalette palette = QApplication::palette();
    int highlighted = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
                if (c == palette.color(group, QPalette::Highlight)) {
                    ++highlighted;
                    break;
                }
        }
    EXPECT_EQ(highlighted, 0);
    if (const char* dir = std::getenv("TAVIK_SCREENSHOT_DIR"))
        shot.save(QString::fromLocal8Bit(dir) + QStringLiteral("/disabled_combo.png"));
    DestroyWindow(dialog);
}

// The text of an editable combo (a Nemra code) takes the keys of an edit's
// text on the screen: each key goes to the model's combo, which shows the
// text and the selection it makes; F4 opens the list.
TEST_F(ControlsTest, AnEditableCombosTextTakesTheKeysOfAnEdit)
{
    const HWND dialog = NemraDialog(2904);
    ASSERT_NE(dialog, nullptr);
    const HWND combo = GetDlgItem(dialog, 4008);
    ASSERT_TRUE(win::input::Focus(combo));
    D().Flush();
    auto* widget = WidgetOf<QComboBox>(combo);
    ASSERT_NE(widget, nullptr);
    widget->window()->show();
    QCoreApplication::processEvents();
    const auto key = [&](int k, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, k, mods, text);
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, k, mods, text);
        QApplication::sendEvent(widget, &release);
        D().Flush();
        QCoreApplication::processEvents();
    };
    const auto selection = [&] {
        DWORD start = 0, end = 0;
        SendMessage(combo, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return std::make_pair(static_cast<int>(start), static_cast<int>(end));
    };
    key(Qt::Key_End);
    key(Qt::Key_Backspace);
    EXPECT_EQ(win::GetText(combo), "02");
    EXPECT_EQ(widget->lineEdit()->text(), QStringLiteral("02"));
    key(Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
    EXPECT_EQ(selection(), std::make_pair(0, 2));
    for (const char* c : {"1", "3", "1"}) key(Qt::Key_1, Qt::NoModifier, QString::fromLatin1(c));
    EXPECT_EQ(win::GetText(combo), "131");
    // Shift+Left twice from the end, then Delete: "1".
    key(Qt::Key_Left, Qt::ShiftModifier);
    key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(selection(), std::make_pair(1, 3));
    EXPECT_EQ(widget->lineEdit()->selectedText(), QStringLiteral("31"));
    key(Qt::Key_Delete);
    EXPECT_EQ(win::GetText(combo), "1");
    EXPECT_EQ(widget->lineEdit()->text(), QStringLiteral("1"));
    // Shift+Home selects back to the start; typing replaces it.
    key(Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_EQ(selection(), std::make_pair(0, 1));
    key(Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
    EXPECT_EQ(win::GetText(combo), "5");
    // F4 opens the list, in the model as on the screen.
    key(Qt::Key_F4);
    EXPECT_EQ(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0), TRUE);
    widget->hidePopup();
    QCoreApplication::processEvents();
    EXPECT_EQ(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0), FALSE);
    DestroyWindow(dialog);
}

TEST_F(ControlsTest, AMessageBoxAnswersWithTheButtonTheUserClicks)
{
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        for (QAbstractButton* b : box->buttons())
            if (StripMnemonic(b->text()) == QString::fromUtf8(u8"Нет")) b->click();
    });
    EXPECT_EQ(win::MessageBox("Сохранить изменения?", "Telvyn", MB_YESNOCANCEL | MB_ICONQUESTION), IDNO);
}

}} // namespace
} // namespace qtd::test
