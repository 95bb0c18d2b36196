#include "common/generated_name.h"

#include "platform/db/db_recset.h"

#include <cstdio>

std::string GeneratedName(const char* format, int number)
{
    char name[64];
    std::snprintf(name, sizeof name, format, number);
    return name;
}

Am_Value FollowGeneratedName(Am_Constraint_Context& cc, const Am_Object& self, const char* format)
{
    Am_Value present = self.Get(SLOT_VALUE);
    if (!present.Valid() && self.Get_Prototype().Valid())
        present = self.Get_Prototype().Get(SLOT_VALUE);
    const Am_Object record = self.Get_Owner();
    if (!record.Valid() || !record.Get(SLOT_RECORD_NUMBER).Valid())
        return present;   // the prototype's field
    // Runs again when the record is renumbered (an insert, a delete or a
    // move before it), and only then: the edits of the rest of the set
    // leave its name alone.
    const int number = record.Get(cc, SLOT_RECORD_NUMBER).AsInt();
    const CDbRecSet set(record.Get_Object(SLOT_OWNER_RECSET));
    const Am_Object prototype = set.Valid() ? set.GetPrototype() : Am_Object();
    const Am_Object placeholder = prototype.Valid() ? prototype.Get_Object(self.Get_Key()) : Am_Object();
    const std::string text = present.AsString();
    const std::string own = GeneratedName(format, number);
    const Am_Value last = self.Get(SLOT_LAST_REC_NAME);
    const bool generated = text == own || (last.IsString() && text == last.AsString()) ||
                           (placeholder.Valid() && text == placeholder.Get(SLOT_VALUE).AsString());
    if (generated) {
        self.Set(SLOT_LAST_REC_NAME, Am_Value(own));
        return Am_Value(own);
    }
    // A name of the record's own stays. The name last given is kept: typed
    // again, it is the program's name once more and follows the record.
    return present;
}
