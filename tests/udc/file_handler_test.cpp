// The codeplug-file handler: a written file reads back whole; truncated,
// foreign, damaged and oversized files are refused with a message; a save
// never leaves a half-written file.
#include "platform/udc/fh_file_handler.h"

#include "platform/cg/cg_image.h"
#include "platform/win/file_read.h"
#include "tests/win/replace_targets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace { namespace TAVIK_TEST_FILE {

class TempDir {
public:
    TempDir()
    {
        std::string tmpl = (fs::temp_directory_path() / "tavik-fh-XXXXXX").string();
        path_ = mkdtemp(tmpl.data());
    }
    ~TempDir()
    {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

CFhHeader SampleHeader()
{
    CFhHeader h;
    h.fileType = CFhFileHandler::FH_CODEPLUG;
    h.formatVersion = "03.00";
    for (int i = 0; i < 16; ++i) {
        h.appGuid[i] = static_cast<uint8_t>(0x10 + i);
        h.modelGuid[i] = static_cast<uint8_t>(0xA0 + i);
    }
    h.versionIndex = 6;
    h.modelIndex = 2;
    h.customerInfo = "Склад №2";
    h.serialNumber = "492TKD0001";
    h.modelNumber = "H25KDF9PW5AN";
    return h;
}

// "03.00", a 128-byte read-only region, then a read-write region.
std::vector<uint8_t> SampleData(size_t rwSize = 300)
{
    std::vector<uint8_t> data = {'0', '3', '.', '0', '0'};
    for (size_t i = 0; i < 128; ++i)
        data.push_back(static_cast<uint8_t>(i));
    for (size_t i = 0; i < rwSize; ++i)
        data.push_back(static_cast<uint8_t>(0xC0 + i % 7));
    return data;
}

TEST(FileHandler, WritesAndReadsBackHeaderAndData)
{
    TempDir dir;
    const fs::path file = dir.path() / "Codeplug.cpg";
    std::string error;
    ASSERT_TRUE(CFhFileHandler::Write(file, SampleHeader(), SampleData(), error)) << error;
    EXPECT_EQ(fs::file_size(file), CFhFileHandler::GetHeaderSize() + SampleData().size());

    std::vector<uint8_t> header, data;
    CFhFileHandler handler(file, header, data, CFhFileHandler::FH_CODEPLUG);
    ASSERT_TRUE(handler.IsOk()) << handler.GetError();
    EXPECT_EQ(header.size(), 168u);
    EXPECT_EQ(data, SampleData());
    const CFhHeader& h = handler.GetHeader();
    EXPECT_EQ(h.formatVersion, "03.00");
    EXPECT_EQ(h.versionIndex, 6u);
    EXPECT_EQ(h.modelIndex, 2u);
    EXPECT_EQ(h.customerInfo, "Склад №2");
    EXPECT_EQ(h.serialNumber, "492TKD0001");
    EXPECT_EQ(h.modelNumber, "H25KDF9PW5AN");
    EXPECT_EQ(h.appGuid[15], 0x1F);
    EXPECT_EQ(h.modelGuid[0], 0xA0);

    // Skipping the first 133 bytes of the data part leaves the read-write region.
    ASSERT_GT(data.size(), 133u);
    EXPECT_EQ(data[133], 0xC0);
    EXPECT_EQ(data.size() - 133, 300u);
}

TEST(FileHandler, KnowsItsTypes)
{
    EXPECT_EQ(CFhFileHandler::GetHeaderSize(), 168u);
    EXPECT_EQ(CFhFileHandler::GetFileExtension(1), "cpg");
    EXPECT_EQ(CFhFileHandler::GetFileExtension(2), "lss");
    EXPECT_EQ(CFhFileHandler::GetFileExtension(9), "");
}

TEST(FileHandler, CutsLongTexts)
{
    CFhHeader h = SampleHeader();
    h.customerInfo = std::string(100, 'x');
    std::vector<uint8_t> bytes = CFhFileHandler::Serialize(h, SampleData());
    CFhHeader back;
    std::vector<uint8_t> data;
    std::string error;
    ASSERT_TRUE(CFhFileHandler::Parse(bytes.data(), bytes.size(), 1, back, data, error)) << error;
    EXPECT_EQ(back.customerInfo, std::string(64, 'x'));
}

// Rewrites the header CRC after a test changed the header on purpose.
void FixHeaderCrc(std::vector<uint8_t>& f) { cgPutBE32(f.data() + 160, cgCrc32(f.data(), 160)); }
void FixDataCrc(std::vector<uint8_t>& f)
{
    cgPutBE32(f.data() + 156, cgCrc32(f.data() + 168, f.size() - 168));
    FixHeaderCrc(f);
}

struct BadFile {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
    int expectedType;
    const char* expected;
};

class BadFileTest : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadFileTest, IsRefusedWithAClearMessage)
{
    TempDir dir;
    const fs::path file = dir.path() / "bad.cpg";
    std::vector<uint8_t> bytes = CFhFileHandler::Serialize(SampleHeader(), SampleData());
    GetParam().damage(bytes);
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<uint8_t> header, data;
    CFhFileHandler handler(file, header, data, GetParam().expectedType);
    EXPECT_FALSE(handler.IsOk()) << GetParam().what;
    EXPECT_TRUE(header.empty());
    EXPECT_TRUE(data.empty());
    EXPECT_NE(handler.GetError().find(GetParam().expected), std::string::npos)
        << GetParam().what << ": " << handler.GetError();
    EXPECT_NE(handler.GetError().find("bad.cpg"), std::string::npos) << handler.GetError();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadFileTest,
    ::testing::Values(
        BadFile{"empty", [](auto& f) { f.clear(); }, 1, "не является файлом блока параметров"},
        BadFile{"foreign", [](auto& f) { f[0] = 'P'; }, 1, "не является файлом блока параметров"},
        BadFile{"truncated in the header", [](auto& f) { f.resize(100); }, 1, "обрывается в заголовке"},
        BadFile{"truncated data", [](auto& f) { f.resize(f.size() - 10); }, 1, "короче, чем указано"},
        BadFile{"bytes after the data", [](auto& f) { f.push_back(0); }, 1, "лишние байты"},
        BadFile{"garbled header", [](auto& f) { f[30] ^= 0x40; }, 1, "контрольная сумма заголовка"},
        BadFile{"garbled data", [](auto& f) { f[400] ^= 0x01; }, 1, "контрольная сумма данных"},
        BadFile{"another file type", [](auto& f) { (void)f; }, 2, "другого типа"},
        BadFile{"newer header layout",
                [](auto& f) {
                    f[9] = 2;
                    FixHeaderCrc(f);
                },
                1, "неизвестном формате заголовка"},
        BadFile{"oversized",
                [](auto& f) {
                    f.resize(168 + 70000, 0);
                    cgPutBE32(f.data() + 152, 70000);
                    FixDataCrc(f);
                },
                1, "слишком велик"},
        BadFile{"format version of the data differs",
                [](auto& f) {
                    f[168 + 1] = '4';
                    FixDataCrc(f);
                },
                1, "версия формата"}));

// Nothing but a regular file is read: a missing file, a folder, a pipe (which
// would wait for a writer for ever) and a device are refused at once with the
// message that the file cannot be opened.
TEST(FileHandler, WhatIsNoRegularFileIsRefusedWithoutWaiting)
{
    TempDir dir;
    fs::create_directory(dir.path() / "folder.cpg");
    ASSERT_EQ(mkfifo((dir.path() / "pipe.cpg").c_str(), 0600), 0);
    const struct {
        fs::path path;
        const char* why;
    } cases[] = {
        {dir.path() / "none.cpg", "файла нет"},
        {dir.path() / "folder.cpg", "это папка"},
        {dir.path() / "pipe.cpg", "это именованный канал, а не файл"},
        {"/dev/zero", "это устройство, а не файл"},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> header, data;
        CFhFileHandler handler(c.path, header, data, 1);
        EXPECT_FALSE(handler.IsOk()) << c.path;
        EXPECT_EQ(handler.GetError(), "Не удалось открыть файл «" + fhPathText(c.path) + "»: " + c.why + ".")
            << c.path;
        EXPECT_TRUE(data.empty()) << c.path;
    }
}

// Another program's write lease (as a file server takes one) is met as a
// writer's lock: the open asks it to let go, and reads the file once it has
// (as the holder left it, with what it had not written yet); held on past
// the wait, the file is busy and the reason says so.
TEST(FileHandler, AnOpenWaitsForAWriteLeaseAsForALock)
{
    const struct {
        const char* name;
        replacetest::Lease lease;
        const char* error;   // null: read
    } cases[] = {
        {"let go", replacetest::Lease::LetsGo, nullptr},
        {"held on", replacetest::Lease::HoldsOn, "файл записывается другой программой и не освободился за 300 мс"},
    };
    win::SetReadLockWait(300);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = dir.path() / "leased.cpg";
        std::string error;
        ASSERT_TRUE(CFhFileHandler::Write(file, SampleHeader(), SampleData(100), error)) << error;
        const std::vector<uint8_t> flushed = CFhFileHandler::Serialize(SampleHeader(), SampleData(200));
        auto held = replacetest::HoldLease(file, c.lease, std::string(flushed.begin(), flushed.end()));
        ASSERT_TRUE(held->Holds()) << "no lease could be taken here";
        CFhHeader header;
        std::vector<uint8_t> data;
        CFhFileHandler::ReadFault fault = CFhFileHandler::ReadFault::None;
        const bool read = CFhFileHandler::Read(file, CFhFileHandler::FH_CODEPLUG, header, data, error, fault);
        held.reset();
        EXPECT_EQ(read, c.error == nullptr) << error;
        if (c.error) {
            EXPECT_EQ(error, "Не удалось открыть файл «" + fhPathText(file) + "»: " + c.error + ".");
            EXPECT_EQ(fault, CFhFileHandler::ReadFault::Busy);
            EXPECT_TRUE(data.empty());
        } else {
            EXPECT_TRUE(data == SampleData(200));
        }
    }
    win::SetReadLockWait(10000);
}

TEST(FileHandler, ASaveReplacesTheOldFileWhole)
{
    TempDir dir;
    const fs::path file = dir.path() / "Codeplug.cpg";
    std::string error;
    ASSERT_TRUE(CFhFileHandler::Write(file, SampleHeader(), SampleData(500), error)) << error;
    ASSERT_TRUE(CFhFileHandler::Write(file, SampleHeader(), SampleData(100), error)) << error;
    std::vector<uint8_t> header, data;
    CFhFileHandler handler(file, header, data, 1);
    ASSERT_TRUE(handler.IsOk()) << handler.GetError();
    EXPECT_EQ(data.size(), 5u + 128 + 100);
    // Nothing but the file is left in the folder.
    size_t entries = 0;
    for (const auto& e : fs::directory_iterator(dir.path())) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 1u);
}

// A file the user made read-only is not replaced behind their back: the
// save is refused with the reason, and the file keeps its bytes. A file
// that may be written keeps its permissions when it is replaced.
TEST(FileHandler, AReadOnlyFileIsRefusedAndAWritableOneKeepsItsPermissions)
{
    TempDir dir;
    const fs::path file = dir.path() / "a.cpg";
    std::string error;
    ASSERT_TRUE(CFhFileHandler::Write(file, SampleHeader(), SampleData(500), error)) << error;
    const auto before = fs::file_size(file);
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_FALSE(CFhFileHandler::Write(file, SampleHeader(), SampleData(100), error));
    EXPECT_EQ(error, "Не удалось записать файл «" + fhPathText(file) + "»: файл только для чтения.");
    EXPECT_EQ(fs::file_size(file), before);

    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    error.clear();
    ASSERT_TRUE(CFhFileHandler::Write(file, SampleHeader(), SampleData(100), error)) << error;
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_NE(fs::file_size(file), before);
}

TEST(FileHandler, AFailedSaveLeavesNoHalfWrittenFile)
{
    TempDir dir;
    // A folder that does not exist: nothing can be written.
    std::string error;
    EXPECT_FALSE(CFhFileHandler::Write(dir.path() / "missing" / "a.cpg", SampleHeader(), SampleData(), error));
    EXPECT_NE(error.find("Не удалось записать файл"), std::string::npos) << error;

    // The target is a folder: the rename fails and the temporary file goes.
    const fs::path target = dir.path() / "taken.cpg";
    fs::create_directory(target);
    error.clear();
    EXPECT_FALSE(CFhFileHandler::Write(target, SampleHeader(), SampleData(), error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(fs::is_directory(target));
    size_t entries = 0;
    for (const auto& e : fs::directory_iterator(dir.path())) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 1u);
}

// A codeplug saved to a symbolic link goes into the file the link leads to,
// in that file's folder, and the link stays; a link that leads nowhere is
// refused with the reason and stays as it was.
TEST(FileHandler, ASaveToALinkWritesTheFileItLeadsTo)
{
    TempDir dir;
    fs::create_directory(dir.path() / "radios");
    const fs::path target = dir.path() / "radios" / "Codeplug.cpg";
    const fs::path link = dir.path() / "Codeplug.cpg";
    std::string error;
    ASSERT_TRUE(CFhFileHandler::Write(target, SampleHeader(), SampleData(500), error)) << error;
    fs::create_symlink("radios/Codeplug.cpg", link);
    ASSERT_TRUE(CFhFileHandler::Write(link, SampleHeader(), SampleData(100), error)) << error;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), fs::path("radios/Codeplug.cpg"));
    std::vector<uint8_t> header, data;
    CFhFileHandler handler(target, header, data, 1);
    ASSERT_TRUE(handler.IsOk()) << handler.GetError();
    EXPECT_EQ(data.size(), 5u + 128 + 100);

    const fs::path dangling = dir.path() / "Old.cpg";
    fs::create_symlink("radios/Old.cpg", dangling);
    EXPECT_FALSE(CFhFileHandler::Write(dangling, SampleHeader(), SampleData(), error));
    EXPECT_EQ(error, "Не удалось записать файл «" + fhPathText(dangling) + "»: это символическая ссылка на файл «" +
                         fhPathText(dir.path() / "radios/Old.cpg") + "», которого нет.");
    EXPECT_TRUE(fs::is_symlink(dangling));
    EXPECT_FALSE(fs::exists(dir.path() / "radios" / "Old.cpg"));
    size_t entries = 0;
    for (const auto& e : fs::directory_iterator(dir.path() / "radios")) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 1u);
}

std::vector<uint8_t> ReadAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The kinds of lock another program holds a file with.
enum class Held { ExclusiveFlock, ProcessWriteLock, OpenFileWriteLock, SharedFlock, ProcessReadLock, WriteLease };

bool TakeHeld(int fd, Held kind)
{
    struct flock whole {};
    whole.l_whence = SEEK_SET;
    switch (kind) {
    case Held::ExclusiveFlock: return flock(fd, LOCK_EX) == 0;
    case Held::SharedFlock: return flock(fd, LOCK_SH) == 0;
    case Held::ProcessWriteLock: whole.l_type = F_WRLCK; return fcntl(fd, F_SETLK, &whole) == 0;
    case Held::ProcessReadLock: whole.l_type = F_RDLCK; return fcntl(fd, F_SETLK, &whole) == 0;
    case Held::OpenFileWriteLock: whole.l_type = F_WRLCK; return fcntl(fd, F_OFD_SETLK, &whole) == 0;
    case Held::WriteLease:
        // Asked to let go, it holds on (or lets go when the case says).
        signal(SIGIO, SIG_IGN);
        return fcntl(fd, F_SETLEASE, F_WRLCK) == 0;
    }
    return false;
}

// Another program (a process of its own) holds the old file by a lock of
// each kind or a write lease, for longer than a save waits, or lets go of
// it a moment after the save began. Under a whole-file lock, a write lock or
// a write lease the other program is writing the file: a save, whether it replaces the file or writes into
// it, says within a few seconds that the file is busy and leaves it as it
// was, the same file with the same contents, and no temporary beside it. A
// reader's shared lock does not stop a save that replaces the file; one
// that writes into the file itself waits for readers too. A lock let go
// within the wait is waited for.
TEST(FileHandler, ASaveBesideAnotherProgramsWriteLockSaysTheFileIsBusy)
{
    const char* const busy = "файл занят другой программой. Файл не изменен";
    const struct {
        const char* name;
        Held lock;
        bool secondName;     // written into the file itself
        bool letGo;          // the other program lets go 0.3 s after the save began
        const char* reason;  // of a refusal; null: saved
    } cases[] = {
        {"replaced, exclusive whole-file lock", Held::ExclusiveFlock, false, false, busy},
        {"replaced, write lock of a process", Held::ProcessWriteLock, false, false, busy},
        {"replaced, write lock of an open file", Held::OpenFileWriteLock, false, false, busy},
        {"replaced, shared whole-file lock", Held::SharedFlock, false, false, nullptr},
        {"replaced, read lock of a process", Held::ProcessReadLock, false, false, nullptr},
        {"replaced, exclusive lock let go within the wait", Held::ExclusiveFlock, false, true, nullptr},
        {"written in place, exclusive whole-file lock", Held::ExclusiveFlock, true, false, busy},
        {"written in place, write lock of a process", Held::ProcessWriteLock, true, false, busy},
        {"written in place, write lock of an open file", Held::OpenFileWriteLock, true, false, busy},
        {"written in place, write lock let go within the wait", Held::ProcessWriteLock, true, true, nullptr},
        {"replaced, write lease", Held::WriteLease, false, false, busy},
        {"replaced, write lease let go within the wait", Held::WriteLease, false, true, nullptr},
        {"written in place, write lease", Held::WriteLease, true, false, busy},
        {"written in place, write lease let go within the wait", Held::WriteLease, true, true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = dir.path() / "held.cpg";
        std::string error;
        ASSERT_TRUE(CFhFileHandler::Write(file, SampleHeader(), SampleData(100), error)) << error;
        if (c.secondName)
            fs::create_hard_link(file, dir.path() / "second.cpg");
        const std::vector<uint8_t> before = ReadAll(file);
        struct stat was {};
        ASSERT_EQ(stat(file.c_str(), &was), 0);
        int ready[2], go[2];
        ASSERT_EQ(pipe(ready), 0);
        ASSERT_EQ(pipe(go), 0);
        const pid_t holder = fork();
        ASSERT_GE(holder, 0);
        if (holder == 0) {
            close(ready[0]);
            close(go[1]);
            const int fd = open(file.c_str(), O_RDWR);
            if (fd < 0 || !TakeHeld(fd, c.lock))
                _exit(2);
            (void)!write(ready[1], "1", 1);
            // Let go once told, or, for a short hold, a moment after the
            // save began.
            if (c.letGo) {
                pollfd told{go[0], POLLIN, 0};
                poll(&told, 1, 300);
                close(fd);
            }
            char done = 0;
            (void)!read(go[0], &done, 1);
            _exit(0);
        }
        close(ready[1]);
        close(go[0]);
        char taken = 0;
        ASSERT_EQ(read(ready[0], &taken, 1), 1) << "the other program did not take the file";
        close(ready[0]);
        const auto start = std::chrono::steady_clock::now();
        std::string refusal;
        const bool saved = CFhFileHandler::Write(file, SampleHeader(), SampleData(400), refusal);
        const auto took = std::chrono::steady_clock::now() - start;
        (void)!write(go[1], "1", 1);
        close(go[1]);
        int status = 0;
        ASSERT_EQ(waitpid(holder, &status, 0), holder);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        // A read would wait ten seconds; a save tries for one.
        EXPECT_LT(took, std::chrono::seconds(3));
        EXPECT_EQ(saved, c.reason == nullptr) << refusal;
        struct stat now {};
        ASSERT_EQ(stat(file.c_str(), &now), 0);
        if (c.reason) {
            EXPECT_EQ(refusal, "Не удалось записать файл «" + fhPathText(file) + "»: " + c.reason + ".");
            EXPECT_TRUE(ReadAll(file) == before);
            EXPECT_EQ(now.st_ino, was.st_ino) << "not the same file";
        } else {
            CFhHeader header;
            std::vector<uint8_t> data;
            ASSERT_TRUE(CFhFileHandler::Read(file, CFhFileHandler::FH_CODEPLUG, header, data, error)) << error;
            EXPECT_TRUE(data == SampleData(400));
            EXPECT_EQ(now.st_ino == was.st_ino, c.secondName);
        }
        // The file, its other name; no temporary, no copy.
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir.path()))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        const std::vector<std::string> expected =
            c.secondName ? std::vector<std::string>{"held.cpg", "second.cpg"} : std::vector<std::string>{"held.cpg"};
        EXPECT_EQ(names, expected);
    }
}

}} // namespace
