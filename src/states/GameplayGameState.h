// GameplayGameState.h -- the game itself: spawning, the actor pass, hits, score and the ending sequence.
#pragma once

#include <raylib.h>

#include <vector>

#include "states/GameState.h"

class Actor;

class GameplayGameState : public GameState {
public:
    void Init() override;     // music, battlefield, the player, the game's start time
    void Think() override;    // one frame of play, or of the ending sequence once an enemy got through
    void Destroy() override;  // clear the field, publish the score, stop and release everything

private:
    void SpawnEnemies();             // one enemy every 30 frames
    void RunActors();                // Think every live actor; sort out bullets and enemies
    void ScoreHits();                // every bullet against every enemy
    void DrawStatus();               // score and speed lines
    void RunEnding();                // one frame of the ending sequence (may switch screens)
    void SetUpEnding();              // overlay, music off, scratch sound, freeze
    void RedrawOverlay();            // black mask with a transparent disc of radius irisradius
    void StartVoiceLineWhenQuiet();  // the voice line once the scratch has ended
    void FinishEnding();             // release the sequence's things and go to game over

    Texture2D background = {};
    RenderTexture2D overlay = {};
    Sound endsound = {};
    int score = 0;
    int losses = 0;
    int endtimer = 0;
    int irisradius = 800;       // the ending's transparent disc; below 0 it is shut
    bool voicestarted = false;  // the ending's voice line has been started
    Vector2 losspos = {0.0f, 0.0f};
    int spawntimer = 300;

    // This frame's bullets and enemies, rebuilt by every actor pass; kept as
    // members so their storage is reused from frame to frame.
    std::vector<Actor *> framebullets;
    std::vector<Actor *> frameenemies;
};
