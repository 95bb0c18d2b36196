// The advanced Zuv emergency settings (7700, block (4,7)): the cycle-delay
// codes, the emergency PTT ID, the applicability chain and the codes a radio
// may hold that no entry has.
#include "tests/signalling/sigcfg_fixture.h"

#include <gmock/gmock.h>

namespace { namespace TAVIK_TEST_FILE {

using namespace sigtest;

class EmerBlock : public ::testing::Test {
protected:
    void SetUp() override { doctest::RegisterStringsOnce(); }
    doctest::TempFolder folder;
    win::ScopedRecordingMessageBoxes boxes;
};

TEST_F(EmerBlock, CycleDelayAndPttIdCodes)
{
    const struct {
        Am_Value delay;
        uint8_t delayCode;
        long pttId;
    } cases[] = {
        {Am_Value("Выкл."), 0, 0xEEED},
        {Am_Value(5), 1, 0x0001},
        {Am_Value(60), 12, 0x1234},
    };
    for (const auto& c : cases) {
        const std::string path = folder.File("delay.cpg");
        MakeCodeplug(path, Model{}, [&](CTavikDoc& doc) {
            Put(doc, EMER_TX_CYC_DELAY, c.delay);
            Put(doc, EMER_PTT_ID, c.pttId);
        });
        const Bytes z = EmerEntry(doctest::FileImage(path));
        ASSERT_EQ(z.size(), 11u);
        EXPECT_EQ(z[3] >> 4, c.delayCode) << c.delay.AsString();
        EXPECT_EQ(z[1] << 8 | z[2], c.pttId) << c.delay.AsString();
        auto doc = Open(path);
        EXPECT_EQ(Value(*doc, EMER_TX_CYC_DELAY), c.delay);
        EXPECT_EQ(Value(*doc, EMER_PTT_ID).AsLong(), c.pttId);
    }
}

// Codes 13-15 have no entry: the value loads out of range with one report,
// and goes back to the radio as it came unless the user changes it.
TEST_F(EmerBlock, ACycleDelayCodeWithoutEntryLoadsOutOfRange)
{
    const std::string path = folder.File("code13.cpg");
    MakeCodeplug(path, Model{});
    EditEntry(path, kEmerBlock, 11, [](uint8_t* e) { e[3] = static_cast<uint8_t>(13 << 4 | 2); });
    boxes.shown.clear();
    auto doc = Open(path);
    EXPECT_EQ(Value(*doc, EMER_TX_CYC_DELAY), Am_Value(65));
    EXPECT_EQ(CDbRange(Field(*doc, EMER_TX_CYC_DELAY)).GetCurIndex(), 0);
    ASSERT_EQ(boxes.shown.size(), 1u) << ::testing::PrintToString(boxes.Texts());
    EXPECT_THAT(boxes.shown[0].text, ::testing::HasSubstr("Задержка циклов экстр. передачи"));
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    EXPECT_EQ(EmerEntry(doctest::FileImage(path))[3], 13 << 4 | 2);
}

TEST_F(EmerBlock, PttIdValidity)
{
    auto doc = MakeDoc(Model{});
    const struct {
        long id;
        bool valid;
    } cases[] = {{0, false}, {1, true}, {0xEEED, true}, {0xEEEE, false}, {0xFFFF, false}};
    for (const auto& c : cases) {
        Put(*doc, EMER_PTT_ID, c.id);
        EXPECT_EQ(Field(*doc, EMER_PTT_ID).Get(SLOT_VALID).AsBool(), c.valid) << std::hex << c.id;
    }
}

// The emergency mode applies on mobile radios with an emergency type; the
// PTT ID switch with "Сигнал/Вызов"; the PTT ID with the switch on; the
// cycles with an open-microphone time; the delay with more than one cycle.
TEST_F(EmerBlock, ApplicabilityChain)
{
    for (Family family : {Family::Mobile, Family::Portable}) {
        Model m;
        m.family = family;
        auto doc = MakeDoc(m);
        const bool mobile = family == Family::Mobile;
        const char* name = mobile ? "mobile" : "portable";
        EXPECT_FALSE(Applies(*doc, EMER_MODE)) << name;
        ASSERT_TRUE(Choose(*doc, SIGCFG_EMER_TYPE, "Станд.")) << name;
        EXPECT_EQ(Applies(*doc, EMER_MODE), mobile) << name;
        EXPECT_FALSE(Applies(*doc, EMER_PTT_ID_EN)) << name;
        ASSERT_TRUE(Choose(*doc, EMER_MODE, "Сигнал/Вызов")) << name;
        EXPECT_EQ(Applies(*doc, EMER_PTT_ID_EN), mobile) << name;
        EXPECT_FALSE(Applies(*doc, EMER_PTT_ID)) << name;
        Put(*doc, EMER_PTT_ID_EN, true);
        EXPECT_EQ(Applies(*doc, EMER_PTT_ID), mobile) << name;
        // The emergency type off switches the chain off again.
        ASSERT_TRUE(Choose(*doc, SIGCFG_EMER_TYPE, "Выкл.")) << name;
        EXPECT_FALSE(Applies(*doc, EMER_MODE)) << name;
        EXPECT_FALSE(Applies(*doc, EMER_PTT_ID_EN)) << name;
        EXPECT_FALSE(Applies(*doc, EMER_PTT_ID)) << name;

        ASSERT_TRUE(Choose(*doc, SIGCFG_EMER_TYPE, "Скрытый")) << name;
        EXPECT_FALSE(Applies(*doc, EMER_TX_CYCLES)) << name;   // open microphone "Выкл."
        EXPECT_FALSE(Applies(*doc, EMER_TX_CYC_DELAY)) << name;
        Put(*doc, SIGCFG_EMER_OPEN_MIC_DUR, 40);
        EXPECT_TRUE(Applies(*doc, EMER_TX_CYCLES)) << name;
        EXPECT_FALSE(Applies(*doc, EMER_TX_CYC_DELAY)) << name;  // one cycle
        Put(*doc, EMER_TX_CYCLES, 2);
        EXPECT_TRUE(Applies(*doc, EMER_TX_CYC_DELAY)) << name;
        Put(*doc, SIGCFG_EMER_OPEN_MIC_DUR, Am_Value("Выкл."));
        EXPECT_FALSE(Applies(*doc, EMER_TX_CYCLES)) << name;
        EXPECT_FALSE(Applies(*doc, EMER_TX_CYC_DELAY)) << name;
    }
}

// A file keeps a PTT ID the radio does not accept (it reads back the same);
// a write to the radio refuses it, naming the field.
TEST_F(EmerBlock, AnInvalidPttIdIsSavedButNotWritten)
{
    const std::string path = folder.File("ptt.cpg");
    auto doc = MakeDoc(Model{});
    ASSERT_TRUE(Choose(*doc, SIGCFG_EMER_TYPE, "Станд."));
    ASSERT_TRUE(Choose(*doc, EMER_MODE, "Сигнал/Вызов"));
    Put(*doc, EMER_PTT_ID_EN, true);
    Put(*doc, EMER_PTT_ID, 0xEEEEL);
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    const Bytes z = EmerEntry(doctest::FileImage(path));
    EXPECT_EQ(z[1] << 8 | z[2], 0xEEEE);

    // The write road packs in the calling-application direction 1.
    boxes.shown.clear();
    doc->SetQelCallingAppInfo(UDC_PACK, 0);
    std::vector<uint8_t> image;
    EXPECT_FALSE(doc->PackCodeplug(image));
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_THAT(boxes.shown[0].text, ::testing::HasSubstr("РТТ ID в экстр. режиме"));
    EXPECT_THAT(boxes.shown[0].text, ::testing::HasSubstr("EEEE"));
    // Not applicable, it does not stop the write.
    Put(*doc, EMER_PTT_ID_EN, false);
    EXPECT_TRUE(doc->PackCodeplug(image));
}

}} // namespace
