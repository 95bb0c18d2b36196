// Formulas of the Zuv calls: the kind of call and its IDs, the options, the
// generated call name, and the alias lists and system test that the Zuv
// messages and statuses and the Pilvan and DTMF calls use too. A field k
// below is the field of the same record; reads that must recompute the
// formula go through the constraint context.
#include "signalling/signalling.h"
#include "signalling/zuvcall_db.h"

#include "common/cap_formulas.h"
#include "common/doc_state.h"
#include "common/generated_name.h"
#include "identity/model_caps.h"
#include "signalling/sigcfg_db.h"
#include "signalling/zuvsys_db.h"

#include <cstdio>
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

// Slots of the conventional personalities' record set that hold the two
// alias lists once for every call, message and status that offers them
// (each offers the list its own formula reads from there).
constexpr Am_Slot_Key kSharedTransmitAliases = 0xFB00;
constexpr Am_Slot_Key kSharedAllAliases = 0xFB01;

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

Am_Formula sharedTransmitAliases([](Am_Constraint_Context& cc, Am_Object&) -> Am_Value { return CnvPerAliases(cc, true); },
                                 "sharedTransmitAliases");
Am_Formula sharedAllAliases([](Am_Constraint_Context& cc, Am_Object&) -> Am_Value { return CnvPerAliases(cc, false); },
                            "sharedAllAliases");

// The list as the personalities' record set holds it for all (made once
// however many offer it), or made here where the set holds none.
Am_Value SharedCnvPerAliases(Am_Constraint_Context& cc, bool transmitOnly)
{
    const Am_Object set = DbPart(kCnvPerSet);
    const Am_Slot_Key key = transmitOnly ? kSharedTransmitAliases : kSharedAllAliases;
    if (set.Valid() && set.Get_Constraint(key).Valid())
        return set.Get(cc, key);
    return CnvPerAliases(cc, transmitOnly);
}

// A call can be made: PTT ID decode, radio-check encode or a call capability
// (each evaluated, so that the formula follows all three).
bool CallCapable(Am_Constraint_Context& cc, Am_Object& self)
{
    const bool pttId = bPttIdDecCapApplicable(cc, self).AsBool();
    const bool radioCheck = bRadCheckEncCapApplicable(cc, self).AsBool();
    const bool call = bCallCapApplicable(cc, self).AsBool();
    return pttId || radioCheck || call;
}

int IdType(Am_Constraint_Context& cc, Am_Object& self)
{
    const Am_Object type = self.Get_Sibling(cc, ZUVCALL_ID_TYPE);
    return type.Valid() ? type.Get(cc, SLOT_LIST_INDEX).AsInt() : 0;
}

bool IdValueWithin(Am_Constraint_Context& cc, Am_Object& self, long low, long high)
{
    const Am_Value v = self.Get(cc, SLOT_VALUE);
    if (!v.Valid())
        return false;
    const long n = v.AsLong();
    return n >= low && n <= high;
}

} // namespace

Am_Formula bCallFormatApplicable([](Am_Constraint_Context& cc, Am_Object& self) -> Am_Value {
    return CallCapable(cc, self);
}, "bCallFormatApplicable");

// An ID type a radio holds that the list cannot show (past "Общий вызов")
// keeps the call's ID as an individual one, so that it goes back as stored.
Am_Formula bIndivIdApplicable([](Am_Constraint_Context& cc, Am_Object& self) -> Am_Value {
    const bool capable = CallCapable(cc, self);
    const int type = IdType(cc, self);
    return capable && (type == ZUVCALL_INDIVIDUAL || type > ZUVCALL_ALL);
}, "bIndivIdApplicable");

Am_Formula bGrpIdApplicable([](Am_Constraint_Context& cc, Am_Object& self) -> Am_Value {
    const bool capable = CallCapable(cc, self);
    return capable && IdType(cc, self) == ZUVCALL_GROUP;
}, "bGrpIdApplicable");

Am_Formula bFleetIdApplicable([](Am_Constraint_Context& cc, Am_Object& self) -> Am_Value {
    const bool capable = CallCapable(cc, self);
    const int type = IdType(cc, self);
    return capable && (type == ZUVCALL_GROUP || type == ZUVCALL_FLEET);
}, "bFleetIdApplicable");

Am_Formula bIndivIdValid([](Am_Constraint_Context& cc, Am_Object& self) -> Am_Value {
    return IdValueWithin(cc, self, 1, kZuvCallIndivIdMax);
}, "bIndivIdValid");

Am_Formula bGroupIdValid([](Am_Constraint_Context& cc, Am_Object& self) -> Am_Value {
    return IdValueWithin(cc, self, 0, 255);
}, "bGroupIdValid");

Am_Formula bFleetIdValid([](Am_Constraint_Context& cc, Am_Object& self) -> Am_Value {
    return IdValueWithin(cc, self, 0, 15);
}, "bFleetIdValid");

// An acknowledgement is awaited only after an individual call of a radio
// that encodes radio checks or call alerts.
Am_Formula bAckExpectedApplicable([](Am_Constraint_Context& cc, Am_Object& self) -> Am_Value {
    const bool check = bRadCheckEncCapApplicable(cc, self).AsBool();
    const bool alert = bCallAlertEncCapApplicable(cc, self).AsBool();
    const bool individual = bIndivIdApplicable(cc, self).AsBool();
    return (check || alert) && individual;
}, "bAckExpectedApplicable");

Am_Formula bCallAlsApplicable([](Am_Constraint_Context& cc, Am_Object& self) -> Am_Value {
    const bool display = bDispApplicable(cc, self).AsBool();
    const bool capable = CallCapable(cc, self);
    return display && capable;
}, "bCallAlsApplicable");

Am_Formula bStripEktoNemraApplicable([](Am_Constraint_Context& cc, Am_Object& self) -> Am_Value {
    const bool encode = bRadCallEncCapApplicable(cc, self).AsBool();
    return encode && CurrentModelCaps().zuvCnvCapable != 0;
}, "bStripEktoNemraApplicable");

// Remote-monitor encoding of the advanced emergency settings: its value,
// applicability and validity all true.
Am_Formula isRemMonEncEnabled([](Am_Constraint_Context& cc, Am_Object&) -> Am_Value {
    const Am_Object emer = DbPart(EMER_OBJ);
    const Am_Object enc = emer.Valid() ? emer.Get_Object(EMER_REM_MON_ENC) : Am_Object();
    if (!enc.Valid())
        return false;
    const bool value = Flag(cc, enc, SLOT_VALUE);
    const Am_Value applies = enc.Get(cc, SLOT_APPLICABLE);
    const Am_Value valid = enc.Get(cc, SLOT_VALID);
    const bool applicable = !applies.Valid() || applies.AsBool();
    const bool checked = !valid.Valid() || valid.AsBool();
    return value && applicable && checked;
}, "isRemMonEncEnabled");

// A new call is named "Zuv Call n" and renamed when the calls are
// renumbered, until the user gives it a name of his own.
Am_Formula getZUVCallAliasRecName([](Am_Constraint_Context& cc, Am_Object& self) -> Am_Value {
    return FollowGeneratedName(cc, self, "Zuv Call %d");
}, "getZUVCallAliasRecName");

// The aliases beside the base-personality choices: one blank item, then the
// alias of each conventional personality that can transmit (its receive-only
// flag applies, is valid and is off), in record order.
Am_Formula makeRvtPerAlsList(
    [](Am_Constraint_Context& cc, Am_Object&) -> Am_Value { return SharedCnvPerAliases(cc, true); },
    "makeRvtPerAlsList");

// The same aliases with the receive-only personalities kept. While the
// aliases are converted for a transfer the choices stay as they are, so that
// a text restored from the codeplug finds its entry.
Am_Formula makeRvtPerAlsListAlt(
    [](Am_Constraint_Context& cc, Am_Object& self) -> Am_Value {
        if (g_bAliasConversionActive != 0)
            return self.Get(SLOT_CHOICE_LIST);
        return SharedCnvPerAliases(cc, false);
    },
    "makeRvtPerAlsListAlt");

void InstallSharedCnvPerAliasLists()
{
    const Am_Object set = DbPart(kCnvPerSet);
    if (!set.Valid())
        return;
    if (!set.Get_Constraint(kSharedTransmitAliases).Valid())
        set.Set(kSharedTransmitAliases, sharedTransmitAliases);
    if (!set.Get_Constraint(kSharedAllAliases).Valid())
        set.Set(kSharedAllAliases, sharedAllAliases);
}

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
