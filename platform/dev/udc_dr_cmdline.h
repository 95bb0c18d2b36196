// The device command line: a serial port to read the radio on at start-up.
#pragma once

#include "platform/dev/port_args.h"
#include "platform/mfc/mfc_app.h"

class CudcDrCmdLine : public CCommandLineInfo {
public:
    void ParseParam(const char* param, BOOL flag, BOOL last) override;
    // The port named on the command line, empty when none was.
    CString GetPortName() const { return m_strPortName; }

private:
    dev::PortArgParser m_ports;
};
