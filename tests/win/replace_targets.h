// What stands where a whole file is written, as a technician's machine
// meets it: an ordinary file, a named pipe, a device, a socket, a folder
// (each named directly or through a link), a file of another owner or of a
// group the writer is not in, names up to the system's limit, and the
// temporaries a killed save left behind, held by another program with each
// kind of lock; and what a saved file keeps: the permissions a new file gets
// under the user's umask, an access control list, extended attributes, other
// names (hard links), a colleague's file in a shared folder, a file in a
// folder the user may not write. One table for every writer: the tests of
// the write itself and those of a codeplug save or a saved summary run it
// with their own way of saving.
#pragma once

#include "platform/win/file_read.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace replacetest {

namespace fs = std::filesystem;

inline void Put(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

inline std::string Get(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A file's contents as the tree shows them: short texts as they are, the
// rest by length and a hash.
inline std::string Shown(const std::string& bytes)
{
    if (bytes.size() <= 16 && bytes.find('\0') == std::string::npos)
        return bytes;
    std::uint64_t h = 14695981039346656037ull;
    for (const char c : bytes)
        h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return std::to_string(bytes.size()) + " bytes #" + std::to_string(h);
}

// An access control list as the system stores it (the value of the
// attribute system.posix_acl_access or _default), from its short text:
// "u::rw-,u:48611:rw-,g::r--,m::rw-,o::---".
inline std::string AclValue(const std::string& text)
{
    struct Entry {
        std::uint16_t tag;
        std::uint16_t perm;
        std::uint32_t id;
    };
    std::vector<Entry> entries;
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, ',');) {
        const std::size_t first = item.find(':');
        const std::size_t second = item.find(':', first + 1);
        const std::string kind = item.substr(0, first);
        const std::string who = item.substr(first + 1, second - first - 1);
        const std::string perm = item.substr(second + 1);
        const std::uint16_t tag = kind == "u"   ? (who.empty() ? 0x01 : 0x02)
                                  : kind == "g" ? (who.empty() ? 0x04 : 0x08)
                                  : kind == "m" ? 0x10
                                                : 0x20;
        const std::uint16_t bits = (perm.find('r') != std::string::npos ? 4 : 0) |
                                   (perm.find('w') != std::string::npos ? 2 : 0) |
                                   (perm.find('x') != std::string::npos ? 1 : 0);
        entries.push_back({tag, bits, who.empty() ? 0xFFFFFFFFu : static_cast<std::uint32_t>(std::stoul(who))});
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.tag != b.tag ? a.tag < b.tag : a.id < b.id; });
    std::string value;
    auto put = [&](std::uint32_t number, int bytes) {
        for (int i = 0; i < bytes; ++i)
            value += static_cast<char>((number >> (8 * i)) & 0xFF);
    };
    put(2, 4);
    for (const Entry& e : entries) {
        put(e.tag, 2);
        put(e.perm, 2);
        put(e.id, 4);
    }
    return value;
}

// The short text of a stored access control list.
inline std::string AclText(const std::string& value)
{
    auto get = [&](std::size_t at, int bytes) {
        std::uint32_t number = 0;
        for (int i = bytes; i-- > 0;)
            number = number << 8 | static_cast<unsigned char>(value[at + static_cast<std::size_t>(i)]);
        return number;
    };
    std::string text;
    for (std::size_t at = 4; at + 8 <= value.size(); at += 8) {
        const std::uint32_t tag = get(at, 2);
        const std::uint32_t perm = get(at + 2, 2);
        const std::uint32_t id = get(at + 4, 4);
        const char* kind = tag <= 0x02 ? "u" : tag <= 0x08 ? "g" : tag == 0x10 ? "m" : "o";
        if (!text.empty())
            text += ",";
        text += std::string(kind) + ":" + (tag == 0x02 || tag == 0x08 ? std::to_string(id) : "") + ":" +
                (perm & 4 ? "r" : "-") + (perm & 2 ? "w" : "-") + (perm & 1 ? "x" : "-");
    }
    return text;
}

// The extended attributes of `file` (not followed if a link), each as
// " name=value", the access lists as their short text.
inline std::string Attributes(const fs::path& file)
{
    std::string names(65536, '\0');
    const ssize_t size = ::llistxattr(file.c_str(), names.data(), names.size());
    if (size <= 0)
        return {};
    names.resize(static_cast<std::size_t>(size));
    std::vector<std::string> list;
    for (std::size_t at = 0; at < names.size(); at = names.find('\0', at) + 1)
        list.push_back(names.c_str() + at);
    std::sort(list.begin(), list.end());
    std::string text;
    for (const std::string& name : list) {
        std::string value(65536, '\0');
        const ssize_t n = ::lgetxattr(file.c_str(), name.c_str(), value.data(), value.size());
        value.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
        text += " " + name + "=" + (name.rfind("system.posix_acl", 0) == 0 ? AclText(value) : value);
    }
    return text;
}

inline std::string Octal(mode_t mode)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

// What the tree shows of a regular file before its contents: permissions,
// owner and group, the number of its names when it has others, and its
// extended attributes.
inline std::string FileHeader(mode_t mode, uid_t user, gid_t group, nlink_t links = 1,
                              const std::string& attributes = {})
{
    return Octal(mode) + " " + std::to_string(user) + ":" + std::to_string(group) +
           (links > 1 ? " links=" + std::to_string(links) : "") + attributes;
}

// Every name under `dir` with what it is: a link and where it leads, a
// folder, a regular file with its permissions, owner, group, other names,
// attributes and contents, or the kind of a special file (never opened).
inline std::map<std::string, std::string> Tree(const fs::path& dir)
{
    std::map<std::string, std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        const std::string name = e.path().lexically_relative(dir).string();
        struct stat st;
        if (::lstat(e.path().c_str(), &st) != 0) {
            names[name] = "?";
            continue;
        }
        const std::string owner = Octal(st.st_mode) + " " + std::to_string(st.st_uid) + ":" +
                                  std::to_string(st.st_gid);
        if (S_ISLNK(st.st_mode))
            names[name] = "-> " + fs::read_symlink(e.path()).string();
        else if (S_ISDIR(st.st_mode))
            names[name] = "folder" + Attributes(e.path());
        else if (S_ISREG(st.st_mode))
            names[name] = FileHeader(st.st_mode, st.st_uid, st.st_gid, st.st_nlink, Attributes(e.path())) + " = " +
                          Shown(Get(e.path()));
        else if (S_ISFIFO(st.st_mode))
            names[name] = owner + " pipe";
        else if (S_ISSOCK(st.st_mode))
            names[name] = owner + " socket";
        else
            names[name] = owner + (S_ISCHR(st.st_mode) ? " char " : " block ") + std::to_string(major(st.st_rdev)) +
                          ":" + std::to_string(minor(st.st_rdev));
    }
    return names;
}

// The regular files under `dir` (none when it is missing).
inline std::vector<std::string> FilesUnder(const fs::path& dir)
{
    std::vector<std::string> files;
    std::error_code failed;
    for (auto it = fs::recursive_directory_iterator(dir, failed); !failed && it != fs::recursive_directory_iterator();
         it.increment(failed))
        if (it->is_regular_file())
            files.push_back(it->path().lexically_relative(dir).string());
    return files;
}

// A child process that holds something until the object goes.
class Held {
public:
    // Runs `hold` in a child, which reports with true when it holds; false
    // when it could not.
    explicit Held(const std::function<bool()>& hold)
    {
        int ready[2];
        if (::pipe(ready) != 0 || ::pipe(release_) != 0)
            return;
        child_ = ::fork();
        if (child_ == 0) {
            ::close(ready[0]);
            ::close(release_[1]);
            const char answer = hold() ? '1' : '0';
            (void)!::write(ready[1], &answer, 1);
            char byte;
            (void)!::read(release_[0], &byte, 1);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release_[0]);
        char answer = '0';
        holds_ = child_ > 0 && ::read(ready[0], &answer, 1) == 1 && answer == '1';
        ::close(ready[0]);
    }
    ~Held()
    {
        ::close(release_[1]);
        if (child_ > 0)
            ::waitpid(child_, nullptr, 0);
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    bool Holds() const { return holds_; }

private:
    pid_t child_ = -1;
    int release_[2] = {-1, -1};
    bool holds_ = false;
};

// How another program that holds a file by a write lease (fcntl
// F_SETLEASE, as file servers take them) answers when it is asked to let go
// (the signal a lease's break sends it): it writes what it had not written
// yet and lets go, or it holds on.
enum class Lease { LetsGo, HoldsOn };

namespace leaseholder {
inline int fd = -1;
inline const std::string* last = nullptr;
inline void LetGo(int)
{
    if (last) {
        (void)!::pwrite(fd, last->data(), last->size(), 0);
        (void)!::ftruncate(fd, static_cast<off_t>(last->size()));
    }
    ::fcntl(fd, F_SETLEASE, F_UNLCK);
}
} // namespace leaseholder

// A child that holds `file` by a write lease until the object goes; one
// that lets go writes `last` into the file first (nothing when empty). The
// file must be this process's and open nowhere else (a lease's rule).
inline std::unique_ptr<Held> HoldLease(const fs::path& file, Lease how, const std::string& last = {})
{
    return std::make_unique<Held>([file, how, last] {
        static std::string written;
        written = last;
        leaseholder::last = written.empty() ? nullptr : &written;
        struct sigaction act {};
        act.sa_handler = how == Lease::LetsGo ? leaseholder::LetGo : SIG_IGN;
        act.sa_flags = SA_RESTART;
        ::sigaction(SIGIO, &act, nullptr);
        leaseholder::fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
        return leaseholder::fd >= 0 && ::fcntl(leaseholder::fd, F_SETLEASE, F_WRLCK) == 0;
    });
}

// The kinds of lock another program may hold a file with.
enum class Lock { None, Flock, RecordLock, Lockf, OpenFileLock };

inline bool TakeLock(const fs::path& file, Lock kind)
{
    const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock range {};
    range.l_whence = SEEK_SET;
    switch (kind) {
    case Lock::None:
        return true;
    case Lock::Flock:
        // Shared: even a reader's lock keeps the file.
        return ::flock(fd, LOCK_SH) == 0;
    case Lock::RecordLock:
        // A read lock on one byte of it.
        range.l_type = F_RDLCK;
        range.l_start = 1;
        range.l_len = 1;
        return ::fcntl(fd, F_SETLK, &range) == 0;
    case Lock::Lockf:
        return ::lockf(fd, F_TLOCK, 0) == 0;
    case Lock::OpenFileLock:
        range.l_type = F_RDLCK;
        return ::fcntl(fd, F_OFD_SETLK, &range) == 0;
    }
    return false;
}

// What a save of `target` killed after it wrote part of the file leaves: the
// temporary, named as the program names it; its path.
inline fs::path KilledSaveLeftover(const fs::path& target)
{
    const fs::path folder = target.parent_path();
    std::vector<fs::path> before;
    for (const auto& e : fs::directory_iterator(folder))
        before.push_back(e.path());
    int ready[2];
    if (::pipe(ready) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        win::ReplacingFile file;
        if (file.Begin(target) && ::write(file.Descriptor(), "half", 4) == 4)
            (void)!::write(ready[1], "1", 1);
        else
            ::_exit(1);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char byte = 0;
    const bool began = child > 0 && ::read(ready[0], &byte, 1) == 1;
    if (child > 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
    ::close(ready[0]);
    if (!began)
        return {};
    for (const auto& e : fs::directory_iterator(folder))
        if (std::find(before.begin(), before.end(), e.path()) == before.end())
            return e.path();
    return {};
}

// A user and a group that exist nowhere else on the machine, for files of
// another owner.
constexpr uid_t kOtherUser = 48611;
constexpr gid_t kOtherGroup = 48611;
constexpr uid_t kWriter = 48612;      // a user who may write a file but not give it away
constexpr gid_t kWriterGroup = 48612;
constexpr gid_t kTeam = 48613;        // a group the writer and the other user share
constexpr uid_t kThird = 48614;       // a user an access list names

struct TargetCase {
    std::string name;
    std::string saved;                               // the path saved to, under the test's folder
    std::function<void(const fs::path&)> make;       // makes what stands there
    std::string written;                             // the file that gets the new contents; empty: refused
    const char* refusal = nullptr;                   // a piece of the reason of a refusal
    Lock leftover = Lock::None;                      // a killed save's leftover, held so ...
    bool withLeftover = false;                       // ... made at all
    bool root = false;                               // making it needs root (a device node, an owner)
    uid_t writer = 0;                                // saved by this user (as root: the test's own)
    // What a saved file keeps.
    std::vector<gid_t> writerGroups{};               // the writer's other groups
    int umask = -1;                                  // saved under this umask (-1: the test's)
    bool needsAcl = false;                           // access lists are set on the file or its folder
    std::vector<std::string> sameFile{};             // other names of the written file (hard links)
    bool inPlace = false;                            // the written file stays the same file (inode)
    mode_t newMode = 0;                              // a new file's permissions ...
    std::string newAttributes{};                     // ... and attributes (Attributes)
    gid_t newGroup = static_cast<gid_t>(-1);         // ... and group (-1: the writer's)
};

// Names of `length` bytes ending in ".cpg".
inline std::string LongName(std::size_t length, const std::string& letter = "a")
{
    std::string name;
    while (name.size() + letter.size() + 4 <= length)
        name += letter;
    while (name.size() + 4 < length)
        name += "b";
    return name + ".cpg";
}

inline void MakeSocket(const fs::path& at)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(at.string().size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, at.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << at;
    ::close(fd);
}

inline void MakeNode(const fs::path& at, mode_t kind, unsigned maj, unsigned min)
{
    ASSERT_EQ(::mknod(at.c_str(), kind | 0666, makedev(maj, min)), 0) << at;
}

inline void MakeOwned(const fs::path& file, uid_t user, gid_t group, mode_t mode)
{
    Put(file, "old");
    ASSERT_EQ(::chown(file.c_str(), user, group), 0);
    ASSERT_EQ(::chmod(file.c_str(), mode), 0);
}

// The rows that need nothing but the test's own user.
inline std::vector<TargetCase> PlainTargetCases()
{
    const std::string cyrillic = "\xD0\xB6";   // a letter of two bytes in UTF-8
    std::vector<TargetCase> cases = {
        {"ordinary file", "plain.cpg", [](const fs::path& d) { Put(d / "plain.cpg", "old"); }, "plain.cpg"},
        {"ordinary file through a link", "link.cpg",
         [](const fs::path& d) {
             Put(d / "data/target.cpg", "old");
             fs::create_symlink("data/target.cpg", d / "link.cpg");
         },
         "data/target.cpg"},
        {"named pipe", "pipe.cpg", [](const fs::path& d) { ASSERT_EQ(::mkfifo((d / "pipe.cpg").c_str(), 0644), 0); },
         "", "это именованный канал, а не обычный файл"},
        {"named pipe through a link", "link.cpg",
         [](const fs::path& d) {
             ASSERT_EQ(::mkfifo((d / "data/pipe.cpg").c_str(), 0644), 0);
             fs::create_symlink("data/pipe.cpg", d / "link.cpg");
         },
         "", "pipe.cpg» — именованный канал, а не обычный файл"},
        {"socket", "socket.cpg", [](const fs::path& d) { MakeSocket(d / "socket.cpg"); }, "",
         "это сокет, а не обычный файл"},
        {"socket through a chain of links", "link.cpg",
         [](const fs::path& d) {
             MakeSocket(d / "data/socket.cpg");
             fs::create_symlink("../data/socket.cpg", d / "links/second.cpg");
             fs::create_symlink("links/second.cpg", d / "link.cpg");
         },
         "", "socket.cpg» — сокет, а не обычный файл"},
        {"folder", "folder.cpg", [](const fs::path& d) { fs::create_directory(d / "folder.cpg"); }, "",
         "это папка"},
        {"folder through a link", "link.cpg",
         [](const fs::path& d) {
             fs::create_directory(d / "data/folder.cpg");
             fs::create_symlink("data/folder.cpg", d / "link.cpg");
         },
         "", "это папка"},
    };
    // The system's own device, refused before the folder's permissions are
    // asked. Only where the test is not root: a fault here would replace the
    // machine's device (root's rows make devices of their own).
    if (::geteuid() != 0)
        cases.push_back({"the system's null device through a link", "link.cpg",
                         [](const fs::path& d) { fs::create_symlink("/dev/null", d / "link.cpg"); }, "",
                         "ссылка на «/dev/null» — устройство, а не обычный файл"});
    // Names up to the system's limit, each with a leftover of a killed save
    // that the save clears.
    for (const std::string& name : {LongName(200), LongName(240), LongName(255), LongName(255, cyrillic)}) {
        TargetCase c{"", name, [name](const fs::path& d) { Put(d / name, "old"); }, name};
        c.withLeftover = true;
        cases.push_back(c);
    }
    cases[cases.size() - 4].name = "a name of 200 bytes";
    cases[cases.size() - 3].name = "a name of 240 bytes";
    cases[cases.size() - 2].name = "a name of 255 bytes";
    cases[cases.size() - 1].name = "a name of 255 bytes of two-byte letters";
    // A leftover nobody holds is cleared; one another program holds, with
    // any kind of lock, is kept.
    const struct {
        const char* name;
        Lock lock;
    } holders[] = {
        {"a leftover nobody holds", Lock::None},
        {"a leftover held with flock", Lock::Flock},
        {"a leftover held with a record lock (fcntl)", Lock::RecordLock},
        {"a leftover held with lockf", Lock::Lockf},
        {"a leftover held with an open-file lock", Lock::OpenFileLock},
    };
    for (const auto& h : holders) {
        TargetCase c{h.name, "plain.cpg", [](const fs::path& d) { Put(d / "plain.cpg", "old"); }, "plain.cpg"};
        c.withLeftover = true;
        c.leftover = h.lock;
        cases.push_back(c);
    }
    return cases;
}

// The rows that need root to be made: device nodes of their own, files of
// another owner, and a user who may write a file but cannot give it away.
inline std::vector<TargetCase> RootTargetCases()
{
    std::vector<TargetCase> cases = {
        {"character device", "null.cpg", [](const fs::path& d) { MakeNode(d / "null.cpg", S_IFCHR, 1, 3); }, "",
         "это устройство, а не обычный файл"},
        {"character device through a link", "link.cpg",
         [](const fs::path& d) {
             MakeNode(d / "data/null.cpg", S_IFCHR, 1, 3);
             fs::create_symlink("data/null.cpg", d / "link.cpg");
         },
         "", "null.cpg» — устройство, а не обычный файл"},
        {"block device", "loop.cpg", [](const fs::path& d) { MakeNode(d / "loop.cpg", S_IFBLK, 7, 240); }, "",
         "это устройство, а не обычный файл"},
        {"block device through a link", "link.cpg",
         [](const fs::path& d) {
             MakeNode(d / "data/loop.cpg", S_IFBLK, 7, 240);
             fs::create_symlink("data/loop.cpg", d / "link.cpg");
         },
         "", "loop.cpg» — устройство, а не обычный файл"},
        // Saved by root: the file stays its owner's, with its group and
        // permissions (set-group-ID included).
        {"a file of another owner", "theirs.cpg",
         [](const fs::path& d) { MakeOwned(d / "theirs.cpg", kOtherUser, kOtherGroup, 02640); }, "theirs.cpg"},
        {"a file of another owner through a link", "link.cpg",
         [](const fs::path& d) {
             MakeOwned(d / "data/theirs.cpg", kOtherUser, kOtherGroup, 0604);
             fs::create_symlink("data/theirs.cpg", d / "link.cpg");
         },
         "data/theirs.cpg"},
        // A user who may write the file but not give a new one back to its
        // owner or group writes into the file itself: it stays its owner's.
        {"a file of another owner that the user may write", "theirs.cpg",
         [](const fs::path& d) { MakeOwned(d / "theirs.cpg", kOtherUser, kOtherGroup, 0666); }, "theirs.cpg"},
        {"the user's file of a group the user is not in", "mine.cpg",
         [](const fs::path& d) { MakeOwned(d / "mine.cpg", kWriter, kOtherGroup, 0664); }, "mine.cpg"},
        // The user's own file: kept the user's.
        {"the user's own file", "mine.cpg",
         [](const fs::path& d) { MakeOwned(d / "mine.cpg", kWriter, kWriterGroup, 0640); }, "mine.cpg"},
    };
    for (TargetCase& c : cases)
        c.root = true;
    // The last three are saved by the user; the first two of them are
    // written in place.
    for (std::size_t i = cases.size() - 3; i < cases.size(); ++i)
        cases[i].writer = kWriter;
    cases[cases.size() - 3].inPlace = true;
    cases[cases.size() - 2].inPlace = true;
    return cases;
}

// The user who saves a row's file: as root the row's writer, else the
// test's own user.
inline uid_t WriterOf(const TargetCase& c) { return c.writer && ::geteuid() == 0 ? c.writer : ::geteuid(); }

inline void SetAttribute(const fs::path& file, const std::string& name, const std::string& value)
{
    ASSERT_EQ(::lsetxattr(file.c_str(), name.c_str(), value.data(), value.size(), 0), 0) << file << " " << name;
}

// A folder shared by a group: another user's, the group's, and whatever is
// made in it the group's (set-group-ID).
inline void MakeSharedFolder(const fs::path& folder)
{
    fs::create_directories(folder);
    ASSERT_EQ(::chown(folder.c_str(), kOtherUser, kTeam), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 02775), 0);
}

// An access list naming another user: read and write for them, read for the
// owning group (the mask lets the group class read and write).
inline std::string ColleagueAcl() { return "u::rw-,u:" + std::to_string(kThird) + ":rw-,g::r--,m::rw-,o::---"; }

// The rows of what a saved file keeps, for every writer. Rows that make files
// of other owners or a shared folder need root; the others, saved by
// `writer`, run as the test's own user where it is not root.
inline std::vector<TargetCase> KeptFileCases()
{
    std::vector<TargetCase> cases;
    auto add = [&](TargetCase c) { cases.push_back(std::move(c)); };
    // A new file: 0666 less the umask.
    for (const int mask : {077, 002, 022}) {
        TargetCase c{"", "new.cpg", [](const fs::path&) {}, "new.cpg"};
        c.umask = mask;
        c.newMode = static_cast<mode_t>(0666 & ~mask);
        c.name = mask == 077 ? "a new file under umask 077" : mask == 002 ? "a new file under umask 002"
                                                                          : "a new file under umask 022";
        add(c);
    }
    {
        // A folder's default access list decides instead of the umask.
        TargetCase c{"a new file in a folder with a default access list", "data/new.cpg",
                     [](const fs::path& d) {
                         SetAttribute(d / "data", "system.posix_acl_default",
                                      AclValue("u::rwx,u:" + std::to_string(kThird) + ":rw-,g::r-x,m::rwx,o::---"));
                     },
                     "data/new.cpg"};
        c.umask = 077;
        c.needsAcl = true;
        c.newMode = 0660;
        c.newAttributes = " system.posix_acl_access=u::rw-,u:" + std::to_string(kThird) + ":rw-,g::r-x,m::rw-,o::---";
        add(c);
    }
    {
        // The access list stays as it was: the owning group does not get
        // the mask's write, and the colleague it names keeps access.
        TargetCase c{"a file with an access list naming a colleague", "acl.cpg",
                     [](const fs::path& d) {
                         Put(d / "acl.cpg", "old");
                         SetAttribute(d / "acl.cpg", "system.posix_acl_access", AclValue(ColleagueAcl()));
                     },
                     "acl.cpg"};
        c.needsAcl = true;
        c.writer = kWriter;
        add(c);
    }
    {
        // The folder's default list that a new file in its place would get
        // is not given to a file that had none.
        TargetCase c{"a file without an access list in a folder with a default one", "data/plain.cpg",
                     [](const fs::path& d) {
                         Put(d / "data/plain.cpg", "old");
                         ASSERT_EQ(::chmod((d / "data/plain.cpg").c_str(), 0640), 0);
                         SetAttribute(d / "data", "system.posix_acl_default",
                                      AclValue("u::rwx,u:" + std::to_string(kThird) + ":rwx,g::rwx,m::rwx,o::rwx"));
                     },
                     "data/plain.cpg"};
        c.needsAcl = true;
        c.writer = kWriter;
        add(c);
    }
    {
        TargetCase c{"a file with extended attributes", "noted.cpg",
                     [](const fs::path& d) {
                         Put(d / "noted.cpg", "old");
                         SetAttribute(d / "noted.cpg", "user.tavik.note", "радиостанции цеха 3");
                         SetAttribute(d / "noted.cpg", "user.checksum", std::string("\x00\x7F\xFF", 3));
                     },
                     "noted.cpg"};
        c.writer = kWriter;
        add(c);
    }
    {
        TargetCase c{"a file with a second name (hard link)", "data/plain.cpg",
                     [](const fs::path& d) {
                         Put(d / "data/plain.cpg", "old");
                         fs::create_hard_link(d / "data/plain.cpg", d / "links/second.cpg");
                     },
                     "data/plain.cpg"};
        c.sameFile = {"links/second.cpg"};
        c.inPlace = true;
        c.writer = kWriter;
        add(c);
    }
    {
        TargetCase c{"a file with an access list, attributes and a second name, through a link", "link.cpg",
                     [](const fs::path& d) {
                         Put(d / "data/all.cpg", "old");
                         ASSERT_EQ(::chmod((d / "data/all.cpg").c_str(), 0600), 0);
                         SetAttribute(d / "data/all.cpg", "system.posix_acl_access", AclValue(ColleagueAcl()));
                         SetAttribute(d / "data/all.cpg", "user.tavik.note", "note");
                         fs::create_hard_link(d / "data/all.cpg", d / "links/second.cpg");
                         fs::create_symlink("data/all.cpg", d / "link.cpg");
                     },
                     "data/all.cpg"};
        c.sameFile = {"links/second.cpg"};
        c.inPlace = true;
        c.needsAcl = true;
        c.writer = kWriter;
        c.umask = 077;
        add(c);
    }
    {
        // Written in place; the copy of the old contents goes to the
        // user's cache and is removed there.
        TargetCase c{"a writable file in a folder the user cannot write", "locked/mine.cpg",
                     [](const fs::path& d) {
                         fs::create_directories(d / "locked");
                         Put(d / "locked/mine.cpg", "old");
                         ASSERT_EQ(::chmod((d / "locked").c_str(), 0555), 0);
                     },
                     "locked/mine.cpg"};
        c.inPlace = true;
        c.writer = kWriter;
        add(c);
    }
    {
        TargetCase c{"a read-only file with a second name", "data/ro.cpg",
                     [](const fs::path& d) {
                         Put(d / "data/ro.cpg", "old");
                         ASSERT_EQ(::chmod((d / "data/ro.cpg").c_str(), 0444), 0);
                         fs::create_hard_link(d / "data/ro.cpg", d / "links/second.cpg");
                     },
                     "", "файл только для чтения"};
        c.writer = kWriter;
        add(c);
    }
    {
        TargetCase c{"a read-only file in a folder the user cannot write", "locked/ro.cpg",
                     [](const fs::path& d) {
                         fs::create_directories(d / "locked");
                         Put(d / "locked/ro.cpg", "old");
                         ASSERT_EQ(::chmod((d / "locked/ro.cpg").c_str(), 0444), 0);
                         ASSERT_EQ(::chmod((d / "locked").c_str(), 0555), 0);
                     },
                     "", "файл только для чтения"};
        c.writer = kWriter;
        add(c);
    }
    // Another user's files, a shared folder: root's rows.
    std::vector<TargetCase> rootRows;
    {
        // A colleague's group-writable file in the group's folder: written
        // in place, it stays the colleague's, with its group and permissions.
        TargetCase c{"a colleague's file in a shared folder", "team/theirs.cpg",
                     [](const fs::path& d) {
                         MakeSharedFolder(d / "team");
                         MakeOwned(d / "team/theirs.cpg", kOtherUser, kTeam, 0664);
                     },
                     "team/theirs.cpg"};
        c.inPlace = true;
        c.writer = kWriter;
        c.writerGroups = {kTeam};
        rootRows.push_back(c);
    }
    {
        TargetCase c{"a colleague's file in a shared folder with an access list, an attribute and a second name",
                     "team/theirs.cpg",
                     [](const fs::path& d) {
                         MakeSharedFolder(d / "team");
                         MakeOwned(d / "team/theirs.cpg", kOtherUser, kTeam, 0660);
                         SetAttribute(d / "team/theirs.cpg", "system.posix_acl_access",
                                      AclValue("u::rw-,u:" + std::to_string(kThird) + ":r--,g::rw-,m::rw-,o::---"));
                         SetAttribute(d / "team/theirs.cpg", "user.tavik.note", "note");
                         fs::create_hard_link(d / "team/theirs.cpg", d / "team/second.cpg");
                     },
                     "team/theirs.cpg"};
        c.sameFile = {"team/second.cpg"};
        c.inPlace = true;
        c.needsAcl = true;
        c.umask = 077;
        c.writer = kWriter;
        c.writerGroups = {kTeam};
        rootRows.push_back(c);
    }
    for (const int mask : {002, 077}) {
        // Saved as a new file by a member of the group: the group's file,
        // which a colleague can save in turn under umask 002.
        TargetCase c{mask == 002 ? "a new file in a shared folder under umask 002"
                                 : "a new file in a shared folder under umask 077",
                     "team/new.cpg", [](const fs::path& d) { MakeSharedFolder(d / "team"); }, "team/new.cpg"};
        c.umask = mask;
        c.newMode = static_cast<mode_t>(0666 & ~mask);
        c.newGroup = kTeam;
        c.writer = kWriter;
        c.writerGroups = {kTeam};
        rootRows.push_back(c);
    }
    {
        // No copy of the old contents could be kept: refused, unchanged.
        TargetCase c{"a file of another owner the user may write but not read", "theirs.cpg",
                     [](const fs::path& d) { MakeOwned(d / "theirs.cpg", kOtherUser, kOtherGroup, 0662); }, "",
                     "нет доступа на чтение файла"};
        c.writer = kWriter;
        rootRows.push_back(c);
    }
    {
        // Only root may set trusted.* attributes: as root they are kept.
        TargetCase c{"a file with a trusted attribute, saved by root", "trusted.cpg",
                     [](const fs::path& d) {
                         Put(d / "trusted.cpg", "old");
                         SetAttribute(d / "trusted.cpg", "trusted.tavik", "t");
                     },
                     "trusted.cpg"};
        rootRows.push_back(c);
    }
    for (TargetCase& c : rootRows) {
        c.root = true;
        cases.push_back(c);
    }
    // As root, the rows of the writer are also saved by root itself.
    for (std::size_t i = 0, n = cases.size(); i < n; ++i)
        if (cases[i].writer && !cases[i].root) {
            TargetCase c = cases[i];
            c.writer = 0;
            c.root = true;
            c.name += ", saved by root";
            // No folder keeps root out: its file is replaced as any other.
            if (c.saved.rfind("locked/", 0) == 0)
                c.inPlace = false;
            cases.push_back(c);
        }
    return cases;
}

// How a writer saves: true, or false with the reason the user is given.
using SaveFn = std::function<bool(const fs::path& saved, std::string& error)>;

// `save` as `user` of `group` and `groups`, in a child process that takes the
// user's identity; the answer comes back through a pipe.
inline bool SaveAs(uid_t user, gid_t group, const std::vector<gid_t>& groups, const SaveFn& save,
                   const fs::path& saved, std::string& error)
{
    int answer[2];
    if (::pipe(answer) != 0)
        return false;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(answer[0]);
        std::string why;
        bool ok = false;
        if (::setgroups(groups.size(), groups.data()) == 0 && ::setresgid(group, group, group) == 0 &&
            ::setresuid(user, user, user) == 0)
            ok = save(saved, why);
        else
            why = "could not become the user";
        const std::string out = (ok ? "1" : "0") + why;
        (void)!::write(answer[1], out.data(), out.size());
        ::_exit(0);
    }
    ::close(answer[1]);
    std::string out;
    char buffer[512];
    for (ssize_t n; (n = ::read(answer[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<std::size_t>(n));
    ::close(answer[0]);
    ::waitpid(child, nullptr, 0);
    if (out.empty())
        return false;
    error = out.substr(1);
    return out[0] == '1';
}

// Whether access lists can be set on files under `dir`.
inline bool AclsWork(const fs::path& dir)
{
    const fs::path probe = dir / ".acl-probe";
    Put(probe, "");
    const std::string value = AclValue("u::rw-,u:" + std::to_string(kThird) + ":r--,g::r--,m::r--,o::---");
    const bool works = ::lsetxattr(probe.c_str(), "system.posix_acl_access", value.data(), value.size(), 0) == 0;
    fs::remove(probe);
    return works;
}

// Gives the owner write permission on every folder under `dir`, so that it
// can be cleared.
inline void OpenFolders(const fs::path& dir)
{
    std::error_code failed;
    if (!fs::is_directory(dir, failed))
        return;
    ::chmod(dir.c_str(), 0777);
    for (auto it = fs::recursive_directory_iterator(dir, failed); !failed && it != fs::recursive_directory_iterator();
         it.increment(failed))
        if (it->is_directory() && !it->is_symlink())
            ::chmod(it->path().c_str(), 0777);
}

// Sets an environment variable while the object lives.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Runs every row in a fresh `dir`: the written file (and its other names)
// gets `newContents` and keeps its permissions, owner, group, access list
// and attributes (and, written in place, its inode); a new file gets the
// permissions the umask gives; a refusal gives the reason and changes
// nothing on disk; a leftover nobody holds is cleared and a held one kept;
// no copy of old contents is left beside the file or in the user's cache
// (`dir` + "-cache", the cache folder while the rows run). A row that needs
// root, or access lists the file system does not have, is skipped saying so.
inline void RunTargetCases(const fs::path& dir, const std::vector<TargetCase>& cases, const SaveFn& save,
                           const std::string& newContents)
{
    const bool root = ::geteuid() == 0;
    const fs::path cache = dir.string() + "-cache";
    const ScopedEnv cacheHome("XDG_CACHE_HOME", cache.string());
    for (const TargetCase& c : cases) {
        const std::string& name = c.name;
        SCOPED_TRACE(name);
        if (c.root && !root) {
            std::cout << "[ SKIPPED  ] \"" << name << "\": making it or saving it as its user needs root\n";
            continue;
        }
        OpenFolders(dir);
        fs::remove_all(dir);
        fs::remove_all(cache);
        fs::create_directories(dir / "data");
        fs::create_directories(dir / "links");
        fs::create_directories(cache);
        // The user's alone whatever the umask: else it takes no copy.
        fs::permissions(cache, fs::perms::owner_all);
        if (c.needsAcl && !AclsWork(dir)) {
            std::cout << "[ SKIPPED  ] \"" << name << "\": the file system of " << dir << " has no access lists\n";
            continue;
        }
        const bool asWriter = c.writer && root;
        if (c.writer)
            fs::permissions(dir, fs::perms::all);
        c.make(dir);
        if (::testing::Test::HasFatalFailure())
            return;
        // What root made for the writer is the writer's.
        if (asWriter) {
            for (const auto& e : fs::recursive_directory_iterator(dir)) {
                struct stat st;
                if (::lstat(e.path().c_str(), &st) == 0 && st.st_uid == 0) {
                    ASSERT_EQ(::lchown(e.path().c_str(), c.writer, kWriterGroup), 0) << e.path();
                }
            }
            ASSERT_EQ(::chown(cache.c_str(), c.writer, kWriterGroup), 0);
        }
        fs::path leftover;
        std::unique_ptr<Held> held;
        if (c.withLeftover) {
            fs::path target;
            ASSERT_TRUE(win::ResolveWriteTarget(dir / c.saved, target));
            leftover = KilledSaveLeftover(target);
            ASSERT_FALSE(leftover.empty());
            EXPECT_LE(leftover.filename().string().size(), 255u) << leftover;
            EXPECT_TRUE(win::IsReplacingTemporaryOf(target.filename().string(), leftover.filename().string()))
                << leftover;
            if (c.leftover != Lock::None) {
                const Lock kind = c.leftover;
                held = std::make_unique<Held>([leftover, kind] { return TakeLock(leftover, kind); });
                ASSERT_TRUE(held->Holds());
            }
        }
        std::map<std::string, std::string> expected = Tree(dir);
        struct stat before {};
        const bool existed = !c.written.empty() && ::lstat((dir / c.written).c_str(), &before) == 0;
        std::string error;
        const mode_t oldMask = ::umask(022);
        ::umask(c.umask >= 0 ? static_cast<mode_t>(c.umask) : oldMask);
        const bool written = asWriter ? SaveAs(c.writer, kWriterGroup, c.writerGroups, save, dir / c.saved, error)
                                      : save(dir / c.saved, error);
        ::umask(oldMask);
        if (!c.written.empty()) {
            ASSERT_TRUE(written) << error;
            std::vector<std::string> names = c.sameFile;
            names.push_back(c.written);
            for (const std::string& file : names) {
                std::string& entry = expected[file];
                if (entry.empty()) {
                    const uid_t user = WriterOf(c);
                    const gid_t group = c.newGroup != static_cast<gid_t>(-1) ? c.newGroup
                                        : asWriter                          ? kWriterGroup
                                                                            : ::getegid();
                    entry = FileHeader(c.newMode, user, group, 1, c.newAttributes) + " = ";
                }
                entry = entry.substr(0, entry.find(" = ") + 3) + Shown(newContents);
            }
            if (c.withLeftover && c.leftover == Lock::None)
                expected.erase(leftover.lexically_relative(dir).string());
            if (c.inPlace) {
                struct stat after {};
                ASSERT_TRUE(existed);
                ASSERT_EQ(::lstat((dir / c.written).c_str(), &after), 0);
                EXPECT_EQ(after.st_ino, before.st_ino) << "not the same file";
            }
        } else {
            EXPECT_FALSE(written);
            ASSERT_NE(c.refusal, nullptr);
            EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
        }
        // Only the file the links lead to has changed (or nothing), and no
        // temporary but a held one, nor a copy of the old contents, is left.
        EXPECT_EQ(Tree(dir), expected);
        EXPECT_EQ(FilesUnder(cache), std::vector<std::string>{});
        held.reset();
    }
    OpenFolders(dir);
    fs::remove_all(cache);
}

} // namespace replacetest
