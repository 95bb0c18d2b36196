// Faults across features: a list that applies with nothing selected is
// invalid at once, and never packed as "-1" into a codeplug: the save and the
// write refuse with the system's message, leaving the file, the radio and the
// document as they were.
#include "tests/integration/presets.h"
#include "tests/document/roads_fixture.h"

#include "signalling/sigcfg_db.h"

#include <gmock/gmock.h>

namespace {

using namespace integ;

class IntegrationFaults : public roadstest::SimRadioTest {
protected:
    void SetUp() override { doctest::RegisterStringsOnce(); }
    FixedDate date;
    win::ScopedRecordingMessageBoxes boxes;
    RightPassword password;
    doctest::TempFolder folder;
};

TEST_F(IntegrationFaults, AnApplicableListWithNothingSelectedIsInvalidAndNeverWritten)
{
    const Preset& p = Presets()[1];
    const std::string path = folder.File("cp.cpg");
    std::string why;
    ASSERT_GT(MakePresetFile(p, path, folder.File("model.cpg"), why), 0) << why;
    StartSim(doctest::FileImage(path));
    const Bytes radio = sim->Image();

    CTavikDoc doc;
    doc.SetCurUUID(GetRadioModels()[p.family].guid);
    ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
    const Am_Object field = doctest::Part(doc, SIGCFG_OBJ).Get_Object(SIGCFG_EMER_TYPE);
    ASSERT_TRUE(field.Valid());
    ASSERT_TRUE(field.Get(SLOT_APPLICABLE).AsBool());
    EXPECT_THAT(doc.GetInvalidFields(), ::testing::Not(::testing::Contains(field)));
    field.Set(SLOT_LIST_INDEX, 0);
    // Shown and counted invalid before anything is saved or written.
    EXPECT_TRUE(doc.HasInvalidField());
    EXPECT_THAT(doc.GetInvalidFields(), ::testing::Contains(field));
    boxes.shown.clear();

    const std::string other = folder.File("other.cpg");
    EXPECT_FALSE(doc.OnSaveDocument(other.c_str()));
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_THAT(boxes.shown.back().text, ::testing::HasSubstr("PackListToIndex"));
    EXPECT_FALSE(std::filesystem::exists(other));
    boxes.shown.clear();
    const std::vector<std::string> before = Describe(doc);
    EXPECT_FALSE(doc.OnQelWriteDevice());
    EXPECT_FALSE(boxes.shown.empty());
    EXPECT_EQ(FirstDifference(sim->Image(), radio), "same");
    EXPECT_THAT(Differences(Describe(doc), before), ::testing::IsEmpty());
}

} // namespace

namespace {

// The option-board block of a radio that holds one is read on a normal read
// of the radio, and a save of the read codeplug keeps it byte for byte.
TEST_F(IntegrationFaults, TheOptionBoardBlockOfARadioIsReadOnANormalRead)
{
    const Preset& p = Presets()[1];
    const std::string path = folder.File("cp.cpg");
    std::string why;
    ASSERT_GT(MakePresetFile(p, path, folder.File("model.cpg"), why), 0) << why;
    {
        CTavikDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
        const CDbListInfo board(doctest::Part(doc, 4100).Get_Object(4138));
        ASSERT_TRUE(board.Valid());
        ASSERT_TRUE(board.SetIndex(2));
        ASSERT_TRUE(doc.IncludeOptnBoardBlock());
        ASSERT_TRUE(doc.OnSaveDocument(path.c_str())) << ::testing::PrintToString(boxes.Texts());
    }
    auto optionBoard = [](const Bytes& image) {
        CcgQelUp up;
        std::string error;
        Bytes block;
        EXPECT_TRUE(up.LoadImage(image, error)) << error;
        up.GetBlockBytes(CcgBlockID(2, 5), block);
        return block;
    };
    const Bytes radio = doctest::FileImage(path);
    const Bytes held = optionBoard(radio);
    ASSERT_FALSE(held.empty());
    StartSim(radio);

    CTavikDoc read;
    read.SetCurUUID(GetRadioModels()[p.family].guid);
    ASSERT_TRUE(read.OnOpenDocument("COM1.tmpQelDevice")) << ::testing::PrintToString(boxes.Texts());
    CcgImageBlockInfo info;
    EXPECT_TRUE(read.GetBlockInfo(CcgBlockID(2, 5), info));
    const std::string saved = folder.File("read.cpg");
    ASSERT_TRUE(read.OnSaveDocument(saved.c_str())) << ::testing::PrintToString(boxes.Texts());
    EXPECT_EQ(optionBoard(doctest::FileImage(saved)), held);
}

} // namespace
