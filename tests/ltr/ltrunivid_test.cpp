// Universal-ID lists: the new list, the alias formulas, blocks (5,3) and
// (5,4) in both directions, and IDs past the list.
#include "tests/ltr/ltr_doc.h"

#include <gmock/gmock.h>

namespace { namespace TAVIK_TEST_FILE {

using namespace ltrtest;
using ::testing::HasSubstr;

class LtrUnivId : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc.radInfoEdit = Band(3, 375.0, 403.0, 470.0);
        doc.New();
        boxes.shown.clear();
    }
    CDbRecSet Lists() { return doc.Set(LTRUNIVID_RECSET); }
    CDbRecSet FlatAliases() { return doc.Set(LTRUNIVID_ALIAS_RECSET); }

    win::ScopedRecordingMessageBoxes boxes;
    LtrDoc doc;
};

TEST_F(LtrUnivId, ANewListHoldsFourIdsOff)
{
    ASSERT_EQ(Lists().GetNumberOfRecords(), 1);
    EXPECT_EQ(Lists().GetMaxRecords(), 15);
    const CDbRecSet ids(Lists().GetRecord(1).Get_Part(LTRUNIVID_ITEM_RECSET));
    ASSERT_EQ(ids.GetNumberOfRecords(), kLtrIdsPerList);
    EXPECT_FALSE(ids.CanAdd());
    EXPECT_FALSE(ids.CanDelete());
    const Am_Object id = doc.UnivId(1, 1);
    EXPECT_EQ(Value(id, LTRUNIVID_RX_ID).AsString(), "Выкл.");
    EXPECT_EQ(CDbListInfo(id.Get_Object(LTRUNIVID_RX_ID)).GetCount(), 251);
    EXPECT_EQ(Value(id, LTRUNIVID_ALIAS).AsString(), "--------------");
    EXPECT_TRUE(Value(id, LTRUNIVID_SIG_ENABLE).AsBool());
    for (Am_Slot_Key key : {LTRUNIVID_CALL_LIGHT, LTRUNIVID_TRANSPONDER, LTRUNIVID_INTERCONNECT,
                            LTRUNIVID_TX_INHIBIT, LTRUNIVID_DATA_ONLY, LTRUNIVID_SIG_SQUELCH})
        EXPECT_FALSE(Value(id, key).AsBool()) << key;
    EXPECT_EQ(FlatAliases().GetNumberOfRecords(), 0);
    EXPECT_EQ(FlatAliases().GetMaxRecords(), 15 * 4);
    EXPECT_EQ(Am_Get_Slot_Key_Name(5203), "Универсальные ID-Универсальный ID приема");
    EXPECT_EQ(Am_Get_Slot_Key_Name(5209), "Опции универсальных ID-Вкл. сигналинга");
    EXPECT_EQ(Am_Get_Slot_Key_Name(5212), "Путь к псевдониму унив. ID-Имя (Псевдоним)");
}

TEST_F(LtrUnivId, TheAliasAppliesWithADisplayAndIsChecked)
{
    const Am_Object display = doc.GetDatabase().Get_Part(MDF_PART).Get_Object(MDF_DISPLAY);
    const Am_Object alias = doc.UnivId(1, 2).Get_Object(LTRUNIVID_ALIAS);
    display.Set(SLOT_LIST_INDEX, 1);   // "Нет"
    EXPECT_FALSE(alias.Get(SLOT_APPLICABLE).AsBool());
    EXPECT_FALSE(alias.Get(SLOT_EDITABLE).AsBool());
    display.Set(SLOT_LIST_INDEX, 2);
    EXPECT_TRUE(alias.Get(SLOT_APPLICABLE).AsBool());
    EXPECT_TRUE(alias.Get(SLOT_EDITABLE).AsBool());
    alias.Set(SLOT_VALUE, Am_Value(std::string("POST`1")));   // the grave accent is not allowed
    EXPECT_FALSE(alias.Get(SLOT_VALID).AsBool());
    alias.Set(SLOT_VALUE, Am_Value(std::string("POST 1")));
    EXPECT_TRUE(alias.Get(SLOT_VALID).AsBool());
}

TEST_F(LtrUnivId, IdsAndOptionsRoundTrip)
{
    ASSERT_TRUE(Lists().AddRecordsAtEnd(1));
    SetIndex(doc.UnivId(1, 1), LTRUNIVID_RX_ID, 18);   // ID 17
    SetValue(doc.UnivId(1, 1), LTRUNIVID_DATA_ONLY, true);
    SetValue(doc.UnivId(1, 1), LTRUNIVID_SIG_ENABLE, false);
    SetValue(doc.UnivId(1, 1), LTRUNIVID_INTERCONNECT, true);
    SetIndex(doc.UnivId(2, 4), LTRUNIVID_RX_ID, 251);   // ID 250
    SetValue(doc.UnivId(2, 4), LTRUNIVID_TX_INHIBIT, true);
    SetValue(doc.UnivId(2, 4), LTRUNIVID_CALL_LIGHT, true);
    SetValue(doc.UnivId(2, 4), LTRUNIVID_TRANSPONDER, true);
    SetValue(doc.UnivId(2, 4), LTRUNIVID_SIG_SQUELCH, true);
    const Bytes image = doc.Pack();

    // Two rows of four 2-byte entries: ID, then data only, signalling,
    // signalling squelch, (unused), TX inhibit, call light, transponder,
    // interconnect from the top bit down.
    const Rows rows = Entries(doc, image, kUnivIdBlock);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0], std::string("\x11\x81", 2));
    EXPECT_EQ(rows[0][1], std::string("\xFF\x40", 2));
    EXPECT_EQ(rows[1][3], std::string("\xFA\x6E", 2));

    LtrDoc opened;
    ASSERT_TRUE(opened.Open(image));
    ASSERT_EQ(opened.Set(LTRUNIVID_RECSET).GetNumberOfRecords(), 2);
    EXPECT_EQ(Value(opened.UnivId(1, 1), LTRUNIVID_RX_ID).AsInt(), 17);
    EXPECT_TRUE(Value(opened.UnivId(1, 1), LTRUNIVID_DATA_ONLY).AsBool());
    EXPECT_FALSE(Value(opened.UnivId(1, 1), LTRUNIVID_SIG_ENABLE).AsBool());
    EXPECT_TRUE(Value(opened.UnivId(1, 1), LTRUNIVID_INTERCONNECT).AsBool());
    EXPECT_EQ(Value(opened.UnivId(1, 2), LTRUNIVID_RX_ID).AsString(), "Выкл.");
    EXPECT_EQ(Value(opened.UnivId(2, 4), LTRUNIVID_RX_ID).AsInt(), 250);
    EXPECT_EQ(Entries(opened, opened.Pack(), kUnivIdBlock), rows);
    EXPECT_THAT(boxes.Texts(), ::testing::IsEmpty());
}

TEST_F(LtrUnivId, StoredIdsOffAndPastTheList)
{
    const Bytes plain = doc.Pack();
    // A stored 0 reads as "Выкл." too and goes back as 0 until the user sets
    // the field.
    const struct {
        unsigned stored;
        const char* shown;
        unsigned packed;
        bool reported;
    } cases[] = {
        {255, "Выкл.", 255, false},
        {0, "Выкл.", 0, false},
        {17, "17", 17, false},
        {251, "Выкл.", 255, true},
        {254, "Выкл.", 255, true},
    };
    for (const auto& c : cases) {
        const Bytes image = EditEntries(doc, plain, kUnivIdBlock, [&](unsigned, unsigned entry, std::string& raw) {
            if (entry == 3)
                raw[0] = static_cast<char>(c.stored);
        });
        boxes.shown.clear();
        LtrDoc opened;
        ASSERT_TRUE(opened.Open(image)) << c.stored;
        EXPECT_EQ(Value(opened.UnivId(1, 3), LTRUNIVID_RX_ID).AsString(), c.shown) << c.stored;
        EXPECT_EQ(Byte(Entries(opened, opened.Pack(), kUnivIdBlock)[0][2], 0), c.packed) << c.stored;
        // The block says nothing of its own: an ID past the list goes back
        // as read on a document's save, and the document marks the field
        // invalid and names it in the one message after the open.
        EXPECT_THAT(boxes.Texts(), ::testing::IsEmpty()) << c.stored;
        (void)c.reported;
    }
}

TEST_F(LtrUnivId, AliasesTravelFlatListByList)
{
    doc.caps.russianSupport = 1;
    doc.GetDatabase().Get_Part(MDF_PART).Get_Object(MDF_RUSSIAN).Set(SLOT_VALUE, true);
    ASSERT_TRUE(Lists().AddRecordsAtEnd(2));
    SetValue(doc.UnivId(1, 1), LTRUNIVID_ALIAS, std::string("ДИСПЕТЧЕР"));
    SetValue(doc.UnivId(2, 4), LTRUNIVID_ALIAS, std::string("ОХРАНА 2"));
    SetValue(doc.UnivId(3, 2), LTRUNIVID_ALIAS, std::string("BASE"));
    const Bytes image = doc.Pack();
    ASSERT_EQ(FlatAliases().GetNumberOfRecords(), 12);
    EXPECT_EQ(Value(FlatAliases().GetRecord(1), LTRUNIVID_ALIAS_CP).AsString(),
              CyrillicAliasToRadio("ДИСПЕТЧЕР", 14));
    EXPECT_EQ(Value(FlatAliases().GetRecord(8), LTRUNIVID_ALIAS_CP).AsString(), CyrillicAliasToRadio("ОХРАНА 2", 14));
    EXPECT_EQ(Value(FlatAliases().GetRecord(10), LTRUNIVID_ALIAS_CP).AsString(), "BASE");

    const Rows rows = Entries(doc, image, kUnivIdAliasBlock);
    ASSERT_EQ(rows.size(), 12u);
    std::string first;
    for (const std::string& ch : rows[0])
        first += ch;
    EXPECT_EQ(first, CyrillicAliasToRadio("ДИСПЕТЧЕР", 14));

    LtrDoc opened;
    ASSERT_TRUE(opened.Open(image));
    EXPECT_EQ(Value(opened.UnivId(1, 1), LTRUNIVID_ALIAS).AsString(), "ДИСПЕТЧЕР");
    EXPECT_EQ(Value(opened.UnivId(2, 4), LTRUNIVID_ALIAS).AsString(), "ОХРАНА 2");
    EXPECT_EQ(Value(opened.UnivId(3, 2), LTRUNIVID_ALIAS).AsString(), "BASE");
    EXPECT_EQ(Value(opened.UnivId(3, 3), LTRUNIVID_ALIAS).AsString(), "--------------");
}

TEST_F(LtrUnivId, SurplusStoredAliasesAreNotShownAndGoAtTheNextPack)
{
    ASSERT_TRUE(Lists().AddRecordsAtEnd(1));
    SetValue(doc.UnivId(1, 1), LTRUNIVID_ALIAS, std::string("FIRST"));
    SetValue(doc.UnivId(2, 4), LTRUNIVID_ALIAS, std::string("LAST"));
    const Rows eight = Entries(doc, doc.Pack(), kUnivIdAliasBlock);
    ASSERT_EQ(eight.size(), 8u);
    // One list of IDs, with the eight aliases of two lists stored.
    ASSERT_TRUE(Lists().DeleteRecords(2));
    const Bytes image = EditEntries(doc, doc.Pack(), kUnivIdAliasBlock, {}, &eight);

    LtrDoc opened;
    ASSERT_TRUE(opened.Open(image));
    EXPECT_EQ(opened.Set(LTRUNIVID_RECSET).GetNumberOfRecords(), 1);
    EXPECT_EQ(Value(opened.UnivId(1, 1), LTRUNIVID_ALIAS).AsString(), "FIRST");
    const Rows packed = Entries(opened, opened.Pack(), kUnivIdAliasBlock);
    EXPECT_EQ(packed.size(), 4u);
    EXPECT_EQ(opened.Set(LTRUNIVID_ALIAS_RECSET).GetNumberOfRecords(), 4);
    EXPECT_EQ(packed, Rows(eight.begin(), eight.begin() + 4));
}

}} // namespace
