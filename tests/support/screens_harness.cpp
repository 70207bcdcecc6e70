// screens_harness.cpp -- scratch directory, log reading, frame driving, the
// offline mixer and shared assets for the in-process screen tests.
#include "screens_harness.h"

#include <raylib_testhooks.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "actors/Registry.h"
#include "app/globals.h"
#include "resources/SharedAssets.h"
#include "states/GameState.h"


namespace fs = std::filesystem;

namespace {

// Built before every unprioritised static object of the program, the game's
// log among them: it opens "vexmora_log.txt" in whatever the cwd is then.
// Removed after the log has closed (reverse order of construction).
struct ScratchHome {
    // The last argument 0 keeps a driver already chosen in the environment; the dummy one is only
    // the default.
    ScratchHome() { setenv("SDL_AUDIODRIVER", "dummy", 0); }
    testkit::ScratchDir dir{testkit::ScratchDir::Enter};
};

// 101 is the earliest priority open to programs, as 0 to 100 are reserved for the implementation.
__attribute__((init_priority(101))) ScratchHome scratchHome;

float lastMixLevel = 0.0f;

// Needs an open window, since the pixels are uploaded to the GPU; the image in main memory can go
// once the texture exists.
Texture2D SolidTexture(int width, int height, Color colour) {
    Image image = GenImageColor(width, height, colour);
    Texture2D texture = LoadTextureFromImage(image);
    UnloadImage(image);
    return texture;
}

// Call it with the window and audio device open and `data` as the working directory, because the
// load paths are relative.
void InstallSharedAssets(const DataDir &data) {
    enemy = SolidTexture(kEnemyWidth, kEnemyHeight, kEnemyColour);
    enemy2 = SolidTexture(kEnemyWidth, kEnemyHeight, kEnemy2Colour);
    bullet = SolidTexture(kBulletWidth, kBulletHeight, kBulletColour);
    DefaultFont = LoadFont("data/fonts/defaultfont.fnt");
    // Death sounds are real, so a test can count them on the voice pool; the
    // voice lines and the curse stay silent unless a test loads them.
    data.Write("data/test_death.wav", GameplayWav(0.1f, 0.5));
    // Loaded twice from one file so that each handle owns its own sound.
    death1 = LoadSound("data/test_death.wav");
    death2 = LoadSound("data/test_death.wav");
}

}  // namespace

std::string ScreensScratchDir() { return scratchHome.dir.path(); }

std::vector<std::string> ScreensLog() {
    std::vector<std::string> lines;
    // The path is built from the first scratch directory, not the current one: a DataDir moves the
    // working directory later, while the log stays where it was opened. A missing log reads as no
    // lines.
    std::ifstream in(scratchHome.dir.File("vexmora_log.txt"));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

LogMark::LogMark() : start(ScreensLog().size()) {}

std::vector<std::string> LogMark::Lines() const {
    std::vector<std::string> all = ScreensLog();
    // With 12 lines at the mark and 15 now, entries 12 to 14 are returned; with nothing new the
    // list is empty.
    if (start >= all.size()) return {};
    return std::vector<std::string>(all.begin() + static_cast<long>(start), all.end());
}

bool LogMark::Has(const std::string &line) const { return Count(line) > 0; }

int LogMark::Count(const std::string &line) const {
    int count = 0;
    // Whole lines are compared, so a line that merely contains the text does not count. Lines()
    // reads the log again on each call.
    for (const std::string &logged : Lines()) count += logged == line ? 1 : 0;
    return count;
}

DataDir::DataDir() {
    const fs::path source = testkit::SourcePath("data");
    fs::create_directories(dir.File("data"));
    // The iterator yields a directory before its contents, so the parent of each link already
    // exists. A file at fonts/defaultfont.fnt in the source gets its link at the same place below
    // the scratch data/.
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(source)) {
        const fs::path target = fs::path(dir.File("data")) / fs::relative(entry.path(), source);
        if (entry.is_directory()) {
            fs::create_directories(target);
        } else {
            fs::create_symlink(entry.path(), target);
        }
    }
}

// Removing a link leaves the repository's file alone, and a name that does not exist is no error.
void DataDir::Remove(const std::string &relative) const { fs::remove(dir.File(relative)); }

void DataDir::Replace(const std::string &relative, const std::string &source) const {
    // copy_file refuses an existing target, so the link has to go first.
    fs::remove(dir.File(relative));
    fs::copy_file(source, dir.File(relative));
}

void DataDir::Write(const std::string &relative, const std::string &bytes) const {
    const fs::path path = dir.File(relative);
    fs::remove(path);  // a symlink into the repository: never write through it
    fs::create_directories(path.parent_path());
    testkit::WriteFile(path.string(), bytes);
}

void ScreensOpenWindow(double startTime) {
    // Window and audio device outlive a single test; the settings below are applied again on every
    // call.
    if (!IsWindowReady()) InitWindow(800, 600, "Vexmora!");
    if (!IsAudioDeviceReady()) InitAudioDevice();
    TestUseManualClock(kGameplayFrame);
    TestSetTime(startTime);
    TestCaptureFrames(true);
    TestReleaseAllInput();
    // Polled here so that the releases have taken effect before the first frame runs.
    TestPollInput();
}

void ScreensLoadWidgetFont() {
    // Texture id 0 means no font has been loaded yet, which makes repeated calls harmless.
    if (DefaultFont.texture.id == 0) DefaultFont = LoadFont("data/fonts/defaultfont.fnt");
}

void ScreensFrame() {
    BeginDrawing();
    // Without a state, as after ScreensDropState(), the pass still begins and ends a frame.
    if (gs != nullptr) gs->Think();
    EndDrawing();
}

void ScreensFrames(int count) {
    for (int i = 0; i < count; ++i) ScreensFrame();
}

void ScreensHoldKey(int key, bool down) {
    if (down) {
        TestKeyDown(key);
    } else {
        TestKeyUp(key);
    }
    TestPollInput();
}

void ScreensTapKey(int key) {
    ScreensHoldKey(key, true);
    ScreensFrame();
    ScreensHoldKey(key, false);
}

void ScreensClick(int x, int y, void (*frame)()) {
    // Move and press are injected before one shared poll, so the frame finds the button down at
    // the new position.
    TestMouseMove(x, y);
    TestMouseButton(MOUSE_BUTTON_LEFT, true);
    TestPollInput();
    frame();
    TestMouseButton(MOUSE_BUTTON_LEFT, false);
    TestPollInput();
}

void ScreensMoveMouse(int x, int y) {
    TestMouseMove(x, y);
    TestPollInput();
}

void ScreensDropState() {
    if (gs == nullptr) return;
    gs->Destroy();
    delete gs;
    // Cleared so that a second call, such as TearDown() after a test dropped the state itself,
    // returns early.
    gs = nullptr;
}

void GameplayFrame() {
    ScreensFrame();
    // At 44100 Hz this is 735 audio frames. Rounding matters because a product a hair under a
    // whole number would be truncated by the cast alone.
    const int frames = (int)std::lround(TestAudioSampleRate() * kGameplayFrame);
    // Two floats per audio frame, left and right, so 1470 at 44100 Hz.
    std::vector<float> mix(2 * frames);
    TestAudioMix(mix.data(), frames);
    // Reset each time so the peak belongs to this frame only and does not carry over from a louder
    // one.
    lastMixLevel = 0.0f;
    for (float s : mix) lastMixLevel = std::fmax(lastMixLevel, std::fabs(s));
}

float GameplayLastMixLevel() { return lastMixLevel; }

std::string GameplayWav(float level, double seconds) {
    const int rate = 44100;
    // Half a second gives 22050 samples, each at `level`.
    return testkit::WavBytes((int)(rate * seconds), rate, 1, [level](int) { return level; });
}

void GameplayTest::SetUp() {
    // Comes first because the textures and sounds installed below need the window and the audio
    // device.
    ScreensOpenWindow(100.0);
    TestAudioOffline(true);
    InstallSharedAssets(dataDir);
    freezeframe = false;
    globalscore = 0;
    topscore = 0;
    // Reads the manual clock just set, so the run starts at 100 s.
    gameplaytimestamp = GetTime();
    // A fixed seed makes raylib's random values repeat from run to run.
    SetRandomSeed(12345);
}

void GameplayTest::TearDown() {
    // The state and the actors go before the shared assets, so nothing that may still use a
    // texture or sound outlives it.
    ScreensDropState();
    ClearActors();
    freezeframe = false;
    TestReleaseAllInput();
    TestPollInput();
    ReleaseSharedAssets();
}

// --- the enemy sounds, told apart ------------------------------------------

const std::vector<SoundStandIn> &SoundStandIns() {
    // The table holds the addresses of the global handles, so a sound reloaded later is still
    // reached through the same entry.
    static const std::vector<SoundStandIn> standIns = {
        {"death1", "data/morvok_sounds/death1.wav", &death1, 300.0, 0.4},
        {"death2", "data/morvok_sounds/death2.wav", &death2, 500.0, 0.5},
        {"sc", "data/morvok_sounds/sheisse-koph.wav", &sc, 700.0, 0.6},
        {"speak1", "data/morvok_sounds/speak1.wav", &speak1, 900.0, 0.3},
        {"speak2", "data/morvok_sounds/speak2.wav", &speak2, 1100.0, 0.35},
    };
    return standIns;
}

std::string ToneWav(double hz, double seconds, double level) {
    const int rate = 44100;
    // At 300 Hz one cycle takes 147 samples, and 0.4 s gives 17640 samples.
    return testkit::WavBytes((int)std::lround(rate * seconds), rate, 1,
                             [=](int i) { return level * std::sin(2 * M_PI * hz * i / rate); });
}

void WriteSoundStandIns(const DataDir &data) {
    for (const SoundStandIn &s : SoundStandIns()) data.Write(s.path, ToneWav(s.hz, s.seconds, kStandInLevel));
}

void LoadSoundStandIns(const DataDir &data) {
    WriteSoundStandIns(data);
    for (const SoundStandIn &s : SoundStandIns()) {
        // The old sound is released before its handle is overwritten, since afterwards nothing
        // here would refer to it.
        UnloadSound(*s.handle);
        *s.handle = LoadSound(s.path);
    }
}
