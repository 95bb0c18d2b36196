// An edit's own keys on a technician's desktop (1024x768, with openbox and
// without), in the conventional personality window: Ctrl+Z undoes what was
// typed, Ctrl+BackSpace and Ctrl+Delete delete a word, and a text with a
// character the codeplug cannot store (a Unicode minus) is refused with a
// message naming it, pasted or typed, the field's text left as it was.
#include "xdisplay_fixture.h"

namespace {

using namespace xdisplay;

constexpr int kRecordStatus = 0xE30F; // "Запись n из N"
constexpr int kAlias = 4001;          // the personality's alias
constexpr int kFrequency = 4003;      // its receive frequency
constexpr int kView = 59648;          // the view around the page

class DesktopEdit : public OnDesktop {
protected:
    std::string Picture(const std::string& what) const { return DesktopPicture("edit", what); }

    // The text of an edit in the model's part of the dump.
    static std::string EditText(const Screen& s, int id)
    {
        const std::string line = ModelLine(s, "Edit", id);
        const size_t open = line.find('"');
        const size_t close = open == std::string::npos ? open : line.find('"', open + 1);
        return close == std::string::npos ? std::string() : line.substr(open + 1, close - open - 1);
    }
    static bool OnNavigator(int id) { return id >= 0xE300 && id <= 0xE30F; }

    // The English layout with the minus sign (U+2212) on the key right of
    // 0, where "=" was: a technician's keyboard that types what cp1251 lacks.
    void LoadMinusSignKey()
    {
        const std::string xkbcomp = FindProgram("xkbcomp");
        if (xkbcomp.empty()) GTEST_SKIP() << "no keyboard compiler (xkbcomp) installed";
        const fs::path keymap = dir_ / "minus.xkb";
        std::ofstream(keymap) << "xkb_keymap {\n"
                                 "  xkb_keycodes { include \"evdev+aliases(qwerty)\" };\n"
                                 "  xkb_types { include \"complete\" };\n"
                                 "  xkb_compat { include \"complete\" };\n"
                                 "  xkb_symbols { include \"pc+us+inet(evdev)\"\n"
                                 "    key <AE12> { [ U2212, U2212 ] };\n"
                                 "  };\n"
                                 "  xkb_geometry { include \"pc(pc105)\" };\n"
                                 "};\n";
        ASSERT_EQ(RunToEnd({xkbcomp, "-w", "0", "-I/usr/share/X11/xkb", keymap.string(), display_}, XEnv(), dir_), 0);
    }

    // The rich codeplug open, its personality window opened by its key.
    Screen OpenPersonalities()
    {
        EXPECT_TRUE(StartProgram(RichCodeplug()));
        WaitFor("the codeplug's tree", [](const Screen& now) { return now.Find("tree-item", "Информация о радиостанции") != nullptr; }, 60s);
        EXPECT_TRUE(Key("ctrl+alt+v"));
        return WaitFor("the personality window with the keyboard on its page", [](const Screen& now) {
            const int id = FocusId(now);
            return now.Control(kRecordStatus) != nullptr && id != 0 && id != kView && !OnNavigator(id);
        }, 60s);
    }
    // Tab (or Shift+Tab) until the control `id` has the keyboard, or the
    // focus is round to where it began.
    Screen TabTo(Screen s, int id, const std::string& key = "Tab")
    {
        const int start = FocusId(s);
        for (int from = start; from != id;) {
            s = Press(key, "the focus moved on", [from](const Screen& now) { return FocusId(now) != from; });
            from = FocusId(s);
            if (HasFailure() || from == start) break;
        }
        return s;
    }
    // The keys pressed; waits until the edit `id` shows `text`.
    Screen PressFor(const std::string& keys, int id, const std::string& text)
    {
        return Press(keys, "\"" + text + "\" in the edit " + std::to_string(id),
                     [id, text](const Screen& now) { return EditText(now, id) == text; });
    }
    // The program's message over the main window: its "ОК" (in Cyrillic
    // letters). Its text the dump does not hold; the pictures show it, and
    // the model's tests check what it names.
    static const Thing* MessageOk(const Screen& s)
    {
        const Thing* ok = s.Find("button", "ОК");
        return ok && ok->top.rfind("Gim - ", 0) != 0 ? ok : nullptr;
    }
    // Waits for the message, takes its picture, presses Enter on it; waits
    // until it is gone and the keyboard is back on the edit `id`.
    Screen AnswerMessage(const std::string& picture, int id)
    {
        const Screen s = WaitFor("the message", [](const Screen& now) { return MessageOk(now) != nullptr; });
        const Thing* ok = MessageOk(s);
        if (!ok) return s;
        const std::string box = ok->top;
        WaitFor("the keyboard in the message", [&](const Screen&) { return XFocusName() == box; });
        Shot(picture);
        EXPECT_TRUE(Key("Return"));
        return WaitFor("the message gone, the keyboard on the edit", [id](const Screen& now) {
            return MessageOk(now) == nullptr && FocusId(now) == id;
        });
    }
};

const Desktop kDesktops[] = {
    {"Bare1024", false, "1024x768x24"},
    {"Openbox1024", true, "1024x768x24"},
};

// Ctrl+A, «123», Ctrl+Z in the frequency: its old text is back; a second
// Ctrl+Z puts «123» back. In the alias, End and Ctrl+BackSpace delete its
// last word, Home and Ctrl+Delete its first.
TEST_P(DesktopEdit, CtrlZUndoesAndCtrlBackSpaceAndCtrlDeleteDeleteAWord)
{
    Screen s = OpenPersonalities();
    if (HasFatalFailure()) return;
    s = TabTo(s, kFrequency);
    ASSERT_EQ(FocusId(s), kFrequency) << s.windows;
    const std::string frequency = EditText(s, kFrequency);
    ASSERT_FALSE(frequency.empty()) << s.windows;
    ASSERT_NE(frequency, "123");
    ASSERT_TRUE(Key("ctrl+a"));
    ASSERT_TRUE(XDo({"type", "--delay", "40", "123"}));
    WaitFor("«123» typed", [](const Screen& now) { return EditText(now, kFrequency) == "123"; });
    Shot(Picture("undo_01_typed"));
    s = PressFor("ctrl+z", kFrequency, frequency);
    Shot(Picture("undo_02_undone"));
    EXPECT_EQ(EditText(s, kFrequency), frequency);
    s = PressFor("ctrl+z", kFrequency, "123");
    EXPECT_EQ(EditText(s, kFrequency), "123");
    s = PressFor("ctrl+z", kFrequency, frequency);

    // The alias: Shift+Tab back to it, words deleted.
    s = TabTo(s, kAlias, "shift+Tab");
    ASSERT_EQ(FocusId(s), kAlias) << s.windows;
    const std::string alias = EditText(s, kAlias);
    const size_t lastSpace = alias.rfind(' '), firstSpace = alias.find(' ');
    ASSERT_NE(lastSpace, std::string::npos) << "an alias of one word: " << alias;
    ASSERT_LT(lastSpace + 1, alias.size()) << alias;
    ASSERT_TRUE(Key("End"));
    const std::string lastWordGone = alias.substr(0, lastSpace + 1);
    s = PressFor("ctrl+BackSpace", kAlias, lastWordGone);
    Shot(Picture("words_01_ctrl_backspace"));
    EXPECT_EQ(EditText(s, kAlias), lastWordGone);
    ASSERT_TRUE(Key("Home"));
    const std::string firstWordGone = lastWordGone.substr(firstSpace + 1);
    s = PressFor("ctrl+Delete", kAlias, firstWordGone);
    Shot(Picture("words_02_ctrl_delete"));
    EXPECT_EQ(EditText(s, kAlias), firstWordGone);
}

// «−5» with a Unicode minus, copied from the name field of Qt's own file
// dialog and pasted over the frequency with Ctrl+V: a message (naming the
// minus, in the picture), and the frequency keeps its text. Typing the
// minus itself is refused the same way.
TEST_P(DesktopEdit, AUnicodeMinusIsRefusedWithAMessageNamingIt)
{
    LoadMinusSignKey();
    if (IsSkipped() || HasFatalFailure()) return;
    Screen s = OpenPersonalities();
    if (HasFatalFailure()) return;
    // The clipboard: «−5» copied in the "Сохранить как" dialog, which is closed again.
    ASSERT_TRUE(ChooseMenuSettled("Файл", "Сохранить как...", Picture("minus_01_file_menu")));
    WaitForThing("top", "Сохранить как");
    WaitForKeyboardOn("Сохранить как");
    ASSERT_TRUE(Key("ctrl+a"));
    ASSERT_TRUE(Key("U2212"));
    ASSERT_TRUE(Key("5"));
    ASSERT_TRUE(Key("ctrl+a"));
    ASSERT_TRUE(Key("ctrl+c"));
    Shot(Picture("minus_02_copied"));
    ASSERT_TRUE(Key("Escape"));
    s = WaitFor("the dialog closed", [](const Screen& now) { return now.Find("top", "Сохранить как") == nullptr; });
    WaitForKeyboardOn("Gim", false);

    s = TabTo(Sync(), kFrequency);
    ASSERT_EQ(FocusId(s), kFrequency) << s.windows;
    const std::string frequency = EditText(s, kFrequency);
    ASSERT_FALSE(frequency.empty()) << s.windows;
    ASSERT_TRUE(Key("ctrl+a"));
    ASSERT_TRUE(Key("ctrl+v"));
    s = AnswerMessage(Picture("minus_03_pasted"), kFrequency);
    EXPECT_EQ(EditText(s, kFrequency), frequency) << s.windows;

    // The minus typed: refused the same way, the text as it was.
    ASSERT_TRUE(Key("U2212"));
    s = AnswerMessage(Picture("minus_04_typed"), kFrequency);
    EXPECT_EQ(EditText(s, kFrequency), frequency) << s.windows;
}

INSTANTIATE_TEST_SUITE_P(Screens, DesktopEdit, ::testing::ValuesIn(kDesktops), DesktopName);

} // namespace
