// The button programming check: the texts that name a press, the warnings
// about a function whose prerequisite is not programmed, and the emergency
// recommendation, read from the message boxes it shows.
#include "btn_fixture.h"

#include <gmock/gmock.h>

using namespace btntest;

namespace { namespace TAVIK_TEST_FILE {

// What the check reads of the radio configuration and the signalling
// configuration, as stand-in parts.
struct Programming {
    // The defaults describe a radio on which nothing optional is programmed, and cases fill the
    // fields by position. For example {1, "Нет", 2} changes just the emergency type, and {3} just
    // the keypad.
    int keypad = 1;                 // 4109 list index
    const char* board = "Нет";      // 4138 text
    int emerType = 1;               // 6425 list index
    int callStack = 0;              // 6421
    bool signalling = true;         // 6401 present
};

// The index counts from one, as in the other list fields: with the keypad items, 2 selects
// "Цифровая" and 3 "Программируемая".
Am_Object ListField(std::initializer_list<const char*> items, int index)
{
    Am_Value_List list;
    for (const char* item : items)
        list.Add(Am_Value(std::string(item)));
    return CDbListInfo::Make(list, index);
}

// Make puts the database and the configuration parts in place, and Check then runs one function
// through the check. Make has to come first, since Check uses db.
class BtnCheck : public ::testing::Test {
protected:
    void Make(const ModelCaps& caps, const Programming& setup)
    {
        db.reset();   // its scopes end before the next one's begin
        db = std::make_unique<BtnDb>(caps);
        db->Build();
        const char* const boards[] = {"Нет", "Голосовая память", "Продвин. и голосовая память",
                                      "Продвинутый интерфейс"};
        // Turns the board's name into its one-based list index: "Голосовая память" is found at i =
        // 1 and gives 2. A name that is not in the table stays at 1, which is "Нет".
        int board = 1;
        for (int i = 0; i < 4; ++i)
            if (std::string(boards[i]) == setup.board)
                board = i + 1;
        Am_Object radcfg = qelValueHolder.Create("radcfg");
        radcfg.Add_Part(4109, ListField({"Нет", "Цифровая", "Программируемая"}, setup.keypad));
        radcfg.Add_Part(4138, ListField({boards[0], boards[1], boards[2], boards[3]}, board));
        // The parts hang under the root by their keys, so they must be added before the check is
        // called.
        db->root.Add_Part(4100, radcfg);
        // With signalling off, part 6401 is left out altogether, which is a different state from a
        // present part whose emergency type is "Нет".
        if (setup.signalling) {
            Am_Object sigcfg = qelValueHolder.Create("sigcfg");
            sigcfg.Add_Part(6425, ListField({"Нет", "Тип 1", "Тип 2"}, setup.emerType));
            Am_Object stack = qelIntObj.Create();
            stack.Set(SLOT_VALUE, setup.callStack);
            sigcfg.Add_Part(6421, stack);
            db->root.Add_Part(6401, sigcfg);
        }
        // Drops boxes shown while the database was being built, so that they do not count as
        // results.
        db->boxes->shown.clear();
    }

    // Returns the texts of the boxes shown by this one call, in the order they appeared. The check
    // has to return true even when it warns: a warning informs the user and does not reject the
    // choice.
    std::vector<std::string> Check(const std::string& function, int location)
    {
        db->boxes->shown.clear();
        EXPECT_TRUE(CheckBtnFcnProgrammed(function, location));
        return db->boxes->Texts();
    }

    std::unique_ptr<BtnDb> db;
};

TEST_F(BtnCheck, LocationTexts)
{
    // Codes 3 to 16 are the conventional presses and 17 to 30 the same fourteen in JX mode, odd
    // for short and even for long: 17 is 3 + 14, the top short press again. The codes tried
    // outside that range give an empty text.
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {0, ""},
        {2, ""},
        {3, "В Конвенциональн. Верхняя кнопка (коротк. нажатие), "},
        {4, "В Конвенциональн. Верхняя кнопка (длит. нажатие), "},
        {5, "В Конвенциональн. Боковая кнопка 1 (верхн., коротк. нажатие), "},
        {9, "В Конвенциональн. Боковая кнопка 3 (нижн., коротк. нажатие), "},
        {16, "В Конвенциональн. Передняя кнопка P3 (длит. нажатие), "},
        {17, "В LTR Верхняя кнопка (коротк. нажатие), "},
        {18, "В LTR Верхняя кнопка (длит. нажатие), "},
        {22, "В LTR Боковая кнопка 2 (средн., длит. нажатие), "},
        {27, "В LTR Передняя кнопка P2 (коротк. нажатие), "},
        {30, "В LTR Передняя кнопка P3 (длит. нажатие), "},
        {31, ""},
        {-1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatBtnLocationText(c.code), c.text) << c.code;
}

// Each warning appears exactly when its prerequisite is missing; the Main
// ergotype needs no keypad, programmable buttons or voice-storage board.
TEST_F(BtnCheck, WarnsAboutWhatTheCodeplugDoesNotProgram)
{
    // The warnings are compared whole, so the space in front and the two at the end belong to the
    // expected text.
    const std::string emergency = " выбрано, но активация экстренного режима не задана.  ";
    const std::string keypad = " выбрано, но цифровая клавиатура не задана.  ";
    const std::string voice = " выбрано, но Функц. плата голосовой памяти не задана.  ";
    auto withEmergency = [](ModelCaps& c) { c.emerMode = 2; };
    auto mainErgo = [](ModelCaps& c) { c.ergoType = 3; };
    auto preferred = [](ModelCaps& c) { c.ergoType = 2; };
    // The two keypad kinds are not interchangeable. Keypad lock is satisfied by index 3, speed
    // dial by index 2, and "Интерконнект LTR" still warns at 3. Emergency needs both an emergency
    // mode in the model and a type other than "Нет". Code 0 has no location, so its warning begins
    // with the function name.
    const struct {
        const char* name;
        std::function<void(ModelCaps&)> model;
        Programming setup;
        const char* function;
        int code;
        std::string warning;   // empty: none
    } cases[] = {
        {"emergency not activated", withEmergency, {}, "Экстр. режим вкл.", 3,
         "В Конвенциональн. Верхняя кнопка (коротк. нажатие), Экстр. режим вкл." + emergency},
        {"emergency off on a JX press", withEmergency, {}, "Экстр. режим выкл.", 22,
         "В LTR Боковая кнопка 2 (средн., длит. нажатие), Экстр. режим выкл." + emergency},
        {"emergency activated", withEmergency, {1, "Нет", 2}, "Экстр. режим вкл.", 5, ""},
        {"emergency type without an emergency mode", nullptr, {1, "Нет", 3}, "Экстр. режим выкл.", 6,
         "В Конвенциональн. Боковая кнопка 1 (верхн., длит. нажатие), Экстр. режим выкл." + emergency},
        {"signalling not built: emergency", withEmergency, {1, "Нет", 2, 1, false}, "Экстр. режим вкл.", 3,
         "В Конвенциональн. Верхняя кнопка (коротк. нажатие), Экстр. режим вкл." + emergency},
        {"keypad lock without programmable buttons", nullptr, {}, "Вкл./выкл. блокировки клавиатуры", 4,
         "В Конвенциональн. Верхняя кнопка (длит. нажатие), Вкл./выкл. блокировки клавиатуры выбрано, но "
         "программируемые кнопки не заданы.  "},
        {"keypad lock with programmable buttons", nullptr, {3}, "Вкл./выкл. блокировки клавиатуры", 4, ""},
        {"keypad lock on the Main ergotype", mainErgo, {}, "Вкл./выкл. блокировки клавиатуры", 4, ""},
        {"option board missing", nullptr, {}, "Функц. плата вкл./выкл.", 4,
         "В Конвенциональн. Верхняя кнопка (длит. нажатие), Функц. плата вкл./выкл. выбрано, но Функц. плата не "
         "задана.  "},
        {"any option board", nullptr, {1, "Продвинутый интерфейс"}, "Функц. плата вкл./выкл.", 4, ""},
        {"phone without a keypad", nullptr, {}, "Телефонный режим", 25,
         "В LTR Передняя кнопка P1 (коротк. нажатие), Телефонный режим" + keypad},
        {"LTR interconnect without a keypad", nullptr, {3}, "Интерконнект LTR", 0, "Интерконнект LTR" + keypad},
        {"speed dial with a numeric keypad", nullptr, {2}, "Быстрый набор (память)", 11, ""},
        {"speed dial on the Preferred ergotype", preferred, {}, "Быстрый набор (память)", 11, ""},
        {"voice storage on another board", nullptr, {1, "Продвинутый интерфейс"}, "Удаление из  голос. памяти", 13,
         "В Конвенциональн. Передняя кнопка P2 (коротк. нажатие), Удаление из  голос. памяти" + voice},
        {"voice storage board", nullptr, {1, "Голосовая память"}, "Запись в голосовую память", 6, ""},
        {"advanced voice storage board", nullptr, {1, "Продвин. и голосовая память"}, "Заверш. воспр. из голос. памяти",
         6, ""},
        {"voice storage on the Main ergotype", mainErgo, {}, "Воспроизведение из голос. памяти", 6, ""},
        {"call stack off, a mobile press", nullptr, {}, "Стек вызовов", 0,
         "Стек вызовов выбрано, опция активации стека вызовов не выбрана.  "},
        {"call stack on", nullptr, {1, "Нет", 1, 7}, "Стек вызовов", 0, ""},
        {"a function without a prerequisite", nullptr, {}, "Зона", 3, ""},
    };
    // Every case builds its own database, so no setting carries over from one row to the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModelCaps caps = PlainPortable();
        if (c.model)
            c.model(caps);
        Make(caps, c.setup);
        const std::vector<std::string> shown = Check(c.function, c.code);
        // Comparing with a one-element vector also fails when a second box appears, not just when
        // the text differs.
        if (c.warning.empty())
            EXPECT_THAT(shown, ::testing::IsEmpty());
        else
            EXPECT_EQ(shown, std::vector<std::string>{c.warning});
    }
}

// On a JX portable with Zuv, "Экстр. режим вкл." on any press recommends the
// same top buttons in both modes while they differ; then the warning, if
// any, follows: at most two boxes.
TEST_F(BtnCheck, RecommendsTheSameEmergencyTopButtons)
{
    // The middle of the message names the press being programmed; head and tail are the fixed
    // parts around it.
    const std::string head = "Рекомендуется, чтобы конвенциональные кнопки и кнопки транкинга JX\n"
                             "были запрограммированы на одну и ту же экстренную кнопку. В настоящее время только\n";
    const std::string tail = "запрограммирована для экстренного режима.";
    ModelCaps caps = PlainPortable();
    caps.ltrCapable = 1;
    caps.zuvLtrCapable = 1;
    caps.emerMode = 2;
    // Emergency type 2 meets the prerequisite, so the recommendation is the one box to expect
    // until the setup changes.
    Make(caps, {1, "Нет", 2});
    // The new buttons' top presses differ ("Индикатор аккумулятора" and
    // "Настройка громкости").
    EXPECT_EQ(Check("Экстр. режим вкл.", 3),
              std::vector<std::string>{head + "Конвенциональн.Верхняя кнопка (коротк. нажатие) " + tail});
    EXPECT_EQ(Check("Экстр. режим вкл.", 17),
              std::vector<std::string>{head + "Транкинг JX Верхняя кнопка (коротк. нажатие) " + tail});
    // For a side button the name keeps its own "В Конвенциональн." and loses the commas: "(верхн.,
    // коротк. нажатие), " in the location text becomes "(верхн. коротк. нажатие) " here.
    EXPECT_EQ(Check("Экстр. режим вкл.", 5),
              std::vector<std::string>{head + "Конвенциональн.В Конвенциональн. Боковая кнопка 1 (верхн. коротк. "
                                              "нажатие) " + tail});
    // Emergency off gives no recommendation, although the top buttons still differ.
    EXPECT_THAT(Check("Экстр. режим выкл.", 4), ::testing::IsEmpty());

    // Not activated as well: the recommendation, then the warning.
    Make(caps, {});
    // With the default setup emergency is not activated, so both conditions hold at once. The size
    // is asserted before the two texts are read by index.
    const std::vector<std::string> two = Check("Экстр. режим вкл.", 18);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0], head + "Транкинг JX Верхняя кнопка (длит. нажатие) " + tail);
    EXPECT_EQ(two[1], "В LTR Верхняя кнопка (длит. нажатие), Экстр. режим вкл. выбрано, но активация экстренного "
                      "режима не задана.  ");

    // Programmed alike: nothing to recommend.
    Make(caps, {1, "Нет", 2});
    // Both top short presses get the same function, "Зона". What is compared is what the fields
    // hold, not the function passed to the check, so emergency on at code 3 recommends nothing.
    ASSERT_TRUE(db->Choose(4402, "Зона"));
    ASSERT_TRUE(db->Choose(4502, "Зона"));
    EXPECT_THAT(Check("Экстр. режим вкл.", 3), ::testing::IsEmpty());

    // Without Zuv, or on a mobile radio, never.
    for (auto change : {+[](ModelCaps& c) { c.zuvLtrCapable = 0; }, +[](ModelCaps& c) { c.portable = 0; }}) {
        // Each change starts from a copy of the same JX radio with Zuv, so a single capability
        // differs and is what silences the recommendation.
        ModelCaps other = caps;
        change(other);
        Make(other, {1, "Нет", 2});
        EXPECT_THAT(Check("Экстр. режим вкл.", 0), ::testing::IsEmpty());
    }
}

}} // namespace
