// test_quit_hosting.cpp -- the real game quitting while its versus lobby is
// open and a player is in: the network thread must not hold the run up, and
// the service's teardown lines follow the closing banner. How fast the
// thread ends is measured by bench_net (BM_QuitToThreadEndWhileHosting);
// here every wait ends on the game's progress, under a generous ceiling. Drives the binary
// under X with xdotool, as a player would.
#include <enet/enet.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "app_support.h"
#include "net/Networking.h"
#include "net_enet_client.h"
#include "net_http_server.h"

namespace {

using Lines = std::vector<std::string>;
using Clock = std::chrono::steady_clock;

bool Logged(const ScratchDir &dir, const std::string &line) {
    const Lines lines = dir.LogLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Repeats `act` every `period` until the log holds `line` or `seconds` pass.
bool ActUntilLogged(const ScratchDir &dir, const std::string &line, double seconds, const std::string &act,
                    std::chrono::milliseconds period) {
    const Clock::time_point deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    while (Clock::now() < deadline) {
        if (Logged(dir, line)) return true;
        if (!act.empty()) RunCommand(act);
        std::this_thread::sleep_for(period);
    }
    return Logged(dir, line);
}

// In the sanitizer builds the game is checked too, except for the GL driver's
// own threads (tsan.supp) and a system library's buffer at exit (lsan.supp).
// Options the test itself was given are passed on.
std::string SanitizerOptions(const char *variable, const char *suppressions) {
    const char *inherited = std::getenv(variable);
    return std::string(variable) + "=" + (inherited != nullptr ? inherited : "") +
           ":suppressions=" + SourcePath(std::string("tests/") + suppressions);
}

TEST(QuitWhileHosting, EndsAndTearsTheHostDown) {
    ASSERT_EQ(enet_initialize(), 0);  // for the test's own client; left up until the process ends
    ScratchDir dir;
    dir.LinkData();
    const std::string echo = "VEXMORA_ECHO_HOST=127.0.0.1:" + std::to_string(NetUnusedTcpPort());
    GameProcess game(dir.path(),
                     {echo, "SDL_AUDIODRIVER=dummy", SanitizerOptions("TSAN_OPTIONS", "tsan.supp"),
                      SanitizerOptions("LSAN_OPTIONS", "lsan.supp")});
    const std::string window = WaitForWindow("Vexmora!", kProgressCeilingSeconds, &game);
    ASSERT_NE(window, "") << "no window appeared";
    const std::string focus = "xdotool windowfocus --sync " + window + " >/dev/null 2>&1; ";

    // Boot, then any key skips the credits; in the menu a click on the
    // multiplayer button and then on "create" (the same spot) opens the lobby.
    // Keys and buttons are held for a while: a busy machine's slow frame must
    // not see the press and the release at once, which is no press at all.
    ASSERT_TRUE(ActUntilLogged(dir, "Entering Main Menu!", kProgressCeilingSeconds,
                               focus + "xdotool keydown x sleep 0.1 keyup x >/dev/null 2>&1",
                               std::chrono::milliseconds(200)))
        << testing::PrintToString(dir.LogLines());
    ASSERT_TRUE(ActUntilLogged(dir, "Created a Host, and became an authority.", kProgressCeilingSeconds,
                               "xdotool mousemove --sync --window " + window +
                                   " 400 320 mousedown 1 sleep 0.25 mouseup 1 >/dev/null 2>&1",
                               std::chrono::milliseconds(200)))
        << testing::PrintToString(dir.LogLines());
    NetEnetClient player;
    ASSERT_TRUE(player.Connect(Networking::kPort, 30000));
    ASSERT_TRUE(
        ActUntilLogged(dir, "Player connected!", kProgressCeilingSeconds, "", std::chrono::milliseconds(20)));

    RunCommand(focus + "xdotool keydown Escape >/dev/null 2>&1");
    ASSERT_TRUE(ActUntilLogged(dir, "Destroyed Networking.", kProgressCeilingSeconds, "",
                               std::chrono::milliseconds(5)));

    RunCommand("xdotool keyup Escape >/dev/null 2>&1");
    int status = -1;
    ASSERT_TRUE(game.WaitExit(kProgressCeilingSeconds, &status));
    EXPECT_EQ(status, 0);
    const Lines log = dir.LogLines();
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(Lines(log.end() - 3, log.end()),
              (Lines{"=========== End of Log ==============", "Destroyed host.", "Destroyed Networking."}));
    EXPECT_EQ(std::count(log.begin(), log.end(), "Player connected!"), 1);
}

}  // namespace
