// The conventional-personality window (window and command 34000): one
// personality at a time in a sheet of six pages (seven on mobiles, whose
// seventh is the data-revert channel), or every personality as one row of a
// 47-column table.
//
// Its dialog templates and texts are registered by
// RegisterCnvPerWindowResources; its window representations by
// RegisterCnvPerWinReps and then RegisterCnvPerTblWinReps.
#pragma once

#include "platform/ud/ud_pages.h"
#include "platform/ud/ud_table.h"
#include "platform/ud/ud_views.h"

#include <vector>

class CUiEditMask;

constexpr UINT ID_FUNC_CNVPER = 34000;        // window and command id
constexpr UINT IDS_CNVPER_CAPTION = 9413;     // "Конвенциональная персональность"
constexpr UINT IDS_CNVPER_TBL_NAME = 9432;    // "Конвенциональная персональность"
constexpr UINT IDS_CNVPER_TBL_CAPTION = 9419; // "Таблица конв. персональностей"
constexpr UINT IDD_CNVPER_BASIC = 4501;
constexpr UINT IDD_CNVPER_OPTIONS = 4502;
constexpr UINT IDD_CNVPER_SIGNAL = 4503;
constexpr UINT IDD_CNVPER_SCAN = 4504;
constexpr UINT IDD_CNVPER_PHONE = 4505;
constexpr UINT IDD_CNVPER_ADV = 4506;
constexpr UINT IDD_CNVPER_DATARVT = 3008;
// The table's help topic: 0x20000 plus the empty dialog 2523 "Таблица конв.
// персональностей".
constexpr UINT kCnvPerTblHelpTopic = 0x209DB;
constexpr int kCnvPerTableColumns = 47;

// One control of a record page and the personality field it shows, in
// binding order: the connect message, the display format and the mask.
struct CnvPerControl {
    enum class Mask { None, Alias, Frequency, Tone, Hex };
    UINT ctrlId;
    Am_Slot_Key fieldKey;
    bool rangeEdit;     // an edit with its up-down over a range field
    const char* format; // null: none
    Mask mask;
};
const std::vector<CnvPerControl>& GetCnvPerPageControls(UINT dialogId);
// The mask of a row (null for none); the caller owns it.
CUiEditMask* MakeCnvPerMask(CnvPerControl::Mask mask);

// The dialogs of the sheet in tab order: the data-revert page on mobiles only.
std::vector<UINT> GetCnvPerSheetPages();

// A column of the table and its field: the column style (148 check box,
// 4094 the hexadecimal repeater access ID, 135 the rest) and the list kind
// (1 a list, 2 a squelch-code list, 0 none).
struct CnvPerColumn {
    int column;
    UINT nameId;
    int style;
    int kind;
    Am_Slot_Key fieldKey;
};
const std::vector<CnvPerColumn>& GetCnvPerTableColumns();

void RegisterCnvPerWindowResources();

// A record page of the sheet: binds its controls to the personality shown.
// Without a path for the personalities it binds nothing and leaves every
// control disabled.
class CCnvPerRecPage : public CudRecPage {
    DECLARE_DYNAMIC(CCnvPerRecPage)
public:
    explicit CCnvPerRecPage(UINT dialogId);
    BOOL ConnectDB(int recNum, const CDbParentArray& parents) override;
    void DoDataExchange(CDataExchange* dx) override;
};

#define TAVIK_CNVPER_PAGE(name, dialog)                            \
    class name : public CCnvPerRecPage {                           \
        DECLARE_DYNAMIC(name)                                      \
    public:                                                        \
        name() : CCnvPerRecPage(dialog) {}                         \
    };
TAVIK_CNVPER_PAGE(CCnvPerBasicPage, IDD_CNVPER_BASIC)
TAVIK_CNVPER_PAGE(CCnvPerOptionsPage, IDD_CNVPER_OPTIONS)
TAVIK_CNVPER_PAGE(CCnvPerSignalPage, IDD_CNVPER_SIGNAL)
TAVIK_CNVPER_PAGE(CCnvPerScanPage, IDD_CNVPER_SCAN)
TAVIK_CNVPER_PAGE(CCnvPerPhonePage, IDD_CNVPER_PHONE)
TAVIK_CNVPER_PAGE(CCnvPerAdvPage, IDD_CNVPER_ADV)
TAVIK_CNVPER_PAGE(CCnvPerDataRvtPage, IDD_CNVPER_DATARVT)
#undef TAVIK_CNVPER_PAGE

// The sheet, a child of its view: (window id, caption string, part key,
// view, two flags).
class CCnvPerPSheet : public CudRecPSheet {
    DECLARE_DYNAMIC(CCnvPerPSheet)
public:
    CCnvPerPSheet(UINT windowId, UINT captionId, Am_Slot_Key partKey, CWnd* parent, int flag1, int flag2);
    void PostNcDestroy() override;
};

// The table of every personality (dialog 161 in the table view).
class CCnvPerTblDlg : public CudRecTblDlg {
    DECLARE_DYNAMIC(CCnvPerTblDlg)
public:
    CCnvPerTblDlg(UINT windowId, UINT nameId, Am_Slot_Key partKey, CWnd* parent);
    BOOL ConnectDB(int row, const CDbParentArray& parents) override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void PostNcDestroy() override;
    // The data-revert columns 44-47 belong to mobiles only.
    BOOL IsHiddenByApplication(int column) override;

protected:
    DECLARE_MESSAGE_MAP()
    LRESULT OnShowTableHelp(WPARAM wParam, LPARAM lParam);
    LRESULT OnTableHelpHitTest(WPARAM wParam, LPARAM lParam);
};

class CCnvPerSRecVw : public CudSingleRecVw {
    DECLARE_DYNCREATE(CCnvPerSRecVw)
public:
    void OnInitialUpdate() override;
    void OnDraw(CDC*) override {}
    CCnvPerPSheet* GetSheet() const { return static_cast<CCnvPerPSheet*>(m_pChildWnd); }

protected:
    DECLARE_MESSAGE_MAP()
    void OnTable();
};

class CCnvPerTblVw : public CudTblVw {
    DECLARE_DYNCREATE(CCnvPerTblVw)
public:
    void OnInitialUpdate() override;
    void OnDraw(CDC*) override {}
    CCnvPerTblDlg* GetTable() const { return static_cast<CCnvPerTblDlg*>(m_pChildWnd); }
    // The two commands back to the record view are the view's own, before
    // the table's.
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;

protected:
    DECLARE_MESSAGE_MAP()
    void OnSingleRecord();
    void OnWindowPosChanged(WINDOWPOS* pos);
};
