// GameState.h -- the interface every screen implements, and the screen switch.
#pragma once

class GameState {
public:
    // Screens release everything in Destroy; the destructor only frees memory.
    // It is virtual so that deleting a screen through this base is well defined.
    virtual ~GameState() = default;

    virtual void Init();     // load what the screen needs; runs once, right after it becomes current
    virtual void Think();    // update and draw one frame (inside BeginDrawing/EndDrawing)
    virtual void Destroy();  // release what Init loaded; runs once, when the screen is replaced

    bool initialized = false;  // set by the base Init only
};

// Destroy and delete the current screen, install `next` and run its Init.
// Called from inside the current screen's Think, which must return at once.
void SwitchGameState(GameState *next);
