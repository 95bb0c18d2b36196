#include "platform/win/file_read.h"

#include "platform/win/codepage.h"

#include <algorithm>
#include <cerrno>
#include <climits>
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

constexpr char kTemporaryTag[] = ".tavik-";
constexpr char kTemporaryEnd[] = ".tmp";
constexpr std::size_t kTemporaryRandom = 6;

std::filesystem::path FolderOf(const std::filesystem::path& file)
{
    std::filesystem::path folder = file.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// Removes the temporaries of saves of `targetName` in `folder` that no save
// is writing any more: regular files of this user that nobody holds locked.
void RemoveLeftoverTemporaries(const std::filesystem::path& folder, const std::string& targetName)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        // Most names are not even hidden: those cost no copy.
        if (entry->d_name[0] != '.') continue;
        const std::string name = entry->d_name;
        if (!IsReplacingTemporaryOf(targetName, name)) continue;
        const std::filesystem::path file = folder / name;
        const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) continue;
        struct stat held;
        struct stat named;
        // Locked: a save is writing it now. The name must still be the file
        // that was locked when it is removed.
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(file.c_str(), &named) == 0 &&
            named.st_dev == held.st_dev && named.st_ino == held.st_ino)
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
    const std::string head = "." + targetName + kTemporaryTag;
    const std::string tail = kTemporaryEnd;
    if (targetName.empty() || name.size() != head.size() + kTemporaryRandom + tail.size()) return false;
    if (name.compare(0, head.size(), head) != 0 || name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
        return false;
    for (std::size_t i = head.size(); i < head.size() + kTemporaryRandom; ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    }
    return true;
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
    // A file the user made read-only is not replaced: the rename below
    // needs only the folder's permission and would go through. The old
    // file's permissions are kept; a new file gets the usual ones.
    struct stat st;
    mode_t mode = 0644;
    if (::stat(target.c_str(), &st) == 0) {
        if (S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0) return fail(EACCES, "файл только для чтения");
        if (S_ISREG(st.st_mode) && ::access(target.c_str(), W_OK) != 0) {
            const int err = errno;
            return fail(err, FileErrorText(err));
        }
        mode = st.st_mode & 07777;
    }
    const std::string pattern =
        (FolderOf(target) / ("." + target.filename().string() + kTemporaryTag + std::string(kTemporaryRandom, 'X') +
                             kTemporaryEnd))
            .string();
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
        if (::fchmod(fd, mode) != 0) {
            const int err = errno;
            ::unlink(name.data());
            ::close(fd);
            return fail(err, FileErrorText(err));
        }
        error_ = 0;
        fd_ = fd;
        temp_ = name.data();
        target_ = target;
        return true;
    }
    return fail(EAGAIN, FileErrorText(EAGAIN));
}

bool ReplacingFile::Commit(std::string* error)
{
    if (fd_ < 0) {
        error_ = EBADF;
        if (error) *error = FileErrorText(EBADF);
        return false;
    }
    if (::fsync(fd_) != 0 || ::rename(temp_.c_str(), target_.c_str()) != 0) {
        const int err = errno;
        Abort();
        error_ = err;
        if (error) *error = FileErrorText(err);
        return false;
    }
    temp_.clear();
    ::close(fd_);
    fd_ = -1;
    const std::filesystem::path folder = FolderOf(target_);
    const int dirfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirfd >= 0) {
        ::fsync(dirfd);
        ::close(dirfd);
    }
    RemoveLeftoverTemporaries(folder, target_.filename().string());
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
