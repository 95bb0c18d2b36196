// DTMF systems: the formulas of the system fields, each within one record.
#include "tones/dtmf.h"
#include "tones/dtmf_code.h"

#include "common/cap_formulas.h"
#include "common/doc_state.h"

namespace {

// Computes when the fields of a DTMF system are applicable, and the default and choices of the
// alert type. Most formulas combine radio capabilities with sibling fields of the same record,
// read through the context cc. Two siblings drive much of the rest: ScDecEn reads
// DTMFSYS_RINDO_DEC, CaDecEn reads DTMFSYS_CA_TYPE, and CallDecEn joins them. The sidetone formula
// also looks outside the record, at the signalling configuration found by SigCfgOf.
constexpr Am_Slot_Key kMdfPart = 4300;
constexpr Am_Slot_Key kSigCfgPart = 6401;
constexpr Am_Slot_Key kSigCfgScEnc = 6412;

// Validity of the object is tested first, so no slot is read from an invalid one; such a field
// simply counts as off.
bool AppliesAndValid(Am_Constraint_Context& cc, const Am_Object& field)
{
    return field.Valid() && field.Get(cc, SLOT_APPLICABLE).AsBool() && field.Get(cc, SLOT_VALID).AsBool();
}

int Index(Am_Constraint_Context& cc, const Am_Object& field) { return field.Get(cc, SLOT_LIST_INDEX).AsInt(); }

Am_Object SigCfgOf(const Am_Object& self)
{
    // Climbs to the outermost owner. If that object holds kMdfPart, the configuration comes from
    // the same tree as the record; otherwise, as for a record that is not attached to one, it
    // comes from DbPart.
    Am_Object top = self;
    for (Am_Object o = self.Get_Owner(); o.Valid(); o = o.Get_Owner())
        top = o;
    if (top.Valid() && top.Get_Part(kMdfPart).Valid())
        return top.Get_Part(kSigCfgPart);
    return DbPart(kSigCfgPart);
}

// A field that is not applicable counts as off, even if its stored value is still true.
bool ScDecEn(Am_Constraint_Context& cc, const Am_Object& self)
{
    const Am_Object rindo = self.Get_Sibling(cc, DTMFSYS_RINDO_DEC);
    return AppliesAndValid(cc, rindo) && rindo.Get(cc, SLOT_VALUE).AsBool();
}

bool CaDecEn(Am_Constraint_Context& cc, const Am_Object& self)
{
    const Am_Object type = self.Get_Sibling(cc, DTMFSYS_CA_TYPE);
    // Index 1 is the choice for no alert, so 2 and 3 count as enabled.
    return AppliesAndValid(cc, type) && Index(cc, type) > 1;
}

bool CallDecEn(Am_Constraint_Context& cc, const Am_Object& self)
{
    const bool rindo = ScDecEn(cc, self);
    const bool alert = CaDecEn(cc, self);
    return rindo || alert;
}

#define DTMF_FORMULA(name, ...)                                                                                   \
    Am_Formula name([]([[maybe_unused]] Am_Constraint_Context& cc, Am_Object& self) -> Am_Value __VA_ARGS__, #name)

} // namespace

// Reads the object it is installed on and no sibling, so one formula serves both system IDs and
// the call ID.
DTMF_FORMULA(bIdValid, { return IsDtmfId(self.Get(cc, SLOT_VALUE).AsString()); });

// An enabled kSigCfgScEnc field is enough by itself. Otherwise the PTT ID type decides: 2 and 4
// give true, while 1 and 3 give false.
DTMF_FORMULA(bDtmfSysSideToneApplicable, {
    const Am_Object encoder = SigCfgOf(self).Get_Object(kSigCfgScEnc);
    if (encoder.Valid() && AppliesAndValid(cc, encoder) && encoder.Get(cc, SLOT_VALUE).AsBool())
        return true;
    const Am_Object type = self.Get_Sibling(cc, DTMFSYS_PTT_ID_TYPE);
    if (!AppliesAndValid(cc, type))
        return false;
    const int index = Index(cc, type);
    return index == 2 || index == 4;
});

DTMF_FORMULA(bDtmfSysScDecEnApplicable, { return ScDecEn(cc, self); });
DTMF_FORMULA(bDtmfSysCaDecEnApplicable, { return CaDecEn(cc, self); });
DTMF_FORMULA(bDtmfSysCallDecEnApplicable, { return CallDecEn(cc, self); });

DTMF_FORMULA(bDtmfSysDisplayDecodeIdApplicable, {
    const bool display = bDispApplicable(cc, self).AsBool();
    const bool pttId = bPttIdDecCapApplicable(cc, self).AsBool();
    const bool calls = CallDecEn(cc, self);
    return display && (pttId || calls);
});

// Works with makeDtmfSysCaTypeList to keep the two functions apart: this field needs alert type 1,
// and once it is on, that list offers nothing but the first choice.
DTMF_FORMULA(bDtmfSysScDecApplicable, {
    const bool capable = bRindoDecCapApplicable(cc, self).AsBool();
    const bool noAlert = Index(cc, self.Get_Sibling(cc, DTMFSYS_CA_TYPE)) == 1;
    return capable && noAlert;
});

DTMF_FORMULA(bDtmfSysAutoResetTimerTypeApplicable, {
    if (ScDecEn(cc, self))
        return true;
    const Am_Object type = self.Get_Sibling(cc, DTMFSYS_CA_TYPE);
    return AppliesAndValid(cc, type) && Index(cc, type) == 3;
});

DTMF_FORMULA(bDtmfSysGrpIdApplicable, {
    const bool calls = CallDecEn(cc, self);
    const bool check = bRadCheckDecCapApplicable(cc, self).AsBool();
    return calls && check;
});

DTMF_FORMULA(bDtmfSysAckTypeApplicable, {
    const bool check = bRadCheckDecCapApplicable(cc, self).AsBool();
    const bool alert = CaDecEn(cc, self);
    return check || alert;
});

// The pretime applies to both kinds of acknowledgement, index 2 and 3, while the digit below
// applies to index 2 alone.
DTMF_FORMULA(bDtmfSysAckPretmApplicable, {
    const Am_Object type = self.Get_Sibling(cc, DTMFSYS_ACK_TYPE);
    return AppliesAndValid(cc, type) && Index(cc, type) != 1;
});

DTMF_FORMULA(bDtmfSysAckDigitApplicable, {
    const Am_Object type = self.Get_Sibling(cc, DTMFSYS_ACK_TYPE);
    return AppliesAndValid(cc, type) && Index(cc, type) == 2;
});

// The condition groups as (rindo || !alert) ? 1 : 2, so the alert is preselected only if the radio
// can decode it and DTMFSYS_RINDO_DEC is off.
DTMF_FORMULA(getDefaultDtmfCaTypeIndex, {
    const bool rindo = self.Get_Sibling(DTMFSYS_RINDO_DEC).Get(SLOT_VALUE).AsBool();
    const bool alert = bCallAlertDecCapApplicable(cc, self).AsBool();
    return rindo || !alert ? 1 : 2;
});

// The choice for no alert is added unconditionally and first, so index 1 exists in every resulting
// list.
DTMF_FORMULA(makeDtmfSysCaTypeList, {
    const bool alert = bCallAlertDecCapApplicable(cc, self).AsBool();
    const bool voice = bCallAlertwVoiceDecCapApplicable(cc, self).AsBool();
    Am_Value_List list;
    list.Add(Am_Value("Нет"), Am_TAIL, false);
    if (!self.Get_Sibling(cc, DTMFSYS_RINDO_DEC).Get(cc, SLOT_VALUE).AsBool()) {
        if (alert)
            list.Add(Am_Value("Оповещение о вызове"), Am_TAIL, false);
        if (voice)
            list.Add(Am_Value("Оповещ. о вызове с голос. передачей"), Am_TAIL, false);
    }
    return Am_Value(list);
});
