// Small builders the JX databases share.
#include "ltr/ltr_fields.h"

#include "common/db_assembly.h"
#include "identity/model_caps.h"
#include "ltr/ltr_resources.h"
#include "ltr/ltrper_db.h"

// Builds slot-key names, text lists, check fields and alias fields for the JX databases; the texts
// are registered first because MakeSlotKeyName works from text ids.
void RegisterLtrKeyNames(const LtrKeyName* names, std::size_t count)
{
    RegisterLtrStrings();
    for (std::size_t i = 0; i < count; ++i)
        Am_Register_Slot_Key(names[i].key,
                             MakeSlotKeyName(static_cast<int>(names[i].block), static_cast<int>(names[i].field)));
}

CDbListInfo LtrTextList(const char* const* items, std::size_t count, int initialIndex)
{
    Am_Value_List list;
    for (std::size_t i = 0; i < count; ++i)
        list.Add(Am_Value(items[i]));
    return CDbListInfo::Make(list, initialIndex, nullptr);
}

Am_Object LtrBool(bool value) { return qelBoolObj.Create().Set(SLOT_VALUE, value); }

Am_Object LtrNewAliasField()
{
    // The length limit is read from the current model when the field is created, so the model must
    // be known by then.
    return qelStringObj.Create()
        .Set(SLOT_VALUE, Am_Value(kLtrNewAlias))
        .Set(SLOT_MAX_LENGTH, GetModelMaxAliasLen());
}
