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
// and export submenus, and the accelerators of 164 and 9844.
void RegisterAppMenus();

// The Function menu of the codeplug windows as offered now.
std::vector<win::MenuTemplateItem> BuildFunctionMenu();
// Drops separators that would stand first, last or twice, and submenus
// left empty.
std::vector<win::MenuTemplateItem> TidyMenu(std::vector<win::MenuTemplateItem> items);
