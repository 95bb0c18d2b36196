// Radio configuration: the object RADCFG_OBJ, its slot-key names and texts.
#include "radiocfg/radcfg_db.h"

#include "common/custom_range.h"
#include "common/db_assembly.h"
#include "common/db_utils.h"
#include "identity/model_caps.h"
#include "platform/ud/ud_xchg.h"
#include "platform/win/resources.h"

#include <algorithm>
#include <iterator>
#include <map>

// The position is what the list field 4109 selects, so the order must not change. MakeFields names
// all nine by index, and a tenth text would have to be added there too.
const char* const kKeypadCfgTexts[9] = {
    "Без клавиатуры",        "Программируем.-Меню",      "Программируем.-Меню/Цифр.",
    "Программируем./Цифр.",   "Меню/Программируем./Цифр.", "Стандартный микрофон",
    "Стандартный микрофон/Меню", "Программируем.-Меню/Цифр. микр.", "Программируем./Цифр. микр.",
};

// Used by position in the list field 4138, so texts may be reworded but not reordered.
const char* const kOptnBoardTexts[8] = {
    "Нет",
    "Базовый простой сел. вызов",
    "Простая Жертва",
    "Простой декодер",
    "Простой интерфейс",
    "Продвинутый интерфейс",
    "Голосовая память",
    "Продвин. и голосовая память",
};

namespace {

// The two items of the monitor-type list. They go through string ids because MakeFields builds
// that list from ids instead of texts.
constexpr unsigned IDS_MONITOR_CARRIER = 2719;   // "Отключение ШП"
constexpr unsigned IDS_MONITOR_SILENT = 2720;    // "Скрытый"

// The texts of the object and of block (1,1): field names (also the
// codeplug field keys of the layout) and the two monitor-type items.
const win::StringEntry kStrings[] = {
    {IDS_RADCFG, "Конфигурация радиостанции"},
    {9549, "Гарнитура VOX"},
    {9550, "Горячая клавиатура"},
    {9338, "Обход блок. передачи быстр. нажатием"},
    {9364, "Фильтр обработки аудиосигнала (APF)"},
    {9365, "Автоматическая мощность"},
    {2716, "Дист. упр. (ДУ) ИК-управление"},
    {2705, "Отмена Ekto при снятии микр. (HUB)"},
    {9361, "Длительность длит. нажатия"},
    {9360, "Конфигурация клавиатуры микрофона"},
    {2726, "Подсветка при вкл. питания"},
    {9344, "Автоподсветка"},
    {9346, "СД-индикация занятого канала"},
    {9348, "СД-индикация низк. заряда аккум. при передаче"},
    {9347, "СД-индикация теста при вкл. питания"},
    {9355, "Оповещ. о низк. заряде аккум. при передаче"},
    {2694, "Оповещ. о переходе к началу"},
    {9368, "Непрер. нарастание тона оповещ."},
    {9343, "Тип тона вкл. питания"},
    {9356, "Интервал опов. о низк. заряде аккум. при приеме"},
    {9369, "Сдвиг громкости тона оповещ."},
    {57361, "Назначение разг. групп для повор. ручки\n(т.е. выбор зоны стрелками вверх/вниз)"},
    {9363, "Время удерж. канала"},
    {2706, "Приост. скан. при снятии микр. (HUB)"},
    {9405, "Оповещ. об активности на приор. канале"},
    {9406, "Оповещ. об обнаруж. сканированного канала"},
    {9858, "С возвр. на последн. активн. канал"},
    {9251, "Вызов последнего выбранного меню"},
    {9252, "Таймер меню"},
    {9245, "Тест при включении питания"},
    {9350, "РЧ-тест ДПП"},
    {9351, "Разреш. ДПП"},
    {9362, "Оповещение о непрер. мониторинге"},
    {9352, "Тип мониторинга"},
    {9353, "Загрузка конфигурации функциональной платы"},
    {9349, "Тип функциональной платы"},
    {9249, "Прост. таймер датчика гориз. положения"},
    {9545, "Общее время записи"},
    {9546, "Макс. длина сообщения"},
    {9265, "Таймер неактивности VS"},
    {9264, "Таймер дребезга VS"},
    {9704, "Псевдоним зоны баз. канала"},
    {9705, "Зона базового канала"},
    {9707, "Базовый канал"},
    {9708, "IDS_HOME_RVT_DUMMY"},
    {2707, "Низк. мощность передачи"},
    {2708, "Выс. мощность передачи"},
    {2722, "Усиление микрофона"},
    {2723, "Усиление аксесс. микрофона"},
    {2724, "Усил. микрофона в экстр. режиме"},
    {2828, "Усил. микрофона в экстр. режиме"},
    {2725, "Горячий микрофон"},
    {2755, "Строка 1 дисплея по умолч."},
    {2756, "Строка 2 дисплея по умолч."},
    {2757, "Строка 3 дисплея по умолч."},
    {2758, "Строка 4 дисплея по умолч."},
    {2759, "Вкл. статуса VOX"},
    {2760, "Вкл. статуса автоответчика"},
    {2761, "Вкл. статуса стека вызовов"},
    {2749, "Разр. пароля на программир. р/станции"},
    {2748, "Пароль на программир. р/станции"},
    {2524, "Источник звука РТТ данных (акс.)"},
    {2827, "Источник звука внеш. РТТ"},
    {9337, "АРУ микрофона"},
    {9336, "Состояния ожидания"},
    {9359, "Остановы"},
    {9335, "Клонирование радиост.-радиост."},
    {9341, "Скорость прокрутки"},
    {9342, "Таймер чередования отображения"},
    {9345, "Длительность подсветки"},
    {9358, "Таймер режима редактирования"},
    {9407, "Мин. громкость радиостанции"},
    {9408, "Переусиление звука"},
    {9409, "Порог APF"},
    {9410, "Усиление APF"},
    {9253, "Длительность отображения"},
    {9263, "Частота мигания"},
    {9681, "Управление частотой среза ФВЧ микрофона"},
    {9680, "Обход фильтра сплэттера при передаче (вспом.)"},
    {57360, "Обновление часов"},
    {57383, "Блокировка выбранного канала"},
    {57385, "Блокировка приоритетного канала 1"},
    {57348, "Вкл. лин. аудио передачи"},
    {9709, "Псевдоним зоны баз. канала 2"},
    {9710, "Зона базового канала 2"},
    {9711, "Псевдоним базового канала"},
    {9712, "Базовый канал 2"},
    {9713, "IDS_HOME_RVT_2_DUMMY"},
    {9390, "Выбор языка"},
    {2763, "Макс. длительность автоответчика"},
    {IDS_MONITOR_CARRIER, "Отключение ШП"},
    {IDS_MONITOR_SILENT, "Скрытый"},
};

// The registered slot keys in order, each with the string of its field text
// (4100 itself takes the group text alone).
struct KeyName {
    Am_Slot_Key key;
    // The same number as the codeplug field key in the block layout, which gives the slot and its
    // codeplug field one text.
    unsigned nameId;
};
// Covers more than the parts made here: 4146 and 4196, for example, are named although MakeFields
// does not create them. For 4154 the text of 2724 serves on both kinds of radio, as 2828 has the
// same wording.
const KeyName kKeyNames[] = {
    {4101, 9549},  {4102, 9550},  {4103, 9338},  {4104, 9364},  {4105, 9365},  {4106, 2716},  {4107, 2705},
    {4108, 9361},  {4109, 9360},  {4110, 2726},  {4111, 9344},  {4112, 9346},  {4113, 9348},  {4114, 9347},
    {4115, 9355},  {4116, 2694},  {4117, 9368},  {4118, 9343},  {4119, 9356},  {4120, 9369},  {4121, 57361},
    {4123, 9363},  {4124, 2706},  {4126, 9405},  {4128, 9406},  {4129, 9858},  {4130, 9251},  {4131, 9252},
    {4132, 9245},  {4133, 9350},  {4134, 9351},  {4136, 9352},  {4137, 9353},  {4138, 9349},  {4139, 9249},
    {4140, 9545},  {4141, 9546},  {4142, 9265},  {4143, 9264},  {4145, 9704},  {4146, 9705},  {4149, 9708},
    {4150, 2707},  {4151, 2708},  {4152, 2722},  {4153, 2723},  {4154, 2724},  {4155, 2725},  {4156, 2755},
    {4157, 2756},  {4158, 2757},  {4159, 2758},  {4160, 2759},  {4161, 2760},  {4162, 2761},  {4163, 2749},
    {4164, 2748},  {4165, 2524},  {4166, 2827},  {4170, 9337},  {4171, 9336},  {4172, 9359},  {4173, 9335},
    {4174, 9341},  {4175, 9342},  {4176, 9345},  {4177, 9358},  {4178, 9407},  {4179, 9408},  {4180, 9409},
    {4181, 9410},  {4182, 9253},  {4183, 9263},  {4184, 9681},  {4185, 9680},  {4186, 57360}, {4187, 57383},
    {4188, 57385}, {4190, 57348}, {4195, 9709},  {4196, 9710},  {4197, 9711},  {4198, 9712},  {4199, 9713},
};

// The order in which the fields become parts of the object.
const Am_Slot_Key kDefineOrder[] = {
    4109, 4108, 4101, 4102, 4103, 4104, 4105, 4106, 4107, 4186, 4121, 4111, 4112, 4113, 4114, 4110, 4118,
    4119, 4120, 4115, 4117, 4116, 4123, 4124, 4126, 4128, 4129, 4187, 4188, 4131, 4130, 4136, 4135, 4134,
    4133, 4137, 4190, 4138, 4140, 4142, 4143, 4149, 4145, 4147, 4199, 4195, 4197, 4152, 4153, 4154, 4155,
    4163, 4164, 4156, 4157, 4158, 4159, 4160, 4161, 4162, 4165, 4166, 4132, 4173, 4172, 4171, 4170, 4174,
    4175, 4176, 4177, 4178, 4179, 4180, 4181, 4182, 4183, 4139, 4185, 4184,
};

// Bool fields: key and default.
struct BoolDef {
    // Must also stand in kDefineOrder, or the field is made and never becomes a part of the
    // object.
    Am_Slot_Key key;
    bool value;
};
// Defaults are the same for each model; SetBuildApplicability later decides which fields apply to
// the radio in hand.
const BoolDef kBools[] = {
    {4101, false}, {4102, true},  {4103, false}, {4104, false}, {4105, false}, {4106, false}, {4107, true},
    {4110, false}, {4111, true},  {4112, true},  {4113, true},  {4114, true},  {4115, true},  {4116, true},
    {4117, false}, {4121, false}, {4126, false}, {4128, false}, {4129, true},  {4130, false}, {4132, false},
    {4133, true},  {4134, true},  {4135, true},  {4137, false}, {4149, false}, {4160, true},  {4161, true},
    {4162, true},  {4163, false}, {4170, false}, {4171, true},  {4172, true},  {4173, true},  {4186, true},
    {4187, false}, {4188, false}, {4190, false}, {4199, false},
};

// Int fields: key and default.
struct IntDef {
    Am_Slot_Key key;
    int value;
};
// The blink rate (4183) is kept in steps of 25 (the codeplug holds the rate
// divided by 25): its default is 0, the value every codeplug made here has
// always held there (the 10 it once had could not be stored and read back 0).
const IntDef kInts[] = {
    {4139, 0},   {4174, 30}, {4175, 40}, {4176, 5},  {4177, 40}, {4178, 128},
    {4179, 67},  {4180, 160}, {4181, 16}, {4182, 80}, {4183, 0}, {4184, 1}, {4185, 0},
};

// Standard ranges.
struct RangeDef {
    Am_Slot_Key key;
    // Held as double for each row and turned into the final value type by Number.
    double min, max, def, step;
    // Zero makes the four values integers; otherwise they stay floating point.
    int decimals;
};
// The limits mirror what the codeplug field can hold. 4152 to 4154 go from 1.5 to 46.5 in steps of
// 1.5, which is 1 to 31 steps and fits their five bits; the default 25.5 is step 17. 4142 and 4143
// end at 63.75, which is 255 quarters and fills eight bits. Widening a range here means checking
// the layout and the scale in the transfer table as well.
const RangeDef kRanges[] = {
    {4108, 500, 16000, 2500, 500, 0},  {4123, 0, 7750, 5000, 250, 0},  {4131, 1, 30, 10, 1, 0},
    {4140, 60, 480, 240, 1, 0},        {4142, 0.25, 63.75, 5.0, 0.25, 2}, {4143, 0.25, 63.75, 2.0, 0.25, 2},
    {4152, 1.5, 46.5, 25.5, 1.5, 1},   {4153, 1.5, 46.5, 28.5, 1.5, 1}, {4154, 1.5, 46.5, 28.5, 1.5, 1},
};

// Control bindings in window 34001: (field, dialog, control) and when.
enum class Bind { Always, Portable, Mobile, Main, HomeChan };
struct CtrlDef {
    Am_Slot_Key key;
    // Dialog stands before control here, while udSetCtrlRepSlot takes the control first;
    // DefineRadCfgDb swaps them.
    unsigned dialog, control;
    Bind when;
};
// Fields without a row, such as 4101, are parts of the object without a control binding from this
// table. Each key listed must be a part by the time the bindings are made.
const CtrlDef kCtrls[] = {
    {4108, 4507, 4043, Bind::Always},   {4109, 4507, 4044, Bind::Always},   {4111, 4508, 4088, Bind::Always},
    {4118, 4509, 4093, Bind::Always},   {4119, 4509, 4092, Bind::Always},   {4120, 4509, 4423, Bind::Always},
    {4121, 4507, 9890, Bind::Portable}, {4123, 4510, 4046, Bind::Always},   {4124, 4510, 2403, Bind::Always},
    {4136, 4513, 4096, Bind::Always},   {4138, 4511, 4095, Bind::Always},   {4140, 4515, 4441, Bind::Always},
    {4142, 4515, 4447, Bind::Always},   {4143, 4515, 4450, Bind::Always},   {4145, 9016, 2378, Bind::HomeChan},
    {4147, 9016, 2379, Bind::HomeChan}, {4152, 2517, 4009, Bind::Always},   {4153, 2517, 4005, Bind::Always},
    {4154, 2517, 4006, Bind::Mobile},   {4155, 2517, 2409, Bind::Mobile},   {4156, 3006, 9620, Bind::Main},
    {4157, 3006, 9622, Bind::Main},     {4158, 3006, 9624, Bind::Main},     {4159, 3006, 9627, Bind::Main},
    {4160, 3006, 9631, Bind::Main},     {4161, 3006, 9635, Bind::Main},     {4162, 3006, 9638, Bind::Main},
    {4163, 2520, 2416, Bind::Always},   {4164, 2520, 2425, Bind::Always},   {4173, 4507, 9885, Bind::Portable},
    {4186, 4507, 9886, Bind::Always},   {4195, 9016, 9888, Bind::HomeChan}, {4197, 9016, 9889, Bind::HomeChan},
};

// The four alias strings (zone and channel of both home channels).
const Am_Slot_Key kAliasKeys[] = {4145, 4147, 4195, 4197};

// Keeps the order of the texts, which matters because the list fields select by position.
Am_Value_List Items(std::initializer_list<const char*> texts)
{
    Am_Value_List items;
    for (const char* t : texts)
        items.Add(Am_Value(t));
    return items;
}

// The type of the value matters as much as its size: with 0 decimals 500.0 becomes the integer
// 500, and with 2 decimals 0.25 stays a double. The cast would cut off a fraction, so rows with 0
// decimals need whole numbers.
Am_Value Number(double v, int decimals)
{
    return decimals == 0 ? Am_Value(static_cast<int>(v)) : Am_Value(v);
}

// Starts with an empty std::string, not a null pointer, so the slot holds a string value from the
// start.
Am_Object StringField(int maxLength)
{
    return qelStringObj.Create().Set(SLOT_VALUE, Am_Value(std::string())).Set(SLOT_MAX_LENGTH, maxLength);
}

// 4121 applies on portables with a fixed-zone knob, or with JX and a display
// on a radio that is neither Main nor a listed Latin-American model.
bool KnobTalkgroupApplicable()
{
    const ModelCaps& caps = CurrentModelCaps();
    if (caps.portable != 1)
        return false;
    // Settles the answer before the model tests below, so a fixed-zone portable qualifies even
    // when it is Main or a listed Latin-American model.
    if (caps.fixedZoneCapable != 0)
        return true;
    return caps.ltrCapable && ModelHasDisplay() && !ModelIsMainErgo() && !ModelIsListedLatAm();
}

// Tells whether a control binding suits the radio in hand; the model is asked anew for each row.
bool Binds(Bind when)
{
    switch (when) {
    case Bind::Always: return true;
    case Bind::Portable: return CurrentModelCaps().portable == 1;
    // Tests for exactly 0, whereas the portable case tests for exactly 1.
    case Bind::Mobile: return CurrentModelCaps().portable == 0;
    case Bind::Main: return ModelIsMainErgo();
    case Bind::HomeChan: return ModelHasHomeChan();
    }
    // A value outside the enumeration binds nothing.
    return false;
}

// Creates the fields in a map by key, so that the tables and the special cases can be built in any
// convenient order. kDefineOrder alone settles the order of the parts afterwards. If a key is
// assigned twice, the later assignment replaces the earlier field.
std::map<Am_Slot_Key, Am_Object> MakeFields()
{
    const bool portable = CurrentModelCaps().portable == 1;
    std::map<Am_Slot_Key, Am_Object> fields;

    for (const BoolDef& b : kBools)
        fields[b.key] = qelBoolObj.Create().Set(SLOT_VALUE, b.value);
    for (const IntDef& i : kInts)
        fields[i.key] = qelIntObj.Create().Set(SLOT_VALUE, i.value);
    for (const RangeDef& r : kRanges)
        fields[r.key] = MakeStdRangeObj(Number(r.min, r.decimals), Number(r.max, r.decimals),
                                        Number(r.def, r.decimals), Number(r.step, r.decimals), r.decimals, 1);

    fields[4109] = CDbListInfo::Make(Items({kKeypadCfgTexts[0], kKeypadCfgTexts[1], kKeypadCfgTexts[2],
                                            kKeypadCfgTexts[3], kKeypadCfgTexts[4], kKeypadCfgTexts[5],
                                            kKeypadCfgTexts[6], kKeypadCfgTexts[7], kKeypadCfgTexts[8]}),
                                     1);
    fields[4118] = CDbListInfo::Make(Items({"Выкл.", "Нормальный режим", "Музыкальный"}), 2);
    // Positions count from 1: the sixth of the eleven texts is "0", so the volume offset starts
    // out neutral.
    fields[4120] = CDbListInfo::Make(
        Items({"-50", "-40", "-30", "-20", "-10", "0", "+10", "+20", "+30", "+40", "+50"}), 6);
    fields[4124] = CDbListInfo::Make(
        Items({"Выкл.", "Приостановка неприоритетного сканирования", "Приостановка всего сканирования"}), 1);
    // Position 1 means different things by model: carrier on a portable, silent on other radios,
    // where it is the single choice. The transfer table matches this by moving 9352 on portables
    // alone.
    fields[4136] = portable ? MakeListInfoFromStringIds(1, {IDS_MONITOR_CARRIER, IDS_MONITOR_SILENT})
                            : MakeListInfoFromStringIds(1, {IDS_MONITOR_SILENT});
    fields[4138] = CDbListInfo::Make(Items({kOptnBoardTexts[0], kOptnBoardTexts[1], kOptnBoardTexts[2],
                                            kOptnBoardTexts[3], kOptnBoardTexts[4], kOptnBoardTexts[5],
                                            kOptnBoardTexts[6], kOptnBoardTexts[7]}),
                                     1);
    fields[4155] = CDbListInfo::Make(
        Items({"Панель управления, микрофон", "Микрофонный вход аксессуарного разъема"}), 1);
    // The third choice depends on the model, but its position does not, so the stored selection
    // keeps its place.
    const char* third = ModelIsMainErgoLtr() ? "Информация о канале" : "Частота Ekto";
    // Gives each display line a different default: 4156 gets position 2 (channel or group name),
    // 4157 gets 3, 4158 gets 4 and 4159 gets 5, the last of the five texts. Position 1, the empty
    // line, is no line's default.
    for (Am_Slot_Key key = 4156; key <= 4159; ++key)
        fields[key] = CDbListInfo::Make(Items({"Пусто", "Имя канала/группы", third, "Псевдоним зоны", "Часы/Статус"}),
                                        static_cast<int>(key - 4156) + 2);
    // One list of four texts serves two fields that differ in their starting position: 3, line
    // audio, for 4165 and 2, external microphone, for 4166.
    const auto audio = Items({"Выкл.", "Аудио внеш. микрофона", "Лин. аудио передачи",
                              "Внеш. микрофон и линейн. передача"});
    fields[4165] = CDbListInfo::Make(audio, 3);
    fields[4166] = CDbListInfo::Make(audio, 2);

    // This range mixes an "off" text with numbers from 5 to 635, which a standard range cannot
    // express. The functions passed in therefore map between list index and value and check what
    // is in range; they belong together and should be exchanged as a set.
    fields[4119] = MakeHybridRangeObj(Am_Value(kRangeOffText), Am_Value(635), Am_Value(120), 5, 0, 1,
                                      disabledFor0_GetMaxIndex, disabledFor0_IndexToVal, disabledFor0_IsValInRange,
                                      getDataTypeForDisabledHybridRange, maintainHybridRangeVal, Am_Value(5),
                                      Am_Value(635));

    // The length limit of an alias depends on the model, so it is asked for here instead of being
    // fixed in a table.
    const int aliasLength = GetModelMaxAliasLen();
    // Aliases are shown but not typed in, hence not editable.
    for (Am_Slot_Key key : kAliasKeys)
        fields[key] = StringField(aliasLength).Set(SLOT_EDITABLE, false).Set(SLOT_RECSET_LEVEL, 1);
    // Seven characters, the size of the password field in codeplug bytes 38 to 44.
    fields[4164] = StringField(7);
    return fields;
}

// Adjusts the finished fields to the radio model. The keys used must exist in the map, because
// operator[] would otherwise silently insert an empty object and work on that.
void SetBuildApplicability(std::map<Am_Slot_Key, Am_Object>& fields)
{
    const bool portable = CurrentModelCaps().portable == 1;
    // These fields are for portables and the next group is for the other radios; both groups are
    // set explicitly either way, so nothing depends on an earlier default.
    for (Am_Slot_Key key : {4101, 4113, 4115, 4119, 4135, 4173})
        fields[key].Set(SLOT_APPLICABLE, portable);
    for (Am_Slot_Key key : {4106, 4124, 4129})
        fields[key].Set(SLOT_APPLICABLE, !portable);
    // On a radio that is not portable this field still applies but is locked, so it keeps its
    // default of true unless a codeplug is loaded.
    fields[4114].Set(SLOT_EDITABLE, portable);
    fields[4121].Set(SLOT_APPLICABLE, KnobTalkgroupApplicable());
    // Follows the same test that admits the field's transfer row, so the password switch applies
    // where the codeplug can store it.
    fields[4163].Set(SLOT_APPLICABLE, ModelCpVerHasExtFields());
}

} // namespace

void RegisterRadCfgStrings() { win::RegisterStrings(kStrings, std::size(kStrings)); }

// Names the object and its slots. The object takes the group text alone, while each field name is
// made from the group and the field text together.
void RegisterRadCfgSlotKeys(int, int)
{
    // Both the group text and the field texts are looked up by id below, so they have to be
    // registered first.
    RegisterRadCfgStrings();
    Am_Register_Slot_Key(RADCFG_OBJ, win::LoadString(IDS_RADCFG));
    for (const KeyName& k : kKeyNames)
        Am_Register_Slot_Key(k.key, MakeSlotKeyName(IDS_RADCFG, static_cast<int>(k.nameId)));
}

// Builds the object in a fixed sequence: texts, fields, applicability, parts, control bindings.
// The fields and bindings depend on the model capabilities in force at the call, so the model must
// be known before.
Am_Object DefineRadCfgDb()
{
    // MakeFields builds the monitor-type list from string ids, so the texts must be there before
    // it runs.
    RegisterRadCfgStrings();
    std::map<Am_Slot_Key, Am_Object> fields = MakeFields();
    SetBuildApplicability(fields);

    Am_Object holder = qelValueHolder.Create("Конфигурация радиостанции");
    // A key listed in kDefineOrder needs a field from MakeFields; a missing one would add an empty
    // object as a part, since the map creates what it does not find.
    for (Am_Slot_Key key : kDefineOrder)
        holder.Add_Part(key, fields[key]);

    // Bindings name parts by key, so they follow the loop that adds the parts. On a portable, 4121
    // and 4173 get their controls, while 4154 and 4155 are parts without one.
    for (const CtrlDef& c : kCtrls)
        if (Binds(c.when))
            udSetCtrlRepSlot(holder, c.key, IDW_RADCFG, c.control, c.dialog);
    return holder;
}
