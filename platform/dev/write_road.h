// The write road of the device document, in the framework's order: read the
// receiving radio's codeplug, let the document accept (and adapt for) this
// radio, pack, send with the check, compare the radio's identity once more,
// and let the document undo its adaptations, whatever happened after it
// accepted.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dev/radio_link.h"

class CcgQelUp;

namespace dev {

// What the document does on the road.
class WriteRoadHooks {
public:
    virtual ~WriteRoadHooks() = default;
    // Accepts (1) or refuses (0) the write into this radio; a refusal has
    // shown its own message.
    virtual int Check(CcgQelUp& radioImage, std::uint8_t& o1, std::uint8_t& o2) = 0;
    // The document packed into an image; false when a block failed (its
    // message shown).
    virtual bool Pack(Bytes& image) = 0;
    // 0 when the radio that answers now is the one checked before the write.
    virtual int VerifyIdentity() = 0;
    // Undoes what Check adapted for this radio.
    virtual void Restore() = 0;
    // After a pack whose image did not reach the radio whole (a failed or
    // cancelled write): the document takes back what the pack stamped into
    // it, so that it is as it was before the write.
    virtual void TakeBackPack() {}
};

// Runs the road on `portName`; true only when the image was written and
// checked. Progress runs 0 .. 100 over the read and the write together, in
// one progress dialog that stays up for the whole road; "Отмена" works
// during the read and the write, not during the document's checks and
// queries.
bool RunWriteRoad(const std::string& portName, WriteRoadHooks& hooks, bool compareIdentity,
                  const RadioLink::Progress& progress = {}, const LinkOptions& options = {});

} // namespace dev
