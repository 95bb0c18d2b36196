// Keys that must answer only what they say, on a technician's desktop
// (1024x768, bare and under openbox): the question whether to save a
// changed codeplug takes the letters of its buttons as the layout that is
// on types them, so the English «y» (on the key of «Н») or «n» answers
// nothing, and Escape answers «Отмена»; a combo's open list closes by
// Alt+Up; PgDn and PgUp on a closed combo move a page of its list; a
// record moved by Alt+PgDn shows the focused field's text selected. Each
// key is sent once, and the test waits for the program to have taken it.
#include "xdisplay_fixture.h"

namespace {

using namespace xdisplay;

constexpr int kRecordStatus = 0xE30F; // "Запись n из N"
constexpr int kAlias = 4001;          // the personality's alias
constexpr int kRxFrequency = 4003;    // its receive "Частота (МГц):"
constexpr int kRxSquelchType = 4005;  // its receive "Тип ШП:"
constexpr int kRxNemra = 4008;        // its receive "Код Nemra:"
constexpr int kView = 59648;          // the view around the page
constexpr int kPage = 11;             // the rows of a combo's open list, less one

class DesktopAnswers : public OnDesktop {
protected:
    std::string Picture(const std::string& what) const { return DesktopPicture("answer", what); }

    static int Record(const Screen& s)
    {
        const Thing* status = s.Control(kRecordStatus);
        int n = 0, count = 0;
        return status && std::sscanf(status->text.c_str(), "Запись %d из %d", &n, &count) == 2 ? n : 0;
    }
    static bool OnNavigator(int id) { return id >= 0xE300 && id <= 0xE30F; }
    // The text of a control in the model's dump (its first quoted text).
    static std::string ModelText(const Screen& s, const std::string& kind, int id)
    {
        const std::string line = ModelLine(s, kind, id);
        const size_t start = line.find('"');
        return start == std::string::npos ? std::string() : line.substr(start + 1, line.find('"', start + 1) - start - 1);
    }
    // The chosen item of a combo in the model's dump (-1: none), and how
    // many it has.
    static int Chosen(const Screen& s, int combo, int* count = nullptr)
    {
        const std::string line = ModelLine(s, "ComboBox", combo);
        const size_t start = line.find(" items=[");
        const size_t end = line.rfind(']');
        if (start == std::string::npos || end == std::string::npos || end < start) return -1;
        std::stringstream items(line.substr(start + 8, end - start - 8));
        int i = 0, chosen = -1;
        for (std::string item; std::getline(items, item, '|'); ++i)
            if (!item.empty() && item[0] == '*') chosen = i;
        if (count) *count = i;
        return chosen;
    }
    // The program with the codeplug `file` (the richest of the tests) and
    // its conventional personality window, by keys; the keyboard on a
    // control of its page.
    Screen OpenPersonalities(const fs::path& file)
    {
        EXPECT_TRUE(StartProgram(file));
        WaitFor("the codeplug's tree", [](const Screen& now) { return now.Find("tree-item", "Информация о радиостанции") != nullptr; },
                60s);
        EXPECT_TRUE(Key("ctrl+alt+v"));
        return WaitFor("the personality window with the keyboard on its page", [](const Screen& now) {
            const int id = FocusId(now);
            return Record(now) == 1 && id != 0 && id != kView && !OnNavigator(id);
        }, 60s);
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
    // The question whether to save the codeplug, its alias changed to
    // «QZQ» by keys, asked by Файл > Закрыть; the keyboard in it.
    Screen AskWhetherToSave(const fs::path& file, const std::string& name)
    {
        Screen s = TabTo(OpenPersonalities(file), kAlias, 60);
        EXPECT_TRUE(Key("ctrl+a"));
        EXPECT_TRUE(XDo({"type", "--delay", "40", "QZQ"}));
        WaitFor("«QZQ» typed", [](const Screen& now) { return ModelText(now, "Edit", kAlias) == "QZQ"; });
        Press("Tab", "the alias left", [](const Screen& now) { return FocusId(now) != kAlias; });
        ChooseByKeys("F10", "Файл", "Закрыть", Picture(name + "_01_menu"));
        s = WaitFor("the question whether to save", [](const Screen& now) {
            const Thing* yes = now.Find("button", "Да");
            return yes && now.Find("button", "Нет") && now.Find("button", "Отмена") && yes->top.find("Gim - ") != 0;
        });
        if (const Thing* yes = s.Find("button", "Да")) {
            const std::string box = yes->top;
            WaitFor("the keyboard in the question", [&](const Screen&) { return XFocusName() == box; });
        }
        return s;
    }
    static bool Asking(const Screen& s) { return s.Find("button", "Да") && s.Find("button", "Нет"); }
};

// With the English layout on, the letters of yes and no, and the keys on
// which «Д» and «Н» lie, answer nothing: the question stays, the codeplug
// is open and its file as it was. Then the answer the test gives: «Д»
// saves it as it closes; Escape is «Отмена», and the codeplug stays open.
TEST_P(DesktopAnswers, AnEnglishLetterAnswersNothingInTheQuestionWhetherToSave)
{
    const struct {
        const char* name;
        const char* answer; // the key that answers, after the others
        bool closed;        // the codeplug closes (saved)
    } cases[] = {{"yes", "Cyrillic_de", true}, {"cancel", "Escape", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoadRussianLayout();
        if (IsSkipped() || HasFatalFailure()) return;
        const fs::path file = RichCodeplug();
        const std::string before = ReadFile(file);
        Screen s = AskWhetherToSave(file, c.name);
        ASSERT_TRUE(Asking(s)) << s.windows;
        FramedShot(Picture(std::string(c.name) + "_02_question"));
        for (const char* key : {"y", "n", "shift+y", "alt+y", "l", "y"}) {
            SCOPED_TRACE(key);
            s = KeyHandled(key);
            EXPECT_TRUE(Asking(s)) << s.windows;
            EXPECT_FALSE(DocumentWindows(s).empty());
            EXPECT_EQ(ReadFile(file), before);
        }
        s = Press(c.answer, "the question answered", [](const Screen& now) { return !Asking(now); });
        if (c.closed) {
            s = WaitFor("the codeplug closed", [](const Screen& now) { return DocumentWindows(now).empty(); }, 60s);
            EXPECT_NE(ReadFile(file).find("QZQ"), std::string::npos);
        } else {
            s = Sync();
            EXPECT_FALSE(DocumentWindows(s).empty()) << s.windows;
            EXPECT_EQ(ReadFile(file), before);
            EXPECT_EQ(ModelText(s, "Edit", kAlias), "QZQ") << "the change is still there to save";
        }
        Shot(Picture(std::string(c.name) + "_03_answered"));
        // The next case on a program and a file of its own.
        tavik_.Stop();
        fs::remove(file);
    }
}

// The receive squelch type: Alt+Down opens its list and Alt+Up closes it.
// NEMRA chosen, the Nemra code's list: PgDn moves a page of it, PgUp back.
TEST_P(DesktopAnswers, AltUpClosesAComboListAndPgDnMovesAPage)
{
    Screen s = TabTo(OpenPersonalities(RichCodeplug()), kRxSquelchType, 60);
    ASSERT_EQ(FocusId(s), kRxSquelchType);
    const auto listShown = [](const Screen& now) {
        return std::any_of(now.things.begin(), now.things.end(), [](const Thing& t) { return t.kind == "top" && t.text.empty(); });
    };
    const int squelch = Chosen(s, kRxSquelchType);
    s = Press("alt+Down", "the list open", [&](const Screen& now) { return Dropped(now, kRxSquelchType) && listShown(now); });
    FramedShot(Picture("combo_01_open"));
    s = Press("alt+Up", "the list closed", [&](const Screen& now) { return !Dropped(now, kRxSquelchType) && !listShown(now); });
    FramedShot(Picture("combo_02_closed"));
    EXPECT_EQ(Chosen(s, kRxSquelchType), squelch);
    EXPECT_EQ(FocusId(s), kRxSquelchType);

    Press("End", "NEMRA chosen", [](const Screen& now) {
        const Thing* code = now.Control(kRxNemra);
        return ModelText(now, "ComboBox", kRxSquelchType) == "NEMRA" && code && code->enabled;
    });
    s = TabTo(Sync(), kRxNemra, 10);
    ASSERT_EQ(FocusId(s), kRxNemra);
    int count = 0;
    int chosen = Chosen(s, kRxNemra, &count);
    ASSERT_GT(count, 2 * kPage + 1) << ModelLine(s, "ComboBox", kRxNemra);
    // A page down twice and up twice: from wherever the code is, two of
    // the moves go a whole page.
    for (const char* key : {"Next", "Next", "Prior", "Prior"}) {
        chosen = std::string(key) == "Next" ? std::min(count - 1, std::max(chosen, 0) + kPage) : std::max(0, chosen - kPage);
        s = KeyHandled(key);
        EXPECT_EQ(Chosen(s, kRxNemra), chosen) << key << ": " << ModelLine(s, "ComboBox", kRxNemra);
        EXPECT_FALSE(Dropped(s, kRxNemra));
        const Thing* shown = s.Control(kRxNemra);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->text, ModelText(s, "ComboBox", kRxNemra)) << key;
    }
    FramedShot(Picture("combo_03_paged"));
}

// Alt+PgDn and Alt+PgUp from the receive frequency: the next record's
// frequency shows whole and selected, as Tab shows it, so that typing
// replaces it.
TEST_P(DesktopAnswers, ARecordMovedByKeysShowsTheFocusedTextSelected)
{
    Screen s = TabTo(OpenPersonalities(RichCodeplug()), kRxFrequency, 60);
    ASSERT_EQ(FocusId(s), kRxFrequency);
    const struct {
        const char* key;
        int record;
    } moves[] = {{"alt+Next", 2}, {"alt+Next", 3}, {"alt+Prior", 2}};
    for (const auto& move : moves) {
        s = Press(move.key, "record " + std::to_string(move.record),
                  [&](const Screen& now) { return Record(now) == move.record; });
        s = Sync();
        const std::string text = ModelText(s, "Edit", kRxFrequency);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(FocusId(s), kRxFrequency);
        EXPECT_NE(FocusLine(s).find(" sel=0-" + std::to_string(text.size())), std::string::npos) << FocusLine(s);
    }
    FramedShot(Picture("record_selected"));
    // Typing replaces the selected text.
    ASSERT_TRUE(XDo({"type", "--delay", "40", "450"}));
    s = WaitFor("«450» in place of the frequency", [](const Screen& now) { return ModelText(now, "Edit", kRxFrequency) == "450"; });
    EXPECT_EQ(ModelText(s, "Edit", kRxFrequency), "450");
}

INSTANTIATE_TEST_SUITE_P(Screens, DesktopAnswers, ::testing::ValuesIn(kSmallDesktops), DesktopName);

} // namespace
