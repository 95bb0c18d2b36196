// The DTMF windows: the systems (window and command 36007), a single-record
// view with a sheet of three pages and a table view; the calls (33884), a
// single-record view with a record dialog and a table view.
#pragma once

#include "tones/tones_windows.h"

#include <map>
#include <vector>

class CUiDoc;

constexpr UINT ID_FUNC_DTMFSYS = 36007;
constexpr UINT IDD_DTMFSYS_BASIC = 5507;   // "Базов."
constexpr UINT IDD_DTMFSYS_CALL = 5508;    // "Оповещ. о вызове / Rindo"
constexpr UINT IDD_DTMFSYS_ADV = 5509;     // "Дополнит."
constexpr UINT ID_FUNC_DTMFCALL = 33884;
constexpr UINT IDD_DTMFCALL_REC = 5511;    // the record dialog

// The controls of the DTMF pages and record dialog, by dialog id.
const std::map<UINT, std::vector<TonesControl>>& DtmfPageControls();
const std::vector<TonesColumn>& GetDtmfSysColumns();
const std::vector<TonesColumn>& GetDtmfCallColumns();

void RegisterDtmfWindowResources();

// ---- Systems
class CDtmfSysBasicPage : public CTonesRecPage {
    DECLARE_DYNAMIC(CDtmfSysBasicPage)
public:
    CDtmfSysBasicPage();
};
class CDtmfSysCallPage : public CTonesRecPage {
    DECLARE_DYNAMIC(CDtmfSysCallPage)
public:
    CDtmfSysCallPage();
};
class CDtmfSysAdvPage : public CTonesRecPage {
    DECLARE_DYNAMIC(CDtmfSysAdvPage)
public:
    CDtmfSysAdvPage();
};

class CDtmfSysPSheet : public CudRecPSheet {
    DECLARE_DYNAMIC(CDtmfSysPSheet)
public:
    CDtmfSysPSheet(UINT windowId, UINT captionId, Am_Slot_Key partKey, CWnd* parent, int flag1, int flag2);
    void PostNcDestroy() override;
};

class CDtmfSysTblDlg : public CTonesTblDlg {
    DECLARE_DYNAMIC(CDtmfSysTblDlg)
public:
    explicit CDtmfSysTblDlg(CWnd* parent);
};

DECLARE_UD_VIEW_PAIR(CDtmfSysSRecVw, CDtmfSysPSheet, CDtmfSysTblVw, CDtmfSysTblDlg, GetTable)

// ---- Calls
class CDtmfCallRecDlg : public CXchgRecDlg {
    DECLARE_DYNAMIC(CDtmfCallRecDlg)
public:
    explicit CDtmfCallRecDlg(CWnd* parent);
    BOOL ConnectDB(int recNum, const CDbParentArray& parents) override;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void PostNcDestroy() override;
};

class CDtmfCallTblDlg : public CTonesTblDlg {
    DECLARE_DYNAMIC(CDtmfCallTblDlg)
public:
    explicit CDtmfCallTblDlg(CWnd* parent);
};

DECLARE_UD_VIEW_PAIR_OF(CDtmfCallRecVw, CDtmfCallRecDlg, GetDialog, CDtmfCallTblVw, CDtmfCallTblDlg, GetTable)
