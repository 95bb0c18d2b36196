// The parts of the buttons, menus and one-touch calls that are not built
// yet: each entry point the document calls of them is here and does nothing.
// A layout builder returns no layout (the block is not laid out), a transfer
// has nothing to exchange and succeeds, a database builder returns no object
// (its part stays absent), and the formulas are empty (installers skip
// them). This file goes when the feature is built.
#include "buttons/buttons.h"

void RegisterOneTouchSlotKeys(int, int) {}

Am_Object DefineOneTouchDb() { return Am_Object(); }

void RegisterLtrBtnWinReps(CUiDoc&) {}
void RegisterMenuWinReps(CUiDoc&) {}
void RegisterOneTouchWinReps(CUiDoc&) {}

CcgBlockLayout* BuildOneTouchBlockLayout(const CudcQelDoc&, const CcgBlockID&, int, int, unsigned)
{
    return nullptr;
}
int TransferOneTouchBlock(CudcQelDoc&, const CcgBlockID&, CcgCpLayout*, int, int, int, CcgXchgInfo*) { return 1; }

void SetupOneTouchConstraints() {}
void FixupOneTouchAfterLoad() {}
