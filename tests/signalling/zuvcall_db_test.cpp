// The Zuv call records: the generated names, the kind of call and its IDs,
// the system pointer, and the base personality of both set-ups kept in step
// through the constraint system.
#include "tests/signalling/zuvcall_fixture.h"

#include <gmock/gmock.h>

namespace { namespace TAVIK_TEST_FILE {

using namespace zuvtest;
using ::testing::ElementsAre;

class ZuvCallDb : public ::testing::Test {
protected:
    void SetUp() override { doctest::RegisterStringsOnce(); }
    win::ScopedRecordingMessageBoxes boxes;
};

// A new call n is "Zuv Call n" and follows renumbering until the user names it.
TEST_F(ZuvCallDb, NamesFollowTheNumberUntilTheUserNamesTheCall)
{
    auto doc = MakeCallDoc(Model{});
    Grow(*doc, ZUVCALL_RECSET, 3);
    EXPECT_EQ(CallText(*doc, 1, ZUVCALL_NAME), "Zuv Call 1");
    EXPECT_EQ(CallText(*doc, 3, ZUVCALL_NAME), "Zuv Call 3");
    CallField(*doc, 3, ZUVCALL_NAME).Set(SLOT_VALUE, Am_Value("ДИСПЕТЧЕР"));
    ASSERT_TRUE(Calls(*doc).DeleteRecords(1));
    EXPECT_EQ(CallText(*doc, 1, ZUVCALL_NAME), "Zuv Call 1");
    EXPECT_EQ(CallText(*doc, 2, ZUVCALL_NAME), "ДИСПЕТЧЕР");
    ASSERT_TRUE(Calls(*doc).InsertRecords(1));
    EXPECT_EQ(CallText(*doc, 1, ZUVCALL_NAME), "Zuv Call 1");
    EXPECT_EQ(CallText(*doc, 2, ZUVCALL_NAME), "Zuv Call 2");
    EXPECT_EQ(CallText(*doc, 3, ZUVCALL_NAME), "ДИСПЕТЧЕР");
}

// The ID type decides which IDs apply; the acknowledgement follows the
// individual ID.
TEST_F(ZuvCallDb, TheIdTypeDecidesWhichIdsApply)
{
    auto doc = MakeCallDoc(Model{});
    const struct {
        const char* type;
        bool individual, fleet, group;
    } cases[] = {
        {"Индивид.", true, false, false},
        {"Группа", false, true, true},
        {"Парк", false, true, false},
        {"Общий вызов", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        ASSERT_TRUE(ChooseFor(*doc, 1, ZUVCALL_ID_TYPE, c.type));
        EXPECT_EQ(CallApplies(*doc, 1, ZUVCALL_INDIV_ID), c.individual);
        EXPECT_EQ(CallApplies(*doc, 1, ZUVCALL_FLEET_ID), c.fleet);
        EXPECT_EQ(CallApplies(*doc, 1, ZUVCALL_GROUP_ID), c.group);
        EXPECT_EQ(CallApplies(*doc, 1, ZUVCALL_ACK), c.individual);
    }
}

TEST_F(ZuvCallDb, IdsOutsideTheirRangesAreInvalid)
{
    auto doc = MakeCallDoc(Model{});
    const struct {
        Am_Slot_Key key;
        long value;
        bool valid;
    } cases[] = {
        {ZUVCALL_INDIV_ID, 0, false},      {ZUVCALL_INDIV_ID, 1, true},     {ZUVCALL_INDIV_ID, 0xDFFF, true},
        {ZUVCALL_INDIV_ID, 0xE000, false}, {ZUVCALL_GROUP_ID, 255, true},   {ZUVCALL_GROUP_ID, 256, false},
        {ZUVCALL_FLEET_ID, 15, true},      {ZUVCALL_FLEET_ID, 16, false},   {ZUVCALL_FLEET_ID, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.key) + " " + std::to_string(c.value));
        CallField(*doc, 1, c.key).Set(SLOT_VALUE, Am_Value(c.value));
        EXPECT_EQ(CallField(*doc, 1, c.key).Get(SLOT_VALID).AsBool(), c.valid);
    }
}

// The system pointer applies while there is a system to point at.
TEST_F(ZuvCallDb, WithoutASystemTheSystemPointerDoesNotApply)
{
    auto doc = MakeCallDoc(Model{});
    EXPECT_TRUE(CallApplies(*doc, 1, ZUVCALL_SYS));
    CDbRecSet systems(Part(*doc, ZUVSYS_RECSET));
    systems.SetMinRecords(0);
    ASSERT_TRUE(systems.DeleteRecords(1, systems.GetNumberOfRecords()));
    EXPECT_FALSE(CallApplies(*doc, 1, ZUVCALL_SYS));
}

// The reference to the system is made once: inserting or deleting systems
// keeps every call on its own system, with Zuv on LTR too.
TEST_F(ZuvCallDb, CallsStayOnTheirSystemWhenSystemsAreInsertedOrDeleted)
{
    for (bool ltr : {false, true}) {
        SCOPED_TRACE(ltr ? "Zuv on LTR" : "Zuv on conventional");
        Model model;
        model.zuvLtr = ltr;
        auto doc = MakeCallDoc(model);
        CDbRecSet systems(Part(*doc, ZUVSYS_RECSET));
        Grow(*doc, ZUVSYS_RECSET, 3);
        const CDbRecRefIndex ref(CallField(*doc, 1, ZUVCALL_SYS));
        ASSERT_TRUE(ref.Valid());
        ASSERT_TRUE(ref.SetIndex(2));
        const Am_Object second = systems.GetRecord(2);
        ASSERT_TRUE(systems.InsertRecords(1));
        EXPECT_EQ(ref.GetIndex(), 3);
        EXPECT_EQ(ref.GetRecord(), second);
        ASSERT_TRUE(systems.DeleteRecords(1, 2));
        EXPECT_EQ(ref.GetIndex(), 1);
        EXPECT_EQ(ref.GetRecord(), second);
    }
}

// Without Zuv on LTR: the k-th base personality selects the k-th alias and
// its entry in the unfiltered list; a personality that becomes receive only
// leaves the choices and the calls that named it; clearing the unfiltered
// list clears both; the group never applies.
TEST_F(ZuvCallDb, ConventionalBasePersonalityKeepsItsListsInStep)
{
    auto doc = MakeCallDoc(Model{});
    AddCnvPersonalities(*doc, 3);
    Grow(*doc, ZUVCALL_RECSET, 2);
    const std::string blanks(14, ' ');
    EXPECT_THAT(CallChoices(*doc, 1, ZUVCALL_BASE_PER),
                ElementsAre("Без базового", "Конвенциональн-1", "Конвенциональн-2", "Конвенциональн-3"));
    EXPECT_THAT(CallChoices(*doc, 1, ZUVCALL_BASE_PER_ALIAS), ElementsAre(blanks, "КАНАЛ 1", "КАНАЛ 2", "КАНАЛ 3"));
    EXPECT_FALSE(CallApplies(*doc, 1, ZUVCALL_BASE_GRP));

    ASSERT_TRUE(ChooseFor(*doc, 1, ZUVCALL_BASE_PER, "Конвенциональн-2"));
    EXPECT_EQ(CallText(*doc, 1, ZUVCALL_BASE_PER_ALIAS), "КАНАЛ 2");
    EXPECT_EQ(CallText(*doc, 1, ZUVCALL_BASE_PER_ALL), "Конвенциональн-2");
    ASSERT_TRUE(ChooseFor(*doc, 2, ZUVCALL_BASE_PER, "Конвенциональн-3"));
    EXPECT_EQ(CallText(*doc, 2, ZUVCALL_BASE_PER_ALIAS), "КАНАЛ 3");

    CnvPer(*doc, 2).Get_Object(CNVPER_RX_ONLY).Set(SLOT_VALUE, true);
    EXPECT_THAT(CallChoices(*doc, 1, ZUVCALL_BASE_PER),
                ElementsAre("Без базового", "Конвенциональн-1", "Конвенциональн-3"));
    EXPECT_EQ(CallIndex(*doc, 1, ZUVCALL_BASE_PER), 0);
    EXPECT_EQ(CallIndex(*doc, 1, ZUVCALL_BASE_PER_ALIAS), 0);
    // The other call keeps its personality, now the third choice.
    EXPECT_EQ(CallText(*doc, 2, ZUVCALL_BASE_PER), "Конвенциональн-3");
    EXPECT_EQ(CallText(*doc, 2, ZUVCALL_BASE_PER_ALIAS), "КАНАЛ 3");

    CDbListInfo(CallField(*doc, 2, ZUVCALL_BASE_PER_ALL)).RemoveSelection();
    EXPECT_EQ(CallIndex(*doc, 2, ZUVCALL_BASE_PER), 0);
    EXPECT_EQ(CallIndex(*doc, 2, ZUVCALL_BASE_PER_ALIAS), 0);
}

// Each call looks after its own base personality: when a personality
// becomes receive only, every call that named it loses it, on both set-ups,
// and the calls on other personalities keep theirs.
TEST_F(ZuvCallDb, EveryCallOnAPersonalityThatBecomesReceiveOnlyLosesIt)
{
    for (bool ltr : {false, true}) {
        SCOPED_TRACE(ltr ? "Zuv on LTR" : "Zuv on conventional");
        Model model;
        model.zuvLtr = ltr;
        auto doc = MakeCallDoc(model);
        AddCnvPersonalities(*doc, 3);
        Grow(*doc, ZUVCALL_RECSET, 4);
        const char* const named[] = {"Конвенциональн-2", "Конвенциональн-3", "Конвенциональн-2", "Без базового"};
        for (int n = 1; n <= 4; ++n)
            ASSERT_TRUE(ChooseFor(*doc, n, ZUVCALL_BASE_PER, named[n - 1])) << n;

        CnvPer(*doc, 2).Get_Object(CNVPER_RX_ONLY).Set(SLOT_VALUE, true);
        for (int n : {1, 3}) {
            EXPECT_EQ(CallIndex(*doc, n, ZUVCALL_BASE_PER), 0) << n;
            EXPECT_NE(CallText(*doc, n, ZUVCALL_BASE_PER_ALIAS), "КАНАЛ 2") << n;
        }
        EXPECT_EQ(CallText(*doc, 2, ZUVCALL_BASE_PER), "Конвенциональн-3");
        EXPECT_EQ(CallText(*doc, 2, ZUVCALL_BASE_PER_ALIAS), "КАНАЛ 3");
        EXPECT_EQ(CallText(*doc, 4, ZUVCALL_BASE_PER), "Без базового");
    }
}

// With Zuv on LTR: a JX base personality makes the group apply with that
// personality's groups; a chosen group stays only from the second one on and
// within the count; a conventional personality or none clears it.
TEST_F(ZuvCallDb, JxBasePersonalityOffersItsGroups)
{
    Model model;
    model.zuvLtr = true;
    auto doc = MakeCallDoc(model);
    AddCnvPersonalities(*doc, 2);
    AddJxPersonality(*doc, 1, 3);
    AddJxPersonality(*doc, 2, 2);
    EXPECT_THAT(CallChoices(*doc, 1, ZUVCALL_BASE_PER),
                ElementsAre("Без базового", "Конвенциональн-1", "Конвенциональн-2", "Транкинг JX-1",
                            "Транкинг JX-2"));
    EXPECT_FALSE(CallApplies(*doc, 1, ZUVCALL_BASE_GRP));

    ASSERT_TRUE(ChooseFor(*doc, 1, ZUVCALL_BASE_PER, "Транкинг JX-1"));
    const CDbRecRefIndex group(CallField(*doc, 1, ZUVCALL_BASE_GRP));
    EXPECT_TRUE(CallApplies(*doc, 1, ZUVCALL_BASE_GRP));
    EXPECT_EQ(group.GetRecSet(), CDbRecSet(JxPer(*doc, 1).Get_Object(LTRPER_GROUP_RECSET)));
    EXPECT_EQ(group.GetIndex(), 1);
    ASSERT_TRUE(group.SetIndex(2));
    EXPECT_EQ(CallText(*doc, 1, ZUVCALL_BASE_PER_ALIAS), "ГР 1-2");

    ASSERT_TRUE(ChooseFor(*doc, 1, ZUVCALL_BASE_PER, "Транкинг JX-2"));   // 2 is within its two groups
    EXPECT_EQ(group.GetRecSet(), CDbRecSet(JxPer(*doc, 2).Get_Object(LTRPER_GROUP_RECSET)));
    EXPECT_EQ(group.GetIndex(), 2);
    ASSERT_TRUE(ChooseFor(*doc, 1, ZUVCALL_BASE_PER, "Транкинг JX-1"));
    ASSERT_TRUE(group.SetIndex(3));
    ASSERT_TRUE(ChooseFor(*doc, 1, ZUVCALL_BASE_PER, "Транкинг JX-2"));   // 3 is past its groups
    EXPECT_EQ(group.GetIndex(), 1);

    ASSERT_TRUE(ChooseFor(*doc, 1, ZUVCALL_BASE_PER, "Конвенциональн-2"));
    EXPECT_FALSE(CallApplies(*doc, 1, ZUVCALL_BASE_GRP));
    EXPECT_EQ(group.GetIndex(), 0);
    EXPECT_EQ(CallText(*doc, 1, ZUVCALL_BASE_PER_ALIAS), "КАНАЛ 2");
    ASSERT_TRUE(ChooseFor(*doc, 1, ZUVCALL_BASE_PER, "Без базового"));
    EXPECT_FALSE(CallApplies(*doc, 1, ZUVCALL_BASE_GRP));
}

// A JX personality deleted under a call: its group no longer applies and
// points at nothing (never at a personality that is not there).
TEST_F(ZuvCallDb, DeletedJxPersonalityLeavesNoGroup)
{
    Model model;
    model.zuvLtr = true;
    auto doc = MakeCallDoc(model);
    AddJxPersonality(*doc, 1, 1);
    AddJxPersonality(*doc, 2, 3);
    ASSERT_TRUE(ChooseFor(*doc, 1, ZUVCALL_BASE_PER, "Транкинг JX-2"));
    ASSERT_TRUE(CDbRecRefIndex(CallField(*doc, 1, ZUVCALL_BASE_GRP)).SetIndex(3));
    ASSERT_TRUE(CDbRecSet(Part(*doc, LTRPER_RECSET)).DeleteRecords(2));
    EXPECT_NE(CallText(*doc, 1, ZUVCALL_BASE_PER), "Транкинг JX-2");
    EXPECT_FALSE(CallApplies(*doc, 1, ZUVCALL_BASE_GRP));
    EXPECT_EQ(CallIndex(*doc, 1, ZUVCALL_BASE_GRP), 0);
}

// Without Zuv on conventional only the JX personalities are offered; without
// a display the alias list holds one empty text.
TEST_F(ZuvCallDb, LtrChoicesFollowTheModel)
{
    Model model;
    model.zuvLtr = true;
    model.zuvCnv = false;
    model.display = 1;
    auto doc = MakeCallDoc(model);
    AddCnvPersonalities(*doc, 2);
    AddJxPersonality(*doc, 1, 2);
    EXPECT_THAT(CallChoices(*doc, 1, ZUVCALL_BASE_PER), ElementsAre("Без базового", "Транкинг JX-1"));
    ASSERT_TRUE(ChooseFor(*doc, 1, ZUVCALL_BASE_PER, "Транкинг JX-1"));
    EXPECT_THAT(CallChoices(*doc, 1, ZUVCALL_BASE_PER_ALIAS), ElementsAre(""));
}

}} // namespace
