/*
 * Reads, checks, builds and writes parameter-block files: a fixed 168-byte header followed by a
 * data part. Serialize and Parse are the two halves of the format and share the offset constants,
 * so a change to one needs the same change in the other. Read fetches the bytes from disk and
 * hands them to Parse; the constructor wraps Read for callers that want an object. Write runs
 * Serialize and passes the result to WriteFileSafely, which uses Parse to judge the old file.
 * Refusals come back as Russian text in an error string.
 */
#include "platform/udc/fh_file_handler.h"

#include "platform/cg/cg_image.h"
#include "platform/win/codepage.h"
#include "platform/win/file_read.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uint8_t kMagic[8] = {'T', 'A', 'V', 'I', 'K', 'C', 'P', 0x1A};
// Parse refuses any other value, so raising this number makes every file already written
// unreadable.
constexpr unsigned kHeaderLayoutVersion = 1;

// Offsets in the header.
constexpr size_t kOffLayoutVersion = 8;
constexpr size_t kOffHeaderSize = 10;
constexpr size_t kOffFileType = 12;
constexpr size_t kOffVersionIndex = 13;
constexpr size_t kOffModelIndex = 14;
constexpr size_t kOffFormat = 16;      // 8 bytes
constexpr size_t kOffAppGuid = 24;     // 16
constexpr size_t kOffModelGuid = 40;   // 16
constexpr size_t kOffCustomer = 56;    // 64
constexpr size_t kOffSerial = 120;     // 16
constexpr size_t kOffModel = 136;      // 16
constexpr size_t kOffDataLength = 152; // 4
constexpr size_t kOffDataCrc = 156;    // 4
// The field ends at byte 163 while the header runs to 167; Serialize leaves the last four bytes
// zero and Parse does not look at them. Byte 15 is likewise left zero, but this CRC covers it.
constexpr size_t kOffHeaderCrc = 160;  // 4, over bytes 0..159

// Text longer than the field is cut to its width, and a text that fills the field has no
// terminating zero; GetText therefore stops at the width as well as at a zero.
void PutText(uint8_t* at, size_t width, const std::string& text)
{
    std::memset(at, 0, width);
    std::memcpy(at, text.data(), text.size() < width ? text.size() : width);
}

std::string GetText(const uint8_t* at, size_t width)
{
    size_t n = 0;
    while (n < width && at[n] != 0)
        ++n;
    return std::string(reinterpret_cast<const char*>(at), n);
}

// The result starts in lower case for use inside a sentence; Capital raises it at the start of
// one.
std::string Quote(const std::string& name) { return name.empty() ? std::string("файл") : "файл «" + name + "»"; }

std::string Capital(std::string text)
{
    // One letter is enough, as both forms Quote returns begin with it. The test is on the cp1251
    // byte.
    if (!text.empty() && text[0] == '\xF4') // "ф" -> "Ф"
        text[0] = '\xD4';
    return text;
}

} // namespace

std::string fhPathText(const std::filesystem::path& path) { return win::Utf8ToCp1251(path.u8string()); }

std::string CFhFileHandler::GetFileExtension(int fileType)
{
    switch (fileType) {
    case FH_CODEPLUG: return "cpg";
    case FH_EXPORT_IMAGE: return "lss";
    case FH_OPTION_BOARD: return "obd";
    default: return {};
    }
}

CFhFileHandler::CFhFileHandler(const std::filesystem::path& path, std::vector<uint8_t>& header,
                               std::vector<uint8_t>& data, int fileType)
{
    // Cleared before the read, so a failed one cannot leave the caller's earlier contents behind.
    header.clear();
    data.clear();
    std::vector<uint8_t> body;
    m_ok = Read(path, fileType, m_header, body, m_error);
    if (!m_ok)
        return;
    // The header bytes are rebuilt from the parsed fields, not copied from the file. This must
    // come before body is moved out below, because the length and data CRC are computed from it.
    header = Serialize(m_header, body);
    header.resize(kHeaderSize);
    data = std::move(body);
}

std::vector<uint8_t> CFhFileHandler::Serialize(const CFhHeader& h, const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> out(kHeaderSize + data.size(), 0);
    uint8_t* p = out.data();
    std::memcpy(p, kMagic, sizeof kMagic);
    cgPutBE16(p + kOffLayoutVersion, kHeaderLayoutVersion);
    cgPutBE16(p + kOffHeaderSize, kHeaderSize);
    // The type and both indexes take one byte each, so they must lie in 0..255; 256 would be
    // stored as 0.
    p[kOffFileType] = static_cast<uint8_t>(h.fileType);
    p[kOffVersionIndex] = static_cast<uint8_t>(h.versionIndex);
    p[kOffModelIndex] = static_cast<uint8_t>(h.modelIndex);
    PutText(p + kOffFormat, 8, h.formatVersion);
    std::memcpy(p + kOffAppGuid, h.appGuid, 16);
    std::memcpy(p + kOffModelGuid, h.modelGuid, 16);
    PutText(p + kOffCustomer, 64, h.customerInfo);
    PutText(p + kOffSerial, 16, h.serialNumber);
    PutText(p + kOffModel, 16, h.modelNumber);
    cgPutBE32(p + kOffDataLength, static_cast<uint32_t>(data.size()));
    cgPutBE32(p + kOffDataCrc, cgCrc32(data.data(), data.size()));
    // Must stay the last header write: it covers bytes 0..159, which include the data length and
    // data CRC.
    cgPutBE32(p + kOffHeaderCrc, cgCrc32(p, kOffHeaderCrc));
    if (!data.empty())
        std::memcpy(p + kHeaderSize, data.data(), data.size());
    return out;
}

// The checks run from the outside in, each relying on those before it. The header and data outputs
// are filled only when all have passed; on failure data is empty and h keeps its former value.
bool CFhFileHandler::Parse(const uint8_t* bytes, size_t size, int expectedType, CFhHeader& h,
                           std::vector<uint8_t>& data, std::string& error, const std::string& fileName)
{
    data.clear();
    const std::string what = Quote(fileName);
    // Tested before the header size, so a short foreign file is called foreign; only one that
    // starts with the magic is reported as cut off in the header.
    if (size < sizeof kMagic || std::memcmp(bytes, kMagic, sizeof kMagic) != 0) {
        error = Capital(what) + " не является файлом блока параметров.";
        return false;
    }
    if (size < kHeaderSize) {
        error = Capital(what) + " повреждён: он обрывается в заголовке.";
        return false;
    }
    // Comes before the CRC check because the place of the CRC is itself part of the layout.
    if (cgGetBE16(bytes + kOffLayoutVersion) != kHeaderLayoutVersion ||
        cgGetBE16(bytes + kOffHeaderSize) != kHeaderSize) {
        error = Capital(what) + " записан в неизвестном формате заголовка (версия " +
                std::to_string(cgGetBE16(bytes + kOffLayoutVersion)) + ").";
        return false;
    }
    if (cgCrc32(bytes, kOffHeaderCrc) != cgGetBE32(bytes + kOffHeaderCrc)) {
        error = Capital(what) + " повреждён: неверная контрольная сумма заголовка.";
        return false;
    }
    const int type = bytes[kOffFileType];
    // An expected type of 0 accepts any type.
    if (expectedType != 0 && type != expectedType) {
        error = Capital(what) + " содержит данные другого типа.";
        return false;
    }
    const size_t length = cgGetBE32(bytes + kOffDataLength);
    // The limit is 65540 bytes for codeplug and export files and 1048576 for other types.
    const size_t limit = (type == FH_CODEPLUG || type == FH_EXPORT_IMAGE) ? kMaxImageDataSize : kMaxDataSize;
    if (length > limit || size - kHeaderSize > limit) {
        error = Capital(what) + " слишком велик для файла блока параметров.";
        return false;
    }
    // The length must match exactly: with 1000 in the header, a file of 1168 bytes passes, 1167 is
    // too short and 1169 has extra bytes. It also keeps the CRC below from reading past the
    // buffer.
    if (size - kHeaderSize < length) {
        error = Capital(what) + " повреждён: он короче, чем указано в заголовке.";
        return false;
    }
    if (size - kHeaderSize > length) {
        error = Capital(what) + " повреждён: за данными следуют лишние байты.";
        return false;
    }
    const uint8_t* body = bytes + kHeaderSize;
    if (cgCrc32(body, length) != cgGetBE32(bytes + kOffDataCrc)) {
        error = Capital(what) + " повреждён: неверная контрольная сумма данных.";
        return false;
    }
    CFhHeader out;
    out.fileType = type;
    out.formatVersion = GetText(bytes + kOffFormat, 8);
    std::memcpy(out.appGuid, bytes + kOffAppGuid, 16);
    std::memcpy(out.modelGuid, bytes + kOffModelGuid, 16);
    out.versionIndex = bytes[kOffVersionIndex];
    out.modelIndex = bytes[kOffModelIndex];
    out.customerInfo = GetText(bytes + kOffCustomer, 64);
    out.serialNumber = GetText(bytes + kOffSerial, 16);
    out.modelNumber = GetText(bytes + kOffModel, 16);
    if (type == FH_CODEPLUG || type == FH_EXPORT_IMAGE) {
        // The data part repeats the format version in front of the image.
        if (length < kFormatVersionSize ||
            std::memcmp(body, out.formatVersion.data(), kFormatVersionSize) != 0 ||
            out.formatVersion.size() != kFormatVersionSize) {
            error = Capital(what) + " повреждён: версия формата в данных не совпадает с заголовком.";
            return false;
        }
    }
    h = out;
    data.assign(body, body + length);
    return true;
}

bool CFhFileHandler::Read(const std::filesystem::path& path, int expectedType, CFhHeader& header,
                          std::vector<uint8_t>& data, std::string& error)
{
    ReadFault fault = ReadFault::None;
    return Read(path, expectedType, header, data, error, fault);
}

bool CFhFileHandler::Read(const std::filesystem::path& path, int expectedType, CFhHeader& header,
                          std::vector<uint8_t>& data, std::string& error, ReadFault& fault,
                          const std::function<bool(int waited, int wait)>& watch)
{
    data.clear();
    // Stands for the early returns that set nothing else, such as a file that is too large.
    fault = ReadFault::NotRead;
    const std::string name = fhPathText(path);
    // Only a regular file is read: a folder or a pipe in its place is
    // refused at once, never waited on. Never more than the largest valid file.
    std::string text;
    std::string why;
    switch (win::ReadRegularFile(path, text, kHeaderSize + kMaxDataSize, &why, win::LockWait::Wait, watch)) {
    case win::FileReadResult::Read: break;
    case win::FileReadResult::TooLarge:
        error = "Файл «" + name + "» слишком велик для файла блока параметров.";
        return false;
    case win::FileReadResult::Busy:
        fault = ReadFault::Busy;
        error = "Не удалось открыть файл «" + name + "»: " + why + ".";
        return false;
    default:
        error = "Не удалось открыть файл «" + name + "»" + (why.empty() ? std::string() : ": " + why) + ".";
        return false;
    }
    // Any refusal by Parse counts as Damaged, including a wrong type or a codeplug over its own
    // smaller limit, since the read itself allows the larger one.
    if (!Parse(reinterpret_cast<const uint8_t*>(text.data()), text.size(), expectedType, header, data, error, name)) {
        fault = ReadFault::Damaged;
        return false;
    }
    fault = ReadFault::None;
    return true;
}

bool CFhFileHandler::WriteFileSafely(const std::filesystem::path& path, const std::vector<uint8_t>& bytes,
                                     std::string& error)
{
    std::string why;
    // Copies of the old contents a killed save left go only once the file
    // they were kept for is whole again. The old file is looked at without
    // waiting: held by another program it is not known whole, and the
    // copies stay.
    auto whole = [](const std::filesystem::path& old) {
        std::string text;
        CFhHeader header;
        std::vector<uint8_t> data;
        // Hides the caller's error on purpose of scope: a fault found in the old file does not
        // reach the message about the save.
        std::string error;
        // Type 0 lets a file of any type count as whole, as this function is not told which type
        // it writes.
        return win::ReadRegularFile(old, text, kHeaderSize + kMaxDataSize, nullptr, win::LockWait::None) ==
                   win::FileReadResult::Read &&
               Parse(reinterpret_cast<const uint8_t*>(text.data()), text.size(), 0, header, data, error);
    };
    if (win::WriteFileAtomically(path, std::string(bytes.begin(), bytes.end()), &why, whole))
        return true;
    error = "Не удалось записать файл «" + fhPathText(path) + "»: " + why + ".";
    return false;
}

bool CFhFileHandler::Write(const std::filesystem::path& path, const CFhHeader& header,
                           const std::vector<uint8_t>& data, std::string& error)
{
    // Refused before anything is serialized or the disk is touched, so an existing file stays as
    // it was.
    if (data.size() > kMaxDataSize) {
        error = "Данные слишком велики для файла блока параметров.";
        return false;
    }
    return WriteFileSafely(path, Serialize(header, data), error);
}
