// The emergency revert personality through the constraint system: which
// personalities are offered, the codes that follow the choice, the group
// list of a JX personality, record edits, and the faults of the revert
// bookkeeping; with the encoder defaults and the emergency applicability.
#include "tests/signalling/sigcfg_fixture.h"

#include "signalling/sigcfg_formulas.h"
#include "signalling/signalling.h"

#include <gmock/gmock.h>

namespace { namespace TAVIK_TEST_FILE {

using namespace sigtest;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

void SetTx(const Am_Object& record, Am_Slot_Key key, const char* system)
{
    // The JX transmit signalling system comes with the JX personalities'
    // constraints; until then the test gives the field.
    if (!record.Get_Object(key).Valid())
        record.Add_Part(key, CDbListInfo::Make(Am_Value_List(), 0));
    const Am_Object tx = record.Get_Object(key);
    const std::vector<Am_Value>& items = tx.Get(SLOT_CHOICE_LIST).AsList().Items();
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].AsString() == system) {
            tx.Set(SLOT_LIST_INDEX, static_cast<int>(i + 1));
            return;
        }
    Am_Value_List list;
    list.Add(Am_Value("Нет"), Am_TAIL, false);
    list.Add(Am_Value("ZUV-1"), Am_TAIL, false);
    tx.Set(SLOT_CHOICE_LIST, Am_Value(list));
    tx.Set(SLOT_LIST_INDEX, std::string(system) == "ZUV-1" ? 2 : 1);
}

class SigCfgRevert : public ::testing::Test {
protected:
    void SetUp() override
    {
        doctest::RegisterStringsOnce();
        Model m;
        m.zuvLtr = true;
        doc = MakeDoc(m);
        CDbRecSet jx(Part(*doc, LTRPER_RECSET));
        jx.AddRecordsAtEnd(2 - jx.GetNumberOfRecords());
        SetTx(JxPer(*doc, 1), LTRPER_TX_SIG_SYS, "ZUV-1");
        SetTx(JxPer(*doc, 2), LTRPER_TX_SIG_SYS, "Нет");
        CDbRecSet groups(JxPer(*doc, 1).Get_Object(LTRPER_GROUP_RECSET));
        groups.AddRecordsAtEnd(3 - groups.GetNumberOfRecords());
        for (int g = 1; g <= 3; ++g)
            groups.GetRecord(g).Get_Object(LTRGRP_ALIAS).Set(SLOT_VALUE, Am_Value("ГРУППА " + std::to_string(g)));
        // Conventional 1 and 4 transmit on Zuv, 2 only receives, 3 has no
        // Zuv system; JX 1 transmits on Zuv, JX 2 not.
        CDbRecSet cnv(Part(*doc, CNVPER_RECSET));
        cnv.AddRecordsAtEnd(4 - cnv.GetNumberOfRecords());
        for (int n = 1; n <= 4; ++n) {
            SetTx(CnvPer(*doc, n), CNVPER_TX_HSS, n == 3 ? "Нет" : "ZUV-1");
            CnvPer(*doc, n).Get_Object(CNVPER_ALIAS).Set(SLOT_VALUE, Am_Value("КАНАЛ " + std::to_string(n)));
        }
        CnvPer(*doc, 2).Get_Object(CNVPER_RX_ONLY).Set(SLOT_VALUE, true);
        doc->GetModelCaps().emerFilterCapable = 1;
        ASSERT_TRUE(Choose(*doc, SIGCFG_EMER_TYPE, "Станд."));
        boxes.shown.clear();
    }
    int Type() { return Value(*doc, SIGCFG_EMER_RVT_PER_TYPE).AsInt(); }
    int Number() { return Value(*doc, SIGCFG_EMER_RVT_PER_INDEX).AsInt(); }

    std::unique_ptr<SigDoc> doc;
    win::ScopedRecordingMessageBoxes boxes;
};

TEST_F(SigCfgRevert, OnlyPersonalitiesThatTransmitOnZuvAreOffered)
{
    EXPECT_THAT(Choices(*doc, SIGCFG_EMER_RVT_PER),
                ElementsAre("Без базового", "Конвенциональн-1", "Конвенциональн-4", "Транкинг JX-1"));
    ASSERT_TRUE(Choose(*doc, SIGCFG_EMER_RVT_PER, "Конвенциональн-4"));
    // The alias stands beside it at the same position.
    EXPECT_THAT(Choices(*doc, SIGCFG_EMER_RVT_PER_ALIAS), ElementsAre(" ", "КАНАЛ 1", "КАНАЛ 4"));
    EXPECT_EQ(Text(*doc, SIGCFG_EMER_RVT_PER_ALIAS), "КАНАЛ 4");
    EXPECT_EQ(Type(), 0);
    EXPECT_EQ(Number(), 3);
    // A personality that stops transmitting on Zuv loses the selection.
    SetTx(CnvPer(*doc, 4), CNVPER_TX_HSS, "Нет");
    EXPECT_EQ(Index(*doc, SIGCFG_EMER_RVT_PER), 0);
    EXPECT_THAT(Choices(*doc, SIGCFG_EMER_RVT_PER), ElementsAre("Без базового", "Конвенциональн-1", "Транкинг JX-1"));
}

TEST_F(SigCfgRevert, AReceiveOnlyPersonalityLosesTheSelection)
{
    ASSERT_TRUE(Choose(*doc, SIGCFG_EMER_RVT_PER, "Конвенциональн-1"));
    CnvPer(*doc, 1).Get_Object(CNVPER_RX_ONLY).Set(SLOT_VALUE, true);
    EXPECT_EQ(Index(*doc, SIGCFG_EMER_RVT_PER), 0);
    EXPECT_EQ(Index(*doc, SIGCFG_EMER_RVT_PER_ALIAS), 0);
    EXPECT_THAT(Choices(*doc, SIGCFG_EMER_RVT_PER), ElementsAre("Без базового", "Конвенциональн-4", "Транкинг JX-1"));
}

TEST_F(SigCfgRevert, RecordEditsAroundTheRevertPersonality)
{
    const struct {
        const char* name;
        const char* choice;
        std::function<void(CDbRecSet&)> edit;
        const char* shown;   // null: the choice
        int aliasIndex;      // -1: not looked at
    } cases[] = {
        {"a record added at the end", "Конвенциональн-1", [](CDbRecSet& s) { s.AddRecordsAtEnd(1); }, nullptr, -1},
        {"a later record deleted", "Конвенциональн-1", [](CDbRecSet& s) { s.DeleteRecords(3); }, nullptr, -1},
        // No base personality: its none, shown and saved.
        {"the revert personality deleted", "Конвенциональн-4", [](CDbRecSet& s) { s.DeleteRecords(4); },
         "Без базового", 1},
        {"a record inserted before it", "Конвенциональн-4", [](CDbRecSet& s) { s.InsertRecords(2); }, "", 0},
    };
    for (const auto& c : cases) {
        SetUp();
        ASSERT_TRUE(Choose(*doc, SIGCFG_EMER_RVT_PER, c.choice)) << c.name;
        CDbRecSet cnv(Part(*doc, CNVPER_RECSET));
        c.edit(cnv);
        EXPECT_EQ(Text(*doc, SIGCFG_EMER_RVT_PER), c.shown ? c.shown : c.choice) << c.name;
        if (c.aliasIndex >= 0) {
            EXPECT_EQ(Index(*doc, SIGCFG_EMER_RVT_PER_ALIAS), c.aliasIndex) << c.name;
        }
    }
}

TEST_F(SigCfgRevert, AJxPersonalityListsItsGroups)
{
    EXPECT_FALSE(Applies(*doc, SIGCFG_EMER_RVT_GRP));
    ASSERT_TRUE(Choose(*doc, SIGCFG_EMER_RVT_PER, "Транкинг JX-1"));
    EXPECT_EQ(Type(), 1);
    EXPECT_EQ(Number(), 0);
    EXPECT_TRUE(Applies(*doc, SIGCFG_EMER_RVT_GRP));
    EXPECT_THAT(Choices(*doc, SIGCFG_EMER_RVT_GRP), ElementsAre("1", "2", "3"));
    ASSERT_TRUE(Choose(*doc, SIGCFG_EMER_RVT_GRP, "2"));
    EXPECT_THAT(Choices(*doc, SIGCFG_EMER_RVT_PER_ALIAS), ElementsAre(" ", "ГРУППА 1", "ГРУППА 2", "ГРУППА 3"));
    PrepareSigCfgRecRefForPack();
    EXPECT_EQ(Value(*doc, SIGCFG_EMER_RVT_GRP_INDEX), Am_Value(1));
    // "Без базового": codes -1 until the pack makes them none.
    ASSERT_TRUE(Choose(*doc, SIGCFG_EMER_RVT_PER, "Без базового"));
    EXPECT_EQ(Type(), -1);
    EXPECT_EQ(Number(), -1);
    EXPECT_FALSE(Applies(*doc, SIGCFG_EMER_RVT_GRP));
    PrepareSigCfgForPack();
    EXPECT_EQ(Type(), 0);
    EXPECT_EQ(Number(), 255);
    EXPECT_THAT(boxes.Texts(), ::testing::IsEmpty());
}

// With the group list applicable and invalid, a new revert personality
// selects group "1".
TEST_F(SigCfgRevert, AnInvalidGroupFallsOnTheFirst)
{
    ASSERT_TRUE(Choose(*doc, SIGCFG_EMER_RVT_PER, "Транкинг JX-1"));
    ASSERT_TRUE(Choose(*doc, SIGCFG_EMER_RVT_GRP, "3"));
    Field(*doc, SIGCFG_EMER_RVT_GRP).Set(SLOT_VALID, false);
    ASSERT_TRUE(Choose(*doc, SIGCFG_EMER_RVT_PER, "Конвенциональн-1"));
    ASSERT_TRUE(Choose(*doc, SIGCFG_EMER_RVT_PER, "Транкинг JX-1"));
    EXPECT_TRUE(Field(*doc, SIGCFG_EMER_RVT_GRP).Get(SLOT_VALID).AsBool());
    EXPECT_EQ(Text(*doc, SIGCFG_EMER_RVT_GRP), "1");
}

// A JX personality n stored as the revert one is found as JX n, not as the
// conventional personality of the same number.
TEST_F(SigCfgRevert, StoredJxPersonalityIsNotTakenForAConventionalOne)
{
    Put(*doc, SIGCFG_EMER_RVT_PER_TYPE, 1);
    Put(*doc, SIGCFG_EMER_RVT_PER_INDEX, 0);
    Am_Object revert = Field(*doc, SIGCFG_EMER_RVT_PER);
    const int index = getSigCfgRvtPerIndex(Am_Constraint_Context::Untracked(), revert).AsInt();
    ASSERT_GT(index, 0);
    EXPECT_EQ(Choices(*doc, SIGCFG_EMER_RVT_PER)[static_cast<size_t>(index - 1)], "Транкинг JX-1");
    // A personality the list does not hold: no selection.
    Put(*doc, SIGCFG_EMER_RVT_PER_INDEX, 1);
    EXPECT_EQ(getSigCfgRvtPerIndex(Am_Constraint_Context::Untracked(), revert).AsInt(), 0);
}

// The group of a JX revert personality is no position in the personality
// list (group 3 + 1 would be the JX entry itself, which the unfiltered list
// of conventional personalities lacks): choosing the JX personality again
// keeps it.
TEST_F(SigCfgRevert, TheGroupOfAJxRevertDoesNotClearIt)
{
    ASSERT_TRUE(Choose(*doc, SIGCFG_EMER_RVT_PER, "Транкинг JX-1"));
    ASSERT_TRUE(Choose(*doc, SIGCFG_EMER_RVT_GRP, "3"));
    ASSERT_TRUE(Choose(*doc, SIGCFG_EMER_RVT_PER, "Конвенциональн-1"));
    ASSERT_TRUE(Choose(*doc, SIGCFG_EMER_RVT_PER, "Транкинг JX-1"));
    EXPECT_EQ(Text(*doc, SIGCFG_EMER_RVT_PER), "Транкинг JX-1");
    EXPECT_EQ(Index(*doc, SIGCFG_EMER_RVT_PER_ALL), 1);
    EXPECT_EQ(Type(), 1);
}

TEST_F(SigCfgRevert, WithoutZuvOnJxNoJxPersonalityIsOffered)
{
    ASSERT_TRUE(Choose(*doc, SIGCFG_EMER_RVT_PER, "Транкинг JX-1"));
    doc->GetModelCaps().zuvLtrCapable = 0;
    SetTx(CnvPer(*doc, 3), CNVPER_TX_HSS, "ZUV-1");   // the list is made again
    EXPECT_THAT(Choices(*doc, SIGCFG_EMER_RVT_PER),
                ElementsAre("Без базового", "Конвенциональн-1", "Конвенциональн-3", "Конвенциональн-4"));
    EXPECT_EQ(Index(*doc, SIGCFG_EMER_RVT_PER), 0);
}

// A revert text that names no personality of the codeplug lists no groups
// and no aliases.
TEST_F(SigCfgRevert, AJxPersonalityThatDoesNotExistCountsAsNone)
{
    Put(*doc, SIGCFG_EMER_RVT_PER, Am_Value("Транкинг JX-9"));
    EXPECT_FALSE(Applies(*doc, SIGCFG_EMER_RVT_GRP));
    EXPECT_THAT(Choices(*doc, SIGCFG_EMER_RVT_GRP), ::testing::IsEmpty());
    EXPECT_THAT(Choices(*doc, SIGCFG_EMER_RVT_PER_ALIAS), ElementsAre(" "));
}

// A text no list holds is stored as no revert personality, and the user
// is told which field changed.
TEST_F(SigCfgRevert, AnUnrecognisedTextPacksAsNone)
{
    Put(*doc, SIGCFG_EMER_RVT_PER_TYPE, 0);
    Put(*doc, SIGCFG_EMER_RVT_PER_INDEX, 0);
    Put(*doc, SIGCFG_EMER_RVT_PER, Am_Value("Что-то"));
    PrepareSigCfgForPack();
    EXPECT_EQ(Type(), 0);
    EXPECT_EQ(Number(), 255);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_THAT(boxes.shown[0].text, HasSubstr(kSigCfgUnrecognisedRevertText));
    EXPECT_THAT(boxes.shown[0].text, HasSubstr("Экстренная базовая персональность"));
}

TEST_F(SigCfgRevert, EncoderDefaultsFollowTheModesThatEncode)
{
    const Am_Object mdf = Part(*doc, MDF_PART);
    Am_Object ca = Field(*doc, SIGCFG_CA_ENC);
    for (int index : {1, 2, 3, 4}) {
        mdf.Get_Object(MDF_CALL_ALERT).Set(SLOT_LIST_INDEX, index);
        EXPECT_EQ(getDefaultCaEnc(Am_Constraint_Context::Untracked(), ca).AsBool(), index >= 3) << index;
    }
    // With every encoder off the radio-call menu timer does not apply.
    for (Am_Slot_Key key : {MDF_CALL_ALERT, MDF_RINDO, MDF_RADIO_CHECK})
        mdf.Get_Object(key).Set(SLOT_LIST_INDEX, 4);
    Put(*doc, SIGCFG_CA_ENC, true);
    EXPECT_TRUE(Applies(*doc, SIGCFG_RC_MENU_TMR));
    for (Am_Slot_Key key : {SIGCFG_CA_ENC, SIGCFG_SC_ENC, SIGCFG_RC_ENC})
        Put(*doc, key, false);
    EXPECT_FALSE(Applies(*doc, SIGCFG_RC_MENU_TMR));
}

TEST_F(SigCfgRevert, EmergencyOffSwitchesTheEmergencyFieldsOff)
{
    Put(*doc, SIGCFG_EMER_OB_FILTER, true);
    const Am_Slot_Key emergencyFields[] = {SIGCFG_EMER_OPEN_MIC_DUR, SIGCFG_EMER_ACK_ALERT, SIGCFG_EMER_ALERT,
                                           SIGCFG_EMER_LED, SIGCFG_EMER_AUX_TONE, SIGCFG_EMER_LONG_PRESS,
                                           SIGCFG_EMER_IMPOL_RETRIES, SIGCFG_EMER_POL_RETRIES, SIGCFG_EMER_RVT_PER,
                                           SIGCFG_EMER_OB_FILTER};
    for (Am_Slot_Key key : emergencyFields)
        EXPECT_TRUE(Applies(*doc, key)) << key;
    ASSERT_TRUE(Choose(*doc, SIGCFG_EMER_TYPE, "Выкл."));
    for (Am_Slot_Key key : emergencyFields)
        EXPECT_FALSE(Applies(*doc, key)) << key;
    EXPECT_TRUE(Applies(*doc, SIGCFG_EMER_TYPE));
    EXPECT_TRUE(Applies(*doc, SIGCFG_EMER_SILENT));
    EXPECT_FALSE(Value(*doc, SIGCFG_EMER_OB_FILTER).AsBool());
    // Sticky revert applies only with a revert personality.
    ASSERT_TRUE(Choose(*doc, SIGCFG_EMER_TYPE, "Станд."));
    EXPECT_FALSE(Applies(*doc, SIGCFG_EMER_STICKY));
    ASSERT_TRUE(Choose(*doc, SIGCFG_EMER_RVT_PER, "Конвенциональн-1"));
    EXPECT_TRUE(Applies(*doc, SIGCFG_EMER_STICKY));
    EXPECT_FALSE(Applies(*doc, SIGCFG_EMER_STICKY_ALERT));
    Put(*doc, SIGCFG_EMER_STICKY, true);
    EXPECT_TRUE(Applies(*doc, SIGCFG_EMER_STICKY_ALERT));
}


// With no revert personality every personality must transmit on a Zuv
// system and none may only receive; the lists name the systems "ZUV-n", so
// the check must take them as Zuv systems (it once took none of them).
TEST_F(SigCfgRevert, WithoutRevertPersonalityOnlyANonZuvTransmitterConflicts)
{
    struct Case {
        const char* what;
        int cnvNone;   // conventional personality that transmits on "Нет", 0 for none
        int jxNone;    // JX personality that transmits on "Нет", 0 for none
        bool rxOnly;   // conventional 2 only receives
        bool conflict;
    };
    const Case cases[] = {
        {"all on ZUV-1", 0, 0, false, false},
        {"conventional 3 without Zuv", 3, 0, false, true},
        {"JX 2 without Zuv", 0, 2, false, true},
        {"conventional 2 receives only", 0, 0, true, true},
    };
    for (const Case& c : cases) {
        for (int n = 1; n <= 4; ++n)
            SetTx(CnvPer(*doc, n), CNVPER_TX_HSS, n == c.cnvNone ? "Нет" : "ZUV-1");
        for (int n = 1; n <= 2; ++n)
            SetTx(JxPer(*doc, n), LTRPER_TX_SIG_SYS, n == c.jxNone ? "Нет" : "ZUV-1");
        CnvPer(*doc, 2).Get_Object(CNVPER_RX_ONLY).Set(SLOT_VALUE, c.rxOnly);
        ASSERT_TRUE(Choose(*doc, SIGCFG_EMER_RVT_PER, "Без базового")) << c.what;
        EXPECT_EQ(doc->HasEmergencyRevertConflict(), c.conflict) << c.what;
    }
    // A revert personality of its own never conflicts.
    ASSERT_TRUE(Choose(*doc, SIGCFG_EMER_RVT_PER, "Конвенциональн-1"));
    EXPECT_FALSE(doc->HasEmergencyRevertConflict());
}

}} // namespace
