// The controls of a form by keys on a real display (the fixture,
// xdisplay_fixture.h, says how), with and without a window manager, on a
// technician's 1024x768 screen: the text of an editable combo corrected as
// an edit's (the receive Nemra code of a personality, the port in Options,
// a Pilvan tone's code), F4 on a combo, a value refused in the radio
// configuration keeping the focus on its edit, and the tab row of a sheet
// inside a feature window reached by Shift+Tab. Each step waits for what
// the program shows after it.
#include "xdisplay_fixture.h"

namespace {

using namespace xdisplay;

constexpr int kRxSquelchType = 4005; // "Тип ШП:" of the personality's receive side
constexpr int kRxNemra = 4008;       // its "Код Nemra:"
constexpr int kLongPress = 4043;     // "Длительность длит. нажатия (мс):" of the radio configuration
constexpr int kPilvanToneA = 4145;   // the code of "Тон А" of the Pilvan system

class DesktopForms : public OnDesktop {
protected:
    std::string Picture(const std::string& what) const { return DesktopPicture("forms", what); }

    // The text of a control in the model's dump (its first quoted text).
    static std::string ModelText(const Screen& s, const std::string& kind, int id)
    {
        const std::string line = ModelLine(s, kind, id);
        const size_t start = line.find('"');
        return start == std::string::npos ? std::string() : line.substr(start + 1, line.find('"', start + 1) - start - 1);
    }
    static int FocusId(const Screen& s)
    {
        const std::string line = FocusLine(s);
        const size_t at = line.find(" id=");
        return at == std::string::npos ? 0 : std::atoi(line.c_str() + at + 4);
    }

    // Under a window manager, waits until the main window has the keyboard
    // (drawn active) before the first key.
    void Opened()
    {
        if (wm_.Running()) WaitForXFocus("Gim");
    }

    // The program with the richest codeplug of the tests, and `item` of the
    // menu `title` chosen by F10 and the arrows.
    void StartAndChoose(const std::string& title, const std::string& item, const std::string& picture)
    {
        ASSERT_TRUE(StartProgram(RichCodeplug()));
        WaitForThing("menu-title", title);
        Opened();
        ChooseByKeys("F10", title, item, Picture(picture));
    }

    // Tab from the focus in `s` on to the control `id`, each step waiting
    // for the focus to move: `most` steps at most.
    Screen TabTo(Screen s, int id, int most)
    {
        for (int step = 0; step < most && FocusId(s) != id; ++step) {
            const std::string before = FocusLine(s);
            s = Press("Tab", "the next control", [&](const Screen& now) { return FocusLine(now) != before && FocusId(now) != 0; });
        }
        EXPECT_EQ(FocusId(s), id) << s.windows;
        return s;
    }

    // The editable combo `id`: a click into its text (when it has none,
    // `first` typed there); End and BackSpace take its last character;
    // Ctrl+A and `typed` leave only `typed`; F4 opens its list and Escape
    // closes it again.
    void EditTheComboText(int id, const std::string& first, const std::string& typed, const std::string& picture)
    {
        SCOPED_TRACE(picture);
        Screen s = WaitFor("the combo " + std::to_string(id) + " shown", [id](const Screen& now) {
            const Thing* combo = now.Control(id);
            return combo && combo->enabled && combo->w > 0;
        });
        // Into its text, left of the arrow.
        ASSERT_TRUE(Click(*s.Control(id), 1, s.Control(id)->w / 3));
        s = WaitFor("the combo focused", [id](const Screen& now) { return FocusId(now) == id; });
        if (ModelText(s, "ComboBox", id).empty()) {
            ASSERT_TRUE(XDo({"type", "--delay", "40", first}));
            s = WaitFor("«" + first + "» typed", [&](const Screen& now) { return ModelText(now, "ComboBox", id) == first; });
        }
        const std::string before = ModelText(s, "ComboBox", id);
        ASSERT_FALSE(before.empty()) << s.windows;
        ASSERT_TRUE(Key("End"));
        const std::string shorter = before.substr(0, before.size() - 1);
        s = Press("BackSpace", "«" + shorter + "»", [&](const Screen& now) { return ModelText(now, "ComboBox", id) == shorter; });
        FramedShot(Picture(picture + "_1_backspace"));
        EXPECT_EQ(ModelText(s, "ComboBox", id), shorter);
        ASSERT_TRUE(Key("ctrl+a"));
        ASSERT_TRUE(XDo({"type", "--delay", "40", typed}));
        s = WaitFor("«" + typed + "» in place of the text", [&](const Screen& now) { return ModelText(now, "ComboBox", id) == typed; });
        FramedShot(Picture(picture + "_2_typed"));
        EXPECT_EQ(ModelText(s, "ComboBox", id), typed);
        // The list on the screen (a window of its own, with no title) and
        // in the model.
        const auto listShown = [](const Screen& now) {
            return std::any_of(now.things.begin(), now.things.end(),
                               [](const Thing& t) { return t.kind == "top" && t.text.empty(); });
        };
        s = Press("F4", "the list open", [&](const Screen& now) { return Dropped(now, id) && listShown(now); });
        FramedShot(Picture(picture + "_3_list"));
        Press("Escape", "the list closed", [&](const Screen& now) { return !Dropped(now, id) && !listShown(now); });
    }
};

// The receive Nemra code of a personality (the squelch type NEMRA, reached
// by Tab and chosen by End in its list) corrected by keys after a click
// into it.
TEST_P(DesktopForms, TheNemraCodeIsEditedAsAnEditsText)
{
    StartAndChoose("Функция", "Конвенциональная персональность", "nemra_01_menu");
    if (HasFatalFailure()) return;
    Screen s = WaitFor("the personality with the focus in it", [](const Screen& now) {
        const Thing* t = now.Control(kRxSquelchType);
        return t && t->enabled && t->w > 0 && FocusId(now) != 0 && FocusId(now) != 59648;
    }, 60s);
    // Tab on to the squelch type: as many steps as the page has controls at most.
    s = TabTo(s, kRxSquelchType, 30);
    ASSERT_EQ(FocusId(s), kRxSquelchType);
    Press("End", "NEMRA chosen", [](const Screen& now) {
        const Thing* code = now.Control(kRxNemra);
        return ModelText(now, "ComboBox", kRxSquelchType) == "NEMRA" && code && code->enabled;
    });
    EditTheComboText(kRxNemra, "023", "131", "nemra");
}

// The port in Options and a Pilvan tone's code, the same way.
TEST_P(DesktopForms, ThePortAndAPilvanCodeAreEditedAsAnEditsText)
{
    StartAndChoose("Вид", "Опции...", "port_01_menu");
    if (HasFatalFailure()) return;
    Screen s = WaitFor("the options", [](const Screen& now) { return now.Find("top", "Опции") && !TabsOf(now).titles.empty(); });
    const SheetTabs tabs = TabsOf(s);
    const auto port = std::find(tabs.titles.begin(), tabs.titles.end(), "Порт");
    ASSERT_NE(port, tabs.titles.end()) << s.windows;
    const int portPage = static_cast<int>(port - tabs.titles.begin());
    for (int page = tabs.current + 1; page <= portPage; ++page)
        Press("ctrl+Next", "page " + std::to_string(page), [page](const Screen& now) { return TabsOf(now).current == page; });
    EditTheComboText(kPortField, "/dev/pts/0", "/dev/pts/2", "port");
    Press("Escape", "the options closed", [](const Screen& now) { return now.Find("top", "Опции") == nullptr; });

    // The Pilvan system by its key, its tones' page by Ctrl+Tab.
    Press("ctrl+alt+q", "the Pilvan system", [](const Screen& now) { return !TabsOf(now).titles.empty() && FocusId(now) != 0; });
    for (int step = 0; step < 10 && !Now().Control(kPilvanToneA); ++step) {
        const int page = TabsOf(Now()).current + 1;
        Press("ctrl+Tab", "the next page", [page](const Screen& now) { return TabsOf(now).current == page; });
    }
    EditTheComboText(kPilvanToneA, "12", "5", "pilvan");
}

// In the radio configuration: Shift+Tab from the page's first control
// reaches the tab row and Right shows the next page; Left the first again,
// Tab into the page and on to "Длительность длит. нажатия (мс):", a value
// out of range typed there, Tab: the message, Enter, and the focus is back
// on that edit with the value typed kept and selected, to be corrected.
TEST_P(DesktopForms, TheRadioConfigurationsTabRowAndARefusedValue)
{
    ASSERT_TRUE(StartProgram(RichCodeplug()));
    WaitFor("the codeplug's tree", [](const Screen& now) { return now.Find("tree-item", "Информация о радиостанции") != nullptr; },
            60s);
    Opened();
    Screen s = Press("ctrl+alt+r", "the radio configuration with the focus on its first field", [](const Screen& now) {
        return !TabsOf(now).titles.empty() && TabsOf(now).current == 0 && !TabsOf(now).focused && FocusId(now) != 0 &&
               FocusId(now) != 59648 && now.Control(kLongPress) != nullptr;
    });
    const int first = FocusId(s);
    FramedShot(Picture("radcfg_01_opened"));
    s = Press("shift+Tab", "the tab row focused", [](const Screen& now) { return TabsOf(now).focused; });
    EXPECT_EQ(TabsOf(s).current, 0);
    s = Press("Right", "the second page", [](const Screen& now) { return TabsOf(now).current == 1 && TabsOf(now).focused; });
    FramedShot(Picture("radcfg_02_second_page"));
    Press("Left", "the first page", [](const Screen& now) { return TabsOf(now).current == 0 && TabsOf(now).focused; });
    s = Press("Tab", "the first field again", [first](const Screen& now) { return FocusId(now) == first; });

    // Tab on to the edit: as many steps as the page has controls at most.
    s = TabTo(s, kLongPress, 60);
    ASSERT_EQ(FocusId(s), kLongPress);
    const std::string old = ModelText(s, "Edit", kLongPress);
    ASSERT_FALSE(old.empty());
    // Reached by Tab, its text is selected: typing replaces it.
    EXPECT_NE(FocusLine(s).find(" sel=0-" + std::to_string(old.size())), std::string::npos) << FocusLine(s);
    ASSERT_TRUE(XDo({"type", "--delay", "40", "999999999"}));
    // (As many nines as the edit takes: its limit beeps at the rest.)
    const auto nines = [&](const std::string& text) {
        return text.size() >= std::min<size_t>(old.size() + 1, 9) && text.find_first_not_of('9') == std::string::npos;
    };
    WaitFor("the nines typed", [&](const Screen& now) { return nines(ModelText(now, "Edit", kLongPress)); });
    // The message, with the program's own "ОК" (in Cyrillic letters).
    const auto message = [](const Screen& now) {
        const Thing* ok = now.Find("button", "ОК");
        return ok && ok->top.find("richest.cpg") == std::string::npos ? ok : nullptr;
    };
    s = Press("Tab", "the range message", [&](const Screen& now) { return message(now) != nullptr; });
    ASSERT_NE(message(s), nullptr);
    WaitForXFocus(message(s)->top, 20s, true, true);
    FramedShot(Picture("radcfg_03_refused"));
    s = Press("Return", "the focus back on the edit, the nines selected", [&](const Screen& now) {
        const std::string focus = FocusLine(now);
        const std::string typed = ModelText(now, "Edit", kLongPress);
        return focus.find("Edit id=" + std::to_string(kLongPress) + " ") != std::string::npos && nines(typed) &&
               focus.find(" sel=0-" + std::to_string(typed.size())) != std::string::npos;
    });
    FramedShot(Picture("radcfg_04_back_on_the_edit"));
    EXPECT_EQ(FocusId(s), kLongPress);
}

INSTANTIATE_TEST_SUITE_P(Screens, DesktopForms, ::testing::ValuesIn(kSmallDesktops), DesktopName);

} // namespace
