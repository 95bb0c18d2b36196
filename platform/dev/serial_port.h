// The serial port behind a small interface: the termios implementation drives
// a real port (a USB serial adapter, a built-in port, or a pseudo-terminal
// such as the simulated radio's); tests may put their own line in its place.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace dev {

using Clock = std::chrono::steady_clock;

enum class PortStatus {
    Ok,
    NotFound,      // no such device
    Busy,          // another program (or another of our own exchanges) holds it
    NotSerial,     // the path names something that is not a serial port
    NoAccess,      // no permission to open it
    BadSetting,    // a speed the port cannot take
    Error,         // any other failure of the system
};

class SerialLine {
public:
    virtual ~SerialLine() = default;

    // Opens the port for exclusive use at `baud`, 8 data bits, no parity,
    // 1 stop bit, no flow control, raw bytes. Input waiting from before is
    // discarded.
    virtual PortStatus Open(const std::string& portName, int baud) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;

    // Writes every byte and waits until they have left. False when the port
    // went away or would not take them before `deadline`.
    virtual bool Write(const std::uint8_t* data, std::size_t size, Clock::time_point deadline) = 0;
    // Reads what has arrived, waiting until `deadline` for the first byte.
    // Returns the number of bytes read, 0 when nothing came in time, -1 when
    // the port went away.
    virtual long Read(std::uint8_t* buffer, std::size_t capacity, Clock::time_point deadline) = 0;
    // Throws away every byte received and not yet read.
    virtual void DiscardInput() = 0;
};

// The termios implementation.
std::unique_ptr<SerialLine> MakeSerialLine();

// The device path for a port setting. A setting is normally a device path
// ("/dev/ttyUSB0", "/dev/pts/3") and is used as it is; "COMn" names the n-th
// built-in port "/dev/ttyS<n-1>"; a bare device name ("ttyUSB0") is looked
// for under /dev. Anything else (empty, "..", a relative path with folders)
// gives an empty result.
std::string ResolvePortPath(const std::string& portName);

// The trailing port number of a "COMn" setting, 0 for any other setting.
int PortNumberFromName(const std::string& portName);

// Time the line needs for `bytes` bytes at `baud` (10 bits per byte).
std::chrono::microseconds LineTime(std::size_t bytes, int baud);

} // namespace dev
