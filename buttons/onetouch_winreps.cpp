// The one-touch window's representation: the table on the common table
// template with its three columns.
#include "buttons/buttons.h"
#include "buttons/onetouch_windows.h"

#include "platform/ui/ui_winrep.h"

void RegisterOneTouchWinReps(CUiDoc&)
{
    RegisterOneTouchStrings();
    auto* table = new CUiTblDlgRep(ID_FUNC_ONETOUCH, UI_TBL_TEMPLATE_ID, IDS_ONETOUCH, nullptr);
    table->AddCtrlRep(new CUiTblColumnCtrlRep(1, 2696, UI_COL_GENERAL, table, UI_COLFLAG_COMBO));
    table->AddCtrlRep(new CUiTblColumnCtrlRep(2, 2697, UI_COL_GENERAL, table, UI_COLFLAG_COMBO));
    table->AddCtrlRep(new CUiTblColumnCtrlRep(3, 2695, UI_COL_GENERAL, table, UI_COLFLAG_PLAIN));
    QelAddWinRep(table);
}
