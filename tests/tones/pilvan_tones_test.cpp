// The Pilvan tone table and the rules that keep a tone's code and frequency
// in step, on the fields of a Pilvan system and of a Pilvan call.
#include "tests/tones/pilvan_fixture.h"

namespace { namespace TAVIK_TEST_FILE {

using namespace pilvantest;

TEST(PilvanToneTable, FrequenciesSelectTheirOwnCodes)
{
    const struct {
        double hz;
        const char* code;
    } cases[] = {
        {288.5, "138"}, {2468.2, "209"}, {2468.3, " "}, {3086.0, " "}, {524.6, "149"}, {524.8, "GZ"},
        {524.7, " "},   {562.3, "GB"},   {562.5, "B8"}, {358.6, "142"}, {358.9, "CA"}, {358.7, " "},
        {1357.6, "197"}, {1357.5, " "},  {903.2, "159"}, {746.8, "125"}, {0.0, " "},    {288.49, " "},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(PilvanToneCode(PilvanToneIndexForHz(c.hz)), c.code) << c.hz;
    // A table tone reached by adding 0.1 Hz steps is not bit-equal to the
    // table's value, and still finds its code.
    double stepped = 288.5;
    for (int i = 0; i < 701; ++i)
        stepped += 0.1;
    ASSERT_NE(stepped, 358.6);
    EXPECT_STREQ(PilvanToneCode(PilvanToneIndexForHz(stepped)), "142");
}

TEST(PilvanToneTable, HoldsTheStandardTonesInOrderAndTheOutsideCodeLast)
{
    const Am_Value_List codes = MakePilvanToneCodeList();
    ASSERT_EQ(codes.Length(), 139u);
    EXPECT_EQ(codes.Get_Nth(0).AsString(), "138");
    EXPECT_EQ(codes.Get_Nth(137).AsString(), "209");
    EXPECT_EQ(codes.Get_Nth(138).AsString(), " ");
    for (int i = 2; i <= kPilvanToneCount; ++i)
        EXPECT_LT(PilvanToneTenths(i - 1), PilvanToneTenths(i)) << i;
    for (int i = 1; i <= kPilvanToneCount; ++i)
        EXPECT_EQ(PilvanToneIndexForHz(PilvanToneTenths(i) / 10.0), i) << i;
}

class PilvanTonePairs : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterStringsOnce();
        doc = OpenPilvanDoc(folder.File("tones.cpg"));
    }
    win::ScopedRecordingMessageBoxes boxes;
    TempFolder folder;
    std::unique_ptr<CTavikDoc> doc;
};

TEST_F(PilvanTonePairs, CodeAndFrequencyFollowEachOther)
{
    // (code field, frequency field) of a system and of a call.
    const struct {
        Am_Slot_Key set, code, freq;
    } pairs[] = {
        {PILVANSYS_RECSET, PILVANSYS_TONE_A_CODE, PILVANSYS_TONE_A_FREQ},
        {PILVANSYS_RECSET, PILVANSYS_TONE_B_CODE, PILVANSYS_TONE_B_FREQ},
        {PILVANCALL_RECSET, PILVANCALL_TONE_A_CODE, PILVANCALL_TONE_A_FREQ},
    };
    for (const auto& p : pairs) {
        const Am_Object code = Field(*doc, p.set, 1, p.code);
        const Am_Object freq = Field(*doc, p.set, 1, p.freq);
        ASSERT_TRUE(Applicable(code)) << p.code;
        code.Set(SLOT_LIST_INDEX, 116);   // "197"
        EXPECT_DOUBLE_EQ(Hz(freq), 1357.6) << p.code;
        freq.Set(SLOT_VALUE, 1357.5);
        EXPECT_EQ(Text(code), " ") << p.code;
        EXPECT_DOUBLE_EQ(Hz(freq), 1357.5) << p.code;
        freq.Set(SLOT_VALUE, 358.6);
        EXPECT_EQ(Text(code), "142") << p.code;
        code.Set(SLOT_LIST_INDEX, kPilvanToneOutside);   // " " keeps the frequency
        EXPECT_DOUBLE_EQ(Hz(freq), 358.6) << p.code;
    }
}

TEST_F(PilvanTonePairs, AFrequencyThatDoesNotApplyShowsTheOutsideCode)
{
    // Tone C takes part in no call of the format "A-B": it was saved as 0.
    const Am_Object code = Sys(*doc, 1, PILVANSYS_TONE_C_CODE);
    const Am_Object freq = Sys(*doc, 1, PILVANSYS_TONE_C_FREQ);
    EXPECT_FALSE(Applicable(freq));
    EXPECT_EQ(Text(code), " ");
    EXPECT_DOUBLE_EQ(Hz(freq), 0.0);
    Sys(*doc, 1, PILVANSYS_CALL_FORMAT).Set(SLOT_LIST_INDEX, 2);   // "A-B/A-C"
    EXPECT_TRUE(Applicable(freq));
    EXPECT_FALSE(Valid(freq));
    EXPECT_EQ(Text(code), " ");
    freq.Set(SLOT_VALUE, 288.5);
    EXPECT_TRUE(Valid(freq));
    EXPECT_EQ(Text(code), "138");
    // An invalid frequency shows " " too and is kept.
    freq.Set(SLOT_VALUE, 100.0);
    EXPECT_FALSE(Valid(freq));
    EXPECT_EQ(Text(code), " ");
    EXPECT_DOUBLE_EQ(Hz(freq), 100.0);
}

}} // namespace
