// Press pairing of both modes driven through the constraint system: a
// function chosen on one press and what the other press then shows; the
// fallbacks of the list formulas for functions the radio does not offer.
#include "btn_fixture.h"

using namespace btntest;

namespace { namespace TAVIK_TEST_FILE {

// Steps of one case run in order on the same database, so a row starts from whatever the rows
// before it left on both presses.
struct Step {
    Am_Slot_Key press;     // the press a function is chosen on
    const char* choose;
    Am_Slot_Key other;     // the other press of the button
    const char* expected;  // what it shows afterwards
};

// A null model keeps the plain portable capabilities, and an empty mdf keeps the model properties
// as the build made them. The two are separate inputs: the conventional top button takes its
// emergency functions from the model, the JX one from the model properties.
struct PairCase {
    const char* name;
    std::function<void(ModelCaps&)> model;
    std::vector<std::pair<Am_Slot_Key, int>> mdf;   // model-properties list indexes
    std::vector<Step> steps;
};

// A button owns an even key for its short press and the next odd key for its long press, so 4403
// gives 4402 and 4402 gives itself.
Am_Slot_Key ShortOf(Am_Slot_Key press) { return static_cast<Am_Slot_Key>(press % 2 == 0 ? press : press - 1); }

// Builds a fresh database for the case and applies its steps. A failed ASSERT returns from this
// function alone, so the rest of the steps are dropped while the calling loop goes on with its
// next case.
void RunCase(const PairCase& c)
{
    ModelCaps caps = PlainPortable();
    if (c.model)
        c.model(caps);
    BtnDb db(caps);
    // The callback runs as part of the build, so the model properties already hold the case's
    // indexes when Install puts the formulas on the presses.
    db.Build([&](const Am_Object& mdf) {
        for (const auto& [key, index] : c.mdf)
            mdf.Get_Object(key).Set(SLOT_LIST_INDEX, index);
    });
    db.Install();
    for (const Step& s : c.steps) {
        SCOPED_TRACE(std::to_string(s.press) + " := " + s.choose);
        ASSERT_TRUE(db.Choose(s.press, s.choose));
        // The pairing may change the partner, but the press just set has to keep the function
        // chosen on it.
        EXPECT_EQ(db.Text(s.press), s.choose);
        EXPECT_EQ(db.Text(s.other), s.expected);
        // Settled is asked with the short key whichever press was chosen, so one call covers the
        // button.
        EXPECT_TRUE(db.Settled(ShortOf(s.press)));
    }
}

// Shared by the pairing tables and the list tests, which compare it with list items as exact text,
// spacing included.
const char kPrevious[] = "Предыдущ. канал/группа или зона";

// Keys 4402 to 4415. The on and off halves of emergency and siren pull each other, and giving one
// half another function resets its partner: 4405 set to siren off turns 4404 into siren on, and
// 4404 set to speed dial then leaves 4405 at "Не назначено".
TEST(PortableBtnPairing, ConventionalPressesPullTheirPartners)
{
    auto aoba = [](ModelCaps& c) { c.aobaCapable = 1; };
    // Monitoring pairs in one direction. "Непрерывный мониторинг" on 4407 requires "Мониторинг" on
    // 4406 and puts it there, but choosing "Мониторинг" on 4406 leaves 4407 unassigned. Taking
    // either half away clears the other. Functions that take the whole button, and the
    // previous-channel item, clear the partner and are cleared in turn when the partner gets a
    // function of its own.
    const PairCase cases[] = {
        {"emergency on the top button", [](ModelCaps& c) { c.emerMode = 2; }, {},
         {{4403, "Экстр. режим выкл.", 4402, "Экстр. режим вкл."},
          {4403, "Зона", 4402, "Не назначено"},
          {4402, "Экстр. режим вкл.", 4403, "Экстр. режим выкл."},
          {4402, "Сканирование вкл./выкл.", 4403, "Не назначено"}}},
        {"emergency on a side button of an AOBA radio", aoba, {{MDF_EMERGENCY, 3}},
         {{4405, "Экстр. режим выкл.", 4404, "Экстр. режим вкл."}, {4405, "Зона", 4404, "Не назначено"}}},
        {"the siren", nullptr, {},
         {{4405, "Экстр. сирена выкл.", 4404, "Экстр. сирена вкл."},
          {4404, "Быстрый набор (память)", 4405, "Не назначено"},
          {4410, "Экстр. сирена вкл.", 4411, "Экстр. сирена выкл."}}},
        {"monitoring", nullptr, {},
         {{4407, "Зона", 4406, "Перекл. между выс./норм. ШП"},
          {4406, "Мониторинг", 4407, "Не назначено"},
          {4407, "Непрерывный мониторинг", 4406, "Мониторинг"},
          {4406, "Сканирование вкл./выкл.", 4407, "Не назначено"},
          {4406, "Мониторинг", 4407, "Не назначено"},
          {4407, "Непрерывный мониторинг", 4406, "Мониторинг"},
          {4407, "Зона", 4406, "Не назначено"}}},
        {"nuisance delete and scan", nullptr, {},
         {{4403, "Удаление мешающего канала", 4402, "Сканирование вкл./выкл."},
          {4402, "Сканирование вкл./выкл.", 4403, "Удаление мешающего канала"},
          {4402, "Зона", 4403, "Не назначено"},
          {4403, "Удаление мешающего канала", 4402, "Сканирование вкл./выкл."}}},
        {"functions that take the whole button", nullptr, {},
         {{4409, "Зона", 4408, "Не назначено"},
          {4408, "Индикатор аккумулятора", 4409, "Не назначено"},
          {4409, "Выс./низк. мощность", 4408, "Не назначено"},
          {4402, "Настройка громкости", 4403, "Не назначено"}}},
        {"voice storage", nullptr, {},
         {{4415, "Запись в голосовую память", 4414, "Воспроизведение из голос. памяти"},
          {4415, "Зона", 4414, "Не назначено"},
          {4414, "Воспроизведение из голос. памяти", 4415, "Запись в голосовую память"},
          {4414, "Свет. индикация", 4415, "Не назначено"}}},
        {"previous channel on front 2 of a JX radio", [](ModelCaps& c) { c.ltrCapable = 1; }, {},
         {{4413, "Зона", 4412, "Не назначено"},
          {4412, kPrevious, 4413, "Не назначено"},
          {4413, "Зона", 4412, "Не назначено"}}},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.name);
        RunCase(c);
    }
}

TEST(PortableBtnPairing, JxPressesPullTheirPartners)
{
    // Emergency comes from a model-properties index here, with the model left plain. The scan rows
    // show that this pull is one-way too: once 4514 has moved to "Сканирование всех групп" and
    // 4515 is unassigned, returning 4514 to plain scanning does not bring "Удаление мешающего
    // канала" back.
    const PairCase cases[] = {
        {"emergency on the top button", nullptr, {{MDF_EMERGENCY, 4}},
         {{4503, "Экстр. режим выкл.", 4502, "Экстр. режим вкл."},
          {4502, "Зона", 4503, "Не назначено"},
          {4502, "Экстр. режим вкл.", 4503, "Экстр. режим выкл."},
          {4503, "Зона", 4502, "Не назначено"}}},
        {"the siren", nullptr, {},
         {{4511, "Экстр. сирена выкл.", 4510, "Экстр. сирена вкл."},
          {4510, "Быстрый набор (память)", 4511, "Не назначено"}}},
        {"nuisance delete and scan", nullptr, {},
         {{4515, "Удаление мешающего канала", 4514, "Сканирование вкл./выкл."},
          {4514, "Сканирование вкл./выкл.", 4515, "Удаление мешающего канала"},
          {4514, "Сканирование всех групп", 4515, "Не назначено"},
          {4514, "Сканирование вкл./выкл.", 4515, "Не назначено"}}},
        {"functions that take the whole button", nullptr, {},
         {{4503, "Зона", 4502, "Не назначено"},
          {4502, "Настройка громкости", 4503, "Не назначено"},
          {4511, "Вкл./выкл. блокировки клавиатуры", 4510, "Не назначено"},
          {4510, "Индикатор аккумулятора", 4511, "Не назначено"}}},
        {"voice storage, AOBA or not", [](ModelCaps& c) { c.aobaCapable = 1; }, {},
         {{4513, "Запись в голосовую память", 4512, "Воспроизведение из голос. памяти"},
          {4513, "Зона", 4512, "Не назначено"}}},
        {"previous channel on front 2 of a conventional-only radio", nullptr, {},
         {{4513, "Зона", 4512, "Удаление из  голос. памяти"},
          {4512, kPrevious, 4513, "Не назначено"},
          {4513, "Сканирование всех групп", 4512, "Не назначено"}}},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.name);
        RunCase(c);
    }
}

// Where the JX rules and lists part from the conventional ones.
TEST(PortableBtnPairing, JxDiffersFromConventional)
{
    ModelCaps caps = PlainPortable();
    caps.emerMode = 2;   // the model's emergency mode encodes ...
    BtnDb db(caps);
    db.Build();          // ... while the model properties say none
    db.Install();
    // The conventional top button follows the model, the JX one the model properties.
    EXPECT_TRUE(Has(db.Choices(4403), "Экстр. режим выкл."));
    EXPECT_FALSE(Has(db.Choices(4503), "Экстр. режим выкл."));
    // No monitoring in JX mode.
    EXPECT_TRUE(Has(db.Choices(4404), "Мониторинг"));
    EXPECT_FALSE(Has(db.Choices(4504), "Мониторинг"));
    EXPECT_FALSE(Has(db.Choices(4503), "Непрерывный мониторинг"));
    // "Предыдущ. канал/группа или зона": conventional only on JX radios, JX always here.
    EXPECT_FALSE(Has(db.Choices(4412), kPrevious));
    // The item stands last in the list. Get_Nth counts from zero, hence Length() - 1.
    EXPECT_EQ(db.Choices(4512).Get_Nth(db.Choices(4512).Length() - 1).AsString(), kPrevious);
    EXPECT_FALSE(Has(db.Choices(4410), kPrevious));
    EXPECT_FALSE(Has(db.Choices(4510), kPrevious));
    // The lists of the three front buttons agree but for that item.
    Am_Value_List front2 = db.Choices(4512);
    // Without its last item the list has to equal that of front button 1, with the same texts in
    // the same order.
    front2.Delete_Nth(front2.Length() - 1);
    EXPECT_EQ(front2, db.Choices(4510));
    EXPECT_EQ(db.Choices(4514), db.Choices(4510));
    // The extra item is on the short press, so the long lists are compared as they are.
    EXPECT_EQ(db.Choices(4513), db.Choices(4511));
    // The top long press falls back differently: see the fallback test.
}

TEST(PortableBtnPairing, PreviousChannelFollowsTheModel)
{
    // The last two fields are the expected results: whether 4412 (cnv) and 4512 (jx) offer the
    // item.
    struct Row {
        const char* name;
        int ltr;
        bool listedLatAm;
        int fixedZone;
        bool cnv;
        bool jx;
    };
    // On an ordinary radio the JX list has the item whatever ltr is, while the conventional list
    // needs ltr set. A listed Latin-American radio loses it in both modes, and a fixed zone brings
    // it back in both.
    const Row rows[] = {
        {"conventional only", 0, false, 0, false, true},
        {"JX", 1, false, 0, true, true},
        {"listed Latin-American JX", 1, true, 0, false, false},
        {"listed Latin-American JX with a fixed zone", 1, true, 1, true, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ModelCaps caps = PlainPortable();
        caps.ltrCapable = static_cast<std::uint8_t>(r.ltr);
        caps.fixedZoneCapable = r.fixedZone;
        // The three values are set together to describe a listed radio; the other rows keep those
        // of the plain portable.
        if (r.listedLatAm) {
            caps.regionId = 2;
            caps.displayType = 2;
            caps.modelNumber = ListedModelNumbers[0];
        }
        BtnDb db(caps);
        db.Build();
        db.Install();
        EXPECT_EQ(Has(db.Choices(4412), kPrevious), r.cnv);
        EXPECT_EQ(Has(db.Choices(4512), kPrevious), r.jx);
        // The item belongs to the short press of front button 2. Its long presses 4413 and 4513,
        // the top button and the other two front buttons have to stay without it in all four rows.
        for (Am_Slot_Key other : {4402, 4403, 4410, 4411, 4413, 4414, 4502, 4503, 4510, 4511, 4513, 4514})
            EXPECT_FALSE(Has(db.Choices(other), kPrevious)) << other;
    }
}

// Siren off on 4405 normally pulls siren on onto 4404. Here the list of 4404 has lost that item,
// so the pairing has nothing to select and must leave the earlier function in place.
TEST(PortableBtnPairing, APartnerTheListNoLongerOffersLeavesThePressAsItIs)
{
    BtnDb db;
    db.Build();
    db.Install();
    ASSERT_TRUE(db.Choose(4404, "Быстрый набор (память)"));
    // A stale list on the short press: no siren.
    Am_Value_List stale = db.Choices(4404);
    // SetListIndexFromValue counts from one and Delete_Nth from zero, so one is subtracted.
    stale.Delete_Nth(static_cast<std::size_t>(SetListIndexFromValue(stale, "Экстр. сирена вкл.") - 1));
    db.Field(4404).Set(SLOT_CHOICE_LIST, stale);
    // The index is looked up again in the shortened list, because removing an item moves those
    // behind it up by one and the old index could select a different function.
    db.Field(4404).Set(SLOT_LIST_INDEX, SetListIndexFromValue(stale, "Быстрый набор (память)"));
    ASSERT_TRUE(db.Choose(4405, "Экстр. сирена выкл."));
    EXPECT_EQ(db.Text(4404), "Быстрый набор (память)");
}

// Here unpacked is the text left on the press before Install, and shows is what the press displays
// once the formulas have run.
struct FallbackCase {
    Am_Slot_Key press;
    const char* unpacked;
    const char* shows;
};

// The long presses of the two top buttons fall back differently. 4403 unpacked as "Мониторинг"
// ends on "Непрерывный мониторинг", which in turn moves 4402 from "Зона" to "Мониторинг"; 4503
// with a function it does not offer ends on "Не назначено".
TEST(PortableBtnPairing, UnpackedFunctionsTheRadioDoesNotOfferEndOnTheFallback)
{
    // Each run: texts left by an unpack, then what the presses show after the
    // formulas are installed (an unpacked press that the pairing moves on
    // is listed with what it finally shows).
    const std::vector<std::vector<FallbackCase>> runs = {
        {{4402, "Сканирование всех групп", "Индикатор аккумулятора"},   // code 19
         {4502, "Мониторинг", "Индикатор аккумулятора"},                // codes 5, 6, 13, 14
         {4503, "Непрерывный мониторинг", "Не назначено"},
         {4510, "Ретранслятор/прямая связь", "Не назначено"},
         {4512, "Перекл. между выс./норм. ШП", "Не назначено"},
         {4513, "Зона", "Зона"},
         {4514, "Свет. индикация", "Свет. индикация"},
         {4515, "", "Не назначено"}},
        // The default of the top long press pulls its partner along.
        {{4403, "Мониторинг", "Непрерывный мониторинг"}, {4402, "Зона", "Мониторинг"}},
        {{4402, "Зона", "Зона"}, {4403, "Зона", "Зона"}},
    };
    for (const std::vector<FallbackCase>& run : runs) {
        // The texts go in after Build and before Install, since it is the installed formulas that
        // have to find and use them.
        BtnDb db;
        db.Build();
        for (const FallbackCase& c : run)
            SetBtnUnpackedText(db.Field(c.press), c.unpacked);
        // An unpack leaves every press on its first item.
        for (Am_Slot_Key key : {4402, 4403, 4502, 4503, 4510, 4511, 4512, 4513, 4514, 4515})
            db.Field(key).Set(SLOT_LIST_INDEX, 1);
        // This side press is outside the group whose texts Install uses up, so its text serves as
        // the counter-check below.
        SetBtnUnpackedText(db.Field(4404), "Зона");
        db.Install();
        for (const FallbackCase& c : run) {
            SCOPED_TRACE(std::to_string(c.press) + " " + c.unpacked);
            EXPECT_EQ(db.Text(c.press), c.shows);
            // A used text has to be emptied, including one that was not in the list and led to the
            // fallback.
            EXPECT_EQ(GetBtnUnpackedText(db.Field(c.press)), "");
        }
        // The side and front conventional texts are left for the step after open.
        EXPECT_EQ(GetBtnUnpackedText(db.Field(4404)), "Зона");
        // Walks 4402 to 4415 and then 4502 to 4515: on reaching 4416 the key jumps to 4502 and the
        // body runs for that key, giving 28 presses.
        for (Am_Slot_Key key = 4402; key <= 4515; ++key) {
            if (key == 4416)
                key = 4502;
            // List indexes count from one, so a valid index lies between 1 and the list length; 0
            // would mean no item selected.
            const int index = db.Index(key);
            EXPECT_GE(index, 1) << key;
            EXPECT_LE(index, static_cast<int>(db.Choices(key).Length())) << key;
        }
        for (Am_Slot_Key key : {4402, 4502, 4510, 4512, 4514})
            EXPECT_TRUE(db.Settled(key)) << key;
    }
}

// A rebuilt list may shift its items, so the choice has to be carried over by its text and not by
// its index. A function that has left the list gives way to the fallback of its press.
TEST(PortableBtnPairing, ACapabilityChangeKeepsTheChosenFunctions)
{
    ModelCaps caps = PlainPortable();
    caps.aobaCapable = 1;
    BtnDb db(caps);
    db.Build([](const Am_Object& mdf) { mdf.Get_Object(MDF_EMERGENCY).Set(SLOT_LIST_INDEX, 3); });
    db.Install();
    EXPECT_EQ(db.Text(4404), "Мониторинг");
    EXPECT_EQ(db.Index(4404), 4);
    // Both long presses get emergency off, which also puts emergency on onto their short presses,
    // so two complete pairs depend on the property changed next.
    ASSERT_TRUE(db.Choose(4411, "Экстр. режим выкл."));
    ASSERT_TRUE(db.Choose(4503, "Экстр. режим выкл."));
    ASSERT_EQ(db.Text(4502), "Экстр. режим вкл.");
    // The model properties lose the emergency encode: the lists are rebuilt.
    db.SetMdfIndex(MDF_EMERGENCY, 1);
    EXPECT_FALSE(Has(db.Choices(4404), "Экстр. режим вкл."));
    EXPECT_EQ(db.Text(4404), "Мониторинг");
    // The same function now has index 3 instead of 4, because the emergency item that stood before
    // it is gone.
    EXPECT_EQ(db.Index(4404), 3);
    EXPECT_EQ(db.Text(4405), "Непрерывный мониторинг");
    EXPECT_EQ(db.Text(4411), "Не назначено");
    EXPECT_EQ(db.Text(4410), "Не назначено");
    // The short press of the top button falls back to the battery indicator, whereas 4410 above
    // falls back to "Не назначено".
    EXPECT_EQ(db.Text(4502), "Индикатор аккумулятора");
    EXPECT_EQ(db.Text(4503), "Не назначено");
    for (Am_Slot_Key key : {4402, 4404, 4406, 4408, 4410, 4412, 4414, 4502, 4510, 4512, 4514})
        EXPECT_TRUE(db.Settled(key)) << key;
    // A display and a call mode that encodes bring "Радиовызов".
    db.SetMdfIndex(MDF_DISPLAY, 2);
    db.SetMdfIndex(MDF_CALL_ALERT, 3);
    EXPECT_TRUE(Has(db.Choices(4406), "Радиовызов"));
    EXPECT_TRUE(Has(db.Choices(4513), "Радиовызов"));
    // Lists that grow have to keep the chosen function just as lists that shrink do.
    EXPECT_EQ(db.Text(4404), "Мониторинг");
}

}} // namespace
