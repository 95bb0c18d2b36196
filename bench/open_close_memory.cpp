// Memory over many opens and closes: each preset's codeplug (the model
// presets of the integration tests, every record set at its largest count)
// opened into a new document and closed again, 200 times. Counters per
// preset: the live objects of the field database and the resident memory of
// the process after the first close and after the last one. A codeplug that
// leaves nothing behind shows the same figures at both ends.
//
//   bench_open_close_memory                              # every preset
//   bench_open_close_memory --benchmark_filter='/1$'     # one preset by number
#include "tests/integration/presets.h"

#include "largest_codeplug.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr int kCycles = 200;

// The resident memory of the process, in kilobytes.
double ResidentKb()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / 1024.0;
}

// The preset's codeplug files, made once per preset.
class PresetFiles {
public:
    PresetFiles()
    {
        win::SetMessageBoxService(&boxes_);
        RegisterDocStrings();
        folder_ = std::filesystem::temp_directory_path() / ("tavik-bench-memory-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    ~PresetFiles()
    {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
        win::SetMessageBoxService(nullptr);
    }
    PresetFiles(const PresetFiles&) = delete;
    PresetFiles& operator=(const PresetFiles&) = delete;

    // The codeplug of preset i, or empty (with the reason) when it could not be made.
    std::string Of(std::size_t i, std::string& why)
    {
        if (auto it = made_.find(i); it != made_.end())
            return it->second;
        const std::string path = Path("preset" + std::to_string(i) + ".cpg");
        if (integ::MakePresetFile(integ::Presets()[i], path, Path("model.cpg"), why) <= 0)
            return {};
        made_[i] = path;
        return path;
    }

private:
    std::string Path(const std::string& name) const { return win::Utf8ToCp1251((folder_ / name).u8string()); }

    bench::SilentBoxes boxes_;
    integ::FixedDate date_;
    integ::RightPassword password_;
    std::filesystem::path folder_;
    std::map<std::size_t, std::string> made_;
};

PresetFiles& Files()
{
    static PresetFiles files;
    return files;
}

// One open and close as the program does them: the document clears its
// contents and deletes itself.
bool OpenAndClose(const std::string& path)
{
    auto* doc = new CTavikDoc;
    const bool opened = doc->OnOpenDocument(path.c_str()) != FALSE;
    doc->OnCloseDocument();
    return opened;
}

void BM_OpenCloseMemory(benchmark::State& state)
{
    const auto i = static_cast<std::size_t>(state.range(0));
    std::string why;
    const std::string path = Files().Of(i, why);
    state.SetLabel(integ::PresetName(integ::Presets()[i]));
    if (path.empty() || !OpenAndClose(path)) {
        state.SkipWithError(("the preset's codeplug could not be made or opened: " + why).c_str());
        return;
    }
    const double objectsAtStart = static_cast<double>(Am_Get_Engine_Stats().objects);
    const double residentAtStart = ResidentKb();
    int cycles = 1;
    for (auto _ : state) {
        if (!OpenAndClose(path)) {
            state.SkipWithError("an open failed");
            return;
        }
        ++cycles;
    }
    state.counters["cycles"] = cycles;
    state.counters["objects_start"] = objectsAtStart;
    state.counters["objects_end"] = static_cast<double>(Am_Get_Engine_Stats().objects);
    state.counters["rss_start_kb"] = residentAtStart;
    state.counters["rss_end_kb"] = ResidentKb();
}
BENCHMARK(BM_OpenCloseMemory)
    ->DenseRange(0, static_cast<int>(integ::Presets().size()) - 1)
    ->Iterations(kCycles - 1)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
