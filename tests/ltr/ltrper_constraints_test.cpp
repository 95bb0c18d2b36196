// JX personalities through the constraint system: the receive and
// transmit-inhibit ID pairs, the home repeaters a site offers, the signalling
// systems without Zuv systems, and the Borvik data rules.
#include "tests/ltr/ltr_doc.h"

#include <gmock/gmock.h>

namespace { namespace TAVIK_TEST_FILE {

using namespace ltrtest;

class LtrPerConstraints : public ::testing::Test {
protected:
    void Make(bool borvik = false)
    {
        doc.caps.borvikCapable = borvik ? 1 : 0;
        doc.radInfoEdit = Band(3, 375.0, 403.0, 470.0);
        doc.New();
        boxes.shown.clear();
    }
    win::ScopedRecordingMessageBoxes boxes;
    LtrPerDoc doc;
};

// Indexes: receive IDs 1..250 are the IDs; inhibit index 1 is "Выкл.", the
// ID is index - 1.
TEST_F(LtrPerConstraints, IdPairsStayOrderedAndInhibitOffTravelsBothWays)
{
    Make();
    const struct {
        const char* name;
        Am_Slot_Key low, high;
        int startLow, startHigh;   // set in this order: high, then low
        Am_Slot_Key edited;
        int to;
        int wantLow, wantHigh;
    } cases[] = {
        {"raise low above high", LTRGRP_RX_ID_LOW, LTRGRP_RX_ID_HIGH, 10, 20, LTRGRP_RX_ID_LOW, 30, 30, 30},
        {"lower high below low", LTRGRP_RX_ID_LOW, LTRGRP_RX_ID_HIGH, 10, 20, LTRGRP_RX_ID_HIGH, 5, 5, 5},
        {"raise low within range", LTRGRP_RX_ID_LOW, LTRGRP_RX_ID_HIGH, 10, 20, LTRGRP_RX_ID_LOW, 15, 15, 20},
        {"inhibit low off", LTRGRP_TX_INH_ID_LOW, LTRGRP_TX_INH_ID_HIGH, 11, 21, LTRGRP_TX_INH_ID_LOW, 1, 1, 1},
        {"inhibit high off", LTRGRP_TX_INH_ID_LOW, LTRGRP_TX_INH_ID_HIGH, 11, 21, LTRGRP_TX_INH_ID_HIGH, 1, 1, 1},
        {"inhibit low on while off", LTRGRP_TX_INH_ID_LOW, LTRGRP_TX_INH_ID_HIGH, 1, 1, LTRGRP_TX_INH_ID_LOW, 8, 8, 8},
        {"inhibit high on while off", LTRGRP_TX_INH_ID_LOW, LTRGRP_TX_INH_ID_HIGH, 1, 1, LTRGRP_TX_INH_ID_HIGH, 9, 9,
         9},
        {"inhibit low above high", LTRGRP_TX_INH_ID_LOW, LTRGRP_TX_INH_ID_HIGH, 11, 21, LTRGRP_TX_INH_ID_LOW, 40, 40,
         40},
        {"inhibit high below low", LTRGRP_TX_INH_ID_LOW, LTRGRP_TX_INH_ID_HIGH, 11, 21, LTRGRP_TX_INH_ID_HIGH, 5, 5,
         5},
    };
    for (const auto& c : cases) {
        const Am_Object g = doc.Group(1, 1);
        SetIndex(g, c.high, c.startHigh);
        SetIndex(g, c.low, c.startLow);
        SetIndex(g, c.high, c.startHigh);
        ASSERT_EQ(Index(g, c.low), c.startLow) << c.name;
        ASSERT_EQ(Index(g, c.high), c.startHigh) << c.name;
        SetIndex(g, c.edited, c.to);
        EXPECT_EQ(Index(g, c.low), c.wantLow) << c.name;
        EXPECT_EQ(Index(g, c.high), c.wantHigh) << c.name;
    }
    // A new group of another personality has the rules too.
    ASSERT_TRUE(doc.Set(LTRPER_RECSET).AddRecordsAtEnd(1));
    ASSERT_TRUE(CDbRecSet(doc.Personality(2).Get_Part(LTRPER_GROUP_RECSET)).AddRecordsAtEnd(1));
    const Am_Object g = doc.Group(2, 2);
    SetIndex(g, LTRGRP_RX_ID_LOW, 100);
    EXPECT_EQ(Index(g, LTRGRP_RX_ID_HIGH), 100);
    EXPECT_THAT(boxes.Texts(), ::testing::IsEmpty());
}

TEST_F(LtrPerConstraints, HomeRepeatersAreTheSitesAssignedRepeaters)
{
    Make();
    ASSERT_TRUE(doc.Set(LTRSITE_RECSET).AddRecordsAtEnd(1));
    const Am_Object p = doc.Personality(1);
    const CDbListInfo home(p.Get_Object(LTRPER_HOME_RPTR));
    EXPECT_EQ(home.GetCount(), 1);   // site 1: repeater 1
    EXPECT_EQ(Value(p, LTRPER_HOME_RPTR).AsInt(), 1);
    // Site 2 has no assigned repeater: no choice, nothing selected.
    ASSERT_TRUE(CDbRecRefIndex(p.Get_Object(LTRPER_SITE)).SetIndex(2));
    EXPECT_EQ(home.GetCount(), 0);
    EXPECT_EQ(home.GetIndex(), 0);
    // Repeaters assigned: the first is selected; a chosen one stays while it
    // is offered, and the first takes over when it goes.
    SetValue(doc.Repeater(2, 4), LTRSITE_RPTR_ASSIGNED, true);
    SetValue(doc.Repeater(2, 9), LTRSITE_RPTR_ASSIGNED, true);
    EXPECT_EQ(Value(p, LTRPER_HOME_RPTR).AsInt(), 4);
    ASSERT_TRUE(home.SetIndex(2));
    SetValue(doc.Repeater(2, 2), LTRSITE_RPTR_ASSIGNED, true);
    EXPECT_EQ(home.GetCount(), 3);
    EXPECT_EQ(Value(p, LTRPER_HOME_RPTR).AsInt(), 9);
    SetValue(doc.Repeater(2, 9), LTRSITE_RPTR_ASSIGNED, false);
    EXPECT_EQ(Value(p, LTRPER_HOME_RPTR).AsInt(), 2);
    EXPECT_THAT(boxes.Texts(), ::testing::IsEmpty());
}

TEST_F(LtrPerConstraints, SignallingSystemsNeedAZuvSystem)
{
    Make();
    // The test database has no Zuv systems: both lists hold "Нет" only and
    // do not apply.
    const Am_Object p = doc.Personality(1);
    EXPECT_FALSE(Applies(p, LTRPER_RX_SIG_SYS));
    EXPECT_FALSE(Applies(p, LTRPER_TX_SIG_SYS));
    EXPECT_EQ(Value(p, LTRPER_RX_SIG_SYS).AsString(), "Нет");
}

TEST_F(LtrPerConstraints, BorvikDataSwitchesSignallingPhoneScanAndGroupSignallingOff)
{
    Make(true);
    const Am_Object p = doc.Personality(1);
    ASSERT_TRUE(Applies(p, LTRPER_BORVIK_DATA));
    ASSERT_TRUE(CDbRecSet(p.Get_Part(LTRPER_GROUP_RECSET)).AddRecordsAtEnd(1));
    for (int g = 1; g <= 2; ++g)
        for (Am_Slot_Key key : {LTRGRP_SIG_ENABLE, LTRGRP_SIG_SQUELCH, LTRGRP_INTERCONNECT})
            SetValue(doc.Group(1, g), key, true);
    EXPECT_TRUE(Applies(p, LTRPER_SCAN_LIST));

    SetValue(p, LTRPER_BORVIK_DATA, true);
    for (Am_Slot_Key key : {LTRPER_RX_SIG_SYS, LTRPER_TX_SIG_SYS, LTRPER_PHONE_SYS, LTRPER_SCAN_LIST}) {
        EXPECT_FALSE(Applies(p, key)) << key;
        EXPECT_EQ(Index(p, key), 1) << key;
    }
    for (int g = 1; g <= 2; ++g)
        for (Am_Slot_Key key : {LTRGRP_SIG_ENABLE, LTRGRP_SIG_SQUELCH, LTRGRP_INTERCONNECT}) {
            EXPECT_FALSE(Value(doc.Group(1, g), key).AsBool()) << g << " " << key;
            EXPECT_FALSE(Applies(doc.Group(1, g), key)) << g << " " << key;
        }

    SetValue(p, LTRPER_BORVIK_DATA, false);
    EXPECT_TRUE(Applies(p, LTRPER_SCAN_LIST));
    EXPECT_TRUE(Applies(doc.Group(1, 2), LTRGRP_SIG_ENABLE));
    EXPECT_THAT(boxes.Texts(), ::testing::IsEmpty());
}

TEST_F(LtrPerConstraints, BorvikDataNeverAppliesOnAModelWithoutIt)
{
    Make(false);
    const Am_Object p = doc.Personality(1);
    EXPECT_FALSE(Applies(p, LTRPER_BORVIK_DATA));
    ASSERT_TRUE(doc.Set(LTRPER_RECSET).AddRecordsAtEnd(1));
    EXPECT_FALSE(Applies(doc.Personality(2), LTRPER_BORVIK_DATA));
}

}} // namespace
