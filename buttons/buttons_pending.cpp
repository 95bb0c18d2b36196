// The windows of the buttons, menus and one-touch calls that are not built
// yet: each registration of their representations is here and registers
// nothing. This file goes when the windows are built.
#include "buttons/buttons.h"

void RegisterLtrBtnWinReps(CUiDoc&) {}
void RegisterMenuWinReps(CUiDoc&) {}
void RegisterOneTouchWinReps(CUiDoc&) {}

