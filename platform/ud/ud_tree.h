// The tree of the document's windows with record-set nodes: a record-set
// node lists the records of its set as record nodes (named by a field of the
// record, or by a text and the record number) and follows the set (records
// added, deleted, moved, renamed), once per edit and only where the set
// changed. Launching a record node opens the window of the set at that
// record.
//
// Drag and drop, in this tree only: record nodes (and record-set nodes) may
// be dragged; the base accepts dropping records of one set onto another
// record of the same set (they move before it) or onto the set's node (they
// move to the end). A copy drop is refused.
#pragma once

#include "platform/db/db.h"
#include "platform/ui/ui_tree.h"

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

// A record-set node: (window id, template, part key, the field naming the
// records or 0, the text naming them or 0, flag, record list (unused)).
class CudTreeRecSetNodeInfo : public CUiTreeNodeInfo {
public:
    CudTreeRecSetNodeInfo(UINT windowId, CDocTemplate* docTemplate, Am_Slot_Key partKey, Am_Slot_Key nameFieldKey,
                          UINT nameStringId, int flag = 1, void* recordList = nullptr);
    bool IsRecSetNode() const override { return true; }
    UINT GetWindowId() const { return m_nWindowId; }
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
    Am_Slot_Key GetPartKey() const { return m_nPartKey; }
    Am_Slot_Key GetNameFieldKey() const { return m_nNameFieldKey; }
    UINT GetNameStringId() const { return m_nNameStringId; }
    // The name of a record node.
    std::string RecordName(const Am_Object& record, int recNum) const;

private:
    UINT m_nWindowId;
    CDocTemplate* m_pDocTemplate;
    Am_Slot_Key m_nPartKey;
    Am_Slot_Key m_nNameFieldKey;
    UINT m_nNameStringId;
};

// A record node: its record number and its record set's node information.
class CudTreeRecNodeInfo : public CUiTreeNodeInfo {
public:
    CudTreeRecNodeInfo(int recNum, CudTreeRecSetNodeInfo* setInfo) : m_nRecNum(recNum), m_pSetInfo(setInfo) {}
    bool IsRecNode() const override { return true; }
    BOOL Launch(CUiTreeViewEx* view) override;
    int GetRecNum() const { return m_nRecNum; }
    // The record's number after an edit of its set moved it.
    void SetRecNum(int recNum) { m_nRecNum = recNum; }
    CudTreeRecSetNodeInfo* GetRecSetInfo() const { return m_pSetInfo; }

private:
    int m_nRecNum;
    CudTreeRecSetNodeInfo* m_pSetInfo;
};

class CudTreeVw : public CUiTreeVw {
    DECLARE_DYNCREATE(CudTreeVw)
public:
    CudTreeVw();
    ~CudTreeVw() override;

    // ---- Node questions
    BOOL IsRecNode(HTREEITEM item) const;
    BOOL IsRecSetNode(HTREEITEM item) const;
    // The record-set information of a record-set node or of a record node's set.
    CudTreeRecSetNodeInfo* GetNodeRecSetInfo(HTREEITEM item) const;
    BOOL IsNodeOfPart(HTREEITEM item, Am_Slot_Key partKey) const;
    // The record number of a record node (0 otherwise).
    int GetNodeRecNum(HTREEITEM item) const;
    // The record set of a record-set node or of a record node.
    CDbRecSet GetNodeRecSet(HTREEITEM item) const;
    // The record numbers of the selected record nodes, in selection order.
    std::vector<int> CollectSelectedRecNums() const;
    // The record-set node of a part, or null.
    HTREEITEM FindRecSetNode(Am_Slot_Key partKey) const;
    // Brings the record nodes of a record-set node up to date with its set,
    // in place: a record's node stays (its number and name follow the
    // record), nodes are added and removed only where records were, and the
    // selection and the expansion stay. The tree does it once an edit of
    // the records is done (all its notices given), whatever the edit changed.
    void RefreshRecSetNode(HTREEITEM item);
    // What following the record sets has cost so far: the record-set nodes
    // brought up to date, and the record nodes added, removed and renamed.
    struct RecNodeCounts {
        unsigned long refreshes = 0, added = 0, removed = 0, relabelled = 0;
    };
    const RecNodeCounts& GetRecNodeCounts() const { return m_recNodeCounts; }

    // ---- Invalid marks
    // Marks the nodes whose window shows an invalid field of the document,
    // so that the user finds it from the tree: a window's node, a record's
    // node (a field of that record) and the nodes above a marked one; clears
    // the other marks. Looks again only after the model or the document's
    // invalid marks changed. At idle it also waits ten times as long as the
    // last look took, so that a burst of edits (a table being filled) is not
    // slowed by looking after each of them.
    void MarkInvalidNodes();

    // ---- Drag and drop
    BOOL CanDragItem(HTREEITEM item) override;
    DROPEFFECT OnDragOver(CUiDragData* data, DWORD keyState, CPoint point) override;
    BOOL OnDrop(CUiDragData* data, DROPEFFECT effect, CPoint point) override;
    BOOL CanInProcDragItemBeDroppedOn(CUiDragData* data, HTREEITEM target, DWORD keyState) override;

protected:
    DECLARE_MESSAGE_MAP()
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    void OnNodeAdded(HTREEITEM item, CUiTreeNodeInfo* info) override;
    void OnNodeRemoving(HTREEITEM item, CUiTreeNodeInfo* info) override;
    struct Tracker;
    Tracker* FindTracker(HTREEITEM item) const;
    std::vector<std::unique_ptr<Tracker>> m_trackers;
    RecNodeCounts m_recNodeCounts;
    // What the marks were made from: the model's edits, the document's
    // changes of invalid marks, the number of nodes.
    struct MarkedFrom {
        unsigned long edits = 0, marks = 0;
        size_t nodes = 0;
        bool operator==(const MarkedFrom& o) const { return edits == o.edits && marks == o.marks && nodes == o.nodes; }
    };
    std::optional<MarkedFrom> m_markedFrom;
    std::chrono::steady_clock::time_point m_markedAt;
    std::chrono::steady_clock::duration m_markingTook{};
};

// The tree base of the application's tree view.
class CudcTreeVw : public CudTreeVw {
    DECLARE_DYNCREATE(CudcTreeVw)
};
