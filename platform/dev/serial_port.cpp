/*
 * Drives a terminal device as a raw byte line with deadlines, and turns port settings into device
 * paths. Open resolves the name, checks and locks the device, sets the line up and only then
 * stores the descriptor, so every later call can tell an open line by fd_ alone. Read and Write
 * never block in the system calls themselves; they wait in poll, whose timeout is worked out
 * afresh from the deadline on each round. Close gives up the exclusive mode and the lock before
 * the descriptor.
 */
#include "platform/dev/serial_port.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace dev {

namespace {

bool SpeedFor(int baud, speed_t& speed) {
    switch (baud) {
    case 1200: speed = B1200; return true;
    case 2400: speed = B2400; return true;
    case 4800: speed = B4800; return true;
    case 9600: speed = B9600; return true;
    case 19200: speed = B19200; return true;
    case 38400: speed = B38400; return true;
    case 57600: speed = B57600; return true;
    case 115200: speed = B115200; return true;
    default: return false;
    }
}

// Poll takes an int and treats a negative timeout as endless, so a deadline already past becomes 0
// and a very distant one is capped at INT_MAX.
int MillisecondsUntil(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0)
        return 0;
    return left > INT_MAX ? INT_MAX : static_cast<int>(left);
}

PortStatus StatusFromErrno(int error) {
    switch (error) {
    case ENOENT:
    case ENXIO:
    case ENODEV:
        return PortStatus::NotFound;
    case EBUSY:
    case EWOULDBLOCK:
        return PortStatus::Busy;
    case EACCES:
    case EPERM:
    case EROFS:
        return PortStatus::NoAccess;
    case ENOTTY:
    case EISDIR:
        return PortStatus::NotSerial;
    default:
        return PortStatus::Error;
    }
}

class TermiosLine final : public SerialLine {
public:
    ~TermiosLine() override { Close(); }

    PortStatus Open(const std::string& portName, int baud) override {
        // An earlier port is given up first, so a failed Open leaves the line closed, not on the
        // old port.
        Close();
        speed_t speed;
        if (!SpeedFor(baud, speed))
            return PortStatus::BadSetting;
        const std::string path = ResolvePortPath(portName);
        if (path.empty())
            return PortStatus::NotFound;
        // Look before opening: a setting that names a file or a folder must
        // never be opened for writing.
        struct stat st;
        if (::stat(path.c_str(), &st) != 0)
            return StatusFromErrno(errno);
        if (!S_ISCHR(st.st_mode))
            return PortStatus::NotSerial;

        // O_NONBLOCK keeps the open from waiting for a carrier signal and lets a full output
        // buffer return EAGAIN, which Write relies on. O_NOCTTY stops the device from becoming the
        // program's controlling terminal.
        const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return StatusFromErrno(errno);
        if (!::isatty(fd)) {
            ::close(fd);
            return PortStatus::NotSerial;
        }
        // One user at a time: the lock keeps our own programs apart, the
        // exclusive mode keeps out others that do not look at locks.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            // Saved at once, because close may overwrite errno.
            const int error = errno;
            ::close(fd);
            return error == EWOULDBLOCK ? PortStatus::Busy : StatusFromErrno(error);
        }
        termios tio{};
        if (::tcgetattr(fd, &tio) != 0) {
            ::close(fd);
            return PortStatus::NotSerial;
        }
        ::cfmakeraw(&tio);
        // CSIZE is a mask over the data-size bits, so it has to be cleared before CS8 is set.
        tio.c_cflag &= ~static_cast<tcflag_t>(CSTOPB | PARENB | CRTSCTS | CSIZE);
        tio.c_cflag |= CS8 | CLOCAL | CREAD;
        tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
        // With both at 0 a read returns at once with whatever is there; the waiting is left to
        // poll.
        tio.c_cc[VMIN] = 0;
        tio.c_cc[VTIME] = 0;
        if (::cfsetispeed(&tio, speed) != 0 || ::cfsetospeed(&tio, speed) != 0 ||
            ::tcsetattr(fd, TCSANOW, &tio) != 0) {
            ::close(fd);
            return PortStatus::BadSetting;
        }
        ::ioctl(fd, TIOCEXCL);
        ::tcflush(fd, TCIOFLUSH);
        fd_ = fd;
        return PortStatus::Ok;
    }

    void Close() override {
        if (fd_ < 0)
            return;
        ::ioctl(fd_, TIOCNXCL);
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
        fd_ = -1;
    }

    bool IsOpen() const override { return fd_ >= 0; }

    bool Write(const std::uint8_t* data, std::size_t size, Clock::time_point deadline) override {
        if (fd_ < 0)
            return false;
        std::size_t done = 0;
        // A write may take only part of the data, so the loop goes on from `done`. The deadline
        // bounds the waits for room, not the writes that make progress.
        while (done < size) {
            const ssize_t n = ::write(fd_, data + done, size - done);
            if (n > 0) {
                done += static_cast<std::size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
                return false;
            pollfd p{fd_, POLLOUT, 0};
            const int r = ::poll(&p, 1, MillisecondsUntil(deadline));
            if (r < 0 && errno == EINTR)
                continue;
            if (r <= 0 || (p.revents & (POLLERR | POLLHUP | POLLNVAL)))
                return false;
        }
        return true;
    }

    long Read(std::uint8_t* buffer, std::size_t capacity, Clock::time_point deadline) override {
        if (fd_ < 0)
            return -1;
        // A raw terminal answers a read with 0 when nothing is there, so the
        // wait and the hang-up both come from poll.
        for (;;) {
            pollfd p{fd_, POLLIN, 0};
            const int r = ::poll(&p, 1, MillisecondsUntil(deadline));
            if (r < 0 && errno == EINTR)
                continue;
            if (r < 0)
                return -1;
            if (r == 0)
                return 0;
            // Input is read before the hang-up flags are looked at, so bytes that arrived just
            // before the port went away are still delivered; a later call reports the -1.
            if (p.revents & POLLIN) {
                const ssize_t n = ::read(fd_, buffer, capacity);
                if (n > 0)
                    return static_cast<long>(n);
                if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                    return -1;
            }
            if (p.revents & (POLLERR | POLLHUP | POLLNVAL))
                return -1;
            // Reached when poll woke but no byte was read; without this check such wake-ups could
            // keep the loop going past the deadline.
            if (Clock::now() >= deadline)
                return 0;
        }
    }

    void DiscardInput() override {
        if (fd_ >= 0)
            ::tcflush(fd_, TCIFLUSH);
    }

private:
    int fd_ = -1;
};

bool EqualsNoCase(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    // Both strings must end together, so a mere prefix does not match.
    return i == a.size() && !b[i];
}

// "COMn" with n in 1 .. 256; 0 for anything else.
int ComNumber(const std::string& name) {
    // The length limit leaves one to three digits, so the number stays at 999 or below and cannot
    // overflow before the range check.
    if (name.size() < 4 || name.size() > 6 || !EqualsNoCase(name.substr(0, 3), "COM"))
        return 0;
    int n = 0;
    for (std::size_t i = 3; i < name.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(name[i])))
            return 0;
        n = n * 10 + (name[i] - '0');
    }
    return (n >= 1 && n <= 256) ? n : 0;
}

} // namespace

std::unique_ptr<SerialLine> MakeSerialLine() {
    return std::make_unique<TermiosLine>();
}

std::string ResolvePortPath(const std::string& portName) {
    if (portName.empty() || portName.find('\0') != std::string::npos)
        return {};
    if (portName[0] == '/')
        return portName;
    // COM numbers start at 1 and the ttyS devices at 0, so "COM3" gives "/dev/ttyS2".
    if (const int n = ComNumber(portName))
        return "/dev/ttyS" + std::to_string(n - 1);
    if (portName == "." || portName == "..")
        return {};
    // A slash is among the refused characters, so a bare name cannot lead into another folder.
    for (char c : portName) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (!std::isalnum(u) && c != '_' && c != '-' && c != '.')
            return {};
    }
    return "/dev/" + portName;
}

int PortNumberFromName(const std::string& portName) {
    return ComNumber(portName);
}

std::chrono::microseconds LineTime(std::size_t bytes, int baud) {
    if (baud <= 0)
        return std::chrono::microseconds(0);
    // Multiplied in long long before the division to keep precision: 96 bytes at 9600 baud are 960
    // bits, or 100000 microseconds. Fractions are dropped.
    return std::chrono::microseconds(static_cast<long long>(bytes) * 10 * 1000000 / baud);
}

} // namespace dev
