// Context help on a real display (the fixture, xdisplay_fixture.h, says
// how): Shift+F1, then a click on a control, shows that control's own topic
// in the help window, its title and its number, and only then does help
// mode end; the click does nothing else (a combo box's list stays closed).
// The help keys by keyboard alone: F1 shows the topic of where the focus
// is, help mode gives a toolbar button's or a menu item's command topic.
// And the tip a dialog control shows where the pointer rests on it. With
// and without a window manager, on a technician's 1024x768 screen.
#include "xdisplay_fixture.h"

namespace {

using namespace xdisplay;

// A control of the radio configuration's first page ("Базов.", dialog
// 4507), and the topic the help window shows for it: the control's label
// and its number (the page's dialog and the control in one).
struct HelpCase {
    int control;
    const char* kind; // as the window dump names it
    const char* title;
    const char* number;
    const char* picture;
};
const HelpCase kHelpCases[] = {
    {4044, "ComboBox", "Конфигурация клавиатуры/микрофона", "(0x919B0FCC)", "keypad_combo"},
    // The edit right below the combo box, inside what the combo's list
    // covers while it is dropped.
    {4043, "Edit", "Длительность длит. нажатия (мс)", "(0x919B0FCB)", "long_press_edit"},
};

class DesktopHelp : public RealDisplay {
protected:
    // The texts the help window shows, top to bottom.
    static std::vector<std::string> HelpTexts(const Screen& s)
    {
        std::vector<std::string> texts;
        for (const Thing& t : s.things)
            if (t.kind == "label" && t.top == "Справка") texts.push_back(t.text);
        return texts;
    }
    // Whether the program waits in help mode (the dump says so).
    static bool InHelpMode(const Screen& s) { return s.windows.find("\nhelp-mode\n") != std::string::npos; }
    static const Thing* CloseButtonOfHelp(const Screen& s)
    {
        for (const Thing& t : s.things)
            if (t.kind == "button" && t.top == "Справка" && t.text == "Закрыть") return &t;
        return nullptr;
    }

    void EachControlShowsItsOwnTopic(bool windowManager)
    {
        if (windowManager) {
            StartWindowManager();
            if (IsSkipped() || HasFatalFailure()) return;
        }
        const std::string prefix = windowManager ? "help_wm_" : "help_";
        ASSERT_TRUE(StartProgram(RichCodeplug()));
        WaitForThing("menu-title", "Функция");
        ASSERT_TRUE(ChooseMenuSettled("Функция", "Конфигурация радиостанции", prefix + "01_function_menu"));
        Screen s = WaitFor("the radio configuration's first page", [](const Screen& now) {
            for (const HelpCase& c : kHelpCases) {
                const Thing* t = now.Control(c.control);
                if (!t || !t->enabled || t->w <= 0 || t->h <= 0) return false;
            }
            return true;
        }, 60s);
        // Laid out, in the main window where the window manager put it.
        WaitForSettled("Gim");
        s = Sync();
        Shot(prefix + "02_radio_configuration");
        const std::string editText = ModelLine(s, "Edit", 4043);
        ASSERT_FALSE(editText.empty()) << s.windows;

        int step = 3;
        for (const HelpCase& c : kHelpCases) {
            SCOPED_TRACE(c.picture);
            const Thing control = *s.Control(c.control);
            Press("shift+F1", "help mode", InHelpMode);
            const int inputs = InputsHandled(Sync());
            ASSERT_TRUE(Click(control));
            s = WaitFor(std::string("the topic of ") + c.picture, [&](const Screen& now) {
                const std::vector<std::string> texts = HelpTexts(now);
                return !texts.empty() && texts[0] == c.title;
            });
            const std::vector<std::string> texts = HelpTexts(s);
            ASSERT_GE(texts.size(), 2u) << s.windows;
            EXPECT_EQ(texts[0], c.title);
            EXPECT_NE(texts[1].find("Номер раздела:"), std::string::npos) << texts[1];
            EXPECT_NE(texts[1].find(c.number), std::string::npos) << texts[1];
            // The click's press and release taken and all they did done: a
            // list would have dropped, had the click gone on to the control.
            WaitFor("the click taken", [&](const Screen& now) { return InputsHandled(now) >= inputs + 2; });
            s = Sync();
            EXPECT_FALSE(Dropped(s, 4044)) << s.windows;
            for (const Thing& t : s.things) EXPECT_FALSE(t.kind == "top" && t.text.empty()) << "a pop-up list is open";
            EXPECT_EQ(ModelLine(s, "Edit", 4043), editText);
            char number[4];
            std::snprintf(number, sizeof number, "%02d", step++);
            FramedShot(prefix + number + "_" + c.picture + "_topic");

            // The help window closed with its button; the program is as before.
            const Thing* close = CloseButtonOfHelp(s);
            ASSERT_NE(close, nullptr) << s.windows;
            ASSERT_TRUE(Click(*close));
            s = WaitFor("the help window closed", [](const Screen& now) { return now.Find("top", "Справка") == nullptr; });
            s = WaitFor("the page again", [&](const Screen& now) { return now.Control(c.control) != nullptr; });
        }

        // Help mode is over: a click on the combo box now drops its list.
        ASSERT_TRUE(Click(*s.Control(4044)));
        s = WaitFor("the combo box's list dropped", [](const Screen& now) { return Dropped(now, 4044); });
        Shot(prefix + "05_list_dropped_after_help");
        ASSERT_TRUE(Key("Escape"));
        WaitFor("the list closed", [](const Screen& now) { return !Dropped(now, 4044); });
    }

    // The help window showing the topic numbered `number` ("(0x2119B)").
    Screen WaitForTopic(const std::string& what, const std::string& number)
    {
        return WaitFor(what, [&](const Screen& now) {
            const std::vector<std::string> texts = HelpTexts(now);
            return texts.size() >= 2 && texts[1].find(number) != std::string::npos;
        });
    }
    // Escape closes the help window; the window it was asked from has the
    // keyboard again.
    // Escape closes the help window, and the window it was asked from (its
    // title starts with `back`) has the keyboard again.
    void CloseHelpByKey(const std::string& back = "Gim")
    {
        ASSERT_TRUE(Key("Escape"));
        WaitFor("the help window closed", [](const Screen& now) { return now.Find("top", "Справка") == nullptr; });
        WaitForXFocus(back);
    }
    std::string Step(const std::string& prefix, int& step, const std::string& what)
    {
        char number[4];
        std::snprintf(number, sizeof number, "%02d", step++);
        return prefix + number + "_" + what;
    }

    // The help keys by keyboard alone (no click gives the focus): F1 in the
    // tree, in a page, in the wizard and in the options sheet shows the
    // topic of where the focus is; Shift+F1 then a toolbar button shows the
    // button's command, Shift+F1 then a menu opened and an item chosen by
    // keys the item's command, without running it; Escape leaves help mode.
    void TheHelpKeysShowTheTopicOfWhereTheFocusIs(bool windowManager)
    {
        if (windowManager) {
            StartWindowManager();
            if (IsSkipped() || HasFatalFailure()) return;
        }
        const std::string prefix = windowManager ? "helpkeys_wm_" : "helpkeys_";
        int step = 1;
        ASSERT_TRUE(StartProgram(RichCodeplug()));
        Screen s = WaitFor("the keyboard in the codeplug's tree", [](const Screen& now) {
            return now.Find("tree-item", "Информация о радиостанции") != nullptr &&
                   FocusLine(now).find("Tree id=100") != std::string::npos && ActiveWindow(now).rfind("Gim", 0) == 0;
        }, 60s);

        // The tree: its topic.
        ASSERT_TRUE(Key("F1"));
        s = WaitForTopic("the tree's topic", "(0x209D4)");
        FramedShot(Step(prefix, step, "tree_topic"));
        CloseHelpByKey();

        // The radio configuration by its key; F1 shows its first page's
        // topic, "Базов.". (The window leaves the focus on its view for
        // now: the view asks the page it shows.)
        ASSERT_TRUE(Key("ctrl+alt+r"));
        WaitFor("the radio configuration's first page with the keyboard", [](const Screen& now) {
            const Thing* t = now.Control(4044);
            return t && t->w > 0 && t->h > 0 && WindowWithTheFocus(now).rfind("richest.cpg - Конф", 0) == 0;
        }, 60s);
        ASSERT_TRUE(Key("F1"));
        s = WaitForTopic("the first page's topic", "(0x2119B)");
        ASSERT_FALSE(HelpTexts(s).empty());
        EXPECT_EQ(HelpTexts(s)[0], "Базов.");
        FramedShot(Step(prefix, step, "page_topic"));
        CloseHelpByKey();

        // Shift+F1, then the toolbar's "Открыть": its command's topic, and no
        // file dialog.
        ASSERT_TRUE(Key("shift+F1"));
        s = WaitFor("help mode", InHelpMode);
        const Thing* open = s.Find("button", "Открыть");
        ASSERT_NE(open, nullptr) << s.windows;
        int inputs = InputsHandled(Sync());
        ASSERT_TRUE(Click(*open));
        s = WaitForTopic("the Open button's topic", "(0x1E101)");
        ASSERT_FALSE(HelpTexts(s).empty());
        EXPECT_EQ(HelpTexts(s)[0], "Открыть");
        EXPECT_FALSE(InHelpMode(s));
        FramedShot(Step(prefix, step, "toolbar_button_topic"));
        // The click taken and all it did done: no file dialog.
        WaitFor("the click taken", [&](const Screen& now) { return InputsHandled(now) >= inputs + 2; });
        EXPECT_EQ(Sync().Find("top", "Открыть"), nullptr) << "the button opened its dialog";
        CloseHelpByKey();

        // Shift+F1, then the File menu (its title clicked: a Cyrillic
        // mnemonic typed through the X test extension may reach the program
        // after the key map that held it is gone) and its first item, New,
        // by Down and Enter: the command's topic; no codeplug is made.
        const std::size_t windows = DocumentWindows(Now()).size();
        ASSERT_TRUE(Key("shift+F1"));
        WaitFor("help mode", InHelpMode);
        ASSERT_TRUE(ClickSettled("menu-title", "Файл"));
        WaitForThing("menu-item", "Создать");
        ASSERT_TRUE(InHelpMode(Now()));
        ASSERT_TRUE(Key("Down"));
        Shot(Step(prefix, step, "file_menu_in_help_mode"));
        inputs = InputsHandled(Sync());
        ASSERT_TRUE(Key("Return"));
        s = WaitForTopic("New's topic", "(0x1E100)");
        ASSERT_FALSE(HelpTexts(s).empty());
        EXPECT_EQ(HelpTexts(s)[0], "Создать");
        EXPECT_FALSE(InHelpMode(s));
        FramedShot(Step(prefix, step, "menu_item_topic"));
        // Enter taken and all it did done: no codeplug made.
        WaitFor("Enter taken", [&](const Screen& now) { return InputsHandled(now) >= inputs + 2; });
        EXPECT_EQ(DocumentWindows(Sync()).size(), windows);
        CloseHelpByKey();

        // Shift+F1, Escape: help mode is over, and Ctrl+N makes a codeplug.
        ASSERT_TRUE(Key("shift+F1"));
        WaitFor("help mode", InHelpMode);
        ASSERT_TRUE(Key("Escape"));
        WaitFor("help mode over", [](const Screen& now) { return !InHelpMode(now); });
        ASSERT_TRUE(Key("ctrl+n"));
        s = WaitFor("a new codeplug", [&](const Screen& now) { return DocumentWindows(now).size() > windows; }, 60s);
        EXPECT_EQ(s.Find("top", "Справка"), nullptr);
        Shot(Step(prefix, step, "new_codeplug_after_escape"));

        // The wizard by its key (Ctrl+Alt+W): F1 in it shows its own topic,
        // and it stays open.
        const auto wizardShown = [](const Screen& now) {
            return std::any_of(now.things.begin(), now.things.end(),
                               [](const Thing& t) { return t.kind == "top" && t.text == "Мастер"; });
        };
        ASSERT_TRUE(Key("ctrl+alt+w"));
        WaitFor("the wizard", wizardShown);
        WaitForKeyboardOn("Мастер");
        ASSERT_TRUE(Key("F1"));
        s = WaitForTopic("the wizard's topic", "(0x211BA)");
        EXPECT_TRUE(wizardShown(s));
        FramedShot(Step(prefix, step, "wizard_topic"));
        CloseHelpByKey("Мастер");
        ASSERT_TRUE(Key("Escape"));
        WaitFor("the wizard closed", [&](const Screen& now) { return !wizardShown(now); });
        WaitForXFocus("Gim");

        // The wizard gone, the keyboard is back in the main window: the
        // options sheet by F10 and the arrows; F1 on its page shows the
        // page's topic, and the sheet stays open.
        ChooseByKeys("F10", "Вид", "Опции...", Step(prefix, step, "view_menu"));
        if (HasFatalFailure()) return;
        WaitForThing("top", "Опции");
        WaitForKeyboardOn("Опции");
        ASSERT_TRUE(Key("F1"));
        s = WaitForTopic("the options page's topic", "(0x209E1)");
        EXPECT_NE(s.Find("top", "Опции"), nullptr);
        FramedShot(Step(prefix, step, "options_topic"));
        CloseHelpByKey("Опции");
        ASSERT_TRUE(Key("Escape"));
        WaitFor("the options closed", [](const Screen& now) { return now.Find("top", "Опции") == nullptr; });
    }

    // An option-board programmer registered for the machine, so that the
    // external-application bar is there; the pointer rests on the bar's
    // check box "Использовать последнее имя файла": its tip shows.
    void TheLastFileBoxShowsItsTip(bool windowManager)
    {
        if (windowManager) {
            StartWindowManager();
            if (IsSkipped() || HasFatalFailure()) return;
        }
        const std::string prefix = windowManager ? "tip_wm_" : "tip_";
        fs::create_directories(dir_ / "config" / "tavik");
        std::ofstream(dir_ / "config" / "tavik" / "hklm.ini")
            << "; Tavik registry store, format 1\n\n"
            << "[SOFTWARE\\Orvanta\\Telvyn\\ExternalApps\\Programmer]\n"
            << "\"ExternalAppName\"=\"true\"\n"
            << "\"ExternalAppPath\"=\"" << FindProgram("true") << "\"\n";
        ASSERT_TRUE(StartProgram());
        constexpr int kLastFileBox = 9897;
        Screen s = WaitFor("the external-application bar's check box", [](const Screen& now) {
            const Thing* box = now.Control(kLastFileBox);
            return box && box->w > 0 && box->h > 0;
        });
        s = Sync();
        const Thing box = *s.Control(kLastFileBox);
        EXPECT_EQ(box.text, "Использовать последнее имя файла");
        const std::string tip = "Если этот флажок снят, измените файл для внешнего приложения";
        EXPECT_EQ(s.Find("label", tip), nullptr);
        ASSERT_TRUE(XDo({"mousemove", "--sync", std::to_string(box.x + box.w / 2), std::to_string(box.y + box.h / 2)}));
        ASSERT_TRUE(XDo({"mousemove", "--sync", std::to_string(box.x + box.w / 2 + 2), std::to_string(box.y + box.h / 2)}));
        s = WaitFor("the check box's tip", [&](const Screen& now) { return now.Find("label", tip) != nullptr; });
        Shot(prefix + "01_last_file_box_tip");
        // Resting on it changed nothing: the box stays checked.
        EXPECT_NE(ModelLine(s, "CheckBox", kLastFileBox).find(" checked"), std::string::npos) << s.windows;
    }
};

TEST_F(DesktopHelp, HelpModeClicksShowEachControlsOwnTopicWithoutAWindowManager) { EachControlShowsItsOwnTopic(false); }

TEST_F(DesktopHelp, HelpModeClicksShowEachControlsOwnTopicUnderAWindowManager) { EachControlShowsItsOwnTopic(true); }

TEST_F(DesktopHelp, TheHelpKeysShowTheTopicOfWhereTheFocusIsWithoutAWindowManager)
{
    TheHelpKeysShowTheTopicOfWhereTheFocusIs(false);
}

TEST_F(DesktopHelp, TheHelpKeysShowTheTopicOfWhereTheFocusIsUnderAWindowManager)
{
    TheHelpKeysShowTheTopicOfWhereTheFocusIs(true);
}

TEST_F(DesktopHelp, TheExternalApplicationBarsCheckBoxShowsItsTipWithoutAWindowManager) { TheLastFileBoxShowsItsTip(false); }

TEST_F(DesktopHelp, TheExternalApplicationBarsCheckBoxShowsItsTipUnderAWindowManager) { TheLastFileBoxShowsItsTip(true); }

} // namespace
