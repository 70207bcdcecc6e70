// measure.cpp -- small readings the benchmarks share, and their working directory (Linux).
#include "measure.h"

#include <testkit.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Time spent asleep or blocked does not count; subtract two readings taken on one thread.
double ThreadCpuSeconds() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

long StatusKilobytes(const char *field) {
    long kb = -1;
    if (FILE *f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f)) {
            // A prefix match, so `field` needs its colon; atol skips the padding and stops at the
            // unit: "VmHWM:   5120 kB" gives 5120.
            if (std::strncmp(line, field, std::strlen(field)) == 0) kb = std::atol(line + std::strlen(field));
        }
        std::fclose(f);
    }
    return kb;
}

const std::string &EnterDataScratchDir() {
    static const testkit::ScratchDir dir(testkit::ScratchDir::Enter);
    // The link name is relative, so the scratch directory must be entered first; being static,
    // this runs once, as a second symlink would fail and abort.
    static const bool linked = symlink(testkit::SourcePath("data").c_str(), "data") == 0;
    if (!linked) std::abort();
    return dir.path();
}
