// The phone and call-list windows: the phone systems (window and command
// 36002), a single-record view with a sheet of two pages (three on radios
// with JX trunking) and a table view; the phone list (36003), a table of
// numbers and names; the call list (33871), a table that only shows.
#pragma once

#include "tones/tones_windows.h"

#include <map>
#include <vector>

class CUiDoc;

constexpr UINT ID_FUNC_PHNSYS = 36002;
constexpr UINT IDD_PHNSYS_CONNECT = 7001;   // "Соединение"
constexpr UINT IDD_PHNSYS_TONE = 7002;      // "Конфигурация тона"
constexpr UINT IDD_PHNSYS_BASE = 9015;      // "Базовый канал"
constexpr UINT IDS_PHNSYS_WINDOW = 9519;    // "Телефонная система"
constexpr UINT ID_FUNC_PHONELIST = 36003;
constexpr UINT IDS_PHONELIST = 9572;        // "Список телефонов"
constexpr UINT ID_FUNC_CALLLIST = 33871;
constexpr UINT IDS_CALLLIST_WINDOW = 9082;  // "Список вызовов", the representation's name
constexpr UINT IDS_CALLLIST = 9104;         // "Список вызовов", the dialog's name
// Help topics of the two tables: the phone-list dialog (2506) and the call
// list (9020).
constexpr UINT HELP_TOPIC_PHONELIST = 0x20000 + 2506;
constexpr UINT HELP_TOPIC_CALLLIST = 0x20000 + 9020;

// The controls of the phone-system pages, by dialog id.
const std::map<UINT, std::vector<TonesControl>>& PhonePageControls();
const std::vector<TonesColumn>& GetPhnSysColumns();
const std::vector<TonesColumn>& GetPhoneListColumns();
const std::vector<TonesColumn>& GetCallListColumns();

void RegisterPhoneWindowResources();

// ---- Phone systems
class CPhnConnectPage : public CTonesRecPage {
    DECLARE_DYNAMIC(CPhnConnectPage)
public:
    CPhnConnectPage();
};
class CPhnToneCfgPage : public CTonesRecPage {
    DECLARE_DYNAMIC(CPhnToneCfgPage)
public:
    CPhnToneCfgPage();
};
class CPhoneRevertPage : public CTonesRecPage {
    DECLARE_DYNAMIC(CPhoneRevertPage)
public:
    CPhoneRevertPage();
};

// The base-channel page only on models with JX trunking.
class CPhnSysPSheet : public CudRecPSheet {
    DECLARE_DYNAMIC(CPhnSysPSheet)
public:
    CPhnSysPSheet(UINT windowId, UINT captionId, Am_Slot_Key partKey, CWnd* parent, int flag1, int flag2);
    void PostNcDestroy() override;
};

// Columns 9 and 10 name slot keys that no phone system holds: their cells
// stay empty and read-only.
class CPhnSysTblDlg : public CTonesTblDlg {
    DECLARE_DYNAMIC(CPhnSysTblDlg)
public:
    explicit CPhnSysTblDlg(CWnd* parent);
};

DECLARE_UD_VIEW_PAIR(CPhnSysRecVw, CPhnSysPSheet, CPhnSysTblVw, CPhnSysTblDlg, GetTable)

// ---- Phone list: the number column takes dial characters, the name column
// the phone-list name characters.
class CPhoneListTblDlg : public CTonesTblDlg {
    DECLARE_DYNAMIC(CPhoneListTblDlg)
public:
    explicit CPhoneListTblDlg(CWnd* parent);
};

class CPhoneListTblView : public CudNonRecVw {
    DECLARE_DYNCREATE(CPhoneListTblView)
public:
    void OnInitialUpdate() override;
    void OnDraw(CDC*) override {}
    CPhoneListTblDlg* GetDialog() const { return static_cast<CPhoneListTblDlg*>(m_pChildWnd); }
};

// ---- Call list: the entries follow the calls, the user edits nothing here.
class CCallListTblDlg : public CTonesTblDlg {
    DECLARE_DYNAMIC(CCallListTblDlg)
public:
    explicit CCallListTblDlg(CWnd* parent);
    BOOL CanDelete() override { return FALSE; }
    BOOL CanInsert() override { return FALSE; }
    BOOL CanAppend() override { return FALSE; }
    BOOL CanMove() override { return FALSE; }
};

class CCallListTblView : public CudNonRecVw {
    DECLARE_DYNCREATE(CCallListTblView)
public:
    void OnInitialUpdate() override;
    void OnDraw(CDC*) override {}
    CCallListTblDlg* GetDialog() const { return static_cast<CCallListTblDlg*>(m_pChildWnd); }
};
