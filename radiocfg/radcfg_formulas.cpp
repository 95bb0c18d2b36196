// Radio configuration: the constraint formulas of the object 4100.
#include "radiocfg/radcfg_formulas.h"

#include "common/cap_formulas.h"
#include "common/custom_range.h"
#include "common/doc_state.h"
#include "common/formula_install.h"
#include "common/freq_range.h"
#include "identity/model_caps.h"
#include "platform/mfc/mfc_app.h"
#include "platform/mfc/mfc_wnd.h"
#include "platform/ud/ud_xchg.h"
#include "radiocfg/radcfg_db.h"

#include <initializer_list>
#include <string>

// Decides which radio-wide settings apply to a model, what their lists offer and how linked values
// follow one another, through constraint formulas hung on slots of RADCFG_OBJ. A slot read with
// the context cc becomes a dependency that reruns the formula, while a read without it only
// samples the value; several formulas also write other slots as a side effect. The first two
// set-up functions build the range, list and reference fields and then attach formulas to them,
// since Install skips a field that does not exist. SetupRadCfgAfterOpen comes last, because it
// selects stored channel numbers in references that the zone set-up creates.
const char* const kNoOptnBoardText = "Нет";
const char* const kClockStatusText = "Часы/Статус";
const char* const kHomeZoneFormat = "Зона-%d";

namespace {

// Keys of parts outside the radio configuration. They are reached from the database root, not as
// siblings of the field a formula runs on.
constexpr Am_Slot_Key kMdfPart = 4300;
constexpr Am_Slot_Key kMdfCnvCapable = 4302;
constexpr Am_Slot_Key kMdfDisplay = 4311;   // list index 1: no display
constexpr Am_Slot_Key kMdfErgoType = 4312;  // list index = ergotype + 1
constexpr Am_Slot_Key kZonePart = 5400;
constexpr Am_Slot_Key kZoneAlias = 5403;
constexpr Am_Slot_Key kZoneChannels = 5401;
constexpr Am_Slot_Key kChannelAlias = 5406;
constexpr Am_Slot_Key kOptnBoardPart = 5900;
// Private window message to the main frame: wParam carries the command id, lParam the flag (1 or
// 0).
constexpr UINT WM_SET_MENU_ENABLE_FLAG = 0x659;
constexpr WPARAM ID_FEAT_PHONE_SYS = 36002;

// Both texts serve as list items and as comparison values, so one constant keeps the offered text
// and the tested text identical.
const char* const kVoiceStorageText = "Голосовая память";
const char* const kAdvancedVoiceStorageText = "Продвин. и голосовая память";

// The database root of a field of the radio configuration: the topmost
// owner when it holds the model properties, else the root in use.
Am_Object RootOf(const Am_Object& self)
{
    // The climb starts at the field itself, so a field without an owner ends as its own top. It
    // then fails the model-properties test and falls back to DbRoot().
    Am_Object top = self;
    for (Am_Object o = self.Get_Owner(); o.Valid(); o = o.Get_Owner())
        top = o;
    if (top.Valid() && top.Get_Part(kMdfPart).Valid())
        return top;
    return DbRoot();
}

// The lookup takes no context; the caller's Get(cc, ...) on the returned field is what makes the
// model property a dependency.
Am_Object MdfField(const Am_Object& self, Am_Slot_Key key) { return RootOf(self).Get_Part(kMdfPart).Get_Object(key); }

// The radio configuration the field belongs to.
Am_Object RadCfgOf(const Am_Object& self)
{
    // A field not yet added to its object has no owner; the radio configuration of the codeplug in
    // use stands in for it.
    const Am_Object owner = self.Get_Owner();
    return owner.Valid() ? owner : DbPart(RADCFG_OBJ);
}

// Reads plain model data and not a slot, so a change there does not by itself rerun a formula that
// calls this.
bool IsPortable() { return CurrentModelCaps().portable == 1; }

bool OneOf(const std::string& text, std::initializer_list<const char*> texts)
{
    for (const char* t : texts)
        if (text == t)
            return true;
    return false;
}

Am_Value_List Items(std::initializer_list<const char*> texts)
{
    Am_Value_List items;
    for (const char* t : texts)
        items.Add(Am_Value(t));
    return items;
}

// The new choices of a list formula, and its selection: kept on the present
// text when the new choices hold it, else none (0); or always the first item.
Am_Value NewChoices(const Am_Object& self, const Am_Value_List& choices, bool selectFirst)
{
    // List indexes count from 1, and 0 means no selection. Example: "Простой интерфейс" is item 3
    // of the main-ergo board list but item 2 of the four-channel one, so the index follows the
    // text and not the old position; "Простой декодер" is missing from the four-channel list and
    // gives 0.
    int index = 1;
    if (!selectFirst) {
        // Read without the context on purpose of dependency: with cc, each new selection would
        // rerun the formula that builds the list.
        const std::string text = self.Get(SLOT_VALUE).AsString();
        index = 0;
        int position = 1;
        for (const Am_Value& item : choices.Items()) {
            if (item.AsString() == text) {
                index = position;
                break;
            }
            ++position;
        }
    }
    // The index is written as a side effect, while the returned list becomes the value of the slot
    // holding the formula.
    self.Set(SLOT_LIST_INDEX, index);
    return Am_Value(choices);
}

// ---- Applicability

Am_Value voiceStorObjsApplicableFn(Am_Constraint_Context& cc, Am_Object& self)
{
    // Two ways to apply: a valid board field naming one of the voice-storage boards, or a
    // main-ergo model whatever its board. The second matters because makeoptnBoardTypeListFn
    // offers main-ergo models no voice-storage item.
    const Am_Object board = self.Get_Sibling(RADCFG_OPTNBOARD_TYPE);
    if (board.Get(cc, SLOT_VALID).AsBool() &&
        OneOf(board.Get(cc, SLOT_VALUE).AsString(), {kVoiceStorageText, kAdvancedVoiceStorageText}))
        return true;
    return ModelIsMainErgo();
}

Am_Value noDisplayApplicableFn(Am_Constraint_Context& cc, Am_Object& self)
{
    return MdfField(self, kMdfDisplay).Get(cc, SLOT_LIST_INDEX).AsInt() == 1;
}

Am_Value autoBacklightApplicableFn(Am_Constraint_Context& cc, Am_Object& self)
{
    // Evaluated before the portable test so that its context reads happen on each run and are not
    // skipped by short-circuiting.
    const bool keypad = radioHasKeypad(cc, self).AsBool();
    return keypad && IsPortable();
}

Am_Value optnBrdConfigDownApplicableFn(Am_Constraint_Context& cc, Am_Object& self)
{
    // Only boards with an interface qualify; voice storage alone and the simple decoder do not. On
    // top of that the option-board part must hold at least one record, so an absent or empty
    // record set gives false.
    const std::string text = self.Get_Sibling(RADCFG_OPTNBOARD_TYPE).Get(cc, SLOT_VALUE).AsString();
    if (!OneOf(text, {"Простой интерфейс", "Продвинутый интерфейс", kAdvancedVoiceStorageText}))
        return false;
    const CDbRecSet records(RootOf(self).Get_Part(kOptnBoardPart));
    return records.Valid() && records.GetNumberOfRecords() > 0;
}

Am_Value bAutoPowerDispApplicableFn(Am_Constraint_Context& cc, Am_Object& self)
{
    // Index 1 means no display and 0 means nothing selected, so the test is for more than 1 and
    // not merely for a value other than 1.
    return MdfField(self, kMdfDisplay).Get(cc, SLOT_LIST_INDEX).AsInt() > 1 && IsPortable();
}

Am_Value GimPwdApplicableFn(Am_Constraint_Context& cc, Am_Object& self)
{
    // Evaluating this has a side effect: when the enable field is off, the password text is
    // cleared. Switching the field on again therefore does not bring the old password back.
    const bool enabled = self.Get_Sibling(RADCFG_PROG_PASSWORD_ENABLE).Get(cc, SLOT_VALUE).AsBool();
    if (!enabled)
        self.Set(SLOT_VALUE, Am_Value(std::string()));
    return enabled;
}

Am_Value VoxStsApplicableFn(Am_Constraint_Context& cc, Am_Object& self)
{
    // The three status fields share this rule: they apply while at least one valid display line
    // shows the clock/status item. The loop counts through the slot keys, so the four display-line
    // keys must stay consecutive (4156 to 4159).
    bool any = false;
    for (Am_Slot_Key key = RADCFG_DISPLAY_LINE_1; key <= RADCFG_DISPLAY_LINE_4; ++key) {
        const Am_Object line = self.Get_Sibling(key);
        if (line.Get(cc, SLOT_VALID).AsBool() && line.Get(cc, SLOT_VALUE).AsString() == kClockStatusText)
            any = true;
    }
    return any;
}

Am_Value isFlatTxAudioApplicableFn(Am_Constraint_Context& cc, Am_Object& self)
{
    // An empty board position is not enough: the board field must itself apply and be valid. On a
    // model where SetConst makes the board field inapplicable, flat TX audio is therefore
    // inapplicable too, even with "Нет" selected.
    const Am_Object board = self.Get_Sibling(RADCFG_OPTNBOARD_TYPE);
    const bool applicable = board.Get(cc, SLOT_APPLICABLE).AsBool();
    const bool valid = board.Get(cc, SLOT_VALID).AsBool();
    if (!applicable || !valid)
        return false;
    return board.Get(cc, SLOT_VALUE).AsString() == kNoOptnBoardText;
}

Am_Value hubDefeatsEktoApplicableFn(Am_Constraint_Context& cc, Am_Object& self)
{
    // Read before the model test, so the dependency on the conventional flag is recorded on
    // portables as well.
    const bool conventional = MdfField(self, kMdfCnvCapable).Get(cc, SLOT_VALUE).AsBool();
    return !IsPortable() && conventional;
}

// ---- Lists

Am_Value makeKeypadCfgListFn(Am_Constraint_Context& cc, Am_Object& self)
{
    // The list index is the ergotype plus 1, so case 2 below is ergotype 1. One-item lists select
    // their item outright; the two-item lists keep the present text if they still hold it.
    // Example: at index 3 a present "Программируем.-Меню/Цифр." stays selected as item 2.
    const int ergo = MdfField(self, kMdfErgoType).Get(cc, SLOT_LIST_INDEX).AsInt();
    if (ModelIsFourChannel())
        return NewChoices(self, Items({"Без клавиатуры"}), true);
    switch (ergo) {
    case 2: return NewChoices(self, Items({"Без клавиатуры", "Программируем./Цифр."}), false);
    case 3: return NewChoices(self, Items({"Программируем.-Меню", "Программируем.-Меню/Цифр."}), false);
    case 4: return NewChoices(self, Items({"Меню/Программируем./Цифр."}), true);
    default: return NewChoices(self, Items({"Без клавиатуры"}), true);
    }
}

Am_Value makeMobileKeypadCfgListFn(Am_Constraint_Context& cc, Am_Object& self)
{
    // Counterpart of makeKeypadCfgListFn for non-portable models; SetupRadCfgConstraints installs
    // one or the other on the same field. An index outside 1 to 4 leaves the standard microphone
    // alone.
    const int ergo = MdfField(self, kMdfErgoType).Get(cc, SLOT_LIST_INDEX).AsInt();
    switch (ergo) {
    case 1: return NewChoices(self, Items({"Стандартный микрофон", "Программируем./Цифр. микр."}), true);
    case 2: return NewChoices(self, Items({"Стандартный микрофон", "Программируем.-Меню/Цифр."}), false);
    case 3:
        return NewChoices(self, Items({"Стандартный микрофон/Меню", "Программируем.-Меню/Цифр. микр."}), false);
    case 4: return NewChoices(self, Items({"Меню/Программируем./Цифр."}), true);
    default: return NewChoices(self, Items({"Стандартный микрофон"}), true);
    }
}

Am_Value makeoptnBoardTypeListFn(Am_Constraint_Context&, Am_Object& self)
{
    // No slot is read through the context, so the list depends on the model flags as they stand
    // when the formula runs. Four-channel models lose the simple decoder, main-ergo models lose
    // both voice-storage boards, and the others get the six items. The present text is kept where
    // the new list has it.
    if (ModelIsFourChannel())
        return NewChoices(self,
                          Items({"Нет", "Простой интерфейс", "Продвинутый интерфейс", kVoiceStorageText,
                                 kAdvancedVoiceStorageText}),
                          false);
    if (ModelIsMainErgo())
        return NewChoices(self, Items({"Нет", "Простой декодер", "Простой интерфейс", "Продвинутый интерфейс"}),
                          false);
    return NewChoices(self,
                      Items({"Нет", "Простой декодер", "Простой интерфейс", "Продвинутый интерфейс",
                             kVoiceStorageText, kAdvancedVoiceStorageText}),
                      false);
}

// ---- Voice-storage message length

Am_Value resetMaxMsgLenSlotsFn(Am_Constraint_Context& cc, Am_Object& self)
{
    // The total time is the one dependency. From it come the limits of the message length: the
    // minimum is the total divided by 99, rounded up, but at least 5; the maximum is the total
    // capped at 255. Example: a total of 960 gives (960 + 98) / 99 = 10 and 255, so a value of 20
    // gets index 11 and the count is 246.
    const int total = self.Get_Sibling(RADCFG_VS_TOTAL_TIME).Get(cc, SLOT_VALUE).AsInt();
    int minimum = (total + 98) / 99;
    if (minimum <= 5)
        minimum = 5;
    const int maximum = total >= 255 ? 255 : total;
    // Sampled without the context: an edit of the length itself is judged by
    // MaxMsgLenIsValInRangeProc, and this formula steps in when the total changes.
    const int value = self.Get(SLOT_VALUE).AsInt();
    const int index = value < minimum || value > maximum ? 0 : value - minimum + 1;
    int step = self.Get(SLOT_RANGE_STEP).AsInt();
    if (step <= 0)
        step = 1;
    // A total under 5 puts the maximum below the minimum. The count is then 0 and no value can be
    // in range, so the field turns invalid.
    const int count = maximum >= minimum ? (maximum - minimum) / step + 1 : 0;
    self.Set(SLOT_RANGE_MIN, minimum);
    self.Set(SLOT_RANGE_MAX, maximum);
    self.Set(SLOT_RANGE_CUR_INDEX, index);
    self.Set(SLOT_RANGE_MAX_INDEX, count);
    // The result is the field's validity. An out-of-range length is reported as invalid and left
    // as it is, not moved to the nearest limit.
    return index != 0;
}

// ---- TX power levels

// Each level is checked when it changes, against the other as it stands:
// a high level set below the low one is raised to it, a low level set above
// the high one is lowered to it. (Were each to follow the other's changes,
// an edit of one level would move the other, whichever formula ran first.)
Am_Value trackTxLowPowerFn(Am_Constraint_Context& cc, Am_Object& self)
{
    // Runs on the high level, despite the name, which tells the level it is compared with.
    // Example: with low at 5, setting high to 3 writes 5 back. The comparison is strict, so the
    // rerun caused by that write finds equal levels and changes nothing more.
    const Am_Value high = self.Get(cc, SLOT_VALUE);
    const Am_Value low = self.Get_Sibling(RADCFG_TX_POWER_LOW).Get(SLOT_VALUE);
    if (low.IsNumber() && high.AsDouble() < low.AsDouble())
        CDbRange(self).SetValue(low);
    // The formula sits in SLOT_APPLICABLE, so the constant true keeps the level applicable; the
    // clamp above is the reason it runs.
    return true;
}

Am_Value trackTxHighPowerFn(Am_Constraint_Context& cc, Am_Object& self)
{
    // The mirror case, run on the low level: with high at 8, setting low to 10 writes 8 back. A
    // high level that holds no number leaves the low one untouched.
    const Am_Value low = self.Get(cc, SLOT_VALUE);
    const Am_Value high = self.Get_Sibling(RADCFG_TX_POWER_HIGH).Get(SLOT_VALUE);
    if (high.IsNumber() && low.AsDouble() > high.AsDouble())
        CDbRange(self).SetValue(high);
    return true;
}

// ---- Phone windows

// The codeplug whose formula runs stays the one in use while the main frame
// handles a notice: its handling may reach the windows of another open
// codeplug, which makes that one current, and this formula may run while
// its own codeplug is still being built.
class KeepCodeplugInUse {
public:
    // Notes the five "current" pointers together, because they describe one codeplug and a partial
    // restore would mix two of them.
    KeepCodeplugInUse()
        : m_paths(&dbGetPathMap()), m_names(&Am_Current_Slot_Key_Names()), m_caps(&CurrentModelCaps()),
          m_state(&CurrentDocState()), m_bands(&CurrentFrequencyBandLimits())
    {
    }
    // Restoring in the destructor covers each way out of the scope, including an exception thrown
    // while the notice is handled.
    ~KeepCodeplugInUse()
    {
        dbSetCurrentPathMap(m_paths);
        Am_Set_Current_Slot_Key_Names(m_names);
        SetCurrentModelCaps(m_caps);
        SetCurrentDocState(m_state);
        SetCurrentFrequencyBandLimits(m_bands);
    }
    KeepCodeplugInUse(const KeepCodeplugInUse&) = delete;
    KeepCodeplugInUse& operator=(const KeepCodeplugInUse&) = delete;

private:
    // Borrowed pointers, not owned: the objects must outlive the scope of the keeper.
    CDbPathMap* m_paths;
    Am_Slot_Key_Names* m_names;
    ModelCaps* m_caps;
    TavikDocState* m_state;
    FrequencyBandLimits* m_bands;
};

Am_Value updateUIFlagFn(Am_Constraint_Context& cc, Am_Object& self)
{
    // The flag is on from list index 3 upwards whatever the keypad, and below that only when the
    // second or a later keypad item is chosen. Example: ergo index 2 with keypad item 1 sends 0,
    // with item 2 sends 1.
    const int ergo = MdfField(self, kMdfErgoType).Get(cc, SLOT_LIST_INDEX).AsInt();
    const int keypad = self.Get(cc, SLOT_LIST_INDEX).AsInt();
    const bool flag = ergo >= 3 || keypad > 1;
    if (CWnd* main = AfxGetMainWnd()) {
        // Without a window handle the notice is dropped and not queued; the next one goes out when
        // the formula runs again.
        if (main->GetSafeHwnd()) {
            KeepCodeplugInUse keep;
            // SendMessage returns only after the frame has handled the notice, so the keeper is
            // still alive meanwhile and restores afterwards. A posted message would be handled
            // after the restore and defeat it.
            main->SendMessage(WM_SET_MENU_ENABLE_FLAG, ID_FEAT_PHONE_SYS, flag ? 1 : 0);
        }
    }
    return true;
}

// ---- Home-revert zone and channel

// The zone record of a zone list index (1 is "Без базового"), or null.
Am_Object ZoneOfIndex(const Am_Object& self, int index)
{
    // The fixed first item shifts the list against the record set by one: index 2 is zone record
    // 1. Indexes 0 and 1 both mean no zone.
    if (index <= 1)
        return Am_Object();
    const CDbRecSet zones(RootOf(self).Get_Part(kZonePart));
    return zones.Valid() ? zones.GetRecord(index - 1) : Am_Object();
}

// The zone alias (self) mirrors the chosen zone, and the channel reference
// follows it into that zone's channels.
Am_Value ZoneIndexChange(Am_Constraint_Context& cc, Am_Object& self, Am_Slot_Key zoneKey, Am_Slot_Key channelKey)
{
    // Runs in SLOT_APPLICABLE of the zone alias and writes three things on the way: the alias
    // text, the channel reference's record set and the channel's applicability.
    const Am_Object radcfg = RadCfgOf(self);
    const Am_Object channel = radcfg.Get_Object(channelKey);
    const int index = radcfg.Get_Object(zoneKey).Get(cc, SLOT_LIST_INDEX).AsInt();
    const Am_Object zone = ZoneOfIndex(self, index);
    bool result = false;
    if (!zone.Valid()) {
        self.Set(SLOT_VALUE, Am_Value(std::string()));
    } else {
        // The alias is read through the context, so renaming the zone updates the mirrored text
        // without a new zone choice.
        self.Set(SLOT_VALUE, Am_Value(zone.Get_Object(kZoneAlias).Get(cc, SLOT_VALUE).AsString()));
        const CDbRecSet channels(zone.Get_Object(kZoneChannels));
        // The channel number survives a change of zone if the new zone has that many channels,
        // else it returns to 1. Example: channel 12 carried into a zone of 8 channels becomes 1.
        // It is read without the context, so picking a channel does not rerun this.
        int current = channel.Get(SLOT_LIST_INDEX).AsInt();
        if (current < 1 || current > channels.GetNumberOfRecords())
            current = 1;
        if (channel.Valid())
            udChangeRecSetForRecRefObj(channel, channels, current);
        result = true;
    }
    // Done in both branches: without a zone the channel becomes inapplicable, but its index is
    // left alone.
    if (channel.Valid())
        channel.Set(SLOT_APPLICABLE, result);
    return result;
}

// The channel alias mirrors the chosen channel of the chosen zone.
Am_Value ChannelChange(Am_Constraint_Context& cc, Am_Object& self, Am_Slot_Key zoneKey, Am_Slot_Key channelKey,
                       Am_Slot_Key aliasKey)
{
    // Here self is a dummy field that merely hosts the formula; the results go to the alias field.
    // Zone and channel indexes are both dependencies, so a change of either refreshes the alias.
    const Am_Object radcfg = RadCfgOf(self);
    const int channelIndex = radcfg.Get_Object(channelKey).Get(cc, SLOT_LIST_INDEX).AsInt();
    const int zoneIndex = radcfg.Get_Object(zoneKey).Get(cc, SLOT_LIST_INDEX).AsInt();
    const Am_Object alias = radcfg.Get_Object(aliasKey);
    // Cleared before the lookup, so a missing zone or channel record leaves no name from the
    // previous choice.
    alias.Set(SLOT_VALUE, Am_Value(std::string()));
    alias.Set(SLOT_APPLICABLE, zoneIndex > 1);
    const Am_Object zone = ZoneOfIndex(self, zoneIndex);
    if (zone.Valid()) {
        const Am_Object record = CDbRecSet(zone.Get_Object(kZoneChannels)).GetRecord(channelIndex);
        if (record.Valid())
            alias.Set(SLOT_VALUE, Am_Value(record.Get_Object(kChannelAlias).Get(cc, SLOT_VALUE).AsString()));
    }
    return true;
}

// Formula functions have no room for extra parameters, so each of the two home-revert sets gets
// its own pair of thin functions that fix the slot keys.
Am_Value bZoneIndexChangeFn(Am_Constraint_Context& cc, Am_Object& self)
{
    return ZoneIndexChange(cc, self, RADCFG_HOME_ZONE, RADCFG_HOME_CHANNEL);
}
Am_Value bChannelChangeFn(Am_Constraint_Context& cc, Am_Object& self)
{
    return ChannelChange(cc, self, RADCFG_HOME_ZONE, RADCFG_HOME_CHANNEL, RADCFG_HOME_CHANNEL_ALIAS);
}
Am_Value bHomeRvt2ZoneIndexChangeFn(Am_Constraint_Context& cc, Am_Object& self)
{
    return ZoneIndexChange(cc, self, RADCFG_HOME_ZONE_2, RADCFG_HOME_CHANNEL_2);
}
Am_Value bHomeRvt2ChannelIndexChangeFn(Am_Constraint_Context& cc, Am_Object& self)
{
    return ChannelChange(cc, self, RADCFG_HOME_ZONE_2, RADCFG_HOME_CHANNEL_2, RADCFG_HOME_CHANNEL_ALIAS_2);
}

} // namespace

// Turns a length into its 1-based position in the range, or 0 when it is outside or off the step.
// Example: with minimum 10 and step 5, 25 gives 4 and 22 gives 0. A non-integral value returns at
// once and leaves the field's validity as it was.
int MaxMsgLenIsValInRangeProc(const Am_Value& min, const Am_Value& max, const Am_Value& step, const Am_Value& value,
                              int, int, const Am_Value&, const Am_Value&)
{
    if (!value.IsIntegral())
        return 0;
    const long v = value.AsLong();
    const long lo = min.AsLong();
    const long hi = max.AsLong();
    long s = step.AsLong();
    if (s <= 0)
        s = 1;
    const int index = v < lo || v > hi || (v - lo) % s != 0 ? 0 : static_cast<int>((v - lo) / s + 1);
    // The procedure receives values and no object, so it finds the field through the codeplug in
    // use and writes the validity there. The resetMaxMsgLenSlots formula stays in that slot and
    // sets the validity anew when the total time changes.
    const Am_Object field = DbPart(RADCFG_OBJ).Get_Object(RADCFG_VS_MAX_MSG_LEN);
    if (field.Valid())
        field.Set(SLOT_VALID, index > 0);
    return index;
}

qelIsValueInRange maxMsgLen_IsValInRange(MaxMsgLenIsValInRangeProc, "maxMsgLen_IsValInRange");

Am_Formula voiceStorObjsApplicable(voiceStorObjsApplicableFn, "voiceStorObjsApplicable");
Am_Formula resetMaxMsgLenSlots(resetMaxMsgLenSlotsFn, "resetMaxMsgLenSlots");
Am_Formula noDisplayApplicable(noDisplayApplicableFn, "noDisplayApplicable");
Am_Formula makeKeypadCfgList(makeKeypadCfgListFn, "makeKeypadCfgList");
Am_Formula makeMobileKeypadCfgList(makeMobileKeypadCfgListFn, "makeMobileKeypadCfgList");
Am_Formula updateUIFlag(updateUIFlagFn, "updateUIFlag");
// Named after the level compared with, not the one it is installed on: this one goes on the high
// field, the next on the low field.
Am_Formula trackTxLowPower(trackTxLowPowerFn, "trackTxLowPower");
Am_Formula trackTxHighPower(trackTxHighPowerFn, "trackTxHighPower");
Am_Formula autoBacklightApplicable(autoBacklightApplicableFn, "autoBacklightApplicable");
Am_Formula optnBrdConfigDownApplicable(optnBrdConfigDownApplicableFn, "optnBrdConfigDownApplicable");
Am_Formula bAutoPowerDispApplicable(bAutoPowerDispApplicableFn, "bAutoPowerDispApplicable");
Am_Formula GimPwdApplicable(GimPwdApplicableFn, "GimPwdApplicable");
Am_Formula VoxStsApplicable(VoxStsApplicableFn, "VoxStsApplicable");
Am_Formula makeoptnBoardTypeList(makeoptnBoardTypeListFn, "makeoptnBoardTypeList");
Am_Formula isFlatTxAudioApplicable(isFlatTxAudioApplicableFn, "isFlatTxAudioApplicable");
Am_Formula hubDefeatsEktoApplicable(hubDefeatsEktoApplicableFn, "hubDefeatsEktoApplicable");
Am_Formula bZoneIndexChange(bZoneIndexChangeFn, "bZoneIndexChange");
Am_Formula bChannelChange(bChannelChangeFn, "bChannelChange");
Am_Formula bHomeRvt2ZoneIndexChange(bHomeRvt2ZoneIndexChangeFn, "bHomeRvt2ZoneIndexChange");
Am_Formula bHomeRvt2ChannelIndexChange(bHomeRvt2ChannelIndexChangeFn, "bHomeRvt2ChannelIndexChange");

// ---------------------------------------------------------------------------
// Set-ups of the constraint phase and after an open

namespace {

// Installs a formula by the install protocol; for the three fields whose
// applicability replaces what the slot held, single-constraint mode is
// switched on first.
void Install(const Am_Object& radcfg, Am_Slot_Key key, Am_Slot_Key slot, const Am_Formula& formula)
{
    // A field the object lacks is skipped silently, so the set-up can list fields without asking
    // first whether each exists.
    const Am_Object field = radcfg.Get_Object(key);
    if (!field.Valid())
        return;
    const bool replaces = slot == SLOT_APPLICABLE &&
                          (key == RADCFG_OPTNBOARD_TYPE || key == RADCFG_MONITOR_TYPE || key == RADCFG_HOT_MIC);
    if (replaces)
        field.Set_Single_Constraint_Mode(slot, true);
    field.Set(slot, formula);
    // Left off afterwards so that a plain value written to the slot later does not throw the
    // formula out; several formulas and set-ups here do write to such slots.
    field.Set_Single_Constraint_Mode(slot, false);
}

// For applicability that depends on the model alone: single-constraint mode is on during the Set,
// so the constant replaces a formula already in the slot.
void SetConst(const Am_Object& radcfg, Am_Slot_Key key, bool applicable)
{
    const Am_Object field = radcfg.Get_Object(key);
    if (!field.Valid())
        return;
    field.Set_Single_Constraint_Mode(SLOT_APPLICABLE, true);
    field.Set(SLOT_APPLICABLE, applicable);
    field.Set_Single_Constraint_Mode(SLOT_APPLICABLE, false);
}

// The TX power level field: a range over the radio's minimum .. maximum.
CDbRange MakeTxPowerRange(int minimum, int maximum)
{
    // Reversed limits collapse to a single value: minimum 5 with maximum 0 gives the range 5 to 5.
    if (maximum < minimum)
        maximum = minimum;
    return MakeStdRangeObj(Am_Value(minimum), Am_Value(maximum), Am_Value(minimum), Am_Value(1), 0, 1);
}

// One home-revert zone list and its channel reference. Without the zone
// record set the list holds "Без базового" alone (a stored zone index still
// goes back as it came); without a zone the reference points nowhere.
void SetupHomeRevert(const Am_Object& radcfg, Am_Slot_Key zoneKey, Am_Slot_Key channelKey)
{
    const CDbRecSet zones(DbPart(kZonePart));
    // The list's none, as the reference's declaration writes it.
    Am_Value_List fixed;
    fixed.Add(Am_Value(DeclaredNone(zoneKey)));
    if (zones.Valid())
        dbQelSetUpListRecRefSyncInNonRec(radcfg, kZonePart, zoneKey, kHomeZoneFormat, fixed, 1, 1, true);
    else
        radcfg.Add_Part(zoneKey, CDbListInfo::Make(fixed, 1));
    // A new codeplug has no home zone ("Без базового").
    const CDbListInfo zoneList(radcfg.Get_Object(zoneKey));
    // Index 0 would mean nothing selected, which the zone formulas treat like index 1 but the list
    // would show without an item.
    if (zoneList.Valid() && zoneList.GetIndex() == 0)
        zoneList.SetIndex(1);

    // Read only now, because the zone list must exist and hold its final index before the channel
    // reference can be built from it.
    const int index = radcfg.Get_Object(zoneKey).Get(SLOT_LIST_INDEX).AsInt();
    // With no home zone chosen, the first zone's channels serve as the set, so the reference has
    // something to point into; index 3 takes zone record 2. The channel starts at 1, and
    // SetupRadCfgAfterOpen selects the stored one.
    const Am_Object zone = zones.Valid() ? zones.GetRecord(index <= 1 ? 1 : index - 1) : Am_Object();
    const CDbRecSet channels = zone.Valid() ? CDbRecSet(zone.Get_Object(kZoneChannels)) : CDbRecSet();
    radcfg.Add_Part(channelKey, channels.Valid() ? CDbRecRefIndex::Make(channels, 1)
                                                 : CDbRecRefIndex::Make(CDbRecSet(), 0));
}

// Selects the stored channel in a reference; a channel the reference's set
// does not hold (no zone yet) is kept as its number, so it goes back as read.
void SelectHomeChannel(const Am_Object& radcfg, Am_Slot_Key channelKey, int number)
{
    const CDbRecRefIndex ref(radcfg.Get_Object(channelKey));
    // SetupRadCfgZoneRecRefSyncs returns early on models without home channels, so the reference
    // may not be there.
    if (!ref.Valid())
        return;
    if (!ref.SetIndex(number))
        ref.Set(SLOT_LIST_INDEX, number);
}

} // namespace

void SetupRadCfgConstraints()
{
    const Am_Object radcfg = DbPart(RADCFG_OBJ);
    if (!radcfg.Valid())
        return;
    const bool portable = CurrentModelCaps().portable == 1;

    CDbRange msgLen = MakeCustomRangeObj(Am_Value(3), Am_Value(255), Am_Value(20), 1, 0, 1, stdRangeObj_GetMaxIndex,
                                         stdRangeObj_IndexToVal, maxMsgLen_IsValInRange, maintainNumericRangeVal);
    // Added to its owner before the formulas go on, since both of them look up sibling fields.
    radcfg.Add_Part(RADCFG_VS_MAX_MSG_LEN, msgLen);
    msgLen.Set(SLOT_VALID, resetMaxMsgLenSlots).Set_Single_Constraint_Mode(SLOT_VALID, false);
    msgLen.Set(SLOT_APPLICABLE, voiceStorObjsApplicable).Set_Single_Constraint_Mode(SLOT_APPLICABLE, false);
    udSetCtrlRepSlot(radcfg, RADCFG_VS_MAX_MSG_LEN, IDW_RADCFG, 4444, 4515);

    const Am_Object radInfo = DbPart(6301);
    // The limits are read once, without a formula, so the two ranges keep them until this set-up
    // runs again.
    const int minPower = radInfo.Get_Object(6350).Get(SLOT_VALUE).AsInt();
    const int maxPower = radInfo.Get_Object(6351).Get(SLOT_VALUE).AsInt();
    // Both ranges must be in place before the tracking formulas are installed further down, which
    // would otherwise skip or lose their fields.
    radcfg.Add_Part(RADCFG_TX_POWER_LOW, MakeTxPowerRange(minPower, maxPower));
    radcfg.Add_Part(RADCFG_TX_POWER_HIGH, MakeTxPowerRange(minPower, maxPower));
    if (!portable) {
        udSetCtrlRepSlot(radcfg, RADCFG_TX_POWER_LOW, IDW_RADCFG, 2403, 9017);
        udSetCtrlRepSlot(radcfg, RADCFG_TX_POWER_HIGH, IDW_RADCFG, 2405, 9017);
    }

    // The voice-storage fields of the object follow the option board too.
    for (Am_Slot_Key key : std::initializer_list<Am_Slot_Key>{RADCFG_VS_TOTAL_TIME, RADCFG_VS_IDLE_TIMER, RADCFG_VS_DEBOUNCE})
        Install(radcfg, key, SLOT_APPLICABLE, voiceStorObjsApplicable);

    // SLOT_MAINTAIN hosts a formula wanted for its side effect, the notice to the main frame; its
    // result is a constant.
    Install(radcfg, RADCFG_MIC_KEYPAD_CFG, SLOT_MAINTAIN, updateUIFlag);
    Install(radcfg, RADCFG_MIC_KEYPAD_CFG, SLOT_CHOICE_LIST, portable ? makeKeypadCfgList : makeMobileKeypadCfgList);
    // A new codeplug starts on the model's first keypad item rather than on
    // none (a load selects the stored one right after).
    const CDbListInfo keypad(radcfg.Get_Object(RADCFG_MIC_KEYPAD_CFG));
    // Needed for the two-item lists: when the present text is not among the choices, NewChoices
    // leaves index 0.
    if (keypad.Valid() && keypad.GetIndex() == 0)
        keypad.SetIndex(1);
    Install(radcfg, RADCFG_AUTO_BACKLIGHT, SLOT_APPLICABLE, autoBacklightApplicable);
    // This constant also steers flat TX audio, whose formula requires the board field to apply.
    SetConst(radcfg, RADCFG_OPTNBOARD_TYPE, CurrentModelCaps().aobaCapable == 0);
    Install(radcfg, RADCFG_OPTNBOARD_CFG_DOWNLOAD, SLOT_APPLICABLE, optnBrdConfigDownApplicable);
    Install(radcfg, RADCFG_FLAT_TX_AUDIO, SLOT_APPLICABLE, isFlatTxAudioApplicable);
    Install(radcfg, RADCFG_HOT_KEYPAD, SLOT_APPLICABLE, radioHasNumericKeypad);
    Install(radcfg, RADCFG_MENU_TIMER, SLOT_APPLICABLE, bDispApplicable);
    Install(radcfg, RADCFG_MENU_RECALL, SLOT_APPLICABLE, bDispApplicable);
    Install(radcfg, RADCFG_SCAN_FOUND_ALERT, SLOT_APPLICABLE, noDisplayApplicable);
    // Automatic power gets two formulas: the first supplies the value itself, the second decides
    // whether the field applies.
    Install(radcfg, RADCFG_AUTO_POWER, SLOT_VALUE, bDispApplicable);
    Install(radcfg, RADCFG_AUTO_POWER, SLOT_APPLICABLE, bAutoPowerDispApplicable);
    Install(radcfg, RADCFG_MONITOR_TYPE, SLOT_APPLICABLE, bCnvCapblApplicable);
    Install(radcfg, RADCFG_PRIORITY_ALERT, SLOT_APPLICABLE, bScanPriorityApplicable);
    Install(radcfg, RADCFG_HUB_DEFEATS_EKTO, SLOT_APPLICABLE, hubDefeatsEktoApplicable);
    SetConst(radcfg, RADCFG_WRAP_ALERT, ModelHasHomeChanBtn());
    // The names look crossed but are right: the high field checks itself against the low one, and
    // the low field against the high one.
    Install(radcfg, RADCFG_TX_POWER_HIGH, SLOT_APPLICABLE, trackTxLowPower);
    Install(radcfg, RADCFG_TX_POWER_LOW, SLOT_APPLICABLE, trackTxHighPower);
    SetConst(radcfg, RADCFG_EMER_MIC_GAIN, ModelHasEmerMode());
    SetConst(radcfg, RADCFG_HOT_MIC, !portable);
    for (Am_Slot_Key key : std::initializer_list<Am_Slot_Key>{RADCFG_VOX_STATUS, RADCFG_ANSWER_STATUS, RADCFG_CALL_STACK_STATUS})
        Install(radcfg, key, SLOT_APPLICABLE, VoxStsApplicable);
    Install(radcfg, RADCFG_PROG_PASSWORD, SLOT_APPLICABLE, GimPwdApplicable);
    Install(radcfg, RADCFG_OPTNBOARD_TYPE, SLOT_CHOICE_LIST, makeoptnBoardTypeList);
}

void SetupRadCfgZoneRecRefSyncs()
{
    if (!ModelHasHomeChan())
        return;
    const Am_Object radcfg = DbPart(RADCFG_OBJ);
    if (!radcfg.Valid())
        return;
    // The lists and references come first, because the formulas installed next read the zone index
    // and rewrite the channel reference.
    SetupHomeRevert(radcfg, RADCFG_HOME_ZONE, RADCFG_HOME_CHANNEL);
    Install(radcfg, RADCFG_HOME_ZONE_ALIAS, SLOT_APPLICABLE, bZoneIndexChange);
    Install(radcfg, RADCFG_HOME_DUMMY, SLOT_APPLICABLE, bChannelChange);
    SetupHomeRevert(radcfg, RADCFG_HOME_ZONE_2, RADCFG_HOME_CHANNEL_2);
    Install(radcfg, RADCFG_HOME_ZONE_ALIAS_2, SLOT_APPLICABLE, bHomeRvt2ZoneIndexChange);
    Install(radcfg, RADCFG_HOME_DUMMY_2, SLOT_APPLICABLE, bHomeRvt2ChannelIndexChange);
}

void SetupRadCfgAfterOpen()
{
    const Am_Object radcfg = DbPart(RADCFG_OBJ);
    if (!radcfg.Valid())
        return;
    const TavikDocState& state = CurrentDocState();
    // The references were built on channel 1, so the numbers kept in the document state are put in
    // here, each before its controls are bound.
    SelectHomeChannel(radcfg, RADCFG_HOME_CHANNEL, state.homeChanNumber1);
    udSetCtrlRepSlot(radcfg, RADCFG_HOME_ZONE, IDW_RADCFG, 6059, 9016);
    udSetCtrlRepSlot(radcfg, RADCFG_HOME_CHANNEL, IDW_RADCFG, 6060, 9016);
    SelectHomeChannel(radcfg, RADCFG_HOME_CHANNEL_2, state.homeChanNumber2);
    udSetCtrlRepSlot(radcfg, RADCFG_HOME_ZONE_2, IDW_RADCFG, 6061, 9016);
    udSetCtrlRepSlot(radcfg, RADCFG_HOME_CHANNEL_2, IDW_RADCFG, 6062, 9016);
}
