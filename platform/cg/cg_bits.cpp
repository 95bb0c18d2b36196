/*
 * Moves and tests runs of bits that may start and end anywhere inside a byte. cgReadBits and
 * cgWriteBits walk a run piece by piece, cut at byte borders; the copy and the two tests build on
 * them and take whole-byte shortcuts where positions are aligned. No state is kept, and callers
 * must keep positions and lengths inside their buffers.
 */
#include "platform/cg/cg_bits.h"

#include <cstring>

uint32_t cgReadBits(const uint8_t* buf, size_t pos, unsigned n)
{
    uint32_t v = 0;
    while (n > 0) {
        const unsigned off = pos & 7;
        const unsigned avail = 8 - off;
        const unsigned take = n < avail ? n : avail;
        // For pos 6 and n 4, the first turn takes the low two bits of byte 0, the second the top
        // two of byte 1.
        const unsigned b = (buf[pos >> 3] >> (avail - take)) & ((1u << take) - 1);
        v = (v << take) | b;
        pos += take;
        n -= take;
    }
    return v;
}

void cgWriteBits(uint8_t* buf, size_t pos, unsigned n, uint32_t value)
{
    while (n > 0) {
        const unsigned off = pos & 7;
        const unsigned avail = 8 - off;
        const unsigned take = n < avail ? n : avail;
        const unsigned shift = avail - take;
        const unsigned mask = ((1u << take) - 1) << shift;
        // The highest bits not yet written go first, mirroring the read order: value 1011 at pos 6
        // puts 10 into byte 0, then 11 into byte 1.
        const unsigned part = static_cast<unsigned>((value >> (n - take)) & ((1u << take) - 1));
        uint8_t& byte = buf[pos >> 3];
        byte = static_cast<uint8_t>((byte & ~mask) | (part << shift));
        pos += take;
        n -= take;
    }
}

void cgCopyBits(uint8_t* dst, size_t dstPos, const uint8_t* src, size_t srcPos, size_t n)
{
    if (n == 0)
        return;
    if ((dstPos & 7) == 0 && (srcPos & 7) == 0) {
        const size_t whole = n / 8;
        std::memcpy(dst + dstPos / 8, src + srcPos / 8, whole);
        const unsigned rest = static_cast<unsigned>(n % 8);
        // The last 1 to 7 bits are merged, not copied as a byte, so the bits after the run in dst
        // survive.
        if (rest)
            cgWriteBits(dst, dstPos + whole * 8, rest, cgReadBits(src, srcPos + whole * 8, rest));
        return;
    }
    while (n > 0) {
        const unsigned take = n > 24 ? 24 : static_cast<unsigned>(n);
        cgWriteBits(dst, dstPos, take, cgReadBits(src, srcPos, take));
        dstPos += take;
        srcPos += take;
        n -= take;
    }
}

bool cgBitsEqual(const uint8_t* x, size_t a, const uint8_t* y, size_t b, size_t n)
{
    // The length must be whole bytes too, or memcmp would also compare bits past the run.
    if ((a & 7) == 0 && (b & 7) == 0 && (n & 7) == 0)
        return std::memcmp(x + a / 8, y + b / 8, n / 8) == 0;
    while (n > 0) {
        const unsigned take = n < 32 ? static_cast<unsigned>(n) : 32u;
        if (cgReadBits(x, a, take) != cgReadBits(y, b, take))
            return false;
        a += take;
        b += take;
        n -= take;
    }
    return true;
}

bool cgBitsAreZero(const uint8_t* buf, size_t from, size_t to)
{
    if (from >= to)
        return true;
    const unsigned head = static_cast<unsigned>(from & 7);
    if (head) {
        // A run may end within its first byte: from 5 to 7 takes 2 bits, not the 3 left there.
        const unsigned take = static_cast<unsigned>(to - from < 8u - head ? to - from : 8u - head);
        if (cgReadBits(buf, from, take) != 0)
            return false;
        from += take;
    }
    for (; from + 8 <= to; from += 8)
        if (buf[from / 8] != 0)
            return false;
    return from >= to || cgReadBits(buf, from, static_cast<unsigned>(to - from)) == 0;
}
