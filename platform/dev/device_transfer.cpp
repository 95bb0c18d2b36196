/*
 * Runs one whole-image read or write of a radio and tells the user how it ended. The port name is
 * checked first, then a link is made, opened and used while a watcher ties its callbacks to a
 * progress dialog. The error stays in the link and is turned into a message only after the dialog
 * is gone, so the link must outlive the watcher.
 */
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

// While it lives, the link reports to the progress dialog and asks it, at
// every frame boundary, whether the user cancelled.
class Watch {
public:
    // The callbacks capture this, so the watcher must stay at one address while they are set;
    // hence no copies. progress is kept by value and may be empty.
    Watch(RadioLink& link, const char* text, const RadioLink::Progress& progress) : link_(link), scope_(text) {
        link_.SetProgress([this, progress](int percent) {
            scope_.Step(percent);
            if (progress)
                progress(percent);
        });
        link_.SetCancel([this] { return scope_.Cancelled(); });
        link_.SetOnCheck([this] { scope_.SetText(kCheckingText); });
    }
    // The link is still asked for its error after the watcher ends, so no callback into the
    // destroyed scope_ may stay in it.
    ~Watch() {
        link_.SetProgress({});
        link_.SetCancel({});
        link_.SetOnCheck({});
    }
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

private:
    RadioLink& link_;
    win::ProgressScope scope_;
};

// What went wrong, told once; a cancel is the user's own act, not an error.
void ShowLinkResult(const RadioLink& link) {
    // A cancel after the radio was touched is shown as an error, like a failure; only an earlier
    // cancel gets the information box.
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
    // Cleared before the port check, so a call without a port also gives back an empty image.
    image.clear();
    if (!HavePort(portName))
        return false;
    RadioLink link(options);
    bool read = false;
    {
        const Watch watch(link, kReadingText, progress);
        read = link.Open(portName) == LinkError::None && link.ReadImage(image) == LinkError::None;
    }
    // Told once the dialog of the read is gone.
    if (!read)
        ShowLinkResult(link);
    return read;
}

bool WriteRadioImage(const std::string& portName, const Bytes& image, bool verify, const RadioLink::Progress& progress,
                     const LinkOptions& options) {
    if (!HavePort(portName))
        return false;
    RadioLink link(options);
    bool written = false;
    {
        const Watch watch(link, kWritingText, progress);
        // && keeps the order: nothing is written unless Open succeeded, and the link keeps the
        // error of the step that stopped.
        written = link.Open(portName) == LinkError::None && link.WriteImage(image, verify) == LinkError::None;
    }
    if (!written)
        ShowLinkResult(link);
    return written;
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
