#include "platform/dev/device_transfer.h"

#include "platform/dev/radio_writer.h"
#include "platform/win/msgbox.h"

namespace dev {

void ShowLinkFailure(const std::string& text) {
    win::Log("radio link: " + text);
    win::MessageBox(text, {}, win::MB_OK | win::MB_ICONERROR);
}

namespace {

bool HavePort(const std::string& portName) {
    if (!portName.empty())
        return true;
    ShowLinkFailure("Последовательный порт не задан. Укажите порт, к которому подключена радиостанция.");
    return false;
}

} // namespace

bool ReadRadioImage(const std::string& portName, Bytes& image, const RadioLink::Progress& progress,
                    const LinkOptions& options) {
    image.clear();
    if (!HavePort(portName))
        return false;
    RadioLink link(options);
    link.SetProgress(progress);
    if (link.Open(portName) != LinkError::None || link.ReadImage(image) != LinkError::None) {
        ShowLinkFailure(link.ErrorMessage());
        return false;
    }
    return true;
}

bool WriteRadioImage(const std::string& portName, const Bytes& image, bool verify, const RadioLink::Progress& progress,
                     const LinkOptions& options) {
    if (!HavePort(portName))
        return false;
    RadioLink link(options);
    link.SetProgress(progress);
    if (link.Open(portName) != LinkError::None || link.WriteImage(image, verify) != LinkError::None) {
        ShowLinkFailure(link.ErrorMessage());
        return false;
    }
    return true;
}

int WriteCpWithoutVerifyToDevice(const GUID& /*application*/, const std::vector<std::uint8_t>& image, int, int,
                                 const std::string& formatVersion, int) {
    if (formatVersion != "03.00") {
        ShowLinkFailure("Неизвестная версия формата блока параметров: " + formatVersion + ".");
        return 0;
    }
    return WriteRadioImage(GetPortSetting(), image, true) ? 1 : 0;
}

} // namespace dev
