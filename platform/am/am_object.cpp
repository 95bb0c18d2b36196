// Objects, slots, prototypes and the constraint engine.
//
// Layout (am_object_data.h, with the common case of the tracked reads): an
// object keeps its slots in one small vector (key, flags, value, formula,
// node), in insertion order; lookups check the first slot, then a hash index
// on objects with many slots, else look along the few a field has. A slot
// that takes part in dependencies (it has a formula, a formula read it
// through a context, or a watcher watches it) gets a node with a stable
// address; dependency edges are pooled intrusive doubly-linked list cells
// between a source node and its reader (a formula node or a watcher), so
// detaching and invalidating cost only the edges concerned. Invalid formula
// nodes wait in one FIFO queue that the end of the outermost edit drains.
#include "platform/am/am_object.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/am/am_slots.h"
#include "platform/am/am_write_observer.h"
#include "platform/win/msgbox.h"

using namespace am_detail;

EngineHot* am_detail::g_hot = nullptr;

namespace {

constexpr unsigned kEvaluationLimit = 1000;

} // namespace

namespace {
inline Am_Object_Data* OwnerOf(const Am_Object_Data* d) { return static_cast<Am_Object_Data*>(d->owner); }
} // namespace

Am_Value::Am_Value(const Am_Object& object) : type_(Am_OBJECT) {
    u_.p = object.Am_Data();
    if (u_.p) u_.p->Am_Ref();
}

namespace {

struct QueueItem {
    // Made in the queue's own storage: one reference taken, no handle moved.
    QueueItem(Am_Object_Data* d, Am_Slot_Node* n) noexcept : obj(d), node(n) {}
    Am_Object obj;
    Am_Slot_Node* node;
};

// One undo step: a slot's former state, a part's former owner (value holds
// the owner), or an action of an extension (key indexes Engine::undo_fns).
struct UndoEntry {
    UndoEntry() = default;
    // The former state of a slot of d.
    UndoEntry(Am_Object_Data* d, const Slot& s)
        : existed(true), key(s.key), flags(s.flags), obj(d), value(s.value), formula(s.formula) {}

    enum Kind : std::uint8_t { SLOT, OWNER, FN } kind = SLOT;
    bool existed = false;
    Am_Slot_Key key = 0;
    std::uint16_t flags = 0;
    std::uint32_t fn = 0;
    Am_Object obj;
    Am_Value value;
    Am_Formula formula;
};

// Where the value a prototype d gives its instances for a key lies (o null:
// nowhere), as InheritedFrom found it while the shape counters read shape and
// key_shape.
struct InheritPlace {
    const Am_Object_Data* d = nullptr;
    std::uint32_t uid = 0;   // d's: an object made later at the same address has another
    Am_Object_Data* o = nullptr;
    int idx = -1;
    std::uint32_t shape = 0;
    std::uint32_t key_shape = 0;
    Am_Slot_Key key = 0;
};
constexpr std::size_t kInheritPlaces = 4096;

// The undo step of a slot the object did not have before the edit: undoing
// empties it again. Kept apart from the other steps, small. One step with
// instances set stands for the slots a formula installed on obj gave its
// instances (a record prototype has hundreds): undoing empties every slot for
// key that an instance of obj made in the edit.
struct NewSlotEntry {
    NewSlotEntry(Am_Object_Data* d, Am_Slot_Key k, bool i = false) : obj(d), key(k), instances(i) {}
    Am_Object obj;
    Am_Slot_Key key;
    bool instances;
};

struct Engine : EngineHot {
    int depth = 0;
    int eval_depth = 0;
    std::uint32_t edit_serial = 1;
    std::uint32_t epoch = 1;
    // Changes whenever the slots an instance starts with may have changed
    // somewhere: a part, a formula or a local setting of an object that has
    // instances or a template, a destroy, an undone edit.
    std::uint32_t layout = 1;
    std::vector<QueueItem> queue;
    std::size_t qhead = 0;
    std::vector<UndoEntry> undo;
    std::vector<std::function<void()>> undo_fns;
    std::vector<NewSlotEntry> undo_new;
    std::vector<Am_Dep*> pending;
    // The watchers told in the delivery under way, each once: their
    // Slot_Changes_Done is due.
    std::vector<Am_Slot_Watcher*> told;
    bool failed = false;
    bool trial = false;   // the outermost edit is a trial: undone as it ends
    std::string failure;
    bool last_failed = false;
    std::string last_failure;
    bool delivering = false;
    Pool<Am_Slot_Node> nodes;
    Am_Engine_Stats stats;
    std::uint32_t last_uid = 0;
    std::vector<InheritPlace> inherit_places = std::vector<InheritPlace>(kInheritPlaces);

    // The undo log starts with room for a usual edit: an edit does not
    // allocate for its first steps.
    Engine() {
        undo.reserve(256);
        undo_new.reserve(256);
    }
};

Engine* g_engine = nullptr;

#define AM_HOT inline __attribute__((always_inline))

AM_HOT Engine& E() {
    if (!g_engine) {
        g_engine = new Engine;
        g_hot = g_engine;
    }
    return *g_engine;
}

// The engine where an object already exists (making the first object made
// the engine): the hot paths skip the check.
AM_HOT Engine& EH() { return *g_engine; }

inline void ShapeChanged() {
    ++EH().shape;
    ++EH().layout;
}
inline void ShapeChanged(const Am_Object_Data* d, Am_Slot_Key key) {
    Engine& e = EH();
    // Only an instance's node remembers where its inherited value lies, and
    // the place lies strictly above it: a change of an object without
    // instances moves no one's (a prototype never changes, and an instance
    // made later looks its places up afresh).
    if (d->first_inst) ++e.key_shape[key];
    if (d->first_inst || d->tmpl) ++e.layout;
}

void EndOutermostEdit();

// The start of an outermost edit (depth becomes 1).
inline void StartOutermostEdit(Engine& e) {
    e.depth = 1;
    ++e.edit_serial;
    ++e.epoch;
    ++e.stats.edits;
    e.failed = false;
    e.failure.clear();
    e.last_failed = false;
    e.last_failure.clear();
}

struct EditGuard {
    EditGuard() {
        Engine& e = EH();
        if (e.depth == 0)
            StartOutermostEdit(e);
        else
            ++e.depth;
    }
    ~EditGuard() {
        Engine& e = EH();
        if (--e.depth == 0) EndOutermostEdit();
    }
    EditGuard(const EditGuard&) = delete;
    EditGuard& operator=(const EditGuard&) = delete;
};

// ---- slots

constexpr std::size_t kIndexFrom = 12;   // slots before an object gets a hash index

AM_HOT int FindIdx(const Am_Object_Data* d, Am_Slot_Key key) {
    const SlotArray::const_iterator first = d->slots.begin(), end = d->slots.end();
    if (first == end) return -1;
    // Most lookups are of a field's first slot (its value or its formula):
    // that one is looked at before anything else.
    if (first->key == key) return 0;
    if (const std::size_t mask = d->index.mask()) {
        const Slot* s = &*first;
        const std::uint16_t* const index = d->index.data();
        for (std::size_t h = HashKey(key, mask);; h = (h + 1) & mask) {
            std::uint16_t v = index[h];
            if (v == 0) return -1;
            if (s[v - 1].key == key) return v - 1;
        }
    }
    for (SlotArray::const_iterator it = first + 1; it != end; ++it)
        if (it->key == key) return static_cast<int>(it - first);
    return -1;
}

void IndexSlot(Am_Object_Data* d, std::size_t i) {
    const std::size_t mask = d->index.size() - 1;
    std::size_t h = HashKey(d->slots[i].key, mask);
    while (d->index[h] != 0) h = (h + 1) & mask;
    d->index[h] = static_cast<std::uint16_t>(i + 1);
}

inline std::size_t SlotCapacity(std::size_t n);

// Makes room for more slots: the block of the next size class (an object
// gains its slots one by one while a database is built), room for a few at
// the first.
__attribute__((noinline)) void GrowSlots(Am_Object_Data* d) {
    const std::size_t n = d->slots.size();
    d->slots.reserve(std::max(SlotCapacity(n + 2), 2 * n));
}

// Enters the last of d's n slots in its hash index, made or enlarged first
// when needed.
__attribute__((noinline)) void IndexLastSlot(Am_Object_Data* d, std::size_t n) {
    if (n >= 0xFFFF) return;
    if (d->index.size() < 2 * n) {
        std::size_t size = 32;
        while (size < 4 * n) size <<= 1;
        d->index.assign(size, 0);
        for (std::size_t i = 0; i < n; ++i) IndexSlot(d, i);
    } else {
        IndexSlot(d, n - 1);
    }
}

// Appends a slot for key (not present) and returns it.
Slot& AppendSlot(Am_Object_Data* d, Am_Slot_Key key);

// AppendSlot of an object that needs more room or keeps a hash index.
__attribute__((noinline)) Slot& AppendSlotGrowing(Am_Object_Data* d, Am_Slot_Key key) {
    if (d->slots.size() == d->slots.capacity()) GrowSlots(d);
    Slot& s = d->slots.emplace_back();
    s.key = key;
    s.logged = EH().edit_serial;   // created now: nothing to restore before this
    const std::size_t n = d->slots.size();
    if (n >= kIndexFrom || !d->index.empty()) IndexLastSlot(d, n);
    return d->slots.back();
}

Slot& AppendSlot(Am_Object_Data* d, Am_Slot_Key key) {
    const std::size_t n = d->slots.size();
    if (n == d->slots.capacity() || n + 1 >= kIndexFrom || !d->index.empty()) return AppendSlotGrowing(d, key);
    Slot& s = d->slots.emplace_back();
    s.key = key;
    s.logged = EH().edit_serial;   // created now: nothing to restore before this
    return s;
}

// Appends a slot that only a read or a watch asks for. It holds nothing yet,
// and nothing in the open edit has logged it: a write later in the edit must
// still log it, or an undo would leave that write behind.
Slot& AppendReadSlot(Am_Object_Data* d, Am_Slot_Key key) {
    Slot& s = AppendSlot(d, key);
    s.logged = 0;
    return s;
}

// The index of d's slot for key, appended when d has none (for a read or a
// watch: read, see AppendReadSlot).
AM_HOT int EnsureIdx(Am_Object_Data* d, Am_Slot_Key key, bool read = false) {
    int idx = FindIdx(d, key);
    if (idx >= 0) return idx;
    if (read)
        AppendReadSlot(d, key);
    else
        AppendSlot(d, key);
    return static_cast<int>(d->slots.size()) - 1;
}

constexpr std::uint16_t kNoIndex = 0xFFFF;

AM_HOT Am_Slot_Node* EnsureNode(Am_Object_Data* d, int idx) {
    Slot& s = d->slots[static_cast<std::size_t>(idx)];
    if (!s.node) {
        s.node = EH().nodes.Get();
        s.node->owner = d;
        s.node->key = s.key;
        s.node->idx = idx < kNoIndex ? static_cast<std::uint16_t>(idx) : kNoIndex;
    }
    return s.node;
}

// The index of node's slot in its (live) owner.
AM_HOT int NodeIdx(const Am_Slot_Node* node) {
    return node->idx != kNoIndex ? node->idx : FindIdx(node->owner, node->key);
}

// The object and slot index that give the value of key for d: d's own entry
// when it sets the slot or evaluates a formula for it, else the nearest
// prototype's. Parts are not inherited.
inline bool InheritedFrom(Am_Object_Data* d, Am_Slot_Key key, Am_Object_Data*& o, int& idx);

bool Effective(Am_Object_Data* d, Am_Slot_Key key, Am_Object_Data*& o, int& idx) {
    const Slot* s = FindSlot(d, key);
    if (s && ((s->flags & F_LOCAL) || s->formula.Valid())) {
        o = d;
        idx = static_cast<int>(s - d->slots.data());
        return true;
    }
    return InheritedFrom(d, key, o, idx);
}

// The walk of InheritedFrom, from d's prototype up.
bool InheritedFromWalk(Am_Object_Data* proto, Am_Slot_Key key, Am_Object_Data*& o, int& idx) {
    for (Am_Object_Data* p = proto; p; p = p->proto) {
        int i = FindIdx(p, key);
        if (i < 0) continue;
        const Slot& s = p->slots[static_cast<std::size_t>(i)];
        if (s.flags & F_PART) return false;
        if ((s.flags & F_LOCAL) || s.formula.Valid()) {
            o = p;
            idx = i;
            return true;
        }
    }
    return false;
}

// The object and slot index that give d the inherited value of key (d's own
// entry left aside). What a prototype gives its instances is remembered in a
// small direct-mapped table, valid while nothing moved a place of that key
// (the shape counters): the instances of one prototype share one walk up the
// prototypes.
// InheritedFrom when the table does not know the place: the walk, remembered
// in entry c. Kept out of line so that the lookup stays short.
__attribute__((noinline)) bool InheritedFromWalked(Am_Object_Data* proto, Am_Slot_Key key, InheritPlace& c,
                                                   std::uint32_t key_shape, Am_Object_Data*& o, int& idx) {
    Am_Object_Data* found = nullptr;
    int found_idx = -1;
    const bool any = InheritedFromWalk(proto, key, found, found_idx);
    c.d = proto;
    c.uid = proto->uid;
    c.key = key;
    c.shape = EH().shape;
    c.key_shape = key_shape;
    c.o = any ? found : nullptr;
    c.idx = found_idx;
    if (!any) return false;
    o = found;
    idx = found_idx;
    return true;
}

AM_HOT bool InheritedFrom(Am_Object_Data* d, Am_Slot_Key key, Am_Object_Data*& o, int& idx) {
    Am_Object_Data* proto = d->proto;
    if (!proto) return false;
    Engine& e = EH();
    const std::uintptr_t h = (reinterpret_cast<std::uintptr_t>(proto) >> 4) ^ (key * 40503u);
    InheritPlace& c = e.inherit_places[h & (kInheritPlaces - 1)];
    const std::uint32_t key_shape = e.key_shape[key];
    if (c.d == proto && c.uid == proto->uid && c.key == key && c.shape == e.shape && c.key_shape == key_shape) {
        if (!c.o) return false;
        o = c.o;
        idx = c.idx;
        return true;
    }
    return InheritedFromWalked(proto, key, c, key_shape, o, idx);
}

// The formula d's prototype chain gives key (for d's inherited entry).
Am_Formula InheritedFormula(Am_Object_Data* d, Am_Slot_Key key) {
    if (!d->proto) return Am_Formula();
    Am_Object_Data* o;
    int idx;
    if (!Effective(d->proto, key, o, idx)) return Am_Formula();
    const Slot& s = o->slots[static_cast<std::size_t>(idx)];
    if (s.flags & F_PART) return Am_Formula();
    return s.formula;
}

bool ModeOn(Am_Object_Data* d, Am_Slot_Key key) {
    for (Am_Object_Data* p = d; p; p = p->proto) {
        const Slot* s = FindSlot(p, key);
        if (s && (s->flags & F_MODE_LOCAL)) return !(s->flags & F_MODE_OFF);
    }
    return true;
}

// ---- undo log

void LogEntry(Am_Object_Data* d, const Slot& s) { EH().undo.emplace_back(d, s); }

// Logs the former state of (d, key) once per edit, unless d was made in this
// edit (an undo drops it whole) or no edit is open.
AM_HOT void LogSlot(Am_Object_Data* d, Am_Slot_Key key) {
    Engine& e = EH();
    if (e.depth == 0 || d->born_edit == e.edit_serial) return;
    int idx = FindIdx(d, key);
    if (idx < 0) {
        e.undo_new.emplace_back(d, key);
        return;
    }
    Slot* s = &d->slots[static_cast<std::size_t>(idx)];
    if (s->logged == e.edit_serial) return;
    s->logged = e.edit_serial;
    LogEntry(d, *s);
}

// The same for a slot d does not have yet (the caller looked): its entry
// empties it again. Such a slot has no other entry in the edit (it is made
// logged), so its entry needs no place among the others.
AM_HOT void LogNewSlot(Am_Object_Data* d, Am_Slot_Key key) {
    Engine& e = EH();
    if (e.depth == 0 || d->born_edit == e.edit_serial) return;
    e.undo_new.emplace_back(d, key);
}

// The same for a slot whose index the caller knows.
AM_HOT void LogSlotAt(Am_Object_Data* d, int idx) {
    Engine& e = EH();
    if (e.depth == 0 || d->born_edit == e.edit_serial) return;
    Slot* s = &d->slots[static_cast<std::size_t>(idx)];
    if (s->logged == e.edit_serial) return;
    s->logged = e.edit_serial;
    LogEntry(d, *s);
}

void LogOwner(Am_Object_Data* part) {
    Engine& e = EH();
    if (e.depth == 0 || part->born_edit == e.edit_serial) return;
    UndoEntry u;
    u.kind = UndoEntry::OWNER;
    u.obj = Am_Object(part);
    u.value = Am_Value(Am_Object(OwnerOf(part)));
    u.key = part->key_in_owner;
    e.undo.push_back(std::move(u));
}

void SetOwner(Am_Object_Data* part, Am_Object_Data* owner, Am_Slot_Key key) {
    if (part->owner == owner && part->key_in_owner == key) return;
    LogOwner(part);
    part->owner = owner;
    part->key_in_owner = key;
}

// ---- dependencies

void FreeDep(Am_Dep* dep) {
    if (!dep->reader && dep->pending) {
        for (auto& p : EH().pending)
            if (p == dep) p = nullptr;
    }
    EH().deps.Put(dep);
}

void UnlinkFromSource(Am_Dep* dep) {
    if (dep->s_prev)
        dep->s_prev->s_next = dep->s_next;
    else
        dep->src->dependents = dep->s_next;
    if (dep->s_next) dep->s_next->s_prev = dep->s_prev;
}

void UnlinkFromReader(Am_Dep* dep) {
    if (dep->reader) {
        if (dep->r_prev)
            dep->r_prev->r_next = dep->r_next;
        else
            dep->reader->sources = dep->r_next;
    } else if (dep->watcher) {
        if (dep->r_prev)
            dep->r_prev->r_next = dep->r_next;
        else
            dep->watcher->am_watches_ = dep->r_next;
    }
    if (dep->r_next) dep->r_next->r_prev = dep->r_prev;
}

void DetachSources(Am_Slot_Node* node) {
    Am_Dep* dep = node->sources;
    while (dep) {
        Am_Dep* next = dep->r_next;
        UnlinkFromSource(dep);
        FreeDep(dep);
        dep = next;
    }
    node->sources = nullptr;
}

void Invalidate(Am_Slot_Node* node) {
    if (node->owner->destroyed) return;   // a reader inside a subtree being destroyed
    if (node->running) {
        node->again = true;
        return;
    }
    if (node->invalid) return;
    Engine& e = EH();
    if (node->epoch == e.epoch && node->evals >= kEvaluationLimit) {
        if (node->guard_epoch != e.epoch) {
            node->guard_epoch = e.epoch;
            Am_Object_Data* d = node->owner;
            int idx = FindIdx(d, node->key);
            std::string name = idx >= 0 ? d->slots[static_cast<std::size_t>(idx)].formula.Name() : std::string();
            win::Log("Формула " + name + " (слот " + std::to_string(node->key) + ", объект \"" + d->name.str() +
                     "\") не сходится: оставлено последнее значение");
        }
        return;
    }
    node->invalid = true;
    e.queue.emplace_back(node->owner, node);
}

void NotifyDependents(Am_Slot_Node* node) {
    Engine& e = EH();
    for (Am_Dep* dep = node->dependents; dep; dep = dep->s_next) {
        if (dep->reader) {
            Invalidate(dep->reader);
        } else if (!dep->pending) {
            dep->pending = true;
            e.pending.push_back(dep);
        }
    }
}

void FreeNode(Am_Slot_Node* node) {
    DetachSources(node);
    while (Am_Dep* dep = node->dependents) {
        node->dependents = dep->s_next;
        UnlinkFromReader(dep);
        FreeDep(dep);
    }
    // A queued node of a dying object stays in the queue: the queue holds the
    // object, and Flush and ClearQueue skip destroyed objects before they
    // look at the node.
    EH().nodes.Put(node);
}

// Tells the extension of d that the value of key changed.
__attribute__((noinline)) void ExtChanged(Am_Object_Data* d, Am_Slot_Key key) {
    std::shared_ptr<Am_Object_Ext> ext = d->ext;
    Am_Object self(d);
    ext->Slot_Changed(self, key);
}

// After the effective value of (d, key) changed.
AM_HOT void Changed(Am_Object_Data* d, Am_Slot_Key key, Am_Slot_Node* node) {
    if (node && node->dependents) NotifyDependents(node);
    if (d->ext && !d->destroyed) ExtChanged(d, key);
}

// After the part under key of d changed (added, replaced, removed, or the slot
// became an ordinary value): the formulas that read d's parts by key recompute.
inline void PartsChanged(Am_Object_Data* d, Am_Slot_Key key) {
    if (d->parts_node && (d->part_read_mask >> (key & 31) & 1u)) NotifyDependents(d->parts_node);
}

// Makes inst (and its instances) follow the setting of key its prototype now
// gives it. known: the formula inst inherits for key when the caller knows it (no
// formula: look it up).
__attribute__((noinline)) void PropagateOne(Am_Object_Data* inst, Am_Slot_Key key, const Am_Formula& known) {
    Am_Formula looked_up;
    int idx = FindIdx(inst, key);
    if (idx >= 0) {
        Slot& s = inst->slots[static_cast<std::size_t>(idx)];
        if (s.flags & (F_LOCAL | F_PART)) return;
        const Am_Formula& inherited = known.Valid() ? known : (looked_up = InheritedFormula(inst, key));
        if (inherited.Valid()) {
            if (s.formula != inherited) {
                ShapeChanged(inst, key);
                LogSlotAt(inst, idx);
                Slot& t = inst->slots[static_cast<std::size_t>(idx)];
                t.formula = inherited;
                inst->had_formula = true;
                Am_Slot_Node* node = EnsureNode(inst, idx);
                DetachSources(node);
                node->invalid = false;
                Invalidate(node);
            }
        } else {
            if (s.formula.Valid()) {
                ShapeChanged(inst, key);
                LogSlotAt(inst, idx);
                Slot& t = inst->slots[static_cast<std::size_t>(idx)];
                t.formula = Am_Formula();
                t.value = Am_Value();
                if (t.node) {
                    DetachSources(t.node);
                    t.node->invalid = false;
                }
            }
            Changed(inst, key, inst->slots[static_cast<std::size_t>(FindIdx(inst, key))].node);
        }
    } else {
        const Am_Formula& inherited = known.Valid() ? known : (looked_up = InheritedFormula(inst, key));
        if (inherited.Valid()) {
            ShapeChanged(inst, key);
            LogNewSlot(inst, key);
            AppendSlot(inst, key);
            const int i = static_cast<int>(inst->slots.size()) - 1;
            inst->slots[static_cast<std::size_t>(i)].formula = inherited;
            inst->had_formula = true;
            Invalidate(EnsureNode(inst, i));
        } else if (inst->ext) {
            Changed(inst, key, nullptr);
        }
    }
    // Instances further down inherit what inst now gives: the same formula,
    // or (none) whatever its prototypes give.
    if (!inst->first_inst) return;
    Am_Object keep(inst);
    const Am_Formula down = known.Valid() ? known : looked_up;
    for (Am_Object_Data* c = inst->first_inst; c; c = c->next_inst) PropagateOne(c, key, down);
}

// Gives the instances of d the formula d now gives them for key. The common
// case of a formula installed on a prototype, an instance without instances
// of its own and without a slot for the key, gets the slot computing the
// formula here, all inline: an install on a record prototype reaches every
// record this way.
__attribute__((flatten)) void GiveFormula(Am_Object_Data* d, Am_Slot_Key key, const Am_Formula& formula) {
    Engine& e = EH();
    // One undo step stands for the slots made here (instances made in this
    // edit are dropped whole by an undo anyway).
    if (e.depth > 0 && d->born_edit != e.edit_serial) e.undo_new.emplace_back(d, key, true);
    for (Am_Object_Data* c = d->first_inst; c; c = c->next_inst) {
        // (A field just made has no slots at all.)
        if (c->first_inst || (!c->slots.empty() && FindSlot(c, key))) {
            PropagateOne(c, key, formula);
            continue;
        }
        if (c->destroyed) continue;   // its slots are gone for good
        // (c has no instances: only its template may change.)
        if (c->tmpl) ++e.layout;
        const std::size_t idx = c->slots.size();
        Slot& s = AppendSlot(c, key);
        new (&s.formula) Am_Formula(formula);   // over the new slot's empty formula
        c->had_formula = true;
        // A new node is neither running, nor queued, nor evaluated in this
        // edit yet: it goes to the queue directly.
        Am_Slot_Node* node = new (e.nodes.GetRaw()) Am_Slot_Node();
        node->owner = c;
        node->key = key;
        node->idx = idx < kNoIndex ? static_cast<std::uint16_t>(idx) : kNoIndex;
        node->invalid = true;
        s.node = node;
        e.queue.emplace_back(c, node);
    }
}

// Makes the instances of d (it has some) follow the setting of key that d now
// gives them. While the setting is a formula no other code runs on the way,
// so the formula is looked up once.
__attribute__((noinline)) void PropagateToSome(Am_Object_Data* d, Am_Slot_Key key) {
    const Am_Formula given = InheritedFormula(d->first_inst, key);
    if (given.Valid()) {
        GiveFormula(d, key, given);
        return;
    }
    for (Am_Object_Data* c = d->first_inst; c; c = c->next_inst) PropagateOne(c, key, given);
}

// Makes the instances of d follow the setting of key that d now gives them
// (most objects written have none).
AM_HOT void PropagateToInstances(Am_Object_Data* d, Am_Slot_Key key) {
    if (d->first_inst) PropagateToSome(d, key);
}

// ---- evaluation

void RecordFailure(const std::string& text) {
    Engine& e = E();
    if (!e.failed) {
        e.failed = true;
        e.failure = text;
    }
}

Am_Write_Observer g_write_observer = nullptr;

// Tells the observer, if any, that a write changed (d, key).
__attribute__((noinline)) void ObserveWrite(Am_Object_Data* d, Am_Slot_Key key) {
    if (!d->destroyed) g_write_observer(Am_Object(d), key);
}

// Stores a formula's result (moved in: the formula made it for this slot).
AM_HOT void StoreResult(Am_Object_Data* d, int idx, Am_Value&& v) {
    Slot& s = d->slots[static_cast<std::size_t>(idx)];
    if (s.value == v) return;
    Am_Slot_Key key = s.key;
    LogSlotAt(d, idx);
    Slot& t = d->slots[static_cast<std::size_t>(idx)];
    t.value = std::move(v);
    Changed(d, key, t.node);
    if (g_write_observer) ObserveWrite(d, key);
}

// Names a failed formula in the edit's failure (kept out of the evaluation's
// path: only a throw gets here).
__attribute__((noinline, cold)) void FormulaFailed(const Am_Formula& formula, Am_Slot_Key key, Am_Object_Data* d,
                                                   const char* what) {
    RecordFailure("формула " + formula.Name() + " (слот " + std::to_string(key) + ", объект \"" + d->name.str() +
                  "\"): " + what);
}

// Evaluates the formula of d's slot idx, whose node (node) is not running:
// the checks are the caller's. Inlined into the drain of the queue, which
// evaluates every formula of a build.
AM_HOT void EvaluateNode(Engine& e, Am_Object_Data* d, int idx, Am_Slot_Node* node) {
    // Held to the end: the formula may replace itself while it runs.
    const Am_Formula formula = d->slots[static_cast<std::size_t>(idx)].formula;
    // (Taken now for a failure's text: a formula that destroys its own object
    // empties the object's slots.)
    const Am_Slot_Key key = d->slots[static_cast<std::size_t>(idx)].key;
    Am_Object self(d);
    node->invalid = false;
    node->again = false;
    if (node->sources) DetachSources(node);
    ++e.stats.evaluations;
    if (node->epoch != e.epoch) {
        node->epoch = e.epoch;
        node->evals = 0;
    }
    ++node->evals;
    // The result is made in place by the formula (no value moved into it).
    Am_Value result = [&]() -> Am_Value {
        struct Running {
            Am_Slot_Node* n;
            Engine& en;
            Running(Am_Slot_Node* node, Engine& engine) : n(node), en(engine) {
                n->running = true;
                ++en.eval_depth;
            }
            ~Running() {
                n->running = false;
                --en.eval_depth;
            }
        } running(node, e);
        Am_Constraint_Context cc(node);
        try {
            const Am_Formula::Data* fd = formula.Am_Data();
            if (fd->plain) return fd->plain(cc, self);
            if (fd->fn) return fd->fn(cc, self);
            return Am_Value();
        } catch (const std::exception& ex) {
            FormulaFailed(formula, key, d, ex.what());
            throw;
        } catch (...) {
            FormulaFailed(formula, key, d, "исключение");
            throw;
        }
    }();
    if (d->destroyed) return;
    // Slots are only ever appended: the formula's slot keeps its index.
    Slot& s = d->slots[static_cast<std::size_t>(idx)];
    if (s.formula != formula) return;
    if (s.flags & F_VALUE_SET) {
        LogSlotAt(d, idx);
        d->slots[static_cast<std::size_t>(idx)].flags &= static_cast<std::uint16_t>(~F_VALUE_SET);
    }
    StoreResult(d, idx, std::move(result));
    if (node->again) {
        node->again = false;
        Invalidate(node);
    }
}

void Evaluate(Am_Object_Data* d, int idx) {
    const Slot& s = d->slots[static_cast<std::size_t>(idx)];
    Am_Slot_Node* node = s.node;
    if (!node || !s.formula.Valid() || node->running) return;
    EvaluateNode(EH(), d, idx, node);
}

// Evaluates an invalid slot that is being read.
void EvaluateForRead(Am_Object_Data* d, int idx) {
    if (EH().eval_depth > 0) {
        Evaluate(d, idx);
        return;
    }
    EditGuard guard;
    try {
        Evaluate(d, idx);
    } catch (...) {
        RecordFailure("формула: исключение");
    }
}

} // namespace

Am_Value am_detail::ReadValue(Am_Object_Data* d, Am_Slot_Key key) {
    Am_Object_Data* o;
    int idx;
    // The object's own value, or its own formula's valid result: no walk up
    // the prototypes. An own formula that is invalid is evaluated below; an
    // entry that is neither (a slot a read made) leaves the value to the
    // prototypes, as Effective does.
    const Slot* own = FindSlot(d, key);
    if (own && own->formula.Valid()) {
        if (!own->node || !own->node->invalid || own->node->running) return own->value;
        o = d;
        idx = static_cast<int>(own - d->slots.data());
    } else if (own && (own->flags & F_LOCAL)) {
        return own->value;
    } else if (!InheritedFrom(d, key, o, idx)) {
        if (key == SLOT_OWNER_RECSET && d->owner && d->key_in_owner == 0 && !d->owner->destroyed)
            return Am_Value(Am_Object(OwnerOf(d)));
        return Am_Value();
    }
    const Slot& s = o->slots[static_cast<std::size_t>(idx)];
    if (s.node && s.node->invalid && !s.node->running && s.formula.Valid()) {
        Am_Object keep(o);
        EvaluateForRead(o, idx);
        int j = FindIdx(o, key);
        return j >= 0 ? o->slots[static_cast<std::size_t>(j)].value : Am_Value();
    }
    return s.value;
}

namespace {

// The value d inherits for key, read for a tracked read whose node (d's entry
// for key, neither local nor computed) remembers where it lies.
AM_HOT Am_Value ReadInherited(Am_Object_Data* d, Am_Slot_Node* node, Am_Slot_Key key) {
    Engine& e = EH();
    if (node->src_shape != e.shape || node->src_key_shape != e.key_shape[key]) {
        Am_Object_Data* o = nullptr;
        int idx = -1;
        if (!InheritedFrom(d, key, o, idx)) o = nullptr;
        node->src = o;
        node->src_idx = idx;
        node->src_shape = e.shape;
        node->src_key_shape = e.key_shape[key];
    }
    Am_Object_Data* o = node->src;
    if (!o) return ReadValue(d, key);
    const Slot& s = o->slots[static_cast<std::size_t>(node->src_idx)];
    if (s.node && s.node->invalid && !s.node->running && s.formula.Valid()) return ReadValue(d, key);
    return s.value;
}

// The cached value d inherits (no evaluation), for change detection before a
// write to a slot d neither sets nor computes.
// Compared in place (no copy of the value): a write changes d's own entry,
// never the prototype's that this reads.
bool CachedInheritedEquals(Am_Object_Data* d, Am_Slot_Key key, const Am_Value& v) {
    Am_Object_Data* o;
    int idx;
    if (!InheritedFrom(d, key, o, idx)) return !v.Valid();
    return o->slots[static_cast<std::size_t>(idx)].value == v;
}

void Flush() {
    Engine& e = EH();
    // The queue keeps its objects to the end of the drain, so an item is read
    // in place (formulas run meanwhile may append and move the items).
    while (e.qhead < e.queue.size()) {
        // (An item always has its object and node: Invalidate and GiveFormula
        // queue a live node with its owner, and ClearQueue, which forgets the
        // nodes, empties the queue.)
        const QueueItem& item = e.queue[e.qhead++];
        Am_Object_Data* d = item.obj.Am_Data();
        if (d->destroyed) continue;   // its nodes are gone
        Am_Slot_Node* node = item.node;
        if (!node->invalid) continue;
        const int idx = NodeIdx(node);
        if (idx < 0 || !d->slots[static_cast<std::size_t>(idx)].formula.Valid()) {
            node->invalid = false;
            continue;
        }
        // (The node is its slot's: a node stays with its slot.)
        if (node->running) continue;
        EvaluateNode(e, d, idx, node);
    }
    e.queue.clear();
    e.qhead = 0;
}

void ClearQueue() {
    Engine& e = EH();
    for (std::size_t i = e.qhead; i < e.queue.size(); ++i) {
        const Am_Object_Data* d = e.queue[i].obj.Am_Data();
        if (d && !d->destroyed && e.queue[i].node) e.queue[i].node->invalid = false;
    }
    for (QueueItem& item : e.queue) item.node = nullptr;
    e.queue.clear();
    e.qhead = 0;
}

void PendWatchers(Am_Slot_Node* node) {
    Engine& e = EH();
    for (Am_Dep* dep = node->dependents; dep; dep = dep->s_next) {
        if (!dep->reader && !dep->pending) {
            dep->pending = true;
            e.pending.push_back(dep);
        }
    }
}

void Rollback() {
    Engine& e = EH();
    ShapeChanged();
    ClearQueue();
    std::vector<UndoEntry> log;
    log.swap(e.undo);
    std::vector<std::function<void()>> fns;
    fns.swap(e.undo_fns);
    std::vector<Am_Object> formulas;   // restored formula slots, to re-evaluate
    std::vector<Am_Slot_Key> formula_keys;
    // Slots made in the edit are emptied first. A slot an instance made in
    // the edit carries the edit's serial, as does a slot logged in it, which
    // the steps below then restore.
    auto empty = [](Am_Object_Data* d, int idx) {
        Slot& s = d->slots[static_cast<std::size_t>(idx)];
        s.flags = 0;
        s.value = Am_Value();
        s.formula = Am_Formula();
        if (s.node) {
            s.node->invalid = false;
            DetachSources(s.node);
            PendWatchers(s.node);
        }
    };
    std::vector<NewSlotEntry> made;
    made.swap(e.undo_new);
    for (std::size_t i = made.size(); i-- > 0;) {
        Am_Object_Data* d = made[i].obj.Am_Data();
        const Am_Slot_Key key = made[i].key;
        if (!d) continue;
        if (made[i].instances) {
            // The prototype may have been destroyed since: its instances
            // were not.
            for (Am_Object_Data* c = d->first_inst; c; c = c->next_inst) {
                if (c->destroyed || c->born_edit == e.edit_serial) continue;
                const int idx = FindIdx(c, key);
                if (idx < 0) continue;
                const Slot& s = c->slots[static_cast<std::size_t>(idx)];
                // (A slot that only a tracked read or a watch made holds nothing.)
                if (s.logged == e.edit_serial && (s.flags || s.formula.Valid() || s.value.Valid())) empty(c, idx);
            }
        } else if (!d->destroyed) {
            const int idx = FindIdx(d, key);
            if (idx >= 0) empty(d, idx);
        }
    }
    made.clear();
    for (std::size_t i = log.size(); i-- > 0;) {
        UndoEntry& u = log[i];
        Am_Object_Data* d = u.obj.Am_Data();
        if (!d || d->destroyed) continue;
        switch (u.kind) {
        case UndoEntry::SLOT: {
            int idx = FindIdx(d, u.key);
            if (u.existed) {
                if (idx < 0) idx = EnsureIdx(d, u.key);
                Slot& s = d->slots[static_cast<std::size_t>(idx)];
                s.flags = u.flags;
                s.value = u.value;
                s.formula = u.formula;
                if (s.formula.Valid()) d->had_formula = true;
                if (s.formula.Valid()) {
                    EnsureNode(d, idx);
                    formulas.push_back(u.obj);
                    formula_keys.push_back(u.key);
                }
            } else if (idx >= 0) {
                Slot& s = d->slots[static_cast<std::size_t>(idx)];
                s.flags = 0;
                s.value = Am_Value();
                s.formula = Am_Formula();
            }
            if (idx >= 0) {
                Slot& s = d->slots[static_cast<std::size_t>(idx)];
                if (s.node) {
                    s.node->invalid = false;
                    if (!s.formula.Valid()) DetachSources(s.node);
                    PendWatchers(s.node);
                }
            }
            break;
        }
        case UndoEntry::OWNER:
            d->owner = u.value.AsObject().Am_Data();
            d->key_in_owner = u.key;
            break;
        case UndoEntry::FN:
            if (u.fn < fns.size() && fns[u.fn]) fns[u.fn]();
            break;
        }
    }
    log.clear();
    ShapeChanged();
    // Restored formulas get their dependencies back: the inputs are as before
    // the edit, so they compute their old values again. Nothing of this pass is
    // kept for undo; a formula that throws again is left as it is.
    ++e.edit_serial;
    for (std::size_t i = 0; i < formulas.size(); ++i) {
        Am_Object_Data* d = formulas[i].Am_Data();
        int idx = FindIdx(d, formula_keys[i]);
        if (idx < 0) continue;
        Am_Slot_Node* node = d->slots[static_cast<std::size_t>(idx)].node;
        if (node && !node->sources) Invalidate(node);
    }
    try {
        Flush();
    } catch (...) {
        ClearQueue();
    }
    e.undo.clear();
    e.undo_fns.clear();
    e.undo_new.clear();
}

void DeliverWatchers() {
    Engine& e = E();
    if (e.delivering) return;
    e.delivering = true;
    for (int round = 0; round < 100 && (!e.pending.empty() || !e.told.empty()); ++round) {
        if (e.pending.empty()) {
            // Every notice given: each watcher told hears that once. What
            // they change in turn is delivered in the next rounds.
            for (std::size_t i = 0; i < e.told.size(); ++i) {
                Am_Slot_Watcher* w = e.told[i];
                if (!w) continue;   // gone meanwhile
                e.told[i] = nullptr;
                w->am_pending_ = false;
                w->Slot_Changes_Done();
            }
            e.told.clear();
            continue;
        }
        struct Notice {
            Am_Slot_Watcher* watcher;
            Am_Object obj;
            Am_Slot_Key key;
        };
        std::vector<Notice> notices;
        std::vector<Am_Dep*> pending;
        pending.swap(e.pending);
        for (Am_Dep* dep : pending) {
            if (!dep) continue;
            dep->pending = false;
            notices.push_back(Notice{dep->watcher, Am_Object(dep->src->owner), dep->src->key});
        }
        for (Notice& n : notices) {
            // The watcher may have gone during an earlier notice: check it still watches.
            Am_Object_Data* d = n.obj.Am_Data();
            int idx = FindIdx(d, n.key);
            if (idx < 0) continue;
            Am_Slot_Node* node = d->slots[static_cast<std::size_t>(idx)].node;
            bool found = false;
            for (Am_Dep* dep = node ? node->dependents : nullptr; dep; dep = dep->s_next)
                if (!dep->reader && dep->watcher == n.watcher) found = true;
            if (!found) continue;
            if (!n.watcher->am_pending_) {
                n.watcher->am_pending_ = true;
                e.told.push_back(n.watcher);
            }
            n.watcher->Slot_Changed(n.obj, n.key);
        }
    }
    e.delivering = false;
}

void EndOutermostEdit() {
    Engine& e = EH();
    e.depth = 1;   // writes made while flushing join this edit
    // (Most edits leave nothing to evaluate: no call for an empty queue.)
    if (!e.failed && !e.queue.empty()) {
        try {
            Flush();
        } catch (...) {
            RecordFailure("формула: исключение");
        }
    }
    if (e.failed) {
        Rollback();
        win::Log("Изменение отменено: " + e.failure);
    } else if (e.trial) {
        Rollback();
    }
    e.trial = false;
    e.undo.clear();
    e.undo_new.clear();
    if (!e.undo_fns.empty()) e.undo_fns.clear();
    if (!e.queue.empty()) ClearQueue();
    e.last_failed = e.failed;
    if (e.failed) {
        e.last_failure = e.failure;
        e.failed = false;
        e.failure.clear();
    }
    e.depth = 0;
    if (!e.pending.empty()) DeliverWatchers();
}

// ---- objects

void LinkInstance(Am_Object_Data* proto, Am_Object_Data* inst) {
    inst->proto = proto;
    proto->Am_Ref();
    inst->next_inst = proto->first_inst;
    if (proto->first_inst) proto->first_inst->prev_inst = inst;
    proto->first_inst = inst;
}

void UnlinkInstance(Am_Object_Data* inst) {
    Am_Object_Data* proto = inst->proto;
    if (!proto) return;
    if (inst->prev_inst)
        inst->prev_inst->next_inst = inst->next_inst;
    else
        proto->first_inst = inst->next_inst;
    if (inst->next_inst) inst->next_inst->prev_inst = inst->prev_inst;
    inst->prev_inst = inst->next_inst = nullptr;
}

// ---- instance templates

// Room for at least n slots: as many as fit the block the allocator gives
// for n anyway (an instance usually gains a slot or two after it is made).
inline std::size_t SlotCapacity(std::size_t n) {
#if defined(__SANITIZE_ADDRESS__)
    return n;
#else
    const std::size_t bytes = n * sizeof(Slot);
    if (bytes <= 64) return 64 / sizeof(Slot);
    if (bytes > (std::size_t{64} << 7)) return n;
    // The block of the smallest class that holds bytes.
    const std::size_t block = std::size_t{64} << (64 - __builtin_clzll((bytes - 1) >> 6));
    return block / sizeof(Slot);
#endif
}

// What Create gives an instance of an object: its parts (instantiated in
// turn) and the formulas its prototype chain computes for it, in this order,
// with the hash index of those slots ready to copy.
struct TemplateEntry {
    Am_Slot_Key key;
    Am_Object part;       // a part to instantiate, or null
    Am_Formula formula;   // else the formula the instance evaluates
    // A part whose own template gives nothing (a field without parts or
    // formulas of its own): the slot room its instance starts with, else 0.
    std::size_t plain_room = 0;
};

} // namespace

struct Am_Template {
    std::uint32_t layout = 0;
    bool formulas = false;
    bool parts = false;
    std::vector<TemplateEntry> entries;
    std::vector<std::uint16_t> index;
    // The slot room an instance starts with: the entries and a slot or two
    // more (an instance usually gains a few after it is made).
    std::size_t capacity = 0;
};

namespace {

inline const std::shared_ptr<Am_Template>& TemplateOf(Am_Object_Data* d);

// Makes d's template afresh.
__attribute__((noinline)) const std::shared_ptr<Am_Template>& BuildTemplate(Am_Object_Data* d) {
    Engine& e = EH();
    auto t = std::make_shared<Am_Template>();
    t->layout = e.layout;
    // Parts, in order.
    for (const Slot& s : d->slots) {
        if (!(s.flags & F_PART)) continue;
        Am_Object_Data* part = s.value.AsObject().Am_Data();
        if (!part || part->destroyed) continue;
        const Am_Template* pt = TemplateOf(part).get();
        const std::size_t plain = pt->entries.empty() ? pt->capacity : 0;
        t->entries.push_back(TemplateEntry{s.key, Am_Object(part), Am_Formula(), plain});
        t->parts = true;
    }
    // Formulas of the prototype chain, evaluated for the instance: a formula
    // slot of a prototype counts unless a nearer prototype sets that key
    // itself (a value or a formula; parts are not inherited and hide nothing).
    for (Am_Object_Data* p = d; p; p = p->proto) {
        if (!p->had_formula) continue;
        for (const Slot& s : p->slots) {
            if (!s.formula.Valid() || (s.flags & F_PART)) continue;
            bool shadowed = false;
            for (Am_Object_Data* q = d; q != p && !shadowed; q = q->proto) {
                const int j = FindIdx(q, s.key);
                if (j < 0) continue;
                const Slot& r = q->slots[static_cast<std::size_t>(j)];
                shadowed = !(r.flags & F_PART) && ((r.flags & F_LOCAL) || r.formula.Valid());
            }
            if (shadowed) continue;
            t->entries.push_back(TemplateEntry{s.key, Am_Object(), s.formula, 0});
            t->formulas = true;
        }
    }
    const std::size_t n = t->entries.size();
    t->capacity = SlotCapacity(n + 2);
    if (n + 2 >= kIndexFrom && n < 0xFFFF) {
        std::size_t size = 32;
        while (size < 4 * (n + 2)) size <<= 1;
        t->index.assign(size, 0);
        const std::size_t mask = size - 1;
        for (std::size_t i = 0; i < n; ++i) {
            std::size_t h = HashKey(t->entries[i].key, mask);
            while (t->index[h] != 0) h = (h + 1) & mask;
            t->index[h] = static_cast<std::uint16_t>(i + 1);
        }
    }
    d->tmpl = std::move(t);
    return d->tmpl;
}

// d's template, made again when the layout may have changed since.
AM_HOT const std::shared_ptr<Am_Template>& TemplateOf(Am_Object_Data* d) {
    if (d->tmpl && d->tmpl->layout == EH().layout) return d->tmpl;
    return BuildTemplate(d);
}

// A new instance of d made in edit, linked to d, with room for that many
// slots; nothing of d's template is made yet.
inline Am_Object_Data* NewInstance(Am_Object_Data* d, std::size_t room, std::uint32_t edit) {
    Am_Object_Data* n = new Am_Object_Data(*d, edit);
    // Taken while the compiler still sees the array empty.
    n->slots.reserve(room);
    // (Over the new object's empty extension: nothing to release.)
    if (d->ext) new (&n->ext) std::shared_ptr<Am_Object_Ext>(d->ext);
    LinkInstance(d, n);
    return n;
}

__attribute__((flatten)) Am_Object CreateData(Am_Object_Data* d, const char* name) {
    Engine& e = EH();
    Am_Template* t = TemplateOf(d).get();
    const std::size_t count = t->entries.size();
    Am_Object_Data* n = NewInstance(d, t->capacity, e.edit_serial);
    Am_Object keep(n);
    if (name) n->name = Am_String(name);
    if (count != 0) {
        // Held for the length of the call when parts are made: the creation
        // of a part may change the layout and so replace d's template.
        std::shared_ptr<Am_Template> hold;
        if (t->parts) hold = d->tmpl;
        n->slots.resize(count);
        if (!t->index.empty()) n->index = t->index;
        n->had_formula = t->formulas;
        const std::uint32_t serial = e.edit_serial;
        for (std::size_t i = 0; i < count; ++i) {
            const TemplateEntry& entry = t->entries[i];
            Slot& s = n->slots[i];
            s.key = entry.key;
            s.logged = serial;   // created now: nothing to restore before this
            Am_Object_Data* part = entry.part.Am_Data();
            if (entry.plain_room && t->layout == e.layout) {
                // A field with nothing of its own to make, as the template
                // found it, and nothing has changed since (the making of an
                // earlier part could have).
                s.flags = F_LOCAL | F_PART;
                Am_Object_Data* c = NewInstance(part, entry.plain_room, serial);
                if (!c->ext) {
                    // No code runs: the slot's value is still the empty one
                    // (nothing to release), and the part is made over it.
                    c->owner = n;
                    c->key_in_owner = entry.key;
                    new (&s.value) Am_Value(Am_Object(c));
                    continue;
                }
                Am_Object child(c);
                {
                    std::shared_ptr<Am_Object_Ext> ext = c->ext;
                    ext->Instance_Created(entry.part, child);
                }
                c->owner = n;
                c->key_in_owner = entry.key;
                // (The extension's code may have added slots to n.)
                n->slots[i].value = Am_Value(child);
                continue;
            }
            if (part) {
                if (part->destroyed) continue;   // gone while an earlier part was made
                s.flags = F_LOCAL | F_PART;
                Am_Object child = CreateData(part, nullptr);
                Am_Object_Data* c = child.Am_Data();
                c->owner = n;
                c->key_in_owner = entry.key;
                // (The making of a part may have added slots to n.)
                n->slots[i].value = Am_Value(child);
            } else {
                new (&s.formula) Am_Formula(entry.formula);   // over the new slot's empty formula
                Invalidate(EnsureNode(n, static_cast<int>(i)));
            }
        }
    }
    if (n->ext) {
        std::shared_ptr<Am_Object_Ext> ext = n->ext;
        ext->Instance_Created(Am_Object(d), keep);
    }
    return keep;
}

} // namespace

// ---------------------------------------------------------------- data

namespace {
// The number of an object being made.
AM_HOT std::uint32_t NewUid(Engine& e) {
    ++e.stats.objects;
    if (++e.last_uid == 0) {
        // The numbers start again: no remembered place may answer for a
        // number given before.
        ++e.shape;
        e.last_uid = 1;
    }
    return e.last_uid;
}
} // namespace

Am_Object_Data::Am_Object_Data() { uid = NewUid(EH()); }

Am_Object_Data::Am_Object_Data(const Am_Object_Data& proto, std::uint32_t edit)
    : name(proto.name), born_edit(edit), uid(NewUid(EH())) {}

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer every object is its own allocation, so that a use
// after release is caught.
void* Am_Object_Data::operator new(std::size_t size) { return ::operator new(size); }
void Am_Object_Data::operator delete(void* p) noexcept { ::operator delete(p); }
#else
namespace {
// Free blocks of objects, linked through their first word; the chunks they
// come from are kept to the end of the program (static objects may outlive
// any destructor).
void* g_object_free = nullptr;
constexpr std::size_t kObjectBlock = (sizeof(Am_Object_Data) + alignof(std::max_align_t) - 1) /
                                     alignof(std::max_align_t) * alignof(std::max_align_t);

__attribute__((noinline)) void ObjectPoolRefill() {
    constexpr std::size_t n = 512;
    unsigned char* chunk = static_cast<unsigned char*>(::operator new(n * kObjectBlock));
    // Linked in address order, each block to the next, through local
    // pointers (a store through void** could be the list head itself).
    unsigned char* last = chunk + (n - 1) * kObjectBlock;
    for (unsigned char* b = chunk; b != last; b += kObjectBlock) *reinterpret_cast<void**>(b) = b + kObjectBlock;
    *reinterpret_cast<void**>(last) = g_object_free;
    g_object_free = chunk;
}
} // namespace

void* Am_Object_Data::operator new(std::size_t size) {
    if (size != sizeof(Am_Object_Data)) return ::operator new(size);
    if (!g_object_free) ObjectPoolRefill();
    void* block = g_object_free;
    g_object_free = *static_cast<void**>(block);
    return block;
}

void Am_Object_Data::operator delete(void* p) noexcept {
    if (!p) return;
    *static_cast<void**>(p) = g_object_free;
    g_object_free = p;
}
#endif

Am_Object_Data::~Am_Object_Data() {
    Engine& e = EH();
    --e.stats.objects;
    // Objects held here lose this object as their owner.
    for (Slot& s : slots) {
        if (s.value.IsObject()) {
            Am_Object_Data* o = s.value.AsObject().Am_Data();
            if (o && o->owner == this) o->owner = nullptr;
        } else if (s.value.IsList()) {
            Am_Value_List l = s.value.AsList();
            for (const Am_Value& v : l.Items()) {
                if (!v.IsObject()) continue;
                Am_Object_Data* o = v.AsObject().Am_Data();
                if (o && o->owner == this) o->owner = nullptr;
            }
        }
        if (s.node) {
            FreeNode(s.node);
            s.node = nullptr;
        }
    }
    if (parts_node) {
        FreeNode(parts_node);
        parts_node = nullptr;
    }
    Am_Object_Data* proto_ = proto;
    UnlinkInstance(this);
    proto = nullptr;
    index.clear();
    SlotArray dying;
    dying.swap(slots);
    dying.clear();
    if (proto_) proto_->Am_Unref();
}

namespace {

// Marks d and its parts destroyed, parts after their owner; each extension
// hears Destroying while its object is still alive. Collects the objects.
void MarkDestroyed(Am_Object_Data* d, std::vector<Am_Object>& dying) {
    if (d->destroyed) return;
    Am_Object keep(d);
    if (d->ext) {
        std::shared_ptr<Am_Object_Ext> ext = d->ext;
        ext->Destroying(keep);
    }
    if (d->destroyed) return;
    d->destroyed = true;
    dying.push_back(keep);
    for (std::size_t i = 0; i < d->slots.size(); ++i) {
        const Slot& s = d->slots[i];
        if (!(s.flags & F_PART) || !s.value.IsObject()) continue;
        Am_Object_Data* part = s.value.AsObject().Am_Data();
        if (part && part->owner == d) MarkDestroyed(part, dying);
    }
}

// Frees the node of a slot of an object being destroyed (every object of the
// subtree already marked) with its edges; the readers outside the subtree
// recompute. Watchers hear nothing of a slot that goes.
void ReleaseDyingNode(Am_Slot_Node* node) {
    DetachSources(node);
    while (Am_Dep* dep = node->dependents) {
        node->dependents = dep->s_next;
        if (dep->reader && !dep->reader->owner->destroyed) Invalidate(dep->reader);
        UnlinkFromReader(dep);
        FreeDep(dep);
    }
    EH().nodes.Put(node);
}

// Destroys a whole subtree in two passes: everything is marked first, so that
// the formulas inside it that read each other are not queued while it goes;
// then the readers outside hear of it and the slots are emptied.
void DestroyRec(Am_Object_Data* d) {
    if (d->destroyed) return;
    ShapeChanged();
    std::vector<Am_Object> dying;
    dying.reserve(64);
    MarkDestroyed(d, dying);
    for (Am_Object& o : dying) {
        Am_Object_Data* x = o.Am_Data();
        for (Slot& s : x->slots) {
            if ((s.flags & F_PART) && s.value.IsObject()) {
                Am_Object_Data* part = static_cast<Am_Object_Data*>(s.value.Am_Payload());
                if (part && part->owner == x) part->owner = nullptr;
            }
            if (s.node) {
                ReleaseDyingNode(s.node);
                s.node = nullptr;
            }
        }
        if (x->parts_node) {
            ReleaseDyingNode(x->parts_node);
            x->parts_node = nullptr;
        }
        x->index.clear();
        x->index.shrink_to_fit();
        x->ext.reset();
        x->tmpl.reset();
    }
    // The slots go last: they hold the parts.
    for (auto it = dying.rbegin(); it != dying.rend(); ++it) {
        SlotArray slots;
        slots.swap(it->Am_Data()->slots);
    }
}

bool IsOwnerChainOf(Am_Object_Data* maybe_ancestor, Am_Object_Data* d) {
    for (Am_Object_Data* o = d; o; o = OwnerOf(o))
        if (o == maybe_ancestor) return true;
    return false;
}

// The node the tracked part reads of d depend on, made on the first one.
__attribute__((noinline)) Am_Slot_Node* MakePartsNode(Am_Object_Data* d) {
    Am_Slot_Node* node = EH().nodes.Get();
    node->owner = d;
    node->key = 0;
    node->idx = kNoIndex;
    d->parts_node = node;
    return node;
}

} // namespace

// A tracked part read that makes the node or refills the pool of edges first.
Am_Object am_detail::PartReadMaking(Am_Object_Data* d, Am_Slot_Node* reader, Am_Slot_Key key) {
    Am_Slot_Node* node = d->parts_node ? d->parts_node : MakePartsNode(d);
    d->part_read_mask |= 1u << (key & 31);
    AddEdge(node, reader);
    const int idx = FindIdx(d, key);
    return idx < 0 ? Am_Object() : PartAt(d->slots[static_cast<std::size_t>(idx)]);
}


// ---------------------------------------------------------------- Am_Value <-> objects


// ---------------------------------------------------------------- Am_Object

const std::string& Am_Object::Get_Name() const {
    static const std::string none;
    return data_ ? Am_Data()->name.str() : none;
}

const Am_Object& Am_Object::Set_Name(const std::string& name) const {
    if (Live(Am_Data())) Am_Data()->name = Am_String(name);
    return *this;
}

Am_Object Am_Object::Create(const char* name) const {
    Am_Object_Data* d = Live(Am_Data());
    if (!d) return Am_Object();
    EditGuard guard;
    return CreateData(d, name);
}

Am_Object Am_Object::Get_Prototype() const {
    Am_Object_Data* d = Live(Am_Data());
    return d ? Am_Object(d->proto) : Am_Object();
}

bool Am_Object::Is_Instance_Of(const Am_Object& prototype) const {
    Am_Object_Data* d = Live(Am_Data());
    if (!d || !prototype.Am_Data()) return false;
    for (Am_Object_Data* p = d->proto; p; p = p->proto)
        if (p == prototype.Am_Data()) return true;
    return false;
}

namespace {

// The flags of a slot of d (self's) changed inside an edit.
__attribute__((noinline)) const Am_Object& SetFlagsLogged(const Am_Object& self, Am_Object_Data* d, int idx,
                                                         std::uint16_t flags) {
    LogSlotAt(d, idx);
    d->slots[static_cast<std::size_t>(idx)].flags = flags;
    return self;
}

// Installs formula on (d, key) of self: the slot becomes d's own, computing
// it, and d's instances follow.
__attribute__((noinline)) const Am_Object& InstallFormula(const Am_Object& self, Am_Object_Data* d, Am_Slot_Key key,
                                                         const Am_Formula& formula) {
    EditGuard guard;
    ShapeChanged(d, key);
    LogSlot(d, key);
    int idx = EnsureIdx(d, key);
    Slot& s = d->slots[static_cast<std::size_t>(idx)];
    if (s.flags & F_PART) {
        Am_Object_Data* part = s.value.AsObject().Am_Data();
        if (part && part->owner == d) SetOwner(part, nullptr, 0);
        s.flags &= static_cast<std::uint16_t>(~F_PART);
        PartsChanged(d, key);
    }
    Slot& t = d->slots[static_cast<std::size_t>(idx)];
    t.flags |= F_LOCAL;
    t.flags &= static_cast<std::uint16_t>(~F_VALUE_SET);
    t.formula = formula;
    d->had_formula = true;
    Am_Slot_Node* node = EnsureNode(d, idx);
    DetachSources(node);
    node->invalid = false;
    Invalidate(node);
    PropagateToInstances(d, key);
    return self;
}

} // namespace

const Am_Object& Am_Object::Set(Am_Slot_Key key, const Am_Formula& formula) const {
    Am_Object_Data* d = Live(Am_Data());
    if (!d) return *this;
    if (!formula.Valid()) return Remove_Constraint(key);
    // The formula the slot already computes, with its value as computed:
    // installing it again (the per-record install loops) evaluates nothing,
    // since it would compute the same value; only the slot becomes the
    // object's own.
    // (The slot is looked up by address: its index is needed only to log it.)
    if (const Slot* found = FindSlot(d, key)) {
        Slot& c = const_cast<Slot&>(*found);
        if (c.formula == formula && c.node && !c.node->invalid && !c.node->running &&
            !(c.flags & (F_VALUE_SET | F_PART))) {
            Engine& e = EH();
            if (e.depth == 0) {
                // An edit of its own that changes no value, runs no formula
                // and logs nothing: nothing to flush or undo, so it needs no
                // serial of its own; it still counts and clears the last
                // failure.
                ++e.stats.edits;
                e.last_failed = false;
                if (!e.last_failure.empty()) e.last_failure.clear();
                c.flags |= F_LOCAL;
                return *this;
            }
            if (c.flags & F_LOCAL) return *this;
            return SetFlagsLogged(*this, d, static_cast<int>(&c - d->slots.data()),
                                  static_cast<std::uint16_t>(c.flags | F_LOCAL));
        }
    }
    return InstallFormula(*this, d, key, formula);
}

const Am_Object& Am_Object::Set(Am_Slot_Key key, const Am_Value& value) const {
    if (value.IsFormula()) return Set(key, value.AsFormula());
    Am_Object_Data* d = Live(Am_Data());
    if (!d) return *this;
    EditGuard guard;
    // The slot is looked up once: its own value is the cached one when the
    // object sets it or computes it.
    // Whether the effective value changes is decided before anything is
    // written, comparing in place: no copy of the former value is kept.
    int idx = FindIdx(d, key);
    bool changed;
    if (idx >= 0) {
        const Slot& own = d->slots[static_cast<std::size_t>(idx)];
        changed = ((own.flags & F_LOCAL) || own.formula.Valid()) ? !(own.value == value)
                                                                 : !CachedInheritedEquals(d, key, value);
        LogSlotAt(d, idx);
    } else {
        changed = !CachedInheritedEquals(d, key, value);
        LogNewSlot(d, key);
        AppendSlot(d, key);
        idx = static_cast<int>(d->slots.size()) - 1;
    }
    // The mode decides for writes from outside; a formula writing its own
    // slot while it runs never removes itself.
    const Slot& cur = d->slots[static_cast<std::size_t>(idx)];
    bool keep_formula = cur.formula.Valid() && (!ModeOn(d, key) || (cur.node && cur.node->running));
    Slot& s = d->slots[static_cast<std::size_t>(idx)];
    bool setting_changed = false;
    if ((s.flags & F_PART) || !(s.flags & F_LOCAL) || (s.formula.Valid() && !keep_formula)) ShapeChanged(d, key);
    if (s.flags & F_PART) {
        Am_Object_Data* part = s.value.AsObject().Am_Data();
        if (part && part->owner == d) SetOwner(part, nullptr, 0);
        s.flags &= static_cast<std::uint16_t>(~F_PART);
        PartsChanged(d, key);
    }
    Slot& t = d->slots[static_cast<std::size_t>(idx)];
    if (t.formula.Valid() && !keep_formula) {
        t.formula = Am_Formula();
        if (t.node) {
            DetachSources(t.node);
            t.node->invalid = false;
        }
        setting_changed = true;
    }
    if (!keep_formula) {
        if (!(t.flags & F_LOCAL)) setting_changed = true;
        t.flags |= F_LOCAL;
        t.flags &= static_cast<std::uint16_t>(~F_VALUE_SET);
    } else if (!(t.node && t.node->running)) {
        t.flags |= F_VALUE_SET;
    }
    t.value = value;
    if (changed) Changed(d, key, d->slots[static_cast<std::size_t>(idx)].node);
    if (!keep_formula && (changed || setting_changed)) PropagateToInstances(d, key);
    if (changed && g_write_observer) ObserveWrite(d, key);
    return *this;
}

Am_Value Am_Object::Get(Am_Slot_Key key) const {
    Am_Object_Data* d = Live(Am_Data());
    return d ? ReadValue(d, key) : Am_Value();
}

const Am_Value& am_detail::PeekComputed(Am_Object_Data* d, Am_Slot_Key key) {
    static Am_Value computed;
    computed = d ? ReadValue(d, key) : Am_Value();
    return computed;
}

bool Am_Object::Get(Am_Slot_Key key, Am_Value& out) const {
    out = Get(key);
    return out.Valid();
}

namespace am_detail {

// A tracked read once the edge is made.
Am_Value TrackedValue(Am_Object_Data* d, const Slot& s, Am_Slot_Node* node, Am_Slot_Key key) {
    // The object's own value, computed and valid: no walk up the prototypes.
    if (s.formula.Valid()) return node->invalid ? ReadValue(d, key) : s.value;
    if (s.flags & F_LOCAL) return s.value;
    return ReadInherited(d, node, key);
}

// A tracked read that makes the slot or its node first.
Am_Value TrackedRead(Am_Object_Data* d, Am_Slot_Node* reader, Am_Slot_Key key) {
    int idx = EnsureIdx(d, key, true);
    Am_Slot_Node* node = EnsureNode(d, idx);
    AddEdge(node, reader);
    return TrackedValue(d, d->slots[static_cast<std::size_t>(idx)], node, key);
}

// The first tracked read of a key d has no slot for (an inherited or absent
// value): the slot is appended without looking for it again.
Am_Value TrackedReadNew(Am_Object_Data* d, Am_Slot_Node* reader, Am_Slot_Key key) {
    const int idx = static_cast<int>(d->slots.size());
    Slot& s = AppendReadSlot(d, key);
    // A new slot has no node yet.
    Am_Slot_Node* node = EH().nodes.Get();
    node->owner = d;
    node->key = key;
    node->idx = idx < kNoIndex ? static_cast<std::uint16_t>(idx) : kNoIndex;
    s.node = node;
    AddEdge(node, reader);
    return ReadInherited(d, node, key);
}

} // namespace am_detail

Am_Value_Type Am_Object::Get_Slot_Type(Am_Slot_Key key) const { return Get(key).type(); }

bool Am_Object::Is_Slot_Local(Am_Slot_Key key) const {
    Am_Object_Data* d = Live(Am_Data());
    if (!d) return false;
    int idx = FindIdx(d, key);
    return idx >= 0 && (d->slots[static_cast<std::size_t>(idx)].flags & F_LOCAL);
}

namespace {
inline std::uint16_t WithMode(std::uint16_t flags, bool on) {
    return static_cast<std::uint16_t>((flags & ~F_MODE_OFF) | F_MODE_LOCAL | (on ? 0 : F_MODE_OFF));
}

// The mode set on a slot d (self's) does not have yet.
__attribute__((noinline)) const Am_Object& SetModeOfNewSlot(const Am_Object& self, Am_Object_Data* d, Am_Slot_Key key,
                                                           bool on) {
    LogNewSlot(d, key);
    Slot& s = AppendSlot(d, key);
    s.flags = WithMode(s.flags, on);
    return self;
}

} // namespace

const Am_Object& Am_Object::Set_Single_Constraint_Mode(Am_Slot_Key key, bool on) const {
    Am_Object_Data* d = Live(Am_Data());
    if (!d) return *this;
    // The mode changes no value and runs no formula: outside an edit there is
    // nothing to flush or undo. A slot that has the mode set as asked already
    // is left alone (and not logged).
    // (The slot is looked up by address: its index is needed only to log it.)
    const Slot* found = FindSlot(d, key);
    if (!found) return SetModeOfNewSlot(*this, d, key, on);
    Slot& s = const_cast<Slot&>(*found);
    const std::uint16_t flags = WithMode(s.flags, on);
    if (flags == s.flags) return *this;
    if (EH().depth != 0) return SetFlagsLogged(*this, d, static_cast<int>(&s - d->slots.data()), flags);
    s.flags = flags;
    return *this;
}

bool Am_Object::Get_Single_Constraint_Mode(Am_Slot_Key key) const {
    Am_Object_Data* d = Live(Am_Data());
    return d ? ModeOn(d, key) : true;
}

const Am_Object& Am_Object::Remove_Constraint(Am_Slot_Key key) const {
    Am_Object_Data* d = Live(Am_Data());
    if (!d) return *this;
    int idx = FindIdx(d, key);
    if (idx < 0 || !d->slots[static_cast<std::size_t>(idx)].formula.Valid()) return *this;
    EditGuard guard;
    ShapeChanged(d, key);
    LogSlot(d, key);
    Slot& s = d->slots[static_cast<std::size_t>(idx)];
    s.formula = Am_Formula();
    s.flags |= F_LOCAL;
    if (s.node) {
        DetachSources(s.node);
        s.node->invalid = false;
    }
    PropagateToInstances(d, key);
    return *this;
}

Am_Formula Am_Object::Get_Constraint(Am_Slot_Key key) const {
    Am_Object_Data* d = Live(Am_Data());
    if (!d) return Am_Formula();
    Am_Object_Data* o;
    int idx;
    if (!Effective(d, key, o, idx)) return Am_Formula();
    return o->slots[static_cast<std::size_t>(idx)].formula;
}

const Am_Object& Am_Object::Add_Part(Am_Slot_Key key, const Am_Object& part) const {
    Am_Object_Data* d = Live(Am_Data());
    if (!d) return *this;
    Am_Object_Data* p = Live(part.Am_Data());
    if (!p) {
        Remove_Part(key);
        return *this;
    }
    if (IsOwnerChainOf(p, d)) {
        win::Log("Add_Part: объект \"" + p->name.str() + "\" не может стать частью самого себя");
        return *this;
    }
    EditGuard guard;
    Am_Object keep(p);
    if (p->owner && !(p->owner == d && p->key_in_owner == key)) {
        if (p->key_in_owner != 0)
            Am_Object(OwnerOf(p)).Remove_Part(p->key_in_owner);
        else
            SetOwner(p, nullptr, 0);
    }
    // The slot is looked up once.
    int idx = FindIdx(d, key);
    if (idx >= 0) {
        LogSlotAt(d, idx);
    } else {
        LogNewSlot(d, key);
        AppendSlot(d, key);
        idx = static_cast<int>(d->slots.size()) - 1;
    }
    {
        Slot& s = d->slots[static_cast<std::size_t>(idx)];
        if ((s.flags & F_PART) && s.value.AsObject().Am_Data() == p) return *this;
        if (s.flags & F_PART) {
            Am_Object_Data* old = s.value.AsObject().Am_Data();
            if (old && old->owner == d) SetOwner(old, nullptr, 0);
        }
    }
    Slot& s = d->slots[static_cast<std::size_t>(idx)];
    ShapeChanged(d, key);
    if (s.formula.Valid()) {
        s.formula = Am_Formula();
        if (s.node) {
            DetachSources(s.node);
            s.node->invalid = false;
        }
    }
    s.flags = static_cast<std::uint16_t>((s.flags & (F_MODE_OFF | F_MODE_LOCAL)) | F_LOCAL | F_PART);
    s.value = Am_Value(part);
    SetOwner(p, d, key);
    PartsChanged(d, key);
    Changed(d, key, d->slots[static_cast<std::size_t>(idx)].node);
    return *this;
}

bool Am_Object::Remove_Part(Am_Slot_Key key) const {
    Am_Object_Data* d = Live(Am_Data());
    if (!d) return false;
    int idx = FindIdx(d, key);
    if (idx < 0 || !(d->slots[static_cast<std::size_t>(idx)].flags & F_PART)) return false;
    EditGuard guard;
    LogSlot(d, key);
    Slot& s = d->slots[static_cast<std::size_t>(idx)];
    Am_Object part = s.value.AsObject();
    if (part.Am_Data() && part.Am_Data()->owner == d) SetOwner(part.Am_Data(), nullptr, 0);
    ShapeChanged(d, key);
    Slot& t = d->slots[static_cast<std::size_t>(idx)];
    t.flags = static_cast<std::uint16_t>(t.flags & (F_MODE_OFF | F_MODE_LOCAL));
    t.value = Am_Value();
    PartsChanged(d, key);
    Changed(d, key, t.node);
    return true;
}

Am_Object Am_Object::Get_Object(Am_Slot_Key key) const { return LiveObjectOf(Get(key)); }

Am_Object Am_Object::Get_Sibling(Am_Slot_Key key) const {
    Am_Object owner = Get_Owner();
    return owner.Get_Part(key);
}


std::size_t Am_Object::Get_Part_Count() const {
    Am_Object_Data* d = Live(Am_Data());
    if (!d) return 0;
    std::size_t n = 0;
    for (const Slot& s : d->slots)
        if (s.flags & F_PART) ++n;
    return n;
}

Am_Slot_Key Am_Object::Get_Part_Key(std::size_t index) const {
    Am_Object_Data* d = Live(Am_Data());
    if (!d) return 0;
    for (const Slot& s : d->slots) {
        if (!(s.flags & F_PART)) continue;
        if (index-- == 0) return s.key;
    }
    return 0;
}

Am_Object Am_Object::Get_Nth_Part(std::size_t index) const {
    Am_Object_Data* d = Live(Am_Data());
    if (!d) return Am_Object();
    for (const Slot& s : d->slots) {
        if (!(s.flags & F_PART)) continue;
        if (index-- == 0) return s.value.AsObject();
    }
    return Am_Object();
}

std::vector<Am_Slot_Key> Am_Object::Get_Part_Keys() const {
    std::vector<Am_Slot_Key> keys;
    Am_Object_Data* d = Live(Am_Data());
    if (!d) return keys;
    for (const Slot& s : d->slots)
        if (s.flags & F_PART) keys.push_back(s.key);
    return keys;
}

std::vector<Am_Slot_Key> Am_Object::Get_Local_Slot_Keys() const {
    std::vector<Am_Slot_Key> keys;
    Am_Object_Data* d = Live(Am_Data());
    if (!d) return keys;
    for (const Slot& s : d->slots)
        if ((s.flags & F_LOCAL) && !(s.flags & F_PART)) keys.push_back(s.key);
    return keys;
}

void Am_Object::Destroy() const {
    Am_Object_Data* d = Live(Am_Data());
    if (!d) return;
    EditGuard guard;
    Am_Object keep(d);
    if (d->owner && d->key_in_owner != 0) {
        Am_Object owner(OwnerOf(d));
        if (owner.Get_Part(d->key_in_owner).Am_Data() == d) owner.Remove_Part(d->key_in_owner);
    }
    DestroyRec(d);
}

void Am_Object::Watch(Am_Slot_Key key, Am_Slot_Watcher* watcher) const {
    Am_Object_Data* d = Live(Am_Data());
    if (!d || !watcher) return;
    int idx = EnsureIdx(d, key, true);
    Am_Slot_Node* node = EnsureNode(d, idx);
    for (Am_Dep* dep = node->dependents; dep; dep = dep->s_next)
        if (!dep->reader && dep->watcher == watcher) return;
    Am_Dep* dep = EH().deps.Get();
    dep->src = node;
    dep->watcher = watcher;
    dep->s_next = node->dependents;
    if (node->dependents) node->dependents->s_prev = dep;
    node->dependents = dep;
    dep->r_next = watcher->am_watches_;
    if (watcher->am_watches_) watcher->am_watches_->r_prev = dep;
    watcher->am_watches_ = dep;
}

void Am_Object::Unwatch(Am_Slot_Key key, Am_Slot_Watcher* watcher) const {
    Am_Object_Data* d = Am_Data();
    if (!d || !watcher) return;
    int idx = FindIdx(d, key);
    if (idx < 0 || !d->slots[static_cast<std::size_t>(idx)].node) return;
    Am_Slot_Node* node = d->slots[static_cast<std::size_t>(idx)].node;
    for (Am_Dep* dep = node->dependents; dep; dep = dep->s_next) {
        if (dep->reader || dep->watcher != watcher) continue;
        UnlinkFromSource(dep);
        UnlinkFromReader(dep);
        FreeDep(dep);
        return;
    }
}

const Am_Object& Am_Object::Set_Container(const Am_Object& container) const {
    Am_Object_Data* d = Live(Am_Data());
    if (!d) return *this;
    EditGuard guard;
    SetOwner(d, Live(container.Am_Data()), 0);
    return *this;
}

const Am_Object& Am_Object::Set_Ext(std::shared_ptr<Am_Object_Ext> ext) const {
    Am_Object_Data* d = Live(Am_Data());
    if (!d) return *this;
    if (E().depth > 0 && d->born_edit != E().edit_serial) {
        std::shared_ptr<Am_Object_Ext> old = d->ext;
        Am_Object keep(d);
        Am_Record_Undo([keep, old]() {
            if (keep.Am_Data()) keep.Am_Data()->ext = old;
        });
    }
    d->ext = std::move(ext);
    // Templates that make an instance of d as a plain field no longer hold.
    ++EH().layout;
    return *this;
}

Am_Object_Ext* Am_Object::Get_Ext() const {
    Am_Object_Data* d = Live(Am_Data());
    return d ? d->ext.get() : nullptr;
}

int Am_Object::Get_Ext_Kind() const {
    Am_Object_Ext* ext = Get_Ext();
    return ext ? ext->Kind() : 0;
}

// ---------------------------------------------------------------- watchers, scopes

Am_Slot_Watcher::~Am_Slot_Watcher() {
    Unwatch_All();
    if (am_pending_)
        for (Am_Slot_Watcher*& w : E().told)
            if (w == this) w = nullptr;
}

void Am_Slot_Watcher::Unwatch_All() {
    while (Am_Dep* dep = am_watches_) {
        am_watches_ = dep->r_next;
        if (am_watches_) am_watches_->r_prev = nullptr;
        UnlinkFromSource(dep);
        FreeDep(dep);
    }
}

Am_Edit_Scope::Am_Edit_Scope() {
    Engine& e = E();
    if (e.depth == 0)
        StartOutermostEdit(e);
    else
        ++e.depth;
}

Am_Edit_Scope::~Am_Edit_Scope() {
    Engine& e = E();
    if (--e.depth == 0) EndOutermostEdit();
}

Am_Trial_Edit_Scope::Am_Trial_Edit_Scope() {
    Engine& e = E();
    if (e.depth == 0) {
        StartOutermostEdit(e);
        e.trial = m_trial = true;
    } else {
        ++e.depth;
    }
}

Am_Trial_Edit_Scope::~Am_Trial_Edit_Scope() {
    Engine& e = E();
    if (--e.depth == 0) EndOutermostEdit();
}

Am_Write_Observer Am_Set_Write_Observer(Am_Write_Observer observer) {
    const Am_Write_Observer previous = g_write_observer;
    g_write_observer = observer;
    return previous;
}

bool Am_Last_Edit_Failed() { return E().last_failed || E().failed; }
const std::string& Am_Last_Edit_Failure() { return E().failed ? E().failure : E().last_failure; }

void Am_Record_Undo(std::function<void()> undo) {
    Engine& e = E();
    if (e.depth == 0 || !undo) return;
    UndoEntry u;
    u.kind = UndoEntry::FN;
    u.obj = qelValueHolder;   // any live object: the entry is skipped only when its object is gone
    u.fn = static_cast<std::uint32_t>(e.undo_fns.size());
    e.undo_fns.push_back(std::move(undo));
    e.undo.push_back(std::move(u));
}

Am_Engine_Stats Am_Get_Engine_Stats() { return E().stats; }

// ---------------------------------------------------------------- prototypes

Am_Object qelValueHolder;
Am_Object qelIntObj;
Am_Object qelLongObj;
Am_Object qelBoolObj;
Am_Object qelStringObj;
Am_Object qelCharObj;
const Am_Object qelNullObject;

namespace {
int g_init_count = 0;
} // namespace

#if !defined(__SANITIZE_ADDRESS__)
void* am_detail::g_slot_free[am_detail::kSlotClasses];

// A chunk of blocks of class c; chunks are kept to the end of the program.
void am_detail::SlotBlockRefill(int c) {
    const std::size_t block = std::size_t{64} << c;
    const std::size_t n = std::max<std::size_t>(4, 32768 / block);
    unsigned char* chunk = static_cast<unsigned char*>(::operator new(n * block));
    // Linked in address order, each block to the next, through local
    // pointers (a store through void** could be the list head itself).
    unsigned char* last = chunk + (n - 1) * block;
    for (unsigned char* b = chunk; b != last; b += block) *reinterpret_cast<void**>(b) = b + block;
    *reinterpret_cast<void**>(last) = g_slot_free[c];
    g_slot_free[c] = chunk;
}

void am_detail::SlotBlockPut(void* p, std::size_t bytes) noexcept {
    const int c = SlotClass(bytes);
    if (c >= kSlotClasses) {
        ::operator delete(p);
        return;
    }
    *static_cast<void**>(p) = g_slot_free[c];
    g_slot_free[c] = p;
}
#endif

Am_Framework_Init::Am_Framework_Init() {
    if (g_init_count++ != 0) return;
    E();
    Am_Object root(new Am_Object_Data);
    root.Set_Name("qelRoot");
    qelValueHolder = root.Create("qelValueHolder");
    Am_Object field = root.Create("qelField");
    field.Set(SLOT_VALID, true).Set(SLOT_APPLICABLE, true).Set(SLOT_EDITABLE, true);
    qelIntObj = field.Create("qelIntObj");
    qelIntObj.Set(SLOT_VALUE, 0);
    qelLongObj = field.Create("qelLongObj");
    qelLongObj.Set(SLOT_VALUE, 0L);
    qelBoolObj = field.Create("qelBoolObj");
    qelBoolObj.Set(SLOT_VALUE, false);
    qelStringObj = field.Create("qelStringObj");
    qelStringObj.Set(SLOT_VALUE, "").Set(SLOT_MAX_LENGTH, 0);
    qelCharObj = field.Create("qelCharObj");
    qelCharObj.Set(SLOT_VALUE, "").Set(SLOT_MAX_LENGTH, 1);
}

Am_Framework_Init::~Am_Framework_Init() {
    // The prototypes live to the end of the program: objects of other static
    // lifetimes may still delegate to them.
    --g_init_count;
}

// ---------------------------------------------------------------- slot-key names

void Am_Slot_Key_Names::Register(Am_Slot_Key key, const std::string& name) { Register(key, std::string(name)); }

void Am_Slot_Key_Names::Register(Am_Slot_Key key, std::string&& name) {
    if (sorted_ && !names_.empty() && names_.back().first >= key) sorted_ = false;
    names_.emplace_back(key, std::move(name));
    // Names registered again and again, with no look-up between, are not
    // kept twice for long.
    if (!sorted_ && names_.size() > 2 * sorted_size_ + 4096) Sort();
}

// Sorts the names by key; of a key registered more than once the last name
// stays.
void Am_Slot_Key_Names::Sort() const {
    if (sorted_) return;
    std::stable_sort(names_.begin(), names_.end(),
                     [](const std::pair<Am_Slot_Key, std::string>& a, const std::pair<Am_Slot_Key, std::string>& b) {
                         return a.first < b.first;
                     });
    std::size_t out = 0;
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (i + 1 < names_.size() && names_[i + 1].first == names_[i].first) continue;
        if (out != i) names_[out] = std::move(names_[i]);
        ++out;
    }
    names_.resize(out);
    sorted_ = true;
    sorted_size_ = out;
}

const std::string& Am_Slot_Key_Names::Name(Am_Slot_Key key) const {
    static const std::string none;
    Sort();
    auto it = std::lower_bound(names_.begin(), names_.end(), key,
                               [](const std::pair<Am_Slot_Key, std::string>& p, Am_Slot_Key k) { return p.first < k; });
    return (it != names_.end() && it->first == key) ? it->second : none;
}

bool Am_Slot_Key_Names::Has(Am_Slot_Key key) const {
    Sort();
    auto it = std::lower_bound(names_.begin(), names_.end(), key,
                               [](const std::pair<Am_Slot_Key, std::string>& p, Am_Slot_Key k) { return p.first < k; });
    return it != names_.end() && it->first == key;
}

void Am_Slot_Key_Names::Clear() {
    names_.clear();
    sorted_ = true;
    sorted_size_ = 0;
}
std::size_t Am_Slot_Key_Names::Count() const {
    Sort();
    return names_.size();
}

namespace {
Am_Slot_Key_Names* g_current_names = nullptr;
std::function<std::string(int)>& StringLoader() {
    static std::function<std::string(int)> loader;
    return loader;
}
} // namespace

Am_Slot_Key_Names& Am_Current_Slot_Key_Names() {
    static Am_Slot_Key_Names program_wide;
    return g_current_names ? *g_current_names : program_wide;
}

void Am_Set_Current_Slot_Key_Names(Am_Slot_Key_Names* table) { g_current_names = table; }

Am_Slot_Key Am_Register_Slot_Key(Am_Slot_Key key, const char* name) {
    Am_Current_Slot_Key_Names().Register(key, std::string(name ? name : ""));
    return key;
}

Am_Slot_Key Am_Register_Slot_Key(Am_Slot_Key key, const std::string& name) {
    Am_Current_Slot_Key_Names().Register(key, name);
    return key;
}

Am_Slot_Key Am_Register_Slot_Key(Am_Slot_Key key, std::string&& name) {
    Am_Current_Slot_Key_Names().Register(key, std::move(name));
    return key;
}

Am_Slot_Key Am_Register_Slot_Key(Am_Slot_Key key, int stringId) {
    auto& loader = StringLoader();
    Am_Current_Slot_Key_Names().Register(key, loader ? loader(stringId) : std::string());
    return key;
}

void Am_Set_String_Loader(std::function<std::string(int)> loader) { StringLoader() = std::move(loader); }

const std::string& Am_Get_Slot_Key_Name(Am_Slot_Key key) { return Am_Current_Slot_Key_Names().Name(key); }
