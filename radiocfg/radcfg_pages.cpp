// The radio-configuration pages: their rows, the binding made from them, the
// sheet that chooses them by model and the view that holds it.
#include "radiocfg/radcfg_page_table.h"

#include "common/edit_masks.h"
#include "identity/model_caps.h"
#include "radiocfg/accconn.h"
#include "radiocfg/auxctrl.h"
#include "radiocfg/ctrlhead.h"
#include "radiocfg/dynrad.h"
#include "radiocfg/editmode.h"
#include "platform/ui/ui_mask.h"

#include <iterator>

// The radio-configuration window is built here from static tables: rows that pair a dialog control
// with a database field, and a page list that gives each dialog its caption, size and rows. The
// sheet's constructor asks which dialogs suit the current model, makes a page object for each and
// adds it before the window is created. When a page is connected to the database, its rows are
// flattened into control descriptions, and each control is bound to its field and given its input
// mask. The page classes differ only in type, dialog and part key, so a new field is normally a
// new row, while a new page also needs its place in the page list, the sheet order and the
// factory. The model's capabilities are read afresh at each of these steps.
IMPLEMENT_DYNAMIC(CRadCfgTablePage, CudNonRecPage)
IMPLEMENT_DYNAMIC(CRadCfgBasicPage, CRadCfgTablePage)
IMPLEMENT_DYNAMIC(CRadCfgLightsPage, CRadCfgTablePage)
IMPLEMENT_DYNAMIC(CRadCfgTonesPage, CRadCfgTablePage)
IMPLEMENT_DYNAMIC(CRadCfgScanPage, CRadCfgTablePage)
IMPLEMENT_DYNAMIC(CRadCfgMenuPage, CRadCfgTablePage)
IMPLEMENT_DYNAMIC(CRadCfgTestPage, CRadCfgTablePage)
IMPLEMENT_DYNAMIC(CRadCfgMonitorPage, CRadCfgTablePage)
IMPLEMENT_DYNAMIC(CRadCfgOptnBoardPage, CRadCfgTablePage)
IMPLEMENT_DYNAMIC(CRadCfgVoiceStorPage, CRadCfgTablePage)
IMPLEMENT_DYNAMIC(CRadCfgMicPage, CRadCfgTablePage)
IMPLEMENT_DYNAMIC(CRadCfgDefDispPage, CRadCfgTablePage)
IMPLEMENT_DYNAMIC(CRadCfgGimPwdPage, CRadCfgTablePage)
IMPLEMENT_DYNAMIC(CRadCfgHomeRvtPage, CRadCfgTablePage)
IMPLEMENT_DYNAMIC(CRadCfgAccConnCfgPage, CRadCfgTablePage)
IMPLEMENT_DYNAMIC(CRadCfgAccConnPinsPage, CRadCfgTablePage)
IMPLEMENT_DYNAMIC(CRadCfgTxPowerPage, CRadCfgTablePage)
IMPLEMENT_DYNAMIC(CRadCfgEditModePage, CRadCfgTablePage)
IMPLEMENT_DYNAMIC(CCtrlHeadPage, CRadCfgTablePage)
IMPLEMENT_DYNAMIC(CRadCfgAccConnAuxCntrlPage, CRadCfgTablePage)
IMPLEMENT_DYNAMIC(CRadCfgPSheet, CudNonRecPSheet)
IMPLEMENT_DYNCREATE(CRadCfgNRecView, CudNonRecVw)

namespace {

using K = RadCfgPageRow::Kind;
using M = RadCfgPageControl::Mask;
// Short names for the object keys, used as the part of a row. The part is stored per row and not
// per page because several dialogs mix fields of two objects.
constexpr Am_Slot_Key RC = RADCFG_OBJ;
constexpr Am_Slot_Key DR = DYNRAD_OBJ;
constexpr Am_Slot_Key AC = ACCCONN_OBJ;
constexpr Am_Slot_Key AX = AUXCTRL_OBJ;
constexpr Am_Slot_Key EM = EDITMODE_OBJ;
constexpr Am_Slot_Key CH = CTRLHEAD_OBJ;

// These macros fill RadCfgPageRow by position, so a change to the order of its members must be
// repeated in all six. Rows without a format get "" and not a null pointer, because ConnectDB
// reads the first character of the format.
#define CHECK(id, text, part, field) {K::Check, id, 0, 0, text, part, field, "", M::None}
#define COMBO(id, label, text, part, field) {K::Combo, id, 0, label, text, part, field, "", M::None}
#define EDIT(id, label, text, part, field, format, mask) {K::Edit, id, 0, label, text, part, field, format, mask}
#define RANGE(id, spin, label, text, part, field, format, mask) {K::Range, id, spin, label, text, part, field, format, mask}
#define GROUP(id, text) {K::Group, id, 0, 0, text, 0, 0, "", M::None}
#define END_GROUP {K::EndGroup, 0, 0, 0, "", 0, 0, "", M::None}

// The last two lists belong to DYNRAD_OBJ while the rest of the page is RADCFG_OBJ. The keypad
// list 4109 is packed by position, so the order of its items matters: on a portable of ergotype 3
// the first item is stored as 1 and another one as 2. Control ids need to be unique only within
// one dialog; 4423 is a check box here and a list on the tones page.
const RadCfgPageRow kBasic[] = {
    CHECK(4201, "Гарнитура VOX", RC, 4101),
    CHECK(4041, "Горячая клавиатура", RC, 4102),
    CHECK(4037, "Обход блок. передачи быстр. нажатием", RC, 4103),
    CHECK(4420, "Фильтр обработки аудиосигнала (APF)", RC, 4104),
    CHECK(4421, "Автоматическая мощность", RC, 4105),
    CHECK(4423, "Отмена Ekto при снятии микр. (HUB)", RC, 4107),
    CHECK(9885, "Клонирование радиост.-радиост.", RC, 4173),
    CHECK(9886, "Обновление часов", RC, 4186),
    CHECK(9890, "Назначение разг. групп для повор. ручки\n(т.е. выбор зоны стрелками вверх/вниз)", RC, 4121),
    COMBO(4044, 4247, "Конфигурация клавиатуры/микрофона:", RC, 4109),
    RANGE(4043, 4042, 4246, "Длительность длит. нажатия (мс):", RC, 4108, "", M::Digits),
    COMBO(4431, 4432, "Выбор языка:", DR, 4716),
    COMBO(4454, 4453, "Выкл. оповещений:", DR, 4715),
};
// The brightness list is the one row here from DYNRAD_OBJ, so this page too works with two
// objects.
const RadCfgPageRow kLights[] = {
    CHECK(4088, "Автоподсветка", RC, 4111),
    CHECK(4045, "СД-индикация занятого канала", RC, 4112),
    CHECK(4087, "СД-индикация низк. заряда аккум. при передаче", RC, 4113),
    CHECK(4047, "СД-индикация теста при вкл. питания", RC, 4114),
    COMBO(2413, 2414, "Яркость подсветки:", DR, 4719),
};
// The interval 4119 has no digit mask because its value may also be the text "Выкл.", which is
// packed as 0; numbers are packed as a fifth of their value, so 30 is stored as 6. A group box
// covers the rows up to its END_GROUP, so a row moved across that line changes its box but not its
// binding.
const RadCfgPageRow kTones[] = {
    GROUP(4426, "Общ."),
    CHECK(4090, "Низк. заряд аккум. при передаче", RC, 4115),
    CHECK(2404, "Оповещ. о переходе к началу", RC, 4116),
    COMBO(4093, 4241, "Тип тона вкл. питания:", RC, 4118),
    RANGE(4092, 4091, 4240, "Интервал опов. о низк. заряде аккум. при приеме (с):", RC, 4119, "", M::None),
    END_GROUP,
    GROUP(4425, "Громкость"),
    CHECK(4422, "Непрер. нарастание\nоповещ. тона", RC, 4117),
    COMBO(4423, 4424, "Сдвиг громкости \nоповещ. тона:", RC, 4120),
    CHECK(2386, "Фикс. громкость \nоповещ. тона", DR, 4713),
    CHECK(2385, "Оповещения с нараст. громкостью", DR, 4712),
    END_GROUP,
};
// Field 4129 is stored inverted: the value 1 is packed as 0 and a stored 0 is unpacked as 1. The
// row needs no sign of this, since the pack functions do the turning.
const RadCfgPageRow kScan[] = {
    GROUP(0, "Оповещения при сканировании"),
    CHECK(4435, "Приоритетное сканирование", RC, 4126),
    CHECK(4436, "Обнаружение посл. активн. канала", RC, 4128),
    END_GROUP,
    CHECK(9863, "С возвр. на последн. активн. канал", RC, 4129),
    CHECK(9899, "Блокировка выбранного канала", RC, 4187),
    CHECK(9900, "Блокировка приоритетного канала 1", RC, 4188),
    RANGE(4046, 4048, 4245, "Время удерж. канала (мс):", RC, 4123, "", M::Digits),
    COMBO(2403, 4246, "Приост. скан. при снятии микр. (HUB):", RC, 4124),
};
const RadCfgPageRow kMenu[] = {
    CHECK(4427, "Вызов последнего выбранного меню", RC, 4130),
    RANGE(4429, 4430, 4428, "Таймер меню (с):", RC, 4131, "", M::Digits),
};
const RadCfgPageRow kTest[] = {
    GROUP(4419, "Доступ с передней панели (ДПП)"),
    CHECK(4098, "РЧ-тест", RC, 4133),
    CHECK(4099, "Разреш. ДПП", RC, 4134),
    END_GROUP,
};
const RadCfgPageRow kMonitor[] = {
    CHECK(4102, "Оповещение о непрер. мониторинге", RC, 4135),
    COMBO(4096, 4248, "Тип мониторинга:", RC, 4136),
};
// The type list 4138 is packed by its text and not by its position, so the item texts must match
// the tables in the pack code exactly. "Голосовая память" is stored as 6 on a general model but
// refused on a main-ergotype one, whose table lacks it.
const RadCfgPageRow kOptnBoard[] = {
    CHECK(4094, "Загрузка конфигурации функциональной платы", RC, 4137),
    CHECK(9884, "Вкл. лин. аудио передачи", RC, 4190),
    COMBO(4095, 4250, "Тип функциональной платы:", RC, 4138),
};
// The two timers are shown with two decimals, so half a second reads 0.50, and need the decimal
// mask; the two lengths are whole seconds. All four fields share one applicability formula, so the
// rows carry no condition of their own.
const RadCfgPageRow kVoiceStor[] = {
    RANGE(4441, 4442, 4202, "Общее время записи (с):", RC, 4140, "", M::Digits),
    RANGE(4444, 4445, 4443, "Макс. длина сообщения (с):", RC, 4141, "", M::Digits),
    RANGE(4447, 4448, 4446, "Таймер неактивности ГП (с):", RC, 4142, "%4.2f", M::Decimal),
    RANGE(4450, 4451, 4449, "Таймер дребезга ГП (с):", RC, 4143, "%4.2f", M::Decimal),
};
// The gains are stored in steps of 1.5 dB, so the format must keep one decimal: 25.5 is packed as
// 17 and 17 is unpacked as 25.5.
const RadCfgPageRow kMic[] = {
    COMBO(2409, 2407, "Горячий микрофон:", RC, 4155),
    RANGE(4009, 2410, 2406, "Усиление микрофона (дБ):", RC, 4152, "%3.1f", M::Decimal),
    RANGE(4005, 4007, 4218, "Усиление аксесс. микрофона (дБ):", RC, 4153, "%3.1f", M::Decimal),
    RANGE(4006, 4008, 4217, "Усил. микрофона в экстр. режиме (дБ):", RC, 4154, "%3.1f", M::Decimal),
};
// The three status boxes depend on one shared formula, VoxStsApplicable, kept with the fields and
// not in this table.
const RadCfgPageRow kDefDisp[] = {
    COMBO(9620, 9611, "Строка 1:", RC, 4156),
    COMBO(9622, 9614, "Строка 2:", RC, 4157),
    COMBO(9624, 9616, "Строка 3:", RC, 4158),
    COMBO(9627, 9618, "Строка 4:", RC, 4159),
    GROUP(9641, "Часы/Статус"),
    CHECK(9631, "Статус VOX", RC, 4160),
    CHECK(9635, "Статус автоответчика", RC, 4161),
    CHECK(9638, "Статус стека вызовов", RC, 4162),
    END_GROUP,
};
// The two passwords live in different objects: the programming one in RADCFG_OBJ, as free text,
// and the power-on one in DYNRAD_OBJ, as a number. The latter is shown with leading zeros, so 7
// reads 0007. The formula of 4164 empties the programming password when it does not apply.
const RadCfgPageRow kGimPwd[] = {
    GROUP(9613, "Прграммир. радиостанции"),
    CHECK(2416, "Разр. пароля на программир. р/станции", RC, 4163),
    EDIT(2425, 2424, "Пароль на программир. р/станции:", RC, 4164, "", M::None),
    END_GROUP,
    GROUP(9610, "Пароль на вкл. р/станции"),
    CHECK(4427, "Разр. пароля на вкл. р/станции", DR, 4718),
    EDIT(4429, 4428, "Пароль на вкл. р/станции:", DR, 4717, "%04d", M::Digits),
    END_GROUP,
};
// Both home channels have the same four rows over separate field sets, 4145 to 4148 and 4195 to
// 4198. ConnectDB leaves all of them unbound on a model without home channels.
const RadCfgPageRow kHomeRvt[] = {
    GROUP(6078, "Базовый канал 1"),
    EDIT(2378, 6081, "Имя (Псевдоним):", RC, 4145, "", M::None),
    COMBO(6059, 6082, "Зона:", RC, 4146),
    EDIT(2379, 6083, "Имя (Псевдоним):", RC, 4147, "", M::None),
    COMBO(6060, 6084, "Канал:", RC, 4148),
    END_GROUP,
    GROUP(9887, "Базовый канал 2"),
    EDIT(9888, 6085, "Имя (Псевдоним):", RC, 4195, "", M::None),
    COMBO(6061, 6086, "Зона:", RC, 4196),
    EDIT(9889, 6087, "Имя (Псевдоним):", RC, 4197, "", M::None),
    COMBO(6062, 6088, "Канал:", RC, 4198),
    END_GROUP,
};
// The two audio-source lists at the end are fields of RADCFG_OBJ, although the page itself is
// opened on ACCCONN_OBJ.
const RadCfgPageRow kAccConnCfg[] = {
    RANGE(2406, 2397, 2430, "Задержка при вкл. питания (акс.) (мс):", AC, 7009, "", M::None),
    RANGE(2412, 2411, 2431, "Длительность дребезга (мс):", AC, 7048, "", M::None),
    RANGE(2414, 2413, 2432, "Длительность внеш. сигнала (с):", AC, 7010, "", M::None),
    RANGE(2417, 2416, 2433, "Задержка внешнего сигнала (с):", AC, 7011, "", M::None),
    COMBO(2409, 2435, "Конфигурация \nвнешнего сигнала:", AC, 7015),
    COMBO(2410, 2436, "Тип приним. аудиосигнала:", AC, 7014),
    CHECK(2421, "РТТ данных блокирует голос", AC, 7013),
    CHECK(2404, "Трубка", AC, 7017),
    COMBO(2415, 2438, "Режим замка зажигания:", AC, 7012),
    COMBO(2420, 2437, "Источник звука \nРТТ данных:", RC, 4165),
    COMBO(2422, 2439, "Источник звука \nвнеш. РТТ:", RC, 4166),
};
// The pins page is a grid laid out by hand; its rows give the bindings.
const RadCfgPageRow kAccConnPins[] = {
    COMBO(2426, 2441, "Комплект аксесс. разъема:", AC, 7047),
    COMBO(2427, 0, "", AC, 7018), COMBO(2390, 0, "", AC, 7023), COMBO(2402, 0, "", AC, 7027),
    COMBO(2415, 0, "", AC, 7031), COMBO(2422, 0, "", AC, 7035), COMBO(2429, 0, "", AC, 7039),
    COMBO(2434, 0, "", AC, 7043), COMBO(2394, 0, "", AC, 7019), COMBO(2399, 0, "", AC, 7024),
    COMBO(2407, 0, "", AC, 7028), COMBO(2418, 0, "", AC, 7032), COMBO(2425, 0, "", AC, 7036),
    COMBO(2439, 0, "", AC, 7040), COMBO(2440, 0, "", AC, 7044), CHECK(2395, "", AC, 7021),
    CHECK(2400, "", AC, 7025),    CHECK(2408, "", AC, 7029),    CHECK(2419, "", AC, 7033),
    CHECK(2424, "", AC, 7037),    CHECK(2428, "", AC, 7041),    CHECK(2438, "", AC, 7045),
};
// The auxiliary-control page (two outputs side by side) is laid out by hand.
const RadCfgPageRow kAuxCtrl[] = {
    RANGE(2449, 2451, 0, "", AX, AUXCTRL_1_DURATION, "", M::None),
    RANGE(2450, 2452, 0, "", AX, AUXCTRL_2_DURATION, "", M::None),
    EDIT(2391, 0, "", AX, AUXCTRL_1_ON_ID, "%04X", M::Hex),
    EDIT(2398, 0, "", AX, AUXCTRL_1_OFF_ID, "%04X", M::Hex),
    EDIT(2392, 0, "", AX, AUXCTRL_1_ON_MSG, "", M::Ascii14),
    EDIT(2401, 0, "", AX, AUXCTRL_1_OFF_MSG, "", M::Ascii14),
    EDIT(2393, 0, "", AX, AUXCTRL_2_ON_ID, "%04X", M::Hex),
    EDIT(2403, 0, "", AX, AUXCTRL_2_OFF_ID, "%04X", M::Hex),
    EDIT(2396, 0, "", AX, AUXCTRL_2_ON_MSG, "", M::Ascii14),
    EDIT(2405, 0, "", AX, AUXCTRL_2_OFF_MSG, "", M::Ascii14),
};
// Formulas on the two fields keep the low level from exceeding the high one by moving the other
// level, so the rows need no check. A level is stored as 25 times the square root of the watts and
// read back in whole watts: 5 gives 55.9, stored as 56, and 56 x 56 / 625 = 5.02 reads as 5.
const RadCfgPageRow kTxPower[] = {
    RANGE(2403, 2406, 2407, "Низк. мощность передачи (Вт):", RC, 4150, "", M::None),
    RANGE(2405, 2408, 2410, "Выс. мощность передачи (Вт):", RC, 4151, "", M::None),
};
// The password is a number padded to four digits; the three frequencies are shown with one
// decimal.
const RadCfgPageRow kEditMode[] = {
    EDIT(4013, 4224, "Пароль режима редактирования:", EM, 7601, "%04d", M::Digits),
    GROUP(4419, "Диапазон частот режима ред."),
    RANGE(4011, 4005, 4222, "Нижняя предельная частота (МГц):", EM, 7602, "%3.1f", M::Decimal),
    RANGE(4003, 4004, 9607, "Верхняя предельная частота (МГц):", EM, 7603, "%3.1f", M::Decimal),
    END_GROUP,
    RANGE(4012, 4006, 4223, "Частота сдвига для передачи (МГц):", EM, 7604, "%3.1f", M::Decimal),
};
// These rows serve CCtrlHeadPage, which is not among the pages the configuration sheet adds. They
// are kept in the same table so that the same lookup and binding code handles them.
const RadCfgPageRow kCtrlHead[] = {
    COMBO(2476, 2475, "Тип панели управления:", CH, CTRLHEAD_KIND),
    CHECK(2473, "Подсветка при вкл. питания", CH, CTRLHEAD_BACKLIGHT),
};

#undef CHECK
#undef COMBO
#undef EDIT
#undef RANGE
#undef GROUP
#undef END_GROUP

// Gives both the row pointer and the row count, two neighbouring members of RadCfgPageInfo, so the
// count follows the array when rows are added or removed.
#define ROWS(rows) rows, std::size(rows)
// Entries are found by dialog id, so their order here does not set the tab order;
// GetRadCfgSheetPages does. The four numbers after the title are width, height, label width and
// control width. The two pages marked true are laid out by hand, so their label and control widths
// are 0.
const RadCfgPageInfo kPages[] = {
    {IDD_RADCFG_BASIC, "Базов.", 9421, "Базов.", 350, 223, 150, 150, ROWS(kBasic), false},
    {IDD_RADCFG_LIGHTS, "СД-индикация/подсветка", 9438, "Подсветка/СД", 282, 156, 110, 100, ROWS(kLights), false},
    {IDD_RADCFG_TONES, "Звук. сигнализация", 9422, "Звук. сигнализация", 330, 200, 200, 100, ROWS(kTones), false},
    {IDD_RADCFG_SCAN, "Сканирование", 9559, "Сканирование", 317, 188, 150, 140, ROWS(kScan), false},
    {IDD_RADCFG_MENU, "Меню", 9440, "Меню", 235, 156, 100, 60, ROWS(kMenu), false},
    {IDD_RADCFG_TEST, "Тест", 9424, "Тест", 235, 156, 100, 60, ROWS(kTest), false},
    {IDD_RADCFG_MONITOR, "Мониторинг", 9439, "Мониторинг", 235, 156, 80, 120, ROWS(kMonitor), false},
    {IDD_RADCFG_OPTNBOARD, "Функц. плата", 9423, "Функц. плата", 257, 156, 110, 120, ROWS(kOptnBoard), false},
    {IDD_RADCFG_VOICESTOR, "Голосовая память", 9544, "Голосовая память", 248, 165, 130, 60, ROWS(kVoiceStor),
     false},
    {IDD_RADCFG_MIC, "Микрофон", 2734, "Микрофон", 340, 146, 160, 150, ROWS(kMic), false},
    {IDD_RADCFG_DEFDISP, "Дисплей по умолчанию", 2762, "Дисплей по умолчанию", 357, 142, 60, 150, ROWS(kDefDisp),
     false},
    {IDD_RADCFG_GIMPWD, "Пароль", 2750, "Пароль", 360, 159, 150, 60, ROWS(kGimPwd), false},
    {IDD_RADCFG_HOMERVT, "Базовый канал", 9703, "Базовый канал", 376, 220, 90, 120, ROWS(kHomeRvt), false},
    {IDD_ACCCONN_CFG, "Конфигурация аксесс. разъема", 2613, "Конфигурация аксесс. разъема", 442, 222, 170, 150,
     ROWS(kAccConnCfg), false},
    {IDD_ACCCONN_PINS, "Контакты аксесс. разъема", 2614, "Контакты аксесс. разъема", 335, 218, 0, 0,
     ROWS(kAccConnPins), true},
    {IDD_RADCFG_AUXCTRL, "Вспом. управление", 2615, "Вспом. управление", 278, 164, 0, 0, ROWS(kAuxCtrl), true},
    {IDD_RADCFG_TXPOWER, "Мощность передачи", 2711, "Мощность передачи", 235, 156, 140, 50, ROWS(kTxPower), false},
    {IDD_RADCFG_EDITMODE, "Редакт.", 2774, "Редакт.", 235, 156, 150, 50, ROWS(kEditMode), false},
    {IDD_CTRLHEAD, "Панель управления", 0, "Панель управления", 235, 156, 100, 110, ROWS(kCtrlHead), false},
};
#undef ROWS

// Makes a new mask object at each call, so no two edits share one. M::None gives a null pointer,
// which is what check boxes and lists get, since their macros set no mask.
CUiEditMask* MakeMask(M mask)
{
    switch (mask) {
    case M::Hex: return new CUiMaskHex;
    case M::Ascii14: return new CMaskAscii14;
    case M::Digits: return new CUiMaskNum;
    case M::Decimal: return new CUiMaskDecimal(1);
    case M::None: break;
    }
    return nullptr;
}

} // namespace

// The table is static, so the pointer stays valid for the whole run and the caller must not free
// it. The count is the number of pages, not of rows.
const RadCfgPageInfo* GetRadCfgPageInfos(std::size_t& count)
{
    count = std::size(kPages);
    return kPages;
}

// Returns a pointer into the static table, or null for a dialog that has no entry, so the caller
// must test it.
const RadCfgPageInfo* FindRadCfgPageInfo(UINT dialogId)
{
    for (const RadCfgPageInfo& p : kPages)
        if (p.dialogId == dialogId)
            return &p;
    return nullptr;
}

// Turns the rows of one dialog into the list ConnectDB works through, in table order. A dialog
// without an entry gives an empty list, so its page connects with nothing bound.
std::vector<RadCfgPageControl> GetRadCfgPageControls(UINT dialogId)
{
    std::vector<RadCfgPageControl> out;
    const RadCfgPageInfo* page = FindRadCfgPageInfo(dialogId);
    if (!page)
        return out;
    // Read at each call and not kept, so the masks follow the model that is current when the page
    // is connected.
    const bool russian = CurrentModelCaps().russianSupport != 0;
    for (std::size_t i = 0; i < page->rowCount; ++i) {
        const RadCfgPageRow& r = page->rows[i];
        // Group boxes only shape the layout and have no field, so binding them would connect a
        // control to key 0.
        if (r.kind == K::Group || r.kind == K::EndGroup)
            continue;
        // The Ascii14 mask, used by the message texts of the auxiliary-control page, applies only
        // on models with Russian support; on the others those edits get no mask. Other masks pass
        // unchanged.
        const M mask = r.mask == M::Ascii14 && !russian ? M::None : r.mask;
        // A range edit is connected with its own message, which sets it apart from a plain edit.
        // The spin's id is not passed on; only the edit is described here.
        out.push_back({r.ctrlId, r.field, r.kind == K::Range ? WM_XCHG_CONNECT_RANGE : WM_XCHG_CONNECT, r.format, mask,
                       r.part});
    }
    return out;
}

// Lists the dialogs in tab order for the current model. A portable with a control head, without
// home channels or edit mode and not of the main ergotype, gets 11 pages; a mobile without a head
// and without those extras gets 12, losing scan, menu and voice storage but gaining the four
// mobile pages. An id added here also needs a case in MakePage.
std::vector<UINT> GetRadCfgSheetPages()
{
    const ModelCaps& caps = CurrentModelCaps();
    const bool head = !ModelHasNoControlHead();
    const bool mobile = caps.portable == 0;
    std::vector<UINT> pages = {IDD_RADCFG_BASIC, IDD_RADCFG_LIGHTS, IDD_RADCFG_TONES};
    // The control head decides three pages: these two and voice storage, which is added further
    // down to keep its place in the tab order.
    if (head) {
        pages.push_back(IDD_RADCFG_SCAN);
        pages.push_back(IDD_RADCFG_MENU);
    }
    pages.push_back(IDD_RADCFG_TEST);
    pages.push_back(IDD_RADCFG_MONITOR);
    pages.push_back(IDD_RADCFG_OPTNBOARD);
    if (head)
        pages.push_back(IDD_RADCFG_VOICESTOR);
    pages.push_back(IDD_RADCFG_MIC);
    if (ModelIsMainErgo())
        pages.push_back(IDD_RADCFG_DEFDISP);
    pages.push_back(IDD_RADCFG_GIMPWD);
    if (ModelHasHomeChan())
        pages.push_back(IDD_RADCFG_HOMERVT);
    // Accessory connector, auxiliary control and TX power are for mobiles only. ConnectDB repeats
    // the portable test for the TX-power page, so the two conditions must change together.
    if (mobile) {
        pages.push_back(IDD_ACCCONN_CFG);
        pages.push_back(IDD_ACCCONN_PINS);
        pages.push_back(IDD_RADCFG_AUXCTRL);
        pages.push_back(IDD_RADCFG_TXPOWER);
    }
    if (caps.editModeCapable)
        pages.push_back(IDD_RADCFG_EDITMODE);
    return pages;
}

// ---- Pages

CRadCfgTablePage::CRadCfgTablePage(UINT dialogId, Am_Slot_Key partKey) : CudNonRecPage(dialogId, partKey) {}

// No field is exchanged here; the controls are tied to the database in ConnectDB instead.
void CRadCfgTablePage::DoDataExchange(CDataExchange* dx) { CudNonRecPage::DoDataExchange(dx); }

// The rows of each part in their order, with the access the page holds for
// the part (made once). The home-revert page binds only on models with home
// channels, the TX-power page only on mobiles.
BOOL CRadCfgTablePage::ConnectDB(const CDbParentArray& parents)
{
    // The sheet already omits this page on such models; the test here covers a page made in
    // another way. TRUE reports success with no control bound, so leaving the page empty is not an
    // error.
    if (m_nIDTemplate == IDD_RADCFG_HOMERVT && !ModelHasHomeChan())
        return TRUE;
    if (m_nIDTemplate == IDD_RADCFG_TXPOWER && CurrentModelCaps().portable != 0)
        return TRUE;
    for (const RadCfgPageControl& c : GetRadCfgPageControls(m_nIDTemplate)) {
        // The access is chosen by the row's part and not by the page's key. On the basic page, for
        // example, the language list goes through DYNRAD_OBJ and the check boxes through
        // RADCFG_OBJ.
        const CDbObjAccessPtr access = GetOrMakeObjAccess(c.part, parents);
        // An empty format is handed on as a null pointer. The test reads the first character, so a
        // row's format itself must not be null.
        ConnectCtrl(static_cast<int>(c.ctrlId), c.fieldKey, access, *c.format ? c.format : nullptr, c.message);
        CUiEdit::SetDlgItemMask(this, static_cast<int>(c.ctrlId), MakeMask(c.mask));
    }
    return TRUE;
}

// Fixes the dialog and the object, so whoever creates this page passes nothing. MakePage has no
// case for it.
CCtrlHeadPage::CCtrlHeadPage() : CRadCfgTablePage(IDD_CTRLHEAD, CTRLHEAD_OBJ) {}

// Uses the same dialog and object that MakePage passes explicitly for this page; keep the two in
// step.
CRadCfgAccConnAuxCntrlPage::CRadCfgAccConnAuxCntrlPage() : CRadCfgTablePage(IDD_RADCFG_AUXCTRL, AUXCTRL_OBJ) {}

// ---- Sheet and view

namespace {

// Gives each dialog its own class, so that the pages can be told apart by run-time type, and the
// key of its main object. An id without a case returns null and the sheet skips it without a
// message, so a forgotten case shows only as a missing tab. The caller takes over the new page.
CPropertyPage* MakePage(UINT dialogId)
{
    switch (dialogId) {
    case IDD_RADCFG_BASIC: return new CRadCfgBasicPage(dialogId, RADCFG_OBJ);
    case IDD_RADCFG_LIGHTS: return new CRadCfgLightsPage(dialogId, RADCFG_OBJ);
    case IDD_RADCFG_TONES: return new CRadCfgTonesPage(dialogId, RADCFG_OBJ);
    case IDD_RADCFG_SCAN: return new CRadCfgScanPage(dialogId, RADCFG_OBJ);
    case IDD_RADCFG_MENU: return new CRadCfgMenuPage(dialogId, RADCFG_OBJ);
    case IDD_RADCFG_TEST: return new CRadCfgTestPage(dialogId, RADCFG_OBJ);
    case IDD_RADCFG_MONITOR: return new CRadCfgMonitorPage(dialogId, RADCFG_OBJ);
    case IDD_RADCFG_OPTNBOARD: return new CRadCfgOptnBoardPage(dialogId, RADCFG_OBJ);
    case IDD_RADCFG_VOICESTOR: return new CRadCfgVoiceStorPage(dialogId, RADCFG_OBJ);
    case IDD_RADCFG_MIC: return new CRadCfgMicPage(dialogId, RADCFG_OBJ);
    case IDD_RADCFG_DEFDISP: return new CRadCfgDefDispPage(dialogId, RADCFG_OBJ);
    case IDD_RADCFG_GIMPWD: return new CRadCfgGimPwdPage(dialogId, RADCFG_OBJ);
    case IDD_RADCFG_HOMERVT: return new CRadCfgHomeRvtPage(dialogId, RADCFG_OBJ);
    case IDD_ACCCONN_CFG: return new CRadCfgAccConnCfgPage(dialogId, ACCCONN_OBJ);
    case IDD_ACCCONN_PINS: return new CRadCfgAccConnPinsPage(dialogId, ACCCONN_OBJ);
    case IDD_RADCFG_AUXCTRL: return new CRadCfgAccConnAuxCntrlPage(dialogId, AUXCTRL_OBJ);
    case IDD_RADCFG_TXPOWER: return new CRadCfgTxPowerPage(dialogId, RADCFG_OBJ);
    case IDD_RADCFG_EDITMODE: return new CRadCfgEditModePage(dialogId, EDITMODE_OBJ);
    default: return nullptr;
    }
}

} // namespace

CRadCfgPSheet::CRadCfgPSheet(UINT windowId, UINT titleId, CWnd* parent, int flag)
    : CudNonRecPSheet(windowId, titleId, parent, flag)
{
    // The set of pages is fixed here from the model current at construction; a later change of
    // model shows only in a new sheet. Tabs follow the order of the list.
    for (UINT dialogId : GetRadCfgSheetPages())
        if (CPropertyPage* page = MakePage(dialogId))
            AddPage(page);
    // Must come after the loop, since the tabs are built from the pages already added. The sheet
    // is a child window inside the view and not a dialog of its own.
    Create(parent, WS_CHILD | WS_VISIBLE | WS_THICKFRAME, 0);
}

// The sheet frees itself once its window is gone, so it must be created with new and not be
// deleted by its owner. The pages are released while the object still exists, and nothing may
// touch a member after the last line.
void CRadCfgPSheet::PostNcDestroy()
{
    CUiPSheet::PostNcDestroy();
    DeletePages();
    delete this;
}

void CRadCfgNRecView::OnInitialUpdate()
{
    // The sheet is made before the base call so that m_pChildWnd is already set when the base
    // class runs. The view must not delete it, because the sheet does that itself in
    // PostNcDestroy.
    m_pChildWnd = new CRadCfgPSheet(ID_FUNC_RADCFG, IDS_RADCFG_TITLE, this, 0);
    CudNonRecVw::OnInitialUpdate();
}
