/*
 * Builds the radio codeplug's navigation tree, decides which window commands are on offer, and
 * lets personalities be dropped onto zones. Window templates are registered first; OnInitialUpdate
 * then walks one static table of rows and adds those whose condition holds and whose window has a
 * template. The same table supplies the words by which records are named. Drops are checked and
 * carried out through the zone services pointer, after this view's document has been made current.
 * The last part shares one document toolbar per frame among several documents by counting its
 * users.
 */
#include "document/tavik_view.h"

#include "common/doc_state.h"
#include "document/tavik_doc.h"
#include "identity/mdf_db.h"
#include "identity/model_caps.h"
#include "platform/mfc/mfc_app.h"
#include "platform/udc/udc_xchg.h"
#include "platform/ui/ui_frames.h"
#include "platform/win/resources.h"

#include <algorithm>
#include <map>
#include <set>

IMPLEMENT_DYNCREATE(CTavikView, CudcTreeVw)

namespace {

// ---- Windows and commands ---------------------------------------------------------------------

struct WindowTemplates {
    // The maps hold plain pointers to templates and never delete them. Only record decides whether
    // a window is available; a template registered for a table goes into the other map and does
    // not make its window available.
    std::map<UINT, CDocTemplate*> record;
    std::map<UINT, CDocTemplate*> table;
    // An id in this set is refused before any template is looked up, so it overrides a registered
    // window.
    std::set<UINT> unavailableCommands;
};

WindowTemplates& Templates()
{
    // Built on the first call, so code that registers a template early does not depend on the
    // order in which globals are initialised.
    static WindowTemplates templates;
    return templates;
}

// Not deleted here, so whoever sets it must keep it alive until it is replaced or set to null.
// While it is null the personality drop methods return FALSE.
CTavikZoneServices* g_zoneServices = nullptr;

// ---- Tree nodes ------------------------------------------------------------------------------------

constexpr Am_Slot_Key kCnvPerPart = 4200;
constexpr Am_Slot_Key kLtrPerPart = 5100;
constexpr Am_Slot_Key kZonePart = 5400;

// Heading rows only group others and have no window of their own. Window rows open a single
// window. RecordSet rows stand for a part whose records are numbered.
enum class NodeKind { Heading, Window, RecordSet };

enum class Cond {
    Always,
    ControlHead, // not "no control head"
    Conventional,
    Jx,
    Display,
    OneTouch,
    AnySignalling,
    ZuvSys,
    PilvanSys,
    DtmfSys,
    AnyCall,
    CallList,
    ZuvCall,
    PilvanCall,
    DtmfCall,
    ZuvMsgStatus,
    // Takes the heading's result instead of testing anything itself, so it suits rows whose
    // condition would be the same as their heading's.
    WithHeading,
};

// Unused columns hold 0: a heading has no windowId, and only record sets have a partKey. nameField
// is the field whose value is quoted after a record's number. nameText is the word for one record;
// when it is 0, the label is used instead.
struct NodeRow {
    UINT label;
    UINT parent;      // the heading's label, 0: the root
    NodeKind kind;
    Cond cond;
    UINT windowId;
    Am_Slot_Key partKey;
    Am_Slot_Key nameField;
    UINT nameText;
};

// Row order matters. A heading must stand before its children, because the build looks the parent
// up among the headings already added, and nodes are appended in table order. Any label used here
// also needs its text in kTreeStrings or in the loaded strings.
const NodeRow kNodes[] = {
    {9113, 0, NodeKind::Window, Cond::Always, 33885, 0, 0, 0},
    {9420, 0, NodeKind::Window, Cond::Always, 34001, 0, 0, 0},
    {9442, 0, NodeKind::Heading, Cond::ControlHead, 0, 0, 0, 0},
    {9238, 9442, NodeKind::Window, Cond::Conventional, 34002, 0, 0, 0},
    {9239, 9442, NodeKind::Window, Cond::Jx, 34003, 0, 0, 0},
    {9688, 9442, NodeKind::Window, Cond::Display, 34004, 0, 0, 0},
    {2700, 9442, NodeKind::Window, Cond::OneTouch, 33900, 0, 0, 0},
    {9413, 0, NodeKind::RecordSet, Cond::Conventional, 34000, kCnvPerPart, 4207, 0},
    {9580, 0, NodeKind::Heading, Cond::Jx, 0, 0, 0, 0},
    {9581, 9580, NodeKind::RecordSet, Cond::Jx, 35007, 5300, 0, 9585},
    {9583, 9580, NodeKind::RecordSet, Cond::Jx, 35010, kLtrPerPart, 0, 9486},
    {9582, 9580, NodeKind::RecordSet, Cond::Jx, 35008, 5200, 0, 9495},
    {9181, 0, NodeKind::Heading, Cond::AnySignalling, 0, 0, 0, 0},
    {9155, 9181, NodeKind::Window, Cond::WithHeading, 33887, 0, 0, 0},
    {9029, 9181, NodeKind::RecordSet, Cond::ZuvSys, 33888, 6501, 0, 9029},
    {9425, 9181, NodeKind::RecordSet, Cond::PilvanSys, 34005, 4900, 0, 9425},
    {9551, 9181, NodeKind::RecordSet, Cond::DtmfSys, 36007, 5600, 0, 9551},
    {9078, 0, NodeKind::Heading, Cond::AnyCall, 0, 0, 0, 0},
    {9104, 9078, NodeKind::Window, Cond::CallList, 33871, 0, 0, 0},
    {9079, 9078, NodeKind::RecordSet, Cond::ZuvCall, 33882, 6101, 6102, 0},
    {9080, 9078, NodeKind::RecordSet, Cond::PilvanCall, 33889, 6201, 6202, 0},
    {9081, 9078, NodeKind::RecordSet, Cond::DtmfCall, 33884, 6700, 6701, 0},
    {2261, 0, NodeKind::Heading, Cond::ZuvMsgStatus, 0, 0, 0, 0},
    {2259, 2261, NodeKind::RecordSet, Cond::WithHeading, 33901, 7315, 7316, 0},
    {2260, 2261, NodeKind::RecordSet, Cond::WithHeading, 33902, 7330, 7331, 0},
    {9507, 0, NodeKind::Heading, Cond::ControlHead, 0, 0, 0, 0},
    {9572, 9507, NodeKind::Window, Cond::WithHeading, 36003, 0, 0, 0},
    {9519, 9507, NodeKind::RecordSet, Cond::WithHeading, 36002, 5700, 0, 9519},
    {9538, 0, NodeKind::RecordSet, Cond::ControlHead, 36006, 5800, 0, 9538},
    {9496, 0, NodeKind::RecordSet, Cond::Always, 35009, kZonePart, 5403, 9497},
};

const win::StringEntry kTreeStrings[] = {
    {9113, "Информация о радиостанции"},
    {9420, "Конфигурация радиостанции"},
    {9442, "Органы управления и меню"},
    {9238, "Конвенциональные кнопки"},
    {9239, "Кнопки транкинга JX"},
    {9688, "Пункты меню"},
    {2700, "Настройка вызова одним нажатием"},
    {9413, "Конвенциональная персональность"},
    {9580, "Транкинг JX"},
    {9581, "Сайт"},
    {9585, "Сайт транкинга JX"},
    {9583, "Персональность"},
    {9486, "Персональность транкинга JX"},
    {9582, "Список универсальных ID"},
    {9495, "Список унив. ID транкинга JX"},
    {9181, "Сигналинг"},
    {9155, "Конфигурация сигналинга"},
    {9029, "Система Zuv"},
    {9425, "Система Pilvan"},
    {9551, "Система DTMF"},
    {9078, "Вызов"},
    {9104, "Список вызовов"},
    {9079, "Вызов Zuv"},
    {9080, "Вызов Pilvan"},
    {9081, "Вызов DTMF"},
    {2261, "Сообщение / Статус"},
    {2259, "Сообщение Zuv"},
    {2260, "Статус Zuv"},
    {9507, "Телефон"},
    {9572, "Список телефонов"},
    {9519, "Телефонная система"},
    {9538, "Список сканирования"},
    {9496, "Распределение персональностей по зонам"},
    {9497, "Зона"},
};

// What the conditions read, taken once when the tree is built.
struct TreeFacts {
    bool conventional = false;
    bool jx = false;
    bool noControlHead = false;
    TavikDocFlags flags;
    bool oneTouch = false;
    bool zuvMsgStatus = false;
};

bool MdfBool(Am_Slot_Key key)
{
    // A missing part or field reads as false, so a codeplug without the capability simply does not
    // get the rows that depend on it.
    Am_Object part = DbPart(MDF_PART);
    if (!part.Valid()) return false;
    Am_Object field = part.Get_Object(key);
    return field.Valid() && field.Get(SLOT_VALUE).AsBool();
}

TreeFacts ReadFacts(CDocument* document)
{
    // The MDF values come through DbPart, which is given no document, so the caller must make the
    // right document current first.
    TreeFacts f;
    f.conventional = MdfBool(MDF_CNV_CAPABLE);
    f.jx = MdfBool(MDF_LTR_CAPABLE);
    f.noControlHead = ModelHasNoControlHead();
    // With a document of another class, or none, the flags keep their defaults.
    if (auto* doc = DYNAMIC_DOWNCAST(CTavikDoc, document)) f.flags = doc->GetDocFlags();
    f.oneTouch = CurrentModelCaps().oneTouchCapable != 0;
    f.zuvMsgStatus = CurrentModelCaps().zuvMsgStatusCapable != 0;
    return f;
}

bool Holds(Cond cond, const TreeFacts& f, bool headingHolds)
{
    // headingHolds matters only to WithHeading; every other condition is decided from the facts.
    // The two Any conditions must list the same flags as the rows under their headings, otherwise
    // a child could hold while its heading is left out, and the child would then be skipped as
    // well.
    const TavikDocFlags& d = f.flags;
    switch (cond) {
    case Cond::Always: return true;
    case Cond::ControlHead: return !f.noControlHead;
    case Cond::Conventional: return f.conventional;
    case Cond::Jx: return f.jx;
    case Cond::Display: return d.display != 0;
    case Cond::OneTouch: return f.oneTouch;
    case Cond::AnySignalling: return d.zuv || d.pilvan || d.dtmf;
    case Cond::ZuvSys: return d.zuv != 0;
    case Cond::PilvanSys: return d.pilvan != 0;
    case Cond::DtmfSys: return d.dtmf != 0;
    case Cond::AnyCall: return d.callList || d.zuvCall || d.pilvanCall || d.dtmfCall;
    case Cond::CallList: return d.callList != 0;
    case Cond::ZuvCall: return d.zuvCall != 0;
    case Cond::PilvanCall: return d.pilvanCall != 0;
    case Cond::DtmfCall: return d.dtmfCall != 0;
    case Cond::ZuvMsgStatus: return f.zuvMsgStatus;
    case Cond::WithHeading: return headingHolds;
    }
    return false;
}

// A heading is shown when its condition holds and at least one of the
// windows under it is built (a heading over nothing that opens is left out).
bool HeadingHasBuiltChildren(UINT heading)
{
    // Looks only for a record template, not at each child's condition. Heading 9507, for example,
    // passes as soon as window 36003 or 36002 is registered.
    for (const NodeRow& row : kNodes)
        if (row.parent == heading && TavikIsWindowAvailable(row.windowId)) return true;
    return false;
}

} // namespace

// ---- The application's windows and commands --------------------------------------------------

void TavikRegisterWindowTemplate(UINT windowId, CDocTemplate* docTemplate, bool table)
{
    // A template without a view class is ignored, so its window stays unavailable. Registering the
    // same id again replaces the earlier template.
    if (!docTemplate || !docTemplate->m_pViewClass) return;
    auto& map = table ? Templates().table : Templates().record;
    map[windowId] = docTemplate;
}

CDocTemplate* TavikFindWindowTemplate(UINT windowId)
{
    auto it = Templates().record.find(windowId);
    return it == Templates().record.end() ? nullptr : it->second;
}

// Id 0 is what heading rows carry, so it never counts as a window.
bool TavikIsWindowAvailable(UINT windowId) { return windowId != 0 && TavikFindWindowTemplate(windowId) != nullptr; }

void TavikSetCommandUnavailable(UINT commandId, bool unavailable)
{
    if (unavailable)
        Templates().unavailableCommands.insert(commandId);
    else
        Templates().unavailableCommands.erase(commandId);
}

bool TavikIsCommandAvailable(UINT commandId)
{
    // The explicit refusal comes first, then the window test. A command that is in neither set is
    // available, so a new window id has to be added to the list below, or its command will be
    // offered even without a template.
    if (Templates().unavailableCommands.count(commandId)) return false;
    // A feature window's command: every window id is also its command id.
    static const std::set<UINT> kWindowCommands = {33885, 34001, 34002, 34003, 34004, 33900, 34000, 35007,
                                                   35010, 35008, 33887, 33888, 34005, 36007, 33871, 33882,
                                                   33889, 33884, 33901, 33902, 36003, 36002, 36006, 35009,
                                                   34006, kTreeWindowId};
    if (kWindowCommands.count(commandId)) return TavikIsWindowAvailable(commandId);
    return true;
}

void TavikForgetWindowTemplates()
{
    // Drops the pointers without deleting the templates, and also clears the refused commands.
    // After this no window counts as available until templates are registered again.
    Templates().record.clear();
    Templates().table.clear();
    Templates().unavailableCommands.clear();
}

void SetTavikZoneServices(CTavikZoneServices* services) { g_zoneServices = services; }
CTavikZoneServices* GetTavikZoneServices() { return g_zoneServices; }

namespace {

int RecordNumberOf(const Am_Object& record)
{
    // 0 means "not a record". The number must be set on the object itself, because one found by
    // inheritance from a prototype would make a non-record look like a record.
    return record.Valid() && record.Is_Slot_Local(SLOT_RECORD_NUMBER) ? record.Get(SLOT_RECORD_NUMBER).AsInt() : 0;
}

// The tree's own text of a label, whatever else the string table holds.
std::string TreeString(UINT id)
{
    // Searches the tree's own table first, so another text registered under the same id cannot
    // change what the tree calls a node. Other ids fall through to the loaded strings.
    for (const win::StringEntry& entry : kTreeStrings)
        if (entry.id == id) return entry.text;
    return win::LoadString(id);
}

// The tree's row of a top-level record set, or null.
const NodeRow* RecordSetRow(Am_Slot_Key partKey)
{
    // The kind test keeps key 0 from matching headings and windows, whose partKey is 0. Part keys
    // are unique among the record set rows, so the first match is the only one.
    for (const NodeRow& row : kNodes)
        if (row.kind == NodeKind::RecordSet && row.partKey == partKey) return &row;
    return nullptr;
}

// A record as the tree names it: its record set's word (what the tree calls
// one of its records) and its number, with the name the tree shows for it
// where the tree shows a field of the record ("Зона 2 «Per Asgnmt 2»"). A
// record of a set under a record is named after its parent, by the word its
// set is defined with ("Зона 2 «Per Asgnmt 2», канал 4").
std::string TreeRecordName(const Am_Object& record)
{
    // Returns an empty string for anything that is not a numbered record with an owner.
    const int number = RecordNumberOf(record);
    const Am_Object set = number > 0 ? record.Get_Owner() : Am_Object();
    if (!set.Valid()) return std::string();
    const Am_Object parent = set.Get_Owner();
    // The set's owner is itself a record, so the name is built from the outside in. For channel 4
    // in zone 2 the recursive call yields the zone's name first, then the channel's word and
    // number are added. The recursion stops at a set that is not under a record.
    if (RecordNumberOf(parent) > 0) {
        const std::string parentName = TreeRecordName(parent);
        if (parentName.empty()) return std::string();
        const std::string word = udcRecordWord(set);
        return parentName + ", " + (word.empty() ? std::string("запись") : word) + " " + std::to_string(number);
    }
    const NodeRow* row = RecordSetRow(set.Get_Key());
    if (!row) return std::string();
    // Record 3 of part 5300 uses nameText 9585 and becomes "Сайт транкинга JX 3". Record 3 of part
    // 6201 has nameText 0, so label 9080 gives "Вызов Pilvan 3".
    const std::string word = TreeString(row->nameText ? row->nameText : row->label);
    if (word.empty()) return std::string();
    std::string name = word + " " + std::to_string(number);
    if (row->nameField) {
        const std::string shown = record.Get_Part(row->nameField).Get(SLOT_VALUE).AsString();
        // An empty field adds nothing, so no empty quotation marks appear after the number.
        if (!shown.empty()) name += " «" + shown + "»";
    }
    return name;
}

} // namespace

std::string TavikRecordName(const Am_Object& record) { return TreeRecordName(record); }

void RegisterTavikViewStrings()
{
    win::RegisterStrings(kTreeStrings, sizeof kTreeStrings / sizeof kTreeStrings[0]);
    // The pack's refusals name a record as the tree does.
    udcSetRecordNamer(TavikRecordName);
}

// ---- CTavikView ------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTavikView, CudcTreeVw)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditCommand)
    ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateEditCommand)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateEditCommand)
    ON_MESSAGE(WM_TAVIK_HELPREQUEST, OnShowHelpTopic)
END_MESSAGE_MAP()

BOOL CTavikView::PreCreateWindow(CREATESTRUCT& cs) { return CUiTreeViewEx::PreCreateWindow(cs); }

void CTavikView::OnInitialUpdate()
{
    CUiTreeVw::OnInitialUpdate();
    // The old item handles belong to an earlier build of the tree and must not be found by
    // FindNodeByLabel.
    m_labels.clear();
    // The tree a new or opened codeplug shows first is window 32840 too.
    if (auto* frame = DYNAMIC_DOWNCAST(CUiMChWnd, GetParentFrame()); frame && frame->GetWindowId() == 0)
        frame->SetWindowId(kTreeWindowId);
    // Must come before ReadFacts, which reads the current database and not the document passed to
    // it.
    if (CDocument* doc = GetDocument()) AfxMakeDocumentCurrent(doc);
    const TreeFacts facts = ReadFacts(GetDocument());

    std::map<UINT, HTREEITEM> headings;
    std::map<UINT, bool> headingHolds;
    for (const NodeRow& row : kNodes) {
        HTREEITEM parent = TVI_ROOT;
        bool parentHolds = true;
        if (row.parent) {
            auto it = headings.find(row.parent);
            // Children of a heading that was left out are skipped whatever their own condition
            // says, so they never end up at the root.
            if (it == headings.end()) continue; // the heading is not shown
            parent = it->second;
            parentHolds = headingHolds[row.parent];
        }
        if (!Holds(row.cond, facts, parentHolds)) continue;
        HTREEITEM item = nullptr;
        switch (row.kind) {
        case NodeKind::Heading:
            // The continue statements inside this switch go on to the next table row, so nothing
            // is recorded for a row that is left out.
            if (!HeadingHasBuiltChildren(row.label)) continue;
            item = AddTailNode(row.label, parent, FALSE, nullptr);
            headings[row.label] = item;
            headingHolds[row.label] = true;
            break;
        case NodeKind::Window: {
            CDocTemplate* t = TavikFindWindowTemplate(row.windowId);
            // A row whose condition holds is still left out when its window has no template, since
            // the node would have nothing to open.
            if (!t) continue;
            item = AddTailNode(row.label, parent, TRUE, new CUiTreeNonRecNodeInfo(t, row.windowId));
            break;
        }
        case NodeKind::RecordSet: {
            CDocTemplate* t = TavikFindWindowTemplate(row.windowId);
            if (!t) continue;
            // Only the set's node is added here. Its node info carries the part key, the name
            // field and the name text that describe its records.
            item = AddTailNode(row.label, parent, FALSE,
                               new CudTreeRecSetNodeInfo(row.windowId, t, row.partKey, row.nameField, row.nameText, 1,
                                                         nullptr));
            break;
        }
        }
        if (item) m_labels.emplace_back(row.label, item);
    }
}

HTREEITEM CTavikView::FindNodeByLabel(UINT labelId) const
{
    // Returns null for a label whose row was left out of this tree, so callers must test the
    // result.
    for (const auto& [label, item] : m_labels)
        if (label == labelId) return item;
    return nullptr;
}

// Serves copy, paste and cut alike: the tree keeps all three disabled.
void CTavikView::OnUpdateEditCommand(CCmdUI* cmdUI) { cmdUI->Enable(FALSE); }

LRESULT CTavikView::OnShowHelpTopic(WPARAM, LPARAM)
{
    if (CWinApp* app = AfxGetApp()) app->WinHelp(kTreeHelpTopic, HELP_CONTEXT);
    return 1;
}

// ---- Drop rules ----------------------------------------------------------------------------------------

BOOL CTavikView::IsCnvPerNode(HTREEITEM item) const { return IsNodeOfPart(item, kCnvPerPart); }
BOOL CTavikView::IsLtrPerNode(HTREEITEM item) const { return IsNodeOfPart(item, kLtrPerPart); }
BOOL CTavikView::IsZoneNode(HTREEITEM item) const { return IsNodeOfPart(item, kZonePart); }

BOOL CTavikView::IsCnvZoneNode(HTREEITEM item) const
{
    // IsZoneNode is also true for the node of the whole zone list, so the record test is needed
    // before a record number is asked for.
    if (!IsRecNode(item) || !IsZoneNode(item) || !g_zoneServices) return FALSE;
    // The services work on the database in use, which may belong to another open document.
    AfxMakeDocumentCurrent(GetDocument());
    return g_zoneServices->IsCnvZone(GetNodeRecNum(item)) ? TRUE : FALSE;
}

BOOL CTavikView::IsPersonalityOntoZone(HTREEITEM source, HTREEITEM target) const
{
    // Checks only the kinds of the two nodes. Whether the model allows the target and whether
    // there is room is decided later, in CanInProcDragItemBeDroppedOn and CanDropPersonalities.
    return ((IsCnvPerNode(source) || IsLtrPerNode(source)) && IsZoneNode(target)) ? TRUE : FALSE;
}

std::vector<int> CTavikView::CollectDraggedRecNums(HTREEITEM source) const
{
    std::vector<int> numbers;
    // Dragging the whole set stands for all its records: a set of 5 gives 1, 2, 3, 4, 5. Dragging
    // a record takes every selected record, not just the one under the mouse. Any other source
    // gives an empty list.
    if (IsRecSetNode(source) && (IsCnvPerNode(source) || IsLtrPerNode(source))) {
        const int count = GetNodeRecSet(source).GetNumberOfRecords();
        for (int n = 1; n <= count; ++n) numbers.push_back(n);
    } else if (IsRecNode(source)) {
        numbers = CollectSelectedRecNums();
    }
    return numbers;
}

BOOL CTavikView::CanDropPersonalities(HTREEITEM source, HTREEITEM target) const
{
    if (!g_zoneServices) return FALSE;
    // The services answer for the database in use: this tree's codeplug.
    AfxMakeDocumentCurrent(GetDocument());
    const std::vector<int> numbers = CollectDraggedRecNums(source);
    const int count = static_cast<int>(numbers.size());
    const bool jx = IsLtrPerNode(source) != FALSE;
    // Without a display everything goes into zone 1 as channels, whichever zone node was hit. A
    // conventional personality counts as one channel, an LTR one by its groups: 3 LTR
    // personalities with 7 groups between them ask for 7 channels.
    if (!ModelHasDisplay()) {
        const int channels = jx ? g_zoneServices->CountLTRPerGroups(numbers) : count;
        return g_zoneServices->CanAddChannelsToZone(channels, 1) ? TRUE : FALSE;
    }
    // With a display each LTR personality asks for a zone of its own, so 3 personalities ask for 3
    // zones. Conventional ones ask either for enough new zones to hold them, when dropped on the
    // list, or for channels in the zone they are dropped on.
    if (jx) return g_zoneServices->CanAddZones(count) ? TRUE : FALSE;
    if (IsRecSetNode(target)) return g_zoneServices->CanAddZonesForChannels(count) ? TRUE : FALSE;
    if (IsRecNode(target)) return g_zoneServices->CanAddChannelsToZone(count, GetNodeRecNum(target)) ? TRUE : FALSE;
    return FALSE;
}

BOOL CTavikView::CanInProcDragItemBeDroppedOn(CUiDragData* data, HTREEITEM target, DWORD keyState)
{
    // Only a drag that began in this same view is accepted, because the item handles have no
    // meaning in another tree. The first item decides the kind of the whole drag.
    if (!data || data->m_pSource != this || data->m_items.empty()) return FALSE;
    HTREEITEM source = data->m_items.front();
    if (!IsPersonalityOntoZone(source, target)) return CudcTreeVw::CanInProcDragItemBeDroppedOn(data, target, keyState);
    // On models without a display any zone node will do, since the personalities go to zone 1
    // anyway.
    if (!ModelHasDisplay()) return CanDropPersonalities(source, target);
    const bool ontoList = IsRecSetNode(target) != FALSE;
    // With a display, conventional personalities may go onto the list or onto a conventional zone,
    // LTR ones only onto the list. CanDropPersonalities relies on this: it does not look at the
    // target of an LTR drag.
    if (IsCnvPerNode(source) && (ontoList || IsCnvZoneNode(target))) return CanDropPersonalities(source, target);
    if (IsLtrPerNode(source) && ontoList) return CanDropPersonalities(source, target);
    return FALSE;
}

DROPEFFECT CTavikView::OnDragOver(CUiDragData* data, DWORD keyState, CPoint point)
{
    // Ctrl would ask for a copy, which OnDrop refuses too.
    if (keyState & MK_CONTROL) return DROPEFFECT_NONE;
    // Checks the whole selection, not just the first item. A node with children cannot be dragged
    // unless it belongs to one of the two personality sets, which CollectDraggedRecNums can expand
    // into records.
    for (HTREEITEM item : GetSelectedItems()) {
        const bool leaf = GetTreeCtrl().GetChildItem(item) == nullptr;
        if (!leaf && !IsCnvPerNode(item) && !IsLtrPerNode(item)) return DROPEFFECT_NONE;
    }
    return CudcTreeVw::OnDragOver(data, keyState, point);
}

BOOL CTavikView::OnDrop(CUiDragData* data, DROPEFFECT effect, CPoint point)
{
    if (!data || effect == DROPEFFECT_COPY || data->m_pSource != this || data->m_items.empty()) return FALSE;
    UINT flags = 0;
    HTREEITEM target = HitTest(point, &flags);
    // A drop beside or below the items is refused instead of being given to the nearest one.
    if (!target || !(flags & TVHT_ONITEM)) return FALSE;
    HTREEITEM source = data->m_items.front();
    // Other drags follow the base class rules. From here on the drop is known to be personalities
    // onto a zone node.
    if (!IsPersonalityOntoZone(source, target)) return CudcTreeVw::OnDrop(data, effect, point);
    // The drop may come without a drag over it first: the rules hold here too.
    if (!CanInProcDragItemBeDroppedOn(data, target, 0)) return FALSE;
    const std::vector<int> numbers = CollectDraggedRecNums(source);
    DropPersonalities(numbers, source, target);
    // The codeplug the tree shows is the one changed.
    if (CDocument* doc = GetDocument()) doc->SetModifiedFlag(TRUE);
    return TRUE;
}

BOOL CTavikView::DropPersonalities(const std::vector<int>& numbers, HTREEITEM source, HTREEITEM target)
{
    if (!g_zoneServices) return FALSE;
    AfxMakeDocumentCurrent(GetDocument());
    const bool jx = IsLtrPerNode(source) != FALSE;
    // Takes the same branches as CanDropPersonalities, and the two must stay in step: a branch
    // changed in only one of them would make the room check answer for a different operation from
    // the one carried out.
    if (!ModelHasDisplay()) {
        return (jx ? g_zoneServices->AddLTRPerChannelsToZone(numbers, 1, false)
                   : g_zoneServices->AddCnvPerChannelsToZone(numbers, 1, false))
                   ? TRUE
                   : FALSE;
    }
    if (IsRecSetNode(target)) return (jx ? g_zoneServices->AddLTRPerZones(numbers) : g_zoneServices->AddCnvPerZones(numbers)) ? TRUE : FALSE;
    if (!jx && IsRecNode(target))
        return g_zoneServices->AddCnvPerChannelsToZone(numbers, GetNodeRecNum(target), false) ? TRUE : FALSE;
    return FALSE;
}

// ---- Bars ----------------------------------------------------------------------------------------------

CToolBar* GetFrameToolBar(CFrameWnd* frame, int index)
{
    if (!frame) return nullptr;
    // Counts toolbars only, so a status bar or another control bar does not shift the index. Index
    // 1 is the second toolbar in the frame's list; null comes back when there are fewer.
    int seen = 0;
    for (CControlBar* bar : frame->m_listControlBars) {
        auto* toolbar = DYNAMIC_DOWNCAST(CToolBar, bar);
        if (!toolbar) continue;
        if (seen++ == index) return toolbar;
    }
    return nullptr;
}

void DockBarBeside(CFrameWnd* frame, CControlBar* reference, CControlBar* bar)
{
    if (!frame || !reference || !bar) return;
    // Brings the layout up to date first, because a bar docked just before may still report an old
    // rectangle.
    frame->RecalcLayout(TRUE);
    CRect rect;
    reference->GetWindowRect(&rect);
    const DWORD style = reference->GetBarStyle();
    // Stays at the top, with no shift, when the reference bar has no side set.
    UINT dockBar = AFX_IDW_DOCKBAR_TOP;
    // Later tests win, as the sides are tried in this order.
    if (style & CBRS_ALIGN_TOP) {
        // The shift by one pixel makes the docking code place the new bar after the reference in
        // the same row. A reference at (0,0)-(200,26) gives (1,0)-(201,26). On the left and right
        // sides the shift is downwards, since bars there follow one another vertically.
        rect.OffsetRect(1, 0);
        dockBar = AFX_IDW_DOCKBAR_TOP;
    }
    if (style & CBRS_ALIGN_BOTTOM) {
        rect.OffsetRect(1, 0);
        dockBar = AFX_IDW_DOCKBAR_BOTTOM;
    }
    if (style & CBRS_ALIGN_LEFT) {
        rect.OffsetRect(0, 1);
        dockBar = AFX_IDW_DOCKBAR_LEFT;
    }
    if (style & CBRS_ALIGN_RIGHT) {
        rect.OffsetRect(0, 1);
        dockBar = AFX_IDW_DOCKBAR_RIGHT;
    }
    frame->DockControlBar(bar, dockBar, &rect);
}

BOOL CreateDocToolBar(CToolBar& toolbar, CWnd* frameWnd)
{
    auto* frame = DYNAMIC_DOWNCAST(CFrameWnd, frameWnd);
    if (!frame || !frame->m_hWnd) return FALSE;
    const DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC;
    if (!toolbar.Create(frame, style, AFX_IDW_TOOLBAR)) return FALSE;
    // Both the bar and the frame must allow docking before either DockControlBar call below.
    toolbar.EnableDocking(CBRS_ALIGN_ANY);
    frame->EnableDocking(CBRS_ALIGN_ANY);
    CToolBar* second = GetFrameToolBar(frame, 1);
    // The new bar may already be in the frame's list, and it cannot be docked beside itself.
    if (second == &toolbar) second = nullptr;
    // A floating or undocked reference gives no place in a dock row, so the frame then chooses the
    // position.
    if (second && second->m_hWnd && !second->IsFloating() && second->m_pDockBar)
        DockBarBeside(frame, second, &toolbar);
    else
        frame->DockControlBar(&toolbar);
    toolbar.LoadBitmap(kDocToolBarBitmap);
    // Each button keeps its own image of the bitmap, whichever are offered.
    std::vector<win::ToolButton> buttons;
    int image = 0;
    for (UINT id : {kPrintSummaryCommand, kPerAsgnmtWizardCommand}) {
        if (TavikIsCommandAvailable(id)) {
            win::ToolButton button;
            button.id = id;
            button.image = image;
            buttons.push_back(button);
        }
        // Advances even when the command is not offered. If the first command is missing, the
        // second button still uses image 1.
        ++image;
    }
    win::ToolBarSetButtons(toolbar.m_hWnd, buttons);
    // A bar with nothing to press is not shown; one with buttons takes the
    // room they need (a help-mode click finds its button there).
    if (buttons.empty())
        frame->ShowControlBar(&toolbar, FALSE, FALSE);
    else
        frame->RecalcLayout();
    return TRUE;
}

namespace {

// The shared document toolbar: counts the documents that use it and goes
// with its window (the frame's end takes it along).
class CSharedDocToolBar : public CToolBar {
public:
    // Raised by each ShareDocToolBar and lowered by each LeaveDocToolBar; when it reaches zero the
    // window is destroyed.
    int m_nUsers = 0;
    // Objects of this class must be created with new, and no pointer to one may be used after its
    // window is destroyed.
    void PostNcDestroy() override { delete this; }
};

CSharedDocToolBar* SharedDocToolBarOf(CFrameWnd* frame)
{
    if (!frame) return nullptr;
    for (CControlBar* bar : frame->m_listControlBars)
        if (auto* shared = dynamic_cast<CSharedDocToolBar*>(bar); shared && shared->m_hWnd) return shared;
    return nullptr;
}

} // namespace

HWND ShareDocToolBar(CWnd* frameWnd)
{
    auto* frame = DYNAMIC_DOWNCAST(CFrameWnd, frameWnd);
    CSharedDocToolBar* bar = SharedDocToolBarOf(frame);
    if (!bar) {
        bar = new CSharedDocToolBar;
        if (!CreateDocToolBar(*bar, frame)) {
            // If the window exists, destroying it also deletes the object, so deleting it directly
            // as well would free it twice. Without a window no PostNcDestroy comes, and the object
            // has to be deleted here.
            if (bar->m_hWnd) bar->DestroyWindow(); // deletes it
            else delete bar;
            return nullptr;
        }
    }
    ++bar->m_nUsers;
    // Callers get the window handle, not the object, because the frame may destroy the bar before
    // they leave it. Each successful call needs one LeaveDocToolBar.
    return bar->m_hWnd;
}

void LeaveDocToolBar(HWND hwnd)
{
    // The frame may already have taken the bar along, in which case there is nothing left to
    // count.
    if (!hwnd || !::IsWindow(hwnd)) return;
    // Finds only an object already attached to the handle and creates no temporary wrapper, so a
    // window of another kind ends the call at the next test.
    auto* bar = dynamic_cast<CSharedDocToolBar*>(CWnd::FromHandlePermanent(hwnd));
    // With two documents the first call lowers the count from 2 to 1 and the bar stays; the second
    // reaches 0 and goes on to destroy it.
    if (!bar || --bar->m_nUsers > 0) return;
    // Read before DestroyWindow, since the bar no longer exists afterwards, and needed to close
    // the gap it leaves in the layout.
    CFrameWnd* frame = bar->m_pDockSite;
    bar->DestroyWindow(); // deletes it
    if (frame && frame->m_hWnd) frame->RecalcLayout();
}
