// The JX personality window (window and command 35010): one personality at
// a time in a sheet of seven pages (eight on mobile radios: the home data
// channel last), two of them grids of the personality's talk groups, or
// every personality as one read-only row of a nineteen-column table.
//
// Its dialog templates, texts and accelerator are registered by
// RegisterLTRPerWindowResources; its window representations by
// RegisterLTRPerWinReps and then RegisterLTRPerTblWinReps.
#pragma once

#include "platform/ud/ud_pages.h"
#include "platform/ud/ud_table.h"
#include "platform/ud/ud_views.h"
#include "platform/ui/ui_winrep.h"

#include <vector>

constexpr UINT ID_FUNC_LTRPER = 35010;       // window and command id
constexpr UINT IDS_LTRPER_CAPTION = 9486;    // "Персональность транкинга JX"
constexpr UINT IDD_LTRPER_SITE = 5500;       // "Доступ к сайту"
constexpr UINT IDD_LTRPER_GRP_ID = 5501;     // "ID групп"
constexpr UINT IDD_LTRPER_GRP_OPT = 5502;    // "Опции группы"
constexpr UINT IDD_LTRPER_UNIVID = 5503;     // "Список универсальных ID"
constexpr UINT IDD_LTRPER_SIGNAL = 5504;     // "Сигналинг"
constexpr UINT IDD_LTRPER_SCAN = 5505;       // "Сканирование"
constexpr UINT IDD_LTRPER_PHONE = 5506;      // "Телефон"
constexpr UINT IDD_LTRPER_DATA = 3009;       // "Баз. канал данных" (mobile radios)
constexpr UINT IDR_LTRPER_ACCEL = 3007;      // reveals the access rate on page 5500
constexpr UINT ID_LTRPER_SHOW_ACCESS_RATE = 38005;
constexpr UINT WM_LTRPER_FOCUS_SITE = 0x8014;
constexpr UINT IDC_LTRPER_SITE = 4463;
constexpr UINT IDC_LTRPER_ACCESS_RATE = 9853;
constexpr UINT IDC_LTRPER_ACCESS_RATE_LABEL = 9854;

// One control of a record page and the field it shows, in binding order.
const std::vector<UdFieldControl>& GetLTRPerPageControls(UINT dialogId);

// A column of a grid or of the table and its field.
const std::vector<UiFieldColumn>& GetLTRPerGroupIdColumns();
const std::vector<UiFieldColumn>& GetLTRPerGroupOptionColumns();
const std::vector<UiFieldColumn>& GetLTRPerTableColumns();

void RegisterLTRPerWindowResources();

// A record page bound to the personality shown.
class CLTRPerRecPage : public CudRecPage {
    DECLARE_DYNAMIC(CLTRPerRecPage)
public:
    explicit CLTRPerRecPage(UINT dialogId);
    BOOL ConnectDB(int recNum, const CDbParentArray& parents) override;
    void DoDataExchange(CDataExchange* dx) override;
};

// Page 5500: the access rate stays hidden until the accelerator of table
// 3007 shows it; the site combo box takes the focus on activation.
class CLTRPerSiteAccessPage : public CLTRPerRecPage {
    DECLARE_DYNAMIC(CLTRPerSiteAccessPage)
public:
    CLTRPerSiteAccessPage();
    ~CLTRPerSiteAccessPage() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnSetActive() override;

protected:
    DECLARE_MESSAGE_MAP()
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnFocusSite(WPARAM wParam, LPARAM lParam);
    HACCEL m_hAccel = nullptr;
};

// A grid of the groups of the personality shown (dialog 161 in page 5501 or
// 5502).
class CLTRPerGrpTblPgDlg : public CudTblControlDlg {
    DECLARE_DYNAMIC(CLTRPerGrpTblPgDlg)
public:
    CLTRPerGrpTblPgDlg(UINT windowId, UINT nameId, Am_Slot_Key partKey, CWnd* parent, UINT pageId);
    BOOL ConnectDbColumns(int recNum, const CDbParentArray& parents) override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    // The mouse-move event of the group-ID grid: no window keeps the capture.
    void OnMouseMoveDatatblctrl1(short button, short shift, long x, long y) override;

protected:
    DECLARE_MESSAGE_MAP()
    LRESULT OnGridHelpHitTest(WPARAM wParam, LPARAM lParam);
    UINT m_nPageId;
};

class CLTRPerGrpTblPage : public CudTblPage {
    DECLARE_DYNAMIC(CLTRPerGrpTblPage)
public:
    explicit CLTRPerGrpTblPage(UINT dialogId);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    CLTRPerGrpTblPgDlg* GetGrid() const { return m_pGrid; }

protected:
    CLTRPerGrpTblPgDlg* m_pGrid = nullptr;
};

DECLARE_UD_REC_SHEET(CLTRPerPSheet)

// The read-only table of every personality (dialog 161 in the table view).
DECLARE_UD_REC_TABLE(CLTRPerTblDlg, UINT windowId, UINT captionId, Am_Slot_Key partKey, CWnd* parent)

// The record view and the table view, each switching to the other.
DECLARE_UD_VIEW_PAIR(CLTRPerSRecVw, CLTRPerPSheet, CLTRPerTblVw, CLTRPerTblDlg, GetTable)
