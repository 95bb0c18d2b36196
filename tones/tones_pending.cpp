// The phone systems and lists and the call list and stack are not built
// yet: every entry point the document calls of them is here and does
// nothing. A layout builder returns no layout (the block is not laid out), a
// transfer has nothing to exchange and succeeds, a database builder returns
// no object (its part stays absent), and the formulas are empty (installers
// skip them). This file goes when the feature is built.
#include "tones/tones.h"

Am_Object AddCallListRecForZuvCall(const CDbRecSet&, int) { return Am_Object(); }
Am_Object AddCallListRecForPilvanCall(const CDbRecSet&, int) { return Am_Object(); }
Am_Object AddCallListRecForDtmfCall(const CDbRecSet&, int) { return Am_Object(); }

void RegisterCallListSlotKeys(int, int) {}
void RegisterCallStackSlotKeys(int, int) {}
void RegisterPhnSysSlotKeys(int, int) {}
void RegisterPhoneListCpSlotKeys(int, int) {}
void RegisterPhoneListSlotKeys(int, int) {}

Am_Object DefineCallListDb() { return Am_Object(); }
Am_Object DefineCallStackDb() { return Am_Object(); }
Am_Object DefinePhnSysDb() { return Am_Object(); }
Am_Object DefinePhoneListCpDb() { return Am_Object(); }
Am_Object DefinePhoneListDb() { return Am_Object(); }

void RegisterCallListWinReps(CUiDoc&) {}
void RegisterPhnSysWinReps(CUiDoc&) {}
void RegisterPhnSysTblWinReps(CUiDoc&) {}
void RegisterPhoneListWinReps(CUiDoc&) {}

CcgBlockLayout* BuildCallListBlockLayout(const CudcQelDoc&, const CcgBlockID&, int, int, unsigned)
{
    return nullptr;
}
int TransferCallListBlock(CudcQelDoc&, const CcgBlockID&, CcgCpLayout*, int, int, int, CcgXchgInfo*) { return 1; }
CcgBlockLayout* BuildCallStackBlockLayout(const CudcQelDoc&, const CcgBlockID&, int, int, unsigned)
{
    return nullptr;
}
int TransferCallStackBlock(CudcQelDoc&, const CcgBlockID&, CcgCpLayout*, int, int, int, CcgXchgInfo*) { return 1; }
CcgBlockLayout* BuildPhnSysBlockLayout(const CudcQelDoc&, const CcgBlockID&, int, int, unsigned)
{
    return nullptr;
}
int TransferPhnSysBlock(CudcQelDoc&, const CcgBlockID&, CcgCpLayout*, int, int, int, CcgXchgInfo*) { return 1; }
CcgBlockLayout* BuildPhoneListAliasBlockLayout(const CudcQelDoc&, const CcgBlockID&, int, int, unsigned)
{
    return nullptr;
}
int TransferPhoneListAliasBlock(CudcQelDoc&, const CcgBlockID&, CcgCpLayout*, int, int, int, CcgXchgInfo*) { return 1; }
CcgBlockLayout* BuildPhoneListNumberBlockLayout(const CudcQelDoc&, const CcgBlockID&, int, int, unsigned)
{
    return nullptr;
}
int TransferPhoneListNumberBlock(CudcQelDoc&, const CcgBlockID&, CcgCpLayout*, int, int, int, CcgXchgInfo*) { return 1; }

void SetupPhnSysConstraints() {}
void SetupCallListAfterOpen() {}
void FixupPhoneListAfterLoad() {}
void FixupPhnSysFormulasAfterLoad() {}
void FixupPhnSysAfterLoad() {}
void FixupPhnSysRecRefAfterLoad() {}
void FixupPhoneListCountAfterLoad() {}
void PreparePhoneListForPack() {}

Am_Formula updateZuvCallContents;
Am_Formula updatePilvanCallContents;
Am_Formula updateDtmfCallContents;
