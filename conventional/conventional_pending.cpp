// The conventional personalities, zones and scan lists are not built yet: every entry point the
// document calls is here and does nothing. A layout builder returns no layout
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

CcgBlockLayout* BuildCnvPerAliasBlockLayout(const CudcQelDoc&, const CcgBlockID&, int, int, unsigned)
{
    return nullptr;
}
int TransferCnvPerAliasBlock(CudcQelDoc&, const CcgBlockID&, CcgCpLayout*, int, int, int, CcgXchgInfo*) { return 1; }
CcgBlockLayout* BuildCnvPerBlockLayout(const CudcQelDoc&, const CcgBlockID&, int, int, unsigned)
{
    return nullptr;
}
int TransferCnvPerBlock(CudcQelDoc&, const CcgBlockID&, CcgCpLayout*, int, int, int, CcgXchgInfo*) { return 1; }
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

void SetupCnvPerRecRefSyncs() {}
void SetupCnvPerConstraints() {}
void SetupPerAsgnmtRecRefSyncs() {}
void SetupPerAsgnmtConstraints() {}
void SetupCnvPerRecRefIndex() {}
void FixupPerAsgnmtZoneAfterLoad() {}
void FixupPerAsgnmtAfterLoad() {}
void FixupPerAsgnmtRecRefAfterLoad() {}
void FixupCnvPerAfterLoad() {}
