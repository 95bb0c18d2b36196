// The keyboard alone on a technician's desktop (1024x768, with openbox and
// without): no click gives the focus anywhere. The codeplug's tree has the
// keyboard once it is open; the arrows go through it and Enter opens a
// window; a window opened by its key has the keyboard on its first control,
// where Tab moves on and typing lands; Ctrl+F6 brings back the window used
// before with the keyboard on the control used last. With two codeplugs,
// closing a window brings up the one used before it, and Ctrl+S and Save As
// then save that one's codeplug. The model's focus (the window dump) and
// Qt's (the widget that takes the keys) agree all along.
#include "xdisplay_fixture.h"

namespace {

using namespace xdisplay;

class KeyboardFocus : public OnDesktop {
protected:
    std::string Picture(const std::string& what) const { return DesktopPicture("focus", what); }

    // The model's focus line and the widget with Qt's focus name the same
    // control (its id and kind).
    static bool QtFollows(const Screen& s)
    {
        const std::string line = FocusLine(s);
        const Thing* qt = nullptr;
        for (const Thing& t : s.things)
            if (t.kind == "qt-focus") qt = &t;
        if (line.empty() || !qt) return false;
        const std::string kind = line.substr(line.find_first_not_of(' '), line.find(" id=") - line.find_first_not_of(' '));
        return line.find(" id=" + std::to_string(qt->id) + " ") != std::string::npos && qt->second == kind;
    }
    // The keyboard is on a control of the document window `title` (not on
    // the window's view), and Qt's focus is on the same control.
    static bool KeyboardIn(const Screen& s, const std::string& title)
    {
        const std::string line = FocusLine(s);
        return WindowWithTheFocus(s) == title && line.find("id=59648") == std::string::npos && QtFollows(s);
    }
    // Waits until the keyboard is on a control of a window whose title `want` accepts.
    Screen WaitForKeyboardIn(const std::string& what, const std::function<bool(const std::string&)>& want)
    {
        return WaitFor("the keyboard in " + what, [&](const Screen& now) {
            const std::string title = WindowWithTheFocus(now);
            return want(title) && KeyboardIn(now, title);
        }, 60s);
    }
    static std::function<bool(const std::string&)> Titled(const std::string& title)
    {
        return [title](const std::string& t) { return t == title; };
    }
    // The text of the edit `id` in the window dump.
    static std::string EditText(const Screen& s, int id)
    {
        const std::regex edit("^\\s*Edit id=" + std::to_string(id) + " \"((?:[^\"\\\\]|\\\\.)*)\".*$");
        std::stringstream lines(s.windows);
        for (std::string l; std::getline(lines, l);) {
            std::smatch m;
            if (std::regex_match(l, m, edit)) return m[1];
        }
        return {};
    }
};

const char* const kTree = "richest.cpg - Дерево";

// The tree, a window opened from it by Enter, one opened by its key, Ctrl+F6
// between them, and the tree again by Ctrl+F6, typed into and Enter.
TEST_P(KeyboardFocus, WindowsOpenedAndSwitchedByKeysTakeTheKeyboard)
{
    ASSERT_TRUE(StartProgram(RichCodeplug()));
    WaitFor("the codeplug's tree", [](const Screen& now) { return now.Find("tree-item", "Информация о радиостанции") != nullptr; }, 60s);
    Screen s = WaitForKeyboardIn("the tree", Titled(kTree));
    EXPECT_NE(FocusLine(s).find("Tree id=100"), std::string::npos) << s.windows;
    Shot(Picture("01_tree"));

    // The arrows in the tree, then Enter on "Конфигурация радиостанции".
    ASSERT_TRUE(Key("Home"));
    ASSERT_TRUE(Key("Down"));
    WaitFor("the radio configuration's item", [](const Screen& now) { return SelectedTreeItem(now) == "Конфигурация радиостанции"; });
    ASSERT_TRUE(Key("Return"));
    s = WaitForKeyboardIn("the radio configuration", [](const std::string& t) { return t.find("richest.cpg - Конф") == 0; });
    const std::string configuration = WindowWithTheFocus(s);
    const std::string first = FocusLine(s);
    Shot(Picture("02_configuration"));

    // Tab moves on within the window.
    ASSERT_TRUE(Key("Tab"));
    s = WaitFor("the next control", [&](const Screen& now) {
        return FocusLine(now) != first && KeyboardIn(now, configuration);
    });
    const std::string used = FocusLine(s);
    Shot(Picture("03_tab"));

    // The personalities by their key: the alias edit has the keyboard; what
    // is typed lands in it.
    ASSERT_TRUE(Key("ctrl+alt+v"));
    s = WaitForKeyboardIn("the personalities", [&](const std::string& t) {
        return t.find("richest.cpg - ") == 0 && t != configuration && t != kTree;
    });
    const std::string personalities = WindowWithTheFocus(s);
    EXPECT_NE(FocusLine(s).find("Edit id=4001"), std::string::npos) << s.windows;
    ASSERT_TRUE(XDo({"type", "--delay", "60", "AB12"}));
    s = WaitFor("the alias typed", [](const Screen& now) { return EditText(now, 4001).rfind("AB12", 0) == 0; });
    Shot(Picture("04_personalities_typed"));

    // Ctrl+F6: back to the configuration, on the control used there last.
    ASSERT_TRUE(Key("ctrl+F6"));
    s = WaitForKeyboardIn("the configuration again", Titled(configuration));
    EXPECT_EQ(FocusLine(s), used) << s.windows;
    ASSERT_TRUE(Key("shift+Tab"));
    s = WaitFor("the first control again", [&](const Screen& now) { return FocusLine(now) == first && KeyboardIn(now, configuration); });
    Shot(Picture("05_ctrl_f6"));

    // Ctrl+F6 again: the tree; End goes to the last item, Home to the first,
    // Enter opens it.
    ASSERT_TRUE(Key("ctrl+F6"));
    WaitForKeyboardIn("the tree again", Titled(kTree));
    ASSERT_TRUE(Key("End"));
    WaitFor("the last item", [](const Screen& now) {
        const std::string item = SelectedTreeItem(now);
        return item == "Распределение персональностей по зонам" || item.rfind("Per Asgnmt", 0) == 0;
    });
    ASSERT_TRUE(Key("Home"));
    WaitFor("the information's item", [](const Screen& now) {
        return SelectedTreeItem(now) == "Информация о радиостанции";
    });
    Shot(Picture("06_tree_typed"));
    ASSERT_TRUE(Key("Return"));
    s = WaitForKeyboardIn("the radio information", [&](const std::string& t) {
        return t.find("richest.cpg - ") == 0 && t != configuration && t != kTree && t != personalities;
    });
    Shot(Picture("07_information"));
}

// Two codeplugs: the technician's and a new one. The new one's tree is
// closed, its personalities brought up by Ctrl+F6 and its information
// opened over them; Ctrl+F6 to the personalities again and Ctrl+F4 closes
// them: the window used before them is the technician's tree, which comes
// up with the keyboard, and Ctrl+S and Save As save the technician's
// codeplug (the new one, still open, would ask for a name).
TEST_P(KeyboardFocus, ClosingAWindowBringsUpTheOneUsedBeforeItAndItsCodeplug)
{
    const fs::path rich = RichCodeplug(), saved = dir_ / "saved.cpg";
    ASSERT_TRUE(StartProgram(rich));
    WaitFor("the codeplug's tree", [](const Screen& now) { return now.Find("tree-item", "Информация о радиостанции") != nullptr; }, 60s);
    WaitForKeyboardIn("the tree", Titled(kTree));

    ASSERT_TRUE(Key("ctrl+n"));
    Screen s = WaitFor("the second codeplug", [](const Screen& now) {
        return DocumentWindows(now).size() == 2 && MainTitle(now).find("richest") == std::string::npos;
    }, 60s);
    const std::string mainTitle = MainTitle(s);
    const std::string name = mainTitle.substr(mainTitle.find(" - ") + 3);
    const auto ofNew = [&](const std::string& t) { return t.rfind(name + " - ", 0) == 0; };
    s = WaitForKeyboardIn("the new codeplug's tree", ofNew);
    const std::string newTree = WindowWithTheFocus(s);

    ASSERT_TRUE(Key("ctrl+alt+v"));
    s = WaitForKeyboardIn("the new codeplug's personalities", [&](const std::string& t) { return ofNew(t) && t != newTree; });
    const std::string personalities = WindowWithTheFocus(s);
    ASSERT_TRUE(Key("ctrl+F6"));
    WaitForKeyboardIn("the new codeplug's tree again", Titled(newTree));
    ASSERT_TRUE(Key("ctrl+F4"));
    s = WaitForKeyboardIn("the technician's tree", Titled(kTree));
    EXPECT_EQ(DocumentWindows(s).size(), 2u) << s.windows;
    ASSERT_TRUE(Key("ctrl+F6"));
    WaitForKeyboardIn("the personalities again", Titled(personalities));
    ASSERT_TRUE(Key("ctrl+alt+i"));
    s = WaitForKeyboardIn("the new codeplug's information", [&](const std::string& t) { return ofNew(t) && t != personalities; });
    ASSERT_TRUE(Key("ctrl+F6"));
    s = WaitForKeyboardIn("the personalities once more", Titled(personalities));
    Shot(Picture("two_01_personalities"));

    ASSERT_TRUE(Key("ctrl+F4"));
    s = WaitForKeyboardIn("the technician's tree after the close",
                          [&](const std::string& t) { return t != personalities && (t == kTree || ofNew(t)); });
    Shot(Picture("two_02_closed"));
    ASSERT_EQ(WindowWithTheFocus(s), kTree) << s.windows;
    EXPECT_EQ(MainTitle(s).find(name), std::string::npos) << MainTitle(s);
    EXPECT_EQ(DocumentWindows(s).size(), 2u) << s.windows;

    // Ctrl+S saves the technician's codeplug where it is, without asking.
    // Its time stamp put an hour back: the save gives it a later one,
    // whatever the file system's granularity.
    const auto before = fs::last_write_time(rich) - std::chrono::hours(1);
    fs::last_write_time(rich, before);
    ASSERT_TRUE(Key("ctrl+s"));
    s = WaitFor("the codeplug saved", [&](const Screen& now) {
        return fs::last_write_time(rich) != before || now.Find("top", "Сохранить как") != nullptr;
    }, 120s);
    ASSERT_EQ(s.Find("top", "Сохранить как"), nullptr) << "the new codeplug is being saved";
    EXPECT_NE(fs::last_write_time(rich), before);

    // Save As, from the File menu: the technician's codeplug under a new name.
    ASSERT_TRUE(ChooseMenuSettled("Файл", "Сохранить как...", Picture("two_03_file_menu")));
    ASSERT_TRUE(SaveAsTyped(saved, Picture("two_04_save_as")));
    s = WaitFor("the saved codeplug's title", [](const Screen& now) { return now.windows.find("saved.cpg - Дерево") != std::string::npos; });
    Shot(Picture("two_05_saved"));
    ASSERT_TRUE(fs::exists(saved));
    EXPECT_NE(ReadFile(saved).find("Conv Pers 102"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Screens, KeyboardFocus, ::testing::ValuesIn(kSmallDesktops), DesktopName);

} // namespace
