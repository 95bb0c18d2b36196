// The tree view bases: a view whose body is a tree control, with nodes that
// carry node information (what launching the node opens).
//
// Nodes are added as tail nodes under the root or a heading. A launchable
// node opens its window when it is double-clicked or Enter is pressed on it
// (the tree's NM_DBLCLK and NM_RETURN). The view passes the focus it gets
// on to the tree, so the keys work in it as soon as its window is active.
// The node information of an item is owned by the view (deleted with the
// item or the view).
//
// Drag and drop inside the tree: a drag begins on TVN_BEGINDRAG with the
// selected items (the dragged item first); the display (or a test) then asks
// DragOverItem / DropOnItem, or OnDragOver / OnDrop at a point; the item a
// drop would be taken by is marked as the drop target. Items have a
// fixed geometry for points: one row of ItemHeight() pixels per visible
// item, indented by its depth (GetItemPoint, HitTest).
#pragma once

#include "platform/mfc/mfc_doc.h"
#include "platform/mfc/mfc_wnd.h"

#include <map>
#include <memory>
#include <vector>

#ifndef DROPEFFECT_NONE
#define DROPEFFECT_NONE 0
#define DROPEFFECT_COPY 1
#define DROPEFFECT_MOVE 2
#define DROPEFFECT_LINK 4
#endif
typedef DWORD DROPEFFECT;
#ifndef MK_LBUTTON
#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#endif
#ifndef TVHT_ONITEMICON
#define TVHT_NOWHERE 0x0001
#define TVHT_ONITEMICON 0x0002
#define TVHT_ONITEMLABEL 0x0004
#define TVHT_ONITEMINDENT 0x0008
#define TVHT_ONITEMSTATEICON 0x0040
#define TVHT_ONITEM (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON)
#endif

class CDocTemplate;
class CUiTreeViewEx;

// Node information. The base answers "not launchable".
class CUiTreeNodeInfo {
public:
    virtual ~CUiTreeNodeInfo() = default;
    // Opens what the node stands for; FALSE when nothing was opened.
    virtual BOOL Launch(CUiTreeViewEx* view) { (void)view; return FALSE; }
    virtual bool IsRecNode() const { return false; }
    virtual bool IsRecSetNode() const { return false; }
};

// A window node: launching opens the window of `windowId` with the template.
class CUiTreeNonRecNodeInfo : public CUiTreeNodeInfo {
public:
    CUiTreeNonRecNodeInfo(CDocTemplate* docTemplate, UINT windowId)
        : m_pDocTemplate(docTemplate), m_nWindowId(windowId) {}
    BOOL Launch(CUiTreeViewEx* view) override;
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
    UINT GetWindowId() const { return m_nWindowId; }

private:
    CDocTemplate* m_pDocTemplate;
    UINT m_nWindowId;
};

// What a drag carries: the view it started in and the dragged items.
class CUiDragData {
public:
    CUiTreeViewEx* m_pSource = nullptr;
    std::vector<HTREEITEM> m_items;
};

constexpr UINT UI_TREE_CTRL_ID = 100;

class CUiTreeViewEx : public CView {
    DECLARE_DYNCREATE(CUiTreeViewEx)
public:
    CUiTreeViewEx();
    ~CUiTreeViewEx() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnDraw(CDC*) override {}
    // The focus the view gets goes on to its tree.
    void OnActivateView(BOOL activate, CView* activateView, CView* deactiveView) override;

    CTreeCtrl& GetTreeCtrl() { return m_tree; }
    const CTreeCtrl& GetTreeCtrl() const { return m_tree; }

    // Adds a node as the last child of `parent` (TVI_ROOT or nullptr: the
    // top level). The info is owned by the view from now on (may be null).
    HTREEITEM AddTailNode(const char* label, HTREEITEM parent, BOOL launchable, CUiTreeNodeInfo* info);
    HTREEITEM AddTailNode(UINT labelId, HTREEITEM parent, BOOL launchable, CUiTreeNodeInfo* info);
    // Adds a node under `parent` right after its child `after` (TVI_FIRST:
    // as the first child, TVI_LAST: as the last), as AddTailNode does.
    HTREEITEM InsertNode(const char* label, HTREEITEM parent, HTREEITEM after, BOOL launchable, CUiTreeNodeInfo* info);
    // The root under which top-level nodes go (TVI_ROOT).
    HTREEITEM GetTreeRootItem() const { return TVI_ROOT; }
    // Removes an item and everything under it.
    void DeleteNode(HTREEITEM item);
    void DeleteAllNodes();

    CUiTreeNodeInfo* GetNodeInfo(HTREEITEM item) const;
    BOOL IsLaunchable(HTREEITEM item) const;
    // Launches the node (its info's Launch); FALSE when not launchable.
    virtual BOOL LaunchNode(HTREEITEM item);

    // ---- Selection (several items may be selected; the order is kept)
    std::vector<HTREEITEM> GetSelectedItems() const;
    void SelectItems(const std::vector<HTREEITEM>& items);

    // ---- Geometry of points
    static int ItemHeight() { return 16; }
    CPoint GetItemPoint(HTREEITEM item) const;
    HTREEITEM HitTest(CPoint point, UINT* flags = nullptr) const;

    // ---- Scrolling under a drag
    // A drag held near the top or bottom edge of the tree scrolls it: the
    // rows it moves at each step (negative: up, towards the top), with the
    // drag `y` pixels down the client area `height` high, rows `rowHeight`
    // high. Within two rows of an edge, one row a step, and more the nearer
    // the edge (three in its last third); 0 elsewhere.
    static int DragScrollRows(int y, int height, int rowHeight);
    // The time between two steps, in milliseconds.
    static constexpr int kDragScrollInterval = 50;

    // ---- Drag and drop (in this process only)
    // Starts a drag of the selected items (with `item` first); FALSE when the
    // item may not be dragged.
    virtual BOOL BeginDrag(HTREEITEM item);
    // The drag under way (null when none).
    CUiDragData* GetDragData() { return m_bDragging ? &m_drag : nullptr; }
    // Ends the drag without dropping (also Escape in the tree, and the tree
    // losing the focus): no target stays marked, and nothing is dropped.
    void CancelDrag();
    // What a drop on `item` would do; the item is marked as the drop's
    // target (the tree's drop highlight) while the drop would be taken.
    DROPEFFECT DragOverItem(HTREEITEM item, DWORD keyState);
    // The drag left the tree, or is over no item: no target is marked.
    void DragLeave();
    BOOL DropOnItem(HTREEITEM item, DROPEFFECT effect);

    virtual DROPEFFECT OnDragOver(CUiDragData* data, DWORD keyState, CPoint point);
    virtual BOOL OnDrop(CUiDragData* data, DROPEFFECT effect, CPoint point);
    // Whether the dragged items may be dropped on `target`; the base refuses.
    virtual BOOL CanInProcDragItemBeDroppedOn(CUiDragData* data, HTREEITEM target, DWORD keyState);
    // Whether an item may start a drag; the base refuses.
    virtual BOOL CanDragItem(HTREEITEM item) { (void)item; return FALSE; }
    // Called after AddTailNode added a node (the record-set nodes list their
    // records here).
    virtual void OnNodeAdded(HTREEITEM item, CUiTreeNodeInfo* info) { (void)item; (void)info; }
    // Called before a node's information goes (the item is being deleted).
    virtual void OnNodeRemoving(HTREEITEM item, CUiTreeNodeInfo* info) { (void)item; (void)info; }

protected:
    DECLARE_MESSAGE_MAP()
    int OnCreate(LPCREATESTRUCT cs);
    void OnSize(UINT type, int cx, int cy);
    void OnSetFocus(CWnd* oldWnd);
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // The view keeps the items' node information; a deleted item frees it.
    void ForgetItem(HTREEITEM item);
    void VisibleItems(HTREEITEM parent, int depth, std::vector<std::pair<HTREEITEM, int>>& out) const;

    struct NodeData {
        std::unique_ptr<CUiTreeNodeInfo> info;
        bool launchable = false;
    };
    std::map<HTREEITEM, NodeData> m_nodes;
    CTreeCtrl m_tree;
    std::vector<HTREEITEM> m_selOrder;
    CUiDragData m_drag;
    bool m_bDragging = false;
};

// The tree view base of the application's tree: builds its nodes in
// OnInitialUpdate (after the base's, which empties the tree).
class CUiTreeVw : public CUiTreeViewEx {
    DECLARE_DYNCREATE(CUiTreeVw)
public:
    void OnInitialUpdate() override;
};
