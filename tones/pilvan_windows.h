// The Pilvan windows: the systems (window and command 34005) and the calls
// (33889), each a single-record view with a sheet and a table view. The
// document registers their representations; their dialog templates and
// texts are registered with the representations.
#pragma once

#include "platform/ud/ud_pages.h"
#include "platform/ud/ud_table.h"
#include "platform/ud/ud_views.h"

#include <vector>

class CUiDoc;

constexpr UINT ID_FUNC_PILVANSYS = 34005;
constexpr UINT IDD_PILVANSYS_BASIC = 4516;   // "Базов."
constexpr UINT IDD_PILVANSYS_CALL = 4517;    // "Оповещ. о вызове / Rindo"
constexpr UINT IDD_PILVANSYS_TONES = 4518;   // "Звук индивидуальных ID"
constexpr UINT ID_FUNC_PILVANCALL = 33889;
constexpr UINT IDD_PILVANCALL_BASIC = 2269;  // "Базов."
constexpr UINT IDD_PILVANCALL_FORMAT = 2283; // "Формат"

// Input masks of a bound edit or column.
enum class PilvanMask { None, Num, Decimal1 };

// One control of a page and the field it shows.
struct PilvanControl {
    UINT ctrlId;
    Am_Slot_Key fieldKey;
    bool range;          // bound as a range edit (0x80D3)
    const char* format;  // display format or null
    PilvanMask mask;
};
// The controls of a page in binding order (empty for an unknown page).
const std::vector<PilvanControl>& GetPilvanPageControls(UINT dialogId);

// One column of a table: its number, field (0: registered, not bound) and mask.
struct PilvanColumn {
    int column;
    UINT nameId;
    int type;
    int flag;
    Am_Slot_Key fieldKey;
    PilvanMask mask;
};
const std::vector<PilvanColumn>& GetPilvanSysColumns();
const std::vector<PilvanColumn>& GetPilvanCallColumns();

void RegisterPilvanWindowResources();

// A record page of either window: binds its controls to the shown record.
class CPilvanRecPage : public CudRecPage {
    DECLARE_DYNAMIC(CPilvanRecPage)
public:
    CPilvanRecPage(UINT dialogId, Am_Slot_Key partKey);
    BOOL ConnectDB(int recNum, const CDbParentArray& parents) override;
    void DoDataExchange(CDataExchange* dx) override;

private:
    Am_Slot_Key m_nPart;
};

// A table of either window.
class CPilvanTblDlg : public CudRecTblDlg {
    DECLARE_DYNAMIC(CPilvanTblDlg)
public:
    CPilvanTblDlg(UINT windowId, UINT nameId, Am_Slot_Key partKey, const std::vector<PilvanColumn>& columns,
                  CWnd* parent);
    BOOL ConnectDB(int row, const CDbParentArray& parents) override;
    BOOL OnInitDialog() override;
    void PostNcDestroy() override;

private:
    const std::vector<PilvanColumn>& m_columns;
};

// ---- Systems
class CPILVANSysBasicPage : public CPilvanRecPage {
    DECLARE_DYNAMIC(CPILVANSysBasicPage)
public:
    CPILVANSysBasicPage();
};
class CPILVANSysCallPage : public CPilvanRecPage {
    DECLARE_DYNAMIC(CPILVANSysCallPage)
public:
    CPILVANSysCallPage();
};
class CPILVANSysTonesPage : public CPilvanRecPage {
    DECLARE_DYNAMIC(CPILVANSysTonesPage)
public:
    CPILVANSysTonesPage();
};

class CPILVANSysPSheet : public CudRecPSheet {
    DECLARE_DYNAMIC(CPILVANSysPSheet)
public:
    CPILVANSysPSheet(UINT windowId, UINT captionId, Am_Slot_Key partKey, CWnd* parent, int flag1, int flag2);
    void PostNcDestroy() override;
};

class CPILVANSysTblDlg : public CPilvanTblDlg {
    DECLARE_DYNAMIC(CPILVANSysTblDlg)
public:
    explicit CPILVANSysTblDlg(CWnd* parent);
};

class CPILVANSysSRecVw : public CudSingleRecVw {
    DECLARE_DYNCREATE(CPILVANSysSRecVw)
public:
    void OnInitialUpdate() override;
    void OnDraw(CDC*) override {}
    CPILVANSysPSheet* GetSheet() const { return static_cast<CPILVANSysPSheet*>(m_pChildWnd); }

protected:
    DECLARE_MESSAGE_MAP()
    void OnTable();
};

class CPILVANSysTblView : public CudTblVw {
    DECLARE_DYNCREATE(CPILVANSysTblView)
public:
    void OnInitialUpdate() override;
    void OnDraw(CDC*) override {}

protected:
    DECLARE_MESSAGE_MAP()
    void OnSingleRecord();
};

// ---- Calls
class CPilvanCallBasicPage : public CPilvanRecPage {
    DECLARE_DYNAMIC(CPilvanCallBasicPage)
public:
    CPilvanCallBasicPage();
};
class CPilvanCallFormatPage : public CPilvanRecPage {
    DECLARE_DYNAMIC(CPilvanCallFormatPage)
public:
    CPilvanCallFormatPage();
};

class CPilvanCallPSheet : public CudRecPSheet {
    DECLARE_DYNAMIC(CPilvanCallPSheet)
public:
    CPilvanCallPSheet(UINT windowId, UINT captionId, Am_Slot_Key partKey, CWnd* parent, int flag1, int flag2);
    void PostNcDestroy() override;
};

class CPilvanCallTblDlg : public CPilvanTblDlg {
    DECLARE_DYNAMIC(CPilvanCallTblDlg)
public:
    explicit CPilvanCallTblDlg(CWnd* parent);
};

class CPilvanCallRecView : public CudSingleRecVw {
    DECLARE_DYNCREATE(CPilvanCallRecView)
public:
    void OnInitialUpdate() override;
    void OnDraw(CDC*) override {}
    CPilvanCallPSheet* GetSheet() const { return static_cast<CPilvanCallPSheet*>(m_pChildWnd); }

protected:
    DECLARE_MESSAGE_MAP()
    void OnTable();
};

class CPilvanCallTblView : public CudTblVw {
    DECLARE_DYNCREATE(CPilvanCallTblView)
public:
    void OnInitialUpdate() override;
    void OnDraw(CDC*) override {}

protected:
    DECLARE_MESSAGE_MAP()
    void OnSingleRecord();
};

// The application's template that shows viewClass (null when none).
CDocTemplate* FindPilvanTemplate(CRuntimeClass* viewClass);
