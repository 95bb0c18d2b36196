// The resources of the application shell, registered at start-up in this
// order: texts, dialogs, toolbars and bitmaps first; the menus and
// accelerators once the application knows which feature windows and
// commands it offers (a command whose feature is not built yet is left out,
// with the separators and submenus it leaves empty).
#pragma once

#include "platform/win/resources.h"
#include "platform/win/wintypes.h"

#include <vector>

// Texts, dialogs, toolbars, bitmaps and icons of the shell and of the
// identity windows.
void RegisterAppResources();
// Menus 164 (no codeplug open), 9844 (codeplug windows), the print, import
// and export submenus, and the accelerators of 164 and 9844. With
// `debugMenu` (the program's debug option) the codeplug windows' menu also
// offers the debug menu 4536 "Только отладка".
void RegisterAppMenus(bool debugMenu = false);
// The items of the debug menu: the database views and the raw image write.
std::vector<win::MenuTemplateItem> BuildDebugMenu();

// The Function menu of the codeplug windows as offered now.
std::vector<win::MenuTemplateItem> BuildFunctionMenu();
// Drops separators that would stand first, last or twice, and submenus
// left empty.
std::vector<win::MenuTemplateItem> TidyMenu(std::vector<win::MenuTemplateItem> items);
