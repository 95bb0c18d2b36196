// Text crosses between Windows-1251 (inside the program) and UTF-8 (source
// files, the screen, terminals, logs, file paths) only through these two calls.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace win {

// Each cp1251 byte becomes its UTF-8 character; the one unassigned byte (0x98)
// becomes U+FFFD.
std::string Cp1251ToUtf8(std::string_view cp1251);

// Each UTF-8 character becomes its cp1251 byte; a character cp1251 lacks, or a
// malformed sequence, becomes '?'.
std::string Utf8ToCp1251(std::string_view utf8);

// Case of cp1251 letters, Latin and Cyrillic (Ё and ё included).
char ToUpper1251(char c);
char ToLower1251(char c);
// Compares two cp1251 texts without regard to case: <0, 0, >0.
int CompareNoCase1251(std::string_view a, std::string_view b);

// Overwrites every byte the text holds with zeros, then empties it: a secret
// (a password) leaves no copy where the text's memory goes next. WipeBytes
// does the same to a buffer of its own.
void WipeText(std::string& text);
void WipeBytes(char* bytes, std::size_t size);

} // namespace win
