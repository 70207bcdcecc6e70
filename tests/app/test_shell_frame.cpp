// test_shell_frame.cpp -- the shell's own frames in a real window: the
// placeholder frame and the fullscreen chord.
#include <gtest/gtest.h>
#include <raylib.h>
#include <raylib_testhooks.h>

#include "app/globals.h"
#include "app/shell.h"
#include "app_support.h"
#include "states/GameState.h"

namespace {

// Runs the shell's frame code against a real 800x600 raylib window, with key presses and the clock
// driven by test hooks. Each test gets its own window and scratch directory, and shares the
// globals `gs` and `fullscreenfailsafe` with the shell. One test reads back the pixels of a frame
// drawn with no screen set; the others hold keys and count fullscreen changes through TogglesOver.
class ShellFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitWindow(800, 600, "Vexmora!");
        ASSERT_TRUE(IsWindowReady());
        TestUseManualClock(1.0 / 60.0);
        TestCaptureFrames(true);
        // A global outlives the fixture, and ChordTogglesOncePerPress ends with the chord still
        // held, so each test sets it afresh.
        fullscreenfailsafe = false;
    }
    void TearDown() override {
        TestReleaseAllInput();
        CloseWindow();
    }
    // Polls after each change, so two presses in a row arrive in separate polls, in call order.
    static void Press(int key) {
        TestKeyDown(key);
        TestPollInput();
    }
    static void Release(int key) {
        TestKeyUp(key);
        TestPollInput();
    }
    ScratchDir scratch;  // the boot screen made on the first frame logs here
};

TEST_F(ShellFrameTest, FirstFrameShowsGreenLoadingOnBlack) {
    scratch.MakeEmptyData();
    gs = nullptr;
    RunShellFrame();
    int green = 0, other = 0;
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            Color c = TestFramePixel(x, y);
            bool isGreen = c.r == 0 && c.g == 255 && c.b == 0 && c.a == 255;
            // Blended edge pixels such as (0,128,0) are neither green nor black, so they count as
            // `other` and fail the test.
            bool isBlack = c.r == 0 && c.g == 0 && c.b == 0;
            if (isGreen) {
                ++green;
                EXPECT_LT(x, 200) << "text spills right at y=" << y;
                EXPECT_LT(y, 24) << "text spills down at x=" << x;
            } else if (!isBlack) {
                ++other;
            }
        }
    }
    // Without a minimum, an entirely black frame would pass the position and colour checks.
    EXPECT_GT(green, 40);
    EXPECT_EQ(other, 0);
    EXPECT_NE(gs, nullptr) << "the boot screen is made at the end of the first frame";
}

// Counts toggles over `frames` frames with the keys as they are now.
int TogglesOver(int frames) {
    int toggles = 0;
    for (int i = 0; i < frames; ++i) {
        bool before = IsWindowFullscreen();
        HandleFullscreenChord();
        // Adds 1 when the mode differs after the call, so the sum counts changes in both
        // directions.
        toggles += IsWindowFullscreen() != before;
    }
    return toggles;
}

TEST_F(ShellFrameTest, ChordTogglesOncePerPress) {
    Press(KEY_LEFT_ALT);
    Press(KEY_ENTER);
    EXPECT_EQ(TogglesOver(30), 1) << "held chord toggles once";
    Release(KEY_ENTER);
    // Alt stays down here; these frames let the handler see Enter released before the next press.
    EXPECT_EQ(TogglesOver(3), 0);
    Press(KEY_ENTER);
    EXPECT_EQ(TogglesOver(10), 1) << "pressed again toggles again";
    Release(KEY_LEFT_ALT);
    Release(KEY_ENTER);
    EXPECT_EQ(TogglesOver(2), 0) << "frames with the chord released reset the latch";
    // Enter first, then Alt: order does not matter.
    Press(KEY_ENTER);
    Press(KEY_LEFT_ALT);
    EXPECT_EQ(TogglesOver(5), 1);
}

TEST_F(ShellFrameTest, OnlyLeftAltAndMainEnterMakeTheChord) {
    struct Case {
        int alt, enter;
    } cases[] = {{KEY_RIGHT_ALT, KEY_ENTER}, {KEY_LEFT_ALT, KEY_KP_ENTER}, {KEY_RIGHT_ALT, KEY_KP_ENTER}};
    for (const Case &c : cases) {
        Press(c.alt);
        Press(c.enter);
        EXPECT_EQ(TogglesOver(5), 0) << "alt " << c.alt << " enter " << c.enter;
        Release(c.alt);
        Release(c.enter);
    }
}

}  // namespace
