// Bit arithmetic of the codeplug image. Bits of a byte are numbered 7 (most
// significant) to 0; a field runs from its most significant bit down and on
// into the following bytes, so a number of more than one byte has its most
// significant byte first. A "bit position" counts bits in that order from the
// start of a buffer: position p is bit 7 - p % 8 of byte p / 8.
#pragma once

#include <cstddef>
#include <cstdint>

// Position of bit `bit` (7..0) of byte `byteOffset`.
inline size_t cgBitPos(unsigned byteOffset, unsigned bit)
{
    return static_cast<size_t>(byteOffset) * 8 + (7 - (bit & 7));
}

// Reads n bits (0-32) from position pos, most significant first.
uint32_t cgReadBits(const uint8_t* buf, size_t pos, unsigned n);

// Writes the low n bits (0-32) of value at position pos; other bits of the
// buffer keep their values.
void cgWriteBits(uint8_t* buf, size_t pos, unsigned n, uint32_t value);

// Copies n bits from src at srcPos to dst at dstPos (buffers must not overlap).
void cgCopyBits(uint8_t* dst, size_t dstPos, const uint8_t* src, size_t srcPos, size_t n);

// Bytes needed to hold n bits.
inline size_t cgBytesForBits(size_t n) { return (n + 7) / 8; }

// Whether n bits from position a of one buffer equal n bits from position b
// of another.
bool cgBitsEqual(const uint8_t* x, size_t a, const uint8_t* y, size_t b, size_t n);

// Whether the bits from position `from` up to (not including) position `to`
// are all 0.
bool cgBitsAreZero(const uint8_t* buf, size_t from, size_t to);
