// The Zuv-system formulas and the installer of the constraint phase. A field
// k below is the field of the same record (its sibling); every read of a
// field goes through the constraint context.
#include "signalling/zuvsys_formulas.h"

#include "common/cap_formulas.h"
#include "common/custom_range.h"
#include "common/doc_state.h"
#include "common/formula_install.h"
#include "identity/model_caps.h"
#include "signalling/sigcfg_db.h"
#include "signalling/sigcfg_formulas.h"
#include "signalling/signalling.h"
#include "signalling/zuvsys_db.h"

namespace {

// Decides which fields of a Zuv system apply and whether its two IDs are in range, then ties those
// decisions to the record set. Small functions read sibling fields, or a configuration part found
// through RootPart, and answer true or false; larger ones combine them by plain calls with the
// same context. The decoding tests go through Settled, so a field that stops applying also stops
// counting for the fields that depend on it. SetupZuvSysConstraints installs the formulas and does
// nothing unless the record set is already in the database.
constexpr Am_Slot_Key kMdfPart = 4300;
constexpr Am_Slot_Key kMdfRemoteMonitor = 4330;

// An empty slot counts as true, so a field that was never given a value or formula there is taken
// as applicable and valid.
bool SlotTrue(const Am_Value& v) { return !v.Valid() || v.AsBool(); }
bool Settled(Am_Constraint_Context& cc, const Am_Object& f)
{
    if (!f.Valid())
        return false;
    // Both slots are read before they are combined. Folding the two calls into the && would skip
    // the read of SLOT_VALID through cc whenever the field does not apply.
    const bool applicable = SlotTrue(f.Get(cc, SLOT_APPLICABLE));
    const bool valid = SlotTrue(f.Get(cc, SLOT_VALID));
    return applicable && valid;
}
Am_Object Sib(Am_Constraint_Context& cc, const Am_Object& self, Am_Slot_Key key) { return self.Get_Sibling(cc, key); }
// Gives the position in the field's list, not the stored value. The comparisons with 1, 2, 3 and 4
// below therefore hang on the order of the list entries; reordering a list changes what they mean.
int Index(Am_Constraint_Context& cc, const Am_Object& f) { return f.Get(cc, SLOT_LIST_INDEX).AsInt(); }
bool Flag(Am_Constraint_Context& cc, const Am_Object& f) { return f.Get(cc, SLOT_VALUE).AsBool(); }

// The database root of a record's field: its topmost owner when that holds
// the signalling configuration, else the root in use.
Am_Object RootPart(const Am_Object& self, Am_Slot_Key key)
{
    Am_Object top = self;
    for (Am_Object o = self.Get_Owner(); o.Valid(); o = o.Get_Owner())
        top = o;
    // An object without an owner is its own top. When the top lacks the part, the lookup falls
    // back to DbPart; going there first could mix the settings of two documents.
    if (top.Valid() && top.Get_Part(key).Valid())
        return top.Get_Part(key);
    return DbPart(key);
}

Am_Value IdSentBeforePtt(Am_Constraint_Context& cc, Am_Object& self)
{
    const Am_Object type = Sib(cc, self, ZUVSYS_PTT_ID_TYPE);
    if (!Settled(cc, type))
        return false;
    const int index = Index(cc, type);
    // Positions 2 and 4 count, 1 and 3 do not; an unsettled type has already given false.
    return index == 2 || index == 4;
}
Am_Value SideTone(Am_Constraint_Context& cc, Am_Object& self)
{
    // Each half goes into a local first, so a true first half does not keep the second from
    // reading its fields through cc. The combined formulas below do the same.
    const bool rindo = bSigCfgScEncEnApplicable(cc, self).AsBool();
    const bool before = IdSentBeforePtt(cc, self).AsBool();
    return rindo || before;
}
Am_Value ScDecEn(Am_Constraint_Context& cc, Am_Object& self)
{
    const Am_Object f = Sib(cc, self, ZUVSYS_SC_DEC);
    return Settled(cc, f) && Flag(cc, f);
}
Am_Value CaDecEn(Am_Constraint_Context& cc, Am_Object& self)
{
    const Am_Object f = Sib(cc, self, ZUVSYS_CA_TYPE);
    return Settled(cc, f) && Index(cc, f) > 1;
}
// Narrower than CaDecEn, which reads the same field: position 1 satisfies neither, 2 only CaDecEn,
// and 3 both.
Am_Value CawVoiceDecEn(Am_Constraint_Context& cc, Am_Object& self)
{
    const Am_Object f = Sib(cc, self, ZUVSYS_CA_TYPE);
    return Settled(cc, f) && Index(cc, f) == 3;
}
Am_Value RadCheckDecEn(Am_Constraint_Context& cc, Am_Object& self)
{
    const Am_Object f = Sib(cc, self, ZUVSYS_RAD_CHECK_DEC);
    return Settled(cc, f) && Flag(cc, f);
}
Am_Value CallDecEn(Am_Constraint_Context& cc, Am_Object& self)
{
    const bool sc = ScDecEn(cc, self).AsBool();
    const bool ca = CaDecEn(cc, self).AsBool();
    return sc || ca;
}
Am_Value DispDecId(Am_Constraint_Context& cc, Am_Object& self)
{
    const bool display = bDispApplicable(cc, self).AsBool();
    const bool pttId = bPttIdDecCapApplicable(cc, self).AsBool();
    const bool call = CallDecEn(cc, self).AsBool();
    // A display alone is not enough, there must also be a source of IDs. Display and call decoding
    // without PTT ID decoding gives true; both sources without a display give false.
    return display && (pttId || call);
}
Am_Value AutoRstTmrType(Am_Constraint_Context& cc, Am_Object& self)
{
    const bool sc = ScDecEn(cc, self).AsBool();
    const bool voice = CawVoiceDecEn(cc, self).AsBool();
    return sc || voice;
}
Am_Value SysGrpId(Am_Constraint_Context& cc, Am_Object& self)
{
    const bool call = CallDecEn(cc, self).AsBool();
    const bool check = RadCheckDecEn(cc, self).AsBool();
    return call || check;
}
// Reads the signalling configuration of the document being served.
Am_Value FixedRetriesWaitTime(Am_Constraint_Context& cc, Am_Object& self)
{
    const Am_Object sigcfg = RootPart(self, SIGCFG_OBJ);
    // The capability is tested first, so a flag left on in the record has no effect on a model
    // without RTT.
    const bool rtt = CurrentModelCaps().zuvRttCapable && Flag(cc, Sib(cc, self, ZUVSYS_RTT_ENABLE));
    const bool ca = Flag(cc, sigcfg.Get_Object(SIGCFG_CA_ENC));
    const bool rc = Flag(cc, sigcfg.Get_Object(SIGCFG_RC_ENC));
    const Am_Object emer = sigcfg.Get_Object(SIGCFG_EMER_TYPE);
    const bool emerSettled = Settled(cc, emer);
    // Past this test, if ca, rc and rtt are all false, emer must be settled, so the last line
    // reads its index only when it may be used. With all three false, a settled emer at position 1
    // gives false and at position 2 gives true.
    if (!ca && !rc && !rtt && !emerSettled)
        return false;
    return ca || rc || rtt || Index(cc, emer) > 1;
}
Am_Value Dos(Am_Constraint_Context& cc, Am_Object& self)
{
    return Sib(cc, self, ZUVSYS_DOS_AUTO_MUTE).Get(cc, SLOT_RANGE_CUR_INDEX).AsInt() != 1;
}
Am_Value RptrAccsPretm(Am_Constraint_Context& cc, Am_Object& self)
{
    const bool capable = bRptrAccsCapApplicable(cc, self).AsBool();
    // The capability formula is also the one installed on the access field itself, so it stands in
    // for a Settled check here. Without the capability the index is not read.
    return capable && Index(cc, Sib(cc, self, ZUVSYS_RPTR_ACCESS)) != 1;
}
Am_Value PrimaryIdValid(Am_Constraint_Context& cc, Am_Object& self)
{
    const long v = self.Get(cc, SLOT_VALUE).AsLong();
    // Both ends are included: 0 fails, 1 and 57070 pass, 57071 fails.
    return v >= 1 && v <= kZuvSysPrimaryIdMax;
}
Am_Value GrpIdValid(Am_Constraint_Context& cc, Am_Object& self)
{
    const long v = self.Get(cc, SLOT_VALUE).AsLong();
    // Unlike the primary ID, 0 is accepted. The test expects the plain ID: a value still carrying
    // the 0xE000 offset is at least 57344 and fails.
    return v >= 0 && v <= kZuvSysGroupIdMax;
}
Am_Value MsgDecode(Am_Constraint_Context& cc, Am_Object& self)
{
    const Am_Object f = Sib(cc, self, ZUVSYS_MSG_DEC);
    return Settled(cc, f) && Flag(cc, f);
}
Am_Value RttEnabled(Am_Constraint_Context& cc, Am_Object& self) { return Flag(cc, Sib(cc, self, ZUVSYS_RTT_ENABLE)); }
Am_Value RttCapable(Am_Constraint_Context&, Am_Object&) { return CurrentModelCaps().zuvRttCapable != 0; }
Am_Value RemMonType(Am_Constraint_Context& cc, Am_Object& self)
{
    const int index = Index(cc, RootPart(self, kMdfPart).Get_Object(kMdfRemoteMonitor));
    return index == 2 || index == 4;
}
Am_Value RemMonTimeBase(Am_Constraint_Context& cc, Am_Object& self)
{
    const Am_Object f = Sib(cc, self, ZUVSYS_REM_MON_TYPE);
    return Settled(cc, f) && Index(cc, f) > 1;
}
Am_Value EmerRemMon(Am_Constraint_Context& cc, Am_Object& self)
{
    const Am_Object mode = RootPart(self, EMER_OBJ).Get_Object(EMER_MODE);
    // An emergency mode that does not apply or is invalid gives false even when its index is 2.
    return Settled(cc, mode) && Index(cc, mode) == 2;
}
Am_Value EmerRemMonTimeBase(Am_Constraint_Context& cc, Am_Object& self)
{
    const Am_Object f = Sib(cc, self, ZUVSYS_EMER_REM_MON);
    return Settled(cc, f) && Flag(cc, f);
}

} // namespace

Am_Formula bZuvSysIdSentBeforePttApplicable(IdSentBeforePtt, "bZuvSysIdSentBeforePttApplicable");
Am_Formula bSideToneApplicable(SideTone, "bSideToneApplicable");
Am_Formula bZuvSysScDecEnApplicable(ScDecEn, "bZuvSysScDecEnApplicable");
Am_Formula bZuvSysCaDecEnApplicable(CaDecEn, "bZuvSysCaDecEnApplicable");
Am_Formula bZuvSysCawVoiceDecEnApplicable(CawVoiceDecEn, "bZuvSysCawVoiceDecEnApplicable");
Am_Formula bZuvSysRadCheckDecEnApplicable(RadCheckDecEn, "bZuvSysRadCheckDecEnApplicable");
Am_Formula bZuvSysCallDecEnApplicable(CallDecEn, "bZuvSysCallDecEnApplicable");
Am_Formula bDispDecIdApplicable(DispDecId, "bDispDecIdApplicable");
Am_Formula bAutoRstTmrTypeApplicable(AutoRstTmrType, "bAutoRstTmrTypeApplicable");
Am_Formula bSysGrpIdApplicable(SysGrpId, "bSysGrpIdApplicable");
Am_Formula bFixedRetriesWaitTimeApplicable(FixedRetriesWaitTime, "bFixedRetriesWaitTimeApplicable");
Am_Formula bDosApplicable(Dos, "bDosApplicable");
Am_Formula bRptrAccsPretmApplicable(RptrAccsPretm, "bRptrAccsPretmApplicable");
Am_Formula bPrimaryIdValid(PrimaryIdValid, "bPrimaryIdValid");
Am_Formula bGrpIdValid(GrpIdValid, "bGrpIdValid");
Am_Formula bZuvSysMsgDecodeEnabled(MsgDecode, "bZuvSysMsgDecodeEnabled");
Am_Formula bRTTEnabled(RttEnabled, "bRTTEnabled");
Am_Formula bRTTCapable(RttCapable, "bRTTCapable");
Am_Formula bRemMonTypeApplicable(RemMonType, "bRemMonTypeApplicable");
Am_Formula bRemMonTimeBaseApplicable(RemMonTimeBase, "bRemMonTimeBaseApplicable");
Am_Formula bEmerRemMonApplicable(EmerRemMon, "bEmerRemMonApplicable");
Am_Formula bEmerRemMonTimeBaseApplicable(EmerRemMonTimeBase, "bEmerRemMonTimeBaseApplicable");

namespace {

// The slot defaults to applicability, which is what the calls below rely on; a validity formula
// would have to name its slot.
void Install(const CDbRecSet& set, const Am_Object& prototype, Am_Slot_Key key, const Am_Formula& formula,
             Am_Slot_Key slot = SLOT_APPLICABLE)
{
    SetFormulaOnRecSetField(set, prototype, key, slot, formula);
}

void SetupZuvSysMsgStatusConstraints(const CDbRecSet& set, const Am_Object& prototype)
{
    // Without the capability the four fields keep whatever applicability they had, as no formula
    // is put on them.
    if (!CurrentModelCaps().zuvMsgStatusCapable)
        return;
    Install(set, prototype, ZUVSYS_MSG_AUTO_RST_TONE, bZuvSysMsgDecodeEnabled);
    Install(set, prototype, ZUVSYS_MSG_LED, bZuvSysMsgDecodeEnabled);
    Install(set, prototype, ZUVSYS_STATUS_POLL, bSigCfgStatusEncodeEnabled);
    Install(set, prototype, ZUVSYS_STATUS_AUTO_RST, bSigCfgStatusEncodeEnabled);
}

} // namespace

void SetupZuvSysConstraints()
{
    const CDbRecSet set(DbPart(ZUVSYS_RECSET));
    if (!set.Valid())
        return;
    const Am_Object prototype = set.GetPrototype();
    Install(set, prototype, ZUVSYS_PTT_ID_TYPE, bPttIdEncCapApplicable);
    Install(set, prototype, ZUVSYS_SIDE_TONE, bSideToneApplicable);
    Install(set, prototype, ZUVSYS_SHORT_SIDE_TONE, bSideToneApplicable);
    Install(set, prototype, ZUVSYS_DISP_DEC_ID, bDispDecIdApplicable);
    // This field, ZUVSYS_SC_DEC and ZUVSYS_RAD_CHECK_DEC feed the group ID formula through
    // Settled. When the capability formulas turn all three off, the group ID stops applying too,
    // whatever values the record still holds.
    Install(set, prototype, ZUVSYS_CA_TYPE, bCallAlertOrCallAlertwVoiceDecCapApplicable);
    Install(set, prototype, ZUVSYS_SC_DEC, bRindoDecCapApplicable);
    Install(set, prototype, ZUVSYS_DELAY, bZuvHssEncOprtCapApplicable);
    Install(set, prototype, ZUVSYS_GROUP_ID, bSysGrpIdApplicable);
    Install(set, prototype, ZUVSYS_RETRY_WAIT, bFixedRetriesWaitTimeApplicable);
    Install(set, prototype, ZUVSYS_RPTR_DELAY, bRptrAccsPretmApplicable);
    Install(set, prototype, ZUVSYS_RAD_CHECK_DEC, bRadCheckDecCapApplicable);
    Install(set, prototype, ZUVSYS_RPTR_ACCESS, bRptrAccsCapApplicable);
    // Taken once from the model and stored as a plain value, not a formula, so a change of model
    // reaches this field only when the setup runs again.
    const bool emerDec = ModelIsEmerDecCapable();
    // Records are numbered from 1, which leaves 0 free to mean the prototype, and the upper bound
    // is included. With four records the body runs five times.
    for (int r = 0; r <= set.GetNumberOfRecords(); ++r) {
        const Am_Object record = r == 0 ? prototype : set.GetRecord(r);
        const Am_Object f = record.Get_Object(ZUVSYS_EMER_DEC);
        f.Set(SLOT_APPLICABLE, emerDec);
        f.Set_Single_Constraint_Mode(SLOT_APPLICABLE, false);
    }
    // The next four form two chains: the type decides whether its timer applies, and the emergency
    // flag decides the same for the emergency timer. Each timer looks at its sibling through
    // Settled, so an inapplicable sibling turns the timer off as well.
    Install(set, prototype, ZUVSYS_REM_MON_TYPE, bRemMonTypeApplicable);
    Install(set, prototype, ZUVSYS_REM_MON_TMR, bRemMonTimeBaseApplicable);
    Install(set, prototype, ZUVSYS_EMER_REM_MON, bEmerRemMonApplicable);
    Install(set, prototype, ZUVSYS_EMER_REM_MON_TMR, bEmerRemMonTimeBaseApplicable);
    SetupZuvSysMsgStatusConstraints(set, prototype);
}
