// Field kinds of the record database: list fields, ranges and record
// references. Each is an Am_Object (a field hung as a part under its key);
// the classes are views with the kind's operations. A view of an object of
// another kind is null.
#pragma once

#include <string>
#include <vector>

#include "platform/am/am.h"
#include "platform/db/db_methods.h"
#include "platform/db/db_recset.h"

class CDbRecRefIndex;

// ---------------------------------------------------------------------------
// List field: 906 choices (texts or numbers), 907 the 1-based index (0 = none),
// 908 the selected item.
// - 908 follows (906, 907) whenever either changes: the item at 907, or the
//   empty text when 907 is 0 or beyond the choices. A direct Set(907, i) stores
//   any i >= 0 (a stored code survives a round trip).
// - A direct Set(908, v) selects the first item equal to v; when none is equal,
//   907 becomes 0 and 908 keeps the written value.
// - A synchronised list (see db_sync.h) also has a record reference as its part
//   933 and the fixed items in 936: its choices are the fixed items followed by
//   one item per record of the referenced set, and 907 = fixed count + the
//   referenced record's number.
class CDbListInfo : public Am_Object {
public:
    CDbListInfo() = default;
    CDbListInfo(const Am_Object& field);   // null when field is not a list field
    static bool Is(const Am_Object& field);

    // A new list field: choices items, index initialIndex (0 = none; an index
    // beyond the choices is stored as given, 908 empty). name may be null.
    static CDbListInfo Make(const Am_Value_List& items, int initialIndex, const char* name = nullptr);
    // Gives an existing field the list behaviour (keeps its slots).
    static CDbListInfo Attach(const Am_Object& field);

    // 907. The flag is accepted and changes nothing.
    int GetIndex(bool unused = false) const;
    int GetIndex(Am_Constraint_Context& cc) const;      // tracked
    // Selects index i; false and no change when i is outside 1..count.
    bool SetIndex(int i) const;
    // No selection: 907 = 0, 908 empty.
    void RemoveSelection() const;
    // Selects the first item; false when there is none.
    bool GoToStart() const;
    Am_Value GetValue() const;                          // 908
    Am_Value_List GetChoices() const;                   // 906
    int GetCount() const;                               // number of choices
    // First 1-based position of an item equal to value (exact: same tag,
    // texts byte by byte), 0 when none. The flags are accepted and change nothing.
    int GetIndexForValue(const Am_Value& value, bool unused1 = false, bool unused2 = true) const;
    // The record reference of a synchronised list (part 933), or null.
    CDbRecRefIndex GetRecRef() const;
};

// ---------------------------------------------------------------------------
// Range field. Slots: 908 value (a number, or in a hybrid range also its text
// entry), 914 min (a hybrid range may hold its text entry), 913 max, 917 step,
// 918 entry of the present value (0 = off the range or its grid; the database
// keeps it after every change of 908, 913, 914 or 917), 921 number of entries
// (usually an entry-count formula), 931 decimals, 912 wrap, 915/916/919 the
// method objects. Make's flag argument is the wrap flag; the trailing
// arguments of the custom and hybrid forms are accepted and not used.
// A plain range (no method objects) uses the standard grid: entries min,
// min + step, ... max, in the type of min.
class CDbRange : public Am_Object {
public:
    CDbRange() = default;
    CDbRange(const Am_Object& field);   // null when field is not a range
    static bool Is(const Am_Object& field);

    // Plain form: (min, max, default, step, decimals, flag, name, 0).
    static CDbRange Make(const Am_Value& min, const Am_Value& max, const Am_Value& def,
                         const Am_Value& step, int decimals, int flag, const char* name, int reserved = 0);
    // Custom form: (min, max, default, entry-count formula, index-to-value,
    // value-in-range, decimals, flag, name, step, 0, value 0, 0).
    static CDbRange Make(const Am_Value& min, const Am_Value& max, const Am_Value& def,
                         const Am_Formula& maxIndex, const qelIndexToValue& indexToValue,
                         const qelIsValueInRange& isValueInRange, int decimals, int flag,
                         const char* name, const Am_Value& step, int reserved1 = 0,
                         const Am_Value& reserved2 = Am_Value(0), int reserved3 = 0);
    // Hybrid form: (min-or-text, max, default, entry-count formula,
    // index-to-value, value-in-range, decimals, data-type method, flag, name,
    // step, 0, value 0, 0).
    static CDbRange Make(const Am_Value& min, const Am_Value& max, const Am_Value& def,
                         const Am_Formula& maxIndex, const qelIndexToValue& indexToValue,
                         const qelIsValueInRange& isValueInRange, int decimals,
                         const qelGetDataTypeForHybridRange& dataType, int flag, const char* name,
                         const Am_Value& step, int reserved1 = 0, const Am_Value& reserved2 = Am_Value(0),
                         int reserved3 = 0);
    // Short hybrid form: (text, max, default, formula, index-to-value,
    // value-in-range, data-type method, name); decimals 0, flag 0, step 1.
    static CDbRange Make(const Am_Value& min, const Am_Value& max, const Am_Value& def,
                         const Am_Formula& maxIndex, const qelIndexToValue& indexToValue,
                         const qelIsValueInRange& isValueInRange,
                         const qelGetDataTypeForHybridRange& dataType, const char* name);

    // 908. GetValue fails (false, out empty) when the range has no value.
    bool GetValue(Am_Value& out) const;
    Am_Value GetValue() const;
    // Stores value in 908 (the grid formula, if any, then keeps it on the grid).
    bool SetValue(const Am_Value& value) const;

    Am_Value GetMin() const;       // 914
    Am_Value GetMax() const;       // 913
    Am_Value GetStep() const;      // 917
    int GetDecimals() const;       // 931
    bool GetWrap() const;          // 912
    int GetCurIndex() const;       // 918
    int GetMaxIndex() const;       // 921
    bool IsHybrid() const;         // has a data-type method

    // The value of entry index through the range's method; false when the
    // range has none or the index is not 1..921 (plain ranges).
    bool IndexToValue(int index, Am_Value& out) const;
    // The entry of value (0 = not allowed).
    int IsValueInRange(const Am_Value& value) const;
    // The type a typed text takes: the data-type method of a hybrid range,
    // otherwise the type of min (Am_INT, Am_LONG or Am_DOUBLE).
    int GetDataType(const std::string& text) const;
    // Converts a typed text to a value of that type (C locale); false when it
    // is not a number of that type.
    bool ValueFromText(const std::string& text, Am_Value& out) const;
    // One step of a spin control. Up asks entry p + 1 (p = 918), or 1 after the
    // last entry when 912 is set, else no step; down asks p - 1, or the last
    // entry from p = 1 when 912 is set, else no step (from p = 0 it asks 0,
    // for methods that step from an off-grid value). The method's value is
    // stored with SetValue. False when nothing was stored.
    bool Spin(bool up) const;
};

// ---------------------------------------------------------------------------
// Record reference: 907 is the number of the referenced record in the set of
// 934 (0 = none). The reference stays on its record through inserts, deletes
// and moves (907 follows the record's number) and falls to 0 when the record
// is deleted. Instances (one per record) reference independently.
class CDbRecRefIndex : public Am_Object {
public:
    CDbRecRefIndex() = default;
    CDbRecRefIndex(const Am_Object& obj);   // null when obj is not a reference
    static bool Is(const Am_Object& obj);

    // A reference into target, at record index (0 = none; an index beyond the
    // set's records gives none). name may be null.
    static CDbRecRefIndex Make(const CDbRecSet& target, int index = 1, const char* name = nullptr);

    int GetIndex() const;
    int GetIndex(Am_Constraint_Context& cc) const;   // tracked
    // Points at record i of the present set (0 = none); false and no change
    // when i is outside 0..number of records.
    bool SetIndex(int i) const;
    CDbRecSet GetRecSet() const;
    CDbRecSet GetRecSet(Am_Constraint_Context& cc) const;
    Am_Object GetRecord() const;                      // null when none
    // Points the reference into another set at record index (0 = none; beyond
    // the records: none). False, and no change, when set is null.
    bool ChangeRecSet(const CDbRecSet& set, int index = 1) const;
};

// Re-points a reference (a CDbRecRefIndex, or a synchronised list field whose
// part 933 is one) into set and selects record index. False, and no change,
// when the reference or the set is null or index is outside 0..count.
bool udChangeRecSetForRecRefObj(const Am_Object& ref, const CDbRecSet& set, int index);

// A value read from a codeplug stays as read until the user changes it. The
// unpack notes what it stored in a field (the index of a list or reference
// given by number, else the value); while the field still holds it, the range
// maintenance leaves it off the grid, and a value outside the field's range
// or choices reads invalid instead of being moved or dropped.
constexpr Am_Slot_Key SLOT_LOADED_VALUE = 946; // (ours) the value or index stored by the unpack
constexpr Am_Slot_Key SLOT_LOADED_SLOT = 947;  // (ours) where it went: 907 an index, 908 a value
// Notes that `stored` goes into the field's slot (SLOT_LIST_INDEX or SLOT_VALUE).
void dbNoteLoadedValue(const Am_Object& field, Am_Slot_Key slot, const Am_Value& stored);
// While a journal is set, every field noted by dbNoteLoadedValue is appended
// to it (once per note), so that a load can tell its fields without walking
// the database. Null: none. Answers the journal set before.
std::vector<Am_Object>* dbSetLoadedValueJournal(std::vector<Am_Object>* journal);
// Whether the field still holds the value the unpack stored.
bool dbHoldsLoadedValue(const Am_Object& field);
// A value the load kept as read although the program would write it with
// other bits (a code the window shows as another choice, a value a fix-up
// moved while the stored bits go back): the field reads invalid, as a value
// outside its choices does, while the user has not set it (nor a field it is
// worked out from, dbIsSetByUser) and it holds what it held right after the
// load, or what the program worked out for it then (`workedOut`: the value
// or index a step before the pack gives it, which packs as then, so that the
// stored bits still go back). Notes the present value when the unpack noted
// none.
constexpr Am_Slot_Key SLOT_KEPT_AS_READ = 949; // (ours) true: the stored bits go back, the value is not what they say
constexpr Am_Slot_Key SLOT_WORKED_OUT = 954;   // (ours) what the program worked out for a value kept as read
void dbNoteKeptAsRead(const Am_Object& field, const Am_Value& workedOut = Am_Value());
bool dbIsKeptAsRead(const Am_Object& field);
// The slot a load's note of the field is about: the index of a list or a
// reference, else the value.
Am_Slot_Key dbLoadedSlotOf(const Am_Object& field);
// A field a feature's own message after the load already tells of (with
// what the window shows in its place): the document's message does not
// name it again. Its invalid mark stays.
constexpr Am_Slot_Key SLOT_TOLD_AT_LOAD = 950; // (ours) true: named by its feature's message at load
void dbNoteToldAtLoad(const Am_Object& field);
bool dbIsToldAtLoad(const Am_Object& field);
// Whether the field holds a value the unpack stored that its range or
// choices do not allow (a list index past the choices, a value no choice
// has, a number off the range or its grid, a reference past the records).
bool dbIsLoadedValueOutside(const Am_Object& field);
