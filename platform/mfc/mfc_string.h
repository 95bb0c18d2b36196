// CString: a text of cp1251 bytes with the operations the program uses.
// Format follows printf rules in the C locale.
#pragma once

#include "platform/win/wintypes.h"

#include <cstdarg>
#include <string>
#include <type_traits>

// Holds one std::string, so copies are independent and the text may contain zero bytes. Positions
// and lengths count bytes.
class CString {
public:
    CString() = default;
    // Not explicit, so a plain C string can be passed where a CString is wanted; null becomes an
    // empty text.
    CString(const char* text) : s_(text ? text : "") {}
    // Copies exactly length bytes, zero bytes included, so the source must have that many.
    CString(const char* text, int length) : s_(text ? std::string(text, static_cast<size_t>(length < 0 ? 0 : length)) : std::string()) {}
    CString(const std::string& text) : s_(text) {}
    CString(std::string&& text) : s_(std::move(text)) {}
    // CString('-', 3) is "---"; a repeat of zero or less gives an empty text.
    CString(char ch, int repeat = 1) : s_(static_cast<size_t>(repeat < 0 ? 0 : repeat), ch) {}
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    CString& operator=(const char* text) { s_ = text ? text : ""; return *this; }
    CString& operator=(const std::string& text) { s_ = text; return *this; }
    CString& operator=(char ch) { s_.assign(1, ch); return *this; }

    // The text as a C string, as Windows code expects of a CString.
    operator const char*() const { return s_.c_str(); }
    // The pointer stays good only until the string is next changed or destroyed.
    const char* GetString() const { return s_.c_str(); }
    const std::string& str() const { return s_; }
    // Gives direct write access to the stored text, without the range checks of SetAt.
    std::string& str() { return s_; }

    int GetLength() const { return static_cast<int>(s_.size()); }
    bool IsEmpty() const { return s_.empty(); }
    void Empty() { s_.clear(); }
    char GetAt(int index) const;
    void SetAt(int index, char ch);
    // Being a template, it matches the index type exactly. A plain int version would compete with
    // the built-in indexing of the const char* conversion and make some calls ambiguous.
    template <class I, std::enable_if_t<std::is_integral_v<I>, int> = 0>
    char operator[](I index) const { return GetAt(static_cast<int>(index)); }

    CString& operator+=(const CString& text) { s_ += text.s_; return *this; }
    // Null adds nothing, whereas std::string itself must not be given a null pointer.
    CString& operator+=(const char* text) { if (text) s_ += text; return *this; }
    CString& operator+=(char ch) { s_ += ch; return *this; }
    CString& operator+=(const std::string& text) { s_ += text; return *this; }

    int Compare(const char* text) const;
    int CompareNoCase(const char* text) const; // cp1251 letters, both alphabets
    // No language-dependent ordering: this is the same byte comparison as Compare.
    int Collate(const char* text) const { return Compare(text); }

    CString Left(int count) const;
    CString Right(int count) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString SpanIncluding(const char* set) const;
    CString SpanExcluding(const char* set) const;

    int Find(char ch, int start = 0) const;
    int Find(const char* text, int start = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(const char* set) const;

    void MakeUpper(); // cp1251: Latin and Cyrillic letters
    void MakeLower();
    void MakeReverse();
    CString& TrimLeft();
    CString& TrimRight();
    CString& Trim();
    CString& TrimLeft(char ch);
    CString& TrimRight(char ch);
    CString& TrimLeft(const char* set);
    CString& TrimRight(const char* set);
    int Replace(char from, char to);
    int Replace(const char* from, const char* to);
    int Remove(char ch);
    int Insert(int index, char ch);
    int Insert(int index, const char* text);
    int Delete(int index, int count = 1);

    // printf rules, C locale.
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // The format is the string-table text of `formatId`.
    void Format(UINT formatId, ...);
    // Takes an already started va_list, which the caller must end with va_end.
    void FormatV(const char* format, va_list args);
    void AppendFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // The string-table text of `id`; FALSE (and empty) when it is missing.
    BOOL LoadString(UINT id);

    // Buffer access as Windows code does it: write into GetBuffer, then
    // ReleaseBuffer (-1: up to the first zero byte).
    char* GetBuffer(int minLength = 0);
    // Sets the length at once, cutting or zero-filling the text, where GetBuffer only grows it.
    char* GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);

private:
    // The sole state; a pointer from GetBuffer or GetString leads straight into it.
    std::string s_;
};

// These build on a copy, so the operands stay unchanged, and a null C string counts as empty on
// either side.
inline CString operator+(const CString& a, const CString& b) { CString r(a); r += b; return r; }
inline CString operator+(const CString& a, const char* b) { CString r(a); r += b; return r; }
inline CString operator+(const char* a, const CString& b) { CString r(a); r += b; return r; }
inline CString operator+(const CString& a, char b) { CString r(a); r += b; return r; }
inline CString operator+(char a, const CString& b) { CString r(a); r += b; return r; }
// Compares full lengths, zero bytes included, unlike the versions with a C string, which stop at
// the first zero byte.
inline bool operator==(const CString& a, const CString& b) { return a.str() == b.str(); }
// An exact overload for C strings makes the contents be compared; through the const char*
// conversion it would be a question of addresses.
inline bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
inline bool operator==(const char* a, const CString& b) { return b.Compare(a) == 0; }
inline bool operator!=(const CString& a, const CString& b) { return !(a == b); }
inline bool operator!=(const CString& a, const char* b) { return !(a == b); }
inline bool operator!=(const char* a, const CString& b) { return !(a == b); }
// Order is by unsigned byte value, so cp1251 Cyrillic letters come after Latin ones and capitals
// before small letters.
inline bool operator<(const CString& a, const CString& b) { return a.str() < b.str(); }
inline bool operator>(const CString& a, const CString& b) { return b.str() < a.str(); }
inline bool operator<=(const CString& a, const CString& b) { return !(b < a); }
inline bool operator>=(const CString& a, const CString& b) { return !(a < b); }

// "%1" and "%2" of a string-table text (or of `format`) replaced by the arguments.
void AfxFormatString1(CString& result, UINT formatId, const char* arg1);
void AfxFormatString2(CString& result, UINT formatId, const char* arg1, const char* arg2);
// `args` must hold at least `count` pointers; a null among them is replaced by nothing.
CString AfxFormatStrings(const char* format, const char* const* args, int count);
