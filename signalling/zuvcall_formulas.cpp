// Formulas of the Zuv calls that the Pilvan and DTMF calls use too.
#include "signalling/signalling.h"

#include "common/cap_formulas.h"
#include "common/doc_state.h"
#include "signalling/zuvsys_db.h"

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

// One blank item, then the alias of each conventional personality in record
// order; with `transmitOnly` a receive-only personality (its flag applies,
// is valid and is on) is left out.
Am_Value CnvPerAliases(Am_Constraint_Context& cc, bool transmitOnly)
{
    Am_Value_List list;
    list.Add(Am_Value(std::string(14, ' ')), Am_TAIL, false);
    const CDbRecSet personalities(DbPart(kCnvPerSet));
    const int n = personalities.Valid() ? personalities.GetNumberOfRecords(cc) : 0;
    for (int i = 1; i <= n; ++i) {
        const Am_Object record = personalities.GetRecord(cc, i);
        if (transmitOnly) {
            const Am_Object rxOnly = record.Get_Object(kCnvPerRxOnly);
            if (!rxOnly.Valid() || !Flag(cc, rxOnly, SLOT_APPLICABLE) || !Flag(cc, rxOnly, SLOT_VALID) ||
                Flag(cc, rxOnly, SLOT_VALUE))
                continue;
        }
        const Am_Object alias = record.Get_Object(kCnvPerAlias);
        list.Add(alias.Valid() ? alias.Get(cc, SLOT_VALUE) : Am_Value(std::string()), Am_TAIL, false);
    }
    return Am_Value(list);
}

} // namespace

// The aliases beside the base-personality choices: one blank item, then the
// alias of each conventional personality that can transmit (its receive-only
// flag applies, is valid and is off), in record order.
Am_Formula makeRvtPerAlsList(
    [](Am_Constraint_Context& cc, Am_Object&) -> Am_Value { return CnvPerAliases(cc, true); }, "makeRvtPerAlsList");

// The same aliases with the receive-only personalities kept. While the
// aliases are converted for a transfer the choices stay as they are, so that
// a text restored from the codeplug finds its entry.
Am_Formula makeRvtPerAlsListAlt(
    [](Am_Constraint_Context& cc, Am_Object& self) -> Am_Value {
        if (g_bAliasConversionActive != 0)
            return self.Get(SLOT_CHOICE_LIST);
        return CnvPerAliases(cc, false);
    },
    "makeRvtPerAlsListAlt");

// The Zuv system of a call applies on a Zuv model whose radio shows or
// decodes IDs or has radio calls, when radio-call encode is possible and at
// least one Zuv system exists.
Am_Formula bZuvSysApplicable(
    [](Am_Constraint_Context& cc, Am_Object& self) -> Am_Value {
        if (!bZuvCapApplicable(cc, self).AsBool())
            return false;
        const bool display = bDispApplicable(cc, self).AsBool();
        const bool pttId = bPttIdDecCapApplicable(cc, self).AsBool();
        const bool radCall = bRadCallCapApplicable(cc, self).AsBool();
        if (!display && !pttId && !radCall)
            return false;
        if (!bRadCallEncCapApplicable(cc, self).AsBool())
            return false;
        const CDbRecSet systems(DbPart(ZUVSYS_RECSET));
        return systems.Valid() && systems.GetNumberOfRecords(cc) > 0;
    },
    "bZuvSysApplicable");
