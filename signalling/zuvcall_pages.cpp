// The Zuv call sheet, its pages and the table of their controls.
#include "common/edit_masks.h"
#include "identity/model_caps.h"
#include "platform/ui/ui_mask.h"
#include "signalling/zuvcall_db.h"
#include "signalling/zuvcall_windows.h"

#include <map>

// Gives the sheet and its pages their runtime classes and ties each page's control numbers to the
// fields of a call. The sheet's constructor adds the pages and then creates the window. A page's
// rows are looked up by dialog ID, and a row's mask kind is turned into a mask object on request.
// The control numbers must agree with the dialog templates and the representations, and the sheet
// lives on the heap until its window is gone.
IMPLEMENT_DYNAMIC(CZuvCallPage, CudRecPage)
IMPLEMENT_DYNAMIC(CZuvCallBasicPage, CZuvCallPage)
IMPLEMENT_DYNAMIC(CZuvCallIdPage, CZuvCallPage)
IMPLEMENT_DYNAMIC(CZuvCallRemMonPage, CZuvCallPage)
IMPLEMENT_DYNAMIC(CZuvCallPSheet, CudRecPSheet)

namespace {

const std::map<UINT, std::vector<ZuvCallControl>>& Controls()
{
    using M = ZuvCallMask;
    // The formats set the digits of each ID: a fleet ID ends at 15, so one digit (F) is enough, a
    // group ID at 255, so two (FF), and an individual ID of 26 reads 001A.
    static const std::map<UINT, std::vector<ZuvCallControl>> controls = {
        {IDD_ZUVCALL_BASIC,
         {
             {9782, ZUVCALL_NAME, nullptr, M::Alias},
             {2375, ZUVCALL_SYS, nullptr, M::None},
             {9817, ZUVCALL_BASE_PER_ALIAS, nullptr, M::None},
             {9816, ZUVCALL_BASE_PER, nullptr, M::None},
             {9819, ZUVCALL_BASE_GRP, nullptr, M::None},
             {9807, ZUVCALL_ACK, nullptr, M::None},
             {9808, ZUVCALL_STRIP_EKTO_NEMRA, nullptr, M::None},
             {9723, ZUVCALL_TONE, nullptr, M::None},
         }},
        {IDD_ZUVCALL_ID,
         {
             {9825, ZUVCALL_ID_TYPE, nullptr, M::None},
             {9828, ZUVCALL_INDIV_ID, "%04X", M::Hex},
             {9826, ZUVCALL_FLEET_ID, "%01X", M::Hex},
             {9837, ZUVCALL_GROUP_ID, "%02X", M::Hex},
         }},
        {IDD_ZUVCALL_REM_MON,
         {
             {9663, ZUVCALL_REM_MON_TYPE, nullptr, M::None},
             {9665, ZUVCALL_REM_MON_RX_MULT, nullptr, M::None},
             {9669, ZUVCALL_REM_MON_TX_MULT, nullptr, M::None},
             {9671, ZUVCALL_REM_MON_GLOBAL, nullptr, M::None},
         }},
    };
    return controls;
}

} // namespace

// Each call allocates a new mask and keeps no pointer to it, so the caller takes it over; None
// gives null.
CUiEditMask* MakeZuvCallMask(ZuvCallMask mask)
{
    switch (mask) {
    case ZuvCallMask::Alias: return new CMaskAlias;
    case ZuvCallMask::Hex: return new CUiMaskHex;
    case ZuvCallMask::None: break;
    }
    return nullptr;
}

const std::vector<ZuvCallControl>& GetZuvCallPageControls(UINT dialogId)
{
    // Static because the function returns a reference, which would dangle if the empty list were a
    // local.
    static const std::vector<ZuvCallControl> none;
    auto it = Controls().find(dialogId);
    return it == Controls().end() ? none : it->second;
}

// The capability is asked once: the page set stays while the window is open.
CZuvCallPSheet::CZuvCallPSheet(UINT windowId, UINT captionId, Am_Slot_Key partKey, CWnd* parent, int flag1,
                               int flag2)
    : CudRecPSheet(windowId, captionId, partKey, parent, flag1, flag2)
{
    AddPage(new CZuvCallBasicPage);
    AddPage(new CZuvCallIdPage);
    // The columns and the page representations ask the same question; the three must agree, or the
    // window describes a page it does not have.
    if (ModelIsRemoteMonitorEncCapable())
        AddPage(new CZuvCallRemMonPage);
    Create(parent, WS_CHILD | WS_VISIBLE | WS_THICKFRAME, 0);
}

void CZuvCallPSheet::PostNcDestroy()
{
    CUiPSheet::PostNcDestroy();
    // The pages came from new in the constructor and are released while the sheet still exists.
    DeletePages();
    // Must stay last, and needs a sheet made with new, as the record view makes it.
    delete this;
}
