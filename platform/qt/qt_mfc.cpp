/*
 * Answers questions about a window handle by finding the class-library object behind it and
 * casting that to the class that knows the answer. A null object and one of another class fail the
 * cast alike, so a wrong handle gives a neutral result (nullptr, zero, false) or no action. The
 * tree functions share one path: they check that the handle is a framework view's own tree, then
 * pass the work to that view, which holds the drag's state.
 */
#include "platform/qt/qt_mfc.h"

#include "platform/mfc/mfc_app.h"
#include "platform/mfc/mfc_frame.h"
#include "platform/ui/ui_tree.h"
#include "platform/win/window.h"
#include "platform/win/winuser.h"

namespace qtd {

bool IsWindowArrangement(UINT command)
{
    return command == ID_WINDOW_CASCADE || command == ID_WINDOW_TILE_HORZ || command == ID_WINDOW_TILE_VERT;
}

HWND ActiveMdiChild(HWND mainFrame)
{
    auto* frame = dynamic_cast<CMDIFrameWnd*>(CWnd::FromHandlePermanent(mainFrame));
    if (!frame) return nullptr;
    CMDIChildWnd* active = frame->MDIGetActive();
    return active ? active->m_hWnd : nullptr;
}

// A handle that is no MDI child, or a child without a frame, gives the point (0, 0), which a
// caller can't tell from a real place there.
POINT CascadePlaceFor(HWND child, SIZE window, SIZE area)
{
    auto* w = dynamic_cast<CMDIChildWnd*>(CWnd::FromHandlePermanent(child));
    CMDIFrameWnd* frame = w ? w->GetMDIFrame() : nullptr;
    return frame ? frame->NextCascadePlace(window, area, child) : POINT{};
}

void ActivateMdiChild(HWND child)
{
    // The child's parent is the MDI client and the client's parent is the frame, so the frame is
    // two steps up.
    const win::Window* w = win::WindowFromHandle(child);
    const win::Window* client = w ? win::WindowFromHandle(w->parent) : nullptr;
    if (!client) return;
    auto* frame = dynamic_cast<CMDIFrameWnd*>(CWnd::FromHandlePermanent(client->parent));
    if (!frame) return;
    CMDIChildWnd* active = frame->MDIGetActive();
    // A child that is already active is left alone, so a repeated call doesn't activate it again.
    if (active && active->m_hWnd == child) return;
    if (CWnd* wnd = CWnd::FromHandle(child)) frame->MDIActivate(wnd);
}

void RecalcFrameLayout(HWND frame)
{
    if (auto* f = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(frame))) f->RecalcLayout();
}

DWORD ControlBarStyle(HWND bar)
{
    auto* control = dynamic_cast<CControlBar*>(CWnd::FromHandlePermanent(bar));
    return control ? control->m_dwStyle : 0;
}

bool MainFrameTakesKey(UINT virtualKey, BYTE modifiers)
{
    CWinApp* app = AfxGetApp();
    auto* frame = app ? dynamic_cast<CFrameWnd*>(app->m_pMainWnd) : nullptr;
    if (!frame || !frame->m_hWnd || win::ModalDepth() != 0) return false;
    std::vector<HACCEL> tables;
    if (auto* mdi = dynamic_cast<CMDIFrameWnd*>(frame)) {
        if (win::IsWindowKey(virtualKey, modifiers)) return true;
        if (CMDIChildWnd* child = mdi->MDIGetActive()) tables.push_back(child->GetDefaultAccelerator());
    }
    tables.push_back(frame->m_hAccelTable);
    for (HACCEL table : tables)
        if (const std::vector<ACCEL>* entries = win::AcceleratorEntries(table))
            for (const ACCEL& a : *entries)
                if ((a.fVirt & FVIRTKEY) && a.key == virtualKey && (a.fVirt & (FSHIFT | FCONTROL | FALT)) == modifiers)
                    return true;
    return false;
}

namespace {
CUiTreeViewEx* ViewOfTree(HWND tree)
{
    return dynamic_cast<CUiTreeViewEx*>(CWnd::FromHandlePermanent(GetParent(tree)));
}
} // namespace

bool TreeOfFrameworkView(HWND tree)
{
    CUiTreeViewEx* view = ViewOfTree(tree);
    // The parent being a tree view is not enough: another child window of that view would pass the
    // cast, so the handles are compared too.
    return view && view->GetTreeCtrl().m_hWnd == tree;
}

void TreeSelectItems(HWND tree, const std::vector<HTREEITEM>& items)
{
    if (!TreeOfFrameworkView(tree)) return;
    ViewOfTree(tree)->SelectItems(items);
}

bool TreeDragging(HWND tree)
{
    return TreeOfFrameworkView(tree) && ViewOfTree(tree)->GetDragData() != nullptr;
}

DWORD TreeDragOver(HWND tree, HTREEITEM target, DWORD keyState)
{
    if (!TreeDragging(tree)) return DROPEFFECT_NONE;
    // Over no item the mark is dropped, but the drag goes on and may reach an item later.
    if (!target) {
        ViewOfTree(tree)->DragLeave();
        return DROPEFFECT_NONE;
    }
    return ViewOfTree(tree)->DragOverItem(target, keyState);
}

void TreeDragLeave(HWND tree)
{
    if (TreeDragging(tree)) ViewOfTree(tree)->DragLeave();
}

bool TreeDrop(HWND tree, HTREEITEM target, DWORD effect)
{
    if (!TreeDragging(tree)) return false;
    CUiTreeViewEx* view = ViewOfTree(tree);
    // A drop on no item ends the drag, unlike passing over empty space in TreeDragOver.
    if (!target) {
        view->CancelDrag();
        return false;
    }
    return view->DropOnItem(target, effect) != FALSE;
}

void TreeCancelDrag(HWND tree)
{
    if (TreeDragging(tree)) ViewOfTree(tree)->CancelDrag();
}

} // namespace qtd
