// net_capture.cpp -- stdout capture around a call, split into lines.
#include "net_capture.h"

#include <gtest/gtest.h>

// Captures what a call prints to stdout and returns it as lines: "a\n\nb\n" gives "a", "" and "b",
// with no empty line for the final newline.
std::vector<std::string> NetSplitLines(const std::string &text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

std::vector<std::string> NetLoggedLines(const std::function<void()> &run) {
    // Google Test allows one stdout capture at a time, so `run` must not start its own.
    testing::internal::CaptureStdout();
    run();
    return NetSplitLines(testing::internal::GetCapturedStdout());
}
