// Pilvan systems: a new system, the formulas through the constraint system,
// block (6,4) and what a damaged block loads to.
#include "tests/tones/pilvan_fixture.h"

#include "tones/tones.h"

#include <gmock/gmock.h>

namespace { namespace TAVIK_TEST_FILE {

using namespace pilvantest;

// Adds nothing to the base fixture; its name groups the tests. A document comes from Open(), and a
// test that varies the model calls Open(model) again for each row.
class PilvanSys : public PilvanDocTest {};

TEST_F(PilvanSys, ANewSystemHasItsDefaults)
{
    auto doc = Open();
    // Fatal, because the reads below all go to record 1.
    ASSERT_EQ(Set(*doc, PILVANSYS_RECSET).GetNumberOfRecords(), 1);
    EXPECT_EQ(Set(*doc, PILVANSYS_RECSET).GetMaxRecords(), 4);
    EXPECT_TRUE(Sys(*doc, 1, PILVANSYS_PTT_SIDETONE).Get(SLOT_VALUE).AsBool());
    EXPECT_FALSE(Sys(*doc, 1, PILVANSYS_SHORT_PTT_SIDETONE).Get(SLOT_VALUE).AsBool());
    EXPECT_EQ(Text(Sys(*doc, 1, PILVANSYS_CALL_FORMAT)), "A-B");
    EXPECT_EQ(Sys(*doc, 1, PILVANSYS_DELAY).Get(SLOT_VALUE).AsInt(), 500);
    EXPECT_EQ(Sys(*doc, 1, PILVANSYS_ACK_PRETIME).Get(SLOT_VALUE).AsInt(), 500);
    EXPECT_EQ(Sys(*doc, 1, PILVANSYS_LONG_TONE_DUR).Get(SLOT_VALUE).AsInt(), 9);
    EXPECT_TRUE(Sys(*doc, 1, PILVANSYS_CA_LED).Get(SLOT_VALUE).AsBool());
    EXPECT_FALSE(Sys(*doc, 1, PILVANSYS_CA_TONE_AUTO_RESET).Get(SLOT_VALUE).AsBool());
    EXPECT_FALSE(Sys(*doc, 1, PILVANSYS_RINDO_DEC).Get(SLOT_VALUE).AsBool());
    EXPECT_TRUE(Sys(*doc, 1, PILVANSYS_RINDO_LED).Get(SLOT_VALUE).AsBool());
    EXPECT_EQ(Text(Sys(*doc, 1, PILVANSYS_AUTO_RESET_TMR_TYPE)), "Со сбросом по несущей");
    EXPECT_EQ(Text(Sys(*doc, 1, PILVANSYS_CA_TYPE)), "Оповещение о вызове");
    // Tones A and B are each checked by frequency and by code, and the pairs belong together:
    // 358.6 Hz goes with "142", 903.2 Hz with "159".
    EXPECT_DOUBLE_EQ(Hz(Sys(*doc, 1, PILVANSYS_TONE_A_FREQ)), 358.6);
    EXPECT_DOUBLE_EQ(Hz(Sys(*doc, 1, PILVANSYS_TONE_B_FREQ)), 903.2);
    EXPECT_EQ(Text(Sys(*doc, 1, PILVANSYS_TONE_A_CODE)), "142");
    EXPECT_EQ(Text(Sys(*doc, 1, PILVANSYS_TONE_B_CODE)), "159");
    // 32768 is one more than a signed 16-bit number can hold, so this default also shows that the
    // threshold is handled as unsigned.
    EXPECT_EQ(Sys(*doc, 1, PILVANSYS_THRESHOLD).Get(SLOT_VALUE).AsInt(), 32768);
    EXPECT_EQ(Am_Get_Slot_Key_Name(PILVANSYS_TONE_A_FREQ), "Система Pilvan-Тон индивидуального ID, частота А");
    EXPECT_EQ(Am_Get_Slot_Key_Name(PILVANSYS_THRESHOLD), "Порог");
    // A fifth system is refused.
    const CDbRecSet systems = Set(*doc, PILVANSYS_RECSET);
    // One record is there already, so three more reach the maximum of 4 and the next one must
    // fail.
    EXPECT_TRUE(systems.AddRecordsAtEnd(3));
    EXPECT_FALSE(systems.AddRecordsAtEnd(1));
    // The refusal is told by the return value alone; a message box here would be an error.
    EXPECT_THAT(boxes.Texts(), ::testing::IsEmpty());
}

TEST_F(PilvanSys, TheCallAlertListFollowsTheModelAndRindoDecoding)
{
    const struct {
        const char* name;
        int callAlert, voice, rindo;
        std::vector<std::string> list;
        // Counted from 1. With both kinds the default 2 is "Оповещение о вызове"; in the other two
        // rows 1 is "Нет", so a model without the plain alert starts with none chosen.
        int defaultIndex;
    } cases[] = {
        {"both kinds", 4, 2, 4, {"Нет", "Оповещение о вызове", "Оповещ. о вызове с голос. передачей"}, 2},
        {"voice only", 1, 2, 4, {"Нет", "Оповещ. о вызове с голос. передачей"}, 1},
        {"no decoding", 3, 1, 3, {"Нет"}, 1},
    };
    for (const auto& c : cases) {
        // The model is handed over at open, so each row needs a document of its own.
        PilvanModel model;
        model.callAlert = c.callAlert;
        model.callAlertVoice = c.voice;
        model.rindo = c.rindo;
        auto doc = Open(model);
        const Am_Object type = Sys(*doc, 1, PILVANSYS_CA_TYPE);
        EXPECT_EQ(Choices(type), c.list) << c.name;
        EXPECT_EQ(Index(type), c.defaultIndex) << c.name;
    }
}

// The call alert and Rindo decoding shut each other out. The steps build on one another: default
// alert, alert cleared, Rindo on, Rindo off. Moving a step changes what the later expectations
// mean.
TEST_F(PilvanSys, RindoDecodingTakesTheCallAlertsAway)
{
    auto doc = Open();
    // Both objects are fetched once and read after each change, so the new answers must come from
    // the constraints recalculating and not from a fresh lookup.
    const Am_Object type = Sys(*doc, 1, PILVANSYS_CA_TYPE);
    const Am_Object rindo = Sys(*doc, 1, PILVANSYS_RINDO_DEC);
    // With a call alert chosen Rindo decoding does not apply.
    EXPECT_FALSE(Applicable(rindo));
    EXPECT_TRUE(Applicable(Sys(*doc, 1, PILVANSYS_CA_LED)));
    EXPECT_FALSE(Applicable(Sys(*doc, 1, PILVANSYS_RINDO_LED)));
    EXPECT_FALSE(Applicable(Sys(*doc, 1, PILVANSYS_AUTO_RESET_TMR_TYPE)));
    // Index 1 is "Нет". Clearing the alert is what makes Rindo decoding applicable, so it comes
    // before switching Rindo on.
    type.Set(SLOT_LIST_INDEX, 1);
    EXPECT_TRUE(Applicable(rindo));
    EXPECT_FALSE(Applicable(Sys(*doc, 1, PILVANSYS_CALL_FORMAT)));   // no decoding at all
    // With Rindo on the alert list shrinks to "Нет", the LED that applies changes from the alert's
    // to Rindo's, and the call format applies again because something is decoded.
    rindo.Set(SLOT_VALUE, true);
    EXPECT_EQ(Choices(type), std::vector<std::string>{"Нет"});
    EXPECT_TRUE(Applicable(Sys(*doc, 1, PILVANSYS_RINDO_LED)));
    EXPECT_FALSE(Applicable(Sys(*doc, 1, PILVANSYS_CA_LED)));
    EXPECT_TRUE(Applicable(Sys(*doc, 1, PILVANSYS_AUTO_RESET_TMR_TYPE)));
    EXPECT_TRUE(Applicable(Sys(*doc, 1, PILVANSYS_CALL_FORMAT)));
    rindo.Set(SLOT_VALUE, false);
    // "Нет" and the one alert this default model offers.
    EXPECT_EQ(Choices(type).size(), 2u);
    // The acknowledge type offers only "Нет": its pretime never applies.
    EXPECT_FALSE(Applicable(Sys(*doc, 1, PILVANSYS_ACK_PRETIME)));
}

TEST_F(PilvanSys, TonesCAndDApplyByCallFormat)
{
    auto doc = Open();
    const Am_Object format = Sys(*doc, 1, PILVANSYS_CALL_FORMAT);
    // The format is a list index counted from 1. Index 2 is A-B-C and needs tone C only; 9 is
    // A-B/A-D/C-D and needs C and D. Going from 2 to 4 also shows that tone C is taken away again.
    const struct {
        int format;
        bool c, d;
    } cases[] = {{1, false, false}, {2, true, false}, {4, false, false}, {5, true, false},
                 {8, true, false},  {9, true, true},  {10, true, true}};
    for (const auto& c : cases) {
        format.Set(SLOT_LIST_INDEX, c.format);
        // Frequency and code are checked apart, since each is a field with its own applicability
        // and both must follow the format.
        EXPECT_EQ(Applicable(Sys(*doc, 1, PILVANSYS_TONE_C_FREQ)), c.c) << c.format;
        EXPECT_EQ(Applicable(Sys(*doc, 1, PILVANSYS_TONE_C_CODE)), c.c) << c.format;
        EXPECT_EQ(Applicable(Sys(*doc, 1, PILVANSYS_TONE_D_FREQ)), c.d) << c.format;
        EXPECT_EQ(Applicable(Sys(*doc, 1, PILVANSYS_TONE_D_CODE)), c.d) << c.format;
    }
}

TEST_F(PilvanSys, WithoutDecodingNothingOfTheCallApplies)
{
    PilvanModel model;
    // The same three settings as the "no decoding" row above: there the alert list held only
    // "Нет", here the field itself must not apply.
    model.callAlert = 3;
    model.callAlertVoice = 1;
    model.rindo = 3;
    auto doc = Open(model);
    EXPECT_FALSE(Applicable(Sys(*doc, 1, PILVANSYS_CA_TYPE)));
    EXPECT_FALSE(Applicable(Sys(*doc, 1, PILVANSYS_RINDO_DEC)));
    // Tones C and D are left out here, as the default format A-B does not use them whatever the
    // model decodes.
    for (Am_Slot_Key key : {PILVANSYS_CALL_FORMAT, PILVANSYS_TONE_A_FREQ, PILVANSYS_TONE_B_FREQ,
                            PILVANSYS_TONE_A_CODE, PILVANSYS_TONE_B_CODE})
        EXPECT_FALSE(Applicable(Sys(*doc, 1, key))) << key;
    // A code with no tone in use reads as one space, not as an empty text.
    for (Am_Slot_Key key : {PILVANSYS_TONE_A_CODE, PILVANSYS_TONE_B_CODE, PILVANSYS_TONE_C_CODE, PILVANSYS_TONE_D_CODE})
        EXPECT_EQ(Text(Sys(*doc, 1, key)), " ") << key;
    // A Rindo decoding stored as on still counts.
    Sys(*doc, 1, PILVANSYS_RINDO_DEC).Set(SLOT_VALUE, true);
    EXPECT_TRUE(Applicable(Sys(*doc, 1, PILVANSYS_TONE_A_FREQ)));
    // The default code is back, so the blank only hid the tone and did not clear it.
    EXPECT_EQ(Text(Sys(*doc, 1, PILVANSYS_TONE_A_CODE)), "142");
}

TEST_F(PilvanSys, TheLongToneDurationFollowsTheSignallingEncoders)
{
    // No signalling configuration sends calls here.
    auto doc = Open();
    EXPECT_FALSE(Applicable(Sys(*doc, 1, PILVANSYS_LONG_TONE_DUR)));
    // A stand-in for the signalling configuration with its two encoders.
    Am_Object sigCfg = qelValueHolder.Create("Конфигурация сигналинга");
    sigCfg.Add_Part(6411, qelBoolObj.Create().Set(SLOT_VALUE, false));
    sigCfg.Add_Part(6412, qelBoolObj.Create().Set(SLOT_VALUE, false));
    // A part already in the database is used in place of the new object, so the changes below
    // reach the object the formula reads.
    if (doc->GetDatabase().Get_Part(6401).Valid())
        sigCfg = doc->GetDatabase().Get_Part(6401);
    else
        doc->GetDatabase().Add_Part(6401, sigCfg);
    // The formula finds the part when it is installed.
    Set(*doc, PILVANSYS_RECSET).GetPrototype().Get_Object(PILVANSYS_LONG_TONE_DUR).Remove_Constraint(SLOT_APPLICABLE);
    SetupPilvanSysAfterOpen();
    const Am_Object duration = Sys(*doc, 1, PILVANSYS_LONG_TONE_DUR);
    // Both encoders are set off again, because a part found in the database may hold other values.
    sigCfg.Get_Object(6412).Set(SLOT_VALUE, false);
    sigCfg.Get_Object(6411).Set(SLOT_VALUE, false);
    EXPECT_FALSE(Applicable(duration));
    sigCfg.Get_Object(6411).Set(SLOT_VALUE, true);
    EXPECT_TRUE(Applicable(duration));
    // The encoder's value is still true here: one that does not apply counts as off.
    sigCfg.Get_Object(6411).Set(SLOT_APPLICABLE, false);
    EXPECT_FALSE(Applicable(duration));
    // The first encoder still does not apply, so the second is enough by itself.
    sigCfg.Get_Object(6412).Set(SLOT_VALUE, true);
    EXPECT_TRUE(Applicable(duration));
}

TEST_F(PilvanSys, ANewSystemPacksToItsGoldenBytes)
{
    const struct {
        const char* name;
        int callAlert;
        int alertBits;   // byte 1 bits 7-6
    } cases[] = {{"decodes call alerts", 4, 1}, {"decodes Rindo only", 3, 0}};
    for (const auto& c : cases) {
        PilvanModel model;
        model.callAlert = c.callAlert;
        auto doc = Open(model);
        ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
        const std::vector<Bytes> entries = Entries(path, kSysBlock);
        ASSERT_EQ(entries.size(), 1u) << c.name;
        const Bytes& e = entries[0];
        ASSERT_EQ(e.size(), 19u);
        EXPECT_EQ(e[0] & 0x30, 0x20) << c.name;
        EXPECT_EQ(e[1] >> 6, c.alertBits) << c.name;
        EXPECT_EQ(e[1] & 0x20, 0) << c.name;        // Rindo decoding off
        // The mask takes bits 4 to 2. 0x18 is binary 11000: bits 4 and 3 set for the LEDs, bit 2
        // clear for the auto reset.
        EXPECT_EQ(e[1] & 0x1C, 0x18) << c.name;     // both LEDs on, auto reset off
        EXPECT_EQ(e[1] & 0x03, 3) << c.name;        // "Со сбросом по несущей"
        // Times are packed in steps of 25: the default delay and acknowledge pretime are both 500,
        // and 500 / 25 = 20.
        EXPECT_EQ(e[2], 20);
        EXPECT_EQ(e[3], 20);
        // Frequencies are packed in tenths of a hertz, so 358.6 becomes 3586.
        EXPECT_EQ(Word(e, 6), 3586u);
        EXPECT_EQ(Word(e, 8), 9032u);
        EXPECT_EQ(Word(e, 10), 0u);   // tones C and D take part in no call
        EXPECT_EQ(Word(e, 12), 0u);
        // The call format is stored as its list index less one: A-B has index 1 and is written as
        // 0.
        EXPECT_EQ(e[14], 0);
        EXPECT_EQ(e[15], 9);
        EXPECT_EQ(Word(e, 16), 32768u);
        EXPECT_EQ(e[18] & 0x0F, 0);
    }
}

}} // namespace
