// The default simulated radio (its read-write region erased, as a radio
// never programmed), read and written straight back through the write
// command, shows no error or warning box: the checks do not read the
// tracking block and the radio configuration it does not hold ("Ошибка 4",
// "Ошибка 5"), and the codeplug read from it has the radio's own version as
// its latest, not the new codeplug's "01.00" ("Архивный файл новее…").
// Written once, the radio holds them, and a second write is as quiet.
#include "tests/document/doc_fixture.h"
#include "tests/document/roads_fixture.h"

#include "document/doc_commands.h"
#include "document/doc_roads.h"
#include "identity/radinfo_db.h"
#include "platform/cg/cg_unpacked.h"
#include "platform/dev/radio_sim.h"

#include <gmock/gmock.h>

namespace { namespace TAVIK_TEST_FILE {

using Bytes = std::vector<uint8_t>;

class StraightBack : public roadstest::SimRadioTest {
protected:
    void SetUp() override { doctest::RegisterStringsOnce(); }
    win::ScopedRecordingMessageBoxes boxes;
};

TEST_F(StraightBack, TheDefaultSimulatedRadioShowsNoBox)
{
    for (const bool portable : {true, false}) {
        dev::SimImageShape shape;
        shape.portable = portable;
        std::string error;
        const Bytes image = dev::BuildSimImage(shape, &error);
        ASSERT_FALSE(image.empty()) << error;
        if (sim)
            sim->SetImage(image);
        else
            StartSim(image);
        boxes.shown.clear();

        CTavikDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument("COM1.tmpQelDevice")) << ::testing::PrintToString(boxes.Texts());
        EXPECT_THAT(boxes.Texts(), ::testing::IsEmpty()) << "read";
        sim->ClearRequests();
        doc.MakeContextCurrent();
        ::OnWriteDevice(doc.GetRoads().Commands(), false);
        for (const std::string& text : boxes.Texts()) {
            EXPECT_EQ(text.find("Ошибка 4"), std::string::npos) << text;
            EXPECT_EQ(text.find("Ошибка 5"), std::string::npos) << text;
            EXPECT_EQ(text.find("Архивный файл новее"), std::string::npos) << text;
        }
        EXPECT_THAT(doctest::OtherThanButtonCheck(boxes.Texts()), ::testing::IsEmpty()) << portable;
        EXPECT_GT(sim->Requests().size(), 0u);
        EXPECT_EQ(doctest::FieldValue(doc, RADINFO_PART, RADINFO_LATEST_MAIN_VER).AsString(), "06");

        CcgQelUp written;
        ASSERT_TRUE(written.LoadImage(sim->Image(), error)) << error;
        CcgImageBlockInfo info;
        EXPECT_TRUE(written.GetBlockInfo(CcgBlockID(1, 0), info));
        EXPECT_TRUE(written.GetBlockInfo(CcgBlockID(1, 1), info));
        boxes.shown.clear();
        ::OnWriteDevice(doc.GetRoads().Commands(), false);
        EXPECT_THAT(doctest::OtherThanButtonCheck(boxes.Texts()), ::testing::IsEmpty()) << portable;
    }
}

}} // namespace
