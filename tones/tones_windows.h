// What the tone, DTMF and phone windows share: the tables of their controls
// and columns, the record page that binds a page's controls by its table,
// the table dialog that binds a row's columns by its table, and the dialog
// template of a page.
#pragma once

#include "platform/ud/ud_pages.h"
#include "platform/ud/ud_table.h"
#include "platform/ud/ud_views.h"
#include "platform/ui/ui_winrep.h"
#include "platform/win/resources.h"

#include <vector>

// Input masks of a bound edit or column.
enum class TonesMask { None, Num, Decimal1, DtmfDigits, Alias, DialString, Text };

// One control of a page and the field it shows.
struct TonesControl {
    UINT ctrlId;
    Am_Slot_Key fieldKey;
    bool range;          // bound as a range edit (0x80D3)
    const char* format;  // display format or null
    TonesMask mask;
};
// The controls of a page in binding order (empty for an unknown page).
const std::vector<TonesControl>& GetTonesPageControls(UINT dialogId);

// One column of a table: its number, field (0: registered, not bound) and mask.
using TonesColumn = UiMaskedColumn<TonesMask>;

// A record page of either window: binds its controls to the shown record.
class CTonesRecPage : public CudRecPage {
    DECLARE_DYNAMIC(CTonesRecPage)
public:
    CTonesRecPage(UINT dialogId, Am_Slot_Key partKey);
    BOOL ConnectDB(int recNum, const CDbParentArray& parents) override;
    void DoDataExchange(CDataExchange* dx) override;

private:
    Am_Slot_Key m_nPart;
};

// A table of a tones window. With a help topic it answers the framework's
// help request and the help hit-test with that topic (1 and -2).
class CTonesTblDlg : public CudRecTblDlg {
    DECLARE_DYNAMIC(CTonesTblDlg)
public:
    CTonesTblDlg(UINT windowId, UINT nameId, Am_Slot_Key partKey, const std::vector<TonesColumn>& columns,
                  CWnd* parent, UINT helpTopic = 0);
    BOOL ConnectDB(int row, const CDbParentArray& parents) override;
    BOOL OnInitDialog() override;
    void PostNcDestroy() override;

protected:
    DECLARE_MESSAGE_MAP()
    LRESULT OnHelpRequest(WPARAM, LPARAM);
    LRESULT OnHelpHitTest(WPARAM, LPARAM);

private:
    const std::vector<TonesColumn>& m_columns;
    UINT m_nHelpTopic;
};

// A new mask of the kind (null for none).
CUiEditMask* MakeTonesMask(TonesMask mask);

// Connects the columns of one row of a table to the fields of the row's
// record, each with its mask; a column of field 0 only has its title.
void ConnectTonesColumns(CudRecTblDlg& table, int row, const CDbParentArray& parents,
                         const std::vector<TonesColumn>& columns);

// The dialog template of a property page (a child with a caption, which the
// sheet shows as the page's tab).
win::DialogTemplate MakeTonesPage(UINT id, const char* caption, int cx, int cy, std::vector<win::DialogItem> items);

// The table representation hung on the window's main one (without that:
// the message, and nothing registered).
void RegisterTonesTable(UINT windowId, UINT nameId, const std::vector<TonesColumn>& columns);

