/*
 * Carries message boxes and log lines to services that can be swapped at run time. MessageBox
 * packs its arguments into a request and hands it to the service in use, which is g_boxes or,
 * while that is null, a fallback that logs the box and answers at once. The scoped services
 * remember the pointer they found and put it back, so they must be destroyed in reverse order of
 * creation. Log passes lines to one replaceable sink.
 */
#include "platform/win/msgbox.h"

#include <algorithm>

#include "platform/win/codepage.h"

#include <cstdio>

namespace win {
namespace {

class LoggingMessageBoxes : public MessageBoxService {
public:
    int Show(const MessageBoxRequest& request) override
    {
        Log("message box [" + request.caption + "] " + request.text);
        return DefaultAnswer(request.type);
    }
};

LoggingMessageBoxes g_defaultBoxes;
// Not owned. Null stands for g_defaultBoxes, so the scoped services may save and restore this
// pointer as it is, null included.
MessageBoxService* g_boxes = nullptr;

void DefaultSink(const std::string& line)
{
    std::string utf8 = Cp1251ToUtf8(line);
    std::fprintf(stderr, "tavik: %s\n", utf8.c_str());
}

// The sink is built on first use, so a line logged while other static objects are still being
// constructed already finds it ready.
LogSink& Sink()
{
    static LogSink sink = DefaultSink;
    return sink;
}

} // namespace

int DefaultAnswer(unsigned type)
{
    // The default button and the button set lie in separate bits. For MB_YESNO | MB_DEFBUTTON2
    // (0x0104) the mask gives 0x0100, the type is 4 and the answer is IDNO.
    unsigned def = type & MB_DEFMASK;
    bool second = def == MB_DEFBUTTON2;
    bool third = def == MB_DEFBUTTON3;
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return second ? IDCANCEL : IDOK;
    case MB_ABORTRETRYIGNORE: return third ? IDIGNORE : second ? IDRETRY : IDABORT;
    case MB_YESNOCANCEL: return third ? IDCANCEL : second ? IDNO : IDYES;
    case MB_YESNO: return second ? IDNO : IDYES;
    case MB_RETRYCANCEL: return second ? IDCANCEL : IDRETRY;
    default: return IDOK;
    }
}

std::vector<MessageBoxButton> MessageBoxButtons(unsigned type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{"ОК", IDOK}, {"&Отмена", IDCANCEL}};
    case MB_ABORTRETRYIGNORE: return {{"&Прервать", IDABORT}, {"П&овторить", IDRETRY}, {"П&ропустить", IDIGNORE}};
    case MB_YESNOCANCEL: return {{"&Да", IDYES}, {"&Нет", IDNO}, {"&Отмена", IDCANCEL}};
    case MB_YESNO: return {{"&Да", IDYES}, {"&Нет", IDNO}};
    case MB_RETRYCANCEL: return {{"&Повторить", IDRETRY}, {"&Отмена", IDCANCEL}};
    default: return {{"ОК", IDOK}};
    }
}

namespace {

int AnswerOfMark(const std::vector<MessageBoxButton>& buttons, char upper)
{
    for (const MessageBoxButton& b : buttons) {
        // The letter after '&' is compared in upper case, so "П&овторить" answers to both cases of
        // «о». The size check covers a '&' at the end of the text.
        const size_t mark = b.text.find('&');
        if (mark != std::string::npos && mark + 1 < b.text.size() && ToUpper1251(b.text[mark + 1]) == upper)
            return b.answer;
    }
    return 0;
}

} // namespace

int AnswerOfKey(unsigned type, char typed)
{
    const char upper = ToUpper1251(typed);
    if (!upper) return 0;
    return AnswerOfMark(MessageBoxButtons(type), upper);
}

bool EscapeAnswers(unsigned type, int* answer)
{
    for (const MessageBoxButton& b : MessageBoxButtons(type))
        if (b.answer == IDCANCEL) {
            if (answer) *answer = IDCANCEL;
            return true;
        }
    if ((type & MB_TYPEMASK) == MB_OK) {
        if (answer) *answer = IDOK;
        return true;
    }
    return false;
}

MessageBoxService& MessageBoxes()
{
    return g_boxes ? *g_boxes : g_defaultBoxes;
}

void SetMessageBoxService(MessageBoxService* service)
{
    g_boxes = service;
}

int MessageBox(const std::string& text, const std::string& caption, unsigned type, unsigned helpId)
{
    return MessageBoxes().Show(MessageBoxRequest{text, caption, type, helpId});
}

int RecordingMessageBoxes::Show(const MessageBoxRequest& request)
{
    // Recorded before an answer is sought, so the responder already finds this box as the last one
    // in `shown`.
    shown.push_back(request);
    if (!answers.empty()) {
        int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    if (responder) {
        // A responder's 0 means no opinion and falls through to the default button; a scripted 0
        // above is returned as it is.
        int answer = responder(request);
        if (answer != 0) return answer;
    }
    return DefaultAnswer(request.type);
}

std::vector<std::string> RecordingMessageBoxes::Texts() const
{
    std::vector<std::string> texts;
    for (const auto& box : shown) texts.push_back(box.text);
    return texts;
}

ScopedRecordingMessageBoxes::ScopedRecordingMessageBoxes() : previous_(g_boxes)
{
    SetMessageBoxService(this);
}

ScopedRecordingMessageBoxes::~ScopedRecordingMessageBoxes()
{
    SetMessageBoxService(previous_);
}

ScopedGatheredNotices::ScopedGatheredNotices() : previous_(g_boxes)
{
    SetMessageBoxService(this);
}

ScopedGatheredNotices::~ScopedGatheredNotices()
{
    Release();
}

void ScopedGatheredNotices::Release()
{
    if (!installed_)
        return;
    installed_ = false;
    // Another service installed meanwhile stays in place.
    if (g_boxes == this)
        SetMessageBoxService(previous_);
}

int ScopedGatheredNotices::Show(const MessageBoxRequest& request)
{
    // Questions need a real answer now, so they go on to the earlier service; a null previous_
    // means the default one.
    if ((request.type & MB_TYPEMASK) != MB_OK)
        return (previous_ ? *previous_ : g_defaultBoxes).Show(request);
    // Only the text is compared: the same text with another icon or caption is dropped, and the
    // first request stays.
    const bool known = std::any_of(notices_.begin(), notices_.end(),
                                   [&](const MessageBoxRequest& n) { return n.text == request.text; });
    if (!known)
        notices_.push_back(request);
    return IDOK;
}

MessageBoxRequest JoinNotices(const std::vector<MessageBoxRequest>& notices)
{
    // The icons by weight: an error outweighs a warning, a warning a note.
    const auto weight = [](unsigned type) {
        switch (type & MB_ICONMASK) {
        case MB_ICONERROR: return 3;
        case MB_ICONWARNING: return 2;
        case MB_ICONINFORMATION: return 1;
        default: return 0;
        }
    };
    MessageBoxRequest joined;
    if (notices.empty())
        return joined;
    joined = notices.front();
    for (std::size_t i = 1; i < notices.size(); ++i) {
        joined.text += "\n\n" + notices[i].text;
        // Only the icon bits are replaced, so the first notice's other flags stay. An information
        // box (0x0040) followed by a warning (0x0030) weighs 1 against 2 and becomes 0x0030.
        if (weight(notices[i].type) > weight(joined.type))
            joined.type = (joined.type & ~MB_ICONMASK) | (notices[i].type & MB_ICONMASK);
        if (joined.caption.empty())
            joined.caption = notices[i].caption;
    }
    return joined;
}

void Log(const std::string& line)
{
    Sink()(line);
}

LogSink SetLogSink(LogSink sink)
{
    LogSink old = Sink();
    // An empty std::function would throw when called, so the default sink takes its place.
    Sink() = sink ? std::move(sink) : LogSink(DefaultSink);
    return old;
}

} // namespace win
