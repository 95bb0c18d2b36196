// Control head of a mobile radio: its kind and whether its backlight is on at
// power-up (object 7200, block (3,1) of seven bytes).
#pragma once

#include "common/pack_lib.h"
#include "radiocfg/radiocfg.h"

constexpr Am_Slot_Key CTRLHEAD_OBJ = 7200;
enum : Am_Slot_Key {
    CTRLHEAD_KIND = 7202,        // "Базов.", "Практич.", "Универсальн."
    CTRLHEAD_BACKLIGHT = 7205,   // bool
};

// The kind as stored (0 .. 2) to its list index; a stored kind the list does
// not hold (3 .. 15) reads as the first item, with a message, so no index
// past the list is ever kept.
TAVIK_UNPACK_FN(unpackCtrlHeadKind);
extern const char* const kCtrlHeadUnknownKindText;

void RegisterCtrlHeadStrings();
