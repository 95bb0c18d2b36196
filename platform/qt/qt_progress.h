// The progress dialog of a long operation (a radio read or write): modal,
// with the operation's text, a bar of the share done and "Отмена". While it
// is up, each step and each question whether to stop lets Qt handle its
// pending events, so every window keeps drawing; the user's input goes
// only to the dialog.
#pragma once

#include "platform/win/services.h"

#include <memory>

class QDialog;
class QLabel;
class QProgressBar;
class QPushButton;

namespace qtd {

class Display;

class ProgressWindow : public win::ProgressService {
public:
    explicit ProgressWindow(Display& display);
    ~ProgressWindow() override;
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

    void Begin(const std::string& text) override;
    void SetText(const std::string& text) override;
    void AllowCancel(bool allow) override;
    void Step(int percent) override;
    bool Cancelled() override;
    void End() override;

    // The dialog while it is up (tests take its picture), or nullptr.
    QDialog* Dialog() const;
    // Presses "Отмена" once this many steps were shown (scripted runs and
    // tests; negative: never).
    void CancelAfterSteps(int steps) { cancelAfter_ = steps; }
    // The user pressed "Отмена" (or Escape) while it could be pressed.
    void CancelPressed();

private:
    void ShowOnScreen();
    void Pump();

    Display& display_;
    std::unique_ptr<QDialog> dialog_;
    QLabel* label_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QPushButton* cancel_ = nullptr;
    bool allowCancel_ = true;
    bool cancelled_ = false;
    int steps_ = 0;
    int cancelAfter_ = -1;
};

} // namespace qtd
