// Four Pilvan and four DTMF systems and thirty calls of each away from their
// defaults survive a save and an open, and a write to the simulated radio
// and a read back, field for field.
#include "tests/document/roads_fixture.h"
#include "tests/tones/pilvan_fixture.h"

#include "conventional/cnvper_db.h"

#include <gmock/gmock.h>

namespace {

using namespace pilvantest;

// Every field of every record of the Pilvan sets, as text.
std::vector<std::string> Describe(CTavikDoc& doc)
{
    std::vector<std::string> out;
    for (Am_Slot_Key setKey : {PILVANSYS_RECSET, PILVANCALL_RECSET, DTMFSYS_RECSET, DTMFCALL_RECSET}) {
        const CDbRecSet set = Set(doc, setKey);
        for (int r = 1; r <= set.GetNumberOfRecords(); ++r) {
            const Am_Object record = set.GetRecord(r);
            for (Am_Slot_Key key : record.Get_Part_Keys()) {
                const Am_Object field = record.Get_Part(key);
                out.push_back(std::to_string(setKey) + ":" + std::to_string(r) + " " + std::to_string(key) + " " +
                              field.Get(SLOT_VALUE).AsString() + " " + std::to_string(Index(field)));
            }
        }
    }
    return out;
}

// The lines where two descriptions differ.
std::vector<std::string> Differences(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const std::string x = i < a.size() ? a[i] : "(none)";
        const std::string y = i < b.size() ? b[i] : "(none)";
        if (x != y)
            out.push_back(x + " | " + y);
    }
    return out;
}

void FillAwayFromDefaults(CTavikDoc& doc)
{
    const CDbRecSet personalities(Part(doc, CNVPER_RECSET));
    while (personalities.GetNumberOfRecords() < 4)
        ASSERT_TRUE(personalities.AddRecordsAtEnd(1));
    const CDbRecSet systems = Set(doc, PILVANSYS_RECSET);
    ASSERT_TRUE(systems.AddRecordsAtEnd(4 - systems.GetNumberOfRecords()));
    for (int r = 1; r <= 4; ++r) {
        const Am_Object s = systems.GetRecord(r);
        s.Get_Object(PILVANSYS_PTT_SIDETONE).Set(SLOT_VALUE, r % 2 == 0);
        s.Get_Object(PILVANSYS_SHORT_PTT_SIDETONE).Set(SLOT_VALUE, r % 2 == 1);
        s.Get_Object(PILVANSYS_DELAY).Set(SLOT_VALUE, 25 * r * 7);
        s.Get_Object(PILVANSYS_CA_LED).Set(SLOT_VALUE, false);
        s.Get_Object(PILVANSYS_CA_TONE_AUTO_RESET).Set(SLOT_VALUE, true);
        s.Get_Object(PILVANSYS_RINDO_LED).Set(SLOT_VALUE, r == 3);
        s.Get_Object(PILVANSYS_AUTO_RESET_TMR_TYPE).Set(SLOT_LIST_INDEX, r);
        s.Get_Object(PILVANSYS_THRESHOLD).Set(SLOT_VALUE, Am_Value(1000L * r + 7));
        if (r == 4) {   // Rindo decoding instead of the call alert
            s.Get_Object(PILVANSYS_CA_TYPE).Set(SLOT_LIST_INDEX, 1);
            s.Get_Object(PILVANSYS_RINDO_DEC).Set(SLOT_VALUE, true);
        }
        s.Get_Object(PILVANSYS_CALL_FORMAT).Set(SLOT_LIST_INDEX, 6 + r);
        s.Get_Object(PILVANSYS_TONE_A_CODE).Set(SLOT_LIST_INDEX, 10 * r);
        s.Get_Object(PILVANSYS_TONE_B_FREQ).Set(SLOT_VALUE, 1000.0 + r / 10.0);
        s.Get_Object(PILVANSYS_TONE_C_FREQ).Set(SLOT_VALUE, 2468.2);
        s.Get_Object(PILVANSYS_TONE_D_FREQ).Set(SLOT_VALUE, 3000.0 + r);
    }
    const CDbRecSet calls = Set(doc, PILVANCALL_RECSET);
    ASSERT_TRUE(calls.AddRecordsAtEnd(30 - calls.GetNumberOfRecords()));
    for (int r = 1; r <= 30; ++r) {
        const Am_Object c = calls.GetRecord(r);
        if (r % 3 == 0)
            c.Get_Object(PILVANCALL_NAME).Set(SLOT_VALUE, std::string("Вызов ") + std::to_string(r));
        c.Get_Object(PILVANCALL_SYS_PTR).Set(SLOT_LIST_INDEX, 1 + r % 4);
        CDbListInfo(c.Get_Object(PILVANCALL_BASE_PER)).SetIndex(1 + r % 5);
        c.Get_Object(PILVANCALL_STRIP_EKTO_NEMRA).Set(SLOT_VALUE, r % 2 == 0);
        c.Get_Object(PILVANCALL_CALL_FORMAT).Set(SLOT_LIST_INDEX, 1 + r % 2);
        c.Get_Object(PILVANCALL_TONE_A_FREQ).Set(SLOT_VALUE, 288.5 + r);
        c.Get_Object(PILVANCALL_TONE_B_CODE).Set(SLOT_LIST_INDEX, r);
    }

    const CDbRecSet dtmfSystems = Set(doc, DTMFSYS_RECSET);
    ASSERT_TRUE(dtmfSystems.AddRecordsAtEnd(4 - dtmfSystems.GetNumberOfRecords()));
    for (int r = 1; r <= 4; ++r) {
        const Am_Object s = dtmfSystems.GetRecord(r);
        s.Get_Object(DTMFSYS_PRIMARY_ID).Set(SLOT_VALUE, std::string("90*#").substr(0, static_cast<std::size_t>(r)));
        s.Get_Object(DTMFSYS_GROUP_ID).Set(SLOT_VALUE, std::string("7654321").substr(0, static_cast<std::size_t>(r + 3)));
        s.Get_Object(DTMFSYS_PTT_ID_TYPE).Set(SLOT_LIST_INDEX, r);
        s.Get_Object(DTMFSYS_PTT_SIDETONE).Set(SLOT_VALUE, r % 2 == 0);
        s.Get_Object(DTMFSYS_SHORT_PTT_SIDETONE).Set(SLOT_VALUE, true);
        s.Get_Object(DTMFSYS_DISPLAY_DEC_ID).Set(SLOT_VALUE, false);
        s.Get_Object(DTMFSYS_AUTO_RESET_TMR_TYPE).Set(SLOT_LIST_INDEX, r);
        s.Get_Object(DTMFSYS_DELAY).Set(SLOT_VALUE, 100 * r);
        s.Get_Object(DTMFSYS_RESET_TIME).Set(SLOT_VALUE, 1.0 + r / 10.0);
        s.Get_Object(DTMFSYS_TONE_DURATION).Set(SLOT_VALUE, 200 + 25 * r);
        s.Get_Object(DTMFSYS_TONE_INTERVAL).Set(SLOT_VALUE, 6400);
        s.Get_Object(DTMFSYS_ACK_TYPE).Set(SLOT_LIST_INDEX, 1 + r % 3);
        s.Get_Object(DTMFSYS_ACK_PRETIME).Set(SLOT_VALUE, 25 * r);
        s.Get_Object(DTMFSYS_ACK_DIGIT).Set(SLOT_VALUE, std::string(r == 2 ? "#" : "7"));
        s.Get_Object(DTMFSYS_FIXED_RETRY_TIME).Set(SLOT_VALUE, 1.5 * r);
    }
    const CDbRecSet dtmfCalls = Set(doc, DTMFCALL_RECSET);
    ASSERT_TRUE(dtmfCalls.AddRecordsAtEnd(30 - dtmfCalls.GetNumberOfRecords()));
    for (int r = 1; r <= 30; ++r) {
        const Am_Object c = dtmfCalls.GetRecord(r);
        if (r % 4 == 0)
            c.Get_Object(DTMFCALL_NAME).Set(SLOT_VALUE, std::string("Диспетчер ") + std::to_string(r));
        c.Get_Object(DTMFCALL_CALL_ID).Set(SLOT_VALUE, std::to_string(1000 + r * 37) + "*");
        c.Get_Object(DTMFCALL_SYS_PTR).Set(SLOT_LIST_INDEX, 1 + r % 4);
        CDbListInfo(c.Get_Object(DTMFCALL_BASE_PER)).SetIndex(1 + r % 5);
        c.Get_Object(DTMFCALL_STRIP_EKTO_NEMRA).Set(SLOT_VALUE, r % 3 == 0);
        c.Get_Object(DTMFCALL_WAIT_ACK).Set(SLOT_VALUE, r % 2 == 0);
    }
}

class PilvanRoundTrip : public roadstest::SimRadioTest {
protected:
    void SetUp() override
    {
        RegisterStringsOnce();
        source = folder.File("pilvan.cpg");
        PilvanModel model;
        model.russian = true;
        auto doc = OpenPilvanDoc(source, model);
        FillAwayFromDefaults(*doc);
        ASSERT_TRUE(doc->OnSaveDocument(source.c_str()));
        boxes.shown.clear();
    }
    win::ScopedRecordingMessageBoxes boxes;
    TempFolder folder;
    std::string source;
};

TEST_F(PilvanRoundTrip, SaveAndOpenKeepEveryField)
{
    CTavikDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(source.c_str()));
    EXPECT_EQ(Set(doc, PILVANSYS_RECSET).GetNumberOfRecords(), 4);
    EXPECT_EQ(Set(doc, PILVANCALL_RECSET).GetNumberOfRecords(), 30);
    EXPECT_EQ(Text(Sys(doc, 3, PILVANSYS_CALL_FORMAT)), "A-B/A-D/C-D");
    EXPECT_EQ(Text(Sys(doc, 3, PILVANSYS_TONE_A_CODE)), PilvanToneCode(30));
    EXPECT_DOUBLE_EQ(Hz(Sys(doc, 4, PILVANSYS_TONE_D_FREQ)), 3004.0);
    EXPECT_TRUE(Sys(doc, 4, PILVANSYS_RINDO_DEC).Get(SLOT_VALUE).AsBool());
    EXPECT_EQ(Sys(doc, 3, PILVANSYS_THRESHOLD).Get(SLOT_VALUE).AsInt(), 3007);
    EXPECT_EQ(Text(Call(doc, 9, PILVANCALL_NAME)), "Вызов 9");
    EXPECT_EQ(Text(Call(doc, 10, PILVANCALL_NAME)), "Pilvan Call 10");
    EXPECT_EQ(Text(Call(doc, 4, PILVANCALL_BASE_PER)), "Конвенциональн-4");
    EXPECT_EQ(Entries(source, kCallBlock)[2][0], 3);
    EXPECT_EQ(Index(Call(doc, 3, PILVANCALL_SYS_PTR)), 4);
    EXPECT_EQ(Index(Call(doc, 6, PILVANCALL_SYS_PTR)), 3);
    EXPECT_EQ(Text(Call(doc, 17, PILVANCALL_TONE_B_CODE)), " ");   // a long tone
    EXPECT_EQ(Text(Call(doc, 18, PILVANCALL_TONE_B_CODE)), PilvanToneCode(18));
    EXPECT_EQ(Text(DSys(doc, 3, DTMFSYS_PRIMARY_ID)), "90*");
    EXPECT_EQ(Text(DSys(doc, 2, DTMFSYS_ACK_DIGIT)), "#");
    EXPECT_DOUBLE_EQ(DSys(doc, 4, DTMFSYS_FIXED_RETRY_TIME).Get(SLOT_VALUE).AsDouble(), 6.0);
    EXPECT_EQ(Text(DCall(doc, 8, DTMFCALL_NAME)), "Диспетчер 8");
    EXPECT_EQ(Text(DCall(doc, 5, DTMFCALL_CALL_ID)), "1185*");
    EXPECT_TRUE(DCall(doc, 6, DTMFCALL_WAIT_ACK).Get(SLOT_VALUE).AsBool());
    EXPECT_EQ(Index(DCall(doc, 7, DTMFCALL_SYS_PTR)), 4);

    const std::string saved = folder.File("saved.cpg");
    ASSERT_TRUE(doc.OnSaveDocument(saved.c_str()));
    EXPECT_EQ(Entries(saved, kSysBlock), Entries(source, kSysBlock));
    EXPECT_EQ(Entries(saved, kCallBlock), Entries(source, kCallBlock));
    EXPECT_EQ(Entries(saved, kDtmfSysBlock), Entries(source, kDtmfSysBlock));
    EXPECT_EQ(Entries(saved, kDtmfCallBlock), Entries(source, kDtmfCallBlock));
    CTavikDoc again;
    ASSERT_TRUE(again.OnOpenDocument(saved.c_str()));
    EXPECT_THAT(Differences(Describe(again), Describe(doc)), ::testing::IsEmpty());
    EXPECT_THAT(boxes.Texts(), ::testing::IsEmpty());
}

// A document whose write road goes straight to packing and writing.
class WritingDoc : public CTavikDoc {
public:
    int CheckBeforeDeviceWrite(int, int, int, int, CcgQelUp*, unsigned char&, unsigned char&,
                               const std::vector<uint8_t>*) override
    {
        return 1;
    }
    int VerifyDeviceIdentity(int, int, std::string, int) override { return 0; }
    int UpdateDbAfterDeviceRead(int, int) override { return 1; }
};

TEST_F(PilvanRoundTrip, AWriteAndAReadKeepEveryField)
{
    // The radio, of the same model, starts with a new codeplug: everything
    // Pilvan it ends with comes from the write.
    const std::string blank = folder.File("blank.cpg");
    PilvanModel model;
    model.russian = true;
    OpenPilvanDoc(blank, model);
    StartSim(FileImage(blank));
    WritingDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(source.c_str()));
    ASSERT_TRUE(doc.OnQelWriteDevice()) << ::testing::PrintToString(boxes.Texts());

    CTavikDoc read;
    read.SetCurUUID(GetRadioModels()[0].guid);
    ASSERT_TRUE(read.OnOpenDocument("COM1.tmpQelDevice")) << ::testing::PrintToString(boxes.Texts());
    EXPECT_THAT(Differences(Describe(read), Describe(doc)), ::testing::IsEmpty());
    EXPECT_EQ(Sys(read, 2, PILVANSYS_THRESHOLD).Get(SLOT_VALUE).AsInt(), 2007);
    EXPECT_EQ(Text(DCall(read, 30, DTMFCALL_CALL_ID)), "2110*");
    EXPECT_THAT(boxes.Texts(), ::testing::IsEmpty());
}

} // namespace
