// test_display_pacer.cpp -- the browser's frames on displays of every rate.
//
// Ten seconds of display refreshes at a given rate (and jitter) are fed to
// the pacer of a program paced at 60 fps; what a player sees is how many new
// frames each refresh shows. At the program's rate, each refresh shows
// exactly one; faster displays spread the frames as evenly as their
// refreshes allow; slower ones show several per refresh, so the program
// keeps 60 frames a second on any of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "../src/display_pacer.h"

namespace {

constexpr double kPeriod = 1.0 / 60.0;
constexpr double kSeconds = 10.0;

struct Display {
    const char *name;
    double hz;
    double jitterMs;    // each refresh's time is off by up to this, either way
    int minFrames;      // frames in 10 s
    int maxFrames;
    double minOnePct;   // % of refreshes showing exactly one new frame
    int maxPerRefresh;  // most new frames on one refresh
    int maxGap;         // most refreshes from one frame to the next
};

// Tiny deterministic noise in [-1, 1], so a failure replays exactly.
double Noise(uint32_t &state) {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) / double(1u << 23) - 1.0;
}

struct Seen {
    int frames = 0;
    int refreshes = 0;
    std::map<int, int> perRefresh;  // new frames on a refresh -> how many such refreshes
    int maxGap = 0;
};

Seen Watch(const Display &d) {
    rlsdl::DisplayPacer pacer;
    Seen seen;
    uint32_t noise = 7;
    int sinceFrame = 0;
    const double start = 1234.5;  // the page's clock is long past zero
    for (int i = 0; i < kSeconds * d.hz; i++) {
        const double now = start + i / d.hz + Noise(noise) * d.jitterMs / 1000.0;
        const int due = pacer.FramesDue(now, kPeriod);
        seen.frames += due;
        seen.refreshes++;
        seen.perRefresh[due]++;
        sinceFrame++;
        if (due > 0) {
            if (seen.frames > due) seen.maxGap = std::max(seen.maxGap, sinceFrame);
            sinceFrame = 0;
        }
    }
    return seen;
}

class Displays : public ::testing::TestWithParam<Display> {};

TEST_P(Displays, ShowTheProgramsFramesAtItsOwnRate) {
    const Display &d = GetParam();
    Seen seen = Watch(d);
    EXPECT_GE(seen.frames, d.minFrames);
    EXPECT_LE(seen.frames, d.maxFrames);
    const double onePct = 100.0 * seen.perRefresh[1] / seen.refreshes;
    EXPECT_GE(onePct, d.minOnePct);
    EXPECT_LE(seen.perRefresh.rbegin()->first, d.maxPerRefresh);
    EXPECT_LE(seen.maxGap, d.maxGap);
}

INSTANTIATE_TEST_SUITE_P(
    Pacer, Displays,
    ::testing::Values(
        // name       Hz      jitter frames     one/refresh  most  gap
        Display{"hz60", 60.0, 0.0, 600, 600, 100.0, 1, 1},
        Display{"hz60_jitter", 60.0, 1.5, 599, 601, 99.5, 1, 1},
        Display{"hz59_94", 59.94, 0.0, 599, 600, 100.0, 1, 1},
        Display{"hz61", 61.0, 0.0, 608, 610, 100.0, 1, 1},
        Display{"hz75", 75.0, 0.0, 598, 602, 0.0, 1, 2},
        Display{"hz90", 90.0, 0.0, 598, 602, 0.0, 1, 2},
        Display{"hz120", 120.0, 0.0, 600, 600, 0.0, 1, 2},
        Display{"hz120_jitter", 120.0, 1.0, 597, 603, 0.0, 1, 3},
        Display{"hz144", 144.0, 0.0, 598, 602, 0.0, 1, 3},
        Display{"hz30", 30.0, 0.0, 598, 600, 0.0, 2, 1},
        Display{"hz48", 48.0, 0.0, 598, 602, 0.0, 2, 1},
        Display{"hz20", 20.0, 0.0, 597, 600, 0.0, 3, 1}),
    [](const ::testing::TestParamInfo<Display> &info) { return std::string(info.param.name); });

// A page hidden for a while (or a stalled machine) sees its next refresh
// long after the last: one frame, not the whole time's worth at once.
TEST(Pacer, ALongGapBetweenRefreshesStartsOverWithOneFrame) {
    rlsdl::DisplayPacer pacer;
    double now = 100.0;
    for (int i = 0; i < 60; i++, now += kPeriod) ASSERT_EQ(pacer.FramesDue(now, kPeriod), 1);
    EXPECT_EQ(pacer.FramesDue(now + 5.0, kPeriod), 1);
    EXPECT_EQ(pacer.FramesDue(now + 5.0 + kPeriod, kPeriod), 1);
}

// A program at 2 frames a second lands each frame on the refresh nearest
// its time, on a 60 Hz display: every 30th refresh.
TEST(Pacer, ASlowRateLandsOnTheNearestRefresh) {
    rlsdl::DisplayPacer pacer;
    std::vector<int> frameAt;
    for (int i = 0; i < 300; i++) {
        const int due = pacer.FramesDue(50.0 + i / 60.0, 0.5);
        ASSERT_LE(due, 1);
        if (due) frameAt.push_back(i);
    }
    ASSERT_EQ(frameAt.size(), 10u);
    for (size_t k = 1; k < frameAt.size(); k++) EXPECT_EQ(frameAt[k] - frameAt[k - 1], 30);
}

}  // namespace
