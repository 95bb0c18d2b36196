// Formulas of the Zuv calls that the Pilvan and DTMF calls use too.
#include "signalling/signalling.h"

#include "common/doc_state.h"

#include <string>

namespace {

constexpr Am_Slot_Key kCnvPerSet = 4200;
constexpr Am_Slot_Key kCnvPerRxOnly = 4201;
constexpr Am_Slot_Key kCnvPerAlias = 4207;

bool Flag(Am_Constraint_Context& cc, const Am_Object& field, Am_Slot_Key slot)
{
    const Am_Value v = field.Get(cc, slot);
    return v.Valid() && v.AsBool();
}

} // namespace

// The aliases beside the base-personality choices: one blank item, then the
// alias of each conventional personality that can transmit (its receive-only
// flag applies, is valid and is off), in record order.
Am_Formula makeRvtPerAlsList(
    [](Am_Constraint_Context& cc, Am_Object&) -> Am_Value {
        Am_Value_List list;
        list.Add(Am_Value(std::string(14, ' ')), Am_TAIL, false);
        const CDbRecSet personalities(DbPart(kCnvPerSet));
        const int n = personalities.Valid() ? personalities.GetNumberOfRecords(cc) : 0;
        for (int i = 1; i <= n; ++i) {
            const Am_Object record = personalities.GetRecord(cc, i);
            const Am_Object rxOnly = record.Get_Object(kCnvPerRxOnly);
            if (!rxOnly.Valid() || !Flag(cc, rxOnly, SLOT_APPLICABLE) || !Flag(cc, rxOnly, SLOT_VALID) ||
                Flag(cc, rxOnly, SLOT_VALUE))
                continue;
            const Am_Object alias = record.Get_Object(kCnvPerAlias);
            list.Add(alias.Valid() ? alias.Get(cc, SLOT_VALUE) : Am_Value(std::string()), Am_TAIL, false);
        }
        return Am_Value(list);
    },
    "makeRvtPerAlsList");
