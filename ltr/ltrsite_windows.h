// The JX site window (window and command 35007) and the universal-ID list
// window (35008).
//
// Site window: one site at a time in a sheet of three pages (the site-wide
// settings, the twenty repeaters, their advanced options), or every site as
// one read-only row of an eight-column table.
// Universal-ID window: one list at a time in a sheet of two grids, each with
// the list's four IDs (the IDs with their alias, and their options); it has
// no table view.
//
// Dialog templates and texts: RegisterLtrSiteWindowResources and
// RegisterLtrUnivIdWindowResources; window representations:
// RegisterLTRSiteWinReps, RegisterLTRSiteTblWinReps, RegisterLTRUnivIDWinReps
// (ltr/ltr.h).
#pragma once

#include "platform/ud/ud_pages.h"
#include "platform/ud/ud_table.h"
#include "platform/ud/ud_views.h"
#include "platform/ui/ui_winrep.h"

#include <vector>

// ---- Site window
constexpr UINT ID_FUNC_LTRSITE = 35007;        // window and command id
constexpr UINT IDS_LTRSITE_CAPTION = 9585;     // "Сайт транкинга JX"
constexpr UINT IDS_LTRSITE_TABLE = 9588;       // the site table's name
constexpr UINT IDD_LTRSITE_SYSTEM = 5516;      // "Система"
constexpr UINT IDD_LTRSITE_RPTR = 4534;        // "Ретрансляторы"
constexpr UINT IDD_LTRSITE_ADV = 4535;         // "Дополнит."
constexpr UINT IDS_LTRSITE_RPTR_GRID = 9587;   // "Ретрансляторы сайта транкинга JX"
constexpr UINT IDS_LTRSITE_ADV_GRID = 9578;    // "Сайт транкинга JX - дополнит."
constexpr UINT IDC_LTRSITE_INTERMEDIATE = 4488; // "Промежуточный канал": hidden, bound to nothing

// Help topics: 0x20000 + the page's dialog id.
constexpr UINT kLtrSiteHelpBase = 0x20000;

// ---- Universal-ID window
constexpr UINT ID_FUNC_LTRUNIVID = 35008;      // window and command id
constexpr UINT IDS_LTRUNIVID_CAPTION = 9495;   // "Список унив. ID транкинга JX"
constexpr UINT IDD_LTRUNIVID_IDS = 5514;       // "Универсальные ID"
constexpr UINT IDD_LTRUNIVID_OPTIONS = 5515;   // "Опции"
constexpr UINT kLtrUnivIdIdsHelpTopic = 136586;
constexpr UINT kLtrUnivIdOptionsHelpTopic = 136587;

// A control of the site page and the site field it shows, in binding order;
// the range edit takes digits only.
const std::vector<UdFieldControl>& GetLtrSiteSystemControls();

// A grid or table column: number, name string, column type, flag, field.
const std::vector<UiFieldColumn>& GetLtrSiteRptrColumns();
const std::vector<UiFieldColumn>& GetLtrSiteAdvColumns();
const std::vector<UiFieldColumn>& GetLtrSiteTableColumns();
const std::vector<UiFieldColumn>& GetLtrUnivIdColumns();
const std::vector<UiFieldColumn>& GetLtrUnivIdOptionColumns();

void RegisterLtrSiteWindowResources();
void RegisterLtrUnivIdWindowResources();

// A grid of a table page over the child records of the record the sheet
// shows (the repeaters of a site, the IDs of a list): one row per child
// record, the given columns bound to their fields; help mode over it opens
// the page's topic.
class CLtrChildGridDlg : public CudTblControlDlg {
    DECLARE_DYNAMIC(CLtrChildGridDlg)
public:
    CLtrChildGridDlg(UINT windowId, UINT nameId, Am_Slot_Key partKey, CWnd* parent, Am_Slot_Key childKey,
                     const std::vector<UiFieldColumn>& columns, UINT helpTopic);
    BOOL ConnectDbColumns(int recNum, const CDbParentArray& parents) override;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    UINT GetHelpTopic() const { return m_nHelpTopic; }

protected:
    DECLARE_MESSAGE_MAP()
    LRESULT OnGridHelpHitTest(WPARAM wParam, LPARAM lParam);
    // Widens the columns narrower than their header or than the given
    // number of characters (column 1 first); never narrows one.
    void WidenColumns(const std::vector<std::size_t>& textLengths);
    Am_Slot_Key m_nChildKey;
    const std::vector<UiFieldColumn>& m_columns;
    UINT m_nHelpTopic;
};

// The grids of the two windows.
class CLTRSiteRptrTblPgDlg : public CLtrChildGridDlg {
    DECLARE_DYNAMIC(CLTRSiteRptrTblPgDlg)
public:
    CLTRSiteRptrTblPgDlg(UINT windowId, UINT nameId, Am_Slot_Key partKey, CWnd* parent);
};
class CLTRSiteAdvTblPgDlg : public CLtrChildGridDlg {
    DECLARE_DYNAMIC(CLTRSiteAdvTblPgDlg)
public:
    CLTRSiteAdvTblPgDlg(UINT windowId, UINT nameId, Am_Slot_Key partKey, CWnd* parent);
};
class CLTRUnivIDListTblPgDlg : public CLtrChildGridDlg {
    DECLARE_DYNAMIC(CLTRUnivIDListTblPgDlg)
public:
    CLTRUnivIDListTblPgDlg(UINT windowId, UINT nameId, Am_Slot_Key partKey, CWnd* parent);
};
class CLTRUnivIDListOptTblPgDlg : public CLtrChildGridDlg {
    DECLARE_DYNAMIC(CLTRUnivIDListOptTblPgDlg)
public:
    CLTRUnivIDListOptTblPgDlg(UINT windowId, UINT nameId, Am_Slot_Key partKey, CWnd* parent);
};

// A page that holds one such grid (made on template 161 when the page is);
// the framework's help request opens its topic.
class CLtrChildGridPage : public CudTblPage {
    DECLARE_DYNAMIC(CLtrChildGridPage)
public:
    CLtrChildGridPage(UINT dialogId, UINT windowId, UINT helpTopic);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    CLtrChildGridDlg* GetGrid() const { return m_pGrid; }
    UINT GetHelpTopic() const { return m_nHelpTopic; }

protected:
    DECLARE_MESSAGE_MAP()
    virtual CLtrChildGridDlg* MakeGrid() = 0;
    LRESULT OnShowGridHelpTopic(WPARAM wParam, LPARAM lParam);
    UINT m_nWindowId;
    UINT m_nHelpTopic;
    CLtrChildGridDlg* m_pGrid = nullptr;
};

// ---- Site window classes
class CLTRSiteSystemPage : public CudRecPage {
    DECLARE_DYNAMIC(CLTRSiteSystemPage)
public:
    CLTRSiteSystemPage();
    BOOL ConnectDB(int recNum, const CDbParentArray& parents) override;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
};

class CLTRSiteRptrTblPage : public CLtrChildGridPage {
    DECLARE_DYNAMIC(CLTRSiteRptrTblPage)
public:
    CLTRSiteRptrTblPage();

protected:
    CLtrChildGridDlg* MakeGrid() override;
};

class CLTRSiteAdvTblPage : public CLtrChildGridPage {
    DECLARE_DYNAMIC(CLTRSiteAdvTblPage)
public:
    CLTRSiteAdvTblPage();

protected:
    CLtrChildGridDlg* MakeGrid() override;
};

// The sheet, a child of its view: (window id, caption string, part key,
// view, two flags).
class CLTRSitePSheet : public CudRecPSheet {
    DECLARE_DYNAMIC(CLTRSitePSheet)
public:
    CLTRSitePSheet(UINT windowId, UINT captionId, Am_Slot_Key partKey, CWnd* parent, int flag1, int flag2);
    void PostNcDestroy() override;
};

// The table of every site (dialog 161 in the table view); every cell is
// read-only.
class CLTRSiteTblDlg : public CudRecTblDlg {
    DECLARE_DYNAMIC(CLTRSiteTblDlg)
public:
    CLTRSiteTblDlg(UINT windowId, UINT captionId, Am_Slot_Key partKey, CWnd* parent, int flag);
    BOOL ConnectDB(int row, const CDbParentArray& parents) override;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCellBeginEdit(int row, int column) override;
    BOOL OnCellEndEdit(int row, int column, const std::string& text) override;
    BOOL CanDelete() override { return FALSE; }
    BOOL CanInsert() override { return FALSE; }
    BOOL CanAppend() override { return FALSE; }
    void PostNcDestroy() override;
};

// The record view and the table view, each switching to the other.
DECLARE_UD_VIEW_PAIR(CLTRSiteSRecVw, CLTRSitePSheet, CLTRSiteTblVw, CLTRSiteTblDlg, GetTable)

// ---- Universal-ID window classes
class CLTRUnivIDListTblPage : public CLtrChildGridPage {
    DECLARE_DYNAMIC(CLTRUnivIDListTblPage)
public:
    CLTRUnivIDListTblPage();

protected:
    CLtrChildGridDlg* MakeGrid() override;
};

class CLTRUnivIDListOptTblPage : public CLtrChildGridPage {
    DECLARE_DYNAMIC(CLTRUnivIDListOptTblPage)
public:
    CLTRUnivIDListOptTblPage();

protected:
    CLtrChildGridDlg* MakeGrid() override;
};

class CLTRUnivIDPSheet : public CudRecPSheet {
    DECLARE_DYNAMIC(CLTRUnivIDPSheet)
public:
    CLTRUnivIDPSheet(UINT windowId, UINT captionId, Am_Slot_Key partKey, CWnd* parent, int flag1, int flag2);
    void PostNcDestroy() override;
};

class CLTRUnivIDSRecVw : public CudSingleRecVw {
    DECLARE_DYNCREATE(CLTRUnivIDSRecVw)
public:
    void OnInitialUpdate() override;
    void OnDraw(CDC*) override {}
    CLTRUnivIDPSheet* GetSheet() const { return static_cast<CLTRUnivIDPSheet*>(m_pChildWnd); }
};
