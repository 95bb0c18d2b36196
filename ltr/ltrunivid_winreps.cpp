// The universal-ID list window's representations: the sheet with its two
// grid pages and their columns.
#include "ltr/ltr.h"
#include "ltr/ltr_resources.h"
#include "ltr/ltrsite_windows.h"
#include "ltr/ltrunivid.h"

#include "platform/ui/ui_winrep.h"

// Describes the universal-ID list window to the UI layer as a sheet with two grid pages. The
// column tables are built once, on first use, and serve both the representations registered here
// and the grid dialogs that show the records, so a change to a table reaches both. The two tables
// cover different fields of the same ID record.
const std::vector<UiFieldColumn>& GetLtrUnivIdColumns()
{
    static const std::vector<UiFieldColumn> columns = {
        {1, 9285, UI_COL_GENERAL, 0, LTRUNIVID_ALIAS},
        {2, 9463, UI_COL_GENERAL, 2, LTRUNIVID_RX_ID},
        {3, 9577, UI_COL_CHECKBOX, 0, LTRUNIVID_TX_INHIBIT},
    };
    return columns;
}

const std::vector<UiFieldColumn>& GetLtrUnivIdOptionColumns()
{
    static const std::vector<UiFieldColumn> columns = {
        {1, 9457, UI_COL_CHECKBOX, 0, LTRUNIVID_CALL_LIGHT},
        {2, 9459, UI_COL_CHECKBOX, 0, LTRUNIVID_INTERCONNECT},
        {3, 9458, UI_COL_CHECKBOX, 0, LTRUNIVID_TRANSPONDER},
        {4, 9462, UI_COL_CHECKBOX, 0, LTRUNIVID_DATA_ONLY},
        {5, 2713, UI_COL_CHECKBOX, 0, LTRUNIVID_SIG_ENABLE},
        {6, 2714, UI_COL_CHECKBOX, 0, LTRUNIVID_SIG_SQUELCH},
    };
    return columns;
}

void RegisterLTRUnivIDWinReps(CUiDoc&)
{
    // Registers the texts and the two page templates that the representations below refer to by
    // id.
    RegisterLtrUnivIdWindowResources();
    auto* sheet = new CUiPsRep(ID_FUNC_LTRUNIVID, ID_FUNC_LTRUNIVID, IDS_LTRUNIVID_CAPTION, nullptr);
    auto* ids = new CUiPageWithTblRep(ID_FUNC_LTRUNIVID, IDD_LTRUNIVID_IDS, IDS_LTRUNIVID_ITEMS, sheet);
    UiAddColumns(ids, GetLtrUnivIdColumns());
    auto* options = new CUiPageWithTblRep(ID_FUNC_LTRUNIVID, IDD_LTRUNIVID_OPTIONS, IDS_LTRUNIVID_OPTIONS, sheet);
    UiAddColumns(options, GetLtrUnivIdOptionColumns());
    // The sheet is handed over last, when both pages and their columns are attached.
    QelAddWinRep(sheet);
}
