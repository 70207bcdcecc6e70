// EndGameState.h -- game over: final and best score, the high-score file, back to the menu.
#pragma once

#include "states/GameState.h"

class EndGameState : public GameState {
public:
    void Init() override;     // read the stored best, start the music, store a new best
    void Think() override;    // results page for 661 frames, then the scoreboard page; the menu button
    void Destroy() override;  // stop and release the music

private:
    void DrawResults();
    void DrawScoreboard();

    int framecounter = 0;  // Think calls so far; picks the page
};
