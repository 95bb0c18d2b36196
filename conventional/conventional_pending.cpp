// The zone window is not built yet: its window representations register
// nothing. This file goes when it is built.
#include "conventional/conventional.h"

void RegisterPerAsgnmtWinReps(CUiDoc&) {}
