// The write checks and commands on a real codeplug document: its own packed
// codeplug, read back as the receiving radio's, passes the checks; a radio
// of another band or model is refused; the document is left as it was.
#include <gtest/gtest.h>

#include "document/doc_fixture.h"
#include "document/doc_roads.h"
#include "platform/cg/cg_unpacked.h"
#include "platform/win/msgbox.h"

namespace { namespace TAVIK_TEST_FILE {

class TavikRoads : public ::testing::Test {
protected:
    void SetUp() override
    {
        doctest::RegisterStringsOnce();
        doc = doctest::NewDocument(GetRadioModels()[0].guid);
        doc->MakeContextCurrent();
        roads = std::make_unique<CTavikDocRoads>(*doc);
        ASSERT_TRUE(doc->PackCodeplug(image));
        doc->SetQelCallingAppInfo(1, 4);
    }
    // The check against `bytes` as the receiving radio's image.
    int Check(std::vector<std::uint8_t> bytes)
    {
        CcgQelUp radio;
        std::string error;
        EXPECT_TRUE(radio.LoadImage(std::move(bytes), error)) << error;
        std::uint8_t o1 = 0, o2 = 0;
        doc->MakeContextCurrent();
        return roads->WriteChecks().CheckBeforeDeviceWrite(0, 1, 0, 0, &radio, o1, o2, nullptr);
    }
    // The read-only region's checksum made right after an edit.
    static void Seal(std::vector<std::uint8_t>& bytes)
    {
        unsigned sum = 0;
        for (std::size_t i = 0; i + 1 < 128; ++i)
            sum += bytes[i];
        bytes[127] = static_cast<std::uint8_t>(-static_cast<int>(sum) & 0xFF);
    }

    std::unique_ptr<CTavikDoc> doc;
    std::unique_ptr<CTavikDocRoads> roads;
    std::vector<std::uint8_t> image;
};

TEST_F(TavikRoads, ARadioHoldingTheDocumentsOwnCodeplugIsAccepted)
{
    const std::vector<std::uint8_t> before = image;
    win::ScopedRecordingMessageBoxes boxes;
    SetSummaryTextBuilder([] { return std::string(); });
    EXPECT_EQ(Check(image), 1);
    SetSummaryTextBuilder(nullptr);
    // Only readers of blocks a new codeplug may lack may have spoken.
    for (const auto& box : boxes.shown)
        EXPECT_EQ(box.type & MB_ICONMASK, MB_ICONERROR) << box.text;
    EXPECT_TRUE(roads->WriteChecks().PropsIdentical());
    EXPECT_TRUE(roads->WriteChecks().BandIdentical());
    EXPECT_FALSE(roads->WriteChecks().AdaptedWrite());
    std::vector<std::uint8_t> after;
    ASSERT_TRUE(doc->PackCodeplug(after));
    EXPECT_EQ(after, before);
}

TEST_F(TavikRoads, ARadioOfAnotherBandOrModelIsRefused)
{
    {
        std::vector<std::uint8_t> other = image;
        other[39] = static_cast<std::uint8_t>(other[39] == 1 ? 2 : 1);
        Seal(other);
        win::ScopedRecordingMessageBoxes boxes;
        EXPECT_EQ(Check(other), 0);
        ASSERT_FALSE(boxes.shown.empty());
        EXPECT_EQ(boxes.Texts().back(), win::LoadString(IDS_WRITE_BAND_MISMATCH));
    }
    {
        std::vector<std::uint8_t> other = image;
        for (std::size_t i = 12; i < 28; ++i)
            other[i] = 0;
        const std::string model = "ZZ99XXXXXXXX";
        std::copy(model.begin(), model.end(), other.begin() + 12);
        Seal(other);
        win::ScopedRecordingMessageBoxes boxes;
        EXPECT_EQ(Check(other), 0);
        ASSERT_FALSE(boxes.shown.empty());
        EXPECT_EQ(boxes.Texts().back(), win::LoadString(IDS_WRITE_MODEL_MISMATCH));
    }
}

TEST_F(TavikRoads, TheWholeCodeplugCheckPassesANewCodeplug)
{
    win::ScopedRecordingMessageBoxes boxes;
    EXPECT_EQ(roads->Commands().CheckWholeCodeplug(), 1);
    EXPECT_TRUE(boxes.shown.empty());
}

}} // namespace
