#include "platform/ud/ud_tree.h"
#include "platform/db/db_user_set.h"

#include "platform/ui/ui_doc.h"
#include "platform/ui/ui_frames.h"
#include "platform/ui/ui_winrep.h"
#include "platform/win/resources.h"
#include "platform/win/window.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CudTreeVw, CUiTreeVw)
IMPLEMENT_DYNCREATE(CudcTreeVw, CudTreeVw)

CudTreeRecSetNodeInfo::CudTreeRecSetNodeInfo(UINT windowId, CDocTemplate* docTemplate, Am_Slot_Key partKey,
                                             Am_Slot_Key nameFieldKey, UINT nameStringId, int, void*)
    : m_nWindowId(windowId), m_pDocTemplate(docTemplate), m_nPartKey(partKey), m_nNameFieldKey(nameFieldKey),
      m_nNameStringId(nameStringId)
{
}

std::string CudTreeRecSetNodeInfo::RecordName(const Am_Object& record, int recNum) const
{
    if (m_nNameFieldKey) {
        std::string name = record.Get_Part(m_nNameFieldKey).Get(SLOT_VALUE).AsString();
        if (!name.empty()) return name;
        return std::to_string(recNum);
    }
    std::string text = win::LoadString(m_nNameStringId);
    return text.empty() ? std::to_string(recNum) : text + " " + std::to_string(recNum);
}

BOOL CudTreeRecNodeInfo::Launch(CUiTreeViewEx* view)
{
    if (!m_pSetInfo) return FALSE;
    CDocument* doc = view ? view->GetDocument() : nullptr;
    return QelShowMDIChildWnd(m_pSetInfo->GetDocTemplate(), m_pSetInfo->GetWindowId(), doc, m_nRecNum) ? TRUE : FALSE;
}

// The records under a record-set node, kept in step with the set.
struct CudTreeVw::Tracker : public Am_Slot_Watcher {
    CudTreeVw* view = nullptr;
    HTREEITEM item = nullptr;
    CudTreeRecSetNodeInfo* info = nullptr;
    CDbRecSet set;
    bool refreshing = false;
    void Slot_Changed(const Am_Object&, Am_Slot_Key) override
    {
        if (!refreshing) view->RefreshRecSetNode(item);
    }
};

BEGIN_MESSAGE_MAP(CudTreeVw, CUiTreeVw)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

CudTreeVw::CudTreeVw() = default;

CudTreeVw::~CudTreeVw() { m_trackers.clear(); }

CudTreeVw::Tracker* CudTreeVw::FindTracker(HTREEITEM item) const
{
    for (const auto& t : m_trackers)
        if (t->item == item) return t.get();
    return nullptr;
}

void CudTreeVw::OnNodeAdded(HTREEITEM item, CUiTreeNodeInfo* info)
{
    auto* setInfo = dynamic_cast<CudTreeRecSetNodeInfo*>(info);
    if (!setInfo) return;
    auto tracker = std::make_unique<Tracker>();
    tracker->view = this;
    tracker->item = item;
    tracker->info = setInfo;
    if (const CDbPath* path = dbGetPathMap().Find(setInfo->GetPartKey())) tracker->set = CDbObjAccess(path).GetRecSet();
    m_trackers.push_back(std::move(tracker));
    RefreshRecSetNode(item);
}

void CudTreeVw::OnNodeRemoving(HTREEITEM item, CUiTreeNodeInfo*)
{
    m_trackers.erase(std::remove_if(m_trackers.begin(), m_trackers.end(),
                                    [item](const std::unique_ptr<Tracker>& t) { return t->item == item; }),
                     m_trackers.end());
}

void CudTreeVw::RefreshRecSetNode(HTREEITEM item)
{
    Tracker* t = FindTracker(item);
    if (!t || t->refreshing) return;
    t->refreshing = true;
    ++m_recNodeCounts.refreshes;
    // The selected record stays selected when it is still there.
    HTREEITEM selected = m_tree.GetSelectedItem();
    int selectedRec = 0;
    if (selected && m_tree.GetParentItem(selected) == item) selectedRec = GetNodeRecNum(selected);
    bool expanded = (m_tree.GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
    std::vector<HTREEITEM> children;
    for (HTREEITEM c = m_tree.GetChildItem(item); c; c = m_tree.GetNextSiblingItem(c)) children.push_back(c);
    for (HTREEITEM c : children) DeleteNode(c);
    m_recNodeCounts.removed += children.size();
    t->Unwatch_All();
    HTREEITEM reselect = nullptr;
    if (t->set.Valid()) {
        t->set.Watch(SLOT_RECORD_LIST, t);
        int count = t->set.GetNumberOfRecords();
        for (int n = 1; n <= count; ++n) {
            Am_Object record = t->set.GetRecord(n);
            if (t->info->GetNameFieldKey()) {
                Am_Object field = record.Get_Part(t->info->GetNameFieldKey());
                if (field.Valid()) field.Watch(SLOT_VALUE, t);
            }
            HTREEITEM child = AddTailNode(t->info->RecordName(record, n).c_str(), item, TRUE,
                                          new CudTreeRecNodeInfo(n, t->info));
            ++m_recNodeCounts.added;
            if (n == selectedRec) reselect = child;
        }
    }
    if (expanded) m_tree.Expand(item, TVE_EXPAND);
    if (reselect) m_tree.SelectItem(reselect);
    // The tracker may have gone if a node was removed meanwhile.
    if (Tracker* again = FindTracker(item)) again->refreshing = false;
}

HTREEITEM CudTreeVw::FindRecSetNode(Am_Slot_Key partKey) const
{
    for (const auto& t : m_trackers)
        if (t->info->GetPartKey() == partKey) return t->item;
    return nullptr;
}

LRESULT CudTreeVw::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    if (std::chrono::steady_clock::now() - m_markedAt >= 10 * m_markingTook) MarkInvalidNodes();
    return 0;
}

namespace {

// The record of the record set that holds `field` (at any depth), or null.
Am_Object RecordOf(const Am_Object& field)
{
    for (Am_Object o = field.Get_Owner(); o.Valid(); o = o.Get_Owner())
        if (CDbRecSet::Is(o.Get_Owner())) return o;
    return Am_Object();
}

} // namespace

void CudTreeVw::MarkInvalidNodes()
{
    auto* doc = dynamic_cast<CUiDoc*>(GetDocument());
    if (!doc || !m_tree.m_hWnd) return;
    const MarkedFrom now{Am_Get_Engine_Stats().edits, doc->GetInvalidMarksChanges(), m_nodes.size()};
    if (m_markedFrom && *m_markedFrom == now) return;
    m_markedFrom = now;
    const auto start = std::chrono::steady_clock::now();

    // Where each invalid field is shown: its window, and its record if any.
    struct Shown {
        UINT windowId;
        Am_Object record;
    };
    std::vector<Shown> shown;
    const CUiWinIDMap& map = doc->GetWinIDMap();
    for (const Am_Object& field : doc->GetInvalidFields()) {
        CUiCtrlRepSlot slot;
        const Am_Object record = RecordOf(field);
        // A field of a record is tied on the record's prototype or on its set.
        if (map.FindCtrlRepSlot(field, slot) ||
            (record.Valid() && map.FindCtrlRepSlot(record.Get_Owner(), field.Get_Key(), slot)))
            shown.push_back({slot.windowId, record});
    }

    std::vector<HTREEITEM> marked;
    for (const auto& [item, node] : m_nodes) {
        bool on = false;
        if (auto* rec = dynamic_cast<CudTreeRecNodeInfo*>(node.info.get())) {
            const CDbRecSet set = GetNodeRecSet(item);
            const Am_Object record = set.Valid() ? set.GetRecord(rec->GetRecNum()) : Am_Object();
            on = record.Valid() && std::any_of(shown.begin(), shown.end(), [&](const Shown& s) {
                     return s.windowId == rec->GetRecSetInfo()->GetWindowId() && s.record == record;
                 });
        } else {
            UINT windowId = 0;
            if (auto* set = dynamic_cast<CudTreeRecSetNodeInfo*>(node.info.get())) windowId = set->GetWindowId();
            if (auto* window = dynamic_cast<CUiTreeNonRecNodeInfo*>(node.info.get())) windowId = window->GetWindowId();
            on = windowId && std::any_of(shown.begin(), shown.end(),
                                         [&](const Shown& s) { return s.windowId == windowId; });
        }
        // The headings above a marked node are marked too: a closed heading
        // still tells where to look.
        for (HTREEITEM up = on ? item : nullptr; up && std::find(marked.begin(), marked.end(), up) == marked.end();
             up = m_tree.GetParentItem(up))
            marked.push_back(up);
    }
    win::TreeSetMarks(m_tree.m_hWnd, marked);
    m_markedAt = std::chrono::steady_clock::now();
    m_markingTook = m_markedAt - start;
}

BOOL CudTreeVw::IsRecNode(HTREEITEM item) const
{
    CUiTreeNodeInfo* info = GetNodeInfo(item);
    return (info && info->IsRecNode()) ? TRUE : FALSE;
}

BOOL CudTreeVw::IsRecSetNode(HTREEITEM item) const
{
    CUiTreeNodeInfo* info = GetNodeInfo(item);
    return (info && info->IsRecSetNode()) ? TRUE : FALSE;
}

CudTreeRecSetNodeInfo* CudTreeVw::GetNodeRecSetInfo(HTREEITEM item) const
{
    CUiTreeNodeInfo* info = GetNodeInfo(item);
    if (auto* set = dynamic_cast<CudTreeRecSetNodeInfo*>(info)) return set;
    if (auto* rec = dynamic_cast<CudTreeRecNodeInfo*>(info)) return rec->GetRecSetInfo();
    return nullptr;
}

BOOL CudTreeVw::IsNodeOfPart(HTREEITEM item, Am_Slot_Key partKey) const
{
    CudTreeRecSetNodeInfo* info = GetNodeRecSetInfo(item);
    return (info && info->GetPartKey() == partKey) ? TRUE : FALSE;
}

int CudTreeVw::GetNodeRecNum(HTREEITEM item) const
{
    auto* rec = dynamic_cast<CudTreeRecNodeInfo*>(GetNodeInfo(item));
    return rec ? rec->GetRecNum() : 0;
}

CDbRecSet CudTreeVw::GetNodeRecSet(HTREEITEM item) const
{
    CudTreeRecSetNodeInfo* info = GetNodeRecSetInfo(item);
    if (!info) return CDbRecSet();
    for (const auto& t : m_trackers)
        if (t->info == info) return t->set;
    return CDbRecSet();
}

std::vector<int> CudTreeVw::CollectSelectedRecNums() const
{
    std::vector<int> nums;
    for (HTREEITEM item : GetSelectedItems())
        if (int n = GetNodeRecNum(item)) nums.push_back(n);
    return nums;
}

// ---- Drag and drop -------------------------------------------------------------------------------------

BOOL CudTreeVw::CanDragItem(HTREEITEM item) { return (IsRecNode(item) || IsRecSetNode(item)) ? TRUE : FALSE; }

DROPEFFECT CudTreeVw::OnDragOver(CUiDragData* data, DWORD keyState, CPoint point)
{
    if (!data || data->m_pSource != this) return DROPEFFECT_NONE;
    return CUiTreeVw::OnDragOver(data, keyState, point);
}

BOOL CudTreeVw::CanInProcDragItemBeDroppedOn(CUiDragData* data, HTREEITEM target, DWORD)
{
    if (!data || data->m_pSource != this || data->m_items.empty() || !target) return FALSE;
    CudTreeRecSetNodeInfo* setInfo = GetNodeRecSetInfo(data->m_items.front());
    if (!setInfo) return FALSE;
    for (HTREEITEM item : data->m_items) {
        if (!IsRecNode(item) || GetNodeRecSetInfo(item) != setInfo) return FALSE;
        if (item == target) return FALSE;
    }
    return GetNodeRecSetInfo(target) == setInfo ? TRUE : FALSE;
}

BOOL CudTreeVw::OnDrop(CUiDragData* data, DROPEFFECT effect, CPoint point)
{
    if (!data || effect == DROPEFFECT_COPY || data->m_pSource != this) return FALSE;
    UINT flags = 0;
    HTREEITEM target = HitTest(point, &flags);
    if (!target || !(flags & TVHT_ONITEM)) return FALSE;
    if (!CanInProcDragItemBeDroppedOn(data, target, 0)) return FALSE;
    CDbRecSet set = GetNodeRecSet(target);
    if (!set.Valid()) return FALSE;
    // The records themselves, since their numbers change as they move.
    std::vector<Am_Object> moved;
    for (HTREEITEM item : data->m_items)
        if (Am_Object r = set.GetRecord(GetNodeRecNum(item)); r.Valid()) moved.push_back(r);
    Am_Object before = IsRecNode(target) ? set.GetRecord(GetNodeRecNum(target)) : Am_Object();
    bool ok = true;
    {
        CDbUserAction action;  // references the move renumbers are the user's
        Am_Edit_Scope scope;
        for (const Am_Object& record : moved) {
            int from = set.GetRecordNumber(record);
            int to = set.GetNumberOfRecords();
            if (before.Valid()) {
                int t = set.GetRecordNumber(before);
                to = from < t ? t - 1 : t;
            }
            if (from != to) ok = set.MoveRecords(from, 1, to) && ok;
        }
    }
    if (ok) {
        if (CDocument* doc = GetDocument()) doc->SetModifiedFlag(TRUE);
    }
    return ok ? TRUE : FALSE;
}
