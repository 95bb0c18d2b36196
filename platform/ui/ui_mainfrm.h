// The main frame base: the option store, the options sheet, the
// application's print, import and export submenus and the table
// configuration switch.
//
// Options are texts under text keys. The store is program-wide (one main
// frame), so formulas and tests read it without a frame; each saved value is
// also written to the registry under the application's key, section
// "Options", and read back from there by GetOptionValueFromRegistry.
// Booleans are the exact texts "TRUE" and "FALSE"; IsOptionTrue takes only
// the exact "TRUE" as true.
#pragma once

#include "platform/mfc/mfc_app.h"
#include "platform/mfc/mfc_frame.h"

#include <optional>

class CUiPSheet;

constexpr UINT ID_UI_OPTIONS = 32835;          // "&Опции..."
extern const char* const UI_OPTION_TRUE;       // "TRUE"
extern const char* const UI_OPTION_FALSE;      // "FALSE"
extern const char* const UI_OPTIONS_SECTION;   // "Options"
extern const char* const UI_TBL_VW_DEF;        // "TBL_VW_DEF": table layouts

class CUiMFrmWnd : public CMDIFrameWnd {
    DECLARE_DYNAMIC(CUiMFrmWnd)
public:
    CUiMFrmWnd();
    ~CUiMFrmWnd() override;

    // ---- Before the frame exists (application start-up)
    static void SetAppPrintChoicesSubMenu(UINT menuId);
    static void SetAppImportSubMenu(UINT menuId);
    static void SetAppExportSubMenu(UINT menuId);
    static UINT GetAppPrintChoicesSubMenu();
    static UINT GetAppImportSubMenu();
    static UINT GetAppExportSubMenu();
    // Table windows keep their column widths and hidden columns from now on.
    static void SetTableConfiguration(BOOL on = TRUE);
    static BOOL IsTableConfigurationOn();

    // ---- Option store
    // The value of an option, empty when there is none.
    static CString GetOptionValue(const char* key);
    // FALSE (value emptied) when the option has no value.
    static BOOL GetOptionValue(const char* key, CString& value);
    // Stores a value (and writes it to the registry when the application has
    // a registry key).
    static void SaveOptionValue(const char* key, const char* value);
    // The value the registry holds for an option, or none.
    static std::optional<CString> GetOptionValueFromRegistry(const char* key);
    // Whether an option holds exactly "TRUE".
    static BOOL IsOptionTrue(const char* key);
    // Forgets every option value held in memory (tests; a new start).
    static void ResetOptions();

    // ---- Table layouts ("TBL_VW_DEF"), per table name
    static BOOL LoadTableLayout(const CString& tableName, CString& layout);
    static void SaveTableLayout(const CString& tableName, const CString& layout);

    // ---- Hooks of the application's frame
    // Fills the option store (registry value or default for each key).
    virtual void InitOptionDefaults() {}
    // Adds the application's pages to the options sheet (which owns them).
    virtual void AddOptionPages(CUiPSheet* sheet) { (void)sheet; }

    BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, CWnd* parent = nullptr,
                   CCreateContext* context = nullptr) override;
    // Puts the application's print, import and export submenus into the
    // first popup of a menu (before its last item), unless they are there.
    static void InsertAppSubMenus(HMENU menu);

    // The options sheet (command 32835); answers the sheet's result.
    INT_PTR ShowOptionsSheet();

    // Before a command is routed, the before-command hook runs (the text
    // being typed into a bound edit is written first).
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;

protected:
    DECLARE_MESSAGE_MAP()
    int OnCreate(LPCREATESTRUCT cs);
    // Closing the program by its close box or Alt+F4 first writes what is
    // being typed, as the Exit command does; a refused value keeps it open.
    void OnClose();
    void OnOptions();
};
