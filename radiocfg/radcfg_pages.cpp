// Pages of the radio-configuration window: the control head and the
// auxiliary control, each bound to its part by a table.
#include "radiocfg/radcfg_windows.h"

#include "common/edit_masks.h"
#include "identity/model_caps.h"
#include "radiocfg/auxctrl.h"
#include "radiocfg/ctrlhead.h"
#include "platform/ui/ui_mask.h"

IMPLEMENT_DYNAMIC(CRadCfgTablePage, CudNonRecPage)
IMPLEMENT_DYNAMIC(CCtrlHeadPage, CRadCfgTablePage)
IMPLEMENT_DYNAMIC(CRadCfgAccConnAuxCntrlPage, CRadCfgTablePage)

std::vector<RadCfgPageControl> GetRadCfgPageControls(UINT dialogId)
{
    using Mask = RadCfgPageControl::Mask;
    const Mask text = CurrentModelCaps().russianSupport ? Mask::Ascii14 : Mask::None;
    switch (dialogId) {
    case IDD_CTRLHEAD:
        return {{2476, CTRLHEAD_KIND, WM_XCHG_CONNECT, "", Mask::None},
                {2473, CTRLHEAD_BACKLIGHT, WM_XCHG_CONNECT, "", Mask::None}};
    case IDD_RADCFG_AUXCTRL:
        return {
            {2449, AUXCTRL_1_DURATION, WM_XCHG_CONNECT_RANGE, "", Mask::None},
            {2450, AUXCTRL_2_DURATION, WM_XCHG_CONNECT_RANGE, "", Mask::None},
            {2391, AUXCTRL_1_ON_ID, WM_XCHG_CONNECT, "%04X", Mask::Hex},
            {2398, AUXCTRL_1_OFF_ID, WM_XCHG_CONNECT, "%04X", Mask::Hex},
            {2392, AUXCTRL_1_ON_MSG, WM_XCHG_CONNECT, "", text},
            {2401, AUXCTRL_1_OFF_MSG, WM_XCHG_CONNECT, "", text},
            {2393, AUXCTRL_2_ON_ID, WM_XCHG_CONNECT, "%04X", Mask::Hex},
            {2403, AUXCTRL_2_OFF_ID, WM_XCHG_CONNECT, "%04X", Mask::Hex},
            {2396, AUXCTRL_2_ON_MSG, WM_XCHG_CONNECT, "", text},
            {2405, AUXCTRL_2_OFF_MSG, WM_XCHG_CONNECT, "", text},
        };
    default: return {};
    }
}

CRadCfgTablePage::CRadCfgTablePage(UINT dialogId, Am_Slot_Key partKey) : CudNonRecPage(dialogId, partKey) {}

void CRadCfgTablePage::DoDataExchange(CDataExchange* dx) { CudNonRecPage::DoDataExchange(dx); }

BOOL CRadCfgTablePage::ConnectDB(const CDbParentArray& parents)
{
    const CDbObjAccessPtr access = GetOrMakeObjAccess(GetPartKey(), parents);
    for (const RadCfgPageControl& c : GetRadCfgPageControls(m_nIDTemplate)) {
        ConnectCtrl(static_cast<int>(c.ctrlId), c.fieldKey, access, *c.format ? c.format : nullptr, c.message);
        if (c.mask == RadCfgPageControl::Mask::None)
            continue;
        if (CUiEdit* edit = CUiEdit::FromDlgItem(this, static_cast<int>(c.ctrlId))) {
            if (c.mask == RadCfgPageControl::Mask::Hex)
                edit->SetMask(new CUiMaskHex);
            else
                edit->SetMask(new CMaskAscii14);
        }
    }
    return TRUE;
}

CCtrlHeadPage::CCtrlHeadPage() : CRadCfgTablePage(IDD_CTRLHEAD, CTRLHEAD_OBJ) {}

CRadCfgAccConnAuxCntrlPage::CRadCfgAccConnAuxCntrlPage() : CRadCfgTablePage(IDD_RADCFG_AUXCTRL, AUXCTRL_OBJ) {}
