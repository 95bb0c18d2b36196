// The summary dialog: the text it shows and writes beside the external
// applications, printing on the recording printer and saving to a file.
#include "report/report.h"
#include "summary_fixture.h"

#include "document/doc_commands.h"
#include "platform/win/input.h"
#include "platform/win/msgbox.h"
#include "platform/win/services.h"
#include "platform/win/window.h"
#include "tests/win/replace_targets.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

namespace { namespace TAVIK_TEST_FILE {

using namespace reporttest;

// Runs the summary dialog under scripted modal runs and checks what it shows, writes, prints and
// saves. The fixture fills a database root and takes over the source of application paths;
// RunDialog then opens the dialog, runs an action while it is shown and ends it. Recorders for
// message boxes, the printer and file dialogs must exist before the dialog opens, and the checks
// read them once it has closed. Files are read back as raw bytes, so line ends count in the
// comparisons.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class SummaryDialogTest : public SummaryDb {
public:
    void SetUp() override
    {
        // Must come first: it creates the root that AddRadInfo and AddSet fill, and it sets
        // regionId to 0, which would undo the region chosen below.
        SummaryDb::SetUp();
        std::random_device rd;
        folder = std::filesystem::temp_directory_path() / ("tavik-report-" + std::to_string(rd()));
        std::filesystem::create_directories(folder);
        // The lambda reads appPaths when it is called, so a test may fill the list after SetUp. It
        // holds this fixture's address, so TearDown has to put the previous source back.
        previousPaths = SetExtAppPathSource([this] { return appPaths; });
        AddRadInfo("SN42", "R01", "AAH25");
        // Region 2 puts "LB" before the model number, so the printed header reads LBAAH25.
        caps.regionId = 2;
        zones = AddSet(root, 5400, ZonePrototype(0), 40);  // a text of several pages
        AddSet(root, 5719, Holder({{5720, "123"}, {5721, "ИМЯ"}}), 3);
    }
    void TearDown() override
    {
        SetExtAppPathSource(previousPaths);
        // With an error code, remove_all reports a failure instead of throwing, and the base
        // TearDown below still runs.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        SummaryDb::TearDown();
    }
    // Opens the dialog, runs `act` on it while it is shown, and closes it.
    void RunDialog(CPrintSummaryDlg& dialog, const std::function<void()>& act)
    {
        // DoModal does not return until the dialog ends, so the closing step has to be scripted
        // before the call. The references it captures stay valid because it runs inside DoModal.
        win::ScopedModalScript script;
        script.Add([&](HWND) {
            act();
            dialog.EndDialog(IDCANCEL);
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        // Without this check an action that never ran could go unnoticed.
        EXPECT_TRUE(script.Done());
    }
    std::string AppPath(const std::string& name) const { return win::PathToText(folder / name); }

    std::filesystem::path folder;
    std::vector<std::string> appPaths;
    ExtAppPathSource previousPaths;
    CDbRecSet zones;
};

TEST_F(SummaryDialogTest, TheDialogShowsTheSameTextItWritesBesideTheApplications)
{
    std::filesystem::create_directories(folder / "b");
    appPaths = {AppPath("a.exe"), AppPath("b") + "/", "relative.exe", AppPath("a2.exe")};
    CPrintSummaryDlg dialog;
    const std::string built = dialog.BuildSummaryText();
    ASSERT_FALSE(built.empty());
    // Building returns the text without storing it; SummaryText is still empty here and holds the
    // same text after the dialog has been shown.
    EXPECT_TRUE(dialog.SummaryText().empty());
    std::string shown;
    bool readOnly = false;
    RunDialog(dialog, [&] {
        CString text;
        dialog.GetDlgItemText(IDC_SUMMARY_TEXT, text);
        shown = text.str();
        const win::Window* edit = win::WindowFromHandle(dialog.GetDlgItem(IDC_SUMMARY_TEXT)->GetSafeHwnd());
        // If no window is found the flag stays false, and the check below fails instead of a null
        // pointer being read.
        readOnly = edit && edit->edit.readOnly;
    });
    EXPECT_EQ(shown, built);
    EXPECT_TRUE(readOnly);
    EXPECT_EQ(dialog.SummaryText(), built);
    EXPECT_EQ(ReadFile(folder / "Telvyn.txt"), built);       // two applications, one file
    EXPECT_EQ(ReadFile(folder / "b" / "Telvyn.txt"), built);  // a path ending in a separator
    EXPECT_FALSE(std::filesystem::exists("Telvyn.txt"));     // a path without a folder is skipped
}

TEST_F(SummaryDialogTest, WithoutApplicationsNothingIsWrittenAndTheDialogOpens)
{
    CPrintSummaryDlg dialog;
    bool opened = false;
    RunDialog(dialog, [&] { opened = true; });
    EXPECT_TRUE(opened);
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

// The dialog by keys: it opens with the focus in its text, where Enter
// and the arrows stay; Tab goes on to "Печать" and back; Escape in the text
// closes the dialog, as "Закрыть" does.
TEST_F(SummaryDialogTest, EscapeInTheTextClosesTheDialog)
{
    CPrintSummaryDlg dialog;
    // RunDialog is not used here because it would end the dialog itself; this script leaves the
    // closing to the Escape key, so a dialog that ignored it would not return.
    win::ScopedModalScript script;
    bool focused = false, stayed = false, tabbed = false, back = false;
    script.Add([&](HWND h) {
        const HWND text = ::GetDlgItem(h, IDC_SUMMARY_TEXT);
        focused = ::GetFocus() == text;
        win::input::PressKey(VK_RETURN);
        win::input::PressKey(VK_DOWN);
        // IsWindow comes first, since a destroyed dialog has no window to look up. The ended flag
        // also catches a dialog that was told to close but still exists.
        stayed = ::IsWindow(h) && !win::WindowFromHandle(h)->dialog.ended && ::GetFocus() == text;
        win::input::PressKey(VK_TAB);
        tabbed = ::GetFocus() == ::GetDlgItem(h, IDC_SUMMARY_PRINT);
        win::input::PressKey(VK_TAB, FSHIFT);
        back = ::GetFocus() == text;
        win::input::PressKey(VK_ESCAPE);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(script.unexpected, 0);
    EXPECT_TRUE(focused);
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(tabbed);
    EXPECT_TRUE(back);
}

// The text a printed job drew, page by page, from the recording printer.
struct Printed {
    std::vector<std::string> texts;    // DrawText of each page
    std::vector<std::string> outs;     // TextOut lines
};
Printed ReadCalls(const win::FakePrintDevice& device)
{
    Printed p;
    for (const std::string& call : device.calls) {
        if (call.rfind("DrawText ", 0) == 0) {
            // The inner find stops at the blank after "DrawText", the outer one at the blank after
            // the rectangle. The rectangle must therefore hold no blank, while the page text may:
            // "DrawText RECT A B" gives "A B".
            const std::size_t text = call.find(' ', call.find(' ') + 1);  // after the rectangle
            p.texts.push_back(call.substr(text + 1));
        } else if (call.rfind("TextOut ", 0) == 0) {
            p.outs.push_back(call);
        }
    }
    return p;
}

TEST_F(SummaryDialogTest, PrintingLaysOutPagesWithHeaderRulesAndNumbers)
{
    struct Case {
        // Height of the page; the expected positions of the lower rule and the page number are
        // derived from it.
        int vertRes;
        std::size_t rule;
    } cases[] = {{6389, 111}, {3000, 221}};
    for (const Case& c : cases) {
        win::ScopedRecordingMessageBoxes boxes;
        win::ScopedRecordingPrinter printer;
        printer.device.vertRes = c.vertRes;
        CPrintSummaryDlg dialog;
        RunDialog(dialog, [&] { dialog.OnPrintText(); });
        ASSERT_EQ(printer.dialogs.size(), 1u);
        EXPECT_EQ(printer.dialogs[0].flags, win::PD_NOSELECTION | win::PD_NOPAGENUMS | win::PD_HIDEPRINTTOFILE |
                                                win::PD_USEDEVMODECOPIESANDCOLLATE);
        const Printed p = ReadCalls(printer.device);
        ASSERT_GE(p.texts.size(), 2u) << c.vertRes;
        std::string all;
        for (const std::string& page : p.texts) {
            // The height allowed is the page height less 500: 5889 for 6389 and 2500 for 3000.
            // Lines are counted as wrapped at a width of 4600.
            all += page;
            // What a page draws fits between the rules.
            EXPECT_LE(printer.device.LineCount(page, 4800 - 200) * printer.device.lineHeight, c.vertRes - 500);
        }
        // Joined without anything between them, the pages must give the whole text, so a page
        // break neither drops nor repeats a character.
        EXPECT_EQ(all, dialog.SummaryText());
        const std::string rule(c.rule, '_');
        for (std::size_t page = 1; page <= p.texts.size(); ++page) {
            // Each page makes four TextOut calls in a fixed order: header, upper rule, lower rule,
            // page number. Page 2 thus starts at index 4.
            const std::size_t at = (page - 1) * 4;
            ASSERT_LT(at + 3, p.outs.size());
            EXPECT_EQ(p.outs[at], "TextOut 100,25 Серийный номер: SN42, Model Num: LBAAH25");
            EXPECT_EQ(p.outs[at + 1], "TextOut 100,100 " + rule);
            EXPECT_EQ(p.outs[at + 2], "TextOut 100," + std::to_string(c.vertRes - 200) + " " + rule);
            EXPECT_EQ(p.outs[at + 3],
                      "TextOut 4600," + std::to_string(c.vertRes - 100) + " " + std::to_string(page));
        }
        EXPECT_EQ(printer.device.calls.back(), "EndDoc");
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Напечатано в:Тестовый принтер"});
    }
}

TEST_F(SummaryDialogTest, PrintingCancelledDoesNothingAndFailuresAreReported)
{
    {
        win::ScopedRecordingMessageBoxes boxes;
        win::ScopedRecordingPrinter printer;
        // The print dialog is answered with a cancel, which must start no job and show no message.
        printer.answers = {false};
        CPrintSummaryDlg dialog;
        RunDialog(dialog, [&] { dialog.OnPrintText(); });
        EXPECT_TRUE(printer.device.calls.empty());
        EXPECT_TRUE(boxes.shown.empty());
    }
    struct Case {
        const char* what;
        bool failStartDoc;
        // 0 lets every page end; 1 makes the first page fail.
        int failEndPageAt;
        const char* error;
    } cases[] = {
        {"the job does not start", true, 0, "Принтер \"Тестовый принтер\" недоступен."},
        {"a page does not end", false, 1, "Ошибка печати на \"Тестовый принтер\"."},
    };
    for (const Case& c : cases) {
        win::ScopedRecordingMessageBoxes boxes;
        win::ScopedRecordingPrinter printer;
        printer.device.failStartDoc = c.failStartDoc;
        printer.device.failEndPageAt = c.failEndPageAt;
        CPrintSummaryDlg dialog;
        RunDialog(dialog, [&] { dialog.OnPrintText(); });
        // Both failures must finish with AbortDoc, even the one where the job never started.
        EXPECT_EQ(printer.device.calls.back(), "AbortDoc") << c.what;
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{std::string("Не удалось напечатать сводку: ") + c.error})
            << c.what;
    }
}

TEST_F(SummaryDialogTest, SavingWritesTheTextAsItIsOrSaysWhyNot)
{
    win::ScopedRecordingMessageBoxes boxes;
    win::ScopedScriptedFileDialogs files;
    // Answers are used up in the order they are queued, one for each save below: a good path, a
    // cancel, a path in a folder that does not exist.
    files.Answer(folder / "summary.txt");
    files.Cancel();
    files.Answer(folder / "missing" / "summary.txt");
    CPrintSummaryDlg dialog;
    RunDialog(dialog, [&] {
        dialog.OnSaveToFile();
        dialog.OnSaveToFile();
        dialog.OnSaveToFile();
    });
    ASSERT_EQ(files.requests.size(), 3u);
    const win::FileDialogRequest& request = files.requests[0];
    EXPECT_FALSE(request.open);
    EXPECT_EQ(request.defaultExtension, "txt");
    EXPECT_EQ(request.filter, "Текстовые файлы (*.txt)|*.txt|Все файлы (*.*)|*.*||");
    EXPECT_EQ(request.initialPath.filename(), "PrintSummary");
    EXPECT_NE(request.flags & OFN_OVERWRITEPROMPT, 0u);
    EXPECT_EQ(ReadFile(folder / "summary.txt"), dialog.SummaryText());
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
    // One message for three saves: the successful and the cancelled one stay silent.
    ASSERT_EQ(boxes.shown.size(), 1u);
    // Compares the start of the message; what follows the path is left open.
    EXPECT_EQ(boxes.shown[0].text.rfind("Не удалось сохранить сводку в файл " + AppPath("missing/summary.txt"), 0), 0u)
        << win::Cp1251ToUtf8(boxes.shown[0].text);
}

// A summary saved over a file keeps what the file had, as every whole-file
// write does (permissions, owner, group, access list, attributes, other
// names), and a new one follows the user's umask.
TEST_F(SummaryDialogTest, ASavedSummaryKeepsWhatTheFileHadAndANewOneFollowsTheUmask)
{
    win::ScopedRecordingMessageBoxes boxes;
    win::ScopedScriptedFileDialogs files;
    CPrintSummaryDlg dialog;
    files.Answer(folder / "reference.txt");
    RunDialog(dialog, [&] { dialog.OnSaveToFile(); });
    // The text saved here is what every target below must hold. It must not be empty, because
    // ReadFile also gives an empty string for a file it cannot open.
    const std::string text = ReadFile(folder / "reference.txt");
    ASSERT_FALSE(text.empty());
    replacetest::RunTargetCases(
        folder / "targets", replacetest::KeptFileCases(),
        [&](const std::filesystem::path& saved, std::string& error) {
            // Drops the messages of the previous target, which would otherwise make this one count
            // as failed.
            boxes.shown.clear();
            files.Answer(saved);
            RunDialog(dialog, [&] { dialog.OnSaveToFile(); });
            for (const std::string& shown : boxes.Texts())
                error += shown;
            return boxes.shown.empty();
        },
        text);
}

}} // namespace
