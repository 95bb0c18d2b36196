/*
 * Keeps the list of registered external programs, gives them toolbar buttons and starts the one
 * whose button is pressed. Create loads the registry entries first and makes the bars only if at
 * least one entry proved usable. The option-board registration is checked during loading, before
 * the subkeys are listed, so a repaired one is picked up in the same pass. An entry's position in
 * m_entries ties a button's command to its program. On each press the check box decides whether
 * the stored path is used or a new one is asked for.
 */
#include "app/ext_app_bar.h"

#include "app/app_ids.h"
#include "app/dr_mainfrm.h"
#include "app/reg_key_helper.h"
#include "document/tavik_view.h"
#include "platform/mfc/mfc_app.h"
#include "platform/win/resources.h"
#include "platform/win/services.h"

#include <filesystem>
#include <system_error>

const char* const kExtAppsKey = "SOFTWARE\\Orvanta\\Telvyn\\ExternalApps";
const char* const kMakerKey = "SOFTWARE\\Orvanta";
const char* const kBorvikSubKey = "Borvik";
const char* const kHalvornName = "Halvorn";
const char* const kExtAppArgument = "AppNoParams";
// Programs here carry no extension: every file is offered, and a file that
// may not be run is refused once chosen.
const char* const kExecutableFilter = "Исполняемые файлы | *||";

namespace {

// ReadExtApp takes a subkey only when both of these values can be read.
const char* const kNameValue = "ExternalAppName";
const char* const kPathValue = "ExternalAppPath";
const char* const kAskForTressa =
    "Не удается выполнить внешнее приложение Tressa: Имя файла или путь к файлу недействительны.\n"
    "Повторно задайте имя файла или путь к файлу для этого приложения.";
const char* const kBorvikNotCreated = "Не удалось создать ключ Borvik!";
const char* const kMakerKeyNotOpened = "Не удается открыть RegKey Orvanta";
const char* const kNotExecutable = "Выбранный файл нельзя запустить как программу: ";

// The error_code overload keeps a failing lookup from throwing; a path that cannot be examined
// counts as absent.
bool FileExists(const CString& path)
{
    std::error_code ec;
    return !path.IsEmpty() && std::filesystem::exists(win::TextToPath(path.str()), ec);
}

// A regular file the user may run.
bool IsExecutable(const std::filesystem::path& path)
{
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    // status() follows symbolic links, so a link to a program is judged by the program itself.
    if (ec || !std::filesystem::is_regular_file(status)) return false;
    using std::filesystem::perms;
    // One of the three execute bits is enough: mode 0755 passes, 0644 does not.
    return (status.permissions() & (perms::owner_exec | perms::group_exec | perms::others_exec)) != perms::none;
}

CString SubKeyPath(const CString& subKey) { return CString(kExtAppsKey) + "\\" + subKey; }

} // namespace

CExtAppBar::CExtAppBar() = default;
CExtAppBar::~CExtAppBar() = default;

// Gives null for an index outside the list. The entry stays owned by m_entries, so the pointer
// must not be kept beyond it or deleted.
const CExtAppEntry* CExtAppBar::GetEntry(int index) const
{
    if (index < 0 || index >= GetEntryCount()) return nullptr;
    return m_entries[static_cast<size_t>(index)].get();
}

BOOL CExtAppBar::Create(CFrameWnd* frame)
{
    m_pFrame = frame;
    LoadExtApps();
    // Having no usable entry counts as success, because CMainFrame::OnCreate turns FALSE into -1
    // and the main window would then not be created.
    if (m_entries.empty()) return TRUE;
    return CreateExtAppBars(frame);
}

BOOL CExtAppBar::IsUseLastFileName() const
{
    if (!m_dialogBar.m_hWnd) return FALSE;
    HWND box = ::GetDlgItem(m_dialogBar.m_hWnd, static_cast<int>(IDC_EXT_APP_LAST_FILE));
    return box && ::SendMessage(box, BM_GETCHECK, 0, 0) == BST_CHECKED ? TRUE : FALSE;
}

BOOL CExtAppBar::IsHalvornInstalled() const
{
    CRegKeyHelper maker;
    if (maker.Open(HKEY_LOCAL_MACHINE, kMakerKey) != ERROR_SUCCESS) {
        AfxMessageBox(kMakerKeyNotOpened, MB_OK);
        return FALSE;
    }
    for (DWORD index = 0;; ++index) {
        char name[MAX_PATH] = {};
        // RegEnumKeyEx replaces size with the length of the name it read, so it has to be set back
        // to the full buffer for each call.
        DWORD size = MAX_PATH;
        if (RegEnumKeyEx(maker.GetKey(), index, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        // The name may stand anywhere within a direct subkey's name, but the case must match.
        if (std::string(name, size).find(kHalvornName) != std::string::npos) return TRUE;
    }
    return FALSE;
}

// ---- Reading the registrations ---------------------------------------------------------------

void CExtAppBar::LoadExtApps()
{
    CRegKeyHelper apps;
    // Without the parent key nothing is checked, created or asked.
    if (apps.Open(HKEY_LOCAL_MACHINE, kExtAppsKey) != ERROR_SUCCESS) return;
    CheckBorvikRegistration();
    CStringList subKeys;
    if (apps.EnumSubKeys(subKeys) != ERROR_SUCCESS) return;
    for (POSITION pos = subKeys.GetHeadPosition(); pos;) ReadExtApp(subKeys.GetNext(pos));
}

void CExtAppBar::CheckBorvikRegistration()
{
    CRegKeyHelper borvik;
    if (borvik.Open(HKEY_LOCAL_MACHINE, SubKeyPath(kBorvikSubKey)) == ERROR_SUCCESS) {
        CString name, path;
        // If the name cannot be read, path stays empty and the test below fails with it.
        if (borvik.ReadString(kNameValue, name) == ERROR_SUCCESS) borvik.ReadString(kPathValue, path);
        // Closed before AskForBorvik, which may open the same key again to write it.
        borvik.Close();
        if (!name.IsEmpty() && !path.IsEmpty() && FileExists(path)) return;
        // An unusable registration leads to a question only when the maker's software is present;
        // otherwise it is left for ReadExtApp to treat like the others.
        if (IsHalvornInstalled()) AskForBorvik();
        return;
    }
    if (!IsHalvornInstalled()) return;
    CRegKeyHelper created;
    // The chain stops at the first step that fails, and one message covers all three.
    const bool written = created.Create(HKEY_LOCAL_MACHINE, SubKeyPath(kBorvikSubKey)) == ERROR_SUCCESS &&
                         created.WriteString(kNameValue, "") == ERROR_SUCCESS &&
                         created.WriteString(kPathValue, "") == ERROR_SUCCESS;
    created.Close();
    if (!written) {
        AfxMessageBox(kBorvikNotCreated, MB_OK);
        return;
    }
    AskForBorvik();
}

void CExtAppBar::AskForBorvik()
{
    // Declining here or cancelling the file dialog writes nothing.
    if (AfxMessageBox(kAskForTressa, MB_OKCANCEL) != IDOK) return;
    CString name, path;
    if (PickExecutable(name, path)) WriteRegistration(kBorvikSubKey, name, path);
}

void CExtAppBar::ReadExtApp(const CString& subKey)
{
    CRegKeyHelper key;
    if (key.Open(HKEY_LOCAL_MACHINE, SubKeyPath(subKey)) != ERROR_SUCCESS) {
        AfxMessageBox(win::LoadString(IDS_EXT_APP_SUBKEY_FAILED).c_str(), MB_OK);
        return;
    }
    CString name, path;
    if (key.ReadString(kNameValue, name) != ERROR_SUCCESS) return;
    if (key.ReadString(kPathValue, path) != ERROR_SUCCESS) return;
    AddExtApp(name, path, subKey);
    // The path is added even when AddExtApp turned the entry down, so this list can be longer than
    // m_entries. Its order is reversed: subkeys A, B, C give C, B, A.
    m_pathList.AddHead(path);
}

void CExtAppBar::AddExtApp(const CString& name, const CString& path, const CString& subKey)
{
    // An incomplete registration is dropped silently, a complete one whose file is gone is
    // reported, and neither takes a button position. If the second of three is refused, the third
    // becomes entry 1 with command 33907.
    if (name.IsEmpty() || path.IsEmpty()) return;
    if (!FileExists(path)) {
        AfxMessageBox((win::LoadString(IDS_EXT_APP_BAD_PATH) + path.str()).c_str(), MB_OK);
        return;
    }
    m_entries.push_back(std::make_unique<CExtAppEntry>(name, path, subKey));
}

// ---- The bars ------------------------------------------------------------------------------------

BOOL CExtAppBar::CreateExtAppBars(CFrameWnd* frame)
{
    if (!frame || !frame->m_hWnd) return FALSE;
    if (!m_dialogBar.Create(frame, IDD_EXT_APP_BAR, CBRS_ALIGN_TOP, AFX_IDW_DIALOGBAR)) return FALSE;
    m_dialogBar.SetBarStyle(CBRS_TOOLTIPS);
    m_dialogBar.EnableDocking(CBRS_ALIGN_ANY);
    frame->EnableDocking(CBRS_ALIGN_ANY);
    ::CheckDlgButton(m_dialogBar.m_hWnd, static_cast<int>(IDC_EXT_APP_LAST_FILE), BST_CHECKED);

    const DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC;
    if (!m_toolBar.Create(frame, style, AFX_IDW_TOOLBAR)) return FALSE;
    m_toolBar.EnableDocking(CBRS_ALIGN_ANY);
    frame->EnableDocking(CBRS_ALIGN_TOP);

    ArrangeBars(frame);

    if (!m_toolBar.LoadBitmap(IDB_EXT_APPS)) return FALSE;
    std::vector<UINT> buttons;
    // The frame routes only the commands ID_EXT_APP_FIRST to ID_EXT_APP_LAST, hence the limit.
    // Seven entries give five buttons, 33906 to 33910; the other two stay in m_entries without
    // one.
    for (int i = 0; i < GetEntryCount() && i < kMaxExtApps; ++i) buttons.push_back(ID_EXT_APP_FIRST + static_cast<UINT>(i));
    if (GetEntryCount() > kMaxExtApps)
        win::Log("external applications: only the first " + std::to_string(kMaxExtApps) + " of " +
                 std::to_string(GetEntryCount()) + " registrations get a button");
    return m_toolBar.SetButtons(buttons.data(), static_cast<int>(buttons.size()));
}

void CExtAppBar::ArrangeBars(CFrameWnd* frame)
{
    if (!frame || !m_dialogBar.m_hWnd || !m_toolBar.m_hWnd) return;
    CToolBar* first = nullptr;
    if (auto* device = DYNAMIC_DOWNCAST(CudcDrMainFrm, frame)) first = device->GetFirstToolBar();
    // The first toolbar serves as anchor only while it is docked. If it is floating or absent, the
    // dialog bar goes to the top dock bar instead, and the buttons follow the dialog bar either
    // way.
    if (first && first->m_hWnd && first->m_pDockBar && !first->IsFloating())
        DockBarBeside(frame, first, &m_dialogBar);
    else
        frame->DockControlBar(&m_dialogBar, AFX_IDW_DOCKBAR_TOP);
    DockBarBeside(frame, &m_dialogBar, &m_toolBar);
}

// ---- Starting a program ------------------------------------------------------------------------------

BOOL CExtAppBar::PickExecutable(CString& name, CString& path) const
{
    // Repeats until an executable is chosen or the dialog is cancelled. Both strings are set only
    // on success, so after FALSE the caller's values are unchanged.
    for (;;) {
        CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_EXPLORER,
                           kExecutableFilter, nullptr);
        if (dialog.DoModal() != IDOK) return FALSE;
        if (IsExecutable(dialog.GetPath())) {
            name = dialog.GetFileName();
            path = dialog.GetPathName();
            return TRUE;
        }
        AfxMessageBox((std::string(kNotExecutable) + dialog.GetPathName().str()).c_str(), MB_OK | MB_ICONWARNING);
    }
}

BOOL CExtAppBar::WriteRegistration(const CString& subKey, const CString& name, const CString& path) const
{
    CRegKeyHelper key;
    if (key.Create(HKEY_LOCAL_MACHINE, SubKeyPath(subKey)) != ERROR_SUCCESS) return FALSE;
    // The batch lives until the return expression has been evaluated, so both writes fall within
    // it.
    win::ScopedRegistryBatch batch;
    return key.WriteString(kNameValue, name) == ERROR_SUCCESS && key.WriteString(kPathValue, path) == ERROR_SUCCESS
               ? TRUE
               : FALSE;
}

void CExtAppBar::LaunchExtApp(UINT commandId)
{
    // Subtracting as int makes a command below the first give a negative index, which the test
    // catches, instead of wrapping round. Command 33907 gives 1, the second entry.
    const int index = static_cast<int>(commandId) - static_cast<int>(ID_EXT_APP_FIRST);
    if (index < 0 || index >= GetEntryCount()) {
        AfxMessageBox(win::LoadString(IDS_EXT_APP_MISSING).c_str(), MB_OK);
        return;
    }
    CExtAppEntry& entry = *m_entries[static_cast<size_t>(index)];
    if (!IsUseLastFileName()) {
        CString name, path;
        if (!PickExecutable(name, path)) return;
        WriteRegistration(entry.GetSubKey(), name, path);
        // The registry is read only while loading, so the entry must be updated too, or the start
        // below would still use the old path.
        entry.SetPath(path);
        entry.SetName(name);
    }
    const std::filesystem::path program = win::TextToPath(entry.GetPath().str());
    const bool started = win::StartProgram(program, {kExtAppArgument}, program.parent_path());
    // Clearing the box holds for one press: it is ticked again whether or not the start succeeded,
    // and the next press reuses the path now in the entry.
    if (!IsUseLastFileName() && m_dialogBar.m_hWnd)
        ::CheckDlgButton(m_dialogBar.m_hWnd, static_cast<int>(IDC_EXT_APP_LAST_FILE), BST_CHECKED);
    if (!started) {
        const std::string text = win::LoadString(IDS_EXT_APP_START_FAILED) + entry.GetName().str() + "(" +
                                 entry.GetPath().str() + ")";
        AfxMessageBox(text.c_str(), MB_OK);
    }
}
