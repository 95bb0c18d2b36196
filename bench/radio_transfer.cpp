// A full read and a full write (with the final check) of an 8128-byte image
// through the simulated radio at 9600 baud. Reports the bytes on the wire per
// image byte and the time against the line's own time for the image
// (image bytes x 10 bits / 9600). The ...WithDialog runs report their
// progress to the display's progress dialog (offscreen) and ask it at every
// frame whether to stop, as the program's transfers do.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "platform/dev/radio_link.h"
#include "platform/dev/radio_sim.h"
#include "platform/win/services.h"

#ifdef TAVIK_BENCH_WITH_DIALOG
#include "platform/qt/qt_display.h"
#include "platform/qt/qt_program_setup.h"

#include <QApplication>
#endif

namespace {

constexpr int kBaud = 9600;

struct Bench {
    std::unique_ptr<dev::RadioSim> sim;
    std::unique_ptr<dev::RadioLink> link;
    dev::Bytes image;

    explicit Bench(int baud) {
        dev::SimImageShape imageShape;  // 8128 bytes
        image = dev::BuildSimImage(imageShape);
        for (std::size_t i = 128; i < image.size(); ++i)
            image[i] = static_cast<std::uint8_t>(i * 7 + 3);
        sim = std::make_unique<dev::RadioSim>(image);
        sim->SetBaud(baud);
        sim->Start();
        dev::LinkOptions options;
        options.baud = kBaud;
        link = std::make_unique<dev::RadioLink>(options);
        link->Open(sim->DevicePath());
    }
};

// The progress dialog of the display, shown for each transfer.
class Dialog {
public:
    Dialog() {
#ifdef TAVIK_BENCH_WITH_DIALOG
        if (!QApplication::instance()) {
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            static int argc = 1;
            static char name[] = "bench_radio_transfer";
            static char* argv[] = {name, nullptr};
            new QApplication(argc, argv);
            qtd::PrepareApplication();
        }
        display_ = std::make_unique<qtd::Display>();
#endif
    }
    // Runs `transfer` on `link` inside the dialog.
    template <class Transfer> dev::LinkError Run(dev::RadioLink& link, const char* text, Transfer transfer) {
        win::ProgressScope scope(text);
        link.SetProgress([&scope](int percent) { scope.Step(percent); });
        link.SetCancel([&scope] { return scope.Cancelled(); });
        const dev::LinkError result = transfer();
        link.SetProgress({});
        link.SetCancel({});
        return result;
    }

private:
#ifdef TAVIK_BENCH_WITH_DIALOG
    std::unique_ptr<qtd::Display> display_;
#endif
};

void Report(benchmark::State& state, const dev::RadioLink& link, std::size_t imageBytes, std::size_t payloadBytes,
            double seconds, int runs, bool paced) {
    const auto& s = link.stats();
    const double wire = static_cast<double>(s.bytesOut + s.bytesIn) / runs;
    state.counters["wire_per_image_byte"] = wire / static_cast<double>(imageBytes);
    state.counters["wire_per_payload_byte"] = wire / static_cast<double>(payloadBytes);
    state.counters["retries"] = static_cast<double>(s.retries);
    if (paced) {
        const double lineTime = static_cast<double>(imageBytes) * 10.0 / kBaud;
        state.counters["time_vs_line"] = seconds / runs / lineTime;
        state.counters["time_vs_payload_line"] = seconds / runs / (static_cast<double>(payloadBytes) * 10.0 / kBaud);
    }
}

void FullRead(benchmark::State& state, int baud, bool withDialog = false) {
    Bench b(baud);
    std::unique_ptr<Dialog> dialog = withDialog ? std::make_unique<Dialog>() : nullptr;
    double seconds = 0;
    int runs = 0;
    b.link->ResetStats();
    for (auto _ : state) {
        dev::Bytes image;
        const auto start = std::chrono::steady_clock::now();
        const auto read = [&] { return b.link->ReadImage(image); };
        const dev::LinkError result = dialog ? dialog->Run(*b.link, "Считывание из радиостанции…", read) : read();
        if (result != dev::LinkError::None || image != b.image)
            state.SkipWithError("read failed");
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++runs;
    }
    Report(state, *b.link, b.image.size(), b.image.size(), seconds, runs, baud > 0);
    state.SetBytesProcessed(static_cast<std::int64_t>(b.image.size()) * runs);
}

void FullWrite(benchmark::State& state, int baud, bool withDialog = false) {
    Bench b(baud);
    std::unique_ptr<Dialog> dialog = withDialog ? std::make_unique<Dialog>() : nullptr;
    double seconds = 0;
    int runs = 0;
    b.link->ResetStats();
    for (auto _ : state) {
        b.image[1000] ^= 0xFF;
        const auto start = std::chrono::steady_clock::now();
        const auto write = [&] { return b.link->WriteImage(b.image, true); };
        if ((dialog ? dialog->Run(*b.link, "Запись в радиостанцию…", write) : write()) != dev::LinkError::None)
            state.SkipWithError("write failed");
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++runs;
    }
    // The read-only region stays in the radio; the write carries the rest.
    Report(state, *b.link, b.image.size(), b.image.size() - 128, seconds, runs, baud > 0);
    state.SetBytesProcessed(static_cast<std::int64_t>(b.image.size()) * runs);
}

void BM_FullRead9600(benchmark::State& state) { FullRead(state, kBaud); }
void BM_FullWriteVerify9600(benchmark::State& state) { FullWrite(state, kBaud); }
void BM_FullRead9600WithDialog(benchmark::State& state) { FullRead(state, kBaud, true); }
void BM_FullWriteVerify9600WithDialog(benchmark::State& state) { FullWrite(state, kBaud, true); }
// The same exchanges with the simulated line unpaced: what the link itself costs.
void BM_FullReadUnpaced(benchmark::State& state) { FullRead(state, 0); }
void BM_FullWriteVerifyUnpaced(benchmark::State& state) { FullWrite(state, 0); }

BENCHMARK(BM_FullRead9600)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_FullWriteVerify9600)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_FullRead9600WithDialog)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_FullWriteVerify9600WithDialog)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_FullReadUnpaced)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FullWriteVerifyUnpaced)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
