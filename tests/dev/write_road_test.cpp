/*
 * Runs dev::RunWriteRoad against a simulated radio, with a fake document supplying the hooks and
 * recorded message boxes showing what the user would be told. The fake appends a word to one
 * string on each hook call, so a test checks the order of calls by one comparison, and its flags
 * make a chosen step refuse or fail. SetUp loads a factory image into the simulator and gives the
 * document a changed copy, so a write that went through can be seen in the simulator's image.
 */
#include <gtest/gtest.h>

#include "dev/sim_fixture.h"
#include "platform/cg/cg_unpacked.h"
#include "platform/dev/radio_exchange.h"
#include "platform/dev/write_road.h"
#include "platform/win/msgbox.h"

using dev::Bytes;
namespace ex = dev::exchange;

namespace { namespace TAVIK_TEST_FILE {

// A document that records what the road asked of it.
class FakeDoc : public dev::WriteRoadHooks {
public:
    // The result steers the road: with accept at 0 neither Pack nor VerifyIdentity is called, and
    // Restore follows at once.
    int Check(CcgQelUp& radioImage, std::uint8_t& o1, std::uint8_t& o2) override {
        calls += "check ";
        unsigned index = 0;
        // The radio's own image is at hand: its serial number from block (0,0).
        if (radioImage.GetImageIndex(CcgBlockID(0, 0), 0, index))
            serial = std::string(radioImage.GetImage().GetBytes().begin() + index,
                                 radioImage.GetImage().GetBytes().begin() + index + 10);
        o1 = 1;
        o2 = 7;
        return accept;
    }
    // The image is handed over even when packs is false, so a road that ignored the result would
    // have something to write and the test would notice.
    bool Pack(Bytes& out) override {
        calls += "pack ";
        out = image;
        return packs;
    }
    // 0 means the radio is the one that was checked; 1 leads to a warning box.
    int VerifyIdentity() override {
        calls += "verify ";
        return sameRadio ? 0 : 1;
    }
    // The word has no trailing blank because it ends a run. A second run would be glued to it, so
    // tests clear calls in between.
    void Restore() override { calls += "restore"; }

    std::string calls;
    std::string serial;
    Bytes image;
    int accept = 1;
    bool packs = true;
    bool sameRadio = true;
};

class WriteRoadTest : public devtest::SimTest {
protected:
    void SetUp() override {
        SimTest::SetUp();
        sim->SetImage(dev::BuildSimImage({}));  // a radio as it leaves the factory: its image loads
        doc.image = sim->Image();
        // Changed past the erased region's first two bytes, so that it still
        // reads as a radio without blocks.
        for (std::size_t i = 130; i < doc.image.size(); ++i)
            doc.image[i] = static_cast<std::uint8_t>(i / 5);
    }
    bool Run(bool compare = true) {
        return dev::RunWriteRoad(port, doc, compare, [this](int p) { progress.push_back(p); }, devtest::TestOptions());
    }
    // Leaves out the first 128 bytes. Bytes 128 and 129 equal the factory image, so the changed
    // bytes from 130 on are what prove the write.
    bool Written() const {
        const Bytes now = sim->Image();
        return std::equal(doc.image.begin() + 128, doc.image.end(), now.begin() + 128);
    }

    FakeDoc doc;
    std::vector<int> progress;
    win::ScopedRecordingMessageBoxes boxes;
};

TEST_F(WriteRoadTest, RunsInTheFrameworksOrderAndWrites) {
    ASSERT_TRUE(Run());
    EXPECT_EQ(doc.calls, "check pack verify restore");
    EXPECT_EQ(doc.serial, "492TKD0001");
    EXPECT_TRUE(Written());
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 100);
    for (std::size_t i = 1; i < progress.size(); ++i)
        EXPECT_GE(progress[i], progress[i - 1]);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(WriteRoadTest, RefusalOrFailedPackWritesNothingAndRestores) {
    const Bytes before = sim->Image();
    doc.accept = 0;
    EXPECT_FALSE(Run());
    EXPECT_EQ(doc.calls, "check restore");
    doc.calls.clear();
    doc.accept = 1;
    doc.packs = false;
    EXPECT_FALSE(Run());
    EXPECT_EQ(doc.calls, "check pack restore");
    EXPECT_EQ(sim->Image(), before);
    // Counted over both runs: neither got as far as a session request.
    EXPECT_EQ(CountRequests(ex::kSession), 0u);
}

TEST_F(WriteRoadTest, WriteCutShortRestoresAndSaysSo) {
    sim->VanishAfterWriteBlocks(3, false);
    EXPECT_FALSE(Run());
    // No "verify" although Run compares by default: the identity is looked at only after a
    // complete write.
    EXPECT_EQ(doc.calls, "check pack restore");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find("не полностью"), std::string::npos);
}

TEST_F(WriteRoadTest, AnotherRadioAfterTheWriteIsAWarningOnly) {
    doc.sameRadio = false;
    EXPECT_TRUE(Run());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].type & win::MB_ICONMASK, win::MB_ICONWARNING);
    doc.calls.clear();
    boxes.shown.clear();
    EXPECT_TRUE(Run(false));  // the direct write does not compare
    EXPECT_EQ(doc.calls, "check pack restore");
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(WriteRoadTest, RadioThatDoesNotAnswerStopsTheRoadBeforeTheDocumentIsAsked) {
    sim->AddFault(dev::SimFault::Drop, 0, 1000);
    EXPECT_FALSE(Run());
    // Not even Restore is called here, unlike after a refusal by Check.
    EXPECT_TRUE(doc.calls.empty());
    EXPECT_EQ(boxes.shown.size(), 1u);
}

}} // namespace
