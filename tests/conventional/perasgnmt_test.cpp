// Zones and channels: the database, the formulas that keep a zone's
// channels in step with its type and its JX personality, and the zone
// filling of a drop.
#include "tests/conventional/perasgnmt_fixture.h"

#include "common/db_utils.h"

#include <gmock/gmock.h>

#include <functional>

namespace { namespace TAVIK_TEST_FILE {

using namespace perasgnmt_test;
using ::testing::ElementsAre;

// Builds the text that Describe is expected to give for a zone filled from one JX personality: an
// entry for each group, numbered from 1 in channel order. Jx(2, 4) runs from "Транкинг JX-2/1" to
// "Транкинг JX-2/4"; with 0 groups the list is empty.
std::vector<std::string> Jx(int personality, int groups)
{
    std::vector<std::string> out;
    for (int g = 1; g <= groups; ++g)
        out.push_back("Транкинг JX-" + std::to_string(personality) + "/" + std::to_string(g));
    return out;
}

// ---- Database

using PerAsgnmtDb = ZoneDb;

TEST_F(PerAsgnmtDb, SlotKeysAreNamedByTheirTexts)
{
    Build();
    const struct {
        Am_Slot_Key key;
        const char* name;
    } names[] = {
        {5400, "Назначение персональности-Зона"}, {5401, "Каналы"},
        {5402, "Всего каналов"},                  {5403, "Зона-Имя (Псевдоним)"},
        {5404, "Зона-Тип персональности"},        {5405, "Зона-Указатель персональности LTR"},
        {5406, "Каналы-Имя (Псевдоним)"},         {5407, "Каналы-Персональность канала"},
        {5408, "Каналы-Конвенциональная персональность"},
        {5409, "Каналы-Персональность транкинга JX"},
        {5410, "Каналы-Тип персональности"},      {5411, "Каналы-Указатель персональности"},
        {5412, "Каналы-Указатель группы"},        {5413, "Указатель группы - только БП"},
    };
    // The key goes into the failure message, since a wrong text alone would not tell which slot it
    // belongs to.
    for (const auto& n : names)
        EXPECT_EQ(Am_Get_Slot_Key_Name(n.key), n.name) << n.key;
}

TEST_F(PerAsgnmtDb, ADisplayAllowsSixteenZonesAndNoDisplayExactlyOne)
{
    // Each pass builds its own database and ends it with TearDown, so the second shape starts
    // afresh. GoogleTest calls TearDown once more after the body, so the fixture's TearDown has to
    // bear being run twice in a row.
    for (bool display : {true, false}) {
        Shape shape;
        shape.display = display;
        Build(shape);
        EXPECT_EQ(zones.GetNumberOfRecords(), 1);
        EXPECT_EQ(zones.GetMaxRecords(), display ? 16 : 1) << display;
        // With room for 16 zones the add succeeds and leaves two; without a display the limit of 1
        // refuses it. The checks below take the last zone, so they look at the new zone 2 in one
        // pass and at the built zone 1 in the other.
        EXPECT_EQ(zones.AddRecordsAtEnd(1), display) << display;
        // A zone never goes without a channel, and a new one has one.
        const CDbRecSet channels = Channels(zones.GetNumberOfRecords());
        EXPECT_EQ(channels.GetNumberOfRecords(), 1);
        EXPECT_EQ(channels.GetMaxRecords(), GetModelMaxChannelsPerZone());
        EXPECT_FALSE(channels.DeleteRecords(1));
        // The first personality of the list: a conventional one with a
        // display, a JX one in the mixed zone of a radio without.
        EXPECT_EQ(Text(CF(zones.GetNumberOfRecords(), 1, PERASGNMT_CHAN_PER)),
                  display ? "Конвенциональн-1" : "Транкинг JX-1");
        TearDown();
    }
}

// With a display the alias is taken over from the conventional personality, which would hide the
// default text, so the shape here has none. The field is locked there as well.
TEST_F(PerAsgnmtDb, ANewZoneChannelIsAliasedWithFourteenDashes)
{
    Shape shape;
    shape.display = false;   // the alias does not follow a personality
    Build(shape);
    EXPECT_EQ(Text(CF(1, 1, PERASGNMT_CHAN_ALIAS)), "--------------");
    EXPECT_FALSE(CF(1, 1, PERASGNMT_CHAN_ALIAS).Get(SLOT_EDITABLE).AsBool());
}

// Each check compares "this formula is installed" with the expected flag, so one line proves both
// that the formula is there in the mixed zone and that it is absent in the other three
// combinations.
TEST_F(PerAsgnmtDb, TheMixedZoneFormulasComeOnlyWithJxWithoutADisplay)
{
    const struct {
        bool display, jx, mixed;
    } cases[] = {{true, true, false}, {false, true, true}, {false, false, false}, {true, false, false}};
    for (const auto& c : cases) {
        Shape shape;
        shape.display = c.display;
        shape.jx = c.jx;
        Build(shape);
        const std::string name = std::string(c.display ? "display" : "no display") + (c.jx ? " JX" : "");
        EXPECT_EQ(CF(1, 1, PERASGNMT_CHAN_GROUP).Get_Constraint(SLOT_MAINTAIN) == selectDefaultGroup, c.mixed) << name;
        EXPECT_EQ(CF(1, 1, PERASGNMT_CHAN_LTR_PER).Get_Constraint(SLOT_REC_REF_SOURCE) ==
                      getLtrPerRecRefIndexFromChanPerListObj,
                  c.mixed)
            << name;
        EXPECT_EQ(CF(1, 1, PERASGNMT_CHAN_GROUP).Get_Constraint(SLOT_REC_REF_SOURCE) == maintainRecSetInChanGrpRecRef,
                  c.mixed)
            << name;
        // These three formulas do not depend on the model, so they are expected in all four cases.
        EXPECT_TRUE(CF(1, 1, PERASGNMT_CHAN_PER).Get_Constraint(SLOT_MAINTAIN) == makeChanPerList) << name;
        EXPECT_TRUE(ZF(1, PERASGNMT_ZONE_ALIAS).Get_Constraint(SLOT_VALID) == bPersAliasValid) << name;
        EXPECT_TRUE(ZF(1, PERASGNMT_CHAN_RECSET).Get_Constraint(SLOT_MAINTAIN) == updateZoneChannelRecSet) << name;
        TearDown();
    }
}

TEST_F(PerAsgnmtDb, MoreThan255ChannelsFailTheTotal)
{
    Build();
    // Fifteen more zones make 16, each with one channel from the start. Fifteen more channels in
    // each give 16 x 16 = 256, one over the limit; deleting channel 16 of the last zone leaves
    // 255, the largest total accepted.
    zones.AddRecordsAtEnd(15);
    for (int z = 1; z <= 16; ++z)
        Channels(z).AddRecordsAtEnd(15);
    EXPECT_FALSE(CheckPerAsgnmtChannelTotal());   // 256
    Channels(16).DeleteRecords(16);
    EXPECT_TRUE(CheckPerAsgnmtChannelTotal());    // 255
    EXPECT_TRUE(CheckPerAsgnmtChannelTotal(Am_Object()));
}

TEST_F(PerAsgnmtDb, AfterALoadAJxZoneFollowsItsFirstChannelsPointer)
{
    Shape shape;
    // Only personality 5 has two groups, so a zone filled from another one would show a single
    // channel.
    shape.groups = {1, 1, 1, 1, 2};
    Build(shape);
    // The flag has to be set before the type: it holds back the formula that would otherwise
    // refill the zone from JX personality 1 as soon as the type becomes 2.
    zones.Set(SLOT_ZONES_LOADING, Am_Value(1));
    SetZoneType(1, 2);
    CF(1, 1, PERASGNMT_CHAN_TYPE).Set(SLOT_VALUE, Am_Value(2));
    // The stored pointer counts from 0 and the list index from 1, so pointer 4 means personality
    // 5.
    CF(1, 1, PERASGNMT_CHAN_POINTER).Set(SLOT_VALUE, Am_Value(4));
    EXPECT_EQ(ChannelCount(1), 1);   // held while loading
    // After the fixup the zone has its personality from channel 1 and the channels are no longer
    // held: one channel becomes two, for the two groups of personality 5.
    FixupPerAsgnmtZoneAfterLoad();
    EXPECT_EQ(Index(ZF(1, PERASGNMT_ZONE_LTR_PER)), 5);
    EXPECT_EQ(Describe(1), Jx(5, 2));
}

// ---- Formulas

using PerAsgnmtFormulas = ZoneDb;

TEST_F(PerAsgnmtFormulas, AConventionalZoneTurnedJxTakesOneChannelPerGroup)
{
    Build();   // a new codeplug: no load has run
    // Six conventional channels stand against the three groups of personality 1, so the type
    // change has to shrink the zone as well as refill it.
    Channels(1).AddRecordsAtEnd(5);
    // This one change sets off the whole chain: the zone points at personality 1, its channel set
    // takes the size of the group set, and each channel gets its personality, group and alias by
    // formula.
    SetZoneType(1, 2);
    EXPECT_EQ(Index(ZF(1, PERASGNMT_ZONE_LTR_PER)), 1);
    EXPECT_EQ(Describe(1), Jx(1, 3));
    for (int c = 1; c <= 3; ++c) {
        EXPECT_EQ(Text(CF(1, c, PERASGNMT_CHAN_ALIAS)), "JX1 G" + std::to_string(c));
        EXPECT_FALSE(CF(1, c, PERASGNMT_CHAN_PER).Get(SLOT_EDITABLE).AsBool());
        EXPECT_FALSE(CF(1, c, PERASGNMT_CHAN_GROUP).Get(SLOT_EDITABLE).AsBool());
        EXPECT_EQ(Int(CF(1, c, PERASGNMT_CHAN_TYPE)), 2);
        // The stored group counts from 0: channel 3 shows group 3 and stores 2.
        EXPECT_EQ(Int(CF(1, c, PERASGNMT_CHAN_GROUP_CP)), c - 1);
    }
    // Another personality, then its groups growing and shrinking.
    CDbRecRefIndex(ZF(1, PERASGNMT_ZONE_LTR_PER)).SetIndex(2);
    EXPECT_EQ(Describe(1), Jx(2, 4));
    // The channels follow the group set itself and not only the choice of personality, so a fifth
    // group brings a fifth channel without a further call.
    Groups(2).AddRecordsAtEnd(1);
    EXPECT_EQ(Describe(1), Jx(2, 5));
    // The first group is deleted and not the added one. The other four move up, the added group
    // ends in place 4, and channel 4 shows its alias, which is still the dashes.
    Groups(2).DeleteRecords(1);
    EXPECT_EQ(Describe(1), Jx(2, 4));
    EXPECT_EQ(Text(CF(1, 4, PERASGNMT_CHAN_ALIAS)), "--------------");   // the new group's alias
    EXPECT_THAT(boxes.Texts(), ::testing::IsEmpty());
}

TEST_F(PerAsgnmtFormulas, AJxZoneTurnedConventionalKeepsOneChannelOnTheFirstPersonality)
{
    Build();
    SetZoneType(1, 2);
    ASSERT_EQ(ChannelCount(1), 3);
    // Back to type 1, the three channels are cut to one. It goes to the first conventional
    // personality, its group returns to entry 1 of the list, and its personality can be edited
    // again.
    SetZoneType(1, 1);
    EXPECT_THAT(Describe(1), ElementsAre("Конвенциональн-1/-"));
    EXPECT_EQ(Index(CF(1, 1, PERASGNMT_CHAN_GROUP)), 1);
    EXPECT_TRUE(CF(1, 1, PERASGNMT_CHAN_PER).Get(SLOT_EDITABLE).AsBool());
    // The zone stays conventional when channels are added.
    Channels(1).AddRecordsAtEnd(2);
    EXPECT_EQ(Index(ZF(1, PERASGNMT_ZONE_TYPE)), 1);
    EXPECT_EQ(ChannelCount(1), 3);
    EXPECT_EQ(Channels(1).GetMaxRecords(), GetModelMaxChannelsPerZone());
}

TEST_F(PerAsgnmtFormulas, APersonalityWithoutGroupsLeavesTheZoneItsChannel)
{
    Shape shape;
    shape.groups = {3, 0};
    Build(shape);
    SetZoneType(1, 2);
    // No groups would mean no channels, which a zone may not have, so one is kept. The zone stays
    // of type 2 all the same, and choosing personality 1 again brings it back to three channels.
    CDbRecRefIndex(ZF(1, PERASGNMT_ZONE_LTR_PER)).SetIndex(2);
    EXPECT_EQ(ChannelCount(1), 1);
    EXPECT_EQ(Index(ZF(1, PERASGNMT_ZONE_TYPE)), 2);
    CDbRecRefIndex(ZF(1, PERASGNMT_ZONE_LTR_PER)).SetIndex(1);
    EXPECT_EQ(Describe(1), Jx(1, 3));
}

TEST_F(PerAsgnmtFormulas, AGroupListThatCannotMoveIsReportedOncePerChannel)
{
    Build();
    // Two more make three channels, as many as personality 1 has groups, so the type change needs
    // neither to add nor to drop one and has to work on these three.
    Channels(1).AddRecordsAtEnd(2);
    // Without its index part a group field cannot be moved to its group. One message is expected
    // for each channel, and channel 2 still gets its alias, so a failure does not stop the rest of
    // the work.
    for (int c = 1; c <= 3; ++c)
        CF(1, c, PERASGNMT_CHAN_GROUP).Remove_Part(SLOT_REC_REF_INDEX);
    SetZoneType(1, 2);
    EXPECT_THAT(boxes.Texts(), ElementsAre(kPerAsgnmtGroupSetFailed, kPerAsgnmtGroupSetFailed,
                                           kPerAsgnmtGroupSetFailed));
    EXPECT_EQ(Text(CF(1, 2, PERASGNMT_CHAN_ALIAS)), "JX1 G2");
}

TEST_F(PerAsgnmtFormulas, TheSingleZoneListsJxPersonalitiesFirstAndNoNone)
{
    Shape shape;
    shape.display = false;
    shape.cnvPers = 3;
    Build(shape);
    // Three JX entries come before the three conventional ones, so index 5, chosen below, is
    // conventional personality 2 (5 - 3).
    const Am_Value_List choices = CF(1, 1, PERASGNMT_CHAN_PER).Get(SLOT_CHOICE_LIST).AsList();
    std::vector<std::string> texts;
    for (const Am_Value& v : choices.Items())
        texts.push_back(v.AsString());
    EXPECT_THAT(texts, ElementsAre("Транкинг JX-1", "Транкинг JX-2", "Транкинг JX-3", "Конвенциональн-1",
                                   "Конвенциональн-2", "Конвенциональн-3"));
    // A JX channel is never left on "По умолчанию".
    EXPECT_EQ(Describe(1), Jx(1, 1));
    // Entry 1 of the group list is "По умолчанию" and group g is entry g + 1. On a JX channel the
    // formula answers the choice of entry 1 by moving to entry 2, which is group 1.
    CF(1, 1, PERASGNMT_CHAN_GROUP).Set(SLOT_LIST_INDEX, Am_Value(1));
    EXPECT_EQ(Index(CF(1, 1, PERASGNMT_CHAN_GROUP)), 2);
    // A conventional choice: the group does not apply.
    CDbListInfo(CF(1, 1, PERASGNMT_CHAN_PER)).SetIndex(5);
    EXPECT_THAT(Describe(1), ElementsAre("Конвенциональн-2/-"));
    // The index of this field runs one above the personality number: 3 for personality 2.
    EXPECT_EQ(Index(CF(1, 1, PERASGNMT_CHAN_CNV_PER)), 3);
}

TEST_F(PerAsgnmtFormulas, AConventionalChannelsAliasFollowsItsPersonality)
{
    Build();
    CDbListInfo(CF(1, 1, PERASGNMT_CHAN_PER)).SetIndex(2);
    const Am_Object alias = CDbRecSet(root.Get_Part(CNVPER_RECSET)).GetRecord(2).Get_Object(4207);
    // The alias is changed twice: a text taken over just once could pass the first check, while
    // the second shows that the channel goes on following.
    alias.Set(SLOT_VALUE, Am_Value(Am_String("ПОЖАРНЫЕ")));
    EXPECT_EQ(Text(CF(1, 1, PERASGNMT_CHAN_ALIAS)), "ПОЖАРНЫЕ");
    alias.Set(SLOT_VALUE, Am_Value(Am_String("СКОРАЯ")));
    EXPECT_EQ(Text(CF(1, 1, PERASGNMT_CHAN_ALIAS)), "СКОРАЯ");
}

TEST_F(PerAsgnmtFormulas, AZoneRenumberedByAnInsertTakesItsNewDefaultName)
{
    Build();
    zones.AddRecordsAtEnd(2);
    ZF(2, PERASGNMT_ZONE_ALIAS).Set(SLOT_VALUE, Am_Value(Am_String("ГОРОД")));
    EXPECT_EQ(Text(ZF(3, PERASGNMT_ZONE_ALIAS)), "Per Asgnmt 3");
    // Inserting at 2 moves the old zones 2 and 3 to 3 and 4. The typed name goes with its zone,
    // while a default name is worked out again from the position: "Per Asgnmt 3" becomes "Per
    // Asgnmt 4".
    zones.InsertRecords(2);
    EXPECT_EQ(Text(ZF(4, PERASGNMT_ZONE_ALIAS)), "Per Asgnmt 4");
    EXPECT_EQ(Text(ZF(3, PERASGNMT_ZONE_ALIAS)), "ГОРОД");
    EXPECT_EQ(Text(ZF(2, PERASGNMT_ZONE_ALIAS)), "Per Asgnmt 2");
}


// ---- Conversions of the stored codes around a load and a pack

using PerAsgnmtConversions = ZoneDb;

// Without a display, zone 1 can mix JX and conventional channels. Twelve personalities give a
// two-digit number to read out of a text, and only the last has more than one group, so group 3
// can be found nowhere else.
Shape MixedZoneOfTwelveJx()
{
    Shape shape;
    shape.display = false;
    shape.groups = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 4};
    return shape;
}

TEST_F(PerAsgnmtConversions, TextsAndStoredCodesMatchBothWays)
{
    Build(MixedZoneOfTwelveJx());
    Channels(1).AddRecordsAtEnd(1);
    // Pointers and stored groups count from 0: "Транкинг JX-12" with group 3 becomes type 2,
    // pointer 11, group 2. A conventional channel is type 1, and number 1 gives pointer 0.
    const struct {
        const char* text;
        int group;   // group list entry "%d" of a JX channel, 0 for none
        int type, pointer, stored;
    } cases[] = {
        {"Конвенциональн-1", 0, 1, 0, 0},
        {"Транкинг JX-12", 3, 2, 11, 2},
    };
    for (int i = 0; i < 2; ++i) {
        const auto& c = cases[i];
        ASSERT_TRUE(SetListIndexByText(CDbListInfo(CF(1, i + 1, PERASGNMT_CHAN_PER)), c.text)) << c.text;
        // The personality has to be chosen before the group, since only personality 12 has a group
        // 3. The conventional channel has no group to choose.
        if (c.group) {
            ASSERT_TRUE(SetListIndexByNumber(CDbListInfo(CF(1, i + 1, PERASGNMT_CHAN_GROUP)), c.group));
        }
    }
    // The result counts the channels whose text could not be read: 0 here, 1 in the test of the
    // unreadable text.
    EXPECT_EQ(PreparePerAsgnmtForPack(), 0);
    PreparePerAsgnmtRecRefForPack();
    for (int i = 0; i < 2; ++i) {
        const auto& c = cases[i];
        EXPECT_EQ(Int(CF(1, i + 1, PERASGNMT_CHAN_TYPE)), c.type) << c.text;
        EXPECT_EQ(Int(CF(1, i + 1, PERASGNMT_CHAN_POINTER)), c.pointer) << c.text;
        EXPECT_EQ(Int(CF(1, i + 1, PERASGNMT_CHAN_GROUP_CP)), c.stored) << c.text;
    }
    // Loaded back from the codes alone.
    for (int i = 1; i <= 2; ++i) {
        // Both channels are moved to the first JX personality and its group 1, so the texts seen
        // after the fixups can only have come from the stored codes.
        CDbListInfo(CF(1, i, PERASGNMT_CHAN_PER)).SetIndex(1);
        CDbListInfo(CF(1, i, PERASGNMT_CHAN_GROUP)).SetIndex(2);
    }
    FixupPerAsgnmtAfterLoad();
    FixupPerAsgnmtRecRefAfterLoad();
    EXPECT_THAT(Describe(1), ElementsAre("Конвенциональн-1/-", "Транкинг JX-12/3"));
    // Without a display the zone's JX personality stays the first.
    EXPECT_EQ(Index(ZF(1, PERASGNMT_ZONE_LTR_PER)), 1);
    EXPECT_THAT(boxes.Texts(), ::testing::IsEmpty());
}

TEST_F(PerAsgnmtConversions, AnUnreadableTextKeepsTheStoredCodesAndIsReported)
{
    Build(MixedZoneOfTwelveJx());
    // Known codes go in first, so that the checks after the pack can tell codes left alone from
    // codes written over.
    CF(1, 1, PERASGNMT_CHAN_TYPE).Set(SLOT_VALUE, Am_Value(1));
    CF(1, 1, PERASGNMT_CHAN_POINTER).Set(SLOT_VALUE, Am_Value(4));
    // "Нет" is neither prefix: once it was read 12 characters into a
    // 3-character text and stored as personality 255.
    CF(1, 1, PERASGNMT_CHAN_PER).Set(SLOT_VALUE, Am_Value(Am_String("Нет")));
    EXPECT_EQ(PreparePerAsgnmtForPack(), 1);
    EXPECT_EQ(Int(CF(1, 1, PERASGNMT_CHAN_TYPE)), 1);
    EXPECT_EQ(Int(CF(1, 1, PERASGNMT_CHAN_POINTER)), 4);
    EXPECT_THAT(boxes.Texts(), ElementsAre(::testing::HasSubstr("нераспознаваемый")));
}

TEST_F(PerAsgnmtConversions, AJxZoneTakesThePersonalityOfItsFirstJxChannel)
{
    Shape shape;
    shape.groups = {1, 2, 1, 1, 3};
    Build(shape);
    // Set before the channels and their codes are written, so that the formulas hold still until
    // the fixups run.
    zones.Set(SLOT_ZONES_LOADING, Am_Value(1));
    Channels(1).AddRecordsAtEnd(2);
    // Channel 2 is the first of type 2, and its pointer 4 gives the zone personality 5. Neither
    // the pointer 0 of the conventional channel 1 nor the pointer 1 of channel 3 counts. The
    // zone's type comes from channel 1.
    const int codes[][3] = {{1, 0, 0}, {2, 4, 0}, {2, 1, 0}};   // type, pointer, group
    for (int c = 1; c <= 3; ++c) {
        CF(1, c, PERASGNMT_CHAN_TYPE).Set(SLOT_VALUE, Am_Value(codes[c - 1][0]));
        CF(1, c, PERASGNMT_CHAN_POINTER).Set(SLOT_VALUE, Am_Value(codes[c - 1][1]));
    }
    FixupPerAsgnmtZoneAfterLoad();
    FixupPerAsgnmtAfterLoad();
    EXPECT_EQ(Index(ZF(1, PERASGNMT_ZONE_LTR_PER)), 5);
    EXPECT_EQ(Index(ZF(1, PERASGNMT_ZONE_TYPE)), 1);   // the first channel is conventional
}

// ---- Zone filling

using PerAsgnmtFill = ZoneDb;

// Both ends are included, so Numbers(6, 7) is {6, 7}; a last number below the first gives an empty
// list.
std::vector<int> Numbers(int first, int last)
{
    std::vector<int> n;
    for (int i = first; i <= last; ++i)
        n.push_back(i);
    return n;
}

TEST_F(PerAsgnmtFill, DropsFillZonesWithinTheLimits)
{
    // In these cases the result depends on the kind of drop: filling one zone gives true when at
    // least one personality got in, while filling the zone list gives false as soon as one is left
    // out.
    struct Case {
        const char* name;
        bool display;
        std::function<bool(ZoneDb&)> drop;
        bool result;
        std::vector<int> counts;           // channels of each zone afterwards
        std::vector<std::string> zoneLast;  // channels of the last zone
        int leftOut;                        // personalities reported as left out
    };
    std::vector<Case> cases = {
        {"40 conventional on the zone list", true,
         [](ZoneDb&) {
             // AddCnvPerZones takes the numbers it has placed out of the list it is given, so it
             // needs a vector of its own. Zone 1 stays as it was, and the 40 go into new zones as
             // 16, 16 and 8.
             std::vector<int> n = Numbers(1, 40);
             return AddCnvPerZones(n);
         },
         true, {1, 16, 16, 8}, {}, 0},
        {"conventional on a full zone", true,
         [](ZoneDb& db) {
             db.Channels(1).AddRecordsAtEnd(15);
             return AddCnvPerChannelsToZone({2, 3}, 1, false);
         },
         false, {16}, {}, 2},
        {"JX of 3 groups into the single zone", false,
         [](ZoneDb&) { return AddLTRPerChannelsToZone({1}, 1, false); }, true, {4},
         {"Транкинг JX-1/1", "Транкинг JX-1/1", "Транкинг JX-1/2", "Транкинг JX-1/3"}, 0},
        {"JX of 4 groups reusing the first channel", false,
         [](ZoneDb&) { return AddLTRPerChannelsToZone({2}, 1, true); }, true, {4}, Jx(2, 4), 0},
        {"JX groups that do not all fit", false,
         [](ZoneDb& db) {
             // Ten channels are there. Personality 1 brings 3 (13); personality 2 needs 4 and
             // would make 17, over the 16. Filling stops at that point: personality 3 is left out
             // too, although its 2 groups would have fitted.
             db.Channels(1).AddRecordsAtEnd(9);
             return AddLTRPerChannelsToZone({1, 2, 3}, 1, false);
         },
         true, {13}, {}, 2},
        {"JX onto a missing zone", false, [](ZoneDb&) { return AddLTRPerChannelsToZone({1}, 2, false); }, false,
         {1}, {}, 0},
        {"more conventional than the zones hold", true,
         [](ZoneDb& db) {
             // Fourteen zones leave room for two more, so 2 x 16 = 32 personalities are placed and
             // 8 of the 40 remain.
             db.zones.AddRecordsAtEnd(13);
             std::vector<int> n = Numbers(1, 40);
             return AddCnvPerZones(n);
         },
         false, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 16, 16}, {}, 8},
        {"JX zones up to the limit", true,
         [](ZoneDb& db) {
             // Again two zones are free. Personalities 2 and 3 take them in the order given, with
             // 4 and 2 channels, and personality 1 is left out.
             db.zones.AddRecordsAtEnd(13);
             return AddLTRPerZones({2, 3, 1});
         },
         false, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 4, 2}, Jx(3, 2), 1},
    };
    for (const Case& c : cases) {
        Shape shape;
        shape.display = c.display;
        Build(shape);
        boxes.shown.clear();
        EXPECT_EQ(c.drop(*this), c.result) << c.name;
        std::vector<int> counts;
        for (int z = 1; z <= zones.GetNumberOfRecords(); ++z)
            counts.push_back(ChannelCount(z));
        EXPECT_EQ(counts, c.counts) << c.name;
        // An empty zoneLast means that the texts are not compared; it cannot mean a zone without
        // channels, since each zone keeps at least one.
        if (!c.zoneLast.empty()) {
            EXPECT_EQ(Describe(zones.GetNumberOfRecords()), c.zoneLast) << c.name;
        }
        if (c.leftOut > 0) {
            EXPECT_THAT(boxes.Texts(), ElementsAre(::testing::HasSubstr("- " + std::to_string(c.leftOut) + ".")))
                << c.name;
        } else {
            EXPECT_THAT(boxes.Texts(), ::testing::IsEmpty()) << c.name;
        }
        TearDown();
    }
}

// A channel shows the group "По умолчанию" from the moment it is made, as
// a channel read back from a file does: the first channel of the zones, one
// added to a zone, those of a new zone, and those dropped personalities fill.
TEST_F(PerAsgnmtFill, EveryNewChannelShowsTheDefaultGroupAsAReadOneDoes)
{
    for (bool jx : {true, false}) {
        SCOPED_TRACE(jx);
        Shape shape;
        shape.jx = jx;
        Build(shape);
        // The four steps end in three zones of two channels: one channel added to zone 1, a new
        // zone 2, personality 5 put behind that zone's own channel, and a zone 3 made for
        // personalities 6 and 7.
        ASSERT_TRUE(Channels(1).AddRecordsAtEnd(1));
        ASSERT_TRUE(zones.AddRecordsAtEnd(1));
        ASSERT_TRUE(AddCnvPerChannelsToZone({5}, 2, false));
        std::vector<int> n = {6, 7};
        ASSERT_TRUE(AddCnvPerZones(n));
        ASSERT_EQ(zones.GetNumberOfRecords(), 3);
        for (int z = 1; z <= 3; ++z) {
            ASSERT_EQ(ChannelCount(z), 2) << z;
            for (int c = 1; c <= 2; ++c) {
                EXPECT_EQ(Index(CF(z, c, PERASGNMT_CHAN_GROUP)), 1) << z << "/" << c;
                EXPECT_EQ(Text(CF(z, c, PERASGNMT_CHAN_GROUP)), "По умолчанию") << z << "/" << c;
            }
        }
        EXPECT_EQ(Text(CF(3, 2, PERASGNMT_CHAN_PER)), "Конвенциональн-7");
        // A JX zone's channels take their groups all the same.
        if (jx) {
            // Zone 2 turns to JX personality 1, which has three groups, so its channel 2 has to
            // leave the default entry for group 2.
            SetZoneType(2, kZoneTypeLtr);
            EXPECT_EQ(Text(CF(2, 2, PERASGNMT_CHAN_GROUP)), "2");
        }
        TearDown();
    }
}

TEST_F(PerAsgnmtFill, ConventionalZonesNameTheirPersonalitiesInOrder)
{
    Build();
    std::vector<int> n = Numbers(1, 40);
    ASSERT_TRUE(AddCnvPerZones(n));
    EXPECT_TRUE(n.empty());
    // The number runs on from zone to zone, so a personality skipped or placed twice at a zone's
    // edge shows up. Ending at 41 proves that all 40 were seen.
    int expected = 1;
    for (int z = 2; z <= 4; ++z) {
        EXPECT_TRUE(IsCnvZone(z));
        for (int c = 1; c <= ChannelCount(z); ++c, ++expected)
            EXPECT_EQ(Text(CF(z, c, PERASGNMT_CHAN_PER)), "Конвенциональн-" + std::to_string(expected)) << z << "/" << c;
    }
    EXPECT_EQ(expected, 41);
}

TEST_F(PerAsgnmtFill, CapacityTests)
{
    Build();
    // Fifteen zones of 16: sixteen channels fit into the one zone left, seventeen would need two.
    zones.AddRecordsAtEnd(14);   // room for one more zone
    EXPECT_TRUE(CanAddZonesForChannels(16));
    EXPECT_FALSE(CanAddZonesForChannels(17));
    EXPECT_TRUE(CanAddZones(1));
    EXPECT_FALSE(CanAddZones(2));
    // Zone 1 has one channel, so 15 more just fill it and 16 are too many. Zone 17 does not exist,
    // and even one channel is refused there.
    EXPECT_TRUE(CanAddChannelsToZone(15, 1));
    EXPECT_FALSE(CanAddChannelsToZone(16, 1));
    EXPECT_FALSE(CanAddChannelsToZone(1, 17));
    // The groups of the three personalities: 3 + 4 + 2.
    EXPECT_EQ(CountLTRPerGroups({1, 2, 3}), 9);
    EXPECT_EQ(GetMaxZoneCount(), 16);
    EXPECT_TRUE(IsBelowLtrPerCount(2));
    EXPECT_FALSE(IsBelowLtrPerCount(3));
    std::vector<int> numbers;
    GetRecNumberArray(numbers, 5100);
    EXPECT_THAT(numbers, ElementsAre(1, 2, 3));
    EXPECT_FALSE(GetZoneChannelRecSet(99).Valid());
    // The refused call comes first, because the accepted one uses up the last free zone.
    EXPECT_FALSE(AddZoneRecord(2).Valid());
    EXPECT_TRUE(AddZoneRecord(1).Valid());
}

}} // namespace
