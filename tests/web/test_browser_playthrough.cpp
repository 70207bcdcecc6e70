// test_browser_playthrough.cpp -- the browser build, played in Chromium by
// tests/web/play.js, judged from what the script wrote down: canvas frames
// with the screen checks the Linux and Windows runs use, the console (which
// carries every log line), the page's errors, the clock around a stall, the
// frames run while the page was hidden, the stored best score before and
// after a reload, and the page's message once the game has ended.
//
// VEXMORA_WEB_RESULTS names the script's results folder (scripts/web-play.sh
// sets it). Without it the test is skipped: it belongs to the browser stage
// of ./test.sh, not ctest.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app_support.h"
#include "e2e_checks.h"
#include "e2e_shots.h"
#include "e2e_steps.h"
#include "states/HighScore.h"
#include "web_frames.h"
#include "web_results.h"

namespace {

using nlohmann::json;

const char *Results() { return web_results::Root(); }

std::string ResultFile(const std::string &name) { return web_results::File("", name); }

// The console messages of one type ("log", "warning", "error"...), in order.
std::vector<std::string> Console(const std::string &type) { return web_results::Console("", type + ": "); }

testing::AssertionResult AnyFrame(const std::string &step, const ShotCheck &check) {
    return web_results::AnyFrame("", step, check);
}

testing::AssertionResult Frame(const std::string &name, const ShotCheck &check) {
    return WebFrame(Results(), name, check);
}

class BrowserPlaythrough : public testing::Test {
protected:
    void SetUp() override {
        if (Results() == nullptr) GTEST_SKIP() << "VEXMORA_WEB_RESULTS is not set";
        std::ifstream in(ResultFile("results.json"));
        ASSERT_TRUE(in.is_open()) << "the browser script wrote no results.json";
        results = json::parse(in, nullptr, false);
        ASSERT_FALSE(results.is_discarded()) << "results.json is not JSON";
        ASSERT_TRUE(menuPicture.Load(DataPath("sprites/bg_menu.png")));
        ASSERT_TRUE(fieldPicture.Load(DataPath("sprites/battlefield.png")));
    }
    json results;
    Shot menuPicture, fieldPicture;
};

TEST_F(BrowserPlaythrough, TheScriptPlayedTheWholeRun) {
    EXPECT_FALSE(results.contains("failure")) << results.value("failure", "");
}

TEST_F(BrowserPlaythrough, BootCreditsAndMenuLookAsOnLinux) {
    EXPECT_TRUE(Frame("01-first-frame", CheckFirstFrame));
    EXPECT_TRUE(Frame("02-boot", CheckBootScreen));
    EXPECT_TRUE(AnyFrame("03-credits", CheckSplash));
    EXPECT_TRUE(AnyFrame("04-menu", [&](const Shot &s) { return CheckMainMenu(s, menuPicture, 0); }));
    EXPECT_TRUE(AnyFrame("08-menu-back", [&](const Shot &s) { return CheckMainMenu(s, menuPicture, 0); }));
}

// The page is larger than 800 x 600, so the canvas is drawn scaled; the
// clicks land on the buttons under the pointer all the same.
TEST_F(BrowserPlaythrough, TheLobbyIsReachedByMouseOnTheScaledCanvas) {
    ASSERT_TRUE(results.contains("canvasBox"));
    EXPECT_GT(results["canvasBox"].value("w", 0.0), 800.0 * 1.1);
    EXPECT_NEAR(results["canvasBox"].value("w", 0.0) / results["canvasBox"].value("h", 1.0), 4.0 / 3.0, 0.01);
    EXPECT_TRUE(AnyFrame("05-menu-hover", [&](const Shot &s) { return CheckMainMenu(s, menuPicture, kMultiplayerRow); }));
    EXPECT_TRUE(AnyFrame("06-multiplayer", [&](const Shot &s) { return CheckMultiplayerPage(s, menuPicture); }));
    EXPECT_TRUE(AnyFrame("07-lobby", [&](const Shot &s) { return CheckLobbyUnavailable(s, menuPicture); }));
}

TEST_F(BrowserPlaythrough, AGameIsPlayedToAScoreLostAndTheBestKeptAcrossAReload) {
    EXPECT_TRUE(AnyFrame("09-game", [&](const Shot &s) { return CheckGameplay(s, fieldPicture); }));
    EXPECT_TRUE(AnyFrame("11-game-over", CheckGameOver));
    const std::string stored = results.value("storedScore", "");
    const std::optional<int> best = ParseHighScore(stored, nullptr);
    ASSERT_TRUE(best.has_value()) << "stored best score: \"" << stored << "\"";
    EXPECT_GT(*best, 0) << "the game was played to a score above 0";
    EXPECT_EQ(results.value("reloadedScore", ""), stored) << "the reloaded page found another best score";
    EXPECT_TRUE(AnyFrame("12-menu-reloaded", [&](const Shot &s) { return CheckMainMenu(s, menuPicture, 0); }));
}

// Every log line reaches the console, in order: two runs (before and after
// the reload), the second ended by Escape. The network is not there.
TEST_F(BrowserPlaythrough, EveryLogLineGoesToTheConsole) {
    const std::vector<LogLine> boot = Join({
        kOpening,
        kDataCheck,
        {{"Data is fine."}, {"Initialized Fonts!"}, {"Networking is not available in the browser."},
         {"GIT VERSION: ", true}, {"Initialized AlsoStartGameState!"}, {"Entering Main Menu!"}},
    });
    const std::vector<std::string> log = Console("log");
    // The first run ends with the reload, wherever it was; the second is whole.
    std::vector<std::string> second;
    size_t start = 0;
    for (size_t i = 0; i < log.size(); ++i) {
        if (log[i] == kNewLog.text) start = i;
    }
    second.assign(log.begin() + static_cast<long>(start), log.end());
    EXPECT_EQ(LogProblem(second, Join({boot, {kEndLog}})), "");
    std::vector<std::string> first(log.begin(), log.begin() + static_cast<long>(start));
    ASSERT_GE(first.size(), boot.size());
    first.resize(boot.size());
    EXPECT_EQ(LogProblem(first, boot), "");
    for (const char *line : {"Cannot host a versus game: the network service did not start."}) {
        EXPECT_NE(std::find(log.begin(), log.end(), line), log.end()) << line;
    }
}

TEST_F(BrowserPlaythrough, NoPageErrorAndNoConsoleError) {
    EXPECT_EQ(ReadFile(ResultFile("errors.txt")), "");
    const std::vector<std::string> errors = Console("error");
    EXPECT_TRUE(errors.empty()) << errors.size() << " console errors, the first: " << errors.front();
}

// The page's script stopped for a minute (the debugger), as a browser stops
// a page it does not show: the game's clock counts the gap as one capped
// frame, and the game goes on.
TEST_F(BrowserPlaythrough, AStallCountsAsAtMostAQuarterSecond) {
    ASSERT_TRUE(results.contains("stall"));
    const json &stall = results["stall"];
    EXPECT_GE(stall.value("seconds", 0.0), 50.0);
    const double gap = stall.value("clockAfter", 0.0) - stall.value("clockBefore", 0.0);
    EXPECT_GE(gap, 0.0);
    EXPECT_LE(gap, 0.25);
    EXPECT_GE(stall.value("framesAfter", 0), 10) << "the game did not go on after the stall";
    EXPECT_TRUE(AnyFrame("10-after-stall", [&](const Shot &s) { return CheckGameplay(s, fieldPicture); }));
}

TEST_F(BrowserPlaythrough, AHiddenPageRunsNoFrame) {
    ASSERT_TRUE(results.contains("hidden"));
    const json &hidden = results["hidden"];
    EXPECT_EQ(hidden.value("frames", -1), 0) << "frames ran while the page was hidden";
    EXPECT_GE(hidden.value("framesAfter", 0), 10) << "the game did not go on once seen again";
    // Hidden for 4 s, then seen for a while: the clock gains the time seen,
    // and for the frame the page was hidden in at most a quarter second and
    // the pacing's wait it asked for (up to a frame at 60 fps). The times
    // are the page's own; 5 ms for its timer's coarseness.
    EXPECT_LE(hidden.value("clockGain", 99.0), hidden.value("seenSeconds", 0.0) + 0.25 + 1.0 / 60 + 0.005);
}

TEST_F(BrowserPlaythrough, EscapeEndsTheRunAndThePageSaysSo) {
    const std::string message = results.value("endMessage", "");
    EXPECT_NE(message.find("The game has ended"), std::string::npos) << message;
    EXPECT_NE(message.find("Reload"), std::string::npos) << message;
}

}  // namespace
