// What the tests of the program on a real X display share: an Xvfb server
// of its own, the tavik program drawn by Qt's xcb platform with settings of
// its own, a simulated radio on a pseudo-terminal, and real mouse and
// keyboard events sent through the X test extension (xdotool). Where things
// are on the screen, and what the windows hold, the program itself writes
// (TAVIK_WINDOW_DUMP); nothing is read from the pixels. Each step leaves a
// picture of the whole screen in the build's "screenshots" folder.
//
// Skipped, with the reason, where Xvfb or the other X tools are missing
// (scripts/setup.sh installs them).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <poll.h>
#include <regex>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace xdisplay {

// ---- Processes --------------------------------------------------------------------------

inline std::string FindProgram(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const fs::path candidate = fs::path(folder.empty() ? "." : folder) / name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return {};
}

// A started program; killed (and waited for) when the object goes.
class Process {
public:
    Process() = default;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process() { Stop(); }

    // Starts `argv` with the environment changed by `env` ("NAME=value"),
    // its output (both streams) going to `output`. `keepFd` stays open in it.
    bool Start(const std::vector<std::string>& argv, const std::vector<std::string>& env, const fs::path& output,
               int keepFd = -1)
    {
        std::vector<std::string> environment;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            bool replaced = false;
            for (const std::string& change : env)
                if (entry.compare(0, change.find('=') + 1, change, 0, change.find('=') + 1) == 0) replaced = true;
            if (!replaced) environment.push_back(entry);
        }
        for (const std::string& change : env)
            if (change.back() != '=') environment.push_back(change); // "NAME=" removes NAME
        std::vector<char*> args, envp;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        pid_ = fork();
        if (pid_ < 0) return false;
        if (pid_ == 0) {
            setpgid(0, 0);
            const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            if (out >= 0) {
                dup2(out, 1);
                dup2(out, 2);
            }
            const int null = open("/dev/null", O_RDONLY);
            if (null >= 0) dup2(null, 0);
            for (int fd = 3; fd < 256; ++fd)
                if (fd != keepFd) close(fd);
            execve(args[0], args.data(), envp.data());
            _exit(127);
        }
        return true;
    }

    // The exit status when it ends within `timeout` (-1: killed by a
    // signal, or still running).
    std::optional<int> Wait(std::chrono::milliseconds timeout)
    {
        if (pid_ <= 0) return status_;
        const auto end = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            int status = 0;
            const pid_t r = waitpid(pid_, &status, WNOHANG);
            if (r == pid_) {
                pid_ = -1;
                status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                return status_;
            }
            if (std::chrono::steady_clock::now() > end) return std::nullopt;
            std::this_thread::sleep_for(20ms);
        }
    }

    void Stop()
    {
        if (pid_ <= 0) return;
        kill(-pid_, SIGTERM);
        if (!Wait(5s)) {
            kill(-pid_, SIGKILL);
            Wait(5s);
        }
    }

    bool Running() const { return pid_ > 0; }

    // Freezes the process (and what it started) until Thaw, as a machine
    // that gives it no time at all would: what comes to it meanwhile waits.
    bool Freeze() const { return pid_ > 0 && kill(-pid_, SIGSTOP) == 0; }
    bool Thaw() const { return pid_ > 0 && kill(-pid_, SIGCONT) == 0; }

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

inline std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs a program to its end; its status (or -1), its output in `output`.
inline int RunToEnd(const std::vector<std::string>& argv, const std::vector<std::string>& env, const fs::path& scratch,
        std::string* output = nullptr)
{
    const fs::path out = scratch / "run.out";
    fs::remove(out);
    Process p;
    if (!p.Start(argv, env, out)) return -1;
    const std::optional<int> status = p.Wait(60s);
    if (output) *output = ReadFile(out);
    return status ? *status : -1;
}

// ---- What the program shows -----------------------------------------------------------

// One line of the [screen] part of the program's window dump.
struct Thing {
    std::string kind; // menu-title, menu-item, tab, tree-item, button, top, control
    int id = 0;       // control id (controls only)
    std::string text;
    int x = 0, y = 0, w = 0, h = 0;
    bool enabled = true;
    bool invalid = false; // drawn with the invalid mark
    std::string second;   // a cell's column (after its row in `id`)
    std::string top;      // the title of the top-level window it was listed under
};

struct Screen {
    std::string windows; // the [windows] part
    std::vector<Thing> things;

    const Thing* Find(const std::string& kind, const std::string& text) const
    {
        // The last one written is the one above the others.
        const Thing* found = nullptr;
        for (const Thing& t : things)
            if (t.kind == kind && t.text == text) found = &t;
        return found;
    }
    const Thing* Cell(int row, int column) const
    {
        for (const Thing& t : things)
            if (t.kind == "cell" && t.id == row && t.second == std::to_string(column)) return &t;
        return nullptr;
    }
    const Thing* Control(int id) const
    {
        for (const Thing& t : things)
            if (t.kind == "control" && t.id == id) return &t;
        return nullptr;
    }
};

inline Screen ParseDump(const std::string& text)
{
    Screen s;
    const size_t screen = text.find("[screen]\n");
    s.windows = text.substr(0, screen);
    if (screen == std::string::npos) return s;
    static const std::regex line(
        R"re(^(\S+) (?:id=(-?\d+) (\S+) )?"((?:[^"\\]|\\.)*)" (-?\d+) (-?\d+) (\d+) (\d+)((?: disabled| invalid)*)$)re");
    std::stringstream in(text.substr(screen + 9));
    std::string l;
    while (std::getline(in, l)) {
        // (A line of many thousand characters - a control holding a long
        // text - is nothing to click, and too long for the expression.)
        std::smatch m;
        if (l.size() > 2000 || !std::regex_match(l, m, line)) continue;
        Thing t;
        t.kind = m[1];
        t.id = m[2].matched ? std::stoi(m[2]) : 0;
        t.second = m[3];
        const std::string quoted = m[4];
        for (size_t i = 0; i < quoted.size(); ++i) {
            char c = quoted[i];
            if (c == '\\' && i + 1 < quoted.size()) c = quoted[++i] == 'n' ? '\n' : quoted[i];
            t.text += c;
        }
        t.x = std::stoi(m[5]);
        t.y = std::stoi(m[6]);
        t.w = std::stoi(m[7]);
        t.h = std::stoi(m[8]);
        const std::string flags = m[9];
        t.enabled = flags.find(" disabled") == std::string::npos;
        t.invalid = flags.find(" invalid") != std::string::npos;
        t.top = t.kind == "top" ? t.text : s.things.empty() ? std::string() : s.things.back().top;
        s.things.push_back(t);
    }
    return s;
}

// ---- The test -------------------------------------------------------------------------

// The document windows listed in the model's window dump, in its order.
inline std::vector<std::string> DocumentWindows(const Screen& s)
{
    static const std::regex frame(R"re(^    Frame "(.*)"$)re");
    std::vector<std::string> out;
    std::stringstream lines(s.windows);
    for (std::string l; std::getline(lines, l);) {
        std::smatch m;
        if (std::regex_match(l, m, frame)) out.push_back(m[1]);
    }
    return out;
}

// The id of a sheet's row of tabs.
constexpr int kSheetTabRow = 12320;

// The pages of the radio configuration of the richest codeplug, in order.
inline const std::vector<std::string> kRadioConfigurationPages = {
    "Базов.", "СД-индикация/подсветка", "Звук. сигнализация", "Сканирование", "Меню", "Тест", "Мониторинг",
    "Функц. плата", "Голосовая память", "Микрофон", "Дисплей по умолчанию", "Пароль", "Базовый канал",
    "Конфигурация аксесс. разъема", "Контакты аксесс. разъема", "Вспом. управление", "Мощность передачи", "Редакт."};
// The controls of its first page, "Базов." (dialog 4507), that take the
// keyboard with that codeplug, in the tab order the page's template
// declares (the others are disabled by the radio's model).
inline const std::vector<int> kRadioConfigurationFirstPageTabOrder = {4041, 4037, 4420, 4423, 9886,
                                                                      4044, 4043, 4431, 4454};

// The tabs of the sheet that holds the model's focus: the titles, which is
// shown, and whether the row itself has the focus.
struct SheetTabs {
    std::vector<std::string> titles;
    int current = -1;
    bool focused = false;
};
inline SheetTabs TabsOf(const Screen& s)
{
    // The tab rows in the order of the dump; the one of the window with
    // the focus is the last one before the focus line, or the focus itself.
    SheetTabs found;
    std::stringstream lines(s.windows);
    for (std::string l; std::getline(lines, l);) {
        const size_t at = l.find("Tab id=" + std::to_string(kSheetTabRow) + " tabs=[");
        if (at != std::string::npos) {
            SheetTabs t;
            const size_t start = l.find('[', at) + 1, end = l.find(']', start);
            std::stringstream titles(l.substr(start, end - start));
            for (std::string title; std::getline(titles, title, '|');) {
                if (!title.empty() && title[0] == '*') {
                    t.current = static_cast<int>(t.titles.size());
                    title.erase(0, 1);
                }
                if (!title.empty() && title.back() == '!') title.pop_back();
                t.titles.push_back(title);
            }
            t.focused = l.size() > 6 && l.compare(l.size() - 6, 6, " focus") == 0;
            found = t;
        }
        if (l.find(" id=") != std::string::npos &&
            (l.find(" focus ") != std::string::npos || (l.size() > 6 && l.compare(l.size() - 6, 6, " focus") == 0)))
            break;
    }
    return found;
}

// The main window's title in the model's window dump: the program's name
// and the active document's.
inline std::string MainTitle(const Screen& s)
{
    const size_t start = s.windows.find("Frame \"");
    return start == std::string::npos ? std::string() : s.windows.substr(start + 7, s.windows.find('"', start + 7) - start - 7);
}

// The title of the document window that holds the model's keyboard focus
// (empty: none does).
inline std::string WindowWithTheFocus(const Screen& s)
{
    static const std::regex frame(R"re(^    Frame "(.*)"$)re");
    std::string current;
    std::stringstream lines(s.windows);
    for (std::string l; std::getline(lines, l);) {
        std::smatch m;
        if (std::regex_match(l, m, frame)) current = m[1];
        else if (l.find(" id=") != std::string::npos &&
                 (l.find(" focus ") != std::string::npos || (l.size() > 6 && l.compare(l.size() - 6, 6, " focus") == 0)))
            return current;
    }
    return {};
}

// The text of the selected item of the trees in the model's window dump
// (the last one listed; empty: none).
inline std::string SelectedTreeItem(const Screen& s)
{
    static const std::regex item(R"re(^\s*- "((?:[^"\\]|\\.)*)" selected\b.*$)re");
    std::string found;
    std::stringstream lines(s.windows);
    for (std::string l; std::getline(lines, l);) {
        std::smatch m;
        if (std::regex_match(l, m, item)) found = m[1];
    }
    return found;
}

// The line of a control in the model's part of the dump (empty: not shown).
inline std::string ModelLine(const Screen& s, const std::string& kind, int id)
{
    const std::string key = kind + " id=" + std::to_string(id) + " ";
    std::stringstream lines(s.windows);
    for (std::string l; std::getline(lines, l);)
        if (l.find(key) != std::string::npos) return l;
    return {};
}

// Whether a combo's list is open in the model.
inline bool Dropped(const Screen& s, int combo)
{
    return ModelLine(s, "ComboBox", combo).find(" dropped") != std::string::npos;
}

inline fs::path ScreenshotFolder()
{
    if (const char* dir = std::getenv("TAVIK_SCREENSHOT_DIR")) return dir;
    return fs::path(TAVIK_BINARY_DIR_PATH) / "screenshots";
}

inline const char* const kModel = "H25KDF9PW5AN";
inline const char* const kSerial = "492TKD0001";
inline constexpr int kPortField = 3991; // the port field of the options page "Порт"

class RealDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string missing;
        for (const char* tool : {"Xvfb", "xdotool", "xwd", "xwininfo", "xwdtopnm", "pnmpaste", "pnmtopng"}) {
            tools_[tool] = FindProgram(tool);
            if (tools_[tool].empty()) missing += std::string(missing.empty() ? "" : ", ") + tool;
        }
        if (!missing.empty()) GTEST_SKIP() << "no real X display test: " << missing << " not installed (scripts/setup.sh installs them)";
        program_ = fs::path(TAVIK_BINARY_DIR_PATH) / "app" / "tavik";
        radiosim_ = fs::path(TAVIK_BINARY_DIR_PATH) / "tools" / "radiosim" / "radiosim";
        if (!fs::exists(program_) || !fs::exists(radiosim_)) GTEST_SKIP() << "the program or the simulated radio is not built";

        std::string pattern = (fs::temp_directory_path() / "tavik-xdisplay-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        fs::create_directories(dir_ / "config");
        fs::create_directories(dir_ / "runtime");
        fs::permissions(dir_ / "runtime", fs::perms::owner_all, fs::perm_options::replace);
        fs::create_directories(ScreenshotFolder());

        // The server picks a free display number and tells it on a pipe. It
        // keeps what the screen shows in a file, "Xvfb_screen0" in the test's
        // folder (a picture of a window asked of the server can show a
        // window of the program black that the screen shows drawn).
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        ASSERT_TRUE(xvfb_.Start({tools_["Xvfb"], "-displayfd", std::to_string(fds[1]), "-screen", "0", screen_,
                                 "-fbdir", dir_.string(), "-nolisten", "tcp", "-noreset"},
                                {}, dir_ / "xvfb.log", fds[1]));
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (poll(&p, 1, 20000) > 0) {
            char c;
            if (read(fds[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        close(fds[0]);
        if (number.empty()) GTEST_SKIP() << "Xvfb could not start: " << ReadFile(dir_ / "xvfb.log");
        display_ = ":" + number;
    }

    void TearDown() override
    {
        busy_.clear();
        tavik_.Stop();
        radio_.Stop();
        wm_.Stop();
        xvfb_.Stop();
        if (!dir_.empty() && !HasFailure()) fs::remove_all(dir_);
        else if (!dir_.empty()) std::cerr << "kept for a look: " << dir_ << "\n";
    }

    std::vector<std::string> XEnv() const { return {"DISPLAY=" + display_}; }

    // Two loops per core that only spin, until the test ends or the machine
    // is let be (busy_.clear()).
    void MakeMachineBusy()
    {
        const unsigned loops = 2 * std::max(1u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < loops; ++i) {
            busy_.push_back(std::make_unique<Process>());
            ASSERT_TRUE(busy_.back()->Start({"/bin/sh", "-c", "while :; do :; done"}, {}, dir_ / "busy.out"));
        }
    }

    // Starts the simulated radio; answers its terminal.
    std::string StartRadio()
    {
        const fs::path out = dir_ / "radiosim.out";
        if (!radio_.Start({radiosim_.string(), "--model", kModel, "--serial", kSerial}, {}, out)) return {};
        for (int i = 0; i < 200; ++i) {
            const std::string text = ReadFile(out);
            const size_t end = text.find('\n');
            if (end != std::string::npos) return text.substr(0, end);
            std::this_thread::sleep_for(50ms);
        }
        return {};
    }

    // A copy of the richest codeplug of the tests, "richest.cpg" in the
    // test's folder.
    fs::path RichCodeplug() const
    {
        const fs::path codeplug = dir_ / "richest.cpg";
        fs::copy_file(fs::path(TAVIK_SOURCE_DIR_PATH) / "tests" / "udc" / "fuzz" / "corpus" / "long-file-richest.cpg",
                      codeplug);
        return codeplug;
    }

    // The program, with the codeplug file `open` opened when one is given;
    // `env` changes its environment further ("NAME=value").
    bool StartProgram(const fs::path& open = {}, const std::vector<std::string>& env = {})
    {
        std::string asan = "ASAN_OPTIONS=detect_leaks=0";
        if (const char* old = std::getenv("ASAN_OPTIONS"); old && *old) asan = std::string("ASAN_OPTIONS=") + old + ":detect_leaks=0";
        std::vector<std::string> args = {program_.string()};
        if (!open.empty()) args.push_back(open.string());
        std::vector<std::string> all = {"DISPLAY=" + display_, "QT_QPA_PLATFORM=xcb",
                                        "XDG_CONFIG_HOME=" + (dir_ / "config").string(),
                                        "XDG_RUNTIME_DIR=" + (dir_ / "runtime").string(),
                                        "TAVIK_WINDOW_DUMP=" + (dir_ / "windows.txt").string(), "TAVIK_AUTO_ANSWER=",
                                        "TAVIK_FILE_ANSWER=", asan};
        all.insert(all.end(), env.begin(), env.end());
        // A program started again in the test writes a new dump; until it
        // has, the last one's windows are not on the screen.
        std::error_code gone;
        fs::remove(dir_ / "windows.txt", gone);
        if (!tavik_.Start(args, all, dir_ / "tavik.log")) return false;
        // A debug build on a busy machine may take long to show its first
        // window; the test's own waits start from there.
        const auto shown = [](const Screen& now) {
            return std::any_of(now.things.begin(), now.things.end(), [](const Thing& t) { return t.kind == "top"; });
        };
        if (!shown(WaitFor("the program's first window", shown, 120s))) return false;
        // Under a window manager the main window is the user's to work in
        // once the manager has given it the keyboard, as the technician sees
        // its title drawn active; a click before that may go to the manager.
        if (wm_.Running()) WaitForXFocus("Gim", 30s, false);
        // And where the manager put it: a click goes where the dump says.
        WaitForSettled("Gim");
        return true;
    }

    // ---- Positive signs that the program has done what it was given ----

    // The input events the program had taken at its last look ("input").
    static int InputsHandled(const Screen& s)
    {
        for (const Thing& t : s.things)
            if (t.kind == "input") return t.id;
        return -1;
    }
    // The last question the program has answered ("sync").
    static int Answered(const Screen& s)
    {
        for (const Thing& t : s.things)
            if (t.kind == "sync") return t.id;
        return -1;
    }
    // The title of the top-level window that takes the program's keys.
    static std::string ActiveWindow(const Screen& s)
    {
        for (const Thing& t : s.things)
            if (t.kind == "active") return t.text;
        return {};
    }
    // Asks the program a question and waits for its answer: all it had to
    // do when it read the question (what it was sent before, what that
    // posted, painting) has run.
    Screen Sync(std::chrono::milliseconds timeout = 60s)
    {
        const int question = ++questions_;
        const fs::path ask = dir_ / "windows.txt.ask", next = dir_ / "windows.txt.ask.new";
        std::ofstream(next) << question << "\n";
        fs::rename(next, ask);
        return WaitFor("the program's answer to question " + std::to_string(question),
                       [question](const Screen& now) { return Answered(now) >= question; }, timeout);
    }
    // Sends `keys` once and waits until the program has taken the key (its
    // press and its release) and done what it does for it: for a check
    // that the key does *not* do something.
    Screen KeyHandled(const std::string& keys)
    {
        const int before = InputsHandled(Sync());
        EXPECT_TRUE(Key(keys)) << keys;
        WaitFor("the program to take " + keys, [before](const Screen& now) { return InputsHandled(now) >= before + 2; });
        return Sync();
    }
    // Clicks a thing once and waits until the program has taken the button's
    // press and release and done what it does for them.
    Screen ClickHandled(const Thing& t)
    {
        const int before = InputsHandled(Sync());
        EXPECT_TRUE(Click(t)) << t.kind << " \"" << t.text << '"';
        WaitFor("the program to take the click on \"" + t.text + "\"",
                [before](const Screen& now) { return InputsHandled(now) >= before + 2; });
        return Sync();
    }

    // Where the X server has a window: its place on the screen, and whether
    // a window manager has framed it (its parent is not the root window).
    struct XPlace {
        bool known = false, framed = false;
        int x = 0, y = 0, w = 0, h = 0;
    };
    XPlace XWindowPlace(int window)
    {
        XPlace p;
        std::string info;
        if (RunToEnd({tools_["xwininfo"], "-id", std::to_string(window), "-stats", "-children"}, XEnv(), dir_, &info) != 0)
            return p;
        const auto number = [&](const std::string& label, int& out) {
            const size_t at = info.find(label);
            if (at == std::string::npos) return false;
            out = std::atoi(info.c_str() + at + label.size());
            return true;
        };
        p.known = number("Absolute upper-left X:", p.x) && number("Absolute upper-left Y:", p.y) &&
                  number("Width:", p.w) && number("Height:", p.h);
        const size_t parent = info.find("Parent window id:");
        p.framed = parent != std::string::npos &&
                   info.substr(parent, info.find('\n', parent) - parent).find("(the root window)") == std::string::npos;
        return p;
    }
    // Waits until the shown top-level window whose title starts with `title`
    // is where the X server has it, and the program agrees (under a window
    // manager, once the manager has framed it): the places the dump gives
    // for its things are where a click lands.
    Screen WaitForSettled(const std::string& title, std::chrono::milliseconds timeout = 60s)
    {
        std::string seen;
        bool settled = false;
        const Screen s = WaitFor("the window \"" + title + "\" settled where the window manager put it", [&](const Screen& now) {
            const Thing* window = nullptr;
            for (const Thing& t : now.things)
                if (t.kind == "x-window" && t.text.rfind(title, 0) == 0) window = &t;
            if (!window) return false;
            const XPlace p = XWindowPlace(window->id);
            std::ostringstream said;
            said << "the server has it at " << p.x << "," << p.y << " " << p.w << "x" << p.h
                 << (p.framed ? " framed" : " unframed") << ", the program at " << window->x << "," << window->y << " "
                 << window->w << "x" << window->h;
            seen = said.str();
            return settled = p.known && (p.framed || !wm_.Running()) && p.x == window->x && p.y == window->y && p.w == window->w &&
                   p.h == window->h;
        }, timeout);
        if (!settled && !seen.empty()) ADD_FAILURE() << "\"" << title << "\": " << seen;
        return s;
    }
    // Waits until the window `title` (the start of its title) has the
    // keyboard as the technician sees it (the server gives it the keys) and
    // as the program takes them (it is its active window).
    // (On a bare display, `bareToo`: a dialog takes the server's keyboard
    // there itself.)
    Screen WaitForKeyboardOn(const std::string& title, bool bareToo = true, std::chrono::milliseconds timeout = 30s)
    {
        WaitForXFocus(title, timeout, true, bareToo);
        return WaitFor("the program taking the keys in \"" + title + "\"",
                       [&](const Screen& now) { return ActiveWindow(now).rfind(title, 0) == 0; }, timeout);
    }

    // Under a window manager (or on a bare display too, `bareToo`: a dialog
    // the program shows takes the keyboard there itself), waits until the X
    // window whose name starts with `name` has the keyboard, as the
    // technician sees its title drawn active before typing on; `required`,
    // the test fails if it never does.
    void WaitForXFocus(const std::string& name, std::chrono::milliseconds timeout = 20s, bool required = true,
                       bool bareToo = false)
    {
        if (!wm_.Running() && !bareToo) return;
        const auto end = std::chrono::steady_clock::now() + timeout;
        std::string focused = XFocusName();
        while (focused.rfind(name, 0) != 0) {
            if (std::chrono::steady_clock::now() > end) {
                if (required) ADD_FAILURE() << "the keyboard never came to \"" << name << "\"; it is on \"" << focused << '"';
                return;
            }
            std::this_thread::sleep_for(100ms);
            focused = XFocusName();
        }
    }

    // The name of the X window that has the keyboard focus.
    std::string XFocusName()
    {
        std::string name;
        RunToEnd({tools_["xdotool"], "getwindowfocus", "getwindowname"}, XEnv(), dir_, &name);
        while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
        return name;
    }

    Screen Now() const { return ParseDump(ReadFile(dir_ / "windows.txt")); }

    // Waits until the program shows what `ready` looks for.
    Screen WaitFor(const std::string& what, const std::function<bool(const Screen&)>& ready,
                   std::chrono::milliseconds timeout = 20s)
    {
        const auto end = std::chrono::steady_clock::now() + timeout;
        Screen s = Now();
        while (!ready(s)) {
            if (std::chrono::steady_clock::now() > end) {
                ADD_FAILURE() << "the program never showed " << what << "; it showed:\n"
                              << ReadFile(dir_ / "windows.txt") << "\nits output:\n" << ReadFile(dir_ / "tavik.log");
                return s;
            }
            std::this_thread::sleep_for(100ms);
            s = Now();
        }
        return s;
    }
    Screen WaitForThing(const std::string& kind, const std::string& text)
    {
        return WaitFor(kind + " \"" + text + "\"", [&](const Screen& s) { return s.Find(kind, text) != nullptr; });
    }

    bool XDo(std::vector<std::string> args)
    {
        args.insert(args.begin(), tools_["xdotool"]);
        std::string out;
        const int status = RunToEnd(args, XEnv(), dir_, &out);
        EXPECT_EQ(status, 0) << out;
        return status == 0;
    }
    // Moves the pointer to the middle of a thing (or `dx` from its left) and clicks.
    bool Click(const Thing& t, int count = 1, int dx = -1)
    {
        const int x = t.x + (dx >= 0 ? dx : t.w / 2), y = t.y + t.h / 2;
        return XDo({"mousemove", "--sync", std::to_string(x), std::to_string(y)}) &&
               XDo({"click", "--repeat", std::to_string(count), "--delay", "120", "1"});
    }
    bool ClickThing(const std::string& kind, const std::string& text, int count = 1)
    {
        const Screen s = WaitForThing(kind, text);
        const Thing* t = s.Find(kind, text);
        return t && Click(*t, count);
    }
    // Clicks a thing once the window that shows it has settled where the
    // window manager put it (a window just opened may still be moving).
    bool ClickSettled(const std::string& kind, const std::string& text)
    {
        Screen now = WaitForThing(kind, text);
        const Thing* t = now.Find(kind, text);
        if (!t) return false;
        WaitForSettled(t->top);
        now = Now();
        t = now.Find(kind, text);
        if (!t) ADD_FAILURE() << kind << " \"" << text << "\" went away";
        return t && Click(*t);
    }
    // Starts the openbox window manager on the display, as on a
    // technician's desktop; skips the test, saying why, where it is missing.
    void StartWindowManager()
    {
        const std::string openbox = FindProgram("openbox");
        if (openbox.empty()) GTEST_SKIP() << "no window manager (openbox) installed (scripts/setup.sh installs it)";
        fs::create_directories(dir_ / "wm-home");
        ASSERT_TRUE(wm_.Start({openbox, "--sm-disable"},
                              {"DISPLAY=" + display_, "HOME=" + (dir_ / "wm-home").string(),
                               "XDG_CONFIG_HOME=" + (dir_ / "wm-home").string()},
                              dir_ / "wm.log"));
        // The manager is there once it has told the root window so.
        const std::string xprop = FindProgram("xprop");
        if (xprop.empty()) GTEST_SKIP() << "no xprop installed to see the window manager start";
        const auto end = std::chrono::steady_clock::now() + 60s;
        for (std::string said; said.find("window id #") == std::string::npos;) {
            ASSERT_LT(std::chrono::steady_clock::now(), end) << "openbox never started: " << said << ReadFile(dir_ / "wm.log");
            std::this_thread::sleep_for(100ms);
            RunToEnd({xprop, "-root", "_NET_SUPPORTING_WM_CHECK"}, XEnv(), dir_, &said);
        }
    }
    // Gives the display's keyboard a Russian layout beside the English one
    // (as a technician's has), so that Cyrillic keys (xdotool's
    // "Cyrillic_de") reach the program as letters; skips the test, saying
    // why, where the keyboard compiler is missing.
    void LoadRussianLayout()
    {
        const std::string xkbcomp = FindProgram("xkbcomp");
        if (xkbcomp.empty()) GTEST_SKIP() << "no keyboard compiler (xkbcomp) installed";
        const fs::path keymap = dir_ / "keymap.xkb";
        std::ofstream(keymap) << "xkb_keymap {\n"
                                 "  xkb_keycodes { include \"evdev+aliases(qwerty)\" };\n"
                                 "  xkb_types { include \"complete\" };\n"
                                 "  xkb_compat { include \"complete\" };\n"
                                 "  xkb_symbols { include \"pc+us+ru:2+inet(evdev)\" };\n"
                                 "  xkb_geometry { include \"pc(pc105)\" };\n"
                                 "};\n";
        ASSERT_EQ(RunToEnd({xkbcomp, "-w", "0", "-I/usr/share/X11/xkb", keymap.string(), display_}, XEnv(), dir_), 0);
    }
    // Presses a key once and waits until the program shows what `ready` looks for.
    Screen Press(const std::string& keys, const std::string& what, const std::function<bool(const Screen&)>& ready)
    {
        EXPECT_TRUE(Key(keys)) << keys;
        return WaitFor(what + " after " + keys, ready);
    }
    // The position of a thing among the enabled ones of its kind now shown,
    // in their order (the arrows in a menu pass over disabled items).
    static int PositionOf(const Screen& s, const std::string& kind, const std::string& text)
    {
        int i = 0;
        for (const Thing& t : s.things) {
            if (t.kind != kind || !t.enabled) continue;
            if (t.text == text) return i;
            ++i;
        }
        return -1;
    }
    // The menu bar in its keyboard mode by `enter` (F10 or Alt alone), then
    // the title `title` by Right and its item `item` by Down, then Enter.
    void ChooseByKeys(const std::string& enter, const std::string& title, const std::string& item,
                      const std::string& picture)
    {
        Screen s = WaitForThing("menu-title", title);
        const int titlePosition = PositionOf(s, "menu-title", title);
        ASSERT_GE(titlePosition, 0);
        ASSERT_TRUE(Key(enter));
        for (int i = 0; i < titlePosition; ++i) ASSERT_TRUE(Key("Right"));
        ASSERT_TRUE(Key("Down"));
        s = WaitForThing("menu-item", item);
        // Down opened the menu on its first item.
        const int itemPosition = PositionOf(s, "menu-item", item);
        ASSERT_GE(itemPosition, 0);
        for (int i = 0; i < itemPosition; ++i) ASSERT_TRUE(Key("Down"));
        Shot(picture);
        ASSERT_TRUE(Key("Return"));
    }
    // ChooseMenu once the menu bar has stayed in place (a window manager
    // may still be placing the main window). The click is made once: a
    // program busy with what it just opened opens the menu when it gets to
    // it (a second click on the title would close it again).
    bool ChooseMenuSettled(const std::string& title, const std::string& item, const std::string& picture)
    {
        if (!ClickSettled("menu-title", title)) return false;
        const Screen s = WaitFor("menu-item \"" + item + "\"", [&](const Screen& now) { return now.Find("menu-item", item) != nullptr; },
                                 60s);
        const Thing* t = s.Find("menu-item", item);
        if (!t) return false;
        Shot(picture);
        return Click(*t);
    }
    // Opens a menu of the menu bar and chooses an item of it.
    bool ChooseMenu(const std::string& title, const std::string& item, const std::string& picture)
    {
        if (!ClickThing("menu-title", title)) return false;
        const Screen s = WaitForThing("menu-item", item);
        const Thing* t = s.Find("menu-item", item);
        if (!t) return false;
        EXPECT_TRUE(t->enabled) << item;
        Shot(picture);
        return Click(*t);
    }

    // A picture of the whole screen: the root window as the server gives
    // it, with each mapped top-level window's own picture laid over it from
    // the bottom up (in a capture of the root window alone, Xvfb shows the
    // program's open menus as black boxes).
    void Shot(const std::string& name)
    {
        // What the program just changed painted.
        if (tavik_.Running()) Sync(20s);
        const fs::path base = dir_ / "screen.pnm", part = dir_ / "window.pnm", next = dir_ / "next.pnm";
        auto toPnm = [&](const std::vector<std::string>& xwd, const fs::path& pnm) {
            const fs::path raw = dir_ / "capture.xwd";
            std::vector<std::string> args = xwd;
            args.insert(args.begin(), tools_["xwd"]);
            args.insert(args.end(), {"-silent", "-out", raw.string()});
            if (RunToEnd(args, XEnv(), dir_) != 0) return false;
            return RunToEnd({"/bin/sh", "-c", "\"$0\" \"$1\" > \"$2\"", tools_["xwdtopnm"], raw.string(), pnm.string()}, {},
                       dir_) == 0;
        };
        ASSERT_TRUE(toPnm({"-root"}, base)) << name;
        std::string tree;
        ASSERT_EQ(RunToEnd({tools_["xwininfo"], "-root", "-children"}, XEnv(), dir_, &tree), 0) << tree;
        // "     0x200006 "Gim": ("tavik" "Telvyn")  800x600+0+0  +0+0", topmost first.
        static const std::regex child(R"re(^\s+(0x[0-9a-f]+) .*\s\+(-?\d+)\+(-?\d+)\s*$)re");
        std::vector<std::smatch> children;
        std::stringstream lines(tree);
        std::vector<std::string> kept;
        for (std::string l; std::getline(lines, l);) kept.push_back(l);
        for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
            std::smatch m;
            if (!std::regex_match(*it, m, child)) continue;
            const std::string id = m[1], x = m[2], y = m[3];
            if (!toPnm({"-id", id}, part)) continue; // not mapped: nothing to see
            if (RunToEnd({"/bin/sh", "-c", "\"$0\" -replace \"$1\" \"$2\" \"$3\" \"$4\" > \"$5\"", tools_["pnmpaste"],
                     part.string(), x, y, base.string(), next.string()},
                    {}, dir_) == 0)
                fs::rename(next, base);
        }
        const fs::path png = ScreenshotFolder() / ("xdisplay_" + name + ".png");
        ASSERT_EQ(RunToEnd({"/bin/sh", "-c", "\"$0\" \"$1\" > \"$2\"", tools_["pnmtopng"], base.string(), png.string()}, {},
                      dir_),
                  0)
            << png;
    }

    // Shot, and under a window manager the program's windows pasted over
    // their frames from pictures of their own: in a picture of a frame this
    // server shows every window but the main one black.
    void FramedShot(const std::string& name)
    {
        Shot(name);
        if (!wm_.Running()) return;
        std::string tree;
        ASSERT_EQ(RunToEnd({tools_["xwininfo"], "-root", "-tree"}, XEnv(), dir_, &tree), 0) << tree;
        // A frame's window of the program, one level below the frames:
        // "        0x400014 "Справка": ("tavik" "Telvyn")  420x220+1+20  +301+254".
        static const std::regex framed(R"re(^ {8}(0x[0-9a-f]+) ".*": \("tavik" .*\s\+(-?\d+)\+(-?\d+)\s*$)re");
        std::vector<std::vector<std::string>> windows;
        std::stringstream lines(tree);
        for (std::string l; std::getline(lines, l);) {
            std::smatch m;
            if (std::regex_match(l, m, framed)) windows.push_back({m[1], m[2], m[3]});
        }
        const fs::path base = dir_ / "screen.pnm", raw = dir_ / "framed.xwd", part = dir_ / "framed.pnm",
                       next = dir_ / "framed-next.pnm";
        // The lowest first: the tree lists the topmost first.
        for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
            const std::string& id = (*it)[0];
            if (RunToEnd({tools_["xwd"], "-id", id, "-silent", "-out", raw.string()}, XEnv(), dir_) != 0) continue;
            if (RunToEnd({"/bin/sh", "-c", "\"$0\" \"$1\" > \"$2\"", tools_["xwdtopnm"], raw.string(), part.string()}, {},
                         dir_) != 0)
                continue;
            if (RunToEnd({"/bin/sh", "-c", "\"$0\" -replace \"$1\" \"$2\" \"$3\" \"$4\" > \"$5\"", tools_["pnmpaste"],
                          part.string(), (*it)[1], (*it)[2], base.string(), next.string()},
                         {}, dir_) == 0)
                fs::rename(next, base);
        }
        const fs::path png = ScreenshotFolder() / ("xdisplay_" + name + ".png");
        EXPECT_EQ(RunToEnd({"/bin/sh", "-c", "\"$0\" \"$1\" > \"$2\"", tools_["pnmtopng"], base.string(), png.string()},
                           {}, dir_),
                  0)
            << png;
    }

    // How many pixels of a thing, in the last picture taken, have the red
    // of the invalid mark (its tint or its frame).
    int MarkedPixels(const Thing& t) const
    {
        const std::string pnm = ReadFile(dir_ / "screen.pnm");
        std::stringstream in(pnm);
        std::string magic;
        int width = 0, height = 0, maxval = 0;
        in >> magic >> width >> height >> maxval;
        if (magic != "P6" || (maxval != 255 && maxval != 65535)) return -1;
        // Samples of one byte, or of two (the high byte first).
        const size_t bytes = maxval == 255 ? 1 : 2;
        const size_t data = static_cast<size_t>(in.tellg()) + 1;
        int count = 0;
        for (int y = std::max(0, t.y); y < std::min(height, t.y + t.h); ++y)
            for (int x = std::max(0, t.x); x < std::min(width, t.x + t.w); ++x) {
                const size_t at = data + 3 * bytes * (static_cast<size_t>(y) * width + x);
                if (at + 3 * bytes > pnm.size()) return count;
                const auto r = static_cast<unsigned char>(pnm[at]), g = static_cast<unsigned char>(pnm[at + bytes]),
                           b = static_cast<unsigned char>(pnm[at + 2 * bytes]);
                if ((r == 0xFF && g == 0xC8 && b == 0xC8) || (r == 0xD0 && g == 0x10 && b == 0x10)) ++count;
            }
        return count;
    }
    bool Key(const std::string& keys) { return XDo({"key", "--clearmodifiers", keys}); }
    // Types `path` into the open "Сохранить как" dialog's name field and
    // presses Enter once; the dialog closes when the program gets to it (a
    // busy machine may make it wait while the program saves).
    bool SaveAsTyped(const fs::path& path, const std::string& picture)
    {
        return FileNameTyped("Сохранить как", path, picture);
    }
    // The file dialog `title`: the path typed as its file name, a picture,
    // Enter; true once the dialog is gone.
    bool FileNameTyped(const std::string& title, const fs::path& path, const std::string& picture)
    {
        WaitForThing("top", title);
        // Typed on only once the dialog has the keyboard, as the technician
        // sees it drawn active: keys pressed before go to the window under it.
        WaitForKeyboardOn(title);
        if (!Key("ctrl+a") || !XDo({"type", "--delay", "20", path.string()})) return false;
        Shot(picture);
        if (!Key("Return")) return false;
        const Screen s = WaitFor("the dialog \"" + title + "\" closed after Enter",
                                 [&](const Screen& now) { return now.Find("top", title) == nullptr; }, 60s);
        return s.Find("top", title) == nullptr;
    }
    // The control that has the keyboard focus in the model's window dump.
    static std::string FocusLine(const Screen& s)
    {
        std::stringstream lines(s.windows);
        for (std::string l; std::getline(lines, l);)
            if (l.find(" id=") != std::string::npos && (l.find(" focus ") != std::string::npos ||
                                                         (l.size() > 6 && l.compare(l.size() - 6, 6, " focus") == 0)))
                return l;
        return {};
    }

    // The id of the control that has the keyboard focus in the model's
    // window dump (0: none).
    static int FocusId(const Screen& s)
    {
        const std::string line = FocusLine(s);
        const size_t at = line.find(" id=");
        return at == std::string::npos ? 0 : std::atoi(line.c_str() + at + 4);
    }

    // The poppler tools that read a PDF file back; empty when one is missing.
    std::map<std::string, std::string> PdfTools() const
    {
        std::map<std::string, std::string> poppler;
        for (const char* tool : {"pdfinfo", "pdftotext", "pdftoppm"}) {
            poppler[tool] = FindProgram(tool);
            if (poppler[tool].empty()) return {};
        }
        return poppler;
    }

    // Файл > Параметры печати > Печать сводки, its "Печать", Qt's print
    // dialog started on the PDF file it offers (the program runs with HOME
    // `home`), the message that it printed answered. The file's pages and
    // text are checked; its text is returned, and its first page is kept as
    // a picture "<prefix>_pdf_page1" beside the screen's.
    std::string PrintSummaryToPdf(const std::string& prefix, int step, const fs::path& home)
    {
        const std::map<std::string, std::string> poppler = PdfTools();
        const auto picture = [&](const std::string& what) {
            char number[8];
            std::snprintf(number, sizeof number, "%02d", step++);
            return prefix + "_" + number + "_" + what;
        };
        const auto buttonOf = [](const Screen& s, const std::string& top, const std::vector<std::string>& texts) {
            const Thing* found = nullptr;
            for (const Thing& t : s.things)
                if (t.kind == "button" && t.top == top && std::find(texts.begin(), texts.end(), t.text) != texts.end())
                    found = &t;
            return found;
        };
        if (!ClickThing("menu-title", "Файл") || !ClickThing("menu-item", "Параметры печати")) return {};
        WaitForThing("menu-item", "Печать сводки");
        Shot(picture("summary_menu"));
        if (!ClickThing("menu-item", "Печать сводки")) return {};
        Screen s = WaitFor("the summary and its print button",
                           [&](const Screen& now) { return buttonOf(now, "Печать сводки", {"Печать"}) != nullptr; });
        Shot(picture("summary"));
        const Thing* print = buttonOf(s, "Печать сводки", {"Печать"});
        if (!print || !Click(*print)) return {};

        // Qt's print dialog, on the PDF file (no printer here).
        s = WaitFor("the print dialog and its print button",
                    [&](const Screen& now) { return buttonOf(now, "Печать", {"Печать", "Print"}) != nullptr; });
        Shot(picture("print_dialog"));
        print = buttonOf(s, "Печать", {"Печать", "Print"});
        if (!print || !Click(*print)) return {};

        // "Напечатано в:" the file, answered with its button (the program's
        // own "ОК", in Cyrillic letters).
        const auto okOf = [](const Screen& now) {
            const Thing* ok = now.Find("button", "ОК");
            return ok && ok->top != "Печать сводки" ? ok : nullptr;
        };
        // (Writing the file may take a while on a busy machine.)
        s = WaitFor("the message that it printed",
                    [&](const Screen& now) { return now.Find("top", "Печать") == nullptr && okOf(now) != nullptr; }, 60s);
        Shot(picture("printed"));
        if (!okOf(s) || !Click(*okOf(s))) return {};
        s = WaitFor("the message gone", [&](const Screen& now) { return okOf(now) == nullptr; });
        // The summary closed with its own button.
        const Thing* close = buttonOf(s, "Печать сводки", {"Закрыть"});
        if (!close || !Click(*close)) return {};
        WaitFor("the summary closed", [&](const Screen& now) { return now.Find("top", "Печать сводки") == nullptr; });

        const fs::path pdf = home / "print.pdf";
        EXPECT_TRUE(fs::exists(pdf)) << ReadFile(dir_ / "tavik.log");
        std::string info, text;
        EXPECT_EQ(RunToEnd({poppler.at("pdfinfo"), pdf.string()}, {}, dir_, &info), 0) << info;
        std::smatch pages;
        EXPECT_TRUE(std::regex_search(info, pages, std::regex(R"(Pages:\s+(\d+))"))) << info;
        if (!pages.empty()) {
            EXPECT_GE(std::stoi(pages[1]), 1) << info;
        }
        EXPECT_EQ(RunToEnd({poppler.at("pdftotext"), "-layout", pdf.string(), "-"}, {}, dir_, &text), 0) << text;
        // Each page's header, and the summary's first words.
        EXPECT_NE(text.find("Серийный номер:"), std::string::npos) << text;
        EXPECT_NE(text.find("Model Num:"), std::string::npos) << text;
        const fs::path page = ScreenshotFolder() / ("xdisplay_" + picture("pdf_page1"));
        EXPECT_EQ(RunToEnd({poppler.at("pdftoppm"), "-png", "-r", "60", "-f", "1", "-l", "1", "-singlefile", pdf.string(),
                            page.string()},
                           {}, dir_),
                  0);
        return text;
    }

    std::map<std::string, std::string> tools_;
    fs::path program_, radiosim_, dir_;
    std::string display_;
    Process xvfb_, radio_, tavik_, wm_;
    std::vector<std::unique_ptr<Process>> busy_;
    int questions_ = 0; // the last question asked of the program (Sync)
    // The screen the server offers: a fixture may set another in its
    // constructor (a technician's small screen is the default).
    std::string screen_ = "1024x768x24";
};

// A technician's desktop a test is run on: its name (in the test's name and
// its pictures), whether a window manager runs, and the screen's size.
struct Desktop {
    const char* name;
    bool windowManager;
    const char* screen = "1024x768x24";
};

inline std::ostream& operator<<(std::ostream& out, const Desktop& d) { return out << d.name; }

// A technician's small screen, bare and under openbox.
inline const Desktop kSmallDesktops[] = {{"Bare1024", false}, {"Openbox1024", true}};

// The test's name for a desktop (INSTANTIATE_TEST_SUITE_P).
inline std::string DesktopName(const ::testing::TestParamInfo<Desktop>& info) { return info.param.name; }

// A real display set up as the desktop of the test's parameter: its screen
// and, if it has one, its window manager running.
class OnDesktop : public RealDisplay, public ::testing::WithParamInterface<Desktop> {
protected:
    OnDesktop() { screen_ = GetParam().screen; }

    void SetUp() override
    {
        RealDisplay::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (GetParam().windowManager) StartWindowManager();
    }

    // The name of a picture of this test's desktop: "prefix_Desktop_what".
    std::string DesktopPicture(const char* prefix, const std::string& what) const
    {
        return std::string(prefix) + "_" + GetParam().name + "_" + what;
    }
};

} // namespace xdisplay
