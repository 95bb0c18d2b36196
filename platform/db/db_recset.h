// Record sets: ordered records made from one prototype, numbered from 1.
//
// Slots of a set: 900 maximum and 901 minimum count (writable at any time;
// every edit keeps the count within them, all or nothing), 903 the records
// as a value list (a tracked read follows every edit), 904 the prototype,
// 926 the last structural edit (a descriptor object with 927 kind, 928 count,
// 929 first record; kinds 1 appended, 2 deleted, 3 inserted, 4 moved; a move
// gives the new position of the first moved record). Slots of a record:
// 905 its number (renumbered on every edit), 923 its set, 910 true once it is
// deleted (a deleted record stays alive while something holds it; its 905
// and 923 keep their last values).
//
// A record is an instance of the prototype (Create): it has its own instance
// of every part of the prototype, and slots it does not set read the
// prototype's, live. A record set that is a part of a record (a child set)
// gets its own records when the record is made.
#pragma once

#include "platform/am/am.h"

class CDbRecSet : public Am_Object {
public:
    CDbRecSet() = default;
    // A view of an object as a record set; null when obj is not one.
    CDbRecSet(const Am_Object& obj);
    static bool Is(const Am_Object& obj);

    // A set holding minRecords records made from prototype. name may be null.
    static CDbRecSet Make(int minRecords, int maxRecords, const Am_Object& prototype,
                          const char* name = nullptr);

    // The plain reads are inline: record loops call them once a record.
    int GetNumberOfRecords() const { return static_cast<int>(Peek(SLOT_RECORD_LIST).List_Items().size()); }
    int GetNumberOfRecords(Am_Constraint_Context& cc) const;      // tracked (903)
    // Record n (1-based) or the null object.
    Am_Object GetRecord(int n) const {
        const std::vector<Am_Value>& items = Peek(SLOT_RECORD_LIST).List_Items();
        return n >= 1 && static_cast<std::size_t>(n) <= items.size() ? items[static_cast<std::size_t>(n - 1)].AsObject()
                                                                      : Am_Object();
    }
    Am_Object GetRecord(Am_Constraint_Context& cc, int n) const;  // tracked (903)
    // 1-based number of a record of this set, 0 when it is not one.
    int GetRecordNumber(const Am_Object& record) const;
    Am_Object GetPrototype() const;                               // 904
    int GetMinRecords() const;                                    // 901
    int GetMaxRecords() const;                                    // 900
    void SetMinRecords(int n) const;
    void SetMaxRecords(int n) const;

    // count + n <= max (n >= 0).
    bool CanAdd(int n = 1) const;
    // count - n >= min (n >= 0).
    bool CanDelete(int n = 1) const;

    // Structural edits: false, and nothing changed, when refused (the limits,
    // a position out of range, n < 1).
    bool AddRecordsAtEnd(int n = 1) const;
    // New records take the numbers position .. position + n - 1 (position
    // count + 1 appends, but is still reported as an insert).
    bool InsertRecords(int position, int n = 1) const;
    bool DeleteRecords(int first, int count = 1) const;
    // Moves records first .. first + count - 1 so that the first of them gets
    // the number newFirst (1 .. number of records - count + 1).
    bool MoveRecords(int first, int count, int newFirst) const;

    // Deleting a record of this set deletes the records of its child set
    // under childKey too (they are flagged deleted as well).
    void InstallChildRecDeletionDependencyBecauseParentIsDeleted(Am_Slot_Key childKey) const;

    // The last structural edit; false (outputs untouched) when there is none
    // or 926 was cleared with the null object.
    bool GetLastEdit(int& kind, int& count, int& first) const;
};

// Edit kinds in 927.
enum CDbEditKind : int {
    DB_EDIT_APPEND = 1,
    DB_EDIT_DELETE = 2,
    DB_EDIT_INSERT = 3,
    DB_EDIT_MOVE = 4,
};
