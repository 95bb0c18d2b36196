// The JX trunking records at the largest counts a model allows (31 JX
// personalities): building the personality record set with 16 groups each
// and its flat group aliases, building the sites with their 20 repeaters and
// their formulas, and the pack and unpack of blocks (5,3) to (5,6) with 31
// universal-ID lists and 31 sites.
//
//   bench_ltr_records
#include "bench_doc.h"

#include "common/xfer_text.h"
#include "ltr/ltr.h"
#include "ltr/ltrper_db.h"
#include "ltr/ltrsite.h"
#include "ltr/ltrunivid.h"
#include "platform/win/msgbox.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// One figure for the personality limit and for the number of sites, universal-ID lists and
// personalities built below.
constexpr int kMost = 31;
// The position in this array carries meaning: 0 is the universal-ID lists, 1 their aliases, 2 the
// site repeaters and 3 the site systems. CreateCodeplugLayout and TransferLtr both pick blocks by
// these positions, so a change of order must be made in both.
const CcgBlockID kLtrBlocks[] = {{5, 3}, {5, 4}, {5, 5}, {5, 6}};

// A converter document of an 800 MHz model with 31 JX personalities: the
// identity parts and the JX data, laid out as the codeplug lays them out.
class LtrBenchDoc : public BenchDoc {
public:
    LtrBenchDoc()
    {
        caps.maxLtrPers = kMost;
        // The aliases that Fill writes are Cyrillic.
        caps.russianSupport = 1;
        dbPaths = {{MDF_PART, 0, 0},
                   {RADINFO_PART, 0, 0},
                   {LTRUNIVID_RECSET, 1, 0},
                   {LTRUNIVID_ITEM_RECSET, 1, LTRUNIVID_RECSET},
                   {LTRUNIVID_ALIAS_RECSET, 1, 0},
                   {LTRSITE_RECSET, 1, 0},
                   {LTRSITE_RPTR_RECSET, 1, LTRSITE_RECSET}};
    }
    // Used for packing and, through AppCreateLayoutForUnpack, for unpacking, so both directions
    // agree on where each block lies. The caller owns the returned layout; BM_PackLtrBlocks holds
    // it in a unique_ptr.
    CcgCpLayout* CreateCodeplugLayout(const GUID&, signed char version, unsigned char model,
                                      const std::string& name) override
    {
        // The total is 128 + 8000 = 8128 bytes, and the two regions must cover it without a gap: 0
        // to 127 read-only, then 128 to 8127 read-write. The end offsets are inclusive, hence the
        // - 1 below.
        auto* layout = new CcgCpLayout(version, model, 128 + 8000, new CcgConfigLayout(name, 0, 0, 1), 2);
        auto* ro = new CcgRegionLayout(0, 127, CcgLayoutOptions(0), 1);
        ro->AddBlockLayout(BuildRadInfoBlockLayout(*this, CcgBlockID(0, 0), version, model, 0));
        ro->AddBlockLayout(BuildMdfBlockLayout(*this, CcgBlockID(0, 1), version, model, 0));
        layout->AddReadOnlyRegionLayout(ro);
        auto* rw = new CcgRegionLayout(128, 128 + 8000 - 1, CcgLayoutOptions(0), 0);
        rw->AddBlockLayout(BuildRadInfoTrackBlockLayout(*this, CcgBlockID(1, 0), version, model, 0));
        rw->AddBlockLayout(BuildLTRUnivIDBlockLayout(*this, kLtrBlocks[0], version, model, 0));
        rw->AddBlockLayout(BuildLTRUnivIDAliasBlockLayout(*this, kLtrBlocks[1], version, model, 0));
        rw->AddBlockLayout(BuildLTRSiteRptrBlockLayout(*this, kLtrBlocks[2], version, model, 0));
        rw->AddBlockLayout(BuildLTRSiteSystemBlockLayout(*this, kLtrBlocks[3], version, model, 0));
        layout->AddReadWriteRegionLayout(rw);
        return layout;
    }
    CcgCpLayout* AppCreateLayoutForUnpack(unsigned char version, unsigned char model, const std::string& name) override
    {
        return CreateCodeplugLayout(GUID(), static_cast<signed char>(version), model, name);
    }
    // Has a side effect besides returning the version: caps is overwritten with what the image's
    // own identity data decodes to, so code that reads caps afterwards sees the image's
    // capabilities.
    int AppGetImageVersion() override
    {
        DecodeModelCaps(*this, caps);
        return caps.origCpVer;
    }
    Am_Object CreateDatabase(int a, int b) override
    {
        RegisterLTRSiteSlotKeys(a, b);
        RegisterLTRUnivIDSlotKeys(a, b);
        Am_Object root = IdentityRoot(a, b, "ltr bench", [](const Am_Object& mdf) {
            mdf.Get_Object(MDF_MAX_LTR_PERS).Set(SLOT_VALUE, kMost);
        });
        // The band limits must take in the frequencies Fill assigns, which run up to 806.5125 for
        // transmit and 851.5125 for receive at repeater 20.
        const Am_Object info = root.Get_Part(RADINFO_PART);
        info.Get_Object(RADINFO_BAND).Set(SLOT_LIST_INDEX, 4);
        info.Get_Object(RADINFO_BASE_FREQ).Set(SLOT_VALUE, 806.0);
        info.Get_Object(RADINFO_LOWER_LIMIT).Set(SLOT_VALUE, 806.0);
        info.Get_Object(RADINFO_UPPER_LIMIT).Set(SLOT_VALUE, 870.0);
        root.Add_Part(LTRSITE_RECSET, DefineLTRSiteDb());
        root.Add_Part(LTRUNIVID_ALIAS_RECSET, DefineLTRUnivIDAliasDb());
        root.Add_Part(LTRUNIVID_RECSET, DefineLTRUnivIDDb());
        SetupLTRSiteRanges();
        SetupLTRSiteConstraints();
        SetupLTRUnivIDConstraints();
        return root;
    }
    // The identity blocks get the first chance. TransferIdentityBlock reports through its return
    // value whether the block was its own, and only then does result count; every other block goes
    // on to TransferLtr.
    int TransferBlock(const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                      CcgXchgInfo* info) override
    {
        int result = 0;
        if (TransferIdentityBlock(id, layout, direction, b, c, info, result))
            return result;
        return TransferLtr(id, layout, direction);
    }
    // Separate from TransferBlock so that the benchmarks can time the four JX blocks without the
    // identity check. An ID that matches none of the first three is handled as the site system
    // block, so callers must pass only IDs from kLtrBlocks.
    int TransferLtr(const CcgBlockID& id, CcgCpLayout* layout, int direction)
    {
        if (id == kLtrBlocks[0])
            return TransferLTRUnivIDBlock(*this, id, layout, direction, 0, 0, nullptr);
        if (id == kLtrBlocks[1])
            return TransferLTRUnivIDAliasBlock(*this, id, layout, direction, 0, 0, nullptr);
        if (id == kLtrBlocks[2])
            return TransferLTRSiteRptrBlock(*this, id, layout, direction, 0, 0, nullptr);
        return TransferLTRSiteSystemBlock(*this, id, layout, direction, 0, 0, nullptr);
    }

    // Every site and list there can be, every repeater assigned, every ID
    // with an alias.
    void Fill()
    {
        // DbPart is given no document, so this document's context has to be current before the
        // first lookup.
        MakeContextCurrent();
        const CDbRecSet sites(DbPart(LTRSITE_RECSET));
        sites.AddRecordsAtEnd(kMost - sites.GetNumberOfRecords());
        for (int s = 1; s <= kMost; ++s) {
            const CDbRecSet repeaters(sites.GetRecord(s).Get_Part(LTRSITE_RPTR_RECSET));
            // No repeaters are added here: a site must come with its full number of them, and
            // likewise a list with its full number of IDs below.
            for (int r = 1; r <= kLtrRepeatersPerSite; ++r) {
                const Am_Object rptr = repeaters.GetRecord(r);
                rptr.Get_Object(LTRSITE_RPTR_ASSIGNED).Set(SLOT_VALUE, true);
                // Repeater 1 gets 851.0375 and repeater 20 gets 851.5125, with transmit 45 MHz
                // lower. All sites use the same frequencies.
                rptr.Get_Object(LTRSITE_RPTR_RX_FREQ).Set(SLOT_VALUE, 851.0125 + 0.025 * r);
                rptr.Get_Object(LTRSITE_RPTR_TX_FREQ).Set(SLOT_VALUE, 806.0125 + 0.025 * r);
            }
        }
        const CDbRecSet lists(DbPart(LTRUNIVID_RECSET));
        lists.AddRecordsAtEnd(kMost - lists.GetNumberOfRecords());
        for (int l = 1; l <= kMost; ++l) {
            const CDbRecSet ids(lists.GetRecord(l).Get_Part(LTRUNIVID_ITEM_RECSET));
            for (int i = 1; i <= kLtrIdsPerList; ++i) {
                // Shifts the IDs by 4 from list to list: list 1 starts at index 5 and list 31 at
                // 125. The highest index is 124 + kLtrIdsPerList, which the field's list must
                // still hold.
                ids.GetRecord(i).Get_Object(LTRUNIVID_RX_ID).Set(SLOT_LIST_INDEX, l * 4 + i);
                ids.GetRecord(i).Get_Object(LTRUNIVID_ALIAS).Set(SLOT_VALUE, Am_Value(std::string("ДИСПЕТЧЕР ") +
                                                                                     std::to_string(l)));
            }
        }
    }
};

// The personality record set at 31 personalities of 16 groups, and its
// group aliases copied into the flat record set.
void BM_BuildLtrPersonalities(benchmark::State& st)
{
    win::ScopedRecordingMessageBoxes boxes;
    ModelCaps caps;
    caps.maxLtrPers = kMost;
    caps.portable = 1;
    // No document exists in this benchmark, so the capabilities are made current by this scope
    // instead; caps is declared first and outlives it.
    ScopedCurrentModelCaps current(caps);
    for (auto _ : st) {
        Am_Object root = qelValueHolder.Create("ltr bench");
        // The new root is made current before the record sets are defined, since the build and the
        // alias copy below name their sets by key alone.
        SetDbRoot(root);
        root.Add_Part(LTRPER_GROUP_ALIAS_RECSET, DefineLTRPerGroupAliasDb());
        const CDbRecSet pers(DefineLTRPerDb());
        root.Add_Part(LTRPER_RECSET, pers);
        // Counts on a newly defined set holding one record, so 30 more give the 31 that the loop
        // reads. The groups are filled on the same assumption, 15 added to 1.
        pers.AddRecordsAtEnd(kMost - 1);
        for (int p = 1; p <= kMost; ++p)
            CDbRecSet(pers.GetRecord(p).Get_Part(LTRPER_GROUP_RECSET)).AddRecordsAtEnd(kLtrMaxGroups - 1);
        // Goes through 31 x 16 = 496 group aliases, one for each group of each personality.
        CopyChildAliasesToFlatRecs(LTRPER_RECSET, LTRPER_GROUP_RECSET, LTRGRP_ALIAS, LTRPER_GROUP_ALIAS_RECSET,
                                   LTRGRP_ALIAS_CP);
        benchmark::DoNotOptimize(CDbRecSet(root.Get_Part(LTRPER_GROUP_ALIAS_RECSET)).GetNumberOfRecords());
        // The root is detached before it is destroyed, so the current root never refers to a dead
        // object. Both steps fall inside the timed loop.
        SetDbRoot(Am_Object());
        root.Destroy();
    }
}
BENCHMARK(BM_BuildLtrPersonalities)->Unit(benchmark::kMillisecond);

// The site record set at 31 sites of 20 repeaters, with the frequency
// fields and formulas of an 800 MHz radio.
void BM_BuildLtrSites(benchmark::State& st)
{
    win::ScopedRecordingMessageBoxes boxes;
    for (auto _ : st) {
        // Made afresh in each iteration, so the time covers building the empty database, adding
        // the sites and destroying the document at the end of the body.
        LtrBenchDoc doc;
        doc.OnNewDocument();
        doc.MakeContextCurrent();
        const CDbRecSet sites(DbPart(LTRSITE_RECSET));
        sites.AddRecordsAtEnd(kMost - 1);
        benchmark::DoNotOptimize(sites.GetNumberOfRecords());
    }
}
BENCHMARK(BM_BuildLtrSites)->Unit(benchmark::kMillisecond);

void BM_PackLtrBlocks(benchmark::State& st)
{
    win::ScopedRecordingMessageBoxes boxes;
    LtrBenchDoc doc;
    doc.OnNewDocument();
    doc.Fill();
    // Built once outside the loop, so only the transfer into the blocks is timed.
    std::unique_ptr<CcgCpLayout> layout(doc.CreateCodeplugLayout(GUID(), 1, 0, "bench"));
    for (auto _ : st) {
        // Drops the result of the previous iteration, so every pack begins from the same state.
        doc.ClearPackCpDb();
        for (const CcgBlockID& id : kLtrBlocks)
            if (!doc.TransferLtr(id, layout.get(), UDC_PACK))
                st.SkipWithError("pack failed");
    }
}
BENCHMARK(BM_PackLtrBlocks)->Unit(benchmark::kMillisecond);

void BM_UnpackLtrBlocks(benchmark::State& st)
{
    win::ScopedRecordingMessageBoxes boxes;
    LtrBenchDoc source;
    source.OnNewDocument();
    source.Fill();
    // The version index set before packing has to agree with the one given to OpenFromImage below.
    source.SetSaveAsVersionIndex(1);
    std::vector<uint8_t> image;
    if (!source.PackCodeplug(image)) {
        st.SkipWithError("no image");
        return;
    }
    // A second document takes the image, so the unpack does not run on the records it was packed
    // from. Opening also gives it the unpack layout that the loop asks for.
    LtrBenchDoc doc;
    if (!doc.OpenFromImage(image, 1)) {
        st.SkipWithError("open failed");
        return;
    }
    for (auto _ : st) {
        for (const CcgBlockID& id : kLtrBlocks)
            if (!doc.TransferLtr(id, doc.GetUnpackLayout(), UDC_UNPACK))
                st.SkipWithError("unpack failed");
    }
}
BENCHMARK(BM_UnpackLtrBlocks)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
