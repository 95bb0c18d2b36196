// The JX windows and the Borvik rules of the JX personalities are not built
// yet: every entry point of them the document calls is here and does
// nothing. This file goes when they are built.
#include "ltr/ltr.h"

void RegisterLTRPerWinReps(CUiDoc&) {}
void RegisterLTRPerTblWinReps(CUiDoc&) {}
void RegisterLTRSiteWinReps(CUiDoc&) {}
void RegisterLTRSiteTblWinReps(CUiDoc&) {}
void RegisterLTRUnivIDWinReps(CUiDoc&) {}

void SetupLTRPerBorvikZuvConstraints() {}
void SetupLTRPerBorvikPhoneConstraints() {}
void SetupLTRPerBorvikScanConstraints() {}
void SetupLTRPerBorvikDummyConstraints() {}
