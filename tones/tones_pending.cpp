// The windows of the phone systems, the phone list and the call list are
// not built yet: their window representations are registered by nobody and
// the windows stay closed. This file goes when those windows are built.
#include "tones/tones.h"

void RegisterCallListWinReps(CUiDoc&) {}
void RegisterPhnSysWinReps(CUiDoc&) {}
void RegisterPhnSysTblWinReps(CUiDoc&) {}
void RegisterPhoneListWinReps(CUiDoc&) {}
