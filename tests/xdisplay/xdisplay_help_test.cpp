// Context help on a real display (the fixture, xdisplay_fixture.h, says
// how): Shift+F1, then a click on a control, shows that control's own topic
// in the help window, its title and its number, and only then does help
// mode end; the click does nothing else (a combo box's list stays closed).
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
    // Shot, and under a window manager the program's windows pasted over
    // their frames from pictures of their own: in a picture of a frame this
    // server shows every window but the main one black.
    void FramedShot(const std::string& name)
    {
        Shot(name);
        if (!wm_.Running()) return;
        std::string tree;
        ASSERT_EQ(RunToEnd({tools_["xwininfo"], "-root", "-tree"}, XEnv(), dir_, &tree), 0) << tree;
        // A frame's window of the program, one level below the frames:
        // "        0x400014 "Справка": ("tavik" "Telvyn")  420x220+1+20  +301+254".
        static const std::regex framed(R"re(^ {8}(0x[0-9a-f]+) ".*": \("tavik" .*\s\+(-?\d+)\+(-?\d+)\s*$)re");
        std::vector<std::vector<std::string>> windows;
        std::stringstream lines(tree);
        for (std::string l; std::getline(lines, l);) {
            std::smatch m;
            if (std::regex_match(l, m, framed)) windows.push_back({m[1], m[2], m[3]});
        }
        const fs::path base = dir_ / "screen.pnm", raw = dir_ / "framed.xwd", part = dir_ / "framed.pnm",
                       next = dir_ / "framed-next.pnm";
        // The lowest first: the tree lists the topmost first.
        for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
            const std::string& id = (*it)[0];
            if (RunToEnd({tools_["xwd"], "-id", id, "-silent", "-out", raw.string()}, XEnv(), dir_) != 0) continue;
            if (RunToEnd({"/bin/sh", "-c", "\"$0\" \"$1\" > \"$2\"", tools_["xwdtopnm"], raw.string(), part.string()}, {},
                         dir_) != 0)
                continue;
            if (RunToEnd({"/bin/sh", "-c", "\"$0\" -replace \"$1\" \"$2\" \"$3\" \"$4\" > \"$5\"", tools_["pnmpaste"],
                          part.string(), (*it)[1], (*it)[2], base.string(), next.string()},
                         {}, dir_) == 0)
                fs::rename(next, base);
        }
        const fs::path png = ScreenshotFolder() / ("xdisplay_" + name + ".png");
        EXPECT_EQ(RunToEnd({"/bin/sh", "-c", "\"$0\" \"$1\" > \"$2\"", tools_["pnmtopng"], base.string(), png.string()},
                           {}, dir_),
                  0)
            << png;
    }
    // The texts the help window shows, top to bottom.
    static std::vector<std::string> HelpTexts(const Screen& s)
    {
        std::vector<std::string> texts;
        for (const Thing& t : s.things)
            if (t.kind == "label" && t.top == "Справка") texts.push_back(t.text);
        return texts;
    }
    // The line of a control in the model's part of the dump.
    static std::string ModelLine(const Screen& s, const std::string& kind, int id)
    {
        const std::string key = kind + " id=" + std::to_string(id) + " ";
        std::stringstream lines(s.windows);
        for (std::string l; std::getline(lines, l);)
            if (l.find(key) != std::string::npos) return l;
        return {};
    }
    static bool Dropped(const Screen& s, int combo)
    {
        return ModelLine(s, "ComboBox", combo).find(" dropped") != std::string::npos;
    }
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
        std::this_thread::sleep_for(500ms);
        s = Now();
        Shot(prefix + "02_radio_configuration");
        const std::string editText = ModelLine(s, "Edit", 4043);
        ASSERT_FALSE(editText.empty()) << s.windows;

        int step = 3;
        for (const HelpCase& c : kHelpCases) {
            SCOPED_TRACE(c.picture);
            const Thing control = *s.Control(c.control);
            ASSERT_TRUE(Key("shift+F1"));
            std::this_thread::sleep_for(500ms);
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
            // Time for a list to drop, had the click gone on to the control.
            std::this_thread::sleep_for(1s);
            s = Now();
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
        std::this_thread::sleep_for(500ms);
        s = Now();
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

TEST_F(DesktopHelp, TheExternalApplicationBarsCheckBoxShowsItsTipWithoutAWindowManager) { TheLastFileBoxShowsItsTip(false); }

TEST_F(DesktopHelp, TheExternalApplicationBarsCheckBoxShowsItsTipUnderAWindowManager) { TheLastFileBoxShowsItsTip(true); }

} // namespace
