// StartGameState.h -- the boot screen: checks the data, loads the shared assets,
// starts the network service and fades its loading text out.
#pragma once

#include "states/GameState.h"

class StartGameState : public GameState {
public:
    void Init() override;
    void Think() override;
    void Destroy() override;
};
