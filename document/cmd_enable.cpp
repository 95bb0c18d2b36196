/*
 * Decides from the document's feature flags and the radio model's capabilities whether a command
 * is available, and stores changes to those flags. One switch holds the decision: the menu update
 * handler applies its result to the menu item, and the framework's question consults it after
 * settling a few commands itself. SetMenuEnableFlag writes flags that the switch reads, so a
 * stored change shows in the next answer. The capabilities are only read here.
 */
#include "document/cmd_enable.h"

#include "document/tavik_doc.h"
#include "identity/model_caps.h"
#include "platform/mfc/mfc_wnd.h"
#include "platform/win/msgbox.h"

// Holds the same twenty ids as the cases of IsFeatureCommandUpdateEnabled. A new command has to be
// added to both, and the array size in the header adjusted.
const UINT kFeatureUpdateCommands[20] = {
    ID_FEAT_CNV_PERS,    ID_FEAT_CNV_BUTTONS, ID_FEAT_LTR_BUTTONS, ID_FEAT_MENU_ITEMS,  ID_FEAT_ONE_TOUCH,
    ID_FEAT_SIG_CFG,     ID_FEAT_ZUV_SYS,     ID_FEAT_PILVAN_SYS,  ID_FEAT_DTMF_SYS,    ID_FEAT_CALL_LIST,
    ID_FEAT_ZUV_CALL,    ID_FEAT_PILVAN_CALL, ID_FEAT_DTMF_CALL,   ID_FEAT_PHONE_SYS,   ID_FEAT_PHONE_LIST,
    ID_FEAT_ZUV_MESSAGE, ID_FEAT_ZUV_STATUS,  ID_FEAT_LTR_SITE,    ID_FEAT_UNIV_ID,     ID_FEAT_LTR_PERS,
};

bool IsFeatureCommandUpdateEnabled(const TavikDocFlags& f, const ModelCaps& caps, UINT id, bool& handled)
{
    handled = true;
    switch (id) {
    case ID_FEAT_CNV_BUTTONS:
    case ID_FEAT_CNV_PERS: return f.conventional != 0;
    case ID_FEAT_LTR_BUTTONS:
    case ID_FEAT_LTR_SITE:
    case ID_FEAT_LTR_PERS:
    case ID_FEAT_UNIV_ID: return f.jx != 0;
    case ID_FEAT_MENU_ITEMS: return f.display != 0;
    case ID_FEAT_ONE_TOUCH: return caps.oneTouchCapable != 0;
    case ID_FEAT_SIG_CFG: return f.zuv || f.pilvan || f.dtmf;
    case ID_FEAT_ZUV_SYS: return f.zuv != 0;
    case ID_FEAT_PILVAN_SYS: return f.pilvan != 0;
    case ID_FEAT_DTMF_SYS: return f.dtmf != 0;
    case ID_FEAT_CALL_LIST: return f.callList != 0;
    case ID_FEAT_ZUV_CALL: return f.zuvCall != 0;
    case ID_FEAT_PILVAN_CALL: return f.pilvanCall != 0;
    case ID_FEAT_DTMF_CALL: return f.dtmfCall != 0;
    case ID_FEAT_ZUV_MESSAGE:
    case ID_FEAT_ZUV_STATUS: return caps.zuvMsgStatusCapable != 0;
    case ID_FEAT_PHONE_LIST:
    case ID_FEAT_PHONE_SYS: return f.phone != 0;
    // The result is true for an unknown command as well, so callers must look at `handled` before
    // using it.
    default: handled = false; return true;
    }
}

BOOL UpdateFeatureCommand(const TavikDocFlags& flags, const ModelCaps& caps, CCmdUI* ui)
{
    if (!ui)
        return FALSE;
    bool handled = false;
    const bool enabled = IsFeatureCommandUpdateEnabled(flags, caps, ui->m_nID, handled);
    // Leaves the item untouched, so an unknown command is not enabled by the default result.
    if (!handled)
        return FALSE;
    ui->Enable(enabled ? TRUE : FALSE);
    return TRUE;
}

int IsFeatureCommandEnabled(const TavikDocFlags& f, const ModelCaps& caps, UINT id)
{
    switch (id) {
    case ID_FIND_FIELD:
    case ID_INVALID_FIELDS:
    case ID_CHECK_INFORMATION: return 0;
    case ID_FEAT_SIG_CFG: return 1;  // the menu item alone follows the signalling systems
    default: break;
    }
    bool handled = false;
    const bool enabled = IsFeatureCommandUpdateEnabled(f, caps, id, handled);
    // Unknown commands count as enabled: ID_FEAT_SCAN has no case in the switch and gives 1, while
    // ID_FEAT_PHONE_SYS with the phone flag at 0 gives 0.
    return handled && !enabled ? 0 : 1;
}

int SetMenuEnableFlag(TavikDocFlags& f, UINT id, int status)
{
    // The stored flag is reduced to 0 or 1, but the status is returned unchanged: status 5 stores
    // 1 and returns 5.
    const std::uint8_t flag = status != 0 ? 1 : 0;
    switch (id) {
    case ID_FEAT_ZUV_FLAG: f.zuv = flag; break;
    case ID_FEAT_CALL_LIST: f.callList = flag; break;
    case ID_FEAT_ZUV_CALL: f.zuvCall = flag; break;
    case ID_FEAT_DTMF_CALL: f.dtmfCall = flag; break;
    case ID_FEAT_PILVAN_CALL: f.pilvanCall = flag; break;
    case ID_FEAT_CNV_PERS: f.conventional = flag; break;
    case ID_FEAT_MENU_ITEMS: f.display = flag; break;
    case ID_FEAT_PILVAN_SYS: f.pilvan = flag; break;
    case ID_FEAT_LTR_SITE:
    case ID_FEAT_UNIV_ID:
    // Three ids share one flag, so the last write decides for the whole JX group, including
    // ID_FEAT_LTR_BUTTONS, which reads the same flag.
    case ID_FEAT_LTR_PERS: f.jx = flag; break;
    case ID_FEAT_PHONE_SYS:
    case ID_FEAT_PHONE_LIST: f.phone = flag; break;
    case ID_FEAT_DTMF_SYS: f.dtmf = flag; break;
    default: win::MessageBox("Это меню не поддерживается", {}, MB_OK); break;
    }
    return status;
}
