// test_boot.cpp -- the boot screen: data check, shared assets, network start, fade.
//
// The echo service is a loopback stand-in. A failing ENet start-up is made by
// standing in for enet_initialize in this program: the game's call binds to
// the definition below, which forwards to the library unless told to fail.
#include <dlfcn.h>
#include <enet/enet.h>
#include <gtest/gtest.h>
#include <raylib.h>
#include <raylib_testhooks.h>

#include <string>
#include <vector>

#include "app/globals.h"
#include "resources/SharedAssets.h"
#include "screens_echo_server.h"
#include "screens_harness.h"
#include "states/AlsoStartGameState.h"
#include "states/StartGameState.h"

namespace {
bool failEnetStart = false;
}

extern "C" int enet_initialize(void) {
    if (failEnetStart) return -1;
    using Start = int (*)(void);
    static Start real = reinterpret_cast<Start>(dlsym(RTLD_NEXT, "enet_initialize"));
    return real != nullptr ? real() : -1;
}

namespace {

const char *const kRequired[] = {
    "data/fonts/ocratamvorrus_lat.otf",
    "data/fonts/defaultfont.fnt",
    "data/tink.wav",
    "data/sprites/bg_menu.png",
    "data/sprites/menu_enter.png",
    "data/sprites/menu_logo.png",
    "data/menu_music.ogg",
};

class BootTest : public ::testing::Test {
protected:
    void SetUp() override {
        ScreensOpenWindow();
        networking = false;
        net_ticrate = 60.0f;
        failEnetStart = false;
    }

    // The game stops its network thread only at exit; a test stops it after
    // every boot, so that the next test (and the exit handlers) find the
    // service idle.
    void TearDown() override {
        StopNetworkThread();
        ScreensDropState();
        ReleaseSharedAssets();
    }

    // What the shell does: the boot screen is made current and initialised directly.
    static void Boot() {
        gs = new StartGameState();
        gs->Init();
    }

    static StartGameState *Screen() { return dynamic_cast<StartGameState *>(gs); }
};

TEST_F(BootTest, CompleteDataLogsTheStartUpInOrderAndLoadsEverything) {
    DataDir data;
    ScreensEchoServer echo("198.51.100.23");
    LogMark mark;
    Boot();

    std::vector<std::string> lines = mark.Lines();
    ASSERT_EQ(lines.size(), 12u) << ::testing::PrintToString(lines);
    const std::vector<std::string> expected = {
        "Initialized StartGameState!",
        "===== Game Init stage 2! =====",
        "===== Checking game data =====",
        "Data is fine.",
        "Initialized Fonts!",
        "Initialized Networking.",
        "http via cURL",
    };
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i], expected[i]);
    EXPECT_EQ(lines[7].rfind("LIBCURL VERSION: ", 0), 0u) << lines[7];
    EXPECT_EQ(lines[8], "External IP: 198.51.100.23");
    EXPECT_EQ(lines[9], "Initialized networking!");
    EXPECT_EQ(lines[10], "Using Default Network TickRate of 10");
    EXPECT_EQ(lines[11].rfind("GIT VERSION: ", 0), 0u) << lines[11];
    EXPECT_GT(lines[11].size(), std::string("GIT VERSION: ").size());
    EXPECT_EQ(echo.Requests(), 1);

    EXPECT_TRUE(networking);
    EXPECT_FLOAT_EQ(net_ticrate, 10.0f);
    EXPECT_NE(netthrd, nullptr);
    EXPECT_EQ(ocra.baseSize, 50);
    EXPECT_EQ(ocra.glyphCount, 95);
    EXPECT_GT(DefaultFont.glyphCount, 95);
    for (Texture2D texture : {bullet, enemy, enemy2}) EXPECT_NE(texture.id, 0u);
    for (Sound sound : {death1, death2, speak1, speak2, sc}) EXPECT_GT(sound.frameCount, 0u);
    Image full = LoadImage("data/sprites/bullet.png");
    EXPECT_EQ(bullet.width, full.width / 2);
    EXPECT_EQ(bullet.height, full.height / 2);
    UnloadImage(full);
}

class MissingFileTest : public BootTest, public ::testing::WithParamInterface<const char *> {};

TEST_P(MissingFileTest, StopsBeforeLoadingAnythingAndClosesTheWindow) {
    DataDir data;
    data.Remove(GetParam());
    ScreensEchoServer echo;
    LogMark mark;
    Boot();

    const std::vector<std::string> expected = {
        "Initialized StartGameState!",
        "===== Game Init stage 2! =====",
        "===== Checking game data =====",
        "Data is incomplete. game wouldn't run. Quitting Shortly.",
    };
    EXPECT_EQ(mark.Lines(), expected);
    EXPECT_FALSE(IsWindowReady());
    EXPECT_TRUE(WindowShouldClose());
    EXPECT_EQ(echo.Requests(), 0);
    EXPECT_FALSE(networking);
    EXPECT_EQ(netthrd, nullptr);
    EXPECT_EQ(ocra.glyphCount, 0);
    EXPECT_EQ(DefaultFont.glyphCount, 0);
    for (Texture2D texture : {bullet, enemy, enemy2}) EXPECT_EQ(texture.id, 0u);
    for (Sound sound : {death1, death2, speak1, speak2, sc}) EXPECT_EQ(sound.frameCount, 0u);
    ASSERT_NE(Screen(), nullptr);
    EXPECT_FALSE(Screen()->loaded);
    ScreensFrame();  // Think on a closed window does nothing and hands over nothing
    EXPECT_NE(Screen(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(EachRequiredFile, MissingFileTest, ::testing::ValuesIn(kRequired));

TEST_F(BootTest, FailedNetworkStartStillBootsWithoutNetworking) {
    DataDir data;
    ScreensEchoServer echo;
    failEnetStart = true;
    LogMark mark;
    Boot();

    EXPECT_FALSE(networking);
    EXPECT_FLOAT_EQ(net_ticrate, 60.0f);
    EXPECT_EQ(netthrd, nullptr);
    EXPECT_TRUE(mark.Has("Initialized Networking."));
    EXPECT_FALSE(mark.Has("Initialized networking!"));
    EXPECT_FALSE(mark.Has("Using Default Network TickRate of 10"));
    ASSERT_FALSE(mark.Lines().empty());
    EXPECT_EQ(mark.Lines().back().rfind("GIT VERSION: ", 0), 0u);
    for (int i = 0; i < 82; ++i) ScreensFrame();
    EXPECT_NE(dynamic_cast<AlsoStartGameState *>(gs), nullptr) << "no hand-over to the splash";
}

TEST_F(BootTest, BulletSpriteIsHalvedWithTruncation) {
    DataDir data;
    data.Replace("data/sprites/bullet.png", testkit::SourcePath("tests/states/fixtures/bullet_15x9.png"));
    ScreensEchoServer echo;
    Boot();
    EXPECT_EQ(bullet.width, 7);
    EXPECT_EQ(bullet.height, 4);
}

// The brightest green among the three fading lines, and whether any red of
// the version line lies in rows [top, bottom).
int BrightestGreen() {
    int best = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 400; ++x) {
            Color c = TestFramePixel(x, y);
            if (c.r == 0 && c.b == 0 && c.g > best) best = c.g;
        }
    }
    return best;
}

bool RedInRows(int top, int bottom) {
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < 400; ++x) {
            Color c = TestFramePixel(x, y);
            if (c.r > 150 && c.g < 60 && c.b < 60) return true;
        }
    }
    return false;
}

TEST_F(BootTest, FadeHandsOverInThe82ndThinkAfterOnePauseInTheSecond) {
    DataDir data;
    ScreensEchoServer echo;
    Boot();
    LogMark mark;
    std::vector<double> frameSeconds, frameTimes;
    int calls = 0;
    while (Screen() != nullptr && calls < 200) {
        double before = GetTime();
        ScreensFrame();
        frameSeconds.push_back(GetTime() - before);
        frameTimes.push_back(GetFrameTime());
        ++calls;
        if (calls == 1) {
            EXPECT_EQ(BrightestGreen(), 255);
        }
        if (calls == 81) {  // alpha 15 on black
            EXPECT_NEAR(BrightestGreen(), 15, 2);
        }
        if (calls == 1) {
            EXPECT_TRUE(RedInRows(580, 600)) << "version line missing at render height - 20";
            EXPECT_FALSE(RedInRows(60, 580)) << "red drawn above the version line";
        }
    }
    EXPECT_EQ(calls, 82);
    EXPECT_NE(dynamic_cast<AlsoStartGameState *>(gs), nullptr);
    EXPECT_TRUE(mark.Has("Initialized AlsoStartGameState!"));
    ASSERT_EQ(frameSeconds.size(), 82u);
    // The pause is the second frame: a 60 fps frame that waits 1.5 s is past
    // its deadline, so the pacing adds nothing. The game sees it in the frame
    // time as well as in GetTime.
    for (size_t i = 0; i < frameSeconds.size(); ++i) {
        double expected = i == 1 ? 1.5 : 1.0 / 60.0;
        EXPECT_NEAR(frameSeconds[i], expected, 1e-6) << "frame " << i + 1;
        EXPECT_NEAR(frameTimes[i], expected, 1e-6) << "frame " << i + 1;
    }
}

TEST_F(BootTest, NothingIsDrawnBeforeInitHasLoaded) {
    gs = new StartGameState();  // not initialised: loaded is false
    BeginDrawing();
    ClearBackground(Color{0, 0, 255, 255});
    gs->Think();
    EndDrawing();
    EXPECT_TRUE(SameColor(TestFramePixel(5, 5), Color{0, 0, 255, 255}));
    EXPECT_TRUE(SameColor(TestFramePixel(5, 590), Color{0, 0, 255, 255}));
}

}  // namespace
