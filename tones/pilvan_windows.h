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

DECLARE_UD_VIEW_PAIR(CPILVANSysSRecVw, CPILVANSysPSheet, CPILVANSysTblView, CPILVANSysTblDlg, GetTable)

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

DECLARE_UD_VIEW_PAIR(CPilvanCallRecView, CPilvanCallPSheet, CPilvanCallTblView, CPilvanCallTblDlg, GetTable)

