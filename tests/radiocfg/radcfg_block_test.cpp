// The layout of block (1,1) by codeplug version family: entry size, fields,
// the places the longer entries add and the bits no field covers; built
// without a message.
#include "radiocfg/radcfg_block.h"

#include "identity/model_caps.h"
#include "platform/udc/udc_qel_doc.h"
#include "platform/win/msgbox.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace { namespace TAVIK_TEST_FILE {

struct Place {
    // msb numbers the field's first bit within its first byte, 7 being the highest; the field runs
    // from there towards bit 0 and on into the next byte. {1, 3, 4} is the low half of byte 1, and
    // {22, 7, 16} fills bytes 22 and 23.
    unsigned byte, msb, bits;
};

class RadCfgBlock : public ::testing::Test {
protected:
    void TearDown() override { SetCurrentModelCaps(nullptr); }

    // caps is a member because the current-caps pointer still refers to it after Build returns. A
    // later Build changes the version in that same object, while each returned layout belongs to
    // its caller.
    std::unique_ptr<CcgBlockLayout> Build(int version)
    {
        caps.origCpVer = static_cast<std::uint8_t>(version);
        SetCurrentModelCaps(&caps);
        return std::unique_ptr<CcgBlockLayout>(BuildRadCfgBlockLayout(doc, CcgBlockID(1, 1), version, 0, 0));
    }

    // The bits of the entry that a field covers.
    static std::set<size_t> Covered(const CcgEntryLayout& entry)
    {
        std::set<size_t> bits;
        // The end bit is exclusive, so a one-bit field adds exactly one offset.
        for (size_t i = 0; i < entry.GetCount(); ++i)
            for (size_t b = entry.GetFieldAt(i)->GetStartBit(); b < entry.GetFieldAt(i)->GetEndBit(); ++b)
                bits.insert(b);
        return bits;
    }
    // Turns a byte and bit number into the layout's running offset, where bit 7 comes first:
    // Bit(1, 5) is 8 + 2 = 10.
    static size_t Bit(unsigned byte, unsigned bit) { return byte * 8u + (7u - bit); }

    ModelCaps caps;
    CudcQelDoc doc;
    win::ScopedRecordingMessageBoxes boxes;
};

TEST_F(RadCfgBlock, EntryByVersionFamily)
{
    // Versions 4 to 6 repeat the shapes of 1 to 3. The bits column sums the field lengths, so it
    // stays below the entry size: 236 of 256 bits in the 32-byte entry.
    const struct Case {
        int version;
        unsigned size;
        size_t fields;
        size_t bits;
    } cases[] = {
        {1, 32, 60, 236}, {4, 32, 60, 236}, {2, 50, 77, 357}, {5, 50, 77, 357}, {3, 64, 84, 392}, {6, 64, 84, 392},
    };
    for (const Case& c : cases) {
        auto layout = Build(c.version);
        ASSERT_TRUE(layout) << c.version;
        EXPECT_EQ(layout->GetBlockID(), CcgBlockID(1, 1));
        EXPECT_EQ(layout->GetEntrySizeInBytes(), c.size) << c.version;
        const CcgEntryLayout& entry = *layout->GetEntryLayout();
        EXPECT_EQ(entry.GetCount(), c.fields) << c.version;
        EXPECT_EQ(entry.GetTotalFieldBits(), c.bits) << c.version;
        // The sums above would not reveal a field placed past the end of the entry; this bound
        // does.
        EXPECT_LE(entry.GetMaxEndBit(), c.size * 8u) << c.version;
    }
    EXPECT_TRUE(boxes.shown.empty()) << ::testing::PrintToString(boxes.Texts());
}

TEST_F(RadCfgBlock, PlacesOfTheFields)
{
    const struct Case {
        unsigned key;
        Place place;
    } cases[] = {
        {9338, {0, 7, 1}},  {9360, {1, 3, 4}},  {9356, {4, 7, 8}},   {9361, {7, 5, 6}},  {9545, {22, 7, 16}},
        {9546, {24, 7, 8}}, {2722, {28, 4, 5}}, {2828, {30, 4, 5}},  {57385, {31, 7, 1}}, {2707, {32, 7, 8}},
        {2724, {36, 4, 5}}, {2749, {37, 1, 1}}, {2748, {38, 7, 56}}, {9710, {45, 7, 8}}, {9712, {46, 7, 8}},
        {2755, {50, 7, 8}}, {2761, {54, 0, 1}},
    };
    // The table reaches byte 54, which only the 64-byte entry has, so version 3 serves every row.
    auto layout = Build(3);
    const CcgEntryLayout& entry = *layout->GetEntryLayout();
    for (const Case& c : cases) {
        const CcgFieldLayout* f = entry.GetField(c.key);
        ASSERT_NE(f, nullptr) << c.key;
        EXPECT_EQ(f->GetByteOffset(), c.place.byte) << c.key;
        EXPECT_EQ(f->GetBitNumber(), c.place.msb) << c.key;
        EXPECT_EQ(f->GetLengthInBits(), c.place.bits) << c.key;
    }
    // The loop has already asserted that key 2748 exists, so it is dereferenced here without a
    // check.
    EXPECT_EQ(entry.GetField(2748)->GetKind(), CcgFieldLayout::kString);
    // The password ends at byte 44, the next field starts at byte 45.
    EXPECT_EQ(entry.GetField(2748)->GetEndBit(), 45u * 8u);
}

TEST_F(RadCfgBlock, BitsNoFieldCovers)
{
    auto shortEntry = Build(1);
    const std::set<size_t> covered32 = Covered(*shortEntry->GetEntryLayout());
    for (size_t bit : {Bit(0, 2), Bit(1, 5), Bit(2, 5), Bit(2, 0), Bit(11, 7), Bit(12, 3), Bit(12, 2), Bit(31, 0)})
        EXPECT_EQ(covered32.count(bit), 0u) << bit;
    // The last field takes only the top bit of byte 31, offset 248, which leaves the other seven
    // bits of that byte free.
    EXPECT_EQ(*covered32.rbegin(), Bit(31, 7));

    auto extended = Build(2);
    const std::set<size_t> covered50 = Covered(*extended->GetEntryLayout());
    // These two bits are free in the 32-byte entry, so the longer entries also fill gaps inside
    // the first 32 bytes.
    EXPECT_EQ(covered50.count(Bit(1, 5)), 1u);
    EXPECT_EQ(covered50.count(Bit(12, 2)), 1u);
    EXPECT_EQ(*covered50.rbegin(), Bit(46, 0));   // 9712 ends the entry's fields; 47-49 are empty

    auto third = Build(3);
    const std::set<size_t> covered64 = Covered(*third->GetEntryLayout());
    for (unsigned byte = 50; byte <= 53; ++byte)
        EXPECT_EQ(covered64.count(Bit(byte, 0)), 1u) << byte;
    EXPECT_EQ(covered64.count(Bit(54, 3)), 0u);
    // The last field is the lowest bit of byte 54, offset 54 * 8 + 7 = 439.
    EXPECT_EQ(*covered64.rbegin(), Bit(54, 0));
}

}} // namespace
