/*
 * Checks the conversions between Windows-1251 and UTF-8. The literals are tested first, because
 * the tables below hold raw bytes and rely on one byte per Russian letter. Known pairs are then
 * converted in both directions, single bytes make a round trip, and input with no counterpart must
 * turn into a replacement.
 */
#include "platform/win/codepage.h"

#include <gtest/gtest.h>

namespace { namespace TAVIK_TEST_FILE {

// The build compiles every literal to Windows-1251.
TEST(Charset, RussianLiteralsAreWindows1251)
{
    std::string no = "Нет";
    // In UTF-8 the same word would take six bytes.
    ASSERT_EQ(no.size(), 3u);
    EXPECT_EQ(static_cast<unsigned char>(no[0]), 0xCD);
    EXPECT_EQ(static_cast<unsigned char>(no[1]), 0xE5);
    EXPECT_EQ(static_cast<unsigned char>(no[2]), 0xF2);
    EXPECT_EQ(std::string("Ёё№"), std::string("\xA8\xB8\xB9"));
}

struct Case { const char* cp1251; const char* utf8; };

TEST(Codepage, ConvertsBothWays)
{
    const Case cases[] = {
        {"", ""},
        {"abc 123", "abc 123"},
        {"\xCD\xE5\xF2", u8"\u041D\u0435\u0442"},                    // Нет
        {"\xCA\xEE\xED\xE2\xE5\xED\xF6\xE8\xEE\xED\xE0\xEB\xFC\xED-1",
         u8"\u041A\u043E\u043D\u0432\u0435\u043D\u0446\u0438\u043E\u043D\u0430\u043B\u044C\u043D-1"},
        {"\xA8\xB8\xB9\x97\xAB\xBB", u8"\u0401\u0451\u2116\u2014\u00AB\u00BB"},
        {"\x88\xC0\xDF\xE0\xFF", u8"\u20AC\u0410\u042F\u0430\u044F"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(win::Cp1251ToUtf8(c.cp1251), reinterpret_cast<const char*>(c.utf8)) << c.cp1251;
        EXPECT_EQ(win::Utf8ToCp1251(reinterpret_cast<const char*>(c.utf8)), c.cp1251);
    }
}

TEST(Codepage, EveryByteSurvivesARoundTrip)
{
    // A byte above 0x7F becomes two or three bytes in UTF-8 and must come back as one.
    for (int b = 1; b < 256; ++b) {
        if (b == 0x98) continue; // unassigned in Windows-1251
        std::string s(1, static_cast<char>(b));
        EXPECT_EQ(win::Utf8ToCp1251(win::Cp1251ToUtf8(s)), s) << b;
    }
}

TEST(Codepage, UnmappableAndMalformedBecomeQuestionMarks)
{
    // The three bytes of the character give one question mark, not three.
    EXPECT_EQ(win::Utf8ToCp1251(u8"a\u4E2Db"), "a?b");         // a CJK character
    EXPECT_EQ(win::Utf8ToCp1251("a\xC3"), "a?");                // cut short
    // Decoding resumes at the byte after the bad one, so the 'A' survives.
    EXPECT_EQ(win::Utf8ToCp1251("\xFF\x41"), "?A");             // not UTF-8 at all
    EXPECT_EQ(win::Cp1251ToUtf8("\x98"), u8"\uFFFD");
}

}} // namespace
