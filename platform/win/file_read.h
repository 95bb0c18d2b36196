// Reading a whole file that the user named or that the program keeps its
// settings in, writing one whole or not at all, and the reason, in words the
// user reads, why a file could not be read or written. Only a regular file is read: a folder, a named pipe, a device
// or a socket in its place is refused at once (opening a pipe would wait for
// a writer for ever), and so is a file larger than the caller allows.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace win {

enum class FileReadResult {
    Read,        // `bytes` holds the whole file
    Missing,     // there is no such file
    NotAFile,    // a folder, pipe, device or socket stands in its place
    TooLarge,    // longer than the limit; `bytes` is empty
    Failed,      // it could not be opened or read
};

// Reads the file whole into `bytes` (cleared first). `why` gets a short
// cp1251 reason for every result but Read ("это папка", "нет доступа"...).
FileReadResult ReadRegularFile(const std::filesystem::path& path, std::string& bytes, std::size_t limit,
                               std::string* why = nullptr);

// Writes a file so that it is either whole or untouched: a temporary file
// in the same folder, flushed and renamed over the old one, with the old
// file's permissions. A file without write permission is not replaced. Answers
// false (with the reason in `error`, in Russian, if given) on failure; the old
// file stays.
bool WriteFileAtomically(const std::filesystem::path& path, const std::string& bytes, std::string* error = nullptr);

// The system's reason for a failed file operation (an errno value) as a short
// cp1251 text in Russian ("нет доступа", "на диске нет места"...).
std::string FileErrorText(int err);

} // namespace win
