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
    bench::Fixture& fixture = bench::TheFixture();
    if (!fixture.Ok()) {
        state.SkipWithError(("the big codeplug could not be made: " + fixture.LastMessage()).c_str());
        return;
    }
    CTavikDoc doc;
    if (!doc.OnOpenDocument(fixture.Big().c_str())) {
        state.SkipWithError("the big codeplug could not be opened");
        return;
    }
    doc.MakeContextCurrent();
    CPrintSummaryDlg dialog;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = dialog.BuildSummaryText();
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["share"] = fixture.Share();
}
BENCHMARK(BM_BuildSummaryText)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
