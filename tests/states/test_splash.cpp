// test_splash.cpp -- the credits splash: timing, pictures and skips.
//
// The two pictures are replaced by plain white fixtures of different sizes
// (40 x 20, then 60 x 30), so the picture on screen is told apart by pixels:
// both are tinted (190, 33, 55) and stand on y = 300, centred on x = 400.
#include <gtest/gtest.h>
#include <raylib.h>
#include <raylib_testhooks.h>

#include <string>
#include <vector>

#include "app/globals.h"
#include "pad_support.h"
#include "screens_harness.h"
#include "states/AlsoStartGameState.h"
#include "states/MainMenuGameState.h"

namespace {

constexpr Color kTinted = {190, 33, 55, 255};
constexpr Color kBlack = {0, 0, 0, 255};

enum class Picture { kNone, kFirst, kSecond };

// Only the second picture reaches (372, 272); both reach (400, 295).
Picture PictureOnScreen() {
    bool centre = SameColor(TestFramePixel(400, 295), kTinted, 2);
    bool wide = SameColor(TestFramePixel(372, 272), kTinted, 2);
    if (!centre) return Picture::kNone;
    return wide ? Picture::kSecond : Picture::kFirst;
}

struct Press {
    int call;  // 1-based Think call in which the press is seen
    bool key;
    bool click;
};

struct SplashCase {
    std::string name;
    std::vector<Press> presses;
    int switchCall;       // the call in which the menu's Init runs
    int firstSecondCall;  // first call whose frame shows the second picture
};

void PrintTo(const SplashCase &c, std::ostream *os) { *os << c.name; }

class SplashTest : public ::testing::TestWithParam<SplashCase> {
protected:
    void SetUp() override {
        ScreensOpenWindow();
        data.Replace("data/fonts/prebaked/prebaked_madeby.png",
                     testkit::SourcePath("tests/states/fixtures/madeby_first_40x20.png"));
        data.Replace("data/fonts/prebaked/prebaked_madeby2.png",
                     testkit::SourcePath("tests/states/fixtures/madeby_second_60x30.png"));
        ScreensLoadWidgetFont();
        ScreensMoveMouse(700, 20);
    }
    void TearDown() override {
        ScreensDropState();
        TestReleaseAllInput();
        TestPollInput();
    }

    // One Think, with the presses of that call fed in first.
    static void Call(const std::vector<Press> &presses, int call) {
        bool key = false, click = false;
        for (const Press &p : presses) {
            if (p.call != call) continue;
            key = key || p.key;
            click = click || p.click;
        }
        if (key) TestKeyDown(KEY_SPACE);
        if (click) TestMouseButton(MOUSE_BUTTON_LEFT, true);
        TestPollInput();
        ScreensFrame();
        if (key) TestKeyUp(KEY_SPACE);
        if (click) TestMouseButton(MOUSE_BUTTON_LEFT, false);
        TestPollInput();
    }

    DataDir data;
};

TEST_P(SplashTest, MenuFollowsAtCounter600) {
    const SplashCase c = GetParam();
    LogMark mark;
    SwitchGameState(new AlsoStartGameState());
    EXPECT_TRUE(mark.Has("Initialized AlsoStartGameState!"));
    int call = 0;
    int secondSeen = 0;
    while (dynamic_cast<AlsoStartGameState *>(gs) != nullptr && call < 1000) {
        ++call;
        Call(c.presses, call);
        Picture shown = PictureOnScreen();
        EXPECT_NE(shown, Picture::kNone) << "call " << call;
        if (shown == Picture::kSecond && secondSeen == 0) secondSeen = call;
        if (shown == Picture::kFirst) {
            EXPECT_EQ(secondSeen, 0) << "first picture back in call " << call;
        }
    }
    EXPECT_EQ(call, c.switchCall);
    EXPECT_EQ(secondSeen, c.firstSecondCall);
    EXPECT_NE(dynamic_cast<MainMenuGameState *>(gs), nullptr);
    EXPECT_TRUE(mark.Has("Entering Main Menu!"));
}

// Without input the counter equals call - 1. A press adds 201 instead of 1.
INSTANTIATE_TEST_SUITE_P(
    Timings, SplashTest,
    ::testing::Values(SplashCase{"NoInput", {}, 601, 202},
                      SplashCase{"KeyAtCounter0", {{1, true, false}}, 401, 2},
                      SplashCase{"ClickAtCounter200", {{201, false, true}}, 401, 202},
                      SplashCase{"KeyAtCounter399", {{400, true, false}}, 401, 202},
                      SplashCase{"TwoPresses0And250", {{1, true, false}, {51, true, false}}, 201, 2},
                      SplashCase{"KeyAndClickTogether", {{1, true, true}}, 401, 2},
                      SplashCase{"ClickAtCounter600DoesNotDelay", {{601, false, true}}, 601, 202}),
    [](const ::testing::TestParamInfo<SplashCase> &info) { return info.param.name; });

class SplashScreenTest : public SplashTest {};

TEST_F(SplashScreenTest, HintLineIsDrawnUnderThePicture) {
    SwitchGameState(new AlsoStartGameState());
    ScreensFrame();
    bool grey = false;
    for (int y = 400; y < 440 && !grey; ++y) {
        for (int x = 250; x < 700 && !grey; ++x)
            grey = SameColor(TestFramePixel(x, y), Color{100, 100, 100, 255}, 3);
    }
    EXPECT_TRUE(grey) << "no grey hint text at (250, 400)";
    EXPECT_TRUE(SameColor(TestFramePixel(10, 10), kBlack));
}

TEST_F(SplashScreenTest, HeldKeySkipsOnlyOnce) {
    SwitchGameState(new AlsoStartGameState());
    TestKeyDown(KEY_SPACE);
    TestPollInput();
    for (int i = 0; i < 3; ++i) ScreensFrame();
    auto *splash = dynamic_cast<AlsoStartGameState *>(gs);
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->framecounter, 203);
}

// Any pad button skips like a key, once per press; a key and a pad button
// pressed in the same frame skip once, as two keys would.
TEST_F(SplashScreenTest, PadButtonSkipsLikeAKey) {
    VirtualPad pad;
    ASSERT_TRUE(pad.ok());
    SwitchGameState(new AlsoStartGameState());
    pad.Hold(GAMEPAD_BUTTON_MIDDLE_RIGHT, true);
    for (int i = 0; i < 3; ++i) ScreensFrame();
    auto *splash = dynamic_cast<AlsoStartGameState *>(gs);
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->framecounter, 203);
    pad.Hold(GAMEPAD_BUTTON_MIDDLE_RIGHT, false);
    TestKeyDown(KEY_SPACE);
    pad.Hold(GAMEPAD_BUTTON_LEFT_FACE_UP, true);
    ScreensFrame();
    EXPECT_EQ(splash->framecounter, 404);
    pad.Hold(GAMEPAD_BUTTON_LEFT_FACE_UP, false);
}

TEST_F(SplashScreenTest, MissingPicturesLeaveTheHintAndTheTiming) {
    data.Remove("data/fonts/prebaked/prebaked_madeby.png");
    data.Remove("data/fonts/prebaked/prebaked_madeby2.png");
    SwitchGameState(new AlsoStartGameState());
    int call = 0;
    while (dynamic_cast<AlsoStartGameState *>(gs) != nullptr && call < 1000) {
        ++call;
        ScreensFrame();
        EXPECT_EQ(PictureOnScreen(), Picture::kNone);
    }
    EXPECT_EQ(call, 601);
}

}  // namespace
