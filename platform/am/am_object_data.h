// The layout of objects and the part of the engine that tracked reads use,
// for the object system's own code: am_object.h includes it at its end so
// that the reads every formula makes (a slot of an object, a part, a
// sibling) are compiled into the formula itself, with only their rare cases
// left as calls. Nothing here is an interface of its own; the rules are
// those of am_object.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

#include "platform/am/am_object.h"

#define AM_ALWAYS_INLINE inline __attribute__((always_inline))

struct Am_Template;

namespace am_detail {

// Slot flags.
enum : std::uint16_t {
    F_LOCAL = 1,       // the object sets the slot itself (value or formula)
    F_PART = 2,        // the value is a part owned by the object
    F_MODE_OFF = 4,    // single-constraint mode switched off
    F_MODE_LOCAL = 8,  // the mode was set on this object
    F_VALUE_SET = 16,  // a value was written over the formula's result (mode off)
};

} // namespace am_detail

// An edge from a source node to its reader. A formula's edge (reader set)
// leaves watcher and pending unset: a formula makes its edges by the hundred
// thousand, and only a watcher's edge (reader null, made zeroed) reads them.
struct Am_Dep {
    Am_Slot_Node* src;
    Am_Dep* s_next;
    Am_Dep* s_prev;
    Am_Slot_Node* reader;   // a formula node, or null for a watcher
    Am_Dep* r_next;
    Am_Dep* r_prev;
    Am_Slot_Watcher* watcher;   // a watcher's edge only
    bool pending;               // a watcher's edge only
};

struct Am_Slot_Node {
    Am_Object_Data* owner = nullptr;
    Am_Slot_Key key = 0;
    bool invalid = false;
    bool running = false;
    bool again = false;
    // The index of the node's slot in its owner (slots are only ever
    // appended, so it stays), or kNoIndex past the first 65535 slots.
    std::uint16_t idx = 0;
    Am_Dep* dependents = nullptr;   // newest first
    Am_Dep* sources = nullptr;
    std::uint32_t epoch = 0;
    std::uint32_t evals = 0;
    std::uint32_t guard_epoch = 0;
    // Where the owner's inherited value of key lies (the prototype and slot
    // index, or none), valid while EngineHot::shape is src_shape.
    std::uint32_t src_shape = 0;
    std::uint32_t src_key_shape = 0;
    int src_idx = -1;
    Am_Object_Data* src = nullptr;
};

namespace am_detail {

struct Slot {
    Am_Slot_Key key = 0;
    std::uint16_t flags = 0;
    std::uint32_t logged = 0;   // edit serial of the last undo entry
    Am_Slot_Node* node = nullptr;
    Am_Formula formula;
    Am_Value value;
};

#if defined(__SANITIZE_ADDRESS__)
template <class T>
using SlotAllocator = std::allocator<T>;
#else
// Slot arrays come from free lists by capacity (powers of two): objects are
// made and grown by the ten thousand while a database is built. Class c
// holds blocks of 64 << c bytes; larger arrays go to the heap.
constexpr int kSlotClasses = 8;
extern void* g_slot_free[kSlotClasses];
// A chunk of blocks of class c.
__attribute__((noinline)) void SlotBlockRefill(int c);
void SlotBlockPut(void* p, std::size_t bytes) noexcept;

inline int SlotClass(std::size_t bytes) {
    if (bytes <= 64) return 0;
    // The smallest c with 64 << c >= bytes.
    return 64 - __builtin_clzll((bytes - 1) >> 6);
}

inline void* SlotBlockGet(std::size_t bytes) {
    const int c = SlotClass(bytes);
    if (c >= kSlotClasses) return ::operator new(bytes);
    if (!g_slot_free[c]) SlotBlockRefill(c);
    void* b = g_slot_free[c];
    g_slot_free[c] = *static_cast<void**>(b);
    return b;
}

template <class T>
struct SlotAllocator {
    using value_type = T;
    SlotAllocator() = default;
    template <class U>
    SlotAllocator(const SlotAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(SlotBlockGet(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { SlotBlockPut(p, n * sizeof(T)); }
    bool operator==(const SlotAllocator&) const { return true; }
    bool operator!=(const SlotAllocator&) const { return false; }
};
#endif

using SlotArray = std::vector<Slot, SlotAllocator<Slot>>;

// An object's hash index (key -> slot index + 1, 0 = empty), with its mask
// kept beside it: a lookup tests and masks with one load instead of working
// the size out of the vector's bounds. The mask is 0 while there is no index
// (an index has at least 32 entries).
class SlotIndex {
public:
    bool empty() const { return mask_ == 0; }
    std::size_t size() const { return v_.size(); }
    std::size_t mask() const { return mask_; }
    const std::uint16_t* data() const { return v_.data(); }
    std::uint16_t& operator[](std::size_t i) { return v_[i]; }
    std::uint16_t operator[](std::size_t i) const { return v_[i]; }
    void assign(std::size_t n, std::uint16_t x) {
        v_.assign(n, x);
        mask_ = n ? n - 1 : 0;
    }
    SlotIndex& operator=(const std::vector<std::uint16_t>& v) {
        v_ = v;
        mask_ = v_.empty() ? 0 : v_.size() - 1;
        return *this;
    }
    void clear() {
        v_.clear();
        mask_ = 0;
    }
    void shrink_to_fit() { v_.shrink_to_fit(); }

private:
    std::vector<std::uint16_t> v_;
    std::size_t mask_ = 0;
};


} // namespace am_detail

struct Am_Object_Data : Am_Object_Head {
    am_detail::SlotArray slots;
    // Key -> slot index + 1 (0 = empty), open addressing; kept only for
    // objects with many slots (records, the root).
    am_detail::SlotIndex index;
    Am_Object_Data* proto = nullptr;   // strong
    Am_Object_Data* first_inst = nullptr;
    Am_Object_Data* next_inst = nullptr;
    Am_Object_Data* prev_inst = nullptr;
    Am_String name;   // shared with the prototype's until renamed
    std::shared_ptr<Am_Object_Ext> ext;
    std::uint32_t born_edit = 0;
    // Tells this object from an earlier one at the same address (see
    // InheritPlace).
    std::uint32_t uid = 0;
    // Some slot has held a formula (never cleared): objects without one are
    // skipped when an instance looks for the formulas of its prototypes.
    bool had_formula = false;
    // Tracked part reads (Get_Part, Get_Sibling) depend on this one node of
    // the object rather than on a node per part slot: a formula that reads
    // five siblings makes one edge. The mask tells which keys (modulo 32)
    // have been read so; a change of a part under another key notifies no one.
    std::uint32_t part_read_mask = 0;
    Am_Slot_Node* parts_node = nullptr;
    // What an instance of this object starts with (kept once it has been
    // instantiated, rebuilt when the layout may have changed).
    std::shared_ptr<Am_Template> tmpl;

    Am_Object_Data();
    // An instance of proto (not linked yet): its name and its edit are set
    // as it is made.
    Am_Object_Data(const Am_Object_Data& proto, std::uint32_t edit);
    ~Am_Object_Data() override;

    // Objects come from a pool of their own: a database holds tens of
    // thousands of them and makes and drops them in bursts.
    static void* operator new(std::size_t size);
    static void operator delete(void* p) noexcept;
};

namespace am_detail {

// Cells of a plain type (no destructor) from chunks that are never given back:
// the engine lives to the end of the program.
template <class T>
class Pool {
    static_assert(std::is_trivially_destructible<T>::value, "pool cells are never destroyed");

public:
    T* Get() { return new (GetRaw()) T(); }
    // Storage for a cell, which the caller constructs.
    T* GetRaw() {
        if (!free_) Refill();
        T* t = free_;
        free_ = *reinterpret_cast<T**>(t);
        return t;
    }
    bool Has_Free() const { return free_ != nullptr; }
    void Put(T* t) {
        *reinterpret_cast<T**>(t) = free_;
        free_ = t;
    }

private:
    // Raw storage: a cell is constructed when it is handed out.
    // The cells are linked in address order (each to the next), in local
    // pointers: one store a cell.
    __attribute__((noinline)) void Refill() {
        T* chunk = static_cast<T*>(::operator new(sizeof(T) * kChunk));
        T* last = chunk + (kChunk - 1);
        for (T* t = chunk; t != last; ++t) *reinterpret_cast<T**>(t) = t + 1;
        *reinterpret_cast<T**>(last) = free_;
        free_ = chunk;
    }

    static constexpr std::size_t kChunk = 256;
    T* free_ = nullptr;
};

// What the tracked reads need of the engine (the rest of it lives with the
// object system's code): the pool of dependency edges and the counters that
// tell whether a remembered place of an inherited value still holds.
struct EngineHot {
    Pool<Am_Dep> deps;
    // Which prototype gives an inherited slot may change when a slot of that
    // key gets or loses a local value, a formula or a part (key_shape[key]
    // changes), and when an object is destroyed or an edit undone (shape
    // changes).
    std::uint32_t shape = 1;
    std::vector<std::uint32_t> key_shape = std::vector<std::uint32_t>(65536, 1);
};
// The engine, made with the first object.
extern EngineHot* g_hot;

inline std::size_t HashKey(Am_Slot_Key key, std::size_t mask) { return (key * 40503u >> 4) & mask; }

// The slot of d under key, or nullptr.
AM_ALWAYS_INLINE const Slot* FindSlot(const Am_Object_Data* d, Am_Slot_Key key) {
    const Slot* const first = d->slots.data();
    const Slot* const end = first + d->slots.size();
    if (first == end) return nullptr;
    // Most lookups are of a field's first slot (its value or its formula):
    // that one is looked at before anything else.
    if (first->key == key) return first;
    if (const std::size_t mask = d->index.mask()) {
        const std::uint16_t* const index = d->index.data();
        for (std::size_t h = HashKey(key, mask);; h = (h + 1) & mask) {
            std::uint16_t v = index[h];
            if (v == 0) return nullptr;
            if (first[v - 1].key == key) return &first[v - 1];
        }
    }
    for (const Slot* p = first + 1; p != end; ++p)
        if (p->key == key) return p;
    return nullptr;
}

// True when src's newest edge goes to reader: a formula that reads a slot
// again in the same run finds its edge there, and makes no second one.
AM_ALWAYS_INLINE bool HasNewestEdgeTo(const Am_Slot_Node* src, const Am_Slot_Node* reader) {
    return src->dependents && src->dependents->reader == reader;
}

// An edge from src to reader, unless reader's run made it already. The pool
// has a free cell (callers look first: a refill is a call).
AM_ALWAYS_INLINE void AddEdge(Am_Slot_Node* src, Am_Slot_Node* reader) {
    Am_Dep* const first = src->dependents;
    if (first && first->reader == reader) return;
    Am_Dep* dep = new (g_hot->deps.GetRaw()) Am_Dep;
    dep->src = src;
    dep->s_next = first;
    dep->s_prev = nullptr;
    dep->reader = reader;
    dep->r_next = reader->sources;
    dep->r_prev = nullptr;
    if (first) first->s_prev = dep;
    src->dependents = dep;
    if (reader->sources) reader->sources->r_prev = dep;
    reader->sources = dep;
}

AM_ALWAYS_INLINE Am_Object_Data* Live(Am_Object_Data* d) { return (d && !d->destroyed) ? d : nullptr; }

// The part a slot holds (parts are not inherited), or the null object.
AM_ALWAYS_INLINE Am_Object PartAt(const Slot& s) {
    if (!(s.flags & F_PART) || !s.value.IsObject()) return Am_Object();
    Am_Object_Data* part = Live(static_cast<Am_Object_Data*>(s.value.Am_Payload()));
    return part ? Am_Object(part) : Am_Object();
}

// The live object a value holds, or the null object.
AM_ALWAYS_INLINE Am_Object LiveObjectOf(const Am_Value& v) {
    Am_Object_Data* o = v.IsObject() ? Live(static_cast<Am_Object_Data*>(v.Am_Payload())) : nullptr;
    return o ? Am_Object(o) : Am_Object();
}

// The rare cases of the reads below, out of line.
Am_Value ReadValue(Am_Object_Data* d, Am_Slot_Key key);   // a plain read
// A tracked read once the edge is made (the slot and its node exist).
__attribute__((noinline)) Am_Value TrackedValue(Am_Object_Data* d, const Slot& s, Am_Slot_Node* node, Am_Slot_Key key);
// A tracked read that makes the slot's node (or refills the pool) first.
__attribute__((noinline)) Am_Value TrackedRead(Am_Object_Data* d, Am_Slot_Node* reader, Am_Slot_Key key);
// The first tracked read of a key d has no slot for.
__attribute__((noinline)) Am_Value TrackedReadNew(Am_Object_Data* d, Am_Slot_Node* reader, Am_Slot_Key key);
// What Peek gives when the value is not simply a slot's own.
__attribute__((noinline)) const Am_Value& PeekComputed(Am_Object_Data* d, Am_Slot_Key key);
// A tracked part read that makes d's parts node or refills the pool first.
__attribute__((noinline)) Am_Object PartReadMaking(Am_Object_Data* d, Am_Slot_Node* reader, Am_Slot_Key key);

// The part of d under key. A reader (a formula's node) depends on d's parts
// node, for the keys it read.
AM_ALWAYS_INLINE Am_Object PartRead(Am_Object_Data* d, Am_Slot_Node* reader, Am_Slot_Key key) {
    if (reader) {
        Am_Slot_Node* node = d->parts_node;
        if (!node) return PartReadMaking(d, reader, key);
        d->part_read_mask |= 1u << (key & 31);
        // A formula reading several parts of one object makes its edge on the
        // first read; the later ones find it made.
        if (!HasNewestEdgeTo(node, reader)) {
            if (!g_hot->deps.Has_Free()) return PartReadMaking(d, reader, key);
            AddEdge(node, reader);
        }
    }
    const Slot* s = FindSlot(d, key);
    return s ? PartAt(*s) : Am_Object();
}

} // namespace am_detail

AM_ALWAYS_INLINE Am_Object_Data* Am_Object::Am_Data() const { return static_cast<Am_Object_Data*>(data_); }

AM_ALWAYS_INLINE Am_Object::Am_Object(Am_Object_Data* data) noexcept : data_(data) {
    if (data_) data_->Am_Ref();
}

AM_ALWAYS_INLINE Am_Value Am_Object::Get(Am_Constraint_Context& cc, Am_Slot_Key key) const {
    using namespace am_detail;
    Am_Object_Data* d = Live(Am_Data());
    if (!d) return Am_Value();
    Am_Slot_Node* reader = cc.Reader();
    if (!reader) return ReadValue(d, key);
    // The common case here: the slot and its node exist, and the value is
    // the object's own or an inherited one whose place is known.
    const Slot* found = FindSlot(d, key);
    if (!found) return TrackedReadNew(d, reader, key);
    const Slot& s = *found;
    Am_Slot_Node* node = s.node;
    EngineHot& e = *g_hot;
    if (!node || !e.deps.Has_Free()) return TrackedRead(d, reader, key);
    AddEdge(node, reader);
    if (s.formula.Valid()) {
        if (!node->invalid) return s.value;
    } else if (s.flags & F_LOCAL) {
        return s.value;
    } else if (node->src && node->src_shape == e.shape && node->src_key_shape == e.key_shape[key]) {
        const Slot& t = node->src->slots[static_cast<std::size_t>(node->src_idx)];
        if (!(t.node && t.node->invalid && !t.node->running && t.formula.Valid())) return t.value;
    }
    return TrackedValue(d, s, node, key);
}

AM_ALWAYS_INLINE const Am_Value& Am_Object::Peek(Am_Slot_Key key) const {
    using namespace am_detail;
    Am_Object_Data* d = Live(Am_Data());
    if (d) {
        const Slot* s = FindSlot(d, key);
        if (s && (s->flags & F_LOCAL) && !s->formula.Valid()) return s->value;
    }
    return PeekComputed(d, key);
}

AM_ALWAYS_INLINE Am_Object Am_Object::Get_Part(Am_Slot_Key key) const {
    Am_Object_Data* d = am_detail::Live(Am_Data());
    return d ? am_detail::PartRead(d, nullptr, key) : Am_Object();
}

AM_ALWAYS_INLINE Am_Object Am_Object::Get_Part(Am_Constraint_Context& cc, Am_Slot_Key key) const {
    Am_Object_Data* d = am_detail::Live(Am_Data());
    return d ? am_detail::PartRead(d, cc.Reader(), key) : Am_Object();
}

AM_ALWAYS_INLINE Am_Object Am_Object::Get_Sibling(Am_Constraint_Context& cc, Am_Slot_Key key) const {
    Am_Object_Data* d = am_detail::Live(Am_Data());
    if (!d) return Am_Object();
    Am_Object_Data* owner = am_detail::Live(static_cast<Am_Object_Data*>(d->owner));
    // The owner is held by its part (d) for the length of the call.
    return owner ? am_detail::PartRead(owner, cc.Reader(), key) : Am_Object();
}

AM_ALWAYS_INLINE Am_Object Am_Object::Get_Object(Am_Constraint_Context& cc, Am_Slot_Key key) const {
    return am_detail::LiveObjectOf(Get(cc, key));
}
