/*
 * Keeps the options, submenu ids and table switch in one static object behind Settings(), and
 * builds the frame's menus, options sheet and commit checks around it. Reads of the store look at
 * memory only, so InitOptionDefaults, called while the window is being created, is the place to
 * bring registry values in. The submenu ids must be set before LoadFrame, which copies the
 * submenus into the menus that exist by then. Commands and closing first commit the focused value,
 * and a refusal stops them.
 */
#include "platform/ui/ui_mainfrm.h"

#include "platform/ui/ui_frames.h"
#include "platform/ui/ui_psheet.h"
#include "platform/win/registry.h"
#include "platform/win/resources.h"

#include <map>
#include <string>

IMPLEMENT_DYNAMIC(CUiMFrmWnd, CMDIFrameWnd)

const char* const UI_OPTION_TRUE = "TRUE";
const char* const UI_OPTION_FALSE = "FALSE";
const char* const UI_OPTIONS_SECTION = "Options";
const char* const UI_TBL_VW_DEF = "TBL_VW_DEF";

namespace {

struct FrameSettings {
    UINT printMenu = 0;
    UINT importMenu = 0;
    UINT exportMenu = 0;
    BOOL tableConfiguration = FALSE;
    std::map<std::string, std::string> options;
};

FrameSettings& Settings()
{
    static FrameSettings settings;
    return settings;
}

// The registry key of a section of the application's settings, or empty
// when the application keeps none.
std::string SectionPath(const char* section)
{
    CWinApp* app = AfxGetApp();
    if (!app) return std::string();
    CString base = app->GetAppRegistryPath();
    if (base.IsEmpty()) return std::string();
    return base.str() + "\\" + section;
}

} // namespace

BEGIN_MESSAGE_MAP(CUiMFrmWnd, CMDIFrameWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_COMMAND(ID_UI_OPTIONS, OnOptions)
END_MESSAGE_MAP()

CUiMFrmWnd::CUiMFrmWnd() = default;
CUiMFrmWnd::~CUiMFrmWnd() = default;

void CUiMFrmWnd::SetAppPrintChoicesSubMenu(UINT menuId) { Settings().printMenu = menuId; }
void CUiMFrmWnd::SetAppImportSubMenu(UINT menuId) { Settings().importMenu = menuId; }
void CUiMFrmWnd::SetAppExportSubMenu(UINT menuId) { Settings().exportMenu = menuId; }
UINT CUiMFrmWnd::GetAppPrintChoicesSubMenu() { return Settings().printMenu; }
UINT CUiMFrmWnd::GetAppImportSubMenu() { return Settings().importMenu; }
UINT CUiMFrmWnd::GetAppExportSubMenu() { return Settings().exportMenu; }
void CUiMFrmWnd::SetTableConfiguration(BOOL on) { Settings().tableConfiguration = on; }
BOOL CUiMFrmWnd::IsTableConfigurationOn() { return Settings().tableConfiguration; }

CString CUiMFrmWnd::GetOptionValue(const char* key)
{
    CString value;
    GetOptionValue(key, value);
    return value;
}

BOOL CUiMFrmWnd::GetOptionValue(const char* key, CString& value)
{
    value.Empty();
    // The map's keys are std::string, which cannot be built from a null pointer, so null is turned
    // away before the lookup.
    if (!key) return FALSE;
    auto& options = Settings().options;
    auto it = options.find(key);
    if (it == options.end()) return FALSE;
    value = it->second;
    return TRUE;
}

// Memory is changed before the registry, so a failed write is only logged and the new value still
// holds for this run. A null value is stored as empty text; the key then exists, and
// GetOptionValue answers TRUE for it.
void CUiMFrmWnd::SaveOptionValue(const char* key, const char* value)
{
    if (!key) return;
    std::string text = value ? value : "";
    Settings().options[key] = text;
    std::string path = SectionPath(UI_OPTIONS_SECTION);
    if (!path.empty() && !win::registry::SetString(path, key, text))
        win::Log(std::string("options: the value of ") + key + " could not be written to the registry");
}

// Leaves the store in memory alone: a caller that wants the value in effect has to pass it on to
// SaveOptionValue.
std::optional<CString> CUiMFrmWnd::GetOptionValueFromRegistry(const char* key)
{
    if (!key) return std::nullopt;
    std::string path = SectionPath(UI_OPTIONS_SECTION);
    if (path.empty()) return std::nullopt;
    std::optional<std::string> value = win::registry::GetString(path, key);
    if (!value) return std::nullopt;
    return CString(*value);
}

BOOL CUiMFrmWnd::IsOptionTrue(const char* key) { return GetOptionValue(key) == UI_OPTION_TRUE ? TRUE : FALSE; }

void CUiMFrmWnd::ResetOptions() { Settings().options.clear(); }

BOOL CUiMFrmWnd::LoadTableLayout(const CString& tableName, CString& layout)
{
    layout.Empty();
    if (!IsTableConfigurationOn()) return FALSE;
    std::string path = SectionPath(UI_TBL_VW_DEF);
    if (path.empty()) return FALSE;
    std::optional<std::string> value = win::registry::GetString(path, tableName.str());
    if (!value) return FALSE;
    layout = *value;
    return TRUE;
}

// With the switch off nothing is written, so layouts stored earlier stay in the registry as they
// were.
void CUiMFrmWnd::SaveTableLayout(const CString& tableName, const CString& layout)
{
    if (!IsTableConfigurationOn()) return;
    std::string path = SectionPath(UI_TBL_VW_DEF);
    if (!path.empty()) win::registry::SetString(path, tableName.str(), layout.str());
}

void CUiMFrmWnd::InsertAppSubMenus(HMENU menu)
{
    HMENU file = ::GetSubMenu(menu, 0);
    if (!file) return;
    for (UINT id : {Settings().printMenu, Settings().importMenu, Settings().exportMenu}) {
        if (id == 0) continue;
        HMENU resource = win::LoadMenuResource(id);
        if (!resource) continue;
        int count = ::GetMenuItemCount(resource);
        for (int i = 0; i < count; ++i) {
            HMENU popup = ::GetSubMenu(resource, i);
            if (!popup) continue;
            // Already there: a command of the submenu is in the menu.
            bool present = false;
            int items = ::GetMenuItemCount(popup);
            for (int k = 0; k < items && !present; ++k) {
                // A separator has id 0 and a nested popup 0xFFFFFFFF, so neither can prove the
                // submenu present. One known command is enough, which lets LoadFrame pass the same
                // menu twice without doubling its entries.
                UINT cmd = ::GetMenuItemID(popup, k);
                if (cmd != 0 && cmd != 0xFFFFFFFFu && win::FindMenuCommand(menu, cmd)) present = true;
            }
            if (present) continue;
            CString text;
            char buffer[256] = {};
            ::GetMenuString(resource, static_cast<UINT>(i), buffer, sizeof buffer, MF_BYPOSITION);
            text = buffer;
            int fileCount = ::GetMenuItemCount(file);
            // Inserting at the last item's position pushes that item down: with 5 items the
            // submenu takes position 4 and the old last item moves to 5, so print, import and
            // export keep that order. The popup goes in as a copy because destroying the resource
            // menu also destroys its popups.
            UINT position = fileCount > 0 ? static_cast<UINT>(fileCount - 1) : 0u;
            ::InsertMenu(file, position, MF_BYPOSITION | MF_POPUP,
                         reinterpret_cast<UINT_PTR>(win::CopyMenu(popup)), text);
        }
        ::DestroyMenu(resource);
    }
}

BOOL CUiMFrmWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context)
{
    if (!CMDIFrameWnd::LoadFrame(resourceId, style, parent, context)) return FALSE;
    if (m_hMenuDefault) InsertAppSubMenus(m_hMenuDefault);
    if (CWinApp* app = AfxGetApp()) {
        // An MDI frame shows the active child's menu in place of its own, so the templates' shared
        // menus need the submenus too.
        POSITION pos = app->GetFirstDocTemplatePosition();
        while (pos) {
            CDocTemplate* t = app->GetNextDocTemplate(pos);
            if (t && t->m_hMenuShared) InsertAppSubMenus(t->m_hMenuShared);
        }
    }
    if (HMENU bar = ::GetMenu(m_hWnd)) {
        if (bar != m_hMenuDefault) InsertAppSubMenus(bar);
        ::DrawMenuBar(m_hWnd);
    }
    return TRUE;
}

void CUiMFrmWnd::OnClose()
{
    if (!win::CommitFocusedValue()) return;
    CMDIFrameWnd::OnClose();
}

int CUiMFrmWnd::OnCreate(LPCREATESTRUCT cs)
{
    if (CMDIFrameWnd::OnCreate(cs) == -1) return -1;
    InitOptionDefaults();
    return 0;
}

INT_PTR CUiMFrmWnd::ShowOptionsSheet()
{
    CUiPSheet sheet("Опции", this);
    AddOptionPages(&sheet);
    // The base AddOptionPages adds no page; a sheet without pages is not shown and counts as
    // cancelled.
    if (sheet.GetPageCount() == 0) return IDCANCEL;
    INT_PTR result = sheet.DoModal();
    sheet.DeletePages();
    return result;
}

void CUiMFrmWnd::OnOptions() { ShowOptionsSheet(); }

// Only a real command commits the focused value: update queries come with another code and handler
// lookups with a handlerInfo, and neither may write a half-typed value. TRUE on refusal marks the
// command as handled, which ends the routing.
BOOL CUiMFrmWnd::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    // A value the commit refused stops the command: the user is back at it.
    if (code == CN_COMMAND && !handlerInfo && !win::CommitFocusedValue()) return TRUE;
    return CMDIFrameWnd::OnCmdMsg(id, code, extra, handlerInfo);
}
