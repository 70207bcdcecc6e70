// bench_renderers_diff.cpp -- how far SDL's software renderer and OpenGL
// disagree on three of the game's screens.
//
// The program runs itself twice as a child, once per renderer (SDL's own
// SDL_RENDER_DRIVER), under the display it was given. Each child brings the
// game from its boot screen to the credits splash, the main menu and the
// game-over screen in the same state: the manual clock (1/60 s a frame, so
// every animation is at the same point), a fixed random seed, the same score,
// the mouse parked in a corner. It writes each screen's presented frame as raw
// RGBA8. The parent then counts, per screen, the pixels where any channel
// differs by more than 20 of 255 (8%), and prints one line per screen:
//
//   splash   480000 pixels, 12 differ (> 20 of 255 in a channel)
//
// Run it as bench/README.md says (Xvfb, SDL_AUDIODRIVER=dummy, unshare -n).
// Exits 1 when a child fails.
#include <raylib.h>
#include <raylib_testhooks.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/globals.h"
#include "measure.h"
#include "screens_echo_server.h"
#include "states/AlsoStartGameState.h"
#include "states/EndGameState.h"
#include "states/MainMenuGameState.h"
#include "states/StartGameState.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kSettleFrames = 45;  // frames each screen runs before its picture is taken
constexpr int kScore = 1337;
constexpr int kThreshold = 20;  // 8% of 255
const char *const kScreens[] = {"splash", "menu", "gameover"};

void Frame() {
    BeginDrawing();
    gs->Think();
    EndDrawing();
}

template <typename Screen>
bool RunUntil(int limit) {
    for (int frame = 0; frame < limit; ++frame) {
        if (dynamic_cast<Screen *>(gs) != nullptr) return true;
        Frame();
    }
    return dynamic_cast<Screen *>(gs) != nullptr;
}

bool SaveLastFrame(const std::string &path) {
    int w = 0, h = 0;
    const unsigned char *rgba = TestLastFrame(&w, &h);
    if (!rgba || w != kWidth || h != kHeight) return false;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(rgba), static_cast<std::streamsize>(w) * h * 4);
    return static_cast<bool>(out);
}

bool SettleAndSave(const std::string &dir, const char *name) {
    for (int i = 0; i < kSettleFrames; ++i) Frame();
    return SaveLastFrame(dir + "/" + name + ".rgba");
}

// Child side: the game from boot to each screen, on whichever renderer SDL picks.
int RunChild(const std::string &outDir) {
    EnterDataScratchDir();  // a fresh folder: no stored best score, the same for both renderers
    ScreensEchoServer echo;
    InitWindow(kWidth, kHeight, "Vexmora!");
    InitAudioDevice();
    TestUseManualClock(1.0 / 60.0);
    TestCaptureFrames(true);
    TestMouseMove(kWidth - 1, kHeight - 1);  // away from every button
    SetRandomSeed(20240917);
    gs = new StartGameState();
    gs->Init();
    int failed = 0;
    if (!RunUntil<AlsoStartGameState>(2000) || !SettleAndSave(outDir, "splash")) failed = 2;
    if (!failed && (!RunUntil<MainMenuGameState>(2000) || !SettleAndSave(outDir, "menu"))) failed = 3;
    if (!failed) {
        globalscore = kScore;
        SwitchGameState(new EndGameState());
        if (!SettleAndSave(outDir, "gameover")) failed = 4;
    }
    std::filesystem::remove_all(EnterDataScratchDir());
    _exit(failed);  // like the game: nothing is torn down (the network thread still runs)
}

std::vector<unsigned char> ReadAll(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

long CountDiffering(const std::vector<unsigned char> &a, const std::vector<unsigned char> &b) {
    long count = 0;
    for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
        for (int c = 0; c < 3; ++c) {  // the window has no alpha to show
            if (std::abs(a[i + c] - b[i + c]) > kThreshold) {
                ++count;
                break;
            }
        }
    }
    return count;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0) return RunChild(argv[2]);
    const std::string self = "/proc/" + std::to_string(getpid()) + "/exe";
    const std::string root = std::filesystem::temp_directory_path() / ("renderers_diff." + std::to_string(getpid()));
    for (const char *renderer : {"software", "opengl"}) {
        const std::string dir = root + "/" + renderer;
        std::filesystem::create_directories(dir);
        const std::string command =
            "SDL_RENDER_DRIVER=" + std::string(renderer) + " " + self + " --child " + dir + " > /dev/null";
        int rc = std::system(command.c_str());
        if (rc != 0) {
            std::fprintf(stderr, "%s child failed (%d)\n", renderer, rc);
            std::filesystem::remove_all(root);
            return 1;
        }
    }
    int status = 0;
    for (const char *screen : kScreens) {
        auto soft = ReadAll(root + "/software/" + screen + ".rgba");
        auto gl = ReadAll(root + "/opengl/" + screen + ".rgba");
        if (soft.size() != gl.size() || soft.empty()) {
            std::fprintf(stderr, "%s: frames missing\n", screen);
            status = 1;
            continue;
        }
        std::printf("%-9s %zu pixels, %ld differ (> %d of 255 in a channel)\n", screen, soft.size() / 4,
                    CountDiffering(soft, gl), kThreshold);
    }
    if (argc == 2 && std::strcmp(argv[1], "--keep") == 0) {
        std::printf("frames kept in %s\n", root.c_str());
    } else {
        std::filesystem::remove_all(root);
    }
    return status;
}
