// screens_harness.h -- running the game's screens in-process under Xvfb.
//
// Linking this file moves the test process into a private scratch directory
// before any game object is built, so the game's log ("vexmora_log.txt") lands
// there and is read back line by line. Screens are driven frame by frame the
// way the shell drives them, with the manual clock and injected input. The
// gameplay tests add an offline mixer advanced one frame's worth per frame and
// sprites of exact, known sizes and colours (GameplayTest).
#pragma once

#include <gtest/gtest.h>
#include <raylib.h>
#include <testkit_gtest.h>

#include <string>
#include <vector>

using testkit::ColorText;  // "(r, g, b, a)"
using testkit::SameColor;  // colours equal within a tolerance, as a gtest assertion

std::string ScreensScratchDir();        // the process's private working directory
std::vector<std::string> ScreensLog();  // every line of the game log so far

// Marks a place in the log; Lines() returns what was logged after it.
class LogMark {
public:
    LogMark();
    std::vector<std::string> Lines() const;    // lines logged since construction
    bool Has(const std::string &line) const;   // that exact line was logged since
    int Count(const std::string &line) const;  // how often it was logged since

private:
    size_t start;
};

// A fresh working directory whose data/ mirrors the repository's data/ file by
// file (as symlinks), so a test can replace or take away single files.
class DataDir {
public:
    DataDir();
    void Remove(const std::string &relative) const;                              // e.g. "data/tink.wav"
    void Replace(const std::string &relative, const std::string &source) const;  // file copied over
    void Write(const std::string &relative, const std::string &bytes) const;     // file of these bytes

private:
    testkit::ScratchDir dir{testkit::ScratchDir::Enter};
};

// The shell's frame, driven by hand. ScreensOpenWindow opens the 800 x 600
// window and the audio device once per process and, every time, starts the
// manual clock at `startTime`, captures frames and releases all input.
// ScreensClick runs `frame` as its pass (GameplayFrame mixes audio as well).
void ScreensOpenWindow(double startTime = 0.0);
void ScreensLoadWidgetFont();             // DefaultFont from data/ (what the boot screen loads)
void ScreensFrame();                      // one shell pass: BeginDrawing, gs->Think(), EndDrawing
void ScreensFrames(int count);            // that many passes
void ScreensHoldKey(int key, bool down);  // press or release, seen from the next frame on
void ScreensTapKey(int key);              // one pass in which `key` went down; released after it
void ScreensClick(int x, int y, void (*frame)() = ScreensFrame);  // one pass, left button down at (x, y)
void ScreensMoveMouse(int x, int y);  // mouse to (x, y) from the next frame on, no buttons
void ScreensDropState();              // Destroy and delete gs, if any, and clear it

// --- gameplay: the offline mixer and shared sprites --------------------------

constexpr double kGameplayFrame = 1.0 / 60.0;

// Shared sprites the tests install in place of the boot screen's loads.
constexpr int kEnemyWidth = 101;
constexpr int kEnemyHeight = 301;  // tall enough to show on screen while its centre is above the top
constexpr Color kEnemyColour = {200, 0, 0, 255};
constexpr Color kEnemy2Colour = {0, 0, 200, 255};
constexpr Color kBulletColour = {250, 250, 0, 255};
constexpr int kBulletWidth = 7;
constexpr int kBulletHeight = 4;

void GameplayFrame();                                  // ScreensFrame, then mix one frame's worth of audio
float GameplayLastMixLevel();                          // largest |sample| mixed in the last frame
std::string GameplayWav(float level, double seconds);  // bytes of a mono 16-bit WAV of a constant level

// Fixture: window opened at t = 100 s with the mixer offline, a fresh DataDir,
// the shared assets set, the run's values reset, and everything released
// again afterwards.
class GameplayTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    DataDir dataDir;
};

// --- the enemy sounds, told apart ------------------------------------------

// Stand-ins for the five enemy sounds: each a sine of its own pitch (a whole
// number of cycles in 0.1 s) and its own length, kStandInLevel loud, so a
// test can tell in the mix which ones played and how loud.
struct SoundStandIn {
    const char *name;  // the shared handle's name
    const char *path;  // where the boot screen loads it from
    Sound *handle;     // the shared handle
    double hz;
    double seconds;
};
constexpr double kStandInLevel = 0.4;  // two at once stay under the mix limiter's threshold

const std::vector<SoundStandIn> &SoundStandIns();
// Bytes of a mono 16-bit WAV of a sine.
std::string ToneWav(double hz, double seconds, double level);
// The stand-ins written over data/morvok_sounds/*.wav, where the boot screen loads them.
void WriteSoundStandIns(const DataDir &data);
// Written, and loaded into the shared handles at volume 1 (in place of what they held).
void LoadSoundStandIns(const DataDir &data);
