// desktop.cpp -- the platform calls on Linux and Windows.
#include <chrono>
#include <thread>

#include "platform.h"

// An opened output runs until it is closed, and SDL reports every pad move:
// nothing to do for either.
void rlsdl::PlatformAudioOpened(void (* /*moveOn*/)(int ms)) {}
void rlsdl::PlatformAudioClosing() {}
bool rlsdl::PlatformPadAxesNeedReading() { return false; }

namespace rlsdl {

// The thread simply sleeps: the desktop has nothing else to do meanwhile.
void PlatformSleep(double seconds) {
    if (!(seconds > 0.0)) return;
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// The deadlines are the desktop's frames: a window shows its picture when it
// is presented, whatever the display is doing.
void PlatformFrameWait(double seconds, double /*period*/) { PlatformSleep(seconds); }

}  // namespace rlsdl
