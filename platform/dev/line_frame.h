// Framing of the serial line to the radio: every request and reply is one
// frame, led by a header byte whose high nibble is F, closed by a CRC-8 of
// everything before it. The format is written down in docs/formats.md
// ("Serial line framing and the read and write exchange").
//
//   short frame  Fn b1 .. bn CK        n = 1 .. 15 body bytes
//   long frame   F0 L b1 .. bL CK      L = 0 .. 255 body bytes
//
// CK is CRC-8 (polynomial 0x07, initial value 0, no reflection) over the
// header byte(s) and the body.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dev {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kMaxShortBody = 15;
constexpr std::size_t kMaxLongBody = 255;
constexpr std::size_t kMaxFrameSize = kMaxLongBody + 3;

// CRC-8, polynomial 0x07, initial 0: the frame check byte.
std::uint8_t Crc8(const std::uint8_t* data, std::size_t size);
// CRC-16/CCITT (polynomial 0x1021, initial 0xFFFF, no reflection): the radio's
// check of a block as it stored it.
std::uint16_t Crc16(const std::uint8_t* data, std::size_t size);
// CRC-32 as in zip and PNG (reflected 0xEDB88320, initial and final xor
// 0xFFFFFFFF): the check of a whole read or written range.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size);

// Frame around `body`: the short form for 1 to 15 bytes, the long form
// otherwise (at most 255 bytes; a longer body gives an empty result).
Bytes MakeFrame(const Bytes& body);
// Frame in the long form whatever the body's size (some replies of the radio
// put their data at fixed positions that only the long form gives).
Bytes MakeLongFrame(const Bytes& body);

// The total size of the frame that begins with `header` (and, for the long
// form, `length`): 0 when `header` cannot start a frame.
std::size_t FrameSizeFromHeader(std::uint8_t header, std::uint8_t length);
// Offset of the body in a frame: 1 for the short form, 2 for the long form.
std::size_t FrameBodyOffset(const Bytes& frame);
// The body of a complete frame (header and check byte removed).
Bytes FrameBody(const Bytes& frame);
// True when `frame` is a complete frame of consistent size and good check byte.
bool IsValidFrame(const Bytes& frame);

// Gathers frames from a byte stream. Bytes that cannot start a frame are
// skipped as line noise.
class FrameReader {
public:
    enum class Result { NeedMore, Frame, BadCheck };

    // Takes one byte. `Frame` and `BadCheck` leave the completed bytes in
    // frame() until the next Push or Reset.
    Result Push(std::uint8_t byte);
    void Reset();

    const Bytes& frame() const { return frame_; }
    // True while a frame has begun and is not complete.
    bool InFrame() const { return !frame_.empty() && !complete_; }
    // Bytes skipped while no frame had begun.
    std::size_t noise() const { return noise_; }

private:
    Bytes frame_;
    std::size_t expected_ = 0;
    bool complete_ = false;
    std::size_t noise_ = 0;
};

} // namespace dev
