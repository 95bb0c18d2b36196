// Controls a form has, used by keys alone on a technician's desktop
// (1024x768, with openbox and without). In the conventional personality
// window Tab reaches the record navigator's buttons and Space presses them;
// Alt+PgDn and Alt+PgUp go to the next and previous record from any control
// of the page. A message box takes its buttons' letters: closing a changed
// codeplug, «Н» closes it without saving and «Д» saves it (the English
// layout's letters answer nothing: xdisplay_answer_test.cpp).
#include "xdisplay_fixture.h"

namespace {

using namespace xdisplay;

constexpr int kRecordNext = 0xE302;   // the navigator's ">"
constexpr int kRecordStatus = 0xE30F; // "Запись n из N"
constexpr int kAlias = 4001;          // the personality's alias
constexpr int kView = 59648;          // the view around the page

class DesktopControls : public OnDesktop {
protected:
    std::string Picture(const std::string& what) const { return DesktopPicture("controls", what); }

    // The record the navigator shows ("Запись n из N"; 0: none shown).
    static int Record(const Screen& s)
    {
        const Thing* status = s.Control(kRecordStatus);
        int n = 0, count = 0;
        return status && std::sscanf(status->text.c_str(), "Запись %d из %d", &n, &count) == 2 ? n : 0;
    }
    static bool OnNavigator(int id) { return id >= 0xE300 && id <= 0xE30F; }

    // Opens the conventional personality window by its key; waits until a
    // control of its page has the keyboard.
    Screen OpenPersonalities()
    {
        EXPECT_TRUE(Key("ctrl+alt+v"));
        return WaitFor("the personality window with the keyboard on its page", [](const Screen& now) {
            const int id = FocusId(now);
            return Record(now) == 1 && id != 0 && id != kView && !OnNavigator(id);
        }, 60s);
    }
    // A copy of the richest codeplug opened, the first personality's alias
    // changed by keys, Файл > Закрыть by keys, and `keys` pressed in the
    // question whether to save it: the codeplug closes, and its file has
    // the change when `saved`, else is as it was.
    void CloseAChangedCodeplugAnswering(const std::string& name, const std::string& keys, bool saved)
    {
        LoadRussianLayout();
        if (IsSkipped() || HasFatalFailure()) return;
        const fs::path file = RichCodeplug();
        const std::string before = ReadFile(file);
        ASSERT_EQ(before.find("QZQ"), std::string::npos);
        ASSERT_TRUE(StartProgram(file));
        WaitFor("the codeplug's tree", [](const Screen& now) { return now.Find("tree-item", "Информация о радиостанции") != nullptr; }, 60s);
        Screen s = OpenPersonalities();
        if (HasFatalFailure()) return;
        // The alias of the first personality: Tab to it, type, Tab on.
        for (int steps = 0; FocusId(s) != kAlias; ++steps) {
            ASSERT_LT(steps, 100) << s.windows;
            s = TabFrom(FocusId(s));
            ASSERT_FALSE(HasFatalFailure());
        }
        ASSERT_TRUE(Key("ctrl+a"));
        ASSERT_TRUE(XDo({"type", "--delay", "40", "QZQ"}));
        s = TabFrom(kAlias);
        ASSERT_NE(s.windows.find("Edit id=4001 \"QZQ"), std::string::npos) << s.windows;

        ChooseByKeys("F10", "Файл", "Закрыть", Picture("close_01_menu_" + name));
        ASSERT_FALSE(HasFatalFailure());
        s = WaitFor("the question whether to save", [](const Screen& now) {
            const Thing* yes = now.Find("button", "Да");
            return yes && now.Find("button", "Нет") && yes->top.find("Gim - ") != 0;
        });
        ASSERT_NE(s.Find("button", "Да"), nullptr);
        // The keys go to the message once it has the keyboard.
        const std::string box = s.Find("button", "Да")->top;
        WaitFor("the keyboard in the question", [&](const Screen&) { return XFocusName() == box; });
        FramedShot(Picture("close_02_question_" + name));
        ASSERT_TRUE(Key(keys));
        WaitFor("the codeplug closed", [](const Screen& now) {
            return now.Find("button", "Да") == nullptr && DocumentWindows(now).empty();
        }, 60s);
        Shot(Picture("close_03_closed_" + name));
        const std::string after = ReadFile(file);
        if (saved)
            EXPECT_NE(after.find("QZQ"), std::string::npos);
        else
            EXPECT_EQ(after, before);
    }
    // Tab once; waits until the focus has left the control `from`.
    Screen TabFrom(int from)
    {
        return Press("Tab", "the focus moved on", [from](const Screen& now) { return FocusId(now) != from; });
    }
};

const Desktop kDesktops[] = {
    {"Bare1024", false, "1024x768x24"},
    {"Openbox1024", true, "1024x768x24"},
};

// Tab from the page's first control goes through the page to the
// navigator's ">" (the buttons before it have nothing to do on the first
// record), and Space shows the second record. Then from each control of
// the page Alt+PgDn or Alt+PgUp moves one record on or back, and the
// keyboard stays where it was.
TEST_P(DesktopControls, TheRecordNavigatorWorksByKeys)
{
    ASSERT_TRUE(StartProgram(RichCodeplug()));
    WaitFor("the codeplug's tree", [](const Screen& now) { return now.Find("tree-item", "Информация о радиостанции") != nullptr; }, 60s);
    Screen s = OpenPersonalities();
    if (HasFatalFailure()) return;
    const int first = FocusId(s);
    Shot(Picture("nav_01_opened"));

    std::vector<int> page{first};
    for (int id = first; !OnNavigator(id);) {
        ASSERT_LT(page.size(), 200u) << "Tab never reached the navigator:\n" << s.windows;
        s = TabFrom(id);
        id = FocusId(s);
        ASSERT_NE(id, first) << "Tab went round the page without the navigator:\n" << s.windows;
        if (!OnNavigator(id)) page.push_back(id);
    }
    EXPECT_EQ(FocusId(s), kRecordNext) << s.windows;
    Shot(Picture("nav_02_next_focused"));
    s = Press("space", "the second record", [](const Screen& now) { return Record(now) == 2; });
    EXPECT_EQ(FocusId(s), kRecordNext);
    Shot(Picture("nav_03_second"));

    // Round to the page's first control again (past the page's tabs, if
    // they take the keyboard), then each of its controls in turn.
    for (int steps = 0; FocusId(s) != first; ++steps) {
        ASSERT_LT(steps, 20) << s.windows;
        s = TabFrom(FocusId(s));
        ASSERT_FALSE(HasFatalFailure());
    }
    int record = 2;
    for (size_t i = 0; i < page.size(); ++i) {
        const int control = FocusId(s);
        SCOPED_TRACE(control);
        const bool on = i % 2 == 0;
        record += on ? 1 : -1;
        s = Press(on ? "alt+Next" : "alt+Prior", "record " + std::to_string(record),
                  [record](const Screen& now) { return Record(now) == record; });
        EXPECT_EQ(FocusId(s), control) << s.windows;
        if (i + 1 < page.size()) s = TabFrom(control);
    }
    Shot(Picture("nav_04_keys"));
}

// Closing a changed codeplug by Файл > Закрыть asks whether to save it; the
// letter of an answer, typed as the technician's keyboard gives it, gives
// that answer: the codeplug closes, saved or as it was.
TEST_P(DesktopControls, TheLetterOfNoClosesAChangedCodeplugWithoutSavingIt)
{
    CloseAChangedCodeplugAnswering("ru_no", "Cyrillic_en", false);
}

TEST_P(DesktopControls, AltAndTheLetterOfYesSaveAChangedCodeplugAsItCloses)
{
    CloseAChangedCodeplugAnswering("ru_alt_yes", "alt+Cyrillic_de", true);
}

INSTANTIATE_TEST_SUITE_P(Screens, DesktopControls, ::testing::ValuesIn(kDesktops), DesktopName);

} // namespace
