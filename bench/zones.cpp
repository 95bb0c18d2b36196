// Zones at the largest counts: 16 zones holding 255 channels, the model's
// most conventional personalities and 15 JX personalities of 16 groups.
// Measured: the recompute after renaming a conventional personality that
// all 255 channels use, the rebuild of a JX zone when its personality
// changes, and the drop of 40 conventional personalities on the zone list.
//
//   bench_zones
#include "common/db_assembly.h"
#include "common/doc_state.h"
#include "conventional/cnvper_db.h"
#include "conventional/conventional.h"
#include "conventional/perasgnmt_db.h"
#include "conventional/perasgnmt_fill.h"
#include "identity/mdf_db.h"
#include "identity/model_caps.h"
#include "ltr/ltr.h"
#include "ltr/ltr_resources.h"
#include "ltr/ltrper_db.h"
#include "platform/win/msgbox.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kZones = 16;
constexpr int kJxPers = 15;

// One database of a portable JX radio with a display, current while it lives.
struct ZoneBench {
    ZoneBench()
    {
        RegisterMdfStrings();
        RegisterDbAssemblyStrings();
        RegisterLtrStrings();
        caps.portable = 1;
        caps.ergoType = 1;
        caps.displayType = 1;
        caps.ltrCapable = 1;
        caps.maxCnvPers = 48;
        caps.maxLtrPers = kJxPers;
        ctx.MakeCurrent();
        // The current-caps and current-state globals receive the addresses of this object's own
        // members, so they hold only while it lives. One bench at a time: a second would replace
        // these pointers, and its destructor would clear them for the first.
        SetCurrentModelCaps(&caps);
        SetCurrentDocState(&state);
        root = qelValueHolder.Create("root");
        SetDbRoot(root);
        root.Add_Part(MDF_PART, DefineMdfDb());
        CDbListInfo(root.Get_Part(MDF_PART).Get_Object(MDF_DISPLAY)).SetIndex(2);
        root.Get_Part(MDF_PART).Get_Object(MDF_LTR_CAPABLE).Set(SLOT_VALUE, Am_Value(true));
        root.Add_Part(CNVPER_RECSET, DefineCnvPerDb());
        const CDbRecSet cnv(root.Get_Part(CNVPER_RECSET));
        // The set is topped up by the difference, whatever number of records its definition starts
        // with. The drop benchmark names personalities 1 to 40, so at least 40 must exist.
        cnv.AddRecordsAtEnd(cnv.GetMaxRecords() - cnv.GetNumberOfRecords());
        root.Add_Part(LTRPER_RECSET, DefineLTRPerDb());
        const CDbRecSet jx(root.Get_Part(LTRPER_RECSET));
        jx.AddRecordsAtEnd(kJxPers - jx.GetNumberOfRecords());
        for (int p = 1; p <= kJxPers; ++p) {
            const CDbRecSet groups(jx.GetRecord(p).Get_Object(LTRPER_GROUP_RECSET));
            groups.AddRecordsAtEnd(kLtrMaxGroups - groups.GetNumberOfRecords());
        }
        RegisterPerAsgnmtSlotKeys(0, 0);
        root.Add_Part(PERASGNMT_ZONE_RECSET, DefinePerAsgnmtDb());
        SetupPerAsgnmtRecRefSyncs();
        SetupPerAsgnmtConstraints();
        // Fetched last, because the handle is of use only once the zone set is a part of the root.
        zones = PerAsgnmtZones();
    }
    ~ZoneBench()
    {
        // The database goes first, while the caps and state are still current; then the globals
        // are cleared, before the members they point to die.
        root.Destroy();
        SetCurrentDocState(nullptr);
        SetCurrentModelCaps(nullptr);
        dbSetCurrentPathMap(nullptr);
        Am_Set_Current_Slot_Key_Names(nullptr);
    }
    // 15 conventional zones of 16 channels on personality 1, and a JX zone
    // of 15 channels on a personality of 15 groups: 255 channels.
    void FillToTheLimit()
    {
        // Counts on a new zone set holding one zone already: 1 + 15 gives the 16 that
        // GetRecord(kZones) needs. The channels below work the same way, 1 + 15 in each zone.
        zones.AddRecordsAtEnd(kZones - 1);
        for (int z = 1; z < kZones; ++z)
            PerAsgnmtChannels(zones.GetRecord(z)).AddRecordsAtEnd(15);
        // Without group 16 personality 2 has 15 groups, so the total is 15 * 16 + 15 = 255; a full
        // one would make it 256.
        CDbRecSet(CDbRecSet(root.Get_Part(LTRPER_RECSET)).GetRecord(2).Get_Object(LTRPER_GROUP_RECSET)).DeleteRecords(16);
        const Am_Object jxZone = zones.GetRecord(kZones);
        jxZone.Get_Object(PERASGNMT_ZONE_TYPE).Set(SLOT_LIST_INDEX, Am_Value(kZoneTypeLtr));
        CDbRecRefIndex(jxZone.Get_Object(PERASGNMT_ZONE_LTR_PER)).SetIndex(2);
    }

    CDbDocumentContext ctx;
    ModelCaps caps;
    TavikDocState state;
    Am_Object root;
    CDbRecSet zones;
    win::ScopedRecordingMessageBoxes boxes;
};

void BM_RenameConventionalPersonalityOf255Channels(benchmark::State& st)
{
    ZoneBench bench;
    bench.FillToTheLimit();
    const Am_Object alias = CDbRecSet(bench.root.Get_Part(CNVPER_RECSET)).GetRecord(1).Get_Object(4207);
    int n = 0;
    for (auto _ : st) {
        // The counter makes each name differ from the one before, so no iteration sets an
        // unchanged value. The remainder keeps it to three digits: 999 is followed by 0.
        alias.Set(SLOT_VALUE, Am_Value(std::string("ДИСП ") + std::to_string(++n % 1000)));
        // Reads the last channel of the last conventional zone inside the timed span, so that work
        // done on reading the alias is measured too.
        benchmark::DoNotOptimize(PerAsgnmtChannels(bench.zones.GetRecord(15)).GetRecord(16).Get_Object(
            PERASGNMT_CHAN_ALIAS).Get(SLOT_VALUE));
    }
    // A constant, not a count taken from the zones; it must follow any change to FillToTheLimit.
    st.counters["channels"] = 255;
}
BENCHMARK(BM_RenameConventionalPersonalityOf255Channels)->Unit(benchmark::kMicrosecond);

void BM_ChangeJxZonePersonality(benchmark::State& st)
{
    ZoneBench bench;
    bench.FillToTheLimit();
    const CDbRecRefIndex ref(bench.zones.GetRecord(kZones).Get_Object(PERASGNMT_ZONE_LTR_PER));
    int n = 0;
    for (auto _ : st) {
        // The zone starts on personality 2, so the first pass (n = 1) picks 3 and each later pass
        // switches again.
        ref.SetIndex(++n % 2 ? 3 : 2);   // 16 groups, then 15
        benchmark::DoNotOptimize(PerAsgnmtChannels(bench.zones.GetRecord(kZones)).GetNumberOfRecords());
    }
}
BENCHMARK(BM_ChangeJxZonePersonality)->Unit(benchmark::kMicrosecond);

void BM_DropFortyConventionalPersonalitiesOnTheZoneList(benchmark::State& st)
{
    ZoneBench bench;
    for (auto _ : st) {
        std::vector<int> numbers;
        for (int i = 1; i <= 40; ++i)
            numbers.push_back(i);
        benchmark::DoNotOptimize(AddCnvPerZones(numbers));
        st.PauseTiming();
        // Keeps zone 1 and removes the rest, so each drop starts from a single zone: with 16
        // zones, 15 go, from record 2 on. Not timed.
        bench.zones.DeleteRecords(2, bench.zones.GetNumberOfRecords() - 1);
        st.ResumeTiming();
    }
}
BENCHMARK(BM_DropFortyConventionalPersonalitiesOnTheZoneList)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
