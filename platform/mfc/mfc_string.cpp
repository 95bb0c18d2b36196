/*
 * Implements the string operations over one std::string of single-byte characters, with
 * Windows-style int positions and lengths. Out-of-range positions and null text are mostly
 * absorbed by clamping or by treating them as empty, where std::string would throw or misbehave.
 * Searches turn npos into -1, and the formatting calls hand their arguments to the win layer and
 * store what it returns. Code that writes through GetBuffer must call ReleaseBuffer before using
 * the length again. The free functions at the end fill numbered markers in message texts.
 */
#include "platform/mfc/mfc_string.h"

#include "platform/win/clocale.h"
#include "platform/win/codepage.h"
#include "platform/win/resources.h"

#include <algorithm>
#include <cstring>

char CString::GetAt(int index) const
{
    // Outside the text the answer is a zero byte, so a loop may read one past the end and stop
    // there.
    if (index < 0 || static_cast<size_t>(index) >= s_.size()) return 0;
    return s_[static_cast<size_t>(index)];
}

void CString::SetAt(int index, char ch)
{
    if (index < 0 || static_cast<size_t>(index) >= s_.size()) return;
    s_[static_cast<size_t>(index)] = ch;
}

int CString::Compare(const char* text) const
{
    // strcmp stops at the first zero byte, so bytes stored after one do not take part. Null
    // compares as an empty text.
    int r = std::strcmp(s_.c_str(), text ? text : "");
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

int CString::CompareNoCase(const char* text) const
{
    return win::CompareNoCase1251(s_, text ? text : "");
}

CString CString::Left(int count) const
{
    if (count <= 0) return CString();
    // substr cuts the count to what is there, so Left(10) of "abc" is "abc".
    return CString(s_.substr(0, static_cast<size_t>(count)));
}

CString CString::Right(int count) const
{
    if (count <= 0) return CString();
    size_t n = std::min(s_.size(), static_cast<size_t>(count));
    // With "abcdef" and count 2, n is 2 and the copy starts at 4, giving "ef".
    return CString(s_.substr(s_.size() - n));
}

CString CString::Mid(int first) const
{
    if (first < 0) first = 0;
    if (static_cast<size_t>(first) >= s_.size()) return CString();
    return CString(s_.substr(static_cast<size_t>(first)));
}

CString CString::Mid(int first, int count) const
{
    // A negative start is moved to 0 without shortening count, so Mid(-2, 3) of "abcdef" is "abc".
    if (first < 0) first = 0;
    if (count <= 0 || static_cast<size_t>(first) >= s_.size()) return CString();
    return CString(s_.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

CString CString::SpanIncluding(const char* set) const
{
    // When the whole text belongs to the set, n is npos and substr returns all of it.
    size_t n = s_.find_first_not_of(set ? set : "");
    return CString(s_.substr(0, n));
}

CString CString::SpanExcluding(const char* set) const
{
    size_t n = s_.find_first_of(set ? set : "");
    return CString(s_.substr(0, n));
}

int CString::Find(char ch, int start) const
{
    // A start past the end needs no test here, because find then reports npos.
    if (start < 0) start = 0;
    size_t p = s_.find(ch, static_cast<size_t>(start));
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::Find(const char* text, int start) const
{
    // A start equal to the length is allowed: an empty search text is found there, and other texts
    // give -1.
    if (!text || start < 0 || static_cast<size_t>(start) > s_.size()) return -1;
    size_t p = s_.find(text, static_cast<size_t>(start));
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::ReverseFind(char ch) const
{
    size_t p = s_.rfind(ch);
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::FindOneOf(const char* set) const
{
    size_t p = s_.find_first_of(set ? set : "");
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

void CString::MakeUpper()
{
    // Each byte is one cp1251 letter, so changing case leaves the length and positions as they
    // were.
    for (char& c : s_) c = win::ToUpper1251(c);
}

void CString::MakeLower()
{
    for (char& c : s_) c = win::ToLower1251(c);
}

void CString::MakeReverse()
{
    std::reverse(s_.begin(), s_.end());
}

CString& CString::TrimLeft()
{
    return TrimLeft(" \t\r\n\v\f");
}

CString& CString::TrimRight()
{
    return TrimRight(" \t\r\n\v\f");
}

CString& CString::Trim()
{
    // Cutting the right end first leaves fewer bytes for the left cut to move.
    TrimRight();
    return TrimLeft();
}

CString& CString::TrimLeft(char ch)
{
    size_t n = s_.find_first_not_of(ch);
    // npos means the text holds nothing but ch, so the whole of it is erased.
    s_.erase(0, n == std::string::npos ? s_.size() : n);
    return *this;
}

CString& CString::TrimRight(char ch)
{
    size_t n = s_.find_last_not_of(ch);
    s_.erase(n == std::string::npos ? 0 : n + 1);
    return *this;
}

CString& CString::TrimLeft(const char* set)
{
    size_t n = s_.find_first_not_of(set ? set : "");
    s_.erase(0, n == std::string::npos ? s_.size() : n);
    return *this;
}

CString& CString::TrimRight(const char* set)
{
    size_t n = s_.find_last_not_of(set ? set : "");
    // The last kept character is at n, hence n + 1; if there is none, erasing from 0 empties the
    // text.
    s_.erase(n == std::string::npos ? 0 : n + 1);
    return *this;
}

int CString::Replace(char from, char to)
{
    int n = 0;
    for (char& c : s_)
        if (c == from) {
            c = to;
            ++n;
        }
    return n;
}

int CString::Replace(const char* from, const char* to)
{
    // An empty search text would match at each position without end, so it is refused.
    if (!from || !*from) return 0;
    // Working on copies lets the arguments point into this same string, whose buffer changes
    // during the loop.
    std::string f = from, t = to ? to : "";
    int n = 0;
    size_t pos = 0;
    while ((pos = s_.find(f, pos)) != std::string::npos) {
        s_.replace(pos, f.size(), t);
        // Continuing after the inserted text keeps it from being searched again, so replacing "a"
        // by "aa" in "aba" ends with "aabaa" and returns 2.
        pos += t.size();
        ++n;
    }
    return n;
}

int CString::Remove(char ch)
{
    size_t before = s_.size();
    // std::remove only moves the kept bytes forward; erase then cuts the leftover tail.
    s_.erase(std::remove(s_.begin(), s_.end(), ch), s_.end());
    return static_cast<int>(before - s_.size());
}

int CString::Insert(int index, char ch)
{
    // A position below 0 inserts at the front and one past the end appends.
    index = std::clamp(index, 0, GetLength());
    s_.insert(static_cast<size_t>(index), 1, ch);
    return GetLength();
}

int CString::Insert(int index, const char* text)
{
    index = std::clamp(index, 0, GetLength());
    s_.insert(static_cast<size_t>(index), text ? text : "");
    return GetLength();
}

int CString::Delete(int index, int count)
{
    if (index < 0 || count <= 0 || index >= GetLength()) return GetLength();
    // erase limits count to the rest of the text, so a large count deletes through to the end.
    s_.erase(static_cast<size_t>(index), static_cast<size_t>(count));
    return GetLength();
}

void CString::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // The right side is worked out before s_ changes, so an argument may point into this same
    // string.
    s_ = win::FormatCV(format, args);
    va_end(args);
}

void CString::Format(UINT formatId, ...)
{
    std::string format = win::LoadString(formatId);
    va_list args;
    va_start(args, formatId);
    s_ = win::FormatCV(format.c_str(), args);
    va_end(args);
}

void CString::FormatV(const char* format, va_list args)
{
    s_ = win::FormatCV(format, args);
}

void CString::AppendFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    s_ += win::FormatCV(format, args);
    va_end(args);
}

BOOL CString::LoadString(UINT id)
{
    s_ = win::LoadString(id);
    // The answer comes from HasString and not from the text, so an empty text does not by itself
    // mean FALSE.
    return win::HasString(id) ? TRUE : FALSE;
}

char* CString::GetBuffer(int minLength)
{
    // Growing fills with zero bytes, which lets ReleaseBuffer(-1) find the end of a shorter text.
    // Until then GetLength reports the grown size.
    if (minLength > 0 && s_.size() < static_cast<size_t>(minLength)) s_.resize(static_cast<size_t>(minLength));
    return s_.data();
}

char* CString::GetBufferSetLength(int length)
{
    s_.resize(static_cast<size_t>(length < 0 ? 0 : length));
    return s_.data();
}

void CString::ReleaseBuffer(int newLength)
{
    if (newLength < 0) {
        size_t n = std::strlen(s_.c_str());
        s_.resize(n);
    } else {
        // A given length can shorten the text but not extend it beyond the buffer that was handed
        // out.
        s_.resize(std::min(s_.size(), static_cast<size_t>(newLength)));
    }
}

CString AfxFormatStrings(const char* format, const char* const* args, int count)
{
    std::string out;
    for (const char* p = format ? format : ""; *p; ++p) {
        // Only '%' with a digit from 1 to 9 is a marker: "%1 to %2" with "3" and "7" gives "3 to
        // 7", while "%10" is argument 1 followed by '0'. Other '%' signs are copied. Inserted text
        // is not scanned again.
        if (*p == '%' && p[1] >= '1' && p[1] <= '9') {
            int i = p[1] - '1';
            // A marker without an argument, or with a null one, vanishes from the result.
            if (i < count && args[i]) out += args[i];
            ++p;
        } else {
            out += *p;
        }
    }
    return CString(out);
}

void AfxFormatString1(CString& result, UINT formatId, const char* arg1)
{
    std::string format = win::LoadString(formatId);
    const char* args[] = {arg1};
    result = AfxFormatStrings(format.c_str(), args, 1);
}

void AfxFormatString2(CString& result, UINT formatId, const char* arg1, const char* arg2)
{
    std::string format = win::LoadString(formatId);
    const char* args[] = {arg1, arg2};
    result = AfxFormatStrings(format.c_str(), args, 2);
}
