// A typed value never left behind, by keys on a real display (the fixture,
// xdisplay_fixture.h, says how), bare and under openbox at 1024x768. In the
// personalities' table a value typed into a cell and never entered reaches
// the file by Ctrl+S and by Файл > Выход answered to save; a refused one
// keeps the cell's editor open on the typed text. In the single record a
// refused frequency stops Alt+PgDn and a click on ">": the same record,
// the focus back on the frequency with its text selected. Space held on ">"
// never adds a record. A value typed into a cell and left by Ctrl+F6 or
// Ctrl+Tab is the codeplug's: Выход asks to save it, and the file holds it. Each step waits for what the program shows after it;
// each input is sent once.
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

// «455», then «456» typed into the cell, each left by another road (Ctrl+F6,
// Ctrl+Tab) and found in the cell on coming back; then Файл > Выход asks
// whether to save, and «Да» writes 456.
TEST_P(DesktopCommit, ACellLeftByAnyRoadIsTheCodeplugs)
{
    const fs::path codeplug = RichCodeplug();
    Started(codeplug);
    TableCellOpened();
    const std::string at = " cur=" + std::to_string(kRow) + "," + std::to_string(kRxColumn);
    const auto inTheGrid = [](const Screen& now) { return FocusLine(now).find("Grid id=1000 ") != std::string::npos; };
    const struct {
        const char* name;
        const char* typed;
        std::function<bool(const Screen&)> leave;
        const char* back; // the keys back to the table
    } roads[] = {
        {"ctrl_f6", "455", [this](const Screen&) { return Key("ctrl+F6"); }, "ctrl+F6"},
        {"ctrl_tab", "456", [this](const Screen&) { return Key("ctrl+Tab"); }, "ctrl+Tab"},
    };
    bool first = true;
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        if (!first) {
            // The same cell, its editor opened anew.
            Screen s = WaitFor("the cell", [](const Screen& now) { return now.Cell(kRow, kRxColumn) != nullptr; });
            ASSERT_TRUE(Click(*s.Cell(kRow, kRxColumn)));
            WaitFor("the cell current", [&](const Screen& now) { return GridLine(now).find(at) != std::string::npos && inTheGrid(now); });
            Press("F2", "the cell's editor", [](const Screen& now) {
                return GridLine(now).find(" editing=") != std::string::npos && CellEditor(now) != nullptr;
            });
            Press("ctrl+a", "its text selected", [](const Screen& now) { return CellEditor(now) != nullptr; });
        }
        first = false;
        TypedIntoTheCell(road.typed);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(road.leave(Sync()));
        WaitFor("the value given, the focus elsewhere", [&](const Screen& now) {
            return GridLine(now).find(" editing=") == std::string::npos && !inTheGrid(now) && FocusId(now) != 0;
        });
        EXPECT_EQ(MessageOk(Sync()), nullptr);
        ASSERT_TRUE(Key(road.back));
        const Screen s = WaitFor("back in the table, the cell showing " + std::string(road.typed), [&](const Screen& now) {
            return inTheGrid(now) && now.Cell(kRow, kRxColumn) && now.Cell(kRow, kRxColumn)->text.rfind(road.typed, 0) == 0;
        });
        Shot(Picture(std::string("12_") + road.name));
    }
    ASSERT_TRUE(ChooseMenu("Файл", "Выход", Picture("13_exit")));
    const Screen s = WaitFor("the question whether to save", [](const Screen& now) { return now.Find("button", "Да") != nullptr; });
    ASSERT_TRUE(Click(*s.Find("button", "Да")));
    const std::string rx = ReopenedRx(codeplug);
    EXPECT_EQ(rx.rfind("456", 0), 0u) << rx;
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
// with its (old) text selected.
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
            return !MessageOk(now) && FocusId(now) == kFrequency && ModelText(now, "Edit", kFrequency) == old &&
                   focus.find(" sel=0-" + std::to_string(old.size())) != std::string::npos;
        });
        s = Sync();
        Shot(Picture(std::string("09_") + move.name + "_back"));
        EXPECT_EQ(ModelText(s, "Static", kStatus).rfind("Запись 1 из", 0), 0u) << ModelText(s, "Static", kStatus);
        EXPECT_EQ(FocusId(s), kFrequency);
    }
}

// From the last record but one, Tab to ">" and Space twice: the last
// record with the focus on "<" (">" has nothing more to do), then "<" back
// one; as many records as before, and the name as it was.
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
    s = Press("space", "the last record, the focus on <", [&](const Screen& now) {
        return ModelText(now, "Static", kStatus) == last && FocusId(now) == kPrev;
    });
    Shot(Picture("10_last"));
    const std::string name = ModelText(s, "Edit", kName);
    s = Press("space", "< pressed: the last record but one",
              [&](const Screen& now) { return ModelText(now, "Static", kStatus) == lastButOne; });
    Shot(Picture("11_space_again"));
    EXPECT_EQ(RecordCount(s), count);
    EXPECT_EQ(FocusId(s), kPrev);
    s = Press("alt+End", "the last record again", [&](const Screen& now) { return ModelText(now, "Static", kStatus) == last; });
    EXPECT_EQ(ModelText(s, "Edit", kName), name);
}

INSTANTIATE_TEST_SUITE_P(Screens, DesktopCommit, ::testing::ValuesIn(kSmallDesktops), DesktopName);

} // namespace
