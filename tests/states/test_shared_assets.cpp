// test_shared_assets.cpp -- the shared fonts, sprites and sounds are loaded
// once, by the boot screen, and stay the same handles through whole games:
// boot, splash, then several rounds of menu -> game -> game over -> menu.
//
// After the boot the shared files are taken out of data/, so a screen that
// loaded one of them again would get an empty handle instead of the same one.
#include <gtest/gtest.h>
#include <raylib.h>
#include <raylib_testhooks.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/globals.h"
#include "resources/AssetPaths.h"
#include "resources/SharedAssets.h"
#include "screens_echo_server.h"
#include "screens_harness.h"
#include "states/AlsoStartGameState.h"
#include "states/EndGameState.h"
#include "states/GameplayGameState.h"
#include "states/MainMenuGameState.h"
#include "states/StartGameState.h"

namespace {

// Every shared global by name: texture ids, and the sounds' mixer buffers.
using Handles = std::vector<std::pair<std::string, std::uintptr_t>>;

std::uintptr_t BufferOf(Sound sound) { return reinterpret_cast<std::uintptr_t>(sound.stream.buffer); }

Handles SharedHandles() {
    return {{"ocra", ocra.texture.id},    {"DefaultFont", DefaultFont.texture.id},
            {"bullet", bullet.id},        {"enemy", enemy.id},
            {"enemy2", enemy2.id},        {"death1", BufferOf(death1)},
            {"death2", BufferOf(death2)}, {"speak1", BufferOf(speak1)},
            {"speak2", BufferOf(speak2)}, {"sc", BufferOf(sc)}};
}

// The shared files the screens after the boot must never read again. The
// voice line's file stays: the ending loads its own copy of it.
const char *const kSharedFiles[] = {
    AssetPaths::kOcraFont,     AssetPaths::kDefaultFont, AssetPaths::kDefaultFontPage,
    AssetPaths::kBulletSprite, AssetPaths::kEnemySprite, AssetPaths::kEnemySprite2,
    AssetPaths::kDeathSound1,  AssetPaths::kDeathSound2, AssetPaths::kSpeakSound1,
    AssetPaths::kCurseSound,
};

// The pixels of a texture as the GPU holds them now.
std::vector<unsigned char> PixelsOf(Texture2D texture) {
    Image image = LoadImageFromTexture(texture);
    const auto *bytes = static_cast<const unsigned char *>(image.data);
    std::vector<unsigned char> pixels(bytes, bytes + 4L * image.width * image.height);
    UnloadImage(image);
    return pixels;
}

template <typename Screen>
bool On() {
    return dynamic_cast<Screen *>(gs) != nullptr;
}

// Frames until `Screen` is current; false after `limit` frames.
template <typename Screen>
bool FramesUntil(int limit) {
    for (int frame = 0; frame < limit && !On<Screen>(); ++frame) ScreensFrame();
    return On<Screen>();
}

class SharedAssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ScreensOpenWindow();
        networking = false;
    }
    void TearDown() override {
        ScreensHoldKey(KEY_SPACE, false);
        StopNetworkThread();
        ScreensDropState();
        ReleaseSharedAssets();
    }

    DataDir data;
    ScreensEchoServer echo;
};

TEST_F(SharedAssetsTest, BootLoadsThemOnceAndWholeGamesKeepTheSameHandles) {
    gs = new StartGameState();  // as the shell does
    gs->Init();
    const Handles booted = SharedHandles();
    for (const auto &[name, handle] : booted) ASSERT_NE(handle, 0u) << name << " did not load";
    const std::vector<unsigned char> bulletPixels = PixelsOf(bullet);
    for (const char *file : kSharedFiles) data.Remove(file);

    ASSERT_TRUE(FramesUntil<AlsoStartGameState>(100)) << "the boot screen did not hand over";
    while (On<AlsoStartGameState>()) ScreensTapKey(KEY_SPACE);  // each tap skips 201 frames
    ASSERT_TRUE(On<MainMenuGameState>());
    EXPECT_EQ(SharedHandles(), booted) << "after the splash";

    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ScreensTapKey(KEY_ENTER);
        ASSERT_TRUE(FramesUntil<GameplayGameState>(2));
        EXPECT_EQ(SharedHandles(), booted) << "in the game";

        ScreensHoldKey(KEY_SPACE, true);  // bullets fly; any enemy hit plays a death sound
        ASSERT_TRUE(FramesUntil<EndGameState>(3000)) << "the game was never lost";
        ScreensHoldKey(KEY_SPACE, false);
        EXPECT_EQ(SharedHandles(), booted) << "at game over";

        ScreensFrame();
        ScreensClick(404, 490);  // "В Меню"
        ScreensMoveMouse(5, 5);
        ASSERT_TRUE(On<MainMenuGameState>());
        EXPECT_EQ(SharedHandles(), booted) << "back in the menu";
    }
    EXPECT_EQ(PixelsOf(bullet), bulletPixels) << "the bullet's texture id now holds another picture";
}

TEST_F(SharedAssetsTest, ReleaseEmptiesEveryHandle) {
    gs = new StartGameState();
    gs->Init();
    ScreensDropState();
    ReleaseSharedAssets();
    for (const auto &[name, handle] : SharedHandles()) EXPECT_EQ(handle, 0u) << name;
    EXPECT_EQ(ocra.glyphCount, 0);
    EXPECT_EQ(DefaultFont.glyphCount, 0);
}

}  // namespace
