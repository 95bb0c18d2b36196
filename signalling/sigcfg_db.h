// The signalling configuration (part 6401): the radio-wide signalling
// settings — which call types the radio sends, the tone tags of incoming
// calls, the radio-call and reset timers, the call stack, the emergency mode
// with its revert personality and group, and the Zuv message and status
// options. One non-record object of single fields; block (6,2) holds it.
//
// The advanced Zuv emergency settings (part 7700, block (4,7)) sit beside it:
// the emergency mode, the emergency PTT ID, the remote-monitor switches and
// the emergency transmit cycles.
#pragma once

#include "platform/db/db.h"
#include "platform/win/wintypes.h"

#include <string>

constexpr Am_Slot_Key SIGCFG_OBJ = 6401;
constexpr Am_Slot_Key EMER_OBJ = 7700;

enum SigCfgField : Am_Slot_Key {
    SIGCFG_CA_ENC = 6411,                 // "Кодирование оповещ. о вызове"
    SIGCFG_SC_ENC = 6412,                 // "Кодирование Rindo"
    SIGCFG_RC_ENC = 6413,                 // "Кодирование проверки радиост."
    SIGCFG_CA_TONE_TAG = 6414,            // "Тон идентиф. оповещ. о вызове"
    SIGCFG_SC_TONE_TAG = 6415,            // "Тон идентификации Rindo"
    SIGCFG_RC_MENU_TMR = 6416,            // "Таймер меню Радиовызов"
    SIGCFG_POLITE_WAIT_TMR = 6417,        // "Таймер вежливого ожидания"
    SIGCFG_AUTO_RST_TMR = 6418,           // "Таймер автосброса"
    SIGCFG_BASIC_SC = 6419,               // "Базовый/авто Rindo"
    SIGCFG_CALL_STACK_ICON = 6420,        // "Вкл. значка стека вызовов"
    SIGCFG_CALL_STACK = 6421,             // "Вкл. стека вызовов"
    SIGCFG_EMER_TYPE = 6425,              // "Тип экстренного режима"
    SIGCFG_EMER_IMPOL_RETRIES = 6426,     // "Посылки при занятом канале"
    SIGCFG_EMER_POL_RETRIES = 6427,       // "Посылки при свободном канале"
    SIGCFG_EMER_LONG_PRESS = 6428,        // "Длительность длит. нажатия экстр. кнопки"
    SIGCFG_EMER_AUX_TONE = 6429,          // "Экстр. вспомогательный тон"
    SIGCFG_EMER_LED = 6430,               // "СД-индикация экстр. режима"
    SIGCFG_EMER_ALERT = 6431,             // "Экстренное оповещение"
    SIGCFG_EMER_ACK_ALERT = 6432,         // "Оповещение о подтв. в экстр. режиме"
    SIGCFG_EMER_RVT_PER = 6433,           // "Экстренная базовая персональность" (display)
    SIGCFG_EMER_STICKY = 6434,            // "Экстр. закрепленный баз. канал"
    SIGCFG_EMER_STICKY_ALERT = 6435,      // "Оповещ. экстр. закрепл. баз. канала"
    SIGCFG_EMER_OPEN_MIC_DUR = 6436,      // "Длит. откр. микрофона в экстр. режиме"
    SIGCFG_EMER_RVT_PER_ALIAS = 6437,     // "Псевдоним экстр. баз. персональности"
    SIGCFG_EMER_RVT_PER_ALL = 6438,       // every conventional personality, unfiltered
    SIGCFG_EMER_OB_FILTER = 6439,         // "Экстренный фильтр функц. платы"
    SIGCFG_TX_WAIT_TIME = 6440,           // "Время ожидания передачи"
    SIGCFG_EMER_SILENT = 6441,            // "Скрытый экстренный режим"
    SIGCFG_CUR_EMER_RVT_PER_INDEX = 6443, // slot of 6438 keeping the revert fields in step
    SIGCFG_CUR_CNV_PER_INDEX = 6444,      // slot of 6433
    SIGCFG_EMER_RVT_PER_UNPACKED = 6445,  // "Указатель распак. баз. персональности"
    SIGCFG_ZUV_MSG_ENC = 6450,            // "Кодирование сообщений Zuv"
    SIGCFG_ZUV_MSG_TONE_TAG = 6451,       // "Тип тона идентиф. исх. сообщений Zuv"
    SIGCFG_ZUV_STATUS_ENC = 6452,         // "Кодирование статуса Zuv"
    SIGCFG_ZUV_POWERUP_STATUS = 6453,     // "Статус Zuv при вкл. питания"
    SIGCFG_EMER_RVT_PER_TYPE = 6460,      // codeplug only: 0 conventional, 1 JX
    SIGCFG_EMER_RVT_GRP_INDEX = 6461,     // codeplug only: 0-based JX group
    SIGCFG_EMER_RVT_GRP = 6462,           // "Указатель группы экстр. баз. персональности" (display)
    SIGCFG_EMER_RVT_PER_INDEX = 6463,     // codeplug only: 0-based personality, 255 none
};

enum EmerField : Am_Slot_Key {
    EMER_REM_MON_ENC = 7701,      // "Кодирование дист. мониторинга"
    EMER_REM_MON_DEC = 7702,      // "Декодирование экстр. дист. мониторинга"
    EMER_TX_CYCLES = 7704,        // "Циклы экстр. передачи"
    EMER_TX_CYC_DELAY = 7705,     // "Задержка циклов экстр. передачи"
    EMER_MODE = 7706,             // "Экстренный режим": "Сигнал", "Сигнал/Вызов"
    EMER_PTT_ID_EN = 7707,        // "Вкл. PTT ID в экстр. режиме"
    EMER_PTT_ID = 7708,           // "РТТ ID в экстр. режиме"
    EMER_DEC_QUEUE = 7710,        // "Макс. размер очереди экстр. декодирования"
};

constexpr UINT IDS_SIGCFG = 9155;   // "Конфигурация сигналинга"
constexpr UINT IDS_EMER = 2797;     // "Продвин. Zuv"
constexpr UINT ID_FUNC_SIGCFG = 33887;

// The emergency-type list: index 1 is "Выкл." (no emergency).
extern const char* const kEmerTypeTexts[4];
// The largest emergency PTT ID the radio accepts (0xEEED).
constexpr long kEmerPttIdMax = 0xEEED;

// The names of the fields and parts of 6401 and 7700 (the string table).
void RegisterSigCfgStrings();

// The field of 6401 or 7700 in the current database (null when absent).
Am_Object SigCfgField(Am_Slot_Key key);
Am_Object EmerField(Am_Slot_Key key);

// Slot 801 (applicable) or 800 (valid) of a field: true unless it says false.
bool FieldSlotTrue(const Am_Object& field, Am_Slot_Key slot);

// Emergency and revert-personality rules that the formulas, the transfer and
// the window share.
// A signalling-system text that names a Zuv system ("ZUV-1", "Zuv-1").
bool IsZuvSystemText(const std::string& text);
