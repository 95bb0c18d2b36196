// Menus and accelerator tables: handle tables of their own, like windows.
#include "platform/win/resources.h"
#include "platform/win/winuser.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>

namespace win {
namespace {

// Keeps menus and accelerator tables in two handle tables behind the Win32 menu calls, and builds
// both from resource templates. A popup item holds only the handle of its submenu, so a menu tree
// is linked through the table and a destroyed submenu simply no longer resolves. Calls on an item
// find it with Locate, which also tells which menu holds it; that menu, not the one the caller
// passed, is then reported through NotifyMenuChanged. TranslateAccelerator joins the two tables: a
// key's command is looked up in the window's menu before it is sent.
struct Menu {
    std::vector<MenuItem> items;
    bool popup = false;
};

struct MenuState {
    // Held by pointer, so a Menu keeps its address when other menus are added and the map
    // rehashes.
    std::unordered_map<std::uintptr_t, std::unique_ptr<Menu>> menus;
    std::unordered_map<std::uintptr_t, std::vector<ACCEL>> accels;
    // Shared by both tables, so a menu and an accelerator table never get the same handle
    // (0x10000, 0x10004, ...). It starts above zero, so a null handle is never found.
    std::uintptr_t next = 0x10000;
    // While empty, TrackPopupMenu chooses nothing.
    PopupMenuHandler popupHandler;
};

MenuState& M()
{
    static MenuState state;
    return state;
}

// The one check of a menu handle: null, destroyed and foreign handles all give nullptr, which
// callers must test.
Menu* MenuOf(HMENU menu)
{
    auto it = M().menus.find(reinterpret_cast<std::uintptr_t>(menu));
    return it == M().menus.end() ? nullptr : it->second.get();
}

HMENU NewMenu(bool popup)
{
    auto& m = M();
    HMENU h = reinterpret_cast<HMENU>(m.next);
    m.next += 4;
    auto menu = std::make_unique<Menu>();
    menu->popup = popup;
    m.menus[reinterpret_cast<std::uintptr_t>(h)] = std::move(menu);
    return h;
}

// The item named by position or command (searching submenus by command);
// `owner` gets the menu that holds it.
MenuItem* Locate(HMENU menu, UINT item, UINT flags, HMENU* owner = nullptr)
{
    // The pointer returned points into the menu's vector, so it holds only until items are added
    // or removed there. `owner` is left untouched when nothing is found.
    Menu* m = MenuOf(menu);
    if (!m) return nullptr;
    // A position counts in this menu alone; submenus are not entered.
    if (flags & MF_BYPOSITION) {
        if (item >= m->items.size()) return nullptr;
        if (owner) *owner = menu;
        return &m->items[item];
    }
    // This menu's own commands come before those in submenus, so with a duplicate id the outer one
    // wins. Separators are passed over, or a search for id 0 would stop at one.
    for (auto& i : m->items) {
        if (!(i.flags & MF_POPUP) && !(i.flags & MF_SEPARATOR) && i.id == item) {
            if (owner) *owner = menu;
            return &i;
        }
    }
    for (auto& i : m->items)
        if (i.flags & MF_POPUP)
            if (MenuItem* found = Locate(i.popup, item, flags, owner)) return found;
    return nullptr;
}

MenuItem MakeItem(UINT flags, UINT_PTR idOrPopup, LPCTSTR text)
{
    MenuItem item;
    // Only these bits are stored; how the item was addressed (MF_BYPOSITION) is not part of its
    // state.
    item.flags = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_POPUP | MF_MENUBARBREAK | MF_MENUBREAK | MF_DEFAULT);
    // MF_POPUP decides how the same argument is read: as a submenu handle or as a command id.
    if (flags & MF_POPUP)
        item.popup = reinterpret_cast<HMENU>(idOrPopup);
    else
        item.id = static_cast<UINT>(idOrPopup);
    if (text && !(flags & MF_SEPARATOR)) item.text = text;
    return item;
}

void DestroyTree(HMENU menu)
{
    Menu* m = MenuOf(menu);
    if (!m) return;
    // The submenu handles are gathered first because the erase frees `m`. Erasing before going
    // down also ends the recursion should a submenu lead back to this menu.
    std::vector<HMENU> popups;
    for (auto& i : m->items)
        if (i.flags & MF_POPUP) popups.push_back(i.popup);
    M().menus.erase(reinterpret_cast<std::uintptr_t>(menu));
    for (HMENU p : popups) DestroyTree(p);
}

HMENU BuildMenu(const std::vector<MenuTemplateItem>& items, bool popup)
{
    HMENU menu = NewMenu(popup);
    for (const auto& t : items) {
        // `isPopup` lets a popup without items still become a submenu rather than a command.
        if (t.isPopup || !t.popup.empty()) {
            HMENU sub = BuildMenu(t.popup, true);
            // Only an entry with neither id nor text is a separator; id 0 with a text stays a
            // command.
            AppendMenu(menu, MF_POPUP | t.flags, reinterpret_cast<UINT_PTR>(sub), t.text.c_str());
        } else if (t.id == 0 && t.text.empty()) {
            AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
        } else {
            AppendMenu(menu, MF_STRING | t.flags, t.id, t.text.c_str());
        }
    }
    return menu;
}

} // namespace

// Points at the live items: it shows later changes and dies with the menu.
const std::vector<MenuItem>* MenuItems(HMENU menu)
{
    Menu* m = MenuOf(menu);
    return m ? &m->items : nullptr;
}

const std::vector<ACCEL>* AcceleratorEntries(HACCEL accel)
{
    auto it = M().accels.find(reinterpret_cast<std::uintptr_t>(accel));
    return it == M().accels.end() ? nullptr : &it->second;
}

const MenuItem* FindMenuCommand(HMENU menu, UINT id)
{
    return Locate(menu, id, MF_BYCOMMAND);
}

HMENU CopyMenu(HMENU menu)
{
    Menu* m = MenuOf(menu);
    if (!m) return nullptr;
    HMENU copy = NewMenu(m->popup);
    std::vector<MenuItem> items = m->items;
    // Submenus are copied too, so the two trees share no handle and destroying one leaves the
    // other whole.
    for (auto& i : items)
        if (i.flags & MF_POPUP) i.popup = CopyMenu(i.popup);
    MenuOf(copy)->items = items;
    return copy;
}

// Hands back the handler it replaces, so a caller can put it back afterwards.
PopupMenuHandler SetPopupMenuHandler(PopupMenuHandler handler)
{
    PopupMenuHandler old = std::move(M().popupHandler);
    M().popupHandler = std::move(handler);
    return old;
}

HMENU LoadMenuResource(UINT id)
{
    const MenuTemplate* t = FindMenu(id);
    return t ? BuildMenu(t->items, false) : nullptr;
}

} // namespace win

using win::MenuItem;

HMENU CreateMenu()
{
    return win::NewMenu(false);
}

HMENU CreatePopupMenu()
{
    return win::NewMenu(true);
}

// Takes all submenus along. A window that still has the menu keeps the dead handle, which GetMenu
// then answers as null.
BOOL DestroyMenu(HMENU menu)
{
    if (!win::MenuOf(menu)) return FALSE;
    win::DestroyTree(menu);
    return TRUE;
}

BOOL IsMenu(HMENU menu)
{
    return win::MenuOf(menu) ? TRUE : FALSE;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCTSTR text)
{
    win::Menu* m = win::MenuOf(menu);
    if (!m) return FALSE;
    m->items.push_back(win::MakeItem(flags, idOrPopup, text));
    win::NotifyMenuChanged(menu);
    return TRUE;
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCTSTR text)
{
    win::Menu* m = win::MenuOf(menu);
    if (!m) return FALSE;
    size_t at = m->items.size();
    if (flags & MF_BYPOSITION) {
        // With three items, position 1 inserts before the second; -1 or 7 appends.
        if (position != static_cast<UINT>(-1) && position < m->items.size()) at = position;
    } else {
        // By command, only this menu's own items are searched, not its submenus, and an unknown id
        // inserts nothing.
        auto it = std::find_if(m->items.begin(), m->items.end(), [&](const MenuItem& i) { return !(i.flags & MF_POPUP) && i.id == position; });
        if (it == m->items.end()) return FALSE;
        at = static_cast<size_t>(it - m->items.begin());
    }
    m->items.insert(m->items.begin() + static_cast<std::ptrdiff_t>(at), win::MakeItem(flags & ~MF_BYPOSITION, idOrPopup, text));
    win::NotifyMenuChanged(menu);
    return TRUE;
}

BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCTSTR text)
{
    HMENU owner = nullptr;
    MenuItem* item = win::Locate(menu, position, flags, &owner);
    // The item is built anew below, so a check mark or grey state not given in `flags` is lost.
    if (!item) return FALSE;
    *item = win::MakeItem(flags & ~MF_BYPOSITION, idOrPopup, text);
    win::NotifyMenuChanged(owner);
    return TRUE;
}

namespace {
BOOL Erase(HMENU menu, UINT position, UINT flags, bool destroyPopup)
{
    HMENU owner = nullptr;
    MenuItem* item = win::Locate(menu, position, flags, &owner);
    if (!item) return FALSE;
    win::Menu* m = win::MenuOf(owner);
    // Read before the erase, which leaves `item` pointing at another item or past the end.
    HMENU popup = (item->flags & MF_POPUP) ? item->popup : nullptr;
    m->items.erase(m->items.begin() + (item - m->items.data()));
    // The popup goes only once no item refers to it. By command this never happens, since Locate
    // finds popups by position only.
    if (destroyPopup && popup) DestroyMenu(popup);
    win::NotifyMenuChanged(owner);
    return TRUE;
}
} // namespace

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags)
{
    return Erase(menu, position, flags, true);
}

// The submenu stays alive, and destroying it is then up to the caller.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags)
{
    return Erase(menu, position, flags, false);
}

UINT EnableMenuItem(HMENU menu, UINT item, UINT flags)
{
    HMENU owner = nullptr;
    MenuItem* i = win::Locate(menu, item, flags, &owner);
    if (!i) return 0xFFFFFFFFu;
    UINT old = i->flags & (MF_GRAYED | MF_DISABLED);
    UINT now = flags & (MF_GRAYED | MF_DISABLED);
    // Setting the state an item already has notifies nobody. Greying an enabled item answers 0 and
    // notifies; greying it again answers MF_GRAYED and does not.
    if (old != now) {
        i->flags = (i->flags & ~(MF_GRAYED | MF_DISABLED)) | now;
        win::NotifyMenuChanged(owner);
    }
    return old;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags)
{
    HMENU owner = nullptr;
    MenuItem* i = win::Locate(menu, item, flags, &owner);
    if (!i) return 0xFFFFFFFFu;
    UINT old = i->flags & MF_CHECKED;
    UINT now = flags & MF_CHECKED;
    if (old != now) {
        i->flags = (i->flags & ~MF_CHECKED) | now;
        win::NotifyMenuChanged(owner);
    }
    return old;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags)
{
    MenuItem* i = win::Locate(menu, item, flags);
    if (!i) return 0xFFFFFFFFu;
    if (i->flags & MF_POPUP) {
        int count = GetMenuItemCount(i->popup);
        // A popup's item count goes above the low byte: a greyed popup of three items gives 0x311
        // (3 << 8, MF_POPUP 0x10, MF_GRAYED 0x01).
        return (static_cast<UINT>(count) << 8) | (i->flags & 0xFF);
    }
    return i->flags;
}

// -1 tells a bad handle from an empty menu, which gives 0.
int GetMenuItemCount(HMENU menu)
{
    win::Menu* m = win::MenuOf(menu);
    return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position)
{
    win::Menu* m = win::MenuOf(menu);
    if (!m || position < 0 || position >= static_cast<int>(m->items.size())) return 0xFFFFFFFFu;
    const MenuItem& i = m->items[static_cast<size_t>(position)];
    // A popup has no command id, so it answers the same as a bad position.
    if (i.flags & MF_POPUP) return 0xFFFFFFFFu;
    return i.id;
}

HMENU GetSubMenu(HMENU menu, int position)
{
    win::Menu* m = win::MenuOf(menu);
    if (!m || position < 0 || position >= static_cast<int>(m->items.size())) return nullptr;
    const MenuItem& i = m->items[static_cast<size_t>(position)];
    return (i.flags & MF_POPUP) ? i.popup : nullptr;
}

int GetMenuString(HMENU menu, UINT item, LPTSTR buffer, int size, UINT flags)
{
    MenuItem* i = win::Locate(menu, item, flags);
    if (!i) {
        if (buffer && size > 0) buffer[0] = 0;
        return 0;
    }
    // Without a buffer the answer is the text's length, not counting the closing zero.
    if (!buffer || size <= 0) return static_cast<int>(i->text.size());
    // One place is kept for the zero: "Open" into a buffer of 3 gives "Op" and answers 2.
    int n = std::min(static_cast<int>(i->text.size()), size - 1);
    std::memcpy(buffer, i->text.data(), static_cast<size_t>(n));
    buffer[n] = 0;
    return n;
}

BOOL SetMenu(HWND hwnd, HMENU menu)
{
    win::Window* w = win::WindowFromHandle(hwnd);
    // A null menu is accepted and takes the menu off the window. The menu replaced is not
    // destroyed.
    if (!w || (menu && !win::MenuOf(menu))) return FALSE;
    if (w->menu != menu) {
        w->menu = menu;
        win::NotifyChanged(hwnd, win::ChangeMenu);
    }
    return TRUE;
}

HMENU GetMenu(HWND hwnd)
{
    win::Window* w = win::WindowFromHandle(hwnd);
    return (w && win::MenuOf(w->menu)) ? w->menu : nullptr;
}

BOOL DrawMenuBar(HWND hwnd)
{
    if (!IsWindow(hwnd)) return FALSE;
    // Notifies even though the handle is the same, unlike SetMenu.
    win::NotifyChanged(hwnd, win::ChangeMenu);
    return TRUE;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*)
{
    if (!win::MenuOf(menu)) return FALSE;
    UINT chosen = 0;
    if (win::M().popupHandler) {
        // Called through a copy, so a handler that calls SetPopupMenuHandler does not destroy
        // itself while running.
        auto handler = win::M().popupHandler;
        chosen = handler(menu, owner, POINT{x, y});
    }
    // With TPM_RETURNCMD the command is only answered, never sent; 0 means nothing was chosen.
    if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
    // The owner is checked after the handler ran, as it may have been destroyed meanwhile.
    if (chosen && IsWindow(owner)) {
        SendMessage(owner, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
        return TRUE;
    }
    return FALSE;
}

HACCEL CreateAcceleratorTable(const ACCEL* accel, int count)
{
    if (!accel || count <= 0) return nullptr;
    auto& m = win::M();
    HACCEL h = reinterpret_cast<HACCEL>(m.next);
    m.next += 4;
    // The entries are copied, so the caller's array may go away.
    m.accels[reinterpret_cast<std::uintptr_t>(h)] = std::vector<ACCEL>(accel, accel + count);
    return h;
}

BOOL DestroyAcceleratorTable(HACCEL accel)
{
    return win::M().accels.erase(reinterpret_cast<std::uintptr_t>(accel)) ? TRUE : FALSE;
}

HACCEL LoadAccelerators(HINSTANCE, LPCTSTR name)
{
    // Tables are found by number only; a string name loads nothing.
    if (!IS_INTRESOURCE(name)) return nullptr;
    const win::AcceleratorTable* t = win::FindAccelerators(static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name)));
    if (!t || t->entries.empty()) return nullptr;
    // Each load makes a table with its own handle, to be destroyed separately.
    return CreateAcceleratorTable(t->entries.data(), static_cast<int>(t->entries.size()));
}

int TranslateAccelerator(HWND hwnd, HACCEL accel, MSG* msg)
{
    const std::vector<ACCEL>* entries = win::AcceleratorEntries(accel);
    if (!entries || !msg || !IsWindow(hwnd)) return 0;
    bool keyDown = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
    bool isChar = msg->message == WM_CHAR || msg->message == WM_SYSCHAR;
    if (!keyDown && !isChar) return 0;
    BYTE mods = 0;
    if (win::IsKeyDown(VK_SHIFT)) mods |= FSHIFT;
    if (win::IsKeyDown(VK_CONTROL)) mods |= FCONTROL;
    if (win::IsKeyDown(VK_MENU)) mods |= FALT;
    for (const ACCEL& a : *entries) {
        bool virt = (a.fVirt & FVIRTKEY) != 0;
        // Virtual-key entries match key-down messages only, character entries only character
        // messages.
        if (virt != keyDown) continue;
        if (a.key != static_cast<WORD>(msg->wParam)) continue;
        // Modifiers must match exactly: an entry for Ctrl+S is not taken by Ctrl+Shift+S.
        // Character entries skip this test.
        if (virt && (a.fVirt & (FSHIFT | FCONTROL | FALT)) != mods) continue;
        // As if the menu were opened: the owner updates it, and a command
        // whose menu item is disabled is not sent.
        HMENU bar = GetMenu(hwnd);
        HMENU owner = nullptr;
        // A command found in no menu, or a window without one, skips the update and is sent
        // directly.
        if (win::Locate(bar, a.cmd, MF_BYCOMMAND, &owner)) {
            SendMessage(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
            if (owner != bar) SendMessage(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(owner), 0);
            // Looked up again because the owner may have changed or rebuilt the menu while
            // handling these messages. A disabled command still answers 1, so the key counts as
            // used and goes no further.
            if (const MenuItem* item = win::Locate(bar, a.cmd, MF_BYCOMMAND))
                if (item->flags & (MF_GRAYED | MF_DISABLED)) return 1;
        }
        // The 1 in the high word marks the command as coming from an accelerator; a menu choice
        // has 0 there.
        SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
        return 1;
    }
    return 0;
}
