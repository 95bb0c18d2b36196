// Dynamic radio state: the radio's run-time state (scan, monitor, lock, last
// zone and channel, clock status) and the user settings the radio keeps
// beside it (language, alert disabling, alert tones, backlight brightness,
// power-on password): object 4700, block (1,4) of 10 or 14 bytes. The
// run-time state is written as fixed values, so a write resets it.
#pragma once

#include "common/pack_lib.h"
#include "radiocfg/radiocfg.h"

constexpr Am_Slot_Key DYNRAD_OBJ = 4700;
enum : Am_Slot_Key {
    DYNRAD_SCAN_STATE = 4701,
    DYNRAD_MONITOR_STATE = 4702,
    DYNRAD_LOCK_STATE = 4703,
    DYNRAD_RTC_ENABLE = 4704,
    DYNRAD_OPTNBOARD_ENABLE = 4705,
    DYNRAD_LOCK_ZONE = 4707,
    DYNRAD_LOCK_CHANNEL = 4708,
    DYNRAD_RTC_FORMAT = 4709,
    DYNRAD_LAST_ZONE = 4710,
    DYNRAD_LAST_CHANNEL = 4711,
    DYNRAD_ESCALATING_ALERT = 4712,
    DYNRAD_FIXED_ALERT_VOLUME = 4713,
    DYNRAD_KEYPRESS_TONE = 4714,
    DYNRAD_DISABLE_ALERTS = 4715,   // "Нет", "Подсветка/СД", "Звук", "Подсветка/СД/Звук"
    DYNRAD_LANGUAGE = 4716,         // "Английский" .. "Русский"
    DYNRAD_PASSWORD = 4717,         // power-on password, 0 .. 9999
    DYNRAD_PASSWORD_ENABLE = 4718,
    DYNRAD_BRIGHTNESS = 4719,       // "Выкл.", "Низк.", "Средн.", "Выс."
    DYNRAD_CLOCK_STATUS = 4731,
};

extern Am_Formula bRadLockValid;            // 4717 / 800
extern Am_Formula RadLockApplicable;        // 4717 / 801
extern Am_Formula RadLockEnableApplicable;  // 4718 / 801

// Alert disabling <-> the two bits 9543 (backlight/LED) and 9542 (sound).
TAVIK_PACK_FN(packDisableAlerts);
TAVIK_UNPACK_FN(unpackDisableAlerts);
// Language <-> its code, the position in the list; a text the list does not
// know is refused, a code without an item reads as the first item with a
// message.
TAVIK_PACK_FN(packLangSet);
TAVIK_UNPACK_FN(unpackLangSet);

extern const char* const kDisableAlertsPackFailText;
extern const char* const kLangSetPackFailText;

void RegisterDynRadStrings();
