// test_window.cpp -- window life cycle, exit key, fullscreen, sizes, the manual clock and the random seed.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "layer_window_env.h"

namespace {

// Each exit check runs in a fresh child process (close requests cannot be
// taken back); the child reports through its exit status.
class Window : public ::testing::Test {
protected:
    // The threadsafe style re-executes the test program for each exit check instead of only
    // forking, so the child opens its own window and does not share the parent's display
    // connection.
    static void SetUpTestSuite() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(Window, OpensAtTheAskedSize) {
    EXPECT_TRUE(IsWindowReady());
    EXPECT_FALSE(WindowShouldClose());
    EXPECT_EQ(GetScreenWidth(), 800);
    EXPECT_EQ(GetScreenHeight(), 600);
    EXPECT_EQ(GetRenderWidth(), 800);
    EXPECT_EQ(GetRenderHeight(), 600);
    // A frame has to be presented before TestLastFrame is asked for its size.
    PresentFrame([] { ClearBackground(BLACK); });
    int w = 0, h = 0;
    ASSERT_NE(TestLastFrame(&w, &h), nullptr);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
}

TEST_F(Window, EscapeAsksToClose) {
    // A key sent by TestKeyDown shows only after the next poll, so the child presents an empty
    // frame before it asks WindowShouldClose.
    EXPECT_EXIT(
        {
            TestKeyDown(KEY_ESCAPE);
            PresentFrame([] {});
            std::exit(WindowShouldClose() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(Window, SetExitKeyReplacesEscape) {
    // The exit status tells the two halves apart: 1 means Escape still closes the window, 2 means
    // Q does not. Escape is still held when Q goes down.
    EXPECT_EXIT(
        {
            SetExitKey(KEY_Q);
            TestKeyDown(KEY_ESCAPE);
            PresentFrame([] {});
            if (WindowShouldClose()) std::exit(1);
            TestKeyDown(KEY_Q);
            PresentFrame([] {});
            std::exit(WindowShouldClose() ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "");
}

void UseEverythingWithoutAWindow() {
    BeginDrawing();
    ClearBackground(RED);
    DrawCircle(10, 10, 5, WHITE);
    DrawRectangleRounded(Rectangle{0, 0, 50, 20}, 1.0f, 8, WHITE);
    DrawRectangle(0, 0, 5, 5, WHITE);
    DrawPixel(1, 1, WHITE);
    DrawLine(0, 0, 9, 9, WHITE);
    // The id is nonzero although no texture was loaded, so this call does not count as drawing an
    // empty texture.
    DrawTexture(Texture2D{1, 10, 10, 1, 7}, 0, 0, WHITE);
    BeginBlendMode(BLEND_SUBTRACT_COLORS);
    EndBlendMode();
    ToggleFullscreen();
    EndDrawing();
    TestKeyDown(KEY_A);
    TestMouseMove(5, 5);
    TestPollInput();
}

// Expects that no window is open. Returns 0, or a separate code from 10 to 14 for the first check
// that fails, which the callers pass on as the child's exit status.
int CheckNoWindow() {
    if (IsWindowReady()) return 10;
    if (!WindowShouldClose()) return 11;
    UseEverythingWithoutAWindow();
    if (IsKeyDown(KEY_A)) return 12;
    Image image = GenImageColor(4, 4, RED);
    Texture2D t = LoadTextureFromImage(image);
    UnloadImage(image);
    if (t.id != 0 || t.width != 0) return 13;
    if (LoadRenderTexture(8, 8).id != 0) return 14;
    // After CloseWindow has already run in the child, this is a repeated close, which must also do
    // nothing harmful.
    CloseWindow();
    return 0;
}

TEST_F(Window, CallsAfterCloseWindowAreHarmless) {
    EXPECT_EXIT(
        {
            CloseWindow();
            std::exit(CheckNoWindow());
        },
        ::testing::ExitedWithCode(0), "");
}

// The failure is one warning line, and everything after it stays harmless.
TEST_F(Window, FailedInitWindowLeavesNoWindow) {
    // The environment changes stay in the child. With the x11 driver forced and DISPLAY unset,
    // InitWindow has no display to open.
    EXPECT_EXIT(
        {
            CloseWindow();
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            setenv("SDL_VIDEODRIVER", "x11", 1);
            InitWindow(800, 600, "no display");
            std::exit(CheckNoWindow());
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(Window, FailedInitWindowPrintsOneWarning) {
    // The output is one line when it starts with the prefix and its first newline is its last
    // character: in "WARNING: x\n" the newline is at 10 and the size is 11. The text is copied to
    // stderr so that a failed check can show it.
    EXPECT_EXIT(
        {
            CloseWindow();
            unsetenv("DISPLAY");
            setenv("SDL_VIDEODRIVER", "x11", 1);
            ::testing::internal::CaptureStdout();
            InitWindow(800, 600, "no display");
            std::string out = ::testing::internal::GetCapturedStdout();
            std::fprintf(stderr, "[%s]", out.c_str());
            bool oneLine = out.rfind("WARNING: ", 0) == 0 && out.find('\n') == out.size() - 1;
            std::exit(oneLine ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// The X server resizes asynchronously: present (bounded) until the frame has
// the wanted size, or any size but 800 x 600 when want is 0 x 0.
bool PresentUntilSize(int wantW, int wantH) {
    // Under the manual clock WaitTime returns without sleeping, and the 300 tries would give the
    // server no time. With the real clock they wait about 3 seconds at most.
    TestUseRealClock();
    // The test w > 0 rejects the starting 0 x 0, so at least one frame is presented.
    auto done = [&](int w, int h) {
        return wantW == 0 ? w > 0 && !(w == 800 && h == 600) : w == wantW && h == wantH;
    };
    int w = 0, h = 0;
    for (int i = 0; i < 300 && !done(w, h); ++i) {
        PresentFrame([] { ClearBackground(BLACK); });
        TestLastFrame(&w, &h);
        if (!done(w, h)) WaitTime(0.01);
    }
    TestUseManualClock(1.0 / 60.0);
    return done(w, h);
}

// Where drawing pixels land on a display of any size: scaled to fit, centred.
struct Fit {
    double scale, left, top;
    int X(double drawX) const { return static_cast<int>(left + drawX * scale); }
    int Y(double drawY) const { return static_cast<int>(top + drawY * scale); }
};

// The tighter axis sets the scale and the other gets the bars. For 1920 x 1080 the scale is
// min(2.4, 1.8) = 1.8, left is (1920 - 1440) / 2 = 240 and top is 0.
Fit FitOnto(int w, int h) {
    double scale = std::min(w / 800.0, h / 600.0);
    return Fit{scale, (w - 800 * scale) / 2, (h - 600 * scale) / 2};
}

TEST_F(Window, FullscreenKeepsThePictureAndMouseInDrawingPixels) {
    ToggleFullscreen();
    EXPECT_TRUE(IsWindowFullscreen());
    // The display's size is not known beforehand, so any change counts; the display must not
    // itself be 800 x 600.
    ASSERT_TRUE(PresentUntilSize(0, 0)) << "the window never grew";
    EXPECT_EQ(GetScreenWidth(), 800);
    EXPECT_EQ(GetRenderWidth(), 800);
    EXPECT_EQ(GetRenderHeight(), 600);
    int w = 0, h = 0;
    TestLastFrame(&w, &h);
    Fit fit = FitOnto(w, h);

    TestMouseMove(w / 2, h / 2);
    TestPollInput();
    EXPECT_NEAR(GetMousePosition().x, 400.0f, 1.0f);
    EXPECT_NEAR(GetMousePosition().y, 300.0f, 1.0f);
    // Moves are given in window pixels and read back in drawing pixels. At 1920 x 1080, X(700.5)
    // is 1500, and (1500 - 240) / 1.8 = 700.
    TestMouseMove(fit.X(700.5), fit.Y(500.5));
    TestPollInput();
    EXPECT_NEAR(GetMousePosition().x, 700.0f, 1.0f);
    EXPECT_NEAR(GetMousePosition().y, 500.0f, 1.0f);

    PresentFrame([] {
        ClearBackground(BLUE);
        DrawRectangle(700, 500, 100, 100, RED);  // bottom-right corner of the picture
    });
    // Half-pixel positions keep the probes inside the edge pixels: at 1920 x 1080, X(799.5) is
    // 1679, the last column of the picture.
    EXPECT_TRUE(SameColor(TestFramePixel(fit.X(799.5), fit.Y(599.5)), RED));
    EXPECT_TRUE(SameColor(TestFramePixel(fit.X(700.5), fit.Y(500.5)), RED));
    EXPECT_TRUE(SameColor(TestFramePixel(fit.X(699), fit.Y(499)), BLUE));
    EXPECT_TRUE(SameColor(TestFramePixel(fit.X(0.5), fit.Y(0.5)), BLUE));
    // Letterbox bars, where the display's shape leaves any, stay black.
    if (fit.top >= 1) {
        // The frame was cleared to blue, so black here shows that the clear stops at the picture's
        // edge.
        EXPECT_TRUE(SameColor(TestFramePixel(w / 2, 0), BLACK));
    }
    if (fit.left >= 1) {
        EXPECT_TRUE(SameColor(TestFramePixel(0, h / 2), BLACK));
    }

    ToggleFullscreen();
    EXPECT_FALSE(IsWindowFullscreen());
    // Waiting for the old size keeps a late resize from reaching the next test.
    EXPECT_TRUE(PresentUntilSize(800, 600));
}

TEST_F(Window, ManualClockSetsFrameTimeAndTime) {
    TestUseManualClock(1.0 / 60.0);
    TestSetTime(10.0);
    EXPECT_DOUBLE_EQ(GetTime(), 10.0);
    for (int i = 0; i < 3; ++i) PresentFrame([] {});
    // Each presented frame adds one step: 10 + 3 / 60 = 10.05.
    EXPECT_NEAR(GetTime(), 10.05, 1e-9);
    EXPECT_FLOAT_EQ(GetFrameTime(), 1.0f / 60.0f);
    EXPECT_EQ(GetFPS(), 60);
    TestUseManualClock(0.25);
    PresentFrame([] {});
    EXPECT_FLOAT_EQ(GetFrameTime(), 0.25f);
    EXPECT_EQ(GetFPS(), 4);
    TestAdvanceTime(1.0);
    WaitTime(0.5);  // moves the manual clock instead of sleeping
    // 10.05 + 0.25 for the frame + 1.0 advanced + 0.5 waited = 11.8.
    EXPECT_NEAR(GetTime(), 11.8, 1e-9);
    TestUseManualClock(1.0 / 60.0);
}

TEST_F(Window, RealClockCountsFromInitWindow) {
    TestUseRealClock();
    double t = GetTime();
    EXPECT_GE(t, 0.0);
    // The bound rules out a clock that counts from a far earlier moment; this test must run within
    // ten minutes of InitWindow.
    EXPECT_LT(t, 600.0);
    EXPECT_GE(GetTime(), t) << "time never runs backwards";
    TestUseManualClock(1.0 / 60.0);
}

// SetRandomSeed sets the seed of the generator GetRandomValue draws from:
// the same seed gives the same draws, each between min and max, both included.
TEST(Random, TheSameSeedGivesTheSameDrawsWithinBothBounds) {
    auto draws = [](unsigned int seed) {
        SetRandomSeed(seed);
        std::vector<int> values;
        for (int i = 0; i < 200; ++i) values.push_back(GetRandomValue(-3, 3));
        return values;
    };
    const std::vector<int> first = draws(12345);
    EXPECT_EQ(draws(12345), first);
    EXPECT_NE(draws(54321), first);
    // With 200 draws over 7 values, both ends are all but certain to appear, and the fixed seed
    // makes the outcome repeatable.
    EXPECT_EQ(*std::min_element(first.begin(), first.end()), -3);
    EXPECT_EQ(*std::max_element(first.begin(), first.end()), 3);
    SetRandomSeed(7);
    for (int i = 0; i < 50; ++i) {
        // Equal bounds leave a single possible value.
        int v = GetRandomValue(5, 5);
        EXPECT_EQ(v, 5);
    }
}

}  // namespace
