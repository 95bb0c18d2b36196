// Auxiliary control: the object 7100, its duration ranges and formulas.
#include "radiocfg/auxctrl.h"

#include "common/cap_formulas.h"
#include "common/custom_range.h"
#include "identity/model_caps.h"
#include "platform/ud/ud_xchg.h"
#include "platform/win/resources.h"

#include <iterator>
#include <string>

// Creates the object with its ten fields and the rules that link them. A duration is either the
// toggle text or a number of milliseconds, and that choice steers the rest: the off ID and off
// message apply to a toggle, and equal on and off IDs are refused for it. The custom range maps
// both kinds of value onto one index. The fields are added before their formulas, because the
// formulas find each other's fields as siblings.
const char* const kAuxCtrlToggleText = "Перекл.";

namespace {

constexpr unsigned IDD_RADCFG_AUXCTRL = 9003;
// Fourteen dashes, as long as the longest message, stand for no text.
const char kNoMessage[] = "--------------";

const win::StringEntry kStrings[] = {
    {2491, "ID включения вспом. упр. 1"},
    {2492, "ID выключения вспом. упр. 1"},
    {2560, "Однократ. длительность вспом. упр. 1"},
    {2561, "Сообщение при вкл. вспом. упр. 1"},
    {2562, "Сообщение при выкл. вспом. упр. 1"},
    {2494, "ID включения вспом. упр. 2"},
    {2493, "ID выключения вспом. упр. 2"},
    {2571, "Однократ. длительность вспом. упр. 2"},
    {2572, "Сообщение при вкл. вспом. упр. 2"},
    {2573, "Сообщение при выкл. вспом. упр. 2"},
};

// ---- Duration ranges: index 1 "Перекл.", index i 100 x i - 100 ms.

void IndexToValProc(CDbRange&, int index, Am_Value& out, int)
{
    out = index == 1 ? Am_Value(kAuxCtrlToggleText) : Am_Value(100 * index - 100);
}

// The reverse of IndexToValProc: returns the value's index, or 0 when it is out of range. The text
// gives 1 and 1000 gives 11. A number between steps rounds down, so 150 gives 2, the index of 100
// ms.
int IsValInRangeProc(const Am_Value&, const Am_Value& max, const Am_Value&, const Am_Value& value, int, int,
                     const Am_Value&, const Am_Value&)
{
    if (value.IsString())
        return value.Text() == kAuxCtrlToggleText ? 1 : 0;
    // Checked before AsLong, so a value that is neither text nor an integer is refused without
    // being converted.
    if (!value.IsIntegral())
        return 0;
    const long v = value.AsLong();
    return v >= 0 && v <= max.AsLong() ? static_cast<int>(v / 100 + 1) : 0;
}

// One more than the number of steps, because the toggle takes index 1: 20000 / 100 + 1 = 201.
Am_Value MaxIndexFn(Am_Constraint_Context& cc, Am_Object& self)
{
    return self.Get(cc, SLOT_RANGE_MAX).AsInt() / 100 + 1;
}

qelIndexToValue AuxCtrlMomDurCustomRangeIndexToVal(IndexToValProc, "AuxCtrlMomDurCustomRangeIndexToVal");
qelIsValueInRange AuxCtrlMomDurCustomRangeIsValInRange(IsValInRangeProc, "AuxCtrlMomDurCustomRangeIsValInRange");
Am_Formula getMaxIndexForAuxCtrlMomDurCutstomRange(MaxIndexFn, "getMaxIndexForAuxCtrlMomDurCutstomRange");

CDbRange MakeAuxCtrlMomDurRange(const char* name)
{
    // The minimum is the toggle text and not a number, so the lowest pulse has to be given
    // separately as the numeric minimum below.
    CDbRange range = CDbRange::Make(Am_Value(kAuxCtrlToggleText), Am_Value(20000), Am_Value(1000),
                                    getMaxIndexForAuxCtrlMomDurCutstomRange, AuxCtrlMomDurCustomRangeIndexToVal,
                                    AuxCtrlMomDurCustomRangeIsValInRange, 0, getDataTypeForDisabledHybridRange, 1,
                                    name, Am_Value(1), 0, Am_Value(0), 0);
    range.Set(SLOT_RANGE_STEP, Am_Value(100));
    // The numeric limits before the grid formula, which runs when it is set.
    range.Set(SLOT_RANGE_NUM_MIN, Am_Value(100));
    range.Set(SLOT_RANGE_NUM_MAX, Am_Value(20000));
    range.Set(SLOT_MAINTAIN_RANGE_VALUE, maintainHybridRangeVal);
    return range;
}

// ---- Formulas

bool Toggle(Am_Constraint_Context& cc, const Am_Object& self, Am_Slot_Key duration)
{
    const Am_Value v = self.Get_Sibling(duration).Get(cc, SLOT_VALUE);
    return v.IsString() && v.Text() == kAuxCtrlToggleText;
}

// The highest ID, 0xDEEE, is 57070; zero is accepted.
Am_Value AuxCntrlIdValidFn(Am_Constraint_Context& cc, Am_Object& self)
{
    const long v = self.Get(cc, SLOT_VALUE).AsLong();
    return v >= 0 && v <= kAuxCtrlMaxId;
}

// Checks the ID the formula sits on together with its partner. Both at 0 is valid. On and off both
// at 100 fails for a toggle, where one ID could not tell the two actions apart, but passes for a
// pulse, which needs no off ID.
Am_Value GroupValid(Am_Constraint_Context& cc, Am_Object& self, Am_Slot_Key onKey, Am_Slot_Key offKey,
                    Am_Slot_Key duration)
{
    // The reads come before the first return, so the formula depends on both IDs and the duration
    // whichever result it gives.
    const long on = self.Get_Sibling(onKey).Get(cc, SLOT_VALUE).AsLong();
    const long off = self.Get_Sibling(offKey).Get(cc, SLOT_VALUE).AsLong();
    const bool toggle = Toggle(cc, self, duration);
    const bool idOk = AuxCntrlIdValidFn(cc, self).AsBool();
    if (on == 0 && off == 0)
        return true;
    if (on != 0 && on == off && toggle)
        return false;
    // Reached with different IDs, or equal ones on a pulse; what is left to check is this field's
    // own range.
    return idOk;
}

Am_Value AuxCntrl1ValidFn(Am_Constraint_Context& cc, Am_Object& self)
{
    return GroupValid(cc, self, AUXCTRL_1_ON_ID, AUXCTRL_1_OFF_ID, AUXCTRL_1_DURATION);
}
Am_Value AuxCntrl2ValidFn(Am_Constraint_Context& cc, Am_Object& self)
{
    return GroupValid(cc, self, AUXCTRL_2_ON_ID, AUXCTRL_2_OFF_ID, AUXCTRL_2_DURATION);
}
// Set on the off ID: a pulse ends by itself, so that ID has a use just for a toggle.
Am_Value AuxCntrl1ApplicableFn(Am_Constraint_Context& cc, Am_Object& self)
{
    return Toggle(cc, self, AUXCTRL_1_DURATION);
}
Am_Value AuxCntrl2ApplicableFn(Am_Constraint_Context& cc, Am_Object& self)
{
    return Toggle(cc, self, AUXCTRL_2_DURATION);
}
// Set on the off message, which needs both a toggle and a display. The display test has no
// context, so only a change of the duration runs this again.
Am_Value AuxCntrl1ApplAndDisplayFn(Am_Constraint_Context& cc, Am_Object& self)
{
    return Toggle(cc, self, AUXCTRL_1_DURATION) && ModelHasDisplay();
}
Am_Value AuxCntrl2ApplAndDisplayFn(Am_Constraint_Context& cc, Am_Object& self)
{
    return Toggle(cc, self, AUXCTRL_2_DURATION) && ModelHasDisplay();
}

// Single mode first lets the formula replace an earlier constraint; turning it off afterwards lets
// the formula stay when a value is set.
void SetWithMode(const Am_Object& field, Am_Slot_Key slot, const Am_Formula& formula)
{
    field.Set_Single_Constraint_Mode(slot, true);
    field.Set(slot, formula);
    field.Set_Single_Constraint_Mode(slot, false);
}

// Adds the formula under the slot's present mode, then makes sure later sets do not drop it.
void SetApplicable(const Am_Object& field, const Am_Formula& formula)
{
    field.Set(SLOT_APPLICABLE, formula);
    field.Set_Single_Constraint_Mode(SLOT_APPLICABLE, false);
}

// Starts at 0, so a new output has both IDs at 0 and passes GroupValid.
Am_Object MakeId() { return qelLongObj.Create().Set(SLOT_VALUE, 0L).Set(SLOT_MAX_LENGTH, 4); }

Am_Object MakeMessage()
{
    Am_Object field = qelStringObj.Create().Set(SLOT_VALUE, Am_Value(std::string(kNoMessage)));
    // Lets a validity formula set later replace the one the field was created with.
    field.Set_Single_Constraint_Mode(SLOT_VALID, true);
    return field.Set(SLOT_MAX_LENGTH, 14);
}

// The formulas of one output, once its fields are parts of the object (they
// read each other as siblings).
void InstallGroup(const Am_Object& holder, Am_Slot_Key onId, Am_Slot_Key offId, Am_Slot_Key onMsg,
                  Am_Slot_Key offMsg, const Am_Formula& valid, const Am_Formula& applicable,
                  const Am_Formula& applAndDisplay)
{
    // Both IDs share one formula, so a clash between them marks both as invalid.
    SetWithMode(holder.Get_Object(onId), SLOT_VALID, valid);
    SetWithMode(holder.Get_Object(offId), SLOT_VALID, valid);
    SetApplicable(holder.Get_Object(offId), applicable);
    // A plain value worked out once. Unlike the off message, the on message does not depend on the
    // duration.
    holder.Get_Object(onMsg).Set(SLOT_APPLICABLE, ModelHasDisplay());
    holder.Get_Object(onMsg).Set_Single_Constraint_Mode(SLOT_APPLICABLE, false);
    SetApplicable(holder.Get_Object(offMsg), applAndDisplay);
    // The extra message check is installed just for models with Russian support, which also
    // convert the text during transfer.
    if (CurrentModelCaps().russianSupport)
        for (Am_Slot_Key key : {onMsg, offMsg})
            SetWithMode(holder.Get_Object(key), SLOT_VALID, bAuxCtrlMsgValid);
}

} // namespace

Am_Formula AuxCntrlIdValid(AuxCntrlIdValidFn, "AuxCntrlIdValid");
Am_Formula AuxCntrl1Valid(AuxCntrl1ValidFn, "AuxCntrl1Valid");
Am_Formula AuxCntrl2Valid(AuxCntrl2ValidFn, "AuxCntrl2Valid");
Am_Formula AuxCntrl1Applicable(AuxCntrl1ApplicableFn, "AuxCntrl1Applicable");
Am_Formula AuxCntrl2Applicable(AuxCntrl2ApplicableFn, "AuxCntrl2Applicable");
Am_Formula AuxCntrl1ApplAndDisplay(AuxCntrl1ApplAndDisplayFn, "AuxCntrl1ApplAndDisplay");
Am_Formula AuxCntrl2ApplAndDisplay(AuxCntrl2ApplAndDisplayFn, "AuxCntrl2ApplAndDisplay");

void RegisterAuxCtrlStrings() { win::RegisterStrings(kStrings, std::size(kStrings)); }

Am_Object DefineAuxCtrlDb()
{
    // The block layout registers the same strings, so neither path relies on the other having run.
    RegisterAuxCtrlStrings();
    Am_Object holder = qelValueHolder.Create("Блок вспомогательного управления");
    holder.Add_Part(AUXCTRL_1_ON_ID, MakeId());
    holder.Add_Part(AUXCTRL_1_OFF_ID, MakeId());
    holder.Add_Part(AUXCTRL_1_DURATION, MakeAuxCtrlMomDurRange("Польз. диапазон однократ. длительности"));
    holder.Add_Part(AUXCTRL_1_ON_MSG, MakeMessage());
    holder.Add_Part(AUXCTRL_1_OFF_MSG, MakeMessage());
    holder.Add_Part(AUXCTRL_2_ON_ID, MakeId());
    holder.Add_Part(AUXCTRL_2_OFF_ID, MakeId());
    holder.Add_Part(AUXCTRL_2_DURATION, MakeAuxCtrlMomDurRange("Польз. диапазон однократ. длительности 2"));
    holder.Add_Part(AUXCTRL_2_ON_MSG, MakeMessage());
    holder.Add_Part(AUXCTRL_2_OFF_MSG, MakeMessage());
    // Both groups are installed after the last Add_Part, when every sibling key they read exists.
    InstallGroup(holder, AUXCTRL_1_ON_ID, AUXCTRL_1_OFF_ID, AUXCTRL_1_ON_MSG, AUXCTRL_1_OFF_MSG, AuxCntrl1Valid,
                 AuxCntrl1Applicable, AuxCntrl1ApplAndDisplay);
    InstallGroup(holder, AUXCTRL_2_ON_ID, AUXCTRL_2_OFF_ID, AUXCTRL_2_ON_MSG, AUXCTRL_2_OFF_MSG, AuxCntrl2Valid,
                 AuxCntrl2Applicable, AuxCntrl2ApplAndDisplay);
    // Controls are linked for models that are not portable. The keys 7101 to 7110 are the ten
    // fields created above.
    if (CurrentModelCaps().portable == 0) {
        const struct {
            Am_Slot_Key key;
            unsigned control;
        } ctrls[] = {{7103, 2449}, {7108, 2450}, {7101, 2391}, {7102, 2398}, {7106, 2393},
                     {7107, 2403}, {7104, 2392}, {7105, 2401}, {7109, 2396}, {7110, 2405}};
        for (const auto& c : ctrls)
            udSetCtrlRepSlot(holder, c.key, IDW_RADCFG_WINDOW, c.control, IDD_RADCFG_AUXCTRL);
    }
    return holder;
}
