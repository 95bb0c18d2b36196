/*
 * Answers a help request with a topic title and a standard text, and keeps the context-help mode,
 * in which the next click asks about a window instead of acting on it. The mode is on while one
 * shared pick function is set. Entering stores that function, and leaving it or clicking empties
 * it. A single listener hears when the mode goes on or off, for instance to change the pointer.
 */
#include "platform/win/services.h"

#include "platform/win/resources.h"
#include "platform/win/window.h"
#include "platform/win/winmsg.h"
#include "platform/win/winuser.h"

#include <utility>

namespace win {

namespace {

// The context ranges the framework gives topics: a command's id, a
// resource's (a dialog's) id, each above its base.
constexpr DWORD_PTR kCommandBase = 0x00010000;
constexpr DWORD_PTR kResourceBase = 0x00020000;

const char* const kContentsTitle = "Разделы справки Gim";
const char* const kTopicTitle = "Раздел справки";
const char* const kControlTitle = "Элемент окна";

// A label as the user reads it: without the '&' marks, the trailing colon
// and the blanks.
std::string Plain(std::string text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Of a doubled '&' the first is kept, because another follows it, and the second is
        // dropped: "A&&B" gives "A&B", and "&Name: " gives "Name".
        if (text[i] == '&' && i + 1 < text.size() && text[i + 1] != '&') continue;
        out += text[i];
    }
    while (!out.empty() && (out.back() == ':' || out.back() == ' ')) out.pop_back();
    while (!out.empty() && out.front() == ' ') out.erase(0, 1);
    return out;
}

// The words that name a control: its own text when it shows one (a button,
// a check box), else the label just before it, as a dialog places them.
std::string ControlLabel(HWND hwnd)
{
    const Window* w = WindowFromHandle(hwnd);
    if (!w) return {};
    const bool ownText = w->kind == Kind::PushButton || w->kind == Kind::CheckBox || w->kind == Kind::RadioButton ||
                         w->kind == Kind::GroupBox || w->kind == Kind::Static;
    if (ownText && !Plain(w->text).empty()) return Plain(w->text);
    const Window* parent = WindowFromHandle(w->parent);
    if (!parent) return {};
    std::string label;
    // The label is the last static text before the control with only group boxes between. For a
    // static, an edit and a second edit, the second edit gets no label, since the first one clears
    // it.
    for (HWND sibling : parent->children) {
        if (sibling == hwnd) break;
        const Window* s = WindowFromHandle(sibling);
        if (s && s->kind == Kind::Static && !Plain(s->text).empty()) label = Plain(s->text);
        else if (s && s->kind != Kind::GroupBox) label.clear();
    }
    return label;
}

std::function<void(HWND, POINT)>& Pick()
{
    static std::function<void(HWND, POINT)> pick;
    return pick;
}

HelpModeListener& ModeListener()
{
    static HelpModeListener listener;
    return listener;
}

void Tell(bool on)
{
    if (ModeListener()) ModeListener()(on);
}

} // namespace

HelpTopic DescribeHelpTopic(const HelpRequest& request)
{
    HelpTopic topic;
    topic.number = request.context;
    topic.text = kNoHelpText;
    if (request.command == HELP_FINDER || request.command == HELP_CONTENTS || request.command == HELP_HELPONHELP) {
        topic.title = kContentsTitle;
        topic.contents = true;
        return topic;
    }
    if (request.command == HELP_WM_HELP || request.command == HELP_CONTEXTMENU) {
        const std::string label = ControlLabel(request.window);
        topic.title = label.empty() ? std::string(kControlTitle) + " " + std::to_string(request.controlId) : label;
        return topic;
    }
    // The higher range is tested first, as its numbers also pass the command test: 0x20065 is
    // dialog 0x65, and 0x10010 is command 0x10. A dialog not found or without a caption falls
    // through to the general title.
    if (request.context >= kResourceBase) {
        const DialogTemplate* dialog = FindDialog(static_cast<UINT>(request.context - kResourceBase));
        if (dialog && !Plain(dialog->caption).empty()) {
            topic.title = Plain(dialog->caption);
            return topic;
        }
    } else if (request.context >= kCommandBase) {
        // A command's prompt: "description\nshort name".
        const std::string prompt = LoadString(static_cast<UINT>(request.context - kCommandBase));
        const std::size_t newline = prompt.find('\n');
        const std::string name = Plain(newline == std::string::npos ? prompt : prompt.substr(newline + 1));
        if (!name.empty()) {
            topic.title = name;
            return topic;
        }
    }
    topic.title = kTopicTitle;
    return topic;
}

void EnterHelpMode(std::function<void(HWND, POINT)> pick)
{
    // Entering again while the mode is on swaps the pick function without telling the listener a
    // second time.
    const bool was = static_cast<bool>(Pick());
    Pick() = std::move(pick);
    if (!was) Tell(true);
}

void EnterHelpMode(std::function<void(HWND)> pick)
{
    EnterHelpMode([pick = std::move(pick)](HWND hwnd, POINT) {
        if (pick) pick(hwnd);
    });
}

void LeaveHelpMode()
{
    if (!Pick()) return;
    Pick() = nullptr;
    Tell(false);
}

bool InHelpMode() { return static_cast<bool>(Pick()); }

bool HelpModeClick(HWND hwnd, POINT at)
{
    if (!Pick()) return false;
    // The pick is moved out and the mode ended before it is called, so the pick may itself enter
    // the mode again. A moved-from function has no specified value, hence the explicit null.
    std::function<void(HWND, POINT)> pick = std::move(Pick());
    Pick() = nullptr;
    Tell(false);
    // The listener has just run and may have destroyed the window. The click still counts as used
    // up.
    if (IsWindow(hwnd)) pick(hwnd, at);
    return true;
}

bool HelpModeClick(HWND hwnd)
{
    RECT r{};
    GetWindowRect(hwnd, &r);
    return HelpModeClick(hwnd, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

bool HelpModeClickToolButton(HWND toolbar, UINT id)
{
    RECT r{};
    if (!InHelpMode() || !ToolBarButton(toolbar, id) || !ToolBarButtonRect(toolbar, id, &r)) return false;
    POINT middle{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    // The button's rectangle is in the toolbar's client coordinates, while a pick gets screen
    // ones, as the window overload passes.
    ClientToScreen(toolbar, &middle);
    return HelpModeClick(toolbar, middle);
}

HelpModeListener SetHelpModeListener(HelpModeListener listener)
{
    // The old listener goes back to the caller, who can set it again later.
    HelpModeListener old = std::move(ModeListener());
    ModeListener() = std::move(listener);
    return old;
}

} // namespace win
