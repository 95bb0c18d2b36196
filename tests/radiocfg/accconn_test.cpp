// The accessory connector on its own: the new object, the pin lists, the
// package presets and the pin rules driven through the constraint system.
#include "tests/radiocfg/radcfg_fixture.h"

#include "radiocfg/accconn.h"

#include <gmock/gmock.h>

namespace { namespace TAVIK_TEST_FILE {

using namespace radcfgtest;

// Builds a mobile radio with the accessory connector beside its radio configuration, then acts on
// one field and reads what the constraints did to the others. Fields are reached by slot key
// through the holder object, and a choice is made either by list index or by item text. The tests
// cover the initial values and lists, the pins each package presets, the load flag that decides
// whether a package acts, and the rules between pins. Each test builds its own object, since the
// constraints change fields other than the one set.
class AccConnTest : public RadCfgDbTest {
protected:
    // The object is added to the root before its constraints are set up. Set-up leaves the
    // holder's flag at its loaded value, so the unloaded variant has to clear the flag afterwards;
    // clearing it earlier would be undone.
    void BuildMobile(bool loaded = true)
    {
        Build(Model{0, 1, 1});
        RegisterAccConnSlotKeys(0, 0);
        root.Add_Part(ACCCONN_OBJ, DefineAccConnDb());
        SetupAccConnConstraints();
        if (!loaded)
            Holder().Set(SLOT_LIMIT_FLAG, Am_Value());
    }
    Am_Object Holder() const { return root.Get_Part(ACCCONN_OBJ); }
    Am_Object Acc(Am_Slot_Key key) const { return Holder().Get_Object(key); }
    std::string Text(Am_Slot_Key key) const { return Acc(key).Get(SLOT_VALUE).AsString(); }
    int Idx(Am_Slot_Key key) const { return Acc(key).Get(SLOT_LIST_INDEX).AsInt(); }
    // Picks an item by its text, so a test does not depend on the item's position in a particular
    // pin's list. A text that is not in the list gives no positive index and fails here. A fatal
    // assertion in a helper leaves only the helper, so the calling test runs on.
    void Choose(Am_Slot_Key key, const std::string& text) const
    {
        const CDbListInfo list(Acc(key));
        const int i = list.GetIndexForValue(Am_Value(text));
        ASSERT_GT(i, 0) << text;
        list.SetIndex(i);
    }
    // The vector counts from 0 while list indices count from 1: the item at list index 2 is
    // element 1 of the result.
    static std::vector<std::string> Items(const Am_Object& field)
    {
        std::vector<std::string> out;
        for (const Am_Value& v : CDbListInfo(field).GetChoices().Items())
            out.push_back(v.AsString());
        return out;
    }
};

class AccConnObject : public AccConnTest {};

TEST_F(AccConnObject, ANewObjectAndItsLists)
{
    BuildMobile();
    std::size_t n = 0;
    const AccConnPin* pins = GetAccConnPins(n);
    ASSERT_EQ(n, 7u);
    for (std::size_t i = 0; i < n; ++i) {
        EXPECT_EQ(Text(pins[i].function), "Аннулир.") << pins[i].pin;
        EXPECT_EQ(Text(pins[i].level), "Низк.") << pins[i].pin;
        EXPECT_FALSE(Acc(pins[i].debounce).Get(SLOT_VALUE).AsBool()) << pins[i].pin;
        EXPECT_EQ(Acc(pins[i].direction).Get(SLOT_VALUE).AsInt(), 0) << pins[i].pin;
        // 139 items cover the codes 0 to 138. In this list the position in the vector is the
        // function code, which the checks on 7049 below rely on.
        EXPECT_EQ(Items(Acc(pins[i].mainList)).size(), 139u) << pins[i].pin;
    }
    EXPECT_EQ(Text(ACCCONN_PACKAGE), "По умолчанию");
    EXPECT_EQ(Acc(ACCCONN_POWER_ON_DELAY).Get(SLOT_VALUE).AsInt(), 1000);
    EXPECT_EQ(Acc(ACCCONN_DEBOUNCE_TIME).Get(SLOT_VALUE).AsInt(), 150);
    EXPECT_EQ(Acc(ACCCONN_ALARM_DURATION).Get(SLOT_VALUE).AsInt(), 1);
    EXPECT_EQ(Acc(ACCCONN_ALARM_DELAY).Get(SLOT_VALUE).AsInt(), 0);
    EXPECT_EQ(Text(ACCCONN_EXT_ALARM), "Ручная реактивация");
    EXPECT_EQ(Text(ACCCONN_RX_AUDIO), "Фильтрация аудио");
    EXPECT_EQ(Text(ACCCONN_IGNITION), "Вкл./Выкл. и зажигание");
    EXPECT_EQ(Am_Get_Slot_Key_Name(7016), "Только БП");
    EXPECT_EQ(Am_Get_Slot_Key_Name(7018), "Аксессуарный разъем-Выбор функции контакта 3");

    // The lists of the pins.
    const auto has = [](const std::vector<std::string>& items, const char* text) {
        return std::find(items.begin(), items.end(), text) != items.end();
    };
    // Tells outputs from inputs by the word in the item text, so an item with neither marking is
    // not counted.
    const auto outputs = [](const std::vector<std::string>& items) {
        int n = 0;
        for (const std::string& t : items)
            n += t.find("Выход") != std::string::npos;
        return n;
    };
    EXPECT_EQ(Items(Acc(7018)).size(), 23u);
    EXPECT_EQ(outputs(Items(Acc(7018))), 0);   // pin 3: inputs
    EXPECT_EQ(outputs(Items(Acc(7027))), 0);   // pin 6
    EXPECT_EQ(Items(Acc(7023)).size(), 11u);   // pin 4: outputs
    // Ten of the eleven items are outputs, so exactly one entry is not.
    EXPECT_EQ(outputs(Items(Acc(7023))), 10);
    EXPECT_THAT(Items(Acc(7035)), ::testing::ElementsAre("Аннулир.", "Внеш. экстр. выключатель (Вход)"));
    for (Am_Slot_Key key : {7031, 7039, 7043}) {
        EXPECT_EQ(Items(Acc(key)).size(), 32u) << key;
        // The external alarm is not offered on these three pins; the rules test below selects it
        // through 7023, which is pin 4.
        EXPECT_FALSE(has(Items(Acc(key)), "Внешний звук. сигнал (Выход)")) << key;
    }
    const std::vector<std::string> main = Items(Acc(7049));
    // The codes from 27 to 127 have no function of their own but keep a filler item, so that the
    // real functions from 128 onwards still sit at their code.
    for (int code = 27; code <= 127; ++code)
        EXPECT_EQ(main[static_cast<std::size_t>(code)], "R") << code;
    EXPECT_EQ(main[138], "Функц. плата 4 (Выход)");
    EXPECT_EQ(main[128], "Внешний звук. сигнал (Выход)");
}

class AccConnPresets : public AccConnTest {};

TEST_F(AccConnPresets, EachPackagePresetsThePins)
{
    // (pin, function text, level, debounce) of the pins that are not reset.
    struct Pin {
        int pin;
        const char* function;
        // An index into the level list: 1 is "Низк.", 2 is "Выс.".
        int level;
        bool debounce;
    };
    const char* ptt = "РТТ внеш. микрофона (Вход)";
    const char* alarm = "Внешний звук. сигнал (Выход)";
    const char* carrier = "Обнаружение несущей (Выход)";
    const char* ektoCarrier = "Обнаружение Ekto и несущ./Разг. группы (Выход)";
    const struct Case {
        int package;
        std::vector<Pin> pins;
        int audio;   // 0: as it was (2)
    } cases[] = {
        {1, {{3, ptt, 1, true}}, 0},
        {2, {{3, ptt, 1, true}, {4, alarm, 1, false}, {6, "Блокировка Ekto при передаче (Вход)", 1, false},
             {8, ektoCarrier, 1, false}, {14, carrier, 1, false}},
         2},
        {3, {{4, alarm, 1, false}, {14, "Перекл. мегафона (Вход)", 1, true}}, 0},
        {4, {{3, ptt, 1, true}, {4, alarm, 1, false}, {14, "Снятие микрофона (Вход)", 1, true}}, 0},
        {5, {{4, alarm, 1, false}, {6, "РТТ данных (Вход)", 1, false}, {12, "Блокировка Ekto при передаче (Вход)", 1, false}},
         0},
        {6, {{3, ptt, 1, true}}, 2},
        {7, {{4, alarm, 1, false}, {8, ektoCarrier, 1, false}}, 2},
        {8, {{3, ptt, 1, true}, {4, carrier, 1, false}, {12, ektoCarrier, 1, false}}, 1},
        {9, {{3, ptt, 1, false}, {4, carrier, 2, false}}, 2},
        {10, {{4, carrier, 2, false}}, 2},
        {11, {{3, ptt, 1, false}, {4, carrier, 2, false}}, 1},
        {12, {{4, carrier, 2, false}, {12, ektoCarrier, 1, false}}, 1},
    };
    BuildMobile();
    std::size_t n = 0;
    const AccConnPin* pins = GetAccConnPins(n);
    for (const Case& c : cases) {
        // No package, then something on every pin and the other audio type
        // before the choice.
        Acc(ACCCONN_PACKAGE).Set(SLOT_LIST_INDEX, 0);
        // Index 2 and a set debounce differ from the reset state, which is "Аннулир.", level 1 and
        // no debounce. A pin the package failed to reset would therefore show up in the checks
        // below. The package is at 0 meanwhile, so these edits are made with no preset chosen.
        for (std::size_t i = 0; i < n; ++i) {
            Acc(pins[i].function).Set(SLOT_LIST_INDEX, 2);
            Acc(pins[i].level).Set(SLOT_LIST_INDEX, 2);
            Acc(pins[i].debounce).Set(SLOT_VALUE, true);
        }
        Acc(ACCCONN_RX_AUDIO).Set(SLOT_LIST_INDEX, 2);
        Acc(ACCCONN_PACKAGE).Set(SLOT_LIST_INDEX, c.package);
        EXPECT_EQ(Idx(ACCCONN_PACKAGE), c.package);
        // Goes over the connector's pins, not just the preset ones. For package 9, pin 3 must have
        // the microphone PTT at level 1 and pin 4 the carrier output at level 2, while the other
        // five must be reset.
        for (std::size_t i = 0; i < n; ++i) {
            const AccConnPin& p = pins[i];
            const Pin* preset = nullptr;
            // A pin the case does not list leaves the pointer null, which stands for the reset
            // values in the checks.
            for (const Pin& q : c.pins)
                if (q.pin == p.pin)
                    preset = &q;
            EXPECT_EQ(Text(p.function), preset ? preset->function : "Аннулир.") << c.package << " pin " << p.pin;
            EXPECT_EQ(Idx(p.level), preset ? preset->level : 1) << c.package << " pin " << p.pin;
            EXPECT_EQ(Acc(p.debounce).Get(SLOT_VALUE).AsBool(), preset ? preset->debounce : false)
                << c.package << " pin " << p.pin;
        }
        // A case with 0 expects the 2 that was written before the package was chosen.
        EXPECT_EQ(Idx(ACCCONN_RX_AUDIO), c.audio ? c.audio : 2) << c.package;
    }
}

TEST_F(AccConnPresets, ThePackageWaitsForTheLoadAndAlwaysActsInANewCodeplug)
{
    // While the block is unpacked the stored pins stay as they are.
    BuildMobile();
    // The flag has three states in this test: 1 while unpacking, no value when it was never set,
    // and 2 once loaded. With 1 the package index is accepted, but the pins are not touched.
    Holder().Set(SLOT_LIMIT_FLAG, 1);
    Acc(7018).Set(SLOT_LIST_INDEX, 5);
    Acc(ACCCONN_PACKAGE).Set(SLOT_LIST_INDEX, 12);
    EXPECT_EQ(Idx(ACCCONN_PACKAGE), 12);
    EXPECT_EQ(Idx(7018), 5);
    // A document whose flag was never set yields item 1 and presets nothing.
    BuildMobile(false);
    Acc(7018).Set(SLOT_LIST_INDEX, 5);
    Acc(ACCCONN_PACKAGE).Set(SLOT_LIST_INDEX, 3);
    // Unlike during unpacking, the choice itself does not stand here: 3 was set and 1 comes back.
    EXPECT_EQ(Idx(ACCCONN_PACKAGE), 1);
    EXPECT_EQ(Idx(7018), 5);
    // A new codeplug (its set-up gives the flag its loaded value): a choice stands.
    BuildMobile();
    EXPECT_EQ(Holder().Get(SLOT_LIMIT_FLAG).AsInt(), 2);
    EXPECT_EQ(Text(7018), "Аннулир.");   // set-up presets nothing
    Acc(ACCCONN_PACKAGE).Set(SLOT_LIST_INDEX, 3);
    EXPECT_EQ(Idx(ACCCONN_PACKAGE), 3);
    // Package 3 puts the alarm on pin 4, whose function key is 7023.
    EXPECT_EQ(Text(7023), "Внешний звук. сигнал (Выход)");
}

class AccConnFormulas : public AccConnTest {};

TEST_F(AccConnFormulas, PinRules)
{
    BuildMobile();
    // Data PTT and transmit request exclude each other across five pins.
    Choose(7018, "РТТ данных (Вход)");
    // The later choice wins: the request on this pin cancels the data PTT on 7018, and the next
    // step shows the same the other way round.
    Choose(7039, "Запрос на передачу (Вход)");
    EXPECT_EQ(Text(7018), "Аннулир.");
    Choose(7018, "РТТ данных (Вход)");
    EXPECT_EQ(Text(7039), "Аннулир.");
    // The exclusion is between the two functions, not between pins with the same one, so 7018
    // keeps its data PTT.
    Choose(7043, "РТТ данных (Вход)");   // data PTT twice is allowed
    EXPECT_EQ(Text(7018), "РТТ данных (Вход)");

    // Pin 9's emergency switch: level "Низк."; "Выс." afterwards stays and
    // marks the function invalid.
    Acc(7036).Set(SLOT_LIST_INDEX, 2);
    // The level was put to "Выс." first, so finding "Низк." afterwards proves that choosing the
    // function changed it.
    Choose(7035, "Внеш. экстр. выключатель (Вход)");
    EXPECT_EQ(Text(7036), "Низк.");
    EXPECT_TRUE(Acc(7035).Get(SLOT_VALID).AsBool());
    // The rule forces the level only when the function is chosen. A later level edit is not pulled
    // back; it shows in the function's valid flag instead.
    Acc(7036).Set(SLOT_LIST_INDEX, 2);
    EXPECT_EQ(Text(7036), "Выс.");
    EXPECT_FALSE(Acc(7035).Get(SLOT_VALID).AsBool());

    // The external alarm applies with pin 4 on the alarm output.
    EXPECT_FALSE(Acc(ACCCONN_EXT_ALARM).Get(SLOT_APPLICABLE).AsBool());
    Choose(7023, "Внешний звук. сигнал (Выход)");
    EXPECT_TRUE(Acc(ACCCONN_EXT_ALARM).Get(SLOT_APPLICABLE).AsBool());
    // Another output on the same pin takes the applicability away again, so the rule looks at the
    // function and not merely at the pin being in use.
    Choose(7023, "Обнаружение несущей (Выход)");
    EXPECT_FALSE(Acc(ACCCONN_EXT_ALARM).Get(SLOT_APPLICABLE).AsBool());

    // 7016 follows the radio configuration's data-PTT audio source.
    const struct {
        int index;
        int flag;
    } audio[] = {{1, 1}, {2, 1}, {3, 0}, {4, 0}};
    for (const auto& a : audio) {
        // The source lies in another object than the flag, so this also checks that the constraint
        // reaches across objects.
        Field(4165).Set(SLOT_LIST_INDEX, a.index);
        EXPECT_EQ(Acc(ACCCONN_DATA_PTT_FLAG).Get(SLOT_VALUE).AsInt(), a.flag) << a.index;
    }
}

}} // namespace
