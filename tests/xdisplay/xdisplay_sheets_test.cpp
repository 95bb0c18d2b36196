// Sheets, dialogs, menus and document windows by keys alone on a real
// display (the fixture, xdisplay_fixture.h, says how), with and without a
// window manager, on a technician's 1024x768 screen; no click gives the
// focus first. The menu bar by F10 and by Alt pressed and let go alone;
// Options with its pages by Ctrl+PgDn and by the arrows on its tabs, Tab
// through the page to OK; the radio configuration's pages by Ctrl+Tab;
// Ctrl+Tab between two document windows; the zone wizard by its mnemonics
// and Up and Down on its counts; Escape in the summary's text.
#include "xdisplay_fixture.h"

namespace {

using namespace xdisplay;

constexpr int kWizardJxZones = 1011;
constexpr int kWizardCnvZones = 1001;
constexpr int kWizardZone1 = 1002; // the first zone's channels on the wizard's second page
constexpr int kSummaryText = 2413;

class DesktopSheets : public OnDesktop {
protected:
    std::string Picture(const std::string& what) const { return DesktopPicture("sheets", what); }

    // The text of a control in the model's dump (its first quoted text).
    static std::string ModelText(const Screen& s, const std::string& kind, int id)
    {
        const std::string head = kind + " id=" + std::to_string(id) + " \"";
        std::stringstream lines(s.windows);
        for (std::string l; std::getline(lines, l);) {
            const size_t at = l.find(head);
            if (at == std::string::npos) continue;
            const size_t start = at + head.size();
            return l.substr(start, l.find('"', start) - start);
        }
        return {};
    }
};

// Options by keys alone: F10 and the arrows to Вид > Опции...; the sheet
// opens with the focus on its tabs, where Right and Left change the page;
// Ctrl+PgDn shows "Порт" with the focus on the port, which is typed in; Tab
// goes on to OK and Enter there keeps the port.
TEST_P(DesktopSheets, OptionsByKeysAlone)
{
    ASSERT_TRUE(StartProgram());
    WaitForThing("menu-title", "Вид");
    WaitForKeyboardOn("Gim", false);
    ChooseByKeys("F10", "Вид", "Опции...", Picture("options_01_menu"));
    if (HasFatalFailure()) return;
    Screen s = WaitFor("the options with the focus on their tabs", [](const Screen& now) {
        return now.Find("top", "Опции") && TabsOf(now).focused;
    });
    SheetTabs tabs = TabsOf(s);
    ASSERT_EQ(tabs.current, 0);
    const auto port = std::find(tabs.titles.begin(), tabs.titles.end(), "Порт");
    ASSERT_NE(port, tabs.titles.end()) << s.windows;
    const int portPage = static_cast<int>(port - tabs.titles.begin());
    ASSERT_GT(portPage, 0);
    FramedShot(Picture("options_02_opened"));

    // The arrows on the tabs.
    s = Press("Right", "the second page", [](const Screen& now) { return TabsOf(now).current == 1 && TabsOf(now).focused; });
    FramedShot(Picture("options_03_right"));
    Press("Left", "the first page", [](const Screen& now) { return TabsOf(now).current == 0 && TabsOf(now).focused; });

    // Ctrl+PgDn, page by page, to "Порт".
    for (int page = 1; page <= portPage; ++page)
        s = Press("ctrl+Next", "page " + std::to_string(page),
                  [page](const Screen& now) { return TabsOf(now).current == page; });
    s = WaitFor("the port focused", [](const Screen& now) { return FocusId(now) == kPortField; });
    FramedShot(Picture("options_04_port"));
    ASSERT_TRUE(Key("ctrl+a"));
    ASSERT_TRUE(XDo({"type", "--delay", "30", "/dev/ttyS9"}));
    s = Press("Tab", "OK focused", [](const Screen& now) { return FocusLine(now).find("PushButton id=1 ") != std::string::npos; });
    FramedShot(Picture("options_05_ok"));
    Press("Return", "the options closed", [](const Screen& now) { return now.Find("top", "Опции") == nullptr; });

    // The port is kept in the program's settings.
    bool kept = false;
    for (const auto& entry : fs::recursive_directory_iterator(dir_ / "config"))
        if (entry.is_regular_file() && ReadFile(entry.path()).find("/dev/ttyS9") != std::string::npos) kept = true;
    EXPECT_TRUE(kept) << ReadFile(dir_ / "tavik.log");
}

// The radio configuration, opened by its key, goes through every page by
// Ctrl+Tab and back by Ctrl+Shift+Tab, the focus in the page shown (on the
// tabs when it has nothing to enter) and the window the same. (The window
// puts the focus on its first field when it opens.)
TEST_P(DesktopSheets, EveryPageOfTheRadioConfigurationByCtrlTab)
{
    ASSERT_TRUE(StartProgram(RichCodeplug()));
    WaitFor("the codeplug's tree", [](const Screen& now) { return now.Find("tree-item", "Информация о радиостанции") != nullptr; },
            60s);
    WaitForKeyboardOn("Gim", false);
    ASSERT_TRUE(Key("ctrl+alt+r"));
    Screen s = WaitFor("the radio configuration with the focus in it", [](const Screen& now) {
        return now.Find("tab", "Базов.") != nullptr && !TabsOf(now).titles.empty() && FocusId(now) != 0 &&
               FocusId(now) != 59648;
    });
    const std::string window = MainTitle(s);
    const SheetTabs tabs = TabsOf(s);
    ASSERT_EQ(tabs.titles, kRadioConfigurationPages) << s.windows;
    ASSERT_EQ(tabs.current, 0);
    FramedShot(Picture("radcfg_01_opened"));
    const int count = static_cast<int>(tabs.titles.size());
    for (int step = 1; step <= count; ++step) {
        const int page = step % count;
        s = Press("ctrl+Tab", "the page \"" + tabs.titles[static_cast<size_t>(page)] + "\"",
                  [page](const Screen& now) {
                      // The keyboard on the page shown, or on the tabs when
                      // the page has nothing to enter (Мониторинг).
                      return TabsOf(now).current == page && FocusId(now) != 0 && FocusId(now) != 59648;
                  });
        EXPECT_EQ(MainTitle(s), window);
        if (step == count / 2) FramedShot(Picture("radcfg_02_halfway"));
    }
    s = Press("ctrl+shift+Tab", "the last page", [count](const Screen& now) { return TabsOf(now).current == count - 1; });
    EXPECT_EQ(MainTitle(s), window);
    FramedShot(Picture("radcfg_03_last"));
}

// Ctrl+Tab goes from one document window to the other and back, as
// Ctrl+F6 does: two codeplugs' trees.
TEST_P(DesktopSheets, CtrlTabBetweenTwoDocumentWindows)
{
    ASSERT_TRUE(StartProgram(RichCodeplug()));
    WaitFor("the codeplug's tree", [](const Screen& now) { return now.Find("tree-item", "Информация о радиостанции") != nullptr; },
            60s);
    WaitForKeyboardOn("Gim", false);
    ASSERT_TRUE(Key("ctrl+n"));
    Screen s = WaitFor("the second codeplug", [](const Screen& now) { return DocumentWindows(now).size() == 2; }, 60s);
    const std::vector<std::string> opened = DocumentWindows(s);
    FramedShot(Picture("windows_01_two"));
    const std::string first = opened[0], second = opened[1];
    const struct {
        const char* keys;
        std::string active;
    } steps[] = {{"ctrl+Tab", second}, {"ctrl+Tab", first}, {"ctrl+shift+Tab", second}, {"ctrl+F6", first}};
    int n = 2;
    for (const auto& step : steps) {
        s = Press(step.keys, "\"" + step.active + "\" active", [&](const Screen& now) {
            const std::vector<std::string> windows = DocumentWindows(now);
            return windows.size() == 2 && windows.front() == step.active &&
                   MainTitle(now).find(step.active.substr(0, step.active.find(" - "))) != std::string::npos;
        });
        FramedShot(Picture("windows_0" + std::to_string(n++) + "_" + std::string(step.keys)));
    }
}

// The zone wizard by keys alone: Alt and the arrows to Функция > Мастер;
// it opens with the focus on its first count, which Up and Down step; Alt+Д
// goes on with the focus on the first zone's channels, Alt+Н back; Escape
// leaves it.
TEST_P(DesktopSheets, TheWizardByItsMnemonicsAndArrows)
{
    LoadRussianLayout();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(StartProgram(RichCodeplug()));
    WaitFor("the codeplug's tree", [](const Screen& now) { return now.Find("tree-item", "Информация о радиостанции") != nullptr; },
            60s);
    WaitForKeyboardOn("Gim", false);
    ChooseByKeys("alt", "Функция", "Мастер назначения персональностей", Picture("wizard_01_menu"));
    if (HasFatalFailure()) return;
    Screen s = WaitFor("the wizard with the focus on a count", [](const Screen& now) {
        return now.Find("top", "Мастер") && (FocusId(now) == kWizardJxZones || FocusId(now) == kWizardCnvZones);
    });
    const int field = FocusId(s);
    const std::string start = ModelText(s, "Edit", field);
    ASSERT_EQ(start, "1");
    FramedShot(Picture("wizard_02_opened"));
    s = Press("Up", "the count up", [&](const Screen& now) { return ModelText(now, "Edit", field) == "2"; });
    FramedShot(Picture("wizard_03_up"));
    Press("Down", "the count down", [&](const Screen& now) { return ModelText(now, "Edit", field) == "1"; });
    if (field == kWizardJxZones)
        Press("Tab", "the conventional zones", [](const Screen& now) { return FocusId(now) == kWizardCnvZones; });

    // Alt+Д: fewer JX zones than the codeplug has JX personalities are
    // asked about first; Enter goes on.
    const auto second = [](const Screen& now) { return FocusId(now) == kWizardZone1 && now.Find("button", "Готово"); };
    s = Press("alt+Cyrillic_de", "the question or the second page",
              [&](const Screen& now) { return second(now) || now.Find("top", "Telvyn"); });
    if (s.Find("top", "Telvyn")) {
        FramedShot(Picture("wizard_04_question"));
        s = Press("Return", "the second page", second);
    }
    FramedShot(Picture("wizard_05_second_page"));
    Press("Up", "the channels up", [](const Screen& now) { return ModelText(now, "Edit", kWizardZone1) == "2"; });
    s = Press("alt+Cyrillic_en", "the first page", [&](const Screen& now) { return FocusId(now) == field; });
    EXPECT_EQ(ModelText(s, "Edit", field), "1");
    FramedShot(Picture("wizard_06_back"));
    Press("Escape", "the wizard closed", [](const Screen& now) { return now.Find("top", "Мастер") == nullptr; });
}

// The summary opens with the focus in its text; Escape there closes it.
TEST_P(DesktopSheets, EscapeInTheSummarysText)
{
    ASSERT_TRUE(StartProgram(RichCodeplug()));
    WaitFor("the codeplug's tree", [](const Screen& now) { return now.Find("tree-item", "Информация о радиостанции") != nullptr; },
            60s);
    WaitForKeyboardOn("Gim", false);
    ASSERT_TRUE(Key("ctrl+shift+p"));
    WaitFor("the summary with the focus in its text",
            [](const Screen& now) { return now.Find("top", "Печать сводки") && FocusId(now) == kSummaryText; }, 60s);
    FramedShot(Picture("summary_01_opened"));
    Press("Escape", "the summary closed", [](const Screen& now) { return now.Find("top", "Печать сводки") == nullptr; });
    FramedShot(Picture("summary_02_closed"));
}

INSTANTIATE_TEST_SUITE_P(Screens, DesktopSheets, ::testing::ValuesIn(kSmallDesktops), DesktopName);

} // namespace
