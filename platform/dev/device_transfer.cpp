#include "platform/dev/device_transfer.h"

#include "platform/dev/radio_writer.h"
#include "platform/win/msgbox.h"
#include "platform/win/services.h"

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

// The link reports to the progress dialog and asks it, at every frame
// boundary, whether the user cancelled.
void Watch(RadioLink& link, win::ProgressScope& scope, const RadioLink::Progress& progress) {
    link.SetProgress([&scope, progress](int percent) {
        scope.Step(percent);
        if (progress)
            progress(percent);
    });
    link.SetCancel([&scope] { return scope.Cancelled(); });
    link.SetOnCheck([&scope] { scope.SetText(kCheckingText); });
}

// What went wrong, told once; a cancel is the user's own act, not an error.
void ShowLinkResult(const RadioLink& link) {
    if (link.lastError() != LinkError::Cancelled || link.RadioTouched()) {
        ShowLinkFailure(link.ErrorMessage());
        return;
    }
    win::Log("radio link: " + link.ErrorMessage());
    win::MessageBox(link.ErrorMessage(), {}, win::MB_OK | win::MB_ICONINFORMATION);
}

} // namespace

bool ReadRadioImage(const std::string& portName, Bytes& image, const RadioLink::Progress& progress,
                    const LinkOptions& options) {
    image.clear();
    if (!HavePort(portName))
        return false;
    win::ProgressScope scope(kReadingText);
    RadioLink link(options);
    Watch(link, scope, progress);
    if (link.Open(portName) != LinkError::None || link.ReadImage(image) != LinkError::None) {
        ShowLinkResult(link);
        return false;
    }
    return true;
}

bool WriteRadioImage(const std::string& portName, const Bytes& image, bool verify, const RadioLink::Progress& progress,
                     const LinkOptions& options) {
    if (!HavePort(portName))
        return false;
    win::ProgressScope scope(kWritingText);
    RadioLink link(options);
    Watch(link, scope, progress);
    if (link.Open(portName) != LinkError::None || link.WriteImage(image, verify) != LinkError::None) {
        ShowLinkResult(link);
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
