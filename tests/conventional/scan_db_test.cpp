// Scan lists: a new codeplug's lists and members, the record limits and the
// names of the slot keys.
#include "tests/conventional/scan_doc.h"

#include "platform/win/resources.h"

namespace { namespace TAVIK_TEST_FILE {

using namespace scantest;
using ScanListDb = ScanTest;

// Pins the values a list has before anything is edited. The times are whole multiples of their
// storage steps: 2000 / 250 = 8, 1050 / 25 = 42 and 500 / 25 = 20, so they pack without rounding.
TEST_F(ScanListDb, NewListHasTheDefaults)
{
    New(1);
    const Am_Object list = doc->List(1);
    EXPECT_EQ(Text(list, SCAN_TX_PER), "Выбранная");
    EXPECT_FALSE(Value(list, SCAN_PRIORITY1).AsBool());
    EXPECT_FALSE(Value(list, SCAN_PRIORITY2).AsBool());
    EXPECT_EQ(Value(list, SCAN_PRIORITY_INTERVAL).AsInt(), 2000);
    EXPECT_EQ(Text(list, SCAN_EKTO_TYPE), "Приоритетные и неприоритетные каналы");
    EXPECT_EQ(Text(list, SCAN_SIG_TYPE), "Приоритетные и неприоритетные каналы");
    EXPECT_TRUE(Value(list, SCAN_EKTO_LOCKOUT).AsBool());
    EXPECT_TRUE(Value(list, SCAN_NUISANCE_DELETE).AsBool());
    EXPECT_FALSE(Value(list, SCAN_USER_PROG).AsBool());
    EXPECT_TRUE(Value(list, SCAN_TALKBACK).AsBool());   // a JX model
    EXPECT_EQ(Value(list, SCAN_ACTIVITY_SEARCH).AsInt(), 1050);
    EXPECT_EQ(Value(list, SCAN_SIG_WAIT).AsInt(), 500);
    // No personality record stands behind this choice, so the alias is the choice's own text in
    // angle brackets.
    EXPECT_EQ(Text(list, SCAN_TX_ALIAS), "<Выбранная>");
    const CDbRecSet members(list.Get_Part(SCAN_MEM_RECSET));
    // An ASSERT, because the loop below reads records up to 16.
    ASSERT_EQ(members.GetNumberOfRecords(), 16);
    for (int m = 1; m <= 16; ++m) {
        EXPECT_EQ(Text(members.GetRecord(m), SCAN_MEM_PER), "Не назначено") << m;
        // The alias of an unassigned member is a single space, not an empty string.
        EXPECT_EQ(Text(members.GetRecord(m), SCAN_MEM_ALIAS), " ") << m;
        EXPECT_FALSE(Applies(members.GetRecord(m), SCAN_MEM_GROUP)) << m;
    }
}

TEST_F(ScanListDb, TalkbackIsOffWithoutJx)
{
    // Must precede New, which builds the database from the capabilities; the talkback default then
    // differs from the one above.
    doc->caps.ltrCapable = 0;
    New(1);
    EXPECT_FALSE(Value(doc->List(1), SCAN_TALKBACK).AsBool());
    EXPECT_FALSE(Applies(doc->List(1), SCAN_ACTIVITY_SEARCH));
}

TEST_F(ScanListDb, HoldsOneToSixteenListsOfSixteenMembers)
{
    New(1);
    const CDbRecSet lists = doc->Set(SCAN_RECSET);
    // The only list cannot be deleted, so a codeplug keeps at least one.
    EXPECT_FALSE(lists.DeleteRecords(1));
    // 1 + 15 = 16 fills the set, so the next add must be refused and leave the count alone.
    EXPECT_TRUE(lists.AddRecordsAtEnd(15));
    EXPECT_FALSE(lists.AddRecordsAtEnd(1));
    EXPECT_EQ(lists.GetNumberOfRecords(), 16);
    // The list added last must have its own full set of members, whose number is fixed: neither
    // adding nor deleting is allowed.
    const CDbRecSet members(lists.GetRecord(16).Get_Part(SCAN_MEM_RECSET));
    EXPECT_EQ(members.GetNumberOfRecords(), 16);
    EXPECT_FALSE(members.AddRecordsAtEnd(1));
    EXPECT_FALSE(members.DeleteRecords(1));
    // Deleting a list deletes its members.
    const Am_Object member = members.GetRecord(1);
    // The member was fetched before the delete, so its deleted flag can still be read through that
    // object afterwards.
    EXPECT_TRUE(lists.DeleteRecords(16));
    EXPECT_TRUE(member.Get(SLOT_RECORD_DELETED).AsBool());
}

TEST_F(ScanListDb, NamesItsSlotKeys)
{
    New(1);
    // The keys are written as numbers, not constants, so that renumbering a constant shows up as a
    // failure here.
    const std::pair<Am_Slot_Key, const char*> names[] = {
        {5800, "Сканирование"},
        {5803, "Сканирование-Интервал приор. сканирования"},
        {5810, "Сканирование-Назначенная персональность передачи"},
        {5813, "Тип перс. передачи - только БП"},
        {5820, "Наб. записей пун. списка скан."},
        {5822, "Пункт списка сканирования-Персональность списка скан."},
        {5824, "Пункт списка сканирования-Персональность транкинга JX"},
        {5829, "Сканирование всех групп - только БП"},
    };
    for (const auto& [key, name] : names)
        EXPECT_EQ(Am_Get_Slot_Key_Name(key), name) << key;
    // Covers the whole range of 30 keys, so a key without a name is found even if it is not in the
    // table above.
    for (Am_Slot_Key key = 5800; key <= 5829; ++key)
        EXPECT_FALSE(Am_Get_Slot_Key_Name(key).empty()) << key;
}

}} // namespace
