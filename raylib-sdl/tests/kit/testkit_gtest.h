// testkit_gtest.h -- the test kit's colour check as a GoogleTest assertion:
//
//   EXPECT_TRUE(testkit::SameColor(TestFramePixel(x, y), RED, 1));  // on failure: "got (...), want (...)"
//
// It converts to bool, so loops that search a frame for a colour use it too.
#ifndef RLSDL_TESTKIT_GTEST_H
#define RLSDL_TESTKIT_GTEST_H

#include <gtest/gtest.h>

#include "testkit.h"

namespace testkit {

inline ::testing::AssertionResult SameColor(Color got, Color want, int tolerance = 0) {
    if (ColorsNear(got, want, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << ColorText(got) << ", want " << ColorText(want);
}

}  // namespace testkit

#endif  // RLSDL_TESTKIT_GTEST_H
