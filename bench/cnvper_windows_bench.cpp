// The conventional-personality and zone windows at the largest counts: a
// mobile with the most conventional personalities its model holds and 16
// zones. Measured: the fill of the 47-column table of every personality, a
// move of the personality sheet from one personality to the next, and the
// wizard's rebuild of 16 conventional zones with 255 channels.
//
//   bench_cnvper_windows
#include "common/db_assembly.h"
#include "common/doc_state.h"
#include "conventional/cnvper_db.h"
#include "conventional/cnvper_windows.h"
#include "conventional/conventional.h"
#include "conventional/perasgnmt_db.h"
#include "conventional/perasgnmt_windows.h"
#include "identity/mdf_db.h"
#include "identity/model_caps.h"
#include "platform/ui/ui_doc.h"
#include "platform/ui/ui_winrep.h"
#include "platform/win/msgbox.h"
#include "platform/win/winuser.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// A mobile with a display, its personalities at the model's maximum, the
// zones, their paths and the windows' representations; current while it
// lives, with a window to hold the windows.
struct PersonalityBench {
    PersonalityBench()
    {
        RegisterMdfStrings();
        RegisterDbAssemblyStrings();
        caps.portable = 0;
        caps.displayType = 1;
        caps.maxCnvPers = 255;
        ctx.MakeCurrent();
        uiSetCurrentWinIDMap(&reps);
        SetCurrentModelCaps(&caps);
        SetCurrentDocState(&state);
        root = qelValueHolder.Create("root");
        SetDbRoot(root);
        root.Add_Part(MDF_PART, DefineMdfDb());
        CDbListInfo(root.Get_Part(MDF_PART).Get_Object(MDF_DISPLAY)).SetIndex(2);
        RegisterCnvPerSlotKeys(0, 0);
        root.Add_Part(CNVPER_RECSET, DefineCnvPerDb());
        RegisterPerAsgnmtSlotKeys(0, 0);
        root.Add_Part(PERASGNMT_ZONE_RECSET, DefinePerAsgnmtDb());
        ctx.paths.AddPathInfo(CNVPER_RECSET, 1, 0);
        ctx.paths.AddPathInfo(PERASGNMT_ZONE_RECSET, 1, 0);
        ctx.paths.AddPathInfo(PERASGNMT_CHAN_RECSET, 1, PERASGNMT_ZONE_RECSET);
        SetupCnvPerRecRefSyncs();
        SetupCnvPerConstraints();
        SetupCnvPerRecRefIndex();
        SetupPerAsgnmtRecRefSyncs();
        SetupPerAsgnmtConstraints();
        personalities = CDbRecSet(root.Get_Part(CNVPER_RECSET));
        personalities.AddRecordsAtEnd(personalities.GetMaxRecords() - personalities.GetNumberOfRecords());
        RegisterCnvPerWinReps(doc);
        RegisterCnvPerTblWinReps(doc);
        host.CreateEx(0, WC_GENERIC, "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 900, 700, nullptr, nullptr);
    }
    ~PersonalityBench()
    {
        host.DestroyWindow();
        win::PumpMessages();
        root.Destroy();
        uiSetCurrentWinIDMap(nullptr);
        SetCurrentDocState(nullptr);
        SetCurrentModelCaps(nullptr);
        dbSetCurrentPathMap(nullptr);
        Am_Set_Current_Slot_Key_Names(nullptr);
    }

    win::ScopedRecordingMessageBoxes boxes;
    CDbDocumentContext ctx;
    CUiWinIDMap reps;
    CUiDoc doc;
    ModelCaps caps;
    TavikDocState state;
    Am_Object root;
    CDbRecSet personalities;
    CWnd host;
};

void BM_FillTheTable(benchmark::State& state)
{
    PersonalityBench bench;
    auto* table = new CCnvPerTblDlg(ID_FUNC_CNVPER, IDS_CNVPER_TBL_NAME, CNVPER_RECSET, &bench.host);
    for (auto _ : state)
        table->FillTable();
    state.counters["rows"] = table->GetNoOfRows();
    table->DestroyWindow();
}
BENCHMARK(BM_FillTheTable)->Unit(benchmark::kMillisecond);

void BM_MoveToTheNextPersonality(benchmark::State& state)
{
    PersonalityBench bench;
    auto* sheet = new CCnvPerPSheet(ID_FUNC_CNVPER, IDS_CNVPER_CAPTION, CNVPER_RECSET, &bench.host, 1, 0);
    for (int i = sheet->GetPageCount() - 1; i >= 0; --i)
        sheet->SetActivePage(i);
    int record = 1;
    for (auto _ : state) {
        record = record % bench.personalities.GetNumberOfRecords() + 1;
        sheet->NavigateToRecord(record);
    }
    sheet->DestroyWindow();
}
BENCHMARK(BM_MoveToTheNextPersonality)->Unit(benchmark::kMicrosecond);

void BM_RebuildSixteenZones(benchmark::State& state)
{
    PersonalityBench bench;
    std::vector<int> counts(15, 16);
    counts.push_back(15);   // 255 channels
    for (auto _ : state)
        BuildWizardZones(0, counts);
    state.counters["zones"] = PerAsgnmtZones().GetNumberOfRecords();
}
BENCHMARK(BM_RebuildSixteenZones)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
