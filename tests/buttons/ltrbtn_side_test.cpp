// The JX side-button formulas driven through the constraint system: the
// functions a side press offers, how the two presses of a side button pair,
// and how a function left by a load is selected.
#include "btn_fixture.h"

#include <gmock/gmock.h>

using namespace btntest;

namespace { namespace TAVIK_TEST_FILE {

struct Step {
    Am_Slot_Key press;     // the press a function is chosen on
    const char* choose;
    Am_Slot_Key other;     // the other press of the button
    const char* expected;  // what it shows afterwards
};

struct Model {
    Model(bool aobaCapable = false, std::vector<std::pair<Am_Slot_Key, int>> indexes = {})
        : aoba(aobaCapable), mdf(std::move(indexes)) {}
    bool aoba;
    std::vector<std::pair<Am_Slot_Key, int>> mdf;   // model-properties list indexes
};

class LtrBtnSide : public ::testing::Test {
protected:
    void Make(const Model& model, const std::vector<std::pair<Am_Slot_Key, const char*>>& unpacked = {})
    {
        ModelCaps caps = PlainPortable();
        caps.aobaCapable = model.aoba ? 1 : 0;
        db.reset();   // its scopes end before the next one's begin
        db = std::make_unique<BtnDb>(caps);
        db->Build([&](const Am_Object& mdf) {
            for (const auto& [key, index] : model.mdf)
                mdf.Get_Object(key).Set(SLOT_LIST_INDEX, index);
        });
        // As a load leaves them: on the first item, the text kept.
        for (const auto& [press, text] : unpacked) {
            db->Field(press).Set(SLOT_LIST_INDEX, 1);
            SetBtnUnpackedText(db->Field(press), text);
        }
        db->Install();
    }

    std::unique_ptr<BtnDb> db;
};

const char kEmerOn[] = "Экстр. режим вкл.";
const char kEmerOff[] = "Экстр. режим выкл.";

TEST_F(LtrBtnSide, PressesPullTheirPartners)
{
    const struct {
        const char* name;
        Model model;
        std::vector<Step> steps;
    } cases[] = {
        {"the siren on side button 1", {},
         {{4504, "Экстр. сирена вкл.", 4505, "Экстр. сирена выкл."},
          {4504, "Не назначено", 4505, "Не назначено"},
          {4505, "Экстр. сирена выкл.", 4504, "Экстр. сирена вкл."}}},
        {"the volume takes side button 3", {},
         {{4508, "Настройка громкости", 4509, "Не назначено"},
          {4509, "Зона", 4508, "Не назначено"},
          {4508, "Индикатор аккумулятора", 4509, "Не назначено"}}},
        {"nuisance delete and scan on side button 2", {},
         {{4507, "Удаление мешающего канала", 4506, "Сканирование вкл./выкл."},
          {4506, "Сканирование вкл./выкл.", 4507, "Удаление мешающего канала"},
          {4506, "Зона", 4507, "Не назначено"}}},
        {"voice storage on side button 2", {},
         {{4507, "Запись в голосовую память", 4506, "Воспроизведение из голос. памяти"},
          {4507, "Свет. индикация", 4506, "Не назначено"}}},
        {"emergency on an AOBA radio that encodes", {true, {{MDF_EMERGENCY, 3}}},
         {{4505, kEmerOff, 4504, kEmerOn}, {4504, "Зона", 4505, "Не назначено"}, {4508, kEmerOn, 4509, kEmerOff}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Make(c.model);
        for (const Step& s : c.steps) {
            SCOPED_TRACE(std::to_string(s.press) + " := " + s.choose);
            ASSERT_TRUE(db->Choose(s.press, s.choose));
            EXPECT_EQ(db->Text(s.press), s.choose);
            EXPECT_EQ(db->Text(s.other), s.expected);
            EXPECT_TRUE(db->Settled(static_cast<Am_Slot_Key>(s.press % 2 == 0 ? s.press : s.press - 1)));
        }
        EXPECT_THAT(db->boxes->Texts(), ::testing::IsEmpty());
    }
}

// The emergency items only on an AOBA radio whose emergency mode encodes;
// "Радиовызов" only on a radio with a display that can call.
TEST_F(LtrBtnSide, ListsFollowTheModel)
{
    const struct {
        const char* name;
        Model model;
        bool emergency;
        bool radioCall;
    } cases[] = {
        {"plain", {}, false, false},
        {"encoding, without AOBA", {false, {{MDF_EMERGENCY, 3}}}, false, false},
        {"AOBA, decode only", {true, {{MDF_EMERGENCY, 2}}}, false, false},
        {"AOBA, encode and decode", {true, {{MDF_EMERGENCY, 4}}}, true, false},
        {"Rindo without a display", {false, {{MDF_DISPLAY, 1}, {MDF_RINDO, 2}}}, false, false},
        {"Rindo with a display", {false, {{MDF_DISPLAY, 2}, {MDF_RINDO, 2}}}, false, true},
        {"call alert that encodes", {false, {{MDF_DISPLAY, 2}, {MDF_CALL_ALERT, 3}}}, false, true},
        {"call alert that only decodes", {false, {{MDF_DISPLAY, 2}, {MDF_CALL_ALERT, 2}}}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Make(c.model);
        for (Am_Slot_Key press = 4504; press <= 4509; ++press) {
            const Am_Value_List list = db->Choices(press);
            EXPECT_EQ(Texts(list).front(), "Не назначено") << press;
            EXPECT_EQ(Has(list, press % 2 == 0 ? kEmerOn : kEmerOff), c.emergency) << press;
            EXPECT_EQ(Has(list, "Радиовызов"), c.radioCall) << press;
            EXPECT_FALSE(Has(list, "Мониторинг") || Has(list, "Непрерывный мониторинг")) << press;
        }
    }
}

// A function left by a load is selected when the model offers it; the
// press's default takes the place of one it does not offer; the texts are
// used once.
TEST_F(LtrBtnSide, ALoadedFunctionIsSelectedOrGivesWayToTheDefault)
{
    const struct {
        const char* name;
        Model model;
        std::vector<std::pair<Am_Slot_Key, const char*>> unpacked;
        std::vector<std::pair<Am_Slot_Key, const char*>> shown;
    } cases[] = {
        {"offered functions", {},
         {{4504, "Зона"}, {4505, "Свет. индикация"}, {4508, "Выс./низк. мощность"}, {4509, "Не назначено"}},
         {{4504, "Зона"}, {4505, "Свет. индикация"}, {4508, "Выс./низк. мощность"}, {4509, "Не назначено"}}},
        {"continuous monitoring on side button 1", {},
         {{4504, "Сканирование всех групп"}, {4505, "Непрерывный мониторинг"}},
         {{4504, "Сканирование всех групп"}, {4505, "Не назначено"}}},
        {"nuisance delete pulls scan onto side button 2", {},
         {{4506, "Зона"}, {4507, "Удаление мешающего канала"}},
         {{4506, "Сканирование вкл./выкл."}, {4507, "Удаление мешающего канала"}}},
        {"monitoring and emergency, not offered", {},
         {{4504, kEmerOn}, {4505, "Не назначено"}, {4506, "Мониторинг"}, {4507, "Не назначено"},
          {4508, "Мониторинг"}, {4509, "Не назначено"}},
         {{4504, "Сканирование всех групп"}, {4506, "Сканирование вкл./выкл."}, {4508, "Настройка громкости"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Make(c.model, c.unpacked);
        for (const auto& [press, text] : c.shown)
            EXPECT_EQ(db->Text(press), text) << press;
        for (Am_Slot_Key press = 4504; press <= 4509; ++press)
            EXPECT_EQ(GetBtnUnpackedText(db->Field(press)), "") << press;
    }
}

// A function the model stops offering gives way to the press's default.
TEST_F(LtrBtnSide, AFunctionNoLongerOfferedGivesWayToTheDefault)
{
    Make({true, {{MDF_EMERGENCY, 3}}});
    ASSERT_TRUE(db->Choose(4505, kEmerOff));
    ASSERT_EQ(db->Text(4504), kEmerOn);
    db->SetMdfIndex(MDF_EMERGENCY, 2);
    EXPECT_EQ(db->Text(4504), "Сканирование всех групп");
    EXPECT_EQ(db->Text(4505), "Не назначено");
    EXPECT_TRUE(db->Settled(4504));
}

}} // namespace
