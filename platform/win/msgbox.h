// Message boxes and the diagnostic log, behind small services so that tests
// read what the user would have seen and answer from a script.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace win {

// Buttons, icons and modality: the Windows values.
enum : unsigned {
    MB_OK = 0x0000,
    MB_OKCANCEL = 0x0001,
    MB_ABORTRETRYIGNORE = 0x0002,
    MB_YESNOCANCEL = 0x0003,
    MB_YESNO = 0x0004,
    MB_RETRYCANCEL = 0x0005,
    MB_TYPEMASK = 0x000F,
    MB_ICONERROR = 0x0010,
    MB_ICONHAND = 0x0010,
    MB_ICONSTOP = 0x0010,
    MB_ICONQUESTION = 0x0020,
    MB_ICONWARNING = 0x0030,
    MB_ICONEXCLAMATION = 0x0030,
    MB_ICONINFORMATION = 0x0040,
    MB_ICONASTERISK = 0x0040,
    MB_ICONMASK = 0x00F0,
    MB_DEFBUTTON1 = 0x0000,
    MB_DEFBUTTON2 = 0x0100,
    MB_DEFBUTTON3 = 0x0200,
    MB_DEFMASK = 0x0F00,
    MB_APPLMODAL = 0x0000,
    MB_SYSTEMMODAL = 0x1000,
    MB_TASKMODAL = 0x2000,
    MB_MODEMASK = 0x3000,
    MB_HELP = 0x4000,
    MB_SETFOREGROUND = 0x10000,
    MB_TOPMOST = 0x40000,
};

// Answers: the Windows values.
enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7, IDCLOSE = 8, IDHELP = 9 };

// One message box as the user sees it; texts are cp1251.
struct MessageBoxRequest {
    std::string text;
    std::string caption;
    unsigned type = MB_OK;
    unsigned helpId = 0;
};

// The button a box answers with when nobody chooses: the first one, or the
// second (third) with MB_DEFBUTTON2 (MB_DEFBUTTON3).
int DefaultAnswer(unsigned type);

// One button of a box: its text, marking with '&' the letter that presses
// it (cp1251), and its answer.
struct MessageBoxButton {
    std::string text;
    int answer;
};
// The buttons of a box of `type`, in order, as Windows words them.
std::vector<MessageBoxButton> MessageBoxButtons(unsigned type);

// The answer of the button of a box of `type` whose marked letter is
// `typed` (cp1251, either case), typed alone or with Alt; 0 when no button
// marks it. Only the letter typed counts, as in a Windows message box: with
// the English layout on, «y» is no letter of «&Да» nor of «&Нет» and
// presses nothing.
int AnswerOfKey(unsigned type, char typed);
// Whether Escape answers a box of `type`, and with what: Cancel where the
// box has it, OK on a box with OK alone. Elsewhere (Yes/No, Abort/Retry/
// Ignore) Escape, and the window's close button, do nothing.
bool EscapeAnswers(unsigned type, int* answer = nullptr);

class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    virtual int Show(const MessageBoxRequest& request) = 0;
};

// The service in use. By default every box goes to the diagnostic log and is
// answered with its default button, until the display installs its own.
MessageBoxService& MessageBoxes();
// Installs a service (not owned); nullptr puts the default back.
void SetMessageBoxService(MessageBoxService* service);

// Shows a box through the service in use and returns the answer.
int MessageBox(const std::string& text, const std::string& caption = {}, unsigned type = MB_OK,
               unsigned helpId = 0);

// Test service: records every box and answers from a script, then with each
// box's default button.
class RecordingMessageBoxes : public MessageBoxService {
public:
    int Show(const MessageBoxRequest& request) override;

    std::vector<MessageBoxRequest> shown;
    std::deque<int> answers;
    // Asked when the script is used up (before the default button); answers
    // 0 to let the default button answer.
    std::function<int(const MessageBoxRequest&)> responder;

    // The texts shown, in order.
    std::vector<std::string> Texts() const;
};

// Installs a recording service for the lifetime of the object.
class ScopedRecordingMessageBoxes : public RecordingMessageBoxes {
public:
    ScopedRecordingMessageBoxes();
    ~ScopedRecordingMessageBoxes() override;
    ScopedRecordingMessageBoxes(const ScopedRecordingMessageBoxes&) = delete;
    ScopedRecordingMessageBoxes& operator=(const ScopedRecordingMessageBoxes&) = delete;

private:
    MessageBoxService* previous_;
};

// Gathers the notices (boxes with an OK button only) shown while it is
// installed, each text once, so that a long operation tells them in one box
// at its end; questions still go to the service that was in use.
class ScopedGatheredNotices : public MessageBoxService {
public:
    ScopedGatheredNotices();
    ~ScopedGatheredNotices() override;
    ScopedGatheredNotices(const ScopedGatheredNotices&) = delete;
    ScopedGatheredNotices& operator=(const ScopedGatheredNotices&) = delete;

    int Show(const MessageBoxRequest& request) override;
    // Puts the service that was in use back; the notices stay to be taken.
    void Release();
    // The notices gathered, in order.
    const std::vector<MessageBoxRequest>& Notices() const { return notices_; }

private:
    MessageBoxService* previous_;
    bool installed_ = true;
    std::vector<MessageBoxRequest> notices_;
};

// One box of several notices: their texts in order, the strongest icon and
// the first caption and help topic.
MessageBoxRequest JoinNotices(const std::vector<MessageBoxRequest>& notices);

// Diagnostic log: faults of the program itself (a refused connection, a
// formula that does not settle), never seen as a message box. Lines are
// cp1251; the default sink writes them as UTF-8 on standard error.
using LogSink = std::function<void(const std::string& line)>;
void Log(const std::string& line);
// Replaces the sink; an empty function puts the default back. Returns the old one.
LogSink SetLogSink(LogSink sink);

} // namespace win

// The message-box values under their Windows names, for code written
// against Windows.
using win::MB_OK;
using win::MB_OKCANCEL;
using win::MB_ABORTRETRYIGNORE;
using win::MB_YESNOCANCEL;
using win::MB_YESNO;
using win::MB_RETRYCANCEL;
using win::MB_TYPEMASK;
using win::MB_ICONERROR;
using win::MB_ICONHAND;
using win::MB_ICONSTOP;
using win::MB_ICONQUESTION;
using win::MB_ICONWARNING;
using win::MB_ICONEXCLAMATION;
using win::MB_ICONINFORMATION;
using win::MB_ICONASTERISK;
using win::MB_ICONMASK;
using win::MB_DEFBUTTON1;
using win::MB_DEFBUTTON2;
using win::MB_DEFBUTTON3;
using win::MB_DEFMASK;
using win::MB_APPLMODAL;
using win::MB_SYSTEMMODAL;
using win::MB_TASKMODAL;
using win::MB_MODEMASK;
using win::MB_HELP;
using win::MB_SETFOREGROUND;
using win::MB_TOPMOST;
using win::IDOK;
using win::IDCANCEL;
using win::IDABORT;
using win::IDRETRY;
using win::IDIGNORE;
using win::IDYES;
using win::IDNO;
using win::IDCLOSE;
using win::IDHELP;
