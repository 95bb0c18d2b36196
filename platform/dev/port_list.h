// The serial ports present on this machine, as the options page offers them
// to choose from: the stable names under serial/by-id first (they stay the
// same whichever USB socket the cable is in), then the USB serial adapters
// (ttyUSB*), the USB modems (ttyACM*) and the built-in ports (ttyS*) that
// answer as terminals. Each is a character device; a short description
// comes with it when the system gives one: the USB maker and product, and
// the port's other name (a stable name's tty, a tty's stable name).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace dev {

struct SerialPortChoice {
    std::filesystem::path path;   // as the port setting takes it
    std::string description;      // UTF-8; empty when the system gives none
};

// The ports under `devFolder`, described from `ttyClassFolder` (the
// system's tty class folder), in the order above and, within a kind, by
// number ("ttyUSB2" before "ttyUSB10").
std::vector<SerialPortChoice> ListSerialPorts(const std::filesystem::path& devFolder,
                                              const std::filesystem::path& ttyClassFolder);
// The same for this machine (/dev, /sys/class/tty), unless tests pointed it
// elsewhere.
std::vector<SerialPortChoice> ListSerialPorts();
// Points the list at other folders (tests); empty paths put the system's back.
void SetPortListFolders(const std::filesystem::path& devFolder, const std::filesystem::path& ttyClassFolder);

} // namespace dev
