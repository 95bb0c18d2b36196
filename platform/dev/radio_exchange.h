// Requests and replies of the radio link: the short queries of the program
// and our memory read and write exchange. Both sides (the link and the
// simulated radio) take their codes from here. Written down in
// docs/formats.md ("Serial line framing and the read and write exchange").
#pragma once

#include <cstdint>

namespace dev::exchange {

// Memory map of the radio as the exchange addresses it: the codeplug lies at
// kCodeplugBase, its read-only region (128 bytes) first, then the read-write
// region from kRwBase. Addresses are 16-bit, high byte first.
constexpr std::uint16_t kCodeplugBase = 0x0280;  // 640
constexpr std::uint16_t kRoRegionSize = 128;
constexpr std::uint16_t kRwBase = kCodeplugBase + kRoRegionSize;  // 768 = 0x0300

// Version of the exchange the link speaks (hello reply byte 2).
constexpr std::uint8_t kExchangeVersion = 1;
// Largest data block of one read or write frame (the long frame's 255 body
// bytes less the command and the address).
constexpr int kMaxBlock = 252;
// Block the link asks for by default (the radio may name a smaller one).
constexpr int kDefaultBlock = 248;

// Command bytes (the first body byte of a request; the reply repeats it).
constexpr std::uint8_t kHello = 0x30;      // F2 30 00
constexpr std::uint8_t kRead = 0x31;       // F4 31 AH AL N
constexpr std::uint8_t kSession = 0x32;    // F2 32 01 begin write, F2 32 02 end write
constexpr std::uint8_t kWrite = 0x33;      // F0 L 33 AH AL data
constexpr std::uint8_t kCheck = 0x34;      // F5 34 AH AL SH SL
constexpr std::uint8_t kRefused = 0x3F;    // reply F3 3F <command> <reason>

constexpr std::uint8_t kBeginWrite = 0x01;
constexpr std::uint8_t kEndWrite = 0x02;

// Reasons of a refusal (reply F3 3F <command> <reason>).
enum Reason : std::uint8_t {
    kBadAddress = 0x01,      // outside the codeplug
    kReadOnly = 0x02,        // inside the read-only region
    kBadLength = 0x03,       // length 0, or more than the radio takes
    kNoSession = 0x04,       // a write block or the end outside a write session
    kUnknown = 0x05,         // a request the radio does not know
    kBadCheck = 0x06,        // the request arrived with a wrong check byte: send it again
};

// Status byte of the radio (reply of F2 23 05, byte 3, and hello byte 8).
constexpr std::uint8_t kStatusCodeplugDamaged = 0x02;

} // namespace dev::exchange
