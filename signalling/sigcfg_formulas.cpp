// The signalling-configuration formulas and ranges, and the installers of
// the constraint phase and of the after-open step.
//
// A formula reads the fields it depends on through the constraint context
// (it runs again when they change) and only samples the rest.
#include "signalling/sigcfg_formulas.h"

#include "common/cap_formulas.h"
#include "common/custom_range.h"
#include "common/db_assembly.h"
#include "common/db_utils.h"
#include "common/doc_state.h"
#include "common/formula_install.h"
#include "common/per_ref.h"
#include "identity/model_caps.h"
#include "signalling/signalling.h"
#include "signalling/sigcfg_db.h"

#include <algorithm>
#include <vector>

namespace {

constexpr Am_Slot_Key kMdfPart = 4300;
constexpr Am_Slot_Key kCnvPerPart = 4200;
constexpr Am_Slot_Key kJxPerPart = 5100;
constexpr Am_Slot_Key kMdfCallAlert = 4313;
constexpr Am_Slot_Key kMdfRindo = 4315;
constexpr Am_Slot_Key kMdfRadioCheck = 4317;
constexpr Am_Slot_Key kCnvRxOnly = 4201;
constexpr Am_Slot_Key kCnvAlias = 4207;
constexpr Am_Slot_Key kCnvTxSystem = 4230;
constexpr Am_Slot_Key kJxTxSystem = 5121;
constexpr Am_Slot_Key kJxGroups = 5133;
constexpr Am_Slot_Key kJxGroupAlias = 5134;

// Private slots of the revert fields: what a list formula saw last, so that
// the last structural edit of a record set is acted on once.
constexpr Am_Slot_Key kSeenCnvCount = 6446;   // on 6433
constexpr Am_Slot_Key kSeenGroupSet = 6447;   // on 6462: the group set it listed last
constexpr Am_Slot_Key kSeenGroupIndex = 6448; // on 6462: the index it held then


// The database root of the object a formula sits on: its topmost owner when
// that holds the signalling configuration, else the root in use.
Am_Object RootOf(const Am_Object& self)
{
    Am_Object top = self;
    for (Am_Object o = self.Get_Owner(); o.Valid(); o = o.Get_Owner())
        top = o;
    if (top.Valid() && top.Get_Part(SIGCFG_OBJ).Valid())
        return top;
    return DbRoot();
}
Am_Object Part(const Am_Object& self, Am_Slot_Key key) { return RootOf(self).Get_Part(key); }
// A field of the signalling configuration: of the object self belongs to
// (formulas installed while it is being built), else of the database root.
Am_Object Cfg(const Am_Object& self, Am_Slot_Key key)
{
    for (Am_Object o = self.Get_Owner(); o.Valid(); o = o.Get_Owner()) {
        if (o.Get_Part(SIGCFG_EMER_TYPE).Valid())
            return o.Get_Object(key);
        if (o.Get_Part(SIGCFG_OBJ).Valid())
            return o.Get_Part(SIGCFG_OBJ).Get_Object(key);
    }
    return DbPart(SIGCFG_OBJ).Get_Object(key);
}

// A field applies and is valid unless its slot says otherwise.
bool SlotTrue(const Am_Value& v) { return !v.Valid() || v.AsBool(); }
bool Applicable(Am_Constraint_Context& cc, const Am_Object& f) { return SlotTrue(f.Get(cc, SLOT_APPLICABLE)); }
bool Valid(Am_Constraint_Context& cc, const Am_Object& f) { return SlotTrue(f.Get(cc, SLOT_VALID)); }
bool Applicable(const Am_Object& f) { return SlotTrue(f.Get(SLOT_APPLICABLE)); }
bool Valid(const Am_Object& f) { return SlotTrue(f.Get(SLOT_VALID)); }
bool Settled(Am_Constraint_Context& cc, const Am_Object& f)
{
    return f.Valid() && Applicable(cc, f) && Valid(cc, f);
}
bool On(Am_Constraint_Context& cc, const Am_Object& f) { return Settled(cc, f) && f.Get(cc, SLOT_VALUE).AsBool(); }
int Index(Am_Constraint_Context& cc, const Am_Object& f) { return f.Get(cc, SLOT_LIST_INDEX).AsInt(); }
std::string Text(Am_Constraint_Context& cc, const Am_Object& f) { return f.Get(cc, SLOT_VALUE).AsString(); }
std::string Text(const Am_Object& f) { return f.Get(SLOT_VALUE).AsString(); }
int IntValue(const Am_Object& f) { return f.Get(SLOT_VALUE).AsInt(); }


Am_Value_List Texts(const std::vector<std::string>& texts)
{
    Am_Value_List list;
    for (const std::string& t : texts)
        list.Add(Am_Value(Am_String(t)), Am_TAIL, false);
    return list;
}


// A conventional personality that can be the revert personality: it
// transmits, and on a Zuv system.
bool CnvQualifies(Am_Constraint_Context& cc, const Am_Object& record)
{
    const Am_Object rx = record.Get_Object(kCnvRxOnly);
    const Am_Object tx = record.Get_Object(kCnvTxSystem);
    if (!Settled(cc, rx) || !Settled(cc, tx))
        return false;
    Index(cc, tx);
    return !rx.Get(cc, SLOT_VALUE).AsBool() && IsZuvSystemText(Text(cc, tx));
}
bool JxQualifies(Am_Constraint_Context& cc, const Am_Object& record)
{
    const Am_Object tx = record.Get_Object(kJxTxSystem);
    if (!tx.Valid())
        return false;
    Index(cc, tx);
    return IsZuvSystemText(Text(cc, tx));
}

bool JxOffered() { return CurrentModelCaps().zuvLtrCapable != 0; }

// Whether record is one of set's records.
bool In(const CDbRecSet& set, const Am_Object& record)
{
    return set.Valid() && record.Valid() && set.GetRecordNumber(record) > 0;
}

// The revert personality's entry is its none.
bool OnNone(Am_Constraint_Context& cc, const Am_Object& revert)
{
    const int index = Index(cc, revert);
    return index >= 1 && index == DeclaredNoneEntry(revert, revert.Get(SLOT_CHOICE_LIST).AsList());
}

// ---- Encoders, timers, call stack, message and status

bool EncodesByMdf(const Am_Object& self, Am_Slot_Key modeKey)
{
    const int index = Part(self, kMdfPart).Get_Object(modeKey).Get(SLOT_LIST_INDEX).AsInt();
    return index == 3 || index == 4;
}
Am_Value DefaultScEncFn(Am_Constraint_Context&, Am_Object& self) { return EncodesByMdf(self, kMdfRindo); }
Am_Value DefaultCaEncFn(Am_Constraint_Context&, Am_Object& self) { return EncodesByMdf(self, kMdfCallAlert); }
Am_Value DefaultRadCheckEncFn(Am_Constraint_Context&, Am_Object& self)
{
    return EncodesByMdf(self, kMdfRadioCheck);
}

Am_Value RcTotApplicableFn(Am_Constraint_Context& cc, Am_Object& self)
{
    const bool sc = On(cc, Cfg(self, SIGCFG_SC_ENC));
    const bool ca = On(cc, Cfg(self, SIGCFG_CA_ENC));
    const bool rc = On(cc, Cfg(self, SIGCFG_RC_ENC));
    return sc || ca || rc;
}

Am_Value AutoRstTmrApplicableFn(Am_Constraint_Context& cc, Am_Object& self)
{
    const bool rindo = bRindoDecCapApplicable(cc, self).AsBool();
    const bool voice = bCallAlertwVoiceDecCapApplicable(cc, self).AsBool();
    return rindo || voice;
}

Am_Value BasicRindoApplicableFn(Am_Constraint_Context& cc, Am_Object& self)
{
    const Am_Object sc = Cfg(self, SIGCFG_SC_ENC);
    const bool applicable = Applicable(cc, sc);
    return applicable && sc.Get(cc, SLOT_VALUE).AsBool();
}

Am_Value CallStackIconApplicableFn(Am_Constraint_Context& cc, Am_Object& self)
{
    const Am_Object stack = Cfg(self, SIGCFG_CALL_STACK);
    const bool applicable = Applicable(cc, stack);
    return applicable && stack.Get(cc, SLOT_VALUE).AsBool();
}

Am_Value StatusEncodeEnabledFn(Am_Constraint_Context& cc, Am_Object& self)
{
    return Cfg(self, SIGCFG_ZUV_STATUS_ENC).Get(cc, SLOT_VALUE).AsBool();
}

// ---- Emergency

Am_Value EmerApplicableFn(Am_Constraint_Context& cc, Am_Object& self)
{
    const Am_Object type = Cfg(self, SIGCFG_EMER_TYPE);
    return Settled(cc, type) && Index(cc, type) != 1;
}

Am_Value EmerRvtPerAliasApplicableFn(Am_Constraint_Context& cc, Am_Object& self)
{
    return EmerApplicableFn(cc, self).AsBool() && ModelHasDisplay();
}

Am_Value EmerStickyAlertApplicableFn(Am_Constraint_Context& cc, Am_Object& self)
{
    return On(cc, Cfg(self, SIGCFG_EMER_STICKY));
}

Am_Value EmerStickyApplicableFn(Am_Constraint_Context& cc, Am_Object& self)
{
    const Am_Object revert = Cfg(self, SIGCFG_EMER_RVT_PER);
    const bool settled = Settled(cc, revert);
    const bool emer = EmerApplicableFn(cc, self).AsBool();
    if (!settled || !emer)
        return false;
    return !OnNone(cc, revert);
}

// The option-board filter is cleared whenever the emergency mode is off.
Am_Value EmerFilterGreyApplicableFn(Am_Constraint_Context& cc, Am_Object& self)
{
    const bool emer = EmerApplicableFn(cc, self).AsBool();
    if (CurrentModelCaps().emerFilterCapable == 0)
        return false;
    if (emer)
        return true;
    if (self.Get(SLOT_VALUE).AsBool())
        self.Set(SLOT_VALUE, false);
    return false;
}

// ---- Retries: min 0, or 1 while the other retries field holds a valid 0

Am_Value RetriesMin(Am_Constraint_Context& cc, const Am_Object& self, Am_Slot_Key otherKey)
{
    const Am_Object other = self.Get_Sibling(cc, otherKey);
    if (!other.Valid())
        return 0;
    const Am_Value v = other.Get(cc, SLOT_VALUE);
    const bool valid = Valid(cc, other);
    return (v.IsIntegral() && v.AsLong() == 0 && valid) ? 1 : 0;
}
Am_Value MinImpolFn(Am_Constraint_Context& cc, Am_Object& self)
{
    return RetriesMin(cc, self, SIGCFG_EMER_POL_RETRIES);
}
Am_Value MinPolFn(Am_Constraint_Context& cc, Am_Object& self)
{
    return RetriesMin(cc, self, SIGCFG_EMER_IMPOL_RETRIES);
}

// Entries min .. max - 1, then "Без огранич." standing for 255.
Am_Value RetriesMaxIndexFn(Am_Constraint_Context& cc, Am_Object& self)
{
    return self.Get(cc, SLOT_RANGE_MAX).AsInt() - self.Get(cc, SLOT_RANGE_MIN).AsInt() + 1;
}
void RetriesIndexToValProc(CDbRange& range, int index, Am_Value& out, int)
{
    const int min = range.GetMin().AsInt();
    const int max = range.GetMax().AsInt();
    if (index == max - min + 1)
        out = Am_Value(Am_String(kRangeUnlimitedText));
    else
        out = Am_Value(min + index - 1);
}

// ---- Open microphone: "Выкл.", 20, 40 .. 140

Am_Value OpenMicMaxIndexFn(Am_Constraint_Context& cc, Am_Object& self)
{
    return self.Get(cc, SLOT_RANGE_MAX).AsInt() / 20 + 1;
}
void OpenMicIndexToValProc(CDbRange&, int index, Am_Value& out, int)
{
    if (index <= 1)
        out = Am_Value(Am_String(kRangeOffText));
    else
        out = Am_Value(20 * index - 20);
}
int OpenMicIsValInRangeProc(const Am_Value&, const Am_Value& max, const Am_Value&, const Am_Value& value, int, int,
                            const Am_Value&, const Am_Value&)
{
    if (value.IsString())
        return value.AsString() == kRangeOffText ? 1 : 0;
    if (!value.IsIntegral())
        return 0;
    const long v = value.AsLong();
    if (v < 0 || v > max.AsLong())
        return 0;
    return static_cast<int>(v / 20 + 1);
}
// A typed number goes to the nearest entry (a half upward); below the first
// step it is "Выкл.".
Am_Value MaintainOpenMicFn(Am_Constraint_Context& cc, Am_Object& self)
{
    const Am_Value value = self.Get(cc, SLOT_VALUE);
    if (!value.IsIntegral())
        return true;
    const long v = value.AsLong();
    const long max = self.Get(SLOT_RANGE_NUM_MAX).AsLong();
    if (v < 0 || v > max)
        return true;   // out of range: shown as typed, refused by the range
    CDbRange range(self);
    if (v < 20) {
        range.SetValue(Am_Value(Am_String(kRangeOffText)));
        return true;
    }
    const long snapped = std::min(max, (v + 10) / 20 * 20);
    if (snapped != v || !value.IsInt())
        range.SetValue(Am_Value(static_cast<int>(snapped)));
    return true;
}

// ---- Transmit-cycle delay of 7700: "Выкл.", 5, 10 .. 60

Am_Value TxCycDelMaxIndexFn(Am_Constraint_Context& cc, Am_Object& self)
{
    return self.Get(cc, SLOT_RANGE_MAX).AsInt() / 5 + 1;
}
void TxCycDelIndexToValProc(CDbRange&, int index, Am_Value& out, int)
{
    if (index <= 1)
        out = Am_Value(Am_String(kRangeOffText));
    else
        out = Am_Value(5 * index - 5);
}
int TxCycDelIsValInRangeProc(const Am_Value&, const Am_Value& max, const Am_Value&, const Am_Value& value, int, int,
                             const Am_Value&, const Am_Value&)
{
    if (value.IsString())
        return value.AsString() == kRangeOffText ? 1 : 0;
    if (!value.IsIntegral())
        return 0;
    const long v = value.AsLong();
    if (v > max.AsLong() || v < 5)
        return 0;
    return static_cast<int>(v / 5 + 1);
}
// A typed number within 5 .. 60 goes on the grid of 5; a value outside (a
// code the radio holds that no entry has) stays as it is, out of range, so
// that it goes back to the radio unchanged unless the user changes it.
Am_Value MaintainTxCycDelFn(Am_Constraint_Context& cc, Am_Object& self)
{
    const Am_Value value = self.Get(cc, SLOT_VALUE);
    if (!value.IsIntegral())
        return true;
    const long v = value.AsLong();
    if (v < 5 || v > self.Get(SLOT_RANGE_NUM_MAX).AsLong())
        return true;
    const long snapped = (v + 2) / 5 * 5;
    if (snapped != v || !value.IsInt())
        CDbRange(self).SetValue(Am_Value(static_cast<int>(snapped)));
    return true;
}

// ---- The advanced Zuv emergency settings

Am_Value EmerModeApplicableFn(Am_Constraint_Context& cc, Am_Object& self)
{
    const Am_Object type = Cfg(self, SIGCFG_EMER_TYPE);
    const bool set = Settled(cc, type) && Index(cc, type) > 1;
    return set && CurrentModelCaps().portable == 0;
}
Am_Value EmerPttIdEnApplicableFn(Am_Constraint_Context& cc, Am_Object& self)
{
    const Am_Object mode = self.Get_Sibling(EMER_MODE);
    return Settled(cc, mode) && Index(cc, mode) == 2;
}
Am_Value EmerPttIdApplicableFn(Am_Constraint_Context& cc, Am_Object& self)
{
    const Am_Object enable = self.Get_Sibling(EMER_PTT_ID_EN);
    return Settled(cc, enable) && enable.Get(cc, SLOT_VALUE).AsInt() == 1;
}
Am_Value EmerPttIdValidFn(Am_Constraint_Context& cc, Am_Object& self)
{
    const long v = self.Get(cc, SLOT_VALUE).AsLong();
    return v >= 1 && v <= kEmerPttIdMax;
}
Am_Value EmerTxCycApplicableFn(Am_Constraint_Context& cc, Am_Object& self)
{
    const Am_Object openMic = Cfg(self, SIGCFG_EMER_OPEN_MIC_DUR);
    if (!Settled(cc, openMic))
        return false;
    const Am_Value v = openMic.Get(cc, SLOT_VALUE);
    return !(v.IsString() && v.AsString() == kRangeOffText);
}
Am_Value EmerTxCycDelApplicableFn(Am_Constraint_Context& cc, Am_Object& self)
{
    const Am_Object cycles = self.Get_Sibling(EMER_TX_CYCLES);
    return Settled(cc, cycles) && cycles.Get(cc, SLOT_RANGE_CUR_INDEX).AsInt() > 1;
}
Am_Value EmerRemMonEncApplicableFn(Am_Constraint_Context&, Am_Object&)
{
    return ModelIsEmerDecCapable() && ModelIsRemoteMonitorEncCapable();
}

// ---- The revert personality

// Stored type and 1-based number of the revert personality (-1, -1: none).
void StoredRevert(const Am_Object& self, int& type, int& number)
{
    type = IntValue(Cfg(self, SIGCFG_EMER_RVT_PER_TYPE));
    number = IntValue(Cfg(self, SIGCFG_EMER_RVT_PER_INDEX));
    if (number != -1)
        number += 1;
    if (number == kPerRefNoneIndex + 1 || type == -1)
        type = number = -1;
}

// Writes the stored type and index from the revert personality chosen: its
// none (-1, -1), or the record its entry names, of the conventional (0) or
// the JX (1) personalities. Nothing chosen, or a list of no record, changes
// nothing.
void SyncRvtPerTypeAndIndex(const Am_Object& self, const Am_Object& revert)
{
    const int index = revert.Get(SLOT_LIST_INDEX).AsInt();
    int type = 0;
    int n = 0;
    const Am_Object record = ShownRecord(revert);
    if (index >= 1 && index == DeclaredNoneEntry(revert, revert.Get(SLOT_CHOICE_LIST).AsList())) {
        type = n = -1;
    } else if (In(CDbRecSet(Part(self, kCnvPerPart)), record)) {
        n = CDbRecSet(Part(self, kCnvPerPart)).GetRecordNumber(record);
    } else if (In(CDbRecSet(Part(self, kJxPerPart)), record)) {
        type = 1;
        n = CDbRecSet(Part(self, kJxPerPart)).GetRecordNumber(record);
    } else {
        return;
    }
    const Am_Object typeField = Cfg(self, SIGCFG_EMER_RVT_PER_TYPE);
    const Am_Object indexField = Cfg(self, SIGCFG_EMER_RVT_PER_INDEX);
    if (n != IntValue(indexField) + 1)
        indexField.Set(SLOT_VALUE, n > 0 ? n - 1 : n);
    if (type != IntValue(typeField))
        typeField.Set(SLOT_VALUE, type);
}

// The record the stored type and 1-based number name, or null.
Am_Object StoredRecord(const Am_Object& self, int type, int number)
{
    const CDbRecSet set(Part(self, type == 0 ? kCnvPerPart : kJxPerPart));
    if ((type != 0 && type != 1) || !set.Valid() || number < 1 || number > set.GetNumberOfRecords())
        return Am_Object();
    return set.GetRecord(number);
}

// Whether the selection named by (type, number) survives the last
// structural edit of its record set (acted on once per change of the count).
bool SurvivesLastEdit(const Am_Object& self, const CDbRecSet& set, int number)
{
    const int count = set.GetNumberOfRecords();
    const Am_Value seen = self.Get(kSeenCnvCount);
    self.Set(kSeenCnvCount, count);
    if (!seen.Valid() || seen.AsInt() == count)
        return true;
    int first = 0;
    int edited = 0;
    int kind = 0;
    GetLastEditInfo(set, first, edited, kind);
    return !((kind == 2 || kind == 3) && first <= number);
}

// "Без базового", the conventional personalities that transmit on a Zuv
// system, then (with Zuv on JX) the JX personalities that do; the entry
// chosen is the record the stored codes name, unless the last edit of the
// conventional personalities inserted or deleted one at or before it (the
// unfiltered list then tells what became of it, getCurPerIndex).
Am_Value MakePerIndexListFn(Am_Constraint_Context& cc, Am_Object& self)
{
    const CDbRecSet cnv(Part(self, kCnvPerPart));
    const CDbRecSet jx = JxOffered() ? CDbRecSet(Part(self, kJxPerPart)) : CDbRecSet();
    ShownChoicesBuilder builder(cc, self);
    builder.None().Some(SIGCFG_EMER_RVT_PER_ALL, [&](int n) { return CnvQualifies(cc, cnv.GetRecord(cc, n)); });
    if (jx.Valid())
        builder.Some(kJxPerPart, [&](int n) { return JxQualifies(cc, jx.GetRecord(cc, n)); });
    const ShownChoices choices = builder.Done();

    int type = 0;
    int t = 0;
    StoredRevert(self, type, t);
    const bool survives = SurvivesLastEdit(self, cnv, t);
    int selected = 0;
    bool keep = false;
    if (type == -1) {
        selected = DeclaredNoneEntry(self, choices.texts);
        keep = selected > 0;
    } else if (type == 0 || type == 1) {
        // A type the radio stored that no list holds keeps its codes and
        // selects nothing.
        selected = EntryOfRecord(choices, StoredRecord(self, type, t));
        keep = selected > 0 && (type != 0 || survives);
    }
    NoteShownRecords(self, choices);
    // The index is set before the list it points into is stored; the
    // selected text follows both.
    if (keep) {
        self.Set(SLOT_LIST_INDEX, selected);
    } else {
        CDbListInfo(self).RemoveSelection();
        CDbListInfo(Cfg(self, SIGCFG_EMER_RVT_PER_ALIAS)).RemoveSelection();
    }
    return Am_Value(choices.texts);
}

// The position of the stored revert personality in 6433's list: the entry
// of the record the stored codes name; "Без базового" for none; 0 when the
// list has no such entry.
Am_Value GetSigCfgRvtPerIndexFn(Am_Constraint_Context&, Am_Object& self)
{
    int type = 0;
    int t = 0;
    StoredRevert(self, type, t);
    if (type == -1)
        return 1;
    // The alias list of a JX personality lists its groups.
    if (type == 1 && self.Get_Key() == SIGCFG_EMER_RVT_PER_ALIAS)
        return Cfg(self, SIGCFG_EMER_RVT_GRP).Get(SLOT_LIST_INDEX).AsInt() + 1;
    return EntryOfRecord(Cfg(self, SIGCFG_EMER_RVT_PER), StoredRecord(self, type, t));
}

Am_Value GetCurEmerRvtPerIndexFn(Am_Constraint_Context& cc, Am_Object& self)
{
    const Am_Object revert = Cfg(self, SIGCFG_EMER_RVT_PER);
    int r = Index(cc, revert);
    SyncRvtPerTypeAndIndex(self, revert);
    if (r > 0) {
        const Am_Object record = ShownRecord(revert);
        const bool jx = In(CDbRecSet(Part(self, kJxPerPart)), record);
        if (jx)
            r = Cfg(self, SIGCFG_EMER_RVT_GRP).Get(SLOT_LIST_INDEX).AsInt() + 1;
        const CDbListInfo alias(Cfg(self, SIGCFG_EMER_RVT_PER_ALIAS));
        if (alias.Valid())
            alias.Set(SLOT_LIST_INDEX, r);
        // The unfiltered list follows conventional selections only; none and
        // JX selections leave it on "Без базового".
        const CDbRecSet cnv(Part(self, kCnvPerPart));
        const int idx = In(cnv, record) ? static_cast<int>(self.Get(SLOT_REC_REF_FIXED_ITEMS).List_Items().size()) +
                                              cnv.GetRecordNumber(record)
                                        : 1;
        if (CDbListInfo(self).GetIndex() != idx)
            self.Set(SLOT_LIST_INDEX, idx);
    }
    return r;
}

Am_Value GetCurPerIndexFn(Am_Constraint_Context& cc, Am_Object& self)
{
    const Am_Object all = Cfg(self, SIGCFG_EMER_RVT_PER_ALL);
    const int b = Index(cc, all);
    if (b == 0 && SelectNoneForLostRecord(self)) {
        // The revert personality was deleted: what its declaration leaves.
    } else if (b == 0) {
        CDbListInfo(self).RemoveSelection();
        CDbListInfo(Cfg(self, SIGCFG_EMER_RVT_PER_ALIAS)).RemoveSelection();
    } else if (b >= 2 && In(CDbRecSet(Part(self, kCnvPerPart)), ShownRecord(self))) {
        // The unfiltered list names its personality by its record, which
        // personalities moved, inserted or deleted leave it on: the shown
        // choice follows it, and the stored codes follow the shown choice.
        const int position = EntryOfRecord(self, ShownRecord(cc, all));
        if (position > 0 && position != CDbListInfo(self).GetIndex())
            self.Set(SLOT_LIST_INDEX, position);
    }
    return b;
}

Am_Value RevertPersonalityIndexChangedFn(Am_Constraint_Context& cc, Am_Object& self)
{
    Text(cc, self);
    const Am_Object group = Cfg(self, SIGCFG_EMER_RVT_GRP);
    if (Applicable(group) && !Valid(group)) {
        group.Set(SLOT_VALID, true);
        group.Set(SLOT_LIST_INDEX, 1);
    }
    return 1;
}

Am_Value EmerRvtGrpIndexEnabledFn(Am_Constraint_Context& cc, Am_Object& self)
{
    if (!EmerApplicableFn(cc, self).AsBool())
        return false;
    const Am_Object revert = Cfg(self, SIGCFG_EMER_RVT_PER);
    const bool valid = Valid(revert);
    return valid && NamedGroups(cc, self).Valid();
}

Am_Value MakePerAlsListFn(Am_Constraint_Context& cc, Am_Object& self)
{
    std::vector<std::string> items{" "};
    const int m = Index(cc, Cfg(self, SIGCFG_EMER_RVT_GRP)) + 1;
    const Am_Object revert = Cfg(self, SIGCFG_EMER_RVT_PER);
    if (Valid(cc, revert)) {
        const Am_Object record = ShownRecord(cc, revert);
        const CDbRecSet cnv(Part(self, kCnvPerPart));
        if (OnNone(cc, revert)) {
            self.Set(SLOT_LIST_INDEX, 1);
        } else if (In(cnv, record)) {
            const int nC = cnv.GetNumberOfRecords(cc);
            for (int n = 1; n <= nC; ++n) {
                const Am_Object personality = cnv.GetRecord(cc, n);
                if (CnvQualifies(cc, personality))
                    items.push_back(Text(personality.Get_Object(kCnvAlias)));
            }
        } else if (In(CDbRecSet(Part(self, kJxPerPart)), record)) {
            const CDbRecSet groups(record.Get_Object(kJxGroups));
            const int count = groups.Valid() ? groups.GetNumberOfRecords(cc) : 0;
            for (int g = 1; g <= count; ++g)
                items.push_back(Text(groups.GetRecord(g).Get_Object(kJxGroupAlias)));
            self.Set(SLOT_LIST_INDEX, m);
            return Am_Value(Texts(items));
        }
    }
    return Am_Value(Texts(items));
}

Am_Value GetSigCfgRvtGrpListFn(Am_Constraint_Context& cc, Am_Object& self)
{
    // A choice runs this again: the group chosen is the one it follows.
    const int cur = self.Get(cc, SLOT_LIST_INDEX).AsInt();
    const Am_Object revert = Cfg(self, SIGCFG_EMER_RVT_PER);
    const bool valid = Valid(cc, revert);
    const CDbRecSet groups = valid ? NamedGroups(cc, self) : CDbRecSet();
    if (!groups.Valid()) {
        if (Applicable(self))
            self.Set(SLOT_APPLICABLE, false);
        self.Set(kSeenGroupSet, Am_Object());
        self.Set(SLOT_REC_REF_TARGET, Am_Object());
        return Am_Value(Am_Value_List());
    }
    const int count = groups.GetNumberOfRecords(cc);
    std::vector<std::string> items;
    for (int g = 1; g <= count; ++g)
        items.push_back(std::to_string(g));
    const Am_Value_List list = Texts(items);
    if (!Applicable(self))
        self.Set(SLOT_APPLICABLE, true);
    // The list names a group by its record (slot 935, as a reference does):
    // while it lists the same groups and nothing was chosen since, the
    // group's inserts, moves and deletes leave it on that group under its
    // new number, and a delete of the group leaves nothing chosen.
    const Am_Value seenSet = self.Get(kSeenGroupSet);
    const Am_Value seen = self.Get(SLOT_REC_REF_TARGET);
    int index = cur;
    if (seenSet.IsObject() && seenSet.AsObject() == groups && cur == self.Get(kSeenGroupIndex).AsInt() &&
        seen.IsObject() && seen.AsObject().Valid()) {
        const Am_Object group = seen.AsObject();
        index = group.Get(SLOT_RECORD_DELETED).AsBool() ? 0 : groups.GetRecordNumber(group);
        if (index != cur)
            self.Set(SLOT_LIST_INDEX, index);
    }
    self.Set(kSeenGroupSet, Am_Object(groups));
    self.Set(kSeenGroupIndex, index);
    // A group lost to a delete stays named until another is chosen.
    const bool lost = index == 0 && seen.IsObject() && seen.AsObject().Valid() &&
                      seen.AsObject().Get(SLOT_RECORD_DELETED).AsBool();
    if (!lost)
        self.Set(SLOT_REC_REF_TARGET, Am_Value(groups.GetRecord(index)));
    return Am_Value(list);
}

// Install helpers.
void Set(const Am_Object& field, Am_Slot_Key slot, const Am_Formula& formula)
{
    field.Set(slot, formula);
    field.Set_Single_Constraint_Mode(slot, false);
}
void Replace(const Am_Object& field, Am_Slot_Key slot, const Am_Formula& formula)
{
    field.Set_Single_Constraint_Mode(slot, true);
    field.Set(slot, formula);
    field.Set_Single_Constraint_Mode(slot, false);
}
void Replace(const Am_Object& field, Am_Slot_Key slot, bool value)
{
    field.Set_Single_Constraint_Mode(slot, true);
    field.Set(slot, value);
    field.Set_Single_Constraint_Mode(slot, false);
}
void SetValue(const Am_Object& field, Am_Slot_Key slot, bool value)
{
    field.Set(slot, value);
    field.Set_Single_Constraint_Mode(slot, false);
}

qelIndexToValue EmerImpolRetriesCustomRangeIndexToVal(RetriesIndexToValProc, "EmerImpolRetriesCustomRangeIndexToVal");
qelIndexToValue EmerPolRetriesCustomRangeIndexToVal(RetriesIndexToValProc, "EmerPolRetriesCustomRangeIndexToVal");
qelIndexToValue EmerHotMicDurCustomRangeIndexToVal(OpenMicIndexToValProc, "EmerHotMicDurCustomRangeIndexToVal");
qelIsValueInRange EmerHotMicDurCustomRangeIsValInRange(OpenMicIsValInRangeProc,
                                                       "EmerHotMicDurCustomRangeIsValInRange");
qelIndexToValue EmerTxCycDelCustomRangeIndexToVal(TxCycDelIndexToValProc, "EmerTxCycDelCustomRangeIndexToVal");
qelIsValueInRange EmerTxCycDelCustomRangeIsValInRange(TxCycDelIsValInRangeProc,
                                                      "EmerTxCycDelCustomRangeIsValInRange");
Am_Formula getMaxIndexForEmerImpolRetriesCutstomRange(RetriesMaxIndexFn, "getMaxIndexForEmerImpolRetriesCutstomRange");
Am_Formula getMaxIndexForEmerPolRetriesCutstomRange(RetriesMaxIndexFn, "getMaxIndexForEmerPolRetriesCutstomRange");
Am_Formula getMaxIndexForEmerHotMicDurCutstomRange(OpenMicMaxIndexFn, "getMaxIndexForEmerHotMicDurCutstomRange");
Am_Formula maintainEmerOpenMicDurVal(MaintainOpenMicFn, "maintainEmerOpenMicDurVal");
Am_Formula getMaxIndexForEmerTxCycDelCutstomRange(TxCycDelMaxIndexFn, "getMaxIndexForEmerTxCycDelCutstomRange");
Am_Formula maintainEmerTxCycDelVal(MaintainTxCycDelFn, "maintainEmerTxCycDelVal");

// The minimum formula reads the other retries field: DefineSigCfgDb installs
// it once the two are siblings.
CDbRange MakeRetriesRange(int def, const char* name, const Am_Formula& maxIndex, const qelIndexToValue& indexToValue)
{
    CDbRange range = CDbRange::Make(Am_Value(0), Am_Value(255), Am_Value(def), maxIndex, indexToValue,
                                    InfiniteFor255CustomRangeIsValInRange, 0, getDataTypeForInfiniteHybridRange, 1,
                                    name, Am_Value(1), 0, Am_Value(0), 0);
    range.Set(SLOT_RANGE_MAX_INDEX, maxIndex);
    range.Set_Single_Constraint_Mode(SLOT_RANGE_MAX_INDEX, false);
    return range;
}

} // namespace

Am_Formula bRcTotApplicable(RcTotApplicableFn, "bRcTotApplicable");
Am_Formula bEmerApplicable(EmerApplicableFn, "bEmerApplicable");
Am_Formula bEmerOpenMicApplicable(EmerApplicableFn, "bEmerOpenMicApplicable");
Am_Formula bEmerStickyAlertApplicable(EmerStickyAlertApplicableFn, "bEmerStickyAlertApplicable");
Am_Formula bEmerFilterGreyApplicable(EmerFilterGreyApplicableFn, "bEmerFilterGreyApplicable");
Am_Formula getMinValForEmerImpolRetriesCutstomRange(MinImpolFn, "getMinValForEmerImpolRetriesCutstomRange");
Am_Formula getMinValForEmerPolRetriesCutstomRange(MinPolFn, "getMinValForEmerPolRetriesCutstomRange");
Am_Formula getDefaultScEnc(DefaultScEncFn, "getDefaultScEnc");
Am_Formula getDefaultCaEnc(DefaultCaEncFn, "getDefaultCaEnc");
Am_Formula getDefaultRadCheckEnc(DefaultRadCheckEncFn, "getDefaultRadCheckEnc");
Am_Formula bAutoRstTmrApplicable(AutoRstTmrApplicableFn, "bAutoRstTmrApplicable");
Am_Formula bSigCfgBasicRindoApplicable(BasicRindoApplicableFn, "bSigCfgBasicRindoApplicable");
Am_Formula bSigCfgCallStackIconApplicable(CallStackIconApplicableFn, "bSigCfgCallStackIconApplicable");
Am_Formula bSigCfgStatusEncodeEnabled(StatusEncodeEnabledFn, "bSigCfgStatusEncodeEnabled");
Am_Formula getCurEmerRvtPerIndex(GetCurEmerRvtPerIndexFn, "getCurEmerRvtPerIndex");
Am_Formula makePerIndexList(MakePerIndexListFn, "makePerIndexList");
Am_Formula getSigCfgRvtPerIndex(GetSigCfgRvtPerIndexFn, "getSigCfgRvtPerIndex");
Am_Formula getCurPerIndex(GetCurPerIndexFn, "getCurPerIndex");
Am_Formula revertPersonalityIndexChanged(RevertPersonalityIndexChangedFn, "revertPersonalityIndexChanged");
Am_Formula bEmerRvtPerAliasApplicable(EmerRvtPerAliasApplicableFn, "bEmerRvtPerAliasApplicable");
Am_Formula makePerAlsList(MakePerAlsListFn, "makePerAlsList");
Am_Formula bEmerRvtGrpIndexEnabled(EmerRvtGrpIndexEnabledFn, "bEmerRvtGrpIndexEnabled");
Am_Formula getSigCfgRvtGrpList(GetSigCfgRvtGrpListFn, "getSigCfgRvtGrpList");
Am_Formula bEmerStickyApplicable(EmerStickyApplicableFn, "bEmerStickyApplicable");
Am_Formula bEmerModeAppplicable(EmerModeApplicableFn, "bEmerModeAppplicable");
Am_Formula bEmerPTTIdEnApplicable(EmerPttIdEnApplicableFn, "bEmerPTTIdEnApplicable");
Am_Formula bEmerPTTIdApplicable(EmerPttIdApplicableFn, "bEmerPTTIdApplicable");
Am_Formula bEmerPTTIdValid(EmerPttIdValidFn, "bEmerPTTIdValid");
Am_Formula bEmerTxCycApplicable(EmerTxCycApplicableFn, "bEmerTxCycApplicable");
Am_Formula bEmerTxCycDelApplicable(EmerTxCycDelApplicableFn, "bEmerTxCycDelApplicable");
Am_Formula bEmerRemMonEncApplicable(EmerRemMonEncApplicableFn, "bEmerRemMonEncApplicable");

CDbRange MakeEmerOpenMicDurRange()
{
    CDbRange range = CDbRange::Make(Am_Value(Am_String(kRangeOffText)), Am_Value(140),
                                    Am_Value(Am_String(kRangeOffText)), getMaxIndexForEmerHotMicDurCutstomRange,
                                    EmerHotMicDurCustomRangeIndexToVal, EmerHotMicDurCustomRangeIsValInRange, 0,
                                    getDataTypeForDisabledHybridRange, 1,
                                    "Польз. диапазон длит. откр. микрофона в экстр. режиме", Am_Value(20), 0,
                                    Am_Value(0), 0);
    range.Set(SLOT_RANGE_STEP, 20);
    range.Set(SLOT_RANGE_NUM_MIN, 20);
    range.Set(SLOT_RANGE_NUM_MAX, 140);
    range.Set(SLOT_MAINTAIN_RANGE_VALUE, maintainEmerOpenMicDurVal);
    range.Set(SLOT_RANGE_MAX_INDEX, getMaxIndexForEmerHotMicDurCutstomRange);
    range.Set_Single_Constraint_Mode(SLOT_RANGE_MAX_INDEX, false);
    return range;
}

CDbRange MakeEmerImpolRetriesRange()
{
    return MakeRetriesRange(15, "Посылки при занятом канале", getMaxIndexForEmerImpolRetriesCutstomRange,
                            EmerImpolRetriesCustomRangeIndexToVal);
}

CDbRange MakeEmerPolRetriesRange()
{
    return MakeRetriesRange(5, "Посылки при свободном канале", getMaxIndexForEmerPolRetriesCutstomRange,
                            EmerPolRetriesCustomRangeIndexToVal);
}

CDbRange makeEmerTxCycDelCustomRange()
{
    CDbRange range = CDbRange::Make(Am_Value(Am_String(kRangeOffText)), Am_Value(60), Am_Value(5),
                                    getMaxIndexForEmerTxCycDelCutstomRange, EmerTxCycDelCustomRangeIndexToVal,
                                    EmerTxCycDelCustomRangeIsValInRange, 0, getDataTypeForDisabledHybridRange, 1,
                                    "Польз. диапазон задержки циклов экстр. передачи", Am_Value(5), 0, Am_Value(0), 0);
    range.Set(SLOT_RANGE_STEP, 5);
    range.Set(SLOT_RANGE_NUM_MIN, 5);
    range.Set(SLOT_RANGE_NUM_MAX, 60);
    range.Set(SLOT_MAINTAIN_RANGE_VALUE, maintainEmerTxCycDelVal);
    range.Set(SLOT_RANGE_MAX_INDEX, getMaxIndexForEmerTxCycDelCutstomRange);
    range.Set_Single_Constraint_Mode(SLOT_RANGE_MAX_INDEX, false);
    return range;
}

void SetupSigCfgConstraints()
{
    const Am_Object o = DbPart(SIGCFG_OBJ);
    if (!o.Valid())
        return;
    AddRvtPerListSyncInNonRec(o, SIGCFG_EMER_RVT_PER_ALL);
    auto f = [&](Am_Slot_Key key) { return o.Get_Object(key); };
    Set(f(SIGCFG_SC_ENC), SLOT_VALUE, getDefaultScEnc);
    Set(f(SIGCFG_SC_ENC), SLOT_APPLICABLE, bRindoEncCapApplicable);
    Set(f(SIGCFG_CA_ENC), SLOT_VALUE, getDefaultCaEnc);
    Set(f(SIGCFG_CA_ENC), SLOT_APPLICABLE, bCallAlertEncCapApplicable);
    Set(f(SIGCFG_RC_ENC), SLOT_VALUE, getDefaultRadCheckEnc);
    Set(f(SIGCFG_RC_ENC), SLOT_APPLICABLE, bRadCheckEncCapApplicable);
    Replace(f(SIGCFG_EMER_RVT_PER_ALIAS), SLOT_APPLICABLE, bEmerApplicable);
    Replace(f(SIGCFG_CA_TONE_TAG), SLOT_APPLICABLE, bCallAlertOrCallAlertwVoiceDecCapApplicable);
    Replace(f(SIGCFG_SC_TONE_TAG), SLOT_APPLICABLE, bRindoDecCapApplicable);
    Set(f(SIGCFG_AUTO_RST_TMR), SLOT_APPLICABLE, bAutoRstTmrApplicable);
    Replace(f(SIGCFG_EMER_TYPE), SLOT_APPLICABLE, ModelHasEmerMode());
    Set(f(SIGCFG_BASIC_SC), SLOT_APPLICABLE, bSigCfgBasicRindoApplicable);
    Set(f(SIGCFG_CALL_STACK_ICON), SLOT_APPLICABLE, bSigCfgCallStackIconApplicable);
    SetValue(f(SIGCFG_CALL_STACK), SLOT_APPLICABLE, ModelIsMainErgo());
    if (CurrentModelCaps().zuvMsgStatusCapable)
        Set(f(SIGCFG_ZUV_POWERUP_STATUS), SLOT_APPLICABLE, bSigCfgStatusEncodeEnabled);
}

void SetupSigCfgAfterOpen()
{
    const Am_Object o = DbPart(SIGCFG_OBJ);
    if (!o.Valid() || !o.Get_Object(SIGCFG_EMER_RVT_PER_ALL).Valid())
        return;
    auto f = [&](Am_Slot_Key key) { return o.Get_Object(key); };
    Set(f(SIGCFG_EMER_RVT_PER_ALL), SIGCFG_CUR_EMER_RVT_PER_INDEX, getCurEmerRvtPerIndex);
    const Am_Object revert = f(SIGCFG_EMER_RVT_PER);
    Replace(revert, SLOT_APPLICABLE, bEmerApplicable);
    Set(revert, SLOT_CHOICE_LIST, makePerIndexList);
    Set(revert, SLOT_LIST_INDEX, getSigCfgRvtPerIndex);
    Set(revert, SIGCFG_CUR_CNV_PER_INDEX, getCurPerIndex);
    Set(revert, SLOT_MAINTAIN, revertPersonalityIndexChanged);
    const Am_Object alias = f(SIGCFG_EMER_RVT_PER_ALIAS);
    Replace(alias, SLOT_APPLICABLE, bEmerRvtPerAliasApplicable);
    Set(alias, SLOT_CHOICE_LIST, makePerAlsList);
    Set(alias, SLOT_LIST_INDEX, getSigCfgRvtPerIndex);
    const Am_Object group = f(SIGCFG_EMER_RVT_GRP);
    Replace(group, SLOT_APPLICABLE, bEmerRvtGrpIndexEnabled);
    Set(group, SLOT_CHOICE_LIST, getSigCfgRvtGrpList);
    Set(f(SIGCFG_EMER_STICKY), SLOT_APPLICABLE, bEmerStickyApplicable);
}
