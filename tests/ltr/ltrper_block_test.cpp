// JX personalities: blocks (5,0), (5,1) and (5,2) against hand-written
// bytes, their edge codes in both directions, the references resolved once
// the sites and lists are in, and bad stored values.
#include "tests/ltr/ltr_doc.h"

#include "common/load_notes.h"
#include "ltr/ltrper_pack.h"
#include "platform/db/db_user_set.h"

#include <gmock/gmock.h>

namespace { namespace TAVIK_TEST_FILE {

using namespace ltrtest;
using ::testing::HasSubstr;

std::string Raw(std::initializer_list<unsigned> bytes)
{
    std::string s;
    for (unsigned b : bytes)
        s.push_back(static_cast<char>(b));
    return s;
}

class LtrPerBlocks : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc.radInfoEdit = Band(3, 375.0, 403.0, 470.0);
        doc.New();
        const Am_Object mdf = doc.GetDatabase().Get_Part(MDF_PART);
        CDbListInfo(mdf.Get_Object(MDF_DISPLAY)).SetIndex(2);
        boxes.shown.clear();
    }
    CDbRecSet Pers() { return doc.Set(LTRPER_RECSET); }

    // Personality 2 on site 2 (repeaters 3 and 7 assigned), home repeater 7,
    // universal-ID list 2, and edge values in every coded field.
    void FillSecond()
    {
        ASSERT_TRUE(Pers().AddRecordsAtEnd(1));
        ASSERT_TRUE(doc.Set(LTRSITE_RECSET).AddRecordsAtEnd(1));
        SetValue(doc.Repeater(2, 3), LTRSITE_RPTR_ASSIGNED, true);
        SetValue(doc.Repeater(2, 7), LTRSITE_RPTR_ASSIGNED, true);
        ASSERT_TRUE(doc.Set(LTRUNIVID_RECSET).AddRecordsAtEnd(1));
        const Am_Object p = doc.Personality(2);
        ASSERT_TRUE(CDbRecRefIndex(p.Get_Object(LTRPER_SITE)).SetIndex(2));
        const CDbListInfo home(p.Get_Object(LTRPER_HOME_RPTR));
        ASSERT_EQ(home.GetCount(), 2);
        ASSERT_TRUE(home.SetIndex(home.GetIndexForValue(Am_Value(7))));
        ASSERT_TRUE(CDbListInfo(p.Get_Object(LTRPER_UNIVID_LIST)).SetIndex(3));
        SetIndex(p, LTRPER_ACCESS_RATE, 14);   // "1500"
        SetIndex(p, LTRPER_UNMUTE_RULE, 2);
        SetIndex(p, LTRPER_TOT, 1);            // "Без огранич."
        SetIndex(p, LTRPER_TX_POWER, 1);       // "Низк."
        SetValue(p, LTRPER_TX_READY_TONE, false);
        SetValue(p, LTRPER_SCAN_ALL_GROUPS, false);
        SetValue(p, LTRPER_NONPRIORITY_AUTOSCAN, true);
        SetValue(p, LTRPER_OPTNBOARD_ENABLE, true);
        SetValue(p, LTRPER_OPTNBOARD_CFG, 5);
    }

    win::ScopedRecordingMessageBoxes boxes;
    LtrPerDoc doc;
};

TEST_F(LtrPerBlocks, PersonalityEntriesHoldTheCodesTheRadioReads)
{
    FillSecond();
    const Bytes image = doc.Pack();
    EXPECT_THAT(boxes.Texts(), ::testing::IsEmpty());
    // HSS types and pointers ("Нет": 0, 255), site, home repeater, list, the
    // bits of bytes 6 and 7, phone, scan list, access rate, option board
    // (its switch on, the pointer not applicable without an interface board:
    // 255).
    EXPECT_EQ(Entries(doc, image, kLtrPerBlock),
              (Rows{{Raw({0x00, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0x9C, 0x01, 0xFF, 0xFF, 0x06, 0xFF}),
                     Raw({0x00, 0xFF, 0xFF, 0x01, 0x06, 0x01, 0x48, 0x0C, 0xFF, 0xFF, 0x0F, 0xFF})}}));

    LtrPerDoc opened;
    ASSERT_TRUE(opened.Open(image)) << ::testing::PrintToString(boxes.Texts());
    EXPECT_THAT(boxes.Texts(), ::testing::IsEmpty());
    const Am_Object p = opened.Personality(2);
    EXPECT_EQ(Index(p, LTRPER_SITE), 2);
    EXPECT_EQ(Value(p, LTRPER_HOME_RPTR).AsInt(), 7);
    EXPECT_EQ(Value(p, LTRPER_UNIVID_LIST).AsString(), "2");
    EXPECT_EQ(Value(p, LTRPER_ACCESS_RATE).AsString(), "1500");
    EXPECT_EQ(Index(p, LTRPER_UNMUTE_RULE), 2);
    EXPECT_EQ(Value(p, LTRPER_TOT).AsString(), "Без огранич.");
    EXPECT_EQ(Value(p, LTRPER_TX_POWER).AsString(), "Низк.");
    EXPECT_EQ(Value(p, LTRPER_OPTNBOARD_CFG).AsString(), "Выкл.");
    EXPECT_TRUE(Value(p, LTRPER_OPTNBOARD_ENABLE).AsBool());
    EXPECT_TRUE(Value(p, LTRPER_NONPRIORITY_AUTOSCAN).AsBool());
    EXPECT_FALSE(Value(p, LTRPER_TX_READY_TONE).AsBool());
    EXPECT_EQ(Entries(opened, opened.Pack(), kLtrPerBlock), Entries(doc, image, kLtrPerBlock));
}

// Stored codes of (5,0) and what they load as; `reported` names the field
// the load reports as defaulted.
TEST_F(LtrPerBlocks, StoredPersonalityCodesLoadToDefinedValues)
{
    FillSecond();
    const Bytes image = doc.Pack();
    const struct {
        const char* name;
        std::function<void(std::string&)> edit;
        Am_Slot_Key key;
        std::string shown;
        const char* reported;   // null: no message
    } cases[] = {
        {"access 0", [](std::string& r) { PutBits(r, 10, 3, 4, 0); }, LTRPER_ACCESS_RATE, "600", nullptr},
        {"access 2", [](std::string& r) { PutBits(r, 10, 3, 4, 2); }, LTRPER_ACCESS_RATE, "200", nullptr},
        // A code past its list: the default is shown and the block says
        // nothing of its own; the document marks the field and names it.
        {"access 1", [](std::string& r) { PutBits(r, 10, 3, 4, 1); }, LTRPER_ACCESS_RATE, "600", nullptr},
        {"unmute 1", [](std::string& r) { PutBits(r, 6, 6, 2, 1); }, LTRPER_UNMUTE_RULE,
         "Станд. откр./станд. закр.", nullptr},
        {"unmute 3", [](std::string& r) { PutBits(r, 6, 6, 2, 3); }, LTRPER_UNMUTE_RULE, "Откр. И/закр. ИЛИ", nullptr},
        {"board 254", [](std::string& r) { r[11] = static_cast<char>(254); }, LTRPER_OPTNBOARD_CFG, "Выкл.", nullptr},
        {"board 4", [](std::string& r) { r[11] = 4; }, LTRPER_OPTNBOARD_CFG, "5", nullptr},
        {"board off", [](std::string& r) { PutBits(r, 7, 2, 1, 0); }, LTRPER_OPTNBOARD_CFG, "Выкл.", nullptr},
        {"power 3", [](std::string& r) { PutBits(r, 7, 1, 2, 3); }, LTRPER_TX_POWER, "Выс.", nullptr},
        {"repeater 10", [](std::string& r) { r[4] = 9; }, LTRPER_HOME_RPTR, "3", "Базовый ретранслятор"},
        {"site 5", [](std::string& r) { r[3] = 4; }, LTRPER_SITE, "", "Сайт"},
        {"list 9", [](std::string& r) { r[5] = 8; }, LTRPER_UNIVID_LIST, "Нет", "Указатель списка унив. ID"},
    };
    for (const auto& c : cases) {
        const Bytes edited = EditEntries(doc, image, kLtrPerBlock, [&](unsigned entry, unsigned, std::string& raw) {
            if (entry == 2)
                c.edit(raw);
        });
        boxes.shown.clear();
        LtrPerDoc opened;
        ASSERT_TRUE(opened.Open(edited)) << c.name;
        const Am_Object p = opened.Personality(2);
        if (c.key == LTRPER_SITE)
            EXPECT_EQ(Index(p, LTRPER_SITE), 1) << c.name;
        else if (c.key == LTRPER_OPTNBOARD_CFG || c.key == LTRPER_HOME_RPTR)
            EXPECT_EQ(Value(p, c.key).AsString().empty() ? std::to_string(Value(p, c.key).AsInt())
                                                         : Value(p, c.key).AsString(),
                      c.shown)
                << c.name;
        else
            EXPECT_EQ(Value(p, c.key).AsString(), c.shown) << c.name;
        // One report: a message of its own, or a note for the document's one
        // message after the open.
        const std::vector<std::string> notes = TakeLoadNotes();
        std::string told;
        for (const std::string& text : boxes.Texts())
            told += text + "\n";
        for (const std::string& line : notes)
            told += line + "\n";
        if (c.reported) {
            EXPECT_EQ(boxes.shown.size() + (notes.empty() ? 0u : 1u), 1u) << c.name << told;
            EXPECT_THAT(told, HasSubstr(c.reported)) << c.name;
        } else {
            EXPECT_EQ(told, "") << c.name;
        }
    }
}

TEST_F(LtrPerBlocks, GroupEntriesHoldIdsAndOptions)
{
    FillSecond();
    CDbRecSet groups(doc.Personality(1).Get_Part(LTRPER_GROUP_RECSET));
    ASSERT_TRUE(groups.AddRecordsAtEnd(2));
    const Am_Object g1 = doc.Group(1, 1);
    SetIndex(g1, LTRGRP_RX_ID_HIGH, 20);
    SetIndex(g1, LTRGRP_RX_ID_LOW, 10);
    SetIndex(g1, LTRGRP_TX_ID, 250);
    for (Am_Slot_Key key : {LTRGRP_DATA_ONLY, LTRGRP_AUTOSCAN, LTRGRP_TRANSPONDER})
        SetValue(g1, key, true);
    const Am_Object g2 = doc.Group(1, 2);
    SetIndex(g2, LTRGRP_TX_INH_ID_HIGH, 41);   // ID 40
    SetIndex(g2, LTRGRP_TX_INH_ID_LOW, 31);    // ID 30
    SetValue(g2, LTRGRP_SCAN_TALKBACK, false);
    for (Am_Slot_Key key : {LTRGRP_SIG_ENABLE, LTRGRP_SIG_SQUELCH, LTRGRP_CALL_LIGHT, LTRGRP_INTERCONNECT})
        SetValue(g2, key, true);
    const Bytes image = doc.Pack();
    const Rows rows = Entries(doc, image, kLtrGroupBlock);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{Raw({10, 20, 255, 255, 250, 0x9A, 0}),
                                                 Raw({1, 1, 30, 40, 1, 0x65, 0}),
                                                 Raw({1, 1, 255, 255, 1, 0x10, 0})}));
    EXPECT_EQ(rows[1], (std::vector<std::string>{Raw({1, 1, 255, 255, 1, 0x10, 0})}));

    LtrPerDoc opened;
    ASSERT_TRUE(opened.Open(image));
    EXPECT_EQ(CDbRecSet(opened.Personality(1).Get_Part(LTRPER_GROUP_RECSET)).GetNumberOfRecords(), 3);
    EXPECT_EQ(Value(opened.Group(1, 1), LTRGRP_RX_ID_LOW).AsInt(), 10);
    EXPECT_EQ(Value(opened.Group(1, 1), LTRGRP_TX_ID).AsInt(), 250);
    EXPECT_EQ(Value(opened.Group(1, 2), LTRGRP_TX_INH_ID_LOW).AsInt(), 30);
    EXPECT_EQ(Value(opened.Group(1, 1), LTRGRP_TX_INH_ID_LOW).AsString(), "Выкл.");
    EXPECT_TRUE(Value(opened.Group(1, 2), LTRGRP_INTERCONNECT).AsBool());
    EXPECT_EQ(Entries(opened, opened.Pack(), kLtrGroupBlock), rows);
}

TEST_F(LtrPerBlocks, StoredGroupCodesLoadToDefinedValues)
{
    const Bytes image = doc.Pack();
    // An ID stored as 0 is a valid ID (1, or "Выкл." for an inhibit ID): it
    // goes back as 0 until the user sets the field, which then packs the
    // ID's own code. An ID past the list (251 .. 254) shows the default; the
    // block says nothing of its own (the document marks the field and names
    // it).
    const struct {
        unsigned byte;
        unsigned stored;
        Am_Slot_Key key;
        std::string shown;
        int backUntilSet;   // the code a pack writes before the user sets the field (-1: not checked)
        unsigned setCode;   // the code once the user sets the field as shown
    } cases[] = {
        {0, 0, LTRGRP_RX_ID_LOW, "1", 0, 1},
        {1, 0, LTRGRP_RX_ID_HIGH, "1", 0, 1},
        {4, 0, LTRGRP_TX_ID, "1", 0, 1},
        {2, 0, LTRGRP_TX_INH_ID_LOW, "Выкл.", 0, 255},
        {3, 0, LTRGRP_TX_INH_ID_HIGH, "Выкл.", 0, 255},
        {0, 1, LTRGRP_RX_ID_LOW, "1", 1, 1},
        {3, 255, LTRGRP_TX_INH_ID_HIGH, "Выкл.", 255, 255},
        {4, 252, LTRGRP_TX_ID, "1", -1, 1},
        {2, 253, LTRGRP_TX_INH_ID_LOW, "Выкл.", -1, 255},
        {1, 251, LTRGRP_RX_ID_HIGH, "1", -1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.byte) + " stored " + std::to_string(c.stored));
        const Bytes edited = EditEntries(doc, image, kLtrGroupBlock, [&](unsigned, unsigned, std::string& raw) {
            raw[c.byte] = static_cast<char>(c.stored);
        });
        boxes.shown.clear();
        LtrPerDoc opened;
        ASSERT_TRUE(opened.Open(edited));
        const Am_Object field = opened.Group(1, 1).Get_Object(c.key);
        const Am_Value v = field.Get(SLOT_VALUE);
        EXPECT_EQ(v.IsString() ? v.AsString() : std::to_string(v.AsInt()), c.shown);
        EXPECT_THAT(boxes.Texts(), ::testing::IsEmpty());
        auto packed = [&] {
            return static_cast<unsigned>(static_cast<uint8_t>(Entries(opened, opened.Pack(), kLtrGroupBlock)[0][0][c.byte]));
        };
        if (c.backUntilSet >= 0) {
            EXPECT_EQ(packed(), static_cast<unsigned>(c.backUntilSet));
            EXPECT_EQ(packed(), static_cast<unsigned>(c.backUntilSet)) << "a second save";
        }
        dbNoteSetByUser(field);
        EXPECT_EQ(packed(), c.setCode);
    }
}

TEST_F(LtrPerBlocks, GroupAliasesTravelFlatInPersonalityOrder)
{
    doc.caps.russianSupport = 1;
    doc.GetDatabase().Get_Part(MDF_PART).Get_Object(MDF_RUSSIAN).Set(SLOT_VALUE, true);
    FillSecond();
    ASSERT_TRUE(CDbRecSet(doc.Personality(1).Get_Part(LTRPER_GROUP_RECSET)).AddRecordsAtEnd(1));
    ASSERT_TRUE(CDbRecSet(doc.Personality(2).Get_Part(LTRPER_GROUP_RECSET)).AddRecordsAtEnd(2));
    SetValue(doc.Group(1, 2), LTRGRP_ALIAS, std::string("ДИСПЕТЧЕР"));
    SetValue(doc.Group(2, 3), LTRGRP_ALIAS, std::string("Base 2"));
    const Bytes image = doc.Pack();
    const Rows rows = Entries(doc, image, kLtrGroupAliasBlock);
    ASSERT_EQ(rows.size(), 5u);
    auto text = [](const std::vector<std::string>& row) {
        std::string s;
        for (const std::string& ch : row)
            s += ch;
        return s;
    };
    EXPECT_EQ(text(rows[0]), "--------------");
    EXPECT_EQ(text(rows[1]), CyrillicAliasToRadio("ДИСПЕТЧЕР", 14));
    EXPECT_EQ(text(rows[4]), "Base 2");

    LtrPerDoc opened;
    ASSERT_TRUE(opened.Open(image));
    EXPECT_EQ(Value(opened.Group(1, 2), LTRGRP_ALIAS).AsString(), "ДИСПЕТЧЕР");
    EXPECT_EQ(Value(opened.Group(2, 3), LTRGRP_ALIAS).AsString(), "Base 2");
    EXPECT_EQ(Value(opened.Group(2, 1), LTRGRP_ALIAS).AsString(), "--------------");
    EXPECT_EQ(Entries(opened, opened.Pack(), kLtrGroupAliasBlock), rows);

    // More alias rows than groups: the open is refused, naming the block.
    Rows more = rows;
    more.push_back(rows[0]);
    const Bytes surplus = EditEntries(doc, image, kLtrGroupAliasBlock, {}, &more);
    boxes.shown.clear();
    LtrPerDoc refused;
    EXPECT_FALSE(refused.Open(surplus));
    EXPECT_THAT(boxes.Texts(), ::testing::Contains(HasSubstr("Псевдоним группы LTR")));
}

TEST_F(LtrPerBlocks, AnInvalidHomeRepeaterStopsThePack)
{
    // The only assigned repeater of site 1 unassigned: no home repeater.
    SetValue(doc.Repeater(1, 1), LTRSITE_RPTR_ASSIGNED, false);
    EXPECT_EQ(Index(doc.Personality(1), LTRPER_HOME_RPTR), 0);
    EXPECT_EQ(CDbListInfo(doc.Personality(1).Get_Object(LTRPER_HOME_RPTR)).GetCount(), 0);
    std::vector<uint8_t> image;
    EXPECT_FALSE(doc.PackCodeplug(image));
    // The system's text, after the record it refuses.
    EXPECT_THAT(boxes.Texts(), ::testing::ElementsAre(::testing::EndsWith(kLtrHomeRptrPackErrorText)));
}

TEST_F(LtrPerBlocks, MorePersonalitiesThanTheModelHoldsAreRefused)
{
    ASSERT_TRUE(Pers().AddRecordsAtEnd(3));
    // The model properties of the image say two personalities at most.
    doc.GetDatabase().Get_Part(MDF_PART).Get_Object(MDF_MAX_LTR_PERS).Set(SLOT_VALUE, 2);
    const Bytes image = doc.Pack();
    ASSERT_EQ(Entries(doc, image, kLtrPerBlock)[0].size(), 4u);
    boxes.shown.clear();
    LtrPerDoc opened;
    EXPECT_FALSE(opened.Open(image));
    EXPECT_THAT(boxes.Texts(), ::testing::Contains(HasSubstr("Персональность транкинга JX")));
}

}} // namespace
