// The field database at the size of the largest radio: about 40 parts; record
// sets of 255 records with 50 fields each, most of them with formulas that
// read 2-5 other fields and a capability field; list fields of two sets
// synchronised with a 255-record set; a set of lists with a child set each.
//
// Figures: building it, destroying it (closing the document), one field edit
// with everything it triggers, an append, a delete and an insert at the front
// of the referenced set; the heap the built database holds per object.
//
//   bench_field_database                      Google Benchmark figures
//   bench_field_database --callgrind=OP       for valgrind --tool=callgrind
//        --collect-atstart=no: collects only OP (build, destroy, edit, append,
//        delete, insert) done 10 times, so that the instruction count per
//        operation is the collected total / 10 (--count=N: N times instead).
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/db/db.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define TOGGLE_COLLECT() CALLGRIND_TOGGLE_COLLECT
#else
#define TOGGLE_COLLECT() ((void)0)
#endif

namespace {

constexpr Am_Slot_Key CAPS = 4300, PERS = 4200, ZONES = 5400, SCANS = 5800, MEMBERS = 5820;
constexpr int kPlain = 10;     // plain int fields 1..10 of a record
constexpr int kComputed = 34;  // fields 11..44 with formulas on 801 (and 800 for some)
constexpr int kLists = 4;      // list fields 45..48
constexpr int kRanges = 2;     // range fields 49..50
constexpr Am_Slot_Key kSync1 = 61, kSync2 = 62;

// Applicability from k plain fields of the same record (tracked) and one
// capability field of the model-properties part (tracked).
template <int K>
Am_Value Applicable(Am_Constraint_Context& cc, Am_Object& self) {
    const int idx = self.Get_Key() % 100;
    int sum = 0;
    for (int j = 0; j < K; ++j) sum += self.Get_Sibling(cc, static_cast<Am_Slot_Key>((idx + j) % kPlain + 1)).Get(cc, SLOT_VALUE).AsInt();
    Am_Object record = self.Get_Owner();
    Am_Object root = record.Get_Owner().Get_Owner();
    bool cap = root.Get_Part(CAPS).Get_Part(static_cast<Am_Slot_Key>(1 + idx % 8)).Get(cc, SLOT_VALUE).AsBool();
    return cap && (sum % 3 != 1);
}
Am_Formula app2(Applicable<2>, "app2"), app3(Applicable<3>, "app3"), app4(Applicable<4>, "app4"),
    app5(Applicable<5>, "app5");

Am_Value Valid(Am_Constraint_Context& cc, Am_Object& self) {
    return self.Get_Sibling(cc, 1).Get(cc, SLOT_VALUE).AsInt() >= 0 && self.Get(cc, SLOT_APPLICABLE).AsBool();
}
Am_Formula validF(Valid, "valid");

// The install protocol of the system: prototype first, then every record.
void Install(const CDbRecSet& set, Am_Slot_Key field, Am_Slot_Key slot, const Am_Formula& f) {
    auto one = [&](const Am_Object& o) {
        Am_Object fld = o.Get_Part(field);
        fld.Set(slot, f);
        fld.Set_Single_Constraint_Mode(slot, false);
    };
    one(set.GetPrototype());
    for (int i = 1; i <= set.GetNumberOfRecords(); ++i) one(set.GetRecord(i));
}

Am_Object RecordPrototype(const char* name) {
    Am_Object proto = qelValueHolder.Create(name);
    for (int k = 1; k <= kPlain; ++k) proto.Add_Part(static_cast<Am_Slot_Key>(k), qelIntObj.Create());
    for (int k = kPlain + 1; k <= kPlain + kComputed; ++k) proto.Add_Part(static_cast<Am_Slot_Key>(k), qelBoolObj.Create());
    Am_Value_List items;
    for (const char* t : {"Станд.", "Оповещение 1", "Оповещение 2", "Оповещение 3", "Оповещение 4"}) items.Add(t);
    for (int k = 0; k < kLists; ++k)
        proto.Add_Part(static_cast<Am_Slot_Key>(kPlain + kComputed + 1 + k), CDbListInfo::Make(items, 1));
    for (int k = 0; k < kRanges; ++k)
        proto.Add_Part(static_cast<Am_Slot_Key>(kPlain + kComputed + kLists + 1 + k),
                       CDbRange::Make(Am_Value(0), Am_Value(100), Am_Value(50), Am_Value(5), 0, 0, nullptr, 0));
    return proto;
}

void InstallFormulas(const CDbRecSet& set) {
    const Am_Formula* fs[] = {&app2, &app3, &app4, &app5};
    for (int k = kPlain + 1; k <= kPlain + kComputed; ++k) {
        Install(set, static_cast<Am_Slot_Key>(k), SLOT_APPLICABLE, *fs[k % 4]);
        if (k % 3 == 0) Install(set, static_cast<Am_Slot_Key>(k), SLOT_VALID, validF);
    }
}

struct BigDb {
    Am_Object root;
    CDbRecSet pers;
    std::vector<CDbRecSet> holders;
    CDbRecSet scans;
};

BigDb Build(int records, int persRecords) {
    BigDb db;
    db.root = qelValueHolder.Create("База данных TavikUiDbCg");
    Am_Object caps = qelValueHolder.Create("Свойства модели");
    for (int k = 1; k <= 20; ++k) caps.Add_Part(static_cast<Am_Slot_Key>(k), qelBoolObj.Create().Set(SLOT_VALUE, true));
    db.root.Add_Part(CAPS, caps);

    db.pers = CDbRecSet::Make(1, 255, RecordPrototype("Персональность"), "персональности");
    db.pers.AddRecordsAtEnd(persRecords - 1);
    db.root.Add_Part(PERS, db.pers);
    InstallFormulas(db.pers);

    for (int h = 0; h < 2; ++h) {
        CDbRecSet set = CDbRecSet::Make(1, 255, RecordPrototype("Держатель"), "держатели");
        set.AddRecordsAtEnd(records - 1);
        db.root.Add_Part(static_cast<Am_Slot_Key>(ZONES + h), set);
        InstallFormulas(set);
        Am_Value_List fixed;
        fixed.Add("Нет");
        dbQelSetUpListRecRefSyncInRecords(set, db.pers, kSync1, "Конвенциональн-%d", fixed, 1, 1, true);
        dbQelSetUpListRecRefSyncInRecords(set, db.pers, kSync2, "Конвенциональн-%d", fixed, 1, 1, true);
        for (int i = 1; i <= set.GetNumberOfRecords(); ++i) {
            CDbListInfo(set.GetRecord(i).Get_Part(kSync1)).SetIndex(1 + (i % persRecords) + 1);
            CDbListInfo(set.GetRecord(i).Get_Part(kSync2)).SetIndex(1 + ((i * 7) % persRecords) + 1);
        }
        db.holders.push_back(set);
    }

    // Scan lists: 16 lists of 16 members, each member listing the personalities.
    Am_Object member = qelValueHolder.Create("Член");
    member.Add_Part(1, qelIntObj.Create()).Add_Part(2, qelBoolObj.Create());
    Am_Object scan = qelValueHolder.Create("Список");
    scan.Add_Part(1, qelStringObj.Create()).Add_Part(MEMBERS, CDbRecSet::Make(16, 16, member, "члены"));
    db.scans = CDbRecSet::Make(1, 16, scan, "списки");
    db.scans.AddRecordsAtEnd(15);
    db.root.Add_Part(SCANS, db.scans);
    dbQelSetUpListRecRefSyncInChildRecords(db.scans, MEMBERS, db.pers, 3, "Конвенциональн-%d", Am_Value_List(), 1, 1, true);

    // Non-record parts.
    for (int p = 0; p < 35; ++p) {
        Am_Object obj = qelValueHolder.Create("Объект");
        for (int k = 1; k <= 20; ++k) obj.Add_Part(static_cast<Am_Slot_Key>(k), qelIntObj.Create());
        for (int k = 11; k <= 15; ++k) {
            obj.Get_Part(static_cast<Am_Slot_Key>(k)).Set(SLOT_APPLICABLE, app3);
            obj.Get_Part(static_cast<Am_Slot_Key>(k)).Set_Single_Constraint_Mode(SLOT_APPLICABLE, false);
        }
        db.root.Add_Part(static_cast<Am_Slot_Key>(6000 + p), obj);
        if (p < 5) dbQelSetUpListRecRefSyncInNonRec(obj, db.pers, 30, "Конвенциональн-%d", Am_Value_List(), 1, 1, true);
    }
    return db;
}

// A build leaves nothing behind once destroyed.
void Destroy(BigDb& db) { db.root.Destroy(); }

BigDb& Shared(int records) {
    static BigDb small, big;
    BigDb& db = records == 255 ? big : small;
    if (!db.root.Valid()) db = Build(records, 254);
    return db;
}

// Heap in use: the arena and the blocks the allocator maps on their own.
std::size_t HeapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

void BM_Build(benchmark::State& state) {
    double objects = 0, bytes = 0;
    for (auto _ : state) {
        const unsigned long objectsBefore = Am_Get_Engine_Stats().objects;
        const std::size_t heapBefore = HeapInUse();
        BigDb db = Build(255, 254);
        state.PauseTiming();
        // The first build counts: later ones reuse the pools the first one filled.
        if (objects == 0) {
            objects = static_cast<double>(Am_Get_Engine_Stats().objects - objectsBefore);
            bytes = static_cast<double>(HeapInUse() - heapBefore);
        }
        Destroy(db);
        state.ResumeTiming();
    }
    // The heap the built database holds (pools included) per object it has.
    state.counters["objects"] = objects;
    state.counters["bytes/object"] = objects > 0 ? bytes / objects : 0;
    state.counters["left"] = static_cast<double>(Am_Get_Engine_Stats().objects);
}
BENCHMARK(BM_Build)->Unit(benchmark::kMillisecond)->Iterations(10);

// Closing the document: the whole database goes.
void BM_Destroy(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        BigDb db = Build(255, 254);
        state.ResumeTiming();
        Destroy(db);
    }
}
BENCHMARK(BM_Destroy)->Unit(benchmark::kMillisecond)->Iterations(10);

// One field edit in a record of a holder set: the formulas of that record
// that read it recompute (about 15), nothing else.
void BM_EditField(benchmark::State& state) {
    BigDb& db = Shared(static_cast<int>(state.range(0)));
    Am_Object field = db.holders[0].GetRecord(db.holders[0].GetNumberOfRecords() / 2).Get_Part(3);
    int v = 0;
    const unsigned long before = Am_Get_Engine_Stats().evaluations;
    for (auto _ : state) field.Set(SLOT_VALUE, ++v);
    state.counters["evals/edit"] =
        static_cast<double>(Am_Get_Engine_Stats().evaluations - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_EditField)->Arg(64)->Arg(255)->Unit(benchmark::kMicrosecond);

// A list selection through its value (908 -> 907 -> reference).
void BM_EditSyncedList(benchmark::State& state) {
    BigDb& db = Shared(255);
    Am_Object field = db.holders[0].GetRecord(100).Get_Part(kSync1);
    int v = 0;
    for (auto _ : state) field.Set(SLOT_VALUE, "Конвенциональн-" + std::to_string(1 + (++v % 200)));
}
BENCHMARK(BM_EditSyncedList)->Unit(benchmark::kMicrosecond);

void BM_Append(benchmark::State& state) {
    BigDb& db = Shared(255);
    for (auto _ : state) {
        db.pers.AddRecordsAtEnd(1);
        state.PauseTiming();
        db.pers.DeleteRecords(255, 1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Append)->Unit(benchmark::kMicrosecond);

void BM_Delete(benchmark::State& state) {
    BigDb& db = Shared(255);
    for (auto _ : state) {
        db.pers.DeleteRecords(200, 1);
        state.PauseTiming();
        db.pers.InsertRecords(200, 1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Delete)->Unit(benchmark::kMicrosecond);

// The worst structural edit: every record of the referenced set is renumbered
// and every reference into it follows.
void BM_InsertAtFront(benchmark::State& state) {
    BigDb& db = Shared(255);
    for (auto _ : state) {
        db.pers.InsertRecords(1, 1);
        state.PauseTiming();
        db.pers.DeleteRecords(1, 1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InsertAtFront)->Unit(benchmark::kMicrosecond);

int CallgrindRun(const std::string& op, int n) {
    struct Report {
        unsigned long evals = Am_Get_Engine_Stats().evaluations;
        const std::string& name;
        int n;
        Report(const std::string& op, int count) : name(op), n(count) {}
        ~Report() {
            std::fprintf(stderr, "%s: %.1f formula evaluations per operation (setup included)\n", name.c_str(),
                         static_cast<double>(Am_Get_Engine_Stats().evaluations - evals) / n);
        }
    } report(op, n);
    if (op == "build" || op == "destroy") {
        const bool build = op == "build";
        for (int i = 0; i < n; ++i) {
            if (build) TOGGLE_COLLECT();
            BigDb db = Build(255, 254);
            TOGGLE_COLLECT();
            Destroy(db);
            if (!build) TOGGLE_COLLECT();
        }
        return 0;
    }
    BigDb db = Build(255, 254);
    Am_Object field = db.holders[0].GetRecord(128).Get_Part(3);
    for (int i = 0; i < n; ++i) {
        if (op == "edit") {
            TOGGLE_COLLECT();
            field.Set(SLOT_VALUE, i + 1);
            TOGGLE_COLLECT();
        } else if (op == "append") {
            TOGGLE_COLLECT();
            db.pers.AddRecordsAtEnd(1);
            TOGGLE_COLLECT();
            db.pers.DeleteRecords(255, 1);
        } else if (op == "delete") {
            TOGGLE_COLLECT();
            db.pers.DeleteRecords(200, 1);
            TOGGLE_COLLECT();
            db.pers.InsertRecords(200, 1);
        } else if (op == "insert") {
            TOGGLE_COLLECT();
            db.pers.InsertRecords(1, 1);
            TOGGLE_COLLECT();
            db.pers.DeleteRecords(1, 1);
        } else {
            std::fprintf(stderr, "unknown operation %s\n", op.c_str());
            return 2;
        }
    }
    Destroy(db);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    int count = 10;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--count=", 8) == 0) count = std::max(1, std::atoi(argv[i] + 8));
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--callgrind=", 12) == 0) return CallgrindRun(argv[i] + 12, count);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
