// Context help on the screen: the help window that shows a topic's title,
// number and text (not a message box: it stays open beside the program and
// shows the next topic asked for), and the context-help mode, in which the
// pointer is the what's-this cursor and the next click on a window asks
// that window for its topic instead of acting on it.
#pragma once

#include "platform/win/services.h"

#include <QObject>
#include <QPointer>

#include <memory>

class QDialog;
class QLabel;

namespace qtd {

class Display;

class HelpWindow : public QObject {
public:
    explicit HelpWindow(Display& display);
    ~HelpWindow() override;
    HelpWindow(const HelpWindow&) = delete;
    HelpWindow& operator=(const HelpWindow&) = delete;

    // Shows the topic of a request (HELP_QUIT closes the window).
    void Show(const win::HelpRequest& request);
    // The window while it is open (tests read it), or nullptr.
    QDialog* Window() const;
    // What it shows: the title and the number line.
    QString Title() const;
    QString Number() const;
    QString Text() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ModeChanged(bool on);
    void Filter(bool on);

    Display& display_;
    std::unique_ptr<QDialog> window_;
    QLabel* title_ = nullptr;
    QLabel* number_ = nullptr;
    QLabel* text_ = nullptr;
    bool mode_ = false;
    bool filtering_ = false;
    bool swallowing_ = false; // the click that asked for help is still down
    win::HelpModeListener previousMode_;
    // The window active when help was asked for: it has the keyboard again
    // once the help window closes.
    QPointer<QWidget> askedFrom_;
};

} // namespace qtd
