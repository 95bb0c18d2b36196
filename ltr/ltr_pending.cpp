// The JX trunking are not built yet: every entry point the
// document calls is here and does nothing. A layout builder returns no layout
// (the block is not laid out), a transfer has nothing to exchange and
// succeeds, a database builder returns no object (its part stays absent),
// and the formulas are empty (installers skip them). This file goes when
// the feature is built.
#include "ltr/ltr.h"

void RegisterLTRPerSlotKeys(int, int) {}
void RegisterLTRPerGroupAliasSlotKeys(int, int) {}
void RegisterLTRSiteSlotKeys(int, int) {}
void RegisterLTRUnivIDAliasSlotKeys(int, int) {}
void RegisterLTRUnivIDSlotKeys(int, int) {}

Am_Object DefineLTRPerDb() { return Am_Object(); }
Am_Object DefineLTRPerGroupAliasDb() { return Am_Object(); }
Am_Object DefineLTRSiteDb() { return Am_Object(); }
Am_Object DefineLTRUnivIDAliasDb() { return Am_Object(); }
Am_Object DefineLTRUnivIDDb() { return Am_Object(); }

void RegisterLTRPerWinReps(CUiDoc&) {}
void RegisterLTRPerTblWinReps(CUiDoc&) {}
void RegisterLTRSiteWinReps(CUiDoc&) {}
void RegisterLTRSiteTblWinReps(CUiDoc&) {}
void RegisterLTRUnivIDWinReps(CUiDoc&) {}

CcgBlockLayout* BuildLTRPerBlockLayout(const CudcQelDoc&, const CcgBlockID&, int, int, unsigned)
{
    return nullptr;
}
int TransferLTRPerBlock(CudcQelDoc&, const CcgBlockID&, CcgCpLayout*, int, int, int, CcgXchgInfo*) { return 1; }
CcgBlockLayout* BuildLTRPerGroupBlockLayout(const CudcQelDoc&, const CcgBlockID&, int, int, unsigned)
{
    return nullptr;
}
int TransferLTRPerGroupBlock(CudcQelDoc&, const CcgBlockID&, CcgCpLayout*, int, int, int, CcgXchgInfo*) { return 1; }
CcgBlockLayout* BuildLTRPerGroupAliasBlockLayout(const CudcQelDoc&, const CcgBlockID&, int, int, unsigned)
{
    return nullptr;
}
int TransferLTRPerGroupAliasBlock(CudcQelDoc&, const CcgBlockID&, CcgCpLayout*, int, int, int, CcgXchgInfo*) { return 1; }
CcgBlockLayout* BuildLTRUnivIDBlockLayout(const CudcQelDoc&, const CcgBlockID&, int, int, unsigned)
{
    return nullptr;
}
int TransferLTRUnivIDBlock(CudcQelDoc&, const CcgBlockID&, CcgCpLayout*, int, int, int, CcgXchgInfo*) { return 1; }
CcgBlockLayout* BuildLTRUnivIDAliasBlockLayout(const CudcQelDoc&, const CcgBlockID&, int, int, unsigned)
{
    return nullptr;
}
int TransferLTRUnivIDAliasBlock(CudcQelDoc&, const CcgBlockID&, CcgCpLayout*, int, int, int, CcgXchgInfo*) { return 1; }
CcgBlockLayout* BuildLTRSiteRptrBlockLayout(const CudcQelDoc&, const CcgBlockID&, int, int, unsigned)
{
    return nullptr;
}
int TransferLTRSiteRptrBlock(CudcQelDoc&, const CcgBlockID&, CcgCpLayout*, int, int, int, CcgXchgInfo*) { return 1; }
CcgBlockLayout* BuildLTRSiteSystemBlockLayout(const CudcQelDoc&, const CcgBlockID&, int, int, unsigned)
{
    return nullptr;
}
int TransferLTRSiteSystemBlock(CudcQelDoc&, const CcgBlockID&, CcgCpLayout*, int, int, int, CcgXchgInfo*) { return 1; }

void SetupLTRSiteRanges() {}
void SetupLTRSiteConstraints() {}
void SetupLTRUnivIDConstraints() {}
void SetupLTRPerRecRefSyncs() {}
void SetupLTRPerConstraints() {}
void SetupLTRPerBorvikZuvConstraints() {}
void SetupLTRPerBorvikPhoneConstraints() {}
void SetupLTRPerBorvikScanConstraints() {}
void SetupLTRPerBorvikDummyConstraints() {}
void SetupLTRPerDataRevertConstraints() {}
void FixupLTRPerAfterLoad() {}
