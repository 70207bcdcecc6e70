// e2e_steps.h -- the steps of a playthrough test: one time budget for the
// whole run, waiting for a screen by its screenshots, and comparing the log
// with the lines expected.
//
//   const Budget budget(85);
//   ASSERT_TRUE(SeeFrame(feed, 0, CheckFirstFrame, "01-first-frame"));
//   ASSERT_TRUE(SeeShot(feed, CheckSplash, budget.Left(10), "03-credits"));
//   EXPECT_EQ(LogProblem(dir.LogLines(), expected), "");
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "app_support.h"
#include "e2e_player.h"
#include "e2e_shots.h"

// Every wait takes what it needs but never more than is left of one budget,
// so a hung game fails the test instead of hanging it.
class Budget {
public:
    explicit Budget(double seconds) : total(seconds) {}
    double Left(double wanted) const;
    double Used() const;

private:
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    double total;
};

// The shot of one frame, which must pass `check`, waiting up to `seconds`
// for it; kept as `name`.
testing::AssertionResult SeeFrame(const ShotFeed &feed, long frame, const ShotCheck &check,
                                  const std::string &name, double seconds = 5);
// Waits for the first later shot that passes `check` and keeps it as `name`.
testing::AssertionResult SeeShot(const ShotFeed &feed, const ShotCheck &check, double seconds,
                                 const std::string &name);

// One expected log line: the whole text, or only its start where the rest
// depends on the build (date, library version, commit).
struct LogLine {
    std::string text;
    bool prefix = false;
};

std::vector<LogLine> Join(std::initializer_list<std::vector<LogLine>> parts);
// "" when the log is exactly the expected lines, else the first difference.
std::string LogProblem(const std::vector<std::string> &log, const std::vector<LogLine> &expected);

// What the steps of one run share. `names` starts the names shots are kept as.
struct PlayerRun {
    const ShotFeed &feed;
    const XPlayer &player;
    const ScratchDir &dir;
    const Budget &budget;
    std::string names;
};

// On the credits: taps Space until the log says the main menu is entered.
void SkipCreditsToMenu(const PlayerRun &run);
// From the main menu with the mouse out of the way: Enter starts a game,
// standing still loses it (the closing circle, then the game-over screen,
// whose best score must be 0), the button there returns to the menu and
// Escape ends the run, whose exit status lands in `status`. Shots are kept
// as <names>game, <names>ending and <names>game-over. Call these two through
// ASSERT_NO_FATAL_FAILURE.
void LoseAGameThenQuit(const PlayerRun &run, const Shot &battlefield, GameProcess &game, int *status);
