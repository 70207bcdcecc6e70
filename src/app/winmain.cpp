// winmain.cpp -- the entry routine and the frame loop.
//
// The shell checks for data/, opens the window and audio, writes the opening
// lines of the log and then runs one frame per pass until the window should
// close. Every screen updates and draws itself inside its Think; the shell
// only handles the fullscreen chord, the placeholder frame and shutdown.
// In the browser the placeholder stays until the boot screen's files have
// arrived (BootReady.h); on the desktop it is drawn once.
#include "app/winmain.h"

#include <raylib.h>

#include "app/BootReady.h"
#include "app/globals.h"
#include "app/shell.h"
#include "app/window.h"
#include "resources/AssetPaths.h"
#include "states/GameState.h"
#include "states/StartGameState.h"

namespace {

// Exit statuses (the README lists them): a run that could not do its job says
// so to whoever started it, rather than ending as a normal run does.
constexpr int kExitNormal = 0;
constexpr int kExitNoDataDirectory = 1;
constexpr int kExitNoWindow = 2;
constexpr int kExitDataIncomplete = 3;

}  // namespace

// Only these two keys count: Right Alt and the keypad's Enter do not.
void HandleFullscreenChord() {
    if (IsKeyDown(KEY_LEFT_ALT) && IsKeyDown(KEY_ENTER)) {
        if (!fullscreenfailsafe) {
            ToggleFullscreen();
            fullscreenfailsafe = true;
        }
    } else {
        fullscreenfailsafe = false;
    }
}

void RunShellFrame() {
    HandleFullscreenChord();
    BeginDrawing();
    if (gs == nullptr) {
        ClearBackground(Color{0, 0, 0, 255});
        DrawText("Loading...", 0, 0, 20, Color{0, 255, 0, 255});
    } else {
        gs->Think();
    }
    EndDrawing();
    if (gs == nullptr && BootReady()) {
        // The boot screen loads everything while the placeholder stays on screen.
        gs = new StartGameState();
        gs->Init();
    }
}

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    if (!DirectoryExists(AssetPaths::kDataDirectory)) {
        logger.Log("Error! Game Data Not Found!");
        return kExitNoDataDirectory;
    }
    InitWindow(kScreenWidth, kScreenHeight, "Vexmora!");
    const bool windowOpened = IsWindowReady();
    InitAudioDevice();
    logger.Log("=========== New Log ==============");
    SetTargetFPS(60);
    logger.Log(buildinfo);
    logger.Log("Loading Vexmora!");
    if (!windowOpened) logger.Log("Error! The window could not be created!");

    while (!WindowShouldClose() && IsWindowReady()) RunShellFrame();

    // The network thread goes before returning, so that it is gone before
    // the exit handlers tear the network service down.
    networking = false;
    StopNetworkThread();
    logger.Log("=========== End of Log ==============");
    if (!windowOpened) return kExitNoWindow;
    if (BootDataIncomplete()) return kExitDataIncomplete;
    return kExitNormal;
}
