// Text crosses between the program's Windows-1251 and Qt's Unicode here, and
// only here (through platform/win/codepage.h).
#pragma once

#include <QString>

#include <string>

namespace qtd {

// A cp1251 text as Qt shows it.
QString FromCp(const std::string& cp1251);
QString FromCp(const char* cp1251);
// A Qt text as the program keeps it; characters cp1251 lacks become '?'.
std::string ToCp(const QString& text);
// Only the characters that cp1251 can hold (typed input: a character the
// program could not store is not typed at all).
std::string ToCpTyped(const QString& text);
// The characters of `text` that cp1251 lacks, as UTF-8 (empty: none).
std::string NotInCp(const QString& text);
// A menu or button text without its '&' mnemonic marks ("&&" stays one '&').
QString StripMnemonic(const QString& text);

} // namespace qtd
