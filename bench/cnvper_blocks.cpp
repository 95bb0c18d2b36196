// Blocks (6,0) and (6,1) with 255 conventional personalities: the unpack of
// both into the record set with the after-load steps, and their pack with
// what the pack functions take from the display fields (a trial pack: the
// block is built and not stored). The codeplug is a mobile radio with a
// display and Russian support and a 16384-byte codeplug, saved and opened
// again so that its capabilities come from its own image.
//
//   bench_cnvper_blocks
#include "bench/codeplug_size.h"
#include "conventional/cnvper_db.h"
#include "conventional/conventional.h"
#include "document/doc_versions.h"
#include "document/tavik_doc.h"
#include "identity/mdf_db.h"
#include "identity/model_caps.h"
#include "identity/radinfo_db.h"
#include "platform/win/codepage.h"
#include "platform/win/msgbox.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

class SilentBoxes : public win::MessageBoxService {
public:
    int Show(const win::MessageBoxRequest& request) override { return win::DefaultAnswer(request.type); }
};

const CcgBlockID kPerBlock(6, 0), kAliasBlock(6, 1);

class Fixture {
public:
    Fixture()
    {
        win::SetMessageBoxService(&boxes_);
        RegisterDocStrings();
        folder_ = std::filesystem::temp_directory_path() / ("tavik-bench-cnvper-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        const std::string model = Path("model.cpg");
        {
            // The capabilities the model properties below decode to, so that
            // the blocks are laid out for version 6 as the file will say.
            CTavikDoc doc;
            ModelCaps& caps = doc.GetModelCaps();
            caps.origCpVer = 6;
            caps.portable = 0;
            caps.displayType = 1;
            caps.russianSupport = 1;
            caps.maxCnvPers = 255;
            doc.SetCurUUID(GetRadioModels()[1].guid);
            doc.OnNewDocument();
            doc.SetSaveAsVersionIndex(6);
            const Am_Object info = Part(doc, RADINFO_PART);
            info.Get_Object(RADINFO_ORIG_MAIN_VER).Set(SLOT_VALUE, Am_Value("06"));
            const Am_Object mdf = Part(doc, MDF_PART);
            mdf.Get_Object(MDF_RADIO_FORM).Set(SLOT_LIST_INDEX, Am_Value(1));
            mdf.Get_Object(MDF_DISPLAY).Set(SLOT_LIST_INDEX, Am_Value(2));
            mdf.Get_Object(MDF_RUSSIAN).Set(SLOT_VALUE, Am_Value(true));
            mdf.Get_Object(MDF_MAX_CNV_PERS).Set(SLOT_VALUE, Am_Value(255));
            bench::SetCodeplugSize(doc, 16384);
            ok_ = doc.OnSaveDocument(model.c_str()) != FALSE;
        }
        ok_ = ok_ && doc_.OnOpenDocument(model.c_str()) != FALSE;
        const CDbRecSet set(Part(doc_, CNVPER_RECSET));
        ok_ = ok_ && set.AddRecordsAtEnd(set.GetMaxRecords() - set.GetNumberOfRecords());
        for (int r = 1; ok_ && r <= set.GetNumberOfRecords(); ++r) {
            const Am_Object record = set.GetRecord(r);
            record.Get_Object(CNVPER_ALIAS).Set(SLOT_VALUE, Am_Value(Am_String("Канал " + std::to_string(r))));
            record.Get_Object(CNVPER_RX_SQ_TYPE).Set(SLOT_LIST_INDEX, Am_Value(1 + r % 3));
            const Am_Object rx = record.Get_Object(CNVPER_RX_FREQ);
            rx.Set(SLOT_VALUE, Am_Value(rx.Get(SLOT_VALUE).AsDouble() + 0.0125 * (r % 40)));
        }
        ok_ = ok_ && set.GetNumberOfRecords() == 255;
        const std::string big = Path("big.cpg");
        ok_ = ok_ && doc_.OnSaveDocument(big.c_str()) != FALSE;
        ok_ = ok_ && opened_.OnOpenDocument(big.c_str()) != FALSE;

    }
    ~Fixture()
    {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
        win::SetMessageBoxService(nullptr);
    }
    bool Ok() const { return ok_; }
    CTavikDoc& Opened() { return opened_; }

private:
    static Am_Object Part(CTavikDoc& doc, Am_Slot_Key key)
    {
        doc.MakeContextCurrent();
        return doc.GetDatabase().Get_Part(key);
    }
    std::string Path(const char* name) const { return win::Utf8ToCp1251((folder_ / name).u8string()); }

    SilentBoxes boxes_;
    std::filesystem::path folder_;
    CTavikDoc doc_;
    CTavikDoc opened_;
    bool ok_ = false;
};

Fixture& TheFixture()
{
    static Fixture fixture;
    return fixture;
}

__attribute__((noinline)) bool UnpackOnce(CTavikDoc& doc)
{
    CcgCpLayout* layout = doc.GetUnpackLayout();
    const bool ok = TransferCnvPerBlock(doc, kPerBlock, layout, UDC_UNPACK, 0, 0, nullptr) != 0 &&
                    TransferCnvPerAliasBlock(doc, kAliasBlock, layout, UDC_UNPACK, 0, 0, nullptr) != 0;
    FixupHssSysListsAfterLoad(CNVPER_RECSET, 4227, 4228, 4229, 4230, 4302);
    FixupCnvPerAfterLoad();
    return ok;
}

__attribute__((noinline)) bool PackOnce(CTavikDoc& doc)
{
    CcgCpLayout* layout = doc.GetUnpackLayout();
    return TransferCnvPerBlock(doc, kPerBlock, layout, UDC_PACK_TRIAL, 0, 0, nullptr) != 0 &&
           TransferCnvPerAliasBlock(doc, kAliasBlock, layout, UDC_PACK_TRIAL, 0, 0, nullptr) != 0;
}

// Runs one direction on the opened codeplug for every iteration.
void Run(benchmark::State& state, bool (*once)(CTavikDoc&))
{
    Fixture& f = TheFixture();
    if (!f.Ok()) {
        state.SkipWithError("the codeplug could not be made");
        return;
    }
    f.Opened().MakeContextCurrent();
    for (auto _ : state)
        if (!once(f.Opened())) {
            state.SkipWithError("the transfer failed");
            break;
        }
}

void BM_UnpackPersonalities(benchmark::State& state) { Run(state, UnpackOnce); }
BENCHMARK(BM_UnpackPersonalities)->Unit(benchmark::kMillisecond);

void BM_PackPersonalities(benchmark::State& state) { Run(state, PackOnce); }
BENCHMARK(BM_PackPersonalities)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
