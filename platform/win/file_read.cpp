#include "platform/win/file_read.h"

#include "platform/win/codepage.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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

} // namespace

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
    case EFBIG: return "файл слишком велик";
    default: return "системная ошибка " + std::to_string(err);
    }
}

FileReadResult ReadRegularFile(const std::filesystem::path& path, std::string& bytes, std::size_t limit,
                               std::string* why)
{
    bytes.clear();
    auto result = [&](FileReadResult r, const std::string& text) {
        if (why) *why = text;
        return r;
    };
    // Not blocking: a pipe opens at once (and is refused below) instead of
    // waiting for someone to write into it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int err = errno;
        // A folder on the way that is a file leaves no place for the file.
        const FileReadResult r = err == ENOENT || err == ENOTDIR ? FileReadResult::Missing
                                 : err == EISDIR                ? FileReadResult::NotAFile
                                                                : FileReadResult::Failed;
        return result(r, FileErrorText(err));
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st;
    if (::fstat(fd, &st) != 0) return result(FileReadResult::Failed, FileErrorText(errno));
    if (!S_ISREG(st.st_mode)) return result(FileReadResult::NotAFile, KindText(st.st_mode));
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
        const ssize_t n = ::read(fd, &data[done], data.size() - done);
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

// A temporary's name: "." + the beginning of the target's name (all of it
// when it fits) + ".tavik-" + a hash of the whole name in sixteen hex digits
// + "-" + six random characters + ".tmp". The hash ties it to its target
// whatever the name's length, so that a name of up to the folder's limit
// still leaves room for the temporary's. Saves of earlier versions named it
// "." + the whole name + ".tavik-" + six random characters + ".tmp"; their
// leftovers are recognised too.
constexpr char kTemporaryTag[] = ".tavik-";
constexpr char kTemporaryEnd[] = ".tmp";
constexpr std::size_t kTemporaryRandom = 6;
constexpr std::size_t kTemporaryHash = 16;
// All of a temporary's name but the target's part.
constexpr std::size_t kTemporaryFixed =
    1 + (sizeof kTemporaryTag - 1) + kTemporaryHash + 1 + kTemporaryRandom + (sizeof kTemporaryEnd - 1);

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

// The longest name a file of `folder` may have.
std::size_t NameLimit(const std::filesystem::path& folder)
{
    const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    return limit > 0 ? static_cast<std::size_t>(limit) : NAME_MAX;
}

// The temporary's name for `targetName` in a folder whose names are at most
// `limit` bytes long, with X in place of the random characters.
std::string TemporaryPattern(const std::string& targetName, std::size_t limit)
{
    std::size_t kept = std::min(targetName.size(), limit > kTemporaryFixed ? limit - kTemporaryFixed : 0);
    // Not cut in the middle of a character of several bytes.
    while (kept > 0 && kept < targetName.size() && (static_cast<unsigned char>(targetName[kept]) & 0xC0) == 0x80)
        --kept;
    return "." + targetName.substr(0, kept) + kTemporaryTag + NameHash(targetName) + "-" +
           std::string(kTemporaryRandom, 'X') + kTemporaryEnd;
}

std::filesystem::path FolderOf(const std::filesystem::path& file)
{
    std::filesystem::path folder = file.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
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

// Why a file of another owner or group is not replaced.
std::string ForeignOwnerText(bool otherUser)
{
    const std::string whose = otherUser ? "файл принадлежит другому пользователю, а отдать ему новый файл нет прав: "
                                          "после замены файл стал бы вашим"
                                        : "файл принадлежит группе, в которую вы не входите, а отдать ей новый файл "
                                          "нет прав: после замены у файла была бы ваша группа";
    return whose + ". Файл не изменен; сохраните его под другим именем";
}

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

// Removes the temporaries of saves of `targetName` in `folder` that no save
// is writing any more: regular files of this user (or of the target's owner,
// to whom a save gives them) that nobody holds locked in any way.
void RemoveLeftoverTemporaries(const std::filesystem::path& folder, const std::string& targetName, uid_t targetOwner)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        // Most names are not even hidden: those cost no copy.
        if (entry->d_name[0] != '.') continue;
        const std::string name = entry->d_name;
        if (!IsReplacingTemporaryOf(targetName, name)) continue;
        const std::filesystem::path file = folder / name;
        // Open for writing, as a write lock needs; a file this cannot open
        // is left alone.
        const int fd = ::open(file.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) continue;
        struct stat held;
        struct stat named;
        // Locked: a save is writing it now, or another program holds it. The
        // name must still be the file that was locked when it is removed.
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
            (held.st_uid == ::geteuid() || held.st_uid == targetOwner) && TakeEveryLock(fd) &&
            ::lstat(file.c_str(), &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino)
            ::unlink(file.c_str());
        ::close(fd);
    }
    ::closedir(dir);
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
    // The beginning of the name, the hash of the whole and six random characters.
    const std::string tail = kTemporaryTag + NameHash(targetName) + "-";
    if (name.size() < kTemporaryFixed) return false;
    const std::size_t random = name.size() - end.size() - kTemporaryRandom;
    const std::size_t tag = random - tail.size();
    return IsRandomPart(name, random) && name.compare(tag, tail.size(), tail) == 0 && tag - 1 <= targetName.size() &&
           targetName.compare(0, tag - 1, name, 1, tag - 1) == 0;
}

bool ReplacingFile::Begin(const std::filesystem::path& path, std::string* error)
{
    Abort();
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
    // needs only the folder's permission and would go through. The old
    // file's permissions, owner and group are kept; a new file gets the
    // usual ones and the user's.
    struct stat st;
    const bool exists = ::lstat(target.c_str(), &st) == 0;
    mode_t mode = 0644;
    if (exists) {
        if (S_ISDIR(st.st_mode)) return fail(EISDIR, FileErrorText(EISDIR));
        if (!S_ISREG(st.st_mode)) return fail(EINVAL, NotAFileText(st.st_mode, target == path ? nullptr : &target));
        if ((st.st_mode & 0222) == 0) return fail(EACCES, "файл только для чтения");
        if (::access(target.c_str(), W_OK) != 0) {
            const int err = errno;
            return fail(err, FileErrorText(err));
        }
        mode = st.st_mode & 07777;
    }
    const std::filesystem::path folder = FolderOf(target);
    const std::string pattern = (folder / TemporaryPattern(target.filename().string(), NameLimit(folder))).string();
    // Another save removing leftovers may take a temporary between its
    // making and its lock: then it is made again.
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        const int fd = ::mkostemps(name.data(), static_cast<int>(sizeof kTemporaryEnd - 1), O_CLOEXEC);
        if (fd < 0) {
            const int err = errno;
            return fail(err, FileErrorText(err));
        }
        struct stat own;
        if (::flock(fd, LOCK_EX) != 0 || ::fstat(fd, &own) != 0 || own.st_nlink == 0) {
            ::close(fd);
            continue;
        }
        auto drop = [&](int err, const std::string& text) {
            ::unlink(name.data());
            ::close(fd);
            return fail(err, text);
        };
        // The owner and group first: a change of owner clears the set-id bits
        // that the permissions then give back. Where the user may write the
        // file but not give it away, it is not replaced: the new one would
        // be the user's, and its owner could lose it.
        if (exists && (own.st_uid != st.st_uid || own.st_gid != st.st_gid) &&
            ::fchown(fd, own.st_uid != st.st_uid ? st.st_uid : static_cast<uid_t>(-1),
                     own.st_gid != st.st_gid ? st.st_gid : static_cast<gid_t>(-1)) != 0) {
            const int err = errno;
            if (err == EPERM || err == EINVAL) return drop(EPERM, ForeignOwnerText(own.st_uid != st.st_uid));
            return drop(err, FileErrorText(err));
        }
        if (::fchmod(fd, mode) != 0) {
            const int err = errno;
            return drop(err, FileErrorText(err));
        }
        error_ = 0;
        fd_ = fd;
        temp_ = name.data();
        target_ = target;
        linked_ = target != path;
        return true;
    }
    return fail(EAGAIN, FileErrorText(EAGAIN));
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
    if (::rename(temp_.c_str(), target_.c_str()) != 0) {
        const int err = errno;
        return fail(err, FileErrorText(err));
    }
    temp_.clear();
    ::close(fd_);
    fd_ = -1;
    const std::filesystem::path folder = FolderOf(target_);
    const int dirfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    if (dirfd >= 0) {
        ::fsync(dirfd);
        ::close(dirfd);
    }
    const uid_t owner = ::lstat(target_.c_str(), &st) == 0 ? st.st_uid : ::geteuid();
    RemoveLeftoverTemporaries(folder, target_.filename().string(), owner);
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

bool WriteFileAtomically(const std::filesystem::path& path, const std::string& bytes, std::string* error)
{
    ReplacingFile file;
    if (!file.Begin(path, error)) return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(file.Descriptor(), bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (error) *error = FileErrorText(errno);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return file.Commit(error);
}

} // namespace win
