// The JX personality constraints, blocks (5,0)-(5,2) and the JX personality
// windows are not built yet: every entry point of them the document calls is here
// and does nothing. A layout builder returns no layout (the block is not
// laid out), a transfer has nothing to exchange and succeeds, and the
// set-ups install nothing. This file goes when they are built.
#include "ltr/ltr.h"

void RegisterLTRPerWinReps(CUiDoc&) {}
void RegisterLTRPerTblWinReps(CUiDoc&) {}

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

void SetupLTRPerRecRefSyncs() {}
void SetupLTRPerConstraints() {}
void SetupLTRPerBorvikZuvConstraints() {}
void SetupLTRPerBorvikPhoneConstraints() {}
void SetupLTRPerBorvikScanConstraints() {}
void SetupLTRPerBorvikDummyConstraints() {}
void SetupLTRPerDataRevertConstraints() {}
void FixupLTRPerAfterLoad() {}
