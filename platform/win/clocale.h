// Numbers and texts in the C locale, whatever locale the display set.
#pragma once

#include <cstdarg>
#include <string>

namespace win {

// printf rules in the C locale.
std::string FormatC(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatCV(const char* format, va_list args);

// atof and atoi in the C locale: leading spaces skipped, the longest number
// prefix taken, 0 when there is none.
double AtoF(const char* text);
int AtoI(const char* text);
long AtoL(const char* text);
// strtod in the C locale; `end` as strtod sets it.
double StrToD(const char* text, char** end);

// Makes the C locale the thread's locale for its lifetime.
class ScopedCLocale {
public:
    ScopedCLocale();
    ~ScopedCLocale();
    ScopedCLocale(const ScopedCLocale&) = delete;
    ScopedCLocale& operator=(const ScopedCLocale&) = delete;

private:
    void* previous_;
};

} // namespace win
