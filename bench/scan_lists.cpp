// Scan lists at their largest: 16 lists of 16 members over 99 conventional
// and 15 JX personalities of 16 groups. The recompute after deleting a
// conventional personality that every member and every transmit channel
// names (each is renumbered), one field edit with its recomputes, and the
// fill of the 14-column table of every list.
//
//   bench_scan_lists
#include "bench_doc.h"

#include "common/formula_install.h"
#include "conventional/conventional.h"
#include "conventional/scan_db.h"
#include "conventional/scan_windows.h"
#include "platform/win/msgbox.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kCnvPers = 99;
constexpr int kLtrPers = 15;

class ScanBenchDoc : public BenchDoc {
public:
    ScanBenchDoc()
    {
        caps.ltrCapable = 1;
        caps.maxLtrPers = kLtrPers;
        dbPaths = {{MDF_PART, 0, 0}, {SCAN_RECSET, 1, 0}, {SCAN_MEM_RECSET, 1, SCAN_RECSET}};
    }
    Am_Object CreateDatabase(int a, int b) override
    {
        RegisterScanSlotKeys(a, b);
        Am_Object root = IdentityRoot(a, b, "scan", [](const Am_Object& mdf) {
            mdf.Get_Object(MDF_LTR_CAPABLE).Set(SLOT_VALUE, Am_Value(true));
            mdf.Get_Object(MDF_DISPLAY).Set(SLOT_LIST_INDEX, Am_Value(2));
            mdf.Get_Object(MDF_SCAN_PRIORITY).Set(SLOT_LIST_INDEX, Am_Value(3));
        });
        root.Add_Part(SCAN_RECSET, DefineScanDb());

        Am_Object cnv = qelValueHolder.Create("cnv");
        cnv.Add_Part(kScanCnvPerAlias, qelStringObj.Create().Set(SLOT_VALUE, Am_Value(std::string("CNV"))));
        const CDbRecSet cnvSet = CDbRecSet::Make(1, kCnvPers + 1, cnv);
        cnvSet.AddRecordsAtEnd(kCnvPers - 1);
        root.Add_Part(kScanCnvPerPart, cnvSet);

        Am_Object group = qelValueHolder.Create("group");
        group.Add_Part(kScanLtrGroupAlias, qelStringObj.Create().Set(SLOT_VALUE, Am_Value(std::string("GRP"))));
        Am_Object ltr = qelValueHolder.Create("ltr");
        ltr.Add_Part(kScanLtrGroupSet, CDbRecSet::Make(16, 16, group));
        root.Add_Part(kScanLtrPerPart, CDbRecSet::Make(kLtrPers, kLtrPers, ltr));

        SetupScanRecRefSyncs();
        SetupScanConstraints();
        return root;
    }
    // Every list and member names the last conventional personality, but
    // member 2 of each list names a JX personality and group.
    void Fill()
    {
        New();
        const CDbRecSet lists(GetDatabase().Get_Part(SCAN_RECSET));
        lists.AddRecordsAtEnd(kScanMaxLists - 1);
        SetFormulaOnChildRecSetField(lists, lists.GetPrototype(), SCAN_MEM_RECSET, SCAN_MEM_ALL_GROUPS, SLOT_VALUE,
                                     updateSysAllGrpScan);
        Am_Edit_Scope scope;
        const std::string last = "Конвенциональн-" + std::to_string(kCnvPers);
        for (int l = 1; l <= lists.GetNumberOfRecords(); ++l) {
            Choose(lists.GetRecord(l), SCAN_TX_PER, last);
            const CDbRecSet members(lists.GetRecord(l).Get_Part(SCAN_MEM_RECSET));
            for (int m = 1; m <= members.GetNumberOfRecords(); ++m)
                Choose(members.GetRecord(m), SCAN_MEM_PER, m == 2 ? "Транкинг JX-15" : last);
        }
    }
    static void Choose(const Am_Object& record, Am_Slot_Key key, const std::string& text)
    {
        const CDbListInfo list(record.Get_Object(key));
        list.SetIndex(list.GetIndexForValue(Am_Value(text)));
    }
};

void BM_DeleteANamedPersonality(benchmark::State& state)
{
    ScanBenchDoc doc;
    doc.Fill();
    const CDbRecSet personalities(DbPart(kScanCnvPerPart));
    for (auto _ : state) {
        personalities.DeleteRecords(1);   // every list and member is renumbered
        state.PauseTiming();
        personalities.InsertRecords(1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteANamedPersonality)->Unit(benchmark::kMillisecond);

void BM_FieldEdit(benchmark::State& state)
{
    ScanBenchDoc doc;
    doc.Fill();
    const Am_Object list = CDbRecSet(DbPart(SCAN_RECSET)).GetRecord(1);
    const Am_Object member = CDbRecSet(list.Get_Part(SCAN_MEM_RECSET)).GetRecord(1);
    bool selected = false;
    for (auto _ : state) {
        // Member 1 between a personality and "Выбранная": the companions, the
        // alias, the group and priority 1 follow.
        CDbListInfo(member.Get_Object(SCAN_MEM_PER)).SetIndex(selected ? 3 : 2);
        selected = !selected;
    }
}
BENCHMARK(BM_FieldEdit)->Unit(benchmark::kMicrosecond);

void BM_FillTheTable(benchmark::State& state)
{
    win::ScopedRecordingMessageBoxes boxes;
    ScanBenchDoc doc;
    doc.Fill();
    RegisterScanWinReps(doc);
    RegisterScanTblWinReps(doc);
    const BenchHost host;
    auto* table = new CScanTblDlg(ID_FUNC_SCAN, IDS_SCAN_CAPTION, SCAN_RECSET, host.Get(), 1);
    for (auto _ : state)
        table->FillTable();
    table->DestroyWindow();
}
BENCHMARK(BM_FillTheTable)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
