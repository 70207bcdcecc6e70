// AlsoStartGameState.h -- the credits splash: two credit pictures, skippable with a key or a click.
#pragma once

#include "states/GameState.h"

class AlsoStartGameState : public GameState {
public:
    void Init() override;
    void Think() override;
    void Destroy() override;
};
