// Open and save of a codeplug file through the codeplug document, with the
// largest record counts the model allows: the richest model (mobile, Main
// ergotype, full display, conventional and JX, every signalling system and
// call mode, version 6, 16384-byte codeplug), every record set of the
// database, child sets included, filled to its maximum, or to the largest
// tenth of it that the 16 KB still hold (the "share" counter).
//
// Open: file read and check, identification, layout, unpack of every block
// the image holds with the identity blocks first, the constraint phase, the
// post-load fix-ups and the set-up after open, into a document made for it.
// Save: the before-pack steps, the pack of every block, the image and the
// file written through a temporary file. Close: the opened document and its
// database destroyed.
//
//   bench_open_save                                    # timings
//   valgrind --tool=callgrind --toggle-collect='*OpenOnce*'
//       bench_open_save --benchmark_filter=Open    # instructions, all iterations
//   (and '*SaveOnce*' with --benchmark_filter=Save, '*CloseOnce*' with
//   --benchmark_filter=Close); divide by the iterations
#include "largest_codeplug.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

using bench::Fixture;
using bench::TheFixture;

// One open of the big codeplug into a new document: the document is made
// (its empty database built) and the file opened into it. Closing it is the
// close, measured on its own.
__attribute__((noinline)) bool OpenOnce(std::unique_ptr<CTavikDoc>& doc, const std::string& path)
{
    doc = std::make_unique<CTavikDoc>();
    return doc->OnOpenDocument(path.c_str()) != FALSE;
}

// Closing the opened codeplug: the document and its database destroyed.
__attribute__((noinline)) void CloseOnce(std::unique_ptr<CTavikDoc>& doc)
{
    doc.reset();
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
        std::unique_ptr<CTavikDoc> doc;
        if (!OpenOnce(doc, f.Big())) {
            state.SkipWithError("open failed");
            break;
        }
        state.PauseTiming();
        CloseOnce(doc);
        state.ResumeTiming();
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

void BM_CloseCodeplug(benchmark::State& state)
{
    Fixture& f = TheFixture();
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<CTavikDoc> doc;
        const bool opened = f.Ok() && OpenOnce(doc, f.Big());
        state.ResumeTiming();
        if (!opened) {
            state.SkipWithError("the codeplug could not be opened");
            break;
        }
        CloseOnce(doc);
    }
}
BENCHMARK(BM_CloseCodeplug)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
