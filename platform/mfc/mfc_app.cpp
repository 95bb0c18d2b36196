/*
 * Carries an application from its command line to its exit code around one application object. The
 * CWinApp constructor puts that object in g_app, through which the Afx helpers and the recent-file
 * list find it, so it must exist before AfxWinMain runs. AfxWinMain stores the arguments, calls
 * InitInstance, and then either enters the message loop or winds down. Paths from the command
 * line, the open dialog and the recent files all go through OpenDocumentFile, which asks the
 * document templates for the best match. Settings and the recent files are kept in the registry
 * store under a path made of the registry key and the profile name.
 */
#include "platform/mfc/mfc_app.h"

#include "platform/win/codepage.h"
#include "platform/win/registry.h"
#include "platform/win/resources.h"
#include "platform/win/services.h"

#include <filesystem>

namespace {
// Not owned. The object constructed last takes this place, and only that object clears it when
// destroyed.
CWinApp* g_app = nullptr;
} // namespace

// ---- Command line -----------------------------------------------------------------------

void CCommandLineInfo::ParseParam(const char* param, BOOL flag, BOOL last)
{
    std::string p = param ? param : "";
    if (flag) {
        if (p == "nologo") m_bShowSplash = FALSE;
        else if (p == "p") m_nShellCommand = FilePrint;
        else if (p == "pt") m_nShellCommand = FilePrintTo;
        else if (p == "dde") m_nShellCommand = FileDDE;
        else if (p == "Embedding") m_bRunEmbedded = TRUE;
        else if (p == "Automation") m_bRunAutomated = TRUE;
        else if (p == "Unregister" || p == "unregister") m_nShellCommand = AppUnregister;
    } else {
        // Plain arguments fill file, printer, driver and port in that order, the last three only
        // if "pt" came earlier: "-pt a.x P D O" sets all four. Further plain arguments are
        // dropped.
        if (m_strFileName.IsEmpty())
            m_strFileName = p;
        else if (m_nShellCommand == FilePrintTo && m_strPrinterName.IsEmpty())
            m_strPrinterName = p;
        else if (m_nShellCommand == FilePrintTo && m_strDriverName.IsEmpty())
            m_strDriverName = p;
        else if (m_nShellCommand == FilePrintTo && m_strPortName.IsEmpty())
            m_strPortName = p;
    }
    // Decided at the last argument so that a flag after the name still counts: "a.x -p" stays
    // FilePrint, "a.x" alone becomes FileOpen. Without arguments ParseParam is not called and the
    // command stays FileNew.
    if (last && m_nShellCommand == FileNew && !m_strFileName.IsEmpty()) m_nShellCommand = FileOpen;
}

// ---- Recent files ---------------------------------------------------------------------------

CRecentFileList::CRecentFileList(UINT start, const char* section, const char* entryFormat, int size)
    : m_nStart(start), m_strSectionName(section), m_strEntryFormat(entryFormat), m_nSize(size < 0 ? 0 : std::min(size, 16))
{
}

CString CRecentFileList::operator[](int index) const
{
    if (index < 0 || index >= GetCount()) return CString();
    return m_files[static_cast<size_t>(index)];
}

void CRecentFileList::Add(const char* pathName)
{
    if (!pathName || !*pathName || m_nSize == 0) return;
    CString path = pathName;
    // Erasing first moves a known path to the front instead of listing it twice. With size 4 and A
    // B C D, adding C gives C A B D; adding E gives E A B C.
    m_files.erase(std::remove(m_files.begin(), m_files.end(), path), m_files.end());
    m_files.insert(m_files.begin(), path);
    if (static_cast<int>(m_files.size()) > m_nSize) m_files.resize(static_cast<size_t>(m_nSize));
    WriteList();
}

void CRecentFileList::Remove(int index)
{
    if (index < 0 || index >= GetCount()) return;
    m_files.erase(m_files.begin() + index);
    WriteList();
}

void CRecentFileList::ReadList()
{
    m_files.clear();
    CWinApp* app = AfxGetApp();
    if (!app) return;
    for (int i = 0; i < m_nSize; ++i) {
        CString entry;
        entry.Format(m_strEntryFormat, i + 1);
        CString path = app->GetProfileString(m_strSectionName, entry, "");
        // Empty slots and repeats are skipped, so gaps close: stored File1 and File3 become
        // indexes 0 and 1.
        if (!path.IsEmpty() && std::find(m_files.begin(), m_files.end(), path) == m_files.end()) m_files.push_back(path);
    }
}

void CRecentFileList::WriteList()
{
    CWinApp* app = AfxGetApp();
    if (!app) return;
    win::ScopedRegistryBatch batch;
    for (int i = 0; i < m_nSize; ++i) {
        CString entry;
        entry.Format(m_strEntryFormat, i + 1);
        // Slots past the end are written as null, which deletes them; otherwise a removed file
        // would return at the next ReadList.
        if (i < GetCount())
            app->WriteProfileString(m_strSectionName, entry, m_files[static_cast<size_t>(i)]);
        else
            app->WriteProfileString(m_strSectionName, entry, nullptr);
    }
}

void CRecentFileList::UpdateMenu(CCmdUI* cmdUI)
{
    if (!cmdUI || !cmdUI->m_pMenu) {
        if (cmdUI) cmdUI->Enable(GetCount() > 0);
        return;
    }
    CMenu* menu = cmdUI->m_pMenu;
    UINT first = ID_FILE_MRU_FILE1 + m_nStart;
    // Returns before the items are taken out, so an empty list leaves the menu's own item
    // standing, greyed.
    if (GetCount() == 0) {
        cmdUI->Enable(FALSE);
        return;
    }
    // Take out the list's items, then put the files in their place.
    for (int i = 0; i < m_nSize; ++i) menu->DeleteMenu(first + static_cast<UINT>(i), MF_BYCOMMAND);
    for (int i = 0; i < GetCount(); ++i) {
        std::string shown = m_files[static_cast<size_t>(i)].str();
        std::string escaped;
        for (char c : shown) {
            // A single '&' in a menu text marks the access key, so one in a path is doubled:
            // "R&D.x" as the first file becomes "&1 R&&D.x".
            if (c == '&') escaped += '&';
            escaped += c;
        }
        CString text;
        text.Format("&%d %s", i + 1, escaped.c_str());
        // Position and command id both grow with the index; OnOpenRecentFile relies on this to get
        // the index back from the id.
        menu->InsertMenu(cmdUI->m_nIndex + static_cast<UINT>(i), MF_BYPOSITION | MF_STRING, first + static_cast<UINT>(i), text);
    }
    // Set by hand because this path does not call Enable.
    cmdUI->m_bEnableChanged = TRUE;
}

// ---- CWinApp ------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
    ON_COMMAND_EX_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, OnOpenRecentFile)
    ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, OnUpdateRecentFileMenu)
    ON_COMMAND(ID_APP_EXIT, OnAppExit)
END_MESSAGE_MAP()

CWinApp::CWinApp(const char* appName)
{
    if (appName) {
        // The m_psz... pointers set in this class point into strings the object owns, so the
        // caller's buffer may go away. Whoever changes such a string must set its pointer again.
        m_appName = appName;
        m_pszAppName = m_appName.c_str();
    }
    g_app = this;
    win::SetIdleHandler([this] { OnIdle(0); });
}

CWinApp::~CWinApp()
{
    // The templates added with AddDocTemplate are owned here and must have been allocated with
    // new.
    for (POSITION pos = m_templateList.GetHeadPosition(); pos;) delete static_cast<CDocTemplate*>(m_templateList.GetNext(pos));
    m_templateList.RemoveAll();
    delete m_pRecentFileList;
    m_pRecentFileList = nullptr;
    // The idle handler captured `this`, so it must go with the object; if a later application
    // object has taken over, its handler is left alone.
    if (g_app == this) {
        g_app = nullptr;
        win::SetIdleHandler(nullptr);
    }
}

void CWinApp::SetCommandLine(int argc, char** argv)
{
    m_args.clear();
    m_cmdLine.clear();
    for (int i = 1; i < argc; ++i) {
        m_args.push_back(argv[i] ? argv[i] : "");
        if (!m_cmdLine.empty()) m_cmdLine += ' ';
        // The joined line is converted to CP1251 and has no quotes, so an argument with a space
        // cannot be told apart in it. ParseCommandLine therefore works from m_args, which keeps
        // the arguments separate and as given.
        m_cmdLine += win::Utf8ToCp1251(m_args.back());
    }
    // Taken only after the last append, since growing the string may move its buffer.
    m_lpCmdLine = m_cmdLine.c_str();
    std::filesystem::path exe = argc > 0 && argv[0] ? std::filesystem::path(argv[0]) : win::ProgramPath();
    m_exeName = win::PathToText(exe.stem());
    m_pszExeName = m_exeName.c_str();
    // A name given to the constructor wins, then the title string from the resources, then the
    // program's file name without extension.
    if (!m_pszAppName) {
        m_appName = win::LoadString(AFX_IDS_APP_TITLE);
        if (m_appName.empty()) m_appName = m_exeName;
        m_pszAppName = m_appName.c_str();
    }
    if (!m_pszHelpFilePath) {
        m_helpFile = win::PathToText(win::ProgramFolder() / (exe.stem().string() + ".hlp"));
        m_pszHelpFilePath = m_helpFile.c_str();
    }
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info)
{
    for (size_t i = 0; i < m_args.size(); ++i) {
        std::string param = win::Utf8ToCp1251(m_args[i]);
        // A lone "-" is too short for a flag and is passed on as a plain argument; "-p" arrives as
        // "p" with the flag set.
        bool flag = param.size() > 1 && param[0] == '-';
        if (flag) param.erase(0, 1);
        info.ParseParam(param.c_str(), flag ? TRUE : FALSE, i + 1 == m_args.size() ? TRUE : FALSE);
    }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& info)
{
    switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        // The message map gets the command first, so an application that maps ID_FILE_NEW to its
        // own handler has it run here; OnFileNew is the fallback.
        if (!OnCmdMsg(ID_FILE_NEW, 0, nullptr, nullptr)) OnFileNew();
        // Success is judged by the main window, not by the document: a start that leaves no main
        // window answers FALSE.
        return m_pMainWnd ? TRUE : FALSE;
    case CCommandLineInfo::FileOpen:
        return OpenDocumentFile(info.m_strFileName) ? TRUE : FALSE;
    case CCommandLineInfo::FileNothing: return TRUE;
    // The print, DDE and unregister commands are not carried out here; an application that
    // supports them must act on m_nShellCommand itself.
    default: return FALSE;
    }
}

void CWinApp::AddDocTemplate(CDocTemplate* docTemplate)
{
    if (docTemplate) m_templateList.AddTail(docTemplate);
}

POSITION CWinApp::GetFirstDocTemplatePosition() const
{
    return m_templateList.GetHeadPosition();
}

CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& pos) const
{
    return static_cast<CDocTemplate*>(const_cast<CPtrList&>(m_templateList).GetNext(pos));
}

CDocument* CWinApp::OpenDocumentFile(const char* fileName)
{
    if (!fileName || !*fileName) return nullptr;
    std::error_code ec;
    // Made absolute and normalised so that different spellings of one file reach the templates as
    // the same text: "a/../b.x" and "b.x" give one path. If that fails, the name is used as given.
    auto path = std::filesystem::absolute(win::TextToPath(fileName), ec).lexically_normal();
    CString full = ec ? CString(fileName) : CString(win::PathToText(path));
    CDocTemplate* best = nullptr;
    CDocTemplate::Confidence bestMatch = CDocTemplate::noAttempt;
    for (POSITION pos = GetFirstDocTemplatePosition(); pos;) {
        CDocTemplate* t = GetNextDocTemplate(pos);
        CDocument* open = nullptr;
        CDocTemplate::Confidence match = t->MatchDocType(full, open);
        if (match == CDocTemplate::yesAlreadyOpen && open) {
            // Show the document that is open already.
            POSITION vp = open->GetFirstViewPosition();
            if (vp)
                if (CFrameWnd* frame = open->GetNextView(vp)->GetParentFrame()) frame->ActivateFrame();
            return open;
        }
        // The strict comparison lets the template added first win a tie, and one that answers
        // noAttempt is not chosen.
        if (match > bestMatch) {
            bestMatch = match;
            best = t;
        }
    }
    if (!best) {
        AfxMessageBox(AFX_IDP_FAILED_TO_OPEN_DOC);
        return nullptr;
    }
    return best->OpenDocumentFile(full);
}

void CWinApp::AddToRecentFileList(const char* pathName)
{
    if (m_pRecentFileList) m_pRecentFileList->Add(pathName);
}

BOOL CWinApp::SaveAllModified()
{
    // Stops at the first template that refuses; templates before it may already have saved their
    // documents.
    for (POSITION pos = GetFirstDocTemplatePosition(); pos;)
        if (!GetNextDocTemplate(pos)->SaveAllModified()) return FALSE;
    return TRUE;
}

void CWinApp::CloseAllDocuments(BOOL endSession)
{
    for (POSITION pos = GetFirstDocTemplatePosition(); pos;) GetNextDocTemplate(pos)->CloseAllDocuments(endSession);
}

BOOL CWinApp::DoPromptFileName(CString& fileName, UINT titleId, DWORD flags, BOOL openFileDialog, CDocTemplate* docTemplate)
{
    CString filter;
    CString defaultExt;
    auto addTemplate = [&](CDocTemplate* t) {
        CString name, ext;
        if (t->GetDocString(name, CDocTemplate::filterName) && !name.IsEmpty() &&
            t->GetDocString(ext, CDocTemplate::filterExt) && !ext.IsEmpty()) {
            // Each type adds a "name|pattern|" pair: extension ".abc" gives "*.abc". A template
            // lacking either string is left out of the filter.
            filter += name + "|*" + ext + "|";
            // The first listed type supplies the default extension, without its dot: ".abc"
            // becomes "abc".
            if (defaultExt.IsEmpty()) defaultExt = ext.Mid(ext[0] == '.' ? 1 : 0);
        }
    };
    if (docTemplate) {
        addTemplate(docTemplate);
    } else {
        for (POSITION pos = GetFirstDocTemplatePosition(); pos;) addTemplate(GetNextDocTemplate(pos));
    }
    CString all = win::LoadString(AFX_IDS_ALLFILTER);
    if (all.IsEmpty()) all = "Все файлы (*.*)";
    // The catch-all pair comes last, and its double bar ends the whole filter.
    filter += all + "|*.*||";
    CFileDialog dialog(openFileDialog, defaultExt.IsEmpty() ? nullptr : defaultExt.GetString(), fileName, flags, filter,
                       nullptr);
    dialog.m_ofn.strTitle = win::LoadString(titleId);
    if (dialog.DoModal() != IDOK) return FALSE;
    fileName = dialog.GetPathName();
    return TRUE;
}

void CWinApp::SetRegistryKey(const char* key)
{
    m_registryKey = key ? key : "";
    m_pszRegistryKey = m_registryKey.c_str();
    // The profile name is fixed at the first call, from the application name known at that moment.
    // The name must therefore come earlier, from the constructor or SetCommandLine.
    if (!m_pszProfileName) {
        m_profileName = m_pszAppName ? m_pszAppName : "";
        m_pszProfileName = m_profileName.c_str();
    }
}

void CWinApp::SetRegistryKey(UINT keyId)
{
    SetRegistryKey(win::LoadString(keyId).c_str());
}

void CWinApp::LoadStdProfileSettings(UINT maxMRU)
{
    delete m_pRecentFileList;
    m_pRecentFileList = nullptr;
    if (maxMRU == 0) return;
    // The list is read at once, so SetRegistryKey has to be called before this or the entries are
    // looked up under another path. The list itself caps the size at 16, the number of menu
    // commands reserved for it.
    m_pRecentFileList = new CRecentFileList(0, "Recent File List", "File%d", static_cast<int>(maxMRU));
    m_pRecentFileList->ReadList();
}

CString CWinApp::GetAppRegistryPath() const
{
    std::string path = "HKEY_CURRENT_USER\\Software\\";
    // Key "K" and profile "P" give "HKEY_CURRENT_USER\Software\K\P"; without a key that level is
    // simply left out.
    if (m_pszRegistryKey && *m_pszRegistryKey) path += std::string(m_pszRegistryKey) + "\\";
    path += m_pszProfileName ? m_pszProfileName : (m_pszAppName ? m_pszAppName : "");
    return CString(path);
}

CString CWinApp::GetProfileString(const char* section, const char* entry, const char* defaultValue)
{
    if (!section || !entry) return CString(defaultValue);
    auto value = win::registry::GetString(GetAppRegistryPath().str() + "\\" + section, entry);
    return value ? CString(*value) : CString(defaultValue);
}

BOOL CWinApp::WriteProfileString(const char* section, const char* entry, const char* value)
{
    if (!section) return FALSE;
    std::string key = GetAppRegistryPath().str() + "\\" + section;
    // A null entry deletes the whole section, a null value just the one entry. Deleting what is
    // not there counts as success, because the second test finds it gone.
    if (!entry) return win::registry::DeleteKey(key) || !win::registry::KeyExists(key);
    if (!value) return win::registry::DeleteValue(key, entry) || !win::registry::GetString(key, entry);
    return win::registry::SetString(key, entry, value) ? TRUE : FALSE;
}

UINT CWinApp::GetProfileInt(const char* section, const char* entry, int defaultValue)
{
    if (!section || !entry) return static_cast<UINT>(defaultValue);
    std::string key = GetAppRegistryPath().str() + "\\" + section;
    // The value comes back unsigned: a stored -1 is read as 0xFFFFFFFF, and the caller gets -1
    // again by casting to int.
    if (auto d = win::registry::GetDword(key, entry)) return *d;
    return static_cast<UINT>(defaultValue);
}

BOOL CWinApp::WriteProfileInt(const char* section, const char* entry, int value)
{
    if (!section || !entry) return FALSE;
    return win::registry::SetDword(GetAppRegistryPath().str() + "\\" + section, entry, static_cast<DWORD>(value)) ? TRUE : FALSE;
}

void CWinApp::WinHelp(DWORD_PTR data, UINT command)
{
    HWND owner = m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr;
    ::WinHelp(owner, m_pszHelpFilePath ? m_pszHelpFilePath : "", command, data);
}

int CWinApp::DoMessageBox(const char* prompt, UINT type, UINT helpId)
{
    return win::MessageBox(prompt ? prompt : "", m_pszAppName ? m_pszAppName : "", type, helpId);
}

void CWinApp::HideApplication()
{
    if (m_pMainWnd && m_pMainWnd->m_hWnd) m_pMainWnd->ShowWindow(SW_HIDE);
}

void CWinApp::OnFileNew()
{
    POSITION pos = GetFirstDocTemplatePosition();
    if (!pos) return;
    // Several templates could make a new document: the first one does.
    GetNextDocTemplate(pos)->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen()
{
    CString name;
    if (!DoPromptFileName(name, AFX_IDS_OPENFILE, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, TRUE, nullptr)) return;
    OpenDocumentFile(name);
}

void CWinApp::OnFilePrintSetup()
{
    win::Printing().PrintSetup(m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr);
}

void CWinApp::OnAppExit()
{
    // Sent as a close message, so leaving by the menu goes through the same handling as closing
    // the main window.
    if (m_pMainWnd && m_pMainWnd->m_hWnd) m_pMainWnd->SendMessage(WM_CLOSE);
}

void CWinApp::OnHelp()
{
    CWnd* active = CWnd::GetActiveWindow();
    CDialog* dialog = (active && active->IsKindOf(RUNTIME_CLASS(CDialog))) ? static_cast<CDialog*>(active) : nullptr;
    // A dialog with help id 100 opens context 0x20000 + 100 = 0x20064; a dialog without an id, or
    // another active window, gets the help finder.
    if (dialog && dialog->m_nIDHelp)
        WinHelp(HID_BASE_RESOURCE + dialog->m_nIDHelp, HELP_CONTEXT);
    else
        WinHelp(0, HELP_FINDER);
}

void CWinApp::OnHelpFinder()
{
    WinHelp(0, HELP_FINDER);
}

void CWinApp::OnHelpIndex()
{
    WinHelp(0, HELP_INDEX);
}

void CWinApp::OnContextHelp()
{
    if (m_pMainWnd && m_pMainWnd->IsFrameWnd()) static_cast<CFrameWnd*>(m_pMainWnd)->OnContextHelp();
}

BOOL CWinApp::OnOpenRecentFile(UINT id)
{
    if (!m_pRecentFileList) return FALSE;
    // Reverses the numbering of UpdateMenu: with start 0, id 0xE112 gives index 2. An id below the
    // range comes out negative and is refused by the next test.
    int index = static_cast<int>(id - ID_FILE_MRU_FILE1 - m_pRecentFileList->m_nStart);
    if (index < 0 || index >= m_pRecentFileList->GetCount()) return FALSE;
    CString path = (*m_pRecentFileList)[index];
    // Any open that yields no document drops the entry from the list and from the registry store.
    if (!OpenDocumentFile(path)) m_pRecentFileList->Remove(index);
    return TRUE;
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* cmdUI)
{
    if (!m_pRecentFileList)
        cmdUI->Enable(FALSE);
    else
        m_pRecentFileList->UpdateMenu(cmdUI);
}

int CWinApp::ExitInstance()
{
    if (m_pRecentFileList) m_pRecentFileList->WriteList();
    return m_nExitCode;
}

int CWinApp::Run()
{
    // Without a main window nothing would end the loop, so the quit message is posted beforehand
    // and the loop returns at once.
    if (!m_pMainWnd) PostQuitMessage(0);
    // The loop's result replaces whatever m_nExitCode held; ExitInstance has the last word on the
    // code returned.
    m_nExitCode = win::RunMessageLoop();
    return ExitInstance();
}

BOOL CWinApp::OnIdle(LONG)
{
    if (m_pMainWnd && m_pMainWnd->m_hWnd && m_pMainWnd->IsFrameWnd()) {
        auto* frame = static_cast<CFrameWnd*>(m_pMainWnd);
        // A copy, so that an update handler which adds or removes a bar does not invalidate the
        // loop over the frame's own list.
        std::vector<CControlBar*> bars = frame->m_listControlBars;
        for (CControlBar* bar : bars)
            if (bar->m_hWnd) bar->OnUpdateCmdUI(frame, TRUE);
        // The bars of the document windows follow their own window.
        if (auto* mdi = DYNAMIC_DOWNCAST(CMDIFrameWnd, frame))
            for (CMDIChildWnd* child : mdi->GetMDIChildren()) {
                if (!child->m_hWnd) continue;
                std::vector<CControlBar*> childBars = child->m_listControlBars;
                for (CControlBar* bar : childBars)
                    if (bar->m_hWnd) bar->OnUpdateCmdUI(child, TRUE);
                // The window itself follows what changed (the marks of its pages, say).
                child->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
            }
    }
    AfxDeleteTemporaryWindows();
    return FALSE;
}

BOOL CWinApp::PreTranslateMessage(MSG* msg)
{
    return (msg && AfxPreTranslateMessage(*msg)) ? TRUE : FALSE;
}

// ---- Afx helpers --------------------------------------------------------------------------

CWinApp* AfxGetApp()
{
    return g_app;
}

CWnd* AfxGetMainWnd()
{
    return g_app ? g_app->m_pMainWnd : nullptr;
}

HINSTANCE AfxGetInstanceHandle()
{
    return g_app ? g_app->m_hInstance : nullptr;
}

HINSTANCE AfxGetResourceHandle()
{
    return AfxGetInstanceHandle();
}

BOOL AfxOleInit()
{
    return TRUE;
}

void AfxEnableControlContainer() {}

int AfxMessageBox(const char* text, UINT type, UINT helpId)
{
    // Goes through the virtual DoMessageBox, so an application can replace its message boxes in
    // one place. Without an application object the box still appears, with an empty caption.
    if (g_app) return g_app->DoMessageBox(text, type, helpId);
    return win::MessageBox(text ? text : "", "", type, helpId);
}

int AfxMessageBox(UINT promptId, UINT type, UINT helpId)
{
    std::string text = win::LoadString(promptId);
    // Only the three document failures have a built-in text for a missing string; for another id
    // without one the box is empty.
    if (text.empty()) {
        if (promptId == AFX_IDP_FAILED_TO_OPEN_DOC) text = "Не удалось открыть документ.";
        else if (promptId == AFX_IDP_FAILED_TO_SAVE_DOC) text = "Не удалось сохранить документ.";
        else if (promptId == AFX_IDP_FAILED_TO_CREATE_DOC) text = "Не удалось создать документ.";
    }
    // -1 stands for "no help id given": prompt 0x100 then gets 0x30100. An explicit 0 is kept.
    if (helpId == static_cast<UINT>(-1)) helpId = HID_BASE_PROMPT + promptId;
    return AfxMessageBox(text.c_str(), type, helpId);
}

int AfxWinMain(int argc, char** argv)
{
    CWinApp* app = AfxGetApp();
    if (!app) {
        win::Log("no application object");
        return -1;
    }
    app->SetCommandLine(argc, argv);
    if (!app->InitInstance()) {
        // InitInstance may fail after creating the window, so it is destroyed and its pending
        // messages handled before ExitInstance runs.
        if (app->m_pMainWnd && app->m_pMainWnd->m_hWnd) app->m_pMainWnd->DestroyWindow();
        win::PumpMessages();
        int code = app->ExitInstance();
        // An exit code of 0 is turned into 1, so that a failed start is not reported as success.
        return code ? code : 1;
    }
    return app->Run();
}
