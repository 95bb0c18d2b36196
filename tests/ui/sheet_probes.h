// What the window tests look at on a property sheet of the headless window
// model: the titles of its tabs, the page made from a dialog template, and
// the binding behind a control.
#pragma once

#include "platform/mfc/mfc_dialog.h"
#include "platform/mfc/mfc_wnd.h"
#include "platform/ud/ud_ctrl.h"
#include "platform/win/window.h"

#include <gtest/gtest.h>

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

// A visible top-level window for the sheets and views of a test to hang
// from; DropHost destroys it and lets its messages through.
inline CWnd* MakeHost()
{
    CWnd* host = new CWnd;
    EXPECT_TRUE(host->CreateEx(0, WC_GENERIC, "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 900, 700, nullptr,
                               nullptr));
    return host;
}
inline void DropHost(CWnd*& host)
{
    if (host) {
        host->DestroyWindow();
        delete host;
        host = nullptr;
    }
    win::PumpMessages();
}

// The dialog templates of the sheet's pages, in order.
inline std::vector<UINT> PageIds(CPropertySheet* sheet)
{
    std::vector<UINT> ids;
    for (int i = 0; i < sheet->GetPageCount(); ++i)
        ids.push_back(sheet->GetPage(i)->m_nIDTemplate);
    return ids;
}

// The control of the page made from the dialog template, or null.
inline HWND ControlOf(CPropertySheet* sheet, UINT dialogId, int id)
{
    CPropertyPage* page = PageOf(sheet, dialogId);
    return page ? ::GetDlgItem(page->m_hWnd, id) : nullptr;
}

// Makes every page of the sheet once, the first ending active.
inline void VisitEveryPage(CPropertySheet* sheet)
{
    for (int i = sheet->GetPageCount() - 1; i >= 0; --i)
        sheet->SetActivePage(i);
}

// The binding of a bound control, or null for a plain one.
inline CudCtrlBinding* BindingOf(HWND control)
{
    CudBoundCtrl* bound = CudBoundCtrl::FromHandle(control);
    return bound ? &bound->Binding() : nullptr;
}

} // namespace uitest
