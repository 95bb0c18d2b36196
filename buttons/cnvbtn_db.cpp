// The conventional buttons of a portable radio: the object CNVBTN_OBJ (part
// 4400, "CnvBtn") with the rotary knob and the short and long press of the
// top button, side buttons 1-3 and front buttons P1-P3, each a list field
// holding the chosen function's text, shown on the three pages of window
// 34002; and the conventional function code table kept with it.
#include "buttons/btn_lists.h"
#include "buttons/btn_pairing.h"
#include "buttons/buttons.h"

namespace {

constexpr unsigned IDS_CNVBTN = 9238;            // "Конвенциональные кнопки"
constexpr unsigned ID_FUNC_CNVBTN = 34002;       // the button sheet
constexpr unsigned IDD_CNVBTN_TOP = 4523;        // "Поворотн./верхняя кнопка"
constexpr unsigned IDD_CNVBTN_SIDE = 4521;       // "Боковые кнопки"
constexpr unsigned IDD_CNVBTN_FRONT = 4522;      // "Передние кнопки"

// Controls of 4401 .. 4415.
const BtnControl kControls[kBtnFieldCount] = {
    {4301, IDD_CNVBTN_TOP},   {4303, IDD_CNVBTN_TOP},   {4305, IDD_CNVBTN_TOP},   {4319, IDD_CNVBTN_SIDE},
    {4321, IDD_CNVBTN_SIDE},  {4323, IDD_CNVBTN_SIDE},  {4325, IDD_CNVBTN_SIDE},  {4327, IDD_CNVBTN_SIDE},
    {4329, IDD_CNVBTN_SIDE},  {4307, IDD_CNVBTN_FRONT}, {4308, IDD_CNVBTN_FRONT}, {4311, IDD_CNVBTN_FRONT},
    {4313, IDD_CNVBTN_FRONT}, {4315, IDD_CNVBTN_FRONT}, {4317, IDD_CNVBTN_FRONT},
};

// The lists the press fields hold until their formulas are attached.
Am_Value_List InitialShortList()
{
    return MakeInitialPressList(false, {{kBtnNone, 0},
                                        {kBtnEmerOn, 0},
                                        {kBtnSirenOn, 0},
                                        {kBtnMonitor, 0},
                                        {kBtnVolume, 0},
                                        {kBtnBattery, 0},
                                        {kBtnScan, 0},
                                        {"Выс./низк. мощность", 0},
                                        {"Ретранслятор/прямая связь", 0},
                                        {"Перекл. между выс./норм. ШП", 0},
                                        {"Функц. плата вкл./выкл.", 0},
                                        {"Телефонный режим", 0},
                                        {"Быстрый набор (память)", 0},
                                        {"Радиовызов", 0}});
}

Am_Value_List InitialLongList()
{
    return MakeInitialPressList(true, {{kBtnNone, 0},
                                       {kBtnEmerOff, 0},
                                       {kBtnSirenOff, 0},
                                       {kBtnContMonitor, 0},
                                       {kBtnVolume, 0},
                                       {kBtnBattery, 0},
                                       {kBtnNuisance, 0},
                                       {"Выс./низк. мощность", 0},
                                       {"Вкл./выкл. блокировки клавиатуры", 0},
                                       {"Ретранслятор/прямая связь", 0},
                                       {"Перекл. между выс./норм. ШП", 0},
                                       {"Функц. плата вкл./выкл.", 0},
                                       {"Телефонный режим", 0},
                                       {"Быстрый набор (память)", 0},
                                       {"Радиовызов", 0}});
}

} // namespace

void RegisterCnvBtnSlotKeys(int, int) { RegisterBtnObjectSlotKeys(CNVBTN_OBJ, IDS_CNVBTN); }

Am_Object DefineCnvBtnDb()
{
    bool fourItemKnob = false;
    const Am_Value_List knob = MakeKnobList(fourItemKnob);
    const Am_Value_List shortList = InitialShortList();
    const Am_Value_List longList = InitialLongList();
    const BtnFieldInit fields[kBtnFieldCount] = {
        {knob, 1},                                          // 4401 knob
        {shortList, 6},  {longList, 1},                     // top: "Индикатор аккумулятора"
        {shortList, 4},  {longList, 4},                     // side 1: "Мониторинг", "Непрерывный мониторинг"
        {shortList, 10}, {longList, 1},                     // side 2: "Перекл. между выс./норм. ШП"
        {shortList, 5},  {longList, 1},                     // side 3: "Настройка громкости"
        {shortList, 1},  {longList, 1},                     // front P1
        {shortList, 1},  {longList, 1},                     // front P2
        {shortList, 1},  {longList, 1},                     // front P3
    };
    return MakeBtnObject("CnvBtn", CNVBTN_OBJ, ID_FUNC_CNVBTN, kControls, fields, fourItemKnob,
                         MakeCnvBtnFcnCodeList());
}
