/*
 * Holds the ordered table of window registrations and runs it for a document.
 * RegisterFeatureWinReps fetches the table and its length and passes both to
 * RunWinRepRegistrations, which asks WinRepConditionHolds about each row and calls the row's
 * function if the answer is yes. The order of the rows is the order of registration. The model
 * capabilities are read while the rows run, so they must be in place before the document registers
 * its windows.
 */
#include "document/doc_winreps.h"
#include "document/doc_call_trace.h"

#include "buttons/buttons.h"
#include "conventional/conventional.h"
#include "identity/model_caps.h"
#include "identity/radinfo_windows.h"
#include "ltr/ltr.h"
#include "radiocfg/radiocfg.h"
#include "signalling/signalling.h"
#include "tones/tones.h"

namespace {

// Writes the function name once and gets both the trace text (#fn) and the pointer (&fn) from it,
// so the two cannot drift apart. The condition is given without its enum prefix, which the macro
// adds.
#define TAVIK_WINREP(fn, condition, windowId, table) {#fn, &fn, WinRepCondition::condition, windowId, table}

// The model-properties window (34006) and the tree (32840) have no
// representation: the one has its own pages, the other is no form.
const WinRepRegistration kRegistrations[] = {
    TAVIK_WINREP(RegisterRadInfoWinReps, Always, 33885, false),
    TAVIK_WINREP(RegisterMenuWinReps, Always, 34004, false),
    TAVIK_WINREP(RegisterCnvBtnWinReps, Always, 34002, false),
    TAVIK_WINREP(RegisterLtrBtnWinReps, Always, 34003, false),
    TAVIK_WINREP(RegisterOneTouchWinReps, OneTouchCapable, 33900, false),
    TAVIK_WINREP(RegisterRadCfgWinReps, Always, 34001, false),
    TAVIK_WINREP(RegisterCnvPerWinReps, Always, 34000, false),
    TAVIK_WINREP(RegisterCnvPerTblWinReps, Always, 34000, true),
    TAVIK_WINREP(RegisterLTRPerWinReps, Always, 35010, false),
    TAVIK_WINREP(RegisterLTRPerTblWinReps, Always, 35010, true),
    TAVIK_WINREP(RegisterLTRUnivIDWinReps, Always, 35008, false),
    TAVIK_WINREP(RegisterLTRSiteWinReps, Always, 35007, false),
    TAVIK_WINREP(RegisterLTRSiteTblWinReps, Always, 35007, true),
    TAVIK_WINREP(RegisterCallListWinReps, Always, 33871, false),
    TAVIK_WINREP(RegisterZuvCallWinReps, Always, 33882, false),
    TAVIK_WINREP(RegisterZuvCallTblWinReps, Always, 33882, true),
    TAVIK_WINREP(RegisterPilvanCallWinReps, Always, 33889, false),
    TAVIK_WINREP(RegisterPilvanCallTblWinReps, Always, 33889, true),
    TAVIK_WINREP(RegisterDtmfCallWinReps, Always, 33884, false),
    TAVIK_WINREP(RegisterDtmfCallTblWinReps, Always, 33884, true),
    TAVIK_WINREP(RegisterSigCfgWinReps, Always, 33887, false),
    TAVIK_WINREP(RegisterZuvSysWinReps, Always, 33888, false),
    TAVIK_WINREP(RegisterZuvSysTblWinReps, Always, 33888, true),
    TAVIK_WINREP(RegisterPilvanSysWinReps, Always, 34005, false),
    TAVIK_WINREP(RegisterPilvanSysTblWinReps, Always, 34005, true),
    TAVIK_WINREP(RegisterDtmfSysWinReps, Always, 36007, false),
    TAVIK_WINREP(RegisterDtmfSysTblWinReps, Always, 36007, true),
    TAVIK_WINREP(RegisterPhnSysWinReps, Always, 36002, false),
    TAVIK_WINREP(RegisterPhnSysTblWinReps, Always, 36002, true),
    TAVIK_WINREP(RegisterPhoneListWinReps, Always, 36003, false),
    TAVIK_WINREP(RegisterPerAsgnmtWinReps, Always, 35009, false),
    TAVIK_WINREP(RegisterScanWinReps, Always, 36006, false),
    TAVIK_WINREP(RegisterScanTblWinReps, Always, 36006, true),
    TAVIK_WINREP(RegisterZuvMsgWinReps, ZuvMsgStatusCapable, 33901, false),
    TAVIK_WINREP(RegisterZuvMsgTblWinReps, ZuvMsgStatusCapable, 33901, true),
    TAVIK_WINREP(RegisterZuvStatusWinReps, ZuvMsgStatusCapable, 33902, false),
    TAVIK_WINREP(RegisterZuvStatusTblWinReps, ZuvMsgStatusCapable, 33902, true),
};

#undef TAVIK_WINREP

} // namespace

const WinRepRegistration* GetWinRepRegistrations(std::size_t& count)
{
    // The sizeof division works only where the array type is visible; callers get a plain pointer
    // and need the count with it. The table is static, so the pointer stays good for the whole
    // program.
    count = sizeof kRegistrations / sizeof kRegistrations[0];
    return kRegistrations;
}

bool WinRepConditionHolds(WinRepCondition condition)
{
    // A condition outside the three cases falls through to false, so its row is skipped. A new
    // enumerator needs its own case here before its rows can run.
    switch (condition) {
    case WinRepCondition::Always: return true;
    case WinRepCondition::OneTouchCapable: return CurrentModelCaps().oneTouchCapable != 0;
    case WinRepCondition::ZuvMsgStatusCapable: return CurrentModelCaps().zuvMsgStatusCapable != 0;
    }
    return false;
}

void RunWinRepRegistrations(CUiDoc& doc, const WinRepRegistration* rows, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        const WinRepRegistration& row = rows[i];
        // The condition is tested just before each call. With both capabilities at 0, five of the
        // 37 rows are skipped (one-touch and the four Zuv message and status rows) and 32 run; a
        // skipped row does not stop those after it.
        if (row.registerFn && WinRepConditionHolds(row.condition)) {
            // Noted before the call, so the trace already names a registration while it runs.
            NoteDocCall(row.name);
            row.registerFn(doc);
        }
    }
}

void RegisterFeatureWinReps(CUiDoc& doc)
{
    std::size_t count = 0;
    const WinRepRegistration* rows = GetWinRepRegistrations(count);
    RunWinRepRegistrations(doc, rows, count);
}
