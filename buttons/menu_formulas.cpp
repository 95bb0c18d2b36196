// The applicability formulas of the menu switches. A top-level menu follows
// the model properties; a submenu option needs its parent switched on and
// applicable (the programmable-lists options only its value) and its own
// conditions. Every input a formula reads through the context is read before
// the results are combined, so each one is a dependency whatever the outcome.
#include "buttons/menu.h"

#include "buttons/btn_lists.h"
#include "buttons/buttons.h"
#include "common/cap_formulas.h"
#include "common/doc_state.h"
#include "conventional/scan_db.h"
#include "identity/mdf_db.h"
#include "identity/model_caps.h"
#include "platform/db/db_recset.h"
#include "radiocfg/radiocfg.h"

#include <string>

namespace {

// Computes whether a menu switch applies, from the model properties, neighbouring switches, button
// and signalling settings and the scan lists. Small helpers find a field starting from the switch
// itself and read it through the constraint context, which makes it a dependency; the formula
// functions combine those answers, and Am_Formula objects wrap them. SetupMenuConstraints installs
// the formulas in the applicability slots once the menu object is in the database. Since many
// options read their parent's applicability, a change travels from model property to menu to
// option. Model checks such as Portable bypass the context and are not tracked.
constexpr Am_Slot_Key kRadCfgPart = 4100;
constexpr Am_Slot_Key kCnvBtnPart = 4400;
constexpr Am_Slot_Key kLtrBtnPart = 4500;
constexpr Am_Slot_Key kSigCfgPart = 6401;
constexpr Am_Slot_Key kSigCfgCallStack = 6421;   // "Вкл. стека вызовов"
constexpr int kKnobZoneFixed = 3;                // "Выбор зоны (фиксир.)"

// The database root of a menu switch: the owner of the menu object, else the
// root in use.
Am_Object RootOf(const Am_Object& self)
{
    // The first owner is the menu object and the second the root; a switch whose menu has no owner
    // yet falls back to DbRoot.
    const Am_Object root = self.Get_Owner().Get_Owner();
    return root.Valid() ? root : DbRoot();
}

Am_Object RootField(const Am_Object& self, Am_Slot_Key part, Am_Slot_Key field)
{
    return RootOf(self).Get_Part(part).Get_Object(field);
}

bool MdfFlag(Am_Constraint_Context& cc, const Am_Object& self, Am_Slot_Key key)
{
    return RootField(self, MDF_PART, key).Get(cc, SLOT_VALUE).AsBool();
}

int MdfIndex(Am_Constraint_Context& cc, const Am_Object& self, Am_Slot_Key key)
{
    return RootField(self, MDF_PART, key).Get(cc, SLOT_LIST_INDEX).AsInt();
}

// Mode positions: 2 decodes, 3 encodes and 4 does both, while 0 or 1 passes none of the three
// tests. For position 3, Decodes is false and Encodes and AnyMode are true.
bool Decodes(int index) { return index == 2 || index == 4; }
bool Encodes(int index) { return index == 3 || index == 4; }
bool AnyMode(int index) { return index >= 2 && index <= 4; }

// Switched on and applicable.
bool IsOn(Am_Constraint_Context& cc, const Am_Object& field)
{
    const bool value = field.Get(cc, SLOT_VALUE).AsBool();
    const bool applies = field.Get(cc, SLOT_APPLICABLE).AsBool();
    return value && applies;
}

// Looks the parent up beside the option in the same menu object. A parent that is switched on but
// does not apply counts as off, so its options stop applying with it.
bool ParentOn(Am_Constraint_Context& cc, const Am_Object& self, Am_Slot_Key parent)
{
    return IsOn(cc, self.Get_Sibling(parent));
}

// Ignores the parent's applicability, so with 4603 switched on but not applicable the list options
// can still apply.
bool ParentValue(Am_Constraint_Context& cc, const Am_Object& self, Am_Slot_Key parent)
{
    return self.Get_Sibling(parent).Get(cc, SLOT_VALUE).AsBool();
}

// Position 1 of the display property is the one that means no display here; another position
// counts as a display.
bool HasDisplay(Am_Constraint_Context& cc, const Am_Object& self) { return MdfIndex(cc, self, MDF_DISPLAY) != 1; }

// A display, and Rindo in any mode or a call alert that encodes.
bool RadioCallCondition(Am_Constraint_Context& cc, const Am_Object& self)
{
    const bool display = HasDisplay(cc, self);
    const int rindo = MdfIndex(cc, self, MDF_RINDO);
    const int callAlert = MdfIndex(cc, self, MDF_CALL_ALERT);
    return display && (AnyMode(rindo) || Encodes(callAlert));
}

// A display, and a radio check or call alert that encodes, or Rindo.
bool CallOrCheckCondition(Am_Constraint_Context& cc, const Am_Object& self)
{
    const bool display = HasDisplay(cc, self);
    const int check = MdfIndex(cc, self, MDF_RADIO_CHECK);
    const int rindo = MdfIndex(cc, self, MDF_RINDO);
    const int callAlert = MdfIndex(cc, self, MDF_CALL_ALERT);
    // Differs from RadioCallCondition by the radio check: with a display, and Rindo and call alert
    // at 1, a radio check at 3 is enough here but not there.
    return display && (Encodes(check) || AnyMode(rindo) || Encodes(callAlert));
}

// One property that decodes is enough, and the display plays no part. Rindo at 3 with both call
// alerts at 1 gives false; raising one of the alerts to 2 gives true.
bool DecodeCondition(Am_Constraint_Context& cc, const Am_Object& self)
{
    const int rindo = MdfIndex(cc, self, MDF_RINDO);
    const int callAlert = MdfIndex(cc, self, MDF_CALL_ALERT);
    const int withVoice = MdfIndex(cc, self, MDF_CALL_ALERT_VOICE);
    return Decodes(rindo) || Decodes(callAlert) || Decodes(withVoice);
}

bool PreferredOrMainHead() { return ModelIsMobilePreferredOrMainHead() || ModelIsPortablePreferredOrMain(); }
bool Portable() { return CurrentModelCaps().portable == 1; }

// Members in the scan list prototype (not tracked: a change of the member
// count recomputes nothing).
bool ScanMembersPresent(const Am_Object& self)
{
    const CDbRecSet lists(RootOf(self).Get_Part(SCAN_RECSET));
    if (!lists.Valid())
        return false;
    const Am_Object prototype = lists.GetPrototype();
    // A missing prototype is replaced by an empty object, so the one test below settles validity
    // before the record count is read.
    const CDbRecSet members(prototype.Valid() ? prototype.Get_Part(SCAN_MEM_RECSET) : Am_Object());
    return members.Valid() && members.GetNumberOfRecords() >= 1;
}

bool NumericKeypad(Am_Constraint_Context& cc, Am_Object& self) { return radioHasNumericKeypad(cc, self).AsBool(); }

using Cc = Am_Constraint_Context;

Am_Value sysScanFn(Cc& cc, Am_Object& self)
{
    const bool ltr = MdfFlag(cc, self, MDF_LTR_CAPABLE);
    const bool cnv = MdfFlag(cc, self, MDF_CNV_CAPABLE);
    return ltr || cnv;
}
Am_Value agScanFn(Cc& cc, Am_Object& self) { return MdfFlag(cc, self, MDF_LTR_CAPABLE); }
Am_Value pgmLstFn(Cc& cc, Am_Object& self)
{
    const bool keypad = NumericKeypad(cc, self);
    const bool callOrCheck = CallOrCheckCondition(cc, self);
    // The two routes are independent: one needs a keypad and a call or check function, the other a
    // scan list member. A radio without a keypad but with one scan member still gets the menu.
    return (keypad && callOrCheck) || ScanMembersPresent(self);
}
Am_Value radioCallFn(Cc& cc, Am_Object& self) { return RadioCallCondition(cc, self); }
Am_Value zoneFn(Cc& cc, Am_Object& self)
{
    // A radio that is not portable is settled here, before the knob fields are read, so its zone
    // menu does not depend on them.
    if (!Portable())
        return true;
    const int cnvKnob = RootField(self, kCnvBtnPart, CNVBTN_KNOB).Get(cc, SLOT_LIST_INDEX).AsInt();
    const int ltrKnob = RootField(self, kLtrBtnPart, LTRBTN_KNOB).Get(cc, SLOT_LIST_INDEX).AsInt();
    // Either knob list at position 3 is enough to rule the zone menu out: conventional 3 and JX 1
    // gives false.
    return cnvKnob != kKnobZoneFixed && ltrKnob != kKnobZoneFixed;
}
Am_Value rptrDirectFn(Cc& cc, Am_Object& self) { return MdfFlag(cc, self, MDF_CNV_CAPABLE); }

Am_Value scanListFn(Cc& cc, Am_Object& self)
{
    const bool lists = ParentValue(cc, self, MENU_PGM_LISTS);
    return lists && ScanMembersPresent(self);
}
Am_Value phoneListFn(Cc& cc, Am_Object& self)
{
    const bool lists = ParentValue(cc, self, MENU_PGM_LISTS);
    const bool keypad = NumericKeypad(cc, self);
    return lists && keypad && PreferredOrMainHead();
}
Am_Value radioCallListFn(Cc& cc, Am_Object& self)
{
    const bool lists = ParentValue(cc, self, MENU_PGM_LISTS);
    const bool radioCall = RadioCallCondition(cc, self);
    const bool keypad = NumericKeypad(cc, self);
    return lists && radioCall && keypad && PreferredOrMainHead();
}

// Parent on, and the model-properties mode encodes.
template <Am_Slot_Key Parent, Am_Slot_Key Mode>
Am_Value parentAndEncodesFn(Cc& cc, Am_Object& self)
{
    const bool parent = ParentOn(cc, self, Parent);
    const int mode = MdfIndex(cc, self, Mode);
    return parent && Encodes(mode);
}
// Reaches outside the menu: the call stack setting 6421 in part 6401 must itself be switched on
// and applicable.
Am_Value callStackFn(Cc& cc, Am_Object& self)
{
    const bool parent = ParentOn(cc, self, MENU_RADIO_CALL);
    const bool stack = IsOn(cc, RootField(self, kSigCfgPart, kSigCfgCallStack));
    return parent && stack;
}
// The capability tested here also decides whether TransferMenuBlock exchanges the bit of option
// 4645, so the two must change together.
Am_Value remMonFn(Cc& cc, Am_Object& self)
{
    return ParentOn(cc, self, MENU_RADIO_CALL) && ModelIsRemoteMonitorEncCapable();
}

template <Am_Slot_Key Parent>
Am_Value parentOnFn(Cc& cc, Am_Object& self)
{
    return ParentOn(cc, self, Parent);
}
template <Am_Slot_Key Parent>
Am_Value parentOnPortableFn(Cc& cc, Am_Object& self)
{
    return ParentOn(cc, self, Parent) && Portable();
}
template <Am_Slot_Key Parent>
Am_Value parentOnHeadFn(Cc& cc, Am_Object& self)
{
    return ParentOn(cc, self, Parent) && PreferredOrMainHead();
}
Am_Value optionBoardFn(Cc& cc, Am_Object& self)
{
    const bool parent = ParentOn(cc, self, MENU_UTILITIES);
    const bool board = optnBoardFeatureApplicable(cc, self).AsBool();
    return parent && board;
}
Am_Value whenAvailableFn(Cc& cc, Am_Object& self)
{
    const bool parent = ParentOn(cc, self, MENU_UTILITIES);
    const bool board = optnBoardFeatureApplicable(cc, self).AsBool();
    // A portable is required in either case; the board is needed unless the model is of the Main
    // ergotype. A portable of another ergotype without the board gives false.
    return parent && (board || ModelIsMainErgo()) && Portable();
}
Am_Value radLockFn(Cc& cc, Am_Object& self)
{
    const bool parent = ParentOn(cc, self, MENU_UTILITIES);
    const bool keypad = NumericKeypad(cc, self);
    // ModelHasDisplay asks the model rather than the MDF_DISPLAY property that HasDisplay reads,
    // so this display condition is not tracked.
    return parent && keypad && ModelHasDisplay() && Portable();
}
Am_Value nameToneTagFn(Cc& cc, Am_Object& self)
{
    const bool parent = ParentOn(cc, self, MENU_AUDIO);
    const bool decode = DecodeCondition(cc, self);
    const bool zuvCnv = MdfFlag(cc, self, MDF_ZUV_CNV);
    const bool zuvLtr = MdfFlag(cc, self, MDF_ZUV_LTR);
    const bool dtmf = MdfFlag(cc, self, MDF_DTMF);
    // The board type is compared by its text, so the string in the field must match the literal
    // below exactly, spelling and case included.
    const std::string board = RootField(self, kRadCfgPart, RADCFG_OPTNBOARD_TYPE).Get(cc, SLOT_VALUE).AsString();
    // Either Zuv flag suffices, while DTMF counts just with that board type. With both Zuv flags
    // off, DTMF on and another board, the result is false.
    return parent && decode && (zuvCnv || zuvLtr || (dtmf && board == "Простой декодер"));
}
// Makes the same parent and decode tests as nameToneTagFn without the signalling part, so this
// option applies wherever that one does.
Am_Value callToneTagFn(Cc& cc, Am_Object& self)
{
    const bool parent = ParentOn(cc, self, MENU_AUDIO);
    const bool decode = DecodeCondition(cc, self);
    return parent && decode;
}
// The same capability fixes the applicability of menus 4612 and 4613 in DefineMenuDb, but this
// option hangs under the audio menu.
Am_Value messageToneTagFn(Cc& cc, Am_Object& self)
{
    return ParentOn(cc, self, MENU_AUDIO) && CurrentModelCaps().zuvMsgStatusCapable != 0;
}
// A mobile passes on the parent alone; a portable also has to be of the Main ergotype.
Am_Value answerModeFn(Cc& cc, Am_Object& self)
{
    return ParentOn(cc, self, MENU_VOICE_STORAGE) && (!Portable() || ModelIsMainErgo());
}

} // namespace

Am_Formula sysScanTlmoApplicable(sysScanFn, "sysScanTlmoApplicable");
Am_Formula agScanTlmoApplicable(agScanFn, "agScanTlmoApplicable");
Am_Formula pgmLstTlmoApplicable(pgmLstFn, "pgmLstTlmoApplicable");
Am_Formula radioCallTlmoApplicable(radioCallFn, "radioCallTlmoApplicable");
Am_Formula ZoneTlmoApplicable(zoneFn, "ZoneTlmoApplicable");
Am_Formula rptrDirectTlmoApplicable(rptrDirectFn, "rptrDirectTlmoApplicable");
Am_Formula scanListApplicable(scanListFn, "scanListApplicable");
Am_Formula phoneListApplicable(phoneListFn, "phoneListApplicable");
Am_Formula radioCallListApplicable(radioCallListFn, "radioCallListApplicable");
// MENU_PHONE gets no formula in SetupMenuConstraints, so these two options follow its value and
// whatever applicability it was created with.
Am_Formula phoneCallApplicable(parentOnFn<MENU_PHONE>, "phoneCallApplicable");
Am_Formula lastNumberRedialApplicable(parentOnFn<MENU_PHONE>, "lastNumberRedialApplicable");
Am_Formula voiceSelectiveCallApplicable(parentAndEncodesFn<MENU_RADIO_CALL, MDF_RINDO>, "voiceSelectiveCallApplicable");
Am_Formula callAlertApplicable(parentAndEncodesFn<MENU_RADIO_CALL, MDF_CALL_ALERT>, "callAlertApplicable");
Am_Formula radioCheckApplicable(parentAndEncodesFn<MENU_RADIO_CALL, MDF_RADIO_CHECK>, "radioCheckApplicable");
Am_Formula radioCallStackApplicable(callStackFn, "radioCallStackApplicable");
Am_Formula remMonApplicable(remMonFn, "remMonApplicable");
Am_Formula squelchApplicable(parentOnPortableFn<MENU_UTILITIES>, "squelchApplicable");
Am_Formula powerLevelApplicable(parentOnFn<MENU_UTILITIES>, "powerLevelApplicable");
Am_Formula clockApplicable(parentOnHeadFn<MENU_UTILITIES>, "clockApplicable");
Am_Formula reminderAlarmApplicable(parentOnHeadFn<MENU_UTILITIES>, "reminderAlarmApplicable");
Am_Formula optionBoardApplicable(optionBoardFn, "optionBoardApplicable");
Am_Formula lightDisableApplicable(parentOnPortableFn<MENU_UTILITIES>, "lightDisableApplicable");
Am_Formula whenAvailableApplicable(whenAvailableFn, "whenAvailableApplicable");
Am_Formula softwareVersionApplicable(parentOnFn<MENU_UTILITIES>, "softwareVersionApplicable");
Am_Formula languageModeApplicable(parentOnFn<MENU_UTILITIES>, "languageModeApplicable");
Am_Formula RadLockSMOApplicable(radLockFn, "RadLockSMOApplicable");
Am_Formula alertVolLvlApplicable(parentOnFn<MENU_AUDIO>, "alertVolLvlApplicable");
Am_Formula toneDisableApplicable(parentOnFn<MENU_AUDIO>, "toneDisableApplicable");
Am_Formula nameToneTagApplicable(nameToneTagFn, "nameToneTagApplicable");
Am_Formula callToneTagApplicable(callToneTagFn, "callToneTagApplicable");
Am_Formula escalatingAlertApplicable(parentOnFn<MENU_AUDIO>, "escalatingAlertApplicable");
Am_Formula keypadTonesApplicable(parentOnFn<MENU_AUDIO>, "keypadTonesApplicable");
Am_Formula compandingApplicable(parentOnFn<MENU_AUDIO>, "compandingApplicable");
Am_Formula messageToneTagApplicable(messageToneTagFn, "messageToneTagApplicable");
Am_Formula voiceStoragePlaybackApplicable(parentOnFn<MENU_VOICE_STORAGE>, "voiceStoragePlaybackApplicable");
Am_Formula voiceStorageDeleteApplicable(parentOnFn<MENU_VOICE_STORAGE>, "voiceStorageDeleteApplicable");
Am_Formula voiceStorageRecordApplicable(parentOnFn<MENU_VOICE_STORAGE>, "voiceStorageRecordApplicable");
// The parent is itself an option, which makes a chain: switching off 4611 makes 4653 inapplicable,
// and that in turn makes 4654 and 4655 inapplicable.
Am_Formula voiceRecordVoiceMemoApplicable(parentOnFn<MENU_OPT_VOICE_RECORD>, "voiceRecordVoiceMemoApplicable");
Am_Formula voiceRecordAllIncomingApplicable(parentOnFn<MENU_OPT_VOICE_RECORD>, "voiceRecordAllIncomingApplicable");
Am_Formula AnsModeApplicable(answerModeFn, "AnsModeApplicable");
Am_Formula SilentAnsModeApplicable(parentOnFn<MENU_OPT_ANSWER_MODE>, "SilentAnsModeApplicable");

// Needs the menu object in the database and does nothing without it. Switches 4604, 4607, 4609,
// 4610 and 4612 to 4614 are absent from the table, so this step leaves their applicability as it
// was.
void SetupMenuConstraints()
{
    const Am_Object menu = DbPart(MENU_OBJ);
    if (!menu.Valid())
        return;
    const struct {
        Am_Slot_Key key;
        const Am_Formula* formula;
    } installs[] = {
        {4601, &sysScanTlmoApplicable},          {4602, &agScanTlmoApplicable},
        {4603, &pgmLstTlmoApplicable},           {4605, &radioCallTlmoApplicable},
        {4606, &ZoneTlmoApplicable},             {4608, &rptrDirectTlmoApplicable},
        {4611, &voiceStorageApplicable},         {4628, &radioCallListApplicable},
        {4627, &phoneListApplicable},            {4626, &scanListApplicable},
        {4641, &voiceSelectiveCallApplicable},   {4642, &callAlertApplicable},
        {4643, &radioCheckApplicable},           {4644, &radioCallStackApplicable},
        {4645, &remMonApplicable},               {4636, &phoneCallApplicable},
        {4637, &lastNumberRedialApplicable},     {4667, &whenAvailableApplicable},
        {4666, &lightDisableApplicable},         {4665, &optionBoardApplicable},
        {4664, &reminderAlarmApplicable},        {4663, &clockApplicable},
        {4662, &powerLevelApplicable},           {4661, &squelchApplicable},
        {4668, &softwareVersionApplicable},      {4624, &messageToneTagApplicable},
        {4670, &languageModeApplicable},         {4623, &compandingApplicable},
        {4622, &keypadTonesApplicable},          {4621, &escalatingAlertApplicable},
        {4620, &callToneTagApplicable},          {4619, &nameToneTagApplicable},
        {4618, &toneDisableApplicable},          {4617, &alertVolLvlApplicable},
        {4652, &voiceStorageDeleteApplicable},   {4651, &voiceStoragePlaybackApplicable},
        {4653, &voiceStorageRecordApplicable},   {4654, &voiceRecordVoiceMemoApplicable},
        {4655, &voiceRecordAllIncomingApplicable}, {4656, &AnsModeApplicable},
        {4657, &SilentAnsModeApplicable},        {4671, &RadLockSMOApplicable},
    };
    for (const auto& i : installs) {
        const Am_Object field = menu.Get_Object(i.key);
        if (!field.Valid())
            continue;
        field.Set(SLOT_APPLICABLE, *i.formula);
        // With single-constraint mode off, a plain value written to the slot later does not throw
        // the formula out.
        field.Set_Single_Constraint_Mode(SLOT_APPLICABLE, false);
    }
}
