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

// A field the program works out from other fields of the same object for
// the codeplug only (the code a list's choice is stored as): the user never
// sets it, and it counts as set by the user once one of `from` is. A save's
// preparation that writes it for the image changes nothing the user did, so
// a code kept as read there stays marked until the user changes what it is
// worked out from. Noted on a prototype's field, it holds for its instances.
constexpr Am_Slot_Key SLOT_DERIVED_FROM = 951; // (ours) the keys of the fields it is worked out from
void dbNoteDerivedFrom(const Am_Object& field, std::initializer_list<Am_Slot_Key> from);
