/*
 * Checks the byte framing used on the radio line, from the checksums up to the reader that picks
 * frames out of a stream. A short frame is a header 0xF0 plus the body length, the body and a
 * check byte; a long one has header 0xF0 and a separate length byte. The reader takes one byte at
 * a time and gives its verdict on a frame when the last byte arrives.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/dev/line_frame.h"

using dev::Bytes;

namespace { namespace TAVIK_TEST_FILE {

const std::uint8_t kCheckText[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};

TEST(LineFrame, ChecksumsMatchTheirPublishedCheckValues) {
    EXPECT_EQ(dev::Crc8(kCheckText, 9), 0xF4);
    EXPECT_EQ(dev::Crc16(kCheckText, 9), 0x29B1);
    EXPECT_EQ(dev::Crc32(kCheckText, 9), 0xCBF43926u);
}

TEST(LineFrame, ShortAndLongFormsCarryTheBodyAndItsCheck) {
    const Bytes shortFrame = dev::MakeFrame({0x23, 0x03});
    ASSERT_EQ(shortFrame.size(), 4u);
    EXPECT_EQ(shortFrame[0], 0xF2);
    // The check covers the header as well as the body: three bytes here, leaving the fourth for
    // the check itself.
    EXPECT_EQ(shortFrame[3], dev::Crc8(shortFrame.data(), 3));
    EXPECT_EQ(dev::FrameBody(shortFrame), (Bytes{0x23, 0x03}));

    const Bytes body(16, 0xAB);
    const Bytes longFrame = dev::MakeFrame(body);
    // Header, length byte, 16 body bytes and check: 1 + 1 + 16 + 1 = 19.
    ASSERT_EQ(longFrame.size(), 19u);
    EXPECT_EQ(longFrame[0], 0xF0);
    EXPECT_EQ(longFrame[1], 16);
    EXPECT_EQ(dev::FrameBody(longFrame), body);
    EXPECT_TRUE(dev::IsValidFrame(longFrame));

    // A body of 15 bytes still fits the short form; the long form can carry it too.
    EXPECT_EQ(dev::MakeFrame(Bytes(15, 1))[0], 0xFF);
    EXPECT_EQ(dev::MakeLongFrame(Bytes(15, 1)).size(), 18u);
    // The length byte ends at 255, so a body of 256 gives an empty result instead of a frame.
    EXPECT_TRUE(dev::MakeFrame(Bytes(256, 1)).empty());
}

TEST(LineFrame, SizeFromHeaderMatchesTheCatalogueLengths) {
    // Counted bytes of the program's requests: written bytes plus one.
    EXPECT_EQ(dev::FrameSizeFromHeader(0xF2, 0x23), 4u);
    EXPECT_EQ(dev::FrameSizeFromHeader(0xF5, 0x11), 7u);
    EXPECT_EQ(dev::FrameSizeFromHeader(0xF4, 0x22), 6u);
    EXPECT_EQ(dev::FrameSizeFromHeader(0xF1, 0x10), 3u);
    // Only the long form needs the second byte: 200 + 3 = 203, while 0xF5 gives 5 + 2 = 7 whatever
    // follows.
    EXPECT_EQ(dev::FrameSizeFromHeader(0xF0, 200), 203u);
    EXPECT_EQ(dev::FrameSizeFromHeader(0xE2, 0x23), 0u);
}

TEST(LineFrame, ReaderSkipsNoiseAndFindsFramesSplitAcrossPushes) {
    const Bytes a = dev::MakeFrame({0x8C});
    const Bytes b = dev::MakeFrame(Bytes(40, 0x55));
    Bytes stream{0x00, 0x13, 0x7F};  // noise before the first frame
    stream.insert(stream.end(), a.begin(), a.end());
    stream.insert(stream.end(), b.begin(), b.end());

    dev::FrameReader reader;
    std::vector<Bytes> frames;
    for (std::uint8_t byte : stream)
        if (reader.Push(byte) == dev::FrameReader::Result::Frame)
            frames.push_back(reader.frame());
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0], a);
    EXPECT_EQ(frames[1], b);
    EXPECT_EQ(reader.noise(), 3u);
}

TEST(LineFrame, ReaderReportsAnyChangedByte) {
    const Bytes good = dev::MakeFrame(Bytes(100, 0x42));
    // Every single byte of the body and the check changed: each is caught.
    for (std::size_t at = 2; at < good.size(); ++at) {
        Bytes bad = good;
        // Positions 0 and 1, header and length, are left alone: changing them would move the end
        // of the frame.
        bad[at] ^= 0x01;
        dev::FrameReader reader;
        dev::FrameReader::Result last = dev::FrameReader::Result::NeedMore;
        for (std::uint8_t byte : bad)
            last = reader.Push(byte);
        EXPECT_EQ(last, dev::FrameReader::Result::BadCheck) << "byte " << at;
    }
}

TEST(LineFrame, ReaderWaitsForTheRestOfAShortFrame) {
    const Bytes frame = dev::MakeFrame({0x23, 0x05, 0x02});
    dev::FrameReader reader;
    // Stops one short of the end, so the check byte is never pushed and the frame stays open.
    for (std::size_t i = 0; i + 1 < frame.size(); ++i)
        EXPECT_EQ(reader.Push(frame[i]), dev::FrameReader::Result::NeedMore);
    EXPECT_TRUE(reader.InFrame());
    reader.Reset();
    EXPECT_FALSE(reader.InFrame());
}

}} // namespace
