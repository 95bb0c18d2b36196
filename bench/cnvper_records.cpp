// The conventional-personality record set at 255 records with every
// formula the document installs: building it, one field edit with what it
// triggers, an append at the end and a delete at the front (every later
// record is renumbered and its default alias follows).
//
//   bench_cnvper_records
#include "conventional/cnvper_db.h"
#include "document/doc_versions.h"
#include "document/tavik_doc.h"
#include "platform/win/msgbox.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

class SilentBoxes : public win::MessageBoxService {
public:
    int Show(const win::MessageBoxRequest& request) override { return win::DefaultAnswer(request.type); }
};

SilentBoxes& Boxes()
{
    static SilentBoxes boxes;
    win::SetMessageBoxService(&boxes);
    return boxes;
}

// A new codeplug whose personality set may hold 255 records.
std::unique_ptr<CTavikDoc> NewDoc()
{
    Boxes();
    static const bool strings = [] {
        RegisterDocStrings();
        return true;
    }();
    (void)strings;
    auto doc = std::make_unique<CTavikDoc>();
    doc->SetCurUUID(GetRadioModels()[0].guid);
    doc->OnNewDocument();
    doc->MakeContextCurrent();
    CDbRecSet(doc->GetDatabase().Get_Part(CNVPER_RECSET)).SetMaxRecords(255);
    return doc;
}

CDbRecSet Set(CTavikDoc& doc) { return CDbRecSet(doc.GetDatabase().Get_Part(CNVPER_RECSET)); }

void BM_Build255(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = NewDoc();
        state.ResumeTiming();
        if (!Set(*doc).AddRecordsAtEnd(254))
            state.SkipWithError("append failed");
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Build255)->Unit(benchmark::kMillisecond);

void BM_EditOneField(benchmark::State& state)
{
    auto doc = NewDoc();
    const CDbRecSet set = Set(*doc);
    set.AddRecordsAtEnd(254);
    const Am_Object type = set.GetRecord(128).Get_Object(CNVPER_RX_SQ_TYPE);
    int index = 1;
    for (auto _ : state) {
        index = index == 3 ? 1 : index + 1;
        type.Set(SLOT_LIST_INDEX, Am_Value(index));
    }
}
BENCHMARK(BM_EditOneField)->Unit(benchmark::kMicrosecond);

void BM_AppendThenDeleteFirst(benchmark::State& state)
{
    auto doc = NewDoc();
    const CDbRecSet set = Set(*doc);
    set.AddRecordsAtEnd(253);
    for (auto _ : state) {
        if (!set.AddRecordsAtEnd(1) || !set.DeleteRecords(1)) {
            state.SkipWithError("edit refused");
            break;
        }
    }
}
BENCHMARK(BM_AppendThenDeleteFirst)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
