// Pilvan systems: the formulas of the system fields. Every formula reads
// the fields of its own record as siblings, through the constraint context
// unless said otherwise.
#include "tones/pilvan.h"

#include "common/cap_formulas.h"
#include "common/doc_state.h"

namespace {

// Computes which fields of a Pilvan system apply, its call-alert choices and the link between tone
// codes and frequencies. Small helpers answer the shared questions, namely whether Rindo,
// call-alert or any call decoding is on and which call format is in force, and the formulas below
// combine them. Most reads go through the constraint context and so become dependencies. The long
// tone duration is the exception among the fields: it depends on the signalling configuration and
// not on the system's own record.
constexpr Am_Slot_Key kMdfPart = 4300;
constexpr Am_Slot_Key kSigCfgPart = 6401;
constexpr Am_Slot_Key kSigCfgCaEnc = 6411;   // call-alert encoding
constexpr Am_Slot_Key kSigCfgScEnc = 6412;   // Rindo encoding

// The order matters: a missing field gives false before its slots are read.
bool AppliesAndValid(Am_Constraint_Context& cc, const Am_Object& field)
{
    return field.Valid() && field.Get(cc, SLOT_APPLICABLE).AsBool() && field.Get(cc, SLOT_VALID).AsBool();
}

int Index(Am_Constraint_Context& cc, const Am_Object& field) { return field.Get(cc, SLOT_LIST_INDEX).AsInt(); }

bool RindoDecOn(Am_Constraint_Context& cc, const Am_Object& self)
{
    return self.Get_Sibling(cc, PILVANSYS_RINDO_DEC).Get(cc, SLOT_VALUE).AsBool();
}

// Index 1 stands for no call alert. A type that does not apply or is not valid counts as off,
// whatever its index.
bool CallAlertDecOn(Am_Constraint_Context& cc, const Am_Object& self)
{
    const Am_Object type = self.Get_Sibling(cc, PILVANSYS_CA_TYPE);
    return AppliesAndValid(cc, type) && Index(cc, type) > 1;
}

// Both answers are fetched before they are combined, so the result depends on both settings even
// when the first is already true.
bool CallDecOn(Am_Constraint_Context& cc, const Am_Object& self)
{
    const bool rindo = RindoDecOn(cc, self);
    const bool alert = CallAlertDecOn(cc, self);
    return rindo || alert;
}

// The call format of the record when it applies and is valid, else 0.
int CallFormat(Am_Constraint_Context& cc, const Am_Object& self)
{
    const Am_Object format = self.Get_Sibling(cc, PILVANSYS_CALL_FORMAT);
    // List indexes start at 1, so 0 cannot be mistaken for a format.
    return AppliesAndValid(cc, format) ? Index(cc, format) : 0;
}

// The signalling configuration of the database the object belongs to (found
// without a dependency); a record prototype hangs from no owner, and then
// the database in use answers.
Am_Object SigCfgOf(const Am_Object& self)
{
    // Climbs from owner to owner and keeps the last valid one, which ends up as the root; an
    // object without an owner is its own top.
    Am_Object top = self;
    for (Am_Object o = self.Get_Owner(); o.Valid(); o = o.Get_Owner())
        top = o;
    // The part kMdfPart serves as the mark of a database root. A prototype's top lacks it, and the
    // lookup then falls through to the database in use.
    if (top.Valid() && top.Get_Part(kMdfPart).Valid())
        return top.Get_Part(kSigCfgPart);
    return DbPart(kSigCfgPart);
}

bool EncoderOn(Am_Constraint_Context& cc, const Am_Object& sigCfg, Am_Slot_Key key)
{
    const Am_Object field = sigCfg.Get_Object(key);
    if (!field.Valid())
        return false;   // no signalling configuration: nothing is encoded
    // A switched-on encoder counts only while its field applies and is valid.
    return AppliesAndValid(cc, field) && field.Get(cc, SLOT_VALUE).AsBool();
}

#define PILVAN_FORMULA(name, ...)                                                                                 \
    Am_Formula name([]([[maybe_unused]] Am_Constraint_Context& cc, Am_Object& self) -> Am_Value __VA_ARGS__, #name)

} // namespace

PILVAN_FORMULA(bPilvanSysScDecEnApplicable, { return RindoDecOn(cc, self); });
PILVAN_FORMULA(bPilvanSysCaDecEnApplicable, { return CallAlertDecOn(cc, self); });
PILVAN_FORMULA(bPilvanSysCallDecEnApplicable, { return CallDecOn(cc, self); });

// Rindo decoding can be chosen only while the call-alert type is at index 1. makeCaTypeList holds
// the other side of this rule by dropping the alert choices while Rindo decoding is on, so the two
// settings exclude each other.
PILVAN_FORMULA(bScDecApplicable, {
    const bool capable = bRindoDecCapApplicable(cc, self).AsBool();
    const bool noAlert = Index(cc, self.Get_Sibling(cc, PILVANSYS_CA_TYPE)) == 1;
    return capable && noAlert;
});

// Needs an acknowledge type other than the first entry. With the one-entry list that
// DefinePilvanSysDb makes, the pretime does not apply.
PILVAN_FORMULA(bAckPretmApplicable, {
    const Am_Object type = self.Get_Sibling(cc, PILVANSYS_ACK_TYPE);
    return AppliesAndValid(cc, type) && Index(cc, type) != 1;
});

// Formats 1 (A-B) and 4 (A-B with a long B) use no tone C, and 0 means no format in force. Format
// 5, A-B with a long C, gives true.
PILVAN_FORMULA(bToneCApplicable, {
    if (!CallDecOn(cc, self))
        return false;
    const int format = CallFormat(cc, self);
    return format != 0 && format != 1 && format != 4;
});

// Only the formats 9 and 10 contain a tone D. These numbers are positions in kCallFormats, so an
// entry inserted there shifts them.
PILVAN_FORMULA(bToneDApplicable, {
    if (!CallDecOn(cc, self))
        return false;
    const int format = CallFormat(cc, self);
    return format == 9 || format == 10;
});

// One active encoder is enough. Both are read first, so switching either of them updates the
// result.
PILVAN_FORMULA(bLongToneDurApplicable, {
    const Am_Object sigCfg = SigCfgOf(self);
    const bool rindo = EncoderOn(cc, sigCfg, kSigCfgScEnc);
    const bool alert = EncoderOn(cc, sigCfg, kSigCfgCaEnc);
    return rindo || alert;
});

// Applies for index 3 of the alert type, or for Rindo decoding. An alert type that does not apply
// or is not valid gives false even with Rindo decoding on.
PILVAN_FORMULA(bAutoResetTimerTypeApplicable, {
    const Am_Object type = self.Get_Sibling(cc, PILVANSYS_CA_TYPE);
    if (!AppliesAndValid(cc, type))
        return false;
    const bool voice = Index(cc, type) == 3;
    return voice || RindoDecOn(cc, self);
});

// The entry for none is added in every case, so the list is never empty and index 1 keeps its
// meaning. With Rindo decoding on it is the only choice.
PILVAN_FORMULA(makeCaTypeList, {
    const bool alert = bCallAlertDecCapApplicable(cc, self).AsBool();
    const bool voice = bCallAlertwVoiceDecCapApplicable(cc, self).AsBool();
    Am_Value_List list;
    list.Add(Am_Value("Нет"), Am_TAIL, false);
    if (!RindoDecOn(cc, self)) {
        if (alert)
            list.Add(Am_Value("Оповещение о вызове"), Am_TAIL, false);
        if (voice)
            list.Add(Am_Value("Оповещ. о вызове с голос. передачей"), Am_TAIL, false);
    }
    return Am_Value(list);
});

// Rindo decoding is read without the context, so a later change of it does not by itself run this
// formula again; the capability is read with it. Index 2 is the first entry after none.
PILVAN_FORMULA(getDefaultCallAlertTypeIndex, {
    const bool rindo = self.Get_Sibling(PILVANSYS_RINDO_DEC).Get(SLOT_VALUE).AsBool();
    const bool alert = bCallAlertDecCapApplicable(cc, self).AsBool();
    return !rindo && alert ? 2 : 1;
});

// These four derive a tone's code from its frequency and the next four do the reverse, so a change
// to one direction needs its counterpart checked.
PILVAN_FORMULA(getCodeAIndexFromFreqA, { return PilvanCodeIndexFromFreq(cc, self, PILVANSYS_TONE_A_FREQ); });
PILVAN_FORMULA(getCodeBIndexFromFreqB, { return PilvanCodeIndexFromFreq(cc, self, PILVANSYS_TONE_B_FREQ); });
PILVAN_FORMULA(getCodeCIndexFromFreqC, { return PilvanCodeIndexFromFreq(cc, self, PILVANSYS_TONE_C_FREQ); });
PILVAN_FORMULA(getCodeDIndexFromFreqD, { return PilvanCodeIndexFromFreq(cc, self, PILVANSYS_TONE_D_FREQ); });
PILVAN_FORMULA(getFreqAFromCodeA, { return PilvanFreqFromCode(cc, self, PILVANSYS_TONE_A_CODE); });
PILVAN_FORMULA(getFreqBFromCodeB, { return PilvanFreqFromCode(cc, self, PILVANSYS_TONE_B_CODE); });
PILVAN_FORMULA(getFreqCFromCodeC, { return PilvanFreqFromCode(cc, self, PILVANSYS_TONE_C_CODE); });
PILVAN_FORMULA(getFreqDFromCodeD, { return PilvanFreqFromCode(cc, self, PILVANSYS_TONE_D_CODE); });
