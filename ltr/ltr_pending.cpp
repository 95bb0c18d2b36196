// The JX site and universal-ID windows are not built yet: every entry point
// of them the document calls is here and does nothing. This file goes when
// they are built.
#include "ltr/ltr.h"

void RegisterLTRSiteWinReps(CUiDoc&) {}
void RegisterLTRSiteTblWinReps(CUiDoc&) {}
void RegisterLTRUnivIDWinReps(CUiDoc&) {}
