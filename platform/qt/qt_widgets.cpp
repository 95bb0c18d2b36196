#include "platform/qt/qt_widgets.h"

#include "platform/qt/qt_mfc.h"
#include "platform/qt/qt_text.h"
#include "platform/ui/ui_tree.h"
#include "platform/win/window.h"
#include "platform/win/winuser.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTextBlock>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <functional>
#include <utility>

namespace qtd {

// ---- Marks ------------------------------------------------------------------------------

QColor InvalidMarkColour() { return QColor(0xD0, 0x10, 0x10); }
QColor InvalidTintColour() { return QColor(0xFF, 0xC8, 0xC8); }

// ---- Keys -------------------------------------------------------------------------------

UINT VirtualKeyOf(int key)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<UINT>('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<UINT>('0' + (key - Qt::Key_0));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return VK_F1 + static_cast<UINT>(key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    default: return 0;
    }
}

bool EditKeepsKey(const QKeyEvent* e, bool multiLine)
{
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    const bool ctrl = mods & Qt::ControlModifier;
    const bool alt = mods & Qt::AltModifier;
    switch (e->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        return !alt;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return multiLine && !alt;
    case Qt::Key_Insert: return !alt && (ctrl || (mods & Qt::ShiftModifier));
    case Qt::Key_A:
    case Qt::Key_C:
    case Qt::Key_V:
    case Qt::Key_X:
    case Qt::Key_Z:
        if (ctrl && !alt) return true;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return false;
    default: break;
    }
    if (ctrl || alt) return false;
    const QString text = e->text();
    return !text.isEmpty() && text.at(0).isPrint();
}

BYTE AcceleratorModifiers(Qt::KeyboardModifiers modifiers)
{
    BYTE mods = 0;
    if (modifiers & Qt::ShiftModifier) mods |= FSHIFT;
    if (modifiers & Qt::ControlModifier) mods |= FCONTROL;
    if (modifiers & Qt::AltModifier) mods |= FALT;
    return mods;
}

bool KeyRouter::TakeFrameKey(QObject* watched, QKeyEvent* key)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !dynamic_cast<MainWindow*>(widget->window()) || !display_.HandleFor(widget)) return false;
    const UINT vk = VirtualKeyOf(key->key());
    BYTE mods = AcceleratorModifiers(key->modifiers());
    if (key->key() == Qt::Key_Backtab) mods |= FSHIFT;
    if (!vk || !MainFrameTakesKey(vk, mods)) return false;
    // Accepted here, the key comes to the focused widget as a key press,
    // and from there to the model (below).
    key->accept();
    return true;
}

bool KeyRouter::TakeSpace(QObject* watched, QKeyEvent* key)
{
    // A held key repeats as a release and a press at the same moment. Qt
    // marks the pair as a repeat when it sees the press waiting behind the
    // release; when the press has not come yet as it looks, the press that
    // comes at the release's time is still one.
    const bool press = key->type() == QEvent::KeyPress;
    const bool repeat = key->isAutoRepeat() || (press && key->timestamp() != 0 && key->timestamp() == spaceUpAt_);
    if (!press) spaceUpAt_ = key->timestamp();
    // A button goes down with the key and clicks as it comes up, once
    // however long it is held: the key's repeats go nowhere, wherever the
    // click has put the focus (into a record's text, onto another button).
    if (repeat) return spaceOnButton_;
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (press) spaceOnButton_ = button != nullptr;
    if (!button) return false;
    // A button of Qt's own (a message box's) does that itself: it draws no
    // model window (the one its parents draw, a dialog under the box, is
    // not its).
    const HWND hwnd = display_.HandleFor(button);
    if (!hwnd || !win::WindowFromHandle(hwnd) || display_.WidgetFor(hwnd) != button) return false;
    // The model's button does it by the model's rule.
    if (press)
        display_.UserKeyGoesDown(hwnd, Qt::Key_Space, key->modifiers());
    else
        display_.UserKeyComesUp(hwnd, Qt::Key_Space, key->modifiers());
    return true;
}

bool KeyRouter::FoldRepeat(QWindow* window, QKeyEvent* key)
{
    if (key == replayed_) return false;
    const int k = key->key();
    if (key->type() == QEvent::KeyRelease) {
        // The release Qt pairs with the next repeat (X reports a held key
        // as a release and a press at the same moment): the key is down.
        if (key->isAutoRepeat()) return true;
        upAt_.insert(k, key->timestamp());
        // Let go before the program got to its repeats: they never act.
        if (repeat_ && repeat_->key == k) repeat_.reset();
        return false;
    }
    // A repeat as Qt marks it, or the press at the moment of a release that
    // Qt took for the key's own (the press behind it had not come yet).
    const bool repeat = key->isAutoRepeat() || (key->timestamp() != 0 && upAt_.value(k, 0) == key->timestamp());
    if (!repeat) {
        // Another key: the repeat read before it acts first, in order.
        ActOnRepeat();
        return false;
    }
    if (repeat_ && repeat_->key != k) ActOnRepeat();
    repeat_ = Repeat{window,           k, key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                     key->nativeModifiers(), key->text(), key->timestamp()};
    // Whether the key is still down when the program gets to its repeat
    // cannot be asked (what Qt has read and not yet handed out it keeps to
    // itself, and a test's display has no keyboard at all): the key's
    // release coming in before the repeat acts is what tells. Qt hands out
    // every key it has read in one pass of its loop, and what is posted
    // meanwhile runs in the next pass; so the repeat, posted, acts once the
    // keys read with it have come here, and a release among them has
    // dropped it. A program busy for seconds reads the repeats of those
    // seconds and the release in one pass: none acts. Held on, the key
    // acts once a pass.
    if (!repeatPosted_) {
        repeatPosted_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                repeatPosted_ = false;
                ActOnRepeat();
            },
            Qt::QueuedConnection);
    }
    return true;
}

void KeyRouter::ActOnRepeat()
{
    if (!repeat_) return;
    const Repeat r = *std::exchange(repeat_, std::nullopt);
    if (!r.window) return;
    // To the window it came to, which hands it to its focus as it does a
    // key of the window system's; and as such a key, it goes nowhere when
    // a window has come in front of that window meanwhile (a message box
    // asking what the key's press did): Qt gives keys to the window in
    // front only.
    QKeyEvent key(QEvent::KeyPress, r.key, r.modifiers, r.scanCode, r.virtualKey, r.nativeModifiers, r.text, true);
    key.setTimestamp(r.at);
    const QEvent* outer = std::exchange(replayed_, &key);
    QCoreApplication::sendEvent(r.window, &key);
    replayed_ = outer;
}

bool KeyRouter::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::ShortcutOverride) return TakeFrameKey(watched, static_cast<QKeyEvent*>(event));
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Each key of the window system's comes to its top-level window
        // first, once, and from there to the widget with the focus.
        if (watched->isWindowType()) return FoldRepeat(static_cast<QWindow*>(watched), key);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
        if (watched->isWidgetType() && key->key() == Qt::Key_Space && mods == Qt::NoModifier && TakeSpace(watched, key))
            return true;
    }
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) && watched->isWindowType()) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        display_.UserPointer(mouse->buttons() != Qt::NoButton, mouse->globalPosition().toPoint());
        return false;
    }
    // A press whose focus change a refused value stopped goes no further:
    // the widget it went down on (a tree's item, a button) never sees it.
    if (display_.PressRefused() && watched->isWidgetType() &&
        (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick ||
         (type == QEvent::MouseMove && static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton)))
        return true;
    if (type == QEvent::QueryWhatsThis || type == QEvent::WhatsThis) {
        // The "?" of a dialog's title bar, then a click on a control: help
        // on that control, as F1 asks for it.
        auto* widget = qobject_cast<QWidget*>(watched);
        const HWND hwnd = widget ? display_.HandleFor(widget) : nullptr;
        if (!hwnd) return false;
        if (type == QEvent::WhatsThis) display_.UserHelp(hwnd);
        event->accept();
        return true;
    }
    if (type != QEvent::KeyPress) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) return false;
    // The menu bar in its keyboard mode moves, opens and leaves by its own keys.
    if (qobject_cast<QMenuBar*>(widget)) return false;
    if (const auto* key = static_cast<QKeyEvent*>(event);
        key->key() == Qt::Key_F10 && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier)
        if (auto* main = dynamic_cast<MainWindow*>(widget->window()); main && win::ModalDepth() == 0 && EnterMenuKeyboardMode(main))
            return true;
    const HWND hwnd = display_.HandleFor(widget);
    const win::Window* w = win::WindowFromHandle(hwnd);
    if (!w) return false;
    QWidget* drawn = display_.WidgetFor(hwnd);
    // Pop-up lists and the editors inside lists, trees and grids keep their keys.
    if (!drawn || widget->window() != drawn->window()) return false;
    if (widget != drawn && qobject_cast<QAbstractItemView*>(drawn)) return false;
    // A key comes to the focused control first; a window sees it only when
    // no control of its own has the focus (else it is a key the control
    // passed on, and the control's turn has been).
    const bool control = w->kind != win::Kind::Dialog && w->kind != win::Kind::Frame && w->kind != win::Kind::Generic &&
                         w->kind != win::Kind::MdiClient;
    if (!control) {
        QWidget* focus = QApplication::focusWidget();
        if (focus && focus != widget && widget->isAncestorOf(focus)) return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    const int k = key->key();
    if (k == Qt::Key_Shift || k == Qt::Key_Control || k == Qt::Key_Alt || k == Qt::Key_Meta || k == Qt::Key_AltGr) return false;

    auto* combo = qobject_cast<QComboBox*>(widget);
    const Qt::KeyboardModifiers plainMods = key->modifiers() & ~Qt::KeypadModifier;
    // Every combo opens its list by F4, as by Alt+Down (Qt's own keys for it).
    if (combo && plainMods == Qt::NoModifier && k == Qt::Key_F4) return false;
    if (combo && (plainMods & Qt::AltModifier) && (k == Qt::Key_Down || k == Qt::Key_Up)) return false;
    if (qobject_cast<QLineEdit*>(widget) || (combo && combo->isEditable())) {
        // An editable combo passes the keys of a text to its edit part, as
        // an edit keeps them; its arrows up and down choose from the list.
        if (EditKeepsKey(key, false)) return false;
        if (combo && (plainMods & ~Qt::ShiftModifier) == Qt::NoModifier && (k == Qt::Key_Up || k == Qt::Key_Down))
            return false;
    } else if (dynamic_cast<MultiEditBox*>(widget)) {
        const bool wantReturn = (w->style & ES_WANTRETURN) != 0;
        if (EditKeepsKey(key, true) || (wantReturn && (k == Qt::Key_Return || k == Qt::Key_Enter))) return false;
    } else if (dynamic_cast<GridBox*>(widget) || qobject_cast<QTreeWidget*>(widget) || qobject_cast<QListWidget*>(widget) ||
               qobject_cast<QComboBox*>(widget)) {
        // Lists, trees, grids and combo boxes move their own selection.
        // A combo's PgUp and PgDn move by a page of its list, in the model
        // (Qt's move by one item).
        const Qt::KeyboardModifiers mods = key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
        const bool page = k == Qt::Key_PageUp || k == Qt::Key_PageDown;
        const bool nav = k == Qt::Key_Up || k == Qt::Key_Down || k == Qt::Key_Left || k == Qt::Key_Right ||
                         k == Qt::Key_Home || k == Qt::Key_End || (page && !combo) || k == Qt::Key_Space ||
                         k == Qt::Key_F2;
        if (mods == Qt::NoModifier && (nav || (!key->text().isEmpty() && key->text().at(0).isPrint()))) return false;
    } else {
        // Space is a button's (above); a window's other controls have no use for it.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (mods == Qt::NoModifier && k == Qt::Key_Space) return false;
    }
    // Once the keyboard moves the focus, the window shows where it is (the
    // style draws the focus of buttons, boxes and tabs only then).
    widget->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    // Alt and a letter: the control whose label marks it, when one does.
    if ((key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) == Qt::AltModifier) {
        QChar c = key->text().isEmpty() ? QChar() : key->text().at(0);
        if (!c.isLetterOrNumber() && k > 0 && k < 0x10000) c = QChar(static_cast<char16_t>(k));
        if (c.isLetterOrNumber() && display_.UserMnemonic(hwnd, c)) return true;
    }
    if (!VirtualKeyOf(k)) return false;
    display_.UserKey(hwnd, k, key->modifiers(), key->isAutoRepeat());
    return true;
}

bool EnterMenuKeyboardMode(QMainWindow* main)
{
    QMenuBar* bar = main ? qobject_cast<QMenuBar*>(main->menuWidget()) : nullptr;
    if (!bar || !bar->isVisible() || bar->actions().isEmpty() || bar->hasFocus()) return false;
    // What the menu bar watches for where the keys go: Alt pressed, then
    // let go with no other key between.
    QWidget* focus = QApplication::focusWidget();
    QWidget* target = focus && focus->window() == main ? focus : main;
    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::AltModifier);
    QCoreApplication::sendEvent(target, &override);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
    return bar->activeAction() != nullptr;
}

// ---- Edit ----------------------------------------------------------------------------------

EditBox::EditBox(Display& display, HWND hwnd, bool combo, QWidget* parent)
    : QLineEdit(parent), display_(display), hwnd_(hwnd), combo_(combo)
{
    setAcceptDrops(false);
    setDragEnabled(false);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    setFrame(true);
    // Disabled, the text is greyed whatever part of it is selected: no
    // highlight, as if it were chosen.
    QPalette colours = palette();
    colours.setColor(QPalette::Disabled, QPalette::Highlight, Qt::transparent);
    colours.setColor(QPalette::Disabled, QPalette::HighlightedText, colours.color(QPalette::Disabled, QPalette::Text));
    setPalette(colours);
}

void EditBox::SelectionRange(int& start, int& end) const
{
    if (hasSelectedText()) {
        start = selectionStart();
        end = start + static_cast<int>(selectedText().size());
    } else {
        start = end = cursorPosition();
    }
}

void EditBox::ShowModel(const QString& modelText, int selStart, int selEnd, bool caretAtStart)
{
    if (text() != modelText) setText(modelText);
    selStart_ = selStart;
    selEnd_ = selEnd;
    caretAtStart_ = caretAtStart;
    ShowSelection();
}

void EditBox::ShowSelection()
{
    const int len = static_cast<int>(text().size());
    const int a = std::clamp(std::min(selStart_, selEnd_), 0, len), b = std::clamp(std::max(selStart_, selEnd_), 0, len);
    // The focus the model gives counts too: the screen may give it a
    // moment later (or not at all, with the window inactive).
    if (!hasFocus() && GetFocus() != hwnd_) {
        // The caret where the model has it, nothing drawn selected.
        const int caret = caretAtStart_ ? a : b;
        if (hasSelectedText() || cursorPosition() != caret) setCursorPosition(caret);
        return;
    }
    int s = 0, e = 0;
    SelectionRange(s, e);
    const bool caretShownAtStart = hasSelectedText() && cursorPosition() == s;
    if (s == a && e == b && (a == b || caretShownAtStart == caretAtStart_)) return;
    if (a == b)
        setCursorPosition(a);
    else if (caretAtStart_)
        setSelection(b, a - b); // the caret at the start
    else
        setSelection(a, b - a);
}

void EditBox::Type(const QString& text, int start, int end)
{
    display_.UserTyped(hwnd_, text, start, end);
}

void EditBox::keyPressEvent(QKeyEvent* e)
{
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    const bool ctrl = mods & Qt::ControlModifier;
    const bool shift = mods & Qt::ShiftModifier;
    int start = 0, end = 0;
    SelectionRange(start, end);
    const int k = e->key();

    if (k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Home || k == Qt::Key_End || (ctrl && k == Qt::Key_A)) {
        if (ctrl && k == Qt::Key_A)
            selectAll();
        else
            QLineEdit::keyPressEvent(e);
        TellSelection();
        return;
    }
    // The clipboard keys are the edit's own characters (Ctrl+C, Ctrl+X,
    // Ctrl+V), so the model copies, cuts and pastes, and its filters see it.
    if (ctrl && (k == Qt::Key_C || k == Qt::Key_Insert)) {
        display_.UserClipboard(hwnd_, '\x03', start, end);
    } else if ((ctrl && k == Qt::Key_X) || (shift && k == Qt::Key_Delete)) {
        display_.UserClipboard(hwnd_, '\x18', start, end);
    } else if ((ctrl && k == Qt::Key_V) || (shift && k == Qt::Key_Insert)) {
        display_.UserClipboard(hwnd_, '\x16', start, end);
    } else if (k == Qt::Key_Backspace) {
        // Ctrl+BackSpace types its own character, which deletes a word.
        Type(ctrl ? QStringLiteral("\x7F") : QStringLiteral("\b"), start, end);
    } else if (k == Qt::Key_Delete) {
        display_.UserSelectionMoved(hwnd_, start, end);
        display_.UserKey(hwnd_, k, e->modifiers());
    } else if (ctrl && k == Qt::Key_Z) {
        Type(QStringLiteral("\x1A"), start, end); // the edit's undo character
    } else if (!e->text().isEmpty() && e->text().at(0).isPrint() && !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
        Type(e->text(), start, end);
    } else {
        e->ignore();
    }
}

void EditBox::inputMethodEvent(QInputMethodEvent* e)
{
    if (!e->commitString().isEmpty() && !isReadOnly()) {
        int start = 0, end = 0;
        SelectionRange(start, end);
        Type(e->commitString(), start, end);
    }
    e->accept();
}

void EditBox::TellSelection()
{
    int start = 0, end = 0;
    SelectionRange(start, end);
    // From the end the selection began at to the caret: the model keeps
    // which way it grew.
    const bool caretAtStart = start != end && cursorPosition() == start;
    display_.UserSelectionMoved(hwnd_, caretAtStart ? end : start, caretAtStart ? start : end);
}

void EditBox::mouseReleaseEvent(QMouseEvent* e)
{
    QLineEdit::mouseReleaseEvent(e);
    TellSelection();
}

void EditBox::mouseDoubleClickEvent(QMouseEvent* e)
{
    QLineEdit::mouseDoubleClickEvent(e);
    TellSelection();
}

void EditBox::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    ShowSelection();
    if (!display_.Syncing()) display_.UserFocused(hwnd_);
}

void EditBox::contextMenuEvent(QContextMenuEvent* e)
{
    e->accept();
    display_.UserContextMenu(hwnd_);
}

// ---- Multi-line edit -------------------------------------------------------------------------

MultiEditBox::MultiEditBox(Display& display, HWND hwnd, QWidget* parent)
    : QPlainTextEdit(parent), display_(display), hwnd_(hwnd)
{
    setAcceptDrops(false);
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
}

// The model keeps line ends as it was given them ("\r\n" or "\n"); the
// widget has one character for each.
int MultiEditBox::ToModel(int pos) const
{
    const win::Window* w = win::WindowFromHandle(hwnd_);
    if (!w) return pos;
    const std::string& text = w->text;
    int shown = 0;
    size_t i = 0;
    for (; i < text.size() && shown < pos; ++i, ++shown)
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    return static_cast<int>(i);
}

int MultiEditBox::FromModel(int pos) const
{
    const win::Window* w = win::WindowFromHandle(hwnd_);
    if (!w) return pos;
    const std::string& text = w->text;
    int shown = 0;
    for (size_t i = 0; i < text.size() && static_cast<int>(i) < pos; ++i, ++shown)
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    return shown;
}

void MultiEditBox::Selection(int& start, int& end) const
{
    const QTextCursor c = textCursor();
    start = ToModel(c.selectionStart());
    end = ToModel(c.selectionEnd());
}

void MultiEditBox::ShowModel(const QString& modelText, int selStart, int selEnd)
{
    QString shown = modelText;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (toPlainText() != shown) setPlainText(shown);
    QTextCursor c = textCursor();
    const int a = FromModel(selStart);
    const int b = FromModel(selEnd);
    if (c.selectionStart() != std::min(a, b) || c.selectionEnd() != std::max(a, b)) {
        c.setPosition(a);
        c.setPosition(b, QTextCursor::KeepAnchor);
        setTextCursor(c);
    }
}

void MultiEditBox::Type(const QString& text)
{
    int start = 0, end = 0;
    Selection(start, end);
    display_.UserTyped(hwnd_, text, start, end);
}

void MultiEditBox::keyPressEvent(QKeyEvent* e)
{
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    const bool ctrl = mods & Qt::ControlModifier;
    const bool shift = mods & Qt::ShiftModifier;
    const int k = e->key();
    int start = 0, end = 0;
    Selection(start, end);
    const bool nav = k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Home || k == Qt::Key_End || k == Qt::Key_Up ||
                     k == Qt::Key_Down || k == Qt::Key_PageUp || k == Qt::Key_PageDown;
    if (nav || (ctrl && k == Qt::Key_A)) {
        if (ctrl && k == Qt::Key_A)
            selectAll();
        else
            QPlainTextEdit::keyPressEvent(e);
        Selection(start, end);
        display_.UserSelectionMoved(hwnd_, start, end);
        return;
    }
    if (ctrl && (k == Qt::Key_C || k == Qt::Key_Insert)) {
        display_.UserClipboard(hwnd_, '\x03', start, end);
    } else if ((ctrl && k == Qt::Key_X) || (shift && k == Qt::Key_Delete)) {
        display_.UserClipboard(hwnd_, '\x18', start, end);
    } else if ((ctrl && k == Qt::Key_V) || (shift && k == Qt::Key_Insert)) {
        display_.UserClipboard(hwnd_, '\x16', start, end);
    } else if (k == Qt::Key_Backspace) {
        Type(ctrl ? QStringLiteral("\x7F") : QStringLiteral("\b"));
    } else if (ctrl && k == Qt::Key_Z) {
        Type(QStringLiteral("\x1A"));
    } else if (k == Qt::Key_Delete) {
        display_.UserSelectionMoved(hwnd_, start, end);
        display_.UserKey(hwnd_, k, e->modifiers());
    } else if (k == Qt::Key_Return || k == Qt::Key_Enter) {
        Type(QStringLiteral("\r"));
    } else if (!e->text().isEmpty() && e->text().at(0).isPrint() && !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
        Type(e->text());
    } else {
        e->ignore();
    }
}

void MultiEditBox::inputMethodEvent(QInputMethodEvent* e)
{
    if (!e->commitString().isEmpty() && !isReadOnly()) Type(e->commitString());
    e->accept();
}

void MultiEditBox::mouseReleaseEvent(QMouseEvent* e)
{
    QPlainTextEdit::mouseReleaseEvent(e);
    int start = 0, end = 0;
    Selection(start, end);
    display_.UserSelectionMoved(hwnd_, start, end);
}

void MultiEditBox::focusInEvent(QFocusEvent* e)
{
    QPlainTextEdit::focusInEvent(e);
    if (!display_.Syncing()) display_.UserFocused(hwnd_);
}

void MultiEditBox::contextMenuEvent(QContextMenuEvent* e)
{
    e->accept();
    display_.UserContextMenu(hwnd_);
}

// ---- Combo box ---------------------------------------------------------------------------------

ComboBox::ComboBox(Display& display, HWND hwnd, QWidget* parent) : QComboBox(parent), display_(display), hwnd_(hwnd)
{
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(win::kComboListRows);
    QObject::connect(this, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        if (!display_.Syncing()) display_.UserChose(hwnd_, index);
    });
    // The open list's keys (Qt's list closes by F4 and Alt+Down only).
    view()->installEventFilter(this);
}

bool ComboBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (key->key() == Qt::Key_Up && mods == Qt::AltModifier) {
            // Alt+Up closes the list as Alt+Down does.
            QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, key->modifiers());
            QCoreApplication::sendEvent(view(), &down);
            return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}

void ComboBox::showPopup()
{
    // The list may be filled when it drops down.
    display_.UserDroppedDown(hwnd_, true);
    if (!isVisible() || !isEnabled()) return;
    QComboBox::showPopup();
    // The list taking the keyboard ends the edit of an editable combo's
    // text, and a text that is one of the items chooses it, which closes
    // the list in the model: it is open.
    if (view()->isVisible()) display_.UserDroppedDown(hwnd_, true);
}

void ComboBox::hidePopup()
{
    QComboBox::hidePopup();
    if (!display_.Syncing()) display_.UserDroppedDown(hwnd_, false);
}

void ComboBox::focusInEvent(QFocusEvent* e)
{
    QComboBox::focusInEvent(e);
    if (!display_.Syncing()) display_.UserFocused(hwnd_);
}

void ComboBox::contextMenuEvent(QContextMenuEvent* e)
{
    e->accept();
    display_.UserContextMenu(hwnd_);
}

// ---- Up-down control ---------------------------------------------------------------------------

SpinBox::SpinBox(Display& display, HWND hwnd, bool horizontal, QWidget* parent)
    : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)), horizontal_(horizontal)
{
    up_->setArrowType(horizontal ? Qt::RightArrow : Qt::UpArrow);
    down_->setArrowType(horizontal ? Qt::LeftArrow : Qt::DownArrow);
    for (QToolButton* b : {up_, down_}) {
        b->setAutoRepeat(true);
        b->setAutoRepeatDelay(400);
        b->setAutoRepeatInterval(80);
        b->setFocusPolicy(Qt::NoFocus);
    }
    setFocusPolicy(Qt::NoFocus);
    Display* d = &display;
    QObject::connect(up_, &QToolButton::clicked, this, [d, hwnd] { d->UserSpun(hwnd, 1); });
    QObject::connect(down_, &QToolButton::clicked, this, [d, hwnd] { d->UserSpun(hwnd, -1); });
}

void SpinBox::resizeEvent(QResizeEvent*)
{
    const int w = width(), h = height();
    if (horizontal_) {
        down_->setGeometry(0, 0, w / 2, h);
        up_->setGeometry(w / 2, 0, w - w / 2, h);
    } else {
        up_->setGeometry(0, 0, w, h / 2);
        down_->setGeometry(0, h / 2, w, h - h / 2);
    }
}

// ---- Tab control ------------------------------------------------------------------------------------

TabBox::TabBox(Display& display, HWND hwnd, QWidget* parent)
    : QWidget(parent), bar_(new QTabBar(this)), panel_(new QFrame(this))
{
    bar_->setDrawBase(false);
    bar_->setExpanding(false);
    bar_->setUsesScrollButtons(true);
    panel_->setFrameShape(QFrame::StyledPanel);
    panel_->setFrameShadow(QFrame::Raised);
    panel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The tab row itself holds the focus the tab control has in the model,
    // and shows it on the tab chosen.
    setFocusProxy(bar_);
    Display* d = &display;
    QObject::connect(bar_, &QTabBar::currentChanged, this, [d, hwnd](int index) {
        if (!d->Syncing() && index >= 0) d->UserSelectedTab(hwnd, index);
    });
}

void TabBox::SetTabs(const QStringList& texts, int current)
{
    bool same = bar_->count() == texts.size();
    for (int i = 0; same && i < texts.size(); ++i) same = bar_->tabText(i) == texts.at(i);
    if (!same) {
        while (bar_->count()) bar_->removeTab(0);
        for (const QString& t : texts) bar_->addTab(t);
    }
    if (current >= 0 && current < bar_->count() && bar_->currentIndex() != current) bar_->setCurrentIndex(current);
    Layout();
}

void TabBox::SetMarks(const std::vector<bool>& marked)
{
    for (int i = 0; i < bar_->count(); ++i) {
        const bool on = i < static_cast<int>(marked.size()) && marked[static_cast<size_t>(i)];
        if (on == Marked(i)) continue;
        bar_->setTabData(i, on);
        bar_->setTabTextColor(i, on ? InvalidMarkColour() : QColor());
        bar_->setTabIcon(i, on ? QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning) : QIcon());
    }
}

bool TabBox::Marked(int index) const
{
    return bar_->tabData(index).toBool();
}

void TabBox::resizeEvent(QResizeEvent*) { Layout(); }

void TabBox::showEvent(QShowEvent*)
{
    // Watch the widgets around the box as they are now.
    std::vector<QPointer<QWidget>> now;
    for (QWidget* w = parentWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget()) now.emplace_back(w);
    for (const QPointer<QWidget>& w : watched_)
        if (w && std::find(now.begin(), now.end(), w) == now.end()) w->removeEventFilter(this);
    for (const QPointer<QWidget>& w : now)
        if (std::find(watched_.begin(), watched_.end(), w) == watched_.end()) w->installEventFilter(this);
    watched_ = std::move(now);
    Layout();
}

bool TabBox::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move) Layout();
    return QWidget::eventFilter(object, event);
}

QRect PartInSight(const QWidget* widget)
{
    QRect shown = widget->rect();
    QPoint at(0, 0); // the widget's origin in the coordinates of `w`
    for (const QWidget* w = widget; !w->isWindow() && w->parentWidget();) {
        at += w->pos();
        w = w->parentWidget();
        shown &= w->rect().translated(-at);
    }
    return shown;
}

std::pair<int, int> TabBox::ShownSpan() const
{
    const QRect shown = PartInSight(this);
    if (shown.isEmpty()) return {0, width()};
    return {std::max(0, shown.left()), std::min(width(), shown.right() + 1)};
}

void TabBox::Layout()
{
    const int barHeight = bar_->count() ? bar_->sizeHint().height() : 0;
    const auto [left, right] = ShownSpan();
    bar_->setGeometry(left + 2, 0, std::max(0, right - left - 4), barHeight);
    panel_->setGeometry(0, std::max(0, barHeight - 1), width(), std::max(0, height() - barHeight + 1));
    bar_->raise();
}

// ---- Tree ------------------------------------------------------------------------------------------------

TreeBox::TreeBox(Display& display, HWND hwnd, QWidget* parent)
    : QTreeWidget(parent), display_(display), hwnd_(hwnd), dragScroll_(new QTimer(this))
{
    dragScroll_->setInterval(CUiTreeViewEx::kDragScrollInterval);
    QObject::connect(dragScroll_, &QTimer::timeout, this, [this] { DragScrollStep(); });
    setHeaderHidden(true);
    setColumnCount(1);
    setExpandsOnDoubleClick(false);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // A framework tree view takes several items (Ctrl and Shift clicks) and drags them.
    const bool framework = TreeOfFrameworkView(hwnd);
    setSelectionMode(framework ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    const win::Window* w = win::WindowFromHandle(hwnd);
    const bool drags = framework && w && !(w->style & TVS_DISABLEDRAGDROP);
    setDragEnabled(drags);
    setAcceptDrops(drags);
    viewport()->setAcceptDrops(drags);
    setDragDropMode(drags ? QAbstractItemView::DragDrop : QAbstractItemView::NoDragDrop);
    setDropIndicatorShown(false);
    Display* d = &display;
    QObject::connect(this, &QTreeWidget::currentItemChanged, this, [d, hwnd](QTreeWidgetItem* now, QTreeWidgetItem*) {
        if (!d->Syncing() && now) d->UserTreeSelect(hwnd, ItemHandle(now));
    });
    QObject::connect(this, &QTreeWidget::itemSelectionChanged, this, [this, d, hwnd] {
        if (d->Syncing() || selectionMode() != QAbstractItemView::ExtendedSelection) return;
        // Keep the order of choosing: those still selected, then the new ones.
        std::vector<HTREEITEM> selected;
        for (QTreeWidgetItem* item : selectedItems()) selected.push_back(ItemHandle(item));
        std::vector<HTREEITEM> order;
        for (HTREEITEM h : order_)
            if (std::find(selected.begin(), selected.end(), h) != selected.end()) order.push_back(h);
        for (HTREEITEM h : selected)
            if (std::find(order.begin(), order.end(), h) == order.end()) order.push_back(h);
        order_ = order;
        d->UserTreeSelectMany(hwnd, order);
    });
    QObject::connect(this, &QTreeWidget::itemExpanded, this, [d, hwnd](QTreeWidgetItem* item) {
        if (!d->Syncing()) d->UserTreeExpand(hwnd, ItemHandle(item), true);
    });
    QObject::connect(this, &QTreeWidget::itemCollapsed, this, [d, hwnd](QTreeWidgetItem* item) {
        if (!d->Syncing()) d->UserTreeExpand(hwnd, ItemHandle(item), false);
    });
    QObject::connect(this, &QTreeWidget::itemDoubleClicked, this, [d, hwnd](QTreeWidgetItem* item, int) {
        if (!d->Syncing()) d->UserTreeDoubleClick(hwnd, ItemHandle(item));
    });
    QObject::connect(this, &QWidget::customContextMenuRequested, this, [this, d, hwnd](const QPoint& at) {
        if (QTreeWidgetItem* item = itemAt(at))
            d->UserTreeRightClick(hwnd, ItemHandle(item));
        else
            d->UserContextMenu(hwnd);
    });
}

HTREEITEM TreeBox::ItemHandle(const QTreeWidgetItem* item)
{
    return item ? reinterpret_cast<HTREEITEM>(item->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
}

namespace {
const char* const kTreeDragFormat = "application/x-tavik-tree-drag";

// While Qt's drag runs it takes the keys and the wheel for itself, ahead of
// the widgets; this filter, put before it, shows them to the tree first.
class DragFilter : public QObject {
public:
    explicit DragFilter(std::function<bool(QEvent*)> during) : during_(std::move(during)) {}
    bool eventFilter(QObject*, QEvent* event) override { return during_(event); }

private:
    std::function<bool(QEvent*)> during_;
};
} // namespace

void TreeBox::startDrag(Qt::DropActions)
{
    // A move that comes while a drag given up is still winding down (Qt's
    // loop has not returned yet) starts nothing.
    if (drag_ != DragState::None) return;
    // The model starts the drag (TVN_BEGINDRAG); the tree's view decides
    // what may be dragged and where it may go.
    QTreeWidgetItem* item = currentItem();
    if (!item) return;
    display_.UserTreeBeginDrag(hwnd_, ItemHandle(item));
    if (!TreeDragging(hwnd_)) return;
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kTreeDragFormat), QByteArray::number(reinterpret_cast<quintptr>(hwnd_)));
    drag->setMimeData(data);
    drag_ = DragState::Running;
    // The drag's own filter goes in as it starts: this one, put in once the
    // drag runs, comes before it.
    DragFilter filter([this](QEvent* e) { return DuringDrag(e); });
    QPointer<QObject> filterOwner(&filter);
    QTimer::singleShot(0, this, [filterOwner] {
        if (filterOwner) qApp->installEventFilter(filterOwner);
    });
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
    qApp->removeEventFilter(&filter);
    // Dropped, dropped elsewhere, or given up: the view's drag ends here.
    GiveUpDrag();
    drag_ = DragState::None;
}

bool TreeBox::DuringDrag(QEvent* e)
{
    if (drag_ != DragState::Running) return false;
    switch (e->type()) {
    case QEvent::Wheel: return DragWheel(*static_cast<QWheelEvent*>(e));
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(e)->key() != Qt::Key_Escape) break;
        GiveUpDrag();
        return true;
    case QEvent::MouseButtonRelease:
        // Qt's drag drops it or gives it up, as the button comes up.
        drag_ = DragState::Ending;
        return false;
    default: break;
    }
    // The view gave its drag up (its tree lost the focus, its window went):
    // Qt's drag goes with it.
    if (!TreeDragging(hwnd_)) GiveUpDrag();
    return false;
}

void TreeBox::GiveUpDrag()
{
    dragScroll_->stop();
    if (TreeDragging(hwnd_)) display_.UserTreeCancelDrag(hwnd_);
    if (drag_ == DragState::Running) {
        drag_ = DragState::Ending;
        QDrag::cancel();
    }
}

bool TreeBox::event(QEvent* e)
{
    // Its window no longer the active one (the user went to another
    // program, or another window came up): the drag ends.
    if (e->type() == QEvent::WindowDeactivate && TreeDragging(hwnd_)) GiveUpDrag();
    return QTreeWidget::event(e);
}

bool TreeBox::DragWheel(const QWheelEvent& e)
{
    if (!TreeDragging(hwnd_) || !isVisible()) return false;
    const QPoint global = e.globalPosition().toPoint();
    const QPoint at = viewport()->mapFromGlobal(global);
    if (!viewport()->rect().contains(at)) return false;
    // As the tree's scroll bar turns under the wheel (the drag's filter
    // would keep the event from it too): lines of a notch by notch.
    const int delta = e.angleDelta().y();
    if (delta == 0) return true;
    const int notches = delta / 120 != 0 ? delta / 120 : (delta > 0 ? 1 : -1);
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(bar->value() - notches * QApplication::wheelScrollLines() * bar->singleStep());
    // What is under the drag now may take it, or not.
    HTREEITEM target = nullptr;
    EffectAt(at, e.modifiers(), &target);
    return true;
}

int TreeBox::DragScrollRows(int* rowHeight) const
{
    const QModelIndex under = indexAt(dragAt_);
    *rowHeight = under.isValid() ? visualRect(under).height() : fontMetrics().height() + 2;
    return TreeDragging(hwnd_) ? CUiTreeViewEx::DragScrollRows(dragAt_.y(), viewport()->height(), *rowHeight) : 0;
}

void TreeBox::DragScrollStep()
{
    int rowHeight = 0;
    const int rows = DragScrollRows(&rowHeight);
    QScrollBar* bar = verticalScrollBar();
    const int before = bar->value();
    if (rows != 0) bar->setValue(before + rows * (verticalScrollMode() == ScrollPerItem ? 1 : rowHeight));
    // Held still at the edge it has reached, or moved away from it: the
    // steps end (the next move of the drag starts them again).
    if (bar->value() == before) {
        dragScroll_->stop();
        return;
    }
    HTREEITEM target = nullptr;
    EffectAt(dragAt_, QApplication::keyboardModifiers(), &target);
}

DWORD TreeBox::EffectAt(const QPoint& pos, Qt::KeyboardModifiers modifiers, HTREEITEM* target) const
{
    QTreeWidgetItem* item = itemAt(pos);
    *target = ItemHandle(item);
    if (!item) {
        display_.UserTreeDragLeave(hwnd_);
        return DROPEFFECT_NONE;
    }
    DWORD keys = MK_LBUTTON;
    if (modifiers & Qt::ControlModifier) keys |= MK_CONTROL;
    if (modifiers & Qt::ShiftModifier) keys |= MK_SHIFT;
    return display_.UserTreeDragOver(hwnd_, *target, keys);
}

void TreeBox::dragEnterEvent(QDragEnterEvent* e)
{
    if (e->mimeData()->hasFormat(QString::fromLatin1(kTreeDragFormat)) && TreeDragging(hwnd_))
        e->acceptProposedAction();
    else
        e->ignore();
}

void TreeBox::dragLeaveEvent(QDragLeaveEvent* e)
{
    dragScroll_->stop();
    display_.UserTreeDragLeave(hwnd_);
    e->accept();
}

void TreeBox::dragMoveEvent(QDragMoveEvent* e)
{
    dragAt_ = e->position().toPoint();
    int rowHeight = 0;
    if (!dragScroll_->isActive() && DragScrollRows(&rowHeight) != 0) dragScroll_->start();
    HTREEITEM target = nullptr;
    const DWORD effect = TreeDragging(hwnd_) ? EffectAt(e->position().toPoint(), e->modifiers(), &target) : DROPEFFECT_NONE;
    if (effect == DROPEFFECT_NONE) {
        e->ignore();
        return;
    }
    e->setDropAction((effect & DROPEFFECT_MOVE) ? Qt::MoveAction : (effect & DROPEFFECT_COPY) ? Qt::CopyAction : Qt::LinkAction);
    e->accept();
}

void TreeBox::dropEvent(QDropEvent* e)
{
    dragScroll_->stop();
    HTREEITEM target = nullptr;
    const DWORD effect = TreeDragging(hwnd_) ? EffectAt(e->position().toPoint(), e->modifiers(), &target) : DROPEFFECT_NONE;
    if (effect == DROPEFFECT_NONE) {
        e->ignore();
        return;
    }
    const bool taken = display_.UserTreeDrop(hwnd_, target, effect);
    e->setDropAction(Qt::IgnoreAction); // the view moved what it took; Qt moves nothing
    if (taken) e->accept(); else e->ignore();
}

void TreeBox::focusInEvent(QFocusEvent* e)
{
    QTreeWidget::focusInEvent(e);
    if (!display_.Syncing()) display_.UserFocused(hwnd_);
}

// ---- Grid ----------------------------------------------------------------------------------------------------

GridBox::GridBox(Display& display, HWND hwnd, QWidget* parent) : QTableWidget(parent), display_(display), hwnd_(hwnd)
{
    setItemDelegate(new GridDelegate(display, this));
    setContextMenuPolicy(Qt::CustomContextMenu);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    verticalHeader()->setSectionsClickable(true);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    Display* d = &display;
    QObject::connect(this, &QTableWidget::currentCellChanged, this, [d, hwnd](int row, int column, int, int) {
        if (!d->Syncing() && row >= 0 && column >= 0) d->UserGridClick(hwnd, row, column);
    });
    QObject::connect(this, &QTableWidget::cellDoubleClicked, this, [d, hwnd](int row, int column) {
        if (!d->Syncing()) d->UserGridDoubleClick(hwnd, row, column);
    });
    QObject::connect(this, &QTableWidget::itemChanged, this, [d, hwnd](QTableWidgetItem* item) {
        // Only check-box cells change in the widget itself (a click on the box).
        if (d->Syncing() || !(item->flags() & Qt::ItemIsUserCheckable)) return;
        d->UserGridEdit(hwnd, item->row(), item->column(),
                        item->checkState() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0"));
    });
    QObject::connect(this, &QWidget::customContextMenuRequested, this, [this, d, hwnd](const QPoint& at) {
        const QModelIndex index = indexAt(at);
        d->UserGridRightClick(hwnd, index.isValid() ? index.row() : -1, index.isValid() ? index.column() : -1);
    });
    QObject::connect(horizontalHeader(), &QHeaderView::sectionResized, this, [d, hwnd](int column, int, int width) {
        if (!d->Syncing()) d->UserGridColumnResized(hwnd, column, width);
    });
    QObject::connect(verticalHeader(), &QHeaderView::sectionClicked, this, [this, d, hwnd](int row) {
        if (d->Syncing()) return;
        int first = row, last = row;
        if ((QApplication::keyboardModifiers() & Qt::ShiftModifier) && currentRow() >= 0) {
            first = std::min(row, currentRow());
            last = std::max(row, currentRow());
        }
        d->UserGridSelectRows(hwnd, first, last);
    });
}

void GridBox::focusInEvent(QFocusEvent* e)
{
    QTableWidget::focusInEvent(e);
    if (!display_.Syncing()) display_.UserFocused(hwnd_);
    // The focus given back to a grid whose editor is open is the editor's.
    const QModelIndex open = currentIndex();
    if (QWidget* editor = state() == QAbstractItemView::EditingState && open.isValid() ? indexWidget(open) : nullptr)
        editor->setFocus(Qt::OtherFocusReason);
}

void GridBox::ShowModelEditor(const win::GridState& g)
{
    const QModelIndex open = currentIndex();
    QWidget* editor = state() == QAbstractItemView::EditingState && open.isValid() ? indexWidget(open) : nullptr;
    if (!g.editing) {
        // Committed or dropped by the model (a command committed it): the
        // widget's editor goes without giving its text again.
        if (editor && !committingEditor_) closeEditor(editor, QAbstractItemDelegate::NoHint);
        return;
    }
    const QModelIndex want = model()->index(g.editRow, g.editCol);
    if (!want.isValid()) return;
    if (editor && open == want) {
        // The model keeps the focus on a value it refused (a click on the
        // close box, say, took the screen's): the editor has it again.
        QWidget* focus = QApplication::focusWidget();
        if (GetFocus() == hwnd_ && !QApplication::activeModalWidget() && focus != editor &&
            !(focus && editor->isAncestorOf(focus)) && window()->isActiveWindow())
            editor->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (editor) closeEditor(editor, QAbstractItemDelegate::NoHint);
    // The model keeps a value to correct: the editor is open on it, selected.
    if (currentIndex() != want) setCurrentIndex(want);
    edit(want);
    if (QWidget* reopened = indexWidget(want)) {
        if (auto* line = qobject_cast<QLineEdit*>(reopened)) line->selectAll();
        if (auto* combo = qobject_cast<QComboBox*>(reopened); combo && combo->lineEdit()) combo->lineEdit()->selectAll();
        reopened->setFocus(Qt::OtherFocusReason);
    }
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const HWND hwnd = grid_->Handle();
    // The user opens it: the model asks the cell's owner first. Opened by
    // the display to show the model's own editor, it is open there already.
    if (!display_.Syncing() && !display_.UserGridBeginEdit(hwnd, index.row(), index.column())) return nullptr;
    const win::Window* w = win::WindowFromHandle(hwnd);
    if (!w) return nullptr;
    Display* d = &display_;
    QWidget* editor = nullptr;
    if (index.column() < static_cast<int>(w->grid.columns.size())) {
        const win::GridColumn& column = w->grid.columns[static_cast<size_t>(index.column())];
        if (column.kind == win::GridColumnKind::DropDownList || column.kind == win::GridColumnKind::EditableCombo) {
            auto* combo = new QComboBox(parent);
            combo->setEditable(column.kind == win::GridColumnKind::EditableCombo);
            for (const std::string& choice : column.choices) combo->addItem(FromCp(choice));
            QObject::connect(combo, &QComboBox::currentTextChanged, combo, [d, hwnd](const QString& text) {
                if (!d->Syncing()) d->UserGridEditText(hwnd, text);
            });
            return combo;
        }
        if (column.kind == win::GridColumnKind::CheckBox) return nullptr;
    }
    editor = QStyledItemDelegate::createEditor(parent, option, index);
    // What is typed is the model's as it is typed: a command commits it
    // from there.
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        QObject::connect(line, &QLineEdit::textChanged, line, [d, hwnd](const QString& text) {
            if (!d->Syncing()) d->UserGridEditText(hwnd, text);
        });
    return editor;
}

// The cell's text as the model holds it (the widget's may not be drawn anew
// yet), or the text typed into the model's editor of the cell.
QString GridDelegate::ModelText(const QModelIndex& index) const
{
    const win::Window* w = win::WindowFromHandle(grid_->Handle());
    if (w && w->grid.editing && w->grid.editRow == index.row() && w->grid.editCol == index.column())
        return FromCp(w->grid.editText);
    return FromCp(win::GridGetCellText(grid_->Handle(), index.row(), index.column()));
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QString text = ModelText(index);
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        const QSignalBlocker quiet(combo);
        const int at = combo->findText(text);
        if (at >= 0) combo->setCurrentIndex(at);
        if (combo->isEditable()) combo->setEditText(text);
        return;
    }
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        const QSignalBlocker quiet(line);
        line->setText(text);
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

namespace {
QString EditorText(QWidget* editor)
{
    if (auto* combo = qobject_cast<QComboBox*>(editor)) return combo->currentText();
    if (auto* line = qobject_cast<QLineEdit*>(editor)) return line->text();
    return QString();
}
} // namespace

void GridBox::mousePressEvent(QMouseEvent* e)
{
    const win::Window* w = win::WindowFromHandle(hwnd_);
    if (w && w->grid.editing) {
        const QModelIndex at = indexAt(e->position().toPoint());
        if (at.isValid() && (at.row() != w->grid.editRow || at.column() != w->grid.editCol)) {
            if (QWidget* editor = currentIndex().isValid() ? indexWidget(currentIndex()) : nullptr)
                display_.UserGridEditText(hwnd_, EditorText(editor));
            if (!display_.UserGridCommit(hwnd_)) {
                e->accept();
                return;
            }
        }
    }
    QTableWidget::mousePressEvent(e);
}

// The editor's text goes to the model's editor, and the model commits it.
bool GridDelegate::Commit(QWidget* editor) const
{
    const HWND hwnd = grid_->Handle();
    if (!win::GridIsEditing(hwnd)) return true;
    display_.UserGridEditText(hwnd, EditorText(editor));
    grid_->SetCommittingEditor(true);
    const bool taken = display_.UserGridCommit(hwnd);
    grid_->SetCommittingEditor(false);
    return taken;
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex&) const
{
    // Qt's own commit (a click elsewhere, the editor losing the focus): the
    // model decides; a refused value comes back in an editor of its own.
    if (display_.Syncing() || !(qobject_cast<QComboBox*>(editor) || qobject_cast<QLineEdit*>(editor))) return;
    Commit(editor);
}

bool GridDelegate::eventFilter(QObject* object, QEvent* event)
{
    QPointer<QWidget> editor = qobject_cast<QWidget*>(object);
    if (editor && event->type() == QEvent::FocusOut) {
        // What is typed is the model's already: the model commits it as its
        // own focus leaves the grid (the widget that takes the focus tells
        // it), or as the program loses activation; refused, the model keeps
        // the grid focused and the editor open. A message, a list popping
        // up, or a widget of the screen's own (a title bar) leave it as it is.
        return false;
    }
    if (editor && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const int code = key->key();
        const bool combo = qobject_cast<QComboBox*>(editor) != nullptr;
        // Qt's own handling commits later, from the event queue, and lets the
        // key go on to the grid: the grid's owner would see Enter before the
        // cell's value, and Tab or an arrow would move on from a refused
        // value. The value goes to the model first; refused, the editor
        // stays open on it, selected, and the key stops here.
        const bool enter = code == Qt::Key_Return || code == Qt::Key_Enter;
        // Ctrl+Tab is the document windows' key, not the grid's: it goes on
        // to the frame, which leaves the grid (and so commits) as it switches.
        if ((code == Qt::Key_Tab || code == Qt::Key_Backtab) && (key->modifiers() & Qt::ControlModifier)) return false;
        const bool tab = code == Qt::Key_Tab || code == Qt::Key_Backtab;
        const bool arrow = !combo && (code == Qt::Key_Up || code == Qt::Key_Down || code == Qt::Key_PageUp ||
                                      code == Qt::Key_PageDown);
        if (enter || tab || arrow) {
            if (!Commit(editor)) {
                if (editor) {
                    if (auto* line = qobject_cast<QLineEdit*>(editor)) line->selectAll();
                    if (auto* box = qobject_cast<QComboBox*>(editor); box && box->lineEdit()) box->lineEdit()->selectAll();
                }
                return true;
            }
            if (!editor) return true;
            if (tab) {
                const bool back = code == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
                Q_EMIT closeEditor(editor, back ? QAbstractItemDelegate::EditPreviousItem
                                                : QAbstractItemDelegate::EditNextItem);
                return true;
            }
            Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
            if (arrow) {
                // The cursor moves on as the key says, now that the value is in.
                QKeyEvent again(QEvent::KeyPress, code, key->modifiers());
                QCoreApplication::sendEvent(grid_, &again);
            }
            return true;
        }
        if (code == Qt::Key_Escape) {
            display_.UserGridCancel(grid_->Handle());
            if (editor) Q_EMIT closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

// ---- Document windows ------------------------------------------------------------------------------------------

bool MdiBox::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->modifiers() & Qt::ControlModifier) && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab))
            return QAbstractScrollArea::eventFilter(object, event);
    }
    return QMdiArea::eventFilter(object, event);
}

// ---- Windows ---------------------------------------------------------------------------------------------------

DialogWindow::DialogWindow(Display& display, HWND hwnd, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), display_(display), hwnd_(hwnd)
{
}

void DialogWindow::closeEvent(QCloseEvent* e)
{
    e->ignore();
    display_.UserClosed(hwnd_);
}

MainWindow::MainWindow(Display& display, HWND hwnd) : QMainWindow(nullptr), display_(display), hwnd_(hwnd)
{
    setDockOptions(QMainWindow::AnimatedDocks);
}

void MainWindow::closeEvent(QCloseEvent* e)
{
    e->ignore();
    display_.UserClosed(hwnd_);
}

void MainWindow::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    display_.UserResized(hwnd_, size());
}

void MainWindow::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    if (!settling_.isValid()) settling_.start();
    KeepOnScreen();
    // The window manager's frame comes a moment after the window.
    for (int after : {100, 400, 1000})
        QTimer::singleShot(after, this, [this] { KeepOnScreen(); });
}

void MainWindow::moveEvent(QMoveEvent* e)
{
    QMainWindow::moveEvent(e);
    KeepOnScreen();
}

void MainWindow::KeepOnScreen()
{
    constexpr qint64 kSettleMs = 3000;
    // The offscreen platform has no screen a user looks at: a scripted run
    // keeps the size the program asks.
    if (!isVisible() || !settling_.isValid() || settling_.elapsed() > kSettleMs || (windowState() & ~Qt::WindowActive) ||
        QGuiApplication::platformName() == QLatin1String("offscreen"))
        return;
    const QScreen* where = screen();
    if (!where) return;
    const QRect free = where->availableGeometry();
    const QRect whole = frameGeometry();
    if (free.contains(whole)) return;
    const QSize frame = whole.size() - size();
    const QSize fits = size().boundedTo(free.size() - frame);
    const int x = std::max(free.left(), std::min(whole.x(), free.left() + free.width() - (fits.width() + frame.width())));
    const int y = std::max(free.top(), std::min(whole.y(), free.top() + free.height() - (fits.height() + frame.height())));
    if (fits != size()) resize(fits);
    if (QPoint(x, y) != whole.topLeft()) move(x, y);
}

SubWindow::SubWindow(Display& display, HWND hwnd) : QMdiSubWindow(nullptr), display_(display), hwnd_(hwnd)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    LeaveCommandKeys();
}

void SubWindow::LeaveCommandKeys()
{
    const QKeySequence ctrlW(Qt::CTRL | Qt::Key_W);
    for (QAction* action : actions()) {
        QList<QKeySequence> keys = action->shortcuts();
        if (keys.removeAll(ctrlW) > 0) action->setShortcuts(keys);
    }
}

void SubWindow::closeEvent(QCloseEvent* e)
{
    e->ignore();
    display_.UserClosed(hwnd_);
}

ClientArea::ClientArea(Display& display, HWND hwnd, QWidget* parent) : QWidget(parent), display_(display), hwnd_(hwnd)
{
}

void ClientArea::resizeEvent(QResizeEvent*)
{
    display_.UserResized(hwnd_, size());
}

} // namespace qtd
