// Keys on the record navigator's buttons and a drag in the tree, on a real
// display under a window manager, as a technician uses them: Space held on
// ">" moves one record, once, as the key comes up; at the last record ">"
// disables itself and keeps the focus, and Space and Enter on it do nothing
// (Shift+Tab goes on from its place); a personality dragged to the tree's
// top edge and held there scrolls the tree up, and the wheel turns it during
// the drag.
#include "xdisplay_fixture.h"

namespace {

using namespace xdisplay;

constexpr int kPrevious = 0xE301, kNext = 0xE302; // the navigator's "<" and ">"

class DesktopButtons : public OnDesktop {
protected:
    std::string Picture(const std::string& what) const { return DesktopPicture("buttons", what); }
    static std::string Record(int n) { return "\"Запись " + std::to_string(n) + " из 102\""; }
    static bool Shows(const Screen& s, int record) { return s.windows.find(Record(record)) != std::string::npos; }
    // The smallest number of the personalities the tree shows (0: none).
    // The personalities as the model's tree holds them, in their order,
    // each with its node's data (a record that a drop moved comes back
    // under a new node); the marks of selection and of a drop left out.
    static std::string Personalities(const Screen& s)
    {
        std::string out;
        std::stringstream lines(s.windows);
        for (std::string line; std::getline(lines, line);) {
            const size_t name = line.find("\"Conv Pers ");
            if (name == std::string::npos) continue;
            const size_t data = line.find(" data=");
            out += line.substr(name, line.find('"', name + 1) - name + 1);
            if (data != std::string::npos) out += line.substr(data, line.find(' ', data + 1) - data);
            out += '\n';
        }
        return out;
    }
    static int TopPersonality(const Screen& s)
    {
        int top = 0;
        for (const Thing& t : s.things)
            if (t.kind == "tree-item" && t.text.rfind("Conv Pers ", 0) == 0) {
                const int n = std::atoi(t.text.c_str() + 10);
                if (top == 0 || n < top) top = n;
            }
        return top;
    }
};

TEST_P(DesktopButtons, AHeldSpaceClicksOnceKeysOnADisabledButtonDoNothingAndADragScrollsTheTree)
{
    ASSERT_TRUE(StartProgram(RichCodeplug()));
    // A codeplug of a hundred personalities takes its time to open under the sanitizers.
    WaitFor("the codeplug's tree", [](const Screen& now) { return now.Find("tree-item", "Информация о радиостанции") != nullptr; }, 60s);

    // ---- The tree: the personalities unfolded, the end of the tree shown.
    ASSERT_TRUE(ClickSettled("tree-item", "Конвенциональная персональность"));
    ASSERT_TRUE(Key("Right"));
    WaitForThing("tree-item", "Conv Pers 1");
    ASSERT_TRUE(Key("End"));
    Screen s = WaitFor("the last personality, the tree's first item out of sight", [](const Screen& now) {
        return now.Find("tree-item", "Conv Pers 102") && !now.Find("tree-item", "Информация о радиостанции");
    });
    const Thing last = *s.Find("tree-item", "Conv Pers 102");
    int top = last.y; // the top of the tree's rows in sight
    for (const Thing& t : s.things)
        if (t.kind == "tree-item") top = std::min(top, t.y);
    const int before = TopPersonality(s);
    const std::string personalities = Personalities(s);
    Shot(Picture("01_tree_end"));

    // "Conv Pers 102" dragged up to the top edge of the tree, and held there.
    const int x = last.x + 30;
    ASSERT_TRUE(XDo({"mousemove", "--sync", std::to_string(x), std::to_string(last.y + last.h / 2)}));
    ASSERT_TRUE(XDo({"mousedown", "1"}));
    for (int y = last.y + last.h / 2 - 8; y > top + 2; y -= 40) {
        ASSERT_TRUE(XDo({"mousemove", "--sync", std::to_string(x), std::to_string(y)}));
        Sync();
    }
    ASSERT_TRUE(XDo({"mousemove", "--sync", std::to_string(x), std::to_string(top + 2)}));
    s = WaitFor("the tree scrolled up to its first item under the held drag",
                [](const Screen& now) { return now.Find("tree-item", "Информация о радиостанции") != nullptr; }, 30s);
    Shot(Picture("02_drag_held_at_the_top"));
    EXPECT_NE(s.Find("tree-item", "Информация о радиостанции"), nullptr) << "the tree showed personalities from " << before;

    // The wheel during the drag turns the tree down again.
    ASSERT_TRUE(XDo({"mousemove", "--sync", std::to_string(x), std::to_string(top + 120)}));
    ASSERT_TRUE(XDo({"click", "5"}));
    s = WaitFor("the tree turned by the wheel during the drag",
                [](const Screen& now) { return now.Find("tree-item", "Информация о радиостанции") == nullptr; });
    Shot(Picture("03_wheel_during_the_drag"));
    // Given up with Escape, the button still held (Key() would let it up
    // first, as it clears what is held, and so drop): nothing marked, and
    // nothing dropped, the personalities as they were.
    ASSERT_TRUE(XDo({"key", "Escape"}));
    ASSERT_TRUE(XDo({"mouseup", "1"}));
    s = WaitFor("the drag given up", [](const Screen& now) { return now.windows.find(" drop-target") == std::string::npos; });
    EXPECT_EQ(Personalities(s), personalities);

    // ---- The navigator: the personalities one at a time, ">" clicked.
    ASSERT_TRUE(Key("ctrl+alt+v"));
    WaitFor("the first personality", [](const Screen& now) { return Shows(now, 1) && now.Find("button", ">"); }, 60s);
    ASSERT_TRUE(ClickSettled("button", ">"));
    s = WaitFor("the second personality, \">\" focused",
                [](const Screen& now) { return Shows(now, 2) && FocusId(now) == kNext; });
    // Space held on ">" for a second: one record, as the key comes up.
    int inputs = InputsHandled(Sync());
    ASSERT_TRUE(XDo({"keydown", "space", "sleep", "1", "keyup", "space"}));
    s = WaitFor("the held Space taken", [&](const Screen& now) { return InputsHandled(now) >= inputs + 2; });
    s = Sync();
    Shot(Picture("04_space_held"));
    // (Xvfb repeats a held key, as a keyboard does: more than a press and a release came.)
    EXPECT_GT(InputsHandled(s), inputs + 2) << "no repeats of the held key came";
    EXPECT_TRUE(Shows(s, 3)) << s.windows;
    EXPECT_EQ(FocusId(s), kNext) << s.windows;

    // At the last record but one by "<": Tab to ">", Space: the last record.
    ASSERT_TRUE(ClickSettled("button", ">|"));
    WaitFor("the last personality", [](const Screen& now) { return Shows(now, 102); });
    ASSERT_TRUE(ClickSettled("button", "<"));
    WaitFor("the last personality but one", [](const Screen& now) { return Shows(now, 101) && FocusId(now) == kPrevious; });
    s = KeyHandled("Tab");
    ASSERT_EQ(FocusId(s), kNext) << s.windows;
    s = KeyHandled("space");
    EXPECT_TRUE(Shows(s, 102)) << s.windows;
    // ">" has nothing more to do: disabled, it keeps the focus, and Space
    // and Enter on it do nothing.
    EXPECT_NE(ModelLine(s, "Button", kNext).find(" disabled"), std::string::npos) << s.windows;
    for (const char* key : {"space", "space", "Return", "Return"}) {
        s = KeyHandled(key);
        EXPECT_TRUE(Shows(s, 102)) << key << "\n" << s.windows;
        EXPECT_EQ(FocusId(s), kNext) << key;
    }
    inputs = InputsHandled(Sync());
    ASSERT_TRUE(XDo({"keydown", "space", "sleep", "1", "keyup", "space"}));
    WaitFor("the held Space taken", [&](const Screen& now) { return InputsHandled(now) >= inputs + 2; });
    s = Sync();
    Shot(Picture("05_keys_on_the_disabled_button"));
    EXPECT_TRUE(Shows(s, 102)) << s.windows;
    // Shift+Tab goes on from its place, to "<", whose Enter moves back.
    s = KeyHandled("shift+Tab");
    EXPECT_EQ(FocusId(s), kPrevious) << s.windows;
    s = KeyHandled("Return");
    EXPECT_TRUE(Shows(s, 101)) << s.windows;
    Shot(Picture("06_back_by_shift_tab"));
}

const Desktop kDesktops[] = {{"Openbox1024", true}};

INSTANTIATE_TEST_SUITE_P(Screens, DesktopButtons, ::testing::ValuesIn(kDesktops), DesktopName);

} // namespace
