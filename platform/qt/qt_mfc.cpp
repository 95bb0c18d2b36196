#include "platform/qt/qt_mfc.h"

#include "platform/mfc/mfc_frame.h"
#include "platform/win/window.h"

namespace qtd {

HWND ActiveMdiChild(HWND mainFrame)
{
    auto* frame = dynamic_cast<CMDIFrameWnd*>(CWnd::FromHandlePermanent(mainFrame));
    if (!frame) return nullptr;
    CMDIChildWnd* active = frame->MDIGetActive();
    return active ? active->m_hWnd : nullptr;
}

void ActivateMdiChild(HWND child)
{
    const win::Window* w = win::WindowFromHandle(child);
    const win::Window* client = w ? win::WindowFromHandle(w->parent) : nullptr;
    if (!client) return;
    auto* frame = dynamic_cast<CMDIFrameWnd*>(CWnd::FromHandlePermanent(client->parent));
    if (!frame) return;
    CMDIChildWnd* active = frame->MDIGetActive();
    if (active && active->m_hWnd == child) return;
    if (CWnd* wnd = CWnd::FromHandle(child)) frame->MDIActivate(wnd);
}

DWORD ControlBarStyle(HWND bar)
{
    auto* control = dynamic_cast<CControlBar*>(CWnd::FromHandlePermanent(bar));
    return control ? control->m_dwStyle : 0;
}

} // namespace qtd
