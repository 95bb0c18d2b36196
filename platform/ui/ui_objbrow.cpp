/*
 * Shows one Am_Object and what hangs under it as a tree that grows one level at a time.
 * showObjectVw makes a frame with this view in it and hands over the object before the initial
 * update, because OnInitialUpdate builds the root from m_object. A node that can be opened carries
 * a CObjBrowNodeInfo with the value behind it; opening the node brings TVN_ITEMEXPANDING to
 * OnNotify, and FillNode then adds the next level. The label functions are static and only turn
 * keys, objects and values into text.
 */
#include "platform/ui/ui_objbrow.h"

#include "platform/am/am_slots.h"
#include "platform/db/db_recset.h"
#include "platform/mfc/mfc_app.h"
#include "platform/mfc/mfc_frame.h"
#include "platform/ui/ui_frames.h"

#include <set>
#include <vector>

IMPLEMENT_DYNCREATE(CObjBrowVw, CUiTreeViewEx)

namespace {

// What a node stands for: an object (its slots, records and parts under
// it) or a slot's value (the objects of the value under it, if any).
class CObjBrowNodeInfo : public CUiTreeNodeInfo {
public:
    explicit CObjBrowNodeInfo(Am_Value value) : m_value(std::move(value)) {}
    Am_Value m_value;
    // Set by FillNode on its first visit, so that closing a node and opening it again does not add
    // its children twice.
    bool m_bFilled = false;
};

// The framework's own slots, which no feature names.
struct FrameworkSlotName {
    Am_Slot_Key key;
    const char* name;
};
const FrameworkSlotName kFrameworkSlotNames[] = {
    {SLOT_VALID, "допустимо"},
    {SLOT_APPLICABLE, "применимо"},
    {SLOT_EDITABLE, "изменяемо"},
    {SLOT_MAX_RECORDS, "макс. записей"},
    {SLOT_MIN_RECORDS, "мин. записей"},
    {SLOT_RECORD_LIST, "записи"},
    {SLOT_RECORD_PROTOTYPE, "прототип записи"},
    {SLOT_RECORD_NUMBER, "номер записи"},
    {SLOT_CHOICE_LIST, "список выбора"},
    {SLOT_LIST_INDEX, "индекс"},
    {SLOT_VALUE, "значение"},
    {SLOT_RECORD_DELETED, "запись удалена"},
    {SLOT_RANGE_WRAP, "по кругу"},
    {SLOT_RANGE_MAX, "максимум"},
    {SLOT_RANGE_MIN, "минимум"},
    {SLOT_RANGE_INDEX_TO_VALUE, "индекс в значение"},
    {SLOT_RANGE_IS_VALUE_IN_RANGE, "значение в диапазоне"},
    {SLOT_RANGE_STEP, "шаг"},
    {SLOT_RANGE_CUR_INDEX, "номер значения"},
    {SLOT_RANGE_DATA_TYPE, "тип значения"},
    {SLOT_RANGE_MAX_INDEX, "число значений"},
    {SLOT_MAX_LENGTH, "длина текста"},
    {SLOT_OWNER_RECSET, "набор записей"},
    {SLOT_LAST_EDIT, "последнее изменение"},
    {SLOT_RANGE_DECIMALS, "знаков после запятой"},
    {SLOT_REC_REF_INDEX, "ссылка на запись"},
    {SLOT_REC_REF_FIXED_ITEMS, "постоянные пункты"},
};

std::string SlotName(Am_Slot_Key key)
{
    // A name from this table goes before the document's own name for the key. SlotLabel leaves the
    // name out when the result is empty.
    for (const FrameworkSlotName& n : kFrameworkSlotNames)
        if (n.key == key) return n.name;
    return Am_Get_Slot_Key_Name(key);
}

// The slots an object has, its own and those it reads from its
// prototypes, in the order of their keys.
std::vector<Am_Slot_Key> AllSlotKeys(const Am_Object& object)
{
    std::set<Am_Slot_Key> keys;
    // Walks up the prototype chain. The set drops a key that both the object and a prototype hold,
    // so a slot overridden in the object is listed once.
    for (Am_Object o = object; o.Valid(); o = o.Get_Prototype())
        for (Am_Slot_Key key : o.Get_Local_Slot_Keys()) keys.insert(key);
    return {keys.begin(), keys.end()};
}

// Decides whether a slot's line can be opened. One valid object is enough for a list; lists inside
// the list are not searched.
bool HoldsObjects(const Am_Value& value)
{
    if (value.type() == Am_OBJECT) return value.AsObject().Valid();
    if (value.type() != Am_VALUE_LIST) return false;
    for (const Am_Value& item : value.List_Items())
        if (item.type() == Am_OBJECT && item.AsObject().Valid()) return true;
    return false;
}

constexpr std::size_t kListItemsShown = 8;

} // namespace

CFrameWnd* CObjBrowVw::showObjectVw(const Am_Object& object, CDocument* doc, const char* title)
{
    if (!object.Valid()) return nullptr;
    // Without a document the active MDI child's is taken; with no MDI main window or no active
    // child there is none, and no browser opens.
    if (!doc) {
        auto* main = DYNAMIC_DOWNCAST(CMDIFrameWnd, AfxGetMainWnd());
        CMDIChildWnd* active = main ? main->MDIGetActive() : nullptr;
        doc = active ? active->GetActiveDocument() : nullptr;
    }
    if (!doc) return nullptr;
    // Has to come before the first label is made, since labels look up slot key names and those
    // belong to the current document.
    AfxMakeDocumentCurrent(doc);
    CCreateContext context;
    context.m_pCurrentDoc = doc;
    context.m_pNewViewClass = RUNTIME_CLASS(CObjBrowVw);
    context.m_pNewDocTemplate = doc->GetDocTemplate();
    auto* frame = new CUiNonEditableMChWnd;
    // A frame that cannot be made deletes itself.
    const UINT resource = context.m_pNewDocTemplate ? context.m_pNewDocTemplate->m_nIDResource : 0;
    if (!frame->LoadFrame(resource, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context))
        return nullptr;
    auto* view = DYNAMIC_DOWNCAST(CObjBrowVw, frame->GetDlgItem(AFX_IDW_PANE_FIRST));
    if (!view) {
        frame->DestroyWindow();
        return nullptr;
    }
    // Must come before InitialUpdateFrame, which brings the view to OnInitialUpdate: with m_object
    // still null the tree would stay empty.
    view->SetObject(object);
    frame->SetWindowName(title ? title : ObjectLabel(object).c_str());
    frame->InitialUpdateFrame(doc, TRUE);
    frame->OnUpdateFrameTitle(TRUE);
    return frame;
}

void CObjBrowVw::OnInitialUpdate()
{
    // Clears the nodes of an earlier update, so that a second initial update does not leave two
    // roots.
    DeleteAllNodes();
    CUiTreeViewEx::OnInitialUpdate();
    if (!m_object.Valid()) return;
    HTREEITEM root = AddObjectNode(m_object, ObjectLabel(m_object), TVI_ROOT);
    if (!root) return;
    // Filled directly, so the children are there when the node is expanded. If Expand sends
    // TVN_ITEMEXPANDING as well, m_bFilled makes the second FillNode return.
    FillNode(root);
    m_tree.Expand(root, TVE_EXPAND);
    m_tree.SelectItem(root);
}

std::string CObjBrowVw::ObjectLabel(const Am_Object& object)
{
    if (!object.Valid()) return "(нет объекта)";
    const Am_Object owner = object.Get_Owner();
    const Am_Slot_Key key = object.Get_Key();
    // Key 0 means the object is not held as a keyed part. If its owner is a record set, only a
    // positive answer is taken as its record number; otherwise the object's name decides below.
    if (key == 0 && CDbRecSet::Is(owner)) {
        const int number = CDbRecSet(owner).GetRecordNumber(object);
        if (number > 0) return "Запись " + std::to_string(number);
    }
    // The key's name is preferred to the object's own. A part with key 12 and name Freq reads "12
    // Freq", and just "12" when both names are empty.
    std::string name = key ? Am_Get_Slot_Key_Name(key) : std::string();
    if (name.empty()) name = object.Get_Name();
    if (key == 0 && !owner.Valid() && name.empty()) return "БД";
    if (key == 0) return name.empty() ? "Объект" : name;
    return std::to_string(key) + (name.empty() ? std::string() : " " + name);
}

std::string CObjBrowVw::ValueText(const Am_Value& value)
{
    switch (value.type()) {
    case Am_NONE: return "(нет значения)";
    case Am_BOOL: return value.AsBool() ? "да" : "нет";
    case Am_STRING: return "\"" + value.Text() + "\"";
    // An object is written by its label alone, without its slots, so objects that refer to each
    // other cannot cause endless recursion.
    case Am_OBJECT: return value.AsObject().Valid() ? "<" + ObjectLabel(value.AsObject()) + ">" : "<нет объекта>";
    case Am_METHOD: return "(метод)";
    case Am_FORMULA: return "(формула)";
    case Am_VALUE_LIST: {
        const std::vector<Am_Value>& items = value.List_Items();
        // The strings a and b give [2] "a"; "b". A list of ten shows the count 10, the first eight
        // values and then "; ...".
        std::string text = "[" + std::to_string(items.size()) + "]";
        for (std::size_t i = 0; i < items.size() && i < kListItemsShown; ++i)
            text += (i ? "; " : " ") + ValueText(items[i]);
        if (items.size() > kListItemsShown) text += "; ...";
        return text;
    }
    default: return value.AsString();
    }
}

std::string CObjBrowVw::SlotLabel(Am_Slot_Key key, const Am_Value& value)
{
    const std::string name = SlotName(key);
    return std::to_string(key) + (name.empty() ? std::string() : " " + name) + " = " + ValueText(value);
}

HTREEITEM CObjBrowVw::AddOpenableNode(const std::string& label, const Am_Value& value, HTREEITEM parent)
{
    HTREEITEM item = AddTailNode(label.c_str(), parent, FALSE, new CObjBrowNodeInfo(value));
    if (!item) return nullptr;
    // Shown with the sign that opens it; filled when it is opened.
    TVITEM tv{};
    tv.mask = TVIF_HANDLE | TVIF_CHILDREN;
    tv.hItem = item;
    // The object is not looked into here, so a node gets the sign even if nothing turns out to be
    // under it.
    tv.cChildren = 1;
    m_tree.SetItem(&tv);
    return item;
}

HTREEITEM CObjBrowVw::AddObjectNode(const Am_Object& object, const std::string& label, HTREEITEM parent)
{
    return AddOpenableNode(label, Am_Value(object), parent);
}

HTREEITEM CObjBrowVw::AddValueNode(const std::string& label, const Am_Value& value, HTREEITEM parent)
{
    // A plain line gets no node info, which is how FillNode tells it from one that opens.
    if (!HoldsObjects(value)) return AddTailNode(label.c_str(), parent, FALSE, nullptr);
    return AddOpenableNode(label, value, parent);
}

void CObjBrowVw::FillNode(HTREEITEM item)
{
    // For a plain line the cast gives null, so it ends here together with nodes that were filled
    // before.
    auto* info = dynamic_cast<CObjBrowNodeInfo*>(GetNodeInfo(item));
    if (!info || info->m_bFilled) return;
    info->m_bFilled = true;
    // The names of the document's slot keys.
    if (CDocument* doc = GetDocument()) AfxMakeDocumentCurrent(doc);
    const Am_Value value = info->m_value;
    if (value.type() == Am_VALUE_LIST) {
        for (const Am_Value& element : value.List_Items()) {
            if (element.type() == Am_OBJECT && element.AsObject().Valid())
                AddObjectNode(element.AsObject(), ObjectLabel(element.AsObject()), item);
            else
                AddTailNode(ValueText(element).c_str(), item, FALSE, nullptr);
        }
        return;
    }
    const Am_Object object = value.AsObject();
    if (!object.Valid()) return;
    // The parts have nodes of their own, the records too.
    for (Am_Slot_Key key : AllSlotKeys(object)) {
        // A set of 5 records gets a single line ending in "= 5" in place of the list's contents.
        if (key == SLOT_RECORD_LIST) {
            AddTailNode(SlotLabel(key, Am_Value(CDbRecSet(object).GetNumberOfRecords())).c_str(), item, FALSE, nullptr);
            continue;
        }
        const Am_Value slot = object.Get(key);
        AddValueNode(SlotLabel(key, slot), slot, item);
    }
    if (CDbRecSet::Is(object)) {
        const CDbRecSet set(object);
        // Record numbers run from 1 up to and including the count.
        for (int n = 1; n <= set.GetNumberOfRecords(); ++n) {
            const Am_Object record = set.GetRecord(n);
            AddObjectNode(record, "Запись " + std::to_string(n), item);
        }
    }
    for (Am_Slot_Key key : object.Get_Part_Keys()) {
        const Am_Object part = object.Get_Part(key);
        AddObjectNode(part, ObjectLabel(part), item);
    }
}

BOOL CObjBrowVw::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    NMHDR* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (hdr && hdr->hwndFrom == m_tree.m_hWnd && hdr->code == TVN_ITEMEXPANDING) {
        auto* nm = reinterpret_cast<NMTREEVIEW*>(hdr);
        // The same notification comes when a node is closed, and then nothing is filled. The
        // result 0 lets the tree carry on; a non-zero one would stop the node from opening or
        // closing.
        if (nm->action == TVE_EXPAND) FillNode(nm->itemNew.hItem);
        *result = 0;
        return TRUE;
    }
    return CUiTreeViewEx::OnNotify(wParam, lParam, result);
}
