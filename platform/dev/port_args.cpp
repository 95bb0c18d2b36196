/*
 * Takes the arguments one at a time and picks out a port given as a flag followed by its name, as
 * a flag with an equals sign, or as a bare port name; the last one given wins.
 */
#include "platform/dev/port_args.h"

#include "platform/dev/serial_port.h"

namespace dev {

PortArgParser::Kind PortArgParser::Take(const std::string& param, bool flag) {
    // Comes first, so the argument after a port flag is the name whatever it looks like, even
    // another flag.
    if (expectPort_) {
        expectPort_ = false;
        port_ = param;
        return Kind::Port;
    }
    if (flag && (param == "-port" || param == "port")) {
        expectPort_ = true;
        named_ = true;
        return Kind::Taken;
    }
    for (const char* prefix : {"-port=", "port="}) {
        const std::string p = prefix;
        if (flag && param.compare(0, p.size(), p) == 0) {
            named_ = true;
            // Nothing after the equals sign gives an empty name, still reported as a port.
            port_ = param.substr(p.size());
            return Kind::Port;
        }
    }
    if (!flag && PortNumberFromName(param) > 0) {
        named_ = true;
        port_ = param;
        return Kind::Port;
    }
    return Kind::Other;
}

bool ArgumentsNamePort(const std::vector<std::string>& args) {
    PortArgParser parser;
    for (std::size_t i = 1; i < args.size(); ++i) {
        // As the command line hands them: a flag without its leading dash.
        const std::string& a = args[i];
        // A lone "-" is no flag. "--port=COM3" goes on as "-port=COM3".
        const bool flag = a.size() > 1 && a[0] == '-';
        parser.Take(flag ? a.substr(1) : a, flag);
    }
    return parser.named();
}

} // namespace dev
