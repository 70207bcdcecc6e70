// gameplay_support.h -- driving the gameplay and game-over screens in-process:
// a real window under Xvfb, the manual clock, an offline mixer advanced one
// frame's worth per frame, a private data/ directory, and shared assets of
// exact, known sizes and colours.
#pragma once

#include <gtest/gtest.h>
#include <raylib.h>

#include <memory>
#include <string>

#include "app_support.h"

constexpr double kGameplayFrame = 1.0 / 60.0;

// Shared sprites the tests install in place of the boot screen's loads.
constexpr int kEnemyWidth = 101;
constexpr int kEnemyHeight = 301;  // tall enough to show on screen while its centre is above the top
constexpr Color kEnemyColour = {200, 0, 0, 255};
constexpr Color kEnemy2Colour = {0, 0, 200, 255};
constexpr Color kBulletColour = {250, 250, 0, 255};
constexpr int kBulletWidth = 7;
constexpr int kBulletHeight = 4;

void GameplayOpenWindow();                 // once per process: window, audio (offline), manual clock, capture
void GameplayFrame();                      // BeginDrawing, gs->Think() if any, EndDrawing, mix one frame
float GameplayLastMixLevel();              // largest |sample| mixed in the last frame
void GameplayHoldKey(int key, bool down);  // press or release, seen from the next Think on
std::string GameplayWav(float level, double seconds);  // bytes of a mono 16-bit WAV of a constant level
void GameplayWriteData(const std::string &relative, const std::string &bytes);  // replace a file under data/
void GameplayRemoveData(const std::string &relative);                           // take a file away from data/
void GameplayDropState();  // Destroy and delete gs, if any

// Fixture: fresh working directory mirroring data/, the shared assets set,
// the run's values reset, and everything released again afterwards.
class GameplayTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<ScratchDir> scratch;
};
