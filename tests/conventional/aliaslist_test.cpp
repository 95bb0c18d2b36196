// The alias list: one record with one empty entry, never filled while its
// maintenance formula is not installed; filled when it is.
#include "cnvper_fixture.h"

#include "conventional/aliaslist_db.h"

namespace { namespace TAVIK_TEST_FILE {

using namespace cnvper_test;

// Checks the alias list against the personalities it is drawn from. SetUp builds the
// personalities, then adds the list to the same root with no formula installed, so the first test
// sees it stay as built. The second installs the formula and edits the aliases. Both read through
// Entries, which walks from the root on each call and so shows the current records.
class AliasList : public CnvPerDbFixture {
protected:
    void SetUp() override
    {
        caps.maxCnvPers = 16;
        Build();
        root.Add_Part(ALIASLIST_RECSET, DefineAliasListDb());
    }
    CDbRecSet Entries() const
    {
        return CDbRecSet(CDbRecSet(root.Get_Part(ALIASLIST_RECSET)).GetRecord(1).Get_Object(ALIASLIST_CNVLTR_RECSET));
    }
    Am_Value EntryValue(int n, Am_Slot_Key key) const { return Entries().GetRecord(n).Get_Object(key).Get(SLOT_VALUE); }
};

TEST_F(AliasList, NewListHoldsOneEmptyEntry)
{
    const CDbRecSet list(root.Get_Part(ALIASLIST_RECSET));
    EXPECT_EQ(list.GetNumberOfRecords(), 1);
    EXPECT_EQ(list.GetMaxRecords(), 1);
    EXPECT_EQ(Entries().GetNumberOfRecords(), 1);
    EXPECT_EQ(Entries().GetMaxRecords(), 190);
    EXPECT_EQ(EntryValue(1, ALIASLIST_ALIAS).AsString(), "");
    EXPECT_EQ(EntryValue(1, ALIASLIST_PER_TYPE).AsInt(), 0);
    EXPECT_EQ(list.GetRecord(1).Get_Object(ALIASLIST_MAINTAIN).Get(SLOT_VALUE).AsInt(), 0);
    // Editing personalities leaves it alone: nothing installs its formula.
    SetValue(CNVPER_ALIAS, Am_Value(Am_String("Дежурный")));
    EXPECT_EQ(Entries().GetNumberOfRecords(), 1);
    EXPECT_EQ(EntryValue(1, ALIASLIST_ALIAS).AsString(), "");
}

TEST_F(AliasList, MaintenanceFormulaMergesTheAliases)
{
    ASSERT_TRUE(set.AddRecordsAtEnd(2));
    SetValue(CNVPER_ALIAS, Am_Value(Am_String("")), 2);
    SetValue(CNVPER_ALIAS, Am_Value(Am_String("Склад")), 3);
    // Installed once the aliases are in place: three personalities, the second with an empty
    // alias, give two entries.
    SetupAliasListConstraints();
    ASSERT_EQ(Entries().GetNumberOfRecords(), 2);
    EXPECT_EQ(EntryValue(2, ALIASLIST_ALIAS).AsString(), "Склад");
    EXPECT_EQ(EntryValue(2, ALIASLIST_PER_TYPE).AsInt(), 1);
    // The personality's record number, 3, not the entry's own position, 2.
    EXPECT_EQ(EntryValue(2, ALIASLIST_PER_INDEX).AsInt(), 3);
    // No second set-up call follows these edits, so the installed formula itself must react. Three
    // empty aliases leave one entry with the placeholder text.
    SetValue(CNVPER_ALIAS, Am_Value(Am_String("")), 1);
    SetValue(CNVPER_ALIAS, Am_Value(Am_String("")), 3);
    ASSERT_EQ(Entries().GetNumberOfRecords(), 1);
    EXPECT_EQ(EntryValue(1, ALIASLIST_ALIAS).AsString(), "<Без псевдонима>");
}

}} // namespace
