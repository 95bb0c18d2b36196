// The widgets that draw the window model's classes. Each knows its window
// and hands the user's acts to the Display; none changes what it shows on its
// own: the Display reads it back from the model after every act.
#pragma once

#include "platform/qt/qt_display.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QFrame>
#include <QHash>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTreeWidget>
#include <QWindow>

#include <optional>
#include <utility>
#include <vector>

class QAbstractButton;
class QTimer;
class QWheelEvent;
class QTabBar;
class QToolButton;

namespace qtd {

// The colour that marks what is invalid: a control's frame and tint, a
// grid cell's background, a tab's text.
QColor InvalidMarkColour();
QColor InvalidTintColour();
// The item data of a grid cell drawn with the invalid mark.
constexpr int kInvalidCellRole = Qt::UserRole + 1;

// The part of a widget the widgets around it leave in sight, up to its
// window, in the widget's own coordinates (empty: none).
QRect PartInSight(const QWidget* widget);

// Maps a Qt key to the Windows virtual key (0 when there is none).
UINT VirtualKeyOf(int qtKey);
// Whether an edit keeps a key for itself (typing, deleting, moving the
// caret, the clipboard) rather than handing it to the dialog or frame.
bool EditKeepsKey(const QKeyEvent* event, bool multiLine);

// Routes the keys that belong to the model (Tab, Enter, Escape, function
// keys, accelerators) from any drawn widget to input::PressKey.
//
// A held key acts only while it is held, as on Windows: the repeats the
// program has not read yet fold into one, which acts once the keys read
// with it have been, and only if the key's release was not among them.
// However long a busy program took, nothing acts after the key is up but
// the one repeat it may have been acting on; and one that waited goes,
// like any key, to the window in front, never to one under a message box.
class KeyRouter : public QObject {
public:
    explicit KeyRouter(Display& display) : display_(display) {}
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A key that the main frame makes a command of is the frame's wherever
    // the focus is in its window: Qt's own shortcuts there do not take it.
    bool TakeFrameKey(QObject* watched, QKeyEvent* key);
    // Space going down or coming up (true: taken here).
    bool TakeSpace(QObject* watched, QKeyEvent* key);
    // A key event as the window system hands it to a top-level window,
    // before any widget sees it: true when it is a repeat kept back (or the
    // release half of one), to act later or never.
    bool FoldRepeat(QWindow* window, QKeyEvent* key);
    // The repeat kept back acts now, unless its window is gone.
    void ActOnRepeat();
    Display& display_;
    // When Space last came up (the X server's time of the event; 0: none),
    // and whether it last went down on a button.
    quint64 spaceUpAt_ = 0;
    bool spaceOnButton_ = false;
    // The repeats kept back, folded into their last one.
    struct Repeat {
        QPointer<QWindow> window;
        int key = 0;
        Qt::KeyboardModifiers modifiers;
        quint32 scanCode = 0, virtualKey = 0, nativeModifiers = 0;
        QString text;
        quint64 at = 0;
    };
    std::optional<Repeat> repeat_;
    bool repeatPosted_ = false;
    // The one a kept-back repeat acts by, as it passes the filter again.
    const QEvent* replayed_ = nullptr;
    // When each key last came up (the server's time; by Qt key).
    QHash<int, quint64> upAt_;
};

// Puts the window's menu bar in its keyboard mode, as Alt pressed and let go
// alone does (F10): the first title highlighted, the arrows move, Enter or
// Down opens, Escape leaves. False when the window shows no menu bar.
bool EnterMenuKeyboardMode(QMainWindow* main);

// The accelerator modifiers (FSHIFT, FCONTROL, FALT) of Qt's modifiers.
BYTE AcceleratorModifiers(Qt::KeyboardModifiers modifiers);

// The area of the document windows. Ctrl+Tab and Ctrl+Shift+Tab are the
// program's keys, not the area's own switch: the next page of a sheet that
// holds the focus, else the next document window, as Ctrl+F6.
class MdiBox : public QMdiArea {
public:
    using QMdiArea::QMdiArea;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;
};

// A single-line edit, or the edit part of a drop-down combo box (`combo`).
class EditBox : public QLineEdit {
public:
    EditBox(Display& display, HWND hwnd, bool combo, QWidget* parent = nullptr);
    HWND Handle() const { return hwnd_; }
    void SelectionRange(int& start, int& end) const;
    // Shows the model's text and selection, the caret at the end the
    // selection grew to (the start: `caretAtStart`); nothing changes when
    // it shows them already. Without the focus it draws no selection, as a
    // Windows edit does; the focus coming back shows the model's again.
    void ShowModel(const QString& modelText, int selStart, int selEnd, bool caretAtStart);
    // Tells the model the selection shown, from the end it began at to the caret.
    void TellSelection();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void Type(const QString& text, int start, int end);
    void ShowSelection();
    Display& display_;
    HWND hwnd_;
    bool combo_;
    int selStart_ = 0, selEnd_ = 0; // the model's selection
    bool caretAtStart_ = false;
};

// A multi-line edit; the model keeps "\r\n" line ends, the widget "\n".
class MultiEditBox : public QPlainTextEdit {
public:
    MultiEditBox(Display& display, HWND hwnd, QWidget* parent = nullptr);
    HWND Handle() const { return hwnd_; }
    // Model text and selection (positions in the model's text).
    void ShowModel(const QString& text, int selStart, int selEnd);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    int ToModel(int pos) const;
    int FromModel(int pos) const;
    void Selection(int& start, int& end) const;
    void Type(const QString& text);
    Display& display_;
    HWND hwnd_;
};

class ComboBox : public QComboBox {
public:
    ComboBox(Display& display, HWND hwnd, QWidget* parent = nullptr);
    void showPopup() override;
    void hidePopup() override;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Display& display_;
    HWND hwnd_;
};

// The up-down control: two arrow buttons beside (or over the edge of) its buddy.
class SpinBox : public QWidget {
public:
    SpinBox(Display& display, HWND hwnd, bool horizontal, QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* up_;
    QToolButton* down_;
    bool horizontal_;
};

// The tab control: the tabs and the panel under them. Pages are separate
// windows that lie over the panel.
class TabBox : public QWidget {
public:
    TabBox(Display& display, HWND hwnd, QWidget* parent = nullptr);
    void SetTabs(const QStringList& texts, int current);
    // Marks the tabs of the pages that hold an invalid field (red text and a
    // warning sign), and clears the others.
    void SetMarks(const std::vector<bool>& marked);
    bool Marked(int index) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    // The row of tabs lies within what the windows around the box leave in
    // sight (a sheet wider than its window, or scrolled sideways in it), so
    // that its tabs and scroll arrows stay in sight.
    void Layout();
    std::pair<int, int> ShownSpan() const; // from, to: in the box's coordinates

    QTabBar* bar_;
    QFrame* panel_;
    std::vector<QPointer<QWidget>> watched_; // the widgets around the box, whose size cuts it off
};

class TreeBox : public QTreeWidget {
public:
    TreeBox(Display& display, HWND hwnd, QWidget* parent = nullptr);
    static HTREEITEM ItemHandle(const QTreeWidgetItem* item);
    // The selected items in the order the user chose them.
    const std::vector<HTREEITEM>& SelectionOrder() const { return order_; }
    void SetSelectionOrder(std::vector<HTREEITEM> order) { order_ = std::move(order); }

protected:
    void startDrag(Qt::DropActions actions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Qt's drag from this tree: none, running, or ending (dropped or given
    // up, its loop not yet returned).
    enum class DragState { None, Running, Ending };
    // What the tree does with an event while its drag runs, ahead of Qt's
    // drag (true: taken): the wheel turns the tree, Escape gives the drag
    // up, and a drag the view gave up ends Qt's too.
    bool DuringDrag(QEvent* event);
    // Ends the drag without a drop, in the view and on the screen: no
    // target marked, no scrolling steps, Qt's drag given up.
    void GiveUpDrag();
    // What a drop on the item at `pos` would do, as the tree's view says
    // (which marks the item while the drop would be taken).
    DWORD EffectAt(const QPoint& pos, Qt::KeyboardModifiers modifiers, HTREEITEM* target) const;
    // A drag held near the top or bottom edge scrolls the tree, a step at
    // each tick of `dragScroll_`, from where the drag was last (`dragAt_`).
    void DragScrollStep();
    // The rows a step scrolls from where the drag is (0: none), and the
    // height of the row there.
    int DragScrollRows(int* rowHeight) const;
    // The wheel turned during a drag, at `global` on the screen: the tree
    // under it scrolls (Qt's drag keeps the wheel's events from it).
    bool DragWheel(const QWheelEvent& wheel);
    Display& display_;
    HWND hwnd_;
    std::vector<HTREEITEM> order_;
    QTimer* dragScroll_;
    QPoint dragAt_;
    DragState drag_ = DragState::None;
};

// The grid: cells are edited in an editor of the column's kind. The model
// holds the editor's state: it opens it, keeps its text as it is typed, and
// commits it (Enter, Tab, an arrow, or any command); the widget's editor
// shows that state: open on the typed text while the model keeps a refused
// value, closed once a command committed it.
class GridBox : public QTableWidget {
public:
    GridBox(Display& display, HWND hwnd, QWidget* parent = nullptr);
    HWND Handle() const { return hwnd_; }
    void ShowModelEditor(const win::GridState& g);
    // While the cell editor's own key commits, the editor is the key's to
    // close (or move on from): the cells are drawn anew, the editor is left.
    void SetCommittingEditor(bool committing) { committingEditor_ = committing; }

protected:
    void focusInEvent(QFocusEvent* event) override;
    // A click on another cell while a value is being edited gives the value
    // first; refused, the click does nothing.
    void mousePressEvent(QMouseEvent* event) override;

private:
    Display& display_;
    HWND hwnd_;
    bool committingEditor_ = false;
};

class GridDelegate : public QStyledItemDelegate {
public:
    GridDelegate(Display& display, GridBox* grid) : QStyledItemDelegate(grid), display_(display), grid_(grid) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

protected:
    // Enter, Tab and the arrows hand the typed value to the model: taken,
    // the editor closes (and the cursor moves); refused, it stays open on
    // the text. Escape throws it away.
    bool eventFilter(QObject* editor, QEvent* event) override;

private:
    QString ModelText(const QModelIndex& index) const;
    bool Commit(QWidget* editor) const;

    Display& display_;
    GridBox* grid_;
};

// A top-level dialog window; its close box asks the model (WM_CLOSE).
class DialogWindow : public QWidget {
public:
    DialogWindow(Display& display, HWND hwnd, QWidget* parent, Qt::WindowFlags flags);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Display& display_;
    HWND hwnd_;
};

class MainWindow : public QMainWindow {
public:
    MainWindow(Display& display, HWND hwnd);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    // The window with its frame inside the screen's free area: smaller and
    // moved in where it reaches past. Done while it settles after its first
    // show (a window manager puts its frame around it then); the user may
    // move it out afterwards.
    void KeepOnScreen();
    Display& display_;
    HWND hwnd_;
    QElapsedTimer settling_;
};

class SubWindow : public QMdiSubWindow {
public:
    SubWindow(Display& display, HWND hwnd);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The window menu's "Close" keeps Ctrl+F4 alone: Ctrl+W, which Qt gives
    // it too, is the key of a command of the program.
    void LeaveCommandKeys();
    Display& display_;
    HWND hwnd_;
};

// The client area of an MDI child frame: its size is the frame's in the model.
class ClientArea : public QWidget {
public:
    ClientArea(Display& display, HWND hwnd, QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Display& display_;
    HWND hwnd_;
};

} // namespace qtd
