// bench_frame.cpp -- what a frame costs: drawing a shooter-like frame, keeping
// 60 frames per second, starting the game up to its first picture, and memory.
//
// Run under a virtual display (xvfb-run); see bench/README.md for the commands
// and the figures. CPU times are the whole process's (the software GL driver
// rasterises on threads of its own), wall times are noisy on a shared machine.
//
// Peak memory is a high-water mark per process, so those two figures come from
// fresh copies of this program (`--child=<what>`) that report on a pipe.
#include <benchmark/benchmark.h>
#include <raylib.h>
#include <raylib_testhooks.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <testkit.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "frame_probe.h"
#include "measure.h"

std::string GameBinary();  // this build tree's game: tree_paths.cpp, written by CMake

namespace {

std::string Data(const char *name) { return testkit::SourcePath(std::string("data/") + name); }

double ProcessCpuSeconds() {
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void OpenWindow() {
    if (IsWindowReady()) return;
    InitWindow(800, 600, "bench frame");
}

// The frame the game draws most: the battlefield, 40 morvoks at 100 x 100,
// 20 bullets, the score and one more line of text.
struct ShooterScene {
    Texture2D background{}, morvok{}, bullet{};
    Font font{};

    void Load() {
        background = LoadTexture(Data("sprites/battlefield.png").c_str());
        Image image = LoadImage(Data("sprites/morvok.png").c_str());
        ImageResize(&image, 100, 100);
        morvok = LoadTextureFromImage(image);
        UnloadImage(image);
        bullet = LoadTexture(Data("sprites/bullet.png").c_str());
        font = LoadFontEx(Data("fonts/ocratamvorrus_lat.otf").c_str(), 50, nullptr, 0);
    }

    void Draw(int frame) const {
        BeginDrawing();
        ClearBackground(BLACK);
        DrawTexture(background, 0, 0, WHITE);
        for (int i = 0; i < 40; ++i) {
            DrawTexture(morvok, (i * 97 + frame * 3) % 700, (i * 53 + frame * 5) % 500, WHITE);
        }
        for (int i = 0; i < 20; ++i)
            DrawTexture(bullet, (i * 41) % 780, (600 - frame * 7 - i * 29) % 600, WHITE);
        DrawText(TextFormat("Score: %d", frame), 10, 10, 20, WHITE);
        DrawTextEx(font, "Morvoks incoming, hold the line!", Vector2{10, 560}, 20, 1, YELLOW);
        EndDrawing();
    }

    void Unload() {
        UnloadTexture(background);
        UnloadTexture(morvok);
        UnloadTexture(bullet);
        UnloadFont(font);
    }
};

// ---------------------------------------------------------------------------
// Fresh processes: peak memory and start-up. These run first, while this
// program has no window of its own on the display.
// ---------------------------------------------------------------------------

long PeakKilobytes() { return StatusKilobytes("VmHWM:"); }

// Child side: open the window, draw 120 frames of `what`, print VmHWM in kB.
// "empty" clears and presents; "sprite" also draws one 4 x 4 texture, which is
// enough to bring in the GL driver's shader compiler; "shooter" is the scene.
int RunChild(const std::string &what) {
    OpenWindow();
    if (!IsWindowReady()) return 2;
    ShooterScene scene;
    if (what == "shooter") scene.Load();
    Image image = GenImageColor(4, 4, RED);
    Texture2D sprite = LoadTextureFromImage(image);
    UnloadImage(image);
    for (int i = 0; i < 120; ++i) {
        if (what == "shooter") {
            scene.Draw(i);
            continue;
        }
        BeginDrawing();
        ClearBackground(BLACK);
        if (what == "sprite") DrawTexture(sprite, i % 700, 100, WHITE);
        EndDrawing();
    }
    std::printf("%ld\n", PeakKilobytes());
    return 0;
}

// Runs this program again as `--child=what` and reads the number it prints.
long ChildPeak(const char *what) {
    std::string command = "/proc/" + std::to_string(getpid()) + "/exe --child=" + what;
    long kb = -1;
    if (FILE *p = popen(command.c_str(), "r")) {
        if (std::fscanf(p, "%ld", &kb) != 1) kb = -1;
        pclose(p);
    }
    return kb;
}

void BM_PeakMemory(benchmark::State &state) {
    for (auto _ : state) {
        long empty = ChildPeak("empty"), sprite = ChildPeak("sprite"), shooter = ChildPeak("shooter");
        if (empty < 0 || sprite < 0 || shooter < 0) state.SkipWithError("child process failed (no display?)");
        state.counters["empty_MB"] = empty / 1024.0;
        state.counters["one_sprite_MB"] = sprite / 1024.0;
        state.counters["shooter_MB"] = shooter / 1024.0;
        state.counters["above_empty_MB"] = (shooter - empty) / 1024.0;
    }
}
BENCHMARK(BM_PeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// The real game from exec to the moment its first frame (the green
// "Loading..." line) is on the X server, in a scratch directory with data/.
void BM_StartToFirstFrame(benchmark::State &state) {
    const testkit::ScratchDir scratch;
    if (symlink(testkit::SourcePath("data").c_str(), scratch.File("data").c_str()) != 0) state.SkipWithError("no data link");
    const std::string game = GameBinary();
    std::vector<double> times;
    for (auto _ : state) {
        double start = WallSeconds();
        pid_t child = fork();
        if (child == 0) {
            if (chdir(scratch.path().c_str()) != 0) _exit(127);
            if (!std::freopen("/dev/null", "w", stdout)) _exit(127);
            setenv("VEXMORA_ECHO_HOST", "127.0.0.1:9", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            execl(game.c_str(), "vexmora", (char *)nullptr);
            _exit(127);
        }
        bool seen = WaitForGreenLoadingLine("Vexmora!", 10.0);
        double elapsed = WallSeconds() - start;
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        if (!seen) {
            state.SkipWithError("the first frame never showed");
            break;
        }
        state.SetIterationTime(elapsed);
        times.push_back(elapsed);
    }
    if (!times.empty()) {
        std::sort(times.begin(), times.end());
        state.counters["median_ms"] = times[times.size() / 2] * 1000.0;
        state.counters["max_ms"] = times.back() * 1000.0;
    }
}
BENCHMARK(BM_StartToFirstFrame)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------
// Frames in this process
// ---------------------------------------------------------------------------

// CPU per shooter-like frame, unpaced (no sleep), present included.
void BM_ShooterFrame(benchmark::State &state) {
    OpenWindow();
    SetTargetFPS(0);
    ShooterScene scene;
    scene.Load();
    int frame = 0;
    for (int i = 0; i < 30; ++i) scene.Draw(frame++);  // warm the driver's caches
    for (auto _ : state) scene.Draw(frame++);
    scene.Unload();
}
BENCHMARK(BM_ShooterFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->MinTime(3.0);

// An empty frame (clear and present), unpaced: the floor under every frame.
void BM_EmptyFrame(benchmark::State &state) {
    OpenWindow();
    SetTargetFPS(0);
    for (auto _ : state) {
        BeginDrawing();
        ClearBackground(BLACK);
        EndDrawing();
    }
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->MinTime(2.0);

// 600 frames at SetTargetFPS(60) with the given drawing: total wall time,
// the 99th-percentile frame and the share of one core the process used.
template <typename DrawFn>
void PacedRun(benchmark::State &state, DrawFn draw) {
    OpenWindow();
    constexpr int kFrames = 600;
    for (auto _ : state) {
        std::vector<double> frames;
        frames.reserve(kFrames);
        SetTargetFPS(60);
        draw(0);  // first frame starts the schedule
        double start = WallSeconds(), cpu0 = ProcessCpuSeconds();
        for (int i = 1; i <= kFrames; ++i) {
            draw(i);
            frames.push_back(GetFrameTime());
        }
        double wall = WallSeconds() - start, cpu = ProcessCpuSeconds() - cpu0;
        std::sort(frames.begin(), frames.end());
        state.SetIterationTime(wall);
        state.counters["total_s"] = wall;
        state.counters["p50_ms"] = frames[kFrames / 2] * 1000.0;
        state.counters["p95_ms"] = frames[kFrames * 95 / 100] * 1000.0;
        state.counters["p99_ms"] = frames[kFrames * 99 / 100] * 1000.0;
        state.counters["max_ms"] = frames.back() * 1000.0;
        state.counters["cpu_pct"] = 100.0 * cpu / wall;
    }
    SetTargetFPS(0);
}

void BM_Paced600EmptyFrames(benchmark::State &state) {
    PacedRun(state, [](int) {
        BeginDrawing();
        ClearBackground(BLACK);
        EndDrawing();
    });
}
BENCHMARK(BM_Paced600EmptyFrames)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_Paced600ShooterFrames(benchmark::State &state) {
    static ShooterScene scene;
    OpenWindow();
    if (scene.background.id == 0) scene.Load();
    PacedRun(state, [](int frame) { scene.Draw(frame); });
}
BENCHMARK(BM_Paced600ShooterFrames)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// CPU per shooter-like frame with the window fullscreen: the 800 x 600
// picture scaled over the whole display (1920 x 1080 on the Xvfb screen the
// README's command sets up). Registered last: it leaves fullscreen again.
void BM_FullscreenShooterFrame(benchmark::State &state) {
    OpenWindow();
    SetTargetFPS(0);
    ShooterScene scene;
    scene.Load();
    ToggleFullscreen();
    int frame = 0;
    for (int i = 0; i < 30; ++i) scene.Draw(frame++);  // let the window settle at its new size
    for (auto _ : state) scene.Draw(frame++);
    // The size the picture was scaled to, from one captured frame.
    int width = 0, height = 0;
    TestCaptureFrames(true);
    scene.Draw(frame);
    TestLastFrame(&width, &height);
    TestCaptureFrames(false);
    state.counters["output_w"] = width;
    state.counters["output_h"] = height;
    ToggleFullscreen();
    scene.Unload();
}
BENCHMARK(BM_FullscreenShooterFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->MinTime(3.0);

}  // namespace

int main(int argc, char **argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--child=", 8) == 0) return RunChild(argv[i] + 8);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (IsWindowReady()) CloseWindow();
    return 0;
}
