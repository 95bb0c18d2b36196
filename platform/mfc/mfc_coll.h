// The collections the program uses: arrays, lists with POSITIONs and maps.
#pragma once

#include "platform/mfc/mfc_object.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <list>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

// An empty tag type that gives POSITION a pointer type of its own. List nodes derive from it and
// maps cast entry addresses to it, so a POSITION has meaning only for the collection that gave it
// out.
struct __POSITION {};
using POSITION = __POSITION*;
// Differs from the null that ends an iteration. The GetNext and GetNextAssoc methods here do not
// test for it and need a position that names a real element.
#define BEFORE_START_POSITION (reinterpret_cast<POSITION>(-1))

// ---- Arrays ------------------------------------------------------------------------
template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
public:
    int GetSize() const { return static_cast<int>(v_.size()); }
    int GetCount() const { return GetSize(); }
    // Gives -1 for an empty array, so a loop running while i <= GetUpperBound() makes no pass at
    // all.
    int GetUpperBound() const { return GetSize() - 1; }
    bool IsEmpty() const { return v_.empty(); }
    // A negative size empties the array. Growing adds value-initialised elements, so numbers and
    // pointers start at zero; the growth step is ignored because the vector chooses its own
    // capacity.
    void SetSize(int newSize, int /*growBy*/ = -1) { v_.resize(newSize < 0 ? 0 : static_cast<size_t>(newSize)); }
    void RemoveAll() { v_.clear(); }
    void FreeExtra() { v_.shrink_to_fit(); }
    // Access is range checked: at() throws std::out_of_range. A negative index becomes a huge
    // size_t in the cast and so throws as well.
    const TYPE& GetAt(int i) const { return v_.at(static_cast<size_t>(i)); }
    TYPE& GetAt(int i) { return v_.at(static_cast<size_t>(i)); }
    void SetAt(int i, ARG_TYPE e) { v_.at(static_cast<size_t>(i)) = e; }
    TYPE& ElementAt(int i) { return v_.at(static_cast<size_t>(i)); }
    // The pointer lasts only until a call that makes the vector reallocate, such as Add, InsertAt
    // or a growing SetSize.
    const TYPE* GetData() const { return v_.data(); }
    TYPE* GetData() { return v_.data(); }
    // Stores past the end by growing first: index 5 in an array of 3 resizes it to 6, leaves
    // elements 3 and 4 value-initialised and sets element 5. A negative index is ignored.
    void SetAtGrow(int i, ARG_TYPE e)
    {
        if (i < 0) return;
        if (static_cast<size_t>(i) >= v_.size()) v_.resize(static_cast<size_t>(i) + 1);
        v_[static_cast<size_t>(i)] = e;
    }
    int Add(ARG_TYPE e) { v_.push_back(e); return GetSize() - 1; }
    // Returns the index of the first element added: appending 2 elements to 3 returns 3, and they
    // sit at 3 and 4.
    int Append(const CArray& other) { int at = GetSize(); v_.insert(v_.end(), other.v_.begin(), other.v_.end()); return at; }
    void Copy(const CArray& other) { v_ = other.v_; }
    // An index past the end first fills the gap. With size 2, index 5 and count 2, the array grows
    // to 5, the copies go to 5 and 6, and the size ends at 7.
    void InsertAt(int i, ARG_TYPE e, int count = 1)
    {
        if (i < 0) return;
        if (static_cast<size_t>(i) > v_.size()) v_.resize(static_cast<size_t>(i));
        v_.insert(v_.begin() + i, static_cast<size_t>(count < 0 ? 0 : count), e);
    }
    void RemoveAt(int i, int count = 1)
    {
        if (i < 0 || count <= 0 || static_cast<size_t>(i) >= v_.size()) return;
        // Clamps the range to the end: with size 5, index 3 and count 10, end is min(5, 13) = 5
        // and elements 3 and 4 go. The sum is made in size_t so that a large count cannot overflow
        // an int.
        size_t end = std::min(v_.size(), static_cast<size_t>(i) + static_cast<size_t>(count));
        v_.erase(v_.begin() + i, v_.begin() + static_cast<std::ptrdiff_t>(end));
    }
    const TYPE& operator[](int i) const { return v_.at(static_cast<size_t>(i)); }
    TYPE& operator[](int i) { return v_.at(static_cast<size_t>(i)); }

    // Standard iteration.
    auto begin() { return v_.begin(); }
    auto end() { return v_.end(); }
    auto begin() const { return v_.begin(); }
    auto end() const { return v_.end(); }

private:
    // Elements are held by value. In the pointer arrays below that means the pointers only:
    // removing an element does not delete what it points to.
    std::vector<TYPE> v_;
};

using CByteArray = CArray<BYTE, BYTE>;
using CWordArray = CArray<WORD, WORD>;
using CDWordArray = CArray<DWORD, DWORD>;
using CUIntArray = CArray<UINT, UINT>;
using CPtrArray = CArray<void*, void*>;
using CObArray = CArray<CObject*, CObject*>;
using CStringArray = CArray<CString, const char*>;

// ---- Lists ---------------------------------------------------------------------------
// A doubly linked list; a POSITION names a node and stays valid until that
// node is removed.
template <class TYPE, class ARG_TYPE = const TYPE&>
class CList : public CObject {
    // Deriving from __POSITION lets a Node* pass as a POSITION without a cast, and lets
    // static_cast bring it back.
    struct Node : __POSITION {
        TYPE data;
        Node* prev = nullptr;
        Node* next = nullptr;
        explicit Node(ARG_TYPE d) : data(d) {}
    };

public:
    CList() = default;
    // The list owns its nodes through raw pointers, so a memberwise copy would delete them twice.
    // To copy the elements, use AddTail or AddHead with a list.
    CList(const CList&) = delete;
    CList& operator=(const CList&) = delete;
    ~CList() override { RemoveAll(); }

    int GetCount() const { return count_; }
    int GetSize() const { return count_; }
    bool IsEmpty() const { return count_ == 0; }

    // The head and tail accessors do not check for an empty list; the caller must test IsEmpty
    // first.
    TYPE& GetHead() { return head_->data; }
    const TYPE& GetHead() const { return head_->data; }
    TYPE& GetTail() { return tail_->data; }
    const TYPE& GetTail() const { return tail_->data; }

    TYPE RemoveHead()
    {
        Node* n = head_;
        // The value is copied out before Unlink deletes the node that holds it. The list must not
        // be empty.
        TYPE d = n->data;
        Unlink(n);
        return d;
    }
    TYPE RemoveTail()
    {
        Node* n = tail_;
        TYPE d = n->data;
        Unlink(n);
        return d;
    }
    POSITION AddHead(ARG_TYPE e) { return InsertBefore(head_, e); }
    POSITION AddTail(ARG_TYPE e) { return InsertAfter(tail_, e); }
    void AddTail(const CList& other)
    {
        for (Node* n = other.head_; n; n = n->next) AddTail(n->data);
    }
    void AddHead(const CList& other)
    {
        // Walks the other list backwards so that its order survives: putting {1, 2} before {3}
        // adds 2, then 1, and gives {1, 2, 3}.
        for (Node* n = other.tail_; n; n = n->prev) AddHead(n->data);
    }
    void RemoveAll()
    {
        Node* n = head_;
        while (n) {
            // The link must be read before the node is deleted.
            Node* next = n->next;
            delete n;
            n = next;
        }
        head_ = tail_ = nullptr;
        count_ = 0;
    }

    POSITION GetHeadPosition() const { return head_; }
    POSITION GetTailPosition() const { return tail_; }
    // Returns the element at pos and moves pos on first, to null after the tail. As pos already
    // names the next node, the one just returned may be removed during a walk. A null pos is not
    // allowed on entry.
    TYPE& GetNext(POSITION& pos)
    {
        Node* n = static_cast<Node*>(pos);
        pos = n->next;
        return n->data;
    }
    const TYPE& GetNext(POSITION& pos) const
    {
        Node* n = static_cast<Node*>(pos);
        pos = n->next;
        return n->data;
    }
    TYPE& GetPrev(POSITION& pos)
    {
        Node* n = static_cast<Node*>(pos);
        pos = n->prev;
        return n->data;
    }
    const TYPE& GetPrev(POSITION& pos) const
    {
        Node* n = static_cast<Node*>(pos);
        pos = n->prev;
        return n->data;
    }
    TYPE& GetAt(POSITION pos) { return static_cast<Node*>(pos)->data; }
    const TYPE& GetAt(POSITION pos) const { return static_cast<Node*>(pos)->data; }
    void SetAt(POSITION pos, ARG_TYPE e) { static_cast<Node*>(pos)->data = e; }
    void RemoveAt(POSITION pos) { if (pos) Unlink(static_cast<Node*>(pos)); }

    // A null position stands for the head, so the new node becomes the first; in an empty list it
    // becomes head and tail at once. InsertAfter mirrors this with the tail.
    POSITION InsertBefore(POSITION pos, ARG_TYPE e)
    {
        Node* at = static_cast<Node*>(pos);
        Node* n = new Node(e);
        if (!at) at = head_;
        if (!at) {
            head_ = tail_ = n;
        } else {
            n->next = at;
            n->prev = at->prev;
            // Without a predecessor the node was the head, so head_ must move to the new one.
            if (at->prev) at->prev->next = n; else head_ = n;
            at->prev = n;
        }
        ++count_;
        return n;
    }
    POSITION InsertAfter(POSITION pos, ARG_TYPE e)
    {
        Node* at = static_cast<Node*>(pos);
        Node* n = new Node(e);
        if (!at) at = tail_;
        if (!at) {
            head_ = tail_ = n;
        } else {
            n->prev = at;
            n->next = at->next;
            if (at->next) at->next->prev = n; else tail_ = n;
            at->next = n;
        }
        ++count_;
        return n;
    }
    POSITION Find(ARG_TYPE value, POSITION startAfter = nullptr) const
    {
        // The search starts after the given node, so passing the last hit back finds the next
        // match, and a null start searches from the head.
        Node* n = startAfter ? static_cast<Node*>(startAfter)->next : head_;
        for (; n; n = n->next)
            if (n->data == value) return n;
        return nullptr;
    }
    // Counts from zero by walking from the head, so the cost grows with the index. An index
    // outside the list gives null.
    POSITION FindIndex(int index) const
    {
        if (index < 0 || index >= count_) return nullptr;
        Node* n = head_;
        while (index-- > 0) n = n->next;
        return n;
    }

private:
    // Closes the gap on both sides, moving head_ or tail_ where there is no neighbour, then frees
    // the node. From then on every POSITION naming it is dead.
    void Unlink(Node* n)
    {
        if (n->prev) n->prev->next = n->next; else head_ = n->next;
        if (n->next) n->next->prev = n->prev; else tail_ = n->prev;
        delete n;
        --count_;
    }
    Node* head_ = nullptr;
    Node* tail_ = nullptr;
    int count_ = 0;
};

class CStringList : public CList<CString, const char*> {};
// The list frees its nodes but not the objects the stored pointers name.
class CObList : public CList<CObject*, CObject*> {};
class CPtrList : public CList<void*, void*> {};

// ---- Maps ---------------------------------------------------------------------------
// Hash of a key; specialise for keys of your own (with operator== on the key).
template <class ARG_KEY>
inline UINT HashKey(ARG_KEY key)
{
    using K = std::decay_t<ARG_KEY>;
    // Aligned addresses hardly differ in their lowest bits, so those are dropped: 0x1000 and
    // 0x1010 hash to 0x100 and 0x101.
    if constexpr (std::is_pointer_v<K>)
        return static_cast<UINT>(reinterpret_cast<std::uintptr_t>(key) >> 4);
    else if constexpr (std::is_enum_v<K> || std::is_integral_v<K>)
        return static_cast<UINT>(static_cast<std::uint64_t>(key) ^ (static_cast<std::uint64_t>(key) >> 32));
    else
        return static_cast<UINT>(std::hash<K>{}(key));
}
template <>
inline UINT HashKey<const char*>(const char* key)
{
    // Each step computes h * 33 + byte, wrapping on overflow: "AB" gives 65 * 33 + 66 = 2211.
    // Going through unsigned char keeps bytes above 127 from being sign-extended. A null key
    // hashes to 0, like an empty string.
    UINT h = 0;
    if (key)
        while (*key) h = (h << 5) + h + static_cast<unsigned char>(*key++);
    return h;
}
// Hasher calls HashKey with the map's exact ARG_KEY, so const CString& and CString each need a
// specialisation; both hash the characters.
template <>
inline UINT HashKey<const CString&>(const CString& key) { return HashKey<const char*>(key.GetString()); }
template <>
inline UINT HashKey<CString>(CString key) { return HashKey<const char*>(key.GetString()); }

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject {
    // The hash comes from ARG_KEY but equality from operator== on KEY, so keys that compare equal
    // must also hash alike.
    struct Hasher {
        size_t operator()(const KEY& k) const { return HashKey<ARG_KEY>(k); }
    };
    using Map = std::unordered_map<KEY, VALUE, Hasher>;

public:
    int GetCount() const { return static_cast<int>(m_.size()); }
    int GetSize() const { return GetCount(); }
    bool IsEmpty() const { return m_.empty(); }
    // On a miss the caller's value is left as it was.
    BOOL Lookup(ARG_KEY key, VALUE& value) const
    {
        auto it = m_.find(key);
        if (it == m_.end()) return FALSE;
        value = it->second;
        return TRUE;
    }
    // A missing key is added with a value-initialised value; use Lookup to ask without adding.
    VALUE& operator[](ARG_KEY key) { return m_[key]; }
    void SetAt(ARG_KEY key, ARG_VALUE value) { m_[key] = value; }
    BOOL RemoveKey(ARG_KEY key) { return m_.erase(key) ? TRUE : FALSE; }
    void RemoveAll() { m_.clear(); }
    // Reserves room for this many entries, which avoids rehashing while the map fills; existing
    // entries stay.
    void InitHashTable(UINT size, BOOL = TRUE) { m_.reserve(size); }

    // Iteration: a POSITION names the entry to be returned next.
    POSITION GetStartPosition() const
    {
        // The position is the address of the stored pair. Rehashing does not move the pairs, so it
        // holds until that entry is removed.
        return m_.empty() ? nullptr : ToPos(&*m_.begin());
    }
    void GetNextAssoc(POSITION& pos, KEY& key, VALUE& value) const
    {
        auto* entry = reinterpret_cast<const typename Map::value_type*>(pos);
        key = entry->first;
        value = entry->second;
        // The pointer alone cannot be stepped, so the key is looked up again to get an iterator.
        // pos must not be null, and it becomes null after the last entry.
        auto it = m_.find(entry->first);
        ++it;
        pos = it == m_.end() ? nullptr : ToPos(&*it);
    }

private:
    static POSITION ToPos(const typename Map::value_type* entry)
    {
        return reinterpret_cast<POSITION>(const_cast<typename Map::value_type*>(entry));
    }
    Map m_;
};

using CMapWordToPtr = CMap<WORD, WORD, void*, void*>;
using CMapPtrToPtr = CMap<void*, void*, void*, void*>;
using CMapPtrToWord = CMap<void*, void*, WORD, WORD>;
using CMapWordToOb = CMap<WORD, WORD, CObject*, CObject*>;
using CMapStringToPtr = CMap<CString, const CString&, void*, void*>;
using CMapStringToOb = CMap<CString, const CString&, CObject*, CObject*>;
using CMapStringToString = CMap<CString, const CString&, CString, const CString&>;
