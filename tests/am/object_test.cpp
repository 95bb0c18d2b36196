// Objects: slots, parts, prototypes and instances, names.
#include <gtest/gtest.h>

#include "platform/am/am.h"
#include "platform/win/msgbox.h"

namespace { namespace TAVIK_TEST_FILE {

// A small record: a value holder with three int fields as parts.
struct Fixture : ::testing::Test {
    Am_Object rec = qelValueHolder.Create("запись");
    void SetUp() override {
        rec.Add_Part(1, qelIntObj.Create("f1")).Add_Part(2, qelIntObj.Create("f2")).Add_Part(3, qelBoolObj.Create("f3"));
    }
    void TearDown() override { rec.Destroy(); }
};

TEST_F(Fixture, NewFieldsStartValidApplicableEditable) {
    for (Am_Slot_Key key : {1, 2, 3}) {
        Am_Object f = rec.Get_Part(key);
        EXPECT_TRUE(f.Get(SLOT_VALID).AsBool());
        EXPECT_TRUE(f.Get(SLOT_APPLICABLE).AsBool());
        EXPECT_TRUE(f.Get(SLOT_EDITABLE).AsBool());
    }
    EXPECT_EQ(rec.Get_Part(1).Get(SLOT_VALUE), Am_Value(0));
    EXPECT_EQ(rec.Get_Part(3).Get(SLOT_VALUE), Am_Value(false));
    EXPECT_EQ(qelCharObj.Get(SLOT_MAX_LENGTH).AsInt(), 1);
    EXPECT_EQ(qelLongObj.Get(SLOT_VALUE).type(), Am_LONG);
}

TEST_F(Fixture, MissingThingsReadAsEmpty) {
    EXPECT_EQ(rec.Get_Slot_Type(4502), Am_NONE);
    EXPECT_FALSE(rec.Get(4502).Valid());
    Am_Value out = 5;
    EXPECT_FALSE(rec.Get(4502, out));
    EXPECT_FALSE(out.Valid());
    EXPECT_TRUE(rec.Get_Part(4502).IsNull());
    EXPECT_TRUE(rec.Get_Object(4502) == qelNullObject);
    EXPECT_TRUE(rec.Get_Part(1).Get_Sibling(4502).IsNull());
    // A null object answers every call safely.
    Am_Object none;
    none.Set(908, 1).Add_Part(1, qelIntObj.Create());
    EXPECT_FALSE(none.Get(908).Valid());
    EXPECT_TRUE(none.Create().IsNull());
    EXPECT_EQ(none.Get_Part_Count(), 0u);
}

TEST_F(Fixture, PartsKeepInsertionOrderAndReplaceInPlace) {
    EXPECT_EQ(rec.Get_Part_Keys(), (std::vector<Am_Slot_Key>{1, 2, 3}));
    Am_Object old = rec.Get_Part(2);
    Am_Object replacement = qelStringObj.Create("f2'");
    rec.Add_Part(2, replacement);
    EXPECT_EQ(rec.Get_Part_Keys(), (std::vector<Am_Slot_Key>{1, 2, 3}));
    EXPECT_TRUE(rec.Get_Part(2) == replacement);
    EXPECT_TRUE(old.Get_Owner().IsNull());
    EXPECT_TRUE(replacement.Get_Owner() == rec);
    EXPECT_EQ(replacement.Get_Key(), 2);
    // Get reads a part as an object value; Get_Object finds it too.
    EXPECT_EQ(rec.Get_Slot_Type(2), Am_OBJECT);
    EXPECT_TRUE(rec.Get_Object(2) == replacement);
    EXPECT_TRUE(rec.Get_Part(1).Get_Sibling(2) == replacement);
    // Moving a part to another owner takes it away from the first.
    Am_Object other = qelValueHolder.Create();
    other.Add_Part(9, replacement);
    EXPECT_TRUE(rec.Get_Part(2).IsNull());
    EXPECT_TRUE(replacement.Get_Owner() == other);
    // An object cannot become a part of itself: refused with a log line.
    std::vector<std::string> log;
    win::LogSink old_sink = win::SetLogSink([&](const std::string& line) { log.push_back(line); });
    replacement.Add_Part(1, other);
    win::SetLogSink(old_sink);
    EXPECT_TRUE(replacement.Get_Part(1).IsNull());
    EXPECT_EQ(log.size(), 1u);
    other.Destroy();
}

TEST_F(Fixture, CreateInstantiatesPartsAndDelegatesLive) {
    rec.Get_Part(1).Set(SLOT_VALUE, 11);
    Am_Object copy = rec.Create("копия");
    ASSERT_EQ(copy.Get_Part_Keys(), (std::vector<Am_Slot_Key>{1, 2, 3}));
    Am_Object f1 = copy.Get_Part(1);
    EXPECT_TRUE(f1 != rec.Get_Part(1));
    EXPECT_TRUE(f1.Is_Instance_Of(rec.Get_Part(1)));
    EXPECT_TRUE(f1.Is_Instance_Of(qelIntObj));
    EXPECT_TRUE(f1.Get_Owner() == copy);
    EXPECT_EQ(f1.Get(SLOT_VALUE).AsInt(), 11);
    EXPECT_FALSE(f1.Is_Slot_Local(SLOT_VALUE));

    rec.Get_Part(1).Set(SLOT_VALUE, 12);    // the prototype changes: the instance follows
    EXPECT_EQ(f1.Get(SLOT_VALUE).AsInt(), 12);
    f1.Set(SLOT_VALUE, 5);                  // a local value overrides
    rec.Get_Part(1).Set(SLOT_VALUE, 13);
    EXPECT_EQ(f1.Get(SLOT_VALUE).AsInt(), 5);
    EXPECT_TRUE(f1.Is_Slot_Local(SLOT_VALUE));

    // A part added to the prototype later is not given to existing instances.
    rec.Add_Part(4, qelIntObj.Create());
    EXPECT_TRUE(copy.Get_Part(4).IsNull());
    EXPECT_TRUE(rec.Create().Get_Part(4).Valid());
    copy.Destroy();
}

TEST_F(Fixture, DestroyEmptiesTheObjectAndItsParts) {
    Am_Object f1 = rec.Get_Part(1);
    Am_Object extra = qelValueHolder.Create();
    extra.Add_Part(7, qelIntObj.Create());
    rec.Add_Part(5, extra);
    extra.Destroy();
    EXPECT_TRUE(extra.IsNull());
    EXPECT_TRUE(rec.Get_Part(5).IsNull());   // it left its owner
    rec.Destroy();
    EXPECT_TRUE(rec.IsNull());
    EXPECT_TRUE(f1.IsNull());
    EXPECT_FALSE(f1.Get(SLOT_VALUE).Valid());
    rec.Destroy();   // twice: nothing
}

// Slots and parts added one by one, far past what an object is first given
// room for (and past its hash index threshold), all read back; an instance of
// such an object starts with every part and then grows as well.
TEST(AmSlots, ObjectsGrowToAnyNumberOfSlotsAndParts) {
    constexpr int kParts = 300, kSlots = 300;
    Am_Object big = qelValueHolder.Create("большой");
    for (int k = 1; k <= kParts; ++k) big.Add_Part(static_cast<Am_Slot_Key>(k), qelIntObj.Create());
    for (int k = 1; k <= kSlots; ++k) big.Set(static_cast<Am_Slot_Key>(1000 + k), k);
    Am_Object inst = big.Create("экземпляр");
    for (int k = 1; k <= kSlots; ++k) inst.Set(static_cast<Am_Slot_Key>(2000 + k), -k);
    for (int k = 1; k <= kParts; ++k) {
        const Am_Slot_Key key = static_cast<Am_Slot_Key>(k);
        ASSERT_TRUE(inst.Get_Part(key).Is_Instance_Of(big.Get_Part(key))) << k;
        ASSERT_TRUE(inst.Get_Part(key).Get_Owner() == inst) << k;
    }
    EXPECT_EQ(inst.Get_Part_Count(), static_cast<std::size_t>(kParts));
    for (int k = 1; k <= kSlots; ++k) {
        ASSERT_EQ(big.Get(static_cast<Am_Slot_Key>(1000 + k)).AsInt(), k) << k;
        ASSERT_EQ(inst.Get(static_cast<Am_Slot_Key>(1000 + k)).AsInt(), k) << k;   // inherited
        ASSERT_EQ(inst.Get(static_cast<Am_Slot_Key>(2000 + k)).AsInt(), -k) << k;
        ASSERT_FALSE(big.Get(static_cast<Am_Slot_Key>(2000 + k)).Valid()) << k;
    }
    inst.Destroy();
    big.Destroy();
}

TEST(AmSlotKeyNames, RegisterReplaceAndSwitchTables) {
    Am_Slot_Key_Names doc;
    Am_Set_Current_Slot_Key_Names(&doc);
    EXPECT_EQ(Am_Register_Slot_Key(4005, "Поддерживать слот"), 4005);
    std::string buffer = "Радиодиапазон";
    Am_Register_Slot_Key(4001, buffer.c_str());
    buffer = "испорчено";                       // the name was copied
    EXPECT_EQ(Am_Get_Slot_Key_Name(4001), "Радиодиапазон");
    Am_Register_Slot_Key(4001, "Диапазон");     // again: replaces
    EXPECT_EQ(Am_Get_Slot_Key_Name(4001), "Диапазон");
    EXPECT_EQ(Am_Get_Slot_Key_Name(4002), "");  // unnamed keys still work

    Am_Set_String_Loader([](int id) { return id == 9420 ? std::string("Имя") : std::string(); });
    Am_Register_Slot_Key(4200, 9420);
    EXPECT_EQ(Am_Get_Slot_Key_Name(4200), "Имя");
    Am_Set_String_Loader(nullptr);

    Am_Set_Current_Slot_Key_Names(nullptr);     // another document's table does not see these
    EXPECT_EQ(Am_Get_Slot_Key_Name(4005), "");
    EXPECT_EQ(doc.Count(), 3u);
}

// A database registers its names in any order, some more than once: every
// key answers with its last name, the count has each key once, and a
// name registered after a look-up is found too.
TEST(AmSlotKeyNames, NamesInAnyOrderAnswerWithTheLastOfEachKey) {
    Am_Slot_Key_Names names;
    const struct {
        Am_Slot_Key key;
        const char* name;
    } registered[] = {{4300, "Модель"}, {4100, "Конфигурация"}, {4300, "Модель радиостанции"},
                      {4200, "Персональность"}, {4100, "Конфигурация радиостанции"}, {4050, "Первый"}};
    for (const auto& r : registered) names.Register(r.key, r.name);
    EXPECT_EQ(names.Name(4050), "Первый");
    EXPECT_EQ(names.Name(4100), "Конфигурация радиостанции");
    EXPECT_EQ(names.Name(4200), "Персональность");
    EXPECT_EQ(names.Name(4300), "Модель радиостанции");
    EXPECT_FALSE(names.Has(4150));
    EXPECT_EQ(names.Count(), 4u);
    names.Register(4000, "Нулевой");     // after a look-up, before every other key
    names.Register(4200, "Канал");       // and again over a sorted name
    EXPECT_EQ(names.Name(4000), "Нулевой");
    EXPECT_EQ(names.Name(4200), "Канал");
    EXPECT_EQ(names.Count(), 5u);
    names.Clear();
    EXPECT_EQ(names.Count(), 0u);
    EXPECT_FALSE(names.Has(4000));
}

// The same names registered over and over with no look-up between (a
// document made again and again) are not kept once per registration.
TEST(AmSlotKeyNames, NamesRegisteredAgainAndAgainAreKeptOnce) {
    Am_Slot_Key_Names names;
    for (int round = 0; round < 50; ++round)
        for (Am_Slot_Key key = 5000; key > 4000; --key) names.Register(key, "Поле " + std::to_string(round));
    EXPECT_EQ(names.Count(), 1000u);
    EXPECT_EQ(names.Name(4500), "Поле 49");
}

}} // namespace
