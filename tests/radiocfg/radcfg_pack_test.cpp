// The radio-configuration pack and unpack functions, one value table per
// pair, with their refusals, and the applicability of "Выбор канала 4".
#include "tests/radiocfg/radcfg_fixture.h"

#include "radiocfg/radcfg_pack.h"

#include <gmock/gmock.h>

#include <memory>
#include <optional>

namespace { namespace TAVIK_TEST_FILE {

using namespace radcfgtest;

// The one key shared by the test layout and every transform here; the two must agree for an unpack
// function to find its field.
constexpr unsigned kCgKey = 9999;

// An unpacked entry of one byte holding v.
struct OneByte {
    // Declared before entry because entry is constructed from layout.get(), and members are
    // initialised in declaration order. The reverse order of destruction also lets the layout
    // outlive the entry.
    std::unique_ptr<CcgEntryLayout> layout = [] {
        auto l = std::make_unique<CcgEntryLayout>();
        // The arguments are byte, length in bits and top bit, so the length comes before the bit
        // number, unlike in the tables that list byte, msb and bits.
        l->AddField(kCgKey, new CcgNumFieldLayout(0, 8, 7));
        return l;
    }();
    std::unique_ptr<CcgUpEntry> entry;
    // The cast keeps the low eight bits, so stored values above 127, such as 206, keep their bit
    // pattern even where char is signed.
    explicit OneByte(unsigned v) : entry(std::make_unique<CcgUpEntry>(layout.get(), std::string(1, char(v)), 1, 1)) {}
};

// Calls the pack and unpack functions directly through a one-field transform, without a codeplug
// block. Both helpers turn an empty value list, the functions' way of refusing, into nullopt, so a
// refusal stays distinct from a stored 0.
class RadCfgPack : public RadCfgDbTest {
protected:
    // The result of an unpack function of field dbKey for the stored byte,
    // or nothing when it refuses.
    std::optional<Am_Value> Unpack(CudcUnpackFn fn, unsigned v, Am_Slot_Key dbKey = 0)
    {
        // The entry must live until the call returns, since fn receives a bare pointer to it.
        OneByte e(v);
        const cgDbXchgTransform xform({kCgKey}, {dbKey}, fn, nullptr, "unpack", "pack", 0);
        Am_Value_List list = fn(nullptr, e.entry.get(), &xform, 0, nullptr, 0);
        if (list.Length() == 0)
            return std::nullopt;
        EXPECT_EQ(list.Length(), 1u);
        return list.Get_First();
    }
    std::optional<int> Pack(CudcPackFn fn, Am_Slot_Key dbKey)
    {
        // The object comes from root, so Build has to run before Pack. The unpack slot is null
        // because only the pack direction is used.
        const cgDbXchgTransform xform({kCgKey}, {dbKey}, nullptr, fn, "unpack", "pack", 0);
        Am_Value_List list = fn(&xform, root.Get_Part(RADCFG_OBJ), Am_Object(), nullptr, 0);
        if (list.Length() == 0)
            return std::nullopt;
        EXPECT_EQ(list.Length(), 1u);
        return list.Get_First().AsInt();
    }
};

TEST_F(RadCfgPack, RxLowBatteryAlert)
{
    Build(Model{});
    EXPECT_EQ(Unpack(unpackRxLowBattAlert, 0)->AsString(), "Выкл.");
    EXPECT_EQ(Unpack(unpackRxLowBattAlert, 2)->AsInt(), 10);
    EXPECT_EQ(Unpack(unpackRxLowBattAlert, 127)->AsInt(), 635);
    // The stored byte counts steps of 5, with 0 kept for the text: 635 / 5 = 127. The value 12 is
    // off the step and stores 2, the same as 10.
    const struct {
        Am_Value value;
        int stored;
    } cases[] = {{Am_Value("Выкл."), 0}, {Am_Value(12), 2}, {Am_Value(635), 127}, {Am_Value(5), 1}};
    for (const auto& c : cases) {
        Field(4119).Set(SLOT_VALUE, c.value);
        EXPECT_EQ(Pack(packRxLowBattAlert, 4119), c.stored) << c.value.AsString();
    }
    EXPECT_TRUE(boxes.shown.empty());
    // A field that is not a range cannot be read.
    EXPECT_EQ(Pack(packRxLowBattAlert, 4101), std::nullopt);
    EXPECT_THAT(boxes.Texts(), ::testing::ElementsAre(kRxLowBattPackFailText));
}

TEST_F(RadCfgPack, VolumeOffset)
{
    Build(Model{});
    // The bytes rise by ten modulo 256, so after 246 the next is 256, which wraps to 0 at index 6.
    // The array is zero-based and the list index one-based, hence bytes[i - 1].
    const int bytes[] = {206, 216, 226, 236, 246, 0, 10, 20, 30, 40, 50};
    for (int i = 1; i <= 11; ++i) {
        Field(4120).Set(SLOT_LIST_INDEX, i);
        EXPECT_EQ(Pack(packVolOffset, 4120), bytes[i - 1]) << i;
        EXPECT_EQ(Unpack(unpackVolOffset, bytes[i - 1])->AsInt(), i) << i;
    }
    EXPECT_TRUE(boxes.shown.empty());
    // Neither byte is in the table. Each is refused with one message instead of being moved to the
    // nearest entry, and the record is cleared every time so that the exact comparison sees just
    // that message.
    for (unsigned bad : {5u, 255u}) {
        boxes.shown.clear();
        EXPECT_EQ(Unpack(unpackVolOffset, bad), std::nullopt) << bad;
        ASSERT_EQ(boxes.Texts(), std::vector<std::string>{kVolOffsetUnpackFailText}) << bad;
        EXPECT_EQ(boxes.shown[0].type, MB_OK | MB_ICONERROR);
    }
    boxes.shown.clear();
    // List index 0 means that nothing is selected, which has no byte to store.
    Field(4120).Set(SLOT_LIST_INDEX, 0);
    EXPECT_EQ(Pack(packVolOffset, 4120), std::nullopt);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{kVolOffsetPackFailText});
}

// The code follows the ergotype and whether the first item is chosen; a
// four-channel portable, whose list holds one item, stores its ergotype's.
TEST_F(RadCfgPack, KeypadConfigurationByErgotypeAndItem)
{
    // The same item position can give different codes: the second item stores 3 on a portable with
    // ergotype 1 but 2 on a mobile with that ergotype. Ergotype 4 is refused on a portable and
    // stores 0 on a mobile.
    const struct Case {
        const char* name;
        Model model;
        int index;
        std::optional<int> stored;
    } cases[] = {
        {"portable Plain", {1, 0}, 1, 0},
        {"portable Popular, no keypad", {1, 1}, 1, 0},
        {"portable Popular, keypad", {1, 1}, 2, 3},
        {"portable Preferred, menu", {1, 2}, 1, 1},
        {"portable Preferred, menu and digits", {1, 2}, 2, 2},
        {"portable Main", {1, 3}, 1, 4},
        {"portable without a head", {1, 4}, 1, std::nullopt},
        {"four-channel portable Plain", {1, 0, 1, 0, 0, 4}, 1, 0},
        {"four-channel portable Popular", {1, 1, 1, 0, 0, 4}, 1, 0},
        {"four-channel portable Preferred", {1, 2, 1, 0, 0, 4}, 1, 1},
        {"four-channel portable Main", {1, 3, 1, 0, 0, 4}, 1, 4},
        {"mobile Plain, standard", {0, 0}, 1, 0},
        {"mobile Plain, keypad microphone", {0, 0}, 2, 3},
        {"mobile Popular, keypad", {0, 1}, 2, 2},
        {"mobile Preferred, standard with menu", {0, 2}, 1, 1},
        {"mobile Preferred, keypad microphone", {0, 2}, 2, 2},
        {"mobile Main", {0, 3}, 1, 4},
        {"mobile without a head", {0, 4}, 1, 0},
        {"portable Popular, no choice", {1, 1}, 0, std::nullopt},
        {"mobile Preferred, no choice", {0, 2}, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        Build(c.model);
        // Cleared after Build so that only messages from the selection and the pack call are
        // compared.
        boxes.shown.clear();
        Field(4109).Set(SLOT_LIST_INDEX, c.index);
        // Portables and mobiles have separate function pairs; the unpack call below must come from
        // the same pair, or the codes would be read by the wrong table.
        const CudcPackFn fn = c.model.portable ? packKeypadCfg : packMobileKeypadCfg;
        EXPECT_EQ(Pack(fn, 4109), c.stored) << c.name;
        if (!c.stored) {
            EXPECT_EQ(boxes.Texts(), std::vector<std::string>{kKeypadPackFailText}) << c.name;
        } else {
            // What is stored reads back as the selected item.
            EXPECT_EQ(Unpack(c.model.portable ? unpackKeypadCfg : unpackMobileKeypadCfg, *c.stored)->AsInt(), c.index)
                << c.name;
        }
    }
    Build(Model{});
    boxes.shown.clear();
    // The codes in the table run from 0 to 4, so 5 is the first one with no item.
    EXPECT_EQ(Unpack(unpackKeypadCfg, 5), std::nullopt);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{kKeypadUnpackFailText});
    // Without the model properties nothing is packed.
    root.Remove_Part(MDF_PART);
    // The ergotype comes from the model properties, so without them the selected item alone cannot
    // be turned into a code.
    EXPECT_EQ(Pack(packKeypadCfg, 4109), std::nullopt);
}

TEST_F(RadCfgPack, MicrophoneGains)
{
    Build(Model{});
    // A stored 0 reads as the field's default, not as a gain of zero; other values are multiplied
    // by 1.5, as in 3 * 1.5 = 4.5.
    EXPECT_DOUBLE_EQ(Unpack(micGainUnpack, 0)->AsDouble(), 25.5);
    EXPECT_DOUBLE_EQ(Unpack(micGainUnpack, 3)->AsDouble(), 4.5);
    EXPECT_DOUBLE_EQ(Unpack(AccGainUnpack, 0)->AsDouble(), 28.5);
    EXPECT_DOUBLE_EQ(Unpack(AccGainUnpack, 31)->AsDouble(), 46.5);
    EXPECT_DOUBLE_EQ(Unpack(EmerMicGainUnpack, 0)->AsDouble(), 28.5);   // portable
    // Packing divides by 1.5: 25.5 / 1.5 = 17. The default gain is therefore written as 17 and not
    // as the 0 that also reads back as 25.5.
    const struct {
        double gain;
        int stored;
    } cases[] = {{25.5, 17}, {1.5, 1}, {46.5, 31}, {28.5, 19}, {4.5, 3}};
    for (const auto& c : cases) {
        CDbRange(Field(4152)).SetValue(Am_Value(c.gain));
        EXPECT_EQ(Pack(micGainPack, 4152), c.stored) << c.gain;
    }
    // A gain that cannot be read fails the block instead of storing 0.
    EXPECT_EQ(Pack(micGainPack, 4101), std::nullopt);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{kMicGainPackFailText});
    Build(Model{0});
    // The same stored 0 gives 28.5 on a portable, so this function depends on the model and needs
    // the second Build.
    EXPECT_DOUBLE_EQ(Unpack(EmerMicGainUnpack, 0)->AsDouble(), 0.0);   // mobile
}

TEST_F(RadCfgPack, TxPower)
{
    Model m;
    m.portable = 0;
    // The default maximum of 45 would not admit the 100 tested below. The minimum stays at 1, so
    // the rule that raises the high level to the low one leaves powers 1 and 2 as set.
    m.maxPower = 250;
    Build(m);
    // The pairs fit 25 times the square root of the power, rounded to the nearest integer: for 45,
    // 25 * 6.708 = 167.7, stored as 168.
    const struct {
        int power;
        int stored;
    } packs[] = {{1, 25}, {100, 250}, {45, 168}, {2, 35}, {10, 79}};
    for (const auto& c : packs) {
        CDbRange(Field(4151)).SetValue(Am_Value(c.power));
        EXPECT_EQ(Pack(RadCfgTxpowerPack, 4151), c.stored) << c.power;
    }
    // Reading squares the stored value over 25 and rounds: 168 / 25 = 6.72, squared 45.16, gives
    // 45. Rounding in both directions lets 2 and 45 survive the round trip.
    const struct {
        unsigned stored;
        int power;
    } unpacks[] = {{250, 100}, {100, 16}, {0, 0}, {25, 1}, {168, 45}, {35, 2}};
    for (const auto& c : unpacks)
        EXPECT_EQ(Unpack(RadCfgTxpowerUnpack, c.stored)->AsInt(), c.power) << c.stored;
}

TEST_F(RadCfgPack, OptionBoardTypeByBranch)
{
    // The item for a code depends on the list of the branch. Code 7 is item 6 in the general list,
    // item 5 in the four-channel list, which lacks the simple decoder, and absent for ergotype 3.
    // A known code that the branch does not offer, such as 3 on a four-channel radio, reads as
    // item 1 with a warning.
    const struct Case {
        const char* name;
        Model model;
        unsigned code;
        int index;
        bool warned;
    } cases[] = {
        {"general 0", {}, 0, 1, false},        {"general 3", {}, 3, 2, false},
        {"general 7", {}, 7, 6, false},        {"general 1", {}, 1, 1, true},
        {"four-channel 3", {1, 1, 1, 0, 0, 4}, 3, 1, true},
        {"four-channel 4", {1, 1, 1, 0, 0, 4}, 4, 2, false},
        {"four-channel 7", {1, 1, 1, 0, 0, 4}, 7, 5, false},
        {"Main 5", {1, 3, 2}, 5, 4, false},    {"Main 6", {1, 3, 2}, 6, 1, true},
        {"Main 7", {1, 3, 2}, 7, 1, true},
    };
    for (const Case& c : cases) {
        Build(c.model);
        boxes.shown.clear();
        const std::optional<Am_Value> index = Unpack(unpackOpnBoardType, c.code);
        ASSERT_TRUE(index) << c.name;
        EXPECT_EQ(index->AsInt(), c.index) << c.name;
        // Counted before the pack call below, so the count belongs to the unpack function alone.
        EXPECT_EQ(boxes.shown.size(), c.warned ? 1u : 0u) << c.name;
        // The item read packs back to the code (or to 0 for "Нет").
        Field(4138).Set(SLOT_LIST_INDEX, c.index);
        EXPECT_EQ(Pack(packOpnBoardType, 4138), c.warned ? 0 : static_cast<int>(c.code)) << c.name;
    }
    Build(Model{});
    boxes.shown.clear();
    // Code 8 is refused outright, unlike a code that is merely missing from the branch's list,
    // which still yields an item.
    EXPECT_EQ(Unpack(unpackOpnBoardType, 8), std::nullopt);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{kOptnBoardUnpackFailText});
    // No choice, or a text the branch does not know: refused, no code invented.
    boxes.shown.clear();
    Field(4138).Set(SLOT_LIST_INDEX, 0);
    EXPECT_EQ(Pack(packOpnBoardType, 4138), std::nullopt);
    Build(Model{1, 3, 2});
    boxes.shown.clear();
    // The text is written straight to the value slot because the list of this model does not hold
    // it and could not select it.
    Field(4138).Set(SLOT_VALUE, Am_Value("Голосовая память"));
    EXPECT_EQ(Pack(packOpnBoardType, 4138), std::nullopt);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{kOptnBoardPackFailText});
}

TEST_F(RadCfgPack, InvertedBit)
{
    // A mobile is built because field 4129 applies to mobiles and not to portables.
    Build(Model{0});
    EXPECT_FALSE(Unpack(UnpackOppositeOfCp, 1)->AsBool());
    EXPECT_TRUE(Unpack(UnpackOppositeOfCp, 0)->AsBool());
    Field(4129).Set(SLOT_VALUE, true);
    EXPECT_EQ(Pack(PackOppositeOfUI, 4129), 0);
    Field(4129).Set(SLOT_VALUE, false);
    EXPECT_EQ(Pack(PackOppositeOfUI, 4129), 1);
}

TEST_F(RadCfgPack, ChannelSelect4FollowsMk3)
{
    Build(Model{0});
    Am_Object buttons = qelValueHolder.Create("buttons");
    buttons.Add_Part(7413, qelStringObj.Create().Set(SLOT_VALUE, Am_Value("Выбор канала 3")));
    buttons.Add_Part(7415, qelStringObj.Create().Set(SLOT_VALUE, Am_Value("Выбор канала 4")));
    // The function takes no arguments and finds the buttons through the database root, so they
    // must be attached before the first call.
    root.Add_Part(4400, buttons);
    // The call can also change 7415, so its text is read after each call, here to show that an
    // applicable assignment is left alone.
    EXPECT_TRUE(isChannelSel4Applicable());
    EXPECT_EQ(buttons.Get_Object(7415).Get(SLOT_VALUE).AsString(), "Выбор канала 4");
    buttons.Get_Object(7413).Set(SLOT_VALUE, Am_Value("Не назначено"));
    EXPECT_FALSE(isChannelSel4Applicable());
    // Once 7413 no longer holds "Выбор канала 3", the dependent assignment is reset to "Не
    // назначено" by the query itself.
    EXPECT_EQ(buttons.Get_Object(7415).Get(SLOT_VALUE).AsString(), "Не назначено");
    // Only the text "Выбор канала 4" is reset; another function assigned to 7415 stays, even
    // though the result is still false.
    buttons.Get_Object(7415).Set(SLOT_VALUE, Am_Value("Сканирование"));
    EXPECT_FALSE(isChannelSel4Applicable());
    EXPECT_EQ(buttons.Get_Object(7415).Get(SLOT_VALUE).AsString(), "Сканирование");
}

}} // namespace
