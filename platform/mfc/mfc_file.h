// Files and the clock as the program uses them.
//
// A file opened with modeCreate (without modeNoTruncate) for writing is
// written to a temporary file beside the target and renamed over it when it
// is closed (win::ReplacingFile, as every whole-file write of the program; a
// symbolic link's target is written, the link stays), so a failed write
// never leaves a half-written file:
// Abort(), or destruction while an exception unwinds, drops the temporary
// file and leaves the old one as it was.
#pragma once

#include "platform/mfc/mfc_object.h"

#include <cstdio>
#include <filesystem>
#include <memory>

namespace win {
class ReplacingFile;
}

class CFile : public CObject {
    DECLARE_DYNAMIC(CFile)
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum SeekPosition { begin = 0, current = 1, end = 2 };

    CFile() = default;
    CFile(const char* fileName, UINT openFlags); // throws CFileException on failure
    ~CFile() override;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // `fileName` is a cp1251 text; the path overload takes a file-system path.
    virtual BOOL Open(const char* fileName, UINT openFlags, CFileException* error = nullptr);
    BOOL Open(const std::filesystem::path& path, UINT openFlags, CFileException* error = nullptr);
    virtual void Close();          // throws CFileException when the data cannot be stored
    virtual void Abort();          // closes, never throws; a new file is dropped
    virtual UINT Read(void* buffer, UINT count);
    virtual void Write(const void* buffer, UINT count); // throws CFileException
    virtual void Flush();
    virtual LONG Seek(LONG offset, UINT from);
    void SeekToBegin() { Seek(0, begin); }
    ULONG SeekToEnd() { return static_cast<ULONG>(Seek(0, end)); }
    virtual ULONG GetLength() const;
    virtual ULONG GetPosition() const;
    BOOL IsOpen() const { return file_ != nullptr; }

    CString GetFilePath() const;  // cp1251
    CString GetFileName() const;
    const std::filesystem::path& GetPath() const { return path_; }

    static void Remove(const char* fileName);                    // throws CFileException
    static void Rename(const char* oldName, const char* newName); // throws CFileException

protected:
    bool textMode_ = false;
    std::FILE* file_ = nullptr;

private:
    std::filesystem::path path_;
    std::unique_ptr<win::ReplacingFile> replacing_; // the temporary file of an atomic write
    int uncaught_ = 0;
};

// Text lines: "\n" is written as "\r\n"; "\r\n" reads as "\n".
class CStdioFile : public CFile {
    DECLARE_DYNAMIC(CStdioFile)
public:
    CStdioFile() = default;
    CStdioFile(const char* fileName, UINT openFlags) : CFile(fileName, openFlags | typeText) { textMode_ = true; }
    BOOL Open(const char* fileName, UINT openFlags, CFileException* error = nullptr) override;
    using CFile::Open;
    void Write(const void* buffer, UINT count) override;
    virtual void WriteString(const char* text);
    // One line without its end; FALSE at the end of the file.
    virtual BOOL ReadString(CString& line);
};

// A moment of the local clock (through the clock service).
class CTime {
public:
    CTime() = default;
    CTime(int year, int month, int day, int hour, int minute, int second);
    static CTime GetCurrentTime();
    int GetYear() const { return year_; }
    int GetMonth() const { return month_; }
    int GetDay() const { return day_; }
    int GetHour() const { return hour_; }
    int GetMinute() const { return minute_; }
    int GetSecond() const { return second_; }
    int GetDayOfWeek() const { return dayOfWeek_; } // 1 = Sunday
    // strftime rules in the C locale.
    CString Format(const char* format) const;

private:
    int year_ = 1970, month_ = 1, day_ = 1, hour_ = 0, minute_ = 0, second_ = 0, dayOfWeek_ = 5;
};
