// The keyboard after a message and a progress window, on a machine busy
// with other work (two busy loops per core beside the program), with a
// window manager and without, on a technician's 1024x768 screen, by keys
// alone: no click gives the focus first. Ctrl+W starts a write to the
// radio; with no port set, the write's progress window shows and over it
// the message that no port is set; Enter answers it. Round after round,
// each Ctrl+W is taken at its first press, the progress window is drawn
// (not left black under the message), and once both are gone the keyboard
// is the main window's again, so the next key works at once.
#include "xdisplay_fixture.h"

namespace {

using namespace xdisplay;

constexpr int kRounds = 5;
constexpr int kAliasEdit = 4001; // the personality window's first field

class BusyKeys : public OnDesktop {
protected:
    std::string Picture(const std::string& what) const { return DesktopPicture("busy", what); }

    // How often a line of the program's log holds `text`.
    int Logged(const std::string& text) const
    {
        const std::string log = ReadFile(dir_ / "tavik.log");
        int count = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++count;
        return count;
    }

    // The top-level window that holds a thing (the dump lists each window's
    // things after it), or nullptr.
    static const Thing* TopHolding(const Screen& s, const std::string& kind, const std::string& text)
    {
        const Thing* top = nullptr;
        for (const Thing& t : s.things) {
            if (t.kind == "top") top = &t;
            else if (t.kind == kind && t.text == text) return top;
        }
        return nullptr;
    }
    static bool MainWindow(const Thing& top) { return top.text.rfind("Gim - ", 0) == 0; }
    static bool OnlyTheMainWindow(const Screen& s)
    {
        for (const Thing& t : s.things)
            if (t.kind == "top" && !MainWindow(t)) return false;
        return true;
    }

    // A picture of what the screen shows (the server's own copy of it),
    // kept as "xdisplay_<name>.png" beside the other pictures and as the
    // screen that BlackShare looks at.
    bool ScreenPicture(const std::string& name)
    {
        const fs::path copy = dir_ / "screen-copy.xwd", pnm = dir_ / "screen-shown.pnm";
        std::error_code error;
        fs::copy_file(dir_ / "Xvfb_screen0", copy, fs::copy_options::overwrite_existing, error);
        const fs::path png = ScreenshotFolder() / ("xdisplay_" + name + ".png");
        return !error &&
               RunToEnd({"/bin/sh", "-c", "\"$0\" \"$1\" > \"$2\"", tools_["xwdtopnm"], copy.string(), pnm.string()}, {},
                        dir_) == 0 &&
               RunToEnd({"/bin/sh", "-c", "\"$0\" \"$1\" > \"$2\"", tools_["pnmtopng"], pnm.string(), png.string()}, {},
                        dir_) == 0;
    }

    // Of the pixels of `r` in the last ScreenPicture that `over` (with its
    // title bar and borders) leaves in sight, the share that is black, and
    // how many there are.
    std::pair<double, int> BlackShare(const Thing& r, const Thing& over) const
    {
        const std::string picture = ReadFile(dir_ / "screen-shown.pnm");
        std::stringstream in(picture);
        std::string magic;
        int width = 0, height = 0, maxval = 0;
        in >> magic >> width >> height >> maxval;
        if (magic != "P6" || (maxval != 255 && maxval != 65535)) return {-1, 0};
        const size_t bytes = maxval == 255 ? 1 : 2;
        const size_t data = static_cast<size_t>(in.tellg()) + 1;
        constexpr int kTitle = 24, kBorder = 6;
        int seen = 0, black = 0;
        for (int y = std::max(0, r.y); y < std::min(height, r.y + r.h); ++y)
            for (int x = std::max(0, r.x); x < std::min(width, r.x + r.w); ++x) {
                if (x >= over.x - kBorder && x < over.x + over.w + kBorder && y >= over.y - kTitle &&
                    y < over.y + over.h + kBorder)
                    continue;
                const size_t at = data + 3 * bytes * (static_cast<size_t>(y) * width + x);
                if (at + 3 * bytes > picture.size()) break;
                ++seen;
                if (picture[at] == 0 && picture[at + bytes] == 0 && picture[at + 2 * bytes] == 0) ++black;
            }
        return {seen ? static_cast<double>(black) / seen : 0.0, seen};
    }
};

// Ctrl+W, the progress window and the message over it, Enter: five rounds,
// each Ctrl+W pressed once. Then Ctrl+Alt+V, pressed once, opens the
// personality window.
TEST_P(BusyKeys, AfterTheMessageAndTheProgressWindowTheKeyboardIsBack)
{
    ASSERT_TRUE(StartProgram(RichCodeplug()));
    WaitFor("the codeplug's tree", [](const Screen& now) { return now.Find("tree-item", "Информация о радиостанции") != nullptr; },
            120s);
    // The main window has the keyboard from the start, given by no click.
    const auto focusOnMain = [&](std::chrono::milliseconds timeout) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        for (std::string name = XFocusName();; name = XFocusName()) {
            if (name.rfind("Gim - ", 0) == 0) return name;
            if (std::chrono::steady_clock::now() > end) return name;
            std::this_thread::sleep_for(200ms);
        }
    };
    std::string focused = focusOnMain(30s);
    ASSERT_EQ(focused.rfind("Gim - ", 0), 0u) << focused;
    MakeMachineBusy();
    if (HasFatalFailure()) return;

    const std::string told = "radio link: Последовательный порт не задан";
    const std::string ended = "write road: the codeplug was not written";
    for (int round = 1; round <= kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int messages = Logged(told), writes = Logged(ended);
        ASSERT_TRUE(Key("ctrl+w"));
        Screen s = WaitFor("the message that no port is set",
                           [](const Screen& now) {
                               const Thing* top = TopHolding(now, "button", "ОК");
                               return top && !MainWindow(*top);
                           },
                           90s);
        ASSERT_NE(TopHolding(s, "button", "ОК"), nullptr) << "Ctrl+W was lost";
        EXPECT_EQ(Logged(told), messages + 1);
        // Under it, the progress window, drawn.
        const Thing* progress = TopHolding(s, "button", "Отмена");
        ASSERT_NE(progress, nullptr) << s.windows;
        ASSERT_TRUE(ScreenPicture(Picture(std::string("0") + std::to_string(round) + "_message")));
        const auto [black, seen] = BlackShare(*progress, *TopHolding(s, "button", "ОК"));
        EXPECT_GT(seen, 0) << "the message covers the whole progress window";
        EXPECT_LT(black, 0.5) << "the progress window is black where the message leaves it in sight";

        ASSERT_TRUE(Key("Return"));
        s = WaitFor("the message and the progress window gone", OnlyTheMainWindow, 90s);
        WaitFor("the write ended", [&](const Screen&) { return Logged(ended) > writes; }, 60s);
        focused = focusOnMain(30s);
        // What the screen shows when the keyboard went elsewhere.
        if (focused.rfind("Gim - ", 0) != 0) ScreenPicture(Picture(std::string("0") + std::to_string(round) + "_keyboard_lost"));
        ASSERT_EQ(focused.rfind("Gim - ", 0), 0u) << "the keyboard went to \"" << focused << "\"";
        EXPECT_EQ(Logged(told), messages + 1) << "more than one message for one Ctrl+W";
    }

    // The personality window by its key, pressed once.
    ASSERT_TRUE(Key("ctrl+alt+v"));
    const Screen s = WaitFor("the personality window", [](const Screen& now) { return now.Control(kAliasEdit) != nullptr; },
                             90s);
    ScreenPicture(Picture("06_personality"));
    ASSERT_NE(s.Control(kAliasEdit), nullptr);
    EXPECT_TRUE(OnlyTheMainWindow(s)) << s.windows;
    focused = XFocusName();
    EXPECT_EQ(focused.rfind("Gim - ", 0), 0u) << focused;
}

INSTANTIATE_TEST_SUITE_P(Screens, BusyKeys, ::testing::ValuesIn(kSmallDesktops), DesktopName);

} // namespace
