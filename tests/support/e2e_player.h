// e2e_player.h -- plays the real game's window with X input, and waits for
// the log to say things.
//
//   XPlayer player(WaitForWindow("Vexmora!", 10));
//   player.Tap("space");          // xdotool key names: space, Return, m, Escape
//   player.Click(404, 327);       // window pixels
//   WaitForLogLine(dir.path(), "Entering Main Menu!", 1, 5);
#pragma once

#include <algorithm>
#include <chrono>
#include <string>

class XPlayer {
public:
    explicit XPlayer(std::string window) : window(std::move(window)) {}

    // Key down, held a quarter of a second, key up. The game samples input
    // once a frame, so a press and release inside one frame would reach the
    // key queue but not "went down since the last frame"; a hand on the
    // keyboard holds a key longer than that, and so do we. A quarter of a
    // second also outlasts the longer frames that save a screenshot.
    void Tap(const std::string &key) const;
    void Hold(const std::string &key, double seconds) const;  // down, `seconds`, up
    void Press(const std::string &key) const;                 // down until Release
    void Release(const std::string &key) const;
    void MoveMouse(int x, int y) const;  // window pixels
    void Click(int x, int y) const;      // move there, left button down, held, up

private:
    std::string window;
};

// Waits until vexmora_log.txt in `dir` holds `count` lines equal to `line`;
// false after `seconds`.
bool WaitForLogLine(const std::string &dir, const std::string &line, int count, double seconds);

class Shot;
class ShotFeed;

// Plays a game to score: holds fire and, shot by shot, steers the player
// under the lowest enemy, for `seconds`; then lets go of every key.
void HuntEnemies(const XPlayer &player, const ShotFeed &feed, const Shot &battlefield, double seconds);

// Taps Space through the credits until the log (in `dir`) says the main menu
// has been entered; false when it has not after `seconds`.
bool SkipCredits(const XPlayer &player, const std::string &dir, double seconds);

// Every wait of a run takes what it needs but never more than is left of one
// budget, so a hung game fails the test instead of hanging it.
class Budget {
public:
    explicit Budget(double seconds) : total(seconds) {}
    double Left(double wanted) const { return std::max(0.0, std::min(wanted, total - Used())); }
    double Used() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

private:
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    double total;
};
