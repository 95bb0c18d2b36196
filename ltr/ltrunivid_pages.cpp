// The pages of the universal-ID list window: the IDs and their options, each
// a grid of the list's four IDs.
#include "ltr/ltr_resources.h"
#include "ltr/ltrsite_windows.h"
#include "ltr/ltrunivid.h"

// Supplies the two pages of the universal-ID list window and the grid each one holds. A page names
// its dialog template and help topic, and its MakeGrid creates the matching grid dialog with the
// page as parent. Both grids read the same nested ID records and differ in their columns, so an
// ID's alias and its options belong to one record.
IMPLEMENT_DYNAMIC(CLTRUnivIDListTblPgDlg, CLtrChildGridDlg)
IMPLEMENT_DYNAMIC(CLTRUnivIDListOptTblPgDlg, CLtrChildGridDlg)
IMPLEMENT_DYNAMIC(CLTRUnivIDListTblPage, CLtrChildGridPage)
IMPLEMENT_DYNAMIC(CLTRUnivIDListOptTblPage, CLtrChildGridPage)

CLTRUnivIDListTblPgDlg::CLTRUnivIDListTblPgDlg(UINT windowId, UINT nameId, Am_Slot_Key partKey, CWnd* parent)
    : CLtrChildGridDlg(windowId, nameId, partKey, parent, LTRUNIVID_ITEM_RECSET, GetLtrUnivIdColumns(),
                       kLtrUnivIdIdsHelpTopic)
{
}

CLTRUnivIDListOptTblPgDlg::CLTRUnivIDListOptTblPgDlg(UINT windowId, UINT nameId, Am_Slot_Key partKey, CWnd* parent)
    : CLtrChildGridDlg(windowId, nameId, partKey, parent, LTRUNIVID_ITEM_RECSET, GetLtrUnivIdOptionColumns(),
                       kLtrUnivIdOptionsHelpTopic)
{
}

CLTRUnivIDListTblPage::CLTRUnivIDListTblPage()
    : CLtrChildGridPage(IDD_LTRUNIVID_IDS, ID_FUNC_LTRUNIVID, kLtrUnivIdIdsHelpTopic)
{
}

CLtrChildGridDlg* CLTRUnivIDListTblPage::MakeGrid()
{
    // The window and name ids are those RegisterLTRUnivIDWinReps gives this page's representation;
    // change them together.
    return new CLTRUnivIDListTblPgDlg(ID_FUNC_LTRUNIVID, IDS_LTRUNIVID_ITEMS, LTRUNIVID_RECSET, this);
}

CLTRUnivIDListOptTblPage::CLTRUnivIDListOptTblPage()
    : CLtrChildGridPage(IDD_LTRUNIVID_OPTIONS, ID_FUNC_LTRUNIVID, kLtrUnivIdOptionsHelpTopic)
{
}

CLtrChildGridDlg* CLTRUnivIDListOptTblPage::MakeGrid()
{
    return new CLTRUnivIDListOptTblPgDlg(ID_FUNC_LTRUNIVID, IDS_LTRUNIVID_OPTIONS, LTRUNIVID_RECSET, this);
}
