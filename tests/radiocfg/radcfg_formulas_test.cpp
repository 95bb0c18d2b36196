// The radio-configuration formulas, each driven through the constraint
// system: an input changes, the dependent slot follows.
#include "tests/radiocfg/radcfg_fixture.h"

#include "platform/mfc/mfc_app.h"
#include "platform/mfc/mfc_wnd.h"
#include "platform/win/winmsg.h"

#include <gmock/gmock.h>

#include <memory>
#include <utility>

namespace { namespace TAVIK_TEST_FILE {

using namespace radcfgtest;
using ::testing::ElementsAre;

class RadCfgFormulas : public RadCfgDbTest {};

TEST_F(RadCfgFormulas, MessageLengthFollowsTheRecordingTime)
{
    Build(Model{});
    const struct {
        int total;
        int length;
        int min, max, index;
    } cases[] = {
        {480, 20, 5, 255, 16}, {60, 20, 5, 60, 16}, {60, 21, 5, 60, 17}, {60, 61, 5, 60, 0},
        {480, 4, 5, 255, 0},   {60, 4, 5, 60, 0},   {240, 60, 5, 240, 56},
    };
    for (const auto& c : cases) {
        CDbRange(Field(4140)).SetValue(Am_Value(c.total));
        const CDbRange length(Field(4141));
        EXPECT_EQ(length.GetMin().AsInt(), c.min) << c.total << "/" << c.length;
        EXPECT_EQ(length.GetMax().AsInt(), c.max) << c.total << "/" << c.length;
        // The range's own test gives the entry and marks the field.
        EXPECT_EQ(length.IsValueInRange(Am_Value(c.length)), c.index) << c.total << "/" << c.length;
        EXPECT_EQ(Valid(4141), c.index != 0) << c.total << "/" << c.length;
    }
    // A recording time that shrinks under the message length makes it invalid.
    CDbRange(Field(4140)).SetValue(Am_Value(480));
    CDbRange(Field(4141)).SetValue(Am_Value(200));
    EXPECT_TRUE(Valid(4141));
    CDbRange(Field(4140)).SetValue(Am_Value(100));
    EXPECT_FALSE(Valid(4141));
    // A value off the integers is never in the range.
    EXPECT_EQ(MaxMsgLenIsValInRangeProc(Am_Value(5), Am_Value(60), Am_Value(1), Am_Value(20.5), 0, 1, Am_Value(),
                                        Am_Value()),
              0);
}

TEST_F(RadCfgFormulas, TxPowerLevelsKeepTheirOrder)
{
    Model m;
    m.portable = 0;
    m.minPower = 10;
    m.maxPower = 45;
    Build(m);
    const CDbRange low(Field(4150)), high(Field(4151));
    EXPECT_EQ(low.GetMin().AsInt(), 10);
    EXPECT_EQ(high.GetMax().AsInt(), 45);
    EXPECT_EQ(Value(4150).AsInt(), 10);
    high.SetValue(Am_Value(30));
    low.SetValue(Am_Value(40));   // above the high level: lowered to it
    EXPECT_EQ(Value(4150).AsInt(), 30);
    low.SetValue(Am_Value(20));
    high.SetValue(Am_Value(15));  // below the low level: raised to it
    EXPECT_EQ(Value(4151).AsInt(), 20);

    // Equal minimum and maximum leave one value.
    m.minPower = m.maxPower = 25;
    Build(m);
    EXPECT_EQ(CDbRange(Field(4150)).GetMaxIndex(), 1);
    EXPECT_EQ(Value(4151).AsInt(), 25);
}

TEST_F(RadCfgFormulas, KeypadListsByModel)
{
    const struct Case {
        const char* name;
        Model model;
        std::vector<std::string> choices;
        int index;
    } cases[] = {
        {"portable Plain", {1, 0}, {"Без клавиатуры"}, 1},
        {"portable Popular", {1, 1}, {"Без клавиатуры", "Программируем./Цифр."}, 1},
        {"portable Main", {1, 3}, {"Меню/Программируем./Цифр."}, 1},
        {"four-channel portable Preferred", {1, 2, 1, 0, 0, 4}, {"Без клавиатуры"}, 1},
        {"four-channel portable Main", {1, 3, 1, 0, 0, 4}, {"Без клавиатуры"}, 1},
        {"mobile Plain", {0, 0}, {"Стандартный микрофон", "Программируем./Цифр. микр."}, 1},
        {"mobile Preferred", {0, 2}, {"Стандартный микрофон/Меню", "Программируем.-Меню/Цифр. микр."}, 1},
        {"mobile without a head", {0, 4}, {"Стандартный микрофон"}, 1},
    };
    for (const Case& c : cases) {
        Build(c.model);
        EXPECT_EQ(Choices(4109), c.choices) << c.name;
        EXPECT_EQ(Index(4109), c.index) << c.name;
    }
}

TEST_F(RadCfgFormulas, AKeypadTheNewErgotypeDoesNotOfferIsUnselected)
{
    Build(Model{1, 2});   // portable Preferred
    ASSERT_TRUE(Select(4109, "Программируем.-Меню"));
    Mdf(MDF_ERGOTYPE).Set(SLOT_LIST_INDEX, 2);   // Popular
    EXPECT_THAT(Choices(4109), ElementsAre("Без клавиатуры", "Программируем./Цифр."));
    EXPECT_EQ(Index(4109), 0);
    // A text the new list holds keeps its selection.
    ASSERT_TRUE(Select(4109, "Программируем./Цифр."));
    Mdf(MDF_ERGOTYPE).Set(SLOT_LIST_INDEX, 2);
    Mdf(MDF_DISPLAY).Set(SLOT_LIST_INDEX, 2);
    EXPECT_EQ(Value(4109).AsString(), "Программируем./Цифр.");
    // Main always selects its one item.
    Mdf(MDF_ERGOTYPE).Set(SLOT_LIST_INDEX, 4);
    EXPECT_EQ(Value(4109).AsString(), "Меню/Программируем./Цифр.");
}

TEST_F(RadCfgFormulas, OptionBoardListAndWhatFollowsIt)
{
    Build(Model{});
    EXPECT_THAT(Choices(4138), ElementsAre("Нет", "Простой декодер", "Простой интерфейс", "Продвинутый интерфейс",
                                           "Голосовая память", "Продвин. и голосовая память"));
    // "Нет": the flat TX audio applies, the voice storage does not.
    EXPECT_TRUE(Applies(4190));
    for (Am_Slot_Key key : {4140, 4141, 4142, 4143})
        EXPECT_FALSE(Applies(key)) << key;
    ASSERT_TRUE(Select(4138, "Голосовая память"));
    EXPECT_FALSE(Applies(4190));
    for (Am_Slot_Key key : {4140, 4141, 4142, 4143})
        EXPECT_TRUE(Applies(key)) << key;
    ASSERT_TRUE(Select(4138, "Продвин. и голосовая память"));
    EXPECT_TRUE(Applies(4140));

    // The configuration download needs an interface board and imported records.
    ASSERT_TRUE(Select(4138, "Простой интерфейс"));
    EXPECT_FALSE(Applies(4137));
    Am_Object record = qelValueHolder.Create("obd");
    record.Add_Part(5901, qelStringObj.Create());
    CDbRecSet records = CDbRecSet::Make(0, 255, record);
    root.Add_Part(5900, records);
    records.AddRecordsAtEnd(1);
    ASSERT_TRUE(Select(4138, "Продвинутый интерфейс"));
    EXPECT_TRUE(Applies(4137));
    ASSERT_TRUE(Select(4138, "Простой декодер"));
    EXPECT_FALSE(Applies(4137));

    // Main radios keep their voice storage whatever the board; their list
    // offers no voice-storage board.
    Build(Model{1, 3, 2});
    EXPECT_THAT(Choices(4138), ElementsAre("Нет", "Простой декодер", "Простой интерфейс", "Продвинутый интерфейс"));
    EXPECT_TRUE(Applies(4140));
    Build(Model{1, 1, 1, 0, 0, 4});
    EXPECT_THAT(Choices(4138), ElementsAre("Нет", "Простой интерфейс", "Продвинутый интерфейс", "Голосовая память",
                                           "Продвин. и голосовая память"));
}

TEST_F(RadCfgFormulas, StatusBitsFollowTheClockLine)
{
    Build(Model{1, 3, 2});
    for (Am_Slot_Key key : {4160, 4161, 4162})
        EXPECT_TRUE(Applies(key)) << key;   // line 4 is "Часы/Статус"
    ASSERT_TRUE(Select(4159, "Пусто"));
    for (Am_Slot_Key key : {4160, 4161, 4162})
        EXPECT_FALSE(Applies(key)) << key;
    ASSERT_TRUE(Select(4157, "Часы/Статус"));
    for (Am_Slot_Key key : {4160, 4161, 4162})
        EXPECT_TRUE(Applies(key)) << key;
}

TEST_F(RadCfgFormulas, PasswordFollowsItsSwitch)
{
    Build(Model{1, 1, 1, 0, 0, 16, 2});
    EXPECT_FALSE(Applies(4164));
    Field(4163).Set(SLOT_VALUE, true);
    EXPECT_TRUE(Applies(4164));
    Field(4164).Set(SLOT_VALUE, Am_Value(std::string("1234567")));
    Field(4163).Set(SLOT_VALUE, false);
    EXPECT_FALSE(Applies(4164));
    EXPECT_EQ(Value(4164).AsString(), "");
}

TEST_F(RadCfgFormulas, DisplayKeypadAndConventionalRules)
{
    Build(Model{1, 1, 1});   // portable Popular with a display
    EXPECT_TRUE(Applies(4131));
    EXPECT_TRUE(Applies(4130));
    EXPECT_FALSE(Applies(4128));
    EXPECT_TRUE(Value(4105).AsBool());   // the auto power follows the display
    EXPECT_TRUE(Applies(4105));
    Field(4105).Set(SLOT_VALUE, false);  // the user's choice stands ...
    Mdf(MDF_ERGOTYPE).Set(SLOT_LIST_INDEX, 3);
    EXPECT_FALSE(Value(4105).AsBool());
    Mdf(MDF_DISPLAY).Set(SLOT_LIST_INDEX, 1);   // ... until the display type changes
    EXPECT_FALSE(Applies(4131));
    EXPECT_TRUE(Applies(4128));
    EXPECT_FALSE(Applies(4105));
    Mdf(MDF_DISPLAY).Set(SLOT_LIST_INDEX, 3);
    EXPECT_TRUE(Value(4105).AsBool());

    // The HUB Ekto defeat: mobile radios with conventional mode.
    EXPECT_FALSE(Applies(4107));
    Build(Model{0, 1, 1});
    EXPECT_TRUE(Applies(4107));
    Mdf(MDF_CNV_CAPABLE).Set(SLOT_VALUE, false);
    EXPECT_FALSE(Applies(4107));
    EXPECT_TRUE(Applies(4155));
    EXPECT_FALSE(Applies(4111));   // auto backlight: portables only
}

TEST_F(RadCfgFormulas, HomeRevertZoneAndChannel)
{
    Model m;
    m.portable = 0;   // a mobile Popular radio has home channels
    Build(m, 2, 3);
    ASSERT_TRUE(Field(4146).Valid());
    EXPECT_THAT(Choices(4146), ElementsAre("Без базового", "Зона-1", "Зона-2"));
    EXPECT_EQ(Index(4146), 1);
    EXPECT_FALSE(Applies(4148));
    EXPECT_EQ(Value(4145).AsString(), "");

    Field(4146).Set(SLOT_LIST_INDEX, 3);   // "Зона-2"
    EXPECT_EQ(Value(4145).AsString(), "Зона 2");
    EXPECT_TRUE(Applies(4148));
    CDbRecRefIndex channel(Field(4148));
    EXPECT_EQ(channel.GetRecSet().GetNumberOfRecords(), 3);
    channel.SetIndex(3);
    EXPECT_EQ(Value(4147).AsString(), "К2-3");
    EXPECT_TRUE(Applies(4147));

    Field(4146).Set(SLOT_LIST_INDEX, 1);   // "Без базового"
    EXPECT_EQ(Value(4145).AsString(), "");
    EXPECT_EQ(Value(4147).AsString(), "");
    EXPECT_FALSE(Applies(4148));
    EXPECT_FALSE(Applies(4147));

    // Zone 2 of the home revert works the same way.
    Field(4196).Set(SLOT_LIST_INDEX, 2);
    EXPECT_EQ(Value(4195).AsString(), "Зона 1");
    CDbRecRefIndex(Field(4198)).SetIndex(2);
    EXPECT_EQ(Value(4197).AsString(), "К1-2");
}

TEST_F(RadCfgFormulas, HomeRevertWithoutZonesOrWithoutHomeChannels)
{
    Model m;
    m.portable = 0;
    Build(m);   // no zone record set at all
    ASSERT_TRUE(Field(4146).Valid());
    ASSERT_TRUE(Field(4148).Valid());
    EXPECT_FALSE(CDbRecRefIndex(Field(4148)).GetRecSet().Valid());
    Field(4146).Set(SLOT_LIST_INDEX, 2);
    EXPECT_EQ(Value(4145).AsString(), "");
    EXPECT_FALSE(Applies(4148));

    // An empty zone set: the reference is left unset.
    Build(m, 0);
    Am_Object zone = qelValueHolder.Create("zone");
    root.Add_Part(5400, CDbRecSet::Make(0, 99, zone));
    SetupRadCfgZoneRecRefSyncs();
    EXPECT_EQ(CDbRecRefIndex(Field(4148)).GetIndex(), 0);

    // A portable Plain radio has no home revert.
    Build(Model{1, 0}, 2);
    for (Am_Slot_Key key : {4146, 4148, 4196, 4198})
        EXPECT_FALSE(Field(key).Valid()) << key;
}

// A main window that records the phone-window flag.
class FlagWnd : public CWnd {
public:
    std::vector<std::pair<WPARAM, LPARAM>> flags;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == 0x659)
            flags.emplace_back(wParam, lParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST_F(RadCfgFormulas, PhoneWindowFlagGoesToTheMainFrame)
{
    CWinApp app("Tavik");
    FlagWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, "STATIC", "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    app.m_pMainWnd = &frame;
    Build(Model{1, 1});   // portable Popular: "Без клавиатуры" first
    ASSERT_FALSE(frame.flags.empty());
    EXPECT_EQ(frame.flags.back(), std::make_pair(WPARAM(36002), LPARAM(0)));
    ASSERT_TRUE(Select(4109, "Программируем./Цифр."));
    EXPECT_EQ(frame.flags.back(), std::make_pair(WPARAM(36002), LPARAM(1)));
    ASSERT_TRUE(Select(4109, "Без клавиатуры"));
    EXPECT_EQ(frame.flags.back().second, 0);
    Mdf(MDF_ERGOTYPE).Set(SLOT_LIST_INDEX, 3);   // Preferred
    EXPECT_EQ(frame.flags.back().second, 1);
    app.m_pMainWnd = nullptr;
    frame.DestroyWindow();
}

}} // namespace
