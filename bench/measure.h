// measure.h -- small readings the benchmarks share, and their working directory (Linux).
#pragma once

#include <string>

double ThreadCpuSeconds();                // CPU time of the calling thread so far
long StatusKilobytes(const char *field);  // a "/proc/self/status" field in kB, e.g. "VmHWM:"; -1 if absent

// For the rest of the program: a scratch working directory whose data/ links
// to the repository's. Made on the first call, removed when the program exits.
const std::string &EnterDataScratchDir();
