/*
 * Tests the simulated radio from three sides: the byte layout of the images it is built from, its
 * answers over a bare serial line, and the radiosim program run as a child process. The line tests
 * go around RadioLink so that refusals and resend requests can be compared frame by frame. The
 * tool tests share one helper, which starts the program, takes the terminal path it prints, reads
 * the image there and stops the program again.
 */
#include <algorithm>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

#include "dev/sim_fixture.h"
#include "platform/dev/radio_exchange.h"
#include "platform/dev/serial_port.h"
#include "platform/udc/fh_file_handler.h"

extern char** environ;

using dev::Bytes;
namespace ex = dev::exchange;

namespace { namespace TAVIK_TEST_FILE {

TEST(SimImage, FlagsGoWhereTheRadioKeepsThem) {
    dev::SimImageShape imageShape;
    imageShape.version = 11;
    imageShape.band = 1;
    imageShape.portable = false;
    imageShape.totalSize = 4096;
    imageShape.serial = "SER0000042";
    const Bytes image = dev::BuildSimImage(imageShape);
    ASSERT_EQ(image.size(), 4096u);
    EXPECT_EQ(image[30], 0x11);               // version in BCD
    EXPECT_EQ(image[39], 1);                  // band code
    EXPECT_EQ((image[40] << 8) | image[41], 5440);  // 136 MHz in steps of 25 kHz
    EXPECT_EQ((image[62] << 8) | image[63], 4096);
    EXPECT_EQ(std::string(image.begin(), image.begin() + 10), "SER0000042");
    EXPECT_EQ(image[91 + 3] & 0x20, 0);       // mobile
    EXPECT_EQ(image[81], 255);
    EXPECT_EQ(image[200], 0xFF);              // erased read-write memory
    EXPECT_EQ(image[91 + 13], 0x00);          // the long model-properties entry of version 11
    // The read-only region closes with the image's size and a zero byte sum.
    EXPECT_EQ((image[125] << 8) | image[126], 4096);
    unsigned sum = 0;
    for (int i = 0; i < 128; ++i)
        sum += image[i];
    EXPECT_EQ(sum & 0xFF, 0u);
}

TEST(SimImage, ImpossibleSpecsAreRefusedWithAReason) {
    // Changes one field of the default shape, so a refusal can be laid to that field. It counts
    // only when the image is empty and a reason was given.
    const auto refused = [](auto change) {
        dev::SimImageShape imageShape;
        change(imageShape);
        std::string error;
        return dev::BuildSimImage(imageShape, &error).empty() && !error.empty();
    };
    EXPECT_TRUE(refused([](dev::SimImageShape& s) { s.version = 7; }));
    EXPECT_TRUE(refused([](dev::SimImageShape& s) { s.band = 9; }));
    // 100 bytes cannot hold the 128-byte read-only region, and 70000 does not fit the two-byte
    // size field, which ends at 65535.
    EXPECT_TRUE(refused([](dev::SimImageShape& s) { s.totalSize = 100; }));
    EXPECT_TRUE(refused([](dev::SimImageShape& s) { s.totalSize = 70000; }));
    int code = -1;
    EXPECT_TRUE(dev::BandFromName("UHF", code));
    EXPECT_EQ(code, 2);
    EXPECT_FALSE(dev::BandFromName("microwave", code));
}

class SimLineTest : public devtest::SimTest {
protected:
    void SetUp() override {
        SimTest::SetUp();
        line = dev::MakeSerialLine();
        ASSERT_EQ(line->Open(port, 9600), dev::PortStatus::Ok);
    }

    // EXPECT is used because a fatal assertion cannot stand in a function that returns a value.
    Bytes Exchange(const Bytes& onWire) {
        dev::LineSession session(*line, devtest::TestOptions());
        Bytes reply;
        EXPECT_EQ(session.Transact(onWire, reply), dev::LineStatus::Ok);
        return reply;
    }

    std::unique_ptr<dev::SerialLine> line;
};

TEST_F(SimLineTest, RefusesWhatItDoesNotKnowAndAsksAgainForWhatCameGarbled) {
    EXPECT_EQ(Exchange(dev::MakeFrame({0x77, 0x01})), dev::MakeFrame({ex::kRefused, 0x77, ex::kUnknown}));
    // A refusal names the refused command and the reason. Address 0x0010 lies below the codeplug's
    // start at 0x0280; the write to 0x0300 that follows has a good address but no open session.
    EXPECT_EQ(Exchange(dev::MakeFrame({ex::kRead, 0x00, 0x10, 8})),
              dev::MakeFrame({ex::kRefused, ex::kRead, ex::kBadAddress}));
    EXPECT_EQ(Exchange(dev::MakeFrame({ex::kWrite, 0x03, 0x00, 1})),
              dev::MakeFrame({ex::kRefused, ex::kWrite, ex::kNoSession}));

    // A request with a wrong check byte: the radio asks for it again.
    Bytes bad = dev::MakeFrame({0x23, 0x05});
    bad.back() ^= 0xFF;
    ASSERT_TRUE(line->Write(bad.data(), bad.size(), dev::Clock::now() + std::chrono::seconds(2)));
    std::uint8_t buffer[16];
    Bytes got;
    // A serial read may bring only part of the answer, so bytes are gathered until five are in. A
    // result of 0 or less ends the test, which keeps the loop from running forever.
    while (got.size() < 5) {
        const long n = line->Read(buffer, sizeof buffer, dev::Clock::now() + std::chrono::seconds(5));
        ASSERT_GT(n, 0);
        got.insert(got.end(), buffer, buffer + n);
    }
    EXPECT_TRUE(dev::IsResendRequest(got));
}

TEST_F(SimLineTest, PacesRepliesAtTheGivenLineSpeed) {
    sim->SetBaud(9600);
    const auto start = dev::Clock::now();
    const Bytes reply = Exchange(dev::MakeFrame({ex::kRead, 0x02, 0x80, 200}));
    const auto took = dev::Clock::now() - start;
    ASSERT_EQ(reply.size(), 200u + 6);
    // 6 + 206 bytes cross a 9600-baud line in about 221 ms; never faster.
    EXPECT_GE(took, dev::LineTime(6 + 206, 9600));
}

// The tool, when the build has made it: started with `args`, it prints its
// terminal; the image read there comes back in `image`.
bool ReadThroughTool(const std::vector<std::string>& args, Bytes& image, bool& skipped) {
    // The build folder: from the environment, else two levels above this
    // test program (<build>/tests/test_dev).
    std::string binaryDir;
    // readlink adds no terminating zero, so the buffer starts zeroed and its last byte is held
    // back.
    if (const char* env = std::getenv("TAVIK_BINARY_DIR"))
        binaryDir = env;
    else if (char self[4096] = {}; ::readlink("/proc/self/exe", self, sizeof self - 1) > 0)
        binaryDir = std::filesystem::path(self).parent_path().parent_path().string();
    const std::string tool = binaryDir + "/tools/radiosim/radiosim";
    // Set before the first return, so that the caller can tell a tool that is not there from a run
    // that failed: both return false.
    skipped = binaryDir.empty() || ::access(tool.c_str(), X_OK) != 0;
    if (skipped)
        return false;

    int out[2];
    if (::pipe(out) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv{const_cast<char*>(tool.c_str())};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const bool spawned = posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv.data(), environ) == 0;
    // The parent's write end is closed next. If it stayed open, the reading loop would never see
    // end of file from a tool that quit without printing a line.
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (!spawned) {
        ::close(out[0]);
        return false;
    }
    std::string path;
    char c;
    // One byte at a time, so nothing past the first line is consumed. If the tool prints nothing
    // the path stays empty, and the read below counts as failed.
    while (::read(out[0], &c, 1) == 1 && c != '\n')
        path += c;
    ::close(out[0]);

    dev::RadioLink link(devtest::TestOptions());
    const bool read = !path.empty() && link.Open(path) == dev::LinkError::None &&
                      link.ReadImage(image) == dev::LinkError::None;
    // Close, signal and wait run whether or not the read worked, so no child process is left
    // behind.
    link.Close();
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The tool has to catch SIGTERM and exit with 0; for a child killed by the signal WIFEXITED is
    // false and the run fails.
    return read && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(RadiosimTool, PrintsItsTerminalAndAnswersThere) {
    Bytes image;
    bool skipped = false;
    const bool read = ReadThroughTool({"--version", "11", "--band", "vhf", "--serial", "TOOL000001"}, image, skipped);
    if (skipped)
        GTEST_SKIP() << "radiosim not built";
    ASSERT_TRUE(read);
    EXPECT_EQ(image[30], 0x11);
    EXPECT_EQ(image[39], 1);
    EXPECT_EQ(std::string(image.begin(), image.begin() + 10), "TOOL000001");
}

TEST(RadiosimTool, HoldsTheImageOfACodeplugFile) {
    dev::SimImageShape imageShape;
    imageShape.serial = "CPGFILE001";
    const Bytes original = dev::BuildSimImage(imageShape);
    const std::string format = "03.00";
    // The file's data is the five characters of the format, then the image; the image read back
    // must come without them.
    Bytes data(format.size() + original.size());
    std::copy(format.begin(), format.end(), data.begin());
    std::copy(original.begin(), original.end(), data.begin() + static_cast<std::ptrdiff_t>(format.size()));
    const std::string path = ::testing::TempDir() + "radiosim_test.cpg";
    std::string error;
    ASSERT_TRUE(CFhFileHandler::Write(path, CFhHeader{}, data, error)) << error;

    Bytes image;
    bool skipped = false;
    const bool read = ReadThroughTool({"--cpg", path}, image, skipped);
    // Removed before the skip and the assertion, since either leaves the test at once.
    std::filesystem::remove(path);
    if (skipped)
        GTEST_SKIP() << "radiosim not built";
    ASSERT_TRUE(read);
    EXPECT_EQ(image, original);
}

}} // namespace
