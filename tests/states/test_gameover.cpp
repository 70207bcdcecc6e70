// test_gameover.cpp -- the game-over screen on the presented frame (its two
// pages, the best score it shows, the way back to the menu) and whole games
// played from the menu to the menu, the way a player would: with the keyboard
// and the mouse, and with a pad alone.
#include <gtest/gtest.h>
#include <raylib.h>
#include <raylib_testhooks.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "actors/Actor.h"
#include "app/globals.h"
#include "app_support.h"
#include "pad_support.h"
#include "screens_harness.h"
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

std::string Written(int score) { return "{\"hiscore\":" + std::to_string(score) + ",\"name\":\"Unnamed\"}"; }

// A click at (x, y), then the mouse out of the way.
void ClickAt(int x, int y) {
    ScreensClick(x, y, GameplayFrame);
    ScreensMoveMouse(5, 5);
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

// The inputs a whole game takes: the keyboard and the mouse, or a pad alone.
struct Hands {
    std::function<void(int input, bool down)> hold;  // seen from the next Think on
    int start, right, left, fire;
    std::function<void()> back;  // from game over to the menu, in one frame
};

const Hands kKeyboard = {ScreensHoldKey, KEY_ENTER, KEY_RIGHT,
                         KEY_LEFT,       KEY_SPACE, [] { ClickAt(kBackX, kBackY); }};

Hands PadHands(const VirtualPad &pad) {
    auto hold = [&pad](int button, bool down) { pad.Hold(button, down); };
    return {hold,
            GAMEPAD_BUTTON_RIGHT_FACE_DOWN,
            GAMEPAD_BUTTON_LEFT_FACE_RIGHT,
            GAMEPAD_BUTTON_LEFT_FACE_LEFT,
            GAMEPAD_BUTTON_RIGHT_TRIGGER_1,
            [hold] {
                hold(GAMEPAD_BUTTON_RIGHT_FACE_DOWN, true);
                GameplayFrame();
                hold(GAMEPAD_BUTTON_RIGHT_FACE_DOWN, false);
            }};
}

// Plays one game from the main menu: start, steer under the first enemy,
// one shot, then hands off until the game is lost and game over shows, then
// back to the menu. Returns the hits seen (enemies that left the field while
// the game was on); -1 if the game got stuck.
int PlayOneGame(const Hands &hands = kKeyboard) {
    hands.hold(hands.start, true);
    GameplayFrame();
    hands.hold(hands.start, false);
    GameplayFrame();  // the switch to the game
    if (dynamic_cast<GameplayGameState *>(gs) == nullptr) return -1;

    bool fired = false;
    int hits = 0;
    std::vector<Actor *> enemiesBefore;
    for (int frame = 0; frame < 3000 && dynamic_cast<EndGameState *>(gs) == nullptr; ++frame) {
        Actor *player = FindLive("Player");
        Actor *target = FindLive("Enemy");
        int input = 0;
        if (!fired && player != nullptr && target != nullptr) {
            const float dx = target->GetPosition().x - player->GetPosition().x;
            input = dx > 8.0f ? hands.right : dx < -8.0f ? hands.left : hands.fire;
            fired = input == hands.fire;
        }
        if (input != 0) hands.hold(input, true);
        std::vector<Actor *> before;
        for (Actor *a : actors) {
            if (!freezeframe && a->GetName() == "Enemy") before.push_back(a);
        }
        GameplayFrame();
        if (input != 0) hands.hold(input, false);
        if (freezeframe || dynamic_cast<GameplayGameState *>(gs) == nullptr) continue;
        for (Actor *a : before) hits += std::find(actors.begin(), actors.end(), a) == actors.end() ? 1 : 0;
    }
    if (dynamic_cast<EndGameState *>(gs) == nullptr) return -1;
    GameplayFrame();
    hands.back();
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

// A whole game with nothing but a pad: its bottom face button starts the
// game, the d-pad steers, the right shoulder fires, and the bottom face button
// leaves game over.
TEST_F(GameOverTest, AWholeGameByPadAlone) {
    VirtualPad pad;
    ASSERT_TRUE(pad.ok());
    SwitchGameState(new MainMenuGameState());
    GameplayFrame();
    const int hits = PlayOneGame(PadHands(pad));
    ASSERT_GE(hits, 1) << "scored nothing or got stuck";
    EXPECT_EQ(globalscore, hits);
    EXPECT_EQ(topscore, hits);
    EXPECT_EQ(FileBytes("userdata.kdat"), Written(hits));
    auto *menu = dynamic_cast<MainMenuGameState *>(gs);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->page, 0);
}

// Other pad buttons leave game over in place, and the press that leaves it
// does not go on to start a game from the menu while it is held.
TEST_F(GameOverTest, OnlyThePadsBottomFaceButtonLeadsBack) {
    VirtualPad pad;
    ASSERT_TRUE(pad.ok());
    Enter(3);
    GameplayFrame();
    for (int button :
         {GAMEPAD_BUTTON_RIGHT_FACE_RIGHT, GAMEPAD_BUTTON_RIGHT_TRIGGER_1, GAMEPAD_BUTTON_MIDDLE_RIGHT}) {
        pad.Hold(button, true);
        GameplayFrame();
        pad.Hold(button, false);
        ASSERT_NE(dynamic_cast<EndGameState *>(gs), nullptr) << "button " << button;
    }
    pad.Hold(GAMEPAD_BUTTON_RIGHT_FACE_DOWN, true);
    GameplayFrame();
    auto *menu = dynamic_cast<MainMenuGameState *>(gs);
    ASSERT_NE(menu, nullptr);
    for (int i = 0; i < 5; ++i) GameplayFrame();
    EXPECT_EQ(gs, menu) << "a held button started a game";
    EXPECT_FALSE(menu->startgame);
    pad.Hold(GAMEPAD_BUTTON_RIGHT_FACE_DOWN, false);
}

}  // namespace
