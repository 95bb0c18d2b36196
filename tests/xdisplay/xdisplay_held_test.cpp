// Enter held on a record window's buttons, on a real display, as a
// technician holds it. Beside two busy loops per core the program reads the
// key's repeats late, many at a time: once the key is up nothing more
// happens than the one repeat it may have been acting on. Held on «Добавить»
// the records stop growing with the key; held on «Удалить» each question a
// repeat answers takes a record, and once the key is up no question is
// answered and no record goes, however long the program takes to come to
// rest. A program frozen while the key is held, thawed once it is up, gets
// the hold's repeats and the release together and adds nothing for them.
// On a machine at rest a held Enter goes on adding records while it is held.
#include "xdisplay_fixture.h"

namespace {

using namespace xdisplay;

constexpr int kAppend = 58116, kDelete = 58118; // the navigator's «Добавить» and «Удалить»

class DesktopHeldKeys : public OnDesktop {
protected:
    std::string Picture(const std::string& what) const { return DesktopPicture("held", what); }
    // How many personalities the navigator counts ("Запись n из N"), or -1.
    static int Records(const Screen& s)
    {
        static const std::regex status(R"re("Запись \d+ из (\d+)")re");
        std::smatch m;
        return std::regex_search(s.windows, m, status) ? std::stoi(m[1]) : -1;
    }
    // How many questions are up: message boxes with their «Отмена».
    static int Questions(const Screen& s)
    {
        int count = 0;
        for (const Thing& t : s.things)
            if (t.kind == "button" && t.text == "Отмена" && t.top.rfind("Gim - ", 0) != 0) ++count;
        return count;
    }
    // What a held Enter did: the records the program had when it answered
    // a question asked while the key was held, and once it is at rest (two
    // answers in a row with the same records and questions); and how many
    // acts the key may still have earned between that answer and its
    // release. The key comes up a moment after the answer is read (the
    // time to start xdotool, long on a loaded machine), and the repeats the
    // server sends meanwhile, while the key is down, are the user's: one per
    // repeat period (X repeats a held key 25 times a second) from when the
    // answer was written (it is read within a poll) to the release, one the
    // program may be acting on as the key comes up, and one for rounding.
    struct Held {
        int whileHeld = -1, atRest = -1, questions = -1;
        int earned = 0;
    };
    Held HoldEnter(std::chrono::milliseconds hold)
    {
        constexpr auto kRepeatPeriod = 40ms, kAnswerSeenWithin = 100ms;
        Held held;
        EXPECT_TRUE(XDo({"keydown", "Return"}));
        std::this_thread::sleep_for(hold); // (the key held that long, as the user's finger would)
        Screen s = Sync(120s);
        const auto answered = std::chrono::steady_clock::now() - kAnswerSeenWithin;
        held.whileHeld = Records(s);
        EXPECT_TRUE(XDo({"keyup", "Return"}));
        const auto stillHeld = std::chrono::steady_clock::now() - answered;
        held.earned = 2 + static_cast<int>((stillHeld + kRepeatPeriod - 1ms) / kRepeatPeriod);
        const auto end = std::chrono::steady_clock::now() + 120s;
        for (Screen before = s;; before = s) {
            s = Sync(120s);
            if (Records(s) == Records(before) && Questions(s) == Questions(before)) break;
            if (std::chrono::steady_clock::now() > end) {
                ADD_FAILURE() << "the program never came to rest after the key came up";
                break;
            }
        }
        held.atRest = Records(s);
        held.questions = Questions(s);
        return held;
    }
};

TEST_P(DesktopHeldKeys, AHeldEnterActsOnlyWhileItIsHeld)
{
    ASSERT_TRUE(StartProgram(RichCodeplug()));
    WaitFor("the codeplug's tree", [](const Screen& now) { return now.Find("tree-item", "Информация о радиостанции") != nullptr; },
            120s);
    ASSERT_TRUE(Key("ctrl+alt+v"));
    WaitFor("the personalities' navigator", [](const Screen& now) { return Records(now) == 102 && now.Find("button", "Добавить"); },
            60s);
    // «Добавить» clicked: a record, the focus on it.
    ASSERT_TRUE(ClickSettled("button", "Добавить"));
    Screen s = WaitFor("a record added, «Добавить» focused",
                       [](const Screen& now) { return Records(now) == 103 && FocusId(now) == kAppend; });
    MakeMachineBusy();
    if (HasFatalFailure()) return;

    // ---- Held on «Добавить» on the busy machine: its press adds a record;
    // once the key is up, at most one more comes.
    Held held = HoldEnter(1500ms);
    Shot(Picture("01_enter_held_on_append"));
    EXPECT_GE(held.whileHeld, 104);
    EXPECT_LE(held.atRest, held.whileHeld + held.earned) << "records added after the key came up (" << held.earned << " earned)";
    EXPECT_EQ(held.questions, 0);
    s = Sync();
    EXPECT_EQ(FocusId(s), kAppend) << s.windows;

    // ---- Held on «Удалить»: its press asks; a repeat read while the key is
    // held in front of the question answers it (one record); once the key
    // is up nothing is answered and nothing asked anew.
    s = KeyHandled("Tab");
    s = KeyHandled("Tab");
    ASSERT_EQ(FocusId(s), kDelete) << s.windows;
    const int before = Records(s);
    held = HoldEnter(1500ms);
    Shot(Picture("02_enter_held_on_delete"));
    EXPECT_LE(held.whileHeld, before);
    EXPECT_GE(held.atRest, held.whileHeld - held.earned) << "records deleted after the key came up (" << held.earned << " earned)";
    EXPECT_LE(held.questions, 1);
    // A question still up, asked while the key was held, is the user's: Escape.
    if (held.questions == 1) {
        ASSERT_TRUE(Key("Escape"));
        s = WaitFor("the question answered", [](const Screen& now) { return Questions(now) == 0; }, 60s);
        EXPECT_EQ(Records(Sync()), held.atRest);
    }

    // ---- Held on «Добавить» while the program gets no time at all (frozen
    // after the key's press added its record, thawed once the key is up):
    // every repeat of the hold and the release come to it together, and
    // nothing more is added. (A program that read its repeats one by one
    // would add a record for each, long after the user let go.)
    busy_.clear();
    ASSERT_TRUE(ClickSettled("button", "Добавить"));
    s = WaitFor("«Добавить» focused", [](const Screen& now) { return FocusId(now) == kAppend; });
    const int beforePress = Records(Sync());
    ASSERT_TRUE(XDo({"keydown", "Return"}));
    const int pressed = Records(WaitFor("the press's record", [&](const Screen& now) { return Records(now) > beforePress; }));
    ASSERT_TRUE(tavik_.Freeze());
    std::this_thread::sleep_for(1500ms); // (the key held that long, the program frozen)
    EXPECT_TRUE(XDo({"keyup", "Return"}));
    ASSERT_TRUE(tavik_.Thaw());
    s = Sync(120s);
    for (Screen before = s;; before = s) {
        s = Sync(120s);
        if (Records(s) == Records(before)) break;
    }
    Shot(Picture("03_enter_held_while_frozen"));
    EXPECT_LE(Records(s), pressed + 1) << "records added after the key came up";

    // ---- On a machine at rest, held on «Добавить»: records come while the
    // key is held, and stop with it.
    const int idle = Records(Sync());
    held = HoldEnter(2000ms);
    Shot(Picture("04_enter_held_at_rest"));
    EXPECT_GE(held.whileHeld, idle + 2) << "the held key did not repeat";
    EXPECT_LE(held.atRest, held.whileHeld + held.earned) << "records added after the key came up (" << held.earned << " earned)";
}

INSTANTIATE_TEST_SUITE_P(Screens, DesktopHeldKeys, ::testing::ValuesIn(kSmallDesktops), DesktopName);

} // namespace
