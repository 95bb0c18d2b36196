// The two portable button objects as the database build makes them: names,
// fields, initial lists and selections, control ties, applicability, knob
// lists and the function code tables.
#include "btn_fixture.h"

#include "platform/ui/ui_winrep.h"

using namespace btntest;

namespace { namespace TAVIK_TEST_FILE {

// Entry i names the press behind keys 4401 + i and 4501 + i, so the order is part of the contract:
// entry 7, the short press of side button 3, belongs to 4408 and 4508. Entry 0 is the knob; after
// it, short and long presses alternate, which puts short presses on even keys and long ones on odd
// keys.
const char* const kPressNames[] = {
    "Поворотная ручка",
    "Верхняя кнопка - коротк. нажатие",
    "Верхняя кнопка - длит. нажатие",
    "Боковая кнопка 1 - коротк. нажатие",
    "Боковая кнопка 1 - длит. нажатие",
    "Боковая кнопка 2 - коротк. нажатие",
    "Боковая кнопка 2 - длит. нажатие",
    "Боковая кнопка 3 - коротк. нажатие",
    "Боковая кнопка 3 - длит. нажатие",
    "Передн. кнопка 1 - коротк. нажатие",
    "Передн. кнопка 1 - длит. нажатие",
    "Передн. кнопка 2 - коротк. нажатие",
    "Передн. кнопка 2 - длит. нажатие",
    "Передн. кнопка 3 - коротк. нажатие",
    "Передн. кнопка 3 - длит. нажатие",
};

TEST(PortableBtnDb, SlotKeyNamesJoinTheGroupAndThePressWithABareHyphen)
{
    BtnDb db;
    db.Build();
    EXPECT_EQ(Am_Get_Slot_Key_Name(4400), "Конвенциональные кнопки");
    EXPECT_EQ(Am_Get_Slot_Key_Name(4500), "Кнопки транкинга JX");
    // The bound is written out as 15 and has to stay equal to the number of entries in
    // kPressNames, because a larger value would read past the end of the array.
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(Am_Get_Slot_Key_Name(static_cast<Am_Slot_Key>(4401 + i)),
                  std::string("Конвенциональные кнопки-") + kPressNames[i]);
        EXPECT_EQ(Am_Get_Slot_Key_Name(static_cast<Am_Slot_Key>(4501 + i)),
                  std::string("Кнопки транкинга JX-") + kPressNames[i]);
    }
}

// One expected field state right after Build: count is the length of the choice list and text is
// the selected choice. The knob fields 4401 and 4501 have no row, since their lists depend on the
// capabilities and KnobListsFollowTheCapabilities checks them.
struct InitialCase {
    Am_Slot_Key key;
    int count;
    const char* text;
};

// Long-press lists hold one choice more than short-press lists: 23 against 22 in the 4400 group,
// 21 against 20 in the 4500 group. Key 4512 is the exception, a short press with 21 choices, which
// is why it gets extra checks after the table.
TEST(PortableBtnDb, FieldsStartOnTheirDefaultsRightAfterDefinition)
{
    BtnDb db;
    db.Build();
    const InitialCase cases[] = {
        {4402, 22, "Индикатор аккумулятора"},
        {4403, 23, "Не назначено"},
        {4404, 22, "Мониторинг"},
        {4405, 23, "Непрерывный мониторинг"},
        {4406, 22, "Перекл. между выс./норм. ШП"},
        {4407, 23, "Не назначено"},
        {4408, 22, "Настройка громкости"},
        {4409, 23, "Не назначено"},
        {4410, 22, "Не назначено"},
        {4411, 23, "Не назначено"},
        {4412, 22, "Не назначено"},
        {4413, 23, "Не назначено"},
        {4414, 22, "Не назначено"},
        {4415, 23, "Не назначено"},
        {4502, 20, "Настройка громкости"},
        {4503, 21, "Не назначено"},
        {4504, 20, "Быстрый набор (память)"},
        {4505, 21, "Не назначено"},
        {4506, 20, "Индикатор аккумулятора"},
        {4507, 21, "Индикатор аккумулятора"},
        {4508, 20, "Экстр. сирена вкл."},
        {4509, 21, "Не назначено"},
        {4510, 20, "Не назначено"},
        {4511, 21, "Не назначено"},
        {4512, 21, "Удаление из  голос. памяти"},
        {4513, 21, "Не назначено"},
        {4514, 20, "Не назначено"},
        {4515, 21, "Не назначено"},
    };
    for (const InitialCase& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(static_cast<int>(db.Choices(c.key).Length()), c.count);
        EXPECT_EQ(db.Text(c.key), c.text);
    }
    // Index counts from 1 while Get_Nth counts from 0, so selection 15 is the entry at
    // Get_Nth(14), and Get_Nth(18) below reads the nineteenth choice.
    EXPECT_EQ(db.Index(4512), 15);
    EXPECT_EQ(db.Choices(4512).Get_Nth(18).AsString(), "Предыдущ. канал/группа или зона");
    EXPECT_EQ(db.root.Get_Part(4400).Get_Name(), "CnvBtn");
    EXPECT_EQ(db.root.Get_Part(4500).Get_Name(), "LtrBtn");
    for (Am_Slot_Key part : {Am_Slot_Key(4400), Am_Slot_Key(4500)}) {
        std::vector<Am_Slot_Key> keys;
        for (int i = 1; i <= 15; ++i)
            keys.push_back(static_cast<Am_Slot_Key>(part + i));
        // Comparing whole vectors pins the order as well as the set: a part that is added, dropped
        // or moved under either group fails here.
        EXPECT_EQ(db.root.Get_Part(part).Get_Part_Keys(), keys);
    }
    // Nothing was left to select in a new database.
    for (Am_Slot_Key key = 4402; key <= 4415; ++key)
        EXPECT_EQ(GetBtnUnpackedText(db.Field(key)), "");
}

// The window, control and dialog ids that FindCtrlRepSlot has to report for a field key.
struct TieCase {
    Am_Slot_Key key;
    UINT window;
    UINT ctrl;
    UINT dialog;
};

// All fields of a group share one window, 34002 or 34003, and the dialog splits them into knob
// with top button, side buttons and front buttons. Control ids do not rise with the keys (4404 is
// tied to 4319, 4410 to 4307), so every row is spelled out instead of computed.
TEST(PortableBtnDb, FieldsAreTiedToTheControlsOfTheirPages)
{
    BtnDb db;
    db.Build();
    const TieCase cases[] = {
        {4401, 34002, 4301, 4523}, {4402, 34002, 4303, 4523}, {4403, 34002, 4305, 4523},
        {4404, 34002, 4319, 4521}, {4405, 34002, 4321, 4521}, {4406, 34002, 4323, 4521},
        {4407, 34002, 4325, 4521}, {4408, 34002, 4327, 4521}, {4409, 34002, 4329, 4521},
        {4410, 34002, 4307, 4522}, {4411, 34002, 4308, 4522}, {4412, 34002, 4311, 4522},
        {4413, 34002, 4313, 4522}, {4414, 34002, 4315, 4522}, {4415, 34002, 4317, 4522},
        {4501, 34003, 4338, 4526}, {4502, 34003, 4340, 4526}, {4503, 34003, 4342, 4526},
        {4504, 34003, 4356, 4525}, {4505, 34003, 4358, 4525}, {4506, 34003, 4360, 4525},
        {4507, 34003, 4362, 4525}, {4508, 34003, 4364, 4525}, {4509, 34003, 4366, 4525},
        {4510, 34003, 4344, 4524}, {4511, 34003, 4346, 4524}, {4512, 34003, 4348, 4524},
        {4513, 34003, 4350, 4524}, {4514, 34003, 4352, 4524}, {4515, 34003, 4354, 4524},
    };
    for (const TieCase& c : cases) {
        SCOPED_TRACE(c.key);
        CUiCtrlRepSlot slot;
        // A failed lookup ends the test here, because the comparisons below would otherwise read a
        // slot that was not filled for this key.
        ASSERT_TRUE(QelGetWinIDMap().FindCtrlRepSlot(db.Field(c.key), slot));
        EXPECT_EQ(slot.windowId, c.window);
        EXPECT_EQ(slot.ctrlId, c.ctrl);
        EXPECT_EQ(slot.dialogId, c.dialog);
    }
}

TEST(PortableBtnDb, SideButton3DoesNotApplyExactlyOnAobaRadios)
{
    for (int aoba : {0, 1}) {
        SCOPED_TRACE(aoba);
        ModelCaps caps = PlainPortable();
        // The capability is set before BtnDb takes caps, and each pass builds its own database, so
        // the second value is tested on fresh fields.
        caps.aobaCapable = static_cast<std::uint8_t>(aoba);
        BtnDb db(caps);
        db.Build();
        // The short and long press of side button 3 in both groups: 4408 and 4409, 4508 and 4509.
        for (Am_Slot_Key key : {4408, 4409, 4508, 4509}) {
            EXPECT_EQ(db.Field(key).Get(SLOT_APPLICABLE).AsBool(), aoba == 0) << key;
            // A constant that a later set replaces, not a formula.
            EXPECT_FALSE(db.Field(key).Get_Constraint(SLOT_APPLICABLE).Valid()) << key;
        }
        // Neighbouring keys, from side button 2 and front button 1, have to stay applicable for
        // both values, which shows that the capability reaches no further than side button 3.
        for (Am_Slot_Key key : {4406, 4407, 4410, 4506, 4510})
            EXPECT_TRUE(db.Field(key).Get(SLOT_APPLICABLE).AsBool()) << key;
    }
}

// The first fields are capability inputs; items is the exact knob list expected for both groups,
// in order, and editable is the expected SLOT_EDITABLE of both knob fields.
struct KnobCase {
    const char* name;
    int fixedZone;
    int ltr;
    int display;
    bool listedLatAm;
    std::vector<std::string> items;
    bool editable;
};

// The rows show a precedence. A fixed zone gives the two fixed choices whatever the other inputs
// are. Without it, LTR with a nonzero display type gives the two continuous choices, unless the
// model is a listed Latin-American one. The remaining rows give all four choices, and only there
// is the field not editable.
TEST(PortableBtnDb, KnobListsFollowTheCapabilities)
{
    const std::vector<std::string> fixed = {"Выбр. канал (фиксир.)", "Выбор зоны (фиксир.)"};
    const std::vector<std::string> continuous = {"Выбор канала (непрерывн.)", "Выбор зоны (непрерывн.)"};
    // Order matters here, since 4501 starts on the second item: with this list that is the
    // continuous zone choice, not the fixed one.
    const std::vector<std::string> four = {"Выбр. канал (фиксир.)", "Выбор зоны (непрерывн.)", "Выбор зоны (фиксир.)",
                                           "Выбр. канал (непрерывн.)"};
    const KnobCase cases[] = {
        {"fixed zone, JX with display", 1, 1, 2, false, fixed, true},
        {"fixed zone, conventional only", 1, 0, 0, false, fixed, true},
        {"fixed zone, listed Latin-American", 1, 1, 2, true, fixed, true},
        {"JX with display", 0, 1, 1, false, continuous, true},
        {"JX with display, listed Latin-American", 0, 1, 2, true, four, false},
        {"JX without display", 0, 1, 0, false, four, false},
        {"conventional with display", 0, 0, 2, false, four, false},
    };
    for (const KnobCase& c : cases) {
        SCOPED_TRACE(c.name);
        ModelCaps caps = PlainPortable();
        caps.fixedZoneCapable = c.fixedZone;
        caps.ltrCapable = static_cast<std::uint8_t>(c.ltr);
        caps.displayType = c.display;
        if (c.listedLatAm) {
            caps.regionId = 2;
            caps.modelNumber = ListedModelNumbers[0];
        }
        BtnDb db(caps);
        // Checked before Build so that a wrong region or model setup stops the test, instead of
        // showing up as a wrong knob list.
        ASSERT_EQ(ModelIsListedLatAm(), c.listedLatAm);
        db.Build();
        EXPECT_EQ(Texts(db.Choices(4401)), c.items);
        EXPECT_EQ(Texts(db.Choices(4501)), c.items);
        // The groups share a list but start on different items: 4401 on the first and 4501 on the
        // second, which is c.items[1] because Index counts from 1.
        EXPECT_EQ(db.Index(4401), 1);
        EXPECT_EQ(db.Index(4501), 2);
        EXPECT_EQ(db.Text(4501), c.items[1]);
        EXPECT_EQ(db.Field(4401).Get(SLOT_EDITABLE).AsBool(), c.editable);
        EXPECT_EQ(db.Field(4501).Get(SLOT_EDITABLE).AsBool(), c.editable);
    }
}

// ---- Code tables

struct CodeCase {
    // Also the position in the table, counted from 0. The last rows use 72, -1 and 255, which lie
    // outside the 72 entries and have to give an empty text.
    int code;
    const char* cnv;
    const char* ltr;
};

TEST(PortableBtnDb, CodeTablesHoldTheFunctionsInCodeOrder)
{
    BtnDb db;
    db.Build();
    const CodeCase cases[] = {
        {0, "Не назначено", "Не назначено"},
        {5, "Мониторинг", "Мониторинг"},
        {19, "Сканирование всех групп", "Сканирование всех групп"},
        {23, "Удаление из  голос. памяти", "Удаление из  голос. памяти"},
        {34, "Статус", "Статус"},
        {35, "Сообщение", "Сообщение"},
        {45, "Предыдущ. канал/группа или зона", "Предыдущ. канал/группа или зона"},
        {52, "Базовый канал", "Базовый канал"},
        {53, "Зона", "Зона"},
        {56, "", "Вкл./выкл. ШП для сигналинга"},
        {59, "Стек вызовов", "Стек вызовов"},
        {62, "Кнопка AutoKey для баз. канала", "Кнопка AutoKey для баз. канала"},
        {63, "Базовый канал 2", "Базовый канал 2"},
        {66, "Оповещение о вызове #3", "Оповещение о вызове #3"},
        {69, "Вызов Rindo #3", "Вызов Rindo #3"},
        {71, "Быстрый Rindo", "Быстрый Rindo"},
        {72, "", ""},
        {-1, "", ""},
        {255, "", ""},
    };
    for (const CodeCase& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(CnvBtnFcnCodeText(c.code), c.cnv);
        EXPECT_EQ(LtrBtnFcnCodeText(c.code), c.ltr);
    }
    const Am_Value_List cnv = CnvBtnFcnCodeList();
    const Am_Value_List ltr = LtrBtnFcnCodeList();
    // The lengths are asserted first because the loop below reads positions 0 to 71 of both lists.
    ASSERT_EQ(cnv.Length(), 72u);
    ASSERT_EQ(ltr.Length(), 72u);
    for (int code = 0; code < 72; ++code) {
        // Unused codes keep an empty entry so that later functions stay at their own code. The
        // four ranges hold 9 + 9 + 6 + 5 = 29 codes, which leaves 43 named conventional functions.
        // Code 56 is named only in the LTR table, giving it 44.
        const bool cnvEmpty = (code >= 25 && code <= 33) || (code >= 36 && code <= 44) ||
                              (code >= 46 && code <= 51) || (code >= 54 && code <= 58);
        const bool ltrEmpty = cnvEmpty && code != 56;
        EXPECT_EQ(cnv.Get_Nth(static_cast<std::size_t>(code)).AsString().empty(), cnvEmpty) << code;
        EXPECT_EQ(ltr.Get_Nth(static_cast<std::size_t>(code)).AsString().empty(), ltrEmpty) << code;
    }
    // The list field over a table reads code c at index c + 1.
    EXPECT_EQ(CnvBtnFcnCodeListInfo().GetCount(), 72);
    EXPECT_EQ(LtrBtnFcnCodeListInfo().GetChoices().Get_Nth(45).AsString(), "Предыдущ. канал/группа или зона");
    // Texts to codes: exact, two blanks included.
    EXPECT_EQ(CnvBtnFcnCode("Удаление из  голос. памяти"), 23);
    // With a single blank the text matches no entry, so shortening the double blank in the table
    // would change which texts are found.
    EXPECT_EQ(CnvBtnFcnCode("Удаление из голос. памяти"), -1);
    EXPECT_EQ(LtrBtnFcnCode("Зона"), 53);
    // An empty text gives -1 even though the table has empty entries, so a lookup must not land on
    // an unused code such as 25.
    EXPECT_EQ(LtrBtnFcnCode(""), -1);
    // This text exists only in the LTR table, at code 56, so the conventional lookup has to fail.
    EXPECT_EQ(CnvBtnFcnCode("Вкл./выкл. ШП для сигналинга"), -1);
}

TEST(PortableBtnDb, EveryBuildKeepsExactly72Codes)
{
    BtnDb db;
    // Repeated builds catch tables that grow instead of starting afresh: appending would give 144
    // entries on the second pass. The old root is destroyed before each rebuild, and the Valid
    // check covers a pass with no root yet.
    for (int build = 0; build < 3; ++build) {
        if (db.root.Valid())
            db.root.Destroy();
        db.Build();
        EXPECT_EQ(CnvBtnFcnCodeList().Length(), 72u);
        EXPECT_EQ(LtrBtnFcnCodeList().Length(), 72u);
    }
    // A database without portable button objects has no tables.
    db.root.Destroy();
    // An empty root shows that the lookups depend on the current database: code 0 now gives an
    // empty text instead of its usual name, and a text that had code 53 gives -1.
    SetDbRoot(qelValueHolder.Create("empty"));
    EXPECT_EQ(CnvBtnFcnCodeList().Length(), 0u);
    EXPECT_EQ(CnvBtnFcnCodeText(0), "");
    EXPECT_EQ(LtrBtnFcnCode("Зона"), -1);
    // This root was installed through SetDbRoot and not stored in db.root, so the test destroys it
    // itself.
    DbRoot().Destroy();
}

}} // namespace
