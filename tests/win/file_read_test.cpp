#include "platform/win/file_read.h"
#include "tests/win/replace_targets.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace { namespace TAVIK_TEST_FILE {

class FileReadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "tavik-read-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(FileReadTest, OnlyARegularFileIsReadAndNothingWaits)
{
    std::ofstream(dir / "file", std::ios::binary) << std::string("ab\0cd", 5);
    std::ofstream(dir / "empty", std::ios::binary).flush();
    fs::create_directory(dir / "folder");
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
    fs::create_symlink(dir / "file", dir / "link");
    struct Case {
        fs::path path;
        win::FileReadResult result;
        std::string bytes;
        const char* why;
    };
    const Case cases[] = {
        {dir / "file", win::FileReadResult::Read, std::string("ab\0cd", 5), ""},
        {dir / "empty", win::FileReadResult::Read, "", ""},
        {dir / "link", win::FileReadResult::Read, std::string("ab\0cd", 5), ""},
        {dir / "missing", win::FileReadResult::Missing, "", "файла нет"},
        {dir / "folder", win::FileReadResult::NotAFile, "", "это папка"},
        {dir / "pipe", win::FileReadResult::NotAFile, "", "это именованный канал, а не файл"},
        {"/dev/null", win::FileReadResult::NotAFile, "", "это устройство, а не файл"},
    };
    for (const Case& c : cases) {
        std::string bytes = "old", why = "old";
        EXPECT_EQ(win::ReadRegularFile(c.path, bytes, 100, &why), c.result) << c.path;
        EXPECT_EQ(bytes, c.bytes) << c.path;
        EXPECT_EQ(why, c.why) << c.path;
    }
}

TEST_F(FileReadTest, AFileLargerThanTheLimitIsNotRead)
{
    std::ofstream(dir / "file", std::ios::binary) << std::string(101, 'x');
    std::string bytes;
    EXPECT_EQ(win::ReadRegularFile(dir / "file", bytes, 100), win::FileReadResult::TooLarge);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(win::ReadRegularFile(dir / "file", bytes, 101), win::FileReadResult::Read);
    EXPECT_EQ(bytes.size(), 101u);
}

// The ways another program holds a file while it writes it.
enum class WriterLock { Flock, OpenFileLock, ProcessLock };

bool LockForWriting(int fd, WriterLock kind)
{
    if (kind == WriterLock::Flock)
        return flock(fd, LOCK_EX) == 0;
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    return fcntl(fd, kind == WriterLock::OpenFileLock ? F_OFD_SETLKW : F_SETLKW, &whole) == 0;
}

// A writer in another process: it locks `file`, writes `torn` into it and
// says so through the pipe, then, once `go` has something to read (or after
// `hold` milliseconds when `go` is -1), writes `whole` and lets go.
pid_t StartWriter(const fs::path& file, WriterLock kind, const std::string& torn, const std::string& whole,
                  int hold, int go, int& told)
{
    int ready[2];
    if (pipe(ready) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        const int fd = open(file.c_str(), O_RDWR);
        if (fd < 0 || !LockForWriting(fd, kind))
            _exit(2);
        if (pwrite(fd, torn.data(), torn.size(), 0) != static_cast<ssize_t>(torn.size()) ||
            ftruncate(fd, static_cast<off_t>(torn.size())) != 0)
            _exit(3);
        (void)!write(ready[1], "1", 1);
        if (go >= 0) {
            char c;
            (void)!read(go, &c, 1);
        } else {
            usleep(static_cast<useconds_t>(hold) * 1000);
        }
        if (pwrite(fd, whole.data(), whole.size(), 0) != static_cast<ssize_t>(whole.size()) ||
            ftruncate(fd, static_cast<off_t>(whole.size())) != 0)
            _exit(4);
        _exit(0);
    }
    close(ready[1]);
    told = ready[0];
    return child;
}

// A file another program holds locked while it writes it (for two seconds,
// as a save of a large file over a slow disk may) is read once it lets go:
// whole, never half-written, whatever kind of lock the writer takes.
TEST_F(FileReadTest, AReadWaitsForTheWriterHoldingTheFile)
{
    const std::string whole = std::string(4096, 'w') + "end";
    for (const WriterLock kind : {WriterLock::Flock, WriterLock::OpenFileLock, WriterLock::ProcessLock}) {
        SCOPED_TRACE(static_cast<int>(kind));
        std::ofstream(dir / "file", std::ios::binary) << "old contents";
        int told = -1;
        const pid_t writer = StartWriter(dir / "file", kind, "half", whole, 2000, -1, told);
        ASSERT_GT(writer, 0);
        char c = 0;
        ASSERT_EQ(read(told, &c, 1), 1) << "the writer did not take the file";
        close(told);
        std::string bytes, why;
        EXPECT_EQ(win::ReadRegularFile(dir / "file", bytes, 1 << 20, &why), win::FileReadResult::Read) << why;
        EXPECT_EQ(bytes, whole);
        int status = 0;
        ASSERT_EQ(waitpid(writer, &status, 0), writer);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
}

// A writer that holds the file longer than the wait: the read says the file
// is being written and gives nothing of it.
TEST_F(FileReadTest, AWriterHoldingTheFileTooLongIsReported)
{
    std::ofstream(dir / "file", std::ios::binary) << "old contents";
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    int told = -1;
    const pid_t writer = StartWriter(dir / "file", WriterLock::Flock, "half", "whole", 0, go[0], told);
    ASSERT_GT(writer, 0);
    close(go[0]);
    char c = 0;
    ASSERT_EQ(read(told, &c, 1), 1);
    close(told);
    win::SetReadLockWait(300);
    std::string bytes, why;
    const win::FileReadResult result = win::ReadRegularFile(dir / "file", bytes, 1 << 20, &why);
    win::SetReadLockWait(10000);
    EXPECT_EQ(result, win::FileReadResult::Busy);
    EXPECT_EQ(why, "файл записывается другой программой и не освободился за 300 мс");
    EXPECT_TRUE(bytes.empty());
    (void)!write(go[1], "1", 1);
    close(go[1]);
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    // Once it has let go, the file reads whole.
    EXPECT_EQ(win::ReadRegularFile(dir / "file", bytes, 1 << 20, &why), win::FileReadResult::Read) << why;
    EXPECT_EQ(bytes, "whole");
}

// How a read meets a writer holding the file: a watched wait is told of
// the wait as it goes, reads the whole file once the writer lets go, and
// ends at once when the watch says so; a look that must not wait (a save's
// at the old file) answers at once. Nothing of the half-written file is
// given.
TEST_F(FileReadTest, AWatchedWaitCanBeEndedAndALookThatMustNotWaitAnswersAtOnce)
{
    const struct {
        const char* name;
        win::LockWait how;
        bool letGoAtFirstWatch;  // the writer lets go as the watch is first told
        bool endWait;            // the watch ends the wait
        win::FileReadResult result;
        const char* why;
        const char* bytes;
        bool watched;
    } cases[] = {
        {"watched, the writer lets go", win::LockWait::Wait, true, false, win::FileReadResult::Read, "", "whole",
         true},
        {"watched, the wait is ended", win::LockWait::Wait, false, true, win::FileReadResult::Busy,
         "файл записывается другой программой; ожидание прервано", "", true},
        {"not waiting", win::LockWait::None, false, false, win::FileReadResult::Busy,
         "файл записывается другой программой", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(dir / "file", std::ios::binary) << "old contents";
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        int told = -1;
        const pid_t writer = StartWriter(dir / "file", WriterLock::Flock, "half", "whole", 0, go[0], told);
        ASSERT_GT(writer, 0);
        close(go[0]);
        char ready = 0;
        ASSERT_EQ(read(told, &ready, 1), 1) << "the writer did not take the file";
        close(told);
        bool released = false;
        int watchedWait = -1;
        const win::LockWaitWatch watch = [&](int waited, int wait) {
            EXPECT_GE(waited, 0);
            watchedWait = wait;
            if (c.letGoAtFirstWatch && !released) {
                released = true;
                (void)!write(go[1], "1", 1);
            }
            return !c.endWait;
        };
        std::string bytes, why;
        const auto start = std::chrono::steady_clock::now();
        const win::FileReadResult result = win::ReadRegularFile(dir / "file", bytes, 1 << 20, &why, c.how, watch);
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(why, c.why);
        EXPECT_EQ(bytes, c.bytes);
        // Well inside the ten seconds of the wait.
        EXPECT_LT(took, std::chrono::seconds(3));
        EXPECT_EQ(watchedWait, c.watched ? 10000 : -1);
        if (!released)
            (void)!write(go[1], "1", 1);
        close(go[1]);
        int status = 0;
        ASSERT_EQ(waitpid(writer, &status, 0), writer);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
}

// Another program's write lease (as a file server takes one) is met as a
// writer's lock is: the read's opening asks the holder to let go, and a
// holder that does, after writing what it had not written yet, is waited
// for and the file read whole as it left it; one that holds on past the
// wait makes the file busy (at once for a look that must not wait, or when
// the watch ends the wait), and nothing of it is given.
TEST_F(FileReadTest, AWriteLeaseIsWaitedForAsAWritersLockIs)
{
    const struct {
        const char* name;
        replacetest::Lease lease;
        win::LockWait how;
        bool endWait;
        win::FileReadResult result;
        const char* why;
        const char* bytes;
    } cases[] = {
        {"let go", replacetest::Lease::LetsGo, win::LockWait::Wait, false, win::FileReadResult::Read, "",
         "flushed by its holder"},
        {"held on", replacetest::Lease::HoldsOn, win::LockWait::Wait, false, win::FileReadResult::Busy,
         "файл записывается другой программой и не освободился за 300 мс", ""},
        {"held on, the wait ended", replacetest::Lease::HoldsOn, win::LockWait::Wait, true,
         win::FileReadResult::Busy, "файл записывается другой программой; ожидание прервано", ""},
        {"held on, not waiting", replacetest::Lease::HoldsOn, win::LockWait::None, false,
         win::FileReadResult::Busy, "файл записывается другой программой", ""},
    };
    win::SetReadLockWait(300);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new file each time: a lease held on stays broken for the
        // system's lease-break time.
        const fs::path file = dir / (std::string(c.name) + ".cpg");
        std::ofstream(file, std::ios::binary) << "old contents";
        auto held = replacetest::HoldLease(file, c.lease, "flushed by its holder");
        ASSERT_TRUE(held->Holds()) << "no lease could be taken here";
        int watched = 0;
        const win::LockWaitWatch watch = [&](int, int) {
            ++watched;
            return !c.endWait;
        };
        std::string bytes, why;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(win::ReadRegularFile(file, bytes, 1 << 20, &why, c.how, watch), c.result);
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(why, c.why);
        EXPECT_EQ(bytes, c.bytes);
        if (c.result == win::FileReadResult::Busy && c.how == win::LockWait::Wait && !c.endWait) {
            EXPECT_GE(took, std::chrono::milliseconds(300));
        }
        EXPECT_LT(took, std::chrono::seconds(3));
        // The first opening meets the lease, whoever holds it.
        EXPECT_EQ(watched > 0, c.how == win::LockWait::Wait);
    }
    win::SetReadLockWait(10000);
}

}} // namespace
