// The document's roads around the framework's: the recovery offer before a
// radio is read, Save and Save As with their filter, dialog and summary
// files.
#include <gtest/gtest.h>

#include <fstream>

#include "document/doc_commands.h"
#include "document/doc_roads.h"
#include "document/radio_recovery.h"
#include "document/roads_fixture.h"
#include "platform/dev/udc_dr_qel_doc.h"
#include "platform/udc/fh_file_handler.h"
#include "platform/win/msgbox.h"
#include "platform/win/services.h"

using roadstest::Bytes;

namespace { namespace TAVIK_TEST_FILE {

// The extension alone tells a radio from a file: just the exact .tmpQelDevice leads to a status
// query, and just a damaged status, 0x02 here, leads to the offer.
TEST(OpenRoad, OnlyAReadOfARadioAsksForItsStatus)
{
    struct Case {
        const char* path;
        int status;  // -1: no answer
        bool goesOn;
        std::size_t queries;
    };
    // The file rows carry the damaged status on purpose: if the radio were asked by mistake, the
    // prompt would choose exit and goesOn would come out false. A radio that does not answer is
    // not held back.
    const Case cases[] = {
        {"/home/u/codeplug.cpg", 0x02, true, 0},
        {"/home/u/noext", 0x02, true, 0},
        {"/home/u/x.tmpqeldevice", 0x02, true, 0},  // the extension must match exactly
        {"COM4.tmpQelDevice", -1, true, 1},
        {"COM4.tmpQelDevice", 0x00, true, 1},
        {"COM4.tmpQelDevice", 0x02, false, 1},
    };
    // Leaves whenever it is asked, so a row that goes on also shows that no offer was made.
    struct Prompt : IRadioRecoveryPrompt {
        bool Ask(int& choice) override
        {
            choice = kRecoveryExit;
            return true;
        }
    } prompt;
    SetRadioRecoveryPrompt(&prompt);
    for (const Case& c : cases) {
        // A new radio for each row, so the count of requests starts at zero.
        roadstest::ScopedScriptedRadio radio;
        if (c.status >= 0)
            radio.answer = [&](const Bytes&) { return Bytes{0xF3, 0x23, 0x05, static_cast<std::uint8_t>(c.status), 1}; };
        EXPECT_EQ(OfferRecoveryBeforeOpen(c.path), c.goesOn) << c.path;
        EXPECT_EQ(radio.Requests().size(), c.queries) << c.path;
    }
    SetRadioRecoveryPrompt(nullptr);
}

TEST(OpenRoad, SaveFilterNamesTheVersion)
{
    // A label and a pattern split by a bar, with two bars closing the list; the version appears in
    // the label only.
    EXPECT_EQ(BuildSaveFilter("6.00", "cpg"), "Версия 6.00 (*.cpg)|*.cpg||");
}

// A codeplug document whose packed image is given.
class SaveDoc : public CudcDrQelDoc {
public:
    BOOL PackCodeplug(std::vector<uint8_t>& image) override
    {
        image = dev::BuildSimImage({});
        return TRUE;
    }
    // Turns index 6 into "6.00", the version the save filter is expected to show.
    CString GetVersionName(signed char version) override { return CString(std::to_string(version) + ".00"); }
    // Notes the kind it was asked with and answers `chooses`; 0 stands for a user who backs out,
    // which ends the save.
    int GetVersionModelFromUser(int kind, void*, void*) override
    {
        asked.push_back(kind);
        return chooses;
    }
    std::vector<int> asked;
    int chooses = 1;
};

class SaveHost : public CDocSaveHost {
public:
    using CDocSaveHost::CDocSaveHost;
    int CheckWholeCodeplug() override
    {
        ++checks;
        return checkResult;
    }
    bool HasEmergencyRevertConflict() override { return conflict; }
    int checks = 0;
    int checkResult = 1;
    bool conflict = false;
};

class SaveRoads : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Gives the version index that becomes "6.00" in the dialog's filter.
        doc.SetSaveAsVersionIndex(6);
        SetSummaryTextBuilder([this] {
            ++summaries;
            return std::string("summary");
        });
        std::filesystem::create_directories(dir.path() / "app");
        const std::string app = (dir.path() / "app" / "app.exe").string();
        // Captures the path by value, because the local string is gone when SetUp returns and the
        // source is called later.
        SetExtAppPathSource([app] { return std::vector<std::string>{app}; });
    }
    void TearDown() override
    {
        SetSummaryTextBuilder(nullptr);
        SetExtAppPathSource(nullptr);
    }
    roadstest::TempDir dir;
    SaveDoc doc;
    // Declared after the document it refers to, so it is destroyed first.
    SaveHost host{doc};
    int summaries = 0;
};

TEST_F(SaveRoads, SaveAsAsksForAFileSavesItAndWritesTheSummaries)
{
    win::ScopedScriptedFileDialogs dialogs;
    dialogs.Answer(dir.path() / "out.cpg");
    win::ScopedRecordingMessageBoxes boxes;
    OnFileSaveAs(host);
    EXPECT_TRUE(boxes.shown.empty()) << testing::PrintToString(boxes.Texts());
    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_FALSE(dialogs.requests[0].open);
    EXPECT_EQ(dialogs.requests[0].filter, "Версия 6.00 (*.cpg)|*.cpg||");
    EXPECT_EQ(dialogs.requests[0].defaultExtension, "cpg");
    EXPECT_TRUE(doc.asked.empty());  // Save As does not ask for version and model
    CFhHeader header;
    std::vector<std::uint8_t> data;
    std::string error;
    EXPECT_TRUE(CFhFileHandler::Read(dir.path() / "out.cpg", CFhFileHandler::FH_CODEPLUG, header, data, error)) << error;
    // One application folder is listed, so the text is built once.
    EXPECT_EQ(summaries, 1);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "app" / "Telvyn.txt"));
}

TEST_F(SaveRoads, SaveAsksForVersionAndModelAndACancelledDialogStillWritesTheSummaries)
{
    win::ScopedScriptedFileDialogs dialogs;
    dialogs.Cancel();
    OnFileSave(host);
    // Save asks for version and model once, with kind 3, before the file dialog comes up.
    EXPECT_EQ(doc.asked, std::vector<int>{3});
    EXPECT_TRUE(doc.m_bVersionModelChosen);
    EXPECT_EQ(dialogs.requests.size(), 1u);
    // Cancelling the dialog saves no codeplug but does not hold back the summaries.
    EXPECT_EQ(summaries, 1);
}

TEST_F(SaveRoads, RefusalsStopTheSaveAndConflictsKeepTheSummaries)
{
    win::ScopedScriptedFileDialogs dialogs;
    host.checkResult = 0;
    // The failed check ends the save before any dialog; with the check passing, the next call ends
    // at the version and model question instead.
    OnFileSave(host);
    EXPECT_TRUE(dialogs.requests.empty());
    EXPECT_EQ(summaries, 0);
    host.checkResult = 1;
    doc.chooses = 0;
    OnFileSave(host);
    EXPECT_TRUE(dialogs.requests.empty());
    EXPECT_EQ(summaries, 0);
    // An emergency-revert conflict or an invalid field: saved, no summaries.
    host.conflict = true;
    dialogs.Answer(dir.path() / "a.cpg");
    // Goes through Save As, which does not ask for version and model, so `chooses` still being 0
    // does not stop it.
    OnFileSaveAs(host);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "a.cpg"));
    EXPECT_EQ(summaries, 0);
    // Cleared so that the invalid field alone has to keep the summaries back in the second save.
    host.conflict = false;
    // The field belongs to no database; marking it in the document is enough for the document to
    // count as having an invalid field.
    Am_Object field = qelIntObj.Create();
    doc.SetFieldInvalid(field, true);
    dialogs.Answer(dir.path() / "b.cpg");
    OnFileSaveAs(host);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "b.cpg"));
    EXPECT_EQ(summaries, 0);
}

}} // namespace
