// measure.h -- small readings the benchmarks share (Linux).
#pragma once

double ThreadCpuSeconds();                // CPU time of the calling thread so far
long StatusKilobytes(const char *field);  // a "/proc/self/status" field in kB, e.g. "VmHWM:"; -1 if absent
