// The two fixed lists that bind the features together once the database
// exists: the constraint phase and the post-load fix-ups; around them the
// call-list helpers, the feature-presence predicates, the emergency-revert
// conflict test and the formulas of the portable buttons.
#include "document/tavik_doc.h"
#include "document/doc_call_trace.h"

#include "buttons/buttons.h"
#include "common/cap_formulas.h"
#include "common/formula_install.h"
#include "common/xfer_text.h"
#include "conventional/conventional.h"
#include "identity/mdf_db.h"
#include "ltr/ltr.h"
#include "radiocfg/radiocfg.h"
#include "signalling/sigcfg_db.h"
#include "signalling/signalling.h"
#include "tones/tones.h"
#include "tones/calllist.h"
#include "platform/win/msgbox.h"

#include <initializer_list>

// Wires the features of the codeplug database to one another and answers which blocks it holds.
// SetupDocConstraints puts formulas and record references on the parts, and FixupDocAfterLoad
// brings data that was read into line with them. Both are fixed sequences of steps chosen by model
// capabilities, and their order matters. The call list is either linked entry by entry by
// CheckCallListSigTypes or made from the call sets by BuildCallListFromCalls. The predicates and
// the emergency test keep no state: they read the database afresh through DbPart, so the parts
// they ask about must exist by then.
const char* const kChineseBlockText = "Эта версия Gim не поддерживает КИТАЙСКИЙ блок параметров!";
const char* const kCallListSigTypeText = "Ошибка в списке вызовов: Неправильный тип сигналинга";
const char* const kCallListNoCallText = "Ошибка в списке вызовов: нет вызова для записей";

namespace {

constexpr Am_Slot_Key kRadCfgPart = 4100;
constexpr Am_Slot_Key kCnvPerPart = 4200;
constexpr Am_Slot_Key kPilvanSysPart = 4900;
constexpr Am_Slot_Key kLtrPerPart = 5100;
constexpr Am_Slot_Key kDtmfSysPart = 5600;
constexpr Am_Slot_Key kCallListPart = 6001;
constexpr Am_Slot_Key kZuvCallPart = 6101;
constexpr Am_Slot_Key kPilvanCallPart = 6201;
constexpr Am_Slot_Key kSigCfgPart = 6401;
constexpr Am_Slot_Key kZuvSysPart = 6501;
constexpr Am_Slot_Key kDtmfCallPart = 6700;
constexpr Am_Slot_Key kAccConnPart = 7000;

Am_Value MdfValue(Am_Slot_Key key) { return DbPart(MDF_PART).Get_Object(key).Get(SLOT_VALUE); }
// Gives the position in the field's choice list, not its text. The rules below compare these
// positions with plain numbers, so reordering a field's choices changes what they decide.
int MdfIndex(Am_Slot_Key key) { return DbPart(MDF_PART).Get_Object(key).Get(SLOT_LIST_INDEX).AsInt(); }
int RadCfgIndex(Am_Slot_Key key) { return DbPart(kRadCfgPart).Get_Object(key).Get(SLOT_LIST_INDEX).AsInt(); }

bool HasRecords(Am_Slot_Key setKey) { return CDbRecSet(DbPart(setKey)).GetNumberOfRecords() > 0; }
// The two tests overlap on purpose: 2 is decode only, 3 is encode only, 4 is both, and 1 is
// neither.
bool IsEncode(int index) { return index == 3 || index == 4; }
bool IsDecode(int index) { return index == 2 || index == 4; }

bool IsMobile() { return CurrentModelCaps().portable == 0; }

// A call set, its last structural edit forgotten.
CDbRecSet CallSet(Am_Slot_Key key)
{
    const CDbRecSet set(DbPart(key));
    // An invalid set is still returned, just not written to, so callers must test Valid before
    // they trust its records.
    if (set.Valid())
        set.Set(SLOT_LAST_EDIT, Am_Object());
    return set;
}

// The capability rule shared by the Zuv and DTMF call blocks.
bool CallCapabilityRule()
{
    const int radioCheck = MdfIndex(MDF_RADIO_CHECK);
    const int rindo = MdfIndex(MDF_RINDO);
    const int callAlert = MdfIndex(MDF_CALL_ALERT);
    // One satisfied term is enough. PTT ID and the voice alert must decode, while radio check,
    // rindo and call alert count at any position past the first. With the display at 1 and the
    // rest at 1, PTT ID at 3 gives false and at 4 gives true.
    return MdfIndex(MDF_DISPLAY) > 1 || IsDecode(MdfIndex(MDF_PTT_ID)) || radioCheck > 1 || rindo > 1 ||
           callAlert > 1 || IsDecode(MdfIndex(MDF_CALL_ALERT_VOICE));
}

bool Applies(const Am_Object& field) { return field.Get(SLOT_APPLICABLE).AsBool(); }

// The personality lists name a Zuv system "ZUV-n" (older texts "Zuv-n"):
// the prefix is compared without regard to case, as the revert list does.
bool StartsWithZuv(const Am_Object& field) { return IsZuvSystemText(field.Get(SLOT_VALUE).AsString()); }

// One button's two press fields with the formulas for each. The index formula of either press is
// worked out from the other press, so the two keys of a row must belong to the same button. Rows
// hold addresses, not copies, so the tables can be initialised before the formulas themselves are
// constructed.
struct ButtonFormulas {
    Am_Slot_Key shortPress;
    Am_Slot_Key longPress;
    const Am_Formula* shortList;
    const Am_Formula* shortIndex;
    const Am_Formula* longList;
    const Am_Formula* longIndex;
};

// Builds a row by pasting the button's word into the four formula names: TopBtn gives
// TopBtnShortPressCreateList, getTopBtnShortPressIndexFromLongPress and the two long-press
// counterparts. The initialisers are positional, so they must keep the member order of
// ButtonFormulas.
#define BUTTON(word, shortKey, longKey)                                                                            \
    {                                                                                                              \
        shortKey, longKey, &word##ShortPressCreateList, &get##word##ShortPressIndexFromLongPress,                  \
            &word##LongPressCreateList, &get##word##LongPressIndexFromShortPress                                   \
    }

const ButtonFormulas kCnvButtons[] = {
    BUTTON(TopBtn, 4402, 4403),    BUTTON(SideBtn1, 4404, 4405),  BUTTON(SideBtn2, 4406, 4407),
    BUTTON(SideBtn3, 4408, 4409),  BUTTON(FrontBtn1, 4410, 4411), BUTTON(FrontBtn2, 4412, 4413),
    BUTTON(FrontBtn3, 4414, 4415),
};

// Each row carries its own keys, so the order of the rows decides only the order of installation.
// The front buttons stand before the side buttons here, unlike in the table above.
const ButtonFormulas kLtrButtons[] = {
    BUTTON(TopLtrBtn, 4502, 4503),    BUTTON(FrontLtrBtn1, 4510, 4511), BUTTON(FrontLtrBtn2, 4512, 4513),
    BUTTON(FrontLtrBtn3, 4514, 4515), BUTTON(SideLtrBtn1, 4504, 4505),  BUTTON(SideLtrBtn2, 4506, 4507),
    BUTTON(SideLtrBtn3, 4508, 4509),
};

#undef BUTTON

// The front buttons (4410-4415, 4510-4515) apply only on a radio with a keypad.
bool IsFrontButton(Am_Slot_Key press) { return press % 100 >= 10 && press % 100 <= 15; }

// A press field's list and index formulas; on a front button then its
// applicability, replacing the constant it was made with.
void InstallPressFormulas(const Am_Object& field, Am_Slot_Key press, const Am_Formula& list, const Am_Formula& index)
{
    InstallFormulaOnField(field, press, SLOT_CHOICE_LIST, list);
    InstallFormulaOnField(field, press, SLOT_LIST_INDEX, index);
    // The front test looks at the last two digits of the key: 4410 gives 10 and 4515 gives 15,
    // which pass, while 4409 gives 9 and keeps the applicability it was made with.
    if (IsFrontButton(press) && field.Valid()) {
        // In single-constraint mode a Set drops whatever the slot held, so the formula takes its
        // place. The mode is switched off again afterwards so that a later Set does not throw the
        // formula away.
        field.Set_Single_Constraint_Mode(SLOT_APPLICABLE, true);
        field.Set(SLOT_APPLICABLE, keypadApplicable);
        field.Set_Single_Constraint_Mode(SLOT_APPLICABLE, false);
    }
}

// Installs both presses of each row on the part's fields. The formulas are passed by reference out
// of the table, so one formula object serves the installation.
void InstallButtonFormulas(Am_Slot_Key partKey, std::initializer_list<ButtonFormulas> buttons)
{
    const Am_Object part = DbPart(partKey);
    for (const ButtonFormulas& b : buttons) {
        InstallPressFormulas(part.Get_Object(b.shortPress), b.shortPress, *b.shortList, *b.shortIndex);
        InstallPressFormulas(part.Get_Object(b.longPress), b.longPress, *b.longList, *b.longIndex);
    }
}

// Installs a formula on slot 6012 of a call-list record.
void LinkCallListRecord(const Am_Object& record, const CDbRecSet& calls, int pointer, const Am_Formula& formula)
{
    // A single lookup by number, not a formula: if the entry's number changes later, nothing here
    // moves the reference to another call.
    record.Set(6011, Am_Value(calls.GetRecord(pointer)));
    if (formula.Valid()) {
        record.Set(6012, formula);
        // With the mode off, a value set later on slot 6012 sits beside the formula instead of
        // removing it.
        record.Set_Single_Constraint_Mode(6012, false);
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Constraint phase

void SetupCrossFeatureConstraints()
{
    TAVIK_DOC_CALL(SetupSigCfgConstraints)();
    TAVIK_DOC_CALL(SetupZuvSysConstraints)();
    TAVIK_DOC_CALL(SetupZuvCallConstraints)();
    TAVIK_DOC_CALL(SetupPilvanCallConstraints)();
    TAVIK_DOC_CALL(SetupDtmfSysConstraints)();
    TAVIK_DOC_CALL(SetupDtmfCallConstraints)();
    TAVIK_DOC_CALL(SetupRadCfgZoneRecRefSyncs)();
    TAVIK_DOC_CALL(SetupZuvMsgConstraints)();
    TAVIK_DOC_CALL(SetupZuvStatusConstraints)();
    const ModelCaps& caps = CurrentModelCaps();
    if (caps.oneTouchCapable)
        TAVIK_DOC_CALL(SetupOneTouchConstraints)();
    // Only mobiles get these two, and the second also needs ltrCapable, so a portable with that
    // capability skips both.
    if (caps.portable == 0) {
        TAVIK_DOC_CALL(SetupCnvPerRecRefIndex)();
        if (caps.ltrCapable)
            TAVIK_DOC_CALL(SetupLTRPerDataRevertConstraints)();
    }
}

// Installs the constraints on a database whose parts are all in place. CreateDatabase calls it for
// a new codeplug just before the call list is built.
void CTavikDoc::SetupDocConstraints()
{
    NoteDocCall("SetupDocConstraints");
    const ModelCaps& caps = CurrentModelCaps();
    // Record-reference syncs go in ahead of the same feature's constraints. LTRPer, PerAsgnmt and
    // Scan follow the same pattern below.
    TAVIK_DOC_CALL(SetupCnvPerRecRefSyncs)();
    TAVIK_DOC_CALL(SetupCnvPerConstraints)();
    TAVIK_DOC_CALL(SetupRadCfgConstraints)();
    TAVIK_DOC_CALL(SetupDynRadConstraints)();
    // The site and UnivID steps run for every model. Only the LTRPer pair after them waits for
    // ltrCapable.
    TAVIK_DOC_CALL(SetupLTRSiteRanges)();
    TAVIK_DOC_CALL(SetupLTRSiteConstraints)();
    TAVIK_DOC_CALL(SetupLTRUnivIDConstraints)();
    if (caps.ltrCapable) {
        TAVIK_DOC_CALL(SetupLTRPerRecRefSyncs)();
        TAVIK_DOC_CALL(SetupLTRPerConstraints)();
    }
    TAVIK_DOC_CALL(SetupPerAsgnmtRecRefSyncs)();
    TAVIK_DOC_CALL(SetupPerAsgnmtConstraints)();
    TAVIK_DOC_CALL(SetupScanRecRefSyncs)();
    TAVIK_DOC_CALL(SetupScanConstraints)();
    TAVIK_DOC_CALL(SetupPhnSysConstraints)();
    TAVIK_DOC_CALL(SetupMenuConstraints)();
    TAVIK_DOC_CALL(SetupCrossFeatureConstraints)();
    if (caps.portable == 0)
        TAVIK_DOC_CALL(SetupAccConnConstraints)();
    TAVIK_DOC_CALL(SetupEditModeConstraints)();
    if (caps.editModeCapable)
        TAVIK_DOC_CALL(SetupEditModeFreqConstraints)();
    TAVIK_DOC_CALL(SetupEmerConstraints)();
    // Tested on its own, not inside the ltrCapable branch, although the steps concern LTRPer. By
    // now that feature's own constraints have been set up if the model has them.
    if (caps.borvikCapable) {
        TAVIK_DOC_CALL(SetupLTRPerBorvikZuvConstraints)();
        TAVIK_DOC_CALL(SetupLTRPerBorvikPhoneConstraints)();
        TAVIK_DOC_CALL(SetupLTRPerBorvikScanConstraints)();
        TAVIK_DOC_CALL(SetupLTRPerBorvikDummyConstraints)();
    }
    // These last two take the whole database and the whole document rather than one feature, so
    // they come after every feature's own step.
    InstallRecordReferences(GetDatabase());
    MarkListsThatRequireAChoice(*this);
}

// ---------------------------------------------------------------------------
// Post-load phase

void CTavikDoc::FixupDocAfterLoad()
{
    NoteDocCall("FixupDocAfterLoad");
    // Links the entries and fixes the list's record bounds before the call sets are limited.
    // BuildCallListFromCalls keeps the same order.
    CheckCallListSigTypes();
    LimitCallRecMaxCounts();

    // Needs a control head and then either condition: ergotype at 2 with field 4109 at 2 runs the
    // fix-up, 2 with 1 does not, and without a control head neither value matters.
    if (!ModelHasNoControlHead() && (MdfIndex(MDF_ERGOTYPE) >= 3 || RadCfgIndex(4109) > 1))
        TAVIK_DOC_CALL(FixupPhoneListAfterLoad)();

    // Read from the codeplug's own MDF field, whereas SetupDocConstraints goes by the model's
    // ltrCapable. It is read once, so the three jx branches below agree.
    const bool jx = MdfValue(MDF_LTR_CAPABLE).AsBool();
    if (jx) {
        // In the path table of doc_db.cpp, 5133 is a child set of 5100 and 5155 is a set of its
        // own. 5201 and 5211 stand in the same relation to 5200.
        TAVIK_DOC_CALL(CopyFlatAliasesToChildRecs)(5100, 5133, 5134, 5155, 5156);
        TAVIK_DOC_CALL(CopyFlatAliasesToChildRecs)(5200, 5201, 5202, 5211, 5212);
        TAVIK_DOC_CALL(FixupHssSysListsAfterLoad)(5100, 5118, 5119, 5120, 5121, 4303);
        TAVIK_DOC_CALL(FixupLTRPerRefsAfterLoad)();
    }
    // The conventional personalities take the same fix-up as set 5100, with their own keys, but
    // outside the jx branch and so on every model.
    TAVIK_DOC_CALL(FixupHssSysListsAfterLoad)(4200, 4227, 4228, 4229, 4230, 4302);

    TAVIK_DOC_CALL(FixupPerAsgnmtZoneAfterLoad)();
    TAVIK_DOC_CALL(FixupPerAsgnmtAfterLoad)();
    TAVIK_DOC_CALL(FixupScanAfterLoad)();
    TAVIK_DOC_CALL(FixupScanMemAfterLoad)();
    TAVIK_DOC_CALL(FixupZuvCallAfterLoad)();
    TAVIK_DOC_CALL(FixupZuvMsgAfterLoad)();
    TAVIK_DOC_CALL(FixupZuvStatusAfterLoad)();
    TAVIK_DOC_CALL(FixupSigCfgAfterLoad)();

    if (IsMobile())
        TAVIK_DOC_CALL(FixupAccConnAfterLoad)();
    // Whether the block is included depends on the loaded systems and feature fields, so this can
    // be asked only once the data is in the database.
    if (CurrentModelCaps().pilvanCapable && IncludePilvanCallBlock())
        TAVIK_DOC_CALL(SetCnvPerListIndexFromNumber)(6201, 6204, 6216);
    if (ModelIsDtmfCapable() && IncludeDtmfCallBlock()) {
        TAVIK_DOC_CALL(SetCnvPerListIndexFromNumber)(6700, 6705, 6718);
        TAVIK_DOC_CALL(FixupDtmfCallsAfterLoad)();
    }

    TAVIK_DOC_CALL(FixupPhnSysFormulasAfterLoad)();
    TAVIK_DOC_CALL(FixupPhnSysAfterLoad)();

    // Each of these eight steps has a counterpart above that has already run. FixupPhnSysAfterLoad
    // is the last of those, so moving this block ahead of it would put a reference fix-up before
    // its feature's own.
    if (jx) {
        TAVIK_DOC_CALL(FixupPerAsgnmtRecRefAfterLoad)();
        TAVIK_DOC_CALL(FixupScanRecRefAfterLoad)();
        TAVIK_DOC_CALL(FixupScanMemRecRefAfterLoad)();
        TAVIK_DOC_CALL(FixupZuvCallRecRefAfterLoad)();
        TAVIK_DOC_CALL(FixupPhnSysRecRefAfterLoad)();
        TAVIK_DOC_CALL(FixupZuvMsgRecRefAfterLoad)();
        TAVIK_DOC_CALL(FixupZuvStatusRecRefAfterLoad)();
        TAVIK_DOC_CALL(FixupSigCfgRecRefAfterLoad)();
    }
    if (IsMobile()) {
        TAVIK_DOC_CALL(FixupCnvPerAfterLoad)();
        if (jx)
            TAVIK_DOC_CALL(FixupLTRPerAfterLoad)();
    }
    if (CurrentModelCaps().oneTouchCapable)
        TAVIK_DOC_CALL(FixupOneTouchAfterLoad)();
    TAVIK_DOC_CALL(FixupPhoneListCountAfterLoad)();
    // Left to the very end, after FixupAccConnAfterLoad, and done under the same mobile-only
    // condition as that part's constraints and fix-up.
    if (IsMobile())
        DbPart(kAccConnPart).Set(SLOT_LIMIT_FLAG, 2);
}

void CTavikDoc::CheckCallListSigTypes()
{
    NoteDocCall("CheckCallListSigTypes");
    const CDbRecSet zuv = CallSet(kZuvCallPart);
    const CDbRecSet pilvan = CallSet(kPilvanCallPart);
    const CDbRecSet dtmf = CallSet(kDtmfCallPart);
    const CDbRecSet callList(DbPart(kCallListPart));
    // The three call sets have already had their last edit cleared by CallSet, even when there is
    // no call list to check.
    if (callList.IsNull())
        return;
    const int n = callList.GetNumberOfRecords();
    // Entries of an unknown type, and entries whose number names no call of
    // their set, are kept as read and reported once each kind; they mirror
    // no call.
    bool unknownType = false;
    std::string dangling;
    for (int r = 1; r <= n; ++r) {
        const Am_Object record = callList.GetRecord(r);
        const std::string type = record.Get_Object(6003).Get(SLOT_VALUE).AsString();
        const int pointer = record.Get_Object(6002).Get(SLOT_VALUE).AsInt();
        const CDbRecSet* calls = nullptr;
        // The type text must match exactly, case included, unlike the prefix test in
        // StartsWithZuv.
        if (type == "Zuv") {
            calls = &zuv;
            LinkCallListRecord(record, zuv, pointer, updateZuvCallContents);
        } else if (type == "Pilvan") {
            calls = &pilvan;
            LinkCallListRecord(record, pilvan, pointer, updatePilvanCallContents);
        } else if (type == "DTMF") {
            calls = &dtmf;
            LinkCallListRecord(record, dtmf, pointer, updateDtmfCallContents);
        } else {
            unknownType = true;
            dbNoteToldAtLoad(record.Get_Object(6003)); // told by the message below
        }
        // Call numbers start at 1: with three calls, 3 is good while 0 and 4 are reported. Entries
        // 2 and 5 give the text " 2, 5", whose leading space separates it from the message. An
        // entry whose set is invalid is not reported.
        if (calls && calls->Valid() && (pointer < 1 || pointer > calls->GetNumberOfRecords()))
            dangling += (dangling.empty() ? " " : ", ") + std::to_string(r);
    }
    if (unknownType)
        win::MessageBox(kCallListSigTypeText, {}, MB_OK);
    if (!dangling.empty())
        win::MessageBox(std::string(kCallListNoCallText) + dangling, {}, MB_OK);
    // Equal bounds hold the list at the number of entries that were read.
    callList.SetMaxRecords(n);
    callList.SetMinRecords(n);
}

// Makes one entry for each call, the Zuv calls first, then Pilvan, then DTMF.
void CTavikDoc::BuildCallListFromCalls()
{
    NoteDocCall("BuildCallListFromCalls");
    const CDbRecSet zuv = CallSet(kZuvCallPart);
    const CDbRecSet pilvan = CallSet(kPilvanCallPart);
    const CDbRecSet dtmf = CallSet(kDtmfCallPart);
    const int z = zuv.GetNumberOfRecords();
    const int p = pilvan.GetNumberOfRecords();
    const int d = dtmf.GetNumberOfRecords();
    const CDbRecSet callList(DbPart(kCallListPart));
    if (callList.IsNull())
        return;
    // The bounds are opened before anything is added and closed afterwards. With 2 Zuv, 1 Pilvan
    // and 3 DTMF calls the maximum becomes 6 and the minimum 0, six entries are added, and the
    // minimum then rises to 6. There is room for exactly one entry per call, so the list has to be
    // empty on entry.
    callList.SetMaxRecords(z + p + d);
    callList.SetMinRecords(0);
    for (int i = 1; i <= z; ++i)
        AddCallListRecForZuvCall(zuv, i);
    for (int i = 1; i <= p; ++i)
        AddCallListRecForPilvanCall(pilvan, i);
    for (int i = 1; i <= d; ++i)
        AddCallListRecForDtmfCall(dtmf, i);
    callList.SetMinRecords(z + p + d);
    LimitCallRecMaxCounts();
}

// ---------------------------------------------------------------------------
// Feature presence

bool CTavikDoc::IncludeCnvBlocks(int mode)
{
    // The capability field is consulted only in these two modes; in any other the blocks are
    // included whatever the codeplug says.
    if (mode != UDC_MODE_NORMAL && mode != UDC_MODE_3)
        return true;
    return MdfValue(MDF_CNV_CAPABLE).AsBool();
}

bool CTavikDoc::IncludeLtrBlocks(int mode)
{
    if (mode != UDC_MODE_NORMAL && mode != UDC_MODE_3)
        return true;
    return MdfValue(MDF_LTR_CAPABLE).AsBool();
}

bool CTavikDoc::HasAnySignallingSystems()
{
    return HasRecords(kZuvSysPart) || HasRecords(kPilvanSysPart) || HasRecords(kDtmfSysPart);
}

bool CTavikDoc::IsZuvCapable() { return MdfValue(MDF_ZUV_CNV).AsBool() || MdfValue(MDF_ZUV_LTR).AsBool(); }

bool CTavikDoc::IsPilvanCapable() { return MdfValue(MDF_PILVAN).AsBool(); }

bool CTavikDoc::IsDtmfCapable() { return MdfValue(MDF_DTMF).AsBool(); }

bool CTavikDoc::IncludeCallListBlock()
{
    // Decoding alone does not bring in the list. With the display at 2 and one DTMF call present,
    // radio check at 3 includes it, while radio check at 2 with the other two at 1 leaves it out.
    const bool encode = IsEncode(MdfIndex(MDF_RADIO_CHECK)) || IsEncode(MdfIndex(MDF_RINDO)) ||
                        IsEncode(MdfIndex(MDF_CALL_ALERT));
    return MdfIndex(MDF_DISPLAY) > 1 && encode &&
           (HasRecords(kZuvCallPart) || HasRecords(kPilvanCallPart) || HasRecords(kDtmfCallPart));
}

bool CTavikDoc::IncludeZuvCallBlock() { return HasRecords(kZuvSysPart) && CallCapabilityRule(); }

bool CTavikDoc::IncludePilvanCallBlock()
{
    // Narrower than CallCapabilityRule: radio check, PTT ID and the voice alert do not count, and
    // rindo and call alert must encode, so position 2 is not enough.
    return HasRecords(kPilvanSysPart) &&
           (MdfIndex(MDF_DISPLAY) > 1 || IsEncode(MdfIndex(MDF_RINDO)) || IsEncode(MdfIndex(MDF_CALL_ALERT)));
}

bool CTavikDoc::IncludeDtmfCallBlock() { return HasRecords(kDtmfSysPart) && CallCapabilityRule(); }

bool CTavikDoc::IncludeOptnBoardBlock() { return RadCfgIndex(4138) != 1; }

bool CTavikDoc::HasEmergencyRevertConflict()
{
    // The revert personality on its none ("Без базового").
    const CDbListInfo revert(DbPart(kSigCfgPart).Get_Object(SIGCFG_EMER_RVT_PER));
    const int index = revert.Valid() ? revert.GetIndex() : 0;
    // Only an applicable revert field standing on its none entry can conflict. An invalid field
    // yields index 0 and stops here, before it can be compared with the none entry.
    if (!Applies(revert) || index < 1 || index != DeclaredNoneEntry(revert, revert.GetChoices()))
        return false;
    bool conflict = false;
    const CDbRecSet personalities(DbPart(kCnvPerPart));
    const int n = personalities.GetNumberOfRecords();
    for (int r = 1; r <= n && !conflict; ++r) {
        const Am_Object record = personalities.GetRecord(r);
        const Am_Object rxOnly = record.Get_Object(4201);
        const Am_Object txSystem = record.Get_Object(4230);
        // One personality is enough: it conflicts when its receive-only field is set or not
        // applicable, or when its transmit system is not applicable or not a Zuv one. The loop
        // stops at the first such record, and an empty set gives no conflict.
        conflict = !Applies(rxOnly) || rxOnly.Get(SLOT_VALUE).AsBool() || !Applies(txSystem) ||
                   !StartsWithZuv(txSystem);
    }
    // The JX personalities are held to the transmit-system test alone, and only where the model
    // can use Zuv on them. A conflict in either set makes the result true.
    if (CurrentModelCaps().zuvLtrCapable) {
        const CDbRecSet jx(DbPart(kLtrPerPart));
        const int m = jx.GetNumberOfRecords();
        bool jxConflict = false;
        for (int r = 1; r <= m && !jxConflict; ++r) {
            const Am_Object txSystem = jx.GetRecord(r).Get_Object(5121);
            jxConflict = !Applies(txSystem) || !StartsWithZuv(txSystem);
        }
        conflict = conflict || jxConflict;
    }
    return conflict;
}

// ---------------------------------------------------------------------------
// Portable buttons

void CTavikDoc::SetupCnvBtnFormulas()
{
    // An initializer_list cannot be made from an array, so the rows are written out. A row added
    // to kCnvButtons has no effect until it is listed here too.
    InstallButtonFormulas(4400, {kCnvButtons[0], kCnvButtons[1], kCnvButtons[2], kCnvButtons[3], kCnvButtons[4],
                                 kCnvButtons[5], kCnvButtons[6]});
}

void CTavikDoc::SetupLtrBtnFormulas()
{
    InstallButtonFormulas(4500, {kLtrButtons[0], kLtrButtons[1], kLtrButtons[2], kLtrButtons[3], kLtrButtons[4],
                                 kLtrButtons[5], kLtrButtons[6]});
}
