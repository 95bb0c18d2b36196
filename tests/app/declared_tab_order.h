// The tab order a dialog's template declares (the controls it marks as tab
// stops, in the template's order), found among the windows made from it:
// what the keyboard tests compare the program's focus with, rather than
// with what the code that moves the focus answers.
#pragma once

#include "platform/mfc/mfc_dialog.h"
#include "platform/ui/ui_frames.h"
#include "platform/win/dump.h"
#include "platform/win/resources.h"
#include "platform/win/window.h"
#include "platform/win/winuser.h"

#include <algorithm>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace apptest {

// The template a dialog window (a page, a record's or a table's dialog)
// was made from; null when it was made from none.
inline const win::DialogTemplate* TemplateOf(HWND dialog)
{
    auto* d = DYNAMIC_DOWNCAST(CDialog, CWnd::FromHandlePermanent(dialog));
    return d && d->m_nIDTemplate ? win::FindDialog(d->m_nIDTemplate) : nullptr;
}

// A control the template declares a tab stop, by its id and text (as a
// failure names it).
inline std::string DeclaredName(const win::DialogTemplate& t, const win::DialogItem& item)
{
    std::ostringstream name;
    name << "control " << item.id << " «" << item.text << "» (" << item.className << ") of dialog " << t.id << " «"
         << t.caption << "»";
    return name.str();
}

// The declared tab stops of `dialog` that can take the keyboard now (shown
// and enabled; the program disables or hides some by the data), in the
// template's order. A declared control the dialog does not have is named in
// `missing`. A control that is itself a dialog with a template of its own (a
// grid's dialog on a page) counts by its own tab stops.
inline std::vector<HWND> DeclaredTabOrder(HWND dialog, std::string& missing)
{
    std::vector<HWND> order;
    const win::DialogTemplate* t = TemplateOf(dialog);
    if (!t) {
        missing += "\n  no template declares the controls of " + win::DescribeWindow(dialog);
        return order;
    }
    for (const win::DialogItem& item : t->items) {
        if (!(item.style & WS_TABSTOP) || item.id < 0) continue;
        const HWND control = ::GetDlgItem(dialog, item.id);
        if (!control) {
            missing += "\n  " + DeclaredName(*t, item) + " is not there";
            continue;
        }
        if (win::CanTakeInput(control)) order.push_back(control);
    }
    // A dialog the program puts inside (a grid's dialog on a page) brings
    // its own declared tab stops, where it lies among the declared controls.
    const win::Window* w = win::WindowFromHandle(dialog);
    if (!w) return order;
    for (auto c = w->children.begin(); c != w->children.end(); ++c) {
        if (std::find(order.begin(), order.end(), *c) != order.end() || !TemplateOf(*c) || !win::CanTakeInput(*c))
            continue;
        const std::vector<HWND> nested = DeclaredTabOrder(*c, missing);
        auto at = order.end();
        for (auto after = std::next(c); after != w->children.end() && at == order.end(); ++after)
            at = std::find(order.begin(), order.end(), *after);
        order.insert(at, nested.begin(), nested.end());
    }
    return order;
}

// The control a window's view declares first in its tab order: the first
// declared tab stop that can take the keyboard on the page its sheet shows,
// or on the record's or table's dialog it holds (null: none; what is not
// there is named in `missing`).
inline HWND DeclaredFirstControl(CUiHostVw* view, std::string& missing)
{
    CWnd* child = view ? view->GetChildWnd() : nullptr;
    if (!child || !::IsWindow(child->m_hWnd)) return nullptr;
    HWND dialog = child->m_hWnd;
    if (auto* sheet = DYNAMIC_DOWNCAST(CPropertySheet, child))
        dialog = sheet->GetActivePage() ? sheet->GetActivePage()->m_hWnd : nullptr;
    if (!dialog) return nullptr;
    const std::vector<HWND> order = DeclaredTabOrder(dialog, missing);
    return order.empty() ? nullptr : order.front();
}

} // namespace apptest
