// bench_clock.cpp -- what the real clock reports at a given frame rate: three
// empty frames under SetTargetFPS(fps), and the frame time, the GetTime they
// add up to and the GetFPS they give.
//
// Not a speed: the figures show whether slow rates count their frames in full
// (a pacing wait taken for a stall would be capped). Run under a virtual
// display (xvfb-run); see bench/README.md for the command and the figures.
#include <benchmark/benchmark.h>
#include <raylib.h>
#include <raylib_testhooks.h>

#include <algorithm>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

void Frame() {
    BeginDrawing();
    ClearBackground(BLACK);
    EndDrawing();
}

void BM_ThreeFramesAt(benchmark::State &state) {
    if (!IsWindowReady()) InitWindow(320, 240, "bench clock");
    TestUseRealClock();
    const int fps = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Frame();  // the previous frame ends just before the rate is set
        const Clock::time_point wallStart = Clock::now();
        const double start = GetTime();
        SetTargetFPS(fps);
        double shortest = 1e9, longest = 0.0;
        for (int i = 0; i < 3; ++i) {
            Frame();
            shortest = std::min<double>(shortest, GetFrameTime());
            longest = std::max<double>(longest, GetFrameTime());
        }
        const double counted = GetTime() - start;
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - wallStart).count());
        state.counters["frame_min_s"] = shortest;
        state.counters["frame_max_s"] = longest;
        state.counters["time_after_3_s"] = counted;
        state.counters["GetFPS"] = GetFPS();
    }
    SetTargetFPS(0);
}
BENCHMARK(BM_ThreeFramesAt)
    ->ArgsProduct({{1, 2, 3, 60}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
