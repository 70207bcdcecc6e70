// gameplay_support.cpp -- window, clock, mixer, data/ and shared assets for gameplay tests.
#include "gameplay_support.h"

#include <raylib_testhooks.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "actors/Registry.h"
#include "app/globals.h"
#include "states/GameState.h"

#ifndef VEXMORA_DATA_DIR
// Gives each gameplay test a game it can step frame by frame. The fixture opens the window once
// and resets the manual clock, then enters a scratch directory, links data/ into it and fills the
// shared asset globals. A test then calls GameplayFrame, which runs the current state's Think
// between the drawing calls and mixes one frame of audio whose peak stays readable. Teardown
// undoes this in reverse: the state and actors go first, the assets next and the directory last.
#define VEXMORA_DATA_DIR "data"
#endif

namespace fs = std::filesystem;

namespace {

float lastMixLevel = 0.0f;

Texture2D SolidTexture(int width, int height, Color colour) {
    Image image = GenImageColor(width, height, colour);
    Texture2D texture = LoadTextureFromImage(image);
    UnloadImage(image);
    return texture;
}

// data/ as symlinks to the repository's files, so single files can be
// replaced or taken away without touching the repository.
void MirrorData() {
    const fs::path source = fs::absolute(VEXMORA_DATA_DIR);
    fs::create_directories("data");
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(source)) {
        const fs::path target = fs::path("data") / fs::relative(entry.path(), source);
        if (entry.is_directory()) {
            fs::create_directories(target);
        } else {
            // The link target is absolute because source is, so it still resolves from inside the
            // scratch directory.
            fs::create_symlink(entry.path(), target);
        }
    }
}

// Low byte first, as WAV fields need: 44100 is 0xAC44 and goes out as 44 AC.
void Put16(std::string &out, uint16_t v) { out.append({char(v & 0xff), char(v >> 8)}); }
void Put32(std::string &out, uint32_t v) {
    Put16(out, uint16_t(v & 0xffff));
    Put16(out, uint16_t(v >> 16));
}

void InstallSharedAssets() {
    enemy = SolidTexture(kEnemyWidth, kEnemyHeight, kEnemyColour);
    enemy2 = SolidTexture(kEnemyWidth, kEnemyHeight, kEnemy2Colour);
    bullet = SolidTexture(kBulletWidth, kBulletHeight, kBulletColour);
    DefaultFont = LoadFont("data/fonts/defaultfont.fnt");
    // Death sounds are real, so a test can count them on the voice pool; the
    // voice lines and the curse stay silent unless a test loads them.
    GameplayWriteData("test_death.wav", GameplayWav(0.1f, 0.5));
    death1 = LoadSound("data/test_death.wav");
    death2 = LoadSound("data/test_death.wav");
}

void ReleaseSharedAssets() {
    // Voices in the multi-sound pool play from the loaded sounds' sample data, so they stop before
    // those sounds are unloaded.
    StopSoundMulti();
    for (Texture2D *t : {&enemy, &enemy2, &bullet}) {
        UnloadTexture(*t);
        *t = {};
    }
    for (Sound *s : {&death1, &death2, &speak1, &speak2, &sc}) {
        UnloadSound(*s);
        *s = {};
    }
    UnloadFont(DefaultFont);
    DefaultFont = {};
}

}  // namespace

void GameplayOpenWindow() {
    // Later tests in the same process find the window and audio device already open and reuse
    // them; the clock and input below are reset for each one.
    if (!IsWindowReady()) InitWindow(800, 600, "Vexmora!");
    if (!IsAudioDeviceReady()) InitAudioDevice();
    TestAudioOffline(true);
    TestUseManualClock(kGameplayFrame);
    TestSetTime(100.0);
    TestCaptureFrames(true);
    TestReleaseAllInput();
    TestPollInput();
}

void GameplayFrame() {
    BeginDrawing();
    if (gs != nullptr) gs->Think();
    EndDrawing();
    // One video frame's worth of audio: at 44100 Hz this is 735 frames, so the buffer holds 1470
    // floats, two per frame.
    const int frames = (int)std::lround(TestAudioSampleRate() * kGameplayFrame);
    std::vector<float> mix(2 * frames);
    TestAudioMix(mix.data(), frames);
    lastMixLevel = 0.0f;
    for (float s : mix) lastMixLevel = std::fmax(lastMixLevel, std::fabs(s));
}

float GameplayLastMixLevel() { return lastMixLevel; }

void GameplayHoldKey(int key, bool down) {
    if (down) {
        TestKeyDown(key);
    } else {
        TestKeyUp(key);
    }
    TestPollInput();
}

std::string GameplayWav(float level, double seconds) {
    const uint32_t rate = 44100;
    const uint32_t samples = (uint32_t)(rate * seconds);
    std::string out = "RIFF";
    // The RIFF size counts what follows this field: 36 header bytes plus two per sample. Half a
    // second is 22050 samples, so 44100 data bytes and 44136 here.
    Put32(out, 36 + samples * 2);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, rate);
    Put32(out, rate * 2);
    Put16(out, 2);
    Put16(out, 16);
    out += "data";
    Put32(out, samples * 2);
    // A level of 0.1 becomes 3277. The step through int16_t keeps the two's complement bits of a
    // negative level; levels must stay within -1 to 1.
    const uint16_t value = (uint16_t)(int16_t)std::lround(level * 32767.0f);
    for (uint32_t i = 0; i < samples; ++i) Put16(out, value);
    return out;
}

void GameplayWriteData(const std::string &relative, const std::string &bytes) {
    const fs::path path = fs::path("data") / relative;
    // The path may be a symlink into the repository. Writing through it would overwrite the
    // repository's file, so the link goes first and a plain file takes its place.
    fs::remove(path);
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

void GameplayRemoveData(const std::string &relative) { fs::remove(fs::path("data") / relative); }

void GameplayDropState() {
    if (gs == nullptr) return;
    gs->Destroy();
    delete gs;
    gs = nullptr;
}

void GameplayTest::SetUp() {
    GameplayOpenWindow();
    scratch = std::make_unique<ScratchDir>();
    MirrorData();
    InstallSharedAssets();
    freezeframe = false;
    globalscore = 0;
    topscore = 0;
    // GameplayOpenWindow has just set the clock, so every test starts its run at 100.0.
    gameplaytimestamp = GetTime();
    SetRandomSeed(12345);
}

void GameplayTest::TearDown() {
    // The state and actors are destroyed while the textures and sounds they may use are still
    // loaded.
    GameplayDropState();
    ClearActors();
    freezeframe = false;
    TestReleaseAllInput();
    TestPollInput();
    ReleaseSharedAssets();
    scratch.reset();
}
