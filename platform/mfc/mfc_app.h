// The application object, command line, recent-file list, profile settings
// in the registry store, and the Afx... helpers.
#pragma once

#include "platform/mfc/mfc_dialog.h"
#include "platform/mfc/mfc_frame.h"

#include <string>
#include <vector>

// Standard command ids.
constexpr UINT ID_FILE_NEW = 0xE100;
constexpr UINT ID_FILE_OPEN = 0xE101;
constexpr UINT ID_FILE_CLOSE = 0xE102;
constexpr UINT ID_FILE_SAVE = 0xE103;
constexpr UINT ID_FILE_SAVE_AS = 0xE104;
constexpr UINT ID_FILE_PAGE_SETUP = 0xE105;
constexpr UINT ID_FILE_PRINT_SETUP = 0xE106;
constexpr UINT ID_FILE_PRINT = 0xE107;
constexpr UINT ID_FILE_PRINT_DIRECT = 0xE108;
constexpr UINT ID_FILE_PRINT_PREVIEW = 0xE109;
constexpr UINT ID_FILE_MRU_FILE1 = 0xE110;
constexpr UINT ID_FILE_MRU_FILE16 = 0xE11F;
constexpr UINT ID_EDIT_CLEAR = 0xE120;
constexpr UINT ID_EDIT_COPY = 0xE122;
constexpr UINT ID_EDIT_CUT = 0xE123;
constexpr UINT ID_EDIT_PASTE = 0xE125;
constexpr UINT ID_WINDOW_NEW = 0xE130;
constexpr UINT ID_WINDOW_ARRANGE = 0xE131;
constexpr UINT ID_WINDOW_CASCADE = 0xE132;
constexpr UINT ID_WINDOW_TILE_HORZ = 0xE133;
constexpr UINT ID_WINDOW_TILE_VERT = 0xE134;
// The Window menu's list of open windows: the first of them, and how many;
// with more windows open, the entry after them opens the list of all.
constexpr UINT AFX_IDM_FIRST_MDICHILD = 0xFF00;
constexpr UINT AFX_MDI_LISTED_CHILDREN = 9;
constexpr UINT AFX_IDM_MORE_WINDOWS = AFX_IDM_FIRST_MDICHILD + AFX_MDI_LISTED_CHILDREN;
// The dialog of that entry: the list of every open window, and its controls.
constexpr UINT AFX_IDD_MDI_WINDOWS = 0x7810;
constexpr int AFX_IDC_MDI_WINDOW_LIST = 0x7811;
constexpr UINT ID_APP_ABOUT = 0xE140;
constexpr UINT ID_APP_EXIT = 0xE141;
constexpr UINT ID_HELP_INDEX = 0xE142;
constexpr UINT ID_HELP_FINDER = 0xE143;
constexpr UINT ID_HELP_USING = 0xE144;
constexpr UINT ID_CONTEXT_HELP = 0xE145;
constexpr UINT ID_HELP = 0xE146;
constexpr UINT ID_DEFAULT_HELP = 0xE147;
constexpr UINT ID_NEXT_PANE = 0xE150;
constexpr UINT ID_PREV_PANE = 0xE151;
constexpr UINT ID_VIEW_TOOLBAR = 0xE800;
constexpr UINT ID_VIEW_STATUS_BAR = 0xE801;
constexpr UINT ID_SEPARATOR = 0;
constexpr UINT ID_INDICATOR_CAPS = 0xE700;
constexpr UINT ID_INDICATOR_NUM = 0xE701;

// Standard string ids.
constexpr UINT AFX_IDS_APP_TITLE = 0xE000;
constexpr UINT AFX_IDS_IDLEMESSAGE = 0xE001;
constexpr UINT AFX_IDS_OPENFILE = 0xF000;
constexpr UINT AFX_IDS_SAVEFILE = 0xF001;
constexpr UINT AFX_IDS_ALLFILTER = 0xF002;
constexpr UINT AFX_IDS_UNTITLED = 0xF003;
constexpr UINT AFX_IDS_SAVEFILECOPY = 0xF004;

// Help context bases.
constexpr DWORD HID_BASE_COMMAND = 0x00010000;
constexpr DWORD HID_BASE_RESOURCE = 0x00020000;
constexpr DWORD HID_BASE_PROMPT = 0x00030000;
constexpr DWORD HID_BASE_NCAREAS = 0x00040000;
constexpr DWORD HID_BASE_CONTROL = 0x00050000;

class CCommandLineInfo : public CObject {
public:
    enum { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppUnregister, FileNothing = -1 };
    CCommandLineInfo() = default;
    // One argument: `flag` when it began with '-' (the dash removed), `last`
    // for the last one. The default takes the first non-flag as a file to open.
    virtual void ParseParam(const char* param, BOOL flag, BOOL last);

    BOOL m_bShowSplash = TRUE;
    BOOL m_bRunEmbedded = FALSE;
    BOOL m_bRunAutomated = FALSE;
    int m_nShellCommand = FileNew;
    CString m_strFileName;
    CString m_strPrinterName;
    CString m_strDriverName;
    CString m_strPortName;
};

// The recent-file list: newest first, kept in the profile section
// "Recent File List" as "File1".."FileN".
class CRecentFileList {
public:
    CRecentFileList(UINT start, const char* section, const char* entryFormat, int size);
    int GetSize() const { return m_nSize; }
    int GetCount() const { return static_cast<int>(m_files.size()); }
    CString operator[](int index) const;
    void Add(const char* pathName);
    void Remove(int index);
    void ReadList();
    void WriteList();
    // Puts the list into the menu items from the first MRU command on.
    void UpdateMenu(CCmdUI* cmdUI);

    UINT m_nStart;
    CString m_strSectionName;
    CString m_strEntryFormat;
    int m_nSize;

private:
    std::vector<CString> m_files;
};

class CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(const char* appName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance();
    virtual int Run();                 // the message loop; ExitInstance at its end
    virtual BOOL OnIdle(LONG count);   // updates the command UI of the main frame's bars
    virtual BOOL PreTranslateMessage(MSG* msg);

    // The command line the program was started with (narrow arguments).
    void SetCommandLine(int argc, char** argv);
    void ParseCommandLine(CCommandLineInfo& info);
    BOOL ProcessShellCommand(CCommandLineInfo& info);

    void AddDocTemplate(CDocTemplate* docTemplate); // owned from now on
    POSITION GetFirstDocTemplatePosition() const;
    CDocTemplate* GetNextDocTemplate(POSITION& pos) const;
    int GetDocTemplateCount() const { return m_templateList.GetCount(); }
    virtual CDocument* OpenDocumentFile(const char* fileName);
    virtual void AddToRecentFileList(const char* pathName);
    BOOL SaveAllModified();
    void CloseAllDocuments(BOOL endSession);
    // Shows the open or save dialog for a document; TRUE with `fileName` set.
    BOOL DoPromptFileName(CString& fileName, UINT titleId, DWORD flags, BOOL openFileDialog, CDocTemplate* docTemplate);

    // Profile settings: HKEY_CURRENT_USER\Software\<registry key>\<profile
    // name>\<section> once SetRegistryKey has been called.
    void SetRegistryKey(const char* key);
    void SetRegistryKey(UINT keyId);
    void LoadStdProfileSettings(UINT maxMRU = 4);
    CString GetProfileString(const char* section, const char* entry, const char* defaultValue = nullptr);
    BOOL WriteProfileString(const char* section, const char* entry, const char* value);
    UINT GetProfileInt(const char* section, const char* entry, int defaultValue);
    BOOL WriteProfileInt(const char* section, const char* entry, int value);
    // "HKEY_CURRENT_USER\Software\<key>\<profile>" (empty without a registry key).
    CString GetAppRegistryPath() const;

    virtual void WinHelp(DWORD_PTR data, UINT command = HELP_CONTEXT);
    virtual int DoMessageBox(const char* prompt, UINT type, UINT helpId);
    void Enable3dControls() {}
    void Enable3dControlsStatic() {}
    HICON LoadIcon(UINT) const { return nullptr; }
    HCURSOR LoadCursor(UINT) const { return nullptr; }
    HCURSOR LoadStandardCursor(const char*) const { return nullptr; }
    void HideApplication();

    // Command handlers the application's message map may name.
    void OnFileNew();
    void OnFileOpen();
    // The print set-up: the printer and page settings every later print uses.
    void OnFilePrintSetup();
    void OnAppExit();
    void OnHelp();
    void OnHelpFinder();
    void OnHelpIndex();
    void OnContextHelp();
    BOOL OnOpenRecentFile(UINT id);
    void OnUpdateRecentFileMenu(CCmdUI* cmdUI);

    const char* m_pszAppName = nullptr;
    const char* m_pszRegistryKey = nullptr;
    const char* m_pszProfileName = nullptr;
    const char* m_pszHelpFilePath = nullptr;
    const char* m_pszExeName = nullptr;
    CWnd* m_pMainWnd = nullptr;
    HINSTANCE m_hInstance = nullptr;
    int m_nCmdShow = SW_SHOWNORMAL;
    const char* m_lpCmdLine = "";
    CRecentFileList* m_pRecentFileList = nullptr;
    int m_nExitCode = 0;

protected:
    DECLARE_MESSAGE_MAP()

private:
    CPtrList m_templateList;
    std::vector<std::string> m_args;
    std::string m_cmdLine;
    std::string m_appName;
    std::string m_registryKey;
    std::string m_profileName;
    std::string m_helpFile;
    std::string m_exeName;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
BOOL AfxOleInit();
void AfxEnableControlContainer();
// A message box with the application's name as caption.
int AfxMessageBox(const char* text, UINT type = MB_OK, UINT helpId = 0);
// The text of string `promptId`; the help id defaults to 0x30000 + promptId.
int AfxMessageBox(UINT promptId, UINT type = MB_OK, UINT helpId = static_cast<UINT>(-1));
// Runs the application: InitInstance, then Run (or ExitInstance when
// InitInstance failed). Answers the exit code.
int AfxWinMain(int argc, char** argv);
