// What the window tests look at on a property sheet of the headless window
// model: the titles of its tabs, the page made from a dialog template, and
// the binding behind a control.
#pragma once

#include "platform/mfc/mfc_dialog.h"
#include "platform/mfc/mfc_wnd.h"
#include "platform/ud/ud_ctrl.h"
#include "platform/win/window.h"

#include <string>
#include <vector>

namespace uitest {

inline std::vector<std::string> TabTitles(CPropertySheet* sheet)
{
    std::vector<std::string> titles;
    CTabCtrl* tab = sheet->GetTabControl();
    win::Window* w = tab ? win::WindowFromHandle(tab->m_hWnd) : nullptr;
    if (w)
        for (const win::TabItem& item : w->tab.items)
            titles.push_back(item.text);
    return titles;
}

// The sheet's page made from the dialog template, or null.
inline CPropertyPage* PageOf(CPropertySheet* sheet, UINT dialogId)
{
    for (int i = 0; i < sheet->GetPageCount(); ++i)
        if (sheet->GetPage(i)->m_nIDTemplate == dialogId)
            return sheet->GetPage(i);
    return nullptr;
}

// The binding of a bound control, or null for a plain one.
inline CudCtrlBinding* BindingOf(HWND control)
{
    CudBoundCtrl* bound = CudBoundCtrl::FromHandle(control);
    return bound ? &bound->Binding() : nullptr;
}

} // namespace uitest
