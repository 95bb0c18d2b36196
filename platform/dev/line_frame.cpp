/*
 * Builds, checks and reassembles byte frames, and computes the CRC-8, CRC-16 and CRC-32 checksums
 * from tables. A frame is a header with high nibble F, the body and a CRC-8 over everything before
 * it. A low nibble of 1 to 15 is the body length; 0 means that a length byte follows. The reader
 * applies the same size rules to a stream, one byte at a time.
 */
#include "platform/dev/line_frame.h"

#include <array>

namespace dev {

namespace {

std::array<std::uint8_t, 256> MakeCrc8Table() {
    std::array<std::uint8_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        std::uint8_t crc = static_cast<std::uint8_t>(i);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<std::uint8_t>((crc & 0x80) ? (crc << 1) ^ 0x07 : crc << 1);
        table[i] = crc;
    }
    return table;
}

std::array<std::uint16_t, 256> MakeCrc16Table() {
    std::array<std::uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        // The index enters at the top because this CRC shifts left; entry 1 comes out as 0x1021.
        // The CRC-32 table is the reflected kind and shifts right.
        std::uint16_t crc = static_cast<std::uint16_t>(i << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<std::uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
        table[i] = crc;
    }
    return table;
}

std::array<std::uint32_t, 256> MakeCrc32Table() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t crc = i;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
        table[i] = crc;
    }
    return table;
}

// Filled during static initialisation, so static initialisers in other source files must not rely
// on these checksums.
const std::array<std::uint8_t, 256> kCrc8 = MakeCrc8Table();
const std::array<std::uint16_t, 256> kCrc16 = MakeCrc16Table();
const std::array<std::uint32_t, 256> kCrc32 = MakeCrc32Table();

// A body over the limit gives an empty result, not a cut frame. The short form needs 1 to 15
// bytes, since the size is ORed into the low nibble.
Bytes Frame(const Bytes& body, bool longForm) {
    if (body.size() > kMaxLongBody)
        return {};
    Bytes frame;
    frame.reserve(body.size() + 3);
    if (longForm) {
        frame.push_back(0xF0);
        frame.push_back(static_cast<std::uint8_t>(body.size()));
    } else {
        frame.push_back(static_cast<std::uint8_t>(0xF0 | body.size()));
    }
    frame.insert(frame.end(), body.begin(), body.end());
    frame.push_back(Crc8(frame.data(), frame.size()));
    return frame;
}

} // namespace

std::uint8_t Crc8(const std::uint8_t* data, std::size_t size) {
    std::uint8_t crc = 0;
    for (std::size_t i = 0; i < size; ++i)
        crc = kCrc8[crc ^ data[i]];
    return crc;
}

std::uint16_t Crc16(const std::uint8_t* data, std::size_t size) {
    std::uint16_t crc = 0xFFFF;
    for (std::size_t i = 0; i < size; ++i)
        crc = static_cast<std::uint16_t>((crc << 8) ^ kCrc16[((crc >> 8) ^ data[i]) & 0xFF]);
    return crc;
}

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i)
        crc = (crc >> 8) ^ kCrc32[(crc ^ data[i]) & 0xFF];
    return crc ^ 0xFFFFFFFFu;
}

Bytes MakeFrame(const Bytes& body) {
    // An empty body has to go long: a zero low nibble already means the long form, so it becomes
    // F0 00 and the check byte.
    return Frame(body, body.empty() || body.size() > kMaxShortBody);
}

Bytes MakeLongFrame(const Bytes& body) {
    return Frame(body, true);
}

// Total size with header and check byte, or 0 when the byte starts no frame. F3 gives 3 + 2 = 5
// and ignores length; F0 with length 20 gives 23.
std::size_t FrameSizeFromHeader(std::uint8_t header, std::uint8_t length) {
    if ((header & 0xF0) != 0xF0)
        return 0;
    const std::size_t n = header & 0x0F;
    return n != 0 ? n + 2 : static_cast<std::size_t>(length) + 3;
}

std::size_t FrameBodyOffset(const Bytes& frame) {
    return (!frame.empty() && (frame[0] & 0x0F) == 0) ? 2 : 1;
}

// Cuts off header and check byte without verifying them; IsValidFrame does that.
Bytes FrameBody(const Bytes& frame) {
    const std::size_t offset = FrameBodyOffset(frame);
    if (frame.size() < offset + 1)
        return {};
    return Bytes(frame.begin() + static_cast<std::ptrdiff_t>(offset), frame.end() - 1);
}

bool IsValidFrame(const Bytes& frame) {
    if (frame.size() < 2)
        return false;
    const std::size_t size = FrameSizeFromHeader(frame[0], frame[1]);
    return size != 0 && size == frame.size() && Crc8(frame.data(), frame.size() - 1) == frame.back();
}

FrameReader::Result FrameReader::Push(std::uint8_t byte) {
    // A finished frame, good or bad, stays in frame_ until the next byte arrives, so the caller
    // must take it before pushing again.
    if (complete_)
        Reset();
    if (frame_.empty()) {
        if ((byte & 0xF0) != 0xF0) {
            ++noise_;
            return Result::NeedMore;
        }
        frame_.push_back(byte);
        expected_ = (byte & 0x0F) != 0 ? (byte & 0x0F) + 2u : 0;  // long form: known after the length byte
        return Result::NeedMore;
    }
    frame_.push_back(byte);
    // Only the long form gets here with expected_ still 0: F0 02 makes it 5, so three more bytes
    // are awaited.
    if (expected_ == 0 && frame_.size() == 2)
        expected_ = static_cast<std::size_t>(byte) + 3;
    if (expected_ == 0 || frame_.size() < expected_)
        return Result::NeedMore;
    complete_ = true;
    return Crc8(frame_.data(), frame_.size() - 1) == frame_.back() ? Result::Frame : Result::BadCheck;
}

// noise_ is left alone, so the count of skipped bytes runs on across frames.
void FrameReader::Reset() {
    frame_.clear();
    expected_ = 0;
    complete_ = false;
}

} // namespace dev
