// Small builders the JX databases share: slot-key names from a block text
// and a field text, list fields over fixed texts, check fields and the
// alias field of a new group or universal ID.
#pragma once

#include "platform/db/db.h"

#include <cstddef>

// A slot key and the texts of its name: the block text alone when field is 0.
struct LtrKeyName {
    Am_Slot_Key key;
    unsigned block;
    unsigned field;
};
// Registers the names, in order (the feature's texts are registered first).
void RegisterLtrKeyNames(const LtrKeyName* names, std::size_t count);
template <std::size_t N>
void RegisterLtrKeyNames(const LtrKeyName (&names)[N])
{
    RegisterLtrKeyNames(names, N);
}

// A list field over the texts, with the 1-based initial index.
CDbListInfo LtrTextList(const char* const* items, std::size_t count, int initialIndex);
template <std::size_t N>
CDbListInfo LtrTextList(const char* const (&items)[N], int initialIndex)
{
    return LtrTextList(items, N, initialIndex);
}

Am_Object LtrBool(bool value);
// 14 hyphens, at most the model's alias length.
Am_Object LtrNewAliasField();
