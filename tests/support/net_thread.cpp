// net_thread.cpp -- the network thread started and stopped by a test.
#include "net_thread.h"

#include <pthread.h>

#include "app/globals.h"
#include "net/Networking.h"

// Runs NetThread on a thread of its own, measures its CPU time and stops it through the global
// quitting flag.
NetRunningThread::NetRunningThread()
    : thread([this] {
          NetThread();
          ended = true;
      }) {
    pthread_getcpuclockid(thread.native_handle(), &cpuclock);
}

double NetRunningThread::CpuSeconds() const {
    timespec ts{};
    clock_gettime(cpuclock, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

NetRunningThread::~NetRunningThread() { Stop(std::chrono::seconds(10)); }

bool NetRunningThread::Stop(std::chrono::steady_clock::duration limit,
                            std::chrono::steady_clock::duration *took) {
    const auto raised = std::chrono::steady_clock::now();
    quitting = true;
    const auto deadline = raised + limit;
    while (!ended && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const bool inTime = ended;
    // The limit decides only the result: a thread that overruns it is still waited for, and Stop
    // then returns false.
    if (thread.joinable()) thread.join();
    if (took != nullptr) *took = std::chrono::steady_clock::now() - raised;
    // Lowered only after the join, so the thread cannot miss it and a later test can start
    // another.
    quitting = false;
    return inTime;
}
