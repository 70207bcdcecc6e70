// test_binary.cpp -- the real vexmora binary: the data check, the log's
// banners, Escape, appending runs, and a log file that cannot be opened.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "app_support.h"

namespace {

const char *kNewLog = "=========== New Log ==============";
const char *kEndLog = "=========== End of Log ==============";
// The echo service is pointed at a closed loopback port so that no test
// waits on the network.
const std::vector<std::string> kEnv = {"VEXMORA_ECHO_HOST=127.0.0.1:9", "SDL_AUDIODRIVER=dummy"};

// Starts the game in the scratch directory, presses Escape until it ends.
// Both waits end as soon as the game gets there; the ceilings only stop a
// run that is stuck.
int RunUntilEscape(const ScratchDir &dir, std::string *out = nullptr, bool closedStdout = false) {
    GameProcess game(dir.path(), kEnv, {}, closedStdout);
    std::string window = WaitForWindow("Vexmora!", kProgressCeilingSeconds, &game);
    EXPECT_NE(window, "") << "no window appeared (the game " << (game.Running() ? "still runs" : "ended")
                          << ")";
    int status = -1;
    if (window.empty()) return game.WaitExit(0, &status) ? status : -1;  // nothing to press Escape in
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(kProgressCeilingSeconds);
    while (!game.WaitExit(0.5, &status) && std::chrono::steady_clock::now() < deadline) {
        RunCommand("xdotool windowfocus --sync " + window + " key Escape >/dev/null 2>&1");
    }
    if (out != nullptr) *out = game.Stdout();
    return status;
}

TEST(Binary, WithoutDataItLogsOneLineAndExitsWithOne) {
    ScratchDir dir;
    GameProcess game(dir.path(), kEnv);
    int status = -1;
    ASSERT_TRUE(game.WaitExit(10, &status));
    EXPECT_EQ(status, 1);
    EXPECT_EQ(dir.LogLines(), std::vector<std::string>{"Error! Game Data Not Found!"});
}

// Pointed at a display that does not exist, any attempt to open a window or
// the audio device would print a warning; without data/ there is none.
TEST(Binary, WithoutDataItNeverTriesToOpenAWindow) {
    ScratchDir dir;
    std::vector<std::string> env = kEnv;
    env.push_back("DISPLAY=:4242");
    GameProcess game(dir.path(), env);
    int status = -1;
    ASSERT_TRUE(game.WaitExit(10, &status));
    EXPECT_EQ(status, 1);
    EXPECT_EQ(game.Stdout(), "Error! Game Data Not Found!\n");
}

TEST(Binary, EscapeEndsANormalRunWithBothBanners) {
    ScratchDir dir;
    dir.LinkData();
    EXPECT_EQ(RunUntilEscape(dir), 0);
    std::vector<std::string> log = dir.LogLines();
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[0], kNewLog);
    EXPECT_EQ(log[1].rfind("Vexmora build: ", 0), 0u) << log[1];
    EXPECT_EQ(log[2], "Loading Vexmora!");
    bool closed = false;
    for (const std::string &line : log) closed = closed || line == kEndLog;
    EXPECT_TRUE(closed) << "closing banner missing";
}

TEST(Binary, TwoRunsAppendToTheSameLog) {
    ScratchDir dir;
    dir.LinkData();
    ASSERT_EQ(RunUntilEscape(dir), 0);
    std::vector<std::string> first = dir.LogLines();
    ASSERT_EQ(RunUntilEscape(dir), 0);
    std::vector<std::string> both = dir.LogLines();
    ASSERT_GT(both.size(), first.size());
    EXPECT_TRUE(std::equal(first.begin(), first.end(), both.begin())) << "first run's lines changed";
    EXPECT_EQ(both[first.size()], kNewLog);
}

TEST(Binary, UnopenableLogStillRunsAndPrintsLines) {
    ScratchDir dir;
    dir.LinkData();
    RunCommand("mkdir '" + dir.path() + "/vexmora_log.txt'");  // a directory cannot be opened as the log
    std::string out;
    EXPECT_EQ(RunUntilEscape(dir, &out), 0);
    EXPECT_NE(out.find(kNewLog), std::string::npos);
    EXPECT_NE(out.find("Loading Vexmora!"), std::string::npos);
    EXPECT_NE(out.find(kEndLog), std::string::npos);
}

// Exit statuses: 0 after a normal run, 1 without data/ (above), 2 when no
// window could be made, 3 when the boot screen found data/ incomplete.
TEST(Binary, NoWindowExitsWithTwoAndSaysWhy) {
    ScratchDir dir;
    dir.LinkData();
    std::vector<std::string> env = kEnv;
    env.push_back("DISPLAY=:4242");  // no X server there, and no other video driver to fall back on
    env.push_back("SDL_VIDEODRIVER=x11");
    GameProcess game(dir.path(), env);
    int status = -1;
    ASSERT_TRUE(game.WaitExit(60, &status)) << "still running without a window";
    EXPECT_EQ(status, 2);
    const std::vector<std::string> log = dir.LogLines();
    EXPECT_NE(std::find(log.begin(), log.end(), "Error! The window could not be created!"), log.end());
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), kEndLog);
}

TEST(Binary, IncompleteDataExitsWithThree) {
    ScratchDir dir;
    dir.MakeEmptyData();  // data/ exists, but none of the files the boot screen checks for
    GameProcess game(dir.path(), kEnv);
    int status = -1;
    ASSERT_TRUE(game.WaitExit(60, &status)) << "still running with incomplete data";
    EXPECT_EQ(status, 3);
    const std::vector<std::string> log = dir.LogLines();
    EXPECT_NE(std::find(log.begin(), log.end(), "Data is incomplete. game wouldn't run. Quitting Shortly."),
              log.end());
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), kEndLog);
}

// `vexmora | head`: once the reader is gone, writing a log line to standard
// output must not end the game; it runs on, ends normally, and the log file
// has every line.
TEST(Binary, ClosedStandardOutputDoesNotStopTheGame) {
    ScratchDir dir;
    dir.LinkData();
    EXPECT_EQ(RunUntilEscape(dir, nullptr, true), 0);
    const std::vector<std::string> log = dir.LogLines();
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[0], kNewLog);
    EXPECT_NE(std::find(log.begin(), log.end(), "Data is fine."), log.end());
    EXPECT_EQ(std::count(log.begin(), log.end(), kEndLog), 1);
}

}  // namespace
