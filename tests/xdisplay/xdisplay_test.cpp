// The program as a technician uses it, on a real X display (the fixture,
// xdisplay_fixture.h, says how): a day's work with mouse and keyboard.
#include "xdisplay_fixture.h"

namespace {

using namespace xdisplay;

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
    // All the last codeplug's opening did done: no second bar came.
    Screen s = Sync();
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
        // The moves taken, and one more small one over the target: the last
        // position is where it goes.
        Sync();
        XDo({"mousemove", std::to_string(x1 + 2), std::to_string(y1)});
        if (whileOver) whileOver();
        return XDo({"mouseup", "1"});
    }

    void DragOntoZoneSavedAndOpenedAgain(bool windowManager)
    {
        if (windowManager) {
            StartWindowManager();
            if (IsSkipped() || HasFatalFailure()) return;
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
        // The dropped channel's "Группа" ("По умолчанию", in the model and
        // on the screen), its row brought into sight with the wheel.
        const auto groupOfTheDroppedChannel = [&](const std::string& when) {
            static const std::regex channel(
                R"(\n\s*(\d+)\| Conv Pers 102[^\n]*\| Конвенциональн-102(?:\(ro\))? \| ([^|\n]*?)(?:\(ro\))? \|)");
            Screen now = Now();
            std::smatch m;
            ASSERT_TRUE(std::regex_search(now.windows, m, channel)) << when << ":\n" << now.windows;
            EXPECT_EQ(m[2].str(), "По умолчанию") << when;
            const int row = std::stoi(m[1]) - 1;
            const Thing* first = now.Cell(0, 1);
            ASSERT_NE(first, nullptr) << now.windows;
            ASSERT_TRUE(XDo({"mousemove", "--sync", std::to_string(first->x + first->w / 2),
                             std::to_string(first->y + first->h / 2)}));
            // The wheel turned a notch at a time until the row is in sight:
            // each notch, sent once, brings rows further down into sight
            // (a notch the program lets go fails the wait), and as many as
            // the one before it.
            const auto firstRowShown = [](const Screen& shown) {
                int top = -1;
                for (const Thing& t : shown.things)
                    if (t.kind == "cell" && t.second == "1" && (top < 0 || t.id < top)) top = t.id;
                return top;
            };
            int top = firstRowShown(now), step = 0, notches = 0;
            while (!now.Cell(row, 2)) {
                ASSERT_LT(notches, row) << when << ": more notches than rows above row " << row;
                ASSERT_TRUE(XDo({"click", "5"}));
                ++notches;
                now = WaitFor("the grid turned by notch " + std::to_string(notches),
                              [&](const Screen& shown) { return firstRowShown(shown) > top; });
                const int moved = firstRowShown(now) - top;
                ASSERT_GT(moved, 0) << when << ": notch " << notches << " did not turn the grid";
                if (step == 0) step = moved;
                if (!now.Cell(row, 2)) {
                    EXPECT_EQ(moved, step) << when << ": notch " << notches;
                }
                top += moved;
            }
            const Thing* group = now.Cell(row, 2);
            ASSERT_NE(group, nullptr) << when << ": row " << row << " never came into sight";
            EXPECT_EQ(group->text, "По умолчанию") << when;
        };
        // The zone's window by its item, clicked, and Enter (a double click
        // made by a tool held up on a busy machine comes as two clicks).
        ASSERT_TRUE(ClickThing("tree-item", "Per Asgnmt 1"));
        WaitFor("the zone's item selected", [](const Screen& now) { return SelectedTreeItem(now) == "Per Asgnmt 1"; });
        ASSERT_TRUE(Key("Return"));
        ASSERT_TRUE(ClickSettled("tab", "Каналы"));
        s = WaitFor("the personality among the zone's channels", lastChannelIsThePersonality);
        groupOfTheDroppedChannel("after the drop");
        if (HasFatalFailure()) return;
        Shot(prefix + "05_zone_channels");

        // Saved under a new name, the program ended and started again on it.
        ASSERT_TRUE(ChooseMenuSettled("Файл", "Сохранить как...", prefix + "06_file_menu"));
        ASSERT_TRUE(SaveAsTyped(saved, prefix + "07_save_as"));
        WaitFor("the file saved", [&](const Screen&) { return fs::exists(saved); });
        s = WaitFor("the title with the new name",
                    [](const Screen& now) { return now.windows.find("dragged.cpg") != std::string::npos; });
        ASSERT_TRUE(ChooseMenuSettled("Файл", "Выход", prefix + "08_exit"));
        std::optional<int> status = tavik_.Wait(30s);
        ASSERT_TRUE(status.has_value()) << "the program did not end:\n" << ReadFile(dir_ / "tavik.log");
        EXPECT_EQ(*status, 0) << ReadFile(dir_ / "tavik.log");

        ASSERT_TRUE(StartProgram(saved));
        WaitForThing("tree-item", "Информация о радиостанции");
        ASSERT_TRUE(ChooseMenuSettled("Функция", "Назначение персональности", prefix + "09_reopened"));
        ASSERT_TRUE(ClickSettled("tab", "Каналы"));
        s = WaitFor("the personality among the zone's channels after the reopen", lastChannelIsThePersonality);
        groupOfTheDroppedChannel("after the reopen");
        if (HasFatalFailure()) return;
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
