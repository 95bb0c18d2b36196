#include "platform/dev/write_road.h"

#include "platform/cg/cg_unpacked.h"
#include "platform/dev/device_transfer.h"
#include "platform/win/msgbox.h"

namespace dev {

namespace {

// The read of the receiving radio takes the first half of the bar, the write
// the second.
RadioLink::Progress Half(const RadioLink::Progress& progress, int from) {
    if (!progress)
        return {};
    return [progress, from](int percent) { progress(from + percent / 2); };
}

} // namespace

bool RunWriteRoad(const std::string& portName, WriteRoadHooks& hooks, bool compareIdentity,
                  const RadioLink::Progress& progress, const LinkOptions& options) {
    Bytes radio;
    if (!ReadRadioImage(portName, radio, Half(progress, 0), options))
        return false;
    CcgQelUp radioImage;
    std::string error;
    if (!radioImage.LoadImage(radio, error)) {
        ShowLinkFailure(error);
        return false;
    }
    std::uint8_t o1 = 0, o2 = 0;
    const int accepted = hooks.Check(radioImage, o1, o2);
    win::Log("write road: check " + std::to_string(accepted) + ", o1 " + std::to_string(o1) + ", o2 " +
             std::to_string(o2));
    bool written = false;
    if (accepted == 1) {
        Bytes image;
        if (hooks.Pack(image) && WriteRadioImage(portName, image, true, Half(progress, 50), options)) {
            written = true;
            if (compareIdentity && hooks.VerifyIdentity() != 0)
                win::MessageBox("Запись выполнена, но радиостанция, ответившая после записи, не совпадает "
                                "с той, что была проверена перед записью. Проверьте подключение радиостанции.",
                                {}, win::MB_OK | win::MB_ICONWARNING);
        }
    }
    hooks.Restore();
    return written;
}

} // namespace dev
