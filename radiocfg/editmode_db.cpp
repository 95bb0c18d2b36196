// Edit mode: the object 7600, its frequency ranges and the order check.
#include "radiocfg/editmode.h"

#include "common/db_assembly.h"
#include "common/doc_state.h"
#include "identity/model_caps.h"
#include "platform/ud/ud_xchg.h"
#include "platform/win/resources.h"

#include <iterator>

namespace {

constexpr Am_Slot_Key kRadInfoPart = 6301;
constexpr Am_Slot_Key kBandLower = 6309;
constexpr Am_Slot_Key kBandUpper = 6310;
constexpr unsigned IDD_RADCFG_EDITMODE = 9021;
constexpr int IDS_EDITMODE = 2774; // "Редакт."

const win::StringEntry kStrings[] = {
    {IDS_EDITMODE, "Редакт."},
    {2770, "Пароль режима редактирования"},
    {2771, "Приращение каналов нижн. пред. част. в режиме ред."},
    {2772, "Приращение каналов верхн. пред. част. в режиме ред."},
    {2773, "Приращение частоты сдвига для передачи в режиме ред."},
};

// A limit's range over the band, defaulting to the band's lower (flag 0) or
// upper end.
CDbRange MakeEditModeFreqRange(int flag)
{
    // The band is read once, when the range object is built, so GetRadioBandLimits must already
    // find its values in the radio information part.
    double lower = 0, upper = 0;
    GetRadioBandLimits(lower, upper);
    // With a band of 450 to 470, flag 0 gives a default of 450 and flag 1 gives 470, so a fresh
    // pair of limits already satisfies the order check.
    return CDbRange::Make(Am_Value(lower), Am_Value(upper), Am_Value(flag == 0 ? lower : upper), Am_Value(0.1), 1, 1,
                          nullptr, 0);
}

bool InBand(double value)
{
    double lower = 0, upper = 0;
    GetRadioBandLimits(lower, upper);
    return value >= lower && value <= upper;
}

// The formula behind SLOT_VALID of both limits. It finds out from the key which limit it sits on,
// reads the other one as a sibling, and sorts the two into lower and upper. One function thus
// serves both fields.
Am_Value EditModeLowerFreqIsLessThanUpperFn(Am_Constraint_Context& cc, Am_Object& self)
{
    const Am_Slot_Key key = self.Get_Key();
    // On a part with another key there is no sibling to compare with, so the result is false
    // before any value is read.
    if (key != EDITMODE_LOWER && key != EDITMODE_UPPER)
        return false;
    // Reading through cc makes Amulet record the dependency, so a change to either limit
    // re-evaluates the formula on both fields.
    const double own = self.Get(cc, SLOT_VALUE).AsDouble();
    const double other = self.Get_Sibling(key == EDITMODE_LOWER ? EDITMODE_UPPER : EDITMODE_LOWER)
                             .Get(cc, SLOT_VALUE)
                             .AsDouble();
    const double lower = key == EDITMODE_LOWER ? own : other;
    const double upper = key == EDITMODE_LOWER ? other : own;
    // Equal limits fail, because the comparison is strict. With a band of 450 to 470, a lower of
    // 455 and an upper of 460 pass on both fields. A lower of 440 fails on the lower field but
    // leaves the upper one valid, since just the field's own value is tested against the band.
    return InBand(own) && upper > lower;
}

// The part and its fields, each named after its codeplug field ("Редакт.-"
// and the field's text), as the messages about a loaded field name them;
// named with the part, the limits too, which the constraint set-up adds.
struct KeyName {
    Am_Slot_Key key;
    // Zero stands for the part itself, which has no field text of its own.
    int nameId;
};
const KeyName kKeyNames[] = {
    {EDITMODE_OBJ, 0},
    {EDITMODE_PASSWORD, 2770},
    {EDITMODE_LOWER, 2771},
    {EDITMODE_UPPER, 2772},
    {EDITMODE_TX_OFFSET, 2773},
};

} // namespace

Am_Formula EditModeLowerFreqIsLessThanUpper(EditModeLowerFreqIsLessThanUpperFn, "EditModeLowerFreqIsLessThanUpper");

void RegisterEditModeStrings() { win::RegisterStrings(kStrings, std::size(kStrings)); }


void GetRadioBandLimits(double& lower, double& upper)
{
    const Am_Object radInfo = DbPart(kRadInfoPart);
    lower = radInfo.Get_Object(kBandLower).Get(SLOT_VALUE).AsDouble();
    upper = radInfo.Get_Object(kBandUpper).Get(SLOT_VALUE).AsDouble();
}

Am_Object DefineEditModeDb()
{
    RegisterEditModeStrings();
    // The keys of the two limits are named here although their parts are added later, in
    // SetupEditModeConstraints.
    for (const KeyName& k : kKeyNames)
        Am_Register_Slot_Key(k.key, MakeSlotKeyName(IDS_EDITMODE, k.nameId));
    Am_Object holder = qelValueHolder.Create("Редакт.");
    holder.Add_Part(EDITMODE_PASSWORD, qelIntObj.Create().Set(SLOT_VALUE, 0).Set(SLOT_MAX_LENGTH, 4));
    holder.Add_Part(EDITMODE_TX_OFFSET,
                    CDbRange::Make(Am_Value(0.1), Am_Value(10.0), Am_Value(0.6), Am_Value(0.1), 1, 1, nullptr, 0));
    if (CurrentModelCaps().editModeCapable)
        udSetCtrlRepSlot(holder, EDITMODE_TX_OFFSET, IDW_RADCFG_WINDOW, 4012, IDD_RADCFG_EDITMODE);
    return holder;
}

// Runs after DefineEditModeDb and once the radio information part is filled, because the ranges of
// the limits come from the band.
void SetupEditModeConstraints()
{
    const Am_Object editMode = DbPart(EDITMODE_OBJ);
    if (!editMode.Valid())
        return;
    editMode.Add_Part(EDITMODE_LOWER, MakeEditModeFreqRange(0));
    editMode.Add_Part(EDITMODE_UPPER, MakeEditModeFreqRange(1));
    if (CurrentModelCaps().editModeCapable) {
        udSetCtrlRepSlot(editMode, EDITMODE_LOWER, IDW_RADCFG_WINDOW, 4011, IDD_RADCFG_EDITMODE);
        udSetCtrlRepSlot(editMode, EDITMODE_UPPER, IDW_RADCFG_WINDOW, 4003, IDD_RADCFG_EDITMODE);
    }
}

// Must follow SetupEditModeConstraints, which creates the limits; a limit that is not there is
// skipped.
void SetupEditModeFreqConstraints()
{
    const Am_Object editMode = DbPart(EDITMODE_OBJ);
    for (Am_Slot_Key key : {EDITMODE_LOWER, EDITMODE_UPPER}) {
        const Am_Object field = editMode.Get_Object(key);
        if (!field.Valid())
            continue;
        field.Set(SLOT_VALID, EditModeLowerFreqIsLessThanUpper);
        // By default Amulet drops a slot's constraint when the slot is set again; with false the
        // formula survives a later Set.
        field.Set_Single_Constraint_Mode(SLOT_VALID, false);
    }
}
