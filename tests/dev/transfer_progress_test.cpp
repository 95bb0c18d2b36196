// The progress dialog of radio transfers and its "Отмена": what the dialog is
// shown, and where a cancel stops the exchange.
#include <gtest/gtest.h>

#include <chrono>

#include "dev/sim_fixture.h"
#include "platform/cg/cg_unpacked.h"
#include "platform/dev/device_transfer.h"
#include "platform/dev/radio_exchange.h"
#include "platform/dev/write_road.h"
#include "platform/win/msgbox.h"
#include "platform/win/services.h"

using dev::Bytes;
namespace ex = dev::exchange;

namespace { namespace TAVIK_TEST_FILE {

// A small codeplug on a line paced at 9600 baud: a transfer takes about a
// second, long enough to be watched and cancelled half-way.
class ProgressTest : public devtest::SimTest {
protected:
    void SetUp() override {
        SimTest::SetUp();
        dev::SimImageShape shape;
        shape.totalSize = 1024;
        sim->SetImage(devtest::PatternImage(shape));
        sim->SetBaud(9600);
        options = devtest::TestOptions();
        options.baud = 9600;
    }
    // The message boxes whose text holds `part`.
    int Shown(const char* part) const {
        int n = 0;
        for (const auto& box : boxes.shown)
            n += box.text.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
    static void ExpectRisingTo100(const std::vector<int>& steps) {
        ASSERT_FALSE(steps.empty());
        for (std::size_t i = 1; i < steps.size(); ++i)
            EXPECT_LT(steps[i - 1], steps[i]) << "step " << i;
        EXPECT_EQ(steps.front(), 0);
        EXPECT_EQ(steps.back(), 100);
    }

    win::ScopedRecordingMessageBoxes boxes;
    win::ScopedRecordingProgress dialog;
    dev::LinkOptions options;
};

TEST_F(ProgressTest, ReadShowsItsShareRisingTo100InOneDialog) {
    Bytes image;
    ASSERT_TRUE(dev::ReadRadioImage(port, image, {}, options));
    EXPECT_EQ(image, sim->Image());
    ExpectRisingTo100(dialog.steps);
    EXPECT_GE(dialog.steps.size(), 4u);  // one step for each block of the read
    EXPECT_EQ(dialog.texts.front(), dev::kReadingText);
    EXPECT_EQ(dialog.begun, 1);
    EXPECT_EQ(dialog.ended, 1);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ProgressTest, WriteShowsWritingThenTheCheck) {
    Bytes image = sim->Image();
    image[500] ^= 0xFF;
    ASSERT_TRUE(dev::WriteRadioImage(port, image, true, {}, options));
    ExpectRisingTo100(dialog.steps);
    ASSERT_GE(dialog.texts.size(), 2u);
    EXPECT_EQ(dialog.texts[0], dev::kWritingText);
    EXPECT_EQ(dialog.texts[1], dev::kCheckingText);
    EXPECT_EQ(dialog.ended, 1);
}

TEST_F(ProgressTest, CancelledReadStopsAtAFrameAndSaysSoOnce) {
    dialog.cancelAfterSteps = 3;
    Bytes image{1, 2, 3};
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(dev::ReadRadioImage(port, image, {}, options));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
    EXPECT_TRUE(image.empty());
    // Stopped where it was asked: no further block was requested.
    EXPECT_LE(CountRequests(ex::kRead), 4u);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(Shown("прерван пользователем"), 1);
    EXPECT_EQ(boxes.shown[0].type & win::MB_ICONMASK, win::MB_ICONINFORMATION);
    EXPECT_EQ(dialog.ended, 1);
}

TEST_F(ProgressTest, CancelledWriteIsABrokenWrite) {
    dialog.cancelAfterSteps = 3;
    Bytes image = sim->Image();
    for (std::size_t i = 128; i < image.size(); ++i)
        image[i] ^= 0x5A;
    EXPECT_FALSE(dev::WriteRadioImage(port, image, true, {}, options));
    // The user hears what any interrupted write says, once.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(Shown("может быть записан не полностью"), 1);
    EXPECT_EQ(boxes.shown[0].type & win::MB_ICONMASK, win::MB_ICONERROR);
    // The write was begun and never ended: the radio knows its codeplug is incomplete.
    std::size_t ends = 0;
    for (const Bytes& f : sim->Requests())
        if (dev::FrameBody(f).size() == 2 && dev::FrameBody(f)[0] == ex::kSession && dev::FrameBody(f)[1] == ex::kEndWrite)
            ++ends;
    EXPECT_EQ(ends, 0u);
    EXPECT_TRUE(sim->Damaged());
}

// The document as the write road meets it, noting whether "Отмена" could be
// pressed while it was asked.
class Doc : public dev::WriteRoadHooks {
public:
    explicit Doc(win::ScopedRecordingProgress& dialog) : dialog_(dialog) {}
    int Check(CcgQelUp&, std::uint8_t&, std::uint8_t&) override {
        calls += dialog_.open && !dialog_.cancelAllowed ? "check(up, no cancel) " : "check ";
        return 1;
    }
    bool Pack(Bytes& out) override {
        calls += "pack ";
        out = image;
        return true;
    }
    int VerifyIdentity() override {
        calls += dialog_.open && !dialog_.cancelAllowed ? "verify(up, no cancel) " : "verify ";
        return 0;
    }
    void Restore() override { calls += "restore "; }
    void TakeBackPack() override { calls += "take back "; }

    std::string calls;
    Bytes image;

private:
    win::ScopedRecordingProgress& dialog_;
};

class RoadProgressTest : public ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        dev::SimImageShape shape;
        shape.totalSize = 1024;
        sim->SetImage(dev::BuildSimImage(shape));
        doc.image = sim->Image();
        for (std::size_t i = 130; i < doc.image.size(); ++i)
            doc.image[i] = static_cast<std::uint8_t>(i / 5);
    }
    Doc doc{dialog};
};

TEST_F(RoadProgressTest, OneDialogForTheWholeRoadWithTheQueriesNotCancellable) {
    ASSERT_TRUE(dev::RunWriteRoad(port, doc, true, {}, options));
    EXPECT_EQ(doc.calls, "check(up, no cancel) pack verify(up, no cancel) restore ");
    EXPECT_EQ(dialog.begun, 1);
    EXPECT_EQ(dialog.ended, 1);
    ExpectRisingTo100(dialog.steps);
    // The read of the receiving radio fills the first half of the bar.
    EXPECT_EQ(dialog.texts[0], dev::kWritingText);
    EXPECT_EQ(dialog.texts[1], dev::kReadingText);
    EXPECT_NE(std::find(dialog.texts.begin(), dialog.texts.end(), dev::kCheckingText), dialog.texts.end());
    EXPECT_TRUE(std::equal(doc.image.begin() + 128, doc.image.end(), sim->Image().begin() + 128));
}

TEST_F(RoadProgressTest, CancelDuringTheWriteTakesBackThePack) {
    // Past the read of the receiving radio (the first half), into the write.
    dialog.cancelAtPercent = 60;
    EXPECT_FALSE(dev::RunWriteRoad(port, doc, true, {}, options));
    EXPECT_EQ(doc.calls, "check(up, no cancel) pack take back restore ");
    EXPECT_EQ(Shown("может быть записан не полностью"), 1);
    EXPECT_EQ(dialog.ended, 1);
}

TEST_F(RoadProgressTest, InsideTheDocumentsDialogTheTransfersCanStillBeCancelled) {
    // The document keeps the dialog up, not cancellable, around its queries.
    win::ProgressScope queries(dev::kWritingText);
    queries.AllowCancel(false);
    dialog.cancelAfterSteps = 3;
    EXPECT_FALSE(dev::RunWriteRoad(port, doc, true, {}, options));
    EXPECT_EQ(Shown("прерван пользователем"), 1);
    EXPECT_FALSE(dialog.cancelAllowed);  // back to the document's part
    EXPECT_EQ(dialog.begun, 1);
    EXPECT_EQ(dialog.ended, 0);
}

TEST_F(RoadProgressTest, CancelDuringTheReadWritesNothing) {
    dialog.cancelAfterSteps = 3;
    const Bytes before = sim->Image();
    EXPECT_FALSE(dev::RunWriteRoad(port, doc, true, {}, options));
    EXPECT_EQ(doc.calls, "");
    EXPECT_EQ(CountRequests(ex::kWrite), 0u);
    EXPECT_EQ(sim->Image(), before);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(Shown("прерван пользователем"), 1);
}

}} // namespace
