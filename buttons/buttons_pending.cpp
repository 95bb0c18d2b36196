// The buttons, menus and one-touch calls are not built yet: every entry point the
// document calls is here and does nothing. A layout builder returns no layout
// (the block is not laid out), a transfer has nothing to exchange and
// succeeds, a database builder returns no object (its part stays absent),
// and the formulas are empty (installers skip them). This file goes when
// the feature is built.
#include "buttons/buttons.h"

CBtnFcnTable::CBtnFcnTable() = default;
CBtnFcnTable::~CBtnFcnTable() = default;
void CBtnFcnTable::FillBtnFcnTable() {}

CBtnSlotTable::CBtnSlotTable() = default;
CBtnSlotTable::~CBtnSlotTable() = default;
void CBtnSlotTable::FillBtnSlotTable() {}

void RegisterCnvBtnSlotKeys(int, int) {}
void RegisterLtrBtnSlotKeys(int, int) {}
void RegisterMobileCnvBtnSlotKeys(int, int) {}
void RegisterMobileLtrBtnSlotKeys(int, int) {}
void RegisterMenuSlotKeys(int, int) {}
void RegisterOneTouchSlotKeys(int, int) {}

Am_Object DefineCnvBtnDb() { return Am_Object(); }
Am_Object DefineLtrBtnDb() { return Am_Object(); }
Am_Object DefineMobileCnvBtnDb() { return Am_Object(); }
Am_Object DefineMobileLtrBtnDb() { return Am_Object(); }
Am_Object DefineMenuDb() { return Am_Object(); }
Am_Object DefineOneTouchDb() { return Am_Object(); }

void RegisterCnvBtnWinReps(CUiDoc&) {}
void RegisterLtrBtnWinReps(CUiDoc&) {}
void RegisterMenuWinReps(CUiDoc&) {}
void RegisterOneTouchWinReps(CUiDoc&) {}

CcgBlockLayout* BuildCnvBtnBlockLayout(const CudcQelDoc&, const CcgBlockID&, int, int, unsigned)
{
    return nullptr;
}
int TransferCnvBtnBlock(CudcQelDoc&, const CcgBlockID&, CcgCpLayout*, int, int, int, CcgXchgInfo*) { return 1; }
CcgBlockLayout* BuildLtrBtnBlockLayout(const CudcQelDoc&, const CcgBlockID&, int, int, unsigned)
{
    return nullptr;
}
int TransferLtrBtnBlock(CudcQelDoc&, const CcgBlockID&, CcgCpLayout*, int, int, int, CcgXchgInfo*) { return 1; }
CcgBlockLayout* BuildMobileCnvBtnBlockLayout(const CudcQelDoc&, const CcgBlockID&, int, int, unsigned)
{
    return nullptr;
}
int TransferMobileCnvBtnBlock(CudcQelDoc&, const CcgBlockID&, CcgCpLayout*, int, int, int, CcgXchgInfo*) { return 1; }
CcgBlockLayout* BuildMobileLtrBtnBlockLayout(const CudcQelDoc&, const CcgBlockID&, int, int, unsigned)
{
    return nullptr;
}
int TransferMobileLtrBtnBlock(CudcQelDoc&, const CcgBlockID&, CcgCpLayout*, int, int, int, CcgXchgInfo*) { return 1; }
CcgBlockLayout* BuildMenuBlockLayout(const CudcQelDoc&, const CcgBlockID&, int, int, unsigned)
{
    return nullptr;
}
int TransferMenuBlock(CudcQelDoc&, const CcgBlockID&, CcgCpLayout*, int, int, int, CcgXchgInfo*) { return 1; }
CcgBlockLayout* BuildOneTouchBlockLayout(const CudcQelDoc&, const CcgBlockID&, int, int, unsigned)
{
    return nullptr;
}
int TransferOneTouchBlock(CudcQelDoc&, const CcgBlockID&, CcgCpLayout*, int, int, int, CcgXchgInfo*) { return 1; }

void SetupMenuConstraints() {}
void SetupOneTouchConstraints() {}
void SetupCnvBtnAfterOpen() {}
void SetupMobileBtnAfterOpen() {}
void FixupOneTouchAfterLoad() {}

Am_Formula TopBtnShortPressCreateList;
Am_Formula TopBtnLongPressCreateList;
Am_Formula getTopBtnShortPressIndexFromLongPress;
Am_Formula getTopBtnLongPressIndexFromShortPress;
Am_Formula SideBtn1ShortPressCreateList;
Am_Formula SideBtn1LongPressCreateList;
Am_Formula getSideBtn1ShortPressIndexFromLongPress;
Am_Formula getSideBtn1LongPressIndexFromShortPress;
Am_Formula SideBtn2ShortPressCreateList;
Am_Formula SideBtn2LongPressCreateList;
Am_Formula getSideBtn2ShortPressIndexFromLongPress;
Am_Formula getSideBtn2LongPressIndexFromShortPress;
Am_Formula SideBtn3ShortPressCreateList;
Am_Formula SideBtn3LongPressCreateList;
Am_Formula getSideBtn3ShortPressIndexFromLongPress;
Am_Formula getSideBtn3LongPressIndexFromShortPress;
Am_Formula FrontBtn1ShortPressCreateList;
Am_Formula FrontBtn1LongPressCreateList;
Am_Formula getFrontBtn1ShortPressIndexFromLongPress;
Am_Formula getFrontBtn1LongPressIndexFromShortPress;
Am_Formula FrontBtn2ShortPressCreateList;
Am_Formula FrontBtn2LongPressCreateList;
Am_Formula getFrontBtn2ShortPressIndexFromLongPress;
Am_Formula getFrontBtn2LongPressIndexFromShortPress;
Am_Formula FrontBtn3ShortPressCreateList;
Am_Formula FrontBtn3LongPressCreateList;
Am_Formula getFrontBtn3ShortPressIndexFromLongPress;
Am_Formula getFrontBtn3LongPressIndexFromShortPress;
Am_Formula TopLtrBtnShortPressCreateList;
Am_Formula TopLtrBtnLongPressCreateList;
Am_Formula getTopLtrBtnShortPressIndexFromLongPress;
Am_Formula getTopLtrBtnLongPressIndexFromShortPress;
Am_Formula SideLtrBtn1ShortPressCreateList;
Am_Formula SideLtrBtn1LongPressCreateList;
Am_Formula getSideLtrBtn1ShortPressIndexFromLongPress;
Am_Formula getSideLtrBtn1LongPressIndexFromShortPress;
Am_Formula SideLtrBtn2ShortPressCreateList;
Am_Formula SideLtrBtn2LongPressCreateList;
Am_Formula getSideLtrBtn2ShortPressIndexFromLongPress;
Am_Formula getSideLtrBtn2LongPressIndexFromShortPress;
Am_Formula SideLtrBtn3ShortPressCreateList;
Am_Formula SideLtrBtn3LongPressCreateList;
Am_Formula getSideLtrBtn3ShortPressIndexFromLongPress;
Am_Formula getSideLtrBtn3LongPressIndexFromShortPress;
Am_Formula FrontLtrBtn1ShortPressCreateList;
Am_Formula FrontLtrBtn1LongPressCreateList;
Am_Formula getFrontLtrBtn1ShortPressIndexFromLongPress;
Am_Formula getFrontLtrBtn1LongPressIndexFromShortPress;
Am_Formula FrontLtrBtn2ShortPressCreateList;
Am_Formula FrontLtrBtn2LongPressCreateList;
Am_Formula getFrontLtrBtn2ShortPressIndexFromLongPress;
Am_Formula getFrontLtrBtn2LongPressIndexFromShortPress;
Am_Formula FrontLtrBtn3ShortPressCreateList;
Am_Formula FrontLtrBtn3LongPressCreateList;
Am_Formula getFrontLtrBtn3ShortPressIndexFromLongPress;
Am_Formula getFrontLtrBtn3LongPressIndexFromShortPress;
