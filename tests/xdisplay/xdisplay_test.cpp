// The program as a technician uses it, on a real X display: an Xvfb server
// of its own, the tavik program drawn by Qt's xcb platform with settings of
// its own, a simulated radio on a pseudo-terminal, and real mouse and
// keyboard events sent through the X test extension (xdotool). Where things
// are on the screen, and what the windows hold, the program itself writes
// (TAVIK_WINDOW_DUMP); nothing is read from the pixels. Each step leaves a
// picture of the whole screen in the build's "screenshots" folder.
//
// Skipped, with the reason, where Xvfb or the other X tools are missing
// (scripts/setup.sh installs them).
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

namespace {

// ---- Processes --------------------------------------------------------------------------

std::string FindProgram(const std::string& name)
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

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs a program to its end; its status (or -1), its output in `output`.
int RunToEnd(const std::vector<std::string>& argv, const std::vector<std::string>& env, const fs::path& scratch,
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

Screen ParseDump(const std::string& text)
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

fs::path ScreenshotFolder()
{
    if (const char* dir = std::getenv("TAVIK_SCREENSHOT_DIR")) return dir;
    return fs::path(TAVIK_BINARY_DIR_PATH) / "screenshots";
}

const char* const kModel = "H25KDF9PW5AN";
const char* const kSerial = "492TKD0001";
constexpr int kPortField = 3991; // the port field of the options page "Порт"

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

        // The server picks a free display number and tells it on a pipe.
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        ASSERT_TRUE(xvfb_.Start({tools_["Xvfb"], "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24",
                                 "-nolisten", "tcp", "-noreset"},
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
        tavik_.Stop();
        radio_.Stop();
        xvfb_.Stop();
        if (!dir_.empty() && !HasFailure()) fs::remove_all(dir_);
        else if (!dir_.empty()) std::cerr << "kept for a look: " << dir_ << "\n";
    }

    std::vector<std::string> XEnv() const { return {"DISPLAY=" + display_}; }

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
        return tavik_.Start(args, all, dir_ / "tavik.log");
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
    // Clicks a thing once it has stayed in place for a moment (a window
    // just opened may still be moving into place).
    bool ClickSettled(const std::string& kind, const std::string& text)
    {
        const auto end = std::chrono::steady_clock::now() + 30s;
        Screen now = WaitForThing(kind, text);
        const Thing* t = now.Find(kind, text);
        for (Thing last = t ? *t : Thing{}; t && std::chrono::steady_clock::now() < end;) {
            std::this_thread::sleep_for(500ms);
            now = Now();
            t = now.Find(kind, text);
            if (t && t->x == last.x && t->y == last.y && t->w == last.w && t->h == last.h) return Click(*t);
            if (t) last = *t;
        }
        ADD_FAILURE() << kind << " \"" << text << "\" never stayed in place";
        return false;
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
        std::this_thread::sleep_for(300ms); // let the program paint what it just changed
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
        s = WaitFor("the message that it printed",
                    [&](const Screen& now) { return now.Find("top", "Печать") == nullptr && okOf(now) != nullptr; });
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
    Process xvfb_, radio_, tavik_;
};

TEST_F(RealDisplay, ReadTheRadioAndLookAtItsInformationWithMouseAndKeyboard)
{
    const std::string port = StartRadio();
    ASSERT_FALSE(port.empty()) << ReadFile(dir_ / "radiosim.out");
    ASSERT_TRUE(StartProgram());
    WaitForThing("menu-title", "Файл");
    Shot("01_started");

    // Вид > Опции..., the tab "Порт", the radio's terminal typed into the
    // port field (whatever kind of field it is: click, select all, type), OK.
    ASSERT_TRUE(ChooseMenu("Вид", "Опции...", "02_view_menu"));
    ASSERT_TRUE(ClickThing("tab", "Порт"));
    Screen s = WaitFor("the port field", [](const Screen& now) { return now.Control(kPortField) != nullptr; });
    const Thing* field = s.Control(kPortField);
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(Click(*field, 1, std::min(field->w / 3, 40)));
    ASSERT_TRUE(XDo({"key", "--clearmodifiers", "ctrl+a"}));
    ASSERT_TRUE(XDo({"type", "--delay", "40", port}));
    s = WaitFor("the typed port", [&](const Screen& now) {
        const Thing* f = now.Control(kPortField);
        return f && f->text == port;
    });
    Shot("03_port_typed");
    const Thing* options = s.Find("top", "Опции");
    ASSERT_NE(options, nullptr);
    ASSERT_TRUE(ClickThing("button", "OK"));
    WaitFor("the options closed", [](const Screen& now) { return now.Find("top", "Опции") == nullptr; });

    // Файл > Считать из радиостанции...: the radio's codeplug opens as a tree.
    ASSERT_TRUE(ChooseMenu("Файл", "Считать из радиостанции...", "04_file_menu"));
    WaitForThing("tree-item", "Информация о радиостанции");
    Shot("05_read");

    // A double click on the tree item opens the radio information, which
    // shows the simulated radio's model number.
    ASSERT_TRUE(ClickThing("tree-item", "Информация о радиостанции", 2));
    s = WaitFor("the radio information with the model number", [](const Screen& now) {
        static const std::regex model(std::string("\\n\\s*Edit id=\\d+ \"") + kModel + "\"");
        return now.windows.find("Информация о радиостанции\"\n") != std::string::npos &&
               std::regex_search(now.windows, model);
    });
    EXPECT_NE(s.windows.find(std::string("\"") + kSerial + "\""), std::string::npos) << s.windows;
    Shot("06_radio_information");

    // Файл > Закрыть: the document goes, the question whether to save it
    // answered "Нет" when it is asked.
    ASSERT_TRUE(ChooseMenu("Файл", "Закрыть", "07_file_menu_close"));
    s = WaitFor("the document closed or the save question", [](const Screen& now) {
        return now.Find("button", "Нет") != nullptr || now.Find("tree-item", "Информация о радиостанции") == nullptr;
    });
    if (const Thing* no = s.Find("button", "Нет")) {
        Shot("08_save_question");
        ASSERT_TRUE(Click(*no));
    }
    WaitFor("no document", [](const Screen& now) {
        return now.Find("tree-item", "Информация о радиостанции") == nullptr && now.Find("button", "Нет") == nullptr &&
               now.Find("menu-title", "Функция") == nullptr;
    });
    Shot("09_closed");

    // Файл > Выход ends the program, and well.
    ASSERT_TRUE(ChooseMenu("Файл", "Выход", "10_file_menu_exit"));
    const std::optional<int> status = tavik_.Wait(30s);
    ASSERT_TRUE(status.has_value()) << "the program did not end:\n" << ReadFile(dir_ / "tavik.log");
    EXPECT_EQ(*status, 0) << ReadFile(dir_ / "tavik.log");
    // The port typed on the options page was kept.
    EXPECT_NE(ReadFile(dir_ / "config" / "tavik" / "hkcu.ini").find(port), std::string::npos);
}

// The conventional personalities as a technician works on them: the sheet,
// the table reached by its bar button, a cell edited with Enter, Tab through
// a page, Ctrl+PgDn to the next, an emptied alias marked invalid on the
// screen (and the summary refused while it is), the summary printed into a
// PDF file once the alias is named again, and Ctrl+F4 to close the window.
TEST_F(RealDisplay, ThePersonalityWindowByKeyboardAndMouse)
{
    // A technician's codeplug of a radio with a display (the aliases apply),
    // opened from the command line.
    const fs::path codeplug = RichCodeplug();
    const fs::path home = dir_ / "home";
    fs::create_directories(home);
    ASSERT_TRUE(StartProgram(codeplug, {"HOME=" + home.string()}));
    WaitForThing("menu-title", "Функция");
    Shot("cnvper_01_opened");
    ASSERT_TRUE(ChooseMenu("Функция", "Конвенциональная персональность", "cnvper_02_function_menu"));
    constexpr int kAlias = 4001;
    Screen s = WaitFor("the personality sheet", [](const Screen& now) {
        return now.Control(kAlias) != nullptr && now.Find("button", "Таблица") != nullptr;
    });
    Shot("cnvper_03_sheet");

    // The bar's "Таблица" shows the table; a cell edited and ended with Enter
    // is in the model at once.
    ASSERT_TRUE(ClickSettled("button", "Таблица"));
    // A hundred personalities of 47 columns: the table takes its time under the sanitizers.
    s = WaitFor("the table", [](const Screen& now) { return now.Cell(0, 0) != nullptr; }, 120s);
    Shot("cnvper_04_table");
    ASSERT_NE(s.Cell(0, 0), nullptr);
    ASSERT_TRUE(Click(*s.Cell(0, 0)));
    ASSERT_TRUE(Key("F2"));
    ASSERT_TRUE(Key("ctrl+a"));
    ASSERT_TRUE(XDo({"type", "--delay", "40", "POST1"}));
    Shot("cnvper_05_cell_typed");
    ASSERT_TRUE(Key("Return"));
    s = WaitFor("the cell's value in the model", [](const Screen& now) {
        const Thing* cell = now.Cell(0, 0);
        return cell && cell->text == "POST1" && now.windows.find(" POST1 |") != std::string::npos;
    });
    Shot("cnvper_06_cell_kept");

    // Back to the sheet by its button: the alias edit shows the new name.
    ASSERT_TRUE(ClickThing("button", "Одиночная запись"));
    s = WaitFor("the sheet with the new alias", [](const Screen& now) {
        const Thing* alias = now.Control(kAlias);
        return alias && alias->text == "POST1";
    });

    // Tab goes from control to control on the page.
    ASSERT_TRUE(Click(*s.Control(kAlias)));
    std::string before = FocusLine(WaitFor("the alias focused", [](const Screen& now) {
        return FocusLine(now).find("id=4001") != std::string::npos;
    }));
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(Key("Tab"));
        s = WaitFor("the focus on the next control", [&](const Screen& now) {
            const std::string f = FocusLine(now);
            return !f.empty() && f != before;
        });
        before = FocusLine(s);
    }
    Shot("cnvper_07_tabbed");

    // Ctrl+PgDn shows the next page, Ctrl+PgUp the first again.
    const std::regex firstCurrent(R"(tabs=\[\*)");
    ASSERT_TRUE(std::regex_search(s.windows, firstCurrent)) << s.windows;
    ASSERT_TRUE(Key("ctrl+Next"));
    s = WaitFor("the second page", [&](const Screen& now) {
        return !std::regex_search(now.windows, firstCurrent) && now.Control(kAlias) == nullptr;
    });
    Shot("cnvper_08_next_page");
    ASSERT_TRUE(Key("ctrl+Prior"));
    s = WaitFor("the first page", [&](const Screen& now) { return now.Control(kAlias) != nullptr; });

    // The alias emptied: invalid in the model, marked red on the screen.
    ASSERT_TRUE(Click(*s.Control(kAlias)));
    ASSERT_TRUE(Key("ctrl+a"));
    ASSERT_TRUE(Key("BackSpace"));
    ASSERT_TRUE(Key("Return"));
    s = WaitFor("the alias marked invalid", [](const Screen& now) {
        const Thing* alias = now.Control(kAlias);
        return alias && alias->text.empty() && alias->invalid;
    });
    Shot("cnvper_09_invalid_alias");
    const Thing* alias = s.Control(kAlias);
    ASSERT_NE(alias, nullptr);
    EXPECT_GT(MarkedPixels(*alias), alias->w * alias->h / 4);
    // A control that is valid is not marked.
    for (const Thing& t : s.things)
        if (t.kind == "control" && t.id != kAlias && t.w > 0 && t.h > 0) {
            EXPECT_FALSE(t.invalid) << t.id;
        }

    // The summary is refused while a field is invalid.
    ASSERT_TRUE(Key("ctrl+shift+p"));
    // (The program's message, with its own "ОК" in Cyrillic letters.)
    s = WaitFor("the summary refused", [](const Screen& now) {
        const Thing* ok = now.Find("button", "ОК");
        return ok && ok->top.find("richest.cpg") == std::string::npos;
    });
    Shot("cnvper_10_summary_refused");
    ASSERT_TRUE(ClickThing("button", "ОК"));
    s = WaitFor("the message gone", [](const Screen& now) { return now.Find("button", "ОК") == nullptr; });

    // The alias named again: no longer marked.
    ASSERT_NE(s.Control(kAlias), nullptr);
    ASSERT_TRUE(Click(*s.Control(kAlias)));
    ASSERT_TRUE(XDo({"type", "--delay", "40", "POST2"}));
    ASSERT_TRUE(Key("Return"));
    s = WaitFor("the alias valid again", [](const Screen& now) {
        const Thing* alias = now.Control(kAlias);
        return alias && alias->text == "POST2" && !alias->invalid;
    });
    Shot("cnvper_11_alias_named_again");

    // The summary printed into a PDF file: the personality's name is the
    // last one given (POST2 took the place of POST1 on the same record).
    if (PdfTools().empty()) {
        std::cerr << "the summary is not printed: poppler-utils are not installed (scripts/setup.sh installs them)\n";
    } else {
        const std::string text = PrintSummaryToPdf("cnvper", 12, home);
        EXPECT_NE(text.find("POST2"), std::string::npos) << text;
        EXPECT_EQ(text.find("POST1"), std::string::npos) << text;
    }

    // Ctrl+F4 closes the window; the codeplug stays open.
    s = WaitFor("the sheet again", [](const Screen& now) { return now.Control(kAlias) != nullptr; });
    ASSERT_TRUE(Click(*s.Control(kAlias)));
    ASSERT_TRUE(Key("ctrl+F4"));
    WaitFor("the window closed", [](const Screen& now) {
        return now.Control(kAlias) == nullptr && now.Find("menu-title", "Функция") != nullptr;
    });
    Shot("cnvper_18_closed");

    ASSERT_TRUE(ChooseMenu("Файл", "Выход", "cnvper_19_file_menu_exit"));
    // The codeplug was changed: the program asks whether to save it.
    ASSERT_TRUE(ClickThing("button", "Нет"));
    const std::optional<int> status = tavik_.Wait(30s);
    ASSERT_TRUE(status.has_value()) << "the program did not end:\n" << ReadFile(dir_ / "tavik.log");
    EXPECT_EQ(*status, 0) << ReadFile(dir_ / "tavik.log");
}

// The summary of a new codeplug printed from its dialog into a PDF file, on
// a machine without a printer: Qt's print dialog offers the PDF file and
// starts on it, in the home folder; the file holds the summary's pages.
TEST_F(RealDisplay, PrintTheSummaryIntoAPdfFileFromThePrintDialog)
{
    if (PdfTools().empty()) GTEST_SKIP() << "poppler-utils are not installed (scripts/setup.sh installs them)";
    const fs::path home = dir_ / "home";
    fs::create_directories(home);
    ASSERT_TRUE(StartProgram({}, {"HOME=" + home.string()}));
    WaitForThing("menu-title", "Файл");
    ASSERT_TRUE(ChooseMenu("Файл", "Создать", "print_01_file_menu"));
    WaitForThing("tree-item", "Информация о радиостанции");
    const std::string text = PrintSummaryToPdf("print", 2, home);
    EXPECT_FALSE(text.empty());
}

// The model's enabled state of a control (its line in the [windows] part),
// or nothing when the control is not listed once there.
std::optional<bool> EnabledInModel(const Screen& s, int id)
{
    const std::string key = " id=" + std::to_string(id) + " ";
    std::stringstream lines(s.windows);
    std::optional<bool> enabled;
    int found = 0;
    for (std::string l; std::getline(lines, l);) {
        const size_t start = l.find_first_not_of(' ');
        const size_t space = start == std::string::npos ? start : l.find(' ', start);
        if (space == std::string::npos || l.compare(space, key.size(), key) != 0) continue;
        const size_t flag = l.rfind(" disabled");
        enabled = flag == std::string::npos || (flag + 9 < l.size() && l[flag + 9] != ' ');
        ++found;
    }
    return found == 1 ? enabled : std::nullopt;
}

// The tab of the page shown in the first sheet of the [windows] part.
std::string CurrentTab(const Screen& s)
{
    const size_t start = s.windows.find("tabs=[");
    if (start == std::string::npos) return {};
    std::stringstream items(s.windows.substr(start + 6, s.windows.find(']', start) - start - 6));
    for (std::string item; std::getline(items, item, '|');)
        if (!item.empty() && item[0] == '*') return item.back() == '!' ? item.substr(1, item.size() - 2) : item.substr(1);
    return {};
}

// The radio configuration of a technician's codeplug, its pages gone
// through by Ctrl+PgDn: every control of each page is drawn enabled or
// disabled as the model has it, and the password edit follows its check box
// (it does not apply while the password is off); the tab of each page shown
// lies inside the window.
TEST_F(RealDisplay, TheRadioConfigurationPagesShowTheModelsEnabledState)
{
    ASSERT_TRUE(StartProgram(RichCodeplug()));
    WaitForThing("menu-title", "Функция");
    ASSERT_TRUE(ChooseMenu("Функция", "Конфигурация радиостанции", "radcfg_01_function_menu"));
    Screen s = WaitFor("the radio configuration", [](const Screen& now) {
        return now.windows.find("tabs=[*") != std::string::npos && now.Find("tab", "Пароль") != nullptr;
    });
    // The main window (the first top-level window listed), kept by value:
    // the screen is read again below.
    std::optional<Thing> top;
    for (const Thing& t : s.things)
        if (t.kind == "top" && !top) top = t;
    ASSERT_TRUE(top.has_value());
    const Thing* first = nullptr;
    for (const Thing& t : s.things)
        if (t.kind == "control" && t.second == "Edit" && t.enabled && t.w > 0 && !first) first = &t;
    ASSERT_NE(first, nullptr) << s.windows;
    ASSERT_TRUE(Click(*first));
    Shot("radcfg_02_first_page");

    static constexpr int kPassword = 2425, kPasswordEnable = 2416;
    bool passwordSeen = false;
    std::string current;
    for (int page = 0; page < 24; ++page) {
        SCOPED_TRACE(page);
        current = CurrentTab(s);
        ASSERT_FALSE(current.empty()) << s.windows;
        // The tab of the page shown is in sight, inside the window.
        const Thing* tab = s.Find("tab", current);
        ASSERT_NE(tab, nullptr) << current;
        EXPECT_GE(tab->x, top->x) << current;
        EXPECT_LE(tab->x + tab->w, top->x + top->w) << current;
        // Each control drawn as the model has it.
        for (const Thing& t : s.things)
            if (t.kind == "control" && t.id > 0)
                if (const std::optional<bool> model = EnabledInModel(s, t.id)) {
                    EXPECT_EQ(t.enabled, *model) << "control " << t.id << " \"" << t.text << "\" on " << current;
                }
        if (current == "Пароль" && !passwordSeen) {
            passwordSeen = true;
            s = WaitFor("the password page", [](const Screen& now) {
                return CurrentTab(now) == "Пароль" && now.Control(kPassword) != nullptr;
            });
            const Thing* password = s.Control(kPassword);
            ASSERT_NE(password, nullptr);
            const std::optional<bool> model = EnabledInModel(s, kPassword);
            ASSERT_TRUE(model.has_value()) << s.windows;
            EXPECT_EQ(password->enabled, *model);
            Shot("radcfg_03_password_page");
            // The password switched by its check box: the edit follows the
            // model both ways, drawn disabled while the password does not apply.
            for (int turn = 0; turn < 2; ++turn) {
                const bool before = *EnabledInModel(s, kPassword);
                const Thing* enable = s.Control(kPasswordEnable);
                ASSERT_NE(enable, nullptr) << s.windows;
                ASSERT_TRUE(Click(*enable, 1, 6));
                s = WaitFor("the password edit switched", [&](const Screen& now) {
                    const std::optional<bool> model = EnabledInModel(now, kPassword);
                    const Thing* edit = now.Control(kPassword);
                    return model && *model != before && edit && edit->enabled == *model;
                });
                Shot(before ? "radcfg_04_password_off" : "radcfg_05_password_on");
            }
        }
        ASSERT_TRUE(Key("ctrl+Next"));
        const std::string before = current;
        s = WaitFor("the next page", [&](const Screen& now) {
            const std::string tab = CurrentTab(now);
            return !tab.empty() && tab != before;
        });
        if (s.windows.find("tabs=[*") != std::string::npos) break; // round to the first page
    }
    EXPECT_TRUE(passwordSeen);
    Shot("radcfg_04_round_to_first");
}

// ---- Many windows, help mode, several codeplugs -----------------------------------------

// The document windows listed in the model's window dump, in its order.
std::vector<std::string> DocumentWindows(const Screen& s)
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

// The items of a list box (or combo box) in the model's window dump, the
// current one marked by `current`.
std::vector<std::string> ListItems(const Screen& s, int id, int* current = nullptr)
{
    const std::string key = " id=" + std::to_string(id) + " ";
    std::stringstream lines(s.windows);
    for (std::string l; std::getline(lines, l);) {
        const size_t at = l.find(key), open = l.find("items=[");
        if (at == std::string::npos || open == std::string::npos) continue;
        std::stringstream items(l.substr(open + 7, l.rfind(']') - open - 7));
        std::vector<std::string> out;
        for (std::string item; std::getline(items, item, '|');) {
            if (!item.empty() && item[0] == '*') {
                if (current) *current = static_cast<int>(out.size());
                item.erase(0, 1);
            }
            out.push_back(item);
        }
        return out;
    }
    return {};
}

// Twelve windows of one codeplug opened by their keys: the Window menu
// lists nine and "Другие окна…", whose list holds all twelve; the eleventh,
// reached there with the arrow keys and Enter, comes to the front and takes
// the menu's ninth place.
TEST_F(RealDisplay, TwelveWindowsAndTheEleventhReachedFromTheWindowMenusList)
{
    ASSERT_TRUE(StartProgram(RichCodeplug()));
    WaitForThing("menu-title", "Функция");
    // The tree, and eleven feature windows by their keys.
    std::size_t open = 1;
    for (const char* keys : {"ctrl+alt+i", "ctrl+alt+r", "ctrl+alt+b", "ctrl+alt+o", "ctrl+alt+n", "ctrl+shift+o",
                             "ctrl+alt+v", "ctrl+alt+t", "ctrl+alt+p", "ctrl+alt+u", "ctrl+alt+f"}) {
        ASSERT_TRUE(Key(keys));
        ++open;
        WaitFor(std::to_string(open) + " windows",
                [&](const Screen& now) { return DocumentWindows(now).size() == open; }, 60s);
    }
    Shot("windows_01_twelve_open");

    // The Window menu: nine windows, numbered, and the entry for the rest.
    ASSERT_TRUE(ClickThing("menu-title", "Окно"));
    Screen s = WaitForThing("menu-item", "Другие окна…");
    int numbered = 0;
    for (const Thing& t : s.things)
        if (t.kind == "menu-item" && t.text.size() > 2 && std::isdigit(static_cast<unsigned char>(t.text[0])) && t.text[1] == ' ')
            ++numbered;
    EXPECT_EQ(numbered, 9);
    Shot("windows_02_window_menu");
    ASSERT_TRUE(ClickThing("menu-item", "Другие окна…"));

    // The list of all twelve, the active one (the last opened) current.
    constexpr int kWindowList = 0x7811;
    int current = -1;
    s = WaitFor("the list of the windows", [&](const Screen& now) {
        return now.Find("top", "Выбор окна") != nullptr && ListItems(now, kWindowList).size() == 12;
    });
    const std::vector<std::string> listed = ListItems(s, kWindowList, &current);
    EXPECT_EQ(current, 11);
    Shot("windows_03_list_of_all");
    ASSERT_TRUE(Key("Up"));
    s = WaitFor("the eleventh chosen", [&](const Screen& now) {
        int at = -1;
        ListItems(now, kWindowList, &at);
        return at == 10;
    });
    Shot("windows_04_eleventh_chosen");
    ASSERT_TRUE(Key("Return"));
    WaitFor("the list closed", [](const Screen& now) { return now.Find("top", "Выбор окна") == nullptr; });
    Shot("windows_05_eleventh_in_front");

    // The eleventh is the active window: the menu lists it in the ninth place.
    ASSERT_TRUE(ClickThing("menu-title", "Окно"));
    const std::string ninth = "9 " + listed[10];
    s = WaitForThing("menu-item", ninth);
    EXPECT_NE(s.Find("menu-item", ninth), nullptr);
    Shot("windows_06_window_menu_again");
    ASSERT_TRUE(Key("Escape"));
}

// Shift+F1, then a click on a combo box: the help window shows the combo's
// topic, and the combo's list stays closed.
TEST_F(RealDisplay, HelpModeThenAClickOnAComboShowsTheHelpAndLeavesTheListClosed)
{
    ASSERT_TRUE(StartProgram(RichCodeplug()));
    WaitForThing("menu-title", "Функция");
    ASSERT_TRUE(Key("ctrl+alt+r"));
    const auto comboOf = [](const Screen& now) -> const Thing* {
        for (const Thing& t : now.things)
            if (t.kind == "control" && t.second == "ComboBox" && t.enabled && t.w > 20 && t.h > 0) return &t;
        return nullptr;
    };
    Screen s = WaitFor("a combo box of the radio configuration", [&](const Screen& now) { return comboOf(now) != nullptr; }, 60s);
    const Thing combo = *comboOf(s);
    const std::string line = " id=" + std::to_string(combo.id) + " ";
    const auto dropped = [&](const Screen& now) {
        std::stringstream lines(now.windows);
        for (std::string l; std::getline(lines, l);)
            if (l.find("ComboBox" + line) != std::string::npos && l.find(" dropped") != std::string::npos) return true;
        return false;
    };
    ASSERT_FALSE(dropped(s));
    Shot("help_01_radio_configuration");

    ASSERT_TRUE(Key("shift+F1"));
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(Click(combo));
    s = WaitFor("the help window", [](const Screen& now) { return now.Find("top", "Справка") != nullptr; });
    // Time for a list to drop, had the click gone on to the combo.
    std::this_thread::sleep_for(1s);
    s = Now();
    EXPECT_FALSE(dropped(s)) << s.windows;
    for (const Thing& t : s.things) EXPECT_FALSE(t.kind == "top" && t.text.empty()) << "a pop-up list is open";
    Shot("help_02_help_shown_list_closed");
}

// Three codeplugs made one after another: one document toolbar, serving
// whichever is active; it stays while one of them is open.
TEST_F(RealDisplay, ThreeCodeplugsShareOneDocumentToolbar)
{
    ASSERT_TRUE(StartProgram());
    WaitForThing("menu-title", "Файл");
    static const std::regex documentBar(R"(ToolBar id=\d+ buttons=\[33912)");
    const auto bars = [](const Screen& now) {
        return std::distance(std::sregex_iterator(now.windows.begin(), now.windows.end(), documentBar), std::sregex_iterator());
    };
    for (std::size_t n = 1; n <= 3; ++n) {
        ASSERT_TRUE(Key("ctrl+n"));
        WaitFor(std::to_string(n) + " codeplugs", [&](const Screen& now) { return DocumentWindows(now).size() == n; }, 60s);
    }
    Screen s = Now();
    EXPECT_EQ(bars(s), 1) << s.windows;
    Shot("toolbar_01_three_codeplugs_one_bar");
    // The active codeplug closed: the bar stays for the other two.
    ASSERT_TRUE(Key("ctrl+F4"));
    s = WaitFor("two codeplugs", [](const Screen& now) { return DocumentWindows(now).size() == 2; });
    EXPECT_EQ(bars(s), 1) << s.windows;
    Shot("toolbar_02_two_codeplugs_one_bar");
}

} // namespace

// ---- Personalities dragged onto a zone in the tree ---------------------------------------

namespace {

// The codeplug's tree shown whole in the window area, a personality dragged
// with the mouse (pressed, moved in small steps, released) onto the first
// zone, its channel seen in the zone window, the codeplug saved under a new
// name and opened again. With `windowManager` a window manager runs on the
// display, as on a technician's desktop.
class ZoneDrag : public RealDisplay {
protected:
    // How many pixels of a row of the tree, in the last picture taken,
    // differ from those of the row below it (mostly background in both,
    // unless one of them is marked).
    int DifferentFromRowBelow(const Thing& row) const
    {
        const std::string pnm = ReadFile(dir_ / "screen.pnm");
        std::stringstream in(pnm);
        std::string magic;
        int width = 0, height = 0, maxval = 0;
        in >> magic >> width >> height >> maxval;
        if (magic != "P6" || (maxval != 255 && maxval != 65535)) return -1;
        const size_t bytes = maxval == 255 ? 1 : 2;
        const size_t data = static_cast<size_t>(in.tellg()) + 1;
        const auto pixel = [&](int x, int y) {
            const size_t at = data + 3 * bytes * (static_cast<size_t>(y) * width + x);
            return at + 3 * bytes <= pnm.size() ? pnm.substr(at, 3 * bytes) : std::string();
        };
        int count = 0;
        for (int y = std::max(0, row.y + 2); y < std::min(height - row.h, row.y + row.h - 2); ++y)
            for (int x = std::max(0, row.x + row.w / 2); x < std::min(width, row.x + row.w - 4); ++x)
                if (pixel(x, y) != pixel(x, y + row.h)) ++count;
        return count;
    }
    // ChooseMenu once the menu bar has stayed in place (a window manager
    // may still be placing the main window).
    bool ChooseMenuSettled(const std::string& title, const std::string& item, const std::string& picture)
    {
        if (!ClickSettled("menu-title", title)) return false;
        const Screen s = WaitForThing("menu-item", item);
        const Thing* t = s.Find("menu-item", item);
        if (!t) return false;
        Shot(picture);
        return Click(*t);
    }
    // Presses on `from`, moves to `onto` in small steps and releases there;
    // `whileOver` runs before the release.
    bool Drag(const Thing& from, const Thing& onto, const std::function<void()>& whileOver)
    {
        const int x0 = from.x + 30, y0 = from.y + from.h / 2, x1 = onto.x + 30, y1 = onto.y + onto.h / 2;
        if (!XDo({"mousemove", "--sync", std::to_string(x0), std::to_string(y0)}) || !XDo({"mousedown", "1"})) return false;
        constexpr int kSteps = 12;
        for (int i = 1; i <= kSteps; ++i) {
            std::this_thread::sleep_for(60ms);
            const int x = x0 + (x1 - x0) * i / kSteps, y = y0 + (y1 - y0) * i / kSteps + (i == 1 ? 4 : 0);
            if (!XDo({"mousemove", std::to_string(x), std::to_string(y)})) return false;
        }
        std::this_thread::sleep_for(300ms);
        // One more small move over the target: the last position is where it goes.
        XDo({"mousemove", std::to_string(x1 + 2), std::to_string(y1)});
        if (whileOver) whileOver();
        return XDo({"mouseup", "1"});
    }

    void DragOntoZoneSavedAndOpenedAgain(bool windowManager)
    {
        Process wm;
        if (windowManager) {
            const std::string openbox = FindProgram("openbox");
            if (openbox.empty()) GTEST_SKIP() << "no window manager (openbox) installed (scripts/setup.sh installs it)";
            fs::create_directories(dir_ / "wm-home");
            ASSERT_TRUE(wm.Start({openbox, "--sm-disable"},
                                 {"DISPLAY=" + display_, "HOME=" + (dir_ / "wm-home").string(),
                                  "XDG_CONFIG_HOME=" + (dir_ / "wm-home").string()},
                                 dir_ / "wm.log"));
            std::this_thread::sleep_for(1s);
        }
        const std::string prefix = windowManager ? "zonedrag_wm_" : "zonedrag_";
        const fs::path codeplug = RichCodeplug(), saved = dir_ / "dragged.cpg";
        ASSERT_TRUE(StartProgram(codeplug));
        WaitForThing("tree-item", "Информация о радиостанции");
        // The tree fills the window area; the personalities and the zones unfolded.
        ASSERT_TRUE(ChooseMenuSettled("Окно", "Мозаикой", prefix + "01_window_menu"));
        ASSERT_TRUE(ClickSettled("tree-item", "Распределение персональностей по зонам"));
        ASSERT_TRUE(Key("Right"));
        WaitForThing("tree-item", "Per Asgnmt 1");
        ASSERT_TRUE(ClickThing("tree-item", "Конвенциональная персональность"));
        ASSERT_TRUE(Key("Right"));
        WaitForThing("tree-item", "Conv Pers 1");
        // The end of the tree: the last personalities above the zones.
        ASSERT_TRUE(Key("End"));
        Screen s = WaitFor("the last personalities and the first zone", [](const Screen& now) {
            return now.Find("tree-item", "Per Asgnmt 1") && now.Find("tree-item", "Conv Pers 102");
        });
        const Thing* personality = s.Find("tree-item", "Conv Pers 102");
        ASSERT_NE(personality, nullptr);
        const Thing personalityAt = *personality;
        ASSERT_TRUE(Click(personalityAt));
        s = WaitFor("the personality selected",
                    [](const Screen& now) { return now.windows.find("- \"Conv Pers 102\" selected") != std::string::npos; });
        const Thing* zone = s.Find("tree-item", "Per Asgnmt 1");
        ASSERT_NE(zone, nullptr);
        const Thing zoneAt = *zone;
        Shot(prefix + "02_tree");

        // While it is over the zone, the zone is marked as where it goes: in
        // the model, and on the screen (the zone's row is coloured).
        bool marked = false;
        ASSERT_TRUE(Drag(personalityAt, zoneAt, [&] {
            WaitFor("the zone marked as the drop's target", [](const Screen& now) {
                return now.windows.find("- \"Per Asgnmt 1\" data=") != std::string::npos &&
                       std::regex_search(now.windows, std::regex("- \"Per Asgnmt 1\"[^\\n]* drop-target"));
            });
            Shot(prefix + "03_over_the_zone");
            marked = DifferentFromRowBelow(zoneAt) > (zoneAt.w / 2 - 4) * (zoneAt.h - 4) / 2;
        }));
        EXPECT_TRUE(marked) << "the zone's row does not look marked in " << prefix << "03_over_the_zone";
        s = WaitFor("the mark gone after the drop",
                    [](const Screen& now) { return now.windows.find(" drop-target") == std::string::npos; });
        Shot(prefix + "04_dropped");

        // The zone window (the first zone), its channels: the last one is the personality.
        const auto lastChannelIsThePersonality = [](const Screen& now) {
            static const std::regex channel(R"(\n\s*(\d+)\| Conv Pers 102[^\n]*\| Конвенциональн-102 \|)");
            return std::regex_search(now.windows, channel);
        };
        ASSERT_TRUE(ClickThing("tree-item", "Per Asgnmt 1", 2));
        ASSERT_TRUE(ClickSettled("tab", "Каналы"));
        s = WaitFor("the personality among the zone's channels", lastChannelIsThePersonality);
        Shot(prefix + "05_zone_channels");

        // Saved under a new name, the program ended and started again on it.
        ASSERT_TRUE(ChooseMenuSettled("Файл", "Сохранить как...", prefix + "06_file_menu"));
        WaitForThing("top", "Сохранить как");
        std::this_thread::sleep_for(500ms);
        ASSERT_TRUE(Key("ctrl+a"));
        ASSERT_TRUE(XDo({"type", "--delay", "20", saved.string()}));
        Shot(prefix + "07_save_as");
        ASSERT_TRUE(Key("Return"));
        WaitFor("the file saved", [&](const Screen&) { return fs::exists(saved); });
        s = WaitFor("the title with the new name",
                    [](const Screen& now) { return now.windows.find("dragged.cpg") != std::string::npos; });
        ASSERT_TRUE(ChooseMenuSettled("Файл", "Выход", prefix + "08_exit"));
        std::optional<int> status = tavik_.Wait(30s);
        ASSERT_TRUE(status.has_value()) << "the program did not end:\n" << ReadFile(dir_ / "tavik.log");
        EXPECT_EQ(*status, 0) << ReadFile(dir_ / "tavik.log");

        ASSERT_TRUE(StartProgram(saved));
        WaitForThing("tree-item", "Информация о радиостанции");
        std::this_thread::sleep_for(1s);
        ASSERT_TRUE(ChooseMenuSettled("Функция", "Назначение персональности", prefix + "09_reopened"));
        ASSERT_TRUE(ClickSettled("tab", "Каналы"));
        s = WaitFor("the personality among the zone's channels after the reopen", lastChannelIsThePersonality);
        EXPECT_NE(s.windows.find("Запись 1 из"), std::string::npos) << s.windows;
        Shot(prefix + "10_reopened_zone_channels");
        ASSERT_TRUE(ChooseMenuSettled("Файл", "Выход", prefix + "11_exit"));
        status = tavik_.Wait(30s);
        ASSERT_TRUE(status.has_value()) << "the program did not end:\n" << ReadFile(dir_ / "tavik.log");
        EXPECT_EQ(*status, 0) << ReadFile(dir_ / "tavik.log");
    }
};

TEST_F(ZoneDrag, APersonalityDraggedOntoAZoneWithoutAWindowManager) { DragOntoZoneSavedAndOpenedAgain(false); }

TEST_F(ZoneDrag, APersonalityDraggedOntoAZoneUnderAWindowManager) { DragOntoZoneSavedAndOpenedAgain(true); }

} // namespace
