/*
 * Puts a document into a radio in one pass: the radio's present image is read and parsed, shown to
 * the hooks, and replaced only if they accept it. A failed read or an unreadable image returns
 * before Check; from Check on, the normal flow ends in Restore, whether the write was refused,
 * failed or done.
 */
#include "platform/dev/write_road.h"

#include "platform/cg/cg_unpacked.h"
#include "platform/dev/device_transfer.h"
#include "platform/win/msgbox.h"
#include "platform/win/services.h"

namespace dev {

namespace {

// The read of the receiving radio takes the first half of the bar, the write
// the second.
RadioLink::Progress Half(const RadioLink::Progress& progress, int from) {
    // Stays empty so that the receiver can still test for "no progress wanted"; a lambda around an
    // empty std::function would throw when called.
    if (!progress)
        return {};
    // With `from` 50, a reported 50 becomes 75 and 100 becomes 100.
    return [progress, from](int percent) { progress(from + percent / 2); };
}

} // namespace

bool RunWriteRoad(const std::string& portName, WriteRoadHooks& hooks, bool compareIdentity,
                  const RadioLink::Progress& progress, const LinkOptions& options) {
    win::ProgressScope road(kWritingText);
    road.AllowCancel(true);
    Bytes radio;
    {
        win::ProgressScope part(kReadingText, 0, 50);
        if (!ReadRadioImage(portName, radio, Half(progress, 0), options))
            return false;
    }
    // The document's checks ask the user and query the radio: they are not
    // stopped half-way.
    road.AllowCancel(false);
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
        bool sent = false;
        if (hooks.Pack(image)) {
            road.AllowCancel(true);
            win::ProgressScope part(kWritingText, 50, 100);
            sent = WriteRadioImage(portName, image, true, Half(progress, 50), options);
        }
        road.AllowCancel(false);
        // Also true when Pack itself failed, so stamps from an unfinished pack are taken back too.
        if (!sent) {
            hooks.TakeBackPack();
        } else {
            written = true;
            if (compareIdentity && hooks.VerifyIdentity() != 0)
                win::MessageBox("Запись выполнена, но радиостанция, ответившая после записи, не совпадает "
                                "с той, что была проверена перед записью. Проверьте подключение радиостанции.",
                                {}, win::MB_OK | win::MB_ICONWARNING);
        }
    }
    // Reached after a refusal as well: Restore must cope with a Check that returned 0.
    hooks.Restore();
    return written;
}

} // namespace dev
