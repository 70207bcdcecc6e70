// test_gameplay.cpp -- the game screen frame by frame: spawning, hits and
// score, the status lines, and the ending sequence (freeze, closing disc,
// scratch then voice line, field cleared, game over).
//
// The battlefield is replaced by a plain grey picture, so the presented
// frame tells field, sprites, text and the black mask apart. Actors are
// placed by hand through the registry, as the game itself adds them.
#include <gtest/gtest.h>
#include <raylib.h>
#include <raylib_testhooks.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "actors/Bullet.h"
#include "actors/Enemy.h"
#include "actors/Registry.h"
#include "app/globals.h"
#include "screens_harness.h"
#include "states/EndGameState.h"
#include "states/GameplayGameState.h"

namespace {

constexpr Color kField = {90, 90, 90, 255};
constexpr float kScratchLevel = 0.25f;
constexpr float kVoiceLevel = 0.5f;

bool Black(Color c) { return SameColor(c, Color{0, 0, 0, 255}); }

// An enemy put where a test wants it; otherwise the game's own Enemy.
class PlacedEnemy : public Enemy {
public:
    PlacedEnemy(float x, float y) { position = {x, y}; }
};

struct Placed {
    char kind;  // 'E' enemy, 'B' bullet
    float x, y;
};

Actor *Make(const Placed &p) {
    if (p.kind == 'E') return new PlacedEnemy(p.x, p.y);
    return new Bullet({p.x, p.y});
}

int CountLive(const std::string &name) {
    int n = 0;
    for (Actor *a : actors) n += a->GetName() == name ? 1 : 0;
    return n;
}

bool IsLive(Actor *actor) { return std::find(actors.begin(), actors.end(), actor) != actors.end(); }

GameplayGameState *Game() { return dynamic_cast<GameplayGameState *>(gs); }

class GameplayScreenTest : public GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        BeginDrawing();
        ClearBackground(kField);
        EndDrawing();
        dataDir.Remove("data/sprites/battlefield.png");
        ASSERT_TRUE(TestSaveFramePNG("data/sprites/battlefield.png"));
    }

    static void Start() {
        SwitchGameState(new GameplayGameState());
        ASSERT_NE(Game(), nullptr);
    }

    // The first enemy spawned, live after frame 1: its x decides which half
    // of the field a test near the top edge may use.
    static float FirstSpawnX() {
        for (Actor *a : actors) {
            if (a->GetName() == "Enemy") return a->GetPosition().x;
        }
        return 400.0f;
    }
};

// --- First frame and the status lines ------------------------------------

struct FirstFrameCase {
    const char *name;
    double age;         // seconds since the game started, in the first frame
    const char *speed;  // the speed line the player reads then
};

void PrintTo(const FirstFrameCase &c, std::ostream *os) { *os << c.name; }

class FirstFrameTest : public GameplayScreenTest, public ::testing::WithParamInterface<FirstFrameCase> {};

// Frame 1 shows the field and the two lines and nothing else (the player and
// the first enemy only become live at its end). The speed line reads in
// pixels per second, rising 3 px/s every second from 70 to its cap of 780
// (13 pixels a frame at 60 fps).
TEST_P(FirstFrameTest, ShowsOnlyTheFieldScoreAndSpeedInPixelsPerSecond) {
    Start();
    const std::string speed = GetParam().speed;

    BeginDrawing();
    ClearBackground(kField);
    DrawTextEx(DefaultFont, "Score: 0", {0, 25}, 25, 1, WHITE);
    DrawTextEx(DefaultFont, speed.c_str(), {0, 575}, 25, 1, WHITE);
    EndDrawing();
    int w = 0, h = 0;
    const unsigned char *ref = TestLastFrame(&w, &h);
    const std::vector<unsigned char> expected(ref, ref + (size_t)w * h * 4);

    gameplaytimestamp = GetTime() - GetParam().age;  // after the reference frame, which moved the clock
    GameplayFrame();
    const unsigned char *got = TestLastFrame(&w, &h);
    int differing = 0;
    for (size_t i = 0; i < expected.size(); ++i) differing += expected[i] != got[i] ? 1 : 0;
    EXPECT_EQ(differing, 0) << "expected only the field and \"Score: 0\" / \"" << speed << "\"";
    EXPECT_EQ(actors.size(), 2u) << "the player and the first enemy are live after frame 1";
    EXPECT_EQ(actors.empty() ? "" : actors[0]->GetName(), "Player");
}

INSTANTIATE_TEST_SUITE_P(
    Ages, FirstFrameTest,
    ::testing::Values(FirstFrameCase{"Start", 0.0, "Enemy Speed: 70.000000 pixels/s"},
                      FirstFrameCase{"After10s", 10.0, "Enemy Speed: 100.000000 pixels/s"},
                      FirstFrameCase{"After100s", 100.0, "Enemy Speed: 370.000000 pixels/s"},
                      // 13 pixels over a frame time held as a float (1/60 s rounded up)
                      FirstFrameCase{"CappedAfter1000s", 1000.0, "Enemy Speed: 779.999939 pixels/s"}),
    ::testing::PrintToStringParamName());

// --- Spawning ------------------------------------------------------------

TEST_F(GameplayScreenTest, SpawnsAnEnemyInTheFirstFrameAndEveryThirtiethAfter) {
    Start();
    std::vector<int> spawnFrames;
    size_t enemies = 0;
    for (int frame = 1; frame <= 125; ++frame) {
        GameplayFrame();
        size_t now = (size_t)CountLive("Enemy");
        if (now > enemies) spawnFrames.push_back(frame);
        enemies = now;
    }
    EXPECT_EQ(spawnFrames, (std::vector<int>{1, 31, 61, 91, 121}));
}

// --- Hits and score --------------------------------------------------------

struct HitCase {
    const char *name;
    std::vector<Placed> placed;
    bool nearTop;  // keep clear of the first spawned enemy (mirror x if needed)
    int score;
    int deathSounds;  // started on the voice pool in the hit frame
    int enemiesLeft;  // placed enemies still live after the frame
    int bulletsLeft;
};

void PrintTo(const HitCase &c, std::ostream *os) { *os << c.name; }

class HitTest : public GameplayScreenTest, public ::testing::WithParamInterface<HitCase> {};

// Enemies are 101 x 301 (origin 50.5, 150.5), bullets 7 x 4 (origin 3.5, 2).
// Side contact does not move with the fall, so x = 400 -/+ 54 only touches.
TEST_P(HitTest, ScoreSoundsAndRemovals) {
    const HitCase &c = GetParam();
    globalscore = -1;
    Start();
    GameplayFrame();  // frame 1: the player and the first enemy become live
    const bool mirror = c.nearTop && FirstSpawnX() < 400.0f;
    std::vector<Actor *> enemies, bullets;
    for (Placed p : c.placed) {
        if (mirror) p.x = 800.0f - p.x;
        Actor *a = Make(p);
        (p.kind == 'E' ? enemies : bullets).push_back(a);
        RegisterActor(a);
    }
    GameplayFrame();  // frame 2: the placed actors become live
    StopSoundMulti();
    GameplayFrame();  // frame 3: they act and are tested
    EXPECT_EQ(GetSoundsPlaying(), c.deathSounds);
    EXPECT_EQ(std::count_if(enemies.begin(), enemies.end(), IsLive), c.enemiesLeft);
    EXPECT_EQ(std::count_if(bullets.begin(), bullets.end(), IsLive), c.bulletsLeft);
    ScreensDropState();
    EXPECT_EQ(globalscore, c.score);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HitTest,
    ::testing::Values(
        HitCase{"NoHit", {{'E', 400, 300}, {'B', 600, 300}}, false, 0, 0, 1, 1},
        HitCase{
            "OneBulletTwoEnemies", {{'E', 400, 300}, {'E', 420, 320}, {'B', 410, 300}}, false, 2, 2, 0, 0},
        HitCase{"TwoBulletsOneEnemy", {{'E', 400, 300}, {'B', 390, 300}, {'B', 410, 300}}, false, 2, 2, 0, 0},
        HitCase{"TouchingLeftEdge", {{'E', 400, 300}, {'B', 346, 300}}, false, 0, 0, 1, 1},
        HitCase{"TouchingRightEdge", {{'E', 400, 300}, {'B', 454, 300}}, false, 0, 0, 1, 1},
        HitCase{"HalfPixelInsideLeft", {{'E', 400, 300}, {'B', 346.5f, 300}}, false, 1, 1, 0, 0},
        HitCase{"HalfPixelInsideRight", {{'E', 400, 300}, {'B', 453.5f, 300}}, false, 1, 1, 0, 0},
        HitCase{"BulletPastTheTopIsRemoved", {{'B', 100, 5}}, true, 0, 0, 0, 0},
        HitCase{"BulletPastTheTopStillScores", {{'E', 100, 20}, {'B', 100, 5}}, true, 1, 1, 0, 0}),
    ::testing::PrintToStringParamName());

// The frame in which an enemy reaches the line counts no hit.
TEST_F(GameplayScreenTest, LossFrameCountsNoHit) {
    globalscore = -1;
    Start();
    GameplayFrame();
    Actor *target = new PlacedEnemy(400, 300);
    Actor *shot = new Bullet({400, 300});
    for (Actor *a : {(Actor *)new PlacedEnemy(200, 599.5f), target, shot}) RegisterActor(a);
    GameplayFrame();
    StopSoundMulti();
    GameplayFrame();  // the enemy at 599.5 steps past 600: lost
    EXPECT_EQ(GetSoundsPlaying(), 0);
    EXPECT_TRUE(IsLive(target));
    EXPECT_TRUE(IsLive(shot));
    ScreensDropState();
    EXPECT_EQ(globalscore, 0);
}

// --- The ending sequence ---------------------------------------------------

// Non-black pixels of row `y` (the disc shows the frozen grey field).
int OpenPixelsInRow(int y) {
    int open = 0;
    for (int x = 0; x < 800; ++x) open += Black(TestFramePixel(x, y)) ? 0 : 1;
    return open;
}

struct DiscCase {
    const char *name;
    float firstX, secondX;  // both cross the line in the same frame, first registered first
};

void PrintTo(const DiscCase &c, std::ostream *os) { *os << c.name; }

class DiscTest : public GameplayScreenTest, public ::testing::WithParamInterface<DiscCase> {};

TEST_P(DiscTest, TheLaterEnemyInTheListCentresTheDisc) {
    const DiscCase &c = GetParam();
    Start();
    GameplayFrame();
    RegisterActor(new PlacedEnemy(c.firstX, 599.5f));
    RegisterActor(new PlacedEnemy(c.secondX, 599.5f));
    GameplayFrame();
    GameplayFrame();                                 // both cross: the sequence's first frame
    for (int k = 1; k <= 100; ++k) GameplayFrame();  // the disc has closed to 289 px
    EXPECT_FALSE(Black(TestFramePixel((int)c.secondX, 590))) << "no opening over the later enemy";
    EXPECT_TRUE(Black(TestFramePixel((int)c.firstX, 590))) << "opening over the earlier enemy";
    EXPECT_TRUE(Black(TestFramePixel(400, 5)));
}

INSTANTIATE_TEST_SUITE_P(Orders, DiscTest,
                         ::testing::Values(DiscCase{"LeftThenRight", 150, 650},
                                           DiscCase{"RightThenLeft", 650, 150}),
                         ::testing::PrintToStringParamName());

// Disc radius drawn in sequence frame k (R falls by 7, then pauses, then by 8).
int DrawnRadius(int k) {
    if (k <= 74) return 800 - 7 * (k - 1);
    if (k <= 150) return 289;
    if (k <= 212) return 282 - 8 * (k - 151);
    return -1000;
}

struct EndingCase {
    const char *name;
    double scratchSeconds;
    int lastScratchFrame;  // last sequence frame in which the scratch is heard
    int voiceFrame;        // sequence frame in which the voice line starts
};

void PrintTo(const EndingCase &c, std::ostream *os) { *os << c.name; }

class EndingTest : public GameplayScreenTest, public ::testing::WithParamInterface<EndingCase> {};

// One game lost with one hit scored, followed frame by frame to game over.
TEST_P(EndingTest, TimelineByFrame) {
    const EndingCase &c = GetParam();
    dataDir.Write("data/scratch.wav", GameplayWav(kScratchLevel, c.scratchSeconds));
    dataDir.Write("data/morvok_sounds/speak2.wav", GameplayWav(kVoiceLevel, 0.5));
    globalscore = -1;
    Start();
    GameplayFrame();
    for (Placed p : std::vector<Placed>{{'E', 400, 598}, {'E', 150, 300}, {'B', 150, 300}})
        RegisterActor(Make(p));
    GameplayFrame();
    GameplayFrame();  // the hit: score 1; the crossing enemy is at 599.2
    ASSERT_FALSE(freezeframe);

    GameplayFrame();  // k = 0: the crossing enemy passes 600, the game is lost
    EXPECT_FALSE(freezeframe) << "frozen in the loss frame";
    int lastScratch = -1, voice = -1;
    for (int k = 1; k <= 301; ++k) {
        const size_t liveBefore = actors.size();
        GameplayFrame();
        const float level = GameplayLastMixLevel();
        if (k <= 300) {
            ASSERT_NE(Game(), nullptr) << "left the game early, in sequence frame " << k;
            EXPECT_TRUE(freezeframe) << "k " << k;
        }
        if (k >= 30 && std::fabs(level - kScratchLevel) < 0.002f)
            lastScratch = k;  // scratch alone: music is off
        if (voice < 0 && std::fabs(level - kVoiceLevel) < 0.002f) voice = k;
        if (k == 1) {
            EXPECT_FALSE(Black(TestFramePixel(5, 5))) << "radius 800 opens the whole field";
        }
        if (k >= 59 && k <= 200) {
            const int r = DrawnRadius(k);
            const double half = r > 10 ? std::sqrt((double)r * r - 100.0) : 0.0;  // row 590, centre on 600
            EXPECT_NEAR(OpenPixelsInRow(590) / 2.0, half, 3.0) << "k " << k << ", radius " << r;
            EXPECT_TRUE(Black(TestFramePixel(5, 5))) << "k " << k;
        }
        if (k == 249) {
            EXPECT_EQ(globalscore, -1);
            EXPECT_GT(liveBefore, 0u);
        }
        if (k == 250) {
            EXPECT_TRUE(actors.empty() && pending_actors.empty() && dereg_pending_actors.empty());
            EXPECT_EQ(globalscore, 1);
        }
    }
    EXPECT_EQ(lastScratch, c.lastScratchFrame);
    EXPECT_EQ(voice, c.voiceFrame);
    EXPECT_NE(dynamic_cast<EndGameState *>(gs), nullptr)
        << "no game over after sequence frame 301 (T = 1204)";
    EXPECT_FALSE(freezeframe);
    EXPECT_EQ(globalscore, 1);
    EXPECT_EQ(GetSoundsPlaying(), 0) << "the sequence's voices were not stopped";
}

// The voice waits for the closed disc (R < 0 from frame 186) and for the scratch.
// A 1 s scratch fills frames 1 to 60; the mix comes out 2 ms late, so its last
// 2 ms are heard in frame 61 (the long one's last frame also holds the voice).
INSTANTIATE_TEST_SUITE_P(Scratches, EndingTest,
                         ::testing::Values(EndingCase{"ShortScratch", 1.0, 61, 186},
                                           EndingCase{"LongScratch", 4.0, 240, 241}),
                         ::testing::PrintToStringParamName());

}  // namespace
