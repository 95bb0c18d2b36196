// The external-application bar: registrations read from the registry, one
// button each, programs started as separate processes with "AppNoParams",
// the program picked again with the check box cleared, the Borvik
// registration when the Halvorn software is installed, and the failures.
#include "tests/app/app_fixture.h"

#include "app/ext_app_bar.h"

using namespace apptest;

namespace { namespace TAVIK_TEST_FILE {

// Root key for the whole file. Each registration is a subkey under it with the two values
// ExternalAppName and ExternalAppPath.
const std::string kApps = std::string("HKLM\\") + kExtAppsKey;

// Tests that need registrations write them before Start(), because the bar is filled from the
// registry during startup; the tests then look at the bar, the message boxes and the recorded
// process starts.
class ExtAppBarTest : public ShellTest {
protected:
    // Writes the values as given, with no check of the path, so a test can register an empty path
    // or a file that does not exist. A failed ASSERT here leaves only this helper: the test is
    // marked failed but its body goes on.
    void Register(const std::string& subKey, const std::string& name, const std::string& path)
    {
        ASSERT_TRUE(win::registry::SetString(kApps + "\\" + subKey, "ExternalAppName", name));
        ASSERT_TRUE(win::registry::SetString(kApps + "\\" + subKey, "ExternalAppPath", path));
    }
    // Creates the program in the temporary folder first, so the registered path points to a real
    // file. The file name doubles as the registered name.
    void RegisterProgram(const std::string& subKey, const std::string& fileName)
    {
        Register(subKey, fileName, win::PathToText(folder.Program(fileName)));
    }
    CExtAppBar& Bar() { return Frame()->GetExtAppBar(); }
    // Copies the frame's list in its own order, head first. GetNext returns the current element
    // and moves pos on; pos turns null after the last one, and an empty list gives an empty
    // vector.
    std::vector<std::string> PathList()
    {
        std::vector<std::string> out;
        const CStringList& list = Frame()->GetExtAppPathList();
        for (POSITION pos = list.GetHeadPosition(); pos;) out.push_back(list.GetNext(pos).str());
        return out;
    }
    HWND CheckBox() { return ::GetDlgItem(Bar().GetDialogBar().m_hWnd, static_cast<int>(IDC_EXT_APP_LAST_FILE)); }

    // GoogleTest builds a new fixture object for each test, so names such as "proga" can be reused
    // without one test seeing another's files.
    TempFolder folder;
};

TEST_F(ExtAppBarTest, WithoutRegistrationsThereIsNoBarAndNoMessage)
{
    ASSERT_TRUE(Start());
    EXPECT_NE(Frame(), nullptr);
    EXPECT_FALSE(Bar().HasBars());
    EXPECT_EQ(Bar().GetEntryCount(), 0);
    EXPECT_TRUE(boxes->shown.empty());
    // Without a bar the answer is false, whereas a bar with buttons starts with the box set.
    EXPECT_FALSE(Bar().IsUseLastFileName());
}

TEST_F(ExtAppBarTest, EachValidRegistrationGetsAButtonInRegistryOrder)
{
    RegisterProgram("ProgA", "proga");
    RegisterProgram("ProgB", "progb");
    RegisterProgram("ProgC", "progc");
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Bar().HasBars());
    CToolBar& toolbar = Bar().GetToolBar();
    // Fatal on a mismatch, because the lines below index the buttons and dereference entries.
    ASSERT_EQ(toolbar.GetCount(), 3);
    // Command ids run up from 33906 in step with the entry index: entry 0 is 33906, entry 2 is
    // 33908.
    EXPECT_EQ(toolbar.GetItemID(0), 33906u);
    EXPECT_EQ(toolbar.GetItemID(1), 33907u);
    EXPECT_EQ(toolbar.GetItemID(2), 33908u);
    EXPECT_EQ(Bar().GetEntry(0)->GetName(), "proga");
    EXPECT_EQ(Bar().GetEntry(2)->GetSubKey(), "ProgC");
    EXPECT_TRUE(Bar().IsUseLastFileName());
    // Docked on top, beside the frame's first toolbar, the buttons after the dialog bar.
    ASSERT_NE(Bar().GetDialogBar().m_pDockBar, nullptr);
    EXPECT_EQ(Bar().GetDialogBar().m_pDockBar, Frame()->GetFirstToolBar()->m_pDockBar);
    EXPECT_EQ(toolbar.m_pDockBar, Bar().GetDialogBar().m_pDockBar);
    // The path list holds the paths, the last read first.
    const std::vector<std::string> paths = PathList();
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_EQ(paths[0], win::PathToText(folder.Path() / "progc"));
    EXPECT_EQ(paths[2], win::PathToText(folder.Path() / "proga"));
    EXPECT_TRUE(boxes->shown.empty());
}

TEST_F(ExtAppBarTest, TheLastFileBoxShowsItsTip)
{
    RegisterProgram("ProgA", "proga");
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Bar().HasBars());
    ASSERT_NE(CheckBox(), nullptr);
    EXPECT_EQ(win::ToolTipText(CheckBox()), "Если этот флажок снят, измените файл для внешнего приложения");
    // The bar shows tips because its style says so.
    Bar().GetDialogBar().SetBarStyle(Bar().GetDialogBar().GetBarStyle() & ~CBRS_TOOLTIPS);
    EXPECT_EQ(win::ToolTipText(CheckBox()), "");
    // This replaces the whole style rather than adding one bit; only the tooltip bit matters to
    // the check that follows.
    Bar().GetDialogBar().SetBarStyle(CBRS_TOOLTIPS);
    EXPECT_EQ(win::ToolTipText(CheckBox()), "Если этот флажок снят, измените файл для внешнего приложения");
}

TEST_F(ExtAppBarTest, ARegistrationWithAnEmptyPathGetsNoButtonButItsPathIsListed)
{
    RegisterProgram("Good", "good");
    Register("Empty", "empty", "");
    ASSERT_TRUE(Start());
    EXPECT_EQ(Bar().GetEntryCount(), 1);
    EXPECT_EQ(Bar().GetToolBar().GetCount(), 1);
    EXPECT_TRUE(boxes->shown.empty());
    const std::vector<std::string> paths = PathList();
    EXPECT_EQ(paths.size(), 2u);
    // Searched for rather than indexed, so the test does not depend on where the empty path stands
    // in the list.
    EXPECT_NE(std::find(paths.begin(), paths.end(), ""), paths.end());
}

TEST_F(ExtAppBarTest, AMissingProgramIsReportedAndGetsNoButton)
{
    // Only a path is composed here; folder.Program() is not called, so no such file is created.
    const std::string missing = win::PathToText(folder.Path() / "gone");
    Register("Gone", "gone", missing);
    RegisterProgram("Here", "here");
    ASSERT_TRUE(Start());
    EXPECT_EQ(Bar().GetEntryCount(), 1);
    // Comparing the whole list also proves that the valid program registered beside it caused no
    // message.
    EXPECT_EQ(boxes->Texts(), (std::vector<std::string>{"Неправ. путь к прил. функц. платы: " + missing}));
}

TEST_F(ExtAppBarTest, AButtonStartsItsProgramWithTheOneArgument)
{
    RegisterProgram("ProgA", "proga");
    ASSERT_TRUE(Start());
    // Goes through the toolbar window itself, while the tests below send the command id directly
    // with Command().
    win::input::ClickToolButton(Bar().GetToolBar().m_hWnd, 33906);
    ASSERT_EQ(processes->started.size(), 1u);
    EXPECT_EQ(processes->started[0].program, folder.Path() / "proga");
    EXPECT_EQ(processes->started[0].arguments, (std::vector<std::string>{"AppNoParams"}));
    EXPECT_TRUE(boxes->shown.empty());
}

TEST_F(ExtAppBarTest, AFailedStartAndAButtonWithoutProgramAreReported)
{
    RegisterProgram("ProgA", "proga");
    ASSERT_TRUE(Start());
    processes->succeed = false;
    Command(33906);
    // Restored so that the second message can come only from the missing entry, not from another
    // refused start.
    processes->succeed = true;
    // 33908 - 33906 = 2 would be the third entry, but only entry 0 exists. No button carries this
    // id, so the command has to be sent directly.
    Command(33908);
    const std::string path = win::PathToText(folder.Path() / "proga");
    EXPECT_EQ(boxes->Texts(), (std::vector<std::string>{"Не удается выполнить внешнее приложение: proga(" + path + ")",
                                                        "Ошибка: Внешнее приложение недоступно!"}));
    EXPECT_EQ(Bar().GetEntryCount(), 1);
}

TEST_F(ExtAppBarTest, WithTheBoxClearedTheProgramIsPickedAgainAndTheRegistrationRewritten)
{
    RegisterProgram("ProgA", "proga");
    // Exists on disk but is not registered, so it can reach the bar only through the file dialog.
    const std::filesystem::path newer = folder.Program("newer");
    ASSERT_TRUE(Start());
    // The box starts set, so one click clears it.
    win::input::Click(CheckBox());
    EXPECT_FALSE(Bar().IsUseLastFileName());
    win::ScopedScriptedFileDialogs dialogs;
    dialogs.Answer(newer);
    Command(33906);
    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_TRUE(dialogs.requests[0].open);
    // The dialog offers executable files: programs carry no extension here.
    const std::vector<win::FileFilter> filters = win::ParseFileFilter(dialogs.requests[0].filter);
    ASSERT_EQ(filters.size(), 1u);
    EXPECT_EQ(filters[0].text, "Исполняемые файлы");
    EXPECT_TRUE(win::MatchesFilter("newer", filters[0]));
    ASSERT_EQ(processes->started.size(), 1u);
    EXPECT_EQ(processes->started[0].program, newer);
    EXPECT_EQ(processes->started[0].arguments, (std::vector<std::string>{"AppNoParams"}));
    EXPECT_EQ(win::registry::GetString(kApps + "\\ProgA", "ExternalAppPath").value_or(""), win::PathToText(newer));
    EXPECT_EQ(win::registry::GetString(kApps + "\\ProgA", "ExternalAppName").value_or(""), "newer");
    EXPECT_EQ(Bar().GetEntry(0)->GetPath(), win::PathToText(newer));
    // A successful pick sets the box again, so the cleared state lasts for one pick only.
    EXPECT_TRUE(Bar().IsUseLastFileName());
}

TEST_F(ExtAppBarTest, AFileThatCannotRunIsRefusedAndCancelStartsNothing)
{
    RegisterProgram("ProgA", "proga");
    const auto text = folder.Path() / "notes.txt";
    // A file created by fopen gets no execute permission, which makes it unfit to run although it
    // exists.
    std::FILE* f = std::fopen(text.c_str(), "w");
    std::fputs("text", f);
    std::fclose(f);
    ASSERT_TRUE(Start());
    win::input::Click(CheckBox());
    win::ScopedScriptedFileDialogs dialogs;
    dialogs.Answer(text);
    // The refused file brings the dialog up a second time, so two answers are needed: the text
    // file, then the cancel.
    dialogs.Cancel();
    Command(33906);
    EXPECT_EQ(dialogs.requests.size(), 2u);
    EXPECT_TRUE(processes->started.empty());
    // One box for the refused file; cancelling adds none.
    ASSERT_EQ(boxes->shown.size(), 1u);
    EXPECT_NE(boxes->shown[0].text.find(win::PathToText(text)), std::string::npos);
    EXPECT_EQ(win::registry::GetString(kApps + "\\ProgA", "ExternalAppPath").value_or(""),
              win::PathToText(folder.Path() / "proga"));
    // Unlike after a successful pick, the box stays cleared.
    EXPECT_FALSE(Bar().IsUseLastFileName());
}

TEST_F(ExtAppBarTest, WithoutHalvornABrokenBorvikRegistrationAsksNothing)
{
    Register("Borvik", "", "");
    // Another key under the same Orvanta branch, showing that the branch alone does not count as
    // Halvorn being installed.
    ASSERT_TRUE(win::registry::SetString("HKLM\\SOFTWARE\\Orvanta\\Other", "x", "1"));
    ASSERT_TRUE(Start());
    EXPECT_TRUE(boxes->shown.empty());
    EXPECT_EQ(Bar().GetEntryCount(), 0);
}

TEST_F(ExtAppBarTest, WithHalvornAMissingBorvikRegistrationIsMadeAndTheUserAsked)
{
    RegisterProgram("ProgA", "proga");
    ASSERT_TRUE(win::registry::SetString("HKLM\\SOFTWARE\\Orvanta\\Halvorn Programmer", "Version", "2"));
    const std::filesystem::path tressa = folder.Program("tressa");
    win::ScopedScriptedFileDialogs dialogs;
    // Queued before Start(), since the prompt and the file dialog come up during startup.
    dialogs.Answer(tressa);
    ASSERT_TRUE(Start());
    ASSERT_EQ(boxes->shown.size(), 1u);
    EXPECT_EQ(boxes->shown[0].text,
              "Не удается выполнить внешнее приложение Tressa: Имя файла или путь к файлу недействительны.\n"
              "Повторно задайте имя файла или путь к файлу для этого приложения.");
    // The mask drops the icon and default-button bits, leaving just the set of buttons to compare.
    EXPECT_EQ(boxes->shown[0].type & MB_TYPEMASK, static_cast<unsigned>(MB_OKCANCEL));
    EXPECT_EQ(win::registry::GetString(kApps + "\\Borvik", "ExternalAppPath").value_or(""), win::PathToText(tressa));
    EXPECT_EQ(win::registry::GetString(kApps + "\\Borvik", "ExternalAppName").value_or(""), "tressa");
    // The new registration is read with the others.
    EXPECT_EQ(Bar().GetEntryCount(), 2);
}

TEST_F(ExtAppBarTest, WithHalvornACancelledPromptLeavesTheEmptyBorvikRegistration)
{
    ASSERT_TRUE(win::registry::SetString(kApps + "\\Placeholder", "ExternalAppName", ""));
    // The key is plain "Halvorn" here and "Halvorn Programmer" in the test above; either one
    // triggers the prompt.
    ASSERT_TRUE(win::registry::SetString("HKLM\\SOFTWARE\\Orvanta\\Halvorn", "Version", "2"));
    boxes->answers.push_back(IDCANCEL);
    ASSERT_TRUE(Start());
    ASSERT_EQ(boxes->shown.size(), 1u);
    EXPECT_TRUE(win::registry::KeyExists(kApps + "\\Borvik"));
    // The fallback "(none)" tells a missing value from an empty one: the value must exist and be
    // empty.
    EXPECT_EQ(win::registry::GetString(kApps + "\\Borvik", "ExternalAppPath").value_or("(none)"), "");
    EXPECT_EQ(Bar().GetEntryCount(), 0);
}

}} // namespace
