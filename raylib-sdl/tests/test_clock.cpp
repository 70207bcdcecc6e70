// test_clock.cpp -- the clocks across stalls the program never saw and waits it asked for.
//
// A frame's gap (one EndDrawing to the next, less the waits asked for in it)
// counts at most a quarter of a second in GetFrameTime and GetTime;
// WaitTime and the frame pacing's wait count in full; GetTime never runs
// backwards; frames of normal length count exactly what the real clock says. Shown twice: a process
// stopped (SIGSTOP) and continued, as a machine put to sleep, and a frame
// that sleeps far too long in-process, read in its middle.
//
// Each test opens its own window and closes it: the stopped process is a
// child forked before this process has touched SDL at all (ctest runs each
// test in a process of its own).
//
// Both clocks count what they wait: a table of frame rates, some frames with
// a WaitTime in them, gives the same frame times, GetTime and GetFPS on the
// real clock (within a tolerance on what it reports) and on the manual one
// (exactly).
#include <gtest/gtest.h>
#include <poll.h>
#include <raylib.h>
#include <raylib_testhooks.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kCap = 0.25;

double Since(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

void Frame() {
    BeginDrawing();
    ClearBackground(BLACK);
    EndDrawing();
}

// One frame of the child, as it reports it to the parent.
struct Sample {
    double mid;        // GetTime() between BeginDrawing and EndDrawing
    double frameTime;  // GetFrameTime() after EndDrawing
    double after;      // GetTime() after EndDrawing
};

// The child: frames at 60 fps, each reported on `out` as one line, until the
// parent closes `control` (or 20 s pass, should the parent be gone).
[[noreturn]] void RunChild(int out, int control) {
    InitWindow(320, 240, "clock child");
    if (!IsWindowReady()) _exit(2);
    SetTargetFPS(60);
    const Clock::time_point start = Clock::now();
    while (Since(start) < 20.0) {
        BeginDrawing();
        double mid = GetTime();
        ClearBackground(BLACK);
        EndDrawing();
        char line[96];
        int n = std::snprintf(line, sizeof line, "%.9f %.9f %.9f\n", mid, GetFrameTime(), GetTime());
        if (write(out, line, static_cast<size_t>(n)) != n) _exit(3);
        pollfd p{control, POLLIN, 0};
        if (poll(&p, 1, 0) > 0) break;  // closed: the parent has seen enough
    }
    CloseWindow();
    _exit(0);
}

// Reads the child's lines, each within `seconds`.
class ChildLines {
public:
    explicit ChildLines(int fd) : fd(fd) {}
    ~ChildLines() { close(fd); }
    bool Next(Sample *s, double seconds) {
        size_t end;
        while ((end = pending.find('\n')) == std::string::npos) {
            pollfd p{fd, POLLIN, 0};
            char chunk[256];
            if (poll(&p, 1, static_cast<int>(seconds * 1000)) <= 0) return false;
            ssize_t n = read(fd, chunk, sizeof chunk);
            if (n <= 0) return false;
            pending.append(chunk, static_cast<size_t>(n));
        }
        std::string line = pending.substr(0, end);
        pending.erase(0, end + 1);
        return std::sscanf(line.c_str(), "%lf %lf %lf", &s->mid, &s->frameTime, &s->after) == 3;
    }

private:
    int fd;
    std::string pending;
};

TEST(Clock, AStoppedProcessGoesOnWhereItStopped) {
    int lines[2], control[2];
    ASSERT_EQ(pipe(lines), 0);
    ASSERT_EQ(pipe(control), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(lines[0]);
        close(control[1]);
        RunChild(lines[1], control[0]);
    }
    close(lines[1]);
    close(control[0]);
    ChildLines from(lines[0]);

    std::vector<Sample> samples;
    auto take = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            Sample s;
            if (!from.Next(&s, 10.0)) return false;
            samples.push_back(s);
        }
        return true;
    };
    const double stall = 1.5;
    bool ran = take(20);
    const Clock::time_point stopped = Clock::now();
    if (ran) {
        kill(child, SIGSTOP);
        std::this_thread::sleep_for(std::chrono::duration<double>(stall));
        kill(child, SIGCONT);
        ran = take(20);
    }
    const double realSpan = Since(stopped);
    close(control[1]);
    int status = 0;
    if (!ran) kill(child, SIGKILL);
    waitpid(child, &status, 0);
    ASSERT_TRUE(ran) << "the child stopped reporting frames";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;

    // The stop may land in the frame's pacing wait, which counts as asked
    // (at most a frame) on top of the capped rest.
    const double mostCounted = kCap + 1.0 / 60.0;
    double longest = 0.0, previous = samples.front().mid;
    for (const Sample &s : samples) {
        EXPECT_LE(s.frameTime, mostCounted);
        longest = std::max(longest, s.frameTime);
        EXPECT_GE(s.mid, previous) << "GetTime ran backwards";
        EXPECT_GE(s.after, s.mid) << "GetTime ran backwards";
        // A frame's gap and the read after it are each capped.
        EXPECT_LE(s.after - previous, 2 * kCap) << "a read jumped by the whole stop";
        previous = s.after;
    }
    EXPECT_GE(longest, kCap - 1e-6) << "the stop should have made one capped frame";
    EXPECT_LE(longest, mostCounted);
    const double clockSpan = samples.back().after - samples[19].after;
    EXPECT_LT(clockSpan, realSpan - 0.5) << "1.25 s of the stop should not count; real " << realSpan << " s";
    EXPECT_GT(clockSpan, kCap) << "real " << realSpan << " s";
}

TEST(Clock, ASlowFrameCountsAtMostTheCapAndWaitTimeInFull) {
    InitWindow(320, 240, "clock");
    ASSERT_TRUE(IsWindowReady()) << "no window: run under xvfb-run";
    const Clock::time_point opened = Clock::now();  // GetTime() started just before
    TestUseRealClock();
    SetTargetFPS(60);
    for (int i = 0; i < 5; ++i) Frame();

    // A frame whose work takes 0.6 s: read in its middle, the clock stops at
    // the cap and stays there; WaitTime still counts what it was asked.
    BeginDrawing();
    const double t0 = GetTime();
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    const double t1 = GetTime();
    EXPECT_NEAR(t1 - t0, kCap, 0.05);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const double t2 = GetTime();
    EXPECT_DOUBLE_EQ(t2, t1);
    WaitTime(0.3);
    const double t3 = GetTime();
    EXPECT_NEAR(t3 - t2, 0.3, 1e-9);
    ClearBackground(BLACK);
    EndDrawing();
    EXPECT_NEAR(GetFrameTime(), kCap + 0.3, 1e-6);
    const double t4 = GetTime();
    EXPECT_GE(t4, t3);
    EXPECT_LT(t4 - t3, 0.05) << "the frame after a stall starts at once";

    // Normal frames, one with a short WaitTime, count exactly the real time.
    const Clock::time_point real0 = Clock::now();
    const double g0 = GetTime();
    for (int i = 0; i < 30; ++i) {
        if (i == 10) WaitTime(0.05);
        Frame();
        EXPECT_LT(GetFrameTime(), kCap);
    }
    EXPECT_NEAR(GetTime() - g0, Since(real0), 0.005);

    // The manual clock starts from the capped time, not the real one, and is
    // not capped itself; back on the real clock, time goes on from there.
    const double capped = GetTime();
    TestUseManualClock(1.0);
    const double manual = GetTime();
    EXPECT_NEAR(manual, capped, 0.001);
    EXPECT_LT(manual, Since(opened) - 0.4) << "0.45 s of the slow frame were never counted";
    Frame();
    EXPECT_FLOAT_EQ(GetFrameTime(), 1.0f);
    WaitTime(2.0);
    EXPECT_DOUBLE_EQ(GetTime(), manual + 3.0);
    TestUseRealClock();
    EXPECT_GE(GetTime(), manual + 3.0);
    Frame();
    EXPECT_GE(GetTime(), manual + 3.0);
    EXPECT_LT(GetFrameTime(), kCap);
    CloseWindow();
}

// Three frames paced at `fps`, each asking WaitTime(wait) in its middle: a
// short wait is part of the frame and the pacing fills the rest; a longer
// one is the frame.
struct Pace {
    int fps;
    double wait;
    double frameTime;  // what each frame counts
};

const Pace kPaces[] = {
    {1, 0.0, 1.0},          // the pacing's wait alone is longer than the 0.25 s cap
    {3, 0.0, 1.0 / 3.0},    // likewise
    {60, 0.0, 1.0 / 60.0},  // the game's rate
    {3, 0.1, 1.0 / 3.0},    // the pacing waits what the WaitTime left
    {60, 0.1, 0.1},         // the WaitTime outlasts the frame
};

// How far what the clock reports may be from the table: each frame either
// way, and the three together later (never earlier).
struct Slack {
    double frame;
    double late;
};

// Runs the table on whichever clock is in use; `manualStep` says how to set
// the manual clock for a row, and is empty on the real clock.
void CheckPaces(Slack slack, void (*manualStep)(double seconds)) {
    Frame();
    for (const Pace &p : kPaces) {
        SCOPED_TRACE(testing::Message() << p.fps << " fps, WaitTime(" << p.wait << ") per frame");
        if (manualStep) manualStep(1.0 / p.fps);
        const double t0 = GetTime();
        SetTargetFPS(p.fps);
        const double shortest = std::max(p.frameTime - slack.frame, 1e-3);
        const double longest = p.frameTime + slack.frame;
        for (int i = 0; i < 3; ++i) {
            BeginDrawing();
            if (p.wait > 0.0) WaitTime(p.wait);
            ClearBackground(BLACK);
            EndDrawing();
            EXPECT_GE(GetFrameTime(), shortest) << "frame " << i;
            EXPECT_LE(GetFrameTime(), longest) << "frame " << i;
            // GetFPS as from any frame time in that range.
            EXPECT_LE(GetFPS(), std::lround(1.0 / shortest)) << "frame " << i;
            EXPECT_GE(GetFPS(), std::lround(1.0 / longest)) << "frame " << i;
        }
        EXPECT_GE(GetTime() - t0, 3 * p.frameTime - 1e-6);
        EXPECT_LE(GetTime() - t0, 3 * p.frameTime + slack.late);
    }
}

TEST(Clock, TheRealClockCountsItsPacingAsItCountsWaitTime) {
    InitWindow(320, 240, "clock");
    ASSERT_TRUE(IsWindowReady()) << "no window: run under xvfb-run";
    TestUseRealClock();
    // On a loaded machine a frame ends late, by what the machine kept it
    // waiting (or, in a sanitized build presenting through OpenGL, by its own
    // drawing): tens of ms. Deadlines advance by whole frames, so the next
    // frame is that much shorter; three frames are never short together, as
    // each waits for a deadline set from SetTargetFPS on.
    CheckPaces(Slack{0.15, 0.3}, nullptr);
    CloseWindow();
}

TEST(Clock, TheManualClockCountsFramesAsTheRealOne) {
    InitWindow(320, 240, "clock");
    ASSERT_TRUE(IsWindowReady()) << "no window: run under xvfb-run";
    TestUseManualClock(1.0 / 60.0);
    CheckPaces(Slack{1e-6, 1e-6}, TestUseManualClock);  // exact, to a float's precision
    CloseWindow();
}

}  // namespace
