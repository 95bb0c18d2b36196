// The conventional-personality pages: the rows each page binds, in binding
// order, and the binding made from them.
#include "conventional/cnvper_db.h"
#include "conventional/cnvper_windows.h"

#include "common/edit_masks.h"
#include "platform/ui/ui_mask.h"

#include <map>

// Binds the controls of the personality dialogs to the fields of one record in the CNVPER_RECSET
// set. A static table gives the rows for a dialog id, and CCnvPerRecPage::ConnectDB walks the rows
// of its own dialog, connecting each control and then giving it an edit mask. The derived pages
// add only run-time class information here, so what separates them in this code is the dialog id
// that selects their rows. If no access path to the record can be had, the controls are disabled
// instead.
IMPLEMENT_DYNAMIC(CCnvPerRecPage, CudRecPage)
IMPLEMENT_DYNAMIC(CCnvPerBasicPage, CCnvPerRecPage)
IMPLEMENT_DYNAMIC(CCnvPerOptionsPage, CCnvPerRecPage)
IMPLEMENT_DYNAMIC(CCnvPerSignalPage, CCnvPerRecPage)
IMPLEMENT_DYNAMIC(CCnvPerScanPage, CCnvPerRecPage)
IMPLEMENT_DYNAMIC(CCnvPerPhonePage, CCnvPerRecPage)
IMPLEMENT_DYNAMIC(CCnvPerAdvPage, CCnvPerRecPage)
IMPLEMENT_DYNAMIC(CCnvPerDataRvtPage, CCnvPerRecPage)

namespace {

using M = CnvPerControl::Mask;

// Row for a control that needs no range connection, display format or mask; rows needing one of
// these are written out in full in the table.
CnvPerControl Plain(UINT ctrl, Am_Slot_Key field) { return {ctrl, field, false, nullptr, M::None}; }

} // namespace

// Control ids are unique only within a dialog: 4019 is the receive tone on the basic page but
// talkaround on the options page, so a row must be looked up through its dialog id. The returned
// reference stays valid because both possible results are function-local statics.
const std::vector<CnvPerControl>& GetCnvPerPageControls(UINT dialogId)
{
    static const std::map<UINT, std::vector<CnvPerControl>> controls = {
        {IDD_CNVPER_BASIC,
         {{4001, CNVPER_ALIAS, false, nullptr, M::Alias},
          Plain(4002, CNVPER_RX_ONLY),
          Plain(4009, CNVPER_RX_NEMRA_INVERT),
          Plain(4015, CNVPER_TX_RUVIO_REV_BURST),
          Plain(4017, CNVPER_TX_NEMRA_INVERT),
          Plain(4018, CNVPER_TX_NEMRA_TURN_OFF),
          Plain(4005, CNVPER_RX_SQ_TYPE),
          Plain(4007, CNVPER_RX_EKTO),
          Plain(4010, CNVPER_TX_SQ_TYPE),
          Plain(4014, CNVPER_TX_EKTO),
          Plain(4029, CNVPER_CHAN_BW),
          Plain(4008, CNVPER_RX_NEMRA),
          Plain(4016, CNVPER_TX_NEMRA),
          {4003, CNVPER_RX_FREQ, true, "%3.6f", M::Frequency},
          {4011, CNVPER_TX_FREQ, true, "%3.6f", M::Frequency},
          {4019, CNVPER_RX_TONE, true, "%3.1f", M::Tone},
          {4021, CNVPER_TX_TONE, true, "%3.1f", M::Tone}}},
        {IDD_CNVPER_OPTIONS,
         {Plain(4019, CNVPER_TALKAROUND), Plain(4452, CNVPER_VOX), Plain(4025, CNVPER_EDIT_ENABLE),
          Plain(4020, CNVPER_TOT), Plain(4023, CNVPER_UNMUTE_MUTE), Plain(4024, CNVPER_BUSY_LOCKOUT),
          Plain(4021, CNVPER_POWER), Plain(4022, CNVPER_SQ_SETTING)}},
        {IDD_CNVPER_SIGNAL,
         {Plain(4033, CNVPER_DATA_SQ), Plain(4034, CNVPER_SIGNALLING_SQ), Plain(4025, CNVPER_RX_HSS),
          Plain(4026, CNVPER_TX_HSS), {4035, CNVPER_RPTR_ACCESS_ID, false, "%04X", M::Hex}}},
        {IDD_CNVPER_SCAN, {Plain(4027, CNVPER_AUTO_SCAN), Plain(4414, CNVPER_SCAN_LIST)}},
        {IDD_CNVPER_PHONE, {Plain(4028, CNVPER_PHONE_SYS)}},
        {IDD_CNVPER_ADV,
         {{2397, CNVPER_OPTNBOARD_CFG, true, nullptr, M::None},
          Plain(2403, CNVPER_NOISE_BLANKER),
          Plain(4036, CNVPER_OPTNBOARD_FN),
          Plain(2412, CNVPER_TX_ONLY),
          Plain(9864, CNVPER_NONSTD_REV_BURST),
          Plain(4456, CNVPER_COMPRESSION),
          Plain(4458, CNVPER_EXPANSION),
          Plain(4030, CNVPER_EMPHASIS),
          Plain(4031, CNVPER_RX_REF_FREQ),
          Plain(4032, CNVPER_TX_REF_FREQ)}},
        {IDD_CNVPER_DATARVT,
         {Plain(9864, CNVPER_DR_ZONE_ALIAS), Plain(9867, CNVPER_DR_ZONE), Plain(9868, CNVPER_DR_CHAN_ALIAS),
          Plain(9869, CNVPER_DR_CHAN)}},
    };
    static const std::vector<CnvPerControl> none;
    auto it = controls.find(dialogId);
    // An unknown dialog id yields the empty list, so ConnectDB then neither binds nor disables
    // anything.
    return it == controls.end() ? none : it->second;
}

// Each call that yields a mask allocates a new object, so no two controls share one.
CUiEditMask* MakeCnvPerMask(CnvPerControl::Mask mask)
{
    // The decimal masks let as many digits follow the point as the display
    // format shows, so that a frequency can be typed to the hertz.
    switch (mask) {
    case M::Alias: return new CMaskAscii16;
    // Six decimals of a megahertz reach one hertz. The pack code can count in 3.125 kHz steps, and
    // 0.003125 MHz needs all six.
    case M::Frequency: return new CUiMaskDecimal(6, false);
    // One decimal matches the codeplug's tenths of a hertz: packSqCode turns 67.0 into 670.
    case M::Tone: return new CUiMaskDecimal(1, false);
    case M::Hex: return new CUiMaskHex;
    case M::None: break;
    }
    return nullptr;
}

// ---- Record pages ----------------------------------------------------------------------------------

CCnvPerRecPage::CCnvPerRecPage(UINT dialogId) : CudRecPage(dialogId) {}

void CCnvPerRecPage::DoDataExchange(CDataExchange* dx) { CudRecPage::DoDataExchange(dx); }

BOOL CCnvPerRecPage::ConnectDB(int recNum, const CDbParentArray& parents)
{
    // m_nIDTemplate holds the dialog id passed to the constructor, which makes this one method
    // serve all the pages.
    const std::vector<CnvPerControl>& rows = GetCnvPerPageControls(m_nIDTemplate);
    const CDbObjAccessPtr access = GetRecordAccess(CNVPER_RECSET, recNum, parents);
    if (!access) {
        // Without a path the controls would reach no record: none is bound,
        // and none can be edited.
        for (const CnvPerControl& c : rows)
            if (CWnd* control = GetDlgItem(static_cast<int>(c.ctrlId)))
                control->EnableWindow(FALSE);
        // The result is TRUE on this path too, so it does not tell a caller whether the controls
        // were bound.
        return TRUE;
    }
    for (const CnvPerControl& c : rows) {
        // The row's flag chooses the connect message: frequencies, tones and the option board
        // configuration use the range form.
        ConnectCtrl(static_cast<int>(c.ctrlId), c.fieldKey, access, c.format,
                    c.rangeEdit ? WM_XCHG_CONNECT_RANGE : WM_XCHG_CONNECT);
        CUiEdit::SetDlgItemMask(this, static_cast<int>(c.ctrlId), MakeCnvPerMask(c.mask));
    }
    return TRUE;
}
