/*
 * layer_window_env.h -- one real window per layer test program.
 *
 * Opening a GL window under Xvfb costs a noticeable fraction of a second, so
 * each test program opens it once, captures every presented frame and runs on
 * the manual clock; tests read pixels of the frame they presented.
 */
#ifndef LAYER_WINDOW_ENV_H
#define LAYER_WINDOW_ENV_H

#include <gtest/gtest.h>
#include <raylib.h>
#include <raylib_testhooks.h>

#include "testkit_gtest.h"

using testkit::SameColor;

class LayerWindowEnv : public ::testing::Environment {
public:
    void SetUp() override {
        InitWindow(800, 600, "layer test");
        ASSERT_TRUE(IsWindowReady()) << "no window: run under xvfb-run";
        TestCaptureFrames(true);
        TestUseManualClock(1.0 / 60.0);
    }
    void TearDown() override { CloseWindow(); }
};

inline ::testing::Environment *const kLayerWindowEnv =
    ::testing::AddGlobalTestEnvironment(new LayerWindowEnv);

// Presents the frame drawn by `draw` and returns once it has been captured.
template <typename DrawFn>
void PresentFrame(DrawFn draw) {
    BeginDrawing();
    draw();
    EndDrawing();
}

#endif  // LAYER_WINDOW_ENV_H
