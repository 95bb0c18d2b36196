// Field layouts: where a field of a block entry lies and how its bits encode
// a number, a text or one character. Positions are relative to the entry's
// first byte; bits are numbered 7 (most significant) to 0 and a field runs
// from its most significant bit down into the following bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Character types of text and character fields.
enum : unsigned {
    CG_CHAR_TYPE_NIBBLE = 4, // a 4-bit character: text char 0x30 + d <-> d (0-15), first in bits 7-4
    CG_CHAR_TYPE_BYTE = 8,   // one cp1251 byte per character
};

class CcgFieldLayout {
public:
    enum Kind { kNumeric, kString, kChar };

    virtual ~CcgFieldLayout() = default;

    Kind GetKind() const { return m_kind; }
    unsigned GetByteOffset() const { return m_byteOffset; }
    // The bit (7..0) of the first byte where the field starts.
    unsigned GetBitNumber() const { return m_msb; }
    unsigned GetLengthInBits() const { return m_length; }

    // First bit of the field and the bit after its last one, counted from bit
    // 7 of the entry's byte 0.
    size_t GetStartBit() const { return static_cast<size_t>(m_byteOffset) * 8 + (7 - m_msb); }
    size_t GetEndBit() const { return GetStartBit() + m_length; }

protected:
    CcgFieldLayout(Kind kind, unsigned byteOffset, unsigned msb, unsigned length);

private:
    Kind m_kind;
    unsigned m_byteOffset;
    unsigned m_msb;
    unsigned m_length;
};

// An unsigned number of 1-32 bits. A negative value has no bits here: a
// code a pack worked out below 0 (an index 0 less one) is refused, never
// written as the field's ones.
class CcgNumFieldLayout : public CcgFieldLayout {
public:
    CcgNumFieldLayout(unsigned byteOffset, unsigned lengthInBits, unsigned msbBit);

    uint32_t Read(const uint8_t* entry) const;
    // False, and nothing written, when the value does not fit the width: above
    // 2^n - 1, or below 0.
    bool Write(uint8_t* entry, int64_t value) const;
    bool Fits(int64_t value) const;
};

// A text of a fixed number of characters of one character type.
// Type 8: one byte per character; written cut to the width and padded with
// 0x00, read up to the first 0x00. Type 4: one nibble per character; the
// characters 0x30-0x3F are the nibbles 0-15, anything else is written as 15
// ('?'), the text is padded with 15, and every nibble reads as 0x30 + d.
class CcgStrFieldLayout : public CcgFieldLayout {
public:
    CcgStrFieldLayout(unsigned byteOffset, unsigned bit, unsigned charType, unsigned numChars);

    unsigned GetCharType() const { return m_charType; }
    unsigned GetNumChars() const { return m_numChars; }

    std::string Read(const uint8_t* entry) const;
    void Write(uint8_t* entry, const std::string& text) const;

private:
    unsigned m_charType;
    unsigned m_numChars;
};

// One character of a character type: the entries of a two-dimensional row
// each hold one character of a text, or one nibble.
class CcgCharFieldLayout : public CcgFieldLayout {
public:
    CcgCharFieldLayout(unsigned byteOffset, unsigned bit, unsigned charType);

    unsigned GetCharType() const { return m_charType; }

    // Type 8: the byte; type 4: 0x30 + the nibble.
    uint16_t Read(const uint8_t* entry) const;
    // Type 8: the low byte; type 4: 0x30-0x3F as the nibble, anything else 15.
    void Write(uint8_t* entry, uint16_t ch) const;

private:
    unsigned m_charType;
};

// Encoding of one character of a character type (shared by text and
// character fields).
uint32_t cgEncodeChar(unsigned charType, unsigned char ch);
unsigned char cgDecodeChar(unsigned charType, uint32_t code);
