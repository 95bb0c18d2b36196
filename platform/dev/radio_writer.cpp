/*
 * Keeps one port setting for the whole process behind a mutex and writes bytes into radio memory
 * over a link that lives for a single call. WriteToRadio turns a port number into a name and hands
 * it to WriteToRadioPort, which opens the link, learns the memory layout through Hello, checks the
 * range against it and only then writes. A failure at any of these stages is shown to the user and
 * ends the call.
 */
#include "platform/dev/radio_writer.h"

#include <mutex>

#include "platform/dev/device_transfer.h"

namespace dev {

namespace {

std::mutex& SettingMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string& Setting() {
    static std::string setting;
    return setting;
}

void Tell(const std::string& text) { ShowLinkFailure(text); }

} // namespace

void SetPortSetting(const std::string& portName) {
    std::lock_guard<std::mutex> lock(SettingMutex());
    Setting() = portName;
}

std::string GetPortSetting() {
    std::lock_guard<std::mutex> lock(SettingMutex());
    return Setting();
}

std::string PortNameForNumber(int portNumber) {
    const std::string setting = GetPortSetting();
    // With the setting "COM3", number 3 gives the setting and 5 gives "COM5". A device path counts
    // as number 0, so only 0 selects it.
    if (portNumber == 0 || PortNumberFromName(setting) == portNumber)
        return setting;
    if (portNumber < 0)
        return {};
    return "COM" + std::to_string(portNumber);
}

bool WriteToRadioPort(const std::string& portName, int address, std::vector<std::uint8_t> data,
                      const RadioLink::Progress& progress, const LinkOptions& options) {
    if (portName.empty()) {
        Tell("Последовательный порт не задан. Укажите порт, к которому подключена радиостанция.");
        return false;
    }
    RadioLink link(options);
    link.SetProgress(progress);
    if (link.Open(portName) != LinkError::None) {
        Tell(link.ErrorMessage());
        return false;
    }
    RadioMemoryInfo info;
    if (link.Hello(info) != LinkError::None) {
        Tell(link.ErrorMessage());
        return false;
    }
    // The limit comes from Hello's answer: base 0 and size 8128 leave 7360 bytes of room at
    // address 768, so 7361 bytes pass only if the last is zero.
    const long end = static_cast<long>(info.codeplugBase) + static_cast<long>(info.memorySize);
    const long room = end - address;
    if (room > 0 && static_cast<long>(data.size()) == room + 1 && data.back() == 0)
        data.pop_back();  // the terminating zero a caller may append
    const bool readOnly = address < static_cast<long>(info.codeplugBase) + exchange::kRoRegionSize;
    if (address < 0 || address > 0xFFFF || readOnly || data.empty() || static_cast<long>(data.size()) > room) {
        Tell(LinkErrorText(LinkError::BadImageSize, portName, false));
        return false;
    }
    if (link.WriteMemory(static_cast<std::uint16_t>(address), data, true) != LinkError::None) {
        Tell(link.ErrorMessage());
        return false;
    }
    return true;
}

} // namespace dev

int WriteToRadio(int portNumber, int address, const std::vector<std::uint8_t>& bytes, int& status) {
    if (dev::WriteToRadioPort(dev::PortNameForNumber(portNumber), address, bytes))
        status = 1;
    return status;
}
