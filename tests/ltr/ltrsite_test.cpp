// JX sites: the new site and its repeaters, the band-dependent defaults, the
// repeater applicability, the pairing of compression and expansion, the
// bandwidth choices by band, and the transmit frequency that follows the
// receive frequency.
#include "tests/ltr/ltr_doc.h"

#include <gmock/gmock.h>

#include <cmath>

namespace { namespace TAVIK_TEST_FILE {

using namespace ltrtest;

// These numbers are positions in the band field's list: they go to Band() before a document is
// made, and one is written to SLOT_LIST_INDEX on RADINFO_BAND to change the band later. The
// positions run from 1 to 7, so 0 and 9 serve as values outside the list.
constexpr int kUhf = 3, kLow = 1, kVhf = 2, k800 = 4, k900 = 5, k220 = 6, k700 = 7;

// GoogleTest builds a fresh fixture for each test, so edits to doc never carry over. The
// constructor leaves doc without a codeplug: a test calls New() first, or builds its own LtrDoc
// when it needs several setups. The recorder is declared before doc, so it exists before the
// document and outlives it.
class LtrSite : public ::testing::Test {
protected:
    void New(int band = kUhf, double base = 375.0, double lower = 403.0, double upper = 470.0)
    {
        // The band data must be in place before doc.New(), because the new codeplug takes its
        // defaults from it. Changes to doc.caps likewise go before the call to New().
        doc.radInfoEdit = Band(band, base, lower, upper);
        doc.New();
        // Boxes raised while the codeplug was being created are dropped, so later checks of
        // boxes.Texts() see only what the test itself caused.
        boxes.shown.clear();
    }
    win::ScopedRecordingMessageBoxes boxes;
    LtrDoc doc;
};

TEST_F(LtrSite, ANewCodeplugHasOneSiteOfTwentyRepeatersTheFirstAssigned)
{
    New();
    const CDbRecSet sites = doc.Set(LTRSITE_RECSET);
    ASSERT_EQ(sites.GetNumberOfRecords(), 1);
    EXPECT_EQ(sites.GetMaxRecords(), 15);
    const CDbRecSet repeaters(doc.Site(1).Get_Part(LTRSITE_RPTR_RECSET));
    ASSERT_EQ(repeaters.GetNumberOfRecords(), kLtrRepeatersPerSite);
    // The repeater table has a fixed size; a repeater is put in or out of use through its assigned
    // flag, not by adding or deleting records.
    EXPECT_FALSE(repeaters.CanAdd());
    EXPECT_FALSE(repeaters.CanDelete());
    // Repeaters are numbered from 1, and the comparison r == 1 expects true for the first and
    // false for the other nineteen.
    for (int r = 1; r <= kLtrRepeatersPerSite; ++r)
        EXPECT_EQ(Value(doc.Repeater(1, r), LTRSITE_RPTR_ASSIGNED).AsBool(), r == 1) << r;

    const Am_Object site = doc.Site(1);
    EXPECT_EQ(Value(site, LTRSITE_DATA_DELAY).AsInt(), 12);
    EXPECT_EQ(Value(site, LTRSITE_DISCONNECT_WORDS).AsString(), "2");
    EXPECT_EQ(Value(site, LTRSITE_DATA_DEV_NARROW).AsString(), "Выс.");
    EXPECT_EQ(Value(site, LTRSITE_DATA_DEV_WIDE).AsString(), "Выс.");
    EXPECT_EQ(Value(site, LTRSITE_AREA).AsString(), "0");
    EXPECT_FALSE(Value(site, LTRSITE_TX_DATA_INVERT).AsBool());
    EXPECT_TRUE(Value(site, LTRSITE_VAR_DATA_PROC).AsBool());

    const Am_Object rptr = doc.Repeater(1, 1);
    EXPECT_EQ(Value(rptr, LTRSITE_RPTR_RX_REF_FREQ).AsString(), "По умолчанию");
    EXPECT_EQ(Value(rptr, LTRSITE_RPTR_CORRECTION).AsString(), "После/предкоррекция");
    EXPECT_EQ(Value(rptr, LTRSITE_RPTR_COMPRESSION).AsString(), "Выкл.");
    EXPECT_EQ(Value(rptr, LTRSITE_RPTR_EXPANSION).AsString(), "Расширение низк. уровня");   // portable
    EXPECT_EQ(Value(rptr, LTRSITE_RPTR_CHAN_BW).AsString(), "25");
    // A new UHF repeater starts at the lower limit given to Band(), 403.0, not at the base of
    // 375.0.
    EXPECT_DOUBLE_EQ(Value(rptr, LTRSITE_RPTR_RX_FREQ).AsDouble(), 403.0);
    EXPECT_DOUBLE_EQ(Value(rptr, LTRSITE_RPTR_TX_FREQ).AsDouble(), 403.0);
    EXPECT_THAT(boxes.Texts(), ::testing::IsEmpty());
}

TEST_F(LtrSite, ModelsWithoutJxPersonalitiesStillHaveOneSite)
{
    // Even a limit of zero personalities must leave room for one site, instead of the 15 allowed
    // above.
    doc.caps.maxLtrPers = 0;
    New();
    EXPECT_EQ(doc.Set(LTRSITE_RECSET).GetMaxRecords(), 1);
    EXPECT_EQ(doc.Set(LTRSITE_RECSET).GetNumberOfRecords(), 1);
}

TEST_F(LtrSite, SlotKeyNamesJoinTheBlockAndTheField)
{
    New();
    EXPECT_EQ(Am_Get_Slot_Key_Name(5300), "Сайт транкинга JX");
    EXPECT_EQ(Am_Get_Slot_Key_Name(5301), "Ретрансляторы сайта транкинга JX");
    EXPECT_EQ(Am_Get_Slot_Key_Name(5302), "Сайт транкинга JX-ID сайта");
    // Key order does not tell the block: 5302 and 5326 belong to the site, while 5314 between them
    // belongs to the repeaters. A key without a name, such as 5304, gives an empty string.
    EXPECT_EQ(Am_Get_Slot_Key_Name(5314), "Ретрансляторы сайта транкинга JX-Частота приема");
    EXPECT_EQ(Am_Get_Slot_Key_Name(5326), "Сайт транкинга JX-Отклонение передачи");
    EXPECT_EQ(Am_Get_Slot_Key_Name(5304), "");
}

TEST_F(LtrSite, AnUnassignedRepeatersFieldsDoNotApply)
{
    New();
    const Am_Slot_Key fields[] = {5314, 5315, 5316, 5317, 5319, 5320, 5321, 5322, 5323};
    const Am_Object rptr = doc.Repeater(1, 2);
    for (Am_Slot_Key key : fields)
        EXPECT_FALSE(Applies(rptr, key)) << key;
    SetValue(rptr, LTRSITE_RPTR_ASSIGNED, true);
    for (Am_Slot_Key key : fields)
        EXPECT_TRUE(Applies(rptr, key)) << key;
    // The reverse direction: repeater 1 starts assigned, and clearing its flag must switch the
    // same fields off.
    SetValue(doc.Repeater(1, 1), LTRSITE_RPTR_ASSIGNED, false);
    for (Am_Slot_Key key : fields)
        EXPECT_FALSE(Applies(doc.Repeater(1, 1), key)) << key;
}

// The four edits form a chain, each starting from the state the last one left. Choosing the full
// setting (index 2) on one side pulls the other to full; leaving it for index 3 turns the other
// side off, and does not copy index 3 to it.
TEST_F(LtrSite, FullCompressionAndFullExpansionGoTogether)
{
    New();
    // On the first site's repeater and on a repeater of a site added later.
    ASSERT_TRUE(doc.Set(LTRSITE_RECSET).AddRecordsAtEnd(1));
    for (const Am_Object& rptr : {doc.Repeater(1, 3), doc.Repeater(2, 1)}) {
        SetIndex(rptr, LTRSITE_RPTR_COMPRESSION, 2);
        EXPECT_EQ(Value(rptr, LTRSITE_RPTR_EXPANSION).AsString(), "Полное расширение");
        SetIndex(rptr, LTRSITE_RPTR_COMPRESSION, 3);
        EXPECT_EQ(Value(rptr, LTRSITE_RPTR_EXPANSION).AsString(), "Выкл.");
        EXPECT_EQ(Value(rptr, LTRSITE_RPTR_COMPRESSION).AsString(), "Режим АРУ");
        // The same rule from the expansion side: compression stands at index 3 here and must still
        // be pulled to full.
        SetIndex(rptr, LTRSITE_RPTR_EXPANSION, 2);
        EXPECT_EQ(Value(rptr, LTRSITE_RPTR_COMPRESSION).AsString(), "Полное сжатие");
        SetIndex(rptr, LTRSITE_RPTR_EXPANSION, 3);
        EXPECT_EQ(Value(rptr, LTRSITE_RPTR_COMPRESSION).AsString(), "Выкл.");
        EXPECT_EQ(Value(rptr, LTRSITE_RPTR_EXPANSION).AsString(), "Режим АРУ");
    }
}

TEST_F(LtrSite, BandwidthChoicesFollowTheBand)
{
    // The selected value cannot be deduced from the list alone: 900 MHz offers the same three
    // widths as UHF but starts at 12.5, not 25. A narrowband radio is left with 12.5 whatever the
    // band, even on 800 MHz, where 25 is otherwise the sole choice.
    const struct {
        const char* name;
        int band;
        bool narrowband;
        std::vector<std::string> choices;
        const char* selected;
    } cases[] = {
        {"low band", kLow, false, {"12.5", "20", "25/30"}, "20"},
        {"VHF", kVhf, false, {"12.5", "20", "25"}, "25"},
        {"UHF", kUhf, false, {"12.5", "20", "25"}, "25"},
        {"800 MHz", k800, false, {"25"}, "25"},
        {"900 MHz", k900, false, {"12.5", "20", "25"}, "12.5"},
        {"220 MHz", k220, false, {"12.5"}, "12.5"},
        {"700 MHz", k700, false, {"12.5"}, "12.5"},
        {"narrowband low band", kLow, true, {"12.5"}, "12.5"},
        {"narrowband 800 MHz", k800, true, {"12.5"}, "12.5"},
        {"narrowband UHF", kUhf, true, {"12.5"}, "12.5"},
    };
    for (const auto& c : cases) {
        LtrDoc d;
        d.caps.narrowbandOnly = c.narrowband ? 1 : 0;
        // Zero frequencies show that the choices depend on the band number and not on the
        // frequency limits.
        d.radInfoEdit = Band(c.band, 0.0, 0.0, 0.0);
        d.New();
        const Am_Object rptr = d.Repeater(1, 1);
        std::vector<std::string> choices;
        for (const Am_Value& v : CDbListInfo(rptr.Get_Object(LTRSITE_RPTR_CHAN_BW)).GetChoices().Items())
            choices.push_back(v.AsString());
        // Comparing vectors checks the order as well as the content, which matters because other
        // tests select a width by its position.
        EXPECT_EQ(choices, c.choices) << c.name;
        EXPECT_EQ(Value(rptr, LTRSITE_RPTR_CHAN_BW).AsString(), c.selected) << c.name;
        EXPECT_EQ(Applies(d.Site(1), LTRSITE_DATA_DEV_WIDE), !c.narrowband) << c.name;
        // The two deviation fields have separate conditions: narrowband rules out the wide one,
        // 800 MHz the narrow one. For the narrowband 800 MHz row neither is expected to apply.
        EXPECT_EQ(Applies(d.Site(1), LTRSITE_DATA_DEV_NARROW), c.band != k800) << c.name;
    }
}

TEST_F(LtrSite, ABandOutsideTheListGivesNoBandwidthAndSaysSo)
{
    New(9);
    EXPECT_EQ(CDbListInfo(doc.Repeater(1, 1).Get_Object(LTRSITE_RPTR_CHAN_BW)).GetCount(), 0);
    EXPECT_EQ(Index(doc.Repeater(1, 1), LTRSITE_RPTR_CHAN_BW), 0);
    // New() has cleared the boxes by now, so the band is moved to another invalid position, 0, to
    // have the message raised again.
    doc.RadInfo().Get_Object(RADINFO_BAND).Set(SLOT_LIST_INDEX, 0);
    EXPECT_THAT(boxes.Texts(), ::testing::Contains(std::string(kLtrBadBandText)));
}

TEST_F(LtrSite, AChosenBandwidthStaysUntilTheBandChanges)
{
    New(kLow);
    const Am_Object rptr = doc.Repeater(1, 1);
    // Position 3 is "25/30", deliberately not the low band default of "20", so a silent reset
    // would show.
    SetIndex(rptr, LTRSITE_RPTR_CHAN_BW, 3);
    // Other edits of the repeater and the site leave it alone.
    SetValue(rptr, LTRSITE_RPTR_ASSIGNED, false);
    SetValue(rptr, LTRSITE_RPTR_ASSIGNED, true);
    ASSERT_TRUE(doc.Set(LTRSITE_RECSET).AddRecordsAtEnd(1));
    EXPECT_EQ(Value(rptr, LTRSITE_RPTR_CHAN_BW).AsString(), "25/30");
    // A site added later takes the band's default and does not copy the width chosen on the first
    // site.
    EXPECT_EQ(Value(doc.Repeater(2, 1), LTRSITE_RPTR_CHAN_BW).AsString(), "20");
    // Another band: its own choices and default.
    doc.RadInfo().Get_Object(RADINFO_BAND).Set(SLOT_LIST_INDEX, kUhf);
    EXPECT_EQ(Value(rptr, LTRSITE_RPTR_CHAN_BW).AsString(), "25");
}

TEST_F(LtrSite, BandDefaultsOfNewSitesAndRepeaters)
{
    {
        LtrDoc d;
        d.radInfoEdit = Band(k800, 806.0, 806.0, 870.0);
        d.New();
        ASSERT_TRUE(d.Set(LTRSITE_RECSET).AddRecordsAtEnd(1));
        EXPECT_TRUE(Value(d.Site(1), LTRSITE_TX_DATA_INVERT).AsBool());
        EXPECT_TRUE(Value(d.Site(2), LTRSITE_TX_DATA_INVERT).AsBool());
        // On 800 MHz the starting receive frequency is 851.0, not the lower limit of 806.0 as the
        // UHF case would suggest.
        EXPECT_DOUBLE_EQ(Value(d.Repeater(2, 5), LTRSITE_RPTR_RX_FREQ).AsDouble(), 851.0);
    }
    for (int band : {k220, k700}) {
        LtrDoc d;
        d.radInfoEdit = Band(band, 200.0, 216.0, 225.0);
        d.New();
        ASSERT_TRUE(d.Set(LTRSITE_RECSET).AddRecordsAtEnd(1));
        // One repeater comes from New() and one from AddRecordsAtEnd(), so both ways of creating a
        // site must apply the band defaults.
        for (const Am_Object& rptr : {d.Repeater(1, 2), d.Repeater(2, 1)}) {
            EXPECT_EQ(Value(rptr, LTRSITE_RPTR_EXPANSION).AsString(), "Полное расширение") << band;
            EXPECT_EQ(Value(rptr, LTRSITE_RPTR_COMPRESSION).AsString(), "Полное сжатие") << band;
        }
    }
    LtrDoc mobile;
    mobile.caps.portable = 0;
    mobile.radInfoEdit = Band(kUhf, 375.0, 403.0, 470.0);
    mobile.New();
    EXPECT_EQ(Value(mobile.Repeater(1, 1), LTRSITE_RPTR_EXPANSION).AsString(), "Выкл.");
}

TEST_F(LtrSite, TheTransmitFrequencyFollowsTheReceiveFrequencyWhenAsked)
{
    const struct {
        const char* txBoRx;
        const char* offset;
        double tx;
    } cases[] = {
        {"TRUE", "-45", 806.0125},
        {"TRUE", "45", 870.0},       // kept within the band
        {"TRUE", "abc", 851.0125},   // not a number: no offset
        {"FALSE", "-45", 851.0},     // left alone
    };
    // With offset -45, 851.0125 becomes 806.0125. With 45 the sum is 896.0125, above the upper
    // limit, so 870.0 is stored.
    for (const auto& c : cases) {
        ScopedOptions options(c.txBoRx, c.offset);
        LtrDoc d;
        d.radInfoEdit = Band(k800, 806.0, 806.0, 870.0);
        d.New();
        const Am_Object rptr = d.Repeater(1, 1);
        // The transmit frequency is set first, since the receive edit may overwrite it. In the
        // "FALSE" row this 851.0 is the value that must survive.
        SetValue(rptr, LTRSITE_RPTR_TX_FREQ, 851.0);
        SetValue(rptr, LTRSITE_RPTR_RX_FREQ, 851.0125);
        EXPECT_NEAR(Value(rptr, LTRSITE_RPTR_TX_FREQ).AsDouble(), c.tx, 1e-9) << c.txBoRx << " " << c.offset;
    }
}

TEST_F(LtrSite, AFollowedTransmitFrequencyLandsOnTheTransmitGrid)
{
    // Low band: a 5 kHz grid; 41.0 MHz plus 0.0125 is off it.
    ScopedOptions options("TRUE", "0.0125");
    New(kLow, 29.0, 29.7, 50.0);
    const Am_Object rptr = doc.Repeater(1, 1);
    SetValue(rptr, LTRSITE_RPTR_RX_FREQ, 41.0);
    const double tx = Value(rptr, LTRSITE_RPTR_TX_FREQ).AsDouble();
    // Rounding to whole hertz before the remainder keeps floating-point error out of the grid
    // check: 41.01 becomes 41010000, which divides by 5000.
    EXPECT_EQ(std::llround(tx * 1e6) % 5000, 0) << tx;
    // The sum 41.0125 lies 2.5 kHz from both 41.010 and 41.015.
    EXPECT_NEAR(tx, 41.01, 1e-9);   // the nearer grid points are as near: the lower one
    EXPECT_NE(CDbRange(rptr.Get_Object(LTRSITE_RPTR_TX_FREQ)).GetCurIndex(), 0);
}

TEST_F(LtrSite, ChannelNumbersAreTakenOnEveryRepeaterOf800MhzRadios)
{
    std::string option = "TRUE";
    SetFrequencyOptionReader([&](const std::string& key) { return key == "ENTER_CHN_NUMBER" ? option : ""; });
    New(k800, 806.0, 806.0, 870.0);
    ASSERT_TRUE(doc.Set(LTRSITE_RECSET).AddRecordsAtEnd(1));
    for (const Am_Object& rptr : {doc.Repeater(1, 4), doc.Repeater(2, 4)}) {
        // The value 2.0 is far below the band's lower limit of 806.0; it is taken as channel 2 and
        // stored as that channel's frequency.
        SetValue(rptr, LTRSITE_RPTR_RX_FREQ, 2.0);
        EXPECT_NEAR(Value(rptr, LTRSITE_RPTR_RX_FREQ).AsDouble(), 851.0375, 1e-9);
    }
    // The reader holds a reference to the local string option, so it is taken out before that
    // string goes away.
    SetFrequencyOptionReader(nullptr);
}

}} // namespace
