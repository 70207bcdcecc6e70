// StartGameState.cpp -- the boot screen.
//
// Init does all the slow work in one go while the shell's placeholder frame
// stays on screen: it checks the files the front end cannot run without,
// loads every shared asset into its global handle (resources/SharedAssets),
// starts the network service (which blocks on one web request) and its
// thread, and plays a chime. Think then fades three green lines out over 82
// frames and switches to the credits splash. The thread's stop lives here
// too, beside its start: the shell calls it at exit.
#include "states/StartGameState.h"

#include <thread>

#include "app/globals.h"
#include "net/Networking.h"
#include "resources/AssetPaths.h"
#include "resources/SharedAssets.h"
#include "states/AlsoStartGameState.h"
#include "version.h"

namespace {

bool dataIncomplete = false;  // read by the shell for the exit status

constexpr int kDefaultTickRate = 10;
constexpr float kTextSize = 20.0f;
constexpr float kTextSpacing = 1.0f;
constexpr unsigned char kPauseAlpha = 252;  // the second frame: hold the screen 1.5 s there
constexpr double kPauseSeconds = 1.5;
constexpr unsigned char kFadeStep = 3;
constexpr unsigned char kFadeEnd = 10;

bool RequiredDataPresent() {
    for (const char *file : AssetPaths::kBootRequired) {
        if (!FileExists(file)) return false;
    }
    return true;
}

void StartNetworking() {
    if (Networking::getInstance().Init() != 0) return;  // the service logs its own failure
    networking = true;
    logger.Log("Initialized networking!");
    logger.Log(TextFormat("Using Default Network TickRate of %d", kDefaultTickRate));
    net_ticrate = static_cast<float>(kDefaultTickRate);
    netthrd = new std::thread(NetThread);
}

// The chime plays once and is never released. It lives here rather than on the
// stack so that its handle stays reachable for the rest of the run.
Sound chime = {};

void PlayChime() {
    chime = LoadSound(AssetPaths::kChimeSound);
    PlaySound(chime);
}

const char *GitVersionLine() { return TextFormat("GIT VERSION: %s", VEXMORA_GIT_VERSION); }

}  // namespace

bool BootDataIncomplete() { return dataIncomplete; }

// The thread polls `quitting` at least every few milliseconds, so the join
// is short. The flag is lowered again once the thread is gone: it only tells
// a running thread to end, and a later boot (tests boot many times in one
// process) must be able to start another.
void StopNetworkThread() {
    if (netthrd == nullptr) return;
    quitting = true;
    netthrd->join();
    delete netthrd;
    netthrd = nullptr;
    quitting = false;
}

void StartGameState::Init() {
    networking = false;
    logger.Log("Initialized StartGameState!");
    logger.Log("===== Game Init stage 2! =====");
    logger.Log("===== Checking game data =====");
    if (!RequiredDataPresent()) {
        logger.Log("Data is incomplete. game wouldn't run. Quitting Shortly.");
        dataIncomplete = true;
        CloseWindow();
        return;
    }
    logger.Log("Data is fine.");
    LoadSharedAssets();
    StartNetworking();
    textcolor = Color{0, 255, 0, 255};
    loaded = true;
    PlayChime();
    logger.Log(GitVersionLine());
}

void StartGameState::Think() {
    if (!loaded) return;
    ClearBackground(Color{0, 0, 0, 255});
    DrawTextEx(ocra, "Loading...", Vector2{0, 0}, kTextSize, kTextSpacing, textcolor);
    DrawTextEx(ocra, "Loaded!", Vector2{0, 20}, kTextSize, kTextSpacing, textcolor);
    DrawTextEx(ocra, buildinfo.c_str(), Vector2{0, 40}, kTextSize, kTextSpacing, textcolor);
    float bottom = static_cast<float>(GetRenderHeight()) - 20.0f;
    DrawTextEx(ocra, GitVersionLine(), Vector2{0, bottom}, kTextSize, kTextSpacing, Color{230, 41, 55, 255});

    unsigned char &alpha = textcolor.a;
    if (alpha == kPauseAlpha) WaitTime(kPauseSeconds);
    if (alpha >= kFadeEnd) alpha -= kFadeStep;
    if (alpha <= kFadeEnd) {
        alpha = 0;
        SwitchGameState(new AlsoStartGameState());  // this screen is gone after the call
    }
}

void StartGameState::Destroy() {}
