// JX personalities at their largest: the model's most personalities (15) of
// 16 groups each, over two sites of 20 repeaters. The recompute after a
// personality changes its site (its home repeaters follow), one field edit
// with its recomputes, the fill of the 19-column table of every personality
// and of the 16-row group grid, on the headless window model.
//
//   bench_ltr_personalities
#include "bench_doc.h"

#include "ltr/ltr.h"
#include "ltr/ltrper_db.h"
#include "ltr/ltrper_windows.h"
#include "ltr/ltrsite.h"
#include "ltr/ltrunivid.h"
#include "platform/udc/udc_qel_doc.h"
#include "platform/win/msgbox.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Serves as the model's limit, as the count Fill reaches and as the number of the last
// personality, which the benchmarks below edit or show.
constexpr int kPers = 15;

// A document with JX capability whose database holds the identity parts, the sites, the universal
// IDs and the personalities. It lives in the unnamed namespace, so the class of the same name in
// ltr_records.cpp is a separate type.
class LtrBenchDoc : public BenchDoc {
public:
    LtrBenchDoc()
    {
        caps.ltrCapable = 1;
        caps.maxLtrPers = kPers;
        // A child set names its parent set in the third field, and a part directly under the root
        // has 0 there.
        dbPaths = {{MDF_PART, 0, 0},
                   {LTRPER_RECSET, 1, 0},
                   {LTRPER_GROUP_RECSET, 1, LTRPER_RECSET},
                   {LTRSITE_RECSET, 1, 0},
                   {LTRSITE_RPTR_RECSET, 1, LTRSITE_RECSET}};
    }
    Am_Object CreateDatabase(int a, int b) override
    {
        RegisterLTRPerSlotKeys(a, b);
        RegisterLTRPerGroupAliasSlotKeys(a, b);
        RegisterLTRSiteSlotKeys(a, b);
        Am_Object root = IdentityRoot(a, b, "ltr", [](const Am_Object& mdf) {
            mdf.Get_Object(MDF_LTR_CAPABLE).Set(SLOT_VALUE, Am_Value(true));
            mdf.Get_Object(MDF_DISPLAY).Set(SLOT_LIST_INDEX, Am_Value(2));
        });
        // Every record set is added to the root before the first Setup call, so a set-up that
        // links a personality to its sites finds both ends in place.
        root.Add_Part(LTRSITE_RECSET, DefineLTRSiteDb());
        root.Add_Part(LTRUNIVID_ALIAS_RECSET, DefineLTRUnivIDAliasDb());
        root.Add_Part(LTRUNIVID_RECSET, DefineLTRUnivIDDb());
        root.Add_Part(LTRPER_GROUP_ALIAS_RECSET, DefineLTRPerGroupAliasDb());
        root.Add_Part(LTRPER_RECSET, DefineLTRPerDb());
        SetupLTRSiteRanges();
        SetupLTRSiteConstraints();
        SetupLTRUnivIDConstraints();
        SetupLTRPerRecRefSyncs();
        SetupLTRPerConstraints();
        return root;
    }
    // Two sites, every repeater of both assigned; the most personalities,
    // each of 16 groups.
    void Fill()
    {
        New();
        const CDbRecSet sites(GetDatabase().Get_Part(LTRSITE_RECSET));
        // The loop below reads sites 1 and 2 but only one is added here, so it relies on a new
        // database already holding one site.
        sites.AddRecordsAtEnd(1);
        // Held until Fill returns, so it spans the repeater edits as well as the personalities and
        // groups added after them.
        Am_Edit_Scope scope;
        for (int s = 1; s <= 2; ++s) {
            const CDbRecSet repeaters(sites.GetRecord(s).Get_Part(LTRSITE_RPTR_RECSET));
            for (int r = 1; r <= repeaters.GetNumberOfRecords(); ++r)
                repeaters.GetRecord(r).Get_Object(LTRSITE_RPTR_ASSIGNED).Set(SLOT_VALUE, Am_Value(true));
        }
        const CDbRecSet pers(GetDatabase().Get_Part(LTRPER_RECSET));
        // Adds only what is lacking: with one personality already present, 15 - 1 = 14 more are
        // made. The groups below are topped up the same way.
        pers.AddRecordsAtEnd(kPers - pers.GetNumberOfRecords());
        for (int p = 1; p <= kPers; ++p) {
            const CDbRecSet groups(pers.GetRecord(p).Get_Part(LTRPER_GROUP_RECSET));
            groups.AddRecordsAtEnd(kLtrMaxGroups - groups.GetNumberOfRecords());
        }
    }
};

void BM_ChangeThePersonalitysSite(benchmark::State& state)
{
    LtrBenchDoc doc;
    doc.Fill();
    const Am_Object per = CDbRecSet(DbPart(LTRPER_RECSET)).GetRecord(kPers);
    const CDbRecRefIndex site(per.Get_Object(LTRPER_SITE));
    // Flips between the two sites, 3 - 2 = 1 and then 3 - 1 = 2, so no iteration sets the site
    // that the one before it set.
    int to = 2;
    for (auto _ : state) {
        site.SetIndex(to);   // the home repeaters of the other site
        // Reading the size of the home repeater list inside the timed loop makes the dependent
        // list part of what is measured, and DoNotOptimize keeps the read from being dropped.
        benchmark::DoNotOptimize(CDbListInfo(per.Get_Object(LTRPER_HOME_RPTR)).GetCount());
        to = 3 - to;
    }
}
BENCHMARK(BM_ChangeThePersonalitysSite)->Unit(benchmark::kMicrosecond);

void BM_FieldEdit(benchmark::State& state)
{
    LtrBenchDoc doc;
    doc.Fill();
    const Am_Object per = CDbRecSet(DbPart(LTRPER_RECSET)).GetRecord(kPers);
    const Am_Object group = CDbRecSet(per.Get_Part(LTRPER_GROUP_RECSET)).GetRecord(kLtrMaxGroups);
    // Alternates between list indexes 100 and 1, so each iteration writes a value other than the
    // one before it.
    int to = 100;
    for (auto _ : state) {
        // The low receive ID above the high one: the high one follows.
        group.Get_Object(LTRGRP_RX_ID_LOW).Set(SLOT_LIST_INDEX, Am_Value(to));
        to = to == 100 ? 1 : 100;
    }
}
BENCHMARK(BM_FieldEdit)->Unit(benchmark::kMicrosecond);

void BM_FillTheTable(benchmark::State& state)
{
    // Declared before the document and so destroyed after it, which keeps the recorder in place
    // while the document is torn down.
    win::ScopedRecordingMessageBoxes boxes;
    LtrBenchDoc doc;
    doc.Fill();
    RegisterLTRPerWinReps(doc);
    RegisterLTRPerTblWinReps(doc);
    const BenchHost host;
    auto* table = new CLTRPerTblDlg(ID_FUNC_LTRPER, IDS_LTRPER_CAPTION, LTRPER_RECSET, host.Get());
    for (auto _ : state)
        table->FillTable();
    // The window is ended by DestroyWindow rather than by delete, outside the timed loop and while
    // its host still exists.
    table->DestroyWindow();
}
BENCHMARK(BM_FillTheTable)->Unit(benchmark::kMillisecond);

void BM_FillTheGroupGrid(benchmark::State& state)
{
    win::ScopedRecordingMessageBoxes boxes;
    LtrBenchDoc doc;
    doc.Fill();
    RegisterLTRPerWinReps(doc);
    RegisterLTRPerTblWinReps(doc);
    const BenchHost host;
    auto* sheet = new CLTRPerPSheet(ID_FUNC_LTRPER, IDS_LTRPER_CAPTION, LTRPER_RECSET, host.Get(), 1, 0);
    sheet->SetActivePage(1);
    // The cast is unchecked: page 1 of the sheet must be the group table page, and reordering the
    // sheet's pages would break this without a compile error.
    CLTRPerGrpTblPgDlg* grid = static_cast<CLTRPerGrpTblPage*>(sheet->GetPage(1))->GetGrid();
    for (auto _ : state)
        grid->ConnectDbColumns(kPers, {});
    sheet->DestroyWindow();
}
BENCHMARK(BM_FillTheGroupGrid)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
