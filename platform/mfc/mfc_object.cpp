/*
 * Gives objects a run-time class record linked to its base class, which checked casts and dynamic
 * creation rely on, and builds the exception types on top of that. IsKindOf takes the record from
 * the virtual GetRuntimeClass and follows the base links until it meets the wanted record or
 * passes the root. Lookup by name works on a map filled by AfxRegisterClass, so a class must be
 * registered before FromName can find it. The AfxThrow functions throw heap objects, and whoever
 * catches one must release it with Delete.
 */
#include "platform/mfc/mfc_object.h"

#include "platform/mfc/mfc_app.h"
#include "platform/win/msgbox.h"

#include <cstring>
#include <map>
#include <string>

// The root record has no base function, and that null is what ends the walk in IsDerivedFrom.
CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF, nullptr, nullptr};

CRuntimeClass* CObject::GetRuntimeClass() const
{
    return &classCObject;
}

BOOL CObject::IsKindOf(const CRuntimeClass* runtimeClass) const
{
    return GetRuntimeClass()->IsDerivedFrom(runtimeClass);
}

namespace {
// The map is built on first use, so static initialisers in other sources may register classes in
// whatever order they run.
std::map<std::string, CRuntimeClass*>& ClassesByName()
{
    static std::map<std::string, CRuntimeClass*> classes;
    return classes;
}
} // namespace

CObject* CRuntimeClass::CreateObject() const
{
    // Records made by IMPLEMENT_DYNAMIC carry no creator, so a request for an object is logged and
    // answered with nullptr.
    if (!m_pfnCreateObject) {
        win::Log(std::string("class ") + m_lpszClassName + " cannot be created dynamically");
        return nullptr;
    }
    return m_pfnCreateObject();
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const
{
    if (!base) return FALSE;
    // The walk begins with the class itself, so a class counts as derived from itself.
    for (const CRuntimeClass* c = this; c; c = c->GetBaseClass())
        if (c == base) return TRUE;
    return FALSE;
}

CRuntimeClass* CRuntimeClass::FromName(const char* className)
{
    if (!className) return nullptr;
    auto it = ClassesByName().find(className);
    return it == ClassesByName().end() ? nullptr : it->second;
}

void AfxRegisterClass(CRuntimeClass* runtimeClass)
{
    // A class registered later under the same name replaces the earlier one.
    if (runtimeClass && runtimeClass->m_lpszClassName) ClassesByName()[runtimeClass->m_lpszClassName] = runtimeClass;
}

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CUserException, CException)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CException)
IMPLEMENT_DYNAMIC(CFileException, CException)

BOOL CException::GetErrorMessage(char* error, UINT maxChars, UINT* helpContext) const
{
    if (helpContext) *helpContext = 0;
    if (error && maxChars) error[0] = 0;
    return FALSE;
}

int CException::ReportError(UINT type, UINT messageId) const
{
    char text[512];
    std::string message;
    // The exception's own text comes first, then the string-table text of messageId, and a general
    // sentence if that is empty too.
    if (GetErrorMessage(text, sizeof text)) {
        message = text;
    } else {
        CString fallback;
        if (messageId) fallback.LoadString(messageId);
        message = fallback.IsEmpty() ? std::string("Операция не выполнена.") : fallback.str();
    }
    return AfxMessageBox(message.c_str(), type);
}

BOOL CFileException::GetErrorMessage(char* error, UINT maxChars, UINT* helpContext) const
{
    if (helpContext) *helpContext = 0;
    if (!error || !maxChars) return FALSE;
    const char* reason;
    // Causes without a case of their own, such as tooManyOpenFiles and hardIO, share the general
    // input/output text.
    switch (m_cause) {
    case fileNotFound: reason = "не найден"; break;
    case badPath: reason = "недопустимый путь"; break;
    case accessDenied: reason = "доступ запрещён"; break;
    case diskFull: reason = "диск заполнен"; break;
    case endOfFile: reason = "неожиданный конец файла"; break;
    case sharingViolation:
    case lockViolation: reason = "файл занят"; break;
    default: reason = "ошибка ввода-вывода"; break;
    }
    std::string text = "Файл \"" + m_strFileName.str() + "\": " + reason + ".";
    // strncpy writes no terminator when the text fills the space, so the last byte is set by hand.
    // With maxChars 10, at most 9 bytes of text remain.
    std::strncpy(error, text.c_str(), maxChars - 1);
    error[maxChars - 1] = 0;
    return TRUE;
}

int CFileException::OsErrorToException(LONG osError)
{
    // Several errno values fold into one cause, so the original number must be kept in m_lOsError
    // if it matters later.
    switch (osError) {
    case 0: return none;
    case 2: return fileNotFound;      // ENOENT
    case 13:                          // EACCES
    case 1:                           // EPERM
    case 30: return accessDenied;     // EROFS
    case 20:                          // ENOTDIR
    case 21:                          // EISDIR
    case 36: return badPath;          // ENAMETOOLONG
    case 24: return tooManyOpenFiles; // EMFILE
    case 28:                          // ENOSPC
    case 122: return diskFull;        // EDQUOT
    case 5: return hardIO;            // EIO
    default: return genericException;
    }
}

void AfxThrowUserException()
{
    throw new CUserException;
}

void AfxThrowMemoryException()
{
    throw new CMemoryException;
}

void AfxThrowNotSupportedException()
{
    throw new CNotSupportedException;
}

void AfxThrowFileException(int cause, LONG osError, const char* fileName)
{
    throw new CFileException(cause, osError, fileName);
}
