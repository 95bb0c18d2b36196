// JX personalities: the record sets 5100, 5133 and 5155, the defaults of a
// new personality and a new group, the Borvik field and the slot-key names.
#include "tests/ltr/ltr_doc.h"

#include <gmock/gmock.h>

namespace { namespace TAVIK_TEST_FILE {

using namespace ltrtest;

// Holds only the message box recorder. Each test builds its own LtrDoc, because the capabilities
// that size and switch the record sets are set between its construction and New().
class LtrPerDb : public ::testing::Test {
protected:
    win::ScopedRecordingMessageBoxes boxes;
};

TEST_F(LtrPerDb, RecordSetsFollowTheModel)
{
    // A capability of 0 still gives room for one personality; the other values are taken as they
    // are.
    const struct {
        int maxLtrPers;
        int personalities;
    } cases[] = {{0, 1}, {1, 1}, {15, 15}, {31, 31}};
    for (const auto& c : cases) {
        LtrDoc doc;
        doc.caps.maxLtrPers = c.maxLtrPers;
        doc.New();
        const CDbRecSet pers = doc.Set(LTRPER_RECSET);
        // New() creates one personality whatever the maximum, so record 1 can be read below
        // without adding any.
        EXPECT_EQ(pers.GetNumberOfRecords(), 1) << c.maxLtrPers;
        EXPECT_EQ(pers.GetMaxRecords(), c.personalities) << c.maxLtrPers;
        const CDbRecSet groups(pers.GetRecord(1).Get_Part(LTRPER_GROUP_RECSET));
        EXPECT_EQ(groups.GetNumberOfRecords(), 1) << c.maxLtrPers;
        EXPECT_EQ(groups.GetMaxRecords(), 16) << c.maxLtrPers;
        // Every group of every personality has room among the flat aliases.
        const CDbRecSet aliases = doc.Set(LTRPER_GROUP_ALIAS_RECSET);
        // The flat set starts empty although a group already exists; groups reach it only when
        // they are copied, as the last test here does.
        EXPECT_EQ(aliases.GetNumberOfRecords(), 0) << c.maxLtrPers;
        // With 31 personalities this is 31 * 16 = 496 rows, and with a capability of 0 it is 1 *
        // 16 = 16.
        EXPECT_EQ(aliases.GetMaxRecords(), c.personalities * 16) << c.maxLtrPers;
    }
}

TEST_F(LtrPerDb, ANewPersonalityAndGroup)
{
    LtrDoc doc;
    doc.caps.ergoType = 3;   // Main: 16-character aliases
    doc.New();
    // New() already made record 1, so the added one is record 2. The defaults are thus checked on
    // a personality made the way a user adds one.
    ASSERT_TRUE(doc.Set(LTRPER_RECSET).AddRecordsAtEnd(1));
    const Am_Object per = doc.Set(LTRPER_RECSET).GetRecord(2);
    EXPECT_EQ(Value(per, LTRPER_TOT).AsString(), "60");
    EXPECT_EQ(Value(per, LTRPER_TX_POWER).AsString(), "Выс.");
    EXPECT_EQ(Value(per, LTRPER_ACCESS_RATE).AsString(), "600");
    EXPECT_EQ(Value(per, LTRPER_UNMUTE_RULE).AsString(), "Станд. откр./станд. закр.");
    // Indexes count from 1, and 0 means nothing selected, so a new personality starts on the first
    // home repeater offered.
    EXPECT_EQ(Index(per, LTRPER_HOME_RPTR), 1);
    EXPECT_TRUE(Value(per, LTRPER_TX_READY_TONE).AsBool());
    EXPECT_TRUE(Value(per, LTRPER_SCAN_ALL_GROUPS).AsBool());
    EXPECT_TRUE(Value(per, LTRPER_PRIORITY_GROUP_SCAN).AsBool());
    EXPECT_FALSE(Value(per, LTRPER_OPTNBOARD_ENABLE).AsBool());
    EXPECT_FALSE(Value(per, LTRPER_NONPRIORITY_AUTOSCAN).AsBool());
    EXPECT_EQ(Value(per, LTRPER_OPTNBOARD_CFG).AsString(), "Выкл.");
    EXPECT_TRUE(Value(per, LTRPER_BORVIK_DUMMY).AsBool());
    EXPECT_EQ(Value(per, LTRPER_DATA_CHAN_ALIAS).AsString(), "");
    // Here the slot that allows editing is checked, not the value.
    EXPECT_FALSE(per.Get_Object(LTRPER_DATA_ZONE_ALIAS).Get(SLOT_EDITABLE).AsBool());

    // The groups are a part of their personality's record, so the set is reached through it and
    // has its own numbering from 1.
    ASSERT_TRUE(CDbRecSet(per.Get_Part(LTRPER_GROUP_RECSET)).AddRecordsAtEnd(1));
    const Am_Object group = CDbRecSet(per.Get_Part(LTRPER_GROUP_RECSET)).GetRecord(2);
    // 14 hyphens also where aliases may have 16 characters.
    EXPECT_EQ(Value(group, LTRGRP_ALIAS).AsString(), "--------------");
    EXPECT_EQ(group.Get_Object(LTRGRP_ALIAS).Get(SLOT_MAX_LENGTH).AsInt(), 16);
    EXPECT_EQ(Value(group, LTRGRP_RX_ID_LOW).AsInt(), 1);
    EXPECT_EQ(Value(group, LTRGRP_TX_ID).AsInt(), 1);
    EXPECT_EQ(Value(group, LTRGRP_TX_INH_ID_LOW).AsString(), "Выкл.");
    // "Выкл." comes before the IDs 1 to 250, which makes 251 entries; an inhibit ID therefore sits
    // at index ID + 1, while a receive ID is its own index.
    EXPECT_EQ(CDbListInfo(group.Get_Object(LTRGRP_TX_INH_ID_HIGH)).GetCount(), 251);
    EXPECT_EQ(CDbListInfo(group.Get_Object(LTRGRP_RX_ID_HIGH)).GetCount(), 250);
    EXPECT_TRUE(Value(group, LTRGRP_SCAN_TALKBACK).AsBool());
    EXPECT_FALSE(Value(group, LTRGRP_DATA_ONLY).AsBool());
    EXPECT_EQ(Value(group, LTRGRP_DATA_CHAN_CP).AsInt(), 0);

    // Deleting a personality deletes its groups.
    ASSERT_TRUE(doc.Set(LTRPER_RECSET).DeleteRecords(2));
    // The handle was taken before the delete and can still be read; the mark on it shows that the
    // delete reached the nested record.
    EXPECT_TRUE(group.Get(SLOT_RECORD_DELETED).AsBool());
}

TEST_F(LtrPerDb, BorvikDataOnlyOnModelsThatSupportIt)
{
    for (const int borvik : {0, 1}) {
        LtrDoc doc;
        doc.caps.borvikCapable = borvik;
        doc.New();
        ASSERT_TRUE(doc.Set(LTRPER_RECSET).AddRecordsAtEnd(1));
        // Record 1 comes from New() and record 2 from AddRecordsAtEnd; both ways of creating a
        // personality must set the slot.
        for (int n : {1, 2}) {
            const Am_Object field = doc.Set(LTRPER_RECSET).GetRecord(n).Get_Object(LTRPER_BORVIK_DATA);
            EXPECT_EQ(field.Get(SLOT_APPLICABLE).AsBool(), borvik == 1) << borvik;
            // A value written later does not make it apply.
            field.Set(SLOT_VALUE, true);
            EXPECT_EQ(field.Get(SLOT_APPLICABLE).AsBool(), borvik == 1) << borvik;
        }
    }
}

// The keys are written as plain numbers, so renumbering a key constant fails here even if its name
// moves along with it.
TEST_F(LtrPerDb, SlotKeyNames)
{
    LtrDoc doc;
    doc.New();
    EXPECT_EQ(Am_Get_Slot_Key_Name(5100), "Персональность транкинга JX");
    EXPECT_EQ(Am_Get_Slot_Key_Name(5104), "Персональность транкинга JX-Таймер ограничения передачи (с)");
    // The space at the end is part of the expected name.
    EXPECT_EQ(Am_Get_Slot_Key_Name(5114), "Персональность транкинга JX-Неприор. автосканирование групп ");
    EXPECT_EQ(Am_Get_Slot_Key_Name(5133), "Группа LTR");
    EXPECT_EQ(Am_Get_Slot_Key_Name(5137), "Группа LTR-Низк. ID блокировки передачи");
    EXPECT_EQ(Am_Get_Slot_Key_Name(5162), "Указатель баз. канала данных перс. LTR - только БП");
    EXPECT_EQ(Am_Get_Slot_Key_Name(5156), "Псевдоним группы LTR-Имя (Псевдоним)");
    // These numbers lie between used keys; looking one up gives an empty name.
    for (Am_Slot_Key unused : {5113, 5116, 5122, 5140, 5149, 5154})
        EXPECT_EQ(Am_Get_Slot_Key_Name(unused), "") << unused;
}

TEST_F(LtrPerDb, EveryGroupAliasOfTheMostPersonalitiesGoesFlat)
{
    LtrDoc doc;
    doc.caps.maxLtrPers = 31;
    doc.New();
    const CDbRecSet pers = doc.Set(LTRPER_RECSET);
    // 30 added to the one from New() make 31, the full set; 15 more groups in each likewise make
    // 16.
    ASSERT_TRUE(pers.AddRecordsAtEnd(30));
    for (int p = 1; p <= 31; ++p)
        ASSERT_TRUE(CDbRecSet(pers.GetRecord(p).Get_Part(LTRPER_GROUP_RECSET)).AddRecordsAtEnd(15));
    // Only the very last group gets its own alias. Its flat row is 30 * 16 + 16 = 496, so a lost
    // or misplaced row anywhere before it would show.
    SetValue(CDbRecSet(pers.GetRecord(31).Get_Part(LTRPER_GROUP_RECSET)).GetRecord(16), LTRGRP_ALIAS,
             std::string("LAST GROUP"));
    CopyChildAliasesToFlatRecs(LTRPER_RECSET, LTRPER_GROUP_RECSET, LTRGRP_ALIAS, LTRPER_GROUP_ALIAS_RECSET,
                               LTRGRP_ALIAS_CP);
    const CDbRecSet flat = doc.Set(LTRPER_GROUP_ALIAS_RECSET);
    ASSERT_EQ(flat.GetNumberOfRecords(), 31 * 16);
    EXPECT_EQ(Value(flat.GetRecord(31 * 16), LTRGRP_ALIAS_CP).AsString(), "LAST GROUP");
}

}} // namespace
