// Phone systems, the phone list, the call list and the call stack: the
// number code, the list sizes, block (1,7), (1,5), (1,6), (4,0) and (6,6)
// through save and open, the call list following the calls, and what a
// damaged file loads to.
#include "tests/tones/phone_fixture.h"
#include "tests/tones/pilvan_fixture.h"

#include "common/doc_state.h"
#include "identity/model_caps.h"
#include "radiocfg/radiocfg.h"
#include "signalling/zuvcall_db.h"
#include "tones/calllist.h"
#include "tones/phone.h"
#include "tones/tones.h"

#include <gmock/gmock.h>

namespace { namespace TAVIK_TEST_FILE {

using namespace pilvantest;

const CcgBlockID kPhnSysBlock(1, 7), kNumberBlock(1, 5), kAliasBlock(1, 6), kCallListBlock(4, 0),
    kCallStackBlock(6, 6);

// Model property 4312: 1 Plain, 2 Popular, 3 Preferred, 4 Main.
constexpr int kErgoMain = 4;

class Phone : public ::testing::Test {
protected:
    void SetUp() override { RegisterStringsOnce(); }
    std::unique_ptr<CTavikDoc> Open(const std::function<void(CTavikDoc&)>& edit = {}, const PilvanModel& model = {})
    {
        path = folder.File("phone" + std::to_string(++files) + ".cpg");
        return OpenPilvanDoc(path, model, [&](CTavikDoc& doc) {
            Part(doc, MDF_PART).Get_Object(MDF_ERGOTYPE).Set(SLOT_LIST_INDEX, kErgoMain);
            if (edit)
                edit(doc);
        });
    }
    std::unique_ptr<CTavikDoc> Reopen(CTavikDoc& doc)
    {
        EXPECT_TRUE(doc.OnSaveDocument(path.c_str()));
        auto again = std::make_unique<CTavikDoc>();
        EXPECT_TRUE(again->OnOpenDocument(path.c_str()));
        again->MakeContextCurrent();
        return again;
    }
    win::ScopedRecordingMessageBoxes boxes;
    TempFolder folder;
    std::string path;
    int files = 0;
};

Am_Object PhnSys(CTavikDoc& doc, int n, Am_Slot_Key key) { return Field(doc, PHNSYS_RECSET, n, key); }
Am_Object PhoneEntry(CTavikDoc& doc, int n, Am_Slot_Key key) { return Field(doc, PHONELIST_RECSET, n, key); }
Am_Object CallEntry(CTavikDoc& doc, int n, Am_Slot_Key key) { return Field(doc, CALLLIST_RECSET, n, key); }
int Value(const Am_Object& field) { return field.Get(SLOT_VALUE).AsInt(); }

std::vector<std::string> CallListRows(CTavikDoc& doc)
{
    std::vector<std::string> rows;
    const CDbRecSet list = Set(doc, CALLLIST_RECSET);
    for (int r = 1; r <= list.GetNumberOfRecords(); ++r)
        rows.push_back(Text(CallEntry(doc, r, CALLLIST_TYPE)) + " " +
                       std::to_string(Value(CallEntry(doc, r, CALLLIST_POINTER))) + " " +
                       Text(CallEntry(doc, r, CALLLIST_NAME)));
    return rows;
}

// ---- Number code and list sizes

TEST(PhoneNumberCode, EncodesAndDecodes)
{
    const struct {
        const char* number;
        const char* code;
    } both[] = {
        {"555-1234", "555=1234????????"},
        {"P0#", ">:<?????????????"},
        {"*", ";???????????????"},
        {"", "????????????????"},
        {"1234567890*#-P12", "123456789:;<=>12"},
    };
    for (const auto& c : both) {
        EXPECT_EQ(EncodePhoneNumber(c.number), c.code) << c.number;
        EXPECT_EQ(DecodePhoneNumber(c.code), c.number) << c.code;
    }
    EXPECT_EQ(EncodePhoneNumber("5 A"), "5???????????????");
    bool gaps = true;
    EXPECT_EQ(DecodePhoneNumber("911?????????????", &gaps), "911");
    EXPECT_FALSE(gaps);
    EXPECT_EQ(DecodePhoneNumber("??12345678901234"), "");
    EXPECT_EQ(DecodePhoneNumber("9?1?????????????", &gaps), "91");
    EXPECT_TRUE(gaps);
}

TEST(PhoneListSize, FollowsHeadAndKeypad)
{
    const struct {
        bool main;
        int keypad;
        bool plain, popular, preferred;
        int minimum, maximum;
    } cases[] = {
        {true, 1, false, false, false, 1, 25},  {false, 2, false, false, true, 25, 25},
        {false, 1, false, false, true, 1, 25},  {false, 2, true, false, false, 1, 9},
        {false, 2, false, true, false, 1, 9},   {false, 1, true, false, false, 1, 1},
        {false, 3, false, false, true, 1, 1},   {false, 1, false, true, false, 1, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PhoneListLimits(c.main, c.keypad, c.plain, c.popular, c.preferred),
                  std::make_pair(c.minimum, c.maximum))
            << c.main << c.keypad << c.plain << c.popular << c.preferred;
}

// ---- Phone systems

TEST_F(Phone, ANewPhoneSystemHasItsDefaults)
{
    auto doc = Open();
    const CDbRecSet systems = Set(*doc, PHNSYS_RECSET);
    ASSERT_EQ(systems.GetNumberOfRecords(), 1);
    EXPECT_EQ(Text(PhnSys(*doc, 1, PHNSYS_ACCESS_CODE)), "");
    EXPECT_EQ(Text(PhnSys(*doc, 1, PHNSYS_DIAL_TYPE)), "Буферный");
    EXPECT_EQ(Text(PhnSys(*doc, 1, PHNSYS_ACC_DEACC_TYPE)), "Авто без задержки");
    EXPECT_EQ(Text(PhnSys(*doc, 1, PHNSYS_DEACC_DELAY)), "1.0");
    EXPECT_EQ(Text(PhnSys(*doc, 1, PHNSYS_TONE_RANGE)), "Таймер");
    EXPECT_EQ(Text(PhnSys(*doc, 1, PHNSYS_BASE_PER)), "Без базового");
    const std::pair<Am_Slot_Key, int> times[] = {{PHNSYS_TX_PAUSE, 1000}, {PHNSYS_PAUSE_DUR, 100},
                                                 {PHNSYS_DELAY, 500},     {PHNSYS_TONE_DUR, 100},
                                                 {PHNSYS_TONE_INTERVAL, 50}};
    for (const auto& [key, ms] : times)
        EXPECT_EQ(Value(PhnSys(*doc, 1, key)), ms) << key;
    EXPECT_TRUE(PhnSys(*doc, 1, PHNSYS_EKTO_REQD).Get(SLOT_VALUE).AsBool());
    EXPECT_TRUE(PhnSys(*doc, 1, PHNSYS_PTT_SIDETONE).Get(SLOT_VALUE).AsBool());
    EXPECT_FALSE(PhnSys(*doc, 1, PHNSYS_SHORT_PTT_SIDETONE).Get(SLOT_VALUE).AsBool());
    EXPECT_TRUE(systems.AddRecordsAtEnd(3));
    EXPECT_FALSE(systems.AddRecordsAtEnd(1));
    EXPECT_EQ(Am_Get_Slot_Key_Name(PHNSYS_RECSET), "Тел. сист.");
    EXPECT_EQ(Am_Get_Slot_Key_Name(PHNSYS_SHORT_PTT_SIDETONE), "Тел. сист.-Короткий вспом. тон PTT");
    EXPECT_THAT(boxes.Texts(), ::testing::IsEmpty());
}

TEST_F(Phone, AccessCodesTakeDigitsStarAndHash)
{
    auto doc = Open();
    const Am_Object code = PhnSys(*doc, 1, PHNSYS_ACCESS_CODE);
    const std::pair<const char*, bool> cases[] = {{"", true}, {"0123*#89", true}, {"12A", false}, {"1 2", false}};
    for (const auto& [text, valid] : cases) {
        code.Set(SLOT_VALUE, std::string(text));
        EXPECT_EQ(Valid(code), valid) << text;
    }
    EXPECT_EQ(code.Get(SLOT_MAX_LENGTH).AsInt(), 8);
}

TEST_F(Phone, TheAccessTypeNarrowsTheDialType)
{
    auto doc = Open();
    const Am_Object access = PhnSys(*doc, 1, PHNSYS_ACC_DEACC_TYPE);
    const Am_Object dial = PhnSys(*doc, 1, PHNSYS_DIAL_TYPE);
    dial.Set(SLOT_LIST_INDEX, 2);
    access.Set(SLOT_LIST_INDEX, 2);
    EXPECT_THAT(Choices(dial), ::testing::ElementsAre("Буферный"));
    EXPECT_EQ(Text(dial), "Буферный");
    access.Set(SLOT_LIST_INDEX, 3);
    EXPECT_THAT(Choices(dial), ::testing::ElementsAre("Ручной"));
    EXPECT_EQ(Text(dial), "Ручной");
    access.Set(SLOT_LIST_INDEX, 1);
    EXPECT_THAT(Choices(dial), ::testing::ElementsAre("Буферный", "Ручной"));
    EXPECT_EQ(Text(dial), "Ручной");
}

// A Main head has a numeric keypad with keypad configuration 1 only; without
// it the manual access type goes, and a record that held it loses its
// selection. Without JX trunking the base personality offers only none.
TEST_F(Phone, WithoutANumericKeypadOnlyTheAutomaticAccessTypesRemain)
{
    auto doc = Open();
    const Am_Object keypad = Part(*doc, RADCFG_OBJ).Get_Object(RADCFG_MIC_KEYPAD_CFG);
    keypad.Set(SLOT_LIST_INDEX, 1);
    const Am_Object access = PhnSys(*doc, 1, PHNSYS_ACC_DEACC_TYPE);
    EXPECT_THAT(Choices(access), ::testing::ElementsAre("Авто без задержки", "Авто с задержкой", "Ручн."));
    access.Set(SLOT_LIST_INDEX, 3);
    keypad.Set(SLOT_LIST_INDEX, 2);
    EXPECT_THAT(Choices(access), ::testing::ElementsAre("Авто без задержки", "Авто с задержкой"));
    EXPECT_EQ(Index(access), 0);
    EXPECT_THAT(Choices(PhnSys(*doc, 1, PHNSYS_BASE_PER)), ::testing::ElementsAre("Без базового"));
    EXPECT_THAT(OtherThanButtonCheck(boxes.Texts()), ::testing::IsEmpty());
}

TEST_F(Phone, PhoneSystemPacksToItsGoldenBytes)
{
    auto doc = Open([](CTavikDoc& d) {
        const CDbRecSet systems = Set(d, PHNSYS_RECSET);
        ASSERT_TRUE(systems.AddRecordsAtEnd(1));
        const Am_Object s = systems.GetRecord(2);
        s.Get_Object(PHNSYS_TX_PAUSE).Set(SLOT_VALUE, 4500);
        s.Get_Object(PHNSYS_PAUSE_DUR).Set(SLOT_VALUE, 0);
        s.Get_Object(PHNSYS_TONE_DUR).Set(SLOT_VALUE, 6400);
        s.Get_Object(PHNSYS_TONE_INTERVAL).Set(SLOT_VALUE, 25);
        s.Get_Object(PHNSYS_DEACC_DELAY).Set(SLOT_LIST_INDEX, 8);
        s.Get_Object(PHNSYS_ACC_DEACC_TYPE).Set(SLOT_LIST_INDEX, 3);
        s.Get_Object(PHNSYS_DIAL_TYPE).Set(SLOT_LIST_INDEX, 2);
        s.Get_Object(PHNSYS_ACCESS_CODE).Set(SLOT_VALUE, std::string("*12#"));
    });
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    const std::vector<Bytes> e = Entries(path, kPhnSysBlock);
    ASSERT_EQ(e.size(), 2u);
    const std::size_t size = e[0].size();
    EXPECT_TRUE(size == 20 || size == 24) << size;
    // System 1, the defaults.
    EXPECT_EQ(e[0][0] & 0x30, 0x20);   // PTT sidetone on, short off
    EXPECT_EQ(e[0][2], 20);            // delay 500 ms
    EXPECT_EQ(e[0][14], 3);            // tone 100 ms
    EXPECT_EQ(e[0][15], 1);            // interval 50 ms
    EXPECT_EQ(e[0][16], 0x4A);         // delay "1.0" (2), cancel tone, Ekto required
    EXPECT_EQ(e[0][17] & 0x70, 0);
    EXPECT_EQ(e[0][18], 4);            // pause 100 ms
    EXPECT_EQ(e[0][19], 40);           // transmit pause 1000 ms
    // System 2.
    EXPECT_EQ(e[1][19], 180);
    EXPECT_EQ(e[1][18], 0);
    EXPECT_EQ(e[1][14], 255);
    EXPECT_EQ(e[1][15], 0);
    EXPECT_EQ(e[1][16] >> 5, 7);       // "3.5"
    EXPECT_EQ(e[1][16] & 1, 1);        // "Ручной"
    EXPECT_EQ((e[1][17] >> 5) & 3, 2); // "Ручн."

    auto again = Reopen(*doc);
    EXPECT_EQ(Value(PhnSys(*again, 2, PHNSYS_TX_PAUSE)), 4500);
    EXPECT_EQ(Value(PhnSys(*again, 2, PHNSYS_TONE_DUR)), 6400);
    EXPECT_EQ(Value(PhnSys(*again, 2, PHNSYS_TONE_INTERVAL)), 25);
    EXPECT_EQ(Text(PhnSys(*again, 2, PHNSYS_DEACC_DELAY)), "3.5");
    EXPECT_EQ(Text(PhnSys(*again, 2, PHNSYS_ACC_DEACC_TYPE)), "Ручн.");
    EXPECT_EQ(Text(PhnSys(*again, 2, PHNSYS_DIAL_TYPE)), "Ручной");
    EXPECT_EQ(Text(PhnSys(*again, 2, PHNSYS_ACCESS_CODE)), "*12#");
    EXPECT_EQ(Text(PhnSys(*again, 1, PHNSYS_BASE_PER)), "Без базового");
    EXPECT_THAT(boxes.Texts(), ::testing::IsEmpty());
}

// An empty base personality used to pack as conventional personality 1
// (type 0, index 0) with a message, an unknown one silently, and an unknown
// stored type came back as a text no list holds: "none" is stored now, with
// the message, and a stored value the list cannot show goes back as read.
TEST_F(Phone, AnUnreadableBasePersonalityPacksAsNoneAndUnknownCodesStay)
{
    auto doc = Open();
    const CDbRecSet systems = Set(*doc, PHNSYS_RECSET);
    ASSERT_TRUE(systems.AddRecordsAtEnd(1));
    PhnSys(*doc, 1, PHNSYS_BASE_PER_TYPE).Set(SLOT_VALUE, 2);
    CDbListInfo(PhnSys(*doc, 1, PHNSYS_BASE_PER)).RemoveSelection();
    PhnSys(*doc, 2, PHNSYS_BASE_PER_TYPE).Set(SLOT_VALUE, 5);
    PhnSys(*doc, 2, PHNSYS_BASE_PER_INDEX).Set(SLOT_VALUE, 9);
    CDbListInfo(PhnSys(*doc, 2, PHNSYS_BASE_PER)).RemoveSelection();
    boxes.shown.clear();
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    EXPECT_THAT(boxes.Texts(), ::testing::ElementsAre(
                                   "Ошибка преобразования упаковки телефонной системы: пустая строка!"));
    EXPECT_EQ(Value(PhnSys(*doc, 1, PHNSYS_BASE_PER_TYPE)), 0);
    EXPECT_EQ(Value(PhnSys(*doc, 1, PHNSYS_BASE_PER_INDEX)), 255);
    EXPECT_EQ(Value(PhnSys(*doc, 2, PHNSYS_BASE_PER_TYPE)), 5);
    EXPECT_EQ(Value(PhnSys(*doc, 2, PHNSYS_BASE_PER_INDEX)), 9);
}

// The longer entry and its base-channel fields follow one condition: a JX
// radio of a version without the extended fields used to register fields
// its 20-byte layout did not hold, and the unpack failed.
TEST_F(Phone, TheBaseChannelTravelsOnlyWithTheLongerEntry)
{
    const struct {
        bool version6;
        std::size_t entry;
    } cases[] = {{false, 20}, {true, 24}};
    for (const auto& c : cases) {
        path = folder.File(c.version6 ? "v6.cpg" : "v1.cpg");
        auto doc = c.version6 ? OpenPhoneDoc(path, {})
                              : OpenPilvanDoc(path, {}, [](CTavikDoc& d) { MakePhoneModel(d); });
        ASSERT_TRUE(CurrentModelCaps().ltrCapable);
        CDbListInfo(PhnSys(*doc, 1, PHNSYS_BASE_PER)).SetIndex(3);   // JX-2
        boxes.shown.clear();
        ASSERT_TRUE(doc->OnSaveDocument(path.c_str())) << c.version6;
        const std::vector<Bytes> e = Entries(path, kPhnSysBlock);
        ASSERT_EQ(e.size(), 1u);
        EXPECT_EQ(e[0].size(), c.entry);
        CTavikDoc opened;
        ASSERT_TRUE(opened.OnOpenDocument(path.c_str())) << c.version6;
        EXPECT_EQ(Text(PhnSys(opened, 1, PHNSYS_BASE_PER)), c.version6 ? "Транкинг JX-2" : "Без базового");
        EXPECT_THAT(OtherThanButtonCheckAndKeptKnob(boxes.Texts()), ::testing::IsEmpty()) << c.version6;
    }
}

// A base channel on a JX personality that is then deleted: the group stops
// applying and nothing reaches past the personalities.
TEST_F(Phone, ABaseChannelWhosePersonalityGoesHasNoGroup)
{
    path = folder.File("gone.cpg");
    auto doc = OpenPhoneDoc(path, {});
    CDbListInfo(PhnSys(*doc, 1, PHNSYS_BASE_PER)).SetIndex(4);   // JX-3
    EXPECT_TRUE(Applicable(PhnSys(*doc, 1, PHNSYS_BASE_GRP)));
    const CDbRecSet jx = Set(*doc, LTRPER_RECSET);
    ASSERT_TRUE(jx.DeleteRecords(3, 1));
    EXPECT_FALSE(Applicable(PhnSys(*doc, 1, PHNSYS_BASE_GRP)));
    EXPECT_THAT(Choices(PhnSys(*doc, 1, PHNSYS_BASE_PER)), ::testing::Not(::testing::Contains("Транкинг JX-3")));
    boxes.shown.clear();
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    const std::vector<Bytes> e = Entries(path, kPhnSysBlock);
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0][20] & 7, 0);   // none, not the personality that is gone
    EXPECT_EQ(e[0][21], 255);
    EXPECT_LE(OtherThanButtonCheck(boxes.Texts()).size(), 1u) << ::testing::PrintToString(boxes.Texts());
}

// ---- Phone list

TEST_F(Phone, PhoneListRoundTripsThroughItsBlocks)
{
    auto doc = Open([](CTavikDoc& d) {
        const CDbRecSet list = Set(d, PHONELIST_RECSET);
        ASSERT_TRUE(list.AddRecordsAtEnd(2));
        PhoneEntry(d, 1, PHONELIST_NUMBER).Set(SLOT_VALUE, std::string("555-1234"));
        PhoneEntry(d, 1, PHONELIST_ALIAS).Set(SLOT_VALUE, std::string("OFFICE"));
        PhoneEntry(d, 2, PHONELIST_NUMBER).Set(SLOT_VALUE, std::string("P0#"));
    });
    // The new codeplug was laid out before its head became the Main one: a
    // save that does not keep what was read gives its blocks the Main head's
    // shape.
    doc->GetLoadedPack() = {};
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    // The version row and three entries; the Main head's aliases are 16 bytes.
    const Bytes f8(8, 0xFF);
    EXPECT_THAT(Entries(path, kNumberBlock),
                ::testing::ElementsAre(f8, Bytes{0x55, 0x5D, 0x12, 0x34, 0xFF, 0xFF, 0xFF, 0xFF},
                                       Bytes{0xEA, 0xCF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, f8));
    const std::vector<Bytes> aliases = Entries(path, kAliasBlock);
    ASSERT_EQ(aliases.size(), 4u);
    EXPECT_EQ(aliases[1], (Bytes{'O', 'F', 'F', 'I', 'C', 'E', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(aliases[2], (Bytes{' ', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    auto again = Reopen(*doc);
    const CDbRecSet list = Set(*again, PHONELIST_RECSET);
    ASSERT_EQ(list.GetNumberOfRecords(), 3);
    EXPECT_EQ(Text(PhoneEntry(*again, 1, PHONELIST_NUMBER)), "555-1234");
    EXPECT_EQ(Text(PhoneEntry(*again, 1, PHONELIST_ALIAS)), "OFFICE");
    EXPECT_EQ(Text(PhoneEntry(*again, 2, PHONELIST_NUMBER)), "P0#");
    EXPECT_EQ(Text(PhoneEntry(*again, 2, PHONELIST_ALIAS)), " ");
    EXPECT_EQ(Text(PhoneEntry(*again, 3, PHONELIST_NUMBER)), "");
    // The codeplug side: the version row and the three entries.
    const CDbRecSet cp = Set(*again, PHONELISTCP_RECSET);
    ASSERT_EQ(cp.GetNumberOfRecords(), 4);
    EXPECT_EQ(Text(Field(*again, PHONELISTCP_RECSET, 1, PHONELISTCP_NUMBER)), "????????????????");
    EXPECT_EQ(Text(Field(*again, PHONELISTCP_RECSET, 2, PHONELISTCP_NUMBER)), "555=1234????????");
    EXPECT_THAT(boxes.Texts(), ::testing::IsEmpty());
}

TEST_F(Phone, CyrillicPhoneAliasesUseTheRadiosCodingInRussianMode)
{
    for (const bool russian : {true, false}) {
        PilvanModel model;
        model.russian = russian;
        auto doc = Open([](CTavikDoc& d) {
            PhoneEntry(d, 1, PHONELIST_ALIAS).Set(SLOT_VALUE, std::string("ИВАН"));
        }, model);
        ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
        const std::string stored = Text(Field(*doc, PHONELISTCP_RECSET, 2, PHONELISTCP_ALIAS));
        EXPECT_EQ(stored, russian ? std::string("\x88\x82\x80\x8D") : std::string("ИВАН")) << russian;
        auto again = Reopen(*doc);
        EXPECT_EQ(Text(PhoneEntry(*again, 1, PHONELIST_ALIAS)), "ИВАН") << russian;
    }
}

// The version row used to be one text for the whole program: the codeplug
// opened last gave its row to every other one that was saved.
TEST_F(Phone, EachCodeplugKeepsItsOwnVersionRow)
{
    auto first = Open();
    const std::string firstPath = path;
    ASSERT_TRUE(first->OnSaveDocument(firstPath.c_str()));
    auto second = Open();
    ASSERT_TRUE(second->OnSaveDocument(path.c_str()));
    const std::string secondPath = path;
    // An odd version row in the second codeplug.
    Field(*second, PHONELISTCP_RECSET, 1, PHONELISTCP_NUMBER).Set(SLOT_VALUE, std::string("?1??5???????????"));
    ASSERT_TRUE(second->OnSaveDocument(secondPath.c_str()));
    CTavikDoc b;
    ASSERT_TRUE(b.OnOpenDocument(secondPath.c_str()));
    CTavikDoc a;
    ASSERT_TRUE(a.OnOpenDocument(firstPath.c_str()));
    a.MakeContextCurrent();
    ASSERT_TRUE(a.OnSaveDocument(firstPath.c_str()));
    b.MakeContextCurrent();
    ASSERT_TRUE(b.OnSaveDocument(secondPath.c_str()));
    EXPECT_EQ(Text(Field(a, PHONELISTCP_RECSET, 1, PHONELISTCP_NUMBER)), "????????????????");
    EXPECT_EQ(Text(Field(b, PHONELISTCP_RECSET, 1, PHONELISTCP_NUMBER)), "?1??5???????????");
    EXPECT_EQ(Entries(firstPath, kNumberBlock).size(), Entries(secondPath, kNumberBlock).size());
}

// ---- Call list

TEST_F(Phone, TheCallListFollowsTheCalls)
{
    auto doc = Open();
    const CDbRecSet pilvan = Set(*doc, PILVANCALL_RECSET);
    const CDbRecSet dtmf = Set(*doc, DTMFCALL_RECSET);
    const CDbRecSet list = Set(*doc, CALLLIST_RECSET);
    ASSERT_TRUE(list.Valid());
    const int base = list.GetNumberOfRecords();
    ASSERT_TRUE(pilvan.AddRecordsAtEnd(2));   // Pilvan calls 1..3
    ASSERT_EQ(list.GetNumberOfRecords(), base + 2);
    ASSERT_TRUE(pilvan.InsertRecords(2, 1));  // a new call 2; 2, 3 become 3, 4
    EXPECT_EQ(list.GetNumberOfRecords(), base + 3);
    EXPECT_EQ(Text(CallEntry(*doc, base + 3, CALLLIST_TYPE)), "Pilvan");
    EXPECT_EQ(Value(CallEntry(*doc, base + 3, CALLLIST_POINTER)), 2);
    std::vector<int> pointers;
    for (int r = 1; r <= list.GetNumberOfRecords(); ++r)
        if (Text(CallEntry(*doc, r, CALLLIST_TYPE)) == "Pilvan")
            pointers.push_back(Value(CallEntry(*doc, r, CALLLIST_POINTER)));
    EXPECT_THAT(pointers, ::testing::UnorderedElementsAre(1, 2, 3, 4));

    // A DTMF alias change shows at once.
    ASSERT_GE(dtmf.GetNumberOfRecords(), 1);
    DCall(*doc, 1, DTMFCALL_NAME).Set(SLOT_VALUE, std::string("ДИСП"));
    bool found = false;
    for (const std::string& row : CallListRows(*doc))
        found = found || row == "DTMF 1 ДИСП";
    EXPECT_TRUE(found) << ::testing::PrintToString(CallListRows(*doc));

    // Deleting two adjacent calls removes exactly their entries.
    Call(*doc, 2, PILVANCALL_NAME).Set(SLOT_VALUE, std::string("Bee"));
    Call(*doc, 3, PILVANCALL_NAME).Set(SLOT_VALUE, std::string("Cee"));
    Call(*doc, 4, PILVANCALL_NAME).Set(SLOT_VALUE, std::string("Dee"));
    ASSERT_TRUE(pilvan.DeleteRecords(2, 2));
    EXPECT_EQ(list.GetNumberOfRecords(), base + 1);
    EXPECT_EQ(list.GetMinRecords(), list.GetNumberOfRecords());
    EXPECT_EQ(list.GetMaxRecords(), list.GetNumberOfRecords());
    const std::vector<std::string> rows = CallListRows(*doc);
    EXPECT_THAT(rows, ::testing::Contains("Pilvan 2 Dee"));
    EXPECT_THAT(rows, ::testing::Not(::testing::Contains(::testing::HasSubstr("Bee"))));
    EXPECT_THAT(rows, ::testing::Not(::testing::Contains(::testing::HasSubstr("Cee"))));
    EXPECT_THAT(boxes.Texts(), ::testing::IsEmpty());
}

TEST_F(Phone, AFullCallListRefusesNewCalls)
{
    auto doc = Open();
    const CDbRecSet pilvan = Set(*doc, PILVANCALL_RECSET);
    const CDbRecSet dtmf = Set(*doc, DTMFCALL_RECSET);
    const CDbRecSet list = Set(*doc, CALLLIST_RECSET);
    // Fill the list with stand-ins up to 254 entries.
    list.SetMaxRecords(254);
    ASSERT_TRUE(list.AddRecordsAtEnd(254 - list.GetNumberOfRecords()));
    list.SetMinRecords(254);
    for (int r = 1; r <= 254; ++r)
        if (Text(CallEntry(*doc, r, CALLLIST_TYPE)).empty())
            CallEntry(*doc, r, CALLLIST_TYPE).Set(SLOT_VALUE, std::string("Zuv"));
    ASSERT_TRUE(pilvan.AddRecordsAtEnd(1));
    EXPECT_EQ(list.GetNumberOfRecords(), 255);
    EXPECT_FALSE(pilvan.CanAdd(1));
    EXPECT_FALSE(dtmf.CanAdd(1));
    ASSERT_TRUE(pilvan.DeleteRecords(pilvan.GetNumberOfRecords(), 1));
    EXPECT_EQ(list.GetNumberOfRecords(), 254);
    // Room for one entry again: either set may take one call, not two.
    EXPECT_TRUE(pilvan.CanAdd(1));
    EXPECT_TRUE(dtmf.CanAdd(1));
    EXPECT_FALSE(pilvan.CanAdd(2));
}

// Many calls appended at once (a table's paste, a script) never push the
// list past the 255 entries the radio holds: the append that would is
// refused whole, one that fits goes through, and the saved codeplug opens.
TEST_F(Phone, AnAppendOfManyCallsNeverOverfillsTheList)
{
    auto doc = Open();
    const CDbRecSet zuv = Set(*doc, ZUVCALL_RECSET);
    const CDbRecSet pilvan = Set(*doc, PILVANCALL_RECSET);
    const CDbRecSet list = Set(*doc, CALLLIST_RECSET);
    const int before = list.GetNumberOfRecords();
    ASSERT_EQ(before, 3);   // one Zuv, one Pilvan, one DTMF call
    EXPECT_FALSE(zuv.AddRecordsAtEnd(254));
    EXPECT_EQ(zuv.GetNumberOfRecords(), 1);
    EXPECT_EQ(list.GetNumberOfRecords(), before);
    ASSERT_TRUE(zuv.AddRecordsAtEnd(240));
    EXPECT_EQ(list.GetNumberOfRecords(), 243);
    EXPECT_FALSE(pilvan.AddRecordsAtEnd(13));
    ASSERT_TRUE(pilvan.AddRecordsAtEnd(12));
    EXPECT_EQ(list.GetNumberOfRecords(), 255);
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    CTavikDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(path.c_str())) << ::testing::PrintToString(boxes.Texts());
    EXPECT_EQ(Set(opened, CALLLIST_RECSET).GetNumberOfRecords(), 255);
    EXPECT_FALSE(Set(opened, DTMFCALL_RECSET).CanAdd(1));
}

TEST_F(Phone, CallListPacksTypeAndNumber)
{
    auto doc = Open();
    ASSERT_TRUE(Set(*doc, PILVANCALL_RECSET).AddRecordsAtEnd(6));
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    const std::vector<Bytes> e = Entries(path, kCallListBlock);
    ASSERT_FALSE(e.empty());
    bool seven = false;
    for (const Bytes& entry : e)
        seven = seven || (entry[0] == 2 && entry[1] == 6);
    EXPECT_TRUE(seven) << ::testing::PrintToString(e) << ::testing::PrintToString(CallListRows(*doc));
    // Stored type codes 0 and 4-15 read as reserved, with one report.
    EditEntries(path, kCallListBlock, [](std::vector<Bytes>& entries) { entries[0][0] = 0x07; });
    boxes.shown.clear();
    CTavikDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(path.c_str()));
    EXPECT_EQ(Text(CallEntry(opened, 1, CALLLIST_TYPE)), "Зарезервировано");
    EXPECT_EQ(boxes.shown.size(), 1u) << ::testing::PrintToString(boxes.Texts());
    // The pack cannot make a reserved code: the entry goes back as read.
    boxes.shown.clear();
    ASSERT_TRUE(opened.OnSaveDocument(folder.File("kept.cpg").c_str())) << ::testing::PrintToString(boxes.Texts());
    EXPECT_EQ(Entries(folder.File("kept.cpg"), kCallListBlock)[0][0], 0x07);
}

// ---- Damaged files: each loads to a defined state with one report

// A phone number with fillers between its digits reads without them.
TEST_F(Phone, ANumberWithAGapReadsWithoutItAndIsReportedOnce)
{
    auto doc = Open([](CTavikDoc& d) {
        ASSERT_TRUE(Set(d, PHONELIST_RECSET).AddRecordsAtEnd(1));
        PhoneEntry(d, 1, PHONELIST_NUMBER).Set(SLOT_VALUE, std::string("911"));
        PhoneEntry(d, 2, PHONELIST_NUMBER).Set(SLOT_VALUE, std::string("12"));
    });
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    // The rows of 16 four-bit codes: the version row, then "911?...", "12??...".
    EditEntries(path, kNumberBlock, [](std::vector<Bytes>& rows) {
        ASSERT_EQ(rows.size(), 3u);
        ASSERT_EQ(rows[1], (Bytes{0x91, 0x1F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
        rows[1] = Bytes{0x9F, 0x1F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};   // "9?1?..."
        rows[2] = Bytes{0xF1, 0xF2, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};   // "?1?2..."
    });
    boxes.shown.clear();
    CTavikDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(path.c_str()));
    EXPECT_EQ(Text(PhoneEntry(opened, 1, PHONELIST_NUMBER)), "91");
    EXPECT_EQ(Text(PhoneEntry(opened, 2, PHONELIST_NUMBER)), "12");
    EXPECT_THAT(OtherThanButtonCheck(boxes.Texts()),
                ::testing::ElementsAre("Список телефонов: в номерах записей 1, 2 были пропуски; номера прочитаны без них."));
}

// A Popular head with keypad configuration 2 holds at most 9 entries; a file
// with 12 loads the first 9.
TEST_F(Phone, MorePhoneRowsThanTheHeadAllowsLoadTheAllowedOnes)
{
    auto doc = Open([](CTavikDoc& d) {
        Part(d, MDF_PART).Get_Object(MDF_ERGOTYPE).Set(SLOT_LIST_INDEX, 2);
        Part(d, RADCFG_OBJ).Get_Object(RADCFG_MIC_KEYPAD_CFG).Set(SLOT_LIST_INDEX, 2);
        const CDbRecSet list = Set(d, PHONELIST_RECSET);
        ASSERT_TRUE(list.AddRecordsAtEnd(11));
        for (int r = 1; r <= 12; ++r)
            PhoneEntry(d, r, PHONELIST_NUMBER).Set(SLOT_VALUE, std::to_string(100 + r));
    });
    ASSERT_EQ(Set(*doc, PHONELIST_RECSET).GetNumberOfRecords(), 9);
    EXPECT_THAT(OtherThanButtonCheck(boxes.Texts()),
                ::testing::ElementsAre("Список телефонов: записей больше, чем допускает модель; лишние записи (с 10 "
                                       "по 12) не загружены."));
    EXPECT_EQ(Text(PhoneEntry(*doc, 9, PHONELIST_NUMBER)), "109");
    const CDbRecSet list = Set(*doc, PHONELIST_RECSET);
    EXPECT_EQ(list.GetMaxRecords(), 9);
    EXPECT_GE(list.GetNumberOfRecords(), list.GetMinRecords());
}

// Stored call-list entries of a type other than 1-3, or whose number names
// no call: kept as read, one report per kind.
TEST_F(Phone, BadCallListEntriesAreReportedOnceAndKept)
{
    const struct {
        const char* what;
        std::function<void(std::vector<Bytes>&)> edit;
        const char* report;
        std::vector<std::string> types;
    } cases[] = {
        {"types 0 and 15",
         [](std::vector<Bytes>& e) {
             e[1][0] = 0x00;
             e[2][0] = 0x0F;
         },
         "Ошибка в списке вызовов: Неправильный тип сигналинга", {"Зарезервировано", "Зарезервировано"}},
        {"calls past their sets",
         [](std::vector<Bytes>& e) {
             e[1][1] = 7;    // Pilvan call 8 of 1
             e[2][1] = 200;  // DTMF call 201 of 1
         },
         "Ошибка в списке вызовов: нет вызова для записей 2, 3", {"Pilvan", "DTMF"}},
    };
    for (const auto& c : cases) {
        auto doc = Open();
        ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
        // A new codeplug holds one Zuv, one Pilvan and one DTMF call, listed
        // in that order; the Pilvan and DTMF entries are spoilt.
        ASSERT_EQ(Entries(path, kCallListBlock).size(), 3u);
        EditEntries(path, kCallListBlock, c.edit);
        boxes.shown.clear();
        CTavikDoc opened;
        ASSERT_TRUE(opened.OnOpenDocument(path.c_str())) << c.what;
        EXPECT_THAT(OtherThanButtonCheck(boxes.Texts()), ::testing::ElementsAre(c.report)) << c.what;
        const CDbRecSet list = Set(opened, CALLLIST_RECSET);
        ASSERT_EQ(list.GetNumberOfRecords(), 3) << c.what;
        EXPECT_EQ(Text(CallEntry(opened, 1, CALLLIST_TYPE)), "Zuv") << c.what;
        for (int r = 2; r <= 3; ++r)
            EXPECT_EQ(Text(CallEntry(opened, r, CALLLIST_TYPE)), c.types[static_cast<std::size_t>(r - 2)]) << c.what;
        EXPECT_EQ(list.GetMaxRecords(), 3);
        EXPECT_EQ(list.GetMinRecords(), 3);
    }
    // An entry that names no call goes back as it came.
    boxes.shown.clear();
    CTavikDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(path.c_str()));
    const std::string saved = folder.File("saved.cpg");
    ASSERT_TRUE(opened.OnSaveDocument(saved.c_str()));
    EXPECT_EQ(Entries(saved, kCallListBlock), Entries(path, kCallListBlock));
}

// ---- Call stack

// Stack entries the radio filled: a third-family codeplug reads them as
// zeros and writes zeros back; another keeps the block's bytes as read.
TEST_F(Phone, TheCallStackReadsAndWritesZerosOnTheThirdFamilyOnly)
{
    for (const bool third : {true, false}) {
        auto doc = third ? OpenPhoneDoc(path = folder.File("stack6.cpg"), {}) : Open();
        ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
        AddEveryBlockOfItsModel(path);
        const Bytes filled{0xF9, 0x07, 0x00, 0x12, 0x34, 0x56, 0x78, 0x00, 0x00};
        EditEntries(path, kCallStackBlock, [&](std::vector<Bytes>& entries) {
            ASSERT_FALSE(entries.empty());
            for (Bytes& e : entries)
                e = filled;
        });
        CTavikDoc opened;
        ASSERT_TRUE(opened.OnOpenDocument(path.c_str()));
        const Am_Object first = Set(opened, CALLSTACK_RECSET).GetRecord(1);
        for (Am_Slot_Key key : {CALLSTACK_CALL_TYPE, CALLSTACK_PER_PTR, CALLSTACK_ID, CALLSTACK_TIME_STAMP})
            EXPECT_EQ(first.Get_Object(key).Get(SLOT_VALUE).AsInt(), 0) << third << " " << key;
        const std::string saved = folder.File(third ? "stack6-saved.cpg" : "stack1-saved.cpg");
        ASSERT_TRUE(opened.OnSaveDocument(saved.c_str()));
        for (const Bytes& e : Entries(saved, kCallStackBlock))
            EXPECT_EQ(e, third ? Bytes(9, 0) : filled) << third;
    }
}

TEST_F(Phone, TheCallStackIsAlwaysZero)
{
    auto doc = Open();
    const CDbRecSet stack = Set(*doc, CALLSTACK_RECSET);
    ASSERT_TRUE(stack.Valid());
    EXPECT_EQ(stack.GetMaxRecords(), 15);
    stack.GetRecord(1).Get_Object(CALLSTACK_ID).Set(SLOT_VALUE, 1234);
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    for (const Bytes& entry : Entries(path, kCallStackBlock)) {
        ASSERT_EQ(entry.size(), 9u);
        EXPECT_EQ(entry[3], 0);
        EXPECT_EQ(entry[4], 0);
    }
}

}} // namespace
