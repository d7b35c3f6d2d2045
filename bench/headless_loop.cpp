// The kit's loop on the headless driver with an empty frame: what a frame costs
// the kit itself (clock, script, event delivery, the present that keeps the last
// frame for screenshots). Target: at least 50 000 frames per second.
//
// Reference: copying the 320 x 240 RGB565 back buffer once per frame, the one
// piece of work a headless present cannot skip.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "kit/app.h"

namespace {

class EmptyFrame : public KitApplication {
public:
    explicit EmptyFrame(KitLaunchConfig& launch) : KitApplication(launch) {}
    int OnFrame(KitDisplay*, uint32_t) override { return 0; }
};

constexpr int64_t kFramesPerRun = 20000;

void BM_HeadlessLoopEmptyFrame(benchmark::State& state)
{
    KitLaunchConfig launch;
    launch.options.headless = true;
    launch.options.frames = kFramesPerRun;
    EmptyFrame app(launch);
    for (auto _ : state) {
        if (app.AppRun() != 0)
            state.SkipWithError("AppRun failed");
    }
    state.SetItemsProcessed(state.iterations() * kFramesPerRun);
    state.counters["frames_per_second"] =
        benchmark::Counter(double(state.iterations() * kFramesPerRun), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessLoopEmptyFrame)->Unit(benchmark::kMillisecond);

void BM_ReferenceBackBufferCopy(benchmark::State& state)
{
    std::vector<uint16_t> backBuffer(320 * 240, 0x1234);
    std::vector<uint16_t> lastFrame(320 * 240);
    for (auto _ : state) {
        for (int64_t frame = 0; frame < kFramesPerRun; ++frame) {
            memcpy(lastFrame.data(), backBuffer.data(), backBuffer.size() * sizeof(uint16_t));
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * kFramesPerRun);
    state.counters["frames_per_second"] =
        benchmark::Counter(double(state.iterations() * kFramesPerRun), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReferenceBackBufferCopy)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
