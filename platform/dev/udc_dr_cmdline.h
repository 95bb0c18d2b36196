// The device command line: a serial port to read the radio on at start-up.
#pragma once

#include "platform/dev/port_args.h"
#include "platform/mfc/mfc_app.h"

class CudcDrCmdLine : public CCommandLineInfo {
public:
    void ParseParam(const char* param, BOOL flag, BOOL last) override;
    // The port named on the command line, empty when none was.
    CString GetPortName() const { return m_strPortName; }
    // Whether the command line asked for a read on a port, even one with an
    // empty name (which no read can use).
    BOOL HasPortOption() const { return m_ports.named() ? TRUE : FALSE; }

private:
    dev::PortArgParser m_ports;
};
