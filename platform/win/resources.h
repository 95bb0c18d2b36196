// Resources as data: string tables, dialog templates, menus, accelerators,
// toolbars and icons are declared in C++ tables beside the feature that owns
// them and registered by plain calls at start-up, in a fixed order. A second
// registration under the same id replaces the first.
//
// Lookups of a missing id answer an empty text or nullptr, never fail.
#pragma once

#include "platform/win/winmsg.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace win {

// ---- String table ---------------------------------------------------------------
struct StringEntry {
    UINT id;
    const char* text; // cp1251 (a literal in the sources)
};
void RegisterStrings(std::initializer_list<StringEntry> entries);
void RegisterStrings(const StringEntry* entries, size_t count);
void RegisterString(UINT id, const std::string& text);
// The text of a string id; empty for id 0 or a missing id.
std::string LoadString(UINT id);
bool HasString(UINT id);
// A feature's own table: each entry whose id has no text yet gets the
// entry's (a text another feature registered under the id stays). A table
// is gone through once, until the resources are cleared.
void RegisterMissingStrings(const StringEntry* entries, size_t count);
template <size_t N>
void RegisterMissingStrings(const StringEntry (&entries)[N])
{
    RegisterMissingStrings(entries, N);
}
// True the first time it is asked for a table (any address a feature's
// registration stands for) since the resources were last cleared: the
// registrations of other shapes are done once too.
bool FirstStringRegistration(const void* table);

// ---- Dialog templates --------------------------------------------------------------
// One control of a dialog template: the window class and style decide its
// kind (as in a resource script), position and size are in dialog units.
struct DialogItem {
    std::string className;  // WC_EDIT, WC_BUTTON, WC_COMBOBOX ...
    std::string text;
    int id = -1;            // -1 (IDC_STATIC) for labels without an id
    int x = 0, y = 0, cx = 0, cy = 0;
    DWORD style = 0;        // WS_CHILD and WS_VISIBLE are added unless the item is hidden
    DWORD exStyle = 0;
    DWORD helpId = 0;
    bool hidden = false;    // created without WS_VISIBLE
};

struct DialogTemplate {
    UINT id = 0;
    std::string caption;
    int x = 0, y = 0, cx = 0, cy = 0;
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    DWORD exStyle = 0;
    std::string fontName = "MS Sans Serif";
    int fontSize = 8;
    DWORD helpId = 0;
    std::vector<DialogItem> items;
};

constexpr int IDC_STATIC = -1;

void RegisterDialog(const DialogTemplate& dialog);
const DialogTemplate* FindDialog(UINT id);

// Builders for dialog items, named after the statements of a resource script.
namespace dlg {
DialogItem Label(const std::string& text, int id, int x, int y, int cx, int cy, DWORD style = SS_LEFT);
DialogItem Edit(int id, int x, int y, int cx, int cy, DWORD style = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP);
DialogItem CheckBox(const std::string& text, int id, int x, int y, int cx, int cy,
                    DWORD style = BS_AUTOCHECKBOX | WS_TABSTOP);
DialogItem Radio(const std::string& text, int id, int x, int y, int cx, int cy,
                 DWORD style = BS_AUTORADIOBUTTON);
DialogItem PushButton(const std::string& text, int id, int x, int y, int cx, int cy,
                      DWORD style = BS_PUSHBUTTON | WS_TABSTOP);
DialogItem DefPushButton(const std::string& text, int id, int x, int y, int cx, int cy,
                         DWORD style = BS_DEFPUSHBUTTON | WS_TABSTOP);
DialogItem GroupBox(const std::string& text, int id, int x, int y, int cx, int cy);
DialogItem Combo(int id, int x, int y, int cx, int cy,
                 DWORD style = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP);
DialogItem ListBox(int id, int x, int y, int cx, int cy, DWORD style = LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP);
DialogItem Spin(int id, int x, int y, int cx, int cy,
                DWORD style = UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS | UDS_SETBUDDYINT);
DialogItem Tree(int id, int x, int y, int cx, int cy,
                DWORD style = TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | WS_BORDER | WS_TABSTOP);
DialogItem Tab(int id, int x, int y, int cx, int cy);
DialogItem Grid(int id, int x, int y, int cx, int cy);
DialogItem Icon(UINT iconId, int id, int x, int y);
DialogItem Control(const std::string& text, int id, const std::string& className, DWORD style, int x, int y,
                   int cx, int cy, DWORD exStyle = 0);
} // namespace dlg

// ---- Menus -------------------------------------------------------------------------
struct MenuTemplateItem {
    std::string text;              // "&Открыть\tCtrl+O"; empty with id 0: separator
    UINT id = 0;
    UINT flags = 0;                // MF_GRAYED, MF_CHECKED ...
    std::vector<MenuTemplateItem> popup; // non-empty (or isPopup) for a submenu
    bool isPopup = false;
};
struct MenuTemplate {
    UINT id = 0;
    std::vector<MenuTemplateItem> items;
};
namespace menu {
MenuTemplateItem Item(const std::string& text, UINT id, UINT flags = 0);
MenuTemplateItem Separator();
MenuTemplateItem Popup(const std::string& text, std::vector<MenuTemplateItem> items);
} // namespace menu
void RegisterMenu(const MenuTemplate& menu);
const MenuTemplate* FindMenu(UINT id);
// A new menu built from the template (nullptr for a missing id).
HMENU LoadMenuResource(UINT id);

// ---- Accelerators ---------------------------------------------------------------
struct AcceleratorTable {
    UINT id = 0;
    std::vector<ACCEL> entries;
};
void RegisterAccelerators(const AcceleratorTable& table);
const AcceleratorTable* FindAccelerators(UINT id);

// ---- Toolbars, bitmaps and icons -------------------------------------------------
struct ToolBarTemplate {
    UINT id = 0;                 // also the bitmap id, as in a resource script
    int width = 16;
    int height = 15;
    std::vector<UINT> buttons;   // 0: separator
};
void RegisterToolBar(const ToolBarTemplate& toolbar);
const ToolBarTemplate* FindToolBar(UINT id);

// An image: the name of a file the display loads (beside the program or in
// its resources) and its size; images of toolbars hold their buttons side by side.
struct ImageResource {
    UINT id = 0;
    std::string file;
    int width = 0;
    int height = 0;
};
void RegisterBitmap(const ImageResource& bitmap);
const ImageResource* FindBitmap(UINT id);
void RegisterIcon(const ImageResource& icon);
const ImageResource* FindIcon(UINT id);

// Forgets every registered resource (tests).
void ClearResources();

} // namespace win
