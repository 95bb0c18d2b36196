// Accessory connector: the object 7000, its lists and names.
#include "radiocfg/accconn.h"

#include "common/db_assembly.h"
#include "platform/db/db_user_set.h"
#include "platform/win/resources.h"

#include <iterator>
#include <string>
#include <vector>

// Builds the database object that holds the connector's settings and registers the names its
// fields are shown under. The table kPins ties each pin number to its field keys and name ids, and
// both registration and construction walk it. Each pin has two lists: a full one whose places
// follow the stored codes, and a short one with the functions that pin can take.
// FixupAccConnAfterLoad links the two by comparing item texts, so a function must be spelled the
// same in both. DefineAccConnDb creates the parts first; SetupAccConnConstraints puts the formulas
// on them afterwards.
const char* const kAccConnNoFunction = "Аннулир.";
// ExtAlarmApplicableFn compares pin 4's selected text with this one, and the main list spells the
// same text at code 128. A change in one place alone would break the match after a load.
const char* const kAccConnAlarmOutput = "Внешний звук. сигнал (Выход)";
// The order is fixed by the list index: the first item is 1, and Preset picks its row by the same
// number. Item 3, for example, is answered by the preset row that sets pins 4 and 14.
const char* const kAccConnPackages[12] = {
    "По умолчанию",
    "Тел. соед. канал или h96Mw",
    "Мегафон",
    "Дист. упр. (ДУ)",
    "Пейджинговый кодер",
    "VARN или k35T, ПРД",
    "VARN или k35T, ПРМ",
    "Тел. интерконнект (QT517), симплекс",
    "Мультигрупп. ретранслятор (QT582), ПРД",
    "Мультигрупп. ретранслятор (QT582), ПРМ",
    "Тел. интерконнект (QT517), ПРД",
    "Тел. интерконнект (QT517), ПРМ",
};

namespace {

constexpr unsigned IDS_ACCCONN = 2513;   // "Аксессуарный разъем"

// Row order matters too: the main lists take their name ids from the row number, so the rows must
// stay in step with strings 2617 to 2623. A pin number without a row, such as 5, cannot be found
// by FindAccConnPin.
const AccConnPin kPins[] = {
    {3, 7018, 7019, 7021, 7049, 7001, 2530, 2544, 2606, 2514},
    {4, 7023, 7024, 7025, 7050, 7002, 2531, 2545, 2607, 2515},
    {6, 7027, 7028, 7029, 7051, 7003, 2532, 2546, 2608, 2516},
    {8, 7031, 7032, 7033, 7052, 7004, 2533, 2547, 2609, 2517},
    {9, 7035, 7036, 7037, 7053, 7005, 2534, 2548, 2610, 2518},
    {12, 7039, 7040, 7041, 7054, 7007, 2535, 2549, 2611, 2519},
    {14, 7043, 7044, 7045, 7056, 7008, 2536, 2550, 2612, 2520},
};

// The inputs that lists A and B share, items 1 .. 21.
const char* const kCommonInputs[] = {
    "Аннулир.",
    "РТТ внеш. микрофона (Вход)",
    "РТТ данных (Вход)",
    "Блокировка Ekto при передаче (Вход)",
    "Блокировка кода выключения (Вход)",
    "Выкл. звука при приеме (Вход)",
    "Снятие микрофона (Вход)",
    "Снятие микр. специальн. (Вход)",
    "Выбор канала 1 (Вход)",
    "Выбор канала 2 (Вход)",
    "Выбор канала 3 (Вход)",
    "Выбор канала 4 (Вход)",
    "Перекл. мегафона (Вход)",
    "Запрос на передачу (Вход)",
    "Внеш. кнопка вызова 1 (Вход)",
    "Внеш. кнопка вызова 2 (Вход)",
    "Экстр. вход (Вход)",
    "Функц. плата 1 (Вход)",
    "Функц. плата 2 (Вход)",
    "Функц. плата 3 (Вход)",
    "Функц. плата 4 (Вход)",
};
// These land at different positions in the two lists that use them: items 24 to 32 of list B,
// after 23 inputs, and items 3 to 11 of the output list, after two fixed items. The carrier output
// is therefore 24 on pin 8 but 3 on pin 4.
const char* const kOutputs[] = {
    "Обнаружение несущей (Выход)", "Обнаружение Ekto и несущ./Разг. группы (Выход)", "Разрешение на передачу (Выход)",
    "Внешн. управление 1 (Выход)", "Внешн. управление 2 (Выход)",                     "Функц. плата 1 (Выход)",
    "Функц. плата 2 (Выход)",      "Функц. плата 3 (Выход)",                          "Функц. плата 4 (Выход)",
};

std::vector<std::string> ListA()
{
    std::vector<std::string> items(std::begin(kCommonInputs), std::end(kCommonInputs));
    // Items 22 and 23. List B holds the same two in the opposite order, so a position above 21
    // means something else there.
    items.push_back("Баз. канал данных (Вход)");
    items.push_back("Управление ретранслятором JX (Вход)");
    return items;
}

std::vector<std::string> ListB()
{
    std::vector<std::string> items(std::begin(kCommonInputs), std::end(kCommonInputs));
    items.push_back("Управление ретранслятором JX (Вход)");
    items.push_back("Баз. канал данных (Вход)");
    // The outputs start at item 24, and kCarrier and kEktoCarrier in the formulas count on that.
    // Adding an input before them would shift those constants and the presets that use them.
    items.insert(items.end(), std::begin(kOutputs), std::end(kOutputs));
    return items;
}

std::vector<std::string> OutputList()
{
    // The alarm output has to stay item 2, because the presets select it on pin 4 by that number.
    std::vector<std::string> items = {kAccConnNoFunction, kAccConnAlarmOutput};
    items.insert(items.end(), std::begin(kOutputs), std::end(kOutputs));
    return items;
}

std::vector<std::string> FunctionList(int pin)
{
    // Pins 3 and 6 offer inputs, pin 4 offers outputs besides "no function", and pins 8, 12 and 14
    // fall to the default, which has both.
    switch (pin) {
    case 3:
    case 6: return ListA();
    case 4: return OutputList();
    // The switch is item 2, the number that the two pin 9 formulas test for.
    case 9: return {kAccConnNoFunction, "Внеш. экстр. выключатель (Вход)"};
    default: return ListB();
    }
}

const std::vector<std::string>& MainFunctions()
{
    // Built on the first call and then shared by the main lists of the seven pins.
    static const std::vector<std::string> items = [] {
        // An item's place counted from 0 is its code, and its list index is one higher: "РТТ
        // данных" is code 2 and index 3. The reserved entries must stay, or the codes after them
        // would shift.
        std::vector<std::string> v = {
            "Аннулир.",
            "РТТ внеш. микрофона (Вход)",
            "РТТ данных (Вход)",
            "Зарезервировано",
            "Блокировка Ekto при передаче (Вход)",
            "Блокировка кода выключения (Вход)",
            "R",
            "Выкл. звука при приеме (Вход)",
            "Снятие микрофона (Вход)",
            "Снятие микр. специальн. (Вход)",
            "Внеш. экстр. выключатель (Вход)",
            "Выбор канала 1 (Вход)",
            "Выбор канала 2 (Вход)",
            "Выбор канала 3 (Вход)",
            "Выбор канала 4 (Вход)",
            "Перекл. мегафона (Вход)",
            "Запрос на передачу (Вход)",
            "Внеш. кнопка вызова 1 (Вход)",
            "Внеш. кнопка вызова 2 (Вход)",
            "Экстр. вход (Вход)",
            "Замок зажигания",
            "Функц. плата 1 (Вход)",
            "Функц. плата 2 (Вход)",
            "Функц. плата 3 (Вход)",
            "Функц. плата 4 (Вход)",
            "Баз. канал данных (Вход)",
            "Управление ретранслятором JX (Вход)",
        };
        // The items above fill codes 0 to 26. These 101 placeholders fill 27 to 127, so that the
        // first output lands on code 128.
        for (int code = 27; code <= 127; ++code)
            v.push_back("R");
        // Codes 128 to 138, which makes 139 items in all. Carrier detection, for example, is code
        // 129 and list index 130.
        const char* const outputs[] = {
            "Внешний звук. сигнал (Выход)",   "Обнаружение несущей (Выход)",
            "Обнаружение Ekto и несущ./Разг. группы (Выход)", "Разрешение на передачу (Выход)",
            "Зарезервировано",                "Внешн. управление 1 (Выход)",
            "Внешн. управление 2 (Выход)",    "Функц. плата 1 (Выход)",
            "Функц. плата 2 (Выход)",         "Функц. плата 3 (Выход)",
            "Функц. плата 4 (Выход)",
        };
        v.insert(v.end(), std::begin(outputs), std::end(outputs));
        return v;
    }();
    return items;
}

// A list whose items may repeat (the placeholders of the main list).
CDbListInfo MakeList(const std::vector<std::string>& texts, int index)
{
    Am_Value_List items;
    for (const std::string& t : texts)
        items.Add(Am_Value(t), Am_TAIL, false);
    // The index counts from 1 and names the item selected at first: the alarm list below passes 3
    // for the last of its three texts.
    return CDbListInfo::Make(items, index);
}

// The ids here must agree with those in kPins and kNames. Ids 2617 to 2623 must also stay
// consecutive and in pin order, since they are computed and not looked up in a table.
const win::StringEntry kStrings[] = {
    {IDS_ACCCONN, "Аксессуарный разъем"},
    {2514, "Контакт аксесс. разъема #3"},
    {2515, "Контакт аксесс. разъема #4"},
    {2516, "Контакт аксесс. разъема #6"},
    {2517, "Контакт аксесс. разъема #8"},
    {2518, "Контакт аксесс. разъема #9"},
    {2519, "Контакт аксесс. разъема #12"},
    {2520, "Контакт аксесс. разъема #14"},
    {2521, "Задержка при вкл. питания (акс.)"},
    {2522, "Длительность внешнего сигнала (акс.)"},
    {2523, "Задержка внешнего сигнала (акс.)"},
    {2596, "Длительность дребезга (акс.)"},
    {2489, "Конфиг. внешнего сигнала (акс.)"},
    {2527, "Тип приним. аудиосигнала (акс.)"},
    {2597, "Трубка"},
    {2528, "РТТ данных блокирует голос (акс.)"},
    {2529, "Режим замка зажигания (акс.)"},
    {2617, "Список осн. функций контакта 3"},
    {2618, "Список осн. функций контакта 4"},
    {2619, "Список осн. функций контакта 6"},
    {2620, "Список осн. функций контакта 8"},
    {2621, "Список осн. функций контакта 9"},
    {2622, "Список осн. функций контакта 12"},
    {2623, "Список осн. функций контакта 14"},
    {2598, "ID пакета"},
    {2530, "Выбор функции контакта 3"},
    {2531, "Выбор функции контакта 4"},
    {2532, "Выбор функции контакта 6"},
    {2533, "Выбор функции контакта 8"},
    {2534, "Выбор функции контакта 9"},
    {2535, "Выбор функции контакта 12"},
    {2536, "Выбор функции контакта 14"},
    {2544, "Активный уровень контакта 3"},
    {2545, "Активный уровень контакта 4"},
    {2546, "Активный уровень контакта 6"},
    {2547, "Активный уровень контакта 8"},
    {2548, "Активный уровень контакта 9"},
    {2549, "Активный уровень контакта 12"},
    {2550, "Активный уровень контакта 14"},
    {2606, "Контакт дребезга 3"},
    {2607, "Контакт дребезга 4"},
    {2608, "Контакт дребезга 6"},
    {2609, "Контакт дребезга 8"},
    {2610, "Контакт дребезга 9"},
    {2611, "Контакт дребезга 12"},
    {2612, "Контакт дребезга 14"},
    {2525, "Автореактивация"},
    {2616, "Глоб. диапазон длительности дребезга"},
};

// Field and the string of its name, in the order the names are registered
// (7016 is named apart).
const struct {
    Am_Slot_Key key;
    unsigned nameId;
} kNames[] = {
    {7001, 2514}, {7002, 2515}, {7003, 2516}, {7004, 2517}, {7005, 2518}, {7007, 2519}, {7008, 2520},
    {7009, 2521}, {7010, 2522}, {7011, 2523}, {7048, 2596}, {7015, 2489}, {7014, 2527}, {7017, 2597},
    {7013, 2528}, {7012, 2529}, {7047, 2598},
};

} // namespace

// Hands out the static table itself, so the pointer stays good for the whole run and the caller
// must not free it.
const AccConnPin* GetAccConnPins(std::size_t& count)
{
    count = std::size(kPins);
    return kPins;
}

// Returns null for a number that has no row. The presets name pins from the table, so their caller
// uses the result directly.
const AccConnPin* FindAccConnPin(int pin)
{
    for (const AccConnPin& p : kPins)
        if (p.pin == pin)
            return &p;
    return nullptr;
}

void RegisterAccConnStrings() { win::RegisterStrings(kStrings, std::size(kStrings)); }

void RegisterAccConnSlotKeys(int, int)
{
    // The strings go in first, because the object's own name is loaded from them on the next line.
    RegisterAccConnStrings();
    Am_Register_Slot_Key(ACCCONN_OBJ, win::LoadString(IDS_ACCCONN));
    for (const auto& n : kNames) {
        // The flag has a literal name and no string id, so it cannot be a row of kNames.
        // Registering it here keeps its place just before the alarm field.
        if (n.key == ACCCONN_EXT_ALARM)
            Am_Register_Slot_Key(ACCCONN_DATA_PTT_FLAG, "Только БП");
        Am_Register_Slot_Key(n.key, MakeSlotKeyName(IDS_ACCCONN, static_cast<int>(n.nameId)));
    }
    for (const AccConnPin& p : kPins) {
        Am_Register_Slot_Key(p.function, MakeSlotKeyName(IDS_ACCCONN, static_cast<int>(p.functionKey)));
        Am_Register_Slot_Key(p.level, MakeSlotKeyName(IDS_ACCCONN, static_cast<int>(p.levelKey)));
        Am_Register_Slot_Key(p.debounce, MakeSlotKeyName(IDS_ACCCONN, static_cast<int>(p.debounceKey)));
    }
    // Row 0 is pin 3 and gets 2617; row 4 is pin 9 and gets 2621.
    for (std::size_t i = 0; i < std::size(kPins); ++i)
        Am_Register_Slot_Key(kPins[i].mainList, MakeSlotKeyName(IDS_ACCCONN, 2617 + static_cast<int>(i)));
}

// Creates the parts with their starting values and returns the holder. No formula is set here,
// because those work through DbPart and need the object to be in the database.
Am_Object DefineAccConnDb()
{
    RegisterAccConnStrings();
    Am_Object holder = qelValueHolder.Create("Блок аксессуарного разъема");
    // A pin's direction bit is worked out from its function and level.
    for (const AccConnPin& p : kPins) {
        holder.Add_Part(p.direction, qelIntObj.Create().Set(SLOT_VALUE, 0));
        // The dependency is given by key, since the function and level parts are added only in the
        // last loop.
        dbNoteDerivedFrom(holder.Get_Object(p.direction), {p.function, p.level});
    }
    // Fixes the arguments the four numeric fields share, leaving minimum, maximum, default and
    // step to the caller. The debounce time, for example, runs from 0 to 375 in steps of 25, which
    // gives 16 values, and starts at 150.
    auto range = [](int min, int max, int def, int step) {
        return CDbRange::Make(Am_Value(min), Am_Value(max), Am_Value(def), Am_Value(step), 0, 1, nullptr, 0);
    };
    holder.Add_Part(ACCCONN_POWER_ON_DELAY, range(100, 6400, 1000, 100));
    holder.Add_Part(ACCCONN_ALARM_DURATION, range(1, 20, 1, 1));
    holder.Add_Part(ACCCONN_ALARM_DELAY, range(0, 30, 0, 1));
    holder.Add_Part(ACCCONN_DEBOUNCE_TIME, range(0, 375, 150, 25));
    holder.Add_Part(ACCCONN_DATA_PTT_FLAG, qelIntObj.Create().Set(SLOT_VALUE, 0));
    holder.Add_Part(ACCCONN_EXT_ALARM,
                    MakeList({"Постоянная реактивация", "Автореактивация", "Ручная реактивация"}, 3));
    holder.Add_Part(ACCCONN_RX_AUDIO, MakeList({"Фильтрация аудио", "Лин. аудио"}, 1));
    holder.Add_Part(ACCCONN_HANDSET, qelBoolObj.Create().Set(SLOT_VALUE, false));
    holder.Add_Part(ACCCONN_DATA_PTT_BLOCKS, qelBoolObj.Create().Set(SLOT_VALUE, false));
    holder.Add_Part(ACCCONN_IGNITION,
                    MakeList({"Выкл.", "Только зажигание", "Вкл./Выкл. и зажигание", "РТТ выкл."}, 3));
    // Each pin gets a list of its own with the same texts, so the stored codes are selected
    // independently. Index 1 is code 0, no function.
    for (const AccConnPin& p : kPins)
        holder.Add_Part(p.mainList, MakeList(MainFunctions(), 1));
    holder.Add_Part(ACCCONN_PACKAGE,
                    MakeList(std::vector<std::string>(std::begin(kAccConnPackages), std::end(kAccConnPackages)), 1));
    for (const AccConnPin& p : kPins) {
        holder.Add_Part(p.function, MakeList(FunctionList(p.pin), 1));
        // Level index 1 is low and 2 is high; the presets and the pin 9 rule use these numbers.
        holder.Add_Part(p.level, MakeList({"Низк.", "Выс."}, 1));
        holder.Add_Part(p.debounce, qelBoolObj.Create().Set(SLOT_VALUE, false));
    }
    return holder;
}
