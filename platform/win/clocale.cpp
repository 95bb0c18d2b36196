/*
 * Formats and parses numbers under a "C" locale object created once and kept for the life of the
 * process, so a decimal comma in the user's locale has no effect.
 */
#include "platform/win/clocale.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace win {
namespace {

locale_t CLocale()
{
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

} // namespace

ScopedCLocale::ScopedCLocale() : previous_(uselocale(CLocale())) {}

// Scopes must end in reverse order on the thread that opened them, since uselocale works per
// thread.
ScopedCLocale::~ScopedCLocale()
{
    uselocale(static_cast<locale_t>(previous_));
}

std::string FormatCV(const char* format, va_list args)
{
    if (!format) return {};
    ScopedCLocale c;
    va_list copy;
    // The first pass uses up its argument list, so the copy leaves `args` intact for a second one.
    va_copy(copy, args);
    char small[256];
    int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0) return {};
    // The count excludes the terminator: 255 characters fit here, 256 take the second pass.
    if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(static_cast<size_t>(n));
    return out;
}

std::string FormatC(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string s = FormatCV(format, args);
    va_end(args);
    return s;
}

double StrToD(const char* text, char** end)
{
    if (!text) {
        if (end) *end = nullptr;
        return 0.0;
    }
    return strtod_l(text, end, CLocale());
}

double AtoF(const char* text)
{
    return text ? strtod_l(text, nullptr, CLocale()) : 0.0;
}

long AtoL(const char* text)
{
    return text ? std::strtol(text, nullptr, 10) : 0;
}

int AtoI(const char* text)
{
    return static_cast<int>(AtoL(text));
}

} // namespace win
