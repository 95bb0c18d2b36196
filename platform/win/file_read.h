// Reading a whole file that the user named or that the program keeps its
// settings in, writing one whole or not at all, and the reason, in words the
// user reads, why a file could not be read or written. Only a regular file is read: a folder, a named pipe, a device
// or a socket in its place is refused at once (opening a pipe would wait for
// a writer for ever), and so is a file larger than the caller allows.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <sys/types.h>

namespace win {

enum class FileReadResult {
    Read,        // `bytes` holds the whole file
    Missing,     // there is no such file
    NotAFile,    // a folder, pipe, device or socket stands in its place
    TooLarge,    // longer than the limit; `bytes` is empty
    Failed,      // it could not be opened or read
    Busy,        // a writer held it locked for longer than the wait
};

// How a read meets a writer that holds the file locked.
enum class LockWait {
    Wait,   // waits up to the wait (SetReadLockWait)
    None,   // does not wait: the file held is Busy at once
};
// What a read does while it waits: called between the looks at the file
// (every 20 ms) with the milliseconds waited and the whole wait; false ends
// the wait at once (the user pressed "Отмена" of a wait shown).
using LockWaitWatch = std::function<bool(int waited, int wait)>;

// Reads the file whole into `bytes` (cleared first). `why` gets a short
// cp1251 reason for every result but Read ("это папка", "нет доступа"...).
// A file that a writer holds (a save writing into it, or another program
// holding a whole-file or a write lock, or a write lease, which the read's
// opening of the file asks it to let go) is read once it lets go;
// held longer than the wait, or when `watch` ends the wait, the read answers
// Busy with a reason saying the file is being written.
FileReadResult ReadRegularFile(const std::filesystem::path& path, std::string& bytes, std::size_t limit,
                               std::string* why = nullptr, LockWait wait = LockWait::Wait,
                               const LockWaitWatch& watch = {});

// How long a read waits for a writer to let go of the file: ten seconds
// unless set (tests shorten it).
void SetReadLockWait(int milliseconds);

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
// write permission.
//
// The saved file stays the file the user had: its permissions, owner,
// group, access control list and extended attributes (user.*, and those of
// security modules or trusted.* where they may be set) go onto the
// temporary before it takes the old file's place. Where a new file in its
// place could not be the same file, the contents are written into the file
// itself (InPlace): a file with other names (hard links), a file in a
// folder the user may not write, a file of an owner or a group the user
// cannot give a new file to (a colleague's file in a shared folder), and a
// file whose list or attributes cannot be carried over, rather than leave it
// more open or lacking what it had. There the old contents are first kept
// whole in a copy (IsKeptCopyOf), beside the file where its folder takes it,
// else in the user's cache (KeptCopyFolder), flushed to disk; then the new
// contents are written over the old, the file is cut to their length and
// flushed, and the copy goes. A kill or a full disk at any moment leaves the
// whole old file, the whole new one, or the old contents whole in the copy;
// a failure puts the old contents back, or, when it cannot, keeps the copy
// and names it in the reason. A file the user cannot read is not written in
// place (no copy could be kept).
//
// Another program's lock is respected: a file that another holds by a
// whole-file lock (flock), a write lock among record locks (fcntl, lockf,
// open-file locks) or a lease (fcntl F_SETLEASE, as file servers take them;
// asked to let go by the save's opening of the file) is neither replaced
// nor written; one that lets go within about a second is waited for, else
// the commit fails with EBUSY and the file stays as it was. A reader's
// shared lock or lease stops only a write into the file itself; a
// replacement holds the readers' locks on the old file over the rename, so
// that no writer takes it in between.
//
// A new file gets the permissions every new file gets: 0666 less the user's
// umask, or as a default access list of the folder says. The temporary's
// name fits the folder's limit whatever the target's length
// (IsReplacingTemporaryOf). The temporary and the copy are locked while
// they are used, and after a successful save the temporaries and copies of
// the same target that a save killed part-way left behind (regular files of
// this user or of the target's owner that nobody holds by any kind of lock)
// are removed; no other file is touched. Dropped without Commit, the
// temporary is removed and the old file stays.
class ReplacingFile {
public:
    ReplacingFile() = default;
    ~ReplacingFile() { Abort(); }
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Finds the target and makes the temporary; false, with the reason in
    // `error`, when neither can be done.
    bool Begin(const std::filesystem::path& path, std::string* error = nullptr);
    // Where the new contents are written (the object keeps it): the
    // temporary, or, for a file written in place, a file in memory that
    // Commit writes into the target.
    int Descriptor() const { return fd_; }
    // Puts the new contents, flushed to disk, in the target's place; false,
    // with the reason, when it cannot (the temporary is removed, the old file
    // stays, or its old contents are in the copy the reason names).
    bool Commit(std::string* error = nullptr);
    // Removes the temporary; the old file stays.
    void Abort();
    // Whether the contents the target has before the commit are whole (a
    // file type's own checks): copies of old contents that saves killed
    // part-way left are removed by a successful commit only when they are,
    // for a file that fails its checks may be torn, with its old contents
    // whole only in such a copy. Without a check every such copy goes.
    void SetOldContentsCheck(std::function<bool(const std::filesystem::path&)> check)
    {
        check_ = std::move(check);
    }
    // The file being replaced (a link's end), once Begin has succeeded.
    const std::filesystem::path& Target() const { return target_; }
    // Whether the last Begin or Commit chose to write into the file itself.
    bool InPlace() const { return inPlace_; }
    // The system's error number of the last failure of Begin or Commit.
    int Error() const { return error_; }

private:
    std::filesystem::path target_;
    bool linked_ = false;   // the target is the end of links
    bool exists_ = false;   // the target was there at Begin, with `mode_`
    mode_t mode_ = 0;
    bool inPlace_ = false;
    std::string temp_;
    std::function<bool(const std::filesystem::path&)> check_;
    int fd_ = -1;
    int error_ = 0;
};

// The steps of a write into the file itself, in order; PartWritten comes
// after each 64 KiB of the new contents but the last piece.
enum class InPlaceStep { Locked, CopyKept, SpaceReserved, PartWritten, Written, Truncated, Synced, CopyRemoved };
using InPlaceStepHook = void (*)(InPlaceStep step);
// Sets the function the saving process calls at each step of a write into
// the file itself (null: none), for tests that stop or kill a save there.
void SetInPlaceStepHook(InPlaceStepHook hook);

// Whether `name` (a bare file name) is the name of a copy of the old
// contents of `targetName` kept beside it: "." + the beginning of the
// target's name + ".tavik-" + a hash of the whole name (16 hex digits) + "-"
// + six random letters or digits + ".bak".
bool IsKeptCopyOf(const std::string& targetName, const std::string& name);

// The user's folder where a copy of old contents goes when the file's own
// folder takes none: $XDG_CACHE_HOME/tavik/saves, or ~/.cache/tavik/saves.
// There a copy is named as beside the file but without the leading point and
// with a hash of the file's whole path. A copy goes there only when the
// cache folder, tavik and saves are each the user's own and writable by
// nobody else, tavik and saves no links; else no copy goes there, and a
// write in place whose copy the file's own folder takes neither is refused
// with the folder and the reason.
std::filesystem::path KeptCopyFolder();

// Whether `name` (a bare file name) is the name of a temporary of a save of
// `targetName`: "." + the beginning of the target's name + ".tavik-" + a hash
// of the whole name (16 hex digits) + "-" + six random letters or digits +
// ".tmp", or the form of earlier versions, "." + the whole name + ".tavik-"
// + six random letters or digits + ".tmp".
bool IsReplacingTemporaryOf(const std::string& targetName, const std::string& name);

// What tells a file apart for good beside its device and inode, which a
// new file gets back once the file is deleted: its birth time, or, where
// the file system keeps none, its generation number (the file system's own
// count of the inode's reuse, FS_IOC_GETVERSION), each where the file system
// gives it. A generation of 0 is taken for none.
struct FileMarks {
    bool hasBirth = false;
    long long born = 0;   // nanoseconds since 1970
    bool hasGeneration = false;
    unsigned generation = 0;
};
// Sets a function that is given the marks the system found for the file of
// `st` and may change them (null: none), for tests that stand for a file
// system without birth times, with or without generation numbers.
using FileMarksHook = void (*)(const struct stat& st, FileMarks& marks);
void SetFileMarksHook(FileMarksHook hook);

// The copies of old contents of `file` (the end of its links) that saves
// killed or failed part-way left: beside it (of any of its names in its
// folder) and in the user's cache folder. A copy records the file it was
// kept for in the extended attribute user.tavik.copy-of, where the file
// system keeps attributes: the file's device and inode, which a new file
// may get back once the file is deleted, and what tells the file apart for
// good (FileMarks): its birth time, else its generation number, else only
// its name. A copy is the file's when all of its record matches and its
// mark is one of these two. One that records only the device and inode (a
// save of an earlier version), records nothing or cannot be read is the
// file's when its name is of the file's name, the device and inode it may
// record are the file's, and, where the file system keeps birth times, it
// was made after the file was born.
//
// Where nothing proves that a copy was kept for this very file and not for
// a deleted one of the same name whose inode the file got (the file system
// gives neither mark, or the copy records only the name, the device and
// inode, or nothing), the copy is `unproven`: it is named, with its date,
// never opened in the file's place. So is a copy in the user's cache folder
// that has since become open to others (or is otherwise not the user's
// alone): its name is found, nothing of it is opened, and `refused` says
// the folder's fault.
//
// Name and record are easily made by anyone who may write the folder: only
// a copy whose owner is this user or the file's owner (who may write the
// file anyway) is `own`, and may give the file its contents back. A copy of
// another user who may write the file, whose whole record matches (or, not
// readable, whose name and times do), is that user's copy (`colleague`); any
// other is a file someone put at a copy's name. A save's copy has one name:
// one with more (`linked`) is never opened in the file's place. The own
// copies come first, each group the newest first.
//
// A copy readable by this user is found on a descriptor opened without
// following links, which the copy keeps: what is checked is what
// ReadKeptCopy reads, whatever takes its name meanwhile.
struct KeptCopy {
    std::filesystem::path path;
    bool readable = false;    // this user may read it
    bool own = false;         // of this user or of the file's owner
    bool colleague = false;   // of another user who may write the file
    bool linked = false;      // it has other names (hard links)
    bool unproven = false;    // may be a deleted file's of the same name
    std::string refused;      // the fault of the cache folder it is in
    uid_t owner = 0;
    long long kept = 0;       // when it was written (seconds since 1970)
    std::shared_ptr<const int> descriptor;   // the copy found, when readable
    std::shared_ptr<const int> folder;       // the folder it was found in, open
};
std::vector<KeptCopy> FindKeptCopies(const std::filesystem::path& file);

// Reads the copy FindKeptCopies found, through its descriptor, whole up to
// `limit`; as ReadRegularFile does, without waiting. A copy not readable is
// Failed.
FileReadResult ReadKeptCopy(const KeptCopy& copy, std::string& bytes, std::size_t limit, std::string* why = nullptr);
// Sets a function ReadKeptCopy calls before it reads (null: none), for
// tests that change what stands at the copy's name meanwhile.
using KeptCopyReadHook = void (*)(const KeptCopy& copy);
void SetKeptCopyReadHook(KeptCopyReadHook hook);

// Removes a copy of old contents that the user has taken back (opened and
// saved): only the copy FindKeptCopies found, reached from the folder it
// was found in, a regular file of this user that nobody holds locked; what
// is removed is the file checked, whatever takes its name meanwhile.
void RemoveKeptCopy(const KeptCopy& copy);

// Writes `bytes` as a whole file in place of `path` through ReplacingFile.
// Answers false (with the reason in `error`, in Russian, if given) on
// failure; the old file stays. `check`, if given, is the old contents'
// check of ReplacingFile::SetOldContentsCheck.
bool WriteFileAtomically(const std::filesystem::path& path, const std::string& bytes, std::string* error = nullptr,
                         std::function<bool(const std::filesystem::path&)> check = {});

// Lets a write beyond the size limit of the process's files (ulimit -f)
// fail with EFBIG, which a save reports, instead of ending the program with
// SIGXFSZ. Called once as the program starts.
void IgnoreFileSizeSignal();

// The system's reason for a failed file operation (an errno value) as a short
// cp1251 text in Russian ("нет доступа", "на диске нет места"...).
std::string FileErrorText(int err);

// The name of the user `uid` (cp1251), or its number where it has none.
std::string UserName(uid_t uid);

} // namespace win
