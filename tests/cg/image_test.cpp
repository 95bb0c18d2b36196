// The image format: packed blocks placed into an image and split back into
// unpacked blocks, the directory queries, and images refused for damage.
#include "platform/cg/cg.h"
#include "platform/win/msgbox.h"
#include "tests/app/heap_secret_watch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace { namespace TAVIK_TEST_FILE {

// A block id is a pair, a byte and a bit within it. GetAbsoluteBitNum folds the pair into one
// number, which the block layout constructors take and which VectorOf uses as an index into the
// type control table.
const CcgBlockID kRadInfo(0, 0), kMdf(0, 1), kRadCfg(1, 1), kCnvPer(6, 0), kAlias(6, 1), kPhone(1, 5),
    kPerAsgn(1, 2), kOptBoard(2, 5);

// Builds an entry layout from key and field pairs. AddField refuses a key that is already present
// and its result is ignored here, so a key listed twice would silently keep its first field. The
// raw pointer goes straight into a block layout constructor and nothing in these tests deletes it.
CcgEntryLayout* Entry(std::initializer_list<std::pair<unsigned, CcgFieldLayout*>> fields)
{
    auto* e = new CcgEntryLayout;
    for (const auto& [key, f] : fields)
        e->AddField(key, f);
    return e;
}

// A small codeplug layout with every kind of block: single entries, a record
// set with bytes no field covers, a row of text characters, a row of nibbles,
// rows of child entries.
std::unique_ptr<CcgCpLayout> MakeLayout(int rwSize = 8000, int extraFieldByte = -1)
{
    // The total size is the 128 bytes of the read-only region plus rwSize, 8128 by default. A test
    // that wants a cramped image passes a smaller rwSize.
    auto layout = std::make_unique<CcgCpLayout>(1, 0, 128 + rwSize, new CcgConfigLayout("test", 0, 0, 1), 2);
    auto* ro = new CcgRegionLayout(0, 127, CcgLayoutOptions(0), 1);
    // Mind the argument order: a number field takes byte, length in bits and top bit, while text
    // and character fields take byte, top bit and bits per character, and text adds a character
    // count. So 9141 is two 4-bit characters in byte 30, and 9592 fills byte 81, the last of the
    // 82-byte entry.
    ro->AddBlockLayout(new CcgOneDimBlockLayout(
        kRadInfo.GetAbsoluteBitNum(),
        Entry({{9114, new CcgStrFieldLayout(0, 7, 8, 10)}, {9141, new CcgStrFieldLayout(30, 7, 4, 2)},
               {9590, new CcgNumFieldLayout(62, 16, 7)}, {9592, new CcgNumFieldLayout(81, 8, 7)}}),
        BLOCK_FMT_4, UNIT_TYPE_BYTES, 0, 82, "info"));
    // Field 9432 is four bits from bit 3 down, the low half of byte 3, so a value of 3 is stored
    // there as 0x03.
    ro->AddBlockLayout(new CcgOneDimBlockLayout(
        kMdf.GetAbsoluteBitNum(),
        Entry({{9431, new CcgNumFieldLayout(0, 8, 7)}, {9432, new CcgNumFieldLayout(3, 4, 3)}}), BLOCK_FMT_4,
        UNIT_TYPE_BYTES, 0, 9, "mdf"));
    layout->AddReadOnlyRegionLayout(ro);

    // Both ends of a region are inclusive, hence the -1: the default region runs from 128 to 8127
    // and holds 8000 bytes.
    auto* rw = new CcgRegionLayout(128, 128 + rwSize - 1, CcgLayoutOptions(0), 0);
    rw->AddBlockLayout(new CcgOneDimBlockLayout(
        kRadCfg.GetAbsoluteBitNum(),
        Entry({{4001, new CcgNumFieldLayout(0, 1, 7)}, {4002, new CcgNumFieldLayout(2, 16, 7)}}), BLOCK_FMT_4,
        UNIT_TYPE_BYTES, 0, 32, "radcfg"));
    // Field 9001 takes byte 0 and the 14 characters of 9002 take bytes 1 to 14. Bytes 15 to 23 of
    // the 24-byte entry belong to no field, which lets PackSample plant a byte there and look for
    // it after unpacking.
    auto* per = Entry({{9001, new CcgNumFieldLayout(0, 8, 7)}, {9002, new CcgStrFieldLayout(1, 7, 8, 14)}});
    // The default of -1 adds nothing. An offset of 24 or more puts field 9003 outside the 24-byte
    // entry, for a layout that disagrees with the packed image.
    if (extraFieldByte >= 0)
        per->AddField(9003, new CcgNumFieldLayout(static_cast<unsigned>(extraFieldByte), 8, 7));
    rw->AddBlockLayout(
        new CcgOneDimBlockLayout(kCnvPer.GetAbsoluteBitNum(), per, BLOCK_FMT_6, UNIT_TYPE_BYTES, 1, 24, "per"));
    // For a block of rows the last two numbers are the entries a row can hold and the size of one
    // entry in the given unit: here 14 entries of one byte.
    rw->AddBlockLayout(new CcgTwoDimBlockLayout(kAlias.GetAbsoluteBitNum(),
                                                Entry({{9285, new CcgCharFieldLayout(0, 7, 8)}}), BLOCK_FMT_18,
                                                UNIT_TYPE_BYTES, 1, 14, 1, "alias"));
    // With UNIT_TYPE_BITS the entry size counts bits, so a row holds up to 16 nibbles, two to a
    // byte.
    rw->AddBlockLayout(new CcgTwoDimBlockLayout(kPhone.GetAbsoluteBitNum(),
                                                Entry({{9575, new CcgCharFieldLayout(0, 7, 4)}}), BLOCK_FMT_18,
                                                UNIT_TYPE_BITS, 1, 16, 4, "phone"));
    // Field 9477 is the low three bits of byte 0 and 9480 is the whole of byte 1, so the two-byte
    // entry leaves the top five bits of its first byte uncovered.
    rw->AddBlockLayout(new CcgTwoDimBlockLayout(
        kPerAsgn.GetAbsoluteBitNum(),
        Entry({{9477, new CcgNumFieldLayout(0, 3, 2)}, {9480, new CcgNumFieldLayout(1, 8, 7)}}), BLOCK_FMT_21,
        UNIT_TYPE_BYTES, 0, 16, 2, "perasgn"));
    rw->AddBlockLayout(new CcgTwoDimBlockLayout(kOptBoard.GetAbsoluteBitNum(),
                                                Entry({{9571, new CcgCharFieldLayout(0, 7, 4)}}), BLOCK_FMT_8,
                                                UNIT_TYPE_BITS, 1, 6, 4, "optboard"));
    layout->AddReadWriteRegionLayout(rw);
    return layout;
}

// The cast is unchecked, so the key must name a number field of this layout, and the entry must
// have been added before its data is written. The ASSERT needs a void function and on failure
// leaves only PutNum; the caller goes on.
void PutNum(CcgPackedBlock& b, size_t entry, const CcgBlockLayout& l, unsigned key, int64_t v)
{
    ASSERT_TRUE(static_cast<const CcgNumFieldLayout*>(l.GetEntryLayout()->GetField(key))->Write(b.EntryData(entry), v));
}

// Packs a fixed set of blocks and returns the image.
struct Packed {
    // The blocks are kept next to the image because a test can build a second image from them with
    // another layout.
    std::map<CcgBlockID, std::unique_ptr<CcgPackedBlock>> blocks;
    std::vector<uint8_t> image;
};

// Fills one block for every id of the layout and then builds the image. It returns a value, so it
// can only use EXPECT, not ASSERT: after a failure it still returns whatever was built.
Packed PackSample(const CcgCpLayout& layout)
{
    Packed p;
    // The map holds pointers, so a reference returned here stays valid while further blocks are
    // inserted. Calling it again with the same id would destroy the earlier block and leave its
    // references dangling.
    auto make = [&](const CcgBlockID& id) -> CcgPackedBlock& {
        p.blocks[id] = std::make_unique<CcgPackedBlock>(*layout.GetBlockLayout(id));
        return *p.blocks[id];
    };
    const CcgBlockLayout& info = *layout.GetBlockLayout(kRadInfo);
    CcgPackedBlock& b00 = make(kRadInfo);
    b00.AddEntry();
    static_cast<const CcgStrFieldLayout*>(info.GetEntryLayout()->GetField(9114))->Write(b00.EntryData(0), "SN12345");
    static_cast<const CcgStrFieldLayout*>(info.GetEntryLayout()->GetField(9141))->Write(b00.EntryData(0), "11");
    // 8128 is 0x1FC0, stored high byte first, so bytes 62 and 63 become 0x1F and 0xC0. The packing
    // test looks for exactly those two.
    PutNum(b00, 0, info, 9590, 8128);
    PutNum(b00, 0, info, 9592, 255);

    CcgPackedBlock& b01 = make(kMdf);
    b01.AddEntry();
    PutNum(b01, 0, *layout.GetBlockLayout(kMdf), 9432, 3);

    CcgPackedBlock& cfg = make(kRadCfg);
    cfg.AddEntry();
    PutNum(cfg, 0, *layout.GetBlockLayout(kRadCfg), 4001, 1);
    PutNum(cfg, 0, *layout.GetBlockLayout(kRadCfg), 4002, 0xBEEF);

    const CcgBlockLayout& perL = *layout.GetBlockLayout(kCnvPer);
    CcgPackedBlock& per = make(kCnvPer);
    for (int i = 0; i < 3; ++i) {
        // The raw string has the full entry size of 24 bytes. It goes in first and the fields are
        // written over it, so byte 20 keeps its mark of 0xA0, 0xA1 or 0xA2.
        std::string raw(24, '\0');
        raw[20] = static_cast<char>(0xA0 + i); // a byte no field covers
        per.AddEntry(&raw);
        PutNum(per, i, perL, 9001, 10 + i);
        static_cast<const CcgStrFieldLayout*>(perL.GetEntryLayout()->GetField(9002))
            ->Write(per.EntryData(i), "Канал-" + std::to_string(i + 1));
    }

    const auto* aliasChar =
        static_cast<const CcgCharFieldLayout*>(layout.GetBlockLayout(kAlias)->GetEntryLayout()->GetField(9285));
    CcgPackedBlock& alias = make(kAlias);
    // Three lengths matter here: a partly filled row, an empty one that must still count as a row,
    // and one of exactly 14 characters that fills the row.
    for (std::string text : {"Дом", "", "Abcdefghijklmn"}) {
        alias.AddRow();
        // Taking the text as unsigned char gives bytes above 127 their values of 128 to 255
        // instead of negative ones. The Cyrillic text goes in byte by byte.
        for (unsigned char ch : text) {
            size_t at = 0;
            // AddRowEntry appends to the row added last and reports through the second argument
            // the index that EntryData expects. That index has to be taken from here, since it is
            // not the position within the row.
            EXPECT_TRUE(alias.AddRowEntry(nullptr, &at));
            aliasChar->Write(alias.EntryData(at), ch);
        }
    }
    EXPECT_FALSE(alias.AddRowEntry()); // the row is full

    const auto* digit =
        static_cast<const CcgCharFieldLayout*>(layout.GetBlockLayout(kPhone)->GetEntryLayout()->GetField(9575));
    CcgPackedBlock& phone = make(kPhone);
    // These are the 16 characters from 0x30 to 0x3F, whose low nibbles run from 0 to 15. Every
    // value of a 4-bit character is covered, and the first row is filled to its limit of 16.
    for (std::string text : {"0123456789:;<=>?", "5551"}) {
        phone.AddRow();
        for (unsigned char ch : text) {
            size_t at = 0;
            EXPECT_TRUE(phone.AddRowEntry(nullptr, &at));
            digit->Write(phone.EntryData(at), ch);
        }
    }

    const CcgBlockLayout& asgL = *layout.GetBlockLayout(kPerAsgn);
    CcgPackedBlock& asg = make(kPerAsgn);
    for (int zone = 0; zone < 2; ++zone) {
        asg.AddRow();
        // The first row gets 3 entries and the second all 16, so the reader has to take the length
        // of a row from the image rather than assume full rows.
        for (int ch = 0; ch < (zone == 0 ? 3 : 16); ++ch) {
            size_t at = 0;
            EXPECT_TRUE(asg.AddRowEntry(nullptr, &at));
            // The value alternates between 1 and 2, both within three bits. Entry 15 gets 1 + 15 %
            // 2 = 2, which the round trip checks.
            PutNum(asg, at, asgL, 9477, 1 + (ch % 2));
            PutNum(asg, at, asgL, 9480, ch);
        }
    }

    CcgPackedBlock& ob = make(kOptBoard);
    ob.AddRow();
    const auto* nib =
        static_cast<const CcgCharFieldLayout*>(layout.GetBlockLayout(kOptBoard)->GetEntryLayout()->GetField(9571));
    // Six characters fill the row of six nibbles.
    for (unsigned char ch : std::string("01:;2?")) {
        size_t at = 0;
        ob.AddRowEntry(nullptr, &at);
        nib->Write(ob.EntryData(at), ch);
    }

    // The image builder takes plain pointers, so this view owns nothing and is only valid while
    // p.blocks holds the blocks.
    std::map<CcgBlockID, const CcgPackedBlock*> view;
    for (const auto& [id, b] : p.blocks)
        view[id] = b.get();
    std::string error;
    EXPECT_TRUE(cgBuildImage(layout, view, p.image, error)) << error;
    return p;
}

// Joins the characters of one row into a string, giving an empty string for a row without entries.
// The key must name a character field, because the cast is unchecked.
std::string RowText(const CcgUpStdBlock& b, size_t row, unsigned key)
{
    std::string text;
    for (size_t j = 0; j < b.GetRowEntryCount(row); ++j)
        text.push_back(static_cast<char>(
            static_cast<const CcgCharField*>(b.GetRowEntry(row, j)->GetField(key))->GetValue()));
    return text;
}

TEST(Image, PacksToTheFullRegionWithSizeAndChecksum)
{
    auto layout = MakeLayout();
    Packed p = PackSample(*layout);
    ASSERT_EQ(p.image.size(), 8128u);
    // The total image size is stored in bytes 125 and 126, high byte first: 0x1F * 256 + 0xC0 =
    // 8128.
    EXPECT_EQ(p.image[125] * 256 + p.image[126], 8128);
    unsigned sum = 0;
    // The sum runs over all 128 bytes of the read-only region, the stored checksum among them. The
    // checksum is chosen so that the whole region adds up to 0 modulo 256.
    for (unsigned i = 0; i < 128; ++i)
        sum += p.image[i];
    EXPECT_EQ(sum % 256, 0u);
    // Block (0,0) at 0 with its bytes 62-63, (0,1) at 91.
    EXPECT_EQ(p.image[62], 0x1F);
    EXPECT_EQ(p.image[63], 0xC0);
    // Block (0,1) starts at 91 and field 9432 lies in its byte 3, so the value 3 is found at 94.
    EXPECT_EQ(p.image[94], 0x03);
    // The read-write region after the last block is filler.
    EXPECT_EQ(p.image.back(), 0xFF);
}

TEST(Image, RoundTripsEveryKindOfBlock)
{
    auto layout = MakeLayout();
    Packed p = PackSample(*layout);
    CcgQelUp up;
    std::string error;
    // The image has to be loaded before it can be unpacked: LoadImage works without a layout, and
    // UnpackImage then applies one to the loaded bytes.
    ASSERT_TRUE(up.LoadImage(p.image, error)) << error;
    ASSERT_TRUE(up.UnpackImage(*layout, error)) << error;

    const CcgUpStdBlock* info = up.GetUnpackedBlock(kRadInfo);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->GetStatus(), 1);
    EXPECT_EQ(static_cast<const CcgStrField*>(info->GetFirstEntry()->GetField(9114))->GetValue(), "SN12345");
    EXPECT_EQ(info->GetFirstEntry()->GetField(9141)->GetData(), 11);
    EXPECT_EQ(info->GetFirstEntry()->GetField(9590)->GetData(), 8128);
    EXPECT_EQ(info->GetFirstEntry()->GetField(9592)->GetData(), 255);
    EXPECT_EQ(up.GetUnpackedBlock(kMdf)->GetFirstEntry()->GetField(9432)->GetData(), 3);

    const CcgUpEntry* cfg = up.GetUnpackedBlock(kRadCfg)->GetFirstEntry();
    EXPECT_EQ(cfg->GetField(4001)->GetData(), 1);
    EXPECT_EQ(cfg->GetField(4002)->GetData(), 0xBEEF);

    const CcgUpStdBlock* per = up.GetUnpackedBlock(kCnvPer);
    ASSERT_EQ(per->GetNumEntries(), 3u);
    for (unsigned i = 0; i < 3; ++i) {
        const CcgUpEntry* e = per->GetEntry(i);
        // Row numbers count from 1 while GetEntry counts from 0.
        EXPECT_EQ(e->GetRowNumber(), i + 1);
        EXPECT_EQ(e->GetField(9001)->GetData(), int(10 + i));
        EXPECT_EQ(static_cast<const CcgStrField*>(e->GetField(9002))->GetValue(), "Канал-" + std::to_string(i + 1));
        ASSERT_EQ(e->GetRawBytes().size(), 24u);
        EXPECT_EQ(static_cast<uint8_t>(e->GetRawBytes()[20]), 0xA0 + i); // bits outside every field survive
    }
    // Key 4001 belongs to block (1,1), so an entry of this block must not claim to have it.
    EXPECT_FALSE(per->GetEntry(0)->HasKey(4001));

    const CcgUpStdBlock* alias = up.GetUnpackedBlock(kAlias);
    ASSERT_EQ(alias->GetNumRows(), 3u);
    EXPECT_EQ(RowText(*alias, 0, 9285), "Дом");
    // The empty row in the middle must be kept, otherwise the third text would move up to row 1.
    EXPECT_EQ(alias->GetRowEntryCount(1), 0u);
    EXPECT_EQ(RowText(*alias, 2, 9285), "Abcdefghijklmn");
    // Like row numbers, entry numbers within a row count from 1, so index 4 is entry 5.
    EXPECT_EQ(alias->GetRowEntry(2, 4)->GetEntryNumber(), 5u);

    const CcgUpStdBlock* phone = up.GetUnpackedBlock(kPhone);
    EXPECT_EQ(RowText(*phone, 0, 9575), "0123456789:;<=>?");
    EXPECT_EQ(RowText(*phone, 1, 9575), "5551");

    const CcgUpStdBlock* asg = up.GetUnpackedBlock(kPerAsgn);
    ASSERT_EQ(asg->GetNumRows(), 2u);
    EXPECT_EQ(asg->GetRowEntryCount(0), 3u);
    EXPECT_EQ(asg->GetRowEntryCount(1), 16u);
    EXPECT_EQ(asg->GetRowEntry(1, 15)->GetField(9480)->GetData(), 15);
    EXPECT_EQ(asg->GetRowEntry(1, 15)->GetField(9477)->GetData(), 2);
    EXPECT_EQ(asg->GetRowEntry(1, 15)->GetRowNumber(), 2u);

    EXPECT_EQ(RowText(*up.GetUnpackedBlock(kOptBoard), 0, 9571), "01:;2?");
}

TEST(Image, DirectoryLeadsToEachBlock)
{
    auto layout = MakeLayout();
    Packed p = PackSample(*layout);
    CcgQelUp up;
    std::string error;
    ASSERT_TRUE(up.LoadImage(p.image, error)) << error;

    // Byte 5 of block (2,5) from its start: the entries per row.
    const int order = up.GetTypeControlBlock().GetSetOrder(kOptBoard);
    // Set orders count from 1, and 0 means that the image has no such block. Without this check
    // the vector of order 0, which is 0, would be taken for the start of a block.
    ASSERT_GT(order, 0);
    // A vector is an offset from the start of the image, not of the read-write region, so it can
    // be passed to GetByte as it is.
    const unsigned start = up.GetVectorBlock().GetVector(order);
    EXPECT_EQ(up.GetImage().GetByte(start + 5), 6);
    EXPECT_EQ(up.GetTypeControlBlock().GetSetOrder(CcgBlockID(4, 1)), 0);
    EXPECT_EQ(up.GetVectorBlock().GetVector(0), 0u);

    // Bytes of blocks, also before a layout is known.
    unsigned index = 0;
    ASSERT_TRUE(up.GetImageIndex(kRadInfo, 62, index));
    EXPECT_EQ(index, 62u);
    // GetImageIndex adds the byte within the block to the start of the block: 91 + 3 = 94.
    ASSERT_TRUE(up.GetImageIndex(kMdf, 3, index));
    EXPECT_EQ(index, 94u);
    EXPECT_EQ(up.GetByte(index), 3);
    ASSERT_TRUE(up.GetImageIndex(kRadCfg, 2, index));
    // Field 4002 holds 0xBEEF from byte 2 on, high byte first, so byte 2 is 0xBE.
    EXPECT_EQ(up.GetByte(index), 0xBE);
    // The block's entry has 32 bytes, 0 to 31, so 32 is the first offset refused.
    EXPECT_FALSE(up.GetImageIndex(kRadCfg, 32, index));
    EXPECT_FALSE(up.GetImageIndex(CcgBlockID(4, 1), 0, index));
    // Offset 91 from the start of block (0,0) is where block (0,1) begins. An offset must not run
    // on into the neighbouring block.
    EXPECT_FALSE(up.GetImageIndex(kRadInfo, 91, index));
}

TEST(Image, BlocksThatDoNotFitTheRegionAreRefused)
{
    // 150 bytes are too few: the directory takes 66, the entry of block (1,1) 32 and the three
    // entries of block (6,0) 72, which makes 170 before any of the other blocks. The blocks are
    // packed with the roomy layout, so only the building of the image can fail.
    auto layout = MakeLayout(150);
    auto full = MakeLayout();
    Packed p = PackSample(*full);
    std::map<CcgBlockID, const CcgPackedBlock*> view;
    for (const auto& [id, b] : p.blocks)
        view[id] = b.get();
    std::vector<uint8_t> image;
    std::string error;
    EXPECT_FALSE(cgBuildImage(*layout, view, image, error));
    EXPECT_NE(error.find("не помещаются"), std::string::npos);
}

// Recomputes the CRC of the read-write region after a test damaged it on
// purpose, so that the damage behind it is what gets found.
void FixRwCrc(std::vector<uint8_t>& image)
{
    uint8_t* base = image.data() + 128;
    // The used length sits at offset 4 of the region and sets how far the CRC reaches. It must be
    // intact when this is called: the case that damages it leaves the CRC alone, as a length of
    // 0xFFF0 would make the sum run past the 8128-byte image.
    const unsigned used = cgGetBE16(base + 4);
    // The CRC covers its own four bytes at offsets 6 to 9 as zeros, so they have to be cleared
    // before it is computed.
    cgPutBE32(base + 6, 0);
    cgPutBE32(base + 6, cgCrc32(base, used));
}

// Finds a block in the raw bytes through the directory, so the damage cases need no fixed offsets.
// The block must be in the image: an absent one has order 0, and the two-byte vectors start with
// order 1.
unsigned VectorOf(const std::vector<uint8_t>& image, const CcgBlockID& id)
{
    const unsigned order = image[128 + cgfmt::kTypeControlOffset + id.GetAbsoluteBitNum()];
    return cgGetBE16(image.data() + 128 + cgfmt::kVectorOffset + 2 * (order - 1));
}

struct Damage {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> apply;
    const char* expected; // a piece of the message
};

class DamagedImageTest : public ::testing::TestWithParam<Damage> {};

// Each case damages its own copy of a good image. Some faults are found while loading and others
// only while unpacking, so the two calls are chained and one message is checked for both.
TEST_P(DamagedImageTest, IsRefusedWithAMessageAndKeepsNothing)
{
    auto layout = MakeLayout();
    Packed p = PackSample(*layout);
    std::vector<uint8_t> image = p.image;
    GetParam().apply(image);
    CcgQelUp up;
    std::string error;
    const bool ok = up.LoadImage(image, error) && up.UnpackImage(*layout, error);
    EXPECT_FALSE(ok) << GetParam().what;
    EXPECT_NE(error.find(GetParam().expected), std::string::npos) << GetParam().what << ": " << error;
    // Block (1,1) is itself undamaged in several of the cases, yet it must not be available after
    // a failure.
    EXPECT_EQ(up.GetUnpackedBlock(kRadCfg), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedImageTest,
    ::testing::Values(
        Damage{"empty", [](auto& im) { im.clear(); }, "короче области только для чтения"},
        Damage{"truncated in the read-only region", [](auto& im) { im.resize(100); }, "короче"},
        Damage{"truncated after it", [](auto& im) { im.resize(5000); }, "не совпадает с его длиной"},
        Damage{"longer than it says", [](auto& im) { im.push_back(0); }, "не совпадает с его длиной"},
        Damage{"read-only checksum", [](auto& im) { im[5] ^= 0x10; }, "контрольная сумма области только для чтения"},
        Damage{"no directory", [](auto& im) { im[128] = 0; }, "нет каталога"},
        Damage{"unknown directory version",
               [](auto& im) {
                   // The CRC is deliberately not repaired here: the version has to be reported,
                   // not the CRC mismatch that this change causes as well.
                   im[130] = 9;
               },
               "версия каталога"},
        Damage{"read-write CRC", [](auto& im) { im[VectorOf(im, kRadCfg) + 10] ^= 1; }, "чтения-записи"},
        Damage{"used length beyond the image",
               [](auto& im) {
                   // 0xFFF0 is 65520, far beyond the 8128 bytes of the image. The length must be
                   // refused before it is used as the reach of the CRC.
                   cgPutBE16(im.data() + 132, 0xFFF0);
               },
               "за пределы образа"},
        Damage{"vector outside the image",
               [](auto& im) {
                   // The vector is replaced by 0x7000, or 28672, which lies past the end at 8128.
                   // The CRC is then repaired, or the load would stop there without looking at the
                   // vector.
                   const unsigned order = im[128 + cgfmt::kTypeControlOffset + kRadCfg.GetAbsoluteBitNum()];
                   cgPutBE16(im.data() + 128 + cgfmt::kVectorOffset + 2 * (order - 1), 0x7000);
                   FixRwCrc(im);
               },
               "за пределами образа"},
        Damage{"two blocks with one set order",
               [](auto& im) {
                   // Both type control entries now lead to the same vector, so the directory
                   // contradicts itself even though its CRC is right.
                   im[128 + cgfmt::kTypeControlOffset + kPerAsgn.GetAbsoluteBitNum()] =
                       im[128 + cgfmt::kTypeControlOffset + kRadCfg.GetAbsoluteBitNum()];
                   FixRwCrc(im);
               },
               "противоречив"},
        Damage{"header of another block",
               [](auto& im) {
                   // The first byte of a block's header is compared with the directory entry that
                   // led to it.
                   im[VectorOf(im, kRadCfg)] = 50;
                   FixRwCrc(im);
               },
               "не совпадает с каталогом"},
        Damage{"more rows than the block holds",
               [](auto& im) {
                   // Bytes 3 and 4 of the header hold the number of rows, high byte first. The
                   // sample has 2.
                   cgPutBE16(im.data() + VectorOf(im, kPerAsgn) + 3, 3000);
                   FixRwCrc(im);
               },
               "выходит за пределы образа"},
        Damage{"a row longer than the block allows",
               [](auto& im) {
                   // Byte 8 holds the length of the first row, 3 in the sample. 17 is one more
                   // than the 16 entries the block allows.
                   im[VectorOf(im, kPerAsgn) + 8] = 17;
                   FixRwCrc(im);
               },
               "длиннее"},
        Damage{"an entry too short for the layout's fields",
               [](auto& im) {
                   // The entry shrinks from 24 to 10 bytes, but field 9002 reaches byte 14.
                   // Unpacking it would read into the next entry.
                   const unsigned h = VectorOf(im, kCnvPer);
                   cgPutBE16(im.data() + h + 6, 10);
                   im[h + 5] = 10;
                   FixRwCrc(im);
               },
               "выходит за пределы записи"},
        Damage{"a block of another shape",
               [](auto& im) {
                   const unsigned h = VectorOf(im, kAlias); // rows of characters read as entries
                   im[h + 2] = 0x10;
                   im[h + 5] = 1;
                   FixRwCrc(im);
               },
               "не соответствует разметке"}));

TEST(Image, AFieldReachingPastTheImagesEntryIsRefused)
{
    auto packLayout = MakeLayout();
    Packed p = PackSample(*packLayout);
    // The image is sound and loads, because loading knows nothing of fields. Only unpacking can
    // compare the field at byte 30 with an entry whose last byte is 23.
    auto readLayout = MakeLayout(8000, 30); // a field at byte 30 of a 24-byte entry
    CcgQelUp up;
    std::string error;
    ASSERT_TRUE(up.LoadImage(p.image, error)) << error;
    EXPECT_FALSE(up.UnpackImage(*readLayout, error));
    EXPECT_NE(error.find("поле 9003 блока (6,0) выходит за пределы записи"), std::string::npos) << error;
}

// An image base that answers with the test layout, or refuses.
class TestImageBase : public CcgQelUpCp {
public:
    // The version decides which layout is offered: 255 stands for a version without one, and other
    // values get the test layout.
    int version = 1;
    bool throwMinusFive = false;
    int AppGetImageVersion() override { return version; }
    // The caller receives a raw pointer released from its unique_ptr and has to take over the
    // layout.
    CcgCpLayout* AppCreateLayoutForUnpack(unsigned char v, unsigned char, const std::string&) override
    {
        if (throwMinusFive)
            throw -5;
        return v == 255 ? nullptr : MakeLayout().release();
    }
    std::vector<CcgBlockID> unpacked;
    // The id is recorded before the result is decided, so a block that fails still appears at the
    // end of the list.
    int AppUnpackBlock(const CcgBlockID& id, int, int, CcgXchgInfo*) override
    {
        unpacked.push_back(id);
        return id == kPhone ? failOnPhone : 1;
    }
    // This is the result returned for kPhone, not a flag: 1 lets the block succeed and 0 makes it
    // fail.
    int failOnPhone = 1;
};

TEST(ImageBase, PreparesThenUnpacksEveryBlockInLayoutOrder)
{
    auto layout = MakeLayout();
    Packed p = PackSample(*layout);
    TestImageBase base;
    ASSERT_TRUE(base.PrepareUnpack(p.image, "cfg"));
    ASSERT_NE(base.GetUnpackLayout(), nullptr);
    EXPECT_EQ(base.GetImageVersionByte(), 1);
    ASSERT_TRUE(base.UnpackBlocks(0, 0));
    // The expected order is the one in which MakeLayout adds the blocks, read-only region first.
    // It is not the order of the ids: (6,0) comes before (1,5).
    EXPECT_EQ(base.unpacked, (std::vector<CcgBlockID>{kRadInfo, kMdf, kRadCfg, kCnvPer, kAlias, kPhone, kPerAsgn,
                                                     kOptBoard}));
    // A failing block stops the rest.
    base.unpacked.clear();
    base.failOnPhone = 0;
    EXPECT_FALSE(base.UnpackBlocks(0, 0));
    // The two blocks that follow kPhone in the layout must not have been asked for.
    EXPECT_EQ(base.unpacked.back(), kPhone);
}

TEST(ImageBase, RefusesBeforeAnyBlockIsUnpacked)
{
    // The boxes must be recorded from before the first refusal, so that the error box can be
    // counted and its text compared.
    win::ScopedRecordingMessageBoxes boxes;
    auto layout = MakeLayout();
    Packed p = PackSample(*layout);
    std::vector<uint8_t> damaged = p.image;
    // One flipped bit in the read-only region is enough to break its checksum.
    damaged[7] ^= 1;
    TestImageBase base;
    std::string error;
    EXPECT_FALSE(base.PrepareUnpack(damaged, "cfg", &error));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, error);
    EXPECT_NE(boxes.shown[0].type & win::MB_ICONERROR, 0u);
    EXPECT_FALSE(base.HasImage());
    // Without a loaded image the call fails before AppUnpackBlock is reached, so the list of ids
    // stays empty.
    EXPECT_FALSE(base.UnpackBlocks(0, 0));
    EXPECT_TRUE(base.unpacked.empty());

    // No layout for the version: refused without a second message (the
    // document said why).
    base.version = 255;
    EXPECT_FALSE(base.PrepareUnpack(p.image, "cfg"));
    // The count is still 1, from the damaged image above.
    EXPECT_EQ(boxes.shown.size(), 1u);

    // The document's exception passes through.
    base.version = 1;
    base.throwMinusFive = true;
    EXPECT_THROW(base.PrepareUnpack(p.image, "cfg"), int);
}

TEST(SpaceMap, TellsTheFreeShareOfTheReadWriteRegion)
{
    auto layout = MakeLayout(1000);
    CcgCpSpaceMap* space = layout->GetCpSpaceMap();
    // The region has 1000 bytes, and (1000 - 66) / 1000 is 93.4 percent, cut to 93.
    EXPECT_EQ(space->GetFreeSpacePercent(), 93); // the directory alone: 66 bytes
    space->SetBlockSize(kRadCfg, 432);
    EXPECT_EQ(space->GetBlockSize(kRadCfg), 432u);
    // 66 + 432 = 498 bytes are taken and 502 are free, which is 50.2 percent, cut to 50.
    EXPECT_EQ(space->GetFreeSpacePercent(), 50);
    space->SetBlockSize(kCnvPer, 600);
    // 66 + 432 + 600 = 1098 bytes are more than the region holds. The share stops at 0 instead of
    // going negative.
    EXPECT_EQ(space->GetFreeSpacePercent(), 0);
}


// A text field of an unpacked block may hold a password: freed, it leaves
// no copy of it in the memory given back.
TEST(CgUnpacked, ATextFieldLeavesNoCopyWhenFreed)
{
    const CcgStrFieldLayout layout(0, 7, 8, 20);
    // The two lengths, 7 and 18 characters, take different paths: common string implementations
    // keep a short text inside the string object, here within the field's own heap block, and give
    // a longer one a separate buffer. Both kinds of memory have to be cleared.
    for (const char* secret : {"Qz7#Kp2", "Qz7#Kp2!Vb6%Hn3@Lx"}) {
        SCOPED_TRACE(std::to_string(std::strlen(secret)) + " characters");
        std::string text = secret; // the test's own, moved into the field
        heapwatch::HeapSecretWatch watch(secret);
        {
            // The text is moved rather than copied, so the test adds no heap copy of its own. The
            // inner scope frees the field before the watch is stopped; stopping it earlier would
            // miss the memory being given back.
            auto field = std::make_unique<CcgStrField>(&layout, std::move(text));
            EXPECT_EQ(field->GetValue().size(), std::strlen(secret));
        }
        EXPECT_EQ(watch.Stop(), 0) << "copies of the text left in the heap";
    }
}

}} // namespace
