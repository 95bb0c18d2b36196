// A block taken whole from an image and placed into another one: the same
// bytes, down to the bits no entry uses; bytes that are not one whole block
// are refused.
#include "platform/cg/cg.h"

#include <gtest/gtest.h>

#include <memory>

namespace { namespace TAVIK_TEST_FILE {

using Bytes = std::vector<uint8_t>;

const CcgBlockID kBits(2, 5), kRows(6, 1), kPlain(1, 1);

CcgEntryLayout* OneField(unsigned bits)
{
    auto* e = new CcgEntryLayout;
    e->AddField(1, new CcgNumFieldLayout(0, bits, 7));
    return e;
}

// A layout without a read-only region; the read-write region at 0 holds the
// blocks in the order given.
std::unique_ptr<CcgCpLayout> Layout(std::initializer_list<CcgBlockID> order)
{
    auto layout = std::make_unique<CcgCpLayout>(1, 0, 1000, new CcgConfigLayout("t", 0, 0, 1), 2);
    auto* rw = new CcgRegionLayout(0, 999, CcgLayoutOptions(0), 0);
    for (const CcgBlockID& id : order) {
        if (id == kBits)
            rw->AddBlockLayout(new CcgOneDimBlockLayout(id.GetAbsoluteBitNum(), OneField(12), BLOCK_FMT_6,
                                                        UNIT_TYPE_BITS, 1, 12, "bits"));
        else if (id == kRows)
            rw->AddBlockLayout(new CcgTwoDimBlockLayout(id.GetAbsoluteBitNum(), OneField(8), BLOCK_FMT_18,
                                                        UNIT_TYPE_BYTES, 1, 6, 1, "rows"));
        else
            rw->AddBlockLayout(new CcgOneDimBlockLayout(id.GetAbsoluteBitNum(), OneField(8), BLOCK_FMT_4,
                                                        UNIT_TYPE_BYTES, 0, 5, "plain"));
    }
    layout->AddReadWriteRegionLayout(rw);
    return layout;
}

class Reader : public CcgQelUp {
public:
    unsigned GetMinimunSizeOfRoRegion() const override { return 0; }
    unsigned GetStartOfRwRegion() const override { return 0; }
};

// An image of the three blocks, with bits that no entry uses set: the four
// after the 36 bits of kBits, and the entries after the used ones of kRows.
Bytes SampleImage()
{
    auto layout = Layout({kPlain, kBits, kRows});
    CcgPackedBlock plain(*layout->GetBlockLayout(kPlain)), bits(*layout->GetBlockLayout(kBits)),
        rows(*layout->GetBlockLayout(kRows));
    const std::string five = "\x11\x22\x33\x44\x55";
    plain.AddEntry(&five);
    for (const char* e : {"\xAB\xC0", "\x12\x30", "\xFE\xD0"}) {
        const std::string raw(e, 2);
        bits.AddEntry(&raw);
    }
    for (const char* text : {"ab", "", "abcdef"}) {
        rows.AddRow();
        for (const char* p = text; *p; ++p) {
            const std::string raw(1, *p);
            rows.AddRowEntry(&raw);
        }
    }
    Bytes image;
    std::string error;
    EXPECT_TRUE(cgBuildImage(*layout, {{kPlain, &plain}, {kBits, &bits}, {kRows, &rows}}, image, error)) << error;
    Reader up;
    EXPECT_TRUE(up.LoadImage(image, error)) << error;
    CcgImageBlockInfo b, r;
    EXPECT_TRUE(up.GetBlockInfo(kBits, b));
    EXPECT_TRUE(up.GetBlockInfo(kRows, r));
    image[b.dataAddress + 4] |= 0x0F;
    image[r.dataAddress + 2] = 'x';
    image[r.dataAddress + 5] = 'y';
    cgPutBE32(image.data() + 6, 0);
    cgPutBE32(image.data() + 6, cgCrc32(image.data(), cgGetBE16(image.data() + 4)));
    EXPECT_TRUE(up.LoadImage(image, error)) << error;
    return image;
}

TEST(BlockBytes, ABlockTakenWholeIsPlacedBackByteForByte)
{
    Reader from;
    std::string error;
    ASSERT_TRUE(from.LoadImage(SampleImage(), error)) << error;

    std::map<CcgBlockID, Bytes> taken;
    std::map<CcgBlockID, std::unique_ptr<CcgPackedBlock>> blocks;
    for (const CcgBlockID& id : {kPlain, kBits, kRows}) {
        ASSERT_TRUE(from.GetBlockBytes(id, taken[id])) << id.ToString();
        auto block = CcgPackedBlock::FromImageBytes(taken[id]);
        ASSERT_TRUE(block) << id.ToString();
        EXPECT_TRUE(block->IsVerbatim());
        EXPECT_EQ(block->GetBlockID(), id);
        EXPECT_EQ(block->GetSerializedSize(), taken[id].size());
        blocks[id] = std::make_unique<CcgPackedBlock>(*block);
    }
    EXPECT_EQ(taken[kBits].size(), 8u + 5u);           // 36 bits of entries in 5 bytes
    EXPECT_EQ(taken[kRows].size(), 8u + 3u + 3u * 6u); // row counts, then whole rows
    EXPECT_EQ(blocks[kRows]->GetCount(), 3u);
    EXPECT_EQ(blocks[kRows]->GetEntriesPerRow(), 6u);
    EXPECT_EQ(blocks[kBits]->GetUnitType(), UNIT_TYPE_BITS);
    EXPECT_EQ(blocks[kBits]->GetEntrySize(), 12u);

    // Another order, another place: the same bytes.
    auto layout = Layout({kRows, kBits, kPlain});
    Bytes image;
    ASSERT_TRUE(cgBuildImage(*layout,
                             {{kPlain, blocks[kPlain].get()}, {kBits, blocks[kBits].get()},
                              {kRows, blocks[kRows].get()}},
                             image, error))
        << error;
    Reader to;
    ASSERT_TRUE(to.LoadImage(image, error)) << error;
    for (const CcgBlockID& id : {kPlain, kBits, kRows}) {
        Bytes again;
        ASSERT_TRUE(to.GetBlockBytes(id, again));
        EXPECT_EQ(again, taken[id]) << id.ToString();
    }
    Bytes none;
    EXPECT_FALSE(to.GetBlockBytes(CcgBlockID(3, 3), none));
}

TEST(BlockBytes, BytesThatAreNotOneWholeBlockAreRefused)
{
    Reader from;
    std::string error;
    ASSERT_TRUE(from.LoadImage(SampleImage(), error)) << error;
    Bytes bits, rows;
    ASSERT_TRUE(from.GetBlockBytes(kBits, bits));
    ASSERT_TRUE(from.GetBlockBytes(kRows, rows));

    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"header cut", Bytes(bits.begin(), bits.begin() + 7)},
        {"one byte short", Bytes(bits.begin(), bits.end() - 1)},
        {"one byte too many", [&] { Bytes b = bits; b.push_back(0); return b; }()},
        {"block id beyond 55", [&] { Bytes b = bits; b[0] = 56; return b; }()},
        {"dimension 3", [&] { Bytes b = bits; b[2] = 0x31; return b; }()},
        {"unknown unit", [&] { Bytes b = bits; b[2] = 0x12; return b; }()},
        {"entry size bytes disagree", [&] { Bytes b = bits; b[5] = 13; return b; }()},
        {"row longer than a row", [&] { Bytes b = rows; b[8] = 7; return b; }()},
        {"row counts cut", Bytes(rows.begin(), rows.begin() + 9)},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(CcgPackedBlock::FromImageBytes(c.bytes)) << c.name;
}

TEST(BlockBytes, ABlockTakenWholeDoesNotGoIntoTheReadOnlyRegion)
{
    Reader from;
    std::string error;
    ASSERT_TRUE(from.LoadImage(SampleImage(), error)) << error;
    Bytes plain;
    ASSERT_TRUE(from.GetBlockBytes(kPlain, plain));
    plain[0] = 0;  // as if it were block (0,0)
    auto block = CcgPackedBlock::FromImageBytes(plain);
    ASSERT_TRUE(block);

    CcgCpLayout layout(1, 0, 1128, new CcgConfigLayout("t", 0, 0, 1), 2);
    auto* ro = new CcgRegionLayout(0, 127, CcgLayoutOptions(0), 1);
    ro->AddBlockLayout(new CcgOneDimBlockLayout(0, OneField(8), BLOCK_FMT_4, UNIT_TYPE_BYTES, 0, 5, "info"));
    layout.AddReadOnlyRegionLayout(ro);
    Bytes image;
    EXPECT_FALSE(cgBuildImage(layout, {{CcgBlockID(0, 0), &*block}}, image, error));
    EXPECT_NE(error.find("(0,0)"), std::string::npos) << error;
}

// Rows of 12-bit entries, three to a row (five bytes, the last four bits no
// entry's): an image that holds bits past a row's used entries gives the
// row whole (GetRowBytes), and a pack with that row as its base puts them
// back under the entries it packs; without the base they are 0.
TEST(BlockBytes, BitsPastARowsEntriesComeBackWithTheRowAsItsBase)
{
    const CcgBlockID id(5, 1);
    auto layout = std::make_unique<CcgCpLayout>(1, 0, 1000, new CcgConfigLayout("t", 0, 0, 1), 2);
    auto* rw = new CcgRegionLayout(0, 999, CcgLayoutOptions(0), 0);
    rw->AddBlockLayout(new CcgTwoDimBlockLayout(id.GetAbsoluteBitNum(), OneField(12), BLOCK_FMT_18, UNIT_TYPE_BITS, 1,
                                                3, 12, "bit rows"));
    layout->AddReadWriteRegionLayout(rw);
    const CcgBlockLayout& rowsLayout = *layout->GetBlockLayout(id);
    const std::string one("\xAB\xC0", 2), two("\x12\x30", 2);
    auto pack = [&](const std::string* base) {
        CcgPackedBlock rows(rowsLayout);
        rows.AddRow();
        rows.AddRowEntry(&one);
        if (base) {
            EXPECT_TRUE(rows.SetRowBase(0, *base));
        }
        rows.AddRow();
        for (int j = 0; j < 3; ++j)
            rows.AddRowEntry(&two);
        Bytes image;
        std::string error;
        EXPECT_TRUE(cgBuildImage(*layout, {{id, &rows}}, image, error)) << error;
        return image;
    };
    Bytes image = pack(nullptr);
    Reader up;
    std::string error;
    ASSERT_TRUE(up.LoadImage(image, error)) << error;
    CcgImageBlockInfo info;
    ASSERT_TRUE(up.GetBlockInfo(id, info));
    ASSERT_EQ(info.entryBits, 12u);
    // Bits 12 .. 39 of row 1, past its one entry, and the four pad bits of row 2.
    for (size_t bit = 12; bit < 40; ++bit)
        cgWriteBits(image.data() + info.dataAddress, bit, 1, bit % 3 == 0 ? 1 : 0);
    cgWriteBits(image.data() + info.dataAddress + 5, 36, 4, 0x9);
    cgPutBE32(image.data() + 6, 0);
    cgPutBE32(image.data() + 6, cgCrc32(image.data(), cgGetBE16(image.data() + 4)));
    ASSERT_TRUE(up.LoadImage(image, error)) << error;
    ASSERT_TRUE(up.UnpackImage(*layout, error)) << error;
    const CcgUpStdBlock* read = up.GetUnpackedBlock(id);
    ASSERT_NE(read, nullptr);
    const std::string* row1 = read->GetRowBytes(0);
    const std::string* row2 = read->GetRowBytes(1);
    ASSERT_NE(row1, nullptr);
    ASSERT_NE(row2, nullptr);
    EXPECT_EQ(Bytes(row1->begin(), row1->end()), Bytes(image.begin() + info.dataAddress,
                                                       image.begin() + info.dataAddress + 5));

    // With row 1 as its base, the block is the image's again but for the
    // pad bits of row 2, which has no base; without it row 1 is its entry.
    const Bytes based = pack(row1);
    Bytes expected = image;
    cgWriteBits(expected.data() + info.dataAddress + 5, 36, 4, 0);
    EXPECT_EQ(Bytes(based.begin() + info.dataAddress, based.begin() + info.dataAddress + 10),
              Bytes(expected.begin() + info.dataAddress, expected.begin() + info.dataAddress + 10));
    const Bytes plain = pack(nullptr);
    EXPECT_TRUE(cgBitsAreZero(plain.data() + info.dataAddress, 12, 40));

    // A base of another length than a row is no base.
    CcgPackedBlock rows(rowsLayout);
    rows.AddRow();
    EXPECT_FALSE(rows.SetRowBase(0, std::string(4, '\x7F')));
    EXPECT_FALSE(rows.SetRowBase(1, *row1));
}

}} // namespace
