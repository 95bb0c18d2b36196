// The radio's own menu: the object MENU_OBJ (part 4600, "Меню") with one bool
// field per top-level menu and submenu option (on: the radio offers it), the
// applicability formulas that follow the model and the parent entries, and
// block (2,4) that carries the switches as one bit each.
#pragma once

#include "platform/am/am.h"

constexpr Am_Slot_Key MENU_OBJ = 4600;
constexpr unsigned IDS_MENU = 9688;            // "Пункты меню"
constexpr unsigned ID_FUNC_MENU = 34004;       // the menu sheet
constexpr unsigned IDD_MENU_TOP = 4527;        // "Меню верхнего уровня "

// Fields of MENU_OBJ (slot keys).
enum : Am_Slot_Key {
    MENU_SCAN = 4601,
    MENU_ALL_GROUP_SCAN = 4602,
    MENU_PGM_LISTS = 4603,
    MENU_PHONE = 4604,
    MENU_RADIO_CALL = 4605,
    MENU_ZONE = 4606,
    MENU_UTILITIES = 4607,
    MENU_RPTR_DIRECT = 4608,
    MENU_EDIT = 4609,
    MENU_AUDIO = 4610,
    MENU_VOICE_STORAGE = 4611,
    MENU_ZUV_MESSAGES = 4612,
    MENU_ZUV_STATUS = 4613,
    MENU_DIRECT_CHANNEL = 4614,
    MENU_OPT_REMOTE_MONITOR = 4645,
    MENU_OPT_VOICE_RECORD = 4653,
    MENU_OPT_ANSWER_MODE = 4656,
};

// The names of the menu texts in the string table (the field names, which
// are also the codeplug field names of block (2,4)).
void RegisterMenuStrings();
