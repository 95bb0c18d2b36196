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
    MB_ICONQUESTION = 0x0020,
    MB_ICONWARNING = 0x0030,
    MB_ICONINFORMATION = 0x0040,
    MB_ICONMASK = 0x00F0,
    MB_DEFBUTTON2 = 0x0100,
    MB_SYSTEMMODAL = 0x1000,
    MB_TASKMODAL = 0x2000,
};

// Answers: the Windows values.
enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

// One message box as the user sees it; texts are cp1251.
struct MessageBoxRequest {
    std::string text;
    std::string caption;
    unsigned type = MB_OK;
    unsigned helpId = 0;
};

// The button a box answers with when nobody chooses: the first one, or the
// second with MB_DEFBUTTON2.
int DefaultAnswer(unsigned type);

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

// Diagnostic log: faults of the program itself (a refused connection, a
// formula that does not settle), never seen as a message box. Lines are
// cp1251; the default sink writes them as UTF-8 on standard error.
using LogSink = std::function<void(const std::string& line)>;
void Log(const std::string& line);
// Replaces the sink; an empty function puts the default back. Returns the old one.
LogSink SetLogSink(LogSink sink);

} // namespace win
