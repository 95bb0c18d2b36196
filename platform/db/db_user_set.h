// A value the user set through a window is the user's, even where it is the
// very value the window showed for a stored code it could not show: the
// field no longer holds what was read (dbHoldsLoadedValue answers false), and
// the pack writes what it holds instead of the bits read.
#pragma once

#include "platform/db/db.h"

#include <initializer_list>

constexpr Am_Slot_Key SLOT_SET_BY_USER = 948; // (ours) true once the user set the field
void dbNoteSetByUser(const Am_Object& field);
// True once the user set the field, or one of the fields it is worked out
// from (dbNoteDerivedFrom).
bool dbIsSetByUser(const Am_Object& field);

// While a user's set of a field is applied (the write and every formula it
// sets going), a field whose value a formula changes is the user's too: a
// package that presets the pins, a choice that copies itself to its
// transmit side, a fill or a wizard that fills the zones. What is worked out
// from such a field then follows it (dbNoteDerivedFrom), and a value the load
// kept as read there loses its mark. Only the value and the index of a field
// count, and only where they change. Scopes nest; the outermost decides.
// The outermost scope keeps the write watcher it replaces (it still sees
// every write meanwhile) and puts it back when it ends. Adding, inserting,
// moving and deleting records from a window are user's actions too: a
// reference the edit moves onto its record's new number is the user's.
class CDbUserAction {
public:
    CDbUserAction();
    ~CDbUserAction();
    CDbUserAction(const CDbUserAction&) = delete;
    CDbUserAction& operator=(const CDbUserAction&) = delete;
};
// True while a user's action is applied.
bool dbInUserAction();

// A field the user never sets, which the program works out from fields the
// user sets (the code a list's choice is stored as, a flag a formula gives
// from a choice): it counts as set by the user once one of `from` is, so
// that a value the load kept as read there loses its mark at once and a save
// writes what the program works out instead of the bits read. While none of
// `from` is set, a save's preparation that writes it for the image changes
// nothing the user did, and a code kept as read stays marked. The keys name
// fields of the same record or object, or of a record that holds its record
// set (a group's code worked out from its personality). Noted on a
// prototype's field, it holds for its instances. The one rule every kept
// value follows: the marks (dbHoldsLoadedValue) and the bits a save gives
// back (the converter) both ask dbIsSetByUser.
constexpr Am_Slot_Key SLOT_DERIVED_FROM = 951; // (ours) the keys of the fields it is worked out from
void dbNoteDerivedFrom(const Am_Object& field, std::initializer_list<Am_Slot_Key> from);
// A field a step before the pack copies from a field of a record elsewhere
// (a flat alias table from the aliases of the groups, the codeplug's phone
// rows from the phone list): the same rule, noted as the step copies. Once
// the user has set the source, the copy counts as set too.
void dbNoteCopiedFrom(const Am_Object& copy, const Am_Object& source);

// A code the image stores for a value the load reads as valid, and which the
// pack would write with another code (an ID stored as 0 reads as ID 1, which
// is written as 1; an access rate stored as 0 reads as "600"): no value kept
// as read, so the field reads valid and no message names it, and the code
// goes back as stored. Noted on the field after the unpack, with the index
// (a list or a reference) or the value the field then holds; dbStoredCode
// gives the code while the field still holds that and the user has not set
// it (dbIsSetByUser), and the pack writes it.
constexpr Am_Slot_Key SLOT_STORED_CODE = 952;       // (ours) the code stored
constexpr Am_Slot_Key SLOT_STORED_CODE_READ = 953;  // (ours) the index or value it was read as
void dbNoteStoredCode(const Am_Object& field, int code);
// True, with the code, while the stored code stands.
bool dbStoredCode(const Am_Object& field, int& code);
