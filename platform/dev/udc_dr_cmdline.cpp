/*
 * Offers each command-line parameter to the port parser first and passes on to the base class only
 * those the parser reports as Other.
 */
#include "platform/dev/udc_dr_cmdline.h"

void CudcDrCmdLine::ParseParam(const char* param, BOOL flag, BOOL last) {
    switch (m_ports.Take(param ? param : "", flag != FALSE)) {
    case dev::PortArgParser::Kind::Port:
        m_strPortName = m_ports.port().c_str();
        break;
    case dev::PortArgParser::Kind::Taken:
        break;
    case dev::PortArgParser::Kind::Other:
        CCommandLineInfo::ParseParam(param, flag, last);
        break;
    }
}
