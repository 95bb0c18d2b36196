// A registry key held open for a few reads and writes (closed when the
// object ends), with the user information the about box shows.
#pragma once

#include "platform/mfc/mfc_coll.h"
#include "platform/mfc/mfc_string.h"
#include "platform/win/registry.h"

// "SOFTWARE\Orvanta\QEL\PYM\{3B7D2A90-41C6-4E85-A1F2-6C09D5E84B17}": the
// installation's user and company.
extern const char* const kUserInfoKey;

class CRegKeyHelper {
public:
    CRegKeyHelper() = default;
    ~CRegKeyHelper();
    CRegKeyHelper(const CRegKeyHelper&) = delete;
    CRegKeyHelper& operator=(const CRegKeyHelper&) = delete;

    // Opens (for reading) or creates (non-volatile, all access) a key,
    // closing the one held before. ERROR_SUCCESS or the error.
    LONG Open(HKEY root, const char* subKey, DWORD access = KEY_READ);
    LONG Create(HKEY root, const char* subKey);
    void Close();
    HKEY GetKey() const { return m_hKey; }
    bool IsOpen() const { return m_hKey != nullptr; }

    // A text value, read into a buffer of 260 bytes: a value that does not
    // fit is not read.
    LONG ReadString(const char* name, CString& value) const;
    LONG WriteString(const char* name, const char* value) const;

    // Appends the names of every subkey of the open key. When the key cannot
    // say how many it has, shows "Ошибка запроса подключа реестра" and
    // answers the error.
    LONG EnumSubKeys(CStringList& list) const;

    // Reads "Организация" and "Имя пользователя" of the user-information
    // key (HKEY_LOCAL_MACHINE); what is missing leaves its text as it was.
    void ReadUserInfo();
    CString GetUser() const { return m_strUser; }
    CString GetCompany() const { return m_strCompany; }

private:
    HKEY m_hKey = nullptr;
    CString m_strUser;
    CString m_strCompany;
};
