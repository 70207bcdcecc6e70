// e2e_steps.cpp -- shared playthrough steps and the log comparison.
#include "e2e_steps.h"

#include <algorithm>
#include <optional>

#include "e2e_checks.h"

std::vector<LogLine> Join(std::initializer_list<std::vector<LogLine>> parts) {
    std::vector<LogLine> all;
    for (const auto &part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

std::string LogProblem(const std::vector<std::string> &log, const std::vector<LogLine> &expected) {
    for (size_t i = 0; i < std::max(log.size(), expected.size()); ++i) {
        const std::string got = i < log.size() ? log[i] : "<end of log>";
        const std::string want = i < expected.size() ? expected[i].text : "<end of log>";
        // rfind with position 0 can match only at the start, which makes it a prefix test.
        const bool same = i < expected.size() && expected[i].prefix ? got.rfind(want, 0) == 0 : got == want;
        if (!same) return "line " + std::to_string(i + 1) + ": got \"" + got + "\", want \"" + want + "\"";
    }
    return "";
}

bool SeeIdleMenu(const ShotFeed &feed, const XPlayer &player, const Shot &menuPicture, double seconds,
                 const std::string &name) {
    // Parks the pointer in the bottom left corner, away from both buttons, because the check with
    // hovered = 0 wants both fills idle.
    player.MoveMouse(10, 590);
    return SeeShot(
        feed, [&](const Shot &s) { return CheckMainMenu(s, menuPicture, 0); }, seconds, name);
}

// Each ASSERT_ returns from this function only, so the caller has to test for a fatal failure
// itself before going on.
void LoseAGameThenQuit(const PlayerRun &run, const Shot &battlefield, GameProcess &game, int *status) {
    run.player.Tap("Return");
    ASSERT_TRUE(SeeShot(
        run.feed, [&](const Shot &s) { return CheckGameplay(s, battlefield); }, run.budget.Left(20),
        run.names + "game"));
    ASSERT_TRUE(SeeShot(
        run.feed, [](const Shot &s) { return CheckEndingMask(s, 150, 450); }, run.budget.Left(60),
        run.names + "ending"));
    ASSERT_TRUE(SeeShot(run.feed, CheckGameOver, run.budget.Left(40), run.names + "game-over"));
    EXPECT_EQ(ReadFile(run.dir.path() + "/userdata.kdat"), "{\"hiscore\":0,\"name\":\"Unnamed\"}");

    run.player.Click(404, kBottomButtonRow);
    // Waits for two such lines in total: the first must come from entering the menu before this
    // game.
    ASSERT_TRUE(WaitForLogLine(run.dir.path(), "Entering Main Menu!", 2, run.budget.Left(20)));
    run.player.Tap("Escape");
    *status = -1;
    ASSERT_TRUE(game.WaitExit(run.budget.Left(30), status)) << "Escape did not end the run";
}
