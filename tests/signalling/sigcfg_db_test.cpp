// The signalling-configuration object and the advanced Zuv object of a new
// codeplug: defaults, the ranges of their own and the control ties per model.
#include "tests/signalling/sigcfg_fixture.h"

#include "platform/ui/ui_winrep.h"
#include "signalling/sigcfg_windows.h"
#include "signalling/signalling.h"

#include <gmock/gmock.h>

namespace { namespace TAVIK_TEST_FILE {

using namespace sigtest;

// Fixture for tests that work on a new codeplug in memory and need no file. The recorder for
// message boxes lives as long as the test.
class SigCfgDb : public ::testing::Test {
protected:
    void SetUp() override { doctest::RegisterStringsOnce(); }
    // Makes a new codeplug for a radio family and hands its ownership to the caller. The family
    // value indexes the model table, so the two must keep the same order. The model is chosen
    // before OnNewDocument builds the codeplug, and the document is made current last, because
    // DefineSigCfgDb and DefineEmerDb are called without one. The result is checked with EXPECT,
    // since ASSERT cannot be used in a function that returns a value.
    std::unique_ptr<SigDoc> New(Family family = Family::Mobile)
    {
        auto doc = std::make_unique<SigDoc>();
        doc->SetCurUUID(GetRadioModels()[static_cast<int>(family)].guid);
        EXPECT_TRUE(doc->OnNewDocument());
        doc->MakeContextCurrent();
        return doc;
    }
    win::ScopedRecordingMessageBoxes boxes;
};

TEST_F(SigCfgDb, ANewCodeplugHoldsTheDefaults)
{
    auto doc = New();
    const struct {
        Am_Slot_Key key;
        Am_Value value;
    } cases[] = {
        {SIGCFG_CA_TONE_TAG, Am_Value("Станд.")},     {SIGCFG_SC_TONE_TAG, Am_Value("Станд.")},
        {SIGCFG_ZUV_MSG_TONE_TAG, Am_Value("Станд.")}, {SIGCFG_EMER_TYPE, Am_Value("Выкл.")},
        {SIGCFG_EMER_RVT_PER, Am_Value("Без базового")}, {SIGCFG_RC_MENU_TMR, Am_Value(15)},
        {SIGCFG_AUTO_RST_TMR, Am_Value(10)},          {SIGCFG_TX_WAIT_TIME, Am_Value(0)},
        {SIGCFG_POLITE_WAIT_TMR, Am_Value(4)},        {SIGCFG_EMER_LONG_PRESS, Am_Value(5)},
        {SIGCFG_EMER_OPEN_MIC_DUR, Am_Value("Выкл.")}, {SIGCFG_EMER_IMPOL_RETRIES, Am_Value(15)},
        {SIGCFG_EMER_POL_RETRIES, Am_Value(5)},       {EMER_MODE, Am_Value("Сигнал")},
        {EMER_TX_CYCLES, Am_Value(1)},                {EMER_TX_CYC_DELAY, Am_Value(5)},
        {EMER_PTT_ID, Am_Value(4369L)},               {EMER_DEC_QUEUE, Am_Value(1)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Value(*doc, c.key), c.value) << c.key;
    // Until the formulas fill them, the revert lists hold their first items.
    const Am_Object fresh = DefineSigCfgDb();
    EXPECT_EQ(fresh.Get_Object(SIGCFG_EMER_RVT_GRP).Get(SLOT_VALUE), Am_Value("Нет"));
    EXPECT_EQ(fresh.Get_Object(SIGCFG_EMER_RVT_PER).Get(SLOT_VALUE), Am_Value("Без базового"));
    for (Am_Slot_Key key : {SIGCFG_EMER_RVT_PER_TYPE, SIGCFG_EMER_RVT_GRP_INDEX})
        EXPECT_EQ(fresh.Get_Object(key).Get(SLOT_VALUE), Am_Value(0)) << key;
    // No revert personality is stored as index 255, as "Без базового" packs.
    EXPECT_EQ(fresh.Get_Object(SIGCFG_EMER_RVT_PER_INDEX).Get(SLOT_VALUE), Am_Value(255));
    // The object belongs to no document, so the test destroys it itself. The checks before it are
    // EXPECTs, which do not return early and skip this line.
    fresh.Destroy();
    // The same default as 4369 in the table, read as a number: 4096 + 256 + 16 + 1 = 0x1111.
    EXPECT_EQ(Value(*doc, EMER_PTT_ID).AsLong(), 0x1111);
}

// A value of a range field is allowed when the range gives it an entry.
TEST_F(SigCfgDb, TheRangesOfTheirOwn)
{
    auto doc = New();
    // Entries count from 1, which leaves 0 free to mean out of range. Where "Выкл." is entry 1,
    // the steps follow it: 255 in the menu timer is entry 256, 140 s of open microphone is 140 /
    // 20 + 1 = 8, and a delay of 60 s is 60 / 5 + 1 = 13. The number 0 is not always the same as
    // "Выкл.": the open-microphone time accepts both as entry 1, the menu timer and the delay only
    // the text.
    const struct {
        Am_Slot_Key key;
        Am_Value value;
        int entry;   // 0: out of range
    } cases[] = {
        {SIGCFG_RC_MENU_TMR, Am_Value("Выкл."), 1},   {SIGCFG_RC_MENU_TMR, Am_Value(0), 0},
        {SIGCFG_RC_MENU_TMR, Am_Value(255), 256},    {SIGCFG_RC_MENU_TMR, Am_Value(256), 0},
        {SIGCFG_POLITE_WAIT_TMR, Am_Value(0), 0},    {SIGCFG_POLITE_WAIT_TMR, Am_Value(128), 0},
        {SIGCFG_POLITE_WAIT_TMR, Am_Value(127), 128}, {SIGCFG_EMER_LONG_PRESS, Am_Value(16), 0},
        {SIGCFG_EMER_LONG_PRESS, Am_Value(0), 0},    {SIGCFG_EMER_LONG_PRESS, Am_Value("Выкл."), 1},
        {SIGCFG_EMER_OPEN_MIC_DUR, Am_Value(0), 1},  {SIGCFG_EMER_OPEN_MIC_DUR, Am_Value(140), 8},
        {SIGCFG_EMER_OPEN_MIC_DUR, Am_Value(141), 0}, {SIGCFG_EMER_OPEN_MIC_DUR, Am_Value("Выкл."), 1},
        {SIGCFG_EMER_OPEN_MIC_DUR, Am_Value("Без огранич."), 0},
        {SIGCFG_EMER_IMPOL_RETRIES, Am_Value(0), 1}, {SIGCFG_EMER_IMPOL_RETRIES, Am_Value("Без огранич."), 256},
        {EMER_TX_CYC_DELAY, Am_Value("Выкл."), 1},   {EMER_TX_CYC_DELAY, Am_Value(60), 13},
        {EMER_TX_CYC_DELAY, Am_Value(0), 0},         {EMER_TX_CYC_DELAY, Am_Value(65), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CDbRange(Field(*doc, c.key)).IsValueInRange(c.value), c.entry)
            << c.key << " " << c.value.AsString();
    // Entry 13 of the delay is 60; the number of entries follows the maximum.
    Am_Value v;
    ASSERT_TRUE(CDbRange(Field(*doc, EMER_TX_CYC_DELAY)).IndexToValue(13, v));
    EXPECT_EQ(v, Am_Value(60));
    // Twelve steps of 5 s and "Выкл." make 13 entries; seven steps of 20 s and "Выкл." make 8.
    EXPECT_EQ(CDbRange(Field(*doc, EMER_TX_CYC_DELAY)).GetMaxIndex(), 13);
    EXPECT_EQ(CDbRange(Field(*doc, SIGCFG_EMER_OPEN_MIC_DUR)).GetMaxIndex(), 8);
}

TEST_F(SigCfgDb, TypedOpenMicrophoneDurationsGoOnTheirSteps)
{
    auto doc = New();
    // Values between two steps go to the higher one: 50 becomes 60 and 135 becomes 140. Below the
    // first step the result is "Выкл.", so 19 switches the time off although 20 is nearer.
    const struct {
        Am_Value typed;
        Am_Value kept;
    } cases[] = {
        {Am_Value(50), Am_Value(60)}, {Am_Value(70), Am_Value(80)}, {Am_Value(20), Am_Value(20)},
        {Am_Value(0), Am_Value("Выкл.")}, {Am_Value(19), Am_Value("Выкл.")}, {Am_Value(135), Am_Value(140)},
    };
    for (const auto& c : cases) {
        // The value is set through the range, which does the stepping, and read back from the
        // field itself.
        CDbRange(Field(*doc, SIGCFG_EMER_OPEN_MIC_DUR)).SetValue(c.typed);
        EXPECT_EQ(Value(*doc, SIGCFG_EMER_OPEN_MIC_DUR), c.kept) << c.typed.AsString();
    }
}

TEST_F(SigCfgDb, RetriesOfZeroInOneFieldRaiseTheOthersMinimum)
{
    auto doc = New();
    // Both ranges stay bound to their fields for the whole test, so GetMin reflects what the other
    // field holds at the moment of the call. They can be const because SetValue changes the field,
    // not the range object.
    const CDbRange busy(Field(*doc, SIGCFG_EMER_IMPOL_RETRIES));
    const CDbRange free(Field(*doc, SIGCFG_EMER_POL_RETRIES));
    EXPECT_EQ(busy.GetMin(), Am_Value(0));
    free.SetValue(Am_Value(0));
    EXPECT_EQ(busy.GetMin(), Am_Value(1));
    EXPECT_EQ(busy.IsValueInRange(Am_Value(0)), 0);
    // The field that holds the zero keeps 0 as its own minimum, so its value stays in range.
    EXPECT_EQ(free.GetMin(), Am_Value(0));
    // This field has to leave zero first; until then 0 is out of range for the other one.
    free.SetValue(Am_Value(3));
    busy.SetValue(Am_Value(0));
    EXPECT_EQ(busy.GetMin(), Am_Value(0));
    EXPECT_EQ(free.GetMin(), Am_Value(1));
    EXPECT_EQ(free.IsValueInRange(Am_Value(0)), 0);
    // The last entry stands for 255.
    Am_Value last;
    ASSERT_TRUE(busy.IndexToValue(busy.GetMaxIndex(), last));
    EXPECT_EQ(last, Am_Value("Без огранич."));
}

// The group and the message tone are tied to their controls only on the
// models that show them.
TEST_F(SigCfgDb, ControlTiesFollowTheModel)
{
    // The last three columns are the expected ties. In these rows the group needs both emerMode
    // and zuvLtr, the tone follows msgStatus alone, and the other emergency fields follow emerMode
    // alone.
    const struct {
        const char* name;
        uint8_t emerMode;
        uint8_t zuvLtr;
        uint8_t msgStatus;
        bool group;
        bool tone;
        bool emergency;
    } cases[] = {
        {"emergency, JX, messages", 3, 1, 1, true, true, true},
        {"emergency only", 3, 0, 0, false, false, true},
        {"messages only", 0, 1, 1, false, true, false},
    };
    for (const auto& c : cases) {
        // A new document for each row keeps the capabilities of one row from reaching the next.
        auto doc = New();
        doc->GetModelCaps().emerMode = c.emerMode;
        doc->GetModelCaps().zuvLtrCapable = c.zuvLtr;
        doc->GetModelCaps().zuvMsgStatusCapable = c.msgStatus;
        doc->GetModelCaps().regionId = 0;
        // The objects are defined only after the capabilities are set, because the ties under test
        // depend on the model at that moment.
        const Am_Object o = DefineSigCfgDb();
        const Am_Object emer = DefineEmerDb();
        // A field counts as tied only if the map finds a control for it and that control is in the
        // signalling-configuration window. The slot is read only after a successful lookup.
        auto tied = [](const Am_Object& obj, Am_Slot_Key key) {
            CUiCtrlRepSlot slot;
            return QelGetWinIDMap().FindCtrlRepSlot(obj, key, slot) && slot.windowId == ID_FUNC_SIGCFG;
        };
        EXPECT_EQ(tied(o, SIGCFG_EMER_RVT_GRP), c.group) << c.name;
        EXPECT_EQ(tied(o, SIGCFG_ZUV_MSG_TONE_TAG), c.tone) << c.name;
        EXPECT_EQ(tied(o, SIGCFG_EMER_RVT_PER), c.emergency) << c.name;
        EXPECT_EQ(tied(emer, EMER_PTT_ID), c.emergency) << c.name;
        // The menu timer is tied on every row, which shows that the lookup itself works where the
        // other ties are expected to be absent.
        EXPECT_TRUE(tied(o, SIGCFG_RC_MENU_TMR)) << c.name;
        o.Destroy();
        emer.Destroy();
    }
}

}} // namespace
