// A technician's desktop: a window manager that moves the focus as it
// likes, or none, on a small screen or a larger one. With two codeplugs
// open, a command goes to the document whose window the user works in, also
// after a message was answered; the program's own keys win over Qt's
// wherever the focus is in the main window (Ctrl+W writes to the radio, it
// does not close a window), and Ctrl+F4 still closes the active window.
#include "xdisplay_fixture.h"

namespace {

using namespace xdisplay;

class DesktopKeys : public OnDesktop {
protected:
    std::string Picture(const std::string& what) const { return DesktopPicture("keys", what); }

    // The inside of a document window, by its title.
    static const Thing* Window(const Screen& s, const std::string& title)
    {
        for (const Thing& t : s.things)
            if (t.kind == "control" && t.second == "Frame" && t.text == title) return &t;
        return nullptr;
    }
    // Whether a top-level window is the main one ("Gim - " and the active
    // codeplug's name), not a message or a dialog over it.
    static bool MainWindow(const std::string& top) { return top.rfind("Gim - ", 0) == 0; }
    // The program's message ("ОК" in Cyrillic letters), over the main window.
    static const Thing* MessageOk(const Screen& s)
    {
        const Thing* ok = s.Find("button", "ОК");
        return ok && !MainWindow(ok->top) ? ok : nullptr;
    }
    // Answers the message shown, and waits until it and its progress window are gone.
    void AnswerMessage()
    {
        const Screen s = WaitFor("the message", [](const Screen& now) { return MessageOk(now) != nullptr; });
        ASSERT_NE(MessageOk(s), nullptr);
        ASSERT_TRUE(Click(*MessageOk(s)));
        WaitFor("the message gone", [](const Screen& now) {
            if (MessageOk(now)) return false;
            for (const Thing& t : now.things)
                if (t.kind == "top" && !MainWindow(t.text)) return false;
            return true;
        });
    }
    int WriteRoadsRun() const
    {
        const std::string log = ReadFile(dir_ / "tavik.log");
        int count = 0;
        for (size_t at = log.find("write road:"); at != std::string::npos; at = log.find("write road:", at + 1)) ++count;
        return count;
    }
};

const Desktop kDesktops[] = {
    {"Bare1024", false, "1024x768x24"},
    {"Openbox1024", true, "1024x768x24"},
    {"Openbox1280", true, "1280x1024x24"},
};

// Two codeplugs: a technician's, opened from the command line, and a new
// one. In the new one's personality table a receive frequency out of range
// is refused with a message; once it is answered, the new codeplug's window
// is still the active one (the model's and the screen's), and Save As saves
// the new codeplug, not the other one. Ctrl+W in its table then starts the
// write, and the window stays.
TEST_P(DesktopKeys, AfterTheMessageTheCommandGoesToTheCodeplugOnTheScreen)
{
    const fs::path rich = RichCodeplug(), saved = dir_ / "saved.cpg";
    ASSERT_TRUE(StartProgram(rich));
    // A codeplug of a hundred personalities takes its time to open under the sanitizers.
    WaitFor("the codeplug's tree", [](const Screen& now) { return now.Find("tree-item", "Информация о радиостанции") != nullptr; }, 60s);
    ASSERT_TRUE(ChooseMenuSettled("Файл", "Создать", Picture("two_01_file_menu")));
    Screen s = WaitFor("the second codeplug",
                       [](const Screen& now) {
                           return DocumentWindows(now).size() == 2 && MainTitle(now).find("richest") == std::string::npos;
                       },
                       60s);
    const std::string mainTitle = MainTitle(s);
    const std::string name = mainTitle.substr(mainTitle.find(" - ") + 3); // the new codeplug's

    // Its personalities (Ctrl+Alt+V), shown as the table.
    ASSERT_TRUE(Key("ctrl+alt+v"));
    ASSERT_TRUE(ClickSettled("button", "Таблица"));
    s = WaitFor("the table", [](const Screen& now) { return now.Cell(0, 1) != nullptr; }, 120s);
    Shot(Picture("two_02_table"));

    // "Частота приема" of the first personality: F2, 999, Enter.
    ASSERT_TRUE(Click(*s.Cell(0, 1)));
    s = WaitFor("the table focused", [](const Screen& now) { return FocusLine(now).find("Grid id=") != std::string::npos; });
    const std::string table = WindowWithTheFocus(s);
    ASSERT_EQ(table.rfind(name + " - ", 0), 0u) << s.windows;
    ASSERT_TRUE(Key("F2"));
    ASSERT_TRUE(Key("ctrl+a"));
    ASSERT_TRUE(XDo({"type", "--delay", "40", "999"}));
    ASSERT_TRUE(Key("Return"));
    s = WaitFor("the out-of-range message", [](const Screen& now) { return MessageOk(now) != nullptr; });
    Shot(Picture("two_03_message"));
    AnswerMessage();
    if (HasFatalFailure()) return;
    // The keyboard back in the main window, and all the answer did done.
    WaitForKeyboardOn("Gim", false);
    // The refused value waits in the cell to be corrected; Escape drops it.
    WaitFor("the refused value in the cell", [](const Screen& now) {
        return ModelLine(now, "Grid", 1000).find(" editing=0,1 \"999\"") != std::string::npos;
    });
    ASSERT_TRUE(Key("Escape"));
    WaitFor("the cell's editor closed",
            [](const Screen& now) { return ModelLine(now, "Grid", 1000).find(" editing=") == std::string::npos; });
    s = Sync();
    Shot(Picture("two_04_answered"));
    EXPECT_EQ(MainTitle(s), mainTitle) << s.windows;
    EXPECT_EQ(WindowWithTheFocus(s), table) << s.windows;
    EXPECT_EQ(DocumentWindows(s).front(), table) << s.windows;

    // Файл > Сохранить как...: the new codeplug is saved, under the new name.
    ASSERT_TRUE(ChooseMenuSettled("Файл", "Сохранить как...", Picture("two_05_file_menu")));
    ASSERT_TRUE(SaveAsTyped(saved, Picture("two_06_save_as")));
    s = WaitFor("the saved codeplug's title",
                [&](const Screen& now) { return now.windows.find("saved.cpg - " + table.substr(name.size() + 3)) != std::string::npos; });
    Shot(Picture("two_07_saved"));
    ASSERT_TRUE(fs::exists(saved));
    // The technician's codeplug keeps its name, and it is not what was saved.
    EXPECT_NE(s.windows.find("richest.cpg - Дерево"), std::string::npos) << s.windows;
    EXPECT_EQ(ReadFile(saved).find("Conv Pers 102"), std::string::npos);
    EXPECT_NE(ReadFile(rich).find("Conv Pers 102"), std::string::npos);

    // Ctrl+W in the table: the write starts (it asks for the radio's port),
    // and the window stays.
    s = WaitFor("the table", [](const Screen& now) { return now.Cell(0, 0) != nullptr; });
    ASSERT_NE(s.Cell(0, 0), nullptr);
    ASSERT_TRUE(Click(*s.Cell(0, 0)));
    const size_t windows = DocumentWindows(s).size();
    const int writes = WriteRoadsRun();
    ASSERT_TRUE(Key("ctrl+w"));
    WaitFor("the write's message", [](const Screen& now) { return MessageOk(now) != nullptr; });
    Shot(Picture("two_08_write"));
    AnswerMessage();
    s = WaitFor("the write done", [&](const Screen&) { return WriteRoadsRun() > writes; });
    EXPECT_EQ(DocumentWindows(s).size(), windows) << s.windows;
}

// Ctrl+W with the focus on a window's frame, a tree item, an edit of a
// record page and a zone's channel grid: each time the write starts (it
// asks for the radio's port) and no window closes. Then Ctrl+F4 closes the
// active window, and only that one.
TEST_P(DesktopKeys, CtrlWWritesWhereverTheFocusIsAndCtrlF4Closes)
{
    ASSERT_TRUE(StartProgram(RichCodeplug()));
    // A codeplug of a hundred personalities takes its time to open under the sanitizers.
    WaitFor("the codeplug's tree", [](const Screen& now) { return now.Find("tree-item", "Информация о радиостанции") != nullptr; }, 60s);
    const std::string tree = "richest.cpg - Дерево";

    struct Place {
        const char* name;
        std::function<void()> focus; // puts the focus there
    };
    const Place places[] = {
        {"tree", [&] { ASSERT_TRUE(ClickSettled("tree-item", "Конфигурация радиостанции")); }},
        {"frame",
         [&] {
             // The tree window's title bar, just above its inside.
             const Screen s = WaitFor("the tree window", [&](const Screen& now) { return Window(now, tree) != nullptr; });
             const Thing* window = Window(s, tree);
             ASSERT_NE(window, nullptr);
             ASSERT_TRUE(XDo({"mousemove", "--sync", std::to_string(window->x + window->w / 3), std::to_string(window->y - 8)}));
             ASSERT_TRUE(XDo({"click", "1"}));
         }},
        {"edit",
         [&] {
             constexpr int kAlias = 4001;
             ASSERT_TRUE(Key("ctrl+alt+v"));
             WaitFor("the alias edit", [](const Screen& now) { return now.Control(kAlias) != nullptr; }, 60s);
             const Screen s = Sync();
             ASSERT_NE(s.Control(kAlias), nullptr);
             ASSERT_TRUE(Click(*s.Control(kAlias)));
             WaitFor("the alias focused", [](const Screen& now) { return FocusLine(now).find("id=4001") != std::string::npos; });
         }},
        {"grid",
         [&] {
             ASSERT_TRUE(Key("ctrl+alt+a"));
             WaitFor("the zone window", [](const Screen& now) { return now.Find("tab", "Каналы") != nullptr; }, 60s);
             ASSERT_TRUE(ClickSettled("tab", "Каналы"));
             const Screen s = WaitFor("the zone's channels", [](const Screen& now) { return now.Cell(0, 0) != nullptr; });
             ASSERT_TRUE(Click(*s.Cell(0, 0)));
             WaitFor("the grid focused", [](const Screen& now) { return FocusLine(now).find("Grid id=") != std::string::npos; });
         }},
    };
    int step = 1;
    for (const Place& place : places) {
        SCOPED_TRACE(place.name);
        place.focus();
        if (HasFatalFailure()) return;
        Screen s = Sync();
        const std::vector<std::string> before = DocumentWindows(s);
        const int writes = WriteRoadsRun();
        ASSERT_TRUE(Key("ctrl+w"));
        WaitFor("the write's message", [](const Screen& now) { return MessageOk(now) != nullptr; });
        Shot(Picture(std::string("ctrlw_0") + std::to_string(step++) + "_" + place.name));
        AnswerMessage();
        if (HasFatalFailure()) return;
        s = WaitFor("the write done", [&](const Screen&) { return WriteRoadsRun() > writes; });
        EXPECT_EQ(DocumentWindows(s), before) << s.windows;
    }

    // Ctrl+F4 closes the active window (the zone's, listed first), the others stay.
    Screen s = Now();
    std::vector<std::string> left = DocumentWindows(s);
    ASSERT_EQ(left.size(), 3u) << s.windows;
    left.erase(left.begin());
    std::sort(left.begin(), left.end());
    ASSERT_TRUE(Key("ctrl+F4"));
    s = WaitFor("the active window closed", [&](const Screen& now) {
        std::vector<std::string> open = DocumentWindows(now);
        std::sort(open.begin(), open.end());
        return open == left;
    });
    Shot(Picture("ctrlw_05_closed"));
}

INSTANTIATE_TEST_SUITE_P(Screens, DesktopKeys, ::testing::ValuesIn(kDesktops), DesktopName);

} // namespace
