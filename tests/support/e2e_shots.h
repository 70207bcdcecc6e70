// e2e_shots.h -- the screenshots a run of the real game leaves behind.
//
// Started with RLSDL_SCREENSHOT_DIR=<dir>, the game saves every 15th frame it
// presents as <dir>/frame_NNNNNN.png, N counting presented frames from 0 (so
// the very first frame is always there). A ShotFeed watches that directory
// while the game runs; a Shot is one decoded picture, or any other PNG.
//
//   ShotFeed feed(dir);
//   long seen = feed.Latest();
//   ... press something ...
//   auto shot = feed.WaitFor(seen, CheckMenu, 5, &why);  // first later shot that passes
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

constexpr long kShotEvery = 15;  // the layer saves every 15th presented frame

struct Rgb {
    int r = -1, g = -1, b = -1;  // -1: outside the picture
    bool operator==(const Rgb &o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Rgb &o) const { return !(*this == o); }
};

std::string ToString(Rgb c);  // "(r, g, b)"

class Shot {
public:
    bool Load(const std::string &pngFile);  // false when the file is not a readable PNG
    Rgb At(int x, int y) const;             // alpha is dropped; (-1, -1, -1) outside
    int width = 0;
    int height = 0;
    long frame = -1;  // frame number from the file name, -1 for other files
    std::string file;

private:
    std::vector<unsigned char> rgba;
};

// A check looks at a shot and returns what is wrong with it, "" when nothing is.
using ShotCheck = std::function<std::string(const Shot &)>;

class ShotFeed {
public:
    explicit ShotFeed(std::string dir) : dir(std::move(dir)) {}
    std::vector<long> Frames() const;  // frame numbers saved so far, ascending
    long Latest() const;               // highest frame saved so far, -1 before any
    std::optional<Shot> Get(long frame) const;
    // The game writes its shots on a thread of their own, in order, a little
    // after the frame: waits up to `seconds` for the shot of `frame`.
    std::optional<Shot> Await(long frame, double seconds) const;

    // The first shot after frame `after` that passes `check`, waiting up to
    // `seconds` for it. On time-out: nullopt, and `problem` tells what was wrong
    // with the last shot looked at.
    std::optional<Shot> WaitFor(long after, const ShotCheck &check, double seconds,
                                std::string *problem) const;

private:
    std::string dir;
};

// Where kept screenshots go: <build dir>/e2e-shots, next to the tests folder
// of the running test program.
std::string ShotArtefactDir();
void ClearKeptShots();  // removes the PNG files of an earlier run
// Copies the shot's PNG there as <name>.png; returns the path written, "" on failure.
std::string KeepShot(const Shot &shot, const std::string &name);

// The shot of one frame, which must pass `check`, waiting up to `seconds`
// for it; kept as `name`.
testing::AssertionResult SeeFrame(const ShotFeed &feed, long frame, const ShotCheck &check,
                                  const std::string &name, double seconds = 5);
// Waits for the first later shot that passes `check` and keeps it as `name`.
testing::AssertionResult SeeShot(const ShotFeed &feed, const ShotCheck &check, double seconds,
                                 const std::string &name);

// The game's environment for a watched run: no sound card, screenshots into
// `shotDir`, and for sanitizer builds the shared list of system libraries
// whose leaks are not ours (unless the caller has chosen one already).
std::vector<std::string> GameEnv(const std::string &shotDir);
