// Record-reference synchronisation: lists that follow a set's records,
// references from record to record.
#include <gtest/gtest.h>

#include "platform/db/db.h"
#include "tests/db/value_print.h"

namespace { namespace TAVIK_TEST_FILE {

constexpr Am_Slot_Key PERS = 4200, ZONES = 5400, PERS_NAME = 4201, ZONE_PERS = 5405, ZONE_REF = 5406,
                      CHANNELS = 5401, CHAN_PERS = 5407, BASE = 4146;

Am_Value_List Fixed(std::initializer_list<const char*> texts) {
    Am_Value_List l;
    for (const char* t : texts) l.Add(t);
    return l;
}

// A root with personalities (1..8) and zones (2..4) whose records each list
// the personalities after a fixed "Нет", and whose channels (a child set)
// list them too.
struct Db : ::testing::Test {
    Am_Object root = qelValueHolder.Create("База данных");
    CDbRecSet pers, zones;
    void SetUp() override {
        Am_Object pproto = qelValueHolder.Create("Персональность");
        pproto.Add_Part(PERS_NAME, qelStringObj.Create());
        pers = CDbRecSet::Make(1, 8, pproto, "персональности");
        Am_Object cproto = qelValueHolder.Create("Канал");
        cproto.Add_Part(CHAN_PERS, qelIntObj.Create());
        Am_Object zproto = qelValueHolder.Create("Зона");
        zproto.Add_Part(CHANNELS, CDbRecSet::Make(2, 4, cproto, "каналы"));
        zones = CDbRecSet::Make(2, 4, zproto, "зоны");
        root.Add_Part(PERS, pers).Add_Part(ZONES, zones);
        pers.AddRecordsAtEnd(3);   // 4 personalities
        dbQelSetUpListRecRefSyncInRecords(zones, pers, ZONE_PERS, "Конвенциональн-%d", Fixed({"Нет"}), 1, 1, true);
        dbQelSetUpListRecRefSyncInChildRecords(zones, CHANNELS, pers, CHAN_PERS, "%d", Fixed({}), 1, 1, true,
                                               "канал");
    }
    void TearDown() override { root.Destroy(); }
    CDbListInfo ZoneList(int zone) const { return CDbListInfo(zones.GetRecord(zone).Get_Part(ZONE_PERS)); }
    CDbListInfo ChanList(int zone, int chan) const {
        return CDbListInfo(CDbRecSet(zones.GetRecord(zone).Get_Part(CHANNELS)).GetRecord(chan).Get_Part(CHAN_PERS));
    }
};

TEST_F(Db, ChoicesAreTheFixedItemsThenOnePerRecord) {
    CDbListInfo l = ZoneList(1);
    ASSERT_TRUE(l.Valid());
    EXPECT_EQ(l.GetCount(), 5);
    EXPECT_EQ(l.GetChoices().Get_Nth(0), Am_Value("Нет"));
    EXPECT_EQ(l.GetChoices().Get_Nth(4), Am_Value("Конвенциональн-4"));
    EXPECT_EQ(l.Get(SLOT_REC_REF_FIXED_ITEMS).AsList().Length(), 1u);
    EXPECT_TRUE(CDbRecRefIndex::Is(l.Get_Object(SLOT_REC_REF_INDEX)));
    EXPECT_TRUE(l.GetRecRef().GetRecSet() == pers);
    EXPECT_EQ(ChanList(2, 1).GetChoices().Get_Nth(3), Am_Value("4"));
    // The prototype's field is synchronised too, and records made later are.
    zones.AddRecordsAtEnd(1);
    EXPECT_EQ(ZoneList(3).GetCount(), 5);
    EXPECT_EQ(ChanList(3, 2).GetCount(), 4);
    EXPECT_TRUE(ZoneList(3).GetRecRef() != ZoneList(1).GetRecRef());
}

// Lists of one set with the same format and count but other fixed items each
// keep their own items, however their evaluations alternate.
TEST_F(Db, ListsWithOtherFixedItemsKeepTheirOwn) {
    ZoneList(2).Set(SLOT_REC_REF_FIXED_ITEMS, Fixed({"Никакой", "Все"}));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const int records = pers.GetNumberOfRecords();
        EXPECT_EQ(ZoneList(1).GetCount(), 1 + records);
        EXPECT_EQ(ZoneList(1).GetChoices().Get_Nth(0), Am_Value("Нет"));
        EXPECT_EQ(ZoneList(1).GetChoices().Get_Nth(1), Am_Value("Конвенциональн-1"));
        EXPECT_EQ(ZoneList(2).GetCount(), 2 + records);
        EXPECT_EQ(ZoneList(2).GetChoices().Get_Nth(1), Am_Value("Все"));
        EXPECT_EQ(ZoneList(2).GetChoices().Get_Nth(2), Am_Value("Конвенциональн-1"));
        pers.AddRecordsAtEnd(1);   // every list of the set is made again
    }
}

// Fixed items that print alike but are of other kinds (the number 1, the
// text "1") are other items: each list keeps its own, of its own kind.
TEST_F(Db, FixedItemsThatPrintAlikeStayApart) {
    Am_Value_List number;
    number.Add(1);
    ZoneList(1).Set(SLOT_REC_REF_FIXED_ITEMS, Fixed({"1"}));
    ZoneList(2).Set(SLOT_REC_REF_FIXED_ITEMS, number);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(ZoneList(1).GetChoices().Get_Nth(0), Am_Value("1"));
        EXPECT_EQ(ZoneList(2).GetChoices().Get_Nth(0), Am_Value(1));
        EXPECT_EQ(ZoneList(2).GetIndexForValue(Am_Value(1)), 1);
        pers.AddRecordsAtEnd(1);   // every list of the set is made again
    }
}

// The selection stays on its record through every edit of the listed set.
TEST_F(Db, SelectionFollowsItsRecord) {
    struct Step {
        const char* name;
        std::function<void(const CDbRecSet&)> edit;
        int index;       // list index after the edit
        const char* value;
        int count;       // choices
    };
    // Zone 1 selects personality 3 (list index 4).
    std::vector<Step> steps = {
        {"append", [](const CDbRecSet& p) { p.AddRecordsAtEnd(2); }, 4, "Конвенциональн-3", 7},
        {"insert before", [](const CDbRecSet& p) { p.InsertRecords(1, 1); }, 5, "Конвенциональн-4", 8},
        {"delete before", [](const CDbRecSet& p) { p.DeleteRecords(1, 2); }, 3, "Конвенциональн-2", 6},
        {"move it first", [](const CDbRecSet& p) { p.MoveRecords(2, 1, 1); }, 2, "Конвенциональн-1", 6},
        {"move others", [](const CDbRecSet& p) { p.MoveRecords(4, 2, 2); }, 2, "Конвенциональн-1", 6},
        {"move it third", [](const CDbRecSet& p) { p.MoveRecords(1, 1, 3); }, 4, "Конвенциональн-3", 6},
        {"delete after", [](const CDbRecSet& p) { p.DeleteRecords(5, 1); }, 4, "Конвенциональн-3", 5},
        {"delete it", [](const CDbRecSet& p) { p.DeleteRecords(3, 1); }, 0, "", 4},
        {"append again", [](const CDbRecSet& p) { p.AddRecordsAtEnd(1); }, 0, "", 5},
    };
    Am_Object target = pers.GetRecord(3);
    ASSERT_TRUE(ZoneList(1).SetIndex(4));
    EXPECT_TRUE(ZoneList(1).GetRecRef().GetRecord() == target);
    ASSERT_TRUE(ZoneList(2).SetIndex(1));   // the fixed item
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.edit(pers);
        CDbListInfo l = ZoneList(1);
        EXPECT_EQ(l.GetIndex(), s.index);
        EXPECT_EQ(l.GetValue(), Am_Value(s.value));
        EXPECT_EQ(l.GetCount(), s.count);
        if (s.index > 0) {
            EXPECT_TRUE(l.GetRecRef().GetRecord() == target);
            EXPECT_EQ(l.GetRecRef().GetIndex(), s.index - 1);
        }
        EXPECT_EQ(ZoneList(2).GetIndex(), 1);   // a selected fixed item stays
        EXPECT_EQ(ZoneList(2).GetValue(), Am_Value("Нет"));
    }
}

TEST_F(Db, WritingTheValueOrTheReferenceSelects) {
    CDbListInfo l = ZoneList(1);
    l.Set(SLOT_VALUE, "Конвенциональн-2");
    EXPECT_EQ(l.GetIndex(), 3);
    EXPECT_EQ(l.GetRecRef().GetIndex(), 2);
    l.GetRecRef().SetIndex(4);
    EXPECT_EQ(l.GetIndex(), 5);
    EXPECT_FALSE(l.GetRecRef().SetIndex(9));
    EXPECT_EQ(l.GetIndex(), 5);
    l.SetIndex(1);
    EXPECT_EQ(l.GetRecRef().GetIndex(), 0);
    EXPECT_EQ(l.GetValue(), Am_Value("Нет"));
}

// A stored index (the converter writes 907 before the set has its records)
// selects its record once the record exists.
TEST_F(Db, StoredIndexWaitsForItsRecord) {
    CDbListInfo l = ZoneList(2);
    l.Set(SLOT_LIST_INDEX, 7);             // personality 6: not there yet
    EXPECT_EQ(l.GetIndex(), 7);
    EXPECT_EQ(l.GetValue(), Am_Value(""));
    pers.AddRecordsAtEnd(3);
    EXPECT_EQ(l.GetIndex(), 7);
    EXPECT_EQ(l.GetValue(), Am_Value("Конвенциональн-6"));
    EXPECT_TRUE(l.GetRecRef().GetRecord() == pers.GetRecord(6));
    pers.InsertRecords(1, 1);
    EXPECT_EQ(l.GetIndex(), 8);
}

// A field that held an index before the synchronisation keeps it.
TEST_F(Db, ExistingSelectionSurvivesTheSetUp) {
    Am_Object holder = qelValueHolder.Create("Конфигурация");
    holder.Add_Part(BASE, CDbListInfo::Make(Fixed({"Без базового", "Конвенциональн-1", "Конвенциональн-2"}), 3));
    root.Add_Part(4100, holder);
    dbQelSetUpListRecRefSyncInNonRec(holder, PERS, BASE, "Конвенциональн-%d", Fixed({"Без базового"}), 1, 1, true,
                                     "Базовая персональность");
    CDbListInfo l(holder.Get_Part(BASE));
    EXPECT_EQ(l.GetCount(), 5);
    EXPECT_EQ(l.GetIndex(), 3);
    EXPECT_TRUE(l.GetRecRef().GetRecord() == pers.GetRecord(2));
    pers.DeleteRecords(1, 1);
    EXPECT_EQ(l.GetValue(), Am_Value("Конвенциональн-1"));
}

TEST_F(Db, ChangingTheReferencedSet) {
    CDbListInfo l = ChanList(1, 1);
    CDbRecSet otherChannels(zones.GetRecord(2).Get_Part(CHANNELS));
    ASSERT_TRUE(udChangeRecSetForRecRefObj(l, otherChannels, 2));
    EXPECT_EQ(l.GetCount(), 2);            // the choices now list the other set
    EXPECT_EQ(l.GetIndex(), 2);
    EXPECT_TRUE(l.GetRecRef().GetRecord() == otherChannels.GetRecord(2));
    EXPECT_FALSE(udChangeRecSetForRecRefObj(l, otherChannels, 3));   // no such record: nothing changes
    EXPECT_EQ(l.GetIndex(), 2);
    EXPECT_FALSE(udChangeRecSetForRecRefObj(Am_Object(), otherChannels, 1));
    EXPECT_FALSE(udChangeRecSetForRecRefObj(l, CDbRecSet(), 1));
    otherChannels.AddRecordsAtEnd(1);
    EXPECT_EQ(l.GetCount(), 3);
}

// The records' lists select and reference on their own, whatever the
// prototype's list does, and a prototype that selects a record gives records
// made without the field a list with no selection.
TEST_F(Db, RecordListsStandApartFromThePrototype) {
    CDbListInfo protoList(zones.GetPrototype().Get_Part(ZONE_PERS));
    ASSERT_TRUE(ZoneList(1).SetIndex(3));
    EXPECT_EQ(ZoneList(2).GetIndex(), 0);
    EXPECT_EQ(protoList.GetIndex(), 0);
    CDbRecSet otherChannels(zones.GetRecord(2).Get_Part(CHANNELS));
    ASSERT_TRUE(udChangeRecSetForRecRefObj(protoList, otherChannels, 1));
    EXPECT_EQ(protoList.GetCount(), 3);
    for (int zone : {1, 2}) {
        SCOPED_TRACE(zone);
        EXPECT_TRUE(ZoneList(zone).GetRecRef().GetRecSet() == pers);
        EXPECT_EQ(ZoneList(zone).GetCount(), 5);
    }
    EXPECT_EQ(ZoneList(1).GetIndex(), 3);
    pers.InsertRecords(1, 1);
    EXPECT_EQ(ZoneList(1).GetIndex(), 4);
    EXPECT_EQ(ZoneList(1).GetValue(), Am_Value("Конвенциональн-3"));

    constexpr Am_Slot_Key PRESET = 5410;
    zones.GetPrototype().Add_Part(PRESET, CDbListInfo::Make(Fixed({"Нет", "Конвенциональн-1", "Конвенциональн-2"}), 3));
    dbQelSetUpListRecRefSyncInRecords(zones, pers, PRESET, "Конвенциональн-%d", Fixed({"Нет"}), 1, 1, true);
    EXPECT_EQ(CDbListInfo(zones.GetPrototype().Get_Part(PRESET)).GetIndex(), 3);
    for (int zone : {1, 2}) {
        SCOPED_TRACE(zone);
        CDbListInfo l(zones.GetRecord(zone).Get_Part(PRESET));
        ASSERT_TRUE(l.Valid());
        EXPECT_EQ(l.GetCount(), 6);
        EXPECT_EQ(l.GetIndex(), 0);
        EXPECT_EQ(l.GetValue(), Am_Value(""));
        EXPECT_FALSE(l.GetRecRef().GetRecord().Valid());
    }
}

TEST_F(Db, ReferenceFromRecordToAnotherRecord) {
    dbQelSetUpReferenceFromRecordToAnotherRecord(zones, pers, ZONE_REF, 2);
    CDbRecRefIndex ref(zones.GetRecord(1).Get_Part(ZONE_REF));
    ASSERT_TRUE(ref.Valid());
    EXPECT_EQ(ref.GetIndex(), 2);
    EXPECT_TRUE(ref.GetRecord() == pers.GetRecord(2));
    zones.AddRecordsAtEnd(1);
    CDbRecRefIndex later(zones.GetRecord(3).Get_Part(ZONE_REF));
    ASSERT_TRUE(later.Valid());
    EXPECT_EQ(later.GetIndex(), 2);
    later.SetIndex(4);
    EXPECT_EQ(ref.GetIndex(), 2);          // each record references on its own
    pers.InsertRecords(1, 1);
    EXPECT_EQ(ref.GetIndex(), 3);
    EXPECT_EQ(later.GetIndex(), 5);
    pers.DeleteRecords(5, 1);
    EXPECT_EQ(later.GetIndex(), 0);
    EXPECT_EQ(ref.GetIndex(), 3);
}

// Two documents' databases do not see each other.
TEST(SyncIsolation, TwoDatabasesStayApart) {
    auto build = [](Am_Object& root, CDbRecSet& pers, CDbRecSet& zones) {
        root = qelValueHolder.Create("База данных");
        Am_Object pproto = qelValueHolder.Create();
        pers = CDbRecSet::Make(1, 8, pproto);
        Am_Object zproto = qelValueHolder.Create();
        zones = CDbRecSet::Make(1, 4, zproto);
        root.Add_Part(PERS, pers).Add_Part(ZONES, zones);
        dbQelSetUpListRecRefSyncInRecords(zones, pers, ZONE_PERS, "К-%d", Fixed({}), 1, 1, true);
    };
    Am_Object r1, r2;
    CDbRecSet p1, z1, p2, z2;
    build(r1, p1, z1);
    build(r2, p2, z2);
    p1.AddRecordsAtEnd(3);
    EXPECT_EQ(CDbListInfo(z1.GetRecord(1).Get_Part(ZONE_PERS)).GetCount(), 4);
    EXPECT_EQ(CDbListInfo(z2.GetRecord(1).Get_Part(ZONE_PERS)).GetCount(), 1);
    r1.Destroy();
    EXPECT_EQ(CDbListInfo(z2.GetRecord(1).Get_Part(ZONE_PERS)).GetCount(), 1);
    p2.AddRecordsAtEnd(1);
    EXPECT_EQ(CDbListInfo(z2.GetRecord(1).Get_Part(ZONE_PERS)).GetCount(), 2);
    r2.Destroy();
}

TEST(SyncFormat, ItemsFromTheFormat) {
    Am_Object root = qelValueHolder.Create();
    CDbRecSet pers = CDbRecSet::Make(2, 8, qelValueHolder.Create());
    Am_Object holder = qelValueHolder.Create();
    root.Add_Part(PERS, pers).Add_Part(1, holder);
    struct Case {
        const char* format;
        const char* second;
    } cases[] = {
        {"Тел-%d", "Тел-2"}, {"%d", "2"}, {"%03d%%", "002%"}, {"Транкинг JX-%d", "Транкинг JX-2"},
        {"bad %s", "bad %s2"}, {"two %d %d", "two %d %d2"}, {"none", "none2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        dbQelSetUpListRecRefSyncInNonRec(holder, pers, 2, c.format, Fixed({}), 1, 1, true);
        EXPECT_EQ(CDbListInfo(holder.Get_Part(2)).GetChoices().Get_Nth(1), Am_Value(c.second));
    }
    root.Destroy();
}

}} // namespace
