// Entry and block layout building: the fault messages with their exact
// texts, the running position, and the region and codeplug layout queries.
#include "platform/cg/cg.h"
#include "platform/win/msgbox.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace { namespace TAVIK_TEST_FILE {

// The layout's self-checks reach message boxes: in Russian, as every text
// the user sees.
const char kOutside[] = "ОШИБКА! - Поле (Name) выходит за наибольший размер записи. \t\t\t\t\t\t\t"
                        "Проверьте смещение в байтах (отсчёт от 0)";
// The field name is put into the text in brackets, so these constants only match when the builder
// is given the name "Name".
const char kOverlap[] = "ОШИБКА! - Поле (Name) перекрывает предыдущее поле";
// The block id is written out as byte and bit, here (3,1). The space at the end is part of the
// text, and the comparison is exact.
const char kTotal[] = "ОШИБКА - Общий размер полей не может быть больше размера записи. Блок: байт 3, бит 1 ";

TEST(LayoutMessages, HaveTheExactTexts)
{
    EXPECT_EQ(cgFieldOutsideEntryText("Name"), kOutside);
    EXPECT_EQ(cgFieldOverlapText("Name"), kOverlap);
    EXPECT_EQ(cgTotalFieldSizeText(CcgBlockID(3, 1)), kTotal);
    EXPECT_EQ(cgFieldGapText("Name"), "Между полем Name и предыдущим полем есть промежуток");
}

// One entry to build and the faults it should raise. The expected boxes are compared in the order
// they are shown. A gap raises no box, so it has a flag of its own.
struct BuildCase {
    const char* what;
    unsigned entryBytes;
    // fields: byte, msb, length
    std::vector<std::array<unsigned, 3>> fields;
    std::vector<std::string> expectedBoxes;
    bool gap;
};

class EntryBuilderTest : public ::testing::TestWithParam<BuildCase> {};

// Feeds the fields to the builder one after another, as a real layout would be built, and then
// checks the boxes, the gap text and the finished entry.
TEST_P(EntryBuilderTest, ReportsFaultsAndGoesOn)
{
    const BuildCase& c = GetParam();
    // This has to exist before the builder does, as the faults are shown while the fields are
    // being added.
    win::ScopedRecordingMessageBoxes boxes;
    auto* entry = new CcgEntryLayout;
    // The block and the builder work on the same entry. The builder gets its size limit and the id
    // for the total-size message from the block, which is why the id must be (3,1) to match
    // kTotal.
    CcgOneDimBlockLayout block(CcgBlockID(3, 1).GetAbsoluteBitNum(), entry, BLOCK_FMT_4, UNIT_TYPE_BYTES, 0,
                               c.entryBytes, "block");
    CcgEntryBuilder builder(entry, block.GetEntrySizeInBits(), block.GetBlockID());
    unsigned key = 100;
    // The key goes up with each field, so no field is refused as a duplicate and the final count
    // can equal the number of fields. The case lists byte, top bit, length, but the constructor
    // wants the length second, hence f[2] before f[1].
    for (const auto& f : c.fields)
        builder.Add(key++, new CcgNumFieldLayout(f[0], f[2], f[1]), "Name");
    builder.Finish();
    std::vector<std::string> shown;
    for (const auto& b : boxes.shown) {
        shown.push_back(b.text);
        EXPECT_EQ(b.type & win::MB_TYPEMASK, win::MB_OK);
    }
    EXPECT_EQ(shown, c.expectedBoxes) << c.what;
    // A gap only shows in GetLastGapText, which stays empty when the fields join up or overlap.
    EXPECT_EQ(!builder.GetLastGapText().empty(), c.gap) << c.what;
    // The build goes on: every field is in the entry.
    EXPECT_EQ(entry->GetCount(), c.fields.size()) << c.what;
}

// Bits count down from 7. After {0, 7, 3} the next free bit is 4, so {0, 4, 5} joins on, while {1,
// 7, 8} leaves a gap. In a two-byte entry {1, 3, 8} starts after 12 bits and ends at 20, past 16.
// Two 8-bit fields on one byte overlap and also total 16 bits against 8, so they raise two boxes.
// The case {0, 7, 16}, {1, 7, 8} has three bytes so that its total of 24 bits just fits and only
// the overlap is reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, EntryBuilderTest,
    ::testing::Values(
        BuildCase{"fields filling the entry", 2, {{0, 7, 3}, {0, 4, 5}, {1, 7, 8}}, {}, false},
        BuildCase{"a gap is formatted, never shown", 2, {{0, 7, 3}, {1, 7, 8}}, {}, true},
        BuildCase{"same byte, later bit is a gap", 1, {{0, 7, 2}, {0, 3, 4}}, {}, true},
        BuildCase{"same byte, earlier bit overlaps", 1, {{0, 7, 4}, {0, 5, 2}}, {kOverlap}, false},
        BuildCase{"an earlier byte overlaps", 3, {{0, 7, 16}, {1, 7, 8}}, {kOverlap}, false},
        BuildCase{"a field past the entry", 2, {{1, 7, 16}}, {kOutside}, false},
        BuildCase{"a field starting mid-byte past the entry", 2, {{1, 3, 8}}, {kOutside}, false},
        BuildCase{"overlapping fields add up past the entry", 1, {{0, 7, 8}, {0, 7, 8}}, {kOverlap, kTotal},
                  false}));

TEST(EntryLayout, AKeyAlreadyPresentKeepsItsFirstLayout)
{
    CcgEntryLayout entry;
    EXPECT_TRUE(entry.AddField(9571, new CcgNumFieldLayout(0, 8, 7)));
    EXPECT_FALSE(entry.AddField(9571, new CcgNumFieldLayout(4, 16, 7)));
    ASSERT_NE(entry.GetField(9571), nullptr);
    // The two layouts differ in their byte, 0 and 4, so the offset tells which one was kept.
    EXPECT_EQ(entry.GetField(9571)->GetByteOffset(), 0u);
    EXPECT_EQ(entry.GetCount(), 1u);
    EXPECT_EQ(entry.GetField(1), nullptr);
}

TEST(RunningPosition, MovesPastAField)
{
    struct Case {
        unsigned byte, bit, length, wantByte, wantBit;
    };
    // Take {0, 2, 12}: three bits finish byte 0, eight fill byte 1 and one goes into byte 2, so
    // the position becomes byte 2, bit 6. A field that ends on a byte boundary moves to bit 7 of
    // the next byte, and a length of 0 moves nothing.
    for (const Case& c : {Case{0, 7, 3, 0, 4}, Case{0, 7, 8, 1, 7}, Case{0, 2, 12, 2, 6}, Case{5, 0, 1, 6, 7},
                          Case{38, 7, 56, 45, 7}, Case{0, 7, 0, 0, 7}}) {
        unsigned byte = c.byte, bit = c.bit;
        cgUpdateAsPerByteSpread(byte, bit, c.length);
        EXPECT_EQ(byte, c.wantByte) << c.byte << "/" << c.bit << "+" << c.length;
        EXPECT_EQ(bit, c.wantBit) << c.byte << "/" << c.bit << "+" << c.length;
    }
    // The same function must also accept a signed byte and an unsigned char bit. Four bits from
    // bit 3 use up byte 1.
    int byte = 1;
    unsigned char bit = 3;
    cgUpdateAsPerByteSpread(byte, bit, 4);
    EXPECT_EQ(byte, 2);
    EXPECT_EQ(bit, 7);
}

TEST(BlockLayouts, KnowTheirShape)
{
    CcgOneDimBlockLayout one(CcgBlockID(6, 0).GetAbsoluteBitNum(), nullptr, BLOCK_FMT_6, UNIT_TYPE_BYTES, 1, 24,
                             "Конвенциональная персональность", 7);
    EXPECT_EQ(one.GetBlockID(), CcgBlockID(6, 0));
    EXPECT_EQ(one.GetDim(), BLOCK_DIM_ONE);
    // The size was given as 24 bytes, and 24 * 8 = 192 bits.
    EXPECT_EQ(one.GetEntrySizeInBits(), 192u);
    EXPECT_EQ(one.GetEntriesPerRow(), 1u);
    EXPECT_EQ(one.GetPassThrough(), 7u);
    // The constructor was given a null entry layout, yet the block has one that fields can be
    // added to.
    ASSERT_NE(one.GetEntryLayout(), nullptr);

    CcgTwoDimBlockLayout nibbles(CcgBlockID(1, 5).GetAbsoluteBitNum(), nullptr, BLOCK_FMT_18, UNIT_TYPE_BITS, 1, 16,
                                 4, "Номер телефона");
    EXPECT_EQ(nibbles.GetDim(), BLOCK_DIM_TWO);
    EXPECT_EQ(nibbles.GetEntriesPerRow(), 16u);
    EXPECT_EQ(nibbles.GetEntrySizeInBits(), 4u);
    // A size of 4 bits is rounded up to whole bytes, so a nibble still needs one byte.
    EXPECT_EQ(nibbles.GetEntrySizeInBytes(), 1u);
}

TEST(CodeplugLayout, AnswersForItsRegions)
{
    auto* layout = new CcgCpLayout(1, 0, 8128, new CcgConfigLayout("cfg", 0, 0, 1), 2);
    std::unique_ptr<CcgCpLayout> owner(layout);
    EXPECT_EQ(layout->GetReadOnlyRegionMaxSize(), 0);

    auto* ro = new CcgRegionLayout(0, 127, CcgLayoutOptions(0), 1);
    EXPECT_TRUE(ro->AddBlockLayout(new CcgOneDimBlockLayout(0, nullptr, 4, 0, 0, 82, "a")));
    // A region takes a block id only once, and it refuses a null block too.
    EXPECT_FALSE(ro->AddBlockLayout(new CcgOneDimBlockLayout(0, nullptr, 4, 0, 0, 82, "again")));
    EXPECT_FALSE(ro->AddBlockLayout(nullptr));
    layout->AddReadOnlyRegionLayout(ro);
    // Both ends count: 0 to 127 is 128 bytes. Before the region was added the answer was 0.
    EXPECT_EQ(layout->GetReadOnlyRegionMaxSize(), 128);

    auto* rw = new CcgRegionLayout(128, 128 + 8000 - 1, CcgLayoutOptions(0), 0);
    rw->AddBlockLayout(new CcgOneDimBlockLayout(CcgBlockID(1, 1).GetAbsoluteBitNum(), nullptr, 4, 0, 0, 32, "b"));
    layout->AddReadWriteRegionLayout(rw);
    EXPECT_EQ(rw->GetMaxPossibleSize(), 8000);
    EXPECT_TRUE(layout->GetConfig().IsRwRegionSizeAtLeastMinRequired());

    EXPECT_NE(layout->GetBlockLayout(CcgBlockID(0, 0)), nullptr);
    EXPECT_NE(layout->GetBlockLayout(CcgBlockID(1, 1)), nullptr);
    EXPECT_EQ(layout->GetBlockLayout(CcgBlockID(3, 3)), nullptr);
    // Whether a block is read-only follows from the region that holds it. For a block in neither
    // region, known is false.
    EXPECT_TRUE(layout->GetPackOptions(CcgBlockID(0, 0)).readOnly);
    EXPECT_FALSE(layout->GetPackOptions(CcgBlockID(1, 1)).readOnly);
    EXPECT_FALSE(layout->GetPackOptions(CcgBlockID(3, 3)).known);
    ASSERT_EQ(layout->GetAllBlocks().size(), 2u);
    // The blocks of the read-only region come first.
    EXPECT_EQ(layout->GetAllBlocks()[0]->GetBlockID(), CcgBlockID(0, 0));

    // A region whose end lies before its start has no room; a tiny RW region
    // is below the configuration's minimum.
    CcgRegionLayout empty(128, 127, CcgLayoutOptions(0), 0);
    // The size is end - start + 1, here 127 - 128 + 1 = 0.
    EXPECT_EQ(empty.GetMaxPossibleSize(), 0);
    CcgCpLayout small(1, 0, 8128, CcgConfigLayout("cfg", 0, 0, 1), 2);
    // 128 to 140 gives only 13 bytes, less than the minimum of 66.
    small.AddReadWriteRegionLayout(new CcgRegionLayout(128, 140, CcgLayoutOptions(0), 0));
    EXPECT_FALSE(small.GetConfig().IsRwRegionSizeAtLeastMinRequired());
    EXPECT_EQ(small.GetConfig().RwRegionMinimumSize(), 66);
}

}} // namespace
