// testkit_gtest.h -- the test kit's GoogleTest side: the colour check as an
// assertion, and what a call prints on stdout, captured and counted.
//
//   EXPECT_TRUE(testkit::SameColor(TestFramePixel(x, y), RED, 1));  // on failure: "got (...), want (...)"
//   testkit::CaptureOutput([] { LoadSound("x.wav"); })               // what the call printed on stdout
//   testkit::CountLines(out, "WARNING: ")                            // lines of `out` that start so
//
// SameColor converts to bool, so loops that search a frame for a colour use it too.
#ifndef RLSDL_TESTKIT_GTEST_H
#define RLSDL_TESTKIT_GTEST_H

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "testkit.h"

namespace testkit {

inline ::testing::AssertionResult SameColor(Color got, Color want, int tolerance = 0) {
    if (ColorsNear(got, want, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << ColorText(got) << ", want " << ColorText(want);
}

inline std::string CaptureOutput(const std::function<void()> &action) {
    ::testing::internal::CaptureStdout();
    action();
    std::fflush(stdout);
    return ::testing::internal::GetCapturedStdout();
}

inline int CountLines(const std::string &text, const std::string &prefix) {
    int count = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (text.compare(start, prefix.size(), prefix) == 0) ++count;
        start = end + 1;
    }
    return count;
}

}  // namespace testkit

#endif  // RLSDL_TESTKIT_GTEST_H
