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
// Its declaration, one row of RecordReferences, says everything the roads
// that follow it need:
//  - where the field is (holder, childSet) and which field the window shows;
//  - the record sets it may name (targets) and, for each, where the shown
//    list takes that set's records from: the hidden list synchronised with
//    the set, or the set itself (the shown field is a list of the set's
//    records or a reference into it, or a shown list of several sets makes
//    the set's entries itself, with the target's format);
//  - for a talk group, the shown field of the same record whose personality
//    holds the groups (within);
//  - the shown list's none entry: always its first entry, made from the
//    row's text by every list that shows it (null: there is none);
//  - the fields the codeplug stores the choice in.
// A shown list of several sets notes beside its texts, entry by entry, the
// record each names (SLOT_REF_RECORDS, written by ShownChoicesBuilder): the
// entry chosen tells the record, whichever set it is in, and no road reads
// it from the text. Following by identity, what a delete leaves, the group
// a reference offers and the "nothing chosen" rule of the pack all read the
// row:
//  - an insert, delete or move of other records leaves the shown field on
//    the record it named, under its new number;
//  - a delete of the named record leaves the shown list's none entry, or,
//    where the list has none, nothing chosen, which the save refuses by
//    name (PackReferenceCode).
// A new reference is one row.
enum class RefNames { Records, Groups, Systems };

// A record set a reference may name, and where its shown list takes the
// set's records from.
struct RefTarget {
    RefTarget(Am_Slot_Key set_, Am_Slot_Key hidden_ = 0, const char* format_ = nullptr)
        : set(set_), hidden(hidden_), format(format_)
    {
    }
    Am_Slot_Key set;        // a part of the root; for a talk group the group set of the personality record
    Am_Slot_Key hidden;     // the hidden list synchronised with the set; 0: the set itself
    const char* format;     // a shown list of several sets that makes the set's entries itself: record n's text
};

struct RecordReference {
    RecordReference(Am_Slot_Key holder, Am_Slot_Key childSet, Am_Slot_Key shown, RefNames names,
                    std::vector<RefTarget> targets, const char* none, std::vector<Am_Slot_Key> codes,
                    Am_Slot_Key within = 0);

    Am_Slot_Key holder;     // part of the database root: a record set or an object
    Am_Slot_Key childSet;   // 0, or the child set of holder's records whose records hold the field
    Am_Slot_Key shown;      // the field the window shows
    RefNames names;
    std::vector<RefTarget> targets;
    const char* none;       // the shown list's none entry (its first); null: a lost record is refused by name
    std::vector<Am_Slot_Key> codes;    // where the codeplug stores the choice
    Am_Slot_Key within;     // a talk group: the shown field of the personality that holds the groups
    std::vector<Am_Slot_Key> hidden;   // the targets' hidden lists (none: shown is the reference)

    // The target whose hidden list is the field under key, or null.
    const RefTarget* TargetOfHidden(Am_Slot_Key key) const;
};

// Every record reference of the field database (a model has those whose
// holder and fields its database holds).
const std::vector<RecordReference>& RecordReferences();
// The declaration of the shown field under the key, or null.
const RecordReference* FindRecordReference(Am_Slot_Key shown);
// The declaration that stores its choice in the field under the key, or null.
const RecordReference* FindReferenceOfCode(Am_Slot_Key code);
// The declaration one of whose hidden lists is the field under the key, or null.
const RecordReference* FindReferenceOfHidden(Am_Slot_Key hidden);
// The none entry of the shown field under the key, as its list shows it;
// null when the declaration has none (or there is no declaration).
const char* DeclaredNone(Am_Slot_Key shown);
// The record reference objects of a field: the field itself when it is a
// reference (a CDbRecRefIndex) or a synchronised list's, else null.
CDbRecRefIndex RecRefOf(const Am_Object& field);
// The part under key of the database the field belongs to (found without a
// dependency); a record prototype hangs from no root, and then the database
// in use answers.
Am_Object RootPartOf(const Am_Object& field, Am_Slot_Key key);

// ---- Shown lists of several sets
//
// Beside its texts a shown list keeps what its entries name, in runs: a
// number of fixed entries (its none, "Выбранная" ...), a set's records in
// order (the set's own record list, shared), or one record. A formula that
// makes the list makes both with a builder.
constexpr Am_Slot_Key SLOT_REF_RECORDS = 959;   // (ours) what the entries name

struct ShownChoices {
    Am_Value_List texts;
    Am_Value_List records;   // what the texts name, run by run (SLOT_REF_RECORDS)
};

// Makes the choices of the declared shown field `shown`: its fixed entries
// first, then the record entries of its targets. Every record of a set
// offers the same choices: the last few made are shared, not made again.
class ShownChoicesBuilder {
public:
    ShownChoicesBuilder(Am_Constraint_Context& cc, const Am_Object& shown);
    // A fixed entry.
    ShownChoicesBuilder& Head(const char* text);
    // The shown field's none (its declaration's text), as its first entry.
    ShownChoicesBuilder& None();
    // Every record entry of the target whose hidden list (or set, for a
    // target that has none) is under the key: the hidden list's choices
    // after its fixed items, or the set's records by the target's format;
    // read through the context. Nothing when the record has no such list.
    ShownChoicesBuilder& All(Am_Slot_Key target);
    // Those of them `keep` keeps (given each record number, from 1).
    template <class Keep>
    ShownChoicesBuilder& Some(Am_Slot_Key target, Keep keep)
    {
        const Source source = SourceOf(target);
        for (std::size_t i = 0; i < source.count; ++i)
            if (keep(static_cast<int>(i) + 1))
                pieces_.push_back({Piece::One, nullptr, source, i});
        return *this;
    }
    ShownChoices Done();

    // Where the entries of a target come from: the choices of its hidden
    // list after `first` fixed items, or (no hidden list) the set's records
    // by `format`; `records` is the set's record list, `count` the entries.
    struct Source {
        Am_Value choices;
        std::size_t first = 0;
        const char* format = nullptr;
        Am_Value records;
        std::size_t count = 0;
    };
    // A part of the list: one fixed text, every entry of a source, or its
    // entry `at`. Lists made of the same parts (the same shared lists of
    // their sources) are the same: every record of a set shares one.
    struct Piece {
        enum Kind { Head, All, One } kind;
        const char* text;
        Source source;
        std::size_t at;
    };

private:
    Source SourceOf(Am_Slot_Key target) const;

    Am_Constraint_Context& cc_;
    Am_Object shown_;
    const RecordReference* declared_;
    std::vector<Piece> pieces_;
};

// The entry of choices that names record (from 1), 0 when none does; the
// same in the choices a shown field keeps now.
int EntryOfRecord(const ShownChoices& choices, const Am_Object& record);
int EntryOfRecord(const Am_Object& shown, const Am_Object& record);

// Writes the records of the choices beside the shown field's texts (a
// formula then sets its choices, SLOT_CHOICE_LIST, from choices.texts).
void NoteShownRecords(const Am_Object& shown, const ShownChoices& choices);

// The live record the entry chosen in a shown list names; null for a fixed
// entry, nothing chosen, a record a delete took, or a list that keeps no
// records (one no builder made). Of a list of a set's records, or a
// reference, the record its reference follows (its target, whatever its
// number is yet). The tracked form reads the index, the records (or the
// target) and the record's deletion through the context.
Am_Object ShownRecord(const Am_Object& shown);
Am_Object ShownRecord(Am_Constraint_Context& cc, const Am_Object& shown);

// The fixed entry chosen in a shown list of several sets: its position (the
// fixed entries a builder makes come first); 0 when the entry chosen names
// a record, nothing is chosen, or the list is one no builder made. Read
// through the context.
int ChosenFixedEntry(Am_Constraint_Context& cc, const Am_Object& shown);

// The shown field of a declared reference, seen from its formula that
// makes its list. Made, it reads every hidden list of the declaration
// through cc: the formula runs again when any of them moves to another
// record, also while the list shows a fixed entry (a choice made since
// names a record).
//
// Entry gives the entry of `now` that names what the shown field names at
// present, by the record its chosen entry names (not by its text): when the
// sets move, insert or delete records the entry is that record's under its
// new number.
//  - A record: its position in now (0 when now does not offer it).
//  - A fixed entry (a head, its none): -1, the choice stays as it is.
//  - The record was deleted: the declaration's none entry; 0 where it has
//    none, which leaves nothing chosen and the save refuses it by name.
//  - Nothing chosen, or the field not valid: 0.
//  - A list no builder made (its first list, or one another formula wrote
//    with other texts): a fixed entry stays, any other the first entry.
class ShownReference {
public:
    ShownReference(Am_Constraint_Context& cc, const Am_Object& shown);
    int Entry(const ShownChoices& now) const;

private:
    Am_Constraint_Context& cc_;
    Am_Object shown_;
    const RecordReference* declared_;
};

// The index a hidden list of a declared reference takes from its shown
// field (its formula of SLOT_REC_REF_SOURCE): the entry of the record the
// shown field names when that record is of the hidden list's set; its first
// fixed item ("Нет") when the shown field names anything else; its present
// index while the shown field names nothing, does not apply or is not valid
// (the shown field is read through cc), and while the record the shown
// field names was just deleted (the hidden list keeps it lost).
int HiddenEntry(Am_Constraint_Context& cc, const Am_Object& hidden);

// The group set a talk-group reference points into: that of the personality
// record the shown field it is declared within names now (tracked); null
// when it names none, a fixed entry, or a record without groups.
CDbRecSet NamedGroups(Am_Constraint_Context& cc, const Am_Object& group);

// The position in list of the none entry of the declaration of the shown
// field: 1, its first entry; 0 where it has none (or the list is empty).
int DeclaredNoneEntry(const Am_Object& shown, const Am_Value_List& list);

// The record a declared reference names now: the record its chosen entry
// names (a shown list of several sets), or the reference's own (a list of a
// set's records, a reference); null for none, a fixed entry, nothing chosen
// or a record a delete took.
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
