// Every block of every preset through the file and the radio: a codeplug
// saved and opened again holds the same database; an untouched file opened
// and saved again gives the same bytes, bits no field covers included; a
// codeplug written to a simulated radio and read back gives the same image
// and database; an image the simulator builds reads, saves and reopens
// unchanged.
#include "tests/integration/presets.h"
#include "tests/document/roads_fixture.h"

#include "document/doc_commands.h"
#include "document/doc_roads.h"
#include "conventional/cnvper_db.h"
#include "ltr/ltrper_db.h"
#include "platform/dev/radio_sim.h"

#include <gmock/gmock.h>

namespace { namespace TAVIK_TEST_FILE {

using namespace integ;
using doctest::FileImage;
using doctest::TempFolder;

// The capabilities the preset says, as the opened codeplug decoded them.
void ExpectCapabilities(const Preset& p, CTavikDoc& doc)
{
    const ModelCaps& caps = doc.GetModelCaps();
    const std::string name = PresetName(p);
    EXPECT_EQ(caps.origCpVer, p.version) << name;
    EXPECT_EQ(caps.portable, p.Portable() ? 1 : 0) << name;
    EXPECT_EQ(caps.ergoType, p.ergo) << name;
    EXPECT_EQ(caps.displayType, p.display) << name;
    EXPECT_EQ(caps.ltrCapable != 0, p.ltrPers > 0) << name;
    if (p.ltrPers > 0) {
        EXPECT_EQ(caps.maxLtrPers, p.ltrPers) << name;
    }
    EXPECT_EQ(caps.maxCnvPers, p.cnvPers) << name;
    EXPECT_EQ(caps.zuvCnvCapable != 0, p.zuvCnv) << name;
    EXPECT_EQ(caps.zuvLtrCapable != 0, p.zuvLtr) << name;
    EXPECT_EQ(caps.zuvMsgStatusCapable != 0, p.msgStatus) << name;
    EXPECT_EQ(caps.zuvRttCapable != 0, p.rtt) << name;
    EXPECT_EQ(caps.pilvanCapable != 0, p.pilvan) << name;
    EXPECT_EQ(caps.dtmfCapable != 0, p.dtmf) << name;
    EXPECT_EQ(caps.editModeCapable != 0, p.editMode) << name;
    EXPECT_EQ(caps.oneTouchCapable != 0, p.oneTouch) << name;
    EXPECT_EQ(caps.russianSupport != 0, p.russian && HasLongModelEntry(p.version)) << name;
}

// A document of a read radio; the identity compare of the write road asks
// the radio by queries the simulated radio answers too.
class PresetRoundTrip : public roadstest::SimRadioTest, public ::testing::WithParamInterface<Preset> {
protected:
    void SetUp() override
    {
        doctest::RegisterStringsOnce();
        path = folder.File("preset.cpg");
        std::string why;
        share = MakePresetFile(GetParam(), path, folder.File("model.cpg"), why, &saved);
        ASSERT_GT(share, 0) << why << ::testing::PrintToString(boxes.Texts());
        boxes.shown.clear();
    }

    FixedDate date;
    win::ScopedRecordingMessageBoxes boxes;
    RightPassword password;
    TempFolder folder;
    std::string path;
    std::vector<std::string> saved;
    int share = 0;
};

TEST_P(PresetRoundTrip, SaveOpenAndOpenSaveKeepTheDatabaseAndTheBytes)
{
    const Preset& p = GetParam();
    CTavikDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(path.c_str())) << ::testing::PrintToString(boxes.Texts());
    ExpectCapabilities(p, opened);
    // The database is built with the opened codeplug's own capabilities: a
    // model of more than 16 conventional personalities (or 15 JX ones) is
    // not cut to the defaults, and its records came back at the count saved.
    if (p.cnv) {
        const CDbRecSet personalities(doctest::Part(opened, CNVPER_RECSET));
        EXPECT_EQ(personalities.GetMaxRecords(), p.cnvPers);
        EXPECT_EQ(personalities.GetNumberOfRecords(), std::max(1, p.cnvPers * share / 100));
    }
    if (p.ltrPers > 0) {
        EXPECT_EQ(CDbRecSet(doctest::Part(opened, LTRPER_RECSET)).GetMaxRecords(), p.ltrPers);
    }
    // The codeplug as opened, saved and opened again: the same database.
    // (The database as filled is not compared: records added by the
    // database alone have derived fields, the HSS texts and the TA state,
    // that only a save and an open bring in step.)
    const std::vector<std::string> first = Describe(opened);
    const std::string again = folder.File("again.cpg");
    ASSERT_TRUE(opened.OnSaveDocument(again.c_str())) << ::testing::PrintToString(boxes.Texts());
    CTavikDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(again.c_str())) << ::testing::PrintToString(boxes.Texts());
    EXPECT_THAT(Differences(Describe(reopened), first), ::testing::IsEmpty());

    // Bits that no field covers, set in every entry, come back as they were.
    Bytes image = FileImage(path);
    EXPECT_GT(SetUncoveredBits(opened, image), 0);
    doctest::EditFileImage(path, [&](Bytes& bytes) { bytes = image; });
    CTavikDoc untouched;
    ASSERT_TRUE(untouched.OnOpenDocument(path.c_str())) << ::testing::PrintToString(boxes.Texts());
    const std::string out = folder.File("out.cpg");
    ASSERT_TRUE(untouched.OnSaveDocument(out.c_str())) << ::testing::PrintToString(boxes.Texts());
    EXPECT_EQ(FirstDifference(FileImage(out), image), "same");
    EXPECT_THAT(doctest::OtherThanButtonCheck(boxes.Texts()), ::testing::IsEmpty());
}

TEST_P(PresetRoundTrip, AWriteToTheRadioReadsBackTheSameImageAndDatabase)
{
    const Preset& p = GetParam();
    CTavikDoc file;
    ASSERT_TRUE(file.OnOpenDocument(path.c_str()));
    Bytes image = FileImage(path);
    SetUncoveredBits(file, image);

    // The radio holds the codeplug as it was saved: the write brings it
    // the bits no field covers.
    const Bytes radio = FileImage(folder.File("preset.cpg"));
    StartSim(radio);
    doctest::EditFileImage(path, [&](Bytes& bytes) { bytes = image; });

    CTavikDoc doc;
    doc.SetCurUUID(GetRadioModels()[p.family].guid);
    ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
    const std::vector<std::string> before = Describe(doc);
    boxes.shown.clear();
    ASSERT_TRUE(doc.OnQelWriteDevice()) << ::testing::PrintToString(boxes.Texts());
    EXPECT_THAT(doctest::OtherThanButtonCheck(boxes.Texts()), ::testing::IsEmpty());
    EXPECT_EQ(FirstDifference(sim->Image(), image), "same");

    CTavikDoc read;
    read.SetCurUUID(GetRadioModels()[p.family].guid);
    ASSERT_TRUE(read.OnOpenDocument("COM1.tmpQelDevice")) << ::testing::PrintToString(boxes.Texts());
    // A read notes the firmware version the radio reports; the file had none.
    auto noFirmware = [](std::vector<std::string> lines) {
        const std::string firmware = std::to_string(RADINFO_PART) + "/" + std::to_string(RADINFO_FIRMWARE) + " ";
        lines.erase(std::remove_if(lines.begin(), lines.end(),
                                   [&](const std::string& l) { return l.rfind(firmware, 0) == 0; }),
                    lines.end());
        return lines;
    };
    EXPECT_THAT(Differences(noFirmware(Describe(read)), noFirmware(before)), ::testing::IsEmpty());
}

// A radio that was never programmed: its read-write region is erased, so a
// read unpacks no feature block and the database keeps the values it is
// built with. Those are values the codeplug stores and reads back as they
// are, so the codeplug saved and opened again holds the same database.
TEST_P(PresetRoundTrip, AnImageTheSimulatorBuildsReadsSavesAndReopensUnchanged)
{
    const Preset& p = GetParam();
    dev::SimImageShape shape;
    shape.version = p.version;
    shape.portable = p.Portable();
    shape.totalSize = 16384;
    std::string error;
    const Bytes built = dev::BuildSimImage(shape, &error);
    ASSERT_FALSE(built.empty()) << error;
    StartSim(built);

    CTavikDoc read;
    read.SetCurUUID(GetRadioModels()[p.family].guid);
    ASSERT_TRUE(read.OnOpenDocument("COM1.tmpQelDevice")) << ::testing::PrintToString(boxes.Texts());
    const std::string first = folder.File("read.cpg");
    ASSERT_TRUE(read.OnSaveDocument(first.c_str())) << ::testing::PrintToString(boxes.Texts());
    const std::vector<std::string> described = Describe(read);

    CTavikDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(first.c_str())) << ::testing::PrintToString(boxes.Texts());
    EXPECT_THAT(Differences(Describe(reopened), described), ::testing::IsEmpty());
    const std::string second = folder.File("again.cpg");
    ASSERT_TRUE(reopened.OnSaveDocument(second.c_str()));
    EXPECT_EQ(FirstDifference(FileImage(second), FileImage(first)), "same");
}

// Read and written straight back as a technician would, through the write
// command with every check: no error or warning box, and the radio holds
// what it held.
TEST_P(PresetRoundTrip, ARadioReadAndWrittenStraightBackShowsNoBox)
{
    const Bytes image = FileImage(path);
    StartSim(image);
    CTavikDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument("COM1.tmpQelDevice")) << ::testing::PrintToString(boxes.Texts());
    doc.MakeContextCurrent();
    ::OnWriteDevice(doc.GetRoads().Commands(), false);
    EXPECT_THAT(doctest::OtherThanButtonCheck(boxes.Texts()), ::testing::IsEmpty());
    EXPECT_GT(sim->Requests().size(), 0u);
    EXPECT_EQ(FirstDifference(sim->Image(), image), "same");
}

INSTANTIATE_TEST_SUITE_P(Presets, PresetRoundTrip, ::testing::ValuesIn(PresetsToCheck()),
                         [](const ::testing::TestParamInfo<Preset>& info) { return PresetName(info.param); });

}} // namespace
