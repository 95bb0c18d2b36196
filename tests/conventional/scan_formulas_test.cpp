// Scan lists: the formulas through the constraint system: priority
// applicability, the personality lists following inserts and deletes of
// personalities, the aliases, and the group of a JX member or transmit
// personality.
#include "tests/conventional/scan_doc.h"

namespace { namespace TAVIK_TEST_FILE {

using namespace scantest;
using ScanListFormulas = ScanTest;

// Reads the choices live from the list field, in entry order, so an expected vector checks both
// the entries and their positions. Element 0 of the vector is entry 1 of the field.
std::vector<std::string> Choices(const Am_Object& record, Am_Slot_Key key)
{
    std::vector<std::string> out;
    for (const Am_Value& v : CDbListInfo(record.Get_Object(key)).GetChoices().Items())
        out.push_back(v.AsString());
    return out;
}

// One list serves all the rows, and each row writes all four inputs before it looks, so nothing
// carries over from the row before.
TEST_F(ScanListFormulas, PriorityApplicability)
{
    struct Case {
        int capability;
        bool member1, member2, priority1;
        bool one, two, interval;
    };
    // Read together, the rows say that priority 1 needs a capability of at least 2 and an assigned
    // member 1, that the interval also needs priority 1 switched on, and that priority 2 needs
    // capability 3, both members and priority 1 on. In the last row priority 1 is off but still
    // applies, so it can be switched on again.
    const Case cases[] = {
        {1, true, true, true, false, false, false},   // no scan priority on the model
        {2, false, true, true, false, false, false},  // member 1 not assigned
        {2, true, true, true, true, false, true},     // priority 2 needs capability 3
        {3, true, false, true, true, false, true},    // member 2 not assigned
        {3, true, true, true, true, true, true},
        {3, true, true, false, true, false, false},   // priority 1 off
    };
    New(1);
    const Am_Object list = doc->List(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.capability << c.member1 << c.member2 << c.priority1);
        doc->Mdf().Get_Object(MDF_SCAN_PRIORITY).Set(SLOT_LIST_INDEX, c.capability);
        // Entry 1 of a member's personality list is "Не назначено" and entry 2 is "Выбранная", so
        // 2 is the lowest index that counts as assigned.
        SetIndex(doc->Member(1, 1), SCAN_MEM_PER, c.member1 ? 2 : 1);
        SetIndex(doc->Member(1, 2), SCAN_MEM_PER, c.member2 ? 2 : 1);
        SetValue(list, SCAN_PRIORITY1, Am_Value(c.priority1));
        EXPECT_EQ(Applies(list, SCAN_PRIORITY1), c.one);
        EXPECT_EQ(Applies(list, SCAN_PRIORITY2), c.two);
        EXPECT_EQ(Applies(list, SCAN_PRIORITY_INTERVAL), c.interval);
    }
}

// Follows one choice through the fields computed from it. Of the two companion fields only the one
// for the chosen kind of personality names it, the other reads "Нет", and the alias comes from the
// same choice.
TEST_F(ScanListFormulas, PersonalityListsAndCompanions)
{
    New(1);
    const Am_Object list = doc->List(1);
    const Am_Object member = doc->Member(1, 1);
    // Two entries that name no fixed personality come first, then the conventional ones, then the
    // JX ones, so conventional personality n is entry n + 2 here.
    EXPECT_EQ(Choices(list, SCAN_TX_PER),
              (std::vector<std::string>{"Выбранная", "Последняя активная", "Конвенциональн-1", "Конвенциональн-2",
                                        "Конвенциональн-3", "Транкинг JX-1", "Транкинг JX-2", "Транкинг JX-3"}));
    EXPECT_EQ(Choices(member, SCAN_MEM_PER).front(), "Не назначено");
    EXPECT_EQ(Choices(member, SCAN_MEM_PER)[1], "Выбранная");

    ASSERT_TRUE(Choose(list, SCAN_TX_PER, "Конвенциональн-2"));
    EXPECT_EQ(Text(list, SCAN_TX_CNV_PER), "Конвенциональн-2");
    EXPECT_EQ(Text(list, SCAN_TX_LTR_PER), "Нет");
    EXPECT_EQ(Text(list, SCAN_TX_ALIAS), "CNV 2");
    ASSERT_TRUE(Choose(list, SCAN_TX_PER, "Транкинг JX-1"));
    EXPECT_EQ(Text(list, SCAN_TX_CNV_PER), "Нет");
    EXPECT_EQ(Text(list, SCAN_TX_LTR_PER), "Транкинг JX-1");
    // The alias of a JX personality includes the group: "JX 1.1" is personality 1 with group 1,
    // which the transmit group gives without having been chosen.
    EXPECT_EQ(Text(list, SCAN_TX_ALIAS), "JX 1.1");
    ASSERT_TRUE(Choose(list, SCAN_TX_PER, "Последняя активная"));
    EXPECT_EQ(Text(list, SCAN_TX_ALIAS), "<Последняя активная>");
    EXPECT_FALSE(Applies(list, SCAN_TX_GROUP));
    ASSERT_TRUE(Choose(list, SCAN_TX_PER, "Выбранная"));
    EXPECT_EQ(Text(list, SCAN_TX_ALIAS), "<Выбранная>");

    ASSERT_TRUE(Choose(member, SCAN_MEM_PER, "Конвенциональн-3"));
    EXPECT_EQ(Text(member, SCAN_MEM_ALIAS), "CNV 3");
    EXPECT_EQ(Text(member, SCAN_MEM_CNV_PER), "Конвенциональн-3");
    ASSERT_TRUE(Choose(member, SCAN_MEM_PER, "Не назначено"));
    // An unassigned member has a single space as its alias, not an empty string. The empty string
    // is what a model without a display gives.
    EXPECT_EQ(Text(member, SCAN_MEM_ALIAS), " ");
    EXPECT_EQ(Text(member, SCAN_MEM_CNV_PER), "Нет");
    // A personality's alias edited later reaches the scan alias.
    ASSERT_TRUE(Choose(member, SCAN_MEM_PER, "Конвенциональн-1"));
    // The edit goes to the personality's own record and the member is not chosen again, so the new
    // text can arrive only if the member's alias depends on that record.
    SetValue(doc->CnvPer(1), kScanCnvPerAlias, Am_Value("НОВЫЙ"));
    EXPECT_EQ(Text(member, SCAN_MEM_ALIAS), "НОВЫЙ");
}

// A reference must follow its personality, not the number. Each step moves records and then reads
// the new number from the text, while the alias shows which personality is still meant.
TEST_F(ScanListFormulas, RenumberAfterDeletesAndInserts)
{
    // Set before New, so that the document is built with five conventional personalities; with the
    // usual three there is no "Конвенциональн-5" to choose.
    doc->cnvCount = 5;
    New(1);
    const Am_Object list = doc->List(1);
    const Am_Object onFive = doc->Member(1, 1);
    const Am_Object onTwo = doc->Member(1, 2);
    const Am_Object onJx = doc->Member(1, 3);
    ASSERT_TRUE(Choose(list, SCAN_TX_PER, "Конвенциональн-5"));
    ASSERT_TRUE(Choose(onFive, SCAN_MEM_PER, "Конвенциональн-5"));
    ASSERT_TRUE(Choose(onTwo, SCAN_MEM_PER, "Конвенциональн-2"));
    ASSERT_TRUE(Choose(onJx, SCAN_MEM_PER, "Транкинг JX-3"));
    ASSERT_TRUE(Choose(onJx, SCAN_MEM_GROUP, "Группа-2"));

    ASSERT_TRUE(doc->Set(kScanCnvPerPart).DeleteRecords(2));
    EXPECT_EQ(Text(onFive, SCAN_MEM_PER), "Конвенциональн-4");
    EXPECT_EQ(Text(onFive, SCAN_MEM_CNV_PER), "Конвенциональн-4");
    EXPECT_EQ(Text(onFive, SCAN_MEM_ALIAS), "CNV 5");   // the same personality
    EXPECT_EQ(Text(list, SCAN_TX_PER), "Конвенциональн-4");
    EXPECT_EQ(Text(list, SCAN_TX_ALIAS), "CNV 5");
    EXPECT_EQ(Text(onTwo, SCAN_MEM_PER), "Не назначено");   // its personality is gone

    // A record inserted at 1 pushes the followed one back from 4 to 5, for the member and the
    // transmit field alike.
    ASSERT_TRUE(doc->Set(kScanCnvPerPart).InsertRecords(1));
    EXPECT_EQ(Text(onFive, SCAN_MEM_PER), "Конвенциональн-5");
    EXPECT_EQ(Text(list, SCAN_TX_PER), "Конвенциональн-5");

    ASSERT_TRUE(doc->Set(kScanLtrPerPart).InsertRecords(1));
    EXPECT_EQ(Text(onJx, SCAN_MEM_PER), "Транкинг JX-4");
    EXPECT_EQ(Text(onJx, SCAN_MEM_GROUP), "Группа-2");
    // Removes records 1 and 2, both ahead of the followed one, so 4 becomes 2. The group belongs
    // to the personality and is untouched by the move.
    ASSERT_TRUE(doc->Set(kScanLtrPerPart).DeleteRecords(1, 2));
    EXPECT_EQ(Text(onJx, SCAN_MEM_PER), "Транкинг JX-2");
    EXPECT_EQ(Text(onJx, SCAN_MEM_GROUP), "Группа-2");
    EXPECT_EQ(Text(onJx, SCAN_MEM_ALIAS), "JX 3.2");
}

TEST_F(ScanListFormulas, AllGroupsAndTheGroupAlias)
{
    New(1);
    const Am_Object member = doc->Member(1, 1);
    ASSERT_TRUE(Choose(member, SCAN_MEM_PER, "Транкинг JX-2"));
    EXPECT_TRUE(Applies(member, SCAN_MEM_GROUP));
    // Choosing a JX personality without a group leaves the member on all groups, which shows in
    // three places: the group text, the flag, and an alias made from the personality's name
    // instead of a group's alias.
    EXPECT_EQ(Text(member, SCAN_MEM_GROUP), "Все группы");
    EXPECT_TRUE(Value(member, SCAN_MEM_ALL_GROUPS).AsBool());
    EXPECT_EQ(Text(member, SCAN_MEM_ALIAS), "<Транкинг JX-2, AG>");
    // One entry for all groups plus the 16 groups of personality 2.
    EXPECT_EQ(CDbListInfo(member.Get_Object(SCAN_MEM_GROUP)).GetCount(), 17);

    ASSERT_TRUE(Choose(member, SCAN_MEM_GROUP, "Группа-3"));
    EXPECT_FALSE(Value(member, SCAN_MEM_ALL_GROUPS).AsBool());
    EXPECT_EQ(Text(member, SCAN_MEM_ALIAS), "JX 2.3");

    ASSERT_TRUE(Choose(member, SCAN_MEM_PER, "Конвенциональн-1"));
    EXPECT_FALSE(Applies(member, SCAN_MEM_GROUP));
    EXPECT_FALSE(Value(member, SCAN_MEM_ALL_GROUPS).AsBool());
}

TEST_F(ScanListFormulas, GroupKeptOrFallsBack)
{
    New(1);
    // A member: personality 2 has 16 groups, 1 has 4, 3 has 2.
    const Am_Object member = doc->Member(1, 1);
    ASSERT_TRUE(Choose(member, SCAN_MEM_PER, "Транкинг JX-2"));
    ASSERT_TRUE(Choose(member, SCAN_MEM_GROUP, "Группа-3"));
    // Personality 1 has 4 groups, so group 3 exists there too and is kept; only the alias changes.
    ASSERT_TRUE(Choose(member, SCAN_MEM_PER, "Транкинг JX-1"));
    EXPECT_EQ(Text(member, SCAN_MEM_GROUP), "Группа-3");
    EXPECT_EQ(Text(member, SCAN_MEM_ALIAS), "JX 1.3");
    // Group 3 is beyond the 2 groups of personality 3, so the member falls back to all groups and
    // the flag is raised with it.
    ASSERT_TRUE(Choose(member, SCAN_MEM_PER, "Транкинг JX-3"));
    EXPECT_EQ(Text(member, SCAN_MEM_GROUP), "Все группы");
    EXPECT_TRUE(Value(member, SCAN_MEM_ALL_GROUPS).AsBool());

    // The transmit group.
    const Am_Object list = doc->List(1);
    ASSERT_TRUE(Choose(list, SCAN_TX_PER, "Транкинг JX-2"));
    EXPECT_TRUE(Applies(list, SCAN_TX_GROUP));
    ASSERT_TRUE(CDbRecRefIndex(list.Get_Object(SCAN_TX_GROUP)).SetIndex(3));
    EXPECT_EQ(Text(list, SCAN_TX_ALIAS), "JX 2.3");
    ASSERT_TRUE(Choose(list, SCAN_TX_PER, "Транкинг JX-1"));
    EXPECT_EQ(Index(list, SCAN_TX_GROUP), 3);
    EXPECT_EQ(Text(list, SCAN_TX_ALIAS), "JX 1.3");
    // The same overflow ends differently for transmitting: the index falls back to group 1, not to
    // all groups.
    ASSERT_TRUE(Choose(list, SCAN_TX_PER, "Транкинг JX-3"));
    EXPECT_EQ(Index(list, SCAN_TX_GROUP), 1);
    EXPECT_EQ(Text(list, SCAN_TX_ALIAS), "JX 3.1");
}

TEST_F(ScanListFormulas, WithoutDisplayOrJx)
{
    // Both capabilities must be set before New, which builds the document from them.
    doc->caps.displayType = 0;
    doc->caps.ltrCapable = 0;
    New(1);
    const Am_Object list = doc->List(1);
    const Am_Object member = doc->Member(1, 1);
    EXPECT_FALSE(Applies(list, SCAN_TX_ALIAS));
    EXPECT_FALSE(Applies(member, SCAN_MEM_ALIAS));
    EXPECT_FALSE(Applies(list, SCAN_USER_PROG));
    EXPECT_FALSE(Applies(list, SCAN_ACTIVITY_SEARCH));
    ASSERT_TRUE(Choose(member, SCAN_MEM_PER, "Конвенциональн-1"));
    EXPECT_EQ(Text(member, SCAN_MEM_ALIAS), "");
    EXPECT_EQ(Choices(list, SCAN_TX_PER),
              (std::vector<std::string>{"Выбранная", "Последняя активная", "Конвенциональн-1", "Конвенциональн-2",
                                        "Конвенциональн-3"}));
    // Without JX entries the member list is "Не назначено", "Выбранная" and the three conventional
    // personalities.
    EXPECT_EQ(Choices(member, SCAN_MEM_PER).size(), 5u);
}

}} // namespace
