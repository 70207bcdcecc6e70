// MainMenuGameState.h -- the main menu: start a game, the multiplayer page and the versus lobby.
#pragma once

#include "states/GameState.h"

class MainMenuGameState : public GameState {
public:
    void Init() override;
    void Think() override;
    void Destroy() override;
};
