#include "platform/qt/qt_help.h"

#include "platform/qt/qt_display.h"
#include "platform/qt/qt_text.h"
#include "platform/win/window.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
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
        layout->addWidget(title_);
        layout->addWidget(number_);
        layout->addWidget(text_, 1);
        layout->addWidget(buttons);
        window_->resize(420, 220);
    }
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
        qApp->installEventFilter(this);
    } else {
        qApp->removeEventFilter(this);
        QApplication::restoreOverrideCursor();
    }
}

bool HelpWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (!mode_) return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            win::LeaveHelpMode();
            return true;
        }
        return false;
    case QEvent::MouseButtonPress: {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget) return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        QWidget* under = widget->childAt(mouse->position().toPoint());
        HWND hwnd = display_.HandleFor(under ? under : widget);
        if (!hwnd) return false;  // the menu bar, the help window: they act as usual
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
