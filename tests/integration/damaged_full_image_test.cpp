// The largest codeplug of the richest model (every block of its layout, the
// benchmarks' largest codeplug), damaged in every block: a record
// count, an entry size or record bytes changed, with the checksums made right
// again (so that the blocks themselves are read); the image cut short; the
// size field changed. The document opens each to defined states or refuses it
// with a message and keeps nothing; it never crashes (the debug build runs
// this under the sanitizers).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/largest_codeplug.h"
#include "document/doc_versions.h"
#include "document/tavik_doc.h"
#include "platform/udc/fh_file_handler.h"
#include "platform/win/codepage.h"
#include "platform/win/msgbox.h"

namespace { namespace TAVIK_TEST_FILE {

using Bytes = std::vector<std::uint8_t>;


std::uint32_t Crc32(const std::uint8_t* data, std::size_t size)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The read-only region's checksum and the read-write region's CRC made right
// for the bytes as they now are.
void Reseal(Bytes& image)
{
    if (image.size() < 128)
        return;
    unsigned sum = 0;
    for (std::size_t i = 0; i < 127; ++i)
        sum += image[i];
    image[127] = static_cast<std::uint8_t>(0x100 - (sum & 0xFF));
    if (image.size() < 128 + 10)
        return;
    std::uint8_t* rw = image.data() + 128;
    const std::size_t used = std::min<std::size_t>((rw[4] << 8) | rw[5], image.size() - 128);
    for (int i = 6; i < 10; ++i)
        rw[i] = 0;
    const std::uint32_t crc = Crc32(rw, used);
    rw[6] = static_cast<std::uint8_t>(crc >> 24);
    rw[7] = static_cast<std::uint8_t>(crc >> 16);
    rw[8] = static_cast<std::uint8_t>(crc >> 8);
    rw[9] = static_cast<std::uint8_t>(crc);
}

class DamagedFullImage : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterDocStrings();
        bench::Fixture& f = bench::TheFixture();
        ASSERT_TRUE(f.Ok()) << f.LastMessage();
        CFhHeader header;
        Bytes data;
        std::string error;
        ASSERT_TRUE(CFhFileHandler::Read(std::filesystem::u8path(win::Cp1251ToUtf8(f.Big())),
                                         CFhFileHandler::FH_CODEPLUG, header, data, error))
            << error;
        ASSERT_GT(data.size(), CFhFileHandler::kFormatVersionSize);
        image.assign(data.begin() + CFhFileHandler::kFormatVersionSize, data.end());
        ASSERT_EQ(image.size(), 16384u);
        folder = std::filesystem::temp_directory_path() / ("tavik-damaged-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override
    {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    // Writes the image as a codeplug file and opens it: the open either
    // succeeds or says why and leaves no database behind.
    void OpenDamaged(const Bytes& damaged, const std::string& what, int& opened, int& refused)
    {
        const std::filesystem::path path = folder / "damaged.cpg";
        const std::string format = GetCodeplugFormatVersion();
        Bytes data(format.begin(), format.end());
        data.insert(data.end(), damaged.begin(), damaged.end());
        CFhHeader header;
        std::string error;
        ASSERT_TRUE(CFhFileHandler::Write(path, header, data, error)) << error;
        win::ScopedRecordingMessageBoxes boxes;
        CTavikDoc doc;
        const std::string name = win::Utf8ToCp1251(path.u8string());
        if (doc.OnOpenDocument(name.c_str())) {
            ++opened;
            EXPECT_TRUE(doc.GetDatabase().Valid()) << what;
        } else {
            ++refused;
            EXPECT_FALSE(boxes.shown.empty()) << what << ": refused without a word";
        }
    }

    Bytes image;
    std::filesystem::path folder;
};

TEST_F(DamagedFullImage, EveryBlockDamagedOpensOrIsRefusedWithAMessage)
{
    int opened = 0, refused = 0;
    OpenDamaged(image, "the image as it is", opened, refused);
    ASSERT_EQ(opened, 1);

    const std::size_t used = 128 + ((image[128 + 4] << 8) | image[128 + 5]);
    // Each block once: in turn its record count, its entry size and a byte of
    // its records set past the usual ranges.
    const unsigned blocks = image[128 + 3];
    ASSERT_GT(blocks, 30u);
    for (unsigned b = 0; b < blocks; ++b) {
        const std::size_t header = (image[128 + 66 + 2 * b] << 8) | image[128 + 66 + 2 * b + 1];
        ASSERT_LT(header + 12, used);
        Bytes damaged = image;
        switch (b % 3) {
        case 0: damaged[header + 4] ^= 0xFF; break;   // record count
        case 1: damaged[header + 7] ^= 0x3C; break;   // entry size
        default: damaged[header + 10] = 0xFF; damaged[header + 11] = 0x7F; break;  // record bytes
        }
        Reseal(damaged);
        OpenDamaged(damaged, "block " + std::to_string(image[header]), opened, refused);
    }
    // Cut short, and a size field that does not match.
    for (std::size_t length : {std::size_t(100), std::size_t(128), std::size_t(200), used / 2, used - 1}) {
        Bytes damaged(image.begin(), image.begin() + static_cast<long>(length));
        Reseal(damaged);
        OpenDamaged(damaged, "cut at " + std::to_string(length), opened, refused);
    }
    for (unsigned size : {0u, 129u, 8128u, 65535u}) {
        Bytes damaged = image;
        damaged[62] = static_cast<std::uint8_t>(size >> 8);
        damaged[63] = static_cast<std::uint8_t>(size);
        Reseal(damaged);
        OpenDamaged(damaged, "size field " + std::to_string(size), opened, refused);
    }
    // Both outcomes occur: values the blocks take open, broken structure is refused.
    EXPECT_GT(opened, 1);
    EXPECT_GT(refused, 0);
}

}} // namespace
