// The signalling-configuration sheet, its pages and the table of their
// controls and fields.
#include "common/edit_masks.h"
#include "identity/model_caps.h"
#include "platform/ui/ui_mask.h"
#include "signalling/sigcfg_db.h"
#include "signalling/sigcfg_windows.h"

#include <map>
#include <memory>

// Binds the controls of four property pages to codeplug fields and builds the sheet that holds
// them. One static table, keyed by dialog id, drives the binding: each page's ConnectDB walks the
// rows of its own template and connects those of 6401 and 7700 through separate object accesses.
// The sheet decides from the model which pages exist, creates its window in its constructor and
// frees its pages and itself when that window is gone. Control ids here must match those in the
// dialog templates.
IMPLEMENT_DYNAMIC(CSigCfgPage, CudNonRecPage)
IMPLEMENT_DYNAMIC(CSigCfgGenPage, CSigCfgPage)
IMPLEMENT_DYNAMIC(CSigCfgTonePage, CSigCfgPage)
IMPLEMENT_DYNAMIC(CSigCfgEmerPage, CSigCfgPage)
IMPLEMENT_DYNAMIC(CSigCfgMsgStatusPage, CSigCfgPage)
IMPLEMENT_DYNAMIC(CSigCfgPSheet, CudNonRecPSheet)

namespace {

using K = SigCfgCtrlKind;
using M = SigCfgMask;

const std::map<UINT, std::vector<SigCfgControl>>& Controls()
{
    // In each row the first number is the control, the sixth entry its label and the seventh its
    // spin button, with 0 where there is none: 9734 has label 2339 and spin 9735. Ids need be
    // unique only within one dialog, so 2339 labels 9734 on the general page and 9730 on the
    // emergency page.
    static const std::map<UINT, std::vector<SigCfgControl>> controls = {
        {IDD_SIGCFG_GEN,
         {
             {9796, SIGCFG_OBJ, SIGCFG_CA_ENC, K::Check, 9153, 0, 0, M::None, nullptr},
             {9795, SIGCFG_OBJ, SIGCFG_SC_ENC, K::Check, 9152, 0, 0, M::None, nullptr},
             {9797, SIGCFG_OBJ, SIGCFG_RC_ENC, K::Check, 9154, 0, 0, M::None, nullptr},
             {9734, SIGCFG_OBJ, SIGCFG_RC_MENU_TMR, K::RangeEdit, 9150, 2339, 9735, M::Digits, nullptr},
             {9736, SIGCFG_OBJ, SIGCFG_AUTO_RST_TMR, K::RangeEdit, 9151, 2343, 9737, M::Digits, nullptr},
             {9729, SIGCFG_OBJ, SIGCFG_POLITE_WAIT_TMR, K::RangeEdit, 9149, 2340, 9731, M::None, nullptr},
             {2411, SIGCFG_OBJ, SIGCFG_BASIC_SC, K::Check, 2739, 0, 0, M::None, nullptr},
             {2412, SIGCFG_OBJ, SIGCFG_CALL_STACK, K::Check, 2799, 0, 0, M::None, nullptr},
             {2413, SIGCFG_OBJ, SIGCFG_CALL_STACK_ICON, K::Check, 2800, 0, 0, M::None, nullptr},
             {9799, EMER_OBJ, EMER_REM_MON_ENC, K::Check, 2786, 0, 0, M::None, nullptr},
             {9801, EMER_OBJ, EMER_REM_MON_DEC, K::Check, 2787, 0, 0, M::None, nullptr},
         }},
        {IDD_SIGCFG_TONE,
         {
             {9724, SIGCFG_OBJ, SIGCFG_CA_TONE_TAG, K::Combo, 9147, 2341, 0, M::None, nullptr},
             {9738, SIGCFG_OBJ, SIGCFG_SC_TONE_TAG, K::Combo, 9148, 2342, 0, M::None, nullptr},
         }},
        {IDD_SIGCFG_EMER,
         {
             {9798, SIGCFG_OBJ, SIGCFG_EMER_TYPE, K::Combo, 9031, 2333, 0, M::None, nullptr},
             {9725, SIGCFG_OBJ, SIGCFG_EMER_IMPOL_RETRIES, K::RangeEdit, 9032, 2334, 9726, M::None, nullptr},
             {9727, SIGCFG_OBJ, SIGCFG_EMER_POL_RETRIES, K::RangeEdit, 9033, 2335, 9728, M::None, nullptr},
             {9732, SIGCFG_OBJ, SIGCFG_EMER_LONG_PRESS, K::RangeEdit, 9035, 2344, 9733, M::None, nullptr},
             {9743, SIGCFG_OBJ, SIGCFG_EMER_AUX_TONE, K::Check, 9685, 0, 0, M::None, nullptr},
             {9744, SIGCFG_OBJ, SIGCFG_EMER_LED, K::Check, 9036, 0, 0, M::None, nullptr},
             {9745, SIGCFG_OBJ, SIGCFG_EMER_ALERT, K::Check, 9037, 0, 0, M::None, nullptr},
             {9746, SIGCFG_OBJ, SIGCFG_EMER_ACK_ALERT, K::Check, 9038, 0, 0, M::None, nullptr},
             {9821, SIGCFG_OBJ, SIGCFG_EMER_RVT_PER_ALIAS, K::Combo, 9199, 2336, 0, M::None, nullptr},
             {9820, SIGCFG_OBJ, SIGCFG_EMER_RVT_PER, K::Combo, 9039, 2337, 0, M::None, nullptr},
             {9823, SIGCFG_OBJ, SIGCFG_EMER_RVT_GRP, K::Combo, 32105, 9860, 0, M::None, nullptr},
             {9741, SIGCFG_OBJ, SIGCFG_EMER_STICKY, K::Check, 9040, 0, 0, M::None, nullptr},
             {9742, SIGCFG_OBJ, SIGCFG_EMER_STICKY_ALERT, K::Check, 9041, 0, 0, M::None, nullptr},
             {9747, SIGCFG_OBJ, SIGCFG_EMER_OPEN_MIC_DUR, K::RangeEdit, 9034, 2347, 9748, M::DigitOrDisabled, nullptr},
             {9892, SIGCFG_OBJ, SIGCFG_EMER_OB_FILTER, K::Check, 9895, 0, 0, M::None, nullptr},
             {9749, EMER_OBJ, EMER_TX_CYCLES, K::RangeEdit, 2788, 2348, 9751, M::Digits, nullptr},
             {9753, EMER_OBJ, EMER_TX_CYC_DELAY, K::RangeEdit, 2789, 2349, 9755, M::DigitOrDisabled, nullptr},
             {9822, EMER_OBJ, EMER_MODE, K::Combo, 2790, 2338, 0, M::None, nullptr},
             {9757, EMER_OBJ, EMER_PTT_ID_EN, K::Check, 2791, 0, 0, M::None, nullptr},
             {9730, EMER_OBJ, EMER_PTT_ID, K::Edit, 2792, 2339, 0, M::HexNoF, "%04X"},
         }},
        {IDD_SIGCFG_MSG_STATUS,
         {
             {2392, SIGCFG_OBJ, SIGCFG_ZUV_MSG_ENC, K::Check, 2255, 0, 0, M::None, nullptr},
             {2393, SIGCFG_OBJ, SIGCFG_ZUV_MSG_TONE_TAG, K::Combo, 2256, 2394, 0, M::None, nullptr},
             {2395, SIGCFG_OBJ, SIGCFG_ZUV_STATUS_ENC, K::Check, 2257, 0, 0, M::None, nullptr},
             {2396, SIGCFG_OBJ, SIGCFG_ZUV_POWERUP_STATUS, K::Check, 2258, 0, 0, M::None, nullptr},
         }},
    };
    return controls;
}

// Each call allocates a fresh mask object, so no two edits share one. A field without a mask gets
// null.
CUiEditMask* MakeMask(SigCfgMask mask)
{
    switch (mask) {
    case SigCfgMask::Digits: return new CUiMaskNum;
    case SigCfgMask::DigitOrDisabled: return new CMaskDigitOrDisabled;
    case SigCfgMask::HexNoF: return new CMaskHexNoF;
    case SigCfgMask::None: break;
    }
    return nullptr;
}

} // namespace

// Returns a reference in both outcomes, so the fallback for an unknown dialog id is a static empty
// list rather than a temporary. A page without table rows therefore connects nothing.
const std::vector<SigCfgControl>& GetSigCfgPageControls(UINT dialogId)
{
    static const std::vector<SigCfgControl> none;
    auto it = Controls().find(dialogId);
    return it == Controls().end() ? none : it->second;
}

CSigCfgPage::CSigCfgPage(UINT dialogId) : CudNonRecPage(dialogId, SIGCFG_OBJ) {}

void CSigCfgPage::DoDataExchange(CDataExchange* dx) { CudNonRecPage::DoDataExchange(dx); }

// The fields of 6401 first, then (general and emergency pages) those of 7700,
// each part through its own object access.
BOOL CSigCfgPage::ConnectDB(const CDbParentArray& parents)
{
    // Every row is visited in both passes but handled in just one. On the general page the first
    // pass takes nine rows and the second the two remote-monitoring check boxes, 9799 and 9801.
    for (Am_Slot_Key part : {SIGCFG_OBJ, EMER_OBJ}) {
        // Fetched once per part and shared by that part's rows. It is requested for both parts
        // even on a page such as the tone page, which has no 7700 rows.
        const CDbObjAccessPtr access = GetOrMakeObjAccess(part, parents);
        for (const SigCfgControl& c : GetSigCfgPageControls(m_nIDTemplate)) {
            if (c.part != part)
                continue;
            // Only edits with a spin button are connected as ranges. 9730 is a plain edit, so it
            // takes the ordinary message; its "%04X" format writes 418 as 01A2.
            const UINT message = c.kind == SigCfgCtrlKind::RangeEdit ? WM_XCHG_CONNECT_RANGE : WM_XCHG_CONNECT;
            if (!ConnectCtrl(static_cast<int>(c.ctrlId), c.fieldKey, access, c.format, message))
                continue;
            // Reached only once the control is connected. Check boxes, combos and unmasked edits
            // pass null here.
            CUiEdit::SetDlgItemMask(this, static_cast<int>(c.ctrlId), MakeMask(c.mask));
        }
    }
    // Reports success even if some rows did not connect, since a failed row is simply skipped.
    return 1;
}

BOOL CSigCfgMsgStatusPage::ConnectDB(const CDbParentArray& parents)
{
    // Applies the same capability test as the sheet's constructor, so the page's fields stay
    // unconnected on a model without message and status support. The result is still success.
    if (!CurrentModelCaps().zuvMsgStatusCapable)
        return 1;
    return CSigCfgPage::ConnectDB(parents);
}

CSigCfgPSheet::CSigCfgPSheet(UINT windowId, UINT captionId, CWnd* parent, int flag)
    : CudNonRecPSheet(windowId, captionId, parent, flag)
{
    AddPage(new CSigCfgGenPage);
    AddPage(new CSigCfgTonePage);
    // Page positions depend on the model: the message and status page is fourth when this page is
    // added and third when it is not, so no code should rely on a fixed index.
    if (ModelHasEmerMode())
        AddPage(new CSigCfgEmerPage);
    if (CurrentModelCaps().zuvMsgStatusCapable)
        AddPage(new CSigCfgMsgStatusPage);
    // Comes after the AddPage calls so that the window starts with its full set of pages. WS_CHILD
    // makes it a child window, which needs a valid parent.
    Create(parent, WS_CHILD | WS_VISIBLE | WS_THICKFRAME, 0);
}

// Runs after the window is destroyed. The sheet deletes itself, so it must be created with new and
// its creator must not delete it. The pages go first because DeletePages still needs the sheet,
// and no member may be touched after the last statement.
void CSigCfgPSheet::PostNcDestroy()
{
    CUiPSheet::PostNcDestroy();
    DeletePages();
    delete this;
}
