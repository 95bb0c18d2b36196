#include <gtest/gtest.h>

#include "platform/dev/port_args.h"

namespace { namespace TAVIK_TEST_FILE {

struct Arg {
    const char* param;
    bool flag;
};

std::string PortOf(std::initializer_list<Arg> args, int* others = nullptr) {
    dev::PortArgParser parser;
    int rest = 0;
    for (const Arg& a : args)
        if (parser.Take(a.param, a.flag) == dev::PortArgParser::Kind::Other)
            ++rest;
    if (others)
        *others = rest;
    return parser.port();
}

TEST(DeviceCommandLine, FindsThePortInEachOfItsForms) {
    EXPECT_EQ(PortOf({{"-port", true}, {"/dev/ttyUSB0", false}}), "/dev/ttyUSB0");
    EXPECT_EQ(PortOf({{"-port=/dev/pts/4", true}}), "/dev/pts/4");
    EXPECT_EQ(PortOf({{"COM3", false}}), "COM3");
    int others = 0;
    EXPECT_EQ(PortOf({{"codeplug.cpg", false}, {"-port", true}, {"/dev/ttyS1", false}}, &others), "/dev/ttyS1");
    EXPECT_EQ(others, 1);  // the file is left to the ordinary command line
}

TEST(DeviceCommandLine, OtherArgumentsAreNotPorts) {
    int others = 0;
    EXPECT_EQ(PortOf({{"COMPANY.cpg", false}, {"-verbose", true}, {"COM", false}}, &others), "");
    EXPECT_EQ(others, 3);
    EXPECT_EQ(PortOf({{"-port", true}}), "");  // a port flag with nothing after it
}

// A port option counts as asking for a read whatever name it carries, an
// empty one or none included; a file alone asks for none.
TEST(DeviceCommandLine, APortOptionAsksForAReadEvenWithAnEmptyName) {
    const struct {
        std::vector<std::string> args;
        bool named;
    } cases[] = {
        {{"tavik", "--port", "/dev/ttyUSB0"}, true},
        {{"tavik", "--port", ""}, true},
        {{"tavik", "--port="}, true},
        {{"tavik", "--port"}, true},
        {{"tavik", "COM2"}, true},
        {{"tavik", "codeplug.cpg"}, false},
        {{"tavik"}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dev::ArgumentsNamePort(c.args), c.named) << ::testing::PrintToString(c.args);
}

}} // namespace
