#include "platform/dev/port_args.h"

#include "platform/dev/serial_port.h"

namespace dev {

PortArgParser::Kind PortArgParser::Take(const std::string& param, bool flag) {
    if (expectPort_) {
        expectPort_ = false;
        port_ = param;
        return Kind::Port;
    }
    if (flag && (param == "-port" || param == "port")) {
        expectPort_ = true;
        return Kind::Taken;
    }
    for (const char* prefix : {"-port=", "port="}) {
        const std::string p = prefix;
        if (flag && param.compare(0, p.size(), p) == 0) {
            port_ = param.substr(p.size());
            return Kind::Port;
        }
    }
    if (!flag && PortNumberFromName(param) > 0) {
        port_ = param;
        return Kind::Port;
    }
    return Kind::Other;
}

} // namespace dev
