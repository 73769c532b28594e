// The effects tabs' dispatcher on a 1920 x 1080 layer bitmap, the 32 -> 24 -> 32-bit
// conversions included, against copying the same layer in the same run (the floor).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>

#include "core/effecttable.h"
#include "photo.h"

namespace {

using namespace mv;

constexpr int kW = 1920, kH = 1080;

const Bitmap32& Layer() {
    static const Bitmap32 layer = ToBitmap32(bench::MakePhoto(kW, kH));
    return layer;
}

// Times the dispatcher only; the layer is reset to the photo before each run.
void BM_ApplyTXByName(benchmark::State& state, const char* name) {
    const Bitmap32& src = Layer();
    Bitmap32 work = src;
    for (auto _ : state) {
        if (work.width() != src.width() || work.height() != src.height()) work = src;
        std::memcpy(work.data(), src.data(), src.pixelCount() * 4);
        const auto start = std::chrono::steady_clock::now();
        if (!ApplyTXByName(name, work)) state.SkipWithError("unknown effect name");
        benchmark::ClobberMemory();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * src.pixelCount() * 4));
}

void BM_LayerMemcpy(benchmark::State& state) {
    const Bitmap32& src = Layer();
    Bitmap32 dst(src.width(), src.height());
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.pixelCount() * 4);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * src.pixelCount() * 4));
}
BENCHMARK(BM_LayerMemcpy)->Unit(benchmark::kMillisecond);

const bool kRegistered = [] {
    int i = 1;
    for (const TXEffect& e : TXEffects()) {
        char label[64];
        std::snprintf(label, sizeof label, "BM_ApplyTXByName/%02d_%s", i, e.name);
        benchmark::RegisterBenchmark(label, BM_ApplyTXByName, e.name)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        ++i;
    }
    return true;
}();

}  // namespace
