// The Zuv calls, messages and statuses are not built yet: every entry point
// of theirs that the document calls is here and does nothing. A layout
// builder returns no layout (the block is not laid out), a transfer has
// nothing to exchange and succeeds, a database builder returns no object
// (its part stays absent), and the formulas are empty (installers skip
// them). This file goes when the feature is built.
#include "signalling/signalling.h"

void RegisterZuvCallSlotKeys(int, int) {}

Am_Object DefineZuvCallDb() { return Am_Object(); }

void RegisterZuvCallWinReps(CUiDoc&) {}
void RegisterZuvCallTblWinReps(CUiDoc&) {}

CcgBlockLayout* BuildZuvCallBlockLayout(const CudcQelDoc&, const CcgBlockID&, int, int, unsigned)
{
    return nullptr;
}
int TransferZuvCallBlock(CudcQelDoc&, const CcgBlockID&, CcgCpLayout*, int, int, int, CcgXchgInfo*) { return 1; }

void SetupZuvCallConstraints() {}
void FixupZuvCallAfterLoad() {}
void FixupZuvCallRecRefAfterLoad() {}
