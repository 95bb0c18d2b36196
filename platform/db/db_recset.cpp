// Record sets.
#include "platform/db/db_recset.h"

#include <algorithm>

#include "platform/db/db_internal.h"

using namespace db_internal;

namespace {

// Keeps an ordered list of records in one slot of a set object and repeats each record's 1-based
// position in the record's own number slot. The editing methods check their arguments and limits,
// change the list, store it, bring the numbers back in line and finally describe the edit in
// SLOT_LAST_EDIT. New records are instances of the set's prototype with the set as their
// container. Deleting a record also empties the child sets registered by key, down through their
// own children. The extension gives a set made by instancing its own records and cleans up when a
// set is destroyed.
Am_Object NewRecord(const Am_Object& set, const Am_Object& proto) {
    Am_Object rec = proto.Create();
    rec.Set_Container(set);
    return rec;
}

// Gives records [from, to) of the list their numbers.
void Renumber(const std::vector<Am_Value>& records, std::size_t from, std::size_t to) {
    // List positions count from 0 and record numbers from 1, so the record at position 4 gets
    // number 5. Callers pass just the stretch an edit has shifted.
    for (std::size_t i = from; i < to && i < records.size(); ++i)
        records[i].AsObject().Set(SLOT_RECORD_NUMBER, static_cast<int>(i + 1));
}

// Creates a new holder for each edit, so two equal edits in a row still put a different object in
// the slot. Callers do this last, when the list and the numbers are already final.
void Describe(const Am_Object& set, int kind, int count, int first) {
    Am_Object desc = qelValueHolder.Create("Последнее изменение");
    desc.Set(SLOT_EDIT_KIND, kind).Set(SLOT_EDIT_COUNT, count).Set(SLOT_EDIT_FIRST, first);
    set.Set(SLOT_LAST_EDIT, desc);
}

// Declared ahead because it and DeleteAllRecords call each other: a deleted record empties its
// child sets, whose records may have child sets too.
void MarkDeleted(const Am_Object& set, const Am_Object& rec);

// Deletes every record of a child set, whatever its minimum.
void DeleteAllRecords(const CDbRecSet& set) {
    Am_Value_List list = set.Get(SLOT_RECORD_LIST).AsList();
    // An empty set is left alone, so its previous edit description stays.
    if (list.Empty()) return;
    for (const Am_Value& v : list.Items()) MarkDeleted(set, v.AsObject());
    set.Set(SLOT_RECORD_LIST, Am_Value_List());
    Describe(set, DB_EDIT_DELETE, static_cast<int>(list.Length()), 1);
}

// Flags and detaches the record but does not take it out of the set's list; that is the caller's
// part. The record object is not destroyed here.
void MarkDeleted(const Am_Object& set, const Am_Object& rec) {
    rec.Set(SLOT_RECORD_DELETED, true);
    rec.Set_Container(Am_Object());
    Am_Value_List keys = set.Get(SLOT_CHILD_DELETE_KEYS).AsList();
    for (const Am_Value& k : keys.Items()) {
        // The keys are kept on the set, the child sets on the record. A part that is not a record
        // set gives a null view and is skipped.
        CDbRecSet child(rec.Get_Part(static_cast<Am_Slot_Key>(k.AsInt())));
        if (child.Valid()) DeleteAllRecords(child);
    }
}

class RecSetExtImpl : public Am_Object_Ext {
public:
    int Kind() const override { return KIND_RECSET; }

    // A record set made as a part of a new record gets records of its own.
    void Instance_Created(const Am_Object&, const Am_Object& set) override {
        // The minimum and the prototype come from the set this one was made from; with a minimum
        // of 3 it starts with new records 1 to 3.
        Am_Object proto = set.Get_Object(SLOT_RECORD_PROTOTYPE);
        int n = std::max(0, set.Get(SLOT_MIN_RECORDS).AsInt());
        Am_Value_List list;
        for (int i = 1; i <= n && proto.Valid(); ++i) {
            Am_Object rec = NewRecord(set, proto);
            rec.Set(SLOT_RECORD_NUMBER, i);
            list.Add(rec);
        }
        // Stored even when empty, since otherwise the set would go on showing the records of the
        // set it was made from. The last edit is cleared for the same reason.
        set.Set(SLOT_RECORD_LIST, list);
        set.Set(SLOT_LAST_EDIT, Am_Value());
    }

    void Destroying(const Am_Object& set) override {
        Am_Value_List list = set.Get(SLOT_RECORD_LIST).AsList();
        for (const Am_Value& v : list.Items()) v.AsObject().Destroy();
        // The record prototype goes with the set that owns it (a set made in
        // a new record shares its prototype set's and leaves it alone). It is
        // no part of the set: its fields may refer to records of other sets
        // whose prototypes refer back to this set's records, and such a ring
        // would keep the prototypes and those records after the database.
        if (set.Is_Slot_Local(SLOT_RECORD_PROTOTYPE)) {
            const Am_Object proto = set.Get_Object(SLOT_RECORD_PROTOTYPE);
            // A prototype that has an owner is left to that owner.
            if (proto.Valid() && !proto.Get_Owner().Valid()) proto.Destroy();
        }
    }
};

} // namespace

namespace db_internal {
std::shared_ptr<Am_Object_Ext> RecSetExt() {
    // One stateless extension object serves all sets.
    static std::shared_ptr<Am_Object_Ext> ext = std::make_shared<RecSetExtImpl>();
    return ext;
}
} // namespace db_internal

CDbRecSet::CDbRecSet(const Am_Object& obj) : Am_Object(Is(obj) ? obj : Am_Object()) {}

bool CDbRecSet::Is(const Am_Object& obj) { return obj.Get_Ext_Kind() == KIND_RECSET; }

CDbRecSet CDbRecSet::Make(int minRecords, int maxRecords, const Am_Object& prototype, const char* name) {
    Am_Edit_Scope scope;
    Am_Object set = qelValueHolder.Create(name ? name : "RecSet");
    // Must come before the return: the CDbRecSet view recognises a set by its extension's kind and
    // would be null without it.
    set.Set_Ext(RecSetExt());
    Am_Value_List list;
    // Without a valid prototype the set starts empty, whatever its minimum.
    for (int i = 1; i <= minRecords && prototype.Valid(); ++i) {
        Am_Object rec = NewRecord(set, prototype);
        rec.Set(SLOT_RECORD_NUMBER, i);
        list.Add(rec);
    }
    // The record list is the set's first slot: the per-record loops look it up
    // once a record.
    set.Set(SLOT_RECORD_LIST, list)
        .Set(SLOT_MAX_RECORDS, maxRecords)
        .Set(SLOT_MIN_RECORDS, minRecords)
        .Set(SLOT_RECORD_PROTOTYPE, prototype)
        .Set(SLOT_LAST_EDIT, Am_Value());
    return CDbRecSet(set);
}

int CDbRecSet::GetNumberOfRecords(Am_Constraint_Context& cc) const {
    return static_cast<int>(Get(cc, SLOT_RECORD_LIST).List_Items().size());
}

Am_Object CDbRecSet::GetRecord(Am_Constraint_Context& cc, int n) const {
    // The tracked read comes before the range check, so a formula asking for a record that does
    // not exist yet still depends on the list. v stays in scope because items refers into it.
    const Am_Value v = Get(cc, SLOT_RECORD_LIST);
    const std::vector<Am_Value>& items = v.List_Items();
    if (n < 1 || static_cast<std::size_t>(n) > items.size()) return Am_Object();
    return items[static_cast<std::size_t>(n - 1)].AsObject();
}

int CDbRecSet::GetRecordNumber(const Am_Object& record) const {
    if (!Valid() || !record.Valid()) return 0;
    Am_Value_List list = Get(SLOT_RECORD_LIST).AsList();
    int n = record.Get(SLOT_RECORD_NUMBER).AsInt();
    // The number slot is only a hint, checked against the list. A deleted record keeps its old
    // number: after record 3 of 5 is deleted it still says 3, but another record stands there, so
    // the search below runs and gives 0.
    if (n >= 1 && static_cast<std::size_t>(n) <= list.Length() &&
        list.Get_Nth(static_cast<std::size_t>(n - 1)).AsObject() == record)
        return n;
    long i = list.Index_Of(Am_Value(record));
    return i < 0 ? 0 : static_cast<int>(i + 1);
}

Am_Object CDbRecSet::GetPrototype() const { return Get_Object(SLOT_RECORD_PROTOTYPE); }
int CDbRecSet::GetMinRecords() const { return Get(SLOT_MIN_RECORDS).AsInt(); }
int CDbRecSet::GetMaxRecords() const { return Get(SLOT_MAX_RECORDS).AsInt(); }
// Changes the limit only; no records are added or removed to meet it.
void CDbRecSet::SetMinRecords(int n) const { Set(SLOT_MIN_RECORDS, n); }
void CDbRecSet::SetMaxRecords(int n) const { Set(SLOT_MAX_RECORDS, n); }

bool CDbRecSet::CanAdd(int n) const {
    // With 30 records and a maximum of 32, n = 2 passes and n = 3 does not.
    return Valid() && n >= 0 && GetNumberOfRecords() + n <= GetMaxRecords();
}

bool CDbRecSet::CanDelete(int n) const {
    return Valid() && n >= 0 && GetNumberOfRecords() - n >= GetMinRecords();
}

bool CDbRecSet::AddRecordsAtEnd(int n) const {
    if (n < 1 || !CanAdd(n)) return false;
    Am_Edit_Scope scope;
    Am_Object proto = GetPrototype();
    if (!proto.Valid()) return false;
    Am_Value_List list = Get(SLOT_RECORD_LIST).AsList();
    const int old = static_cast<int>(list.Length());
    for (int i = 1; i <= n; ++i) {
        Am_Object rec = NewRecord(*this, proto);
        // Numbered before the list is stored, and the older records keep their places, so no
        // renumbering follows. Adding 2 to a set of 3 gives numbers 4 and 5.
        rec.Set(SLOT_RECORD_NUMBER, old + i);
        list.Add(rec);
    }
    Set(SLOT_RECORD_LIST, list);
    Describe(*this, DB_EDIT_APPEND, n, old + 1);
    return true;
}

bool CDbRecSet::InsertRecords(int position, int n) const {
    const int count = GetNumberOfRecords();
    // Position count + 1 is allowed and puts the records at the end.
    if (n < 1 || position < 1 || position > count + 1 || !CanAdd(n)) return false;
    Am_Edit_Scope scope;
    Am_Object proto = GetPrototype();
    if (!proto.Valid()) return false;
    Am_Value_List list = Get(SLOT_RECORD_LIST).AsList();
    for (int i = 0; i < n; ++i)
        list.Insert_Nth(static_cast<std::size_t>(position - 1 + i), Am_Value(NewRecord(*this, proto)));
    Set(SLOT_RECORD_LIST, list);
    // Numbers the new records as well as those pushed back. Inserting 2 at position 2 of 4 gives
    // the new ones 2 and 3, and the old 2 to 4 become 4 to 6.
    Renumber(list.Items(), static_cast<std::size_t>(position - 1), list.Length());
    Describe(*this, DB_EDIT_INSERT, n, position);
    return true;
}

bool CDbRecSet::DeleteRecords(int first, int count) const {
    const int total = GetNumberOfRecords();
    if (count < 1 || first < 1 || first + count - 1 > total || !CanDelete(count)) return false;
    Am_Edit_Scope scope;
    Am_Value_List list = Get(SLOT_RECORD_LIST).AsList();
    std::vector<Am_Object> gone;
    // Collected before the removal, because afterwards these positions hold other records.
    for (int i = 0; i < count; ++i) gone.push_back(list.Get_Nth(static_cast<std::size_t>(first - 1 + i)).AsObject());
    // The same position each time, as the following records close up after each removal.
    for (int i = 0; i < count; ++i) list.Delete_Nth(static_cast<std::size_t>(first - 1));
    Set(SLOT_RECORD_LIST, list);
    for (const Am_Object& rec : gone) MarkDeleted(*this, rec);
    // Deleting records 2 and 3 of 6 turns the old 4 to 6 into 2 to 4.
    Renumber(list.Items(), static_cast<std::size_t>(first - 1), list.Length());
    Describe(*this, DB_EDIT_DELETE, count, first);
    return true;
}

bool CDbRecSet::MoveRecords(int first, int count, int newFirst) const {
    const int total = GetNumberOfRecords();
    if (count < 1 || first < 1 || first + count - 1 > total || newFirst < 1 || newFirst + count - 1 > total)
        return false;
    // Counts as success but leaves the list and the last edit description untouched.
    if (newFirst == first) return true;
    Am_Edit_Scope scope;
    Am_Value_List list = Get(SLOT_RECORD_LIST).AsList();
    std::vector<Am_Value> items = list.Items();
    std::vector<Am_Value> block(items.begin() + (first - 1), items.begin() + (first - 1 + count));
    items.erase(items.begin() + (first - 1), items.begin() + (first - 1 + count));
    // newFirst is the block's place in the finished order, so it applies to the list with the
    // block already taken out. Moving 2 records from 2 to 3 in A B C D E leaves A D E, then gives
    // A D B C E.
    items.insert(items.begin() + (newFirst - 1), block.begin(), block.end());
    Am_Value_List moved;
    for (const Am_Value& v : items) moved.Add(v);
    Set(SLOT_RECORD_LIST, moved);
    // Only records between the old and the new place change number. In that example lo = 1 and hi
    // = 4, so D, B and C get 2, 3 and 4 while A and E are not written.
    const int lo = std::min(first, newFirst) - 1;
    const int hi = std::max(first, newFirst) - 1 + count;
    Renumber(moved.Items(), static_cast<std::size_t>(lo), static_cast<std::size_t>(hi));
    Describe(*this, DB_EDIT_MOVE, count, newFirst);
    return true;
}

void CDbRecSet::InstallChildRecDeletionDependencyBecauseParentIsDeleted(Am_Slot_Key childKey) const {
    if (!Valid()) return;
    Am_Value_List keys = Get(SLOT_CHILD_DELETE_KEYS).AsList();
    // Registering a key twice has no further effect. Keys are stored as int, the form MarkDeleted
    // reads back.
    if (keys.Contains(Am_Value(static_cast<int>(childKey)))) return;
    keys.Add(static_cast<int>(childKey));
    Set(SLOT_CHILD_DELETE_KEYS, keys);
}

bool CDbRecSet::GetLastEdit(int& kind, int& count, int& first) const {
    Am_Object desc = Get_Object(SLOT_LAST_EDIT);
    // No edit has been described since the set was made; the three outputs are left as they were.
    if (!desc.Valid()) return false;
    first = desc.Get(SLOT_EDIT_FIRST).AsInt();
    count = desc.Get(SLOT_EDIT_COUNT).AsInt();
    kind = desc.Get(SLOT_EDIT_KIND).AsInt();
    return true;
}
