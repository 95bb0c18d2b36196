/*
 * Reads and writes field values in the bytes of an entry. Each layout turns its byte offset and
 * top bit into a start bit, and the number, text and character classes pass that with a width to
 * cgReadBits and cgWriteBits. Text and character fields also translate between characters and
 * stored codes by their character type. The layouts hold positions, not data, so the caller's
 * buffer must reach the field's end bit.
 */
#include "platform/cg/cg_field_layout.h"

#include "platform/cg/cg_bits.h"

namespace {

unsigned ClampBit(unsigned bit) { return bit > 7 ? 7 : bit; }

// Type 0 counts as 8 bits and a type above 16 is cut to 16; any other type is its own width in
// bits.
unsigned CharWidth(unsigned charType) { return charType == 0 ? 8 : (charType > 16 ? 16 : charType); }

} // namespace

CcgFieldLayout::CcgFieldLayout(Kind kind, unsigned byteOffset, unsigned msb, unsigned length)
    : m_kind(kind), m_byteOffset(byteOffset), m_msb(ClampBit(msb)), m_length(length)
{
}

CcgNumFieldLayout::CcgNumFieldLayout(unsigned byteOffset, unsigned lengthInBits, unsigned msbBit)
    : CcgFieldLayout(kNumeric, byteOffset, msbBit, lengthInBits > 32 ? 32 : lengthInBits)
{
}

uint32_t CcgNumFieldLayout::Read(const uint8_t* entry) const
{
    return cgReadBits(entry, GetStartBit(), GetLengthInBits());
}

bool CcgNumFieldLayout::Fits(int64_t value) const
{
    const unsigned n = GetLengthInBits();
    if (n == 0)
        return value == 0;
    // Shifted in 64 bits, so a width of 32 gives 4294967295 without overflow; a width of 4 gives
    // 15.
    const int64_t max = (int64_t(1) << n) - 1;
    return value >= 0 && value <= max;
}

bool CcgNumFieldLayout::Write(uint8_t* entry, int64_t value) const
{
    if (!Fits(value))
        return false;
    cgWriteBits(entry, GetStartBit(), GetLengthInBits(), static_cast<uint32_t>(value));
    return true;
}

uint32_t cgEncodeChar(unsigned charType, unsigned char ch)
{
    // '5' (0x35) becomes 5, while 'A' (0x41) lies outside the range and becomes 15.
    if (charType == CG_CHAR_TYPE_NIBBLE)
        return (ch >= 0x30 && ch <= 0x3F) ? ch - 0x30u : 15u;
    const unsigned w = CharWidth(charType);
    return w >= 8 ? ch : (ch & ((1u << w) - 1));
}

unsigned char cgDecodeChar(unsigned charType, uint32_t code)
{
    if (charType == CG_CHAR_TYPE_NIBBLE)
        return static_cast<unsigned char>(0x30 + (code & 0x0F));
    return static_cast<unsigned char>(code & 0xFF);
}

CcgStrFieldLayout::CcgStrFieldLayout(unsigned byteOffset, unsigned bit, unsigned charType, unsigned numChars)
    : CcgFieldLayout(kString, byteOffset, bit, CharWidth(charType) * numChars),
      m_charType(charType == 0 ? 8 : charType), m_numChars(numChars)
{
}

std::string CcgStrFieldLayout::Read(const uint8_t* entry) const
{
    const unsigned w = CharWidth(m_charType);
    std::string text;
    text.reserve(m_numChars);
    size_t pos = GetStartBit();
    for (unsigned i = 0; i < m_numChars; ++i, pos += w) {
        const uint32_t code = cgReadBits(entry, pos, w);
        // Nibble 0 is the character '0' and cannot end a text, so a nibble text comes back at full
        // length, its padding as '?'.
        if (m_charType != CG_CHAR_TYPE_NIBBLE && code == 0)
            break;
        text.push_back(static_cast<char>(cgDecodeChar(m_charType, code)));
    }
    return text;
}

void CcgStrFieldLayout::Write(uint8_t* entry, const std::string& text) const
{
    const unsigned w = CharWidth(m_charType);
    const uint32_t pad = m_charType == CG_CHAR_TYPE_NIBBLE ? 15u : 0u;
    size_t pos = GetStartBit();
    for (unsigned i = 0; i < m_numChars; ++i, pos += w) {
        // A text that fills the field gets no 0x00 after it; Read then stops at the character
        // count.
        const uint32_t code =
            i < text.size() ? cgEncodeChar(m_charType, static_cast<unsigned char>(text[i])) : pad;
        cgWriteBits(entry, pos, w, code);
    }
}

CcgCharFieldLayout::CcgCharFieldLayout(unsigned byteOffset, unsigned bit, unsigned charType)
    : CcgFieldLayout(kChar, byteOffset, bit, CharWidth(charType)), m_charType(charType == 0 ? 8 : charType)
{
}

uint16_t CcgCharFieldLayout::Read(const uint8_t* entry) const
{
    const uint32_t code = cgReadBits(entry, GetStartBit(), GetLengthInBits());
    if (m_charType == CG_CHAR_TYPE_NIBBLE)
        return static_cast<uint16_t>(0x30 + code);
    return static_cast<uint16_t>(code);
}

void CcgCharFieldLayout::Write(uint8_t* entry, uint16_t ch) const
{
    uint32_t code;
    // Compared at 16 bits: 0x0135 becomes 15, whereas cgEncodeChar would see only the low byte
    // 0x35 and give 5.
    if (m_charType == CG_CHAR_TYPE_NIBBLE)
        code = (ch >= 0x30 && ch <= 0x3F) ? ch - 0x30u : 15u;
    else
        code = ch & ((GetLengthInBits() >= 16) ? 0xFFFFu : ((1u << GetLengthInBits()) - 1));
    cgWriteBits(entry, GetStartBit(), GetLengthInBits(), code);
}
