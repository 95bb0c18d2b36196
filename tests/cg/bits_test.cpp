// Bit arithmetic of field layouts: positions, lengths and values across byte
// boundaries, both character types, and numbers that do not fit.
#include "platform/cg/cg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace { namespace TAVIK_TEST_FILE {

struct NumCase {
    unsigned byte, msb, length;
    int64_t value;
    std::vector<uint8_t> expected; // the entry's first bytes after writing into zeros
};

class NumFieldTest : public ::testing::TestWithParam<NumCase> {};

TEST_P(NumFieldTest, WritesTheExpectedBitsAndReadsThemBack)
{
    const NumCase& c = GetParam();
    CcgNumFieldLayout f(c.byte, c.length, c.msb);
    std::vector<uint8_t> entry(c.expected.size(), 0);
    ASSERT_TRUE(f.Write(entry.data(), c.value));
    EXPECT_EQ(entry, c.expected);
    const uint32_t mask = c.length == 32 ? 0xFFFFFFFFu : ((1u << c.length) - 1);
    EXPECT_EQ(f.Read(entry.data()), static_cast<uint32_t>(c.value) & mask);
}

TEST_P(NumFieldTest, LeavesEveryOtherBitAsItWas)
{
    const NumCase& c = GetParam();
    CcgNumFieldLayout f(c.byte, c.length, c.msb);
    std::vector<uint8_t> ones(c.expected.size(), 0xFF);
    ASSERT_TRUE(f.Write(ones.data(), c.value));
    // Bits outside the field stay 1; bits inside match the zero-based write.
    std::vector<uint8_t> fieldMask(c.expected.size(), 0);
    cgWriteBits(fieldMask.data(), f.GetStartBit(), c.length, 0xFFFFFFFFu);
    for (size_t i = 0; i < ones.size(); ++i)
        EXPECT_EQ(ones[i], static_cast<uint8_t>((c.expected[i] & fieldMask[i]) | ~fieldMask[i])) << "byte " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Positions, NumFieldTest,
    ::testing::Values(
        NumCase{0, 7, 8, 0xA5, {0xA5}},                              // a whole byte
        NumCase{0, 7, 1, 1, {0x80}},                                  // the most significant bit
        NumCase{0, 0, 1, 1, {0x01}},                                  // the least significant bit
        NumCase{0, 5, 3, 5, {0x28}},                                  // bits 5-3
        NumCase{0, 7, 16, 0x1FC0, {0x1F, 0xC0}},                      // big-endian 16 bits
        NumCase{1, 3, 8, 0xFF, {0x00, 0x0F, 0xF0}},                   // across a boundary
        NumCase{0, 2, 12, 0xABC, {0x05, 0x5E, 0x00}},                 // 3 bits, a byte, 1 bit
        NumCase{2, 7, 4, 9, {0x00, 0x00, 0x90}},                      // a nibble at bits 7-4
        NumCase{0, 7, 32, 0x12345678, {0x12, 0x34, 0x56, 0x78}},      // the widest
        NumCase{0, 3, 4, 15, {0x0F}},                                 // all ones
        NumCase{0, 7, 32, 0xFFFFFFFF, {0xFF, 0xFF, 0xFF, 0xFF}}));    // all 32 ones

TEST(NumField, RefusesValuesThatDoNotFitAndWritesNothing)
{
    // Above the width, and below 0 (an index 0 less one must not reach the
    // image as the field's ones).
    CcgNumFieldLayout f(0, 4, 7);
    uint8_t entry[1] = {0x05};
    for (const int64_t bad : {int64_t(16), int64_t(-1), int64_t(-8), int64_t(-9), int64_t(1) << 40}) {
        EXPECT_FALSE(f.Fits(bad)) << bad;
        EXPECT_FALSE(f.Write(entry, bad)) << bad;
    }
    EXPECT_EQ(entry[0], 0x05);
    EXPECT_TRUE(f.Write(entry, 15));
    EXPECT_EQ(entry[0], 0xF5);
    EXPECT_TRUE(f.Write(entry, 0));
    EXPECT_EQ(entry[0], 0x05);
    CcgNumFieldLayout wide(0, 32, 7);
    EXPECT_TRUE(wide.Fits(0xFFFFFFFFll));
    EXPECT_FALSE(wide.Fits(0x100000000ll));
    EXPECT_FALSE(wide.Fits(-1));
}

struct StrCase {
    unsigned byte, bit, charType, chars;
    std::string written;
    std::vector<uint8_t> expected;
    std::string read;
};

class StrFieldTest : public ::testing::TestWithParam<StrCase> {};

TEST_P(StrFieldTest, EncodesAndDecodes)
{
    const StrCase& c = GetParam();
    CcgStrFieldLayout f(c.byte, c.bit, c.charType, c.chars);
    EXPECT_EQ(f.GetLengthInBits(), c.charType * c.chars);
    std::vector<uint8_t> entry(c.expected.size(), 0);
    f.Write(entry.data(), c.written);
    EXPECT_EQ(entry, c.expected);
    EXPECT_EQ(f.Read(entry.data()), c.read);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, StrFieldTest,
    ::testing::Values(
        // Type 8: one byte per character, padded with 0, read to the first 0.
        StrCase{0, 7, 8, 4, "AB", {'A', 'B', 0, 0}, "AB"},
        StrCase{0, 7, 8, 3, "ABCDE", {'A', 'B', 'C'}, "ABC"},
        StrCase{1, 7, 8, 2, " ", {0, ' ', 0}, " "},
        StrCase{0, 7, 8, 2, "\xC0\xDF", {0xC0, 0xDF}, "\xC0\xDF"},
        // Type 4: digits two per byte, first in bits 7-4; padding and anything
        // outside 0x30-0x3F is 15 ('?').
        StrCase{0, 7, 4, 4, "1998", {0x19, 0x98}, "1998"},
        StrCase{0, 7, 4, 2, "07", {0x07}, "07"},
        StrCase{0, 7, 4, 4, "12", {0x12, 0xFF}, "12??"},
        StrCase{0, 7, 4, 2, ":A", {0xAF}, ":?"},
        // A text not at a byte boundary.
        StrCase{0, 3, 4, 2, "59", {0x05, 0x90}, "59"},
        StrCase{0, 3, 8, 1, "\x81", {0x08, 0x10}, "\x81"}));

TEST(CharField, HoldsOneCharacterOfEitherType)
{
    CcgCharFieldLayout byteChar(0, 7, 8);
    CcgCharFieldLayout nibble(0, 7, 4);
    CcgCharFieldLayout lowNibble(0, 3, 4);
    EXPECT_EQ(byteChar.GetLengthInBits(), 8u);
    EXPECT_EQ(nibble.GetLengthInBits(), 4u);

    uint8_t entry[1] = {0};
    byteChar.Write(entry, 0x1C5); // the low byte is kept
    EXPECT_EQ(entry[0], 0xC5);
    EXPECT_EQ(byteChar.Read(entry), 0xC5);

    entry[0] = 0;
    nibble.Write(entry, '?');
    lowNibble.Write(entry, '3');
    EXPECT_EQ(entry[0], 0xF3);
    EXPECT_EQ(nibble.Read(entry), '?');
    EXPECT_EQ(lowNibble.Read(entry), '3');
    nibble.Write(entry, 'x'); // not a nibble character: 15
    EXPECT_EQ(entry[0], 0xF3);
}

TEST(BitCopy, CopiesUnalignedRunsExactly)
{
    const uint8_t src[4] = {0xDE, 0xAD, 0xBE, 0xEF};
    for (size_t srcPos : {0u, 3u, 7u})
        for (size_t dstPos : {0u, 1u, 5u, 8u})
            for (size_t n : {1u, 4u, 13u, 24u}) {
                uint8_t dst[6] = {0x55, 0x55, 0x55, 0x55, 0x55, 0x55};
                cgCopyBits(dst, dstPos, src, srcPos, n);
                for (size_t i = 0; i < n; ++i)
                    ASSERT_EQ(cgReadBits(dst, dstPos + i, 1), cgReadBits(src, srcPos + i, 1))
                        << srcPos << " " << dstPos << " " << n << " bit " << i;
                // Bits around the copy are untouched.
                for (size_t i = 0; i < dstPos; ++i)
                    ASSERT_EQ(cgReadBits(dst, i, 1), cgReadBits((const uint8_t*)"\x55", i % 8, 1));
            }
}

TEST(BlockId, NumbersBlocksByByteAndBit)
{
    CcgBlockID id(5, 6);
    EXPECT_EQ(id.GetAbsoluteBitNum(), 46u);
    EXPECT_EQ(CcgBlockID::FromAbsoluteBitNum(46), id);
    EXPECT_EQ(id.GetByteOffset(), 5u);
    EXPECT_EQ(id.GetBitNumber(), 6u);
    EXPECT_TRUE(id.IsValid());
    EXPECT_FALSE(CcgBlockID(7, 0).IsValid());
    EXPECT_FALSE(CcgBlockID(0, 8).IsValid());
    EXPECT_EQ(id.ToString(), "(5,6)");
}

}} // namespace
