// Which document window is active is the model's to say: the main frame's
// active MDI child, whose document every command of the frame goes to. Qt
// activates sub-windows of its own accord as well: when its main window
// comes to the front again after a message box or a dialog (a window manager
// decides when), or when the focused widget goes away and the focus moves on
// along the chain into another sub-window. Only a press of the mouse inside
// a sub-window is the user's choice of it; any other change of Qt's active
// sub-window, or of the focus into a sub-window that is not the active one,
// is put back as the model has it.
#include "platform/qt/qt_display.h"

#include "platform/qt/qt_mfc.h"
#include "platform/win/winuser.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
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
    if (down) pointerAt_ = global;
}

bool Display::PressedInside(const QWidget* widget) const
{
    if (!pointerDown_ || !widget || !widget->isVisible()) return false;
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
