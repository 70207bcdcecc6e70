// timing.cpp -- frame pacing, frame time, GetTime, WaitTime and the manual test clock.
#include <raylib_testhooks.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "internal.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Timing {
    Clock::time_point start = Clock::now();  // InitWindow
    Clock::time_point frameEnd = start;      // end of the previous EndDrawing
    Clock::time_point deadline = start;      // when the current frame may end
    double target = 0.0;                     // seconds per frame, 0 = unpaced
    double frameTime = 0.0;                  // the previous whole frame
    bool manual = false;
    double manualStep = 0.0;
    double manualNow = 0.0;
};

Timing &T() {
    static Timing timing;
    return timing;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

Clock::duration Duration(double seconds) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// Deadlines advance by whole frames from the previous deadline, so sleep
// overshoot does not accumulate; after a long stall the schedule restarts
// instead of racing to catch up.
void WaitForDeadline() {
    Timing &t = T();
    if (t.target <= 0.0) return;
    Clock::time_point now = Clock::now();
    t.deadline += Duration(t.target);
    if (now - t.deadline > Duration(t.target)) t.deadline = now;
    if (t.deadline > now) std::this_thread::sleep_until(t.deadline);
}

}  // namespace

namespace rlsdl {

void ClockStart() {
    Timing &t = T();
    t.start = Clock::now();
    t.frameEnd = t.start;
    t.deadline = t.start;
    t.frameTime = 0.0;
    t.manualNow = 0.0;
}

void ClockEndFrame() {
    Timing &t = T();
    if (t.manual) {
        t.manualNow += t.manualStep;
        t.frameTime = t.manualStep;
        return;
    }
    WaitForDeadline();
    Clock::time_point now = Clock::now();
    t.frameTime = Seconds(now - t.frameEnd);
    t.frameEnd = now;
}

}  // namespace rlsdl

extern "C" {

void SetTargetFPS(int fps) {
    Timing &t = T();
    t.target = fps > 0 ? 1.0 / fps : 0.0;
    t.deadline = Clock::now();
}

int GetFPS(void) {
    double ft = T().frameTime;
    return ft > 0.0 ? static_cast<int>(std::lround(1.0 / ft)) : 0;
}

float GetFrameTime(void) { return static_cast<float>(T().frameTime); }

double GetTime(void) {
    Timing &t = T();
    return t.manual ? t.manualNow : Seconds(Clock::now() - t.start);
}

// Under the manual clock a wait only moves time on, so tests never stall.
void WaitTime(double seconds) {
    if (!(seconds > 0.0)) return;
    Timing &t = T();
    if (t.manual) {
        t.manualNow += seconds;
        return;
    }
    std::this_thread::sleep_for(Duration(seconds));
}

void TestUseManualClock(double frameSeconds) {
    Timing &t = T();
    if (!t.manual) t.manualNow = Seconds(Clock::now() - t.start);
    t.manual = true;
    t.manualStep = frameSeconds > 0.0 ? frameSeconds : 0.0;
}

void TestUseRealClock(void) {
    Timing &t = T();
    t.manual = false;
    t.frameEnd = Clock::now();
    t.deadline = t.frameEnd;
}

void TestSetTime(double seconds) {
    if (T().manual) T().manualNow = seconds;
}

void TestAdvanceTime(double seconds) {
    if (T().manual) T().manualNow += seconds;
}

}  // extern "C"
