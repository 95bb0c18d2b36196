// The signalling-configuration window's representation.
#include "identity/model_caps.h"
#include "platform/ui/ui_winrep.h"
#include "signalling/sigcfg_db.h"
#include "signalling/sigcfg_windows.h"
#include "signalling/signalling.h"

namespace {

constexpr UINT IDS_SIGCFG_TAB_GEN = 9156;          // "Общ."
constexpr UINT IDS_SIGCFG_TAB_TONE = 9180;         // "Тон идентификации вызова"
constexpr UINT IDS_SIGCFG_TAB_EMER = 9030;         // "Экстренный режим"
constexpr UINT IDS_SIGCFG_TAB_MSG_STATUS = 2254;   // "Сообщение / Статус"

// Returns the first entry with this control id, or null when the page has no such control or is
// unknown, since its table is then empty. The pointer refers into the page's own table, so it is
// not the caller's to delete.
const SigCfgControl* Find(UINT dialogId, UINT ctrlId)
{
    for (const SigCfgControl& c : GetSigCfgPageControls(dialogId))
        if (c.ctrlId == ctrlId)
            return &c;
    return nullptr;
}

// One representation per control (a group of edit and spin for a range
// edit), in the given order.
void AddReps(CUiPageRep* page, UINT dialogId, std::initializer_list<UINT> order)
{
    // The order comes from the caller's list, not from the binding order of the page's table.
    for (UINT ctrlId : order) {
        const SigCfgControl* c = Find(dialogId, ctrlId);
        // An id without an entry in the page's table is skipped and the rest still get their
        // representations.
        if (!c)
            continue;
        // There is no default case, so a new control kind gets no representation until it has a
        // case here.
        switch (c->kind) {
        case SigCfgCtrlKind::RangeEdit:
            UiAddEditSpin(page, c->nameId, c->ctrlId, c->spinId, c->labelId);
            break;
        case SigCfgCtrlKind::Check:
            UiAddCtrl(page, CUiCtrlRep::CT_CHECK, c->ctrlId, c->nameId);
            break;
        case SigCfgCtrlKind::Combo:
            UiAddCtrl(page, CUiCtrlRep::CT_COMBO, c->ctrlId, c->nameId, c->labelId);
            break;
        case SigCfgCtrlKind::Edit:
            page->AddCtrlRep(new CUiSCtrlRep(CUiCtrlRep::CT_EDIT, c->ctrlId, c->nameId, page, nullptr, c->labelId));
            break;
        }
    }
}

} // namespace

void RegisterSigCfgWinReps(CUiDoc&)
{
    RegisterSigCfgStrings();
    RegisterSigCfgWindowResources();
    auto* sheet = new CUiPsRep(ID_FUNC_SIGCFG, ID_FUNC_SIGCFG, IDS_SIGCFG, nullptr);

    // The sheet pointer given to each page's constructor is the only link made here between page
    // and sheet.
    auto* general = new CUiPageRep(ID_FUNC_SIGCFG, IDD_SIGCFG_GEN, IDS_SIGCFG_TAB_GEN, sheet);
    AddReps(general, IDD_SIGCFG_GEN, {9796, 9795, 9797, 9799, 9801, 9734, 9729, 9736, 2411, 2412, 2413});

    auto* tone = new CUiPageRep(ID_FUNC_SIGCFG, IDD_SIGCFG_TONE, IDS_SIGCFG_TAB_TONE, sheet);
    AddReps(tone, IDD_SIGCFG_TONE, {9724, 9738});

    // The model is tested once, when this runs, so it must be known by then.
    if (ModelHasEmerMode()) {
        auto* emer = new CUiPageRep(ID_FUNC_SIGCFG, IDD_SIGCFG_EMER, IDS_SIGCFG_TAB_EMER, sheet);
        AddReps(emer, IDD_SIGCFG_EMER,
                {9798, 9725, 9727, 9732, 9743, 9744, 9745, 9746, 9821, 9820, 9823, 9741, 9742, 9747, 9892, 9749, 9753,
                 9822, 9757, 9730});
    }
    if (CurrentModelCaps().zuvMsgStatusCapable) {
        auto* msg = new CUiPageRep(ID_FUNC_SIGCFG, IDD_SIGCFG_MSG_STATUS, IDS_SIGCFG_TAB_MSG_STATUS, sheet);
        AddReps(msg, IDD_SIGCFG_MSG_STATUS, {2392, 2393, 2395, 2396});
    }
    // The sheet is handed over last, after the pages this model has were built and filled.
    QelAddWinRep(sheet);
}
