// net_thread.h -- the network thread as the boot screen starts it, for tests:
// NetThread() on a std::thread, and a stop that raises `quitting` and tells
// whether the thread ended in time.
#pragma once

#include <atomic>
#include <chrono>
#include <thread>

#include <time.h>

class NetRunningThread {
public:
    NetRunningThread();   // starts NetThread()
    ~NetRunningThread();  // stops it (waits up to 10 s)

    // Raises `quitting`, waits up to `limit` for the thread's end, joins it
    // either way and lowers `quitting` again. True when it ended in time;
    // `took`, when given, receives the time from the flag to the end.
    bool Stop(std::chrono::steady_clock::duration limit, std::chrono::steady_clock::duration *took = nullptr);
    double CpuSeconds() const;  // CPU time the thread has used so far

    NetRunningThread(const NetRunningThread &) = delete;
    NetRunningThread &operator=(const NetRunningThread &) = delete;

private:
    std::atomic<bool> ended{false};
    std::thread thread;
    clockid_t cpuclock{};
};
