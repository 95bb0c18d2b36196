// Accessory connector: the formulas, their set-up and the fix-up after a
// load.
#include "radiocfg/accconn.h"

#include "common/doc_state.h"
#include "platform/ud/ud_xchg.h"

#include <array>
#include <string>

namespace {

// Keeps the connector's fields consistent while they are edited and turns stored codes into
// selections after a load. Choosing a package resets the pins and applies a preset; data PTT and
// transmit request are kept from standing on different pins together; pin 9's level follows its
// function. Most of these formulas sit on the very slot they read and change other fields as a
// side effect. A read that passes the constraint context makes the formula run again when that
// slot changes, and a read without it does not. SetupAccConnConstraints installs them and sets the
// holder's flag last, since the flag decides whether a package choice touches the pins.
constexpr unsigned IDD_ACCCONN_PINS = 3005;
constexpr Am_Slot_Key kDataPttAudio = 4165;   // of the radio configuration

// Function items of lists A and B by position.
constexpr int kExtMicPtt = 2;
// Pins 4 and 9 do not offer this item or the transmit request, so they take no part in the
// exclusion.
constexpr int kDataPtt = 3;
constexpr int kEktoBlock = 4;
constexpr int kHangUp = 7;
constexpr int kMegaphone = 13;
constexpr int kTxRequest = 14;
constexpr int kCarrier = 24;
constexpr int kEktoCarrier = 25;

// The five pins whose data PTT and transmit request exclude each other.
const Am_Slot_Key kExclusive[] = {7018, 7027, 7031, 7039, 7043};

// Looks in the field's owner first and falls back to the connector object in the database when the
// field has no owner.
Am_Object Sibling(const Am_Object& self, Am_Slot_Key key)
{
    const Am_Object owner = self.Get_Owner();
    return owner.Valid() ? owner.Get_Object(key) : DbPart(ACCCONN_OBJ).Get_Object(key);
}

// Gives 1 when the radio configuration's list stands at item 1 or 2, and 0 for other positions,
// including no selection at 0.
Am_Value DataPTTIndexFn(Am_Constraint_Context& cc, Am_Object&)
{
    const int index = DbPart(RADCFG_OBJ).Get_Object(kDataPttAudio).Get(cc, SLOT_LIST_INDEX).AsInt();
    return index == 1 || index == 2 ? 1 : 0;
}

// The external alarm setting applies while pin 4 is the alarm output. The test is by text, so it
// does not depend on the item's position.
Am_Value ExtAlarmApplicableFn(Am_Constraint_Context& cc, Am_Object& self)
{
    return Sibling(self, 7023).Get(cc, SLOT_VALUE).AsString() == kAccConnAlarmOutput;
}

// Clears the conflicting function on the other pins when this one changes; place is the pin's
// position in kExclusive. If pin 3 is set to 3 (data PTT) while pin 8 holds 14 (transmit request),
// pin 8 goes to 1, no function. The latest choice wins.
Am_Value DataPttSwitch(Am_Constraint_Context& cc, Am_Object& self, std::size_t place)
{
    // Read just to depend on this pin's own selection. The values below are read without the
    // context, so a change on another pin does not run this formula.
    self.Get(cc, SLOT_LIST_INDEX);
    std::array<int, 5> index{};
    for (std::size_t i = 0; i < index.size(); ++i)
        index[i] = Sibling(self, kExclusive[i]).Get(SLOT_LIST_INDEX).AsInt();
    const int own = index[place];
    for (std::size_t i = 0; i < index.size(); ++i) {
        if (i == place)
            continue;
        // Two pins with the same function do not conflict. Setting the other pin to 1 may run its
        // own formula, which then finds nothing to clear, so the chain ends there.
        if ((own == kDataPtt && index[i] == kTxRequest) || (own == kTxRequest && index[i] == kDataPtt))
            Sibling(self, kExclusive[i]).Set(SLOT_LIST_INDEX, 1);
    }
    return own;
}

Am_Value DataPTTPASwitch3Fn(Am_Constraint_Context& cc, Am_Object& self) { return DataPttSwitch(cc, self, 0); }
Am_Value DataPTTPASwitch6Fn(Am_Constraint_Context& cc, Am_Object& self) { return DataPttSwitch(cc, self, 1); }
Am_Value DataPTTPASwitch8Fn(Am_Constraint_Context& cc, Am_Object& self) { return DataPttSwitch(cc, self, 2); }
Am_Value DataPTTPASwitch12Fn(Am_Constraint_Context& cc, Am_Object& self) { return DataPttSwitch(cc, self, 3); }
Am_Value DataPTTPASwitch14Fn(Am_Constraint_Context& cc, Am_Object& self) { return DataPttSwitch(cc, self, 4); }

// With the emergency switch (item 2) chosen, the level is forced to 1, low; otherwise the present
// level is kept. The formula depends on the function alone.
Am_Value SetPin9ActiveLevelFn(Am_Constraint_Context& cc, Am_Object& self)
{
    const int function = Sibling(self, 7035).Get(cc, SLOT_LIST_INDEX).AsInt();
    return function == 2 ? 1 : self.Get(SLOT_LIST_INDEX).AsInt();
}

// Invalid just for the emergency switch with a high level, the pair 2 and 2. It depends on the
// level, so raising the level after the switch was chosen runs the check.
Am_Value Pin9ListIndexValidFn(Am_Constraint_Context& cc, Am_Object& self)
{
    const int level = Sibling(self, 7036).Get(cc, SLOT_LIST_INDEX).AsInt();
    return !(self.Get(SLOT_LIST_INDEX).AsInt() == 2 && level == 2);
}

// One preset: the pin's function item, level item and debounce.
struct PinPreset {
    int pin;
    // A position in that pin's own list, so the same number differs by pin: 2 is the external
    // microphone PTT on pin 3 but the alarm output on pin 4.
    int function;
    int level;
    bool debounce;
};
struct PackagePreset {
    std::vector<PinPreset> pins;
    int audio;   // 0: unchanged
};

// Row n - 1 belongs to package n. Package 2, for example, sets five pins and linear audio (item
// 2). A number outside 1 to 12 yields the empty preset, which names no pins.
const PackagePreset& Preset(int package)
{
    static const PackagePreset presets[] = {
        {{{3, kExtMicPtt, 1, true}}, 0},
        {{{3, kExtMicPtt, 1, true}, {4, 2, 1, false}, {6, kEktoBlock, 1, false}, {8, kEktoCarrier, 1, false},
          {14, kCarrier, 1, false}},
         2},
        {{{4, 2, 1, false}, {14, kMegaphone, 1, true}}, 0},
        {{{3, kExtMicPtt, 1, true}, {4, 2, 1, false}, {14, kHangUp, 1, true}}, 0},
        {{{4, 2, 1, false}, {6, kDataPtt, 1, false}, {12, kEktoBlock, 1, false}}, 0},
        {{{3, kExtMicPtt, 1, true}}, 2},
        {{{4, 2, 1, false}, {8, kEktoCarrier, 1, false}}, 2},
        {{{3, kExtMicPtt, 1, true}, {4, 3, 1, false}, {12, kEktoCarrier, 1, false}}, 1},
        {{{3, kExtMicPtt, 1, false}, {4, 3, 2, false}}, 2},
        {{{4, 3, 2, false}}, 2},
        {{{3, kExtMicPtt, 1, false}, {4, 3, 2, false}}, 1},
        {{{4, 3, 2, false}, {12, kEktoCarrier, 1, false}}, 1},
    };
    static const PackagePreset none{{}, 0};
    return package >= 1 && package <= 12 ? presets[package - 1] : none;
}

Am_Value SetDefaultListValuesFn(Am_Constraint_Context& cc, Am_Object& self)
{
    const int a = self.Get(cc, SLOT_LIST_INDEX).AsInt();
    const Am_Object holder = DbPart(ACCCONN_OBJ);
    const Am_Value flag = holder.Get(SLOT_LIMIT_FLAG);
    // No flag means the set-up is not finished. Package 1 is returned and the pins are left alone.
    if (!flag.Valid())
        return 1;
    // With the flag at 1 the package is accepted as it stands, so pin settings that differ from
    // the preset survive.
    if (flag.AsInt() == 1)
        return a;
    std::size_t count = 0;
    const AccConnPin* pins = GetAccConnPins(count);
    // Every pin is cleared first. Otherwise a pin the new preset does not name would keep the
    // function of the previous package.
    for (std::size_t i = 0; i < count; ++i) {
        holder.Get_Object(pins[i].function).Set(SLOT_LIST_INDEX, 1);
        holder.Get_Object(pins[i].level).Set(SLOT_LIST_INDEX, 1);
        holder.Get_Object(pins[i].debounce).Set(SLOT_VALUE, false);
    }
    const PackagePreset& preset = Preset(a);
    for (const PinPreset& p : preset.pins) {
        const AccConnPin* pin = FindAccConnPin(p.pin);
        holder.Get_Object(pin->function).Set(SLOT_LIST_INDEX, p.function);
        holder.Get_Object(pin->level).Set(SLOT_LIST_INDEX, p.level);
        // False needs no action, as the loop above has already cleared it.
        if (p.debounce)
            holder.Get_Object(pin->debounce).Set(SLOT_VALUE, true);
    }
    if (preset.audio)
        holder.Get_Object(ACCCONN_RX_AUDIO).Set(SLOT_LIST_INDEX, preset.audio);
    return a;
}

// Puts a formula on one slot of a field and leaves the slot able to keep it when a value is set
// later. A missing field is skipped.
void Install(const Am_Object& holder, Am_Slot_Key key, Am_Slot_Key slot, const Am_Formula& formula, bool single)
{
    const Am_Object field = holder.Get_Object(key);
    if (!field.Valid())
        return;
    // In single mode the new formula replaces whatever constraint the slot already has.
    if (single)
        field.Set_Single_Constraint_Mode(slot, true);
    field.Set(slot, formula);
    // Without this, the next value chosen by the user would remove the formula from the slot.
    field.Set_Single_Constraint_Mode(slot, false);
}

} // namespace

Am_Formula ExtAlarmApplicable(ExtAlarmApplicableFn, "ExtAlarmApplicable");
Am_Formula SetDefaultListValues(SetDefaultListValuesFn, "SetDefaultListValues");
Am_Formula DataPTTPASwitch3(DataPTTPASwitch3Fn, "DataPTTPASwitch3");
Am_Formula DataPTTPASwitch6(DataPTTPASwitch6Fn, "DataPTTPASwitch6");
Am_Formula DataPTTPASwitch8(DataPTTPASwitch8Fn, "DataPTTPASwitch8");
Am_Formula DataPTTPASwitch12(DataPTTPASwitch12Fn, "DataPTTPASwitch12");
Am_Formula DataPTTPASwitch14(DataPTTPASwitch14Fn, "DataPTTPASwitch14");
Am_Formula SetPin9ActiveLevel(SetPin9ActiveLevelFn, "SetPin9ActiveLevel");
Am_Formula Pin9ListIndexValid(Pin9ListIndexValidFn, "Pin9ListIndexValid");
Am_Formula DataPTTIndex(DataPTTIndexFn, "DataPTTIndex");

// A new codeplug's package choice presets the pins at once: the flag an
// unpack and the load's end set is given its "loaded" value here when no
// unpack has set it.
void SetupAccConnConstraints()
{
    const Am_Object holder = DbPart(ACCCONN_OBJ);
    if (!holder.Valid())
        return;
    Install(holder, ACCCONN_DATA_PTT_FLAG, SLOT_VALUE, DataPTTIndex, false);
    Install(holder, ACCCONN_EXT_ALARM, SLOT_APPLICABLE, ExtAlarmApplicable, true);
    // The flag may still be missing at this point, in which case the formula returns 1 and presets
    // nothing.
    Install(holder, ACCCONN_PACKAGE, SLOT_LIST_INDEX, SetDefaultListValues, false);
    Install(holder, 7018, SLOT_LIST_INDEX, DataPTTPASwitch3, false);
    Install(holder, 7027, SLOT_LIST_INDEX, DataPTTPASwitch6, false);
    Install(holder, 7031, SLOT_LIST_INDEX, DataPTTPASwitch8, false);
    Install(holder, 7039, SLOT_LIST_INDEX, DataPTTPASwitch12, false);
    Install(holder, 7043, SLOT_LIST_INDEX, DataPTTPASwitch14, false);
    Install(holder, 7036, SLOT_LIST_INDEX, SetPin9ActiveLevel, false);
    Install(holder, 7035, SLOT_VALID, Pin9ListIndexValid, false);
    const struct {
        Am_Slot_Key key;
        unsigned control;
    } ctrls[] = {{7047, 2426}, {7018, 2427}, {7023, 2390}, {7027, 2402}, {7031, 2415}, {7035, 2422},
                 {7039, 2429}, {7043, 2434}, {7019, 2394}, {7024, 2399}, {7028, 2407}, {7032, 2418},
                 {7036, 2425}, {7040, 2439}, {7044, 2440}};
    for (const auto& c : ctrls)
        udSetCtrlRepSlot(holder, c.key, IDW_RADCFG_WINDOW, c.control, IDD_ACCCONN_PINS);
    // Done after the installs, so that setting the formulas cannot itself apply a preset. An
    // existing flag is kept.
    if (!holder.Get(SLOT_LIMIT_FLAG).Valid())
        holder.Set(SLOT_LIMIT_FLAG, 2);
}

// Each pin's function from its stored code: the main-list item's text
// selected in the pin's own list. A code whose item the pin's list does not
// hold leaves the pin without a selection (shown as unknown); the stored
// code is kept in the main list and packs back unchanged.
void FixupAccConnAfterLoad()
{
    const Am_Object holder = DbPart(ACCCONN_OBJ);
    if (!holder.Valid())
        return;
    std::size_t count = 0;
    const AccConnPin* pins = GetAccConnPins(count);
    // The texts are gathered before the first selection changes, so formulas started by one pin
    // cannot affect what the later pins are matched against.
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < count; ++i)
        texts.push_back(holder.Get_Object(pins[i].mainList).Get(SLOT_VALUE).AsString());
    for (std::size_t i = 0; i < count; ++i) {
        const CDbListInfo function(holder.Get_Object(pins[i].function));
        // Code 129, carrier detection, becomes item 24 on pin 8 and item 3 on pin 4, while pin 3
        // does not list it and loses its selection. An empty text counts as not found.
        const int index = texts[i].empty() ? 0 : function.GetIndexForValue(Am_Value(texts[i]));
        if (index >= 1)
            function.SetIndex(index);
        else
            function.RemoveSelection();
    }
}
