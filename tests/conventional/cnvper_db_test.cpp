// The conventional-personality record set: model defaults, record limits,
// the squelch code tables and the slot-key names.
#include "cnvper_fixture.h"

namespace { namespace TAVIK_TEST_FILE {

using namespace cnvper_test;

// Pins what a freshly built personality set holds: the defaults that depend on the model, the
// limits on its record count, the choice lists, and the names of its slot keys. The model flags in
// caps are read while the set is built, so a test fills caps first and calls Build after. The
// key-name test builds no set and needs only a current context.
class CnvPerDb : public CnvPerDbFixture {};

TEST_F(CnvPerDb, ModelDefaultsAndRecordLimits)
{
    struct Case {
        const char* name;
        int portable;
        int feFlag;
        int editMode;
        int maxPers;
        int expansion;        // 4242 index
        bool squelchSetting;  // 4224 applicable
        bool editEnable;      // 4251 applicable
    };
    // Expansion is 4 only for a portable with flag 0, and 1 in the other rows. The squelch setting
    // follows the portable flag alone, and edit enable follows the edit mode alone.
    const Case cases[] = {
        {"portable, flag 0", 1, 0, 0, 16, 4, true, false},
        {"portable, flag 1, edit mode", 1, 1, 1, 48, 1, true, true},
        {"mobile, flag 0", 0, 0, 1, 255, 1, false, true},
        {"mobile, flag 1", 0, 1, 0, 99, 1, false, false},
    };
    for (const Case& c : cases) {
        // Start from default caps, so that no flag of the previous row reaches this build.
        caps = ModelCaps();
        caps.portable = static_cast<std::uint8_t>(c.portable);
        caps.radioFeFlag = static_cast<std::uint8_t>(c.feFlag);
        caps.editModeCapable = static_cast<std::uint8_t>(c.editMode);
        caps.maxCnvPers = c.maxPers;
        Build();
        EXPECT_EQ(set.GetNumberOfRecords(), 1) << c.name;
        EXPECT_EQ(set.GetMinRecords(), 1) << c.name;
        EXPECT_EQ(set.GetMaxRecords(), c.maxPers) << c.name;
        // The set holds one record and its minimum is one, so the delete must be refused.
        EXPECT_FALSE(set.DeleteRecords(1, 1)) << c.name << ": the last personality stays";
        EXPECT_EQ(Index(CNVPER_EXPANSION), c.expansion) << c.name;
        // Fixed at build, whatever the other fields hold.
        SetValue(CNVPER_RX_ONLY, Am_Value(true));
        EXPECT_EQ(Applicable(CNVPER_SQ_SETTING), c.squelchSetting) << c.name;
        EXPECT_EQ(Applicable(CNVPER_EDIT_ENABLE), c.editEnable) << c.name;
        // The built record counts towards the limit: with a maximum of 16, adding 15 succeeds and
        // one more is refused.
        EXPECT_TRUE(set.AddRecordsAtEnd(c.maxPers - 1)) << c.name;
        EXPECT_FALSE(set.AddRecordsAtEnd(1)) << c.name;
        // Reads the last added record, to show that added personalities get the model's default as
        // well as the first one.
        EXPECT_EQ(Index(CNVPER_EXPANSION, c.maxPers), c.expansion) << c.name;
        // Each row builds its own database, so this one goes before the next Build.
        root.Destroy();
    }
}

TEST_F(CnvPerDb, FieldsListsAndDefaults)
{
    caps.portable = 1;
    caps.maxCnvPers = 16;
    Build();
    EXPECT_EQ(Text(CNVPER_ALIAS), "--------------");
    EXPECT_EQ(F(CNVPER_ALIAS).Get(SLOT_MAX_LENGTH).AsInt(), 14);
    const std::vector<std::string> ekto = Choices(F(CNVPER_RX_EKTO));
    ASSERT_EQ(ekto.size(), 43u);
    EXPECT_EQ(ekto.front(), "XZ");
    // Choices returns a zero-based vector, while SLOT_LIST_INDEX counts from 1: this entry would
    // be list index 13.
    EXPECT_EQ(ekto[12], "1Z");
    EXPECT_EQ(ekto.back(), "**");
    const std::vector<std::string> nemra = Choices(F(CNVPER_TX_NEMRA));
    ASSERT_EQ(nemra.size(), 106u);
    EXPECT_EQ(nemra.front(), "023");
    EXPECT_EQ(nemra.back(), "754");
    EXPECT_EQ(Choices(F(CNVPER_RX_SQ_TYPE)), (std::vector<std::string>{"CSQ", "RUVIO", "NEMRA"}));
    EXPECT_EQ(Text(CNVPER_TOT), "60");
    EXPECT_EQ(Text(CNVPER_POWER), "Выс.");
    EXPECT_EQ(Text(CNVPER_CHAN_BW), "25");
    EXPECT_EQ(Text(CNVPER_EMPHASIS), "Послекоррекция и предкоррекция");
    EXPECT_DOUBLE_EQ(F(CNVPER_RX_TONE).Get(SLOT_VALUE).AsDouble(), 67.0);
    EXPECT_EQ(F(CNVPER_OPTNBOARD_CFG).Get(SLOT_VALUE).AsString(), "Выкл.");
    EXPECT_EQ(F(CNVPER_TX_DEVIATION).Get(SLOT_VALUE).AsInt(), 2);
    EXPECT_FALSE(F(CNVPER_DR_ZONE_ALIAS).Get(SLOT_EDITABLE).AsBool());
    EXPECT_EQ(set.GetPrototype().Get_Name(), "Прототип конв. персональности");
    // A field added to the prototype changes this count, and one put in ahead of the alias moves
    // the key checked below.
    EXPECT_EQ(set.GetPrototype().Get_Part_Count(), 48u);
    EXPECT_EQ(set.GetPrototype().Get_Part_Key(3), CNVPER_ALIAS);
}

TEST_F(CnvPerDb, SlotKeyNames)
{
    ctx.MakeCurrent();
    RegisterCnvPerSlotKeys(0, 0);
    EXPECT_EQ(Am_Get_Slot_Key_Name(CNVPER_RECSET), "Конвенциональная персональность");
    EXPECT_EQ(Am_Get_Slot_Key_Name(CNVPER_ALIAS), "Конвенциональная персональность-Имя (Псевдоним)");
    EXPECT_EQ(Am_Get_Slot_Key_Name(CNVPER_TX_FREQ), "Конвенциональная персональность-Частота передачи");
    EXPECT_EQ(Am_Get_Slot_Key_Name(CNVPER_DR_CHAN_STORED), "Указатель баз. канала данных конв. перс. - только БП");
}

}} // namespace
