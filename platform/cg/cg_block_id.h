// Block ids of the codeplug image: a byte offset 0-6 and a bit 0-7, written
// (byte, bit). The absolute bit number byte * 8 + bit names the same block in
// one number (0-55); layouts and the image directory are keyed by it.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

class CcgBlockID {
public:
    static constexpr unsigned kMaxByteOffset = 6;
    static constexpr unsigned kMaxAbsoluteBitNum = kMaxByteOffset * 8 + 7; // 55
    static constexpr unsigned kCount = kMaxAbsoluteBitNum + 1;             // 56

    CcgBlockID() = default;
    CcgBlockID(unsigned byteOffset, unsigned bitNumber)
        : m_byte(static_cast<unsigned char>(byteOffset)), m_bit(static_cast<unsigned char>(bitNumber))
    {
        m_valid = byteOffset <= kMaxByteOffset && bitNumber <= 7;
    }

    // The id whose absolute bit number is n; an n beyond 55 gives an id that
    // is not valid.
    static CcgBlockID FromAbsoluteBitNum(unsigned n) { return CcgBlockID(n / 8, n % 8); }

    unsigned GetAbsoluteBitNum() const { return m_byte * 8u + m_bit; }
    unsigned GetByteOffset() const { return m_byte; }
    unsigned GetBitNumber() const { return m_bit; }
    bool IsValid() const { return m_valid; }

    // "(b,k)", for diagnostics.
    std::string ToString() const;

    friend bool operator==(const CcgBlockID& a, const CcgBlockID& b)
    {
        return a.m_byte == b.m_byte && a.m_bit == b.m_bit;
    }
    friend bool operator!=(const CcgBlockID& a, const CcgBlockID& b) { return !(a == b); }
    friend bool operator<(const CcgBlockID& a, const CcgBlockID& b)
    {
        return a.GetAbsoluteBitNum() < b.GetAbsoluteBitNum();
    }

private:
    unsigned char m_byte = 0;
    unsigned char m_bit = 0;
    bool m_valid = true;
};

namespace std {
template <>
struct hash<CcgBlockID> {
    size_t operator()(const CcgBlockID& id) const noexcept { return id.GetAbsoluteBitNum(); }
};
} // namespace std
