// test_browser_engines.cpp -- the browser build played in Firefox ESR and in
// WebKitGTK by tests/web/engines.js, judged as the Chromium run is
// (test_browser_playthrough.cpp): boot, credits and menu by keys, a game
// played to its end, the best score kept over a reload, sound heard after a
// click, Escape, no page error. The menu's frames must also be the very
// pixels Chromium drew (tests/web/play.js's, in the results folder's top).
//
// The script's results are the "firefox" and "webkit" folders inside
// VEXMORA_WEB_RESULTS (scripts/web-play.sh sets it); without it the test
// is skipped.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "app_support.h"
#include "e2e_checks.h"
#include "e2e_shots.h"
#include "e2e_steps.h"
#include "states/HighScore.h"
#include "web_results.h"

namespace {

using nlohmann::json;

class BrowserEngine : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        if (web_results::Root() == nullptr) GTEST_SKIP() << "VEXMORA_WEB_RESULTS is not set";
        std::ifstream in(web_results::File(GetParam(), "results.json"));
        ASSERT_TRUE(in.is_open()) << "tests/web/engines.js wrote no results.json for " << GetParam();
        results = json::parse(in, nullptr, false);
        ASSERT_FALSE(results.is_discarded()) << "results.json is not JSON";
        ASSERT_TRUE(menuPicture.Load(DataPath("sprites/bg_menu.png")));
        ASSERT_TRUE(fieldPicture.Load(DataPath("sprites/battlefield.png")));
    }
    testing::AssertionResult AnyFrame(const std::string &step, const ShotCheck &check) const {
        return web_results::AnyFrame(GetParam(), step, check);
    }
    std::vector<std::string> Console(const std::string &type) const {
        return web_results::Console(GetParam(), type + ": ");
    }
    json results;
    Shot menuPicture, fieldPicture;
};

// "" when both pictures hold the same pixels, else the first difference.
std::string Difference(const Shot &a, const Shot &b) {
    if (a.width != b.width || a.height != b.height) return "the sizes differ";
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            if (a.At(x, y) != b.At(x, y)) {
                return "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " + ToString(a.At(x, y)) +
                       " here, " + ToString(b.At(x, y)) + " in Chromium";
            }
        }
    }
    return "";
}

TEST_P(BrowserEngine, TheScriptPlayedTheWholeRun) {
    EXPECT_FALSE(results.contains("failure")) << results.value("failure", "");
}

TEST_P(BrowserEngine, CreditsAndMenuLookAsOnLinux) {
    EXPECT_TRUE(AnyFrame("03-credits", CheckSplash));
    EXPECT_TRUE(AnyFrame("04-menu", [&](const Shot &s) { return CheckMainMenu(s, menuPicture, 0); }));
}

// The menu holds still, so one of its frames here is one of Chromium's,
// pixel for pixel: the engines draw the same picture from the same wasm.
TEST_P(BrowserEngine, TheMenuIsPixelEqualToChromiums) {
    std::vector<Shot> chromium;
    for (int i = 0; i < 6; ++i) {
        Shot shot;
        if (shot.Load(web_results::File("", "04-menu-" + std::to_string(i) + ".png"))) chromium.push_back(shot);
    }
    ASSERT_FALSE(chromium.empty()) << "Chromium's run saved no menu frame";
    std::string problems;
    for (int i = 0; i < 6; ++i) {
        Shot mine;
        if (!mine.Load(web_results::File(GetParam(), "04-menu-" + std::to_string(i) + ".png"))) continue;
        for (const Shot &theirs : chromium) {
            const std::string problem = Difference(mine, theirs);
            if (problem.empty()) return;
            problems += "\n  " + mine.file + ": " + problem;
        }
    }
    ADD_FAILURE() << "no menu frame equals Chromium's:" << problems;
}

TEST_P(BrowserEngine, AGameIsPlayedToItsEndAndTheBestKeptAcrossAReload) {
    EXPECT_TRUE(AnyFrame("09-game", [&](const Shot &s) { return CheckGameplay(s, fieldPicture); }));
    EXPECT_TRUE(AnyFrame("11-game-over", CheckGameOver));
    const std::string stored = results.value("storedScore", "");
    const std::optional<int> best = ParseHighScore(stored, nullptr);
    ASSERT_TRUE(best.has_value()) << "stored best score: \"" << stored << "\"";
    EXPECT_GT(*best, 0) << "the game was played to a score above 0";
    EXPECT_EQ(results.value("reloadedScore", ""), stored) << "the reloaded page found another best score";
    EXPECT_TRUE(AnyFrame("12-menu-reloaded", [&](const Shot &s) { return CheckMainMenu(s, menuPicture, 0); }));
}

// A click on the menu lets the sound out: the output runs and the menu's
// music is heard (blocks of the page's output with a peak above -40 dBFS).
TEST_P(BrowserEngine, SoundIsHeardAfterAClick) {
    ASSERT_TRUE(results.contains("sound"));
    const json &sound = results["sound"];
    EXPECT_EQ(sound.value("stateAfterClick", ""), "running");
    EXPECT_GE(sound.value("audibleBlocksAfterClick", 0), 10) << "peak " << sound.value("peakAfterClick", 0.0);
}

// Two runs, the second ended by Escape, every log line in the console.
TEST_P(BrowserEngine, EveryLogLineGoesToTheConsole) {
    const std::vector<LogLine> boot = Join({
        kOpening,
        kDataCheck,
        {{"Data is fine."}, {"Initialized Fonts!"}, {"Networking is not available in the browser."},
         {"GIT VERSION: ", true}, {"Initialized AlsoStartGameState!"}, {"Entering Main Menu!"}},
    });
    const std::vector<std::string> log = Console("log");
    size_t start = 0;
    for (size_t i = 0; i < log.size(); ++i) {
        if (log[i] == kNewLog.text) start = i;
    }
    ASSERT_GT(start, 0u) << "no second run after the reload";
    const std::vector<std::string> second(log.begin() + static_cast<long>(start), log.end());
    EXPECT_EQ(LogProblem(second, Join({boot, {kEndLog}})), "");
    std::vector<std::string> first(log.begin(), log.begin() + static_cast<long>(start));
    ASSERT_GE(first.size(), boot.size());
    first.resize(boot.size());
    EXPECT_EQ(LogProblem(first, boot), "");
}

TEST_P(BrowserEngine, NoPageErrorAndNoConsoleError) {
    EXPECT_EQ(ReadFile(web_results::File(GetParam(), "errors.txt")), "");
    const std::vector<std::string> errors = Console("error");
    EXPECT_TRUE(errors.empty()) << errors.size() << " console errors, the first: " << errors.front();
}

TEST_P(BrowserEngine, EscapeEndsTheRunAndThePageSaysSo) {
    const std::string message = results.value("endMessage", "");
    EXPECT_NE(message.find("The game has ended"), std::string::npos) << message;
    EXPECT_NE(message.find("Reload"), std::string::npos) << message;
}

INSTANTIATE_TEST_SUITE_P(, BrowserEngine, testing::Values("firefox", "webkit"),
                         [](const testing::TestParamInfo<std::string> &info) { return info.param; });

}  // namespace
