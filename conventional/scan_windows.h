// The scan-list window (window and command 36006): one scan list at a time
// in a sheet of four pages (general options, the designated transmit
// channel, the JX and signalling times, and the sixteen members in a grid),
// or every scan list as one row of a fourteen-column table.
//
// Its dialog templates and texts are registered by
// RegisterScanWindowResources; its window representations by
// RegisterScanWinReps and then RegisterScanTblWinReps.
#pragma once

#include "platform/ud/ud_pages.h"
#include "platform/ud/ud_table.h"
#include "platform/ud/ud_views.h"
#include "platform/ui/ui_winrep.h"

#include <vector>

class CUiDoc;

constexpr UINT ID_FUNC_SCAN = 36006;        // window and command id
constexpr UINT IDD_SCAN_GEN = 7004;         // "Общ."
constexpr UINT IDD_SCAN_TXCFG = 7003;       // "Конфигурация передачи"
constexpr UINT IDD_SCAN_ADV = 7000;         // "Дополнит."
constexpr UINT IDD_SCAN_MEMBERS = 6037;     // "Список"
constexpr UINT IDS_SCAN_CAPTION = 9538;     // "Список сканирования"

// Help topics of the pages.
constexpr UINT kScanGenHelpTopic = 138076;
constexpr UINT kScanTxCfgHelpTopic = 138075;
constexpr UINT kScanAdvHelpTopic = 138072;
constexpr UINT kScanMembersHelpTopic = 137109;

// One control of a record page and the field of the scan list it shows, in
// binding order; range edits take digits only.
const std::vector<UdFieldControl>& GetScanPageControls(UINT dialogId);

// A column of the scan-list table and its field.
const std::vector<UiFieldColumn>& GetScanTableColumns();

void RegisterScanWindowResources();

// Widens the columns of a grid still at the grid's default width so that
// their headers show whole, and at least to the widths given (pixels, column
// 1 first) for what the cells show; a layout the user saved stays.
void SetScanColumnWidths(CUiTblControlDlg* grid, const std::vector<int>& minimumWidths);

// A record page of the sheet: binds its controls to the scan list shown.
class CScanRecPage : public CudRecPage {
    DECLARE_DYNAMIC(CScanRecPage)
public:
    CScanRecPage(UINT dialogId, UINT helpTopic);
    BOOL ConnectDB(int recNum, const CDbParentArray& parents) override;
    void DoDataExchange(CDataExchange* dx) override;
    UINT GetHelpTopic() const { return m_nHelpTopic; }

protected:
    DECLARE_MESSAGE_MAP()
    LRESULT OnShowScanHelpTopic(WPARAM wParam, LPARAM lParam);
    UINT m_nHelpTopic;
};

class CScanGenPage : public CScanRecPage {
    DECLARE_DYNAMIC(CScanGenPage)
public:
    CScanGenPage() : CScanRecPage(IDD_SCAN_GEN, kScanGenHelpTopic) {}
};

class CScanTxCfgPage : public CScanRecPage {
    DECLARE_DYNAMIC(CScanTxCfgPage)
public:
    CScanTxCfgPage() : CScanRecPage(IDD_SCAN_TXCFG, kScanTxCfgHelpTopic) {}
};

class CScanAdvPage : public CScanRecPage {
    DECLARE_DYNAMIC(CScanAdvPage)
public:
    CScanAdvPage() : CScanRecPage(IDD_SCAN_ADV, kScanAdvHelpTopic) {}
};

// The grid of the members of the scan list shown (dialog 161 in page 6037):
// alias, personality and, on JX models, group.
class CScanMemTblPgDlg : public CudTblControlDlg {
    DECLARE_DYNAMIC(CScanMemTblPgDlg)
public:
    CScanMemTblPgDlg(UINT windowId, UINT dialogId, Am_Slot_Key partKey, CWnd* parent, int flag);
    BOOL ConnectDbColumns(int recNum, const CDbParentArray& parents) override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;

protected:
    DECLARE_MESSAGE_MAP()
    LRESULT OnScanHelpHitTest(WPARAM wParam, LPARAM lParam);
};

class CScanMemTblPage : public CudTblPage {
    DECLARE_DYNAMIC(CScanMemTblPage)
public:
    CScanMemTblPage();
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    CScanMemTblPgDlg* GetGrid() const { return m_pGrid; }

protected:
    DECLARE_MESSAGE_MAP()
    LRESULT OnShowScanHelpTopic(WPARAM wParam, LPARAM lParam);
    CScanMemTblPgDlg* m_pGrid = nullptr;
};

// The sheet, a child of its view: (window id, caption string, part key,
// view, two flags).
DECLARE_UD_REC_SHEET(CScanPSheet)

// The table of every scan list (dialog 161 in the table view).
DECLARE_UD_REC_TABLE(CScanTblDlg, UINT windowId, UINT captionId, Am_Slot_Key partKey, CWnd* parent, int flag)

// The record view and the table view, each switching to the other.
DECLARE_UD_VIEW_PAIR(CScanRecVw, CScanPSheet, CScanTblVw, CScanTblDlg, GetTable)
