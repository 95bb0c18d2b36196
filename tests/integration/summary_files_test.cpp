// The summary files of the external applications over a real codeplug: after
// a save of a codeplug file and after a write to the radio, "Telvyn.txt"
// beside each registered application holds the whole summary, byte for byte
// the text the summary dialog builds.
#include "tests/integration/presets.h"
#include "tests/document/roads_fixture.h"

#include "document/doc_commands.h"
#include "document/doc_roads.h"
#include "report/report.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

namespace { namespace TAVIK_TEST_FILE {

using namespace integ;
using doctest::FileImage;
using doctest::TempFolder;

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class SummaryFilesOfARichCodeplug : public roadstest::SimRadioTest {
protected:
    void SetUp() override
    {
        doctest::RegisterStringsOnce();
        apps = std::filesystem::path(folder.File("apps"));
        std::filesystem::create_directories(apps / "first");
        std::filesystem::create_directories(apps / "second");
        previousBuilder = SetSummaryTextBuilder(nullptr);  // the summary dialog's own text
        const std::string base = apps.string();
        SetExtAppPathSource([base] {
            return std::vector<std::string>{base + "/first/one.exe", base + "/second/two.exe"};
        });
    }
    void TearDown() override
    {
        SetExtAppPathSource(nullptr);
        SetSummaryTextBuilder(previousBuilder);
        roadstest::SimRadioTest::TearDown();
    }
    void RemoveSummaries()
    {
        std::filesystem::remove(apps / "first" / "Telvyn.txt");
        std::filesystem::remove(apps / "second" / "Telvyn.txt");
    }
    void ExpectSummaries(CTavikDoc& doc, const char* after)
    {
        doc.MakeContextCurrent();
        CPrintSummaryDlg dialog;
        const std::string text = dialog.BuildSummaryText();
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(ReadFile(apps / "first" / "Telvyn.txt"), text) << after;
        EXPECT_EQ(ReadFile(apps / "second" / "Telvyn.txt"), text) << after;
    }

    FixedDate date;
    win::ScopedRecordingMessageBoxes boxes;
    RightPassword password;
    TempFolder folder;
    std::filesystem::path apps;
    SummaryTextBuilder previousBuilder;
};

TEST_F(SummaryFilesOfARichCodeplug, ASaveAndAWriteLeaveTheWholeSummaryBesideEveryApplication)
{
    // The richest new mobile: every feature's section has something to say.
    const Preset* rich = &FindPreset(3, 11);
    const std::string path = folder.File("rich.cpg");
    std::string why;
    ASSERT_GT(MakePresetFile(*rich, path, folder.File("model.cpg"), why), 0) << why;

    CTavikDoc doc;
    doc.SetCurUUID(GetRadioModels()[rich->family].guid);
    ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
    doc.SetPathName(path.c_str());  // as the document template does after an open
    // The Save command, as the technician gives it: the codeplug goes back
    // into its own file.
    RemoveSummaries();
    const Bytes before = FileImage(path);
    std::filesystem::resize_file(path, 0);  // the save writes it whole again
    boxes.shown.clear();
    OnFileSave(doc.GetRoads().Saves());
    EXPECT_EQ(FirstDifference(FileImage(path), before), "same") << ::testing::PrintToString(boxes.Texts());
    ExpectSummaries(doc, "after the save");

    RemoveSummaries();
    StartSim(FileImage(path));
    doc.MakeContextCurrent();
    ASSERT_TRUE(doc.OnQelWriteDevice()) << ::testing::PrintToString(boxes.Texts());
    ExpectSummaries(doc, "after the write");
}

}} // namespace
