// Which document window is active is the model's to say: the main frame's
// active MDI child, whose document every command of the frame goes to. Qt
// activates sub-windows of its own accord as well: when its main window
// comes to the front again after a message box or a dialog (a window manager
// decides when), or when the focused widget goes away and the focus moves on
// along the chain into another sub-window. Only a press of the mouse inside
// a sub-window is the user's choice of it; any other change of Qt's active
// sub-window, or of the focus into a sub-window that is not the active one,
// is put back as the model has it.
//
// Which top-level window is active once a message box, a file dialog or the
// progress window ends is the program's to say as well, as a system
// activates the owner of a modal window that ends (ReturnActivation).
#include "platform/qt/qt_display.h"

#include "platform/qt/qt_mfc.h"
#include "platform/win/winuser.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace qtd {

namespace {

QMdiSubWindow* SubWindowOf(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(const_cast<QWidget*>(w))) return sub;
    return nullptr;
}

// The MDI child frame that holds a window (itself, when it is one), or nullptr.
HWND MdiChildOf(HWND hwnd)
{
    for (HWND h = hwnd; h; h = GetParent(h)) {
        const win::Window* w = win::WindowFromHandle(h);
        const win::Window* parent = w ? win::WindowFromHandle(w->parent) : nullptr;
        if (!parent) return nullptr;
        if (parent->kind == win::Kind::MdiClient) return h;
    }
    return nullptr;
}

// The main frame of an MDI child frame.
HWND FrameOfMdiChild(HWND child)
{
    return child ? GetParent(GetParent(child)) : nullptr;
}

} // namespace

void Display::UserPointer(bool down, const QPoint& global)
{
    pointerDown_ = down;
    if (down) {
        pointerAt_ = global;
        pressRefused_ = false;
    }
}

bool Display::PressedInside(const QWidget* widget) const
{
    if (!pointerDown_ || pressRefused_ || !widget || !widget->isVisible()) return false;
    // The widget on top where the button went down, not one beneath it.
    const QWidget* top = QApplication::widgetAt(pointerAt_);
    return top && (top == widget || widget->isAncestorOf(top));
}

bool Display::ActivationIsUsers(QMdiSubWindow* sub)
{
    const HWND child = HandleFor(sub);
    if (!child) return false;
    if (ActiveMdiChild(FrameOfMdiChild(child)) == child || PressedInside(sub)) return true;
    ScheduleFlush(); // where the model's active child is shown active again
    return false;
}

bool Display::FocusIsUsers(HWND hwnd)
{
    const HWND child = MdiChildOf(hwnd);
    if (!child || ActiveMdiChild(FrameOfMdiChild(child)) == child) return true;
    const QWidget* widget = WidgetFor(child);
    if (PressedInside(SubWindowOf(widget))) return true;
    ScheduleFlush();
    return false;
}

// Left to the window manager, the keyboard can end up nowhere. When the
// focused message over the progress window goes, openbox looks for the next
// window to focus: it passes the progress window by, whose own end is
// already on its way, and the main window too, whose focus would go to that
// progress window, modal over it; the focus stays on openbox's own window,
// and when the progress window goes there is nothing to give back. So once
// such a window is gone (destroyed, not only hidden), the window it was over
// asks for the activation. Qt asks the window manager (_NET_ACTIVE_WINDOW),
// which handles the request after the windows that went, as long as its own
// focus window is not a transient of the asking one, which the destroyed
// window no longer is; a focus set directly would race with the manager's
// handling of the windows that went, and be taken away again.
void Display::ReturnActivation(QWidget* owner)
{
    // A modal window still up (the progress window a message was over, or a
    // dialog) is the one in charge; else the owner; else the main window.
    QWidget* target = QApplication::activeModalWidget();
    if (!target || !target->isVisible()) target = owner ? owner->window() : nullptr;
    if (!target || !target->isVisible()) {
        target = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && qobject_cast<QMainWindow*>(top)) target = top;
    }
    if (!target) return;
    target->activateWindow();
}

void Display::KeepModelActivation(HWND frame)
{
    const HWND child = ActiveMdiChild(frame);
    QMdiSubWindow* sub = SubWindowOf(WidgetFor(child));
    QMdiArea* area = sub ? sub->mdiArea() : nullptr;
    if (!area || !sub->isVisible()) return;
    if (area->activeSubWindow() != sub) area->setActiveSubWindow(sub);
    // Qt's focus stays out of the other document windows: where it went
    // there, it comes back to the model's focus, or to the active window.
    QWidget* focus = QApplication::focusWidget();
    QMdiSubWindow* focusSub = SubWindowOf(focus);
    if (!focusSub || focusSub == sub || focusSub->mdiArea() != area) return;
    QWidget* target = WidgetFor(GetFocus());
    if (!target || SubWindowOf(target) != sub || !target->isVisible()) target = sub;
    if (auto* combo = qobject_cast<QComboBox*>(target); combo && combo->isEditable()) target = combo->lineEdit();
    target->setFocus(Qt::OtherFocusReason);
}

} // namespace qtd
