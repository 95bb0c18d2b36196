// Scan lists in the codeplug: the layouts of blocks (2,1) and (2,0), the
// personality, group and time codes as round trips with golden bytes, the
// bits no field writes, and codes a load cannot show kept through a save.
#include "tests/conventional/scan_doc.h"

#include "common/load_notes.h"

#include <gmock/gmock.h>

namespace { namespace TAVIK_TEST_FILE {

using namespace scantest;
using ScanListBlocks = ScanTest;

// A list block holds one row with an entry per list, so list n is entry n - 1 of row 0. A block
// without rows or with too few entries gives an empty string, which makes the comparison fail
// instead of reading past the row.
std::string ListEntry(ScanDoc& doc, const Bytes& image, int list)
{
    const Rows rows = Entries(doc, image, kListBlock);
    return rows.empty() || static_cast<int>(rows[0].size()) < list ? std::string() : rows[0][list - 1];
}
// A member block holds one row per list, so the list picks the row and the member the entry in it.
// Both count from 1. Only the row is checked here, so the member must lie within the row.
std::string MemberEntry(ScanDoc& doc, const Bytes& image, int list, int member)
{
    const Rows rows = Entries(doc, image, kMemberBlock);
    return static_cast<int>(rows.size()) < list ? std::string() : rows[list - 1][member - 1];
}
// The loop variable is unsigned char so that a byte above 7F is not sign-extended when passed to
// snprintf: FA must print as "FA". The buffer holds the two digits and the terminator.
std::string Hex(const std::string& raw)
{
    std::string out;
    char b[4];
    for (unsigned char c : raw) {
        std::snprintf(b, sizeof b, "%02X", c);
        out += b;
    }
    return out;
}
// Searches the boxes recorded so far by substring. The recorder belongs to the fixture and
// outlives Reopen, so a test that needs only the latest messages clears it first.
bool Reported(const win::ScopedRecordingMessageBoxes& boxes, const std::string& part)
{
    for (const std::string& text : boxes.Texts())
        if (text.find(part) != std::string::npos)
            return true;
    return false;
}

TEST_F(ScanListBlocks, Layouts)
{
    New(1);
    std::unique_ptr<CcgCpLayout> layout(doc->CreateCodeplugLayout(GUID(), 1, 0, "test"));
    const CcgBlockLayout* list = layout->GetBlockLayout(kListBlock);
    const CcgBlockLayout* member = layout->GetBlockLayout(kMemberBlock);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(list->GetBlockFmt(), BLOCK_FMT_6);
    EXPECT_EQ(list->GetEntrySize(), 7u);
    EXPECT_EQ(list->GetName(), "Инф. о списке сканирования");
    EXPECT_EQ(member->GetBlockFmt(), BLOCK_FMT_23);
    EXPECT_EQ(member->GetEntrySize(), 2u);
    EXPECT_EQ(member->GetEntriesPerRow(), 16u);
    EXPECT_TRUE(boxes.shown.empty());
}

// Every field gets a value whose code can be worked out by hand, the packed entries are compared
// with fixed bytes, and the image is then opened and packed again. The fixed bytes catch a mistake
// that packing and loading make alike, which a round trip alone would miss.
TEST_F(ScanListBlocks, GoldenBytesAndRoundTrip)
{
    New(2);
    const Am_Object list = doc->List(1);
    SetValue(list, SCAN_NUISANCE_DELETE, Am_Value(true));
    SetValue(list, SCAN_USER_PROG, Am_Value(false));
    SetIndex(list, SCAN_SIG_TYPE, 4);
    SetIndex(list, SCAN_EKTO_TYPE, 2);
    SetValue(list, SCAN_EKTO_LOCKOUT, Am_Value(true));
    SetValue(list, SCAN_PRIORITY1, Am_Value(true));
    // Times are stored as multiples of a step: 7750 / 250 = 31 fills the five interval bits, 6375
    // / 25 = 255 fills the wait byte, and 2500 / 25 = 100 (hex 64) is the search code.
    SetValue(list, SCAN_PRIORITY_INTERVAL, Am_Value(7750));
    SetValue(list, SCAN_SIG_WAIT, Am_Value(6375));
    SetValue(list, SCAN_ACTIVITY_SEARCH, Am_Value(2500));
    SetValue(list, SCAN_TALKBACK, Am_Value(true));
    // The personality comes before the group because the group belongs to it: JX-2 has 16 groups
    // in the fixture, so index 16 exists.
    ASSERT_TRUE(Choose(list, SCAN_TX_PER, "Транкинг JX-2"));
    ASSERT_TRUE(CDbRecRefIndex(list.Get_Object(SCAN_TX_GROUP)).SetIndex(16));
    ASSERT_TRUE(Choose(doc->Member(1, 1), SCAN_MEM_PER, "Транкинг JX-2"));            // all groups
    ASSERT_TRUE(Choose(doc->Member(1, 2), SCAN_MEM_PER, "Транкинг JX-1"));
    ASSERT_TRUE(Choose(doc->Member(1, 2), SCAN_MEM_GROUP, "Группа-4"));
    ASSERT_TRUE(Choose(doc->Member(1, 3), SCAN_MEM_PER, "Конвенциональн-3"));
    ASSERT_TRUE(Choose(doc->Member(1, 4), SCAN_MEM_PER, "Выбранная"));
    ASSERT_TRUE(Choose(doc->Member(1, 5), SCAN_MEM_PER, "Транкинг JX-2"));
    ASSERT_TRUE(Choose(doc->Member(1, 5), SCAN_MEM_GROUP, "Группа-1"));
    // The second list uses small times, so that its codes differ from those of the first and a
    // mix-up of the two entries shows.
    SetValue(doc->List(2), SCAN_PRIORITY_INTERVAL, Am_Value(500));
    SetValue(doc->List(2), SCAN_SIG_WAIT, Am_Value(50));
    SetValue(doc->List(2), SCAN_ACTIVITY_SEARCH, Am_Value(25));
    ASSERT_TRUE(Choose(doc->List(2), SCAN_TX_PER, "Последняя активная"));
    const Bytes image = doc->Pack();

    // Byte 3 is FA: group 16 as code 15 in the high four bits, talkback in bit 3 and type 2 in the
    // low three. Byte 4 is the personality counted from 0, so JX-2 is 01.
    EXPECT_EQ(Hex(ListEntry(*doc, image, 1)), "B55FFFFA016400");
    // List 2: last active 6/255, 500 ms 2, 50 ms 2, 25 ms 1.
    EXPECT_EQ(Hex(ListEntry(*doc, image, 2)).substr(2), "0202" "0E" "FF" "01" "00");
    // The first byte has the group code in bits 7-4, all groups in bit 3 and the type in bits 2-0;
    // the second is the personality counted from 0. Group 4 of JX-1 gives 3200. Bit 3 alone tells
    // all groups of JX-2 (0A01) from its group 1 (0201). The selected personality is type 7 with
    // FF, an unassigned member type 0 with FF.
    const char* const members[] = {"0A01", "3200", "0102", "07FF", "0201", "00FF"};
    for (int m = 1; m <= 6; ++m)
        EXPECT_EQ(Hex(MemberEntry(*doc, image, 1, m)), members[m - 1]) << m;
    // The last member of the second list was never touched, so this checks the far end of the
    // second row.
    EXPECT_EQ(Hex(MemberEntry(*doc, image, 2, 16)), "00FF");

    Reopen(image);
    const Am_Object back = doc->List(1);
    EXPECT_EQ(Text(back, SCAN_TX_PER), "Транкинг JX-2");
    EXPECT_EQ(Index(back, SCAN_TX_GROUP), 16);
    EXPECT_EQ(Value(back, SCAN_PRIORITY_INTERVAL).AsInt(), 7750);
    EXPECT_EQ(Value(back, SCAN_SIG_WAIT).AsInt(), 6375);
    EXPECT_EQ(Value(back, SCAN_ACTIVITY_SEARCH).AsInt(), 2500);
    EXPECT_EQ(Text(back, SCAN_EKTO_TYPE), "Неприоритетные каналы");
    EXPECT_EQ(Text(doc->Member(1, 1), SCAN_MEM_GROUP), "Все группы");
    EXPECT_TRUE(Value(doc->Member(1, 1), SCAN_MEM_ALL_GROUPS).AsBool());
    EXPECT_EQ(Text(doc->Member(1, 2), SCAN_MEM_GROUP), "Группа-4");
    EXPECT_EQ(Text(doc->Member(1, 2), SCAN_MEM_ALIAS), "JX 1.4");
    EXPECT_EQ(Text(doc->Member(1, 3), SCAN_MEM_PER), "Конвенциональн-3");
    EXPECT_EQ(Index(doc->Member(1, 3), SCAN_MEM_GROUP), 0);
    EXPECT_EQ(Text(doc->Member(1, 4), SCAN_MEM_PER), "Выбранная");
    EXPECT_EQ(Text(doc->Member(1, 5), SCAN_MEM_GROUP), "Группа-1");
    EXPECT_EQ(Text(doc->Member(1, 6), SCAN_MEM_PER), "Не назначено");
    EXPECT_EQ(Text(doc->List(2), SCAN_TX_PER), "Последняя активная");
    EXPECT_EQ(Value(doc->List(2), SCAN_PRIORITY_INTERVAL).AsInt(), 500);
    EXPECT_TRUE(boxes.shown.empty());
    // With no field changed after the open, the whole image must come out the same, not just the
    // scan entries.
    EXPECT_EQ(doc->Pack(), image);
}

TEST_F(ScanListBlocks, UnusedBitsAreKept)
{
    New(1);
    // Sets bit 1 of byte 0, bit 7 of byte 1 and the whole of byte 6. PutBits takes the byte, the
    // highest bit, the width and the value.
    const Bytes image = EditEntries(*doc, doc->Pack(), kListBlock, [](unsigned, unsigned, std::string& raw) {
        PutBits(raw, 0, 1, 1, 1);
        PutBits(raw, 1, 7, 1, 1);
        raw[6] = static_cast<char>(0xA5);
    });
    Reopen(image);
    // This field is bit 6 of byte 0, the same byte as one of the bits set above, so the save has
    // to change the byte without losing its neighbour.
    SetValue(doc->List(1), SCAN_USER_PROG, Am_Value(true));
    const std::string raw = ListEntry(*doc, doc->Pack(), 1);
    EXPECT_EQ(Bits(raw, 0, 1, 1), 1u);
    EXPECT_EQ(Bits(raw, 1, 7, 1), 1u);
    EXPECT_EQ(Byte(raw, 6), 0xA5u);
    EXPECT_EQ(Bits(raw, 0, 6, 1), 1u);
}

// A transmit personality of type 0 and members of types 3-5 load as unknown
// and go back to the radio as they were.
TEST_F(ScanListBlocks, UnknownTypesKeepTheirCodes)
{
    New(1);
    // Type 0 is replaced together with byte 4, so the test also shows that the personality number
    // 5 survives beside a type that cannot be shown.
    Bytes image = EditEntries(*doc, doc->Pack(), kListBlock, [](unsigned, unsigned, std::string& raw) {
        PutBits(raw, 3, 2, 3, 0);
        raw[4] = 5;
    });
    // Entries are counted from 1 here, so members 1, 2 and 3 get types 3, 4 and 5 with personality
    // bytes 1, 2 and 3.
    image = EditEntries(*doc, image, kMemberBlock, [](unsigned, unsigned entry, std::string& raw) {
        if (entry >= 1 && entry <= 3) {
            PutBits(raw, 0, 2, 3, 2 + entry);   // types 3, 4, 5
            raw[1] = static_cast<char>(entry);
        }
    });
    Reopen(image);
    EXPECT_EQ(Index(doc->List(1), SCAN_TX_PER), 0);
    EXPECT_EQ(Index(doc->Member(1, 2), SCAN_MEM_PER), 0);
    EXPECT_TRUE(Reported(boxes, "Список сканирования"));
    EXPECT_TRUE(Reported(boxes, "Элемент списка сканирования"));
    // The comparison is with the edited image: index 0 in the fields must not be packed as
    // "unassigned" or as a default.
    const Bytes again = doc->Pack();
    EXPECT_EQ(Entries(*doc, again, kListBlock), Entries(*doc, image, kListBlock));
    EXPECT_EQ(Entries(*doc, again, kMemberBlock), Entries(*doc, image, kMemberBlock));

    // Chosen again by the user, they pack from the new choice.
    ASSERT_TRUE(Choose(doc->Member(1, 2), SCAN_MEM_PER, "Выбранная"));
    // Member 2 held type 4 and personality byte 2; both bytes must follow the new choice, with
    // nothing left of the kept code.
    EXPECT_EQ(Hex(MemberEntry(*doc, doc->Pack(), 1, 2)), "07FF");
}

TEST_F(ScanListBlocks, UnrecognisedTextKeepsTheStoredCodes)
{
    New(1);
    ASSERT_TRUE(Choose(doc->List(1), SCAN_TX_PER, "Конвенциональн-2"));
    ASSERT_TRUE(Choose(doc->Member(1, 1), SCAN_MEM_PER, "Конвенциональн-3"));
    // The returned image is dropped. The pack is run so that the codes of both choices, type 1
    // with index 1 and type 1 with index 2, are in place before the texts stop naming a record.
    doc->Pack();
    // The texts stop at different points of a valid name: one letter, part of the word, the word
    // and dash without a number, and a letter where the number belongs.
    for (const char* text : {"К", "Конв", "Конвенциональн-", "Конвенциональн-x", "Т"}) {
        SCOPED_TRACE(text);
        // Cleared on each turn, otherwise the box shown for an earlier text would satisfy the
        // check for this one.
        boxes.shown.clear();
        // The value is set directly because Choose returns false for a text that is not among the
        // choices.
        SetValue(doc->List(1), SCAN_TX_PER, Am_Value(text));
        SetValue(doc->Member(1, 1), SCAN_MEM_PER, Am_Value(text));
        const Bytes image = doc->Pack();
        // Six hex digits skip bytes 0-2, leaving bytes 3 and 4.
        EXPECT_EQ(Hex(ListEntry(*doc, image, 1)).substr(6, 4), "0901");   // talkback, type 1, index 1
        EXPECT_EQ(Hex(MemberEntry(*doc, image, 1, 1)), "0102");
        EXPECT_TRUE(Reported(boxes, "нераспознаваемый"));
    }
}

TEST_F(ScanListBlocks, CodesPastTheRecordsLoadAsUnknownAndStay)
{
    New(1);
    // The codes here fit their bits but point past the records or outside the time ranges. Stored
    // numbers count from 0, so personality byte 2 means the third and group code 9 the tenth.
    Bytes image = EditEntries(*doc, doc->Pack(), kListBlock, [](unsigned, unsigned, std::string& raw) {
        PutBits(raw, 3, 2, 3, 2);   // JX personality 3 (two groups), group 9
        raw[4] = 2;
        PutBits(raw, 3, 7, 4, 9);
        PutBits(raw, 1, 4, 5, 1);   // interval code 1
        raw[2] = 0;                 // wait code 0
        raw[5] = static_cast<char>(150);   // search code past 100
    });
    image = EditEntries(*doc, image, kMemberBlock, [](unsigned, unsigned entry, std::string& raw) {
        if (entry == 1) {           // conventional personality 9 of 3
            PutBits(raw, 0, 2, 3, 1);
            raw[1] = 8;
        } else if (entry == 2) {    // JX personality 3, group 6 of 2
            PutBits(raw, 0, 2, 3, 2);
            raw[1] = 2;
            PutBits(raw, 0, 7, 4, 5);
        }
    });
    Reopen(image);
    EXPECT_EQ(Index(doc->Member(1, 1), SCAN_MEM_PER), 0);
    // Group code 5 has no record in a personality with two groups, so the field shows all groups
    // although bit 3 is clear; the save below must still write code 5.
    EXPECT_EQ(Text(doc->Member(1, 2), SCAN_MEM_GROUP), "Все группы");
    // Times outside their ranges stay as read and read invalid until changed.
    EXPECT_EQ(Value(doc->List(1), SCAN_PRIORITY_INTERVAL).AsInt(), 250);
    EXPECT_EQ(Value(doc->List(1), SCAN_SIG_WAIT).AsInt(), 0);
    // The code is converted with the usual step and not clamped: 150 * 25 = 3750.
    EXPECT_EQ(Value(doc->List(1), SCAN_ACTIVITY_SEARCH).AsInt(), 3750);
    for (Am_Slot_Key key : {SCAN_PRIORITY_INTERVAL, SCAN_SIG_WAIT, SCAN_ACTIVITY_SEARCH})
        EXPECT_TRUE(dbIsLoadedValueOutside(doc->List(1).Get_Object(key))) << key;
    EXPECT_TRUE(Reported(boxes, "номер группы"));
    // The times are not told by the block, in a box or a note of its own:
    // the document names them in its one message after the open while they
    // read invalid (the priority interval only while it applies).
    EXPECT_FALSE(Reported(boxes, "время вне"));
    const std::vector<std::string> notes = TakeLoadNotes();
    for (Am_Slot_Key key : {SCAN_PRIORITY_INTERVAL, SCAN_SIG_WAIT, SCAN_ACTIVITY_SEARCH})
        EXPECT_THAT(notes,
                    ::testing::Not(::testing::Contains(::testing::HasSubstr(Am_Get_Slot_Key_Name(key)))))
            << key;
    EXPECT_LE(boxes.shown.size(), 5u);
    // Nothing was edited since the open, so each code must return as read, including those the
    // fields show as something else.
    const Bytes again = doc->Pack();
    EXPECT_EQ(Entries(*doc, again, kListBlock), Entries(*doc, image, kListBlock));
    EXPECT_EQ(Entries(*doc, again, kMemberBlock), Entries(*doc, image, kMemberBlock));

    // What the user changes packs from the change.
    SetValue(doc->List(1), SCAN_PRIORITY_INTERVAL, Am_Value(1000));
    ASSERT_TRUE(Choose(doc->Member(1, 2), SCAN_MEM_GROUP, "Группа-2"));
    const Bytes edited = doc->Pack();
    // 1000 / 250 = 4.
    EXPECT_EQ(Bits(ListEntry(*doc, edited, 1), 1, 4, 5), 4u);
    EXPECT_EQ(Byte(ListEntry(*doc, edited, 1), 2), 0u);   // the wait time was not touched
    // Group 2 is code 1 in the high bits, with bit 3 clear and type 2, giving 12; the personality
    // byte stays 02.
    EXPECT_EQ(Hex(MemberEntry(*doc, edited, 1, 2)), "1202");
}

TEST_F(ScanListBlocks, WithoutJxTheGroupCodesStay)
{
    // Set before New, since the capability is copied into the database when its parts are added.
    doc->caps.ltrCapable = 0;
    New(1);
    Bytes image = EditEntries(*doc, doc->Pack(), kListBlock,
                              [](unsigned, unsigned, std::string& raw) { PutBits(raw, 3, 7, 4, 7); });
    image = EditEntries(*doc, image, kMemberBlock, [](unsigned, unsigned entry, std::string& raw) {
        if (entry == 1)
            raw[0] = static_cast<char>(0x59);   // group 5, all groups, type 1
    });
    Reopen(image);
    // Reopen makes a new document whose constructor sets the capability to 1, so a 0 here shows
    // that it came from the opened image. With 0 the record reference fix-ups after the load are
    // not run.
    ASSERT_EQ(doc->caps.ltrCapable, 0);
    const Bytes again = doc->Pack();
    EXPECT_EQ(Bits(ListEntry(*doc, again, 1), 3, 7, 4), 7u);
    // The mask drops the type bits and compares only the group code and the all-groups bit: 59 &
    // F8 = 58.
    EXPECT_EQ(Byte(MemberEntry(*doc, again, 1, 1), 0) & 0xF8u, 0x58u);
}

// Both blocks are well formed apart from one count, and the open must fail with a message naming
// the block concerned.
TEST_F(ScanListBlocks, DamagedBlocksAreRefused)
{
    New(1);
    const Bytes image = doc->Pack();
    {
        Rows lists(1);
        const std::string entry = ListEntry(*doc, image, 1);
        // One more than the 16 lists a codeplug can hold, each a copy of a valid entry, so only
        // the number is wrong.
        for (int i = 0; i < 17; ++i)
            lists[0].push_back(entry);
        const Bytes tooMany = EditEntries(*doc, image, kListBlock, nullptr, &lists);
        doc = std::make_unique<ScanDoc>();
        boxes.shown.clear();
        EXPECT_FALSE(doc->Open(tooMany));
        EXPECT_TRUE(Reported(boxes, "Инф. о списке сканирования"));
    }
    {
        Rows rows = Entries(*doc, image, kMemberBlock);
        // Leaves 15 entries in a row that must have 16.
        rows[0].pop_back();
        doc = std::make_unique<ScanDoc>();
        const Bytes shortRow = EditEntries(*doc, image, kMemberBlock, nullptr, &rows);
        // Cleared just before the open, so the message found below comes from that open.
        boxes.shown.clear();
        EXPECT_FALSE(doc->Open(shortRow));
        EXPECT_TRUE(Reported(boxes, "Пункт списка сканирования"));
    }
}

}} // namespace
