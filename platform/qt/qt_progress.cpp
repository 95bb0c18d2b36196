#include "platform/qt/qt_progress.h"

#include "platform/qt/qt_display.h"
#include "platform/qt/qt_text.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace qtd {
namespace {

const char* const kCaption = "Telvyn";
const char* const kCancelText = "Отмена";
constexpr int kLongestWaitToShow = 3000; // milliseconds

// Escape and the window's close button press "Отмена"; the dialog itself
// closes only when the operation ends.
class Box final : public QDialog {
public:
    Box(ProgressWindow& owner, QWidget* parent) : QDialog(parent), owner_(owner) {}
    void reject() override { owner_.CancelPressed(); }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        owner_.CancelPressed();
        event->ignore();
    }

private:
    ProgressWindow& owner_;
};

QWidget* Parent()
{
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    if (QWidget* active = QApplication::activeWindow()) return active;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->inherits("QMainWindow")) return w;
    return nullptr;
}

} // namespace

ProgressWindow::ProgressWindow(Display& display) : display_(display) {}

ProgressWindow::~ProgressWindow() = default;

QDialog* ProgressWindow::Dialog() const { return dialog_.get(); }

void ProgressWindow::Begin(const std::string& text)
{
    cancelled_ = false;
    allowCancel_ = true;
    steps_ = 0;
    if (display_.Stopped()) return;
    display_.Flush();
    dialog_ = std::make_unique<Box>(*this, Parent());
    dialog_->setWindowTitle(FromCp(kCaption));
    dialog_->setWindowModality(Qt::ApplicationModal);
    dialog_->setFont(Display::DialogFont(8));
    auto* layout = new QVBoxLayout(dialog_.get());
    label_ = new QLabel(FromCp(text), dialog_.get());
    label_->setMinimumWidth(320);
    bar_ = new QProgressBar(dialog_.get());
    bar_->setRange(0, 100);
    bar_->setValue(0);
    cancel_ = new QPushButton(FromCp(kCancelText), dialog_.get());
    QObject::connect(cancel_, &QPushButton::clicked, dialog_.get(), [this] { CancelPressed(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel_);
    buttons->addStretch(1);
    layout->addWidget(label_);
    layout->addWidget(bar_);
    layout->addLayout(buttons);
    dialog_->show();
    ShowOnScreen();
    Pump();
}

void ProgressWindow::ShowOnScreen()
{
    // A window manager on a busy machine may take a while to put the window
    // on the screen. Until it has, the window cannot be painted, and
    // whatever the operation shows next (a message over it) would be
    // placed, and take the focus, before it: so the operation waits for it,
    // for a few seconds at most. Typing waits in the queue meanwhile.
    const QPointer<QWindow> window = dialog_->windowHandle();
    if (window && !window->isExposed()) {
        QEventLoop wait;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &wait, [&] {
            if (!window || window->isExposed()) wait.quit();
        });
        poll.start(10);
        QTimer::singleShot(kLongestWaitToShow, &wait, &QEventLoop::quit);
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // Drawn now, not at some later turn of the event loop that a modal
    // message over it would hold up.
    if (dialog_) dialog_->repaint();
}

void ProgressWindow::SetText(const std::string& text)
{
    if (label_) label_->setText(FromCp(text));
    Pump();
}

void ProgressWindow::AllowCancel(bool allow)
{
    allowCancel_ = allow;
    if (cancel_) cancel_->setEnabled(allow);
}

void ProgressWindow::Step(int percent)
{
    if (bar_) bar_->setValue(percent);
    ++steps_;
    if (cancelAfter_ >= 0 && steps_ >= cancelAfter_) CancelPressed();
    Pump();
}

bool ProgressWindow::Cancelled()
{
    Pump();
    return cancelled_;
}

void ProgressWindow::CancelPressed()
{
    if (!allowCancel_) return;
    cancelled_ = true;
    if (cancel_) cancel_->setEnabled(false);
}

void ProgressWindow::End()
{
    label_ = nullptr;
    bar_ = nullptr;
    cancel_ = nullptr;
    if (!dialog_) return;
    // Gone first, then the window it was over asks for the activation back
    // (see ReturnActivation).
    const QPointer<QWidget> owner = dialog_->parentWidget();
    dialog_.reset();
    display_.ReturnActivation(owner);
}

void ProgressWindow::Pump()
{
    // Paints and the dialog's own input; the operation goes on at once.
    if (dialog_) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace qtd
