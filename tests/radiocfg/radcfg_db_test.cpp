// The radio-configuration object: fields, defaults, lists and ranges by the
// shape of the model, the build-time applicability, the alias and password
// lengths, and the slot-key names.
#include "tests/radiocfg/radcfg_fixture.h"

#include "platform/am/am.h"

#include <gmock/gmock.h>

namespace { namespace TAVIK_TEST_FILE {

using namespace radcfgtest;
using ::testing::ElementsAre;

// Adds nothing to the shared fixture; it gives these tests their own suite name. Each Build
// destroys the previous database, so no value carries over from one case to the next.
class RadCfgObject : public RadCfgDbTest {};

TEST_F(RadCfgObject, ApplicabilityAndListsFollowTheModelShape)
{
    // The Model initialisers go by position: portable, ergoType, displayType, ltr, fixedZone, then
    // fields left at their defaults. {1, 1, 1, 0, 1} therefore sets fixedZone and leaves ltr at 0.
    const struct Case {
        const char* name;
        Model model;
        bool portableFields;   // 4101, 4113, 4115, 4119, 4135, 4173
        // Expected for a portable with fixedZone set, or with ltr, a display and ergotype 2. The
        // rows with ltr but ergotype 3, or with ltr but no display, expect false.
        bool knobTalkgroup;    // 4121
        std::vector<std::string> monitor;
        // Among these rows the text changes only when ergotype 3 and ltr come together, on
        // portables and mobiles alike; ergotype 3 without ltr keeps the usual line.
        const char* thirdLine;
    } cases[] = {
        {"portable", {1, 1, 1}, true, false, {"Отключение ШП", "Скрытый"}, "Частота Ekto"},
        {"mobile", {0, 1, 1}, false, false, {"Скрытый"}, "Частота Ekto"},
        {"portable, fixed-zone knob, no JX", {1, 1, 1, 0, 1}, true, true, {"Отключение ШП", "Скрытый"},
         "Частота Ekto"},
        {"portable Preferred with JX and a display", {1, 2, 1, 1}, true, true, {"Отключение ШП", "Скрытый"},
         "Частота Ekto"},
        {"portable Main with JX and a display", {1, 3, 2, 1}, true, false, {"Отключение ШП", "Скрытый"},
         "Информация о канале"},
        {"portable with JX, no display", {1, 1, 0, 1}, true, false, {"Отключение ШП", "Скрытый"}, "Частота Ekto"},
        {"mobile Main with JX", {0, 3, 2, 1}, false, false, {"Скрытый"}, "Информация о канале"},
        {"mobile Main without JX", {0, 3, 2, 0}, false, false, {"Скрытый"}, "Частота Ekto"},
    };
    for (const Case& c : cases) {
        Build(c.model);
        for (Am_Slot_Key key : {4101, 4113, 4115, 4119, 4135, 4173})
            EXPECT_EQ(Applies(key), c.portableFields) << c.name << " " << key;
        // These keys are the mirror image: they apply just where the portable fields do not.
        for (Am_Slot_Key key : {4106, 4124, 4129})
            EXPECT_EQ(Applies(key), !c.portableFields) << c.name << " " << key;
        // For 4114 the model decides whether the field can be edited, so a different slot is
        // checked.
        EXPECT_EQ(Field(4114).Get(SLOT_EDITABLE).AsBool(), c.portableFields) << c.name;
        EXPECT_EQ(Applies(4121), c.knobTalkgroup) << c.name;
        EXPECT_EQ(Choices(4136), c.monitor) << c.name;
        // The default is the first item of whichever list the model gets, so it differs between
        // portables and mobiles.
        EXPECT_EQ(Value(4136).AsString(), c.monitor[0]) << c.name;
        // The choices are a zero-based vector here, so at(2) is the third item; the list indexes
        // in the slots start at 1.
        for (Am_Slot_Key key = 4156; key <= 4159; ++key)
            EXPECT_EQ(Choices(key).at(2), c.thirdLine) << c.name << " " << key;
    }
}

TEST_F(RadCfgObject, DefaultsOfANewObject)
{
    // A default Model is a portable with ergotype 1, a display and the version 1 entry; the
    // expected values hold for that shape.
    Build(Model{});
    EXPECT_EQ(Value(4102).AsBool(), true);
    EXPECT_EQ(Value(4108).AsInt(), 2500);
    EXPECT_EQ(Value(4118).AsString(), "Нормальный режим");
    EXPECT_EQ(Value(4119).AsInt(), 120);
    EXPECT_EQ(Value(4120).AsString(), "0");
    EXPECT_EQ(Value(4123).AsInt(), 5000);
    EXPECT_EQ(Value(4138).AsString(), "Нет");
    EXPECT_EQ(Value(4140).AsInt(), 240);
    EXPECT_EQ(Value(4141).AsInt(), 20);
    EXPECT_DOUBLE_EQ(Value(4142).AsDouble(), 5.0);
    // Both gain defaults lie on the 1.5 step of the gain range: 17 * 1.5 = 25.5 and 19 * 1.5 =
    // 28.5.
    EXPECT_DOUBLE_EQ(Value(4152).AsDouble(), 25.5);
    EXPECT_DOUBLE_EQ(Value(4153).AsDouble(), 28.5);
    EXPECT_EQ(Value(4156).AsString(), "Имя канала/группы");
    EXPECT_EQ(Value(4159).AsString(), "Часы/Статус");
    EXPECT_EQ(Value(4165).AsString(), "Лин. аудио передачи");
    EXPECT_EQ(Value(4166).AsString(), "Аудио внеш. микрофона");
    EXPECT_EQ(Value(4178).AsInt(), 128);
    EXPECT_EQ(Value(4164).AsString(), "");
    // The programming-password switch exists from the extended family on.
    EXPECT_FALSE(Applies(4163));
    // The seventh initialiser is the version; 2 selects the 50-byte entry.
    Build(Model{1, 1, 1, 0, 0, 16, 2});
    EXPECT_TRUE(Applies(4163));
}

TEST_F(RadCfgObject, RangesAndTextLengths)
{
    const struct {
        Am_Slot_Key key;
        double min, max, step;
    } ranges[] = {
        {4108, 500, 16000, 500}, {4123, 0, 7750, 250}, {4142, 0.25, 63.75, 0.25},
        {4143, 0.25, 63.75, 0.25}, {4131, 1, 30, 1},   {4152, 1.5, 46.5, 1.5},
    };
    Build(Model{});
    for (const auto& r : ranges) {
        const CDbRange range(Field(r.key));
        ASSERT_TRUE(range.Valid()) << r.key;
        EXPECT_DOUBLE_EQ(range.GetMin().AsDouble(), r.min) << r.key;
        EXPECT_DOUBLE_EQ(range.GetMax().AsDouble(), r.max) << r.key;
        EXPECT_DOUBLE_EQ(range.GetStep().AsDouble(), r.step) << r.key;
        // IsValueInRange returns the one-based position of the value, or 0 when it is outside. A
        // positive result for the maximum shows that whole steps from the minimum reach it,
        // fractional steps included.
        EXPECT_GT(range.IsValueInRange(range.GetMax()), 0) << r.key;
    }
    // 2750 lies within the limits but between the steps 2500 and 3000, so being inside the limits
    // is not enough. Likewise 0.3 falls between 0.25 and 0.5.
    EXPECT_EQ(CDbRange(Field(4108)).IsValueInRange(Am_Value(2750)), 0);
    EXPECT_EQ(CDbRange(Field(4123)).IsValueInRange(Am_Value(7751)), 0);
    EXPECT_EQ(CDbRange(Field(4142)).IsValueInRange(Am_Value(0.3)), 0);
    // The receiver low-battery interval: "Выкл." then 5 .. 635 by 5.
    const CDbRange alert(Field(4119));
    Am_Value v;
    ASSERT_TRUE(alert.IndexToValue(1, v));
    EXPECT_EQ(v.AsString(), "Выкл.");
    // The text takes position 1 and moves the numbers up by one: 127 * 5 = 635 sits at position
    // 128.
    ASSERT_TRUE(alert.IndexToValue(128, v));
    EXPECT_EQ(v.AsInt(), 635);

    // Seven is also the byte count of the 56-bit password field in block (1,1).
    EXPECT_EQ(Field(4164).Get(SLOT_MAX_LENGTH).AsInt(), 7);
    // These aliases are filled from the selected zone and channel records, which is why the user
    // cannot edit them.
    for (Am_Slot_Key key : {4145, 4147, 4195, 4197}) {
        EXPECT_EQ(Field(key).Get(SLOT_MAX_LENGTH).AsInt(), 14) << key;
        EXPECT_FALSE(Field(key).Get(SLOT_EDITABLE).AsBool()) << key;
    }
    Build(Model{1, 3, 2});
    for (Am_Slot_Key key : {4145, 4147, 4195, 4197})
        EXPECT_EQ(Field(key).Get(SLOT_MAX_LENGTH).AsInt(), 16) << key;
}

TEST_F(RadCfgObject, PartsInTheirOrderAndTheirNames)
{
    // Build registers the slot-key names and Release clears them, so the name checks below need a
    // built database.
    Build(Model{});
    const std::vector<Am_Slot_Key> keys = root.Get_Part(RADCFG_OBJ).Get_Part_Keys();
    ASSERT_GE(keys.size(), 3u);
    // Parts keep the order in which they were added, not key order. The size assertion above keeps
    // begin() + 3 within the vector.
    EXPECT_THAT(std::vector<Am_Slot_Key>(keys.begin(), keys.begin() + 3), ElementsAre(4109, 4108, 4101));
    EXPECT_EQ(Am_Get_Slot_Key_Name(4100), "Конфигурация радиостанции");
    EXPECT_EQ(Am_Get_Slot_Key_Name(4109), "Конфигурация радиостанции-Конфигурация клавиатуры микрофона");
    EXPECT_EQ(Am_Get_Slot_Key_Name(4198), "Конфигурация радиостанции-Базовый канал 2");
    for (Am_Slot_Key unnamed : {4122, 4135, 4147, 4148, 4189})
        EXPECT_EQ(Am_Get_Slot_Key_Name(unnamed), "") << unnamed;
}

}} // namespace
