// The pack and unpack functions of the conventional personalities, and the
// ones the LTR sites share with them.
#include "cnvper_fixture.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

namespace { namespace TAVIK_TEST_FILE {

using cnvper_test::MakeList;

// The functions under test find their fields through the transform they are given, so the tests
// can use plain numbers for the codeplug fields and slots.
enum : unsigned { CG_EXP_TYPE = 9260, CG_COMPANDING = 9261, CG_BW_A = 9310, CG_BW_B = 9307 };
enum : Am_Slot_Key { DB_EXPANSION = 4242, DB_CHAN_BW = 4244 };

// A record with the expansion and channel-spacing lists.
Am_Object MakeRecord(int expansion, int spacing)
{
    // The record stands alone, outside the database. The functions get it as an argument, while
    // the band comes from the root.
    Am_Object rec = qelValueHolder.Create("per");
    rec.Add_Part(DB_EXPANSION, MakeList({"Выкл.", "Полное расширение", "Режим АРУ", "Расширение низк. уровня"},
                                        expansion));
    rec.Add_Part(DB_CHAN_BW, MakeList({"12.5", "20", "25"}, spacing));
    return rec;
}

// One entry of the four codeplug fields, one byte each.
struct Entry {
    // The entry is built on a raw pointer to the layout, so the layout must outlive it. Members
    // are destroyed in reverse order, which removes the entry first; keep this order of
    // declaration.
    std::unique_ptr<CcgEntryLayout> layout{new CcgEntryLayout};
    std::unique_ptr<CcgUpEntry> entry;
    explicit Entry(std::vector<unsigned char> bytes)
    {
        // The arguments give the byte, the width in bits and the highest bit, so these four fields
        // take one whole byte each, in the order of the constructor's list.
        layout->AddField(CG_EXP_TYPE, new CcgNumFieldLayout(0, 8, 7));
        layout->AddField(CG_COMPANDING, new CcgNumFieldLayout(1, 8, 7));
        layout->AddField(CG_BW_A, new CcgNumFieldLayout(2, 8, 7));
        layout->AddField(CG_BW_B, new CcgNumFieldLayout(3, 8, 7));
        entry = std::make_unique<CcgUpEntry>(layout.get(), std::string(bytes.begin(), bytes.end()), 1, 1);
    }
};

std::vector<int> Ints(const Am_Value_List& list)
{
    std::vector<int> out;
    for (std::size_t i = 0; i < list.Length(); ++i)
        out.push_back(list.Get_Nth(i).AsInt());
    return out;
}

// A database root with the radio information's band list, the capability
// record and the document state of the test.
class CnvPerPackShared : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = qelValueHolder.Create("root");
        Am_Object radInfo = qelValueHolder.Create("radinfo");
        radInfo.Add_Part(RADINFO_BAND, MakeList({"Низк.", "ОВЧ", "УВЧ", "800", "900", "220", "700"}, 3));
        root.Add_Part(RADINFO_PART, radInfo);
        ctx.MakeCurrent();
        SetDbRoot(root);
        // The record is passed by pointer and read when a function runs, so a test may still
        // change caps afterwards, as the channel-spacing test does for each row.
        SetCurrentModelCaps(&caps);
        SetCurrentDocState(&state);
    }
    void TearDown() override
    {
        SetCurrentDocState(nullptr);
        SetCurrentModelCaps(nullptr);
        dbSetCurrentPathMap(nullptr);
        Am_Set_Current_Slot_Key_Names(nullptr);
        root.Destroy();
    }
    // Counts from 1 through the list of SetUp: 3 is "УВЧ", 4 is "800" and 7 is "700".
    void SetBand(int index) { root.Get_Part(RADINFO_PART).Get_Object(RADINFO_BAND).Set(SLOT_LIST_INDEX, index); }

    CDbDocumentContext ctx;
    ModelCaps caps;
    TavikDocState state;
    Am_Object root;
};

// The last argument selects the record to read: 0 takes the record itself, 1 its child. The two
// null pointers are optional arguments these tests do not need.
cgDbXchgTransform Xform(std::vector<unsigned> cg, Am_Slot_Key db, CudcXchgParam param = 0)
{
    return cgDbXchgTransform(std::move(cg), {db}, nullptr, nullptr, "unpack", "pack", param);
}

TEST_F(CnvPerPackShared, ExpansionTypePacksIndexAndCompandingAndUnpacksTheType)
{
    struct Case {
        int index;
        std::vector<int> packed;
    };
    // The type is stored as the index less one, and the companding byte is 1 only for index 2,
    // full expansion. Index 3 therefore packs as 2 and 0, and a stored 2 gives index 3 again.
    const Case cases[] = {{1, {0, 0}}, {2, {1, 1}}, {3, {2, 0}}, {4, {3, 0}}};
    const cgDbXchgTransform t = Xform({CG_EXP_TYPE, CG_COMPANDING}, DB_EXPANSION);
    for (const Case& c : cases) {
        const Am_Object rec = MakeRecord(c.index, 1);
        EXPECT_EQ(Ints(packExpansionType(&t, rec, Am_Object(), nullptr, 1)), c.packed) << "index " << c.index;
        // The companding byte is not read back.
        Entry e({static_cast<unsigned char>(c.packed[0]), 1, 0, 0});
        EXPECT_EQ(Ints(unpackExpansionType(nullptr, e.entry.get(), &t, 1, nullptr, 1)), std::vector<int>{c.index})
            << "index " << c.index;
    }
}

TEST_F(CnvPerPackShared, ChildRegistrationReadsTheChildRecord)
{
    // The site has neither field, so a value can only have come from the repeater.
    const Am_Object site = qelValueHolder.Create("site");
    const Am_Object repeater = MakeRecord(2, 2);
    const cgDbXchgTransform exp = Xform({CG_EXP_TYPE, CG_COMPANDING}, DB_EXPANSION, 1);
    const cgDbXchgTransform bw = Xform({CG_BW_A, CG_BW_B}, DB_CHAN_BW, 1);
    EXPECT_EQ(Ints(packExpansionType(&exp, site, repeater, nullptr, 1)), (std::vector<int>{1, 1}));
    // The band is still "УВЧ" from SetUp, where the chosen spacing is packed as it stands: index 2
    // gives 2 in both fields.
    EXPECT_EQ(Ints(packChanBwSel(&bw, site, repeater, nullptr, 1)), (std::vector<int>{2, 2}));
    // The record itself without the field: the registration does not match.
    const cgDbXchgTransform own = Xform({CG_EXP_TYPE, CG_COMPANDING}, DB_EXPANSION, 0);
    // An empty list, and not a zero, tells the caller that there is no value to write.
    EXPECT_EQ(packExpansionType(&own, site, repeater, nullptr, 1).Length(), 0u);
}

// Packing and unpacking are separate checks in a row; the stored value is chosen freely and need
// not be the packed one. Where a band offers only one spacing, any stored value has to load as
// index 1.
TEST_F(CnvPerPackShared, ChannelSpacingByBandAndNarrowbandFlags)
{
    struct Case {
        const char* name;
        int band;
        int modelNarrow;
        int docNarrow;
        int index;     // selected spacing
        int packed;    // both fields
        int stored;    // the value read back
        int unpacked;  // the index it gives
    };
    // On 800 MHz index 1 is the only entry and means 25, so it packs as 3, and a stored 3 loads as
    // 1. The last row shows that the document's flag acts on packing only: index 3 packs as 1, yet
    // a stored 3 still loads as 3.
    const Case cases[] = {
        {"UHF keeps the choice", 3, 0, 0, 3, 3, 2, 2},
        {"VHF 12.5", 2, 0, 0, 1, 1, 1, 1},
        {"800 MHz packs 25 and loads the only entry", 4, 0, 0, 1, 3, 3, 1},
        {"220 MHz loads the only entry", 6, 0, 0, 1, 1, 3, 1},
        {"700 MHz loads the only entry", 7, 0, 0, 1, 1, 2, 1},
        {"12.5-only model on UHF", 3, 1, 0, 3, 1, 3, 1},
        {"12.5-only model on 800 MHz", 4, 1, 0, 1, 1, 3, 1},
        {"document's 12.5-only copy packs 1", 2, 0, 1, 3, 1, 3, 3},
    };
    const cgDbXchgTransform t = Xform({CG_BW_A, CG_BW_B}, DB_CHAN_BW);
    for (const Case& c : cases) {
        // The band and both flags are set for each row, so that a 12.5-only row does not affect
        // those after it.
        SetBand(c.band);
        caps.narrowbandOnly = c.modelNarrow;
        SetDocNarrowbandOnly(static_cast<std::uint8_t>(c.docNarrow));
        const Am_Object rec = MakeRecord(1, c.index);
        EXPECT_EQ(Ints(packChanBwSel(&t, rec, Am_Object(), nullptr, 1)), (std::vector<int>{c.packed, c.packed}))
            << c.name;
        // Only the byte of CG_BW_A holds the stored value. CG_BW_B stays 0, which shows that
        // unpacking reads the first field.
        Entry e({0, 0, static_cast<unsigned char>(c.stored), 0});
        EXPECT_EQ(Ints(unpackChanBwSel(nullptr, e.entry.get(), &t, 1, nullptr, 1)), std::vector<int>{c.unpacked})
            << c.name;
    }
}

}} // namespace

namespace { namespace TAVIK_TEST_FILE {

using namespace cnvper_test;

// The personality's own conversions on a record of the record set.
class CnvPerPack : public CnvPerDbFixture {
protected:
    void SetUp() override
    {
        caps.portable = 1;
        caps.maxCnvPers = 16;
        // Build alone, without the formulas that the formula tests install on top, so the tests
        // below set the fields they depend on themselves.
        Build();
    }
    // One squelch-code entry: code and type of the direction.
    struct Sq {
        std::unique_ptr<CcgEntryLayout> layout{new CcgEntryLayout};
        std::unique_ptr<CcgUpEntry> entry;
        Sq(unsigned code, unsigned type)
        {
            layout->AddField(9298, new CcgNumFieldLayout(0, 16, 7));
            layout->AddField(9294, new CcgNumFieldLayout(2, 2, 7));
            // The code fills two bytes, high byte first, and the type the top two bits of the
            // third. Code 2067 with type 2 becomes the bytes 08, 13 and 80 in hexadecimal.
            const std::string raw{static_cast<char>(code >> 8), static_cast<char>(code), static_cast<char>(type << 6)};
            entry = std::make_unique<CcgUpEntry>(layout.get(), raw, 1, 1);
        }
    };
    cgDbXchgTransform SqXform() const
    {
        // The order of the two slots is also the order of the unpacked values: the tone first,
        // then the index of the Nemra code.
        return cgDbXchgTransform({9298}, {CNVPER_RX_TONE, CNVPER_RX_NEMRA}, nullptr, nullptr, "unpackSqCode",
                                 "packSqCode", 0);
    }
    int PackSq()
    {
        const cgDbXchgTransform t = SqXform();
        return packSqCode(&t, Rec(), Am_Object(), nullptr, 1).Get_First().AsInt();
    }
    Am_Value_List UnpackSq(unsigned code, unsigned type)
    {
        Sq e(code, type);
        const cgDbXchgTransform t = SqXform();
        return unpackSqCode(nullptr, e.entry.get(), &t, 1, nullptr, 1);
    }
};

// One number holds either kind of squelch: a tone as ten times its value, or a Nemra code as 2048
// plus its digits read as octal. Carrier squelch packs as 0.
TEST_F(CnvPerPack, SquelchCodes)
{
    SetIndex(CNVPER_RX_SQ_TYPE, CNVPER_SQ_RUVIO);
    const struct {
        double tone;
        int code;
    } tones[] = {{67.0, 670}, {71.9, 719}, {254.1, 2541}, {100.1, 1001}};
    // 100.1 is in no table but packs like the others, as 1001: the number comes from the tone and
    // not from a list index.
    for (const auto& c : tones) {
        SetValue(CNVPER_RX_TONE, Am_Value(c.tone));
        EXPECT_EQ(PackSq(), c.code) << c.tone;
    }
    SetIndex(CNVPER_RX_SQ_TYPE, CNVPER_SQ_NEMRA);
    SetIndex(CNVPER_RX_NEMRA, 1);
    // Octal 023 is 19, and 2048 + 19 is 2067.
    EXPECT_EQ(PackSq(), 2067) << "023";
    SetIndex(CNVPER_RX_NEMRA, 106);
    EXPECT_EQ(PackSq(), 2048 + 07 * 64 + 5 * 8 + 4) << "754";
    SetIndex(CNVPER_RX_SQ_TYPE, CNVPER_SQ_CSQ);
    EXPECT_EQ(PackSq(), 0);

    struct Load {
        unsigned code;
        unsigned type;
        double tone;
        int nemra;
        size_t messages;
    };
    // The half that the type does not name gets its default: loading tone 670 also returns Nemra
    // index 1, and loading code 2067 also returns 67.0.
    const Load loads[] = {
        {670, 1, 67.0, 1, 0},    {1001, 1, 100.1, 1, 0}, {2067, 2, 67.0, 1, 0},
        {0, 2, 67.0, 1, 0},      // a stored 0: 67.0 and the first Nemra code, whatever the type
        {2048 + 0777, 2, 67.0, 0, 1},   // not in the list: unselected, one message
        {100, 2, 67.0, 0, 1},           // below 2048: no negative text, one message
    };
    for (const Load& l : loads) {
        boxes.shown.clear();
        const Am_Value_List v = UnpackSq(l.code, l.type);
        // Both values must be present before they are read below, so a wrong length ends the test
        // here.
        ASSERT_EQ(v.Length(), 2u) << l.code;
        EXPECT_DOUBLE_EQ(v.Get_Nth(0).AsDouble(), l.tone) << l.code;
        EXPECT_EQ(v.Get_Nth(1).AsInt(), l.nemra) << l.code;
        EXPECT_EQ(boxes.shown.size(), l.messages) << l.code;
    }
    boxes.shown.clear();
    // An unknown type yields no values at all, unlike an unknown Nemra code, which still returns
    // the pair with nothing selected.
    EXPECT_EQ(UnpackSq(670, 3).Length(), 0u) << "an unknown type cancels";
    EXPECT_THAT(boxes.Texts(), ::testing::ElementsAre("Ошибка распаковки кода ШП конв. перс. Распаковка отменена."));
}

// A frequency is stored as a step code and a count of steps above the base. Base 18000 in units of
// 25 kHz is 450 MHz, and the codes 0 to 3 stand for 2.5, 3.125, 5 and 6.25 kHz.
TEST_F(CnvPerPack, FrequencySteps)
{
    struct Case {
        double mhz;
        int base;   // 25 kHz units
        bool ok;
        int code;
        int count;
    };
    // Where several steps fit, the largest wins: 450.005 is two steps of 2.5 kHz but is stored as
    // one of 5 kHz, code 2. The base itself fits them all and gets code 3 with a count of 0.
    const Case cases[] = {
        {450.0125, 18000, true, 3, 2},      // 12.5 kHz above the base
        {450.005, 18000, true, 2, 1},
        {450.0025, 18000, true, 0, 1},
        {450.003125, 18000, true, 1, 1},
        {450.0, 18000, true, 3, 0},
        {449.9875, 18000, false, 0, 0},     // below the base
        {450.001, 18000, false, 0, 0},      // on no step
        {450.0 + 65535 * 0.00625, 18000, true, 3, 65535},
        {450.0 + 65536 * 0.00625, 18000, false, 0, 0},   // beyond the 16-bit count
    };
    for (const Case& c : cases) {
        // The start value of -1 is no valid code or count, so a result that was never written
        // fails the comparison.
        int code = -1;
        int count = -1;
        EXPECT_EQ(CnvFrequencyToSteps(c.mhz, c.base, code, count), c.ok) << c.mhz;
        if (!c.ok)
            continue;
        EXPECT_EQ(code, c.code) << c.mhz;
        EXPECT_EQ(count, c.count) << c.mhz;
        // The way back is compared in whole hertz, since the products of binary fractions need not
        // match the literal to the last bit.
        EXPECT_EQ(std::llround(CnvFrequencyFromSteps(c.base, code, count) * 1e6), std::llround(c.mhz * 1e6)) << c.mhz;
    }
}

TEST_F(CnvPerPack, SmallConversions)
{
    const cgDbXchgTransform power({9286}, {CNVPER_POWER}, nullptr, nullptr, "", "packPowerLevel", 0);
    for (int i = 1; i <= 3; ++i) {
        SetIndex(CNVPER_POWER, i);
        EXPECT_EQ(packPowerLevel(&power, Rec(), Am_Object(), nullptr, 1).Get_First().AsInt(), i - 1);
    }
    SetIndex(CNVPER_POWER, 0);
    // With nothing selected there is no level to store, and index less one would be -1; the
    // function returns an empty list instead.
    EXPECT_EQ(packPowerLevel(&power, Rec(), Am_Object(), nullptr, 1).Length(), 0u);

    const cgDbXchgTransform burst({9306}, {CNVPER_TX_RUVIO_REV_BURST, CNVPER_TX_NEMRA_TURN_OFF}, nullptr, nullptr, "",
                                  "packRevBurstToc", 0);
    SetIndex(CNVPER_TX_SQ_TYPE, CNVPER_SQ_CSQ);
    EXPECT_EQ(packRevBurstToc(&burst, Rec(), Am_Object(), nullptr, 1).Get_First().AsInt(), 1);
    // 4 is none of the squelch types the function can translate, so it reports the field and
    // returns nothing.
    SetIndex(CNVPER_TX_SQ_TYPE, 4);
    boxes.shown.clear();
    EXPECT_EQ(packRevBurstToc(&burst, Rec(), Am_Object(), nullptr, 1).Length(), 0u) << "refused, not 0";
    EXPECT_EQ(boxes.shown.size(), 1u);

    const cgDbXchgTransform board({9027, 2742}, {CNVPER_OPTNBOARD_CFG}, nullptr, nullptr, "",
                                  "packCnvPerOptionBoardCfgIndex", 0);
    Am_Value_List v = packCnvPerOptionBoardCfgIndex(&board, Rec(), Am_Object(), nullptr, 1);
    // The untouched field packs as 255 for off. A number is stored less one, so 7 becomes 6 below.
    EXPECT_EQ(v.Get_Nth(0).AsInt(), 255) << "\"Выкл.\"";
    SetValue(CNVPER_OPTNBOARD_CFG, Am_Value(7));
    SetValue(CNVPER_OPTNBOARD_FN, Am_Value(true));
    v = packCnvPerOptionBoardCfgIndex(&board, Rec(), Am_Object(), nullptr, 1);
    EXPECT_EQ(v.Get_Nth(0).AsInt(), 6);
    EXPECT_EQ(v.Get_Nth(1).AsInt(), 1);
    // The flag still holds true, but a field that is not applicable must be written as 0.
    F(CNVPER_OPTNBOARD_FN).Set(SLOT_APPLICABLE, Am_Value(false));
    v = packCnvPerOptionBoardCfgIndex(&board, Rec(), Am_Object(), nullptr, 1);
    EXPECT_EQ(v.Get_Nth(1).AsInt(), 0) << "the function flag as its own registration writes it";

    SetIndex(CNVPER_RX_SQ_TYPE, CNVPER_SQ_RUVIO);
    const cgDbXchgTransform unmute({9288}, {CNVPER_UNMUTE_MUTE}, nullptr, nullptr, "", "packUnmuteMuteType", 0);
    for (int i = 1; i <= 3; ++i) {
        SetIndex(CNVPER_UNMUTE_MUTE, i);
        // The stored values skip 1: the indices 1, 2 and 3 give 0, 2 and 3.
        EXPECT_EQ(packUnmuteMuteType(&unmute, Rec(), Am_Object(), nullptr, 1).Get_First().AsInt(), i == 1 ? 0 : i);
    }
    // Entry 3 is still selected from the loop, so the 0 comes from applicability alone.
    F(CNVPER_UNMUTE_MUTE).Set(SLOT_APPLICABLE, Am_Value(false));
    EXPECT_EQ(packUnmuteMuteType(&unmute, Rec(), Am_Object(), nullptr, 1).Get_First().AsInt(), 0);
}

}} // namespace
