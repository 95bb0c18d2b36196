// Formula installers: put a constraint formula on one field of a record
// set's prototype and of every record it already has (also of a record set
// nested in the records of another), with the install protocol of the field
// database; and two list helpers of the features' selection-list formulas.
//
// Install protocol on one field object (slot s, formula f):
//   1. for slot 801 of a field listed by IsSingleConstraintField, switch the
//      slot to single-constraint mode, so that f replaces what it held;
//   2. Set(s, f);
//   3. Set_Single_Constraint_Mode(s, false), always: later value edits of
//      the slot leave the formula in place.
#pragma once

#include "platform/db/db.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// True for the 27 fields whose applicability (801) formulas replace what
// the slot held.
bool IsSingleConstraintField(Am_Slot_Key fieldKey);

// Installs the formula on one field object by the protocol above; a null
// field or an empty formula installs nothing.
void InstallFormulaOnField(const Am_Object& field, Am_Slot_Key fieldKey, Am_Slot_Key slot, const Am_Formula& formula);

// Installs the formula on one field object; with replace the slot is first
// put in single-constraint mode, so that the formula replaces what the slot
// held. A null field or an empty formula installs nothing.
void InstallFormula(const Am_Object& field, Am_Slot_Key slot, const Am_Formula& formula, bool replace = false);

// On the field of the prototype, then of records 1..n of the set. Nothing at
// all is installed when the prototype holds no object under the field key.
// Callers pass the set's prototype (slot 904) as the prototype.
void SetFormulaOnRecSetField(const CDbRecSet& recSet, const Am_Object& prototype, Am_Slot_Key fieldKey,
                             Am_Slot_Key slot, const Am_Formula& formula);

// On the field of a record set held under childSetKey: the child set of the
// parent object (callers pass the parent set's prototype), its prototype and
// records, then the records of the child set of every record of the parent
// set (the prototypes of those per-record child sets are not touched).
void SetFormulaOnChildRecSetField(const CDbRecSet& parentSet, const Am_Object& parentObject, Am_Slot_Key childSetKey,
                                  Am_Slot_Key fieldKey, Am_Slot_Key slot, const Am_Formula& formula);

// Appends the items of source after its first one to destination, when the
// source holds more than one item; returns a copy of destination.
Am_Value_List AppendListWithoutFirst(Am_Value_List& destination, const Am_Value_List& source);

// The last few choice lists a formula made, each under the key it was made
// from (the formulas of one set run record after record with the same
// inputs): Find gives a shared copy of a kept list whose key matches, Keep
// keeps a new one in place of the oldest once N are kept. Lists copy on
// change, so a caller that edits its list edits its own.
template <class Key, std::size_t N>
class RecentLists {
public:
    template <class Same>
    bool Find(Same same, Am_Value_List& list) const
    {
        for (const Entry& e : kept_)
            if (same(e.key)) {
                list = e.list;
                list.Start();
                return true;
            }
        return false;
    }

    void Keep(Key key, const Am_Value_List& list)
    {
        if (kept_.size() < N) {
            kept_.push_back({std::move(key), list});
            return;
        }
        kept_[next_] = {std::move(key), list};
        next_ = (next_ + 1) % N;
    }

private:
    struct Entry {
        Key key;
        Am_Value_List list;
    };
    std::vector<Entry> kept_;
    std::size_t next_ = 0;
};

// The heads, then the items after the first of each source list (a null
// source adds nothing). The selection lists of every record of a set are
// built from the same companion lists: a call whose heads and sources share
// their items with a recent call gets that call's list back, built once and
// shared (lists copy on change, so a caller that edits its list edits its
// own). Only lists of texts are kept for reuse.
Am_Value_List JoinListsWithoutFirst(std::initializer_list<const char*> heads,
                                    std::initializer_list<const Am_Value_List*> sources);

// A list of fixed texts (the choices a formula offers record after record):
// every call with the same texts gets the same shared list, made once.
Am_Value_List FixedTextList(std::initializer_list<const char*> texts);

// ---- Record references, each declared once
//
// A record reference is a field the user chooses a record in: a
// personality, a zone or a channel (Records), a talk group of the JX
// personality its record chose (Groups), a signalling system (Systems).
// Its declaration says where the field is, which field the window shows,
// the hidden lists that name the chosen record by its identity (each a list
// synchronised with one record set; none: the shown field is itself the
// reference; a shown list offering the records of several sets, not all of
// them followed by a hidden list, keeps the record it names in its own slot
// SLOT_REC_REF_TARGET), the shown list's none entry, and the fields the codeplug
// stores the choice in. Following by identity, what a delete leaves and the
// "nothing chosen" rule of the pack all read it:
//  - an insert, delete or move of other records leaves the shown field on
//    the record it named, under its new number;
//  - a delete of the named record leaves the shown list's none entry, or,
//    where the list has none, nothing chosen, which the save refuses by
//    name (PackReferenceCode).
enum class RefNames { Records, Groups, Systems };

struct RecordReference {
    Am_Slot_Key holder;     // part of the database root: a record set or an object
    Am_Slot_Key childSet;   // 0, or the child set of holder's records whose records hold the field
    Am_Slot_Key shown;      // the field the window shows
    RefNames names;
    std::vector<Am_Slot_Key> hidden;   // lists following the named record; empty: shown is the reference
    const char* none;       // the shown list's none entry; null: a lost record is refused by name
    std::vector<Am_Slot_Key> codes;    // where the codeplug stores the choice
};

// Every record reference of the field database (a model has those whose
// holder and fields its database holds).
const std::vector<RecordReference>& RecordReferences();
// The declaration of the shown field under the key, or null.
const RecordReference* FindRecordReference(Am_Slot_Key shown);
// The declaration that stores its choice in the field under the key, or null.
const RecordReference* FindReferenceOfCode(Am_Slot_Key code);
// The reference objects of a field: the field itself when it is a
// reference (a CDbRecRefIndex) or a synchronised list's, else null.
CDbRecRefIndex RecRefOf(const Am_Object& field);

// The shown field of a declared reference, seen from its formula that
// makes its list. Made, it reads every hidden list of the declaration
// through cc, whatever the shown text names: the formula runs again when
// any of them moves to another record, also while the list shows a fixed
// entry (a choice made since names a record).
//
// Entry gives the entry of the shown list `list` that names the record the
// hidden sibling under hiddenKey names. The record is
// followed by its identity, not by the text either list held: when the set
// moves, inserts or deletes records the entry is that record's under its
// new number.
//  - The sibling names a record: the position in list of the sibling's
//    choice for that record (0 when list does not offer it).
//  - The sibling selects one of its fixed items (its "Нет"): -1, it names
//    no record and the shown choice stays as it is.
//  - The sibling's record was deleted: the position of the declaration's
//    none entry in list; 0 where it has none, which leaves nothing selected
//    and the save refuses it by name.
//  - A sibling missing, invalid or with nothing selected: 0.
// A sibling that lists no record set is found by its text.
class ShownReference {
public:
    ShownReference(Am_Constraint_Context& cc, const Am_Object& shown);
    int Entry(Am_Slot_Key hiddenKey, const Am_Value_List& list) const;

private:
    Am_Constraint_Context& cc_;
    Am_Object shown_;
    const RecordReference* declared_;
};

// The position in list of the none entry of the declaration of the shown
// field; 0 where it has none (or list does not offer it).
int DeclaredNoneEntry(const Am_Object& shown, const Am_Value_List& list);

// The record a declared reference names now: the record of the hidden list
// that selects the shown text, or the reference's own (a list that follows
// a record itself keeps it in its slot 935); null for none, a fixed entry,
// nothing chosen or a record a delete took.
Am_Object ReferencedRecord(const Am_Object& shown);

// True when the shown field of a declared reference applies, has nothing
// chosen, and the record its reference named (through a hidden list, or its
// own) was deleted with nothing chosen since.
bool ReferenceLostItsRecord(const Am_Object& shown);

// What a delete of the named record leaves in a shown field whose own
// formula selects: the declaration's none entry, selected (true); false
// when the field lost no record or its list has no none.
bool SelectNoneForLostRecord(const Am_Object& shown);

// What a delete leaves in the declared references of a database whose shown
// field is itself the list of a set's records (no hidden lists): where the
// declaration has a none entry, a formula on each such field (its slot
// SLOT_NONE_ON_DELETE, of the prototype and of every record) selects it once
// the record the list named is deleted and nothing was chosen since. The
// features' own formulas do the same for the references with hidden lists
// (SelectNoneForLostRecord, ShownReference). Called once the features have
// set up their constraints.
constexpr Am_Slot_Key SLOT_NONE_ON_DELETE = 958;   // (ours) the formula above
void InstallRecordReferences(const Am_Object& root);

// A group reference (self) pointed into the groups of the personality its
// record now chooses. The group it named is followed by its identity: while
// the reference already points into those groups, inserts, moves and
// deletes of other groups leave it on its group, and a delete of its group
// leaves nothing chosen (refused by the save). Pointed into another
// personality's groups, it takes `wanted` (a number the load stored, the
// group chosen before), or the first group when the personality has no
// such group. Answers false when the personality has no group set.
bool FollowGroupReference(const Am_Object& self, const CDbRecSet& groups, int wanted);

// True when the hidden synchronised list's reference lost its record to a
// delete and nothing was chosen since (the list selects nothing).
bool SiblingRecordDeleted(const Am_Object& hidden);
