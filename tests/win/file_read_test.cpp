#include "platform/win/file_read.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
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

}} // namespace
