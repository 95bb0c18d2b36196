// A typed value never left behind, by keys and the mouse on a real display
// (the fixture, xdisplay_fixture.h, says how), bare and under openbox at
// 1024x768. In the personalities' table a value typed into a cell and never
// entered reaches the file by Ctrl+S and by Файл > Выход answered to save; a
// refused one keeps the cell's editor open on the typed text. In the single
// record a refused frequency stops Alt+PgDn and a click on ">": the same
// record, the focus back on the frequency with its text selected. Space
// held on ">" never adds a record. A value typed into a cell, an edit or an
// editable combo and left by any road (Ctrl+F6, Ctrl+Tab, a click in the
// tree or into another codeplug's window, another program taking the
// activation) is the codeplug's, or refused with one message (for another
// program, on the user's return, at the next act). Each step waits for
// what the program shows after it; each input is sent once.
#include "xdisplay_fixture.h"

namespace {

using namespace xdisplay;

constexpr int kRow = 4;            // the fifth personality, in the grid's rows
constexpr int kRxColumn = 1;       // "Частота приема"
constexpr int kFrequency = 4003;   // "Частота (МГц):" of the personality's receive side
constexpr int kPrev = 0xE301;      // the navigator's "<"
constexpr int kNext = 0xE302;      // the navigator's ">"
constexpr int kName = 4001;        // the personality's name
constexpr int kStatus = 0xE30F;    // "Запись n из N"
constexpr int kSquelchType = 4005; // the receive side's "Тип ШП:"
constexpr int kNemra = 4008;       // the receive side's "Код Nemra:", a list one may type into

class DesktopCommit : public OnDesktop {
protected:
    std::string Picture(const std::string& what) const { return DesktopPicture("commit", what); }

    // The model's line of the personalities' grid.
    static std::string GridLine(const Screen& s) { return ModelLine(s, "Grid", 1000); }
    // The text a control shows in the model (its first quoted text).
    static std::string ModelText(const Screen& s, const std::string& kind, int id)
    {
        const std::string line = ModelLine(s, kind, id);
        const size_t start = line.find('"');
        return start == std::string::npos ? std::string() : line.substr(start + 1, line.find('"', start + 1) - start - 1);
    }
    // The text of a cell of the personalities' grid as the model holds it
    // (the rows follow the grid's line in the dump, after its headers).
    static std::string ModelCell(const Screen& s, int row, int column)
    {
        std::stringstream lines(s.windows);
        std::string l;
        while (std::getline(lines, l) && l.find("Grid id=1000 ") == std::string::npos) {
        }
        if (!std::getline(lines, l)) return {}; // the headers
        for (int r = 0; r <= row; ++r)
            if (!std::getline(lines, l)) return {};
        std::stringstream cells(l);
        std::string cell;
        std::getline(cells, cell, '|'); // the row's own header
        for (int c = 0; c <= column; ++c)
            if (!std::getline(cells, cell, '|')) return {};
        const size_t first = cell.find_first_not_of(' '), last = cell.find_last_not_of(' ');
        return first == std::string::npos ? std::string() : cell.substr(first, last - first + 1);
    }
    // The column of the personalities' grid headed `header` (-1: none).
    static int ModelColumn(const Screen& s, const std::string& header)
    {
        std::stringstream lines(s.windows);
        std::string l;
        while (std::getline(lines, l) && l.find("Grid id=1000 ") == std::string::npos) {
        }
        if (!std::getline(lines, l)) return -1;
        std::stringstream headers(l);
        std::string h;
        std::getline(headers, h, '|'); // before the first column
        for (int c = 0; std::getline(headers, h, '|'); ++c)
            if (h.find(" " + header + " ") != std::string::npos || h.find(" " + header + "(") != std::string::npos) return c;
        return -1;
    }
    // A document window (an MDI child's frame) by its title.
    static const Thing* DocumentWindowOf(const Screen& s, const std::string& title)
    {
        for (const Thing& t : s.things)
            if (t.kind == "control" && t.second == "Frame" && t.text == title) return &t;
        return nullptr;
    }
    static bool Overlap(const Thing& a, const Thing& b)
    {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    }
    // A tree item shown in the document window `title`.
    static const Thing* TreeItemIn(const Screen& s, const std::string& title, const std::string& item)
    {
        const Thing* window = DocumentWindowOf(s, title);
        if (!window) return nullptr;
        for (const Thing& t : s.things)
            if (t.kind == "tree-item" && t.text == item && Overlap(t, *window) && t.x + t.w / 2 < window->x + window->w &&
                t.y + t.h / 2 < window->y + window->h)
                return &t;
        return nullptr;
    }
    // The item of the menu "Окно" that brings up the document window `title`.
    static const Thing* ListedWindow(const Screen& s, const std::string& title)
    {
        for (const Thing& t : s.things)
            if (t.kind == "menu-item" && t.text.size() > title.size() &&
                t.text.compare(t.text.size() - title.size(), title.size(), title) == 0)
                return &t;
        return nullptr;
    }
    static const Thing* CellEditor(const Screen& s)
    {
        for (const Thing& t : s.things)
            if (t.kind == "cell-editor") return &t;
        return nullptr;
    }
    // The program's message ("ОК" in Cyrillic letters), over the main window.
    static const Thing* MessageOk(const Screen& s)
    {
        const Thing* ok = s.Find("button", "ОК");
        return ok && ok->top.rfind("Gim - ", 0) != 0 ? ok : nullptr;
    }
    static int RecordCount(const Screen& s)
    {
        const std::string status = ModelText(s, "Static", kStatus);
        const std::string of = " из ";
        const size_t at = status.find(of);
        return at == std::string::npos ? -1 : std::atoi(status.c_str() + at + of.size());
    }

    void Started(const fs::path& codeplug)
    {
        ASSERT_TRUE(StartProgram(codeplug));
        WaitFor("the codeplug's tree",
                [](const Screen& now) { return now.Find("tree-item", "Информация о радиостанции") != nullptr; }, 120s);
        if (wm_.Running()) WaitForXFocus("Gim");
    }
    // The personalities (Ctrl+Alt+V), on the first record.
    Screen Personalities()
    {
        return Press("ctrl+alt+v", "the personality", [](const Screen& now) {
            return ModelText(now, "Static", kStatus).rfind("Запись 1 из", 0) == 0 && now.Control(kFrequency) != nullptr;
        });
    }
    // The personalities as the table, the fifth one's receive frequency
    // clicked and its editor opened (F2) with all its text selected.
    Screen TableCellOpened()
    {
        Personalities();
        EXPECT_TRUE(ClickSettled("button", "Таблица"));
        Screen s = WaitFor("the table", [](const Screen& now) { return now.Cell(kRow, kRxColumn) != nullptr; }, 120s);
        EXPECT_TRUE(Click(*s.Cell(kRow, kRxColumn)));
        const std::string at = " cur=" + std::to_string(kRow) + "," + std::to_string(kRxColumn);
        WaitFor("the cell current", [&](const Screen& now) {
            return GridLine(now).find(at) != std::string::npos && FocusLine(now).find("Grid id=") != std::string::npos;
        });
        s = Press("F2", "the cell's editor", [](const Screen& now) {
            return GridLine(now).find(" editing=") != std::string::npos && CellEditor(now) != nullptr;
        });
        return Press("ctrl+a", "its text selected", [](const Screen& now) { return CellEditor(now) != nullptr; });
    }
    // `text` typed into the open editor, and the model holding it.
    void TypedIntoTheCell(const std::string& text)
    {
        ASSERT_TRUE(XDo({"type", "--delay", "40", text}));
        const std::string pending = " editing=" + std::to_string(kRow) + "," + std::to_string(kRxColumn) + " \"" + text + "\"";
        WaitFor("the model holding " + text, [&](const Screen& now) { return GridLine(now).find(pending) != std::string::npos; });
    }
    // The program ended, started again on the file: the fifth personality's
    // receive frequency in its table.
    std::string ReopenedRx(const fs::path& codeplug)
    {
        const std::optional<int> status = tavik_.Wait(60s);
        EXPECT_TRUE(status.has_value()) << "the program did not end:\n" << ReadFile(dir_ / "tavik.log");
        Started(codeplug);
        Personalities();
        EXPECT_TRUE(ClickSettled("button", "Таблица"));
        const Screen s = WaitFor("the table", [](const Screen& now) { return now.Cell(kRow, kRxColumn) != nullptr; }, 120s);
        return s.Cell(kRow, kRxColumn) ? s.Cell(kRow, kRxColumn)->text : std::string();
    }
};

// «460» typed, no Enter, Ctrl+S: the file is written with it.
TEST_P(DesktopCommit, ATypedCellIsSavedByCtrlS)
{
    const fs::path codeplug = RichCodeplug();
    Started(codeplug);
    TableCellOpened();
    TypedIntoTheCell("460");
    if (HasFatalFailure()) return;
    const auto before = fs::last_write_time(codeplug);
    ASSERT_TRUE(Key("ctrl+s"));
    Screen s = WaitFor("the file written and the editor closed", [&](const Screen& now) {
        return fs::last_write_time(codeplug) != before && GridLine(now).find(" editing=") == std::string::npos &&
               CellEditor(now) == nullptr;
    });
    Shot(Picture("01_saved"));
    EXPECT_EQ(s.Cell(kRow, kRxColumn)->text.rfind("460", 0), 0u) << s.Cell(kRow, kRxColumn)->text;
    EXPECT_EQ(MessageOk(s), nullptr);
    ASSERT_TRUE(ChooseMenuSettled("Файл", "Выход", Picture("02_exit")));
    const std::string rx = ReopenedRx(codeplug);
    Shot(Picture("03_reopened"));
    EXPECT_EQ(rx.rfind("460", 0), 0u) << rx;
}

// «460» typed, no Enter, Файл > Выход: the question whether to save,
// answered «Да»: the file holds it.
TEST_P(DesktopCommit, ATypedCellIsSavedByExitAnsweredToSave)
{
    const fs::path codeplug = RichCodeplug();
    Started(codeplug);
    TableCellOpened();
    TypedIntoTheCell("460");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ChooseMenu("Файл", "Выход", Picture("04_exit")));
    const Screen s = WaitFor("the question whether to save", [](const Screen& now) { return now.Find("button", "Да") != nullptr; });
    Shot(Picture("05_question"));
    ASSERT_TRUE(Click(*s.Find("button", "Да")));
    const std::string rx = ReopenedRx(codeplug);
    EXPECT_EQ(rx.rfind("460", 0), 0u) << rx;
}

// A value typed into the fifth personality's receive frequency in the
// table, into the first one's frequency and into its Nemra code (a list one
// may type into) in the single record, and left by one road, is the
// codeplug's at once: the control shows it as the codeplug holds it. 999
// typed and left by a road of the mouse is refused: one message; answered,
// the focus is back on the control in the personalities' window, the typed
// text kept. Left for another program, 999 waits in its control with no
// message, the other program keeps the activation; back in the program, the
// next command (Ctrl+S) refuses it with one message and writes nothing.
// Each road is a case of its own (below): only what it needs is set up.
class DesktopLeave : public DesktopCommit {
protected:
    enum class Road { CtrlF6, CtrlTab, Tree, OtherCodeplug, OtherProgram };

    void LeftBy(Road road)
    {
        const bool out = road == Road::OtherProgram;
        const bool byKey = road == Road::CtrlF6 || road == Road::CtrlTab;
        const bool intoTree = road == Road::Tree || road == Road::OtherCodeplug;
        const char* name = road == Road::CtrlF6          ? "ctrl_f6"
                           : road == Road::CtrlTab       ? "ctrl_tab"
                           : road == Road::Tree          ? "tree"
                           : road == Road::OtherCodeplug ? "other_codeplug"
                                                         : "other_program";
        // The other program: where the activation goes when the program loses it.
        Process other;
        std::string otherWindow;
        if (out) {
            const std::string xlogo = FindProgram("xlogo");
            if (xlogo.empty()) GTEST_SKIP() << "no other X program (xlogo) to take the activation (scripts/setup.sh installs it)";
            ASSERT_TRUE(other.Start({xlogo, "-geometry", "48x48+970+715"}, XEnv(), dir_ / "xlogo.log"));
            ASSERT_EQ(RunToEnd({tools_["xdotool"], "search", "--sync", "--name", "^xlogo$"}, XEnv(), dir_, &otherWindow), 0);
            otherWindow = otherWindow.substr(0, otherWindow.find('\n'));
            ASSERT_FALSE(otherWindow.empty());
        }

        const fs::path codeplug = RichCodeplug();
        Started(codeplug);
        if (HasFailure()) return;
        const std::string tree = "richest.cpg - Дерево";
        std::string otherTree;
        if (intoTree) {
            ASSERT_TRUE(Key("ctrl+n"));
            const Screen two = WaitFor("the second codeplug", [](const Screen& now) {
                return DocumentWindows(now).size() == 2 && MainTitle(now).find("richest") == std::string::npos;
            }, 60s);
            for (const std::string& window : DocumentWindows(two))
                if (window != tree) otherTree = window;
            // The two trees one above the other, then the technician's
            // personalities over them: the trees' items in sight to its right.
            ASSERT_TRUE(ChooseMenu("Окно", "Мозаикой", Picture(std::string(name) + "_20_window_menu")));
            WaitFor("the trees tiled", [&](const Screen& now) {
                const Thing *a = DocumentWindowOf(now, tree), *b = DocumentWindowOf(now, otherTree);
                return a && b && !Overlap(*a, *b);
            });
            ASSERT_TRUE(Key("ctrl+F6"));
            WaitFor("the technician's tree again", [&](const Screen& now) { return WindowWithTheFocus(now) == tree; });
        }
        Screen s = Personalities();
        if (HasFailure()) return;
        const std::string personalities = WindowWithTheFocus(s);
        if (intoTree) FramedShot(Picture(std::string(name) + "_21_windows"));
        const std::string activate = wm_.Running() ? "windowactivate" : "windowfocus";
        const auto mainWindow = [](const Screen& now) -> const Thing* {
            for (const Thing& t : now.things)
                if (t.kind == "x-window" && t.text.rfind("Gim - ", 0) == 0) return &t;
            return nullptr;
        };
        // The road out of the control.
        const auto leave = [&] {
            switch (road) {
            case Road::CtrlF6: ASSERT_TRUE(Key("ctrl+F6")); return;
            case Road::CtrlTab: ASSERT_TRUE(Key("ctrl+Tab")); return;
            case Road::Tree:
            case Road::OtherCodeplug: {
                // A click on a tree's item, right of the personalities' window.
                const std::string window = road == Road::Tree ? tree : otherTree;
                const Screen now = Sync();
                const Thing* t = TreeItemIn(now, window, "Конфигурация радиостанции");
                const Thing* over = DocumentWindowOf(now, personalities);
                ASSERT_TRUE(t && over) << window;
                const int dx = over->x + over->w + 24 - t->x;
                ASSERT_LT(dx, t->w - 4) << "the item is under the personalities' window";
                ASSERT_TRUE(Click(*t, 1, std::max(dx, t->w / 2)));
                return;
            }
            case Road::OtherProgram:
                // The pointer goes over to it too (a click where it was
                // before would wait for it to move).
                ASSERT_TRUE(XDo({"mousemove", "--sync", "994", "739"}));
                ASSERT_TRUE(XDo({activate, "--sync", otherWindow}));
                return;
            }
        };
        // Back to the personalities after the road left them: by the
        // window's own item in the menu "Окно" (the window it went to may
        // cover them), or the program given the activation again.
        const auto back = [&] {
            if (!out) {
                ASSERT_TRUE(ClickThing("menu-title", "Окно"));
                const Screen now = WaitFor("the personalities in the menu", [&](const Screen& n) { return ListedWindow(n, personalities); });
                ASSERT_NE(ListedWindow(now, personalities), nullptr);
                ASSERT_TRUE(Click(*ListedWindow(now, personalities)));
                WaitFor("the personalities active", [&](const Screen& n) { return WindowWithTheFocus(n) == personalities; });
                return;
            }
            const Screen now = Sync();
            ASSERT_NE(mainWindow(now), nullptr);
            ASSERT_TRUE(XDo({activate, "--sync", std::to_string(mainWindow(now)->id)}));
            WaitFor("the program active again", [](const Screen& n) { return ActiveWindow(n).rfind("Gim - ", 0) == 0; });
        };

        // The controls: how the focus comes to one with its text selected,
        // whether the focus is on it, what it holds typed, and whether it
        // shows `value` as the codeplug's own.
        struct Field {
            const char* name;
            std::function<void()> focus;
            std::function<bool(const Screen&)> focused;
            std::function<std::string(const Screen&)> typed;
            std::function<bool(const Screen&, const std::string&)> holds;
            std::string value; // the value this road gives
        };
        // The value each road gives a control (the file keeps the last).
        const int roadIndex = static_cast<int>(road);
        const char* const editValues[] = {"", "", "455", "456", "457"};
        const char* const comboValues[] = {"", "", "455", "462", "464"};
        const char* const cellValues[] = {"455", "456", "457", "458", "459"};
        const std::string at = " cur=" + std::to_string(kRow) + "," + std::to_string(kRxColumn);
        const std::string editing = " editing=" + std::to_string(kRow) + "," + std::to_string(kRxColumn) + " \"";
        std::vector<Field> fields;
        if (!byKey) {
            fields.push_back(
                {"edit",
                 [&] {
                     const Screen now = Sync();
                     ASSERT_NE(now.Control(kFrequency), nullptr);
                     ASSERT_TRUE(Click(*now.Control(kFrequency)));
                     WaitFor("the frequency focused", [](const Screen& n) { return FocusId(n) == kFrequency; });
                     Press("ctrl+a", "its text selected",
                           [](const Screen& n) { return FocusLine(n).find(" sel=0-") != std::string::npos; });
                 },
                 [](const Screen& now) { return FocusId(now) == kFrequency; },
                 [](const Screen& now) { return ModelText(now, "Edit", kFrequency); },
                 [](const Screen& now, const std::string& value) { return ModelText(now, "Edit", kFrequency) == value + ".000000"; },
                 editValues[roadIndex]});
            fields.push_back(
                {"combo",
                 [&] {
                     const Screen now = Sync();
                     ASSERT_NE(now.Control(kNemra), nullptr);
                     ASSERT_TRUE(now.Control(kNemra)->enabled);
                     // Its text, not its arrow.
                     ASSERT_TRUE(Click(*now.Control(kNemra), 1, 12));
                     WaitFor("the Nemra code focused", [](const Screen& n) { return FocusId(n) == kNemra; });
                     ASSERT_TRUE(Key("ctrl+a"));
                 },
                 [](const Screen& now) { return FocusId(now) == kNemra; },
                 [](const Screen& now) { return ModelText(now, "ComboBox", kNemra); },
                 [](const Screen& now, const std::string& value) {
                     const std::string line = ModelLine(now, "ComboBox", kNemra);
                     return ModelText(now, "ComboBox", kNemra) == value && (line.find("[*" + value + "|") != std::string::npos ||
                                                                          line.find("|*" + value + "|") != std::string::npos);
                 },
                 comboValues[roadIndex]});
        }
        fields.push_back(
            {"cell",
             [&] {
                 Screen now = WaitFor("the cell", [](const Screen& n) { return n.Cell(kRow, kRxColumn) != nullptr; });
                 ASSERT_TRUE(Click(*now.Cell(kRow, kRxColumn)));
                 WaitFor("the cell current", [&](const Screen& n) {
                     return GridLine(n).find(at) != std::string::npos && FocusLine(n).find("Grid id=1000 ") != std::string::npos;
                 });
                 Press("F2", "the cell's editor", [](const Screen& n) {
                     return GridLine(n).find(" editing=") != std::string::npos && CellEditor(n) != nullptr;
                 });
                 Press("ctrl+a", "its text selected", [](const Screen& n) { return CellEditor(n) != nullptr; });
             },
             [&](const Screen& now) { return FocusLine(now).find("Grid id=1000 ") != std::string::npos; },
             [&](const Screen& now) {
                 const std::string line = GridLine(now);
                 const size_t start = line.find(editing);
                 return start == std::string::npos
                            ? std::string()
                            : line.substr(start + editing.size(), line.find('"', start + editing.size()) - start - editing.size());
             },
             [&](const Screen& now, const std::string& value) {
                 return GridLine(now).find(" editing=") == std::string::npos &&
                        ModelCell(now, kRow, kRxColumn).rfind(value + ".", 0) == 0;
             },
             cellValues[roadIndex]});

        int step = 22;
        const auto picture = [&](const std::string& what) { return Picture(std::string(name) + "_" + std::to_string(step++) + "_" + what); };
        for (const Field& field : fields) {
            SCOPED_TRACE(field.name);
            if (std::string(field.name) == "combo") {
                // Its squelch type made Nemra, from the list: the code takes typing.
                const Screen now = Sync();
                ASSERT_NE(now.Control(kSquelchType), nullptr);
                ASSERT_TRUE(Click(*now.Control(kSquelchType)));
                WaitFor("the squelch types' list", [](const Screen& n) { return Dropped(n, kSquelchType); });
                ASSERT_TRUE(Key("End"));
                Press("Return", "Nemra chosen", [](const Screen& n) {
                    return ModelLine(n, "ComboBox", kSquelchType).find("*NEMRA]") != std::string::npos && n.Control(kNemra) &&
                           n.Control(kNemra)->enabled;
                });
                if (HasFailure()) return;
            }
            if (std::string(field.name) == "cell") {
                // The personalities as their table.
                ASSERT_TRUE(ClickSettled("button", "Таблица"));
                WaitFor("the table", [](const Screen& now) { return now.Cell(kRow, kRxColumn) != nullptr; }, 60s);
            }
            // Taken.
            field.focus();
            if (HasFailure()) return;
            ASSERT_TRUE(XDo({"type", "--delay", "40", field.value}));
            WaitFor("the program holding " + field.value, [&](const Screen& now) { return field.typed(now) == field.value; });
            if (HasFailure()) return;
            leave();
            if (HasFailure()) return;
            s = WaitFor(std::string("the value the codeplug's, the focus elsewhere"), [&](const Screen& now) {
                // (Out of the program, the focus waits in the control for its return.)
                return field.holds(now, field.value) && (out ? ActiveWindow(now).empty() : !field.focused(now) && FocusId(now) != 0);
            });
            if (HasFailure()) return;
            EXPECT_EQ(MessageOk(s), nullptr);
            // (A picture of each control's first road.)
            if (road == (std::string(field.name) == "cell" ? Road::CtrlF6 : Road::Tree))
                Shot(picture(std::string(field.name) + "_taken"));
            back();
            if (HasFailure()) return;
            // Refused, by the roads of the mouse and of the other program.
            if (byKey) continue;
            SCOPED_TRACE("refused");
            field.focus();
            if (HasFailure()) return;
            ASSERT_TRUE(XDo({"type", "--delay", "40", "999"}));
            WaitFor("the program holding 999", [&](const Screen& now) { return field.typed(now) == "999"; });
            if (HasFailure()) return;
            leave();
            if (HasFailure()) return;
            if (out) {
                // Nothing said while the user is away: the other program
                // keeps the activation, 999 waits in the control. (The
                // program has seen the activation go when it answers after.)
                WaitFor("the program left", [](const Screen& now) { return ActiveWindow(now).empty(); });
                s = Sync();
                if (std::string(field.name) == "edit") FramedShot(picture(std::string(field.name) + "_away"));
                EXPECT_EQ(MessageOk(s), nullptr) << "a message while the user is away";
                EXPECT_TRUE(ActiveWindow(s).empty()) << ActiveWindow(s);
                EXPECT_EQ(field.typed(s), "999");
                EXPECT_TRUE(field.focused(s)) << FocusLine(s);
                back();
                if (HasFailure()) return;
                s = Sync();
                EXPECT_EQ(MessageOk(s), nullptr) << "a message on the return, before any act";
                // The next command refuses it, and does nothing more.
                const auto before = fs::last_write_time(codeplug);
                ASSERT_TRUE(Key("ctrl+s"));
                s = WaitFor("the message", [](const Screen& now) { return MessageOk(now) != nullptr; });
                EXPECT_EQ(fs::last_write_time(codeplug), before);
            } else {
                s = WaitFor("the message", [](const Screen& now) { return MessageOk(now) != nullptr; });
            }
            if (HasFailure()) return;
            FramedShot(picture(std::string(field.name) + "_refused"));
            ASSERT_TRUE(Click(*MessageOk(s)));
            s = WaitFor("the message answered, the focus back on the control", [&](const Screen& now) {
                return !MessageOk(now) && field.focused(now) && WindowWithTheFocus(now) == personalities;
            });
            if (HasFailure()) return;
            s = Sync();
            EXPECT_EQ(MessageOk(s), nullptr) << "a second message";
            EXPECT_TRUE(field.focused(s)) << FocusLine(s);
            EXPECT_EQ(WindowWithTheFocus(s), personalities);
            EXPECT_EQ(MessageOk(s), nullptr);
            // The typed text kept, to be corrected.
            EXPECT_EQ(field.typed(s), "999");
            if (std::string(field.name) == "cell") {
                Press("Escape", "the typed value dropped", [](const Screen& now) { return GridLine(now).find(" editing=") == std::string::npos; });
            } else {
                // Corrected to the codeplug's value: nothing left to refuse.
                field.focus();
                if (HasFailure()) return;
                ASSERT_TRUE(XDo({"type", "--delay", "40", field.value}));
                WaitFor("the program holding " + field.value, [&](const Screen& now) { return field.typed(now) == field.value; });
            }
            if (HasFailure()) return;
        }
        if (!out) return;
        ASSERT_TRUE(ChooseMenu("Файл", "Выход", Picture("40_exit")));
        s = WaitFor("the question whether to save", [](const Screen& now) { return now.Find("button", "Да") != nullptr; });
        ASSERT_TRUE(Click(*s.Find("button", "Да")));
        // The file holds the value of each control.
        const std::string rx = ReopenedRx(codeplug);
        EXPECT_EQ(rx.rfind(cellValues[roadIndex], 0), 0u) << rx;
        s = Sync();
        EXPECT_EQ(ModelCell(s, 0, kRxColumn), std::string(editValues[roadIndex]) + ".000000");
        const int nemra = ModelColumn(s, "Код Nemra приема");
        ASSERT_GE(nemra, 0) << s.windows;
        EXPECT_EQ(ModelCell(s, 0, nemra), comboValues[roadIndex]);
    }
};

// The cell left by Ctrl+F6 (the next document window).
TEST_P(DesktopLeave, ByCtrlF6)
{
    LeftBy(Road::CtrlF6);
}

// The cell left by Ctrl+Tab.
TEST_P(DesktopLeave, ByCtrlTab)
{
    LeftBy(Road::CtrlTab);
}

// Each control left by a click on an item of the codeplug's tree.
TEST_P(DesktopLeave, ByAClickInTheTree)
{
    LeftBy(Road::Tree);
}

// Each control left by a click into another codeplug's window.
TEST_P(DesktopLeave, ByAClickIntoAnotherCodeplug)
{
    LeftBy(Road::OtherCodeplug);
}

// Each control left for another program; Файл > Выход then asks whether to
// save, and «Да» writes the value of each.
TEST_P(DesktopLeave, ForAnotherProgram)
{
    LeftBy(Road::OtherProgram);
}

// 999 typed and Tab: the range message; once it is answered the cursor is
// still in the cell, the editor open on «999» to correct.
TEST_P(DesktopCommit, ARefusedCellKeepsItsText)
{
    Started(RichCodeplug());
    TableCellOpened();
    TypedIntoTheCell("999");
    if (HasFatalFailure()) return;
    Screen s = Press("Tab", "the range message", [](const Screen& now) { return MessageOk(now) != nullptr; });
    Shot(Picture("06_refused"));
    ASSERT_TRUE(Click(*MessageOk(s)));
    const std::string at = " cur=" + std::to_string(kRow) + "," + std::to_string(kRxColumn);
    s = WaitFor("the editor open on 999 in the same cell", [&](const Screen& now) {
        const Thing* editor = CellEditor(now);
        return !MessageOk(now) && GridLine(now).find(at) != std::string::npos &&
               GridLine(now).find(" editing=" + std::to_string(kRow) + "," + std::to_string(kRxColumn) + " \"999\"") !=
                   std::string::npos &&
               editor && editor->text == "999" && editor->id == kRow && editor->second == std::to_string(kRxColumn);
    });
    Shot(Picture("07_back_in_the_cell"));
    EXPECT_NE(FocusLine(s).find("Grid id=1000 "), std::string::npos) << FocusLine(s);
}

// 999 typed into «Частота», then Alt+PgDn or a click on ">": the range
// message, Enter on it: still «Запись 1 из …», the focus on the frequency
// with the text typed kept and selected, to be corrected.
TEST_P(DesktopCommit, ARefusedFrequencyStopsTheRecordMove)
{
    Started(RichCodeplug());
    Screen s = Personalities();
    const std::string old = ModelText(s, "Edit", kFrequency);
    ASSERT_FALSE(old.empty());
    const struct {
        const char* name;
        std::function<bool(const Screen&)> act;
    } moves[] = {
        {"alt_pgdn", [this](const Screen&) { return Key("alt+Next"); }},
        {"click_next", [this](const Screen& now) { return now.Control(kNext) && Click(*now.Control(kNext)); }},
    };
    for (const auto& move : moves) {
        SCOPED_TRACE(move.name);
        ASSERT_TRUE(Click(*s.Control(kFrequency)));
        WaitFor("the frequency focused", [](const Screen& now) { return FocusId(now) == kFrequency; });
        Press("ctrl+a", "its text selected",
              [](const Screen& now) { return FocusLine(now).find(" sel=0-") != std::string::npos; });
        ASSERT_TRUE(XDo({"type", "--delay", "40", "999"}));
        s = WaitFor("999 typed", [](const Screen& now) { return ModelText(now, "Edit", kFrequency) == "999"; });
        ASSERT_TRUE(move.act(s));
        s = WaitFor("the range message", [](const Screen& now) { return MessageOk(now) != nullptr; });
        Shot(Picture(std::string("08_") + move.name + "_refused"));
        s = Press("Return", "the focus back on the frequency, its text selected", [&](const Screen& now) {
            const std::string focus = FocusLine(now);
            return !MessageOk(now) && FocusId(now) == kFrequency && ModelText(now, "Edit", kFrequency) == "999" &&
                   focus.find(" sel=0-3") != std::string::npos;
        });
        s = Sync();
        Shot(Picture(std::string("09_") + move.name + "_back"));
        EXPECT_EQ(ModelText(s, "Static", kStatus).rfind("Запись 1 из", 0), 0u) << ModelText(s, "Static", kStatus);
        EXPECT_EQ(FocusId(s), kFrequency);
    }
}

// From the last record but one, Tab to ">" and Space twice: the last
// record, ">" disabled keeping the focus, then nothing; Shift+Tab goes on
// to "<". As many records as before, and the name as it was.
TEST_P(DesktopCommit, SpaceHeldOnNextNeverAddsARecord)
{
    Started(RichCodeplug());
    Screen s = Personalities();
    const int count = RecordCount(s);
    ASSERT_GT(count, 2);
    const std::string lastButOne = "Запись " + std::to_string(count - 1) + " из " + std::to_string(count);
    const std::string last = "Запись " + std::to_string(count) + " из " + std::to_string(count);
    Press("alt+End", "the last record", [&](const Screen& now) { return ModelText(now, "Static", kStatus) == last; });
    s = Press("alt+Prior", "the last record but one",
              [&](const Screen& now) { return ModelText(now, "Static", kStatus) == lastButOne; });
    // Tab on to ">": as many steps as the window has controls at most.
    for (int step = 0; step < 80 && FocusId(s) != kNext; ++step) {
        const std::string before = FocusLine(s);
        s = Press("Tab", "the next control", [&](const Screen& now) { return FocusLine(now) != before && FocusId(now) != 0; });
    }
    ASSERT_EQ(FocusId(s), kNext) << s.windows;
    s = Press("space", "the last record, the focus kept on >", [&](const Screen& now) {
        return ModelText(now, "Static", kStatus) == last && FocusId(now) == kNext;
    });
    Shot(Picture("10_last"));
    const std::string name = ModelText(s, "Edit", kName);
    s = KeyHandled("space");
    Shot(Picture("11_space_again"));
    EXPECT_EQ(ModelText(s, "Static", kStatus), last);
    EXPECT_EQ(RecordCount(s), count);
    EXPECT_EQ(FocusId(s), kNext);
    EXPECT_EQ(ModelText(s, "Edit", kName), name);
    s = Press("shift+Tab", "the focus on <", [&](const Screen& now) { return FocusId(now) == kPrev; });
    EXPECT_EQ(ModelText(s, "Static", kStatus), last);
}

INSTANTIATE_TEST_SUITE_P(Screens, DesktopCommit, ::testing::ValuesIn(kSmallDesktops), DesktopName);
INSTANTIATE_TEST_SUITE_P(Screens, DesktopLeave, ::testing::ValuesIn(kSmallDesktops), DesktopName);

} // namespace
