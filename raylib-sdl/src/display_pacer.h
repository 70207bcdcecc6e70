// display_pacer.h -- which display refreshes a paced program's frames land on.
//
// In the browser a frame is only seen when the display refreshes, so the
// layer ends its pacing wait on a refresh rather than on a timer (timers
// drift against the display: some refreshes show two new frames, some none).
// Told the time of each refresh, the pacer says how many frames are due on
// it, keeping the program's own rate whatever the display's:
//   - a display at the program's rate (within kLock) gets exactly one frame
//     a refresh, its small drift followed rather than corrected;
//   - a faster display gets a frame on the refresh nearest each frame's time
//     (every other refresh at 120 Hz for 60 fps);
//   - a slower one gets several frames a refresh (two at 30 Hz), so the
//     program is not slowed to it; at most kMaxDue, so a program slower than
//     its own rate is not asked to catch up without end.
// A refresh long after the previous one (a hidden page, a stall) starts over.
#ifndef RAYLIB_SDL_DISPLAY_PACER_H
#define RAYLIB_SDL_DISPLAY_PACER_H

namespace rlsdl {

class DisplayPacer {
public:
    // Frames due on a display refresh at `now` seconds, for frames `period` seconds apart.
    int FramesDue(double now, double period);
    // Forget the display's past: the next refresh gets one frame.
    void Restart();

    static constexpr double kLock = 0.02;    // refresh within 2% of a frame: one frame each
    static constexpr int kMaxDue = 3;        // enough for a 20 Hz display
    static constexpr double kStall = 0.25;   // a longer gap between refreshes starts over

private:
    double lastRefresh_ = -1.0;  // seconds, < 0 before the first refresh
    double owed_ = 0.0;          // frames owed after the last refresh, less than one
};

}  // namespace rlsdl

#endif  // RAYLIB_SDL_DISPLAY_PACER_H
