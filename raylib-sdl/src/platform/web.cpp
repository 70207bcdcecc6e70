// platform/web.cpp -- how the layer waits in the browser.
//
// The game's frame loop is an ordinary loop. Built with ASYNCIFY, a wait
// here hands the page back to the browser (events, audio, painting the
// canvas) and resumes the loop where it stopped, so no wait ever blocks the
// page and no thread is needed. While the page is hidden no frame runs: the
// wait goes on, quietly, until the page is seen again.
#include <emscripten.h>

#include <cmath>

#include "platform.h"

namespace {

constexpr int kHiddenPollMs = 100;  // how often a hidden page looks whether it is seen again

bool PageHidden() {
    return EM_ASM_INT({ return typeof document !== 'undefined' && document.hidden ? 1 : 0; }) != 0;
}

}  // namespace

namespace rlsdl {

void PlatformSleep(double seconds) {
    const double ms = seconds > 0.0 ? std::round(seconds * 1000.0) : 0.0;
    emscripten_sleep(static_cast<unsigned>(ms));
    while (PageHidden()) emscripten_sleep(kHiddenPollMs);
}

}  // namespace rlsdl
