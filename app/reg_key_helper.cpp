/*
 * Keeps one registry key open at a time and moves text between its values and strings. Opening or
 * creating closes the key held before, and the destructor closes the last one. Both kinds of read,
 * by value name and of the user information, go through one helper that checks the type and drops
 * the terminator. The user information is read through a key of its own, so the held key is left
 * alone.
 */
#include "app/reg_key_helper.h"

#include "platform/mfc/mfc_app.h"

// The GUID is the one GetAppGuid builds for the application's own registry key, so the two have to
// change together.
const char* const kUserInfoKey = "SOFTWARE\\Orvanta\\QEL\\PYM\\{3B7D2A90-41C6-4E85-A1F2-6C09D5E84B17}";

namespace {

constexpr DWORD kNameBuffer = 260;
constexpr DWORD kUserInfoBuffer = 1024;

// Reads a text value into a buffer of `capacity` bytes; the text is the
// bytes read without the terminating zero.
LONG ReadValue(HKEY key, const char* name, DWORD capacity, std::string& out)
{
    // RegQueryValueEx takes the capacity in size and puts the bytes read there. "QEL" stored with
    // its zero gives 4, so 3 characters are kept.
    std::string buffer(capacity, '\0');
    DWORD size = capacity;
    DWORD type = 0;
    LONG result = RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size);
    if (result != ERROR_SUCCESS) return result;
    if (type != REG_SZ && type != REG_EXPAND_SZ) return ERROR_INVALID_PARAMETER;
    // Everything but the last byte read (the terminator).
    out.assign(buffer.data(), size > 0 ? size - 1 : 0);
    // Text that holds an earlier zero ends there.
    const auto zero = out.find('\0');
    if (zero != std::string::npos) out.resize(zero);
    return ERROR_SUCCESS;
}

} // namespace

CRegKeyHelper::~CRegKeyHelper() { Close(); }

LONG CRegKeyHelper::Open(HKEY root, const char* subKey, DWORD access)
{
    Close();
    return RegOpenKeyEx(root, subKey, 0, access, &m_hKey);
}

LONG CRegKeyHelper::Create(HKEY root, const char* subKey)
{
    Close();
    DWORD disposition = 0;
    return RegCreateKeyEx(root, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &m_hKey,
                          &disposition);
}

void CRegKeyHelper::Close()
{
    if (m_hKey) RegCloseKey(m_hKey);
    m_hKey = nullptr;
}

LONG CRegKeyHelper::ReadString(const char* name, CString& value) const
{
    if (!m_hKey) return ERROR_INVALID_HANDLE;
    std::string text;
    LONG result = ReadValue(m_hKey, name, kNameBuffer, text);
    if (result == ERROR_SUCCESS) value = text;
    return result;
}

LONG CRegKeyHelper::WriteString(const char* name, const char* value) const
{
    if (!m_hKey) return ERROR_INVALID_HANDLE;
    // Null is written as empty text. The size counts the terminator, the byte ReadValue drops
    // again.
    const std::string text = value ? value : "";
    return RegSetValueEx(m_hKey, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                         static_cast<DWORD>(text.size() + 1));
}

LONG CRegKeyHelper::EnumSubKeys(CStringList& list) const
{
    DWORD count = 0;
    LONG result = RegQueryInfoKey(m_hKey, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, nullptr, nullptr);
    if (result != ERROR_SUCCESS) {
        AfxMessageBox("Ошибка запроса подключа реестра", MB_OK);
        return result;
    }
    for (DWORD index = 0;; ++index) {
        char name[kNameBuffer] = {};
        // RegEnumKeyEx replaces size with the name's length, so it is set anew for each subkey.
        DWORD size = kNameBuffer;
        if (RegEnumKeyEx(m_hKey, index, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        list.AddTail(CString(name, static_cast<int>(size)));
    }
    return ERROR_SUCCESS;
}

void CRegKeyHelper::ReadUserInfo()
{
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kUserInfoKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return;
    std::string text;
    if (ReadValue(key, "Организация", kUserInfoBuffer, text) == ERROR_SUCCESS) m_strCompany += text;
    if (ReadValue(key, "Имя пользователя", kUserInfoBuffer, text) == ERROR_SUCCESS) m_strUser += text;
    RegCloseKey(key);
}
