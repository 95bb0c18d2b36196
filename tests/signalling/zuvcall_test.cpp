// The alias list the Zuv, Pilvan and DTMF calls show beside their base
// personality.
#include "tests/signalling/sigcfg_fixture.h"

#include "common/doc_state.h"
#include "signalling/signalling.h"
#include "signalling/zuvsys_db.h"

#include <gmock/gmock.h>

namespace { namespace TAVIK_TEST_FILE {

using namespace sigtest;
using ::testing::ElementsAre;

std::vector<std::string> Texts(const Am_Value& list)
{
    std::vector<std::string> texts;
    for (const Am_Value& v : list.AsList().Items())
        texts.push_back(v.AsString());
    return texts;
}

// Blanks first, then the aliases of the personalities that transmit; a
// personality that becomes receive only leaves the list.
TEST(ZuvCallAliasList, ListsThePersonalitiesThatTransmit)
{
    doctest::RegisterStringsOnce();
    auto doc = MakeDoc(Model{});
    CDbRecSet cnv(Part(*doc, CNVPER_RECSET));
    ASSERT_TRUE(cnv.AddRecordsAtEnd(3 - cnv.GetNumberOfRecords()));
    for (int n = 1; n <= 3; ++n)
        CnvPer(*doc, n).Get_Object(CNVPER_ALIAS).Set(SLOT_VALUE, Am_Value("КАНАЛ " + std::to_string(n)));
    Am_Object holder = Part(*doc, CNVPER_RECSET);
    const std::string blanks(14, ' ');
    EXPECT_THAT(Texts(makeRvtPerAlsList(Am_Constraint_Context::Untracked(), holder)),
                ElementsAre(blanks, "КАНАЛ 1", "КАНАЛ 2", "КАНАЛ 3"));
    CnvPer(*doc, 2).Get_Object(CNVPER_RX_ONLY).Set(SLOT_VALUE, true);
    EXPECT_THAT(Texts(makeRvtPerAlsList(Am_Constraint_Context::Untracked(), holder)),
                ElementsAre(blanks, "КАНАЛ 1", "КАНАЛ 3"));
}

// The variant for the messages and statuses keeps the receive-only
// personalities, and while aliases are converted for a transfer it leaves
// the field's choices as they are.
TEST(ZuvCallAliasList, AltKeepsReceiveOnlyAndHoldsDuringConversion)
{
    doctest::RegisterStringsOnce();
    auto doc = MakeDoc(Model{});
    CDbRecSet cnv(Part(*doc, CNVPER_RECSET));
    ASSERT_TRUE(cnv.AddRecordsAtEnd(2 - cnv.GetNumberOfRecords()));
    for (int n = 1; n <= 2; ++n)
        CnvPer(*doc, n).Get_Object(CNVPER_ALIAS).Set(SLOT_VALUE, Am_Value("КАНАЛ " + std::to_string(n)));
    CnvPer(*doc, 1).Get_Object(CNVPER_RX_ONLY).Set(SLOT_VALUE, true);
    Am_Object holder = Field(*doc, SIGCFG_CA_ENC);
    Am_Value_List kept;
    kept.Add(Am_Value(std::string("ПРЕЖНИЙ")), Am_TAIL, false);
    holder.Set(SLOT_CHOICE_LIST, Am_Value(kept));
    const std::string blanks(14, ' ');
    EXPECT_THAT(Texts(makeRvtPerAlsListAlt(Am_Constraint_Context::Untracked(), holder)),
                ElementsAre(blanks, "КАНАЛ 1", "КАНАЛ 2"));
    g_bAliasConversionActive = 1;
    const Am_Value during = makeRvtPerAlsListAlt(Am_Constraint_Context::Untracked(), holder);
    g_bAliasConversionActive = 0;
    EXPECT_THAT(Texts(during), ElementsAre("ПРЕЖНИЙ"));
}

// The Zuv system of a call applies only on a Zuv model that shows or decodes
// IDs or has radio calls, with radio-call encode, and with a system record.
TEST(ZuvCallSystemApplicable, FollowsTheModelAndTheSystems)
{
    doctest::RegisterStringsOnce();
    struct Case {
        const char* what;
        bool zuv;          // Zuv on conventional
        int display;       // display list index (1 none)
        int radioCheck;    // radio-check operation index (1 none .. 4 both)
        int callAlert;     // call-alert operation index
        int pttId;         // PTT ID operation index
        bool expected;
    };
    const Case cases[] = {
        {"everything", true, 2, 4, 4, 4, true},
        {"no Zuv", false, 2, 4, 4, 4, false},
        {"no display, PTT ID decode", true, 1, 3, 1, 2, true},
        {"no display, radio check encode only", true, 1, 3, 1, 1, true},
        {"no display, nothing decoded or called", true, 1, 1, 1, 1, false},
        {"display but no encode", true, 2, 2, 2, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto doc = MakeDoc(Model{});
        const Am_Object mdf = Part(*doc, MDF_PART);
        mdf.Get_Object(MDF_ZUV_CNV).Set(SLOT_VALUE, c.zuv);
        mdf.Get_Object(MDF_ZUV_LTR).Set(SLOT_VALUE, false);
        mdf.Get_Object(MDF_DISPLAY).Set(SLOT_LIST_INDEX, c.display);
        mdf.Get_Object(MDF_RADIO_CHECK).Set(SLOT_LIST_INDEX, c.radioCheck);
        mdf.Get_Object(MDF_CALL_ALERT).Set(SLOT_LIST_INDEX, c.callAlert);
        mdf.Get_Object(MDF_CALL_ALERT_VOICE).Set(SLOT_LIST_INDEX, 1);
        mdf.Get_Object(MDF_RINDO).Set(SLOT_LIST_INDEX, 1);
        mdf.Get_Object(MDF_PTT_ID).Set(SLOT_LIST_INDEX, c.pttId);
        Am_Object self = Field(*doc, SIGCFG_CA_ENC);
        EXPECT_EQ(bZuvSysApplicable(Am_Constraint_Context::Untracked(), self).AsBool(), c.expected);
    }
    // Without a Zuv system record the system cannot apply.
    auto doc = MakeDoc(Model{});
    Part(*doc, MDF_PART).Get_Object(MDF_RADIO_CHECK).Set(SLOT_LIST_INDEX, 4);
    CDbRecSet systems(Part(*doc, ZUVSYS_RECSET));
    ASSERT_GT(systems.GetNumberOfRecords(), 0);
    Am_Object self = Field(*doc, SIGCFG_CA_ENC);
    EXPECT_TRUE(bZuvSysApplicable(Am_Constraint_Context::Untracked(), self).AsBool());
    systems.SetMinRecords(0);
    ASSERT_TRUE(systems.DeleteRecords(1, systems.GetNumberOfRecords()));
    EXPECT_FALSE(bZuvSysApplicable(Am_Constraint_Context::Untracked(), self).AsBool());
}

}} // namespace
