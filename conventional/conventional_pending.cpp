// The zones and the personality windows are not built yet: every entry
// point of theirs that the document calls is here and does nothing. A
// layout builder returns no layout
// (the block is not laid out), a transfer has nothing to exchange and
// succeeds, a database builder returns no object (its part stays absent),
// and the formulas are empty (installers skip them). This file goes when
// the feature is built.
#include "conventional/conventional.h"

void RegisterPerAsgnmtSlotKeys(int, int) {}

Am_Object DefinePerAsgnmtDb() { return Am_Object(); }

void RegisterCnvPerWinReps(CUiDoc&) {}
void RegisterCnvPerTblWinReps(CUiDoc&) {}
void RegisterPerAsgnmtWinReps(CUiDoc&) {}

CcgBlockLayout* BuildPerAsgnmtBlockLayout(const CudcQelDoc&, const CcgBlockID&, int, int, unsigned)
{
    return nullptr;
}
int TransferPerAsgnmtBlock(CudcQelDoc&, const CcgBlockID&, CcgCpLayout*, int, int, int, CcgXchgInfo*) { return 1; }
CcgBlockLayout* BuildPerAsgnmtZoneAliasBlockLayout(const CudcQelDoc&, const CcgBlockID&, int, int, unsigned)
{
    return nullptr;
}
int TransferPerAsgnmtZoneAliasBlock(CudcQelDoc&, const CcgBlockID&, CcgCpLayout*, int, int, int, CcgXchgInfo*) { return 1; }

void SetupPerAsgnmtRecRefSyncs() {}
void SetupPerAsgnmtConstraints() {}
void FixupPerAsgnmtZoneAfterLoad() {}
void FixupPerAsgnmtAfterLoad() {}
void FixupPerAsgnmtRecRefAfterLoad() {}
