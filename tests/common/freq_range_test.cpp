// Frequency ranges: the ranges per band and region, the allowed frequencies
// (limits, sub-bands, grid), spinning, and 800 MHz channel-number entry.
#include "common/freq_range.h"

#include "identity/model_caps.h"
#include "platform/win/msgbox.h"

#include <gtest/gtest.h>

#include <cmath>

namespace { namespace TAVIK_TEST_FILE {

// Positions in the region list that the fixture builds, counted from 1: "Северная Америка" is the
// third entry and "EMEA" the fifth. Reordering that list changes what these constants select.
constexpr int kNorthAmerica = 3;
constexpr int kEmea = 5;

// The fixture stands in for one open radio document. MakeBandFreqRanges receives only the two
// ranges to fill, so band, region, limits and capabilities reach it through the current path map
// and the current caps and limits set up here. A test therefore calls Radio() before it uses rx or
// tx.
class FreqRangeTest : public ::testing::Test {
protected:
    FreqRangeTest()
    {
        Am_Value_List bands, regions;
        // The order gives the band numbers used in the case tables: 1 low band, 2 VHF, 3 UHF, 4
        // for 800, 5 for 900, 6 for 220 and 7 for 700. Band 9 in a later test lies past the end on
        // purpose.
        for (const char* b : {"Низк.", "ОВЧ", "УВЧ", "800", "900", "220", "700"})
            bands.Add(Am_Value(b));
        for (const char* r : {"Нет", "США", "Северная Америка", "Латинская Америка", "EMEA", "Азия", "Китай"})
            regions.Add(Am_Value(r));
        radInfo = qelValueHolder.Create("radinfo");
        radInfo.Add_Part(6314, CDbListInfo::Make(bands, 1));
        radInfo.Add_Part(6317, CDbListInfo::Make(regions, kNorthAmerica));
        radInfo.Add_Part(6309, qelValueHolder.Create("lower").Set(SLOT_VALUE, Am_Value(0.0)));
        radInfo.Add_Part(6310, qelValueHolder.Create("upper").Set(SLOT_VALUE, Am_Value(0.0)));
        Am_Object root = qelValueHolder.Create("root");
        root.Add_Part(6301, radInfo);
        paths.SetRoot(root);
        // The map is passed by address and is a member of this fixture, so the destructor has to
        // clear the pointer before the member goes away.
        dbSetCurrentPathMap(&paths);
    }
    ~FreqRangeTest() override
    {
        dbSetCurrentPathMap(nullptr);
        // ChannelNumberEntry installs a reader that refers to a local string of the test body.
        // Dropping it here keeps later tests from calling it after that string is gone.
        SetFrequencyOptionReader(nullptr);
    }

    // Puts the radio into a given state and makes both ranges anew, so slots a test changed on rx
    // or tx earlier do not carry over to the next case.
    void Radio(int band, int region, double lower, double upper, int reband = 0)
    {
        radInfo.Get_Object(6314).Set(SLOT_LIST_INDEX, Am_Value(band));
        radInfo.Get_Object(6317).Set(SLOT_LIST_INDEX, Am_Value(region));
        radInfo.Get_Object(6309).Set(SLOT_VALUE, Am_Value(lower));
        radInfo.Get_Object(6310).Set(SLOT_VALUE, Am_Value(upper));
        // Has to be set before the ranges are made: with limits 746 to 805, a value of 1 gives a
        // receive range of 757 to 758, and 0 gives 746 to 764.
        caps.rebandCapable700 = reband;
        MakeBandFreqRanges(rx, tx);
    }

    // One spin step of the range from `from`: up asks the next position, down
    // the last one (the range wraps from its first position).
    double Spin(CDbRange& range, double from, bool up)
    {
        range.SetValue(Am_Value(from));
        Am_Value out;
        const int p = range.GetCurIndex();
        const int n = range.GetMaxIndex();
        // The position acts as a direction, not as a place on the grid: there are 99 positions,
        // while 806 to 866 MHz in 5 kHz steps alone would need 12000. One position up or down
        // moves the value by one allowed frequency.
        FrequencyIndexToValProc(range, up ? p + 1 : (p == 1 ? n : p - 1), out, 0);
        return out.AsDouble();
    }

    ModelCaps caps;
    // Declared after caps, which it refers to. Radio() changes caps later and the band functions
    // see the change without a new scope.
    ScopedCurrentModelCaps currentCaps{caps};
    FrequencyBandLimits limits;
    // Making the ranges fills this object with the radio's limits, which BandPlanFunctions reads
    // back as lowerMhz and upperMhz.
    ScopedCurrentFrequencyBandLimits currentLimits{limits};
    CDbPathMap paths;
    Am_Object radInfo;
    CDbRange rx, tx;
};

TEST_F(FreqRangeTest, RangesPerBandAndRegion)
{
    struct Case {
        int band, region, reband;
        double lower, upper;
        double rxLo, rxHi, txLo, txHi;
    };
    // For 800 MHz the receive range starts at 851, while the transmit range starts at the radio's
    // lower limit and also covers the receive part. In North America both stop at 866 although the
    // radio reaches 870; in EMEA the upper limit 869.9875 is kept.
    const Case cases[] = {
        {4, kNorthAmerica, 0, 806.0, 870.0, 851, 866, 806, 866},
        {4, kEmea, 0, 806.5, 869.9875, 851, 869.9875, 806.5, 869.9875},   // limits keep their fractions
        {7, kNorthAmerica, 1, 746.0, 805.0, 757, 758, 787, 788},
        {7, kNorthAmerica, 0, 746.0, 805.0, 746, 764, 746, 794},
        {2, kNorthAmerica, 0, 136.0, 174.0, 136, 174, 136, 174},
        {3, kEmea, 0, 403.5, 470.25, 403.5, 470.25, 403.5, 470.25},
        {5, kNorthAmerica, 0, 896.0, 941.0, 896, 941, 896, 941},
    };
    for (const Case& c : cases) {
        Radio(c.band, c.region, c.lower, c.upper, c.reband);
        SCOPED_TRACE(testing::Message() << "band " << c.band << " region " << c.region << " reband " << c.reband);
        EXPECT_EQ(rx.GetMin(), Am_Value(c.rxLo));
        EXPECT_EQ(rx.GetMax(), Am_Value(c.rxHi));
        EXPECT_EQ(tx.GetMin(), Am_Value(c.txLo));
        EXPECT_EQ(tx.GetMax(), Am_Value(c.txHi));
        for (CDbRange* r : {&rx, &tx}) {
            EXPECT_EQ(r->GetValue(), r->GetMin());   // the default is the lower end
            // The band is stored on the range itself, and checking and spinning depend on it
            // later; SpinningAtTheEnds clears it to show this.
            EXPECT_EQ(r->Get(SLOT_RADIO_BAND), Am_Value(c.band));
            EXPECT_EQ(r->GetMaxIndex(), 99);
            EXPECT_EQ(r->GetDecimals(), 6);
            EXPECT_TRUE(r->GetWrap());
        }
    }
}

TEST_F(FreqRangeTest, NorthAmerican800Frequencies)
{
    Radio(4, kNorthAmerica, 806.0, 870.0);
    struct Case {
        double f;
        bool onRx, onTx;
    };
    // Transmit allows 806 to 821 and 851 to 866, ends included, so 823.0 falls in the gap and
    // 815.0 is good for transmit only. 851.0125 is on the 12.5 kHz raster though not a multiple of
    // 5 kHz, while 851.003 fits no step.
    const Case cases[] = {
        {851.0125, true, true}, {823.0, false, false}, {815.0, false, true}, {851.003, false, false},
        {866.0, true, true},    {806.0, false, true},  {821.0, false, true}, {821.00625, false, false},
        {866.00625, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rx.IsValueInRange(Am_Value(c.f)) != 0, c.onRx) << c.f;
        EXPECT_EQ(tx.IsValueInRange(Am_Value(c.f)) != 0, c.onTx) << c.f;
    }
    EXPECT_EQ(rx.IsValueInRange(Am_Value(851)), 0);   // not a double
}

TEST_F(FreqRangeTest, GridPerBand)
{
    struct Case {
        int band;
        double lower, upper, f;
        bool allowed;
    };
    // Each band has its own steps: low band takes 5 kHz but not 2.5 kHz, VHF takes both 2.5 and
    // 3.125 kHz, and 220 MHz takes 6.25 kHz but not 5 kHz. The UHF value 470.0025 is refused
    // because it lies above the upper limit.
    const Case cases[] = {
        {1, 29.7, 50.0, 30.005, true},      {1, 29.7, 50.0, 30.0025, false},
        {2, 136.0, 174.0, 150.0025, true},  {2, 136.0, 174.0, 150.003125, true}, {2, 136.0, 174.0, 150.001, false},
        {3, 403.0, 470.0, 450.00625, true}, {3, 403.0, 470.0, 470.0025, false},
        {6, 216.0, 225.0, 220.00625, true}, {6, 216.0, 225.0, 220.005, false},
        {7, 746.0, 805.0, 746.003125, true}, {7, 746.0, 805.0, 750.0, false},   // 750 lies in a gap
        {7, 746.0, 805.0, 763.0, true},
    };
    for (const Case& c : cases) {
        Radio(c.band, kNorthAmerica, c.lower, c.upper);
        EXPECT_EQ(rx.IsValueInRange(Am_Value(c.f)) != 0, c.allowed) << c.band << " " << c.f;
    }
}

TEST_F(FreqRangeTest, Band700WithoutRebandStartsAtTheRadiosLowerLimit)
{
    // A lower limit other than 746 MHz still gives ranges of a known kind.
    Radio(7, kNorthAmerica, 747.0, 805.0);
    // 763.0 lies in a part shared by both directions, and 776.5 in one that only transmit has.
    // 746.5 would be allowed with a lower limit of 746, so its refusal below comes from the
    // range's own start at 747.
    EXPECT_NE(rx.IsValueInRange(Am_Value(763.0)), 0);
    EXPECT_NE(tx.IsValueInRange(Am_Value(776.5)), 0);
    EXPECT_EQ(rx.IsValueInRange(Am_Value(776.5)), 0);
    EXPECT_EQ(tx.IsValueInRange(Am_Value(746.5)), 0);   // below the range
}

TEST_F(FreqRangeTest, Band900AndUnknownBandsAreRefusedWithAMessage)
{
    win::ScopedRecordingMessageBoxes boxes;
    Radio(5, kNorthAmerica, 896.0, 941.0);
    // Making a 900 MHz range succeeds, as RangesPerBandAndRegion shows; the refusal comes only
    // when a value is checked or spun.
    EXPECT_EQ(rx.IsValueInRange(Am_Value(900.0)), 0);
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_EQ(boxes.shown.back().text,
              "frequency_IsValInRange - Диапазон 900 МГц в настоящее время не поддерживается!");
    // Emptied so that the next assertion can be met only by a message from the spin, not by the
    // one from the check above.
    boxes.shown.clear();
    Am_Value out;
    rx.Set(SLOT_VALUE, Am_Value(900.0));
    FrequencyIndexToValProc(rx, 2, out, 0);
    // A refused spin hands back 0.0, not the 900.0 the range held.
    EXPECT_EQ(out, Am_Value(0.0));
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_EQ(boxes.shown.back().text, "frequency_IndexToVal - Диапазон 900 МГц не поддерживается!");

    boxes.shown.clear();
    Radio(9, kNorthAmerica, 100.0, 200.0);
    EXPECT_EQ(rx.IsValueInRange(Am_Value(150.0)), 0);
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_EQ(boxes.shown.back().text, "Неправильный диапазон частот!");
}

TEST_F(FreqRangeTest, SpinningOnTheGrid)
{
    struct Case {
        int band, region, reband;
        double lower, upper;
        bool transmit;
        double from;
        bool up;
        double to;
    };
    // VHF merges two grids, so the steps are uneven: 150.0 goes to 150.0025 and then to
    // 150.003125, only 0.625 kHz further. At the edge of a sub-band a step jumps the gap, as from
    // 821 to 851, 747 to 762 or 777 to 792. EMEA transmit runs up to 825 before its gap.
    const Case cases[] = {
        {4, kNorthAmerica, 0, 806, 870, true, 821.0, true, 851.0},    // over the gap
        {4, kNorthAmerica, 0, 806, 870, true, 851.0, false, 821.0},
        {4, kNorthAmerica, 0, 806, 870, true, 815.0, true, 815.005},
        {4, kNorthAmerica, 0, 806, 870, false, 855.0, false, 854.995},
        {4, kEmea, 0, 806, 870, true, 825.0, true, 851.0},
        {2, kNorthAmerica, 0, 136, 174, false, 150.0, true, 150.0025},
        {2, kNorthAmerica, 0, 136, 174, false, 150.0025, true, 150.003125},
        {2, kNorthAmerica, 0, 136, 174, false, 150.003125, false, 150.0025},
        {1, kNorthAmerica, 0, 29.7, 50, false, 30.0, true, 30.005},
        {6, kNorthAmerica, 0, 216, 225, false, 220.0, false, 219.99375},
        {7, kNorthAmerica, 0, 746, 805, true, 747.0, true, 762.0},
        {7, kNorthAmerica, 0, 746, 805, false, 762.0, false, 747.0},
        {7, kNorthAmerica, 0, 746, 805, true, 777.0, true, 792.0},
        {7, kNorthAmerica, 1, 746, 805, true, 787.5, true, 787.503125},
    };
    for (const Case& c : cases) {
        Radio(c.band, c.region, c.lower, c.upper, c.reband);
        CDbRange& range = c.transmit ? tx : rx;
        EXPECT_DOUBLE_EQ(Spin(range, c.from, c.up), c.to)
            << "band " << c.band << (c.transmit ? " tx " : " rx ") << c.from << (c.up ? " up" : " down");
    }
}

TEST_F(FreqRangeTest, SpinningAtTheEnds)
{
    Radio(4, kNorthAmerica, 806.0, 870.0);
    rx.Set(SLOT_RANGE_WRAP, Am_Value(false));
    EXPECT_DOUBLE_EQ(Spin(rx, 866.0, true), 866.0);
    rx.Set(SLOT_RANGE_WRAP, Am_Value(true));
    // Wrapping goes to the lower end of this range, 851, not to the radio's lower limit of 806.
    EXPECT_DOUBLE_EQ(Spin(rx, 866.0, true), 851.0);

    Radio(2, kNorthAmerica, 136.0, 174.0);
    rx.Set(SLOT_RANGE_WRAP, Am_Value(true));
    EXPECT_DOUBLE_EQ(Spin(rx, 136.0, false), 174.0);
    // A value below the range comes back to its lower end.
    rx.Set(SLOT_VALUE, Am_Value(100.0));
    Am_Value out;
    // Position 2 asks for a step up, yet the result is 136.0 and not 136.0025: a value outside the
    // range is first brought back to the end, without a step on top.
    FrequencyIndexToValProc(rx, 2, out, 0);
    EXPECT_DOUBLE_EQ(out.AsDouble(), 136.0);
    // A range made for no band keeps its value.
    rx.Set(SLOT_RADIO_BAND, Am_Value());
    rx.Set(SLOT_VALUE, Am_Value(150.0));
    FrequencyIndexToValProc(rx, 2, out, 0);
    EXPECT_EQ(out, Am_Value(150.0));
}

TEST_F(FreqRangeTest, SpinThroughTheRange)
{
    Radio(4, kNorthAmerica, 806.0, 870.0);
    tx.SetValue(Am_Value(821.0));
    // Uses the range's own Spin, so it also proves that MakeBandFreqRanges connected the frequency
    // procedure; the fixture's helper calls that procedure directly.
    ASSERT_TRUE(tx.Spin(true));
    EXPECT_DOUBLE_EQ(tx.GetValue().AsDouble(), 851.0);
    ASSERT_TRUE(tx.Spin(false));
    EXPECT_DOUBLE_EQ(tx.GetValue().AsDouble(), 821.0);
}

TEST_F(FreqRangeTest, BandPlanFunctions)
{
    Radio(4, kEmea, 806.5, 869.9875);
    // The band plan functions work on whole numbers with the scale passed along, so 869.9875 MHz
    // is written 869987500. This keeps comparisons with the band edges exact.
    const long long s = 1000000;
    EXPECT_DOUBLE_EQ(limits.lowerMhz, 806.5);
    EXPECT_DOUBLE_EQ(limits.upperMhz, 869.9875);
    // Kind 1 is the receive range and kind 0 the transmit range. Both ends must match the current
    // limits: 806 to 869 gets no kind here because this radio has 806.5 to 869.9875.
    EXPECT_EQ(frequency_Get800RangeKind(radInfo, 851 * s, 869987500, s), 1);
    EXPECT_EQ(frequency_Get800RangeKind(radInfo, 806500000, 869987500, s), 0);
    EXPECT_EQ(frequency_Get800RangeKind(radInfo, 806 * s, 869 * s, s), kFreqRangeKindNone);
    EXPECT_EQ(frequency_IsIn800SubBand(radInfo, 825 * s, s, 0), 1);
    EXPECT_EQ(frequency_IsIn800SubBand(radInfo, 825 * s, s, 1), 0);
    EXPECT_EQ(frequency_IsIn800SubBand(radInfo, 869987500, s, 1), 1);
    EXPECT_EQ(frequency_IsIn800SubBand(radInfo, 851 * s, s, kFreqRangeKindNone), 0);
    // A transmit step that lands in the gap between 825 and 851 moves on to the edge in its
    // direction, so 830 becomes 851 going up and 825 going down. 852 is already allowed and stays.
    EXPECT_EQ(frequency_Adjust800TxStep(830 * s, s, true), 851 * s);
    EXPECT_EQ(frequency_Adjust800TxStep(830 * s, s, false), 825 * s);
    EXPECT_EQ(frequency_Adjust800TxStep(852 * s, s, true), 852 * s);

    caps.rebandCapable700 = 0;
    // Past the top of the transmit range the step wraps, so 795 becomes 746. For receive, whose
    // top is 764, 770 going up wraps as well.
    EXPECT_EQ(frequency_Adjust700Step(795 * s, s, true, 0), 746 * s);
    EXPECT_EQ(frequency_Adjust700Step(770 * s, s, false, 0), 764 * s);
    EXPECT_EQ(frequency_Adjust700Step(770 * s, s, true, 1), 746 * s);
    EXPECT_EQ(frequency_Adjust700Step(770 * s, s, true, kFreqRangeKindNone), 770 * s);
    caps.rebandCapable700 = 1;
    // With the capability on, transmit is 787 to 788 and receive 757 to 758, so 790 going up wraps
    // to 787 and 756 going down wraps to 758. No new ranges are made: the functions read the
    // capability at each call.
    EXPECT_EQ(frequency_Adjust700Step(790 * s, s, true, 0), 787 * s);
    EXPECT_EQ(frequency_Adjust700Step(756 * s, s, false, 1), 758 * s);
    EXPECT_EQ(frequency_Get700RangeKind(radInfo, 757 * s, 758 * s, s), 1);
    EXPECT_EQ(frequency_Get700RangeKind(radInfo, 746 * s, 764 * s, s), kFreqRangeKindNone);
}

TEST_F(FreqRangeTest, EachDocumentCachesItsOwnBandLimits)
{
    FrequencyBandLimits other;
    Radio(4, kEmea, 806.5, 869.9875);
    {
        ScopedCurrentFrequencyBandLimits use(other);
        radInfo.Get_Object(6309).Set(SLOT_VALUE, Am_Value(810.0));
        // Reads the lower limit just changed to 810.0 into whichever limits object is current,
        // here the other one. The fixture's object keeps 806.5 although the database value has
        // changed.
        frequency_CacheBandLimits();
    }
    EXPECT_DOUBLE_EQ(other.lowerMhz, 810.0);
    EXPECT_DOUBLE_EQ(limits.lowerMhz, 806.5);
}

TEST(Channel800, ChannelTable)
{
    struct Case {
        int channel;
        double mhz;
    };
    // Channels 1 to 600 are 25 kHz apart from 851.0125, so 600 gives 851.0125 + 599 x 0.025 =
    // 865.9875. From 601 the spacing is uneven: 601 to 602 is 25 kHz, 602 to 603 is 12.5 kHz.
    // Numbers outside 1 to 830 give 0.0.
    const Case cases[] = {{1, 851.0125},   {2, 851.0375},   {600, 865.9875}, {601, 866.0125}, {602, 866.0375},
                          {603, 866.05},   {639, 866.5125}, {791, 868.5},    {830, 868.9875}, {0, 0.0},
                          {831, 0.0},      {-4, 0.0}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(Channel800Frequency(c.channel), c.mhz) << c.channel;
    // Channels 601-830 are distinct, ascending, on the 12.5 kHz grid.
    for (int n = 602; n <= 830; ++n) {
        EXPECT_GT(Channel800Frequency(n), Channel800Frequency(n - 1)) << n;
        // Rounded to whole hertz before the remainder is taken, because values such as 866.05 have
        // no exact binary form.
        EXPECT_EQ(std::llround(Channel800Frequency(n) * 1e6) % 12500, 0) << n;
    }
}

TEST_F(FreqRangeTest, ChannelNumberEntry)
{
    std::string option = "TRUE";
    // The string is captured by reference, so assigning "FALSE" further down takes effect without
    // installing the reader again.
    SetFrequencyOptionReader([&](const std::string& key) { return key == "ENTER_CHN_NUMBER" ? option : ""; });
    Radio(4, kNorthAmerica, 806.0, 870.0);
    rx.Set(SLOT_MAINTAIN, channelVsFrequency).Set_Single_Constraint_Mode(SLOT_MAINTAIN, false);

    struct Case {
        double typed;
        double kept;
    };
    // A whole channel number is replaced by its frequency, and a fraction is dropped first: 12.7
    // counts as channel 12, 851.0125 + 11 x 0.025 = 851.2875. 831 and 0 are no channels and stay
    // as typed, as does a real frequency.
    for (const Case& c : {Case{1, 851.0125}, Case{600, 865.9875}, Case{601, 866.0125}, Case{830, 868.9875},
                          Case{831, 831}, Case{0, 0}, Case{12.7, 851.2875}, Case{851.0125, 851.0125}}) {
        rx.SetValue(Am_Value(c.typed));
        EXPECT_DOUBLE_EQ(rx.GetValue().AsDouble(), c.kept) << c.typed;
    }
    option = "FALSE";
    rx.SetValue(Am_Value(5.0));
    EXPECT_DOUBLE_EQ(rx.GetValue().AsDouble(), 5.0);

    option = "TRUE";
    Radio(2, kNorthAmerica, 136.0, 174.0);
    // Radio() has made rx anew, so the constraint is put on again. With the option back on, 5.0
    // staying 5.0 shows that the band alone prevents the conversion.
    rx.Set(SLOT_MAINTAIN, channelVsFrequency).Set_Single_Constraint_Mode(SLOT_MAINTAIN, false);
    rx.SetValue(Am_Value(5.0));
    EXPECT_DOUBLE_EQ(rx.GetValue().AsDouble(), 5.0);
}

}} // namespace
