// Four Pilvan and four DTMF systems and thirty calls of each away from their
// defaults survive a save and an open, and a write to the simulated radio
// and a read back, field for field; so do four phone systems, a full phone
// list and the call list of sixty calls.
#include "tests/document/roads_fixture.h"
#include "tests/tones/phone_fixture.h"
#include "tests/tones/pilvan_fixture.h"

#include "conventional/cnvper_db.h"
#include "identity/model_caps.h"
#include "signalling/zuvcall_db.h"
#include "tones/calllist.h"
#include "tones/phone.h"

#include <gmock/gmock.h>

namespace { namespace TAVIK_TEST_FILE {

using namespace pilvantest;

// Every field of every record of the sets, as text (the Pilvan and DTMF sets
// unless others are named).
std::vector<std::string> Describe(CTavikDoc& doc, std::initializer_list<Am_Slot_Key> sets = {PILVANSYS_RECSET,
                                                                                          PILVANCALL_RECSET,
                                                                                          DTMFSYS_RECSET,
                                                                                          DTMFCALL_RECSET})
{
    // Makes one line for each field in a fixed order of set, record and part, so two documents
    // with the same content give equal vectors.
    std::vector<std::string> out;
    for (Am_Slot_Key setKey : sets) {
        const CDbRecSet set = Set(doc, setKey);
        for (int r = 1; r <= set.GetNumberOfRecords(); ++r) {
            const Am_Object record = set.GetRecord(r);
            // The keys come from the record itself, so a field added to a record later is compared
            // without a change here.
            for (Am_Slot_Key key : record.Get_Part_Keys()) {
                const Am_Object field = record.Get_Part(key);
                // A line reads "set:record key value index". The index stands beside the value so
                // that a changed list choice shows even where the value alone would not tell it.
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
    // Runs to the longer of the two, so lines that only one side has are reported against
    // "(none)". Lines are matched by position: a field lost in the middle shifts the rest, and
    // they show as different too.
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
    // The calls below choose base personalities 1 to 4, so these must exist before the calls are
    // filled.
    const CDbRecSet personalities(Part(doc, CNVPER_RECSET));
    while (personalities.GetNumberOfRecords() < 4)
        ASSERT_TRUE(personalities.AddRecordsAtEnd(1));
    const CDbRecSet systems = Set(doc, PILVANSYS_RECSET);
    // Adds only what is missing, which needs a document with no more than four systems. The call
    // sets below are brought to 30 the same way.
    ASSERT_TRUE(systems.AddRecordsAtEnd(4 - systems.GetNumberOfRecords()));
    for (int r = 1; r <= 4; ++r) {
        const Am_Object s = systems.GetRecord(r);
        s.Get_Object(PILVANSYS_PTT_SIDETONE).Set(SLOT_VALUE, r % 2 == 0);
        s.Get_Object(PILVANSYS_SHORT_PTT_SIDETONE).Set(SLOT_VALUE, r % 2 == 1);
        // Gives 175, 350, 525 and 700, all multiples of the packing step of 25, so no value is
        // rounded on the way.
        s.Get_Object(PILVANSYS_DELAY).Set(SLOT_VALUE, 25 * r * 7);
        s.Get_Object(PILVANSYS_CA_LED).Set(SLOT_VALUE, false);
        s.Get_Object(PILVANSYS_CA_TONE_AUTO_RESET).Set(SLOT_VALUE, true);
        s.Get_Object(PILVANSYS_RINDO_LED).Set(SLOT_VALUE, r == 3);
        s.Get_Object(PILVANSYS_AUTO_RESET_TMR_TYPE).Set(SLOT_LIST_INDEX, r);
        // Gives 1007 to 4007, different in each system and with both bytes in use, so a lost or
        // swapped byte would show.
        s.Get_Object(PILVANSYS_THRESHOLD).Set(SLOT_VALUE, Am_Value(1000L * r + 7));
        if (r == 4) {   // Rindo decoding instead of the call alert
            // The alert has to go to "Нет" first, since Rindo decoding does not apply while an
            // alert is chosen.
            s.Get_Object(PILVANSYS_CA_TYPE).Set(SLOT_LIST_INDEX, 1);
            s.Get_Object(PILVANSYS_RINDO_DEC).Set(SLOT_VALUE, true);
        }
        // Formats 7 to 10. System 3 gets index 9, "A-B/A-D/C-D", which the open test checks by
        // name.
        s.Get_Object(PILVANSYS_CALL_FORMAT).Set(SLOT_LIST_INDEX, 6 + r);
        // Tone A is chosen by code and tone B by frequency, so both ways of entering a tone go
        // through the save.
        s.Get_Object(PILVANSYS_TONE_A_CODE).Set(SLOT_LIST_INDEX, 10 * r);
        s.Get_Object(PILVANSYS_TONE_B_FREQ).Set(SLOT_VALUE, 1000.0 + r / 10.0);
        s.Get_Object(PILVANSYS_TONE_C_FREQ).Set(SLOT_VALUE, 2468.2);
        // Not every format here keeps tone D: system 2 has format 8, so its 3002.0 is not written.
        // The tests therefore compare documents already opened from a file, not this one.
        s.Get_Object(PILVANSYS_TONE_D_FREQ).Set(SLOT_VALUE, 3000.0 + r);
    }
    const CDbRecSet calls = Set(doc, PILVANCALL_RECSET);
    ASSERT_TRUE(calls.AddRecordsAtEnd(30 - calls.GetNumberOfRecords()));
    for (int r = 1; r <= 30; ++r) {
        const Am_Object c = calls.GetRecord(r);
        // Every third call gets a name of its own; the others keep the default, so both kinds are
        // carried through.
        if (r % 3 == 0)
            c.Get_Object(PILVANCALL_NAME).Set(SLOT_VALUE, std::string("Вызов ") + std::to_string(r));
        // Spreads the calls over the four systems: call 3 points to system 4, call 4 to system 1.
        c.Get_Object(PILVANCALL_SYS_PTR).Set(SLOT_LIST_INDEX, 1 + r % 4);
        // Index 1 is "Без базового" and index n + 1 is personality n, so the calls cover no base
        // and all four personalities. Call 4 gets index 5, personality 4.
        CDbListInfo(c.Get_Object(PILVANCALL_BASE_PER)).SetIndex(1 + r % 5);
        c.Get_Object(PILVANCALL_STRIP_EKTO_NEMRA).Set(SLOT_VALUE, r % 2 == 0);
        // Odd calls get format 2, even calls format 1. In the odd ones tone B is a long tone and
        // its code reads blank, whatever index is set below.
        c.Get_Object(PILVANCALL_CALL_FORMAT).Set(SLOT_LIST_INDEX, 1 + r % 2);
        c.Get_Object(PILVANCALL_TONE_A_FREQ).Set(SLOT_VALUE, 288.5 + r);
        c.Get_Object(PILVANCALL_TONE_B_CODE).Set(SLOT_LIST_INDEX, r);
    }

    const CDbRecSet dtmfSystems = Set(doc, DTMFSYS_RECSET);
    ASSERT_TRUE(dtmfSystems.AddRecordsAtEnd(4 - dtmfSystems.GetNumberOfRecords()));
    for (int r = 1; r <= 4; ++r) {
        const Am_Object s = dtmfSystems.GetRecord(r);
        // Cuts the text to r characters: "9", "90", "90*", "90*#". The lengths differ and the
        // signs * and # are covered.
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
        // Gives 2, 3, 1, 2, so each of the three acknowledgement types is used.
        s.Get_Object(DTMFSYS_ACK_TYPE).Set(SLOT_LIST_INDEX, 1 + r % 3);
        s.Get_Object(DTMFSYS_ACK_PRETIME).Set(SLOT_VALUE, 25 * r);
        s.Get_Object(DTMFSYS_ACK_DIGIT).Set(SLOT_VALUE, std::string(r == 2 ? "#" : "7"));
        // Gives 1.5, 3.0, 4.5 and 6.0, so half units must survive packing.
        s.Get_Object(DTMFSYS_FIXED_RETRY_TIME).Set(SLOT_VALUE, 1.5 * r);
    }
    const CDbRecSet dtmfCalls = Set(doc, DTMFCALL_RECSET);
    ASSERT_TRUE(dtmfCalls.AddRecordsAtEnd(30 - dtmfCalls.GetNumberOfRecords()));
    for (int r = 1; r <= 30; ++r) {
        const Am_Object c = dtmfCalls.GetRecord(r);
        if (r % 4 == 0)
            c.Get_Object(DTMFCALL_NAME).Set(SLOT_VALUE, std::string("Диспетчер ") + std::to_string(r));
        // Each call gets its own number: call 5 has 1185*, call 30 has 2110*.
        c.Get_Object(DTMFCALL_CALL_ID).Set(SLOT_VALUE, std::to_string(1000 + r * 37) + "*");
        c.Get_Object(DTMFCALL_SYS_PTR).Set(SLOT_LIST_INDEX, 1 + r % 4);
        CDbListInfo(c.Get_Object(DTMFCALL_BASE_PER)).SetIndex(1 + r % 5);
        c.Get_Object(DTMFCALL_STRIP_EKTO_NEMRA).Set(SLOT_VALUE, r % 3 == 0);
        c.Get_Object(DTMFCALL_WAIT_ACK).Set(SLOT_VALUE, r % 2 == 0);
    }
}

// A saved codeplug (source) that each test opens, or writes to the
// simulated radio and reads back.
class RoundTrip : public roadstest::SimRadioTest {
protected:
    // Message boxes are recorded here, so a test can require that none came up.
    win::ScopedRecordingMessageBoxes boxes;
    TempFolder folder;
    // Set by the SetUp of the derived fixtures. The tests only open it and save under other names,
    // so it stays the reference for their byte comparisons.
    std::string source;
};

class PilvanRoundTrip : public RoundTrip {
protected:
    void SetUp() override
    {
        RegisterStringsOnce();
        source = folder.File("pilvan.cpg");
        PilvanModel model;
        model.russian = true;
        auto doc = OpenPilvanDoc(source, model);
        FillAwayFromDefaults(*doc);
        // Overwrites the file that was opened, so source holds the filled codeplug and not the new
        // one.
        ASSERT_TRUE(doc->OnSaveDocument(source.c_str()));
        // Drops what the preparation reported; the tests then judge only their own messages.
        boxes.shown.clear();
    }
};

TEST_F(PilvanRoundTrip, SaveAndOpenKeepEveryField)
{
    CTavikDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(source.c_str()));
    // These checks use fixed values because the comparison at the end is between two opened
    // documents: a field lost in the first save would be missing from both and go unseen there.
    EXPECT_EQ(Set(doc, PILVANSYS_RECSET).GetNumberOfRecords(), 4);
    EXPECT_EQ(Set(doc, PILVANCALL_RECSET).GetNumberOfRecords(), 30);
    EXPECT_EQ(Text(Sys(doc, 3, PILVANSYS_CALL_FORMAT)), "A-B/A-D/C-D");
    // 30 is the index the fill gave system 3, 10 * 3.
    EXPECT_EQ(Text(Sys(doc, 3, PILVANSYS_TONE_A_CODE)), PilvanToneCode(30));
    EXPECT_DOUBLE_EQ(Hz(Sys(doc, 4, PILVANSYS_TONE_D_FREQ)), 3004.0);
    EXPECT_TRUE(Sys(doc, 4, PILVANSYS_RINDO_DEC).Get(SLOT_VALUE).AsBool());
    EXPECT_EQ(Sys(doc, 3, PILVANSYS_THRESHOLD).Get(SLOT_VALUE).AsInt(), 3007);
    EXPECT_EQ(Text(Call(doc, 9, PILVANCALL_NAME)), "Вызов 9");
    // 10 is not a multiple of 3, so this call kept its default name.
    EXPECT_EQ(Text(Call(doc, 10, PILVANCALL_NAME)), "Pilvan Call 10");
    EXPECT_EQ(Text(Call(doc, 4, PILVANCALL_BASE_PER)), "Конвенциональн-4");
    // Entry [2] is call 3. It points to system 1 + 3 % 4 = 4, and the system is stored counted
    // from 0, so the byte is 3.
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

    // Saving an opened codeplug with no edit must give the same entries byte for byte in all four
    // blocks.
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
    // The three overrides answer for steps around the device transfer. The return values differ on
    // purpose: 1 lets the write go on here, while the identity check passes with 0.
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
    // The same settings as in SetUp, so the codeplug in the radio and the one written to it belong
    // to one model.
    PilvanModel model;
    model.russian = true;
    // Only the file this leaves behind is needed, so the returned document is dropped.
    OpenPilvanDoc(blank, model);
    StartSim(FileImage(blank));
    WritingDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(source.c_str()));
    ASSERT_TRUE(doc.OnQelWriteDevice()) << ::testing::PrintToString(boxes.Texts());

    CTavikDoc read;
    // The model is set before the open, as the document is not loaded from a file here.
    read.SetCurUUID(GetRadioModels()[0].guid);
    // This name makes the open read from the simulated radio.
    ASSERT_TRUE(read.OnOpenDocument("COM1.tmpQelDevice")) << ::testing::PrintToString(boxes.Texts());
    // The right side was opened from source, so a difference means that the write or the read
    // changed the field.
    EXPECT_THAT(Differences(Describe(read), Describe(doc)), ::testing::IsEmpty());
    EXPECT_EQ(Sys(read, 2, PILVANSYS_THRESHOLD).Get(SLOT_VALUE).AsInt(), 2007);
    // The last of the thirty calls, which shows that the list came over to its end.
    EXPECT_EQ(Text(DCall(read, 30, DTMFCALL_CALL_ID)), "2110*");
    EXPECT_THAT(boxes.Texts(), ::testing::IsEmpty());
}

// ---- Phone systems, phone list, call list

// Of an opened codeplug (its formulas in place): four phone systems away
// from their defaults, two on JX base channels; 25 phone entries; 30 Pilvan,
// 30 DTMF and 30 Zuv calls, so 90 call-list entries; an odd version row.
void FillPhone(CTavikDoc& doc)
{
    const CDbRecSet systems = Set(doc, PHNSYS_RECSET);
    // Three more than the one system the codeplug has make four.
    ASSERT_TRUE(systems.AddRecordsAtEnd(3));
    for (int r = 1; r <= 4; ++r) {
        const Am_Object s = systems.GetRecord(r);
        // Takes the first 2 * r characters: "*0", "*0#1", "*0#123", "*0#12345".
        s.Get_Object(PHNSYS_ACCESS_CODE).Set(SLOT_VALUE, std::string("*0#12345").substr(0, static_cast<std::size_t>(2 * r)));
        // System 4 has no deaccess code, so an empty one is carried through as well.
        s.Get_Object(PHNSYS_DEACCESS_CODE).Set(SLOT_VALUE, std::string(r == 4 ? "" : "#9"));
        s.Get_Object(PHNSYS_ACC_DEACC_TYPE).Set(SLOT_LIST_INDEX, 1 + r % 3);
        s.Get_Object(PHNSYS_DEACC_DELAY).Set(SLOT_LIST_INDEX, 2 * r);
        s.Get_Object(PHNSYS_TONE_RANGE).Set(SLOT_LIST_INDEX, 1 + r % 2);
        s.Get_Object(PHNSYS_IGNORE_BUSY_LOCKOUT).Set(SLOT_VALUE, r % 2 == 1);
        s.Get_Object(PHNSYS_EKTO_REQD).Set(SLOT_VALUE, r != 2);
        s.Get_Object(PHNSYS_EKTO_REMOVE).Set(SLOT_VALUE, r == 3);
        s.Get_Object(PHNSYS_PTT_SIDETONE).Set(SLOT_VALUE, r % 2 == 0);
        s.Get_Object(PHNSYS_SHORT_PTT_SIDETONE).Set(SLOT_VALUE, r == 1);
        s.Get_Object(PHNSYS_CANCEL_ACC_DEACC_TONE).Set(SLOT_VALUE, r > 2);
        s.Get_Object(PHNSYS_TX_PAUSE).Set(SLOT_VALUE, 4500 - 1000 * r);
        s.Get_Object(PHNSYS_PAUSE_DUR).Set(SLOT_VALUE, 25 * r);
        s.Get_Object(PHNSYS_DELAY).Set(SLOT_VALUE, r == 4 ? 4500 : 0);
        // 6400 is 256 steps of 25, one more than a byte can hold as a plain count, so system 4
        // tests the edge of the packing.
        s.Get_Object(PHNSYS_TONE_DUR).Set(SLOT_VALUE, r == 4 ? 6400 : 25 * r);
        s.Get_Object(PHNSYS_TONE_INTERVAL).Set(SLOT_VALUE, 6400 - 100 * r);
    }
    // The list has "none" first, so index 3 is personality 2. Systems 1 and 3 are left without a
    // base.
    CDbListInfo(systems.GetRecord(2).Get_Object(PHNSYS_BASE_PER)).SetIndex(3);   // JX-2
    // The group is counted within the base personality, so the personality is chosen first.
    CDbRecRefIndex(systems.GetRecord(2).Get_Object(PHNSYS_BASE_GRP)).SetIndex(4);   // its group 4
    CDbListInfo(systems.GetRecord(4).Get_Object(PHNSYS_BASE_PER)).SetIndex(4);   // JX-3
    const CDbRecSet phones = Set(doc, PHONELIST_RECSET);
    ASSERT_TRUE(phones.AddRecordsAtEnd(25 - phones.GetNumberOfRecords()));
    for (int r = 1; r <= 25; ++r) {
        // The ending varies with r. Entry 12 is divisible by 3 and by 4 and becomes "12007-P*0";
        // entry 1 becomes "1007#".
        std::string number = std::to_string(1000 * r + 7) + (r % 3 == 0 ? "-P" : "#") + (r % 4 == 0 ? "*0" : "");
        // The last entry has an alias but no number.
        phones.GetRecord(r).Get_Object(PHONELIST_NUMBER).Set(SLOT_VALUE, r == 25 ? std::string() : number);
        // Odd entries get a Cyrillic alias, even ones "OFFICE", and entry 2 an empty one, which
        // reads back as a space.
        phones.GetRecord(r).Get_Object(PHONELIST_ALIAS)
            .Set(SLOT_VALUE, r % 2 ? "АБОНЕНТ " + std::to_string(r) : std::string(r == 2 ? "" : "OFFICE"));
    }
    // The two digits stand in the second and fifth places among the question marks, so a shift
    // would show.
    Field(doc, PHONELISTCP_RECSET, 1, PHONELISTCP_NUMBER).Set(SLOT_VALUE, std::string("?1??5???????????"));

    for (Am_Slot_Key calls : {PILVANCALL_RECSET, DTMFCALL_RECSET, ZUVCALL_RECSET})
        ASSERT_TRUE(Set(doc, calls).AddRecordsAtEnd(30 - Set(doc, calls).GetNumberOfRecords()));
    // Nothing is added to the call list here: it follows the three call sets, 3 * 30 = 90 entries.
    ASSERT_EQ(Set(doc, CALLLIST_RECSET).GetNumberOfRecords(), 90);
    Call(doc, 12, PILVANCALL_NAME).Set(SLOT_VALUE, std::string("БРИГАДА 12"));
}

// Kept at namespace scope so that the array behind the list lives as long as the tests that pass
// it to Describe.
const std::initializer_list<Am_Slot_Key> kPhoneSets = {PHNSYS_RECSET, PHONELIST_RECSET, PHONELISTCP_RECSET,
                                                       CALLLIST_RECSET};

class PhoneRoundTrip : public RoundTrip {
protected:
    void SetUp() override
    {
        RegisterStringsOnce();
        source = folder.File("phone.cpg");
        auto doc = OpenPhoneDoc(source, Model());
        ASSERT_TRUE(ModelCpVerHasExtFields());
        // Needs the document already open, as the call list has to grow with the calls.
        FillPhone(*doc);
        ASSERT_TRUE(doc->OnSaveDocument(source.c_str()));
        boxes.shown.clear();
    }
    // Used for the source and for the blank radio alike, so both are made for one model.
    static PilvanModel Model()
    {
        PilvanModel model;
        model.russian = true;
        return model;
    }
};

TEST_F(PhoneRoundTrip, SaveAndOpenKeepEveryField)
{
    CTavikDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(source.c_str()));
    EXPECT_EQ(Set(doc, PHNSYS_RECSET).GetNumberOfRecords(), 4);
    EXPECT_EQ(Set(doc, PHONELIST_RECSET).GetNumberOfRecords(), 25);
    EXPECT_EQ(Set(doc, CALLLIST_RECSET).GetNumberOfRecords(), 90);
    EXPECT_EQ(Text(Field(doc, PHNSYS_RECSET, 2, PHNSYS_BASE_PER)), "Транкинг JX-2");
    EXPECT_EQ(Index(Field(doc, PHNSYS_RECSET, 2, PHNSYS_BASE_GRP)), 4);
    EXPECT_EQ(Text(Field(doc, PHNSYS_RECSET, 4, PHNSYS_BASE_PER)), "Транкинг JX-3");
    EXPECT_EQ(Text(Field(doc, PHNSYS_RECSET, 3, PHNSYS_ACC_DEACC_TYPE)), "Авто без задержки");
    EXPECT_EQ(Field(doc, PHNSYS_RECSET, 4, PHNSYS_TONE_DUR).Get(SLOT_VALUE).AsInt(), 6400);
    // Six characters, 2 * 3 for system 3.
    EXPECT_EQ(Text(Field(doc, PHNSYS_RECSET, 3, PHNSYS_ACCESS_CODE)), "*0#123");
    EXPECT_EQ(Text(Field(doc, PHONELIST_RECSET, 12, PHONELIST_NUMBER)), "12007-P*0");
    EXPECT_EQ(Text(Field(doc, PHONELIST_RECSET, 13, PHONELIST_ALIAS)), "АБОНЕНТ 13");
    EXPECT_EQ(Text(Field(doc, PHONELIST_RECSET, 2, PHONELIST_ALIAS)), " ");
    EXPECT_EQ(Text(Field(doc, PHONELISTCP_RECSET, 1, PHONELISTCP_NUMBER)), "?1??5???????????");
    const std::vector<Bytes> systems = Entries(source, CcgBlockID(1, 7));
    ASSERT_EQ(systems.size(), 4u);
    ASSERT_EQ(systems[1].size(), 24u);           // with the base channel
    // The group is stored counted from 0 in the bits from 3 up, and the low three bits hold the
    // kind of the base: (3 << 3) | 2 = 26.
    EXPECT_EQ(systems[1][20], (3 << 3) | 2);   // group 4, JX
    EXPECT_EQ(systems[1][21], 1);              // personality 2
    // System 1 has no base channel: its kind is 0 and its personality byte 255, a value that
    // cannot be mistaken for personality 1, stored as 0.
    EXPECT_EQ(systems[0][20] & 7, 0);
    EXPECT_EQ(systems[0][21], 255);            // none

    const std::string saved = folder.File("saved.cpg");
    ASSERT_TRUE(doc.OnSaveDocument(saved.c_str()));
    // The block is printed with a mismatch, since the loop would not otherwise tell which of the
    // four differs.
    for (const CcgBlockID& id : {CcgBlockID(1, 7), CcgBlockID(1, 5), CcgBlockID(1, 6), CcgBlockID(4, 0)})
        EXPECT_EQ(Entries(saved, id), Entries(source, id)) << id.GetByteOffset() << "," << id.GetBitNumber();
    CTavikDoc again;
    ASSERT_TRUE(again.OnOpenDocument(saved.c_str()));
    EXPECT_THAT(Differences(Describe(again, kPhoneSets), Describe(doc, kPhoneSets)), ::testing::IsEmpty());
    // Messages of the button check may come up with this codeplug and are set aside; any other
    // message fails the test.
    EXPECT_THAT(OtherThanButtonCheck(boxes.Texts()), ::testing::IsEmpty());
}

TEST_F(PhoneRoundTrip, AWriteAndAReadKeepEveryField)
{
    const std::string blank = folder.File("blank.cpg");
    OpenPhoneDoc(blank, Model());
    // The radio starts with a phone codeplug that was not filled, so the phone data read back must
    // come from the write.
    StartSim(FileImage(blank));
    WritingDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(source.c_str()));
    ASSERT_TRUE(doc.OnQelWriteDevice()) << ::testing::PrintToString(boxes.Texts());

    CTavikDoc read;
    read.SetCurUUID(GetRadioModels()[0].guid);
    ASSERT_TRUE(read.OnOpenDocument("COM1.tmpQelDevice")) << ::testing::PrintToString(boxes.Texts());
    EXPECT_THAT(Differences(Describe(read, kPhoneSets), Describe(doc, kPhoneSets)), ::testing::IsEmpty());
    EXPECT_EQ(Text(Field(read, PHONELISTCP_RECSET, 1, PHONELISTCP_NUMBER)), "?1??5???????????");
    // Samples from the first entry to the last. The types are compared as shown text, which also
    // checks the list that follows from the calls after the read.
    for (int r : {1, 30, 60, 90})
        EXPECT_EQ(Text(Field(read, CALLLIST_RECSET, r, CALLLIST_TYPE)), Text(Field(doc, CALLLIST_RECSET, r, CALLLIST_TYPE)));
    EXPECT_THAT(OtherThanButtonCheck(boxes.Texts()), ::testing::IsEmpty());
}

}} // namespace
