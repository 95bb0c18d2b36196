// The mobile buttons: the function table (list sizes per key class, codes
// and texts both ways), the lists and pairing of the presses through the
// constraint system of a whole codeplug, applicability, the rebuild of one
// press, and the emergency recommendation of the P-key packs.
#include "tests/buttons/mobbtn_fixture.h"

#include "identity/model_caps.h"

#include <gmock/gmock.h>

namespace { namespace TAVIK_TEST_FILE {

using namespace mobbtntest;

// Text of code 0. It stands for a press never assigned and equally for one cleared by the pairing
// rules.
const char kNone[] = "Не назначено";

// How many functions the table offers a slot with every predicate switched
// off.
int CountWithoutPredicates(int mode, int press, int kind, Am_Slot_Key slot)
{
    int n = 0;
    for (const CBtnFcn& fcn : theBtnFcnTable.GetFcns()) {
        // The rule is changed in a local copy, so switching its predicates off leaves the shared
        // table as it was for later tests.
        CBtnFcnRule rule = fcn.GetRule();
        rule.predicatesOff = 1;
        n += rule.IsApplicable(1, mode, press, kind, slot) ? 1 : 0;
    }
    return n;
}

// Tests of the two shared tables alone, without any document.
class MobBtnFcnTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        doctest::RegisterStringsOnce();
        // Both tables are global and are filled again before each test, so filling has to replace
        // the rows. If it appended them, the counts of 71 and 46 below would fail from the second
        // test on.
        theBtnFcnTable.FillBtnFcnTable();
        theBtnSlotTable.FillBtnSlotTable();
    }
};

TEST_F(MobBtnFcnTable, ListSizesPerKeyClassBeforePredicates)
{
    struct Case {
        const char* what;
        Am_Slot_Key shortSlot, longSlot;
        int shortCount, longCount;
    };
    // The counts hang together through the rules checked further down. A conventional microphone
    // key lacks one emergency function, volume, status and message, so 50 - 4 = 46 short and 45 -
    // 4 = 41 long. A JX one also lacks the scan of all groups, so 49 - 5 = 44 and 45 - 5 = 40.
    // Slot 7413 is MK3 short, whose 51 include channel select 3, which the P and F keys do not
    // get.
    const Case cases[] = {
        {"conventional P", 7401, 7402, 50, 45}, {"conventional F", 7431, 7432, 50, 45},
        {"MK", 7413, 7414, 51, 45},             {"conventional mic", 7425, 7426, 46, 41},
        {"JX P", 7440, 7441, 49, 45},           {"JX F", 7470, 7471, 49, 45},
        {"JX mic", 7464, 7465, 44, 40},
    };
    for (const Case& c : cases) {
        for (Am_Slot_Key key : {c.shortSlot, c.longSlot}) {
            const CBtnSlot slot = theBtnSlotTable.GetSlotInfo(key);
            EXPECT_EQ(CountWithoutPredicates(slot.mode, slot.press, slot.kind, key),
                      key == c.shortSlot ? c.shortCount : c.longCount)
                << c.what << " " << key;
        }
    }
    // Fits the codes 0 to 71 without 62, which has no function.
    EXPECT_EQ(theBtnFcnTable.GetFcns().size(), 71u);
    // Conventional mode has 8 P, 6 MK, 6 microphone and 6 F presses, JX has 8 P, 6 microphone and
    // 6 F: 26 + 20 = 46. MK1 and MK2 count once each, as they have a short press only.
    EXPECT_EQ(theBtnSlotTable.GetSlots().size(), 46u);
}

TEST_F(MobBtnFcnTable, TextsAndCodesConvertBothWays)
{
    struct Case {
        int code;
        const char* text;
    };
    // Texts are matched character for character. The text of code 46 ends in a space and that of
    // code 49 begins with a Latin B; the similar spellings without these are unknown names in the
    // check below. Tidying a text here or in the table breaks the conversion back to its code.
    const Case cases[] = {
        {0, "Не назначено"}, {1, "Экстр. режим вкл."}, {3, "Экстр. сирена вкл."},   // form 0: never offered
        {26, "Цвет подсветки"}, {46, "Прав. "},      {49, "Bыход"},
        {61, "Редактирование списка скан."},          {63, "Базовый канал 2"},     {71, "Быстрый Rindo"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(theBtnFcnTable.GetFcnNameFromCode(c.code), c.text) << c.code;
        EXPECT_EQ(theBtnFcnTable.GetFcnCodeFromName(c.text), c.code) << c.code;
    }
    for (int code : {62, 72, 200, 255, -1})
        EXPECT_EQ(theBtnFcnTable.GetFcnNameFromCode(code), "") << code;
    // An unknown text gives 0, which is also the code of "Не назначено", so the result alone does
    // not tell a caller which of the two it was.
    for (const char* text : {"Выход", "Прав.", "", "Базовый канал 3"})
        EXPECT_EQ(theBtnFcnTable.GetFcnCodeFromName(text), 0) << text;
    // Pairing goes one way: nuisance delete asks for scan, while scan asks for nothing. An empty
    // result means either a function without a pair or an unknown name.
    EXPECT_EQ(theBtnFcnTable.GetPairedFcnName("Мониторинг"), "Отключение ШП");
    EXPECT_EQ(theBtnFcnTable.GetPairedFcnName("Сканирование вкл./выкл."), "");
    EXPECT_EQ(theBtnFcnTable.GetPairedFcnName("Удаление мешающего канала"), "Сканирование вкл./выкл.");
    EXPECT_EQ(theBtnFcnTable.GetPairedFcnName(kNone), "");
    EXPECT_EQ(theBtnFcnTable.GetPairedFcnName("нет такой"), "");
}

TEST_F(MobBtnFcnTable, FormZeroAndThreeAndKindOneRules)
{
    // These functions are offered on no slot of either mode, even with the predicates off. Their
    // codes still need a row in the table: 3, 26 and 46 are converted both ways in the test above.
    const std::vector<int> neverOffered = {3, 4, 6, 8, 12, 14, 24, 26, 46, 47, 50};
    // Functions kept off the microphone keys; elsewhere the press and the mode can limit them
    // further.
    const std::vector<std::string> kindOne = {"Экстр. режим вкл.", "Экстр. режим выкл.", "Настройка громкости",
                                              "Сканирование всех групп", "Статус", "Сообщение"};
    for (const CBtnSlot& slot : theBtnSlotTable.GetSlots()) {
        std::vector<std::string> offered;
        for (const CBtnFcn& fcn : theBtnFcnTable.GetFcns()) {
            CBtnFcnRule rule = fcn.GetRule();
            rule.predicatesOff = 1;
            if (rule.IsApplicable(1, slot.mode, slot.press, slot.kind, slot.slot))
                offered.push_back(fcn.GetName());
        }
        for (int code : neverOffered)
            EXPECT_THAT(offered, ::testing::Not(::testing::Contains(theBtnFcnTable.GetFcnNameFromCode(code))))
                << slot.slot;
        for (const std::string& text : kindOne) {
            const bool offeredHere = std::find(offered.begin(), offered.end(), text) != offered.end();
            // Code 1, emergency on, belongs to press value 1 (short) and code 2, emergency off, to
            // press value 0 (long). The other four go on either press.
            const bool rightPress = theBtnFcnTable.GetFcnCodeFromName(text) == 1 ? slot.press == 1
                                    : theBtnFcnTable.GetFcnCodeFromName(text) == 2 ? slot.press == 0
                                                                                  : true;
            const bool rightMode = text != "Сканирование всех групп" || slot.mode == kMobBtnModeLtr;
            // Compared as an equality, so a function offered on a wrong slot fails just as a
            // missing one does.
            EXPECT_EQ(offeredHere, slot.kind != kMobBtnKindMic && rightPress && rightMode) << slot.slot << " " << text;
        }
        // Channel select n only on MKn short.
        for (int n = 1; n <= 4; ++n) {
            const bool here = std::find(offered.begin(), offered.end(), "Выбор канала " + std::to_string(n)) !=
                              offered.end();
            // The short presses of the MK keys lie two apart: n = 3 gives 7409 + 4 = 7413.
            EXPECT_EQ(here, slot.slot == static_cast<Am_Slot_Key>(7409 + 2 * (n - 1))) << slot.slot << " " << n;
        }
    }
    // A paired slot of 0 means the press stands alone, as MK1 does.
    EXPECT_EQ(theBtnSlotTable.GetPairedSlot(7409), 0u);
    EXPECT_EQ(theBtnSlotTable.GetPairedSlot(7414), 7413u);
    EXPECT_EQ(theBtnSlotTable.GetPairedSlot(7417), 0u);   // infrared keys have no slot
    // The lookup answers for a key without a slot too, so callers have to look at the kind and
    // cannot count on a failure.
    EXPECT_EQ(theBtnSlotTable.GetSlotInfo(7417).kind, 5);
}

// ---- Presses of a whole codeplug ---------------------------------------------------------------

class MobBtnPresses : public ::testing::Test {
protected:
    win::ScopedRecordingMessageBoxes boxes;
};

TEST_F(MobBtnPresses, ANewCodeplugShowsNotAssignedOnEveryPressAndKeepsInfraredCodes)
{
    for (const Shape& s : {kMain, kPlain, kPlainNoLtr}) {
        auto doc = NewMobileDocument(s);
        for (const CBtnSlot& slot : theBtnSlotTable.GetSlots()) {
            const Am_Object field = Field(*doc, slot.slot);
            if (slot.mode == kMobBtnModeLtr && !s.ltr) {
                // A radio without JX keeps its JX presses as codes.
                EXPECT_EQ(field.Get(SLOT_VALUE).type(), Am_INT) << s.name << " " << slot.slot;
                continue;
            }
            // The field began as a plain integer code; on an applicable mode it has become a list
            // field by now.
            EXPECT_TRUE(CDbListInfo::Is(field)) << s.name << " " << slot.slot;
            EXPECT_EQ(Text(*doc, slot.slot), kNone) << s.name << " " << slot.slot;
            // Positions count from 1, and "not assigned" comes first in every list.
            EXPECT_EQ(SetListIndexFromValue(Choices(*doc, slot.slot), kNone), 1) << s.name << " " << slot.slot;
        }
        // First and last infrared key of each mode, eight keys apiece. They are never turned into
        // lists and stay integers.
        for (Am_Slot_Key ir : {7417, 7424, 7456, 7463}) {
            EXPECT_EQ(Field(*doc, ir).Get(SLOT_VALUE).type(), Am_INT) << s.name << " " << ir;
            EXPECT_EQ(Field(*doc, ir).Get(SLOT_VALUE).AsInt(), 0) << s.name << " " << ir;
        }
        // None of the three shapes is a four-channel one. MK1 has its list and shows its value
        // here, yet the field cannot be edited.
        EXPECT_FALSE(Field(*doc, 7409).Get(SLOT_EDITABLE).AsBool()) << s.name;
        EXPECT_THAT(boxes.Texts(), ::testing::IsEmpty()) << s.name;
    }
}

TEST_F(MobBtnPresses, PairedPressesFollowEachOther)
{
    // The four-channel shape is used because the steps below work with the channel selects of MK1,
    // MK3 and MK4.
    auto doc = NewMobileDocument(kPlainFourChannel);
    // P1: emergency on pulls emergency off onto the long press; a long press
    // without a pair afterwards lets the short press go.
    ASSERT_TRUE(Choose(*doc, 7401, "Экстр. режим вкл."));
    EXPECT_EQ(Text(*doc, 7402), "Экстр. режим выкл.");
    ASSERT_TRUE(Choose(*doc, 7402, "Выс./низк. мощность"));
    EXPECT_EQ(Text(*doc, 7401), kNone);
    // A function taking the whole key.
    ASSERT_TRUE(Choose(*doc, 7404, "Телефонный режим"));
    // Volume needs both presses of P2, so the phone mode just put on the long press is cleared.
    ASSERT_TRUE(Choose(*doc, 7403, "Настройка громкости"));
    EXPECT_EQ(Text(*doc, 7404), kNone);
    // Nuisance delete asks for scan on the short press; scan asks nothing.
    ASSERT_TRUE(Choose(*doc, 7426, "Удаление мешающего канала"));
    EXPECT_EQ(Text(*doc, 7425), "Сканирование вкл./выкл.");
    // MK1 and MK2 have one press: nothing pairs with them.
    ASSERT_TRUE(Choose(*doc, 7409, "Выбор канала 1"));
    ASSERT_TRUE(Choose(*doc, 7411, "Выс./низк. мощность"));
    EXPECT_EQ(Text(*doc, 7409), "Выбор канала 1");
    // MK3 channel select takes the key; MK4's channel select needs it.
    ASSERT_TRUE(Choose(*doc, 7414, "Выс./низк. мощность"));
    // The list of MK4 depends on the value of MK3, a different key: channel 4 is offered only
    // while MK3 short holds channel 3.
    EXPECT_FALSE(Offers(*doc, 7415, "Выбор канала 4"));
    ASSERT_TRUE(Choose(*doc, 7413, "Выбор канала 3"));
    EXPECT_EQ(Text(*doc, 7414), kNone);
    ASSERT_TRUE(Offers(*doc, 7415, "Выбор канала 4"));
    ASSERT_TRUE(Choose(*doc, 7415, "Выбор канала 4"));
    // Taking channel 3 off MK3 has to do two things to MK4: clear the value that relied on it and
    // remove the choice from its list.
    ASSERT_TRUE(Choose(*doc, 7413, "Телефонный режим"));
    EXPECT_EQ(Text(*doc, 7415), kNone);
    EXPECT_FALSE(Offers(*doc, 7415, "Выбор канала 4"));
    EXPECT_THAT(boxes.Texts(), ::testing::IsEmpty());
}

TEST_F(MobBtnPresses, PThreeAndFourAndTheMicrophoneKeysApplyAsTheHeadAndKeypadSay)
{
    struct Case {
        const Shape* shape;
        int keypadIndex;
        bool pThreeFour;
        bool mic;
    };
    // P3 and P4 (7405 to 7408) follow the head alone: absent on Plain, present on Popular and
    // Main. The microphone keys depend on the keypad setting as well: Popular has them with index
    // 2 but not with 1, while Main has them with 1.
    const Case cases[] = {
        {&kPlain, 1, false, false},
        {&kPopular, 1, true, false},
        {&kPopular, 2, true, true},
        {&kMain, 1, true, true},
    };
    for (const Case& c : cases) {
        auto doc = NewMobileDocument(*c.shape);
        const CDbListInfo keypad(doctest::Part(*doc, RADCFG_OBJ).Get_Object(RADCFG_MIC_KEYPAD_CFG));
        ASSERT_TRUE(keypad.SetIndex(c.keypadIndex)) << c.shape->name << " " << c.keypadIndex;
        for (Am_Slot_Key key : {7405, 7406, 7407, 7408})
            EXPECT_EQ(Field(*doc, key).Get(SLOT_APPLICABLE).AsBool(), c.pThreeFour) << c.shape->name << " " << key;
        // The first and last microphone press of each mode stand for the whole range.
        for (Am_Slot_Key key : {7425, 7430, 7464, 7469})
            EXPECT_EQ(Field(*doc, key).Get(SLOT_APPLICABLE).AsBool(), c.mic)
                << c.shape->name << " " << c.keypadIndex << " " << key;
    }
}

TEST_F(MobBtnPresses, AFunctionNoLongerOfferedKeepsItsValueAndABadValueStopsOneRebuild)
{
    auto doc = NewMobileDocument(kPopular);
    // Each capability change is followed by a move of the keypad index, because that move is what
    // rebuilds the lists.
    doc->GetModelCaps().oneTouchCapable = 1;
    const CDbListInfo keypad(doctest::Part(*doc, RADCFG_OBJ).Get_Object(RADCFG_MIC_KEYPAD_CFG));
    keypad.SetIndex(2);   // the lists are rebuilt
    ASSERT_TRUE(Choose(*doc, 7403, "Вызов одним нажатием 1"));
    doc->GetModelCaps().oneTouchCapable = 0;
    keypad.SetIndex(1);   // rebuilt again without one-touch calls
    EXPECT_FALSE(Offers(*doc, 7403, "Вызов одним нажатием 1"));
    // The rebuild drops the choice but not the value, so code must not assume that the text shown
    // by a press is found in its choice list.
    EXPECT_EQ(Text(*doc, 7403), "Вызов одним нажатием 1");

    const Am_Object buttons = doctest::Part(*doc, MOBBTN_CNV_OBJ);
    // A value of 2.5 is neither a code nor a text, the two forms a rebuild can start from. The
    // rebuild then reports once and leaves the very same object in place.
    const Am_Object odd = qelIntObj.Create().Set(SLOT_VALUE, Am_Value(2.5));
    buttons.Add_Part(7433, odd);
    RebuildBtnFcnList(kMobBtnModeCnv, kMobBtnPressShort, buttons, kMobBtnKindP, 7433);
    EXPECT_EQ(buttons.Get_Object(7433), odd);
    EXPECT_THAT(boxes.Texts(),
                ::testing::ElementsAre("Ошибка: Значение кнопки не является ни целым числом, ни строкой!"));
    // The failure on 7433 does not carry over: the next press is rebuilt as usual and no second
    // box appears.
    RebuildBtnFcnList(kMobBtnModeCnv, kMobBtnPressShort, buttons, kMobBtnKindP, 7435);
    EXPECT_TRUE(CDbListInfo::Is(buttons.Get_Object(7435)));
}

TEST_F(MobBtnPresses, TwoCodeplugsKeepTheirOwnLists)
{
    auto plain = NewMobileDocument(kPlain);
    auto main = NewMobileDocument(kMain);
    EXPECT_TRUE(Offers(*plain, 7409, "Выбор канала 1"));
    EXPECT_FALSE(Offers(*main, 7401, "Выбор канала 1"));
    EXPECT_TRUE(Offers(*main, 7401, "Стек вызовов"));
    // Rebuilding the Main radio's lists leaves the Plain radio's alone.
    ASSERT_TRUE(Choose(*plain, 7413, "Выбор канала 3"));
    // The slot table is shared by both codeplugs and the rebuild takes no document, so the current
    // context decides whose lists are rebuilt.
    main->MakeContextCurrent();
    theBtnSlotTable.RebuildAllSlotFcnLists();
    EXPECT_TRUE(Offers(*plain, 7409, "Выбор канала 1"));
    EXPECT_EQ(Text(*plain, 7413), "Выбор канала 3");
    EXPECT_FALSE(Offers(*plain, 7401, "Стек вызовов"));
}

// A press still holding its code (the JX presses of a radio without JX are
// never turned into lists) packs as that code; a text goes through the
// function table, an unknown text as 0.
TEST_F(MobBtnPresses, APressPacksItsCodeOrTheCodeOfItsText)
{
    auto doc = NewMobileDocument(kPlainNoLtr);
    doc->MakeContextCurrent();
    const Am_Object ltr = doctest::Part(*doc, MOBBTN_LTR_OBJ);
    const Am_Object cnv = doctest::Part(*doc, MOBBTN_CNV_OBJ);
    // Calls a pack function directly with a transform that names a single key. A result list of
    // any length but one gives -1, which no expected code equals.
    auto pack = [](CudcPackFn fn, const Am_Object& object, Am_Slot_Key key) {
        const cgDbXchgTransform xform({9999}, {key}, UnpackInt, fn, "UnpackInt", "pack", 0);
        const Am_Value_List list = fn(&xform, object, Am_Object(), nullptr, 0);
        return list.Length() == 1 ? list.Get_First().AsInt() : -1;
    };
    // Integers can be set directly because these presses never became lists on a radio without JX.
    ltr.Get_Object(7441).Set(SLOT_VALUE, Am_Value(19));
    ltr.Get_Object(7440).Set(SLOT_VALUE, Am_Value(56));
    EXPECT_EQ(pack(PackFctButton, ltr, 7441), 19);
    EXPECT_EQ(pack(PackLSP1FctButton, ltr, 7440), 56);
    ASSERT_TRUE(Choose(*doc, 7403, "VOX вкл./выкл."));
    EXPECT_EQ(pack(PackLSP2FctButton, cnv, 7403), 58);
    EXPECT_EQ(pack(PackFctButton, cnv, 7404), 0);
    // Puts in a text the combo box could not have chosen. It packs as 0, the same as an unassigned
    // press.
    cnv.Get_Object(7404).Set(SLOT_VALUE, Am_Value(std::string("нет такой функции")));
    EXPECT_EQ(pack(PackFctButton, cnv, 7404), 0);
}

// ---- The emergency recommendation ---------------------------------------------------------------

TEST_F(MobBtnPresses, TheEmergencyRecommendationShowsWhenTheTwoModesDiffer)
{
    struct Case {
        const char* what;
        bool ltr;
        bool zuv;
        const char* cnvP1;
        const char* ltrP1;
        bool shown;
    };
    // The box needs a radio with both JX and Zuv on which only one of the two P1 short presses
    // turns the emergency mode on. Each of the last three rows breaks one of these conditions.
    const Case cases[] = {
        {"differ", true, true, "Экстр. режим вкл.", kNone, true},
        {"differ, JX holds it", true, true, kNone, "Экстр. режим вкл.", true},
        {"both", true, true, "Экстр. режим вкл.", "Экстр. режим вкл.", false},
        {"no Zuv", true, false, "Экстр. режим вкл.", kNone, false},
        {"no JX", false, true, "Экстр. режим вкл.", kNone, false},
    };
    doctest::TempFolder folder;
    for (const Case& c : cases) {
        Shape s = kMain;
        s.ltr = c.ltr;
        s.zuv = c.zuv;
        auto doc = NewMobileDocument(s);
        ASSERT_TRUE(Choose(*doc, 7401, c.cnvP1)) << c.what;
        // Without JX the press 7440 holds a bare code and has no list to choose from, so the JX
        // text of that row is not used.
        if (c.ltr) {
            ASSERT_TRUE(Choose(*doc, 7440, c.ltrP1)) << c.what;
        }
        // Only boxes raised by the save itself are to be counted.
        boxes.shown.clear();
        // The index comes from the address of the row, so the loop has to take its rows by
        // reference; a copy would not lie in the array.
        const std::string path = folder.File(std::string("e") + std::to_string(&c - cases) + ".cpg");
        ASSERT_TRUE(doc->OnSaveDocument(path.c_str())) << c.what;
        const auto texts = boxes.Texts();
        const long count = std::count(texts.begin(), texts.end(), std::string(kMobBtnEmerRecommendation));
        EXPECT_EQ(count > 0, c.shown) << c.what << ::testing::PrintToString(texts);
        // One save may show the recommendation once or twice, but not more often.
        EXPECT_LE(count, 2) << c.what;
    }
}

}} // namespace
