// Auxiliary control of mobile radios: two outputs on the accessory connector,
// each switched on and off by a 16-bit ID, working as a toggle ("Перекл.")
// or a pulse of 100 to 20000 ms, with an on and an off message of up to 14
// characters (object 7100, block (3,0) of 66 bytes).
#pragma once

#include "common/pack_lib.h"
#include "radiocfg/radiocfg.h"

constexpr Am_Slot_Key AUXCTRL_OBJ = 7100;
enum : Am_Slot_Key {
    AUXCTRL_1_ON_ID = 7101,
    AUXCTRL_1_OFF_ID = 7102,
    AUXCTRL_1_DURATION = 7103,
    AUXCTRL_1_ON_MSG = 7104,
    AUXCTRL_1_OFF_MSG = 7105,
    AUXCTRL_2_ON_ID = 7106,
    AUXCTRL_2_OFF_ID = 7107,
    AUXCTRL_2_DURATION = 7108,
    AUXCTRL_2_ON_MSG = 7109,
    AUXCTRL_2_OFF_MSG = 7110,
};

extern const char* const kAuxCtrlToggleText;   // "Перекл."
constexpr long kAuxCtrlMaxId = 0xDEEE;

extern Am_Formula AuxCntrlIdValid;
extern Am_Formula AuxCntrl1Valid;
extern Am_Formula AuxCntrl2Valid;
extern Am_Formula AuxCntrl1Applicable;
extern Am_Formula AuxCntrl2Applicable;
extern Am_Formula AuxCntrl1ApplAndDisplay;
extern Am_Formula AuxCntrl2ApplAndDisplay;

// The durations: code 0 "Перекл.", else code x 100 ms.
TAVIK_UNPACK_FN(UnpackAuxCtrlMomDurCustomRange);
TAVIK_PACK_FN(PackAuxCtrlMomDurCustomRange);

void RegisterAuxCtrlStrings();
