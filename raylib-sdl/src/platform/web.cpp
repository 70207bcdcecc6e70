// platform/web.cpp -- the layer in the browser: how it waits, how its sound
// is let out (with platform/web_audio.js), how pads are read.
//
// The program's frame loop is an ordinary loop. Built with -sASYNCIFY (as
// every program that links the layer is; the reasons: docs/platforms.md), a
// wait here hands the page back to the browser (events, audio, painting the
// canvas) and resumes the loop where it stopped, so no wait ever blocks the
// page and no thread is needed. While the page is hidden no frame runs: the
// wait goes on, quietly, until the page is seen again.
//
// The pacing's wait ends on a display refresh (requestAnimationFrame), the
// only moment a new picture is seen; the pacer picks the refreshes so the
// game keeps its own rate on any display (display_pacer.h). A timer would
// drift against the display, showing two frames on some refreshes and none
// on others.
#include <emscripten.h>

#include <cmath>

#include "display_pacer.h"
#include "platform.h"

// --- sound and pads -----------------------------------------------------------

// platform/web_audio.js.
extern "C" void rlsdl_audio_watch(void (*moveOn)(int ms), int tickMs);
extern "C" void rlsdl_audio_unwatch();

namespace {

// How often a held output moves its sounds on: a sound is heard at most
// this late, or this much short, when the output runs again.
constexpr int kHeldTickMs = 50;

}  // namespace

void rlsdl::PlatformAudioOpened(void (*moveOn)(int ms)) { rlsdl_audio_watch(moveOn, kHeldTickMs); }

void rlsdl::PlatformAudioClosing() { rlsdl_audio_unwatch(); }

// The browser's joystick driver reports no starting state, and SDL sends no
// event for an axis' first move when it has nothing to compare it with: a
// stick's first push would be lost. SDL keeps the value all the same, so the
// axes are read back every frame (the push counts a frame late, once).
bool rlsdl::PlatformPadAxesNeedReading() { return true; }

// --- waits -------------------------------------------------------------------

namespace {

constexpr int kHiddenPollMs = 100;  // how often a hidden page looks whether it is seen again

bool PageHidden() {
    return EM_ASM_INT({ return typeof document !== 'undefined' && document.hidden ? 1 : 0; }) != 0;
}

// Hidden pages get no animation frames at all in a real browser; where
// hiding is faked they may keep coming, so the check stays.
void WaitWhileHidden() {
    while (PageHidden()) emscripten_sleep(kHiddenPollMs);
}

}  // namespace

// Resolves on the next display refresh with its time in seconds, on the
// same clock as emscripten_get_now (performance.now()).
EM_ASYNC_JS(double, rlsdl_wait_refresh, (), {
    return await new Promise(function(resolve) {
        requestAnimationFrame(function(time) { resolve(time / 1000); });
    });
});

namespace rlsdl {

void PlatformSleep(double seconds) {
    const double ms = seconds > 0.0 ? std::round(seconds * 1000.0) : 0.0;
    emscripten_sleep(static_cast<unsigned>(ms));
    WaitWhileHidden();
}

// Frames still due on the last refresh (a display slower than the rate) run
// at once; otherwise the wait lasts until a refresh with a frame due.
void PlatformFrameWait(double seconds, double period) {
    static DisplayPacer pacer;
    static int due = 0;
    if (!(period > 0.0)) {
        PlatformSleep(seconds);
        return;
    }
    while (due == 0) due = pacer.FramesDue(rlsdl_wait_refresh(), period);
    due--;
    if (PageHidden()) {
        WaitWhileHidden();
        pacer.Restart();
        due = 0;
    }
}

}  // namespace rlsdl

// --- Files still on their way ---------------------------------------------------
// The page that downloads the program's data keeps Module.rlsdlArrivals, a
// table from absolute paths to 'coming' (not in the folder yet) or 'lost'
// (its download failed for good); a path not in it is as the folder says.
// The page fills it before the program starts and takes each file out as it
// writes it into the folder.
#include <raylib_testhooks.h>
#include <unistd.h>

#include <string>

namespace {

std::string Absolute(const char *path) {
    if (path[0] == '/') return path;
    char cwd[1024];
    if (getcwd(cwd, sizeof cwd) == nullptr) return path;
    return std::string(cwd) + (cwd[1] != '\0' ? "/" : "") + path;
}

}  // namespace

EM_JS(int, rlsdl_file_arrival, (const char *path), {
    var table = Module['rlsdlArrivals'];
    var state = table ? table[UTF8ToString(path)] : undefined;
    return state === 'coming' ? 1 : state === 'lost' ? 2 : 0;
});

EM_JS(void, rlsdl_mark_arrival, (const char *path, int arrival), {
    var table = Module['rlsdlArrivals'] = Module['rlsdlArrivals'] || {};
    var name = UTF8ToString(path);
    if (arrival === 1) table[name] = 'coming';
    else if (arrival === 2) table[name] = 'lost';
    else delete table[name];
});

namespace rlsdl {

Arrival PlatformFileArrival(const char *path) {
    if (path == nullptr || path[0] == '\0') return Arrival::kAsOnDisk;
    switch (rlsdl_file_arrival(Absolute(path).c_str())) {
        case 1: return Arrival::kOnItsWay;
        case 2: return Arrival::kLost;
        default: return Arrival::kAsOnDisk;
    }
}

}  // namespace rlsdl

extern "C" void TestFileArrival(const char *path, int arrival) {
    if (path != nullptr) rlsdl_mark_arrival(Absolute(path).c_str(), arrival);
}
