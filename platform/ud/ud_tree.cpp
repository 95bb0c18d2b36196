/*
 * Keeps the record nodes of the document's tree in step with their record sets, marks the nodes
 * that lead to invalid fields, and moves records by drag and drop. Each record-set node gets a
 * Tracker when it is added and loses it when it is removed; the tracker holds the set, watches it
 * and asks for one refresh when an edit's notices are done. The refresh compares the records with
 * those listed before and touches only the nodes that differ. Marks and drops find their records
 * through the same trackers, so a node's record number must be current before either uses it.
 */
#include "platform/ud/ud_tree.h"
#include "platform/db/db_user_set.h"

#include "platform/ui/ui_doc.h"
#include "platform/ui/ui_frames.h"
#include "platform/ui/ui_winrep.h"
#include "platform/win/kept_order.h"
#include "platform/win/resources.h"
#include "platform/win/window.h"

#include <algorithm>
#include <unordered_map>

IMPLEMENT_DYNCREATE(CudTreeVw, CUiTreeVw)
IMPLEMENT_DYNCREATE(CudcTreeVw, CudTreeVw)

CudTreeRecSetNodeInfo::CudTreeRecSetNodeInfo(UINT windowId, CDocTemplate* docTemplate, Am_Slot_Key partKey,
                                             Am_Slot_Key nameFieldKey, UINT nameStringId, int, void*)
    : m_nWindowId(windowId), m_pDocTemplate(docTemplate), m_nPartKey(partKey), m_nNameFieldKey(nameFieldKey),
      m_nNameStringId(nameStringId)
{
}

// A name field takes precedence over the text. A record whose name is empty shows its bare number,
// so that a node never has an empty label. With the text "Pump" and no name field, record 3 is
// "Pump 3".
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

// The records under a record-set node, kept in step with the set. The
// notices of an edit (its record list, the names of its records: an insert
// renames every record after it) are gathered; the node is brought up to
// date once they are all given.
struct CudTreeVw::Tracker : public Am_Slot_Watcher {
    CudTreeVw* view = nullptr;
    HTREEITEM item = nullptr;
    // Belongs to the node, as the view owns the node's information; the pointer also tells which
    // tracker serves a record node (see GetNodeRecSet).
    CudTreeRecSetNodeInfo* info = nullptr;
    // Stays invalid when the part key has no path; the node then lists no records.
    CDbRecSet set;
    // The records listed, in the set's order, with their nodes.
    struct Listed {
        Am_Object record;
        HTREEITEM node = nullptr;
        CudTreeRecNodeInfo* info = nullptr; // the node's, owned by the view
        std::string label;
    };
    std::vector<Listed> listed;
    // Set while RefreshRecSetNode works on this node: notices given meanwhile start no second
    // refresh inside the first.
    bool refreshing = false;
    // However many slots an edit changes, they set this one flag, and the end of the notices costs
    // one refresh.
    bool due = false;
    void Slot_Changed(const Am_Object&, Am_Slot_Key) override { due = true; }
    void Slot_Changes_Done() override
    {
        if (due && !refreshing) view->RefreshRecSetNode(item);
    }
};

BEGIN_MESSAGE_MAP(CudTreeVw, CUiTreeVw)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

CudTreeVw::CudTreeVw() = default;

// Has to stand after the definition of Tracker, which unique_ptr needs complete to delete it. The
// trackers go first, while the view and its other members are still whole.
CudTreeVw::~CudTreeVw() { m_trackers.clear(); }

CudTreeVw::Tracker* CudTreeVw::FindTracker(HTREEITEM item) const
{
    for (const auto& t : m_trackers)
        if (t->item == item) return t.get();
    return nullptr;
}

// Only record-set nodes are followed; other nodes pass through untouched.
void CudTreeVw::OnNodeAdded(HTREEITEM item, CUiTreeNodeInfo* info)
{
    auto* setInfo = dynamic_cast<CudTreeRecSetNodeInfo*>(info);
    if (!setInfo) return;
    auto tracker = std::make_unique<Tracker>();
    tracker->view = this;
    tracker->item = item;
    tracker->info = setInfo;
    if (const CDbPath* path = dbGetPathMap().Find(setInfo->GetPartKey())) tracker->set = CDbObjAccess(path).GetRecSet();
    // The tracker must be in the list before the refresh, which looks it up by its item and does
    // nothing without one.
    m_trackers.push_back(std::move(tracker));
    RefreshRecSetNode(item);
}

void CudTreeVw::OnNodeRemoving(HTREEITEM item, CUiTreeNodeInfo*)
{
    m_trackers.erase(std::remove_if(m_trackers.begin(), m_trackers.end(),
                                    [item](const std::unique_ptr<Tracker>& t) { return t->item == item; }),
                     m_trackers.end());
}

// Matches records by identity, not by number or name, in three passes: find which listed records
// are still there and in order, delete the other nodes, then walk the set from its first record,
// reusing or inserting a node after the previous one. A refresh already under way for the node
// makes this call return at once.
void CudTreeVw::RefreshRecSetNode(HTREEITEM item)
{
    Tracker* t = FindTracker(item);
    if (!t || t->refreshing) return;
    t->refreshing = true;
    t->due = false;
    ++m_recNodeCounts.refreshes;
    const Am_Slot_Key nameKey = t->info->GetNameFieldKey();
    // Gives an invalid object for sets without a name field, so that the watching and unwatching
    // below skip them.
    const auto nameField = [nameKey](const Am_Object& record) {
        return nameKey ? record.Get_Part(nameKey) : Am_Object();
    };

    // The records as the set has them now, and where each was listed.
    std::vector<Am_Object> records;
    if (t->set.Valid()) {
        t->set.Watch(SLOT_RECORD_LIST, t);
        const int count = t->set.GetNumberOfRecords();
        records.reserve(static_cast<size_t>(count));
        // Record numbers start at 1 and the vector at 0: record n is records[n - 1].
        for (int n = 1; n <= count; ++n) records.push_back(t->set.GetRecord(n));
    }
    std::unordered_map<const void*, size_t> listedAt;
    for (size_t i = 0; i < t->listed.size(); ++i) listedAt.emplace(t->listed[i].record.Am_Data(), i);
    constexpr size_t kNew = static_cast<size_t>(-1);
    // from[j] is the old place of the record now at j, or kNew; oldPlaces holds the same places
    // without the new ones. With A, B, C, D listed and the set now A, C, X, D, B, from is 0, 2,
    // kNew, 3, 1 and oldPlaces is 0, 2, 3, 1.
    std::vector<size_t> from(records.size(), kNew);
    std::vector<size_t> oldPlaces;
    // Tells a deleted record from a moved one: both may lose their node, but only the deleted one
    // loses its watch.
    std::vector<bool> there(t->listed.size(), false);
    for (size_t j = 0; j < records.size(); ++j)
        if (auto found = listedAt.find(records[j].Am_Data()); found != listedAt.end()) {
            from[j] = found->second;
            there[found->second] = true;
            oldPlaces.push_back(found->second);
        }
    // The records still there keep their nodes where their order is kept
    // (all of them after an insert or a delete); a record moved past the
    // others is listed anew at its place.
    std::vector<bool> stays(t->listed.size(), false);
    const std::vector<bool> kept = win::KeptInOrder(oldPlaces);
    // kept runs along oldPlaces, while stays is indexed by the old place. In the example above, if
    // 0, 2 and 3 are kept, only B's node is made again, after D.
    for (size_t k = 0; k < oldPlaces.size(); ++k) stays[oldPlaces[k]] = kept[k];

    // The selected record, when it is one of this set, and its number.
    const HTREEITEM selected = m_tree.GetSelectedItem();
    const void* selectedRecord = nullptr;
    int selectedNum = 0;
    for (const Tracker::Listed& l : t->listed)
        if (selected && l.node == selected) {
            selectedRecord = l.record.Am_Data();
            selectedNum = l.info ? l.info->GetRecNum() : 0;
        }

    for (size_t i = 0; i < t->listed.size(); ++i) {
        if (stays[i]) continue;
        // A moved record keeps the watch on its name, since the loop below adds a watch only for
        // new records. The two conditions must stay matched, or a name would be watched twice or
        // not at all.
        if (!there[i])
            if (Am_Object field = nameField(t->listed[i].record); field.Valid()) field.Unwatch(SLOT_VALUE, t);
        DeleteNode(t->listed[i].node);
        ++m_recNodeCounts.removed;
    }

    // The text is the same for the whole set, so it is loaded once here instead of by RecordName
    // for each record; the labels below must keep the form RecordName gives.
    const std::string kindText = nameKey ? std::string() : win::LoadString(t->info->GetNameStringId());
    std::vector<Tracker::Listed> now;
    now.reserve(records.size());
    // Puts the first inserted node at the top; later ones follow the node handled just before
    // them.
    HTREEITEM previous = TVI_FIRST;
    for (size_t j = 0; j < records.size(); ++j) {
        const int n = static_cast<int>(j + 1);
        const Am_Object& record = records[j];
        std::string label;
        if (nameKey)
            label = t->info->RecordName(record, n);
        else
            label = kindText.empty() ? std::to_string(n) : kindText + " " + std::to_string(n);
        if (from[j] != kNew && stays[from[j]]) {
            // Each listed entry is moved out at most once, and the old list is replaced after the
            // loop.
            Tracker::Listed entry = std::move(t->listed[from[j]]);
            // The number is set even when the label stays, since launching and dropping go by it.
            // Deleting record 2 of 5 labelled "Pump 1" to "Pump 5" keeps four nodes, renumbers the
            // last three and relabels the same three.
            if (entry.info) entry.info->SetRecNum(n);
            if (entry.label != label) {
                m_tree.SetItemText(entry.node, label.c_str());
                entry.label = std::move(label);
                ++m_recNodeCounts.relabelled;
            }
            previous = entry.node;
            now.push_back(std::move(entry));
            continue;
        }
        if (from[j] == kNew)
            if (Am_Object field = nameField(record); field.Valid()) field.Watch(SLOT_VALUE, t);
        auto* info = new CudTreeRecNodeInfo(n, t->info);
        HTREEITEM node = InsertNode(label.c_str(), item, previous, TRUE, info);
        // A record whose node could not be made is left out of the list, so the next refresh takes
        // it as new.
        if (!node) continue;
        ++m_recNodeCounts.added;
        previous = node;
        now.push_back({record, node, info, std::move(label)});
    }
    t->listed = std::move(now);

    // The selected record stays selected wherever it went; when it went,
    // the record now at its number (or the last) is.
    if (selectedRecord && m_tree.GetSelectedItem() != selected) {
        HTREEITEM reselect = nullptr;
        for (const Tracker::Listed& l : t->listed)
            if (l.record.Am_Data() == selectedRecord) reselect = l.node;
        const int count = static_cast<int>(t->listed.size());
        if (!reselect && count > 0) reselect = t->listed[static_cast<size_t>(std::clamp(selectedNum, 1, count) - 1)].node;
        if (reselect) m_tree.SelectItem(reselect);
    }
    // The tracker may have gone if a node was removed meanwhile.
    if (Tracker* again = FindTracker(item)) again->refreshing = false;
}

HTREEITEM CudTreeVw::FindRecSetNode(Am_Slot_Key partKey) const
{
    for (const auto& t : m_trackers)
        if (t->info->GetPartKey() == partKey) return t->item;
    return nullptr;
}

// After a look that took 3 ms, the next waits until 30 ms have passed. Both times start at zero,
// so the first idle call looks at once.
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
    // The marks depend on these three values alone, so equal values mean that the last marks still
    // hold. The check for a window comes first: a call before the tree exists must not count as a
    // look.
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
        // A record node needs both the window and the record to match, a window or record-set node
        // only the window. An invalid field in record 3 thus marks the set's node and record 3,
        // but not its neighbours.
        if (auto* rec = dynamic_cast<CudTreeRecNodeInfo*>(node.info.get())) {
            const CDbRecSet set = GetNodeRecSet(item);
            const Am_Object record = set.Valid() ? set.GetRecord(rec->GetRecNum()) : Am_Object();
            on = record.Valid() && std::any_of(shown.begin(), shown.end(), [&](const Shown& s) {
                     return s.windowId == rec->GetRecSetInfo()->GetWindowId() && s.record == record;
                 });
        } else {
            // Stays 0 for a node that stands for no window; such a heading is marked only through
            // a node below it.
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
    // Taken after the marks are set, so the idle wait counts the whole cost.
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

// A record node gives the very pointer its set node holds, so comparing two pointers tells whether
// two nodes belong to one set.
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

// 0 can stand for "no record" because record numbers start at 1.
int CudTreeVw::GetNodeRecNum(HTREEITEM item) const
{
    auto* rec = dynamic_cast<CudTreeRecNodeInfo*>(GetNodeInfo(item));
    return rec ? rec->GetRecNum() : 0;
}

// Compares the set information rather than the item, so a record node finds the tracker of the set
// it is listed under.
CDbRecSet CudTreeVw::GetNodeRecSet(HTREEITEM item) const
{
    CudTreeRecSetNodeInfo* info = GetNodeRecSetInfo(item);
    if (!info) return CDbRecSet();
    for (const auto& t : m_trackers)
        if (t->info == info) return t->set;
    return CDbRecSet();
}

// Selected nodes that are not records give 0 and are passed over.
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

// The first dragged item decides the set; the others must be records of it, and the target must be
// its node or one of its records. A target that is itself being dragged is refused, as it could
// not serve as the place to move before.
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
    // Only the icon or label of a node counts; the blank space beside it is no target.
    if (!target || !(flags & TVHT_ONITEM)) return FALSE;
    if (!CanInProcDragItemBeDroppedOn(data, target, 0)) return FALSE;
    CDbRecSet set = GetNodeRecSet(target);
    if (!set.Valid()) return FALSE;
    // The records themselves, since their numbers change as they move.
    std::vector<Am_Object> moved;
    for (HTREEITEM item : data->m_items)
        if (Am_Object r = set.GetRecord(GetNodeRecNum(item)); r.Valid()) moved.push_back(r);
    // Left invalid for a drop on the set's node, which sends the records to the end.
    Am_Object before = IsRecNode(target) ? set.GetRecord(GetNodeRecNum(target)) : Am_Object();
    bool ok = true;
    {
        // The edit scope closes before the user action, in reverse order of declaration, and both
        // before the document is marked modified.
        CDbUserAction action;  // references the move renumbers are the user's
        Am_Edit_Scope scope;
        for (const Am_Object& record : moved) {
            int from = set.GetRecordNumber(record);
            int to = set.GetNumberOfRecords();
            if (before.Valid()) {
                // Numbers are read anew for each record, as the move before shifted them. Taking a
                // record out from above the target moves the target up by one: record 2 dropped on
                // 5 goes to 4, record 5 dropped on 2 goes to 2. Records 1 and 2 dropped on 5 both
                // go to 4 in turn and keep their order.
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
