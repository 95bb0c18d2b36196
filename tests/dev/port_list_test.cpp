// The list of serial ports the options page offers, built from a folder of
// our own: symbolic links to pseudo-terminals in the place of the devices.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/dev/port_list.h"

namespace fs = std::filesystem;

namespace { namespace TAVIK_TEST_FILE {

class PortListTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        root = fs::temp_directory_path() / ("tavik-ports-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(root / "dev" / "serial" / "by-id");
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master, 0);
        ASSERT_EQ(::grantpt(master), 0);
        ASSERT_EQ(::unlockpt(master), 0);
        terminal = ::ptsname(master);
    }
    void TearDown() override {
        if (master >= 0)
            ::close(master);
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    void Terminal(const fs::path& name) { fs::create_symlink(terminal, root / "dev" / name); }
    void File(const fs::path& name) { std::ofstream(root / "dev" / name) << "not a device"; }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const dev::SerialPortChoice& p : dev::ListSerialPorts(root / "dev", root / "class"))
            out.push_back(p.path.lexically_relative(root / "dev").string());
        return out;
    }

    fs::path root;
    fs::path terminal;
    int master = -1;
};

TEST_F(PortListTest, StableNamesFirstThenUsbModemsAndBuiltInPortsByNumber) {
    Terminal("ttyS0");
    Terminal("ttyACM0");
    Terminal("ttyUSB10");
    Terminal("ttyUSB2");
    Terminal("serial/by-id/usb-Maker_Cable_A1-if00-port0");
    Terminal("tty0x");       // not a serial port's name
    File("ttyUSB3");         // a regular file is no device
    File("ttyS1");
    fs::create_symlink(root / "dev" / "ttyS1", root / "dev" / "ttyS2");  // nor a link to one
    fs::create_symlink(root / "dev" / "gone", root / "dev" / "ttyUSB4"); // nor a dangling link
    const std::vector<std::string> expected = {"serial/by-id/usb-Maker_Cable_A1-if00-port0", "ttyUSB2", "ttyUSB10",
                                               "ttyACM0", "ttyS0"};
    EXPECT_EQ(Names(), expected);
}

TEST_F(PortListTest, TheSystemsDescriptionComesWithAUsbPort) {
    Terminal("ttyUSB0");
    // The tty class folder as the system lays it out: the tty's device, and
    // the USB device that holds it a few folders up, with its maker and product.
    const fs::path usb = root / "devices" / "usb1" / "1-1";
    fs::create_directories(usb / "1-1:1.0" / "ttyUSB0");
    std::ofstream(usb / "manufacturer") << "FTDI\n";
    std::ofstream(usb / "product") << "FT232R USB UART\n";
    const fs::path tty = root / "class" / terminal.filename();
    fs::create_directories(tty);
    fs::create_symlink(usb / "1-1:1.0" / "ttyUSB0", tty / "device");
    const auto ports = dev::ListSerialPorts(root / "dev", root / "class");
    ASSERT_EQ(ports.size(), 1u);
    EXPECT_EQ(ports[0].description, "FTDI FT232R USB UART");
}

TEST_F(PortListTest, AStableNameAndItsTtyEachSayWhatTheOtherIs) {
    Terminal("ttyUSB0");
    fs::create_symlink("../../ttyUSB0", root / "dev" / "serial" / "by-id" / "usb-FTDI_FT232R_A50285BI-if00-port0");
    const fs::path usb = root / "devices" / "usb1" / "1-1";
    fs::create_directories(usb / "1-1:1.0" / "ttyUSB0");
    std::ofstream(usb / "manufacturer") << "FTDI\n";
    std::ofstream(usb / "product") << "FT232R USB UART\n";
    fs::create_directories(root / "class" / terminal.filename());
    fs::create_symlink(usb / "1-1:1.0" / "ttyUSB0", root / "class" / terminal.filename() / "device");
    // A modem of its own: no stable name, no USB description.
    const int other = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::grantpt(other), 0);
    ASSERT_EQ(::unlockpt(other), 0);
    fs::create_symlink(::ptsname(other), root / "dev" / "ttyACM0");
    const auto ports = dev::ListSerialPorts(root / "dev", root / "class");
    ::close(other);
    ASSERT_EQ(ports.size(), 3u);
    EXPECT_EQ(ports[0].path.filename(), "usb-FTDI_FT232R_A50285BI-if00-port0");
    EXPECT_EQ(ports[0].description, "FTDI FT232R USB UART, ttyUSB0");
    EXPECT_EQ(ports[1].path.filename(), "ttyUSB0");
    EXPECT_EQ(ports[1].description, "FTDI FT232R USB UART, usb-FTDI_FT232R_A50285BI-if00-port0");
    EXPECT_EQ(ports[2].path.filename(), "ttyACM0");
    EXPECT_EQ(ports[2].description, "");
}

TEST_F(PortListTest, AnEmptyOrMissingFolderListsNothing) {
    EXPECT_TRUE(Names().empty());
    EXPECT_TRUE(dev::ListSerialPorts(root / "none", root / "none").empty());
}

}} // namespace
