/*
 * Wraps a stdio stream as an MFC-style file, adds a line-oriented text variant, and formats local
 * calendar times. Opening to create and truncate writes to a temporary replacement, which takes
 * the target's place only when Close() has flushed and closed the stream without error; other
 * modes work on the file directly. Open() reports failure by its result and the optional error
 * object, while later I/O failures are thrown. The stream pointer doubles as the open state, so
 * Close() and Abort() may be repeated harmlessly.
 */
#include "platform/mfc/mfc_file.h"

#include "platform/win/clocale.h"
#include "platform/win/file_read.h"
#include "platform/win/services.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <exception>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CFile, CObject)
IMPLEMENT_DYNAMIC(CStdioFile, CFile)

namespace {
// True only when the old content is to be discarded: modeCreate|modeWrite qualifies, but adding
// modeNoTruncate does not, since the existing bytes must then stay. modeCreate without a write
// flag does not qualify either and ends up as a plain read.
bool AtomicWrite(UINT flags)
{
    return (flags & CFile::modeCreate) && !(flags & CFile::modeNoTruncate) &&
           (flags & (CFile::modeWrite | CFile::modeReadWrite));
}
} // namespace

CFile::CFile(const char* fileName, UINT openFlags)
{
    // Virtual dispatch stops at CFile during construction, so a derived Open() is not run from
    // here; CStdioFile's constructor sets its text mode itself.
    CFileException error;
    if (!Open(fileName, openFlags, &error)) AfxThrowFileException(error.m_cause, error.m_lOsError, fileName);
}

CFile::~CFile()
{
    if (!file_) return;
    // Unwinding after a failure: the new file is dropped, the old one kept.
    if (std::uncaught_exceptions() > uncaught_) {
        Abort();
        return;
    }
    // A destructor must not throw, so a failed store is swallowed here. Call Close() explicitly
    // where the caller has to know that the data arrived.
    try {
        Close();
    } catch (CException* e) {
        e->Delete();
    }
}

BOOL CFile::Open(const char* fileName, UINT openFlags, CFileException* error)
{
    return Open(win::TextToPath(fileName ? fileName : ""), openFlags, error);
}

BOOL CFile::Open(const std::filesystem::path& path, UINT openFlags, CFileException* error)
{
    // Reopening discards an uncommitted replacement; call Close() first to keep what was written.
    if (file_) Abort();
    path_ = path;
    replacing_.reset();
    // Text mode is only turned on here, never off, which preserves the choice CStdioFile::Open()
    // made just before.
    textMode_ = textMode_ || (openFlags & typeText);
    uncaught_ = std::uncaught_exceptions();
    auto fail = [&](int err) {
        if (error) {
            error->m_cause = CFileException::OsErrorToException(err);
            error->m_lOsError = err;
            error->m_strFileName = win::PathToText(path).c_str();
        }
        return FALSE;
    };
    if (path.empty()) return fail(ENOENT);
    bool write = openFlags & (modeWrite | modeReadWrite);
    if (AtomicWrite(openFlags)) {
        auto replacing = std::make_unique<win::ReplacingFile>();
        if (!replacing->Begin(path)) return fail(replacing->Error());
        // The stream writes through a descriptor of its own; the one the
        // temporary keeps holds its lock until it is in place.
        const int fd = dup(replacing->Descriptor());
        file_ = fd < 0 ? nullptr : fdopen(fd, (openFlags & modeReadWrite) ? "w+b" : "wb");
        if (!file_) {
            const int e = errno;
            // errno was saved first because close() may overwrite it. On this path the local
            // replacement is destroyed without a commit.
            if (fd >= 0) close(fd);
            return fail(e);
        }
        replacing_ = std::move(replacing);
        return TRUE;
    }
    const char* mode = "rb";
    if (write) {
        if (openFlags & modeCreate) {
            // Without O_TRUNC this creates a missing file but leaves an existing one's bytes
            // alone. It is needed because "r+b" below refuses to create; a write without
            // modeCreate therefore fails on a missing file.
            int fd = ::open(path.c_str(), O_CREAT | O_RDWR, 0644);
            if (fd < 0) return fail(errno);
            close(fd);
        }
        mode = "r+b";
    }
    file_ = std::fopen(path.c_str(), mode);
    if (!file_) return fail(errno);
    return TRUE;
}

void CFile::Close()
{
    if (!file_) return;
    std::FILE* f = file_;
    // Cleared before anything can throw, so the object counts as closed even when Close() fails,
    // and the destructor will not close the stream twice.
    file_ = nullptr;
    bool ok = std::fflush(f) == 0;
    int err = ok ? 0 : errno;
    // The stream is closed even after a failed flush, but the first error is the one kept for the
    // report.
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (replacing_) {
        // Commit comes after fclose(), when all buffered bytes have reached the temporary. If an
        // earlier step failed, the local owner goes out of scope uncommitted.
        std::unique_ptr<win::ReplacingFile> replacing = std::move(replacing_);
        if (ok && !replacing->Commit()) {
            ok = false;
            err = replacing->Error();
        }
    }
    if (!ok) AfxThrowFileException(CFileException::OsErrorToException(err), err, win::PathToText(path_).c_str());
}

void CFile::Abort()
{
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    replacing_.reset();
}

UINT CFile::Read(void* buffer, UINT count)
{
    if (!file_ || !buffer || !count) return 0;
    size_t n = std::fread(buffer, 1, count, file_);
    // A short count at the end of the file is a normal result; only a stream error throws.
    if (n < count && std::ferror(file_))
        AfxThrowFileException(CFileException::hardIO, errno, win::PathToText(path_).c_str());
    return static_cast<UINT>(n);
}

void CFile::Write(const void* buffer, UINT count)
{
    // Writing nothing succeeds even on a closed file, whereas writing bytes to one throws.
    if (!count) return;
    if (!file_ || !buffer) AfxThrowFileException(CFileException::genericException, -1, win::PathToText(path_).c_str());
    if (std::fwrite(buffer, 1, count, file_) != count) {
        int err = errno;
        AfxThrowFileException(CFileException::OsErrorToException(err), err, win::PathToText(path_).c_str());
    }
}

void CFile::Flush()
{
    if (file_ && std::fflush(file_) != 0) {
        int err = errno;
        AfxThrowFileException(CFileException::OsErrorToException(err), err, win::PathToText(path_).c_str());
    }
}

LONG CFile::Seek(LONG offset, UINT from)
{
    if (!file_) return -1;
    // Any value other than begin or current is taken as the end.
    int whence = from == begin ? SEEK_SET : from == current ? SEEK_CUR : SEEK_END;
    if (std::fseek(file_, offset, whence) != 0)
        AfxThrowFileException(CFileException::badSeek, errno, win::PathToText(path_).c_str());
    return static_cast<LONG>(std::ftell(file_));
}

ULONG CFile::GetLength() const
{
    if (!file_) return 0;
    // Measures by seeking to the end and back. The seek also flushes pending output, so bytes just
    // written are counted, and the caller's position is restored.
    long pos = std::ftell(file_);
    std::fseek(file_, 0, SEEK_END);
    long end = std::ftell(file_);
    std::fseek(file_, pos, SEEK_SET);
    return end < 0 ? 0 : static_cast<ULONG>(end);
}

ULONG CFile::GetPosition() const
{
    if (!file_) return 0;
    long pos = std::ftell(file_);
    return pos < 0 ? 0 : static_cast<ULONG>(pos);
}

CString CFile::GetFilePath() const
{
    return CString(win::PathToText(path_));
}

CString CFile::GetFileName() const
{
    return CString(win::PathToText(path_.filename()));
}

void CFile::Remove(const char* fileName)
{
    auto path = win::TextToPath(fileName ? fileName : "");
    if (std::remove(path.c_str()) != 0) {
        int err = errno;
        AfxThrowFileException(CFileException::OsErrorToException(err), err, fileName);
    }
}

void CFile::Rename(const char* oldName, const char* newName)
{
    auto from = win::TextToPath(oldName ? oldName : "");
    auto to = win::TextToPath(newName ? newName : "");
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        int err = errno;
        AfxThrowFileException(CFileException::OsErrorToException(err), err, oldName);
    }
}

BOOL CStdioFile::Open(const char* fileName, UINT openFlags, CFileException* error)
{
    // Text is the default unless typeBinary is given. It must be set before the base call, which
    // keeps a mode that is already on.
    textMode_ = (openFlags & typeBinary) == 0;
    return CFile::Open(fileName, openFlags, error);
}

void CStdioFile::Write(const void* buffer, UINT count)
{
    if (!textMode_) {
        CFile::Write(buffer, count);
        return;
    }
    const char* p = static_cast<const char*>(buffer);
    std::string out;
    out.reserve(count + count / 16);
    for (UINT i = 0; i < count; ++i) {
        // A newline that already follows a carriage return in this buffer is left as it is:
        // "a\nb\r\n" goes out as "a\r\nb\r\n", 5 bytes becoming 6.
        if (p[i] == '\n' && (i == 0 || p[i - 1] != '\r')) out += '\r';
        out += p[i];
    }
    CFile::Write(out.data(), static_cast<UINT>(out.size()));
}

void CStdioFile::WriteString(const char* text)
{
    if (text) Write(text, static_cast<UINT>(std::strlen(text)));
}

BOOL CStdioFile::ReadString(CString& line)
{
    line.Empty();
    if (!file_) return FALSE;
    std::string s;
    int c;
    // Tells an empty line from the end of the file: "a\n\nb" yields "a", "" and "b", each with
    // TRUE, then FALSE. The last line needs no newline.
    bool any = false;
    while ((c = std::fgetc(file_)) != EOF) {
        any = true;
        if (c == '\n') break;
        s += static_cast<char>(c);
    }
    if (!any) return FALSE;
    // Only one trailing carriage return is dropped, and only in text mode; in binary mode it stays
    // part of the line.
    if (textMode_ && !s.empty() && s.back() == '\r') s.pop_back();
    line = s;
    return TRUE;
}

CTime::CTime(int year, int month, int day, int hour, int minute, int second)
    : year_(year), month_(month), day_(day), hour_(hour), minute_(minute), second_(second)
{
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    // Only the weekday is taken from this conversion. Using noon and UTC functions keeps the
    // machine's time zone and clock changes from shifting the day. For 1 January 1970 tm_wday is
    // 4, a Thursday, stored as 5.
    tm.tm_hour = 12;
    std::time_t t = timegm(&tm);
    std::tm out{};
    gmtime_r(&t, &out);
    dayOfWeek_ = out.tm_wday + 1;
}

CTime CTime::GetCurrentTime()
{
    SYSTEMTIME st = win::Clock().LocalTime();
    return CTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond);
}

CString CTime::Format(const char* format) const
{
    // Undoes the offsets of the stored fields: strftime counts years from 1900 and months and
    // weekdays from 0, so year 2024, month 3, weekday 1 become 124, 2 and 0.
    std::tm tm{};
    tm.tm_year = year_ - 1900;
    tm.tm_mon = month_ - 1;
    tm.tm_mday = day_;
    tm.tm_hour = hour_;
    tm.tm_min = minute_;
    tm.tm_sec = second_;
    tm.tm_wday = dayOfWeek_ - 1;
    char buffer[256];
    win::ScopedCLocale c;
    // strftime returns 0 when the result and its terminator do not fit the 256 bytes, so an
    // overlong result comes back as empty text, not cut off. A null format also gives empty text.
    size_t n = std::strftime(buffer, sizeof buffer, format ? format : "", &tm);
    return CString(buffer, static_cast<int>(n));
}
