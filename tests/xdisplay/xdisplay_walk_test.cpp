// A walk through the program by keys alone on a technician's desktop
// (1024x768, with openbox and without; the fixture, xdisplay_fixture.h,
// says how): no click gives the focus anywhere. The radio configuration by
// its key, Tab round its first page and Ctrl+PgDn through every page back
// to the first; the personalities by their key and their pages; their table
// by the menu bar in its keyboard mode, where the arrows go to a cell and
// what is typed there, with Enter, is kept.
#include "xdisplay_fixture.h"

#include <cstdio>

namespace {

using namespace xdisplay;

constexpr int kView = 59648;   // a document window's view

class KeyboardWalk : public OnDesktop {
protected:
    std::string Picture(const std::string& what) const { return DesktopPicture("walk", what); }

    // The control with the model's focus: its kind and id ("Edit id=4001").
    static std::string Focused(const Screen& s)
    {
        const std::string line = FocusLine(s);
        const size_t begin = line.find_first_not_of(' ');
        if (begin == std::string::npos) return {};
        const size_t id = line.find(" id=", begin);
        const size_t end = line.find(' ', id + 1);
        return line.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    }
    // The id in a Focused() answer.
    static int IdOf(const std::string& focused)
    {
        const size_t at = focused.find(" id=");
        return at == std::string::npos ? 0 : std::atoi(focused.c_str() + at + 4);
    }
    // The keyboard is on a control (not on a window's view).
    static bool OnAControl(const Screen& s)
    {
        const std::string f = Focused(s);
        return !f.empty() && f.find(" id=" + std::to_string(kView)) == std::string::npos;
    }
    // The grid with the focus in the model's dump: its current cell, its
    // column headers and its rows' lines.
    struct Grid {
        int row = -1, column = -1;
        std::vector<std::string> headers;
        std::vector<std::string> rows;
    };
    static Grid FocusedGrid(const Screen& s)
    {
        Grid g;
        std::stringstream lines(s.windows);
        bool in = false;
        for (std::string l; std::getline(lines, l);) {
            if (!in) {
                if (l.find("Grid id=") == std::string::npos || l != FocusLine(s)) continue;
                const size_t cur = l.find(" cur=");
                if (cur != std::string::npos) std::sscanf(l.c_str() + cur, " cur=%d,%d", &g.row, &g.column);
                in = true;
                continue;
            }
            const size_t bar = l.find('|');
            if (bar == std::string::npos) break;
            if (g.headers.empty()) {
                std::stringstream cells(l.substr(bar + 1));
                for (std::string h; std::getline(cells, h, '|');) g.headers.push_back(h);
                continue;
            }
            g.rows.push_back(l);
        }
        return g;
    }
    static int ColumnOf(const Grid& g, const std::string& header)
    {
        for (size_t c = 0; c < g.headers.size(); ++c)
            if (g.headers[c].find(header) != std::string::npos) return static_cast<int>(c);
        return -1;
    }
};

TEST_P(KeyboardWalk, SheetsPagesControlsAndAGridCellByKeysAlone)
{
    ASSERT_TRUE(StartProgram(RichCodeplug()));
    Screen s = WaitFor("the keyboard in the codeplug's tree", [](const Screen& now) {
        return now.Find("tree-item", "Информация о радиостанции") != nullptr &&
               FocusLine(now).find("Tree id=100") != std::string::npos;
    }, 60s);
    WaitForKeyboardOn("Gim", false);

    // The radio configuration by its key: the keyboard on its first control.
    ASSERT_TRUE(Key("ctrl+alt+r"));
    s = WaitFor("the radio configuration with the keyboard in it", [](const Screen& now) {
        return WindowWithTheFocus(now).rfind("richest.cpg - Конф", 0) == 0 && OnAControl(now) && !TabsOf(now).titles.empty();
    });
    const std::string configuration = WindowWithTheFocus(s);
    const SheetTabs tabs = TabsOf(s);
    const int pages = static_cast<int>(tabs.titles.size());
    ASSERT_EQ(tabs.titles, kRadioConfigurationPages) << s.windows;
    ASSERT_EQ(tabs.current, 0);
    FramedShot(Picture("01_configuration"));

    // Tab round the first page: every press moves the keyboard on, within
    // the window, through the page's controls in their declared order, until
    // it is back on the first control.
    const std::string first = Focused(s);
    ASSERT_EQ(first, "CheckBox id=" + std::to_string(kRadioConfigurationFirstPageTabOrder.front())) << s.windows;
    std::vector<int> visited{IdOf(first)};
    std::string at = first;
    for (int press = 0; press < 60; ++press) {
        const std::string before = at;
        s = Press("Tab", "the keyboard moved on from " + before, [&](const Screen& now) {
            return Focused(now) != before && OnAControl(now);
        });
        at = Focused(s);
        ASSERT_NE(at, before) << s.windows;
        EXPECT_EQ(WindowWithTheFocus(s), configuration);
        if (press == 2) FramedShot(Picture("02_tab"));
        if (at == first) break;
        // (The sheet's tab row may take its turn between the page's controls.)
        if (IdOf(at) != kSheetTabRow) visited.push_back(IdOf(at));
    }
    EXPECT_EQ(at, first) << "Tab never came back to " << first;
    EXPECT_EQ(visited, kRadioConfigurationFirstPageTabOrder);

    // Ctrl+PgDn through every page, and back to the first.
    for (int step = 1; step <= pages; ++step) {
        const int page = step % pages;
        s = Press("ctrl+Next", "page " + std::to_string(page), [page](const Screen& now) {
            return TabsOf(now).current == page && OnAControl(now);
        });
        EXPECT_EQ(WindowWithTheFocus(s), configuration);
        if (step == pages / 2) FramedShot(Picture("03_halfway"));
    }
    FramedShot(Picture("04_first_again"));

    // The personalities by their key, and their next page.
    ASSERT_TRUE(Key("ctrl+alt+v"));
    s = WaitFor("the personalities with the keyboard on their alias", [&](const Screen& now) {
        return WindowWithTheFocus(now) != configuration && Focused(now) == "Edit id=4001";
    });
    const std::string personalities = WindowWithTheFocus(s);
    ASSERT_GE(TabsOf(s).titles.size(), 2u);
    s = Press("ctrl+Next", "the personalities' second page", [](const Screen& now) {
        return TabsOf(now).current == 1 && OnAControl(now);
    });
    FramedShot(Picture("05_personalities"));

    // Their table by F10 and the arrows to Вид > Таблица множественных записей.
    ChooseByKeys("F10", "Вид", "Таблица множественных записей", Picture("06_menu"));
    if (HasFatalFailure()) return;
    s = WaitFor("the table's grid with the keyboard", [&](const Screen& now) {
        return WindowWithTheFocus(now) == personalities && FocusedGrid(now).row >= 0;
    });
    Grid grid = FocusedGrid(s);
    const int alias = ColumnOf(grid, "Псевдоним");
    ASSERT_GE(alias, 0) << s.windows;
    const int row = grid.row;
    FramedShot(Picture("07_table"));

    // The arrows to the alias, typed over, Enter.
    while (grid.column != alias) {
        const bool right = grid.column < alias;
        const int next = grid.column + (right ? 1 : -1);
        s = Press(right ? "Right" : "Left", "column " + std::to_string(next),
                  [&](const Screen& now) { return FocusedGrid(now).column == next; });
        grid = FocusedGrid(s);
        ASSERT_EQ(grid.column, next) << s.windows;
    }
    ASSERT_TRUE(XDo({"type", "--delay", "60", "AB12"}));
    Shot(Picture("08_typing"));
    ASSERT_TRUE(Key("Return"));
    s = WaitFor("the typed alias kept in the table", [&](const Screen& now) {
        const Grid g = FocusedGrid(now);
        const Thing* cell = now.Cell(row, alias);
        return g.row >= 0 && static_cast<size_t>(row) < g.rows.size() &&
               g.rows[static_cast<size_t>(row)].find("| AB12 |") != std::string::npos && cell && cell->text == "AB12";
    });
    EXPECT_EQ(WindowWithTheFocus(s), personalities);
    FramedShot(Picture("09_cell_kept"));
}

INSTANTIATE_TEST_SUITE_P(Screens, KeyboardWalk, ::testing::ValuesIn(kSmallDesktops), DesktopName);

} // namespace
