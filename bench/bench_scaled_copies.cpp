// bench_scaled_copies.cpp -- what textures drawn scaled and turned cost a
// frame, and the memory they leave behind, on whichever renderer SDL picks
// (SDL_RENDER_DRIVER=software or opengl).
//
// The frame is a caller that zooms: a 256 x 256 texture drawn as an
// 8000 x 8000 quad turned half a degree about the window's middle (nearly
// all of it off-screen), then the 800 x 600 battlefield zoomed onto the whole
// window through one of 100 source rectangles, a different one each frame.
//
// Peak memory is a high-water mark per process, so it comes from a fresh copy
// of this program (`--child`) that draws 120 such frames (all 100 source
// rectangles and then some) and prints VmHWM in kB on a pipe.
// Run under a virtual display; bench/README.md has the commands and figures.
#include <benchmark/benchmark.h>
#include <raylib.h>
#include <testkit.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "measure.h"

namespace {

constexpr int kZoomSteps = 100;

struct ZoomScene {
    Texture2D checker{}, field{};

    bool Load() {
        Image image = GenImageColor(256, 256, BLACK);
        Color *px = static_cast<Color *>(image.data);
        for (int y = 0; y < 256; ++y) {
            for (int x = 0; x < 256; ++x) {
                px[y * 256 + x] = ((x / 16 + y / 16) % 2) ? Color{230, 41, 55, 255} : Color{0, 121, 241, 255};
            }
        }
        checker = LoadTextureFromImage(image);
        UnloadImage(image);
        field = LoadTexture(testkit::SourcePath("data/sprites/battlefield.png").c_str());
        return checker.id != 0 && field.id != 0;
    }

    // Step `step` of the zoom: the source rectangle shrinks about the
    // battlefield's middle from the whole 800 x 600 to 8 x 6, in whole texels.
    static Rectangle ZoomSource(int step) {
        return Rectangle{4.0f * step, 3.0f * step, 800.0f - 8.0f * step, 600.0f - 6.0f * step};
    }

    void Draw(int frame) const {
        BeginDrawing();
        ClearBackground(BLACK);
        DrawTexturePro(checker, Rectangle{0, 0, 256, 256}, Rectangle{400, 300, 8000, 8000},
                       Vector2{4000, 4000}, 0.5f, WHITE);
        DrawTexturePro(field, ZoomSource(frame % kZoomSteps), Rectangle{0, 0, 800, 600}, Vector2{0, 0}, 0.0f,
                       WHITE);
        EndDrawing();
    }

    void Unload() {
        UnloadTexture(checker);
        UnloadTexture(field);
    }
};

bool OpenWindow() {
    if (!IsWindowReady()) InitWindow(800, 600, "bench scaled copies");
    SetTargetFPS(0);
    return IsWindowReady();
}

// Child side: 120 frames, then the process's peak resident memory in kB.
int RunChild() {
    ZoomScene scene;
    if (!OpenWindow() || !scene.Load()) return 2;
    for (int frame = 0; frame < kZoomSteps + 20; ++frame) scene.Draw(frame);
    std::printf("%ld\n", StatusKilobytes("VmHWM:"));
    scene.Unload();
    CloseWindow();
    return 0;
}

long ChildPeakKilobytes() {
    std::string command = "/proc/" + std::to_string(getpid()) + "/exe --child";
    long kb = -1;
    if (FILE *p = popen(command.c_str(), "r")) {
        if (std::fscanf(p, "%ld", &kb) != 1) kb = -1;
        pclose(p);
    }
    return kb;
}

// Runs first, while this program has no window of its own.
void BM_ScaledCopiesPeakMemory(benchmark::State &state) {
    for (auto _ : state) {
        long kb = ChildPeakKilobytes();
        if (kb < 0) state.SkipWithError("child process failed (no display?)");
        state.counters["peak_MB"] = kb / 1024.0;
    }
}
BENCHMARK(BM_ScaledCopiesPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// Time per frame, unpaced, present included; the zoom keeps stepping, so
// frames that meet a new source rectangle are in the mean.
void BM_ScaledCopiesFrame(benchmark::State &state) {
    ZoomScene scene;
    if (!OpenWindow() || !scene.Load()) {
        state.SkipWithError("no window or textures");
        return;
    }
    int frame = 0;
    for (int i = 0; i < 3; ++i) scene.Draw(frame++);  // the driver's first-use costs
    for (auto _ : state) scene.Draw(frame++);
    state.counters["frames"] = frame;
    scene.Unload();
}
BENCHMARK(BM_ScaledCopiesFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->MinTime(3.0);

}  // namespace

int main(int argc, char **argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--child") == 0) return RunChild();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (IsWindowReady()) CloseWindow();
    return 0;
}
