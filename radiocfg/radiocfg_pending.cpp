// The radio-configuration neighbours and the window are not built yet:
// every entry point the document calls for them is here and does nothing. A layout builder returns no layout
// (the block is not laid out), a transfer has nothing to exchange and
// succeeds, a database builder returns no object (its part stays absent),
// and the formulas are empty (installers skip them). This file goes when
// the feature is built.
#include "radiocfg/radiocfg.h"

void RegisterAccConnSlotKeys(int, int) {}
void RegisterDynRadSlotKeys(int, int) {}
void RegisterOptnBoardSlotKeys(int, int) {}
void RegisterVoiceStorSlotKeys(int, int) {}

Am_Object DefineAccConnDb() { return Am_Object(); }
Am_Object DefineAuxCtrlDb() { return Am_Object(); }
Am_Object DefineCtrlHeadDb() { return Am_Object(); }
Am_Object DefineDynRadDb() { return Am_Object(); }
Am_Object DefineEditModeDb() { return Am_Object(); }
Am_Object DefineOptnBoardDb() { return Am_Object(); }
Am_Object DefineVoiceStorDb() { return Am_Object(); }

void RegisterRadCfgWinReps(CUiDoc&) {}

CcgBlockLayout* BuildAccConnBlockLayout(const CudcQelDoc&, const CcgBlockID&, int, int, unsigned)
{
    return nullptr;
}
int TransferAccConnBlock(CudcQelDoc&, const CcgBlockID&, CcgCpLayout*, int, int, int, CcgXchgInfo*) { return 1; }
CcgBlockLayout* BuildAuxCtrlBlockLayout(const CudcQelDoc&, const CcgBlockID&, int, int, unsigned)
{
    return nullptr;
}
int TransferAuxCtrlBlock(CudcQelDoc&, const CcgBlockID&, CcgCpLayout*, int, int, int, CcgXchgInfo*) { return 1; }
CcgBlockLayout* BuildCtrlHeadBlockLayout(const CudcQelDoc&, const CcgBlockID&, int, int, unsigned)
{
    return nullptr;
}
int TransferCtrlHeadBlock(CudcQelDoc&, const CcgBlockID&, CcgCpLayout*, int, int, int, CcgXchgInfo*) { return 1; }
CcgBlockLayout* BuildDynRadBlockLayout(const CudcQelDoc&, const CcgBlockID&, int, int, unsigned)
{
    return nullptr;
}
int TransferDynRadBlock(CudcQelDoc&, const CcgBlockID&, CcgCpLayout*, int, int, int, CcgXchgInfo*) { return 1; }
CcgBlockLayout* BuildEditModeBlockLayout(const CudcQelDoc&, const CcgBlockID&, int, int, unsigned)
{
    return nullptr;
}
int TransferEditModeBlock(CudcQelDoc&, const CcgBlockID&, CcgCpLayout*, int, int, int, CcgXchgInfo*) { return 1; }
CcgBlockLayout* BuildOptnBoardBlockLayout(const CudcQelDoc&, const CcgBlockID&, int, int, unsigned)
{
    return nullptr;
}
int TransferOptnBoardBlock(CudcQelDoc&, const CcgBlockID&, CcgCpLayout*, int, int, int, CcgXchgInfo*) { return 1; }
CcgBlockLayout* BuildVoiceStorBlockLayout(const CudcQelDoc&, const CcgBlockID&, int, int, unsigned)
{
    return nullptr;
}
int TransferVoiceStorBlock(CudcQelDoc&, const CcgBlockID&, CcgCpLayout*, int, int, int, CcgXchgInfo*) { return 1; }

void SetupDynRadConstraints() {}
void SetupAccConnConstraints() {}
void SetupEditModeConstraints() {}
void SetupEditModeFreqConstraints() {}
void FixupAccConnAfterLoad() {}
void PrepareVoiceStorForPack() {}
