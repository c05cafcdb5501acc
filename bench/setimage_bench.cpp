// Cost of handing the largest accepted page to the engine (32768 x 2288, 24-bit, about 225 MB,
// one text zone and one ignore zone) against copying the same bitmap once with memcpy.
//
// SetImage necessarily builds its image in fresh memory, whose first-touch page faults cost about
// as much as the copy itself; "fresh copy" (allocate, memcpy, free) shows that share.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "iris16_api/IrisOrvaneAPI.h"
#include "job/JobOptions.h"
#include "tests/support/ScriptedRecognizer.h"

namespace {

constexpr unsigned int kWidth = 32768;
constexpr unsigned int kHeight = 2288;
constexpr unsigned int kStride = kWidth * 3;
constexpr std::size_t kBitmapBytes = std::size_t{kStride} * kHeight;
constexpr int kJobPixelFormat = 1;
constexpr unsigned int kDpi = 300;

const std::vector<unsigned char>& Bitmap() {
    static const std::vector<unsigned char> bitmap = [] {
        std::vector<unsigned char> bytes(kBitmapBytes);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            bytes[i] = static_cast<unsigned char>(i * 131 % 251);
        }
        return bytes;
    }();
    return bitmap;
}

void BM_SetImage(benchmark::State& state) {
    const orv::test::ScopedRecognizer installed(std::make_shared<orv::test::ScriptedRecognizer>());
    const orv::JobOptions options;
    std::ostringstream console;
    orv::iris::OrvaneAPI api(console);
    api.Initialize(options);
    api.SetTextZones({1000, 200, 20000, 1500});
    api.SetIgnoreZones({5000, 500, 2000, 300});
    const std::vector<unsigned char>& bitmap = Bitmap();
    for (auto _ : state) {
        api.SetImage(bitmap.data(), kWidth, kHeight, kJobPixelFormat, kStride, kDpi);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBitmapBytes));
}

void BM_Memcpy(benchmark::State& state) {
    const std::vector<unsigned char>& bitmap = Bitmap();
    std::vector<unsigned char> copy(kBitmapBytes, 1);
    for (auto _ : state) {
        std::memcpy(copy.data(), bitmap.data(), kBitmapBytes);
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBitmapBytes));
}

void BM_FreshCopy(benchmark::State& state) {
    const std::vector<unsigned char>& bitmap = Bitmap();
    for (auto _ : state) {
        const std::unique_ptr<unsigned char[]> copy(new unsigned char[kBitmapBytes]);
        std::memcpy(copy.get(), bitmap.data(), kBitmapBytes);
        benchmark::DoNotOptimize(copy.get());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBitmapBytes));
}

// Long enough that the first touches of never-used memory do not decide the figures.
constexpr double kMinSeconds = 3.0;
BENCHMARK(BM_SetImage)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(kMinSeconds);
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(kMinSeconds);
BENCHMARK(BM_FreshCopy)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(kMinSeconds);

// Prints as usual and keeps each benchmark's real and CPU time per iteration for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                const std::string name = run.benchmark_name();
                times[name.substr(0, name.find('/'))] = {run.GetAdjustedRealTime(),
                                                         run.GetAdjustedCPUTime()};
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    struct Times {
        double real;
        double cpu;
    };
    std::map<std::string, Times> times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto& times = reporter.times;
    const auto setImage = times.find("BM_SetImage");
    if (setImage == times.end()) {
        return 0;
    }
    for (const char* baseline : {"BM_Memcpy", "BM_FreshCopy"}) {
        const auto found = times.find(baseline);
        if (found != times.end() && found->second.real > 0 && found->second.cpu > 0) {
            std::printf("SetImage / %s: %.2f (real time), %.2f (CPU time)\n", baseline,
                        setImage->second.real / found->second.real,
                        setImage->second.cpu / found->second.cpu);
        }
    }
    return 0;
}
