/*
 * Keeps the program's resources in process-wide maps keyed by numeric id and answers lookups from
 * them. Features build templates with the helpers in dlg and menu and pass them to the Register
 * functions, which store copies; the Find functions hand out pointers into those maps.
 * Registration therefore has to come before lookup, and ClearResources ends the life of what the
 * lookups returned. The Windows-style LoadString and LoadMenu at the end translate their arguments
 * and forward to the functions in win.
 */
#include "platform/win/resources.h"

#include "platform/win/winuser.h"

#include <map>
#include <set>

namespace win {
namespace {

// One map per kind of resource, so a dialog, a menu and a toolbar may share an id without
// clashing. stringTablesDone holds addresses, not ids: it remembers which tables have already been
// gone through.
struct Tables {
    std::map<UINT, std::string> strings;
    std::map<UINT, DialogTemplate> dialogs;
    std::map<UINT, MenuTemplate> menus;
    std::map<UINT, AcceleratorTable> accelerators;
    std::map<UINT, ToolBarTemplate> toolbars;
    std::map<UINT, ImageResource> bitmaps;
    std::map<UINT, ImageResource> icons;
    std::set<const void*> stringTablesDone;
};

Tables& T()
{
    // Constructed on first call, so a registration made from another file's static initialiser
    // still finds a constructed object.
    static Tables tables;
    return tables;
}

// The pointer goes straight into the map node. Adding other ids leaves it valid, registering the
// same id again changes the object it points to, and ClearResources leaves it dangling.
template <class Map>
const typename Map::mapped_type* Find(const Map& map, UINT id)
{
    auto it = map.find(id);
    return it == map.end() ? nullptr : &it->second;
}

} // namespace

void RegisterStrings(std::initializer_list<StringEntry> entries)
{
    for (const auto& e : entries) RegisterString(e.id, e.text ? e.text : "");
}

void RegisterStrings(const StringEntry* entries, size_t count)
{
    for (size_t i = 0; i < count; ++i) RegisterString(entries[i].id, entries[i].text ? entries[i].text : "");
}

void RegisterString(UINT id, const std::string& text)
{
    // Id 0 is never stored, which is what makes LoadString(0) empty and HasString(0) false.
    if (id == 0) return;
    T().strings[id] = text;
}

std::string LoadString(UINT id)
{
    const std::string* s = Find(T().strings, id);
    return s ? *s : std::string();
}

// Tells a registered empty text from a missing one: both give an empty LoadString, but only the
// first is true here.
bool HasString(UINT id)
{
    return Find(T().strings, id) != nullptr;
}

bool FirstStringRegistration(const void* table)
{
    // insert reports in second whether the address was new, so the test and the marking are one
    // step.
    return T().stringTablesDone.insert(table).second;
}

// The table is recognised by the address of its first entry, not by its content or count. Within
// one table the first of two entries with the same id wins, while RegisterStrings lets the last
// one win.
void RegisterMissingStrings(const StringEntry* entries, size_t count)
{
    if (!FirstStringRegistration(entries))
        return;
    for (size_t i = 0; i < count; ++i)
        if (!HasString(entries[i].id))
            RegisterString(entries[i].id, entries[i].text ? entries[i].text : "");
}

void RegisterDialog(const DialogTemplate& dialog)
{
    T().dialogs[dialog.id] = dialog;
}

const DialogTemplate* FindDialog(UINT id)
{
    return Find(T().dialogs, id);
}

namespace dlg {
namespace {
// Common base of the builders. exStyle, helpId and hidden keep their defaults; a caller that needs
// them sets them on the returned item.
DialogItem Make(const std::string& className, const std::string& text, int id, int x, int y, int cx, int cy, DWORD style)
{
    DialogItem item;
    item.className = className;
    item.text = text;
    item.id = id;
    item.x = x;
    item.y = y;
    item.cx = cx;
    item.cy = cy;
    item.style = style;
    return item;
}
} // namespace

DialogItem Label(const std::string& text, int id, int x, int y, int cx, int cy, DWORD style)
{
    return Make(WC_STATIC, text, id, x, y, cx, cy, style);
}
DialogItem Edit(int id, int x, int y, int cx, int cy, DWORD style)
{
    return Make(WC_EDIT, "", id, x, y, cx, cy, style);
}
// Check boxes, radio buttons, push buttons and group boxes share WC_BUTTON; only the style tells
// them apart, so a caller passing its own style must include the BS_ kind.
DialogItem CheckBox(const std::string& text, int id, int x, int y, int cx, int cy, DWORD style)
{
    return Make(WC_BUTTON, text, id, x, y, cx, cy, style);
}
DialogItem Radio(const std::string& text, int id, int x, int y, int cx, int cy, DWORD style)
{
    return Make(WC_BUTTON, text, id, x, y, cx, cy, style);
}
DialogItem PushButton(const std::string& text, int id, int x, int y, int cx, int cy, DWORD style)
{
    return Make(WC_BUTTON, text, id, x, y, cx, cy, style);
}
DialogItem DefPushButton(const std::string& text, int id, int x, int y, int cx, int cy, DWORD style)
{
    return Make(WC_BUTTON, text, id, x, y, cx, cy, style);
}
DialogItem GroupBox(const std::string& text, int id, int x, int y, int cx, int cy)
{
    return Make(WC_BUTTON, text, id, x, y, cx, cy, BS_GROUPBOX);
}
DialogItem Combo(int id, int x, int y, int cx, int cy, DWORD style)
{
    return Make(WC_COMBOBOX, "", id, x, y, cx, cy, style);
}
DialogItem ListBox(int id, int x, int y, int cx, int cy, DWORD style)
{
    return Make(WC_LISTBOX, "", id, x, y, cx, cy, style);
}
DialogItem Spin(int id, int x, int y, int cx, int cy, DWORD style)
{
    return Make(UPDOWN_CLASS, "", id, x, y, cx, cy, style);
}
DialogItem Tree(int id, int x, int y, int cx, int cy, DWORD style)
{
    return Make(WC_TREEVIEW, "", id, x, y, cx, cy, style);
}
DialogItem Tab(int id, int x, int y, int cx, int cy)
{
    return Make(WC_TABCONTROL, "", id, x, y, cx, cy, WS_TABSTOP);
}
DialogItem Grid(int id, int x, int y, int cx, int cy)
{
    return Make(WC_GRID, "", id, x, y, cx, cy, WS_TABSTOP | WS_BORDER);
}
DialogItem Icon(UINT iconId, int id, int x, int y)
{
    // The icon's id travels as decimal text, so icon 101 gives the text "101"; the size is fixed
    // at 20 by 20.
    return Make(WC_STATIC, std::to_string(iconId), id, x, y, 20, 20, SS_ICON);
}
DialogItem Control(const std::string& text, int id, const std::string& className, DWORD style, int x, int y, int cx,
                   int cy, DWORD exStyle)
{
    DialogItem item = Make(className, text, id, x, y, cx, cy, style);
    item.exStyle = exStyle;
    return item;
}
} // namespace dlg

namespace menu {
MenuTemplateItem Item(const std::string& text, UINT id, UINT flags)
{
    MenuTemplateItem item;
    item.text = text;
    item.id = id;
    item.flags = flags;
    return item;
}
MenuTemplateItem Separator()
{
    // A default item has empty text and id 0, which is the mark of a separator.
    return MenuTemplateItem{};
}
MenuTemplateItem Popup(const std::string& text, std::vector<MenuTemplateItem> items)
{
    MenuTemplateItem item;
    item.text = text;
    item.popup = std::move(items);
    // Set explicitly so that a submenu with no items is still told from an ordinary command.
    item.isPopup = true;
    return item;
}
} // namespace menu

void RegisterMenu(const MenuTemplate& menu)
{
    T().menus[menu.id] = menu;
}

const MenuTemplate* FindMenu(UINT id)
{
    return Find(T().menus, id);
}

void RegisterAccelerators(const AcceleratorTable& table)
{
    T().accelerators[table.id] = table;
}

const AcceleratorTable* FindAccelerators(UINT id)
{
    return Find(T().accelerators, id);
}

void RegisterToolBar(const ToolBarTemplate& toolbar)
{
    T().toolbars[toolbar.id] = toolbar;
}

const ToolBarTemplate* FindToolBar(UINT id)
{
    return Find(T().toolbars, id);
}

void RegisterBitmap(const ImageResource& bitmap)
{
    T().bitmaps[bitmap.id] = bitmap;
}

const ImageResource* FindBitmap(UINT id)
{
    return Find(T().bitmaps, id);
}

void RegisterIcon(const ImageResource& icon)
{
    T().icons[icon.id] = icon;
}

const ImageResource* FindIcon(UINT id)
{
    return Find(T().icons, id);
}

// Replacing the whole object also empties stringTablesDone, so RegisterMissingStrings will fill
// its tables in again.
void ClearResources()
{
    T() = Tables{};
}

} // namespace win

int LoadString(HINSTANCE, UINT id, LPTSTR buffer, int size)
{
    if (!buffer || size <= 0) return 0;
    std::string text = win::LoadString(id);
    // One place is kept for the terminator. With "Hello" and size 4, n is min(5, 3) = 3: the
    // buffer gets "Hel" and a zero, and 3 is returned.
    int n = std::min(static_cast<int>(text.size()), size - 1);
    std::copy_n(text.data(), n, buffer);
    buffer[n] = 0;
    return n;
}

HMENU LoadMenu(HINSTANCE, LPCTSTR name)
{
    // Only ids packed into the pointer value are served; a menu asked for by a real string name
    // gives nullptr.
    if (!IS_INTRESOURCE(name)) return nullptr;
    return win::LoadMenuResource(static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name)));
}
