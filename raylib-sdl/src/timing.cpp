// timing.cpp -- frame pacing, frame time, GetTime, WaitTime and the manual test clock.
//
// The real clock counts a frame's gap (from one EndDrawing to the next, less
// the waits asked for in it) as at most kMaxGap. A gap longer than that is a
// stall the program never saw: a machine that slept, a stopped process, a
// window held while minimised or dragged. Counted in full, the game would
// play it out at once on the next frame (everything that grows with GetTime
// jumps ahead); capped, the game goes on about where it stopped. A wait
// always counts what it asked for, since the program asked for that pause:
// WaitTime(s) counts s, and the frame pacing's own wait counts the rest of
// the frame, so a rate under 1/kMaxGap still gets frames of 1/fps. What a
// sleep overshoots is part of the gap. The cap is applied as the clock is
// read, so GetTime never runs backwards, not even when read in the middle of
// a slow frame and again after its EndDrawing.
//
// The manual clock counts a frame as the real one would a frame that takes
// no time itself: it lasts its step, and the WaitTimes asked in it count in
// it; when they outlast the step, the frame is as long as they are, just as
// a paced frame whose waits run past its deadline does not wait again.
#include <raylib_testhooks.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "internal.h"
#include "platform.h"

namespace {

using Clock = std::chrono::steady_clock;

// A frame at 4 fps: slower than that nothing is playable, so the frames of
// even a very slow machine still count in full.
constexpr double kMaxGap = 0.25;

struct Timing {
    Clock::time_point frameEnd = Clock::now();  // end of the previous EndDrawing
    double timeAtFrameEnd = 0.0;                // GetTime() then
    double waitAsked = 0.0;                     // seconds of waits asked since then
    Clock::time_point deadline = frameEnd;      // when the current frame may end
    double target = 0.0;                        // seconds per frame, 0 = unpaced
    double frameTime = 0.0;                     // the previous whole frame, as counted
    bool manual = false;
    double manualStep = 0.0;
    double manualNow = 0.0;
    double manualWaited = 0.0;  // WaitTime seconds asked in the current manual frame
};

Timing &T() {
    static Timing timing;
    return timing;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

Clock::duration Duration(double seconds) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// The time the current frame has taken so far, as the real clock counts it.
double CountedSinceFrameEnd(Clock::time_point now) {
    const Timing &t = T();
    double gap = Seconds(now - t.frameEnd) - t.waitAsked;
    return std::min(gap, kMaxGap) + t.waitAsked;
}

// Continue the real clock from `seconds`, as if a frame had just ended.
void RestartRealClock(double seconds) {
    Timing &t = T();
    t.frameEnd = Clock::now();
    t.timeAtFrameEnd = seconds;
    t.waitAsked = 0.0;
    t.deadline = t.frameEnd;
}

// Deadlines advance by whole frames from the previous deadline, so sleep
// overshoot does not accumulate; after a long stall the schedule restarts
// instead of racing to catch up. The wait happens once every frame, even a
// late one or one with no rate set: in the browser it is where the page gets
// its turn (and where a hidden page stops); on the desktop a wait of 0 is free.
// In the browser the wait ends on a display refresh near the deadline
// instead (platform/web.cpp); it counts as asked what the deadline asked,
// and the rest of the frame's time is gap, as on the desktop.
// Returns the seconds it asked to wait.
double WaitForDeadline() {
    Timing &t = T();
    double wait = 0.0;
    if (t.target > 0.0) {
        Clock::time_point now = Clock::now();
        t.deadline += Duration(t.target);
        if (now - t.deadline > Duration(t.target)) t.deadline = now;
        // A wait that ends on a display refresh (the browser) may end before
        // its deadline, frame after frame on a display a little faster than
        // the rate; the schedule then stays within a frame of now, so the
        // wait asked (and counted) is never more than a frame. A sleep to
        // the deadline (the desktop) never leaves it further ahead.
        if (t.deadline - now > Duration(t.target)) t.deadline = now + Duration(t.target);
        if (t.deadline > now) wait = Seconds(t.deadline - now);
    }
    rlsdl::PlatformFrameWait(wait, t.target);
    return wait;
}

void EndManualFrame() {
    Timing &t = T();
    t.frameTime = std::max(t.manualStep, t.manualWaited);
    t.manualNow += t.frameTime - t.manualWaited;  // the waits moved it already
    t.manualWaited = 0.0;
}

}  // namespace

namespace rlsdl {

void ClockStart() {
    Timing &t = T();
    RestartRealClock(0.0);
    t.frameTime = 0.0;
    t.manualNow = 0.0;
    t.manualWaited = 0.0;
}

void ClockEndFrame() {
    Timing &t = T();
    if (t.manual) {
        EndManualFrame();
        return;
    }
    t.waitAsked += WaitForDeadline();
    Clock::time_point now = Clock::now();
    t.frameTime = CountedSinceFrameEnd(now);
    t.timeAtFrameEnd += t.frameTime;
    t.frameEnd = now;
    t.waitAsked = 0.0;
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
    return t.manual ? t.manualNow : t.timeAtFrameEnd + CountedSinceFrameEnd(Clock::now());
}

// Under the manual clock a wait only moves time on, so tests never stall.
void WaitTime(double seconds) {
    if (!(seconds > 0.0)) return;
    Timing &t = T();
    if (t.manual) {
        t.manualNow += seconds;
        t.manualWaited += seconds;
        return;
    }
    t.waitAsked += seconds;
    rlsdl::PlatformSleep(seconds);
}

void TestUseManualClock(double frameSeconds) {
    Timing &t = T();
    if (!t.manual) {
        t.manualNow = GetTime();
        t.manualWaited = 0.0;
    }
    t.manual = true;
    t.manualStep = frameSeconds > 0.0 ? frameSeconds : 0.0;
}

// The real clock goes on from the manual clock's time, so GetTime never
// runs backwards across the switch.
void TestUseRealClock(void) {
    Timing &t = T();
    if (t.manual) RestartRealClock(t.manualNow);
    t.manual = false;
}

void TestSetTime(double seconds) {
    if (T().manual) T().manualNow = seconds;
}

void TestAdvanceTime(double seconds) {
    if (T().manual) T().manualNow += seconds;
}

}  // extern "C"
