// The Zuv system sheet, its pages and the table of their controls.
#include "common/edit_masks.h"
#include "identity/model_caps.h"
#include "platform/ui/ui_mask.h"
#include "signalling/signalling.h"
#include "signalling/zuvsys_db.h"
#include "signalling/zuvsys_windows.h"

#include <map>

// Builds the sheet that edits one Zuv system and links the controls of its pages to database
// fields. The sheet adds the pages that the model supports, and a static table, looked up by
// dialog ID, gives each page its controls with their field, text format and input mask. Two pages
// ask the model capabilities again when they connect to a record. The sheet and its pages live on
// the heap and are freed together when the window is destroyed.
IMPLEMENT_DYNAMIC(CZuvSysPage, CudRecPage)
IMPLEMENT_DYNAMIC(CZuvSysBasicPage, CZuvSysPage)
IMPLEMENT_DYNAMIC(CZuvSysCallPage, CZuvSysPage)
IMPLEMENT_DYNAMIC(CZuvSysDosPage, CZuvSysPage)
IMPLEMENT_DYNAMIC(CZuvSysAdvPage, CZuvSysPage)
IMPLEMENT_DYNAMIC(CZuvSysRTTPage, CZuvSysPage)
IMPLEMENT_DYNAMIC(CZuvSysMsgStatusPage, CZuvSysPage)
IMPLEMENT_DYNAMIC(CZuvSysRemMonPage, CZuvSysPage)
IMPLEMENT_DYNAMIC(CZuvSysPSheet, CudRecPSheet)

namespace {

// The table is built on the first call and then kept, so references to its lists stay valid for
// the callers of GetZuvSysPageControls.
const std::map<UINT, std::vector<ZuvSysControl>>& Controls()
{
    using M = ZuvSysMask;
    // Control IDs are unique only within one dialog: 2395 is the wait timer on the RTT page and
    // the decode check box on the message page, so a lookup needs the dialog ID first. The entries
    // ending in true are the edits that have a spin button in their template. With "%04X" a
    // primary ID of 47 shows as 002F, and with "%03X" a group ID of 5 as 005.
    static const std::map<UINT, std::vector<ZuvSysControl>> controls = {
        {IDD_ZUVSYS_BASIC,
         {
             {9784, ZUVSYS_PRIMARY_ID, "%04X", M::HexNoF},
             {9786, ZUVSYS_GROUP_ID, "%03X", M::HexNoF},
             {9788, ZUVSYS_PTT_ID_TYPE, nullptr, M::None},
             {9789, ZUVSYS_SIDE_TONE, nullptr, M::None},
             {9773, ZUVSYS_SHORT_SIDE_TONE, nullptr, M::None},
             {9790, ZUVSYS_EKTO_TX, nullptr, M::None},
             {9791, ZUVSYS_RAD_CHECK_DEC, nullptr, M::None},
             {9774, ZUVSYS_DISP_DEC_ID, nullptr, M::None},
             {9793, ZUVSYS_EMER_DEC, nullptr, M::None},
         }},
        {IDD_ZUVSYS_CALL,
         {
             {9765, ZUVSYS_CA_TYPE, nullptr, M::None},
             {9766, ZUVSYS_CA_LED, nullptr, M::None},
             {9775, ZUVSYS_CA_AUTO_RST_TONE, nullptr, M::None},
             {9767, ZUVSYS_SC_DEC, nullptr, M::None},
             {9768, ZUVSYS_SC_LED, nullptr, M::None},
             {9776, ZUVSYS_AUTO_RST_TMR_TYPE, nullptr, M::None},
         }},
        {IDD_ZUVSYS_DOS,
         {
             {9761, ZUVSYS_DOS_AUTO_MUTE, nullptr, M::None, true},
             {9759, ZUVSYS_DOS_CARRIER_LOSS, nullptr, M::None, true},
             {9758, ZUVSYS_DOS_CRITERIA, nullptr, M::None},
         }},
        {IDD_ZUVSYS_ADV,
         {
             {9763, ZUVSYS_DELAY, nullptr, M::Num, true},
             {9769, ZUVSYS_PREAMBLE_SYNC, nullptr, M::Num, true},
             {9771, ZUVSYS_ACK_PRE_DELAY, nullptr, M::Num, true},
             {9750, ZUVSYS_SEQ_DELAY, nullptr, M::Num, true},
             {9777, ZUVSYS_RPTR_ACCESS, nullptr, M::None},
             {9780, ZUVSYS_RPTR_DELAY, nullptr, M::Num, true},
             {2366, ZUVSYS_RETRY_WAIT, "%4.1f", M::Decimal1, true},
             {9855, ZUVSYS_PTT_ID_MUTE, nullptr, M::None},
         }},
        {IDD_ZUVSYS_RTT,
         {
             {2398, ZUVSYS_RTT_ENABLE, nullptr, M::None},
             {2395, ZUVSYS_RTT_WAIT_TMR, nullptr, M::None, true},
             {2394, ZUVSYS_RTT_RST_TMR, nullptr, M::None, true},
         }},
        {IDD_ZUVSYS_MSG_STATUS,
         {
             {2395, ZUVSYS_MSG_DEC, nullptr, M::None},
             {2396, ZUVSYS_MSG_AUTO_RST_TONE, nullptr, M::None},
             {2397, ZUVSYS_MSG_LED, nullptr, M::None},
             {2400, ZUVSYS_STATUS_AUTO_RST, nullptr, M::None},
             {2401, ZUVSYS_STATUS_POLL, nullptr, M::None},
         }},
        {IDD_ZUVSYS_REM_MON,
         {
             {2412, ZUVSYS_REM_MON_TYPE, nullptr, M::None},
             {9651, ZUVSYS_REM_MON_TMR, nullptr, M::None, true},
             {9652, ZUVSYS_EMER_REM_MON, nullptr, M::None},
             {9656, ZUVSYS_EMER_REM_MON_TMR, nullptr, M::None, true},
         }},
    };
    return controls;
}

} // namespace

// Each call allocates a new mask and keeps no pointer to it, so the caller has to take it over.
// None gives a null pointer, which the caller must allow for.
CUiEditMask* MakeZuvSysMask(ZuvSysMask mask)
{
    switch (mask) {
    case ZuvSysMask::Num: return new CUiMaskNum;
    case ZuvSysMask::Decimal1: return new CUiMaskDecimal(1);
    case ZuvSysMask::HexNoF: return new CMaskHexNoF;
    case ZuvSysMask::None: break;
    }
    return nullptr;
}

const std::vector<ZuvSysControl>& GetZuvSysPageControls(UINT dialogId)
{
    // An unknown dialog ID yields this shared empty list, so a caller can loop over the result
    // without a check. It is static because the function returns a reference.
    static const std::vector<ZuvSysControl> none;
    auto it = Controls().find(dialogId);
    return it == Controls().end() ? none : it->second;
}

BOOL CZuvSysRTTPage::ConnectDB(int recNum, const CDbParentArray& parents)
{
    // Returns 1 without connecting any field. The sheet leaves this page out for such a model, but
    // the model may change while the window is open and the page set stays as it was.
    if (!CurrentModelCaps().zuvRttCapable)
        return 1;
    return CZuvSysPage::ConnectDB(recNum, parents);
}

BOOL CZuvSysMsgStatusPage::ConnectDB(int recNum, const CDbParentArray& parents)
{
    if (!CurrentModelCaps().zuvMsgStatusCapable)
        return 1;
    return CZuvSysPage::ConnectDB(recNum, parents);
}

// The capabilities are asked once: the page set stays while the window is open.
CZuvSysPSheet::CZuvSysPSheet(UINT windowId, UINT captionId, Am_Slot_Key partKey, CWnd* parent, int flag1, int flag2)
    : CudRecPSheet(windowId, captionId, partKey, parent, flag1, flag2)
{
    // The pages are added before Create builds the window. Four are there for every model and up
    // to three more follow, so the sheet has four to seven.
    AddPage(new CZuvSysBasicPage);
    AddPage(new CZuvSysCallPage);
    AddPage(new CZuvSysDosPage);
    AddPage(new CZuvSysAdvPage);
    if (CurrentModelCaps().zuvRttCapable)
        AddPage(new CZuvSysRTTPage);
    if (CurrentModelCaps().zuvMsgStatusCapable)
        AddPage(new CZuvSysMsgStatusPage);
    if (IsZuvSysRemMonAvailable())
        AddPage(new CZuvSysRemMonPage);
    Create(parent, WS_CHILD | WS_VISIBLE | WS_THICKFRAME, 0);
}

void CZuvSysPSheet::PostNcDestroy()
{
    CUiPSheet::PostNcDestroy();
    // The order matters: the pages were made with new in the constructor and must go while the
    // sheet still exists. Deleting the sheet comes last, after which no member may be touched, and
    // it requires the sheet itself to have been made with new.
    DeletePages();
    delete this;
}
