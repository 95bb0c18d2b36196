// Codes the radio can hold and the tone windows cannot show: a codeplug that
// holds one opens with one note naming the field, the field reads invalid
// where it applies, and a save with no edit writes the entry back as read.
#include "tests/tones/pilvan_fixture.h"

#include "platform/ui/ui_doc.h"
#include "tones/tones.h"

#include <gmock/gmock.h>

namespace { namespace TAVIK_TEST_FILE {

using namespace pilvantest;

class StoredCodes : public ::testing::Test {
protected:
    void SetUp() override { RegisterStringsOnce(); }
    win::ScopedRecordingMessageBoxes boxes;
    TempFolder folder;
};

struct StoredCode {
    const char* what;
    CcgBlockID block;
    unsigned byte;
    uint8_t mask;    // the bits of the byte the field holds
    uint8_t value;   // what is stored there (within the mask)
    Am_Slot_Key set;
    Am_Slot_Key key;
    const char* note;      // the field the load report names (nullptr: none)
    bool invalid;          // whether the field reads invalid
};

const StoredCode kStoredCodes[] = {
    {"a Pilvan call format past the ten", kSysBlock, 14, 0xFF, 10, PILVANSYS_RECSET, PILVANSYS_CALL_FORMAT,
     "Формат вызова", true},
    {"the last Pilvan call format code", kSysBlock, 14, 0xFF, 255, PILVANSYS_RECSET, PILVANSYS_CALL_FORMAT,
     "Формат вызова", true},
    {"a Pilvan call's system past the systems", kCallBlock, 0, 0xFF, 1, PILVANCALL_RECSET, PILVANCALL_SYS_PTR,
     "Указатель системы Pilvan", true},
    {"a Pilvan call's system 256", kCallBlock, 0, 0xFF, 255, PILVANCALL_RECSET, PILVANCALL_SYS_PTR,
     "Указатель системы Pilvan", true},
    {"a DTMF call's system past the systems", kDtmfCallBlock, 0, 0xFF, 3, DTMFCALL_RECSET, DTMFCALL_SYS_PTR,
     "Указатель системы DTMF", true},
    {"a DTMF call's system 256", kDtmfCallBlock, 0, 0xFF, 255, DTMFCALL_RECSET, DTMFCALL_SYS_PTR,
     "Указатель системы DTMF", true},
    {"a DTMF acknowledgement type past the three", kDtmfSysBlock, 19, 0x0F, 4, DTMFSYS_RECSET, DTMFSYS_ACK_TYPE,
     "Тип подтв.", true},
    {"the last DTMF acknowledgement type code", kDtmfSysBlock, 19, 0x0F, 15, DTMFSYS_RECSET, DTMFSYS_ACK_TYPE,
     "Тип подтв.", true},
    // Without a digit acknowledgement the digit takes no part: a code that is
    // no digit stays as stored.
    {"an acknowledgement digit of code 0", kDtmfSysBlock, 19, 0xF0, 0x00, DTMFSYS_RECSET, DTMFSYS_ACK_DIGIT, nullptr,
     false},
    {"an acknowledgement digit of code 14", kDtmfSysBlock, 19, 0xF0, 0xE0, DTMFSYS_RECSET, DTMFSYS_ACK_DIGIT,
     nullptr, false},
};

TEST_F(StoredCodes, OpenWithOneNoteReadInvalidAndSaveBackAsRead)
{
    for (const StoredCode& c : kStoredCodes) {
        SCOPED_TRACE(c.what);
        const std::string path = folder.File(std::string("stored") + std::to_string(&c - kStoredCodes) + ".cpg");
        OpenPilvanDoc(path);
        Bytes stored;
        EditEntries(path, c.block, [&](std::vector<Bytes>& e) {
            ASSERT_EQ(e.size(), 1u);
            ASSERT_NE(e[0][c.byte] & c.mask, c.value);
            e[0][c.byte] = static_cast<uint8_t>((e[0][c.byte] & ~c.mask) | c.value);
            stored = e[0];
        });
        boxes.shown.clear();
        CTavikDoc opened;
        ASSERT_TRUE(opened.OnOpenDocument(path.c_str()));
        if (c.note) {
            ASSERT_EQ(boxes.shown.size(), 1u) << ::testing::PrintToString(boxes.Texts());
            EXPECT_TRUE(NamesRecordOne(boxes.shown[0].text, c.note)) << boxes.shown[0].text;
        } else {
            EXPECT_THAT(boxes.Texts(), ::testing::IsEmpty());
        }
        EXPECT_EQ(uiIsFieldInvalid(Field(opened, c.set, 1, c.key)), c.invalid);
        EXPECT_EQ(opened.HasInvalidField() != FALSE, c.invalid);

        const std::string again = folder.File("again.cpg");
        boxes.shown.clear();
        ASSERT_TRUE(opened.OnSaveDocument(again.c_str()));
        EXPECT_THAT(boxes.Texts(), ::testing::IsEmpty());
        ASSERT_EQ(Entries(again, c.block).size(), 1u);
        EXPECT_EQ(Entries(again, c.block)[0], stored);
    }
}

// A call whose stored base personality names none the list offers shows
// "Без базового" and says so once; saved untouched it keeps the number.
TEST_F(StoredCodes, ABasePersonalityNotOfferedOpensAsNoneAndSavesBackAsRead)
{
    const struct {
        const char* what;
        CcgBlockID block;
        const CallFamilyKeys& keys;
    } families[] = {
        {"Pilvan", kCallBlock, kPilvanCallFamily},
        {"DTMF", kDtmfCallBlock, kDtmfCallFamily},
    };
    for (const auto& f : families) {
        SCOPED_TRACE(f.what);
        const std::string path = folder.File(std::string(f.what) + ".cpg");
        OpenPilvanDoc(path);
        Bytes stored;
        EditEntries(path, f.block, [&](std::vector<Bytes>& e) {
            ASSERT_EQ(e.size(), 1u);
            e[0][1] = 100;   // personality 101
            stored = e[0];
        });
        boxes.shown.clear();
        CTavikDoc opened;
        ASSERT_TRUE(opened.OnOpenDocument(path.c_str()));
        ASSERT_EQ(boxes.shown.size(), 1u) << ::testing::PrintToString(boxes.Texts());
        EXPECT_TRUE(NamesRecordOne(boxes.shown[0].text, "Базовая персональность")) << boxes.shown[0].text;
        EXPECT_EQ(Text(Field(opened, f.keys.setKey, 1, f.keys.displayKey)), "Без базового");

        const std::string again = folder.File("again.cpg");
        boxes.shown.clear();
        ASSERT_TRUE(opened.OnSaveDocument(again.c_str()));
        EXPECT_THAT(boxes.Texts(), ::testing::IsEmpty());
        EXPECT_EQ(Entries(again, f.block), std::vector<Bytes>{stored});

        // Chosen again in the window, the personality is what is written.
        CDbListInfo(Field(opened, f.keys.setKey, 1, f.keys.displayKey)).SetIndex(2);
        ASSERT_TRUE(opened.OnSaveDocument(again.c_str()));
        EXPECT_EQ(Entries(again, f.block)[0][1], 0);
        EXPECT_THAT(boxes.Texts(), ::testing::IsEmpty());
    }
}

// Tones C and D past the tone range (bytes 10-11 and 12-13 of a system, in
// tenths of a hertz): kept as read, and named, only where the call format
// (byte 14) uses the tone; where it does not, the save writes 0 there and the
// open says nothing of the tone.
TEST_F(StoredCodes, AToneOutsideItsRangeIsNamedOnlyWhereTheFormatKeepsIt)
{
    const struct {
        const char* what;
        unsigned byte;     // of the tone
        uint8_t format;    // stored code of the call format (its index - 1)
        Am_Slot_Key key;
        bool kept;
    } cases[] = {
        {"tone C of format A-B-C", 10, 1, PILVANSYS_TONE_C_FREQ, true},
        {"tone C of format A-B", 10, 0, PILVANSYS_TONE_C_FREQ, false},
        {"tone C of format A-B/long B", 10, 3, PILVANSYS_TONE_C_FREQ, false},
        {"tone D of format index 9", 12, 8, PILVANSYS_TONE_D_FREQ, true},
        {"tone D of format A-B-C", 12, 1, PILVANSYS_TONE_D_FREQ, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = folder.File(std::string("tone") + std::to_string(&c - cases) + ".cpg");
        OpenPilvanDoc(path);
        Bytes stored;
        EditEntries(path, kSysBlock, [&](std::vector<Bytes>& e) {
            ASSERT_EQ(e.size(), 1u);
            e[0][14] = c.format;
            e[0][c.byte] = 0xFF;   // 6553.5 Hz
            e[0][c.byte + 1] = 0xFF;
            stored = e[0];
        });
        boxes.shown.clear();
        CTavikDoc opened;
        ASSERT_TRUE(opened.OnOpenDocument(path.c_str()));
        const Am_Object tone = Sys(opened, 1, c.key);
        ASSERT_EQ(Applicable(tone), c.kept);
        const std::string name = Am_Get_Slot_Key_Name(c.key);
        ASSERT_FALSE(name.empty());
        const std::string said = boxes.shown.empty() ? std::string() : boxes.shown[0].text;
        EXPECT_LE(boxes.shown.size(), 1u) << ::testing::PrintToString(boxes.Texts());
        EXPECT_EQ(NamesRecordOne(said, name), c.kept) << win::Cp1251ToUtf8(said);

        const std::string again = folder.File("again.cpg");
        ASSERT_TRUE(opened.OnSaveDocument(again.c_str()));
        ASSERT_EQ(Entries(again, kSysBlock).size(), 1u);
        Bytes expected = stored;
        if (!c.kept)
            expected[c.byte] = expected[c.byte + 1] = 0;
        EXPECT_EQ(Entries(again, kSysBlock)[0], expected);
    }
}

}} // namespace
