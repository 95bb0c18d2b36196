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

// The shown list of a reference (a list whose entries are its own fixed
// texts and the choices of hidden siblings, each a list synchronised with a
// record set) selects the entry of the record a hidden sibling names. The
// record is followed by its identity, the sibling's reference, not by the
// text either list held: when the set moves, inserts or deletes records the
// entry is that record's under its new number.
//  - The sibling names a record: the position in list of the sibling's
//    choice for that record (0 when list does not offer it).
//  - The sibling selects one of its fixed items (its "Нет"): -1, it names
//    no record and the shown choice stays as it is (the sibling follows the
//    shown list there: a text it cannot read, a none).
//  - The sibling's record was deleted: deletedEntry, the shown list's own
//    none entry ("Нет", "Без базового", "Не назначено"); 0 where the list
//    has none, which leaves nothing selected and the save refuses it by
//    name.
//  - A sibling missing, invalid or with nothing selected: 0.
// A sibling that lists no record set is found by its text. Every sibling of
// siblingKeys is read through cc, whatever the shown text names: the
// formula runs again when any of them moves to another record, also while
// the list shows a fixed entry (a choice made since names a record).
int GetSiblingRecordListIndex(Am_Constraint_Context& cc, const Am_Object& field, Am_Slot_Key siblingKey,
                              const Am_Value_List& list, int deletedEntry);
void TrackSiblingRecords(Am_Constraint_Context& cc, const Am_Object& field,
                         std::initializer_list<Am_Slot_Key> siblingKeys);

// True when the hidden synchronised list's reference lost its record to a
// delete and nothing was chosen since (the list selects nothing).
bool SiblingRecordDeleted(const Am_Object& hidden);
