// The JX trunking buttons of a portable radio: the object LTRBTN_OBJ (part
// 4500, "LtrBtn") with the rotary knob and the short and long press of the
// top button, side buttons 1-3 and front buttons 1-3, each a list field
// holding the chosen function's text, shown on the three pages of window
// 34003; and the JX function code table kept with it.
#include "buttons/btn_lists.h"
#include "buttons/btn_pairing.h"
#include "buttons/buttons.h"

namespace {

constexpr unsigned IDS_LTRBTN = 9239;            // "Кнопки транкинга JX"
constexpr unsigned ID_FUNC_LTRBTN = 34003;       // the button sheet
constexpr unsigned IDD_LTRBTN_TOP = 4526;        // "Поворотн./верхняя кнопка"
constexpr unsigned IDD_LTRBTN_SIDE = 4525;       // "Боковые кнопки"
constexpr unsigned IDD_LTRBTN_FRONT = 4524;      // "Передние кнопки"

// Controls of 4501 .. 4515.
const BtnControl kControls[kBtnFieldCount] = {
    {4338, IDD_LTRBTN_TOP},   {4340, IDD_LTRBTN_TOP},   {4342, IDD_LTRBTN_TOP},   {4356, IDD_LTRBTN_SIDE},
    {4358, IDD_LTRBTN_SIDE},  {4360, IDD_LTRBTN_SIDE},  {4362, IDD_LTRBTN_SIDE},  {4364, IDD_LTRBTN_SIDE},
    {4366, IDD_LTRBTN_SIDE},  {4344, IDD_LTRBTN_FRONT}, {4346, IDD_LTRBTN_FRONT}, {4348, IDD_LTRBTN_FRONT},
    {4350, IDD_LTRBTN_FRONT}, {4352, IDD_LTRBTN_FRONT}, {4354, IDD_LTRBTN_FRONT},
};

// The lists the press fields hold until their formulas are attached; the
// front-2 short list has "Предыдущ. канал/группа или зона" after "Сообщение".
Am_Value_List InitialShortList(bool front2)
{
    Am_Value_List list = MakeInitialPressList(false, {{kBtnNone, 0},
                                                      {kBtnEmerOn, 0},
                                                      {kBtnSirenOn, 0},
                                                      {kBtnVolume, 0},
                                                      {kBtnBattery, 0},
                                                      {kBtnScan, 0},
                                                      {"Выс./низк. мощность", 0},
                                                      {"Функц. плата вкл./выкл.", 0},
                                                      {"Телефонный режим", 0},
                                                      {"Быстрый набор (память)", 0},
                                                      {"Радиовызов", 0},
                                                      {"Сканирование всех групп", 0}});
    if (front2)
        list.Insert_Nth(18, Am_Value(LoadResString(IDS_BTN_PREVIOUS).str()));
    return list;
}

Am_Value_List InitialLongList()
{
    return MakeInitialPressList(true, {{kBtnNone, 0},
                                       {kBtnEmerOff, 0},
                                       {kBtnSirenOff, 0},
                                       {kBtnVolume, 0},
                                       {kBtnBattery, 0},
                                       {kBtnNuisance, 0},
                                       {"Выс./низк. мощность", 0},
                                       {"Вкл./выкл. блокировки клавиатуры", 0},
                                       {"Функц. плата вкл./выкл.", 0},
                                       {"Телефонный режим", 0},
                                       {"Быстрый набор (память)", 0},
                                       {"Радиовызов", 0},
                                       {"Сканирование всех групп", 0}});
}

} // namespace

void RegisterLtrBtnSlotKeys(int, int) { RegisterBtnObjectSlotKeys(LTRBTN_OBJ, IDS_LTRBTN); }

Am_Object DefineLtrBtnDb()
{
    bool fourItemKnob = false;
    const Am_Value_List knob = MakeKnobList(fourItemKnob);
    const Am_Value_List shortList = InitialShortList(false);
    const Am_Value_List front2ShortList = InitialShortList(true);
    const Am_Value_List longList = InitialLongList();
    const BtnFieldInit fields[kBtnFieldCount] = {
        {knob, 2},                                          // 4501 knob: zone selection
        {shortList, 4},  {longList, 1},                     // top: "Настройка громкости"
        {shortList, 10}, {longList, 1},                     // side 1: "Быстрый набор (память)"
        {shortList, 5},  {longList, 5},                     // side 2: "Индикатор аккумулятора" on both
        {shortList, 3},  {longList, 1},                     // side 3: "Экстр. сирена вкл."
        {shortList, 1},  {longList, 1},                     // front 1
        {front2ShortList, 15}, {longList, 1},               // front 2: "Удаление из  голос. памяти"
        {shortList, 1},  {longList, 1},                     // front 3
    };
    return MakeBtnObject("LtrBtn", LTRBTN_OBJ, ID_FUNC_LTRBTN, kControls, fields, fourItemKnob,
                         MakeLtrBtnFcnCodeList());
}
