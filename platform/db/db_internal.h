// Shared inside the record database: the kinds of its objects and the
// prototypes its field kinds are made from.
#pragma once

#include "platform/am/am.h"

namespace db_internal {

enum Kind : int {
    KIND_RECSET = 0x4201,
    KIND_LIST = 0x4202,
    KIND_RANGE = 0x4203,
    KIND_RECREF = 0x4204,
};

// Field prototypes of the kinds: valid, applicable and editable like every
// field (instances of the framework's int field with their own value).
const Am_Object& ListPrototype();
const Am_Object& RangePrototype();
const Am_Object& RecRefPrototype();

// Extensions.
std::shared_ptr<Am_Object_Ext> RecSetExt();
std::shared_ptr<Am_Object_Ext> ListExt();
std::shared_ptr<Am_Object_Ext> RangeExt();
std::shared_ptr<Am_Object_Ext> StdGridRangeExt();   // ranges on the standard grid
std::shared_ptr<Am_Object_Ext> RecRefExt();

// The choices formula of synchronised lists and the maintain formula of references.
const Am_Formula& SyncChoicesFormula();
const Am_Formula& RecRefMaintainFormula();

// Formats one item of a synchronised list: the format with one integer
// conversion, or the format's text followed by the number.
std::string FormatItem(const std::string& format, int n);

} // namespace db_internal
