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

// --- Files still on their way ---------------------------------------------------
// Nothing arrives late on the desktop: every file is as the disk says, but
// for the paths a test marked (TestFileArrival), which play the browser's
// downloads.
#include <raylib_testhooks.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <string>

namespace {

std::mutex &MarksLock() {
    static std::mutex lock;
    return lock;
}

std::map<std::string, int> &Marks() {  // absolute path -> 1 on its way, 2 lost; guarded by MarksLock()
    static std::map<std::string, int> marks;
    return marks;
}

// A path the same whether given relative or absolute. No file need exist.
std::string Absolute(const char *path) {
    std::error_code failed;
    const std::filesystem::path whole = std::filesystem::absolute(path, failed);
    return failed ? std::string(path) : whole.lexically_normal().string();
}

}  // namespace

namespace rlsdl {

Arrival PlatformFileArrival(const char *path) {
    if (path == nullptr || path[0] == '\0') return Arrival::kAsOnDisk;
    std::lock_guard<std::mutex> lock(MarksLock());
    if (Marks().empty()) return Arrival::kAsOnDisk;
    const auto mark = Marks().find(Absolute(path));
    if (mark == Marks().end()) return Arrival::kAsOnDisk;
    return mark->second == 1 ? Arrival::kOnItsWay : Arrival::kLost;
}

}  // namespace rlsdl

extern "C" void TestFileArrival(const char *path, int arrival) {
    if (path == nullptr || path[0] == '\0') return;
    std::lock_guard<std::mutex> lock(MarksLock());
    if (arrival == 1 || arrival == 2) {
        Marks()[Absolute(path)] = arrival;
    } else {
        Marks().erase(Absolute(path));
    }
}
