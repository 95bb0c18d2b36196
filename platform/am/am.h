// The object system: values, objects, formulas, method wrappers, slot keys.
#pragma once

#include "platform/am/am_formula.h"
#include "platform/am/am_object.h"
#include "platform/am/am_slots.h"
#include "platform/am/am_value.h"
