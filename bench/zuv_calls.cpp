// Zuv calls at their largest: 255 calls on a radio with 99 conventional
// personalities, every call naming one of them as its base personality.
// Measured: the open of the codeplug, the delete of a personality (every
// call's base-personality formulas run again) and the fill of the 12-column
// table of every call.
//
//   bench_zuv_calls
#include "bench/codeplug_size.h"
#include "conventional/cnvper_db.h"
#include "document/doc_versions.h"
#include "document/tavik_doc.h"
#include "identity/mdf_db.h"
#include "identity/model_caps.h"
#include "identity/radinfo_db.h"
#include "platform/win/codepage.h"
#include "platform/win/msgbox.h"
#include "platform/win/winuser.h"
#include "signalling/zuvcall_db.h"
#include "signalling/zuvcall_windows.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr int kCalls = 255;
constexpr int kPersonalities = 99;

// Answers every box with its default button; the last text says why a
// set-up failed.
class SilentBoxes : public win::MessageBoxService {
public:
    int Show(const win::MessageBoxRequest& request) override
    {
        last = request.text;
        return win::DefaultAnswer(request.type);
    }
    std::string last;
};

Am_Object Part(CTavikDoc& doc, Am_Slot_Key key)
{
    doc.MakeContextCurrent();
    return doc.GetDatabase().Get_Part(key);
}

class Fixture {
public:
    Fixture()
    {
        win::SetMessageBoxService(&boxes_);
        RegisterDocStrings();
        folder_ = std::filesystem::temp_directory_path() / ("tavik-bench-zuvcalls-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        path_ = win::Utf8ToCp1251((folder_ / "calls.cpg").u8string());
        // A version-6 mobile Main radio with a 16 KB codeplug and no display; its
        // capabilities are those of its model properties before the database
        // is built.
        CTavikDoc doc;
        ModelCaps& caps = doc.GetModelCaps();
        caps.origCpVer = 6;
        caps.portable = 0;
        caps.ergoType = 3;
        caps.displayType = 2;
        doc.SetCurUUID(GetRadioModels()[3].guid);
        doc.OnNewDocument();
        doc.SetSaveAsVersionIndex(6);
        doc.MakeContextCurrent();
        Am_Object mdf = Part(doc, MDF_PART);
        mdf.Get_Object(MDF_RADIO_FORM).Set(SLOT_LIST_INDEX, 1);
        mdf.Get_Object(MDF_ERGOTYPE).Set(SLOT_LIST_INDEX, 4);
        // No display: the call list (which also holds the one Pilvan and the
        // one DTMF call every codeplug has) is not written, so that all 255
        // Zuv calls are.
        mdf.Get_Object(MDF_DISPLAY).Set(SLOT_LIST_INDEX, 1);
        mdf.Get_Object(MDF_ZUV_CNV).Set(SLOT_VALUE, true);
        mdf.Get_Object(MDF_MAX_CNV_PERS).Set(SLOT_VALUE, 255);
        for (Am_Slot_Key key : {MDF_CALL_ALERT, MDF_RADIO_CHECK})
            mdf.Get_Object(key).Set(SLOT_LIST_INDEX, 4);
        Am_Object info = Part(doc, RADINFO_PART);
        info.Get_Object(RADINFO_ORIG_MAIN_VER).Set(SLOT_VALUE, Am_Value("06"));
        bench::SetCodeplugSize(doc, 16384);
        // Saved and opened again, so that the region has the size the model
        // properties give.
        const std::string model = win::Utf8ToCp1251((folder_ / "model.cpg").u8string());
        if (!doc.OnSaveDocument(model.c_str()) || !doc.OnOpenDocument(model.c_str()))
            return;
        doc.MakeContextCurrent();
        const CDbRecSet personalities(Part(doc, CNVPER_RECSET));
        personalities.SetMaxRecords(kPersonalities);
        personalities.AddRecordsAtEnd(kPersonalities - personalities.GetNumberOfRecords());
        const CDbRecSet calls(Part(doc, ZUVCALL_RECSET));
        calls.AddRecordsAtEnd(kCalls - calls.GetNumberOfRecords());
        for (int r = 1; r <= kCalls; ++r)
            CDbListInfo(calls.GetRecord(r).Get_Object(ZUVCALL_BASE_PER)).SetIndex(2 + (r % kPersonalities));
        ok_ = calls.GetNumberOfRecords() == kCalls && personalities.GetNumberOfRecords() == kPersonalities &&
              doc.OnSaveDocument(path_.c_str()) != FALSE;
        if (!ok_)
            std::fprintf(stderr, "%s\n", win::Cp1251ToUtf8(boxes_.last).c_str());
    }
    ~Fixture()
    {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
        win::SetMessageBoxService(nullptr);
    }
    bool Ok() const { return ok_; }
    const std::string& Path() const { return path_; }

private:
    SilentBoxes boxes_;
    std::filesystem::path folder_;
    std::string path_;
    bool ok_ = false;
};

Fixture& TheFixture()
{
    static Fixture fixture;
    return fixture;
}

void BM_OpenZuvCalls(benchmark::State& state)
{
    Fixture& f = TheFixture();
    if (!f.Ok()) {
        state.SkipWithError("the codeplug could not be made");
        return;
    }
    for (auto _ : state) {
        CTavikDoc doc;
        if (!doc.OnOpenDocument(f.Path().c_str())) {
            state.SkipWithError("open failed");
            break;
        }
    }
}
BENCHMARK(BM_OpenZuvCalls)->Unit(benchmark::kMillisecond);

// Deleting personality 50: every call's lists are rebuilt and the calls that
// named it lose their choice.
void BM_DeleteAPersonality(benchmark::State& state)
{
    Fixture& f = TheFixture();
    if (!f.Ok()) {
        state.SkipWithError("the codeplug could not be made");
        return;
    }
    CTavikDoc doc;
    if (!doc.OnOpenDocument(f.Path().c_str())) {
        state.SkipWithError("open failed");
        return;
    }
    const CDbRecSet personalities(Part(doc, CNVPER_RECSET));
    const CDbRecSet calls(Part(doc, ZUVCALL_RECSET));
    for (auto _ : state) {
        personalities.DeleteRecords(50, 1);
        // Reading every call's choice makes the formulas settle.
        for (int r = 1; r <= calls.GetNumberOfRecords(); ++r)
            benchmark::DoNotOptimize(calls.GetRecord(r).Get_Object(ZUVCALL_BASE_PER).Get(SLOT_VALUE));
        state.PauseTiming();
        personalities.AddRecordsAtEnd(1);
        state.ResumeTiming();
    }
    state.counters["calls"] = calls.GetNumberOfRecords();
}
BENCHMARK(BM_DeleteAPersonality)->Unit(benchmark::kMillisecond);

void BM_FillZuvCallTable(benchmark::State& state)
{
    Fixture& f = TheFixture();
    if (!f.Ok()) {
        state.SkipWithError("the codeplug could not be made");
        return;
    }
    CTavikDoc doc;
    if (!doc.OnOpenDocument(f.Path().c_str())) {
        state.SkipWithError("open failed");
        return;
    }
    doc.MakeContextCurrent();
    AfxMakeDocumentCurrent(&doc);
    CWnd host;
    host.CreateEx(0, WC_GENERIC, "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 900, 700, nullptr, nullptr);
    auto* table = new CZuvCallTblDlg(ID_FUNC_ZUVCALL, IDS_ZUVCALL, ZUVCALL_RECSET, &host);
    for (auto _ : state)
        table->FillTable();
    state.counters["rows"] = table->GetNoOfRows();
    table->DestroyWindow();
    host.DestroyWindow();
    win::PumpMessages();
    AfxMakeDocumentCurrent(nullptr);
}
BENCHMARK(BM_FillZuvCallTable)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
