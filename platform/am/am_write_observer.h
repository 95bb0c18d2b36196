// A watch on the writes of every object, for a layer above that must know
// what changed while it applies something (the database's user actions).
#pragma once

#include "platform/am/am_object.h"

// Called after a write changed a slot's value while it is set: a write from
// outside, or a formula's result. It may write other slots (its own writes
// are undone with the edit). Answers the observer set before (null: none).
using Am_Write_Observer = void (*)(const Am_Object& object, Am_Slot_Key key);
Am_Write_Observer Am_Set_Write_Observer(Am_Write_Observer observer);
