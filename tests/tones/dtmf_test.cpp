// DTMF systems and calls: new records, the formulas through the constraint
// system, blocks (6,5) and (4,3), the base-personality family over the DTMF
// keys, and what a damaged block loads to.
#include "tests/tones/pilvan_fixture.h"

#include "tones/dtmf_code.h"
#include "tones/tones.h"

#include <gmock/gmock.h>

namespace { namespace TAVIK_TEST_FILE {

using namespace pilvantest;

// Runs DTMF systems and calls through whole documents: a test opens one for a given radio model,
// reaches fields by record number from 1, changes their slots and checks what the constraints make
// of the other fields. The storage tests save to the fixture's path, compare or patch the raw
// block entries there, and open the file again in a second document. Message boxes are recorded by
// the fixture, so tests can require silence or a single report. The last test needs no document
// and builds a small database root by hand.
class Dtmf : public PilvanDocTest {};

TEST_F(Dtmf, ANewSystemAndCallHaveTheirDefaults)
{
    auto doc = Open();
    EXPECT_EQ(Text(DSys(*doc, 1, DTMFSYS_PRIMARY_ID)), "12345678");
    EXPECT_EQ(Text(DSys(*doc, 1, DTMFSYS_GROUP_ID)), "11111111");
    EXPECT_DOUBLE_EQ(DSys(*doc, 1, DTMFSYS_RESET_TIME).Get(SLOT_VALUE).AsDouble(), 2.5);
    EXPECT_EQ(Text(DSys(*doc, 1, DTMFSYS_ACK_DIGIT)), "0");
    EXPECT_EQ(Am_Get_Slot_Key_Name(DTMFSYS_FIXED_RETRY_TIME), "");
    EXPECT_EQ(Am_Get_Slot_Key_Name(DTMFSYS_DISPLAY_DEC_ID), "Отображ. ID декодирования");
    EXPECT_EQ(Am_Get_Slot_Key_Name(DTMFSYS_PRIMARY_ID), "Система DTMF-Первичный ID");
    EXPECT_EQ(Text(DCall(*doc, 1, DTMFCALL_NAME)), "DTMF Call 1");
    EXPECT_EQ(Text(DCall(*doc, 1, DTMFCALL_CALL_ID)), "12345678");
    EXPECT_EQ(Text(DCall(*doc, 1, DTMFCALL_BASE_PER)), "Без базового");
    EXPECT_FALSE(DCall(*doc, 1, DTMFCALL_STRIP_EKTO_NEMRA).Get(SLOT_VALUE).AsBool());
    EXPECT_FALSE(DCall(*doc, 1, DTMFCALL_WAIT_ACK).Get(SLOT_VALUE).AsBool());
    EXPECT_EQ(Am_Get_Slot_Key_Name(DTMFCALL_CALL_ID), "ID вызова DTMF");
    const CDbRecSet calls = Set(*doc, DTMFCALL_RECSET);
    // One call is there from the start, so 29 more fill the set to 30 and the next is refused. The
    // systems below stop at four in the same way.
    EXPECT_TRUE(calls.AddRecordsAtEnd(29));
    EXPECT_FALSE(calls.AddRecordsAtEnd(1));
    const CDbRecSet systems = Set(*doc, DTMFSYS_RECSET);
    EXPECT_TRUE(systems.AddRecordsAtEnd(3));
    EXPECT_FALSE(systems.AddRecordsAtEnd(1));
    // A refused append only returns false; it shows no message.
    EXPECT_THAT(boxes.Texts(), ::testing::IsEmpty());
}

TEST_F(Dtmf, IdsOfDigitsStarAndHashAreValid)
{
    auto doc = Open();
    const Am_Object id = DSys(*doc, 1, DTMFSYS_PRIMARY_ID);
    // The blank in "1 2" matters beyond typing: a filler inside a stored ID unpacks to a blank,
    // and this rule is what marks such a field invalid.
    for (const auto& [text, valid] : {std::pair{"12*#", true}, {"0", true}, {"12A", false}, {"1 2", false},
                                      {"", false}}) {
        id.Set(SLOT_VALUE, std::string(text));
        EXPECT_EQ(Valid(id), valid) << text;
        DCall(*doc, 1, DTMFCALL_CALL_ID).Set(SLOT_VALUE, std::string(text));
        EXPECT_EQ(Valid(DCall(*doc, 1, DTMFCALL_CALL_ID)), valid) << text;
    }
}

TEST_F(Dtmf, SystemFormulas)
{
    PilvanModel noPttId;
    noPttId.pttId = 2;   // decodes only
    auto doc = Open(noPttId);
    EXPECT_FALSE(Applicable(DSys(*doc, 1, DTMFSYS_PTT_ID_TYPE)));
    // Without the Rindo encoder (no signalling configuration) the side tones
    // follow the PTT ID type, which does not apply here.
    EXPECT_FALSE(Applicable(DSys(*doc, 1, DTMFSYS_PTT_SIDETONE)));

    // The model is fixed when the document is opened, so the remaining checks need a new one with
    // the default model.
    doc = Open();
    const Am_Object pttType = DSys(*doc, 1, DTMFSYS_PTT_ID_TYPE);
    ASSERT_TRUE(Applicable(pttType));
    // Both side tones apply for PTT ID types 2 and 4 and for neither 1 nor 3.
    for (const auto& [index, sidetone] : {std::pair{1, false}, {2, true}, {3, false}, {4, true}}) {
        pttType.Set(SLOT_LIST_INDEX, index);
        EXPECT_EQ(Applicable(DSys(*doc, 1, DTMFSYS_PTT_SIDETONE)), sidetone) << index;
        EXPECT_EQ(Applicable(DSys(*doc, 1, DTMFSYS_SHORT_PTT_SIDETONE)), sidetone) << index;
    }
    const Am_Object ackType = DSys(*doc, 1, DTMFSYS_ACK_TYPE);
    ASSERT_TRUE(Applicable(ackType));
    // Type 2 uses the pretime and the digit, type 3 the pretime alone, type 1 neither.
    for (const auto& [index, pretime, digit] :
         {std::tuple{1, false, false}, {2, true, true}, {3, true, false}}) {
        ackType.Set(SLOT_LIST_INDEX, index);
        EXPECT_EQ(Applicable(DSys(*doc, 1, DTMFSYS_ACK_PRETIME)), pretime) << index;
        EXPECT_EQ(Applicable(DSys(*doc, 1, DTMFSYS_ACK_DIGIT)), digit) << index;
    }
    // A tone duration off the 25 ms grid is snapped by the range.
    DSys(*doc, 1, DTMFSYS_TONE_DURATION).Set(SLOT_VALUE, 60);
    // 60 lies between the steps 50 and 75 and becomes 50.
    EXPECT_EQ(DSys(*doc, 1, DTMFSYS_TONE_DURATION).Get(SLOT_VALUE).AsInt(), 50);
    // Rindo decoding leaves only "Нет" to the call alert.
    const Am_Object alert = DSys(*doc, 1, DTMFSYS_CA_TYPE);
    alert.Set(SLOT_LIST_INDEX, 1);
    DSys(*doc, 1, DTMFSYS_RINDO_DEC).Set(SLOT_VALUE, true);
    EXPECT_EQ(Choices(alert), std::vector<std::string>{"Нет"});
    EXPECT_TRUE(Applicable(DSys(*doc, 1, DTMFSYS_AUTO_RESET_TMR_TYPE)));
    EXPECT_TRUE(Applicable(DSys(*doc, 1, DTMFSYS_GROUP_ID)));
}

TEST_F(Dtmf, CallApplicability)
{
    const struct {
        const char* name;
        int display, callAlert, rindo, radioCheck, pttId;
        bool id, named;
    } cases[] = {
        {"everything", 2, 4, 4, 4, 4, true, true},
        {"no display", 1, 4, 4, 4, 4, true, false},
        {"PTT ID decode only", 2, 1, 1, 1, 2, true, true},
        {"nothing to dial", 2, 1, 1, 1, 1, false, false},
    };
    // In these cases the call ID applies as soon as one of the four features is above 1, even PTT
    // ID at 2 alone. The name needs a display as well, which is why "no display" keeps the ID but
    // loses the name.
    for (const auto& c : cases) {
        PilvanModel model;
        model.display = c.display;
        model.callAlert = c.callAlert;
        model.rindo = c.rindo;
        model.radioCheck = c.radioCheck;
        model.pttId = c.pttId;
        auto doc = Open(model);
        EXPECT_EQ(Applicable(DCall(*doc, 1, DTMFCALL_CALL_ID)), c.id) << c.name;
        EXPECT_EQ(Applicable(DCall(*doc, 1, DTMFCALL_NAME)), c.named) << c.name;
    }
    auto doc = Open();
    const CDbRecSet systems = Set(*doc, DTMFSYS_RECSET);
    EXPECT_TRUE(Applicable(DCall(*doc, 1, DTMFCALL_SYS_PTR)));
    // The minimum is lowered first so that the only system can be deleted. With no system left,
    // the pointer in the call has nothing to select and stops applying.
    systems.SetMinRecords(0);
    ASSERT_TRUE(systems.DeleteRecords(1));
    EXPECT_FALSE(Applicable(DCall(*doc, 1, DTMFCALL_SYS_PTR)));
}

TEST_F(Dtmf, BasePersonalityFamily)
{
    auto doc = Open();
    RunBasePersonalityScenarios(*doc, kDtmfCallFamily);
}

TEST_F(Dtmf, NewRecordsPackToTheirGoldenBytes)
{
    auto doc = Open();
    // The call-alert code sits in the top two bits of byte 1, so this choice is part of the 0x1B
    // expected below, where those bits are 0.
    DSys(*doc, 1, DTMFSYS_CA_TYPE).Set(SLOT_LIST_INDEX, 1);
    ASSERT_TRUE(Set(*doc, DTMFSYS_RECSET).AddRecordsAtEnd(1));
    DSys(*doc, 2, DTMFSYS_PRIMARY_ID).Set(SLOT_VALUE, std::string("123"));
    ASSERT_TRUE(Set(*doc, DTMFCALL_RECSET).AddRecordsAtEnd(1));
    DCall(*doc, 2, DTMFCALL_CALL_ID).Set(SLOT_VALUE, std::string("0*#"));
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));

    const std::vector<Bytes> systems = Entries(path, kDtmfSysBlock);
    ASSERT_EQ(systems.size(), 2u);
    const Bytes& s = systems[0];
    ASSERT_EQ(s.size(), 22u);
    EXPECT_EQ(s[0], 0x24);
    EXPECT_EQ(s[1], 0x1B);
    EXPECT_EQ(s[2], 20);
    EXPECT_EQ(s[3], 20);
    // The ID takes four bytes from offset 6, two digits to a byte with the first in the high
    // nibble.
    EXPECT_EQ(Bytes(s.begin() + 6, s.begin() + 10), (Bytes{0x12, 0x34, 0x56, 0x78}));
    EXPECT_EQ(Bytes(s.begin() + 10, s.begin() + 14), (Bytes{0x11, 0x11, 0x11, 0x11}));
    EXPECT_EQ(s[14], 3);
    EXPECT_EQ(s[15], 1);
    EXPECT_EQ(s[16], 0);
    // The default reset time of 2.5 s in steps of 25 ms.
    EXPECT_EQ(Word(s, 17), 100u);
    // Two fields share this byte: the high nibble is the acknowledge digit "0", stored as 10, and
    // the low nibble is the acknowledge type, code 0.
    EXPECT_EQ(s[19], 0xA0);
    // "123" is padded with the filler 15 to eight nibbles.
    EXPECT_EQ(Bytes(systems[1].begin() + 6, systems[1].begin() + 10), (Bytes{0x12, 0x3F, 0xFF, 0xFF}));

    const std::vector<Bytes> calls = Entries(path, kDtmfCallBlock);
    ASSERT_EQ(calls.size(), 2u);
    const Bytes& c = calls[0];
    ASSERT_EQ(c.size(), 23u);
    EXPECT_EQ(c[1], 255);
    EXPECT_EQ(c[2] & 0x30, 0);
    EXPECT_EQ(Bytes(c.begin() + 4, c.begin() + 8), (Bytes{0x12, 0x34, 0x56, 0x78}));
    EXPECT_EQ(std::string(c.begin() + 9, c.begin() + 20), "DTMF Call 1");
    // "0*#" is stored as 10, 11, 12 and then fillers, so no digit is ever a zero nibble.
    EXPECT_EQ(Bytes(calls[1].begin() + 4, calls[1].begin() + 8), (Bytes{0xAB, 0xCF, 0xFF, 0xFF}));
    EXPECT_THAT(boxes.Texts(), ::testing::IsEmpty());

    CTavikDoc again;
    ASSERT_TRUE(again.OnOpenDocument(path.c_str()));
    EXPECT_EQ(Text(DSys(again, 2, DTMFSYS_PRIMARY_ID)), "123");
    EXPECT_EQ(Text(DCall(again, 2, DTMFCALL_CALL_ID)), "0*#");
    EXPECT_EQ(Text(DCall(again, 1, DTMFCALL_BASE_PER)), "Без базового");
    EXPECT_THAT(boxes.Texts(), ::testing::IsEmpty());
}

// Values a damaged file holds load to a visible state with one message, and
// an untouched field packs back what was stored.
TEST_F(Dtmf, BadStoredValuesLoadVisiblyWithOneReport)
{
    auto doc = Open();
    // The file is saved intact first and then patched entry by entry, so the four values changed
    // below are the only damage in it.
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    EditEntries(path, kDtmfSysBlock, [](std::vector<Bytes>& e) {
        ASSERT_EQ(e.size(), 1u);
        // The masks here and for byte 1 keep the neighbouring bits, so the acknowledge digit and
        // the rest of byte 1 stay as saved.
        e[0][19] = static_cast<uint8_t>((e[0][19] & 0xF0) | 9);   // acknowledge type code 9
        e[0][7] = 0x3F;                                          // primary ID "123?5678": a filler inside
        e[0][1] = static_cast<uint8_t>((e[0][1] & 0x3F) | 0xC0);  // call-alert code 3
    });
    EditEntries(path, kDtmfCallBlock, [](std::vector<Bytes>& e) {
        ASSERT_EQ(e.size(), 1u);
        // The pointer is stored from 0, so 2 means system 3 while the file holds one system.
        e[0][0] = 2;   // system 3 of 1
    });
    boxes.shown.clear();
    CTavikDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(path.c_str()));
    // The three bad system fields and the bad call pointer, though in different blocks, must share
    // one message that names them all.
    ASSERT_EQ(boxes.shown.size(), 1u) << ::testing::PrintToString(boxes.Texts());
    for (const char* field : {"Тип подтв.", "Первичный ID", "Тип оповещения о вызове", "Указатель системы DTMF"})
        EXPECT_TRUE(NamesRecordOne(boxes.shown[0].text, field)) << field;
    EXPECT_EQ(Text(DSys(opened, 1, DTMFSYS_PRIMARY_ID)), "123 5678");
    EXPECT_FALSE(Valid(DSys(opened, 1, DTMFSYS_PRIMARY_ID)));
    // An unknown code is kept as the index itself, whereas a known one is mapped, such as code 0
    // to index 1.
    EXPECT_EQ(Index(DSys(opened, 1, DTMFSYS_ACK_TYPE)), 9);

    const std::string again = folder.File("again.cpg");
    ASSERT_TRUE(opened.OnSaveDocument(again.c_str()));
    // Nothing was edited after opening, so the save must return the bad codes unchanged and not
    // replace them with defaults.
    const Bytes s = Entries(again, kDtmfSysBlock)[0];
    EXPECT_EQ(s[19] & 0x0F, 9);
    EXPECT_EQ(s[1] >> 6, 3);
    EXPECT_EQ(Entries(again, kDtmfCallBlock)[0][0], 2);
}

TEST(DtmfSetUp, AFullCallListFreezesTheCalls)
{
    // This test does not use the fixture, so it registers the strings itself.
    RegisterStringsOnce();
    for (const int entries : {254, 255}) {
        Am_Object root = qelValueHolder.Create("root");
        Am_Object per = qelValueHolder.Create("per");
        per.Add_Part(CNVPER_RX_ONLY, qelBoolObj.Create().Set(SLOT_VALUE, false));
        root.Add_Part(CNVPER_RECSET, CDbRecSet::Make(1, 100, per));
        root.Add_Part(DTMFSYS_RECSET, DefineDtmfSysDb());
        root.Add_Part(DTMFCALL_RECSET, DefineDtmfCallDb());
        // The only thing that differs between the two passes is the size of this set. With 254 of
        // 255 entries one more call may be added; with 255 none may, although the call set itself
        // has room.
        root.Add_Part(6001, CDbRecSet::Make(entries, 255, qelValueHolder.Create("entry")));
        // The setup functions take no arguments and work on the current root, so it must be
        // complete and set before they run.
        SetDbRoot(root);
        SetupDtmfSysConstraints();
        SetupDtmfCallConstraints();
        EXPECT_EQ(CDbRecSet(root.Get_Part(DTMFCALL_RECSET)).CanAdd(1), entries < 255) << entries;
        // The root is detached before it is destroyed, so that the global root does not refer to a
        // dead object in the next pass or a later test.
        SetDbRoot(Am_Object());
        root.Destroy();
    }
}

}} // namespace
