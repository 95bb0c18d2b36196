// Record-set edits with the codeplug's tree window open on the screen: the
// whole program on an offscreen display (the display driver in the loop),
// the richest codeplug of the tests and one with 255 conventional
// personalities and as many Zuv calls as its 16 KB then hold, the record
// nodes of both sets unfolded. A set at its most records is measured one
// record short (an insert into 254 personalities makes 255). Timed: an
// insert and a delete at record 1 and an append at the end of each set, the
// tree and the screen brought up to date as the program does before the
// next input. The user counters say how often the tree brought a
// record-set node up to date (refreshes) and how many record nodes it
// added, removed and renamed, per edit.
//
//   QT_QPA_PLATFORM=offscreen bench_tree_edits
//   TAVIK_BENCH_WINDOWS=record (or table) bench_tree_edits
//       the window of each set open as well, at its first record (or as its
//       table), as a technician edits them
//   bench_tree_edits --callgrind=<benchmark name>   one edit of that
//       benchmark, for an instruction count of EditOnce under callgrind
//       (scripts/bench.sh --instructions)
#include "app/app_ids.h"
#include "app/main_frame.h"
#include "app/tavik_app.h"
#include "bench/largest_codeplug.h"
#include "conventional/cnvper_db.h"
#include "document/doc_versions.h"
#include "document/tavik_doc.h"
#include "platform/db/db_user_set.h"
#include "platform/qt/qt_display.h"
#include "platform/qt/qt_program_setup.h"
#include "platform/ud/ud_tree.h"
#include "platform/ui/ui_frames.h"
#include "platform/ui/ui_mainfrm.h"
#include "platform/win/codepage.h"
#include "platform/win/msgbox.h"
#include "platform/win/registry.h"
#include "platform/win/resources.h"
#include "signalling/zuvcall_db.h"

#include <QApplication>
#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

#ifndef TAVIK_SOURCE_DIR_PATH
#define TAVIK_SOURCE_DIR_PATH "."
#endif

std::filesystem::path RichestFile()
{
    return std::filesystem::path(TAVIK_SOURCE_DIR_PATH) / "tests" / "udc" / "fuzz" / "corpus" / "long-file-richest.cpg";
}

std::string Cp(const std::filesystem::path& path) { return win::Utf8ToCp1251(path.u8string()); }

// The richest codeplug with 255 conventional personalities and as many Zuv
// calls as the codeplug then holds (the most it may have, taken off the end
// 8 at a time until it saves), its other record sets down to one record,
// saved to `out`. False, with the reason in `why`, when it could
// not be made.
bool MakeLargest(const std::filesystem::path& out, std::string& why)
{
    // The boxes answered while the codeplug is made (the display answers
    // them later); the last text says why it could not be.
    bench::SilentBoxes boxes;
    win::SetMessageBoxService(&boxes);
    RegisterDocStrings();
    bool saved = false;
    {
        CTavikDoc doc;
        if (doc.OnOpenDocument(Cp(RichestFile()).c_str())) {
            doc.MakeContextCurrent();
            const Am_Object root = doc.GetDatabase();
            const CDbRecSet personalities(root.Get_Part(CNVPER_RECSET));
            const CDbRecSet zuvCalls(root.Get_Part(ZUVCALL_RECSET));
            if (const int room = 255 - personalities.GetNumberOfRecords(); room > 0)
                personalities.AddRecordsAtEnd(room);
            // Room for them: the other sets down to one record (or their fewest).
            for (Am_Slot_Key key : root.Get_Part_Keys()) {
                if (key == CNVPER_RECSET || key == ZUVCALL_RECSET || !CDbRecSet::Is(root.Get_Part(key))) continue;
                const CDbRecSet other(root.Get_Part(key));
                if (const int off = other.GetNumberOfRecords() - std::max(other.GetMinRecords(), 1); off > 0)
                    other.DeleteRecords(other.GetNumberOfRecords() - off + 1, off);
            }
            if (const int room = zuvCalls.GetMaxRecords() - zuvCalls.GetNumberOfRecords(); room > 0)
                zuvCalls.AddRecordsAtEnd(room);
            if (personalities.GetNumberOfRecords() != 255)
                boxes.last = "the personalities hold at most " + std::to_string(personalities.GetMaxRecords());
            else
                while (!(saved = doc.OnSaveDocument(Cp(out).c_str()) != FALSE)) {
                    const int calls = zuvCalls.GetNumberOfRecords();
                    const int off = std::min(8, calls - zuvCalls.GetMinRecords());
                    if (off <= 0 || !zuvCalls.DeleteRecords(calls - off + 1, off)) break;
                }
        }
    }
    why = win::Cp1251ToUtf8(boxes.last);
    win::SetMessageBoxService(nullptr);
    win::ClearResources();
    return saved;
}

// The program on the display with both codeplugs open, each in its tree.
class World {
public:
    struct Open {
        CTavikDoc* doc = nullptr;
        CudTreeVw* tree = nullptr;
    };

    // With the richest codeplug open, or the 255-personality one, or both.
    World(bool withRichest, bool withLargest)
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        folder_ = std::filesystem::temp_directory_path() / ("tavik-bench-tree-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        const std::filesystem::path largest = folder_ / "largest.cpg";
        if (std::string why; withLargest && !MakeLargest(largest, why)) {
            why_ = "the 255-personality codeplug could not be made: " + why;
            return;
        }
        const std::filesystem::path richest = folder_ / "richest.cpg";
        std::filesystem::copy_file(RichestFile(), richest);

        static int argc = 1;
        static char name[] = "bench_tree_edits";
        static char* argv[] = {name, nullptr};
        qt_ = std::make_unique<QApplication>(argc, argv);
        qtd::PrepareApplication();
        registry_ = std::make_unique<win::ScopedTemporaryRegistry>();
        CUiMFrmWnd::ResetOptions();
        qtd::DisplayOptions options;
        options.autoAnswer = true;
        display_ = std::make_unique<qtd::Display>(options);
        app_ = std::make_unique<CTavikApp>();
        static char appName[] = "tavik";
        char* appArgv[] = {appName, nullptr};
        app_->SetCommandLine(1, appArgv);
        if (!app_->InitInstance()) {
            why_ = "the program did not start";
            return;
        }
        Settle();
        if (withRichest) richest_ = OpenCodeplug(richest);
        if (withLargest) largest_ = OpenCodeplug(largest);
        if ((withRichest && !richest_.tree) || (withLargest && !largest_.tree))
            why_ = "a codeplug did not open in its tree";
    }
    ~World()
    {
        if (app_) {
            app_->ExitInstance();
            app_.reset();
        }
        win::PumpMessages();
        for (HWND top : win::TopLevelWindows()) DestroyWindow(top);
        win::PumpMessages();
        display_.reset();
        registry_.reset();
        win::ClearResources();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    const std::string& Why() const { return why_; }
    const Open& Richest() const { return richest_; }
    const Open& Largest() const { return largest_; }

    // What the program does once an edit is made, before the next input:
    // its messages handled, the screen brought up to date and drawn.
    void Settle()
    {
        win::PumpMessages();
        display_->Flush();
        QCoreApplication::processEvents();
    }

private:
    Open OpenCodeplug(const std::filesystem::path& path)
    {
        Open open;
        open.doc = dynamic_cast<CTavikDoc*>(app_->OpenDocumentFile(Cp(path).c_str()));
        Settle();
        if (!open.doc) return open;
        for (CMDIChildWnd* child : app_->GetMainFrame()->GetMDIChildren()) {
            auto* frame = DYNAMIC_DOWNCAST(CUiMChWnd, child);
            if (frame && frame->GetWindowId() == ID_SHOW_TREE && frame->GetActiveDocument() == open.doc)
                open.tree = dynamic_cast<CudTreeVw*>(frame->GetActiveView());
        }
        if (!open.tree) return open;
        // The records of both sets in sight, as a technician unfolds them.
        for (Am_Slot_Key part : {CNVPER_RECSET, ZUVCALL_RECSET})
            if (HTREEITEM node = open.tree->FindRecSetNode(part)) open.tree->GetTreeCtrl().Expand(node, TVE_EXPAND);
        Settle();
        // The window of each set as well, where asked.
        const char* windows = std::getenv("TAVIK_BENCH_WINDOWS");
        const std::string with = windows ? windows : "";
        if (with != "record" && with != "table") return open;
        for (Am_Slot_Key part : {CNVPER_RECSET, ZUVCALL_RECSET}) {
            HTREEITEM node = open.tree->FindRecSetNode(part);
            if (!node || !open.tree->LaunchNode(open.tree->GetTreeCtrl().GetChildItem(node))) continue;
            Settle();
            CMDIChildWnd* window = app_->GetMainFrame()->MDIGetActive();
            if (with == "table" && window && window->GetActiveView())
                ::SendMessage(window->GetActiveView()->m_hWnd, WM_COMMAND, MAKEWPARAM(ID_UI_VIEW_TABLE, 0), 0);
            Settle();
        }
        return open;
    }

    std::filesystem::path folder_;
    std::string why_;
    std::unique_ptr<QApplication> qt_;
    std::unique_ptr<win::ScopedTemporaryRegistry> registry_;
    std::unique_ptr<qtd::Display> display_;
    std::unique_ptr<CTavikApp> app_;
    Open richest_, largest_;
};

// The program as the first call asks for it (both codeplugs open by default).
World& TheWorld(bool withRichest = true, bool withLargest = true)
{
    static World world(withRichest, withLargest);
    return world;
}

enum class Edit { InsertFirst, DeleteFirst, Append };

CDbRecSet SetOf(const World::Open& open, Am_Slot_Key part)
{
    open.doc->MakeContextCurrent();
    return CDbRecSet(open.doc->GetDatabase().Get_Part(part));
}

// The edit as a window's command makes it (a user's action), and the
// program brought up to date after it. Kept out of line: callgrind counts
// what runs inside it.
__attribute__((noinline)) bool EditOnce(World& world, const CDbRecSet& set, Edit edit)
{
    bool ok = false;
    {
        CDbUserAction action;
        switch (edit) {
        case Edit::InsertFirst: ok = set.InsertRecords(1, 1); break;
        case Edit::DeleteFirst: ok = set.DeleteRecords(1, 1); break;
        case Edit::Append: ok = set.AddRecordsAtEnd(1); break;
        }
    }
    world.Settle();
    return ok;
}

// The edit taken back (not measured): the set has its records again.
__attribute__((noinline)) void UndoOnce(World& world, const CDbRecSet& set, Edit edit)
{
    {
        CDbUserAction action;
        switch (edit) {
        case Edit::InsertFirst: set.DeleteRecords(1, 1); break;
        case Edit::DeleteFirst: set.InsertRecords(1, 1); break;
        case Edit::Append: set.DeleteRecords(set.GetNumberOfRecords(), 1); break;
        }
    }
    world.Settle();
}

// An insert is measured on a set one record short of the codeplug's count
// where the set is full.
void MakeRoom(World& world, const CDbRecSet& set, Edit edit)
{
    if (edit == Edit::DeleteFirst || set.CanAdd(1)) return;
    {
        CDbUserAction action;
        set.DeleteRecords(set.GetNumberOfRecords(), 1);
    }
    world.Settle();
}

void BM_TreeEdit(benchmark::State& state, bool largest, Am_Slot_Key part, Edit edit)
{
    World& world = TheWorld();
    if (!world.Why().empty()) {
        state.SkipWithError(world.Why().c_str());
        return;
    }
    const World::Open& open = largest ? world.Largest() : world.Richest();
    const CDbRecSet set = SetOf(open, part);
    MakeRoom(world, set, edit);
    const CudTreeVw::RecNodeCounts before = open.tree->GetRecNodeCounts();
    const int records = set.GetNumberOfRecords();
    for (auto _ : state) {
        if (!EditOnce(world, set, edit)) {
            state.SkipWithError("the edit was refused");
            break;
        }
        state.PauseTiming();
        UndoOnce(world, set, edit);
        state.ResumeTiming();
    }
    // The undo is an edit of the same size: each iteration made two.
    const CudTreeVw::RecNodeCounts after = open.tree->GetRecNodeCounts();
    const double edits = 2.0 * static_cast<double>(state.iterations());
    state.counters["records"] = records;
    state.counters["refreshes"] = static_cast<double>(after.refreshes - before.refreshes) / edits;
    state.counters["added"] = static_cast<double>(after.added - before.added) / edits;
    state.counters["removed"] = static_cast<double>(after.removed - before.removed) / edits;
    state.counters["relabelled"] = static_cast<double>(after.relabelled - before.relabelled) / edits;
}

struct Case {
    const char* name;
    bool largest;
    Am_Slot_Key part;
    Edit edit;
};

const std::vector<Case>& Cases()
{
    static const std::vector<Case> cases = [] {
        std::vector<Case> all;
        const struct {
            const char* name;
            bool largest;
        } files[] = {{"richest", false}, {"largest", true}};
        const struct {
            const char* name;
            Am_Slot_Key part;
        } sets[] = {{"cnvper", CNVPER_RECSET}, {"zuvcall", ZUVCALL_RECSET}};
        const struct {
            const char* name;
            Edit edit;
        } edits[] = {{"insert_first", Edit::InsertFirst}, {"delete_first", Edit::DeleteFirst}, {"append", Edit::Append}};
        static std::vector<std::string> names; // the benchmark library keeps the pointers
        names.reserve(12);
        for (const auto& f : files)
            for (const auto& s : sets)
                for (const auto& e : edits) {
                    names.push_back(std::string("BM_TreeEdit/") + f.name + "/" + s.name + "/" + e.name);
                    all.push_back({names.back().c_str(), f.largest, s.part, e.edit});
                }
        return all;
    }();
    return cases;
}

} // namespace

int main(int argc, char** argv)
{
    // --callgrind=<name>: one edit of that benchmark and nothing else.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--callgrind=", 0) != 0) continue;
        const std::string wanted = arg.substr(12);
        for (const Case& c : Cases()) {
            if (wanted != c.name) continue;
            World& world = TheWorld(!c.largest, c.largest);
            if (!world.Why().empty()) {
                std::fprintf(stderr, "%s\n", world.Why().c_str());
                return 1;
            }
            const World::Open& open = c.largest ? world.Largest() : world.Richest();
            const CDbRecSet set = SetOf(open, c.part);
            MakeRoom(world, set, c.edit);
            if (!EditOnce(world, set, c.edit)) return 1;
            UndoOnce(world, set, c.edit);
            return 0;
        }
        std::fprintf(stderr, "no benchmark %s\n", wanted.c_str());
        return 1;
    }
    for (const Case& c : Cases())
        benchmark::RegisterBenchmark(c.name,
                                     [c](benchmark::State& state) { BM_TreeEdit(state, c.largest, c.part, c.edit); })
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
