// Block (4,1) through the whole document: the entry per model, the call-ID
// codec, the base personality's type, index and group, the faults of the
// conversions, and the bad codes a radio may hold.
#include "tests/signalling/zuvcall_fixture.h"

#include "platform/ui/ui_doc.h"
#include "signalling/signalling.h"

#include <gmock/gmock.h>

namespace { namespace TAVIK_TEST_FILE {

using namespace zuvtest;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

class ZuvCallBlock : public ::testing::Test {
protected:
    void SetUp() override { doctest::RegisterStringsOnce(); }
    std::vector<std::string> Shown() { return doctest::OtherThanButtonCheck(boxes.Texts()); }
    doctest::TempFolder folder;
    win::ScopedRecordingMessageBoxes boxes;
};

unsigned Id(const Bytes& entry) { return entry[4] * 256u + entry[5]; }

void SetIds(CTavikDoc& doc, int n, const char* type, long individual, long fleet, long group)
{
    ASSERT_TRUE(ChooseFor(doc, n, ZUVCALL_ID_TYPE, type));
    CallField(doc, n, ZUVCALL_INDIV_ID).Set(SLOT_VALUE, Am_Value(individual));
    CallField(doc, n, ZUVCALL_FLEET_ID).Set(SLOT_VALUE, Am_Value(fleet));
    CallField(doc, n, ZUVCALL_GROUP_ID).Set(SLOT_VALUE, Am_Value(group));
}

// The three IDs share one 16-bit field: packed by the ID type, unpacked
// without it.
TEST_F(ZuvCallBlock, CallIdCodec)
{
    const struct {
        const char* type;
        long individual, fleet, group;
        unsigned stored;
        long loadedIndividual, loadedFleet, loadedGroup;
    } cases[] = {
        {"Индивид.", 0x1234, 1, 0x11, 0x1234, 0x1234, 2, 0x34},
        {"Группа", 0x1111, 3, 0x45, 0xE345, 0x1111, 3, 0x45},
        {"Группа", 0x1111, 1, 0x23, 0xE123, 0x1111, 1, 0x23},
        {"Парк", 0x1111, 3, 0x45, 0xE3FF, 0x1111, 3, 0xFF},
        {"Общий вызов", 0x2222, 5, 0x66, 0xFFFF, 0x1111, 1, 17},
    };
    const std::string path = folder.File("ids.cpg");
    auto doc = MakeCallDoc(Model{});
    Grow(*doc, ZUVCALL_RECSET, static_cast<int>(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i)
        SetIds(*doc, static_cast<int>(i + 1), cases[i].type, cases[i].individual, cases[i].fleet, cases[i].group);
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    const std::vector<Bytes> entries = CallEntries(doctest::FileImage(path), 21);
    ASSERT_EQ(entries.size(), std::size(cases));
    auto again = Open(path);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const int n = static_cast<int>(i + 1);
        EXPECT_EQ(Id(entries[i]), cases[i].stored);
        EXPECT_EQ(CallField(*again, n, ZUVCALL_INDIV_ID).Get(SLOT_VALUE).AsLong(), cases[i].loadedIndividual);
        EXPECT_EQ(CallField(*again, n, ZUVCALL_FLEET_ID).Get(SLOT_VALUE).AsLong(), cases[i].loadedFleet);
        EXPECT_EQ(CallField(*again, n, ZUVCALL_GROUP_ID).Get(SLOT_VALUE).AsLong(), cases[i].loadedGroup);
        EXPECT_EQ(CallText(*again, n, ZUVCALL_ID_TYPE), cases[i].type);
    }
    EXPECT_THAT(Shown(), IsEmpty());
}

// The base personality as the codeplug keeps it: type in byte 3 bits 2-0,
// index in byte 1, group in byte 3 bits 7-4; loaded back to the same text and
// group.
TEST_F(ZuvCallBlock, BasePersonalityTypeIndexAndGroup)
{
    const struct {
        const char* text;   // null: nothing selected
        int group;          // group chosen (JX)
        int type, index, storedGroup;
        const char* loaded;
    } cases[] = {
        {"Без базового", 0, 0, 255, 0, "Без базового"},
        {"Конвенциональн-5", 0, 0, 4, 0, "Конвенциональн-5"},
        {"Транкинг JX-3", 1, 1, 2, 0, "Транкинг JX-3"},
        {"Транкинг JX-3", 2, 1, 2, 1, "Транкинг JX-3"},
        {nullptr, 0, 0, 255, 0, "Без базового"},
    };
    Model model;
    model.zuvLtr = true;
    const std::string path = folder.File("base.cpg");
    auto doc = MakeCallDoc(model);
    AddCnvPersonalities(*doc, 5);
    AddJxPersonality(*doc, 3, 2);
    Grow(*doc, ZUVCALL_RECSET, static_cast<int>(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const int n = static_cast<int>(i + 1);
        if (!cases[i].text) {
            CDbListInfo(CallField(*doc, n, ZUVCALL_BASE_PER)).RemoveSelection();
            continue;
        }
        ASSERT_TRUE(ChooseFor(*doc, n, ZUVCALL_BASE_PER, cases[i].text)) << cases[i].text;
        if (cases[i].group) {
            ASSERT_TRUE(CDbRecRefIndex(CallField(*doc, n, ZUVCALL_BASE_GRP)).SetIndex(cases[i].group));
        }
    }
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    const std::vector<Bytes> entries = CallEntries(doctest::FileImage(path), 21);
    ASSERT_EQ(entries.size(), std::size(cases));
    auto again = Open(path);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const int n = static_cast<int>(i + 1);
        EXPECT_EQ(entries[i][3] & 0x07, cases[i].type);
        EXPECT_EQ(entries[i][1], cases[i].index);
        EXPECT_EQ(entries[i][3] >> 4, cases[i].storedGroup);
        EXPECT_EQ(CallText(*again, n, ZUVCALL_BASE_PER), cases[i].loaded);
        if (cases[i].group) {
            EXPECT_EQ(CallIndex(*again, n, ZUVCALL_BASE_GRP), cases[i].group);
        }
    }
    EXPECT_THAT(Shown(), IsEmpty());
}

// Entry size and the remote-monitor fields follow the model; every field of
// every call survives a save and an open.
TEST_F(ZuvCallBlock, SaveAndOpenKeepEveryCallWithAndWithoutRemoteMonitor)
{
    for (bool remMon : {false, true}) {
        SCOPED_TRACE(remMon ? "remote monitor" : "no remote monitor");
        Model model;
        model.remoteMonitorEnc = remMon;
        const std::string path = folder.File(remMon ? "rm.cpg" : "plain.cpg");
        auto doc = MakeCallDoc(model);
        Part(*doc, EMER_OBJ).Get_Object(EMER_REM_MON_ENC).Set(SLOT_VALUE, true);
        AddCnvPersonalities(*doc, 2);
        Grow(*doc, ZUVSYS_RECSET, 2);
        Grow(*doc, ZUVCALL_RECSET, 2);
        SetIds(*doc, 2, "Группа", 0x1111, 7, 0x99);
        CallField(*doc, 2, ZUVCALL_NAME).Set(SLOT_VALUE, Am_Value("ДИСПЕТЧЕР"));
        ASSERT_TRUE(CDbRecRefIndex(CallField(*doc, 2, ZUVCALL_SYS)).SetIndex(2));
        ASSERT_TRUE(ChooseFor(*doc, 2, ZUVCALL_BASE_PER, "Конвенциональн-2"));
        ASSERT_TRUE(ChooseFor(*doc, 2, ZUVCALL_TONE, "Оповещение 7"));
        CallField(*doc, 2, ZUVCALL_STRIP_EKTO_NEMRA).Set(SLOT_VALUE, true);
        ASSERT_TRUE(ChooseFor(*doc, 2, ZUVCALL_REM_MON_TYPE, "Нескрытый"));
        ASSERT_TRUE(ChooseFor(*doc, 2, ZUVCALL_REM_MON_RX_MULT, "3"));
        ASSERT_TRUE(ChooseFor(*doc, 2, ZUVCALL_REM_MON_TX_MULT, "0"));
        CallField(*doc, 2, ZUVCALL_REM_MON_GLOBAL).Set(SLOT_VALUE, true);
        ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
        const std::vector<Bytes> entries = CallEntries(doctest::FileImage(path), remMon ? 22 : 21);
        ASSERT_EQ(entries.size(), 2u);

        auto again = Open(path);
        ASSERT_EQ(Calls(*again).GetNumberOfRecords(), 2);
        EXPECT_EQ(CallText(*again, 1, ZUVCALL_NAME), "Zuv Call 1");
        EXPECT_EQ(CallText(*again, 2, ZUVCALL_NAME), "ДИСПЕТЧЕР");
        EXPECT_EQ(CallIndex(*again, 2, ZUVCALL_SYS), 2);
        EXPECT_EQ(CallText(*again, 2, ZUVCALL_ID_TYPE), "Группа");
        EXPECT_EQ(CallField(*again, 2, ZUVCALL_FLEET_ID).Get(SLOT_VALUE).AsLong(), 7);
        EXPECT_EQ(CallField(*again, 2, ZUVCALL_GROUP_ID).Get(SLOT_VALUE).AsLong(), 0x99);
        EXPECT_EQ(CallText(*again, 2, ZUVCALL_BASE_PER), "Конвенциональн-2");
        EXPECT_EQ(CallText(*again, 2, ZUVCALL_BASE_PER_ALIAS), "КАНАЛ 2");
        EXPECT_EQ(CallText(*again, 2, ZUVCALL_TONE), "Оповещение 7");
        EXPECT_TRUE(CallField(*again, 2, ZUVCALL_STRIP_EKTO_NEMRA).Get(SLOT_VALUE).AsBool());
        EXPECT_EQ(CallText(*again, 2, ZUVCALL_REM_MON_TYPE), remMon ? "Нескрытый" : "Скрытый");
        EXPECT_EQ(CallText(*again, 2, ZUVCALL_REM_MON_RX_MULT), remMon ? "3" : "1");
        EXPECT_EQ(CallText(*again, 2, ZUVCALL_REM_MON_TX_MULT), remMon ? "0" : "1");
        EXPECT_EQ(CallField(*again, 2, ZUVCALL_REM_MON_GLOBAL).Get(SLOT_VALUE).AsBool(), remMon);
        EXPECT_THAT(Shown(), IsEmpty());
    }
}

// Bits no field describes come back as the radio had them.
TEST_F(ZuvCallBlock, BitsWithoutAFieldKeepTheirValue)
{
    const std::string path = folder.File("bits.cpg");
    MakeCallDoc(Model{})->OnSaveDocument(path.c_str());
    EditCallEntry(path, 0, 21, [](uint8_t* e) {
        e[2] |= 0xC0;
        e[3] |= 0x08;
    });
    auto doc = Open(path);
    const std::string saved = folder.File("saved.cpg");
    ASSERT_TRUE(doc->OnSaveDocument(saved.c_str()));
    const std::vector<Bytes> entries = CallEntries(doctest::FileImage(saved), 21);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0][2] & 0xC0, 0xC0);
    EXPECT_EQ(entries[0][3] & 0x08, 0x08);
}

// A base-personality text that cannot be read packs as "none" (never index
// -1 in the 8-bit field) and the technician is told which call changed; an
// applicable group with nothing chosen packs as the first group, said too.
TEST_F(ZuvCallBlock, UnreadableTextsPackAsNoneAndAreReported)
{
    Model model;
    model.zuvLtr = true;
    auto doc = MakeCallDoc(model);
    AddJxPersonality(*doc, 1, 2);
    Grow(*doc, ZUVCALL_RECSET, 2);
    CallField(*doc, 2, ZUVCALL_BASE_PER).Set(SLOT_VALUE, Am_Value("Что-то ещё"));
    CallField(*doc, 2, ZUVCALL_PER_INDEX).Set(SLOT_VALUE, 7);
    boxes.shown.clear();
    EXPECT_THAT(PrepareZuvCallForPack(), ElementsAre(2));
    EXPECT_EQ(CallField(*doc, 2, ZUVCALL_PER_TYPE).Get(SLOT_VALUE).AsInt(), 0);
    EXPECT_EQ(CallField(*doc, 2, ZUVCALL_PER_INDEX).Get(SLOT_VALUE).AsInt(), 255);
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_THAT(boxes.Texts()[0], HasSubstr("нераспознаваемый тип персональности"));
    EXPECT_THAT(boxes.Texts()[0], HasSubstr("Вызов Zuv-2"));

    ASSERT_TRUE(ChooseFor(*doc, 1, ZUVCALL_BASE_PER, "Транкинг JX-1"));
    CDbRecRefIndex(CallField(*doc, 1, ZUVCALL_BASE_GRP)).SetIndex(0);
    ASSERT_TRUE(CallApplies(*doc, 1, ZUVCALL_BASE_GRP));
    boxes.shown.clear();
    EXPECT_THAT(PrepareZuvCallRecRefForPack(), ElementsAre(1));
    EXPECT_EQ(CallField(*doc, 1, ZUVCALL_GRP_INDEX).Get(SLOT_VALUE).AsInt(), 0);
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_THAT(boxes.Texts()[0], HasSubstr("Вызов Zuv-1"));
}

// Without Zuv on LTR the group is a plain list even on a JX model: the group
// conversions leave it and the stored group alone.
TEST_F(ZuvCallBlock, GroupConversionsNeedZuvOnLtr)
{
    auto doc = MakeCallDoc(Model{});
    Part(*doc, MDF_PART).Get_Object(MDF_LTR_CAPABLE).Set(SLOT_VALUE, true);
    CallField(*doc, 1, ZUVCALL_GRP_INDEX).Set(SLOT_VALUE, 5);
    EXPECT_THAT(PrepareZuvCallRecRefForPack(), IsEmpty());
    FixupZuvCallRecRefAfterLoad();
    EXPECT_EQ(CallField(*doc, 1, ZUVCALL_GRP_INDEX).Get(SLOT_VALUE).AsInt(), 5);
    EXPECT_EQ(CallIndex(*doc, 1, ZUVCALL_BASE_GRP), 1);
    EXPECT_EQ(CallText(*doc, 1, ZUVCALL_BASE_GRP), "Нет");
}

// An individual ID a radio would take for a group or fleet call (from E000)
// is saved to a file as it is and reads back so; only a radio write is
// refused, naming the call and the field. An ID of 0 reads invalid but
// goes anywhere.
TEST_F(ZuvCallBlock, AnIndividualIdFromE000IsSavedButNotWritten)
{
    const struct {
        long individual;
        bool writable;
    } cases[] = {{0xF123, false}, {0xE000, false}, {0, true}, {0xDFFF, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.individual);
        const std::string path = folder.File("id.cpg");
        auto doc = MakeCallDoc(Model{});
        Grow(*doc, ZUVCALL_RECSET, 2);
        SetIds(*doc, 2, "Индивид.", c.individual, 1, 17);
        EXPECT_EQ(CallField(*doc, 2, ZUVCALL_INDIV_ID).Get(SLOT_VALID).AsBool(), c.individual == 0xDFFF);
        boxes.shown.clear();
        ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
        EXPECT_THAT(Shown(), IsEmpty());
        EXPECT_EQ(Id(CallEntries(doctest::FileImage(path), 21).at(1)), static_cast<unsigned>(c.individual));

        doc->MakeContextCurrent();
        doc->SetQelCallingAppInfo(UDC_PACK, 0);
        std::vector<uint8_t> image;
        EXPECT_EQ(doc->PackCodeplug(image), c.writable);
        if (!c.writable) {
            ASSERT_EQ(Shown().size(), 1u);
            EXPECT_THAT(Shown()[0], HasSubstr("Вызов Zuv-2: Индивидуальный ID"));
            EXPECT_THAT(Shown()[0], HasSubstr("Программирование радиостанции отменено"));
            EXPECT_THAT(Shown()[0], Not(HasSubstr("Вызов Zuv-1")));
            // The same ID on a group call is not sent: the write goes through.
            ASSERT_TRUE(ChooseFor(*doc, 2, ZUVCALL_ID_TYPE, "Группа"));
            boxes.shown.clear();
            EXPECT_TRUE(doc->PackCodeplug(image));
        }
    }
    // A stored F123 opens as that ID, invalid, and saves back unchanged.
    const std::string path = folder.File("stored.cpg");
    MakeCallDoc(Model{})->OnSaveDocument(path.c_str());
    EditCallEntry(path, 0, 21, [](uint8_t* e) {
        e[2] &= 0xF0;   // "Индивид."
        e[4] = 0xF1;
        e[5] = 0x23;
    });
    auto doc = Open(path);
    EXPECT_EQ(CallField(*doc, 1, ZUVCALL_INDIV_ID).Get(SLOT_VALUE).AsLong(), 0xF123);
    EXPECT_TRUE(uiIsFieldInvalid(CallField(*doc, 1, ZUVCALL_INDIV_ID)));
    const std::string saved = folder.File("saved.cpg");
    ASSERT_TRUE(doc->OnSaveDocument(saved.c_str()));
    EXPECT_EQ(Id(CallEntries(doctest::FileImage(saved), 21).at(0)), 0xF123u);
}

// A codeplug whose radio makes no calls holds no block (4,1): its calls open
// with no base personality, not the first personality, and nothing is said.
TEST_F(ZuvCallBlock, WithoutTheBlockCallsOpenWithNoBasePersonality)
{
    Model model;
    model.display = 1;
    const std::string path = folder.File("noblock.cpg");
    MakeCodeplug(path, model, [](CTavikDoc& doc) {
        const Am_Object mdf = Part(doc, MDF_PART);
        for (Am_Slot_Key key : {MDF_RADIO_CHECK, MDF_CALL_ALERT, MDF_CALL_ALERT_VOICE, MDF_RINDO, MDF_PTT_ID})
            mdf.Get_Object(key).Set(SLOT_LIST_INDEX, 1);
        doc.MakeContextCurrent();
        AddCnvPersonalities(doc, 2);
    });
    CcgQelUp up;
    std::string error;
    ASSERT_TRUE(up.LoadImage(doctest::FileImage(path), error)) << error;
    Bytes bytes;
    ASSERT_FALSE(up.GetBlockBytes(kZuvCallBlock, bytes));
    boxes.shown.clear();
    auto doc = Open(path);
    EXPECT_EQ(CallText(*doc, 1, ZUVCALL_BASE_PER), "Без базового");
    EXPECT_THAT(Shown(), IsEmpty());
}

// Codes a radio may hold that name nothing (a system past the systems, an
// unknown personality type, a personality or group that is not there, a tone
// or ID type past its list) load as read: the fields read invalid, one
// report names them for the whole load, and a save gives the same bytes.
TEST_F(ZuvCallBlock, CodesThatNameNothingLoadAsReadAndAreReportedOnce)
{
    Model model;
    model.zuvLtr = true;
    const std::string path = folder.File("bad.cpg");
    {
        auto doc = MakeCallDoc(model);
        AddCnvPersonalities(*doc, 2);
        AddJxPersonality(*doc, 1, 2);
        Grow(*doc, ZUVCALL_RECSET, 7);
        ASSERT_TRUE(ChooseFor(*doc, 4, ZUVCALL_BASE_PER, "Транкинг JX-1"));
        ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    }
    EditCallEntry(path, 0, 21, [](uint8_t* e) { e[0] = 9; });                        // system 10 of 1
    EditCallEntry(path, 1, 21, [](uint8_t* e) { e[3] = (e[3] & 0xF8) | 5; });         // type 5
    EditCallEntry(path, 2, 21, [](uint8_t* e) { e[1] = 40; e[3] &= 0xF8; });          // personality 41 of 2
    EditCallEntry(path, 3, 21, [](uint8_t* e) { e[3] = static_cast<uint8_t>((e[3] & 0x0F) | 0xE0); });   // group 15
    EditCallEntry(path, 4, 21, [](uint8_t* e) { e[6] = 20; });                       // tone past "Оповещение 7"
    EditCallEntry(path, 5, 21, [](uint8_t* e) { e[1] = 8; e[3] = (e[3] & 0xF8) | 1; });   // JX 9 of 1
    EditCallEntry(path, 6, 21, [](uint8_t* e) { e[2] = (e[2] & 0xF0) | 0x0F; });      // ID type 16 of 4
    const Bytes before = doctest::FileImage(path);
    boxes.shown.clear();
    auto doc = Open(path);
    const std::vector<std::string> shown = Shown();
    ASSERT_EQ(shown.size(), 1u) << ::testing::PrintToString(shown);
    const struct {
        int record;
        Am_Slot_Key key;
    } invalid[] = {{1, ZUVCALL_SYS},      {2, ZUVCALL_BASE_PER}, {3, ZUVCALL_BASE_PER}, {4, ZUVCALL_BASE_GRP},
                   {5, ZUVCALL_TONE},     {6, ZUVCALL_BASE_PER}, {7, ZUVCALL_ID_TYPE}};
    for (const auto& f : invalid) {
        SCOPED_TRACE(f.record);
        EXPECT_TRUE(uiIsFieldInvalid(CallField(*doc, f.record, f.key)));
        EXPECT_TRUE(sigtest::ReportNames(shown[0], f.key, f.record)) << shown[0];
    }
    EXPECT_EQ(CallIndex(*doc, 2, ZUVCALL_BASE_PER), 0);
    EXPECT_EQ(CallText(*doc, 4, ZUVCALL_BASE_PER), "Транкинг JX-1");
    EXPECT_FALSE(CallApplies(*doc, 6, ZUVCALL_BASE_GRP));
    const std::string saved = folder.File("saved.cpg");
    ASSERT_TRUE(doc->OnSaveDocument(saved.c_str()));
    EXPECT_EQ(CallEntries(doctest::FileImage(saved), 21), CallEntries(before, 21));
    // Any choice of a personality makes the field valid again.
    ASSERT_TRUE(ChooseFor(*doc, 2, ZUVCALL_BASE_PER, "Без базового"));
    EXPECT_FALSE(uiIsFieldInvalid(CallField(*doc, 2, ZUVCALL_BASE_PER)));
}

}} // namespace
