// JX personalities through the whole document: a mobile codeplug with two
// personalities opened, saved and opened again keeps every field and the
// bytes of blocks (5,0) to (5,2); a radio read and written back keeps its
// image; home data channel 1 survives.
#include "tests/document/doc_fixture.h"
#include "tests/document/record_fixture.h"
#include "tests/document/roads_fixture.h"

#include "conventional/perasgnmt_db.h"
#include "identity/model_caps.h"
#include "ltr/ltrper_db.h"
#include "ltr/ltrsite.h"
#include "platform/dev/radio_sim.h"

#include <gmock/gmock.h>

namespace { namespace TAVIK_TEST_FILE {

using namespace doctest;
using Bytes = std::vector<uint8_t>;

// Makes a mobile codeplug with two unlike personalities and checks that it comes back the same
// from a file and from a simulated radio, in its fields and in the bytes of the three blocks named
// here. The fixture builds the file in two stages, since the groups and aliases are filled in only
// after a first save and reopen. Further tests change a loaded document and check that dependent
// fields follow without being set themselves: the aliases of the home data channel, and the
// transmit power when a button is assigned. Records are numbered from 1 throughout.
const CcgBlockID kPerBlocks[] = {{5, 0}, {5, 1}, {5, 2}};

Am_Object Per(CTavikDoc& doc, int n) { return Rec(Part(doc, LTRPER_RECSET), n); }
// Groups belong to a personality, so the same group number names a different record under each
// one.
Am_Object Group(CTavikDoc& doc, int per, int n) { return Rec(Per(doc, per).Get_Part(LTRPER_GROUP_RECSET), n); }
Am_Object Repeater(CTavikDoc& doc, int site, int n)
{
    return Rec(Rec(Part(doc, LTRSITE_RECSET), site).Get_Part(LTRSITE_RPTR_RECSET), n);
}


std::vector<std::string> DescribePers(CTavikDoc& doc)
{
    std::vector<std::string> out;
    // One record set only, so the lines need no prefix to tell them apart.
    DescribeSet(CDbRecSet(Part(doc, LTRPER_RECSET)), "", out, true);
    return out;
}

// A mobile JX codeplug with a display and Russian aliases: personality 1 on
// site 1 with home repeater 3 and home data channel 1, 16 groups with
// Cyrillic aliases; personality 2 with 3 groups, inhibit IDs off, a range.
void MakeMobileJxCodeplug(TempFolder& folder, const std::string& path)
{
    auto fresh = NewMobileDocument(GetRadioModels()[0].guid);
    const Am_Object mdf = Part(*fresh, MDF_PART);
    mdf.Get_Object(MDF_LTR_CAPABLE).Set(SLOT_VALUE, true);
    mdf.Get_Object(MDF_CNV_CAPABLE).Set(SLOT_VALUE, true);
    mdf.Get_Object(MDF_RUSSIAN).Set(SLOT_VALUE, true);
    mdf.Get_Object(MDF_RADIO_FORM).Set(SLOT_LIST_INDEX, Am_Value(1));
    mdf.Get_Object(MDF_DISPLAY).Set(SLOT_LIST_INDEX, Am_Value(2));
    // The first stage has a file of its own; the finished codeplug goes to the path the caller
    // gave.
    const std::string first = folder.File("fresh-mobile.cpg");
    ASSERT_TRUE(fresh->OnSaveDocument(first.c_str()));

    CTavikDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(first.c_str()));
    // Stops here if the mobile form did not survive the save, as the rest relies on it.
    ASSERT_EQ(doc.GetModelCaps().portable, 0);
    Put(Repeater(doc, 1, 3), LTRSITE_RPTR_ASSIGNED, true);
    const CDbRecSet pers(Part(doc, LTRPER_RECSET));
    ASSERT_TRUE(pers.AddRecordsAtEnd(1));
    const CDbListInfo home(Per(doc, 1).Get_Object(LTRPER_HOME_RPTR));
    // The index is looked up from the repeater number, so the test does not depend on where
    // repeater 3 stands in the list.
    ASSERT_TRUE(home.SetIndex(home.GetIndexForValue(Am_Value(3))));
    // Channel 1 is what a new personality already has. It is checked and not set, because the
    // round trip below relies on it.
    ASSERT_EQ(Per(doc, 1).Get_Object(LTRPER_DATA_CHAN).Get(SLOT_LIST_INDEX).AsInt(), 1);
    // Each personality starts with one group, so adding 15 and 2 gives 16 and 3.
    ASSERT_TRUE(CDbRecSet(Per(doc, 1).Get_Part(LTRPER_GROUP_RECSET)).AddRecordsAtEnd(15));
    ASSERT_TRUE(CDbRecSet(Per(doc, 2).Get_Part(LTRPER_GROUP_RECSET)).AddRecordsAtEnd(2));
    const char* const aliases[] = {"ДИСПЕТЧЕР", "Охрана", "ЦЕХ-3"};
    for (int g = 1; g <= 16; ++g) {
        // The remainder picks the alias and the group number makes it unique: group 3 gives
        // remainder 0 and "ДИСПЕТЧЕР3", group 16 gives remainder 1 and "Охрана16".
        Put(Group(doc, 1, g), LTRGRP_ALIAS, std::string(aliases[g % 3]) + std::to_string(g));
        // The high end stays ten above the low one, from 11 and 1 in group 1 to 26 and 16 in group
        // 16, so no range is upside down and no two groups are alike.
        PutIndex(Group(doc, 1, g), LTRGRP_RX_ID_HIGH, 10 + g);
        PutIndex(Group(doc, 1, g), LTRGRP_RX_ID_LOW, g);
        PutIndex(Group(doc, 1, g), LTRGRP_TX_ID, 100 + g);
    }
    Put(Group(doc, 2, 2), LTRGRP_ALIAS, std::string("СКЛАД"));
    // Only group 3 gets an inhibit range. Groups 1 and 2 keep theirs off, so both states go
    // through the file.
    PutIndex(Group(doc, 2, 3), LTRGRP_TX_INH_ID_HIGH, 61);
    PutIndex(Group(doc, 2, 3), LTRGRP_TX_INH_ID_LOW, 51);
    PutIndex(Per(doc, 2), LTRPER_ACCESS_RATE, 1);
    PutIndex(Per(doc, 2), LTRPER_UNMUTE_RULE, 3);
    ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
}

class LtrPerRoundTrip : public roadstest::SimRadioTest {
protected:
    void SetUp() override
    {
        RegisterStringsOnce();
        source = folder.File("jx-mobile.cpg");
        MakeMobileJxCodeplug(folder, source);
        // Forgets messages from building the codeplug, so that the check for unexpected ones
        // covers the test alone.
        boxes.shown.clear();
    }
    win::ScopedRecordingMessageBoxes boxes;
    TempFolder folder;
    std::string source;
};

TEST_F(LtrPerRoundTrip, OpenSaveOpenKeepsEveryFieldAndTheBlockBytes)
{
    CTavikDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(source.c_str())) << ::testing::PrintToString(boxes.Texts());
    // A fatal check, since the lines below reach into both personalities.
    ASSERT_EQ(CDbRecSet(Part(doc, LTRPER_RECSET)).GetNumberOfRecords(), 2);
    EXPECT_EQ(CDbRecSet(Per(doc, 1).Get_Part(LTRPER_GROUP_RECSET)).GetNumberOfRecords(), 16);
    EXPECT_EQ(CDbRecSet(Per(doc, 2).Get_Part(LTRPER_GROUP_RECSET)).GetNumberOfRecords(), 3);
    EXPECT_EQ(Per(doc, 1).Get_Object(LTRPER_HOME_RPTR).Get(SLOT_VALUE).AsInt(), 3);
    // Home data channel 1 is stored as 0 and loads as channel 1.
    EXPECT_EQ(Per(doc, 1).Get_Object(LTRPER_DATA_CHAN).Get(SLOT_LIST_INDEX).AsInt(), 1);
    EXPECT_EQ(Group(doc, 1, 3).Get_Object(LTRGRP_ALIAS).Get(SLOT_VALUE).AsString(), "ДИСПЕТЧЕР3");
    EXPECT_EQ(Group(doc, 1, 16).Get_Object(LTRGRP_ALIAS).Get(SLOT_VALUE).AsString(), "Охрана16");
    EXPECT_EQ(Group(doc, 2, 2).Get_Object(LTRGRP_ALIAS).Get(SLOT_VALUE).AsString(), "СКЛАД");
    // An ID that is off reads as text, while one that is set reads as a number: index 51 gives 50,
    // as the first list entry is taken by "Выкл.".
    EXPECT_EQ(Group(doc, 2, 1).Get_Object(LTRGRP_TX_INH_ID_LOW).Get(SLOT_VALUE).AsString(), "Выкл.");
    EXPECT_EQ(Group(doc, 2, 3).Get_Object(LTRGRP_TX_INH_ID_LOW).Get(SLOT_VALUE).AsInt(), 50);
    EXPECT_EQ(Per(doc, 2).Get_Object(LTRPER_ACCESS_RATE).Get(SLOT_VALUE).AsString(), "200");

    const std::string saved = folder.File("saved.cpg");
    ASSERT_TRUE(doc.OnSaveDocument(saved.c_str()));
    // Compares with the source, which was itself written by a save, so saving a loaded codeplug
    // must give the same bytes again.
    EXPECT_EQ(BlockBytes(FileImage(saved), kPerBlocks), BlockBytes(FileImage(source), kPerBlocks));
    CTavikDoc again;
    ASSERT_TRUE(again.OnOpenDocument(saved.c_str()));
    // Both documents are still open here, so their loaded fields can be compared directly.
    EXPECT_EQ(DescribePers(again), DescribePers(doc));
    EXPECT_THAT(OtherThanButtonCheck(boxes.Texts()), ::testing::IsEmpty());
}

TEST_F(LtrPerRoundTrip, ARadioReadAndWrittenBackKeepsItsImage)
{
    // Kept as a separate copy, because the write below changes what the simulated radio holds.
    const Bytes image = FileImage(source);
    StartSim(image);
    CTavikDoc radio;
    radio.SetCurUUID(GetRadioModels()[0].guid);
    ASSERT_TRUE(radio.OnOpenDocument("COM1.tmpQelDevice")) << ::testing::PrintToString(boxes.Texts());
    // Shows that the personality really came in from the radio before it is written back.
    EXPECT_EQ(Per(radio, 1).Get_Object(LTRPER_HOME_RPTR).Get(SLOT_VALUE).AsInt(), 3);
    ASSERT_TRUE(radio.OnQelWriteDeviceDirect()) << ::testing::PrintToString(boxes.Texts());
    // The image is taken from the radio after the write. Only the three personality blocks are
    // compared, so differences elsewhere in the codeplug do not fail this test.
    EXPECT_EQ(BlockBytes(sim->Image(), kPerBlocks), BlockBytes(image, kPerBlocks));
}

// The home data channel of a mobile radio: the zone alias and the channel
// alias follow the zone and channel chosen; another zone moves the channel
// reference into that zone's channels.
TEST_F(LtrPerRoundTrip, TheHomeDataChannelFollowsItsZone)
{
    CTavikDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(source.c_str()));
    const CDbRecSet zones(Part(doc, PERASGNMT_ZONE_RECSET));
    // Adds a second zone, so that the reference has somewhere else to go.
    ASSERT_TRUE(zones.AddRecordsAtEnd(1));
    // The two aliases differ, so the alias shown by the personality tells which zone it follows.
    zones.GetRecord(1).Get_Object(PERASGNMT_ZONE_ALIAS).Set(SLOT_VALUE, Am_Value(Am_String("ГОРОД")));
    zones.GetRecord(2).Get_Object(PERASGNMT_ZONE_ALIAS).Set(SLOT_VALUE, Am_Value(Am_String("ТРАССА")));
    const Am_Object per = Per(doc, 1);
    // The personality was not touched: renaming the zone it refers to is enough to change the
    // alias it shows.
    EXPECT_EQ(per.Get_Object(LTRPER_DATA_ZONE_ALIAS).Get(SLOT_VALUE).AsString(), "ГОРОД");
    const CDbRecSet channels(zones.GetRecord(1).Get_Part(PERASGNMT_CHAN_RECSET));
    EXPECT_EQ(per.Get_Object(LTRPER_DATA_CHAN_ALIAS).Get(SLOT_VALUE).AsString(),
              channels.GetRecord(1).Get_Object(PERASGNMT_CHAN_ALIAS).Get(SLOT_VALUE).AsString());
    // Only the zone is changed. The alias and the channel's record set must follow by themselves.
    ASSERT_TRUE(CDbRecRefIndex(per.Get_Object(LTRPER_DATA_ZONE)).SetIndex(2));
    EXPECT_EQ(per.Get_Object(LTRPER_DATA_ZONE_ALIAS).Get(SLOT_VALUE).AsString(), "ТРАССА");
    // Checks which record set the channel refers to and not only its number, as channel 1 exists
    // in either zone and would look the same.
    EXPECT_EQ(CDbRecRefIndex(per.Get_Object(LTRPER_DATA_CHAN)).GetRecSet(),
              CDbRecSet(zones.GetRecord(2).Get_Part(PERASGNMT_CHAN_RECSET)));
    EXPECT_TRUE(per.Get_Object(LTRPER_DATA_CHAN).Get(SLOT_APPLICABLE).AsBool());
}

// On a portable JX radio without a display, an LTR button on the power
// toggle fixes every personality's power at "Выс." and takes the choice away.
TEST(LtrPerPower, APowerButtonFixesPowerHighWithoutADisplay)
{
    RegisterStringsOnce();
    win::ScopedRecordingMessageBoxes boxes;
    TempFolder folder;
    // The display is the only difference between the two runs, so the second one shows that the
    // button alone does not fix the power.
    for (bool display : {false, true}) {
        auto fresh = NewDocument(GetRadioModels()[0].guid);
        const Am_Object mdf = Part(*fresh, MDF_PART);
        mdf.Get_Object(MDF_LTR_CAPABLE).Set(SLOT_VALUE, true);
        mdf.Get_Object(MDF_DISPLAY).Set(SLOT_LIST_INDEX, Am_Value(display ? 2 : 1));
        const std::string path = folder.File(display ? "d.cpg" : "nd.cpg");
        ASSERT_TRUE(fresh->OnSaveDocument(path.c_str()));
        // The check needs a document loaded from the file, with its capabilities taken from the
        // saved properties.
        CTavikDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
        ASSERT_NE(doc.GetModelCaps().portable, 0);
        // Sets low power first. Finding "Выс." afterwards can then only be the work of the button.
        PutIndex(Per(doc, 1), LTRPER_TX_POWER, 1);
        const Am_Object button = Part(doc, 4500).Get_Object(4504);
        ASSERT_TRUE(button.Valid());
        const CDbListInfo list(button);
        const int at = list.GetIndexForValue(Am_Value(Am_String("Выс./низк. мощность")));
        // Guards against a choice the button does not offer, which would make the result below
        // meaningless.
        ASSERT_GT(at, 0) << display;
        ASSERT_TRUE(list.SetIndex(at));
        const Am_Object power = Per(doc, 1).Get_Object(LTRPER_TX_POWER);
        // Without a display the field is no longer applicable and reads "Выс."; with one it stays
        // open to choice and keeps the "Низк." set above.
        EXPECT_EQ(power.Get(SLOT_APPLICABLE).AsBool(), display) << display;
        EXPECT_EQ(power.Get(SLOT_VALUE).AsString(), display ? "Низк." : "Выс.") << display;
    }
}

}} // namespace
