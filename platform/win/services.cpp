/*
 * Routes the program's contacts with the desktop and the system through replaceable services: file
 * dialogs, help, starting processes, the clock and beeps. Each has a global pointer and a built-in
 * default; the accessor returns the installed service, or the default while the pointer is null.
 * The pointers do not own what they point to, so an installed service must outlive its use. The
 * Scoped classes install themselves on construction and put the previous service back on
 * destruction, so nested ones must end in reverse order. The Windows-named functions at the end
 * forward to these services and to the path helpers.
 */
#include "platform/win/services.h"

#include "platform/win/file_read.h"

#include "platform/win/codepage.h"
#include "platform/win/msgbox.h"
#include "platform/win/winuser.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fnmatch.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace win {

// ---- File dialogs ------------------------------------------------------------------

namespace {

// Strips spaces and tabs from both ends; a text of nothing else becomes empty.
std::string Trim(const std::string& s)
{
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// Default when no dialog service is installed: it logs the request and answers as if the user had
// cancelled, so callers take their normal cancel path instead of waiting.
class CancellingFileDialogs : public FileDialogService {
public:
    std::optional<FileDialogResult> Show(const FileDialogRequest& request) override
    {
        Log("file dialog \"" + request.title + "\" (" + request.filter + ") has no display to answer it: cancelled");
        return std::nullopt;
    }
};

CancellingFileDialogs g_cancelDialogs;
FileDialogService* g_fileDialogs = nullptr;

} // namespace

// Splits at the bars, then reads the parts in pairs of text and patterns. "Text|*.txt;*.log||"
// splits into "Text", "*.txt;*.log", "" and "", giving one filter with two patterns; the empty
// pair ends the list.
std::vector<FileFilter> ParseFileFilter(const std::string& filter)
{
    std::vector<FileFilter> out;
    std::vector<std::string> parts;
    size_t start = 0;
    // The test is <= so that a filter ending in a bar still yields a last empty part; find and
    // substr both accept a start equal to the size.
    while (start <= filter.size()) {
        size_t bar = filter.find('|', start);
        if (bar == std::string::npos) {
            parts.push_back(filter.substr(start));
            break;
        }
        parts.push_back(filter.substr(start, bar - start));
        start = bar + 1;
    }
    // A last part without a partner is dropped, since i + 1 must be inside the list.
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        std::string text = Trim(parts[i]);
        std::string patterns = Trim(parts[i + 1]);
        if (text.empty() && patterns.empty()) break; // "||" ends the filter
        FileFilter f;
        f.text = text;
        size_t p = 0;
        while (p <= patterns.size()) {
            size_t semi = patterns.find(';', p);
            std::string one = Trim(patterns.substr(p, semi == std::string::npos ? std::string::npos : semi - p));
            // Empty pieces, as from "*.txt;;*.log" or a trailing semicolon, are not kept as
            // patterns.
            if (!one.empty()) f.patterns.push_back(one);
            if (semi == std::string::npos) break;
            p = semi + 1;
        }
        out.push_back(f);
    }
    return out;
}

// Both sides are lowered with the cp1251 rules, so Cyrillic names compare without regard to case
// too. Name and patterns are expected in cp1251. A filter without patterns matches nothing.
bool MatchesFilter(const std::string& fileName, const FileFilter& filter)
{
    std::string lowerName;
    for (char c : fileName) lowerName += ToLower1251(c);
    for (const auto& pattern : filter.patterns) {
        std::string lowerPattern;
        for (char c : pattern) lowerPattern += ToLower1251(c);
        // "*.*" means every file in Windows, including names without a dot such as "README";
        // fnmatch alone would demand the dot.
        if (lowerPattern == "*.*" || lowerPattern == "*") return true;
        if (fnmatch(lowerPattern.c_str(), lowerName.c_str(), 0) == 0) return true;
    }
    return false;
}

FileDialogService& FileDialogs()
{
    return g_fileDialogs ? *g_fileDialogs : g_cancelDialogs;
}

void SetFileDialogService(FileDialogService* service)
{
    g_fileDialogs = service;
}

// Goes through whichever service is installed, then completes the name for save dialogs only. With
// default extension "txt", "report" becomes "report.txt", while "report.dat" stays as it is. The
// default extension is given without its dot.
std::optional<FileDialogResult> ShowFileDialog(const FileDialogRequest& request)
{
    auto result = FileDialogs().Show(request);
    if (!result) return result;
    if (!request.open && !request.defaultExtension.empty() && result->path.extension().empty() &&
        !result->path.filename().empty())
        result->path += "." + request.defaultExtension;
    return result;
}

// previous_ is taken before the installation. It may be null, and restoring null brings the
// default back.
ScopedScriptedFileDialogs::ScopedScriptedFileDialogs() : previous_(g_fileDialogs)
{
    SetFileDialogService(this);
}

ScopedScriptedFileDialogs::~ScopedScriptedFileDialogs()
{
    SetFileDialogService(previous_);
}

// Each request is recorded, even one that gets no answer. Answers are used up from the front in
// the order they were queued, and an empty queue counts as a cancel.
std::optional<FileDialogResult> ScopedScriptedFileDialogs::Show(const FileDialogRequest& request)
{
    requests.push_back(request);
    if (answers.empty()) return std::nullopt;
    auto answer = answers.front();
    answers.pop_front();
    return answer;
}

// ---- Help ---------------------------------------------------------------------------

namespace {

// Holds the callback that LoggingHelp tells about each request; an empty one means nobody is
// listening.
HelpListener& Listener()
{
    static HelpListener listener;
    return listener;
}

// Default help service: writes the topic to the log, then passes the whole request to the
// listener. The log line leaves out the help file and window, which the listener still receives.
class LoggingHelp : public HelpService {
public:
    void Show(const HelpRequest& request) override
    {
        char line[160];
        std::snprintf(line, sizeof line, "help topic: command 0x%X, context 0x%lX, control %d", request.command,
                      static_cast<unsigned long>(request.context), request.controlId);
        Log(line);
        if (Listener()) Listener()(request);
    }
};

LoggingHelp g_defaultHelp;
HelpService* g_help = nullptr;

} // namespace

HelpService& Help()
{
    return g_help ? *g_help : g_defaultHelp;
}

void SetHelpService(HelpService* service)
{
    g_help = service;
}

// Returns the listener it replaces, so a caller can put it back later.
HelpListener SetHelpListener(HelpListener listener)
{
    HelpListener old = std::move(Listener());
    Listener() = std::move(listener);
    return old;
}

// Turns a WinHelp-style call into a HelpRequest. For the two control commands the context is
// looked up by the control's id: with control 5 and pairs (3, 100), (5, 200), (0, 0) the context
// becomes 200. Other commands take data as the context directly.
void RequestHelp(HWND hwnd, const std::string& helpFile, UINT command, ULONG_PTR data)
{
    HelpRequest request;
    request.helpFile = helpFile;
    request.command = command;
    request.window = hwnd;
    if (command == HELP_WM_HELP || command == HELP_CONTEXTMENU) {
        // `data` is a list of (control id, context id) pairs ended by zeros.
        request.controlId = GetDlgCtrlID(hwnd);
        const DWORD* pairs = reinterpret_cast<const DWORD*>(data);
        // Only a pair with both halves zero ends the list, so a control mapped to context 0 does
        // not cut it short. The limit of 4096 pairs bounds the walk, and a null list leaves the
        // context at its default.
        for (int i = 0; pairs && i < 4096 && (pairs[0] || pairs[1]); ++i, pairs += 2) {
            // The cast to int lets a negative control id match its unsigned form in the list.
            if (static_cast<int>(pairs[0]) == request.controlId) {
                request.context = pairs[1];
                break;
            }
        }
    } else {
        request.context = data;
    }
    Help().Show(request);
}

ScopedRecordingHelp::ScopedRecordingHelp() : previous_(g_help)
{
    SetHelpService(this);
}

ScopedRecordingHelp::~ScopedRecordingHelp()
{
    SetHelpService(previous_);
}

// ---- Processes ----------------------------------------------------------------------

namespace {

// Default process service. Start returns true once exec has succeeded, and it does not learn how
// the program ends later.
class SpawningProcesses : public ProcessService {
public:
    bool Start(const std::filesystem::path& program, const std::vector<std::string>& arguments,
               const std::filesystem::path& workingDirectory) override
    {
        std::string path = program.string();
        std::vector<std::string> args;
        args.push_back(path);
        args.insert(args.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        // argv points into the strings of args, so args must be complete before this loop and must
        // stay unchanged until execv. The list is built before fork, leaving the child little to
        // do but system calls.
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::string dir = workingDirectory.string();

        // The grandchild runs the program; the child ends at once, so no
        // zombie is left and we do not wait for the program. A pipe closed
        // on exec brings back the reason when exec fails.
        int fds[2];
        // O_CLOEXEC closes the write end when execv succeeds, so the parent reads end of file; a
        // failure arrives as an errno value instead.
        if (pipe2(fds, O_CLOEXEC) != 0) {
            Log("cannot start " + path + ": " + std::strerror(errno));
            return false;
        }
        pid_t child = fork();
        if (child < 0) {
            close(fds[0]);
            close(fds[1]);
            Log("cannot start " + path + ": " + std::strerror(errno));
            return false;
        }
        if (child == 0) {
            close(fds[0]);
            // A new session detaches the program from our terminal, so signals the terminal sends
            // to our group do not reach it.
            setsid();
            pid_t grandchild = fork();
            // _exit skips the exit handlers and stdio buffers copied from the parent, which would
            // otherwise run or be written twice. Status 1 tells the parent that the second fork
            // failed.
            if (grandchild != 0) _exit(grandchild < 0 ? 1 : 0);
            // What the program ignores for itself, a program it starts gets back.
            signal(SIGPIPE, SIG_DFL);
            signal(SIGXFSZ, SIG_DFL);
            // The directory changes before execv, so a relative program path is resolved against
            // the working directory given here.
            if (!dir.empty() && chdir(dir.c_str()) != 0) {
                int e = errno;
                (void)!write(fds[1], &e, sizeof e);
                _exit(127);
            }
            // execv returns only on failure and does not search PATH. For a missing file, errno
            // ENOENT goes through the pipe and the parent logs its text.
            execv(path.c_str(), argv.data());
            int e = errno;
            (void)!write(fds[1], &e, sizeof e);
            _exit(127);
        }
        // The parent must give up its own write end first, or the read below would never see end
        // of file.
        close(fds[1]);
        int status = 0;
        // Reaps the child, which exits right after its fork; a wait interrupted by a signal is
        // repeated.
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        int error = 0;
        ssize_t got;
        // Blocks until the grandchild either reports an error or closes the pipe through exec.
        do {
            got = read(fds[0], &error, sizeof error);
        } while (got < 0 && errno == EINTR);
        close(fds[0]);
        if (got == static_cast<ssize_t>(sizeof error)) {
            Log("cannot start " + path + ": " + std::strerror(error));
            return false;
        }
        // Nothing came through the pipe, but that also happens when no grandchild was made; the
        // child's exit status tells that case from success.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            Log("cannot start " + path);
            return false;
        }
        return true;
    }
};

SpawningProcesses g_spawn;
ProcessService* g_processes = nullptr;

} // namespace

ProcessService& Processes()
{
    return g_processes ? *g_processes : g_spawn;
}

void SetProcessService(ProcessService* service)
{
    g_processes = service;
}

bool StartProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                  const std::filesystem::path& workingDirectory)
{
    return Processes().Start(program, arguments, workingDirectory);
}

ScopedRecordingProcesses::ScopedRecordingProcesses() : previous_(g_processes)
{
    SetProcessService(this);
}

ScopedRecordingProcesses::~ScopedRecordingProcesses()
{
    SetProcessService(previous_);
}

// Starts nothing: it records the call and answers with succeed, so a caller's failure path can be
// exercised too.
bool ScopedRecordingProcesses::Start(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                                     const std::filesystem::path& workingDirectory)
{
    started.push_back(Started{program, arguments, workingDirectory});
    return succeed;
}

// ---- The program's own folder ------------------------------------------------------

namespace {
// An empty path means that no override is set, so SetProgramPath with an empty path returns to the
// real location.
std::filesystem::path& ProgramPathOverride()
{
    static std::filesystem::path p;
    return p;
}
} // namespace

std::filesystem::path ProgramPath()
{
    if (!ProgramPathOverride().empty()) return ProgramPathOverride();
    std::error_code ec;
    // /proc/self/exe is the link Linux keeps to the running executable. If it cannot be read the
    // result is an empty path, and ProgramFolder is then empty as well.
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : p;
}

std::filesystem::path ProgramFolder()
{
    return ProgramPath().parent_path();
}

void SetProgramPath(const std::filesystem::path& path)
{
    ProgramPathOverride() = path;
}

// ---- Clock ----------------------------------------------------------------------------

namespace {

class SystemClock : public ClockService {
public:
    SYSTEMTIME LocalTime() override
    {
        // Read once, so that the seconds and the milliseconds below belong to the same moment.
        auto now = std::chrono::system_clock::now();
        std::time_t t = std::chrono::system_clock::to_time_t(now);
        std::tm tm{};
        localtime_r(&t, &tm);
        SYSTEMTIME st;
        // tm counts years from 1900 and months from 0: tm_year 124 and tm_mon 0 give year 2024,
        // month 1. The weekday needs no shift, as both count from Sunday as 0.
        st.wYear = static_cast<WORD>(tm.tm_year + 1900);
        st.wMonth = static_cast<WORD>(tm.tm_mon + 1);
        st.wDayOfWeek = static_cast<WORD>(tm.tm_wday);
        st.wDay = static_cast<WORD>(tm.tm_mday);
        st.wHour = static_cast<WORD>(tm.tm_hour);
        st.wMinute = static_cast<WORD>(tm.tm_min);
        st.wSecond = static_cast<WORD>(tm.tm_sec);
        st.wMilliseconds = static_cast<WORD>(
            std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
        return st;
    }
    // Uses the steady clock, so setting the system time does not make it jump. The cast keeps the
    // low bits, so the count wraps like the Windows tick count; compare two ticks by unsigned
    // subtraction.
    DWORD TickCount() override
    {
        return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                      std::chrono::steady_clock::now().time_since_epoch())
                                      .count());
    }
};

SystemClock g_systemClock;
ClockService* g_clock = nullptr;

} // namespace

ClockService& Clock()
{
    return g_clock ? *g_clock : g_systemClock;
}

void SetClockService(ClockService* service)
{
    g_clock = service;
}

ScopedFixedClock::ScopedFixedClock(const SYSTEMTIME& t) : time(t), previous_(g_clock)
{
    SetClockService(this);
}

ScopedFixedClock::~ScopedFixedClock()
{
    SetClockService(previous_);
}

// ---- Beep ---------------------------------------------------------------------------

namespace {
// Default beeper: makes no sound, so MessageBeep succeeds silently until a service is installed.
class QuietBeeper : public BeepService {
public:
    void Beep(UINT) override {}
};
QuietBeeper g_quiet;
BeepService* g_beeper = nullptr;
} // namespace

BeepService& Beeper()
{
    return g_beeper ? *g_beeper : g_quiet;
}

void SetBeepService(BeepService* service)
{
    g_beeper = service;
}

ScopedRecordingBeeps::ScopedRecordingBeeps() : previous_(g_beeper)
{
    SetBeepService(this);
}

ScopedRecordingBeeps::~ScopedRecordingBeeps()
{
    SetBeepService(previous_);
}

// ---- Paths and files ----------------------------------------------------------------

std::string PathToText(const std::filesystem::path& path)
{
    return Utf8ToCp1251(path.string());
}

// Inverse of PathToText: the program's texts are cp1251, while paths on disk are handled as UTF-8.
std::filesystem::path TextToPath(const std::string& cp1251)
{
    return std::filesystem::path(Cp1251ToUtf8(cp1251));
}


} // namespace win

// ---- The Windows names ------------------------------------------------------------

BOOL MessageBeep(UINT type)
{
    win::Beeper().Beep(type);
    return TRUE;
}

// Null text or caption becomes an empty string before the call, because a std::string must not be
// built from a null pointer.
int MessageBox(HWND, LPCTSTR text, LPCTSTR caption, UINT type)
{
    return win::MessageBox(text ? text : "", caption ? caption : "", type, 0);
}

BOOL WinHelp(HWND hwnd, LPCTSTR helpFile, UINT command, ULONG_PTR data)
{
    win::RequestHelp(hwnd, helpFile ? helpFile : "", command, data);
    return TRUE;
}

void GetLocalTime(SYSTEMTIME* time)
{
    if (time) *time = win::Clock().LocalTime();
}

DWORD GetModuleFileName(HMODULE, LPTSTR buffer, DWORD size)
{
    if (!buffer || size == 0) return 0;
    std::string path = win::PathToText(win::ProgramPath());
    // Leaves room for the terminator; size is at least 1 here, so size - 1 cannot wrap. "/opt/app"
    // with size 5 gives "/opt" and returns 4.
    DWORD n = static_cast<DWORD>(std::min<size_t>(path.size(), size - 1));
    std::memcpy(buffer, path.data(), n);
    buffer[n] = 0;
    return n;
}
