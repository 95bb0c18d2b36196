/*
 * Checks the call that writes bytes to a radio address: what lands in the simulator, what the
 * status says and what the user is told. WriteToRadio finds its port through a global setting,
 * which the fixture fills from the simulator and clears afterwards so that it can't reach the next
 * test. Message boxes are recorded, so their text and icon can be examined.
 */
#include <gtest/gtest.h>

#include "dev/sim_fixture.h"
#include "platform/dev/radio_exchange.h"
#include "platform/dev/radio_writer.h"
#include "platform/win/msgbox.h"

using dev::Bytes;
namespace ex = dev::exchange;

namespace { namespace TAVIK_TEST_FILE {

class WriterTest : public devtest::SimTest {
protected:
    void SetUp() override {
        SimTest::SetUp();
        dev::SetPortSetting(port);
    }
    void TearDown() override {
        dev::SetPortSetting("");
        SimTest::TearDown();
    }

    // What radio recovery hands the writer: the read-write region of a sample
    // image and one zero byte after it.
    Bytes SampleBytes() const {
        // Seed 31 differs from the simulator's 7, so written bytes can be told from old ones. The
        // result is 8000 + 1 = 8001 bytes long.
        const Bytes image = devtest::PatternImage({}, 31);
        Bytes bytes(image.begin() + 128, image.end());
        bytes.push_back(0);
        return bytes;
    }

    // The type holds other flags beside the icon, hence the mask. Icon and text must match in the
    // same box.
    bool ShownError(const win::RecordingMessageBoxes& boxes, const char* part) const {
        for (const auto& box : boxes.shown)
            if ((box.type & win::MB_ICONMASK) == win::MB_ICONERROR && box.text.find(part) != std::string::npos)
                return true;
        return false;
    }
};

TEST_F(WriterTest, RecoveryWriteRestoresTheReadWriteRegionOfADamagedRadio) {
    win::ScopedRecordingMessageBoxes boxes;
    sim->SetDamaged(true);
    const Bytes before = sim->Image();
    const Bytes bytes = SampleBytes();
    int status = 0;
    // A device path has no COM number, so 0 is passed and the port setting decides. Address 768 is
    // 640 + 128, the start of the read-write region. The extra zero byte at the end lies past the
    // radio's memory and is tolerated; the next test shows that a second one is not.
    EXPECT_EQ(WriteToRadio(dev::PortNumberFromName(port), 768, bytes, status), 1);
    EXPECT_EQ(status, 1);
    const Bytes after = sim->Image();
    EXPECT_TRUE(std::equal(after.begin(), after.begin() + 128, before.begin()));
    EXPECT_TRUE(std::equal(after.begin() + 128, after.end(), bytes.begin()));
    EXPECT_FALSE(sim->Damaged());
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(WriterTest, ImageTooLargeForTheRadioIsRefusedBeforeTheRadioIsTouched) {
    win::ScopedRecordingMessageBoxes boxes;
    Bytes bytes = SampleBytes();
    bytes.push_back(0);  // two bytes past the end
    int status = 0;
    EXPECT_EQ(WriteToRadio(0, 768, bytes, status), 0);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(CountRequests(ex::kSession), 0u);
    EXPECT_TRUE(ShownError(boxes, "не соответствует памяти"));
}

TEST_F(WriterTest, ReadOnlyAddressIsRefused) {
    win::ScopedRecordingMessageBoxes boxes;
    int status = 0;
    WriteToRadio(0, ex::kCodeplugBase, Bytes(100, 1), status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(CountRequests(ex::kSession), 0u);
    EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST_F(WriterTest, FailuresLeaveTheStatusAloneAndTellTheUser) {
    struct Row {
        const char* name;
        std::function<void(dev::RadioSim&)> arrange;
        const char* told;
    } rows[] = {
        {"no answer", [](dev::RadioSim& s) { s.AddFault(dev::SimFault::Drop, 0, 1000); }, "не отвечает"},
        {"radio gone mid-write", [](dev::RadioSim& s) { s.VanishAfterWriteBlocks(4, false); }, "не полностью"},
        {"adapter unplugged mid-write", [](dev::RadioSim& s) { s.VanishAfterWriteBlocks(4, true); }, "не полностью"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets a fresh simulator, free of the faults of the row before. It has its own
        // terminal, so the call below asks it for DevicePath() and does not use `port`.
        sim->Stop();
        sim = std::make_unique<dev::RadioSim>(devtest::PatternImage());
        ASSERT_TRUE(sim->Start());
        row.arrange(*sim);
        // Declared inside the loop because two rows expect the same text, and a box from the
        // earlier one would satisfy the later.
        win::ScopedRecordingMessageBoxes boxes;
        EXPECT_FALSE(dev::WriteToRadioPort(sim->DevicePath(), 768, SampleBytes(), {}, devtest::TestOptions()));
        EXPECT_TRUE(ShownError(boxes, row.told));
    }
}

TEST_F(WriterTest, MissingPortIsToldAndNothingIsWritten) {
    win::ScopedRecordingMessageBoxes boxes;
    dev::SetPortSetting("");
    int status = 0;
    WriteToRadio(0, 768, SampleBytes(), status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(ShownError(boxes, "порт не задан"));
    dev::SetPortSetting("/dev/no-such-radio");
    WriteToRadio(0, 768, SampleBytes(), status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(ShownError(boxes, "/dev/no-such-radio"));
}

TEST(WriterPorts, PortNumberFindsTheUsersSetting) {
    dev::SetPortSetting("COM3");
    EXPECT_EQ(dev::PortNameForNumber(3), "COM3");
    // Zero asks for the user's setting, whatever its form; another number gives the COM name of
    // that number.
    EXPECT_EQ(dev::PortNameForNumber(0), "COM3");
    EXPECT_EQ(dev::PortNameForNumber(5), "COM5");
    dev::SetPortSetting("/dev/ttyUSB1");
    EXPECT_EQ(dev::PortNameForNumber(0), "/dev/ttyUSB1");
    EXPECT_EQ(dev::PortNameForNumber(2), "COM2");
    // No fixture clears the setting here, so the test does it itself.
    dev::SetPortSetting("");
}

}} // namespace
