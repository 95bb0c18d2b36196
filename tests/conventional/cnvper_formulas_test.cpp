// The conventional-personality formulas, each through the constraint
// system on a small database with the formulas installed as the document's
// set-up installs them.
#include "cnvper_fixture.h"

#include <cmath>

namespace { namespace TAVIK_TEST_FILE {

using namespace cnvper_test;

// SetUp only fills in the capability record. A test adjusts it and then calls BuildAndInstall
// itself, because the database is built for the capabilities found at that moment.
class CnvPerFormulas : public CnvPerDbFixture {
protected:
    void SetUp() override
    {
        caps.portable = 1;
        caps.displayType = 1;
        caps.maxCnvPers = 16;
    }
    // Builds, gives the records frequency stand-ins and installs the
    // formulas of the set-up and of the document's post-open step.
    void BuildAndInstall(int records = 1)
    {
        Build();
        // The set already holds one record after Build, so 2 asks for one more and the default of
        // 1 adds none.
        set.AddRecordsAtEnd(records - 1);
        // Each call makes a new object, because the prototype and the records need a frequency
        // field of their own. The value is a double, which Double reads back.
        auto freq = [] { return qelIntObj.Create().Set(SLOT_VALUE, Am_Value(851.0)); };
        set.GetPrototype().Add_Part(CNVPER_RX_FREQ, freq());
        set.GetPrototype().Add_Part(CNVPER_TX_FREQ, freq());
        // These records were made before the prototype got its frequency fields, so they are given
        // theirs one by one. It has to happen before the formulas below are installed on
        // CNVPER_TX_FREQ.
        for (int r = 1; r <= set.GetNumberOfRecords(); ++r) {
            Rec(r).Add_Part(CNVPER_RX_FREQ, freq());
            Rec(r).Add_Part(CNVPER_TX_FREQ, freq());
        }
        Install(CNVPER_TX_FREQ, SLOT_APPLICABLE, txApplicable);
        Install(CNVPER_RPTR_ACCESS_ID, SLOT_APPLICABLE, rptrAccIdApplicable);
        Install(CNVPER_CHAN_BW, SLOT_CHOICE_LIST, makeCnvPerChanBwList);
        Install(CNVPER_OPTNBOARD_CFG, SLOT_APPLICABLE, CnvoptnBoardFldsApplicable);
        Install(CNVPER_NOISE_BLANKER, SLOT_APPLICABLE, noiseBlankerApplicable);
        Install(CNVPER_TALKAROUND, SLOT_APPLICABLE, taApplicable);
        Install(CNVPER_RX_REF_FREQ, SLOT_CHOICE_LIST, makeCnvPerRefFreqList);
        Install(CNVPER_TX_REF_FREQ, SLOT_CHOICE_LIST, makeCnvPerRefFreqList);
        // These two form a loop: a change of either index can move the other one. A formula of the
        // pair must therefore leave the field alone that was just set, or the two would undo each
        // other.
        Install(CNVPER_COMPRESSION, SLOT_LIST_INDEX, cnvPerMapToExpansionType);
        Install(CNVPER_EXPANSION, SLOT_LIST_INDEX, cnvPerMapToCompressionType);
        Install(CNVPER_AUTO_SCAN, SLOT_APPLICABLE, scanApplicable);
        Install(CNVPER_RX_HSS, SLOT_APPLICABLE, cnvPerRxHssSysApplicable);
        Install(CNVPER_TX_HSS, SLOT_APPLICABLE, cnvPerTxHssSysApplicable);
        Install(CNVPER_DATA_SQ, SLOT_APPLICABLE, ruvioNemraReqdApplicable);
        Install(CNVPER_SIGNALLING_SQ, SLOT_APPLICABLE, signalingSqApplicable);
        Install(CNVPER_TX_ONLY, SLOT_APPLICABLE, txOnlyApplicable);
        Install(CNVPER_RX_ONLY, SLOT_APPLICABLE, rxOnlyApplicable);
        // The transmit frequency carries a second formula, on its value slot, next to the one on
        // SLOT_APPLICABLE above. The two are independent, so a field may be off and still hold a
        // frequency.
        Install(CNVPER_TX_FREQ, SLOT_VALUE, txFreqBasedOnRx);
        Install(CNVPER_ALIAS, SLOT_VALUE, getConvPerAliasRecName);
        Install(CNVPER_POWER, SLOT_CHOICE_LIST, makeCnvPerTxPwrLvlList);
        Install(CNVPER_POWER, SLOT_APPLICABLE, cnvPerTxPwrLvlApplicable);
    }
    // Tones and frequencies are held as doubles, so Text does not serve for them.
    double Double(Am_Slot_Key key, int n = 1) const { return F(key, n).Get(SLOT_VALUE).AsDouble(); }
};

TEST_F(CnvPerFormulas, ReceiveOnlyTurnsEveryTransmitFieldOff)
{
    // Transmit-only is expected to be applicable on a mobile radio, so the default of SetUp is
    // changed before the database is built.
    caps.portable = 0;
    BuildAndInstall();
    // With this squelch type the transmit Nemra code is applicable to begin with, which shows that
    // receive-only is what turns it off afterwards.
    SetIndex(CNVPER_TX_SQ_TYPE, CNVPER_SQ_NEMRA);
    EXPECT_TRUE(Applicable(CNVPER_TX_ONLY));
    EXPECT_TRUE(Applicable(CNVPER_TX_NEMRA));
    SetIndex(CNVPER_EMPHASIS, 3);   // "Предкоррекция"
    SetValue(CNVPER_RX_ONLY, Am_Value(true));
    for (Am_Slot_Key key : {CNVPER_TX_SQ_TYPE, CNVPER_VOX, CNVPER_TOT, CNVPER_BUSY_LOCKOUT, CNVPER_COMPRESSION,
                            CNVPER_TX_REF_FREQ, CNVPER_TX_FREQ, CNVPER_POWER, CNVPER_TX_NEMRA, CNVPER_TX_NEMRA_INVERT,
                            CNVPER_TX_NEMRA_TURN_OFF, CNVPER_TX_TONE, CNVPER_TX_EKTO, CNVPER_TX_RUVIO_REV_BURST,
                            CNVPER_TX_ONLY, CNVPER_TALKAROUND})
        EXPECT_FALSE(Applicable(key)) << key;
    // Receive-only shortens the list to two entries. The selected "Предкоррекция" is no longer
    // among them, so the index falls to 0 instead of moving to a neighbour.
    EXPECT_EQ(Choices(F(CNVPER_EMPHASIS)), (std::vector<std::string>{"Нет", "Послекоррекция"}));
    EXPECT_EQ(Index(CNVPER_EMPHASIS), 0) << "\"Предкоррекция\" clears the selection";

    SetValue(CNVPER_RX_ONLY, Am_Value(false));
    // Entry 4 of the full list is "Послекоррекция", which survives in the short one. The selection
    // has to be carried over by its text, since 4 lies beyond a list of two.
    SetIndex(CNVPER_EMPHASIS, 4);
    SetValue(CNVPER_RX_ONLY, Am_Value(true));
    EXPECT_EQ(Text(CNVPER_EMPHASIS), "Послекоррекция");
    // Transmit-only in turn makes receive-only not applicable.
    SetValue(CNVPER_RX_ONLY, Am_Value(false));
    SetValue(CNVPER_TX_ONLY, Am_Value(true));
    EXPECT_FALSE(Applicable(CNVPER_RX_ONLY));
}

// Covers both directions of the pair: a tone selects its code, and a selected code writes its
// tone. The danger is in the return path, where a code found for a tone could overwrite what was
// entered.
TEST_F(CnvPerFormulas, ToneAndEktoCodeFollowEachOther)
{
    BuildAndInstall();
    SetIndex(CNVPER_RX_SQ_TYPE, CNVPER_SQ_RUVIO);
    struct Case {
        double tone;
        const char* code;
    };
    // 100.1 is not in the table and gives "**". That entry has no tone of its own, so nothing may
    // be written back, and the field keeps 100.1.
    const Case cases[] = {{100.0, "1Z"}, {67.0, "XZ"}, {254.1, "OZ"}, {100.1, "**"}, {203.5, "M1"}};
    for (const Case& c : cases) {
        SetValue(CNVPER_RX_TONE, Am_Value(c.tone));
        EXPECT_EQ(Text(CNVPER_RX_EKTO), c.code) << c.tone;
        EXPECT_DOUBLE_EQ(Double(CNVPER_RX_TONE), c.tone) << "a tone off the table stays as entered";
    }
    // Now from code to tone: entry 1 is "XZ" and gives 67.0. The transmit pair below does the same
    // with entry 13, for which no transmit squelch type has been chosen first.
    SetIndex(CNVPER_RX_EKTO, 1);
    EXPECT_DOUBLE_EQ(Double(CNVPER_RX_TONE), 67.0);
    SetIndex(CNVPER_TX_EKTO, 13);
    EXPECT_DOUBLE_EQ(Double(CNVPER_TX_TONE), 100.0);
}

TEST_F(CnvPerFormulas, SteppedTonesFindTheirCode)
{
    // A tone reached by spinning from 67.0 in steps of 0.1 is a sum of
    // binary fractions; it must still find its code.
    const struct {
        double tone;
        int index;
    } stepped[] = {{114.8, 17}, {118.8, 18}, {127.3, 20}, {210.7, 35}, {225.7, 37}, {229.1, 38}, {233.6, 39},
                   {254.1, 42}};
    for (const auto& s : stepped) {
        double tone = 67.0;
        // The bound lies half a step below the target, so the rounding error of the sum cannot add
        // or drop a step. For 114.8 the loop makes 478 steps from 67.0.
        while (tone < s.tone - 0.05)
            tone += 0.1;
        // Guards the test itself: if the sum happened to equal the literal, a lookup by plain
        // equality would pass as well and the row would prove nothing.
        EXPECT_NE(tone, s.tone) << "the stepped value is off the literal, as a spin leaves it";
        EXPECT_EQ(EktoIndexForTone(tone), s.index) << s.tone;
    }
    // One step above 100.0 is already a different tone. The tolerance of the lookup must therefore
    // stay below 0.1.
    EXPECT_EQ(EktoIndexForTone(100.1), kEktoOtherIndex);
}

// The band decides which spacings are offered, the region which one is selected, and a 12.5-only
// model overrides both. Band 2, for example, selects "25" in region 3 but "12.5" in region 5, from
// the same three choices.
TEST_F(CnvPerFormulas, ChannelSpacingByBandRegionAndModel)
{
    struct Case {
        int band;
        int region;
        int narrow;
        std::vector<std::string> choices;
        std::string selected;
    };
    const std::vector<std::string> three = {"12.5", "20", "25"};
    const Case cases[] = {
        {4, 3, 0, {"25"}, "25"},
        {2, 5, 0, three, "12.5"},
        {3, 6, 0, three, "12.5"},
        {2, 3, 0, three, "25"},
        {1, 3, 0, {"12.5", "20", "25/30"}, "20"},
        {6, 3, 0, {"12.5"}, "12.5"},
        {5, 3, 0, three, "12.5"},
        {2, 3, 1, {"12.5"}, "12.5"},
        {4, 3, 1, {"12.5"}, "12.5"},
    };
    // The database is rebuilt for each row, so no selection left by the row before can influence
    // the result.
    for (const Case& c : cases) {
        caps.narrowbandOnly = c.narrow;
        BuildAndInstall();
        RadInfo(RADINFO_REGION).Set(SLOT_LIST_INDEX, Am_Value(c.region));
        // The region is only looked at: a band change brings it in.
        RadInfo(RADINFO_BAND).Set(SLOT_LIST_INDEX, Am_Value(c.band == 1 ? 2 : 1));
        // Setting the band to the value it already has might not count as a change. The line above
        // therefore moves it elsewhere first, to 2 when the row wants 1 and to 1 otherwise.
        RadInfo(RADINFO_BAND).Set(SLOT_LIST_INDEX, Am_Value(c.band));
        EXPECT_EQ(Choices(F(CNVPER_CHAN_BW)), c.choices) << "band " << c.band << " region " << c.region;
        EXPECT_EQ(Text(CNVPER_CHAN_BW), c.selected) << "band " << c.band << " region " << c.region;
        // The next pass creates a new root, so the old one goes here. After the last pass TearDown
        // finds the root no longer valid and skips it.
        root.Destroy();
    }
}

TEST_F(CnvPerFormulas, PowerLevelFollowsDisplayAndPowerButton)
{
    // Without a display, a button that switches the power takes the choice out of the personality:
    // once it is assigned, only "Выс." is left.
    caps.displayType = 0;
    BuildAndInstall();
    EXPECT_EQ(Choices(F(CNVPER_POWER)), (std::vector<std::string>{"Низк.", "Выс."}));
    EXPECT_EQ(Text(CNVPER_POWER), "Выс.");
    // 4405 is one of the fixture's button fields; the formula recognises the function by this
    // text.
    root.Get_Part(4400).Get_Object(4405).Set(SLOT_VALUE, Am_Value(Am_String("Выс./низк. мощность")));
    EXPECT_EQ(Choices(F(CNVPER_POWER)), (std::vector<std::string>{"Выс."}));
    EXPECT_EQ(Text(CNVPER_POWER), "Выс.");
    root.Destroy();

    caps.displayType = 1;
    BuildAndInstall();
    EXPECT_EQ(Choices(F(CNVPER_POWER)), (std::vector<std::string>{"Низк.", "Выс."}));
    // The auto-power field of the radio configuration adds a third choice at the end, so the two
    // existing indices keep their meaning.
    root.Get_Part(4100).Get_Object(4105).Set(SLOT_VALUE, Am_Value(true));
    EXPECT_EQ(Choices(F(CNVPER_POWER)), (std::vector<std::string>{"Низк.", "Выс.", "Авто"}));
}

// First the calculation alone, then the same through the formula and the saved options. The offset
// is text in MHz, added to the receive frequency, and the sum is held within the band limits.
TEST_F(CnvPerFormulas, TransmitFrequencyFromReceive)
{
    struct Case {
        const char* offset;
        double rx;
        double lower;
        double upper;
        bool ok;
        double tx;
    };
    // In the second row 851.0 + 5 gives 856.0, which is above the limit of 854.5 and is cut to it.
    // In the third, 851.0 - 45 lands exactly on the lower limit. Text that is not a number, or is
    // empty, makes the function return false.
    const Case cases[] = {
        {"5", 851.0, 806.0, 870.0, true, 856.0},
        {"5", 851.0, 806.0, 854.5, true, 854.5},
        {"-45", 851.0, 806.0, 870.0, true, 806.0},
        {"0.0125", 851.0, 806.0, 870.0, true, 851.0125},
        {"-5.5", 460.125, 450.0, 470.0, true, 454.625},
        {"abc", 851.0, 806.0, 870.0, false, 0.0},
        {"", 851.0, 806.0, 870.0, false, 0.0},
    };
    for (const Case& c : cases) {
        double tx = 0.0;
        EXPECT_EQ(TxFrequencyFromRx(c.rx, c.offset, c.lower, c.upper, tx), c.ok) << c.offset;
        if (c.ok) {
            // Compared with EXPECT_EQ and not with a tolerance: 851.0 + 0.0125 must come out as
            // the same double as the literal 851.0125.
            EXPECT_EQ(tx, c.tx) << c.offset << ": exactly the grid frequency";
        }
    }

    BuildAndInstall();
    RadInfo(RADINFO_LOWER_LIMIT).Set(SLOT_VALUE, Am_Value(806.0));
    RadInfo(RADINFO_UPPER_LIMIT).Set(SLOT_VALUE, Am_Value(870.0));
    CUiMFrmWnd::SaveOptionValue("TX_FREQ_OFF", "5");
    CUiMFrmWnd::SaveOptionValue("TX_BO_RX", "FALSE");
    // A receive frequency other than the initial 851.0 is needed here, so that the change back to
    // 851.0 below is a real change and runs the formula with the option on.
    SetValue(CNVPER_RX_FREQ, Am_Value(851.0125));
    EXPECT_DOUBLE_EQ(Double(CNVPER_TX_FREQ), 851.0) << "\"FALSE\" leaves the transmit frequency alone";
    CUiMFrmWnd::SaveOptionValue("TX_BO_RX", "TRUE");
    SetValue(CNVPER_RX_FREQ, Am_Value(851.0));
    EXPECT_EQ(Double(CNVPER_TX_FREQ), 856.0);
    // 868.0 + 5 would be 873.0, so the upper limit of 870.0 is used.
    SetValue(CNVPER_RX_FREQ, Am_Value(868.0));
    EXPECT_EQ(Double(CNVPER_TX_FREQ), 870.0);

    // A separate option governs the squelch: with it on, the transmit type and code take over what
    // is selected for receive.
    CUiMFrmWnd::SaveOptionValue("TX_BO_RX_NEMRA_RUVIO", "TRUE");
    SetIndex(CNVPER_RX_SQ_TYPE, CNVPER_SQ_NEMRA);
    SetIndex(CNVPER_RX_NEMRA, 7);
    EXPECT_EQ(Index(CNVPER_TX_SQ_TYPE), CNVPER_SQ_NEMRA);
    EXPECT_EQ(Index(CNVPER_TX_NEMRA), 7);
}

// Full compression and full expansion are entry 2 of their lists. Choosing one brings the other,
// and leaving one while the other is still full switches the other to "Выкл.".
TEST_F(CnvPerFormulas, FullCompressionAndFullExpansionGoTogether)
{
    caps.radioFeFlag = 1;
    BuildAndInstall();
    SetIndex(CNVPER_COMPRESSION, 2);
    EXPECT_EQ(Text(CNVPER_EXPANSION), "Полное расширение");
    SetIndex(CNVPER_COMPRESSION, 3);
    EXPECT_EQ(Text(CNVPER_EXPANSION), "Выкл.");
    SetIndex(CNVPER_EXPANSION, 2);
    EXPECT_EQ(Text(CNVPER_COMPRESSION), "Полное сжатие");
    SetIndex(CNVPER_EXPANSION, 3);
    EXPECT_EQ(Text(CNVPER_COMPRESSION), "Выкл.");
    // The field that was just set keeps its new value. Had the loop between the formulas run back,
    // expansion would now read "Выкл." too.
    EXPECT_EQ(Text(CNVPER_EXPANSION), "Режим АРУ");
}

TEST_F(CnvPerFormulas, TalkaroundWhenTransmitDiffersFromReceive)
{
    BuildAndInstall();
    // Both frequencies start at 851.0 and the squelch settings agree, so talkaround would change
    // nothing.
    EXPECT_FALSE(Applicable(CNVPER_TALKAROUND));
    SetIndex(CNVPER_RX_SQ_TYPE, CNVPER_SQ_NEMRA);
    SetIndex(CNVPER_TX_SQ_TYPE, CNVPER_SQ_NEMRA);
    EXPECT_FALSE(Applicable(CNVPER_TALKAROUND));
    // The receive code is still at entry 1, so 2 makes the codes differ and 1 makes them agree
    // again.
    SetIndex(CNVPER_TX_NEMRA, 2);
    EXPECT_TRUE(Applicable(CNVPER_TALKAROUND)) << "Nemra codes differ";
    SetIndex(CNVPER_TX_NEMRA, 1);
    EXPECT_FALSE(Applicable(CNVPER_TALKAROUND));
    SetValue(CNVPER_TX_FREQ, Am_Value(856.0));
    EXPECT_TRUE(Applicable(CNVPER_TALKAROUND)) << "frequencies differ";
    // The frequencies still differ at this point; receive-only outweighs that.
    SetValue(CNVPER_RX_ONLY, Am_Value(true));
    EXPECT_FALSE(Applicable(CNVPER_TALKAROUND));
}

TEST_F(CnvPerFormulas, DefaultAliasFollowsTheRecordNumberUntilEdited)
{
    BuildAndInstall(2);
    EXPECT_EQ(Text(CNVPER_ALIAS, 1), "Conv Pers 1");
    EXPECT_EQ(Text(CNVPER_ALIAS, 2), "Conv Pers 2");
    // The value set here takes the place of the generated alias on this record only.
    SetValue(CNVPER_ALIAS, Am_Value(Am_String("Диспетчер")), 2);
    ASSERT_TRUE(set.InsertRecords(1));
    EXPECT_EQ(Text(CNVPER_ALIAS, 1), "Conv Pers 1");
    EXPECT_EQ(Text(CNVPER_ALIAS, 2), "Conv Pers 2") << "the generated alias follows its record";
    EXPECT_EQ(Text(CNVPER_ALIAS, 3), "Диспетчер") << "an alias the user typed stays";
    // The prototype has no record number to build an alias from, so it shows dashes.
    EXPECT_EQ(set.GetPrototype().Get_Object(CNVPER_ALIAS).Get(SLOT_VALUE).AsString(), "--------------");
}

TEST_F(CnvPerFormulas, SignallingAndOptionBoardApplicability)
{
    BuildAndInstall();
    // All three capabilities are off first, because any one left on could make the field
    // applicable. DTMF alone is then enough for both directions.
    for (Am_Slot_Key key : {MDF_DTMF, MDF_ZUV_CNV, MDF_PILVAN})
        Mdf(key).Set(SLOT_VALUE, Am_Value(false));
    EXPECT_FALSE(Applicable(CNVPER_RX_HSS));
    Mdf(MDF_DTMF).Set(SLOT_VALUE, Am_Value(true));
    EXPECT_TRUE(Applicable(CNVPER_RX_HSS));
    EXPECT_TRUE(Applicable(CNVPER_TX_HSS));
    SetValue(CNVPER_RX_ONLY, Am_Value(true));
    EXPECT_FALSE(Applicable(CNVPER_TX_HSS));

    EXPECT_FALSE(Applicable(CNVPER_OPTNBOARD_CFG));
    // Three values are set before the field is checked again: an option board type other than
    // "Нет", the count in 4137, and the function flag of the personality itself.
    root.Get_Part(4100).Get_Object(4138).Set(SLOT_LIST_INDEX, Am_Value(3));
    root.Get_Part(4100).Get_Object(4137).Set(SLOT_VALUE, Am_Value(1));
    SetValue(CNVPER_OPTNBOARD_FN, Am_Value(true));
    EXPECT_TRUE(Applicable(CNVPER_OPTNBOARD_CFG));
}

}} // namespace
