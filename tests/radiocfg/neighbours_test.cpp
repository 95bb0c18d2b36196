// The radio-configuration neighbours on their own: the voice-storage
// fitting, the dynamic-radio and edit-mode pack functions and rules, and the
// auxiliary-control durations and IDs.
#include "tests/radiocfg/radcfg_fixture.h"

#include "radiocfg/auxctrl.h"
#include "radiocfg/ctrlhead.h"
#include "radiocfg/dynrad.h"
#include "radiocfg/editmode.h"
#include "radiocfg/voicestor.h"

#include <gmock/gmock.h>

namespace { namespace TAVIK_TEST_FILE {

using namespace radcfgtest;

// The radio configuration with the neighbours' objects beside it.
class Neighbours : public RadCfgDbTest {
protected:
    // Builds the radio configuration first and then adds the neighbouring objects, with their
    // constraints last because those connect fields of objects that must already be there. A test
    // may call it again for a fresh state, and then has to fetch its parts from the root anew. The
    // base frequency is separate from the band limits, so a test can put the base above the lower
    // limit.
    void BuildAll(const Model& m, int editMode = 0, int russian = 0, double baseMHz = 136.0)
    {
        Build(m);
        // Set before the neighbours are defined: Russian support decides whether the language list
        // has its fifth item.
        caps.editModeCapable = static_cast<std::uint8_t>(editMode);
        caps.russianSupport = russian;
        // The base that frequency codes count from. The next two fields are the band's limits, 136
        // to 174 MHz, which the edit-mode limits start out with.
        root.Get_Part(RADINFO_PART).Get_Object(6308).Set(SLOT_VALUE, baseMHz);
        root.Get_Part(RADINFO_PART).Get_Object(6309).Set(SLOT_VALUE, 136.0);
        root.Get_Part(RADINFO_PART).Get_Object(6310).Set(SLOT_VALUE, 174.0);
        root.Add_Part(VOICESTOR_RECSET, DefineVoiceStorDb());
        root.Add_Part(DYNRAD_OBJ, DefineDynRadDb());
        root.Add_Part(EDITMODE_OBJ, DefineEditModeDb());
        root.Add_Part(AUXCTRL_OBJ, DefineAuxCtrlDb());
        root.Add_Part(CTRLHEAD_OBJ, DefineCtrlHeadDb());
        SetupDynRadConstraints();
        SetupEditModeConstraints();
        // Without edit mode these constraints are left out, and a lower limit above the upper one
        // is then not marked invalid.
        if (editMode)
            SetupEditModeFreqConstraints();
    }
    Am_Object Of(Am_Slot_Key part, Am_Slot_Key key) const { return root.Get_Part(part).Get_Object(key); }
    // A field of 4100 as a plain number, as a codeplug may store it beyond
    // what the range lets the user type.
    void SetStored(Am_Slot_Key key, int value)
    {
        // Swaps the field for a plain integer object under the same key. The range and constraints
        // of the old field go with it, so a handle taken earlier no longer refers to the field in
        // use.
        Am_Object radcfg = root.Get_Part(RADCFG_OBJ);
        radcfg.Remove_Part(key);
        radcfg.Add_Part(key, qelIntObj.Create().Set(SLOT_VALUE, value));
    }
};

class VoiceStorFitting : public Neighbours {};

// The capacity is the total time divided by the maximum message length, rounded down and held to
// 120. So 100 / 30 gives 3, 90 / 30 gives 3, and 480 / 3 gives 160, which becomes 120. Without a
// board the directory is emptied, except on the Main model, which is fitted as if it had one.
TEST_F(VoiceStorFitting, TheDirectoryFollowsTheBoardAndTheCapacity)
{
    const struct Case {
        const char* name;
        Model model;
        const char* board;
        int total, length, before, after;
    } cases[] = {
        {"no board, not Main: emptied", {}, "Нет", 100, 30, 5, 0},
        {"no board on Main: fitted", {1, 3, 2}, "Нет", 100, 30, 5, 3},
        {"voice board, fewer: topped up", {}, "Голосовая память", 100, 30, 1, 3},
        {"advanced voice board, more: cut", {}, "Продвин. и голосовая память", 100, 30, 7, 3},
        {"exactly the capacity", {}, "Голосовая память", 90, 30, 3, 3},
        {"above 120: filled to 120", {}, "Голосовая память", 480, 3, 10, 120},
    };
    for (const Case& c : cases) {
        BuildAll(c.model);
        Field(4138).Set(SLOT_VALUE, Am_Value(c.board));
        // The limits as the codeplug stored them.
        SetStored(4140, c.total);
        SetStored(4141, c.length);
        const CDbRecSet set(root.Get_Part(VOICESTOR_RECSET));
        set.AddRecordsAtEnd(c.before);
        // The stamps 101, 102 and so on identify the records. Cutting seven to three must leave
        // 101 to 103, while topping up one to three must give 101, 0, 0.
        for (int r = 1; r <= c.before; ++r)
            set.GetRecord(r).Get_Object(VOICESTOR_TIME_STAMP).Set(SLOT_VALUE, 100 + r);
        // Emptied right before the call, so that the check below sees just the boxes of this
        // fitting.
        boxes.shown.clear();
        PrepareVoiceStorForPack();
        EXPECT_EQ(set.GetNumberOfRecords(), c.after) << c.name;
        EXPECT_TRUE(boxes.shown.empty()) << c.name;
        // Records kept are the first ones, those added are zero.
        for (int r = 1; r <= c.after; ++r)
            EXPECT_EQ(set.GetRecord(r).Get_Object(VOICESTOR_TIME_STAMP).Get(SLOT_VALUE).AsInt(),
                      r <= c.before ? 100 + r : 0)
                << c.name << " " << r;
    }
}

TEST_F(VoiceStorFitting, ABoardTextIsComparedWholeAndALengthOfZeroFitsNothing)
{
    BuildAll(Model{});
    const CDbRecSet set(root.Get_Part(VOICESTOR_RECSET));
    set.AddRecordsAtEnd(4);
    Field(4138).Set(SLOT_VALUE, Am_Value("Голосовая память 2"));
    PrepareVoiceStorForPack();
    // The text begins with a known board name but is not equal to it, so it counts as no board and
    // the four entries go.
    EXPECT_EQ(set.GetNumberOfRecords(), 0);

    // A maximum message length of 0 from a codeplug: no division, no change.
    set.AddRecordsAtEnd(4);
    Field(4138).Set(SLOT_VALUE, Am_Value("Голосовая память"));
    SetStored(RADCFG_VS_MAX_MSG_LEN, 0);
    PrepareVoiceStorForPack();
    // Leaving the four entries differs from treating the capacity as zero, which would have
    // emptied the directory.
    EXPECT_EQ(set.GetNumberOfRecords(), 4);
}

// A directory read with more entries than its capacity gives is the radio's
// own: it stays as read until the board, a capacity field or the entries
// change; then it is fitted as any other.
TEST_F(VoiceStorFitting, ADirectoryAsReadStaysUntilWhatFitsItChanges)
{
    // The capacities after the change are 120 / 30 = 4 and 100 / 50 = 2. Removing one entry leaves
    // 11, which is no longer the directory as read, so the unchanged fields fit it to 100 / 30 =
    // 3.
    const struct Case {
        const char* name;
        const char* board;
        int total, length, removed, after;
    } cases[] = {
        {"nothing changed: as read", "Голосовая память", 100, 30, 0, 12},
        {"total recording time changed", "Голосовая память", 120, 30, 0, 4},
        {"maximum length changed", "Голосовая память", 100, 50, 0, 2},
        {"board taken out", "Нет", 100, 30, 0, 0},
        {"an entry fewer", "Голосовая память", 100, 30, 1, 3},
    };
    for (const Case& c : cases) {
        BuildAll(Model{});
        Field(4138).Set(SLOT_VALUE, Am_Value("Голосовая память"));
        SetStored(4140, 100);
        SetStored(4141, 30);
        const CDbRecSet set(root.Get_Part(VOICESTOR_RECSET));
        set.AddRecordsAtEnd(12);
        for (int r = 1; r <= 12; ++r)
            set.GetRecord(r).Get_Object(VOICESTOR_TIME_STAMP).Set(SLOT_VALUE, 100 + r);
        // Records the state to compare against, so it has to come after the board, both limits and
        // the entries are in place. The fitting that follows must then leave all twelve, although
        // the capacity is 3.
        RememberVoiceStorAsLoaded();
        PrepareVoiceStorForPack();
        ASSERT_EQ(set.GetNumberOfRecords(), 12) << c.name;

        Field(4138).Set(SLOT_VALUE, Am_Value(c.board));
        // The three fields are written in each case, even with the value they already have. The
        // first case thus shows that the comparison is by value and that setting a field again
        // does not count as a change.
        Field(4140).Set(SLOT_VALUE, c.total);
        Field(4141).Set(SLOT_VALUE, c.length);
        // Deletes from position 12, the last record, so the first stamps stay as they were and the
        // check below holds for this case too.
        if (c.removed)
            set.DeleteRecords(12, c.removed);
        PrepareVoiceStorForPack();
        EXPECT_EQ(set.GetNumberOfRecords(), c.after) << c.name;
        for (int r = 1; r <= c.after; ++r)
            EXPECT_EQ(set.GetRecord(r).Get_Object(VOICESTOR_TIME_STAMP).Get(SLOT_VALUE).AsInt(), 100 + r)
                << c.name << " " << r;
    }
}

TEST_F(VoiceStorFitting, AnEditTakenBackAfterAFittingFitsAgain)
{
    BuildAll(Model{});
    Field(4138).Set(SLOT_VALUE, Am_Value("Голосовая память"));
    SetStored(4140, 100);
    SetStored(4141, 30);
    const CDbRecSet set(root.Get_Part(VOICESTOR_RECSET));
    set.AddRecordsAtEnd(12);
    RememberVoiceStorAsLoaded();
    // 120 / 30 makes the capacity 4, so this fitting cuts the twelve entries and ends the
    // protection of the directory as read.
    Field(4140).Set(SLOT_VALUE, 120);
    PrepareVoiceStorForPack();
    ASSERT_EQ(set.GetNumberOfRecords(), 4);
    // The read value again: the directory the read held is gone, so the
    // capacity decides.
    Field(4140).Set(SLOT_VALUE, 100);
    PrepareVoiceStorForPack();
    // The board and both limits match the read state again, but the directory now holds four
    // entries instead of twelve. It is fitted to 100 / 30 = 3.
    EXPECT_EQ(set.GetNumberOfRecords(), 3);
}

class DynRadPack : public Neighbours {};

TEST_F(DynRadPack, AlertsLanguageAndPassword)
{
    BuildAll(Model{}, 0, 1);
    const Am_Object dynrad = root.Get_Part(DYNRAD_OBJ);
    // The list index is one more than the sound bit times two plus the LED bit: index 3 is sound 1
    // and LED 0.
    const struct {
        int index;
        int led, sound;
    } alerts[] = {{1, 0, 0}, {2, 1, 0}, {3, 0, 1}, {4, 1, 1}};
    for (const auto& a : alerts) {
        Of(DYNRAD_OBJ, DYNRAD_DISABLE_ALERTS).Set(SLOT_LIST_INDEX, a.index);
        // The packed values come in the order of the keys given, here LED before sound. The unpack
        // call below must name the keys in the same order.
        const auto packed = RunPack(packDisableAlerts, dynrad, DYNRAD_DISABLE_ALERTS, {9543, 9542});
        ASSERT_TRUE(packed) << a.index;
        EXPECT_EQ(packed->Items()[0].AsInt(), a.led) << a.index;
        EXPECT_EQ(packed->Items()[1].AsInt(), a.sound) << a.index;
        // A test entry gives key, byte, top bit and width. The sound is bit 1 and the LED bit 0,
        // so index 3 is stored as the byte 2.
        const TestEntry e({{9542, 0, 1, 1}, {9543, 0, 0, 1}}, std::string(1, char(a.sound << 1 | a.led)));
        EXPECT_EQ(RunUnpack(unpackDisableAlerts, e, {9543, 9542}, DYNRAD_DISABLE_ALERTS)->Get_First().AsInt(),
                  a.index);
    }
    Of(DYNRAD_OBJ, DYNRAD_DISABLE_ALERTS).Set(SLOT_LIST_INDEX, 0);
    // Index 0 means nothing is selected: there is no value to store, and the user is told once.
    EXPECT_FALSE(RunPack(packDisableAlerts, dynrad, DYNRAD_DISABLE_ALERTS, {9543, 9542}));
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{kDisableAlertsPackFailText});

    // "Русский" is code 4 and index 5 with Russian support.
    boxes.shown.clear();
    ASSERT_TRUE(CDbListInfo(Of(DYNRAD_OBJ, DYNRAD_LANGUAGE)).SetIndex(5));
    // The stored code is one less than the list index.
    EXPECT_EQ(RunPack(packLangSet, dynrad, DYNRAD_LANGUAGE)->Get_First().AsInt(), 4);
    // Four bits from bit 7 downwards are the high half of the byte, so 0x40 reads as code 4 and
    // index 5.
    const TestEntry russian({{9390, 0, 7, 4}}, std::string(1, char(4 << 4)));
    EXPECT_EQ(RunUnpack(unpackLangSet, russian, {9390}, DYNRAD_LANGUAGE)->Get_First().AsInt(), 5);
    EXPECT_TRUE(boxes.shown.empty());
    // A language the list does not know is refused; a code without an item
    // reads as its own index past the list, without a box (the load report
    // names it), and packs back as that code.
    Of(DYNRAD_OBJ, DYNRAD_LANGUAGE).Set(SLOT_VALUE, Am_Value("Немецкий"));
    EXPECT_FALSE(RunPack(packLangSet, dynrad, DYNRAD_LANGUAGE));
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{kLangSetPackFailText});
    boxes.shown.clear();
    const TestEntry unknown({{9390, 0, 7, 4}}, std::string(1, char(9 << 4)));
    // Code 9 becomes index 10 by the same rule of one more, although the list ends earlier.
    EXPECT_EQ(RunUnpack(unpackLangSet, unknown, {9390}, DYNRAD_LANGUAGE)->Get_First().AsInt(), 10);
    BuildAll(Model{});   // without Russian support code 4 has no item
    EXPECT_EQ(RunUnpack(unpackLangSet, russian, {9390}, DYNRAD_LANGUAGE)->Get_First().AsInt(), 5);
    EXPECT_TRUE(boxes.shown.empty());
    // Puts back the index that unpacking gave for the unknown code. Packing must return 9 from it,
    // so that a codeplug with such a language is written as it was read.
    Of(DYNRAD_OBJ, DYNRAD_LANGUAGE).Set(SLOT_LIST_INDEX, 10);
    const auto kept = RunPack(packLangSet, root.Get_Part(DYNRAD_OBJ), DYNRAD_LANGUAGE);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->Get_First().AsInt(), 9);
    EXPECT_TRUE(boxes.shown.empty());

    // The power-on password: 0 .. 9999; its switch applies only on portables
    // with a display and a numeric keypad.
    const Am_Object password = Of(DYNRAD_OBJ, DYNRAD_PASSWORD);
    password.Set(SLOT_VALUE, 9999L);
    EXPECT_TRUE(password.Get(SLOT_VALID).AsBool());
    password.Set(SLOT_VALUE, 10000L);
    EXPECT_FALSE(password.Get(SLOT_VALID).AsBool());
    EXPECT_TRUE(Field(4109).Valid());
    ASSERT_TRUE(Select(4109, "Программируем./Цифр."));   // a Popular portable's numeric keypad
    // A chain of two conditions: the keypad makes the switch applicable, and the switch, once on,
    // makes the password applicable.
    EXPECT_TRUE(Of(DYNRAD_OBJ, DYNRAD_PASSWORD_ENABLE).Get(SLOT_APPLICABLE).AsBool());
    Of(DYNRAD_OBJ, DYNRAD_PASSWORD_ENABLE).Set(SLOT_VALUE, true);
    EXPECT_TRUE(Of(DYNRAD_OBJ, DYNRAD_PASSWORD).Get(SLOT_APPLICABLE).AsBool());
    BuildAll(Model{0});
    EXPECT_FALSE(Of(DYNRAD_OBJ, DYNRAD_PASSWORD_ENABLE).Get(SLOT_APPLICABLE).AsBool());
    Of(DYNRAD_OBJ, DYNRAD_PASSWORD_ENABLE).Set(SLOT_VALUE, true);
    // The switch is on but does not apply to this mobile radio, so packing stores 0 instead of the
    // field's own value.
    EXPECT_EQ(RunPack(PackZeroForBoolIfNonapplicable, root.Get_Part(DYNRAD_OBJ), DYNRAD_PASSWORD_ENABLE)
                  ->Get_First()
                  .AsInt(),
              0);
}

class EditModeFreq : public Neighbours {};

// The code is the distance from the base in MHz times 200: 150.0 - 136.0 is 14, which gives 2800.
// As a double, 136.1 - 136.0 comes out slightly below 0.1, so cutting off the product would give
// 19 where 20 is expected; the conversion has to round.
TEST_F(EditModeFreq, LimitsInFiveKilohertzStepsFromTheBase)
{
    BuildAll(Model{}, 1);
    const Am_Object editMode = root.Get_Part(EDITMODE_OBJ);
    const struct {
        double mhz;
        std::optional<int> code;
    } packs[] = {{150.0, 2800}, {136.1, 20}, {136.0, 0}, {163.7, 5540}};
    for (const auto& p : packs) {
        CDbRange(Of(EDITMODE_OBJ, EDITMODE_LOWER)).SetValue(Am_Value(p.mhz));
        const auto packed = RunPack(PackFrequencyWith5KHzStep, editMode, EDITMODE_LOWER);
        ASSERT_EQ(packed.has_value(), p.code.has_value()) << p.mhz;
        if (p.code) {
            EXPECT_EQ(packed->Get_First().AsInt(), *p.code) << p.mhz;
        }
    }
    for (unsigned code : {2800u, 20u, 0u}) {
        // Sixteen bits with the high byte first: 2800 is stored as 0x0A, 0xF0.
        const TestEntry e({{2771, 0, 7, 16}}, std::string{char(code >> 8), char(code & 0xFF)});
        const double mhz = RunUnpack(UnpackFrequencyWith5KHzStep, e, {2771}, EDITMODE_LOWER)->Get_First().AsDouble();
        EXPECT_NEAR(mhz, 136.0 + code / 200.0, 1e-9) << code;
    }
    // Below the base: no code for it.
    BuildAll(Model{}, 1, 0, 140.0);
    // 136.5 lies within the band but 3.5 MHz below the base of 140, which would need a negative
    // code. Packing returns nothing and shows its box.
    Of(EDITMODE_OBJ, EDITMODE_LOWER).Set(SLOT_VALUE, 136.5);
    EXPECT_FALSE(RunPack(PackFrequencyWith5KHzStep, root.Get_Part(EDITMODE_OBJ), EDITMODE_LOWER));
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{kEditModeFreqPackFailText});
}

TEST_F(EditModeFreq, OrderAndBandChecks)
{
    BuildAll(Model{}, 1);
    const CDbRange lower(Of(EDITMODE_OBJ, EDITMODE_LOWER)), upper(Of(EDITMODE_OBJ, EDITMODE_UPPER));
    EXPECT_DOUBLE_EQ(lower.GetValue().AsDouble(), 136.0);
    EXPECT_DOUBLE_EQ(upper.GetValue().AsDouble(), 174.0);
    EXPECT_TRUE(lower.Get(SLOT_VALID).AsBool());
    EXPECT_TRUE(upper.Get(SLOT_VALID).AsBool());
    lower.SetValue(Am_Value(150.0));
    // The lower limit must be strictly less than the upper. The rule marks both fields, so
    // correcting either one has to clear both, as the step to 160 shows.
    upper.SetValue(Am_Value(150.0));   // equal: the order fails for both
    EXPECT_FALSE(lower.Get(SLOT_VALID).AsBool());
    EXPECT_FALSE(upper.Get(SLOT_VALID).AsBool());
    upper.SetValue(Am_Value(140.0));   // out of order: still both invalid
    EXPECT_FALSE(lower.Get(SLOT_VALID).AsBool());
    EXPECT_FALSE(upper.Get(SLOT_VALID).AsBool());
    upper.SetValue(Am_Value(160.0));
    EXPECT_TRUE(lower.Get(SLOT_VALID).AsBool());
    EXPECT_TRUE(upper.Get(SLOT_VALID).AsBool());

    // TX offset: code = MHz x 200.
    const Am_Object editMode = root.Get_Part(EDITMODE_OBJ);
    // The offset is a distance, so no base is subtracted: 0.6 x 200 gives 120. The factor is
    // passed to the pack function as its last argument.
    for (const auto& [mhz, code] : {std::pair{0.6, 120}, std::pair{10.0, 2000}}) {
        CDbRange(Of(EDITMODE_OBJ, EDITMODE_TX_OFFSET)).SetValue(Am_Value(mhz));
        EXPECT_EQ(RunPack(PackDoubleMultipliedByNumIntoInt, editMode, EDITMODE_TX_OFFSET, {2773}, 200)
                      ->Get_First()
                      .AsInt(),
                  code);
    }
    // The braces make a string of two characters, 0 and 1, so the sixteen-bit code is 1 and the
    // offset one step of 0.005.
    const TestEntry one({{2773, 0, 7, 16}}, std::string{0, 1});
    EXPECT_DOUBLE_EQ(
        RunUnpack(UnpackIntDividedByNumIntoDouble, one, {2773}, EDITMODE_TX_OFFSET, 200)->Get_First().AsDouble(),
        0.005);

    // Without edit mode the object has its four fields and no order check.
    BuildAll(Model{}, 0);
    for (Am_Slot_Key key : {EDITMODE_PASSWORD, EDITMODE_LOWER, EDITMODE_UPPER, EDITMODE_TX_OFFSET})
        EXPECT_TRUE(Of(EDITMODE_OBJ, key).Valid()) << key;
    // 170 above 140 would fail the order check, so a valid flag here shows that the check is not
    // there.
    CDbRange(Of(EDITMODE_OBJ, EDITMODE_LOWER)).SetValue(Am_Value(170.0));
    CDbRange(Of(EDITMODE_OBJ, EDITMODE_UPPER)).SetValue(Am_Value(140.0));
    EXPECT_TRUE(Of(EDITMODE_OBJ, EDITMODE_LOWER).Get(SLOT_VALID).AsBool());
}

class AuxCtrlRules : public Neighbours {};

TEST_F(AuxCtrlRules, Durations)
{
    BuildAll(Model{0});
    const Am_Object aux = root.Get_Part(AUXCTRL_OBJ);
    const CDbRange duration(Of(AUXCTRL_OBJ, AUXCTRL_1_DURATION));
    EXPECT_EQ(duration.GetValue().AsInt(), 1000);
    // 200 durations from 100 to 20000 in steps of 100, and one more item for toggle mode.
    EXPECT_EQ(duration.GetMaxIndex(), 201);
    // Typed values go to the nearest step, and an exact half goes down: 151 becomes 200 but 150
    // becomes 100. Values outside the range are brought to its ends, so 50 gives 100 and 25000
    // gives 20000.
    const struct {
        int typed;
        int kept;
    } typed[] = {{151, 200}, {150, 100}, {50, 100}, {25000, 20000}, {1000, 1000}};
    for (const auto& t : typed) {
        duration.SetValue(Am_Value(t.typed));
        EXPECT_EQ(duration.GetValue().AsInt(), t.kept) << t.typed;
    }
    // Code 0 is toggle mode; any other code here is the duration divided by 100, so 20000 is
    // stored as 200.
    const struct {
        unsigned code;
        Am_Value value;
    } codes[] = {{0, Am_Value(kAuxCtrlToggleText)}, {200, Am_Value(20000)}, {10, Am_Value(1000)}, {1, Am_Value(100)}};
    for (const auto& c : codes) {
        // 200 does not fit a signed char, but its bits are kept. The reading side must take the
        // byte as unsigned to arrive at 20000.
        const TestEntry e({{2560, 0, 7, 8}}, std::string(1, char(c.code)));
        // Compared as strings because the value is a text for code 0 and a number otherwise.
        EXPECT_EQ(RunUnpack(UnpackAuxCtrlMomDurCustomRange, e, {2560}, AUXCTRL_1_DURATION)->Get_First().AsString(),
                  c.value.AsString())
            << c.code;
        duration.SetValue(c.value);
        EXPECT_EQ(RunPack(PackAuxCtrlMomDurCustomRange, aux, AUXCTRL_1_DURATION)->Get_First().AsInt(),
                  static_cast<int>(c.code))
            << c.code;
    }
}

TEST_F(AuxCtrlRules, IdsAndMessages)
{
    BuildAll(Model{0, 1, 1});
    // 0xDEEE is accepted as an ID and 0xDEEF is not. Equal IDs are refused in toggle mode, where
    // on and off must be told apart, but both at 0 is allowed, and in momentary mode equality does
    // not matter.
    const struct Case {
        const char* name;
        long on, off;
        bool toggle;
        bool valid;
    } cases[] = {
        {"both 0", 0, 0, true, true},
        {"both 0, momentary", 0, 0, false, true},
        {"0xDEEE", 0xDEEE, 1, true, true},
        {"0xDEEF", 0xDEEF, 1, true, false},
        {"equal in toggle mode", 0x1234, 0x1234, true, false},
        {"equal, momentary", 0x1234, 0x1234, false, true},
    };
    for (const Case& c : cases) {
        // The duration field also carries the mode: the toggle text selects toggle, a number
        // momentary. It is set for each case because the rules for the IDs depend on it.
        CDbRange(Of(AUXCTRL_OBJ, AUXCTRL_2_DURATION)).SetValue(c.toggle ? Am_Value(kAuxCtrlToggleText) : Am_Value(500));
        Of(AUXCTRL_OBJ, AUXCTRL_2_ON_ID).Set(SLOT_VALUE, c.on);
        Of(AUXCTRL_OBJ, AUXCTRL_2_OFF_ID).Set(SLOT_VALUE, c.off);
        EXPECT_EQ(Of(AUXCTRL_OBJ, AUXCTRL_2_ON_ID).Get(SLOT_VALID).AsBool(), c.valid) << c.name;
        // The off ID and its message apply just in toggle mode, whatever the IDs are.
        EXPECT_EQ(Of(AUXCTRL_OBJ, AUXCTRL_2_OFF_ID).Get(SLOT_APPLICABLE).AsBool(), c.toggle) << c.name;
        EXPECT_EQ(Of(AUXCTRL_OBJ, AUXCTRL_2_OFF_MSG).Get(SLOT_APPLICABLE).AsBool(), c.toggle) << c.name;
    }
    // Without a display no message applies.
    BuildAll(Model{0, 1, 0});
    EXPECT_FALSE(Of(AUXCTRL_OBJ, AUXCTRL_1_ON_MSG).Get(SLOT_APPLICABLE).AsBool());
    EXPECT_FALSE(Of(AUXCTRL_OBJ, AUXCTRL_1_OFF_MSG).Get(SLOT_APPLICABLE).AsBool());
    // A message that does not apply still holds its initial dashes; applicability does not clear
    // the value.
    EXPECT_EQ(Of(AUXCTRL_OBJ, AUXCTRL_1_ON_MSG).Get(SLOT_VALUE).AsString(), "--------------");
}

class CtrlHeadKind : public Neighbours {};

TEST_F(CtrlHeadKind, AStoredKindPastTheListReadsAsTheFirst)
{
    BuildAll(Model{0});
    // Bit 3 and a width of four select the low half of the byte, so the stored kind is 2 and the
    // index 3.
    const TestEntry known({{2627, 0, 3, 4}}, std::string(1, char(2)));
    EXPECT_EQ(RunUnpack(unpackCtrlHeadKind, known, {2627}, CTRLHEAD_KIND)->Get_First().AsInt(), 3);
    EXPECT_TRUE(boxes.shown.empty());
    const TestEntry unknown({{2627, 0, 3, 4}}, std::string(1, char(7)));
    // An unknown language above keeps its code, but an unknown kind is replaced by the first item.
    // The original code is lost to the field, and the box tells the user.
    EXPECT_EQ(RunUnpack(unpackCtrlHeadKind, unknown, {2627}, CTRLHEAD_KIND)->Get_First().AsInt(), 1);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{kCtrlHeadUnknownKindText});
}

}} // namespace
