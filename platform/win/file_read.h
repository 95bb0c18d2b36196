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

// Where a file written to `path` goes: when `path` is a symbolic link, the
// file at the end of its chain of links (a relative link read from the
// link's own folder), so that the links stay and the file they lead to gets
// the new contents; otherwise `path` itself. A link that leads nowhere (a
// dangling link) or a chain that never ends is refused: false, with the
// reason in `error` (in Russian) if given.
bool ResolveWriteTarget(const std::filesystem::path& path, std::filesystem::path& target,
                        std::string* error = nullptr);

// A file written whole or not at all in place of another: the new contents
// go into a temporary file beside the target, which is flushed to disk and
// renamed over the target. The target is the file a symbolic link leads to
// (ResolveWriteTarget). Only an ordinary file is replaced: a folder, a named
// pipe, a device or a socket in the target's place is refused (Error()
// EISDIR for a folder, EINVAL for the others), and so is a file without
// write permission. The old file's permissions, owner and group are kept; a
// file the user may write but not give back to its owner or group is
// refused (EPERM) rather than made the user's. A new file gets the usual
// permissions. The temporary's name fits the folder's limit whatever the
// target's length (IsReplacingTemporaryOf). The temporary is locked while
// it is written, and after a successful save the temporaries of the same
// target that a save killed part-way left behind (regular files of this
// user or of the target's owner that nobody holds by any kind of lock) are
// removed; no other file is touched. Dropped without Commit, the temporary
// is removed and the old file stays.
class ReplacingFile {
public:
    ReplacingFile() = default;
    ~ReplacingFile() { Abort(); }
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Finds the target and makes the temporary; false, with the reason in
    // `error`, when neither can be done.
    bool Begin(const std::filesystem::path& path, std::string* error = nullptr);
    // The temporary's descriptor, open for writing (the object keeps it).
    int Descriptor() const { return fd_; }
    // Puts the temporary, flushed to disk, in the target's place; false,
    // with the reason, when it cannot (the temporary is removed, the old file
    // stays).
    bool Commit(std::string* error = nullptr);
    // Removes the temporary; the old file stays.
    void Abort();
    // The file being replaced (a link's end), once Begin has succeeded.
    const std::filesystem::path& Target() const { return target_; }
    // The system's error number of the last failure of Begin or Commit.
    int Error() const { return error_; }

private:
    std::filesystem::path target_;
    bool linked_ = false;   // the target is the end of links
    std::string temp_;
    int fd_ = -1;
    int error_ = 0;
};

// Whether `name` (a bare file name) is the name of a temporary of a save of
// `targetName`: "." + the beginning of the target's name + ".tavik-" + a hash
// of the whole name (16 hex digits) + "-" + six random letters or digits +
// ".tmp", or the form of earlier versions, "." + the whole name + ".tavik-"
// + six random letters or digits + ".tmp".
bool IsReplacingTemporaryOf(const std::string& targetName, const std::string& name);

// Writes `bytes` as a whole file in place of `path` through ReplacingFile.
// Answers false (with the reason in `error`, in Russian, if given) on
// failure; the old file stays.
bool WriteFileAtomically(const std::filesystem::path& path, const std::string& bytes, std::string* error = nullptr);

// The system's reason for a failed file operation (an errno value) as a short
// cp1251 text in Russian ("нет доступа", "на диске нет места"...).
std::string FileErrorText(int err);

} // namespace win
