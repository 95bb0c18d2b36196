// The list builders of both modes against the model capabilities, and the
// three list and string helpers.
#include "btn_fixture.h"

#include "platform/win/resources.h"

using namespace btntest;

namespace { namespace TAVIK_TEST_FILE {

// The three arguments of the list builders. A row that writes {} gets these defaults: a side
// button with neither radio call nor emergency.
struct Inputs {
    int kind = kBtnKindSide;
    bool radioCall = false;
    bool emergency = false;
};

// One capability row: what is set, what the lists must then hold or lack.
struct ListCase {
    const char* name;
    // Changes the plain portable record for this row; null tests the record as it is.
    std::function<void(ModelCaps&)> model;
    Inputs in;
    // ApplyCase looks in the long and short lists joined together, so one press offering the text
    // is enough.
    std::vector<std::string> present;   // in both lists unless given per press below
    // Must be missing from the joined list, which means that neither press offers it.
    std::vector<std::string> absent;
};

// Builds both press lists of one mode for a row and checks them. Apart from the row's own texts,
// each list must start with the unassigned entry and hold no text twice: Index_Of returns the
// first match, so a repeat at place 5 of a text first seen at place 2 would give 2 and fail.
void ApplyCase(const ListCase& c, bool cnv)
{
    ModelCaps caps = PlainPortable();
    if (c.model)
        c.model(caps);
    // The builders take no capability argument and read the current record, so it has to be in
    // place before they run. It is withdrawn when the function returns, which keeps the rows
    // independent of each other.
    ScopedCurrentModelCaps scope(caps);
    const Am_Value_List longList = cnv ? MakeCnvBtnLongPressList(c.in.kind, c.in.radioCall, c.in.emergency)
                                       : MakeLtrBtnLongPressList(c.in.kind, c.in.radioCall, c.in.emergency);
    const Am_Value_List shortList = cnv ? MakeCnvBtnShortPressList(c.in.kind, c.in.radioCall, c.in.emergency)
                                        : MakeLtrBtnShortPressList(c.in.kind, c.in.radioCall, c.in.emergency);
    // Some functions belong to one press only, such as the siren "off" on the long and "on" on the
    // short press. Joining the lists lets a row name both without saying which press has which.
    const Am_Value_List joined = [&] {
        Am_Value_List all = longList;
        for (const Am_Value& v : shortList.Items())
            all.Add(v);
        return all;
    }();
    for (const std::string& text : c.present)
        EXPECT_TRUE(Has(joined, text)) << text;
    for (const std::string& text : c.absent)
        EXPECT_FALSE(Has(joined, text)) << text;
    EXPECT_EQ(longList.Get_First().AsString(), "Не назначено");
    EXPECT_EQ(shortList.Get_First().AsString(), "Не назначено");
    // The first entry is position 1 here, the same counting that SLOT_LIST_INDEX uses.
    EXPECT_EQ(SetListIndexFromValue(longList, "Не назначено"), 1);
    EXPECT_EQ(SetListIndexFromValue(shortList, "Не назначено"), 1);
    // No list offers a function twice.
    for (const Am_Value_List* list : {&longList, &shortList})
        for (std::size_t i = 0; i < list->Length(); ++i)
            EXPECT_EQ(list->Index_Of(list->Get_Nth(i)), static_cast<long>(i)) << list->Get_Nth(i).AsString();
}

// Rows of the capability table that hold for both modes.
std::vector<ListCase> CommonCases()
{
    // Shared by the rows that need AOBA. The emergency rows show why it matters: the top button
    // offers emergency without it, a front button only with it, and no button does when the
    // emergency input is false.
    auto aoba = [](ModelCaps& c) { c.aobaCapable = 1; };
    // A row reads: name, change to the record, inputs, texts present, texts absent. The call alert
    // and Rindo rows each list a text of the other group as absent, so turning one on must not
    // bring in the other.
    return {
        {"emergency on the top button, without AOBA", nullptr, {kBtnKindTop, false, true},
         {"Экстр. режим выкл.", "Экстр. режим вкл."}, {}},
        {"no emergency on a side button without AOBA", nullptr, {kBtnKindSide, false, true}, {},
         {"Экстр. режим выкл.", "Экстр. режим вкл."}},
        {"no emergency on a front button without AOBA", nullptr, {kBtnKindFront, false, true}, {},
         {"Экстр. режим выкл.", "Экстр. режим вкл."}},
        {"emergency on a front button with AOBA", aoba, {kBtnKindFront, false, true},
         {"Экстр. режим выкл.", "Экстр. режим вкл."}, {}},
        {"no emergency anywhere when unavailable", aoba, {kBtnKindTop, false, false}, {},
         {"Экстр. режим выкл.", "Экстр. режим вкл."}},
        {"the siren always", aoba, {kBtnKindFront, false, false}, {"Экстр. сирена выкл.", "Экстр. сирена вкл."}, {}},
        {"radio call", nullptr, {kBtnKindSide, true, false}, {"Радиовызов"}, {}},
        {"no radio call", nullptr, {kBtnKindSide, false, false}, {}, {"Радиовызов"}},
        {"Zuv messages and statuses", [](ModelCaps& c) { c.zuvMsgStatusCapable = 1; }, {}, {"Статус", "Сообщение"},
         {}},
        {"home channel button", [](ModelCaps& c) { c.cnvKnobCode = 2; }, {}, {"Базовый канал", "Базовый канал 2"},
         {}},
        {"Main ergotype", [](ModelCaps& c) { c.ergoType = 3; }, {}, {"Автоответчик вкл./выкл.", "Стек вызовов"},
         {}},
        {"display", [](ModelCaps& c) { c.displayType = 2; }, {}, {"Редактирование списка скан."}, {}},
        {"call alert that encodes", [](ModelCaps& c) { c.callAlertMode = 2; }, {},
         {"Оповещение о вызове #1", "Оповещение о вызове #2", "Оповещение о вызове #3",
          "Оповещение о быстром вызове"},
         {"Вызов Rindo #1"}},
        {"Rindo that encodes", [](ModelCaps& c) { c.rindoMode = 3; }, {},
         {"Вызов Rindo #1", "Вызов Rindo #2", "Вызов Rindo #3", "Быстрый Rindo"}, {"Оповещение о вызове #1"}},
        {"nothing optional", nullptr, {},
         {},
         {"Статус", "Базовый канал", "Автоответчик вкл./выкл.", "Стек вызовов", "Редактирование списка скан.",
          "Оповещение о вызове #1", "Вызов Rindo #1", "Предыдущ. канал/группа или зона"}},
    };
}

TEST(PortableBtnLists, ConventionalListsFollowTheCapabilities)
{
    std::vector<ListCase> cases = CommonCases();
    cases.push_back({"voice storage without AOBA", nullptr, {},
                     {"Заверш. воспр. из голос. памяти", "Запись в голосовую память",
                      "Воспроизведение из голос. памяти", "Удаление из  голос. памяти"},
                     {}});
    // The same four texts as in the row before, now expected to be missing: AOBA is the only
    // difference between the two records.
    cases.push_back({"no voice storage with AOBA", [](ModelCaps& c) { c.aobaCapable = 1; }, {}, {},
                     {"Заверш. воспр. из голос. памяти", "Запись в голосовую память",
                      "Воспроизведение из голос. памяти", "Удаление из  голос. памяти"}});
    // No knob code is set here: the Main ergotype alone brings the home channel button, and the JX
    // capability adds AutoKey to it.
    cases.push_back({"AutoKey on a Main-ergotype JX radio with a home channel button",
                     [](ModelCaps& c) {
                         c.ergoType = 3;
                         c.ltrCapable = 1;
                     },
                     {},
                     {"Кнопка AutoKey для баз. канала", "Базовый канал"},
                     {}});
    // The counterpart of the row above: knob code 4 gives the home channel button, but the record
    // is not JX capable, so AutoKey must stay out.
    cases.push_back({"no AutoKey with a home channel button on a conventional-only radio",
                     [](ModelCaps& c) { c.cnvKnobCode = 4; }, {}, {"Базовый канал"},
                     {"Кнопка AutoKey для баз. канала"}});
    // Together with the matching row of the JX test this keeps the two modes apart: what one test
    // requires here, the other forbids.
    cases.push_back({"monitoring and the conventional-only functions", nullptr, {},
                     {"Мониторинг", "Непрерывный мониторинг", "Ретранслятор/прямая связь",
                      "Перекл. между выс./норм. ШП"},
                     {"Сканирование всех групп", "Вкл./выкл. ШП для сигналинга"}});
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        ApplyCase(c, true);
    }
}

TEST(PortableBtnLists, JxListsFollowTheCapabilities)
{
    std::vector<ListCase> cases = CommonCases();
    // With this same record the conventional lists lose the four voice functions; the JX lists
    // must keep them.
    cases.push_back({"voice storage whatever AOBA says", [](ModelCaps& c) { c.aobaCapable = 1; }, {},
                     {"Заверш. воспр. из голос. памяти", "Запись в голосовую память",
                      "Воспроизведение из голос. памяти", "Удаление из  голос. памяти"},
                     {}});
    // Unlike the conventional lists, AutoKey needs no JX capability in the record: the JX knob
    // code alone brings it together with both home channel functions.
    cases.push_back({"AutoKey with every home channel button", [](ModelCaps& c) { c.ltrKnobCode = 4; }, {},
                     {"Кнопка AutoKey для баз. канала", "Базовый канал", "Базовый канал 2"}, {}});
    cases.push_back({"the JX-only functions and none of monitoring", nullptr, {},
                     {"Сканирование всех групп", "Вкл./выкл. ШП для сигналинга"},
                     {"Мониторинг", "Непрерывный мониторинг", "Ретранслятор/прямая связь",
                      "Перекл. между выс./норм. ШП"}});
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        ApplyCase(c, false);
    }
}

TEST(PortableBtnLists, WithEveryConditionalRowOffTheListsHoldTheFixedRows)
{
    ModelCaps caps = PlainPortable();
    // This one is set in order to take rows away: a plain record without AOBA would still give the
    // conventional lists their voice storage functions.
    caps.aobaCapable = 1;
    ScopedCurrentModelCaps scope(caps);
    // The kind of button only matters for emergency, which is off here, so all three kinds must
    // give identical lists.
    for (int kind : {kBtnKindTop, kBtnKindFront, kBtnKindSide}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(Texts(MakeCnvBtnLongPressList(kind, false, false)),
                  (std::vector<std::string>{"Не назначено", "Экстр. сирена выкл.", "Непрерывный мониторинг",
                                            "Настройка громкости", "Индикатор аккумулятора",
                                            "Удаление мешающего канала", "Выс./низк. мощность",
                                            "Вкл./выкл. блокировки клавиатуры", "Ретранслятор/прямая связь",
                                            "Перекл. между выс./норм. ШП", "Функц. плата вкл./выкл.",
                                            "Телефонный режим", "Быстрый набор (память)", "Свет. индикация",
                                            "Зона"}));
        // The short list has 14 texts against 15 in the long one. Siren "on", monitoring and the
        // scan switch stand in the places of siren "off", continuous monitoring and nuisance
        // delete, and the keypad lock has no short press entry.
        EXPECT_EQ(Texts(MakeCnvBtnShortPressList(kind, false, false)),
                  (std::vector<std::string>{"Не назначено", "Экстр. сирена вкл.", "Мониторинг",
                                            "Настройка громкости", "Индикатор аккумулятора",
                                            "Сканирование вкл./выкл.", "Выс./низк. мощность",
                                            "Ретранслятор/прямая связь", "Перекл. между выс./норм. ШП",
                                            "Функц. плата вкл./выкл.", "Телефонный режим",
                                            "Быстрый набор (память)", "Свет. индикация", "Зона"}));
        const std::vector<std::string> ltrLong = {
            "Не назначено", "Экстр. сирена выкл.", "Настройка громкости", "Индикатор аккумулятора",
            "Удаление мешающего канала", "Выс./низк. мощность", "Вкл./выкл. блокировки клавиатуры",
            "Функц. плата вкл./выкл.", "Телефонный режим", "Быстрый набор (память)", "Сканирование всех групп",
            "Заверш. воспр. из голос. памяти", "Запись в голосовую память", "Удаление из  голос. памяти",
            "Свет. индикация", "Зона", "Вкл./выкл. ШП для сигналинга"};
        EXPECT_EQ(Texts(MakeLtrBtnLongPressList(kind, false, false)), ltrLong);
        std::vector<std::string> ltrShort = ltrLong;
        // The expected short list is derived from the long one. The three replacements use
        // positions of the full 17-entry list, so they must come before the erase: removing entry
        // 6 first would shift the rest, and position 12 would then hit the delete function instead
        // of the recording one.
        ltrShort[1] = "Экстр. сирена вкл.";
        ltrShort[4] = "Сканирование вкл./выкл.";
        ltrShort[12] = "Воспроизведение из голос. памяти";
        // Drops the keypad lock, which only a long press offers, and leaves 16 entries.
        ltrShort.erase(ltrShort.begin() + 6);
        EXPECT_EQ(Texts(MakeLtrBtnShortPressList(kind, false, false)), ltrShort);
        // With this record the separate builder for front button 2 adds nothing to the ordinary
        // short list.
        EXPECT_EQ(Texts(MakeLtrFrontBtn2ShortPressList(kind, false, false)), ltrShort);
    }
}

TEST(PortableBtnLists, EveryRowOnGivesTheWholeListsInOrder)
{
    ModelCaps caps = PlainPortable();
    caps.aobaCapable = 1;
    caps.ltrCapable = 1;
    caps.ergoType = 3;
    caps.displayType = 2;
    caps.zuvMsgStatusCapable = 1;
    // Mode 3 here and mode 2 for Rindo are the reverse of the values in the common rows, so
    // between the tests both values are tried for both features.
    caps.callAlertMode = 3;
    caps.rindoMode = 2;
    ScopedCurrentModelCaps scope(caps);
    // Both knob codes are left at their defaults, so the home channel button has to come from the
    // ergotype. The expected lists below depend on it, hence the ASSERT.
    ASSERT_TRUE(ModelHasHomeChanBtn());
    // The 17 texts that close the conventional long list. The JX list has the same functions in
    // another order, so it is compared separately.
    const std::vector<std::string> tail = {"Базовый канал", "Кнопка AutoKey для баз. канала", "Статус", "Сообщение",
                                           "Зона", "Автоответчик вкл./выкл.", "Стек вызовов",
                                           "Редактирование списка скан.", "Базовый канал 2",
                                           "Оповещение о вызове #1", "Оповещение о вызове #2",
                                           "Оповещение о вызове #3", "Оповещение о быстром вызове",
                                           "Вызов Rindo #1", "Вызов Rindo #2", "Вызов Rindo #3", "Быстрый Rindo"};
    const std::vector<std::string> cnvLong = Texts(MakeCnvBtnLongPressList(kBtnKindSide, true, true));
    // The 16 leading entries are the 15 fixed ones without the zone, which sits in the tail, plus
    // emergency and radio call: 33 in all. The size is asserted because the lines below index into
    // the vector.
    ASSERT_EQ(cnvLong.size(), 16u + tail.size());
    EXPECT_EQ(std::vector<std::string>(cnvLong.begin(), cnvLong.begin() + 3),
              (std::vector<std::string>{"Не назначено", "Экстр. режим выкл.", "Экстр. сирена выкл."}));
    EXPECT_EQ(cnvLong[14], "Радиовызов");
    EXPECT_EQ(cnvLong[15], "Свет. индикация");
    EXPECT_EQ(std::vector<std::string>(cnvLong.begin() + 16, cnvLong.end()), tail);
    // One entry fewer, as the keypad lock is missing from the short press.
    EXPECT_EQ(MakeCnvBtnShortPressList(kBtnKindSide, true, true).Length(), cnvLong.size() - 1);

    const std::vector<std::string> ltrLong = Texts(MakeLtrBtnLongPressList(kBtnKindFront, true, true));
    // The 17 fixed entries, emergency and radio call make 19; eight more come from the home
    // channel, AutoKey, message, ergotype and display rows, and eight from call alert and Rindo.
    EXPECT_EQ(ltrLong.size(), 35u);
    // Entries 17 to 24 are where the order differs from the conventional list: status, message and
    // zone come before the home channel here, not after it.
    EXPECT_EQ(std::vector<std::string>(ltrLong.begin() + 17, ltrLong.begin() + 25),
              (std::vector<std::string>{"Статус", "Сообщение", "Зона", "Базовый канал",
                                        "Кнопка AutoKey для баз. канала", "Вкл./выкл. ШП для сигналинга",
                                        "Автоответчик вкл./выкл.", "Стек вызовов"}));
    EXPECT_EQ(MakeLtrBtnShortPressList(kBtnKindFront, true, true).Length(), 34u);
}

TEST(PortableBtnLists, HelpersFindTextsAndNeverIndexPastAList)
{
    Am_Value_List list;
    // The repeated text is deliberate: the lookup must return the first of the two, position 2.
    list.Add(Am_Value("Не назначено")).Add(Am_Value("Зона")).Add(Am_Value("Зона"));
    EXPECT_EQ(SetListIndexFromValue(list, "Зона"), 2);
    EXPECT_EQ(SetListIndexFromValue(list, "Мониторинг"), -1);
    EXPECT_EQ(SetListIndexFromValue(list, ""), -1);
    EXPECT_EQ(SetListIndexFromValue(Am_Value_List(), "Зона"), -1);
    // Despite its name, SetListIndexFromValue only searches; the list it was given still has its
    // three entries.
    EXPECT_EQ(list.Length(), 3u);

    const CDbListInfo field = CDbListInfo::Make(list, 2);
    EXPECT_EQ(GetListCurrentText(field).str(), "Зона");
    // Past the end of a three-entry list. This and the 0 below, which lies before the first
    // position, must both give an empty text and not read outside the list.
    field.Set(SLOT_LIST_INDEX, 7);
    EXPECT_EQ(GetListCurrentText(field).str(), "");
    field.Set(SLOT_LIST_INDEX, 0);
    EXPECT_EQ(GetListCurrentText(field).str(), "");
    // An invalid object, and on the next line a valid one that was created without a choice list,
    // must also give an empty text.
    EXPECT_EQ(GetListCurrentText(Am_Object()).str(), "");
    EXPECT_EQ(GetListCurrentText(qelIntObj.Create()).str(), "");

    RegisterBtnStrings();
    EXPECT_EQ(LoadResString(32102).str(), "Предыдущ. канал/группа или зона");
    EXPECT_EQ(LoadResString(32000).str(), "Не назначено");
    // Identifiers with no registered text give an empty string.
    EXPECT_EQ(LoadResString(0).str(), "");
    EXPECT_EQ(LoadResString(65000).str(), "");
    // A text another part of the program registered first stays.
    win::RegisterString(57358, "Базовый канал 2");
    RegisterBtnStrings();
    EXPECT_EQ(LoadResString(57358).str(), "Базовый канал 2");
}

}} // namespace
