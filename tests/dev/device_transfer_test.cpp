/*
 * Moves whole codeplug images to and from a simulated radio and checks both the bytes and the
 * message boxes the user would see. The fixture supplies the radio and its port and records every
 * box raised during a test, so a failure is judged by its text and icon.
 */
#include <gtest/gtest.h>

#include "dev/sim_fixture.h"
#include "platform/dev/device_transfer.h"
#include "platform/dev/radio_exchange.h"
#include "platform/dev/radio_writer.h"
#include "platform/win/msgbox.h"

using dev::Bytes;

namespace { namespace TAVIK_TEST_FILE {

class TransferTest : public devtest::SimTest {
protected:
    // The type also carries button bits, so it is masked down to the icon before the comparison; a
    // matching text under another icon does not count.
    bool Told(const char* part) const {
        for (const auto& box : boxes.shown)
            if (box.text.find(part) != std::string::npos && (box.type & win::MB_ICONMASK) == win::MB_ICONERROR)
                return true;
        return false;
    }
    win::ScopedRecordingMessageBoxes boxes;
};

TEST_F(TransferTest, ReadReportsProgressAndBringsTheImage) {
    std::vector<int> progress;
    Bytes image;
    ASSERT_TRUE(dev::ReadRadioImage(port, image, [&](int p) { progress.push_back(p); }, devtest::TestOptions()));
    EXPECT_EQ(image, sim->Image());
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 100);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(TransferTest, FailedReadLeavesNothingAndTellsTheUser) {
    sim->AddFault(dev::SimFault::Truncate, 3, 1000);
    // Starts with three bytes so that an empty image afterwards proves the failed read cleared it.
    Bytes image{1, 2, 3};
    EXPECT_FALSE(dev::ReadRadioImage(port, image, {}, devtest::TestOptions()));
    EXPECT_TRUE(image.empty());
    EXPECT_TRUE(Told("искажены"));
}

TEST_F(TransferTest, FailedWriteSaysTheCodeplugMayBeIncomplete) {
    sim->VanishAfterWriteBlocks(2, false);
    Bytes image = sim->Image();
    image[300] ^= 0xFF;
    EXPECT_FALSE(dev::WriteRadioImage(port, image, true, {}, devtest::TestOptions()));
    EXPECT_TRUE(Told("может быть записан не полностью"));
}

TEST_F(TransferTest, DebugImageWriteGoesToThePortSetting) {
    dev::SetPortSetting(port);
    Bytes image = devtest::PatternImage({}, 11);
    EXPECT_EQ(dev::WriteCpWithoutVerifyToDevice(GUID{}, image, 1, 1, "03.00", 0), 1);
    // The first 128 bytes are left out, so nothing is claimed about them.
    EXPECT_TRUE(std::equal(image.begin() + 128, image.end(), sim->Image().begin() + 128));

    // A file larger than the radio's memory, or another format: nothing written.
    const Bytes before = sim->Image();
    Bytes large = image;
    large.resize(20000, 0x00);
    EXPECT_EQ(dev::WriteCpWithoutVerifyToDevice(GUID{}, large, 1, 1, "03.00", 0), 0);
    EXPECT_EQ(dev::WriteCpWithoutVerifyToDevice(GUID{}, image, 1, 1, "02.00", 0), 0);
    EXPECT_EQ(sim->Image(), before);
    // One box for each of the two refusals, which also shows that the accepted write raised none.
    EXPECT_EQ(boxes.shown.size(), 2u);
    dev::SetPortSetting("");
}

}} // namespace
