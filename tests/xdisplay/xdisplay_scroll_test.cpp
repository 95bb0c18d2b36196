// What is larger than its window, reached with the mouse on a technician's
// 1024x768 screen (and a larger one), with the openbox window manager and
// without: the main window inside the screen; a codeplug's tree window at
// the size its area allows, opened from the command line and by Ctrl+O; the
// last row and column of the conventional personalities' table brought into
// sight by the grid's own scroll bars (an arrow clicked, a thumb dragged);
// the JX site window fitted to its pages, and its last control brought into
// sight by the form's scroll bar once the window is made small.
#include "xdisplay_fixture.h"

namespace xdisplay {
namespace {

constexpr int kGrid = 1000;          // the grid of a table
constexpr int kUnassignedShown = 4493; // the JX site's last control: "Неназнач. отображ. ретрансл."

bool Inside(const Thing& inner, const Thing& outer)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

std::string Where(const Thing& t)
{
    return t.kind + " \"" + t.text + "\" " + std::to_string(t.x) + "," + std::to_string(t.y) + " " + std::to_string(t.w) +
           "x" + std::to_string(t.h);
}

class DesktopScrolling : public RealDisplay {
protected:
    // The screen's size, as the server was started with it.
    std::pair<int, int> ScreenSize() const
    {
        const size_t x = screen_.find('x');
        return {std::stoi(screen_.substr(0, x)), std::stoi(screen_.substr(x + 1))};
    }

    // A model window of the frame titled `frame`: the first control line of
    // `id` (and kind) after the frame's own line.
    static const Thing* ControlOf(const Screen& s, const std::string& frame, int id, const std::string& kind)
    {
        bool in = false;
        for (const Thing& t : s.things) {
            if (t.kind != "control") continue;
            if (t.second == "Frame") {
                in = t.text == frame;
                continue;
            }
            if (in && t.id == id && t.second == kind) return &t;
        }
        return nullptr;
    }
    // The scroll bar of window `id` that lies inside `around`.
    static const Thing* BarIn(const Screen& s, int id, const std::string& direction, const Thing& around)
    {
        for (const Thing& t : s.things)
            if (t.kind == "scroll-bar" && t.id == id && t.second == direction && Inside(t, around)) return &t;
        return nullptr;
    }
    static bool AtEnd(const Thing& bar)
    {
        const size_t slash = bar.text.find('/');
        return slash != std::string::npos && bar.text.substr(0, slash) == bar.text.substr(slash + 1);
    }
    static int Maximum(const Thing& bar) { return std::stoi(bar.text.substr(bar.text.find('/') + 1)); }

    // The screen once the program has taken `events` presses and releases
    // of keys and buttons more than the `before` it had taken, and done all
    // they asked.
    Screen Taken(int before, int events)
    {
        WaitFor(std::to_string(events) + " presses and releases taken",
                [&](const Screen& now) { return InputsHandled(now) >= before + events; });
        return Sync();
    }

    bool Drag(int fromX, int fromY, int toX, int toY)
    {
        return XDo({"mousemove", "--sync", std::to_string(fromX), std::to_string(fromY)}) && XDo({"mousedown", "1"}) &&
               XDo({"mousemove", "--sync", std::to_string((fromX + toX) / 2), std::to_string((fromY + toY) / 2)}) &&
               XDo({"mousemove", "--sync", std::to_string(toX), std::to_string(toY)}) && XDo({"mouseup", "1"});
    }
    // A scroll bar's thumb, at its start, dragged to the bar's far end.
    bool DragThumbToTheEnd(const Thing& bar)
    {
        if (bar.second == "down")
            return Drag(bar.x + bar.w / 2, bar.y + bar.w + 4, bar.x + bar.w / 2, bar.y + bar.h + 40);
        return Drag(bar.x + bar.h + 4, bar.y + bar.h / 2, bar.x + bar.w + 40, bar.y + bar.h / 2);
    }

    // The main window inside the screen, and the codeplug's tree window at
    // the size its area allows: every item of the tree's first level in
    // sight, the tree filling the window.
    void ExpectMainAndTreeWindowsAtTheirSize(const std::string& prefix)
    {
        const std::string tree = "richest.cpg - Дерево";
        const Screen s = WaitFor("the tree window with the items of its first level", [&](const Screen& now) {
            int items = 0;
            for (const Thing& t : now.things) items += t.kind == "tree-item";
            return now.Find("top", "Gim - richest.cpg") && now.Find("control", tree) && items >= 11;
        }, 60s);
        Shot(prefix + "tree_window");
        const Thing* main = s.Find("top", "Gim - richest.cpg");
        const Thing* frame = s.Find("control", tree);
        ASSERT_TRUE(main && frame);
        const auto [width, height] = ScreenSize();
        EXPECT_GE(main->x, 0) << Where(*main);
        EXPECT_GE(main->y, 0) << Where(*main);
        EXPECT_LE(main->x + main->w, width) << Where(*main);
        EXPECT_LE(main->y + main->h, height) << Where(*main);
        EXPECT_TRUE(Inside(*frame, *main)) << Where(*frame);
        EXPECT_GE(frame->w, 400) << Where(*frame);
        EXPECT_GE(frame->h, 300) << Where(*frame);
        const Thing* view = ControlOf(s, tree, 100, "Tree");
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->x == frame->x && view->y == frame->y && view->w == frame->w && view->h == frame->h)
            << "the tree does not fill its window: " << Where(*view) << " in " << Where(*frame);
        for (const Thing& t : s.things)
            if (t.kind == "tree-item") {
                EXPECT_TRUE(Inside(t, *frame)) << Where(t);
            }
    }

    // The conventional personalities' table: the grid inside its window, the
    // last column reached by dragging the bar's thumb, the last row by
    // clicking the bar's arrow.
    void ReachTheLastCellOfTheTable(const std::string& prefix)
    {
        const std::string window = "richest.cpg - Конвенциональная персональность";
        ASSERT_TRUE(ChooseMenuSettled("Функция", "Конвенциональная персональность", prefix + "function_menu"));
        WaitForThing("button", "Таблица");
        ASSERT_TRUE(ClickSettled("button", "Таблица"));
        // A hundred personalities of 47 columns: the table takes its time under the sanitizers.
        Screen s = WaitFor("the table with its scroll bars", [&](const Screen& now) {
            const Thing* grid = ControlOf(now, window, kGrid, "Grid");
            return now.Cell(0, 0) && grid && BarIn(now, kGrid, "across", *grid) && BarIn(now, kGrid, "down", *grid);
        }, 120s);
        Shot(prefix + "table");
        ASSERT_TRUE(s.Find("control", window) && ControlOf(s, window, kGrid, "Grid"));
        const Thing frame = *s.Find("control", window);
        const Thing grid = *ControlOf(s, window, kGrid, "Grid");
        EXPECT_TRUE(Inside(grid, frame)) << "the grid is larger than its window: " << Where(grid) << " in " << Where(frame);
        std::smatch shape;
        ASSERT_TRUE(std::regex_search(s.windows, shape, std::regex(R"(Grid id=1000 rows=(\d+) cols=(\d+))"))) << s.windows;
        const int lastRow = std::stoi(shape[1]) - 1, lastColumn = std::stoi(shape[2]) - 1;

        const Thing across = *BarIn(s, kGrid, "across", grid);
        ASSERT_TRUE(DragThumbToTheEnd(across));
        s = WaitFor("the table scrolled to its last column", [&](const Screen& now) {
            const Thing* bar = BarIn(now, kGrid, "across", grid);
            return bar && AtEnd(*bar);
        });
        ASSERT_NE(BarIn(s, kGrid, "down", grid), nullptr);
        const Thing down = *BarIn(s, kGrid, "down", grid);
        // The arrow at the bar's lower end clicked, each click sent once,
        // and what each did counted: the first alone shows the step a click
        // moves; then all but the last of those the rest of the bar needs,
        // at once, move it that many steps exactly (a click the program
        // lets go, or takes twice, fails the test); the last reaches the
        // end. Clicks in a row go to points of the arrow 8 pixels apart, so
        // that no two make a double click.
        const int arrowX = down.x + down.w / 2, arrowY = down.y + down.h - down.w / 2;
        const auto clickArrow = [&](int clicks) {
            std::vector<std::string> args;
            for (int i = 0; i < clicks; ++i)
                for (const std::string& a : {std::string("mousemove"), std::string("--sync"), std::to_string(arrowX + (i % 2 ? 4 : -4)),
                                             std::to_string(arrowY), std::string("click"), std::string("1")})
                    args.push_back(a);
            const int inputs = InputsHandled(Sync());
            EXPECT_TRUE(XDo(args));
            const Screen now = Taken(inputs, 2 * clicks);
            const Thing* bar = BarIn(now, kGrid, "down", grid);
            EXPECT_NE(bar, nullptr);
            return bar ? std::stoi(bar->text) : -1;
        };
        const int start = std::stoi(down.text), most = Maximum(down);
        ASSERT_LT(start, most);
        const int step = clickArrow(1) - start;
        ASSERT_GT(step, 0) << "a click on the bar's arrow did not move it";
        const int rest = (most - start - step + step - 1) / step; // the clicks still needed
        if (rest > 1) {
            EXPECT_EQ(clickArrow(rest - 1), start + step * rest) << rest - 1 << " clicks on the bar's arrow";
        }
        if (rest > 0) {
            EXPECT_EQ(clickArrow(1), most) << "the last click on the bar's arrow";
        }
        s = Sync();
        s = WaitFor("the last cell of the table in sight", [&](const Screen& now) {
            const Thing* bar = BarIn(now, kGrid, "down", grid);
            return now.Cell(lastRow, lastColumn) != nullptr && bar && AtEnd(*bar);
        });
        Shot(prefix + "table_last_cell");
        const Thing* last = s.Cell(lastRow, lastColumn);
        ASSERT_NE(last, nullptr);
        EXPECT_TRUE(Inside(*last, grid)) << Where(*last);
        EXPECT_GE(last->h, 12) << "only a sliver of the last row in sight: " << Where(*last);
        EXPECT_GE(last->w, 40) << "only a sliver of the last column in sight: " << Where(*last);
        const Thing* bar = BarIn(s, kGrid, "down", grid);
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(AtEnd(*bar)) << bar->text;
    }

    // The JX site window fitted to its pages (no scroll bar of its form, the
    // repeaters' grid and its bars inside the window); made small with the
    // mouse, its form's scroll bar brings the last control into sight.
    void ReachTheLastControlOfARecordWindow(const std::string& prefix)
    {
        const std::string window = "richest.cpg - Сайт транкинга JX";
        ASSERT_TRUE(ChooseMenuSettled("Функция", "Транкинг JX", prefix + "function_menu"));
        ASSERT_TRUE(ClickThing("menu-item", "Сайт"));
        Screen s = WaitFor("the JX site window", [&](const Screen& now) {
            return now.Find("control", window) && now.Control(kUnassignedShown) && now.Find("tab", "Ретрансляторы");
        });
        Shot(prefix + "jx_site");
        const Thing frame = *s.Find("control", window);
        const Thing* last = s.Control(kUnassignedShown);
        EXPECT_TRUE(Inside(*last, frame)) << Where(*last) << " in " << Where(frame);
        for (const Thing& t : s.things)
            if (t.kind == "scroll-bar") {
                EXPECT_FALSE(Inside(t, frame) && t.id != kGrid) << "the window opened too small for its page: " << Where(t);
            }

        // The repeaters: the grid and its scroll bars inside the window.
        ASSERT_TRUE(ClickSettled("tab", "Ретрансляторы"));
        s = WaitFor("the repeaters' grid", [&](const Screen& now) { return ControlOf(now, window, kGrid, "Grid") != nullptr; });
        Shot(prefix + "jx_site_repeaters");
        const Thing* grid = ControlOf(s, window, kGrid, "Grid");
        ASSERT_NE(grid, nullptr);
        EXPECT_TRUE(Inside(*grid, frame)) << Where(*grid) << " in " << Where(frame);
        for (const Thing& t : s.things)
            if (t.kind == "scroll-bar" && t.id == kGrid && Inside(t, *grid)) {
                EXPECT_TRUE(Inside(t, frame)) << Where(t);
            }
        ASSERT_TRUE(ClickSettled("tab", "Система"));
        WaitFor("the first page", [&](const Screen& now) { return now.Control(kUnassignedShown) != nullptr; });

        // The window made small by its lower right corner.
        const int cornerX = frame.x + frame.w + 2, cornerY = frame.y + frame.h + 2;
        const int inputs = InputsHandled(Sync());
        ASSERT_TRUE(Drag(cornerX, cornerY, frame.x + 420, frame.y + 220));
        WaitFor("the small window with its form's scroll bar", [&](const Screen& now) {
            const Thing* small = now.Find("control", window);
            return small && small->w <= 430 && small->h <= 230 && BarIn(now, 0, "down", *small) != nullptr;
        });
        s = Taken(inputs, 2);
        Shot(prefix + "jx_site_small");
        ASSERT_TRUE(s.Find("control", window));
        const Thing small = *s.Find("control", window);
        ASSERT_TRUE(BarIn(s, 0, "down", small));
        const Thing down = *BarIn(s, 0, "down", small);
        ASSERT_FALSE(Inside(*s.Control(kUnassignedShown), small)) << "the last control is in sight before any scrolling";
        ASSERT_TRUE(DragThumbToTheEnd(down));
        s = WaitFor("the last control in sight", [&](const Screen& now) {
            const Thing* control = now.Control(kUnassignedShown);
            const Thing* bar = BarIn(now, 0, "down", small);
            return control && bar && Inside(*control, small) && control->y + control->h <= bar->y + bar->h;
        });
        Shot(prefix + "jx_site_last_control");
        // And clicked there: the check box takes the click.
        ASSERT_TRUE(Click(*s.Control(kUnassignedShown), 1, 8));
        WaitFor("the check box checked",
                [](const Screen& now) { return now.windows.find("id=4493 \"Неназнач. отображ. ретрансл.\" checked") != std::string::npos; });
    }

    void OpenedFromTheCommandLine(bool windowManager)
    {
        const std::string prefix = "scroll_" + screen_.substr(0, screen_.rfind('x')) + "_cmdline_" + (windowManager ? "wm_" : "bare_");
        if (windowManager) StartWindowManager();
        if (HasFatalFailure() || IsSkipped()) return;
        ASSERT_TRUE(StartProgram(RichCodeplug()));
        ExpectMainAndTreeWindowsAtTheirSize(prefix);
        ReachTheLastCellOfTheTable(prefix);
    }

    void OpenedByCtrlO(bool windowManager)
    {
        const std::string prefix = "scroll_" + screen_.substr(0, screen_.rfind('x')) + "_ctrlo_" + (windowManager ? "wm_" : "bare_");
        if (windowManager) StartWindowManager();
        if (HasFatalFailure() || IsSkipped()) return;
        const fs::path codeplug = RichCodeplug();
        ASSERT_TRUE(StartProgram());
        const Screen s = WaitForThing("top", "Gim");
        // The keys go to the main window.
        ASSERT_TRUE(Click(*s.Find("top", "Gim"), 1, 400));
        WaitForKeyboardOn("Gim", false);
        ASSERT_TRUE(Key("ctrl+o"));
        ASSERT_TRUE(FileNameTyped("Открыть", codeplug, prefix + "open_dialog"));
        ExpectMainAndTreeWindowsAtTheirSize(prefix);
        ReachTheLastControlOfARecordWindow(prefix);
    }
};

TEST_F(DesktopScrolling, TheTreeWindowAndATablesLastCellFromTheCommandLineWithoutAWindowManager)
{
    OpenedFromTheCommandLine(false);
}

TEST_F(DesktopScrolling, TheTreeWindowAndATablesLastCellFromTheCommandLineUnderAWindowManager)
{
    OpenedFromTheCommandLine(true);
}

TEST_F(DesktopScrolling, TheTreeWindowAndARecordWindowsLastControlByCtrlOWithoutAWindowManager) { OpenedByCtrlO(false); }

TEST_F(DesktopScrolling, TheTreeWindowAndARecordWindowsLastControlByCtrlOUnderAWindowManager) { OpenedByCtrlO(true); }

class LargeScreenScrolling : public DesktopScrolling {
public:
    LargeScreenScrolling() { screen_ = "1280x1024x24"; }
};

TEST_F(LargeScreenScrolling, TheTreeWindowAndATablesLastCellUnderAWindowManager) { OpenedFromTheCommandLine(true); }

} // namespace
} // namespace xdisplay
