// test_wine_playthrough.cpp -- the Windows build, unpacked from its zip and
// started under Wine the way a player starts it: by vexmora.exe, in its own
// folder. Without data/ it must stop at once with status 1 and its one log
// line; with it, the same screens as on Linux must follow, judged by the
// game's own screenshots: the green "Loading..." frame, the boot screen, the
// credits, the menu, a game lost by standing still, the game-over screen,
// and Escape ends the run with status 0 and the closing log line.
//
// VEXMORA_WINDOWS_GAME names the unpacked folder and WINEPREFIX a Wine
// prefix of its own (scripts/wine-play.sh sets both). Without the first the
// test is skipped: it belongs to the Windows stage of ./test.sh, not ctest.
// Sound is left to Wine: a machine without a sound card must not stop the game.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app_support.h"
#include "e2e_checks.h"
#include "e2e_player.h"
#include "e2e_shots.h"
#include "e2e_steps.h"
#include "screens_echo_server.h"

namespace {

const char *GameFolder() { return std::getenv("VEXMORA_WINDOWS_GAME"); }

// A copy of the unpacked folder in `dir`, without its data/ when `withData` is false.
void Unpack(const ScratchDir &dir, bool withData) {
    const std::string from = GameFolder();
    ASSERT_EQ(RunCommand("cp -R '" + from + "'/. '" + dir.path() + "'"), 0);
    if (!withData) {
        ASSERT_EQ(RunCommand("rm -rf '" + dir.path() + "/data'"), 0);
    }
}

// `wine vexmora.exe` from the folder; the screenshots go to shots/ there (a
// relative path, which means the same folder to Windows and to us).
std::vector<std::string> WineCommand() { return {"wine", "vexmora.exe"}; }
std::vector<std::string> WineEnv() { return {"RLSDL_SCREENSHOT_DIR=shots", "WINEDEBUG=-all"}; }

class WinePlaythrough : public testing::Test {
protected:
    void SetUp() override {
        if (GameFolder() == nullptr) GTEST_SKIP() << "VEXMORA_WINDOWS_GAME is not set";
    }
};

TEST_F(WinePlaythrough, WithoutDataItLogsOneLineAndExitsWithOne) {
    ScratchDir dir;
    Unpack(dir, false);
    GameProcess game(dir.path(), WineEnv(), WineCommand());
    int status = -1;
    ASSERT_TRUE(game.WaitExit(60, &status)) << "the game did not end by itself";
    EXPECT_EQ(status, 1);
    // Written in text mode on Windows: the line ends in CR LF.
    EXPECT_EQ(ReadFile(dir.path() + "/vexmora_log.txt"), "Error! Game Data Not Found!\r\n");
}

TEST_F(WinePlaythrough, AWholeRunAsAPlayer) {
    const Budget budget(180);
    // Kept shots are named wine-*: the Linux playthrough's stay beside them.
    ScreensEchoServer echo("203.0.113.7");  // points the game's echo host at itself
    ScratchDir dir;
    Unpack(dir, true);
    // An old best score below anything a game ends with: the first game over
    // must replace the file, which Windows does not let every rename do.
    WriteFile(dir.path() + "/userdata.kdat", "{\"hiscore\":-3,\"name\":\"Old\"}");
    Shot menuPicture, fieldPicture;
    ASSERT_TRUE(menuPicture.Load(dir.path() + "/data/sprites/bg_menu.png"));
    ASSERT_TRUE(fieldPicture.Load(dir.path() + "/data/sprites/battlefield.png"));
    ASSERT_EQ(RunCommand("mkdir '" + dir.path() + "/shots'"), 0);
    const ShotFeed feed(dir.path() + "/shots");

    GameProcess game(dir.path(), WineEnv(), WineCommand());
    // Start to first frame: Wine's own start-up plus the game's first frame.
    ASSERT_TRUE(SeeFrame(feed, 0, CheckFirstFrame, "wine-01-first-frame", budget.Left(90)));
    std::printf("[ figures  ] start to first frame: %.1f s\n", budget.Used());
    const std::string window = WaitForWindow("Vexmora!", budget.Left(20));
    ASSERT_NE(window, "") << "no window appeared";
    const XPlayer player(window);

    ASSERT_TRUE(SeeShot(feed, CheckBootScreen, budget.Left(30), "wine-02-boot"));
    ASSERT_TRUE(SeeShot(feed, CheckSplash, budget.Left(30), "wine-03-credits"));
    const PlayerRun run{feed, player, dir, budget, "wine-05-"};
    ASSERT_TRUE(SkipCredits(player, dir.path(), budget.Left(15)));
    ASSERT_TRUE(SeeIdleMenu(feed, player, menuPicture, budget.Left(20), "wine-04-menu"));

    int status = -1;
    ASSERT_NO_FATAL_FAILURE(LoseAGameThenQuit(run, fieldPicture, game, &status));
    EXPECT_EQ(status, 0);
    std::printf("[ figures  ] playthrough: %ld frames presented, %.1f s\n", feed.Latest(), budget.Used());

    const std::vector<LogLine> expected = Join({
        kOpening,
        kDataCheck,
        kBootToMenu,
        {{"Entering Main Menu!"}, kEndLog, {"Destroyed Networking."}},
    });
    EXPECT_EQ(LogProblem(dir.LogLines(), expected), "");
}

}  // namespace
