// The accessory connector and the radio-configuration window are not built
// yet: every entry point the document calls for them is here and does
// nothing. The layout builder returns no layout (the block is not laid out),
// the transfer has nothing to exchange and succeeds, the database builder
// returns no object (its part stays absent). This file goes when they are
// built.
#include "radiocfg/radiocfg.h"

void RegisterAccConnSlotKeys(int, int) {}

Am_Object DefineAccConnDb() { return Am_Object(); }

void RegisterRadCfgWinReps(CUiDoc&) {}

CcgBlockLayout* BuildAccConnBlockLayout(const CudcQelDoc&, const CcgBlockID&, int, int, unsigned)
{
    return nullptr;
}
int TransferAccConnBlock(CudcQelDoc&, const CcgBlockID&, CcgCpLayout*, int, int, int, CcgXchgInfo*) { return 1; }

void SetupAccConnConstraints() {}
void FixupAccConnAfterLoad() {}
