// Scan lists through the whole document: a codeplug with two lists opens,
// saves and opens again with every field and the bytes of blocks (2,0) and
// (2,1) unchanged; read from the simulated radio and written back, the
// radio's image stays as it was.
#include "tests/document/doc_fixture.h"
#include "tests/document/roads_fixture.h"

#include "conventional/scan_db.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <iterator>

namespace { namespace TAVIK_TEST_FILE {

using namespace doctest;
using Bytes = std::vector<uint8_t>;

// Both tests compare these blocks through ScanBlockBytes, so an id added here is covered by the
// file round trip and the radio round trip alike.
const CcgBlockID kScanBlocks[] = {{2, 0}, {2, 1}};

// Unpacks a whole codeplug image and returns the listed blocks keyed by id. A load or lookup that
// fails marks the test failed but does not stop it, so the map still gets an entry for each id.
std::map<CcgBlockID, Bytes> ScanBlockBytes(const Bytes& image)
{
    CcgQelUp up;
    std::string error;
    EXPECT_TRUE(up.LoadImage(image, error)) << error;
    std::map<CcgBlockID, Bytes> blocks;
    for (const CcgBlockID& id : kScanBlocks)
        EXPECT_TRUE(up.GetBlockBytes(id, blocks[id])) << id.ToString();
    return blocks;
}

// Record numbers start at 1. The record is looked up again on every call, so callers need not hold
// on to the record set.
Am_Object List(CTavikDoc& doc, int n) { return CDbRecSet(Part(doc, SCAN_RECSET)).GetRecord(n); }
Am_Object Member(CTavikDoc& doc, int list, int n)
{
    return CDbRecSet(List(doc, list).Get_Part(SCAN_MEM_RECSET)).GetRecord(n);
}
void Put(const Am_Object& record, Am_Slot_Key key, const Am_Value& value) { record.Get_Object(key).Set(SLOT_VALUE, value); }
// Selects by list position, found from the text, where Put writes SLOT_VALUE directly. A failed
// assertion returns from this helper alone: the caller goes on with its next line, though the test
// is already failed.
void Choose(const Am_Object& record, Am_Slot_Key key, const std::string& text)
{
    const CDbListInfo list(record.Get_Object(key));
    ASSERT_TRUE(list.SetIndex(list.GetIndexForValue(Am_Value(text)))) << text;
}

// Every field of every scan list and member as "list/member key value index
// applicable" (not the codes kept for the codeplug alone).
std::vector<std::string> DescribeScan(CTavikDoc& doc)
{
    std::vector<std::string> out;
    const CDbRecSet lists(Part(doc, SCAN_RECSET));
    auto describe = [&out](const Am_Object& record, const std::string& at) {
        const Am_Slot_Key codes[] = {SCAN_TX_PER_TYPE_CP,  SCAN_TX_PER_INDEX_CP,  SCAN_TX_GROUP_CP,
                                     SCAN_MEM_PER_TYPE_CP, SCAN_MEM_PER_INDEX_CP, SCAN_MEM_GROUP_CP};
        for (Am_Slot_Key key : record.Get_Part_Keys()) {
            const Am_Object part = record.Get_Part(key);
            // Nested record sets are skipped here because the loop below walks the members itself.
            // A member's line starts with its place, so the group of member 3 in list 1 starts
            // with "1/3", then its key, then "Группа-1".
            if (std::find(std::begin(codes), std::end(codes), key) == std::end(codes) && !CDbRecSet::Is(part))
                out.push_back(at + " " + std::to_string(key) + " " + part.Get(SLOT_VALUE).AsString() + " " +
                              part.Get(SLOT_LIST_INDEX).AsString() + " " + part.Get(SLOT_APPLICABLE).AsString());
        }
    };
    // Both loops run from 1 to the count inclusive. The fixed order lets two descriptions be
    // compared line by line, and a lost list or member shows as a shorter vector.
    for (int l = 1; l <= lists.GetNumberOfRecords(); ++l) {
        describe(lists.GetRecord(l), std::to_string(l));
        const CDbRecSet members(lists.GetRecord(l).Get_Part(SCAN_MEM_RECSET));
        for (int m = 1; m <= members.GetNumberOfRecords(); ++m)
            describe(members.GetRecord(m), std::to_string(l) + "/" + std::to_string(m));
    }
    return out;
}

// A JX codeplug with two scan lists: JX and conventional members, "Все
// группы", the priority members set, times that are not the defaults.
void MakeScanCodeplug(const std::string& path)
{
    auto doc = NewDocument(GetRadioModels()[0].guid);
    const Am_Object mdf = Part(*doc, MDF_PART);
    mdf.Get_Object(MDF_LTR_CAPABLE).Set(SLOT_VALUE, true);
    mdf.Get_Object(MDF_SCAN_PRIORITY).Set(SLOT_LIST_INDEX, 3);
    // The new document already holds one list, so adding one gives the two that the open test
    // expects.
    ASSERT_TRUE(CDbRecSet(Part(*doc, SCAN_RECSET)).AddRecordsAtEnd(1));
    const Am_Object first = List(*doc, 1);
    Choose(Member(*doc, 1, 1), SCAN_MEM_PER, "Транкинг JX-1");     // all groups
    Choose(Member(*doc, 1, 2), SCAN_MEM_PER, "Конвенциональн-1");
    Choose(Member(*doc, 1, 3), SCAN_MEM_PER, "Транкинг JX-1");
    // Member 1 has the same choice in SCAN_MEM_PER but no group chosen, and is expected to read
    // "Все группы". This choice makes member 3 the case of a single named group.
    Choose(Member(*doc, 1, 3), SCAN_MEM_GROUP, "Группа-1");
    Choose(Member(*doc, 1, 4), SCAN_MEM_PER, "Выбранная");
    Put(first, SCAN_PRIORITY1, true);
    Put(first, SCAN_PRIORITY2, true);
    Put(first, SCAN_PRIORITY_INTERVAL, 3250);
    Put(first, SCAN_SIG_WAIT, 1025);
    Put(first, SCAN_ACTIVITY_SEARCH, 300);
    Choose(first, SCAN_TX_PER, "Транкинг JX-1");
    Choose(first, SCAN_EKTO_TYPE, "Приоритетные каналы");
    const Am_Object second = List(*doc, 2);
    Choose(second, SCAN_TX_PER, "Конвенциональн-1");
    // Members 1 to 15 of this list are left untouched here, so an entry at a high position after
    // unset ones has to survive too.
    Choose(Member(*doc, 2, 16), SCAN_MEM_PER, "Конвенциональн-1");
    Put(second, SCAN_USER_PROG, true);
    Put(second, SCAN_EKTO_LOCKOUT, false);
    Choose(second, SCAN_SIG_TYPE, "Выкл.");
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
}

class ScanListRoundTrip : public roadstest::SimRadioTest {
protected:
    void SetUp() override
    {
        RegisterStringsOnce();
        source = folder.File("scan.cpg");
        MakeScanCodeplug(source);
        // The recorder is a member and is already in place while the codeplug is built. Clearing
        // it keeps messages from that step out of the tests' own checks.
        boxes.shown.clear();
    }
    win::ScopedRecordingMessageBoxes boxes;
    TempFolder folder;
    std::string source;
};

TEST_F(ScanListRoundTrip, OpenSaveOpenKeepsEveryFieldAndTheBlockBytes)
{
    CTavikDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(source.c_str()));
    // The literal values up to the save are needed because the later comparison sets one opened
    // document against another: a field lost on the first save would be missing from both and
    // still match.
    EXPECT_EQ(CDbRecSet(Part(doc, SCAN_RECSET)).GetNumberOfRecords(), 2);
    EXPECT_EQ(Member(doc, 1, 1).Get_Object(SCAN_MEM_GROUP).Get(SLOT_VALUE).AsString(), "Все группы");
    EXPECT_TRUE(Member(doc, 1, 1).Get_Object(SCAN_MEM_ALL_GROUPS).Get(SLOT_VALUE).AsBool());
    EXPECT_EQ(Member(doc, 1, 3).Get_Object(SCAN_MEM_GROUP).Get(SLOT_VALUE).AsString(), "Группа-1");
    EXPECT_EQ(Member(doc, 1, 2).Get_Object(SCAN_MEM_PER).Get(SLOT_VALUE).AsString(), "Конвенциональн-1");
    EXPECT_EQ(List(doc, 1).Get_Object(SCAN_TX_PER).Get(SLOT_VALUE).AsString(), "Транкинг JX-1");
    EXPECT_EQ(List(doc, 1).Get_Object(SCAN_PRIORITY_INTERVAL).Get(SLOT_VALUE).AsInt(), 3250);
    EXPECT_TRUE(List(doc, 1).Get_Object(SCAN_PRIORITY2).Get(SLOT_APPLICABLE).AsBool());
    EXPECT_EQ(List(doc, 2).Get_Object(SCAN_SIG_TYPE).Get(SLOT_VALUE).AsString(), "Выкл.");

    const std::string saved = folder.File("saved.cpg");
    ASSERT_TRUE(doc.OnSaveDocument(saved.c_str()));
    // Just the two scan blocks are compared, so a difference elsewhere in the saved file does not
    // fail this test.
    EXPECT_EQ(ScanBlockBytes(FileImage(saved)), ScanBlockBytes(FileImage(source)));

    CTavikDoc again;
    ASSERT_TRUE(again.OnOpenDocument(saved.c_str()));
    EXPECT_EQ(DescribeScan(again), DescribeScan(doc));
    EXPECT_THAT(OtherThanButtonCheck(boxes.Texts()), ::testing::IsEmpty());
}

// Replaces the identity check and the database update after a read with fixed results, so neither
// decides how the simulated read and write end.
class SimWriteDoc : public CTavikDoc {
public:
    int VerifyDeviceIdentity(int, int, std::string, int) override { return 0; }
    int UpdateDbAfterDeviceRead(int, int) override { return 1; }
};

TEST_F(ScanListRoundTrip, ARadioReadAndWrittenBackKeepsItsScanBlocks)
{
    const Bytes image = FileImage(source);
    // The simulated radio must hold the image before the document opens, since the open below
    // reads from the device and not from a file.
    StartSim(image);
    SimWriteDoc doc;
    doc.SetCurUUID(GetRadioModels()[0].guid);
    ASSERT_TRUE(doc.OnOpenDocument("COM1.tmpQelDevice")) << ::testing::PrintToString(boxes.Texts());
    EXPECT_EQ(List(doc, 1).Get_Object(SCAN_TX_PER).Get(SLOT_VALUE).AsString(), "Транкинг JX-1");
    // Set only after the read, so the answer OK goes to the questions of the write and the read
    // has to succeed without it.
    boxes.responder = [](const win::MessageBoxRequest&) { return IDOK; };
    ASSERT_TRUE(doc.OnQelWriteDevice()) << ::testing::PrintToString(boxes.Texts());
    // The local image is const and serves as the reference for what the radio holds after the
    // write.
    EXPECT_EQ(ScanBlockBytes(sim->Image()), ScanBlockBytes(image));
}

}} // namespace
