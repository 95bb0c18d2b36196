// Accessory connector of mobile radios: seven programmable pins (3, 4, 6, 8,
// 9, 12, 14), each with a function, an active level and a debounce flag,
// and the connector-wide settings (accessory package, power-on delay,
// debounce time, external alarm, received audio, ignition mode); object
// 7000, block (2,7) of 21 bytes. The package presets the pins.
#pragma once

#include "common/pack_lib.h"
#include "radiocfg/radiocfg.h"

#include <cstddef>

constexpr Am_Slot_Key ACCCONN_OBJ = 7000;
enum : Am_Slot_Key {
    ACCCONN_POWER_ON_DELAY = 7009,   // ms, 100 .. 6400
    ACCCONN_ALARM_DURATION = 7010,   // s
    ACCCONN_ALARM_DELAY = 7011,      // s
    ACCCONN_IGNITION = 7012,
    ACCCONN_DATA_PTT_BLOCKS = 7013,
    ACCCONN_RX_AUDIO = 7014,         // "Фильтрация аудио", "Лин. аудио"
    ACCCONN_EXT_ALARM = 7015,        // reactivation mode
    ACCCONN_DATA_PTT_FLAG = 7016,    // "Только БП"
    ACCCONN_HANDSET = 7017,
    ACCCONN_PACKAGE = 7047,
    ACCCONN_DEBOUNCE_TIME = 7048,    // ms, 0 .. 375
};

// One pin and its fields.
struct AccConnPin {
    int pin;
    Am_Slot_Key function;    // list the user picks from
    Am_Slot_Key level;       // "Низк.", "Выс."
    Am_Slot_Key debounce;    // bool
    Am_Slot_Key mainList;    // hidden: the codeplug code of the function
    Am_Slot_Key direction;   // hidden: 1 for an output active high
    unsigned functionKey;    // codeplug keys: function byte, level and debounce bits, direction bit
    unsigned levelKey;
    unsigned debounceKey;
    unsigned directionKey;
};
// The seven pins in the order 3, 4, 6, 8, 9, 12, 14.
const AccConnPin* GetAccConnPins(std::size_t& count);
const AccConnPin* FindAccConnPin(int pin);

extern const char* const kAccConnNoFunction;   // "Аннулир."
extern const char* const kAccConnAlarmOutput;  // "Внешний звук. сигнал (Выход)"
// The number of items of the main-function list (code = index - 1).
constexpr int kAccConnMainFunctionCount = 139;
// The 12 packages.
extern const char* const kAccConnPackages[12];

extern Am_Formula ExtAlarmApplicable;
extern Am_Formula SetDefaultListValues;
extern Am_Formula DataPTTPASwitch3;
extern Am_Formula DataPTTPASwitch6;
extern Am_Formula DataPTTPASwitch8;
extern Am_Formula DataPTTPASwitch12;
extern Am_Formula DataPTTPASwitch14;
extern Am_Formula SetPin9ActiveLevel;
extern Am_Formula Pin9ListIndexValid;
extern Am_Formula DataPTTIndex;

TAVIK_PACK_FN(packExtAlarmCfg);
TAVIK_UNPACK_FN(UnpackExtAlarmCfg);
// The function byte of a pin from its function list; a pin whose stored code
// has no item in its list (shown as unknown, no selection) packs its stored
// code back.
TAVIK_PACK_FN(packPinFunc);
TAVIK_UNPACK_FN(UnpackPinFunc);
// The direction bit of a pin, derived when the block is packed: 1 for an
// output function at level "Выс.", else 0. The parameter is the pin number.
TAVIK_PACK_FN(packPinDirection);

void RegisterAccConnStrings();
