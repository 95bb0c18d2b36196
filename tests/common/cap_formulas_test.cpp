// Capability formulas: the operation-mode tests, the composed formulas and
// their dependencies, the keypad and option-board rules, and the alias and
// message checks.
#include "common/cap_formulas.h"

#include "common/doc_state.h"
#include "identity/mdf_db.h"
#include "identity/model_caps.h"
#include "identity/radinfo_db.h"
#include "platform/db/db.h"
#include "platform/win/msgbox.h"

#include <gtest/gtest.h>

namespace { namespace TAVIK_TEST_FILE {

// Builds a small document tree in memory, makes it the current database root and evaluates
// capability formulas against it. A test changes a list index, a flag or a field of the model
// capabilities and then looks at the result in one of two ways. Is and Eval call the formula
// directly and untracked, while Install puts it on a slot of the host field, so that a later read
// shows whether a change reached it. The formulas read the root and the capabilities that SetUp
// publishes, so both must be in place before an evaluation.
constexpr Am_Slot_Key kHostPart = 9000;
constexpr Am_Slot_Key kHostField = 9001;
constexpr Am_Slot_Key kHostText = 9002;

Am_Object MakeList(std::initializer_list<const char*> items, int index)
{
    Am_Value_List list;
    for (const char* item : items)
        list.Add(Am_Value(item));
    return CDbListInfo::Make(list, index, nullptr);
}

// A database with the model properties, the radio information, the radio
// configuration's keypad and option-board fields, the signalling
// configuration's selective-call switch, and a host part whose fields carry
// the formulas under test.
class CapFormulas : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = qelValueHolder.Create("root");
        root.Add_Part(MDF_PART, DefineMdfDb());
        root.Add_Part(RADINFO_PART, DefineRadInfoDb());
        Am_Object radCfg = qelValueHolder.Create("radcfg");
        // List indexes count from 1, so the tests start at "Без клавиатуры" here and at "Нет" in
        // the option-board list below.
        radCfg.Add_Part(4109, MakeList({"Без клавиатуры", "Стандартный микрофон", "Клавиатура DTMF"}, 1));
        radCfg.Add_Part(4138, MakeList({"Нет", "Простой интерфейс", "Продвинутый интерфейс", "Голосовая память",
                                        "Продвин. и голосовая память"},
                                       1));
        root.Add_Part(4100, radCfg);
        Am_Object sigCfg = qelValueHolder.Create("sigcfg");
        sigCfg.Add_Part(6412, qelBoolObj.Create());
        root.Add_Part(6401, sigCfg);
        Am_Object host = qelValueHolder.Create("host");
        host.Add_Part(kHostField, qelBoolObj.Create());
        host.Add_Part(kHostText, qelStringObj.Create());
        root.Add_Part(kHostPart, host);
        ctx.MakeCurrent();
        SetDbRoot(root);
        SetCurrentModelCaps(&caps);
    }
    void TearDown() override
    {
        // The published pointer refers to a member of this fixture and would outlive it if it were
        // not cleared. The tree goes last, once nothing global is meant to use it.
        SetCurrentModelCaps(nullptr);
        dbSetCurrentPathMap(nullptr);
        Am_Set_Current_Slot_Key_Names(nullptr);
        root.Destroy();
    }

    // Returns a handle to the live object in the tree, so a Set on the result changes what the
    // formulas read next.
    Am_Object Mdf(Am_Slot_Key key) const { return root.Get_Part(MDF_PART).Get_Object(key); }
    Am_Object RadCfg(Am_Slot_Key key) const { return root.Get_Part(4100).Get_Object(key); }
    Am_Object Host() const { return root.Get_Part(kHostPart).Get_Object(kHostField); }
    Am_Object Text() const { return root.Get_Part(kHostPart).Get_Object(kHostText); }
    // Calls the formula outside any slot, with the host field as its object. Nothing is cached, so
    // each call works from the current state.
    Am_Value Eval(const Am_Formula& f) const { return f(Am_Constraint_Context::Untracked(), Host()); }
    bool Is(const Am_Formula& f) const { return Eval(f).AsBool(); }
    // Installs f on slot 801 of the host field.
    void Install(const Am_Formula& f) const
    {
        Host().Set(SLOT_APPLICABLE, f);
        // With the single-constraint mode off, a later Set on the slot does not throw the formula
        // away.
        Host().Set_Single_Constraint_Mode(SLOT_APPLICABLE, false);
    }
    bool Applicable() const { return Host().Get(SLOT_APPLICABLE).AsBool(); }

    CDbDocumentContext ctx;
    // The formulas see this through the pointer given in SetUp, so a test changes a model
    // capability by assigning to a field.
    ModelCaps caps;
    Am_Object root;
};

TEST_F(CapFormulas, OperationModesDecodeAndEncode)
{
    struct Case {
        int index;
        bool decode;
        bool encode;
    };
    // Read the index minus 1 as two bits, decode in the low one and encode in the high one: 2
    // gives 01, decode only; 3 gives 10, encode only; 4 gives 11, both.
    const Case cases[] = {{1, false, false}, {2, true, false}, {3, false, true}, {4, true, true}};
    for (const Case& c : cases) {
        Mdf(MDF_CALL_ALERT).Set(SLOT_LIST_INDEX, c.index);
        EXPECT_EQ(Is(bCallAlertDecCapApplicable), c.decode) << c.index;
        EXPECT_EQ(Is(bCallAlertEncCapApplicable), c.encode) << c.index;
        Mdf(MDF_PTT_ID).Set(SLOT_LIST_INDEX, c.index);
        EXPECT_EQ(Is(bPttIdDecCapApplicable), c.decode) << c.index;
        EXPECT_EQ(Is(bPttIdEncCapApplicable), c.encode) << c.index;
    }
}

TEST_F(CapFormulas, FlagsAndListTests)
{
    EXPECT_TRUE(Is(bCnvCapblApplicable));
    EXPECT_FALSE(Is(bLtrCapblApplicable));
    EXPECT_TRUE(Is(bZuvCapApplicable));          // Zuv on conventional channels
    Mdf(MDF_ZUV_CNV).Set(SLOT_VALUE, false);
    EXPECT_FALSE(Is(bZuvCapApplicable));
    // The conventional flag is still off here, so the true result comes from the LTR flag alone.
    Mdf(MDF_ZUV_LTR).Set(SLOT_VALUE, true);
    EXPECT_TRUE(Is(bZuvCapApplicable));
    EXPECT_FALSE(Is(radioHasDisplay));
    Mdf(MDF_DISPLAY).Set(SLOT_LIST_INDEX, 3);
    EXPECT_TRUE(Is(displayApplicable));
    EXPECT_TRUE(Is(bPopularApplicable));
    EXPECT_FALSE(Is(bRptrAccsCapApplicable));
    EXPECT_FALSE(Is(is800MhzRadio));
    // The band lives in the radio-information part, not among the model properties that Mdf
    // reaches.
    root.Get_Part(RADINFO_PART).Get_Object(RADINFO_BAND).Set(SLOT_LIST_INDEX, 4);
    EXPECT_TRUE(Is(is800MhzRadio));
}

TEST_F(CapFormulas, ZuvHssEncoderFollowsTheEmergencyModeAlone)
{
    // PTT ID stays at index 1, neither direction, through both checks, so the change of result can
    // come only from emerMode.
    Mdf(MDF_PTT_ID).Set(SLOT_LIST_INDEX, 1);
    EXPECT_FALSE(Is(bZuvHssEncOprtCapApplicable));
    caps.emerMode = 2;   // encode
    EXPECT_TRUE(Is(bZuvHssEncOprtCapApplicable));
}

TEST_F(CapFormulas, ComposedFormulaDependsOnEveryMember)
{
    Mdf(MDF_RINDO).Set(SLOT_LIST_INDEX, 3);
    // Installed rather than evaluated directly, because the point is that a change of one member
    // reaches the slot's stored result.
    Install(bCallCapApplicable);
    EXPECT_TRUE(Applicable());
    // The call-alert member was evaluated although Rindo already answered.
    Mdf(MDF_CALL_ALERT).Set(SLOT_LIST_INDEX, 2);
    // Rindo stops answering while the call alert is at 2, decode, so the result holds. Moving the
    // call alert to 1 then removes the last member that was true.
    Mdf(MDF_RINDO).Set(SLOT_LIST_INDEX, 1);
    EXPECT_TRUE(Applicable());
    Mdf(MDF_CALL_ALERT).Set(SLOT_LIST_INDEX, 1);
    EXPECT_FALSE(Applicable());
}

TEST_F(CapFormulas, NumericKeypadByErgotypeAndForm)
{
    struct Case {
        int ergo;
        bool portable;
        int keypad;
        bool expected;
    };
    // Ergotype 4 turns the keypad test round: keypad 1 gives true and 2 gives false, where
    // ergotypes 2 and 3 give true for 2. For ergotype 1 the form decides as well: keypad 2 counts
    // only when the radio is not portable.
    const Case cases[] = {
        {1, true, 1, false}, {1, true, 2, false}, {1, false, 2, true}, {1, false, 1, false}, {2, true, 2, true},
        {2, true, 1, false}, {3, false, 2, true}, {4, true, 1, true},  {4, true, 2, false},  {5, false, 2, false},
    };
    for (const Case& c : cases) {
        Mdf(MDF_ERGOTYPE).Set(SLOT_LIST_INDEX, c.ergo);
        RadCfg(4109).Set(SLOT_LIST_INDEX, c.keypad);
        caps.portable = c.portable ? 1 : 0;
        EXPECT_EQ(Is(radioHasNumericKeypad), c.expected) << c.ergo << " " << c.portable << " " << c.keypad;
    }
}

TEST_F(CapFormulas, KeypadByErgotype)
{
    // The keypad list stays at index 1 for these rows, so the answer comes from the ergotype.
    // Ergotype 2, tested below, also looks at the list: 2 gives true and 3 gives false.
    const std::pair<int, bool> cases[] = {{1, false}, {3, true}, {4, true}, {5, false}};
    for (const auto& [ergo, expected] : cases) {
        Mdf(MDF_ERGOTYPE).Set(SLOT_LIST_INDEX, ergo);
        EXPECT_EQ(Is(radioHasKeypad), expected) << ergo;
    }
    Mdf(MDF_ERGOTYPE).Set(SLOT_LIST_INDEX, 2);
    RadCfg(4109).Set(SLOT_LIST_INDEX, 2);
    EXPECT_TRUE(Is(keypadApplicable));
    RadCfg(4109).Set(SLOT_LIST_INDEX, 3);
    EXPECT_FALSE(Is(radioHasKeypad));

    win::ScopedRecordingMessageBoxes boxes;
    // An ergotype the formula does not know yields false and one message box, which the recorder
    // above must already be in place to catch.
    Mdf(MDF_ERGOTYPE).Set(SLOT_LIST_INDEX, 7);
    EXPECT_FALSE(Is(radioHasKeypad));
    // An assertion that stops the test, since the next line would index an empty vector if no box
    // had been shown.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, kUnknownErgoTypeText);
}

TEST_F(CapFormulas, OptionBoardAndVoiceStorage)
{
    EXPECT_FALSE(Is(optnBoardFeatureApplicable));
    EXPECT_FALSE(Is(voiceStorageApplicable));
    // This is the ergotype in the model capabilities, a separate value from the MDF_ERGOTYPE list
    // that the keypad tests set.
    caps.ergoType = 3;   // Main
    EXPECT_TRUE(Is(voiceStorageApplicable));
    // Leaving the Main ergotype makes the option board the only remaining source of voice storage:
    // board 4 supplies it, board 2 does not.
    caps.ergoType = 1;
    RadCfg(4138).Set(SLOT_LIST_INDEX, 4);
    EXPECT_TRUE(Is(optnBoardFeatureApplicable));
    EXPECT_TRUE(Is(voiceStorageApplicable));
    RadCfg(4138).Set(SLOT_LIST_INDEX, 2);
    EXPECT_FALSE(Is(voiceStorageApplicable));
}

TEST_F(CapFormulas, KeypadTypeAndSelectiveCallSwitch)
{
    RadCfg(4109).Set(SLOT_LIST_INDEX, 3);
    EXPECT_EQ(Eval(nKeypadType).AsInt(), 3);
    // The list index is still 3, but a keypad that does not apply reads as 0, which is no list
    // position.
    RadCfg(4109).Set(SLOT_APPLICABLE, false);
    EXPECT_EQ(Eval(nKeypadType).AsInt(), 0);
    Am_Object scEnc = root.Get_Part(6401).Get_Object(6412);
    scEnc.Set(SLOT_VALUE, true);
    EXPECT_TRUE(Is(bSigCfgScEncEnApplicable));
    // The switch's value remains true; losing its validity is enough to make the formula false.
    scEnc.Set(SLOT_VALID, false);
    EXPECT_FALSE(Is(bSigCfgScEncEnApplicable));
}

TEST_F(CapFormulas, PhoneSystemIndexKeepsItsValueWhileTheKeypadDoesNotApply)
{
    Install(phoneSysIndexApplicable);
    EXPECT_FALSE(Applicable());   // "Без клавиатуры"
    RadCfg(4109).Set(SLOT_LIST_INDEX, 3);
    EXPECT_TRUE(Applicable());
    // Applicability must go off before the index moves to 1. The formula then keeps its last
    // result, true, and takes in the index again only when the keypad applies once more.
    RadCfg(4109).Set(SLOT_APPLICABLE, false);
    RadCfg(4109).Set(SLOT_LIST_INDEX, 1);
    EXPECT_TRUE(Applicable());
    RadCfg(4109).Set(SLOT_APPLICABLE, true);
    EXPECT_FALSE(Applicable());
}

TEST_F(CapFormulas, AliasChecks)
{
    struct Case {
        const Am_Formula* formula;
        const char* text;
        int russian;
        int ergo;   // 3: Main
        bool valid;
        // The text expected in the value slot afterwards, since a formula may shorten the text it
        // judges.
        const char* stored;
    };
    // An overlong text is cut and the verdict is given on what remains, so it can still be valid.
    // The message check cuts to 14 even on the Main ergotype. Russian capitals pass only with
    // Russian support, and small letters fail even then. An empty text fails bPersAliasValid but
    // passes bIsAliasTooLong.
    const Case cases[] = {
        {&bPersAliasValid, "Abcdefghijklmno", 0, 1, true, "Abcdefghijklmn"},     // 15 cut to 14
        {&bPersAliasValid, "Abcdefghijklmno", 0, 3, true, "Abcdefghijklmno"},    // 16 on the Main ergotype
        {&bPersAliasValid, "", 0, 1, false, ""},
        {&bIsAliasTooLong, "", 0, 1, true, ""},
        {&bPersAliasValid, "a`b", 0, 1, false, "a`b"},
        {&bPersAliasValid, "ДОМ", 1, 1, true, "ДОМ"},
        {&bPersAliasValid, "ДОМ", 0, 1, false, "ДОМ"},
        {&bPersAliasValid, "дом", 1, 1, false, "дом"},
        {&bAuxCtrlMsgValid, "12345678901234567890", 0, 3, true, "12345678901234"},
        {&bIsAliasTooLong, "Ok~", 0, 1, true, "Ok~"},
    };
    for (const Case& c : cases) {
        caps.russianSupport = c.russian;
        caps.ergoType = c.ergo;
        Am_Object text = Text();
        // The formula of the previous row has to go before the new text is set, or it could judge
        // or cut that text.
        text.Remove_Constraint(SLOT_VALID);
        text.Set(SLOT_VALID, true);
        text.Set(SLOT_VALUE, Am_Value(c.text));
        text.Set(SLOT_VALID, *c.formula);
        text.Set_Single_Constraint_Mode(SLOT_VALID, false);
        // The verdict is read before the value, so that the formula has run by the time the stored
        // text is compared.
        EXPECT_EQ(text.Get(SLOT_VALID).AsBool(), c.valid) << c.text;
        EXPECT_EQ(text.Get(SLOT_VALUE).AsString(), c.stored) << c.text;
    }
}

TEST_F(CapFormulas, AliasTooLongStoresItsVerdictOnAnotherSlot)
{
    Am_Object text = Text();
    text.Set(SLOT_VALUE, Am_Value("a`"));
    // The formula sits on SLOT_MAINTAIN, yet the checks read SLOT_VALID: it writes its verdict
    // there itself, and does so again when the text changes.
    text.Set(SLOT_MAINTAIN, bIsAliasTooLong);
    text.Set_Single_Constraint_Mode(SLOT_MAINTAIN, false);
    EXPECT_FALSE(text.Get(SLOT_VALID).AsBool());
    text.Set(SLOT_VALUE, Am_Value("ab"));
    EXPECT_TRUE(text.Get(SLOT_VALID).AsBool());
}

TEST_F(CapFormulas, AlwaysFalse) { EXPECT_FALSE(Is(bAlwaysFalse)); }

}} // namespace
