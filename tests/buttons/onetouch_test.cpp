// One-touch calls: the eight records, the type choosing the number's set
// (in a new and in a loaded document), the text following the chosen message
// or status, block (4,6) through the roads, and a stored type or number the
// codeplug cannot name. The Zuv message and status sets are stand-ins made
// here (record sets 7315 and 7330 with their text fields).
#include "tests/buttons/mobbtn_fixture.h"
#include "tests/buttons/onetouch_fixture.h"
#include "tests/document/roads_fixture.h"

#include "buttons/buttons.h"
#include "buttons/onetouch.h"
#include "platform/dev/radio_sim.h"

#include <gmock/gmock.h>

namespace { namespace TAVIK_TEST_FILE {

using namespace onetouchtest;

using Bytes = std::vector<uint8_t>;
const CcgBlockID kOneTouchBlock(4, 6);

class OneTouch : public ::testing::Test {
protected:
    void SetUp() override { doctest::RegisterStringsOnce(); }

    Bytes SavedEntries(CTavikDoc& doc, const std::string& name)
    {
        const std::string path = folder.File(name);
        EXPECT_TRUE(doc.OnSaveDocument(path.c_str())) << ::testing::PrintToString(boxes.Texts());
        return mobbtntest::BlockEntry(doctest::FileImage(path), kOneTouchBlock, 24);
    }

    win::ScopedRecordingMessageBoxes boxes;
    doctest::TempFolder folder;
};

TEST_F(OneTouch, EightCallsStartUnassigned)
{
    auto doc = OneTouchDocument(true);
    const CDbRecSet calls(doctest::Part(*doc, ONETOUCH_RECSET));
    ASSERT_TRUE(calls.Valid());
    EXPECT_EQ(calls.GetNumberOfRecords(), 8);
    EXPECT_EQ(calls.GetMinRecords(), 8);
    EXPECT_EQ(calls.GetMaxRecords(), 8);
    EXPECT_EQ(Am_Get_Slot_Key_Name(ONETOUCH_NUMBER), "Настройка вызова одним нажатием-Номер вызова одним нажатием");
    for (int n = 1; n <= 8; ++n) {
        EXPECT_EQ(TypeOf(*doc, n), 1);
        EXPECT_EQ(Call(*doc, n, ONETOUCH_TEXT).Get(SLOT_MAX_LENGTH).AsInt(), 14);
    }
}

// The type moves the number to the first record of its set and packs as
// type - 1, number - 1; a new document switches from the start.
TEST_F(OneTouch, TypeChoosesTheSetAndPacks)
{
    auto doc = OneTouchDocument(true);
    const struct {
        int type, number;           // chosen (number 0: as the type left it)
        int packedType, packedNumber;
        const char* text;
        bool numberApplies, textApplies;
    } cases[] = {
        {2, 0, 1, 0, "Msg 1", true, true},
        {2, 3, 1, 2, "Msg 3", true, true},
        {3, 0, 2, 0, "Status 1", true, true},
        {3, 6, 2, 5, "Status 6", true, true},
        {1, 0, 0, 0, "", false, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        ChooseType(*doc, 1, c.type);
        if (c.number)
            ChooseNumber(*doc, 1, c.number);
        EXPECT_EQ(NumberOf(*doc, 1), c.number ? c.number : 1) << n;
        EXPECT_EQ(TextOf(*doc, 1), c.text) << n;
        EXPECT_EQ(Call(*doc, 1, ONETOUCH_NUMBER).Get(SLOT_APPLICABLE).AsBool(), c.numberApplies) << n;
        EXPECT_EQ(Call(*doc, 1, ONETOUCH_TEXT).Get(SLOT_APPLICABLE).AsBool(), c.textApplies) << n;
        const Bytes entries = SavedEntries(*doc, "t" + std::to_string(n) + ".cpg");
        ASSERT_EQ(entries.size(), 24u);
        EXPECT_EQ(entries[0], c.packedType) << n;
        EXPECT_EQ(entries[1] * 256 + entries[2], c.packedNumber) << n;
        ++n;
    }
    // The text follows the message's edits.
    ChooseType(*doc, 2, 2);
    ChooseNumber(*doc, 2, 3);
    CDbRecSet(doctest::Part(*doc, ZUVMSG_RECSET)).GetRecord(3).Get_Object(ZUVMSG_TEXT).Set(SLOT_VALUE, "Новый");
    EXPECT_EQ(TextOf(*doc, 2), "Новый");
}

TEST_F(OneTouch, LoadedNumbersNameTheirRecordsAndBadEntriesLoadUnassignedWithOneReport)
{
    // A radio with four Zuv messages and six statuses of its own.
    auto doc = OneTouchDocument(false);
    doctest::Part(*doc, MDF_PART).Get_Object(MDF_ZUV_MSG_STATUS).Set(SLOT_VALUE, true);
    doc->GetModelCaps().zuvMsgStatusCapable = 1;
    ASSERT_TRUE(CDbRecSet(doctest::Part(*doc, ZUVMSG_RECSET)).AddRecordsAtEnd(3));
    ASSERT_TRUE(CDbRecSet(doctest::Part(*doc, ZUVSTATUS_RECSET)).AddRecordsAtEnd(5));
    ChooseType(*doc, 1, 2);
    ChooseNumber(*doc, 1, 3);
    ChooseType(*doc, 2, 3);
    ChooseNumber(*doc, 2, 6);
    const std::string path = folder.File("calls.cpg");
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    Bytes entries = mobbtntest::BlockEntry(doctest::FileImage(path), kOneTouchBlock, 24);
    ASSERT_EQ(entries.size(), 24u);
    EXPECT_EQ(Bytes(entries.begin(), entries.begin() + 6), (Bytes{1, 0, 2, 2, 0, 5}));

    // The stored numbers name records of the codeplug's own sets.
    {
        boxes.shown.clear();
        CTavikDoc opened;
        ASSERT_TRUE(opened.OnOpenDocument(path.c_str()));
        EXPECT_THAT(doctest::OtherThanButtonCheck(boxes.Texts()), ::testing::IsEmpty());
        EXPECT_EQ(TypeOf(opened, 1), 2);
        EXPECT_EQ(TypeOf(opened, 2), 3);
        EXPECT_EQ(SavedEntries(opened, "calls2.cpg"), entries);
    }

    // Bad entries: type 7, and a message number past the records.
    Bytes bad = entries;
    bad[6] = 7;
    bad[9] = 1;
    bad[10] = 0;
    bad[11] = 40;
    doctest::EditFileImage(path, [&](Bytes& image) { mobbtntest::PutBlockEntry(image, kOneTouchBlock, bad); });
    boxes.shown.clear();
    CTavikDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(path.c_str()));
    const std::vector<std::string> texts = doctest::OtherThanButtonCheck(boxes.Texts());
    // The bad type and the message past the four are both unassigned, said once.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), std::string(kOneTouchLoadReportText)), 1)
        << ::testing::PrintToString(texts);
    EXPECT_EQ(TypeOf(opened, 3), 1);
    EXPECT_FALSE(Call(opened, 3, ONETOUCH_TYPE).Get(SLOT_VALID).AsBool());
    EXPECT_EQ(TypeOf(opened, 1), 2);
    EXPECT_EQ(TypeOf(opened, 4), 1);
}

TEST_F(OneTouch, FixupPlacesStoredNumbersAndResetsThoseNamingNothing)
{
    // A loaded document's fix-up with the stand-ins present: the number
    // stored in the temporary index names the record.
    auto doc = OneTouchDocument(true);
    const CDbRecSet calls(doctest::Part(*doc, ONETOUCH_RECSET));
    const struct {
        int type, stored;
        int type2, number;
        const char* text;
    } cases[] = {
        {3, 5, 3, 6, "Status 6"},   // type 2 number 5 in the codeplug: the sixth status
        {2, 2, 2, 3, "Msg 3"},
        {2, 4, 1, 1, ""},           // past the four messages
        {3, 6, 1, 1, ""},           // past the six statuses
        {4, 0, 1, 1, ""},           // type 3 in the codeplug
        {1, 0, 1, 1, ""},
    };
    calls.Set(ONETOUCH_SLOT_SWITCHING, false);   // as after an unpack
    for (int i = 0; i < 6; ++i) {
        Call(*doc, i + 1, ONETOUCH_TYPE).Set(SLOT_LIST_INDEX, cases[i].type);
        Call(*doc, i + 1, ONETOUCH_TEMP_INDEX).Set(SLOT_VALUE, cases[i].stored);
    }
    boxes.shown.clear();
    FixupOneTouchAfterLoad();
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{kOneTouchLoadReportText});
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(TypeOf(*doc, i + 1), cases[i].type2) << i;
        EXPECT_EQ(NumberOf(*doc, i + 1), cases[i].number) << i;
        EXPECT_EQ(TextOf(*doc, i + 1), cases[i].text) << i;
        // The calls reset by the fix-up are marked invalid.
        EXPECT_EQ(Call(*doc, i + 1, ONETOUCH_TYPE).Get(SLOT_VALID).AsBool(), i < 2 || i == 5) << i;
    }
    EXPECT_TRUE(doc->HasInvalidField());
    // Choosing a type makes the call valid again.
    for (int n : {3, 4, 5}) {
        ChooseType(*doc, n, 3);
        ChooseType(*doc, n, 1);
        EXPECT_TRUE(Call(*doc, n, ONETOUCH_TYPE).Get(SLOT_VALID).AsBool()) << n;
    }
    EXPECT_FALSE(doc->HasInvalidField());
    // The number chosen after the load is what a save writes, not the
    // stored one the temporary index still holds.
    ChooseNumber(*doc, 2, 1);
    const Bytes entries = SavedEntries(*doc, "fixed.cpg");
    ASSERT_EQ(entries.size(), 24u);
    EXPECT_EQ(Bytes(entries.begin(), entries.begin() + 9), (Bytes{2, 0, 5, 1, 0, 0, 0, 0, 0}));
    // From now on a type change moves the number.
    ChooseType(*doc, 1, 2);
    EXPECT_EQ(NumberOf(*doc, 1), 1);
    EXPECT_EQ(TextOf(*doc, 1), "Msg 1");
}

// A call follows its message or status: deleting an earlier record moves its
// number with the record; deleting the record it names sets it to "Не
// назначено", with one message naming every such call. What is saved and
// reopened is what the table showed.
TEST_F(OneTouch, DeletingTheNamedMessageOrStatusUnassignsTheCallsWithOneMessage)
{
    const struct {
        const char* what;
        int type, number;          // chosen for calls 1 and 2
        Am_Slot_Key set;           // the record set a record is deleted from
        int deleted;
        int type2, number2;        // afterwards
        const char* text;
        bool told;
    } cases[] = {
        {"the named message", 2, 3, ZUVMSG_RECSET, 3, 1, 1, "", true},
        {"an earlier message", 2, 3, ZUVMSG_RECSET, 1, 2, 2, "Msg 3", false},
        {"a later message", 2, 3, ZUVMSG_RECSET, 4, 2, 3, "Msg 3", false},
        {"the last status", 3, 6, ZUVSTATUS_RECSET, 6, 1, 1, "", true},
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto doc = OneTouchDocument(true);
        for (int n : {1, 2}) {
            ChooseType(*doc, n, c.type);
            ChooseNumber(*doc, n, c.number);
        }
        boxes.shown.clear();
        ASSERT_TRUE(CDbRecSet(doctest::Part(*doc, c.set)).DeleteRecords(c.deleted, 1));
        const std::vector<std::string> told = doctest::OtherThanButtonCheck(boxes.Texts());
        if (c.told)
            EXPECT_THAT(told, ::testing::ElementsAre(std::string(kOneTouchReleasedText) +
                                                     "\nВызов одним нажатием 1\nВызов одним нажатием 2"));
        else
            EXPECT_THAT(told, ::testing::IsEmpty());
        for (int n : {1, 2}) {
            EXPECT_EQ(TypeOf(*doc, n), c.type2) << n;
            EXPECT_EQ(NumberOf(*doc, n), c.number2) << n;
            EXPECT_EQ(TextOf(*doc, n), c.text) << n;
            EXPECT_EQ(Call(*doc, n, ONETOUCH_NUMBER).Get(SLOT_APPLICABLE).AsBool(), c.type2 != 1) << n;
        }
        const std::string name = "deleted" + std::to_string(i++) + ".cpg";
        const Bytes entries = SavedEntries(*doc, name);
        ASSERT_EQ(entries.size(), 24u);
        const int packedNumber = c.type2 == 1 ? 0 : c.number2 - 1;
        EXPECT_EQ(Bytes(entries.begin(), entries.begin() + 6),
                  (Bytes{static_cast<uint8_t>(c.type2 - 1), 0, static_cast<uint8_t>(packedNumber),
                         static_cast<uint8_t>(c.type2 - 1), 0, static_cast<uint8_t>(packedNumber)}));

        boxes.shown.clear();
        CTavikDoc opened;
        ASSERT_TRUE(opened.OnOpenDocument(folder.File(name).c_str()));
        EXPECT_THAT(doctest::OtherThanButtonCheck(boxes.Texts()), ::testing::IsEmpty());
        for (int n : {1, 2}) {
            EXPECT_EQ(TypeOf(opened, n), c.type2) << n;
            EXPECT_EQ(NumberOf(opened, n), c.number2) << n;
            EXPECT_EQ(TextOf(opened, n), TextOf(*doc, n)) << n;
        }
    }
}

// Two documents: each has its own unassigned list and switching flag.
TEST_F(OneTouch, EachDocumentKeepsItsOwnState)
{
    auto first = OneTouchDocument(true);
    auto second = OneTouchDocument(true);
    ChooseType(*first, 1, 3);
    ChooseType(*first, 1, 1);
    ChooseType(*second, 1, 2);
    EXPECT_EQ(TextOf(*second, 1), "Msg 1");
    const CDbRecSet a(doctest::Part(*first, ONETOUCH_RECSET));
    const CDbRecSet b(doctest::Part(*second, ONETOUCH_RECSET));
    EXPECT_NE(a.Get(ONETOUCH_SLOT_UNASSIGNED_LIST).AsObject(), b.Get(ONETOUCH_SLOT_UNASSIGNED_LIST).AsObject());
    EXPECT_EQ(CDbRecRefIndex(Call(*first, 1, ONETOUCH_NUMBER)).GetRecSet(),
              CDbRecSet(a.Get(ONETOUCH_SLOT_UNASSIGNED_LIST).AsObject()));
}

class SimDoc : public CTavikDoc {
public:
    int VerifyDeviceIdentity(int, int, std::string, int) override { return 0; }
    int UpdateDbAfterDeviceRead(int, int) override { return 1; }
};

class OneTouchRoundTrip : public roadstest::SimRadioTest {
protected:
    void SetUp() override { doctest::RegisterStringsOnce(); }
    win::ScopedRecordingMessageBoxes boxes;
    doctest::TempFolder folder;
};

// Calls away from their defaults travel unchanged through a save and an
// open, and through a read of the radio and a write back to it.
TEST_F(OneTouchRoundTrip, CallsSurviveSaveOpenAndARadioReadAndWrite)
{
    auto doc = OneTouchDocument(true);
    ChooseType(*doc, 1, 2);
    ChooseNumber(*doc, 1, 3);
    ChooseType(*doc, 2, 3);
    ChooseNumber(*doc, 2, 6);
    ChooseType(*doc, 8, 2);
    const std::string path = folder.File("calls.cpg");
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    const Bytes entry = mobbtntest::BlockEntry(doctest::FileImage(path), kOneTouchBlock, 24);
    const Bytes expected = {1, 0, 2, 2, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0};
    ASSERT_EQ(entry, expected);

    const auto sameCalls = [&](CTavikDoc& other, const char* what) {
        for (int n = 1; n <= kOneTouchCalls; ++n)
            EXPECT_EQ(TypeOf(other, n), TypeOf(*doc, n)) << what << " " << n;
    };
    CTavikDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(path.c_str()));
    sameCalls(opened, "opened");
    const std::string saved = folder.File("calls2.cpg");
    ASSERT_TRUE(opened.OnSaveDocument(saved.c_str()));
    const Bytes image = doctest::FileImage(saved);
    EXPECT_EQ(mobbtntest::BlockEntry(image, kOneTouchBlock, 24), expected);

    StartSim(image);
    SimDoc radio;
    radio.SetCurUUID(GetRadioModels()[0].guid);
    ASSERT_TRUE(radio.OnOpenDocument("COM1.tmpQelDevice")) << ::testing::PrintToString(boxes.Texts());
    sameCalls(radio, "read");
    boxes.responder = [](const win::MessageBoxRequest&) { return IDOK; };
    ASSERT_TRUE(radio.OnQelWriteDevice()) << ::testing::PrintToString(boxes.Texts());
    EXPECT_EQ(mobbtntest::BlockEntry(sim->Image(), kOneTouchBlock, 24), expected);
    EXPECT_THAT(doctest::OtherThanButtonCheck(boxes.Texts()), ::testing::IsEmpty());
}

}} // namespace
