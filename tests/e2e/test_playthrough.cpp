// test_playthrough.cpp -- the real game binary, played through its window
// with X input the way a player would: boot, skip the credits, open the
// multiplayer page and the versus lobby (a real client joins), go back, start
// a game, lose it by standing still, read the game-over screen, return to the
// menu, press Escape. Judged by the log, line by line, by screenshots at every
// screen, by the high-score file and by the exit status. Then the two ways a
// run ends early: no data directory, and one required file missing.
//
// Screenshots come from the game itself (RLSDL_SCREENSHOT_DIR, every 15th
// presented frame), since no X capture tool is installed; the ones looked at
// are kept in <build>/e2e-shots/.
#include <enet/enet.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app_support.h"
#include "e2e_checks.h"
#include "e2e_player.h"
#include "e2e_shots.h"
#include "e2e_steps.h"
#include "net_enet_client.h"
#include "screens_echo_server.h"

namespace {

void CopyData(const ScratchDir &dir) {
    ASSERT_EQ(RunCommand("cp -R '" + SourcePath("data") + "' '" + dir.path() + "/data'"), 0);
}

std::string MakeShotDir(const ScratchDir &dir) {
    const std::string shots = dir.path() + "/shots";
    mkdir(shots.c_str(), 0755);
    return shots;
}

struct EnetSession {
    EnetSession() { ok = enet_initialize() == 0; }
    ~EnetSession() {
        if (ok) enet_deinitialize();
    }
    bool ok = false;
};

TEST(Playthrough, AWholeRunAsAPlayer) {
#ifndef VEXMORA_TEST_HOOKS
    GTEST_SKIP() << "the screenshots come from our raylib layer";
#endif
    const Budget budget(85);  // ends well inside ctest's own time-out
    ClearKeptShots();
    const EnetSession enet;
    ASSERT_TRUE(enet.ok);
    ScreensEchoServer echo("203.0.113.7");  // points the game's echo host at itself
    ScratchDir dir;
    CopyData(dir);
    // A best score below anything a game can end with, in a hand-edited form:
    // the first game over must replace it, in the game's own form.
    WriteFile(dir.path() + "/userdata.kdat", "{ \"name\": \"Old\", \"extra\": [1, 2], \"hiscore\": -3 }");
    Shot menuPicture, fieldPicture;
    ASSERT_TRUE(menuPicture.Load(DataPath("sprites/bg_menu.png")));
    ASSERT_TRUE(fieldPicture.Load(DataPath("sprites/battlefield.png")));
    const ShotFeed feed(MakeShotDir(dir));

    GameProcess game(dir.path(), GameEnv(dir.path() + "/shots"));
    const std::string window = WaitForWindow("Vexmora!", budget.Left(15));
    ASSERT_NE(window, "") << "no window appeared";
    const XPlayer player(window);

    // Boot: the shell's one-line placeholder is the first frame presented,
    // then the loading screen; both are over once the credits begin.
    ASSERT_TRUE(WaitForLogLine(dir.path(), "Initialized AlsoStartGameState!", 1, budget.Left(15)));
    ASSERT_TRUE(SeeFrame(feed, 0, CheckFirstFrame, "01-first-frame"));
    ASSERT_TRUE(SeeFrame(feed, 15, CheckBootScreen, "02-boot"));

    // Credits, then a few taps of Space skip them.
    ASSERT_TRUE(SeeShot(feed, CheckSplash, budget.Left(10), "03-credits"));
    const PlayerRun run{feed, player, dir, budget, "09-"};
    ASSERT_TRUE(SkipCredits(player, dir.path(), budget.Left(15)));

    // Main menu: both buttons idle, then the second one under the mouse.
    ASSERT_TRUE(SeeIdleMenu(feed, player, menuPicture, budget.Left(10), "04-menu"));
    player.MoveMouse(404, kMultiplayerRow);
    ASSERT_TRUE(SeeShot(
        feed, [&](const Shot &s) { return CheckMainMenu(s, menuPicture, kMultiplayerRow); }, budget.Left(10),
        "05-menu-hover"));

    // Multiplayer page, then the versus lobby, which a real client joins.
    player.Click(404, kMultiplayerRow);
    ASSERT_TRUE(SeeShot(
        feed, [&](const Shot &s) { return CheckMultiplayerPage(s, menuPicture); }, budget.Left(10),
        "06-multiplayer"));
    player.Click(404, kCreateRow);
    ASSERT_TRUE(WaitForLogLine(dir.path(), "Created a Host, and became an authority.", 1, budget.Left(10)));
    ASSERT_TRUE(SeeShot(
        feed, [&](const Shot &s) { return CheckLobby(s, menuPicture); }, budget.Left(10), "07-lobby"));
    {
        NetEnetClient client;
        EXPECT_TRUE(client.Connect(1945, 5000)) << "the lobby did not accept a client";
        EXPECT_TRUE(WaitForLogLine(dir.path(), "Player connected!", 1, budget.Left(10)));
        player.Tap("m");
        ASSERT_TRUE(WaitForLogLine(dir.path(), "Using Network TickRate of 33.000000", 1, budget.Left(10)));
    }

    // Back on the main page, Enter starts a game; standing still loses it;
    // the game-over button leads to a fresh menu; Escape ends the run.
    ASSERT_TRUE(SeeIdleMenu(feed, player, menuPicture, budget.Left(10), "08-menu-back"));
    int status = -1;
    ASSERT_NO_FATAL_FAILURE(LoseAGameThenQuit(run, fieldPicture, game, &status));
    EXPECT_EQ(status, 0);

    const std::vector<LogLine> expected = Join({
        kOpening,
        kDataCheck,
        kBootToMenu,
        {{"Using Network TickRate of 10.000000"}, {"Created a Host, and became an authority."}},
        {{"Player connected!"}},
        {{"Destroyed host."}, {"No longer an authority."}, {"Using Network TickRate of 33.000000"}},
        {{"Entering Main Menu!"}, kEndLog, {"Destroyed Networking."}},
    });
    EXPECT_EQ(LogProblem(dir.LogLines(), expected), "");
}

// Runs that end before a screen is shown: `remove` is taken out of a copy of
// data/ ("" leaves no data directory at all).
struct EarlyEnd {
    const char *name;
    const char *remove;
    int status;
    size_t shots;  // screenshots left; the first frame presented is always one
    std::vector<LogLine> log;
};

const std::vector<LogLine> kIncomplete =
    Join({kOpening, kDataCheck, {{"Data is incomplete. game wouldn't run. Quitting Shortly."}, kEndLog}});

const EarlyEnd kEarlyEnds[] = {
    {"NoDataDirectory", "", 1, 0, {{"Error! Game Data Not Found!"}}},
    {"NoMenuMusic", "menu_music.ogg", 3, 1, kIncomplete},
    {"NoBootFont", "fonts/ocratamvorrus_lat.otf", 3, 1, kIncomplete},
};

void PrintTo(const EarlyEnd &c, std::ostream *out) { *out << c.name; }

class EarlyEndRun : public testing::TestWithParam<EarlyEnd> {};

TEST_P(EarlyEndRun, ExitsOnItsOwnWithItsLogLines) {
#ifndef VEXMORA_TEST_HOOKS
    GTEST_SKIP() << "the screenshots come from our raylib layer";
#endif
    const EarlyEnd &c = GetParam();
    ScratchDir dir;
    if (*c.remove != '\0') {
        CopyData(dir);
        ASSERT_EQ(std::remove((dir.path() + "/data/" + c.remove).c_str()), 0) << c.remove;
    }
    const ShotFeed feed(MakeShotDir(dir));
    std::vector<std::string> env = GameEnv(dir.path() + "/shots");
    env.push_back("VEXMORA_ECHO_HOST=127.0.0.1:9");  // a closed port, should a run get that far
    GameProcess game(dir.path(), env);
    int status = -1;
    ASSERT_TRUE(game.WaitExit(15, &status)) << "the game did not end by itself";
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(LogProblem(dir.LogLines(), c.log), "");
    EXPECT_EQ(feed.Frames().size(), c.shots);
    if (c.shots > 0) {
        std::optional<Shot> first = feed.Get(0);
        ASSERT_TRUE(first.has_value());
        EXPECT_EQ(CheckFirstFrame(*first), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Playthrough, EarlyEndRun, testing::ValuesIn(kEarlyEnds),
                         [](const testing::TestParamInfo<EarlyEnd> &info) { return info.param.name; });

}  // namespace
