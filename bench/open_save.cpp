// Open and save of a codeplug file through the codeplug document, with the
// largest record counts the model allows: the richest model (mobile, Main
// ergotype, full display, conventional and JX, every signalling system and
// call mode, version 6, 16384-byte codeplug), every record set of the
// database, child sets included, filled to its maximum, or to the largest
// tenth of it that the 16 KB still hold (the "share" counter).
//
// Open: file read and check, identification, layout, unpack of every block
// the image holds with the identity blocks first, the constraint phase, the
// post-load fix-ups and the set-up after open. Save: the before-pack steps,
// the pack of every block, the image and the file written through a
// temporary file. The features that are not built yet add nothing; their
// parts and blocks join the figure as they come.
//
//   bench_open_save                                    # timings
//   valgrind --tool=callgrind --toggle-collect='*OpenOnce*'
//       bench_open_save --benchmark_filter=Open    # instructions, all iterations
//   (and '*SaveOnce*' with --benchmark_filter=Save); divide by the iterations
#include "largest_codeplug.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

using bench::Fixture;
using bench::TheFixture;

// One open of the big codeplug into a new document.
__attribute__((noinline)) bool OpenOnce(const std::string& path)
{
    CTavikDoc doc;
    return doc.OnOpenDocument(path.c_str()) != FALSE;
}

__attribute__((noinline)) bool SaveOnce(CTavikDoc& doc, const std::string& path)
{
    return doc.OnSaveDocument(path.c_str()) != FALSE;
}

void BM_OpenCodeplug(benchmark::State& state)
{
    Fixture& f = TheFixture();
    if (!f.Ok()) {
        const std::string why = "the codeplug could not be made: " + f.LastMessage();
        state.SkipWithError(why.c_str());
        return;
    }
    for (auto _ : state) {
        if (!OpenOnce(f.Big())) {
            state.SkipWithError("open failed");
            break;
        }
    }
    state.counters["share"] = f.Share();
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(std::filesystem::u8path(
        win::Cp1251ToUtf8(f.Big()))));
}
BENCHMARK(BM_OpenCodeplug)->Unit(benchmark::kMillisecond);

void BM_SaveCodeplug(benchmark::State& state)
{
    Fixture& f = TheFixture();
    CTavikDoc doc;
    if (!f.Ok() || !doc.OnOpenDocument(f.Big().c_str())) {
        const std::string why = "the codeplug could not be opened: " + f.LastMessage();
        state.SkipWithError(why.c_str());
        return;
    }
    for (auto _ : state) {
        if (!SaveOnce(doc, f.Out())) {
            state.SkipWithError("save failed");
            break;
        }
    }
}
BENCHMARK(BM_SaveCodeplug)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
