// e2e_player.cpp -- X input through xdotool, and polling the game's log.
#include "e2e_player.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>
#include <vector>

#include "app_support.h"
#include "e2e_checks.h"
#include "e2e_shots.h"

namespace {

constexpr auto kHold =
    std::chrono::milliseconds(250);  // 15 frames, and longer than a frame that saves a shot

// Bounded: `windowfocus --sync` waits for ever on a window that has gone,
// and a test must fail, not hang, when the game is no longer there.
void Xdotool(const std::string &args) { RunCommand("timeout 10 xdotool " + args + " >/dev/null 2>&1"); }

}  // namespace

void XPlayer::Tap(const std::string &key) const {
    Press(key);
    std::this_thread::sleep_for(kHold);
    Release(key);
}

void XPlayer::Hold(const std::string &key, double seconds) const {
    Press(key);
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    Release(key);
}

void XPlayer::Press(const std::string &key) const {
    Xdotool("windowfocus --sync " + window + " keydown " + key);
}

void XPlayer::Release(const std::string &key) const { Xdotool("keyup " + key); }

void XPlayer::MoveMouse(int x, int y) const {
    Xdotool("mousemove --sync --window " + window + " " + std::to_string(x) + " " + std::to_string(y));
}

void XPlayer::Click(int x, int y) const {
    MoveMouse(x, y);
    Xdotool("mousedown 1");
    std::this_thread::sleep_for(kHold);
    Xdotool("mouseup 1");
}

bool WaitForLogLine(const std::string &dir, const std::string &line, int count, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    do {
        const std::vector<std::string> log = ReadLines(dir + "/vexmora_log.txt");
        if (std::count(log.begin(), log.end(), line) >= count) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

void HuntEnemies(const XPlayer &player, const ShotFeed &feed, const Shot &battlefield, double seconds) {
    constexpr double kPlayerSpeed = 450.0;  // pixels per second
    constexpr int kCloseEnough = 20;        // a hit needs the bullet within 52 pixels of the middle
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    player.Press("space");
    long seen = feed.Latest();
    while (std::chrono::steady_clock::now() < deadline) {
        // The next shot, so a move is judged by a picture taken after it.
        std::optional<Shot> shot = feed.Await(seen + kShotEvery, 1.0);
        seen = shot ? shot->frame : feed.Latest();
        if (!shot) continue;
        const std::optional<int> me = PlayerX(*shot, battlefield);
        const std::optional<int> enemy = LowestEnemyX(*shot, battlefield);
        if (!me || !enemy || std::abs(*enemy - *me) < kCloseEnough) continue;
        player.Hold(*enemy > *me ? "Right" : "Left", std::abs(*enemy - *me) / kPlayerSpeed);
        seen = feed.Latest();
    }
    player.Release("space");
}

bool SkipCredits(const XPlayer &player, const std::string &dir, double seconds) {
    const Budget budget(seconds);
    for (int tap = 0; tap < 12 && !WaitForLogLine(dir, "Entering Main Menu!", 1, budget.Left(0.5)); ++tap) {
        player.Tap("space");
    }
    return WaitForLogLine(dir, "Entering Main Menu!", 1, budget.Left(5));
}
