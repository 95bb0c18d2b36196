// The application object CTavikApp: start-up (COM, the registry key, the
// framework's submenus, the 39 document templates, the main frame, the
// command line), exit, and the commands that need no document of their own:
// the Function menu that opens the feature windows, file open, the about
// box and the printable summary.
//
// Every feature window has its document template, all on resource 9844
// with the codeplug document.
//
// Command 34006 (the model-properties window) has no menu item, accelerator,
// toolbar button or tree node; it is carried out when it is sent as a
// command (WM_COMMAND 34006 to the main frame), and nothing else reaches it.
#pragma once

#include "app/password_dlg.h"
#include "document/doc_commands.h"
#include "platform/dev/udc_dr_cmdline.h"
#include "platform/mfc/mfc_app.h"

#include <cstddef>
#include <string>

class CMainFrame;

// The application GUID {3B7D2A90-41C6-4E85-A1F2-6C09D5E84B17}.
GUID GetAppGuid();
// "Orvanta\QEL\PYM\" followed by the GUID text.
extern const char* const kAppRegistryKeyPrefix;
extern const char* const kCodeplugFileFilter; // "Архивные файлы (*.cpg)|*.cpg|(*.srec)|*.srec||"
extern const char* const kInvalidFieldsSummaryText;

constexpr std::size_t kTemplateCount = 39;

// One document template of the table: which frame and view it pairs for
// which window.
enum class TemplateKind { NonRecord, Record };
enum class FrameKind { NonEditable, Editable, SingleRecord, MultiRecord };
struct TemplateRow {
    TemplateKind kind;
    FrameKind frame;
    const char* viewName;       // the view class of the window
    CRuntimeClass* viewClass;   // null while the window's feature is not built
    UINT windowId;
    bool tableView;             // the table view of a record window
};
// The 39 rows in the order the templates are made.
const TemplateRow* GetTemplateRows(std::size_t& count);

// The program's command line: the device command line (a file to open, a
// port to read the radio on) and the debug option "--debug", which offers
// the debug menu "Только отладка".
class CTavikCmdLine : public CudcDrCmdLine {
public:
    void ParseParam(const char* param, BOOL flag, BOOL last) override;
    bool IsDebug() const { return m_bDebug; }
    // Whether the command line holds more than the debug option.
    bool NamesMore() const { return m_bMore; }

private:
    bool m_bDebug = false;
    bool m_bMore = false;
};

class CTavikApp : public CWinApp {
    DECLARE_DYNAMIC(CTavikApp)
public:
    CTavikApp();
    ~CTavikApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;
    void WinHelp(DWORD_PTR data, UINT command = HELP_CONTEXT) override;

    // The template of row `index` of the table (null before start-up).
    CDocTemplate* GetTemplate(std::size_t index) const;
    CudcDrCmdLine* GetCommandLine() const { return m_pCmdLine; }
    CMainFrame* GetMainFrame() const;

    // Opens (or brings forward) the window of a Function-menu command for the
    // active codeplug. FALSE when the window is not offered.
    BOOL OnShowFeatureWindow(UINT commandId);

protected:
    DECLARE_MESSAGE_MAP()
    void OnFileOpen();
    void OnAppAbout();
    void OnPrintSummary();

private:
    void CreateDocTemplates();

    CTavikCmdLine* m_pCmdLine = nullptr;
    std::string m_strAppTitle;
    CPasswordPrompt m_passwordPrompt;
    ExtAppPathSource m_previousPathSource;
    bool m_bPathSourceSet = false;
    // The templates, each in its own member, in the order of the table.
    CDocTemplate* m_pTreeTemplate = nullptr;
    CDocTemplate* m_pMenuTemplate = nullptr;
    CDocTemplate* m_pOneTouchTemplate = nullptr;
    CDocTemplate* m_pCnvBtnTemplate = nullptr;
    CDocTemplate* m_pLtrBtnTemplate = nullptr;
    CDocTemplate* m_pMdfTemplate = nullptr;
    CDocTemplate* m_pRadCfgTemplate = nullptr;
    CDocTemplate* m_pCnvPerRecTemplate = nullptr;
    CDocTemplate* m_pCnvPerTblTemplate = nullptr;
    CDocTemplate* m_pPilvanSysRecTemplate = nullptr;
    CDocTemplate* m_pPilvanSysTblTemplate = nullptr;
    CDocTemplate* m_pCallListTemplate = nullptr;
    CDocTemplate* m_pPhoneListTemplate = nullptr;
    CDocTemplate* m_pZuvCallRecTemplate = nullptr;
    CDocTemplate* m_pZuvCallTblTemplate = nullptr;
    CDocTemplate* m_pPilvanCallRecTemplate = nullptr;
    CDocTemplate* m_pPilvanCallTblTemplate = nullptr;
    CDocTemplate* m_pRadInfoTemplate = nullptr;
    CDocTemplate* m_pSigCfgTemplate = nullptr;
    CDocTemplate* m_pZuvSysRecTemplate = nullptr;
    CDocTemplate* m_pZuvSysTblTemplate = nullptr;
    CDocTemplate* m_pLtrPerRecTemplate = nullptr;
    CDocTemplate* m_pLtrPerTblTemplate = nullptr;
    CDocTemplate* m_pLtrUnivIdTemplate = nullptr;
    CDocTemplate* m_pLtrSiteRecTemplate = nullptr;
    CDocTemplate* m_pLtrSiteTblTemplate = nullptr;
    CDocTemplate* m_pDtmfSysRecTemplate = nullptr;
    CDocTemplate* m_pDtmfSysTblTemplate = nullptr;
    CDocTemplate* m_pDtmfCallRecTemplate = nullptr;
    CDocTemplate* m_pDtmfCallTblTemplate = nullptr;
    CDocTemplate* m_pPerAsgnmtTemplate = nullptr;
    CDocTemplate* m_pPhnSysRecTemplate = nullptr;
    CDocTemplate* m_pPhnSysTblTemplate = nullptr;
    CDocTemplate* m_pScanRecTemplate = nullptr;
    CDocTemplate* m_pScanTblTemplate = nullptr;
    CDocTemplate* m_pZuvMsgRecTemplate = nullptr;
    CDocTemplate* m_pZuvMsgTblTemplate = nullptr;
    CDocTemplate* m_pZuvStatusRecTemplate = nullptr;
    CDocTemplate* m_pZuvStatusTblTemplate = nullptr;
    CDocTemplate* CTavikApp::*TemplateMember(std::size_t index) const;
};
