/*
 * Builds trees of window, page, control and column representations and files their roots in a map
 * keyed by window id, next to a list of ties from fields to controls. Page and alternate-view
 * constructors attach the new object to its parent, while controls join through AddCtrlRep.
 * Registrations without a map argument go to the map last chosen with uiSetCurrentWinIDMap, so
 * that choice has to come first. A main window must be registered before UiHangTableRep can hang a
 * table view on it.
 */
#include "platform/ui/ui_winrep.h"

#include "platform/mfc/mfc_app.h"
#include "platform/win/resources.h"

#include <algorithm>

// ---- CUiRepBase -----------------------------------------------------------------------

CUiRepBase::~CUiRepBase() = default;

BOOL CUiRepBase::AddCtrlRep(CUiCtrlRep* rep)
{
    // A representation may have one owner only, since two unique_ptrs to it would delete it twice,
    // and one holding itself would never be freed. On FALSE the caller still has to deal with the
    // pointer.
    if (!rep || rep->m_owned || rep == static_cast<CUiRepBase*>(this)) {
        if (rep && rep->m_owned)
            win::Log("window representation: a control representation was added twice; the second add is ignored");
        return FALSE;
    }
    rep->m_owned = true;
    m_ctrlReps.emplace_back(rep);
    return TRUE;
}

// Members come before their group: a page holding a check box and an edit-spin group yields check
// box, edit, spin, group. Nested groups unfold the same way by recursion. The pointers are
// borrowed from the tree.
std::vector<const CUiCtrlRep*> CUiRepBase::GetAllCtrlReps() const
{
    std::vector<const CUiCtrlRep*> out;
    for (const auto& rep : m_ctrlReps) {
        if (rep->GetRepKind() == UI_REP_GROUP) {
            std::vector<const CUiCtrlRep*> inner = rep->GetAllCtrlReps();
            out.insert(out.end(), inner.begin(), inner.end());
        }
        out.push_back(rep.get());
    }
    return out;
}

// ---- CUiWinRep ---------------------------------------------------------------------------

CUiWinRep::CUiWinRep(UINT windowId, UINT templateId, UINT nameId, CUiWinRep* parent)
    : CUiRepBase(parent), m_nWindowId(windowId), m_nTemplateId(templateId), m_nNameId(nameId)
{
}

std::string CUiWinRep::GetName() const { return win::LoadString(m_nNameId); }

// The downcast holds because the window constructors accept only a CUiWinRep as parent.
CUiWinRep* CUiWinRep::GetParentWinRep() const { return static_cast<CUiWinRep*>(m_pParentRep); }

bool CUiWinRep::IsTableRep() const
{
    int kind = GetRepKind();
    // A view made by UiHangTableRep has the plain dialog kind, so only its template id marks it as
    // a table.
    return kind == UI_REP_TBL_DIALOG || kind == UI_REP_PAGE_WITH_TBL ||
           (kind == UI_REP_DIALOG && m_nTemplateId == UI_TBL_TEMPLATE_ID);
}

std::vector<const CUiCtrlRep*> CUiWinRep::GetColumnReps() const
{
    std::vector<const CUiCtrlRep*> cols;
    for (const auto& rep : m_ctrlReps)
        if (rep->GetRepKind() == UI_REP_COLUMN) cols.push_back(rep.get());
    // Columns may be added in any order; those sharing a number keep the order in which they were
    // added.
    std::stable_sort(cols.begin(), cols.end(),
                     [](const CUiCtrlRep* a, const CUiCtrlRep* b) { return a->GetCtrlId() < b->GetCtrlId(); });
    return cols;
}

CUiWinRep* CUiWinRep::FindPageRep(UINT dialogId) const
{
    for (const auto& page : m_pageReps)
        if (page->GetTemplateId() == dialogId) return page.get();
    return nullptr;
}

CUiPsRep::CUiPsRep(UINT windowId, UINT windowId2, UINT captionId, CUiWinRep* parent)
    : CUiWinRep(windowId, windowId2, captionId, parent)
{
}

CUiPageRep::CUiPageRep(UINT ownerWindowId, UINT dialogId, UINT titleId, CUiWinRep* sheetRep)
    : CUiWinRep(ownerWindowId, dialogId, titleId, sheetRep)
{
    // The sheet takes ownership while the page is still being constructed, so a page with a sheet
    // must come from `new` and must not be deleted or registered separately. Without a sheet,
    // ownership stays with the caller.
    if (sheetRep) sheetRep->m_pageReps.emplace_back(this);
}

CUiDlgRep::CUiDlgRep(UINT windowId, UINT templateId, UINT captionId, CUiWinRep* parent)
    : CUiWinRep(windowId, templateId, captionId, parent)
{
    // The parent owns the view from here on, and reset deletes any view hung earlier, so pointers
    // to that one go stale.
    if (parent) parent->m_pAltView.reset(this);
}

CUiTblDlgRep::CUiTblDlgRep(UINT windowId, UINT templateId, UINT nameId, CUiWinRep* parent)
    : CUiWinRep(windowId, templateId, nameId, parent)
{
    if (parent) parent->m_pAltView.reset(this);
}

// ---- Control representations ------------------------------------------------------------------

CUiCtrlRep::CUiCtrlRep(UINT ctrlId, UINT nameId, CUiRepBase* parent, CUiRepBase* group, UINT labelId)
    : CUiRepBase(parent), m_nCtrlId(ctrlId), m_nNameId(nameId), m_nLabelId(labelId), m_pGroup(group)
{
}

std::string CUiCtrlRep::GetName() const { return win::LoadString(m_nNameId); }

CUiWinRep* CUiCtrlRep::GetOwnerWinRep() const
{
    // Control, group and column kinds start at UI_REP_CTRL (10) and window kinds end at 5, so the
    // climb stops at the first window or page, or at null. That makes the downcast valid; a new
    // kind must keep to this split.
    CUiRepBase* p = m_pParentRep;
    while (p && p->GetRepKind() >= UI_REP_CTRL) p = p->GetParentRep();
    return static_cast<CUiWinRep*>(p);
}

CUiSCtrlRep::CUiSCtrlRep(int ctrlType, UINT ctrlId, UINT nameId, CUiRepBase* parent, CUiRepBase* group, UINT labelId)
    : CUiCtrlRep(ctrlId, nameId, parent, group, labelId), m_nCtrlType(ctrlType)
{
}

CUiGrpCtrlRep::CUiGrpCtrlRep(UINT nameId, int groupType, UINT firstCtrlId, CUiRepBase* parent, CUiRepBase* parentGroup,
                             UINT labelId)
    : CUiCtrlRep(firstCtrlId, nameId, parent, parentGroup, labelId), m_nGroupType(groupType)
{
}

CUiTblColumnCtrlRep::CUiTblColumnCtrlRep(int column, UINT nameId, int columnType, CUiRepBase* parent, int flag)
    : CUiCtrlRep(static_cast<UINT>(column), nameId, parent, nullptr, 0), m_nColumnType(columnType), m_nFlag(flag)
{
}

// ---- The window-id map -----------------------------------------------------------------------------

CUiWinIDMap::~CUiWinIDMap() { RemoveAll(); }

// The three containers move together because m_order must list exactly the keys of m_entries. No
// representation is deleted, so pointers to them stay valid, now owned by the other map.
void CUiWinIDMap::Swap(CUiWinIDMap& other) noexcept
{
    m_entries.swap(other.m_entries);
    m_order.swap(other.m_order);
    m_ties.swap(other.m_ties);
}

BOOL CUiWinIDMap::Add(CUiWinRep* rep)
{
    if (!rep) return FALSE;
    UINT id = rep->GetWindowId();
    auto it = m_entries.find(id);
    if (it != m_entries.end()) {
        // Registering the same pointer again must not reach the delete below, which would leave
        // the entry pointing at freed memory.
        if (it->second.m_pWinRep == rep) return TRUE;
        // Deleting the old root also frees its pages, controls and table view, so a table view has
        // to be hung again on the new root. The id keeps its place in m_order, and ties are
        // untouched.
        delete it->second.m_pWinRep;
        it->second.m_pWinRep = rep;
        return TRUE;
    }
    CUiWinIDMapEntry entry;
    entry.windowId = id;
    entry.m_pWinRep = rep;
    m_entries.emplace(id, entry);
    m_order.push_back(id);
    return TRUE;
}

const CUiWinIDMapEntry* CUiWinIDMap::Lookup(UINT windowId) const
{
    auto it = m_entries.find(windowId);
    return it == m_entries.end() ? nullptr : &it->second;
}

BOOL CUiWinIDMap::Lookup(UINT windowId, const CUiWinIDMapEntry*& entry) const
{
    entry = Lookup(windowId);
    return entry ? TRUE : FALSE;
}

CUiWinRep* CUiWinIDMap::GetWinRep(UINT windowId) const
{
    const CUiWinIDMapEntry* e = Lookup(windowId);
    return e ? e->m_pWinRep : nullptr;
}

CUiWinRep* CUiWinIDMap::GetTableRep(UINT windowId) const
{
    CUiWinRep* main = GetWinRep(windowId);
    if (!main) return nullptr;
    if (main->IsTableRep()) return main;
    CUiWinRep* alt = main->GetAltViewRep();
    // An alternate view counts only if it is a table itself; a dialog hung on another template
    // gives null.
    return (alt && alt->IsTableRep()) ? alt : nullptr;
}

void CUiWinIDMap::RemoveAll()
{
    for (auto& e : m_entries) delete e.second.m_pWinRep;
    m_entries.clear();
    m_order.clear();
    m_ties.clear();
}

void CUiWinIDMap::SetCtrlRepSlot(const Am_Object& object, Am_Slot_Key fieldKey, const CUiCtrlRepSlot& slot)
{
    // One tie exists per object and key. Setting it again overwrites the slot in place, so its
    // position in GetTies does not change.
    for (Tie& t : m_ties)
        if (t.key == fieldKey && t.object == object) {
            t.slot = slot;
            return;
        }
    m_ties.push_back(Tie{object, fieldKey, slot});
}

// The nearest object wins: a tie on the record itself hides one on its prototype, even if the
// prototype's was made first. When nothing matches, `slot` is left as the caller passed it.
bool CUiWinIDMap::FindCtrlRepSlot(const Am_Object& object, Am_Slot_Key fieldKey, CUiCtrlRepSlot& slot) const
{
    // The object itself, then its prototypes (a record finds the tie made on
    // the record prototype).
    for (Am_Object o = object; o.Valid(); o = o.Get_Prototype())
        for (const Tie& t : m_ties)
            if (t.key == fieldKey && t.object == o) {
                slot = t.slot;
                return true;
            }
    return false;
}

bool CUiWinIDMap::FindCtrlRepSlot(const Am_Object& field, CUiCtrlRepSlot& slot) const
{
    if (!field.Valid()) return false;
    return FindCtrlRepSlot(field.Get_Owner(), field.Get_Key(), slot);
}

std::vector<CUiWinIDMap::Tie> CUiWinIDMap::GetTies(UINT windowId) const
{
    std::vector<Tie> ties;
    for (const Tie& t : m_ties)
        if (t.slot.windowId == windowId) ties.push_back(t);
    return ties;
}

namespace {
CUiWinIDMap& ProgramWideMap()
{
    static CUiWinIDMap map;
    return map;
}
// Borrowed, not owned: a map has to be taken out of use before it is destroyed.
CUiWinIDMap* g_currentMap = nullptr;
} // namespace

CUiWinIDMap& QelGetWinIDMap() { return g_currentMap ? *g_currentMap : ProgramWideMap(); }

void uiSetCurrentWinIDMap(CUiWinIDMap* map) { g_currentMap = map; }

BOOL QelAddWinRep(CUiWinRep* rep) { return QelGetWinIDMap().Add(rep); }

const char* const UI_MSG_MAIN_DIALOG_FIRST = "Главное окно должно быть зарегистрировано до регистрации другого представления";

CUiDlgRep* UiHangTableRep(UINT windowId, UINT nameId)
{
    CUiWinRep* main = QelGetWinIDMap().GetWinRep(windowId);
    if (!main) {
        AfxMessageBox(UI_MSG_MAIN_DIALOG_FIRST, MB_OK);
        return nullptr;
    }
    // The main representation owns the result, so callers may add columns to it but must not
    // delete it or pass it to QelAddWinRep.
    return new CUiDlgRep(windowId, UI_TBL_TEMPLATE_ID, nameId, main);
}

CUiWinRep* QelGetMainWinRepForAltView(UINT windowId)
{
    CUiWinIDMap& map = QelGetWinIDMap();
    if (CUiWinRep* rep = map.GetWinRep(windowId)) return rep;
    // An empty map gives null silently, whereas UiHangTableRep shows the message in that case too.
    if (!map.IsEmpty()) AfxMessageBox(UI_MSG_MAIN_DIALOG_FIRST, MB_OK);
    return nullptr;
}

// ---- Helpers of the feature registrations ------------------------------------------------

CUiSCtrlRep* UiAddCtrl(CUiWinRep* page, int ctrlType, UINT ctrlId, UINT nameId, UINT labelId)
{
    auto* rep = new CUiSCtrlRep(ctrlType, ctrlId, nameId, page, nullptr, labelId);
    page->AddCtrlRep(rep);
    return rep;
}

CUiGrpCtrlRep* UiAddEditSpin(CUiWinRep* page, UINT nameId, UINT editId, UINT spinId, UINT labelId)
{
    auto* group = new CUiGrpCtrlRep(nameId, CUiGrpCtrlRep::GT_EDIT_SPIN, editId, page, nullptr, labelId);
    // The members name the page as parent, so GetOwnerWinRep reaches it directly, but the group
    // owns them and GetGroupRep leads back to it.
    group->AddCtrlRep(new CUiSCtrlRep(CUiCtrlRep::CT_EDIT, editId, 0, page, group, labelId));
    group->AddCtrlRep(new CUiSCtrlRep(CUiCtrlRep::CT_SPIN, spinId, 0, page, group, 0));
    page->AddCtrlRep(group);
    return group;
}
