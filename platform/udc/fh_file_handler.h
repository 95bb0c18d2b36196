// The codeplug-file handler: our versioned file header (docs/formats.md,
// "Codeplug file (.cpg)"), then a data part. For a codeplug file (type 1) the
// data part is the format version "03.00" (5 bytes) and the packed image, so
// that skipping its first 133 bytes leaves exactly the read-write region.
//
// Reading checks everything the header promises (magic, header version and
// CRC, file type, data length, data CRC, format version) and refuses a
// truncated, foreign, damaged or oversized file with a text for the user.
// Writing goes to a temporary file in the same folder, flushed and renamed
// over the old one, so a failure never leaves a half-written file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

struct CFhHeader {
    int fileType = 1;                  // CFhFileHandler::FH_CODEPLUG ...
    std::string formatVersion = "03.00";
    uint8_t appGuid[16] = {};          // the application's GUID, fields big-endian
    uint8_t modelGuid[16] = {};        // the radio model's GUID
    unsigned versionIndex = 0;         // codeplug version (parameter-block version), 255 unknown
    unsigned modelIndex = 0;
    std::string customerInfo;          // cp1251, at most 64 bytes kept
    std::string serialNumber;          // cp1251, at most 16 bytes kept
    std::string modelNumber;           // cp1251, at most 16 bytes kept
};

class CFhFileHandler {
public:
    enum FileType : int {
        FH_CODEPLUG = 1,     // codeplug file, "cpg"
        FH_EXPORT_IMAGE = 2, // an export image (a JX site), "lss"
        FH_OPTION_BOARD = 3, // option-board data, "obd"
    };

    static constexpr size_t kHeaderSize = 168;
    static constexpr size_t kMaxDataSize = 1u << 20;       // any file type
    static constexpr size_t kMaxImageDataSize = 5 + 0xFFFF; // codeplug and export files
    static constexpr size_t kFormatVersionSize = 5;        // "03.00" at the start of the data part

    CFhFileHandler() = default;
    // Reads the file: on success header and data hold the file's header bytes
    // and data part; on any fault both are empty, nothing is thrown, and
    // GetError() tells why.
    CFhFileHandler(const std::filesystem::path& path, std::vector<uint8_t>& header, std::vector<uint8_t>& data,
                   int fileType);

    bool IsOk() const { return m_ok; }
    const std::string& GetError() const { return m_error; }
    const CFhHeader& GetHeader() const { return m_header; }

    static size_t GetHeaderSize() { return kHeaderSize; }
    // "cpg" for type 1, "lss" for 2, "obd" for 3, else "".
    static std::string GetFileExtension(int fileType);

    // Why a read gave nothing.
    enum class ReadFault {
        None,      // read and whole
        NotRead,   // missing, not a file, too large, or not readable
        Busy,      // another program held it past the wait, or the user ended the wait
        Damaged,   // read whole, and it failed its checks
    };
    // Reads and checks a file of the expected type. A file another program
    // holds while it writes it is waited for (win::ReadRegularFile), with
    // `watch` told of the wait as it goes (win::LockWaitWatch).
    static bool Read(const std::filesystem::path& path, int expectedType, CFhHeader& header,
                     std::vector<uint8_t>& data, std::string& error);
    static bool Read(const std::filesystem::path& path, int expectedType, CFhHeader& header,
                     std::vector<uint8_t>& data, std::string& error, ReadFault& fault,
                     const std::function<bool(int waited, int wait)>& watch = {});
    // Checks the bytes of a whole file (what Read does after reading it).
    static bool Parse(const uint8_t* bytes, size_t size, int expectedType, CFhHeader& header,
                      std::vector<uint8_t>& data, std::string& error, const std::string& fileName = {});
    // The bytes of a file holding header and data (length and CRCs filled in).
    static std::vector<uint8_t> Serialize(const CFhHeader& header, const std::vector<uint8_t>& data);
    // Writes a file through a temporary file in the same folder; a file the
    // user made read-only is refused, not replaced.
    static bool Write(const std::filesystem::path& path, const CFhHeader& header, const std::vector<uint8_t>& data,
                      std::string& error);
    // Writes any bytes the same safe way. A save never waits for another
    // program holding the old file: it writes, or says the file is busy.
    static bool WriteFileSafely(const std::filesystem::path& path, const std::vector<uint8_t>& bytes,
                                std::string& error);

private:
    bool m_ok = false;
    std::string m_error;
    CFhHeader m_header;
};

// A path as a cp1251 text for messages.
std::string fhPathText(const std::filesystem::path& path);
