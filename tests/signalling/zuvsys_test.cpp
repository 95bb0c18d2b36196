// The Zuv systems without their window: the record set and its ranges, the
// identity checks, the applicability of the DOS fields, and block (6,3) on
// both entry sizes through codeplug files.
#include "tests/signalling/sigcfg_fixture.h"

#include "signalling/signalling.h"
#include "signalling/zuvsys_db.h"

#include <gmock/gmock.h>

#include <map>

namespace { namespace TAVIK_TEST_FILE {

using namespace sigtest;

// Checks the Zuv record set in memory, then what its values become in block (6,3) and after the
// file is opened again. The file tests build or save a codeplug, look at or patch the bytes of its
// image, reopen it and compare fields and message boxes. Strings are registered before each test,
// since some tests use their text as a value or look for it in a message. Recorded boxes collect
// over a test, so they are cleared before the step whose messages are counted or read.
class ZuvSys : public ::testing::Test {
protected:
    void SetUp() override { doctest::RegisterStringsOnce(); }
    Am_Object Sys(CTavikDoc& doc, int n) { return CDbRecSet(Part(doc, ZUVSYS_RECSET)).GetRecord(n); }
    doctest::TempFolder folder;
    win::ScopedRecordingMessageBoxes boxes;
};

TEST_F(ZuvSys, TheDosAutoMuteRange)
{
    auto doc = MakeDoc(Model{});
    const Am_Object sys = Sys(*doc, 1);
    const CDbRange dos(sys.Get_Object(ZUVSYS_DOS_AUTO_MUTE));
    // Entry 1 is the off text, and a number is entry value / 25 + 1: 25 gives 2, 4500 gives 181.
    // Entry 0 means refused. Inside the limits a number is rounded down, so 37 still finds entry
    // 2, but 4501 is refused although rounding down would give 4500.
    const struct {
        Am_Value value;
        int entry;
    } cases[] = {{Am_Value("Выкл."), 1}, {Am_Value(25), 2},  {Am_Value(4500), 181},
                 {Am_Value(24), 0},      {Am_Value(4501), 0}, {Am_Value(37), 2}};
    for (const auto& c : cases)
        EXPECT_EQ(dos.IsValueInRange(c.value), c.entry) << c.value.AsString();
    EXPECT_EQ(dos.GetMaxIndex(), 181);
    // SetValue snaps to the entry as well: 37 is kept as 25. That is a number and not the off
    // text, so the dependent field stays applicable until the next SetValue.
    dos.SetValue(Am_Value(37));
    EXPECT_EQ(dos.GetValue(), Am_Value(25));
    // "Выкл." switches the carrier-loss timer and the criteria off.
    EXPECT_TRUE(sys.Get_Object(ZUVSYS_DOS_CARRIER_LOSS).Get(SLOT_APPLICABLE).AsBool());
    dos.SetValue(Am_Value("Выкл."));
    EXPECT_FALSE(sys.Get_Object(ZUVSYS_DOS_CARRIER_LOSS).Get(SLOT_APPLICABLE).AsBool());
    EXPECT_FALSE(sys.Get_Object(ZUVSYS_DOS_CRITERIA).Get(SLOT_APPLICABLE).AsBool());
}

TEST_F(ZuvSys, IdentitiesAndRecordLimits)
{
    auto doc = MakeDoc(Model{});
    const Am_Object sys = Sys(*doc, 1);
    // The upper limits are 57070 = 0xDEEE for the primary ID and 3822 = 0xEEE for the group ID;
    // the lower ones are 1 and 0. A value outside them can still be set, and SLOT_VALID is what
    // reports it.
    const struct {
        Am_Slot_Key key;
        long value;
        bool valid;
    } cases[] = {{ZUVSYS_PRIMARY_ID, 0, false},    {ZUVSYS_PRIMARY_ID, 1, true}, {ZUVSYS_PRIMARY_ID, 57070, true},
                 {ZUVSYS_PRIMARY_ID, 57071, false}, {ZUVSYS_GROUP_ID, 0, true},   {ZUVSYS_GROUP_ID, 3822, true},
                 {ZUVSYS_GROUP_ID, 3823, false}};
    for (const auto& c : cases) {
        sys.Get_Object(c.key).Set(SLOT_VALUE, c.value);
        EXPECT_EQ(sys.Get_Object(c.key).Get(SLOT_VALID).AsBool(), c.valid) << c.key << " " << c.value;
    }
    CDbRecSet set(Part(*doc, ZUVSYS_RECSET));
    EXPECT_EQ(set.GetNumberOfRecords(), 1);
    // A set holds between one and four records: the only record cannot be deleted, and 1 + 3 fills
    // the set, so one more is refused.
    EXPECT_FALSE(set.DeleteRecords(1));
    EXPECT_TRUE(set.AddRecordsAtEnd(3));
    EXPECT_FALSE(set.AddRecordsAtEnd(1));
    // Remote monitor is never offered on a portable.
    doc->GetModelCaps().portable = 1;
    // The mode is set while the model is still portable and then left alone, so the portable flag
    // by itself decides between the two answers.
    doc->GetModelCaps().emerMode = 3;
    EXPECT_FALSE(IsZuvSysRemMonAvailable());
    doc->GetModelCaps().portable = 0;
    EXPECT_TRUE(IsZuvSysRemMonAvailable());
}

// Every field of every system: value and index.
std::map<std::string, std::string> Systems(CTavikDoc& doc)
{
    std::map<std::string, std::string> out;
    const CDbRecSet set(Part(doc, ZUVSYS_RECSET));
    for (int r = 1; r <= set.GetNumberOfRecords(); ++r)
        for (Am_Slot_Key key : set.GetRecord(r).Get_Part_Keys()) {
            const Am_Object f = set.GetRecord(r).Get_Object(key);
            // The key is record/field and the text is value #index, so comparing two maps catches
            // a change of either one, and a failure shows the system and field it is in.
            out[std::to_string(r) + "/" + std::to_string(key)] =
                f.Get(SLOT_VALUE).AsString() + " #" + std::to_string(f.Get(SLOT_LIST_INDEX).AsInt());
        }
    return out;
}

// Block (6,3) on both entry sizes, a model with request-to-talk on the short
// one included: the codes of the identities, the DOS auto-mute and the retry
// wait, and a file that keeps every field.
TEST_F(ZuvSys, TheBlockOnBothEntrySizes)
{
    for (int version : {1, 2}) {
        Model m;
        m.version = version;
        m.zuvLtr = true;
        const std::string path = folder.File("zuv.cpg");
        std::map<std::string, std::string> before;
        MakeCodeplug(path, m, [&](CTavikDoc& doc) {
            // Request-to-talk and JX: fields of the long entry only.
            Part(doc, MDF_PART).Get_Object(MDF_ZUV_RTT).Set(SLOT_VALUE, true);
            doc.GetModelCaps().zuvRttCapable = 1;
            ASSERT_TRUE(CDbRecSet(Part(doc, ZUVSYS_RECSET)).AddRecordsAtEnd(2));
            const Am_Object sys = Sys(doc, 2);
            sys.Get_Object(ZUVSYS_PRIMARY_ID).Set(SLOT_VALUE, 0x1234L);
            sys.Get_Object(ZUVSYS_GROUP_ID).Set(SLOT_VALUE, 0x111L);
            CDbRange(sys.Get_Object(ZUVSYS_DOS_AUTO_MUTE)).SetValue(Am_Value(4500));
            CDbRange(sys.Get_Object(ZUVSYS_RETRY_WAIT)).SetValue(Am_Value(17.0));
            Sys(doc, 3).Get_Object(ZUVSYS_GROUP_ID).Set(SLOT_VALUE, 3822L);
            CDbRange(Sys(doc, 3).Get_Object(ZUVSYS_DOS_AUTO_MUTE)).SetValue(Am_Value("Выкл."));
            // Taken after the last edit, so the map holds what the file is built from; it is
            // compared once the file has been opened again.
            before = Systems(doc);
        });
        // Version 1 has entries of 25 bytes, version 2 of 30. The offsets read below are the same
        // in both.
        const size_t size = version == 1 ? 25 : 30;
        CcgQelUp up;
        std::string error;
        ASSERT_TRUE(up.LoadImage(doctest::FileImage(path), error)) << error;
        Bytes bytes;
        ASSERT_TRUE(up.GetBlockBytes(CcgBlockID(6, 3), bytes));
        ASSERT_GE(bytes.size(), 3 * size);
        const uint8_t* e2 = bytes.data() + bytes.size() - 2 * size;
        const uint8_t* e3 = bytes.data() + bytes.size() - size;
        EXPECT_EQ(e2[6] << 8 | e2[7], 0x1234) << version;
        // IDs are stored high byte first. A group ID is stored on a base of 0xE000: 0x111 becomes
        // 0xE111, and 3822 (0xEEE) of system 3 becomes 0xEEEE.
        EXPECT_EQ(e2[8] << 8 | e2[9], 0xE111) << version;
        // 4500 / 25 = 180, one less than its range entry 181. In the same way the off text, entry
        // 1, is stored as 0 in system 3.
        EXPECT_EQ(e2[4], 180) << version;
        // The retry wait is stored in tenths: 17.0 becomes 170.
        EXPECT_EQ(e2[10], 170) << version;
        EXPECT_EQ(e3[8] << 8 | e3[9], 0xEEEE) << version;
        EXPECT_EQ(e3[4], 0) << version;

        boxes.shown.clear();
        auto doc = Open(path);
        EXPECT_THAT(boxes.Texts(), ::testing::IsEmpty()) << version;
        EXPECT_EQ(CurrentModelCaps().zuvRttCapable, 1) << version;
        EXPECT_EQ(Systems(*doc), before) << version;
    }
}

}} // namespace

namespace { namespace TAVIK_TEST_FILE {

// A file keeps a primary ID the radio does not accept; a radio write refuses
// it, naming the system and the field.
TEST_F(ZuvSys, AnInvalidPrimaryIdIsSavedButNotWritten)
{
    const std::string path = folder.File("primary.cpg");
    auto doc = MakeDoc(Model{});
    ASSERT_TRUE(CDbRecSet(Part(*doc, ZUVSYS_RECSET)).AddRecordsAtEnd(1));
    // 0xDEEF is 57071, one above the highest valid primary ID.
    Sys(*doc, 2).Get_Object(ZUVSYS_PRIMARY_ID).Set(SLOT_VALUE, 0xDEEFL);
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    auto reopened = Open(path);
    EXPECT_EQ(Sys(*reopened, 2).Get_Object(ZUVSYS_PRIMARY_ID).Get(SLOT_VALUE).AsLong(), 0xDEEF);

    // A second document has been opened since, so the first one is made current again before it
    // packs.
    doc->MakeContextCurrent();
    boxes.shown.clear();
    doc->SetQelCallingAppInfo(UDC_PACK, 0);
    std::vector<uint8_t> image;
    EXPECT_FALSE(doc->PackCodeplug(image));
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_THAT(boxes.shown[0].text, ::testing::HasSubstr("Система Zuv-2"));
    EXPECT_THAT(boxes.shown[0].text, ::testing::HasSubstr("Первичный ID"));
    EXPECT_THAT(boxes.shown[0].text, ::testing::HasSubstr("DEEF"));
}

// A group ID stored below 0xE000 loads as an invalid field, said once.
TEST_F(ZuvSys, AStoredGroupIdBelowTheBaseLoadsInvalid)
{
    const std::string path = folder.File("group.cpg");
    MakeCodeplug(path, Model{}, [](CTavikDoc& doc) { CDbRecSet(Part(doc, ZUVSYS_RECSET)).AddRecordsAtEnd(1); });
    doctest::EditFileImage(path, [](Bytes& image) {
        CcgQelUp up;
        std::string error;
        ASSERT_TRUE(up.LoadImage(image, error)) << error;
        CcgImageBlockInfo info;
        ASSERT_TRUE(up.GetBlockInfo(CcgBlockID(6, 3), info));
        Bytes bytes;
        ASSERT_TRUE(up.GetBlockBytes(CcgBlockID(6, 3), bytes));
        // e counts back from the end of the block: 1 is system 2, 2 is system 1. The default model
        // has 25-byte entries.
        for (size_t e = 1; e <= 2; ++e) {
            uint8_t* entry = image.data() + info.headerAddress + bytes.size() - e * 25;
            entry[8] = 0x12;   // 0x1234
            entry[9] = 0x34;
        }
        uint8_t* base = image.data() + 128;
        // The checksum is taken with its own field at zero, so the field is cleared first, and
        // both steps come after the data edits. The number of bytes to sum is the 16-bit value at
        // base + 4.
        cgPutBE32(base + 6, 0);
        cgPutBE32(base + 6, cgCrc32(base, cgGetBE16(base + 4)));
    });
    boxes.shown.clear();
    auto doc = Open(path);
    ASSERT_EQ(boxes.shown.size(), 1u) << ::testing::PrintToString(boxes.Texts());
    EXPECT_TRUE(sigtest::ReportNames(boxes.shown[0].text, ZUVSYS_GROUP_ID, 1)) << boxes.shown[0].text;
    EXPECT_TRUE(sigtest::ReportNames(boxes.shown[0].text, ZUVSYS_GROUP_ID, 2)) << boxes.shown[0].text;
    EXPECT_FALSE(Sys(*doc, 1).Get_Object(ZUVSYS_GROUP_ID).Get(SLOT_VALID).AsBool());
}

}} // namespace

namespace { namespace TAVIK_TEST_FILE {

// Codes past their list or range load as they are, are named once, and go
// back to the file byte for byte.
TEST_F(ZuvSys, StoredCodesPastTheirListsLoadAsTheyAreAndAreReported)
{
    const std::string path = folder.File("codes.cpg");
    MakeCodeplug(path, Model{}, [](CTavikDoc& doc) { CDbRecSet(Part(doc, ZUVSYS_RECSET)).AddRecordsAtEnd(1); });
    Bytes edited;
    doctest::EditFileImage(path, [&](Bytes& image) {
        CcgQelUp up;
        std::string error;
        ASSERT_TRUE(up.LoadImage(image, error)) << error;
        CcgImageBlockInfo info;
        ASSERT_TRUE(up.GetBlockInfo(CcgBlockID(6, 3), info));
        Bytes bytes;
        ASSERT_TRUE(up.GetBlockBytes(CcgBlockID(6, 3), bytes));
        uint8_t* second = image.data() + info.headerAddress + bytes.size() - 25;
        // The code sits in the top two bits; the OR sets both, whatever they were, and leaves the
        // six lower bits alone.
        second[1] |= 0xC0;    // call alert: code 3 of a three-item list
        uint8_t* base = image.data() + 128;
        cgPutBE32(base + 6, 0);
        cgPutBE32(base + 6, cgCrc32(base, cgGetBE16(base + 4)));
        edited = Bytes(second, second + 25);
    });
    boxes.shown.clear();
    auto doc = Open(path);
    ASSERT_EQ(boxes.shown.size(), 1u) << ::testing::PrintToString(boxes.Texts());
    EXPECT_TRUE(sigtest::ReportNames(boxes.shown[0].text, ZUVSYS_CA_TYPE, 2)) << boxes.shown[0].text;
    EXPECT_FALSE(sigtest::ReportNames(boxes.shown[0].text, ZUVSYS_CA_TYPE, 1)) << boxes.shown[0].text;
    const Am_Object access = Sys(*doc, 2).Get_Object(ZUVSYS_CA_TYPE);
    // The list index is the code plus one: codes 0 to 2 are entries 1 to 3, and code 3 becomes 4,
    // one past the list.
    EXPECT_EQ(CDbListInfo(access).GetIndex(), 4);
    EXPECT_EQ(access.Get(SLOT_VALUE).AsString(), "");

    const std::string again = folder.File("again.cpg");
    ASSERT_TRUE(doc->OnSaveDocument(again.c_str()));
    CcgQelUp up;
    std::string error;
    ASSERT_TRUE(up.LoadImage(doctest::FileImage(again), error)) << error;
    Bytes bytes;
    ASSERT_TRUE(up.GetBlockBytes(CcgBlockID(6, 3), bytes));
    EXPECT_EQ(Bytes(bytes.end() - 25, bytes.end()), edited);
}

}} // namespace
