// Open and save of a codeplug file through the codeplug document, with the
// largest record counts the model allows: the richest model (mobile, Main
// ergotype, full display, conventional and JX, every signalling system and
// call mode, version 6, 16384-byte codeplug), every record set of the
// database filled to its maximum, child sets included.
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
#include "document/doc_versions.h"
#include "document/tavik_doc.h"
#include "identity/mdf_db.h"
#include "identity/radinfo_db.h"
#include "platform/win/codepage.h"
#include "platform/win/msgbox.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// Answers every box with its default button and shows nothing.
class SilentBoxes : public win::MessageBoxService {
public:
    int Show(const win::MessageBoxRequest& request) override { return win::DefaultAnswer(request.type); }
};

void FillToMaximum(const CDbRecSet& set)
{
    if (set.IsNull())
        return;
    const int room = set.GetMaxRecords() - set.GetNumberOfRecords();
    if (room > 0)
        set.AddRecordsAtEnd(room);
    for (int r = 1; r <= set.GetNumberOfRecords(); ++r) {
        const Am_Object record = set.GetRecord(r);
        for (Am_Slot_Key key : record.Get_Part_Keys())
            if (CDbRecSet::Is(record.Get_Part(key)))
                FillToMaximum(CDbRecSet(record.Get_Part(key)));
    }
}

class Fixture {
public:
    Fixture()
    {
        win::SetMessageBoxService(&boxes_);
        RegisterDocStrings();
        folder_ = std::filesystem::temp_directory_path() / ("tavik-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        model_ = Path("model.cpg");
        big_ = Path("big.cpg");
        out_ = Path("out.cpg");

        // The richest model, saved and opened again so that its capabilities
        // come from its own image.
        {
            CTavikDoc doc;
            doc.SetCurUUID(GetRadioModels()[3].guid);
            doc.OnNewDocument();
            doc.SetSaveAsVersionIndex(6);
            Am_Object mdf = Part(doc, MDF_PART);
            auto index = [&](Am_Slot_Key key, int i) { mdf.Get_Object(key).Set(SLOT_LIST_INDEX, i); };
            auto value = [&](Am_Slot_Key key, const Am_Value& v) { mdf.Get_Object(key).Set(SLOT_VALUE, v); };
            index(MDF_RADIO_FORM, 1);
            index(MDF_ERGOTYPE, 4);
            index(MDF_DISPLAY, 3);
            for (Am_Slot_Key key : {MDF_CALL_ALERT, MDF_RINDO, MDF_RADIO_CHECK, MDF_REMOTE_MONITOR, MDF_PTT_ID,
                                    MDF_EMERGENCY, MDF_RPTR_ACCESS})
                index(key, 4);
            for (Am_Slot_Key key : {MDF_CNV_CAPABLE, MDF_LTR_CAPABLE, MDF_ZUV_LTR, MDF_ZUV_CNV, MDF_PILVAN, MDF_DTMF,
                                    MDF_ZUV_MSG_STATUS, MDF_ONE_TOUCH, MDF_EDIT_MODE})
                value(key, true);
            value(MDF_MAX_ZONES, 99);
            value(MDF_MAX_LTR_PERS, 31);
            value(MDF_MAX_CNV_PERS, 255);
            Am_Object info = Part(doc, RADINFO_PART);
            info.Get_Object(RADINFO_ORIG_MAIN_VER).Set(SLOT_VALUE, Am_Value("06"));
            info.Get_Object(RADINFO_CP_SIZE).Set(SLOT_VALUE, 16384L);
            ok_ = doc.OnSaveDocument(model_.c_str()) != FALSE;
        }
        CTavikDoc doc;
        ok_ = ok_ && doc.OnOpenDocument(model_.c_str()) != FALSE;
        doc.MakeContextCurrent();
        const Am_Object root = doc.GetDatabase();
        for (Am_Slot_Key key : root.Get_Part_Keys()) {
            const Am_Object part = root.Get_Part(key);
            if (CDbRecSet::Is(part))
                FillToMaximum(CDbRecSet(part));
        }
        ok_ = ok_ && doc.OnSaveDocument(big_.c_str()) != FALSE;
    }
    ~Fixture()
    {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
        win::SetMessageBoxService(nullptr);
    }

    bool Ok() const { return ok_; }
    const std::string& Big() const { return big_; }
    const std::string& Out() const { return out_; }

private:
    static Am_Object Part(CTavikDoc& doc, Am_Slot_Key key)
    {
        doc.MakeContextCurrent();
        return doc.GetDatabase().Get_Part(key);
    }
    std::string Path(const char* name) const { return win::Utf8ToCp1251((folder_ / name).u8string()); }

    SilentBoxes boxes_;
    std::filesystem::path folder_;
    std::string model_, big_, out_;
    bool ok_ = false;
};

Fixture& TheFixture()
{
    static Fixture fixture;
    return fixture;
}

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
        state.SkipWithError("the codeplug could not be made");
        return;
    }
    for (auto _ : state) {
        if (!OpenOnce(f.Big())) {
            state.SkipWithError("open failed");
            break;
        }
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(std::filesystem::u8path(
        win::Cp1251ToUtf8(f.Big()))));
}
BENCHMARK(BM_OpenCodeplug)->Unit(benchmark::kMillisecond);

void BM_SaveCodeplug(benchmark::State& state)
{
    Fixture& f = TheFixture();
    CTavikDoc doc;
    if (!f.Ok() || !doc.OnOpenDocument(f.Big().c_str())) {
        state.SkipWithError("the codeplug could not be opened");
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
