// Edit mode of the radios that have it: the edit-mode password, the
// frequency window the user may edit channels in and the TX offset (object
// 7600, block (3,2) of ten bytes). The limits are ranged over the radio's
// band and stored in 5 kHz steps from the radio's base frequency.
#pragma once

#include "common/pack_lib.h"
#include "radiocfg/radiocfg.h"

constexpr Am_Slot_Key EDITMODE_OBJ = 7600;
enum : Am_Slot_Key {
    EDITMODE_PASSWORD = 7601,   // int, at most 4 characters
    EDITMODE_LOWER = 7602,      // MHz, added by the constraint set-up
    EDITMODE_UPPER = 7603,
    EDITMODE_TX_OFFSET = 7604,  // MHz, 0.1 .. 10.0
};

// On slot 800 of both limits: the limit lies in the band and the upper limit
// is above the lower one.
extern Am_Formula EditModeLowerFreqIsLessThanUpper;

// The limits: (value - base) in 5 kHz steps, rounded to the nearest step; a
// code outside 0 .. 65535 is refused. The base is the radio's base frequency
// of the identity block (the radio information's 6308) in both directions.
TAVIK_PACK_FN(PackFrequencyWith5KHzStep);
TAVIK_UNPACK_FN(UnpackFrequencyWith5KHzStep);
extern const char* const kEditModeFreqPackFailText;

// The band limits of the radio information (6309, 6310), MHz.
void GetRadioBandLimits(double& lower, double& upper);

void RegisterEditModeStrings();
