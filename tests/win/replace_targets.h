// What stands where a whole file is written, as a technician's machine
// meets it: an ordinary file, a named pipe, a device, a socket, a folder
// (each named directly or through a link), a file of another owner or of a
// group the writer is not in, names up to the system's limit, and the
// temporaries a killed save left behind, held by another program with each
// kind of lock. One table for every writer: the tests of the write itself
// and those of a codeplug save run it with their own way of saving.
#pragma once

#include "platform/win/file_read.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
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

// Every name under `dir` with what it is: a link and where it leads, a
// folder, a regular file with its permissions, owner, group and contents,
// or the kind of a special file (never opened).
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
        const std::string owner = std::to_string(st.st_mode & 07777) + " " + std::to_string(st.st_uid) + ":" +
                                  std::to_string(st.st_gid);
        if (S_ISLNK(st.st_mode))
            names[name] = "-> " + fs::read_symlink(e.path()).string();
        else if (S_ISDIR(st.st_mode))
            names[name] = "folder";
        else if (S_ISREG(st.st_mode))
            names[name] = owner + " = " + Shown(Get(e.path()));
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

struct TargetCase {
    const char* name;
    std::string saved;                               // the path saved to, under the test's folder
    std::function<void(const fs::path&)> make;       // makes what stands there
    std::string written;                             // the file that gets the new contents; empty: refused
    const char* refusal = nullptr;                   // a piece of the reason of a refusal
    Lock leftover = Lock::None;                      // a killed save's leftover, held so ...
    bool withLeftover = false;                       // ... made at all
    bool root = false;                               // making it needs root (a device node, an owner)
    uid_t writer = 0;                                // saved by this user (as root: the test's own)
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
        // A user who may write the file but not give it back to its owner
        // or group is refused: nothing becomes the user's.
        {"a file of another owner that the user may write", "theirs.cpg",
         [](const fs::path& d) { MakeOwned(d / "theirs.cpg", kOtherUser, kOtherGroup, 0666); }, "",
         "принадлежит другому пользователю"},
        {"the user's file of a group the user is not in", "mine.cpg",
         [](const fs::path& d) { MakeOwned(d / "mine.cpg", kWriter, kOtherGroup, 0664); }, "",
         "принадлежит группе, в которую вы не входите"},
        // The user's own file: kept the user's.
        {"the user's own file", "mine.cpg",
         [](const fs::path& d) { MakeOwned(d / "mine.cpg", kWriter, kWriterGroup, 0640); }, "mine.cpg"},
    };
    for (TargetCase& c : cases)
        c.root = true;
    // The last three are saved by the user.
    for (std::size_t i = cases.size() - 3; i < cases.size(); ++i)
        cases[i].writer = kWriter;
    return cases;
}

// How a writer saves: true, or false with the reason the user is given.
using SaveFn = std::function<bool(const fs::path& saved, std::string& error)>;

// `save` as `user`, in a child process that takes the user's identity; the
// answer comes back through a pipe.
inline bool SaveAs(uid_t user, gid_t group, const SaveFn& save, const fs::path& saved, std::string& error)
{
    int answer[2];
    if (::pipe(answer) != 0)
        return false;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(answer[0]);
        std::string why;
        bool ok = false;
        if (::setgroups(0, nullptr) == 0 && ::setresgid(group, group, group) == 0 &&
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

// Runs every row in a fresh `dir`: the written file gets `newContents` and
// keeps its permissions, owner and group; a refusal gives the reason and
// changes nothing on disk; a leftover nobody holds is cleared and a held one
// kept.
inline void RunTargetCases(const fs::path& dir, const std::vector<TargetCase>& cases, const SaveFn& save,
                           const std::string& newContents)
{
    for (const TargetCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        fs::create_directories(dir / "links");
        if (c.writer)
            fs::permissions(dir, fs::perms::all);
        c.make(dir);
        if (::testing::Test::HasFatalFailure())
            return;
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
        std::string error;
        const bool written = c.writer ? SaveAs(c.writer, kWriterGroup, save, dir / c.saved, error)
                                      : save(dir / c.saved, error);
        if (!c.written.empty()) {
            ASSERT_TRUE(written) << error;
            std::string& entry = expected[c.written];
            entry = entry.substr(0, entry.find(" = ") + 3) + Shown(newContents);
            if (c.withLeftover && c.leftover == Lock::None)
                expected.erase(leftover.lexically_relative(dir).string());
        } else {
            EXPECT_FALSE(written);
            ASSERT_NE(c.refusal, nullptr);
            EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
        }
        // Only the file the links lead to has changed (or nothing), and no
        // temporary but a held one is left.
        EXPECT_EQ(Tree(dir), expected);
        held.reset();
    }
}

} // namespace replacetest
