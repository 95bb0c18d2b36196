/*
 * Wraps a tree control in a view and keeps, beside the control, a map from item handles to owned
 * node information, the order of selection and the state of one drag. Nodes enter through
 * InsertNode and leave through ForgetItem or DeleteAllNodes, which keep map and control in step.
 * Notifications from the tree arrive in OnNotify, which updates the selection order, starts or
 * cancels drags and launches nodes. Drops are judged by turning an item into a point and
 * hit-testing it back, so item-based and point-based calls share one set of rules.
 */
#include "platform/ui/ui_tree.h"

#include "platform/ui/ui_frames.h"
#include "platform/win/resources.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CUiTreeViewEx, CView)
IMPLEMENT_DYNCREATE(CUiTreeVw, CUiTreeViewEx)

BOOL CUiTreeNonRecNodeInfo::Launch(CUiTreeViewEx* view)
{
    // Without a view the window is asked for with a null document.
    CDocument* doc = view ? view->GetDocument() : nullptr;
    return QelShowMDIChildWnd(m_pDocTemplate, m_nWindowId, doc) ? TRUE : FALSE;
}

BEGIN_MESSAGE_MAP(CUiTreeViewEx, CView)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

CUiTreeViewEx::CUiTreeViewEx() = default;
// The node information goes with m_nodes; OnNodeRemoving is not called on this path, only by
// DeleteNode and DeleteAllNodes.
CUiTreeViewEx::~CUiTreeViewEx() = default;

BOOL CUiTreeViewEx::PreCreateWindow(CREATESTRUCT& cs)
{
    // Keeps the view's own painting from drawing over the tree that covers it.
    cs.style |= WS_CLIPCHILDREN;
    return CView::PreCreateWindow(cs);
}

int CUiTreeViewEx::OnCreate(LPCREATESTRUCT cs)
{
    // The view's window must exist before the tree can be its child; -1 from either step makes the
    // creation of the window fail.
    if (CView::OnCreate(cs) == -1) return -1;
    CRect rect(0, 0, cs ? cs->cx : 0, cs ? cs->cy : 0);
    DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                  TVS_SHOWSELALWAYS;
    if (!m_tree.Create(style, rect, this, UI_TREE_CTRL_ID)) return -1;
    return 0;
}

void CUiTreeViewEx::OnActivateView(BOOL activate, CView* activateView, CView* deactiveView)
{
    CView::OnActivateView(activate, activateView, deactiveView);
    // Passes the focus on only if the view itself holds it, so activation takes it from no other
    // control.
    if (activate && m_hWnd && m_tree.m_hWnd && ::GetFocus() == m_hWnd) m_tree.SetFocus();
}

void CUiTreeViewEx::OnSetFocus(CWnd* oldWnd)
{
    if (m_tree.m_hWnd && ::IsWindowEnabled(m_tree.m_hWnd))
        m_tree.SetFocus();
    else
        CView::OnSetFocus(oldWnd);
}

void CUiTreeViewEx::OnSize(UINT type, int cx, int cy)
{
    CView::OnSize(type, cx, cy);
    // Sizes can arrive before the tree exists, and a minimized view reports 0 by 0; the tree then
    // keeps its last size.
    if (m_tree.m_hWnd && cx > 0 && cy > 0) m_tree.MoveWindow(0, 0, cx, cy, TRUE);
}

HTREEITEM CUiTreeViewEx::AddTailNode(const char* label, HTREEITEM parent, BOOL launchable, CUiTreeNodeInfo* info)
{
    return InsertNode(label, parent, TVI_LAST, launchable, info);
}

HTREEITEM CUiTreeViewEx::InsertNode(const char* label, HTREEITEM parent, HTREEITEM after, BOOL launchable,
                                    CUiTreeNodeInfo* info)
{
    // Takes ownership at once, so the information is freed on the early returns as well; callers
    // must not use it after a null result.
    std::unique_ptr<CUiTreeNodeInfo> owned(info);
    if (!m_tree.m_hWnd) return nullptr;
    HTREEITEM item = m_tree.InsertItem(label ? label : "", parent ? parent : TVI_ROOT, after ? after : TVI_LAST);
    if (!item) return nullptr;
    m_tree.SetItemData(item, reinterpret_cast<DWORD_PTR>(owned.get()));
    NodeData& data = m_nodes[item];
    data.info = std::move(owned);
    data.launchable = launchable != FALSE;
    // Called last, when the node is already in the map, so an override can look it up or add
    // children under it.
    OnNodeAdded(item, data.info.get());
    return item;
}

HTREEITEM CUiTreeViewEx::AddTailNode(UINT labelId, HTREEITEM parent, BOOL launchable, CUiTreeNodeInfo* info)
{
    return AddTailNode(win::LoadString(labelId).c_str(), parent, launchable, info);
}

void CUiTreeViewEx::ForgetItem(HTREEITEM item)
{
    // Children go first, and the walk reads the control, so this must run before the item is
    // deleted there.
    for (HTREEITEM child = m_tree.GetChildItem(item); child; child = m_tree.GetNextSiblingItem(child))
        ForgetItem(child);
    auto it = m_nodes.find(item);
    if (it != m_nodes.end()) {
        // The information is still alive during the hook. The erase below goes by key, so it does
        // not depend on the iterator outliving the hook.
        OnNodeRemoving(item, it->second.info.get());
        m_nodes.erase(item);
    }
    m_selOrder.erase(std::remove(m_selOrder.begin(), m_selOrder.end(), item), m_selOrder.end());
    m_drag.m_items.erase(std::remove(m_drag.m_items.begin(), m_drag.m_items.end(), item), m_drag.m_items.end());
}

void CUiTreeViewEx::DeleteNode(HTREEITEM item)
{
    if (!item || !m_tree.m_hWnd) return;
    ForgetItem(item);
    m_tree.DeleteItem(item);
}

void CUiTreeViewEx::DeleteAllNodes()
{
    // The hooks run in the order of the map's handles, not in tree order, while items and
    // information all still exist.
    for (auto& node : m_nodes) OnNodeRemoving(node.first, node.second.info.get());
    if (m_tree.m_hWnd) m_tree.DeleteAllItems();
    m_nodes.clear();
    m_selOrder.clear();
    CancelDrag();
}

CUiTreeNodeInfo* CUiTreeViewEx::GetNodeInfo(HTREEITEM item) const
{
    auto it = m_nodes.find(item);
    return it == m_nodes.end() ? nullptr : it->second.info.get();
}

BOOL CUiTreeViewEx::IsLaunchable(HTREEITEM item) const
{
    auto it = m_nodes.find(item);
    return (it != m_nodes.end() && it->second.launchable) ? TRUE : FALSE;
}

BOOL CUiTreeViewEx::LaunchNode(HTREEITEM item)
{
    CUiTreeNodeInfo* info = GetNodeInfo(item);
    if (!info || !IsLaunchable(item)) return FALSE;
    return info->Launch(this);
}

std::vector<HTREEITEM> CUiTreeViewEx::GetSelectedItems() const
{
    std::vector<HTREEITEM> out;
    for (HTREEITEM item : m_selOrder)
        if (m_nodes.count(item) || (m_tree.m_hWnd && m_tree.GetItemState(item, TVIS_SELECTED))) out.push_back(item);
    // With nothing recorded, the tree's caret item counts as the selection.
    if (out.empty() && m_tree.m_hWnd)
        if (HTREEITEM caret = m_tree.GetSelectedItem()) out.push_back(caret);
    return out;
}

void CUiTreeViewEx::SelectItems(const std::vector<HTREEITEM>& items)
{
    if (!m_tree.m_hWnd) return;
    for (HTREEITEM item : m_selOrder) m_tree.SetItemState(item, 0, TVIS_SELECTED);
    m_selOrder.clear();
    // Selecting the first item makes the tree send TVN_SELCHANGED, whose handler resets m_selOrder
    // to that item. The others must therefore be added afterwards, and the search below keeps the
    // first from being listed twice: A, B, A ends as A, B.
    if (!items.empty()) m_tree.SelectItem(items.front());
    for (HTREEITEM item : items) {
        m_tree.SetItemState(item, TVIS_SELECTED, TVIS_SELECTED);
        if (std::find(m_selOrder.begin(), m_selOrder.end(), item) == m_selOrder.end()) m_selOrder.push_back(item);
    }
}

// Appends the items in display order, each with its depth, going down only into expanded ones; the
// index in the list is the row number used for points.
void CUiTreeViewEx::VisibleItems(HTREEITEM parent, int depth, std::vector<std::pair<HTREEITEM, int>>& out) const
{
    HTREEITEM child = parent ? m_tree.GetChildItem(parent) : m_tree.GetRootItem();
    for (; child; child = m_tree.GetNextSiblingItem(child)) {
        out.emplace_back(child, depth);
        if (m_tree.GetItemState(child, TVIS_EXPANDED) & TVIS_EXPANDED) VisibleItems(child, depth + 1, out);
    }
}

namespace {
constexpr int kIndent = 19;
constexpr int kIconWidth = 16;
} // namespace

// Gives a point on the item's label, at mid-row. Row 3 at depth 2 gives x = 2 * 19 + 16 + 8 = 62
// and y = 3 * 16 + 8 = 56. An item under a collapsed parent gives (-1, -1), which HitTest answers
// with no item.
CPoint CUiTreeViewEx::GetItemPoint(HTREEITEM item) const
{
    std::vector<std::pair<HTREEITEM, int>> items;
    VisibleItems(nullptr, 0, items);
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].first == item)
            return CPoint(items[i].second * kIndent + kIconWidth + 8, static_cast<int>(i) * ItemHeight() + ItemHeight() / 2);
    return CPoint(-1, -1);
}

HTREEITEM CUiTreeViewEx::HitTest(CPoint point, UINT* flags) const
{
    if (flags) *flags = TVHT_NOWHERE;
    // Needed before the division, which rounds towards zero and would put y = -1 in row 0.
    if (point.y < 0 || point.x < 0) return nullptr;
    std::vector<std::pair<HTREEITEM, int>> items;
    VisibleItems(nullptr, 0, items);
    size_t row = static_cast<size_t>(point.y / ItemHeight());
    if (row >= items.size()) return nullptr;
    int left = items[row].second * kIndent;
    // At depth 1 the indent is x 0 to 18, the icon 19 to 34, and everything further right counts
    // as label.
    if (flags) *flags = point.x < left ? TVHT_ONITEMINDENT : (point.x < left + kIconWidth ? TVHT_ONITEMICON : TVHT_ONITEMLABEL);
    return items[row].first;
}

int CUiTreeViewEx::DragScrollRows(int y, int height, int rowHeight)
{
    // With 16-pixel rows the band is 32 pixels, and a tree lower than 64 does not scroll. From the
    // top, y 0 to 10 gives -3, 11 to 21 gives -2, 22 to 31 gives -1. Positions outside the client
    // area are clamped to the edge and give three rows.
    const int band = 2 * std::max(rowHeight, 1);
    if (height < 2 * band) return 0; // too low for the edges to be told from the middle
    const bool up = y < band;
    const int fromEdge = up ? y : height - 1 - y;
    if (fromEdge >= band) return 0;
    // In thirds of the band, from the edge: three rows, two, one.
    const int rows = 3 - std::clamp(fromEdge, 0, band - 1) * 3 / band;
    return up ? -rows : rows;
}

BOOL CUiTreeViewEx::BeginDrag(HTREEITEM item)
{
    // An earlier drag ends even when the new one is then refused.
    CancelDrag();
    if (!item || !CanDragItem(item)) return FALSE;
    std::vector<HTREEITEM> items = GetSelectedItems();
    auto it = std::find(items.begin(), items.end(), item);
    // Dragging an item outside the selection selects it alone. Otherwise it moves to the front of
    // the drag's list: with A, B, C selected, dragging C carries C, A, B, and the selection order
    // stays as it was.
    if (it == items.end()) {
        items.assign(1, item);
        SelectItems(items);
    } else {
        items.erase(it);
        items.insert(items.begin(), item);
    }
    m_drag.m_pSource = this;
    m_drag.m_items = items;
    m_bDragging = true;
    return TRUE;
}

void CUiTreeViewEx::CancelDrag()
{
    m_bDragging = false;
    m_drag.m_items.clear();
    m_drag.m_pSource = nullptr;
    DragLeave();
}

DROPEFFECT CUiTreeViewEx::DragOverItem(HTREEITEM item, DWORD keyState)
{
    if (!m_bDragging) return DROPEFFECT_NONE;
    const DROPEFFECT effect = OnDragOver(&m_drag, keyState, GetItemPoint(item));
    // The item the drop would go to is marked; none where it would not go.
    HTREEITEM mark = effect != DROPEFFECT_NONE ? item : nullptr;
    // The highlight is set only when it changes, as this is asked repeatedly during a drag.
    if (m_tree.m_hWnd && m_tree.GetDropHilightItem() != mark) m_tree.SelectDropTarget(mark);
    return effect;
}

void CUiTreeViewEx::DragLeave()
{
    if (m_tree.m_hWnd && m_tree.GetDropHilightItem()) m_tree.SelectDropTarget(nullptr);
}

BOOL CUiTreeViewEx::DropOnItem(HTREEITEM item, DROPEFFECT effect)
{
    if (!m_bDragging) return FALSE;
    // Copied because CancelDrag empties m_drag; OnDrop then works on its own list, even if it
    // deletes nodes, and GetDragData already answers null.
    CUiDragData data = m_drag;
    CancelDrag();
    return OnDrop(&data, effect, GetItemPoint(item));
}

DROPEFFECT CUiTreeViewEx::OnDragOver(CUiDragData* data, DWORD keyState, CPoint point)
{
    // Only moves are offered, so a drag with Ctrl held is refused.
    if (!data || (keyState & MK_CONTROL)) return DROPEFFECT_NONE;
    UINT flags = 0;
    HTREEITEM target = HitTest(point, &flags);
    // The indent left of an item is not part of TVHT_ONITEM, so a drop there is refused.
    if (!target || !(flags & TVHT_ONITEM)) return DROPEFFECT_NONE;
    return CanInProcDragItemBeDroppedOn(data, target, keyState) ? DROPEFFECT_MOVE : DROPEFFECT_NONE;
}

BOOL CUiTreeViewEx::OnDrop(CUiDragData*, DROPEFFECT, CPoint) { return FALSE; }

BOOL CUiTreeViewEx::CanInProcDragItemBeDroppedOn(CUiDragData*, HTREEITEM, DWORD) { return FALSE; }

BOOL CUiTreeViewEx::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    NMHDR* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (!hdr || hdr->hwndFrom != m_tree.m_hWnd) return CView::OnNotify(wParam, lParam, result);
    switch (hdr->code) {
    case TVN_SELCHANGED: {
        auto* nm = reinterpret_cast<NMTREEVIEW*>(hdr);
        // A change of the caret reduces a multiple selection to the new item; the highlights set
        // by SelectItems have to be removed by hand.
        for (HTREEITEM item : m_selOrder)
            if (item != nm->itemNew.hItem) m_tree.SetItemState(item, 0, TVIS_SELECTED);
        m_selOrder.clear();
        if (nm->itemNew.hItem) m_selOrder.push_back(nm->itemNew.hItem);
        break;
    }
    case TVN_BEGINDRAG:
    case TVN_BEGINRDRAG: {
        auto* nm = reinterpret_cast<NMTREEVIEW*>(hdr);
        BeginDrag(nm->itemNew.hItem);
        break;
    }
    // A drag is given up by Escape, and when its tree loses the focus.
    case TVN_KEYDOWN:
        if (m_bDragging && reinterpret_cast<NMTVKEYDOWN*>(hdr)->wVKey == VK_ESCAPE) CancelDrag();
        break;
    case NM_KILLFOCUS:
        if (m_bDragging) CancelDrag();
        break;
    case NM_DBLCLK:
    case NM_RETURN: {
        HTREEITEM item = m_tree.GetSelectedItem();
        // A nonzero result keeps the tree from its default action. If nothing was launched, the
        // notification goes on to the base, so a heading still expands on a double-click.
        if (item && LaunchNode(item)) {
            *result = 1;
            return TRUE;
        }
        break;
    }
    default:
        break;
    }
    return CView::OnNotify(wParam, lParam, result);
}

void CUiTreeVw::OnInitialUpdate()
{
    // Empties the tree first, so that a repeated initial update does not add the nodes twice;
    // overrides call this before adding theirs.
    DeleteAllNodes();
    CUiTreeViewEx::OnInitialUpdate();
}
