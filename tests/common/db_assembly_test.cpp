// Database-assembly helpers: slot-key names, the alert-tone list, selecting
// personality references, setting a slot over prototype and records, and the
// reference wrappers over sets found in the root or in a record of a part.
#include "common/db_assembly.h"

#include "common/doc_state.h"
#include "platform/db/db.h"
#include "platform/win/resources.h"

#include <gtest/gtest.h>

namespace { namespace TAVIK_TEST_FILE {

// Checks helpers that form names and lists, and helpers that tie a field to the records of a set
// elsewhere in the tree. A slot-key name joins two resource strings with a dash, or uses the first
// alone when the second id is 0. The later tests share a fixture with a set of personalities, a
// set of zones that hold channel sets, and a holder set whose field 6000 receives the references.
// They call a helper on the finished tree and read back the choice list, the referenced record or
// the slot it set.
TEST(DbAssembly, SlotKeyNames)
{
    win::RegisterStrings({{9420, "Конфигурация радиостанции"}, {9421, "Таймер"}});
    EXPECT_EQ(MakeSlotKeyName(9420, 0), "Конфигурация радиостанции");
    EXPECT_EQ(MakeSlotKeyName(9420, 9421), "Конфигурация радиостанции-Таймер");
}

TEST(DbAssembly, AlertToneList)
{
    const CDbListInfo list = MakeAlertToneListInfo(3);
    ASSERT_EQ(list.GetCount(), 8);
    EXPECT_EQ(list.GetChoices().Get_Nth(0).AsString(), "Станд.");
    EXPECT_EQ(list.GetChoices().Get_Nth(7).AsString(), "Оповещение 7");
    // The argument 3 is a position counted from 1. Position 1 is "Станд.", so position 3 is
    // "Оповещение 2", while Get_Nth above counts from 0.
    EXPECT_EQ(list.GetValue().AsString(), "Оповещение 2");
    // The list belongs to no tree, so the test has to destroy it itself.
    list.Destroy();
}

TEST(DbAssembly, SelectPersonalityReferences)
{
    RegisterDbAssemblyStrings();
    Am_Value_List items;
    items.Add(Am_Value("Нет")).Add(Am_Value("Конвенциональн-3")).Add(Am_Value("Транкинг JX-3"));
    const CDbListInfo list = CDbListInfo::Make(items, 1);
    // Two items end in 3, so the number alone does not decide: the conventional lookup stops at
    // position 2 and the trunking one at position 3.
    EXPECT_TRUE(SelectCnvPerRefInList(list, 3));
    EXPECT_EQ(list.GetIndex(), 2);
    EXPECT_TRUE(SelectLtrPerRefInList(list, 3));
    EXPECT_EQ(list.GetIndex(), 3);
    // There is no conventional personality 4. A failed lookup returns false and leaves the earlier
    // selection in place.
    EXPECT_FALSE(SelectCnvPerRefInList(list, 4));
    EXPECT_EQ(list.GetIndex(), 3);
    list.Destroy();
}

class Wrappers : public ::testing::Test {
protected:
    void SetUp() override
    {
        ctx.MakeCurrent();
        root = qelValueHolder.Create("root");
        SetDbRoot(root);
        Am_Object proto = qelValueHolder.Create("per");
        // Fields go into the prototype before the records are added, because the records take
        // their parts from it.
        proto.Add_Part(4207, qelStringObj.Create());
        personalities = CDbRecSet::Make(0, 16, proto, "per");
        personalities.AddRecordsAtEnd(3);
        root.Add_Part(4200, personalities);

        Am_Object zoneProto = qelValueHolder.Create("zone");
        Am_Object chanProto = qelValueHolder.Create("chan");
        chanProto.Add_Part(5407, qelIntObj.Create());
        // The channel set is part of the zone prototype, which gives each zone a channel set of
        // its own.
        zoneProto.Add_Part(5401, CDbRecSet::Make(0, 16, chanProto, "chans"));
        zones = CDbRecSet::Make(0, 16, zoneProto, "zones");
        zones.AddRecordsAtEnd(2);
        // Zone 1 gets four channels and zone 2 only one, so a list's length tells which zone it
        // was built from. The temporary CDbRecSet is a handle, and the records land in the zone's
        // own set.
        CDbRecSet(zones.GetRecord(1).Get_Object(5401)).AddRecordsAtEnd(4);
        CDbRecSet(zones.GetRecord(2).Get_Object(5401)).AddRecordsAtEnd(1);
        root.Add_Part(5400, zones);

        Am_Object holderProto = qelValueHolder.Create("holder");
        holderProto.Add_Part(6000, qelIntObj.Create());
        holder = CDbRecSet::Make(0, 16, holderProto, "holder");
        holder.AddRecordsAtEnd(2);
        root.Add_Part(7000, holder);
    }
    void TearDown() override
    {
        // The three sets are parts of the root and go with it, so they are not destroyed
        // separately.
        root.Destroy();
        dbSetCurrentPathMap(nullptr);
        Am_Set_Current_Slot_Key_Names(nullptr);
    }
    // Reads the choice list from one record's field, which shows that a helper reached the records
    // and not just the prototype.
    Am_Value_List Choices(int record, Am_Slot_Key field) const
    {
        return holder.GetRecord(record).Get_Object(field).Get(SLOT_CHOICE_LIST).AsList();
    }

    CDbDocumentContext ctx;
    Am_Object root;
    CDbRecSet personalities, zones, holder;
};

TEST_F(Wrappers, ListOverASetOfTheRoot)
{
    AddListRecRefSyncInRecords(holder, "Конвенциональн-%d", "Нет", 4200, 6000, true, 1, 1, false, 0);
    const Am_Value_List choices = Choices(2, 6000);
    // Three personalities plus the leading "Нет" make four choices.
    ASSERT_EQ(choices.Length(), 4u);
    EXPECT_EQ(choices.Get_Nth(0).AsString(), "Нет");
    EXPECT_EQ(choices.Get_Nth(3).AsString(), "Конвенциональн-3");
}

TEST_F(Wrappers, ListOverASetInTheFirstRecordOfAPart)
{
    // The last two arguments send the search for set 5401 to the first record of part 5400; the
    // previous test passes false and 0 to look in the root.
    AddListRecRefSyncInRecords(holder, "Канал-%d", "Нет", 5401, 6000, true, 1, 1, true, 5400);
    EXPECT_EQ(Choices(1, 6000).Length(), 5u);   // "Нет" and the four channels of zone 1
}

TEST_F(Wrappers, BasePersonalityListInAnObject)
{
    // The unfiltered list the emergency revert personality is declared to
    // follow: its none first.
    Am_Object object = qelValueHolder.Create("object");
    object.Add_Part(6438, qelIntObj.Create());
    // The object joins the root before the list is attached, as the list draws on the personality
    // set found there.
    root.Add_Part(6401, object);
    AddRvtPerListSyncInNonRec(object, 6438);
    const Am_Value_List choices = object.Get_Object(6438).Get(SLOT_CHOICE_LIST).AsList();
    ASSERT_EQ(choices.Length(), 4u);
    EXPECT_EQ(choices.Get_Nth(0).AsString(), "Без базового");
    EXPECT_EQ(choices.Get_Nth(1).AsString(), "Конвенциональн-1");
}

TEST_F(Wrappers, ReferenceIntoAPartOfTheRoot)
{
    // The final argument is the number of the record referred to, so record 1 of the holder points
    // to personality 2.
    AddRecordToRecordRefByKey(holder, 4200, 6000, 2);
    const CDbRecRefIndex ref(holder.GetRecord(1).Get_Object(6000));
    ASSERT_TRUE(ref.Valid());
    EXPECT_EQ(ref.GetRecord(), personalities.GetRecord(2));
}

TEST_F(Wrappers, SlotOverPrototypeAndRecords)
{
    SetSlotInProtoAndRecords(personalities, 4207, SLOT_MAX_LENGTH, 14);
    EXPECT_EQ(personalities.GetPrototype().Get_Object(4207).Get(SLOT_MAX_LENGTH).AsInt(), 14);
    // Record 3 is the last one, so the value has been carried through to the end of the set.
    EXPECT_EQ(personalities.GetRecord(3).Get_Object(4207).Get(SLOT_MAX_LENGTH).AsInt(), 14);

    SetSlotInChildProtoAndRecords(zones, 5401, 5407, SLOT_APPLICABLE, false);
    // The nested form works on two levels: the channel prototype inside the zone prototype, and
    // the existing channels inside an existing zone, checked at the last channel of zone 1.
    const CDbRecSet protoChans(zones.GetPrototype().Get_Object(5401));
    EXPECT_FALSE(protoChans.GetPrototype().Get_Object(5407).Get(SLOT_APPLICABLE).AsBool());
    const CDbRecSet chans(zones.GetRecord(1).Get_Object(5401));
    EXPECT_FALSE(chans.GetRecord(4).Get_Object(5407).Get(SLOT_APPLICABLE).AsBool());
}

}} // namespace
