// display_pacer.cpp -- frames due on each display refresh (see display_pacer.h).
#include "display_pacer.h"

#include <algorithm>
#include <cmath>

namespace rlsdl {

void DisplayPacer::Restart() {
    lastRefresh_ = -1.0;
    owed_ = 0.0;
}

int DisplayPacer::FramesDue(double now, double period) {
    const double gap = now - lastRefresh_;
    if (lastRefresh_ < 0.0 || !(period > 0.0) || gap <= 0.0 || gap > kStall) {
        lastRefresh_ = now;
        owed_ = 0.0;
        return 1;
    }
    lastRefresh_ = now;
    double share = gap / period;  // frames' worth of time this refresh covers
    if (std::fabs(share - 1.0) < kLock) share = 1.0;
    owed_ += share;
    // A frame lands on the refresh nearest its time: within half a refresh.
    const double half = std::min(share, 1.0) / 2.0;
    const int due = static_cast<int>(std::floor(owed_ + half));
    if (due > kMaxDue) {  // the rest is dropped, not owed
        owed_ = 0.0;
        return kMaxDue;
    }
    owed_ -= due;
    return due;
}

}  // namespace rlsdl
