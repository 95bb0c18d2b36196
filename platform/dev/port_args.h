// The serial port named among the program's arguments.
#pragma once

#include <string>
#include <vector>

namespace dev {

// Picks the port out of the program's arguments: "--port <device>",
// "--port=<device>", or a bare "COMn". Every other argument is left to the
// ordinary command line (a file to open).
class PortArgParser {
public:
    enum class Kind { Port, Taken, Other };

    // `param` and `flag` as the command-line parser hands them (a flag has
    // lost its leading dash: "--port" arrives as "-port").
    Kind Take(const std::string& param, bool flag);
    const std::string& port() const { return port_; }
    // Whether a port option was given, even with an empty name or none at
    // all ("--port" last): a read was asked for, and an empty name is a bad one.
    bool named() const { return named_; }

private:
    bool expectPort_ = false;
    bool named_ = false;
    std::string port_;
};

// Whether the program's arguments (argv, the program's name first) ask for
// a read on a port, as the command line above takes them.
bool ArgumentsNamePort(const std::vector<std::string>& args);

} // namespace dev
