// test_gameover.cpp -- the game-over screen on the presented frame (its two
// pages, the best score it shows, the way back to the menu) and whole games
// played from the menu to the menu, the way a player would.
#include <gtest/gtest.h>
#include <raylib.h>
#include <raylib_testhooks.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "actors/Actor.h"
#include "app/globals.h"
#include "gameplay_support.h"
#include "states/EndGameState.h"
#include "states/GameplayGameState.h"
#include "states/MainMenuGameState.h"

namespace {

namespace fs = std::filesystem;

constexpr int kBackX = 404;  // middle of the "В Меню" button (y 470, about 44 high)
constexpr int kBackY = 490;

bool WhiteIn(int left, int top, int right, int bottom) {
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            Color c = TestFramePixel(x, y);
            if (c.r == 255 && c.g == 255 && c.b == 255) return true;
        }
    }
    return false;
}

std::optional<std::string> FileBytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string Written(int score) { return "{\"hiscore\":" + std::to_string(score) + ",\"name\":\"Unnamed\"}"; }

void ClickAt(int x, int y) {
    TestMouseMove(x, y);
    TestMouseButton(MOUSE_BUTTON_LEFT, true);
    TestPollInput();
    GameplayFrame();
    TestMouseButton(MOUSE_BUTTON_LEFT, false);
    TestMouseMove(5, 5);
    TestPollInput();
}

class GameOverTest : public GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        TestMouseMove(5, 5);
        TestPollInput();
    }
    static void Enter(int score) {
        globalscore = score;
        SwitchGameState(new EndGameState());
    }
};

TEST_F(GameOverTest, ResultsFor661FramesThenTheScoreboard) {
    Enter(3);
    for (int call = 1; call <= 663; ++call) {
        GameplayFrame();
        const bool results = WhiteIn(250, 200, 500, 250);     // "GAME OVER"
        const bool scoreboard = WhiteIn(190, 100, 600, 150);  // "GLOBAL SCOREBOARD"
        if (call <= 661) {
            ASSERT_TRUE(results && !scoreboard) << "call " << call;
        } else {
            ASSERT_TRUE(scoreboard && !results) << "call " << call;
        }
        ASSERT_TRUE(WhiteIn(380, 470, 430, 514)) << "no button label in call " << call;
    }
}

TEST_F(GameOverTest, TheButtonLeadsToAFreshMenuInTheSameFrame) {
    Enter(3);
    GameplayFrame();
    ClickAt(kBackX, kBackY);
    auto *menu = dynamic_cast<MainMenuGameState *>(gs);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->page, 0);
}

// The results page against the same texts drawn directly.
struct ShownCase {
    const char *name;
    std::optional<std::string> fileBefore;
    bool unwritable;  // the new best cannot be saved
    int score;
    int shownBest;
    std::optional<std::string> fileAfter;
};

void PrintTo(const ShownCase &c, std::ostream *os) { *os << c.name; }

class ShownBestTest : public GameOverTest, public ::testing::WithParamInterface<ShownCase> {};

TEST_P(ShownBestTest, ResultsPageShowsFinalAndBestScores) {
    const ShownCase &c = GetParam();
    if (c.fileBefore) std::ofstream("userdata.kdat", std::ios::binary) << *c.fileBefore;
    if (c.unwritable) fs::create_directories("userdata.kdat.tmp/in-the-way");  // root ignores file modes
    BeginDrawing();
    ClearBackground(BLACK);
    for (auto [text, y] :
         std::vector<std::pair<std::string, float>>{{"GAME OVER", 200},
                                                    {TextFormat("Final Score: %i", c.score), 300},
                                                    {TextFormat("High Score: %i", c.shownBest), 400}}) {
        DrawTextEx(DefaultFont, text.c_str(), {y == 200 ? 250.0f : 200.0f, y}, 50, 1, WHITE);
    }
    EndDrawing();
    int w = 0, h = 0;
    const unsigned char *ref = TestLastFrame(&w, &h);
    const std::vector<unsigned char> expected(ref, ref + (size_t)w * 460 * 4);  // above the button

    Enter(c.score);
    GameplayFrame();
    const unsigned char *got = TestLastFrame(&w, &h);
    int differing = 0;
    for (size_t i = 0; i < expected.size(); ++i) differing += expected[i] != got[i] ? 1 : 0;
    EXPECT_EQ(differing, 0) << "final " << c.score << ", best " << c.shownBest << " not shown";
    EXPECT_EQ(FileBytes("userdata.kdat"), c.fileAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShownBestTest,
    ::testing::Values(ShownCase{"FreshInstallZero", std::nullopt, false, 0, 0, std::nullopt},
                      ShownCase{"FreshInstallTwelve", std::nullopt, false, 12, 12, Written(12)},
                      ShownCase{"StoredBestHigher", Written(20), false, 12, 20, Written(20)},
                      ShownCase{"UnwritableStillShowsTheNewBest", std::nullopt, true, 12, 12, std::nullopt},
                      ShownCase{"UnwritableKeepsTheOldFile", Written(5), true, 12, 12, Written(5)}),
    ::testing::PrintToStringParamName());

// --- Whole games ----------------------------------------------------------

Actor *FindLive(const std::string &name) {
    for (Actor *a : actors) {
        if (a->GetName() == name) return a;
    }
    return nullptr;
}

// Plays one game from the main menu: Enter, steer under the first enemy,
// one shot, then hands off until the game is lost and game over shows, then
// the button back to the menu. Returns the hits seen (enemies that left the
// field while the game was on); -1 if the game got stuck.
int PlayOneGame() {
    GameplayHoldKey(KEY_ENTER, true);
    GameplayFrame();
    GameplayHoldKey(KEY_ENTER, false);
    GameplayFrame();  // the switch to the game
    if (dynamic_cast<GameplayGameState *>(gs) == nullptr) return -1;

    bool fired = false;
    int hits = 0;
    std::vector<Actor *> enemiesBefore;
    for (int frame = 0; frame < 3000 && dynamic_cast<EndGameState *>(gs) == nullptr; ++frame) {
        Actor *player = FindLive("Player");
        Actor *target = FindLive("Enemy");
        int key = 0;
        if (!fired && player != nullptr && target != nullptr) {
            const float dx = target->GetPosition().x - player->GetPosition().x;
            key = dx > 8.0f ? KEY_RIGHT : dx < -8.0f ? KEY_LEFT : KEY_SPACE;
            fired = key == KEY_SPACE;
        }
        if (key != 0) GameplayHoldKey(key, true);
        std::vector<Actor *> before;
        for (Actor *a : actors) {
            if (!freezeframe && a->GetName() == "Enemy") before.push_back(a);
        }
        GameplayFrame();
        if (key != 0) GameplayHoldKey(key, false);
        if (freezeframe || dynamic_cast<GameplayGameState *>(gs) == nullptr) continue;
        for (Actor *a : before) hits += std::find(actors.begin(), actors.end(), a) == actors.end() ? 1 : 0;
    }
    if (dynamic_cast<EndGameState *>(gs) == nullptr) return -1;
    GameplayFrame();
    ClickAt(kBackX, kBackY);
    if (dynamic_cast<MainMenuGameState *>(gs) == nullptr) return -1;
    return hits;
}

TEST_F(GameOverTest, TwoWholeGamesFromTheMenuBackToTheMenu) {
    SwitchGameState(new MainMenuGameState());
    GameplayFrame();
    int best = 0;
    for (int game = 1; game <= 2; ++game) {
        const int hits = PlayOneGame();
        ASSERT_GE(hits, 1) << "game " << game << " scored nothing or got stuck";
        EXPECT_EQ(globalscore, hits) << "game " << game;
        best = std::max(best, hits);
        EXPECT_EQ(topscore, best);
        EXPECT_EQ(FileBytes("userdata.kdat"), Written(best));
        EXPECT_TRUE(actors.empty() && pending_actors.empty());
        EXPECT_FALSE(freezeframe);
    }
}

}  // namespace
