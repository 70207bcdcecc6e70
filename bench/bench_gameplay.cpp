// bench_gameplay.cpp -- what a frame of play costs with a busy field, and
// whether memory stays flat over a long game.
//
// The game screen runs as the shell runs it, on the real assets, with the
// test clock (every frame lasts 1/60 s) so a long game takes less than its
// length in wall time. See bench/README.md for the commands and figures.
#include <benchmark/benchmark.h>
#include <raylib.h>
#include <raylib_testhooks.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "actors/Bullet.h"
#include "actors/Enemy.h"
#include "actors/Registry.h"
#include "app/globals.h"
#include "measure.h"
#include "resources/SharedAssets.h"
#include "states/GameplayGameState.h"

namespace {

constexpr int kEnemies = 40;
constexpr int kBullets = 20;

void OpenGame() {
    EnterDataScratchDir();
    if (!IsWindowReady()) InitWindow(800, 600, "Vexmora!");
    if (!IsAudioDeviceReady()) InitAudioDevice();
    TestUseManualClock(1.0 / 60.0);
    if (DefaultFont.texture.id != 0) return;
    LoadSharedAssets();  // what the boot screen loads for the game
}

class PlacedEnemy : public Enemy {
public:
    PlacedEnemy(float x, float y) { position = {x, y}; }
};

int CountLive(const char *name, Actor **newest = nullptr) {
    int n = 0;
    for (Actor *a : actors) {
        if (a->GetName() != name) continue;
        n++;
        if (newest != nullptr) *newest = a;
    }
    return n;
}

// Keeps 40 enemies (a grid on the left) and 20 bullets (climbing on the
// right) live: bullets that left at the top come back at the bottom, and the
// spawner's extra enemies are taken away again.
void KeepTheFieldBusy(int frame) {
    Actor *newest = nullptr;
    int enemies = CountLive("Enemy", &newest);
    if (enemies > kEnemies && newest != nullptr) DeregisterActor(newest);
    for (int i = enemies; i < kEnemies; ++i) {
        RegisterActor(new PlacedEnemy(60.0f + (i % 8) * 65.0f, 60.0f + (i / 8) * 80.0f));
    }
    for (int i = CountLive("Bullet"); i < kBullets; ++i) {
        RegisterActor(new Bullet({600.0f + ((frame + i) % 10) * 19.0f, 590.0f - i * 29.0f}));
    }
}

// One frame of play with 40 enemies and 20 bullets live. The enemies hang
// still (the game's clock is held where their step is 0) so the field stays
// the same from frame to frame. Two figures: the whole frame (process CPU,
// present included), and the game screen's Think alone (this thread's CPU:
// actor pass, hit test, registry, status text, and issuing the draws).
void BM_GameplayFrameBusy(benchmark::State &state) {
    OpenGame();
    SetTargetFPS(0);
    const bool thinkOnly = state.range(0) == 1;
    SwitchGameState(new GameplayGameState());
    int frame = 0;
    auto step = [&](bool timed) {
        gameplaytimestamp = GetTime() + 70.0 / 3.0;  // fall step 0: the field keeps its shape
        KeepTheFieldBusy(frame++);
        BeginDrawing();
        double cpu0 = ThreadCpuSeconds();
        gs->Think();
        double cpu = ThreadCpuSeconds() - cpu0;
        EndDrawing();
        if (timed && thinkOnly) state.SetIterationTime(cpu);
    };
    for (int i = 0; i < 60; ++i) step(false);
    for (auto _ : state) step(true);
    state.counters["enemies"] = CountLive("Enemy");
    state.counters["bullets"] = CountLive("Bullet");
    SwitchGameState(nullptr);
}
BENCHMARK(BM_GameplayFrameBusy)
    ->Arg(0)
    ->ArgName("think_only")
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->MinTime(3.0);
BENCHMARK(BM_GameplayFrameBusy)
    ->Arg(1)
    ->ArgName("think_only")
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(3000);

// Ten minutes of play (36000 frames at 1/60 s): the player sweeps the field
// with the fire key held; enemies that get low are taken away as if shot, so
// the game is never lost. Resident memory after 1 and after 10 minutes.
void BM_TenMinuteGameMemory(benchmark::State &state) {
    OpenGame();
    SetTargetFPS(0);
    for (auto _ : state) {
        SwitchGameState(new GameplayGameState());
        TestKeyDown(KEY_SPACE);
        long rssMinute1 = 0;
        for (int frame = 1; frame <= 36000; ++frame) {
            if (frame % 100 == 1) {
                TestKeyUp((frame / 100) % 2 == 0 ? KEY_LEFT : KEY_RIGHT);
                TestKeyDown((frame / 100) % 2 == 0 ? KEY_RIGHT : KEY_LEFT);
            }
            BeginDrawing();
            gs->Think();
            EndDrawing();
            for (Actor *a : actors) {
                if (a->GetName() == "Enemy" && a->GetPosition().y > 500.0f) DeregisterActor(a);
            }
            if (frame == 3600) rssMinute1 = StatusKilobytes("VmRSS:");
        }
        state.counters["rss_1min_MB"] = rssMinute1 / 1024.0;
        state.counters["rss_10min_MB"] = StatusKilobytes("VmRSS:") / 1024.0;
        state.counters["peak_MB"] = StatusKilobytes("VmHWM:") / 1024.0;
        state.counters["live_actors"] = (double)actors.size();
        if (dynamic_cast<GameplayGameState *>(gs) == nullptr) state.SkipWithError("the game was lost");
        TestReleaseAllInput();
        SwitchGameState(nullptr);
    }
}
BENCHMARK(BM_TenMinuteGameMemory)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
