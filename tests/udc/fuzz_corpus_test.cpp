// Replays the fuzz target's corpus as an ordinary test: every case runs
// through the file handler and the image reader (under the sanitizers in the
// debug build), and the reader makes of each what its name says: ok- read
// and split, long- read but not split, any other refused.
#include "tests/udc/fuzz/fuzz_codeplug.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace { namespace TAVIK_TEST_FILE {

fs::path CorpusDir()
{
#ifdef TAVIK_SOURCE_DIR_PATH
    const char* src = TAVIK_SOURCE_DIR_PATH;
#else
    const char* src = std::getenv("TAVIK_SOURCE_DIR");
#endif
    return fs::path(src ? src : ".") / "tests" / "udc" / "fuzz" / "corpus";
}

TEST(FuzzCorpus, EveryCaseIsReadOrRefusedAsItsNameSays)
{
    const fs::path dir = CorpusDir();
    ASSERT_TRUE(fs::is_directory(dir)) << dir;
    int cases = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string name = entry.path().filename().string();
        const unsigned result = fuzz::FuzzCodeplugInput(bytes.data(), bytes.size());
        unsigned expected = 0;
        if (name.rfind("ok-file-", 0) == 0)
            expected = fuzz::FILE_READ | fuzz::IMAGE_LOADED | fuzz::IMAGE_UNPACKED;
        else if (name.rfind("ok-image-", 0) == 0)
            expected = fuzz::IMAGE_LOADED | fuzz::IMAGE_UNPACKED;
        // Sound images whose entries are longer than the layout's: not split.
        else if (name.rfind("long-file-", 0) == 0)
            expected = fuzz::FILE_READ | fuzz::IMAGE_LOADED;
        else if (name.rfind("long-image-", 0) == 0)
            expected = fuzz::IMAGE_LOADED;
        EXPECT_EQ(result, expected) << name;
        ++cases;
    }
    EXPECT_GE(cases, 10);
}

}} // namespace
