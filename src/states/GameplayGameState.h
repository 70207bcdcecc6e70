// GameplayGameState.h -- the game itself: spawning, the actor pass, hits, score and the ending sequence.
#pragma once

#include "states/GameState.h"

class GameplayGameState : public GameState {
public:
    void Init() override;
    void Think() override;
    void Destroy() override;
};
