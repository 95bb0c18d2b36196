// The small set of Windows-style types, handles and structures the program
// is written against. They are global, with their usual names, so that window
// code reads as usual; nothing here comes from a real Windows header.
#pragma once

#include <cstddef>
#include <cstdint>

using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using INT = int;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using CHAR = char;
using TCHAR = char;
using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;
using ULONG_PTR = std::uintptr_t;
using DWORD_PTR = std::uintptr_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using LPSTR = char*;
using LPCSTR = const char*;
using LPTSTR = char*;
using LPCTSTR = const char*;
using LPVOID = void*;
using LPCVOID = const void*;
using COLORREF = DWORD;
using ATOM = WORD;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
#ifndef _T
// Literals stay narrow, which matches TCHAR being char; a wide prefix here would no longer convert
// to LPCTSTR.
#define _T(x) x
#endif
#ifndef TEXT
#define TEXT(x) x
#endif

// Handles are opaque: a handle names an object in its table and is never
// reused, so a stale handle finds nothing instead of another object.
struct HWND__ { int unused; };
// Each kind of handle points to its own struct, so the compiler rejects an HMENU where an HWND is
// expected. HMODULE and HINSTANCE share one struct and mix freely, and HANDLE and HGDIOBJ, being
// void*, accept any of them.
struct HMENU__ { int unused; };
struct HACCEL__ { int unused; };
struct HINSTANCE__ { int unused; };
struct HICON__ { int unused; };
struct HFONT__ { int unused; };
struct HBITMAP__ { int unused; };
struct HKEY__ { int unused; };
struct HTREEITEM__ { int unused; };
struct HDC__ { int unused; };
struct HCURSOR__ { int unused; };
struct HBRUSH__ { int unused; };
using HWND = HWND__*;
using HMENU = HMENU__*;
using HACCEL = HACCEL__*;
using HINSTANCE = HINSTANCE__*;
using HMODULE = HINSTANCE__*;
using HICON = HICON__*;
using HFONT = HFONT__*;
using HBITMAP = HBITMAP__*;
using HKEY = HKEY__*;
using HTREEITEM = HTREEITEM__*;
using HDC = HDC__*;
using HCURSOR = HCURSOR__*;
using HBRUSH = HBRUSH__*;
using HGDIOBJ = void*;
using HANDLE = void*;

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

constexpr WORD LOWORD(std::uintptr_t v) { return static_cast<WORD>(v & 0xFFFF); }
// Takes bits 16 to 31 only, so on a 64-bit build anything above them is dropped: 0x00020005 gives
// 2 here and 5 from LOWORD.
constexpr WORD HIWORD(std::uintptr_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
constexpr BYTE LOBYTE(std::uintptr_t v) { return static_cast<BYTE>(v & 0xFF); }
// Takes bits 8 to 15, not the topmost byte of a wider value: 0x1234 gives 0x12.
constexpr BYTE HIBYTE(std::uintptr_t v) { return static_cast<BYTE>((v >> 8) & 0xFF); }
// Both halves are masked first, so the sign bits of a negative coordinate passed as lo cannot
// spill into hi. A hi of 0x8000 or more makes the result negative.
constexpr LONG MAKELONG(unsigned lo, unsigned hi) { return static_cast<LONG>((lo & 0xFFFF) | ((hi & 0xFFFF) << 16)); }
// The step through DWORD stops sign extension: with hi 0x8000 the LONG is negative, and widening
// it directly to 64 bits would fill the upper half with ones.
constexpr WPARAM MAKEWPARAM(unsigned lo, unsigned hi) { return static_cast<WPARAM>(static_cast<DWORD>(MAKELONG(lo, hi))); }
constexpr LPARAM MAKELPARAM(unsigned lo, unsigned hi) { return static_cast<LPARAM>(static_cast<DWORD>(MAKELONG(lo, hi))); }
constexpr LRESULT MAKELRESULT(unsigned lo, unsigned hi) { return static_cast<LRESULT>(static_cast<DWORD>(MAKELONG(lo, hi))); }
// The cast to SHORT brings the sign back: MAKELPARAM(-5, 10) holds 0x000AFFFB, whose low word
// 65531 reads as -5 again.
constexpr int GET_X_LPARAM(LPARAM lp) { return static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lp))); }
constexpr int GET_Y_LPARAM(LPARAM lp) { return static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(lp))); }
// A resource named by number.
constexpr LPCTSTR MAKEINTRESOURCE(UINT id) { return reinterpret_cast<LPCTSTR>(static_cast<std::uintptr_t>(id & 0xFFFF)); }
// Also true for a null pointer, which looks the same as number 0. A name for which this is true
// must not be read as text.
inline bool IS_INTRESOURCE(LPCTSTR p) { return (reinterpret_cast<std::uintptr_t>(p) >> 16) == 0; }

struct POINT { LONG x = 0; LONG y = 0; };
struct SIZE { LONG cx = 0; LONG cy = 0; };
struct RECT { LONG left = 0; LONG top = 0; LONG right = 0; LONG bottom = 0; };
using LPRECT = RECT*;
using LPCRECT = const RECT*;
using LPPOINT = POINT*;

// Compares the edges exactly, so two empty rectangles at different places are unequal.
inline bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline bool operator!=(const RECT& a, const RECT& b) { return !(a == b); }
inline bool operator==(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }

// A message as the queue holds it.
struct MSG {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0;
    // Needs no initializer, because POINT zeroes its own members.
    POINT pt;
};
using LPMSG = MSG*;

// Local date and time, as the clock service gives it.
struct SYSTEMTIME {
    WORD wYear = 0;
    WORD wMonth = 0;
    // The weekday stands between month and day, so a positional initializer must follow that
    // order.
    WORD wDayOfWeek = 0;
    WORD wDay = 0;
    WORD wHour = 0;
    WORD wMinute = 0;
    WORD wSecond = 0;
    WORD wMilliseconds = 0;
};

struct GUID {
    std::uint32_t Data1 = 0;
    std::uint16_t Data2 = 0;
    std::uint16_t Data3 = 0;
    std::uint8_t Data4[8] = {};
};
// Compares member by member; two default GUIDs are equal because every member, Data4 included,
// starts at zero.
inline bool operator==(const GUID& a, const GUID& b)
{
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
    for (int i = 0; i < 8; ++i)
        if (a.Data4[i] != b.Data4[i]) return false;
    return true;
}
inline bool operator!=(const GUID& a, const GUID& b) { return !(a == b); }

// By the Windows convention this counts the terminating zero, leaving 259 characters for the path
// itself.
constexpr UINT MAX_PATH = 260;
