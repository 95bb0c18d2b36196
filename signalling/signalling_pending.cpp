// The Zuv calls, messages and statuses are not built yet: every entry point
// of theirs that the document calls is here and does nothing. A layout
// builder returns no layout (the block is not laid out), a transfer has
// nothing to exchange and succeeds, a database builder returns no object
// (its part stays absent), and the formulas are empty (installers skip
// them). This file goes when the feature is built.
#include "signalling/signalling.h"

void RegisterZuvMsgSlotKeys(int, int) {}
void RegisterZuvStatusSlotKeys(int, int) {}

Am_Object DefineZuvMsgDb() { return Am_Object(); }
Am_Object DefineZuvStatusDb() { return Am_Object(); }

void RegisterZuvMsgWinReps(CUiDoc&) {}
void RegisterZuvMsgTblWinReps(CUiDoc&) {}
void RegisterZuvStatusWinReps(CUiDoc&) {}
void RegisterZuvStatusTblWinReps(CUiDoc&) {}

CcgBlockLayout* BuildZuvMsgBlockLayout(const CudcQelDoc&, const CcgBlockID&, int, int, unsigned)
{
    return nullptr;
}
int TransferZuvMsgBlock(CudcQelDoc&, const CcgBlockID&, CcgCpLayout*, int, int, int, CcgXchgInfo*) { return 1; }
CcgBlockLayout* BuildZuvStatusBlockLayout(const CudcQelDoc&, const CcgBlockID&, int, int, unsigned)
{
    return nullptr;
}
int TransferZuvStatusBlock(CudcQelDoc&, const CcgBlockID&, CcgCpLayout*, int, int, int, CcgXchgInfo*) { return 1; }

void SetupZuvMsgConstraints() {}
void SetupZuvStatusConstraints() {}
void FixupZuvMsgAfterLoad() {}
void FixupZuvStatusAfterLoad() {}
void FixupZuvMsgRecRefAfterLoad() {}
void FixupZuvStatusRecRefAfterLoad() {}
