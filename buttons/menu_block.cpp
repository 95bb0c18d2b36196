// Block (2,4) "Пункты меню": one 12-byte entry with one bit per menu switch
// (set: the radio offers the entry). A switch that does not apply is written
// as 0; "Прямой канал меню" is always written and read as 0. The edit menu
// travels only on models with edit mode and the remote-monitor option only
// where remote monitor is encoded; otherwise their bits are left as they
// are and the switches keep their values. The two phone options are laid
// out but never exchanged.
#include "buttons/menu.h"

#include "buttons/buttons.h"
#include "common/pack_lib.h"
#include "identity/model_caps.h"
#include "radiocfg/block_rows.h"

#include <iterator>

namespace {

constexpr unsigned kEntrySize = 12;

// Codeplug key (the name's string id), byte, bit: in layout order.
const CgFieldRow kLayout[] = {
    {9193, 0, 7, 1},  {9194, 0, 6, 1},  {9195, 0, 5, 1},  {9196, 0, 4, 1},  {9197, 0, 3, 1},
    {9198, 0, 2, 1},  {9687, 0, 1, 1},  {9200, 0, 0, 1},  {2692, 1, 5, 1},  {2688, 1, 4, 1},
    {2691, 1, 3, 1},  {9192, 1, 2, 1},  {9201, 1, 1, 1},  {9240, 1, 0, 1},  {9229, 3, 2, 1},
    {9202, 3, 1, 1},  {9203, 3, 0, 1},  {9205, 4, 1, 1},  {9204, 4, 0, 1},  {2785, 5, 4, 1},
    {2798, 5, 3, 1},  {9207, 5, 2, 1},  {9208, 5, 1, 1},  {9209, 5, 0, 1},  {9210, 6, 7, 1},
    {9211, 6, 6, 1},  {9212, 6, 5, 1},  {9213, 6, 4, 1},  {9214, 6, 3, 1},  {9215, 6, 2, 1},
    {9216, 6, 1, 1},  {9217, 6, 0, 1},  {2753, 7, 1, 1},  {2689, 7, 0, 1},  {2690, 9, 7, 1},
    {9218, 9, 6, 1},  {9219, 9, 5, 1},  {9220, 9, 4, 1},  {9221, 9, 3, 1},  {9222, 9, 2, 1},
    {9223, 9, 1, 1},  {9224, 9, 0, 1},  {2764, 10, 3, 1}, {9225, 10, 2, 1}, {9227, 10, 1, 1},
    {9226, 10, 0, 1}, {2765, 11, 3, 1}, {9228, 11, 2, 1}, {9230, 11, 0, 1},
};

#define MENU_BIT(cg, db) XCHG_FNS(cg, db, UnpackBool, PackZeroForBoolIfNonapplicable, 0)

const XchgRow kFirst[] = {MENU_BIT(9193, 4608)};
const XchgRow kEditMenu[] = {MENU_BIT(9240, 4609)};
const XchgRow kMiddle[] = {
    MENU_BIT(9194, 4607), MENU_BIT(9195, 4606), MENU_BIT(9196, 4605), MENU_BIT(9197, 4604),
    MENU_BIT(9198, 4603), MENU_BIT(9687, 4602), MENU_BIT(9200, 4601), MENU_BIT(9192, 4611),
    MENU_BIT(9201, 4610), XCHG_FNS(2692, 4614, AlwaysUnpackZero, AlwaysPackZero, 0),
    MENU_BIT(2688, 4613), MENU_BIT(2691, 4612), MENU_BIT(9229, 4628), MENU_BIT(9202, 4627),
    MENU_BIT(9203, 4626),
};
const XchgRow kRemoteMonitor[] = {MENU_BIT(2785, 4645)};
const XchgRow kLast[] = {
    MENU_BIT(9207, 4643), MENU_BIT(2798, 4644), MENU_BIT(9208, 4642), MENU_BIT(9209, 4641),
    MENU_BIT(9210, 4667), MENU_BIT(9211, 4666), MENU_BIT(9212, 4665), MENU_BIT(9213, 4664),
    MENU_BIT(9214, 4663), MENU_BIT(9215, 4662), MENU_BIT(9216, 4661), MENU_BIT(9217, 4668),
    MENU_BIT(2689, 4670), MENU_BIT(2690, 4624), MENU_BIT(9218, 4623), MENU_BIT(9219, 4622),
    MENU_BIT(9220, 4621), MENU_BIT(9221, 4620), MENU_BIT(9222, 4619), MENU_BIT(9223, 4618),
    MENU_BIT(9224, 4617), MENU_BIT(9225, 4653), MENU_BIT(9227, 4652), MENU_BIT(9226, 4651),
    MENU_BIT(9228, 4654), MENU_BIT(9230, 4655), MENU_BIT(2764, 4656), MENU_BIT(2765, 4657),
    MENU_BIT(2753, 4671),
};

#undef MENU_BIT

} // namespace

CcgBlockLayout* BuildMenuBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int, int, unsigned lastArg)
{
    RegisterMenuStrings();
    return BuildRowsBlockLayout(doc, id, 0, kEntrySize, kLayout, std::size(kLayout), lastArg);
}

int TransferMenuBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int, int,
                      CcgXchgInfo*)
{
    CBlockTransfer x(doc, id, layout, direction);
    AddXchgRows(x, kFirst, std::size(kFirst));
    if (CurrentModelCaps().editModeCapable)
        AddXchgRows(x, kEditMenu, std::size(kEditMenu));
    AddXchgRows(x, kMiddle, std::size(kMiddle));
    if (ModelIsRemoteMonitorEncCapable())
        AddXchgRows(x, kRemoteMonitor, std::size(kRemoteMonitor));
    AddXchgRows(x, kLast, std::size(kLast));
    return x.Run(MENU_OBJ);
}
