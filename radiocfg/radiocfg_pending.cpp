// The radio-configuration window is not built yet: its window
// representation registers nothing. This file goes when it is built.
#include "radiocfg/radiocfg.h"

void RegisterRadCfgWinReps(CUiDoc&) {}
