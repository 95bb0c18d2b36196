// A value the user set through a window is the user's, even where it is the
// very value the window showed for a stored code it could not show: the
// field no longer holds what was read (dbHoldsLoadedValue answers false), and
// the pack writes what it holds instead of the bits read.
#pragma once

#include "platform/db/db.h"

constexpr Am_Slot_Key SLOT_SET_BY_USER = 948; // (ours) true once the user set the field
void dbNoteSetByUser(const Am_Object& field);
bool dbIsSetByUser(const Am_Object& field);
