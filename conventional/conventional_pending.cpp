// The personality and zone windows are not built yet: their window
// representations register nothing. This file goes when they are built.
#include "conventional/conventional.h"

void RegisterCnvPerWinReps(CUiDoc&) {}
void RegisterCnvPerTblWinReps(CUiDoc&) {}
void RegisterPerAsgnmtWinReps(CUiDoc&) {}

