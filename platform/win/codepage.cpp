/*
 * Converts text between cp1251 and UTF-8, and folds case and compares directly on cp1251 bytes.
 * Both directions rest on ToUnicode: encoding calls it for each byte, and decoding looks code
 * points up in a reverse table built from it on first use, so the two cannot drift apart. Two
 * helpers at the end wipe memory that held text.
 */
#include "platform/win/codepage.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace win {
namespace {

// Unicode code points of cp1251 bytes 0x80..0xBF; 0xC0..0xFF are U+0410..U+044F.
constexpr std::array<char32_t, 64> kHigh = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

char32_t ToUnicode(unsigned char c)
{
    if (c < 0x80) return c;
    // The block is contiguous in both sets: 0xE0 gives 0x0410 + 0x20 = 0x0430.
    if (c >= 0xC0) return 0x0410 + (c - 0xC0);
    return kHigh[c - 0x80];
}

// Three bytes are enough, as ToUnicode yields nothing above 0xFFFF. For example, 0x0410 becomes
// 0xD0 0x90.
void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

const std::unordered_map<char32_t, unsigned char>& ReverseTable()
{
    static const auto table = [] {
        std::unordered_map<char32_t, unsigned char> t;
        for (unsigned c = 0x80; c <= 0xFF; ++c) {
            char32_t cp = ToUnicode(static_cast<unsigned char>(c));
            // 0xFFFD marks the unassigned byte 0x98; leaving it out makes U+FFFD decode to '?'.
            if (cp != 0xFFFD) t.emplace(cp, static_cast<unsigned char>(c));
        }
        return t;
    }();
    return table;
}

} // namespace

std::string Cp1251ToUtf8(std::string_view cp1251)
{
    std::string out;
    out.reserve(cp1251.size() * 2);
    for (char ch : cp1251) AppendUtf8(out, ToUnicode(static_cast<unsigned char>(ch)));
    return out;
}

std::string Utf8ToCp1251(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    const auto& rev = ReverseTable();
    size_t i = 0;
    while (i < utf8.size()) {
        auto b = static_cast<unsigned char>(utf8[i]);
        char32_t cp = 0;
        size_t len = 0;
        if (b < 0x80) { cp = b; len = 1; }
        else if ((b & 0xE0) == 0xC0) { cp = b & 0x1F; len = 2; }
        else if ((b & 0xF0) == 0xE0) { cp = b & 0x0F; len = 3; }
        else if ((b & 0xF8) == 0xF0) { cp = b & 0x07; len = 4; }
        bool ok = len != 0 && i + len <= utf8.size();
        for (size_t k = 1; ok && k < len; ++k) {
            auto cb = static_cast<unsigned char>(utf8[i + k]);
            if ((cb & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (cb & 0x3F);
        }
        // Only the lead byte is skipped, so decoding resumes at the very next byte. A text cut off
        // after 0xE2 0x82 therefore gives two '?', while a well-formed character absent from
        // cp1251 gives one.
        if (!ok) { out += '?'; ++i; continue; }
        i += len;
        if (cp < 0x80) { out += static_cast<char>(cp); continue; }
        auto it = rev.find(cp);
        out += it == rev.end() ? '?' : static_cast<char>(it->second);
    }
    return out;
}

char ToUpper1251(char c)
{
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= 'a' && u <= 'z') return static_cast<char>(u - 0x20);
    if (u >= 0xE0) return static_cast<char>(u - 0x20);
    // This pair (U+0451 and U+0401) lies outside the contiguous block, 0x10 apart instead of 0x20.
    if (u == 0xB8) return static_cast<char>(0xA8);
    return c;
}

char ToLower1251(char c)
{
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= 'A' && u <= 'Z') return static_cast<char>(u + 0x20);
    if (u >= 0xC0 && u <= 0xDF) return static_cast<char>(u + 0x20);
    if (u == 0xA8) return static_cast<char>(0xB8);
    return c;
}

// Orders by lowered byte value, not alphabetically: 0xB8 sorts before 0xE0. If one text is a
// prefix of the other, the shorter comes first.
int CompareNoCase1251(std::string_view a, std::string_view b)
{
    size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(ToLower1251(a[i]));
        unsigned char y = static_cast<unsigned char>(ToLower1251(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

void WipeBytes(char* bytes, std::size_t size)
{
    // A wipe the compiler may not leave out as dead stores to memory about
    // to be released.
    if (bytes && size) explicit_bzero(bytes, size);
}

void WipeText(std::string& text)
{
    // The whole of its memory, past the end of a shorter text too.
    text.resize(text.capacity());
    // Growing to the capacity does not reallocate, so this is the same buffer that held the text.
    WipeBytes(text.data(), text.size());
    text.clear();
}

} // namespace win
