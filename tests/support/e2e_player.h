// e2e_player.h -- plays the real game's window with X input, and waits for
// the log to say things.
//
//   XPlayer player(WaitForWindow("Vexmora!", 10));
//   player.Tap("space");          // xdotool key names: space, Return, m, Escape
//   player.Click(404, 327);       // window pixels
//   WaitForLogLine(dir.path(), "Entering Main Menu!", 1, 5);
#pragma once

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
    void MoveMouse(int x, int y) const;  // window pixels
    void Click(int x, int y) const;      // move there, left button down, held, up

private:
    std::string window;
};

// Waits until vexmora_log.txt in `dir` holds `count` lines equal to `line`;
// false after `seconds`.
bool WaitForLogLine(const std::string &dir, const std::string &line, int count, double seconds);
