// JX site blocks (5,5) and (5,6): the repeater frequency codec, the bytes
// of a packed site, the conversions of the list fields, the bytes no field
// of ours writes, and what an unpack does with codes it cannot take as they
// stand.
#include "tests/ltr/ltr_doc.h"

#include "common/load_notes.h"

#include <algorithm>

#include <gmock/gmock.h>

namespace { namespace TAVIK_TEST_FILE {

using namespace ltrtest;
using ::testing::HasSubstr;

constexpr int kVhf = 2, kUhf = 3, k800 = 4, k700 = 7;

// Offsets in a repeater entry.
constexpr size_t kRptrByte0 = 0, kTxInc = 1, kRxInc = 3, kRptrByte5 = 5, kRptrByte6 = 6;

class LtrSiteBlock : public ::testing::Test {
protected:
    // A new codeplug of the band, packed.
    Bytes NewImage(LtrDoc& doc, int band, double base, double lower, double upper,
                   const std::function<void(LtrDoc&)>& edit = {})
    {
        doc.radInfoEdit = Band(band, base, lower, upper);
        doc.New();
        if (edit)
            edit(doc);
        return doc.Pack();
    }
    win::ScopedRecordingMessageBoxes boxes;
};

TEST_F(LtrSiteBlock, TheFrequencyCodec)
{
    const struct {
        const char* name;
        int band;
        double base, lower, upper;
        bool reband700;
        bool assigned;
        double rx;
        unsigned code, increment;   // RX step code and increment packed
        double loaded;              // RX frequency loaded from them
    } cases[] = {
        {"800 MHz, two 6.25 kHz steps", k800, 851.0, 851.0, 870.0, false, true, 851.0125, 3, 2, 851.0125},
        {"VHF, 7.5 kHz: 2.5 kHz steps only", kVhf, 150.0, 150.0, 174.0, false, true, 150.0075, 0, 3, 150.0075},
        {"UHF, 3.125 kHz steps", kUhf, 375.0, 403.0, 470.0, false, true, 403.003125, 1, 8961, 403.003125},
        {"exactly the base", kUhf, 403.0, 403.0, 470.0, false, true, 403.0, 3, 0, 403.0},
        {"unassigned, 800 MHz", k800, 851.0, 851.0, 870.0, false, false, 851.0125, 3, 0xFFFF, 851.0},
        {"unassigned, UHF", kUhf, 375.0, 403.0, 470.0, false, false, 403.005, 2, 0xFFFF, 403.0},
        {"unassigned, 700 MHz reband", k700, 746.0, 746.0, 806.0, true, false, 757.5, 3, 0xFFFF, 757.0},
    };
    for (const auto& c : cases) {
        LtrDoc doc;
        const Bytes image = NewImage(doc, c.band, c.base, c.lower, c.upper, [&](LtrDoc& d) {
            d.caps.rebandCapable700 = c.reband700 ? 1 : 0;
            d.GetDatabase().Get_Part(MDF_PART).Get_Object(MDF_REBAND_700).Set(SLOT_VALUE, c.reband700);
            const Am_Object rptr = d.Repeater(1, 1);
            SetValue(rptr, LTRSITE_RPTR_ASSIGNED, c.assigned);
            SetValue(rptr, LTRSITE_RPTR_RX_FREQ, c.rx);
            SetValue(rptr, LTRSITE_RPTR_TX_FREQ, c.rx);
        });
        ASSERT_FALSE(image.empty()) << c.name;
        const std::string entry = Entries(doc, image, kRptrBlock)[0][0];
        EXPECT_EQ(Bits(entry, kRptrByte0, 3, 2), c.code) << c.name;
        EXPECT_EQ(Word(entry, kRxInc), c.increment) << c.name;
        if (!c.assigned) {
            EXPECT_EQ(Word(entry, kTxInc), 0xFFFFu) << c.name;
        }

        LtrDoc opened;
        ASSERT_TRUE(opened.Open(image)) << c.name;
        const Am_Object rptr = opened.Repeater(1, 1);
        EXPECT_NEAR(Value(rptr, LTRSITE_RPTR_RX_FREQ).AsDouble(), c.loaded, 1e-9) << c.name;
        EXPECT_EQ(Value(rptr, LTRSITE_RPTR_ASSIGNED).AsBool(), c.assigned) << c.name;
    }
    EXPECT_THAT(boxes.Texts(), ::testing::IsEmpty());
}

TEST_F(LtrSiteBlock, AFrequencyThatCannotBeCodedFailsThePack)
{
    const struct {
        const char* name;
        double base;
        double rx;
    } cases[] = {
        {"below the base", 410.0, 403.0},
        {"increment past 0xFFFE", 200.0, 403.0025},   // 203.0025 MHz in 2.5 kHz steps
    };
    for (const auto& c : cases) {
        LtrDoc doc;
        doc.radInfoEdit = Band(kUhf, c.base, 403.0, 470.0);
        doc.New();
        SetValue(doc.Repeater(1, 1), LTRSITE_RPTR_RX_FREQ, c.rx);
        SetValue(doc.Repeater(1, 1), LTRSITE_RPTR_TX_FREQ, 450.0);
        boxes.shown.clear();
        Bytes image;
        EXPECT_FALSE(doc.PackCodeplug(image)) << c.name;
        // A band whose lower limit lies below its base cannot be stored
        // either: whichever field the pack meets first says so.
        // Every one in one message, each after the record it refuses.
        EXPECT_THAT(boxes.Texts(), ::testing::ElementsAre(::testing::AnyOf(::testing::HasSubstr("Ошибка упаковки частоты транкинга JX."),
                                                                           ::testing::HasSubstr("не помещается"))))
            << c.name;
    }
}

TEST_F(LtrSiteBlock, PackedSiteBytes)
{
    LtrDoc doc;
    const Bytes image = NewImage(doc, kUhf, 375.0, 403.0, 470.0, [](LtrDoc& d) {
        const Am_Object rptr = d.Repeater(1, 1);
        SetValue(rptr, LTRSITE_RPTR_RX_FREQ, 451.0125);
        SetValue(rptr, LTRSITE_RPTR_TX_FREQ, 456.0125);
        SetIndex(rptr, LTRSITE_RPTR_RX_REF_FREQ, 2);    // "2.100"
        SetIndex(rptr, LTRSITE_RPTR_TX_REF_FREQ, 3);    // "2.225"
        SetIndex(rptr, LTRSITE_RPTR_CORRECTION, 3);     // "Предкоррекция"
        SetIndex(rptr, LTRSITE_RPTR_EXPANSION, 2);      // "Полное расширение", and so "Полное сжатие"
        SetIndex(rptr, LTRSITE_RPTR_CHAN_BW, 2);        // "20"
        SetValue(rptr, LTRSITE_RPTR_INTERCONNECT, true);
        SetIndex(d.Repeater(1, 2), LTRSITE_RPTR_EXPANSION, 3);   // "Режим АРУ"
        const Am_Object site = d.Site(1);
        SetIndex(site, LTRSITE_AREA, 2);
        SetValue(site, LTRSITE_TX_DATA_INVERT, true);
        SetValue(site, LTRSITE_UNASSIGNED_RPTR_DISPLAY, true);
        SetIndex(site, LTRSITE_DATA_DEV_NARROW, 2);
        SetIndex(site, LTRSITE_DATA_DEV_WIDE, 1);
        SetValue(site, LTRSITE_ACCESS_NAME_1, 7);
        SetValue(site, LTRSITE_ACCESS_NAME_3, 255);
    });
    const Rows repeaters = Entries(doc, image, kRptrBlock);
    ASSERT_EQ(repeaters.size(), 1u);
    ASSERT_EQ(repeaters[0].size(), 20u);
    // RX 76.0125 MHz above the base: 12162 steps of 6.25 kHz; TX 12962.
    EXPECT_EQ(repeaters[0][0], std::string("\xED\x32\xA2\x2F\x82\x9A\x15", 7));
    // Unassigned, at the band's lower limit (28 MHz above the base, 6.25 kHz
    // steps), "Режим АРУ": expansion 2, companding 0.
    EXPECT_EQ(repeaters[0][1], std::string("\xCC\xFF\xFF\xFF\xFF\xCF\x02", 7));
    EXPECT_EQ(repeaters[0][2], std::string("\xCC\xFF\xFF\xFF\xFF\xCF\x03", 7));

    const Rows sites = Entries(doc, image, kSystemBlock);
    ASSERT_EQ(sites.size(), 1u);
    ASSERT_EQ(sites[0].size(), 1u);
    // Area 1, TX inversion, delay 12 ms as 3; variable processing, unassigned
    // display, 12.5 kHz deviation "Средн.", two disconnect words, 20/25 kHz
    // deviation "Низк."; the access names.
    EXPECT_EQ(sites[0][0], std::string("\x00\xA3\x00\xD4\x07\x00\xFF\x00\x00", 9));
}

TEST_F(LtrSiteBlock, ConversionsOfALoadedSite)
{
    LtrDoc doc;
    const Bytes plain = NewImage(doc, k800, 806.0, 806.0, 870.0);
    Bytes image = EditEntries(doc, plain, kSystemBlock, [](unsigned, unsigned, std::string& raw) {
        PutBits(raw, 1, 3, 4, 15);   // data delay
        PutBits(raw, 3, 3, 2, 3);    // four disconnect words
    });
    image = EditEntries(doc, image, kRptrBlock, [](unsigned, unsigned entry, std::string& raw) {
        if (entry != 1)
            return;
        PutBits(raw, kRptrByte5, 1, 2, 1);   // bandwidth code 1 on an 800 MHz radio
        PutBits(raw, kRptrByte6, 1, 2, 2);   // expansion "Режим АРУ"
        PutBits(raw, kRptrByte5, 4, 1, 1);   // companding: not read
    });
    LtrDoc opened;
    ASSERT_TRUE(opened.Open(image));
    EXPECT_EQ(Value(opened.Site(1), LTRSITE_DATA_DELAY).AsInt(), 60);
    EXPECT_EQ(Value(opened.Site(1), LTRSITE_DISCONNECT_WORDS).AsString(), "4");
    const Am_Object rptr = opened.Repeater(1, 1);
    EXPECT_EQ(Value(rptr, LTRSITE_RPTR_CHAN_BW).AsString(), "25");
    EXPECT_EQ(Value(rptr, LTRSITE_RPTR_EXPANSION).AsString(), "Режим АРУ");
    EXPECT_THAT(boxes.Texts(), ::testing::IsEmpty());

    // Packed again: the 800 MHz bandwidth code 3 in both fields.
    const std::string entry = Entries(opened, opened.Pack(), kRptrBlock)[0][0];
    EXPECT_EQ(Bits(entry, kRptrByte5, 1, 2), 3u);
    EXPECT_EQ(Bits(entry, kRptrByte5, 3, 2), 3u);
    EXPECT_EQ(Bits(entry, kRptrByte6, 1, 2), 2u);
    EXPECT_EQ(Bits(entry, kRptrByte5, 4, 1), 0u);
    EXPECT_EQ(Bits(Entries(opened, opened.Pack(), kSystemBlock)[0][0], 1, 3, 4), 15u);
}

TEST_F(LtrSiteBlock, BytesNoFieldOfOursWritesComeBackAsRead)
{
    LtrDoc doc;
    const Bytes plain = NewImage(doc, kUhf, 375.0, 403.0, 470.0);
    Bytes image = EditEntries(doc, plain, kSystemBlock, [](unsigned, unsigned, std::string& raw) {
        raw[0] = 0x42;              // site ID
        PutBits(raw, 1, 6, 1, 1);   // intermediate channel
        raw[2] = 0x5A;
        raw[7] = 0x12;
        raw[8] = 0x34;
    });
    image = EditEntries(doc, image, kRptrBlock, [](unsigned, unsigned, std::string& raw) {
        PutBits(raw, kRptrByte5, 5, 1, 1);
        PutBits(raw, kRptrByte6, 7, 3, 5);
    });
    LtrDoc opened;
    ASSERT_TRUE(opened.Open(image));
    SetValue(opened.Site(1), LTRSITE_DATA_DELAY, 20);
    SetValue(opened.Repeater(1, 1), LTRSITE_RPTR_INTERCONNECT, true);
    const Bytes saved = opened.Pack();
    const std::string site = Entries(opened, saved, kSystemBlock)[0][0];
    EXPECT_EQ(Byte(site, 0), 0x42u);
    EXPECT_EQ(Bits(site, 1, 6, 1), 1u);
    EXPECT_EQ(Bits(site, 1, 3, 4), 5u);
    EXPECT_EQ(Byte(site, 2), 0x5Au);
    EXPECT_EQ(Byte(site, 7), 0x12u);
    EXPECT_EQ(Byte(site, 8), 0x34u);
    const Rows repeaters = Entries(opened, saved, kRptrBlock);
    for (const std::string& rptr : repeaters[0]) {
        EXPECT_EQ(Bits(rptr, kRptrByte5, 5, 1), 1u);
        EXPECT_EQ(Bits(rptr, kRptrByte6, 7, 3), 5u);
    }
}

TEST_F(LtrSiteBlock, CodesPastTheirListsShowDefaultsAndTheDocumentNamesThem)
{
    LtrDoc doc;
    const Bytes plain = NewImage(doc, kUhf, 375.0, 403.0, 470.0);
    Bytes image = EditEntries(doc, plain, kSystemBlock, [](unsigned, unsigned, std::string& raw) {
        PutBits(raw, 3, 5, 2, 3);   // 12.5 kHz deviation
        PutBits(raw, 3, 1, 2, 3);   // 20/25 kHz deviation
    });
    image = EditEntries(doc, image, kRptrBlock, [](unsigned, unsigned entry, std::string& raw) {
        if (entry == 1)
            PutBits(raw, kRptrByte6, 3, 2, 3);   // compression
        if (entry == 2)
            PutBits(raw, kRptrByte5, 1, 2, 0);   // bandwidth code 0
        if (entry == 3) {
            // Assigned, its RX one 3.125 kHz step above the base: below the band.
            PutBits(raw, kRptrByte0, 3, 2, 1);
            PutWord(raw, kRxInc, 1);
            PutWord(raw, kTxInc, 4480);   // 403.0 MHz in 6.25 kHz steps
        }
    });
    LtrDoc opened;
    ASSERT_TRUE(opened.Open(image));
    EXPECT_EQ(Value(opened.Site(1), LTRSITE_DATA_DEV_NARROW).AsString(), "Выс.");
    EXPECT_EQ(Value(opened.Site(1), LTRSITE_DATA_DEV_WIDE).AsString(), "Выс.");
    EXPECT_EQ(Value(opened.Repeater(1, 1), LTRSITE_RPTR_COMPRESSION).AsString(), "Выкл.");
    EXPECT_EQ(Value(opened.Repeater(1, 2), LTRSITE_RPTR_CHAN_BW).AsString(), "25");
    EXPECT_TRUE(Value(opened.Repeater(1, 3), LTRSITE_RPTR_ASSIGNED).AsBool());
    EXPECT_DOUBLE_EQ(Value(opened.Repeater(1, 3), LTRSITE_RPTR_RX_FREQ).AsDouble(), 403.0);
    EXPECT_DOUBLE_EQ(Value(opened.Repeater(1, 3), LTRSITE_RPTR_TX_FREQ).AsDouble(), 403.0);
    // The frequency moved into the band is noted for the document's one
    // message after the open; the list codes shown as defaults are not the
    // block's to tell: the document marks those fields invalid and names
    // them there, and nothing says that defaults were loaded.
    const std::vector<std::string> notes = TakeLoadNotes();
    const auto noted = [&](const std::string& what) {
        return std::any_of(notes.begin(), notes.end(),
                           [&](const std::string& line) { return line.find(what) != std::string::npos; });
    };
    EXPECT_FALSE(noted("Тип сжатия")) << ::testing::PrintToString(notes);
    EXPECT_FALSE(noted("Шаг сетки частот канала (кГц)"));
    EXPECT_TRUE(noted("Частота приема (сайт 1, ретранслятор 3)"));
    EXPECT_FALSE(noted("Частота передачи"));
    EXPECT_THAT(boxes.Texts(), ::testing::IsEmpty());
}

TEST_F(LtrSiteBlock, AnUnassignedRepeaterKeepsTheListBitsItWasReadWith)
{
    // Bits the load's formulas and defaults would move: full compression
    // with expansion off, an emphasis, a spacing code of none of the
    // choices, a deviation and a companding bit that disagree with them.
    struct Case {
        const char* name;
        uint8_t byte5, byte6;
    };
    const Case cases[] = {
        {"all zero", 0x00, 0x00},
        {"full compression, expansion off", 0x40, 0x04},
        {"everything set", 0xFF, 0xFF},
        {"spacing 20 with deviation 25 and companding", 0x9E, 0x0B},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LtrDoc doc;
        const Bytes plain = NewImage(doc, kUhf, 375.0, 403.0, 470.0);
        const Bytes image = EditEntries(doc, plain, kRptrBlock, [&](unsigned, unsigned entry, std::string& raw) {
            if (entry >= 2) {   // repeater 1 is the one assigned
                raw[kRptrByte5] = static_cast<char>(c.byte5);
                raw[kRptrByte6] = static_cast<char>(c.byte6);
            }
        });
        LtrDoc opened;
        ASSERT_TRUE(opened.Open(image));
        ASSERT_FALSE(Value(opened.Repeater(1, 2), LTRSITE_RPTR_ASSIGNED).AsBool());
        opened.RememberLoadedPack();
        EXPECT_EQ(Entries(opened, opened.Pack(), kRptrBlock), Entries(opened, image, kRptrBlock));

        // Assigned by the user, the repeater's lists are written as they stand.
        SetValue(opened.Repeater(1, 2), LTRSITE_RPTR_ASSIGNED, true);
        SetIndex(opened.Repeater(1, 2), LTRSITE_RPTR_CORRECTION, 2);
        const std::string edited = Entries(opened, opened.Pack(), kRptrBlock)[0][1];
        EXPECT_EQ(Bits(edited, kRptrByte5, 7, 2), 1u);
    }
}

TEST_F(LtrSiteBlock, ALoadedBandwidthStays)
{
    LtrDoc doc;
    const Bytes image = NewImage(doc, kUhf, 375.0, 403.0, 470.0, [](LtrDoc& d) {
        ASSERT_TRUE(d.Set(LTRSITE_RECSET).AddRecordsAtEnd(1));
        SetIndex(d.Repeater(1, 4), LTRSITE_RPTR_CHAN_BW, 2);
        SetIndex(d.Repeater(2, 7), LTRSITE_RPTR_CHAN_BW, 1);
    });
    LtrDoc opened;
    ASSERT_TRUE(opened.Open(image));
    // The band's default is "25"; the repeaters keep what they were saved with.
    EXPECT_EQ(Value(opened.Repeater(1, 4), LTRSITE_RPTR_CHAN_BW).AsString(), "20");
    EXPECT_EQ(Value(opened.Repeater(2, 7), LTRSITE_RPTR_CHAN_BW).AsString(), "12.5");
    EXPECT_EQ(Value(opened.Repeater(2, 8), LTRSITE_RPTR_CHAN_BW).AsString(), "25");
}

TEST_F(LtrSiteBlock, IncrementsThatDisagreeLoadTheRepeaterAssigned)
{
    LtrDoc doc;
    const Bytes plain = NewImage(doc, kUhf, 375.0, 403.0, 470.0, [](LtrDoc& d) {
        SetValue(d.Repeater(1, 1), LTRSITE_RPTR_RX_FREQ, 451.0125);
        SetValue(d.Repeater(1, 1), LTRSITE_RPTR_TX_FREQ, 456.0125);
    });
    for (const bool rxUnassigned : {true, false}) {
        const Bytes image = EditEntries(doc, plain, kRptrBlock, [&](unsigned, unsigned entry, std::string& raw) {
            if (entry == 1)
                PutWord(raw, rxUnassigned ? kRxInc : kTxInc, 0xFFFF);
        });
        boxes.shown.clear();
        LtrDoc opened;
        ASSERT_TRUE(opened.Open(image));
        const Am_Object rptr = opened.Repeater(1, 1);
        EXPECT_TRUE(Value(rptr, LTRSITE_RPTR_ASSIGNED).AsBool()) << rxUnassigned;
        // The real frequency is kept, the other one is the band's default.
        EXPECT_NEAR(Value(rptr, LTRSITE_RPTR_RX_FREQ).AsDouble(), rxUnassigned ? 403.0 : 451.0125, 1e-9);
        EXPECT_NEAR(Value(rptr, LTRSITE_RPTR_TX_FREQ).AsDouble(), rxUnassigned ? 456.0125 : 403.0, 1e-9);
        // Told in the document's one message after the open.
        EXPECT_TRUE(boxes.shown.empty()) << ::testing::PrintToString(boxes.Texts());
        EXPECT_THAT(TakeLoadNotes(), ::testing::Contains(HasSubstr("сайт 1, ретранслятор 1")));
    }
}

TEST_F(LtrSiteBlock, ALoadLeavesTheTransmitFrequencyAsStored)
{
    LtrDoc doc;
    const Bytes image = NewImage(doc, kUhf, 375.0, 403.0, 470.0, [](LtrDoc& d) {
        SetValue(d.Repeater(1, 1), LTRSITE_RPTR_RX_FREQ, 451.0125);
        SetValue(d.Repeater(1, 1), LTRSITE_RPTR_TX_FREQ, 456.0125);
    });
    ScopedOptions options("TRUE", "5");
    LtrDoc opened;
    ASSERT_TRUE(opened.Open(image));
    const Am_Object rptr = opened.Repeater(1, 1);
    EXPECT_NEAR(Value(rptr, LTRSITE_RPTR_TX_FREQ).AsDouble(), 456.0125, 1e-9);
    // The user's edit afterwards is followed.
    SetValue(rptr, LTRSITE_RPTR_RX_FREQ, 440.0);
    EXPECT_NEAR(Value(rptr, LTRSITE_RPTR_TX_FREQ).AsDouble(), 445.0, 1e-9);
}

TEST_F(LtrSiteBlock, AnAssignedRepeaterNeedsTheRadioInformation)
{
    LtrDoc doc;
    const Bytes image = NewImage(doc, kUhf, 375.0, 403.0, 470.0);
    doc.MakeContextCurrent();
    // The unpack functions on their own, against an image without block (0,0).
    CcgQelUp empty;
    std::unique_ptr<CcgCpLayout> layout(doc.CreateCodeplugLayout(GUID(), 1, 0, "test"));
    CcgQelUp up;
    std::string error;
    ASSERT_TRUE(up.LoadImage(image, error)) << error;
    ASSERT_TRUE(up.UnpackImage(*layout, error)) << error;
    const CcgUpStdBlock* block = up.GetUnpackedBlock(kRptrBlock);
    ASSERT_TRUE(block);
    const cgDbXchgTransform rx({9327, 9329}, {LTRSITE_RPTR_RX_FREQ, LTRSITE_RPTR_ASSIGNED}, unpackLtrRxFreq,
                               packLtrFreq, "unpackLtrRxFreq", "packLtrFreq", 0);
    const cgDbXchgTransform tx({9326, 9328}, {LTRSITE_RPTR_TX_FREQ, LTRSITE_RPTR_ASSIGNED}, unpackLtrTxFreq,
                               packLtrFreq, "unpackLtrTxFreq", "packLtrFreq", 0);
    boxes.shown.clear();
    EXPECT_THROW(unpackLtrRxFreq(block, block->GetRowEntry(0, 0), &rx, 1, &empty, 1), CudcUnpackAbort);
    EXPECT_THROW(unpackLtrTxFreq(block, block->GetRowEntry(0, 0), &tx, 1, &empty, 1), CudcUnpackAbort);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{kLtrRxFreqUnpackErrorText, kLtrTxFreqUnpackErrorText}));
    // An unassigned repeater needs none.
    const Am_Value_List values = unpackLtrRxFreq(block, block->GetRowEntry(0, 1), &rx, 1, &empty, 2);
    ASSERT_EQ(values.Length(), 2u);
    EXPECT_FALSE(values.Items()[1].AsBool());
    // With the image's own radio information it loads.
    EXPECT_EQ(unpackLtrRxFreq(block, block->GetRowEntry(0, 0), &rx, 1, &up, 1).Length(), 2u);
}

TEST_F(LtrSiteBlock, OneBaseFrequencyForPackAndUnpack)
{
    LtrDoc doc;
    const Bytes image = NewImage(doc, kUhf, 375.0, 403.0, 470.0, [](LtrDoc& d) {
        SetValue(d.Repeater(1, 1), LTRSITE_RPTR_RX_FREQ, 451.0125);
        SetValue(d.Repeater(1, 1), LTRSITE_RPTR_TX_FREQ, 456.0125);
    });
    LtrDoc opened;
    ASSERT_TRUE(opened.Open(image));
    // The radio-information field disagrees with the identity block the
    // codeplug came with: the repeaters are coded from the identity block.
    opened.RadInfo().Get_Object(RADINFO_BASE_FREQ).Set(SLOT_VALUE, 380.0);
    EXPECT_EQ(Entries(opened, opened.Pack(), kRptrBlock), Entries(doc, image, kRptrBlock));
}

}} // namespace
