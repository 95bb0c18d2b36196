#include "platform/win/file_read.h"

#include "platform/win/codepage.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <vector>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace win {
namespace {

std::string KindText(mode_t mode)
{
    if (S_ISDIR(mode)) return "это папка";
    if (S_ISFIFO(mode)) return "это именованный канал, а не файл";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "это устройство, а не файл";
    if (S_ISSOCK(mode)) return "это сокет, а не файл";
    return "это не обычный файл";
}

// A size in the units a user reads: "9 КБ", "2 МБ", "1000 байт".
std::string SizeText(unsigned long long bytes)
{
    if (bytes != 0 && bytes % (1024 * 1024) == 0) return std::to_string(bytes / (1024 * 1024)) + " МБ";
    if (bytes != 0 && bytes % 1024 == 0) return std::to_string(bytes / 1024) + " КБ";
    return std::to_string(bytes) + " байт";
}

// Why a file grew too large: the size limit of the process's files when it
// has one, else the file system's.
std::string TooLargeText()
{
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        return "файл слишком велик для предела размера файлов, заданного программе (" +
               SizeText(static_cast<unsigned long long>(limit.rlim_cur)) + ")";
    return "файл слишком велик";
}

std::atomic<int> readLockWait{10000};

// Takes the locks a reader shares with other readers: the whole-file lock
// (flock) and a read lock over the whole file among record locks. False
// when a writer holds either; a kind the file system lacks is passed over.
// They go with the descriptor. A descriptor open for writing only takes
// the whole-file lock and only looks for a writer's record lock.
bool TakeReadLocks(int fd)
{
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK) return false;
    struct flock whole {};
    whole.l_type = F_RDLCK;
    whole.l_whence = SEEK_SET;
    whole.l_start = 0;
    whole.l_len = 0;
    int taken = ::fcntl(fd, F_OFD_SETLK, &whole);
    if (taken != 0 && errno == EINVAL) taken = ::fcntl(fd, F_SETLK, &whole);
    if (taken != 0 && errno == EBADF) {
        // Open for writing only, where a read lock cannot be taken: a
        // writer's lock is looked for instead.
        struct flock probe = whole;
        int looked = ::fcntl(fd, F_OFD_GETLK, &probe);
        if (looked != 0 && errno == EINVAL) looked = ::fcntl(fd, F_GETLK, &(probe = whole));
        if (looked == 0 && probe.l_type != F_UNLCK) errno = EAGAIN;
    }
    if (taken != 0 && (errno == EAGAIN || errno == EACCES)) {
        ::flock(fd, LOCK_UN);
        return false;
    }
    return true;
}

long long MonotonicMilliseconds()
{
    struct timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

enum class Waited { Free, TimedOut, Cancelled };

// Waits until no writer holds the file of `fd` and takes the readers'
// locks; as `how` says, with `watch` told between the looks. The wait
// counts from `start` (the read's own start: a lease waited for before
// the file opened is part of it).
Waited WaitForWriters(int fd, LockWait how, const LockWaitWatch& watch, long long start)
{
    if (TakeReadLocks(fd)) return Waited::Free;
    if (how == LockWait::None) return Waited::TimedOut;
    const int wait = readLockWait.load();
    while (!TakeReadLocks(fd)) {
        const long long waited = MonotonicMilliseconds() - start;
        if (waited >= wait) return Waited::TimedOut;
        if (watch && !watch(static_cast<int>(waited), wait)) return Waited::Cancelled;
        ::usleep(20000);
    }
    return Waited::Free;
}

// Opens `path` (from the folder `at`) with `flags`, O_NONBLOCK among them,
// past another program's lease on the file (fcntl F_SETLEASE): the open
// asks the holder to let go and answers EWOULDBLOCK until it has, and a
// holder that keeps its lease past the lease-break time loses it to the
// system, with what it had not written yet. So the open is tried again,
// every 20 ms, until `wait` milliseconds have passed since `start`
// (`watch` told between the tries); then -1 with errno EWOULDBLOCK, and
// `waited` says whether the wait ran out or `watch` ended it.
int OpenPastLease(int at, const char* path, int flags, int wait, long long start, const LockWaitWatch& watch,
                  Waited& waited)
{
    waited = Waited::Free;
    for (;;) {
        const int fd = ::openat(at, path, flags);
        if (fd >= 0 || errno != EWOULDBLOCK) return fd;
        const long long passed = MonotonicMilliseconds() - start;
        waited = passed >= wait                                         ? Waited::TimedOut
                 : watch && !watch(static_cast<int>(passed), wait)      ? Waited::Cancelled
                                                                        : Waited::Free;
        if (waited != Waited::Free) {
            errno = EWOULDBLOCK;
            return -1;
        }
        ::usleep(20000);
    }
}

// How long a save waits for another program that holds the file, by a
// lock or by a lease, before it says the file is busy.
constexpr int kSaveWait = 1000;

// OpenPastLease for a save: about a second, nothing told.
int OpenForSave(const char* path, int flags)
{
    Waited waited = Waited::Free;
    return OpenPastLease(AT_FDCWD, path, flags, kSaveWait, MonotonicMilliseconds(), {}, waited);
}

} // namespace

void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

void SetReadLockWait(int milliseconds) { readLockWait.store(milliseconds); }

std::string FileErrorText(int err)
{
    switch (err) {
    case EACCES:
    case EPERM: return "нет доступа";
    case ENOENT:
    case ENOTDIR: return "файла нет";
    case EISDIR: return "это папка";
    case EROFS: return "диск доступен только для чтения";
    case ENOSPC: return "на диске нет места";
    case EDQUOT: return "превышена дисковая квота";
    case EIO: return "ошибка ввода-вывода";
    case ENAMETOOLONG: return "слишком длинное имя";
    case EMFILE:
    case ENFILE: return "открыто слишком много файлов";
    case EBUSY:
    case ETXTBSY: return "файл занят";
    case EXDEV: return "файл на другом диске";
    case ELOOP: return "слишком много символических ссылок";
    case EFBIG: return TooLargeText();
    default: return "системная ошибка " + std::to_string(err);
    }
}

namespace {

// Why a read did not get the file that another program holds.
std::string BusyReadText(Waited waited, LockWait how)
{
    if (waited == Waited::Cancelled) return "файл записывается другой программой; ожидание прервано";
    if (how == LockWait::None) return "файл записывается другой программой";
    const int wait = readLockWait.load();
    return "файл записывается другой программой и не освободился за " +
           (wait % 1000 == 0 ? std::to_string(wait / 1000) + " с" : std::to_string(wait) + " мс");
}

// Reads the file open at `fd` whole from its start, as ReadRegularFile does
// once it has opened it.
FileReadResult ReadOpenedFile(int fd, std::string& bytes, std::size_t limit, std::string* why, LockWait how,
                              const LockWaitWatch& watch, long long start)
{
    bytes.clear();
    auto result = [&](FileReadResult r, const std::string& text) {
        if (why) *why = text;
        return r;
    };
    struct stat st;
    if (::fstat(fd, &st) != 0) return result(FileReadResult::Failed, FileErrorText(errno));
    if (!S_ISREG(st.st_mode)) return result(FileReadResult::NotAFile, KindText(st.st_mode));
    if (static_cast<std::size_t>(st.st_size) > limit) return result(FileReadResult::TooLarge, "файл слишком велик");
    // Never half of what a save is writing into it: a writer that holds it
    // is waited for.
    const Waited waited = WaitForWriters(fd, how, watch, start);
    if (waited != Waited::Free) return result(FileReadResult::Busy, BusyReadText(waited, how));
    // The size again: the writer may have changed it.
    if (::fstat(fd, &st) != 0) return result(FileReadResult::Failed, FileErrorText(errno));
    if (static_cast<std::size_t>(st.st_size) > limit) return result(FileReadResult::TooLarge, "файл слишком велик");
    // A regular file never blocks; reading goes on to its end, even if it
    // grew since fstat, up to the limit.
    std::string data;
    data.resize(limit < static_cast<std::size_t>(st.st_size) + 1 ? limit + 1 : static_cast<std::size_t>(st.st_size) + 1);
    std::size_t done = 0;
    for (;;) {
        if (done == data.size()) {
            if (data.size() > limit) break;
            data.resize(std::min(limit + 1, data.size() * 2));
        }
        const ssize_t n = ::pread(fd, &data[done], data.size() - done, static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return result(FileReadResult::Failed, FileErrorText(errno));
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    if (done > limit) return result(FileReadResult::TooLarge, "файл слишком велик");
    data.resize(done);
    bytes = std::move(data);
    return result(FileReadResult::Read, {});
}

} // namespace

FileReadResult ReadRegularFile(const std::filesystem::path& path, std::string& bytes, std::size_t limit,
                               std::string* why, LockWait how, const LockWaitWatch& watch)
{
    bytes.clear();
    // Not blocking: a pipe opens at once (and is refused when read) instead
    // of waiting for someone to write into it. Another program's write
    // lease is waited for as a writer's lock is.
    const long long start = MonotonicMilliseconds();
    Waited waited = Waited::Free;
    const int fd = OpenPastLease(AT_FDCWD, path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY,
                                 how == LockWait::None ? 0 : readLockWait.load(), start, watch, waited);
    if (fd < 0) {
        const int err = errno;
        if (err == EWOULDBLOCK) {
            if (why) *why = BusyReadText(waited, how);
            return FileReadResult::Busy;
        }
        // A folder on the way that is a file leaves no place for the file.
        const FileReadResult r = err == ENOENT || err == ENOTDIR ? FileReadResult::Missing
                                 : err == EISDIR                ? FileReadResult::NotAFile
                                                                : FileReadResult::Failed;
        if (why) *why = FileErrorText(err);
        return r;
    }
    const FileReadResult read = ReadOpenedFile(fd, bytes, limit, why, how, watch, start);
    ::close(fd);
    return read;
}

namespace {

// ResolveWriteTarget, answering the system's error number of a refusal (0
// when the target is found).
int ResolveTarget(const std::filesystem::path& path, std::filesystem::path& target, std::string& why)
{
    auto fail = [&](int err, const std::string& text) {
        why = text;
        return err;
    };
    // As many links as the system itself follows before it gives up.
    constexpr int kMaxLinks = 40;
    std::filesystem::path at = path;
    for (int links = 0;; ++links) {
        struct stat st;
        if (::lstat(at.c_str(), &st) != 0) {
            const int err = errno;
            // The path itself: a new file, or a reason the write meets there.
            if (links == 0) break;
            if (err == ENOENT || err == ENOTDIR)
                return fail(ENOENT, "это символическая ссылка на файл «" + Utf8ToCp1251(at.string()) + "», которого нет");
            return fail(err, FileErrorText(err));
        }
        if (!S_ISLNK(st.st_mode)) break;
        if (links == kMaxLinks) return fail(ELOOP, FileErrorText(ELOOP));
        std::string link(PATH_MAX + 1, '\0');
        const ssize_t n = ::readlink(at.c_str(), link.data(), link.size());
        if (n < 0) {
            const int err = errno;
            return fail(err, FileErrorText(err));
        }
        if (static_cast<std::size_t>(n) == link.size()) return fail(ENAMETOOLONG, FileErrorText(ENAMETOOLONG));
        link.resize(static_cast<std::size_t>(n));
        // A relative link is read from the link's own folder; the folder is
        // left for the system to resolve, as it does on a read, rather than
        // shortened here (".." after a linked folder leads elsewhere).
        const std::filesystem::path next(link);
        at = next.is_absolute() || at.parent_path().empty() ? next : at.parent_path() / next;
    }
    target = at;
    return 0;
}

// The files a save makes beside its target or in the user's cache: a
// temporary that takes the target's place, and a copy of the old contents
// kept while the file itself is written. Their names: a lead ("." beside the
// target, nothing in the cache) + the beginning of the target's name (all of
// it when it fits) + ".tavik-" + a hash in sixteen hex digits (of the whole
// name beside the target, of the file's whole path in the cache) + "-" + six
// random characters + ".tmp" for a temporary, ".bak" for a copy. The hash
// ties the file to its target whatever the name's length, so that a name of
// up to the folder's limit still leaves room for the file's. Saves of
// earlier versions named a temporary "." + the whole name + ".tavik-" + six
// random characters + ".tmp"; their leftovers are recognised too.
constexpr char kTemporaryTag[] = ".tavik-";
constexpr char kTemporaryEnd[] = ".tmp";
constexpr char kCopyEnd[] = ".bak";
constexpr std::size_t kTemporaryRandom = 6;
constexpr std::size_t kTemporaryHash = 16;
// A write into the file itself goes in pieces of this size.
constexpr std::size_t kInPlaceChunk = 64 * 1024;

// All of such a name but the target's part.
std::size_t FixedLength(const std::string& lead, const std::string& end)
{
    return lead.size() + (sizeof kTemporaryTag - 1) + kTemporaryHash + 1 + kTemporaryRandom + end.size();
}

std::string NameHash(const std::string& name)
{
    // FNV-1a, 64 bits.
    std::uint64_t h = 14695981039346656037ull;
    for (const char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    static const char kDigits[] = "0123456789abcdef";
    std::string text(kTemporaryHash, '0');
    for (std::size_t i = kTemporaryHash; i-- > 0; h >>= 4)
        text[i] = kDigits[h & 15];
    return text;
}

bool IsRandomPart(const std::string& name, std::size_t at)
{
    for (std::size_t i = at; i < at + kTemporaryRandom; ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    }
    return true;
}

std::string RandomPart()
{
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[kTemporaryRandom];
    if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        // No random source: the clock and the process, which the name's
        // exclusive creation makes do.
        struct timespec now {};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        std::uint64_t mix = static_cast<std::uint64_t>(now.tv_nsec) * 2654435761u ^
                            static_cast<std::uint64_t>(::getpid()) << 20 ^ static_cast<std::uint64_t>(now.tv_sec);
        for (unsigned char& b : bytes) {
            b = static_cast<unsigned char>(mix);
            mix = mix * 6364136223846793005ull + 1442695040888963407ull;
            b ^= static_cast<unsigned char>(mix >> 56);
        }
    }
    std::string text(kTemporaryRandom, 'A');
    for (std::size_t i = 0; i < kTemporaryRandom; ++i)
        text[i] = kLetters[bytes[i] % (sizeof kLetters - 1)];
    return text;
}

// Whether `name` is such a name of `targetName`, with the hash of `hashed`.
bool IsSaveFileName(const std::string& lead, const std::string& targetName, const std::string& hashed,
                    const std::string& end, const std::string& name)
{
    if (targetName.empty() || name.size() < FixedLength(lead, end)) return false;
    if (name.compare(0, lead.size(), lead) != 0 || name.compare(name.size() - end.size(), end.size(), end) != 0)
        return false;
    const std::string tail = kTemporaryTag + NameHash(hashed) + "-";
    const std::size_t random = name.size() - end.size() - kTemporaryRandom;
    const std::size_t tag = random - tail.size();
    const std::size_t kept = tag - lead.size();
    return IsRandomPart(name, random) && name.compare(tag, tail.size(), tail) == 0 && kept <= targetName.size() &&
           targetName.compare(0, kept, name, lead.size(), kept) == 0;
}

// The longest name a file of `folder` may have.
std::size_t NameLimit(const std::filesystem::path& folder)
{
    const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    return limit > 0 ? static_cast<std::size_t>(limit) : NAME_MAX;
}

// Such a name for `targetName` in a folder whose names are at most `limit`
// bytes long, without the random characters and the end.
std::string SaveFileHead(const std::string& lead, const std::string& targetName, const std::string& hashed,
                         const std::string& end, std::size_t limit)
{
    const std::size_t fixed = FixedLength(lead, end);
    std::size_t kept = std::min(targetName.size(), limit > fixed ? limit - fixed : 0);
    // Not cut in the middle of a character of several bytes.
    while (kept > 0 && kept < targetName.size() && (static_cast<unsigned char>(targetName[kept]) & 0xC0) == 0x80)
        --kept;
    return lead + targetName.substr(0, kept) + kTemporaryTag + NameHash(hashed) + "-";
}

std::filesystem::path FolderOf(const std::filesystem::path& file)
{
    std::filesystem::path folder = file.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// The target's whole path, through linked folders, which names its copies
// in the cache.
std::string WholePath(const std::filesystem::path& target)
{
    std::error_code failed;
    const std::filesystem::path whole = std::filesystem::weakly_canonical(std::filesystem::absolute(target), failed);
    return failed ? target.string() : whole.string();
}

// What stands where a file is to be written, when it is no ordinary file:
// "это именованный канал, а не обычный файл"; through links, with the name
// of the file they lead to.
std::string NotAFileText(mode_t mode, const std::filesystem::path* linkedTo)
{
    const char* what = S_ISFIFO(mode)                   ? "именованный канал"
                       : S_ISCHR(mode) || S_ISBLK(mode) ? "устройство"
                       : S_ISSOCK(mode)                 ? "сокет"
                                                        : nullptr;
    if (!linkedTo)
        return what ? std::string("это ") + what + ", а не обычный файл" : "это не обычный файл";
    return "это символическая ссылка на «" + Utf8ToCp1251(linkedTo->string()) + "» — " +
           (what ? std::string(what) + ", а не обычный файл" : "не обычный файл");
}

// Why a file that is written in place cannot be: the user may write it but
// not read it, and a copy of its old contents comes first.
const char kNoReadText[] = "нет доступа на чтение файла, а без копии его прежнего содержимого записать его "
                           "на месте нельзя. Файл не изменен";

// Takes every kind of lock on the file of `fd` that another may hold: the
// whole-file lock (flock) and a write lock over the whole file in the space
// of record locks, which those of processes (fcntl, lockf) and those of open
// files (F_OFD_SETLK) share. False when someone holds one. Taken, not only
// tested, so that nobody locks the file between the answer and what follows;
// they go with the descriptor.
bool TakeEveryLock(int fd)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return false;
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    whole.l_start = 0;
    whole.l_len = 0;
    if (::fcntl(fd, F_OFD_SETLK, &whole) == 0) return true;
    // A system without locks of open files: those of the process, which
    // meet the locks of every other process.
    return errno == EINVAL && ::fcntl(fd, F_SETLK, &whole) == 0;
}

// Takes the locks `take` takes on the file of `fd`, waiting about a second
// for one that another holds a moment; false when it is held longer.
bool WaitForLocks(int fd, bool (*take)(int))
{
    for (int wait = 0; !take(fd); ++wait) {
        if (wait == 20) return false;
        ::usleep(50000);
    }
    return true;
}

// Why a file another program holds is not written.
const char kBusyText[] = "файл занят другой программой. Файл не изменен";

// Opens the file at `path` (not through a link) and takes on it the locks
// readers share, waiting as WaitForLocks does for a writer that holds it by
// either kind of lock, and as long for one that holds it by a write lease.
// `fd` gets the descriptor, which holds the locks until it is closed, so
// that no writer takes the file meanwhile; it stays -1 when nothing stands
// there. Answers 0, EBUSY when a writer holds the file past the wait, or
// the system's error number.
int HoldAgainstWriters(const std::filesystem::path& path, int& fd)
{
    fd = -1;
    // The file the name leads to when it is locked is the file held: one
    // put in its place meanwhile is opened again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        int file = OpenForSave(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        // A file the user may write but not read.
        if (file < 0 && errno == EACCES)
            file = OpenForSave(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        // Nothing there to be held; or a lease of another program held past
        // the wait.
        if (file < 0) return errno == ENOENT ? 0 : errno == EWOULDBLOCK ? EBUSY : errno;
        if (!WaitForLocks(file, TakeReadLocks)) {
            ::close(file);
            return EBUSY;
        }
        struct stat held;
        struct stat named;
        if (::fstat(file, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && named.st_dev == held.st_dev &&
            named.st_ino == held.st_ino) {
            fd = file;
            return 0;
        }
        ::close(file);
    }
    return EBUSY;
}

// A folder held open (O_PATH) while files are made, found or removed in it:
// they are reached from the folder itself, whatever becomes of its path.
class OpenFolder {
public:
    OpenFolder() = default;
    explicit OpenFolder(int fd) : fd_(fd) {}
    ~OpenFolder() { Close(); }
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;
    OpenFolder& operator=(OpenFolder&& other) noexcept
    {
        if (this != &other) {
            Close();
            fd_ = other.fd_;
            other.fd_ = -1;
        }
        return *this;
    }
    explicit operator bool() const { return fd_ >= 0; }
    int Fd() const { return fd_; }
    // The descriptor, which the caller now closes.
    int Release()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    void Close()
    {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    int fd_ = -1;
};

// Flushes the names of the folder `name` (from the folder `at`) to disk: 0,
// or the system's error number. A folder this user may not read cannot be
// flushed by it and passes, as does a file system that has nothing to flush
// there.
int SyncFolderAt(int at, const char* name)
{
    const int fd = ::openat(at, name, O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == EACCES ? 0 : errno;
    const int err = ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS ? 0 : errno;
    ::close(fd);
    return err;
}

// Whether the folder open in `fd` (`shown` its path) may hold the user's
// copies: the user's own, and writable by nobody else. The group's write
// permission is also the one an access list gives named users and groups.
// A sticky folder writable by others is refused too: it keeps others from
// taking what is not theirs, but not from making a name first.
bool IsOwnFolder(int fd, const std::filesystem::path& shown, int& err, std::string& why)
{
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        err = errno;
        why = FileErrorText(err);
        return false;
    }
    const std::string name = "«" + Utf8ToCp1251(shown.string()) + "»";
    err = EACCES;
    if (st.st_uid != ::geteuid()) {
        why = "папка " + name + " принадлежит другому пользователю (" + UserName(st.st_uid) + ")";
        return false;
    }
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        why = "в папку " + name + " могут писать и другие пользователи";
        return false;
    }
    err = 0;
    return true;
}

// The user's folder for copies of old contents (KeptCopyFolder), opened
// into `opened` (`shown` its path): the user's cache folder, reached by its
// path (a cache on another disk is often linked), then "tavik" and "saves"
// in it, each opened from the one above without following a link, so that
// the folder opened is the folder checked; each must be the user's own and
// writable by nobody else (IsOwnFolder), for whoever may write a folder may
// put a folder of theirs in the place of the one below it. With `make`,
// what is missing is made (only the user may enter it) and flushed to disk
// with its name. False, with the system's error number in `err` and the
// reason, naming the folder refused, in `why`.
bool OpenCopyFolder(bool make, OpenFolder& opened, std::filesystem::path& shown, int& err, std::string& why)
{
    auto fail = [&](int failed, const std::string& text) {
        err = failed;
        why = text.empty() ? FileErrorText(failed) : text;
        return false;
    };
    const std::filesystem::path saves = KeptCopyFolder();
    if (!saves.is_absolute()) return fail(ENOENT, {});
    shown = saves.parent_path().parent_path();
    if (make) {
        std::filesystem::path at;
        for (const auto& part : shown) {
            const std::filesystem::path above = at.empty() ? std::filesystem::path("/") : at;
            at /= part;
            if (::mkdir(at.c_str(), 0700) == 0) {
                if (const int failed = SyncFolderAt(AT_FDCWD, above.c_str())) return fail(failed, {});
            } else if (errno != EEXIST) {
                return fail(errno, {});
            }
        }
    }
    OpenFolder folder(::open(shown.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder) return fail(errno, {});
    if (!IsOwnFolder(folder.Fd(), shown, err, why)) return false;
    for (const char* name : {"tavik", "saves"}) {
        shown /= name;
        if (make) {
            if (::mkdirat(folder.Fd(), name, 0700) == 0) {
                if (const int failed = SyncFolderAt(folder.Fd(), ".")) return fail(failed, {});
            } else if (errno != EEXIST) {
                return fail(errno, {});
            }
        }
        OpenFolder below(::openat(folder.Fd(), name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!below) {
            const int failed = errno;
            struct stat st;
            if ((failed == ENOTDIR || failed == ELOOP) && ::fstatat(folder.Fd(), name, &st, AT_SYMLINK_NOFOLLOW) == 0)
                return fail(failed, "«" + Utf8ToCp1251(shown.string()) + "» — " +
                                        (S_ISLNK(st.st_mode) ? "символическая ссылка, а не папка" : "не папка"));
            return fail(failed, {});
        }
        if (!IsOwnFolder(below.Fd(), shown, err, why)) return false;
        folder = std::move(below);
    }
    opened = std::move(folder);
    return true;
}

// The entries of the folder open in `at`, read from it whatever becomes of
// its path; null where it cannot be listed.
DIR* ListFolder(int at)
{
    const int listed = ::openat(at, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0) return nullptr;
    DIR* dir = ::fdopendir(listed);
    if (!dir) ::close(listed);
    return dir;
}

// Removes the name `name` of the save's file `held` (a temporary or a copy)
// from the folder open in `folder`. A name, not a file, is what the system
// removes, and another who may write the folder may put something else at
// it between a look and the removal: so the name is first moved aside, to
// one of the same form (other random characters), and what is found there
// is removed only when it is the file held; anything else goes back.
void RemoveChecked(int folder, const std::string& name, const struct stat& held)
{
    auto isHeld = [&](const std::string& at) {
        struct stat named;
        return ::fstatat(folder, at.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == held.st_dev &&
               named.st_ino == held.st_ino;
    };
    if (!isHeld(name)) return;
    // The random characters stand before the four of the end (".tmp",
    // ".bak") in every name of a save's file.
    const std::size_t random = name.size() - (sizeof kCopyEnd - 1) - kTemporaryRandom;
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::string aside = name;
        aside.replace(random, kTemporaryRandom, RandomPart());
        if (::renameat2(folder, name.c_str(), folder, aside.c_str(), RENAME_NOREPLACE) != 0) {
            if (errno == EEXIST) continue;
            // A file system that cannot rename so: removed by the name
            // just checked.
            if (errno == EINVAL || errno == ENOSYS) ::unlinkat(folder, name.c_str(), 0);
            return;
        }
        if (isHeld(aside))
            ::unlinkat(folder, aside.c_str(), 0);
        else
            ::renameat2(folder, aside.c_str(), folder, name.c_str(), RENAME_NOREPLACE);
        return;
    }
}

// Removes the files of saves in the open `folder` that no save uses any
// more and that `ours` recognises by name: regular files of this user (or of
// `owner`, to whom a save gives its temporary) that nobody holds locked in
// any way; with `only`, the file of its device and inode alone.
void RemoveLeftoversIn(int folder, const std::function<bool(const std::string&)>& ours, uid_t owner,
                       const struct stat* only = nullptr)
{
    DIR* dir = ListFolder(folder);
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!ours(name)) continue;
        // Open for writing, as a write lock needs; a file this cannot open
        // is left alone.
        const int fd = ::openat(folder, name.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) continue;
        struct stat held;
        // Locked: a save is using it now, or another program holds it. What
        // is removed is the file that was locked (RemoveChecked).
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
            (held.st_uid == ::geteuid() || held.st_uid == owner) &&
            (!only || (held.st_dev == only->st_dev && held.st_ino == only->st_ino)) && TakeEveryLock(fd))
            RemoveChecked(folder, name, held);
        ::close(fd);
    }
    ::closedir(dir);
}

void RemoveLeftovers(const std::filesystem::path& folder, const std::function<bool(const std::string&)>& ours,
                     uid_t owner, const struct stat* only = nullptr)
{
    const OpenFolder at(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (at) RemoveLeftoversIn(at.Fd(), ours, owner, only);
}

// The leftovers of saves of `target` killed part-way: temporaries beside it,
// and, with `copies`, copies of old contents beside it and in the user's
// cache.
void RemoveLeftoversOf(const std::filesystem::path& target, bool copies)
{
    const std::string name = target.filename().string();
    struct stat st;
    const uid_t owner = ::lstat(target.c_str(), &st) == 0 ? st.st_uid : ::geteuid();
    RemoveLeftovers(FolderOf(target),
                    [&](const std::string& entry) {
                        // Most names are not even hidden: those cost no more.
                        return entry[0] == '.' &&
                               (IsReplacingTemporaryOf(name, entry) || (copies && IsKeptCopyOf(name, entry)));
                    },
                    owner);
    if (!copies) return;
    // In the cache only where it is still the user's alone.
    OpenFolder cache;
    std::filesystem::path shown;
    int err = 0;
    std::string why;
    if (!OpenCopyFolder(false, cache, shown, err, why)) return;
    const std::string whole = WholePath(target);
    RemoveLeftoversIn(cache.Fd(),
                      [&](const std::string& entry) { return IsSaveFileName("", name, whole, kCopyEnd, entry); },
                      ::geteuid());
}

// Makes a new file named `head` + six random characters + `end` (from the
// open folder `folder`, or as a path), with the permissions `mode` as every
// new file gets them (less the umask, or as the folder's default access
// list says), and locks it. Its descriptor and name, or -1 with the reason in
// errno.
int MakeLockedFile(const std::string& head, const std::string& end, mode_t mode, std::string& name,
                   int folder = AT_FDCWD)
{
    // Another save removing leftovers may take the file between its making
    // and its lock: then it is made again, as when the name is taken.
    for (int attempt = 0; attempt < 64; ++attempt) {
        name = head + RandomPart() + end;
        const int fd =
            ::openat(folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, mode);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return -1;
        }
        struct stat own;
        if (::flock(fd, LOCK_EX) != 0 || ::fstat(fd, &own) != 0 || own.st_nlink == 0) {
            ::close(fd);
            continue;
        }
        return fd;
    }
    errno = EAGAIN;
    return -1;
}

bool WriteAll(int fd, const char* data, std::size_t size, off_t at)
{
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size, at);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
        at += n;
    }
    return true;
}

// Copies bytes [0, length) of `from` into `to` at the same places, in
// pieces: beyond `dense` what the file system reports as holes of `from` is
// passed over (`to` holds nothing there, or zeros), so that a large sparse
// file costs neither memory nor disk. False, with errno, on failure.
bool CopyContents(int from, int to, off_t length, off_t dense)
{
    std::vector<char> buffer(kInPlaceChunk);
    for (off_t at = 0; at < length;) {
        off_t end = length;
        if (at >= dense) {
            const off_t data = ::lseek(from, at, SEEK_DATA);
            if (data < 0 && errno == ENXIO) return true;
            if (data >= 0) {
                at = data;
                const off_t hole = ::lseek(from, at, SEEK_HOLE);
                if (hole > at) end = std::min(hole, length);
            }
        } else {
            end = std::min(dense, length);
        }
        while (at < end) {
            const ssize_t n = ::pread(from, buffer.data(),
                                      static_cast<std::size_t>(std::min<off_t>(end - at, buffer.size())), at);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                if (n == 0) errno = EIO;
                return false;
            }
            if (!WriteAll(to, buffer.data(), static_cast<std::size_t>(n), at)) return false;
            at += n;
        }
    }
    return true;
}

// Flushes a folder's names to disk (SyncFolderAt).
int SyncFolder(const std::filesystem::path& folder) { return SyncFolderAt(AT_FDCWD, folder.c_str()); }

// The record of the file a copy belongs to: "DEVICE:INODE".
const char kCopyOfAttribute[] = "user.tavik.copy-of";

std::string FileIdentity(const struct stat& st)
{
    return std::to_string(static_cast<unsigned long long>(st.st_dev)) + ":" +
           std::to_string(static_cast<unsigned long long>(st.st_ino));
}

std::atomic<FileMarksHook> marksHook{nullptr};

// The marks of the file of `st` (FileMarks): from the descriptor `fd` where
// there is one, else from `path` (from the folder `at`), which gives the
// birth time alone.
FileMarks MarksOf(const struct stat& st, int fd, int at = AT_FDCWD, const char* path = "")
{
    FileMarks marks;
    struct statx sx {};
    if (::statx(fd >= 0 ? fd : at, fd >= 0 ? "" : path, fd >= 0 ? AT_EMPTY_PATH : 0, STATX_BTIME, &sx) == 0 &&
        (sx.stx_mask & STATX_BTIME)) {
        marks.hasBirth = true;
        marks.born = static_cast<long long>(sx.stx_btime.tv_sec) * 1000000000 + sx.stx_btime.tv_nsec;
    }
    // The system writes an int, whatever size the request's number says.
    unsigned generation = 0;
    if (fd >= 0 && ::ioctl(fd, FS_IOC_GETVERSION, &generation) == 0 && generation != 0) {
        marks.hasGeneration = true;
        marks.generation = generation;
    }
    if (const FileMarksHook hook = marksHook.load()) hook(st, marks);
    return marks;
}

// The record of the file a copy is kept for, in its second form: "2:" + the
// device and inode + ":b:" + the birth time in nanoseconds, or, where the
// file system keeps no birth times, + ":g:" + the generation number, or,
// where it gives neither, + ":n:" + the file's name (which a new file of
// that name shares: such a record proves nothing).
std::string CopyRecord(const struct stat& st, const FileMarks& marks, const std::string& name)
{
    return "2:" + FileIdentity(st) +
           (marks.hasBirth        ? ":b:" + std::to_string(marks.born)
            : marks.hasGeneration ? ":g:" + std::to_string(marks.generation)
                                  : ":n:" + name);
}

// Keeps the contents of `fd` (`held` its state), the old contents of
// `target`, in a copy: beside the file where its folder takes it, else in the user's cache
// folder; flushed to disk with its name, and marked with the file's record
// (CopyRecord) where the file system keeps attributes. The copy's descriptor
// (locked), its path and the folder it is in, open (`in`); -1, with the
// reason the last place gave in `err` and in words in `why`, when neither
// place takes it.
int KeepCopy(const std::filesystem::path& target, int fd, const struct stat& held, std::string& name,
             OpenFolder& in, int& err, std::string& why)
{
    const std::string targetName = target.filename().string();
    const std::string identity = CopyRecord(held, MarksOf(held, fd), targetName);
    err = 0;
    for (int place = 0; place < 2; ++place) {
        std::filesystem::path folder = FolderOf(target);
        std::string head;
        if (place == 0) {
            in = OpenFolder(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
            if (!in) {
                err = errno;
                why = FileErrorText(err);
                continue;
            }
            head = SaveFileHead(".", targetName, targetName, kCopyEnd, NameLimit(folder));
        } else {
            if (!OpenCopyFolder(true, in, folder, err, why)) continue;
            head = SaveFileHead("", targetName, WholePath(target), kCopyEnd, NameLimit(folder));
        }
        std::string made;
        const int copy = MakeLockedFile(head, kCopyEnd, 0600, made, in.Fd());
        if (copy < 0) {
            err = errno;
            why = FileErrorText(err);
            continue;
        }
        name = (folder / made).string();
        ::fsetxattr(copy, kCopyOfAttribute, identity.data(), identity.size(), 0);
        int failed = CopyContents(fd, copy, held.st_size, 0) && ::ftruncate(copy, held.st_size) == 0 &&
                             ::fsync(copy) == 0
                         ? 0
                         : errno;
        if (failed == 0) failed = SyncFolderAt(in.Fd(), ".");
        if (failed == 0) return copy;
        // The reason told is the last place's: the cache, where the copy
        // went when the file's folder took none.
        err = failed;
        why = FileErrorText(err);
        ::unlinkat(in.Fd(), made.c_str(), 0);
        ::close(copy);
    }
    name.clear();
    return -1;
}

std::atomic<InPlaceStepHook> stepHook{nullptr};

void Step(InPlaceStep step)
{
    if (const InPlaceStepHook hook = stepHook.load()) hook(step);
}

// Writes the contents of `source` into `target` itself, keeping the file:
// its inode, owner, group, permissions, access list, attributes and other
// names. The old contents are first kept whole in a copy, flushed to disk;
// then the new ones are written over the old and the file cut to their
// length and flushed; then the copy goes. Until the new contents are on
// disk, a kill leaves the old file whole or its old contents whole in the
// copy; a failure puts the old contents back and removes the copy, or, when
// even that fails, keeps the copy and names it in `why`. Answers 0 or the
// system's error number.
int WriteInPlace(const std::filesystem::path& target, bool linked, int source, std::string& why)
{
    auto fail = [&](int err, const std::string& text) {
        why = text;
        return err;
    };
    struct stat st;
    if (::lstat(target.c_str(), &st) != 0) {
        const int err = errno;
        return fail(err, FileErrorText(err));
    }
    if (S_ISDIR(st.st_mode)) return fail(EISDIR, FileErrorText(EISDIR));
    if (!S_ISREG(st.st_mode)) return fail(EINVAL, NotAFileText(st.st_mode, linked ? &target : nullptr));
    // Another program's lease (a read lease too: this opening writes) is
    // waited for as its lock is.
    const int fd = OpenForSave(target.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int err = errno;
        if (err == EWOULDBLOCK) return fail(EBUSY, kBusyText);
        return fail(err, err == EACCES ? kNoReadText : FileErrorText(err));
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat held;
    if (::fstat(fd, &held) != 0) {
        const int err = errno;
        return fail(err, FileErrorText(err));
    }
    if (!S_ISREG(held.st_mode)) return fail(EINVAL, NotAFileText(held.st_mode, linked ? &target : nullptr));
    // Nobody else writes or reads it under a lock meanwhile, another save
    // included; one that holds it a moment is waited for.
    if (!WaitForLocks(fd, TakeEveryLock)) return fail(EBUSY, kBusyText);
    Step(InPlaceStep::Locked);
    // Its size now that nobody else writes it.
    if (::fstat(fd, &held) != 0) {
        const int err = errno;
        return fail(err, FileErrorText(err));
    }
    const off_t oldSize = held.st_size;
    std::string copy;
    OpenFolder copyFolder;
    int err = 0;
    std::string reason;
    const int copyFd = KeepCopy(target, fd, held, copy, copyFolder, err, reason);
    if (copyFd < 0)
        return fail(err, "не удалось сохранить копию прежнего содержимого файла: " + reason + ". Файл не изменен");
    auto dropCopy = [&] {
        ::unlinkat(copyFolder.Fd(), std::filesystem::path(copy).filename().c_str(), 0);
        ::close(copyFd);
    };
    Step(InPlaceStep::CopyKept);
    struct stat fresh;
    if (::fstat(source, &fresh) != 0) {
        err = errno;
        dropCopy();
        return fail(err, FileErrorText(err));
    }
    const off_t size = fresh.st_size;
    // The room for what the new contents add, taken before a byte of the
    // file changes: a full disk then leaves it as it was. Where the file
    // system cannot reserve room, the write itself finds out.
    if (size > oldSize && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) != 0 &&
        (errno == ENOSPC || errno == EDQUOT || errno == EFBIG)) {
        err = errno;
        dropCopy();
        return fail(err, FileErrorText(err) + ". Файл не изменен");
    }
    Step(InPlaceStep::SpaceReserved);
    // Written over the old contents, then cut to the new length: the room
    // the old contents held stays the file's throughout.
    bool written = true;
    {
        std::vector<char> buffer(kInPlaceChunk);
        for (off_t at = 0; written && at < size;) {
            const ssize_t n = ::pread(source, buffer.data(), buffer.size(), at);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                if (n == 0) errno = EIO;
                written = false;
                break;
            }
            written = WriteAll(fd, buffer.data(), static_cast<std::size_t>(n), at);
            at += n;
            if (written && at < size) Step(InPlaceStep::PartWritten);
        }
    }
    if (written) Step(InPlaceStep::Written);
    if (written) {
        written = ::ftruncate(fd, size) == 0;
        if (written) Step(InPlaceStep::Truncated);
    }
    if (written) {
        // A write by another than the file's owner clears its set-user-ID
        // and set-group-ID bits; the owner gets them back.
        struct stat now;
        if (held.st_uid == ::geteuid() && ::fstat(fd, &now) == 0 && (now.st_mode & 07777) != (held.st_mode & 07777))
            ::fchmod(fd, held.st_mode & 07777);
        written = ::fsync(fd) == 0;
        if (written) Step(InPlaceStep::Synced);
    }
    if (!written) {
        err = errno;
        // The old contents back, from the copy: all that the new ones may
        // have covered, and beyond it what a cut may have taken.
        if (::ftruncate(fd, oldSize) == 0 && CopyContents(copyFd, fd, oldSize, std::min(size, oldSize)) &&
            ::fsync(fd) == 0) {
            dropCopy();
            return fail(err, FileErrorText(err) + ". Прежнее содержимое файла восстановлено");
        }
        ::close(copyFd);
        return fail(err, FileErrorText(err) + ". Файл мог остаться записанным не полностью; его прежнее "
                                              "содержимое сохранено в «" + Utf8ToCp1251(copy) + "»");
    }
    dropCopy();
    Step(InPlaceStep::CopyRemoved);
    return 0;
}

// Every extended attribute name of a file (the list the system gives: those
// this user may see), by `list` (llistxattr or flistxattr); false when the
// list cannot be had. A file system without attributes has none.
template <typename List>
bool AttributeNames(List list, std::vector<std::string>& names)
{
    names.clear();
    std::string buffer;
    for (;;) {
        const ssize_t size = list(nullptr, 0);
        if (size < 0) return errno == ENOTSUP || errno == ENOENT;
        buffer.resize(static_cast<std::size_t>(size));
        const ssize_t got = list(buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == ERANGE) continue;
            return false;
        }
        buffer.resize(static_cast<std::size_t>(got));
        break;
    }
    for (std::size_t at = 0; at < buffer.size();) {
        const std::size_t end = buffer.find('\0', at);
        const std::size_t stop = end == std::string::npos ? buffer.size() : end;
        if (stop > at) names.push_back(buffer.substr(at, stop - at));
        at = stop + 1;
    }
    return true;
}

// An attribute's value by `get` (lgetxattr or fgetxattr); false when it has
// none or it cannot be read.
template <typename Get>
bool AttributeValue(Get get, const std::string& name, std::string& value)
{
    for (;;) {
        const ssize_t size = get(name.c_str(), nullptr, 0);
        if (size < 0) return false;
        value.resize(static_cast<std::size_t>(size));
        const ssize_t got = get(name.c_str(), value.data(), value.size());
        if (got < 0) {
            if (errno == ERANGE) continue;
            return false;
        }
        value.resize(static_cast<std::size_t>(got));
        return true;
    }
}

// Gives the temporary `to` the extended attributes of `from` exactly: the
// access control list (system.posix_acl_access, copied as it is stored) and
// every other attribute the old file has (user.*, and those of the system's
// security modules and trusted.* where they may be set), and none of its own
// that the old file lacks (an access list a default list of the folder gave
// it). False when one cannot be carried or removed: the file is then written
// in place rather than left more open than it was, or lacking what it had.
bool CarryAttributes(const std::filesystem::path& from, int to)
{
    std::vector<std::string> had;
    std::vector<std::string> has;
    if (!AttributeNames([&](char* list, std::size_t size) { return ::llistxattr(from.c_str(), list, size); }, had) ||
        !AttributeNames([&](char* list, std::size_t size) { return ::flistxattr(to, list, size); }, has))
        return false;
    // A default list belongs to folders only.
    const std::string folderDefault = "system.posix_acl_default";
    for (const std::string& name : has)
        if (name != folderDefault && std::find(had.begin(), had.end(), name) == had.end() &&
            ::fremovexattr(to, name.c_str()) != 0 && errno != ENODATA)
            return false;
    for (const std::string& name : had) {
        if (name == folderDefault) continue;
        std::string value;
        if (!AttributeValue([&](const char* n, void* v, std::size_t s) { return ::lgetxattr(from.c_str(), n, v, s); },
                            name, value))
            return false;
        std::string present;
        if (AttributeValue([&](const char* n, void* v, std::size_t s) { return ::fgetxattr(to, n, v, s); }, name,
                           present) &&
            present == value)
            continue;
        if (::fsetxattr(to, name.c_str(), value.data(), value.size(), 0) != 0) return false;
    }
    return true;
}

} // namespace

bool ResolveWriteTarget(const std::filesystem::path& path, std::filesystem::path& target, std::string* error)
{
    std::string why;
    if (ResolveTarget(path, target, why) == 0) return true;
    if (error) *error = why;
    return false;
}

bool IsReplacingTemporaryOf(const std::string& targetName, const std::string& name)
{
    if (targetName.empty() || name.size() < 2 || name[0] != '.') return false;
    const std::string end = kTemporaryEnd;
    if (name.size() < end.size() || name.compare(name.size() - end.size(), end.size(), end) != 0) return false;
    // Of earlier saves: the whole name and six random characters.
    const std::string head = "." + targetName + kTemporaryTag;
    if (name.size() == head.size() + kTemporaryRandom + end.size() && name.compare(0, head.size(), head) == 0 &&
        IsRandomPart(name, head.size()))
        return true;
    return IsSaveFileName(".", targetName, targetName, end, name);
}

bool IsKeptCopyOf(const std::string& targetName, const std::string& name)
{
    return IsSaveFileName(".", targetName, targetName, kCopyEnd, name);
}

std::filesystem::path KeptCopyFolder()
{
    std::filesystem::path cache;
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg && xdg[0] == '/') {
        cache = xdg;
    } else {
        const char* home = std::getenv("HOME");
        std::string found;
        if (home && home[0] == '/') {
            found = home;
        } else {
            struct passwd entry;
            struct passwd* user = nullptr;
            std::vector<char> buffer(16384);
            if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &user) == 0 && user &&
                user->pw_dir && user->pw_dir[0] == '/')
                found = user->pw_dir;
        }
        if (found.empty()) return {};
        cache = std::filesystem::path(found) / ".cache";
    }
    return cache / "tavik" / "saves";
}

namespace {

// Whether `name` has the form of a copy's name of any target: `lead` + a
// name + ".tavik-" + sixteen hex digits + "-" + six random characters +
// ".bak".
bool HasCopyForm(const std::string& lead, const std::string& name)
{
    const std::string end = kCopyEnd;
    if (name.size() <= FixedLength(lead, end) || name.compare(0, lead.size(), lead) != 0 ||
        name.compare(name.size() - end.size(), end.size(), end) != 0)
        return false;
    const std::size_t random = name.size() - end.size() - kTemporaryRandom;
    const std::size_t hash = random - 1 - kTemporaryHash;
    const std::size_t tag = hash - (sizeof kTemporaryTag - 1);
    if (!IsRandomPart(name, random) || name[random - 1] != '-' || name.compare(tag, hash - tag, kTemporaryTag) != 0)
        return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(hash),
                       name.begin() + static_cast<std::ptrdiff_t>(hash + kTemporaryHash),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// The file whose copies are looked for: its state, name and marks
// (FileMarks), and the record of earlier versions (FileIdentity).
struct CopiedFile {
    struct stat st {};
    std::string name;
    std::string earlier;
    FileMarks marks;
};

// A copy found, with what tells who may have made it.
struct FoundCopy {
    KeptCopy copy;
    long long made = 0;      // its birth time, or its modification time
    long long modified = 0;  // what orders the copies, the newest first
    bool recorded = false;   // its whole record is the file's
    gid_t group = 0;
};

long long Nanoseconds(const struct statx_timestamp& t)
{
    return static_cast<long long>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

enum class Belongs { No, Yes, Unproven };

// Whether a copy was kept for `file`, by its record `recorded` (when it
// `hasRecord`), whether its name is of the file's (`named`) and when it was
// made. A record of the second form is the file's when all of it is, its
// mark the one the file has. One whose mark the file system no longer gives,
// or that records only the name, is the file's or a deleted file's of that
// name: unproven. A record of an earlier version names no more than the
// device and inode, which a file made after this one's was deleted gets
// back: the copy is the file's only when its name is, and when it was made
// after the file was born; where the file system keeps no birth times, it
// is unproven. So is one without a record or that cannot be read.
Belongs CopyBelongs(const CopiedFile& file, bool hasRecord, const std::string& recorded, bool named,
                    long long made)
{
    if (hasRecord && recorded.compare(0, 2, "2:") == 0) {
        const std::string head = "2:" + file.earlier + ":";
        if (recorded.size() < head.size() + 2 || recorded.compare(0, head.size(), head) != 0 ||
            recorded[head.size() + 1] != ':')
            return Belongs::No;
        const std::string value = recorded.substr(head.size() + 2);
        switch (recorded[head.size()]) {
        case 'b':
            if (file.marks.hasBirth) return value == std::to_string(file.marks.born) ? Belongs::Yes : Belongs::No;
            break;
        case 'g':
            if (file.marks.hasGeneration)
                return value == std::to_string(file.marks.generation) ? Belongs::Yes : Belongs::No;
            break;
        case 'n':
            // Where the file system keeps birth times, a save records them.
            if (file.marks.hasBirth || value != file.name) return Belongs::No;
            break;
        default: return Belongs::No;
        }
        return named ? Belongs::Unproven : Belongs::No;
    }
    if ((hasRecord && recorded != file.earlier) || !named) return Belongs::No;
    if (!file.marks.hasBirth) return Belongs::Unproven;
    return made >= file.marks.born ? Belongs::Yes : Belongs::No;
}

using SharedDescriptor = std::shared_ptr<const int>;

SharedDescriptor Shared(int fd)
{
    return SharedDescriptor(new int(fd), [](const int* d) {
        ::close(*d);
        delete d;
    });
}

constexpr unsigned kCopyState = STATX_TYPE | STATX_NLINK | STATX_UID | STATX_GID | STATX_MTIME | STATX_BTIME;

// A copy found at `name` of the folder open in `at` (`folder` its path),
// with the state `sx` read of it.
FoundCopy Found(const std::filesystem::path& folder, const std::string& name, const struct statx& sx)
{
    FoundCopy f;
    f.copy.path = folder / name;
    f.modified = Nanoseconds(sx.stx_mtime);
    f.made = sx.stx_mask & STATX_BTIME ? Nanoseconds(sx.stx_btime) : f.modified;
    f.copy.kept = static_cast<long long>(sx.stx_mtime.tv_sec);
    f.copy.linked = sx.stx_nlink > 1;
    f.copy.owner = sx.stx_uid;
    f.group = sx.stx_gid;
    return f;
}

// The copies in `folder` of `file` (CopyBelongs), those not proven the
// file's marked so. Each readable one keeps the descriptor it was checked
// on. The folder is the one open in `at` (`folder` its path), and every
// copy is reached from it and keeps it.
void CollectCopies(const SharedDescriptor& at, const std::filesystem::path& folder, const std::string& lead,
                   const CopiedFile& file, const std::function<bool(const std::string&)>& named,
                   std::vector<FoundCopy>& found)
{
    DIR* dir = ListFolder(*at);
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!HasCopyForm(lead, name)) continue;
        struct statx sx {};
        bool hasRecord = false;
        std::string recorded;
        SharedDescriptor descriptor;
        const int fd = ::openat(*at, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd >= 0) {
            descriptor = Shared(fd);
            // One a save holds is the copy of a save still under way. The
            // look takes no lock that stays: the save that takes the copy
            // back removes it.
            if (::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK) continue;
            ::flock(fd, LOCK_UN);
            if (::statx(fd, "", AT_EMPTY_PATH, kCopyState, &sx) != 0 || !S_ISREG(sx.stx_mode)) continue;
            hasRecord = AttributeValue(
                [&](const char* n, void* v, std::size_t size) { return ::fgetxattr(fd, n, v, size); },
                kCopyOfAttribute, recorded);
        } else if (::statx(*at, name.c_str(), AT_SYMLINK_NOFOLLOW, kCopyState, &sx) != 0 || !S_ISREG(sx.stx_mode)) {
            continue;
        }
        FoundCopy f = Found(folder, name, sx);
        const Belongs belongs = CopyBelongs(file, hasRecord, recorded, named(name), f.made);
        if (belongs == Belongs::No) continue;
        f.copy.unproven = belongs == Belongs::Unproven;
        f.recorded = belongs == Belongs::Yes && hasRecord && recorded.compare(0, 2, "2:") == 0;
        f.copy.readable = descriptor != nullptr;
        f.copy.descriptor = std::move(descriptor);
        f.copy.folder = at;
        found.push_back(std::move(f));
    }
    ::closedir(dir);
}

// The copies of `file` named in the user's cache folder, which is refused
// for `why`: found by their names alone, and nothing of them opened; the
// folder is reached by its path only to be listed.
void NameRefusedCopies(const std::string& name, const std::string& whole, const std::string& why,
                       std::vector<FoundCopy>& found)
{
    const std::filesystem::path saves = KeptCopyFolder();
    const OpenFolder at(::open(saves.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!at) return;
    DIR* dir = ListFolder(at.Fd());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string entryName = entry->d_name;
        struct statx sx {};
        if (!IsSaveFileName("", name, whole, kCopyEnd, entryName) ||
            ::statx(at.Fd(), entryName.c_str(), AT_SYMLINK_NOFOLLOW, kCopyState, &sx) != 0 || !S_ISREG(sx.stx_mode))
            continue;
        FoundCopy f = Found(saves, entryName, sx);
        f.copy.refused = why;
        found.push_back(std::move(f));
    }
    ::closedir(dir);
}

// Whether `user` (whose file `group` is, which stands for the user's groups
// where the system does not know the user) may write the file of `st`, as
// its permission bits say.
bool MayWrite(uid_t user, gid_t group, const struct stat& st)
{
    if (user == 0) return true;
    if (user == st.st_uid) return (st.st_mode & S_IWUSR) != 0;
    bool member = group == st.st_gid;
    struct passwd entry;
    struct passwd* known = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &known) == 0 && known && known->pw_name) {
        std::vector<gid_t> groups(64);
        int count = static_cast<int>(groups.size());
        while (::getgrouplist(known->pw_name, known->pw_gid, groups.data(), &count) < 0 &&
               count > static_cast<int>(groups.size()))
            groups.resize(static_cast<std::size_t>(count));
        groups.resize(static_cast<std::size_t>(std::max(count, 0)));
        member = std::find(groups.begin(), groups.end(), st.st_gid) != groups.end();
    }
    return (st.st_mode & (member ? S_IWGRP : S_IWOTH)) != 0;
}

std::atomic<KeptCopyReadHook> copyReadHook{nullptr};

} // namespace

void SetFileMarksHook(FileMarksHook hook) { marksHook.store(hook); }

std::vector<KeptCopy> FindKeptCopies(const std::filesystem::path& file)
{
    std::filesystem::path target;
    std::string why;
    CopiedFile copied;
    if (ResolveTarget(file, target, why) != 0 || ::stat(target.c_str(), &copied.st) != 0) return {};
    copied.name = target.filename().string();
    // The generation number is read from the file opened; where it cannot
    // be (another program's lease), the copies are not proven by it.
    {
        const int fd = ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        struct stat opened;
        const bool same = fd >= 0 && ::fstat(fd, &opened) == 0 && opened.st_dev == copied.st.st_dev &&
                          opened.st_ino == copied.st.st_ino;
        copied.marks = MarksOf(copied.st, same ? fd : -1, AT_FDCWD, target.c_str());
        if (fd >= 0) ::close(fd);
    }
    copied.earlier = FileIdentity(copied.st);
    const std::string& name = copied.name;
    std::vector<FoundCopy> found;
    const std::filesystem::path beside = FolderOf(target);
    const int besideFd = ::open(beside.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (besideFd >= 0)
        CollectCopies(Shared(besideFd), beside, ".", copied,
                      [&](const std::string& entry) { return IsKeptCopyOf(name, entry); }, found);
    // In the cache only where it is the user's alone: a folder another may
    // write may hold anything at a copy's name. Where it has become open to
    // others, or otherwise not the user's alone, the copies named after the
    // file are named with the folder's fault.
    OpenFolder cache;
    std::filesystem::path shown;
    int err = 0;
    const std::string whole = WholePath(target);
    if (OpenCopyFolder(false, cache, shown, err, why)) {
        CollectCopies(Shared(cache.Release()), shown, "", copied,
                      [&](const std::string& entry) { return IsSaveFileName("", name, whole, kCopyEnd, entry); },
                      found);
    } else if (err != ENOENT) {
        NameRefusedCopies(name, whole, why, found);
    }
    // Another who may write the folder may put a file of theirs at a copy's
    // name, with a forged record and a later date: a copy is this user's or
    // the file's owner's own, and such one comes before any other whatever
    // its date. A copy of another who may write the file is that user's,
    // when its whole record is the file's or, unreadable, its name is.
    for (FoundCopy& f : found) {
        f.copy.own = f.copy.owner == ::geteuid() || f.copy.owner == copied.st.st_uid;
        f.copy.colleague = !f.copy.own && (f.recorded || !f.copy.readable) &&
                           MayWrite(f.copy.owner, f.group, copied.st);
    }
    std::stable_sort(found.begin(), found.end(), [](const FoundCopy& a, const FoundCopy& b) {
        if (a.copy.own != b.copy.own) return a.copy.own;
        return a.modified > b.modified;
    });
    std::vector<KeptCopy> copies;
    for (FoundCopy& f : found)
        copies.push_back(std::move(f.copy));
    return copies;
}

FileReadResult ReadKeptCopy(const KeptCopy& copy, std::string& bytes, std::size_t limit, std::string* why)
{
    bytes.clear();
    if (!copy.descriptor) {
        if (why) *why = FileErrorText(EACCES);
        return FileReadResult::Failed;
    }
    if (const KeptCopyReadHook hook = copyReadHook.load()) hook(copy);
    const int fd = *copy.descriptor;
    const FileReadResult read = ReadOpenedFile(fd, bytes, limit, why, LockWait::None, {}, MonotonicMilliseconds());
    // The readers' locks go with the read: the save that takes the copy
    // back removes it.
    ::flock(fd, LOCK_UN);
    struct flock whole {};
    whole.l_type = F_UNLCK;
    whole.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_SETLK, &whole) != 0 && errno == EINVAL) ::fcntl(fd, F_SETLK, &whole);
    return read;
}

void SetKeptCopyReadHook(KeptCopyReadHook hook) { copyReadHook.store(hook); }

void RemoveKeptCopy(const KeptCopy& copy)
{
    struct stat checked;
    if (!copy.descriptor || !copy.folder || ::fstat(*copy.descriptor, &checked) != 0) return;
    const std::string name = copy.path.filename().string();
    RemoveLeftoversIn(*copy.folder, [&](const std::string& entry) { return entry == name; }, ::geteuid(), &checked);
}

void SetInPlaceStepHook(InPlaceStepHook hook) { stepHook.store(hook); }

bool ReplacingFile::Begin(const std::filesystem::path& path, std::string* error)
{
    Abort();
    inPlace_ = false;
    auto fail = [&](int err, const std::string& why) {
        error_ = err;
        if (error) *error = why;
        return false;
    };
    std::filesystem::path target;
    std::string why;
    if (const int err = ResolveTarget(path, target, why)) return fail(err, why);
    // Only an ordinary file is replaced: a folder, a named pipe, a device or
    // a socket stays what it is (the rename would put a file in its place).
    // A file the user made read-only is not replaced either: the rename
    // needs only the folder's permission and would go through.
    struct stat st;
    const bool exists = ::lstat(target.c_str(), &st) == 0;
    if (exists) {
        if (S_ISDIR(st.st_mode)) return fail(EISDIR, FileErrorText(EISDIR));
        if (!S_ISREG(st.st_mode)) return fail(EINVAL, NotAFileText(st.st_mode, target == path ? nullptr : &target));
        if ((st.st_mode & 0222) == 0) return fail(EACCES, "файл только для чтения");
        if (::access(target.c_str(), W_OK) != 0) {
            const int err = errno;
            return fail(err, FileErrorText(err));
        }
    }
    target_ = target;
    linked_ = target != path;
    exists_ = exists;
    mode_ = exists ? st.st_mode & 07777 : 0;
    // Where a new file in the target's place would not be the same file, the
    // contents go into the file itself: with other names (hard links),
    // which would keep the old contents; in a folder the user may not write;
    // of an owner or a group the user cannot give a new file to.
    auto writeInPlace = [&] {
        // The copy of the old contents comes first: a file the user cannot
        // read is not written in place.
        // A lease of another program answers only once the permissions
        // have let the opening through: the commit waits for it.
        const int readable = ::open(target.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (readable < 0 && errno != EWOULDBLOCK) {
            const int err = errno;
            return fail(err, err == EACCES ? kNoReadText : FileErrorText(err));
        }
        if (readable >= 0) ::close(readable);
        // The new contents wait in memory until the commit.
        const int fd = ::memfd_create("tavik-save", MFD_CLOEXEC);
        if (fd < 0) {
            const int err = errno;
            return fail(err, FileErrorText(err));
        }
        error_ = 0;
        fd_ = fd;
        inPlace_ = true;
        return true;
    };
    if (exists && st.st_nlink > 1) return writeInPlace();
    const std::filesystem::path folder = FolderOf(target);
    const std::string head =
        (folder / SaveFileHead(".", target.filename().string(), target.filename().string(), kTemporaryEnd,
                               NameLimit(folder)))
            .string();
    std::string name;
    // A new file gets what every new file gets: the permissions less the
    // user's umask, or those the folder's default access list gives; the
    // system applies either as it makes the file, so nothing here reads the
    // umask (which only changing it tells, for every thread at once). A
    // replacement stays the user's alone until it has the old file's.
    const int fd = MakeLockedFile(head, kTemporaryEnd, exists ? 0600 : 0666, name);
    if (fd < 0) {
        const int err = errno;
        if (exists && (err == EACCES || err == EPERM)) return writeInPlace();
        return fail(err, FileErrorText(err));
    }
    // The owner and group first: a change of owner clears the set-id bits
    // that the permissions, given at the commit, bring back. A file the
    // user may write but not give back to its owner or group is written in
    // place: a new one would be the user's, and its owner could lose it.
    struct stat own;
    if (exists && ::fstat(fd, &own) == 0 && (own.st_uid != st.st_uid || own.st_gid != st.st_gid) &&
        ::fchown(fd, own.st_uid != st.st_uid ? st.st_uid : static_cast<uid_t>(-1),
                 own.st_gid != st.st_gid ? st.st_gid : static_cast<gid_t>(-1)) != 0) {
        const int err = errno;
        ::unlink(name.c_str());
        ::close(fd);
        if (err == EPERM || err == EINVAL) return writeInPlace();
        return fail(err, FileErrorText(err));
    }
    error_ = 0;
    fd_ = fd;
    temp_ = name;
    return true;
}

bool ReplacingFile::Commit(std::string* error)
{
    auto fail = [&](int err, const std::string& why) {
        Abort();
        error_ = err;
        if (error) *error = why;
        return false;
    };
    if (fd_ < 0) return fail(EBADF, FileErrorText(EBADF));
    // Copies of old contents a killed save left go only when the file they
    // were taken from is whole: a torn file's old contents may be whole in
    // them alone.
    const bool dropCopies = !check_ || (exists_ && check_(target_));
    auto writeInPlace = [&] {
        inPlace_ = true;
        std::string why;
        if (const int err = WriteInPlace(target_, linked_, fd_, why)) return fail(err, why);
        Abort();
        RemoveLeftoversOf(target_, dropCopies);
        return true;
    };
    if (inPlace_) return writeInPlace();
    // The old file's access list and attributes, then its permissions (with
    // the set-id bits the owner's change cleared): all after the contents,
    // whose writing would clear set-id bits and capabilities again. What
    // cannot be carried over is kept by writing the file itself instead.
    if (exists_) {
        if (!CarryAttributes(target_, fd_)) return writeInPlace();
        if (::fchmod(fd_, mode_) != 0) {
            const int err = errno;
            return fail(err, FileErrorText(err));
        }
    }
    if (::fsync(fd_) != 0) {
        const int err = errno;
        return fail(err, FileErrorText(err));
    }
    // What stands in the target's place may have changed since Begin: only
    // an ordinary file is replaced still.
    struct stat st;
    if (::lstat(target_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (S_ISDIR(st.st_mode)) return fail(EISDIR, FileErrorText(EISDIR));
        return fail(EINVAL, NotAFileText(st.st_mode, linked_ ? &target_ : nullptr));
    }
    // Another program that holds the file by a whole-file lock or a write
    // lock is writing it, and would go on writing into a file no longer
    // there: the file stays, busy, as when it is written in place. A
    // reader's shared lock does not stop the save. The readers' locks taken
    // here are held over the rename, so that no writer takes the old file
    // between the look and the rename.
    int held = -1;
    if (const int err = HoldAgainstWriters(target_, held))
        return fail(err, err == EBUSY ? kBusyText : FileErrorText(err));
    if (::rename(temp_.c_str(), target_.c_str()) != 0) {
        const int err = errno;
        if (held >= 0) ::close(held);
        return fail(err, FileErrorText(err));
    }
    if (held >= 0) ::close(held);
    temp_.clear();
    ::close(fd_);
    fd_ = -1;
    // Until the folder is flushed, the new name may not be on disk.
    if (const int err = SyncFolder(FolderOf(target_)))
        return fail(err, FileErrorText(err) + ". Новое содержимое записано, но могло не дойти до диска");
    RemoveLeftoversOf(target_, dropCopies);
    return true;
}

void ReplacingFile::Abort()
{
    // Removed while still locked, so that no other save takes it meanwhile.
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool WriteFileAtomically(const std::filesystem::path& path, const std::string& bytes, std::string* error,
                         std::function<bool(const std::filesystem::path&)> check)
{
    ReplacingFile file;
    if (!file.Begin(path, error)) return false;
    file.SetOldContentsCheck(std::move(check));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(file.Descriptor(), bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            if (error) *error = FileErrorText(err);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return file.Commit(error);
}

std::string UserName(uid_t uid)
{
    struct passwd entry;
    struct passwd* user = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &user) == 0 && user && user->pw_name)
        return Utf8ToCp1251(user->pw_name);
    return std::to_string(uid);
}

} // namespace win
