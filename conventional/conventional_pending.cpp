// The conventional personalities, zones and scan lists are not built yet: every entry point the
// document calls is here and does nothing. A layout builder returns no layout
// (the block is not laid out), a transfer has nothing to exchange and
// succeeds, a database builder returns no object (its part stays absent),
// and the formulas are empty (installers skip them). This file goes when
// the feature is built.
#include "conventional/conventional.h"

void RegisterScanSlotKeys(int, int) {}

Am_Object DefineScanDb() { return Am_Object(); }

void RegisterCnvPerWinReps(CUiDoc&) {}
void RegisterCnvPerTblWinReps(CUiDoc&) {}
void RegisterPerAsgnmtWinReps(CUiDoc&) {}
void RegisterScanWinReps(CUiDoc&) {}
void RegisterScanTblWinReps(CUiDoc&) {}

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
CcgBlockLayout* BuildScanBlockLayout(const CudcQelDoc&, const CcgBlockID&, int, int, unsigned)
{
    return nullptr;
}
int TransferScanBlock(CudcQelDoc&, const CcgBlockID&, CcgCpLayout*, int, int, int, CcgXchgInfo*) { return 1; }
CcgBlockLayout* BuildScanMemBlockLayout(const CudcQelDoc&, const CcgBlockID&, int, int, unsigned)
{
    return nullptr;
}
int TransferScanMemBlock(CudcQelDoc&, const CcgBlockID&, CcgCpLayout*, int, int, int, CcgXchgInfo*) { return 1; }

void SetupCnvPerRecRefSyncs() {}
void SetupCnvPerConstraints() {}
void SetupScanRecRefSyncs() {}
void SetupScanConstraints() {}
void SetupCnvPerRecRefIndex() {}
void FixupScanAfterLoad() {}
void FixupScanMemAfterLoad() {}
void FixupScanRecRefAfterLoad() {}
void FixupScanMemRecRefAfterLoad() {}
void FixupCnvPerAfterLoad() {}

Am_Formula updateSysAllGrpScan;
