// The summary report end to end on the display: the command opens the
// dialog over a codeplug of the richest model, the dialog is pictured,
// prints into a PDF file and saves through a scripted file dialog, and its
// opening writes the summary file beside a registered application; with an
// invalid field the command refuses. The picture goes under the
// build folder's "screenshots" (or TAVIK_SCREENSHOT_DIR).
#include "app_window_fixture.h"

#include "app/app_ids.h"
#include "app/ext_app_bar.h"
#include "app/reg_key_helper.h"
#include "app/main_frame.h"
#include "app/tavik_app.h"
#include "document/doc_commands.h"
#include "document/doc_versions.h"
#include "document/tavik_doc.h"
#include "identity/mdf_db.h"
#include "identity/radinfo_db.h"
#include "platform/qt/qt_print.h"
#include "platform/ui/ui_mainfrm.h"
#include "platform/win/codepage.h"
#include "platform/win/msgbox.h"
#include "platform/win/registry.h"
#include "platform/win/services.h"
#include "platform/win/window.h"
#include "report/report.h"

#include <QElapsedTimer>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>

namespace qtd::test {
namespace { namespace TAVIK_TEST_FILE {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are, so line ends count when the result is compared with the
// summary text. A file that cannot be opened gives an empty string, which fails against the
// non-empty expected text.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A codeplug file of the richest model: mobile, Main head, full display,
// conventional and JX, every signalling system.
bool MakeRichestFile(const std::string& path)
{
    CTavikDoc doc;
    // On failure nothing is saved, and OpenRichest reports it through its EXPECT_TRUE.
    if (!NewMobileMainCodeplug(doc, 3))
        return false;
    // DbPart takes no document, so these flags go to whichever codeplug is current; they have to
    // be set before the save below for the file to carry them.
    for (Am_Slot_Key key : {MDF_CNV_CAPABLE, MDF_ZUV_LTR, MDF_ZUV_CNV, MDF_PILVAN, MDF_DTMF})
        DbPart(MDF_PART).Get_Object(key).Set(SLOT_VALUE, true);
    SaveAsVersionThree(doc);
    return doc.OnSaveDocument(path.c_str());
}

class ReportScreenshot : public AppWindowTest {
protected:
    void SetUp() override
    {
        // Each test gets a folder of its own, so a summary file found there was written by that
        // test.
        std::random_device rd;
        folder_ = fs::temp_directory_path() / ("tavik-report-" + std::to_string(rd()));
        fs::create_directories(folder_ / "app");
        DisplayOptions options;
        // The print's answer is fixed before the application starts; the test later counts the
        // pages of this very file.
        options.printAnswer = (folder_ / "summary.pdf").string();
        StartApp(options);
        // A failed ASSERT inside StartApp leaves only StartApp, so SetUp has to stop by itself
        // before it uses frame_.
        if (HasFatalFailure()) return;
        // A registered external application, whose folder gets the summary.
        std::ofstream(folder_ / "app" / "app.exe") << "#!/bin/sh\n";
        // The temporary stream above is closed at the end of its statement, so the file exists by
        // now and can be made executable.
        fs::permissions(folder_ / "app" / "app.exe", fs::perms::owner_all);
        CRegKeyHelper key;
        ASSERT_EQ(key.Create(HKEY_LOCAL_MACHINE, (std::string(kExtAppsKey) + "\\App1").c_str()), ERROR_SUCCESS);
        ASSERT_EQ(key.WriteString("ExternalAppName", "Приложение"), ERROR_SUCCESS);
        ASSERT_EQ(key.WriteString("ExternalAppPath", Text(folder_ / "app" / "app.exe").c_str()), ERROR_SUCCESS);
        key.Close();
        // The bar reads the entry by the key name written above, so the values must be stored
        // first. The count below proves that the entry was accepted; without it the summary would
        // have no folder to go to.
        frame_->GetExtAppBar().ReadExtApp("App1");
        ASSERT_EQ(frame_->GetExtAppPathList().GetCount(), 1);
    }
    void TearDown() override
    {
        // The application is shut down before its folder goes. The error_code form of remove_all
        // keeps a failed removal from throwing.
        AppWindowTest::TearDown();
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    // The application takes its narrow strings in code page 1251, while the path gives UTF-8.
    static std::string Text(const fs::path& path) { return win::Utf8ToCp1251(path.u8string()); }
    CTavikDoc* OpenRichest()
    {
        const std::string path = Text(folder_ / "richest.cpg");
        // ASSERT cannot be used in a function that returns a value, so the callers check the
        // returned document for null.
        EXPECT_TRUE(MakeRichestFile(path));
        auto* doc = DYNAMIC_DOWNCAST(CTavikDoc, app_->OpenDocumentFile(path.c_str()));
        win::PumpMessages();
        return doc;
    }
    // SendMessage returns only when the command is done, with any modal dialog it ran. Scripts and
    // recorders must therefore be in place before this call.
    void RunSummaryCommand() { ::SendMessage(frame_->m_hWnd, WM_COMMAND, MAKEWPARAM(ID_PRINT_SUMMARY_CMD, 0), 0); }
    // The pages the recording printer gives the text with the PDF printer's
    // page and line height, on the layout the dialog prints with.
    int FakePages(const std::string& text)
    {
        std::unique_ptr<win::PrintDevice> probe = OpenPdfPrinter(folder_ / "probe.pdf");
        win::PrintFont font;
        font.face = "Courier New";
        // A tenth of an inch in device units: 120 at 1200 units to the inch.
        font.height = probe->GetDeviceCaps(win::LOGPIXELSY) / 10;
        probe->SelectFont(font);
        const int width = probe->GetDeviceCaps(win::HORZRES), height = probe->GetDeviceCaps(win::VERTRES);
        const RECT rect{200, 300, width, height - 500};
        // DT_CALCRECT writes the measured size back into its rectangle, so each call has its own
        // copy and rect stays whole for the printing below.
        RECT one = rect, two = rect;
        const int first = probe->DrawText("Строка", one, win::DT_CALCRECT | win::DT_WORDBREAK);
        // The line step is the height of two lines less that of one: if one measures 40 and two
        // measure 85, it is 45. This counts any gap between lines, which the height of a single
        // line could miss.
        const int spacing = probe->DrawText("Строка\r\nСтрока", two, win::DT_CALCRECT | win::DT_WORDBREAK) - first;
        win::FakePrintDevice fake;
        fake.horzRes = width;
        fake.vertRes = height;
        fake.charWidth = 1;  // the summary's lines fit the page's width
        fake.lineHeight = spacing;
        return win::PrintTextPages(fake, "Telvyn", text, rect, height - 500).pages;
    }

    fs::path folder_;
};

TEST_F(ReportScreenshot, TheSummaryIsShownPrintedSavedAndWrittenBesideTheApplication)
{
    CTavikDoc* doc = OpenRichest();
    ASSERT_NE(doc, nullptr);
    doc->MakeContextCurrent();
    CPrintSummaryDlg builder;
    // The text is built without opening the dialog. It is the one reference for the edit box, the
    // saved file and the file beside the application, and the PDF's page count is checked against
    // it too.
    const std::string expected = builder.BuildSummaryText();
    ASSERT_FALSE(expected.empty());

    win::ScopedRecordingMessageBoxes boxes;
    win::ScopedScriptedFileDialogs files;
    files.Answer(folder_ / "saved.txt");
    win::ScopedModalScript script;
    std::string shown;
    // Runs while the dialog is open, inside RunSummaryCommand. It prints, saves and then cancels,
    // and the cancel is what lets the command return.
    script.Add([&](HWND dialog) {
        display_->Flush();
        const win::Window* edit = win::WindowFromHandle(::GetDlgItem(dialog, IDC_SUMMARY_TEXT));
        ASSERT_NE(edit, nullptr);
        shown = edit->text;
        const QImage image = display_->Grab(dialog);
        EXPECT_FALSE(image.isNull());
        // A blank or half-drawn dialog would have very few colours.
        EXPECT_GT(ColourCount(image), 4);
        QDir().mkpath(ScreenshotFolder());
        EXPECT_TRUE(image.save(ScreenshotFolder() + QStringLiteral("/report_summary.png")));
        ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDC_SUMMARY_PRINT, BN_CLICKED), 0);
        ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDC_SUMMARY_SAVE, BN_CLICKED), 0);
        ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    RunSummaryCommand();
    win::PumpMessages();
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(shown, expected);
    // Printing reports where it went; saving adds no box of its own.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text.rfind("Напечатано в:", 0), 0u) << win::Cp1251ToUtf8(boxes.shown[0].text);
    const int pages = PdfPages(folder_ / "summary.pdf");
    // With a single page, the comparison below would say nothing about where pages break.
    EXPECT_GT(pages, 1);
    EXPECT_EQ(pages, FakePages(expected));
    EXPECT_EQ(ReadFile(folder_ / "saved.txt"), expected);
    EXPECT_EQ(ReadFile(folder_ / "app" / "Telvyn.txt"), expected);
}

TEST_F(ReportScreenshot, WithAnInvalidFieldTheCommandRefusesAndWritesNothing)
{
    CTavikDoc* doc = OpenRichest();
    ASSERT_NE(doc, nullptr);
    doc->MakeContextCurrent();
    // One invalid field is enough for the refusal.
    doc->SetFieldInvalid(DbPart(RADINFO_PART).Get_Object(RADINFO_SERIAL), true);
    win::ScopedRecordingMessageBoxes boxes;
    win::ScopedModalScript script;
    RunSummaryCommand();
    win::PumpMessages();
    // No step was added to the script, so seen stays empty only if no modal dialog came up at all.
    EXPECT_TRUE(script.seen.empty());
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{kInvalidFieldsSummaryText});
    EXPECT_FALSE(fs::exists(folder_ / "app" / "Telvyn.txt"));
}

}} // namespace
} // namespace qtd::test
