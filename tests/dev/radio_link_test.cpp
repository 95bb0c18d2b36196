/*
 * Runs a radio link against a simulated radio and checks both ends: the error and message the link
 * gives, and the memory and requests the simulator holds afterwards. The fixture starts the
 * simulator, opens the link on its port and gathers progress percentages; a test then arranges
 * faults, sizes or versions on the simulator before it calls the link. Images divide at offset
 * 128: the bytes below belong to the radio and must survive a write, those from there on are
 * replaced. The last two tests need no radio and cover port names and port errors.
 */
#include <gtest/gtest.h>

#include "dev/sim_fixture.h"
#include "platform/dev/radio_exchange.h"

using dev::Bytes;
using dev::LinkError;
namespace ex = dev::exchange;

namespace { namespace TAVIK_TEST_FILE {

class LinkTest : public devtest::SimTest {
protected:
    void SetUp() override {
        // Has to run first: it starts the simulator and fills in the port opened below.
        SimTest::SetUp();
        link = std::make_unique<dev::RadioLink>(devtest::TestOptions());
        link->SetProgress([this](int percent) { progress.push_back(percent); });
        ASSERT_EQ(link->Open(port), LinkError::None);
    }
    void TearDown() override {
        // The link goes before the simulator stops, so it lets go of the port while the other end
        // still exists.
        link.reset();
        SimTest::TearDown();
    }

    // The image the program would write: this radio's image with its
    // read-write region changed.
    Bytes ChangedImage(int seed = 13) const {
        Bytes image = sim->Image();
        // Each byte is the low eight bits of (i * seed) >> 3. With seed 13, offset 128 gets 1664
        // >> 3 = 208, where the simulator's starting pattern holds 131, so a write that stored
        // nothing would show.
        for (std::size_t i = 128; i < image.size(); ++i)
            image[i] = static_cast<std::uint8_t>((i * static_cast<std::size_t>(seed)) >> 3);
        return image;
    }

    // Texts are compared as the program holds them, in cp1251.
    std::string Message() const { return link->ErrorMessage(); }

    std::unique_ptr<dev::RadioLink> link;
    std::vector<int> progress;
};

void ExpectRisingToHundred(const std::vector<int>& progress) {
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), 0);
    EXPECT_EQ(progress.back(), 100);
    for (std::size_t i = 1; i < progress.size(); ++i)
        EXPECT_GT(progress[i], progress[i - 1]);
}

TEST_F(LinkTest, HelloNamesTheRadiosMemory) {
    dev::RadioMemoryInfo info;
    ASSERT_EQ(link->Hello(info), LinkError::None);
    EXPECT_EQ(info.exchangeVersion, ex::kExchangeVersion);
    EXPECT_EQ(info.codeplugBase, ex::kCodeplugBase);
    EXPECT_EQ(info.memorySize, 8128u);
    EXPECT_EQ(info.maxBlock, ex::kMaxBlock);
    EXPECT_FALSE(info.CodeplugDamaged());
    sim->SetDamaged(true);
    ASSERT_EQ(link->Hello(info), LinkError::None);
    EXPECT_TRUE(info.CodeplugDamaged());
}

TEST_F(LinkTest, FullReadBringsTheWholeImageWithProgress) {
    Bytes image;
    ASSERT_EQ(link->ReadImage(image), LinkError::None);
    EXPECT_EQ(image, sim->Image());
    ExpectRisingToHundred(progress);
    // The exchange as designed: a hello, the read-only region, the rest in
    // blocks of 248, one check of the whole range.
    EXPECT_EQ(CountRequests(ex::kHello), 1u);
    // One read takes the 128 read-only bytes; the other 8000 need 32 full blocks of 248 and a last
    // one of 64, hence 33 by the rounded-up division.
    EXPECT_EQ(CountRequests(ex::kRead), 1u + (8000 + 247) / 248);
    EXPECT_EQ(CountRequests(ex::kCheck), 1u);
    const Bytes first = sim->Requests()[1];
    EXPECT_EQ(first, dev::MakeFrame({ex::kRead, 0x02, 0x80, 128}));
}

TEST_F(LinkTest, FullWriteStoresTheReadWriteRegionAndKeepsTheReadOnlyOne) {
    Bytes image = ChangedImage();
    image[5] = 'X';  // a foreign serial number in the read-only region
    const Bytes before = sim->Image();
    ASSERT_EQ(link->WriteImage(image), LinkError::None);
    const Bytes after = sim->Image();
    EXPECT_TRUE(std::equal(after.begin(), after.begin() + 128, before.begin()));
    EXPECT_TRUE(std::equal(after.begin() + 128, after.end(), image.begin() + 128));
    EXPECT_FALSE(sim->Damaged());
    ExpectRisingToHundred(progress);
    EXPECT_EQ(CountRequests(ex::kSession), 2u);
    EXPECT_EQ(CountRequests(ex::kWrite), (8000u + 247) / 248);
    EXPECT_EQ(CountRequests(ex::kCheck), 1u);
    // The first write block: long frame, command, address 0x0300, data.
    const auto requests = sim->Requests();
    const Bytes block = requests[2];
    EXPECT_EQ(block[0], 0xF0);
    // The length counts the command, two address bytes and the data, 251 in all. The check byte
    // that ends the frame is not counted, and the data comparison below leaves it out with end() -
    // 1.
    EXPECT_EQ(block[1], 3 + 248);
    EXPECT_EQ(block[2], ex::kWrite);
    EXPECT_EQ(block[3], 0x03);
    EXPECT_EQ(block[4], 0x00);
    EXPECT_TRUE(std::equal(block.begin() + 5, block.end() - 1, image.begin() + 128));
}

TEST_F(LinkTest, WriteThenReadGivesTheSameImage) {
    const Bytes image = ChangedImage(29);
    ASSERT_EQ(link->WriteImage(image), LinkError::None);
    Bytes back;
    ASSERT_EQ(link->ReadImage(back), LinkError::None);
    EXPECT_EQ(back, image);
}

TEST_F(LinkTest, SmallerBlocksWhenTheRadioAsksForThem) {
    sim->SetMaxBlock(64);
    Bytes image;
    ASSERT_EQ(link->ReadImage(image), LinkError::None);
    EXPECT_EQ(image, sim->Image());
    // With blocks of 64 even the read-only region takes two reads, and the 8000 bytes after it
    // take exactly 125, so 127 in all.
    EXPECT_EQ(CountRequests(ex::kRead), 2u + (8000 + 63) / 64);
}

// One fault to inject: `skip` replies pass unharmed, then the next `count` suffer it. Only the
// Delay rows give a delayMs other than 0.
struct LinkFaultRow {
    const char* name;
    dev::SimFault fault;
    int skip;
    int count;
    int delayMs;
};

// Faults the link rides out: each costs a retry, and the result is whole.
TEST_F(LinkTest, PassingFaultsAreRiddenOutOnReadAndWrite) {
    // The numbers are set against TestOptions: 60 ms fits inside the 400 ms reply wait and 700 ms
    // overruns it, while the lost, garbled or cut replies stay below the three tries.
    const LinkFaultRow rows[] = {
        {"reply lost", dev::SimFault::Drop, 3, 1, 0},
        {"reply garbled", dev::SimFault::Garble, 5, 2, 0},
        {"reply cut short", dev::SimFault::Truncate, 7, 1, 0},
        {"reply late but in time", dev::SimFault::Delay, 2, 3, 60},
        {"reply later than the wait", dev::SimFault::Delay, 4, 1, 700},
    };
    for (const LinkFaultRow& row : rows) {
        SCOPED_TRACE(row.name);
        sim->ClearFaults();
        sim->AddFault(row.fault, row.skip, row.count, row.delayMs);
        Bytes image;
        ASSERT_EQ(link->ReadImage(image), LinkError::None) << Message();
        EXPECT_EQ(image, sim->Image());

        // Set anew for the write, so that `skip` counts from the write's own first reply and
        // nothing left over from the read interferes.
        sim->ClearFaults();
        sim->AddFault(row.fault, row.skip, row.count, row.delayMs);
        // The seeds come to 6, 8, 10, 5 and 7, so each row writes different data and a match can't
        // be left from the row before.
        const Bytes written = ChangedImage(row.skip + 3);
        ASSERT_EQ(link->WriteImage(written), LinkError::None) << Message();
        EXPECT_TRUE(std::equal(written.begin() + 128, written.end(), sim->Image().begin() + 128));
        EXPECT_FALSE(sim->Damaged());
    }
    EXPECT_GT(link->stats().retries, 0u);
}

TEST_F(LinkTest, RadioThatNeverAnswersIsReportedWithoutTouchingIt) {
    sim->AddFault(dev::SimFault::Drop, 0, 1000);
    Bytes image;
    EXPECT_EQ(link->ReadImage(image), LinkError::NoReply);
    EXPECT_TRUE(image.empty());
    EXPECT_NE(Message().find("не отвечает"), std::string::npos);
    EXPECT_EQ(link->WriteImage(ChangedImage()), LinkError::NoReply);
    // The write fails before it asks for a session, so the message must not warn of a half-written
    // codeplug.
    EXPECT_FALSE(link->RadioTouched());
    EXPECT_EQ(Message().find("не полностью"), std::string::npos);
    EXPECT_EQ(CountRequests(ex::kSession), 0u);
}

TEST_F(LinkTest, GarbledRepliesOnEveryTryAreReportedAsSuch) {
    sim->AddFault(dev::SimFault::Garble, 0, 1000);
    Bytes image;
    EXPECT_EQ(link->ReadImage(image), LinkError::BadReply);
    EXPECT_NE(Message().find("искажены"), std::string::npos);
}

TEST_F(LinkTest, RadioThatVanishesMidWriteLeavesItsCodeplugMarkedIncomplete) {
    const Bytes before = sim->Image();
    // With false the radio falls silent but its port stays, so the link reports NoReply and can
    // say hello again later without a new Open. With true, as in the next test, the port goes too
    // and the error is PortLost.
    sim->VanishAfterWriteBlocks(10, false);
    EXPECT_EQ(link->WriteImage(ChangedImage()), LinkError::NoReply);
    EXPECT_TRUE(link->RadioTouched());
    EXPECT_NE(Message().find("может быть записан не полностью"), std::string::npos) << Message();
    // Part of the radio's memory is new, the rest old.
    const Bytes after = sim->Image();
    EXPECT_NE(after, before);
    // Ten blocks of 248 bytes reach offset 128 + 2480 = 2608, far short of the last 1000 bytes,
    // which start at 7128.
    EXPECT_TRUE(std::equal(after.end() - 1000, after.end(), before.end() - 1000));
    // Switched on again, the radio reports its codeplug damaged.
    sim->Reappear();
    dev::RadioMemoryInfo info;
    ASSERT_EQ(link->Hello(info), LinkError::None);
    EXPECT_TRUE(info.CodeplugDamaged());
    // A complete write repairs it.
    ASSERT_EQ(link->WriteImage(ChangedImage()), LinkError::None);
    EXPECT_FALSE(sim->Damaged());
}

TEST_F(LinkTest, PortThatDisappearsMidWriteIsReportedAsLost) {
    sim->VanishAfterWriteBlocks(5, true);
    EXPECT_EQ(link->WriteImage(ChangedImage()), LinkError::PortLost);
    EXPECT_TRUE(link->RadioTouched());
    EXPECT_NE(Message().find("не полностью"), std::string::npos);
}

TEST_F(LinkTest, ImageLargerThanTheRadioIsRefusedBeforeTheRadioIsTouched) {
    Bytes image = ChangedImage();
    image.resize(9000, 0x11);
    EXPECT_EQ(link->WriteImage(image), LinkError::BadImageSize);
    EXPECT_FALSE(link->RadioTouched());
    EXPECT_EQ(CountRequests(ex::kSession), 0u);
    EXPECT_NE(Message().find("9000"), std::string::npos);
}

TEST_F(LinkTest, ShorterImageLeavesTheRestOfTheMemoryAsItWas) {
    const Bytes before = sim->Image();
    Bytes image = ChangedImage();
    image.resize(4096);
    ASSERT_EQ(link->WriteImage(image), LinkError::None);
    const Bytes after = sim->Image();
    EXPECT_TRUE(std::equal(image.begin() + 128, image.end(), after.begin() + 128));
    EXPECT_TRUE(std::equal(after.begin() + 4096, after.end(), before.begin() + 4096));
}

// The image states its own size, high byte at 62 and low byte at 63. Sizes beyond either limit are
// refused, and the output stays empty so that a part can't pass for a whole image.
TEST_F(LinkTest, ImpossibleSizeInTheRadiosOwnBlockIsRefused) {
    Bytes image = sim->Image();
    image[62] = 0xFF;  // 65 280 bytes, more than the radio holds
    sim->SetImage(image);
    Bytes read;
    EXPECT_EQ(link->ReadImage(read), LinkError::BadImageSize);
    EXPECT_TRUE(read.empty());
    image[62] = 0x00;
    image[63] = 0x40;  // 64 bytes: smaller than the read-only region
    sim->SetImage(image);
    EXPECT_EQ(link->ReadImage(read), LinkError::BadImageSize);
}

TEST_F(LinkTest, ReadOnlyRegionIsNeverWritten) {
    // WriteMemory takes radio addresses, not image offsets: base + 10 to base + 29 lies inside the
    // 128 read-only bytes.
    EXPECT_EQ(link->WriteMemory(ex::kCodeplugBase + 10, Bytes(20, 0x55)), LinkError::Refused);
    EXPECT_EQ(link->refusalReason(), ex::kReadOnly);
    EXPECT_EQ(CountRequests(ex::kSession), 0u);
}

TEST_F(LinkTest, RadioSpeakingAnotherExchangeIsRefused) {
    sim->SetExchangeVersion(2);
    Bytes image;
    EXPECT_EQ(link->ReadImage(image), LinkError::WrongExchange);
    EXPECT_NE(Message().find("версия 2"), std::string::npos);
}

TEST_F(LinkTest, WriteWithoutTheFinalCheckStillStoresEveryBlock) {
    const Bytes image = ChangedImage(3);
    ASSERT_EQ(link->WriteImage(image, false), LinkError::None);
    EXPECT_EQ(CountRequests(ex::kCheck), 0u);
    EXPECT_TRUE(std::equal(image.begin() + 128, image.end(), sim->Image().begin() + 128));
}

TEST(LinkPorts, PortErrorsNameThePort) {
    // /tmp exists but is no serial device, which is a different error from a missing one. The
    // message must quote the port as it was given.
    struct Row {
        const char* port;
        LinkError error;
    } rows[] = {{"/dev/no-such-radio", LinkError::PortNotFound}, {"/tmp", LinkError::NotSerialPort},
                {"../etc/passwd", LinkError::PortNotFound}};
    for (const Row& row : rows) {
        dev::RadioLink link(devtest::TestOptions());
        EXPECT_EQ(link.Open(row.port), row.error) << row.port;
        const std::string text = link.ErrorMessage();
        EXPECT_NE(text.find(row.port), std::string::npos) << text;
    }
}

TEST(LinkPorts, PortSettingsResolveToDevicePaths) {
    // COM numbers count from 1 and ttyS from 0, so com12 becomes ttyS11, in either letter case. A
    // bare device name gets /dev/ in front; an empty name or one with ".." gives an empty path.
    EXPECT_EQ(dev::ResolvePortPath("/dev/ttyUSB0"), "/dev/ttyUSB0");
    EXPECT_EQ(dev::ResolvePortPath("COM1"), "/dev/ttyS0");
    EXPECT_EQ(dev::ResolvePortPath("com12"), "/dev/ttyS11");
    EXPECT_EQ(dev::ResolvePortPath("ttyACM0"), "/dev/ttyACM0");
    EXPECT_EQ(dev::ResolvePortPath(".."), "");
    EXPECT_EQ(dev::ResolvePortPath("a/../../etc"), "");
    EXPECT_EQ(dev::ResolvePortPath(""), "");
    EXPECT_EQ(dev::PortNumberFromName("COM4"), 4);
    EXPECT_EQ(dev::PortNumberFromName("COM"), 0);
    EXPECT_EQ(dev::PortNumberFromName("/dev/ttyUSB0"), 0);
}

}} // namespace
