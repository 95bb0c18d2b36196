// The alias list the Zuv, Pilvan and DTMF calls show beside their base
// personality.
#include "tests/signalling/sigcfg_fixture.h"

#include "signalling/signalling.h"

#include <gmock/gmock.h>

namespace {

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

} // namespace
