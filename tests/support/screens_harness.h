// screens_harness.h -- running the front-end screens in-process under Xvfb.
//
// Linking this file moves the test process into a private scratch directory
// before any game object is built, so the game's log ("vexmora_log.txt") lands
// there and is read back line by line. Screens are driven frame by frame the
// way the shell drives them, with the manual clock and injected input.
#pragma once

#include <raylib.h>

#include <string>
#include <vector>

class GameState;

std::string ScreensScratchDir();        // the process's private working directory
std::vector<std::string> ScreensLog();  // every line of the game log so far

// Marks a place in the log; Lines() returns what was logged after it.
class LogMark {
public:
    LogMark();
    std::vector<std::string> Lines() const;    // lines logged since construction
    bool Has(const std::string &line) const;   // that exact line was logged since
    int Count(const std::string &line) const;  // how often it was logged since

private:
    size_t start;
};

// A working directory whose data/ mirrors the repository's data/ file by file
// (as symlinks), so a test can take single files away. It becomes the cwd.
class DataDir {
public:
    DataDir();
    ~DataDir();
    void Remove(const std::string &relative) const;                              // e.g. "data/tink.wav"
    void Replace(const std::string &relative, const std::string &source) const;  // file copied over

private:
    std::string root;
};

void ScreensOpenWindow();             // window 800 x 600 + audio (once), manual clock, frame capture
void ScreensLoadWidgetFont();         // DefaultFont from data/ (what the boot screen loads)
void ScreensFrame();                  // one shell pass: BeginDrawing, gs->Think(), EndDrawing
void ScreensFrames(int count);        // that many passes
void ScreensTapKey(int key);          // one pass in which `key` went down; released after it
void ScreensClick(int x, int y);      // one pass in which the left button went down at (x, y); released after
void ScreensMoveMouse(int x, int y);  // mouse to (x, y) from the next frame on, no buttons
void ScreensDropState();              // Destroy and delete gs, if any, and clear it

// Pixel helpers on the last presented frame.
bool SameColour(Color a, Color b, int tolerance = 0);
std::string ColourText(Color c);
