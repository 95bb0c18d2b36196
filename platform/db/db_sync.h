// Record-reference synchronisation: list fields that list the records of a
// set, and reference fields that point at a record of another set.
//
// A synchronised list field has a CDbRecRefIndex as its part 933, the fixed
// items in 936 and the item format in 937. Its choices are the fixed items
// followed by format(n) for n = 1 .. number of records of the referenced set
// ("Конвенциональн-%d" gives "Конвенциональн-1" ...); they are renewed on
// every append, insert, delete and move of that set. The selection stays on
// its record (the index shifts with inserts, deletes and moves before it) and
// becomes "no selection" (907 = 0) when its record is deleted; a selected
// fixed item stays selected. The format must hold one integer conversion (%d,
// %i or %u, with flags and width) and no other conversion; otherwise the
// number is appended to the format's text.
//
// The integers and the flag that the system passes (1, 1, true) are accepted
// and not used.
#pragma once

#include "platform/am/am.h"
#include "platform/db/db_fields.h"
#include "platform/db/db_recset.h"

// The field fieldKey of holder's prototype, of every present record and of
// every later record becomes a list synchronised with refSet (the field is
// made, as a list field, where it is absent). A field that already selects an
// index keeps it (index k > fixed count selects record k - fixed count).
void dbQelSetUpListRecRefSyncInRecords(const CDbRecSet& holder, const CDbRecSet& refSet,
                                       Am_Slot_Key fieldKey, const char* format,
                                       const Am_Value_List& fixedItems, int unused1, int unused2,
                                       bool unused3, const char* name = nullptr);

// The same for the field of the records of the child set childKey of every
// record of holder (the child prototype included).
void dbQelSetUpListRecRefSyncInChildRecords(const CDbRecSet& holder, Am_Slot_Key childKey,
                                            const CDbRecSet& refSet, Am_Slot_Key fieldKey,
                                            const char* format, const Am_Value_List& fixedItems,
                                            int unused1, int unused2, bool unused3,
                                            const char* name = nullptr);

// The same for one field of a non-record object. refSetKey names the set as a
// part of the database root (the topmost owner of object, else the root of
// the current path map).
void dbQelSetUpListRecRefSyncInNonRec(const Am_Object& object, Am_Slot_Key refSetKey, Am_Slot_Key fieldKey,
                                      const char* format, const Am_Value_List& fixedItems, int unused1,
                                      int unused2, bool unused3, const char* name = nullptr);
void dbQelSetUpListRecRefSyncInNonRec(const Am_Object& object, const CDbRecSet& refSet, Am_Slot_Key fieldKey,
                                      const char* format, const Am_Value_List& fixedItems, int unused1,
                                      int unused2, bool unused3, const char* name = nullptr);

// The field fieldKey of holder's prototype and of every present and later
// record becomes a CDbRecRefIndex into refSet at record n. A field that is
// already a reference with a record selected is re-pointed into refSet and
// keeps its index when refSet has that record.
void dbQelSetUpReferenceFromRecordToAnotherRecord(const CDbRecSet& holder, const CDbRecSet& refSet,
                                                  Am_Slot_Key fieldKey, int n, const char* name = nullptr);
