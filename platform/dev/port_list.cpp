/*
 * Scans a device folder for serial ports and pairs each path with a readable description. Entries
 * collects and sorts the character devices of one name prefix, Describe looks up the USB texts in
 * the class folder, and Target resolves links so that a stable name and its tty can be matched.
 * The two folders live in function-local statics shared by SetPortListFolders and the
 * ListSerialPorts without arguments; they have no lock, so set them while no other thread lists
 * ports.
 */
#include "platform/dev/port_list.h"

#include <algorithm>
#include <cctype>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace dev {

namespace {

namespace fs = std::filesystem;

// Empty until SetPortListFolders fills it, and empty stands for the system's folder.
fs::path& DevFolder() {
    static fs::path folder;
    return folder;
}

fs::path& ClassFolder() {
    static fs::path folder;
    return folder;
}

bool IsCharacterDevice(const fs::path& path) {
    struct stat st {};
    // stat follows links, so a link under by-id counts by the device it points to.
    return ::stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

// A built-in port whose chip is not there cannot be opened, or does not
// take the terminal settings.
bool AnswersAsTerminal(const fs::path& path) {
    // O_NONBLOCK keeps the open from waiting for a carrier signal, and O_NOCTTY keeps the port
    // from becoming the program's controlling terminal.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    termios settings {};
    const bool terminal = ::tcgetattr(fd, &settings) == 0;
    ::close(fd);
    return terminal;
}

// "ttyUSB10" sorts after "ttyUSB2".
bool ByNumber(const fs::path& a, const fs::path& b) {
    const std::string x = a.filename().string(), y = b.filename().string();
    // Index of the first digit of the number at the end: 6 for "ttyUSB10", the full length when
    // the name ends in no digit.
    const auto digits = [](const std::string& s) {
        std::size_t i = s.size();
        while (i > 0 && std::isdigit(static_cast<unsigned char>(s[i - 1])))
            --i;
        return i;
    };
    const std::size_t dx = digits(x), dy = digits(y);
    // Numbers are compared only when both names have one and the text before it is the same;
    // otherwise plain text order holds.
    if (x.compare(0, dx, y, 0, dy) != 0 || dx == x.size() || dy == y.size())
        return x < y;
    return std::stoul(x.substr(dx)) < std::stoul(y.substr(dy));
}

// A file that cannot be read gives an empty line, which Describe takes as "not in this folder".
std::string FirstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())))
        line.pop_back();
    return line;
}

// The USB maker and product of a tty, found a few folders up from its
// device in the tty class folder.
std::string Describe(const fs::path& device, const fs::path& classFolder) {
    std::error_code ec;
    const fs::path target = fs::canonical(device, ec);
    if (ec)
        return {};
    // The class folder knows the device by its tty name, so a by-id link has to be resolved first:
    // one that leads to ttyUSB0 is looked up as ttyUSB0/device.
    fs::path at = fs::canonical(classFolder / target.filename() / "device", ec);
    // Looks in the device's own folder and at most three above it. A failed lookup leaves `ec` set
    // and the loop does not start.
    for (int up = 0; !ec && up < 4 && !at.empty(); ++up, at = at.parent_path()) {
        const std::string product = FirstLine(at / "product");
        if (product.empty())
            continue;
        const std::string maker = FirstLine(at / "manufacturer");
        // The maker is left out when the product already begins with it: "Abc" and "Abc Serial"
        // give "Abc Serial", not "Abc Abc Serial".
        return maker.empty() || product.rfind(maker, 0) == 0 ? product : maker + " " + product;
    }
    return {};
}

std::vector<fs::path> Entries(const fs::path& folder, const std::string& prefix) {
    std::vector<fs::path> out;
    std::error_code ec;
    // With the error code in place of exceptions, a folder that does not exist gives an empty
    // list.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) == 0 && IsCharacterDevice(it->path()))
            out.push_back(it->path());
    }
    std::sort(out.begin(), out.end(), ByNumber);
    return out;
}

fs::path Target(const fs::path& path) {
    std::error_code ec;
    fs::path target = fs::canonical(path, ec);
    return ec ? fs::path() : target;
}

std::string Joined(const std::string& first, const std::string& second) {
    if (first.empty() || second.empty())
        return first + second;
    return first + ", " + second;
}

} // namespace

std::vector<SerialPortChoice> ListSerialPorts(const fs::path& devFolder, const fs::path& ttyClassFolder) {
    const std::vector<fs::path> stable = Entries(devFolder / "serial" / "by-id", "");
    std::vector<fs::path> usb;
    // Each kind is sorted by itself and then appended, so all ttyUSB ports stay ahead of the
    // ttyACM ones.
    for (const char* kind : {"ttyUSB", "ttyACM"})
        for (const fs::path& p : Entries(devFolder, kind))
            usb.push_back(p);
    // The other name of the same device: a stable name says which tty it
    // is, a tty its stable name.
    const auto otherName = [](const fs::path& path, const std::vector<fs::path>& others) {
        // An unresolved path is empty and must not match, or two broken links would pass for the
        // same device.
        const fs::path target = Target(path);
        for (const fs::path& other : others)
            if (!target.empty() && Target(other) == target)
                return other.filename().string();
        return std::string();
    };
    std::vector<SerialPortChoice> ports;
    for (const fs::path& p : stable)
        ports.push_back({p, Joined(Describe(p, ttyClassFolder), otherName(p, usb))});
    for (const fs::path& p : usb)
        ports.push_back({p, Joined(Describe(p, ttyClassFolder), otherName(p, stable))});
    for (const fs::path& p : Entries(devFolder, "ttyS"))
        if (AnswersAsTerminal(p))
            ports.push_back({p, Describe(p, ttyClassFolder)});
    return ports;
}

std::vector<SerialPortChoice> ListSerialPorts() {
    // Each folder falls back by itself, so one may be replaced while the other stays the system's.
    return ListSerialPorts(DevFolder().empty() ? fs::path("/dev") : DevFolder(),
                           ClassFolder().empty() ? fs::path("/sys/class/tty") : ClassFolder());
}

void SetPortListFolders(const fs::path& devFolder, const fs::path& ttyClassFolder) {
    DevFolder() = devFolder;
    ClassFolder() = ttyClassFolder;
}

} // namespace dev
