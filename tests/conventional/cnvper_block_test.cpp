// Block (6,0): its layout, and personalities packed into it and loaded back
// through the converter document's roads, with the byte cases of the block.
#include "cnvper_doc.h"

#include "conventional/cnvper_formulas.h"
#include "platform/cg/cg_image.h"

#include <gmock/gmock.h>

namespace { namespace TAVIK_TEST_FILE {

using namespace cnvper_test;
using Bytes = std::vector<uint8_t>;

// The bytes of entry n (1-based) of block (6,0) in an image, and where they are.
unsigned EntryAddress(const Bytes& image, int n)
{
    CcgQelUp up;
    std::string error;
    EXPECT_TRUE(up.LoadImage(image, error)) << error;
    CcgImageBlockInfo info;
    EXPECT_TRUE(up.GetBlockInfo(kPerBlock, info));
    return info.dataAddress + 24u * static_cast<unsigned>(n - 1);
}
Bytes Entry(const Bytes& image, int n)
{
    const unsigned at = EntryAddress(image, n);
    return Bytes(image.begin() + at, image.begin() + at + 24);
}
unsigned Word(const Bytes& e, size_t at) { return e[at] * 256u + e[at + 1]; }

// The read-write region's check sum made right after an edit.
void FixCrc(Bytes& image)
{
    uint8_t* base = image.data() + 128;
    cgPutBE32(base + 6, 0);
    cgPutBE32(base + 6, cgCrc32(base, cgGetBE16(base + 4)));
}

class CnvPerBlock : public ::testing::Test {
protected:
    // A new codeplug of the model with a Zuv system stand-in of two systems.
    void New(bool portable)
    {
        doc.caps.portable = portable ? 1 : 0;
        doc.caps.displayType = 1;
        doc.caps.maxCnvPers = 16;
        doc.extra = [](Am_Object& root) {
            root.Get_Part(MDF_PART).Get_Object(MDF_ZUV_CNV).Set(SLOT_VALUE, Am_Value(true));
            Am_Object proto = qelValueHolder.Create("zuv");
            root.Add_Part(6501, CDbRecSet::Make(2, 8, proto));
        };
        doc.New();
        doc.Field(MDF_PART, MDF_RADIO_FORM).Set(SLOT_LIST_INDEX, Am_Value(portable ? 2 : 1));
        base = doc.Value(RADINFO_PART, RADINFO_BASE_FREQ).AsDouble();
    }
    // Three personalities: Ruvio 67.0 receive with a Zuv transmit system,
    // Nemra "023" 12.5 kHz above the base, receive only.
    void FillThree()
    {
        CDbRecSet set = doc.Set();
        ASSERT_TRUE(set.AddRecordsAtEnd(2));
        for (int r = 1; r <= 3; ++r)
            doc.Per(r, CNVPER_RX_FREQ).Set(SLOT_VALUE, Am_Value(base + 1.0));
        doc.Per(1, CNVPER_RX_SQ_TYPE).Set(SLOT_LIST_INDEX, Am_Value(CNVPER_SQ_RUVIO));
        doc.Per(1, CNVPER_RX_EKTO).Set(SLOT_LIST_INDEX, Am_Value(1));
        doc.Per(1, CNVPER_TX_HSS).Set(SLOT_VALUE, Am_Value(Am_String("ZUV-2")));
        doc.Per(2, CNVPER_RX_SQ_TYPE).Set(SLOT_LIST_INDEX, Am_Value(CNVPER_SQ_NEMRA));
        doc.Per(2, CNVPER_RX_NEMRA).Set(SLOT_LIST_INDEX, Am_Value(1));
        doc.Per(2, CNVPER_TX_FREQ).Set(SLOT_VALUE, Am_Value(base + 0.0125));
        doc.Per(3, CNVPER_RX_ONLY).Set(SLOT_VALUE, Am_Value(true));
        doc.Per(3, CNVPER_TX_SQ_TYPE).Set(SLOT_LIST_INDEX, Am_Value(CNVPER_SQ_NEMRA));
        doc.Per(3, CNVPER_BUSY_LOCKOUT).Set(SLOT_LIST_INDEX, Am_Value(2));
    }

    win::ScopedRecordingMessageBoxes boxes;
    CnvPerDoc doc;
    double base = 0.0;
};

TEST_F(CnvPerBlock, LayoutOfFortySevenFieldsWithOneGap)
{
    std::unique_ptr<CcgBlockLayout> block(BuildCnvPerBlockLayout(doc, kPerBlock, 1, 0, 0));
    ASSERT_TRUE(block);
    EXPECT_EQ(block->GetEntrySizeInBytes(), 24u);
    EXPECT_EQ(block->GetEntryLayout()->GetCount(), 47u);
    EXPECT_THAT(boxes.shown, ::testing::IsEmpty()) << "no overlap";
    // Every bit belongs to one field but byte 21 bits 7-6.
    size_t bits = 0;
    for (size_t i = 0; i < block->GetEntryLayout()->GetCount(); ++i)
        bits += block->GetEntryLayout()->GetFieldAt(i)->GetLengthInBits();
    EXPECT_EQ(bits, 24u * 8 - 2);
    const CcgFieldLayout* zone = block->GetEntryLayout()->GetField(9860);
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->GetByteOffset(), 21u);
    EXPECT_EQ(zone->GetBitNumber(), 5u);
}

TEST_F(CnvPerBlock, RoundTripOfThreePersonalitiesWithTheirBytes)
{
    for (bool portable : {true, false}) {
        const char* tag = portable ? "portable" : "mobile";
        doc.DeleteContents();
        New(portable);
        FillThree();
        if (!portable)
            doc.Per(2, CNVPER_DR_CHAN_STORED).Set(SLOT_VALUE, Am_Value(3));
        const Bytes image = doc.Pack();
        ASSERT_FALSE(image.empty()) << tag << ::testing::PrintToString(boxes.Texts());
        const Bytes e1 = Entry(image, 1), e2 = Entry(image, 2), e3 = Entry(image, 3);

        EXPECT_EQ(Word(e1, 8), 670u) << tag << ": tone 67.0";
        EXPECT_EQ(e1[14] & 0x0F, 1) << tag << ": Zuv transmit system";
        EXPECT_EQ(e1[16], 1) << tag << ": system 2";
        EXPECT_EQ(e1[15], 255) << tag << ": no receive system";
        EXPECT_EQ(e1[23], 255) << tag << ": option board off";
        EXPECT_EQ(Word(e2, 8), 2067u) << tag << ": Nemra 023";
        EXPECT_EQ(e2[0] >> 6, 3) << tag << ": 6.25 kHz steps";
        EXPECT_EQ(Word(e2, 1), 2u) << tag << ": two of them";
        EXPECT_EQ(Word(e3, 6), 0u) << tag << ": receive-only, no transmit code";
        EXPECT_EQ(e3[10] & 0x03, 0) << tag << ": no busy lockout";
        EXPECT_EQ(e3[13] & 0x04, 0) << tag << ": no talkaround state";
        EXPECT_EQ(e2[22], portable ? 0 : 3) << tag << ": data-revert channel only on mobiles";

        // Loaded back.
        CnvPerDoc opened;
        opened.extra = doc.extra;
        ASSERT_TRUE(opened.Open(image)) << tag << ::testing::PrintToString(boxes.Texts());
        ASSERT_EQ(opened.Set().GetNumberOfRecords(), 3) << tag;
        EXPECT_EQ(opened.caps.portable == 1, portable) << tag;
        EXPECT_EQ(opened.Per(2, CNVPER_DR_CHAN_STORED).Get(SLOT_VALUE).AsInt(), portable ? 0 : 3) << tag;
        EXPECT_DOUBLE_EQ(opened.Per(1, CNVPER_RX_TONE).Get(SLOT_VALUE).AsDouble(), 67.0) << tag;
        EXPECT_EQ(opened.Per(1, CNVPER_RX_EKTO).Get(SLOT_LIST_INDEX).AsInt(), 1) << tag;
        EXPECT_EQ(opened.Per(1, CNVPER_TX_HSS).Get(SLOT_VALUE).AsString(), "ZUV-2") << tag;
        EXPECT_EQ(opened.Per(2, CNVPER_RX_NEMRA).Get(SLOT_VALUE).AsString(), "023") << tag;
        EXPECT_EQ(std::llround(opened.Per(2, CNVPER_TX_FREQ).Get(SLOT_VALUE).AsDouble() * 1e6),
                  std::llround((base + 0.0125) * 1e6))
            << tag;
        EXPECT_TRUE(opened.Per(3, CNVPER_RX_ONLY).Get(SLOT_VALUE).AsBool()) << tag;
        EXPECT_EQ(opened.Pack(), image) << tag << ": the same image again";
        EXPECT_THAT(boxes.Texts(), ::testing::IsEmpty()) << tag;
    }
}

TEST_F(CnvPerBlock, BitsOfNoRegistrationKeepTheirBytes)
{
    New(true);
    Bytes image = doc.Pack();
    ASSERT_FALSE(image.empty());
    // Byte 21: bits 7-6 belong to no field, bits 1-0 to 2769, which no
    // registration exchanges; on a portable 9860 (bits 5-2) and 9862 are
    // not exchanged either.
    const unsigned at = EntryAddress(image, 1);
    image[at + 21] = 0xDB;
    image[at + 22] = 0x44;
    FixCrc(image);
    CnvPerDoc opened;
    ASSERT_TRUE(opened.Open(image));
    opened.Per(1, CNVPER_VOX).Set(SLOT_VALUE, Am_Value(true));
    const Bytes again = opened.Pack();
    ASSERT_FALSE(again.empty());
    EXPECT_EQ(Entry(again, 1)[21], 0xDB);
    EXPECT_EQ(Entry(again, 1)[22], 0x44);
    EXPECT_EQ(Entry(again, 1)[12] & 0x40, 0x40) << "the edit went in";
}

TEST_F(CnvPerBlock, FieldsRegisteredTwiceHaveOneWriter)
{
    New(true);
    // An option-board function that does not apply: its bit stays 0 whatever
    // the field holds, from both of its registrations. Talkaround does not
    // apply either: the state bit says so, from both of its registrations.
    doc.Per(1, CNVPER_OPTNBOARD_FN).Set(SLOT_VALUE, Am_Value(true));
    doc.Per(1, CNVPER_OPTNBOARD_FN).Set(SLOT_APPLICABLE, Am_Value(false));
    ASSERT_FALSE(doc.Per(1, CNVPER_OPTNBOARD_FN).Get(SLOT_APPLICABLE).AsBool());
    ASSERT_FALSE(doc.Per(1, CNVPER_TALKAROUND).Get(SLOT_APPLICABLE).AsBool());
    const Bytes e = Entry(doc.Pack(), 1);
    EXPECT_EQ(e[5] & 0x10, 0);
    EXPECT_EQ(e[13] & 0x04, 0x04);
}

TEST_F(CnvPerBlock, AFrequencyOutsideTheBandLoadsAsItIsAndOffTheRange)
{
    New(true);
    Bytes image = doc.Pack();
    ASSERT_FALSE(image.empty());
    const unsigned at = EntryAddress(image, 1);
    image[at + 3] = 0xFF;   // receive count far above the band
    image[at + 4] = 0xFF;
    FixCrc(image);
    CnvPerDoc opened;
    ASSERT_TRUE(opened.Open(image));
    const Am_Object rx = opened.Per(1, CNVPER_RX_FREQ);
    // Not moved into the band: the stored frequency, which the range does
    // not hold (entry 0).
    const int step = (Entry(image, 1)[0] >> 2) & 0x03;   // receive step code, bits 3-2
    const double steps[] = {0.0025, 0.003125, 0.005, 0.00625};
    EXPECT_EQ(std::llround(rx.Get(SLOT_VALUE).AsDouble() * 1e6), std::llround((base + 65535 * steps[step]) * 1e6));
    EXPECT_EQ(rx.Get(SLOT_RANGE_CUR_INDEX).AsInt(), 0);
}

TEST_F(CnvPerBlock, TrialPacksReportSuccess)
{
    New(true);
    std::unique_ptr<CcgCpLayout> layout(doc.CreateCodeplugLayout(GUID(), 1, 0, "test"));
    for (int direction : {UDC_PACK_TRIAL, UDC_PACK_TRIAL_8})
        EXPECT_EQ(TransferCnvPerBlock(doc, kPerBlock, layout.get(), direction, 0, 0, nullptr), 1) << direction;
}

TEST_F(CnvPerBlock, AFrequencyBelowTheBaseIsRefused)
{
    New(true);
    doc.Per(1, CNVPER_RX_FREQ).Set(SLOT_VALUE, Am_Value(base - 0.0125));
    std::vector<uint8_t> image;
    EXPECT_FALSE(doc.PackCodeplug(image));
    // The system's text, after the record it refuses.
    EXPECT_THAT(boxes.Texts(), ::testing::ElementsAre(::testing::EndsWith(
                                   "(запись 1): Ошибка упаковки поля конвенциональной частоты. Упаковка отменена.")));
}

}} // namespace
