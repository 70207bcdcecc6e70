// bench_screens.cpp -- the boot screen's Init, a main-menu frame, and the
// peak memory of the game brought up to its menu.
//
// Runs in a scratch directory whose data/ links to the repository's, with a
// loopback stand-in for the address-echo service, under a virtual display.
// The game logs to stdout as usual; see bench/README.md for the commands.
#include <benchmark/benchmark.h>
#include <raylib.h>
#include <raylib_testhooks.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/globals.h"
#include "measure.h"
#include "net/Networking.h"
#include "resources/SharedAssets.h"
#include "screens_echo_server.h"
#include "states/MainMenuGameState.h"
#include "states/StartGameState.h"

namespace {

void OpenWindowAndAudio() {
    EnterDataScratchDir();
    if (!IsWindowReady()) InitWindow(800, 600, "Vexmora!");
    if (!IsAudioDeviceReady()) InitAudioDevice();
}

// The boot screen's Init: the data check, every font, sprite and sound, the
// halved bullet, the network service (one HTTP request to the loopback echo
// service) and its thread, the chime. Wall time is the figure that matters.
void BM_BootInit(benchmark::State &state) {
    OpenWindowAndAudio();
    ScreensEchoServer echo;
    for (auto _ : state) {
        StartGameState boot;
        boot.Init();
        state.PauseTiming();
        if (!boot.loaded || !networking) state.SkipWithError("boot did not complete");
        StopNetworkThread();
        ReleaseSharedAssets();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BootInit)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

// One menu frame on the main page: music update, background, logo, both
// buttons (measured and hit-tested), present. Unpaced.
void BM_MenuFrame(benchmark::State &state) {
    OpenWindowAndAudio();
    SetTargetFPS(0);
    DefaultFont = LoadFont("data/fonts/defaultfont.fnt");
    SwitchGameState(new MainMenuGameState());
    for (int i = 0; i < 30; ++i) {
        BeginDrawing();
        gs->Think();
        EndDrawing();
    }
    for (auto _ : state) {
        BeginDrawing();
        gs->Think();
        EndDrawing();
    }
    SwitchGameState(nullptr);
    UnloadFont(DefaultFont);
    DefaultFont = Font{};
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->MinTime(3.0);

// The menu's Think alone inside a normal frame (this thread's CPU): music
// update, measuring and hit-testing both buttons, and issuing the draws.
void BM_MenuThinkOnly(benchmark::State &state) {
    OpenWindowAndAudio();
    SetTargetFPS(0);
    DefaultFont = LoadFont("data/fonts/defaultfont.fnt");
    SwitchGameState(new MainMenuGameState());
    for (auto _ : state) {
        BeginDrawing();
        double cpu0 = ThreadCpuSeconds();
        gs->Think();
        state.SetIterationTime(ThreadCpuSeconds() - cpu0);
        EndDrawing();
    }
    SwitchGameState(nullptr);
    UnloadFont(DefaultFont);
    DefaultFont = Font{};
}
BENCHMARK(BM_MenuThinkOnly)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(1000);

// Child side: the game from its boot screen to 300 frames of the menu, the
// way the shell runs it (test clock so the fade's pause does not sleep, one
// key to skip the splash). Prints the peak resident size in kB.
int RunMenuChild() {
    OpenWindowAndAudio();
    ScreensEchoServer echo;
    TestUseManualClock(1.0 / 60.0);
    gs = new StartGameState();
    gs->Init();
    for (int frame = 0; frame < 2000; ++frame) {
        if (frame == 100) TestKeyDown(KEY_SPACE);
        if (frame == 101) TestKeyUp(KEY_SPACE);
        BeginDrawing();
        gs->Think();
        EndDrawing();
        if (dynamic_cast<MainMenuGameState *>(gs) != nullptr) {
            for (int i = 0; i < 300; ++i) {
                BeginDrawing();
                gs->Think();
                EndDrawing();
            }
            std::printf("%ld %ld\n", StatusKilobytes("VmHWM:"), StatusKilobytes("VmRSS:"));
            std::fflush(stdout);
            std::filesystem::remove_all(EnterDataScratchDir());
            _exit(0);  // like the game: nothing is torn down (the scratch directory aside)
        }
    }
    return 2;
}

// Peak memory of a fresh process brought up to the menu (fonts, sprites,
// sounds, menu pictures and music stream, network service, GL context).
void BM_PeakMemoryOnTheMenu(benchmark::State &state) {
    for (auto _ : state) {
        std::string command = "/proc/" + std::to_string(getpid()) + "/exe --menu-child | tail -n 1";
        long peak = -1, rss = -1;
        if (FILE *p = popen(command.c_str(), "r")) {
            if (std::fscanf(p, "%ld %ld", &peak, &rss) != 2) peak = -1;
            pclose(p);
        }
        if (peak < 0) state.SkipWithError("child did not reach the menu (no display?)");
        state.counters["peak_MB"] = peak / 1024.0;
        state.counters["rss_MB"] = rss / 1024.0;
    }
}
BENCHMARK(BM_PeakMemoryOnTheMenu)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--menu-child") == 0) return RunMenuChild();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
