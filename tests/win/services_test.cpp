/*
 * Exercises the platform services that dialogs and controls lean on: file filters and file
 * dialogs, help requests, starting programs, the clock and beeps, the program path, file writes
 * and number formatting. Scoped helpers declared inside a test take over a service until their
 * block ends, either feeding it scripted values or recording what was asked, so where such a
 * helper is declared decides which calls it sees. Other tests touch real files, a real process and
 * the process-wide locale, and put these back at their end.
 */
#include "platform/win/clocale.h"
#include "platform/win/services.h"
#include "platform/win/winuser.h"

#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

namespace { namespace TAVIK_TEST_FILE {

TEST(FileDialogs, FiltersSplitAsWindowsWritesThem)
{
    struct Case {
        const char* filter;
        std::vector<std::pair<std::string, std::vector<std::string>>> parts;
    };
    // Labels keep their text, even a bare "(*.srec)", while spaces around a bar are dropped. A
    // semicolon splits one part into several patterns, and an empty filter gives no parts.
    const Case cases[] = {
        {"Архивные файлы (*.cpg)|*.cpg|(*.srec)|*.srec||", {{"Архивные файлы (*.cpg)", {"*.cpg"}}, {"(*.srec)", {"*.srec"}}}},
        {"Исполняемые файлы (*.exe) | *.exe||", {{"Исполняемые файлы (*.exe)", {"*.exe"}}}},
        {"Текст|*.txt;*.log|Все файлы (*.*)|*.*||", {{"Текст", {"*.txt", "*.log"}}, {"Все файлы (*.*)", {"*.*"}}}},
        {"", {}},
    };
    for (const auto& c : cases) {
        auto parsed = win::ParseFileFilter(c.filter);
        // The loop indexes both lists, so a difference in length has to end the test here.
        ASSERT_EQ(parsed.size(), c.parts.size()) << c.filter;
        for (size_t i = 0; i < parsed.size(); ++i) {
            EXPECT_EQ(parsed[i].text, c.parts[i].first);
            EXPECT_EQ(parsed[i].patterns, c.parts[i].second);
        }
    }
    // Case is ignored, but the pattern must cover the whole name: "radio.cpg.bak" merely contains
    // ".cpg".
    auto cpg = win::ParseFileFilter("A|*.CPG||");
    EXPECT_TRUE(win::MatchesFilter("radio.cpg", cpg[0]));
    EXPECT_FALSE(win::MatchesFilter("radio.cpg.bak", cpg[0]));
}

TEST(FileDialogs, ScriptedAnswersAndTheDefaultExtension)
{
    win::ScopedScriptedFileDialogs dialogs;
    // Answers are used up in the order they are queued, one for each dialog shown.
    dialogs.Answer("/tmp/summary");
    dialogs.Cancel();
    win::FileDialogRequest save;
    save.open = false;
    // The scripted path has no extension, so "/tmp/summary" comes back as "/tmp/summary.txt".
    save.defaultExtension = "txt";
    save.filter = "Текстовые файлы (*.txt)|*.txt|Все файлы (*.*)|*.*||";
    auto first = win::ShowFileDialog(save);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->path, fs::path("/tmp/summary.txt"));
    EXPECT_FALSE(win::ShowFileDialog(save)); // cancelled
    EXPECT_FALSE(win::ShowFileDialog(save)); // script used up: cancelled
    // A request is recorded even when no answer is left for it.
    EXPECT_EQ(dialogs.requests.size(), 3u);
}

TEST(Help, ContextHelpPairsAreResolvedForTheControl)
{
    win::ScopedRecordingHelp help;
    HWND dialog = CreateWindowEx(0, WC_DIALOG, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    HWND edit = CreateWindowEx(0, WC_EDIT, "", WS_CHILD, 0, 0, 10, 10, dialog, reinterpret_cast<HMENU>(2414), nullptr, nullptr);
    // Pairs of control id and help context, ended by a pair of zeros. The edit's id 2414 picks
    // 0x2414; HELP_CONTEXT below passes its number straight through.
    const DWORD ids[] = {2413, 0x1000, 2414, 0x2414, 0, 0};
    WinHelp(edit, "tavik.hlp", HELP_WM_HELP, reinterpret_cast<ULONG_PTR>(ids));
    WinHelp(dialog, "tavik.hlp", HELP_CONTEXT, 0x209E1);
    ASSERT_EQ(help.requests.size(), 2u);
    EXPECT_EQ(help.requests[0].controlId, 2414);
    EXPECT_EQ(help.requests[0].context, 0x2414u);
    EXPECT_EQ(help.requests[1].command, HELP_CONTEXT);
    EXPECT_EQ(help.requests[1].context, 0x209E1u);
    DestroyWindow(dialog);
}

TEST(Processes, StartsAProgramWithoutWaitingAndWithoutAShell)
{
    fs::path dir = fs::temp_directory_path() / ("tavik-spawn-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // The script writes to the relative name "done", which lands here only because the folder is
    // passed as the working directory.
    fs::path marker = dir / "done";
    // The argument holds shell syntax; it must reach the program as it is.
    ASSERT_TRUE(win::StartProgram("/bin/sh", {"-c", "sleep 0.2; printf '%s' \"$0\" > done", "a; rm -rf x"}, dir));
    EXPECT_FALSE(fs::exists(marker)); // we did not wait
    // Waits up to 100 * 50 ms = 5 s. The shell creates the file before printf fills it, so
    // existence alone is not enough.
    for (int i = 0; i < 100 && !(fs::exists(marker) && fs::file_size(marker) > 0); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ifstream in(marker);
    std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(got, "a; rm -rf x");
    EXPECT_FALSE(win::StartProgram(dir / "no-such-program"));
    fs::remove_all(dir);

    // Declared after the real starts above, so only the next call is counted.
    win::ScopedRecordingProcesses recorder;
    EXPECT_TRUE(win::StartProgram("/opt/halvorn/halvorn", {}));
    ASSERT_EQ(recorder.started.size(), 1u);
    EXPECT_EQ(recorder.started[0].program, fs::path("/opt/halvorn/halvorn"));
}

TEST(Services, ClockBeepAndProgramFolder)
{
    SYSTEMTIME t;
    t.wYear = 2024;
    t.wMonth = 2;
    t.wDay = 29;
    t.wHour = 23;
    t.wMinute = 59;
    win::ScopedFixedClock clock(t);
    SYSTEMTIME got;
    GetLocalTime(&got);
    EXPECT_EQ(got.wYear, 2024);
    EXPECT_EQ(got.wDay, 29);
    EXPECT_EQ(got.wMinute, 59);

    win::ScopedRecordingBeeps beeps;
    MessageBeep(MB_OK);
    EXPECT_EQ(beeps.beeps, std::vector<UINT>{MB_OK});

    // Has to run before the path is replaced, while it still names the running program.
    EXPECT_TRUE(fs::exists(win::ProgramPath()));
    win::SetProgramPath("/opt/tavik/bin/tavik");
    char buffer[MAX_PATH];
    // The count is the path's 20 characters, without the closing zero.
    EXPECT_EQ(GetModuleFileName(nullptr, buffer, MAX_PATH), 20u);
    EXPECT_STREQ(buffer, "/opt/tavik/bin/tavik");
    EXPECT_EQ(win::ProgramFolder(), fs::path("/opt/tavik/bin"));
    win::SetProgramPath({});
}

TEST(Services, AtomicWritesLeaveTheOldFileWhenTheyFail)
{
    fs::path dir = fs::temp_directory_path() / ("tavik-atomic-" + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::path file = dir / "Telvyn.txt";
    ASSERT_TRUE(win::WriteFileAtomically(file, "old"));
    ASSERT_TRUE(win::WriteFileAtomically(file, "new"));
    std::string error;
    // The parent folder does not exist, so the write fails and fills in the reason.
    EXPECT_FALSE(win::WriteFileAtomically(dir / "missing" / "x.txt", "y", &error));
    EXPECT_FALSE(error.empty());
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "new");
    size_t files = 0;
    for (auto& e : fs::directory_iterator(dir)) (void)e, ++files;
    EXPECT_EQ(files, 1u); // no temporary file left behind
    fs::remove_all(dir);
}

TEST(CLocale, NumbersUseAPointWhateverTheLocale)
{
    const char* old = std::setlocale(LC_ALL, nullptr);
    // Copied because a later setlocale call may overwrite the string it returned.
    std::string saved = old ? old : "C";
    bool russian = std::setlocale(LC_ALL, "ru_RU.UTF-8") != nullptr;
    // 12.25 is exact in binary, so the tie rounds to the even digit, 12.2; a width of 3 does not
    // cut "-100.0".
    EXPECT_EQ(win::FormatC("%0.1f|%3.1f|%d", 12.25, -100.0, 7), "12.2|-100.0|7");
    EXPECT_DOUBLE_EQ(win::AtoF("  -0.5abc"), -0.5);
    EXPECT_EQ(win::AtoI("42x"), 42);
    EXPECT_EQ(win::AtoF("x"), 0.0);
    // The locale belongs to the whole process, so later tests would inherit a change left here.
    std::setlocale(LC_ALL, saved.c_str());
    if (!russian) GTEST_LOG_(INFO) << "ru_RU.UTF-8 is not installed; checked in the C locale only";
}

}} // namespace
