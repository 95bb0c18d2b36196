#include "platform/win/file_read.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>
#include <fcntl.h>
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

bool WriteFileAtomically(const std::filesystem::path& path, const std::string& bytes, std::string* error)
{
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    // A file the user made read-only is not replaced: the rename below
    // needs only the folder's permission and would go through. The old
    // file's permissions are kept; a new file gets the usual ones.
    struct stat st;
    mode_t mode = 0644;
    if (stat(path.c_str(), &st) == 0) {
        if (S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0) return fail("файл только для чтения");
        if (S_ISREG(st.st_mode) && access(path.c_str(), W_OK) != 0) return fail(FileErrorText(errno));
        mode = st.st_mode & 07777;
    }
    std::filesystem::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    std::string pattern = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd < 0) return fail(FileErrorText(errno));
    std::string tmp(name.data());
    auto failAfter = [&](int err, bool open) {
        if (open) close(fd);
        unlink(tmp.c_str());
        return fail(FileErrorText(err));
    };
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return failAfter(errno, true);
        }
        done += static_cast<size_t>(n);
    }
    if (fchmod(fd, mode) != 0 || fsync(fd) != 0) return failAfter(errno, true);
    if (close(fd) != 0) return failAfter(errno, false);
    if (rename(tmp.c_str(), path.c_str()) != 0) return failAfter(errno, false);
    int dirfd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dirfd >= 0) {
        fsync(dirfd);
        close(dirfd);
    }
    return true;
}

} // namespace win
