// Radio configuration: the non-record object RADCFG_OBJ (part 4100, "Конфигурация
// радиостанции") that holds the radio-wide settings (keypad, lights, alerts,
// scan, monitor, option board, voice storage, gains, TX power, display
// lines, programming password, home-revert channels), the names of its slot
// keys, and the texts of its fields and of codeplug block (1,1).
#pragma once

#include "radiocfg/radiocfg.h"

#include <cstddef>

constexpr unsigned IDS_RADCFG = 9420;   // "Конфигурация радиостанции"

// Fields of RADCFG_OBJ (slot keys) beyond those of radiocfg.h.
enum : Am_Slot_Key {
    RADCFG_HEADSET_VOX = 4101,
    RADCFG_HOT_KEYPAD = 4102,
    RADCFG_TX_INHIBIT_QUICK_KEY = 4103,
    RADCFG_APF = 4104,
    RADCFG_IR_REMOTE = 4106,
    RADCFG_HUB_DEFEATS_EKTO = 4107,
    RADCFG_LONG_PRESS = 4108,
    RADCFG_POWER_ON_BACKLIGHT = 4110,
    RADCFG_AUTO_BACKLIGHT = 4111,
    RADCFG_BUSY_LED = 4112,
    RADCFG_TX_LOW_BATT_LED = 4113,
    RADCFG_SELF_TEST_LED = 4114,
    RADCFG_TX_LOW_BATT_ALERT = 4115,
    RADCFG_WRAP_ALERT = 4116,
    RADCFG_ALERT_RAMP = 4117,
    RADCFG_POWER_ON_TONE = 4118,
    RADCFG_RX_LOW_BATT_ALERT = 4119,
    RADCFG_ALERT_VOL_OFFSET = 4120,
    RADCFG_CHANNEL_HOLD = 4123,
    RADCFG_HUB_SCAN = 4124,
    RADCFG_PRIORITY_ALERT = 4126,
    RADCFG_SCAN_FOUND_ALERT = 4128,
    RADCFG_LAST_ACTIVE_CHANNEL = 4129,
    RADCFG_MENU_RECALL = 4130,
    RADCFG_MENU_TIMER = 4131,
    RADCFG_POWER_ON_TEST = 4132,
    RADCFG_DPP_RF_TEST = 4133,
    RADCFG_DPP_ENABLE = 4134,
    RADCFG_MONITOR_ALERT = 4135,
    RADCFG_MONITOR_TYPE = 4136,
    RADCFG_TILT_TIMER = 4139,
    RADCFG_VS_IDLE_TIMER = 4142,
    RADCFG_VS_DEBOUNCE = 4143,
    RADCFG_HOME_ZONE_ALIAS = 4145,
    RADCFG_HOME_CHANNEL_ALIAS = 4147,
    RADCFG_HOME_DUMMY = 4149,
    RADCFG_TX_POWER_LOW = 4150,
    RADCFG_TX_POWER_HIGH = 4151,
    RADCFG_MIC_GAIN = 4152,
    RADCFG_ACC_MIC_GAIN = 4153,
    RADCFG_EMER_MIC_GAIN = 4154,
    RADCFG_HOT_MIC = 4155,
    RADCFG_DISPLAY_LINE_1 = 4156,
    RADCFG_DISPLAY_LINE_2 = 4157,
    RADCFG_DISPLAY_LINE_3 = 4158,
    RADCFG_DISPLAY_LINE_4 = 4159,
    RADCFG_VOX_STATUS = 4160,
    RADCFG_ANSWER_STATUS = 4161,
    RADCFG_CALL_STACK_STATUS = 4162,
    RADCFG_DATA_PTT_AUDIO = 4165,
    RADCFG_EXT_PTT_AUDIO = 4166,
    RADCFG_MIC_AGC = 4170,
    RADCFG_WAIT_STATES = 4171,
    RADCFG_STOPS = 4172,
    RADCFG_CLONING = 4173,
    RADCFG_CLOCK_UPDATE = 4186,
    RADCFG_SELECTED_CHANNEL_LOCK = 4187,
    RADCFG_PRIORITY_1_LOCK = 4188,
    RADCFG_FLAT_TX_AUDIO = 4190,
    RADCFG_HOME_ZONE_ALIAS_2 = 4195,
    RADCFG_HOME_CHANNEL_ALIAS_2 = 4197,
    RADCFG_HOME_DUMMY_2 = 4199,
};

// Window 34001, the radio-configuration sheet; the field bindings name it.
constexpr unsigned IDW_RADCFG = IDW_RADCFG_WINDOW;

// The texts of the fields, of block (1,1) and of the option-board and
// keypad lists (registered once; the slot-key names and the layout read them).
void RegisterRadCfgStrings();

// The items of list 4109 as the object is built (the formulas narrow them
// by model), of list 4138, and the display-line items for the capability
// state in force.
extern const char* const kKeypadCfgTexts[9];
extern const char* const kOptnBoardTexts[8];
