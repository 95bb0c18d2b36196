#include "platform/qt/qt_help.h"

#include "platform/qt/qt_display.h"
#include "platform/qt/qt_text.h"
#include "platform/win/window.h"
#include "platform/win/winuser.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>


namespace qtd {
namespace {

const char* const kCaption = "Справка";
const char* const kTopicNumber = "Номер раздела:";
const char* const kClose = "Закрыть";

QString NumberText(const win::HelpTopic& topic)
{
    if (topic.contents) return QString();
    const auto number = static_cast<qulonglong>(topic.number);
    return FromCp(kTopicNumber) + QStringLiteral(" %1 (0x%2)").arg(number).arg(QString::number(number, 16).toUpper());
}

} // namespace

HelpWindow::HelpWindow(Display& display) : display_(display)
{
    previousMode_ = win::SetHelpModeListener([this](bool on) { ModeChanged(on); });
}

HelpWindow::~HelpWindow()
{
    if (mode_) ModeChanged(false);
    swallowing_ = false;
    Filter(false);
    win::SetHelpModeListener(previousMode_);
}

QDialog* HelpWindow::Window() const { return window_.get(); }
QString HelpWindow::Title() const { return title_ ? title_->text() : QString(); }
QString HelpWindow::Number() const { return number_ ? number_->text() : QString(); }
QString HelpWindow::Text() const { return text_ ? text_->text() : QString(); }

void HelpWindow::Show(const win::HelpRequest& request)
{
    if (request.command == HELP_QUIT) {
        window_.reset();
        title_ = number_ = text_ = nullptr;
        return;
    }
    const win::HelpTopic topic = win::DescribeHelpTopic(request);
    if (display_.Stopped()) return;
    display_.Flush();
    // Asked from a modal window (the options, the wizard), the help window
    // is modal over it, or the modal window would keep the keyboard and the
    // mouse from it; asked from the main window, it stays open beside it.
    QWidget* modal = QApplication::activeModalWidget();
    Qt::WindowModality modality = modal ? Qt::ApplicationModal : Qt::NonModal;
    if (window_ && modal == window_.get()) modality = window_->windowModality(); // asked for from itself
    // Qt changes a shown window's modality only by hiding and showing it, and
    // a window manager may leave a window taken off the screen and put back
    // at once unmanaged: an open help window asked for the other way goes,
    // and a new one is made.
    if (window_ && window_->windowModality() != modality) {
        window_.reset();
        title_ = number_ = text_ = nullptr;
    }
    if (!window_) {
        window_ = std::make_unique<QDialog>(nullptr, Qt::Window);
        window_->setWindowTitle(FromCp(kCaption));
        window_->setFont(Display::DialogFont(8));
        auto* layout = new QVBoxLayout(window_.get());
        title_ = new QLabel(window_.get());
        QFont bold = title_->font();
        bold.setBold(true);
        if (bold.pointSizeF() > 0)
            bold.setPointSizeF(bold.pointSizeF() * 1.4);
        else
            bold.setPixelSize(bold.pixelSize() * 7 / 5);
        title_->setFont(bold);
        title_->setWordWrap(true);
        number_ = new QLabel(window_.get());
        text_ = new QLabel(window_.get());
        text_->setWordWrap(true);
        text_->setMinimumHeight(60);
        text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        auto* buttons = new QDialogButtonBox(window_.get());
        QPushButton* close = buttons->addButton(FromCp(kClose), QDialogButtonBox::RejectRole);
        QObject::connect(close, &QPushButton::clicked, window_.get(), &QDialog::close);
        // Closed (its button, Escape), the window goes, and only then the
        // window help was asked from asks for the keyboard back, as after a
        // message (see Display::ReturnActivation): merely hidden, it would
        // still be the transient a window manager hands the focus to, and a
        // raise at once races with the manager's own choice.
        QObject::connect(window_.get(), &QDialog::finished, this, [this] {
            QTimer::singleShot(0, this, [this] {
                if (!window_ || window_->isVisible()) return; // shown again meanwhile
                window_.reset();
                title_ = number_ = text_ = nullptr;
                display_.ReturnActivation(askedFrom_);
            });
        });
        layout->addWidget(title_);
        layout->addWidget(number_);
        layout->addWidget(text_, 1);
        layout->addWidget(buttons);
        window_->resize(420, 220);
    }
    if (QWidget* active = QApplication::activeWindow(); active && active != window_.get()) askedFrom_ = active;
    window_->setWindowModality(modality);
    title_->setText(FromCp(topic.title));
    number_->setText(NumberText(topic));
    number_->setVisible(!topic.contents);
    text_->setText(FromCp(topic.text));
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void HelpWindow::ModeChanged(bool on)
{
    if (on == mode_) return;
    mode_ = on;
    if (on) {
        QApplication::setOverrideCursor(Qt::WhatsThisCursor);
        Filter(true);
    } else {
        QApplication::restoreOverrideCursor();
        // The click that ended the mode still has its release to come.
        if (!swallowing_) Filter(false);
    }
}

void HelpWindow::Filter(bool on)
{
    if (on == filtering_) return;
    filtering_ = on;
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool HelpWindow::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
                       type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove;
    // The rest of the click that asked for help (its release, a second
    // click's double click) reaches nothing: a combo box would drop its
    // list, a button would be pressed.
    if (swallowing_ && mouse) {
        if (type != QEvent::MouseButtonPress) {
            if (type == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton) {
                swallowing_ = false;
                if (!mode_) Filter(false);
            }
            return true;
        }
        // A new press: the release was not seen; this click is the user's own.
        swallowing_ = false;
        if (!mode_) {
            Filter(false);
            return false;
        }
    }
    if (!mode_) return false;
    // An open menu acts as ever: its item, chosen, shows the command's topic
    // (the frame answers it in help mode), Escape closes it first.
    if (QApplication::activePopupWidget()) return false;
    switch (type) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            win::LeaveHelpMode();
            return true;
        }
        return false;
    case QEvent::MouseButtonPress: {
        const auto* press = static_cast<QMouseEvent*>(event);
        // Taken where it first arrives, the window of the screen, so that
        // no widget sees it: none takes the focus or the mouse.
        QWidget* target = nullptr;
        if (watched->isWindowType()) {
            target = QApplication::widgetAt(press->globalPosition().toPoint());
        } else if (auto* widget = qobject_cast<QWidget*>(watched)) {
            QWidget* under = widget->childAt(press->position().toPoint());
            target = under ? under : widget;
        }
        // The menu bar opens its menus.
        for (QWidget* w = target; w; w = w->parentWidget())
            if (qobject_cast<QMenuBar*>(w)) return false;
        HWND hwnd = target ? display_.HandleFor(target) : nullptr;
        if (!hwnd) return false; // the help window: it acts as usual
        swallowing_ = true;
        // A toolbar's button: the point where the bar holds it, whatever
        // room the screen gives the buttons.
        if (auto* button = qobject_cast<QToolButton*>(target); button && button->defaultAction())
            if (const UINT id = button->defaultAction()->data().toUInt(); id && win::HelpModeClickToolButton(hwnd, id)) {
                win::PumpMessages();
                return true;
            }
        // Where on the window: a click on a page beside its controls, or on
        // a label or group box (the pointer passes through those), is the
        // page's to place.
        const QWidget* widget = display_.WidgetFor(hwnd);
        const QPoint global = press->globalPosition().toPoint();
        if (widget)
            win::HelpModeClick(hwnd, display_.ModelPoint(hwnd, widget->mapFromGlobal(global)));
        else
            win::HelpModeClick(hwnd);
        win::PumpMessages();
        return true;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: return display_.HandleFor(qobject_cast<QWidget*>(watched)) != nullptr;
    default: return false;
    }
}

} // namespace qtd
