// What the user chooses in a window is written, even where the choice is the
// very item the window showed for stored bits it could not show: a channel
// spacing whose stored transmit deviation disagrees with it shows the
// spacing alone, goes back as read until the user chooses, and is written
// as chosen once the user picks that spacing.
#include "tests/integration/presets.h"
#include "tests/document/roads_fixture.h"

#include "conventional/cnvper_db.h"
#include "platform/cg/cg_unpacked.h"
#include "platform/ud/ud_xchg.h"

#include <gtest/gtest.h>

namespace { namespace TAVIK_TEST_FILE {

using namespace integ;

const CcgBlockID kCnvPerBlock(6, 0);
// Byte 5 of a personality entry: the transmit deviation in bits 3-2, the
// channel spacing in bits 1-0; both are written from the spacing.
constexpr unsigned kSpacingByte = 5;

unsigned FirstEntryAddress(const Bytes& image)
{
    CcgQelUp up;
    std::string error;
    EXPECT_TRUE(up.LoadImage(image, error)) << error;
    CcgImageBlockInfo info;
    EXPECT_TRUE(up.GetBlockInfo(kCnvPerBlock, info));
    return info.dataAddress;
}

unsigned Deviation(uint8_t byte) { return (byte >> 2) & 3u; }
unsigned Spacing(uint8_t byte) { return byte & 3u; }

class UserChoice : public ::testing::Test {
protected:
    void SetUp() override { doctest::RegisterStringsOnce(); }
    FixedDate date;
    win::ScopedRecordingMessageBoxes boxes;
    doctest::TempFolder folder;
};

TEST_F(UserChoice, TheItemShownForStoredBitsIsWrittenOnceTheUserChoosesIt)
{
    const std::string path = folder.File("cp.cpg");
    ASSERT_TRUE(NewPresetDocument(FindPreset(0, 1))->OnSaveDocument(path.c_str()));
    unsigned at = 0;
    unsigned spacing = 0;
    doctest::EditFileImage(path, [&](Bytes& image) {
        at = FirstEntryAddress(image) + kSpacingByte;
        spacing = Spacing(image[at]);
        ASSERT_GE(spacing, 1u);
        // A deviation the spacing would not write.
        image[at] = static_cast<uint8_t>((image[at] & ~0x0Cu) | ((spacing % 3 + 1) << 2));
        SealReadWriteRegion(image);
    });
    const Bytes stored = doctest::FileImage(path);
    ASSERT_NE(Deviation(stored[at]), spacing);

    CTavikDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
    const std::string out = folder.File("out.cpg");
    // Not chosen: the stored bits go back as read.
    ASSERT_TRUE(doc.OnSaveDocument(out.c_str()));
    EXPECT_EQ(doctest::FileImage(out)[at], stored[at]);

    // The user picks the spacing the window shows, the item already selected.
    const Am_Object field = CDbRecSet(doctest::Part(doc, CNVPER_RECSET)).GetRecord(1).Get_Object(CNVPER_CHAN_BW);
    const int shown = udFieldChoiceIndex(field);
    ASSERT_GE(shown, 0);
    EXPECT_FALSE(udWriteFieldChoice(field, shown).IsRefused());
    ASSERT_TRUE(doc.OnSaveDocument(out.c_str()));
    const Bytes saved = doctest::FileImage(out);
    EXPECT_EQ(Spacing(saved[at]), spacing);
    EXPECT_EQ(Deviation(saved[at]), spacing);
    // Nothing else of the entry moves.
    EXPECT_EQ(saved[at] & 0xF0u, stored[at] & 0xF0u);
}

}} // namespace
