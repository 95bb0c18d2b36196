// The representations of the Zuv message and status windows: the record
// dialog's controls, and the table hung on the record dialog's
// representation with its columns.
#include "signalling/signalling.h"
#include "signalling/zuvmsg_windows.h"

#include "platform/ui/ui_frames.h"
#include "platform/ui/ui_winrep.h"

namespace {

void RegisterDialogReps(const ZuvMsgKeys& keys)
{
    RegisterZuvMsgWindowResources();
    auto* dialog = new CUiDlgRep(keys.window, keys.dialog, keys.nameId, nullptr);
    for (const ZuvMsgControl& c : GetZuvMsgControls(keys))
        dialog->AddCtrlRep(new CUiSCtrlRep(c.type, c.ctrlId, c.nameId, dialog, nullptr, c.labelId));
    QelAddWinRep(dialog);
}

// The table hangs on the record dialog's representation; without it the
// table gets none. It carries the window's name (the dialog template names
// no string).
void RegisterTableReps(const ZuvMsgKeys& keys)
{
    if (CUiDlgRep* table = UiHangTableRep(keys.window, keys.nameId))
        UiAddColumns(table, GetZuvMsgColumns(keys));
}

} // namespace

const std::vector<ZuvMsgColumn>& GetZuvMsgColumns(const ZuvMsgKeys& keys)
{
    constexpr int G = UI_COL_GENERAL;
    constexpr int C = UI_COL_CHECKBOX;
    constexpr int P = UI_COLFLAG_PLAIN;
    constexpr int L = UI_COLFLAG_LIST;
    static const std::vector<ZuvMsgColumn> messages = {
        {1, 9103, G, P, 7316}, {2, 9086, G, L, 7317}, {3, 9182, G, L, 7318}, {4, 9089, G, L, 7319},
        {5, 9112, C, P, 7320}, {6, 9111, C, P, 7321}, {7, 9088, G, L, 7322},
    };
    static const std::vector<ZuvMsgColumn> statuses = {
        {1, 9103, G, P, 7331}, {2, 9086, G, L, 7332}, {3, 9182, G, L, 7333},
        {4, 9089, G, L, 7334}, {5, 9112, C, P, 7335}, {6, 9111, C, P, 7336},
    };
    return &keys == &kZuvStatusKeys ? statuses : messages;
}

void RegisterZuvMsgWinReps(CUiDoc&) { RegisterDialogReps(kZuvMsgKeys); }
void RegisterZuvMsgTblWinReps(CUiDoc&) { RegisterTableReps(kZuvMsgKeys); }
void RegisterZuvStatusWinReps(CUiDoc&) { RegisterDialogReps(kZuvStatusKeys); }
void RegisterZuvStatusTblWinReps(CUiDoc&) { RegisterTableReps(kZuvStatusKeys); }
