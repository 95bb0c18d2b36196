// The registry store: keys and values under HKEY_CURRENT_USER and
// HKEY_LOCAL_MACHINE, kept in INI-style text files (format in
// docs/formats.md, "Registry store"):
//   user folder    $XDG_CONFIG_HOME/tavik/  (~/.config/tavik/ without it)
//   system folder  /etc/tavik/              (TAVIK_SYSCONFDIR overrides it)
// Each root has a file of its own in both folders (hkcu.ini, hklm.ini). The
// system file is read only; the user file lies over it: a value in the user
// file wins, a value only in the system file shows through. Every write goes
// to the user file, which is written whole and atomically (temporary file,
// flush, rename) after each change. Key and value names are compared without
// regard to case.
//
// A damaged user file is set aside (renamed with ".damaged" and a time stamp)
// and replaced by an empty one, with a message; a damaged system file is
// ignored with a message. A user file that cannot be read (no access, a
// folder or a pipe in its place) or set aside is never written over: the
// user is told once which file and why, the settings start from the
// defaults, and changes are kept for this run of the program only. A write
// that cannot be stored answers an error and leaves the store as it was.
// Nothing the store meets in its files ends the program.
#pragma once

#include "platform/win/wintypes.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

inline HKEY const HKEY_CLASSES_ROOT = reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000000u));
inline HKEY const HKEY_CURRENT_USER = reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000001u));
inline HKEY const HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000002u));
inline HKEY const HKEY_USERS = reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000003u));

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;

constexpr DWORD KEY_QUERY_VALUE = 0x0001;
constexpr DWORD KEY_SET_VALUE = 0x0002;
constexpr DWORD KEY_CREATE_SUB_KEY = 0x0004;
constexpr DWORD KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr DWORD KEY_READ = 0x20019;
constexpr DWORD KEY_WRITE = 0x20006;
constexpr DWORD KEY_ALL_ACCESS = 0xF003F;
constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

using LSTATUS = LONG;
constexpr LONG ERROR_SUCCESS = 0;
constexpr LONG ERROR_FILE_NOT_FOUND = 2;
constexpr LONG ERROR_ACCESS_DENIED = 5;
constexpr LONG ERROR_INVALID_HANDLE = 6;
constexpr LONG ERROR_WRITE_FAULT = 29;
constexpr LONG ERROR_INVALID_PARAMETER = 87;
constexpr LONG ERROR_MORE_DATA = 234;
constexpr LONG ERROR_NO_MORE_ITEMS = 259;
constexpr LONG ERROR_BADKEY = 1010;
constexpr LONG ERROR_KEY_DELETED = 1018;

// The Windows calls. Names and texts are cp1251. A REG_SZ value's size
// counts its terminating zero, as Windows does.
LONG RegOpenKeyEx(HKEY key, LPCTSTR subKey, DWORD options, DWORD access, HKEY* result);
LONG RegCreateKeyEx(HKEY key, LPCTSTR subKey, DWORD reserved, LPTSTR className, DWORD options, DWORD access,
                    void* security, HKEY* result, DWORD* disposition);
LONG RegCloseKey(HKEY key);
LONG RegQueryValueEx(HKEY key, LPCTSTR valueName, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size);
LONG RegSetValueEx(HKEY key, LPCTSTR valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
LONG RegDeleteValue(HKEY key, LPCTSTR valueName);
LONG RegDeleteKey(HKEY key, LPCTSTR subKey); // the key and everything under it (in the user file)
LONG RegEnumKeyEx(HKEY key, DWORD index, LPTSTR name, DWORD* nameSize, DWORD* reserved, LPTSTR className,
                  DWORD* classSize, void* lastWrite);
LONG RegEnumValue(HKEY key, DWORD index, LPTSTR name, DWORD* nameSize, DWORD* reserved, DWORD* type, BYTE* data,
                  DWORD* dataSize);
LONG RegQueryInfoKey(HKEY key, LPTSTR className, DWORD* classSize, DWORD* reserved, DWORD* subKeys,
                     DWORD* maxSubKeyLen, DWORD* maxClassLen, DWORD* values, DWORD* maxValueNameLen,
                     DWORD* maxValueLen, void* securityDescriptor, void* lastWrite);

namespace win {

// A value as the store keeps it.
struct RegValue {
    DWORD type = REG_SZ;
    std::string data; // REG_SZ: the text without terminator; REG_DWORD: 4 bytes little-endian
};

// Plain C++ access for the class library and the program.
namespace registry {
// `path` is "HKEY_CURRENT_USER\Software\..." or starts with "HKCU\" / "HKLM\".
std::optional<std::string> GetString(const std::string& path, const std::string& name);
std::optional<DWORD> GetDword(const std::string& path, const std::string& name);
bool SetString(const std::string& path, const std::string& name, const std::string& value);
bool SetDword(const std::string& path, const std::string& name, DWORD value);
bool DeleteValue(const std::string& path, const std::string& name);
bool DeleteKey(const std::string& path);
bool KeyExists(const std::string& path);
std::vector<std::string> SubKeys(const std::string& path);
std::vector<std::string> ValueNames(const std::string& path);
} // namespace registry

// Where the store keeps its files. By default the user folder from
// XDG_CONFIG_HOME (or ~/.config) + "/tavik" and the system folder from
// TAVIK_SYSCONFDIR (or /etc/tavik), read when the store is first used.
struct RegistryLocation {
    std::filesystem::path userFolder;
    std::filesystem::path systemFolder;
};
RegistryLocation DefaultRegistryLocation();
// Points the store at other folders and forgets what it had read (tests,
// and the program when it is told where to keep its settings).
void SetRegistryLocation(const RegistryLocation& location);
RegistryLocation CurrentRegistryLocation();
// Reads the files again on the next use (a restart of the program).
void ReloadRegistry();

// Groups changes: while a batch lives, each file is written once, when the
// outermost batch ends; if that write fails, the changes of the batch to
// that file are undone.
class ScopedRegistryBatch {
public:
    ScopedRegistryBatch();
    ~ScopedRegistryBatch();
    ScopedRegistryBatch(const ScopedRegistryBatch&) = delete;
    ScopedRegistryBatch& operator=(const ScopedRegistryBatch&) = delete;
};

// Tests: a fresh store in a temporary folder (user and system subfolders),
// removed when the object goes; the previous location is put back.
class ScopedTemporaryRegistry {
public:
    ScopedTemporaryRegistry();
    ~ScopedTemporaryRegistry();
    ScopedTemporaryRegistry(const ScopedTemporaryRegistry&) = delete;
    ScopedTemporaryRegistry& operator=(const ScopedTemporaryRegistry&) = delete;
    const std::filesystem::path& root() const { return root_; }
    RegistryLocation location() const;

private:
    std::filesystem::path root_;
    RegistryLocation previous_;
};

} // namespace win
