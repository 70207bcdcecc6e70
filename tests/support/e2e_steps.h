// e2e_steps.h -- the steps of a playthrough test shared by the Linux and the
// Windows runs, and comparing the log with the lines expected.
//
//   const Budget budget(85);
//   ASSERT_TRUE(SeeFrame(feed, 0, CheckFirstFrame, "01-first-frame"));
//   ASSERT_TRUE(SeeShot(feed, CheckSplash, budget.Left(10), "03-credits"));
//   EXPECT_EQ(LogProblem(dir.LogLines(), expected), "");
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_support.h"
#include "e2e_player.h"
#include "e2e_shots.h"

// One expected log line: the whole text, or only its start where the rest
// depends on the build (date, library version, commit).
struct LogLine {
    std::string text;
    bool prefix = false;
};

// A run's log up to its first main menu, in the pieces the playthroughs
// expect (the echo service answering 203.0.113.7), and its last line.
inline const LogLine kNewLog{"=========== New Log =============="};
inline const LogLine kEndLog{"=========== End of Log =============="};
inline const std::vector<LogLine> kOpening = {kNewLog, {"Vexmora build: ", true}, {"Loading Vexmora!"}};
inline const std::vector<LogLine> kDataCheck = {
    {"Initialized StartGameState!"}, {"===== Game Init stage 2! ====="}, {"===== Checking game data ====="}};
inline const std::vector<LogLine> kBootToMenu = {
    {"Data is fine."},           {"Initialized Fonts!"},
    {"Initialized Networking."}, {"http via cURL"},
    {"LIBCURL VERSION: ", true}, {"External IP: 203.0.113.7"},
    {"Initialized networking!"}, {"Using Default Network TickRate of 10"},
    {"GIT VERSION: ", true},     {"Initialized AlsoStartGameState!"},
    {"Entering Main Menu!"},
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

// The mouse moved out of the way, then the main menu with both buttons idle
// seen within `seconds`; the shot is kept as `name`.
bool SeeIdleMenu(const ShotFeed &feed, const XPlayer &player, const Shot &menuPicture, double seconds,
                 const std::string &name);

// From the main menu with the mouse out of the way: Enter starts a game,
// standing still loses it (the closing circle, then the game-over screen,
// whose best score must be 0), the button there returns to the menu and
// Escape ends the run, whose exit status lands in `status`. Shots are kept
// as <names>game, <names>ending and <names>game-over. Call it through
// ASSERT_NO_FATAL_FAILURE.
void LoseAGameThenQuit(const PlayerRun &run, const Shot &battlefield, GameProcess &game, int *status);
