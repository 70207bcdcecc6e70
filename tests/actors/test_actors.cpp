// test_actors.cpp -- the player, the enemy and the bullet, each driven alone
// frame by frame under the manual clock, checked by position, by the bullets
// they queue, by the voice pool and by the pixels of the presented frame.
#include <gtest/gtest.h>
#include <raylib_testhooks.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "actors/Bullet.h"
#include "actors/Enemy.h"
#include "actors/Player.h"
#include "actors/Registry.h"
#include "app/globals.h"
#include "pad_support.h"
#include "screens_harness.h"

namespace {

const float kStep = (float)kGameplayFrame * 450.0f;  // the player's move per frame

// One frame in which only `actor` acts.
void Act(Actor &actor) {
    BeginDrawing();
    ClearBackground(BLACK);
    actor.Think();
    EndDrawing();
}

// Bullets the player queued since the last call, emptied from the queue.
std::vector<Vector2> TakeShots() {
    std::vector<Vector2> shots;
    for (Actor *a : pending_actors) shots.push_back(a->GetPosition());
    ClearActors();
    return shots;
}

class PlayerTest : public GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        player = std::make_unique<Player>();
        Act(*player);  // settle the clock: from here on every frame lasts exactly 1/60 s
    }
    void TearDown() override {
        player.reset();
        GameplayTest::TearDown();
    }
    std::unique_ptr<Player> player;
};

TEST_F(PlayerTest, StartsAtTheLeftEdgeWithHalfSizeSprite) {
    Vector2 o = player->GetOrigin();
    Vector2 p = player->GetPosition();
    Texture2D full = LoadTexture("data/sprites/dravik.png");
    EXPECT_EQ(o.x, (full.width / 2) * 0.5f);
    EXPECT_EQ(o.y, (full.height / 2) * 0.5f);
    UnloadTexture(full);
    EXPECT_EQ(p.x, o.x);
    EXPECT_EQ(p.y, 650.0f - 2.0f * o.y);
    EXPECT_EQ(player->GetName(), "Player");
    EXPECT_EQ(player->GetRotation(), 0.0f);
}

TEST_F(PlayerTest, StopsOneStepPastEachBound) {
    const float leftBound = player->GetOrigin().x;
    const float rightBound = 800.0f - 0.5f * player->GetOrigin().x;
    for (int key : {KEY_RIGHT, KEY_D}) {
        ScreensHoldKey(key, true);
        for (int i = 0; i < 200; ++i) Act(*player);
        ScreensHoldKey(key, false);
        float x = player->GetPosition().x;
        EXPECT_GT(x, rightBound);
        EXPECT_LE(x - kStep, rightBound + 0.001f);
        Act(*player);
        EXPECT_EQ(player->GetPosition().x, x);
        for (int back : {KEY_LEFT, KEY_A}) {
            ScreensHoldKey(back, true);
            for (int i = 0; i < 200; ++i) Act(*player);
            ScreensHoldKey(back, false);
            x = player->GetPosition().x;
            EXPECT_LT(x, leftBound);
            EXPECT_GE(x + kStep, leftBound - 0.001f);
            if (back == KEY_LEFT) {  // back to the right for the second left key
                ScreensHoldKey(KEY_RIGHT, true);
                for (int i = 0; i < 200; ++i) Act(*player);
                ScreensHoldKey(KEY_RIGHT, false);
            }
        }
    }
}

TEST_F(PlayerTest, BothDirectionsTogetherCancelOut) {
    ScreensHoldKey(KEY_RIGHT, true);
    for (int i = 0; i < 20; ++i) Act(*player);
    const float x = player->GetPosition().x;
    ScreensHoldKey(KEY_A, true);
    for (int i = 0; i < 10; ++i) Act(*player);
    EXPECT_NEAR(player->GetPosition().x, x, 0.001f);
}

TEST_F(PlayerTest, FireHeldShootsEvery20FramesFromAboveTheCentre) {
    for (int key : {KEY_SPACE, KEY_UP, KEY_W, KEY_LEFT_SHIFT, KEY_RIGHT_SHIFT}) {
        for (int i = 0; i < 30; ++i) Act(*player);  // drain any cooldown
        ScreensHoldKey(key, true);
        std::vector<int> shotFrames;
        for (int frame = 0; frame < 61; ++frame) {
            Act(*player);
            std::vector<Vector2> shots = TakeShots();
            for (Vector2 s : shots) {
                shotFrames.push_back(frame);
                EXPECT_EQ(s.x, player->GetPosition().x);
                EXPECT_EQ(s.y, player->GetPosition().y - 50.0f);
            }
        }
        ScreensHoldKey(key, false);
        EXPECT_EQ(shotFrames, (std::vector<int>{0, 20, 40, 60})) << "fire key " << key;
    }
}

// A shot, the keys released for `released` frames, then held again: the
// frame (counted from the first shot) of the next shot.
TEST_F(PlayerTest, ReleasingTheKeysCoolsTwiceAsFast) {
    const std::map<int, int> nextShot = {{0, 20}, {5, 15}, {9, 11}, {10, 11}, {15, 16}};
    for (auto [released, expected] : nextShot) {
        for (int i = 0; i < 30; ++i) Act(*player);
        ScreensHoldKey(KEY_SPACE, true);
        Act(*player);
        ASSERT_EQ(TakeShots().size(), 1u);
        int frame = 1;
        if (released > 0) {
            ScreensHoldKey(KEY_SPACE, false);
            for (; frame <= released; ++frame) Act(*player);
            ScreensHoldKey(KEY_SPACE, true);
        }
        EXPECT_TRUE(TakeShots().empty());
        int shotAt = -1;
        for (; frame < 40 && shotAt < 0; ++frame) {
            Act(*player);
            if (!TakeShots().empty()) shotAt = frame;
        }
        ScreensHoldKey(KEY_SPACE, false);
        EXPECT_EQ(shotAt, expected) << "released for " << released << " frames";
    }
}

TEST_F(PlayerTest, FrozenPlayerVanishesIgnoresKeysAndKeepsItsCooldown) {
    ScreensHoldKey(KEY_SPACE, true);
    Act(*player);
    ASSERT_EQ(TakeShots().size(), 1u);
    for (int i = 0; i < 5; ++i) Act(*player);  // cooldown 19 -> 14
    const Vector2 p = player->GetPosition();
    const Vector2 o = player->GetOrigin();
    Color before = TestFramePixel((int)p.x, (int)p.y);
    ASSERT_FALSE(SameColor(before, BLACK));

    freezeframe = true;
    ScreensHoldKey(KEY_RIGHT, true);
    for (int i = 0; i < 30; ++i) Act(*player);
    EXPECT_TRUE(TakeShots().empty());
    EXPECT_EQ(player->GetPosition().x, p.x);
    EXPECT_TRUE(SameColor(TestFramePixel((int)p.x, (int)p.y), BLACK));
    EXPECT_TRUE(SameColor(TestFramePixel((int)(p.x - o.x) + 1, (int)p.y), BLACK));

    freezeframe = false;
    ScreensHoldKey(KEY_RIGHT, false);
    std::vector<int> shotFrames;
    for (int frame = 0; frame < 20; ++frame) {
        Act(*player);
        if (!TakeShots().empty()) shotFrames.push_back(frame);
    }
    EXPECT_EQ(shotFrames, std::vector<int>{14});  // 14 frames of cooldown were left
}

// Frames in which a shot left, over `frames` frames.
std::vector<int> ShotFrames(Player &player, int frames) {
    std::vector<int> shotFrames;
    for (int frame = 0; frame < frames; ++frame) {
        Act(player);
        if (!TakeShots().empty()) shotFrames.push_back(frame);
    }
    return shotFrames;
}

// The d-pad steers like the arrows; the left stick does once pushed past the
// dead zone of 0.25, however far past.
TEST_F(PlayerTest, PadSteersLikeTheArrowsPastTheStickDeadZone) {
    VirtualPad pad;
    ASSERT_TRUE(pad.ok());
    pad.Hold(GAMEPAD_BUTTON_LEFT_FACE_RIGHT, true);
    for (int i = 0; i < 40; ++i) Act(*player);  // away from the left edge
    pad.Hold(GAMEPAD_BUTTON_LEFT_FACE_RIGHT, false);
    ASSERT_GT(player->GetPosition().x, 200.0f);
    const struct {
        float stick;
        int button;
        float steps;  // per frame, + right
    } cases[] = {{0.0f, GAMEPAD_BUTTON_LEFT_FACE_LEFT, -1},
                 {0.0f, GAMEPAD_BUTTON_LEFT_FACE_RIGHT, 1},
                 {0.2f, 0, 0},
                 {0.25f, 0, 0},
                 {-0.25f, 0, 0},
                 {0.3f, 0, 1},
                 {1.0f, 0, 1},
                 {-0.3f, 0, -1},
                 {-1.0f, 0, -1},
                 {-0.6f, GAMEPAD_BUTTON_LEFT_FACE_RIGHT, 0}};
    for (const auto &c : cases) {
        pad.StickX(c.stick);
        if (c.button != 0) pad.Hold(c.button, true);
        const float x = player->GetPosition().x;
        for (int i = 0; i < 5; ++i) Act(*player);
        EXPECT_NEAR(player->GetPosition().x - x, 5 * c.steps * kStep, 0.01f)
            << "stick " << c.stick << ", button " << c.button;
        if (c.button != 0) pad.Hold(c.button, false);
    }
}

TEST_F(PlayerTest, PadFireButtonsShootWithTheKeysRhythm) {
    VirtualPad pad;
    ASSERT_TRUE(pad.ok());
    for (int button : {GAMEPAD_BUTTON_RIGHT_FACE_DOWN, GAMEPAD_BUTTON_RIGHT_TRIGGER_1}) {
        for (int i = 0; i < 30; ++i) Act(*player);
        pad.Hold(button, true);
        EXPECT_EQ(ShotFrames(*player, 61), (std::vector<int>{0, 20, 40, 60})) << "button " << button;
        pad.Hold(button, false);
    }
    for (int button : {GAMEPAD_BUTTON_RIGHT_FACE_RIGHT, GAMEPAD_BUTTON_LEFT_TRIGGER_1,
                       GAMEPAD_BUTTON_RIGHT_TRIGGER_2, GAMEPAD_BUTTON_MIDDLE_RIGHT}) {
        pad.Hold(button, true);
        EXPECT_TRUE(ShotFrames(*player, 30).empty()) << "button " << button << " is not a fire button";
        pad.Hold(button, false);
    }
}

// A key and a pad button held together are two fire keys: letting go of one
// keeps the other's rhythm, and opposite directions cancel out.
TEST_F(PlayerTest, KeyAndPadTogetherActAsTwoKeys) {
    VirtualPad pad;
    ASSERT_TRUE(pad.ok());
    ScreensHoldKey(KEY_SPACE, true);
    pad.Hold(GAMEPAD_BUTTON_RIGHT_FACE_DOWN, true);
    std::vector<int> shots = ShotFrames(*player, 10);
    ScreensHoldKey(KEY_SPACE, false);
    for (int frame : ShotFrames(*player, 31)) shots.push_back(frame + 10);
    EXPECT_EQ(shots, (std::vector<int>{0, 20, 40}));
    pad.Hold(GAMEPAD_BUTTON_RIGHT_FACE_DOWN, false);

    ScreensHoldKey(KEY_RIGHT, true);
    for (int i = 0; i < 20; ++i) Act(*player);
    const float x = player->GetPosition().x;
    pad.StickX(-1.0f);
    for (int i = 0; i < 10; ++i) Act(*player);
    EXPECT_NEAR(player->GetPosition().x, x, 0.001f);
    ScreensHoldKey(KEY_RIGHT, false);
    for (int i = 0; i < 10; ++i) Act(*player);
    EXPECT_LT(player->GetPosition().x, x);
}

// Each shot replays the shot sound at a pitch drawn from 0.70, 0.71, ... 0.90.
// A pitched sound lasts its length over the pitch, so the pitch of each shot
// is read off how many frames of the mix it fills.
TEST_F(PlayerTest, ShotPitchIsOneOfTheHundredthsFromPoint70ToPoint90) {
    constexpr int kShotFrames = 22050;  // 0.5 s at 44.1 kHz
    dataDir.Write("data/shot.wav", GameplayWav(0.5f, 0.5));
    Player gunner;
    std::set<int> hundredths;
    std::vector<float> mix(2 * 40000);
    for (int shot = 0; shot < 40; ++shot) {
        ScreensHoldKey(KEY_SPACE, true);
        Act(gunner);
        ScreensHoldKey(KEY_SPACE, false);
        ASSERT_EQ(TakeShots().size(), 1u) << "shot " << shot;
        TestAudioMix(mix.data(), 40000);
        const int late = TestAudioDelayFrames();  // the mix comes out that much late, silent before
        int heard = 0;
        while (late + heard < 40000 && mix[2 * (late + heard)] != 0.0f) heard++;
        ASSERT_LT(heard, 40000) << "the shot never ended";
        const double pitch = (double)kShotFrames / heard;
        const int cents = (int)std::lround(pitch * 100.0);
        EXPECT_NEAR(pitch, cents / 100.0, 0.001) << "shot " << shot << " lasted " << heard << " frames";
        EXPECT_GE(cents, 70);
        EXPECT_LE(cents, 90);
        hundredths.insert(cents);
        for (int i = 0; i < 12; ++i) Act(gunner);  // the cooldown drains twice as fast with the key up
    }
    EXPECT_GE(hundredths.size(), 8u) << "the pitch hardly varies";
}

class EnemyTest : public GameplayTest {
protected:
    // Both voice lines as a quiet 5 s tone, so a test can count them on the pool.
    void LoadVoices() {
        dataDir.Write("data/test_voice.wav", GameplayWav(0.1f, 5.0));
        speak1 = LoadSound("data/test_voice.wav");
        speak2 = LoadSound("data/test_voice.wav");
    }
};

TEST_F(EnemyTest, SpawnsAboveTheTopWithItsWholeWidthInside) {
    int lowest = 800, highest = 0;
    for (int i = 0; i < 10000; ++i) {
        Enemy e;
        Vector2 p = e.GetPosition();
        ASSERT_EQ(p.y, -100.0f);
        ASSERT_EQ(p.x, (float)(int)p.x);
        lowest = std::min(lowest, (int)p.x);
        highest = std::max(highest, (int)p.x);
    }
    EXPECT_EQ(lowest, 50);
    EXPECT_EQ(highest, 750);
    Enemy e;
    EXPECT_EQ(e.GetOrigin().x, 50.5f);
    EXPECT_EQ(e.GetOrigin().y, 150.5f);
    EXPECT_EQ(e.GetName(), "Enemy");
    EXPECT_EQ(e.GetRotation(), 0.0f);
}

// Seconds since the game started -> one frame's fall in pixels.
TEST_F(EnemyTest, FallsFasterAsTheGameAgesUpToThirteenPixels) {
    const std::map<double, double> fall = {{0.0, 70.0 / 60},    {1.0, 73.0 / 60}, {100.0, 370.0 / 60},
                                           {236.0, 778.0 / 60}, {237.0, 13.0},    {1000.0, 13.0}};
    Enemy settle;
    Act(settle);
    for (auto [age, step] : fall) {
        Enemy e;
        gameplaytimestamp = GetTime() - age;
        Act(e);
        EXPECT_NEAR(e.GetPosition().y, -100.0 + step, 1e-4) << "after " << age << " s";
    }
}

TEST_F(EnemyTest, ReachesTheLineAfterAboutEightAndAHalfSeconds) {
    Enemy e;
    gameplaytimestamp = GetTime();
    int frames = 0;
    while (e.GetPosition().y < 600.0f && frames < 2000) {
        Act(e);
        frames++;
    }
    EXPECT_NEAR(frames / 60.0, 8.5, 0.2);
}

TEST_F(EnemyTest, FlipsSpritesEveryThirtyFrames) {
    Enemy e;
    const int x = (int)e.GetPosition().x;
    std::string shown;
    // The game's age stays 0, so the enemy falls 70/60 px a frame: over 92
    // frames its 301-px sprite (top edge from -250.5) still covers row 5.
    for (int frame = 0; frame < 92; ++frame) {
        gameplaytimestamp = GetTime();
        Act(e);
        Color c = TestFramePixel(x, 5);
        shown += SameColor(c, kEnemyColour) ? '1' : SameColor(c, kEnemy2Colour) ? '2' : '?';
    }
    EXPECT_EQ(shown, "1" + std::string(30, '2') + std::string(30, '1') + std::string(30, '2') + "1");
}

TEST_F(EnemyTest, SpeaksOnlyWhenTurningToTheSecondSprite) {
    LoadVoices();
    std::vector<std::unique_ptr<Enemy>> crowd;
    for (int i = 0; i < 15; ++i) crowd.push_back(std::make_unique<Enemy>());
    std::vector<int> voiceFrames;
    int spoken = 0;
    for (int frame = 0; frame < 181; ++frame) {
        StopSoundMulti();
        BeginDrawing();
        for (auto &e : crowd) e->Think();
        EndDrawing();
        int started = GetSoundsPlaying();
        spoken += started;
        if (started > 0 && (voiceFrames.empty() || voiceFrames.back() != frame)) voiceFrames.push_back(frame);
    }
    for (int frame : voiceFrames) EXPECT_EQ(frame % 60, 0) << "voice in frame " << frame;
    EXPECT_GT(spoken, 0);
}

TEST_F(EnemyTest, DieAlwaysPlaysOneDeathSoundOnThePool) {
    for (int i = 0; i < 20; ++i) {
        Enemy e;
        StopSoundMulti();
        e.Die();
        EXPECT_EQ(GetSoundsPlaying(), 1);
        e.Die();
        EXPECT_EQ(GetSoundsPlaying(), 2);
    }
}

TEST_F(EnemyTest, FrozenEnemyStaysDrawnStillAndSilent) {
    LoadVoices();
    std::vector<std::unique_ptr<Enemy>> crowd;
    for (int i = 0; i < 30; ++i) crowd.push_back(std::make_unique<Enemy>());
    freezeframe = true;
    for (int frame = 0; frame < 65; ++frame) {
        StopSoundMulti();
        BeginDrawing();
        ClearBackground(BLACK);
        for (auto &e : crowd) e->Think();
        EndDrawing();
        EXPECT_EQ(GetSoundsPlaying(), 0);
        for (auto &e : crowd) ASSERT_EQ(e->GetPosition().y, -100.0f);
        EXPECT_TRUE(SameColor(TestFramePixel((int)crowd[0]->GetPosition().x, 5), kEnemyColour) ||
                    SameColor(TestFramePixel((int)crowd[0]->GetPosition().x, 5), kEnemy2Colour));
    }
    freezeframe = false;
}

class BulletTest : public GameplayTest {};

TEST_F(BulletTest, DrawsWhereItStoodThenClimbs400PixelsPerSecond) {
    Bullet b({300.5f, 500.0f});
    EXPECT_EQ(b.GetName(), "Bullet");
    EXPECT_EQ(b.GetOrigin().x, kBulletWidth * 0.5f);
    EXPECT_EQ(b.GetOrigin().y, kBulletHeight * 0.5f);
    Act(b);  // settle the clock
    for (int frame = 0; frame < 60; ++frame) {
        const float y = b.GetPosition().y;
        Act(b);
        EXPECT_NEAR(b.GetPosition().y, y - 400.0f / 60.0f, 1e-3);
        EXPECT_EQ(b.GetPosition().x, 300.5f);
        const int top = (int)(y - 2.0f);
        EXPECT_TRUE(SameColor(TestFramePixel(297, top), kBulletColour));      // first column, first row
        EXPECT_TRUE(SameColor(TestFramePixel(303, top + 3), kBulletColour));  // last column, last row
        EXPECT_TRUE(SameColor(TestFramePixel(297, top + 4), BLACK));
        EXPECT_TRUE(SameColor(TestFramePixel(304, top), BLACK));
    }
}

TEST_F(BulletTest, FrozenBulletVanishesAndStays) {
    Bullet b({300.0f, 300.0f});
    Act(b);
    freezeframe = true;
    const float y = b.GetPosition().y;
    for (int frame = 0; frame < 10; ++frame) {
        Act(b);
        EXPECT_EQ(b.GetPosition().y, y);
        EXPECT_TRUE(SameColor(TestFramePixel(300, (int)y), BLACK));
    }
    freezeframe = false;
}

}  // namespace
