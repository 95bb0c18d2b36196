// The call list at its limit: one entry per call, 255 at most, kept by
// formulas. Each case edits the call sets of an opened codeplug whose call
// list is (nearly) full: append a call at 254 entries, delete one at 255,
// insert a call before Pilvan call 2; and the open of a codeplug whose call
// list is full. The entries that no Pilvan or DTMF call holds stand in for
// Zuv calls.
//
//   bench_call_list
#include "document/doc_versions.h"
#include "document/tavik_doc.h"
#include "identity/mdf_db.h"
#include "platform/win/codepage.h"
#include "platform/win/msgbox.h"
#include "tones/calllist.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// Builds one shared codeplug in a temporary folder and times edits of its Pilvan calls, along with
// the open of a saved full copy. The fixture saves a model file, opens it again, brings it to 20
// calls and 254 list entries, and is made when a benchmark first asks for it. The three edit
// benchmarks share that document, so each iteration must undo its edit, or the next one would
// start from other counts. Message boxes are answered with their default, so that no run waits for
// a user.
class SilentBoxes : public win::MessageBoxService {
public:
    int Show(const win::MessageBoxRequest& request) override { return win::DefaultAnswer(request.type); }
};

Am_Object Part(CTavikDoc& doc, Am_Slot_Key key)
{
    // Each lookup also makes `doc` the current document, so a benchmark that fetches a set first
    // switches back to the fixture's document after another one was opened.
    doc.MakeContextCurrent();
    return doc.GetDatabase().Get_Part(key);
}

// Fills the call list with stand-in entries up to `entries`.
void FillCallList(CTavikDoc& doc, int entries)
{
    const CDbRecSet list(Part(doc, CALLLIST_RECSET));
    // The maximum is set before the append and the minimum after it, so a shorter list lies within
    // both limits at each step.
    list.SetMaxRecords(entries);
    if (list.GetNumberOfRecords() < entries)
        list.AddRecordsAtEnd(entries - list.GetNumberOfRecords());
    list.SetMinRecords(entries);
    for (int r = 1; r <= entries; ++r) {
        const Am_Object type = list.GetRecord(r).Get_Object(CALLLIST_TYPE);
        // Only entries with an empty type are filled, with their own number as pointer; entries
        // that already hold a call keep their values.
        if (type.Get(SLOT_VALUE).AsString().empty()) {
            type.Set(SLOT_VALUE, std::string("Zuv"));
            list.GetRecord(r).Get_Object(CALLLIST_POINTER).Set(SLOT_VALUE, r);
        }
    }
}

class Fixture {
public:
    Fixture()
    {
        win::SetMessageBoxService(&boxes_);
        RegisterDocStrings();
        // The process id keeps the folders of two simultaneous runs apart.
        folder_ = std::filesystem::temp_directory_path() / ("tavik-bench-calls-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        const std::string model = Path("model.cpg");
        full_ = Path("full.cpg");
        {
            // This document lives in its own block, so it is gone before the file is opened again
            // below.
            CTavikDoc doc;
            doc.SetCurUUID(GetRadioModels()[0].guid);
            doc.OnNewDocument();
            Am_Object mdf = Part(doc, MDF_PART);
            mdf.Get_Object(MDF_DISPLAY).Set(SLOT_LIST_INDEX, 2);
            for (Am_Slot_Key key : {MDF_CALL_ALERT, MDF_RINDO, MDF_RADIO_CHECK, MDF_PTT_ID})
                mdf.Get_Object(key).Set(SLOT_LIST_INDEX, 4);
            for (Am_Slot_Key key : {MDF_PILVAN, MDF_DTMF})
                mdf.Get_Object(key).Set(SLOT_VALUE, true);
            ok_ = doc.OnSaveDocument(model.c_str()) != FALSE;
        }
        doc_ = std::make_unique<CTavikDoc>();
        ok_ = ok_ && doc_->OnOpenDocument(model.c_str()) != FALSE;
        // The steps below need an opened document; `ok_` stays false and each benchmark then skips
        // itself.
        if (!ok_)
            return;
        const CDbRecSet pilvan = Pilvan();
        // Tops the set up to 20 calls: if it holds 1, 19 are added.
        pilvan.AddRecordsAtEnd(20 - pilvan.GetNumberOfRecords());
        FillCallList(*doc_, 254);
        ok_ = List().GetNumberOfRecords() == 254;
        // A copy with 255 entries for the open.
        pilvan.AddRecordsAtEnd(1);
        ok_ = ok_ && doc_->OnSaveDocument(full_.c_str()) != FALSE;
        // Takes back the call added for the full copy, so the benchmarks start at 20 calls and 254
        // entries.
        pilvan.DeleteRecords(pilvan.GetNumberOfRecords(), 1);
        ok_ = ok_ && List().GetNumberOfRecords() == 254;
    }
    ~Fixture()
    {
        // The document goes first, while its folder and the message box service still exist; as a
        // member it would otherwise outlive both.
        doc_.reset();
        // With an error code, a failed removal is ignored instead of throwing out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
        win::SetMessageBoxService(nullptr);
    }
    bool Ok() const { return ok_; }
    CDbRecSet Pilvan() const { return CDbRecSet(Part(*doc_, 6201)); }
    CDbRecSet List() const { return CDbRecSet(Part(*doc_, CALLLIST_RECSET)); }
    const std::string& Full() const { return full_; }

private:
    std::string Path(const char* name) const { return win::Utf8ToCp1251((folder_ / name).u8string()); }
    SilentBoxes boxes_;
    std::filesystem::path folder_;
    std::string full_;
    std::unique_ptr<CTavikDoc> doc_;
    bool ok_ = false;
};

Fixture& TheFixture()
{
    // Later calls, and repeated runs of a benchmark function, get the same object; it is destroyed
    // at program exit.
    static Fixture fixture;
    return fixture;
}

void BM_AppendCallAt254(benchmark::State& state)
{
    Fixture& f = TheFixture();
    if (!f.Ok()) {
        state.SkipWithError("the codeplug could not be made");
        return;
    }
    const CDbRecSet pilvan = f.Pilvan();
    for (auto _ : state) {
        // Only the append is timed: calls go from 20 to 21 and entries from 254 to 255, then the
        // paused delete restores both.
        pilvan.AddRecordsAtEnd(1);
        state.PauseTiming();
        if (f.List().GetNumberOfRecords() != 255)
            state.SkipWithError("the list did not follow");
        pilvan.DeleteRecords(pilvan.GetNumberOfRecords(), 1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AppendCallAt254)->Unit(benchmark::kMillisecond);

void BM_DeleteCallAt255(benchmark::State& state)
{
    Fixture& f = TheFixture();
    if (!f.Ok()) {
        state.SkipWithError("the codeplug could not be made");
        return;
    }
    const CDbRecSet pilvan = f.Pilvan();
    for (auto _ : state) {
        state.PauseTiming();
        pilvan.AddRecordsAtEnd(1);
        state.ResumeTiming();
        pilvan.DeleteRecords(pilvan.GetNumberOfRecords(), 1);
    }
    // The loop ends on a delete, so the list must be back at 254 here.
    if (f.List().GetNumberOfRecords() != 254)
        state.SkipWithError("the list did not follow");
}
BENCHMARK(BM_DeleteCallAt255)->Unit(benchmark::kMillisecond);

void BM_InsertBeforeCall2(benchmark::State& state)
{
    Fixture& f = TheFixture();
    if (!f.Ok()) {
        state.SkipWithError("the codeplug could not be made");
        return;
    }
    const CDbRecSet pilvan = f.Pilvan();
    for (auto _ : state) {
        // With 20 calls, the old calls 2 to 20 become 3 to 21; deleting record 2 afterwards moves
        // them back.
        pilvan.InsertRecords(2, 1);
        state.PauseTiming();
        pilvan.DeleteRecords(2, 1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InsertBeforeCall2)->Unit(benchmark::kMillisecond);

// The document is destroyed before the return, so the measured time covers closing it as well as
// opening it.
__attribute__((noinline)) bool OpenOnce(const std::string& path)
{
    CTavikDoc doc;
    return doc.OnOpenDocument(path.c_str()) != FALSE;
}

void BM_OpenFullCallList(benchmark::State& state)
{
    Fixture& f = TheFixture();
    if (!f.Ok()) {
        state.SkipWithError("the codeplug could not be made");
        return;
    }
    for (auto _ : state)
        if (!OpenOnce(f.Full())) {
            // SkipWithError does not leave a range-based loop by itself, hence the break.
            state.SkipWithError("open failed");
            break;
        }
}
BENCHMARK(BM_OpenFullCallList)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
