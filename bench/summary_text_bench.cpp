// The summary text of the largest codeplug, as every save and write builds
// it for the summary files beside the external applications.
//
//   bench_summary_text                                 # timings
#include "largest_codeplug.h"

#include "report/report.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_BuildSummaryText(benchmark::State& state)
{
    // A new codeplug of the richest model (mobile, Main head, conventional
    // and JX) with every record set of its database, child sets included,
    // filled in memory to its maximum: the summary reads the database,
    // whatever the 16 KB of an image could hold.
    bench::SilentBoxes boxes;
    win::SetMessageBoxService(&boxes);
    RegisterDocStrings();
    CTavikDoc doc;
    ModelCaps& caps = doc.GetModelCaps();
    caps.portable = 0;
    caps.ergoType = 3;
    caps.ltrCapable = 1;
    doc.SetCurUUID(GetRadioModels()[3].guid);
    if (!doc.OnNewDocument()) {
        state.SkipWithError(("no new codeplug: " + win::Cp1251ToUtf8(boxes.last)).c_str());
        return;
    }
    doc.MakeContextCurrent();
    const Am_Object root = doc.GetDatabase();
    for (Am_Slot_Key key : root.Get_Part_Keys())
        if (CDbRecSet::Is(root.Get_Part(key)))
            bench::FillToShare(CDbRecSet(root.Get_Part(key)), 100);
    CPrintSummaryDlg dialog;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = dialog.BuildSummaryText();
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    win::SetMessageBoxService(nullptr);
}
BENCHMARK(BM_BuildSummaryText)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
