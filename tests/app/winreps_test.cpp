// The window representations of a codeplug: the fixed order of the
// registrations, the two model conditions, and the radio information
// registered first.
#include "tests/app/app_fixture.h"

#include "document/doc_winreps.h"
#include "identity/model_caps.h"

using namespace apptest;

namespace { namespace TAVIK_TEST_FILE {

// Compares the registration table row by row with the expected names, so a row that is added,
// dropped or moved fails here. The same loop checks how table rows sit beside their main rows and
// which condition each window id carries.
TEST(WinRepOrder, TheRegistrationsRunInTheirFixedOrder)
{
    const char* const expected[] = {
        "RegisterRadInfoWinReps",     "RegisterMenuWinReps",        "RegisterCnvBtnWinReps",
        "RegisterLtrBtnWinReps",      "RegisterOneTouchWinReps",    "RegisterRadCfgWinReps",
        "RegisterCnvPerWinReps",      "RegisterCnvPerTblWinReps",   "RegisterLTRPerWinReps",
        "RegisterLTRPerTblWinReps",   "RegisterLTRUnivIDWinReps",   "RegisterLTRSiteWinReps",
        "RegisterLTRSiteTblWinReps",  "RegisterCallListWinReps",    "RegisterZuvCallWinReps",
        "RegisterZuvCallTblWinReps",  "RegisterPilvanCallWinReps",  "RegisterPilvanCallTblWinReps",
        "RegisterDtmfCallWinReps",    "RegisterDtmfCallTblWinReps", "RegisterSigCfgWinReps",
        "RegisterZuvSysWinReps",      "RegisterZuvSysTblWinReps",   "RegisterPilvanSysWinReps",
        "RegisterPilvanSysTblWinReps", "RegisterDtmfSysWinReps",    "RegisterDtmfSysTblWinReps",
        "RegisterPhnSysWinReps",      "RegisterPhnSysTblWinReps",   "RegisterPhoneListWinReps",
        "RegisterPerAsgnmtWinReps",   "RegisterScanWinReps",        "RegisterScanTblWinReps",
        "RegisterZuvMsgWinReps",      "RegisterZuvMsgTblWinReps",   "RegisterZuvStatusWinReps",
        "RegisterZuvStatusTblWinReps",
    };
    std::size_t count = 0;
    const WinRepRegistration* rows = GetWinRepRegistrations(count);
    // Stops the test on a length mismatch, because the loop runs to count and would index past the
    // end of expected if the table were longer.
    ASSERT_EQ(count, std::size(expected));
    for (std::size_t i = 0; i < count; ++i) {
        EXPECT_STREQ(rows[i].name, expected[i]) << i;
        EXPECT_NE(rows[i].registerFn, nullptr) << i;
        // A table view comes right after the main registration of its window.
        if (rows[i].tableView) {
            // i is unsigned, so for a table view in row 0 the index i - 1 would wrap round; the
            // assertion ends the test before that read.
            ASSERT_GT(i, 0u);
            EXPECT_EQ(rows[i - 1].windowId, rows[i].windowId) << rows[i].name;
            // Two table rows in succession fail here, even when they share a window id.
            EXPECT_FALSE(rows[i - 1].tableView) << rows[i].name;
        }
        // The window id alone decides the expected condition. A table row must therefore carry the
        // same condition as its main row, or it could run while the main one is skipped.
        const bool oneTouch = rows[i].windowId == 33900;
        const bool zuvMsgStatus = rows[i].windowId == 33901 || rows[i].windowId == 33902;
        EXPECT_EQ(rows[i].condition, oneTouch       ? WinRepCondition::OneTouchCapable
                                     : zuvMsgStatus ? WinRepCondition::ZuvMsgStatusCapable
                                                    : WinRepCondition::Always)
            << rows[i].name;
    }
}

// Rows that record their running, to see what the conditions let through.
std::vector<std::string> g_ran;
void RunA(CUiDoc&) { g_ran.push_back("a"); }
void RunOneTouch(CUiDoc&) { g_ran.push_back("one-touch"); }
void RunMsg(CUiDoc&) { g_ran.push_back("message"); }
void RunMsgTable(CUiDoc&) { g_ran.push_back("message table"); }
void RunZ(CUiDoc&) { g_ran.push_back("z"); }

// Runs a small table under all four combinations of the two capability flags and compares what
// ran, in order.
TEST(WinRepOrder, TheConditionsSkipTheirRowsAndTheRestStillRuns)
{
    // The conditional rows stand between two unconditional ones, so a run that stopped at the
    // first skipped row would lose "z" and fail.
    const WinRepRegistration rows[] = {
        {"a", &RunA, WinRepCondition::Always, 1, false},
        {"one-touch", &RunOneTouch, WinRepCondition::OneTouchCapable, 33900, false},
        {"message", &RunMsg, WinRepCondition::ZuvMsgStatusCapable, 33901, false},
        {"message table", &RunMsgTable, WinRepCondition::ZuvMsgStatusCapable, 33901, true},
        {"z", &RunZ, WinRepCondition::Always, 2, false},
    };
    CUiDoc doc;
    ModelCaps caps;
    // The loop changes caps after this object is built, so the cases can differ only if the run
    // sees those later edits.
    ScopedCurrentModelCaps current(caps);
    struct Case {
        int oneTouch, zuvMsg;
        std::vector<std::string> ran;
    };
    const Case cases[] = {
        {0, 0, {"a", "z"}},
        {1, 0, {"a", "one-touch", "z"}},
        {0, 1, {"a", "message", "message table", "z"}},
        {1, 1, {"a", "one-touch", "message", "message table", "z"}},
    };
    for (const Case& c : cases) {
        caps.oneTouchCapable = static_cast<std::uint8_t>(c.oneTouch);
        caps.zuvMsgStatusCapable = static_cast<std::uint8_t>(c.zuvMsg);
        // The list is shared by all cases. Without clearing, the second case would compare "a",
        // "z", "a", "one-touch", "z" with its three expected entries.
        g_ran.clear();
        RunWinRepRegistrations(doc, rows, std::size(rows));
        EXPECT_EQ(g_ran, c.ran) << c.oneTouch << c.zuvMsg;
    }
}

class WinRepsTest : public ShellTest {};

TEST_F(WinRepsTest, TheRadioInformationIsRegisteredFirst)
{
    ASSERT_TRUE(Start());
    CTavikDoc* doc = NewCodeplug();
    ASSERT_NE(doc, nullptr);
    doc->MakeContextCurrent();
    // Empties the map so that the first id found below comes from the explicit registration call,
    // not from anything registered while the codeplug was made.
    doc->GetWinIDMap().RemoveAll();
    RegisterFeatureWinReps(*doc);
    const std::vector<UINT>& ids = doc->GetWinIDMap().GetWindowIds();
    // Calling front() on an empty vector is undefined, so an empty map has to end the test here.
    ASSERT_FALSE(ids.empty());
    EXPECT_EQ(ids.front(), 33885u);
    // The radio configuration has its representation; no window of the
    // features still to come has one.
    EXPECT_NE(doc->GetWinIDMap().GetWinRep(34001), nullptr);
    EXPECT_EQ(doc->GetWinIDMap().GetWinRep(34006), nullptr);
    EXPECT_EQ(doc->GetWinIDMap().GetWinRep(32840), nullptr);
    EXPECT_TRUE(boxes->shown.empty());
}

}} // namespace
