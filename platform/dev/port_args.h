// The serial port named among the program's arguments.
#pragma once

#include <string>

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

private:
    bool expectPort_ = false;
    std::string port_;
};

} // namespace dev
