// EndGameState.h -- game over: final and best score, the high-score file, back to the menu.
#pragma once

#include "states/GameState.h"

class EndGameState : public GameState {
public:
    void Init() override;
    void Think() override;
    void Destroy() override;
};
