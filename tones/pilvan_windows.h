// The Pilvan windows: the systems (window and command 34005) and the calls
// (33889), each a single-record view with a sheet and a table view. The
// document registers their representations; their dialog templates and
// texts are registered with the representations.
#pragma once

#include "platform/ud/ud_pages.h"
#include "platform/ud/ud_table.h"
#include "platform/ud/ud_views.h"

#include "tones/tones_windows.h"

#include <map>
#include <vector>

class CUiDoc;

constexpr UINT ID_FUNC_PILVANSYS = 34005;
constexpr UINT IDD_PILVANSYS_BASIC = 4516;   // "Базов."
constexpr UINT IDD_PILVANSYS_CALL = 4517;    // "Оповещ. о вызове / Rindo"
constexpr UINT IDD_PILVANSYS_TONES = 4518;   // "Звук индивидуальных ID"
constexpr UINT ID_FUNC_PILVANCALL = 33889;
constexpr UINT IDD_PILVANCALL_BASIC = 2269;  // "Базов."
constexpr UINT IDD_PILVANCALL_FORMAT = 2283; // "Формат"

const std::vector<TonesColumn>& GetPilvanSysColumns();
const std::vector<TonesColumn>& GetPilvanCallColumns();
// The controls of the Pilvan pages, by dialog id.
const std::map<UINT, std::vector<TonesControl>>& PilvanPageControls();

void RegisterPilvanWindowResources();

// ---- Systems
class CPILVANSysBasicPage : public CTonesRecPage {
    DECLARE_DYNAMIC(CPILVANSysBasicPage)
public:
    CPILVANSysBasicPage();
};
class CPILVANSysCallPage : public CTonesRecPage {
    DECLARE_DYNAMIC(CPILVANSysCallPage)
public:
    CPILVANSysCallPage();
};
class CPILVANSysTonesPage : public CTonesRecPage {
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

class CPILVANSysTblDlg : public CTonesTblDlg {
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
class CPilvanCallBasicPage : public CTonesRecPage {
    DECLARE_DYNAMIC(CPilvanCallBasicPage)
public:
    CPilvanCallBasicPage();
};
class CPilvanCallFormatPage : public CTonesRecPage {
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

class CPilvanCallTblDlg : public CTonesTblDlg {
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

