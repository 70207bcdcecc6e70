// desktop.cpp -- the platform calls on Linux and Windows.
#include <chrono>
#include <thread>

#include "platform.h"

namespace rlsdl {

// The thread simply sleeps: the desktop has nothing else to do meanwhile.
void PlatformSleep(double seconds) {
    if (!(seconds > 0.0)) return;
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}  // namespace rlsdl
