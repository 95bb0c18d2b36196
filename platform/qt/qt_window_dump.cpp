#include "platform/qt/qt_window_dump.h"

#include "platform/qt/qt_display.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_widgets.h"
#include "platform/win/codepage.h"
#include "platform/win/dump.h"
#include "platform/win/services.h"
#include "platform/win/window.h"

#include <QAbstractButton>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTabBar>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWindow>

#include <cstdint>
#include <cstring>
#include <functional>

namespace qtd {

// Counts the keys and mouse buttons pressed and let go that the window
// system hands the program (on X, each event as it is read, before any
// window of the program, or help mode waiting for a click, sees it).
class InputCounter : public QAbstractNativeEventFilter {
public:
    InputCounter() { QCoreApplication::instance()->installNativeEventFilter(this); }
    ~InputCounter() override
    {
        if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
    }
    long long Count() const { return count_; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t" || !message) return false;
        // The X protocol's event header: its type (the high bit marks one
        // sent by a client), and for an extension's event (XInput 2, which
        // brings the pointer's buttons) its own type after the length.
        const auto* bytes = static_cast<const unsigned char*>(message);
        constexpr unsigned char kKeyPress = 2, kButtonRelease = 5, kGenericEvent = 35;
        const unsigned char type = bytes[0] & 0x7F;
        if (type >= kKeyPress && type <= kButtonRelease) ++count_;
        else if (type == kGenericEvent) {
            std::uint16_t extensionType = 0;
            std::memcpy(&extensionType, bytes + 8, sizeof extensionType);
            // XInput 2's key and button presses and releases (2..5).
            if (extensionType >= kKeyPress && extensionType <= kButtonRelease) ++count_;
        }
        return false;
    }

private:
    long long count_ = 0;
};

class WindowDumpWriter {
public:
    WindowDumpWriter(Display& display, const QString& path) : display_(display), path_(path)
    {
        timer_.setInterval(100);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
        timer_.start();
    }

    void Write()
    {
        QString text = DescribeScreen(display_);
        // What the test waits on: the input events the program had taken at
        // the look before this one (all it did for them since has run), and
        // the last question asked in "<FILE>.ask" that a whole look has
        // passed since.
        text += QStringLiteral("input id=%1 handled \"\" 0 0 0 0\n").arg(handled_);
        text += QStringLiteral("sync id=%1 answered \"\" 0 0 0 0\n").arg(answered_);
        if (text == last_) return;
        last_ = text;
        const QByteArray bytes = text.toUtf8();
        win::WriteFileAtomically(QFile::encodeName(path_).toStdString(), bytes.toStdString());
    }

private:
    void Tick()
    {
        answered_ = asked_;
        QFile ask(path_ + QStringLiteral(".ask"));
        if (ask.open(QIODevice::ReadOnly)) asked_ = ask.readAll().trimmed().toLongLong();
        Write();
        handled_ = input_.Count();
    }

    Display& display_;
    QString path_;
    QString last_;
    QTimer timer_;
    InputCounter input_;
    long long handled_ = 0;
    long long asked_ = 0, answered_ = 0;
};

void WindowDumpWriterDeleter::operator()(WindowDumpWriter* writer) const { delete writer; }

namespace {

QString Quoted(QString text)
{
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    text.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString Place(const QWidget* widget, const QRect& local)
{
    const QPoint at = widget->mapToGlobal(local.topLeft());
    return QStringLiteral(" %1 %2 %3 %4").arg(at.x()).arg(at.y()).arg(local.width()).arg(local.height());
}

QString MenuText(const QAction* action)
{
    return StripMnemonic(action->text().section(QLatin1Char('\t'), 0, 0));
}

void DescribeModelWindow(Display& display, HWND hwnd, QString& out)
{
    const win::Window* w = win::WindowFromHandle(hwnd);
    if (!w || !w->Visible()) return;
    if (QWidget* widget = display.WidgetFor(hwnd); widget && widget->isVisible()) {
        out += QStringLiteral("control id=%1 %2 ")
                   .arg(w->id == 0xFFFF ? -1 : static_cast<int>(w->id))
                   .arg(QString::fromLatin1(win::KindName(w->kind)));
        out += Quoted(FromCp(w->text)) + Place(widget, widget->rect()) +
               (widget->isEnabled() ? QString() : QStringLiteral(" disabled")) +
               (widget->property("tavikInvalid").toBool() ? QStringLiteral(" invalid") : QString()) + QLatin1Char('\n');
    }
    for (HWND child : w->children) DescribeModelWindow(display, child, out);
}

} // namespace

QString DescribeScreen(Display& display)
{
    QString out = QStringLiteral("[windows]\n");
    win::DumpOptions options;
    options.includeHidden = false;
    for (HWND top : win::TopLevelWindows())
        out += QString::fromUtf8(win::Cp1251ToUtf8(win::DumpWindowTree(top, options)).c_str());
    // Context-help mode (Shift+F1) waits for what the user points at.
    if (win::InHelpMode()) out += QStringLiteral("help-mode\n");

    out += QStringLiteral("[screen]\n");
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible()) continue;
        if (auto* menu = qobject_cast<QMenu*>(top)) {
            for (QAction* a : menu->actions())
                if (a->isVisible() && !a->isSeparator())
                    out += QStringLiteral("menu-item ") + Quoted(MenuText(a)) + Place(menu, menu->actionGeometry(a)) +
                           (a->isEnabled() ? QString() : QStringLiteral(" disabled")) + QLatin1Char('\n');
            continue;
        }
        out += QStringLiteral("top ") + Quoted(top->windowTitle()) + Place(top, top->rect()) + QLatin1Char('\n');
        // The window system's window of it, for a test to ask the server
        // where that window really is.
        if (const QWindow* handle = top->windowHandle())
            out += QStringLiteral("x-window id=%1 native ").arg(handle->winId()) + Quoted(top->windowTitle()) +
                   Place(top, top->rect()) + QLatin1Char('\n');
        // Each thing once, under the window that shows it (a dialog is a
        // child of the main window, but a window of its own).
        for (QMenuBar* bar : top->findChildren<QMenuBar*>()) {
            if (!bar->isVisible() || bar->window() != top) continue;
            for (QAction* a : bar->actions())
                if (a->isVisible() && !a->isSeparator())
                    out += QStringLiteral("menu-title ") + Quoted(MenuText(a)) + Place(bar, bar->actionGeometry(a)) +
                           QLatin1Char('\n');
        }
        for (QTabBar* tabs : top->findChildren<QTabBar*>()) {
            if (!tabs->isVisible() || tabs->window() != top) continue;
            for (int i = 0; i < tabs->count(); ++i)
                out += QStringLiteral("tab ") + Quoted(StripMnemonic(tabs->tabText(i))) + Place(tabs, tabs->tabRect(i)) +
                       (tabs->tabData(i).toBool() ? QStringLiteral(" invalid") : QString()) + QLatin1Char('\n');
        }
        for (QTreeWidget* tree : top->findChildren<QTreeWidget*>()) {
            if (!tree->isVisible() || tree->window() != top) continue;
            const QRect sight = PartInSight(tree->viewport());
            for (QTreeWidgetItemIterator it(tree); *it; ++it) {
                const QRect r = tree->visualItemRect(*it);
                if (r.isEmpty() || !sight.intersects(r)) continue;
                out += QStringLiteral("tree-item ") + Quoted((*it)->text(0)) + Place(tree->viewport(), r & sight) +
                       ((*it)->data(0, kInvalidCellRole).toBool() ? QStringLiteral(" invalid") : QString()) +
                       QLatin1Char('\n');
            }
        }
        // The cells of grids that are in sight, "cell id=row column", with
        // the part of each that the grid's viewport and the widgets around
        // it leave in sight, up to the window.
        for (QTableWidget* grid : top->findChildren<QTableWidget*>()) {
            if (!grid->isVisible() || grid->window() != top) continue;
            const QRect sight = PartInSight(grid->viewport());
            if (sight.isEmpty()) continue;
            for (int r = grid->rowAt(sight.top()); r >= 0 && r < grid->rowCount(); ++r) {
                if (grid->isRowHidden(r)) continue;
                if (grid->rowViewportPosition(r) > sight.bottom()) break;
                for (int c = grid->columnAt(sight.left()); c >= 0 && c < grid->columnCount(); ++c) {
                    if (grid->isColumnHidden(c)) continue;
                    const QRect cell = grid->visualRect(grid->model()->index(r, c));
                    if (cell.left() > sight.right()) break;
                    const QRect seen = cell & sight;
                    if (seen.isEmpty()) continue;
                    const QTableWidgetItem* item = grid->item(r, c);
                    out += QStringLiteral("cell id=%1 %2 ").arg(r).arg(c) + Quoted(item ? item->text() : QString()) +
                           Place(grid->viewport(), seen) +
                           (item && item->data(kInvalidCellRole).toBool() ? QStringLiteral(" invalid") : QString()) +
                           QLatin1Char('\n');
                }
            }
        }
        // The editor open in a grid's cell: "cell-editor id=row column" with
        // the text typed in it and its place.
        for (QTableWidget* grid : top->findChildren<QTableWidget*>()) {
            if (!grid->isVisible() || grid->window() != top) continue;
            const QModelIndex at = grid->currentIndex();
            QWidget* editor = at.isValid() ? grid->indexWidget(at) : nullptr;
            if (!editor || !editor->isVisible()) continue;
            QString text;
            if (auto* line = qobject_cast<QLineEdit*>(editor)) text = line->text();
            else if (auto* combo = qobject_cast<QComboBox*>(editor)) text = combo->currentText();
            out += QStringLiteral("cell-editor id=%1 %2 ").arg(at.row()).arg(at.column()) + Quoted(text) +
                   Place(grid->viewport(), editor->geometry()) + QLatin1Char('\n');
        }
        // The scroll bars in sight: "scroll-bar id=N down|across", N the
        // model window they scroll (a grid, a form, the window area), with
        // their place and range as "value/maximum".
        for (QScrollBar* bar : top->findChildren<QScrollBar*>()) {
            if (!bar->isVisible() || bar->window() != top) continue;
            const QRect sight = PartInSight(bar);
            if (sight.isEmpty()) continue;
            const win::Window* owner = win::WindowFromHandle(display.HandleFor(bar));
            out += QStringLiteral("scroll-bar id=%1 %2 ")
                       .arg(!owner || owner->id == 0xFFFF ? -1 : static_cast<int>(owner->id))
                       .arg(bar->orientation() == Qt::Vertical ? QStringLiteral("down") : QStringLiteral("across")) +
                   Quoted(QStringLiteral("%1/%2").arg(bar->value()).arg(bar->maximum())) + Place(bar, sight) +
                   (bar->isEnabled() ? QString() : QStringLiteral(" disabled")) + QLatin1Char('\n');
        }
        for (QAbstractButton* button : top->findChildren<QAbstractButton*>()) {
            if (!button->isVisible() || button->text().isEmpty() || button->window() != top) continue;
            out += QStringLiteral("button ") + Quoted(StripMnemonic(button->text())) + Place(button, button->rect()) +
                   (button->isEnabled() ? QString() : QStringLiteral(" disabled")) + QLatin1Char('\n');
        }
        // The texts of windows the model does not hold (the help window, a
        // tool tip, which is a window of its own whose parent is the widget
        // it is about): "label".
        if (top->windowType() == Qt::ToolTip || !display.HandleFor(top)) {
            QList<QLabel*> labels = top->findChildren<QLabel*>();
            if (auto* self = qobject_cast<QLabel*>(top)) labels.prepend(self);
            for (QLabel* label : labels) {
                if (!label->isVisible() || label->text().isEmpty() || label->window() != top) continue;
                out += QStringLiteral("label ") + Quoted(label->text()) + Place(label, label->rect()) + QLatin1Char('\n');
            }
        }
    }
    for (HWND top : win::TopLevelWindows()) DescribeModelWindow(display, top, out);
    // The top-level window that takes the keys: "active "<title>"".
    if (QWidget* active = QApplication::activeWindow())
        out += QStringLiteral("active ") + Quoted(active->windowTitle()) + Place(active, active->rect()) + QLatin1Char('\n');
    // The widget that has Qt's keyboard focus: the model window it draws
    // (or lies in) and its own class, "qt-focus id=N Kind "class"".
    if (QWidget* focus = QApplication::focusWidget()) {
        const win::Window* w = win::WindowFromHandle(display.HandleFor(focus));
        out += QStringLiteral("qt-focus ");
        if (w)
            out += QStringLiteral("id=%1 %2 ")
                       .arg(w->id == 0xFFFF ? -1 : static_cast<int>(w->id))
                       .arg(QString::fromLatin1(win::KindName(w->kind)));
        out += Quoted(QString::fromLatin1(focus->metaObject()->className())) + Place(focus, focus->rect()) +
               QLatin1Char('\n');
    }
    return out;
}

WindowDump StartWindowDump(Display& display, const QString& path)
{
    WindowDump writer(new WindowDumpWriter(display, path));
    writer->Write();
    return writer;
}

void WriteWindowDumpNow(const WindowDump& dump)
{
    if (dump) dump->Write();
}

WindowDump StartWindowDumpFromEnvironment(Display& display)
{
    const QByteArray path = qgetenv("TAVIK_WINDOW_DUMP");
    if (path.isEmpty()) return nullptr;
    return StartWindowDump(display, QFile::decodeName(path));
}

} // namespace qtd
